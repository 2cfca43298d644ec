/*
 * Answers capacity, power input, leaving water temperature and connection ratio of a water-cooled
 * unit by reading tables at the flow rates around the requested one and interpolating linearly
 * between the two answers. The table rows are loaded on first use, sorted, and cut into one entry
 * per flow rate, with a table per connection ratio and row type. These entries stay cached in the
 * unit until its caches are cleared, and pointers to them last no longer. The capacity operations
 * differ in the table lists they select and the room temperature they pass on. A separate cache
 * holds the geothermal rows, from which a maximum piping length is derived.
 */
#include "catalog/WaterCooled.h"

#include "catalog/OutdoorCapacity.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Row types of the water-cooled capacity rows.
constexpr int kCoolHeaderRow = 0;
constexpr int kHeatHeaderRow = 1;
// Types 2 to 7 also index the collect array in LoadCapacityTables. Cooling must stay below heating
// there, since t <= kCoolOutletRow picks the mode.
constexpr int kCoolCapRow = 2;
constexpr int kCoolPowerRow = 3;
constexpr int kCoolOutletRow = 4;
constexpr int kHeatCapRow = 5;
constexpr int kHeatPowerRow = 6;
constexpr int kHeatOutletRow = 7;

// Error code of a flow rate outside the flow rates of the tables.
constexpr int kErrFlowOutsideTables = 10;
// Also the answer when the unit has no connection-ratio rows, because then nothing is loaded.
constexpr int kErrNoTables = 5;

// The unit's connection-ratio rows, ascending by combination (the unit keeps the rows).
std::vector<TCombinationValues> ConnectionRatiosOf(Cls_OutdoorUnit& unit) {
  std::vector<TCombinationValues> v;
  // Nothing is sorted here: the order is the one GetConnectionRatios gives, and GetMinComb and
  // GetMaxComb rely on it.
  for (Cls_OutCombination* c : unit.GetConnectionRatios().As<Cls_OutCombination>())
    v.push_back({c->GetCombination(), c->GetCapIndex()});
  return v;
}

// Absorbs small calculation residues in a requested flow rate: 120.004 becomes 120.0 and so
// matches an entry stored as 120.
double RoundToHundredths(double x) { return std::nearbyint(x * 100.0) / 100.0; }

// Linear over the flow rate between two entries; coinciding flow rates give the lower value.
double OverFlow(double wfr, double lowWfr, double lowVal, double highWfr, double highVal) {
  const double span = highWfr - lowWfr;
  if (span == 0.0) return lowVal;
  // With 20 at 100 l/min and 24 at 150 l/min, 120 l/min gives 20 + 20 * 4 / 50 = 21.6. Nothing is
  // clamped, so the caller must supply flow rates that enclose wfr.
  const double v = lowVal + (wfr - lowWfr) * (highVal - lowVal) / span;
  return std::isfinite(v) ? v : lowVal;
}

// The rows of lst that are geothermal rows, stably sorted by entering water temperature.
void SortGeoRows(ObjectList& lst) {
  // Every item must be a Cls_GeoCorrection, since the casts below are unchecked;
  // GetAllGeoCorrections runs OnlyGeoRows first for that reason.
  std::vector<CTObject*> v(lst.begin(), lst.end());
  std::stable_sort(v.begin(), v.end(), [](CTObject* a, CTObject* b) {
    return static_cast<Cls_GeoCorrection*>(a)->GetEWT() <
           static_cast<Cls_GeoCorrection*>(b)->GetEWT();
  });
  for (int i = 0; i < lst.Count(); ++i) lst.SetItems(i, v[static_cast<std::size_t>(i)]);
}

// Moves the geothermal rows into a new list and deletes all others. A null list gives an empty
// one, so the caller can sort the result without a test.
std::unique_ptr<ObjectList> OnlyGeoRows(std::unique_ptr<ObjectList> lst) {
  auto out = std::make_unique<ObjectList>();
  if (!lst) return out;
  for (CTObject* o : *lst)
    if (dynamic_cast<Cls_GeoCorrection*>(o))
      out->Add(o);
    else
      delete o;
  // Each pointer has by now moved to out or been deleted, so the old list must not keep any of
  // them.
  lst->Clear();
  return out;
}

}  // namespace

