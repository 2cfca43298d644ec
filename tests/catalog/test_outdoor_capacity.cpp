// The capacity engine of an outdoor unit: grouping the rows into tables, the brackets over
// evaporating temperature and RA correction, the capacity index, and the searches for a
// required capacity.

#include <gtest/gtest.h>

#include "CapacityFixtures.h"
#include "catalog/OutdoorCapacity.h"

using namespace capfix;

namespace {

constexpr double kEps = 1e-9;

// Loads rows for combinations given as (combination, capacity index).
void Load(TOutdoorCapacity& c, std::vector<TCombinationValues> combs, std::vector<TCapacityRowValues> rows,
          double defaultTE = 6.0) {
  c.Load(CoolEnvelope(), HeatEnvelope(), defaultTE, std::move(combs), std::move(rows));
}

// A unit with a single combination, tabled at TE 6 and 9 (and at 6 also for RA correction 0.8).
void LoadSingleCombination(TOutdoorCapacity& c) {
  std::vector<TCapacityRowValues> rows;
  rows.push_back(FlatCoolHeader(6));
  rows.push_back(FlatCoolHeader(9));
  AddFlat(rows, 2, 6, 1.0, 100, 10);
  AddFlat(rows, 3, 6, 1.0, 100, 2);
  AddFlat(rows, 2, 6, 0.8, 100, 12);
  AddFlat(rows, 3, 6, 0.8, 100, 2.4);
  AddFlat(rows, 2, 9, 1.0, 100, 8);
  AddFlat(rows, 3, 9, 1.0, 100, 1.8);
  Load(c, {{100, 200}}, rows);
}

// Three combinations at TE 6: capacities 5, 10, 12 and inputs 1, 2, 2.6; heating 6, 12, 14
// with inputs 1.2, 2.4, 3.
void LoadThreeCombinations(TOutdoorCapacity& c, std::vector<TCombinationValues> combs = {{50, 100}, {100, 200}, {130, 260}}) {
  std::vector<TCapacityRowValues> rows;
  rows.push_back(FlatCoolHeader(6));
  rows.push_back(FlatHeatHeader(6));
  const double comb[] = {50, 100, 130}, cap[] = {5, 10, 12}, pi[] = {1, 2, 2.6}, hcap[] = {6, 12, 14},
               hpi[] = {1.2, 2.4, 3};
  for (int i = 0; i < 3; ++i) {
    AddFlat(rows, 2, 6, 1.0, comb[i], cap[i]);
    AddFlat(rows, 3, 6, 1.0, comb[i], pi[i]);
    AddFlat(rows, 5, 6, 1.0, comb[i], hcap[i]);
    AddFlat(rows, 6, 6, 1.0, comb[i], hpi[i]);
  }
  Load(c, std::move(combs), rows);
}

}  // namespace

TEST(OutdoorCapacity, SingleCombinationKeepsOneTableSetPerTEAndRACorrection) {
  TOutdoorCapacity c;
  LoadSingleCombination(c);
  ASSERT_EQ(c.GetExtraCapDims().size(), 3u);
  for (const auto& d : c.GetExtraCapDims()) {
    EXPECT_EQ(d->v_CapTables.size(), 1u);
    EXPECT_EQ(d->v_PowerTables.size(), 1u);
    EXPECT_EQ(d->v_CapTables.front()->GetRows().size(), 2u);
  }
  struct Case {
    double te, ra;
    double value;
    int code;
  };
  for (const Case& k : {
           Case{6, 1.0, 10, 0},
           Case{9, 1.0, 8, 0},
           Case{-273, 1.0, 10, 0},  // the default TE
           Case{7.5, 1.0, 9, 0},
           Case{6.004, 1.0, 10, 0},                   // rounded to 6.00
           Case{6.006, 1.0, 10 - 2 * 0.01 / 3, 0},   // rounded to 6.01
           Case{5, 1.0, 0, 8},
           Case{10, 1.0, 0, 8},
           Case{6, 0.9, 11, 0},
           Case{6, 0.8, 12, 0},
           Case{6, 1.2, 0, 9},
           Case{6, 0.7, 0, 9},
           Case{7.5, 0.9, 0, 9},  // TE 9 has no RA correction below 1.0
       }) {
    SCOPED_TRACE(testing::Message() << "TE " << k.te << " RA " << k.ra);
    int code = -1;
    EXPECT_NEAR(c.CalcUsedCoolCap(k.te, 19, 30, 200, false, code, k.ra), k.value, kEps);
    EXPECT_EQ(code, k.code);
  }
  EXPECT_NEAR(c.CalcAirPIForCoolCapIx(7.5, 19, 30, 200), 1.9, kEps);
}

