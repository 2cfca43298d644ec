/*
 * Shows one system's piping as a drawing that can be zoomed and scrolled, and lets the user edit
 * it by mouse, menu and check boxes. Repaint marks the cached picture stale; the next paint
 * renders it again and lays the running action's feedback on top. Mouse events feed v_action,
 * which RestartAction builds anew for the current system, scale and drawing mode. Selections are
 * ids looked up on each use. Edits run in a transaction guard that FinishStep commits or rolls
 * back, while calculations for display go through Unrecorded, which keeps them out of the undo
 * history.
 */
#include "piping/widgets/FrmPipingDiagram.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "base/BaseMsg.h"
#include "base/DiagramZoom.h"
#include "base/widgets/MemoLines.h"
#include "base/ObjectReference.h"
#include "base/VirtualCanvas.h"
#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/DbMessages.h"
#include "db/DbObject.h"
#include "db/MemDbEngine.h"
#include "db/TransactionGuard.h"
#include "piping/BSBModule.h"
#include "piping/BrakelPlacement.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingLayout.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "piping/widgets/PipingDialogs.h"
#include "project/CatalogCache.h"
#include "project/DevicePlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectTree.h"
#include "report/RefrigerantCharge.h"
#include "report/StringsOutput.h"

namespace {

// The paint box: paints through the frame and hands it the mouse.
class LTPipingPaintBox : public QWidget {
public:
  explicit LTPipingPaintBox(TFrmPipingDiagram* pFrame) : v_frame(pFrame) {
    // Moves arrive even with no button held, so the action can react while the mouse just passes
    // over.
    setMouseTracking(true);
    // Qt does not erase the background first, so Pbx_PipingPaint has to cover the whole exposed
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent* e) override { v_frame->Pbx_PipingPaint(e); }
  void mousePressEvent(QMouseEvent* e) override {
    // The handlers of the frame work in diagram coordinates: the widget position less the
    // diagram's origin. With an origin of (30, 0), a press at (100, 50) arrives as (70, 50). Code
    // that needs the widget position adds the origin again.
    v_frame->Pbx_PipingMouseDown(e->button(),
                                 TFrmPipingDiagram::ShiftStateOf(e->buttons(), e->modifiers()),
                                 e->position().toPoint() - v_frame->DiagramOrigin());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    v_frame->Pbx_PipingMouseMove(TFrmPipingDiagram::ShiftStateOf(e->buttons(), e->modifiers()),
                                 e->position().toPoint() - v_frame->DiagramOrigin());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // At a release Qt's buttons() no longer contains the button let go, so the shift state holds
    // just the keys and buttons still down.
    v_frame->Pbx_PipingMouseUp(e->button(),
                               TFrmPipingDiagram::ShiftStateOf(e->buttons(), e->modifiers()),
                               e->position().toPoint() - v_frame->DiagramOrigin());
  }
  // The second press of a double click is not a press of its own.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) v_frame->Pbx_PipingDblClick();
  }

private:
  TFrmPipingDiagram* v_frame;
};

// A message list over a list view of the frame: one column, the pictures of the project tree.
class LTTreeMessages : public IMessageList {
public:
  // Holds no state besides the list pointer, so a short-lived object per call is enough and
  // several can wrap the same list in turn.
  explicit LTTreeMessages(QTreeWidget* pList) : v_list(pList) {}
  void Clear() override { v_list->clear(); }
  void AddItem(const QString& szText, int nImageIndex, CTDbObject* pData) override {
    auto* item = new QTreeWidgetItem(v_list, QStringList{szText});
    if (nImageIndex >= 0) {
      const QImage img = ProjectImageList()->Image(nImageIndex);
      if (!img.isNull()) item->setIcon(0, QIcon(QPixmap::fromImage(img)));
    }
    // The pointer goes into the void pointer as CTDbObject and must come out as the same type, as
    // ItemData does; a cast to another class there would misread it.
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(pData));
  }
  void SetCaption(const QString& szCaption) override { v_list->setHeaderLabel(szCaption); }
  void FitColumns() override { v_list->resizeColumnToContents(0); }
  int ItemCount() const override { return v_list->topLevelItemCount(); }
  CTDbObject* ItemData(int nIx) const override {
    QTreeWidgetItem* item = v_list->topLevelItem(nIx);
    return item ? static_cast<CTDbObject*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
  }
  void ClearSelection() override { v_list->clearSelection(); }
  void SelectItem(int nIx) override {
    if (QTreeWidgetItem* item = v_list->topLevelItem(nIx)) {
      v_list->setCurrentItem(item);
      v_list->scrollToItem(item);
    }
  }

private:
  QTreeWidget* v_list;
};

// Builds a flat, read-only, one-column list without a parent; the tab widget becomes its owner
// when the page is added.
QTreeWidget* MakeListView(const QString& szHint, const QString& szColumn) {
  auto* list = new QTreeWidget;
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setToolTip(szHint);
  list->setColumnCount(1);
  list->setHeaderLabel(szColumn);
  list->header()->setSectionsClickable(false);
  return list;
}

QString Msg(int nMsg) { return TBaseMsg::GetUnicodeString(nMsg); }

ObjectList* OutdoorModels() { return &CachedOutdoorUnits; }

// The explanation of the tab.
const char* const kExplainPiping =
    "This tab shows the piping per completed system. Click on \"Example\" to see how to change "
    "the Brakel.";

