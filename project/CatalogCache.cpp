// The start-up cache of catalogue lists.

#include "project/CatalogCache.h"

#include <QString>
#include <algorithm>
#include <exception>
#include <vector>

#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Refrigerant.h"
#include "catalog/Ventilation.h"
#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/DbMessages.h"
#include "db/TableInfo.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"

// CacheDeviceDbData fills these lists and values, and ClearCatalogCache resets them. Both lists
// point to objects held by the factory's cache.
ObjectList CachedOutdoorUnits;
ObjectList CachedRefrigerants;
bool HeatReclaimUnitsExist = false;
double MaxBSBoxEqLength = 0;
double MaxJointEqLength = 0;
double MaxHeaderEqLength = 0;

namespace {

// Catalogue tables the caching reads.
constexpr int kIndoorUnit = 109;
constexpr int kBSBox = 76;
constexpr int kBranchKit = 105;
constexpr int kOutdoorUnit = 119;
constexpr int kRefrigerant = 128;
constexpr int kCentralController = 80;
constexpr int kCentralOption = 341;
constexpr int kCentralCombination = 344;
constexpr int kVentilation = 144;
constexpr int kDiameter = 103;
constexpr int kChargeScheme = 237;
constexpr int kIndoorFamily = 108;
constexpr int kVisualization = 191;

// The static inside the function is built on first use, so an observer can be set even while other
// globals are still being initialized.
CatalogCacheStepObserver& StepObserver() {
  static CatalogCacheStepObserver s_observer;
  return s_observer;
}

// Works through a side effect: GetCachedRecords asks the default factory for the cached object of
// each record, which brings it into the cache.
void LoadIntoCache(int nClsID, bool bAlsoDerived = false) {
  // The objects stay in the factory's cache; only the list goes.
  (void)Cls_DuvProject::GetCachedRecords(nullptr, nClsID, bAlsoDerived);
}

}  // namespace

QString CatalogCacheStepCaption(ECatalogCacheStep nStep) {
  switch (nStep) {
    case ECatalogCacheStep::lengths:
      return QStringLiteral("equivalent lengths");
    case ECatalogCacheStep::indoorUnits:
      return QStringLiteral("indoor units");
    case ECatalogCacheStep::bsBoxes:
      return QStringLiteral("BS boxes");
    case ECatalogCacheStep::branchKits:
      return QStringLiteral("branch kits");
    case ECatalogCacheStep::outdoorUnits:
      return QStringLiteral("outdoor units");
    case ECatalogCacheStep::refrigerants:
      return QStringLiteral("refrigerants");
    case ECatalogCacheStep::centralControllers:
      return QStringLiteral("centralized controllers");
    case ECatalogCacheStep::ventilationUnits:
      return QStringLiteral("ventilation units");
    case ECatalogCacheStep::diametersAndFamilies:
      return QStringLiteral("diameters, charge schemes, indoor families and visualizations");
  }
  return QString();
}

// Returns the previous observer so that the caller can put it back later. An empty function turns
// reporting off, because each step tests the observer before calling it.
CatalogCacheStepObserver SetCatalogCacheStepObserver(CatalogCacheStepObserver fn) {
  CatalogCacheStepObserver previous = std::move(StepObserver());
  StepObserver() = std::move(fn);
  return previous;
}

// Has to run before a reload: the maxima only ever grow during loading and the units are appended,
// so old values and duplicates would otherwise remain.
void ClearCatalogCache() {
  CachedOutdoorUnits.Clear();
  CachedRefrigerants.Clear();
  HeatReclaimUnitsExist = false;
  MaxBSBoxEqLength = 0;
  MaxJointEqLength = 0;
  MaxHeaderEqLength = 0;
}

// Lists the table's records, then swaps each for the factory's cached object with the same class
// and ID. Without a factory, or for a table the factory does not know, the result is an empty
// list, not null.
std::unique_ptr<ObjectList> Cls_DuvProject::GetCachedRecords(CTBaseFactory* pFactory, int nClsID,
                                                             bool bAlsoDerived) {
  auto res = std::make_unique<ObjectList>();
  CTBaseFactory* factory = pFactory ? pFactory : CTDbObject::GetDefaultFactory();
  if (!factory || !factory->GetTableInfo(nClsID)) return res;
  std::unique_ptr<ObjectList> listed = CTDbObject::GetAllRecordsOf(nClsID, bAlsoDerived, factory);
  for (CTDbObject* o : listed->As<CTDbObject>()) {
    if (!o) continue;
    // The record's own class index is used instead of nClsID, since a record from a derived table
    // has a different one. A record without a cached object is left out.
    if (CTDbObject* cached = factory->GetCachedObject(o->TableIndex(), o->GetID()))
      res->Add(cached);
  }
  ObjectList::ReleaseList(listed);
  return res;
}

