// The capacity engine of an outdoor unit: grouping the rows into tables, the brackets over
// evaporating temperature and RA correction, the capacity index, and the searches for a
// required capacity.

#include <gtest/gtest.h>

#include <map>

#include "CapacityFixtures.h"
#include "catalog/OutdoorCapacity.h"

using namespace capfix;

namespace {

// Absolute tolerance for interpolated results. Where a result must be exactly 0 or an exact limit,
// the tests compare with EXPECT_EQ instead.
constexpr double kEps = 1e-9;

// Loads rows for combinations given as (combination, capacity index).
void Load(TOutdoorCapacity& c, std::vector<TCombinationValues> combs,
          std::vector<TCapacityRowValues> rows, double defaultTE = 6.0) {
  // The envelopes are the same for every test; only the default evaporating temperature, the
  // combinations and the rows vary. The default TE is the one used when a caller passes -273.
  c.Load(CoolEnvelope(), HeatEnvelope(), defaultTE, std::move(combs), std::move(rows));
}

// A unit with a single combination, tabled at TE 6 and 9 (and at 6 also for RA correction 0.8).
void LoadSingleCombination(TOutdoorCapacity& c) {
  // Row types as the tests use them: 2 is cooling capacity and 3 cooling input, 5 is heating
  // capacity and 6 heating input. AddFlat takes one value for a whole table, so the indoor and
  // outdoor temperatures do not change a result while they lie within the table.
  std::vector<TCapacityRowValues> rows;
  rows.push_back(FlatCoolHeader(6));
  rows.push_back(FlatCoolHeader(9));
  AddFlat(rows, 2, 6, 1.0, 100, 10);
  AddFlat(rows, 3, 6, 1.0, 100, 2);
  AddFlat(rows, 2, 6, 0.8, 100, 12);
  AddFlat(rows, 3, 6, 0.8, 100, 2.4);
  AddFlat(rows, 2, 9, 1.0, 100, 8);
  AddFlat(rows, 3, 9, 1.0, 100, 1.8);
  // The combination 100 % stands for capacity index 200. As it is the only one, asking for index
  // 200 needs no interpolation between tables.
  Load(c, {{100, 200}}, rows);
}

// Three combinations at TE 6: capacities 5, 10, 12 and inputs 1, 2, 2.6; heating 6, 12, 14
// with inputs 1.2, 2.4, 3.
void LoadThreeCombinations(TOutdoorCapacity& c, std::vector<TCombinationValues> combs = {
                                                    {50, 100}, {100, 200}, {130, 260}}) {
  std::vector<TCapacityRowValues> rows;
  rows.push_back(FlatCoolHeader(6));
  rows.push_back(FlatHeatHeader(6));
  // Parallel arrays: place i of each holds the values of the same combination. Heating capacities
  // differ from the cooling ones, so a mix-up of the two modes shows in the results.
  const double comb[] = {50, 100, 130}, cap[] = {5, 10, 12}, pi[] = {1, 2, 2.6},
               hcap[] = {6, 12, 14}, hpi[] = {1.2, 2.4, 3};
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
  // The three sets are TE 6 with RA correction 1.0, TE 6 with 0.8 and TE 9 with 1.0. Capacity and
  // input of the same pair share one set instead of making two.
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
  // Between two tabled values the result is linear: TE 7.5 lies midway between 10 and 8 and gives
  // 9, and RA 0.9 lies midway between 12 and 10 and gives 11. Outside the tabled range nothing is
  // extrapolated: the value is 0, with code 8 for the evaporating temperature and 9 for the RA
  // correction. Both TE neighbours must have a bracket for the correction, which is why 7.5 with
  // 0.9 fails.
  for (const Case& k : {
           Case{6, 1.0, 10, 0}, Case{9, 1.0, 8, 0}, Case{-273, 1.0, 10, 0},  // the default TE
           Case{7.5, 1.0, 9, 0}, Case{6.004, 1.0, 10, 0},                    // rounded to 6.00
           Case{6.006, 1.0, 10 - 2 * 0.01 / 3, 0},                           // rounded to 6.01
           Case{5, 1.0, 0, 8}, Case{10, 1.0, 0, 8}, Case{6, 0.9, 11, 0}, Case{6, 0.8, 12, 0},
           Case{6, 1.2, 0, 9}, Case{6, 0.7, 0, 9},
           Case{7.5, 0.9, 0, 9},  // TE 9 has no RA correction below 1.0
       }) {
    SCOPED_TRACE(testing::Message() << "TE " << k.te << " RA " << k.ra);
    // Starting from -1 proves that the call itself writes the code, also when it is 0.
    int code = -1;
    EXPECT_NEAR(c.CalcUsedCoolCap(k.te, 19, 30, 200, false, code, k.ra), k.value, kEps);
    EXPECT_EQ(code, k.code);
  }
  // The input is interpolated like the capacity: midway between 2 at TE 6 and 1.8 at TE 9.
  EXPECT_NEAR(c.CalcAirPIForCoolCapIx(7.5, 19, 30, 200), 1.9, kEps);
}

TEST(OutdoorCapacity, NextEvaporatingTemperature) {
  TOutdoorCapacity c;
  LoadSingleCombination(c);
  // -273 both starts and ends the walk: passed in, it asks for the lowest temperature, and it
  // comes back after the highest. TE 6 has two RA corrections but is visited once.
  EXPECT_EQ(c.GetNextTE(-273), 6);
  EXPECT_EQ(c.GetNextTE(6), 9);
  EXPECT_EQ(c.GetNextTE(9), -273);

  TOutdoorCapacity none;
  // Without any rows the default TE is the only temperature there is, so the walk has the single
  // step 7.
  Load(none, {{100, 200}}, {}, 7.0);
  EXPECT_EQ(none.GetNextTE(-273), 7);
  EXPECT_EQ(none.GetNextTE(7), -273);
  int code = -1;
  EXPECT_EQ(none.CalcUsedCoolCap(-273, 19, 30, 200, false, code), 0);
  EXPECT_EQ(code, 5);
  // The code still holds 5 from the cooling call, so the 0 below is written by this one. Heating
  // without tables thus gives 0 with code 0, where cooling reports 5.
  EXPECT_EQ(none.CalcUsedHeatCap(20, 0, 200, false, code), 0);
  EXPECT_EQ(code, 0);
}

TEST(OutdoorCapacity, TablesFollowTheirCombinations) {
  TOutdoorCapacity c;
  LoadThreeCombinations(c);
  // One set holds all three combinations, since they share the same TE and RA correction. Within
  // it the tables stand in ascending order of combination.
  ASSERT_EQ(c.GetExtraCapDims().size(), 1u);
  const TExtraCapDims& d = *c.GetExtraCapDims().front();
  ASSERT_EQ(d.v_CapTables.size(), 3u);
  EXPECT_EQ(d.v_CapTables[1]->GetConnectionRatio(), 100);
  // The rows carry only the combination; the capacity index comes from the connection-ratio entry
  // {100, 200}.
  EXPECT_EQ(d.v_CapTables[1]->GetCapIndex(), 200);
  ASSERT_NE(c.GetHeatCapTables(), nullptr);
  EXPECT_EQ(c.GetHeatCapTables()->size(), 3u);
  EXPECT_FALSE(c.GetHeatCapTables()->front()->GetInCooling());

  // The lookup takes near values: 100.4 finds 100 %, and TE 6.3 below finds 6. It does not
  // interpolate or reach further, so TE 9 or 80 % give null. A row type of the other mode gives
  // null too.
  EXPECT_EQ(c.GetPartialCoolTable(-273, 100.4, 2), d.v_CapTables[1].get());
  EXPECT_EQ(c.GetPartialCoolTable(6.3, 130, 3), d.v_PowerTables[2].get());
  EXPECT_EQ(c.GetPartialCoolTable(6, 130, 5), nullptr);
  EXPECT_EQ(c.GetPartialCoolTable(9, 130, 2), nullptr);
  EXPECT_EQ(c.GetPartialCoolTable(6, 80, 2), nullptr);
  EXPECT_EQ(c.GetPartialHeatTable(50, 6), c.GetHeatPowerTables()->front().get());
  EXPECT_EQ(c.GetPartialHeatTable(50, 2), nullptr);

  double a, b, y0, y1;
  // The limits come as lowest and highest indoor temperature, then lowest and highest outdoor
  // temperature.
  c.GetCoolTableLimits(6, a, b, y0, y1);
  EXPECT_EQ((std::vector<double>{a, b, y0, y1}), (std::vector<double>{14, 22, 20, 40}));
  // The four variables still hold the limits of TE 6; for a temperature without a table the call
  // must overwrite them all with 0.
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
  // Index 150 lies midway between 100 and 200, so cooling gives (5 + 10) / 2 = 7.5 and heating 9.
  // Index 230 lies midway between 200 and 260 and gives 11 and 13. Beyond either end the nearest
  // table counts and the code stays 0, unlike a TE out of range.
  for (const Case& k : {
           Case{100, 5, 6}, Case{150, 7.5, 9}, Case{230, 11, 13},
           Case{50, 5, 6},     // below the lowest table: its value
           Case{400, 12, 14},  // above the highest: its value
       }) {
    SCOPED_TRACE(k.capIndex);
    int code = -1;
    EXPECT_NEAR(c.CalcUsedCoolCap(6, 19, 30, k.capIndex, false, code), k.cool, kEps);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(c.CalcUsedHeatCap(20, 0, k.capIndex, false, code), k.heat, kEps);
    EXPECT_EQ(code, 0);
    // The trailing factor scales the heating capacity after the interpolation.
    EXPECT_NEAR(c.CalcUsedHeatCap(20, 0, k.capIndex, false, code, 0.9), 0.9 * k.heat, kEps);
  }
  int code = -1;
  // Temperatures out of range give 0 and a code for the cause: 3 for the outdoor 42 in cooling, 1
  // for the indoor 90 in cooling, 2 for the indoor -5 in heating.
  EXPECT_EQ(c.CalcUsedCoolCap(6, 19, 42, 150, true, code), 0);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(c.CalcUsedCoolCap(6, 90, 30, 150, false, code), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(c.CalcUsedHeatCap(-5, 0, 150, false, code), 0);
  EXPECT_EQ(code, 2);
  // The inputs at index 150: midway between 1 and 2 in cooling, and between 1.2 and 2.4 in
  // heating.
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
  // Here the search runs the other way, from a capacity to the input. The same need falls
  // differently in the two modes: 10 is exactly a cooling table's capacity but lies between 6 and
  // 12 in heating, giving 1.2 + 4 * 1.2 / 6 = 2.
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
  // A need of 11 is midway between 10 and 12, so the ratio is midway between 100 and 130. Above
  // the largest table the ratio is not held at 130 as the input is held at its last value: it
  // jumps to 10 * 130 = 1300.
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
  // Pairing tables and combinations by their place in the list would take the second table for 80
  // %. A need of 7.5 would then give 65 instead of 75.
  LoadThreeCombinations(c, {{50, 100}, {80, 160}, {100, 200}, {130, 260}});
  EXPECT_NEAR(c.CalcCoolCapConnRatio(6, 7.5, 19, 30, false), 75, kEps);
  EXPECT_NEAR(c.CalcCoolCapConnRatio(6, 11, 19, 30, false), 115, kEps);
  int code = -1;
  EXPECT_NEAR(c.CalcUsedCoolCap(6, 19, 30, 150, false, code), 7.5, kEps);
}

TEST(OutdoorCapacity, RowsWithoutAConnectionRatioRowGiveNoTable) {
  std::vector<TCapacityRowValues> rows{FlatCoolHeader(6)};
  AddFlat(rows, 2, 6, 1.0, 50, 5);
  // 75 % has no entry in the combinations passed to Load, hence no capacity index, and its rows
  // must not form a table.
  AddFlat(rows, 2, 6, 1.0, 75, 7);
  AddFlat(rows, 2, 6, 1.0, 100, 10);
  TOutdoorCapacity c;
  Load(c, {{50, 100}, {100, 200}}, rows);
  ASSERT_EQ(c.GetExtraCapDims().size(), 1u);
  EXPECT_EQ(c.GetExtraCapDims().front()->v_CapTables.size(), 2u);
  // Power tables missing altogether: a required capacity has no input.
  EXPECT_EQ(c.CalcAirPIForCoolCap(6, 7.5, 19, 30, false), 0);
  // With no heating rows the list pointer itself is null, so callers have to test it before they
  // look at a size.
  EXPECT_EQ(c.GetHeatCapTables(), nullptr);
}

TEST(OutdoorCapacity, EveryTableTakesTheHeaderOfItsOwnTemperature) {
  // Each evaporating temperature has its own columns, and its header sorts after some of its
  // own data rows: those of RA correction 0.8 and those of the 50 % combination.
  auto header = [](int type, double te, std::vector<double> cols) {
    TCapacityRowValues h = Header(type, te, std::move(cols));
    // This value places the header behind the 50 % rows of its own temperature. Taking simply the
    // last header met would give those rows the columns of the temperature below, such as 14 to 22
    // instead of 15 to 25 at TE 9.
    h.generic = 100;
    return h;
  };
  // Every temperature has different columns, so a table with the wrong header is recognised by its
  // limits alone.
  const std::map<double, std::pair<double, double>> coolCols{
      {6, {14, 22}}, {9, {15, 25}}, {12, {16, 28}}};
  std::vector<TCapacityRowValues> rows;
  for (const auto& [te, cols] : coolCols) {
    rows.push_back(header(0, te, {cols.first, cols.second}));
    for (double ra : {0.8, 1.0})
      for (double comb : {50.0, 100.0})
        for (int type : {2, 3})
          for (double oa : {20, 40})
            rows.push_back(Row(type, te, ra, comb, oa, {comb / 10, comb / 10}));
  }
  rows.push_back(header(1, 6, {16, 24}));
  for (double comb : {50.0, 100.0})
    for (int type : {5, 6})
      for (double oa : {-10, 10})
        rows.push_back(Row(type, 6, 1.0, comb, oa, {comb / 10, comb / 10}));
  TOutdoorCapacity c;
  Load(c, {{50, 100}, {100, 200}}, rows);

  // Three temperatures times two RA corrections.
  ASSERT_EQ(c.GetExtraCapDims().size(), 6u);
  for (const auto& d : c.GetExtraCapDims()) {
    SCOPED_TRACE(testing::Message() << "TE " << d->GetTE() << " RA " << d->GetCorr());
    ASSERT_EQ(d->v_CapTables.size(), 2u);
    ASSERT_EQ(d->v_PowerTables.size(), 2u);
    // The temperature serves as a map key, so it has to come back exactly as 6, 9 or 12; at()
    // throws for any other value.
    const auto [lo, hi] = coolCols.at(d->GetTE());
    for (const auto* list : {&d->v_CapTables, &d->v_PowerTables})
      for (const auto& t : *list) {
        double minX = 0, maxX = 0;
        t->GetXMinMax(minX, maxX);
        EXPECT_EQ(minX, lo);
        EXPECT_EQ(maxX, hi);
      }
  }
  double a, b, y0, y1;
  // The limits have to follow the temperature asked for: TE 9 has the columns 15 and 25, not the
  // 14 and 22 of the first set.
  c.GetCoolTableLimits(9, a, b, y0, y1);
  EXPECT_EQ((std::vector<double>{a, b, y0, y1}), (std::vector<double>{15, 25, 20, 40}));
  c.GetHeatTableLimits(a, b, y0, y1);
  EXPECT_EQ((std::vector<double>{a, b, y0, y1}), (std::vector<double>{16, 24, -10, 10}));
  ASSERT_NE(c.GetHeatCapTables(), nullptr);
  for (const auto& t : *c.GetHeatCapTables()) {
    double minX = 0, maxX = 0;
    t->GetXMinMax(minX, maxX);
    EXPECT_EQ(minX, 16);
    EXPECT_EQ(maxX, 24);
  }
  // A temperature without a header of its own keeps the one below it; one below every header
  // takes the first.
  std::vector<TCapacityRowValues> more{FlatCoolHeader(6)};
  AddFlat(more, 2, 3, 1.0, 100, 9);
  AddFlat(more, 2, 6, 1.0, 100, 10);
  more.push_back(Header(0, 6, {10, 30}));  // a second header of the same temperature: not used
  AddFlat(more, 2, 9, 1.0, 100, 8);
  TOutdoorCapacity m;
  Load(m, {{100, 200}}, more);
  // All three temperatures form a set, though only TE 6 has headers. If its second header were
  // used, the limits below would read 10 and 30.
  ASSERT_EQ(m.GetExtraCapDims().size(), 3u);
  for (double te : {3.0, 6.0, 9.0}) {
    m.GetCoolTableLimits(te, a, b, y0, y1);
    EXPECT_EQ((std::vector<double>{a, b}), (std::vector<double>{14, 22})) << te;
  }
}

TEST(OutdoorCapacity, CapacityAndPowerTablesOfDifferentCombinations) {
  // Capacities at 50, 100 and 130 %, power inputs only at 50 and 130 %: each capacity goes with
  // the input of its own combination, never with the input at the same place in the list.
  std::vector<TCapacityRowValues> rows{FlatCoolHeader(6), FlatHeatHeader(6)};
  AddFlat(rows, 2, 6, 1.0, 50, 5);
  AddFlat(rows, 2, 6, 1.0, 100, 10);
  AddFlat(rows, 2, 6, 1.0, 130, 12);
  AddFlat(rows, 3, 6, 1.0, 50, 1);
  AddFlat(rows, 3, 6, 1.0, 130, 2.6);
  // Heating the other way round: inputs at every combination, capacities at 50 and 130 %.
  AddFlat(rows, 5, 6, 1.0, 50, 6);
  AddFlat(rows, 5, 6, 1.0, 130, 14);
  AddFlat(rows, 6, 6, 1.0, 50, 1.2);
  AddFlat(rows, 6, 6, 1.0, 100, 2.4);
  AddFlat(rows, 6, 6, 1.0, 130, 3);
  TOutdoorCapacity c;
  Load(c, {{50, 100}, {100, 200}, {130, 260}}, rows);
  ASSERT_EQ(c.GetExtraCapDims().size(), 1u);
  const TExtraCapDims& d = *c.GetExtraCapDims().front();
  ASSERT_EQ(d.v_CapTables.size(), 3u);
  ASSERT_EQ(d.v_PowerTables.size(), 2u);
  // Place 1 of the input list is 130 %, while place 1 of the capacity list is 100 %. The two lists
  // may therefore not be walked with one index.
  EXPECT_EQ(d.v_PowerTables[1]->GetConnectionRatio(), 130);
  EXPECT_EQ(d.v_PowerTables[1]->GetCapIndex(), 260);
  // The lookup for 100 % gives null rather than the input of a neighbouring combination.
  EXPECT_EQ(c.GetPartialCoolTable(6, 100, 3), nullptr);
  EXPECT_EQ(c.GetPartialCoolTable(6, 130, 3), d.v_PowerTables[1].get());

  // An input is found between the combinations that have one: 100 % has none and is passed
  // over, neither read as no input nor paired with 130 %'s input by its place in the list.
  struct Case {
    const char* what;
    double need, input;
  };
  // 50 % and 130 % have both values, so a need between 5 and 12 is placed on the line from input 1
  // to 2.6. At 10 that is 1 + 5 * 1.6 / 7, about 2.14, and at 11 about 2.37.
  for (const Case& k : {
           Case{"at a combination with an input", 12, 2.6},
           Case{"at the lowest combination", 5, 1},
           Case{"below every combination: scaled down", 2.5, 0.5},
           Case{"at the capacity of the combination without an input", 10, 1 + (10 - 5) * 1.6 / 7},
           Case{"above it", 11, 1 + (11 - 5) * 1.6 / 7},
       }) {
    SCOPED_TRACE(k.what);
    EXPECT_NEAR(c.CalcAirPIForCoolCap(6, k.need, 19, 30, false), k.input, kEps);
  }
  ASSERT_NE(c.GetHeatCapTables(), nullptr);
  ASSERT_EQ(c.GetHeatCapTables()->size(), 2u);
  ASSERT_EQ(c.GetHeatPowerTables()->size(), 3u);
  EXPECT_EQ(c.GetPartialHeatTable(130, 6), c.GetHeatPowerTables()->back().get());
  // In heating the 100 % input of 2.4 has no capacity beside it and is left out. A need of 10 is
  // halfway from 6 to 14, so the input is halfway from 1.2 to 3, which is 2.1.
  EXPECT_NEAR(c.CalcAirPIForHeatCap(14, 20, 0, false), 3, kEps);
  EXPECT_NEAR(c.CalcAirPIForHeatCap(10, 20, 0, false), 1.2 + (10 - 6) * (3 - 1.2) / (14 - 6), kEps);
}

TEST(OutdoorCapacity, NoConnectionRatioRowsNoTables) {
  std::vector<TCapacityRowValues> rows{FlatCoolHeader(6)};
  AddFlat(rows, 2, 6, 1.0, 100, 10);
  TOutdoorCapacity c;
  Load(c, {}, rows);
  // Not even an empty set is kept when every row is dropped, so the unit behaves like one without
  // rows: 0 with code 5.
  EXPECT_TRUE(c.GetExtraCapDims().empty());
  int code = -1;
  EXPECT_EQ(c.CalcUsedCoolCap(6, 19, 30, 200, false, code), 0);
  EXPECT_EQ(code, 5);
}
