#pragma once
// The piping diagram editor: the piping diagram of one outdoor system at a time, zoomed and
// scrolled, edited with the mouse (the reconnect gesture) and a popup menu, each edit one
// named step of the project database's undo and redo; below it the message area (what is
// still to correct, a node's calculation details, the refrigerant charge). The Piping tab
// embeds it and hands it its five callbacks.
//
// Every edit runs as one step under a transaction guard: when anything inside it fails, the
// step is taken back (no undo entry, the redo stack as it was), the placements are read again
// from the database and the failure is shown as a numbered message. Undo and Redo read the
// placements again and run the tab's refresh inside a null transaction, so the refresh leaves
// both stacks as they are; a failing refresh is shown, the undo or redo stands.
//
// The diagram is painted from a picture of the visible part, made again whenever the diagram,
// the scale, the scroll position or the selection changed; the current action's feedback is
// painted over it last. A drag therefore repaints only the picture and the feedback.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

#include "db/ObjectList.h"
#include "piping/widgets/DuvAction.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPaintEvent;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class CTDbEngine;
class CTDbObject;
class CTTransactionGuard;
class Cls_DuvDevicePlacement;
class Cls_DuvOutPlacement;
class Cls_DuvPipingNode;

// The numbered messages of the editor.
namespace PipingEditMsg {
constexpr int CannotDraw = 10331;     // "Cannot draw the piping diagram because system $1 ..."
constexpr int RenameCaption = 10337;  // "Rename"
constexpr int ManualLengthStep = 10473;
constexpr int MovePipeStep = 10474;
constexpr int PipingLengthStep = 10475;
constexpr int RenameStep = 10476;
constexpr int ResetStep = 10477;
constexpr int EnterName = 10480;
constexpr int ConfirmReset = 10486;
constexpr int ConfirmLengthsLost = 10488;
// "The piping diagram could not be brought up to date after $1: $2" ($1 Undo or Redo)
constexpr int RefreshFailed = 10545;
}  // namespace PipingEditMsg

class TFrmPipingDiagram : public QWidget {
  Q_OBJECT

public:
  // The tab's callbacks; each runs only when set. itemSelected gets the placement to select
  // in the project tree (the system, a device of a node, the header of a header node);
  // diagramOkOrNot true while a system is shown.
  using CTPipingParentCallback = std::function<void()>;
  CTPipingParentCallback v_refreshTreeCallback;
  CTPipingParentCallback v_enableParentStateCallback;
  CTPipingParentCallback v_enableParentControlsCallback;
  std::function<void(Cls_DuvDevicePlacement* pPlacement)> v_itemSelectedCallback;
  std::function<void(bool bSystemShown)> v_diagramOkOrNotCallback;

  explicit TFrmPipingDiagram(QWidget* pParent = nullptr);
  ~TFrmPipingDiagram() override;

  // Lays the controls out and makes the canvas and the idle action; once, by the tab.
  void Initialize(bool bReadOnly);
  // The system chosen again (no sender), the label cleared, undo and redo enabled by the
  // engine, the message tabs shown by their content.
  void CheckEnabling();
  void ClearSelections();
  // The system shown (the placement of Cmb_PipOU's current item); nullptr when none.
  Cls_DuvOutPlacement* ShownSystem() const;
  // Every placement of the shown system that needs a model and has none (error level 3) is
  // listed in the error list: the first one met replaces its content, each further one is
  // added. What hangs below such a placement is not visited.
  void AddSystemError();
  // Each message tab shown when it has content; activates pActivePage when given and shown.
  void MakeMessageTabsVisible(QWidget* pActivePage);

  // Undo and redo enabled, shown and hinted by the engine; then the selections checked.
  void CheckEnablingPipUndoRedo();
  // The selections cleared when no system is shown or one of them is gone.
  void CheckSelections();
  // The system chosen in Cmb_PipOU (pSender nullptr: refreshed without a choice).
  void Cmb_PipOUClick(QObject* pSender);