// Gives the label's font at one and a half times its size. pixelSize is -1 for a font set in
// points, so the unit in use is the one scaled; 9 points become 13 by whole-number division.
// UpdateDiagramSize and RenderDiagram both use it, so the text measured is the text drawn.
QFont CannotDrawFont(const QLabel* pLabel) {
  QFont f = pLabel->font();
  if (f.pixelSize() > 0)
    f.setPixelSize(f.pixelSize() * 3 / 2);
  else
    f.setPointSize(f.pointSize() * 3 / 2);
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TFrmPipingDiagram::TFrmPipingDiagram(QWidget* pParent) : QWidget(pParent) {
  BuildControls();
  // The popup goes through a replaceable function. The default uses popup, which returns at once
  // instead of waiting for a choice.
  v_showPopup = [](QMenu* pMenu, QPoint globalPos) { pMenu->popup(globalPos); };
}

TFrmPipingDiagram::~TFrmPipingDiagram() {
  // The action goes first, while the paint box it was given still exists; child widgets are
  // deleted later, in QWidget's destructor.
  v_action.reset();
  DiagramSelection::Clear(v_selections);
}

// Creates the controls and connects them at the end, so that filling lists and setting texts on
// the way does not run a handler. The texts that depend on the mode are left to Initialize.
void TFrmPipingDiagram::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  // Top panel.
  Pnl_PipControls = new QWidget;
  Pnl_PipControls->setObjectName(QStringLiteral("Pnl_PipControls"));
  auto* top = new QVBoxLayout(Pnl_PipControls);
  top->setContentsMargins(8, 6, 8, 6);
  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  top->addLayout(row1);
  top->addLayout(row2);

  Lbl_PipOU = new QLabel(QStringLiteral("Outdoor unit"));
  Cmb_PipOU = new QComboBox;
  Cmb_PipOU->setObjectName(QStringLiteral("Cmb_PipOU"));
  Cmb_PipOU->setToolTip(QStringLiteral("Outdoor unit shown in piping diagram"));
  Cmb_PipOU->setMinimumContentsLength(16);
  Lbl_PipSelNode = new QLabel;
  Lbl_PipSelNode->setObjectName(QStringLiteral("Lbl_PipSelNode"));
  Lbl_PipSelNode->setStyleSheet(QStringLiteral("color: blue;"));
  Lbl_Scale = new QLabel(QStringLiteral("Scale %"));
  Cmb_Scale = new QComboBox;
  Cmb_Scale->setObjectName(QStringLiteral("Cmb_Scale"));
  Cmb_Scale->setEditable(true);
  Cmb_Scale->setToolTip(QStringLiteral("Diagram scale"));
  // These are suggestions only: the box is editable, and a typed scale goes through
  // DiagramZoom::FromText.
  Cmb_Scale->addItems({QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                       QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"),
                       QStringLiteral("75"), QStringLiteral("100")});
  Btn_FitToWindow = new QPushButton(QStringLiteral("Fit Window"));
  Btn_FitToWindow->setToolTip(QStringLiteral("Fit the diagram in the window"));
  row1->addWidget(Lbl_PipOU);
  row1->addWidget(Cmb_PipOU);
  row1->addSpacing(12);
  row1->addWidget(Lbl_PipSelNode, 1);
  row1->addWidget(Lbl_Scale);
  row1->addWidget(Cmb_Scale);
  row1->addSpacing(12);
  row1->addWidget(Btn_FitToWindow);

  Pnl_ExplainPiping = new QWidget;
  auto* explainLayout = new QHBoxLayout(Pnl_ExplainPiping);
  explainLayout->setContentsMargins(0, 0, 0, 0);
  Txt_ExplainPiping = new QPlainTextEdit;
  Txt_ExplainPiping->setReadOnly(true);
  Txt_ExplainPiping->setFrameShape(QFrame::NoFrame);
  // The background colour 14811135 is a pale yellow (blue 0xE1, green and red 0xFF).
  Txt_ExplainPiping->setStyleSheet(
      QStringLiteral("QPlainTextEdit { background: #ffffe1; color: navy; }"));
  // Room for four lines plus a margin. FitExplanation uses the same formula as its lower limit, so
  // the two must change together.
  Txt_ExplainPiping->setFixedHeight(Txt_ExplainPiping->fontMetrics().height() * 4 + 10);
  Txt_ExplainPiping->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The filter calls FitExplanation when the memo's width changes.
  Txt_ExplainPiping->installEventFilter(this);
  explainLayout->addWidget(Txt_ExplainPiping);
  Btn_PipExplain = new QPushButton(QStringLiteral("Example..."));
  Btn_PipExplain->setToolTip(QStringLiteral("Example of how to edit a piping diagram"));
  Chb_ManualLengths = new QCheckBox(QStringLiteral("Enter individual piping lengths manually"));
  Chb_ManualLengths->setToolTip(
      QStringLiteral("Check to enter the lengths of the individual piping pieces"));
  Chb_PipVertical = new QCheckBox(QStringLiteral("Vertical"));
  Chb_PipVertical->setChecked(true);
  Chb_PipVertical->setToolTip(QStringLiteral("Draw all indoor units in a vertical line or not"));

  Act_EditPipUndo = new QAction(QStringLiteral("Undo"), this);
  Act_EditPipUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  // This context limits the shortcut to the time when focus is in this frame or one of its
  // children. It works only because the action is also added to the frame with addAction below.
  Act_EditPipUndo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Act_EditPipRedo = new QAction(QStringLiteral("Redo"), this);
  Act_EditPipRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  Act_EditPipRedo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Act_EditPipReset = new QAction(QStringLiteral("Reset"), this);
  Act_EditPipReset->setToolTip(QStringLiteral("Reset the piping diagram to its original layout"));
  addAction(Act_EditPipUndo);
  addAction(Act_EditPipRedo);
  // The tool buttons are not bound to the actions as default actions; CheckEnablingPipUndoRedo
  // copies state, visibility and hint over to them.
  Btn_PipUndo = new QToolButton;
  Btn_PipUndo->setText(Act_EditPipUndo->text());
  Btn_PipUndo->setArrowType(Qt::LeftArrow);
  Btn_PipUndo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Btn_PipUndo->setAutoRaise(true);
  Btn_PipRedo = new QToolButton;
  Btn_PipRedo->setText(Act_EditPipRedo->text());
  Btn_PipRedo->setArrowType(Qt::RightArrow);
  Btn_PipRedo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Btn_PipRedo->setAutoRaise(true);
  Btn_PipReset = new QPushButton(Act_EditPipReset->text());
  Btn_PipReset->setToolTip(Act_EditPipReset->toolTip());
  row2->addWidget(Pnl_ExplainPiping, 1);
  row2->addWidget(Btn_PipExplain);
  row2->addSpacing(12);
  row2->addWidget(Chb_ManualLengths);
  row2->addWidget(Chb_PipVertical);
  row2->addWidget(Btn_PipUndo);
  row2->addWidget(Btn_PipRedo);
  row2->addWidget(Btn_PipReset);
  root->addWidget(Pnl_PipControls);

  // Diagram area: the scroll box with the paint box, the status bar below.
  Sbx_Piping = new QScrollArea;
  Sbx_Piping->setObjectName(QStringLiteral("Sbx_Piping"));
  // The scroll area must not stretch the paint box, since UpdateDiagramSize gives it the size of
  // the scaled drawing.
  Sbx_Piping->setWidgetResizable(false);
  Sbx_Piping->setBackgroundRole(QPalette::Base);
  Sbx_Piping->horizontalScrollBar()->setSingleStep(DiagramZoom::kScrollLine);
  Sbx_Piping->verticalScrollBar()->setSingleStep(DiagramZoom::kScrollLine);
  Pbx_Piping = new LTPipingPaintBox(this);
  Pbx_Piping->setObjectName(QStringLiteral("Pbx_Piping"));
  Pbx_Piping->setToolTip(QStringLiteral("Piping schematics"));
  Pbx_Piping->resize(1, 1);
  Sbx_Piping->setWidget(Pbx_Piping);
  // Viewport and paint box are both filtered: the wheel may turn over the drawing or over the
  // empty space beside it.
  Sbx_Piping->viewport()->installEventFilter(this);
  Pbx_Piping->installEventFilter(this);
  Lbl_RptDiamDiff = new QLabel(QStringLiteral(
      "Pipes marked with * in the diagrams must be connected to the device with a reducing "
      "joint."));
  // Never laid open here; Initialize adds its text to the explanation. In the same way the hidden
  // Lbl_MultiSel below lends its text to the selected-node label.
  Lbl_RptDiamDiff->setVisible(false);
  Lbl_MultiSel = new QLabel(QStringLiteral("Multiple selection"));
  Lbl_MultiSel->setVisible(false);
  Ctl_StatusBar = new QLabel;
  Ctl_StatusBar->setObjectName(QStringLiteral("Ctl_StatusBar"));
  Ctl_StatusBar->setAlignment(Qt::AlignCenter);
  Ctl_StatusBar->setFrameShape(QFrame::StyledPanel);
  Ctl_StatusBar->setMinimumHeight(Ctl_StatusBar->fontMetrics().height() + 6);
  auto* diagramPanel = new QWidget;
  auto* diagramLayout = new QVBoxLayout(diagramPanel);
  diagramLayout->setContentsMargins(0, 0, 0, 0);
  diagramLayout->setSpacing(0);
  diagramLayout->addWidget(Sbx_Piping, 1);
  diagramLayout->addWidget(Lbl_RptDiamDiff);
  diagramLayout->addWidget(Lbl_MultiSel);
  diagramLayout->addWidget(Ctl_StatusBar);
  root->addWidget(diagramPanel, 1);

  // Popup menu.
  Mnu_Piping = new QMenu(this);
  Cmd_RenameDevice = Mnu_Piping->addAction(QStringLiteral("Rename..."));
  Cmd_EnterPipingLength = Mnu_Piping->addAction(QStringLiteral("Enter Piping Length..."));
  Cmd_EnterSubdiagramLabel = Mnu_Piping->addAction(QStringLiteral("Enter Subdiagram Label..."));
  Cmd_CalcDetails = Mnu_Piping->addAction(QStringLiteral("Explain Selection"));

  // Message area: the toggle strip and the three tabs.
  Pnl_Messages = new QWidget;
  Pnl_Messages->setObjectName(QStringLiteral("Pnl_Messages"));
  auto* msgLayout = new QHBoxLayout(Pnl_Messages);
  msgLayout->setContentsMargins(0, 0, 0, 0);
  msgLayout->setSpacing(2);
  Btn_ColExp = new QToolButton;
  Btn_ColExp->setToolTip(QStringLiteral("Show/hide the messages"));
  Btn_ColExp->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Btn_ColExp->setAutoRaise(true);
  auto* strip = new QVBoxLayout;
  strip->setContentsMargins(2, 2, 2, 2);
  strip->addWidget(Btn_ColExp);
  strip->addStretch(1);
  msgLayout->addLayout(strip);
  Ctl_Messages = new QTabWidget;
  Lvw_PipErrors = MakeListView(QStringLiteral("Situations to be corrected"),
                               QStringLiteral("Situation to be corrected"));
  // The page is the list itself, so the Tab_ names serve as page handles for indexOf and
  // setTabVisible.
  Tab_PipErrors = Lvw_PipErrors;
  Lvw_CalcDetails = MakeListView(QStringLiteral("Calculation details"), QString());
  Lvw_CalcDetails->setHeaderHidden(true);
  Tab_CalcDetails = Lvw_CalcDetails;
  Txt_RefCharge = new QPlainTextEdit;
  Txt_RefCharge->setReadOnly(true);
  Txt_RefCharge->setToolTip(QStringLiteral("Refrigerant charge"));
  Txt_RefCharge->setLineWrapMode(QPlainTextEdit::NoWrap);
  Tab_RefCharge = Txt_RefCharge;
  Ctl_Messages->addTab(Tab_PipErrors, QStringLiteral("Piping not yet Complete"));
  Ctl_Messages->addTab(Tab_CalcDetails, QStringLiteral("Calculation Details"));
  Ctl_Messages->addTab(Tab_RefCharge, QStringLiteral("Refrigerant Charge"));
  msgLayout->addWidget(Ctl_Messages, 1);
  Pnl_Messages->setFixedHeight(v_msgAreaExpH);
  root->addWidget(Pnl_Messages);

  Ctl_ScrollTimer = new QTimer(this);
  Ctl_ScrollTimer->setInterval(DiagramZoom::kScrollInterval);

  // Events.
  connect(Cmb_PipOU, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Cmb_PipOUClick(Cmb_PipOU); });
  connect(Btn_PipExplain, &QPushButton::clicked, this, [this] { ShowExplainPiping(this); });
  // The action takes the vertical setting when it is built, so a new one is needed before the next
  // click.
  connect(Chb_PipVertical, &QCheckBox::clicked, this, [this] {
    RestartAction(false);
    Repaint();
  });
  // clicked is sent for the user's clicks but not for setChecked, so setting the box from code
  // does not open an edit step.
  connect(Chb_ManualLengths, &QCheckBox::clicked, this, [this] { Chb_ManualLengthsClick(); });
  connect(Act_EditPipUndo, &QAction::triggered, this, [this] { Act_EditPipUndoExecute(); });
  connect(Act_EditPipRedo, &QAction::triggered, this, [this] { Act_EditPipRedoExecute(); });
  connect(Act_EditPipReset, &QAction::triggered, this, [this] { Act_EditPipResetExecute(); });
  connect(Btn_PipUndo, &QToolButton::clicked, this, [this] { Act_EditPipUndoExecute(); });
  connect(Btn_PipRedo, &QToolButton::clicked, this, [this] { Act_EditPipRedoExecute(); });
  connect(Btn_PipReset, &QPushButton::clicked, this, [this] { Act_EditPipResetExecute(); });
  connect(Ctl_ScrollTimer, &QTimer::timeout, this, [this] { Ctl_ScrollTimerTimer(); });
  connect(Cmb_Scale, &QComboBox::currentTextChanged, this, [this] { Cmb_ScaleChange(); });
  connect(Btn_FitToWindow, &QPushButton::clicked, this, [this] { Btn_FitToWindowClick(); });
  connect(Btn_ColExp, &QToolButton::clicked, this, [this] { Btn_ColExpClick(); });
  connect(Cmd_RenameDevice, &QAction::triggered, this, [this] { Cmd_RenameDeviceClick(); });
  connect(Cmd_EnterPipingLength, &QAction::triggered, this,
          [this] { Cmd_EnterPipingLengthClick(Cmd_EnterPipingLength); });
  // Both menu items share one handler, which tells them apart by the sender passed in.
  connect(Cmd_EnterSubdiagramLabel, &QAction::triggered, this,
          [this] { Cmd_EnterPipingLengthClick(Cmd_EnterSubdiagramLabel); });
  connect(Cmd_CalcDetails, &QAction::triggered, this, [this] { Cmd_CalcDetailsClick(); });
  // A new scroll position shows another part: its picture is made again.
  auto scrolled = [this] { v_diagramValid = false; };
  // The cached picture covers only the part that was visible, so a scroll makes it stale. Just the
  // flag is cleared; the scroll itself brings the paint.
  connect(Sbx_Piping->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
  connect(Sbx_Piping->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

// Must run before the frame is used: the mouse handlers ignore events until v_initialized is set
// at its end. It also sets the read-only mode that the edit handlers test.
void TFrmPipingDiagram::Initialize(bool bReadOnly) {
  StopScrollTimer();
  Txt_ExplainPiping->setPlainText(QString::fromUtf8(kExplainPiping) + QLatin1Char('\n') +
                                  Lbl_RptDiamDiff->text());
  FitExplanation();
  // The caption "6" stands for the expanded message area; IsMessageAreaExpanded reads it back.
  Btn_ColExp->setText(QStringLiteral("6"));
  Btn_ColExp->setArrowType(Qt::DownArrow);
  // First estimate of the collapsed height: the strip's button plus its margins of 2 above and
  // below. Btn_ColExpClick may raise it later.
  v_msgAreaColH = Btn_ColExp->sizeHint().height() + 2 * 2;
  {
    // Without the block the new text would run Cmb_ScaleChange and start a zoom.
    const QSignalBlocker block(Cmb_Scale);
    Cmb_Scale->setCurrentText(QString::number(v_scale));
  }
  v_readOnly = bReadOnly;
  // A null action stands in until RestartAction knows a system, so v_action is not empty after
  // this point.
  v_action = std::make_unique<CTNullAction>(Pbx_Piping, CanvasScale());
  v_initialized = true;
}

// ---------------------------------------------------------------------------------------------
// Enabling, the system shown, the messages

CTDbEngine* TFrmPipingDiagram::Engine() {
  // Without a default factory there is no engine, and callers must cope with nullptr: steps are
  // refused and undo is hidden.
  CTBaseFactory* f = CTDbObject::GetDefaultFactory();
  return f ? f->GetDbEngine(1) : nullptr;
}

// Runs f so that its database changes stay out of the undo history. An engine that is not the
// in-memory one has no null transaction, and f simply runs as it is.
void TFrmPipingDiagram::Unrecorded(const std::function<void()>& f) {
  auto* mem = dynamic_cast<CTMemDbEngine*>(Engine());
  if (!mem) {
    f();
    return;
  }
  // Inside a step the null transaction only nests, and the work belongs to the step.
  mem->StartNullTransaction();
  try {
    f();
  } catch (...) {
    // The layer is closed on the error path as well, before the exception goes on; left open, it
    // would swallow the edits that follow.
    mem->EndNullTransaction();
    throw;
  }
  mem->EndNullTransaction();
}

Cls_DuvOutPlacement* TFrmPipingDiagram::ShownSystem() const {
  // The cast back is unchecked: the entry must have been stored from a Cls_DuvOutPlacement
  // pointer. Without a current entry there is no system.
  return Cmb_PipOU->currentIndex() < 0
             ? nullptr
             : static_cast<Cls_DuvOutPlacement*>(Cmb_PipOU->currentData().value<void*>());
}

// Brings the tab up to date after the project or the tree changed. The null sender keeps
// Cmb_PipOUClick from selecting the system in the tree, which would move the user's own selection.
void TFrmPipingDiagram::CheckEnabling() {
  Cmb_PipOUClick(nullptr);
  SetSelNodeText(QString());
  CheckEnablingPipUndoRedo();
  MakeMessageTabsVisible(nullptr);
}

void TFrmPipingDiagram::CheckEnablingPipUndoRedo() {
  CTDbEngine* engine = Engine();
  // One routine serves both directions: it asks the engine for the capability, then whether a step
  // is waiting, and names that step in the hint. An engine without the capability hides the action
  // altogether.
  auto enable = [&](QAction* pAction, QToolButton* pButton, int nCap, bool bUndo) {
    if (engine && engine->HasCapability(nCap)) {
      int msg = 0;
      const bool can = bUndo ? engine->CanUndo(msg) : engine->CanRedo(msg);
      pAction->setEnabled(can);
      pAction->setVisible(true);
      // A waiting step with a message gives a hint such as "Undo" followed by the step's name;
      // otherwise the plain action text is the hint.
      pAction->setToolTip(can && msg > 0 ? pAction->text() + QLatin1Char(' ') + Msg(msg)
                                         : pAction->text());
    } else {
      pAction->setVisible(false);
    }
    pButton->setEnabled(pAction->isEnabled());
    pButton->setVisible(pAction->isVisible());
    pButton->setToolTip(pAction->toolTip());
  };
  enable(Act_EditPipUndo, Btn_PipUndo, dbcUndo, true);
  enable(Act_EditPipRedo, Btn_PipRedo, dbcRedo, false);
  // A step taken back or repeated may have removed a selected object, so the selection is tested
  // here too.
  CheckSelections();
}

QString TFrmPipingDiagram::UndoHint() const { return Btn_PipUndo->toolTip(); }
QString TFrmPipingDiagram::RedoHint() const { return Btn_PipRedo->toolTip(); }

void TFrmPipingDiagram::ClearSelections() { DiagramSelection::Clear(v_selections); }

// Looks up each selected id pair in the system shown. One that is no longer found clears the whole
// selection, so later code does not work on a part of what the user picked.
void TFrmPipingDiagram::CheckSelections() {
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) {
    ClearSelections();
    return;
  }
  for (const CTObjectReference* r : v_selections.As<CTObjectReference>())
    if (!CTPipingTree::FindPipingObject(sys, r->ClsID(), r->ObjID())) {
      ClearSelections();
      return;
    }
}

// Makes the chosen system current: recalculates it, lists its errors, shows or hides the controls
// and redraws. A null sender marks a refresh from code; any other sender also reports the system
// to the tree.
void TFrmPipingDiagram::Cmb_PipOUClick(QObject* pSender) {
  SetSelNodeText(QString());
  // The old action was built for the former system and must go before anything reads the new one.
  RestartAction(false);
  Cls_DuvOutPlacement* sys = ShownSystem();
  bool ok = false;
  if (sys) {
    LTTreeMessages errors(Lvw_PipErrors);
    // Showing a system must not create a step to undo, so the calculation runs unrecorded. Inside
    // an edit step, as during a reset, it becomes part of that step.
    Unrecorded([&] { sys->CalculateOutdoorDevice(OutdoorModels(), &errors, false); });
    AddSystemError();
    {
      // The box follows the system's stored setting, without telling listeners of a change.
      const QSignalBlocker block(Chb_ManualLengths);
      Chb_ManualLengths->setChecked(sys->GetManualLengths());
    }
    if (pSender && v_itemSelectedCallback) v_itemSelectedCallback(sys);
    ok = sys->SystemOK(2);
    if (v_enableParentControlsCallback) v_enableParentControlsCallback();
    if (v_diagramOkOrNotCallback) v_diagramOkOrNotCallback(true);
  } else if (v_diagramOkOrNotCallback) {
    v_diagramOkOrNotCallback(false);
  }
  Chb_PipVertical->setVisible(ok);
  Btn_FitToWindow->setVisible(ok);
  // In read-only mode the editing controls keep the visibility they have.
  if (!v_readOnly) {
    Chb_ManualLengths->setVisible(ok);
    Act_EditPipReset->setVisible(ok);
    Btn_PipReset->setVisible(ok);
  }
  // The details explained a node of the calculation before this one, so they are dropped before
  // the tabs are judged.
  Lvw_CalcDetails->clear();
  MakeMessageTabsVisible(Tab_PipErrors);
  CheckSelections();
  Repaint();
}

// Lists the devices whose error level is 3. If there is at least one, these rows replace what the
// calculation listed; if there is none, the calculation's rows stay untouched.
void TFrmPipingDiagram::AddSystemError() {
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) return;
  bool first = true;
  // Depth first through the connected devices; below a placement without its model nothing
  // more is listed (its devices cannot be judged without it).
  std::vector<Cls_DuvDevicePlacement*> stack{sys};
  while (!stack.empty()) {
    Cls_DuvDevicePlacement* d = stack.back();
    stack.pop_back();
    if (d->GetErrorLevel() == 3) {
      // Cleared at the first hit only, so that the following hits add to the list.
      if (first) Lvw_PipErrors->clear();
      first = false;
      LTTreeMessages(Lvw_PipErrors).AddItem(d->GetErrorString(), 3, d);
      continue;
    }
    const ObjectList* kids = d->GetConnectedDevices();
    // Pushed in reverse because the stack gives back the last one first: children A and B are
    // pushed as B, A and visited as A, B.
    for (int i = kids->Count() - 1; i >= 0; --i)
      if (auto* c = kids->ItemAs<Cls_DuvDevicePlacement>(i)) stack.push_back(c);
  }
  Lvw_PipErrors->resizeColumnToContents(0);
}

