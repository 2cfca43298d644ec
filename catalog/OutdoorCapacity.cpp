/*
 * Turns the raw capacity rows of an outdoor unit into sorted tables and answers capacity,
 * power-input and connection-ratio questions from them. Load sorts the rows and feeds them one by
 * one to LTTableGrouping, which closes a table where the group changes and files it in a cooling
 * set or in the heating lists. A cooling question goes through CoolValue, which brackets the
 * evaporating temperature, and RAValue, which brackets the RA correction; the table routine passed
 * in as Eval works on one set at a time, and the results are interpolated on the way back. Heating
 * questions go straight to the same table routines. The brackets depend on the order that Load's
 * sort establishes.
 */
#include "catalog/OutdoorCapacity.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Start value of the upper bracket in the required-capacity searches, high enough for an ordinary
// table capacity to replace it.
constexpr double kNoHigh = 2147483647.0;

// Combinations are matched as whole numbers: 99.6 and 100.4 both count as 100. In the default
// rounding mode halves go to the even neighbour, so 100.5 matches 100 and not 101.
bool SameRounded(double a, double b) { return std::nearbyint(a) == std::nearbyint(b); }

// Straight line through (x0, v0) and (x1, v1), taken at x: x = 110 between (100, 20) and (120, 24)
// gives 20 + 10 * 4 / 20 = 22. Two equal positions give v0 instead of a division by zero. x is not
// clamped, so callers must bracket it first.
double Lerp(double x, double x0, double v0, double x1, double v1) {
  if (x1 == x0) return v0;
  return v0 + (x - x0) * (v1 - v0) / (x1 - x0);
}

// The table of List at the combination of Table: a unit's capacity and power tables go
// together by their combination, not by their place in the lists.
const TTabularCap* AtSameCombination(const TTabularCapList& List, const TTabularCap& Table) {
  const double ratio = Table.GetConnectionRatio();
  for (const auto& t : List)
    if (SameRounded(t->GetConnectionRatio(), ratio)) return t.get();
  return nullptr;
}

// Column headers. Every table takes the header of its own evaporating temperature and RA
// correction, else one of its evaporating temperature, wherever that header sorts among the
// data rows (a header sorts after the rows of its temperature whose RA correction or
// combination is lower); a temperature without a header of its own keeps the header of the
// temperature below it, and tables below the first header take the first header. Of several
// cooling headers that fit equally the first counts (firstCounts), of heating headers the last.
const TCapacityRowValues* HeaderFor(const std::vector<const TCapacityRowValues*>& headers,
                                    bool firstCounts, double te, double ra) {
  // One pass collects a candidate for each level of preference; the returns after the loop pick
  // the best one found.
  const TCapacityRowValues* sameTE = nullptr;
  const TCapacityRowValues* exact = nullptr;
  const TCapacityRowValues* below = nullptr;     // a header of the highest temperature below te
  for (const TCapacityRowValues* h : headers) {  // ascending by temperature
    if (h->te == te) {
      if (h->raCorrection == ra && (!exact || !firstCounts)) exact = h;
      // With firstCounts the first hit stays; without it each later hit overwrites the earlier
      // one, which leaves the last.
      if (!sameTE || !firstCounts) sameTE = h;
    } else if (h->te < te && (!below || h->te > below->te || !firstCounts)) {
      below = h;
    }
  }
  if (exact) return exact;
  if (sameTE) return sameTE;
  if (below) return below;
  return headers.empty() ? nullptr : headers.front();
}

