/*
 * Fills the lists that the centralized-control pages share. Refresh empties them, takes the cached
 * catalogue lists and the project's systems, and gathers the groups and global models last. Lists
 * hands everything out as plain pointers, and those to the owned lists die at the next Refresh or
 * Clear.
 */
#include "control/CenCoTabData.h"

#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "db/BaseFactory.h"
#include "project/OutPlacement.h"
#include "project/Project.h"

void CTCenCoTabData::Clear() {
  ObjectList::ReleaseList(v_groups);
  ObjectList::ReleaseList(v_globalModels);
  v_systems.reset();
  v_controllers = v_combinations = nullptr;
  v_project = nullptr;
}

void CTCenCoTabData::Refresh(Cls_DuvProject* pProject, QObject* pOwner, bool bReport) {
  Clear();
  v_project = pProject;
  if (!pProject) return;
  if (CTBaseFactory* f = pProject->GetFactory()) {
    v_controllers = f->GetCachedObjects(Cls_CentralController::kClassIndex);
    v_combinations = f->GetCachedObjects(Cls_CentralCombination::kClassIndex);
  }
  v_systems = pProject->GetAllTopLevelDevicesSorted(true);
  // A missing list becomes an empty one, so the loop below can run without a null check.
  if (!v_systems) v_systems = std::make_unique<ObjectList>();
  for (Cls_DuvOutPlacement* s : v_systems->As<Cls_DuvOutPlacement>())
    if (s) CacheNbOfIndoorsForCC(s);
  GetCentralizedControllerInfo(pProject, v_groups, v_globalModels, pOwner, bReport);
}

SCenCoLists CTCenCoTabData::Lists() const {
  SCenCoLists l;
  l.project = v_project;
  l.systems = v_systems.get();
  l.controllers = v_controllers;
  l.globalModels = v_globalModels.get();
  l.groups = v_groups.get();
  l.combinations = v_combinations;
  return l;
}
