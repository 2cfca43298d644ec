/*
 * Shows one control group at a time: its counts, its systems and splits as rows, and its wiring
 * diagram, painted at a chosen scale. The row cache v_rows and the list widget run in parallel, so
 * a row number indexes both; edits go through the ControlSplits rules and the rows are then
 * rebuilt from the group. Layout happens inside the paint, which sizes the paint box, applies a
 * scroll position left by the last zoom, and refills the list because the layout may reorder the
 * systems. Filling the list blocks its signals, so callers update the buttons themselves
 * afterwards. The page works on the lists handed to RefreshFrame, which therefore comes before any
 * group can be shown.
 */
#include "control/widgets/FrmCentralWiring.h"

#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include "base/DiagramZoom.h"
#include "base/VirtualCanvas.h"
#include "control/ControlRecords.h"
#include "project/Project.h"

namespace {

// The payload under this format is the dragged row's index as decimal text, so row 3 travels as
// "3".
QString RowMimeType() { return QStringLiteral("application/x-tamber-cenco-row"); }

// The systems list: a system row is dragged onto another system row of the same list.
class CTSystemRowsList : public QTreeWidget {
public:
  CTSystemRowsList(TFrmCentralWiring* pPage, QWidget* pParent)
      : QTreeWidget(pParent), v_page(pPage) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(false);
  }

protected:
  // Replaces the stock drag, which would remove the source row itself after a move. Here the page
  // rebuilds the list during the drop, while exec is still running, so the item pointer must not
  // be used after exec returns.
  void startDrag(Qt::DropActions) override {
    QTreeWidgetItem* item = currentItem();
    if (!item || selectedItems().size() != 1) return;
    auto* data = new QMimeData;
    data->setData(RowMimeType(), QByteArray::number(indexOfTopLevelItem(item)));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
  }
  // A row index means something only within this list, so drags from other widgets are refused
  // even if they carry the same format.
  void dragEnterEvent(QDragEnterEvent* pEvent) override {
    if (pEvent->source() == this && pEvent->mimeData()->hasFormat(RowMimeType()))
      pEvent->acceptProposedAction();
    else
      pEvent->ignore();
  }
  // Asks the page on each move without changing anything, so the cursor shows whether the row
  // under it would take the drop.
  void dragMoveEvent(QDragMoveEvent* pEvent) override {
    int from = 0, to = 0;
    if (Rows(pEvent, from, to) && v_page->CanDragRow(from, to))
      pEvent->acceptProposedAction();
    else
      pEvent->ignore();
  }
  // The base class is not called, otherwise the tree would insert rows of its own next to those
  // the page rebuilds. A refused move is ignored and leaves the list as it was.
  void dropEvent(QDropEvent* pEvent) override {
    int from = 0, to = 0;
    if (Rows(pEvent, from, to) && v_page->DragRow(from, to)) {
      pEvent->setDropAction(Qt::MoveAction);
      pEvent->accept();
    } else {
      pEvent->ignore();
    }
  }

private:
  // Reads the source row from the payload and the target from the position. Empty space below the
  // last row gives -1 and makes the result false, so a drop there does nothing; nFrom and nTo
  // count only when true is returned.
  bool Rows(QDropEvent* pEvent, int& nFrom, int& nTo) const {
    if (pEvent->source() != this || !pEvent->mimeData()->hasFormat(RowMimeType())) return false;
    bool ok = false;
    nFrom = pEvent->mimeData()->data(RowMimeType()).toInt(&ok);
    QTreeWidgetItem* at = itemAt(pEvent->position().toPoint());
    nTo = at ? indexOfTopLevelItem(at) : -1;
    return ok && nTo >= 0;
  }
  TFrmCentralWiring* v_page;
};