// Gathers the sorted data rows into tables: a table ends where the combination changes, and
// also where the evaporating temperature or the RA correction does, so that a unit with a
// single combination has one table per set. Cooling tables go to the set of their temperature
// and correction, heating tables to the unit's heating lists.
class LTTableGrouping {
public:
  LTTableGrouping(const TOperatingEnvelope& cooling, const TOperatingEnvelope& heating,
                  const std::vector<TCombinationValues>& combinations,
                  const std::vector<TCapacityRowValues>& rows,
                  std::vector<std::unique_ptr<TExtraCapDims>>& sets)
      : v_cooling(cooling), v_heating(heating), v_combinations(combinations), v_sets(sets) {
    // The headers are collected before any data row is added, because a table may need a header
    // that sorts after its rows. The pointers refer to the caller's rows, which must stay unmoved
    // while the grouping is in use.
    for (const TCapacityRowValues& row : rows) {
      if (row.type == Cls_Tabular::kCoolHeader) v_coolHeaders.push_back(&row);
      if (row.type == Cls_Tabular::kHeatHeader) v_heatHeaders.push_back(&row);
    }
    // The lowest combination is the starting group, so combinations must not be empty; Load
    // returns early in that case.
    v_comb = &combinations.front();
    v_combRounded = std::nearbyint(v_comb->combination);
  }

  void Add(const TCapacityRowValues& row) {
    if (row.type == Cls_Tabular::kCoolHeader || row.type == Cls_Tabular::kHeatHeader) return;
    const double generic = std::nearbyint(row.generic);
    // Temperature and correction are compared only once the group holds a row, since before that
    // v_groupTE and v_groupRA describe nothing or an earlier group.
    const bool newGroup =
        generic != v_combRounded ||
        (v_groupHasRows && (row.te != v_groupTE || row.raCorrection != v_groupRA));
    if (newGroup) {
      // The first set is created late. If rows have already been gathered, they belong to the set
      // of their own temperature, not to that of the row that ends the group, and Flush would drop
      // their cooling tables without a set.
      if (!v_set) {
        if (v_groupHasRows)
          NewSet(v_groupTE, v_groupRA);
        else
          NewSet(row.te, row.raCorrection);
      }
      // Must come before v_comb and v_set change: the finished tables take their capacity index
      // from the old combination and go into the old set.
      Flush();
      v_combRounded = generic;
      // A combination without a connection-ratio row leaves v_comb null; its rows are still
      // gathered, but Flush then discards them. Of several combinations that round alike, the
      // first one counts.
      v_comb = nullptr;
      for (const TCombinationValues& c : v_combinations)
        if (std::nearbyint(c.combination) == generic) {
          v_comb = &c;
          break;
        }
      // Rows arrive sorted by temperature and correction first, so the rows of one set are
      // contiguous and comparing with the current set is enough.
      if (row.te != v_set->v_TE || row.raCorrection != v_set->v_Corr)
        NewSet(row.te, row.raCorrection);
    }
    std::vector<TTabRowValues>* list = RowsOfType(row.type);
    // A row of another type is skipped without marking the group as filled.
    if (!list) return;
    if (!v_groupHasRows) {
      v_groupHasRows = true;
      v_groupTE = row.te;
      v_groupRA = row.raCorrection;
    }
    list->push_back({row.select, row.generic, row.cols});
  }

  // The last table.
  void Finish() {
    // When all stored rows formed one group, no change of group has created a set yet. For a
    // heating-only unit this set stays without tables and Load removes it.
    if (!v_set && v_groupHasRows) NewSet(v_groupTE, v_groupRA);
    Flush();
  }

