// Capacity-table rows and the capacity look-ups of an outdoor unit read from its catalogue rows.

#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "catalog/CapacityCorrection.h"
#include "catalog/CapacityTable.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/TabularCap.h"

using cattest::CatalogDb;

namespace {

constexpr double kEps = 1e-9;

// Stores one capacity row. The meaning of select depends on the type: header rows (0 and 1) pass
// the number of columns in use, the other rows pass the outdoor temperature. Note that
// SetTabularObject takes select and comb before te, unlike this helper.
std::unique_ptr<Cls_OutTabularCap> AddRow(CatalogDb& db, Cls_OutdoorUnit* unit, int type, double te,
                                          double comb, double select, const TTabTable& cols) {
  return db.Add<Cls_OutTabularCap>([&](Cls_OutTabularCap& r) {
    r.SetTabularObject(type, select, comb, te, cols);
    if (unit) r.SetOutdoorUnit(unit);
  });
}

// A stand-in for the psychrometric calculator: the wet bulb is 5 below the dry bulb.
struct FakeAir {
  // Humidity is ignored, so a dry bulb of 19 gives wet bulb 14, which is a column of the cooling
  // tables below.
  double ConvertDBRH2WB(double db, double) const { return db - 5; }
};

// A heat pump with combinations 50 and 100 %, cooling tables at TE 6 and 9 and heating tables,
// an envelope with a cut upper-left cooling corner, and freeze-up rows.
class UnitFixture : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.connected);
    unit = db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& u) {
      u.SetName(QStringLiteral("T-8"));
      u.SetCMinITemp(14);
      u.SetCMaxITemp(24);
      u.SetCMinOTemp(-5);
      u.SetCMaxOTemp(45);
      u.SetCDIndUL(-4);  // the sign does not count
      u.SetCDOutUL(5);
      u.SetHMinITemp(15);
      u.SetHMaxITemp(27);
      u.SetHMinOTemp(-20);
      u.SetHMaxOTemp(15);
      u.SetDefaultTE(6);
    });
    // Each combination is paired with its capacity index. Index 150 therefore lies halfway, at 75
    // %.
    for (auto [comb, ix] : {std::pair{50.0, 100.0}, {100.0, 200.0}})
      keep.push_back(db.Add<Cls_OutCombination>([&](Cls_OutCombination& c) {
        c.SetCombination(comb);
        c.SetCapIndex(ix);
        c.SetOutdoorUnit(unit.get());
      }));
    // The header rows give the indoor temperatures of the columns, once per TE for cooling and
    // once for heating. The values of the rows below are read against them.
    keepRows.push_back(AddRow(db, unit.get(), 0, 6, 0, 2, {14, 22}));
    keepRows.push_back(AddRow(db, unit.get(), 0, 9, 0, 2, {14, 22}));
    keepRows.push_back(AddRow(db, unit.get(), 1, 6, 0, 2, {16, 24}));
    for (double comb : {50.0, 100.0}) {
      // All values scale with the combination, so interpolating to 75 % gives exactly 0.75 of the
      // 100 % value.
      const double s = comb / 100;
      for (double oa : {20.0, 40.0}) {
        // Types 2 and 3 are cooling capacity and power input. Both are the same at 20 and 40
        // outside, so outdoor interpolation does not change the expected numbers.
        keepRows.push_back(AddRow(db, unit.get(), 2, 6, comb, oa, {10 * s, 12 * s}));
        keepRows.push_back(AddRow(db, unit.get(), 3, 6, comb, oa, {2 * s, 2 * s}));
        keepRows.push_back(AddRow(db, unit.get(), 2, 9, comb, oa, {8 * s, 10 * s}));
        keepRows.push_back(AddRow(db, unit.get(), 3, 9, comb, oa, {1.8 * s, 1.8 * s}));
      }
      for (double oa : {-10.0, 10.0}) {
        // Types 5 and 6 are the heating counterparts, flat over indoor and outdoor temperature. A
        // deviation from 12 or 3 at 100 % then comes from the freeze-up factor alone.
        keepRows.push_back(AddRow(db, unit.get(), 5, 6, comb, oa, {12 * s, 12 * s}));
        keepRows.push_back(AddRow(db, unit.get(), 6, 6, comb, oa, {3 * s, 3 * s}));
      }
    }
    for (auto [t, c] : {std::pair{-7.0, 0.9}, {0.0, 0.85}, {7.0, 1.0}})
      keep.push_back(db.Add<Cls_FreezeUp>([&](Cls_FreezeUp& f) {
        f.SetTemp(t);
        f.SetCorr(c);
        f.SetOutdoorUnit(unit.get());
      }));
  }

  // Declared first and so destroyed last, after the records that were created through it.
  CatalogDb db;
  std::unique_ptr<Cls_OutdoorUnit> unit;
  std::vector<std::unique_ptr<CTDbObject>> keep;
  std::vector<std::unique_ptr<Cls_OutTabularCap>> keepRows;
};

}  // namespace