// Has no drawing state: each paint is handed to the page, which also sets this widget's size from
// there.
class CTWiringPaintBox : public QWidget {
public:
  CTWiringPaintBox(TFrmCentralWiring* pPage, QWidget* pParent) : QWidget(pParent), v_page(pPage) {
    setObjectName(QStringLiteral("Pbx_WiringDiagram"));
    setToolTip(QStringLiteral("Controller wiring"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    v_page->PaintDiagram(painter);
  }

private:
  TFrmCentralWiring* v_page;
};

// The caption is a QString because the arrow captions lie outside Latin-1; name and hint are
// converted from Latin-1.
QPushButton* Button(QWidget* pParent, const char* szName, const QString& szText,
                    const char* szHint) {
  auto* b = new QPushButton(szText, pParent);
  b->setObjectName(QString::fromLatin1(szName));
  b->setToolTip(QString::fromLatin1(szHint));
  return b;
}

}  // namespace

TFrmCentralWiring::TFrmCentralWiring(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FrmCentralWiring"));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Control group"), this));
  v_cmbGroups = new QComboBox(this);
  v_cmbGroups->setObjectName(QStringLiteral("Cmb_Groups"));
  v_cmbGroups->setMinimumWidth(180);
  bar->addWidget(v_cmbGroups);
  v_btnMessages = Button(this, "Btn_Messages", QStringLiteral("!"), "Show error messages");
  v_btnMessages->setFixedSize(28, 28);
  v_btnMessages->hide();
  bar->addWidget(v_btnMessages);
  bar->addStretch(1);
  bar->addWidget(new QLabel(QStringLiteral("Scale %"), this));
  v_cmbScale = new QComboBox(this);
  v_cmbScale->setObjectName(QStringLiteral("Cmb_Scale"));
  v_cmbScale->setToolTip(QStringLiteral("Diagram scale"));
  v_cmbScale->setEditable(true);
  v_cmbScale->setInsertPolicy(QComboBox::NoInsert);
  v_cmbScale->setCompleter(nullptr);  // "5" means 5, not the item "50"
  v_cmbScale->addItems({QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                        QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"),
                        QStringLiteral("75"), QStringLiteral("100")});
  bar->addWidget(v_cmbScale);
  bar->addSpacing(8);
  v_btnFit =
      Button(this, "Btn_FitWindow", QStringLiteral("Fit Window"), "Fit the diagram in the window");
  bar->addWidget(v_btnFit);
  main->addLayout(bar);

  auto* body = new QHBoxLayout;
  v_sbxDiagram = new QScrollArea(this);
  v_sbxDiagram->setObjectName(QStringLiteral("Sbx_WiringDiagram"));
  // The page sizes the paint box to the scaled diagram; with a resizable widget the scroll area
  // would override that size.
  v_sbxDiagram->setWidgetResizable(false);
  v_sbxDiagram->setBackgroundRole(QPalette::Base);
  // Created without a parent because setWidget hands it to the scroll area, which then owns it.
  v_pbxDiagram = new CTWiringPaintBox(this, nullptr);
  // Not empty on purpose: a widget of zero size gets no paint event, and the diagram's size is
  // worked out only in the paint.
  v_pbxDiagram->resize(1, 1);
  v_sbxDiagram->setWidget(v_pbxDiagram);
  // Filters installed last run first, so the page sees Ctrl+wheel before the scroll area scrolls
  // with it.
  v_sbxDiagram->viewport()->installEventFilter(this);
  body->addWidget(v_sbxDiagram, 1);

  auto* side = new QWidget(this);
  side->setFixedWidth(250);
  auto* sideCol = new QVBoxLayout(side);
  sideCol->setContentsMargins(0, 0, 0, 0);
  auto* counts = new QGridLayout;
  // Returns caption and value together; the caption matters only for "# addressed", which
  // RefreshFrame hides along with its value.
  auto count = [side, counts](int nRow, const char* szCaption, const char* szName) {
    auto* caption = new QLabel(QString::fromLatin1(szCaption), side);
    auto* value = new QLabel(side);
    value->setObjectName(QString::fromLatin1(szName));
    counts->addWidget(caption, nRow, 0);
    counts->addWidget(value, nRow, 1);
    return std::pair{caption, value};
  };
  v_lblOutdoors = count(0, "# outdoors", "Lbl_NbOutdoors").second;
  v_lblIndoors = count(1, "# indoors", "Lbl_NbIndoors").second;
  std::tie(v_capAddressed, v_lblAddressed) = count(2, "# addressed", "Lbl_NbAddressed");
  counts->setColumnStretch(1, 1);
  sideCol->addLayout(counts);
  v_lvwSystems = new CTSystemRowsList(this, side);
  v_lvwSystems->setObjectName(QStringLiteral("Lvw_Systems"));
  v_lvwSystems->setToolTip(QStringLiteral("Systems in control group"));
  v_lvwSystems->setHeaderLabels(
      {QStringLiteral("System"), QStringLiteral("# ind"), QStringLiteral("# addr")});
  v_lvwSystems->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  v_lvwSystems->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  sideCol->addWidget(v_lvwSystems, 1);
  auto* buttons = new QGridLayout;
  v_btnAddSplit = Button(side, "Btn_AddSplit", QStringLiteral("Add Split"),
                         "Add a split in the calculation of F1/F2 groups");
  v_btnRemoveSplit =
      Button(side, "Btn_RemoveSplit", QStringLiteral("Remove Split"), "Remove the selected split");
  v_btnUp =
      Button(side, "Btn_Up", QString(QChar(0x25B2)), "Move selected system before previous split");
  v_btnDown =
      Button(side, "Btn_Down", QString(QChar(0x25BC)), "Move selected system after next split");
  buttons->addWidget(v_btnAddSplit, 0, 0);
  buttons->addWidget(v_btnRemoveSplit, 0, 1);
  buttons->addWidget(v_btnUp, 1, 0);
  buttons->addWidget(v_btnDown, 1, 1);
  sideCol->addLayout(buttons);
  body->addWidget(side);
  main->addLayout(body, 1);

  connect(v_cmbGroups, &QComboBox::currentIndexChanged, this, [this] { ShowSelectedGroup(); });
  // Fires for typed text as well as for a picked item, so the diagram follows each keystroke that
  // gives a usable scale.
  connect(v_cmbScale, &QComboBox::currentTextChanged, this, [this] { ScaleChange(); });
  connect(v_cmbScale->lineEdit(), &QLineEdit::editingFinished, this, [this] { ShowScale(); });
  connect(v_btnFit, &QPushButton::clicked, this, [this] { FitWindowClick(); });
  connect(v_btnMessages, &QPushButton::clicked, this, [this] { MessagesClick(); });
  connect(v_btnAddSplit, &QPushButton::clicked, this, [this] { AddSplitClick(); });
  connect(v_btnRemoveSplit, &QPushButton::clicked, this, [this] { RemoveSplitClick(); });
  connect(v_btnUp, &QPushButton::clicked, this, [this] { UpClick(); });
  connect(v_btnDown, &QPushButton::clicked, this, [this] { DownClick(); });
  connect(v_lvwSystems, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

TFrmCentralWiring::~TFrmCentralWiring() = default;

// Hooks the widgets that have a hint at this moment; one given a tooltip later gets no filter here
// and reports no hint.
void TFrmCentralWiring::SetupFrame() {
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) w->installEventFilter(this);
  v_lblOutdoors->clear();
  v_lblIndoors->clear();
  v_lblAddressed->clear();
  {
    const QSignalBlocker block(v_cmbScale);
    v_cmbScale->setEditText(QString::number(v_scale));
  }
  UpdateButtons();
}