// Runs the steps in a fixed order and sets step before each one, so that the warning at the end
// can name the one that failed. An exception thrown by the observer also ends the run and is
// reported under the current step.
bool Cls_DuvProject::CacheDeviceDbData() {
  ECatalogCacheStep step = ECatalogCacheStep::lengths;
  QString szError;
  CTDbObject::StartLongAction();
  try {
    // 1.
    if (StepObserver()) StepObserver()(step);
    ClearCatalogCache();
    // 2.
    step = ECatalogCacheStep::indoorUnits;
    if (StepObserver()) StepObserver()(step);
    LoadIntoCache(kIndoorUnit);
    // 3.
    step = ECatalogCacheStep::bsBoxes;
    if (StepObserver()) StepObserver()(step);
    const std::unique_ptr<ObjectList> boxes = GetCachedRecords(nullptr, kBSBox, false);
    for (CTObject* o : *boxes)
      if (auto* box = dynamic_cast<Cls_BSBox*>(o))
        MaxBSBoxEqLength = std::max(MaxBSBoxEqLength, box->GetEquivalentLength());
    // 4.
    step = ECatalogCacheStep::branchKits;
    if (StepObserver()) StepObserver()(step);
    const std::unique_ptr<ObjectList> kits = GetCachedRecords(nullptr, kBranchKit, false);
    for (CTObject* o : *kits) {
      auto* kit = dynamic_cast<Cls_HeaderJoint*>(o);
      if (!kit) continue;
      // The reference picks which maximum the kit raises: joints have two connections, and any
      // other count is a header. Kits with 2, 2 and 8 connections and lengths 0.5, 0.7 and 1.0
      // give 0.7 for joints and 1.0 for headers.
      double& nMax = kit->GetConnections() == 2 ? MaxJointEqLength : MaxHeaderEqLength;
      nMax = std::max(nMax, kit->GetEquivalentLength());
    }
    // 5.
    step = ECatalogCacheStep::outdoorUnits;
    if (StepObserver()) StepObserver()(step);
    // Derived tables are included here. Every unit found enters the factory's cache, but only
    // those that can be used singly are put in CachedOutdoorUnits.
    const std::unique_ptr<ObjectList> outdoors = GetCachedRecords(nullptr, kOutdoorUnit, true);
    for (CTObject* o : *outdoors)
      if (auto* unit = dynamic_cast<Cls_OutdoorUnit*>(o); unit && unit->GetSingleUseable())
        CachedOutdoorUnits.Add(unit);
    // 6.
    step = ECatalogCacheStep::refrigerants;
    if (StepObserver()) StepObserver()(step);
    std::vector<Cls_Refrigerant*> used;
    const std::unique_ptr<ObjectList> refrigerants = GetCachedRecords(nullptr, kRefrigerant, false);
    for (CTObject* o : *refrigerants) {
      auto* ref = dynamic_cast<Cls_Refrigerant*>(o);
      if (!ref) continue;
      // Keeps a refrigerant only if a listed outdoor unit refers to it, so this step must follow
      // the outdoor units. The static_cast relies on that step adding nothing but Cls_OutdoorUnit
      // objects.
      const bool bUsed = CachedOutdoorUnits.SearchIf([ref](CTObject* u) {
        int nCls = 0, nObj = 0;
        static_cast<Cls_OutdoorUnit*>(u)->GetRefrigerant_REF(nCls, nObj);
        return nCls == ref->TableIndex() && nObj == ref->GetID();
      }) != nullptr;
      if (bUsed) used.push_back(ref);
    }
    // The stable sort keeps refrigerants of equal rank in the order they were read: ranks 2, 1, 2
    // come out as the second, the first, then the third.
    std::stable_sort(used.begin(), used.end(), [](Cls_Refrigerant* a, Cls_Refrigerant* b) {
      return a->GetRank() < b->GetRank();
    });
    for (Cls_Refrigerant* r : used) CachedRefrigerants.Add(r);
    // 7.
    step = ECatalogCacheStep::centralControllers;
    if (StepObserver()) StepObserver()(step);
    LoadIntoCache(kCentralController);
    LoadIntoCache(kCentralOption);
    LoadIntoCache(kCentralCombination);
    // 8.
    step = ECatalogCacheStep::ventilationUnits;
    if (StepObserver()) StepObserver()(step);
    {
      // Reads the records directly instead of through GetCachedRecords, because only the flag is
      // needed afterwards. One unit of type 0 is enough to set it.
      std::unique_ptr<ObjectList> units = CTDbObject::GetAllRecordsOf(kVentilation, false);
      for (CTObject* o : *units)
        if (auto* hux = dynamic_cast<Cls_Hux*>(o); hux && hux->GetType() == 0)
          HeatReclaimUnitsExist = true;
      ObjectList::ReleaseList(units);
    }
    // 9.
    step = ECatalogCacheStep::diametersAndFamilies;
    if (StepObserver()) StepObserver()(step);
    LoadIntoCache(kDiameter);
    LoadIntoCache(kChargeScheme);
    LoadIntoCache(kIndoorFamily);
    LoadIntoCache(kVisualization);
    CTDbObject::EndLongAction();
    return true;
  } catch (const CTDbException& e) {
    szError = e.Message();
  } catch (const std::exception& e) {
    szError = QString::fromLocal8Bit(e.what());
  } catch (...) {
    // An exception of unknown type carries no text, so a question mark fills the message's second
    // argument.
    szError = QStringLiteral("?");
  }
  // Balances StartLongAction on the failure path; the success path has already returned after its
  // own call. It comes before the warning, so the long action is over when the user sees the
  // message.
  CTDbObject::EndLongAction();
  // What was cached so far stays; without the outdoor units every system would later report
  // that no model fits, so the user is told which step failed.
  CTDbMessages::Warning(ProjectMsg::CatalogCacheFailed, {CatalogCacheStepCaption(step), szError});
  return false;
}
