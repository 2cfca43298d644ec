// The outdoor system dialog of a water-cooled project, played as the user plays it on the
// sample catalogue: the water flow in litres per second, the inlet and flow ranges of the
// allowed models, the glycol and its percentage, the geothermal system without glycol, the
// checks of OK in their order, and the project's water side that only OK keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <climits>
#include <functional>
#include <stdexcept>

#include "base/ScriptedMessagePresenter.h"
#include "base/Units.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/Glycol.h"
#include "catalog/WaterCooled.h"
#include "db/ObjectList.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/Room.h"
#include "project/WaterCooledProject.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/DialogPlay.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvOutPlacementWaterCooled.h"
#include "ui/ProjectDialogFactory.h"

namespace {

using Dlg = TDlgDuvOutPlacementWaterCooled;
using dialogplay::ClickCancel;
using dialogplay::ClickOK;
using dialogplay::Type;

// The sample's water-cooled group and refrigerant for the project, so that its units are the
// allowed ones.
void UseWaterCooledGroup(Cls_DuvProjectWaterCooled* pPrj, CTBaseFactory* pFactory) {
  pPrj->SetOuGroup(QStringLiteral("Aster Water"));
  std::unique_ptr<ObjectList> units = Cls_DuvProject::GetCachedRecords(pFactory, 194, true);
  for (CTObject* o : *units)
    if (auto* u = dynamic_cast<Cls_OutdoorUnitWaterCooled*>(o)) {
      std::unique_ptr<Cls_Refrigerant> r = u->GetRefrigerant();
      if (r) pPrj->SetRefrigerant(r.get());
      break;
    }
  pPrj->CalculateDeviceSeries(CachedOutdoorUnits);
}

constexpr int MsgRangeCheck = 5011;
constexpr int MsgValueRequired = 5012;
constexpr int MsgCalculationFailed = 10529;

// A water-cooled project of the sample catalogue, current, with one system of the heat-pump
// series and, for geothermal cases, one of the geothermal series.
class WaterDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    prjtest::ClearStoredPreferences();
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();  // the water-flow units, as at start-up
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    InstallProjectDialogs();
    db.project = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
    prj = dynamic_cast<Cls_DuvProjectWaterCooled*>(db.project.get());
    ASSERT_NE(prj, nullptr);
    CurrentProject = prj;
    UseWaterCooledGroup(prj, db.factory.get());
    prj->SetCoolInletWaterTemp(30);
    prj->SetHeatInletWaterTemp(20);
    prj->SetGlycolPercentage(10);
    sys = NewSystem(0, QStringLiteral("KW3"));
  }
  void TearDown() override {
    CurrentProject = nullptr;
    ClearCatalogCache();
  }

  Cls_DuvOutPlacementWaterCooled* NewSystem(int nSubClass, const QString& szSeries) {
    auto* s = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(prj->CreateOutPlacement(0, nSubClass));
    EXPECT_NE(s, nullptr);
    if (!s) return nullptr;
    prj->AddToCache(s);
    s->SetName(QStringLiteral("Plant room"));
    s->SetFamily(1);
    s->SetSeries(szSeries);
    s->SetSelCombination(100);
    s->SetWfr(96);
    s->SetManualLengths(false);
    s->SetPipingLength(40);
    s->SetDistBranchToIndoors(20);
    s->SetPipingHeightDiff(0);
    Unit(QStringLiteral("Office"), 5.6, s);
    Unit(QStringLiteral("Meeting"), 7.1, s);
    return s;
  }
  Cls_DuvIndPlacement* Unit(const QString& szName, double nTotal, Cls_DuvDevicePlacement* pTo) {
    return dialogplay::SystemUnit(prj, szName, nTotal, pTo);
  }
  Cls_Glycol* Glycol(const char* szName) {
    std::unique_ptr<ObjectList> all =
        Cls_DuvProject::GetCachedRecords(db.factory.get(), 337, false);
    for (CTObject* o : *all)
      if (auto* g = dynamic_cast<Cls_Glycol*>(o); g && g->GetName().trimmed() == szName) return g;
    ADD_FAILURE() << szName;
    return nullptr;
  }

  // Runs the dialog of pSystem through the outdoor system's own edit; answers 1 for OK.
  int Edit(Cls_DuvOutPlacementWaterCooled* pSystem, const std::function<void(Dlg&)>& pPlay) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    return pSystem->Edit(nullptr, false, prj) ? 1 : 2;
  }
  int Edit(const std::function<void(Dlg&)>& pPlay) { return Edit(sys, pPlay); }
  int Play(TBasicDialog& d, const std::function<void(Dlg&)>& pPlay) {
    return dialogplay::Play(d, pPlay, stillOpen);
  }

  static void ChooseGlycol(Dlg& d, int nIx) {
    d.Cmb_ChGlycol->setCurrentIndex(nIx);
    d.Cmb_ChGlycolClick();
  }
  static int GlycolItem(Dlg& d, const QString& szName) { return d.Cmb_ChGlycol->findText(szName); }

  // The project's water side and the system's entered values, to compare before and after.
  struct SState {
    double cool, heat, perc, wfr, ratio, length;
    const Cls_Glycol* glycol;
    bool operator==(const SState&) const = default;
  };
  SState State() const {
    return {prj->GetCoolInletWaterTemp(),
            prj->GetHeatInletWaterTemp(),
            prj->GetGlycolPercentage(),
            sys->GetWfr(),
            sys->GetSelCombination(),
            sys->GetPipingLength(),
            prj->UsedGlycol()};
  }

  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  Cls_DuvProjectWaterCooled* prj = nullptr;
  Cls_DuvOutPlacementWaterCooled* sys = nullptr;
  bool stillOpen = false;
};

