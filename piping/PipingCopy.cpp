// Copying the piping tree of an outdoor system onto a copy of the system.

#include <memory>
#include <unordered_map>

#include "db/BaseFactory.h"
#include "db/ObjectList.h"
#include "piping/BrakelPlacement.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/OutPlacement.h"

namespace {

// Copies one tree in two passes. MakeNodes gives each copied piped placement a stored node and
// remembers it under its source placement; CopyNode then walks the source tree from the top, takes
// those nodes from the map, makes the joints on the way and links them all. MakeNodes has to run
// first, as CopyNode leaves out a branch whose placement is not in the map.
class LTPipingCopy {
public:
  LTPipingCopy(Cls_DuvOutPlacement* pCopy) : v_copy(pCopy) {}
  ~LTPipingCopy() { v_nodes.ClearAndDestroy(); }

  // A new stored node for every copied placement that is piped.
  void MakeNodes(const ObjectList& pSources, const ObjectList& pCopies) {
    // The lists run in parallel: entry i of pCopies is the copy of entry i of pSources. A surplus
    // in either list is ignored.
    const int n = std::min(pSources.Count(), pCopies.Count());
    for (int i = 0; i < n; ++i) {
      auto* source = pSources.ItemAs<Cls_DuvDevicePlacement>(i);
      auto* copy = pCopies.ItemAs<Cls_DuvDevicePlacement>(i);
      if (!source || !copy) continue;
      std::unique_ptr<Cls_DuvPipingNode> node;
      // Tested before IsPiped because a header is a device placement as well and needs a header
      // node.
      if (auto* brakel = dynamic_cast<Cls_DuvBrakelPlacement*>(copy)) {
        auto h = std::make_unique<Cls_DuvHeaderPipingNode>(0, v_copy->GetFactory());
        h->SetDuvBrakelPlacement(brakel);
        h->SetBrakelPlac(brakel);
        node = std::move(h);
      } else if (CTPipingTree::IsPiped(copy)) {
        auto d = std::make_unique<Cls_DuvDevicePipingNode>(0, v_copy->GetFactory());
        d->SetDuvDevicePlacement(copy);
        d->SetPipDevice(copy);
        node = std::move(d);
      } else {
        continue;
      }
      node->SetDuvOutPlacement(v_copy);
      // Stored even if the source placement hangs nowhere in the tree; its copy then keeps a node
      // without a parent.
      node->Insert();
      v_nodeOf.emplace(source, node.get());
      // The list takes ownership; the map keeps a borrowed pointer that is valid as long as the
      // copier.
      v_nodes.Add(node.release());
    }
  }

  // The copy of pSource and everything below it, hung below pParent (nullptr: the top).
  Cls_DuvPipingNode* CopyNode(Cls_DuvPipingNode* pSource, Cls_DuvPipingNode* pParent) {
    Cls_DuvPipingNode* node = nullptr;
    if (CTPipingTree::IsJoint(pSource)) {
      auto joint = std::make_unique<Cls_DuvJointPipingNode>(0, v_copy->GetFactory());
      node = joint.get();
      v_nodes.Add(joint.release());
    } else {
      auto it = v_nodeOf.find(CTPipingTree::PlacementOf(pSource));
      if (it == v_nodeOf.end()) return nullptr;
      node = it->second;
    }
    // The data is copied first, so that the system and parent set below have the last word.
    node->CopyData(pSource, false);
    node->SetDuvOutPlacement(v_copy);
    node->SetParentNode(pParent);
    if (pParent)
      node->SetDuvPipingNode(pParent);
    else
      node->DropDuvPipingNode();
    // A joint is new here, while a placement's node was stored by MakeNodes. Either way the record
    // exists before the children are copied, whose records refer to it.
    if (node->IsStored())
      node->Update();
    else
      node->Insert();

    // Joints and headers keep free connections as null entries: branches at 0 and 2 stay at 0 and
    // 2. Below other nodes the list closes up.
    const bool keepFree = CTPipingTree::IsJointOrHeader(pSource);
    ObjectList* kids = node->GetConnectedNodes();
    kids->Clear();
    for (int i = 0; i < pSource->GetConnectedNodes()->Count(); ++i) {
      Cls_DuvPipingNode* child = pSource->ChildAt(i);
      Cls_DuvPipingNode* copied = child ? CopyNode(child, node) : nullptr;
      if (copied || keepFree) kids->Add(copied);
    }
    node->UpdateSequenceNumbers();

    if (std::unique_ptr<ObjectList> pieces = pSource->GetAllPiece()) {
      for (CTDbObject* p : pieces->As<CTDbObject>()) {
        if (!p) continue;
        // A temporary object is enough, as only the inserted record stays.
        Cls_DuvPipePiece piece(0, v_copy->GetFactory());
        piece.CopyData(p, false);
        piece.SetNode(node);
        piece.Insert();
      }
      pieces->ClearAndDestroy();
    }
    node->Update();
    return node;
  }

private:
  Cls_DuvOutPlacement* v_copy;
  // Every node object made (owned); the records stay.
  ObjectList v_nodes;
  std::unordered_map<const Cls_DuvDevicePlacement*, Cls_DuvPipingNode*> v_nodeOf;
};

}  // namespace

void CTPipingTree::CopyPipingTree(Cls_DuvOutPlacement* pSource, Cls_DuvOutPlacement* pCopy,
                                  const ObjectList& pSources, const ObjectList& pCopies) {
  if (!pSource || !pCopy || pSource == pCopy) return;
  // The nodes the copy's connections made go, records and objects.
  ClearPiping(pCopy);
  if (std::unique_ptr<ObjectList> records = pCopy->GetAllDuvPipingNode()) {
    for (CTDbObject* r : records->As<CTDbObject>())
      if (r && r->IsStored()) r->Remove();
    records->ClearAndDestroy();
  }
  RebuildPipingTree(pSource);
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pSource->v_topPipingNode);
  {
    // The inner block ends the copier, and with it the node objects, before the copy's tree is
    // released.
    LTPipingCopy copy(pCopy);
    copy.MakeNodes(pSources, pCopies);
    if (top) copy.CopyNode(top, nullptr);
  }
  // Built again from the records on the next access.
  ReleaseTree(pCopy);
}
