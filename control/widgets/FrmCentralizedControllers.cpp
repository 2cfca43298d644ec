/*
 * Builds the page on which outdoor systems and central controllers are dragged into control
 * groups, together with its tiles, lists and material list. The widgets hold no rules of their
 * own: they pass drag events and clicks to the page, which finds the dragged record again by table
 * and ID and lets ControlGroupRules change the lists. After such a change Rebuild makes new
 * positions and tiles from the lists, and the material calculation then fills in quantities and
 * error marks. Replaced widgets are only hidden at first and are deleted on a later refresh,
 * because one of them may still be running the handler that caused the change. SetupFrame supplies
 * the texts and the wiring callback, and RefreshFrame supplies the lists the page works on.
 */
#include "control/widgets/FrmCentralizedControllers.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/BaseMsg.h"
#include "base/widgets/BasicDialog.h"
#include "base/widgets/PersObjDialog.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "control/widgets/CenCoDrag.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectTree.h"
#include "report/MaterialList.h"

namespace {

constexpr int kPaletteTile = 53;
constexpr int kPositionW = 160;
constexpr int kPositionH = 84;
constexpr int kGroupW = 480;
constexpr int kGap = 12;
constexpr int kGlobalLeft = 10;
constexpr int kGlobalColumn = 250;  // the first header section: global positions and lines
constexpr int kOutdoorsTop = 20;
constexpr int kOutdoorsH = 184;
constexpr int kControllersLeft = 300;
constexpr int kTileSpacer = 12;
// Width kept free for a vertical scroll bar when the palette tiles don't fit in height; see
// PlacePalette.
constexpr int kScrollBar = 20;

QFont Styled(QFont f, bool bBold, bool bItalic) {
  f.setBold(bBold);
  f.setItalic(bItalic);
  return f;
}

// A child widget normally lets its parent's background show through, so the palette colour has an
// effect only once autoFillBackground is on. ShowModel and ShowGroup switch that flag off again to
// return to the plain look.
void Fill(QWidget* pWidget, const QColor& colour) {
  QPalette pal = pWidget->palette();
  pal.setColor(QPalette::Window, colour);
  pWidget->setPalette(pal);
  pWidget->setAutoFillBackground(true);
}

QPushButton* SmallButton(QWidget* pParent, const char* szName, const char* szText,
                         const char* szHint) {
  auto* b = new QPushButton(QString::fromLatin1(szText), pParent);
  b->setObjectName(QString::fromLatin1(szName));
  b->setToolTip(QString::fromLatin1(szHint));
  b->setFixedSize(28, 28);
  return b;
}

QLabel* Label(QWidget* pParent, const QString& szText, int x, int y, int w) {
  auto* l = new QLabel(szText, pParent);
  l->setGeometry(x, y, w, 16);
  return l;
}

// IDs are compared together with the table index, because records of different tables may carry
// the same ID. A null record matches nothing, so callers can pass the model of an empty position
// unchecked.
bool SameRecord(const CTDbObject* p, int nClsID, int nObjID) {
  return p && p->TableIndex() == nClsID && p->GetID() == nObjID;
}

// Gives a null pixmap when there is no image; the palette tile tests for that and shows the series
// name instead. Scaling keeps the proportions, so nSize is the longer side of the result.
QPixmap PictureOf(const CTDbObject* pPlacement, const CTDbObject* pModel, int nSize) {
  const QImage img = Cls_DuvProject::ImageFor(pPlacement, pModel, ProjectImageList());
  if (img.isNull()) return QPixmap();
  return QPixmap::fromImage(
      img.scaled(nSize, nSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Starts a drag of the record once the mouse moved far enough with the button held.
bool DragOnMove(QWidget* pSource, QEvent* pEvent, QPoint& pressAt, bool& bPressed,
                const CTDbObject* pRecord) {
  if (pEvent->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(pEvent);
    // The press is remembered only for the left button and only when there is a record, so an
    // empty controller position can't start a drag. The position is kept to measure the distance
    // moved later.
    bPressed = e->button() == Qt::LeftButton && pRecord;
    pressAt = e->position().toPoint();
  } else if (pEvent->type() == QEvent::MouseButtonRelease) {
    bPressed = false;
  } else if (pEvent->type() == QEvent::MouseMove && bPressed) {
    auto* e = static_cast<QMouseEvent*>(pEvent);
    // A small tremble during a click must not become a drag, so the move counts only from the
    // platform's drag distance on. Manhattan length adds both axes: 6 across and 5 down give 11.
    if ((e->position().toPoint() - pressAt).manhattanLength() >=
        QApplication::startDragDistance()) {
      // Reset before exec, which runs its own event loop until the drop. The button release goes
      // to the drag and not to this filter, so the flag would otherwise stay set and the next move
      // would start another drag.
      bPressed = false;
      auto* drag = new QDrag(pSource);
      // The mime data identifies the record, and the page looks it up again in its lists on the
      // drop. The QDrag takes ownership of the data.
      drag->setMimeData(CenCoDrag::MimeFor(pRecord));
      drag->exec(Qt::MoveAction);
      // By now the drop may have rebuilt the page and retired pSource. It still exists, since
      // Retire only hides it, but it may no longer be part of the layout.
      return true;
    }
  }
  return false;
}

// Shared by the enter and move handlers of the drop targets. The action is set to move explicitly,
// because the one proposed by the platform can differ with the modifier keys held.
void AcceptIf(TFrmCentralizedControllers* pPage, QWidget* pTarget, QDropEvent* pEvent) {
  if (pPage->CanDrop(pTarget, pEvent->mimeData())) {
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
  } else {
    pEvent->ignore();
  }
}

// The event is accepted only when the page carried out the change, so the drag source sees a
// refused drop as ignored.
void DropOn(TFrmCentralizedControllers* pPage, QWidget* pTarget, QDropEvent* pEvent) {
  if (pPage->Drop(pTarget, pEvent->mimeData())) {
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
  } else {
    pEvent->ignore();
  }
}

}  // namespace

// --- The palette tile ---

TFrmAvailableController::TFrmAvailableController(TFrmCentralizedControllers* pPage,
                                                 QWidget* pParent,
                                                 Cls_CentralController* pController)
    : QFrame(pParent), v_page(pPage), v_controller(pController) {
  setFixedSize(kPaletteTile, kPaletteTile);
  // A tile covers part of the palette, so it has to take drops itself. IsPalette counts it as
  // palette, which lets a controller model be dropped on a tile to remove it from its position.
  setAcceptDrops(true);
  v_img = new QLabel(this);
  v_img->setObjectName(QStringLiteral("Img_Controller"));
  v_img->setGeometry(0, 0, 52, 52);
  v_img->setAlignment(Qt::AlignCenter);
  v_img->setFrameShape(QFrame::StyledPanel);
  v_img->setPixmap(PictureOf(pController, pController, 48));
  // Without an image the series name stands in for the picture, wrapped to fit the small square.
  if (v_img->pixmap().isNull()) {
    v_img->setText(pController->GetSeries());
    v_img->setWordWrap(true);
  }
  v_img->setToolTip(pController->GetSeries());
  // The picture fills nearly the whole tile, so hovering and dragging are watched on the label and
  // not on the frame.
  v_img->installEventFilter(this);
}

bool TFrmAvailableController::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == v_img) {
    if (pEvent->type() == QEvent::Enter) v_page->ShowDescription(v_controller);
    // A null controller clears the description when the mouse leaves the picture.
    if (pEvent->type() == QEvent::Leave) v_page->ShowDescription(nullptr);
    // Passing this as the drag source and not the label keeps the drag tied to the tile, which
    // lives on as a retired widget if the palette is refilled.
    if (DragOnMove(this, pEvent, v_pressAt, v_pressed, v_controller)) return true;
  }
  return QFrame::eventFilter(pWatched, pEvent);
}

void TFrmAvailableController::dragEnterEvent(QDragEnterEvent* pEvent) {
  AcceptIf(v_page, this, pEvent);
}
void TFrmAvailableController::dragMoveEvent(QDragMoveEvent* pEvent) {
  AcceptIf(v_page, this, pEvent);
}
void TFrmAvailableController::dropEvent(QDropEvent* pEvent) { DropOn(v_page, this, pEvent); }

// --- The controller position ---

TFrmControllerPosition::TFrmControllerPosition(TFrmCentralizedControllers* pPage, QWidget* pParent,
                                               Cls_CenCoControllerGroup* pContainer)
    : QFrame(pParent), v_page(pPage), v_container(pContainer) {
  resize(kPositionW, kPositionH);
  setAcceptDrops(true);
  v_grb = new QGroupBox(this);
  v_grb->setObjectName(QStringLiteral("Grb_Controller"));
  v_grb->setGeometry(0, 0, kPositionW, kPositionH);
  // Child widgets inherit the group box's font, which ShowModel switches between bold and italic.
  // The children get this plain font explicitly so that they don't follow the title.
  const QFont plain = Styled(font(), false, false);  // never the title's style
  v_img = new QLabel(v_grb);
  v_img->setObjectName(QStringLiteral("Img_Controller"));
  v_img->setGeometry(8, 22, 52, 52);
  v_img->setAlignment(Qt::AlignCenter);
  v_img->setToolTip(QStringLiteral("Controller"));
  v_img->setFont(plain);
  v_pnlButtons = new QWidget(v_grb);
  v_pnlButtons->setGeometry(70, 22, 60, 28);
  v_btnEdit = SmallButton(v_pnlButtons, "Btn_Edit", "...", "Edit controller options");
  v_btnDelete = SmallButton(v_pnlButtons, "Btn_Delete", "X", "Remove the controller");
  v_btnEdit->move(0, 0);
  v_btnDelete->move(30, 0);
  v_btnEdit->setFont(plain);
  v_btnDelete->setFont(plain);
  v_lblHash = Label(v_grb, QStringLiteral("#"), 70, 58, 12);
  v_lblQuantity = Label(v_grb, QString(), 84, 58, 60);
  v_lblQuantity->setObjectName(QStringLiteral("Lbl_Quantity"));
  v_lblHash->setFont(plain);
  v_lblQuantity->setFont(plain);
  // A drag may start on the frame or on the picture. The buttons aren't watched, so pressing them
  // stays a plain click.
  for (QWidget* w : std::initializer_list<QWidget*>{v_grb, v_img}) w->installEventFilter(this);
  // The handler passes the position itself, and removing its controller rebuilds the page while
  // this click is still being handled. That is why the page retires positions and does not delete
  // them at once.
  connect(v_btnEdit, &QPushButton::clicked, this, [this] { v_page->EditControllerClick(this); });
  connect(v_btnDelete, &QPushButton::clicked, this,
          [this] { v_page->RemoveControllerClick(this); });
  // A position starts as an empty drop place; the page calls ShowModel again for the ones that
  // hold a model.
  ShowModel(nullptr);
}

// Switches between the two states of a position: with a model it shows title, picture, buttons and
// quantity, and with null only the invitation to drop. The model is also kept as the record that a
// drag from here carries.
void TFrmControllerPosition::ShowModel(Cls_CenCoControllerModel* pModel) {
  v_model = pModel;
  const bool shows = pModel != nullptr;
  // A model may have no controller record. The series stored with the model then serves as title,
  // and the picture stays empty.
  Cls_CentralController* c = shows ? pModel->GetController() : nullptr;
  if (shows) {
    Fill(v_grb, TFrmCentralizedControllers::NormalColour());
    v_grb->setTitle(c ? c->GetSeries() : pModel->GetSelSeries());
    v_grb->setFont(Styled(font(), true, false));
    v_grb->setToolTip(QString());
    v_img->setPixmap(c ? PictureOf(c, c, 48) : QPixmap());
    v_img->setToolTip(c ? c->GetSeries() : QStringLiteral("Controller"));
  } else {
    v_grb->setAutoFillBackground(false);
    v_grb->setTitle(QStringLiteral("Drop controller model"));
    v_grb->setFont(Styled(font(), false, true));
    v_grb->setToolTip(QStringLiteral("Drop controller model"));
    v_img->clear();
  }
  v_img->setVisible(shows);
  v_pnlButtons->setVisible(shows);
  v_lblHash->setVisible(shows);
  v_lblQuantity->setVisible(shows);
}

void TFrmControllerPosition::SetQuantity(int nQty) {
  v_lblQuantity->setText(QString::number(nQty));
}

bool TFrmControllerPosition::eventFilter(QObject* pWatched, QEvent* pEvent) {
  // Both watched widgets are handled alike, so pWatched isn't tested. With no model DragOnMove
  // never sees a valid press and the events pass on.
  if (DragOnMove(this, pEvent, v_pressAt, v_pressed, v_model)) return true;
  return QFrame::eventFilter(pWatched, pEvent);
}

void TFrmControllerPosition::dragEnterEvent(QDragEnterEvent* pEvent) {
  AcceptIf(v_page, this, pEvent);
}
void TFrmControllerPosition::dragMoveEvent(QDragMoveEvent* pEvent) {
  AcceptIf(v_page, this, pEvent);
}
void TFrmControllerPosition::dropEvent(QDropEvent* pEvent) { DropOn(v_page, this, pEvent); }

// --- The systems lists ---

CTCenCoSystemList::CTCenCoSystemList(TFrmCentralizedControllers* pPage, QWidget* pParent)
    : QListWidget(pParent), v_page(pPage) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // The list is filled and emptied by the page only; the move action describes what happens to the
  // record, not to the list's items.
  setDefaultDropAction(Qt::MoveAction);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(16, 16));
}

