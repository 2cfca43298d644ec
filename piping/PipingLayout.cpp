/*
 * Works out where the nodes of an outdoor system's piping tree stand and how large the resulting
 * picture is. CalcPipingSubDiagramSize drives it: it rebuilds the tree, seeds the top node's
 * position and runs CalculatePositionV or CalculatePositionH, which recurse from parent to child.
 * Passes over the node list then align columns, stretch multi-port boxes and make room for extras,
 * gathering the extent along the way. The results live in the nodes themselves (x, y, width,
 * height), so a later run overwrites them. A child's place is derived from its parent's, so the
 * parent has to be placed first.
 */
#include "piping/PipingLayout.h"

#include "piping/BrakelPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/WaterCooledProject.h"

namespace {

// Water-cooled systems (their class) and the band their water connections take.
constexpr int kWaterBandW = 60;
constexpr int kWaterBandH = 104;

double X(const Cls_DuvPipingNode* n) { return n->GetPipX(); }
double Y(const Cls_DuvPipingNode* n) { return n->GetPipY(); }
// A null node answers false, so callers can pass an empty child slot directly.
bool IsDevice(const Cls_DuvPipingNode* n) { return n && !CTPipingTree::IsJointOrHeader(n); }

// The index of a node among its parent's child slots (0 without parent).
int IndexInParent(const Cls_DuvPipingNode* n) {
  const Cls_DuvPipingNode* p = n->GetParentNode();
  return p ? p->GetConnectedNodes()->IndexOf(n) : 0;
}

// Puts every child at the index of its placement in pOrder; children whose placement is not
// in the list keep the order they had, after the others.
void ReorderByDevices(Cls_DuvPipingNode* pNode, const ObjectList* pOrder) {
  ObjectList* kids = pNode->GetConnectedNodes();
  std::vector<std::pair<int, CTObject*>> keyed;
  for (int i = 0; i < kids->Count(); ++i) {
    auto* c = kids->ItemAs<Cls_DuvPipingNode>(i);
    if (!c) return;  // free slots keep their places: nothing to reorder
    const Cls_DuvDevicePlacement* d = CTPipingTree::PlacementOf(c);
    const int ix = d ? pOrder->IndexOf(d) : -1;
    // Children not in the list get keys past its end. With three listed placements, an unlisted
    // child in slot 0 gets key 3 and a child listed second gets key 1, so the listed one comes
    // first.
    keyed.emplace_back(ix < 0 ? pOrder->Count() + i : ix, c);
  }
  // Children that share one placement have equal keys; the stable sort keeps them in their present
  // order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < static_cast<int>(keyed.size()); ++i) kids->SetItems(i, keyed[i].second);
}

// The nodes that hang below the top node, marked for one layout. A node without parent (and
// what hangs below it) is not laid out: its stored position is stale.
class LTNodeSet {
public:
  // Each set takes a fresh number, so marks left by earlier layouts need no clearing. Building a
  // second set over the same nodes takes them away from the first, and nodes attached after
  // construction are not in the set.
  explicit LTNodeSet(Cls_DuvPipingNode* pTop) : v_mark(++s_lastMark) {
    pTop->ForEachInBranch([this](Cls_DuvPipingNode* n) { n->v_layoutMark = v_mark; });
  }
  bool count(const Cls_DuvPipingNode* pNode) const { return pNode->v_layoutMark == v_mark; }

private:
  static inline std::uint64_t s_lastMark = 0;
  std::uint64_t v_mark;
};

// Every node of the set, in the order of the system's list.
template <class F>
void ForEachNode(Cls_DuvOutPlacement* pSys, const LTNodeSet& pAttached, F&& f) {
  if (ObjectList* nodes = pSys->v_pipingNodes)
    for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
      if (n && pAttached.count(n)) f(n);
}

}  // namespace

bool CTPipingLayout::IsIndoorNode(const Cls_DuvPipingNode* pNode) {
  return IsDevice(pNode) &&
         dynamic_cast<const Cls_DuvIndPlacement*>(CTPipingTree::PlacementOf(pNode));
}

