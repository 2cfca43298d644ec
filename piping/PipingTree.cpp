#include "piping/PipingTree.h"
#include "piping/PipingSizing.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "catalog/DeviceOption.h"
#include "db/BaseFactory.h"
#include "db/ObjectList.h"
#include "piping/BrakelPlacement.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingNode.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/ProjectMessages.h"

namespace {

// Sets the in-memory and the stored parent of a node (the record is written by the caller).
void SetParentOf(Cls_DuvPipingNode* pNode, Cls_DuvPipingNode* pParent) {
  pNode->SetParentNode(pParent);
  if (pParent)
    pNode->SetDuvPipingNode(pParent);
  else
    pNode->DropDuvPipingNode();
}

// Puts pNew into the child slot of pParent that pOld holds (an index or a joint's slot).
void ReplaceChild(Cls_DuvPipingNode* pParent, Cls_DuvPipingNode* pOld, Cls_DuvPipingNode* pNew) {
  if (!pParent) return;
  const int ix = pParent->GetConnectedNodes()->IndexOf(pOld);
  if (ix >= 0) pParent->GetConnectedNodes()->SetItems(ix, pNew);
}

void RemoveChild(Cls_DuvPipingNode* pParent, Cls_DuvPipingNode* pChild) {
  if (!pParent) return;
  const int ix = pParent->GetConnectedNodes()->IndexOf(pChild);
  if (ix >= 0) pParent->GetConnectedNodes()->Delete(ix);
}

void TakeOutOfList(Cls_DuvOutPlacement* pSys, CTDbObject* pNode) {
  if (!pSys->v_pipingNodes) return;
  const int ix = pSys->v_pipingNodes->IndexOf(pNode);
  if (ix >= 0) pSys->v_pipingNodes->Delete(ix);
}

// Any node of the branch (the node itself included) that satisfies f.
template <class F>
bool AnyInBranch(const Cls_DuvPipingNode* pNode, F&& f) {
  bool found = false;
  const_cast<Cls_DuvPipingNode*>(pNode)->ForEachInBranch(
      [&](Cls_DuvPipingNode* n) { found = found || f(n); });
  return found;
}

// Any strict ancestor of the node that satisfies f.
template <class F>
bool AnyAncestor(const Cls_DuvPipingNode* pNode, F&& f) {
  for (const Cls_DuvPipingNode* n = pNode ? pNode->GetParentNode() : nullptr; n;
       n = n->GetParentNode())
    if (f(n)) return true;
  return false;
}

int ChildCount(const Cls_DuvPipingNode* pNode) {
  int n = 0;
  for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i)
    if (pNode->ChildAt(i)) ++n;
  return n;
}

Cls_DuvPipingNode* FirstChild(const Cls_DuvPipingNode* pNode) {
  for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i)
    if (Cls_DuvPipingNode* c = pNode->ChildAt(i)) return c;
  return nullptr;
}

std::unique_ptr<Cls_DuvJointPipingNode> NewJoint(Cls_DuvOutPlacement* pSys) {
  auto joint = std::make_unique<Cls_DuvJointPipingNode>(0, pSys->GetFactory());
  joint->SetDuvOutPlacement(pSys);
  return joint;
}

// Frees the node objects of the branch below pNode (not pNode itself) and takes them out of
// the system's list. Their records went with pNode's by the cascading delete.
void FreeBranchBelow(Cls_DuvOutPlacement* pSys, Cls_DuvPipingNode* pNode) {
  std::vector<Cls_DuvPipingNode*> below;
  pNode->ForEachInBranch([&](Cls_DuvPipingNode* n) {
    if (n != pNode) below.push_back(n);
  });
  pNode->GetConnectedNodes()->Clear();
  for (Cls_DuvPipingNode* n : below) {
    TakeOutOfList(pSys, n);
    delete n;
  }
}

// Orders the children of device and header nodes by their stored sequence numbers; joints
// keep their slots.
void OrderChildrenBySeqNr(Cls_DuvPipingNode* pNode) {
  if (CTPipingTree::IsJoint(pNode)) return;
  ObjectList* l = pNode->GetConnectedNodes();
  // Insertion sort: stable, and the lists are short.
  for (int i = 1; i < l->Count(); ++i) {
    for (int j = i; j > 0; --j) {
      auto* a = l->ItemAs<Cls_DuvPipingNode>(j - 1);
      auto* b = l->ItemAs<Cls_DuvPipingNode>(j);
      if (!a || !b || a->GetSeqNr() <= b->GetSeqNr()) break;
      l->Exchange(j - 1, j);
    }
  }
}

// A record's identity (class id, object id) as one key.
std::uint64_t IdentityKey(int nClsID, int nObjID) {
  return (std::uint64_t(std::uint32_t(nClsID)) << 32) | std::uint32_t(nObjID);
}

// Before the records of pGoing are removed: a node without parent whose stored parent is one
// of them (it found no slot there) would go with it by the cascading delete while its object
// stays in the system's list. It keeps its record, stored without parent.
void KeepDetachedChildrenOf(Cls_DuvOutPlacement* pSys,
                            const std::vector<const Cls_DuvPipingNode*>& pGoing) {
  if (!pSys->v_pipingNodes || pGoing.empty()) return;
  std::vector<std::uint64_t> going;
  going.reserve(pGoing.size());
  for (const Cls_DuvPipingNode* n : pGoing)
    going.push_back(IdentityKey(n->TableIndex(), n->GetID()));
  std::sort(going.begin(), going.end());
  for (Cls_DuvPipingNode* n : pSys->v_pipingNodes->As<Cls_DuvPipingNode>()) {
    if (!n || n->GetParentNode() || n == pSys->v_topPipingNode) continue;
    int cls = 0, id = 0;
    n->GetDuvPipingNode_REF(cls, id);
    if (id <= 0 || !std::binary_search(going.begin(), going.end(), IdentityKey(cls, id))) continue;
    n->DropDuvPipingNode();
    if (n->IsStored()) n->Update();
  }
}

