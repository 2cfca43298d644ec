// The outdoor and indoor unit chapters of the report on a project of the sample catalogue: a
// heat pump of three modules with lengths entered by hand and the special indoor devices, a
// heat-recovery system with two BS boxes and a heating-only system; every table in metric and
// imperial units, the notes, and the chapters written as text and as RTF opened in the word
// processor. Writing the chapters never changes the project.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <stdexcept>

#include "base/TAir.h"
#include "catalog/BSBox.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Ventilation.h"
#include "control/ControlRecords.h"
#include "db/DbEngine.h"
#include "project/BSBPlacement.h"
#include "project/IndoorListRow.h"
#include "project/Room.h"
#include "report/IndoorUnitReport.h"
#include "report/OptionTables.h"
#include "report/OutdoorUnitReport.h"
#include "report/ProjectReportServices.h"
#include "report/RTFOutput.h"
#include "report/ReportText.h"
#include "report/Spreadsheet.h"
#include "report/DocumentFile.h"
#include "report/StringsOutput.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/report/MaterialSample.h"
#include "tests/report/ReportTestSupport.h"

namespace {

using matsample::SampleProject;
using R = std::vector<QString>;

// Table cells carry bare numbers because the unit stands once in the second title row, so expected
// texts built with the project's formatters pass through here before they are compared with a
// cell.
QString Strip(const QString& s) { return Cls_DuvProject::StripNumber(s); }
QString ReportTestFloat(double v) { return ReportText::FloatStr(v); }
// The tests look for this note as one whole output line, so the text has to match the report's
// wording character for character, including the ampersand and the final full stop.
QString Msg10258() {
  return QStringLiteral(
      "Sufficient distance should be respected between the modules according to the service & "
      "operation space rules as mentioned in the databook.");
}

// The test framework builds a new fixture object for each test, so a test may add units, change
// heights or set tolerances without another test seeing it. Preferences and the registered report
// services are global instead, and TearDown puts those back.
class UnitReports : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal assertion in SetUp skips the test body, so no test runs against a half-built
    // project; TearDown still runs, which is why the pointers below start as null.
    ASSERT_TRUE(p.connected);
    ASSERT_TRUE(p.cached);
    // The services in effect have to be read before the next call replaces them, otherwise
    // TearDown would have nothing to restore.
    previous = ReportServices();
    RegisterProjectReportServices();
    // Heat pump of three modules with six units and the special devices.
    hp = p.System(QStringLiteral("HP1"), p.Outdoor("AX4-36"));
    // Several expectations rest on this count of six: the capacity table has 2 title rows + 6
    // units + 1 total, and the panel option has seven users, these six and the one unit of HO1.
    for (int i = 0; i < 6; ++i) units.push_back(p.Indoor("CSA80", hp));
    // Only the first unit's room gets a known name, so the tests can expect "Office:" in front of
    // that unit's name in the first data row.
    units[0]->GetRoom()->SetName(QStringLiteral("Office"));
    Special(p.project->CreateQelPlacement(), p.Model<Cls_IndoorUnit>(QStringLiteral("QEL-125")));
    Special(p.project->CreateVelantPlacement(), p.Model<Cls_IndoorUnit>(QStringLiteral("VEL-150")));
    Special(p.project->CreateRuxPlacement(), p.Model<Cls_IndoorUnit>(QStringLiteral("RUX-080")));
    Special(p.project->CreateHuxPlacement(), p.Model<Cls_Hux>(QStringLiteral("HRV-050")));
    Special(p.project->CreateTovoPlacement(), p.Model<Cls_IndoorUnit>(QStringLiteral("TOVO-100")));
    // The pipe tree is checked here because the walk below dereferences the result of the same
    // call.
    ASSERT_NE(SampleProject::Size(hp), nullptr);
    // Only this system has its lengths entered by hand. That splits the refrigerant column into
    // "Bse Refr" and "Ex Refr" and gives HP1 an extra charge, while the other two systems show
    // "n/a".
    hp->SetManualLengths(true);
    hp->SetEvaporatingTemp(p.Outdoor("AX4-36")->GetDefaultTE());
    hp->Update();
    // Each visited pipe gets its own length in walking order: 10 for the first, 12 for the second,
    // 14 for the third. Distinct values keep the longest path and the extra charge from resting on
    // equal pipes.
    int i = 0;
    SampleProject::Size(hp)->ForEachInBranch(
        [&](Cls_DuvPipingNode* n) { n->SetBranchLength(10 + 2 * i++); });

    // Heat recovery with a single box and a box of four ports, one unit below each.
    hr = p.System(QStringLiteral("HR1"), p.Outdoor("AR4-10"));
    hr->SetManualLengths(false);
    hr->Update();
    // The last argument is the number of ports. Both boxes hang directly below the system, and
    // each gets its device and name before it is updated and put into the cache.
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
    p.Indoor("WMA50", box1);
    // The unit of the four-port box goes below one of its ports, not below the box itself. The
    // first connected device is taken as that port, and the cast gives null if it is no device
    // placement, which the next assertion catches.
    auto* port = dynamic_cast<Cls_DuvDevicePlacement*>(
        static_cast<CTDbObject*>(box2->GetConnectedDevices()->Items(0)));
    ASSERT_NE(port, nullptr);
    p.Indoor("WMA50", port);
    ASSERT_NE(SampleProject::Size(hr), nullptr);

    ho = p.System(QStringLiteral("HO1"), p.Outdoor("AH4-10"));
    ho->SetManualLengths(false);
    ho->SetEvaporatingTemp(p.Outdoor("AH4-10")->GetDefaultTE());
    ho->Update();
    p.Indoor("CSA63", ho);
    ASSERT_NE(SampleProject::Size(ho), nullptr);
    // This order fixes the rows in the outdoor tables: with two title rows, HP1 stands in row 2,
    // HR1 in row 3 and HO1 in row 4 of the selection table.
    for (Cls_DuvOutPlacement* s : {hp, hr, ho}) systems.Add(s);
  }
  // Many tests write straight into the global preference values and leave them changed, relying on
  // the reset here. The services saved in SetUp go back as well, since both outlive the fixture.
  void TearDown() override {
    systems.Clear();
    SetReportServices(previous);
    CTPreferences::Reset();
  }

  // The placement gets its model and is updated and cached before it is connected to the heat
  // pump. The function returns void because the fatal assertion in it compiles only in such a
  // function.
  void Special(Cls_DuvIndPlacement* u, CTDbObject* model) {
    ASSERT_NE(model, nullptr);
    u->SetDevice(model);
    u->Update();
    p.project->AddToCache(u);
    u->ConnectToDevice(hp, nullptr);
  }
  // Index 1 selects the imperial unit of each of these seven quantities; current is not among them
  // and keeps its unit. There is no way back in this fixture, so the tests that cover both systems
  // run metric first and call this in the second pass.
  static void Imperial() {
    for (U_RepUnit q :
         {U_Length, U_Appl1, U_Mass, U_Temperature, U_Power, U_ShortLength, U_Airflow})
      TU_Form::SetNewIndex(q, 1, false);
  }
  // GetText takes the column before the row, here and in all the tests. The result includes the
  // title rows, so a data row keeps its table index in the list unless the caller cuts the titles
  // off with mid(2).
  static QStringList Column(const CTDocTable& t, int c) {
    QStringList l;
    for (int r = 0; r < t.GetNbRows(); ++r) l << t.GetText(c, r);
    return l;
  }
  // Runs one writer against an output that collects text lines, so a test can look for notes and
  // headings without a document file. The output object lives only for this call; the list is what
  // remains.
  static QStringList Lines(const std::function<void(CTDocOutput&)>& write) {
    QStringList lines;
    CTStringsOutput out(&lines);
    write(out);
    return lines;
  }
  // Connected capacity index as a percentage of the model's index at 100 %. For HR1, two units of
  // 50 on an index of 250 give 100 × 100 / 250 = 40. The model must have a non-zero index at 100
  // %, or this divides by zero.
  static double Ratio(Cls_DuvOutPlacement* s) {
    auto* m = static_cast<Cls_OutdoorUnit*>(s->GetCachedModel());
    return s->GetTotalCapIxToDisplay() * 100 / m->GetCombCapIndex(100);
  }
  // The chapters in the order the Reports tab calls them: indoor, outdoor, device options.
  void WriteChapters(CTDocOutput& out) {
    // One table object is handed from section to section. Each fill has to set its size and
    // contents anew, because rows of the section before are still in it when the next one starts.
    CTDocTable t(1, 1);
    out.TextHeading1(QStringLiteral("Indoor Unit Details"), true);
    IndoorUnitReport::DoIndoorUnitsAbbrev(out, t, systems);
    out.NewPage();
    // The list rows cover the whole project and are built once; the report of each system gets the
    // same rows and its own placement.
    const IndoorUnitReport::Rows rows = IndoorListRows(*p.project, false);
    for (int i = 0; i < systems.Count(); ++i) {
      // Page breaks go between systems only, since the break before the first one has already been
      // written after the abbreviations.
      if (i > 0) out.NewPage();
      IndoorUnitReport::DoIndoorUnitsReport(*p.project, out, t, rows,
                                            *static_cast<Cls_DuvOutPlacement*>(systems.Items(i)));
    }
    out.NewPage();
    out.TextHeading1(QStringLiteral("Outdoor Unit Details"), true);
    OutdoorUnitReport::DoOutdoorUnitsAbbrev(*p.project, out, t, systems);
    out.NewPage();
    OutdoorUnitReport::DoOutdoorUnitsReport(*p.project, out, t, systems, true, true, false, true);
    out.NewPage();
    out.TextWriteln();
    out.TextHeading1(QStringLiteral("Device Options"), true);
    // The class index chooses the kind of device whose options are listed. Outdoor units, boxes
    // and indoor units each write their own section, and the controller options come last and
    // write nothing when the project has no control groups.
    OptionTables::DoOptions(*p.project, out, t, Cls_DuvOutPlacement::kClassIndex,
                            QStringLiteral("Outdoor Unit Options"));
    OptionTables::DoOptions(*p.project, out, t, Cls_DuvBSBPlacement::kClassIndex,
                            QStringLiteral("BS-Box Options"));
    OptionTables::DoOptions(*p.project, out, t, Cls_DuvIndPlacement::kClassIndex,
                            QStringLiteral("Indoor Unit Options"));
    OptionTables::DoCCOptions(*p.project, out, t);
  }

  SampleProject p;
  IReportServices* previous = nullptr;
  Cls_DuvOutPlacement *hp = nullptr, *hr = nullptr, *ho = nullptr;
  Cls_DuvBSBPlacement *box1 = nullptr, *box2 = nullptr;
  // Holds the six CSA80 units of the heat pump in the order they were created. The special devices
  // and the units of the other two systems are not in it.
  std::vector<Cls_DuvIndPlacement*> units;
  ObjectList systems;
};