// A port is excluded even though it belongs to a box, and a box with a single connection is laid
// out like an ordinary device.
bool CTPipingLayout::IsMultiPortBox(const Cls_DuvPipingNode* pNode) {
  return CTPipingTree::IsBSBoxNode(pNode) && !CTPipingTree::IsBSBoxPortNode(pNode) &&
         pNode->GetMaxNbConnections() > 1;
}

void CTPipingLayout::ShapeSize(const Cls_DuvPipingNode* pNode, int& nW, int& nH) {
  nW = nH = 76;
  if (const Cls_DuvDevicePlacement* d = CTPipingTree::PlacementOf(pNode))
    d->GetDiagramShapeDimensions(nW, nH, true);
}

// Joints and headers get a fixed box around their marker: a header at (100, 50) covers x 95 to 105
// and y 56 to 86. A device uses its laid-out size; a dimension still 0 falls back to the
// placement's shape and then to 76.
void CTPipingLayout::BoundingBox(const Cls_DuvPipingNode* pNode, double& nX, double& nY, double& nW,
                                 double& nH) {
  nX = X(pNode);
  nY = Y(pNode);
  if (CTPipingTree::IsHeader(pNode)) {
    nX -= 5, nY += 6, nW = 10, nH = 30;
  } else if (CTPipingTree::IsJoint(pNode)) {
    nX -= 6, nY += 9, nW = 12, nH = 24;
  } else {
    nW = pNode->GetPipW();
    nH = pNode->GetPipH();
    if (nW == 0 || nH == 0) {
      int w = 0, h = 0;
      if (const Cls_DuvDevicePlacement* d = CTPipingTree::PlacementOf(pNode))
        d->GetDiagramShapeDimensions(w, h, true);
      if (nW == 0) nW = w;
      if (nH == 0) nH = h;
    }
    if (nW == 0) nW = 76;
    if (nH == 0) nH = 76;
  }
}

void CTPipingLayout::IncrementXPos(Cls_DuvPipingNode* pNode, double nInc) {
  pNode->ForEachInBranch([nInc](Cls_DuvPipingNode* n) { n->SetPipX(n->GetPipX() + nInc); });
}

void CTPipingLayout::IncrementYPos(Cls_DuvPipingNode* pNode, double nInc) {
  pNode->ForEachInBranch([nInc](Cls_DuvPipingNode* n) { n->SetPipY(n->GetPipY() + nInc); });
}

// Measures right edges, widths included, whereas GetMaxX compares the x positions alone.
double CTPipingLayout::GetMaxXOfSubtree(const Cls_DuvPipingNode* pNode) {
  double m = X(pNode) + pNode->GetPipW();
  for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i)
    if (const Cls_DuvPipingNode* c = pNode->ChildAt(i)) m = std::max(m, GetMaxXOfSubtree(c));
  return m;
}

// Widths are left out, so the step a caller adds to the result also has to cover the width of the
// rightmost device. A multi-port box adds its extra after the maximum is taken, thus on top of its
// whole branch.
double CTPipingLayout::GetMaxX(const Cls_DuvPipingNode* pNode, bool bAllVertical) {
  double m = X(pNode);
  for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i)
    if (const Cls_DuvPipingNode* c = pNode->ChildAt(i)) m = std::max(m, GetMaxX(c, bAllVertical));
  if (!bAllVertical && IsMultiPortBox(pNode)) m += kMultiBoxExtraX;
  return m;
}

double CTPipingLayout::GetMaxY(const Cls_DuvPipingNode* pNode, bool bAllVertical) {
  double m = Y(pNode);
  for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i)
    if (const Cls_DuvPipingNode* c = pNode->ChildAt(i)) m = std::max(m, GetMaxY(c, bAllVertical));
  if (bAllVertical && IsMultiPortBox(pNode)) m += 1.5 * pNode->GetPipH();
  return m;
}

// Answers the y of the lowest indoor unit in the branch, without looking below an indoor unit. 0
// stands for a branch without indoor units.
double CTPipingLayout::GetMaxYIndoors(const Cls_DuvPipingNode* pNode) {
  if (IsIndoorNode(pNode)) return Y(pNode);
  double m = 0;
  for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i)
    if (const Cls_DuvPipingNode* c = pNode->ChildAt(i)) m = std::max(m, GetMaxYIndoors(c));
  return m;
}