// The collapse of the joint above a node that leaves the tree: the joint's other node takes
// the joint's place. Answers the node whose sequence numbers are to be renewed.
Cls_DuvPipingNode* CollapseJointAbove(Cls_DuvOutPlacement* pSys, Cls_DuvPipingNode* pNode) {
  Cls_DuvPipingNode* parent = pNode->GetParentNode();
  if (!parent) return nullptr;
  auto* joint = dynamic_cast<Cls_DuvJointPipingNode*>(parent);
  if (!joint) {
    RemoveChild(parent, pNode);
    return parent;
  }
  Cls_DuvPipingNode* grand = joint->GetParentNode();
  Cls_DuvPipingNode* other = joint->OtherNode(pNode);
  if (other) {
    // Stored before the joint goes: removing the joint would take its children's records
    // with it.
    SetParentOf(other, grand);
    other->Update();
  }
  if (grand) {
    if (other)
      ReplaceChild(grand, joint, other);
    else
      RemoveChild(grand, joint);
  }
  pNode->SetParentNode(nullptr);
  joint->GetConnectedNodes()->Clear();
  TakeOutOfList(pSys, joint);
  KeepDetachedChildrenOf(pSys, {joint});
  joint->Remove();
  delete joint;
  return grand;
}

void ClearLinesOf(Cls_DuvPipingNode* pNode) {
  if (pNode) pNode->ClearLines(true);
}

}  // namespace

// --- Kinds of node ---

bool CTPipingTree::IsJoint(const Cls_DuvPipingNode* pNode) {
  return dynamic_cast<const Cls_DuvJointPipingNode*>(pNode) != nullptr;
}

bool CTPipingTree::IsHeader(const Cls_DuvPipingNode* pNode) {
  return dynamic_cast<const Cls_DuvHeaderPipingNode*>(pNode) != nullptr;
}

bool CTPipingTree::IsJointOrHeader(const Cls_DuvPipingNode* pNode) {
  return dynamic_cast<const Cls_DuvHJPipingNode*>(pNode) != nullptr;
}

bool CTPipingTree::IsBSBoxNode(const Cls_DuvPipingNode* pNode) {
  auto* d = dynamic_cast<const Cls_DuvDevicePipingNode*>(pNode);
  return d && dynamic_cast<const Cls_DuvBSBPlacement*>(d->GetPipDevice()) != nullptr;
}

bool CTPipingTree::IsBSBoxPortNode(const Cls_DuvPipingNode* pNode) {
  auto* d = dynamic_cast<const Cls_DuvDevicePipingNode*>(pNode);
  auto* b = d ? dynamic_cast<const Cls_DuvBSBPlacement*>(d->GetPipDevice()) : nullptr;
  return b && b->IsModule();
}

Cls_DuvDevicePlacement* CTPipingTree::PlacementOf(const Cls_DuvPipingNode* pNode) {
  if (auto* d = dynamic_cast<const Cls_DuvDevicePipingNode*>(pNode)) return d->GetPipDevice();
  if (auto* h = dynamic_cast<const Cls_DuvHeaderPipingNode*>(pNode)) return h->GetBrakelPlac();
  return nullptr;
}

bool CTPipingTree::IsPiped(const Cls_DuvDevicePlacement* pDev) {
  if (!pDev) return false;
  auto* ind = dynamic_cast<const Cls_DuvIndPlacement*>(pDev);
  return !ind || ind->IsNolraIndoorUnit();
}

// --- Building and releasing ---

namespace {

// The placements of a system's device tree by identity: for each identity the first one the
// depth-first walk from the system meets (the one FindDevice answers).
std::unordered_map<std::uint64_t, Cls_DuvDevicePlacement*> PlacementsByIdentity(
    Cls_DuvOutPlacement* pSys) {
  std::unordered_map<std::uint64_t, Cls_DuvDevicePlacement*> byId;
  std::vector<Cls_DuvDevicePlacement*> stack{pSys};
  while (!stack.empty()) {
    Cls_DuvDevicePlacement* d = stack.back();
    stack.pop_back();
    byId.emplace(IdentityKey(d->TableIndex(), d->GetID()), d);
    const ObjectList* kids = d->GetConnectedDevices();
    for (int i = kids->Count() - 1; i >= 0; --i)
      if (auto* c = kids->ItemAs<Cls_DuvDevicePlacement>(i)) stack.push_back(c);
  }
  return byId;
}

// The trees of the forest being linked, to tell a link that would close a cycle: the nodes
// of one tree share one representative.
class LTForest {
public:
  explicit LTForest(int nCount) : v_up(nCount) {
    for (int i = 0; i < nCount; ++i) v_up[i] = i;
  }
  int Root(int i) {
    while (v_up[i] != i) {
      v_up[i] = v_up[v_up[i]];
      i = v_up[i];
    }
    return i;
  }
  void Join(int nChild, int nParent) { v_up[Root(nChild)] = Root(nParent); }

private:
  std::vector<int> v_up;
};

// Whether a parent has a free slot for one more child: a joint has two, a device with one
// piped connection one. Headers and multi-port boxes take every child they are given.
bool HasFreeSlot(const Cls_DuvPipingNode* pParent) {
  if (const auto* joint = dynamic_cast<const Cls_DuvJointPipingNode*>(pParent))
    return !joint->GetTopNode() || !joint->GetBottomNode();
  if (CTPipingTree::IsJointOrHeader(pParent) || pParent->GetMaxNbConnections() > 1) return true;
  return FirstChild(pParent) == nullptr;
}

}  // namespace