  std::unique_ptr<TTabularCapList> heatCap = std::make_unique<TTabularCapList>();
  std::unique_ptr<TTabularCapList> heatPower = std::make_unique<TTabularCapList>();

private:
  std::vector<TTabRowValues>* RowsOfType(int nType) {
    switch (nType) {
      case Cls_Tabular::kCoolCapacity:
        return &v_coolCapRows;
      case Cls_Tabular::kCoolPower:
        return &v_coolPowerRows;
      case Cls_Tabular::kHeatCapacity:
        return &v_heatCapRows;
      case Cls_Tabular::kHeatPower:
        return &v_heatPowerRows;
      default:
        return nullptr;
    }
  }
  // Moves the rows into the new table and leaves the vector for Flush to clear. The header's type
  // decides between the cooling and the heating envelope, its select value gives the number of
  // columns and its cols their values. v_comb must not be null, which Flush checks before calling.
  std::unique_ptr<TTabularCap> MakeTable(const TCapacityRowValues* header,
                                         std::vector<TTabRowValues>& rows) const {
    int n = 0;
    TTabTable temps{};
    if (header && Cls_Tabular::IsHeaderType(header->type)) {
      n = Cls_Tabular::ColumnCount(header->select);
      temps = header->cols;
    }
    const bool cooling = header ? Cls_Tabular::IsCoolingType(header->type) : true;
    return std::make_unique<TTabularCap>(cooling ? v_cooling : v_heating, cooling, v_comb->capIndex,
                                         n, temps, std::move(rows));
  }
  // Ends the group being gathered: its tables where it has rows and a header.
  void Flush() {
    // One group can yield up to four tables. Rows without a usable header or connection-ratio row
    // produce none and are dropped below.
    if (v_comb && v_groupHasRows) {
      const TCapacityRowValues* coolHeader = HeaderFor(v_coolHeaders, true, v_groupTE, v_groupRA);
      const TCapacityRowValues* heatHeader = HeaderFor(v_heatHeaders, false, v_groupTE, v_groupRA);
      if (v_set && coolHeader && !v_coolCapRows.empty())
        v_set->v_CapTables.push_back(MakeTable(coolHeader, v_coolCapRows));
      if (v_set && coolHeader && !v_coolPowerRows.empty())
        v_set->v_PowerTables.push_back(MakeTable(coolHeader, v_coolPowerRows));
      if (heatHeader && !v_heatCapRows.empty())
        heatCap->push_back(MakeTable(heatHeader, v_heatCapRows));
      if (heatHeader && !v_heatPowerRows.empty())
        heatPower->push_back(MakeTable(heatHeader, v_heatPowerRows));
    }
    // Clearing also makes the vectors usable again after MakeTable has moved from them, and keeps
    // dropped rows out of the next group.
    v_coolCapRows.clear();
    v_coolPowerRows.clear();
    v_heatCapRows.clear();
    v_heatPowerRows.clear();
    v_groupHasRows = false;
  }
  // v_set stays valid while v_sets grows, because the vector moves only the owning pointers and
  // not the sets themselves.
  void NewSet(double te, double ra) {
    v_sets.push_back(std::make_unique<TExtraCapDims>(te, ra));
    v_set = v_sets.back().get();
  }

  const TOperatingEnvelope& v_cooling;
  const TOperatingEnvelope& v_heating;
  const std::vector<TCombinationValues>& v_combinations;
  std::vector<std::unique_ptr<TExtraCapDims>>& v_sets;
  std::vector<const TCapacityRowValues*> v_coolHeaders, v_heatHeaders;
  // Points into v_combinations; null while the current group has no connection-ratio row.
  const TCombinationValues* v_comb = nullptr;
  double v_combRounded = 0;
  TExtraCapDims* v_set = nullptr;
  // The rows of the group being gathered: one combination at one TE and RA correction.
  std::vector<TTabRowValues> v_coolCapRows, v_coolPowerRows, v_heatCapRows, v_heatPowerRows;
  bool v_groupHasRows = false;
  double v_groupTE = 0, v_groupRA = 0;
};

}  // namespace

// Makes Load work again. The tables are destroyed, so pointers obtained from the table getters
// must not be used afterwards; the default evaporating temperature is kept.
void TOutdoorCapacity::Clear() {
  v_Loaded = false;
  v_ExtraCapDims.clear();
  v_HeatCapTables.reset();
  v_HeatPowerTables.reset();
}

// ---- Loading ----------------------------------------------------------------------------------