// The node itself stays where it is. The descent ends at the first indoor unit or header on each
// path, which moves with its whole branch, so no node is lowered twice; the joints passed on the
// way keep their places and the pipes below them get longer.
void CTPipingLayout::LowerIndoorBranches(Cls_DuvPipingNode* pNode, double nInc) {
  for (int i = 0; i < pNode->GetConnectedNodes()->Count(); ++i) {
    Cls_DuvPipingNode* c = pNode->ChildAt(i);
    if (!c) continue;
    if (IsIndoorNode(c) || CTPipingTree::IsHeader(c))
      IncrementYPos(c, nInc);
    else
      LowerIndoorBranches(c, nInc);
  }
}

void CTPipingLayout::ReorderConnectedNodes(Cls_DuvPipingNode* pNode) {
  if (!IsDevice(pNode) || pNode->GetConnectedNodes()->Count() < 2) return;
  if (Cls_DuvDevicePlacement* d = CTPipingTree::PlacementOf(pNode))
    ReorderByDevices(pNode, d->GetConnectedDevices());
}

namespace {

// A branch of a joint lowered as a whole: an indoor unit or header itself moves with what
// hangs below it; any other node lowers the indoor units and headers below it.
void LowerBranch(Cls_DuvPipingNode* pNode, double nInc) {
  if (CTPipingLayout::IsIndoorNode(pNode) || CTPipingTree::IsHeader(pNode))
    CTPipingLayout::IncrementYPos(pNode, nInc);
  else
    CTPipingLayout::LowerIndoorBranches(pNode, nInc);
}

}  // namespace

// nOffsetY is the y of the last row used and is shared by the whole recursion, so each branch
// continues below the one laid out before it. The node's x comes from its parent, and its children
// are visited in slot order.
void CTPipingLayout::CalculatePositionV(Cls_DuvPipingNode* pNode, int nSmallIncX, int nLargeIncX,
                                        int nIncY, double& nOffsetY) {
  Cls_DuvPipingNode* parent = pNode->GetParentNode();
  const bool parentIsTop = parent && !parent->GetParentNode();
  const bool first = IndexInParent(pNode) == 0;
  ObjectList* kids = pNode->GetConnectedNodes();

  // The top takes the offset passed in and its child starts at the top's lower edge. Elsewhere the
  // child in slot 0 shares its parent's row and later ones open a new row: under a joint at y 200
  // with rows of 80, two indoor units stand at 200 and 280.
  auto placeY = [&] {
    if (!parent) {
    } else if (parentIsTop) {
      nOffsetY = Y(parent) + parent->GetPipH();
    } else if (!first) {
      nOffsetY += nIncY;
    }
    pNode->SetPipY(nOffsetY);
  };

  if (IsDevice(pNode)) {
    ReorderConnectedNodes(pNode);
    int w = 0, h = 0;
    ShapeSize(pNode, w, h);
    // The size is stored before the children are visited because a child of the top reads its
    // parent's height to find its row.
    pNode->SetPipW(w);
    pNode->SetPipH(h);
    if (parent) {
      // With steps of 50 and 150 and a parent at x 100, a device below the top, a joint or a
      // header stands at 150, and one below another device at 250. Ports ignore the steps and keep
      // a fixed distance from their box.
      if (CTPipingTree::IsBSBoxPortNode(pNode))
        pNode->SetPipX(X(parent) + kPortOffsetX);
      else if (parentIsTop || CTPipingTree::IsJointOrHeader(parent))
        pNode->SetPipX(X(parent) + nSmallIncX);
      else
        pNode->SetPipX(X(parent) + nLargeIncX);
    }
    placeY();
    const int nConn = pNode->GetMaxNbConnections();
    if (IsMultiPortBox(pNode)) nOffsetY += kMultiBoxTop;
    for (int i = 0; i < kids->Count(); ++i) {
      if (Cls_DuvPipingNode* c = pNode->ChildAt(i))
        CalculatePositionV(c, nSmallIncX, nLargeIncX, nIncY, nOffsetY);
      else if (nConn >= 2)
        nOffsetY += nIncY;
    }
    // Connections without a slot get their rows here. The offset is then raised if the shape is
    // taller than its rows: at y 100 with height 200, a margin of 10 and rows of 80 it becomes at
    // least 230, so that the next row starts at 310, just clear of the shape.
    if (nConn >= 2) {
      nOffsetY += (nConn - kids->Count()) * nIncY + kPortMargin;
      if (h + kPortMargin > nOffsetY - Y(pNode) + nIncY)
        nOffsetY = Y(pNode) + h + kPortMargin - nIncY;
    }
    return;
  }

  // Joint or header: a marker on the pipe, without size of its own.
  pNode->SetPipW(0);
  pNode->SetPipH(0);
  if (CTPipingTree::IsHeader(pNode)) {
    // An empty slot counts as not being a device, so the header is reordered only when each slot
    // holds one.
    bool allDevices = true;
    for (int i = 0; i < kids->Count(); ++i) allDevices = allDevices && IsDevice(pNode->ChildAt(i));
    const auto* hj = static_cast<const Cls_DuvHJPipingNode*>(pNode);
    if (allDevices && hj->GetBrakelPlac())
      ReorderByDevices(pNode, hj->GetBrakelPlac()->GetConnectedDevices());
  }
  // Below another joint or header, the first child steps right on the same row while later ones
  // stay in the parent's column on a new row. With a parent at x 100 and a small step of 50 they
  // stand at 150 and 100.
  if (parent) {
    if (parentIsTop)
      pNode->SetPipX(X(parent) + nSmallIncX);
    else if (IsDevice(parent))
      pNode->SetPipX(X(parent) + 2 * nSmallIncX);
    else
      pNode->SetPipX(first ? X(parent) + nSmallIncX : X(parent));
  }
  placeY();
  for (int i = 0; i < kids->Count(); ++i)
    if (Cls_DuvPipingNode* c = pNode->ChildAt(i))
      CalculatePositionV(c, nSmallIncX, nLargeIncX, nIncY, nOffsetY);
}