// --- TWFREntry ---

TTabularCapList* TWFREntry::TablesOfType(int nType) {
  // Header types 0 and 1 have no list and end in nullptr. LoadCapacityTables uses the result
  // untested because it asks for 2 to 7 only; GetPartialTable passes on its caller's type and has
  // to test.
  switch (nType) {
    case kCoolCapRow:
      return &v_CoolCapTables;
    case kCoolPowerRow:
      return &v_CoolPowerTables;
    case kCoolOutletRow:
      return &v_OutletTCoolTables;
    case kHeatCapRow:
      return &v_HeatCapTables;
    case kHeatPowerRow:
      return &v_HeatPowerTables;
    case kHeatOutletRow:
      return &v_OutletTHeatTables;
    default:
      return nullptr;
  }
}

// --- Cls_OutdoorUnitWaterCooled: caches ---

Cls_OutdoorUnitWaterCooled::~Cls_OutdoorUnitWaterCooled() { ClearWaterCaches(); }

// Both members must be null afterwards, because LoadCapacityTables and GetGeoCorrection load again
// only when they find null.
void Cls_OutdoorUnitWaterCooled::ClearWaterCaches() {
  ObjectList::ReleaseList(v_WFRTables);
  ObjectList::ReleaseList(v_GeoCorrections);
}

void Cls_OutdoorUnitWaterCooled::ClearCache() {
  // Entries and tables handed out earlier by GetWFRs, FindWFRBracket or GetPartialTable are
  // dangling after this.
  ClearWaterCaches();
  Cls_OutdoorUnit::ClearCache();
}