// Replaces the view's own drag, which would send item data and remove the selected rows after a
// move. Here only the record's identity travels, and the page refills both lists from the records
// once the drop has succeeded.
void CTCenCoSystemList::startDrag(Qt::DropActions) {
  QListWidgetItem* item = currentItem();
  CTDbObject* record = item ? TPersObjDialog::ObjectOf(item) : nullptr;
  // Without a current item, or for an item that carries no record, there is nothing to drag.
  if (!record) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(CenCoDrag::MimeFor(record));
  drag->exec(Qt::MoveAction);
}

// Drag events arrive at the viewport and are forwarded to these handlers by the scroll area.
// Passing this makes the list the target, which TileForTarget and CanDrop recognise.
void CTCenCoSystemList::dragEnterEvent(QDragEnterEvent* pEvent) { AcceptIf(v_page, this, pEvent); }
void CTCenCoSystemList::dragMoveEvent(QDragMoveEvent* pEvent) { AcceptIf(v_page, this, pEvent); }
void CTCenCoSystemList::dropEvent(QDropEvent* pEvent) { DropOn(v_page, this, pEvent); }

// --- The group tile ---

TFrmControllerGroup::TFrmControllerGroup(TFrmCentralizedControllers* pPage, QWidget* pParent,
                                         Cls_CenCoControllerGroup* pGroup)
    : QFrame(pParent), v_page(pPage), v_group(pGroup) {
  // Only a first height; FitHeight sets the real one from the positions in the tile. A null group
  // makes this the tile for a new group, on which a drop starts one.
  resize(kGroupW, 224);
  setAcceptDrops(true);
  const QFont plain = Styled(font(), false, false);  // never the title's style
  v_grbGroup = new QGroupBox(this);
  v_grbGroup->setObjectName(QStringLiteral("Grb_Group"));
  v_grbGroup->setToolTip(QStringLiteral("Drop outdoor units"));
  // An existing group has its name in bold, while the tile for a new group has an italic prompt.
  v_grbGroup->setFont(Styled(plain, pGroup != nullptr, pGroup == nullptr));

  v_grbOutdoors = new QGroupBox(QStringLiteral("Drop outdoor units"), v_grbGroup);
  v_grbOutdoors->setObjectName(QStringLiteral("Grb_Outdoors"));
  v_grbOutdoors->setFont(Styled(plain, false, true));
  v_grbOutdoors->setGeometry(8, kOutdoorsTop, 190, kOutdoorsH);
  // Systems dropped on this list count as dropped on the tile, because TileForTarget maps the list
  // and its viewport back to it.
  v_lvwOutdoors = new CTCenCoSystemList(pPage, v_grbOutdoors);
  v_lvwOutdoors->setObjectName(QStringLiteral("Lvw_Outdoors"));
  v_lvwOutdoors->setToolTip(QStringLiteral("Outdoors in the control group"));
  v_lvwOutdoors->setGeometry(6, 20, 178, kOutdoorsH - 26);
  v_lvwOutdoors->setFont(plain);

  v_pnlControl = new QWidget(v_grbGroup);
  v_pnlControl->setObjectName(QStringLiteral("Pnl_Control"));
  v_pnlControl->setToolTip(QStringLiteral("Show the wiring diagram"));
  v_pnlControl->setGeometry(202, kOutdoorsTop + 6, 96, kOutdoorsH - 6);
  v_pnlControl->setFont(plain);
  v_btnEdit = SmallButton(v_pnlControl, "Btn_Edit", "...", "Edit group name");
  v_btnDelete = SmallButton(v_pnlControl, "Btn_Delete", "X", "Remove the group");
  v_btnMessages = SmallButton(v_pnlControl, "Btn_Messages", "!", "Show error messages");
  v_btnEdit->move(0, 0);
  v_btnDelete->move(30, 0);
  v_btnMessages->move(60, 0);
  // Shown only once SetHasMessages reports messages for the group.
  v_btnMessages->hide();
  Label(v_pnlControl, QStringLiteral("# outdoors"), 0, 38, 74);
  Label(v_pnlControl, QStringLiteral("# indoors"), 0, 56, 74);
  v_capAddressed = Label(v_pnlControl, QStringLiteral("# addressed"), 0, 74, 74);
  v_lblOutdoors = Label(v_pnlControl, QString(), 76, 38, 20);
  v_lblIndoors = Label(v_pnlControl, QString(), 76, 56, 20);
  v_lblAddressed = Label(v_pnlControl, QString(), 76, 74, 20);
  v_lblOutdoors->setObjectName(QStringLiteral("Lbl_NbOutdoors"));
  v_lblIndoors->setObjectName(QStringLiteral("Lbl_NbIndoors"));
  v_lblAddressed->setObjectName(QStringLiteral("Lbl_NbAddressed"));
  v_btnToWiring = new QPushButton(QStringLiteral("To Wiring"), v_pnlControl);
  v_btnToWiring->setObjectName(QStringLiteral("Btn_ToWiring"));
  v_btnToWiring->setToolTip(QStringLiteral("Show the wiring diagram"));
  v_btnToWiring->setGeometry(0, kOutdoorsH - 40, 84, 26);

  v_pnlControllers = new QWidget(v_grbGroup);
  v_pnlControllers->setObjectName(QStringLiteral("Pnl_Controllers"));
  // With the constants above the panel is 480 - 300 - 4 = 176 wide. A position starts at x = 10
  // and is 160 wide, so it ends at 170 and just fits.
  v_pnlControllers->setGeometry(kControllersLeft, kOutdoorsTop, kGroupW - kControllersLeft - 4,
                                kOutdoorsH);
  v_pnlControllers->setFont(plain);

  connect(v_btnEdit, &QPushButton::clicked, this, [this] { v_page->EditGroupClick(this); });
  connect(v_btnDelete, &QPushButton::clicked, this, [this] { v_page->RemoveGroupClick(this); });
  connect(v_btnMessages, &QPushButton::clicked, this, [this] { v_page->MessagesClick(this); });
  connect(v_btnToWiring, &QPushButton::clicked, this, [this] { v_page->ToWiringClick(this); });
}

