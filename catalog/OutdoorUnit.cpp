/*
 * Answers questions about a catalogue outdoor unit from its connection-ratio rows, and lists or
 * removes units together with their related records. GetConnectionRatios reads the rows on first
 * use, sorts them and sets v_capIndex100 in the same pass, so the queries call it before they use
 * either. Because the rows are ordered by combination, the limit queries take the first or last
 * row or stop at the first match. The lists of rows and indoor units stay until ClearCache, which
 * also runs on removal and destruction.
 */
#include "catalog/OutdoorUnit.h"

#include <algorithm>
#include <cmath>

#include "catalog/BranchKit.h"
#include "catalog/CatalogText.h"
#include "catalog/IndoorUnit.h"
#include "db/BaseFactory.h"

// =============================================================================================
// Record, connection-ratio rows and allowed combinations

namespace {

// Removes every record of the list through its own Remove, then frees them.
void RemoveAll(std::unique_ptr<ObjectList> rows) {
  for (CTDbObject* row : rows->As<CTDbObject>()) row->Remove();
  ObjectList::ReleaseList(rows);
}

}  // namespace

Cls_OutdoorUnit::~Cls_OutdoorUnit() { Cls_OutdoorUnit::ClearCache(); }

void Cls_OutdoorUnit::ClearCache() {
  // The rows are owned, so they are freed along with the list; resetting the pointer alone would
  // drop the list and leave its rows alive, which is what the borrowed indoor units below need.
  ObjectList::ReleaseList(v_OutConnectionRatios);
  v_cachedIU.reset();  // the units belong to the object cache
  v_capIndex100 = 0;
  v_piping.Clear();
  ClearCapacityCaches();
  Cls_ConnectedOutdoorDevice::ClearCache();
}

void Cls_OutdoorUnit::Remove() {
  // A second call ends here, so the related records are not fetched and removed again.
  if (GetStatus() == dosRemoved) return;
  RemoveAll(GetAllDevPSAllowed());
  RemoveAll(GetAllDevOptCombination());
  RemoveAll(GetAllOICombination());
  RemoveAll(GetAllOHJCombination());
  RemoveAll(GetAllCapVariation());
  RemoveAll(GetAllDiameterCapacity());
  RemoveAll(GetAllOBCombination());
  RemoveAll(GetAllOMCombination());
  RemoveAll(GetAllOutTabularCap());
  RemoveAll(GetAllFreezeUp());
  RemoveAll(GetAllOutLengthCorrection());
  RemoveAll(GetAllOutCombination());
  if (std::unique_ptr<CTDbObject> doc = GetTheDeviceDocumentation()) doc->Remove();
  // The caches describe records that have just been removed, so they are dropped before the unit's
  // own record goes.
  ClearCache();
  Cls_ConnectedOutdoorDevice::Remove();
}

QString Cls_OutdoorUnit::GetQualifier() const { return CatalogBaseText(CatalogMsg::OutdoorUnit); }

bool Cls_OutdoorUnit::ChkLengthForSizeUpMain(QObject* pRsc) const {
  if (GetLengthForSizeUpMain() > 0) return true;
  return ConstraintFailed(pRsc, msgGreaterThanZero, QStringLiteral("lengthForSizeUpMain"));
}

std::unique_ptr<ObjectList> Cls_OutdoorUnit::GetUnitsOfSeries(const QString& szSeries, int nFamily,
                                                              bool bAlsoDerived,
                                                              CTBaseFactory* pFactory) {
  std::unique_ptr<ObjectList> all = GetAllRecords(bAlsoDerived, pFactory);
  auto result = std::make_unique<ObjectList>();
  for (Cls_OutdoorUnit* unit : all->As<Cls_OutdoorUnit>()) {
    if (!unit->GetDeleted() && unit->GetFamily() == nFamily &&
        unit->GetSeries().compare(szSeries, Qt::CaseInsensitive) == 0)
      result->Add(unit);
    else
      delete unit;
  }
  // Clear forgets the pointers without freeing them: by now each unit has either moved to result
  // or been deleted.
  all->Clear();
  return result;
}

const ObjectList& Cls_OutdoorUnit::GetConnectionRatios() {
  if (!v_OutConnectionRatios) {
    // A unit that is not stored gets an empty list, and that list is kept too: rows stored later
    // show up only after ClearCache.
    v_OutConnectionRatios = IsStored() ? GetAllOutCombination() : std::make_unique<ObjectList>();
    v_OutConnectionRatios->Sort(&Cls_OutCombination::SortByCombination);
    v_capIndex100 = 0;
    // With the default rounding mode, combinations from 99.5 to 100.5 count as 100. The loop has
    // no break, so a later match replaces an earlier one.
    for (Cls_OutCombination* row : v_OutConnectionRatios->As<Cls_OutCombination>())
      if (std::nearbyint(row->GetCombination()) == 100) v_capIndex100 = row->GetCapIndex();
  }
  return *v_OutConnectionRatios;
}

double Cls_OutdoorUnit::GetCombCapIndex(double nPercentage) {
  // Called for its side effect: v_capIndex100 is valid only once the rows are loaded. With an
  // index of 250 at 100 %, a ratio of 130 gives 325.
  GetConnectionRatios();
  return v_capIndex100 * nPercentage / 100;
}

double Cls_OutdoorUnit::GetConnectionRatio(double nTotalCapIndex) {
  // The inverse of GetCombCapIndex: with an index of 250 at 100 %, a total of 300 gives 120 %.
  const double index100 = GetCombCapIndex(100);
  return index100 != 0 ? nTotalCapIndex * 100 / index100 : 0.0;
}