// The rows are grouped by flow rate and, within one, by connection ratio; each group becomes one
// table per row type, with the column temperatures of the header of its mode.
void Cls_OutdoorUnitWaterCooled::LoadCapacityTables() {
  // An empty list counts as loaded too, so a unit without table rows is not queried on every call.
  if (v_WFRTables) return;
  const std::vector<TCombinationValues> ratios = ConnectionRatiosOf(*this);
  // Leaves the cache null, so the next call tries again, and FindWFRBracket reports that there are
  // no tables.
  if (ratios.empty()) return;
  const TOperatingEnvelope cooling = GetEnvelope(true), heating = GetEnvelope(false);

  // The unit's rows of this table only, sorted by flow rate, ratio, type and water temperature.
  std::vector<Cls_OutTabularCapWaterCooled*> rows;
  {
    std::unique_ptr<ObjectList> all = GetRelatedByIx(Cls_OutTabularCapWaterCooled::kClassIndex,
                                                     OutTabularCapFld::OutdoorUnit_CLS_REF);
    if (all) {
      for (CTObject* o : *all) {
        if (auto* r = dynamic_cast<Cls_OutTabularCapWaterCooled*>(o))
          rows.push_back(r);
        else
          delete o;
      }
      // The kept rows now belong to the rows vector and the others are deleted, so the list lets
      // go of its pointers.
      all->Clear();
    }
  }
  // The loop below depends on this order. Flow rate first makes the entries ascend, ratio next
  // keeps each group in one run, and water temperature last puts the rows of a table in ascending
  // order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](Cls_OutTabularCapWaterCooled* a, Cls_OutTabularCapWaterCooled* b) {
                     if (a->GetWFR() != b->GetWFR()) return a->GetWFR() < b->GetWFR();
                     if (a->GetGeneric() != b->GetGeneric())
                       return a->GetGeneric() < b->GetGeneric();
                     if (a->GetType() != b->GetType()) return a->GetType() < b->GetType();
                     return a->GetSelect() < b->GetSelect();
                   });

  // Compares whole numbers, so a row at 99.6 finds the ratio 100. Without a match the result is
  // null and the group gives no table. The pointer refers into ratios, which outlives every use
  // here.
  auto ratioRow = [&](double generic) -> const TCombinationValues* {
    for (const TCombinationValues& c : ratios)
      if (std::nearbyint(c.combination) == std::nearbyint(generic)) return &c;
    return nullptr;
  };

  // From here on the unit counts as loaded, whether or not a row gives a table.
  v_WFRTables = new ObjectList;
  ObjectList spent;  // headers and rows no table took; freed at the end
  Cls_OutTabularCapWaterCooled* coolHeader = nullptr;
  Cls_OutTabularCapWaterCooled* heatHeader = nullptr;
  TWFREntry* entry = nullptr;
  const TCombinationValues* current = &ratios.front();
  double groupRatio = std::nearbyint(current->combination);
  // Slots 0 and 1 stay null, because header rows never reach this array.
  std::unique_ptr<ObjectList> collect[8];
  for (int t = kCoolCapRow; t <= kHeatOutletRow; ++t) collect[t] = std::make_unique<ObjectList>();

  // Turns the rows collected so far into at most one table per row type, filed under the present
  // entry and ratio, and leaves empty lists for the next group.
  auto closeGroup = [&]() {
    for (int t = kCoolCapRow; t <= kHeatOutletRow; ++t) {
      std::unique_ptr<ObjectList>& lst = collect[t];
      Cls_OutTabularCapWaterCooled* header = t <= kCoolOutletRow ? coolHeader : heatHeader;
      // A group without a ratio row, a header or an entry gives no table.
      if (!lst->IsEmpty() && entry && current && header)
        entry->TablesOfType(t)->push_back(std::make_unique<TTabularCap>(
            t <= kCoolOutletRow ? cooling : heating, current->capIndex, *header, *lst));
      // Rows still in the list at this point are freed through spent, including those of a group
      // that gave no table.
      spent.AddObjects(*lst);
      lst = std::make_unique<ObjectList>();
    }
  };
  // Entries are appended in sorted row order, which keeps v_WFRTables ascending. FindWFRBracket,
  // GetMinWfr and GetMaxWfr rely on that.
  auto startEntry = [&](double wfr) {
    entry = new TWFREntry(wfr);
    v_WFRTables->Add(entry);
  };

  for (Cls_OutTabularCapWaterCooled* row : rows) {
    const int type = row->GetType();
    if (type == kCoolHeaderRow || type == kHeatHeaderRow) {
      // The header stays alive in spent until the end, since closeGroup still reads it after later
      // rows have been handled. Headers open no entry, so a flow rate that has only headers does
      // not appear.
      spent.Add(row);
      (type == kCoolHeaderRow ? coolHeader : heatHeader) = row;
      continue;
    }
    // A new group at every change of connection ratio; a change of flow rate alone closes the
    // group as well, so that tables of two flow rates never merge.
    const double ratio = std::nearbyint(row->GetGeneric());
    // Rows at 100 l/min with ratios 100 and 110, then rows at 150 l/min with ratio 110, form three
    // groups in two entries. The ratio alone would miss the last change.
    if (!entry || ratio != groupRatio || row->GetWFR() != entry->GetWFR()) {
      // For the very first data row the lists are still empty, so the closeGroup that follows adds
      // nothing, and the flow-rate test further down does not start a second entry.
      if (!entry) startEntry(row->GetWFR());
      // Must run before current and entry change, or the collected rows would be filed under the
      // ratio and flow rate of the next group.
      closeGroup();
      current = ratioRow(row->GetGeneric());
      groupRatio = ratio;
      if (row->GetWFR() != entry->GetWFR()) startEntry(row->GetWFR());
    }
    // The range test also protects the array index; a row of any other type goes to spent.
    if (type >= kCoolCapRow && type <= kHeatOutletRow)
      collect[type]->Add(row);
    else
      spent.Add(row);
  }
  // No change of ratio or flow rate follows the last row, so its group is closed here. This has to
  // come before spent is destroyed, because the headers are in it.
  closeGroup();
  spent.ClearAndDestroy();
}

std::unique_ptr<ObjectList> Cls_OutdoorUnitWaterCooled::GetAllGeoCorrections() {
  std::unique_ptr<ObjectList> lst = OnlyGeoRows(GetAllGeoCorrection());
  SortGeoRows(*lst);
  return lst;
}