void TFrmCentralWiring::RefreshFrame(const SCenCoLists& lists) {
  v_lists = lists;
  // Without a project the addressed count stays visible.
  const bool allAddressed = lists.project && lists.project->GetAllIndoorsHaveGroupAddress();
  v_capAddressed->setVisible(!allAddressed);
  v_lblAddressed->setVisible(!allAddressed);
  {
    // Clearing and filling would change the current index several times; blocked, the page is
    // shown just once, at the end.
    const QSignalBlocker block(v_cmbGroups);
    v_cmbGroups->clear();
    if (lists.groups)
      for (Cls_CenCoControllerGroup* g : lists.groups->As<Cls_CenCoControllerGroup>())
        v_cmbGroups->addItem(g->GetName(), QVariant::fromValue<void*>(g));
    if (v_cmbGroups->count() > 0) v_cmbGroups->setCurrentIndex(0);
  }
  ShowSelectedGroup();
}

// A group that is not in the box leaves the selection as it is. The page is shown explicitly
// because the signal is blocked, and so it is also refreshed when the group was already current.
void TFrmCentralWiring::SelectGroup(Cls_CenCoControllerGroup* pGroup) {
  const int ix = v_cmbGroups->findData(QVariant::fromValue<void*>(pGroup));
  {
    const QSignalBlocker block(v_cmbGroups);
    if (ix >= 0) v_cmbGroups->setCurrentIndex(ix);
  }
  ShowSelectedGroup();
}

// The box keeps plain pointers, so a group that has left the list since the box was filled counts
// as no selection. Callers must expect null, which an empty box gives too.
Cls_CenCoControllerGroup* TFrmCentralWiring::SelectedGroup() const {
  auto* g = static_cast<Cls_CenCoControllerGroup*>(v_cmbGroups->currentData().value<void*>());
  return g && v_lists.groups && v_lists.groups->Contains(g) ? g : nullptr;
}