  // --- Commands (the buttons, actions and popup items call these) ---
  void Act_EditPipUndoExecute();
  void Act_EditPipRedoExecute();
  void Act_EditPipResetExecute();
  void Chb_ManualLengthsClick();
  void Cmd_EnterPipingLengthClick(QObject* pSender);
  void Cmd_RenameDeviceClick();
  void Cmd_CalcDetailsClick();
  void Btn_FitToWindowClick();
  void Btn_ColExpClick();
  void Cmb_ScaleChange();
  // One tick of the edge-scroll timer.
  void Ctl_ScrollTimerTimer();
  // Zooms by nDelta percent around point (scroll-box client coordinates).
  void ZoomBy(int nDelta, QPoint point);

  // --- State, for the tab and the tests ---
  int Scale() const { return v_scale; }
  bool IsReadOnly() const { return v_readOnly; }
  CTDuvAction* Action() const { return v_action.get(); }
  const ObjectList& Selections() const { return v_selections; }
  // The scroll timer's direction (0 up, 1 down, 10 left, 11 right).
  int ScrollTimerTag() const { return v_scrollTimerTag; }
  // How many times the diagram's picture was made (a repaint of the feedback alone reuses it).
  int DiagramRenders() const { return v_diagramRenders; }
  // The undo and redo hints as shown.
  QString UndoHint() const;
  QString RedoHint() const;

  // The popup menu is shown through this (by default non-modal at the global position); a
  // test may take it over.
  std::function<void(QMenu* pMenu, QPoint globalPos)> v_showPopup;

  // --- Controls ---
  QWidget* Pnl_PipControls = nullptr;
  QLabel* Lbl_PipOU = nullptr;
  QComboBox* Cmb_PipOU = nullptr;  // one item per system: its name, the placement as data
  QLabel* Lbl_PipSelNode = nullptr;
  QWidget* Pnl_ExplainPiping = nullptr;
  QPlainTextEdit* Txt_ExplainPiping = nullptr;
  QPushButton* Btn_PipExplain = nullptr;
  QLabel* Lbl_Scale = nullptr;
  QComboBox* Cmb_Scale = nullptr;
  QPushButton* Btn_FitToWindow = nullptr;
  QCheckBox* Chb_ManualLengths = nullptr;
  QCheckBox* Chb_PipVertical = nullptr;
  QToolButton* Btn_PipUndo = nullptr;
  QToolButton* Btn_PipRedo = nullptr;
  QPushButton* Btn_PipReset = nullptr;
  QAction* Act_EditPipUndo = nullptr;
  QAction* Act_EditPipRedo = nullptr;
  QAction* Act_EditPipReset = nullptr;
  QScrollArea* Sbx_Piping = nullptr;
  QWidget* Pbx_Piping = nullptr;
  QLabel* Lbl_RptDiamDiff = nullptr;
  QLabel* Lbl_MultiSel = nullptr;
  QLabel* Ctl_StatusBar = nullptr;
  QMenu* Mnu_Piping = nullptr;
  QAction* Cmd_RenameDevice = nullptr;
  QAction* Cmd_EnterPipingLength = nullptr;
  QAction* Cmd_EnterSubdiagramLabel = nullptr;
  QAction* Cmd_CalcDetails = nullptr;
  QWidget* Pnl_Messages = nullptr;
  QToolButton* Btn_ColExp = nullptr;
  QTabWidget* Ctl_Messages = nullptr;
  QWidget* Tab_PipErrors = nullptr;
  QTreeWidget* Lvw_PipErrors = nullptr;  // "Situation to be corrected"
  QWidget* Tab_CalcDetails = nullptr;
  QTreeWidget* Lvw_CalcDetails = nullptr;
  QWidget* Tab_RefCharge = nullptr;
  QPlainTextEdit* Txt_RefCharge = nullptr;
  QTimer* Ctl_ScrollTimer = nullptr;

