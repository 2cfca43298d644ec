// Capacity corrections: capacity variation over piping length and height, freeze-up, and the
// length-correction polynomials of an outdoor unit.

#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "catalog/CapacityCorrection.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Polynomial.h"

using cattest::CatalogDb;

namespace {

// Interpolated values are rarely exact in binary, so they are compared with a tolerance, one far
// smaller than the gap between a right and a wrong rule.
constexpr double kEps = 1e-12;

}  // namespace

TEST(CapacityCorrections, LengthVariation) {
  CatalogDb db;
  Cls_OutdoorUnit unit;  // only its presence matters
  // The rows are given in falling order here and in rising order for heating; interpolation works
  // on either, so the table has to sort them.
  const TVarCapList cool(&unit, {{20, 0.96}, {10, 0.98}}, TVarCapList::kCooling);
  const TVarCapList heat(&unit, {{10, 0.98}, {20, 0.96}}, TVarCapList::kHeating);
  const TVarCapList coolWithoutDevice(nullptr, {{10, 0.98}, {20, 0.96}}, TVarCapList::kCooling);
  // The vector type is spelled out because the second argument can also be an ObjectList, and bare
  // braces could fit either.
  const TVarCapList empty(&unit, std::vector<TCorrectionPoint>{}, TVarCapList::kCooling);
  struct Case {
    const char* what;
    const TVarCapList& list;
    // A positive height puts the outdoor unit above, a negative one below.
    int length, height;
    // Caps the result at 1: without rows, 50 m of piping and height -10 give 1.015, or 1.0 when
    // capped.
    bool limit;
    double value;
  };
  for (const Case& k : {
           // An implied point (0, 1) precedes the rows, so length 5 lies midway between 1 and
           // 0.98. Beyond the last row its value is held. In cooling, a height of 10 multiplies by
           // 0.98. A unit below gains 1.015 at 50 m but nothing at 30 m, and nothing without a
           // device. Length 0 answers 1 whatever the height.
           Case{"from (0, 1) to the first row", cool, 5, 0, false, 0.99},
           Case{"on a row", cool, 10, 0, false, 0.98},
           Case{"between rows", cool, 15, 0, false, 0.97},
           Case{"beyond the last row", cool, 30, 0, false, 0.96},
           Case{"outdoor unit above", cool, 15, 10, false, 0.97 * 0.98},
           Case{"outdoor unit below, long piping", cool, 50, -10, false, 0.96 * 1.015},
           Case{"outdoor unit below, short piping", cool, 30, -10, false, 0.96},
           Case{"outdoor unit below without a device", coolWithoutDevice, 50, -10, false, 0.96},
           Case{"heating has no height factor", heat, 15, 10, false, 0.97},
           Case{"length 0", cool, 0, 10, false, 1.0},
           Case{"no rows", empty, 25, 0, false, 1.0},
           Case{"no rows, below, capped", empty, 50, -10, true, 1.0},
           Case{"no rows, below, not capped", empty, 50, -10, false, 1.015},
       }) {
    SCOPED_TRACE(k.what);
    EXPECT_NEAR(k.list.GetCorrection(k.length, k.height, k.limit), k.value, kEps);
  }
  // Row lengths count rounded to whole metres, halves to even: 10.5 is 10.
  const TVarCapList rounded(&unit, {{10.5, 0.98}, {20, 0.96}}, TVarCapList::kCooling);
  EXPECT_NEAR(rounded.GetCorrection(10, 0, false), 0.98, kEps);
  // Midway between 1 and 0.98 with the row at 10. A row left at 10.5 would give about 0.9905.
  EXPECT_NEAR(rounded.GetCorrection(5, 0, false), 0.99, kEps);
}

TEST(CapacityCorrections, LengthVariationFromRows) {
  CatalogDb db;
  ObjectList rows;
  // Owns the row objects; the list beside it is only given their pointers, so they must live until
  // the table is built.
  std::vector<std::unique_ptr<Cls_CapVariation>> keep;
  // The cooling table takes the rows of type 5. The row of type 6 shares length 10 but must not
  // get in, as its 0.5 would spoil the interpolation.
  for (auto [len, corr, type] : {std::tuple{20.0, 0.96, 5}, {10.0, 0.98, 5}, {10.0, 0.5, 6}}) {
    keep.push_back(std::make_unique<Cls_CapVariation>());
    keep.back()->SetLength(len);
    keep.back()->SetCorr(corr);
    keep.back()->SetType(type);
    rows.Add(keep.back().get());
  }
  const TVarCapList cool(nullptr, rows, TVarCapList::kCooling);
  ASSERT_EQ(cool.GetTable().size(), 2u);
  // The row for 20 was added first, so 10 in front shows that the table is sorted by length.
  EXPECT_EQ(cool.GetTable().front().x, 10);
  EXPECT_NEAR(cool.GetCorrection(15, 0, false), 0.97, kEps);
}

TEST(CapacityCorrections, FreezeUp) {
  // Given out of order. Unlike the length table this one has no implied starting point: below -7
  // the first row's 0.9 holds, and -3.5 gives 0.875, midway between 0.9 and 0.85.
  const TFreezeUp f(nullptr, {{0, 0.85}, {-7, 0.9}, {7, 1.0}});
  struct Case {
    double temp, value;
  };
  for (const Case& k : {Case{-10, 0.9}, Case{-7, 0.9}, Case{-3.5, 0.875}, Case{0, 0.85},
                        Case{3.5, 0.925}, Case{7, 1.0}, Case{10, 1.0}}) {
    SCOPED_TRACE(k.temp);
    EXPECT_NEAR(f.GetCorrection(k.temp), k.value, kEps);
  }
  EXPECT_EQ(TFreezeUp(nullptr, std::vector<TCorrectionPoint>{}).GetCorrection(-5), 1.0);
}

