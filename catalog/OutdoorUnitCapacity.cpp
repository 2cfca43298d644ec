// The outdoor unit's capacity tables, corrections and their look-ups.

#include <cmath>

#include "catalog/CapacityCorrection.h"
#include "catalog/CapacityTable.h"
#include "catalog/OutdoorCapacity.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Polynomial.h"
#include "db/ObjectList.h"

// Holds what is read lazily for capacity look-ups, in three parts that load independently. The
// tables know themselves whether they are loaded, and the freeze-up table counts as loaded once
// its pointer is set. The length corrections need a flag, because a null pointer there can also
// mean that the unit has no such row.
struct Cls_OutdoorUnit::TCapacityCache {
  TOutdoorCapacity v_Tables;
  std::unique_ptr<TFreezeUp> v_FreezeUpTable;
  bool v_LengthCorrectionsLoaded = false;
  std::unique_ptr<Cls_OutLengthCorrection> v_LCorrectionCool;
  std::unique_ptr<Cls_OutLengthCorrection> v_LCorrectionHeat;
};

// Creates the cache on first use, so callers never see a null one. The reference holds only until
// ClearCapacityCaches.
Cls_OutdoorUnit::TCapacityCache& Cls_OutdoorUnit::CapacityCache() {
  if (!v_CapacityCache) v_CapacityCache = std::make_shared<TCapacityCache>();
  return *v_CapacityCache;
}

// Drops all three parts at once. References from GetCapacityTables and pointers from
// GetFreezeUpTable are dangling afterwards, so fetch them again after any ClearCache.
void Cls_OutdoorUnit::ClearCapacityCaches() { v_CapacityCache.reset(); }

void Cls_OutdoorUnit::LoadCapacityTables() {
  TOutdoorCapacity& tables = CapacityCache().v_Tables;
  if (tables.IsLoaded()) return;

  // The connection-ratio rows the unit keeps anyway (GetConnectionRatios), not a second read.
  std::vector<TCombinationValues> combinations;
  for (Cls_OutCombination* c : GetConnectionRatios().As<Cls_OutCombination>())
    combinations.push_back({c->GetCombination(), c->GetCapIndex()});
  std::vector<TCapacityRowValues> rows;
  // Without connection-ratio rows the capacity rows are not read at all, and the tables are loaded
  // with both lists empty.
  if (!combinations.empty()) {
    if (std::unique_ptr<ObjectList> lst = GetAllOutTabularCap()) {
      rows.reserve(lst->Count());
      for (Cls_OutTabularCap* r : lst->As<Cls_OutTabularCap>())
        rows.push_back({r->GetType(), r->GetTe(), r->GetSelect(), r->GetGeneric(),
                        r->GetRACorrection(), r->GetDataRow()});
      ObjectList::ReleaseList(lst);
    }
  }
  // The unit's default evaporating temperature is handed over here, which is why the look-ups
  // below can pass TE on as they get it, -273 included.
  tables.Load(GetEnvelope(true), GetEnvelope(false), GetDefaultTE(), std::move(combinations),
              std::move(rows));
}

const TOutdoorCapacity& Cls_OutdoorUnit::GetCapacityTables() {
  LoadCapacityTables();
  return CapacityCache().v_Tables;
}

// ---- Cooling ----------------------------------------------------------------------------------

void Cls_OutdoorUnit::GetCoolTableLimits(double TE, double& MinX, double& MaxX, double& MinY,
                                         double& MaxY) {
  GetCapacityTables().GetCoolTableLimits(TE, MinX, MaxX, MinY, MaxY);
}

double Cls_OutdoorUnit::CalcUsedCoolCap(double TE, double nWBRATempOrLWT, double OATemp,
                                        double UsedCapIndex, bool InTableValues, int& nErrCode) {
  return GetCapacityTables().CalcUsedCoolCap(TE, nWBRATempOrLWT, OATemp, UsedCapIndex,
                                             InTableValues, nErrCode);
}