// The flow is stored per minute and shown per second; the inlet and flow ranges run over the
// allowed models (the two heat-pump units of the series group, not the geothermal one), and a
// flow entered in litres per second is stored per minute again.
TEST_F(WaterDialog, FlowInLitresPerSecondWithinTheRangeOfTheAllowedModels) {
  double minC = INT_MAX, maxC = INT_MIN, minW = INT_MAX, maxW = INT_MIN;
  std::unique_ptr<ObjectList> models = prj->GetAllowedCachedOUModels(0);
  ASSERT_FALSE(models->IsEmpty());
  for (CTObject* o : *models) {
    auto* m = dynamic_cast<Cls_OutdoorUnitWaterCooled*>(o);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->GetSeries(), QStringLiteral("KW3G"));
    double lo = 0, hi = 0;
    m->GetInletLimits(true, lo, hi);
    minC = std::min(minC, lo);
    maxC = std::max(maxC, hi);
    minW = std::min(minW, m->GetMinWfr());
    maxW = std::max(maxW, m->GetMaxWfr());
  }
  ASSERT_LT(minW, 96);
  ASSERT_GT(maxW, 120);
  EXPECT_EQ(Edit([&](Dlg& d) {
              EXPECT_DOUBLE_EQ(d.Txt_Wfr->GetValue(), 1.6);
              EXPECT_DOUBLE_EQ(d.MinInletTCool(), minC);
              EXPECT_DOUBLE_EQ(d.MaxInletTCool(), maxC);
              EXPECT_DOUBLE_EQ(d.MinWFR(), minW);
              EXPECT_DOUBLE_EQ(d.MaxWFR(), maxW);
              EXPECT_FALSE(d.Lbl_Model->text().isEmpty());
              EXPECT_FALSE(d.Lbl_CoolPI->text().isEmpty());
              EXPECT_FALSE(d.Lbl_CoolOTemp->text().isEmpty());
              // Above the largest flow of the models: refused with the flow's caption.
              Type(d.Txt_Wfr, QString::number(maxW / 60 + 0.5));
              ClickOK(d);
              ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{MsgRangeCheck});
              EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("Water flow per module")));
              EXPECT_EQ(sys->GetWfr(), 96);
              Type(d.Txt_Wfr, QStringLiteral("2"));
              ClickOK(d);
            }),
            1);
  EXPECT_DOUBLE_EQ(sys->GetWfr(), 120);
}