void TOutdoorCapacity::Load(const TOperatingEnvelope& Cooling, const TOperatingEnvelope& Heating,
                            double DefaultTE, std::vector<TCombinationValues> Combinations,
                            std::vector<TCapacityRowValues> Rows) {
  if (v_Loaded) return;
  // Set before the check for empty combinations, so an empty load also counts as loaded and a
  // later call has no effect until Clear.
  v_Loaded = true;
  v_DefaultTE = DefaultTE;
  if (Combinations.empty()) return;

  // Puts the lowest combination first, where the grouping starts; the stable sort keeps the given
  // order among equal ones.
  std::stable_sort(Combinations.begin(), Combinations.end(),
                   [](const TCombinationValues& a, const TCombinationValues& b) {
                     return a.combination < b.combination;
                   });
  // The key order carries the whole structure: temperature and correction first make the sets
  // contiguous and ascending for the brackets, then the combination orders the tables within a
  // set, then type and select order the rows within a table.
  std::stable_sort(Rows.begin(), Rows.end(),
                   [](const TCapacityRowValues& a, const TCapacityRowValues& b) {
                     return std::tie(a.te, a.raCorrection, a.generic, a.type, a.select) <
                            std::tie(b.te, b.raCorrection, b.generic, b.type, b.select);
                   });
  LTTableGrouping tables(Cooling, Heating, Combinations, Rows, v_ExtraCapDims);
  for (const TCapacityRowValues& row : Rows) tables.Add(row);
  tables.Finish();

  // A set without any table (the cooling side of a heating-only unit) is no set.
  std::erase_if(v_ExtraCapDims,
                [](const auto& d) { return d->v_CapTables.empty() && d->v_PowerTables.empty(); });
  // Heating is kept only when both capacity and power tables exist; otherwise both pointers stay
  // null and heating look-ups give 0.
  if (!tables.heatCap->empty() && !tables.heatPower->empty()) {
    v_HeatCapTables = std::move(tables.heatCap);
    v_HeatPowerTables = std::move(tables.heatPower);
  }
}

// ---- The table routines -----------------------------------------------------------------------

double TOutdoorCapacity::InterpolateOverCapIndex(const TTabularCapList* List, bool InTableValues,
                                                 int& nErrCode, double I, double OATemp,
                                                 double RATemp) {
  // A missing or empty list gives 0 with kErrNone.
  nErrCode = TTabularCap::kErrNone;
  if (!List || List->empty()) return 0.0;
  const TTabularCap* low = List->front().get();
  const TTabularCap* high = nullptr;
  // The scan stops at the first table above I, so it relies on capacity indexes that rise along
  // the list. With indexes 100, 200 and 300, I = 250 takes low = 200 and high = 300. At or below
  // the first index, or at or above the last, high stays null and one table answers alone.
  if (low->GetCapIndex() < I) {
    for (size_t i = 1; i < List->size(); ++i) {
      const TTabularCap* t = (*List)[i].get();
      if (t->GetCapIndex() <= I) {
        low = t;
      } else {
        high = t;
        break;
      }
    }
  }
  const double vLow = low->GetCapAt(InTableValues, true, RATemp, OATemp, nErrCode);
  if (!high || nErrCode != TTabularCap::kErrNone) return vLow;
  const double vHigh = high->GetCapAt(InTableValues, true, RATemp, OATemp, nErrCode);
  if (nErrCode != TTabularCap::kErrNone) return 0.0;
  return Lerp(I, low->GetCapIndex(), vLow, high->GetCapIndex(), vHigh);
}