// The caller must have set this node's x and y; the method sets its size and places what hangs
// below. Positions are assigned afresh from the node's own, so it can be run again after the node
// has been moved.
void CTPipingLayout::CalculatePositionH(Cls_DuvPipingNode* pNode, int nSmallIncX, int nLargeIncX,
                                        int nIncY) {
  ObjectList* kids = pNode->GetConnectedNodes();
  const double x = X(pNode), y = Y(pNode);

  if (IsDevice(pNode)) {
    ReorderConnectedNodes(pNode);
    int w = 0, h = 0;
    ShapeSize(pNode, w, h);
    pNode->SetPipW(w);
    pNode->SetPipH(h);
    if (IsMultiPortBox(pNode)) {
      // Ports stand side by side, each starting a margin to the right of the widest point of the
      // previous port's branch. The branch therefore has to be laid out before the next port gets
      // its x.
      double run = x + kPortMargin;
      std::vector<Cls_DuvPipingNode*> ports;
      for (int i = 0; i < kids->Count(); ++i) {
        Cls_DuvPipingNode* port = pNode->ChildAt(i);
        if (!port) continue;
        ports.push_back(port);
        port->SetPipX(run);
        port->SetPipY(y + kMultiBoxTop);
        CalculatePositionH(port, nSmallIncX, nLargeIncX, nIncY);
        int filled = 0;
        Cls_DuvPipingNode* only = nullptr;
        for (int j = 0; j < port->GetConnectedNodes()->Count(); ++j)
          if (Cls_DuvPipingNode* c = port->ChildAt(j)) ++filled, only = c;
        // This has to follow the port's own layout, which would otherwise overwrite the drop.
        if (filled == 1) IncrementYPos(only, kPortChildDrop);
        run = GetMaxXOfSubtree(port) + kPortMargin;
      }
      // Brings the ports' lowest indoor units to one level: with 300 and 380, the first port's
      // indoor branches are lowered by 80. An empty port answers 0 but has nothing to lower.
      double maxIndoors = 0;
      for (Cls_DuvPipingNode* port : ports) maxIndoors = std::max(maxIndoors, GetMaxYIndoors(port));
      for (Cls_DuvPipingNode* port : ports) {
        const double mine = GetMaxYIndoors(port);
        if (mine != maxIndoors) LowerIndoorBranches(port, maxIndoors - mine);
      }
      // Replaces the shape's width by one that spans the ports. run already lies a margin past the
      // last branch; without ports, and with a margin of 10, the width is 20.
      pNode->SetPipW(run + kPortMargin - x);
      return;
    }
    int filled = 0;
    Cls_DuvPipingNode* only = nullptr;
    for (int i = 0; i < kids->Count(); ++i)
      if (Cls_DuvPipingNode* c = pNode->ChildAt(i)) ++filled, only = c;
    if (filled == 1) {
      const bool isTop = !pNode->GetParentNode();
      // Below a device other than the top the pipe starts right of the middle: at x 100 with width
      // 76 the child stands at 148.
      only->SetPipX(isTop ? x + nSmallIncX : x + w / 2.0 + 10);
      only->SetPipY(y + h);
      CalculatePositionH(only, nSmallIncX, nLargeIncX, nIncY);
    }
    return;
  }

  pNode->SetPipW(0);
  pNode->SetPipH(0);
  if (CTPipingTree::IsHeader(pNode)) {
    // The branches stand next to each other one row below the header, each starting a large step
    // right of the previous branch's greatest x. Empty slots take no room.
    double run = x;
    for (int i = 0; i < kids->Count(); ++i) {
      Cls_DuvPipingNode* c = pNode->ChildAt(i);
      if (!c) continue;
      if (IsMultiPortBox(c)) run += nSmallIncX;
      c->SetPipX(run);
      c->SetPipY(y + nIncY);
      CalculatePositionH(c, nSmallIncX, nLargeIncX, nIncY);
      run = std::max(run, GetMaxX(c, false)) + nLargeIncX;
    }
    return;
  }

  // Joint: a joint with only a bottom node treats it as its top.
  Cls_DuvPipingNode* top = pNode->ChildAt(0);
  Cls_DuvPipingNode* bottom = pNode->ChildAt(1);
  if (!top) std::swap(top, bottom);
  if (!top) return;
  // With both branches present the first goes straight down; a lone branch is set a large step to
  // the right.
  top->SetPipX(bottom ? x : x + nLargeIncX);
  top->SetPipY(y + nIncY);
  CalculatePositionH(top, nSmallIncX, nLargeIncX, nIncY);
  if (!bottom) return;
  const bool topIsHJ = CTPipingTree::IsJointOrHeader(top);
  // If the first branch is a joint or header it moves below the second later, so the second need
  // not clear its width. A second branch that is itself a joint or header continues on this
  // joint's row.
  bottom->SetPipX(topIsHJ ? x + nLargeIncX : GetMaxX(top, false) + nLargeIncX);
  bottom->SetPipY(CTPipingTree::IsJointOrHeader(bottom) ? y : y + nIncY);
  CalculatePositionH(bottom, nSmallIncX, nLargeIncX, nIncY);
  if (topIsHJ) {
    // The first branch was placed only provisionally and is laid out again below the second. With
    // the joint at y 100, rows of 120 and a single indoor unit as second branch at 220, it moves
    // to 340.
    top->SetPipY(GetMaxY(bottom, false) + nIncY);
    CalculatePositionH(top, nSmallIncX, nLargeIncX, nIncY);
    return;
  }
  // Levels the lowest indoor units of the two branches: 300 against 420 lowers the first branch by
  // 120. A 0 means no indoor unit on that side, so there is nothing to align with.
  const double yTop = GetMaxYIndoors(top), yBottom = GetMaxYIndoors(bottom);
  if (yTop != 0 && yBottom != 0) {
    if (yTop < yBottom)
      LowerBranch(top, yBottom - yTop);
    else if (yBottom < yTop)
      LowerBranch(bottom, yTop - yBottom);
  }
}

