// Capacity look-ups of an indoor unit over its table rows: headers, capacity sets of each
// evaporating temperature, factor rows, the single-row look-ups and their error codes.

#include <gtest/gtest.h>

#include "IndoorTestSupport.h"
#include "base/TAir.h"

using indoortest::AddHeader;
using indoortest::AddIndoor;
using indoortest::AddRow;

namespace {

constexpr double kDefault = Cls_IndoorUnit::kDefaultTE;

// Cooling header 14..24 (six columns), a default set at TE 6 with absolute total and
// sensible rows, a set at TE 10 of factors, a heating header and heating rows.
class IndoorCapacity : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.connected);
    unit = AddIndoor(db, QStringLiteral("CSA50"));
    // Stored out of temperature order: loading sorts them.
    AddRow(db, *unit, Cls_IndoorUnit::rtTotalCoolFactor, 10, 0, {0.8, 0.8, 0.8, 0.8, 0.8, 0.8});
    AddHeader(db, *unit, Cls_IndoorUnit::rtCoolHeader, {14, 16, 18, 19, 22, 24});
    AddHeader(db, *unit, Cls_IndoorUnit::rtCoolDBHeader, {20, 23, 25, 27, 30, 32});
    AddRow(db, *unit, Cls_IndoorUnit::rtTotalCool, 6, 0, {2.0, 2.4, 2.8, 3.0, 3.3, 3.6});
    AddRow(db, *unit, Cls_IndoorUnit::rtSensibleCool, 6, 0, {1.6, 1.92, 2.24, 2.4, 2.64, 2.88});
    AddRow(db, *unit, Cls_IndoorUnit::rtSensibleCoolFactor, 10, 0, {1.5, 1.5, 1.5, 1.5, 1.5, 1.5});
    AddRow(db, *unit, Cls_IndoorUnit::rtCoolPI, 6, 0, {0.05, 0.05, 0.05, 0.05, 0.05, 0.05});
    AddHeader(db, *unit, Cls_IndoorUnit::rtHeatHeader, {16, 18, 20, 22, 24});
    AddRow(db, *unit, Cls_IndoorUnit::rtHeatCap, 6, 0, {6.6, 6.45, 6.25, 6.1, 5.9});
    AddRow(db, *unit, Cls_IndoorUnit::rtHeatPI, 6, 0, {0.05, 0.05, 0.05, 0.05, 0});
    // A fresh object reads what was stored.
    unit = std::make_unique<Cls_IndoorUnit>(unit->GetID());
  }

  cattest::CatalogDb db;
  std::unique_ptr<Cls_IndoorUnit> unit;
};

struct CoolCase {
  double te, wb, expected;
  int err;
};

TEST_F(IndoorCapacity, TotalCoolingOverTheHeaderAndTheSets) {
  const CoolCase cases[] = {
      {6, 19, 3.0, 0},         // a grid point
      {6, 20, 3.1, 0},         // a third of the way from 19 to 22
      {6, 14, 2.0, 0},         // the first column
      {6, 24, 3.6, 0},         // the last column
      {6, 13, 0, 3},           // below the header
      {6, 24.5, 0, 3},         // above it
      {kDefault, 19, 3.0, 0},  // the default set is the lowest temperature
      {10, 19, 2.4, 0},        // factor 0.8 of the default set
      {10, 17, 2.08, 0},       // 0.8 x 2.6
      {8, 19, 3.0, 0},         // no set of its own: the default set, not a blend of 6 and 10
      {14, 19, 3.0, 0},        // beyond the highest set: the default set as well
      {10, 13, 0, 3},
  };
  for (const CoolCase& c : cases) {
    int err = -1;
    EXPECT_NEAR(unit->GetTCoolCap(c.te, c.wb, err), c.expected, 1e-9)
        << "TE " << c.te << " WB " << c.wb;
    EXPECT_EQ(err, c.err) << "TE " << c.te << " WB " << c.wb;
  }
}

