// Deleting the placement selected in the project tree, detaching what hangs below a system,
// and keeping or dropping a new system.

#include <vector>

#include "project/DevicePlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/ProjectTreeNode.h"

namespace {

// Everything below pPlac, depth first (a placement's own children before it): each is taken
// off its parent; what is not an indoor-side placement goes with the deleted one, indoor-side
// placements stay in the project unconnected. The placements' own tree is walked, not the
// nodes of the view, so that no placement is left below one that no longer exists.
void ReleaseConnected(Cls_DuvProject& prj, Cls_DuvDevicePlacement* pPlac) {
  while (!pPlac->GetConnectedDevices()->IsEmpty()) {
    auto* child = pPlac->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(0);
    ReleaseConnected(prj, child);
    child->Disconnect();
    ObjectList* connected = pPlac->GetConnectedDevices();
    if (!connected->IsEmpty() && connected->Items(0) == child) {
      // Not taken off by the tree (its parent pointer disagreed): drop it here so the walk ends.
      connected->Delete(0);
      if (child->GetImmediateParent() == pPlac) child->SetImmediateParent(nullptr);
    }
    if (!dynamic_cast<Cls_DuvIndPlacement*>(child)) prj.DeleteCachedPlacement(child);
  }
}

}  // namespace

void Cls_DuvProject::DeleteCachedPlacement(Cls_DuvDevicePlacement* pPlac) {
  if (!pPlac) return;
  // What still hangs below the placement is taken off it, and it off the one above it, so that
  // no placement is left pointing at it once it is freed.
  ObjectList* connected = pPlac->GetConnectedDevices();
  while (!connected->IsEmpty()) {
    auto* child = connected->ItemAs<Cls_DuvDevicePlacement>(0);
    child->Disconnect();
    if (!connected->IsEmpty() && connected->Items(0) == child) {
      connected->Delete(0);
      if (child->GetImmediateParent() == pPlac) child->SetImmediateParent(nullptr);
    }
  }
  pPlac->Disconnect();
  ObjectList* cache = GetCachedDevicePlacementList();
  const int ix = cache->IndexOf(pPlac);
  if (ix >= 0) cache->Delete(ix);
  std::unique_ptr<Cls_DuvDevicePlacement> owned(pPlac);
  if (owned->IsStored()) owned->Remove();
}

void Cls_DuvProject::DeleteListedPlacement(Cls_DuvDevicePlacement* pPlac) {
  if (!pPlac) return;
  ReleaseConnected(*this, pPlac);
  pPlac->Disconnect();
  DeleteCachedPlacement(pPlac);
}

bool Cls_DuvProject::DeleteSelectedDevice(IProjectTreeView* pTree) {
  // 1.
  IProjectTreeNode* node = pTree ? pTree->SelectedNode() : nullptr;
  Cls_DuvDevicePlacement* plac = node ? node->Placement() : nullptr;
  if (!plac) return false;
  // 2.
  if (!plac->GetConnectedDevices()->IsEmpty() &&
      !AskProjectQuestion(DbMsg::ConfirmDelete, {plac->GetQualifiedName()}))
    return false;
  // 3.
  ReleaseConnected(*this, plac);
  // 4.
  plac->Disconnect();
  IProjectTreeNode* parentNode = node->ParentNode();
  DeleteCachedPlacement(plac);
  pTree->SelectNode(parentNode);
  pTree->DeleteNode(node);
  return true;
}

void Cls_DuvProject::DetachConnectedDevices(ObjectList* pList) {
  if (!pList) return;
  // The walk takes the placements off pList as it goes: it runs over a copy.
  std::vector<Cls_DuvDevicePlacement*> placements;
  for (Cls_DuvDevicePlacement* p : pList->As<Cls_DuvDevicePlacement>())
    if (p) placements.push_back(p);
  for (Cls_DuvDevicePlacement* p : placements) {
    DetachConnectedDevices(p->GetConnectedDevices());
    Cls_DuvDevicePlacement* parent = p->GetImmediateParent();
    p->Disconnect();
    // A placement the tree did not take off (its parent pointer disagreed) leaves the list
    // here, so that nothing is left pointing at a freed one.
    const int ix = pList->IndexOf(p);
    if (ix >= 0) pList->Delete(ix);
    if (p->GetImmediateParent() == parent && parent) p->SetImmediateParent(nullptr);
    if (dynamic_cast<Cls_DuvIndPlacement*>(p))
      p->SetError(ProjectMsg::MustBeConnected, p->GetQualifiedName(), QString(), 3);
    else
      DeleteCachedPlacement(p);
  }
}

void Cls_DuvProject::AcceptNewOutPlacement(IProjectTreeView* pTree, Cls_DuvOutPlacement* pSystem) {
  if (!pSystem) return;
  EnsureCaches();
  ObjectList* cache = GetCachedDevicePlacementList();
  if (!cache->Contains(pSystem)) cache->Insert(0, pSystem);
  if (!pTree) return;
  IProjectTreeNode* node = CreateTreeNodeFor(pTree, nullptr, pSystem);
  if (node) pTree->SelectNode(node);
  StoreDeviceOrder(pTree, true);
}

void Cls_DuvProject::DiscardNewOutPlacement(Cls_DuvOutPlacement* pSystem) {
  if (!pSystem) return;
  DetachConnectedDevices(pSystem->GetConnectedDevices());
  DeleteCachedPlacement(pSystem);
}