double Cls_OutdoorUnit::GetMaxCombination(bool bAllowHigh) {
  const ObjectList& rows = GetConnectionRatios();
  const double field = GetMaxConnRatio();
  // With a field of 130 and a last row of 200, the result is 130 without high combinations and 200
  // with them. A field of 0 falls through to the row and gives 200 either way.
  if ((!bAllowHigh && field != 0) || rows.IsEmpty()) return field;
  return std::max(field, static_cast<Cls_OutCombination*>(rows.Last())->GetCombination());
}

double Cls_OutdoorUnit::GetMinCapIndex() {
  const ObjectList& rows = GetConnectionRatios();
  return rows.IsEmpty() ? 0.0 : static_cast<Cls_OutCombination*>(rows.First())->GetCapIndex();
}

bool Cls_OutdoorUnit::IsSelectable() {
  if (GetDeleted()) return false;
  const ObjectList& rows = GetConnectionRatios();
  if (rows.IsEmpty()) return false;
  for (Cls_OutCombination* row : rows.As<Cls_OutCombination>())
    if (row->GetCapIndex() == 0) return false;
  return true;
}

double Cls_OutdoorUnit::GetMaxLevelDiffOUBelow() {
  const ObjectList& rows = GetConnectionRatios();
  return rows.IsEmpty() ? 0.0
                        : static_cast<Cls_OutCombination*>(rows.Last())->GetMaxHeightDiffOUBelow();
}

double Cls_OutdoorUnit::GetMaxLevelDiffOUAbove() {
  const ObjectList& rows = GetConnectionRatios();
  return rows.IsEmpty() ? 0.0
                        : static_cast<Cls_OutCombination*>(rows.Last())->GetMaxHeightDiffOUAbove();
}

double Cls_OutdoorUnit::GetMinGivenLevelDiffOUBelow() {
  // The search follows combination order, so this is the value of the lowest combination that has
  // one, not necessarily the smallest value.
  for (Cls_OutCombination* row : GetConnectionRatios().As<Cls_OutCombination>())
    if (row->GetMaxHeightDiffOUBelow() != 0) return row->GetMaxHeightDiffOUBelow();
  return 0.0;
}

double Cls_OutdoorUnit::GetMinGivenLevelDiffOUAbove() {
  for (Cls_OutCombination* row : GetConnectionRatios().As<Cls_OutCombination>())
    if (row->GetMaxHeightDiffOUAbove() != 0) return row->GetMaxHeightDiffOUAbove();
  return 0.0;
}

double Cls_OutdoorUnit::GetMinCombForOUBelow(double nLevelDiff) {
  // With rows 50 % at 30 m and 80 % at 50 m, a difference of 40 gives 80. A result of 0 means that
  // no row reaches the difference.
  for (Cls_OutCombination* row : GetConnectionRatios().As<Cls_OutCombination>())
    if (row->GetMaxHeightDiffOUBelow() >= nLevelDiff) return row->GetCombination();
  return 0.0;
}

double Cls_OutdoorUnit::GetMinCombForOUAbove(double nLevelDiff) {
  for (Cls_OutCombination* row : GetConnectionRatios().As<Cls_OutCombination>())
    if (row->GetMaxHeightDiffOUAbove() >= nLevelDiff) return row->GetCombination();
  return 0.0;
}

double Cls_OutdoorUnit::GetExtraRefrigerantChargeForCapIx(double nCapIx) {
  double charge = 0.0;
  for (Cls_OutCombination* row : GetConnectionRatios().As<Cls_OutCombination>()) {
    // Stopping here relies on the capacity index rising with the combination, as the rows are
    // sorted by the latter. With indices 100, 150 and 200, a value of 170 takes the charge of the
    // row at 150.
    if (row->GetCapIndex() > nCapIx) break;
    charge = row->GetExtraRefrigerantCharge();
  }
  return charge;
}

const ObjectList& Cls_OutdoorUnit::GetAllowedIUSortedOnCapIx() {
  if (!v_cachedIU) {
    v_cachedIU = std::make_unique<ObjectList>();
    CTBaseFactory* factory = GetFactory();
    if (!IsStored()) return *v_cachedIU;
    std::unique_ptr<ObjectList> rows = GetAllOICombination();
    for (Cls_OICombination* row : rows->As<Cls_OICombination>()) {
      int nClsID = 0, nObjID = 0;
      row->GetIndoorUnit_REF(nClsID, nObjID);
      // The cast also skips a cached object that is not an indoor device, so the static casts in
      // the sort below hold.
      if (auto* unit =
              factory ? dynamic_cast<Cls_IndoorDevice*>(factory->GetCachedObject(nClsID, nObjID))
                      : nullptr)
        v_cachedIU->Add(unit);
    }
    ObjectList::ReleaseList(rows);
    v_cachedIU->SortBy([](CTObject* a, CTObject* b) {
      return static_cast<Cls_IndoorDevice*>(a)->GetCapIndex() <
             static_cast<Cls_IndoorDevice*>(b)->GetCapIndex();
    });
  }
  return *v_cachedIU;
}

std::unique_ptr<ObjectList> Cls_OutdoorUnit::GetHeadersJoints(bool bJoints) {
  auto result = std::make_unique<ObjectList>();
  if (!IsStored()) return result;
  std::unique_ptr<ObjectList> rows = GetAllOHJCombination();
  for (Cls_OHJCombination* row : rows->As<Cls_OHJCombination>()) {
    std::unique_ptr<Cls_HeaderJoint> kit = row->GetHeaderJoint();
    // A kit with fewer than two connections appears in neither list. Kits that are not released
    // into the result are freed at the end of each pass.
    if (kit && (bJoints ? kit->GetConnections() == 2 : kit->GetConnections() > 2))
      result->Add(kit.release());
  }
  ObjectList::ReleaseList(rows);
  return result;
}
