/*
 * Draws the tree's pictures in code, caches them, and lets a QTreeWidget serve as the model's
 * tree. The model adds nodes and sets their placement, image and state; a node works out the
 * picture to show and fetches a new icon only when that result changes. The view turns mouse, key
 * and drag events into calls of the owner's handlers and leaves any change of the nodes after a
 * drop to the owner. Scrolling during a drag runs on a timer, steered by SetScrollDirection.
 */
#include "ui/ProjectTreeView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "base/widgets/PersObjDialog.h"
#include "project/BSBPlacement.h"
#include "project/ClassIndexes.h"
#include "project/DevicePlacement.h"
#include "project/ProjectFields.h"
#include "ui/DragOrigin.h"

// --- The pictures ---

namespace {

using Img = CTProjectImageList;

const QColor kOutline(60, 60, 60);
const QColor kCasing(226, 229, 233);
const QColor kIndoorFill(240, 246, 252);
const QColor kBoxFill(206, 226, 246);
const QColor kPipe(150, 90, 40);

// A letter badge in the lower right corner of a picture.
void Badge(QPainter& p, const QString& szText, const QColor& fill) {
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(szText.size() > 1 ? 10 : 12);
  p.setFont(f);
  // One letter gets a box 15 wide at x 17, two letters one 19 wide at x 13; both end at 32, the
  // right edge of the picture.
  const QRectF r(szText.size() > 1 ? 13 : 17, 17, szText.size() > 1 ? 19 : 15, 15);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, 3, 3);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, szText);
}

void OutdoorUnit(QPainter& p, const QColor& accent) {
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(kCasing);
  p.drawRect(QRectF(2, 5, 28, 22));
  // the fan behind its grille
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(13, 16), 8, 8);
  p.drawLine(QPointF(13, 9), QPointF(13, 23));
  p.drawLine(QPointF(6, 16), QPointF(20, 16));
  // the coloured side panel tells the family
  p.setBrush(accent);
  p.drawRect(QRectF(23, 8, 5, 16));
}

void IndoorUnit(QPainter& p) {
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(kIndoorFill);
  p.drawRoundedRect(QRectF(2, 7, 28, 16), 3, 3);
  // the outlet with its louvres
  p.setPen(QPen(QColor(40, 110, 180), 1.5));
  p.drawLine(QPointF(6, 17), QPointF(26, 17));
  p.drawLine(QPointF(6, 20), QPointF(26, 20));
}

void BSBox(QPainter& p, int nOutlets) {
  p.setPen(QPen(kPipe, 2));
  p.drawLine(QPointF(1, 16), QPointF(8, 16));
  for (int i = 0; i < nOutlets; ++i) {
    // Spreads the outlets from y 9 to y 23: three of them step by 14 / 2 = 7 and land on 9, 16 and
    // 23. A single outlet is handled apart, as nOutlets - 1 would be a zero divisor, and lies
    // level with the inlet.
    const double y = nOutlets == 1 ? 16 : 9 + i * 14.0 / (nOutlets - 1);
    p.drawLine(QPointF(24, y), QPointF(31, y));
  }
  // The box is painted after the pipes so that its outline covers their ends.
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(kBoxFill);
  p.drawRect(QRectF(8, 6, 16, 20));
}

void Branch(QPainter& p, bool bHeader) {
  p.setPen(QPen(kPipe, 2.5));
  if (bHeader) {
    // a comb: one pipe in, a row of branches out
    p.drawLine(QPointF(2, 10), QPointF(30, 10));
    for (double x : {8.0, 15.0, 22.0, 29.0}) p.drawLine(QPointF(x, 10), QPointF(x, 27));
  } else {
    // a Y branch
    p.drawLine(QPointF(3, 16), QPointF(14, 16));
    p.drawLine(QPointF(14, 16), QPointF(29, 6));
    p.drawLine(QPointF(14, 16), QPointF(29, 26));
  }
}

