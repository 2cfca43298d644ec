// The outdoor groups and series a project may use, the models it may offer, and the change of
// its refrigerant or outdoor group with the move of every placement to the new series.

#include <QString>
#include <QStringList>
#include <unordered_set>

#include "catalog/BSBox.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Ventilation.h"
#include "catalog/WaterCooled.h"
#include "db/BaseFactory.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"

namespace {

// Table index under which the factory is asked for its cached indoor units.
constexpr int kIndoorUnitTable = 109;
constexpr int kPlainOutdoorUnit = 119;

// References are compared as class and object pairs, since an object number alone could match in
// another table. A unit and a project that both leave the pair at zero count as equal.
bool SameRefrigerant(const Cls_OutdoorUnit* pUnit, const Cls_DuvProject& prj) {
  int nUnitCls = 0, nUnitObj = 0, nPrjCls = 0, nPrjObj = 0;
  pUnit->GetRefrigerant_REF(nUnitCls, nUnitObj);
  prj.GetRefrigerant_REF(nPrjCls, nPrjObj);
  return nUnitCls == nPrjCls && nUnitObj == nPrjObj;
}

bool IsGeothermal(const Cls_OutdoorUnit* pUnit) {
  const auto* wc = dynamic_cast<const Cls_OutdoorUnitWaterCooled*>(pUnit);
  return wc && wc->GetIsGeothermal();
}

bool ContainsNoCase(const QStringList& lst, const QString& sz) {
  return lst.contains(sz, Qt::CaseInsensitive);
}

// Keeps the first spelling met and the order of arrival, so first() on such a list is the earliest
// match in the catalogue list passed in.
void AddOnce(QStringList& lst, const QString& sz) {
  if (!ContainsNoCase(lst, sz)) lst.append(sz);
}

// The series an outdoor system moves to: its own when the list has it, else the preference
// when the list has that, else the list's first entry (which becomes the preference).
void MoveSystemSeries(Cls_DuvOutPlacement* pSystem, const QStringList& series,
                      QString& szPreference) {
  // An empty list leaves the system as it is, and also protects the first() call below.
  if (series.isEmpty() || ContainsNoCase(series, pSystem->GetSeries())) return;
  // The preference is a reference into the shared values, so the systems that follow see the
  // change. With series A and B, preference C and a system on X, both preference and system become
  // A; the next stale system then takes A directly.
  if (!ContainsNoCase(series, szPreference)) szPreference = series.first();
  pSystem->SetSeries(szPreference);
}

}  // namespace

// Filters the cached units by single use, refrigerant and the project's group, so the result is
// only valid until one of the last two changes.
std::unique_ptr<ObjectList> Cls_DuvProject::GetAllowedCachedOUModels(int nSubClass) const {
  auto res = std::make_unique<ObjectList>();
  const QString szGroup = GetOuGroup();
  for (CTObject* o : CachedOutdoorUnits) {
    auto* unit = dynamic_cast<Cls_OutdoorUnit*>(o);
    if (!unit || !unit->GetSingleUseable() || !SameRefrigerant(unit, *this)) continue;
    if (unit->GetOuGroupName().compare(szGroup, Qt::CaseInsensitive) != 0) continue;
    // The sub-class splits water-cooled units only: 1 keeps the geothermal ones, any other value
    // the rest. Other units pass for every sub-class.
    if (dynamic_cast<Cls_OutdoorUnitWaterCooled*>(unit) && IsGeothermal(unit) != (nSubClass == 1))
      continue;
    res->Add(unit);
  }
  return res;
}

