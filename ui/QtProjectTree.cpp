/*
 * Translates between the model's nodes and the widget's items by dynamic_cast, since one object is
 * both, and turns image indexes into icons. Picture passes the index on unchanged and Icon looks
 * it up in the borrowed list, which must outlive its use here. The update brackets share a depth
 * counter, so they must be paired.
 */
#include "ui/QtProjectTree.h"

#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "project/ProjectTree.h"

CTQtProjectTree::CTQtProjectTree(QTreeWidget* pTree) : CTProjectTreeNodes(pTree, this) {}

CTQtProjectTree::~CTQtProjectTree() = default;

QIcon CTQtProjectTree::IconOf(const IProjectImageList* pImages, int nIx) {
  QImage img;
  if (pImages && nIx >= 0) img = pImages->Image(nIx);
  return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

int CTQtProjectTree::Picture(const Cls_DuvDevicePlacement*, int nImage) const { return nImage; }

QIcon CTQtProjectTree::Icon(int nPicture, int) const { return IconOf(v_images, nPicture); }

IProjectTreeNode* CTQtProjectTree::NodeOf(QTreeWidgetItem* pItem) {
  return dynamic_cast<CTProjectTreeItem*>(pItem);
}

QTreeWidgetItem* CTQtProjectTree::ItemOf(const IProjectTreeNode* pNode) {
  return const_cast<CTProjectTreeItem*>(dynamic_cast<const CTProjectTreeItem*>(pNode));
}

IProjectTreeNode* CTQtProjectTree::SelectedNode() const {
  return dynamic_cast<CTProjectTreeItem*>(Widget()->currentItem());
}

void CTQtProjectTree::SelectNode(IProjectTreeNode* pNode) {
  QTreeWidgetItem* item = ItemOf(pNode);
  Widget()->setCurrentItem(item);
  // Without a node there is no current item, and no row may stay highlighted either.
  if (!item) Widget()->clearSelection();
}

void CTQtProjectTree::BeginUpdate() {
  if (v_updateDepth++ == 0) Widget()->setUpdatesEnabled(false);
}

void CTQtProjectTree::EndUpdate() {
  // A surplus call is ignored, so the depth never drops below 0.
  if (v_updateDepth > 0 && --v_updateDepth == 0) Widget()->setUpdatesEnabled(true);
}
