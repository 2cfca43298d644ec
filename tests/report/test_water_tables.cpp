// The water-side outdoor tables of a water-cooled project and the abbreviation rows, on the
// sample catalogue.

#include <gtest/gtest.h>

#include <QSettings>

#include "base/Units.h"
#include "catalog/WaterCooled.h"
#include "project/WaterCooledProject.h"
#include "report/DocTable.h"
#include "report/MaterialList.h"
#include "report/ProjectReportServices.h"
#include "report/StringsOutput.h"
#include "tests/project/ProjectTestDb.h"

namespace {

// Checks the outdoor report tables of a water-cooled project by building systems from the sample
// catalogue and reading the filled cells back as text. SetUp puts preferences and units in a known
// state, registers the report services and creates the project; TearDown puts the earlier services
// back. A test then creates its systems through System(), which looks up the model with Unit(),
// collects them in an ObjectList and hands that to the project's fill methods. Cells are addressed
// as column first, then row, both from 0.
struct WaterTables : testing::Test {
  prjtest::ProjectDb db{QString(), true};
  Cls_DuvProjectWaterCooled* p = nullptr;
  IReportServices* previous = nullptr;

  void SetUp() override {
    ASSERT_TRUE(db.connected);
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    // Every test starts from the default preferences.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"))
        .remove(CTPreferences::SettingsGroup());
    // Has to follow the removal above, so that the preferences in memory are read from the emptied
    // group.
    CTPreferences::ReadRegistry();
    // Saved before the registration below replaces it; read afterwards, TearDown would restore the
    // wrong services.
    previous = ReportServices();
    RegisterProjectReportServices();
    db.project = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
    // A borrowed pointer: db.project keeps the ownership. The cast gives null for a project of
    // another class, and the assertion then ends the set-up, so gtest skips the test body.
    p = dynamic_cast<Cls_DuvProjectWaterCooled*>(db.project.get());
    ASSERT_NE(p, nullptr);
    CurrentProject = p;
  }
  void TearDown() override {
    SetReportServices(previous);
    TU_Form::InitializeUnits();
  }
  // Searches the records of class 194 by trimmed name. Gives null when no name matches, and also
  // when the record found is not a water-cooled unit. The pointer is used after the local list is
  // gone, so it relies on the record living on outside that list.
  Cls_OutdoorUnitWaterCooled* Unit(const char* szName) {
    std::unique_ptr<ObjectList> all = Cls_DuvProject::GetCachedRecords(db.factory.get(), 194, true);
    for (CTDbObject* o : all->As<CTDbObject>())
      if (o && o->GetName().trimmed() == QLatin1String(szName))
        return dynamic_cast<Cls_OutdoorUnitWaterCooled*>(o);
    return nullptr;
  }
  // Class 0 gives the project's water-cooled system, 176 an air-cooled one. Family 2 yields a
  // system with cooling values only, 3 one with heating values only. Update() comes last so that
  // it works on the device, family and length mode just set.
  Cls_DuvOutPlacement* System(int nClsID, const char* szModel, int nFamily) {
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(nClsID, 0);
    p->AddToCache(s);
    s->SetDevice(Unit(szModel));
    s->SetFamily(nFamily);
    s->SetManualLengths(false);
    s->Update();
    return s;
  }
};

TEST_F(WaterTables, OneRowPerWaterCooledSystemWithTheModesItHas) {
  Cls_DuvOutPlacement* heatingOnly = System(0, "AW3-08", 3);
  Cls_DuvOutPlacement* airCooled = System(176, "AW3-08", 1);
  Cls_DuvOutPlacement* coolingOnly = System(0, "AW3-10", 2);
  ObjectList systems;
  systems.Add(heatingOnly);
  systems.Add(airCooled);
  systems.Add(coolingOnly);
  CTDocTable t(1, 1);
  p->FillDocTableForOutdoorReportPart1(&t, &systems);
  ASSERT_EQ(t.GetNbColumns(), 14);
  // Two title rows plus two of the three systems: heatingOnly is row 2 and coolingOnly moves up to
  // row 3.
  ASSERT_EQ(t.GetNbRows(), 4) << "the air-cooled system is left out";
  EXPECT_EQ(t.GetNbTitleRows(), 2);
  const char* titles[] = {"Name", "Model", "Comb", "WFR", "CC",   "PIC",    "InC",
                          "OutC", "HC",    "PIH",  "InH", "OutH", "Piping", "Refrig"};
  for (int c = 0; c < 14; ++c) EXPECT_EQ(t.GetText(c, 0), QString::fromLatin1(titles[c])) << c;
  EXPECT_EQ(t.GetText(2, 1), QStringLiteral("%"));
  EXPECT_EQ(t.GetText(5, 1), TU_Form::GetSpecificString(U_Power, 0));

  EXPECT_EQ(t.GetText(0, 2), heatingOnly->GetName());
  EXPECT_EQ(t.GetText(1, 2), QStringLiteral("AW3-08"));
  // The expected text goes through the project's own formatting, so the comparison follows the
  // current units instead of a fixed string.
  EXPECT_EQ(t.GetText(3, 2), Cls_DuvProject::StripNumber(Cls_DuvProject::WaterFlowStr(96, false)));
  // Columns 4 to 7 hold the cooling values and 8 to 11 the heating values; a mode the system lacks
  // leaves its four cells blank.
  for (int c = 4; c <= 7; ++c) EXPECT_TRUE(t.GetText(c, 2).isEmpty()) << c;
  for (int c = 8; c <= 11; ++c) EXPECT_FALSE(t.GetText(c, 2).isEmpty()) << c;
  EXPECT_EQ(t.GetText(10, 2),
            Cls_DuvProject::StripNumber(Cls_DuvProject::TemperatureStr(30, false)));
  EXPECT_EQ(t.GetText(0, 3), coolingOnly->GetName());
  for (int c = 4; c <= 7; ++c) EXPECT_FALSE(t.GetText(c, 3).isEmpty()) << c;
  for (int c = 8; c <= 11; ++c) EXPECT_TRUE(t.GetText(c, 3).isEmpty()) << c;
  EXPECT_EQ(t.GetHorAlign(0, 3), THorAlign::Left);
  EXPECT_EQ(t.GetHorAlign(1, 3), THorAlign::Left);
  for (int c = 2; c < 14; ++c) EXPECT_EQ(t.GetHorAlign(c, 3), THorAlign::Right) << c;
  // The cooling capacity is the system's own at the project's entering water.
  auto* s = static_cast<Cls_DuvOutPlacementWaterCooled*>(coolingOnly);
  auto* m = static_cast<Cls_OutdoorUnit*>(s->GetCachedModel());
  EXPECT_EQ(
      t.GetText(4, 3),
      Cls_DuvProject::StripNumber(Cls_DuvProject::CapacityStr(
          s->CalculateCapacity(m, p->GetOutdoorDesignTempCooling(s), true, true), false, true)));
}

TEST_F(WaterTables, ManualLengthsAddTheExtraChargeColumn) {
  Cls_DuvOutPlacement* a = System(0, "AW3-08", 1);
  Cls_DuvOutPlacement* b = System(0, "AW3-10", 1);
  // One system with manual lengths is enough to widen the table for both: 14 columns become 15,
  // and "Refrig" in column 13 becomes "Bse Refr". The other system shows "n/a" in the added
  // column.
  b->SetManualLengths(true);
  ObjectList systems;
  systems.Add(a);
  systems.Add(b);
  CTDocTable t(1, 1);
  p->FillDocTableForOutdoorReportPart1(&t, &systems);
  ASSERT_EQ(t.GetNbColumns(), 15);
  EXPECT_EQ(t.GetText(13, 0), QStringLiteral("Bse Refr"));
  EXPECT_EQ(t.GetText(14, 0), QStringLiteral("Ex Refr"));
  EXPECT_EQ(t.GetText(14, 2), QStringLiteral("n/a"));
  EXPECT_NE(t.GetText(14, 3), QStringLiteral("n/a"));
}

// The abbreviations: one row each, in order; the extra-charge row only with manual lengths,
// the efficiency rows of the values the heat pump's documentation has (the sample catalogue
// rates its units: EER, IEER and COP at 47 °F, no COP at 17 °F, no SCHE but for heat recovery).
TEST_F(WaterTables, Abbreviations) {
  Cls_DuvOutPlacement* a = System(0, "AW3-08", 1);
  ObjectList systems;
  systems.Add(a);
  systems.Add(System(176, "AW3-08", 1));
  CTDocTable t(1, 1);
  p->FillDocTableForOutdoorAbbrev(&t, &systems);
  ASSERT_EQ(t.GetNbColumns(), 2);
  // Rows 0 to 26, without a title row. Row 14 has an empty first cell because it continues the
  // explanation of row 13.
  ASSERT_EQ(t.GetNbRows(), 27);
  EXPECT_EQ(t.GetText(0, 0), QStringLiteral("Name"));
  EXPECT_EQ(t.GetText(1, 0), QStringLiteral("Logical name of the device"));
  EXPECT_EQ(t.GetText(0, 3), QStringLiteral("WFR"));
  EXPECT_EQ(t.GetText(1, 3), QStringLiteral("Water flow per outdoor unit module"));
  EXPECT_EQ(t.GetText(0, 13), QStringLiteral("Refrig"));
  EXPECT_TRUE(t.GetText(0, 14).isEmpty());
  EXPECT_EQ(t.GetText(1, 14), QStringLiteral("excluding extra refrigerant charge"));
  EXPECT_EQ(t.GetText(0, 16), QStringLiteral("PS"));
  EXPECT_EQ(t.GetText(0, 23), QStringLiteral("Wght"));
  EXPECT_EQ(t.GetText(0, 24), QStringLiteral("EER"));
  EXPECT_EQ(t.GetText(0, 25), QStringLiteral("IEER"));
  EXPECT_EQ(t.GetText(0, 26), QString::fromUtf8("COP 47°F"));

  a->SetManualLengths(true);
  // Filling the same table again replaces its content: 28 rows, not 27 + 28. The additional row
  // lands at 16, where "PS" stood before.
  p->FillDocTableForOutdoorAbbrev(&t, &systems);
  ASSERT_EQ(t.GetNbRows(), 28);
  EXPECT_EQ(t.GetText(0, 13), QStringLiteral("Bse Refr"));
  EXPECT_EQ(t.GetText(0, 16), QStringLiteral("Ex Refr"));
  EXPECT_EQ(t.GetText(1, 16), QStringLiteral("Extra refrigerant charge"));
}

TEST_F(WaterTables, AbbrevEntryLeavesMessageZeroEmpty) {
  // Starts with two columns and no rows, so the rows counted below come from the two calls alone.
  CTDocTable t(2, 0, 0, 0, true);
  int n = 0;
  // The counter is passed by reference and moves on by one per call, from 0 to 2, which places the
  // next entry on the following row.
  Cls_DuvProject::AddAbbrevEntry(&t, n, 10260, 0);
  Cls_DuvProject::AddAbbrevEntry(&t, n, 0, 10184);
  EXPECT_EQ(n, 2);
  ASSERT_EQ(t.GetNbRows(), 2);
  EXPECT_EQ(t.GetText(0, 0), QStringLiteral("Name"));
  EXPECT_TRUE(t.GetText(1, 0).isEmpty());
  EXPECT_TRUE(t.GetText(0, 1).isEmpty());
  EXPECT_EQ(t.GetText(1, 1), QStringLiteral("Logical name of the device"));
}

}  // namespace