// Shows a tab only when it has content and the whole area only when a tab is left. pActivePage
// comes to the front if its tab is visible; nullptr leaves the current page alone.
void TFrmPipingDiagram::MakeMessageTabsVisible(QWidget* pActivePage) {
  Ctl_Messages->setTabVisible(Ctl_Messages->indexOf(Tab_PipErrors),
                              Lvw_PipErrors->topLevelItemCount() > 0);
  Ctl_Messages->setTabVisible(Ctl_Messages->indexOf(Tab_CalcDetails),
                              Lvw_CalcDetails->topLevelItemCount() > 0);
  // The text must be refreshed before the next line asks whether it is empty.
  ShowRefrigerantCharge();
  Ctl_Messages->setTabVisible(Ctl_Messages->indexOf(Tab_RefCharge),
                              !Txt_RefCharge->toPlainText().isEmpty());
  bool any = false;
  for (int i = 0; i < Ctl_Messages->count(); ++i) any = any || Ctl_Messages->isTabVisible(i);
  Pnl_Messages->setVisible(any);
  if (any && pActivePage) {
    const int ix = Ctl_Messages->indexOf(pActivePage);
    if (ix >= 0 && Ctl_Messages->isTabVisible(ix) && Ctl_Messages->currentIndex() != ix)
      Ctl_Messages->setCurrentIndex(ix);
  }
}

