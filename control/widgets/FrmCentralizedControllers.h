#pragma once
// The "Control Groups" page of the centralized-control tab: a drag-and-drop board. On the
// left the outdoor systems in no group and a palette of the catalogue's centralized
// controllers; on the right a column of global controller positions and one tile per control
// group (its systems and its specific controller positions) plus a tile for a new group,
// joined by grey lines; below, the material list of the calculated controllers for all groups
// or one. What a drop does is decided by the board's rules (control/ControlGroupRules.h),
// which store every change at once; the page shows the result.

#include <QColor>
#include <QFrame>
#include <QListWidget>
#include <QPointer>

#include <functional>
#include <vector>

#include "control/ControlGroupRules.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class TFrmCentralizedControllers;

// A catalogue controller of the palette (53 x 53), dragged onto a controller position.
class TFrmAvailableController : public QFrame {
  Q_OBJECT

public:
  TFrmAvailableController(TFrmCentralizedControllers* pPage, QWidget* pParent,
                          Cls_CentralController* pController);
  Cls_CentralController* Controller() const { return v_controller; }
  QLabel* Img_Controller() const { return v_img; }

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
  void dragEnterEvent(QDragEnterEvent* pEvent) override;
  void dragMoveEvent(QDragMoveEvent* pEvent) override;
  void dropEvent(QDropEvent* pEvent) override;

private:
  TFrmCentralizedControllers* v_page;
  Cls_CentralController* v_controller;
  QLabel* v_img = nullptr;
  QPoint v_pressAt;
  bool v_pressed = false;
};

// A controller position (160 x 84): a global one (no container) or a specific one of a group,
// showing its model or empty ("Drop controller model").
class TFrmControllerPosition : public QFrame {
  Q_OBJECT

public:
  TFrmControllerPosition(TFrmCentralizedControllers* pPage, QWidget* pParent,
                         Cls_CenCoControllerGroup* pContainer);
  void ShowModel(Cls_CenCoControllerModel* pModel);
  void SetQuantity(int nQty);

  Cls_CenCoControllerModel* Model() const { return v_model; }
  Cls_CenCoControllerGroup* Container() const { return v_container; }
  SControllerPosition Position() const { return {v_container, v_model}; }

  QGroupBox* Grb_Controller() const { return v_grb; }
  QLabel* Img_Controller() const { return v_img; }
  QPushButton* Btn_Edit() const { return v_btnEdit; }
  QPushButton* Btn_Delete() const { return v_btnDelete; }
  QLabel* Lbl_Quantity() const { return v_lblQuantity; }

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
  void dragEnterEvent(QDragEnterEvent* pEvent) override;
  void dragMoveEvent(QDragMoveEvent* pEvent) override;
  void dropEvent(QDropEvent* pEvent) override;

private:
  TFrmCentralizedControllers* v_page;
  Cls_CenCoControllerGroup* v_container;
  Cls_CenCoControllerModel* v_model = nullptr;
  QGroupBox* v_grb = nullptr;
  QLabel* v_img = nullptr;
  QWidget* v_pnlButtons = nullptr;
  QPushButton* v_btnEdit = nullptr;
  QPushButton* v_btnDelete = nullptr;
  QLabel* v_lblHash = nullptr;
  QLabel* v_lblQuantity = nullptr;
  QPoint v_pressAt;
  bool v_pressed = false;
};

// A list of systems the user drags between: the available systems and a tile's systems. A
// drag carries the item's record (a system or a membership).
class CTCenCoSystemList : public QListWidget {
  Q_OBJECT

public:
  CTCenCoSystemList(TFrmCentralizedControllers* pPage, QWidget* pParent);

protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* pEvent) override;
  void dragMoveEvent(QDragMoveEvent* pEvent) override;
  void dropEvent(QDropEvent* pEvent) override;

private:
  TFrmCentralizedControllers* v_page;
};

// A group tile (480 x 224): the group's systems, its counts and buttons, and its specific
// controller positions; without a group the new-group tile.
class TFrmControllerGroup : public QFrame {
  Q_OBJECT

public:
  TFrmControllerGroup(TFrmCentralizedControllers* pPage, QWidget* pParent,
                      Cls_CenCoControllerGroup* pGroup);
  Cls_CenCoControllerGroup* Group() const { return v_group; }
  // The systems, counts and title from the group (the new-group tile: its title only).
  void ShowGroup(const SCenCoLists& lists);
  void SetHasMessages(bool bMessages);
  bool ShowsError() const { return v_error; }
  // The height fitted to the systems box and the lowest position.
  void FitHeight();