TEST(CapacityRows, LookUpAlongARow) {
  CatalogDb db;
  Cls_OutTabularCap header;
  header.SetTabularObject(0, 4.5, 0, 6, {14, 16, 18, 20, 22, 24, 26});
  int n = -1;
  TTabTable temps;
  header.GetTempRow(n, temps);
  EXPECT_EQ(n, 4);  // 4.5 rounds to the even 4
  // 5.5 gives 6, which rules out truncation, while 4.5 giving 4 rules out rounding halves up.
  header.SetSelect(5.5);
  header.GetTempRow(n, temps);
  EXPECT_EQ(n, 6);
  // The seventh column is copied although only six are in use; the count, not the array, limits a
  // look-up.
  EXPECT_EQ(temps[6], 26);

  Cls_OutTabularCap row;
  row.SetTabularObject(2, 30, 100, 6, {1, 2, 3, 4, 5, 6, 7});
  TTabTable zeros;
  // A row that is no header reports no columns and zero temperatures.
  row.GetTempRow(n, zeros);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(zeros, TTabTable{});
  // Data columns are numbered from 1 to 7; a number outside that range yields 0.
  EXPECT_EQ(row.GetDataVal(0), 0);
  EXPECT_EQ(row.GetDataVal(8), 0);
  EXPECT_EQ(row.GetDataVal(5), 5);
  EXPECT_TRUE(row.GetIsCooling());
  row.SetType(5);
  EXPECT_FALSE(row.GetIsCooling());

  struct Case {
    double t, value;
  };
  // Values are interpolated between columns and never extrapolated: 15 lies midway between 14 and
  // 16 and gives 1.5. 26 has a column, but with six in use the row ends at 24.
  for (const Case& k : {Case{14, 1}, Case{13.99, 0}, Case{15, 1.5}, Case{16, 2}, Case{22, 5},
                        Case{24, 6}, Case{24.01, 0}, Case{26, 0}}) {
    SCOPED_TRACE(k.t);
    EXPECT_NEAR(row.GetValAt(k.t, 6, temps), k.value, kEps);
  }
  EXPECT_EQ(row.GetValAt(16, 0, temps), 0);
}