// --- Outdoor tables ---

TEST_F(UnitReports, SelectionTableCellByCellMetricAndImperial) {
  // This preference adds the EER and COP columns. Together with the split refrigerant column, that
  // makes twelve columns out of the plain nine: 9 + 2 + 1.
  CTPreferences::Values().rptCopEer = true;
  for (bool imperial : {false, true}) {
    SCOPED_TRACE(imperial ? "imperial" : "metric");
    if (imperial) Imperial();
    CTDocTable t(1, 1);
    p.project->FillDocTableForOutdoorReportPart1(&t, &systems);
    ASSERT_EQ(t.GetNbColumns(), 12);
    ASSERT_EQ(t.GetNbRows(), 5);
    // The first title row holds the names and the second the units, so the data of system i stands
    // in row 2 + i.
    EXPECT_EQ(t.GetNbTitleRows(), 2);
    EXPECT_EQ(SampleProject::Row(t, 0), (R{"Name", "Model", "Comb", "Tmp C", "CC", "EER", "Tmp H",
                                           "HC", "COP", "Piping", "Bse Refr", "Ex Refr"}));
    const QString temp = TU_Form::GetCurrentString(U_Temperature);
    const QString power = TU_Form::GetCurrentString(U_Power);
    const QString mass = TU_Form::GetCurrentString(U_Mass);
    EXPECT_EQ(SampleProject::Row(t, 1), (R{"", "", "%", temp, power, "", temp, power, "",
                                           TU_Form::GetCurrentString(U_Length), mass, mass}));
    // The unit texts above are read from the same source as the table's, so they would agree even
    // if the switch had failed. This literal check shows that it took effect; further down, 32.0
    // °C has to read 32 × 1.8 + 32 = 89.6 °F.
    EXPECT_EQ(temp, imperial ? QStringLiteral("°F") : QStringLiteral("°C"));

    const R names = {"HP1", "HR1", "HO1"}, models = {"AX4-36", "AR4-10", "AH4-10"};
    Cls_DuvOutPlacement* s[] = {hp, hr, ho};
    for (int i = 0; i < 3; ++i) {
      const int r = 2 + i;
      SCOPED_TRACE(names[i].toStdString());
      EXPECT_EQ(t.GetText(0, r), names[i]);
      EXPECT_EQ(t.GetText(1, r), models[i]);
      // The cell holds a whole percentage. Rounding to the nearest integer is repeated here, so
      // that the test compares text with text and no decimals can differ; HR1 gives "40".
      EXPECT_EQ(t.GetText(2, r), QString::number(std::nearbyint(Ratio(s[i]))));
      auto* m = static_cast<Cls_OutdoorUnit*>(s[i]->GetCachedModel());
      const double tc = p.project->GetOutdoorDesignTempCooling(s[i]);
      const double th = p.project->GetOutdoorDesignTempHeating(s[i]);
      // Index 2 is HO1, whose model only heats. Its three cooling cells have to be empty, not
      // zero, while its heating cells are checked below like those of the others.
      if (i == 2) {
        // Heating only: nothing in cooling.
        for (int c : {3, 4, 5}) EXPECT_EQ(t.GetText(c, r), QString()) << c;
      } else {
        EXPECT_EQ(t.GetText(3, r), Strip(Cls_DuvProject::TemperatureStr(tc, false)));
        EXPECT_EQ(t.GetText(4, r), Strip(Cls_DuvProject::CapacityStr(
                                       s[i]->CalculateCapacity(m, tc, true, true), false, true)));
        // Two single digits around a slash are accepted, such as "3 / 4"; a decimal such as "3.5 /
        // 4" or an empty cell fails.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\d / \\d$")).match(t.GetText(5, r)).hasMatch())
            << t.GetText(5, r).toStdString();
      }
      EXPECT_EQ(t.GetText(6, r), Strip(Cls_DuvProject::TemperatureStr(th, false)));
      EXPECT_EQ(t.GetText(7, r), Strip(Cls_DuvProject::CapacityStr(
                                     s[i]->CalculateCapacity(m, th, false, true), false, true)));
      EXPECT_FALSE(t.GetText(8, r).isEmpty());
      EXPECT_EQ(t.GetText(9, r),
                Cls_DuvProject::LengthStr(s[i]->CalculateMaxEqLenExact(), false, true));
      EXPECT_EQ(t.GetText(10, r), Cls_DuvProject::WeightStr(m->GetBaseCharge(), false));
      // An extra charge depends on known pipe lengths, and only HP1 has them entered; for the
      // other two the table says "n/a".
      EXPECT_EQ(t.GetText(11, r), i == 0
                                      ? Cls_DuvProject::WeightStr(hp->CalculateExtraCharge(), false)
                                      : QStringLiteral("n/a"));
      EXPECT_EQ(t.GetHorAlign(0, r), THorAlign::Left);
      EXPECT_EQ(t.GetHorAlign(1, r), THorAlign::Left);
      for (int c = 2; c < 12; ++c) EXPECT_EQ(t.GetHorAlign(c, r), THorAlign::Right) << c;
    }
    // The temperatures follow the unit in effect.
    EXPECT_EQ(t.GetText(3, 2), imperial ? QStringLiteral("89.6") : QStringLiteral("32.0"));
  }
}

