/*
 * Turns presses, moves, releases and arrow keys on a diagram into selection, visual feedback and
 * the reconnecting of piping branches. The base class keeps the press state and passes events to
 * the Do... methods only while the action is alive. The piping action finds the node under the
 * mouse, keeps a possible target during the drag, and opens a transaction at the release if the
 * tree accepts that target. Systems and nodes are remembered as pairs of class and object identity
 * and looked up again when needed, so no node pointer is held between events.
 */
#include "piping/widgets/DuvAction.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <cmath>

#include "base/VirtualCanvas.h"
#include "db/BaseFactory.h"
#include "db/DbObject.h"
#include "db/TransactionGuard.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/OutPlacement.h"
#include "project/Project.h"

namespace {

// "move pipe"
constexpr int kMovePipeStep = 10474;

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Rounded(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// CTDuvAction

CTDuvAction::CTDuvAction(Cls_DuvOutPlacement* pOutPlac, CTDbObject* pSelObj, QWidget* pDrawCtl,
                         double nScale, CTDuvHintAction hintCallback, CTDuvHintAction trackCallback,
                         bool bNeedMouseDown)
    : v_scale(nScale > 0 ? nScale : 1.0),
      v_drawCtl(pDrawCtl),
      v_needMouseDown(bNeedMouseDown),
      v_hintAction(std::move(hintCallback)),
      v_trackAction(std::move(trackCallback)) {
  // Without a placement both identities stay 0, which GetOutdoorPlacement reads as having no
  // system.
  if (pOutPlac) {
    v_outClsID = pOutPlac->TableIndex();
    v_outObjID = pOutPlac->GetID();
  }
  if (pSelObj) {
    v_selClsID = pSelObj->TableIndex();
    v_selObjID = pSelObj->GetID();
  }
}

// The drawing control is not owned and must still exist here, because its cursor is reset through
// the raw pointer.
CTDuvAction::~CTDuvAction() { ResetCursor(); }

void CTDuvAction::GetSelection(int& nClsID, int& nObjID) const {
  nClsID = v_selClsID;
  nObjID = v_selObjID;
}

// The press is recorded even when the action is dead or already dragging, but only a live action
// at rest takes the point and handles it. Both points are set before DoMouseDown, so an override
// can replace them.
void CTDuvAction::MouseDown(CTShiftState shift, double x, double y) {
  v_haveMouseDown = true;
  if (v_alive && !v_moving) {
    v_startX = v_lastX = x;
    v_startY = v_lastY = y;
    DoMouseDown(shift, x, y);
  }
}

// For an action that needs a press, one move before it ends the action for good: a later press no
// longer reaches DoMouseDown.
void CTDuvAction::MouseMove(CTShiftState shift, bool bErasePrevious, double x, double y) {
  if (!v_haveMouseDown && v_needMouseDown)
    v_alive = false;
  else if (v_alive)
    DoMouseMove(shift, bErasePrevious, x, y);
}

bool CTDuvAction::MouseUp(CTShiftState shift, std::unique_ptr<CTTransactionGuard>& pTransaction,
                          double x, double y) {
  ShowHintText(QString());
  ShowTrackText(QString());
  // A guard left over from the caller is dropped first, so one found in pTransaction afterwards
  // was opened by this release.
  pTransaction.reset();
  bool result = false;
  if (v_alive && v_haveMouseDown) result = DoMouseUp(shift, pTransaction, x, y);
  ResetCursor();
  return result;
}

// Forgets the selection but keeps the system's identity. The return value is taken before v_alive
// is cleared, so a second call returns false.
bool CTDuvAction::Cancel() {
  const bool wasAlive = v_alive;
  v_alive = false;
  v_selClsID = v_selObjID = 0;
  ShowHintText(QString());
  ShowTrackText(QString());
  ResetCursor();
  return wasAlive;
}

void CTDuvAction::Paint(CTVirtualCanvas*) {}

void CTDuvAction::SetCursor() {
  if (!v_drawCtl) return;
  v_drawCtl->setCursor(QCursor(Qt::ArrowCursor));
}

void CTDuvAction::ResetCursor() {
  // Qt sets this attribute when a widget has a cursor of its own; otherwise there is nothing to
  // unset.
  if (v_drawCtl && v_drawCtl->testAttribute(Qt::WA_SetCursor)) v_drawCtl->unsetCursor();
}

Cls_DuvOutPlacement* CTDuvAction::GetOutdoorPlacement() const {
  if (!CurrentProject || (v_outClsID == 0 && v_outObjID == 0)) return nullptr;
  return dynamic_cast<Cls_DuvOutPlacement*>(CTDbObject::SearchID2(
      CurrentProject->GetCachedDevicePlacementList(), v_outClsID, v_outObjID));
}

void CTDuvAction::ShowHintText(const QString& szText) {
  if (v_hintAction) v_hintAction(szText);
}

void CTDuvAction::ShowTrackText(const QString& szText) {
  if (v_trackAction) v_trackAction(szText);
}

// StartKeyboardMove does nothing by default, so the key then only works during a drag. DoMouseMove
// must store the new last point for steps to add up: from x 100, two presses lead to 99 and then
// 98.
void CTDuvAction::Left() {
  if (!v_moving) StartKeyboardMove();
  if (v_moving) MouseMove(0, false, v_lastX - 1, v_lastY);
}

void CTDuvAction::Right() {
  if (!v_moving) StartKeyboardMove();
  if (v_moving) MouseMove(0, false, v_lastX + 1, v_lastY);
}

void CTDuvAction::Up() {
  if (!v_moving) StartKeyboardMove();
  if (v_moving) MouseMove(0, false, v_lastX, v_lastY - 1);
}

void CTDuvAction::Down() {
  if (!v_moving) StartKeyboardMove();
  if (v_moving) MouseMove(0, false, v_lastX, v_lastY + 1);
}

// Passes no modifier keys, so a reconnect finished this way is never requested as an insertion
// before the target.
bool CTDuvAction::ArrowKeyReleased(std::unique_ptr<CTTransactionGuard>& pTransaction) {
  return MouseUp(0, pTransaction, v_lastX, v_lastY);
}

// ---------------------------------------------------------------------------------------------
// CTNullAction

CTNullAction::CTNullAction(QWidget* pDrawCtl, double nScale)
    : CTDuvAction(nullptr, nullptr, pDrawCtl, nScale, {}, {}, true) {}

// ---------------------------------------------------------------------------------------------
// CTAutoPipingAction

CTAutoPipingAction::CTAutoPipingAction(Cls_DuvOutPlacement* pOutPlac, QWidget* pDrawCtl,
                                       double nScale, CTDuvHintAction hintCallback,
                                       CTDuvHintAction trackCallback, bool bVertical,
                                       bool bSelectOnly)
    : CTDuvAction(pOutPlac, nullptr, pDrawCtl, nScale, std::move(hintCallback),
                  std::move(trackCallback), false),
      v_selectOnly(bSelectOnly),
      v_verticalMode(bVertical) {}

// The tree search can also return a pipe piece or a corner; the cast turns those into nullptr.
Cls_DuvPipingNode* CTAutoPipingAction::PipingNode(int nClsID, int nObjID) const {
  if (nClsID == 0 && nObjID == 0) return nullptr;
  return dynamic_cast<Cls_DuvPipingNode*>(
      CTPipingTree::FindPipingObject(GetOutdoorPlacement(), nClsID, nObjID));
}

Cls_DuvPipingNode* CTAutoPipingAction::NodeAt(double x, double y) const {
  int subCls = 0, subObj = 0;
  return CTPipingDrawing::GetSelectedPipingNode(GetOutdoorPlacement(), Rounded(x / v_scale),
                                                Rounded(y / v_scale), subCls, subObj);
}

void CTAutoPipingAction::SetTarget(Cls_DuvPipingNode* pCandidate) {
  const int cls = pCandidate ? pCandidate->TableIndex() : 0;
  const int id = pCandidate ? pCandidate->GetID() : 0;
  // An unchanged target causes neither a new track text nor a repaint, however many moves arrive
  // over the same node.
  if (cls == v_sel2PipClsID && id == v_sel2PipObjID) return;
  ShowTrackText(pCandidate ? pCandidate->GetDescriptiveName() : QString());
  v_sel2PipClsID = cls;
  v_sel2PipObjID = id;
  RequestRepaint();
}

void CTAutoPipingAction::DoMouseDown(CTShiftState shift, double x, double y) {
  Cls_DuvOutPlacement* sys = GetOutdoorPlacement();
  // The action stays dead unless a node is hit below, so a press on empty space ends it.
  v_alive = false;
  if (!sys) return;
  // Once set, select-only stays set. A right-button press lacks ssLeft and therefore only selects.
  v_selectOnly = v_selectOnly || (shift & ssShift) || !(shift & ssLeft);
  // A press always starts from nothing highlighted: a hover highlight goes.
  const bool hadFeedback = HasFeedback();
  v_sel2PipClsID = v_sel2PipObjID = 0;
  Cls_DuvPipingNode* node = NodeAt(x, y);
  if (node) {
    ShowHintText(node->GetDescriptiveName());
    v_selClsID = node->TableIndex();
    v_selObjID = node->GetID();
    if (!CTPipingTree::IsReconnectablePipingNode(node)) v_selectOnly = true;
    v_alive = true;
    // Replaces the mouse point stored by MouseDown with the band's anchor in pixels. A node at
    // (40, 100) with scale 2 gives (80, 242), from (100 + 21) * 2.
    v_startX = Rounded(node->GetPipX() * v_scale);
    v_startY = Rounded((node->GetPipY() + kBandDrop) * v_scale);
    v_lastX = x;
    v_lastY = y;
    v_pressMark = pmHighlight;
    RequestRepaint();
  } else {
    ShowHintText(QString());
    if (hadFeedback) RequestRepaint();
  }
}

void CTAutoPipingAction::DoMouseMove(CTShiftState, bool bErasePrevious, double x, double y) {
  if (v_selectOnly) return;
  if (!GetOutdoorPlacement()) {
    v_alive = false;
    return;
  }
  Cls_DuvPipingNode* node = PipingNode(v_selClsID, v_selObjID);
  // Before a press no node is selected, so a null result only ends the action once the button is
  // down.
  if (!node && v_haveMouseDown) {
    v_alive = false;
    return;
  }
  if ((v_sel2PipClsID != 0 || v_sel2PipObjID != 0) && !PipingNode(v_sel2PipClsID, v_sel2PipObjID)) {
    v_alive = false;
    return;
  }
  // The press stored its own point as the last one, so a move event reported at the same place
  // does not start a drag.
  if (bErasePrevious && x == v_lastX && y == v_lastY) return;
  Cls_DuvPipingNode* candidate = NodeAt(x, y);
  if (v_haveMouseDown) {
    // Dragging: the band follows the mouse; the node pressed on is marked dotted.
    if (bErasePrevious && !v_moving) {
      v_moving = true;
      v_pressMark = pmDotted;
    }
    v_lastX = x;
    v_lastY = y;
    if (candidate && !CTPipingTree::CanReconnectPipingNode(node, candidate)) candidate = nullptr;
    SetTarget(candidate);
    // SetTarget stays silent while the target is the same, but the band's end has moved and needs
    // its own repaint.
    RequestRepaint();
  } else {
    // Hovering marks the nodes that can be dragged.
    v_lastX = x;
    v_lastY = y;
    if (candidate && !CTPipingTree::IsReconnectablePipingNode(candidate)) candidate = nullptr;
    SetTarget(candidate);
  }
}

bool CTAutoPipingAction::DoMouseUp(CTShiftState shift,
                                   std::unique_ptr<CTTransactionGuard>& pTransaction, double,
                                   double) {
  pTransaction.reset();
  const bool hadFeedback = HasFeedback();
  // The feedback goes with the release, whatever the release does.
  const bool moving = v_moving;
  v_moving = false;
  v_pressMark = pmNone;
  // The target is copied before the feedback is cleared, since the reconnect below still needs it.
  const int targetCls = v_sel2PipClsID, targetObj = v_sel2PipObjID;
  v_sel2PipClsID = v_sel2PipObjID = 0;
  if (hadFeedback) RequestRepaint();

  Cls_DuvOutPlacement* sys = GetOutdoorPlacement();
  if (!sys) v_alive = false;
  if (!v_alive || !moving || v_selectOnly) return false;
  Cls_DuvPipingNode* nodeToMove = PipingNode(v_selClsID, v_selObjID);
  Cls_DuvPipingNode* target = PipingNode(targetCls, targetObj);
  // A refused target opens no transaction; the result then only tells whether the pressed node was
  // still found.
  if (!CTPipingTree::CanReconnectPipingNode(nodeToMove, target)) return nodeToMove != nullptr;
  CTDbEngine* engine = CTDbObject::GetDefaultFactory()->GetDbEngine(1);
  pTransaction = std::make_unique<CTTransactionGuard>(engine, kMovePipeStep);
  CTPipingTree::ReconnectPipingNode(sys, nodeToMove, target, (shift & ssCtrl) != 0);
  return true;
}

bool CTAutoPipingAction::Cancel() {
  // Read before the fields are cleared, otherwise the repaint that removes the old feedback would
  // not be requested.
  const bool hadFeedback = HasFeedback();
  v_sel2PipClsID = v_sel2PipObjID = 0;
  v_pressMark = pmNone;
  v_moving = false;
  const bool wasAlive = CTDuvAction::Cancel();
  if (hadFeedback) RequestRepaint();
  return wasAlive;
}

bool CTAutoPipingAction::HasFeedback() const {
  return v_pressMark != pmNone || v_moving || v_sel2PipClsID != 0 || v_sel2PipObjID != 0;
}

void CTAutoPipingAction::Paint(CTVirtualCanvas* pCanvas) {
  if (!pCanvas || !HasFeedback()) return;
  pCanvas->SaveProperties();
  const double scale = pCanvas->GetScaleX();
  // Marks are drawn in diagram units, hence the switch to v_scale. A node that can no longer be
  // found is skipped.
  auto mark = [&](Cls_DuvPipingNode* pNode, bool bDotted) {
    if (!pNode) return;
    pCanvas->SetScale(v_scale);
    pCanvas->Pen().Color = Qt::black;
    pCanvas->Pen().Mode = QPainter::CompositionMode_SourceOver;
    pCanvas->Pen().Style = bDotted ? Qt::DotLine : Qt::SolidLine;
    pCanvas->Pen().Width = bDotted ? 1 : kHighlightWidth;
    pCanvas->Brush().Style = Qt::NoBrush;
    CTPipingDrawing::DrawSelected(pNode, pCanvas, v_verticalMode);
  };
  if (v_pressMark != pmNone) mark(PipingNode(v_selClsID, v_selObjID), v_pressMark == pmDotted);
  mark(PipingNode(v_sel2PipClsID, v_sel2PipObjID), false);
  if (v_moving) {
    // The band in pixels: a dotted line from below the node to the mouse, a cross there.
    pCanvas->SetScale(1.0);
    pCanvas->Pen().Color = Qt::black;
    pCanvas->Pen().Mode = QPainter::CompositionMode_SourceOver;
    pCanvas->Pen().Style = Qt::DotLine;
    pCanvas->Pen().Width = 1;
    pCanvas->Brush().Style = Qt::NoBrush;
    pCanvas->MoveTo(v_startX, v_startY);
    pCanvas->LineTo(v_lastX, v_lastY);
    pCanvas->Pen().Style = Qt::SolidLine;
    pCanvas->DrawCrossFixed(v_lastX, v_lastY, kCrossArm);
  }
  pCanvas->RestoreProperties();
  pCanvas->SetScale(scale);
}