void CTPipingTree::RebuildPipingTree(Cls_DuvOutPlacement* pSys) {
  if (!pSys || pSys->v_pipingNodes) return;
  std::unique_ptr<ObjectList> records = pSys->GetAllDuvPipingNode();
  pSys->v_pipingNodes = records ? records.release() : new ObjectList;
  pSys->v_topPipingNode = nullptr;
  ObjectList* list = pSys->v_pipingNodes;
  const int count = list->Count();
  // Every node is bound first, so that the number of connections of each parent is known.
  {
    const auto placements = PlacementsByIdentity(pSys);
    auto find = [&](int cls, int id) -> Cls_DuvDevicePlacement* {
      if (id <= 0) return nullptr;
      const auto it = placements.find(IdentityKey(cls, id));
      return it == placements.end() ? nullptr : it->second;
    };
    for (int i = 0; i < count; ++i) {
      auto* node = dynamic_cast<Cls_DuvPipingNode*>(list->Items(i));
      int cls = 0, id = 0;
      if (auto* dev = dynamic_cast<Cls_DuvDevicePipingNode*>(node)) {
        dev->GetDuvDevicePlacement_REF(cls, id);
        Cls_DuvDevicePlacement* p = find(cls, id);
        dev->SetPipDevice(p);
        if (p == pSys && !pSys->v_topPipingNode) pSys->v_topPipingNode = node;
      } else if (auto* hj = dynamic_cast<Cls_DuvHJPipingNode*>(node)) {
        hj->GetDuvBrakelPlacement_REF(cls, id);
        hj->SetBrakelPlac(dynamic_cast<Cls_DuvBrakelPlacement*>(find(cls, id)));
      }
    }
  }
  std::unordered_map<std::uint64_t, int> indexOf;
  indexOf.reserve(count);
  for (int i = 0; i < count; ++i)
    if (auto* node = dynamic_cast<Cls_DuvPipingNode*>(list->Items(i)))
      indexOf.emplace(IdentityKey(node->TableIndex(), node->GetID()), i);
  LTForest forest(count);
  for (int i = 0; i < count; ++i) {
    auto* node = dynamic_cast<Cls_DuvPipingNode*>(list->Items(i));
    if (!node) continue;
    // The system's own node is the top: it gets no parent, nor does a second node of the
    // system.
    if (auto* dev = dynamic_cast<Cls_DuvDevicePipingNode*>(node);
        dev && dev->GetPipDevice() == pSys)
      continue;
    int cls = 0, id = 0;
    node->GetDuvPipingNode_REF(cls, id);
    const auto found = indexOf.find(IdentityKey(cls, id));
    if (found == indexOf.end()) continue;
    const int at = found->second;
    auto* parent = static_cast<Cls_DuvPipingNode*>(list->Items(at));
    // A damaged file may make a node its own ancestor, or hang more nodes below a parent than
    // it has slots for. Such a node keeps no parent, so that every walk over the tree ends
    // and no parent holds a child it does not know; the node is reported.
    if (forest.Root(at) == forest.Root(i) || !HasFreeSlot(parent)) continue;
    node->SetParentNode(parent);
    forest.Join(i, at);
    if (auto* joint = dynamic_cast<Cls_DuvJointPipingNode*>(parent)) {
      Cls_DuvPipingNode* top = joint->GetTopNode();
      if (!top) {
        joint->SetTopNode(node);
      } else if (top->GetSeqNr() < node->GetSeqNr()) {
        joint->SetBottomNode(node);
      } else {
        joint->SetBottomNode(top);
        joint->SetTopNode(node);
      }
    } else {
      parent->GetConnectedNodes()->Add(node);
    }
  }
  for (Cls_DuvPipingNode* n : list->As<Cls_DuvPipingNode>())
    if (n) OrderChildrenBySeqNr(n);
  ReportDetachedNodes(pSys);
}

bool CTPipingTree::IsAttached(const Cls_DuvOutPlacement* pSys, const Cls_DuvPipingNode* pNode) {
  if (!pSys || !pNode || !pSys->v_topPipingNode) return false;
  const Cls_DuvPipingNode* root = pNode;
  while (const Cls_DuvPipingNode* up = root->GetParentNode()) root = up;
  return root == pSys->v_topPipingNode;
}

void CTPipingTree::ReportDetachedNodes(Cls_DuvOutPlacement* pSys) {
  if (!pSys || !pSys->v_pipingNodes) return;
  for (Cls_DuvPipingNode* n : pSys->v_pipingNodes->As<Cls_DuvPipingNode>()) {
    if (!n || n->GetParentNode() || n == pSys->v_topPipingNode) continue;
    // The placement of the node, or for a joint the nearest placements below it.
    std::vector<Cls_DuvPipingNode*> stack{n};
    while (!stack.empty()) {
      Cls_DuvPipingNode* m = stack.back();
      stack.pop_back();
      if (Cls_DuvDevicePlacement* dev = PlacementOf(m)) {
        if (dev != pSys)
          dev->SetError(ProjectMsg::MustBeConnected, dev->GetQualifiedName(), QString(), 3);
        continue;
      }
      for (int i = m->GetConnectedNodes()->Count() - 1; i >= 0; --i)
        if (Cls_DuvPipingNode* c = m->ChildAt(i)) stack.push_back(c);
    }
  }
}

void CTPipingTree::ReleaseTree(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return;
  if (pSys->v_pipingNodes) {
    pSys->v_pipingNodes->ClearAndDestroy();
    delete pSys->v_pipingNodes;
    pSys->v_pipingNodes = nullptr;
  }
  pSys->v_topPipingNode = nullptr;
}

void CTPipingTree::ClearPiping(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return;
  ReleaseTree(pSys);
  pSys->v_pipingMessages.clear();
}

