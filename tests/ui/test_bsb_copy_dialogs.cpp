// The BS-box dialog and the copy dialog of an outdoor system, played as the user plays them on
// the sample catalogue: the connection counts a box offers, its model and connection index,
// read-only mode and the box's option choice; the copy's name, families and series, the
// sub-class of a water-cooled copy, and a copy the project could not make.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <stdexcept>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/BSBox.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorDevice.h"
#include "catalog/Refrigerant.h"
#include "catalog/WaterCooled.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/ProjectDialogs.h"
#include "project/WaterCooledProject.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/UserCheck.h"
#include "ui/ChooseOptions.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvBSBPlacement.h"
#include "ui/FrmCopyOutdoor.h"
#include "ui/MainWindow.h"
#include "ui/ProjectDialogFactory.h"

namespace {

QStringList Items(const QComboBox* pCmb) {
  QStringList v;
  for (int i = 0; i < pCmb->count(); ++i) v << pCmb->itemText(i);
  return v;
}

// Chooses an item of a drop-down list with the keyboard, as the user does.
void Choose(QComboBox* pCmb, const QString& szText) {
  const int target = pCmb->findText(szText);
  ASSERT_GE(target, 0) << szText.toStdString();
  pCmb->setFocus();
  if (pCmb->currentIndex() < 0) QTest::keyClick(pCmb, Qt::Key_Home);
  while (pCmb->currentIndex() < target) QTest::keyClick(pCmb, Qt::Key_Down);
  while (pCmb->currentIndex() > target) QTest::keyClick(pCmb, Qt::Key_Up);
}

void Type(QLineEdit* pEdit, const QString& szText) {
  pEdit->setFocus();
  pEdit->selectAll();
  QTest::keyClick(pEdit, Qt::Key_Delete);
  QTest::keyClicks(pEdit, szText);
}

// The sample catalogue, the main window on a new project of that refrigerant and group, the
// windows' dialogs installed.
class OutdoorSideDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    previousDialogs = ProjectDialogs();
    InstallProjectDialogs();
    win = std::make_unique<CTNolraTamberMainImpl>();
    win->StartWithFactory(db.factory.get(), QString());
    prj = win->Project();
    ASSERT_NE(prj, nullptr);
    ASSERT_EQ(CurrentProject, prj);
    UseGroup("R410A", "Aster");
  }
  void TearDown() override {
    win.reset();
    SetProjectDialogs(previousDialogs);
    ClearCatalogCache();
  }

  void UseGroup(const char* szRefrigerant, const char* szGroup) {
    for (Cls_Refrigerant* r : CachedRefrigerants.As<Cls_Refrigerant>())
      if (r->GetName() == QLatin1String(szRefrigerant)) prj->SetRefrigerant(r);
    prj->SetOuGroup(QString::fromLatin1(szGroup));
    prj->Update();
    prj->CalculateDeviceSeries(CachedOutdoorUnits);
  }

  // A cached catalogue record of the class by name.
  template <class T>
  T* Model(const char* szName) const {
    std::unique_ptr<ObjectList> all =
        Cls_DuvProject::GetCachedRecords(db.factory.get(), T::kClassIndex, true);
    T* found = nullptr;
    for (CTObject* o : *all)
      if (auto* m = dynamic_cast<T*>(o); m && m->GetName().trimmed() == QLatin1String(szName))
        found = m;
    EXPECT_NE(found, nullptr) << szName;
    return found;
  }

  Cls_DuvOutPlacement* System(int nFamily, const char* szSeries, int nClsID = 0,
                              int nSubClass = 0) {
    Cls_DuvOutPlacement* s = prj->CreateOutPlacement(nClsID, nSubClass);
    s->SetName(QStringLiteral("Roof %1").arg(nFamily));
    s->SetFamily(nFamily);
    s->SetSeries(QString::fromLatin1(szSeries));
    s->Update();
    prj->AddToCache(s);
    return s;
  }
  // A box below the system; 0 connections: a box whose count is not fixed yet.
  Cls_DuvBSBPlacement* Box(Cls_DuvOutPlacement* pSystem, int nConnections) {
    Cls_DuvBSBPlacement* box = prj->CreateBSBPlacement(pSystem, pSystem, nConnections);
    prj->AddToCache(box);
    if (nConnections == 0) {
      box->SetNbConnections(0);
      box->Update();
    }
    return box;
  }
  int SystemCount() const {
    int n = 0;
    for (CTObject* o : *prj->GetCachedDevicePlacementList())
      if (dynamic_cast<Cls_DuvOutPlacement*>(o)) ++n;
    return n;
  }

  // Runs pStart with a runner that shows each dialog and lets pPlay play the user on it; a
  // dialog still open afterwards is noted and cancelled.
  int Play(TBasicDialog& d, const std::function<void(TBasicDialog&)>& pPlay) {
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    pPlay(d);
    stillOpen = d.isVisible();
    if (stillOpen) d.reject();
    return stillOpen ? 2 : d.ReturnCode();
  }

  // The BS-box dialog of the box's Edit.
  bool EditBox(Cls_DuvBSBPlacement* pBox, bool bReadOnly,
               const std::function<void(TDlgDuvBSBPlacement&)>& pPlay) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) {
      auto* dlg = dynamic_cast<TDlgDuvBSBPlacement*>(&d);
      EXPECT_NE(dlg, nullptr);
      return dlg ? Play(d, [&](TBasicDialog&) { pPlay(*dlg); }) : 2;
    });
    return pBox->Edit(win.get(), bReadOnly, prj);
  }

  // The copy dialog's class operation.
  Cls_DuvOutPlacement* CopySystem(Cls_DuvOutPlacement* pSystem,
                                  const std::function<void(TFrmCopyOutdoor&)>& pPlay) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) {
      auto* dlg = dynamic_cast<TFrmCopyOutdoor*>(&d);
      EXPECT_NE(dlg, nullptr);
      return dlg ? Play(d, [&](TBasicDialog&) { pPlay(*dlg); }) : 2;
    });
    return TFrmCopyOutdoor::CopyOutdoorUnit(win.get(), pSystem);
  }

  static void ClickOK(TFraBottomPanelExt* pPanel) {
    QTest::mouseClick(pPanel->Btn_OK(), Qt::LeftButton);
  }

  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  IProjectDialogs* previousDialogs = nullptr;
  std::unique_ptr<CTNolraTamberMainImpl> win;
  Cls_DuvProject* prj = nullptr;
  bool stillOpen = false;
};

