// The rows of the indoor-unit list: texts per column in metric and imperial units, the
// requirement marks, the kinds that show less, and the group-address column.

#include <gtest/gtest.h>

#include "SelectionFixture.h"
#include "base/Units.h"
#include "project/CatalogCache.h"
#include "project/IndoorListRow.h"
#include "tools/tamber-project/SampleProjects.h"

namespace {

namespace Col = IndoorListColumn;

// Builds one system with models A, B and C in reach and five indoor-side placements, calculates
// it, and lets each test turn a placement into a row with Row(). The tests read only the finished
// texts, picture indexes and column visibility. Cooling requirements are raised by 10 % and
// heating ones are not, so 2.0 kW entered shows as 2.2 while 1.5 kW of heating stays 1.5.
struct IndoorRows : seltest::SelectionFixture {
  Cls_DuvIndPlacement* single = nullptr;   // alone in its room, group address
  Cls_DuvIndPlacement* shared1 = nullptr;  // two units in one room
  Cls_DuvIndPlacement* shared2 = nullptr;
  Cls_DuvIndPlacement* manual = nullptr;  // chosen by hand, I36
  Cls_DuvHuxPlacement* hux = nullptr;

  // The unit tables come first because the texts depend on them, and Calculate() comes last so
  // that rows of automatic units have a model to show.
  void SetUp() override {
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    SelectionFixture::SetUp();
    p->SetDeviationCT(10);  // cooling requirements raised by 10 %, heating as entered
    AddABC();
    single = Unit(sys, 2.0, 1.5);
    single->SetHasGroupAddress(true);
    single->Update();
    shared1 = Unit(sys, 4.0, 3.0);
    shared1->SetHasGroupAddress(false);
    shared1->Update();
    // Starts with no requirement in a room of its own. After JoinRoom it shows the requirement of
    // the shared room, 4.0 kW raised to 4.4, and not its own zeros.
    shared2 = Unit(sys, 0, 0);
    JoinRoom(shared2, shared1->GetRoom());
    manual = Unit(sys, 3.0, 0);
    manual->SetIUManualSelect(true);
    manual->SetDeviceModel(Model(36));
    manual->Update();
    hux = p->CreateHuxPlacement();
    p->AddToCache(hux);
    // With this switch on, the address marks are blank for every row tested, so the mark tests
    // need it off.
    p->SetAllIndoorsHaveGroupAddress(false);
    Calculate();
  }
  // The chosen units are static state of TU_Form. A test that ends in BTU/h would otherwise change
  // the texts the next test expects.
  void TearDown() override { TU_Form::InitializeUnits(); }