double TOutdoorCapacity::PIForRequiredCap(const TTabularCapList* CapList,
                                          const TTabularCapList* PowerList, bool InTableValues,
                                          double f, double OATemp, double RATemp, double CalcCap) {
  if (!CapList || !PowerList || CalcCap == 0) return 0.0;
  double lowCap = 0, highCap = kNoHigh;
  const TTabularCap* low = nullptr;
  const TTabularCap* high = nullptr;
  int code = 0;
  // Looks for the capacities on either side of the need, assuming they rise with the combination:
  // the first table that reaches CalcCap ends the search. A table that meets it exactly becomes
  // both low and high.
  for (const auto& t : *CapList) {
    // Only a combination with an input table can tell the input; one without is passed over
    // rather than read as no input at all.
    if (!AtSameCombination(*PowerList, *t)) continue;
    const double c = t->GetCapAt(InTableValues, true, RATemp, OATemp, code) * f;
    if (c <= CalcCap && c >= lowCap) {
      lowCap = c;
      low = t.get();
    }
    if (c >= CalcCap && c <= highCap) {
      highCap = c;
      high = t.get();
      break;
    }
  }
  // The input belonging to a capacity table, read from the power table of the same combination at
  // the same temperatures. The factor f scales capacities only, not this input.
  auto power = [&](const TTabularCap* capTable) {
    const TTabularCap* p = AtSameCombination(*PowerList, *capTable);
    return p ? p->GetCapAt(InTableValues, false, RATemp, OATemp, code) : 0.0;
  };
  if (!low && !high) return 0.0;
  // Below the smallest table the input shrinks in proportion: a need of 10 against a capacity of
  // 20 with input 5 gives 2.5.
  if (!low) return highCap > 0 ? power(high) * CalcCap / highCap : 0.0;
  // A need above the largest table gets that table's input, without extrapolation.
  if (!high || low == high) return power(low);
  const double pLow = power(low);
  // Capacities 25 and 30 with inputs 7.5 and 9.5 give 7.5 + 2 * 2 / 5 = 8.3 for a need of 27.
  return Lerp(CalcCap, lowCap, pLow, highCap, power(high));
}

double TOutdoorCapacity::ConnRatioForRequiredCap(const TTabularCapList* CapList, bool InTableValues,
                                                 double f, double OATemp, double RATemp,
                                                 double CalcCap) {
  if (!CapList) return 0.0;
  double lowCap = 0, highCap = kNoHigh;
  const TTabularCap* low = nullptr;
  const TTabularCap* high = nullptr;
  int code = 0;
  // Unlike PIForRequiredCap, this scans the whole list and keeps the closest capacity on each
  // side, so the tables' order does not matter for the bracket.
  for (const auto& t : *CapList) {
    double minVal, maxVal;
    t->GetValMinMax(minVal, maxVal);
    if (minVal > CalcCap && minVal < highCap) {
      // Every value of this table is above the need: its smallest value stands for it.
      highCap = minVal;
      high = t.get();
      continue;
    }
    const double c = t->GetCapAt(InTableValues, true, RATemp, OATemp, code) * f;
    if (c > CalcCap && c < highCap) {
      highCap = c;
      high = t.get();
    }
    if (c < CalcCap && c > lowCap) {
      lowCap = c;
      low = t.get();
    }
  }
  if (!low && !high) return 0.0;
  // In proportion down to zero: half the capacity of a table at 50 percent gives 25 percent.
  if (!low) return highCap > 0 ? high->GetConnectionRatio() * CalcCap / highCap : 0.0;
  // With no table above the need, the answer is ten times the ratio of the closest table below,
  // for example 1300 for 130, and not a value within the tables' range.
  if (!high) return low->GetConnectionRatio() * 10;
  // Capacities 20 at 100 percent and 26 at 130 percent give 115 percent for a need of 23.
  return Lerp(CalcCap, lowCap, low->GetConnectionRatio(), highCap, high->GetConnectionRatio());
}

// ---- Brackets ---------------------------------------------------------------------------------

double TOutdoorCapacity::EffectiveTE(double TE) const {
  if (TE == kDefaultTE) return v_DefaultTE;
  // Rounding removes small calculation residue, so that 6.0000001 meets a table at 6.0 in the
  // exact comparison of TEBracket.
  return std::nearbyint(TE * 100.0) / 100.0;
}