ObjectList* CTPipingTree::GetPipingNodes(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return nullptr;
  RebuildPipingTree(pSys);
  // A look-up: the tree as the last sizing left it, where that sizing still holds.
  CTPipingSizing::CalculatePipingTreeIfChanged(pSys, nullptr, false);
  return pSys->v_pipingNodes;
}

Cls_DuvPipingNode* CTPipingTree::GetTopPipingNode(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return nullptr;
  RebuildPipingTree(pSys);
  CTPipingSizing::CalculatePipingTreeIfChanged(pSys, nullptr, false);
  return dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode);
}

void CTPipingTree::CalculatePipingTree(Cls_DuvOutPlacement* pSys, Cls_OutdoorUnit* pModel,
                                       bool bVerbose) {
  CTPipingSizing::CalculatePipingTree(pSys, pModel, bVerbose);
}

void CTPipingTree::CreateSystemNode(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return;
  Cls_DuvDevicePipingNode node(0, pSys->GetFactory());
  node.SetDuvOutPlacement(pSys);
  node.SetDuvDevicePlacement(pSys);
  node.Insert();
}

// --- Look-ups ---

Cls_DuvPipingNode* CTPipingTree::FindPipingNodeReferringTo(Cls_DuvOutPlacement* pSys, int nClsID,
                                                           int nObjID) {
  ObjectList* list = GetPipingNodes(pSys);
  if (!list) return nullptr;
  for (Cls_DuvPipingNode* n : list->As<Cls_DuvPipingNode>()) {
    int cls = 0, id = 0;
    const CTDbObject* bound = nullptr;
    if (auto* d = dynamic_cast<Cls_DuvDevicePipingNode*>(n)) {
      bound = d->GetPipDevice();
      d->GetDuvDevicePlacement_REF(cls, id);
    } else if (auto* h = dynamic_cast<Cls_DuvHeaderPipingNode*>(n)) {
      bound = h->GetBrakelPlac();
      h->GetDuvBrakelPlacement_REF(cls, id);
    } else {
      continue;
    }
    if (bound) {
      cls = bound->TableIndex();
      id = bound->GetID();
    }
    if (cls == nClsID && id == nObjID) return n;
  }
  return nullptr;
}

namespace {

CTDbObject* FindBelow(Cls_DuvPipingNode* pNode, int nClsID, int nObjID) {
  const ObjectList* kids = pNode->GetConnectedNodes();
  for (int i = 0; i < kids->Count(); ++i) {
    Cls_DuvPipingNode* c = pNode->ChildAt(i);
    if (c && c->TableIndex() == nClsID && c->GetID() == nObjID) return c;
  }
  for (int i = 0; i < kids->Count(); ++i) {
    Cls_DuvPipingNode* c = pNode->ChildAt(i);
    if (!c) continue;
    if (CTDbObject* found = FindBelow(c, nClsID, nObjID)) return found;
    for (Cls_DuvPipePiece* p : c->GetLines()->As<Cls_DuvPipePiece>()) {
      if (!p || p->GetID() != nObjID) continue;
      if (nClsID == Cls_DuvPipePiece::kClassIndex) return p;
      if (nClsID == Cls_DuvCorner::kClassIndex) return p->GetStartCorner();
    }
  }
  return nullptr;
}

}  // namespace

CTDbObject* CTPipingTree::FindPipingObject(Cls_DuvOutPlacement* pSys, int nClsID, int nObjID) {
  if (!pSys) return nullptr;
  if (!pSys->v_topPipingNode) GetTopPipingNode(pSys);
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode);
  if (!top) return nullptr;
  if (top->TableIndex() == nClsID && top->GetID() == nObjID) return top;
  return FindBelow(top, nClsID, nObjID);
}

Cls_DuvPipingNode* CTPipingTree::NodeOf(Cls_DuvOutPlacement* pSys,
                                        const Cls_DuvDevicePlacement* pDev) {
  if (!pSys || !pDev || !pSys->v_pipingNodes) return nullptr;
  if (pDev == pSys) {
    auto* top = dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode);
    if (top && PlacementOf(top) == pDev) return top;
  }
  // A placement has one node at most (the database refuses a second record for it), and the
  // nodes of the placements connected last are at the end: searched from there.
  const ObjectList* nodes = pSys->v_pipingNodes;
  for (int i = nodes->Count() - 1; i >= 0; --i) {
    auto* n = nodes->ItemAs<Cls_DuvPipingNode>(i);
    if (!n) continue;
    const Cls_DuvDevicePlacement* d = !n->IsJointOrHeaderNode() ? n->NodeDevice()
                                      : n->IsHeaderNode()       ? n->NodeBrakelPlacement()
                                                                : nullptr;
    if (d == pDev) return n;
  }
  return nullptr;
}

// --- Connecting ---