namespace {

// Under the piping diagram: the strainer note, only for a system without strainer option.
TEST_F(WaterTables, StrainerNoteUnderThePipingDiagram) {
  auto* withStrainer = static_cast<Cls_DuvOutPlacementWaterCooled*>(System(0, "AW3-08", 1));
  auto* without = static_cast<Cls_DuvOutPlacementWaterCooled*>(System(0, "AW3-08", 1));
  std::unique_ptr<ObjectList> all = Cls_DuvProject::GetCachedRecords(db.factory.get(), 119, true);
  for (CTDbObject* o : all->As<CTDbObject>())
    if (o && o->GetName().trimmed() == QLatin1String("AX4-08")) without->SetDevice(o);
  // Both preconditions are checked first, since the note depends on them: the AW3-08 system has a
  // strainer option, the one switched to AX4-08 has none.
  ASSERT_NE(withStrainer->UsedStrainer(), nullptr);
  ASSERT_EQ(without->UsedStrainer(), nullptr);
  CTDocTable t(1, 1);
  QStringList lines;
  CTStringsOutput out(&lines);
  // Both calls share the table and the output, so the lines must be found empty before the second
  // call writes to them.
  withStrainer->AddPipingDiagramExtraInfo(&t, &out);
  EXPECT_TRUE(lines.isEmpty());
  without->AddPipingDiagramExtraInfo(&t, &out);
  ASSERT_EQ(t.GetNbColumns(), 2);
  ASSERT_EQ(t.GetNbRows(), 1);
  EXPECT_EQ(t.GetText(0, 0), QStringLiteral("Strainer"));
  EXPECT_EQ(t.GetText(1, 0),
            QStringLiteral("No Corvane strainer option selected, currently field supply required"));
  EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("field supply required")));
}

}  // namespace