void TFrmCentralWiring::ShowSelectedGroup() {
  Cls_CenCoControllerGroup* g = SelectedGroup();
  if (g) {
    const ControlGroupRules::SCenCoCounts n = ControlGroupRules::WiringPageCounts(v_lists, g);
    v_lblOutdoors->setText(QString::number(n.outdoors));
    v_lblIndoors->setText(QString::number(n.indoors));
    v_lblAddressed->setText(QString::number(n.addressed));
    v_btnMessages->setVisible(!g->Messages().isEmpty());
  } else {
    v_lblOutdoors->clear();
    v_lblIndoors->clear();
    v_lblAddressed->clear();
    v_btnMessages->hide();
  }
  // The rows come before the buttons, since the button states are derived from v_rows and the
  // selected row.
  FillSystemList();
  Repaint();
  UpdateButtons();
}

// Without a group the box shrinks to 1 x 1, so no scroll range of the former diagram remains. With
// a group the size is left to the paint that update() schedules.
void TFrmCentralWiring::Repaint() {
  if (!SelectedGroup()) v_pbxDiagram->resize(1, 1);
  v_pbxDiagram->update();
}

// --- The systems list ---

int TFrmCentralWiring::SelectedRow() const {
  QTreeWidgetItem* item = v_lvwSystems->currentItem();
  // An item can stay current after the selection is cleared, so being current is not enough;
  // StoreMove relies on getting -1 then.
  return item && item->isSelected() ? v_lvwSystems->indexOfTopLevelItem(item) : -1;
}

void TFrmCentralWiring::SelectRow(int nRow) {
  if (nRow < 0 || nRow >= v_lvwSystems->topLevelItemCount()) return;
  v_lvwSystems->setCurrentItem(v_lvwSystems->topLevelItem(nRow));
}

void TFrmCentralWiring::FillSystemList() {
  // The selected row stays selected: a system row by its membership, a split by its place.
  const int oldRow = SelectedRow();
  // Copied before v_rows is replaced below, as the old row number says nothing about the new rows.
  const SCenCoSystemRow oldSel =
      oldRow >= 0 && oldRow < static_cast<int>(v_rows.size()) ? v_rows[oldRow] : SCenCoSystemRow{};
  v_rows = ControlSplits::FillSystemRows(SelectedGroup(), v_lists.systems);
  // Keeps itemSelectionChanged from updating the buttons while the list is half filled.
  const QSignalBlocker block(v_lvwSystems);
  v_lvwSystems->clear();
  int select = -1;
  for (int i = 0; i < static_cast<int>(v_rows.size()); ++i) {
    auto* item = new QTreeWidgetItem(v_lvwSystems, ControlSplits::RowTexts(v_rows[i]));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // With a split selected at row 2, row 2 is selected again only if it is still a split; a
    // selected system is found wherever it now stands.
    if (oldRow >= 0 && (oldSel.IsSplit() ? i == oldRow && v_rows[i].IsSplit()
                                         : v_rows[i].membership == oldSel.membership))
      select = i;
  }
  for (int c = 0; c < 3; ++c) v_lvwSystems->resizeColumnToContents(c);
  // Zero width hides the address column in the same case in which RefreshFrame hides the addressed
  // count.
  if (v_lists.project && v_lists.project->GetAllIndoorsHaveGroupAddress())
    v_lvwSystems->setColumnWidth(2, 0);
  if (select >= 0) SelectRow(select);
}

void TFrmCentralWiring::UpdateButtons() {
  const SCenCoSplitButtons b =
      ControlSplits::UpdateButtons(v_rows, SelectedRow(), SelectedGroup() != nullptr);
  v_btnAddSplit->setEnabled(b.addSplit);
  v_btnRemoveSplit->setEnabled(b.removeSplit);
  v_btnUp->setEnabled(b.up);
  v_btnDown->setEnabled(b.down);
}

void TFrmCentralWiring::AddSplitClick() {
  // AddSplit also gets -1 when nothing is selected and has to refuse it, because the row is used
  // as an index right after.
  if (!SelectedGroup() || !ControlSplits::AddSplit(v_rows, SelectedRow())) return;
  // A copy, since FillSystemList replaces v_rows. The system is then found by membership, as its
  // row number may have shifted.
  const SCenCoSystemRow moved = v_rows[SelectedRow()];
  FillSystemList();
  for (int i = 0; i < static_cast<int>(v_rows.size()); ++i)
    if (v_rows[i].membership == moved.membership) SelectRow(i);
  Repaint();
  UpdateButtons();
}

