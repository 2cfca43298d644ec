/*
 * Checks TOperatingEnvelope as plain geometry, with no catalogue behind it: a pair of indoor and
 * outdoor temperatures is inside when it lies in the rectangle and not beyond the cutting line of
 * a corner. Plain() supplies an uncut rectangle, a test changes the fields it is about, and
 * ExpectPoints runs a table of points through Contains. The tables set points on an edge or line
 * against points just beyond it, so a shifted line or a strict comparison fails.
 */
#include "catalog/OperatingEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Indoor 10..30, outdoor -5..43, the unit's own limits on the rectangle's edges (no stretch).
TOperatingEnvelope Plain() {
  TOperatingEnvelope e;
  e.indLow = 10;
  e.indHigh = 30;
  e.outLow = -5;
  e.outHigh = 43;
  e.ownIndMin = 10;
  e.ownIndMax = 30;
  return e;
}

struct Point {
  double I, O;
  bool inside;
};

// Uses EXPECT, so one wrong point does not hide the rest; the message carries the coordinates
// because all points fail on the same source line.
void ExpectPoints(const TOperatingEnvelope& e, std::initializer_list<Point> pts) {
  for (const Point& p : pts)
    EXPECT_EQ(e.Contains(p.I, p.O), p.inside) << "indoor " << p.I << ", outdoor " << p.O;
}

}  // namespace

TEST(OperatingEnvelope, RectangleEdgesAreInside) {
  ExpectPoints(Plain(), {{10, -5, true},
                         {30, 43, true},
                         {20, 43, true},
                         {9.9, 20, false},
                         {30.1, 20, false},
                         {20, -5.1, false},
                         {20, 43.1, false}});
  // Comparisons with NaN are false, so a check that only looks for values below or above the
  // limits would let it through. It has to count as outside on either axis.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(Plain().Contains(nan, 20));
  EXPECT_FALSE(Plain().Contains(20, nan));
}

TEST(OperatingEnvelope, EachCornerCutsItsTriangle) {
  TOperatingEnvelope e = Plain();
  // The first extent runs along the indoor axis, the second along the outdoor axis, both measured
  // from the corner. At indoor 12 this line stands at 40 + 3 x 2 / 4 = 41.5, which is the point
  // tested below.
  e.upperLeft = {4, 3};    // (10, 40) to (14, 43)
  e.upperRight = {5, 10};  // (25, 43) to (30, 33)
  e.lowerRight = {5, 10};  // (25, -5) to (30, 5)
  e.lowerLeft = {2, 4};    // (10, -1) to (12, -5)
  ExpectPoints(e, {
                      // upper-left: on the line inside, beyond it outside
                      {10, 40, true},
                      {10, 41, false},
                      {12, 41.5, true},
                      {12, 41.6, false},
                      {13.9, 43, false},
                      {14, 43, true},
                      // upper-right
                      {30, 33, true},
                      {30, 34, false},
                      {27.5, 38, true},
                      {27.5, 38.1, false},
                      {25, 43, true},
                      // lower-right
                      {30, 5, true},
                      {30, 4, false},
                      {27.5, 0, true},
                      {27.5, -0.1, false},
                      // lower-left
                      {10, -1, true},
                      {10, -2, false},
                      {11, -3, true},
                      {11, -3.1, false},
                      // the middle is untouched
                      {20, 20, true},
                  });
}

TEST(OperatingEnvelope, NegativeExtentsCutLikePositiveOnesAndZeroExtentsDoNotCut) {
  TOperatingEnvelope pos = Plain(), neg = Plain(), zero = Plain();
  pos.upperLeft = {4, 3};
  neg.upperLeft = {-4, -3};
  // With one extent zero there is no triangle, so the corner point itself must stay inside.
  zero.upperLeft = {4, 0};
  zero.lowerRight = {0, 10};
  // The grid has points on both sides of the line: at indoor 13.5 it stands at 42.625, so 42 is
  // inside and 43 is not.
  for (double I : {10.0, 11.0, 12.0, 13.5})
    for (double O : {39.0, 40.5, 41.0, 42.0, 43.0})
      EXPECT_EQ(pos.Contains(I, O), neg.Contains(I, O)) << I << " " << O;
  EXPECT_TRUE(zero.Contains(10, 43));
  EXPECT_TRUE(zero.Contains(30, -5));
}

TEST(OperatingEnvelope, CornersStretchWhereTheRectangleReachesBeyondTheUnitsLimits) {
  TOperatingEnvelope e = Plain();
  e.indHigh = 80;    // cooling rectangles always reach 80 inside
  e.ownIndMin = 14;  // the rectangle starts 4 below the unit's limit
  e.ownIndMax = 25;  // and ends 55 above it
  e.upperLeft = {4, 3};
  e.upperRight = {5, 1};
  // Only the outdoor extent is stretched; the indoor one keeps its 4 or 5 degrees. The left line
  // therefore runs from (10, 37) to (14, 43) and passes (12, 40), and the right one from (75, 43)
  // to (80, 31).
  EXPECT_DOUBLE_EQ(e.LeftCornerHeight(e.upperLeft), 6.0);     // 3 x (4 + 4) / 4
  EXPECT_DOUBLE_EQ(e.RightCornerHeight(e.upperRight), 12.0);  // 1 x (5 + 55) / 5
  ExpectPoints(e, {{10, 37, true},
                   {10, 37.5, false},
                   {12, 40, true},
                   {12, 40.1, false},
                   {80, 31, true},
                   {80, 31.5, false},
                   {75, 43, true}});
  // A limit inside the rectangle on the other side does not stretch.
  TOperatingEnvelope f = Plain();
  // The unit's limits now lie outside 10..30, by 2 and by 5. Counted as negative distances they
  // would shrink the heights to 1.5 and 0, so they must count as zero.
  f.ownIndMin = 8;
  f.ownIndMax = 35;
  f.upperLeft = {4, 3};
  f.upperRight = {5, 1};
  EXPECT_DOUBLE_EQ(f.LeftCornerHeight(f.upperLeft), 3.0);
  EXPECT_DOUBLE_EQ(f.RightCornerHeight(f.upperRight), 1.0);
}