// Can be called again on the same tile, as EditGroupClick does after a rename, so it first empties
// the list and then sets title, members and counts anew.
void TFrmControllerGroup::ShowGroup(const SCenCoLists& lists) {
  v_lvwOutdoors->clear();
  // The tile for a new group has no members, counts or buttons, so only its title remains and the
  // control panel is hidden.
  if (!v_group) {
    v_grbGroup->setTitle(QStringLiteral("New control group"));
    v_pnlControl->hide();
    v_grbOutdoors->setAutoFillBackground(false);
    return;
  }
  v_grbGroup->setTitle(v_group->GetName());
  v_pnlControl->show();
  // Uses the state kept by the last SetHasMessages, so refilling the tile doesn't drop the error
  // colour.
  Fill(v_grbOutdoors, v_error ? TFrmCentralizedControllers::ErrorColour()
                              : TFrmCentralizedControllers::NormalColour());
  for (Cls_CenCoOutdoorInGroup* m :
       v_group->GetCachedOutdoorAssocs()->As<Cls_CenCoOutdoorInGroup>()) {
    int cls = 0, obj = 0;
    // A membership holds only a reference to its system, as table and ID. The system itself is
    // searched for in the page's lists to get its name and picture.
    m->GetDuvOutPlacement_REF(cls, obj);
    Cls_DuvOutPlacement* s = nullptr;
    if (lists.systems)
      for (Cls_DuvOutPlacement* x : lists.systems->As<Cls_DuvOutPlacement>())
        if (SameRecord(x, cls, obj)) s = x;
    // A membership whose system isn't found still gets an item, with empty text, so the list keeps
    // one item for each membership.
    auto* item = new QListWidgetItem(s ? GetDescriptiveNameForCC(s) : QString(), v_lvwOutdoors);
    if (s) item->setIcon(QIcon(PictureOf(s, s->GetCachedModel(), 16)));
    // The item carries the membership and not the system. CanDrop relies on this to tell moving a
    // system out of its group from adding a free one.
    TPersObjDialog::SetItemObject(item, m);
  }
  const ControlGroupRules::SCenCoCounts n = ControlGroupRules::TileCounts(lists, v_group);
  v_lblOutdoors->setText(QString::number(n.outdoors));
  v_lblIndoors->setText(QString::number(n.indoors));
  v_lblAddressed->setText(QString::number(n.addressed));
  // When the project says that the indoor units have group addresses throughout, a separate count
  // of addressed ones adds nothing, so caption and number are hidden.
  const bool allAddressed = lists.project && lists.project->GetAllIndoorsHaveGroupAddress();
  v_capAddressed->setVisible(!allAddressed);
  v_lblAddressed->setVisible(!allAddressed);
}