double Cls_OutdoorUnit::CalcAirPIForCoolCapIx(double TE, double nWBRATempOrLWT, double OATemp,
                                              double UsedCapIndex) {
  return GetCapacityTables().CalcAirPIForCoolCapIx(TE, nWBRATempOrLWT, OATemp, UsedCapIndex);
}

double Cls_OutdoorUnit::CalcAirPIForCoolCap(double TE, double CalcCap, double nWBRATempOrLWT,
                                            double OATemp, bool InTableValues) {
  return GetCapacityTables().CalcAirPIForCoolCap(TE, CalcCap, nWBRATempOrLWT, OATemp,
                                                 InTableValues);
}

double Cls_OutdoorUnit::CalcCoolCapConnRatio(double TE, double CalcCap, double nWBRATempOrLWT,
                                             double OATemp, bool InTableValues) {
  return GetCapacityTables().CalcCoolCapConnRatio(TE, CalcCap, nWBRATempOrLWT, OATemp,
                                                  InTableValues);
}

// ---- Heating ----------------------------------------------------------------------------------

void Cls_OutdoorUnit::GetHeatTableLimits(double& MinX, double& MaxX, double& MinY, double& MaxY) {
  GetCapacityTables().GetHeatTableLimits(MinX, MaxX, MinY, MaxY);
}

double Cls_OutdoorUnit::CalcUsedHeatCap(double DBRATemp, double OATemp, double UsedCapIndex,
                                        bool InTableValues, int& nErrCode) {
  // Set before the early return below, so a unit without heating tables gives capacity 0 with code
  // 0, and the freeze-up rows are not read for it. A caller has to look at the capacity as well as
  // the code.
  nErrCode = 0;
  const TOutdoorCapacity& tables = GetCapacityTables();
  if (!tables.GetHeatCapTables()) return 0.0;
  return tables.CalcUsedHeatCap(DBRATemp, OATemp, UsedCapIndex, InTableValues, nErrCode,
                                CalcFreezeUpCorrection(OATemp));
}

double Cls_OutdoorUnit::CalcAirPIForHeatCapIx(double DBRATemp, double OATemp, double UsedCapIndex) {
  // No frosting factor is passed, unlike in CalcAirPIForHeatCap and CalcHeatCapConnRatio, which
  // start from a capacity instead of a capacity index.
  return GetCapacityTables().CalcAirPIForHeatCapIx(DBRATemp, OATemp, UsedCapIndex);
}

double Cls_OutdoorUnit::CalcAirPIForHeatCap(double CalcCap, double DBRATemp, double OATemp,
                                            bool InTableValues) {
  const TOutdoorCapacity& tables = GetCapacityTables();
  return tables.CalcAirPIForHeatCap(CalcCap, DBRATemp, OATemp, InTableValues,
                                    CalcFreezeUpCorrection(OATemp));
}

double Cls_OutdoorUnit::CalcHeatCapConnRatio(double CalcCap, double DBRATemp, double OATemp,
                                             bool InTableValues) {
  // The reference stays valid while the frosting factor is worked out: the freeze-up table is
  // another member of the same cache object, and filling it does not move the tables.
  const TOutdoorCapacity& tables = GetCapacityTables();
  return tables.CalcHeatCapConnRatio(CalcCap, DBRATemp, OATemp, InTableValues,
                                     CalcFreezeUpCorrection(OATemp));
}

// ---- Tables -----------------------------------------------------------------------------------

double Cls_OutdoorUnit::GetNextTE(double PrevTE) { return GetCapacityTables().GetNextTE(PrevTE); }

const TTabularCap* Cls_OutdoorUnit::GetPartialCoolTable(double TE, double ConnectionRatio,
                                                        int TableType) {
  return GetCapacityTables().GetPartialCoolTable(TE, ConnectionRatio, TableType);
}

const TTabularCap* Cls_OutdoorUnit::GetPartialHeatTable(double ConnectionRatio, int TableType) {
  return GetCapacityTables().GetPartialHeatTable(ConnectionRatio, TableType);
}

// ---- Corrections ------------------------------------------------------------------------------