// Scans the ascending sets. An exact hit sets lo alone; a temperature between two sets both. With
// sets at 6, 6 and 8, TE = 7 gives lo = 0 and hi = 2. Outside the range of the sets there is no
// extrapolation: both become -1 and the code is kErrTE.
int TOutdoorCapacity::TEBracket(double TE, int& lo, int& hi) const {
  lo = hi = -1;
  if (v_ExtraCapDims.empty()) return TTabularCap::kErrNoRow;
  const double te = EffectiveTE(TE);
  for (int i = 0; i < static_cast<int>(v_ExtraCapDims.size()); ++i) {
    const double d = v_ExtraCapDims[i]->v_TE;
    if (d == te) {
      lo = i;
      return TTabularCap::kErrNone;
    }
    if (d < te) {
      // Keeps the first entry of a temperature, the one with its lowest RA correction, because
      // RABracket scans forward from there.
      if (lo < 0 || v_ExtraCapDims[lo]->v_TE != d) lo = i;
    } else if (d > te) {
      if (lo < 0) break;
      hi = i;
      return TTabularCap::kErrNone;
    }
  }
  lo = hi = -1;
  return TTabularCap::kErrTE;
}

// The same search over the corrections, confined to the run of entries that share the temperature
// of start, which must therefore be the first entry of that run. A temperature with a single
// correction answers only for exactly that correction.
int TOutdoorCapacity::RABracket(int start, double Corr, int& lo, int& hi) const {
  lo = hi = -1;
  if (start < 0 || start >= static_cast<int>(v_ExtraCapDims.size()))
    return TTabularCap::kErrRACorrection;
  const double te = v_ExtraCapDims[start]->v_TE;
  for (int i = start; i < static_cast<int>(v_ExtraCapDims.size()) && v_ExtraCapDims[i]->v_TE == te;
       ++i) {
    const double c = v_ExtraCapDims[i]->v_Corr;
    if (c == Corr) {
      lo = i;
      return TTabularCap::kErrNone;
    }
    if (c < Corr) {
      if (lo < 0 || v_ExtraCapDims[lo]->v_Corr != c) lo = i;
    } else if (c > Corr) {
      if (lo < 0) break;
      hi = i;
      return TTabularCap::kErrNone;
    }
  }
  lo = hi = -1;
  return TTabularCap::kErrRACorrection;
}

// Evaluates Eval on one set for an exact correction, or on two with interpolation between them. An
// Eval that leaves its code argument alone counts as successful, since the bracket has already set
// kErrNone.
template <class F>
double TOutdoorCapacity::RAValue(int start, double RACorr, int& nErrCode, F&& Eval) const {
  int lo, hi;
  nErrCode = RABracket(start, RACorr, lo, hi);
  if (nErrCode != TTabularCap::kErrNone) return 0.0;
  const double vLow = Eval(*v_ExtraCapDims[lo], nErrCode);
  if (nErrCode != TTabularCap::kErrNone) return 0.0;
  if (hi < 0) return vLow;
  const double vHigh = Eval(*v_ExtraCapDims[hi], nErrCode);
  if (nErrCode != TTabularCap::kErrNone) return 0.0;
  return Lerp(RACorr, v_ExtraCapDims[lo]->v_Corr, vLow, v_ExtraCapDims[hi]->v_Corr, vHigh);
}

template <class F>
double TOutdoorCapacity::CoolValue(double TE, double RACorr, int& nErrCode, F&& Eval) const {
  int lo, hi;
  nErrCode = TEBracket(TE, lo, hi);
  // Each failure of TEBracket leaves lo at -1, so this test covers them all and nErrCode already
  // holds the reason.
  if (lo < 0) return 0.0;
  const double vLow = RAValue(lo, RACorr, nErrCode, Eval);
  if (nErrCode != TTabularCap::kErrNone) return 0.0;
  if (hi < 0) return vLow;
  // The higher temperature must cover RACorr as well; if it does not, the whole answer is 0 with
  // its error code.
  const double vHigh = RAValue(hi, RACorr, nErrCode, Eval);
  if (nErrCode != TTabularCap::kErrNone) return 0.0;
  // Uses the same effective temperature as the bracket; a raw TE of -273 would extrapolate far
  // outside it.
  return Lerp(EffectiveTE(TE), v_ExtraCapDims[lo]->v_TE, vLow, v_ExtraCapDims[hi]->v_TE, vHigh);
}