using BSBoxDialog = OutdoorSideDialogs;
using CopyDialog = OutdoorSideDialogs;

// --- BS-box dialog ---

// A fixed count shows as text (a single box not at all); a box without one offers "1" and the
// unit counts of the multi-unit boxes some allowed model may use: all three of the Aster heat
// recovery units, but not the 8-unit box for the Borea unit, which does not take it.
TEST_F(BSBoxDialog, TheConnectionCountIsFixedOrChosenFromTheBoxesOfTheAllowedModels) {
  struct Case {
    const char *refrigerant, *group;
    int count;
    bool combo, countShown;
    QStringList offered;
  } cases[] = {
      {"R410A", "Aster", 1, false, false, {"1", "4", "8"}},
      {"R410A", "Aster", 4, false, true, {"1", "4", "8"}},
      {"R410A", "Aster", 0, true, false, {"1", "4", "8"}},
      {"R32", "Borea", 0, true, false, {"1", "4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.group << " " << c.count);
    UseGroup(c.refrigerant, c.group);
    Cls_DuvOutPlacement* s = System(0, "KR4");
    Cls_DuvBSBPlacement* box = Box(s, c.count);
    EditBox(box, false, [&](TDlgDuvBSBPlacement& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit BS-Box Selection"));
      EXPECT_EQ(d.Txt_Name->text(), box->GetName());
      EXPECT_EQ(d.Cmb_NbConnections->isVisible(), c.combo);
      EXPECT_EQ(d.Lbl_NbConnections->isVisible(), c.countShown);
      EXPECT_EQ(d.Lbl_CNbConnections->isVisible(), c.combo || c.countShown);
      if (c.countShown) {
        EXPECT_EQ(d.Lbl_NbConnections->text(), QString::number(c.count));
      }
      EXPECT_EQ(Items(d.Cmb_NbConnections), c.offered);
      if (c.combo) {
        EXPECT_EQ(d.Cmb_NbConnections->currentText(), QStringLiteral("1"));
      }
    });
  }
}

// The count chosen for an open box and the trimmed name are stored on OK; a blank name is
// refused with the name focused and nothing changed.
TEST_F(BSBoxDialog, OKStoresTheChosenCountAndTheTrimmedName) {
  Cls_DuvOutPlacement* s = System(0, "KR4");
  Cls_DuvBSBPlacement* box = Box(s, 0);
  const QString before = box->GetName();
  EXPECT_FALSE(EditBox(box, false, [&](TDlgDuvBSBPlacement& d) {
    Choose(d.Cmb_NbConnections, QStringLiteral("4"));
    Type(d.Txt_Name, QStringLiteral("   "));
    ClickOK(d.BottomPanel());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.Txt_Name);
  }));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
  EXPECT_EQ(box->GetName(), before);
  EXPECT_EQ(box->GetNbConnections(), 0);

  EXPECT_TRUE(EditBox(box, false, [&](TDlgDuvBSBPlacement& d) {
    Choose(d.Cmb_NbConnections, QStringLiteral("4"));
    Type(d.Txt_Name, QStringLiteral(" BS east "));
    ClickOK(d.BottomPanel());
  }));
  EXPECT_EQ(box->GetName(), QStringLiteral("BS east"));
  EXPECT_EQ(box->GetNbConnections(), 4);
}

// The model and its maximum index, with the unit count in front for a multi-unit box; the
// connection index of the unit below; no model leaves both empty and the options closed.
TEST_F(BSBoxDialog, ShowsTheModelWithItsMaximumAndTheActualIndex) {
  Cls_DuvOutPlacement* s = System(0, "KR4");
  Cls_DuvBSBPlacement* single = Box(s, 1);
  Cls_DuvIndPlacement* iu =
      prjtest::ConnectedIndoorUnit(prj, single, Model<Cls_IndoorUnit>("CSA63"));
  ASSERT_NE(iu->GetCachedModel(), nullptr);
  single->SetDevice(Model<Cls_BSBox>("BSA-1"));
  single->Update();
  EditBox(single, false, [&](TDlgDuvBSBPlacement& d) {
    EXPECT_EQ(d.Lbl_Series->text(), single->GetSeries());
    EXPECT_EQ(d.Lbl_Model->text().trimmed(), QStringLiteral("BSA-1"));
    EXPECT_EQ(d.Lbl_Max->text(), QStringLiteral("140"));
    EXPECT_EQ(d.Lbl_Actual->text(), QStringLiteral("63"));
    EXPECT_TRUE(d.Btn_SelOptions->isEnabled());
  });

  // A box of two units of index 120 (the catalogue record changed in memory only).
  Cls_BSBox* twin = Model<Cls_BSBox>("BSA-4");
  twin->SetNrOfBSBoxes(2);
  twin->SetMaxCapIndex(120);
  Cls_DuvBSBPlacement* multi = Box(s, 2);
  multi->SetDevice(twin);
  multi->Update();
  EditBox(multi, false, [&](TDlgDuvBSBPlacement& d) {
    EXPECT_EQ(d.Lbl_Max->text(), QStringLiteral("2 x 120"));
    EXPECT_EQ(d.Lbl_Actual->text(), QStringLiteral("0"));
  });

  Cls_DuvBSBPlacement* none = Box(s, 1);
  EditBox(none, false, [&](TDlgDuvBSBPlacement& d) {
    EXPECT_TRUE(d.Lbl_Model->text().isEmpty());
    EXPECT_TRUE(d.Lbl_Max->text().isEmpty());
    EXPECT_FALSE(d.Btn_SelOptions->isEnabled());
  });
}

// Read-only: the entries are closed, OK closes the dialog, the caller hears false and the
// placement keeps what it had.
TEST_F(BSBoxDialog, ReadOnlyOKChangesNothingAndAnswersFalse) {
  Cls_DuvOutPlacement* s = System(0, "KR4");
  Cls_DuvBSBPlacement* box = Box(s, 0);
  const QString name = box->GetName();
  EXPECT_FALSE(EditBox(box, true, [&](TDlgDuvBSBPlacement& d) {
    EXPECT_FALSE(d.Txt_Name->isEnabled());
    EXPECT_FALSE(d.Cmb_NbConnections->isEnabled());
    d.Txt_Name->setText(QStringLiteral("changed"));
    ClickOK(d.BottomPanel());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.ReturnCode(), 1);
  }));
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(box->GetName(), name);
  EXPECT_EQ(box->GetNbConnections(), 0);
}

