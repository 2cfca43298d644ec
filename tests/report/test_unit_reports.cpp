// The outdoor and indoor unit chapters of the report on a project of the sample catalogue: a
// heat pump of three modules with lengths entered by hand and the special indoor devices, a
// heat-recovery system with two BS boxes and a heating-only system; every table in metric and
// imperial units, the notes, and the chapters written as text and as RTF opened in the word
// processor. Writing the chapters never changes the project.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

#include "base/TAir.h"
#include "catalog/BSBox.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Ventilation.h"
#include "db/DbEngine.h"
#include "project/BSBPlacement.h"
#include "project/IndoorListRow.h"
#include "project/Room.h"
#include "report/IndoorUnitReport.h"
#include "report/OutdoorUnitReport.h"
#include "report/ProjectReportServices.h"
#include "report/RTFOutput.h"
#include "report/ReportText.h"
#include "report/StringsOutput.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/report/MaterialSample.h"
#include "tests/report/ReportTestSupport.h"

namespace {

using matsample::SampleProject;
using R = std::vector<QString>;

QString Strip(const QString& s) { return Cls_DuvProject::StripNumber(s); }
QString ReportTestFloat(double v) { return ReportText::FloatStr(v); }
QString Msg10258() {
  return QStringLiteral(
      "Sufficient distance should be respected between the modules according to the service & "
      "operation space rules as mentioned in the databook.");
}

class UnitReports : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(p.connected);
    ASSERT_TRUE(p.cached);
    previous = ReportServices();
    RegisterProjectReportServices();
    // Heat pump of three modules with six units and the special devices.
    hp = p.System(QStringLiteral("HP1"), Outdoor("AX4-36"));
    for (int i = 0; i < 6; ++i) units.push_back(Indoor("CSA80", hp));
    units[0]->GetRoom()->SetName(QStringLiteral("Office"));
    Special(p.project->CreateQelPlacement(), p.Model<Cls_IndoorUnit>(QStringLiteral("QEL-125")));
    Special(p.project->CreateVelantPlacement(), p.Model<Cls_IndoorUnit>(QStringLiteral("VEL-150")));
    Special(p.project->CreateRuxPlacement(), p.Model<Cls_IndoorUnit>(QStringLiteral("RUX-080")));
    Special(p.project->CreateHuxPlacement(), p.Model<Cls_Hux>(QStringLiteral("HRV-050")));
    Special(p.project->CreateTovoPlacement(), p.Model<Cls_IndoorUnit>(QStringLiteral("TOVO-100")));
    ASSERT_NE(SampleProject::Size(hp), nullptr);
    hp->SetManualLengths(true);
    hp->SetEvaporatingTemp(Outdoor("AX4-36")->GetDefaultTE());
    hp->Update();
    int i = 0;
    SampleProject::Size(hp)->ForEachInBranch(
        [&](Cls_DuvPipingNode* n) { n->SetBranchLength(10 + 2 * i++); });

    // Heat recovery with a single box and a box of four ports, one unit below each.
    hr = p.System(QStringLiteral("HR1"), Outdoor("AR4-10"));
    hr->SetManualLengths(false);
    hr->Update();
    box1 = p.project->CreateBSBPlacement(hr, hr, 1);
    box1->SetDevice(p.Model<Cls_BSBox>(QStringLiteral("BSA-1")));
    box1->SetName(QStringLiteral("BS1"));
    box1->Update();
    p.project->AddToCache(box1);
    box2 = p.project->CreateBSBPlacement(hr, hr, 4);
    box2->SetDevice(p.Model<Cls_BSBox>(QStringLiteral("BSA-4")));
    box2->SetName(QStringLiteral("BS2"));
    box2->Update();
    p.project->AddToCache(box2);
    Indoor("WMA50", box1);
    auto* port = dynamic_cast<Cls_DuvDevicePlacement*>(
        static_cast<CTDbObject*>(box2->GetConnectedDevices()->Items(0)));
    ASSERT_NE(port, nullptr);
    Indoor("WMA50", port);
    ASSERT_NE(SampleProject::Size(hr), nullptr);

