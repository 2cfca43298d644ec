#pragma once
// The data of the centralized-control tab, gathered afresh whenever the tab becomes active:
// the project's outdoor systems (with their indoor counts for centralized control counted
// again), its control groups and verified global controller models (owned here), and the
// catalogue's centralized controllers and combinations (the catalogue's cached lists). Both
// pages of the tab work on these lists.

#include <memory>

#include "control/ControlGroupRules.h"

class QObject;

class CTCenCoTabData {
public:
  CTCenCoTabData() = default;
  ~CTCenCoTabData() { Clear(); }
  CTCenCoTabData(const CTCenCoTabData&) = delete;
  CTCenCoTabData& operator=(const CTCenCoTabData&) = delete;

  // Clears the lists and gathers them for the project; gathering deletes empty groups and
  // models whose controller left the catalogue (reported once under pOwner with bReport).
  void Refresh(Cls_DuvProject* pProject, QObject* pOwner, bool bReport = true);
  // Releases the groups and global models with their objects; the other lists are emptied.
  void Clear();

  // The lists as the pages' rules take them.
  SCenCoLists Lists() const;

private:
  Cls_DuvProject* v_project = nullptr;
  std::unique_ptr<ObjectList> v_systems;  // the items are the project's
  std::unique_ptr<ObjectList> v_groups;
  std::unique_ptr<ObjectList> v_globalModels;
  const ObjectList* v_controllers = nullptr;
  const ObjectList* v_combinations = nullptr;
};