TEST(OutdoorCapacity, NextEvaporatingTemperature) {
  TOutdoorCapacity c;
  LoadSingleCombination(c);
  EXPECT_EQ(c.GetNextTE(-273), 6);
  EXPECT_EQ(c.GetNextTE(6), 9);
  EXPECT_EQ(c.GetNextTE(9), -273);

  TOutdoorCapacity none;
  Load(none, {{100, 200}}, {}, 7.0);
  EXPECT_EQ(none.GetNextTE(-273), 7);
  EXPECT_EQ(none.GetNextTE(7), -273);
  int code = -1;
  EXPECT_EQ(none.CalcUsedCoolCap(-273, 19, 30, 200, false, code), 0);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(none.CalcUsedHeatCap(20, 0, 200, false, code), 0);
  EXPECT_EQ(code, 0);
}

TEST(OutdoorCapacity, TablesFollowTheirCombinations) {
  TOutdoorCapacity c;
  LoadThreeCombinations(c);
  ASSERT_EQ(c.GetExtraCapDims().size(), 1u);
  const TExtraCapDims& d = *c.GetExtraCapDims().front();
  ASSERT_EQ(d.v_CapTables.size(), 3u);
  EXPECT_EQ(d.v_CapTables[1]->GetConnectionRatio(), 100);
  EXPECT_EQ(d.v_CapTables[1]->GetCapIndex(), 200);
  ASSERT_NE(c.GetHeatCapTables(), nullptr);
  EXPECT_EQ(c.GetHeatCapTables()->size(), 3u);
  EXPECT_FALSE(c.GetHeatCapTables()->front()->GetInCooling());

  EXPECT_EQ(c.GetPartialCoolTable(-273, 100.4, 2), d.v_CapTables[1].get());
  EXPECT_EQ(c.GetPartialCoolTable(6.3, 130, 3), d.v_PowerTables[2].get());
  EXPECT_EQ(c.GetPartialCoolTable(6, 130, 5), nullptr);
  EXPECT_EQ(c.GetPartialCoolTable(9, 130, 2), nullptr);
  EXPECT_EQ(c.GetPartialCoolTable(6, 80, 2), nullptr);
  EXPECT_EQ(c.GetPartialHeatTable(50, 6), c.GetHeatPowerTables()->front().get());
  EXPECT_EQ(c.GetPartialHeatTable(50, 2), nullptr);

  double a, b, y0, y1;
  c.GetCoolTableLimits(6, a, b, y0, y1);
  EXPECT_EQ((std::vector<double>{a, b, y0, y1}), (std::vector<double>{14, 22, 20, 40}));
  c.GetCoolTableLimits(9, a, b, y0, y1);
  EXPECT_EQ((std::vector<double>{a, b, y0, y1}), (std::vector<double>{0, 0, 0, 0}));
  c.GetHeatTableLimits(a, b, y0, y1);
  EXPECT_EQ((std::vector<double>{a, b, y0, y1}), (std::vector<double>{16, 24, -10, 10}));
}