void TFrmControllerGroup::SetHasMessages(bool bMessages) {
  // Stored before the test for a group, because ShowGroup reads it again when it picks the colour.
  v_error = bMessages;
  if (!v_group) return;
  v_btnMessages->setVisible(bMessages);
  Fill(v_grbOutdoors, bMessages ? TFrmCentralizedControllers::ErrorColour()
                                : TFrmCentralizedControllers::NormalColour());
}

// Stacks the positions and makes the tile high enough for them, but never lower than the outdoor
// list needs. Two positions end at 84 + 12 + 84 = 180, so the 184 of the list decides and the tile
// becomes 20 + 184 + 12 = 216 high. Three end at 276 and give 308.
void TFrmControllerGroup::FitHeight() {
  int y = 0;
  for (TFrmControllerPosition* p : v_positions) {
    p->move(10, y);
    y += p->height() + kGap;
  }
  // The loop adds a gap after the last position too, which is taken off here. A tile without
  // positions counts as 0, so the minimum height applies.
  const int lowest = v_positions.empty() ? 0 : y - kGap;
  const int inner = std::max(kOutdoorsH, lowest);
  v_pnlControllers->resize(v_pnlControllers->width(), inner);
  const int h = kOutdoorsTop + inner + kTileSpacer;
  resize(kGroupW, h);
  v_grbGroup->setGeometry(0, 0, kGroupW, h);
}

void TFrmControllerGroup::dragEnterEvent(QDragEnterEvent* pEvent) {
  AcceptIf(v_page, this, pEvent);
}
void TFrmControllerGroup::dragMoveEvent(QDragMoveEvent* pEvent) { AcceptIf(v_page, this, pEvent); }
void TFrmControllerGroup::dropEvent(QDropEvent* pEvent) { DropOn(v_page, this, pEvent); }

// --- The lines between the global positions and the groups ---

namespace {

// Draws the connecting lines behind the positions and tiles. It keeps no geometry of its own but
// asks the page at each paint, so after a change of layout an update is enough.
class CTGlobalLinesBox : public QWidget {
public:
  CTGlobalLinesBox(TFrmCentralizedControllers* pPage, QWidget* pParent)
      : QWidget(pParent), v_page(pPage) {
    setObjectName(QStringLiteral("Pbx_GlobalLines"));
    // The box spans the space between the two columns; mouse events go through it to whatever lies
    // there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const std::vector<QLine> lines = v_page->GlobalLines();
    if (lines.empty()) return;
    QPainter p(this);
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
    for (const QLine& l : lines) p.drawLine(l);
  }

private:
  TFrmCentralizedControllers* v_page;
};

// The playing field grows with what it holds.
class CTPlayingField : public QWidget {
public:
  using QWidget::QWidget;
};

}  // namespace

// --- The page ---

TFrmCentralizedControllers::TFrmCentralizedControllers(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FrmCentralizedControllers"));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Vertical, this);
  main->addWidget(split);

  auto* top = new QWidget(split);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(4, 4, 4, 4);

  auto* left = new QWidget(top);
  left->setFixedWidth(230);
  auto* leftCol = new QVBoxLayout(left);
  leftCol->setContentsMargins(0, 0, 0, 0);
  auto memo = [left](const char* szName) {
    auto* m = new QPlainTextEdit(left);
    m->setObjectName(QString::fromLatin1(szName));
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for three lines of text plus a margin. The scroll bar is off, so longer text would be
    // cut from view.
    m->setFixedHeight(m->fontMetrics().lineSpacing() * 3 + 14);
    return m;
  };
  v_mmoStep1 = memo("Mmo_Step1");
  v_lvwAvailable = new CTCenCoSystemList(this, left);
  v_lvwAvailable->setObjectName(QStringLiteral("Lvw_AvailableSystems"));
  v_lvwAvailable->setToolTip(QStringLiteral("Available systems"));
  v_mmoStep2 = memo("Mmo_Step2");
  v_sbxPalette = new QScrollArea(left);
  v_sbxPalette->setObjectName(QStringLiteral("Sbx_AvailableControllers"));
  v_sbxPalette->setBackgroundRole(QPalette::Base);
  // Shows two rows of tiles, 2 * 53 + 24 = 130 high with the margin; further rows are reached by
  // scrolling.
  v_sbxPalette->setFixedHeight(2 * kPaletteTile + 24);
  v_paletteContent = new QWidget;
  // The free space between tiles belongs to the content or the viewport, and neither is a class of
  // this page. Both therefore accept drops and send their events through the page's eventFilter.
  v_paletteContent->setAcceptDrops(true);
  v_sbxPalette->setWidget(v_paletteContent);
  v_sbxPalette->setAcceptDrops(true);
  v_sbxPalette->viewport()->setAcceptDrops(true);
  v_sbxPalette->viewport()->installEventFilter(this);
  v_paletteContent->installEventFilter(this);
  v_mmoDescription = memo("Mmo_Description");
  v_mmoDescription->setFixedHeight(v_mmoDescription->fontMetrics().lineSpacing() * 4 + 14);
  leftCol->addWidget(v_mmoStep1);
  leftCol->addWidget(v_lvwAvailable, 1);
  leftCol->addWidget(v_mmoStep2);
  leftCol->addWidget(v_sbxPalette);
  leftCol->addWidget(v_mmoDescription);
  topRow->addWidget(left);

  auto* right = new QWidget(top);
  auto* rightCol = new QVBoxLayout(right);
  rightCol->setContentsMargins(0, 0, 0, 0);
  rightCol->setSpacing(0);
  auto* header = new QWidget(right);
  header->setObjectName(QStringLiteral("Ctl_Header"));
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(0);
  // The loop variable is a reference to the pointer, so the new labels end up in v_header itself
  // for SetupFrame to fill.
  for (QLabel*& section : v_header) {
    section = new QLabel(header);
    section->setFrameShape(QFrame::StyledPanel);
    section->setMargin(2);
    headerRow->addWidget(section);
  }
  headerRow->addStretch(1);
  rightCol->addWidget(header);
  v_sbxField = new QScrollArea(right);
  v_sbxField->setObjectName(QStringLiteral("Sbx_PlayingField"));
  v_sbxField->setBackgroundRole(QPalette::Base);
  v_field = new CTPlayingField;
  v_sbxField->setWidget(v_field);
  // A child of the field, so it scrolls with the positions and tiles and shares their coordinates.
  v_pbxLines = new CTGlobalLinesBox(this, v_field);
  rightCol->addWidget(v_sbxField, 1);
  topRow->addWidget(right, 1);

  auto* bottom = new QWidget(split);
  auto* bottomCol = new QVBoxLayout(bottom);
  bottomCol->setContentsMargins(4, 0, 4, 4);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Material list"), bottom));
  bar->addSpacing(20);
  bar->addWidget(new QLabel(QStringLiteral("Control group"), bottom));
  v_cmbMatList = new QComboBox(bottom);
  v_cmbMatList->setObjectName(QStringLiteral("Cmb_MatListGroup"));
  v_cmbMatList->setToolTip(QStringLiteral("Choose control group for material list"));
  v_cmbMatList->setMinimumWidth(160);
  bar->addWidget(v_cmbMatList);
  bar->addStretch(1);
  bottomCol->addLayout(bar);
  v_lvwMatList = new QTreeWidget(bottom);
  v_lvwMatList->setObjectName(QStringLiteral("Lvw_MatList"));
  v_lvwMatList->setRootIsDecorated(false);
  v_lvwMatList->setHeaderLabels(
      {QStringLiteral("Model"), QStringLiteral("Quantity"), QStringLiteral("Description")});
  v_lvwMatList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  bottomCol->addWidget(v_lvwMatList, 1);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  // Choosing another group recalculates the material list. FillMatListGroupBox blocks this signal
  // while it refills the box.
  connect(v_cmbMatList, &QComboBox::currentIndexChanged, this, [this] { FillMaterialList(); });
}

