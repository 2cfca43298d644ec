/*
 * Builds the indoor unit page: the refrigerant and group choices, an explanation, the device list
 * with its command buttons, and a one-line error memo. The list's mouse, key and drag events, and
 * the signals joined in ConnectEvents for choosing, adding, editing and deleting, are passed on to
 * the main window's implementation object. That object arrives through Initialize; until then the
 * list keeps its events to itself and the buttons are not connected. Import and export run here
 * instead, on the project the implementation answers, with IndoorCsv doing the file work and
 * supplying the messages.
 */
#include "ui/FrmIU.h"

#include <QApplication>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/BaseMsg.h"
#include "base/widgets/MemoLines.h"
#include "project/CatalogCache.h"
#include "project/IndoorCsv.h"
#include "project/IndoorListRow.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "ui/Explain.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"

namespace {

constexpr int kExplainTopicAbbreviations = 7;
// Captions and patterns alternate between bars; QtFileFilter converts this form before it goes
// into a chooser request.
constexpr const char* kCsvFilter = "CSV files (*.csv)|*.csv|All files (*.*)|*.*";

// Three entries: the second is two adjacent literals that the compiler joins. A comma between them
// would make a fourth line and change the height worked out from the count.
const char* const kExplainLines[] = {
    "How to add indoor devices:",
    "Select the command buttons to add indoor units and other devices. Drag and drop devices to "
    "change the order.",
    "It is possible to select the outdoor units tab as soon as a device is added."};

// The hint serves as both caption and tooltip. The button is made without a parent and gets one
// when the layout holding it is installed on the frame.
QToolButton* PictureButton(const char* szName, QStyle::StandardPixmap icon, const char* szHint,
                           bool bFlat = false) {
  auto* b = new QToolButton;
  b->setObjectName(QString::fromLatin1(szName));
  b->setIcon(QApplication::style()->standardIcon(icon));
  b->setText(QString::fromLatin1(szHint));
  b->setToolTip(QString::fromLatin1(szHint));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(bFlat);
  return b;
}

// The folder of the file dialogs: the preferred project folder when it exists.
QString PreferenceFolder() {
  const QString folder = CTPreferences::Values().projectPath;
  return (!folder.isEmpty() && QDir(folder).exists()) ? folder : QString();
}

}  // namespace

// Answers 1 near the upper edge, 2 near the lower one and 0 between. With a height of 200 and an
// edge of 20, 19 gives 1, 20 to 179 give 0, and 180 gives 2. Points outside the list count as near
// the edge they passed, and in a list too low for both zones the upper one wins.
int ListScrollDirection(int nY, int nHeight, int nEdge) {
  if (nY < nEdge) return 1;
  if (nY >= nHeight - nEdge) return 2;
  return 0;
}

// --- The list ---