  // --- The paint box's events (its widget forwards them) ---
  void Pbx_PipingPaint(QPaintEvent* pEvent);
  void Pbx_PipingMouseDown(Qt::MouseButton button, CTShiftState shift, QPoint pos);
  void Pbx_PipingMouseMove(CTShiftState shift, QPoint pos);
  void Pbx_PipingMouseUp(Qt::MouseButton button, CTShiftState shift, QPoint pos);
  void Pbx_PipingDblClick();
  // The current action's feedback, painted over the diagram.
  void PaintFeedback(QPainter& painter);
  bool IsMessageAreaExpanded() const;
  static CTShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  void BuildControls();
  void RestartAction(bool bRefresh);
  void Repaint();
  void UpdateDiagramSize();
  // The explanation memo's height: its whole text at its width.
  void FitExplanation();
  void RenderDiagram(const QRect& rect);
  void UpdateSelection(int nClsID, int nObjID, Qt::MouseButton button, CTShiftState shift);
  void SelectNode(Cls_DuvPipingNode* pNode);
  void SetSelNodeText(const QString& szText);
  void SetStatusText(const QString& szText);
  // Reads the placements again and refreshes in a null transaction; szAfter names what came
  // before (Undo, Redo, a step taken back) in the message of a failing refresh.
  void ReloadAfterUndoRedo(const QString& szAfter);
  void ShowRefrigerantCharge();
  void PreparePopup();
  void StopScrollTimer();
  // The object of a selection mapped to its node: a corner to its pipe piece, a pipe piece to
  // its owning node; nullptr when it is no piping node of the shown system.
  Cls_DuvPipingNode* MappedNode(CTDbObject* pObj) const;
  CTDbObject* SelectedObject(int nIx) const;
  // A node whose length may be entered: not the system's own node, not a BS-box port.
  static bool AcceptsLength(const Cls_DuvPipingNode* pNode);
  // The project database's engine.
  static CTDbEngine* Engine();
  // Runs f as the named step nMsgID; a failure is taken back, the placements read again and
  // the message shown. Whether the step was completed.
  bool RunEditStep(int nMsgID, const std::function<void()>& f);
  // Finishes an open step: commits it, or (pFailure set) takes it back and shows the failure.
  void FinishStep(std::unique_ptr<CTTransactionGuard>& pStep, std::exception_ptr pFailure);
  void ShowStepFailure(int nMsgID, std::exception_ptr pFailure);
  // Runs f without a trace in the undo history: a recalculation made only to show the system
  // writes its results, and a write outside a step would end the history. Inside a step f is
  // part of the step.
  static void Unrecorded(const std::function<void()>& f);
  double CanvasScale() const { return v_scale / 100.0; }
  // The size of the diagram's picture and its origin in it, in diagram units.
  void PictureSize(Cls_DuvOutPlacement* pSys, int& nW, int& nH, int& nOriginX, int& nOriginY);

public:
  // Where the diagram's origin lies on the paint box, in pixels: right of and below its
  // corner when texts reach left of or above the origin. Mouse positions reach the actions
  // relative to it.
  QPoint DiagramOrigin() const { return v_diagramOrigin; }

private:
  std::unique_ptr<CTDuvAction> v_action;
  ObjectList v_selections;
  int v_scale = 100;
  int v_tryScrollX = -1;
  int v_tryScrollY = -1;
  bool v_readOnly = false;
  int v_msgAreaExpH = 160;
  int v_msgAreaColH = 0;
  int v_xTmrScroll = 0;
  int v_yTmrScroll = 0;
  int v_scrollTimerTag = 0;
  // The state of the release being handled (UpdateSelection reads it).
  bool v_initialized = false;
  // The picture of the diagram's visible part.
  QImage v_diagramImage;
  QRect v_diagramRect;
  bool v_diagramValid = false;
  int v_diagramRenders = 0;
  QPoint v_diagramOrigin;
};