// Switching the heat pump's manual lengths off leaves no system with entered lengths, so the base
// and extra columns merge into a single "Refrig". The ratio columns are absent because this test
// leaves their preference alone.
TEST_F(UnitReports, NineColumnsWithoutRatiosOrManualLengths) {
  hp->SetManualLengths(false);
  CTDocTable t(1, 1);
  p.project->FillDocTableForOutdoorReportPart1(&t, &systems);
  EXPECT_EQ(SampleProject::Row(t, 0),
            (R{"Name", "Model", "Comb", "Tmp C", "CC", "Tmp H", "HC", "Piping", "Refrig"}));
  // The same table is filled again, now with abbreviations in column 0 and their meanings in
  // column 1. The list has to follow the columns in use, so the merged title appears and the two
  // split ones do not.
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
    // Current is not one of the quantities that the imperial switch changes, so this title is the
    // same in both passes, while the size and mass titles differ.
    const QString a = TU_Form::GetCurrentString(U_Current);
    EXPECT_EQ(SampleProject::Row(t, 1),
              (R{"", "", "", a, a, a, a, "", TU_Form::GetCurrentString(U_ShortLength),
                 TU_Form::GetCurrentString(U_Mass)}));
    // The three modules below their system; the ports of the four-port box give no row.
    EXPECT_EQ(Column(t, 0).mid(2), (QStringList{"HP1", "", "", "", "HR1", "BS1", "BS2", "HO1"}));
    // The rows count as follows: 2 is HP1, 3 to 5 its modules, marked with an asterisk, 6 is HR1,
    // 7 and 8 its boxes and 9 is HO1. The cell checks below use row 3 for a module and row 6 for a
    // unit without modules.
    EXPECT_EQ(Column(t, 1).mid(2), (QStringList{"AX4-36", "* AX4-12", "* AX4-12", "* AX4-12",
                                                "AR4-10", "BSA-1", "BSA-4", "AH4-10"}));
    auto* module = p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-12"));
    double w = 0, h = 0, d = 0, kg = 0;
    module->GetDimensions(w, h, d, kg);
    EXPECT_EQ(t.GetText(3, 3), ReportTestFloat(module->GetMCA()));
    // Size is written as width x height x depth in one cell, each part without a unit because the
    // title row carries it. Being text, the cell is aligned left, unlike the numbers around it.
    EXPECT_EQ(t.GetText(8, 3), Cls_DuvProject::DeviceDimensionStr(w, false) + "x" +
                                   Cls_DuvProject::DeviceDimensionStr(h, false) + "x" +
                                   Cls_DuvProject::DeviceDimensionStr(d, false));
    EXPECT_EQ(t.GetText(9, 3), Cls_DuvProject::WeightStr(kg, false, true));
    // A unit of modules has its electrical data on the modules' rows only.
    EXPECT_EQ(t.GetText(3, 2), QString());
    // The power supply is still given on the system's own row, although the currents appear on the
    // module rows only.
    EXPECT_FALSE(t.GetText(2, 2).isEmpty());
    EXPECT_FALSE(t.GetText(3, 6).isEmpty()) << "the single unit's own data";
    for (int c : {3, 4, 5, 6, 7, 9}) EXPECT_EQ(t.GetHorAlign(c, 3), THorAlign::Right) << c;
    EXPECT_EQ(t.GetHorAlign(8, 3), THorAlign::Left);
  }
}

// The table keeps just the rating columns for which some system has a value. The first title row
// names the group and the second the ratings, so the group's remaining cells in the first row are
// empty.
TEST_F(UnitReports, EfficiencyTableOnlyTheColumnsInUse) {
  CTDocTable t(1, 1);
  ASSERT_TRUE(OutdoorUnitReport::FillEfficiencyTable(t, systems));
  // The sample rates its units non-ducted only: EER, IEER and COP at 47 °F; the heating-only
  // system has no cooling ratings.
  EXPECT_EQ(SampleProject::Row(t, 0), (R{"Name", "Non-ducted", "", ""}));
  EXPECT_EQ(SampleProject::Row(t, 1), (R{"", "EER", "IEER", "COP 47°F"}));
  auto* d = dynamic_cast<const Cls_OutDocumentation*>(hp->GetCachedDocumentation());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(SampleProject::Row(t, 2), (R{"HP1", ReportTestFloat(d->GetNonducted_EER()),
                                         ReportTestFloat(d->GetNonducted_IEER()),
                                         ReportTestFloat(d->GetNonducted_COP_47F())}));
  // Row 4 is HO1. Its cells for the two cooling ratings stay empty, but the columns remain because
  // the other systems use them.
  EXPECT_EQ(t.GetText(1, 4), QString());
  EXPECT_EQ(t.GetText(2, 4), QString());
  EXPECT_FALSE(t.GetText(3, 4).isEmpty());
}

// The list follows the columns of the selection, electrical and efficiency tables. A title they
// share, such as "Name" or "Model", is listed once; "EER" appears twice, once for the selection
// table and once for the ratings.
TEST_F(UnitReports, OutdoorAbbreviationsInOrder) {
  CTPreferences::Values().rptCopEer = true;
  CTDocTable t(1, 1);
  p.project->FillDocTableForOutdoorAbbrev(&t, &systems);
  EXPECT_EQ(Column(t, 0),
            (QStringList{"Name", "Model", "Comb",   "Tmp C",    "CC",      "EER",   "Tmp H",
                         "HC",   "COP",   "Piping", "Bse Refr", "",        "",      "Ex Refr",
                         "PS",   "MCA",   "MFA",    "Run Amps", "St Curr", "Fuses", "WxHxD",
                         "Wght", "EER",   "IEER",   "COP 47°F"}));
  // Rows 11 and 12 have no abbreviation because they continue the meaning of "Bse Refr" in row 10.
  // That pushes "Ex Refr" to row 13.
  EXPECT_EQ(t.GetText(1, 13), QStringLiteral("Extra refrigerant charge"));
  EXPECT_EQ(t.GetText(1, 11), QStringLiteral("excluding extra refrigerant charge"));
}

// The heat-recovery unit recharges automatically from 80 %: its note only below that ratio.
TEST_F(UnitReports, AutomaticRechargeNoteBelowTheMinimumOnly) {
  auto* m = static_cast<Cls_OutdoorUnit*>(hr->GetCachedModel());
  // These three checks pin the starting point: recharge on, a limit of 80 and a ratio of 40. If
  // the sample catalogue changed, they would fail first, before the note's presence became
  // meaningless.
  ASSERT_TRUE(m->GetAutoRecharge());
  ASSERT_EQ(m->GetMinAutoRechargeConnectionRatio(), 80);
  ASSERT_EQ(Ratio(hr), 40) << "two 50s on a 10 HP unit of index 250";
  const QString note = QStringLiteral(
      "System HR1: Connection ratio lower than 80%. Automatic refrigerant "
      "recharging not possible.");
  // The chapter is written afresh on each call, so the same lambda serves before and after units
  // are added.
  auto write = [&] {
    return Lines([&](CTDocOutput& out) {
      CTDocTable t(1, 1);
      OutdoorUnitReport::DoOutdoorUnitsReport(*p.project, out, t, systems, true, false, false,
                                              false);
    });
  };
  QStringList lines = write();
  // Counting instead of searching also catches a note that is repeated, for instance once per
  // system.
  EXPECT_EQ(lines.count(note), 1);
  EXPECT_TRUE(lines.contains(Msg10258()));
  // Two more units make exactly 80 %: no note.
  p.Indoor("WMA50", box1);
  // Four units of 50 now give 200 × 100 / 250 = 80. The note needs a ratio strictly below the
  // limit, so reaching it exactly has to make the note disappear.
  p.Indoor("WMA50", box1);
  ASSERT_NEAR(Ratio(hr), 80, 1e-9);
  lines = write();
  EXPECT_EQ(lines.count(note), 0);
}

}  // namespace

