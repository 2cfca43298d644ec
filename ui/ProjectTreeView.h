#pragma once
// The project tree of the main window: the outdoor systems with everything connected below
// them, shared by the outdoor, piping and wiring tabs. The widget is the model's tree view
// (project/ProjectTreeNode.h), so Cls_DuvProject::ShowInTree and RefreshTree fill it, and its
// pictures come from the main window's image list (CTProjectImageList).
//
// Dragging moves the selected node; what may be dropped where is the main window's business
// (the drop rules of project/TreeDropRules.h): the tree forwards the drag positions through
// its handlers and keeps only the mechanics, the scroll timer among them. While a drag is held
// at the top or bottom edge (or just beyond it), the timer scrolls the tree one line every
// 150 ms.

#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <utility>

#include "project/ProjectTree.h"
#include "project/ProjectTreeNode.h"

// The pictures of the project tree, the indoor list and the tab images, drawn once. Indexes
// are those of Cls_DuvProject::ImageIndexFor, with the tab images 2 (available) and 3 (not
// available; also the error state) and the warning state 10.
class CTProjectImageList : public IProjectImageList {
public:
  enum : int {
    ImgBSBox = 0,
    ImgIndoor = 1,
    ImgAvailable = 2,
    ImgError = 3,
    ImgIndoorManual = 4,
    ImgOutdoor = 5,
    ImgOutdoorHeatRecovery = 6,
    ImgOutdoorCoolingOnly = 7,
    ImgOutdoorHeatingOnly = 8,
    ImgControlGroup = 9,
    ImgWarning = 10,
    ImgProject = 11,
    ImgJoint = 12,
    ImgRux = 13,
    ImgHux = 16,
    ImgQel = 17,
    ImgIndoorTechCooling = 18,
    ImgIndoorManualTechCooling = 19,
    ImgTovo = 20,
    ImgAirCurtain = 22,
    ImgWaterCooled = 23,
    ImgHydrobox = 24,
    // Pictures the tree tells apart where the model's index is shared.
    ImgBSBoxModule = 100,
    ImgHeader = 101,
  };

  // The picture at an index (32 x 32, dark outlines on white), a null image for none.
  QImage Image(int nIx) const override;
  // The picture at an index as a small icon; an empty icon for none.
  QIcon Icon(int nIx) const;
  // A tree node's icon: the state picture (error, warning or a blank place) left of the
  // node's picture, so that the texts stay aligned.
  QIcon NodeIcon(int nImage, int nState) const;
  static QSize NodeIconSize() { return {34, 16}; }

  static CTProjectImageList& Instance();

private:
  mutable std::map<int, QImage> v_images;
  mutable std::map<int, QIcon> v_icons;
  mutable std::map<std::pair<int, int>, QIcon> v_nodeIcons;
};

// One node of a project tree: a placement, or a heading without one. The node answers its
// placement as the item's object (TPersObjDialog::ObjectRole), so that the dialogs' item
// functions find it.
class CTProjectTreeItem : public QTreeWidgetItem, public IProjectTreeNode {
public:
  // Where a node's icon comes from. Without one, the main window's node icons: the state
  // picture beside the node's picture, told apart further where the tree shows more.
  class IIcons {
  public:
    virtual ~IIcons() = default;
    // The picture the node shows for the model's image index.
    virtual int Picture(const Cls_DuvDevicePlacement* pPlac, int nImage) const = 0;
    // Whether the state index shows; a state that does not show changes no icon.
    virtual bool ShowsState() const = 0;
    virtual QIcon Icon(int nPicture, int nState) const = 0;
  };

  explicit CTProjectTreeItem(Cls_DuvDevicePlacement* pPlac, const IIcons* pIcons = nullptr)
      : v_placement(pPlac), v_icons(pIcons) {}
  Cls_DuvDevicePlacement* Placement() const override { return v_placement; }
  IProjectTreeNode* ParentNode() const override;
  int ChildCount() const override { return childCount(); }
  IProjectTreeNode* Child(int nIx) const override;
  void SetPlacement(Cls_DuvDevicePlacement* pPlac) override;
  QString Text() const override { return text(0); }
  void SetText(const QString& szText) override;
  int ImageIndex() const override { return v_image; }
  void SetImageIndex(int nIx) override;
  int SelectedIndex() const override { return v_selectedImage; }
  void SetSelectedIndex(int nIx) override { v_selectedImage = nIx; }
  int StateIndex() const override { return v_state; }
  void SetStateIndex(int nIx) override;
  void Expand() override { setExpanded(true); }

  // The placement as the item's object; other roles as stored.
  QVariant data(int nColumn, int nRole) const override;
  void setData(int nColumn, int nRole, const QVariant& value) override;