  std::vector<TFrmControllerPosition*>& Positions() { return v_positions; }
  QGroupBox* Grb_Group() const { return v_grbGroup; }
  QGroupBox* Grb_Outdoors() const { return v_grbOutdoors; }
  CTCenCoSystemList* Lvw_Outdoors() const { return v_lvwOutdoors; }
  QWidget* Pnl_Controllers() const { return v_pnlControllers; }
  QWidget* Pnl_Control() const { return v_pnlControl; }
  QPushButton* Btn_Edit() const { return v_btnEdit; }
  QPushButton* Btn_Delete() const { return v_btnDelete; }
  QPushButton* Btn_Messages() const { return v_btnMessages; }
  QPushButton* Btn_ToWiring() const { return v_btnToWiring; }
  QLabel* Lbl_NbOutdoors() const { return v_lblOutdoors; }
  QLabel* Lbl_NbIndoors() const { return v_lblIndoors; }
  QLabel* Lbl_NbAddressed() const { return v_lblAddressed; }
  QLabel* Lbl_AddressedCaption() const { return v_capAddressed; }

protected:
  void dragEnterEvent(QDragEnterEvent* pEvent) override;
  void dragMoveEvent(QDragMoveEvent* pEvent) override;
  void dropEvent(QDropEvent* pEvent) override;

private:
  TFrmCentralizedControllers* v_page;
  Cls_CenCoControllerGroup* v_group;
  bool v_error = false;
  std::vector<TFrmControllerPosition*> v_positions;
  QGroupBox* v_grbGroup = nullptr;
  QGroupBox* v_grbOutdoors = nullptr;
  CTCenCoSystemList* v_lvwOutdoors = nullptr;
  QWidget* v_pnlControllers = nullptr;
  QWidget* v_pnlControl = nullptr;
  QPushButton* v_btnEdit = nullptr;
  QPushButton* v_btnDelete = nullptr;
  QPushButton* v_btnMessages = nullptr;
  QPushButton* v_btnToWiring = nullptr;
  QLabel* v_lblOutdoors = nullptr;
  QLabel* v_lblIndoors = nullptr;
  QLabel* v_lblAddressed = nullptr;
  QLabel* v_capAddressed = nullptr;
};

class TFrmCentralizedControllers : public QWidget {
  Q_OBJECT

public:
  using CTShowWiring = std::function<void(Cls_CenCoControllerGroup* pGroup)>;

  // Tile colours: normal and holding messages.
  static QColor NormalColour() { return QColor(244, 248, 252); }
  static QColor ErrorColour() { return QColor(255, 208, 208); }

  explicit TFrmCentralizedControllers(QWidget* pParent = nullptr);
  ~TFrmCentralizedControllers() override;

  // The header texts, the step notes, and the callback of "To Wiring".
  void SetupFrame(CTShowWiring showWiring);
  // Keeps the tab's lists and rebuilds everything from them.
  void RefreshFrame(const SCenCoLists& lists);

  // --- Drops (the tiles and lists forward theirs) ---
  // Whether the record the data names may be dropped onto the target.
  bool CanDrop(QWidget* pTarget, const QMimeData* pData) const;
  // Drops it: true when it was taken.
  bool Drop(QWidget* pTarget, const QMimeData* pData);

  // --- Buttons ---
  void RemoveControllerClick(TFrmControllerPosition* pPos);
  void EditControllerClick(TFrmControllerPosition* pPos);
  void RemoveGroupClick(TFrmControllerGroup* pTile);
  void EditGroupClick(TFrmControllerGroup* pTile);
  void ToWiringClick(TFrmControllerGroup* pTile);
  void MessagesClick(TFrmControllerGroup* pTile);
  // Entering a control with a hint (the mouse or the focus) tells the handler, which shows the
  // hint in the main window's status bar.
  void SetOnEnter(std::function<void(QWidget*)> fn) { v_onEnter = std::move(fn); }
  // The palette's description memo: the controller's series and description, or empty.
  void ShowDescription(Cls_CentralController* pController);