namespace {

// --- Indoor tables ---

TEST_F(UnitReports, CapacityTableColumnsFollowThePreferences) {
  // Each case sets two preferences and names the titles they lead to. Required capacities put an
  // "Rq" column before each of TC, SC and HC; the discharge preference adds "Suct" and "Disch"
  // before the airflow.
  struct Case {
    bool reqCap, discharge;
    R titles;
  } cases[] = {
      {false, false, {"Name", "FCU", "Tmp C", "TC", "SC", "Tmp H", "HC", "Airflow"}},
      {false,
       true,
       {"Name", "FCU", "Tmp C", "TC", "SC", "Tmp H", "HC", "Suct", "Disch", "Airflow"}},
      {true,
       true,
       {"Name", "FCU", "Tmp C", "Rq TC", "TC", "Rq SC", "SC", "Tmp H", "Rq HC", "HC", "Suct",
        "Disch", "Airflow"}},
  };
  const IndoorUnitReport::Rows rows = IndoorListRows(*p.project, false);
  const IndoorUnitReport::Units iu = IndoorUnitReport::CapacityUnits(*hp);
  ASSERT_EQ(iu.size(), 6u) << "the special devices have no capacity";
  for (const Case& c : cases) {
    CTPreferences::Values().rptReqCap = c.reqCap;
    CTPreferences::Values().rptDischarge = c.discharge;
    CTDocTable t(1, 1);
    // Both flags go in as true and are expected back as false, which proves that the fill sets
    // them itself and does not just leave the caller's value.
    bool devC = true, devH = true;
    IndoorUnitReport::FillCapacityTable(*p.project, t, rows, iu, false, true, devC, devH);
    EXPECT_EQ(SampleProject::Row(t, 0), c.titles);
    // Two title rows, the six units and the row of sums.
    ASSERT_EQ(t.GetNbRows(), 2 + 6 + 1);
    EXPECT_FALSE(devC);
    EXPECT_FALSE(devH);
    // The sums stand under TC, SC and HC.
    const int last = t.GetNbRows() - 1;
    const R total = SampleProject::Row(t, last);
    EXPECT_EQ(total[0], QStringLiteral("Total"));
    EXPECT_EQ(t.GetStyles(0, last), fsBold);
    // Finds a column by its title, since the position moves with the preferences: "HC" is column 6
    // in the first two cases and 9 in the third. A missing title would give an index past the end,
    // so it is used just for TC, SC and HC, which occur in each case.
    const auto col = [&](const char* sz) {
      return static_cast<int>(std::find(c.titles.begin(), c.titles.end(), QString::fromLatin1(sz)) -
                              c.titles.begin());
    };
    double sum = 0;
    const std::unique_ptr<TAir> air = p.project->CreateAirObject();
    // The exact capacities are added and the sum is formatted once. Adding the rounded cells
    // instead could differ in the last digit.
    for (Cls_DuvIndPlacement* u : iu) {
      int err = 0;
      sum += u->CalculateCapacity(false, true, true, err, air.get(), false);
    }
    EXPECT_EQ(total[col("HC")], Cls_DuvProject::CapacityStr(sum, false, true));
    EXPECT_FALSE(total[col("TC")].isEmpty());
    EXPECT_FALSE(total[col("SC")].isEmpty());
    // Starts at 1 because column 0 holds "Total". Temperatures, airflows and required capacities
    // have no meaningful sum, so those cells must be empty.
    for (size_t k = 1; k < total.size(); ++k) {
      const int kc = static_cast<int>(k);
      if (kc != col("TC") && kc != col("SC") && kc != col("HC")) {
        EXPECT_EQ(total[k], QString()) << k;
      }
    }
  }
}

TEST_F(UnitReports, CapacityRowsCellByCellMetricAndImperial) {
  for (bool imperial : {false, true}) {
    SCOPED_TRACE(imperial ? "imperial" : "metric");
    if (imperial) Imperial();
    const IndoorUnitReport::Rows rows = IndoorListRows(*p.project, false);
    const IndoorUnitReport::Units iu = IndoorUnitReport::CapacityUnits(*hp);
    CTDocTable t(1, 1);
    bool devC = false, devH = false;
    IndoorUnitReport::FillCapacityTable(*p.project, t, rows, iu, false, true, devC, devH);
    const QString temp = TU_Form::GetCurrentString(U_Temperature);
    const QString power = TU_Form::GetCurrentString(U_Power);
    // The preferences are at their defaults here, which give ten columns: suction and discharge
    // are shown, required capacities are not. The indexes 0 to 9 used below rest on that.
    EXPECT_EQ(SampleProject::Row(t, 1), (R{"", "", temp, power, power, temp, power, temp, temp,
                                           TU_Form::GetCurrentString(U_Airflow)}));
    // The result is dereferenced at once, so the list must contain the first unit; its row there
    // supplies the texts that the table should show.
    const SIndoorListRow& r = *std::find_if(
        rows.begin(), rows.end(), [&](const SIndoorListRow& x) { return x.placement == units[0]; });
    const R got = SampleProject::Row(t, 2);
    // Room name before the unit's name; the list's texts reduced to their numbers.
    EXPECT_EQ(got[0], QStringLiteral("Office:") + units[0]->GetName());
    EXPECT_EQ(got[1], QStringLiteral("CSA80"));
    // A cell with two temperatures needs the slash passed along, so that the separator survives
    // when the units are stripped; the next check makes sure that it did.
    EXPECT_EQ(got[2],
              Cls_DuvProject::StripNumber(r.texts[IndoorListColumn::TmpC], QStringLiteral("/")));
    EXPECT_TRUE(got[2].contains(QLatin1Char('/')));
    EXPECT_EQ(got[3], Strip(r.texts[IndoorListColumn::TC]));
    EXPECT_EQ(got[6], Strip(r.texts[IndoorListColumn::HC]));
    // Suction and discharge at the report's temperatures with the low-speed airflow.
    auto* m = p.Model<Cls_IndoorUnit>(QStringLiteral("CSA80"));
    const SPreferenceValues& pref = CTPreferences::Values();
    int err = 0;
    const std::unique_ptr<TAir> air = p.project->CreateAirObject();
    // Heating capacity at the ambient temperature from the preferences, not at the system's design
    // temperature. The discharge temperature is worked out from this value, so the test needs it
    // separately from the capacity in the HC column.
    const double q =
        units[0]->CalculateCapacityAt(pref.rptDTOutside, false, true, true, err, air.get(), false);
    // With no capacity the discharge temperature would equal the suction temperature, and the
    // comparison further down would prove little.
    ASSERT_GT(q, 0);
    // At the design temperature the unit gives what the list shows; the colder ambient of the
    // discharge temperature gives less.
    int err2 = 0;
    EXPECT_EQ(units[0]->CalculateCapacityAt(p.project->GetOutdoorDesignTempHeating(hp), false, true,
                                            true, err2, air.get(), false),
              units[0]->CalculateCapacity(false, true, true, err2, air.get(), false));
    // Shows that the outdoor temperature passed in really takes effect; if it were ignored, both
    // calls would give the same capacity.
    EXPECT_LT(q, units[0]->CalculateCapacity(false, true, true, err2, air.get(), false));
    EXPECT_EQ(got[7], Cls_DuvProject::TemperatureStr(pref.rptDTSuction, false));
    // The leaving air is computed from the low fan speed, and its density is taken at the suction
    // temperature. Less air for the same capacity means a larger rise, so using the high speed
    // would give a lower figure.
    EXPECT_EQ(got[8], Cls_DuvProject::TemperatureStr(IndoorUnitReport::DischargeTemperature(
                                                         pref.rptDTSuction, q, m->GetLowFanM3h(),
                                                         air->DryAirDensity(pref.rptDTSuction)),
                                                     false));
    // Low and high fan speed share one cell, joined by a hyphen. As text, the cell is aligned left
    // like the name and the model.
    EXPECT_EQ(got[9], Cls_DuvProject::AirflowStr(m->GetLowFanM3h(), false) + "-" +
                          Cls_DuvProject::AirflowStr(m->GetHighFanM3h(), false));
    EXPECT_EQ(t.GetHorAlign(0, 2), THorAlign::Left);
    EXPECT_EQ(t.GetHorAlign(1, 2), THorAlign::Left);
    EXPECT_EQ(t.GetHorAlign(9, 2), THorAlign::Left);
    for (int c = 2; c < 9; ++c) EXPECT_EQ(t.GetHorAlign(c, 2), THorAlign::Right) << c;
  }
}

// 18 °C air taking 5 kW over 1,000 m³/h of air at 1.2 kg/m³ leaves at 18 + 5 / (1000 / 3600 ×
// 1.2 × 1.006) = 32.91 °C.
TEST(IndoorDischarge, TemperatureOfTheLeavingAir) {
  // 1000 m³/h is 0.2778 m³/s, and times 1.2 and 1.006 that is 0.3353 kW per degree. So 5 kW warms
  // the air by 14.91 degrees. The tolerance of 1e-4 suits an expected value given to four
  // decimals.
  EXPECT_NEAR(IndoorUnitReport::DischargeTemperature(18, 5, 1000, 1.2), 32.9105, 1e-4);
}

TEST_F(UnitReports, ToleranceNoteListsOnlyTheModesThatDeviate) {
  CTPreferences::Values().rptReqCap = true;
  // Heating gets a tolerance of 10 % and total cooling none, so the note has to name heating
  // alone. The project is updated before the unit's requirements are set.
  p.project->SetDeviationH(10);
  p.project->SetDeviationCT(0);
  p.project->Update();
  Cls_DuvIndPlacement* u = units[1];
  // Without cooling requirements, the heating value of 6 is the only one of this unit that can be
  // raised and marked.
  u->SetIUCoolCapReqTotal(0);
  u->SetIUCoolCapReqSensible(0);
  u->SetIUHeatCapReq(6);
  u->Update();
  const QStringList lines = Lines([&](CTDocOutput& out) {
    CTDocTable t(1, 1);
    IndoorUnitReport::DoIndoorUnitsReport(*p.project, out, t, IndoorListRows(*p.project, false),
                                          *hp);
  });
  EXPECT_TRUE(lines.contains(QStringLiteral(
      "An indoor unit with required capacities marked with an asterisk uses tolerance "
      "percentages: 10% for heating.")))
      << lines.join('\n').toStdString();
  // The raised requirement keeps its mark in the table.
  EXPECT_TRUE(lines.filter(QStringLiteral("*")).size() >= 1);
}

TEST_F(UnitReports, ElectricalAndDiversifiedTables) {
  const IndoorUnitReport::Rows rows = IndoorListRows(*p.project, false);
  const IndoorUnitReport::Units iu = IndoorUnitReport::CapacityUnits(*hp);
  CTDocTable t(1, 1);
  // The electrical table takes the same list of units as the capacity table, so its first data row
  // again belongs to the unit in the room "Office".
  IndoorUnitReport::FillElectricalTable(t, rows, iu);
  EXPECT_EQ(SampleProject::Row(t, 0), (R{"Name", "Sound", "PS", "MCA", "Fuses", "WxHxD", "Wght",
                                         "PI-C 50Hz", "PI-C 60Hz", "PI-H 50Hz", "PI-H 60Hz"}));
  EXPECT_EQ(t.GetText(1, 1), QStringLiteral("dBA"));
  auto* m = p.Model<Cls_IndoorUnit>(QStringLiteral("CSA80"));
  const R r = SampleProject::Row(t, 2);
  EXPECT_EQ(r[0], QStringLiteral("Office:") + units[0]->GetName());
  EXPECT_EQ(r[1], m->SoundPressureString());
  EXPECT_EQ(r[2], m->PowerSupplyDescription());
  EXPECT_EQ(r[3], ReportTestFloat(m->GetMCA()));
  // The electrical inputs are kept in the model's documentation record, not in the model, and the
  // cast makes sure that it is the indoor kind before its values are read.
  auto* doc = dynamic_cast<Cls_IndDocumentation*>(m->GetCachedDocumentation());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(r[7], Cls_DuvProject::CapacityStrInKW(doc->GetPiCool50Hz(), false, true));
  // With no units the table still has three rows: the two title rows and one below them. The
  // diversified table keeps to the same rule further down.
  IndoorUnitReport::FillElectricalTable(t, rows, {});
  EXPECT_EQ(t.GetNbRows(), 3);

  IndoorUnitReport::FillDiversifiedTable(t, rows, iu);
  EXPECT_EQ(SampleProject::Row(t, 0), (R{"Name", "TC", "SC", "HC"}));
  int err = 0;
  // The last argument is true here and false in the capacity table's tests; it selects the
  // diversified capacity. No air object is passed for this call.
  EXPECT_EQ(t.GetText(3, 2),
            Strip(Cls_DuvProject::CapacityStr(
                units[0]->CalculateCapacity(false, true, true, err, nullptr, true), false, true)));
  IndoorUnitReport::FillDiversifiedTable(t, rows, {});
  EXPECT_EQ(t.GetNbRows(), 3);
}

TEST_F(UnitReports, IndoorAbbreviationsByTheirConditions) {
  // Writes the abbreviations and returns the first column that is left in the table. The text
  // lines are thrown away, since only the order and presence of the entries matter here.
  const auto first = [&] {
    CTDocTable t(1, 1);
    QStringList lines;
    CTStringsOutput out(&lines);
    IndoorUnitReport::DoIndoorUnitsAbbrev(out, t, systems);
    return Column(t, 0);
  };
  const QStringList base = {"Name",  "FCU",       "Tmp C",     "TC",        "SC",
                            "Tmp H", "HC",        "Suct",      "Disch",     "Airflow",
                            "Sound", "PS",        "MCA",       "Fuses",     "WxHxD",
                            "Wght",  "PI-C 50Hz", "PI-C 60Hz", "PI-H 50Hz", "PI-H 60Hz"};
  // These entries belong to the devices that are not in the capacity table: fresh air units,
  // curtains, Hux/Rux devices and connection boxes. They follow the basic list because the heat
  // pump has such devices connected.
  const QStringList special = {
      "Cool Sup Air T", "Heat Sup Air T", "Min T Fan Only", "Max T Fan Only",
      "Door W",         "Min Door H",     "Max Door H",     "Color",
      "Controller",     "Max RH",         "Min TA",         "Max TA",
      "Min Afl",        "Max Afl",        "Nom Afl",        "Nom Hum"};
  EXPECT_EQ(first(), base + special);
  CTPreferences::Values().rptReqCap = true;
  const QStringList got = first();
  EXPECT_EQ(got.mid(0, 11), (QStringList{"Name", "FCU", "Tmp C", "Rq TC", "TC", "Rq SC", "SC",
                                         "Tmp H", "Rq HC", "HC", "Suct"}))
      << "no revised requirement: no Rv TC";
  // A cooling tolerance makes a revised requirement possible, so "Rv TC" joins the list directly
  // after "Rq TC". Before this change, the list had to do without it.
  p.project->SetDeviationCT(10);
  p.project->Update();
  EXPECT_EQ(first().mid(3, 2), (QStringList{"Rq TC", "Rv TC"}));
}

TEST_F(UnitReports, DeviceTablesAndHeightNotes) {
  // The heat pump carries one sample of each special device, so a single report shows all four
  // kinds of device table.
  const QStringList lines = Lines([&](CTDocOutput& out) {
    CTDocTable t(1, 1);
    IndoorUnitReport::DoIndoorUnitsReport(*p.project, out, t, IndoorListRows(*p.project, false),
                                          *hp);
  });
  const QString text = lines.join('\n');
  for (const char* sz : {"Fresh air treatment units", "Velant air curtains", "Hux/Rux devices",
                         "Air handling unit connection boxes",
                         "Outdoor unit placed at the same level as the indoor units."})
    EXPECT_TRUE(text.contains(QString::fromUtf8(sz))) << sz;
  EXPECT_FALSE(text.contains(QStringLiteral("minimum connection ratio")));
  // The curtain's row: dimensions, door, colour and controller.
  const QStringList curtain = lines.filter(QStringLiteral("VEL-150"));
  ASSERT_EQ(curtain.size(), 1);
  // The text output separates cells by four spaces. The first cell, the unit's name, is dropped,
  // and the rest must match exactly, from the model and its size to the colour and the controller.
  EXPECT_EQ(curtain[0].split(QStringLiteral("    ")).mid(1),
            (QStringList{"VEL-150", "1500x270x600", "28", "1500", "2000", "3000", "White", "Yes"}));
  // In the order of the table list, after the height section.
  EXPECT_LT(text.indexOf(QStringLiteral("same level")), text.indexOf(QStringLiteral("Fresh air")));
  // A missing text would give -1 and pass as the earlier position. The loop above has already
  // checked that these texts are present, so the comparisons here are about order alone.
  EXPECT_LT(text.indexOf(QStringLiteral("Velant")), text.indexOf(QStringLiteral("Hux/Rux")));
  EXPECT_LT(text.indexOf(QStringLiteral("Hux/Rux")), text.indexOf(QStringLiteral("Air handling")));

  // A system with nothing special ends with its height section; above and below.
  struct Case {
    double diff;
    const char* note;
  } cases[] = {{12, "Outdoor unit placed 12.0m above the indoor units."},
               {-8, "Outdoor unit placed 8.0m below the indoor units."}};
  for (const Case& c : cases) {
    // The sign gives the direction and the note prints the size without it: 12 reads "12.0m above"
    // and -8 reads "8.0m below". Zero, as on the heat pump, gives the sentence about the same
    // level.
    ho->SetPipingHeightDiff(c.diff);
    ho->Update();
    const QStringList l = Lines([&](CTDocOutput& out) {
      CTDocTable t(1, 1);
      IndoorUnitReport::DoIndoorUnitsReport(*p.project, out, t, IndoorListRows(*p.project, false),
                                            *ho);
    });
    const QString all = l.join('\n');
    EXPECT_TRUE(all.contains(QString::fromUtf8(c.note))) << all.toStdString();
    // HO1 has just one ordinary unit, so no table for special devices may follow its height
    // section.
    EXPECT_FALSE(all.contains(QStringLiteral("Fresh air")));
  }
}

// --- Writing the chapters leaves the project as it was ---

// The discharge temperature used to be worked out with the system's heating design
// temperature set to the report's ambient and put back afterwards: every report changed the
// project, and a failure in between left it changed.
TEST_F(UnitReports, WritingTheChaptersNeverChangesTheProject) {
  // The first look at the placements' options stores the options their models require (the
  // function unit, the material list); that happens once, whoever looks first.
  {
    QStringList first;
    CTStringsOutput out(&first);
    WriteChapters(out);
  }
  const double before = hp->GetHeatOutdoorTemp();
  // If the two temperatures were equal, writing the report's ambient into the project would leave
  // the value as it was, and the comparisons with the saved temperature would prove nothing.
  ASSERT_NE(before, CTPreferences::Values().rptDTOutside);
  int changes = 0;
  CTDbEngine* engine = p.factory->GetDbEngine(kDbProject);
  ASSERT_NE(engine, nullptr);
  // The engine calls this for each stored modification of the project database. The lambda refers
  // to the local counter, so reporting has to be switched off again before the test returns.
  engine->SetModifiedProc([&](bool, int, int, const QString&, int) { ++changes; });
  engine->EnableModifiedProc(true);
  // The watch sees a change of the design temperature.
  hp->SetHeatOutdoorTemp(before + 1);
  hp->Update();
  // Without this proof that the counter reacts, a count of zero after the report could also mean
  // that the callback is never called.
  ASSERT_GT(changes, 0);
  hp->SetHeatOutdoorTemp(before);
  hp->Update();
  // Setting the temperature and putting it back were counted too, so the counter starts again from
  // zero just before the chapters are written.
  changes = 0;

  QStringList lines;
  CTStringsOutput out(&lines);
  WriteChapters(out);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(hp->GetHeatOutdoorTemp(), before);

  // A writer that fails after the capacity table.
  struct CFailingOutput : CTStringsOutput {
    using CTStringsOutput::CTStringsOutput;
    // Tables and text still go through the base class; the failure comes with the height picture.
    // The exception therefore leaves the report in the middle of its work, where any temporary
    // change to the project would stay behind.
    void PutGraphic(double, const CTDocGraphic*, bool) override {
      throw std::runtime_error("disk full");
    }
  };
  QStringList more;
  CFailingOutput failing(&more);
  CTDocTable t(1, 1);
  // The exception must reach the caller unchanged in type. The checks after it show that neither
  // the database nor the system's temperature was touched on the way out.
  EXPECT_THROW(IndoorUnitReport::DoIndoorUnitsReport(*p.project, failing, t,
                                                     IndoorListRows(*p.project, false), *hp),
               std::runtime_error);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(hp->GetHeatOutdoorTemp(), before);
  EXPECT_EQ(p.project->GetOutdoorDesignTempHeating(hp), before);
  engine->EnableModifiedProc(false);
}

}  // namespace