TEST_F(IndoorCapacity, RoomAirIsTurnedIntoItsWetBulb) {
  TAir air(0);
  const double rh = 50;
  const double wb = air.ConvertDBRH2WB(27, rh);
  ASSERT_GT(wb, 18);
  ASSERT_LT(wb, 22);
  int errWb = -1, errAir = -1;
  const double fromWb = unit->GetTCoolCap(6, wb, errWb);
  EXPECT_DOUBLE_EQ(unit->GetTCoolCap(6, 27, rh, air, errAir), fromWb);
  EXPECT_EQ(errAir, 0);
  // Air so dry that its wet bulb lies below the table.
  EXPECT_EQ(unit->GetTCoolCap(6, 20, 5, air, errAir), 0);
  EXPECT_EQ(errAir, 3);
}

TEST_F(IndoorCapacity, SensibleFactorsScaleTheDefaultRatioCappedAtOne) {
  TCacheCapacities* def = unit->GetCachedCapacities(kDefault);
  TCacheCapacities* at10 = unit->GetCachedCapacities(10);
  ASSERT_NE(def, nullptr);
  ASSERT_NE(at10, nullptr);
  ASSERT_NE(def, at10);
  EXPECT_DOUBLE_EQ(def->v_TE, 6);
  EXPECT_DOUBLE_EQ(def->GetSC(4, *def), 2.4);  // absolute: ratio 0.8
  // 1.5 x 0.8 = 1.2, capped at 1: the sensible capacity equals the total.
  EXPECT_DOUBLE_EQ(at10->GetSC(4, *def), at10->GetTC(4, *def));
  EXPECT_DOUBLE_EQ(at10->GetTC(4, *def), 2.4);
  EXPECT_EQ(at10->GetTC(0, *def), 0);
  EXPECT_EQ(at10->GetTC(8, *def), 0);
  // Computed values stay in the set.
  EXPECT_DOUBLE_EQ(at10->v_TotalCool[3], 2.4);
}

TEST_F(IndoorCapacity, SingleRowLookUpsAndTheirErrors) {
  int err = -1;
  EXPECT_NEAR(unit->GetHeatCap(21, err), 6.175, 1e-9);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(unit->GetHeatCap(25, err), 0);  // above the heating header
  EXPECT_EQ(err, 4);
  EXPECT_EQ(unit->GetHeatPI(24, err), 0);  // a value of 0 is no value
  EXPECT_EQ(err, 4);
  EXPECT_DOUBLE_EQ(unit->GetCoolPI(19, err), 0.05);
  EXPECT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(unit->GetTCoolCap(16, err), 2.4);  // the first type-2 row
  EXPECT_EQ(err, 0);
  EXPECT_EQ(unit->GetTCoolCap(30, err), 0);
  EXPECT_EQ(err, 3);
  EXPECT_EQ(unit->GetHydroboxCapIndex(20), 0);  // no such rows
  EXPECT_DOUBLE_EQ(unit->GetDBCoolCap(Cls_IndoorUnit::rtSensibleCool, 19), 2.4);
  EXPECT_DOUBLE_EQ(unit->GetCorrDBCoolCap(Cls_IndoorUnit::rtTotalCoolFactor, 10, 19), 0.8);
  EXPECT_EQ(unit->GetCorrDBCoolCap(Cls_IndoorUnit::rtTotalCoolFactor, 9, 19), 0);
}

TEST_F(IndoorCapacity, DryBulbOfAWetBulbAndTheHeaders) {
  int err = -1;
  EXPECT_DOUBLE_EQ(unit->GetCoolDBTemp(19, err), 27);
  EXPECT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(unit->GetCoolDBTemp(23, err), 31);
  EXPECT_EQ(unit->GetCoolDBTemp(12, err), 0);
  EXPECT_EQ(err, 3);

  int n = -1;
  std::array<double, 7> t{};
  unit->GetTempData(Cls_IndoorUnit::rtHeatHeader, n, t);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(t, (std::array<double, 7>{16, 18, 20, 22, 24, 0, 0}));
  unit->GetTempData(Cls_IndoorUnit::rtTotalCool, n, t);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(t, (std::array<double, 7>{}));
  EXPECT_TRUE(unit->HasCapacities(true, true));
  EXPECT_TRUE(unit->HasCapacities(false, false));
}