// "Select Options..." opens the real chooser with the box's model's options; the one chosen
// there is the box's used option.
TEST_F(BSBoxDialog, SelectOptionsChoosesTheBoxsOptionsInTheChooser) {
  Cls_DuvOutPlacement* s = System(0, "KR4");
  Cls_DuvBSBPlacement* box = Box(s, 1);
  box->SetDevice(Model<Cls_BSBox>("BSA-1"));
  box->Update();
  QStringList offered;
  int chooserRuns = 0;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    if (auto* chooser = dynamic_cast<TFrm_ChooseOptions*>(&d)) {
      ++chooserRuns;
      return Play(d, [&](TBasicDialog&) {
        QTreeWidget* allowed = chooser->Ctl_Options()->Lvw_Allowed();
        for (int i = 0; i < allowed->topLevelItemCount(); ++i)
          offered << allowed->topLevelItem(i)->text(0);
        ASSERT_EQ(allowed->topLevelItemCount(), 1);
        QTest::mouseClick(allowed->viewport(), Qt::LeftButton, {},
                          allowed->visualItemRect(allowed->topLevelItem(0)).center());
        QTest::mouseClick(chooser->Ctl_Options()->Btn_Select(), Qt::LeftButton);
        ClickOK(chooser->Sbx_Bottom());
      });
    }
    auto* dlg = dynamic_cast<TDlgDuvBSBPlacement*>(&d);
    EXPECT_NE(dlg, nullptr);
    return dlg ? Play(d,
                      [&](TBasicDialog&) {
                        QTest::mouseClick(dlg->Btn_SelOptions, Qt::LeftButton);
                        ClickOK(dlg->BottomPanel());
                      })
               : 2;
  });
  EXPECT_TRUE(box->Edit(win.get(), false, prj));
  EXPECT_EQ(chooserRuns, 1);
  EXPECT_EQ(offered, QStringList{"RCB-10"});
  std::unique_ptr<ObjectList> used = box->GetUsedOptions(nullptr, false, false);
  ASSERT_EQ(used->Count(), 1);
  EXPECT_EQ(Cls_DuvDevicePlacement::OptionOf(used->ItemAs<CTDbObject>(0))->GetName().trimmed(),
            QStringLiteral("RCB-10"));
  ObjectList::ReleaseList(used);
}

