#include "ui/QtProjectTree.h"

#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "base/widgets/PersObjDialog.h"
#include "project/DevicePlacement.h"
#include "project/ProjectTree.h"

namespace {
// The item property that keeps the image index a node was given.
constexpr int kImageRole = Qt::UserRole + 10;
constexpr int kStateRole = Qt::UserRole + 11;
}  // namespace

class CTQtProjectTree::CTNode : public IProjectTreeNode {
public:
  CTNode(CTQtProjectTree* pView, QTreeWidgetItem* pItem) : v_view(pView), v_item(pItem) {}
  QTreeWidgetItem* Item() const { return v_item; }

  Cls_DuvDevicePlacement* Placement() const override {
    return dynamic_cast<Cls_DuvDevicePlacement*>(TPersObjDialog::ObjectOf(v_item));
  }
  IProjectTreeNode* ParentNode() const override { return v_view->NodeOf(v_item->parent()); }
  int ChildCount() const override { return v_item->childCount(); }
  IProjectTreeNode* Child(int nIx) const override { return v_view->NodeOf(v_item->child(nIx)); }
  void SetPlacement(Cls_DuvDevicePlacement* pPlac) override {
    TPersObjDialog::SetNodeObject(v_item, pPlac);
  }
  QString Text() const override { return v_item->text(0); }
  void SetText(const QString& szText) override {
    if (v_item->text(0) != szText) v_item->setText(0, szText);
  }
  int ImageIndex() const override {
    const QVariant v = v_item->data(0, kImageRole);
    return v.isValid() ? v.toInt() : -1;
  }
  void SetImageIndex(int nIx) override {
    if (ImageIndex() == nIx && v_item->data(0, kImageRole).isValid()) return;
    v_item->setData(0, kImageRole, nIx);
    QImage img;
    if (v_view->Images() && nIx >= 0) img = v_view->Images()->Image(nIx);
    v_item->setIcon(0, img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
  }
  int SelectedIndex() const override { return ImageIndex(); }
  void SetSelectedIndex(int) override {}
  int StateIndex() const override {
    const QVariant v = v_item->data(0, kStateRole);
    return v.isValid() ? v.toInt() : -1;
  }
  void SetStateIndex(int nIx) override { v_item->setData(0, kStateRole, nIx); }
  void Expand() override { v_item->setExpanded(true); }

private:
  CTQtProjectTree* v_view;
  QTreeWidgetItem* v_item;
};

CTQtProjectTree::CTQtProjectTree(QTreeWidget* pTree) : v_tree(pTree) {}

CTQtProjectTree::~CTQtProjectTree() = default;

IProjectTreeNode* CTQtProjectTree::NodeOf(QTreeWidgetItem* pItem) {
  if (!pItem) return nullptr;
  auto it = v_nodes.find(pItem);
  if (it == v_nodes.end()) it = v_nodes.insert(pItem, std::make_shared<CTNode>(this, pItem));
  return it->get();
}

QTreeWidgetItem* CTQtProjectTree::ItemOf(const IProjectTreeNode* pNode) {
  auto* n = dynamic_cast<const CTNode*>(pNode);
  return n ? n->Item() : nullptr;
}

IProjectTreeNode* CTQtProjectTree::SelectedNode() const {
  return const_cast<CTQtProjectTree*>(this)->NodeOf(v_tree->currentItem());
}

void CTQtProjectTree::SelectNode(IProjectTreeNode* pNode) {
  QTreeWidgetItem* item = ItemOf(pNode);
  v_tree->setCurrentItem(item);
  if (!item) v_tree->clearSelection();
}

void CTQtProjectTree::Forget(QTreeWidgetItem* pItem) {
  for (int i = 0; i < pItem->childCount(); ++i) Forget(pItem->child(i));
  v_nodes.remove(pItem);
}

void CTQtProjectTree::DeleteNode(IProjectTreeNode* pNode) {
  QTreeWidgetItem* item = ItemOf(pNode);
  if (!item) return;
  Forget(item);
  delete item;
}

QWidget* CTQtProjectTree::OwnerWindow() const { return v_tree->window(); }

int CTQtProjectTree::TopLevelCount() const { return v_tree->topLevelItemCount(); }

IProjectTreeNode* CTQtProjectTree::TopLevelNode(int nIx) const {
  return const_cast<CTQtProjectTree*>(this)->NodeOf(v_tree->topLevelItem(nIx));
}

IProjectTreeNode* CTQtProjectTree::AddNode(IProjectTreeNode* pParent,
                                           Cls_DuvDevicePlacement* pPlac) {
  QTreeWidgetItem* parent = ItemOf(pParent);
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(v_tree);
  TPersObjDialog::SetNodeObject(item, pPlac);
  return NodeOf(item);
}

void CTQtProjectTree::BeginUpdate() {
  if (v_updateDepth++ == 0) v_tree->setUpdatesEnabled(false);
}

void CTQtProjectTree::EndUpdate() {
  if (v_updateDepth > 0 && --v_updateDepth == 0) v_tree->setUpdatesEnabled(true);
}

IProjectTreeNode* CTQtProjectTree::TopItem() const {
  return const_cast<CTQtProjectTree*>(this)->NodeOf(v_tree->itemAt(0, 0));
}

void CTQtProjectTree::SetTopItem(IProjectTreeNode* pNode) {
  if (QTreeWidgetItem* item = ItemOf(pNode))
    v_tree->scrollToItem(item, QAbstractItemView::PositionAtTop);
}