TEST_F(UnitFixture, CoolingCapacityAndInputFromTheCatalogueRows) {
  struct Case {
    const char* what;
    double te, wb, oa, capIx;
    double value;
    int code;
  };
  // TE -273 selects the unit's default. In the second case TE 7.5 is midway between 12 and 10 at
  // wet bulb 22, giving 11, then 0.75 for index 150. At wet bulb 13 the cut line lies at 42.5, so
  // 43 is refused and 42 is answered. There the capacity has dropped from 10 to 9.75 for the
  // indoor side and by a further 4 % for two degrees above the table's 40, which gives 9.36.
  for (const Case& k : {
           Case{"grid point at the default TE", -273, 14, 20, 200, 10, 0},
           Case{"between combinations and TEs", 7.5, 22, 40, 150, 0.75 * 11, 0},
           Case{"below the tables' TEs", 5, 18, 30, 200, 0, 8},
           Case{"indoor edge of the envelope", 6, 9.9, 30, 200, 0, 1},
           Case{"outdoor edge of the envelope", 6, 18, 45.1, 200, 0, 1},
           // The upper-left corner cuts from (10, 35) to (14, 45): its outdoor extent 5 stretched
           // by (4 + 4) / 4, the rectangle starting at indoor 10 and the unit's own minimum at 14.
           Case{"beyond the cut corner", 6, 13, 43, 200, 0, 1},
           Case{"below the cut line", 6, 13, 42, 200,
                (0.9 * 10 + 3 * 0.1 * 10 / 4) * (1 - 0.1 * 2 / 5), 0},
           Case{"on the cut line", 6, 12, 40, 200, 0.9 * 10 + 2 * 0.1 * 10 / 4, 0},
       }) {
    SCOPED_TRACE(k.what);
    int code = -1;
    // Passing false lets the unit answer beyond its table rows but inside its envelope, which the
    // cut-corner cases need.
    const double v = unit->CalcUsedCoolCap(k.te, k.wb, k.oa, k.capIx, false, code);
    EXPECT_EQ(code, k.code);
    EXPECT_NEAR(v, k.value, kEps);
  }
  EXPECT_NEAR(unit->CalcAirPIForCoolCapIx(-273, 18, 30, 150), 1.5, kEps);
  // The required capacity is turned into a ratio first: 7.5 lies midway between 5 at 50 % and 10
  // at 100 %, so 75 % of the input 2 is 1.5.
  EXPECT_NEAR(unit->CalcAirPIForCoolCap(6, 7.5, 14, 30, false), 1.5, kEps);
  EXPECT_NEAR(unit->CalcCoolCapConnRatio(6, 7.5, 14, 30, false), 75, kEps);

  // From dry bulb and humidity: the calculator's wet bulb, or the dry bulb without one.
  int code = -1;
  const FakeAir air;
  EXPECT_NEAR(unit->CalcUsedCoolCap(6, 19, 50, 20, &air, 200, false, code), 10, kEps);
  EXPECT_NEAR(unit->CalcUsedCoolCap(6, 14, 50, 20, nullptr, 200, false, code), 10, kEps);
  EXPECT_NEAR(unit->CalcAirPIForCoolCapIx(6, 19, 50, 20, &air, 200), 2, kEps);

  // -273 both starts the walk over the TEs and marks its end.
  EXPECT_EQ(unit->GetNextTE(-273), 6);
  EXPECT_EQ(unit->GetNextTE(6), 9);
  EXPECT_EQ(unit->GetNextTE(9), -273);
  ASSERT_NE(unit->GetPartialCoolTable(9, 50, 2), nullptr);
  EXPECT_EQ(unit->GetPartialCoolTable(9, 50, 2)->GetCapIndex(), 100);
}

TEST_F(UnitFixture, HeatingCarriesTheFreezeUpFactor) {
  int code = -1;
  // Midway between the rows at -7 (0.9) and 0 (0.85).
  EXPECT_NEAR(unit->CalcFreezeUpCorrection(-3.5), 0.875, kEps);
  EXPECT_NEAR(unit->CalcUsedHeatCap(20, -7, 200, false, code), 0.9 * 12, kEps);
  EXPECT_EQ(code, 0);
  // Beyond the last freeze-up row at 7 its factor 1.0 holds, leaving 0.75 of 12.
  EXPECT_NEAR(unit->CalcUsedHeatCap(20, 10, 150, true, code), 9, kEps);
  EXPECT_EQ(unit->CalcUsedHeatCap(-1, 0, 150, false, code), 0);
  EXPECT_EQ(code, 2);
  // The power input has no freeze-up factor; the input for a required capacity does.
  EXPECT_NEAR(unit->CalcAirPIForHeatCapIx(20, -7, 200), 3, kEps);
  // The need is a delivered capacity: 8.1 divided by 0.9 is 9 from the table, hence 75 % and 0.75
  // of 3.
  EXPECT_NEAR(unit->CalcAirPIForHeatCap(0.9 * 9, 20, -7, false), 2.25, kEps);
  // A table whose smallest value already exceeds the need stands with that value, unfactored.
  EXPECT_NEAR(unit->CalcHeatCapConnRatio(0.9 * 9, 20, -7, false),
              50 + (8.1 - 5.4) * 50 / (12 - 5.4), kEps);

  double a, b, c, d;
  // The limits are those of the table columns and rows, narrower than the envelope of 15 to 27 and
  // -20 to 15.
  unit->GetHeatTableLimits(a, b, c, d);
  EXPECT_EQ((std::vector<double>{a, b, c, d}), (std::vector<double>{16, 24, -10, 10}));
  unit->GetCoolTableLimits(9, a, b, c, d);
  EXPECT_EQ((std::vector<double>{a, b, c, d}), (std::vector<double>{14, 22, 20, 40}));

  // After clearing, the tables are loaded again and must give the same answer.
  unit->ClearCapacityCaches();
  EXPECT_NEAR(unit->CalcUsedHeatCap(20, -7, 200, false, code), 0.9 * 12, kEps);
}