// Refills the refrigerant charge page. It stays empty, and its tab hidden, unless the system uses
// manual lengths and is in order. Trailing empty lines are cut off, so output of blank lines alone
// also counts as empty.
void TFrmPipingDiagram::ShowRefrigerantCharge() {
  Txt_RefCharge->clear();
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys || !sys->GetManualLengths() || !sys->SystemOK(0)) return;
  QStringList lines;
  CTStringsOutput out(&lines);
  RefrigerantCharge::DoExtraCharge(out, sys);
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  Txt_RefCharge->setPlainText(lines.join(QLatin1Char('\n')));
}

// The button's caption holds the state; it is not drawn, because the button shows only its icon.
bool TFrmPipingDiagram::IsMessageAreaExpanded() const {
  return Btn_ColExp->text() == QLatin1String("6");
}

void TFrmPipingDiagram::Btn_ColExpClick() {
  if (IsMessageAreaExpanded()) {
    QWidget* page = Ctl_Messages->currentWidget();
    // What remains without the page is the height of the tab bar and frame. With a panel of 150
    // and a page of 110 that is 40, taken if it exceeds the height known so far; the value never
    // shrinks, so the button keeps its room.
    v_msgAreaColH = std::max(v_msgAreaColH, Pnl_Messages->height() - (page ? page->height() : 0));
    Pnl_Messages->setFixedHeight(v_msgAreaColH);
    Btn_ColExp->setText(QStringLiteral("5"));
    Btn_ColExp->setArrowType(Qt::UpArrow);
  } else {
    Pnl_Messages->setFixedHeight(v_msgAreaExpH);
    Btn_ColExp->setText(QStringLiteral("6"));
    Btn_ColExp->setArrowType(Qt::DownArrow);
  }
}

// ---------------------------------------------------------------------------------------------
// Painting

void TFrmPipingDiagram::Repaint() {
  // For a change in the drawing itself: the picture is dropped and the size measured again. Where
  // only the action's feedback moved, a plain update of the paint box is enough and much cheaper.
  v_diagramValid = false;
  UpdateDiagramSize();
  Pbx_Piping->update();
}

// Gives the unscaled width, height and origin of the drawing for the current vertical setting;
// callers apply the scale themselves.
void TFrmPipingDiagram::PictureSize(Cls_DuvOutPlacement* pSys, int& nW, int& nH, int& nOriginX,
                                    int& nOriginY) {
  // Measuring draws the diagram once more, which leaves the undo history as it is.
  Unrecorded([&] {
    CTPipingDrawing::CalcPipingPictureSize(pSys, nW, nH, nOriginX, nOriginY,
                                           Chb_PipVertical->isChecked(), true,
                                           DiagramZoom::TextFont(Pbx_Piping->font()));
  });
}

// Sizes the paint box for what it will show: the viewport without a system, the scaled drawing, or
// the message that the system cannot be drawn. It also sets the origin that mouse and paint code
// share, so it must run before either uses a new scale.
void TFrmPipingDiagram::UpdateDiagramSize() {
  Cls_DuvOutPlacement* sys = ShownSystem();
  QWidget* view = Sbx_Piping->viewport();
  // Reset first, so that the two cases without a drawing work from (0, 0).
  v_diagramOrigin = QPoint();
  if (!sys) {
    Pbx_Piping->resize(std::max(1, view->width()), std::max(1, view->height()));
    return;
  }
  if (sys->SystemOK(2)) {
    int w = 0, h = 0, ox = 0, oy = 0;
    PictureSize(sys, w, h, ox, oy);
    // Size and origin are scaled and rounded alike. At a canvas scale of 0.5, a width of 1201
    // gives 600.5, rounded to 601; the minimum of 1 keeps the widget from vanishing.
    const double s = CanvasScale();
    v_diagramOrigin =
        QPoint(static_cast<int>(std::lround(s * ox)), static_cast<int>(std::lround(s * oy)));
    Pbx_Piping->resize(std::max(1, static_cast<int>(std::lround(s * w))),
                       std::max(1, static_cast<int>(std::lround(s * h))));
    // A zoom leaves a wished scroll position here; -1 means there is none. It can be applied only
    // now that the box has its new size, because the old scroll range might cut it off.
    if (v_tryScrollX >= 0 && v_tryScrollY >= 0) {
      // The scroll bars follow the new size at once.
      Sbx_Piping->horizontalScrollBar()->setRange(0,
                                                  std::max(0, Pbx_Piping->width() - view->width()));
      Sbx_Piping->verticalScrollBar()->setRange(0,
                                                std::max(0, Pbx_Piping->height() - view->height()));
      if (v_tryScrollX < Pbx_Piping->width() - view->width())
        Sbx_Piping->horizontalScrollBar()->setValue(v_tryScrollX);
      if (v_tryScrollY < Pbx_Piping->height() - view->height())
        Sbx_Piping->verticalScrollBar()->setValue(v_tryScrollY);
      // Used once: otherwise each later repaint would jump back to the position of the last zoom.
      v_tryScrollX = v_tryScrollY = -1;
    }
  } else {
    const QFont f = CannotDrawFont(Lbl_PipOU);
    const QString text =
        TBaseMsg::GetUnicodeString(PipingEditMsg::CannotDraw, QStringList{sys->GetName()});
    const int tw = QFontMetrics(f).horizontalAdvance(text);
    // The label's left edge serves as the margin on both sides of the text.
    Pbx_Piping->resize(tw + 2 * Lbl_PipOU->x(), std::max(1, view->height()));
  }
}

