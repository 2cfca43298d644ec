#pragma once
// The project tree of the main window, as the model fills it: the nodes and views of
// ProjectTreeNode.h, filled by Cls_DuvProject::ShowInTree and ShowSystemInTree and refreshed
// by RefreshTree (ProjectTree.cpp). Filling and refreshing only read the results the last
// recalculation left on the placements (Cls_DuvProject::RecalculateDevices); they never
// recalculate.
//
// The pictures of the tree's image list belong to the main window. The model asks for them
// through the seam below when a catalogue model has no picture of its own (see
// Cls_DuvProject::ImageFor); the main window registers its list at start-up. Until it does,
// the built-in list answers a small drawn picture for an outdoor system, an indoor-side
// placement and a BS box, and none for anything else.

#include <QImage>

#include "project/ProjectTreeNode.h"

class IProjectImageList {
public:
  virtual ~IProjectImageList() = default;
  // The picture at an image index of the project tree; a null image when there is none.
  virtual QImage Image(int nIx) const = 0;
};

// The registered list (borrowed; nullptr restores the built-in one), answering the previous.
IProjectImageList* SetProjectImageList(IProjectImageList* pList);
// The registered list, else the built-in one; never nullptr.
IProjectImageList* ProjectImageList();
