// The hydrobox dialog played as the user plays it, in its three modes (one hydrobox, new ones
// with Add and Close, several): the leaving water temperatures as whole degrees, the
// temperature kept across a model choice, differing temperatures kept, and the checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/CapacityTable.h"
#include "catalog/IndoorUnit.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "project/ProjectDialogs.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/DialogPlay.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvHydroboxPlacement.h"
#include "ui/DlgDuvIndPlacement.h"
#include "ui/MainWindow.h"
#include "ui/ProjectDialogFactory.h"

namespace {

using Dlg = TDlgDuvHydroboxPlacement;
using dialogplay::ClickCancel;
using dialogplay::ClickOK;

enum class EMode { Single, Add, Multiple };
const char* ModeName(EMode m) {
  return m == EMode::Single ? "single" : m == EMode::Add ? "add" : "multiple";
}
constexpr EMode kModes[] = {EMode::Single, EMode::Add, EMode::Multiple};

class HydroboxDialog : public dialogplay::DialogWindowTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
    InstallProjectDialogs();
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ASSERT_TRUE(prj->HaveHydroboxes());
  }

  Cls_DuvIndPlacement* Make(double nLwt) {
    Cls_DuvIndPlacement* p = prj->CreateHydroboxPlacement();
    p->SetFamily(QStringLiteral("HB"));
    p->SetHeatIndoorTemp(nLwt);
    return p;
  }
  // A hydrobox of the project with the catalogue's model.
  Cls_DuvIndPlacement* Hydrobox(const QString& szName, double nLwt) {
    Cls_DuvIndPlacement* p = Make(nLwt);
    prj->AddToCache(p);
    p->SetName(szName);
    p->SetDeviceModel(Model("HBX-080"));
    p->Update();
    return p;
  }
  static QString ModelName(const Cls_DuvIndPlacement* p) {
    auto* m = dynamic_cast<Cls_IndoorUnit*>(p->GetCachedModel());
    return m ? m->GetName() : QString();
  }
  static QString Temp(int n) { return Cls_DuvProject::TemperatureStr(n, true); }
  Cls_DuvIndPlacement* LastAdded() const {
    return static_cast<Cls_DuvIndPlacement*>(prj->GetCachedDevicePlacementList()->Last());
  }
  int AddedCount() const { return prj->GetCachedDevicePlacementList()->Count(); }

  // Runs the dialog: Edit of the one hydrobox, new ones (each made with nNewLwt), or the
  // multiple edit of the list. Answers the return code.
  int Run(EMode mode, const QList<Cls_DuvIndPlacement*>& boxes,
          const std::function<void(Dlg&)>& pPlay, double nNewLwt = 0) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    if (mode == EMode::Add) {
      SPlacementDialogRequest req;
      req.kind = EPlacementDialog::HydroboxPlacement;
      req.owner = win.get();
      req.project = prj;
      req.maker = [this, nNewLwt] { return Make(nNewLwt); };
      return ExecutePlacementDialog(req);
    }
    if (mode == EMode::Single) return boxes.first()->Edit(win.get(), false, prj) ? 1 : 2;
    ObjectList list;
    for (auto* p : boxes) list.Add(p);
    return Dlg::EditMultiple(win.get(), &list, prj) ? 1 : 2;
  }
  int Play(TBasicDialog& d, const std::function<void(Dlg&)>& pPlay) {
    return dialogplay::Play(d, pPlay, stillOpen);
  }
  // The hydroboxes a mode edits (none for Add: the dialog makes them).
  QList<Cls_DuvIndPlacement*> Boxes(EMode mode, double nLwt1, double nLwt2) {
    if (mode == EMode::Add) return {};
    QList<Cls_DuvIndPlacement*> boxes{Hydrobox(QStringLiteral("H1"), nLwt1)};
    if (mode == EMode::Multiple) boxes << Hydrobox(QStringLiteral("H2"), nLwt2);
    return boxes;
  }
  // A closed drop-down list stepped with the keys, as the user does.
  static void Key(QComboBox* pCmb, Qt::Key key) {
    pCmb->setFocus();
    QTest::keyClick(pCmb, key);
  }
};