double Cls_OutdoorUnitWaterCooled::GetGeoCorrection(double InletTemp, double Height) {
  // The raw member takes over the list, and ClearWaterCaches frees it. A list without rows is
  // cached as well, so the query is not repeated.
  if (!v_GeoCorrections) v_GeoCorrections = GetAllGeoCorrections().release();
  return GeoCorrectionOver(*v_GeoCorrections, InletTemp, Height);
}

double Cls_OutdoorUnitWaterCooled::GeoCorrectionOver(const ObjectList& rows, double InletTemp,
                                                     double Height) {
  const int n = rows.Count();
  // Without rows nothing is limited. Returning 0 here would mean that no piping is allowed.
  if (n == 0) return kNoPipeLengthLimit;
  auto row = [&](int i) { return rows.ItemAs<Cls_GeoCorrection>(i); };

  // Colder water than the first row reads the first row; warmer than the last is not limited.
  double t = InletTemp;
  if (t < row(0)->GetEWT()) t = row(0)->GetEWT();
  if (t > row(n - 1)->GetEWT()) return kNoPipeLengthLimit;

  // Ends at the last row whose temperature is not above t; of several rows with the same
  // temperature the last one counts. When t equals the temperature of the final row, that row is
  // used alone.
  int lower = 0;
  while (lower + 1 < n && row(lower + 1)->GetEWT() <= t) ++lower;
  const Cls_GeoCorrection* lo = row(lower);
  double height1 = lo->GetHeight1(), height2 = lo->GetHeight2();
  double maxLength1 = lo->GetMaxPipeLength1(), maxLength2 = lo->GetMaxPipeLength2();
  if (lower + 1 < n) {
    const Cls_GeoCorrection* up = row(lower + 1);
    const double span = up->GetEWT() - lo->GetEWT();
    // With rows at 10 and 20 degrees and Height1 values of 50 and 40, water at 15 degrees gives f
    // = 0.5 and a height1 of 45. The same fraction moves both heights and both lengths.
    const double f = span > 0.0 ? (t - lo->GetEWT()) / span : 0.0;
    height1 += f * (up->GetHeight1() - lo->GetHeight1());
    height2 += f * (up->GetHeight2() - lo->GetHeight2());
    maxLength1 += f * (up->GetMaxPipeLength1() - lo->GetMaxPipeLength1());
    maxLength2 += f * (up->GetMaxPipeLength2() - lo->GetMaxPipeLength2());
  }

  // Both bounds are strict, so a height exactly at height1 or height2 still lies on the ramp and
  // gets maxLength1 or maxLength2.
  if (Height > height1) return 0.0;
  if (Height < height2) return kNoPipeLengthLimit;
  // The length falls along the ramp from Height2 to Height1. Where the two heights coincide
  // the ramp has no length: its end at Height1 holds.
  const double rise = height2 - height1;
  if (rise == 0.0) return maxLength1;
  // With height1 50, height2 30 and lengths 60 and 100, a height of 40 gives 60 + 40 * (-10) /
  // (-20) = 80. Rise is negative here, as is the distance from height1, so the signs cancel.
  const double length = maxLength1 + (maxLength2 - maxLength1) * (Height - height1) / rise;
  return std::isfinite(length) ? length : maxLength1;
}

// --- Cls_OutdoorUnitWaterCooled: flow rates ---

int Cls_OutdoorUnitWaterCooled::FindWFRBracket(double WFR, TWFREntry*& pLower, TWFREntry*& pUpper) {
  LoadCapacityTables();
  pLower = nullptr;
  pUpper = nullptr;
  if (!v_WFRTables || v_WFRTables->IsEmpty()) return kErrNoTables;
  // Only the request is rounded; the stored flow rates are compared as they are.
  const double x = RoundToHundredths(WFR);
  for (CTObject* o : *v_WFRTables) {
    auto* e = static_cast<TWFREntry*>(o);
    // An exact hit leaves pUpper null, which tells the callers to take this entry's value without
    // interpolating.
    if (e->GetWFR() == x) {
      pLower = e;
      return 0;
    }
    // With entries at 100, 150 and 200, a request for 170 passes 100 and 150 and stops at 200 with
    // 150 as the lower entry. A request for 90 meets 100 with no lower entry and is outside the
    // tables.
    if (e->GetWFR() < x) {
      if (!pLower || pLower->GetWFR() != e->GetWFR()) pLower = e;
    } else {
      if (!pLower) return kErrFlowOutsideTables;
      pUpper = e;
      return 0;
    }
  }
  // The request lies above the last entry, which pLower still holds. It is reset because callers
  // recognise failure by a null pLower, and some of them ignore the code.
  pLower = nullptr;
  return kErrFlowOutsideTables;
}

