// One outdoor capacity table: interpolation inside, the rules beyond it and the envelope.

#include <gtest/gtest.h>

#include <cmath>

#include "CapacityFixtures.h"
#include "catalog/TabularCap.h"

namespace {

constexpr double kEps = 1e-9;

// Cooling: indoor wet bulb 14..20 across, outdoor 20..35 down.
TTabularCap CoolTable() {
  return TTabularCap(
      capfix::CoolEnvelope(), true, 200, 4, {14, 16, 18, 20},
      {{20, 100, {10, 12, 14, 15}}, {30, 100, {9, 11, 12, 14}}, {35, 100, {8, 10, 11, 12}}});
}

// Heating: indoor dry bulb 16..24 across, outdoor -10..7 down.
TTabularCap HeatTable() {
  return TTabularCap(capfix::HeatEnvelope(), false, 200, 3, {16, 20, 24},
                     {{-10, 100, {6, 5, 4}}, {0, 100, {8, 7, 6}}, {7, 100, {10, 9, 8}}});
}

struct Query {
  const char* what;
  bool inTable;
  bool capacities;
  double ra, oa;
  double value;
  int code;
};

void Check(const TTabularCap& t, const Query& q) {
  SCOPED_TRACE(q.what);
  int code = -1;
  const double v = t.GetCapAt(q.inTable, q.capacities, q.ra, q.oa, code);
  EXPECT_NEAR(v, q.value, kEps);
  EXPECT_EQ(code, q.code);
}

}  // namespace

TEST(TabularCap, CoolingInsideTheTable) {
  const TTabularCap t = CoolTable();
  for (const Query& q : {
           Query{"grid point", true, true, 16, 30, 11, 0},
           Query{"first corner", true, true, 14, 20, 10, 0},
           Query{"last corner", true, true, 20, 35, 12, 0},
           Query{"cell centre is the mean of its corners", true, true, 15, 25,
                 (10 + 12 + 9 + 11) / 4.0, 0},
           Query{"between rows on a column", true, true, 18, 32.5, 11.5, 0},
           Query{"one degree above the last row, table values only", true, true, 16, 36, 0, 3},
           Query{"below the first column, table values only", true, true, 13, 30, 0, 3},
           Query{"above the last column, table values only", true, true, 21, 30, 0, 3},
           Query{"below the first row, table values only", true, true, 16, 19, 0, 3},
           Query{"colder outside than the table takes the first row", false, true, 16, 10, 12, 0},
           Query{"warmer inside than the table takes the last column", false, true, 22, 30, 14, 0},
       })
    Check(t, q);
}

TEST(TabularCap, CoolingCapacityBeyondTheTable) {
  const TTabularCap t = CoolTable();
  for (
      const Query& q : {
          // From the last row's value down to 0.9 times it at the device's highest outdoor temperature.
          Query{"at the device's highest outdoor temperature", false, true, 16, 45, 0.9 * 10, 0},
          Query{"halfway to it", false, true, 16, 40, 0.95 * 10, 0},
          Query{"clamped inside on the last column", false, true, 25, 45, 0.9 * 12, 0},
          // From the first column's value down to 0.9 times it at indoor 10.
          Query{"colder inside", false, true, 12, 30, 0.9 * 9 + 2 * 0.9 / 4, 0},
          Query{"at indoor 10", false, true, 10, 30, 0.9 * 9, 0},
          Query{"colder inside and hotter outside", false, true, 12, 40,
                (0.9 * 8 + 2 * 0.8 / 4) * 0.95, 0},
          Query{"indoor 85 is outside the envelope", false, true, 85, 30, 0, 1},
          Query{"indoor 85 with table values only", true, true, 85, 30, 0, 3},
          Query{"below the envelope's indoor edge", false, true, 9.5, 30, 0, 1},
          Query{"above the envelope's outdoor edge", false, true, 16, 45.5, 0, 1},
          Query{"below the envelope's outdoor edge", false, true, 16, -6, 0, 1},
          Query{"on the envelope's edges", false, true, 10, -5, 0.9 * 10, 0},
      })
    Check(t, q);
}

TEST(TabularCap, CoolingInputBeyondTheTable) {
  const TTabularCap t = CoolTable();
  // The slope between MaxY - 1 (interpolated: 11 + (10 - 11) * 0.8) and MaxY goes on.
  const double at34 = 11 + (10 - 11) * 0.8;
  for (const Query& q : {
           Query{"one degree above the last row", false, false, 16, 36, at34 + 2 * (10 - at34), 0},
           Query{"inside the table the input is the table's", false, false, 16, 30, 11, 0},
           // Colder inside: the slope of the first degree of columns (9 at 14, 10 at 15).
           Query{"colder inside", false, false, 13, 30, 8, 0},
           // Both: from (36, 13) through the corner (35, 14) one degree back to (34, 15).
           Query{"colder inside and hotter outside", false, false, 13, 36, 9.2 + 2 * (8 - 9.2), 0},
       })
    Check(t, q);
}

