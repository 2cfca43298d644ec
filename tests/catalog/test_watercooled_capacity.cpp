#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "catalog/WaterCooled.h"

using cattest::CatalogDb;

namespace {

// A water-cooled unit with two connection ratios (50 % at index 100, 100 % at index 200) and
// cooling tables at two flow rates: at 60 l/min over entering water at 10 and 30 degrees, at
// 120 l/min one and a half times the values over 10 and 20 degrees only. Two indoor wet bulbs,
// 15 and 20. Power input is a tenth of the capacity, the leaving water 5 K above the entering.
class WaterCooledTables : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.connected);
    unit = db.Add<Cls_OutdoorUnitWaterCooled>([](Cls_OutdoorUnitWaterCooled& u) {
      u.SetName(QStringLiteral("WC-1"));
      u.SetCMinITemp(10);
      u.SetCMaxITemp(30);
      u.SetCMinOTemp(0);
      u.SetCMaxOTemp(50);
      u.SetHMinITemp(10);
      u.SetHMaxITemp(30);
      u.SetHMinOTemp(-20);
      u.SetHMaxOTemp(50);
      u.SetDefaultTE(6);
    });
    for (auto [comb, index] : {std::pair{100.0, 200.0}, {50.0, 100.0}})
      db.Add<Cls_OutCombination>([&](Cls_OutCombination& c) {
        c.SetCombination(comb);
        c.SetCapIndex(index);
        c.SetOutdoorUnit(unit.get());
      });
    Row(0, 0, 0, 0, 15, 20, 2);  // cooling header: two wet bulbs
    Row(1, 0, 0, 0, 15, 25, 2);  // heating header
    struct Cap {
      double wfr, comb, ewt, c15, c20;
    } caps[] = {
        {60, 50, 10, 10, 12},   {60, 50, 30, 8, 10},    {60, 100, 10, 20, 24},
        {60, 100, 30, 16, 20},  {120, 50, 10, 15, 18},  {120, 50, 20, 12, 15},
        {120, 100, 10, 30, 36}, {120, 100, 20, 24, 30},
    };
    for (const Cap& c : caps) {
      Row(2, c.wfr, c.comb, c.ewt, c.c15, c.c20);
      Row(3, c.wfr, c.comb, c.ewt, c.c15 / 10, c.c20 / 10);
      Row(4, c.wfr, c.comb, c.ewt, c.ewt + 5, c.ewt + 5);
      Row(5, c.wfr, c.comb, c.ewt, c.c15 + 1, c.c20 + 1);  // heating capacity
    }
    wc = std::make_unique<Cls_OutdoorUnitWaterCooled>(unit->GetID());
  }

  // One row; a header row gives its column count in place of a temperature.
  void Row(int type, double wfr, double comb, double ewt, double col1, double col2,
           double columns = 0) {
    db.Add<Cls_OutTabularCapWaterCooled>([&](Cls_OutTabularCapWaterCooled& r) {
      r.SetType(type);
      r.SetWFR(wfr);
      r.SetGeneric(comb);
      r.SetSelect(type <= 1 ? columns : ewt);
      r.SetCol1(col1);
      r.SetCol2(col2);
      r.SetOutdoorUnit(unit.get());
    });
  }

  double Cool(double wfr, double ewt, double wb, double index, int& code) {
    return wc->CalcUsedCoolCap(-273, wb, ewt, wfr, index, true, code);
  }

  CatalogDb db;
  std::unique_ptr<Cls_OutdoorUnitWaterCooled> unit;
  std::unique_ptr<Cls_OutdoorUnitWaterCooled> wc;
};

}  // namespace

