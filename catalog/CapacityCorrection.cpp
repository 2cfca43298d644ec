/*
 * Turns catalogue rows into correction factors, one for piping length and height and one for the
 * outdoor temperature. The constructors reduce the rows to points and sort them by x. Both
 * look-ups rely on that order: they walk up to the first point at or beyond the asked value and
 * interpolate from the point before it.
 */
#include "catalog/CapacityCorrection.h"

#include <algorithm>
#include <cmath>

#include "db/ObjectList.h"

namespace {

// The stable sort keeps points of equal x in their input order, so the look-ups give the same
// result on every run.
void SortByX(std::vector<TCorrectionPoint>& points) {
  std::stable_sort(points.begin(), points.end(),
                   [](const TCorrectionPoint& a, const TCorrectionPoint& b) { return a.x < b.x; });
}

}  // namespace

TVarCapList::TVarCapList(const Cls_ConnectedOutdoorDevice* TheOutdoor,
                         std::vector<TCorrectionPoint> ThePoints, int TheCorrType)
    : v_CorrType(TheCorrType), v_Outdoor(TheOutdoor), v_Table(std::move(ThePoints)) {
  SortByX(v_Table);
}

TVarCapList::TVarCapList(const Cls_ConnectedOutdoorDevice* TheOutdoor, const ObjectList& TheTable,
                         int TheCorrType)
    : v_CorrType(TheCorrType), v_Outdoor(TheOutdoor) {
  // Rows of other types are dropped here, so a list answers for one correction type.
  for (Cls_CapVariation* r : TheTable.As<Cls_CapVariation>())
    if (r->GetType() == TheCorrType) v_Table.push_back({r->GetLength(), r->GetCorr()});
  SortByX(v_Table);
}

// The curve starts at an implied point of length 0 and factor 1; past the last row its factor
// holds. With rows (10, 0.98) and (20, 0.94), length 15 gives 0.98 + 5 * -0.04 / 10 = 0.96.
double TVarCapList::GetCorrection(int nLength, int nHeight, bool bLimitTo1) const {
  if (nLength == 0) return 1.0;
  double prevLength = 0, prevCorr = 1.0;
  double result = 1.0;
  for (const TCorrectionPoint& p : v_Table) {
    const double length = std::nearbyint(p.x);
    if (length < nLength) {
      prevLength = length;
      prevCorr = result = p.corr;
      continue;
    }
    // The second test matters for a negative nLength: a row at 0 then equals the starting
    // prevLength, and the interpolation would divide by zero.
    if (length == nLength || length == prevLength)
      result = p.corr;
    else
      result = prevCorr + (nLength - prevLength) * (p.corr - prevCorr) / (length - prevLength);
    break;
  }
  if (v_CorrType == kCooling) {
    if (nHeight > 0)
      result *= 0.98;
    else if (nHeight < 0 && v_Outdoor && nLength >= 40)
      result *= 1.015;
  }
  // The cap comes after the height factor, so 0.99 * 1.015 = 1.00485 still ends as 1.
  if (bLimitTo1 && result > 1) result = 1.0;
  return result;
}

TFreezeUp::TFreezeUp(const Cls_OutdoorUnit* TheOutdoor, std::vector<TCorrectionPoint> ThePoints)
    : v_Outdoor(TheOutdoor), v_Table(std::move(ThePoints)) {
  SortByX(v_Table);
}

TFreezeUp::TFreezeUp(const Cls_OutdoorUnit* TheOutdoor, const ObjectList& TheTable)
    : v_Outdoor(TheOutdoor) {
  for (Cls_FreezeUp* r : TheTable.As<Cls_FreezeUp>())
    v_Table.push_back({r->GetTemp(), r->GetCorr()});
  SortByX(v_Table);
}

double TFreezeUp::GetCorrection(double TheTemp) const {
  if (v_Table.empty()) return 1.0;
  if (TheTemp < v_Table.front().x) return v_Table.front().corr;
  if (TheTemp > v_Table.back().x) return v_Table.back().corr;
  for (size_t i = 0; i < v_Table.size(); ++i) {
    const TCorrectionPoint& p = v_Table[i];
    if (p.x < TheTemp) continue;
    if (p.x == TheTemp || i == 0) return p.corr;
    const TCorrectionPoint& q = v_Table[i - 1];
    // Here q.x < TheTemp < p.x, so the divisor is positive even when the table holds equal
    // temperatures.
    return q.corr + (TheTemp - q.x) * (p.corr - q.corr) / (p.x - q.x);
  }
  return v_Table.back().corr;  // NaN
}
