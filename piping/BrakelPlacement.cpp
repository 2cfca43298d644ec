/*
 * Answers a header placement's names and model, and finds the catalogue header chosen for it. The
 * link to that header is the header node record that refers to the placement: GetHeaderModel reads
 * the record and, when it names no header yet, has the system's piping loaded and reads the record
 * again.
 */
#include "piping/BrakelPlacement.h"

#include "db/BaseFactory.h"
#include "piping/PipingNode.h"
#include "piping/PipingText.h"
#include "piping/PipingTree.h"
#include "project/OutPlacement.h"

QString Cls_DuvBrakelPlacement::GetQualifier() const { return PipingText(PipingMsg::Header); }

QString Cls_DuvBrakelPlacement::GetDescriptiveName() const {
  QString s = QString::number(GetNbConnections());
  AppendTotalCapIxToName(s);
  return s;
}

CTDbObject* Cls_DuvBrakelPlacement::GetCachedModel() const {
  // The const_cast lets this const method hand out the placement itself as a mutable object.
  return const_cast<Cls_DuvBrakelPlacement*>(this);
}

std::unique_ptr<Cls_DuvHJPipingNode> Cls_DuvBrakelPlacement::GetTheDuvHJPipingNode() {
  return CTDbObject::Cast<Cls_DuvHJPipingNode>(GetSingleRelatedByIx(
      Cls_DuvHJPipingNode::kClassIndex, DuvPipingNodeFld::DuvBrakelPlacement_CLS_REF));
}

namespace {

Cls_HeaderJoint* CachedKitOf(const Cls_DuvHJPipingNode* pNode) {
  return pNode ? pNode->GetCachedModel() : nullptr;
}

}  // namespace

Cls_HeaderJoint* Cls_DuvBrakelPlacement::GetHeaderModel() {
  std::unique_ptr<Cls_DuvHJPipingNode> node = GetTheDuvHJPipingNode();
  if (!node) return nullptr;
  if (Cls_HeaderJoint* kit = CachedKitOf(node.get())) return kit;
  Cls_DuvOutPlacement* system = GetTopLevelDevice();
  if (!system) return nullptr;
  // Others may hold the system's tree (an editor, a drawing): release it only when it was
  // loaded here.
  const bool loadedHere = system->v_pipingNodes == nullptr;
  CTPipingTree::GetPipingNodes(system);
  if (loadedHere) CTPipingTree::ClearPiping(system);
  // The copy read above dates from before the piping was loaded, so a new one is fetched.
  node = GetTheDuvHJPipingNode();
  return CachedKitOf(node.get());
}
