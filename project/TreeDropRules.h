#pragma once
// Dragging devices in the project tree: which node may be dropped where, where it attaches,
// and the drop itself on the placements. The tree window only forwards the mouse: it resolves
// the nodes under the mouse with ResolveTreeDrop, asks AcceptsTreeDrop while dragging, and on
// the drop calls DropInTree, shows its message, and rebuilds the tree from the project
// (Cls_DuvProject::ShowInTree) after a drop that changed it.
//
// The tree mirrors the placements (outdoor systems at the root, their BS boxes, joints,
// headers and indoor units below them), so the rules work on placements; "the device above"
// a placement is its nearest ancestor that is an outdoor system or a BS box.

#include <QStringList>
#include <optional>

class Cls_DuvProject;
class Cls_DuvDevicePlacement;
class IProjectTreeNode;

namespace TreeDrop {

// The dragged placement and the one it is dropped on.
struct SDropPair {
  Cls_DuvDevicePlacement* source = nullptr;
  Cls_DuvDevicePlacement* target = nullptr;
};

// The pair for the selected node and the node under the mouse: nothing when either is
// missing, when they are the same node, when the target node lies below the source node, or
// when the source node stands for no placement. A target node without placement (a heading)
// stands for its parent node's placement.
std::optional<SDropPair> ResolveTreeDrop(const IProjectTreeNode* pSourceNode,
                                         const IProjectTreeNode* pTargetNode);

// Whether the drag may end on the target (the drag-over acceptance by the kind of source).
bool AcceptsTreeDrop(const Cls_DuvDevicePlacement* pSource, const Cls_DuvDevicePlacement* pTarget);

enum class EAttach {
  None,          // refused
  BeforeTarget,  // a sibling in front of the target
  LastChildOfTarget,
};

// What a drop does, decided before anything changes: refused (with the message to show, or
// none when the drag was not acceptable), or where the source attaches.
struct SDropDecision {
  EAttach attach = EAttach::None;
  int nMsg = 0;  // the refusal's message; 0 for none
  QStringList params;
};
SDropDecision DecideTreeDrop(const Cls_DuvDevicePlacement* pSource,
                             const Cls_DuvDevicePlacement* pTarget);

// Performs an accepted drop on the project's placements: an outdoor system moves in front of
// the target system; any other source is taken out of the tree with what hangs below it and
// attached as decided, what hung below it connected to it again in its order. A refused drop
// changes nothing. Answers the decision.
SDropDecision DropInTree(Cls_DuvProject& project, Cls_DuvDevicePlacement* pSource,
                         Cls_DuvDevicePlacement* pTarget);

}  // namespace TreeDrop
