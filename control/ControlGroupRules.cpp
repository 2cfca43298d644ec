/*
 * Carries out the edits of the centralized-control pages, changing the stored records and the
 * lists in memory together. Systems are dropped on, moved between and taken out of groups; a drop
 * without a target creates a group, and a group losing its last system is removed. Controllers
 * pass the combination checks before AssignController writes a model. The counts and the material
 * list are worked out from the same lists. SCenCoLists is passed as const, yet the lists it points
 * to are changed.
 */
#include "control/ControlGroupRules.h"

#include <cmath>

#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "db/DbMessages.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/Project.h"

namespace ControlGroupRules {

namespace {

constexpr int kMsgConfirmDelete = 5017;
constexpr int kMsgMultiportTwice = 10345;
constexpr int kMsgCannotCombine = 10346;
constexpr int kMsgGlobalTaken = 10347;
constexpr int kMsgSpecificTaken = 10348;

// Compares class index and ID instead of addresses, so two objects loaded for one record count as
// the same; null matches nothing.
bool SameRecord(const CTDbObject* a, int nClsID, int nObjID) {
  return a && a->TableIndex() == nClsID && a->GetID() == nObjID;
}

bool IsMember(const SCenCoLists& lists, const Cls_DuvOutPlacement* pSystem) {
  // Looks through all groups, because a system may belong to one group at most. AvailableSystems
  // and DropSystemOnGroup both rest on this answer.
  if (!lists.groups) return false;
  for (Cls_CenCoControllerGroup* g : lists.groups->As<Cls_CenCoControllerGroup>())
    for (const CTDbObject* m : g->GetCachedOutdoorAssocs()->As<CTDbObject>())
      if (Cls_CenCoOutdoorInGroup::IsObjectForOutdoor(m, pSystem->TableIndex(), pSystem->GetID()))
        return true;
  return false;
}

// Takes an object out of the list that owns it and frees it; an object of no such list
// stays its holder's.
void DeleteFrom(ObjectList* pList, CTObject* pObj) {
  const int i = pList ? pList->IndexOf(pObj) : -1;
  if (i < 0) return;
  // Delete takes out the entry but leaves the object alive, so it is freed separately.
  pList->Delete(i);
  delete pObj;
}

Cls_CenCoControllerGroup* TargetOrNew(const SCenCoLists& lists, Cls_CenCoControllerGroup* pTarget,
                                      SSystemDrop& drop) {
  if (!pTarget) {
    pTarget = CreateGroup(lists);
    drop.groupCreated = true;
  }
  drop.target = pTarget;
  return pTarget;
}

bool ModelUses(const Cls_CenCoControllerModel* m, const Cls_CentralController* pC) {
  return m && Cls_CenCoControllerModel::IsObjectForDeviceModel(m, pC->TableIndex(), pC->GetID());
}

// The model of the list that uses the controller, nullptr when none does.
Cls_CenCoControllerModel* ModelUsing(const ObjectList* pModels, const Cls_CentralController* pC) {
  if (pModels)
    for (Cls_CenCoControllerModel* m : pModels->As<Cls_CenCoControllerModel>())
      if (ModelUses(m, pC)) return m;
  return nullptr;
}

}  // namespace

std::vector<Cls_DuvOutPlacement*> AvailableSystems(const SCenCoLists& lists) {
  std::vector<Cls_DuvOutPlacement*> out;
  if (lists.systems)
    for (Cls_DuvOutPlacement* s : lists.systems->As<Cls_DuvOutPlacement>())
      if (s && !IsMember(lists, s)) out.push_back(s);
  return out;
}

Cls_CenCoControllerGroup* CreateGroup(const SCenCoLists& lists) {
  auto group = std::make_unique<Cls_CenCoControllerGroup>();
  group->SetDuvProject(lists.project);
  group->Insert();
  group->SetName(group->InventUniqueName());
  // The name is given after Insert, so this Update is what stores it.
  group->Update();
  Cls_CenCoControllerGroup* g = group.release();
  // The list becomes the owner of the group and must exist; unlike the searches here, this
  // function doesn't check it for null.
  lists.groups->Add(g);
  Cls_DuvProject::ReorderCenCoControllerGroup(lists.groups);
  return g;
}

Cls_CenCoControllerGroup* GroupOf(const SCenCoLists& lists,
                                  const Cls_CenCoOutdoorInGroup* pMembership) {
  if (lists.groups)
    for (Cls_CenCoControllerGroup* g : lists.groups->As<Cls_CenCoControllerGroup>())
      if (g->GetCachedOutdoorAssocs()->Contains(pMembership)) return g;
  return nullptr;
}

SSystemDrop DropSystemOnGroup(const SCenCoLists& lists, Cls_DuvOutPlacement* pSystem,
                              Cls_CenCoControllerGroup* pTarget) {
  SSystemDrop drop;
  // Checked before a target is made, so a refused drop never leaves a new empty group behind.
  if (!pSystem || IsMember(lists, pSystem)) return drop;
  Cls_CenCoControllerGroup* g = TargetOrNew(lists, pTarget, drop);
  // The group's memberships are loaded before the new one is stored, so it is listed once.
  ObjectList* to = g->GetCachedOutdoorAssocs();
  auto m = std::make_unique<Cls_CenCoOutdoorInGroup>();
  m->SetDuvOutPlacement(pSystem);
  m->SetCenCoControllerGroup(g);
  m->Insert();
  to->Add(m.release());
  return drop;
}

SSystemDrop MoveMembershipToGroup(const SCenCoLists& lists, Cls_CenCoOutdoorInGroup* pMembership,
                                  Cls_CenCoControllerGroup* pTarget) {
  SSystemDrop drop;
  Cls_CenCoControllerGroup* source = GroupOf(lists, pMembership);
  // Dropping a membership back on its own group changes nothing, and an unknown membership has no
  // group to leave.
  if (!source || source == pTarget) return drop;
  Cls_CenCoControllerGroup* g = TargetOrNew(lists, pTarget, drop);
  ObjectList* from = source->GetCachedOutdoorAssocs();
  ObjectList* to = g->GetCachedOutdoorAssocs();
  // The object is only unlisted here and lives on in the target's list; freeing it would break the
  // lines below.
  from->Delete(from->IndexOf(pMembership));
  pMembership->SetCenCoControllerGroup(g);
  pMembership->Update();  // with its place after the group's other members
  to->Add(pMembership);
  // A group emptied by the move goes without a question. The caller must drop its pointer to the
  // source when sourceRemoved is true.
  if (from->IsEmpty()) drop.sourceRemoved = RemoveGroup(lists, source, false);
  return drop;
}

// Returns true when the group itself was removed along with its last membership. False therefore
// also covers a membership taken out of a group that still has others.
bool TakeMembershipOut(const SCenCoLists& lists, Cls_CenCoOutdoorInGroup* pMembership) {
  Cls_CenCoControllerGroup* source = GroupOf(lists, pMembership);
  if (!source) return false;
  pMembership->Remove();
  ObjectList* from = source->GetCachedOutdoorAssocs();
  DeleteFrom(from, pMembership);
  return from->IsEmpty() && RemoveGroup(lists, source, false);
}

bool RemoveGroup(const SCenCoLists& lists, Cls_CenCoControllerGroup* pGroup, bool bAsk) {
  // The question is asked only for a group that still has systems. False means the user declined
  // and nothing changed; after true, a group that was in the list has been freed.
  if (bAsk && !pGroup->GetCachedOutdoorAssocs()->IsEmpty() &&
      !CTDbMessages::Question(kMsgConfirmDelete, {pGroup->GetName()}))
    return false;
  pGroup->Remove();
  DeleteFrom(lists.groups, pGroup);
  return true;
}

bool CheckCombinations(const SCenCoLists& lists, const ObjectList* pModels,
                       Cls_CentralController* pC, const Cls_CenCoControllerModel* pOwn,
                       const Cls_CenCoControllerModel* pSource) {
  if (!pModels) return true;
  for (Cls_CenCoControllerModel* m : pModels->As<Cls_CenCoControllerModel>()) {
    // Skipped are the model whose controller is about to be replaced and the model the controller
    // is being dragged from, since neither will stand beside the new one.
    if (!m || m == pOwn || m == pSource) continue;
    Cls_CentralController* c2 = m->GetController();
    if (!c2 || c2 == pC || SameRecord(c2, pC->TableIndex(), pC->GetID())) continue;
    if (!Cls_CentralCombination::CanBeCombined(lists.combinations, pC, c2)) {
      CTDbMessages::Error(kMsgCannotCombine, {pC->GetSeries(), c2->GetSeries()});
      return false;
    }
    // Two multi-port controllers are refused even when the catalogue allows the pair: 2 and 4
    // ports fail, 1 and 4 pass. The first conflict is reported and ends the check.
    if (pC->GetMaxNrOfPorts() >= 2 && c2->GetMaxNrOfPorts() >= 2) {
      CTDbMessages::Error(kMsgMultiportTwice);
      return false;
    }
  }
  return true;
}

Cls_CenCoControllerModel* AssignController(const SCenCoLists& lists, Cls_CentralController* pC,
                                           const SControllerPosition& target,
                                           const SControllerPosition* pSource) {
  if (!pC) return nullptr;
  const Cls_CenCoControllerModel* source = pSource ? pSource->model : nullptr;
  Cls_CenCoControllerModel* own = target.model;
  // A target without a group is a global position. A global controller stands beside the
  // controllers of all groups, so it is checked against the global models and then against the
  // specific models of each group.
  if (!target.group) {
    if (Cls_CenCoControllerModel* m = ModelUsing(lists.globalModels, pC)) {
      // Dropping a controller on the position that already holds it is no error: no message
      // appears, but the answer is nullptr as nothing was assigned.
      if (m != own) CTDbMessages::Error(kMsgGlobalTaken, {pC->GetSeries()});
      return nullptr;
    }
    if (!CheckCombinations(lists, lists.globalModels, pC, own, source)) return nullptr;
    if (lists.groups)
      for (Cls_CenCoControllerGroup* g : lists.groups->As<Cls_CenCoControllerGroup>())
        if (!CheckCombinations(lists, g->GetLocalCtrlModelsQuiet(), pC, own, source))
          return nullptr;
  } else {
    // A specific controller has to suit the global models and those of its own group; other groups
    // may use the same controller.
    ObjectList* specific = target.group->GetLocalCtrlModelsQuiet();
    if (Cls_CenCoControllerModel* m = ModelUsing(specific, pC)) {
      if (m != own) CTDbMessages::Error(kMsgSpecificTaken, {pC->GetSeries()});
      return nullptr;
    }
    if (!CheckCombinations(lists, lists.globalModels, pC, own, source) ||
        !CheckCombinations(lists, specific, pC, own, source))
      return nullptr;
  }

  Cls_CenCoControllerModel* model = own;
  // All checks are done by now, so no record is inserted for a refused controller. The new model
  // is inserted without its device, which the Update at the end stores.
  if (!model) {
    if (!target.group) {
      auto m = std::make_unique<Cls_CenCoGlobalControllerModel>();
      m->SetDuvProject(lists.project);
      m->Insert();
      model = m.release();
      lists.globalModels->Add(model);
    } else {
      auto m = std::make_unique<Cls_CenCoLocalControllerModel>();
      m->SetCenCoControllerGroup(target.group);
      m->SetDuvProject(lists.project);
      m->Insert();
      model = m.release();
      ObjectList* specific = target.group->GetLocalCtrlModelsQuiet();
      specific->Add(model);
      Cls_CenCoControllerGroup::ReorderCenCoLocalControllerModel(specific);
    }
  }
  int cls = 0, obj = 0;
  // The old reference has to be read before SetDevice replaces it. A position with no valid
  // reference held no controller before, so its default points flag is left alone.
  model->GetRefValues(DuvDevicePlacementFld::Device_CLS_REF, cls, obj);
  const bool otherController = IsValidClassRef(cls, obj) && !SameRecord(pC, cls, obj);
  model->SetDevice(pC);
  model->SetSelModelName(pC->GetName());
  model->SetSelSeries(pC->GetUntranslatedSeries());
  // A position that held another controller gets the new one's default points once more.
  if (otherController) model->SetDefaultControlPointsAssigned(false);
  model->Update();
  // The source position keeps its model; pSource merely exempts it from the checks.
  return model;
}

void RemoveControllerModel(const SCenCoLists& lists, const SControllerPosition& position) {
  Cls_CenCoControllerModel* m = position.model;
  if (!m) return;
  ObjectList* from =
      position.group ? position.group->GetLocalCtrlModelsQuiet() : lists.globalModels;
  // The record is removed first, while the object still exists; afterwards position.model must not
  // be used again.
  m->Remove();
  DeleteFrom(from, m);
}

// --- Counts ---

namespace {

Cls_DuvOutPlacement* SystemOf(const SCenCoLists& lists, const Cls_CenCoOutdoorInGroup* m) {
  if (!lists.systems) return nullptr;
  int cls = 0, obj = 0;
  m->GetDuvOutPlacement_REF(cls, obj);
  for (Cls_DuvOutPlacement* s : lists.systems->As<Cls_DuvOutPlacement>())
    if (SameRecord(s, cls, obj)) return s;
  return nullptr;
}

SCenCoCounts Counts(const SCenCoLists& lists, Cls_CenCoControllerGroup* pGroup, bool bAllIndoors) {
  SCenCoCounts n;
  if (!pGroup) return n;
  for (Cls_CenCoOutdoorInGroup* m :
       pGroup->GetCachedOutdoorAssocs()->As<Cls_CenCoOutdoorInGroup>()) {
    // A membership counts as an outdoor even when its system isn't in the list, but adds no
    // indoors. Three memberships, two of them found with 4 and 6 indoors, give 3 outdoors and 10
    // indoors.
    ++n.outdoors;
    const Cls_DuvOutPlacement* s = m ? SystemOf(lists, m) : nullptr;
    if (!s) continue;
    // The wiring page counts all indoors of a system, the tiles just the total kept for
    // centralized control.
    n.indoors += bAllIndoors ? s->NumberOfIndoors() : s->v_totalNbOfIndoorsForCC;
    n.addressed += s->v_nbOfAddressedIndoorsForCC;
  }
  return n;
}

}  // namespace

SCenCoCounts TileCounts(const SCenCoLists& lists, Cls_CenCoControllerGroup* pGroup) {
  return Counts(lists, pGroup, false);
}

SCenCoCounts WiringPageCounts(const SCenCoLists& lists, Cls_CenCoControllerGroup* pGroup) {
  return Counts(lists, pGroup, true);
}

// --- Material list ---

SCenCoMaterial::~SCenCoMaterial() { ObjectList::ReleaseList(lines); }

bool MaterialLineComesBefore(CTObject* pA, CTObject* pB) {
  const auto* a = static_cast<const CTModelAndQty*>(pA);
  const auto* b = static_cast<const CTModelAndQty*>(pB);
  // Sort order decides first, then the name without regard to case, then the ID. A line without a
  // model counts as an empty name and ID 0, and equal lines answer false, as a sort needs.
  if (a->v_sortOrder != b->v_sortOrder) return a->v_sortOrder < b->v_sortOrder;
  const QString na = a->v_model ? a->v_model->GetName() : QString();
  const QString nb = b->v_model ? b->v_model->GetName() : QString();
  const int c = na.compare(nb, Qt::CaseInsensitive);
  if (c != 0) return c < 0;
  return (a->v_model ? a->v_model->GetID() : 0) < (b->v_model ? b->v_model->GetID() : 0);
}

namespace {

// A position's quantity: the rounded quantities of the lines whose model or auxiliary object
// is its controller.
int QuantityOf(const ObjectList& lines, const Cls_CentralController* pC) {
  if (!pC) return 0;
  int n = 0;
  for (const CTModelAndQty* l : lines.As<CTModelAndQty>()) {
    // One line counts once even if both its model and its auxiliary object are the controller.
    const bool mine = SameRecord(l->v_model, pC->TableIndex(), pC->GetID()) ||
                      SameRecord(l->v_auxObj, pC->TableIndex(), pC->GetID());
    // Each line is rounded before adding: two lines of 1.4 give 2, not 3.
    if (mine) n += static_cast<int>(std::lround(l->v_qty));
  }
  return n;
}

}  // namespace

SCenCoMaterial CalculateMaterialList(const SCenCoLists& lists,
                                     Cls_CenCoControllerGroup* pSelected) {
  SCenCoMaterial result;
  // A selection that is no longer in the list counts as none, and the result then covers all
  // groups. The pointer is merely compared here, not followed.
  if (pSelected && !(lists.groups && lists.groups->Contains(pSelected))) pSelected = nullptr;
  result.shown = pSelected;
  auto all = std::make_unique<ObjectList>();
  std::unique_ptr<ObjectList> selected;
  if (lists.groups)
    for (Cls_CenCoControllerGroup* g : lists.groups->As<Cls_CenCoControllerGroup>()) {
      auto own = std::make_unique<ObjectList>();
      {
        CTControllerInstances calc = CalculateControllers(g, lists.systems, lists.globalModels);
        // The same calculation feeds two lists: the one over all groups, and the group's own,
        // which gives the quantities of its specific models.
        AddCalculatedControllersToMatList(all.get(), calc.get());
        AddCalculatedControllersToMatList(own.get(), calc.get());
      }
      for (Cls_CenCoControllerModel* m :
           g->GetLocalCtrlModelsQuiet()->As<Cls_CenCoControllerModel>())
        if (m) result.quantities[m] = QuantityOf(*own, m->GetController());
      if (!g->Messages().isEmpty()) result.withMessages.push_back(g);
      // The selected group's list is kept for showing; the others have served for their quantities
      // and are released.
      if (g == pSelected)
        selected = std::move(own);
      else
        ObjectList::ReleaseList(own);
    }
  if (lists.globalModels)
    for (Cls_CenCoControllerModel* m : lists.globalModels->As<Cls_CenCoControllerModel>())
      if (m) result.quantities[m] = QuantityOf(*all, m->GetController());
  all->Sort(&MaterialLineComesBefore);
  if (selected) {
    selected->Sort(&MaterialLineComesBefore);
    // With a group selected the overall list was needed for the quantities alone, so it is
    // released and the group's list is handed to the result.
    ObjectList::ReleaseList(all);
    result.lines = std::move(selected);
  } else {
    result.lines = std::move(all);
  }
  return result;
}

}  // namespace ControlGroupRules