void CTPipingTree::ConnectDevice(Cls_DuvOutPlacement* pSys, Cls_DuvDevicePlacement* pDev,
                                 Cls_DuvDevicePlacement* pParent,
                                 Cls_DuvDevicePlacement* pBeforeSibling) {
  if (!pSys || !pDev || !pParent) return;
  // A placement that is connected already keeps one node: the old one leaves the piping of
  // its system first (a second record for the same placement would be refused), and so do
  // the nodes of the placements below it, which are hung in again below it afterwards.
  std::vector<std::pair<Cls_DuvDevicePlacement*, Cls_DuvDevicePlacement*>> below;
  if (Cls_DuvDevicePlacement* old = pDev->GetImmediateParent()) {
    if (Cls_DuvOutPlacement* oldSys = old->GetTopLevelDevice()) {
      std::vector<Cls_DuvDevicePlacement*> stack{pDev};
      while (!stack.empty()) {
        Cls_DuvDevicePlacement* d = stack.back();
        stack.pop_back();
        const ObjectList* kids = d->GetConnectedDevices();
        for (int i = kids->Count() - 1; i >= 0; --i)
          if (auto* c = kids->ItemAs<Cls_DuvDevicePlacement>(i)) stack.push_back(c);
        if (d != pDev) below.emplace_back(d, d->GetImmediateParent());
      }
      for (auto it = below.rbegin(); it != below.rend(); ++it) DisconnectDevice(oldSys, it->first);
      DisconnectDevice(oldSys, pDev);
    }
  }
  RebuildPipingTree(pSys);
  // The device tree first: out of the previous parent's list, the new parent in memory and
  // in the record.
  if (Cls_DuvDevicePlacement* old = pDev->GetImmediateParent()) {
    const int ix = old->GetConnectedDevices()->IndexOf(pDev);
    if (ix >= 0) old->GetConnectedDevices()->Delete(ix);
  }
  pDev->SetImmediateParent(pParent);
  pDev->SetDuvDevicePlacement(pParent);

  bool appendDevice = pBeforeSibling == nullptr;
  Cls_DuvPipingNode* parentNode = IsPiped(pDev) ? NodeOf(pSys, pParent) : nullptr;
  if (parentNode) {
    const ObjectList* siblings = pParent->GetConnectedDevices();
    std::vector<Cls_DuvDevicePlacement*> candidates;
    for (Cls_DuvDevicePlacement* s : siblings->As<Cls_DuvDevicePlacement>())
      if (s && IsPiped(s)) candidates.push_back(s);
    Cls_DuvDevicePlacement* refSibling = nullptr;
    if (pBeforeSibling) {
      if (IsPiped(pBeforeSibling)) {
        refSibling = pBeforeSibling;
      } else {
        const int at = siblings->IndexOf(pBeforeSibling);
        for (int i = at - 1; i >= 0 && !refSibling; --i) {
          auto* s = siblings->ItemAs<Cls_DuvDevicePlacement>(i);
          if (s && IsPiped(s)) refSibling = s;
        }
      }
    }
    // A reference node that does not hang below the system's node (a damaged tree) counts
    // as none: a joint made there would hang nowhere.
    auto attachedNodeOf = [&](const Cls_DuvDevicePlacement* d) -> Cls_DuvPipingNode* {
      Cls_DuvPipingNode* n = NodeOf(pSys, d);
      return IsAttached(pSys, n) ? n : nullptr;
    };
    Cls_DuvPipingNode* refNode = refSibling ? attachedNodeOf(refSibling) : nullptr;

    // The new node.
    std::unique_ptr<Cls_DuvPipingNode> owned;
    if (auto* brakel = dynamic_cast<Cls_DuvBrakelPlacement*>(pDev)) {
      auto h = std::make_unique<Cls_DuvHeaderPipingNode>(0, pSys->GetFactory());
      h->SetDuvBrakelPlacement(brakel);
      h->SetBrakelPlac(brakel);
      owned = std::move(h);
    } else {
      auto d = std::make_unique<Cls_DuvDevicePipingNode>(0, pSys->GetFactory());
      d->SetDuvDevicePlacement(pDev);
      d->SetPipDevice(pDev);
      owned = std::move(d);
    }
    owned->SetDuvOutPlacement(pSys);
    owned->Insert();
    Cls_DuvPipingNode* node = owned.release();
    pSys->v_pipingNodes->Add(node);

    if (parentNode->GetMaxNbConnections() <= 1) {
      bool behind = false;
      if (!refNode && !candidates.empty()) {
        refNode = attachedNodeOf(candidates.back());
        behind = true;
        appendDevice = true;
      }
      // A sibling without node (a damaged tree): the new node joins the branch below.
      if (!refNode && FirstChild(parentNode)) {
        refNode = FirstChild(parentNode);
        behind = true;
      }
      if (!refNode) {
        SetParentOf(node, parentNode);
        parentNode->GetConnectedNodes()->Clear();
        parentNode->GetConnectedNodes()->Add(node);
        node->SetSeqNr(0);
        node->Update();
      } else {
        Cls_DuvPipingNode* refParent = refNode->GetParentNode();
        std::unique_ptr<Cls_DuvJointPipingNode> ownedJoint = NewJoint(pSys);
        Cls_DuvJointPipingNode* joint = ownedJoint.get();
        SetParentOf(joint, refParent);
        if (refParent) {
          const int slot = refParent->GetConnectedNodes()->IndexOf(refNode);
          joint->SetSeqNr(slot < 0 ? 0 : slot);
        }
        joint->Insert();
        pSys->v_pipingNodes->Add(ownedJoint.release());
        ReplaceChild(refParent, refNode, joint);
        if (IsJoint(refParent)) refParent->UpdateSequenceNumbers();
        joint->SetTopNode(behind ? refNode : node);
        joint->SetBottomNode(behind ? node : refNode);
        SetParentOf(node, joint);
        SetParentOf(refNode, joint);
        joint->UpdateSequenceNumbers();
      }
    } else {
      ObjectList* kids = parentNode->GetConnectedNodes();
      SetParentOf(node, parentNode);
      const int at = refNode ? kids->IndexOf(refNode) : -1;
      if (at >= 0)
        kids->Insert(at, node);
      else
        kids->Add(node);
      parentNode->UpdateSequenceNumbers();
    }
  }
  Cls_DuvOutPlacement::LinkIntoDeviceTree(pDev, pParent, appendDevice ? nullptr : pBeforeSibling);
  // The tree stays loaded: every record whose parent or sequence number changed above is
  // stored, so it is the tree a build from the records gives (building it again for every
  // unit connected would cost the whole tree each time).
  for (const auto& [dev, parent] : below) ConnectDevice(pSys, dev, parent, nullptr);
}