const TFreezeUp* Cls_OutdoorUnit::GetFreezeUpTable() {
  TCapacityCache& cache = CapacityCache();
  // A table is built even when no list comes back, then from zero correction points. The pointer
  // is therefore never null, and CalcFreezeUpCorrection uses it without a check.
  if (!cache.v_FreezeUpTable) {
    std::unique_ptr<ObjectList> lst = GetAllFreezeUp();
    cache.v_FreezeUpTable =
        lst ? std::make_unique<TFreezeUp>(this, *lst)
            : std::make_unique<TFreezeUp>(this, std::vector<TCorrectionPoint>{});
    ObjectList::ReleaseList(lst);
  }
  return cache.v_FreezeUpTable.get();
}

double Cls_OutdoorUnit::CalcFreezeUpCorrection(double nOATemp) {
  return GetFreezeUpTable()->GetCorrection(nOATemp);
}

namespace {

// Hands the cooling and heating rows over to the two pointers and frees the rest. A pointer stays
// as it was when the list has no row of its type.
void LoadLengthCorrections(Cls_OutdoorUnit& unit, std::unique_ptr<Cls_OutLengthCorrection>& cool,
                           std::unique_ptr<Cls_OutLengthCorrection>& heat) {
  std::unique_ptr<ObjectList> lst = unit.GetAllOutLengthCorrection();
  if (!lst) return;
  // The last row of each type counts; the list gives up the rows it keeps.
  for (int i = 0; i < lst->Count(); ++i) {
    auto* p = lst->ItemAs<Cls_OutLengthCorrection>(i);
    std::unique_ptr<Cls_OutLengthCorrection>* slot =
        p->GetType() == Cls_Polynomial::kCoolingLengthCorrection   ? &cool
        : p->GetType() == Cls_Polynomial::kHeatingLengthCorrection ? &heat
                                                                   : nullptr;
    // A row of another type stays in the list and is freed with it at the end.
    if (!slot) continue;
    // Frees an earlier row of the same type. Its place in the list was already set to null, so it
    // is not freed twice.
    slot->reset(p);
    // Without this, ReleaseList would free the row that the slot now owns.
    lst->SetItems(i, nullptr);
  }
  ObjectList::ReleaseList(lst);
}

}  // namespace

double Cls_OutdoorUnit::GetLengthCorrection(bool ForCooling, double Length, double Height) {
  TCapacityCache& cache = CapacityCache();
  if (!cache.v_LengthCorrectionsLoaded) {
    // Marks the attempt and not its success: a unit without correction rows is not queried again
    // on each call.
    cache.v_LengthCorrectionsLoaded = true;
    LoadLengthCorrections(*this, cache.v_LCorrectionCool, cache.v_LCorrectionHeat);
  }
  const Cls_OutLengthCorrection* p =
      ForCooling ? cache.v_LCorrectionCool.get() : cache.v_LCorrectionHeat.get();
  if (!p) return 1.0;
  // In cooling, a Length of 50 and a Height of 10 give 50.98; a negative Height shortens the
  // length. Heating ignores Height.
  const double v = p->Evaluate(ForCooling ? Length + 0.098 * Height : Length);
  // A value of 0.93 is kept, while 1.04, 0 and negative values become 1, so the correction can
  // reduce a capacity but never raise it or cancel it. NaN fails both comparisons and also becomes
  // 1.
  return v > 0 && v <= 1 ? v : 1.0;
}

bool Cls_OutdoorUnit::HasLengthCorrections() {
  // For a unit without this flag the answer is true, and no correction rows are read.
  if (!GetSingleUseable()) return true;
  TCapacityCache& cache = CapacityCache();
  if (!cache.v_LengthCorrectionsLoaded) {
    cache.v_LengthCorrectionsLoaded = true;
    LoadLengthCorrections(*this, cache.v_LCorrectionCool, cache.v_LCorrectionHeat);
  }
  const int family = GetFamily();
  // Family 2 can do without the heating row and family 3 without the cooling row; any other family
  // needs both. With only a cooling row, family 2 gives true and family 3 false.
  return (cache.v_LCorrectionHeat || family == 2) && (cache.v_LCorrectionCool || family == 3);
}