TEST(HydroboxTemperature, WholeDegreesRoundHalvesToEven) {
  const std::pair<double, int> cases[] = {{44.6, 45}, {44.5, 44}, {45.5, 46},
                                          {35.4, 35}, {34.5, 34}, {-0.5, 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Dlg::WholeDegrees(in), out) << in;
}

// A stored 44.6 shows as 45 and compares as 45 with a hydrobox of 45 (no differing entry);
// OK stores the whole number. A new hydrobox of 44.6 likewise.
TEST_F(HydroboxDialog, AStoredTemperatureShowsAndComparesAsWholeDegrees) {
  for (EMode mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    presenter.Clear();
    QList<Cls_DuvIndPlacement*> boxes = Boxes(mode, 44.6, 45);
    const int code = Run(
        mode, boxes,
        [&](Dlg& d) {
          EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Indoor Unit Selection"));
          EXPECT_EQ(d.Txt_Name->isVisible(), mode != EMode::Multiple);
          EXPECT_EQ(d.Cmb_Model->currentText(), QStringLiteral("HBX-080"));
          EXPECT_EQ(d.Cmb_LWT->count(), 5);
          EXPECT_EQ(d.Cmb_LWT->currentText(), Temp(45));
          EXPECT_EQ(d.LwtOf(d.Cmb_LWT->currentIndex()), 45);
          EXPECT_FALSE(TDlgDuvIndPlacement::IsMarked(d.Cmb_LWT));
          EXPECT_TRUE(d.Btn_SelOptions->isEnabled());
          ClickOK(d);
          if (mode == EMode::Add) ClickCancel(d);
        },
        44.6);
    EXPECT_EQ(code, mode == EMode::Add ? 2 : 1);
    EXPECT_TRUE(presenter.ShownNumbers().empty());
    if (mode == EMode::Add) boxes << LastAdded();
    for (auto* p : boxes) {
      EXPECT_DOUBLE_EQ(p->GetHeatIndoorTemp(), 45);
      EXPECT_EQ(ModelName(p), QStringLiteral("HBX-080"));
    }
  }
}

// A temperature chosen stays when the model is chosen again (the model offers it), and a
// stored temperature the model does not offer gives its first one.
TEST_F(HydroboxDialog, AModelChoiceKeepsTheTemperatureItOffers) {
  for (EMode mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    QList<Cls_DuvIndPlacement*> boxes = Boxes(mode, 60, 60);
    Run(
        mode, boxes,
        [&](Dlg& d) {
          EXPECT_EQ(d.Cmb_LWT->currentText(), Temp(25));  // 60 is not offered
          Key(d.Cmb_LWT, Qt::Key_End);
          Key(d.Cmb_LWT, Qt::Key_Up);
          EXPECT_EQ(d.Cmb_LWT->currentText(), Temp(40));
          Q_EMIT d.Cmb_Model->activated(d.Cmb_Model->currentIndex());
          EXPECT_EQ(d.Cmb_LWT->currentText(), Temp(40));
          ClickOK(d);
          if (mode == EMode::Add) ClickCancel(d);
        },
        60);
    if (mode == EMode::Add) boxes << LastAdded();
    for (auto* p : boxes) EXPECT_DOUBLE_EQ(p->GetHeatIndoorTemp(), 40);
  }
}

// Hydroboxes of 35 and 45: the differing-values entry is shown and marked, and OK keeps each
// its own; a temperature chosen removes the entry and the mark and goes to both.
TEST_F(HydroboxDialog, DifferingTemperaturesStayEachHydroboxsOwn) {
  Cls_DuvIndPlacement* a = Hydrobox(QStringLiteral("H1"), 35);
  Cls_DuvIndPlacement* b = Hydrobox(QStringLiteral("H2"), 45);
  EXPECT_EQ(Run(EMode::Multiple, {a, b},
                [&](Dlg& d) {
                  EXPECT_EQ(d.Cmb_LWT->currentText(), TDlgDuvIndPlacement::TextDifferentValues());
                  EXPECT_EQ(d.Cmb_LWT->count(), 6);
                  EXPECT_TRUE(TDlgDuvIndPlacement::IsMarked(d.Cmb_LWT));
                  EXPECT_TRUE(TDlgDuvIndPlacement::IsMarked(d.Lbl_LWT));
                  EXPECT_TRUE(d.Cmb_LWT->toolTip().contains(Temp(35)));
                  ClickOK(d);
                }),
            1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_DOUBLE_EQ(a->GetHeatIndoorTemp(), 35);
  EXPECT_DOUBLE_EQ(b->GetHeatIndoorTemp(), 45);
  EXPECT_EQ(Run(EMode::Multiple, {a, b},
                [&](Dlg& d) {
                  Key(d.Cmb_LWT, Qt::Key_Home);
                  EXPECT_EQ(d.Cmb_LWT->currentText(), Temp(25));
                  EXPECT_EQ(d.Cmb_LWT->count(), 5);
                  EXPECT_FALSE(TDlgDuvIndPlacement::IsMarked(d.Cmb_LWT));
                  EXPECT_FALSE(TDlgDuvIndPlacement::IsMarked(d.Lbl_LWT));
                  ClickOK(d);
                }),
            1);
  EXPECT_DOUBLE_EQ(a->GetHeatIndoorTemp(), 25);
  EXPECT_DOUBLE_EQ(b->GetHeatIndoorTemp(), 25);
}

// Several hydroboxes of differing models: the model's differing-values entry offers no
// temperature, so with equal temperatures the list stays empty and OK is refused with 5012 for
// "LWT", the list focused and nothing written.
TEST_F(HydroboxDialog, NoTemperaturesRefuseOK) {
  Cls_DuvIndPlacement* a = Hydrobox(QStringLiteral("H1"), 35);
  Cls_DuvIndPlacement* b = Hydrobox(QStringLiteral("H2"), 35);
  b->SetDeviceModel(nullptr);
  b->SetFamily(QStringLiteral("AC"));
  b->Update();
  Run(EMode::Multiple, {a, b}, [&](Dlg& d) {
    EXPECT_EQ(d.Cmb_Model->currentText(), TDlgDuvIndPlacement::TextDifferentValues());
    EXPECT_EQ(d.Cmb_LWT->count(), 0);
    ClickOK(d);
    EXPECT_EQ(QApplication::focusWidget(), d.Cmb_LWT);
  });
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
  EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("'LWT'")))
      << presenter.Last().text.toStdString();
  EXPECT_EQ(ModelName(a), QStringLiteral("HBX-080"));
  EXPECT_TRUE(ModelName(b).isEmpty());
  EXPECT_EQ(b->GetFamily(), QStringLiteral("AC"));
}