// Leaving the percentage clamps it to 1..40; the none item hides the percentage and OK clears
// the project's glycol; a glycol chosen shows it, and OK writes both to the project.
TEST_F(WaterDialog, GlycolPercentageIsClampedAndTheNoneItemClearsTheGlycol) {
  Cls_Glycol* ethylene = Glycol("Ethylene glycol");
  ASSERT_NE(ethylene, nullptr);
  prj->SetGlycol(ethylene);
  EXPECT_EQ(Edit([&](Dlg& d) {
              EXPECT_EQ(d.Cmb_ChGlycol->itemText(0), QStringLiteral("--- None ---"));
              EXPECT_EQ(d.Cmb_ChGlycol->currentText(), QStringLiteral("Ethylene glycol"));
              EXPECT_TRUE(d.Txt_GlycolPercentage->isVisible());
              EXPECT_EQ(d.Txt_GlycolPercentage->text(), QStringLiteral("10"));
              const struct {
                const char *typed, *left;
              } cases[] = {{"55", "40"}, {"0.5", "1"}, {"0", "1"}, {"12.5", "12.5"}};
              for (const auto& c : cases) {
                SCOPED_TRACE(c.typed);
                Type(d.Txt_GlycolPercentage, QString::fromLatin1(c.typed));
                d.Txt_Name->setFocus();  // leaving the edit
                EXPECT_EQ(d.Txt_GlycolPercentage->text(), QString::fromLatin1(c.left));
              }
              ChooseGlycol(d, 0);
              EXPECT_FALSE(d.Txt_GlycolPercentage->isVisible());
              EXPECT_FALSE(d.Lbl_GlycolPercentageUnit->isVisible());
              EXPECT_EQ(prj->UsedGlycol(), ethylene);  // only OK keeps the choice
              ClickOK(d);
            }),
            1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(prj->UsedGlycol(), nullptr);

  EXPECT_EQ(Edit([&](Dlg& d) {
              EXPECT_EQ(d.Cmb_ChGlycol->currentIndex(), 0);
              EXPECT_FALSE(d.Txt_GlycolPercentage->isVisible());
              ChooseGlycol(d, GlycolItem(d, QStringLiteral("Propylene glycol")));
              EXPECT_TRUE(d.Txt_GlycolPercentage->isVisible());
              Type(d.Txt_GlycolPercentage, QStringLiteral("25"));
              ClickOK(d);
            }),
            1);
  EXPECT_EQ(prj->UsedGlycol(), Glycol("Propylene glycol"));
  EXPECT_DOUBLE_EQ(prj->GetGlycolPercentage(), 25);
}

// A geothermal system has no glycol controls; OK neither asks for nor writes a glycol or a
// percentage, even one outside 1..40.
TEST_F(WaterDialog, GeothermalSystemHasNoGlycol) {
  Cls_DuvOutPlacementWaterCooled* geo = NewSystem(1, QStringLiteral("KW3G"));
  Cls_Glycol* ethylene = Glycol("Ethylene glycol");
  prj->SetGlycol(ethylene);
  prj->SetGlycolPercentage(55);
  EXPECT_EQ(Edit(geo,
                 [&](Dlg& d) {
                   for (QWidget* w : std::initializer_list<QWidget*>{d.Lbl_ChGlycol, d.Cmb_ChGlycol,
                                                                     d.Txt_GlycolPercentage,
                                                                     d.Lbl_GlycolPercentageUnit})
                     EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
                   ASSERT_FALSE(d.AllowedModels()->IsEmpty());
                   for (CTObject* o : *d.AllowedModels())
                     EXPECT_EQ(dynamic_cast<Cls_OutdoorUnit*>(o)->GetSeries(),
                               QStringLiteral("KW3G"));
                   ClickOK(d);
                 }),
            1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(prj->UsedGlycol(), ethylene);
  EXPECT_DOUBLE_EQ(prj->GetGlycolPercentage(), 55);
}

// Without an allowed model the ranges stay 0 and there is no series to take.
TEST_F(WaterDialog, NoAllowedModelLeavesTheRangesAtZero) {
  prj->SetOuGroup(QStringLiteral("No such group"));
  Edit([&](Dlg& d) {
    EXPECT_TRUE(d.AllowedModels()->IsEmpty());
    for (double n : {d.MinInletTCool(), d.MaxInletTCool(), d.MinInletTHeat(), d.MaxInletTHeat(),
                     d.MinWFR(), d.MaxWFR()})
      EXPECT_EQ(n, 0);
    EXPECT_TRUE(d.Lbl_Model->text().isEmpty());
    EXPECT_TRUE(d.Lbl_AvaCool->text().isEmpty());
    ClickOK(d);
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{MsgValueRequired});
    EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("'Series'")));
  });
  EXPECT_TRUE(stillOpen);
}