TEST_F(WaterCooledTables, OneEntryPerFlowRateWithOneTablePerRatio) {
  ASSERT_NE(wc->GetWFRs(), nullptr);
  ASSERT_EQ(wc->GetWFRs()->Count(), 2);
  EXPECT_EQ(wc->GetMinWfr(), 60);
  EXPECT_EQ(wc->GetMaxWfr(), 120);
  EXPECT_EQ(wc->GetMinComb(), 50);
  EXPECT_EQ(wc->GetMaxComb(), 100);
  for (CTObject* o : *wc->GetWFRs()) {
    auto* e = static_cast<TWFREntry*>(o);
    EXPECT_EQ(e->v_CoolCapTables.size(), 2u) << e->GetWFR();
    EXPECT_EQ(e->v_CoolPowerTables.size(), 2u);
    EXPECT_EQ(e->v_OutletTCoolTables.size(), 2u);
    EXPECT_EQ(e->v_HeatCapTables.size(), 2u);
    EXPECT_EQ(e->v_HeatPowerTables.size(), 0u);
  }
  double lo = -1, hi = -1;
  wc->GetInletLimits(true, lo, hi);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 30);
  ASSERT_NE(wc->GetPartialTable(2, 99.6, 120.4), nullptr);
  EXPECT_EQ(wc->GetPartialTable(2, 100, 90), nullptr);
  EXPECT_EQ(wc->GetPartialTable(6, 100, 60), nullptr);
}

TEST_F(WaterCooledTables, CapacityOverFlowRate) {
  struct Case {
    double wfr, ewt, wb, index, value;
    int code;
  } cases[] = {
      {60, 10, 15, 200, 20, 0},      // a grid point of the lower flow rate
      {60.004, 10, 15, 200, 20, 0},  // rounds to that flow rate: the entry alone
      {120, 10, 20, 100, 18, 0},
      {90, 10, 15, 200, 25, 0},  // halfway between the flow rates
      {75, 10, 15, 200, 22.5, 0},
      {60, 20, 17.5, 150, 15, 0},    // the middle of the rows, columns and ratios
      {59.99, 10, 15, 200, 0, 10},   // below the lowest flow rate
      {120.01, 10, 15, 200, 0, 10},  // above the highest
      {90, 25, 15, 200, 0, 3},       // the upper flow rate's table ends at 20 degrees
      {60, 25, 15, 200, 17, 0},      // ... the lower one alone still answers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wfr << " l/min, " << c.ewt << " C");
    int code = -1;
    EXPECT_NEAR(Cool(c.wfr, c.ewt, c.wb, c.index, code), c.value, 1e-9);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(WaterCooledTables, EachQuestionReadsItsOwnTables) {
  int code = -1;
  EXPECT_NEAR(wc->CalcWaterPIForCoolCapIx(-273, 15, 10, 90, 200, true), 2.5, 1e-9);
  EXPECT_NEAR(wc->CalcCoolOutletTemp(-273, 15, 30, 60, 200, true), 35, 1e-9);
  EXPECT_NEAR(wc->CalcUsedHeatCap(15, 10, 60, 200, true, code), 21, 1e-9);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(wc->CalcWaterPIForHeatCapIx(15, 10, 60, 200, true), 0) << "no heating power tables";
  // The power input at which 20 kW is delivered at 60 l/min: the 100 % table gives exactly 20.
  EXPECT_NEAR(wc->CalcWaterPIForCoolCap(-273, 20, 15, 10, 60, true), 2.0, 1e-9);
  EXPECT_EQ(wc->CalcWaterPIForCoolCap(-273, 20, 15, 10, 200, true), 0) << "outside the flow rates";
}

TEST(WaterCooledNoTables, AnswersZeroWithCodeFive) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto unit = db.Add<Cls_OutdoorUnitWaterCooled>(
      [](Cls_OutdoorUnitWaterCooled& u) { u.SetName(QStringLiteral("WC-0")); });
  int code = -1;
  EXPECT_EQ(unit->CalcUsedCoolCap(-273, 19, 30, 96, 200, true, code), 0);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(unit->GetMinWfr(), 0);
  double lo = -1, hi = -1;
  unit->GetInletLimits(false, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
}