namespace {

// A model without a row at 100 % has no connection ratio: the ratio used to be divided by 0
// (NaN in Comb and in the subtitle, a recharge note decided on NaN).
TEST(ConnectionRatioGuard, NoRatioWithoutTheModelsIndexAt100) {
  // This test builds its own small project, because it needs a model without combination data; it
  // therefore sets up the units and the report services itself instead of using the fixture.
  prjtest::ProjectDb db;
  ASSERT_TRUE(db.connected);
  // The basic units are set up before the project adds its own. The reports format their values
  // through both.
  TU_Form::InitializeUnits();
  Cls_DuvProject::DefineAdditionalUnits();
  Cls_DuvProject* p = db.NewProject();
  IReportServices* previous = ReportServices();
  RegisterProjectReportServices();
  // The model is stored without any combination row, and that is what makes its index at 100 %
  // come out as 0.
  auto ou = std::make_unique<Cls_OutdoorUnit>();
  ou->SetName(QStringLiteral("ZX-10"));
  ou->SetFamily(1);
  // Recharge is switched on with a limit of 80, so the report really has to decide about the note.
  // With recharge off, the note would be absent for another reason.
  ou->SetAutoRecharge(true);
  ou->SetMinAutoRechargeConnectionRatio(80);
  ou->Insert();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  s->SetName(QStringLiteral("S1"));
  s->SetDevice(ou.get());
  s->SetFamily(1);
  s->SetManualLengths(false);
  s->Update();
  auto* model = dynamic_cast<Cls_OutdoorUnit*>(s->GetCachedModel());
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->GetCombCapIndex(100), 0);
  ObjectList systems;
  systems.Add(s);

