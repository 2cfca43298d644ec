// The project tree: filling it with the project's systems and everything connected below
// them, each node's picture, text and state from its placement's results, the order of the
// siblings, the selection, and the built-in image list. Filling the tree only reads what the
// last recalculation left (Recalculation.cpp recalculates).

#include <QColor>
#include <QImage>
#include <QPainter>

#include "catalog/Device.h"
#include "catalog/DevicePicture.h"
#include "db/BaseFactory.h"
#include "project/BSBPlacement.h"
#include "project/ClassIndexes.h"
#include "project/IndPlacement.h"
#include "project/LegacyTables.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/ProjectTree.h"
#include "project/WaterCooledProject.h"

namespace {

// Placement classes the project tree tells apart that live in the layers above the model.

// --- The built-in image list: small drawn pictures for the three main kinds of placement ---

enum class EKind { None, Outdoor, Indoor, BSBox };

EKind KindOfImage(int nIx) {
  switch (nIx) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 23:
      return EKind::Outdoor;
    case 0:
      return EKind::BSBox;
    case 1:
    case 4:
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 22:
    case 24:
      return EKind::Indoor;
    default:
      return EKind::None;
  }
}

// Dark outlines on white, so that the multiply raster operation leaves the fill showing.
QImage DrawBuiltInImage(EKind kind) {
  if (kind == EKind::None) return QImage();
  const QSize size = kind == EKind::Outdoor  ? QSize(24, 24)
                     : kind == EKind::Indoor ? QSize(24, 16)
                                             : QSize(20, 16);
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QColor(64, 64, 64));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, size.width() - 1, size.height() - 1);
  switch (kind) {
    case EKind::Outdoor:  // a fan behind its grille
      p.drawEllipse(5, 5, 13, 13);
      p.drawLine(11, 8, 11, 15);
      p.drawLine(8, 11, 15, 11);
      break;
    case EKind::Indoor:  // the outlet with its louvres
      p.drawLine(3, 10, 20, 10);
      p.drawLine(3, 12, 20, 12);
      break;
    case EKind::BSBox:  // one pipe in, branches out
      p.drawLine(2, 8, 8, 8);
      p.drawLine(8, 4, 8, 12);
      p.drawLine(8, 4, 17, 4);
      p.drawLine(8, 12, 17, 12);
      break;
    case EKind::None:
      break;
  }
  return img;
}

class LTBuiltInImageList : public IProjectImageList {
public:
  QImage Image(int nIx) const override {
    static const QImage outdoor = DrawBuiltInImage(EKind::Outdoor);
    static const QImage indoor = DrawBuiltInImage(EKind::Indoor);
    static const QImage box = DrawBuiltInImage(EKind::BSBox);
    switch (KindOfImage(nIx)) {
      case EKind::Outdoor:
        return outdoor;
      case EKind::Indoor:
        return indoor;
      case EKind::BSBox:
        return box;
      case EKind::None:
        break;
    }
    return QImage();
  }
};

LTBuiltInImageList s_builtInImages;
IProjectImageList* s_imageList = nullptr;

// --- Tree walking ---

// The node's position among its siblings (the root level when it has no parent node).
int PositionOf(IProjectTreeView* pTree, IProjectTreeNode* pNode) {
  IProjectTreeNode* parent = pNode->ParentNode();
  const int n = parent ? parent->ChildCount() : pTree->TopLevelCount();
  for (int i = 0; i < n; ++i)
    if ((parent ? parent->Child(i) : pTree->TopLevelNode(i)) == pNode) return i;
  return -1;
}

// Every node in tree order (a node before its children), with its level (0: the root level)
// and its position among its siblings. The walk stops when pVisit answers false.
template <class F>
bool WalkNodes(IProjectTreeNode* pNode, int nLevel, int nPos, F& pVisit) {
  if (!pVisit(pNode, nLevel, nPos)) return false;
  for (int i = 0; i < pNode->ChildCount(); ++i)
    if (IProjectTreeNode* child = pNode->Child(i))
      if (!WalkNodes(child, nLevel + 1, i, pVisit)) return false;
  return true;
}

template <class F>
void WalkTree(IProjectTreeView* pTree, F pVisit) {
  if (!pTree) return;
  for (int i = 0; i < pTree->TopLevelCount(); ++i)
    if (IProjectTreeNode* node = pTree->TopLevelNode(i))
      if (!WalkNodes(node, 0, i, pVisit)) return;
}

// A connection node of a multi-connection device carries the placement of its parent node.
bool IsConnectionNode(const IProjectTreeNode* pNode) {
  const IProjectTreeNode* parent = pNode->ParentNode();
  return parent && pNode->Placement() && parent->Placement() == pNode->Placement();
}

IProjectTreeNode* ChildAt(IProjectTreeView* pTree, IProjectTreeNode* pParent, int nIx) {
  return pParent ? pParent->Child(nIx) : pTree->TopLevelNode(nIx);
}

