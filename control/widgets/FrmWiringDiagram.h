#pragma once
// The wiring diagram of one outdoor system at a time, zoomed and scrolled: the device under
// the mouse is framed and described in the status bar, a click selects devices (Ctrl adds and
// removes, the right button keeps a selection it falls into) and the popup renames a device,
// chooses options and sets how indoor units share remote controllers. The popup's commands
// change the project at once; the wiring diagram has no undo steps. The Wiring tab embeds the
// frame and hands it its two callbacks.

#include <QWidget>

#include <functional>

#include "db/ObjectList.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMouseEvent;
class QPainter;
class QPushButton;
class QScrollArea;
class QStatusBar;
class CTVirtualCanvas;
class Cls_DuvDevicePlacement;
class Cls_DuvOutPlacement;
class Cls_DuvProject;

class TFrmWiringDiagram : public QWidget {
  Q_OBJECT

public:
  // The tab's callbacks; each runs only when set. itemSelected gets the placement to select
  // in the project tree; refreshTree asks the tab to show the project anew.
  using CTWiringParentCallback = std::function<void(Cls_DuvDevicePlacement* pParam)>;
  CTWiringParentCallback v_refreshTreeCallback;
  CTWiringParentCallback v_itemSelectedCallback;

  explicit TFrmWiringDiagram(QWidget* pParent = nullptr);
  ~TFrmWiringDiagram() override;

  // Lays the controls out and writes the scale into the scale box; once, by the tab.
  // projectOf gives the open project (nullptr: none).
  void Initialize(std::function<Cls_DuvProject*()> projectOf);
  // The system chosen again (without a sender).
  void CheckEnabling();
  // Frees and removes every selection.
  void ClearSelections();

  // The system shown: the placement of Cmb_WirOU's current item while the project still holds
  // it; nullptr when none.
  Cls_DuvOutPlacement* ShownSystem() const;
  Cls_DuvProject* Project() const { return v_projectOf ? v_projectOf() : nullptr; }
  int Scale() const { return v_scale; }
  const ObjectList& Selections() const { return v_selections; }
  // The placement framed under the mouse (found below the shown system); nullptr when none.
  Cls_DuvDevicePlacement* FlyOver() const;
  QString StatusText() const;
  // The popup's commands by the visibility rules of the current selection (the popup is
  // prepared on a right-button release; tests and the release share this).
  void PreparePopup();

  // Whether the placement is of a kind whose units share remote controllers: exactly the
  // indoor unit, Rux, Qel, Tovo and air-curtain classes (a kind derived from one of them with a
  // class of its own, such as a Hux unit, is none).
  static bool IsRemoteControllerKind(const Cls_DuvDevicePlacement* p);
  // The description of a placement as the status bar and the selection label show it.
  static QString DescribeWiringDevice(Cls_DuvDevicePlacement* p);

  // Controls.
  QWidget* Pnl_WirControls = nullptr;
  QLabel* Lbl_WirOU = nullptr;
  QComboBox* Cmb_WirOU = nullptr;  // one item per system: its name, the placement as data
  QLabel* Lbl_WirSelNode = nullptr;
  QLabel* Lbl_Scale = nullptr;
  QComboBox* Cmb_Scale = nullptr;
  QPushButton* Btn_FitToWindow = nullptr;
  QScrollArea* Sbx_Wiring = nullptr;
  QWidget* Pbx_Wiring = nullptr;
  QLabel* Lbl_RptP1P2 = nullptr;  // hidden: texts the report's wiring section reads
  QLabel* Lbl_RptF1F2 = nullptr;
  QLabel* Lbl_MultipleSel = nullptr;
  QStatusBar* Ctl_StatusBar = nullptr;
  QLabel* Ctl_StatusPanel = nullptr;  // the status bar's one centred panel
  QMenu* Mnu_Wiring = nullptr;
  QAction* Cmd_PipWirRenameDevice = nullptr;
  QAction* Cmd_WirSelectOptions = nullptr;
  QAction* MnuSep_1 = nullptr;
  QAction* Cmd_WirRemCoPrevious = nullptr;
  QAction* Cmd_WirRemCoNext = nullptr;
  QAction* Cmd_WirRemCoExplicit = nullptr;
  QAction* Cmd_WirRemCoNone = nullptr;

  // Event handlers (public: the paint box and the tests call them).
  void Cmb_WirOUClick(QObject* pSender);
  void Pbx_WiringPaint(QPainter& painter);
  void Pbx_WiringMouseDown(QMouseEvent* pEvent);
  void Pbx_WiringMouseMove(QMouseEvent* pEvent);
  void Pbx_WiringMouseUp(QMouseEvent* pEvent);
  void Pbx_WiringMouseLeave();
  void Cmd_PipWirRenameDeviceClick();
  void Cmd_WirSelectOptionsClick();
  void Cmd_WirRemCoTypeClick(QAction* pSender);
  void Cmd_WirRemCoExplicitClick();
  // Ctrl and the wheel over the scroll box: zooms by 5 around the mouse (point in the scroll
  // box's viewport); answers whether the wheel was taken.
  bool Sbx_WiringMouseWheel(int nDelta, QPoint point, Qt::KeyboardModifiers modifiers);
  void Btn_FitToWindowClick();
  void Cmb_ScaleChange();

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  // Keeps the selections while every one is found below the shown system, else clears them.
  void CheckSelections();
  void ShowSelectionText();
  // The status bar's text, repainted at once (the bar follows the mouse).
  void SetStatusText(const QString& szText);
  // The highlight of p: filled (a selection, the box inverted) or a thick frame (the device
  // under the mouse).
  void DrawHighlight(CTVirtualCanvas* pCanv, Cls_DuvDevicePlacement* p, bool bFill) const;
  // The box the highlight of p covers, in diagram units.
  QRect HighlightBox(Cls_DuvDevicePlacement* p) const;
  // The highlight box of p in the paint box's pixels, with room for the frame's width.
  QRect HighlightPixels(Cls_DuvDevicePlacement* p) const;
  void UpdateSelection(int nClsID, int nObjID, bool bCtrlExactly, bool bRightButton);
  bool ZoomBy(int nDelta, QPoint point);
  // Whether the shown system belongs to a control group.
  bool HasCentralized(Cls_DuvOutPlacement* pSystem) const;
  // The placement under a point of the paint box; nullptr.
  Cls_DuvDevicePlacement* PlacementAt(QPoint point) const;
  // The paint box sized to the diagram at the scale, the pending scroll applied, repainted.
  void RepaintDiagram();
  void AfterCommand(bool bRecalculate);
  // The selected placements found below the shown system, in order of selection.
  std::vector<Cls_DuvDevicePlacement*> SelectedPlacements() const;

  std::function<Cls_DuvProject*()> v_projectOf;
  int v_scale = 100;
  int v_tryScrollX = -1;
  int v_tryScrollY = -1;
  ObjectList v_selections;  // CTObjectReference, owned
  int v_flyOverClsID = 0;
  int v_flyOverObjID = 0;
  bool v_painting = false;
  bool v_systemDrawn = false;  // the last paint drew a diagram (not message 10332)
};