void CTPipingTree::DisconnectDevice(Cls_DuvOutPlacement* pSys, Cls_DuvDevicePlacement* pDev) {
  if (!pSys || !pDev) return;
  RebuildPipingTree(pSys);
  Cls_DuvPipingNode* node = NodeOf(pSys, pDev);
  if (!node) return;
  Cls_DuvPipingNode* renew = nullptr;
  if (!IsHeader(node) && node->GetMaxNbConnections() <= 1) {
    if (Cls_DuvPipingNode* child = FirstChild(node)) {
      Cls_DuvPipingNode* parent = node->GetParentNode();
      SetParentOf(child, parent);
      child->Update();
      ReplaceChild(parent, node, child);
      // Any further child (a tree that was not built by the rules) keeps its record, without
      // parent.
      for (int i = 0; i < node->GetConnectedNodes()->Count(); ++i) {
        Cls_DuvPipingNode* other = node->ChildAt(i);
        if (!other || other == child) continue;
        SetParentOf(other, nullptr);
        other->Update();
      }
      node->GetConnectedNodes()->Clear();
      renew = parent;
    } else {
      renew = CollapseJointAbove(pSys, node);
    }
    KeepDetachedChildrenOf(pSys, {node});
    node->Remove();
  } else {
    // A header or a multi-port box: its branches go with it. The cascading delete removes
    // their records; their node objects are freed here, so that nothing in the system's list
    // points to a freed parent.
    renew = CollapseJointAbove(pSys, node);
    std::vector<const Cls_DuvPipingNode*> going;
    node->ForEachInBranch([&](Cls_DuvPipingNode* n) { going.push_back(n); });
    KeepDetachedChildrenOf(pSys, going);
    node->Remove();
    FreeBranchBelow(pSys, node);
  }
  if (Cls_DuvPipingNode* parent = node->GetParentNode()) RemoveChild(parent, node);
  TakeOutOfList(pSys, node);
  delete node;
  if (renew) renew->UpdateSequenceNumbers();
}

// --- Moving branches ---

bool CTPipingTree::IsReconnectablePipingNode(const Cls_DuvPipingNode* pNode) {
  if (!pNode || !pNode->GetParentNode() || IsBSBoxPortNode(pNode)) return false;
  const Cls_DuvPipingNode* parent = pNode->GetParentNode();
  return ChildCount(parent) > 1 || IsBSBoxPortNode(parent);
}

bool CTPipingTree::CanReconnectPipingNode(const Cls_DuvPipingNode* pNodeToMove,
                                          const Cls_DuvPipingNode* pBeforeNode) {
  if (!IsReconnectablePipingNode(pNodeToMove)) return false;
  if (!pBeforeNode || pBeforeNode == pNodeToMove || !pBeforeNode->GetParentNode()) return false;
  const Cls_DuvPipingNode* moveParent = pNodeToMove->GetParentNode();
  if (!IsJointOrHeader(moveParent) && !IsBSBoxNode(moveParent)) return false;
  if (moveParent == pBeforeNode->GetParentNode()) return true;
  // Never into its own branch.
  if (pNodeToMove->IsAncestorOrSelfOf(pBeforeNode)) return false;
  if (const Cls_DuvPipingNode* header = pBeforeNode->GetParentNode(); IsHeader(header)) {
    if (ChildCount(header) >= header->GetMaxNbConnections()) return false;
    if (IsHeader(pNodeToMove)) return false;
    if (AnyInBranch(pNodeToMove, [](const Cls_DuvPipingNode* n) { return IsJointOrHeader(n); }))
      return false;
  }
  const Cls_DuvPipingNode* receiving =
      IsBSBoxPortNode(pBeforeNode) ? pBeforeNode : pBeforeNode->GetParentNode();
  if (ChildCount(receiving) >= receiving->GetMaxNbConnections() &&
      AnyAncestor(receiving, [](const Cls_DuvPipingNode* n) { return IsHeader(n); }))
    return false;
  // No BS box below a BS box.
  if (AnyInBranch(pNodeToMove, [](const Cls_DuvPipingNode* n) { return IsBSBoxNode(n); }) &&
      AnyAncestor(pBeforeNode, [](const Cls_DuvPipingNode* n) { return IsBSBoxNode(n); }))
    return false;
  return true;
}

namespace {

// Moves pNode in front of (bAddBefore) or just behind pTarget among the children of pParent.
void MoveAmongChildren(Cls_DuvPipingNode* pParent, Cls_DuvPipingNode* pNode,
                       Cls_DuvPipingNode* pTarget, bool bAddBefore) {
  ObjectList* kids = pParent->GetConnectedNodes();
  const int from = kids->IndexOf(pNode);
  if (from >= 0) kids->Delete(from);
  const int at = kids->IndexOf(pTarget);
  if (at < 0)
    kids->Add(pNode);
  else
    kids->Insert(bAddBefore ? at : at + 1, pNode);
}

}  // namespace

