#pragma once
// The Wiring tab on a project of the sample catalogue, with a small main-window host of its
// own: the systems recalculated, the tab shown on the offscreen platform, boxes and prompts
// scripted, and helpers that point, click and wheel at a placement's wiring box.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/ScriptedMessagePresenter.h"
#include "control/ControlClasses.h"
#include "control/WiringDiagram.h"
#include "control/WiringLabels.h"
#include "control/widgets/FrmWiring.h"
#include "control/widgets/FrmWiringDiagram.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/ControlServices.h"
#include "project/IndPlacement.h"
#include "project/MainTabHost.h"
#include "project/OutPlacement.h"
#include "project/ProjectDialogs.h"
#include "tests/project/ProjectTestDb.h"
#include "tools/tamber-project/SampleProjects.h"

namespace wirtest {

// The sample catalogue with the piping and controls classes and services.
inline tamber::test::MemoryDbOptions WiringDbOptions() {
  tamber::test::MemoryDbOptions o = prjtest::ProjectDbOptions(QString(), true);
  auto registerBase = o.registerClasses;
  o.registerClasses = [registerBase] {
    registerBase();
    InitializeControls();
    Cls_WiringLabels::ForgetLabels();
  };
  o.unregisterServices = [] {
    SetControlServices(nullptr);
    SetPipingServices(nullptr);
    Cls_WiringLabels::ForgetLabels();
  };
  return o;
}

class WiringDb : public prjtest::ProjectDbSettings, public tamber::test::MemoryDb {
public:
  WiringDb() : ProjectDbSettings(true), MemoryDb(WiringDbOptions()) {}
  ~WiringDb() {
    CurrentProject = nullptr;
    project.reset();
  }
  std::unique_ptr<Cls_DuvProject> project;
};

// What the frames ask of the main window, answered by the test: the tree's selection is the
// system the test names, a refresh shows the project anew as the main window does.
class TestHost : public IMainTabHost {
public:
  Cls_DuvProject* project = nullptr;
  IMainTabFrame* frame = nullptr;
  Cls_DuvOutPlacement* inTree = nullptr;
  int refreshes = 0;
  std::vector<const Cls_DuvDevicePlacement*> selectedInTree;

  Cls_DuvProject* Project() const override { return project; }
  IProjectTreeView* ProjectTree() const override { return nullptr; }
  void RefreshCurrentTab() override {
    ++refreshes;
    if (frame) frame->DisplayProjectData();
  }
  void MakeTabsAvailable() override {}
  void SetTabAvailable(int, bool) override {}
  bool SelectItemInTree(const Cls_DuvDevicePlacement* p) override {
    selectedInTree.push_back(p);
    return true;
  }
  Cls_DuvOutPlacement* OutdoorSelectedInTree() const override { return inTree; }
  void GlobalOnEnter(QWidget*) override {}
};

class WiringFrame : public testing::Test {
protected:
  void SetUp() override {
    // The first-run preferences, whatever earlier tests stored.
    prjtest::ClearStoredPreferences();
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    db.project = Cls_DuvProject::CreateNewProject(db.factory.get());
    CurrentProject = db.project.get();
    p = db.project.get();
    host.project = p;
  }
  void TearDown() override {
    if (tab) tab->Ctl_Diagram->Mnu_Wiring->hide();
    tab.reset();
    ClearCatalogCache();
  }

  // The sample's systems with their models, shown on the Wiring tab. With bEstimated the
  // systems keep estimated piping lengths, as before the piping is drawn, and pass every
  // check; else they wait for the lengths of the piping diagram.
  void Build(const SSampleProjectShape& shape, bool bEstimated = true) {
    BuildSampleProject(p, shape);
    for (Cls_DuvOutPlacement* s : Systems()) {
      s->SetManualLengths(!bEstimated);
      s->Update();
    }
    p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
    tab = std::make_unique<TFrmWiring>(host);
    host.frame = tab.get();
    tab->Initialize();
    tab->resize(1100, 760);
    tab->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    tab->DisplayProjectData();
  }
  TFrmWiringDiagram* D() { return tab->Ctl_Diagram; }
  std::vector<Cls_DuvOutPlacement*> Systems() {
    std::vector<Cls_DuvOutPlacement*> v;
    for (CTObject* o : *p->GetCachedDevicePlacementList())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(o)) v.push_back(s);
    return v;
  }
  // Shows the system as a choice in the list does.
  void Show(Cls_DuvOutPlacement* pSystem) {
    QComboBox* c = D()->Cmb_WirOU;
    c->setCurrentIndex(c->findData(QVariant::fromValue<void*>(pSystem)));
    D()->Cmb_WirOUClick(c);
    QApplication::processEvents();
  }
  // The placements below a system in wiring order (headers left out), the system first.
  static void Collect(Cls_DuvDevicePlacement* p, std::vector<Cls_DuvDevicePlacement*>& out) {
    if (!p->IsOfClass(ClassIndex::DuvBrakelPlacement)) out.push_back(p);
    for (CTObject* o : *p->GetConnectedDevices())
      if (auto* c = dynamic_cast<Cls_DuvDevicePlacement*>(o)) Collect(c, out);
  }
  static std::vector<Cls_DuvIndPlacement*> Units(Cls_DuvOutPlacement* pSystem) {
    std::vector<Cls_DuvDevicePlacement*> all;
    Collect(pSystem, all);
    std::vector<Cls_DuvIndPlacement*> units;
    for (Cls_DuvDevicePlacement* d : all)
      if (auto* u = dynamic_cast<Cls_DuvIndPlacement*>(d)) units.push_back(u);
    return units;
  }
  static Cls_DuvBSBPlacement* FirstBox(Cls_DuvOutPlacement* pSystem) {
    std::vector<Cls_DuvDevicePlacement*> all;
    Collect(pSystem, all);
    for (Cls_DuvDevicePlacement* d : all)
      if (auto* b = dynamic_cast<Cls_DuvBSBPlacement*>(d); b && !b->IsModule()) return b;
    return nullptr;
  }
  // The middle of a placement's wiring box in the paint box, at the frame's scale.
  QPoint At(const Cls_DuvDevicePlacement* d) {
    int w = 0, h = 0;
    CTWiringDiagram::GetWiringShapeSize(d, w, h);
    const double s = D()->Scale() / 100.0;
    return QPoint(int(std::lround((d->v_wiringPosX + w / 2.0) * s)),
                  int(std::lround((d->v_wiringPosY + h / 2.0) * s)));
  }
  void Click(const Cls_DuvDevicePlacement* d, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(D()->Pbx_Wiring, button, mods, At(d));
  }
  void MoveTo(QPoint at) {
    QTest::mouseMove(D()->Pbx_Wiring, at);
    QApplication::processEvents();
  }
  // The popup's commands shown, in menu order (the separator left out).
  QStringList VisibleCommands() {
    QStringList v;
    for (QAction* a : D()->Mnu_Wiring->actions())
      if (!a->isSeparator() && a->isVisible()) v << a->text();
    return v;
  }

  WiringDb db;
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  TestHost host;
  Cls_DuvProject* p = nullptr;
  std::unique_ptr<TFrmWiring> tab;
};

}  // namespace wirtest