// ---- Cooling ----------------------------------------------------------------------------------

double TOutdoorCapacity::CalcUsedCoolCap(double TE, double WBRATemp, double OATemp,
                                         double UsedCapIndex, bool InTableValues, int& nErrCode,
                                         double RACorr) const {
  return CoolValue(TE, RACorr, nErrCode, [&](const TExtraCapDims& d, int& code) {
    return InterpolateOverCapIndex(&d.v_CapTables, InTableValues, code, UsedCapIndex, OATemp,
                                   WBRATemp);
  });
}

// The error code is dropped, so a failure shows only as 0.
double TOutdoorCapacity::CalcAirPIForCoolCapIx(double TE, double WBRATemp, double OATemp,
                                               double UsedCapIndex, double RACorr) const {
  int code = 0;
  return CoolValue(TE, RACorr, code, [&](const TExtraCapDims& d, int& c) {
    return InterpolateOverCapIndex(&d.v_PowerTables, true, c, UsedCapIndex, OATemp, WBRATemp);
  });
}

// Solves for the required capacity separately in each bracketing set and then interpolates the
// inputs, not the capacities. Only a missing temperature or correction bracket stops the
// calculation, as the table routine reports no code.
double TOutdoorCapacity::CalcAirPIForCoolCap(double TE, double CalcCap, double WBRATemp,
                                             double OATemp, bool InTableValues,
                                             double RACorr) const {
  int code = 0;
  return CoolValue(TE, RACorr, code, [&](const TExtraCapDims& d, int&) {
    return PIForRequiredCap(&d.v_CapTables, &d.v_PowerTables, InTableValues, 1.0, OATemp, WBRATemp,
                            CalcCap);
  });
}

// As for the input, each set gives its own connection ratio and the ratios are interpolated.
double TOutdoorCapacity::CalcCoolCapConnRatio(double TE, double CalcCap, double WBRATemp,
                                              double OATemp, bool InTableValues,
                                              double RACorr) const {
  int code = 0;
  return CoolValue(TE, RACorr, code, [&](const TExtraCapDims& d, int&) {
    return ConnRatioForRequiredCap(&d.v_CapTables, InTableValues, 1.0, OATemp, WBRATemp, CalcCap);
  });
}

// ---- Heating ----------------------------------------------------------------------------------

double TOutdoorCapacity::CalcUsedHeatCap(double DBRATemp, double OATemp, double UsedCapIndex,
                                         bool InTableValues, int& nErrCode, double FreezeUp) const {
  nErrCode = TTabularCap::kErrNone;
  // Without heating tables the result is 0 and the code stays kErrNone.
  if (!v_HeatCapTables) return 0.0;
  return InterpolateOverCapIndex(v_HeatCapTables.get(), InTableValues, nErrCode, UsedCapIndex,
                                 OATemp, DBRATemp) *
         FreezeUp;
}

double TOutdoorCapacity::CalcAirPIForHeatCapIx(double DBRATemp, double OATemp,
                                               double UsedCapIndex) const {
  int code = 0;
  // The null list of a unit without heating tables is handled by the table routine, which returns
  // 0. No freeze-up factor applies to the input.
  return InterpolateOverCapIndex(v_HeatPowerTables.get(), true, code, UsedCapIndex, OATemp,
                                 DBRATemp);
}