// Draws the part of the diagram inside rect, given in paint box coordinates, into the cached
// image, with the selection marked on top. The action's feedback is left out, so the image stays
// usable while the mouse drags.
void TFrmPipingDiagram::RenderDiagram(const QRect& rect) {
  ++v_diagramRenders;
  v_diagramRect = rect;
  // At least 1 by 1, since a painter cannot open an empty image.
  v_diagramImage = QImage(rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  v_diagramImage.fill(Pbx_Piping->palette().color(QPalette::Base));
  // Set before the early return below: with no system the plain background is a valid picture too.
  v_diagramValid = true;
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) return;
  QPainter painter(&v_diagramImage);
  // Shifts diagram coordinates to the image. With rect starting at (200, 100) and an origin of
  // (30, 0), the diagram's (0, 0) lands at (-170, -100), outside the image to the upper left.
  painter.translate(-rect.topLeft() + v_diagramOrigin);
  QFont font = Pbx_Piping->font();
  // setPixelSize needs a positive number; the sign is turned and very small scales stop at 1.
  font.setPixelSize(std::max(1, -DiagramZoom::FontHeight(v_scale)));
  painter.setFont(font);
  CTVirtualCanvas canvas(&painter);
  if (sys->SystemOK(2)) {
    canvas.SetScale(CanvasScale());
    // A paint leaves the undo history as it is: the last step stays the one Undo takes back.
    CTPipingDrawing::DrawPipingDiagram(sys, &canvas, Chb_PipVertical->isChecked(), true);
    // Ids that no longer exist are dropped before the loop looks the objects up.
    CheckSelections();
    for (int i = 0; i < v_selections.Count(); ++i) {
      CTDbObject* o = SelectedObject(i);
      if (!o) continue;
      // Pen and brush are set afresh for each object, because the branches below and
      // RestoreProperties change them.
      canvas.Pen().Color = Qt::black;
      canvas.Pen().Width = 1;
      canvas.Pen().Style = Qt::SolidLine;
      canvas.Brush().Style = Qt::SolidPattern;
      canvas.Brush().Color = Qt::black;
      if (auto* node = dynamic_cast<Cls_DuvPipingNode*>(o)) {
        // A node gets a thick outline without filling, so its drawing stays readable under the
        // mark; pieces and corners are drawn over in solid black.
        canvas.Pen().Width = 3;
        canvas.Brush().Style = Qt::NoBrush;
        CTPipingDrawing::DrawNodeSelected(node, &canvas);
      } else if (auto* piece = dynamic_cast<Cls_DuvPipePiece*>(o)) {
        piece->DrawSelectedOn(&canvas);
      } else if (auto* corner = dynamic_cast<Cls_DuvCorner*>(o)) {
        corner->DrawOn(&canvas);
      }
      canvas.RestoreProperties();
    }
  } else {
    const QFont f = CannotDrawFont(Lbl_PipOU);
    painter.setFont(f);
    painter.setPen(Qt::red);
    const QString text =
        TBaseMsg::GetUnicodeString(PipingEditMsg::CannotDraw, QStringList{sys->GetName()});
    const QFontMetrics fm(f);
    const int tw = fm.horizontalAdvance(text);
    const QWidget* view = Sbx_Piping->viewport();
    // Centred, but never left of the label's edge: a text of 300 in a view of 800 starts at 250,
    // while in a view of 300 the 0 is replaced by the label's x.
    const int x =
        std::max(Lbl_PipOU->x(), static_cast<int>(std::lround((view->width() - tw) / 2.0)));
    const int y = (view->height() - fm.height()) / 2;
    // drawText takes the baseline, hence the ascent added to the top of the line.
    painter.drawText(x, y + fm.ascent(), text);
  }
}

// Paints from the cached image where it covers the exposed area and renders it again otherwise.
void TFrmPipingDiagram::Pbx_PipingPaint(QPaintEvent* pEvent) {
  QPainter painter(Pbx_Piping);
  Cls_DuvOutPlacement* sys = ShownSystem();
  // The list holds plain pointers, and its system may have left the project since it was filled.
  // Membership is tested by the pointer before anything is read through it.
  const bool shown =
      sys && CurrentProject && CurrentProject->GetCachedDevicePlacementList()->Contains(sys);
  if (!shown) {
    painter.fillRect(pEvent->rect(), Pbx_Piping->palette().color(QPalette::Base));
    return;
  }
  // The picture covers the visible part; a paint outside it makes it again.
  QRect visible = Pbx_Piping->visibleRegion().boundingRect();
  // The visible region can be empty, for instance when the widget is painted while hidden; the
  // exposed area is used then.
  if (visible.isEmpty()) visible = pEvent->rect();
  if (!v_diagramValid || !v_diagramRect.contains(pEvent->rect()))
    RenderDiagram(visible.united(pEvent->rect()));
  painter.drawImage(v_diagramRect.topLeft(), v_diagramImage);
  // Drawn over the image rather than into it, so a moving band leaves no trace once the next paint
  // copies the image again.
  PaintFeedback(painter);
}

void TFrmPipingDiagram::PaintFeedback(QPainter& painter) {
  if (!v_action || !v_action->HasFeedback()) return;
  // The action works in the coordinates the mouse handlers give it, which start at the diagram's
  // origin.
  painter.translate(v_diagramOrigin);
  CTVirtualCanvas canvas(&painter);
  v_action->Paint(&canvas);
}

// ---------------------------------------------------------------------------------------------
// The action and the mouse

void TFrmPipingDiagram::StopScrollTimer() {
  Ctl_ScrollTimer->stop();
  v_scrollTimerTag = 0;
}

// Ends the running action and builds a fresh one for the current system, scale and vertical
// setting. An action keeps the values it was built with, so a change of any of them has to come
// through here.
void TFrmPipingDiagram::RestartAction(bool bRefresh) {
  StopScrollTimer();
  bool wasAlive = false;
  if (v_action) wasAlive = v_action->Cancel();
  // A cancelled drag may have left its feedback on the screen, so a repaint is due even if the
  // caller asked for none.
  if (bRefresh || wasAlive) Repaint();
  v_action.reset();
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) {
    // Without a system the null action takes the mouse calls, so callers need not test for one.
    v_action = std::make_unique<CTNullAction>(Pbx_Piping, CanvasScale());
  } else {
    v_action = std::make_unique<CTAutoPipingAction>(
        sys, Pbx_Piping, CanvasScale(), [this](const QString& s) { SetSelNodeText(s); },
        [this](const QString& s) { SetStatusText(s); }, Chb_PipVertical->isChecked(), v_readOnly);
  }
  // The feedback is painted over the same picture of the diagram.
  v_action->v_repaintCallback = [this] { Pbx_Piping->update(); };
}

