#pragma once
// The project tree of the model (project/ProjectTreeNode.h) over a QTreeWidget: every item
// carries its placement (TPersObjDialog::ObjectRole) and has one node object, so that the
// model's filling, selecting and deleting work on the widget's own items. The pictures of
// the image indexes come from the image list given (project/ProjectTree.h); without a list,
// or without a picture, an item shows none.

#include <QHash>

#include <memory>

#include "project/ProjectTreeNode.h"

class QTreeWidget;
class QTreeWidgetItem;
class IProjectImageList;

class CTQtProjectTree : public IProjectTreeView {
public:
  explicit CTQtProjectTree(QTreeWidget* pTree);
  ~CTQtProjectTree() override;
  CTQtProjectTree(const CTQtProjectTree&) = delete;
  CTQtProjectTree& operator=(const CTQtProjectTree&) = delete;

  // The pictures of the nodes (borrowed); nullptr: none.
  void SetImages(const IProjectImageList* pImages) { v_images = pImages; }
  const IProjectImageList* Images() const { return v_images; }

  QTreeWidget* Widget() const { return v_tree; }
  // The node of an item (made on first use); nullptr for nullptr.
  IProjectTreeNode* NodeOf(QTreeWidgetItem* pItem);
  static QTreeWidgetItem* ItemOf(const IProjectTreeNode* pNode);

  IProjectTreeNode* SelectedNode() const override;
  void SelectNode(IProjectTreeNode* pNode) override;
  void DeleteNode(IProjectTreeNode* pNode) override;
  QWidget* OwnerWindow() const override;
  int TopLevelCount() const override;
  IProjectTreeNode* TopLevelNode(int nIx) const override;
  IProjectTreeNode* AddNode(IProjectTreeNode* pParent, Cls_DuvDevicePlacement* pPlac) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  IProjectTreeNode* TopItem() const override;
  void SetTopItem(IProjectTreeNode* pNode) override;

  class CTNode;

private:
  void Forget(QTreeWidgetItem* pItem);

  QTreeWidget* v_tree;
  QHash<QTreeWidgetItem*, std::shared_ptr<CTNode>> v_nodes;
  int v_updateDepth = 0;
  const IProjectImageList* v_images = nullptr;
};
