// The nodes of the main window's project tree and of the outdoor dialogs' system tree are the
// same items; each tree keeps its own pictures.

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "ui/ProjectTreeView.h"
#include "ui/QtProjectTree.h"

namespace {

using Img = CTProjectImageList;

TEST(ProjectTreeNodes, EachTreeShowsItsOwnPicturesOnTheSameNodes) {
  const Img& images = Img::Instance();

  // The main tree: the state picture beside the node's picture, following the state.
  CTProjectTreeView main;
  IProjectTreeNode* mainNode = main.AddNode(nullptr, nullptr);
  mainNode->SetImageIndex(Img::ImgIndoor);
  mainNode->SetStateIndex(Img::ImgError);
  auto* mainItem = static_cast<CTProjectTreeItem*>(mainNode);
  EXPECT_EQ(mainItem->icon(0).cacheKey(),
            images.NodeIcon(Img::ImgIndoor, Img::ImgError).cacheKey());
  mainNode->SetStateIndex(-1);
  EXPECT_EQ(mainItem->icon(0).cacheKey(), images.NodeIcon(Img::ImgIndoor, -1).cacheKey());

  // The dialog's tree: the plain picture of its list, whatever the state; none without a list.
  QTreeWidget widget;
  CTQtProjectTree dialog(&widget);
  dialog.SetImages(&images);
  IProjectTreeNode* dlgNode = dialog.AddNode(nullptr, nullptr);
  IProjectTreeNode* dlgChild = dialog.AddNode(dlgNode, nullptr);
  dlgChild->SetImageIndex(Img::ImgIndoor);
  QTreeWidgetItem* dlgItem = CTQtProjectTree::ItemOf(dlgChild);
  ASSERT_NE(dlgItem, nullptr);
  EXPECT_EQ(dlgItem->parent(), CTQtProjectTree::ItemOf(dlgNode));
  EXPECT_EQ(dialog.NodeOf(dlgItem), dlgChild);
  const qint64 plain = dlgItem->icon(0).cacheKey();
  EXPECT_EQ(dlgItem->icon(0).availableSizes(), QList<QSize>{QSize(32, 32)});
  dlgChild->SetStateIndex(Img::ImgError);
  EXPECT_EQ(dlgItem->icon(0).cacheKey(), plain);
  dialog.SetImages(nullptr);
  dlgChild->SetImageIndex(Img::ImgOutdoor);
  EXPECT_TRUE(dlgItem->icon(0).isNull());

  // A foreign item is no node of the dialog's tree; deleting a node takes its children.
  auto* foreign = new QTreeWidgetItem(&widget);
  EXPECT_EQ(dialog.NodeOf(foreign), nullptr);
  dialog.DeleteNode(dlgNode);
  EXPECT_EQ(dialog.TopLevelCount(), 1);
  EXPECT_EQ(widget.topLevelItem(0), foreign);
}

}  // namespace
