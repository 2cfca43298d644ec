#pragma once
// The mouse actions of a diagram: one action interprets the mouse between one press and the
// next. It receives press, move and release, keeps its own feedback (the rubber band, the
// highlighted nodes) and performs the edit at the release. The editor owns one action at a
// time and makes a fresh one at every press and after every release.
//
// Feedback is not drawn straight onto the screen: the action keeps what it shows and paints
// it in Paint, which the editor's paint event calls last, over the diagram. Whenever the
// feedback changes the action asks for a repaint through its repaint callback. So a repaint
// never leaves a stale band behind, and once the action is gone the picture is exactly a
// fresh paint of the diagram.
//
// The actions need no window: tests feed press, move and release and look at the feedback,
// the selection and the undo step.

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

class CTTransactionGuard;
class CTVirtualCanvas;
class Cls_DuvOutPlacement;
class Cls_DuvPipingNode;
class CTDbObject;
class QWidget;

// The keyboard and mouse-button state of a mouse event.
enum CTShiftStateFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using CTShiftState = unsigned;

// The name of the object selected (hint) or under the drag (track); empty to clear.
using CTDuvHintAction = std::function<void(const QString& szStr)>;

class CTDuvAction {
public:
  // nScale: the diagram's scale on the drawing control (pixels per diagram unit), fixed for
  // the action's life (the editor makes a new action after every zoom).
  CTDuvAction(Cls_DuvOutPlacement* pOutPlac, CTDbObject* pSelObj, QWidget* pDrawCtl, double nScale,
              CTDuvHintAction hintCallback, CTDuvHintAction trackCallback, bool bNeedMouseDown);
  virtual ~CTDuvAction();
  CTDuvAction(const CTDuvAction&) = delete;
  CTDuvAction& operator=(const CTDuvAction&) = delete;

  virtual void GetSelection(int& nClsID, int& nObjID) const;
  virtual void MouseDown(CTShiftState shift, double x, double y);
  virtual void MouseMove(CTShiftState shift, bool bErasePrevious, double x, double y);
  // Whether data may have changed. An edit that the release starts is one open step, handed
  // to the caller in pTransaction: the caller finishes its follow-up work inside it and
  // commits it (or takes it back when that work fails). Whatever the edit raises passes on to
  // the caller, with the step still open in pTransaction.
  virtual bool MouseUp(CTShiftState shift, std::unique_ptr<CTTransactionGuard>& pTransaction,
                       double x, double y);
  // Whether the action was alive.
  virtual bool Cancel();
  // Paints the feedback over the diagram, on a canvas in pixels of the drawing control (scale
  // 1, no offset); nothing in the base.
  virtual void Paint(CTVirtualCanvas* pCanvas);
  // Whether there is feedback to paint.
  virtual bool HasFeedback() const { return false; }

  bool IsAlive() const { return v_alive; }
  bool StandingBy() const { return v_alive && v_standBy; }
  bool HaveMouseDown() const { return v_haveMouseDown; }
  bool IsMoving() const { return v_moving; }
  double Scale() const { return v_scale; }
  QPointF StartPoint() const { return {v_startX, v_startY}; }
  QPointF LastPoint() const { return {v_lastX, v_lastY}; }

  // The cursor of the drawing control (the default one in both actions).
  void SetCursor();
  void ResetCursor();
  // The system of the action, looked up again in the project's placements; nullptr when gone.
  Cls_DuvOutPlacement* GetOutdoorPlacement() const;
  void ShowHintText(const QString& szText);
  void ShowTrackText(const QString& szText);

  // Keyboard moves of a drag in progress, one pixel at a time; the release at the last point.
  void Left();
  void Right();
  void Up();
  void Down();
  bool ArrowKeyReleased(std::unique_ptr<CTTransactionGuard>& pTransaction);