TEST_F(IndoorCapacity, NextEvaporatingTemperature) {
  EXPECT_DOUBLE_EQ(unit->GetNextTE(kDefault), 6);
  EXPECT_DOUBLE_EQ(unit->GetNextTE(6), 10);
  EXPECT_DOUBLE_EQ(unit->GetNextTE(7), 10);
  EXPECT_DOUBLE_EQ(unit->GetNextTE(10), kDefault);
}

TEST_F(IndoorCapacity, RowsAreReadOnceUntilTheCacheIsCleared) {
  int err = -1;
  EXPECT_DOUBLE_EQ(unit->GetTCoolCap(6, 19, err), 3.0);
  AddRow(db, *unit, Cls_IndoorUnit::rtTotalCool, 4, 0, {9, 9, 9, 9, 9, 9});
  EXPECT_DOUBLE_EQ(unit->GetTCoolCap(kDefault, 19, err), 3.0);
  unit->ClearCache();
  EXPECT_DOUBLE_EQ(unit->GetTCoolCap(kDefault, 19, err), 9.0);
  EXPECT_DOUBLE_EQ(unit->GetNextTE(kDefault), 4);
}

TEST(IndoorCapacityTables, HeaderColumnCountRoundsHalvesToEven) {
  cattest::CatalogDb db;
  auto unit = AddIndoor(db, QStringLiteral("X"));
  AddRow(db, *unit, Cls_IndoorUnit::rtCoolHeader, 6, 4.5, {14, 16, 18, 19, 22, 24});
  AddRow(db, *unit, Cls_IndoorUnit::rtHeatHeader, 6, 5.5, {10, 12, 14, 16, 18, 20});
  AddRow(db, *unit, Cls_IndoorUnit::rtTotalCool, 6, 0, {2.0, 2.4, 2.8, 3.0, 3.3, 3.6});
  int n = 0;
  std::array<double, 7> t{};
  unit->GetTempData(Cls_IndoorUnit::rtCoolHeader, n, t);
  EXPECT_EQ(n, 4);
  unit->GetTempData(Cls_IndoorUnit::rtHeatHeader, n, t);
  EXPECT_EQ(n, 6);
  int err = -1;
  EXPECT_DOUBLE_EQ(unit->GetTCoolCap(6, 19, err), 3.0);  // the fourth column is the last
  EXPECT_EQ(unit->GetTCoolCap(6, 20, err), 0);
  EXPECT_EQ(err, 3);

  // A count beyond the seven columns of a row uses the seven.
  auto wide = AddIndoor(db, QStringLiteral("W"));
  AddRow(db, *wide, Cls_IndoorUnit::rtCoolHeader, 6, 9, {14, 16, 18, 19, 20, 22, 24});
  AddRow(db, *wide, Cls_IndoorUnit::rtTotalCool, 6, 0, {2.0, 2.4, 2.8, 3.0, 3.1, 3.3, 3.6});
  wide->GetTempData(Cls_IndoorUnit::rtCoolHeader, n, t);
  EXPECT_EQ(n, 7);
  EXPECT_DOUBLE_EQ(wide->GetTCoolCap(6, 24, err), 3.6);
  EXPECT_EQ(wide->GetTCoolCap(6, 25, err), 0);
  EXPECT_EQ(err, 3);
}