void CTPipingTree::ReconnectPipingNode(Cls_DuvOutPlacement* pSys, Cls_DuvPipingNode* pNodeToMove,
                                       Cls_DuvPipingNode* pTargetNode, bool bAddBefore) {
  if (!pSys || !CanReconnectPipingNode(pNodeToMove, pTargetNode)) return;
  Cls_DuvPipingNode* oldParent = pNodeToMove->GetParentNode();
  Cls_DuvPipingNode* newParent = pTargetNode->GetParentNode();
  Cls_DuvPipingNode* target = pTargetNode;

  if (IsBSBoxPortNode(target)) {
    newParent = target;
    if (Cls_DuvPipingNode* first = FirstChild(target)) {
      ObjectList* kids = target->GetConnectedNodes();
      Cls_DuvPipingNode* last = nullptr;
      for (int i = kids->Count() - 1; i >= 0 && !last; --i) last = target->ChildAt(i);
      target = bAddBefore ? first : last;
      if (!CanReconnectPipingNode(pNodeToMove, target)) return;
      newParent = target->GetParentNode();
    }
  }
  // Dropped on its own joint: the other node of that joint is the target.
  if (target == oldParent && IsJoint(oldParent)) {
    target = static_cast<Cls_DuvJointPipingNode*>(oldParent)->OtherNode(pNodeToMove);
    newParent = oldParent;
    if (!target) return;
  }

  if (oldParent == newParent) {
    if (IsJoint(newParent)) {
      newParent->GetConnectedNodes()->Exchange(0, 1);
    } else {
      MoveAmongChildren(newParent, pNodeToMove, target, bAddBefore);
    }
    ClearLinesOf(pNodeToMove);
    ClearLinesOf(target);
    newParent->UpdateSequenceNumbers();
  } else {
    // Detach.
    Cls_DuvJointPipingNode* removedJoint = nullptr;
    if (auto* joint = dynamic_cast<Cls_DuvJointPipingNode*>(oldParent)) {
      Cls_DuvPipingNode* grand = joint->GetParentNode();
      if (Cls_DuvPipingNode* other = joint->OtherNode(pNodeToMove)) {
        SetParentOf(other, grand);
        ReplaceChild(grand, joint, other);
        ClearLinesOf(other);
        if (!grand) other->Update();
      } else {
        RemoveChild(grand, joint);
      }
      if (grand) grand->UpdateSequenceNumbers();
      joint->GetConnectedNodes()->Clear();
      TakeOutOfList(pSys, joint);
      removedJoint = joint;
    } else {
      RemoveChild(oldParent, pNodeToMove);
      oldParent->UpdateSequenceNumbers();
    }
    // Attach.
    if (target == newParent) {
      newParent->GetConnectedNodes()->Add(pNodeToMove);
      SetParentOf(pNodeToMove, newParent);
      target = pNodeToMove;
    } else if (IsHeader(newParent)) {
      MoveAmongChildren(newParent, pNodeToMove, target, bAddBefore);
      SetParentOf(pNodeToMove, newParent);
    } else {
      std::unique_ptr<Cls_DuvJointPipingNode> ownedJoint = NewJoint(pSys);
      Cls_DuvJointPipingNode* joint = ownedJoint.get();
      SetParentOf(joint, newParent);
      const int slot = newParent->GetConnectedNodes()->IndexOf(target);
      joint->SetSeqNr(slot < 0 ? 0 : slot);
      joint->Insert();
      pSys->v_pipingNodes->Add(ownedJoint.release());
      joint->SetTopNode(bAddBefore ? pNodeToMove : target);
      joint->SetBottomNode(bAddBefore ? target : pNodeToMove);
      SetParentOf(pNodeToMove, joint);
      SetParentOf(target, joint);
      joint->UpdateSequenceNumbers();
      if (slot >= 0)
        newParent->GetConnectedNodes()->SetItems(slot, joint);
      else
        newParent->GetConnectedNodes()->Add(joint);
    }
    ClearLinesOf(pNodeToMove);
    ClearLinesOf(target);
    newParent->UpdateSequenceNumbers();
    if (removedJoint) {
      KeepDetachedChildrenOf(pSys, {removedJoint});
      removedJoint->Remove();
      delete removedJoint;
    }
  }

  // The placements follow the piping: parents first, then the order of connected devices.
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode);
  if (!top) return;
  top->ForEachInBranch([&](Cls_DuvPipingNode* n) {
    if (n == top) return;
    Cls_DuvDevicePlacement* dev = PlacementOf(n);
    if (!dev) return;
    Cls_DuvDevicePlacement* above = nullptr;
    for (Cls_DuvPipingNode* a = n->GetParentNode(); a && !above; a = a->GetParentNode())
      above = PlacementOf(a);
    if (!above || above == dev->GetImmediateParent()) return;
    if (Cls_DuvDevicePlacement* old = dev->GetImmediateParent()) {
      const int ix = old->GetConnectedDevices()->IndexOf(dev);
      if (ix >= 0) old->GetConnectedDevices()->Delete(ix);
    }
    above->GetConnectedDevices()->Add(dev);
    dev->SetImmediateParent(above);
    dev->SetDuvDevicePlacement(above);
    dev->Update();
  });
  ObjectList order;
  top->ForEachInBranch([&](Cls_DuvPipingNode* n) {
    if (Cls_DuvDevicePlacement* dev = PlacementOf(n)) order.Add(dev);
  });
  std::vector<Cls_DuvDevicePlacement*> pending{pSys};
  while (!pending.empty()) {
    Cls_DuvDevicePlacement* p = pending.back();
    pending.pop_back();
    p->GetConnectedDevices()->Sort2(
        [](CTObject* a, CTObject* b, void* data) {
          const auto* ord = static_cast<const ObjectList*>(data);
          return ord->IndexOf(a) < ord->IndexOf(b);
        },
        &order);
    for (Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
      if (c) pending.push_back(c);
  }
  pSys->RenumberConnectedDevices();
}

void CTPipingTree::ResetPiping(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return;
  RebuildPipingTree(pSys);
  struct Entry {
    Cls_DuvDevicePlacement* dev;
    Cls_DuvDevicePlacement* parent;
  };
  std::vector<Entry> collected;
  std::vector<Cls_DuvDevicePlacement*> lists{pSys};
  // Pre-order with an explicit stack: children pushed in reverse.
  std::vector<Cls_DuvDevicePlacement*> stack;
  for (int i = pSys->GetConnectedDevices()->Count() - 1; i >= 0; --i)
    if (auto* c = pSys->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(i))
      stack.push_back(c);
  while (!stack.empty()) {
    Cls_DuvDevicePlacement* d = stack.back();
    stack.pop_back();
    collected.push_back({d, d->GetImmediateParent()});
    lists.push_back(d);
    for (int i = d->GetConnectedDevices()->Count() - 1; i >= 0; --i)
      if (auto* c = d->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(i)) stack.push_back(c);
  }
  for (const Entry& e : collected) e.dev->SetImmediateParent(nullptr);
  for (Cls_DuvDevicePlacement* d : lists) d->GetConnectedDevices()->Clear();
  for (auto it = collected.rbegin(); it != collected.rend(); ++it) DisconnectDevice(pSys, it->dev);
  for (const Entry& e : collected) ConnectDevice(pSys, e.dev, e.parent, nullptr);
  RebuildPipingTree(pSys);
}