  // Moves a unit into another room, keeping both rooms' unit lists in step with the unit's own
  // reference. The unit must already be in its old room's list.
  static void JoinRoom(Cls_DuvIndPlacement* u, Cls_DuvRoom* room) {
    // The old list has to be fetched before SetRoom, because afterwards GetRoom() answers with the
    // new room.
    ObjectList* own = u->GetRoom()->GetIndoorDevices();
    own->Delete(own->IndexOf(u));
    u->SetRoom(room);
    u->SetDuvRoom(room);
    room->GetIndoorDevices()->Add(u);
    u->Update();
  }
  // Selects a unit of measure by its displayed name, since SetNewIndex wants a position. FAIL is
  // reached only when no name matches, and it leaves this helper but not the calling test.
  static void Use(U_RepUnit nUnit, const QString& szName) {
    for (int i = 0; i < TU_Form::DimensionCount(nUnit); ++i)
      if (TU_Form::GetSpecificString(nUnit, i) == szName)
        return TU_Form::SetNewIndex(nUnit, i, false);
    FAIL() << szName.toStdString();
  }
  // Each call fills a fresh row, so nothing from an earlier row can hide a text that was not
  // written.
  SIndoorListRow Row(Cls_DuvIndPlacement* u, bool bUnDeviated = false, bool bForManual = false) {
    SIndoorListRow r;
    ShowIUData(*p, *u, r, bUnDeviated, bForManual);
    return r;
  }
};

const QString kMark = QString(QChar(kGroupAddressMark));

TEST_F(IndoorRows, MetricAndImperialRowsOfAPlainUnit) {
  struct Case {
    const char* power;
    const char* temperature;
    const char* cond;
    const char* rqTC;
    const char* rqHC;
    const char* tmpH;
  } cases[] = {
      {"kW", "°C", "27.0°C / 50%", "2.2kW*", "1.5kW", "20.0°C"},
      {"BTU/h", "°F", "80.6°F / 50%", "7507BTU/h*", "5118BTU/h", "68.0°F"},
  };
  // The same placement is read twice without recalculating, so only the formatting changes: 2.2 kW
  // is about 7507 BTU/h, 1.5 kW about 5118, and 27 °C is 80.6 °F. The humidity of 50 % is the same
  // in both.
  for (const Case& c : cases) {
    Use(U_Power, QString::fromUtf8(c.power));
    Use(U_Temperature, QString::fromUtf8(c.temperature));
    const SIndoorListRow r = Row(single);
    EXPECT_EQ(r.placement, single);
    EXPECT_EQ(r.texts[Col::Name], single->GetName());
    EXPECT_EQ(r.texts[Col::FCU], ModelName(single));
    EXPECT_EQ(r.texts[Col::TmpC], QString::fromUtf8(c.cond)) << c.power;
    EXPECT_EQ(r.texts[Col::RqTC], QString::fromUtf8(c.rqTC)) << c.power;
    EXPECT_TRUE(r.texts[Col::RvTC].isEmpty());
    EXPECT_TRUE(r.texts[Col::RqSC].isEmpty());  // no sensible requirement
    EXPECT_EQ(r.texts[Col::TmpH], QString::fromUtf8(c.tmpH)) << c.power;
    EXPECT_EQ(r.texts[Col::RqHC], QString::fromUtf8(c.rqHC)) << c.power;
    EXPECT_EQ(r.texts[Col::Room], single->GetRoom()->GetName());
    EXPECT_EQ(r.texts[Col::Addr], kMark);
    EXPECT_EQ(r.imageIndex, Cls_DuvProject::ImageIndexFor(single));
  }
  // As entered: no tolerance, no mark.
  TU_Form::InitializeUnits();
  // The same pair of calls as in SetUp brings the display back from BTU/h to kW.
  Cls_DuvProject::DefineAdditionalUnits();
  // With bUnDeviated the number goes from 2.2 back to the 2.0 entered. The star stays, so it does
  // not depend on the tolerance.
  EXPECT_EQ(Row(single, true).texts[Col::RqTC], QStringLiteral("2.0kW*"));
}

TEST_F(IndoorRows, WetBulbConditionWhenTheReportAsksForIt) {
  // The preferences are shared by all tests, so the text is fetched first and the setting put back
  // before anything is checked.
  CTPreferences::Values().indCondType = 1;
  const QString cond = Row(single).texts[Col::TmpC];
  CTPreferences::Values().indCondType = 0;
  // The second part is now a wet-bulb temperature in place of the humidity. Only its start is
  // compared, which leaves the decimal to the air calculation.
  EXPECT_TRUE(cond.startsWith(QString::fromUtf8("27.0°C / 19."))) << cond.toStdString();
}

// The suffix follows the requirement only; the available capacities carry none.
TEST_F(IndoorRows, ProvidersOfASharedRoomFollowTheRequirement) {
  // The number in brackets counts the units in the room: two here, and no suffix for a unit alone.
  // Both units of the room show the same total.
  const SIndoorListRow r = Row(shared1);
  EXPECT_EQ(r.texts[Col::RqTC], QStringLiteral("4.4kW* (2)"));
  EXPECT_EQ(r.texts[Col::RqHC], QStringLiteral("3.0kW (2)"));
  EXPECT_FALSE(r.texts[Col::TC].contains(u'('));
  EXPECT_FALSE(r.texts[Col::HC].contains(u'('));
  EXPECT_EQ(Row(shared2).texts[Col::RqTC], QStringLiteral("4.4kW* (2)"));
  EXPECT_EQ(Row(single).texts[Col::RqTC], QStringLiteral("2.2kW*"));
}

TEST_F(IndoorRows, ManualUnitShowsRequirementsOnlyWhenAskedAndNotZero) {
  EXPECT_EQ(Row(manual).texts[Col::FCU], QStringLiteral("I36"));
  EXPECT_TRUE(Row(manual).texts[Col::RqTC].isEmpty());
  // 3.0 kW raised by 10 % gives 3.3.
  EXPECT_EQ(Row(manual, false, true).texts[Col::RqTC], QStringLiteral("3.3kW*"));
  // Its heating requirement is 0: nothing even when asked.
  EXPECT_TRUE(Row(manual, false, true).texts[Col::RqHC].isEmpty());
}

TEST_F(IndoorRows, UnitThatCannotHeatLeavesTheHeatingColumnsEmpty) {
  // The family changes after the calculation and the unit keeps its 1.5 kW heating requirement, so
  // the empty columns come from the system's mode alone.
  sys->SetFamily(2);  // cooling only
  sys->Update();
  const SIndoorListRow r = Row(single);
  for (int c : {Col::TmpH, Col::RqHC, Col::HC}) EXPECT_TRUE(r.texts[c].isEmpty()) << c;
  EXPECT_FALSE(r.texts[Col::RqTC].isEmpty());
}

TEST_F(IndoorRows, OtherKindsShowNameModelRoomAndMark) {
  const SIndoorListRow r = Row(hux);
  // Runs over the columns by number and so relies on FCU coming before Room in the enumeration.
  for (int c = Col::FCU; c < Col::Room; ++c) EXPECT_TRUE(r.texts[c].isEmpty()) << c;
  EXPECT_EQ(r.texts[Col::Room], hux->GetRoom()->GetName());
  EXPECT_EQ(r.texts[Col::Addr], kMark);  // a Hux always has a group address
  // A hydrobox never has one, and shows its nominal capacity as heating capacity.
  Cls_DuvHydroboxPlacement* hb = p->CreateHydroboxPlacement();
  p->AddToCache(hb);
  // The flag is set on purpose: the row must leave the mark out even so.
  hb->SetHasGroupAddress(true);
  Cls_IndoorUnit* hbModel = AddIndoorModel(QStringLiteral("HB8"), 80);
  // The 8.0kW expected below comes from this value, not from the capacity index of 80.
  hbModel->SetNominalHydroBoxCap(8);
  hbModel->Update();
  hb->SetDeviceModel(hbModel);
  const SIndoorListRow h = Row(hb);
  EXPECT_EQ(h.texts[Col::FCU], QStringLiteral("HB8"));
  EXPECT_EQ(h.texts[Col::HC], QStringLiteral("8.0kW"));
  EXPECT_TRUE(h.texts[Col::TmpH].isEmpty());
  EXPECT_TRUE(h.texts[Col::Addr].isEmpty());
  // A plain unit without model shows its family.
  Cls_DuvIndPlacement* bare = Unit(nullptr, 1, 1);
  EXPECT_EQ(Row(bare).texts[Col::FCU], QStringLiteral("F"));
}

TEST_F(IndoorRows, AllDeclaredAddressedHidesTheMarksAndTheColumn) {
  EXPECT_TRUE(IndoorListColumnShown(*p, Col::Addr));
  EXPECT_TRUE(Row(shared1).texts[Col::Addr].isEmpty());  // no address of its own
  p->SetAllIndoorsHaveGroupAddress(true);
  // The element type is spelled out because the two pointers have different types and could not be
  // deduced to one.
  for (Cls_DuvIndPlacement* u : std::initializer_list<Cls_DuvIndPlacement*>{single, hux})
    EXPECT_TRUE(Row(u).texts[Col::Addr].isEmpty());
  EXPECT_FALSE(IndoorListColumnShown(*p, Col::Addr));
  EXPECT_TRUE(IndoorListColumnShown(*p, Col::Room));
}

TEST_F(IndoorRows, StatePictureOnlyOnceThereAreSystems) {
  // The error level picks the picture: 3 gives the error one, -1 the warning one, and a unit
  // without an error gets none.
  single->SetError(10385, QString(), QString(), 3);
  shared1->SetError(10385, QString(), QString(), -1);
  EXPECT_EQ(Row(single).stateIndex, kRowStateError);
  EXPECT_EQ(Row(shared1).stateIndex, kRowStateWarning);
  EXPECT_EQ(Row(shared2).stateIndex, -1);
  // The list in indoor order, one row per indoor-side placement.
  const std::vector<SIndoorListRow> rows = IndoorListRows(*p, false);
  // Four indoor units and the Hux. The outdoor system has no row.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].placement, single);
  EXPECT_EQ(rows[4].placement, hux);
  // Without systems no state picture.
  for (Cls_DuvIndPlacement* u : {single, shared1, shared2, manual}) u->Disconnect();
  // The units are disconnected first so that none still refers to the system being deleted, and
  // the fixture's pointer is cleared right after.
  p->DeleteCachedPlacement(sys);
  sys = nullptr;
  EXPECT_EQ(Row(single).stateIndex, -1);
}

}  // namespace

