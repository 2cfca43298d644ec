#include "catalog/WaterCooled.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The rows of lst that are geothermal rows, stably sorted by entering water temperature.
void SortGeoRows(ObjectList& lst) {
  std::vector<CTObject*> v(lst.begin(), lst.end());
  std::stable_sort(v.begin(), v.end(), [](CTObject* a, CTObject* b) {
    return static_cast<Cls_GeoCorrection*>(a)->GetEWT() < static_cast<Cls_GeoCorrection*>(b)->GetEWT();
  });
  for (int i = 0; i < lst.Count(); ++i) lst.SetItems(i, v[static_cast<std::size_t>(i)]);
}

std::unique_ptr<ObjectList> OnlyGeoRows(std::unique_ptr<ObjectList> lst) {
  auto out = std::make_unique<ObjectList>();
  if (!lst) return out;
  for (CTObject* o : *lst)
    if (dynamic_cast<Cls_GeoCorrection*>(o))
      out->Add(o);
    else
      delete o;
  lst->Clear();
  return out;
}

}  // namespace

Cls_OutdoorUnitWaterCooled::~Cls_OutdoorUnitWaterCooled() { ClearGeoCache(); }

void Cls_OutdoorUnitWaterCooled::ClearGeoCache() { ObjectList::ReleaseList(v_GeoCorrections); }

std::unique_ptr<ObjectList> Cls_OutdoorUnitWaterCooled::GetAllGeoCorrections() {
  std::unique_ptr<ObjectList> lst = OnlyGeoRows(GetAllGeoCorrection());
  SortGeoRows(*lst);
  return lst;
}

double Cls_OutdoorUnitWaterCooled::GetGeoCorrection(double InletTemp, double Height) {
  if (!v_GeoCorrections) v_GeoCorrections = GetAllGeoCorrections().release();
  return GeoCorrectionOver(*v_GeoCorrections, InletTemp, Height);
}

double Cls_OutdoorUnitWaterCooled::GeoCorrectionOver(const ObjectList& rows, double InletTemp, double Height) {
  const int n = rows.Count();
  if (n == 0) return kNoPipeLengthLimit;
  auto row = [&](int i) { return rows.ItemAs<Cls_GeoCorrection>(i); };

  // Colder water than the first row reads the first row; warmer than the last is not limited.
  double t = InletTemp;
  if (t < row(0)->GetEWT()) t = row(0)->GetEWT();
  if (t > row(n - 1)->GetEWT()) return kNoPipeLengthLimit;

  int lower = 0;
  while (lower + 1 < n && row(lower + 1)->GetEWT() <= t) ++lower;
  const Cls_GeoCorrection* lo = row(lower);
  double height1 = lo->GetHeight1(), height2 = lo->GetHeight2();
  double maxLength1 = lo->GetMaxPipeLength1(), maxLength2 = lo->GetMaxPipeLength2();
  if (lower + 1 < n) {
    const Cls_GeoCorrection* up = row(lower + 1);
    const double span = up->GetEWT() - lo->GetEWT();
    const double f = span > 0.0 ? (t - lo->GetEWT()) / span : 0.0;
    height1 += f * (up->GetHeight1() - lo->GetHeight1());
    height2 += f * (up->GetHeight2() - lo->GetHeight2());
    maxLength1 += f * (up->GetMaxPipeLength1() - lo->GetMaxPipeLength1());
    maxLength2 += f * (up->GetMaxPipeLength2() - lo->GetMaxPipeLength2());
  }

  if (Height > height1) return 0.0;
  if (Height < height2) return kNoPipeLengthLimit;
  // The length falls along the ramp from Height2 to Height1. Where the two heights coincide
  // the ramp has no length: its end at Height1 holds.
  const double rise = height2 - height1;
  if (rise == 0.0) return maxLength1;
  const double length = maxLength1 + (maxLength2 - maxLength1) * (Height - height1) / rise;
  return std::isfinite(length) ? length : maxLength1;
}