  // The missing ratio is an empty optional, not 0. A ratio of 0 would count as below 80 and bring
  // up the recharge note.
  EXPECT_FALSE(OutdoorUnitReport::ConnectionRatio(*s).has_value());
  CTDocTable t(1, 1);
  p->FillDocTableForOutdoorReportPart1(&t, &systems);
  EXPECT_EQ(t.GetText(2, 2), QStringLiteral("n/a"));
  QStringList lines;
  CTStringsOutput out(&lines);
  OutdoorUnitReport::DoOutdoorUnitsReport(*p, out, t, systems, true, false, false, false);
  IndoorUnitReport::DoIndoorUnitsReport(*p, out, t, IndoorListRows(*p, false), *s);
  const QString text = lines.join('\n');
  EXPECT_FALSE(text.contains(QStringLiteral("Automatic refrigerant recharging")));
  // Case is ignored because a number that is not valid may be printed as "nan" or "NaN", depending
  // on the formatter.
  EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
  EXPECT_TRUE(text.contains(QStringLiteral("connection ratio (n/a%) as entered")))
      << text.toStdString();
  systems.Clear();
  SetReportServices(previous);
}

}  // namespace

namespace {

// Waits up to 180,000 ms, which is three minutes, and returns what the tool wrote to its standard
// output. A tool that does not start or finish in time gives an empty string, so the caller's
// search for expected text fails.
QString RunTool(const QString& tool, const QStringList& args) {
  QProcess proc;
  proc.start(tool, args);
  if (!proc.waitForFinished(180000)) return QString();
  return QString::fromUtf8(proc.readAllStandardOutput());
}

// Counts what the chapters put into a document.
struct CCountingOutput : CTStringsOutput {
  using CTStringsOutput::CTStringsOutput;
  // Counts and then forwards to the base class, so the text lines are the same as without counting
  // and one pass gives both.
  void PutDocTable(CTDocTable& t) override {
    ++tables;
    CTStringsOutput::PutDocTable(t);
  }
  void PutGraphic(double s, const CTDocGraphic* g, bool b) override {
    ++pictures;
    CTStringsOutput::PutGraphic(s, g, b);
  }
  int tables = 0, pictures = 0;
};

// The chapters as text: the headings and tables in the order the Reports tab calls them.
TEST_F(UnitReports, ChaptersAsTextInTheirOrder) {
  QStringList lines;
  CCountingOutput out(&lines);
  WriteChapters(out);
  const QString text = lines.join('\n');
  // Outdoor: abbreviations, details with three tables; per system its material list and
  // limitations; indoor: abbreviations, then per system its capacity and electrical tables.
  const QStringList order = {"Indoor Unit Details",
                             "Table of Abbreviations",
                             "HP1 - AX4-36",
                             "Actual capacity data",
                             "Sound",
                             "Fresh air treatment units",
                             "HR1 - AR4-10",
                             "HO1 - AH4-10",
                             "Outdoor Unit Details",
                             "Table of Abbreviations",
                             "Outdoor Details",
                             "Comb",
                             "Run Amps",
                             "Non-ducted",
                             "HP1 - AX4-36",
                             "Piping Limitations",
                             "HR1 - AR4-10",
                             "HO1 - AH4-10",
                             "Device Options",
                             "Outdoor Unit Options",
                             "MPK-3",
                             "BS-Box Options",
                             "CPK-1",
                             "Indoor Unit Options",
                             "PNL-CS"};
  // Each search begins behind the previous find. Headings such as "HP1 - AX4-36" and "Table of
  // Abbreviations" occur in both chapters, and this makes the second mention in the list match a
  // later place.
  qsizetype at = 0;
  for (const QString& s : order) {
    const qsizetype found = text.indexOf(s, at);
    ASSERT_GE(found, 0) << s.toStdString() << " missing or out of order";
    at = found + s.size();
  }
  // The count covers the indoor chapter, where each of the three systems has one height section.
  EXPECT_EQ(out.pictures, 3) << "one height picture per system";
  EXPECT_GT(out.tables, 20);
}

TEST_F(UnitReports, ChaptersInRtfConvertInTheWordProcessor) {
  // The search gives an empty path when a program is not found. The first four are needed for the
  // test and skip it when absent; without unzip, only the count of tables is left out.
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (soffice.isEmpty() || pdftotext.isEmpty() || pdfimages.isEmpty() || pdftoppm.isEmpty())
    GTEST_SKIP() << "LibreOffice Writer or poppler-utils is not installed";
  report_test::RegisterBaseMessages();
  // The expected numbers come from a first pass through the counting output. The second pass
  // writes the same chapters as RTF, so the counts can be compared with what arrives in the
  // converted files.
  int tables = 0, pictures = 0;
  {
    QStringList lines;
    CCountingOutput counting(&lines);
    WriteChapters(counting);
    tables = counting.tables;
    pictures = counting.pictures;
  }
  QTemporaryDir dir;
  const QString rtf = dir.filePath(QStringLiteral("units.rtf"));
  {
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The writer is closed and the file object goes out of scope at the end of this block, so the
    // RTF file is complete on disk before the converter opens it.
    CTRTFOutput writer = report_test::MakeWriter(f);
    WriteChapters(writer);
    writer.Close();
  }
  ASSERT_TRUE(report_test::ConvertWithLibreOffice(soffice, dir, rtf,
                                                  {QStringLiteral("pdf"), QStringLiteral("odt")}));
  const QString pdf = dir.filePath(QStringLiteral("units.pdf"));
  ASSERT_TRUE(QFile::exists(pdf)) << "the RTF file was not converted";
  const QString text = RunTool(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // Headings with their numbers, and a sample of cells.
  for (const char* sz :
       {"Table of Abbreviations", "Outdoor Details", "HP1 - AX4-36", "HR1 - AR4-10", "HO1 - AH4-10",
        "* AX4-12", "BSA-4", "Non-ducted", "Hux/Rux devices", "Velant air curtains",
        "Office:", "Total", "Outdoor unit placed at the same level as the indoor units.",
        "Device Options", "Indoor Unit Options", "PNL-CS"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(sz))) << sz;
  // Accepts a plain or nested number before the heading, such as "2 Outdoor Details" or "2.1.
  // Outdoor Details", but not the heading alone.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\\d+(\\.\\d+)*\\.?\\s+Outdoor Details"))
                  .match(text)
                  .hasMatch())
      << "the heading keeps its number";
  // One image per picture written (the header logo aside, when there is one).
  int images = 0;
  // In this listing the third field is the type and the next two are width and height. Runs of
  // blanks are reduced first, so that the fields can be split; only images of 240 by 150 pixels
  // count as height pictures.
  for (const QString& line : RunTool(pdfimages, {QStringLiteral("-list"), pdf}).split(u'\n')) {
    const QStringList fields = line.simplified().split(u' ');
    if (fields.size() > 4 && fields[2] == QStringLiteral("image") &&
        fields[3] == QStringLiteral("240") && fields[4] == QStringLiteral("150"))
      ++images;
  }
  EXPECT_EQ(images, pictures);
  // Every table of the chapters is a table of the document.
  const QString odt = dir.filePath(QStringLiteral("units.odt"));
  if (!unzip.isEmpty() && QFile::exists(odt)) {
    const QString content =
        RunTool(unzip, {QStringLiteral("-p"), odt, QStringLiteral("content.xml")});
    // The blank at the end of the search text matters: without it, elements such as
    // table:table-row and table:table-cell would be counted as well.
    EXPECT_EQ(content.count(QStringLiteral("<table:table ")), tables);
  }
  // The first pages for a reviewer.
  QDir().mkpath(QStringLiteral(TAMBER_ARTEFACTS));
  const QString prefix = QStringLiteral(TAMBER_ARTEFACTS "/unit-reports");
  // Renders pages 1 to 16 as PNG files at 60 dots per inch. The output is not checked, so a
  // failure here does not fail the test.
  RunTool(pdftoppm,
          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("16"), pdf, prefix});
  // QFile::copy does not overwrite an existing file, so the one from an earlier run has to go
  // first.
  QFile::remove(QStringLiteral(TAMBER_ARTEFACTS "/unit-reports.pdf"));
  QFile::copy(pdf, QStringLiteral(TAMBER_ARTEFACTS "/unit-reports.pdf"));
}

}  // namespace