// Decides whether a node counts for the sub-diagram that begins at pStartNode; a null start means
// the top. A cut node itself still belongs to the part above it, only what hangs below it is left
// out.
bool CTPipingLayout::InPart(const Cls_DuvPipingNode* pNode, const Cls_DuvPipingNode* pStartNode,
                            const Cls_DuvPipingNode* pTop, bool bStopAtCuts) {
  if (!pStartNode || pStartNode == pTop) {
    // The top and its descendants (not below a cut node when asked); a node that hangs
    // elsewhere is no part of the diagram.
    const Cls_DuvPipingNode* root = pNode;
    // The climb ends at the node's real root, which reveals nodes hanging outside the tree. The
    // top's own cut flag is ignored, as it would otherwise hide the whole diagram.
    for (const Cls_DuvPipingNode* a = pNode->GetParentNode(); a; a = a->GetParentNode()) {
      if (bStopAtCuts && a->GetIsDiagramCut() && a != pTop) return false;
      root = a;
    }
    return root == pTop;
  }
  // The parent belongs to the part as well, since the pipe into the start node comes from it.
  if (pNode == pStartNode->GetParentNode()) return true;
  if (!pStartNode->IsAncestorOrSelfOf(pNode)) return false;
  if (bStopAtCuts)
    for (const Cls_DuvPipingNode* a = pNode->GetParentNode(); a && a != pStartNode;
         a = a->GetParentNode())
      if (a->GetIsDiagramCut()) return false;
  return true;
}