void StateMark(QPainter& p, int nIx) {
  // Whatever is neither the warning nor the available index ends up as the red cross, so a further
  // state needs its own branch here as well as a case in Paint.
  if (nIx == Img::ImgWarning) {
    QPainterPath tri;
    tri.moveTo(16, 2);
    tri.lineTo(30, 29);
    tri.lineTo(2, 29);
    tri.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 0), 1.5));
    p.setBrush(QColor(250, 200, 30));
    p.drawPath(tri);
    // With the round cap the single point below becomes a dot as wide as the pen, which completes
    // the exclamation mark.
    p.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 11), QPointF(16, 20));
    p.drawPoint(QPointF(16, 25));
    return;
  }
  const bool ok = nIx == Img::ImgAvailable;
  p.setPen(QPen(ok ? QColor(20, 110, 40) : QColor(150, 20, 20), 1.5));
  p.setBrush(ok ? QColor(40, 170, 70) : QColor(215, 40, 40));
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (ok) {
    const QPointF tick[] = {{9, 16}, {14, 22}, {23, 10}};
    p.drawPolyline(tick, 3);
  } else {
    p.drawLine(QPointF(10, 10), QPointF(22, 22));
    p.drawLine(QPointF(22, 10), QPointF(10, 22));
  }
}

// Draws picture nIx into a 32 x 32 square; false for an index without picture.
bool Paint(QPainter& p, int nIx) {
  switch (nIx) {
    case Img::ImgBSBox:
      BSBox(p, 3);
      return true;
    case Img::ImgBSBoxModule:
      BSBox(p, 1);
      return true;
    case Img::ImgIndoor:
      IndoorUnit(p);
      return true;
    case Img::ImgIndoorManual:
      IndoorUnit(p);
      // The badge must follow the unit, because it paints over the unit's lower right corner.
      Badge(p, QStringLiteral("M"), QColor(110, 110, 110));
      return true;
    case Img::ImgIndoorTechCooling:
      IndoorUnit(p);
      Badge(p, QStringLiteral("T"), QColor(40, 110, 180));
      return true;
    case Img::ImgIndoorManualTechCooling:
      IndoorUnit(p);
      Badge(p, QStringLiteral("MT"), QColor(40, 110, 180));
      return true;
    case Img::ImgAvailable:
    case Img::ImgError:
    case Img::ImgWarning:
      StateMark(p, nIx);
      return true;
    case Img::ImgOutdoor:
      OutdoorUnit(p, QColor(120, 160, 120));
      return true;
    case Img::ImgOutdoorHeatRecovery:
      OutdoorUnit(p, QColor(230, 140, 40));
      return true;
    case Img::ImgOutdoorCoolingOnly:
      OutdoorUnit(p, QColor(60, 130, 210));
      return true;
    case Img::ImgOutdoorHeatingOnly:
      OutdoorUnit(p, QColor(210, 60, 50));
      return true;
    case Img::ImgWaterCooled:
      OutdoorUnit(p, QColor(60, 130, 210));
      Badge(p, QStringLiteral("W"), QColor(30, 90, 170));
      return true;
    case Img::ImgControlGroup:  // a remote controller with its display
      p.setPen(QPen(kOutline, 1.5));
      p.setBrush(kCasing);
      p.drawRoundedRect(QRectF(7, 2, 18, 28), 3, 3);
      p.setBrush(QColor(170, 210, 170));
      p.drawRect(QRectF(10, 6, 12, 8));
      p.setBrush(kOutline);
      for (double y : {19.0, 24.0}) {
        p.drawEllipse(QPointF(12, y), 1.5, 1.5);
        p.drawEllipse(QPointF(20, y), 1.5, 1.5);
      }
      return true;
    case Img::ImgProject: {  // a sheet with a folded corner
      QPainterPath sheet;
      sheet.moveTo(6, 2);
      sheet.lineTo(20, 2);
      sheet.lineTo(26, 8);
      sheet.lineTo(26, 30);
      sheet.lineTo(6, 30);
      sheet.closeSubpath();
      p.setPen(QPen(kOutline, 1.5));
      p.setBrush(Qt::white);
      p.drawPath(sheet);
      for (double y : {13.0, 18.0, 23.0}) p.drawLine(QPointF(10, y), QPointF(22, y));
      return true;
    }
    case Img::ImgJoint:
      Branch(p, false);
      return true;
    case Img::ImgHeader:
      Branch(p, true);
      return true;
    case Img::ImgRux:
    case Img::ImgHux:
    case Img::ImgQel:
    case Img::ImgTovo:
    case Img::ImgAirCurtain:
    case Img::ImgHydrobox: {
      // the other devices: a cabinet with the kind's letters
      p.setPen(QPen(kOutline, 1.5));
      p.setBrush(kIndoorFill);
      p.drawRect(QRectF(2, 4, 24, 20));
      p.drawLine(QPointF(6, 10), QPointF(22, 10));
      // The last branch takes whatever is left of the six cases: a kind added to the labels above
      // without a test here would show HB.
      const char* letters = nIx == Img::ImgRux          ? "RX"
                            : nIx == Img::ImgHux        ? "HX"
                            : nIx == Img::ImgQel        ? "QL"
                            : nIx == Img::ImgTovo       ? "TV"
                            : nIx == Img::ImgAirCurtain ? "AC"
                                                        : "HB";
      Badge(p, QString::fromLatin1(letters), QColor(90, 90, 150));
      return true;
    }
    default:
      return false;
  }
}