// Translates Qt's buttons and keys into the flag set the actions expect. ssDouble is not set here.
CTShiftState TFrmPipingDiagram::ShiftStateOf(Qt::MouseButtons buttons,
                                             Qt::KeyboardModifiers modifiers) {
  CTShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

void TFrmPipingDiagram::Pbx_PipingMouseDown(Qt::MouseButton button, CTShiftState shift,
                                            QPoint pos) {
  if (!v_initialized || button == Qt::MiddleButton || (shift & ssDouble)) return;
  // A right press keeps the selection, so the popup can serve several objects, and Ctrl with the
  // left button alone keeps it to be extended. The comparison is exact: Ctrl and Shift together
  // clear it.
  if (button != Qt::RightButton && shift != (ssCtrl | ssLeft)) ClearSelections();
  // The forced repaint removes the marks of a selection just cleared. The press then goes to the
  // new action, not to the one before.
  RestartAction(true);
  v_action->MouseDown(shift, pos.x(), pos.y());
}

// Passes a move to the running action, or starts edge scrolling while a drag is held near the
// border of the view.
void TFrmPipingDiagram::Pbx_PipingMouseMove(CTShiftState shift, QPoint pos) {
  if (!v_initialized || !CurrentProject || !v_action) return;
  if (!v_action->IsAlive()) {
    StopScrollTimer();
    return;
  }
  if (shift & ssLeft) {
    // Edge scrolling is judged in viewport coordinates, so the origin is added back before
    // mapping.
    const QPoint p = Pbx_Piping->mapTo(Sbx_Piping->viewport(), pos + v_diagramOrigin);
    // Kept for the timer, which repeats the move at this position while the mouse itself stands
    // still.
    v_xTmrScroll = pos.x();
    v_yTmrScroll = pos.y();
    const QScrollBar* hb = Sbx_Piping->horizontalScrollBar();
    const QScrollBar* vb = Sbx_Piping->verticalScrollBar();
    const DiagramZoom::EEdgeScroll edge = DiagramZoom::EdgeScrollOf(
        p, Sbx_Piping->viewport()->size(), QPoint(hb->value(), vb->value()), Pbx_Piping->size());
    if (edge != DiagramZoom::EdgeNone) {
      v_scrollTimerTag = edge;
      if (!Ctl_ScrollTimer->isActive()) Ctl_ScrollTimer->start();
      // At the edge the timer alone drives the action; passing the move on as well would advance
      // it twice.
      return;
    }
    StopScrollTimer();
  }
  v_action->MouseMove(shift, true, pos.x(), pos.y());
  // The move may have ended the action; its feedback is then wiped by a full repaint.
  if (!v_action->IsAlive()) {
    StopScrollTimer();
    Repaint();
  }
}

// Scrolls one step towards the edge found by the last mouse move, then repeats that move. It goes
// on until the mouse leaves the edge, the button is released or the action is restarted.
void TFrmPipingDiagram::Ctl_ScrollTimerTimer() {
  QScrollBar* hb = Sbx_Piping->horizontalScrollBar();
  QScrollBar* vb = Sbx_Piping->verticalScrollBar();
  switch (v_scrollTimerTag) {
    case DiagramZoom::EdgeUp:
      vb->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case DiagramZoom::EdgeDown:
      vb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case DiagramZoom::EdgeLeft:
      hb->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case DiagramZoom::EdgeRight:
      hb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    default:
      break;
  }
  Repaint();
  if (v_action) v_action->MouseMove(0, false, v_xTmrScroll, v_yTmrScroll);
}

// Ends a click or a drag. A drag that changed the piping is recalculated and closed as one undo
// step; a plain click only changes the selection. Afterwards the label, the parent's buttons and,
// for the right button, the popup follow the result.
void TFrmPipingDiagram::Pbx_PipingMouseUp(Qt::MouseButton button, CTShiftState shift, QPoint pos) {
  StopScrollTimer();
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!v_initialized || !sys || !v_action) return;
  // The middle button never started an action, as the press ignores it; its release fits the
  // diagram to the window.
  if (button == Qt::MiddleButton) {
    Btn_FitToWindowClick();
    return;
  }
  int selCls = 0, selObj = 0;
  if (v_action->IsAlive()) {
    // Asked before MouseUp to know what was clicked, and asked again after a change, since the
    // move may leave another object selected.
    v_action->GetSelection(selCls, selObj);
    // Left empty here; the action opens the guard itself if its change is to be recorded. Being
    // local, it survives the restart of the action below and spans all the work up to FinishStep.
    std::unique_ptr<CTTransactionGuard> step;
    bool changed = false;
    std::exception_ptr failure;
    try {
      changed = v_action->MouseUp(shift, step, pos.x(), pos.y());
      if (changed) {
        // The recalculation and the tree's refresh belong to the move's step.
        v_action->GetSelection(selCls, selObj);
        LTTreeMessages errors(Lvw_PipErrors);
        // With an open guard the calculation is part of the step and is undone with the move.
        // Without one it must not leave a step of its own.
        if (step)
          sys->CalculateOutdoorDevice(OutdoorModels(), &errors, false);
        else
          Unrecorded([&] { sys->CalculateOutdoorDevice(OutdoorModels(), &errors, false); });
        AddSystemError();
        if (v_enableParentStateCallback) v_enableParentStateCallback();
        MakeMessageTabsVisible(Tab_PipErrors);
        UpdateSelection(selCls, selObj, button, shift);
        Repaint();
        RestartAction(false);
        if (step && v_refreshTreeCallback) v_refreshTreeCallback();
      }
    } catch (...) {
      // Held back instead of passed on, because the guard still has to be closed and the user
      // told.
      failure = std::current_exception();
    }
    if (step) {
      FinishStep(step, failure);
    } else if (failure) {
      ShowStepFailure(PipingEditMsg::MovePipeStep, failure);
    }
    // FinishStep has read the objects again, so the selection and the running action no longer fit
    // and are dropped.
    if (failure) {
      ClearSelections();
      selCls = selObj = 0;
      RestartAction(true);
    } else if (!changed) {
      UpdateSelection(selCls, selObj, button, shift);
      Repaint();
      RestartAction(false);
    }
    CheckEnablingPipUndoRedo();
  } else {
    // The action had ended before the release, so there is nothing to select and the old selection
    // goes.
    ClearSelections();
    Repaint();
    RestartAction(false);
  }

  // The selected-node label.
  if (v_selections.Count() > 1) {
    // The "Multiple selection" text appears only if each selected object is a node; one pipe piece
    // or corner among them leaves the label empty.
    bool allNodes = true;
    for (int i = 0; i < v_selections.Count(); ++i)
      allNodes = allNodes && dynamic_cast<Cls_DuvPipingNode*>(SelectedObject(i)) != nullptr;
    SetSelNodeText(allNodes ? Lbl_MultiSel->text() : QString());
  } else if (auto* node = dynamic_cast<Cls_DuvPipingNode*>(
                 CTPipingTree::FindPipingObject(ShownSystem(), selCls, selObj))) {
    SelectNode(node);
  } else {
    SetSelNodeText(QString());
  }
  if (v_enableParentControlsCallback) v_enableParentControlsCallback();

  if (button == Qt::RightButton) {
    // The steps above may have removed selected objects, so the menu is built from a selection
    // tested once more, and not shown for an empty one.
    CheckSelections();
    if (v_selections.Count() > 0) {
      PreparePopup();
      if (v_showPopup) v_showPopup(Mnu_Piping, Pbx_Piping->mapToGlobal(pos + v_diagramOrigin));
    }
  }
}

void TFrmPipingDiagram::UpdateSelection(int nClsID, int nObjID, Qt::MouseButton button,
                                        CTShiftState shift) {
  Cls_DuvOutPlacement* sys = ShownSystem();
  // The pair (0, 0) stands for nothing hit; any other pair must still exist in the system shown.
  const bool found = sys && (nClsID != 0 || nObjID != 0) &&
                     CTPipingTree::FindPipingObject(sys, nClsID, nObjID) != nullptr;
  // Stale entries go before a new one joins them; otherwise the next check would clear the new one
  // along with them.
  if (found) CheckSelections();
  // At the release the released button is no longer held: the keys decide.
  const CTShiftState keys = shift & (ssShift | ssCtrl | ssAlt);
  DiagramSelection::Update(v_selections, CTObjectReference(nClsID, nObjID), found, keys == ssCtrl,
                           button == Qt::RightButton);
}

// Names the node in the label and selects its device or header in the tree, if there is one.
void TFrmPipingDiagram::SelectNode(Cls_DuvPipingNode* pNode) {
  SetSelNodeText(pNode->GetDescriptiveName());
  if (!v_itemSelectedCallback) return;
  // A device node gives its device, a header node its header; a joint is in no tree.
  if (auto* dev = dynamic_cast<Cls_DuvDevicePipingNode*>(pNode)) {
    if (dev->GetPipDevice()) v_itemSelectedCallback(dev->GetPipDevice());
  } else if (CTPipingTree::IsHeader(pNode)) {
    if (auto* hj = dynamic_cast<Cls_DuvHJPipingNode*>(pNode))
      if (hj->GetBrakelPlac()) v_itemSelectedCallback(hj->GetBrakelPlac());
  }
}

void TFrmPipingDiagram::SetSelNodeText(const QString& szText) {
  Lbl_PipSelNode->setText(szText);
  Pnl_PipControls->update();
}

void TFrmPipingDiagram::SetStatusText(const QString& szText) { Ctl_StatusBar->setText(szText); }

void TFrmPipingDiagram::Pbx_PipingDblClick() {
  // A drag still running is cancelled with a repaint; otherwise only a fresh action is made.
  RestartAction(v_action && v_action->IsAlive());
  if (v_readOnly) return;
  Cls_DuvOutPlacement* sys = ShownSystem();
  // Opens the length dialog as the menu item would. Whether the selected object takes a length is
  // decided by that handler.
  if (sys && sys->GetManualLengths() && v_selections.Count() == 1)
    Cmd_EnterPipingLengthClick(Cmd_EnterPipingLength);
}

// ---------------------------------------------------------------------------------------------
// Zoom

void TFrmPipingDiagram::ZoomBy(int nDelta, QPoint point) {
  QPoint scroll(Sbx_Piping->horizontalScrollBar()->value(),
                Sbx_Piping->verticalScrollBar()->value());
  // Scale and scroll position are changed in place; false means there is nothing to do, and the
  // drawing is left alone.
  if (!DiagramZoom::ZoomBy(v_scale, nDelta, point, scroll)) return;
  // Text that already says the new scale is not rewritten, which leaves the cursor of someone
  // typing in the box where it is. The block keeps a rewrite from starting another zoom.
  if (Cmb_Scale->currentText().trimmed() != QString::number(v_scale)) {
    const QSignalBlocker block(Cmb_Scale);
    Cmb_Scale->setCurrentText(QString::number(v_scale));
  }
  // Only noted here: the paint box still has its old size. The Repaint below resizes it and
  // applies the position.
  v_tryScrollX = scroll.x();
  v_tryScrollY = scroll.y();
  RestartAction(false);
  Repaint();
}

void TFrmPipingDiagram::Cmb_ScaleChange() {
  // ZoomBy takes a difference, not a target: from 100 to a typed 75 it is -25.
  ZoomBy(DiagramZoom::FromText(Cmb_Scale->currentText()) - v_scale, QPoint(0, 0));
}

void TFrmPipingDiagram::Btn_FitToWindowClick() {
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) return;
  int w = 0, h = 0, ox = 0, oy = 0;
  PictureSize(sys, w, h, ox, oy);
  // The viewport's size as if no scroll bars were shown, since a fitted drawing needs none.
  const QSize client = Sbx_Piping->maximumViewportSize();
  // A drawing or view without area has no fitting scale.
  if (w == 0 || h == 0 || client.width() <= 0 || client.height() <= 0) return;
  ZoomBy(DiagramZoom::FitScale(w, h, client.width(), client.height(), v_scale) - v_scale,
         QPoint(0, 0));
}