namespace {

// --- Option tables ---

TEST_F(UnitReports, DeviceOptionTablesUsersThreePerRow) {
  CTDocTable t(1, 1);
  // Six cassettes of the heat pump and the one of the heating-only system take the panel.
  OptionTables::FillDeviceOptionsTable(*p.project, t, Cls_DuvIndPlacement::kClassIndex);
  // Model and description are followed by as many user columns as needed, up to three. An option
  // with more than three users continues on the next row.
  ASSERT_EQ(t.GetNbColumns(), 5);
  EXPECT_EQ(SampleProject::Row(t, 0), (R{"Model", "Description", "Used by", "", ""}));
  const QStringList models = Column(t, 0);
  EXPECT_FALSE(models.contains(QStringLiteral("RCW-10"))) << "the unit's own remote controller";
  const qsizetype panel = models.indexOf(QStringLiteral("PNL-CS"));
  // Row 0 holds the titles, so a find at 0 would not be an option, and a missing one gives -1.
  ASSERT_GE(panel, 1);
  const auto user = [](Cls_DuvIndPlacement* u) {
    return u->GetName() + QStringLiteral(" [") + u->GetModelName(false) + QStringLiteral("]");
  };
  EXPECT_EQ(t.GetText(2, panel), user(units[0]));
  // User number i, counted from 0, stands in column 2 + i % 3 of row i / 3 below the option's
  // first row. The sixth user has i = 5, which gives column 4 on the second row.
  EXPECT_EQ(t.GetText(4, panel + 1), user(units[5]));
  EXPECT_EQ(t.GetText(0, panel + 1), QString());
  EXPECT_FALSE(t.GetText(2, panel + 2).isEmpty()) << "the seventh user on a third row";
  EXPECT_EQ(t.GetText(3, panel + 2), QString());

  // Every outdoor option has one user: three columns.
  OptionTables::FillDeviceOptionsTable(*p.project, t, Cls_DuvOutPlacement::kClassIndex);
  // The number of user columns shrinks to the largest count in use, here one, so the table has 2 +
  // 1 columns.
  EXPECT_EQ(t.GetNbColumns(), 3);
  EXPECT_TRUE(Column(t, 0).contains(QStringLiteral("MPK-3")));
  const qsizetype kit = Column(t, 0).indexOf(QStringLiteral("MPK-3"));
  EXPECT_EQ(t.GetText(2, kit), QStringLiteral("HP1 [AX4-36]"));

  // The four-port box takes its close piping kit.
  OptionTables::FillDeviceOptionsTable(*p.project, t, Cls_DuvBSBPlacement::kClassIndex);
  // The single box BS1 has no option and so gives no row; only the title and the kit of BS2
  // remain.
  EXPECT_EQ(Column(t, 0), (QStringList{"Model", "CPK-1"}));
  EXPECT_EQ(t.GetText(2, 1), QStringLiteral("BS2 [BSA-4]"));
  // A kind without options writes no section.
  OptionTables::FillDeviceOptionsTable(*p.project, t, Cls_DuvHydroboxPlacement::kClassIndex);
  EXPECT_EQ(t.GetNbRows(), 1);
  EXPECT_EQ(t.GetNbTitleRows(), 0);
  // The section heading must be missing as well, not just the table, so the whole output is joined
  // and has to be empty.
  EXPECT_TRUE(Lines([&](CTDocOutput& out) {
                OptionTables::DoOptions(*p.project, out, t, Cls_DuvHydroboxPlacement::kClassIndex,
                                        QStringLiteral("Hydrobox Options"));
              })
                  .join(QString())
                  .isEmpty());
  const QStringList lines = Lines([&](CTDocOutput& out) {
    OptionTables::DoOptions(*p.project, out, t, Cls_DuvIndPlacement::kClassIndex,
                            QStringLiteral("Indoor Unit Options"));
  });
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Indoor Unit Options")));
}

TEST_F(UnitReports, ControllerOptionsPerGroup) {
  // The table starts at a size of its own, so that the check below can tell an untouched table
  // from one that was filled with nothing.
  CTDocTable t(2, 2);
  EXPECT_FALSE(OptionTables::FillControllerOptionsTable(*p.project, t));
  EXPECT_EQ(t.GetNbColumns(), 2) << "untouched without control groups";
  EXPECT_TRUE(Lines([&](CTDocOutput& out) { OptionTables::DoCCOptions(*p.project, out, t); })
                  .join(QString())
                  .isEmpty());

  // Keeps the records created below alive until the end of the test, because they refer to each
  // other by pointer. The last line of the test then removes them from the database.
  std::vector<std::unique_ptr<CTDbObject>> owned;
  auto keep = [&](auto o) {
    auto* raw = o.get();
    owned.push_back(std::move(o));
    return raw;
  };
  // Links a catalogue option to a controller through a record of its own. Storing that record is
  // what lets the option table find it.
  auto option = [&](Cls_CenCoControllerModel* m, const char* sz) {
    auto* used = keep(std::make_unique<Cls_DuvUsedOption>());
    used->SetDuvDevicePlacement(m);
    used->SetDeviceOption(p.Model<Cls_CentralOption>(QString::fromLatin1(sz)));
    used->Insert();
  };
  Cls_CenCoControllerGroup* groups[2];
  // The first group has the heat pump and the heat-recovery system, the second the heating-only
  // one.
  const std::vector<std::vector<Cls_DuvOutPlacement*>> members = {{hp, hr}, {ho}};
  for (int g = 0; g < 2; ++g) {
    groups[g] = keep(std::make_unique<Cls_CenCoControllerGroup>());
    groups[g]->SetName(QStringLiteral("Control group %1").arg(g + 1));
    groups[g]->SetDuvProject(p.project.get());
    groups[g]->Insert();
    for (Cls_DuvOutPlacement* s : members[g]) {
      auto* m = keep(std::make_unique<Cls_CenCoOutdoorInGroup>());
      m->SetCenCoControllerGroup(groups[g]);
      m->SetDuvOutPlacement(s);
      m->Insert();
    }
  }
  // The global controller is placed without a group, so its two options are listed under each of
  // the two groups.
  auto* global = p.PlaceController(keep(std::make_unique<Cls_CenCoGlobalControllerModel>()),
                                   "CC-128", nullptr);
  option(global, "CIF-BMS");
  option(global, "CWDL");
  // The local controller belongs to the second group and has no options, so it must not add a row
  // there.
  auto* local = p.PlaceController(keep(std::make_unique<Cls_CenCoLocalControllerModel>()), "CCT-16",
                                  groups[1]);
  (void)local;

  ASSERT_TRUE(OptionTables::FillControllerOptionsTable(*p.project, t));
  EXPECT_EQ(SampleProject::Row(t, 0).front(), QStringLiteral("Control group"));
  QStringList rows;
  // Joins group, model, first user and second user into one text per row; column 2 is left out. A
  // table without a second user column gives an empty last part, hence the trailing bar in the
  // expected rows.
  for (int r = 0; r < t.GetNbRows(); ++r)
    rows << SampleProject::Row(t, r).front() + "|" + t.GetText(1, r) + "|" + t.GetText(3, r) + "|" +
                (t.GetNbColumns() > 4 ? t.GetText(4, r) : QString());
  EXPECT_EQ(rows,
            (QStringList{"Control group|Model|Used by|", "Control group 1|CIF-BMS|CC-128|",
                         "|CWDL|CC-128|", "Control group 2|CIF-BMS|CC-128|", "|CWDL|CC-128|"}))
      << rows.join('\n').toStdString();
  const QStringList lines =
      Lines([&](CTDocOutput& out) { OptionTables::DoCCOptions(*p.project, out, t); });
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Centralized Controller Options")));
  for (auto& o : owned) o->Remove();
}

// The spreadsheet export of the fixture, read back by Python's csv module: every table of the
// document cell by cell, the headings as single cells, in the export's order.
TEST_F(UnitReports, SpreadsheetReadsBackAsTheDocumentTables) {
  Spreadsheet::SContents contents;
  contents.materialList = contents.indoorDetails = contents.outdoorDetails =
      contents.deviceOptions = true;
  const IndoorUnitReport::Rows rows = IndoorListRows(*p.project, false);
  // Both separators are tried because cells may contain either character, and quoting has to keep
  // such cells whole in each case.
  for (const QChar sep : {QLatin1Char(','), QLatin1Char(';')}) {
    const QByteArray csv = Spreadsheet::Write(*p.project, systems, rows, contents, sep);
    // The file begins with the UTF-8 byte order mark, which the reading script removes again
    // through its "utf-8-sig" encoding.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    // What the export's tables hold, rebuilt the same way.
    CTDocTable t(1, 1);
    OutdoorUnitReport::FillSelectionTable(*p.project, t, systems);
    QStringList expected;
    for (int r = 0; r < t.GetNbRows(); ++r) {
      QStringList cells;
      for (int c = 0; c < t.GetNbColumns(); ++c) cells << t.GetText(c, r);
      // Cells are joined with the control character 0x1F, which is not expected in a cell. The
      // script below joins its cells the same way, so equal lines mean equal cells even when a
      // cell contains commas or semicolons.
      expected << cells.join(QChar(0x1f));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.csv"));
    ASSERT_TRUE(WriteDocumentFile(file, csv));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import csv, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                             "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
                             "        sys.stdout.write('\\x1f'.join(row) + '\\n')\n"),
              file, QString(sep)});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList back = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The selection table stands in the file as a run of rows, cell by cell.
    const qsizetype at = back.indexOf(expected.first());
    ASSERT_GE(at, 0) << expected.first().toStdString();
    // value() gives an empty string beyond the end of the list, so a file that is too short shows
    // up as a failed comparison.
    for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(back.value(at + i), expected[i]) << i;
    // A heading is a single cell, so the list must contain it as a complete line; a mention inside
    // a longer row does not count.
    for (const char* heading : {"Indoor Unit Details", "Outdoor Unit Details", "HP1 - AX4-36",
                                "Device Options", "Indoor Unit Options"})
      EXPECT_TRUE(back.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_LT(back.indexOf(QStringLiteral("Indoor Unit Details")),
              back.indexOf(QStringLiteral("Outdoor Unit Details")));
    // The indoor tables show no marks of raised requirements.
    EXPECT_FALSE(csv.contains("*\""));
  }
}