void TFrmCentralWiring::RemoveSplitClick() {
  const int row = SelectedRow();
  if (!SelectedGroup() || !ControlSplits::RemoveSplit(v_rows, row)) return;
  // The row after the split takes over the selection, so a successful RemoveSplit must leave a row
  // at row + 1. With the split at row 2, the system from row 3 moves up to row 2 and is selected
  // there.
  const SCenCoSystemRow next = v_rows[row + 1];
  FillSystemList();
  for (int i = 0; i < static_cast<int>(v_rows.size()); ++i)
    if (v_rows[i].membership == next.membership) SelectRow(i);
  Repaint();
  UpdateButtons();
}

// Expects v_rows already in the new order. The order must be stored first, because
// ShowSelectedGroup rebuilds v_rows from the group and would otherwise undo the move. The moved
// row must be a copy, not a reference into v_rows, for the same reason.
void TFrmCentralWiring::StoreMove(const SCenCoSystemRow& moved) {
  ControlSplits::StoreSystemOrder(SelectedGroup(), v_rows);
  {
    // The list still shows the old order while v_rows has the new one. After a move from row 3 to
    // row 1, the selected row 3 would now name a different system, and FillSystemList would keep
    // that one selected.
    const QSignalBlocker block(v_lvwSystems);
    v_lvwSystems->clearSelection();
  }
  ShowSelectedGroup();
  for (int i = 0; i < static_cast<int>(v_rows.size()); ++i)
    if (v_rows[i].membership == moved.membership) SelectRow(i);
  UpdateButtons();
}

void TFrmCentralWiring::UpClick() {
  const int row = SelectedRow();
  if (!SelectedGroup() || row < 0) return;
  // Taken before MoveUp, which reorders v_rows, so the index would then point at another row.
  const SCenCoSystemRow moved = v_rows[row];
  if (ControlSplits::MoveUp(v_rows, row)) StoreMove(moved);
}

void TFrmCentralWiring::DownClick() {
  const int row = SelectedRow();
  if (!SelectedGroup() || row < 0) return;
  const SCenCoSystemRow moved = v_rows[row];
  if (ControlSplits::MoveDown(v_rows, row)) StoreMove(moved);
}

bool TFrmCentralWiring::CanDragRow(int nFrom, int nTo) const {
  return SelectedGroup() && ControlSplits::CanDragTo(v_rows, nFrom, nTo);
}

bool TFrmCentralWiring::DragRow(int nFrom, int nTo) {
  // The same test as during the drag, repeated before v_rows is changed, so a direct call obeys
  // the same rule.
  if (!CanDragRow(nFrom, nTo)) return false;
  const SCenCoSystemRow moved = v_rows[nFrom];
  if (!ControlSplits::DragTo(v_rows, nFrom, nTo)) return false;
  StoreMove(moved);
  return true;
}

// --- Zoom ---

void TFrmCentralWiring::ZoomBy(int nStep, QPoint point) { Zoom(nStep, point, false); }

// Changes v_scale through DiagramZoom and gets back the scroll position that goes with it; a
// refused step leaves scale, text and scroll alone.
void TFrmCentralWiring::Zoom(int nStep, QPoint point, bool bTyped) {
  QPoint scroll(v_sbxDiagram->horizontalScrollBar()->value(),
                v_sbxDiagram->verticalScrollBar()->value());
  if (!DiagramZoom::ZoomBy(v_scale, nStep, point, scroll)) return;
  // While the user types into the scale box the text stays as typed; it shows the scale
  // once the typing ends.
  if (!bTyped) ShowScale();
  // Kept for the paint: until the paint box has its new size, the scroll bars would clamp the
  // position to the old range.
  v_pendingScroll = scroll;
  Repaint();
}

void TFrmCentralWiring::ShowScale() {
  if (v_cmbScale->currentText() == QString::number(v_scale)) return;
  // Without the block, writing the text would come back through ScaleChange.
  const QSignalBlocker block(v_cmbScale);
  v_cmbScale->setEditText(QString::number(v_scale));
}

void TFrmCentralWiring::ScaleChange() {
  const int wanted = DiagramZoom::FromText(v_cmbScale->currentText());
  // The typed scale is absolute and becomes a step: at 100, typing 50 gives -50. The point (0, 0)
  // is the top left corner of the view.
  if (wanted != v_scale) Zoom(wanted - v_scale, QPoint(0, 0), true);
}