TFrmCentralizedControllers::~TFrmCentralizedControllers() = default;

void TFrmCentralizedControllers::SetupFrame(CTShowWiring showWiring) {
  v_lvwAvailable->setIconSize(QSize(16, 16));
  v_header[0]->setText(TBaseMsg::GetUnicodeString(10006));
  v_header[1]->setText(TBaseMsg::GetUnicodeString(10001));
  v_header[2]->setText(TBaseMsg::GetUnicodeString(10007));
  // The widths follow the columns of the field: 255 is the x at which Relayout puts the tiles, 300
  // is where the controllers begin inside a tile, and the last section covers the remaining 180.
  // Changing a column constant moves both together.
  v_header[0]->setFixedWidth(kGlobalColumn + 5);
  v_header[1]->setFixedWidth(kControllersLeft);
  v_header[2]->setFixedWidth(kGroupW - kControllersLeft);
  // The notes wrap within the memos' three lines.
  v_mmoStep1->setPlainText(QStringLiteral("Step 1: Drag outdoor to control group"));
  v_mmoStep2->setPlainText(
      QStringLiteral("Step 2: Drag controller to global or specific position"));
  v_mmoDescription->clear();
  v_showWiring = std::move(showWiring);
}

// Starts from a new set of lists. Only here is the palette refilled; changes made on the page
// itself go through Rebuild and leave the palette alone.
void TFrmCentralizedControllers::RefreshFrame(const SCenCoLists& lists) {
  v_lists = lists;
  ReleaseRetired();
  FillPalette();
  // Releasing has just been done, and the palette tiles replaced since then should wait for the
  // next round. Hence false.
  Rebuild(false);
}

// The order matters. The positions come before the tiles, because FillGroupTiles ends by laying
// out both columns. The material list comes after them, because it writes quantities and error
// marks into the new widgets, and the hints come last so that the new widgets are watched too.
void TFrmCentralizedControllers::Rebuild(bool bRelease) {
  if (bRelease) ReleaseRetired();
  FillPositions();
  FillGroupTiles();
  FillAvailableSystems();
  FillMatListGroupBox();
  WatchHints();
}

void TFrmCentralizedControllers::WatchHints() {
  // Runs over the older widgets again on each rebuild. Qt doesn't install the same filter twice
  // but moves it to the front, so events aren't reported double.
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) w->installEventFilter(this);
}

// Hides the widget and leaves its deletion to ReleaseRetired. A rebuild often starts inside a
// button click or a drag of this very widget, and deleting it there would pull the object out from
// under its running code.
void TFrmCentralizedControllers::Retire(QWidget* pWidget) {
  pWidget->hide();
  v_retired.emplace_back(pWidget);
}

void TFrmCentralizedControllers::ReleaseRetired() {
  // The QPointer turns null if a widget has already gone in some other way, for example with its
  // parent, and deleting null does nothing.
  for (const QPointer<QWidget>& w : v_retired) delete w.data();
  v_retired.clear();
}

// --- Filling ---

void TFrmCentralizedControllers::FillPalette() {
  // The old tiles are retired before the vector is cleared, since it holds the only list of them.
  for (TFrmAvailableController* t : v_palette) Retire(t);
  v_palette.clear();
  if (v_lists.controllers)
    for (Cls_CentralController* c : v_lists.controllers->As<Cls_CentralController>())
      if (c) {
        auto* t = new TFrmAvailableController(this, v_paletteContent, c);
        t->setObjectName(QStringLiteral("FrmAvailableController%1").arg(v_palette.size() + 1));
        t->show();
        v_palette.push_back(t);
      }
  PlacePalette();
}

// Lays the tiles out in rows, first for the full width and again for a narrower one if a scroll
// bar is needed. With 10 tiles in 230 by 128 there are 4 per row and 3 rows, which is 159 high and
// too much. So (230 - 20) / 53 gives 3 per row, and the tiles take 4 rows.
void TFrmCentralizedControllers::PlacePalette() {
  const int count = static_cast<int>(v_palette.size());
  const QSize client = v_sbxPalette->viewport()->size();
  // At least one tile per row, which also keeps the division below from dividing by zero while the
  // viewport is still very narrow.
  int perRow = std::max(1, client.width() / kPaletteTile);
  int rows = (count + perRow - 1) / perRow;
  if (rows * kPaletteTile > client.height())
    perRow = std::max(1, (client.width() - kScrollBar) / kPaletteTile);
  rows = (count + perRow - 1) / perRow;
  for (int i = 0; i < count; ++i)
    v_palette[i]->move((i % perRow) * kPaletteTile, (i / perRow) * kPaletteTile);
  // The content keeps the height of one row even without tiles.
  v_paletteContent->resize(perRow * kPaletteTile, std::max(1, rows) * kPaletteTile);
}

TFrmControllerPosition* TFrmCentralizedControllers::AddPosition(
    QWidget* pContainer, Cls_CenCoControllerGroup* pGroup,
    std::vector<TFrmControllerPosition*>& positions) {
  auto* p = new TFrmControllerPosition(this, pContainer, pGroup);
  // The number goes on counting across rebuilds, because retired positions live on for a while and
  // would otherwise share an object name with new ones.
  static int s_number = 0;
  p->setObjectName(QStringLiteral("FrmControllerPosition%1").arg(++s_number));
  int y = pGroup ? 0 : kGap;
  // QRect's bottom() is the last row inside the rectangle, hence the + 1. A global position at y =
  // 12 and 84 high has bottom 95, so the next goes to 96 + 12 = 108, the same place Relayout gives
  // it.
  for (TFrmControllerPosition* q : positions) y = std::max(y, q->geometry().bottom() + 1 + kGap);
  p->move(kGlobalLeft, y);
  // A child added to a parent that is already visible stays hidden until it is shown explicitly.
  p->show();
  positions.push_back(p);
  return p;
}

