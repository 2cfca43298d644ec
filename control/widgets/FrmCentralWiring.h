#pragma once
// The "Control Wiring" page of the centralized-control tab: one control group at a time, its
// systems in F1/F2 order with the user's splits (moved with the buttons or by dragging a
// system across a split), its counts, and its control wiring drawn with zoom. The splits and
// the order are stored at once by the page's rules (control/ControlWiringRules.h).

#include <QWidget>

#include <functional>

#include "control/ControlGroupRules.h"
#include "control/ControlWiringRules.h"

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QTreeWidget;

class TFrmCentralWiring : public QWidget {
  Q_OBJECT

public:
  explicit TFrmCentralWiring(QWidget* pParent = nullptr);
  ~TFrmCentralWiring() override;

  // The hints as on the control groups page; set before SetupFrame.
  void SetOnEnter(std::function<void(QWidget*)> fn) { v_onEnter = std::move(fn); }
  void SetupFrame();
  // Keeps the tab's lists, fills the groups box (the first group selected) and shows it.
  void RefreshFrame(const SCenCoLists& lists);
  // Selects the group in the groups box and shows it.
  void SelectGroup(Cls_CenCoControllerGroup* pGroup);
  Cls_CenCoControllerGroup* SelectedGroup() const;

  // The systems list from the group's memberships in their order.
  void FillSystemList();
  void UpdateButtons();
  void AddSplitClick();
  void RemoveSplitClick();
  void UpClick();
  void DownClick();
  // A system row dragged onto another one: moved across the nearest split between them.
  bool CanDragRow(int nFrom, int nTo) const;
  bool DragRow(int nFrom, int nTo);

  int Scale() const { return v_scale; }
  // Zooms by a step around a point of the diagram's client area; nothing outside 15 to 150.
  void ZoomBy(int nStep, QPoint point);
  void ScaleChange();
  void FitWindowClick();
  void MessagesClick();
  // Draws the selected group (the paint box's paint), laying it out first.
  void PaintDiagram(QPainter& painter);

  const CenCoSystemRows& Rows() const { return v_rows; }
  QComboBox* Cmb_Groups() const { return v_cmbGroups; }
  QComboBox* Cmb_Scale() const { return v_cmbScale; }
  QPushButton* Btn_Messages() const { return v_btnMessages; }
  QPushButton* Btn_FitWindow() const { return v_btnFit; }
  QPushButton* Btn_AddSplit() const { return v_btnAddSplit; }
  QPushButton* Btn_RemoveSplit() const { return v_btnRemoveSplit; }
  QPushButton* Btn_Up() const { return v_btnUp; }
  QPushButton* Btn_Down() const { return v_btnDown; }
  QTreeWidget* Lvw_Systems() const { return v_lvwSystems; }
  QLabel* Lbl_NbOutdoors() const { return v_lblOutdoors; }
  QLabel* Lbl_NbIndoors() const { return v_lblIndoors; }
  QLabel* Lbl_NbAddressed() const { return v_lblAddressed; }
  QLabel* Lbl_AddressedCaption() const { return v_capAddressed; }
  QScrollArea* Sbx_WiringDiagram() const { return v_sbxDiagram; }
  QWidget* Pbx_WiringDiagram() const { return v_pbxDiagram; }

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  void ShowSelectedGroup();
  void Zoom(int nStep, QPoint point, bool bTyped);
  // The scale box shows the scale.
  void ShowScale();
  void Repaint();
  int SelectedRow() const;
  void SelectRow(int nRow);
  // After a move: the order stored, the group shown again with the moved row selected.
  void StoreMove(const SCenCoSystemRow& moved);

  SCenCoLists v_lists;
  CenCoSystemRows v_rows;
  std::function<void(QWidget*)> v_onEnter;
  int v_scale = 100;
  QPoint v_pendingScroll{-1, -1};

  QComboBox* v_cmbGroups = nullptr;
  QPushButton* v_btnMessages = nullptr;
  QComboBox* v_cmbScale = nullptr;
  QPushButton* v_btnFit = nullptr;
  QLabel* v_lblOutdoors = nullptr;
  QLabel* v_lblIndoors = nullptr;
  QLabel* v_lblAddressed = nullptr;
  QLabel* v_capAddressed = nullptr;
  QTreeWidget* v_lvwSystems = nullptr;
  QPushButton* v_btnAddSplit = nullptr;
  QPushButton* v_btnRemoveSplit = nullptr;
  QPushButton* v_btnUp = nullptr;
  QPushButton* v_btnDown = nullptr;
  QScrollArea* v_sbxDiagram = nullptr;
  QWidget* v_pbxDiagram = nullptr;
};