namespace {

// On the sample catalogue, recalculated: the available capacities of the selected models, in
// the power unit in effect, with no requirement marks.
TEST(IndoorRowsOnTheSample, AvailableCapacitiesOfTheSelectedModels) {
  prjtest::SampleCatalogueProject s;
  prjtest::ClearStoredPreferences();
  TU_Form::InitializeUnits();
  Cls_DuvProject::DefineAdditionalUnits();
  SSampleProjectShape shape;
  // One system of eight units gives the eight rows expected below.
  shape.heatPumpSystems = 1;
  shape.heatRecoverySystems = 0;
  shape.unitsPerSystem = 8;
  BuildSampleProject(s.p, shape);
  s.p->RecalculateDevices(&CachedOutdoorUnits, nullptr);
  // The project is calculated once, and each pass only formats the same capacities in another
  // unit.
  for (const char* power : {"kW", "BTU/h"}) {
    for (int i = 0; i < TU_Form::DimensionCount(U_Power); ++i)
      if (TU_Form::GetSpecificString(U_Power, i) == QString::fromLatin1(power))
        TU_Form::SetNewIndex(U_Power, i, false);
    const std::vector<SIndoorListRow> rows = IndoorListRows(*s.p, false);
    ASSERT_EQ(rows.size(), 8u);
    for (const SIndoorListRow& r : rows) {
      // Stops the test before the next line would use a missing model.
      ASSERT_NE(r.placement->GetCachedModel(), nullptr) << r.texts[Col::Name].toStdString();
      EXPECT_EQ(r.texts[Col::FCU], r.placement->GetCachedModel()->GetName());
      for (int c : {Col::TC, Col::SC, Col::HC}) {
        const QString t = r.texts[c];
        EXPECT_TRUE(t.endsWith(QString::fromLatin1(power))) << c << " " << t.toStdString();
        EXPECT_FALSE(t.contains(u'*') || t.contains(u'(')) << t.toStdString();
      }
      EXPECT_TRUE(r.texts[Col::RqTC].endsWith(QString::fromLatin1(power)));
      // Total and sensible capacity must differ, which catches one value being written to both
      // columns.
      EXPECT_NE(r.texts[Col::TC], r.texts[Col::SC]);
    }
  }
  TU_Form::InitializeUnits();
}

}  // namespace