    ho = p.System(QStringLiteral("HO1"), Outdoor("AH4-10"));
    ho->SetManualLengths(false);
    ho->SetEvaporatingTemp(Outdoor("AH4-10")->GetDefaultTE());
    ho->Update();
    Indoor("CSA63", ho);
    ASSERT_NE(SampleProject::Size(ho), nullptr);
    for (Cls_DuvOutPlacement* s : {hp, hr, ho}) systems.Add(s);
  }
  void TearDown() override {
    systems.Clear();
    SetReportServices(previous);
    CTPreferences::Reset();
  }

  Cls_OutdoorUnit* Outdoor(const char* sz) {
    return p.Model<Cls_OutdoorUnit>(QString::fromLatin1(sz));
  }
  Cls_DuvIndPlacement* Indoor(const char* sz, Cls_DuvDevicePlacement* parent) {
    auto* m = p.Model<Cls_IndoorUnit>(QString::fromLatin1(sz));
    EXPECT_NE(m, nullptr) << sz;
    Cls_DuvIndPlacement* u = p.Unit(m, parent);
    u->SetDeviceModel(m);
    u->Update();
    return u;
  }
  void Special(Cls_DuvIndPlacement* u, CTDbObject* model) {
    ASSERT_NE(model, nullptr);
    u->SetDevice(model);
    u->Update();
    p.project->AddToCache(u);
    u->ConnectToDevice(hp, nullptr);
  }
  static void Imperial() {
    for (U_RepUnit q : {U_Length, U_Appl1, U_Mass, U_Temperature, U_Power, U_ShortLength, U_Airflow})
      TU_Form::SetNewIndex(q, 1, false);
  }
  static QStringList Column(const CTDocTable& t, int c) {
    QStringList l;
    for (int r = 0; r < t.GetNbRows(); ++r) l << t.GetText(c, r);
    return l;
  }
  static QStringList Lines(const std::function<void(CTDocOutput&)>& write) {
    QStringList lines;
    CTStringsOutput out(&lines);
    write(out);
    return lines;
  }
  static double Ratio(Cls_DuvOutPlacement* s) {
    auto* m = static_cast<Cls_OutdoorUnit*>(s->GetCachedModel());
    return s->GetTotalCapIxToDisplay() * 100 / m->GetCombCapIndex(100);
  }
  // The chapters in the order the Reports tab calls them.
  void WriteChapters(CTDocOutput& out) {
    CTDocTable t(1, 1);
    OutdoorUnitReport::DoOutdoorUnitsAbbrev(*p.project, out, t, systems);
    out.NewPage();
    OutdoorUnitReport::DoOutdoorUnitsReport(*p.project, out, t, systems, true, true, false, true);
    IndoorUnitReport::DoIndoorUnitsAbbrev(out, t, systems);
    const IndoorUnitReport::Rows rows = IndoorListRows(*p.project, false);
    for (int i = 0; i < systems.Count(); ++i) {
      out.NewPage();
      IndoorUnitReport::DoIndoorUnitsReport(*p.project, out, t, rows,
                                            *static_cast<Cls_DuvOutPlacement*>(systems.Items(i)));
    }
  }

  SampleProject p;
  IReportServices* previous = nullptr;
  Cls_DuvOutPlacement *hp = nullptr, *hr = nullptr, *ho = nullptr;
  Cls_DuvBSBPlacement *box1 = nullptr, *box2 = nullptr;
  std::vector<Cls_DuvIndPlacement*> units;
  ObjectList systems;
};

// --- Outdoor tables ---