TEST(Polynomial, Evaluate) {
  CatalogDb db;
  Cls_OutLengthCorrection p;
  EXPECT_EQ(p.Evaluate(3.7), 0);  // all coefficients at their default
  // Each coefficient differs in size and sign, so two that were swapped would change the results
  // below.
  p.SetA0(1);
  p.SetA1(-2);
  p.SetA2(3);
  p.SetA3(-4);
  p.SetA4(5);
  p.SetA5(-6);
  p.SetA6(7);
  p.SetA7(-8);
  EXPECT_EQ(p.Evaluate(0), 1);
  // At 1 the powers vanish and the coefficients add up: 1 - 2 + 3 - 4 + 5 - 6 + 7 - 8 = -4.
  EXPECT_EQ(p.Evaluate(1), -4);
  EXPECT_EQ(p.Evaluate(2), 1 - 4 + 12 - 32 + 80 - 192 + 448 - 1024);
  // Beyond the range of a double, or not a number: no value.
  EXPECT_EQ(p.Evaluate(1e50), 0);
  EXPECT_EQ(p.Evaluate(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(p.Evaluate(std::numeric_limits<double>::quiet_NaN()), 0);
}

namespace {

// Stores one row a0 + a1 x for the unit. Callers may drop the returned object, since the row stays
// in the database. The order of calls counts, because a later row of the same type replaces an
// earlier one.
std::unique_ptr<Cls_OutLengthCorrection> AddPolynomial(CatalogDb& db, Cls_OutdoorUnit& unit,
                                                       int type, double a0, double a1) {
  return db.Add<Cls_OutLengthCorrection>([&](Cls_OutLengthCorrection& p) {
    p.SetType(type);
    p.SetA0(a0);
    p.SetA1(a1);
    p.SetOutdoorUnit(&unit);
  });
}

}  // namespace

TEST(CapacityCorrections, LengthCorrectionPolynomialsOfAUnit) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto unit = db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& u) { u.SetName(QStringLiteral("T-1")); });
  // Without rows the factor is neutral, not 0.
  EXPECT_EQ(unit->GetLengthCorrection(true, 50, 0), 1.0);
  EXPECT_FALSE(unit->HasLengthCorrections());

  auto unit2 =
      db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& u) { u.SetName(QStringLiteral("T-2")); });
  AddPolynomial(db, *unit2, 10, 2.0, 0);        // replaced by the next cooling row
  AddPolynomial(db, *unit2, 10, 1.0, -0.002);   // 1 - 0.002 x
  AddPolynomial(db, *unit2, 12, 0.5, 0);        // neither mode's
  AddPolynomial(db, *unit2, 11, 1.02, -0.002);  // above 1 up to 10 m
  struct Case {
    bool cooling;
    double length, height, value;
  };
  // Height lengthens the piping for cooling only: 100 adds 9.8, so x is 59.8 and the factor
  // 0.8804. Heating at 50 gives 1.02 - 0.1 = 0.92 whatever the height. A result out of range is
  // replaced by 1.0 and not clipped to the nearest limit.
  for (const Case& k : {
           Case{true, 50, 0, 0.9}, Case{true, 50, 100, 1 - 0.002 * (50 + 9.8)},
           Case{true, 600, 0, 1.0},                             // -0.2: out of range
           Case{false, 50, 100, 0.92}, Case{false, 5, 0, 1.0},  // 1.01: out of range
       }) {
    SCOPED_TRACE(testing::Message() << k.cooling << " " << k.length << " " << k.height);
    EXPECT_NEAR(unit2->GetLengthCorrection(k.cooling, k.length, k.height), k.value, kEps);
  }
  EXPECT_TRUE(unit2->HasLengthCorrections());
}

TEST(CapacityCorrections, WhetherAUnitHasLengthCorrections) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  struct Case {
    const char* what;
    // A unit that cannot stand alone counts as having corrections even with no rows at all.
    bool singleUseable;
    // Decides which rows are needed: both for family 1, cooling for 2, heating for 3.
    int family;
    bool cool, heat;
    bool expected;
  };
  int n = 0;
  for (const Case& k : {
           Case{"module only", false, 1, false, false, true},
           Case{"heat pump with both", true, 1, true, true, true},
           Case{"heat pump with cooling only", true, 1, true, false, false},
           Case{"cooling-only unit with cooling", true, 2, true, false, true},
           Case{"heating-only unit with heating", true, 3, false, true, true},
           Case{"heating-only unit without", true, 3, false, false, false},
       }) {
    SCOPED_TRACE(k.what);
    auto unit = db.Add<Cls_OutdoorUnit>([&](Cls_OutdoorUnit& u) {
      u.SetName(QStringLiteral("U-%1").arg(++n));
      u.SetSingleUseable(k.singleUseable);
      u.SetFamily(k.family);
    });
    // The constant 1 corrects nothing, so the answer depends on the row being there and not on its
    // effect.
    if (k.cool) AddPolynomial(db, *unit, 10, 1, 0);
    if (k.heat) AddPolynomial(db, *unit, 11, 1, 0);
    EXPECT_EQ(unit->HasLengthCorrections(), k.expected);
  }
}