// --- Copy dialog ---

// The proposed name; the system's own family first, then heat pump and heat recovery where an
// allowed model has them; each family's series once, the system's own selected.
TEST_F(CopyDialog, OffersTheOwnFamilyFirstAndTheSeriesOfEachFamily) {
  const QString hp = Cls_OutdoorDevice::Family2Str(1), hr = Cls_OutdoorDevice::Family2Str(0);
  struct Case {
    const char *refrigerant, *group;
    int family;
    const char* series;
    QStringList families, ownSeries;
  } cases[] = {
      {"R410A", "Aster", 2, "KC4", {Cls_OutdoorDevice::Family2Str(2), hp, hr}, {"KC4"}},
      {"R410A", "Aster", 3, "KH4", {Cls_OutdoorDevice::Family2Str(3), hp, hr}, {"KH4"}},
      {"R410A", "Aster", 0, "kr4", {hr, hp}, {"KR4"}},
      {"R410A", "Aster Water", 1, "KW3", {hp}, {"KW3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.group << " " << c.family);
    UseGroup(c.refrigerant, c.group);
    Cls_DuvOutPlacement* s = System(c.family, c.series);
    CopySystem(s, [&](TFrmCopyOutdoor& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Copy Outdoor Unit"));
      EXPECT_EQ(d.Txt_Name->text(), QStringLiteral("Copy of ") + s->GetName());
      EXPECT_EQ(Items(d.Cmb_Family), c.families);
      EXPECT_EQ(d.Cmb_Family->currentIndex(), 0);
      EXPECT_EQ(Items(d.Cmb_Series), c.ownSeries);
      EXPECT_EQ(d.Cmb_Series->currentIndex(), 0);
      if (c.family != 1 && d.Cmb_Family->findText(hp) >= 0) {
        Choose(d.Cmb_Family, hp);
        EXPECT_EQ(Items(d.Cmb_Series), (QStringList{"KX4", "KQ4"}));
        EXPECT_EQ(d.Cmb_Series->currentText(), QStringLiteral("KX4"));
      }
    });
    EXPECT_TRUE(stillOpen);
  }
}

// OK copies the system with its units into the chosen family and series under the name
// typed; a name of blanks is refused first with 5012 for "Name" and nothing copied.
TEST_F(CopyDialog, OKMakesTheCopyAndABlankNameIsRefused) {
  Cls_DuvOutPlacement* s = System(1, "KX4");
  prjtest::ConnectedIndoorUnit(prj, s, Model<Cls_IndoorUnit>("CSA63"));
  const int systems = SystemCount();
  Cls_DuvOutPlacement* copy = CopySystem(s, [&](TFrmCopyOutdoor& d) {
    Type(d.Txt_Name, QStringLiteral("   "));
    ClickOK(d.BottomPanel());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
    ASSERT_FALSE(presenter.ShownBoxes().empty());
    EXPECT_EQ(presenter.Last().text, TBaseMsg::GetUnicodeString(5012, QStringList{"Name"}));
    EXPECT_EQ(SystemCount(), systems);
    Type(d.Txt_Name, QStringLiteral(" West wing "));
    Choose(d.Cmb_Family, Cls_OutdoorDevice::Family2Str(0));
    EXPECT_EQ(d.Cmb_Series->currentText(), QStringLiteral("KR4"));
    ClickOK(d.BottomPanel());
  });
  EXPECT_FALSE(stillOpen);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, s);
  EXPECT_EQ(SystemCount(), systems + 1);
  EXPECT_EQ(copy->GetName(), QStringLiteral("West wing"));
  EXPECT_EQ(copy->GetFamily(), 0);
  EXPECT_EQ(copy->GetSeries(), QStringLiteral("KR4"));
  EXPECT_EQ(copy->GetSubClass(), 0);
  EXPECT_GE(copy->NumberOfIndoors(), 1);
}

// A geothermal water-cooled system copied to a series of only non-geothermal models becomes
// sub-class 0; within its own series it stays geothermal.
TEST_F(CopyDialog, AGeothermalSystemCopiedToAnotherSeriesTakesItsSubClass) {
  UseGroup("R410A", "Aster Water");
  Cls_DuvOutPlacement* geo = System(1, "KW3G", Cls_DuvOutPlacementWaterCooled::kClassIndex, 1);
  ASSERT_EQ(geo->TableIndex(), Cls_DuvOutPlacementWaterCooled::kClassIndex);
  for (const char* series : {"KW3", "KW3G"}) {
    SCOPED_TRACE(series);
    Cls_DuvOutPlacement* copy = CopySystem(geo, [&](TFrmCopyOutdoor& d) {
      EXPECT_EQ(Items(d.Cmb_Series), (QStringList{"KW3", "KW3G"}));
      EXPECT_EQ(d.Cmb_Series->currentText(), QStringLiteral("KW3G"));
      Choose(d.Cmb_Series, QString::fromLatin1(series));
      ClickOK(d.BottomPanel());
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->TableIndex(), Cls_DuvOutPlacementWaterCooled::kClassIndex);
    EXPECT_EQ(copy->GetSeries(), QString::fromLatin1(series));
    EXPECT_EQ(copy->GetSubClass(), QLatin1String(series) == QLatin1String("KW3") ? 0 : 1);
  }

  // A series of both kinds (one model made geothermal in memory only) keeps the source's
  // sub-class, whichever kind the series' last model is.
  Model<Cls_OutdoorUnitWaterCooled>("AW3-08")->SetIsGeothermal(true);
  Cls_DuvOutPlacement* plain = System(1, "KW3", Cls_DuvOutPlacementWaterCooled::kClassIndex, 0);
  for (Cls_DuvOutPlacement* source : {plain, geo}) {
    Cls_DuvOutPlacement* copy = CopySystem(source, [&](TFrmCopyOutdoor& d) {
      Choose(d.Cmb_Series, QStringLiteral("KW3"));
      ClickOK(d.BottomPanel());
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSubClass(), source->GetSubClass());
  }
}

// A copy the project could not make (nothing answered, or a failure on the way) is reported,
// the dialog stays open with the user's entries, no system is added, and Cancel answers none.
TEST_F(CopyDialog, ACopyTheProjectCouldNotMakeIsReportedAndTheDialogStaysOpen) {
  Cls_DuvOutPlacement* s = System(1, "KX4");
  const int systems = SystemCount();
  const std::function<Cls_DuvOutPlacement*()> failures[] = {
      []() -> Cls_DuvOutPlacement* { return nullptr; },
      []() -> Cls_DuvOutPlacement* { throw std::runtime_error("disk full"); },
  };
  for (const auto& fail : failures) {
    presenter.Clear();
    int attempts = 0;
    CTCopyOutdoorGuard refuse([&](Cls_DuvProject&, Cls_DuvOutPlacement* p, int, int,
                                  const QString&) -> Cls_DuvOutPlacement* {
      EXPECT_EQ(p, s);
      ++attempts;
      return fail();
    });
    bool openAfterOK = false;
    Cls_DuvOutPlacement* copy = CopySystem(s, [&](TFrmCopyOutdoor& d) {
      Type(d.Txt_Name, QStringLiteral("Second roof"));
      ClickOK(d.BottomPanel());
      openAfterOK = d.isVisible();
      EXPECT_EQ(d.Txt_Name->text(), QStringLiteral("Second roof"));
      EXPECT_EQ(d.Copy(), nullptr);
      QTest::mouseClick(d.BottomPanel()->Btn_Cancel(), Qt::LeftButton);
    });
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(openAfterOK);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10542});
    ASSERT_FALSE(presenter.ShownBoxes().empty());
    EXPECT_EQ(presenter.Last().text, TBaseMsg::GetUnicodeString(10542, QStringList{s->GetName()}));
    EXPECT_EQ(SystemCount(), systems);
  }
}

TEST(UserCheck, TheBSBoxAndCopyDialogs) {
  // A heat recovery system with a four-port box and a unit on its first port, as pictures
  // under the virtual display; the fixture tests above check the behaviour.
  prjtest::SampleCatalogueProject sample;
  for (Cls_Refrigerant* r : CachedRefrigerants.As<Cls_Refrigerant>())
    if (r->GetName() == QLatin1String("R410A")) sample.p->SetRefrigerant(r);
  sample.p->SetOuGroup(QStringLiteral("Aster"));
  sample.p->Update();
  sample.p->CalculateDeviceSeries(CachedOutdoorUnits);
  auto cached = [&](int nClsID, const char* szName) {
    std::unique_ptr<ObjectList> all =
        Cls_DuvProject::GetCachedRecords(sample.db.factory.get(), nClsID, true);
    CTDbObject* found = nullptr;
    for (CTDbObject* m : all->As<CTDbObject>())
      if (m->GetName().trimmed() == QLatin1String(szName)) found = m;
    EXPECT_NE(found, nullptr) << szName;
    return found;
  };
  Cls_DuvOutPlacement* s = sample.p->CreateOutPlacement(0, 0);
  s->SetName(QStringLiteral("Roof east"));
  s->SetFamily(0);
  s->SetSeries(QStringLiteral("KR4"));
  s->Update();
  sample.p->AddToCache(s);
  Cls_DuvBSBPlacement* box = sample.p->CreateBSBPlacement(s, s, 4);
  sample.p->AddToCache(box);
  box->SetName(QStringLiteral("BS floor 2"));
  box->SetDevice(cached(Cls_BSBox::kClassIndex, "BSA-4"));
  box->Update();
  auto* port = box->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(0);
  ASSERT_NE(port, nullptr);
  prjtest::ConnectedIndoorUnit(sample.p, port, cached(Cls_IndoorUnit::kClassIndex, "CSA63"));

  TDlgDuvBSBPlacement bsb(nullptr, sample.p, false, box);
  bsb.Prepare();
  const QString bsbFile = usercheck::KeepPicture(&bsb, QStringLiteral("bsbox-dialog"));
  TFrmCopyOutdoor copy(nullptr, s);
  copy.Prepare();
  const QString copyFile = usercheck::KeepPicture(&copy, QStringLiteral("copy-outdoor-dialog"));
  if (usercheck::KeepsPictures()) {
    EXPECT_FALSE(bsbFile.isEmpty());
    EXPECT_FALSE(copyFile.isEmpty());
  }
  EXPECT_EQ(bsb.Lbl_Max->text(), QStringLiteral("4 x 400"));
  EXPECT_EQ(bsb.Lbl_NbConnections->text(), QStringLiteral("4"));
  EXPECT_EQ(copy.Txt_Name->text(), QStringLiteral("Copy of Roof east"));
}

}  // namespace