double Cls_OutdoorUnitWaterCooled::InterpolateOverWFR(double WFR, TTableSelector pTables,
                                                      bool InTableValues, int& nErrCode,
                                                      double UsedCapIndex, double InletTemp,
                                                      double RATemp) {
  TWFREntry *lower = nullptr, *upper = nullptr;
  nErrCode = FindWFRBracket(WFR, lower, upper);
  // nErrCode already holds the reason from FindWFRBracket.
  if (!lower) return 0.0;
  const double low = TOutdoorCapacity::InterpolateOverCapIndex(
      pTables(lower), InTableValues, nErrCode, UsedCapIndex, InletTemp, RATemp);
  // Covers two cases: an error at the lower entry, whose value is returned along with its code,
  // and an exact flow rate, where low is the whole answer.
  if (nErrCode != 0 || !upper) return low;
  const double high = TOutdoorCapacity::InterpolateOverCapIndex(
      pTables(upper), InTableValues, nErrCode, UsedCapIndex, InletTemp, RATemp);
  // A failure at the upper entry voids the result; the value of the lower flow rate alone is not
  // passed off as an answer.
  if (nErrCode != 0) return 0.0;
  return OverFlow(WFR, lower->GetWFR(), low, upper->GetWFR(), high);
}

double Cls_OutdoorUnitWaterCooled::PIForRequiredCapOverWFR(double WFR, TTableSelector pCapTables,
                                                           TTableSelector pPowerTables,
                                                           bool InTableValues, double InletTemp,
                                                           double RATemp, double CalcCap) {
  TWFREntry *lower = nullptr, *upper = nullptr;
  // The code is dropped because this operation has no way to report it; a null lower entry turns
  // into 0.
  FindWFRBracket(WFR, lower, upper);
  if (!lower) return 0.0;
  // The required capacity is solved for at each flow rate separately, and only the two power
  // inputs are interpolated, not the capacities behind them.
  auto at = [&](TWFREntry* e) {
    return TOutdoorCapacity::PIForRequiredCap(pCapTables(e), pPowerTables(e), InTableValues, 1.0,
                                              InletTemp, RATemp, CalcCap);
  };
  const double low = at(lower);
  if (!upper) return low;
  return OverFlow(WFR, lower->GetWFR(), low, upper->GetWFR(), at(upper));
}

double Cls_OutdoorUnitWaterCooled::ConnRatioForRequiredCapOverWFR(double WFR,
                                                                  TTableSelector pCapTables,
                                                                  bool InTableValues,
                                                                  double InletTemp, double RATemp,
                                                                  double CalcCap) {
  TWFREntry *lower = nullptr, *upper = nullptr;
  FindWFRBracket(WFR, lower, upper);
  if (!lower) return 0.0;
  // Solves for the ratio at one flow rate. Ratios of 100 at 100 l/min and 90 at 200 l/min then
  // give 95 at 150 l/min.
  auto at = [&](TWFREntry* e) {
    return TOutdoorCapacity::ConnRatioForRequiredCap(pCapTables(e), InTableValues, 1.0, InletTemp,
                                                     RATemp, CalcCap);
  };
  const double low = at(lower);
  if (!upper) return low;
  return OverFlow(WFR, lower->GetWFR(), low, upper->GetWFR(), at(upper));
}

// --- Cls_OutdoorUnitWaterCooled: capacity operations ---

