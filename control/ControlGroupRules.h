#pragma once
// The rules of the control groups board: what a drop of an outdoor system or a controller
// does to the project's control groups and controller models, the removal of groups and
// models, and the material list of the calculated controllers. Every change is stored at
// once; the board only shows the result.

#include <map>
#include <memory>
#include <vector>

#include "db/ObjectList.h"

class CTDbObject;
class Cls_CenCoControllerGroup;
class Cls_CenCoControllerModel;
class Cls_CenCoOutdoorInGroup;
class Cls_CentralController;
class Cls_DuvOutPlacement;
class Cls_DuvProject;

// The lists the pages of the centralized-control tab work on, gathered by the tab.
struct SCenCoLists {
  Cls_DuvProject* project = nullptr;
  const ObjectList* systems = nullptr;       // Cls_DuvOutPlacement, the project's systems
  const ObjectList* controllers = nullptr;   // Cls_CentralController, the catalogue's
  ObjectList* globalModels = nullptr;        // Cls_CenCoGlobalControllerModel (the tab's)
  ObjectList* groups = nullptr;              // Cls_CenCoControllerGroup in order (the tab's)
  const ObjectList* combinations = nullptr;  // Cls_CentralCombination, the catalogue's
};

// A controller position of the board: a global one (no group) or a specific one of a group,
// holding a model or empty.
struct SControllerPosition {
  Cls_CenCoControllerGroup* group = nullptr;
  Cls_CenCoControllerModel* model = nullptr;
};

namespace ControlGroupRules {

// The systems of the list that are in none of the groups, in the list's order.
std::vector<Cls_DuvOutPlacement*> AvailableSystems(const SCenCoLists& lists);

// A new group of the project, named with the preference prefix and its identifier (an
// underscore added to the prefix while the name is taken), appended to the groups, whose
// order is stored.
Cls_CenCoControllerGroup* CreateGroup(const SCenCoLists& lists);

// What a drop of a system did.
struct SSystemDrop {
  Cls_CenCoControllerGroup* target = nullptr;  // the group the system is in now
  bool groupCreated = false;                   // target is new (dropped on the new-group tile)
  bool sourceRemoved = false;                  // the group it came from was left empty and removed
};

// A system of the available list dropped onto a group tile; pTarget nullptr: the new-group
// tile, which makes a group first.
SSystemDrop DropSystemOnGroup(const SCenCoLists& lists, Cls_DuvOutPlacement* pSystem,
                              Cls_CenCoControllerGroup* pTarget);
// A membership dragged from its group's tile onto another tile (pTarget nullptr: the
// new-group tile). The group it leaves is removed, without a question, when it is empty.
SSystemDrop MoveMembershipToGroup(const SCenCoLists& lists, Cls_CenCoOutdoorInGroup* pMembership,
                                  Cls_CenCoControllerGroup* pTarget);
// A membership dragged from its group's tile onto the available list: deleted, and its group
// removed without a question when it has no other member. True when the group was removed.
bool TakeMembershipOut(const SCenCoLists& lists, Cls_CenCoOutdoorInGroup* pMembership);

// Removes a group with its memberships, specific models and their control points; a group
// that still has systems asks message 5017 first when bAsk. The group leaves the groups list,
// which owns it, and is freed. False when the user said no.
bool RemoveGroup(const SCenCoLists& lists, Cls_CenCoControllerGroup* pGroup, bool bAsk = true);

// The group whose cached memberships hold the membership; nullptr when none of the list.
Cls_CenCoControllerGroup* GroupOf(const SCenCoLists& lists,
                                  const Cls_CenCoOutdoorInGroup* pMembership);

// The combination check of a model list against controller C: every model but pOwn and
// pSource whose controller is neither C nor missing must be combinable with C (else error
// 10346 naming both series) and must not be a second multi-port controller next to a
// multi-port C (else error 10345). The first failure ends the check.
bool CheckCombinations(const SCenCoLists& lists, const ObjectList* pModels,
                       Cls_CentralController* pC, const Cls_CenCoControllerModel* pOwn,
                       const Cls_CenCoControllerModel* pSource);

// Assigns controller C to a position: refused when a model of the same kind (global, or
// specific of that group) already uses C, with message 10347 or 10348 unless it is the
// position's own; then the combinations with the global models and the specific models
// (every group's for a global position, its group's for a specific one). On success the
// position's model (a new one for an empty position) carries C and is stored; answered.
// nullptr on a refusal, which stores nothing. pSource: the position a model was dragged from,
// left out of the combination check (the caller removes its model after a success).
Cls_CenCoControllerModel* AssignController(const SCenCoLists& lists, Cls_CentralController* pC,
                                           const SControllerPosition& target,
                                           const SControllerPosition* pSource = nullptr);

// Removes a position's model from the global models or its group's specific models, which
// own it, and deletes it with its control points.
void RemoveControllerModel(const SCenCoLists& lists, const SControllerPosition& position);

// The counts a group shows: its memberships, and the sums of its systems' indoor units and
// addressed indoor units.
struct SCenCoCounts {
  int outdoors = 0, indoors = 0, addressed = 0;
  bool operator==(const SCenCoCounts&) const = default;
};
// A group tile's: the indoor counts for centralized control as last counted.
SCenCoCounts TileCounts(const SCenCoLists& lists, Cls_CenCoControllerGroup* pGroup);
// The control wiring page's: every indoor unit of the systems, and the addressed ones as last
// counted.
SCenCoCounts WiringPageCounts(const SCenCoLists& lists, Cls_CenCoControllerGroup* pGroup);

// The material list of the calculated controllers.
struct SCenCoMaterial {
  SCenCoMaterial() = default;
  ~SCenCoMaterial();
  SCenCoMaterial(const SCenCoMaterial&) = delete;
  SCenCoMaterial& operator=(const SCenCoMaterial&) = delete;
  SCenCoMaterial(SCenCoMaterial&&) = default;

  // The group shown: nullptr for all groups ("--- All ---", or a group no longer listed).
  Cls_CenCoControllerGroup* shown = nullptr;
  // CTModelAndQty lines of the shown group or of all groups, sorted (owned).
  std::unique_ptr<ObjectList> lines;
  // The quantity of each position holding a model: a global position's over all groups, a
  // specific position's over its group.
  std::map<const Cls_CenCoControllerModel*, int> quantities;
  // The groups whose calculation gave messages.
  std::vector<Cls_CenCoControllerGroup*> withMessages;
};
SCenCoMaterial CalculateMaterialList(const SCenCoLists& lists, Cls_CenCoControllerGroup* pSelected);

// Material lines come before each other by category, then model name without case, then the
// model's identifier.
bool MaterialLineComesBefore(CTObject* a, CTObject* b);

}  // namespace ControlGroupRules