CTIndoorListView::CTIndoorListView(QWidget* pParent) : QTreeWidget(pParent) {
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  // Lets the view measure one row and use that height for the rest, so rows of differing heights
  // must not be put in this list.
  setUniformRowHeights(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setDropIndicatorShown(true);
  // Columns keep the widths they are given (a column with nothing to say gets none).
  header()->setStretchLastSection(false);
  // The header emits sectionClicked only for clickable sections, and ConnectEvents relies on that
  // signal for Lvw_IUColumnClick.
  header()->setSectionsClickable(true);
}

// The base class goes first so that the selection already reflects the click when the controller
// is told. v_impl is null until SetController has been called, hence the test.
void CTIndoorListView::mousePressEvent(QMouseEvent* pEvent) {
  QTreeWidget::mousePressEvent(pEvent);
  if (v_impl) v_impl->Lvw_IUMouseDown(pEvent->button(), pEvent->position().toPoint());
}

void CTIndoorListView::keyReleaseEvent(QKeyEvent* pEvent) {
  QTreeWidget::keyReleaseEvent(pEvent);
  if (v_impl) v_impl->Lvw_IUKeyUp(pEvent->key(), pEvent->modifiers());
}

void CTIndoorListView::dragEnterEvent(QDragEnterEvent* pEvent) {
  // Only the list's own rows are dragged here.
  if (pEvent->source() == this)
    pEvent->acceptProposedAction();
  else
    pEvent->ignore();
}

// The base class is left out, so the controller alone decides whether the point under the mouse
// takes a drop. accept starts as false, which refuses a drag from another widget and any drag
// before a controller is set.
void CTIndoorListView::dragMoveEvent(QDragMoveEvent* pEvent) {
  bool accept = false;
  if (pEvent->source() == this && v_impl)
    v_impl->Lvw_IUDragOver(pEvent->position().toPoint(), accept);
  if (accept)
    pEvent->acceptProposedAction();
  else
    pEvent->ignore();
}

void CTIndoorListView::dragLeaveEvent(QDragLeaveEvent* pEvent) {
  // Leaving through the top or bottom edge keeps the list scrolling toward the mouse.
  QTreeWidget::dragLeaveEvent(pEvent);
}

// The controller gets just the drop point, in viewport coordinates, and has to know by itself
// which rows are being moved. The base class is not called because it would insert the dragged
// items on its own.
void CTIndoorListView::dropEvent(QDropEvent* pEvent) {
  if (pEvent->source() != this || !v_impl) {
    pEvent->ignore();
    return;
  }
  v_impl->Lvw_IUDragDrop(pEvent->position().toPoint());
  // The rows are moved by the window; a move action would make the view remove the dragged
  // rows once more.
  pEvent->setDropAction(Qt::CopyAction);
  pEvent->accept();
}

// The base call runs the whole drag and returns only after the drop or a cancel. Lvw_IUEndDrag
// therefore follows Lvw_IUDragDrop, and it is also called when nothing was dropped, which makes it
// the place to end whatever the drag started.
void CTIndoorListView::startDrag(Qt::DropActions supportedActions) {
  QTreeWidget::startDrag(supportedActions);
  if (v_impl) v_impl->Lvw_IUEndDrag();
}

// --- The error memo ---

CTErrorMemo::CTErrorMemo(QWidget* pParent) : QPlainTextEdit(pParent) {
  setObjectName(QStringLiteral("Txt_Error"));
  setReadOnly(true);
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  QPalette pal = palette();
  pal.setColor(QPalette::Text, QColor::fromRgb(TFrmIU::kErrorColour));
  // The background takes the window colour, so the memo blends into its surroundings and only the
  // coloured text stands out.
  pal.setColor(QPalette::Base, pal.color(QPalette::Window));
  setPalette(pal);
  // One line high from the start: the status bar takes its height from the memo also while it
  // is hidden.
  setFixedHeight(OneLineHeight());
  hide();
}

// The height the memo needs beyond its text: the document's margin above and below, plus the
// widget's own. With a document margin of 4 and no contents margins that is 8, so a line spacing
// of 15 makes OneLineHeight 23.
int CTErrorMemo::Margins() const {
  return int(document()->documentMargin() * 2) + contentsMargins().top() +
         contentsMargins().bottom();
}

int CTErrorMemo::OneLineHeight() const { return fontMetrics().lineSpacing() + Margins(); }

void CTErrorMemo::ShowText(const QString& szText) {
  setPlainText(szText);
  // As high as one line of its text: a longer text scrolls.
  setFixedHeight(OneLineHeight());
  // Asks for enough width to show the text unwrapped, up to 900 pixels. With margins of 8, a text
  // 300 wide asks for 332; one 1000 wide is held to 900, wraps, and then needs the scroll bar.
  setMinimumWidth(qMin(fontMetrics().horizontalAdvance(szText) + 2 * Margins() + 16, 900));
  UpdateScrollBar();
  show();
}

// Wrapping depends on the width, so the need for a scroll bar is worked out anew on each resize,
// not only when the text changes.
void CTErrorMemo::resizeEvent(QResizeEvent* pEvent) {
  QPlainTextEdit::resizeEvent(pEvent);
  UpdateScrollBar();
}

void CTErrorMemo::UpdateScrollBar() {
  // The memo shows one line: a text of one line at the memo's width needs no scroll bar,
  // although the memo's document reckons its margin below the line as more to scroll to.
  const int lines = MemoLines::WrappedLineCount(this, MemoLines::TextWidth(this, width()));
  const Qt::ScrollBarPolicy policy = lines > 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  // Set only when it differs, because a new policy lays the scroll area out again and can lead
  // back into resizeEvent.
  if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
}

// --- The frame ---

TFrmIU::TFrmIU(QWidget* pOwner) : QWidget(pOwner) {
  setObjectName(QStringLiteral("Ctl_IU"));

  Lbl_Refrigerant = new QLabel(QStringLiteral("Refrigerant"));
  Lbl_Refrigerant->setObjectName(QStringLiteral("Lbl_Refrigerant"));
  Cmb_Refrigerant = new QComboBox;
  Cmb_Refrigerant->setObjectName(QStringLiteral("Cmb_Refrigerant"));
  Cmb_Refrigerant->setToolTip(QStringLiteral("Choose the refrigerant used"));
  Lbl_Refrigerant->setBuddy(Cmb_Refrigerant);
  Lbl_OUGroup = new QLabel(QStringLiteral("Outdoor unit group"));
  Lbl_OUGroup->setObjectName(QStringLiteral("Lbl_OUGroup"));
  Cmb_OUGroup = new QComboBox;
  Cmb_OUGroup->setObjectName(QStringLiteral("Cmb_OUGroup"));
  Cmb_OUGroup->setToolTip(QStringLiteral("Choose the outdoor unit group used"));
  Lbl_OUGroup->setBuddy(Cmb_OUGroup);

  Pnl_ExplainIndoor = new QWidget;
  Pnl_ExplainIndoor->setObjectName(QStringLiteral("Pnl_ExplainIndoor"));
  // Disabling the panel disables the memo inside it as well, so the explanation cannot be clicked
  // into or selected.
  Pnl_ExplainIndoor->setEnabled(false);
  Txt_ExplainIndoor = new QPlainTextEdit;
  Txt_ExplainIndoor->setObjectName(QStringLiteral("Txt_ExplainIndoor"));
  Txt_ExplainIndoor->setReadOnly(true);
  Txt_ExplainIndoor->setFrameShape(QFrame::NoFrame);
  Txt_ExplainIndoor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  {
    QPalette pal = Txt_ExplainIndoor->palette();
    // The memo is drawn with the Disabled colours because its panel is disabled. Giving all three
    // groups the same background and the active text colour keeps the explanation from being
    // greyed out.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(g, QPalette::Base, QColor::fromRgb(kExplainColour));
      pal.setColor(g, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    }
    Txt_ExplainIndoor->setPalette(pal);
  }
  // A hidden store for the explanation: Initialize copies its entries into the visible memo. It is
  // in no layout, so it needs the frame as its parent to be owned.
  Lbx_ExplainIndoor = new QListWidget(this);
  Lbx_ExplainIndoor->setObjectName(QStringLiteral("Lbx_ExplainIndoor"));
  for (const char* line : kExplainLines) Lbx_ExplainIndoor->addItem(QString::fromLatin1(line));
  Lbx_ExplainIndoor->hide();
  auto* explainLayout = new QVBoxLayout(Pnl_ExplainIndoor);
  explainLayout->setContentsMargins(0, 0, 0, 0);
  explainLayout->addWidget(Txt_ExplainIndoor);
  // One line more than there are entries leaves room for a wrapped one, as the memo has no
  // vertical scroll bar. Three entries at a line spacing of 15 give 4 * 15 + 12 = 72.
  const int lines = Lbx_ExplainIndoor->count() + 1;
  Txt_ExplainIndoor->setFixedHeight(Txt_ExplainIndoor->fontMetrics().lineSpacing() * lines + 12);

  // Owned by the frame but added to none of the layouts below.
  Txt_Error = new CTErrorMemo(this);

  Lvw_IU = new CTIndoorListView;
  Lvw_IU->setObjectName(QStringLiteral("Lvw_IU"));
  Lvw_IU->setToolTip(QStringLiteral("Overview of all defined indoor units"));
  QStringList headers;
  for (const char* c : kIndoorListCaptions) headers << QString::fromLatin1(c);
  Lvw_IU->setHeaderLabels(headers);

  Btn_AddIU = PictureButton("Btn_AddIU", QStyle::SP_FileDialogNewFolder, "Add indoor units");
  Btn_AddHux = PictureButton("Btn_AddHux", QStyle::SP_FileDialogListView, "Add other devices");
  Btn_EditIU =
      PictureButton("Btn_EditIU", QStyle::SP_FileDialogDetailedView, "Edit the selected device");
  Btn_DelIU = PictureButton("Btn_DelIU", QStyle::SP_TrashIcon, "Delete the selected device");
  Btn_ImportIU = PictureButton("Btn_ImportIU", QStyle::SP_DialogOpenButton, "Import indoor units");
  Btn_ExportIU = PictureButton("Btn_ExportIU", QStyle::SP_DialogSaveButton, "Export indoor units");
  Btn_HelpOnDischarge = PictureButton("Btn_HelpOnDischarge", QStyle::SP_MessageBoxQuestion,
                                      "Explain abbreviations", true);
  // Nothing to edit or delete yet.
  Btn_EditIU->setEnabled(false);
  Btn_DelIU->setEnabled(false);

  // Set to 150 ms but not started here; each timeout goes to the implementation's
  // Tmr_ListScrollerTimer.
  Tmr_ListScroller = new QTimer(this);
  Tmr_ListScroller->setObjectName(QStringLiteral("Tmr_ListScroller"));
  Tmr_ListScroller->setInterval(150);

  // Choices and explanation on top, the list with its command column below, the file
  // commands under the list.
  auto* choices = new QGridLayout;
  choices->addWidget(Lbl_Refrigerant, 0, 0);
  choices->addWidget(Cmb_Refrigerant, 0, 1);
  choices->addWidget(Lbl_OUGroup, 1, 0);
  choices->addWidget(Cmb_OUGroup, 1, 1);
  choices->setColumnStretch(2, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(choices);
  top->addWidget(Pnl_ExplainIndoor, 1);

  // The command buttons one below the other, all as wide as the widest; a hidden one leaves
  // no gap.
  auto* commands = new QVBoxLayout;
  for (QToolButton* b : {Btn_AddIU, Btn_AddHux, Btn_EditIU, Btn_DelIU}) {
    // Expanding across lets each button fill the column, whose width is that of the widest one;
    // Fixed keeps their heights unchanged.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    commands->addWidget(b);
  }
  commands->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(Lvw_IU, 1);
  middle->addLayout(commands);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Btn_ImportIU);
  bottom->addWidget(Btn_ExportIU);
  bottom->addStretch();
  bottom->addWidget(Btn_HelpOnDischarge);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(top);
  outer->addLayout(middle, 1);
  outer->addLayout(bottom);
}

// Must run before the page can react to anything. The signals are connected only while no
// implementation was set before, since connecting twice would run each handler twice per click. A
// call with null connects nothing, and the next call still counts as the first.
void TFrmIU::Initialize(CTNolraTamberMainImpl* pImpl) {
  QStringList lines;
  for (int i = 0; i < Lbx_ExplainIndoor->count(); ++i) lines << Lbx_ExplainIndoor->item(i)->text();
  for (const QString& line : lines) Txt_ExplainIndoor->appendPlainText(line);
  const bool first = !v_implementation;
  v_implementation = pImpl;
  Lvw_IU->SetController(pImpl);
  if (first) ConnectEvents();
}

void TFrmIU::ConnectEvents() {
  CTNolraTamberMainImpl* impl = v_implementation;
  if (!impl) return;
  // activated is emitted for the user's choice and not when the program sets the index, so filling
  // the box does not run the handler. Passing impl as the context object makes Qt drop the
  // connection when impl is destroyed, which protects the captured pointer.
  connect(Cmb_Refrigerant, &QComboBox::activated, impl, [impl] { impl->Cmb_RefrigerantClick(); });
  connect(Cmb_OUGroup, &QComboBox::activated, impl, [impl] { impl->Cmb_OUGroupClick(); });
  connect(Btn_AddIU, &QToolButton::clicked, impl, [impl] { impl->Btn_AddIUClick(); });
  connect(Btn_AddHux, &QToolButton::clicked, impl, [impl] { impl->Btn_AddHuxClick(); });
  connect(Btn_EditIU, &QToolButton::clicked, impl, [impl] { impl->Btn_EditIUClick(); });
  connect(Btn_DelIU, &QToolButton::clicked, impl, [impl] { impl->Btn_DelIUClick(); });
  connect(Btn_ImportIU, &QToolButton::clicked, this, &TFrmIU::Btn_ImportIUClick);
  connect(Btn_ExportIU, &QToolButton::clicked, this, &TFrmIU::Btn_ExportIUClick);
  connect(Btn_HelpOnDischarge, &QToolButton::clicked, this,
          [this] { TFrm_Explain::Explain(this, kExplainTopicAbbreviations, Lvw_IU); });
  connect(Lvw_IU, &QTreeWidget::itemClicked, impl, [impl] { impl->Lvw_IUClick(); });
  // A double click on a row takes the same path as the edit button.
  connect(Lvw_IU, &QTreeWidget::itemDoubleClicked, impl, [impl] { impl->Btn_EditIUClick(); });
  connect(Lvw_IU->header(), &QHeaderView::sectionClicked, impl,
          [impl](int nColumn) { impl->Lvw_IUColumnClick(nColumn); });
  connect(Tmr_ListScroller, &QTimer::timeout, impl, [impl] { impl->Tmr_ListScrollerTimer(); });
}

void TFrmIU::Btn_ExportIUClick() {
  CTNolraTamberMainImpl* impl = v_implementation;
  Cls_DuvProject* project = impl ? impl->Project() : nullptr;
  if (!project) return;
  // 1. Every device needs its model.
  if (std::optional<IndoorCsv::SMessage> refused = IndoorCsv::CheckExportable(*project)) {
    IndoorCsv::ShowIndoorCsvMessage(*refused);
    return;
  }
  // 2. and 3. The file; a name without extension gets ".csv" before the overwrite question,
  // so that the question is about the file that is written.
  SFileChooserRequest req;
  req.save = true;
  req.title = QStringLiteral("Export Indoor Units");
  req.filter = QtFileFilter(QString::fromLatin1(kCsvFilter));
  req.folder = PreferenceFolder();
  req.proposedName =
      project->ProposedFileName(true) + u'.' + QString::fromLatin1(IndoorCsv::kSuffix);
  req.defaultSuffix = QString::fromLatin1(IndoorCsv::kSuffix);
  QString name;
  // Repeats until the name to be written is one the user has confirmed. Choosing "units" gives
  // "units.csv"; if no such file exists the loop ends. If it does, the chooser opens again with
  // that full name and folder proposed, and accepting it there makes name equal to chosen.
  // Cancelling in any round leaves without writing.
  for (;;) {
    const QString chosen = FileChooser().Choose(this, req);
    if (chosen.isEmpty()) return;
    name = IndoorCsv::ExportFileName(chosen);
    // The chooser's overwrite prompt covered the chosen name only.
    if (name == chosen || !QFileInfo::exists(name)) break;
    req.proposedName = name;
    req.folder = QFileInfo(name).absolutePath();
  }
  // 4. to 6.
  IndoorCsv::ShowIndoorCsvMessage(IndoorCsv::ExportIndoorUnits(*project, name));
}

void TFrmIU::Btn_ImportIUClick() {
  CTNolraTamberMainImpl* impl = v_implementation;
  Cls_DuvProject* project = impl ? impl->Project() : nullptr;
  if (!project) return;
  SFileChooserRequest req;
  req.title = QStringLiteral("Import Indoor Units");
  req.filter = QtFileFilter(QString::fromLatin1(kCsvFilter));
  req.folder = PreferenceFolder();
  req.defaultSuffix = QString::fromLatin1(IndoorCsv::kSuffix);
  const QString name = FileChooser().Choose(this, req);
  if (name.isEmpty()) return;
  // Paints at once instead of queuing the update, because the import that follows runs in this
  // same call and holds up the event loop.
  repaint();
  const IndoorCsv::SImportResult res =
      IndoorCsv::ImportIndoorUnits(*project, name, &CachedOutdoorUnits);
  // A file that is no import file changes nothing: its message only.
  if (!res.bRecalculated) {
    for (const IndoorCsv::SMessage& msg : res.messages) IndoorCsv::ShowIndoorCsvMessage(msg);
    return;
  }
  // The messages of the reading first, the summary once the project shows the new units.
  const std::size_t n = res.messages.size();
  // Shows all but the last message. Writing i + 1 < n matters for an empty list: n is unsigned,
  // and n - 1 would wrap to a huge number. With three messages, 0 and 1 appear here and 2 after
  // the refresh.
  for (std::size_t i = 0; i + 1 < n; ++i) IndoorCsv::ShowIndoorCsvMessage(res.messages[i]);
  // The page is filled from the changed project first, and the commands are enabled or disabled
  // after that.
  impl->DisplayProjectData();
  impl->CheckEnabling();
  // back() on an empty vector is undefined, so an import without messages must not get there.
  if (n > 0) IndoorCsv::ShowIndoorCsvMessage(res.messages.back());
}