TEST(SpreadsheetCells, QuotesSeparatorsAndLineEnds) {
  Spreadsheet::CTCsvWriter csv(QLatin1Char(';'));
  csv.Heading(QStringLiteral("Say \"hi\""));
  CTDocTable t(3, 2, 0, 1);
  t.SetText(0, 0, QStringLiteral("A"));
  t.SetText(1, 0, QStringLiteral("5\" pipe"));
  t.SetText(0, 1, QStringLiteral("x"));
  csv.Table(t);
  // Quotes inside a cell are doubled, so 5" pipe becomes "5"" pipe". Cells that were never set are
  // written as empty quotes, which keeps three cells on each row, and lines end with a carriage
  // return and a line feed.
  EXPECT_EQ(csv.Bytes(), QByteArray("\xEF\xBB\xBFSay \"\"hi\"\"\r\n"
                                    "\"A\";\"5\"\" pipe\";\"\"\r\n"
                                    "\"x\";\"\";\"\"\r\n"));
  // German numbers use a decimal comma, so the list separator is the semicolon there; with the
  // English decimal point the comma is free to separate cells.
  EXPECT_EQ(Spreadsheet::ListSeparator(QLocale(QLocale::German)), QLatin1Char(';'));
  EXPECT_EQ(Spreadsheet::ListSeparator(QLocale(QLocale::English)), QLatin1Char(','));
}

}  // namespace