double TOutdoorCapacity::CalcAirPIForHeatCap(double CalcCap, double DBRATemp, double OATemp,
                                             bool InTableValues, double FreezeUp) const {
  // The factor lowers the table capacities, so with 0.9 a need of 18 is met where the table shows
  // 20, and the input is read there.
  return PIForRequiredCap(v_HeatCapTables.get(), v_HeatPowerTables.get(), InTableValues, FreezeUp,
                          OATemp, DBRATemp, CalcCap);
}

double TOutdoorCapacity::CalcHeatCapConnRatio(double CalcCap, double DBRATemp, double OATemp,
                                              bool InTableValues, double FreezeUp) const {
  return ConnRatioForRequiredCap(v_HeatCapTables.get(), InTableValues, FreezeUp, OATemp, DBRATemp,
                                 CalcCap);
}

// ---- Tables -----------------------------------------------------------------------------------

double TOutdoorCapacity::GetNextTE(double PrevTE) const {
  if (PrevTE == kDefaultTE) return v_DefaultTE;
  for (const auto& d : v_ExtraCapDims)
    if (d->v_TE > PrevTE) return d->v_TE;
  return kDefaultTE;
}

const TTabularCap* TOutdoorCapacity::GetPartialCoolTable(double TE, double ConnectionRatio,
                                                         int TableType) const {
  const double te = TE == kDefaultTE ? v_DefaultTE : TE;
  for (const auto& d : v_ExtraCapDims) {
    // The first set whose temperature rounds alike decides, which is the one with the lowest RA
    // correction; later sets are not tried, even if this one lacks the combination.
    if (!SameRounded(d->v_TE, te)) continue;
    const TTabularCapList* list = TableType == Cls_Tabular::kCoolCapacity ? &d->v_CapTables
                                  : TableType == Cls_Tabular::kCoolPower  ? &d->v_PowerTables
                                                                          : nullptr;
    if (!list) return nullptr;
    for (const auto& t : *list)
      if (SameRounded(t->GetConnectionRatio(), ConnectionRatio)) return t.get();
    return nullptr;
  }
  return nullptr;
}

// The table stays owned by this object, so the pointer is valid only until Clear or destruction.
const TTabularCap* TOutdoorCapacity::GetPartialHeatTable(double ConnectionRatio,
                                                         int TableType) const {
  const TTabularCapList* list = TableType == Cls_Tabular::kHeatCapacity ? v_HeatCapTables.get()
                                : TableType == Cls_Tabular::kHeatPower  ? v_HeatPowerTables.get()
                                                                        : nullptr;
  if (!list) return nullptr;
  for (const auto& t : *list)
    if (SameRounded(t->GetConnectionRatio(), ConnectionRatio)) return t.get();
  return nullptr;
}

void TOutdoorCapacity::GetCoolTableLimits(double TE, double& MinX, double& MaxX, double& MinY,
                                          double& MaxY) const {
  MinX = MaxX = MinY = MaxY = 0;
  const double te = TE == kDefaultTE ? v_DefaultTE : TE;
  for (const auto& d : v_ExtraCapDims) {
    // Compared exactly, without the rounding of EffectiveTE; a temperature that is not found
    // leaves all four limits at 0.
    if (d->v_TE != te) continue;
    if (!d->v_CapTables.empty()) {
      // The limits come from the first table of the set, that of its lowest combination.
      d->v_CapTables.front()->GetXMinMax(MinX, MaxX);
      d->v_CapTables.front()->GetYMinMax(MinY, MaxY);
    }
    return;
  }
}

void TOutdoorCapacity::GetHeatTableLimits(double& MinX, double& MaxX, double& MinY,
                                          double& MaxY) const {
  MinX = MaxX = MinY = MaxY = 0;
  // Without heating tables the limits stay 0; otherwise the first table of the list supplies them.
  if (!v_HeatCapTables || v_HeatCapTables->empty()) return;
  v_HeatCapTables->front()->GetXMinMax(MinX, MaxX);
  v_HeatCapTables->front()->GetYMinMax(MinY, MaxY);
}