// Another model (here of another family) keeps the temperature when it offers the same whole
// number, else its first temperature is taken: the air curtain's header is 10 to 25.
TEST_F(HydroboxDialog, AnotherModelKeepsTheTemperatureItAlsoOffers) {
  const struct {
    Qt::Key pick;  // on 25 30 35 40 45
    int expected;
  } cases[] = {{Qt::Key_Home, 25}, {Qt::Key_End, 10}};
  for (const auto& c : cases)
    for (EMode mode : {EMode::Single, EMode::Add}) {
      SCOPED_TRACE(testing::Message() << c.expected << ' ' << ModeName(mode));
      QList<Cls_DuvIndPlacement*> boxes = Boxes(mode, 35, 35);
      Run(
          mode, boxes,
          [&](Dlg& d) {
            Key(d.Cmb_LWT, c.pick);
            Key(d.Cmb_IUFam, Qt::Key_Home);  // "Air curtain", sorted first
            EXPECT_EQ(d.Cmb_Model->currentText(), QStringLiteral("VEL-150"));
            EXPECT_EQ(d.Cmb_LWT->count(), 4);
            EXPECT_EQ(d.Cmb_LWT->currentText(), Temp(c.expected));
            ClickOK(d);
            if (mode == EMode::Add) ClickCancel(d);
          },
          35);
      if (mode == EMode::Add) boxes << LastAdded();
      for (auto* p : boxes) {
        EXPECT_DOUBLE_EQ(p->GetHeatIndoorTemp(), c.expected);
        EXPECT_EQ(ModelName(p), QStringLiteral("VEL-150"));
      }
    }
}