void TFrmCentralizedControllers::FillPositions() {
  for (TFrmControllerPosition* p : v_globals) Retire(p);
  v_globals.clear();
  if (v_lists.globalModels)
    for (Cls_CenCoControllerModel* m : v_lists.globalModels->As<Cls_CenCoControllerModel>())
      AddPosition(v_field, nullptr, v_globals)->ShowModel(m);
  // One empty position always follows the models as the place for the next one. PlaceLines also
  // reads its left edge from the last global position.
  AddPosition(v_field, nullptr, v_globals);
}

void TFrmCentralizedControllers::FillGroupTiles() {
  for (TFrmControllerGroup* t : v_tiles) Retire(t);
  v_tiles.clear();
  std::vector<Cls_CenCoControllerGroup*> groups;
  if (v_lists.groups)
    for (Cls_CenCoControllerGroup* g : v_lists.groups->As<Cls_CenCoControllerGroup>())
      groups.push_back(g);
  // A null entry at the end stands for the new group, so the loop builds its tile like the others
  // but gives it no controller positions.
  groups.push_back(nullptr);  // the new-group tile
  static int s_number = 0;
  for (Cls_CenCoControllerGroup* g : groups) {
    auto* t = new TFrmControllerGroup(this, v_field, g);
    t->setObjectName(QStringLiteral("FrmControllerGroup%1").arg(++s_number));
    if (g) {
      for (Cls_CenCoControllerModel* m :
           g->GetLocalCtrlModelsQuiet()->As<Cls_CenCoControllerModel>())
        AddPosition(t->Pnl_Controllers(), g, t->Positions())->ShowModel(m);
      // As in the global column, each group ends with an empty position for another controller.
      AddPosition(t->Pnl_Controllers(), g, t->Positions());
    }
    t->ShowGroup(v_lists);
    t->FitHeight();
    t->show();
    v_tiles.push_back(t);
  }
  Relayout();
}

void TFrmCentralizedControllers::FillAvailableSystems() {
  v_lvwAvailable->clear();
  for (Cls_DuvOutPlacement* s : ControlGroupRules::AvailableSystems(v_lists)) {
    auto* item = new QListWidgetItem(GetDescriptiveNameForCC(s), v_lvwAvailable);
    item->setIcon(QIcon(PictureOf(s, s->GetCachedModel(), 16)));
    // Here the item carries the system itself, whereas the lists in the group tiles carry
    // memberships.
    TPersObjDialog::SetItemObject(item, s);
  }
}

Cls_CenCoControllerGroup* TFrmCentralizedControllers::SelectedMatListGroup() const {
  auto* g = static_cast<Cls_CenCoControllerGroup*>(v_cmbMatList->currentData().value<void*>());
  // The box stores bare pointers, and the lists may have changed since it was filled. Contains
  // only looks the pointer up, so a group that has gone falls back to null, meaning the whole
  // list, without being dereferenced.
  return g && v_lists.groups && v_lists.groups->Contains(g) ? g : nullptr;
}

void TFrmCentralizedControllers::FillMatListGroupBox() {
  // Read before the box is cleared, so that the choice survives a refill as long as the group
  // still exists.
  Cls_CenCoControllerGroup* keep = SelectedMatListGroup();
  {
    // Clearing and adding change the current index, and each change would recalculate the material
    // list from a half-filled box. The signals stay blocked up to the end of this scope, and the
    // list is filled once afterwards.
    const QSignalBlocker block(v_cmbMatList);
    v_cmbMatList->clear();
    v_cmbMatList->addItem(QStringLiteral("--- All ---"), QVariant::fromValue<void*>(nullptr));
    int selected = 0;
    if (v_lists.groups)
      for (Cls_CenCoControllerGroup* g : v_lists.groups->As<Cls_CenCoControllerGroup>()) {
        v_cmbMatList->addItem(g->GetName(), QVariant::fromValue<void*>(g));
        // The entry for everything sits at index 0, so the groups start at 1; after adding the
        // second group, count() - 1 is 2.
        if (g == keep) selected = v_cmbMatList->count() - 1;
      }
    v_cmbMatList->setCurrentIndex(selected);
  }
  FillMaterialList();
}