  // The material list of the group chosen in the box (all groups for "--- All ---"), the
  // positions' quantities and the tiles' error state.
  void FillMaterialList();

  const SCenCoLists& Lists() const { return v_lists; }
  const std::vector<TFrmAvailableController*>& PaletteTiles() const { return v_palette; }
  const std::vector<TFrmControllerPosition*>& GlobalPositions() const { return v_globals; }
  const std::vector<TFrmControllerGroup*>& GroupTiles() const { return v_tiles; }
  // The tile of a group; nullptr for the new-group tile.
  TFrmControllerGroup* TileOf(const Cls_CenCoControllerGroup* pGroup) const;
  TFrmControllerGroup* NewGroupTile() const;
  CTCenCoSystemList* Lvw_AvailableSystems() const { return v_lvwAvailable; }
  QScrollArea* Sbx_AvailableControllers() const { return v_sbxPalette; }
  QScrollArea* Sbx_PlayingField() const { return v_sbxField; }
  QWidget* Pbx_GlobalLines() const { return v_pbxLines; }
  QComboBox* Cmb_MatListGroup() const { return v_cmbMatList; }
  QTreeWidget* Lvw_MatList() const { return v_lvwMatList; }
  QPlainTextEdit* Mmo_Description() const { return v_mmoDescription; }
  QLabel* HeaderSection(int nIx) const { return v_header[nIx]; }
  // The lines the lines box draws, in its coordinates (for the drawing and its checks).
  std::vector<QLine> GlobalLines() const;

protected:
  void resizeEvent(QResizeEvent* pEvent) override;
  // Drops on the palette's background stand for its first tile.
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  void FillPalette();
  void PlacePalette();
  void FillPositions();
  void FillGroupTiles();
  void FillAvailableSystems();
  void FillMatListGroupBox();
  void Relayout();
  void PlaceLines();
  // Rebuilds the field after a change the rules made; bRelease: the widgets retired by the
  // rebuild before are freed first.
  void Rebuild(bool bRelease = true);
  TFrmControllerPosition* AddPosition(QWidget* pContainer, Cls_CenCoControllerGroup* pGroup,
                                      std::vector<TFrmControllerPosition*>& positions);
  Cls_CenCoControllerGroup* SelectedMatListGroup() const;
  TFrmControllerPosition* PositionOfModel(int nClsID, int nObjID) const;
  Cls_CentralController* ControllerOf(int nClsID, int nObjID) const;
  Cls_DuvOutPlacement* SystemOf(int nClsID, int nObjID) const;
  Cls_CenCoOutdoorInGroup* MembershipOf(int nClsID, int nObjID) const;
  bool IsPalette(QWidget* pTarget) const;
  TFrmControllerGroup* TileForTarget(QWidget* pTarget) const;
  // Retires a widget built for the lists before. It is hidden and freed at the next rebuild:
  // a drop rebuilds the board while the drag's source is still running its drag.
  void Retire(QWidget* pWidget);
  void ReleaseRetired();
  // Every control with a hint tells v_onEnter when entered.
  void WatchHints();

  SCenCoLists v_lists;
  CTShowWiring v_showWiring;
  std::function<void(QWidget*)> v_onEnter;
  std::vector<TFrmAvailableController*> v_palette;
  std::vector<TFrmControllerPosition*> v_globals;
  std::vector<TFrmControllerGroup*> v_tiles;
  std::vector<QPointer<QWidget>> v_retired;

  QLabel* v_header[3] = {nullptr, nullptr, nullptr};
  QPlainTextEdit* v_mmoStep1 = nullptr;
  QPlainTextEdit* v_mmoStep2 = nullptr;
  QPlainTextEdit* v_mmoDescription = nullptr;
  CTCenCoSystemList* v_lvwAvailable = nullptr;
  QScrollArea* v_sbxPalette = nullptr;
  QWidget* v_paletteContent = nullptr;
  QScrollArea* v_sbxField = nullptr;
  QWidget* v_field = nullptr;
  QWidget* v_pbxLines = nullptr;
  QComboBox* v_cmbMatList = nullptr;
  QTreeWidget* v_lvwMatList = nullptr;
};