  static CTProjectTreeItem* From(QTreeWidgetItem* pItem) {
    return static_cast<CTProjectTreeItem*>(pItem);
  }

private:
  void UpdateIcon();
  Cls_DuvDevicePlacement* v_placement;
  const IIcons* v_icons;
  int v_image = -1;
  int v_selectedImage = -1;
  int v_state = -1;
  int v_shownImage = -2;
  int v_shownState = -2;
};

// The model's view over a QTreeWidget whose nodes are CTProjectTreeItems: the root level,
// adding and deleting nodes, the top item and the node of a placement. The main window's
// tree and the system tree of the outdoor dialogs are both one; each answers its own
// selection and update brackets, and gives its nodes their icons.
class CTProjectTreeNodes : public IProjectTreeView {
public:
  explicit CTProjectTreeNodes(QTreeWidget* pTree, const CTProjectTreeItem::IIcons* pIcons = nullptr)
      : v_tree(pTree), v_icons(pIcons) {}
  CTProjectTreeNodes(const CTProjectTreeNodes&) = delete;
  CTProjectTreeNodes& operator=(const CTProjectTreeNodes&) = delete;

  QTreeWidget* Widget() const { return v_tree; }

  void DeleteNode(IProjectTreeNode* pNode) override;
  QWidget* OwnerWindow() const override;
  int TopLevelCount() const override;
  IProjectTreeNode* TopLevelNode(int nIx) const override;
  IProjectTreeNode* AddNode(IProjectTreeNode* pParent, Cls_DuvDevicePlacement* pPlac) override;
  IProjectTreeNode* TopItem() const override;
  void SetTopItem(IProjectTreeNode* pNode) override;

  // The node at a position of the viewport; nullptr.
  CTProjectTreeItem* NodeAt(const QPoint& pos) const;
  // The node carrying the placement, in tree order; nullptr.
  CTProjectTreeItem* NodeOf(const Cls_DuvDevicePlacement* pPlac) const;

private:
  QTreeWidget* v_tree;
  const CTProjectTreeItem::IIcons* v_icons;
};

class CTProjectTreeView : public QTreeWidget, public CTProjectTreeNodes {
  Q_OBJECT

public:
  explicit CTProjectTreeView(QWidget* pParent = nullptr);

  // --- The model's view (the rest is CTProjectTreeNodes') ---
  IProjectTreeNode* SelectedNode() const override;
  void SelectNode(IProjectTreeNode* pNode) override;
  void BeginUpdate() override;
  void EndUpdate() override;

  // --- Scrolling during a drag (Tmr_TreeScroller) ---
  enum EScroll { ScrollNone = 0, ScrollUp = 1, ScrollDown = 2 };
  // How close to the top or bottom edge of the viewport a drag position counts as beyond it:
  // the drag reaches the tree only while the mouse is over it.
  static constexpr int kScrollEdge = 6;
  // The direction for a drag position of the viewport: up above the client area (or in its
  // top edge band), down below it, else none.
  EScroll ScrollDirectionAt(const QPoint& pos) const;
  // Runs the timer in a direction; ScrollNone stops it.
  void SetScrollDirection(EScroll eDir);
  EScroll ScrollDirection() const { return v_scrollDirection; }
  QTimer* ScrollTimer() { return &v_scroller; }
  // One tick of the timer: one line in the direction, then a repaint.
  void Tmr_TreeScrollerTimer();

  // --- What the owner does with the tree's events ---
  // The drag is over the tree (source: the drag's source): whether a drop is accepted here.
  std::function<bool(QObject* pSource, const QPoint& pos)> OnDragOver;
  std::function<void(QObject* pSource, const QPoint& pos)> OnDragDrop;
  // Any drag that began in the tree has ended, dropped or not.
  std::function<void()> OnEndDrag;
  // A click, a click with another button than the left, a key (the display follows the
  // selection).
  std::function<void()> OnClick;
  // Delete without Shift, Ctrl or Alt.
  std::function<void()> OnDeleteKey;
  // A double click on a node.
  std::function<void()> OnDoubleClick;

  // The format of a dragged node (the selected node; the data holds its origin beside it).
  static constexpr char kNodeFormat[] = "application/x-tamber-tree-node";

protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* pEvent) override;
  void dragMoveEvent(QDragMoveEvent* pEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* pEvent) override;
  void dropEvent(QDropEvent* pEvent) override;
  void mousePressEvent(QMouseEvent* pEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
  void keyReleaseEvent(QKeyEvent* pEvent) override;

private:
  // The widget the event's drag began in (this tree, another widget, or nullptr).
  QObject* DragSource(const QDropEvent* pEvent);

  QTimer v_scroller;
  EScroll v_scrollDirection = ScrollNone;
  int v_updateDepth = 0;
};