namespace {
// These are plain functions so that their names convert to TTableSelector. The returned list is
// part of the entry and lives as long as it does.
const TTabularCapList* CoolCap(const TWFREntry* e) { return &e->v_CoolCapTables; }
const TTabularCapList* CoolPower(const TWFREntry* e) { return &e->v_CoolPowerTables; }
const TTabularCapList* CoolOutlet(const TWFREntry* e) { return &e->v_OutletTCoolTables; }
const TTabularCapList* HeatCap(const TWFREntry* e) { return &e->v_HeatCapTables; }
const TTabularCapList* HeatPower(const TWFREntry* e) { return &e->v_HeatPowerTables; }
const TTabularCapList* HeatOutlet(const TWFREntry* e) { return &e->v_OutletTHeatTables; }
}  // namespace

double Cls_OutdoorUnitWaterCooled::CalcUsedHeatCap(double DBRATemp, double InletTemp, double WFR,
                                                   double UsedCapIndex, bool InTableValues,
                                                   int& nErrCode) {
  // Heating reads its tables at the room dry bulb, while the cooling operations pass the wet bulb
  // in the same position.
  return InterpolateOverWFR(WFR, HeatCap, InTableValues, nErrCode, UsedCapIndex, InletTemp,
                            DBRATemp);
}

double Cls_OutdoorUnitWaterCooled::CalcWaterPIForHeatCapIx(double DBRATemp, double InletTemp,
                                                           double WFR, double UsedCapIndex,
                                                           bool InTableValues) {
  // The error code ends here, so a caller sees a failure only as the returned value.
  int code = 0;
  return InterpolateOverWFR(WFR, HeatPower, InTableValues, code, UsedCapIndex, InletTemp, DBRATemp);
}

double Cls_OutdoorUnitWaterCooled::CalcHeatOutletTemp(double DBRATemp, double InletTemp, double WFR,
                                                      double UsedCapIndex, bool InTableValues) {
  int code = 0;
  return InterpolateOverWFR(WFR, HeatOutlet, InTableValues, code, UsedCapIndex, InletTemp,
                            DBRATemp);
}

double Cls_OutdoorUnitWaterCooled::CalcWaterPIForHeatCap(double CalcCap, double DBRATemp,
                                                         double InletTemp, double WFR,
                                                         bool InTableValues) {
  return PIForRequiredCapOverWFR(WFR, HeatCap, HeatPower, InTableValues, InletTemp, DBRATemp,
                                 CalcCap);
}

double Cls_OutdoorUnitWaterCooled::CalcHeatCapConnRatio(double CalcCap, double DBRATemp,
                                                        double InletTemp, double WFR,
                                                        bool InTableValues) {
  // The helper takes the required capacity last, while this method takes it first. All of these
  // are doubles, so a swapped pair would still compile.
  return ConnRatioForRequiredCapOverWFR(WFR, HeatCap, InTableValues, InletTemp, DBRATemp, CalcCap);
}

double Cls_OutdoorUnitWaterCooled::CalcUsedCoolCap(double, double nWBRATemp, double InletTemp,
                                                   double WFR, double UsedCapIndex,
                                                   bool InTableValues, int& nErrCode) {
  // The unnamed first parameter is TE, which has no influence on the result.
  return InterpolateOverWFR(WFR, CoolCap, InTableValues, nErrCode, UsedCapIndex, InletTemp,
                            nWBRATemp);
}

double Cls_OutdoorUnitWaterCooled::CalcWaterPIForCoolCapIx(double, double nWBRATemp,
                                                           double InletTemp, double WFR,
                                                           double UsedCapIndex,
                                                           bool InTableValues) {
  int code = 0;
  return InterpolateOverWFR(WFR, CoolPower, InTableValues, code, UsedCapIndex, InletTemp,
                            nWBRATemp);
}

double Cls_OutdoorUnitWaterCooled::CalcCoolOutletTemp(double, double nWBRATemp, double InletTemp,
                                                      double WFR, double UsedCapIndex,
                                                      bool InTableValues) {
  int code = 0;
  return InterpolateOverWFR(WFR, CoolOutlet, InTableValues, code, UsedCapIndex, InletTemp,
                            nWBRATemp);
}

