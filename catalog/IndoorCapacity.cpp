// The capacity look-ups of an indoor unit.
//
// An indoor unit's table rows are read once per object, sorted by evaporating temperature and
// split: the header rows (cooling wet bulbs, cooling dry bulbs, heating temperatures) become
// the three headers, every distinct evaporating temperature of the cooling value rows becomes
// a capacity set. The first set (the lowest temperature) is the default set; it holds
// absolute values, the others may hold factors of it. Every computed column value is kept
// in its set.

#include <algorithm>

#include "base/TAir.h"
#include "catalog/IndoorUnit.h"

namespace {

// Linear interpolation of f over the header columns 1..n at t (t inside [T1, Tn], n >= 2).
template <class F>
double InterpolateOverHeader(double t, int n, const TTabTable& header, F&& f) {
  // Header columns count from 1 while the array counts from 0. With header 14, 16, 18, 20 and t =
  // 17 the loop stops at j = 3, so columns 2 and 3 enclose t. The test j < n keeps the last pair
  // as the upper limit.
  int j = 2;
  while (j < n && t > header[static_cast<std::size_t>(j - 1)]) ++j;
  // The header must rise strictly, because t1 - t0 is the divisor below.
  const double t0 = header[static_cast<std::size_t>(j - 2)];
  const double t1 = header[static_cast<std::size_t>(j - 1)];
  const double c0 = f(j - 1);
  // For t = 17 between 16 and 18 this adds half the difference of the two column values. A t equal
  // to a header value gives that column's own value.
  return c0 + (t - t0) * (f(j) - c0) / (t1 - t0);
}

// Absolute and factor rows count alike when sets are created and bound; only GetTC tells the two
// forms apart.
bool IsTotalType(int t) {
  return t == Cls_IndoorUnit::rtTotalCool || t == Cls_IndoorUnit::rtTotalCoolFactor;
}
bool IsSensibleType(int t) {
  return t == Cls_IndoorUnit::rtSensibleCool || t == Cls_IndoorUnit::rtSensibleCoolFactor;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TCacheCapacities

bool TCacheCapacities::CanGiveTotals(const TCacheCapacities& DefaultCap) const {
  // Reads only rows that are already bound, so DefaultCap must have passed through
  // GetCachedCapacities before a factor set is tested; unbound, its v_Total is null and the answer
  // is false.
  if (!v_Total) return false;
  if (v_Total->GetType() == Cls_IndoorUnit::rtTotalCool) return true;
  return &DefaultCap != this && DefaultCap.v_Total &&
         DefaultCap.v_Total->GetType() == Cls_IndoorUnit::rtTotalCool;
}

double TCacheCapacities::GetTC(int TempIndex, TCacheCapacities& DefaultCap) {
  if (TempIndex < 1 || TempIndex > 7 || !v_Total) return 0;
  // A reference into the array, so the assignments below store the result for later calls. A
  // computed 0 looks like "not computed" and is simply worked out again.
  double& cached = v_TotalCool[static_cast<std::size_t>(TempIndex - 1)];
  if (cached != 0) return cached;
  const double col = v_Total->GetDataVal(TempIndex);
  if (v_Total->GetType() == Cls_IndoorUnit::rtTotalCool)
    cached = col;
  else if (CanGiveTotals(DefaultCap))
    cached = col * DefaultCap.GetTC(TempIndex, DefaultCap);
  return cached;
}

double TCacheCapacities::GetSC(int TempIndex, TCacheCapacities& DefaultCap) {
  if (TempIndex < 1 || TempIndex > 7 || !v_Sensible) return 0;
  double& cached = v_SensibleCool[static_cast<std::size_t>(TempIndex - 1)];
  if (cached != 0) return cached;
  const double col = v_Sensible->GetDataVal(TempIndex);
  if (v_Sensible->GetType() == Cls_IndoorUnit::rtSensibleCool) {
    // A default set whose sensible row is a factor has no base to scale, so it matches neither
    // branch and yields 0.
    cached = col;
  } else if (&DefaultCap != this) {
    const double tcd = DefaultCap.GetTC(TempIndex, DefaultCap);
    const double scd = DefaultCap.GetSC(TempIndex, DefaultCap);
    // Guards the division, as the default set gives 0 when it has no usable total for this column.
    if (tcd != 0) {
      // With defaults of 10 total and 7 sensible, a factor of 1.2 gives 0.84, and a set total of 8
      // then gives 6.72. A factor of 1.5 would give 1.05 and is capped, so the sensible part
      // cannot exceed the total.
      const double ratio = std::min(1.0, col * scd / tcd);
      cached = GetTC(TempIndex, DefaultCap) * ratio;
    }
  }
  return cached;
}

// ---------------------------------------------------------------------------------------------
// Loading

bool Cls_IndoorUnit::IsNewTe(const std::vector<std::unique_ptr<TCacheCapacities>>& Sets,
                             double TE) {
  // Exact comparison, as in GetCachedCapacities: 6.0 and 6.01 are two sets.
  for (const auto& s : Sets)
    if (s->v_TE == TE) return false;
  return true;
}

void Cls_IndoorUnit::LoadCapacityTables() {
  if (v_tablesLoaded) return;
  // An empty result counts as loaded too, so a unit stored later shows its rows only after
  // ClearCache.
  v_tablesLoaded = true;
  // A unit that is not (or no longer) stored has no rows; the look-ups then answer their
  // "no data" results rather than raise.
  std::unique_ptr<ObjectList> rows =
      IsStored() ? GetAllIndTabularCap() : std::make_unique<ObjectList>();
  // The order matters beyond this method: front() is taken as the default set, and GetNextTE
  // returns the first higher temperature it meets.
  rows->Sort(Cls_Tabular::CompareTabular);
  for (CTObject* o : *rows) {
    // Takes ownership of the object. A header row is freed at the end of its pass, a value row
    // moves into v_IndTabCapacities.
    std::unique_ptr<Cls_IndTabularCap> row(static_cast<Cls_IndTabularCap*>(o));
    const int type = row->GetType();
    if (Cls_Tabular::IsHeaderType(type)) {
      int n = 0;
      TTabTable values{};
      row->GetTempRow(n, values);
      // The look-ups read header[n - 1], so a larger count would run past the array.
      n = std::min(n, 7);  // a row has seven columns
      if (type == rtCoolHeader) {
        v_CoolTempIndex = n;
        v_CoolTempdata = values;
      } else if (type == rtHeatHeader) {
        v_HeatTempIndex = n;
        v_HeatTempData = values;
      } else {
        v_CoolDBTempIndex = n;
        v_CoolDBTempData = values;
      }
      continue;  // the header row leaves the list
    }
    // A sensible row alone also creates a set; such a set has no total row and makes GetTCoolCap
    // report kErrNoRow. Rows of other types are kept but create no set.
    if ((IsTotalType(type) || IsSensibleType(type)) && IsNewTe(v_CachedCapacities, row->GetTe()))
      v_CachedCapacities.push_back(std::make_unique<TCacheCapacities>(row->GetTe()));
    v_IndTabCapacities.push_back(std::move(row));
  }
  // By now the rows belong to v_IndTabCapacities or are freed, so the list must drop its pointers.
  rows->Clear();
  // The rows came sorted, so the sets are ascending as well.
}

void Cls_IndoorUnit::ClearCache() {
  // The sets go before the rows because they point into them. Set pointers handed out by
  // GetCachedCapacities are invalid from here on.
  v_CachedCapacities.clear();
  v_IndTabCapacities.clear();
  v_CoolTempIndex = v_CoolDBTempIndex = v_HeatTempIndex = 0;
  v_CoolTempdata = {};
  v_CoolDBTempData = {};
  v_HeatTempData = {};
  v_tablesLoaded = false;
}

TCacheCapacities* Cls_IndoorUnit::GetCachedCapacities(double TE) {
  LoadCapacityTables();
  if (v_CachedCapacities.empty()) return nullptr;
  TCacheCapacities* set = v_CachedCapacities.front().get();
  double bindTE = TE;
  // kDefaultTE is a marker and matches no row, so the real temperature of the set has to be used
  // for binding.
  if (TE == kDefaultTE) {
    bindTE = set->v_TE;
  } else {
    for (const auto& s : v_CachedCapacities)
      if (s->v_TE == TE) {
        set = s.get();
        break;
      }
  }
  // Binding happens on first use; a non-null v_Total marks it as done. If several rows of one kind
  // share the temperature, the last one is kept.
  if (!set->v_Total) {
    for (const auto& row : v_IndTabCapacities) {
      if (row->GetTe() != bindTE) continue;
      if (IsTotalType(row->GetType()))
        set->v_Total = row.get();
      else if (IsSensibleType(row->GetType()))
        set->v_Sensible = row.get();
    }
  }
  return set;
}

// ---------------------------------------------------------------------------------------------
// Look-ups

double Cls_IndoorUnit::GetTCoolCap(double TE, double DBRoomTemp, double RoomRH, const TAir& Air,
                                   int& ErrCode) {
  return GetTCoolCap(TE, Air.ConvertDBRH2WB(DBRoomTemp, RoomRH), ErrCode);
}

double Cls_IndoorUnit::GetTCoolCap(double TE, double WBRoomTemp, int& ErrCode) {
  LoadCapacityTables();
  const int n = v_CoolTempIndex;
  // Both ends of the header are inside the range; there is no extrapolation beyond them.
  if (n <= 0 || WBRoomTemp < v_CoolTempdata[0] ||
      WBRoomTemp > v_CoolTempdata[static_cast<std::size_t>(n - 1)]) {
    ErrCode = kErrCoolTable;
    return 0;
  }
  ErrCode = kErrNone;
  // The set for TE first, then the default set, so that the default set is bound before any
  // value is read.
  TCacheCapacities* set = GetCachedCapacities(TE);
  // When TE has no set of its own, both calls return the default set, and it is this one that
  // binds its rows if they are still unbound.
  TCacheCapacities* def = GetCachedCapacities(kDefaultTE);
  // Interpolation needs two columns; here the result is 0 while ErrCode stays kErrNone.
  if (!set || !def || n <= 1) return 0;
  if (!set->CanGiveTotals(*def)) {
    ErrCode = kErrNoRow;
    return 0;
  }
  // Say the columns at 16 and 18 hold default totals 10 and 12 and the set has factors 0.8 and
  // 0.9. They become 8 and 10.8, and a wet bulb of 17 gives 9.4.
  return InterpolateOverHeader(WBRoomTemp, n, v_CoolTempdata,
                               [&](int k) { return set->GetTC(k, *def); });
}

double Cls_IndoorUnit::GetTableValue(int nType, bool bCooling, int& ErrCode, double Temp) {
  ErrCode = kErrNoRow;
  LoadCapacityTables();
  // The first row of the type decides, which is the one with the lowest evaporating temperature;
  // later rows are not tried even if its value is 0.
  for (const auto& row : v_IndTabCapacities) {
    if (row->GetType() != nType) continue;
    const double v = bCooling ? row->GetValAt(Temp, v_CoolTempIndex, v_CoolTempdata)
                              : row->GetValAt(Temp, v_HeatTempIndex, v_HeatTempData);
    // A value of 0 or less is reported as an error of the header in use, yet still returned.
    ErrCode = v > 0 ? kErrNone : (bCooling ? kErrCoolTable : kErrHeatTable);
    return v;
  }
  return 0;
}

double Cls_IndoorUnit::GetCorrTableValue(int nType, double TE, int& ErrCode, double Temp) {
  ErrCode = kErrNoRow;
  LoadCapacityTables();
  for (const auto& row : v_IndTabCapacities) {
    // Needs an exact temperature: there is no fallback to the default set, and kDefaultTE has no
    // special meaning here. A factor row gives its bare factor.
    if (row->GetType() != nType || row->GetTe() != TE) continue;
    const double v = row->GetValAt(Temp, v_CoolTempIndex, v_CoolTempdata);
    ErrCode = v > 0 ? kErrNone : kErrCoolTable;
    return v;
  }
  return 0;
}

double Cls_IndoorUnit::GetTCoolCap(double WBRoomTemp, int& ErrCode) {
  return GetTableValue(rtTotalCool, true, ErrCode, WBRoomTemp);
}

double Cls_IndoorUnit::GetHeatCap(double RoomTemp, int& ErrCode) {
  return GetTableValue(rtHeatCap, false, ErrCode, RoomTemp);
}

double Cls_IndoorUnit::GetHeatPI(double RoomTemp, int& ErrCode) {
  return GetTableValue(rtHeatPI, false, ErrCode, RoomTemp);
}

double Cls_IndoorUnit::GetCoolPI(double WBRoomTemp, int& ErrCode) {
  return GetTableValue(rtCoolPI, true, ErrCode, WBRoomTemp);
}

double Cls_IndoorUnit::GetHydroboxCapIndex(double WaterTemp) {
  int err = 0;
  // The water temperature is looked up along the heating header. The error code is dropped, so 0
  // is the caller's only sign of failure.
  return GetTableValue(rtHydroboxIndex, false, err, WaterTemp);
}

double Cls_IndoorUnit::GetDBCoolCap(int TableType, double WBRoomTemp) {
  int err = 0;
  return GetTableValue(TableType, true, err, WBRoomTemp);
}

double Cls_IndoorUnit::GetCorrDBCoolCap(int TableType, double TE, double WBRoomTemp) {
  int err = 0;
  return GetCorrTableValue(TableType, TE, err, WBRoomTemp);
}

double Cls_IndoorUnit::GetCoolDBTemp(double WBRoomTemp, int& ErrCode) {
  LoadCapacityTables();
  const int n = v_CoolTempIndex;
  if (n <= 0 || WBRoomTemp < v_CoolTempdata[0] ||
      WBRoomTemp > v_CoolTempdata[static_cast<std::size_t>(n - 1)]) {
    ErrCode = kErrCoolTable;
    return 0;
  }
  ErrCode = kErrNone;
  if (n <= 1) return 0;
  // The two headers are paired by column. If wet bulbs 16 and 18 stand over dry bulbs 23 and 26, a
  // wet bulb of 17 gives 24.5.
  return InterpolateOverHeader(WBRoomTemp, n, v_CoolTempdata, [&](int k) {
    return v_CoolDBTempData[static_cast<std::size_t>(k - 1)];
  });
}

void Cls_IndoorUnit::GetTempData(int TableType, int& TempIndex, std::array<double, 7>& TempData) {
  LoadCapacityTables();
  switch (TableType) {
    case rtCoolHeader:
      TempIndex = v_CoolTempIndex;
      TempData = v_CoolTempdata;
      break;
    case rtHeatHeader:
      TempIndex = v_HeatTempIndex;
      TempData = v_HeatTempData;
      break;
    case rtCoolDBHeader:
      TempIndex = v_CoolDBTempIndex;
      TempData = v_CoolDBTempData;
      break;
    default:
      // Unknown types clear the outputs, so no earlier contents of the caller's variables survive.
      TempIndex = 0;
      TempData = {};
  }
}

bool Cls_IndoorUnit::HasCapacities(bool ForCooling, bool NeedDB) {
  LoadCapacityTables();
  if (!ForCooling) return v_HeatTempIndex > 0;
  return v_CoolTempIndex > 0 && (!NeedDB || v_CoolDBTempIndex > 0);
}

double Cls_IndoorUnit::GetNextTE(double PrevTE) {
  LoadCapacityTables();
  // Allows walking through the sets: with 6 and 9, starting from -273 gives 6, then 9, then -273
  // as the end mark.
  for (const auto& s : v_CachedCapacities)
    if (s->v_TE > PrevTE) return s->v_TE;
  return kDefaultTE;
}

double Cls_IndoorUnit::CalcSensibleCoolCap(double TotalCap, double DBRoomTemp, double RoomRH,
                                           const TAir& Air) const {
  // The bypass is scaled by 100 for the call, so a stored 0.1 is passed as 10.
  return Air.CalcSensibleCap(TotalCap, DBRoomTemp, RoomRH, GetHighFanM3h(), GetHighBypass() * 100);
}
