#include "catalog/TabularCap.h"

#include <algorithm>

#include "db/ObjectList.h"

namespace {

// A ramp from value vAt at xAt to value vEnd at xEnd, evaluated at x. When the two ends
// coincide the ramp has no length; its end value stands for it.
double Ramp(double vAt, double xAt, double vEnd, double xEnd, double x) {
  const double d = xAt - xEnd;
  if (d == 0) return vEnd;
  return vEnd + (x - xEnd) * (vAt - vEnd) / d;
}

double NotNegative(double v) { return v < 0 ? 0.0 : v; }

}  // namespace

TTabularCap::TTabularCap(const TOperatingEnvelope& Envelope, bool InCooling, double TheCapIndex,
                         int TempULimit, const TTabTable& TempData, std::vector<TTabRowValues> Rows)
    : v_InCooling(InCooling),
      v_TempULimit(std::clamp(TempULimit, 0, 7)),
      v_Envelope(Envelope),
      v_Table(std::move(Rows)),
      v_TempData(TempData),
      v_CapIndex(TheCapIndex) {}

TTabularCap::TTabularCap(const TOperatingEnvelope& Envelope, double TheCapIndex,
                         const Cls_Tabular& TheTemps, const ObjectList& TheTable)
    : v_InCooling(TheTemps.GetIsCooling()), v_Envelope(Envelope), v_CapIndex(TheCapIndex) {
  TheTemps.GetTempRow(v_TempULimit, v_TempData);
  v_TempULimit = std::clamp(v_TempULimit, 0, 7);
  v_Table.reserve(TheTable.Count());
  for (Cls_Tabular* r : TheTable.As<Cls_Tabular>())
    v_Table.push_back({r->GetSelect(), r->GetGeneric(), r->GetDataRow()});
  std::stable_sort(
      v_Table.begin(), v_Table.end(),
      [](const TTabRowValues& a, const TTabRowValues& b) { return a.select < b.select; });
}

void TTabularCap::GetXMinMax(double& MinX, double& MaxX) const {
  if (v_TempULimit <= 0) {
    MinX = MaxX = 0;
    return;
  }
  MinX = v_TempData[0];
  MaxX = v_TempData[v_TempULimit - 1];
}

void TTabularCap::GetYMinMax(double& MinY, double& MaxY) const {
  if (v_Table.empty()) {
    MinY = MaxY = 0;
    return;
  }
  MinY = v_Table.front().select;
  MaxY = v_Table.back().select;
}

void TTabularCap::GetValMinMax(double& MinVal, double& MaxVal) const {
  MinVal = 2147483647.0;
  MaxVal = -2147483647.0;
  for (const TTabRowValues& r : v_Table)
    for (int k = 0; k < v_TempULimit; ++k) {
      MinVal = std::min(MinVal, r.data[k]);
      MaxVal = std::max(MaxVal, r.data[k]);
    }
}

double TTabularCap::RowValue(int i, double RA) const {
  return Cls_Tabular::ValAt(v_Table[i].data, RA, v_TempULimit, v_TempData);
}

double TTabularCap::Interpolate(double OA, double RA, int& nErrCode) const {
  int prev = 0;
  for (int i = 0; i < static_cast<int>(v_Table.size()); ++i) {
    if (v_Table[i].select >= OA) {
      const double v = RowValue(i, RA);
      const double s0 = v_Table[prev].select, s1 = v_Table[i].select;
      if (s1 == s0) return v;
      const double v0 = RowValue(prev, RA);
      return v0 + (v - v0) * (OA - s0) / (s1 - s0);
    }
    prev = i;
  }
  nErrCode = kErrNoRow;
  return 0.0;
}

double TTabularCap::GetCapAt(bool InTableValues, bool NeedCapacities, double RATemp, double OATemp,
                             int& nErrCode) const {
  nErrCode = kErrNone;
  double MinX, MaxX, MinY, MaxY;
  GetXMinMax(MinX, MaxX);
  GetYMinMax(MinY, MaxY);

  if (InTableValues) {
    if (RATemp < MinX || RATemp > MaxX || OATemp < MinY || OATemp > MaxY) {
      nErrCode = v_InCooling ? kErrCoolTable : kErrHeatTable;
      return 0.0;
    }
    if (v_Envelope.IsOutside(RATemp, OATemp)) {
      nErrCode = v_InCooling ? kErrCoolEnvelope : kErrHeatEnvelope;
      return 0.0;
    }
    return NotNegative(Interpolate(OATemp, RATemp, nErrCode));
  }

  if (v_Envelope.IsOutside(RATemp, OATemp)) {
    nErrCode = v_InCooling ? kErrCoolEnvelope : kErrHeatEnvelope;
    return 0.0;
  }
  double RA = RATemp, OA = OATemp;
  if (v_InCooling) {
    if (RA > MaxX) RA = MaxX;
    if (OA < MinY) OA = MinY;
    if (OA <= MaxY && RA >= MinX) return NotNegative(Interpolate(OA, RA, nErrCode));
    return NeedCapacities ? CoolCapacityBeyond(OA, RA, nErrCode)
                          : CoolInputBeyond(OA, RA, nErrCode);
  }
  if (RA < MinX) RA = MinX;
  if (OA > MaxY) OA = MaxY;
  if (OA >= MinY && RA <= MaxX) return NotNegative(Interpolate(OA, RA, nErrCode));
  return NeedCapacities ? HeatCapacityBeyond(OA, RA, nErrCode) : HeatInputBeyond(OA, RA, nErrCode);
}