// Collects the indoor units allowed by the outdoor models of both sub-classes, then walks the
// factory's cached table. The result therefore follows the table's order, and a unit allowed by
// several outdoor models does not appear once for each of them. Matching is by pointer, so only
// the cached objects themselves count.
std::unique_ptr<ObjectList> Cls_DuvProject::GetAllowedCachedIUModels() const {
  std::unordered_set<const CTObject*> allowed;
  for (int nSub : {0, 1}) {
    const std::unique_ptr<ObjectList> units = GetAllowedCachedOUModels(nSub);
    for (Cls_OutdoorUnit* unit : units->As<Cls_OutdoorUnit>())
      for (CTObject* iu : unit->GetAllowedIUSortedOnCapIx()) allowed.insert(iu);
  }
  auto res = std::make_unique<ObjectList>();
  CTBaseFactory* factory = GetFactory();
  const ObjectList* cached = factory ? factory->GetCachedObjects(kIndoorUnitTable) : nullptr;
  if (!cached) return res;
  for (CTObject* iu : *cached)
    if (iu && allowed.count(iu)) res->Add(iu);
  return res;
}

// Rebuilds the group and series lists from the given models for the project's present refrigerant
// and group, then brings preferences and group into line with them. Call it after either of the
// two changes, because the other methods read these lists.
void Cls_DuvProject::CalculateDeviceSeries(const ObjectList& pOutdoorModels) {
  // 1.
  v_allOUGroups.clear();
  v_allOUSeries0.clear();
  v_allOUSeries1.clear();
  v_bsSeries.clear();
  v_iuSeries.clear();
  v_ruxSeries.clear();
  v_qelSeries.clear();
  v_tovoSeries.clear();
  v_velantSeries.clear();
  v_hydroboxSeries.clear();
  // 2.
  CTBaseFactory* factory = GetFactory();
  const QString szGroup = GetOuGroup();
  for (CTObject* o : pOutdoorModels) {
    auto* unit = dynamic_cast<Cls_OutdoorUnit*>(o);
    if (!unit || !SameRefrigerant(unit, *this)) continue;
    const QString szUnitGroup = unit->GetOuGroupName();
    // Groups are gathered before the group filter, so the list holds every group of this
    // refrigerant, while the series below come from the project's group alone.
    AddOnce(v_allOUGroups, szUnitGroup);
    if (szUnitGroup.compare(szGroup, Qt::CaseInsensitive) != 0) continue;
    AddOnce(IsGeothermal(unit) ? v_allOUSeries1 : v_allOUSeries0, unit->GetSeries());
    for (CTObject* i : unit->GetAllowedIUSortedOnCapIx()) {
      auto* iu = dynamic_cast<Cls_IndoorUnit*>(i);
      if (!iu) continue;
      int nHuxCls = 0, nHuxObj = 0;
      iu->GetHux_REF(nHuxCls, nHuxObj);
      // A unit without a reference, or whose reference can't be resolved, counts as a plain indoor
      // unit.
      auto* hux = nHuxObj != 0 && factory
                      ? dynamic_cast<Cls_Hux*>(factory->GetCachedObject(nHuxCls, nHuxObj))
                      : nullptr;
      QString* pSeries = nullptr;
      if (!hux) {
        pSeries = &v_iuSeries;
      } else {
        switch (hux->GetType()) {
          case 1:
            pSeries = &v_ruxSeries;
            break;
          case 2:
            pSeries = &v_qelSeries;
            break;
          case 3:
            pSeries = &v_tovoSeries;
            break;
          case 4:
            pSeries = &v_velantSeries;
            break;
          case 5:
            pSeries = &v_hydroboxSeries;
            break;
          default:
            break;  // heat-reclaim units have no series of their own
        }
      }
      // The first non-empty series wins; later units don't replace it. Unlike the outdoor lists,
      // each indoor kind has a single series.
      if (pSeries && pSeries->isEmpty()) *pSeries = iu->GetSeries();
    }
    if (v_bsSeries.isEmpty()) {
      const ObjectList& boxes = unit->GetAllowedBS();
      if (auto* box = boxes.IsEmpty() ? nullptr : dynamic_cast<Cls_BSBox*>(boxes.First()))
        v_bsSeries = box->GetSeries();
    }
  }
  // 3.
  SPreferenceValues& prefs = CTPreferences::Values();
  // With an empty list the preference stays, as there is nothing to replace it with.
  if (!v_allOUSeries0.isEmpty() && !ContainsNoCase(v_allOUSeries0, prefs.ouSeries))
    prefs.ouSeries = v_allOUSeries0.first();
  if (!v_allOUSeries1.isEmpty() && !ContainsNoCase(v_allOUSeries1, prefs.ouSeriesAlt))
    prefs.ouSeriesAlt = v_allOUSeries1.first();
  // 4. A stale preference follows the catalogue; the project's own group is given up only when
  // the catalogue no longer has it, never because the preference was stale.
  if (!v_allOUGroups.isEmpty()) {
    if (!ContainsNoCase(v_allOUGroups, prefs.ouGroup)) prefs.ouGroup = v_allOUGroups.first();
    if (!szGroup.isEmpty() && !ContainsNoCase(v_allOUGroups, szGroup)) SetOuGroup(QString());
  }
  // 5.
  if (GetOuGroup().isEmpty() && !v_allOUGroups.isEmpty()) {
    // The lists above were filled with no valid group, so they lack its series. The second pass
    // fills them for the group just set.
    SetOuGroup(v_allOUGroups.first());
    if (IsStored()) Update();
    CalculateDeviceSeries(pOutdoorModels);
  }
}