QImage DrawImage(int nIx, const QColor& background) {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(background);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const bool drawn = Paint(p, nIx);
  // Ending the painter first makes sure the drawing is complete before the image is handed out.
  p.end();
  // An unknown index gives a null image instead of an empty square; Icon and NodeIcon test for
  // that and draw nothing.
  return drawn ? img : QImage();
}

// The picture a node shows: the model's index, told apart further where the tree shows more.
int NodePicture(const Cls_DuvDevicePlacement* pPlac, int nImage) {
  // A heading has no placement to ask, so it keeps the model's index.
  if (!pPlac) return nImage;
  if (nImage == Img::ImgBSBox && pPlac->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex))
    return Img::ImgBSBoxModule;
  // The class is tested before the field is read, as the field belongs to that class. Two
  // connections keep ImgJoint (12), three give ImgHeader (101).
  if (nImage == Img::ImgJoint && pPlac->IsOfClass(ClassIndex::DuvBrakelPlacement) &&
      pPlac->GetIntegerValue(DuvBrakelPlacementFld::NbConnections) > 2)
    return Img::ImgHeader;
  return nImage;
}

}  // namespace

CTProjectImageList& CTProjectImageList::Instance() {
  static CTProjectImageList list;
  return list;
}

QImage CTProjectImageList::Image(int nIx) const {
  // The maps are mutable so that these const methods can fill them on demand. Nothing locks them,
  // so calls must stay on one thread. Null images are cached too, which means an unknown index is
  // tried only once.
  auto it = v_images.find(nIx);
  if (it == v_images.end()) it = v_images.emplace(nIx, DrawImage(nIx, Qt::white)).first;
  return it->second;
}