  // Called whenever the feedback changed and the drawing control must be repainted.
  std::function<void()> v_repaintCallback;

protected:
  virtual void DoMouseDown(CTShiftState shift, double x, double y) = 0;
  virtual void DoMouseMove(CTShiftState shift, bool bErasePrevious, double x, double y) = 0;
  virtual bool DoMouseUp(CTShiftState shift, std::unique_ptr<CTTransactionGuard>& pTransaction,
                         double x, double y) = 0;
  virtual void StartKeyboardMove() {}
  void RequestRepaint() {
    if (v_repaintCallback) v_repaintCallback();
  }

  double v_scale;
  QWidget* v_drawCtl;
  int v_outClsID = 0;
  int v_outObjID = 0;
  int v_selClsID = 0;
  int v_selObjID = 0;
  bool v_alive = true;
  bool v_standBy = false;
  double v_startX = -1;
  double v_startY = -1;
  double v_lastX = -1;
  double v_lastY = -1;
  bool v_moving = false;
  bool v_useGrid = false;
  bool v_needMouseDown;
  bool v_haveMouseDown = false;
  CTDuvHintAction v_hintAction;
  CTDuvHintAction v_trackAction;
};

// The idle action while no system is shown: it needs a press, so any move before one ends it.
class CTNullAction : public CTDuvAction {
public:
  CTNullAction(QWidget* pDrawCtl, double nScale);

protected:
  void DoMouseDown(CTShiftState, double, double) override {}
  void DoMouseMove(CTShiftState, bool, double, double) override {}
  bool DoMouseUp(CTShiftState, std::unique_ptr<CTTransactionGuard>&, double, double) override {
    return false;
  }
};

// Drag to reconnect: press on a node, drag a dotted band to another node and release; the
// pressed node's branch is reconnected at the target in one step "move pipe" (in front of it
// with Ctrl held at the release). Before a press, hovering highlights a node that can be
// dragged.
class CTAutoPipingAction : public CTDuvAction {
public:
  // The band starts this many diagram units below the pressed node's position (where its
  // pipe enters), the cross at its end has arms of kCrossArm pixels, highlights a pen
  // kHighlightWidth wide.
  static constexpr int kBandDrop = 21;
  static constexpr int kCrossArm = 12;
  static constexpr int kHighlightWidth = 3;

  CTAutoPipingAction(Cls_DuvOutPlacement* pOutPlac, QWidget* pDrawCtl, double nScale,
                     CTDuvHintAction hintCallback, CTDuvHintAction trackCallback, bool bVertical,
                     bool bSelectOnly);

  bool Cancel() override;
  void Paint(CTVirtualCanvas* pCanvas) override;
  bool HasFeedback() const override;

  bool IsSelectOnly() const { return v_selectOnly; }
  // The reconnect target (or, before a press, the highlighted node); 0 when none.
  void GetTarget(int& nClsID, int& nObjID) const {
    nClsID = v_sel2PipClsID;
    nObjID = v_sel2PipObjID;
  }
  // How the pressed node is marked: not at all, highlighted (after the press) or dotted
  // (while dragging).
  enum EPressMark { pmNone, pmHighlight, pmDotted };
  EPressMark PressMark() const { return v_pressMark; }

protected:
  void DoMouseDown(CTShiftState shift, double x, double y) override;
  void DoMouseMove(CTShiftState shift, bool bErasePrevious, double x, double y) override;
  bool DoMouseUp(CTShiftState shift, std::unique_ptr<CTTransactionGuard>& pTransaction, double x,
                 double y) override;

private:
  Cls_DuvPipingNode* PipingNode(int nClsID, int nObjID) const;
  Cls_DuvPipingNode* NodeAt(double x, double y) const;
  void SetTarget(Cls_DuvPipingNode* pCandidate);

  int v_sel2PipClsID = 0;
  int v_sel2PipObjID = 0;
  bool v_selectOnly;
  bool v_verticalMode;
  EPressMark v_pressMark = pmNone;
};
