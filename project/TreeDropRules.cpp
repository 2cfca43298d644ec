/*
 * Decides whether one placement may be dragged onto another, where it attaches, and carries out
 * the move. ResolveTreeDrop turns two tree nodes into placements; AcceptsTreeDrop then judges the
 * pair by kind, and DecideTreeDrop builds on it with the refusals that carry a message and the
 * choice of attachment. DropInTree asks DecideTreeDrop again before it touches a connection, so a
 * caller that skipped the drag-over check still cannot force a refused move. The helpers above
 * them only read the placements.
 */
#include "project/TreeDropRules.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "project/BSBPlacement.h"
#include "project/ClassIndexes.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectFields.h"
#include "project/ProjectMessages.h"
#include "project/ProjectTreeNode.h"

namespace TreeDrop {

namespace {

bool IsSystem(const Cls_DuvDevicePlacement* p) { return p && p->AsOutPlacement(); }
bool IsBSBox(const Cls_DuvDevicePlacement* p) {
  return p && p->IsOfClass(Cls_DuvBSBPlacement::kClassIndex);
}
bool IsModule(const Cls_DuvDevicePlacement* p) {
  return p && p->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex);
}
bool IsJointOrHeader(const Cls_DuvDevicePlacement* p) {
  return p && p->IsOfClass(ClassIndex::DuvBrakelPlacement);
}
bool IsIndoor(const Cls_DuvDevicePlacement* p) {
  return dynamic_cast<const Cls_DuvIndPlacement*>(p) != nullptr;
}

// Yields 0 for a device that is neither joint nor BS box, which makes IsFull true for it, so the
// kind has to be tested before IsFull is asked.
int Connections(const Cls_DuvDevicePlacement* p) {
  if (IsJointOrHeader(p)) return p->GetIntegerValue(DuvBrakelPlacementFld::NbConnections);
  if (IsBSBox(p)) return p->GetIntegerValue(DuvBSBPlacementFld::NbConnections);
  return 0;
}
int Connected(const Cls_DuvDevicePlacement* p) { return p->GetConnectedDevices()->Count(); }

// A joint or BS box that takes no further device.
bool IsFull(const Cls_DuvDevicePlacement* p) { return Connections(p) < Connected(p) + 1; }

// Tests p itself before going down, and stops at the first hit.
bool AnyInSubtree(const Cls_DuvDevicePlacement* p, bool (*pTest)(const Cls_DuvDevicePlacement*)) {
  if (pTest(p)) return true;
  for (const Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    if (c && AnyInSubtree(c, pTest)) return true;
  return false;
}

// A BS box with more than one device on a single connection, or a joint: what a BS box moved
// below a joint may not bring along.
bool SplitsBelowJoint(const Cls_DuvDevicePlacement* p) {
  // A box with 1 connection and 2 devices counts; one with 4 connections and 2 devices does not.
  return IsJointOrHeader(p) || (IsBSBox(p) && Connections(p) <= 1 && Connected(p) > 1);
}

// Starts at the parent, so a joint does not count as being below itself.
bool JointAbove(const Cls_DuvDevicePlacement* p) {
  for (const Cls_DuvDevicePlacement* a = p->GetImmediateParent(); a; a = a->GetImmediateParent())
    if (IsJointOrHeader(a)) return true;
  return false;
}

bool AcceptsBSBox(const Cls_DuvDevicePlacement* s, const Cls_DuvDevicePlacement* t) {
  if (IsSystem(t)) return true;
  // Below a system, the target's device above must be the system itself. This keeps a box from
  // ending up below another box.
  if (!IsSystem(t->GetParentDevice())) return false;
  if (IsIndoor(t) || (IsBSBox(t) && !IsModule(t))) return true;
  // The search includes the source box itself, not just what hangs below it.
  if (IsJointOrHeader(t)) return !AnyInSubtree(s, SplitsBelowJoint);
  return false;
}

bool AcceptsJoint(const Cls_DuvDevicePlacement* s, const Cls_DuvDevicePlacement* t) {
  // A joint may be the target although nothing below a joint may: DecideTreeDrop places the source
  // in front of that joint, not under it.
  if (!(IsIndoor(t) || IsJointOrHeader(t) || IsBSBox(t) || IsSystem(t)) || JointAbove(t))
    return false;
  const Cls_DuvDevicePlacement* above = s->GetParentDevice();
  const Cls_DuvDevicePlacement* targetAbove = t->GetParentDevice();
  // A joint keeps to its level. From directly under a system it goes to a system or to a non-box
  // under one; from below a box it goes to another place below a box, to a module, or to a box
  // with fewer than 2 connections.
  if (IsSystem(above)) return IsSystem(t) || (IsSystem(targetAbove) && !IsBSBox(t));
  if (IsBSBox(above))
    return IsBSBox(targetAbove) || IsModule(t) || (IsBSBox(t) && Connections(t) < 2);
  return false;
}

bool AcceptsIndoor(const Cls_DuvDevicePlacement* t) {
  // A unit below a BS box stands for its box.
  if (IsIndoor(t) && IsBSBox(t->GetParentDevice())) t = t->GetParentDevice();
  // A box on a joint needs a free connection: 1 device on 2 connections accepts, 2 on 2 refuses.
  if (IsBSBox(t) && IsJointOrHeader(t->GetImmediateParent())) return Connected(t) < Connections(t);
  return true;
}

}  // namespace

std::optional<SDropPair> ResolveTreeDrop(const IProjectTreeNode* pSourceNode,
                                         const IProjectTreeNode* pTargetNode) {
  if (!pSourceNode || !pTargetNode || pSourceNode == pTargetNode) return std::nullopt;
  // A target inside the source's own branch would hang the source below itself.
  for (const IProjectTreeNode* n = pTargetNode->ParentNode(); n; n = n->ParentNode())
    if (n == pSourceNode) return std::nullopt;
  SDropPair pair;
  pair.source = pSourceNode->Placement();
  if (!pair.source) return std::nullopt;
  pair.target = pTargetNode->Placement();
  // Looks one level up and no further, so a heading within a heading resolves to nothing.
  if (!pair.target && pTargetNode->ParentNode())
    pair.target = pTargetNode->ParentNode()->Placement();
  if (!pair.target || pair.target == pair.source) return std::nullopt;
  return pair;
}

bool AcceptsTreeDrop(const Cls_DuvDevicePlacement* s, const Cls_DuvDevicePlacement* t) {
  if (!s || !t || s == t || s->IsSelfOrAncestorOf(t)) return false;
  if (IsSystem(s)) return IsSystem(t);
  // Modules are tested before boxes, so a placement that passes both tests follows the module
  // rule: it stays under its present parent and can only change its place there.
  if (IsModule(s)) {
    const Cls_DuvDevicePlacement* parent = s->GetImmediateParent();
    return parent && (t == parent || t->GetImmediateParent() == parent);
  }
  if (IsBSBox(s)) return AcceptsBSBox(s, t);
  if (IsJointOrHeader(s)) return AcceptsJoint(s, t);
  if (IsIndoor(s)) return AcceptsIndoor(t);
  return false;
}

SDropDecision DecideTreeDrop(const Cls_DuvDevicePlacement* s, const Cls_DuvDevicePlacement* t) {
  SDropDecision d;
  // The untouched decision has no message, so this refusal is silent.
  if (!AcceptsTreeDrop(s, t)) return d;
  if (IsSystem(s)) {
    d.attach = EAttach::BeforeTarget;
    return d;
  }
  const Cls_DuvOutPlacement* root = t->GetTopLevelDevice();
  if (!root) return d;
  // Leaves attach at None, which is how DropInTree recognises a refusal.
  const auto refuse = [&](int nMsg, QStringList params) {
    d.nMsg = nMsg;
    d.params = std::move(params);
    return d;
  };
  // a.
  if (!IsSystem(t) && IsIndoor(s) &&
      !static_cast<const Cls_DuvIndPlacement*>(s)->IsNolraIndoorUnit())
    return refuse(ProjectMsg::AddToOutdoorUnit, {});
  // b.
  if (IsBSBox(s) && root->GetFamily() != 0)
    return refuse(ProjectMsg::NotHeatRecovery, {s->GetName(), root->GetName()});
  // c. and d.: a joint that would take one more device than it has connections.
  const Cls_DuvDevicePlacement* sourceParent = s->GetImmediateParent();
  // A source that already hangs on this joint occupies one of its connections, so moving it within
  // the joint adds nothing and a full joint does not matter.
  if (IsJointOrHeader(t) && t != sourceParent && IsFull(t))
    return refuse(ProjectMsg::HeaderFull, {QString::number(Connections(t))});
  const Cls_DuvDevicePlacement* targetParent = t->GetImmediateParent();
  if (IsJointOrHeader(targetParent) && targetParent != sourceParent && IsFull(targetParent))
    return refuse(ProjectMsg::HeaderFull, {QString::number(Connections(targetParent))});
  // The attachment by the kinds of source and target.
  bool bBefore = false;
  if (IsModule(s))
    bBefore = IsModule(t);
  else if (IsBSBox(s))
    bBefore = !(IsSystem(t) || IsJointOrHeader(t));
  else if (IsJointOrHeader(s))
    bBefore = !(IsSystem(t) || IsBSBox(t));
  else
    bBefore = IsIndoor(t);
  // For example, a box dropped on an indoor unit goes in front of it, while on a system it becomes
  // the last child.
  d.attach = bBefore ? EAttach::BeforeTarget : EAttach::LastChildOfTarget;
  return d;
}

SDropDecision DropInTree(Cls_DuvProject& project, Cls_DuvDevicePlacement* s,
                         Cls_DuvDevicePlacement* t) {
  const SDropDecision d = DecideTreeDrop(s, t);
  if (d.attach == EAttach::None) return d;
  if (IsSystem(s)) {
    // The order of the systems: the source in front of the target, numbered 0, 1, 2 ...
    const std::unique_ptr<ObjectList> systems = project.GetAllTopLevelDevicesSorted(true);
    std::vector<Cls_DuvDevicePlacement*> order;
    for (Cls_DuvDevicePlacement* p : systems->As<Cls_DuvDevicePlacement>())
      if (p && p != s) order.push_back(p);
    // If t is not in the list, find returns the end and the source goes last.
    order.insert(std::find(order.begin(), order.end(), t), s);
    for (int i = 0; i < int(order.size()); ++i)
      if (order[std::size_t(i)]->GetSeqNr() != i) {
        // Only systems whose number changes are written. With A, B, C at 0, 1, 2, dropping C on B
        // gives A, C, B: A keeps 0, and C and B are updated.
        order[std::size_t(i)]->SetSeqNr(i);
        order[std::size_t(i)]->Update();
      }
    return d;
  }
  Cls_DuvDevicePlacement* parent = d.attach == EAttach::BeforeTarget ? t->GetImmediateParent() : t;
  Cls_DuvDevicePlacement* before = d.attach == EAttach::BeforeTarget ? t : nullptr;
  // Checked before the first Disconnect, so giving up here leaves the tree as it was.
  if (!parent || !parent->GetTopLevelDevice()) return SDropDecision{};
  // What hangs below the source goes along: taken off first and connected again afterwards,
  // so that every connection runs through the system it ends up in.
  std::vector<Cls_DuvDevicePlacement*> below;
  // Copied into a vector first, because the loop after it changes the very connections being
  // walked here.
  for (Cls_DuvDevicePlacement* c : s->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    if (c) below.push_back(c);
  for (Cls_DuvDevicePlacement* c : below) c->Disconnect();
  s->Disconnect();
  s->ConnectToDevice(parent, before);
  // Passing no sibling appends, so reconnecting in the collected order keeps that order.
  for (Cls_DuvDevicePlacement* c : below) c->ConnectToDevice(s, nullptr);
  return d;
}

}  // namespace TreeDrop