TEST_F(UnitReports, SelectionTableCellByCellMetricAndImperial) {
  CTPreferences::Values().rptCopEer = true;
  for (bool imperial : {false, true}) {
    SCOPED_TRACE(imperial ? "imperial" : "metric");
    if (imperial) Imperial();
    CTDocTable t(1, 1);
    p.project->FillDocTableForOutdoorReportPart1(&t, &systems);
    ASSERT_EQ(t.GetNbColumns(), 12);
    ASSERT_EQ(t.GetNbRows(), 5);
    EXPECT_EQ(t.GetNbTitleRows(), 2);
    EXPECT_EQ(SampleProject::Row(t, 0),
              (R{"Name", "Model", "Comb", "Tmp C", "CC", "EER", "Tmp H", "HC", "COP", "Piping",
                 "Bse Refr", "Ex Refr"}));
    const QString temp = TU_Form::GetCurrentString(U_Temperature);
    const QString power = TU_Form::GetCurrentString(U_Power);
    const QString mass = TU_Form::GetCurrentString(U_Mass);
    EXPECT_EQ(SampleProject::Row(t, 1), (R{"", "", "%", temp, power, "", temp, power, "",
                                           TU_Form::GetCurrentString(U_Length), mass, mass}));
    EXPECT_EQ(temp, imperial ? QStringLiteral("°F") : QStringLiteral("°C"));

    const R names = {"HP1", "HR1", "HO1"}, models = {"AX4-36", "AR4-10", "AH4-10"};
    Cls_DuvOutPlacement* s[] = {hp, hr, ho};
    for (int i = 0; i < 3; ++i) {
      const int r = 2 + i;
      SCOPED_TRACE(names[i].toStdString());
      EXPECT_EQ(t.GetText(0, r), names[i]);
      EXPECT_EQ(t.GetText(1, r), models[i]);
      EXPECT_EQ(t.GetText(2, r), QString::number(std::nearbyint(Ratio(s[i]))));
      auto* m = static_cast<Cls_OutdoorUnit*>(s[i]->GetCachedModel());
      const double tc = p.project->GetOutdoorDesignTempCooling(s[i]);
      const double th = p.project->GetOutdoorDesignTempHeating(s[i]);
      if (i == 2) {
        // Heating only: nothing in cooling.
        for (int c : {3, 4, 5}) EXPECT_EQ(t.GetText(c, r), QString()) << c;
      } else {
        EXPECT_EQ(t.GetText(3, r), Strip(Cls_DuvProject::TemperatureStr(tc, false)));
        EXPECT_EQ(t.GetText(4, r), Strip(Cls_DuvProject::CapacityStr(
                                       s[i]->CalculateCapacity(m, tc, true, true), false, true)));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d / \\d$")).match(t.GetText(5, r)).hasMatch())
            << t.GetText(5, r).toStdString();
      }
      EXPECT_EQ(t.GetText(6, r), Strip(Cls_DuvProject::TemperatureStr(th, false)));
      EXPECT_EQ(t.GetText(7, r), Strip(Cls_DuvProject::CapacityStr(
                                     s[i]->CalculateCapacity(m, th, false, true), false, true)));
      EXPECT_FALSE(t.GetText(8, r).isEmpty());
      EXPECT_EQ(t.GetText(9, r), Cls_DuvProject::LengthStr(s[i]->CalculateMaxEqLenExact(), false, true));
      EXPECT_EQ(t.GetText(10, r), Cls_DuvProject::WeightStr(m->GetBaseCharge(), false));
      EXPECT_EQ(t.GetText(11, r), i == 0 ? Cls_DuvProject::WeightStr(hp->CalculateExtraCharge(), false)
                                         : QStringLiteral("n/a"));
      EXPECT_EQ(t.GetHorAlign(0, r), THorAlign::Left);
      EXPECT_EQ(t.GetHorAlign(1, r), THorAlign::Left);
      for (int c = 2; c < 12; ++c) EXPECT_EQ(t.GetHorAlign(c, r), THorAlign::Right) << c;
    }
    // The temperatures follow the unit in effect.
    EXPECT_EQ(t.GetText(3, 2),
              imperial ? QStringLiteral("89.6") : QStringLiteral("32.0"));
  }
}

TEST_F(UnitReports, NineColumnsWithoutRatiosOrManualLengths) {
  hp->SetManualLengths(false);
  CTDocTable t(1, 1);
  p.project->FillDocTableForOutdoorReportPart1(&t, &systems);
  EXPECT_EQ(SampleProject::Row(t, 0), (R{"Name", "Model", "Comb", "Tmp C", "CC", "Tmp H", "HC",
                                         "Piping", "Refrig"}));
  p.project->FillDocTableForOutdoorAbbrev(&t, &systems);
  EXPECT_TRUE(Column(t, 0).contains(QStringLiteral("Refrig")));
  EXPECT_FALSE(Column(t, 0).contains(QStringLiteral("Ex Refr")));
  EXPECT_FALSE(Column(t, 0).contains(QStringLiteral("Bse Refr")));
}

TEST_F(UnitReports, ElectricalTableModulesBoxesAndUnits) {
  for (bool imperial : {false, true}) {
    SCOPED_TRACE(imperial ? "imperial" : "metric");
    if (imperial) Imperial();
    CTDocTable t(1, 1);
    OutdoorUnitReport::FillElectricalTable(t, systems);
    ASSERT_EQ(t.GetNbColumns(), 10);
    EXPECT_EQ(SampleProject::Row(t, 0), (R{"Name", "Model", "PS", "MCA", "MFA", "Run Amps",
                                           "St Curr", "Fuses", "WxHxD", "Wght"}));
    const QString a = TU_Form::GetCurrentString(U_Current);
    EXPECT_EQ(SampleProject::Row(t, 1),
              (R{"", "", "", a, a, a, a, "", TU_Form::GetCurrentString(U_ShortLength),
                 TU_Form::GetCurrentString(U_Mass)}));
    // The three modules below their system; the ports of the four-port box give no row.
    EXPECT_EQ(Column(t, 0).mid(2), (QStringList{"HP1", "", "", "", "HR1", "BS1", "BS2", "HO1"}));
    EXPECT_EQ(Column(t, 1).mid(2),
              (QStringList{"AX4-36", "* AX4-12", "* AX4-12", "* AX4-12", "AR4-10", "BSA-1",
                           "BSA-4", "AH4-10"}));
    auto* module = p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-12"));
    double w = 0, h = 0, d = 0, kg = 0;
    module->GetDimensions(w, h, d, kg);
    EXPECT_EQ(t.GetText(3, 3), ReportTestFloat(module->GetMCA()));
    EXPECT_EQ(t.GetText(8, 3), Cls_DuvProject::DeviceDimensionStr(w, false) + "x" +
                                   Cls_DuvProject::DeviceDimensionStr(h, false) + "x" +
                                   Cls_DuvProject::DeviceDimensionStr(d, false));
    EXPECT_EQ(t.GetText(9, 3), Cls_DuvProject::WeightStr(kg, false, true));
    // A unit of modules has its electrical data on the modules' rows only.
    EXPECT_EQ(t.GetText(3, 2), QString());
    EXPECT_FALSE(t.GetText(2, 2).isEmpty());
    EXPECT_FALSE(t.GetText(3, 6).isEmpty()) << "the single unit's own data";
    for (int c : {3, 4, 5, 6, 7, 9}) EXPECT_EQ(t.GetHorAlign(c, 3), THorAlign::Right) << c;
    EXPECT_EQ(t.GetHorAlign(8, 3), THorAlign::Left);
  }
}