// Makes pixmaps, which need a running QGuiApplication; Image gets by with QImage alone.
QIcon CTProjectImageList::Icon(int nIx) const {
  auto it = v_icons.find(nIx);
  if (it == v_icons.end()) {
    const QImage img = DrawImage(nIx, Qt::transparent);
    QIcon icon;
    if (!img.isNull()) {
      // Stores a smoothly scaled 16 x 16 pixmap beside the full 32 x 32 one, so that QIcon can
      // choose by the size asked for.
      icon.addPixmap(
          QPixmap::fromImage(img.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
      icon.addPixmap(QPixmap::fromImage(img));
    }
    it = v_icons.emplace(nIx, icon).first;
  }
  return it->second;
}

QIcon CTProjectImageList::NodeIcon(int nImage, int nState) const {
  // The icon depends on both indexes, so the pair is the key: the same picture with and without an
  // error mark makes two entries.
  const std::pair<int, int> key{nImage, nState};
  auto it = v_nodeIcons.find(key);
  if (it != v_nodeIcons.end()) return it->second;
  const QSize size = NodeIconSize();
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap goes into the icon.
    QPainter p(&pm);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage state = nState >= 0 ? DrawImage(nState, Qt::transparent) : QImage();
    if (!state.isNull()) p.drawImage(QRect(1, 2, 12, 12), state);
    const QImage pic = nImage >= 0 ? DrawImage(nImage, Qt::transparent) : QImage();
    // The picture starts at 34 - 16 = 18, while the state picture covers x 1 to 12. A negative
    // index leaves its place transparent and does not shift the other picture.
    if (!pic.isNull()) p.drawImage(QRect(size.width() - 16, 0, 16, 16), pic);
  }
  QIcon icon(pm);
  v_nodeIcons.emplace(key, icon);
  return icon;
}

// --- Nodes ---

IProjectTreeNode* CTProjectTreeItem::ParentNode() const {
  // Qt answers a null parent for a root item, so the model sees it as a node without a parent.
  // From is an unchecked cast: each item in the tree must be a CTProjectTreeItem, as AddNode makes
  // them.
  return parent() ? From(parent()) : nullptr;
}

IProjectTreeNode* CTProjectTreeItem::Child(int nIx) const {
  // An index out of range gives nullptr from Qt, which is passed on.
  QTreeWidgetItem* c = child(nIx);
  return c ? From(c) : nullptr;
}

void CTProjectTreeItem::SetPlacement(Cls_DuvDevicePlacement* pPlac) {
  // Setting the same placement again does nothing, so a change inside it, such as a third
  // connection on a joint, shows only at the next SetImageIndex or SetStateIndex.
  if (v_placement == pPlac) return;
  v_placement = pPlac;
  // Forces UpdateIcon past its comparison. The value is -2 because -1 already means a node without
  // an image.
  v_shownImage = -2;  // the kind may differ
  UpdateIcon();
}

void CTProjectTreeItem::SetText(const QString& szText) {
  if (text(0) != szText) setText(0, szText);
}

void CTProjectTreeItem::SetImageIndex(int nIx) {
  // The constructor does not call UpdateIcon, so a new node has no icon until one of the setters
  // does.
  v_image = nIx;
  UpdateIcon();
}

void CTProjectTreeItem::SetStateIndex(int nIx) {
  v_state = nIx;
  UpdateIcon();
}

QVariant CTProjectTreeItem::data(int nColumn, int nRole) const {
  // The object is answered from v_placement and not stored in the item's own data, so the two
  // cannot drift apart.
  if (nColumn == 0 && nRole == TPersObjDialog::ObjectRole)
    return v_placement ? TPersObjDialog::ObjectData(v_placement) : QVariant();
  return QTreeWidgetItem::data(nColumn, nRole);
}

void CTProjectTreeItem::setData(int nColumn, int nRole, const QVariant& value) {
  // Writing the object goes through SetPlacement so that the icon follows. An object of another
  // class casts to nullptr and turns the node into a heading.
  if (nColumn == 0 && nRole == TPersObjDialog::ObjectRole)
    SetPlacement(dynamic_cast<Cls_DuvDevicePlacement*>(TPersObjDialog::ObjectOf(value)));
  else
    QTreeWidgetItem::setData(nColumn, nRole, value);
}

void CTProjectTreeItem::UpdateIcon() {
  const int picture =
      v_icons ? v_icons->Picture(v_placement, v_image) : NodePicture(v_placement, v_image);
  // For an icon source that shows no states this stays -1, so a change of v_state alone passes the
  // comparison below as unchanged.
  const int state = !v_icons || v_icons->ShowsState() ? v_state : -1;
  // Setting an icon makes the tree repaint the item, so a refresh that brings the same result
  // stops here.
  if (picture == v_shownImage && state == v_shownState) return;
  v_shownImage = picture;
  v_shownState = state;
  setIcon(0, v_icons ? v_icons->Icon(picture, state)
                     : CTProjectImageList::Instance().NodeIcon(picture, state));
}

// --- The view's nodes ---

void CTProjectTreeNodes::DeleteNode(IProjectTreeNode* pNode) {
  // Deleting a QTreeWidgetItem takes it out of the tree and deletes its children as well; pointers
  // to any node below it are dead afterwards. A null node does nothing.
  delete dynamic_cast<CTProjectTreeItem*>(pNode);
}

QWidget* CTProjectTreeNodes::OwnerWindow() const { return v_tree->window(); }

int CTProjectTreeNodes::TopLevelCount() const { return v_tree->topLevelItemCount(); }

IProjectTreeNode* CTProjectTreeNodes::TopLevelNode(int nIx) const {
  QTreeWidgetItem* item = v_tree->topLevelItem(nIx);
  return item ? CTProjectTreeItem::From(item) : nullptr;
}

IProjectTreeNode* CTProjectTreeNodes::AddNode(IProjectTreeNode* pParent,
                                              Cls_DuvDevicePlacement* pPlac) {
  // The parent item or the tree takes ownership of the new item. The icon source is only pointed
  // to, so it must outlive the nodes.
  auto* item = new CTProjectTreeItem(pPlac, v_icons);
  if (pParent)
    static_cast<CTProjectTreeItem*>(pParent)->addChild(item);
  else
    v_tree->addTopLevelItem(item);
  return item;
}

IProjectTreeNode* CTProjectTreeNodes::TopItem() const {
  // One pixel inside the viewport lies the first visible row; an empty tree gives nullptr.
  QTreeWidgetItem* item = v_tree->itemAt(QPoint(1, 1));
  return item ? CTProjectTreeItem::From(item) : nullptr;
}

void CTProjectTreeNodes::SetTopItem(IProjectTreeNode* pNode) {
  // Near the end of the tree the view cannot scroll far enough, so TopItem may afterwards answer
  // an earlier node than the one set here.
  if (pNode)
    v_tree->scrollToItem(static_cast<CTProjectTreeItem*>(pNode), QAbstractItemView::PositionAtTop);
}

CTProjectTreeItem* CTProjectTreeNodes::NodeAt(const QPoint& pos) const {
  QTreeWidgetItem* item = v_tree->itemAt(pos);
  return item ? CTProjectTreeItem::From(item) : nullptr;
}

CTProjectTreeItem* CTProjectTreeNodes::NodeOf(const Cls_DuvDevicePlacement* pPlac) const {
  // Headings carry a null placement, so without this test a null argument would find the first
  // heading.
  if (!pPlac) return nullptr;
  // Visits collapsed nodes too. If several nodes carry the placement, the first in tree order is
  // the answer.
  for (QTreeWidgetItemIterator it(v_tree); *it; ++it)
    if (CTProjectTreeItem::From(*it)->Placement() == pPlac) return CTProjectTreeItem::From(*it);
  return nullptr;
}

// --- The view ---

CTProjectTreeView::CTProjectTreeView(QWidget* pParent)
    : QTreeWidget(pParent), CTProjectTreeNodes(this) {
  setObjectName(QStringLiteral("Tvw_Project"));
  setHeaderHidden(true);
  setColumnCount(1);
  setIndentation(19);
  setIconSize(CTProjectImageList::NodeIconSize());
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(true);
  // Our own timer scrolls during a drag, one line per tick.
  setAutoScroll(false);
  // Makes a single step of the scroll bar one row, which the timer's scrolling relies on.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Lets Qt measure one row for all of them. This holds because NodeIcon has the same size for
  // each node, even where it draws nothing.
  setUniformRowHeights(true);
  header()->setStretchLastSection(true);
  v_scroller.setObjectName(QStringLiteral("Tmr_TreeScroller"));
  v_scroller.setInterval(150);
  connect(&v_scroller, &QTimer::timeout, this, &CTProjectTreeView::Tmr_TreeScrollerTimer);
  // Qt sends this signal for the left button only; mousePressEvent calls OnClick for the others.
  // The handler is read at each click, so the owner may set it later.
  connect(this, &QTreeWidget::itemClicked, this, [this] {
    if (OnClick) OnClick();
  });
}

IProjectTreeNode* CTProjectTreeView::SelectedNode() const {
  // Asks for the selection and not the current item, since Qt can keep a current item that is not
  // selected.
  const QList<QTreeWidgetItem*> sel = selectedItems();
  return sel.isEmpty() ? nullptr : CTProjectTreeItem::From(sel.first());
}

void CTProjectTreeView::SelectNode(IProjectTreeNode* pNode) {
  auto* item = static_cast<CTProjectTreeItem*>(pNode);
  if (!item) {
    clearSelection();
    setCurrentItem(nullptr);
    return;
  }
  setCurrentItem(item);
  item->setSelected(true);
  scrollToItem(item);
}

// The view paints only when the event loop runs again, so the changes of a bracket are shown
// together without switching the updates off (which repaints the whole window when they are
// switched on again).
void CTProjectTreeView::BeginUpdate() { ++v_updateDepth; }

void CTProjectTreeView::EndUpdate() {
  // The depth stops at 0, so a surplus EndUpdate cannot unbalance the next bracket.
  if (v_updateDepth > 0) --v_updateDepth;
}

CTProjectTreeView::EScroll CTProjectTreeView::ScrollDirectionAt(const QPoint& pos) const {
  // In a viewport 200 high, y below 6 scrolls up and y from 194 on scrolls down, positions outside
  // included. The top is tested first, so it wins where a very low viewport makes the bands
  // overlap.
  if (pos.y() < kScrollEdge) return ScrollUp;
  if (pos.y() >= viewport()->height() - kScrollEdge) return ScrollDown;
  return ScrollNone;
}

void CTProjectTreeView::SetScrollDirection(EScroll eDir) {
  v_scrollDirection = eDir;
  // A running timer is left alone: starting it again at each drag move would restart the 150 ms,
  // and steady mouse movement could hold back the tick.
  if (eDir == ScrollNone)
    v_scroller.stop();
  else if (!v_scroller.isActive())
    v_scroller.start();
}

void CTProjectTreeView::Tmr_TreeScrollerTimer() {
  // The direction is read at each tick, so turning from up to down needs no restart of the timer.
  if (v_scrollDirection == ScrollUp)
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  else if (v_scrollDirection == ScrollDown)
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  viewport()->update();
}

// Replaces the base version, which removes the dragged rows itself after a drag that ended as a
// move.
void CTProjectTreeView::startDrag(Qt::DropActions) {
  // The selected node is dragged; the tree itself changes only through the owner's drop.
  QTreeWidgetItem* item = currentItem();
  if (item && item->isSelected()) {
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData({item}));
    drag->setPixmap(item->icon(0).pixmap(iconSize()));
    // Blocks until the node is dropped or the drag is cancelled. The owner's drop handler may have
    // rebuilt the tree by then, so item must not be used after this call.
    drag->exec(Qt::MoveAction);
  }
  // A drag that left over the top or bottom edge keeps the timer running, so it is stopped here
  // however the drag ended.
  SetScrollDirection(ScrollNone);
  if (OnEndDrag) OnEndDrag();
}