TEST(TabularCap, HeatingInsideAndBeyondTheTable) {
  const TTabularCap t = HeatTable();
  for (
      const Query& q : {
          Query{"grid point", true, true, 20, 0, 7, 0},
          Query{"cell centre", true, true, 18, -5, (6 + 5 + 8 + 7) / 4.0, 0},
          Query{"above the last row, table values only", true, true, 20, 8, 0, 4},
          Query{"warmer outside than the table takes the last row", false, true, 20, 12, 9, 0},
          Query{"colder inside than the table takes the first column", false, true, 10, 0, 8, 0},
          // From the first row's value down to 0.9 times it at the device's lowest outdoor temperature.
          Query{"at the device's lowest outdoor temperature", false, true, 20, -20, 0.9 * 5, 0},
          Query{"halfway to it", false, true, 20, -15, 0.95 * 5, 0},
          // From the last column's value down to 0.9 times it at indoor 32.
          Query{"warmer inside", false, true, 28, 0, 6 - 4 * 0.6 / 8, 0},
          Query{"at indoor 32", false, true, 32, 0, 0.9 * 6, 0},
          Query{"indoor -1 is outside the envelope", false, true, -1, 0, 0, 2},
          Query{"outdoor 16 is outside the envelope", false, true, 20, 16, 0, 2},
          Query{"outdoor -21 is outside the envelope", false, true, 20, -21, 0, 2},
          // Input: the slope of the first degree of rows goes on (5 at -10, 5.2 at -9).
          Query{"input colder outside", false, false, 20, -12, 5 - 2 * 0.2, 0},
          // Input warmer inside: the slope of the last degree of columns (4.25 at 23, 4 at 24).
          Query{"input warmer inside", false, false, 26, -10, 4.25 - 3 * 0.25, 0},
          // Both: bilinear over the corner cell of one degree (p 3.5 at -10, q 3.7 at -9).
          Query{"input colder outside and warmer inside", false, false, 26, -12, 3.5 - 2 * 0.2, 0},
      })
    Check(t, q);
}

TEST(TabularCap, ExtrapolationNeverGoesBelowZero) {
  // The input falls 0.8 per degree towards the last row: continued to 45 it would be negative.
  const TTabularCap t(capfix::CoolEnvelope(), true, 100, 2, {14, 22},
                      {{30, 100, {5, 5}}, {35, 100, {1, 1}}});
  Check(t, {"cooling input at 45", false, false, 16, 45, 0, 0});
}

TEST(TabularCap, RampsWhoseEndsCoincideGiveTheirEndValue) {
  // A cooling table starting at indoor 10 asked colder inside, and a heating table ending at
  // indoor 32 asked warmer inside: the ramp has no length; its end value stands.
  TOperatingEnvelope cool = capfix::CoolEnvelope();
  cool.indLow = 8;
  const TTabularCap c(cool, true, 100, 2, {10, 20}, {{20, 100, {10, 12}}, {40, 100, {8, 9}}});
  Check(c, {"cooling below a first column at 10", false, true, 9, 20, 0.9 * 10, 0});
  Check(c, {"and hotter outside too", false, true, 9, 45, 0.9 * 0.9 * 8, 0});

  TOperatingEnvelope heat = capfix::HeatEnvelope();
  heat.indHigh = 35;
  const TTabularCap h(heat, false, 100, 2, {20, 32}, {{-10, 100, {6, 5}}, {10, 100, {9, 8}}});
  Check(h, {"heating above a last column at 32", false, true, 34, 0, 0.9 * 6.5, 0});
  Check(h, {"and colder outside too", false, true, 34, -20, 0.9 * 0.9 * 5, 0});
}

TEST(TabularCap, EmptyTable) {
  const TTabularCap t(capfix::CoolEnvelope(), true, 100, 2, {14, 22}, {});
  Check(t, {"inside the envelope", false, true, 16, 30, 0, 5});
  Check(t, {"table values only", true, true, 16, 30, 0, 3});
  Check(t, {"outside the envelope", false, true, 90, 30, 0, 1});
  EXPECT_EQ(t.GetConnectionRatio(), 0);
  double mn, mx;
  t.GetValMinMax(mn, mx);
  EXPECT_EQ(mn, 2147483647.0);
  EXPECT_EQ(mx, -2147483647.0);
}

TEST(TabularCap, Limits) {
  const TTabularCap t = CoolTable();
  double a, b;
  t.GetXMinMax(a, b);
  EXPECT_EQ(a, 14);
  EXPECT_EQ(b, 20);
  t.GetYMinMax(a, b);
  EXPECT_EQ(a, 20);
  EXPECT_EQ(b, 35);
  t.GetValMinMax(a, b);
  EXPECT_EQ(a, 8);
  EXPECT_EQ(b, 15);
  EXPECT_EQ(t.GetConnectionRatio(), 100);
  EXPECT_EQ(t.GetCapIndex(), 200);
}

TEST(TabularCap, CutCornerOfTheEnvelopeBoundsTheTable) {
  // Upper-left corner cut 4 degrees inside by 10 outside: from (10, 35) to (14, 45).
  TOperatingEnvelope e = capfix::CoolEnvelope();
  e.ownIndMin = 10;
  e.upperLeft = {4, 10};
  const TTabularCap t(e, true, 100, 2, {10, 22}, {{20, 100, {10, 10}}, {40, 100, {10, 10}}});
  Check(t, {"beyond the cut", false, true, 11, 40, 0, 1});
  Check(t, {"on the cut line", false, true, 12, 40, 10, 0});
  Check(t, {"below the cut", false, true, 11, 37, 10, 0});
}