TEST(OutdoorCapacity, InterpolationOverTheCapacityIndex) {
  TOutdoorCapacity c;
  LoadThreeCombinations(c);
  struct Case {
    double capIndex, cool, heat;
  };
  for (const Case& k : {
           Case{100, 5, 6},
           Case{150, 7.5, 9},
           Case{230, 11, 13},
           Case{50, 5, 6},    // below the lowest table: its value
           Case{400, 12, 14}, // above the highest: its value
       }) {
    SCOPED_TRACE(k.capIndex);
    int code = -1;
    EXPECT_NEAR(c.CalcUsedCoolCap(6, 19, 30, k.capIndex, false, code), k.cool, kEps);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(c.CalcUsedHeatCap(20, 0, k.capIndex, false, code), k.heat, kEps);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(c.CalcUsedHeatCap(20, 0, k.capIndex, false, code, 0.9), 0.9 * k.heat, kEps);
  }
  int code = -1;
  EXPECT_EQ(c.CalcUsedCoolCap(6, 19, 42, 150, true, code), 0);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(c.CalcUsedCoolCap(6, 90, 30, 150, false, code), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(c.CalcUsedHeatCap(-5, 0, 150, false, code), 0);
  EXPECT_EQ(code, 2);
  EXPECT_NEAR(c.CalcAirPIForCoolCapIx(6, 19, 30, 150), 1.5, kEps);
  EXPECT_NEAR(c.CalcAirPIForHeatCapIx(20, 0, 150), 1.8, kEps);
}

TEST(OutdoorCapacity, PowerInputForARequiredCapacity) {
  TOutdoorCapacity c;
  LoadThreeCombinations(c);
  struct Case {
    const char* what;
    double need, cool, heat;
  };
  for (const Case& k : {
           Case{"below the smallest table: scaled down", 2.5, 1 * 2.5 / 5, 1.2 * 2.5 / 6},
           Case{"between two tables", 7.5, 1.5, 1.2 + 1.5 * 1.2 / 6},
           Case{"exactly a table's capacity", 10, 2, 1.2 + 4 * 1.2 / 6},
           Case{"above the largest table: its input", 20, 2.6, 3},
           Case{"nothing needed", 0, 0, 0},
       }) {
    SCOPED_TRACE(k.what);
    EXPECT_NEAR(c.CalcAirPIForCoolCap(6, k.need, 19, 30, false), k.cool, kEps);
    EXPECT_NEAR(c.CalcAirPIForHeatCap(k.need, 20, 0, false), k.heat, kEps);
  }
  // With a freeze-up factor the tables deliver less: 12 needed lies between 10.8 and 12.6.
  EXPECT_NEAR(c.CalcAirPIForHeatCap(12, 20, 0, false, 0.9), 2.4 + 1.2 * 0.6 / 1.8, kEps);
  EXPECT_EQ(c.CalcAirPIForCoolCap(3, 7.5, 19, 30, false), 0);  // no TE bracket
}

TEST(OutdoorCapacity, ConnectionRatioForARequiredCapacity) {
  TOutdoorCapacity c;
  LoadThreeCombinations(c);
  struct Case {
    const char* what;
    double need, ratio;
  };
  for (const Case& k : {
           Case{"below the smallest table: scaled down", 2.5, 50 * 2.5 / 5},
           Case{"between two tables", 7.5, 75},
           Case{"between the upper two", 11, 115},
           Case{"above the largest table: ten times its combination", 20, 1300},
       }) {
    SCOPED_TRACE(k.what);
    EXPECT_NEAR(c.CalcCoolCapConnRatio(6, k.need, 19, 30, false), k.ratio, kEps);
  }
  EXPECT_NEAR(c.CalcHeatCapConnRatio(9, 20, 0, false), 75, kEps);
}

TEST(OutdoorCapacity, ConnectionRatioUsesTheTablesOwnCombination) {
  // A connection-ratio row at 80 % without tables: the tables are still those of 50, 100 and 130.
  TOutdoorCapacity c;
  LoadThreeCombinations(c, {{50, 100}, {80, 160}, {100, 200}, {130, 260}});
  EXPECT_NEAR(c.CalcCoolCapConnRatio(6, 7.5, 19, 30, false), 75, kEps);
  EXPECT_NEAR(c.CalcCoolCapConnRatio(6, 11, 19, 30, false), 115, kEps);
  int code = -1;
  EXPECT_NEAR(c.CalcUsedCoolCap(6, 19, 30, 150, false, code), 7.5, kEps);
}

TEST(OutdoorCapacity, RowsWithoutAConnectionRatioRowGiveNoTable) {
  std::vector<TCapacityRowValues> rows{FlatCoolHeader(6)};
  AddFlat(rows, 2, 6, 1.0, 50, 5);
  AddFlat(rows, 2, 6, 1.0, 75, 7);
  AddFlat(rows, 2, 6, 1.0, 100, 10);
  TOutdoorCapacity c;
  Load(c, {{50, 100}, {100, 200}}, rows);
  ASSERT_EQ(c.GetExtraCapDims().size(), 1u);
  EXPECT_EQ(c.GetExtraCapDims().front()->v_CapTables.size(), 2u);
  // Power tables missing altogether: a required capacity has no input.
  EXPECT_EQ(c.CalcAirPIForCoolCap(6, 7.5, 19, 30, false), 0);
  EXPECT_EQ(c.GetHeatCapTables(), nullptr);
}

TEST(OutdoorCapacity, NoConnectionRatioRowsNoTables) {
  std::vector<TCapacityRowValues> rows{FlatCoolHeader(6)};
  AddFlat(rows, 2, 6, 1.0, 100, 10);
  TOutdoorCapacity c;
  Load(c, {}, rows);
  EXPECT_TRUE(c.GetExtraCapDims().empty());
  int code = -1;
  EXPECT_EQ(c.CalcUsedCoolCap(6, 19, 30, 200, false, code), 0);
  EXPECT_EQ(code, 5);
}
