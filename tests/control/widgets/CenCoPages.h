#pragma once
// The centralized-control tab on a small project: the controls fixture of the model tests
// (systems, groups, controllers written in the test), a main-window host of its own, and
// the drops a user makes, sent as drag events with the page's drag data.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "../ControlTestDb.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/PersObjDialog.h"
#include "control/CenCoTabData.h"
#include "control/ControlDialogSeam.h"
#include "control/widgets/CenCoDrag.h"
#include "control/widgets/FrmCentralWiring.h"
#include "control/widgets/FrmCentralizedControllers.h"
#include "control/widgets/FrmTabCentralized.h"
#include "project/MainTabHost.h"
#include "tests/ui/DialogPlay.h"

namespace cencotest {

class CTTestHost : public IMainTabHost {
public:
  Cls_DuvProject* Project() const override { return project; }
  IProjectTreeView* ProjectTree() const override { return nullptr; }
  void RefreshCurrentTab() override {}
  void MakeTabsAvailable() override {}
  void SetTabAvailable(int, bool) override {}
  bool SelectItemInTree(const Cls_DuvDevicePlacement*) override { return false; }
  Cls_DuvOutPlacement* OutdoorSelectedInTree() const override { return nullptr; }
  void GlobalOnEnter(QWidget* pControl) override { entered.push_back(pControl); }
  Cls_DuvProject* project = nullptr;
  std::vector<QWidget*> entered;
};

// Drags the record onto the target: the drag is offered first, and dropped only when the
// target accepts it. Answers whether the drop was taken.
inline bool DropRecord(QWidget* pTarget, const CTDbObject* pRecord) {
  std::unique_ptr<QMimeData> data(CenCoDrag::MimeFor(pRecord));
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(pTarget, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(pTarget, &drop);
  return drop.isAccepted();
}

inline QStringList Texts(const QListWidget* pList) {
  QStringList out;
  for (int i = 0; i < pList->count(); ++i) out << pList->item(i)->text();
  return out;
}

inline void Click(QPushButton* pButton) { QTest::mouseClick(pButton, Qt::LeftButton); }

// The tab over a project of the controls fixture; Open() builds the frame as the main window
// does when the tab is entered.
struct CenCoTab : ctltest::ControlProject {
  explicit CenCoTab(const QString& szFile = QString()) : ControlProject(szFile) {
    host.project = project.get();
  }
  ~CenCoTab() { frame.reset(); }
  CenCoTab(const CenCoTab&) = delete;
  CenCoTab& operator=(const CenCoTab&) = delete;

  // The catalogue's controllers and combinations cached as the program caches them at
  // start-up, then the frame.
  void Open() {
    for (int cls : {Cls_CentralController::kClassIndex, Cls_CentralCombination::kClassIndex}) {
      std::unique_ptr<ObjectList> all =
          db.factory->GetTableInfo(cls) ? CTDbObject::GetAllRecordsOf(cls, false, db.factory.get())
                                        : nullptr;
      if (all)
        for (CTDbObject* o : all->As<CTDbObject>()) db.factory->GetCachedObject(cls, o->GetID());
      ObjectList::ReleaseList(all);
    }
    frame = std::make_unique<TFrmTabCentralized>(host);
    frame->resize(1280, 860);
    frame->SetupFrame();
    frame->DisplayProjectData();
    frame->show();
  }
  TFrmCentralizedControllers* Board() const { return frame->Ctl_Scheme(); }
  TFrmCentralWiring* Wiring() const { return frame->Ctl_Wiring(); }
  SCenCoLists Lists() const { return frame->Data().Lists(); }
  // The tab's own records (gathered by the tab, not the fixture's objects).
  Cls_CenCoControllerGroup* TabGroup(int i) const {
    return Lists().groups->ItemAs<Cls_CenCoControllerGroup>(i);
  }
  Cls_DuvOutPlacement* TabSystem(const QString& szName) const {
    for (Cls_DuvOutPlacement* s : Lists().systems->As<Cls_DuvOutPlacement>())
      if (s->GetName() == szName) return s;
    return nullptr;
  }
  Cls_CentralController* TabController(const QString& szName) const {
    for (Cls_CentralController* c : Lists().controllers->As<Cls_CentralController>())
      if (c->GetName() == szName) return c;
    return nullptr;
  }
  TFrmControllerGroup* Tile(int i) const { return Board()->GroupTiles().at(i); }
  QWidget* TileList(int i) const { return Tile(i)->Lvw_Outdoors()->viewport(); }
  QWidget* Available() const { return Board()->Lvw_AvailableSystems()->viewport(); }
  TFrmAvailableController* PaletteTile(const QString& szName) const {
    for (TFrmAvailableController* t : Board()->PaletteTiles())
      if (t->Controller()->GetName() == szName) return t;
    return nullptr;
  }
  // The membership a tile lists at row i.
  CTDbObject* Membership(int nTile, int i) const {
    return TPersObjDialog::ObjectOf(Tile(nTile)->Lvw_Outdoors()->item(i));
  }
  std::vector<int> Errors() const {
    std::vector<int> out;
    for (const auto& e : messages.Entries())
      if (e.kind == IDbMessageSink::kError) out.push_back(e.nMsg);
    return out;
  }

  CTTestHost host;
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard presenterGuard{&presenter};
  std::unique_ptr<TFrmTabCentralized> frame;
};

}  // namespace cencotest