QStringList CTProjectTreeView::mimeTypes() const { return DragOrigin::Formats(kNodeFormat); }

QMimeData* CTProjectTreeView::mimeData(const QList<QTreeWidgetItem*>& items) const {
  // The node itself is the tree's selection; the data tells the drag began here.
  return DragOrigin::RowsData(kNodeFormat, this, !items.isEmpty());
}

QObject* CTProjectTreeView::DragSource(const QDropEvent* pEvent) {
  return DragOrigin::Of(*pEvent, {this});
}

void CTProjectTreeView::dragEnterEvent(QDragEnterEvent* pEvent) {
  // Only a drag that began in this tree is let in; Qt sends the moves and the drop only to a
  // widget that accepted the enter.
  if (DragSource(pEvent) == this) {
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
  } else {
    pEvent->ignore();
  }
}

void CTProjectTreeView::dragMoveEvent(QDragMoveEvent* pEvent) {
  // Asked at each move, as the answer can differ from node to node. Without a handler the drop is
  // refused.
  const bool accepted = OnDragOver && OnDragOver(DragSource(pEvent), pEvent->position().toPoint());
  if (accepted) {
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
  } else {
    pEvent->ignore();
  }
}

void CTProjectTreeView::dragLeaveEvent(QDragLeaveEvent* pEvent) {
  // Leaving over the top or bottom edge keeps the scrolling of that edge: holding the node
  // just above the tree scrolls it up. Leaving sideways stops it.
  const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
  // With a viewport of 300 x 200, leaving at (150, -4) keeps the scrolling, while (310, -4) stops
  // it because the mouse is also past the side.
  const bool beyondEdge = pos.x() >= 0 && pos.x() < viewport()->width() &&
                          (pos.y() < 0 || pos.y() >= viewport()->height());
  if (!beyondEdge) SetScrollDirection(ScrollNone);
  pEvent->accept();
}