int ChildCountOf(IProjectTreeView* pTree, IProjectTreeNode* pParent) {
  return pParent ? pParent->ChildCount() : pTree->TopLevelCount();
}

// One level of the tree: the nodes at the placements' positions are reused, missing ones
// appended, the ones left over deleted; then the level below each placement.
void FillLevel(IProjectTreeView* pTree, IProjectTreeNode* pParent, const ObjectList& placements) {
  int n = 0;
  for (Cls_DuvDevicePlacement* plac : placements.As<Cls_DuvDevicePlacement>()) {
    if (!plac) continue;
    IProjectTreeNode* node = nullptr;
    if (n < ChildCountOf(pTree, pParent)) {
      node = ChildAt(pTree, pParent, n);
      node->SetPlacement(plac);
    } else {
      node = pTree->AddNode(pParent, plac);
    }
    if (!node) continue;
    ++n;
    FillLevel(pTree, node, *plac->GetConnectedDevices());
  }
  while (ChildCountOf(pTree, pParent) > n) {
    const int before = ChildCountOf(pTree, pParent);
    pTree->DeleteNode(ChildAt(pTree, pParent, n));
    if (ChildCountOf(pTree, pParent) >= before) break;  // a view that keeps its nodes
  }
}

// The tree with the given top level and everything connected below it, each node showing its
// placement's present results; the order of every level stored (the top level with
// bIncludeTopLevel).
void FillTree(IProjectTreeView* pTree, const ObjectList& topLevel, bool bIncludeTopLevel) {
  pTree->BeginUpdate();
  const bool wasEmpty = pTree->TopLevelCount() == 0;
  FillLevel(pTree, nullptr, topLevel);
  if (wasEmpty && pTree->TopLevelCount() > 0) pTree->SetTopItem(pTree->TopLevelNode(0));
  Cls_DuvProject::RefreshTree(pTree);
  pTree->EndUpdate();
  Cls_DuvProject::StoreDeviceOrder(pTree, bIncludeTopLevel);
}

}  // namespace

IProjectImageList* SetProjectImageList(IProjectImageList* pList) {
  IProjectImageList* previous = s_imageList;
  s_imageList = pList;
  return previous;
}

IProjectImageList* ProjectImageList() { return s_imageList ? s_imageList : &s_builtInImages; }

// --- Filling the tree ---

void Cls_DuvProject::ShowInTree(IProjectTreeView* pTree) {
  if (!pTree) return;
  const std::unique_ptr<ObjectList> systems = GetAllTopLevelDevicesSorted(true);
  FillTree(pTree, *systems, true);
}

void Cls_DuvProject::ShowSystemInTree(IProjectTreeView* pTree, Cls_DuvOutPlacement* pSystem,
                                      bool bKeepSelection) {
  if (!pTree) return;
  // Only a node that carries a placement can be found again.
  const IProjectTreeNode* selected = bKeepSelection ? pTree->SelectedNode() : nullptr;
  const CTDbObject* previous = selected ? selected->Placement() : nullptr;
  ObjectList top;
  if (pSystem) top.Add(pSystem);
  FillTree(pTree, top, false);
  WalkTree(pTree, [](IProjectTreeNode* node, int, int) {
    node->Expand();
    return true;
  });
  if (pTree->TopLevelCount() > 0) pTree->SetTopItem(pTree->TopLevelNode(0));
  if (previous) SelectItemInTree(pTree, previous);
}

void Cls_DuvProject::RefreshTree(IProjectTreeView* pTree) {
  if (!pTree) return;
  pTree->BeginUpdate();
  WalkTree(pTree, [pTree](IProjectTreeNode* node, int, int) {
    ShowDeviceData(pTree, node, node->Placement());
    return true;
  });
  pTree->EndUpdate();
}

// --- Nodes ---

int Cls_DuvProject::ImageIndexFor(const CTDbObject* pObj) {
  if (!pObj) return -1;
  if (auto* system = dynamic_cast<const Cls_DuvOutPlacement*>(pObj)) {
    if (system->IsOfClass(Cls_DuvOutPlacementWaterCooled::kClassIndex) &&
        system->GetSubClass() == 1)
      return 23;
    switch (system->GetFamily()) {
      case 0:
        return 6;
      case 2:
        return 7;
      case 3:
        return 8;
      default:
        return 5;
    }
  }
  if (dynamic_cast<const Cls_DuvBSBPlacement*>(pObj) || pObj->IsOfClass(ClassIndex::DuvBSBModule))
    return 0;
  if (pObj->IsOfClass(ClassIndex::CenCoControllerGroup)) return 9;
  if (dynamic_cast<const Cls_DuvProject*>(pObj)) return 11;
  if (pObj->IsOfClass(ClassIndex::DuvBrakelPlacement)) return 12;
  if (auto* ind = dynamic_cast<const Cls_DuvIndPlacement*>(pObj)) {
    if (ind->IsOfClass(Cls_DuvHuxPlacement::kClassIndex)) return 16;
    if (ind->IsOfClass(Cls_DuvQelPlacement::kClassIndex)) return 17;
    if (ind->IsOfClass(Cls_DuvRuxPlacement::kClassIndex)) return 13;
    if (ind->IsOfClass(Cls_DuvTovoPlacement::kClassIndex)) return 20;
    if (ind->IsOfClass(Cls_DuvVelantPlacement::kClassIndex)) return 22;
    if (ind->IsOfClass(Cls_DuvHydroboxPlacement::kClassIndex)) return 24;
    const bool techCooling = CTPreferences::Values().canUseTechCool && ind->GetTechCooling();
    if (ind->GetIUManualSelect()) return techCooling ? 19 : 4;
    return techCooling ? 18 : 1;
  }
  return -1;
}