// Models that are all cooling-only leave the heating range at its start values and hide the
// heating entries, so that the heating inlet is never checked (99 passes).
TEST_F(WaterDialog, CoolingOnlyModelsLeaveTheHeatingRangeUnset) {
  std::unique_ptr<ObjectList> models = prj->GetAllowedCachedOUModels(0);
  std::vector<std::pair<Cls_OutdoorUnit*, int>> families;
  for (CTObject* o : *models) {
    auto* m = dynamic_cast<Cls_OutdoorUnit*>(o);
    families.emplace_back(m, m->GetFamily());
    m->SetFamily(2);  // the cached catalogue object, in memory only
  }
  sys->SetFamily(2);
  prj->SetHeatInletWaterTemp(99);
  Edit([&](Dlg& d) {
    EXPECT_EQ(d.MinInletTHeat(), double(INT_MAX));
    EXPECT_EQ(d.MaxInletTHeat(), double(INT_MIN));
    EXPECT_LT(d.MinInletTCool(), d.MaxInletTCool());
    EXPECT_FALSE(d.Grb_Heating->isVisible());
    EXPECT_FALSE(d.Txt_HeatInletWaterTemp->isVisible());
    EXPECT_TRUE(d.Grb_Cooling->isVisible());
    ClickOK(d);
  });
  for (auto& [m, f] : families) m->SetFamily(f);
  EXPECT_FALSE(stillOpen);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_DOUBLE_EQ(prj->GetHeatInletWaterTemp(), 99);
}

// OK checks in its order: the ratio, the glycol (right after it), the cooling inlet, the
// heating inlet, the flow, the percentage, then the height and the lengths; each refusal
// keeps the dialog open, and mending it shows the next.
TEST_F(WaterDialog, OkChecksTheWaterSideInItsOrder) {
  const int ok = Edit([&](Dlg& d) {
    const double tooHot = d.MaxInletTCool() + 5, tooHotHeat = d.MaxInletTHeat() + 5;
    const double tooMuch = d.MaxWFR() / 60 + 1;
    d.Cmb_CombPerc->setEditText(QString());
    d.Cmb_ChGlycol->setCurrentIndex(-1);
    Type(d.Txt_CoolInletWaterTemp, QString::number(tooHot));
    Type(d.Txt_HeatInletWaterTemp, QString::number(tooHotHeat));
    Type(d.Txt_Wfr, QString::number(tooMuch));
    d.Rbn_LayoutOutdoorHigher->click();
    Type(d.Txt_PipingHeightDiff, QStringLiteral("500"));
    Type(d.Txt_PipingLength, QStringLiteral("30"));
    Type(d.Txt_DistBranchToIndoors, QStringLiteral("35"));
    d.Txt_Name->setFocus();
    const struct {
      int msg;
      const char* caption;
      std::function<void()> mend;
    } steps[] = {
        {MsgValueRequired, "'Connection ratio'", [&] { d.Cmb_CombPerc->setEditText("100"); }},
        {MsgValueRequired, "'Glycol'",
         [&] { ChooseGlycol(d, GlycolItem(d, QStringLiteral("Ethylene glycol"))); }},
        {MsgRangeCheck, "Inlet >", [&] { Type(d.Txt_CoolInletWaterTemp, "30"); }},
        {MsgRangeCheck, "Inlet >", [&] { Type(d.Txt_HeatInletWaterTemp, "20"); }},
        {MsgRangeCheck, "Water flow per module >", [&] { Type(d.Txt_Wfr, "1.6"); }},
        // Typed without leaving the edit, so the clamp on leaving has not run.
        {MsgRangeCheck, "% > 40", [&] { d.Txt_GlycolPercentage->setText("20"); }},
        {MsgRangeCheck, "Height difference >", [&] { Type(d.Txt_PipingHeightDiff, "5"); }},
        {MsgRangeCheck, "First branch to indoor units > Equivalent piping length",
         [&] { Type(d.Txt_DistBranchToIndoors, "20"); }},
    };
    d.Txt_GlycolPercentage->setText("50");
    for (const auto& s : steps) {
      SCOPED_TRACE(s.caption);
      presenter.Clear();
      ClickOK(d);
      ASSERT_TRUE(d.isVisible());
      ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{s.msg});
      EXPECT_TRUE(presenter.Last().text.contains(QString::fromLatin1(s.caption)))
          << presenter.Last().text.toStdString();
      s.mend();
      d.Txt_Name->setFocus();
      if (s.caption == std::string_view("'Connection ratio'")) {
        // The glycol check comes before the inlet checks; the percentage stays unclamped.
        d.Txt_GlycolPercentage->setText("50");
      }
    }
    presenter.Clear();
    ClickOK(d);
  });
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(prj->UsedGlycol(), Glycol("Ethylene glycol"));
  EXPECT_DOUBLE_EQ(prj->GetGlycolPercentage(), 20);
  EXPECT_DOUBLE_EQ(prj->GetCoolInletWaterTemp(), 30);
  EXPECT_DOUBLE_EQ(sys->GetPipingHeightDiff(), 5);
}