TEST(IndoorCapacityTables, UnitsWithoutDataAnswerWithTheirErrorCode) {
  cattest::CatalogDb db;
  // Headers only: inside the header no value and no error; no heating rows: error 5.
  auto headersOnly = AddIndoor(db, QStringLiteral("H"));
  AddHeader(db, *headersOnly, Cls_IndoorUnit::rtCoolHeader, {14, 19, 24});
  AddHeader(db, *headersOnly, Cls_IndoorUnit::rtHeatHeader, {16, 20, 24});
  int err = -1;
  EXPECT_EQ(headersOnly->GetTCoolCap(6, 19, err), 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(headersOnly->GetHeatCap(20, err), 0);
  EXPECT_EQ(err, 5);
  EXPECT_FALSE(headersOnly->HasCapacities(true, true));
  EXPECT_EQ(headersOnly->GetNextTE(kDefault), kDefault);

  // No rows at all.
  auto empty = AddIndoor(db, QStringLiteral("E"));
  EXPECT_EQ(empty->GetTCoolCap(6, 19, err), 0);
  EXPECT_EQ(err, 3);
  EXPECT_FALSE(empty->HasCapacities(false, false));

  // Catalogue errors end with no value and error 5: a set with a sensible row only, and a
  // default set of factors.
  auto sensibleOnly = AddIndoor(db, QStringLiteral("S"));
  AddHeader(db, *sensibleOnly, Cls_IndoorUnit::rtCoolHeader, {14, 19, 24});
  AddRow(db, *sensibleOnly, Cls_IndoorUnit::rtSensibleCool, 6, 0, {1, 2, 3});
  EXPECT_EQ(sensibleOnly->GetTCoolCap(6, 19, err), 0);
  EXPECT_EQ(err, 5);
  auto factorsOnly = AddIndoor(db, QStringLiteral("F"));
  AddHeader(db, *factorsOnly, Cls_IndoorUnit::rtCoolHeader, {14, 19, 24});
  AddRow(db, *factorsOnly, Cls_IndoorUnit::rtTotalCoolFactor, 6, 0, {0.9, 0.9, 0.9});
  EXPECT_EQ(factorsOnly->GetTCoolCap(kDefault, 19, err), 0);
  EXPECT_EQ(err, 5);
}

TEST(IndoorCapacityTables, HydroboxIndexOverTheWaterTemperature) {
  cattest::CatalogDb db;
  auto box = AddIndoor(db, QStringLiteral("HBX"), QStringLiteral("HB"), 80);
  AddHeader(db, *box, Cls_IndoorUnit::rtHeatHeader, {25, 35, 45});
  AddRow(db, *box, Cls_IndoorUnit::rtHydroboxIndex, 6, 0, {89.6, 80, 70.4});
  EXPECT_DOUBLE_EQ(box->GetHydroboxCapIndex(35), 80);
  EXPECT_NEAR(box->GetHydroboxCapIndex(40), 75.2, 1e-9);
  EXPECT_EQ(box->GetHydroboxCapIndex(50), 0);
  EXPECT_FALSE(box->HasCapacities(true, false));
  EXPECT_TRUE(box->HasCapacities(false, false));
}

// The fan airflows are stored in l/s; the psychrometrics work in m3/h.
TEST(IndoorAirflow, SensibleCapacityUsesTheHighFanAirflowInCubicMetresPerHour) {
  cattest::CatalogDb db;
  Cls_IndoorUnit unit;
  unit.SetHighFan(100);  // l/s
  unit.SetLowFan(70);
  unit.SetHighBypass(0.1);
  EXPECT_DOUBLE_EQ(unit.GetHighFanM3h(), 360);
  EXPECT_DOUBLE_EQ(unit.GetLowFanM3h(), 252);
  TAir air(0);
  const double total = 3.0;
  const double sensible = unit.CalcSensibleCoolCap(total, 27, 50, air);
  EXPECT_DOUBLE_EQ(sensible, air.CalcSensibleCap(total, 27, 50, 360, 10));
  // Feeding the stored l/s figure as m3/h would starve the coil of air.
  EXPECT_GT(sensible, air.CalcSensibleCap(total, 27, 50, 100, 10) + 0.1);
  EXPECT_GT(sensible, 0);
  EXPECT_LE(sensible, total);
}

}  // namespace