QImage Cls_DuvProject::ImageFor(const CTDbObject* pPlacement, const CTDbObject* pModel,
                                const IProjectImageList* pFallback) {
  if (auto* device = dynamic_cast<const Cls_Device*>(pModel)) {
    int cls = 0, obj = 0;
    device->GetVisualization_REF(cls, obj);
    CTBaseFactory* f = CTDbObject::GetDefaultFactory();
    if (f && cls == Cls_Visualization::kClassIndex && obj > 0)
      if (auto* pic = dynamic_cast<Cls_Visualization*>(f->GetCachedObject(cls, obj)))
        if (const std::shared_ptr<const CTGraphic> g = pic->Graphic1(true))
          if (!g->Image().isNull()) return g->Image();
  }
  const int ix = ImageIndexFor(pPlacement);
  if (ix != -1 && pFallback) return pFallback->Image(ix);
  return QImage();
}

void Cls_DuvProject::ShowDeviceData(IProjectTreeView* pTree, IProjectTreeNode* pNode,
                                    Cls_DuvDevicePlacement* pPlac) {
  (void)pTree;
  if (!pNode) return;
  const int image = ImageIndexFor(pPlac);
  pNode->SetImageIndex(image);
  pNode->SetSelectedIndex(image);
  if (!pPlac) {
    pNode->SetText(QString());
    pNode->SetStateIndex(-1);
    return;
  }
  if (IsConnectionNode(pNode)) {
    const int pos = PositionOf(pTree, pNode);
    QString text = QString::number(pos + 1);
    const ObjectList* connected = pPlac->GetConnectedDevices();
    if (pos >= 0 && pos < connected->Count())
      if (auto* dev = connected->ItemAs<Cls_DuvDevicePlacement>(pos))
        text += QStringLiteral(" - ") + QString::number(dev->GetTotalCapIxToDisplay(), 'g', 15) +
                QLatin1Char(' ') + ProjectText(ProjectMsg::CI);
    pNode->SetText(text);
  } else {
    pNode->SetText(pPlac->GetDescriptiveName());
  }
  pNode->SetStateIndex(pPlac->HasError() ? 3 : pPlac->HasWarning() ? 10 : -1);
}

IProjectTreeNode* Cls_DuvProject::CreateTreeNodeFor(IProjectTreeView* pTree,
                                                    IProjectTreeNode* pParentNode,
                                                    Cls_DuvDevicePlacement* pPlac) {
  if (!pTree) return nullptr;
  IProjectTreeNode* node = pTree->AddNode(pParentNode, pPlac);
  ShowDeviceData(pTree, node, pPlac);
  return node;
}

void Cls_DuvProject::StoreDeviceOrder(IProjectTreeView* pTree, bool bIncludeTopLevel) {
  WalkTree(pTree, [bIncludeTopLevel](IProjectTreeNode* node, int nLevel, int nPos) {
    Cls_DuvDevicePlacement* plac = node->Placement();
    // A connection node stands for one connection of its parent's placement, not for a
    // position of that placement among its siblings.
    if (!plac || IsConnectionNode(node) || (nLevel == 0 && !bIncludeTopLevel)) return true;
    if (plac->GetSeqNr() != nPos) {
      plac->SetSeqNr(nPos);
      if (plac->IsStored()) plac->Update();
    }
    return true;
  });
}

bool Cls_DuvProject::SelectItemInTree(IProjectTreeView* pTree, const CTDbObject* pObj) {
  IProjectTreeNode* found = nullptr;
  WalkTree(pTree, [&](IProjectTreeNode* node, int, int) {
    if (static_cast<const CTDbObject*>(node->Placement()) != pObj) return true;
    found = node;
    return false;
  });
  if (!found) return false;
  pTree->SelectNode(found);
  return true;
}

bool Cls_DuvProject::SelectItemInList(IMessageList* pList, const CTDbObject* pObj) {
  if (!pList) return false;
  for (int i = 0; i < pList->ItemCount(); ++i)
    if (pList->ItemData(i) == pObj) {
      pList->ClearSelection();
      pList->SelectItem(i);
      return true;
    }
  return false;
}
