#pragma once
// The frame of the main window's "Piping" tab: on the left the project tree (which the main
// window moves in while the tab is shown) with, below it, the buttons that add a header or a
// BS box at the tree's selected place and delete the selected device; on the right the piping
// diagram editor of one system. The tree buttons change the project directly: they are not
// steps of the editor's undo and redo.

#include <QWidget>

#include "project/MainTabHost.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Cls_DuvDevicePlacement;
class Cls_DuvOutPlacement;
class TFrmPipingDiagram;

class TFrmPiping : public QWidget, public IMainTabFrame {
  Q_OBJECT

public:
  static constexpr int kTreePanelWidth = 352;
  static constexpr int kStripWidth = 20;
  static constexpr int kTreeButtonsHeight = 70;

  explicit TFrmPiping(QWidget* pParent = nullptr);
  ~TFrmPiping() override;

  // Points the editor's callbacks at the host; until then every handler does nothing.
  void Initialize(IMainTabHost* pImplementation);

  // --- IMainTabFrame ---
  QWidget* Widget() override { return this; }
  QWidget* TreePanel() override;
  // The editor's systems refilled, the one of the tree's selection shown.
  void DisplayProjectData() override;
  void CheckEnabling() override;

  // A control of the tab was entered: the host's status-bar hint.
  void GlobalOnEnter(QWidget* pControl);
  // The tree buttons' lists, visibility and enabling for the system shown.
  void UpdateTreeButtons(Cls_DuvOutPlacement* pSystem);

  // --- Handlers ---
  void Btn_ExpandClick();
  void Btn_AddHeaderClick();
  void Btn_AddBSClick();
  void Btn_DelClick();

  // --- Controls ---
  QWidget* Pnl_TreeInPipingCtls = nullptr;
  QWidget* Sbx_2Buttons = nullptr;
  QToolButton* Btn_Expand = nullptr;
  QWidget* Pnl_TreeInPiping = nullptr;
  QWidget* Pnl_TreeButtons = nullptr;
  QPushButton* Btn_AddHeader = nullptr;
  QComboBox* Cmb_NbConnectionsHJ = nullptr;
  QLabel* Lbl_NbConnectionsHJ = nullptr;
  QPushButton* Btn_AddBS = nullptr;
  QComboBox* Cmb_NbConnectionsBS = nullptr;
  QLabel* Lbl_NbConnectionsBS = nullptr;
  QPushButton* Btn_Del = nullptr;
  TFrmPipingDiagram* Ctl_Diagram = nullptr;

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  // The placement of the tree's selected node; nullptr without one.
  Cls_DuvDevicePlacement* SelectedPlacement() const;
  // After a tree button changed the system: recalculated, the tabs and the tree refreshed,
  // the diagram's messages shown; pReselect selected again in the tree when given.
  void AfterDeviceChange(Cls_DuvOutPlacement* pSystem, const Cls_DuvDevicePlacement* pReselect);
  // The system shown, when a host and a project are there; nullptr otherwise.
  Cls_DuvOutPlacement* ShownSystem() const;

  IMainTabHost* v_implementation = nullptr;  // not owned
  int v_initialCtlWidth = kTreePanelWidth;
};