TEST_F(UnitReports, EfficiencyTableOnlyTheColumnsInUse) {
  CTDocTable t(1, 1);
  ASSERT_TRUE(OutdoorUnitReport::FillEfficiencyTable(t, systems));
  // The sample rates its units non-ducted only: EER, IEER and COP at 47 °F; the heating-only
  // system has no cooling ratings.
  EXPECT_EQ(SampleProject::Row(t, 0), (R{"Name", "Non-ducted", "", ""}));
  EXPECT_EQ(SampleProject::Row(t, 1), (R{"", "EER", "IEER", "COP 47°F"}));
  auto* d = dynamic_cast<const Cls_OutDocumentation*>(hp->GetCachedDocumentation());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(SampleProject::Row(t, 2),
            (R{"HP1", ReportTestFloat(d->GetNonducted_EER()), ReportTestFloat(d->GetNonducted_IEER()),
               ReportTestFloat(d->GetNonducted_COP_47F())}));
  EXPECT_EQ(t.GetText(1, 4), QString());
  EXPECT_EQ(t.GetText(2, 4), QString());
  EXPECT_FALSE(t.GetText(3, 4).isEmpty());
}

TEST_F(UnitReports, OutdoorAbbreviationsInOrder) {
  CTPreferences::Values().rptCopEer = true;
  CTDocTable t(1, 1);
  p.project->FillDocTableForOutdoorAbbrev(&t, &systems);
  EXPECT_EQ(Column(t, 0),
            (QStringList{"Name", "Model", "Comb", "Tmp C", "CC", "EER", "Tmp H", "HC", "COP",
                         "Piping", "Bse Refr", "", "", "Ex Refr", "PS", "MCA", "MFA", "Run Amps",
                         "St Curr", "Fuses", "WxHxD", "Wght", "EER", "IEER", "COP 47°F"}));
  EXPECT_EQ(t.GetText(1, 13), QStringLiteral("Extra refrigerant charge"));
  EXPECT_EQ(t.GetText(1, 11), QStringLiteral("excluding extra refrigerant charge"));
}

// The heat-recovery unit recharges automatically from 80 %: its note only below that ratio.
TEST_F(UnitReports, AutomaticRechargeNoteBelowTheMinimumOnly) {
  auto* m = static_cast<Cls_OutdoorUnit*>(hr->GetCachedModel());
  ASSERT_TRUE(m->GetAutoRecharge());
  ASSERT_EQ(m->GetMinAutoRechargeConnectionRatio(), 80);
  ASSERT_EQ(Ratio(hr), 40) << "two 50s on a 10 HP unit of index 250";
  const QString note =
      QStringLiteral("System HR1: Connection ratio lower than 80%. Automatic refrigerant "
                     "recharging not possible.");
  auto write = [&] {
    return Lines([&](CTDocOutput& out) {
      CTDocTable t(1, 1);
      OutdoorUnitReport::DoOutdoorUnitsReport(*p.project, out, t, systems, true, false, false,
                                              false);
    });
  };
  QStringList lines = write();
  EXPECT_EQ(lines.count(note), 1);
  EXPECT_TRUE(lines.contains(Msg10258()));
  // Two more units make exactly 80 %: no note.
  Indoor("WMA50", box1);
  Indoor("WMA50", box1);
  ASSERT_NEAR(Ratio(hr), 80, 1e-9);
  lines = write();
  EXPECT_EQ(lines.count(note), 0);
}

}  // namespace