// Sets the refrigerant first, because the groups are then matched against it, and leaves storing
// the project and moving the placements to ChangeOUGroup.
void Cls_DuvProject::ChangeRefrigerant(CTDbObject* pNewRefrigerant,
                                       const ObjectList& pOutdoorModels) {
  // 1.
  if (pNewRefrigerant)
    SetRefrigerant(pNewRefrigerant);
  else
    DropRefrigerant();
  // 2.
  v_allOUGroups.clear();
  for (CTObject* o : pOutdoorModels) {
    auto* unit = dynamic_cast<Cls_OutdoorUnit*>(o);
    if (unit && SameRefrigerant(unit, *this)) AddOnce(v_allOUGroups, unit->GetOuGroupName());
  }
  // Sorting makes the fallback the alphabetically first group: with B and A on offer and C in use,
  // the project goes to A. A group that is still offered is kept.
  v_allOUGroups.sort();
  // 3.
  QString szGroup = GetOuGroup();
  if (!ContainsNoCase(v_allOUGroups, szGroup))
    szGroup = v_allOUGroups.isEmpty() ? QString() : v_allOUGroups.first();
  // 4.
  ChangeOUGroup(szGroup, pOutdoorModels);
}

void Cls_DuvProject::ChangeOUGroup(const QString& szNewGroup, const ObjectList& pOutdoorModels) {
  // 1.
  SetOuGroup(szNewGroup);
  if (IsStored()) Update();
  StorePreferences();
  // Must follow SetOuGroup and come before the loop: it reads the new group and fills the series
  // the placements take.
  CalculateDeviceSeries(pOutdoorModels);
  // 2.
  const std::unique_ptr<ObjectList> allowedIU = GetAllowedCachedIUModels();
  // 3.
  SPreferenceValues& prefs = CTPreferences::Values();
  ObjectList* cache = GetCachedDevicePlacementList();
  for (Cls_DuvDevicePlacement* plac : cache->As<Cls_DuvDevicePlacement>()) {
    if (!plac) continue;
    if (auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(plac)) {
      // A non-zero sub-class uses the geothermal series with their own preference, so the two
      // kinds don't overwrite each other's choice.
      if (sys->GetSubClass() != 0)
        MoveSystemSeries(sys, v_allOUSeries1, prefs.ouSeriesAlt);
      else
        MoveSystemSeries(sys, v_allOUSeries0, prefs.ouSeries);
    } else if (plac->IsOfClass(Cls_DuvBSBPlacement::kClassIndex)) {
      plac->SetSeries(v_bsSeries);
    } else if (auto* ind = dynamic_cast<Cls_DuvIndPlacement*>(plac)) {
      const QString* pSeries = nullptr;
      // The switch goes by the exact table, since the cast above also accepts the special kinds of
      // indoor placement.
      switch (ind->TableIndex()) {
        case Cls_DuvIndPlacement::kClassIndex:
          pSeries = &v_iuSeries;
          break;
        case Cls_DuvRuxPlacement::kClassIndex:
          pSeries = &v_ruxSeries;
          break;
        case Cls_DuvQelPlacement::kClassIndex:
          pSeries = &v_qelSeries;
          break;
        case Cls_DuvTovoPlacement::kClassIndex:
          pSeries = &v_tovoSeries;
          break;
        case Cls_DuvVelantPlacement::kClassIndex:
          pSeries = &v_velantSeries;
          break;
        case Cls_DuvHydroboxPlacement::kClassIndex:
          pSeries = &v_hydroboxSeries;
          break;
        default:
          break;  // heat-reclaim units keep series and model
      }
      if (pSeries) {
        ind->SetSeries(*pSeries);
        // Only a manually chosen model is replaced here, by the first allowed unit of the new
        // series with the same family and exactly the same capacity index. The index comes from
        // the current model, or from the stored selection when there is none.
        if (ind->GetIUManualSelect()) {
          const auto* current = dynamic_cast<const Cls_IndoorDevice*>(ind->GetCachedModel());
          const double nCapIx = current ? current->GetCapIndex() : ind->GetSelectedCapIx();
          const QString szFamily = ind->GetFamily();
          for (Cls_IndoorUnit* iu : allowedIU->As<Cls_IndoorUnit>()) {
            if (iu->GetCapIndex() == nCapIx &&
                iu->CachedSeries().compare(*pSeries, Qt::CaseInsensitive) == 0 &&
                iu->CachedFamily().compare(szFamily, Qt::CaseInsensitive) == 0) {
              ind->SetDeviceModel(iu);
              break;
            }
          }
        }
      }
    }
    // Stored once, after series and model are both set; placements not yet in the database are
    // changed in memory only.
    if (plac->IsStored()) plac->Update();
  }
}