void TFrmCentralWiring::FitWindowClick() {
  Cls_CenCoControllerGroup* g = SelectedGroup();
  if (!g) return;
  int w = 0, h = 0;
  // Width and height come back unscaled, as the paint multiplies them by the scale, so the fit
  // does not depend on the size drawn now.
  g->CalculateWiringDiagram(w, h, v_lists.systems, v_lists.globalModels, false);
  const QSize client = v_sbxDiagram->viewport()->size();
  const int fit = DiagramZoom::FitScale(w, h, client.width(), client.height(), v_scale);
  if (fit != v_scale) ZoomBy(fit - v_scale, QPoint(0, 0));
}

// The messages may have gone since the button was shown; then the click just hides it.
void TFrmCentralWiring::MessagesClick() {
  Cls_CenCoControllerGroup* g = SelectedGroup();
  if (g && !g->Messages().isEmpty())
    g->DisplayMessages(this);
  else
    v_btnMessages->hide();
}

// Hint events are reported and passed on, so the widgets still handle them.
bool TFrmCentralWiring::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if ((pEvent->type() == QEvent::Enter || pEvent->type() == QEvent::FocusIn) && v_onEnter)
    if (auto* w = qobject_cast<QWidget*>(pWatched); w && !w->toolTip().isEmpty()) v_onEnter(w);
  if (pWatched == v_sbxDiagram->viewport() && pEvent->type() == QEvent::Wheel) {
    auto* e = static_cast<QWheelEvent*>(pEvent);
    // Ctrl must be the sole modifier and no mouse button down; other wheel events scroll as usual.
    // Each event zooms one step, however large its delta, and is consumed even with no vertical
    // delta.
    if (e->modifiers() == Qt::ControlModifier && e->buttons() == Qt::NoButton) {
      const QPoint at = e->position().toPoint();
      if (v_sbxDiagram->viewport()->rect().contains(at) && e->angleDelta().y() != 0)
        ZoomBy(e->angleDelta().y() > 0 ? DiagramZoom::kWheelStep : -DiagramZoom::kWheelStep, at);
      return true;
    }
  }
  return QWidget::eventFilter(pWatched, pEvent);
}

// --- Drawing ---

void TFrmCentralWiring::PaintDiagram(QPainter& painter) {
  Cls_CenCoControllerGroup* g = SelectedGroup();
  if (!g) return;
  QFont f = painter.font();
  // Qt needs a pixel size above zero, while the font height may be negative or round down to
  // nothing at a small scale.
  f.setPixelSize(std::max(1, std::abs(DiagramZoom::FontHeight(v_scale))));
  painter.setFont(f);
  CTVirtualCanvas canvas(&painter);
  canvas.SetScale(v_scale / 100.0);
  int w = 0, h = 0;
  g->CalculateWiringDiagram(w, h, v_lists.systems, v_lists.globalModels, true);
  // Layout size times scale, rounded: a width of 333 at 50 percent gives 166.5, hence 167 pixels.
  const QSize range(static_cast<int>(std::lround(w * v_scale / 100.0)),
                    static_cast<int>(std::lround(h * v_scale / 100.0)));
  // Resizing brings on another paint; that one finds the size matching and does not resize again.
  if (v_pbxDiagram->size() != range) v_pbxDiagram->resize(range.expandedTo(QSize(1, 1)));
  // An x of -1 means no scroll is waiting. The position is applied after the resize, when the
  // scroll bars have their new range.
  if (v_pendingScroll.x() >= 0) {
    const QSize client = v_sbxDiagram->viewport()->size();
    // Each axis is set only if the position can be reached: a range of 1000 in a view of 600
    // allows up to 400. Beyond that the bar stays where the resize left it.
    if (v_pendingScroll.x() <= range.width() - client.width())
      v_sbxDiagram->horizontalScrollBar()->setValue(v_pendingScroll.x());
    if (v_pendingScroll.y() <= range.height() - client.height())
      v_sbxDiagram->verticalScrollBar()->setValue(v_pendingScroll.y());
    v_pendingScroll = QPoint(-1, -1);
  }
  g->DrawOn(&canvas, v_lists.systems, v_lists.globalModels);
  canvas.RestoreProperties();
  // The calculation may have put the systems in another order.
  FillSystemList();
  // Only the list and buttons are refreshed here; calling ShowSelectedGroup instead would schedule
  // a repaint from within each paint, without end.
  UpdateButtons();
}