void CTProjectTreeView::dropEvent(QDropEvent* pEvent) {
  // Stopped before the handler runs, so that no tick scrolls the tree while the owner works on it.
  SetScrollDirection(ScrollNone);
  if (OnDragDrop) OnDragDrop(DragSource(pEvent), pEvent->position().toPoint());
  // The tree changes only as the owner rebuilt it: the view must not move the items itself.
  pEvent->setDropAction(Qt::IgnoreAction);
  pEvent->accept();
}

void CTProjectTreeView::mousePressEvent(QMouseEvent* pEvent) {
  // A right click selects the node under the mouse before the context is shown.
  if (pEvent->button() != Qt::LeftButton)
    if (QTreeWidgetItem* item = itemAt(pEvent->position().toPoint())) {
      setCurrentItem(item);
      item->setSelected(true);
    }
  QTreeWidget::mousePressEvent(pEvent);
  // Runs after the base class has handled the press, so the owner reads the settled selection. It
  // is called for a click on empty space too.
  if (pEvent->button() != Qt::LeftButton && OnClick) OnClick();
}

void CTProjectTreeView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
  QTreeWidget::mouseDoubleClickEvent(pEvent);
  // A double click on the empty area below the nodes is left out by the itemAt test.
  if (pEvent->button() == Qt::LeftButton && itemAt(pEvent->position().toPoint()) && OnDoubleClick)
    OnDoubleClick();
}

void CTProjectTreeView::keyReleaseEvent(QKeyEvent* pEvent) {
  // Acting on the release means the press has already moved the selection, so OnClick sees the new
  // node.
  QTreeWidget::keyReleaseEvent(pEvent);
  // The keypad modifier is masked out, so Delete on the numeric keypad counts as well.
  const Qt::KeyboardModifiers mods =
      pEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Delete with Shift, Ctrl or Alt falls through to OnClick like other keys.
  if (pEvent->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
    if (OnDeleteKey) OnDeleteKey();
  } else if (OnClick) {
    OnClick();
  }
}