// One calculation feeds three places: the table, the quantities on the positions and the error
// marks on the tiles. Positions and tiles must therefore exist already when a rebuild calls it.
void TFrmCentralizedControllers::FillMaterialList() {
  ControlGroupRules::SCenCoMaterial mat =
      ControlGroupRules::CalculateMaterialList(v_lists, SelectedMatListGroup());
  if (mat.lines) mat.lines->Sort(&MaterialList::SortQtyItem);
  v_lvwMatList->clear();
  if (mat.lines)
    for (CTModelAndQty* l : mat.lines->As<CTModelAndQty>()) {
      // The line's own description goes first, then that of its model; a line with neither gets
      // empty text.
      const QString description = !l->v_description.isEmpty() ? l->v_description
                                  : l->v_model                ? l->v_model->GetDescription()
                                                              : QString();
      auto* item = new QTreeWidgetItem(
          v_lvwMatList, QStringList{l->v_model ? l->v_model->GetName() : QString(),
                                    QString::number(std::lround(l->v_qty)), description});
      item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
  for (int c = 0; c < 3; ++c) v_lvwMatList->resizeColumnToContents(c);
  auto quantity = [&mat](TFrmControllerPosition* p) {
    // Empty positions hide their quantity, so there is nothing to set.
    if (!p->Model()) return;
    const auto it = mat.quantities.find(p->Model());
    // A model the calculation doesn't mention shows 0 and not a number left from before.
    p->SetQuantity(it == mat.quantities.end() ? 0 : it->second);
  };
  for (TFrmControllerPosition* p : v_globals) quantity(p);
  for (TFrmControllerGroup* t : v_tiles) {
    for (TFrmControllerPosition* p : t->Positions()) quantity(p);
    if (t->Group())
      t->SetHasMessages(std::find(mat.withMessages.begin(), mat.withMessages.end(), t->Group()) !=
                        mat.withMessages.end());
  }
  PlaceLines();
}

// --- Layout ---

void TFrmCentralizedControllers::Relayout() {
  // The heights have to be settled first, because the tiles are stacked by them below.
  for (TFrmControllerGroup* t : v_tiles) t->FitHeight();
  int y = kGap, bottom = 0;
  for (TFrmControllerPosition* p : v_globals) {
    p->move(kGlobalLeft, y);
    y += p->height() + kGap;
    bottom = std::max(bottom, p->geometry().bottom());
  }
  // The two columns are stacked separately from the same top, and bottom keeps the lower end of
  // either for the size of the field.
  y = kGap;
  for (TFrmControllerGroup* t : v_tiles) {
    t->move(kGlobalColumn + 5, y);
    y += t->height() + kGap;
    bottom = std::max(bottom, t->geometry().bottom());
  }
  // The field is sized by hand and has no layout; the scroll area scrolls over exactly this size.
  // Its width is 250 + 5 + 480 + 12 = 747.
  v_field->resize(kGlobalColumn + 5 + kGroupW + kGap, bottom + kGap);
  PlaceLines();
}

void TFrmCentralizedControllers::PlaceLines() {
  // Before the first refresh there is nothing to stand between, and back() on an empty vector is
  // undefined.
  if (v_globals.empty() || v_tiles.empty()) return;
  // right() is the last column inside the rectangle, so + 1 gives the first one outside and the
  // second + 1 leaves a pixel free. A position at x = 10 and 160 wide gives 171. With tiles at 255
  // the box ends at 254 and is 83 wide.
  const int left = v_globals.back()->geometry().right() + 1 + 1;
  const int right = v_tiles.back()->geometry().left() - 1;
  int bottom = 0;
  for (TFrmControllerPosition* p : v_globals) bottom = std::max(bottom, p->geometry().bottom());
  for (TFrmControllerGroup* t : v_tiles) bottom = std::max(bottom, t->geometry().bottom());
  v_pbxLines->setGeometry(left, 0, std::max(0, right - left), bottom + 1);
  // Positions and tiles are created later or earlier than the box, depending on the rebuild, so it
  // is put at the bottom again to keep it behind them.
  v_pbxLines->lower();
  v_pbxLines->update();
}

// Works in the coordinates of the lines box. There are two vertical lines, one at a quarter of the
// width for the global models and one at three quarters for the groups. The first model's
// horizontal line runs across to the second vertical and so joins the two. With w = 83 they stand
// at x = 20 and x = 62.
std::vector<QLine> TFrmCentralizedControllers::GlobalLines() const {
  std::vector<QLine> lines;
  const bool anyGroup =
      std::any_of(v_tiles.begin(), v_tiles.end(), [](auto* t) { return t->Group() != nullptr; });
  const bool anyModel = v_lists.globalModels && !v_lists.globalModels->IsEmpty();
  // Lines make sense only when there is something at both ends, so without a global model or an
  // existing group none are drawn.
  if (!anyGroup || !anyModel) return lines;
  const int w = v_pbxLines->width();
  const int a = 3 * w / 4, b = w / 4;
  const int top = v_pbxLines->y();
  int topmost = INT_MAX, lowestPos = INT_MIN, lowestGroup = INT_MIN;
  bool first = true;
  for (TFrmControllerPosition* p : v_globals) {
    // The empty position at the end of the column isn't connected to anything, nor is the tile for
    // a new group below.
    if (!p->Model()) continue;
    const int y = p->geometry().center().y() - top;
    lines.emplace_back(0, y, first ? a : b, y);
    first = false;
    topmost = std::min(topmost, y);
    lowestPos = std::max(lowestPos, y);
  }
  for (TFrmControllerGroup* t : v_tiles) {
    if (!t->Group()) continue;
    const int y = t->geometry().center().y() - top;
    lines.emplace_back(w, y, a, y);
    topmost = std::min(topmost, y);
    lowestGroup = std::max(lowestGroup, y);
  }
  // Both verticals go up to the highest horizontal line on either side. With the first position's
  // centre at 53 and the first tile's at 119, the line at the groups rises from the lowest group
  // to 53 and meets the first model's line there.
  lines.emplace_back(b, lowestPos, b, topmost);
  lines.emplace_back(a, lowestGroup, a, topmost);
  return lines;
}

bool TFrmCentralizedControllers::eventFilter(QObject* pWatched, QEvent* pEvent) {
  // Reports a widget with a hint to the callback on mouse entry or focus. The event isn't
  // consumed, so the widget still gets it.
  if ((pEvent->type() == QEvent::Enter || pEvent->type() == QEvent::FocusIn) && v_onEnter)
    if (auto* w = qobject_cast<QWidget*>(pWatched); w && !w->toolTip().isEmpty()) v_onEnter(w);
  if (pWatched == v_sbxPalette->viewport() || pWatched == v_paletteContent) {
    switch (pEvent->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
        // DragEnter and DragMove events derive from QDropEvent, so the cast holds for both. The
        // scroll area is passed as the target whichever of the two widgets was hit.
        AcceptIf(this, v_sbxPalette, static_cast<QDropEvent*>(pEvent));
        // Returning true stops the event here, so the answer just given isn't changed by the
        // widget's own handling.
        return true;
      case QEvent::Drop:
        DropOn(this, v_sbxPalette, static_cast<QDropEvent*>(pEvent));
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(pWatched, pEvent);
}

void TFrmCentralizedControllers::resizeEvent(QResizeEvent* pEvent) {
  QWidget::resizeEvent(pEvent);
  // The number of tiles per row depends on the size of the viewport, so the palette is laid out
  // again; the field has fixed columns and needs nothing.
  PlacePalette();
}

// --- Finding the dragged record again ---

TFrmControllerGroup* TFrmCentralizedControllers::TileOf(
    const Cls_CenCoControllerGroup* pGroup) const {
  // The test for a group keeps a null argument from matching the tile for a new group, which
  // NewGroupTile finds.
  for (TFrmControllerGroup* t : v_tiles)
    if (t->Group() && t->Group() == pGroup) return t;
  return nullptr;
}

TFrmControllerGroup* TFrmCentralizedControllers::NewGroupTile() const {
  for (TFrmControllerGroup* t : v_tiles)
    if (!t->Group()) return t;
  return nullptr;
}

TFrmControllerPosition* TFrmCentralizedControllers::PositionOfModel(int nClsID, int nObjID) const {
  // Looks in the global column first and then in the groups; empty positions never match, because
  // their model is null.
  for (TFrmControllerPosition* p : v_globals)
    if (SameRecord(p->Model(), nClsID, nObjID)) return p;
  for (TFrmControllerGroup* t : v_tiles)
    for (TFrmControllerPosition* p : t->Positions())
      if (SameRecord(p->Model(), nClsID, nObjID)) return p;
  return nullptr;
}

Cls_CentralController* TFrmCentralizedControllers::ControllerOf(int nClsID, int nObjID) const {
  if (v_lists.controllers)
    for (Cls_CentralController* c : v_lists.controllers->As<Cls_CentralController>())
      if (SameRecord(c, nClsID, nObjID)) return c;
  return nullptr;
}

Cls_DuvOutPlacement* TFrmCentralizedControllers::SystemOf(int nClsID, int nObjID) const {
  if (v_lists.systems)
    for (Cls_DuvOutPlacement* s : v_lists.systems->As<Cls_DuvOutPlacement>())
      if (SameRecord(s, nClsID, nObjID)) return s;
  return nullptr;
}

Cls_CenCoOutdoorInGroup* TFrmCentralizedControllers::MembershipOf(int nClsID, int nObjID) const {
  // Searches the groups' memberships, so a free system or a controller gives null. CanDrop and
  // Drop use that to tell the kinds of record apart.
  if (v_lists.groups)
    for (Cls_CenCoControllerGroup* g : v_lists.groups->As<Cls_CenCoControllerGroup>())
      for (Cls_CenCoOutdoorInGroup* m : g->GetCachedOutdoorAssocs()->As<Cls_CenCoOutdoorInGroup>())
        if (SameRecord(m, nClsID, nObjID)) return m;
  return nullptr;
}

bool TFrmCentralizedControllers::IsPalette(QWidget* pTarget) const {
  // A drop on a tile, on the space between tiles or on the scroll area itself means the same
  // thing: the palette.
  return pTarget == v_sbxPalette || pTarget == v_sbxPalette->viewport() ||
         pTarget == v_paletteContent || qobject_cast<TFrmAvailableController*>(pTarget);
}

TFrmControllerGroup* TFrmCentralizedControllers::TileForTarget(QWidget* pTarget) const {
  for (TFrmControllerGroup* t : v_tiles)
    if (pTarget == t || pTarget == t->Lvw_Outdoors() || pTarget == t->Lvw_Outdoors()->viewport())
      return t;
  return nullptr;
}

// --- Drops ---

bool TFrmCentralizedControllers::CanDrop(QWidget* pTarget, const QMimeData* pData) const {
  // Decides from the target and the kind of the record whether a drop makes sense, without
  // changing anything. It is asked on each drag move and again by Drop itself.
  int cls = 0, obj = 0;
  if (!CenCoDrag::Decode(pData, cls, obj)) return false;
  const bool onAvailable = pTarget == v_lvwAvailable || pTarget == v_lvwAvailable->viewport();
  TFrmControllerGroup* tile = TileForTarget(pTarget);
  if (onAvailable || tile) {
    if (Cls_CenCoOutdoorInGroup* m = MembershipOf(cls, obj)) {
      Cls_CenCoControllerGroup* from = ControlGroupRules::GroupOf(v_lists, m);
      // A membership may go back to the available list or to a different group. The tile for a new
      // group has a null group, which differs from the current one, so it accepts too.
      return onAvailable || (tile && tile->Group() != from);
    }
    // A system comes from the available list: one already in a group is dragged as its
    // membership.
    const std::vector<Cls_DuvOutPlacement*> free = ControlGroupRules::AvailableSystems(v_lists);
    Cls_DuvOutPlacement* s = SystemOf(cls, obj);
    // A free system needs a tile: dropping it back on the available list changes nothing and is
    // refused. A controller isn't found by SystemOf and is refused here as well.
    return tile && s && std::find(free.begin(), free.end(), s) != free.end();
  }
  auto* target = qobject_cast<TFrmControllerPosition*>(pTarget);
  if (!target && !IsPalette(pTarget)) return false;
  if (ControllerOf(cls, obj)) return target != nullptr;  // a palette tile onto the palette: no
  TFrmControllerPosition* source = PositionOfModel(cls, obj);
  // A record that is neither a palette controller nor a placed model ends here, as does a model
  // dropped on its own position.
  if (!source || source == target) return false;
  // A placed model may go to the palette, which removes it, or to a position in another container.
  // Moves within one group, or within the global column where the container is null, are refused.
  return !target || source->Container() != target->Container();
}

bool TFrmCentralizedControllers::Drop(QWidget* pTarget, const QMimeData* pData) {
  // Asking again guarantees what the code below takes for granted: the data decodes, a membership
  // exists for the available list, and a palette controller has a position as its target.
  if (!CanDrop(pTarget, pData)) return false;
  int cls = 0, obj = 0;
  CenCoDrag::Decode(pData, cls, obj);
  const bool onAvailable = pTarget == v_lvwAvailable || pTarget == v_lvwAvailable->viewport();
  if (onAvailable) {
    ControlGroupRules::TakeMembershipOut(v_lists, MembershipOf(cls, obj));
    Rebuild();
    return true;
  }
  if (TFrmControllerGroup* tile = TileForTarget(pTarget)) {
    // The same order as in CanDrop: an existing membership is moved, and only a record without one
    // is taken as a free system.
    if (Cls_CenCoOutdoorInGroup* m = MembershipOf(cls, obj))
      ControlGroupRules::MoveMembershipToGroup(v_lists, m, tile->Group());
    else
      ControlGroupRules::DropSystemOnGroup(v_lists, SystemOf(cls, obj), tile->Group());
    Rebuild();
    return true;
  }
  auto* target = qobject_cast<TFrmControllerPosition*>(pTarget);
  bool changed = false;
  if (Cls_CentralController* c = ControllerOf(cls, obj)) {
    // A null result means nothing was assigned, so the page isn't rebuilt and the drop counts as
    // refused.
    changed = ControlGroupRules::AssignController(v_lists, c, target->Position()) != nullptr;
  } else if (TFrmControllerPosition* source = PositionOfModel(cls, obj)) {
    const SControllerPosition from = source->Position();
    if (!target) {
      // No position as target means the palette, so the model is taken out of its place.
      ControlGroupRules::RemoveControllerModel(v_lists, from);
      changed = true;
    } else if (ControlGroupRules::AssignController(v_lists, from.model->GetController(),
                                                   target->Position(), &from)) {
      // The controller is assigned to the new place first and removed from the old one only if
      // that worked. A failed assignment leaves the model where it was.
      ControlGroupRules::RemoveControllerModel(v_lists, from);
      changed = true;
    }
  }
  if (changed) Rebuild();
  return changed;
}

// --- Buttons ---

void TFrmCentralizedControllers::RemoveControllerClick(TFrmControllerPosition* pPos) {
  if (!pPos || !pPos->Model()) return;
  ControlGroupRules::RemoveControllerModel(v_lists, pPos->Position());
  Rebuild();
}

void TFrmCentralizedControllers::EditControllerClick(TFrmControllerPosition* pPos) {
  if (!pPos || !pPos->Model()) return;
  pPos->Model()->EditUsedOptions(this, false);
  // Changed options can alter the material but not which positions exist, so recalculating is
  // enough and a full rebuild is spared.
  FillMaterialList();
}

void TFrmCentralizedControllers::RemoveGroupClick(TFrmControllerGroup* pTile) {
  if (!pTile || !pTile->Group()) return;
  // When the removal returns false, the tiles stay as they are.
  if (!ControlGroupRules::RemoveGroup(v_lists, pTile->Group(), true)) return;
  Rebuild();
}

void TFrmCentralizedControllers::EditGroupClick(TFrmControllerGroup* pTile) {
  if (!pTile || !pTile->Group()) return;
  if (!pTile->Group()->Edit(this, false, nullptr)) return;
  pTile->ShowGroup(v_lists);
  // The error mark is set from the group's present messages, without a new material calculation.
  pTile->SetHasMessages(!pTile->Group()->Messages().isEmpty());
  // The material list's box names the group too.
  const int ix = v_cmbMatList->findData(QVariant::fromValue<void*>(pTile->Group()));
  // Changing the text of an entry leaves the current index alone, so the material list isn't
  // recalculated. A group not found gives -1 and is skipped.
  if (ix >= 0) v_cmbMatList->setItemText(ix, pTile->Group()->GetName());
}

void TFrmCentralizedControllers::ToWiringClick(TFrmControllerGroup* pTile) {
  // The callback is empty until SetupFrame has supplied one, so it is tested before the call.
  if (pTile && pTile->Group() && v_showWiring) v_showWiring(pTile->Group());
}

void TFrmCentralizedControllers::MessagesClick(TFrmControllerGroup* pTile) {
  if (!pTile || !pTile->Group()) return;
  // The messages may have gone since the button was shown; the button then disappears and no empty
  // dialog opens.
  if (pTile->Group()->Messages().isEmpty())
    pTile->Btn_Messages()->hide();
  else
    pTile->Group()->DisplayMessages(this);
}

void TFrmCentralizedControllers::ShowDescription(Cls_CentralController* pController) {
  if (!pController) {
    v_mmoDescription->clear();
    return;
  }
  v_mmoDescription->setPlainText(pController->GetSeries() + QStringLiteral(" - ") +
                                 pController->GetDescription());
}