// Every reselection writes the entries into the system and the project and sets them back:
// after a run of edits and Cancel both are as they were, also when a selection failed on the
// way (told once).
class FailingSelectionDlg : public TDlgDuvOutPlacementWaterCooled {
public:
  using TDlgDuvOutPlacementWaterCooled::TDlgDuvOutPlacementWaterCooled;
  bool fail = false;

protected:
  void RunModelSelection() override {
    TDlgDuvOutPlacementWaterCooled::RunModelSelection();
    if (fail) throw std::runtime_error("flow table broken");
  }
};

TEST_F(WaterDialog, EditsAndCancelLeaveTheProjectAndSystemAsTheyWere) {
  prj->SetGlycol(Glycol("Ethylene glycol"));
  const SState before = State();
  FailingSelectionDlg dlg(nullptr, prj, false, sys);
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    return Play(d, [&](Dlg& w) {
      const QString model = w.Lbl_Model->text();
      EXPECT_FALSE(model.isEmpty());
      Type(w.Txt_CoolInletWaterTemp, QStringLiteral("25"));
      Type(w.Txt_HeatInletWaterTemp, QStringLiteral("15"));
      Type(w.Txt_Wfr, QStringLiteral("1.9"));
      Type(w.Txt_GlycolPercentage, QStringLiteral("30"));
      ChooseGlycol(w, GlycolItem(w, QStringLiteral("Propylene glycol")));
      Type(w.Cmb_CombPerc->lineEdit(), QStringLiteral("120"));
      Type(w.Txt_PipingLength, QStringLiteral("60"));
      EXPECT_TRUE(State() == before);
      EXPECT_TRUE(presenter.ShownNumbers().empty());
      dlg.fail = true;
      Type(w.Txt_CoolInletWaterTemp, QStringLiteral("27"));  // two keystrokes
      EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{MsgCalculationFailed});
      EXPECT_TRUE(w.Lbl_Model->text().isEmpty());
      EXPECT_TRUE(w.Lbl_CoolPI->text().isEmpty());
      EXPECT_TRUE(State() == before);
      ChooseGlycol(w, 0);
      EXPECT_TRUE(State() == before);
      ClickCancel(w);
    });
  });
  EXPECT_EQ(RunDialog(dlg), 2);
  EXPECT_TRUE(State() == before);
}