// Add, Add, Close: two hydroboxes with the chosen temperature in the project and the indoor
// list; the third, prepared after the last Add, gone from the database.
TEST_F(HydroboxDialog, AddAddCloseKeepsTwoHydroboxes) {
  QStringList names;
  const int code = Run(EMode::Add, {}, [&](Dlg& d) {
    EXPECT_TRUE(d.IsNew());
    EXPECT_EQ(d.BottomPanel()->Btn_OK()->text(), QStringLiteral("&Add"));
    EXPECT_EQ(d.BottomPanel()->Btn_OK()->toolTip(), QStringLiteral("Add an indoor unit"));
    EXPECT_EQ(d.BottomPanel()->Btn_Cancel()->text(), QStringLiteral("&Close"));
    Key(d.Cmb_LWT, Qt::Key_End);
    for (int i = 0; i < 2; ++i) {
      names << d.Txt_Name->text();
      ClickOK(d);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), d.Txt_Name);
    }
    ClickCancel(d);
  });
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  ASSERT_EQ(AddedCount(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* p = prj->GetCachedDevicePlacementList()->ItemAs<Cls_DuvIndPlacement>(i);
    EXPECT_EQ(p->GetName(), names[i]);
    EXPECT_DOUBLE_EQ(p->GetHeatIndoorTemp(), 45);
  }
  EXPECT_NE(names[0], names[1]);
  ASSERT_NE(win->Lvw_IU, nullptr);
  EXPECT_EQ(win->Lvw_IU->topLevelItemCount(), 2);
  std::unique_ptr<ObjectList> stored = prj->GetAllDuvDevicePlacement();
  EXPECT_EQ(stored->Count(), 2);
  ObjectList::ReleaseList(stored);
}

// The indoor tab's Edit of two selected hydroboxes opens this dialog's multiple edit.
TEST_F(HydroboxDialog, TheIndoorTabEditsSeveralHydroboxesHere) {
  Cls_DuvIndPlacement* a = Hydrobox(QStringLiteral("H1"), 35);
  Cls_DuvIndPlacement* b = Hydrobox(QStringLiteral("H2"), 45);
  win->AddIndoorListRow(a);
  win->AddIndoorListRow(b);
  ASSERT_EQ(win->Lvw_IU->topLevelItemCount(), 2);
  for (int i = 0; i < 2; ++i) win->Lvw_IU->topLevelItem(i)->setSelected(true);
  bool shown = false;
  CTDialogRunnerGuard runner([&](TBasicDialog& base) {
    return Play(base, [&](Dlg& d) {
      shown = true;
      EXPECT_TRUE(d.Pnl_Explain->isVisible());
      Key(d.Cmb_LWT, Qt::Key_Home);
      ClickOK(d);
    });
  });
  win->Btn_EditIUClick();
  EXPECT_TRUE(shown);
  EXPECT_DOUBLE_EQ(a->GetHeatIndoorTemp(), 25);
  EXPECT_DOUBLE_EQ(b->GetHeatIndoorTemp(), 25);
}

}  // namespace

TEST(UserCheck, TheHydroboxDialogEditingTwoHydroboxes) {
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  {
    CTNolraTamberMainImpl win;
    win.StartWithFactory(db.factory.get(), QString());
    Cls_DuvProject* prj = win.Project();
    ASSERT_NE(prj, nullptr);
    const std::unique_ptr<ObjectList> models = prj->GetAllowedCachedIUModels();
    CTDbObject* hbx = nullptr;
    for (CTObject* o : *models)
      if (auto* iu = dynamic_cast<Cls_IndoorUnit*>(o);
          iu && iu->GetName() == QLatin1String("HBX-080"))
        hbx = iu;
    ASSERT_NE(hbx, nullptr);
    ObjectList boxes;
    for (double lwt : {35.0, 45.0}) {
      Cls_DuvIndPlacement* p = prj->CreateHydroboxPlacement();
      prj->AddToCache(p);
      p->SetFamily(QStringLiteral("HB"));
      p->SetDeviceModel(hbx);
      p->SetHeatIndoorTemp(lwt);
      p->Update();
      boxes.Add(p);
    }
    TDlgDuvHydroboxPlacement dlg(&win, &boxes, prj);
    dlg.Prepare();
    EXPECT_TRUE(TDlgDuvIndPlacement::IsMarked(dlg.Cmb_LWT));
    EXPECT_EQ(dlg.Cmb_Model->currentText(), QStringLiteral("HBX-080"));
    const QString file = usercheck::KeepPicture(&dlg, QStringLiteral("hydrobox-dialog"));
    if (usercheck::KeepsPictures()) {
      EXPECT_FALSE(file.isEmpty());
    }
  }
  ClearCatalogCache();
}