// Cooling capacity beyond the table: hotter outside than the last row, or colder inside than
// the first column. Inside it falls linearly from the first column's value to 0.9 times that
// at 10 degrees; outside from the last row's value to 0.9 times that at the device's highest
// outdoor temperature.
double TTabularCap::CoolCapacityBeyond(double OA, double RA, int& nErrCode) const {
  double MinX, MaxX, MinY, MaxY;
  GetXMinMax(MinX, MaxX);
  GetYMinMax(MinY, MaxY);
  const double indoorEnd = TOperatingEnvelope::kCoolingIndoorFloor;
  if (OA > MaxY) {
    double e;
    if (RA >= MinX) {
      e = Interpolate(MaxY, RA, nErrCode);
    } else {
      const double e0 = Interpolate(MaxY, MinX, nErrCode);
      e = Ramp(e0, MinX, kRampFactor * e0, indoorEnd, RA);
    }
    return NotNegative(Ramp(e, MaxY, kRampFactor * e, v_Envelope.outHigh, OA));
  }
  const double e0 = Interpolate(OA, MinX, nErrCode);
  return NotNegative(Ramp(e0, MinX, kRampFactor * e0, indoorEnd, RA));
}

// Cooling power input beyond the table: the slope of the last degree inside the table goes on,
// along the line from the point asked through the table's corner when it is also colder inside.
double TTabularCap::CoolInputBeyond(double OA, double RA, int& nErrCode) const {
  double MinX, MaxX, MinY, MaxY;
  GetXMinMax(MinX, MaxX);
  GetYMinMax(MinY, MaxY);
  if (OA > MaxY) {
    const double y1 = MaxY - 1, y2 = MaxY;
    double x1 = RA, x2 = RA;
    if (RA < MinX) {
      x2 = MinX;
      x1 = MinX - (RA - MinX) / (OA - MaxY);
    }
    const double g1 = Interpolate(y1, x1, nErrCode);
    const double g2 = Interpolate(y2, x2, nErrCode);
    return NotNegative(g1 + (OA - y1) * (g2 - g1) / (y2 - y1));
  }
  const double x1 = MinX, x2 = MinX + 1;
  const double g1 = Interpolate(OA, x1, nErrCode);
  const double g2 = Interpolate(OA, x2, nErrCode);
  return NotNegative(g1 + (RA - x1) * (g2 - g1) / (x2 - x1));
}

// Heating capacity beyond the table: colder outside than the first row, or warmer inside than
// the last column. Inside it falls to 0.9 times the last column's value at 32 degrees; outside
// to 0.9 times the first row's value at the device's lowest outdoor temperature.
double TTabularCap::HeatCapacityBeyond(double OA, double RA, int& nErrCode) const {
  double MinX, MaxX, MinY, MaxY;
  GetXMinMax(MinX, MaxX);
  GetYMinMax(MinY, MaxY);
  const double indoorEnd = TOperatingEnvelope::kHeatingIndoorCeiling;
  if (OA < MinY) {
    double e;
    if (RA <= MaxX) {
      e = Interpolate(MinY, RA, nErrCode);
    } else {
      const double e0 = Interpolate(MinY, MaxX, nErrCode);
      e = Ramp(e0, MaxX, kRampFactor * e0, indoorEnd, RA);
    }
    return NotNegative(Ramp(e, MinY, kRampFactor * e, v_Envelope.outLow, OA));
  }
  const double e0 = Interpolate(OA, MaxX, nErrCode);
  return NotNegative(Ramp(e0, MaxX, kRampFactor * e0, indoorEnd, RA));
}

// Heating power input beyond the table: the slope of the first degree of the table goes on,
// bilinearly over the corner cell of one degree by one degree when it is also warmer inside.
double TTabularCap::HeatInputBeyond(double OA, double RA, int& nErrCode) const {
  double MinX, MaxX, MinY, MaxY;
  GetXMinMax(MinX, MaxX);
  GetYMinMax(MinY, MaxY);
  if (OA < MinY) {
    const double y1 = MinY, y2 = MinY + 1;
    if (RA <= MaxX) {
      const double g1 = Interpolate(y1, RA, nErrCode);
      const double g2 = Interpolate(y2, RA, nErrCode);
      return NotNegative(g1 + (OA - y1) * (g2 - g1) / (y2 - y1));
    }
    const double x1 = MaxX - 1, x2 = MaxX;
    const double a1 = Interpolate(y1, x1, nErrCode), a2 = Interpolate(y1, x2, nErrCode);
    const double b1 = Interpolate(y2, x1, nErrCode), b2 = Interpolate(y2, x2, nErrCode);
    const double p = a1 + (a2 - a1) * (RA - x1);
    const double q = b1 + (b2 - b1) * (RA - x1);
    return NotNegative(p + (OA - y1) * (q - p));
  }
  const double x1 = MaxX - 1, x2 = MaxX;
  const double g1 = Interpolate(OA, x1, nErrCode);
  const double g2 = Interpolate(OA, x2, nErrCode);
  return NotNegative(g1 + (RA - x1) * (g2 - g1) / (x2 - x1));
}