// The user's check: the dialog of a sample water-cooled heat-pump system with ethylene glycol.
TEST(UserCheck, WaterCooledOutdoorDialogOfASampleSystem) {
  ClearCatalogCache();
  prjtest::ProjectDb db{QString(), true};
  ASSERT_TRUE(db.connected);
  prjtest::ClearStoredPreferences();
  TU_Form::InitializeUnits();
  Cls_DuvProject::DefineAdditionalUnits();
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  InstallProjectDialogs();
  db.project = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
  auto* prj = dynamic_cast<Cls_DuvProjectWaterCooled*>(db.project.get());
  ASSERT_NE(prj, nullptr);
  CurrentProject = prj;
  UseWaterCooledGroup(prj, db.factory.get());
  prj->SetCoolInletWaterTemp(30);
  prj->SetHeatInletWaterTemp(20);
  prj->SetGlycolPercentage(15);
  std::unique_ptr<ObjectList> glycols =
      Cls_DuvProject::GetCachedRecords(db.factory.get(), 337, false);
  for (CTObject* o : *glycols)
    if (auto* g = dynamic_cast<Cls_Glycol*>(o); g && g->GetName().trimmed() == "Ethylene glycol")
      prj->SetGlycol(g);
  auto* sys = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(prj->CreateOutPlacement(0, 0));
  ASSERT_NE(sys, nullptr);
  prj->AddToCache(sys);
  sys->SetName(QStringLiteral("Plant room"));
  sys->SetFamily(1);
  sys->SetSeries(QStringLiteral("KW3"));
  sys->SetSelCombination(110);
  sys->SetWfr(96);
  sys->SetManualLengths(false);
  for (const char* n : {"Office 1", "Office 2", "Meeting", "Reception"}) {
    Cls_DuvIndPlacement* u = prj->CreateIndPlacement();
    prj->AddToCache(u);
    u->SetName(QString::fromLatin1(n));
    u->SetFamily(QStringLiteral("CS"));
    u->GetRoom()->SetRoomDesignTempCooling(26);
    u->GetRoom()->SetRoomDesignRHCooling(50);
    u->GetRoom()->SetRoomDesignTempHeating(20);
    u->GetRoom()->SetRoomCoolCapReqTotal(4.5);
    u->GetRoom()->SetRoomHeatCapReq(5);
    u->Update();
  }
  QString file, modelShown;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    auto* dlg = dynamic_cast<Dlg*>(&d);
    if (!dlg) return 2;
    dlg->show();
    // The four units dropped from the list onto the system.
    for (int i = 0; i < dlg->Lbx_AvailIU->topLevelItemCount(); ++i)
      dlg->Lbx_AvailIU->topLevelItem(i)->setSelected(true);
    QTreeWidgetItem* root = dlg->Tvw_System->topLevelItem(0);
    dlg->Tvw_SystemDragDrop(dlg->Lbx_AvailIU, dlg->Tvw_System->visualItemRect(root).center());
    EXPECT_EQ(dlg->Lbx_AvailIU->topLevelItemCount(), 0);
    EXPECT_FALSE(dlg->Lbl_Model->text().isEmpty());
    EXPECT_NE(dlg->Lbl_CapIndexActual->text(), QStringLiteral("0"));
    EXPECT_TRUE(dlg->Txt_Wfr->UnitLabel()->text().contains(QStringLiteral("l/s")));
    EXPECT_FALSE(dlg->Lbl_AvaCool->text().isEmpty());
    EXPECT_FALSE(dlg->Lbl_HeatOTemp->text().isEmpty());
    file = usercheck::KeepPicture(dlg, QStringLiteral("outdoor-dialog-water-cooled"));
    QTest::mouseClick(dlg->BottomPanel()->Btn_Cancel(), Qt::LeftButton);
    return dlg->ReturnCode();
  });
  EXPECT_FALSE(sys->Edit(nullptr, false, prj));
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  if (usercheck::KeepsPictures()) {
    EXPECT_FALSE(file.isEmpty());
  }
  CurrentProject = nullptr;
  ClearCatalogCache();
}

}  // namespace
