#pragma once
// The project tree of the model (project/ProjectTreeNode.h) over a tree widget of a dialog:
// the nodes are the project tree's own (CTProjectTreeItem), so that the model's filling,
// selecting and deleting work on the widget's items, and every item answers its placement
// as its object (TPersObjDialog::ObjectRole). A node shows the plain picture of its image
// index from the image list given (project/ProjectTree.h), without the state; without a
// list, or without a picture, none.

#include <QIcon>

#include "ui/ProjectTreeView.h"

class QTreeWidget;
class QTreeWidgetItem;
class IProjectImageList;

class CTQtProjectTree : private CTProjectTreeItem::IIcons, public CTProjectTreeNodes {
public:
  explicit CTQtProjectTree(QTreeWidget* pTree);
  ~CTQtProjectTree() override;

  // The pictures of the nodes (borrowed); nullptr: none.
  void SetImages(const IProjectImageList* pImages) { v_images = pImages; }
  const IProjectImageList* Images() const { return v_images; }
  // The picture at an index of the list as an icon; an empty icon without list or picture.
  static QIcon IconOf(const IProjectImageList* pImages, int nIx);

  // The node of an item; nullptr for nullptr and for an item the tree did not make.
  IProjectTreeNode* NodeOf(QTreeWidgetItem* pItem);
  using CTProjectTreeNodes::NodeOf;
  static QTreeWidgetItem* ItemOf(const IProjectTreeNode* pNode);

  // The current item is the selected node.
  IProjectTreeNode* SelectedNode() const override;
  void SelectNode(IProjectTreeNode* pNode) override;
  // The widget does not paint between the outermost brackets.
  void BeginUpdate() override;
  void EndUpdate() override;

private:
  int Picture(const Cls_DuvDevicePlacement* pPlac, int nImage) const override;
  bool ShowsState() const override { return false; }
  QIcon Icon(int nPicture, int nState) const override;

  int v_updateDepth = 0;
  const IProjectImageList* v_images = nullptr;
};