// --- Queries of the system ---

void CTPipingTree::AssignPipingNodes(Cls_DuvOutPlacement* pSys, ObjectList* pNodes) {
  if (pSys) pSys->v_pipingNodes = pNodes;
}

void CTPipingTree::AssignTopPipingNode(Cls_DuvOutPlacement* pSys, Cls_DuvPipingNode* pNode) {
  if (pSys) pSys->v_topPipingNode = pNode;
}

namespace {

Cls_DuvIndPlacement* IUWithRemCo(Cls_DuvOutPlacement* pSys, Cls_DuvIndPlacement* pIU, bool bNext) {
  if (!pSys) return nullptr;
  std::unique_ptr<ObjectList> seq = pSys->GetAllIUInSequence();
  if (!seq) return nullptr;
  int at = seq->IndexOf(pIU);
  if (at < 0) {
    if (!bNext) return nullptr;
    at = -1;
  }
  const int step = bNext ? 1 : -1;
  for (int i = at + step; i >= 0 && i < seq->Count(); i += step) {
    auto* p = seq->ItemAs<Cls_DuvIndPlacement>(i);
    if (p && p->HasRemoteController(true)) return p;
  }
  return nullptr;
}

}  // namespace

Cls_DuvIndPlacement* CTPipingTree::GetNextIUWithRemCo(Cls_DuvOutPlacement* pSys,
                                                      Cls_DuvIndPlacement* pIU) {
  return IUWithRemCo(pSys, pIU, true);
}

Cls_DuvIndPlacement* CTPipingTree::GetPrevIUWithRemCo(Cls_DuvOutPlacement* pSys,
                                                      Cls_DuvIndPlacement* pIU) {
  return IUWithRemCo(pSys, pIU, false);
}

bool CTPipingTree::HasQelDevices(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return false;
  std::unique_ptr<ObjectList> ius = pSys->GetAllIUInSequence();
  return ius && ius->SearchIf(
                    [](CTObject* o) { return dynamic_cast<Cls_DuvQelPlacement*>(o) != nullptr; });
}

namespace {

template <class F>
void ForEachBelow(Cls_DuvDevicePlacement* pDev, F&& f) {
  for (Cls_DuvDevicePlacement* c : pDev->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    f(c);
    ForEachBelow(c, f);
  }
}

}  // namespace

bool CTPipingTree::MarkSomeHavePexoBox(Cls_DuvOutPlacement* pSys) {
  if (!pSys) return false;
  bool some = false;
  // Every unit's mark is read anew: the drawings and the report's box list use the marks.
  ForEachBelow(pSys, [&](Cls_DuvDevicePlacement* d) {
    if (auto* ind = dynamic_cast<Cls_DuvIndPlacement*>(d)) some = ind->HasPexoBox(true) || some;
  });
  ForEachBelow(pSys, [&](Cls_DuvDevicePlacement* d) {
    if (auto* ind = dynamic_cast<Cls_DuvIndPlacement*>(d)) ind->SetSomeHavePexoBox(some);
  });
  return some;
}

namespace {

Cls_DuvDevicePlacement* FirstIndoorOrBox(Cls_DuvDevicePlacement* pDev) {
  for (Cls_DuvDevicePlacement* c : pDev->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    auto* ind = dynamic_cast<Cls_DuvIndPlacement*>(c);
    if ((ind && ind->IsNolraIndoorUnit()) || dynamic_cast<Cls_DuvBSBPlacement*>(c)) return c;
    if (Cls_DuvDevicePlacement* found = FirstIndoorOrBox(c)) return found;
  }
  return nullptr;
}

}  // namespace

Cls_DuvDevicePlacement* CTPipingTree::FindFirstIndoorOrBSBox(Cls_DuvOutPlacement* pSys) {
  return pSys ? FirstIndoorOrBox(pSys) : nullptr;
}

bool CTPipingTree::FindFunctionUnitOption(Cls_DuvOutPlacement* pSys, bool bSearch) {
  if (!pSys) return false;
  if (bSearch) {
    pSys->v_functionUnit = nullptr;
    if (CTDbObject* model = pSys->GetCachedModel()) {
      std::unique_ptr<ObjectList> used =
          pSys->GetUsedOptions(model, true, !pSys->GetPrefOptionsAssigned());
      CTBaseFactory* f = pSys->GetFactory();
      if (used && f) {
        for (Cls_DuvUsedOption* u : used->As<Cls_DuvUsedOption>()) {
          int cls = 0, id = 0;
          u->GetDeviceOption_REF(cls, id);
          auto* opt = IsValidClassRef(cls, id)
                          ? dynamic_cast<Cls_DeviceOption*>(f->GetCachedObject(cls, id))
                          : nullptr;
          if (opt && opt->GetType() == 5) {
            pSys->v_functionUnit = opt;
            break;
          }
        }
      }
      ObjectList::ReleaseList(used);
    }
  }
  return pSys->v_functionUnit != nullptr;
}

CTDbObject* CTPipingTree::GetFunctionUnit(Cls_DuvOutPlacement* pSys) {
  FindFunctionUnitOption(pSys, true);
  return pSys ? pSys->v_functionUnit : nullptr;
}