void TFrmPipingDiagram::FitExplanation() {
  // Four lines at least; where the row leaves the memo narrower than its text needs (the
  // tree panel open beside the tab), the memo grows to show its text whole, without scrolling.
  // The widget's own width is already the new one while its viewport still follows, and the
  // text is measured as if the scroll bar stood beside it, so that it never needs it.
  QPlainTextEdit* memo = Txt_ExplainPiping;
  const int textWidth =
      MemoLines::TextWidth(memo, memo->width()) - memo->verticalScrollBar()->sizeHint().width();
  // Before the first layout the memo may be too narrow to measure; a later resize event brings it
  // here again.
  if (textWidth <= 0) return;
  const int minimum = memo->fontMetrics().height() * 4 + 10;
  const int needed =
      MemoLines::HeightOfLines(memo, MemoLines::WrappedLineCount(memo, textWidth)) + 2;
  const int height = std::max(minimum, needed);
  // setFixedHeight causes a resize event, and that calls this method again through the event
  // filter. Leaving an equal height alone is what ends the chain.
  if (memo->height() != height) memo->setFixedHeight(height);
}

bool TFrmPipingDiagram::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == Txt_ExplainPiping && pEvent->type() == QEvent::Resize) {
    FitExplanation();
    // Returning false lets the memo handle its own resize as well.
    return false;
  }
  if (pEvent->type() == QEvent::Wheel &&
      (pWatched == Sbx_Piping->viewport() || pWatched == Pbx_Piping)) {
    auto* e = static_cast<QWheelEvent*>(pEvent);
    QWidget* view = Sbx_Piping->viewport();
    // Either widget may be the sender, so the position is mapped to the viewport, the coordinates
    // ZoomBy expects for the point.
    const QPoint p = static_cast<QWidget*>(pWatched)->mapTo(view, e->position().toPoint());
    // Only Ctrl on its own zooms. A plain wheel turn, or Ctrl with another key, falls through and
    // scrolls as usual.
    if (e->modifiers() == Qt::ControlModifier && p.x() >= 0 && p.y() >= 0 &&
        p.x() <= view->width() && p.y() <= view->height()) {
      e->accept();
      const int dy = e->angleDelta().y();
      // Just the direction counts: each event zooms by one fixed step, however far the wheel
      // turned. A purely sideways turn is consumed without a zoom.
      if (dy != 0) ZoomBy(dy < 0 ? -DiagramZoom::kWheelStep : DiagramZoom::kWheelStep, p);
      return true;
    }
  }
  return QWidget::eventFilter(pWatched, pEvent);
}

// ---------------------------------------------------------------------------------------------
// Selections and the popup

CTDbObject* TFrmPipingDiagram::SelectedObject(int nIx) const {
  // Turns the stored ids into the object as it exists now, so no pointer to a node is held across
  // a reload. The result is null for a bad index or an object that is gone.
  const auto* r = v_selections.ItemAs<CTObjectReference>(nIx);
  return r ? CTPipingTree::FindPipingObject(ShownSystem(), r->ClsID(), r->ObjID()) : nullptr;
}

// Leads a corner to its pipe piece and a piece to its node, so that a click on the pipe works on
// the node it belongs to. Null and other objects give nullptr.
Cls_DuvPipingNode* TFrmPipingDiagram::MappedNode(CTDbObject* pObj) const {
  if (auto* corner = dynamic_cast<Cls_DuvCorner*>(pObj)) pObj = corner->GetPipePiece();
  if (auto* piece = dynamic_cast<Cls_DuvPipePiece*>(pObj)) return piece->GetNode();
  return dynamic_cast<Cls_DuvPipingNode*>(pObj);
}

// Tells whether a pipe length can be entered for the node: joints, headers and devices, except the
// outdoor unit, the modules of a box and device nodes without a device.
bool TFrmPipingDiagram::AcceptsLength(const Cls_DuvPipingNode* pNode) {
  if (!pNode) return false;
  if (auto* dev = dynamic_cast<const Cls_DuvDevicePipingNode*>(pNode)) {
    const Cls_DuvDevicePlacement* d = dev->GetPipDevice();
    return d && !dynamic_cast<const Cls_DuvOutPlacement*>(d) &&
           !dynamic_cast<const Cls_DuvBSBModule*>(d);
  }
  return CTPipingTree::IsJointOrHeader(pNode);
}

// Chooses the menu items for the current selection. A single object may offer several; a multiple
// selection offers the length alone, and only if each object takes one.
void TFrmPipingDiagram::PreparePopup() {
  // The menu has no separators: every item is hidden unless a rule below shows it.
  for (QAction* a : Mnu_Piping->actions())
    if (!a->isSeparator()) a->setVisible(false);
  const int count = v_selections.Count();
  Cls_DuvOutPlacement* sys = ShownSystem();
  const bool manual = sys && sys->GetManualLengths();
  if (count == 1) {
    CTDbObject* o = SelectedObject(0);
    if (auto* node = dynamic_cast<Cls_DuvPipingNode*>(o)) {
      Cmd_CalcDetails->setVisible(true);
      // Renaming needs the device node itself to be selected; a pipe piece leading to it is not
      // enough, unlike for the lengths below.
      if (auto* dev = dynamic_cast<Cls_DuvDevicePipingNode*>(node))
        if (dev->GetPipDevice() && !dynamic_cast<Cls_DuvBSBModule*>(dev->GetPipDevice()))
          Cmd_RenameDevice->setVisible(true);
    }
    if (Cls_DuvPipingNode* node = MappedNode(o)) {
      if (manual && AcceptsLength(node)) Cmd_EnterPipingLength->setVisible(true);
      if (CTPipingTree::IsJointOrHeader(node)) Cmd_EnterSubdiagramLabel->setVisible(true);
    }
  } else if (count > 1 && Chb_ManualLengths->isChecked()) {
    bool all = true;
    // Two indoor units show the item; add the outdoor unit to the selection and it is hidden.
    for (int i = 0; i < count; ++i) all = all && AcceptsLength(MappedNode(SelectedObject(i)));
    Cmd_EnterPipingLength->setVisible(all);
  }
}

// ---------------------------------------------------------------------------------------------
// Steps

void TFrmPipingDiagram::ShowStepFailure(int nMsgID, std::exception_ptr pFailure) {
  TBaseMsg::DisplayError(this, DbMsg::StepTakenBack,
                         QStringList{Msg(nMsgID), FailureReason(pFailure)});
}

// Closes a step for good: commits it, or on failure rolls it back, reads the objects again and
// tells the user. The guard is empty afterwards, and an empty guard is accepted and ignored.
void TFrmPipingDiagram::FinishStep(std::unique_ptr<CTTransactionGuard>& pStep,
                                   std::exception_ptr pFailure) {
  if (!pStep) return;
  // Read now, because the guard is gone by the time the message is shown.
  const int msg = pStep->MsgID();
  if (!pFailure) {
    try {
      pStep->Commit();
    } catch (...) {
      // A failed commit is handled like a failure of the work itself, so it too ends in a
      // rollback.
      pFailure = std::current_exception();
    }
  }
  if (pFailure) {
    try {
      pStep->Rollback();
    } catch (...) {
      // The guard has closed the transaction all the same.
    }
    // The guard must be released before the reload, whose null transaction would otherwise nest in
    // this step instead of standing alone.
    pStep.reset();
    // The objects in memory may hold half of the step: they are read again.
    ReloadAfterUndoRedo(Msg(msg));
    ShowStepFailure(msg, pFailure);
  }
  pStep.reset();
}

// Runs f as one undo step named by nMsgID. It returns false if there is no engine, the guard could
// not be made or f threw; in the first two cases f has not run at all.
bool TFrmPipingDiagram::RunEditStep(int nMsgID, const std::function<void()>& f) {
  CTDbEngine* engine = Engine();
  if (!engine) return false;
  std::unique_ptr<CTTransactionGuard> step;
  std::exception_ptr failure;
  try {
    step = std::make_unique<CTTransactionGuard>(engine, nMsgID);
    f();
  } catch (...) {
    failure = std::current_exception();
  }
  // Without a guard there is nothing to roll back or reload, so the message is enough.
  if (!step) {
    ShowStepFailure(nMsgID, failure);
    return false;
  }
  FinishStep(step, failure);
  CheckEnablingPipUndoRedo();
  return !failure;
}