void CTPipingLayout::CalcPipingSubDiagramSize(Cls_DuvOutPlacement* pSys, double& nW, double& nH,
                                              Cls_DuvPipingNode* pStartNode, bool bAllVertical,
                                              bool bStopAtCuts) {
  // The pitch sets the horizontal steps of both orientations. With a pitch of 200 the small step
  // is 66 by integer division, and the large one is 200 vertically and 105 horizontally.
  const int pitch = GetColumnPitch(CTPipingTree::MarkSomeHavePexoBox(pSys));
  CTPipingTree::RebuildPipingTree(pSys);
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode);
  nW = kTopX;
  nH = kTopY;
  if (!top) return;
  // Only a layout from the top recalculates the piping tree. The tree is then rebuilt and the top
  // read again, so no pointer from before the rebuild is used.
  if (!pStartNode || pStartNode == top) {
    CTPipingTree::CalculatePipingTree(pSys, nullptr, false);
    CTPipingTree::RebuildPipingTree(pSys);
    top = dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode);
    if (!top) return;
  }
  if (!pStartNode) pStartNode = top;
  // Must come after the last rebuild, because only nodes attached now receive the mark.
  const LTNodeSet attached(top);
  const bool hasFunctionUnit = CTPipingTree::FindFunctionUnitOption(pSys, true);
  auto inPart = [&](const Cls_DuvPipingNode* n) {
    if (!attached.count(n)) return false;
    // Attached nodes descend from the top by construction, so without cuts the climb in InPart can
    // be spared.
    return (pStartNode == top && !bStopAtCuts) || InPart(n, pStartNode, top, bStopAtCuts);
  };
  // Widens the box to the left, leaving its ports in place, and stretches it to a margin below its
  // lowest port. A box at y 100 with a port at 260 of height 76 and a margin of 10 ends at 346, so
  // its height becomes 246. It runs after the column alignment, which compares the boxes'
  // unshifted x.
  auto fitMultiPortBoxes = [&] {
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (!IsMultiPortBox(n)) return;
      n->SetPipX(X(n) - kPortMargin);
      double bottom = Y(n) + n->GetPipH();
      for (int i = 0; i < n->GetConnectedNodes()->Count(); ++i)
        if (const Cls_DuvPipingNode* port = n->ChildAt(i))
          bottom = std::max(bottom, Y(port) + port->GetPipH() + kPortMargin);
      n->SetPipH(bottom - Y(n));
      if (bottom > nH && inPart(n)) nH = bottom;
    });
  };
  auto shiftForFunctionUnit = [&] {
    if (!hasFunctionUnit) return;
    // Each node is moved singly; moving whole branches here would shift the deeper nodes several
    // times.
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (n != top) n->SetPipX(X(n) + kFunctionUnitShift);
    });
  };

  top->SetPipX(kTopX);
  top->SetPipY(kTopY);
  if (bAllVertical) {
    double offsetY = kTopY;
    CalculatePositionV(top, pitch / 3, pitch, kRowStepV, offsetY);
    shiftForFunctionUnit();
    // BS boxes in one column.
    double boxX = kTopX;
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (CTPipingTree::IsBSBoxNode(n)) boxX = std::max(boxX, X(n));
    });
    // The whole branch moves with its box, so what hangs below keeps its distance until the indoor
    // units are aligned.
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (CTPipingTree::IsBSBoxNode(n) && X(n) != boxX) IncrementXPos(n, boxX - X(n));
    });
    // Indoor units in one column, right-aligned.
    nW = kTopX;
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (IsIndoorNode(n)) nW = std::max(nW, X(n) + n->GetPipW());
    });
    // With a common right edge at 500, a unit 76 wide starts at 424. The edge is taken over the
    // whole tree, also when only a part is measured.
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (IsIndoorNode(n)) n->SetPipX(nW - n->GetPipW());
    });
    fitMultiPortBoxes();
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (inPart(n)) nH = std::max(nH, Y(n) + n->GetPipH());
    });
    if (inPart(top)) nW = std::max(nW, X(top) + top->GetPipW());
    nW += pitch / 3;
    nH += kRowStepV;
  } else {
    CalculatePositionH(top, pitch / 3, pitch / 2 + 5, kRowStepH);
    shiftForFunctionUnit();
    // Joints and headers stay, so the devices move relative to the pipes' branching points. The
    // layout has to be finished first, as it derives children from unshifted parents.
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (n != top && IsDevice(n)) n->SetPipX(X(n) + kDeviceShift);
    });
    fitMultiPortBoxes();
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      if (!inPart(n)) return;
      nW = std::max(nW, X(n) + n->GetPipW());
      nH = std::max(nH, Y(n) + n->GetPipH());
    });
    nW += pitch / 3;
    nH += kRowStepH;
  }

  // The size so far counts from the canvas origin. For a part, the room before its start is taken
  // off, keeping the distance to the parent up to kMaxCutOffset. With the top at x 20, nW 600, the
  // start at 300, its parent at 200 and a limit of 50, the width becomes 20 + 600 - 250 = 370.
  // Node positions are not changed.
  if (pStartNode != top) {
    if (const Cls_DuvPipingNode* parent = pStartNode->GetParentNode()) {
      const double dx = std::min(X(pStartNode) - X(parent), double(kMaxCutOffset));
      const double dy = std::min(Y(pStartNode) - Y(parent), double(kMaxCutOffset));
      nW = X(top) + nW - (X(pStartNode) - dx);
      nH = Y(top) + nH - (Y(pStartNode) - dy);
    }
  }

  // A water-cooled system keeps a band above and to the left of it free for its water
  // connections (inlet, outlet and drain headers).
  if (pSys->IsOfClass(Cls_DuvOutPlacementWaterCooled::kClassIndex)) {
    // The top moves too, unlike in the function unit's shift, so distances within the diagram stay
    // the same.
    ForEachNode(pSys, attached, [&](Cls_DuvPipingNode* n) {
      n->SetPipX(X(n) + kWaterBandW);
      n->SetPipY(Y(n) + kWaterBandH);
    });
    nW += kWaterBandW;
    nH += kWaterBandH;
  }
}

// Measures the whole diagram, cuts ignored, and leaves the nodes placed for the given orientation.
// The tree is rebuilt first, so the pitch, which is determined before the inner rebuild, already
// rests on the current tree.
void CTPipingLayout::CalcPipingDiagramSize(Cls_DuvOutPlacement* pSys, int& nW, int& nH,
                                           bool bAllVertical) {
  CTPipingTree::RebuildPipingTree(pSys);
  double w = 0, h = 0;
  CalcPipingSubDiagramSize(pSys, w, h, nullptr, bAllVertical, false);
  // Positions can be fractional because half widths enter them; lround takes 612.5 to 613.
  nW = static_cast<int>(std::lround(w));
  nH = static_cast<int>(std::lround(h));
}