// Returns the default unit in the preferred series, else the first default unit met, else null.
// Refrigerant and group aren't checked, so the list passed in decides whether the result suits the
// project.
CTDbObject* Cls_DuvProject::GetDefaultOutdoorModel(const ObjectList& pOutdoorModels) {
  const QString& szSeries = CTPreferences::Values().ouSeries;
  Cls_OutdoorUnit* firstDefault = nullptr;
  for (CTObject* o : pOutdoorModels) {
    auto* unit = dynamic_cast<Cls_OutdoorUnit*>(o);
    if (!unit || !unit->GetIsDefault() || unit->TableIndex() != kPlainOutdoorUnit ||
        unit->GetFamily() != 1)
      continue;
    if (unit->GetSeries().compare(szSeries, Qt::CaseInsensitive) == 0) return unit;
    if (!firstDefault) firstDefault = unit;
  }
  return firstDefault;
}

bool Cls_DuvProject::TakeOfferedRefrigerantAndGroup(const ObjectList& pRefrigerants,
                                                    const ObjectList& pOutdoorModels) {
  bool changed = false;
  int clsID = 0, objID = 0;
  GetRefrigerant_REF(clsID, objID);
  // An object number of zero means no refrigerant is set, which counts as not offered.
  const bool offered = objID > 0 && pRefrigerants.SearchIf([&](CTObject* o) {
    auto* r = dynamic_cast<CTDbObject*>(o);
    return r && r->TableIndex() == clsID && r->GetID() == objID;
  });
  if (!offered && !pRefrigerants.IsEmpty()) {
    if (auto* first = dynamic_cast<CTDbObject*>(pRefrigerants.Items(0))) {
      SetRefrigerant(first);
      if (IsStored()) Update();
      // Refreshes the group list for the new refrigerant, which the group check below relies on.
      // When the refrigerant was kept, that check uses the lists of the last calculation.
      CalculateDeviceSeries(pOutdoorModels);
      changed = true;
    }
  }
  // An empty group list leaves the group alone. The result tells the caller that refrigerant or
  // group was replaced; unlike ChangeOUGroup, nothing here moves the placements.
  if (!ContainsNoCase(v_allOUGroups, GetOuGroup()) && !v_allOUGroups.isEmpty()) {
    SetOuGroup(v_allOUGroups.first());
    if (IsStored()) Update();
    CalculateDeviceSeries(pOutdoorModels);
    changed = true;
  }
  return changed;
}