double Cls_OutdoorUnitWaterCooled::CalcWaterPIForCoolCap(double, double CalcCap, double nWBRATemp,
                                                         double InletTemp, double WFR,
                                                         bool InTableValues) {
  // Capacity and power lists must be of the same mode, since the power is looked up for the
  // capacity found in the first list.
  return PIForRequiredCapOverWFR(WFR, CoolCap, CoolPower, InTableValues, InletTemp, nWBRATemp,
                                 CalcCap);
}

double Cls_OutdoorUnitWaterCooled::CalcCoolCapConnRatio(double, double CalcCap, double nWBRATemp,
                                                        double InletTemp, double WFR,
                                                        bool InTableValues) {
  return ConnRatioForRequiredCapOverWFR(WFR, CoolCap, InTableValues, InletTemp, nWBRATemp, CalcCap);
}

// --- Cls_OutdoorUnitWaterCooled: table queries ---

const ObjectList* Cls_OutdoorUnitWaterCooled::GetWFRs() {
  // The result can be an empty list as well as null: null without connection-ratio rows, empty
  // without table rows. The callers here that need an entry test for both.
  LoadCapacityTables();
  return v_WFRTables;
}

double Cls_OutdoorUnitWaterCooled::GetMinWfr() {
  const ObjectList* e = GetWFRs();
  return e && !e->IsEmpty() ? static_cast<TWFREntry*>(e->First())->GetWFR() : 0.0;
}

double Cls_OutdoorUnitWaterCooled::GetMaxWfr() {
  const ObjectList* e = GetWFRs();
  return e && !e->IsEmpty() ? static_cast<TWFREntry*>(e->Last())->GetWFR() : 0.0;
}

double Cls_OutdoorUnitWaterCooled::GetMinComb() {
  // Reads the connection-ratio rows, not the capacity tables, so a ratio without any table counts
  // too, and no tables are loaded.
  const std::vector<TCombinationValues> r = ConnectionRatiosOf(*this);
  return r.empty() ? 0.0 : r.front().combination;
}

double Cls_OutdoorUnitWaterCooled::GetMaxComb() {
  const std::vector<TCombinationValues> r = ConnectionRatiosOf(*this);
  return r.empty() ? 0.0 : r.back().combination;
}

void Cls_OutdoorUnitWaterCooled::GetInletLimits(bool ForCooling, double& MinInlet,
                                                double& MaxInlet) {
  // Set first, so that each early return leaves both limits at 0.
  MinInlet = 0.0;
  MaxInlet = 0.0;
  const ObjectList* e = GetWFRs();
  if (!e || e->IsEmpty()) return;
  auto* first = static_cast<TWFREntry*>(e->First());
  // Only the first table of the lowest flow rate is consulted; the limits of other ratios or flow
  // rates may differ.
  const TTabularCapList& tables = ForCooling ? first->v_CoolCapTables : first->v_HeatCapTables;
  if (tables.empty()) return;
  tables.front()->GetYMinMax(MinInlet, MaxInlet);
}

const TTabularCap* Cls_OutdoorUnitWaterCooled::GetPartialTable(int TableType,
                                                               double ConnectionRatio, double WFR) {
  const ObjectList* entries = GetWFRs();
  if (!entries) return nullptr;
  for (CTObject* o : *entries) {
    auto* e = static_cast<TWFREntry*>(o);
    // Rounding makes a request for 120.4 match an entry at 120. If two entries round to the same
    // number, the lower one is used.
    if (std::nearbyint(e->GetWFR()) != std::nearbyint(WFR)) continue;
    const TTabularCapList* tables = e->TablesOfType(TableType);
    if (!tables) return nullptr;
    for (const std::unique_ptr<TTabularCap>& tab : *tables)
      if (std::nearbyint(tab->GetConnectionRatio()) == std::nearbyint(ConnectionRatio))
        return tab.get();
    // The search ends with the first matching flow rate, even if a later entry would round to the
    // same number and hold the ratio.
    return nullptr;
  }
  return nullptr;
}