namespace {

// The project's material list carries the field-supplied strainers of the water-cooled
// systems without strainer option (an air-cooled model stands for one) after the devices.
TEST_F(WaterTables, MaterialListHasTheFieldSuppliedStrainers) {
  Cls_DuvOutPlacement* withStrainer = System(0, "AW3-08", 1);
  Cls_DuvOutPlacement* without = System(0, "AW3-08", 1);
  std::unique_ptr<ObjectList> all = Cls_DuvProject::GetCachedRecords(db.factory.get(), 119, true);
  for (CTDbObject* o : all->As<CTDbObject>())
    if (o && o->GetName().trimmed() == QLatin1String("AX4-36")) without->SetDevice(o);
  // System() already ran Update() with the first device; it is repeated because the device has
  // changed since.
  without->Update();
  ASSERT_NE(without->GetCachedModel(), nullptr);
  (void)withStrainer;
  CTDocTable t(1, 1);
  ASSERT_TRUE(MaterialList::FillDocTableForMaterialList(p, t, nullptr, false, false, false));
  // Stays -1 when no row matches, and the assertion after the loop stops the test before it is
  // used as an index. With several matches the last one counts.
  int row = -1;
  for (int r = 0; r < t.GetNbRows(); ++r)
    if (t.GetText(0, r) == QLatin1String("Strainer")) row = r;
  ASSERT_GE(row, 0);
  // Three strainers with only two systems in the project, so the quantity is not simply one per
  // system.
  EXPECT_EQ(t.GetText(1, row), QStringLiteral("3"));
  EXPECT_EQ(t.GetText(2, row), QStringLiteral("Strainer, field supply"));
  EXPECT_EQ(row, t.GetNbRows() - 1) << "listed with the outdoor options, after the devices";
}

}  // namespace