void TFrmPipingDiagram::Chb_ManualLengthsClick() {
  if (v_readOnly) return;
  RestartAction(false);
  Cls_DuvOutPlacement* sys = ShownSystem();
  const bool checked = Chb_ManualLengths->isChecked();
  // Nothing to do when the system already has this setting, which also avoids an empty step.
  if (!sys || checked == sys->GetManualLengths()) return;
  // Only switching off asks, because the entered lengths are lost then. Any answer but yes puts
  // the check mark back, silently.
  if (!checked && TBaseMsg::DisplayQuestion(this, PipingEditMsg::ConfirmLengthsLost,
                                            TBaseMsg::mbYesNo) != TBaseMsg::idYes) {
    const QSignalBlocker block(Chb_ManualLengths);
    Chb_ManualLengths->setChecked(true);
    return;
  }
  const bool done = RunEditStep(PipingEditMsg::ManualLengthStep, [&] {
    // Setting, saving, recalculating and refreshing all happen inside the step, so one Undo takes
    // back the whole change.
    sys->SetManualLengths(checked);
    sys->Update();
    LTTreeMessages errors(Lvw_PipErrors);
    sys->CalculateOutdoorDevice(OutdoorModels(), &errors, false);
    AddSystemError();
    if (v_refreshTreeCallback) v_refreshTreeCallback();
    if (v_enableParentStateCallback) v_enableParentStateCallback();
    MakeMessageTabsVisible(Tab_PipErrors);
    Repaint();
  });
  if (!done) {
    const QSignalBlocker block(Chb_ManualLengths);
    // The reload after a failure may have refilled the system list, so the system is fetched again
    // instead of using sys.
    Cls_DuvOutPlacement* shown = ShownSystem();
    Chb_ManualLengths->setChecked(shown && shown->GetManualLengths());
  }
}

// Enters a length or a subdiagram label for one selected object, or one length dialog for several.
// The sender decides between label and length, and the label applies to a single object only.
void TFrmPipingDiagram::Cmd_EnterPipingLengthClick(QObject* pSender) {
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) return;
  CheckSelections();
  // Called from inside the edit step, so what it calculates is recorded together with the new
  // lengths.
  auto recalculate = [&] {
    LTTreeMessages errors(Lvw_PipErrors);
    sys->CalculateOutdoorDevice(OutdoorModels(), &errors, false);
    AddSystemError();
    if (v_enableParentStateCallback) v_enableParentStateCallback();
    if (v_refreshTreeCallback) v_refreshTreeCallback();
    MakeMessageTabsVisible(Tab_PipErrors);
    Repaint();
  };
  const int count = v_selections.Count();
  if (count == 1) {
    Cls_DuvPipingNode* node = MappedNode(SelectedObject(0));
    if (!AcceptsLength(node)) return;
    const bool label = pSender == Cmd_EnterSubdiagramLabel;
    RunEditStep(PipingEditMsg::PipingLengthStep, [&] {
      // The dialog runs while the step is open, because the node's own edit method writes its
      // changes. Cancelling skips the recalculation.
      const bool ok = label ? node->EditDiagramCut(this) : node->Edit(this, v_readOnly, nullptr);
      if (ok) recalculate();
    });
  } else if (count > 1 && Chb_ManualLengths->isChecked()) {
    // The nodes are gathered before the step is opened; a single one that takes no length ends the
    // whole command with nothing changed.
    std::vector<Cls_DuvPipingNode*> nodes;
    for (int i = 0; i < count; ++i) {
      Cls_DuvPipingNode* node = MappedNode(SelectedObject(i));
      if (!AcceptsLength(node)) return;
      nodes.push_back(node);
    }
    RunEditStep(PipingEditMsg::PipingLengthStep, [&] {
      if (RunMulPipingNode(this, nodes)) recalculate();
    });
  }
}

void TFrmPipingDiagram::Cmd_RenameDeviceClick() {
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) return;
  CheckSelections();
  if (v_selections.Count() != 1) return;
  // No mapping from pipe to node here: the device node itself must be selected, as in
  // PreparePopup.
  auto* node = dynamic_cast<Cls_DuvDevicePipingNode*>(SelectedObject(0));
  Cls_DuvDevicePlacement* dev = node ? node->GetPipDevice() : nullptr;
  if (!dev) return;
  QString name;
  // Asked before the step begins, so cancelling leaves no transaction behind.
  if (!TBaseMsg::DisplayEditString(this, PipingEditMsg::RenameCaption, PipingEditMsg::EnterName,
                                   dev->GetName(), name, false, false, false, false, false))
    return;
  RunEditStep(PipingEditMsg::RenameStep, [&] {
    dev->SetName(name);
    dev->Update();
    // The system's name is also the text of its list entry, which is updated by hand because the
    // list is not refilled here.
    if (dev == sys) {
      const int ix = Cmb_PipOU->currentIndex();
      Cmb_PipOU->setItemText(ix, name);
      Cmb_PipOU->setCurrentIndex(ix);
    }
    if (v_refreshTreeCallback) v_refreshTreeCallback();
    Repaint();
  });
}

void TFrmPipingDiagram::Act_EditPipResetExecute() {
  if (v_readOnly) return;
  // Asked before the system is fetched; any answer but yes leaves the layout as it is.
  if (TBaseMsg::DisplayQuestion(this, PipingEditMsg::ConfirmReset, TBaseMsg::mbYesNo) !=
      TBaseMsg::idYes)
    return;
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) return;
  RunEditStep(PipingEditMsg::ResetStep, [&] {
    CTPipingTree::ResetPiping(sys);
    // The non-null sender makes the method select the system in the tree as well. Its unrecorded
    // calculation nests in this step, so Undo takes back both the reset and its results.
    Cmb_PipOUClick(Act_EditPipReset);
  });
}

void TFrmPipingDiagram::Cmd_CalcDetailsClick() {
  Cls_DuvOutPlacement* sys = ShownSystem();
  if (!sys) return;
  CheckSelections();
  // Details are given for exactly one object, with a pipe piece or corner standing for its node.
  Cls_DuvPipingNode* node = v_selections.Count() == 1 ? MappedNode(SelectedObject(0)) : nullptr;
  if (node) {
    LTTreeMessages details(Lvw_CalcDetails);
    // Explaining changes nothing for the user, so whatever the calculation writes stays out of the
    // undo history.
    Unrecorded([&] { sys->ListCalculationDetails(OutdoorModels(), node, &details); });
    MakeMessageTabsVisible(Tab_CalcDetails);
  } else {
    Lvw_CalcDetails->clear();
    MakeMessageTabsVisible(Tab_PipErrors);
  }
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

void TFrmPipingDiagram::Act_EditPipUndoExecute() {
  CTDbEngine* engine = Engine();
  if (v_readOnly || !engine) return;
  // A drag in progress refers to the state about to be undone, so it is cancelled first.
  RestartAction(false);
  std::exception_ptr failure;
  try {
    engine->Undo();
  } catch (...) {
    failure = std::current_exception();
  }
  // The reload runs after a failure too, since part of the undo may have reached the database. The
  // error is shown last, over a display that is current again.
  ReloadAfterUndoRedo(Act_EditPipUndo->text());
  if (failure)
    TBaseMsg::DisplayError(this, PipingEditMsg::RefreshFailed,
                           QStringList{Act_EditPipUndo->text(), FailureReason(failure)});
}

// The counterpart of the undo: the same order of cancelling, running, reloading and reporting, for
// the same reasons.
void TFrmPipingDiagram::Act_EditPipRedoExecute() {
  CTDbEngine* engine = Engine();
  if (v_readOnly || !engine) return;
  RestartAction(false);
  std::exception_ptr failure;
  try {
    engine->Redo();
  } catch (...) {
    failure = std::current_exception();
  }
  ReloadAfterUndoRedo(Act_EditPipRedo->text());
  if (failure)
    TBaseMsg::DisplayError(this, PipingEditMsg::RefreshFailed,
                           QStringList{Act_EditPipRedo->text(), FailureReason(failure)});
}

// Brings memory, tree and drawing back in line with the database after an undo, a redo or a step
// rolled back. szAfter names that action in the message shown if the refresh fails.
void TFrmPipingDiagram::ReloadAfterUndoRedo(const QString& szAfter) {
  if (!CurrentProject) return;
  ObjectList* placements = CurrentProject->GetCachedDevicePlacementList();
  auto clearPiping = [&] {
    for (CTDbObject* o : placements->As<CTDbObject>())
      if (auto* out = dynamic_cast<Cls_DuvOutPlacement*>(o)) out->ClearPiping();
  };
  // All placements are read before the piping is cleared and the parents are worked out, so both
  // start from stored values throughout.
  for (CTDbObject* o : placements->As<CTDbObject>()) o->Read();
  clearPiping();
  CurrentProject->RecalculateParents(false);
  if (auto* mem = dynamic_cast<CTMemDbEngine*>(Engine())) {
    // What the refresh recalculates is dropped again with the null layer: both stacks stay.
    mem->StartNullTransaction();
    std::exception_ptr failure;
    try {
      if (v_refreshTreeCallback) v_refreshTreeCallback();
    } catch (...) {
      failure = std::current_exception();
    }
    // Closed on either path and before the message box, so the null layer does not stay open while
    // the user reads.
    mem->EndNullTransaction();
    if (failure)
      TBaseMsg::DisplayError(this, PipingEditMsg::RefreshFailed,
                             QStringList{szAfter, FailureReason(failure)});
  } else {
    Cmb_PipOUClick(this);
  }
  // Cleared a second time because the refresh may have built piping from results that were dropped
  // with the null layer; the next drawing starts from what is stored.
  clearPiping();
  if (Cls_DuvOutPlacement* sys = ShownSystem()) {
    // Manual lengths may have been switched by the step undone or redone, so the check box is set
    // from the system, without a signal.
    const QSignalBlocker block(Chb_ManualLengths);
    Chb_ManualLengths->setChecked(sys->GetManualLengths());
  }
  Repaint();
  CheckEnablingPipUndoRedo();
}
