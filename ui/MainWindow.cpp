/*
 * Runs the main window of the selection program: it builds the menus and tab pages, opens,
 * imports, saves and closes project files, and keeps edits, combos and check boxes in step with
 * the open project. StartWithFactory() hands in the database factory and opens the first project;
 * from then on v_project is the one project, owned by the window and replaced through
 * FreeOpenProject() and OpenProject(). A user's change is written into the project, which is
 * recalculated where devices depend on it and then displayed again. v_projectModified, set by the
 * factory's watch, decides whether closing asks to save, and v_displaying keeps the edit handlers
 * quiet while fields are being filled. MakeTabContents() must have filled the pages before their
 * controls are used, so the methods that need them call it or test v_tabContents first.
 */
#include "ui/MainWindow.h"
#include "ui/MemoEdit.h"

#include <QAction>
#include <QUrl>
#include <QPushButton>
#include <QPainter>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

#include <iterator>
#include <memory>

#include "base/BaseMsg.h"
#include "base/TAir.h"
#include "base/VersionUtils.h"
#include "base/widgets/FontWarmUp.h"
#include "catalog/DdbVersionInfo.h"
#include "db/DbObject.h"
#include "db/ObjectList.h"
#include "online/PriceFile.h"
#include "project/CatalogCache.h"
#include "project/DevicePlacement.h"
#include "project/IndPlacement.h"
#include "project/Room.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "ui/AboutBox.h"
#include "ui/DialogRunner.h"
#include "ui/Disclaimer.h"
#include "ui/FileChooser.h"
#include "ui/FrmIU.h"
#include "ui/Preferences.h"
#include "ui/ShellOpener.h"
#include "ui/StartupActions.h"
#if __has_include("project/Award.h")
#include "project/Award.h"
// Set only when the award header can be found. Without it DisplayProjectHeader() keeps the award
// panel hidden and ApplyAward() has an empty body, so the window builds either way.
#define TAMBER_HAVE_AWARD 1
#endif

namespace {
// The maker's word mark, drawn once: the name in white on the maker's blue.
const QPixmap& MakerLogo() {
  // Built on the first call and kept for the rest of the run. That first call must come after the
  // QApplication exists, because both the font and the pixmap need it.
  static const QPixmap logo = [] {
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    const QFontMetrics fm(font);
    const QString text = QStringLiteral("Corvane");
    // The text gets 8 pixels of blue on the left and right and 3 above and below: a text 60 wide
    // and 18 high gives a pixmap of 76 by 24.
    const QSize size(fm.horizontalAdvance(text) + 16, fm.height() + 6);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    // The half pixel inset keeps the antialiased edge inside the pixmap: at a width of 76 the
    // rectangle runs from 0.5 to 75.5.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return pm;
  }();
  return logo;
}

// Messages of the file commands.
constexpr int MsgUnableToOpen = -2;     // "Unable to open file $1"
constexpr int MsgSaveChanges = -5;      // "File has changed. Save changes first?"
constexpr int MsgProjectFilter = 3;     // "Project files (*.nolra)|*.nolra|All files (*.*)|*.*"
constexpr int MsgProgramName = 5;       // "Tamber Selection"
constexpr int MsgValueRequired = 5012;  // "Value required for '$1'."
constexpr int MsgImportFilter = 10324;
constexpr int MsgImportTitle = 10325;  // "Import Project"
constexpr int MsgOpenTitle = 10333;    // "Open Project"

// Whether an object is the record a reference names.
bool SameRecord(const CTDbObject* pObj, int nClsID, int nObjID) {
  // The table is compared as well as the ID, so equal IDs in two tables are not taken for one
  // record. An ID of 0 or less names nothing and matches no object.
  return pObj && nObjID > 0 && pObj->TableIndex() == nClsID && pObj->GetID() == nObjID;
}

// The report check boxes: name, caption and the preference each one shows.
struct SReportBox {
  // A pointer to the window's member rather than to a box: the table is constant and exists before
  // any window, and each use binds it with this->*.
  QCheckBox* CTNolraTamberMainImpl::*box;
  const char* name;
  const char* caption;
  bool SPreferenceValues::*preference;
  bool ccPart;  // one of the parts of the centralized-controller chapter
};
// One row here gives a box on the reports tab, its loading in ApplyReportPreferences() and its
// saving in StoreReportPreferences(). The order of the rows is the order on the page, except that
// the ccPart rows are gathered in Pnl_RptCC at the end.
const SReportBox kReportBoxes[] = {
    {&CTNolraTamberMainImpl::Chb_RptPiping, "Chb_RptPiping", "Piping diagrams",
     &SPreferenceValues::rptPiping, false},
    {&CTNolraTamberMainImpl::Chb_RptVertical, "Chb_RptVertical", "Vertical",
     &SPreferenceValues::rptPipVert, false},
    {&CTNolraTamberMainImpl::Chb_RptWiring, "Chb_RptWiring", "Wiring diagrams",
     &SPreferenceValues::rptWiring, false},
    {&CTNolraTamberMainImpl::Chb_RptMatList, "Chb_RptMatList", "Overall material list",
     &SPreferenceValues::rptMatList, false},
    {&CTNolraTamberMainImpl::Chb_RptPrices, "Chb_RptPrices", "Foresee place for prices",
     &SPreferenceValues::rptPrices, false},
    {&CTNolraTamberMainImpl::Chb_RptModuleNames, "Chb_RptModuleNames", "Show outdoor unit modules",
     &SPreferenceValues::rptModuleNames, false},
    {&CTNolraTamberMainImpl::Chb_RptIUDetails, "Chb_RptIUDetails", "Indoor unit details",
     &SPreferenceValues::rptIUDetails, false},
    {&CTNolraTamberMainImpl::Chb_RptOUDetails, "Chb_RptOUDetails", "Outdoor unit details",
     &SPreferenceValues::rptOUDetails, false},
    {&CTNolraTamberMainImpl::Chb_RptMatPerSys, "Chb_RptMatPerSys", "Material list per system",
     &SPreferenceValues::rptMatPerSys, false},
    {&CTNolraTamberMainImpl::Chb_RptPricesPerSys, "Chb_RptPricesPerSys", "Foresee place for prices",
     &SPreferenceValues::rptPricesPerSys, false},
    {&CTNolraTamberMainImpl::Chb_RptPipLim, "Chb_RptPipLim", "Piping limitations",
     &SPreferenceValues::rptPipLim, false},
    {&CTNolraTamberMainImpl::Chb_RptOptions, "Chb_RptOptions", "Device options",
     &SPreferenceValues::rptOptions, false},
    {&CTNolraTamberMainImpl::Chb_RptCC, "Chb_RptCC", "Centralized controllers",
     &SPreferenceValues::rptCC, false},
    {&CTNolraTamberMainImpl::Chb_RptCCConcept, "Chb_RptCCConcept", "Conceptual diagram",
     &SPreferenceValues::rptCCConcept, true},
    {&CTNolraTamberMainImpl::Chb_RptCCWiring, "Chb_RptCCWiring", "Wiring diagrams",
     &SPreferenceValues::rptCCWiring, true},
    {&CTNolraTamberMainImpl::Chb_RptCCDimDrw, "Chb_RptCCDimDrw", "Dimensional drawings",
     &SPreferenceValues::rptCCDimDrw, true},
    {&CTNolraTamberMainImpl::Chb_RptCCCtrlPts, "Chb_RptCCCtrlPts", "Control points",
     &SPreferenceValues::rptCCCtrlPts, true},
};

}  // namespace

// With any value but MakeAll the tab pages stay empty at first. MakeTabContents() then fills them
// on the first call that needs their controls, for example from StartWithFactory().
CTNolraTamberMainImpl::CTNolraTamberMainImpl(QWidget* pParent, EMake eMake) : QMainWindow(pParent) {
  setObjectName(QStringLiteral("FrmNolraTamberMain"));
  v_air = std::make_unique<TAir>(0.0);
  v_origCaption = QStringLiteral("Tamber");
  setWindowTitle(v_origCaption);
  BuildWindow();
  if (eMake == MakeAll) MakeTabContents();
}

CTNolraTamberMainImpl::~CTNolraTamberMainImpl() {
  // An edit that loses the focus while the window goes would report its text to a half
  // destroyed window.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->disconnect(this);
  // The project goes first, while the widgets still exist: FreeOpenProject() clears the indoor
  // list and the tree tabs. The child widgets themselves are deleted later, by the base class.
  FreeOpenProject();
  ReleaseTreeTabs();
}

void CTNolraTamberMainImpl::BuildWindow() {
  // Takes the member pointer by reference, so one call both creates the action and stores it. The
  // window is the parent and deletes the actions.
  auto makeAction = [this](QAction*& pAct, const QString& szText, const QKeySequence& key,
                           auto slot) {
    pAct = new QAction(szText, this);
    if (!key.isEmpty()) pAct->setShortcut(key);
    connect(pAct, &QAction::triggered, this, slot);
  };
  makeAction(Act_FileNew, QStringLiteral("New..."), QKeySequence(QStringLiteral("Ctrl+N")),
             &CTNolraTamberMainImpl::Btn_NewClick);
  makeAction(Act_FileOpen, QStringLiteral("Open..."), QKeySequence(QStringLiteral("Ctrl+O")),
             &CTNolraTamberMainImpl::Btn_OpenClick);
  makeAction(Act_FileImport, QStringLiteral("Import..."), QKeySequence(),
             &CTNolraTamberMainImpl::Btn_ImportClick);
  makeAction(Act_FileSaveAs, QStringLiteral("Save As..."), QKeySequence(),
             &CTNolraTamberMainImpl::Btn_SaveAsClick);
  makeAction(Act_FileExit, QStringLiteral("E&xit"), QKeySequence(),
             &CTNolraTamberMainImpl::Btn_ExitClick);
  Act_FilePref = new QAction(QStringLiteral("Preferences..."), this);
  Act_FilePref->setObjectName(QStringLiteral("Act_FilePref"));
  connect(Act_FilePref, &QAction::triggered, this, [this] {
    // The preferences, then the project shown again in the units and options now in effect,
    // and the diagram of the tab shown drawn again in the colours and line styles now chosen.
    {
      // The inner block ends the dialog's life before the project is displayed again. The result
      // of RunDialog() is not looked at, so the display is refreshed after a cancelled dialog too.
      TFrm_Preferences dlg(this, v_project);
      RunDialog(dlg);
    }
    if (v_project) DisplayProjectData();
    // Stays -1 without a tab widget. TabFrame() may also return null for the page shown, and then
    // there is nothing to redraw.
    const int tab = v_tabs ? v_tabs->currentIndex() : -1;
    if (IMainTabFrame* frame = TabFrame(tab)) {
      if (tab == TabControl)
        frame->DisplayProjectData();  // the centralized controllers' tab refreshes itself
      else if (QWidget* w = frame->Widget())
        w->update();
    }
  });
  Act_HelpAbout = new QAction(QStringLiteral("About..."), this);
  Act_HelpAbout->setObjectName(QStringLiteral("Act_HelpAbout"));
  connect(Act_HelpAbout, &QAction::triggered, this, &CTNolraTamberMainImpl::Btn_AboutClick);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(Act_FileNew);
  file->addAction(Act_FileOpen);
  file->addAction(Act_FileImport);
  file->addAction(Act_FileSaveAs);
  file->addSeparator();
  file->addAction(Act_FilePref);
  file->addSeparator();
  file->addAction(Act_FileExit);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(Act_HelpAbout);

  QToolBar* bar = addToolBar(QStringLiteral("Main"));
  bar->setObjectName(QStringLiteral("Tlb_Main"));
  bar->addAction(Act_FileNew);
  bar->addAction(Act_FileOpen);
  bar->addAction(Act_FileSaveAs);
  bar->addAction(Act_HelpAbout);

  // The tab captions are the window's first texts: the font configuration that the start-up
  // loads beside the work so far is needed from here on.
  CTFontWarmUp::BeforeFirstText();
  // The maker's logo at the tool bar's end: its hint is the maker's web address, a click
  // opens it.
  auto* spacer = new QWidget;
  // An empty widget that takes the spare width and so pushes the logo to the far end of the tool
  // bar.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(spacer);
  Img_Corvane = new QPushButton;
  Img_Corvane->setObjectName(QStringLiteral("Img_Corvane"));
  Img_Corvane->setFlat(true);
  Img_Corvane->setCursor(Qt::PointingHandCursor);
  Img_Corvane->setIcon(QIcon(MakerLogo()));
  Img_Corvane->setIconSize(MakerLogo().size());
  Img_Corvane->setToolTip(TFrm_AboutBox::MakerWebAddress());
  Img_Corvane->setStatusTip(Img_Corvane->toolTip());
  connect(Img_Corvane, &QPushButton::clicked, this, [this] { Img_CorvaneClick(); });
  bar->addWidget(Img_Corvane);
  // The pages are filled by MakeTabContents().
  v_tabs = new QTabWidget(this);
  v_tabs->setObjectName(QStringLiteral("Pgc_Main"));
  // The order of these calls fixes the page indexes. It has to agree with TabIndoor, TabControl,
  // TabReports and the other tab constants, which are used directly as indexes into v_tabs.
  v_tabs->addTab(new QWidget, QStringLiteral("Indoor Units"));
  v_tabs->addTab(new QWidget, QStringLiteral("Outdoor Units"));
  v_tabs->addTab(new QWidget, QStringLiteral("Piping"));
  v_tabs->addTab(new QWidget, QStringLiteral("Wiring"));
  v_tabs->addTab(new QWidget, QStringLiteral("Centralized Controllers"));
  v_tabs->addTab(new QWidget, QStringLiteral("Reports"));
  setCentralWidget(v_tabs);
  statusBar()->setObjectName(QStringLiteral("Stb_Main"));
}

// Fills the pages once; later calls return at once, so a method that needs the controls can simply
// call it first.
void CTNolraTamberMainImpl::MakeTabContents() {
  if (v_tabContents || !v_tabs) return;
  // Set before the building starts, so a call that comes back here while a page is being built
  // does not build the pages a second time.
  v_tabContents = true;
  BuildIndoorTab(v_tabs->widget(TabIndoor));
  BuildTreeTabs();
  BuildReportsTab(v_tabs->widget(TabReports));
}

void CTNolraTamberMainImpl::BuildIndoorTab(QWidget* pPage) {
  auto* form = new QFormLayout;
  // Creates one edit, stores it in the member passed by reference and adds it as a form row.
  // Txt_NameChange() serves these edits together and tells them apart by the pointer it is handed.
  auto edit = [this, form](QLineEdit*& pEdit, const char* szName, const QString& szCaption) {
    pEdit = new QLineEdit;
    pEdit->setObjectName(QString::fromLatin1(szName));
    auto* label = new QLabel(szCaption);
    label->setBuddy(pEdit);
    form->addRow(label, pEdit);
    QLineEdit* self = pEdit;
    connect(pEdit, &QLineEdit::editingFinished, this, [this, self] { Txt_NameChange(self); });
  };
  edit(Txt_MainProjectName, "Txt_MainProjectName", QStringLiteral("Project name"));
  edit(Txt_MainProjectReference, "Txt_MainProjectReference", QStringLiteral("Reference"));
  edit(Txt_MainClientName, "Txt_MainClientName", QStringLiteral("Client name"));
  edit(Txt_MainProjectRevision, "Txt_MainProjectRevision", QStringLiteral("Revision"));
  Pnl_Award = new QWidget;
  Pnl_Award->setObjectName(QStringLiteral("Pnl_Award"));
  auto* awardLayout = new QVBoxLayout(Pnl_Award);
  Lbl_Award = new QLabel;
  Lbl_Award->setObjectName(QStringLiteral("Lbl_Award"));
  awardLayout->addWidget(Lbl_Award);
  // Hidden until DisplayProjectHeader() finds an award for the project.
  Pnl_Award->hide();

  // The title and text pairs of the drawings' information boxes, hidden; "<r-t>" leaves a box
  // out.
  Pnl_DrwBoxes = new QWidget(pPage);
  Pnl_DrwBoxes->setObjectName(QStringLiteral("Pnl_DrwBoxes"));
  Pnl_DrwBoxes->hide();
  for (int i = 0; i < 3; ++i) {
    Txt_DrwTitle[i] = new QLineEdit(QStringLiteral("<r-t>"), Pnl_DrwBoxes);
    // The object names count from 1 while the arrays count from 0: index 0 is Txt_DrwTitle1 and
    // index 2 is Txt_DrwTitle3.
    Txt_DrwTitle[i]->setObjectName(QStringLiteral("Txt_DrwTitle%1").arg(i + 1));
    Txt_DrwText[i] = new QLineEdit(QStringLiteral("<r-t>"), Pnl_DrwBoxes);
    Txt_DrwText[i]->setObjectName(QStringLiteral("Txt_DrwText%1").arg(i + 1));
  }

  // The indoor frame with the choices and the list; its error memo lives on the status bar.
  Ctl_IU = new TFrmIU;
  // These three members only point to controls of the indoor frame. The frame creates them, and
  // the window fills and reads them through these shortcuts.
  Cmb_Refrigerant = Ctl_IU->Cmb_Refrigerant;
  Cmb_OUGroup = Ctl_IU->Cmb_OUGroup;
  Lvw_IU = Ctl_IU->Lvw_IU;
  Ctl_IU->Txt_Error->setFont(statusBar()->font());
  // Adding the memo makes the status bar its parent. From here on it lives as long as the status
  // bar, although Ctl_IU still points to it.
  statusBar()->addWidget(Ctl_IU->Txt_Error, 1);
  Ctl_IU->Initialize(this);

  // Installing the layout on the page gives the edits, labels and panels created above without a
  // parent to that page, which then deletes them.
  auto* outer = new QVBoxLayout(pPage);
  outer->addLayout(form);
  outer->addWidget(Pnl_Award);
  outer->addWidget(Ctl_IU, 1);
}

// Builds the page from top to bottom: project data and system choice on the left, the contents
// boxes on the right, then the row of outputs and the validation list. Most handlers end in
// UpdateReportEnabling() or in one of the button methods.
void CTNolraTamberMainImpl::BuildReportsTab(QWidget* pPage) {
  // The project data that reports carry: the same record as the indoor tab's edits.
  auto* form = new QFormLayout;
  auto edit = [this, form](QLineEdit*& pEdit, const char* szName, const QString& szCaption) {
    pEdit = new QLineEdit;
    pEdit->setObjectName(QString::fromLatin1(szName));
    form->addRow(szCaption, pEdit);
    QLineEdit* self = pEdit;
    connect(pEdit, &QLineEdit::editingFinished, this, [this, self] { Txt_NameChange(self); });
  };
  // Creates an address box. The object must be a CTMemoEdit although the member is a
  // QPlainTextEdit pointer, because ShowProjectFields() casts it back with static_cast.
  auto memo = [this, form](QPlainTextEdit*& pMemo, const char* szName, const QString& szCaption) {
    auto* m = new CTMemoEdit;
    pMemo = m;
    m->setObjectName(QString::fromLatin1(szName));
    // Tab leaves the box instead of entering a tab character, so the keyboard moves on as it does
    // in the single-line edits.
    m->setTabChangesFocus(true);
    // Room for about four lines plus 12 pixels for frame and margins: a line spacing of 16 gives
    // 16 * 4 + 12 = 76 pixels.
    m->setMaximumHeight(m->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(szCaption, m);
    // A callback member rather than a Qt signal: a plain-text edit has no editingFinished signal
    // of its own.
    m->OnEditingFinished = [this, m] { Txt_AddressChange(m); };
  };
  edit(Txt_RptProjectName, "Txt_RptProjectName", QStringLiteral("Project name"));
  memo(Txt_RptProjectAddress, "Txt_RptProjectAddress", QStringLiteral("Project address"));
  edit(Txt_RptProjectReference, "Txt_RptProjectReference", QStringLiteral("Reference"));
  edit(Txt_RptClientName, "Txt_RptClientName", QStringLiteral("Client name"));
  memo(Txt_RptClientAddress, "Txt_RptClientAddress", QStringLiteral("Client address"));
  edit(Txt_RptProjectRevision, "Txt_RptProjectRevision", QStringLiteral("Revision"));

  // The systems a report covers.
  auto* systems = new QGroupBox(QStringLiteral("Systems"));
  auto* systemsLayout = new QGridLayout(systems);
  Chb_RptAllSystems = new QCheckBox(QStringLiteral("All systems"));
  Chb_RptAllSystems->setObjectName(QStringLiteral("Chb_RptAllSystems"));
  Chb_RptAllSystems->setChecked(true);
  // Both system lists are sorted and allow several rows to be selected. A change of selection
  // updates the enabling, since it depends on what is selected.
  auto list = [this](QListWidget*& pList, const char* szName) {
    pList = new QListWidget;
    pList->setObjectName(QString::fromLatin1(szName));
    pList->setSortingEnabled(true);
    pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(pList, &QListWidget::itemSelectionChanged, this, [this] { UpdateReportEnabling(); });
  };
  list(Lbx_RptIncludedOU, "Lbx_RptIncludedOU");
  list(Lbx_RptExcludedOU, "Lbx_RptExcludedOU");
  // A double click in a list does the same as the arrow button that leads out of it.
  connect(Lbx_RptExcludedOU, &QListWidget::itemDoubleClicked, this,
          [this] { Btn_RptAddOUClick(); });
  connect(Lbx_RptIncludedOU, &QListWidget::itemDoubleClicked, this,
          [this] { Btn_RptDropOUClick(); });
  // The arrows follow the layout: the included systems are in the left column, so "<" includes and
  // ">" leaves out.
  Btn_RptAddOU = new QPushButton(QStringLiteral("<"));
  Btn_RptAddOU->setObjectName(QStringLiteral("Btn_RptAddOU"));
  Btn_RptDropOU = new QPushButton(QStringLiteral(">"));
  Btn_RptDropOU->setObjectName(QStringLiteral("Btn_RptDropOU"));
  connect(Btn_RptAddOU, &QPushButton::clicked, this, [this] { Btn_RptAddOUClick(); });
  connect(Btn_RptDropOU, &QPushButton::clicked, this, [this] { Btn_RptDropOUClick(); });
  auto* moves = new QVBoxLayout;
  moves->addStretch(1);
  moves->addWidget(Btn_RptAddOU);
  moves->addWidget(Btn_RptDropOU);
  moves->addStretch(1);
  systemsLayout->addWidget(Chb_RptAllSystems, 0, 0, 1, 3);
  systemsLayout->addWidget(new QLabel(QStringLiteral("Included")), 1, 0);
  systemsLayout->addWidget(new QLabel(QStringLiteral("Not included")), 1, 2);
  systemsLayout->addWidget(Lbx_RptIncludedOU, 2, 0);
  systemsLayout->addLayout(moves, 2, 1);
  systemsLayout->addWidget(Lbx_RptExcludedOU, 2, 2);
  // clicked is not emitted by setChecked(), so setting the box from code does not run this
  // handler. The content boxes below are connected in the same way.
  connect(Chb_RptAllSystems, &QCheckBox::clicked, this, [this] { UpdateReportEnabling(); });

  // What a report contains; the parts of the centralized-controller chapter in a panel of
  // their own.
  Grb_RptContent = new QGroupBox(QStringLiteral("Contents"));
  Grb_RptContent->setObjectName(QStringLiteral("Grb_RptContent"));
  auto* contentLayout = new QVBoxLayout(Grb_RptContent);
  Pnl_RptCC = new QWidget;
  Pnl_RptCC->setObjectName(QStringLiteral("Pnl_RptCC"));
  auto* ccLayout = new QVBoxLayout(Pnl_RptCC);
  // The left margin of 20 sets the chapter's parts in, so they read as belonging to the box for
  // the centralized controllers above them.
  ccLayout->setContentsMargins(20, 0, 0, 0);
  for (const SReportBox& b : kReportBoxes) {
    auto* box = new QCheckBox(QString::fromLatin1(b.caption));
    box->setObjectName(QString::fromLatin1(b.name));
    (b.ccPart ? ccLayout : contentLayout)->addWidget(box);
    // Stores the new box in the window member that the row names. Until this has run for a row,
    // its member must not be used.
    this->*b.box = box;
    connect(box, &QCheckBox::clicked, this, [this] { UpdateReportEnabling(); });
  }
  // Added after the loop, so the parts of the chapter stand below the ordinary boxes wherever
  // their rows are in the table.
  contentLayout->addWidget(Pnl_RptCC);
  contentLayout->addStretch(1);

  // What must still be corrected.
  Grb_RptValidation = new QGroupBox(QStringLiteral("Project not yet complete"));
  Grb_RptValidation->setObjectName(QStringLiteral("Grb_RptValidation"));
  auto* validationLayout = new QVBoxLayout(Grb_RptValidation);
  Lvw_RptValidation = new QTreeWidget;
  Lvw_RptValidation->setObjectName(QStringLiteral("Lvw_RptValidation"));
  Lvw_RptValidation->setHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("Situation to be corrected")});
  // The tree is used as a flat two-column list, so the space for expand marks is dropped.
  Lvw_RptValidation->setRootIsDecorated(false);
  Lvw_RptValidation->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(Lvw_RptValidation, &QTreeWidget::itemDoubleClicked, this,
          [this] { Lvw_RptValidationDblClick(); });
  validationLayout->addWidget(Lvw_RptValidation);

  // The three outputs in one row, each label (its button's hint) a gap g after its button and
  // the next button three gaps after the label.
  auto* outputs = new QHBoxLayout;
  // The layout's own spacing is switched off because the gaps are inserted one by one below;
  // otherwise it would be added to them.
  outputs->setSpacing(0);
  // A style may answer -1 when it has no single value, hence the lower limit. With 9 from the
  // style the gaps are 9 and 27 pixels; with -1 they are 6 and 18.
  const int g = std::max(6, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  auto output = [outputs, g](QPushButton*& pButton, QLabel*& pLabel, const char* szName,
                             const char* szLabel, const QString& szCaption, const QString& szHint) {
    // Only between outputs: the first one finds the row empty and starts at the left edge.
    if (outputs->count() > 0) outputs->addSpacing(3 * g);
    pButton = new QPushButton(szCaption);
    pButton->setObjectName(QString::fromLatin1(szName));
    pButton->setToolTip(szHint);
    pLabel = new QLabel(pButton->toolTip());
    pLabel->setObjectName(QString::fromLatin1(szLabel));
    outputs->addWidget(pButton);
    outputs->addSpacing(g);
    outputs->addWidget(pLabel);
  };
  output(Btn_RptGo, Lbl_RptGo, "Btn_RptGo", "Lbl_RptGo", QStringLiteral("Report"),
         QStringLiteral("Create a report"));
  output(Btn_RptExport, Lbl_RptExport, "Btn_RptExport", "Lbl_RptExport",
         QStringLiteral("Spreadsheet"), QStringLiteral("Export to spreadsheet"));
  output(Btn_RptDXF, Lbl_RptDXF, "Btn_RptDXF", "Lbl_RptDXF", QStringLiteral("CAD"),
         QStringLiteral("Export piping and wiring diagrams to CAD"));
  // Takes the remaining width, so the buttons and labels stay together on the left.
  outputs->addStretch(1);
  connect(Btn_RptGo, &QPushButton::clicked, this, [this] { Btn_RptGoClick(); });
  connect(Btn_RptExport, &QPushButton::clicked, this, [this] { Btn_RptExportClick(); });
  connect(Btn_RptDXF, &QPushButton::clicked, this, [this] { Btn_RptDXFClick(); });

  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(systems, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 3);
  top->addWidget(Grb_RptContent, 2);
  auto* page = new QVBoxLayout(pPage);
  page->addLayout(top, 3);
  page->addLayout(outputs);
  page->addWidget(Grb_RptValidation, 2);
  // The page starts without the validation group; it takes up no room in the layout while it is
  // hidden.
  Grb_RptValidation->hide();
}

// Copies the stored report choices into the check boxes, pairing box and value through
// kReportBoxes. The pages are built first if they are still empty.
void CTNolraTamberMainImpl::ApplyReportPreferences() {
  MakeTabContents();
  if (!v_tabContents) return;
  const SPreferenceValues& prefs = CTPreferences::Values();
  for (const SReportBox& b : kReportBoxes) (this->*b.box)->setChecked(prefs.*b.preference);
}

void CTNolraTamberMainImpl::StoreReportPreferences() {
  // Without pages there are no boxes to read, so the stored choices stay as they are. Unlike
  // ApplyReportPreferences() this does not build the pages.
  if (!v_tabContents) return;
  // A reference and not a copy: the loop changes the shared values, and WriteRegistry() then
  // stores them in one go.
  SPreferenceValues& prefs = CTPreferences::Values();
  for (const SReportBox& b : kReportBoxes) prefs.*b.preference = (this->*b.box)->isChecked();
  CTPreferences::WriteRegistry();
}

// The file name is asked of the factory each time and not kept in the window, so it cannot fall
// behind after a save under a new name.
QString CTNolraTamberMainImpl::ProjectFileName() const {
  return CTProjectFile::ProjectFileName(v_factory);
}

// Takes the project out of the controls and deletes it. Safe to repeat: the pointer ends as null
// and deleting null does nothing, so OpenProject() may call it right after CloseProject().
void CTNolraTamberMainImpl::FreeOpenProject() {
  // The rows carry placements of the project's cache.
  if (Lvw_IU) Lvw_IU->clear();
  ClearTreeTabs();
  // Compared before the delete. The global pointer is cleared only if it refers to this window's
  // project, so another project it may refer to is left alone.
  if (CurrentProject == v_project) CurrentProject = nullptr;
  delete v_project;
  v_project = nullptr;
}

void CTNolraTamberMainImpl::ReleaseFactory() {
  FreeOpenProject();
  // The empty callback ends the watch. It comes after the project is freed and before the pointer
  // is dropped, because the factory is needed to remove it. The factory is only forgotten here and
  // not deleted.
  CTProjectFile::WatchModified(v_factory, {});
  v_factory = nullptr;
}

// Starts the window's work on a database. The order matters: the pages exist first, then the
// watch, then the refrigerant list, and only then the project, whose display searches that list.
void CTNolraTamberMainImpl::StartWithFactory(CTBaseFactory* pFactory,
                                             const QString& szCommandLineFile) {
  // The project is shown in the tab pages' controls.
  MakeTabContents();
  v_factory = pFactory;
  // Every change of the project database marks the project modified.
  CTProjectFile::WatchModified(v_factory, [this](bool b) {
    // A false is not passed on. The window clears the flag itself, for instance after opening a
    // project, after a successful save or when the user answers No to the save question.
    if (b) v_projectModified = true;
  });
  ProjectOpenTime = QDateTime::currentDateTime();
  FillRefrigerantCombo();
  // isFile() also turns away a folder. A name that does not lead to a file is reported below and a
  // new project is opened; no name at all is a normal start without a message.
  if (!szCommandLineFile.isEmpty() && QFileInfo(szCommandLineFile).isFile()) {
    OpenProject(szCommandLineFile, false);
  } else {
    if (!szCommandLineFile.isEmpty()) {
      const QStringList params{szCommandLineFile};
      TBaseMsg::DisplayError(this, MsgUnableToOpen, params);
    }
    OpenProject(QString(), true);
  }
  ApplyReportPreferences();
}

// Replaces the open project and shows the new one. It asks no save question, so callers must have
// settled that before. The result is null without a factory, or if a new project could not be made
// either.
Cls_DuvProject* CTNolraTamberMainImpl::OpenProject(const QString& szName, bool bCreateNew) {
  FreeOpenProject();
  if (!v_factory) return nullptr;
  SProjectFileResult r = CTProjectFile::OpenProject(v_factory, szName, false, bCreateNew);
  // A refused file has been reported; a new project takes its place.
  if (!r.project && !bCreateNew) r = CTProjectFile::OpenProject(v_factory, QString(), false, true);
  // The window takes over ownership here; FreeOpenProject() is where the project is deleted. The
  // pointer may be null, which RecalculateProject() and DisplayProjectHeader() allow for.
  v_project = r.project.release();
  RecalculateProject();
  if (v_tabs) v_tabs->setCurrentIndex(TabIndoor);
  DisplayProjectData();
  // Cleared only after recalculating and displaying, since both can change the project
  // (DisplayRefrigerant() may replace its refrigerant) and so set the flag. A project just opened
  // would otherwise ask to be saved.
  v_projectModified = false;
  ProjectOpenTime = QDateTime::currentDateTime();
  UpdateCaption();
  return v_project;
}

void CTNolraTamberMainImpl::CommitPendingEdit() {
  // The fields store their text when editing finishes (Txt_NameChange and its kind). Only a
  // text the user typed since the field was last filled or committed is committed: a field
  // that merely keeps the focus may show a value the project no longer holds.
  auto* edit = qobject_cast<QLineEdit*>(focusWidget());
  if (!edit || !edit->isModified()) return;
  // Reset before the signal, so the same text is not committed twice: a save started from
  // QuerySaveChanges() comes through here again in Btn_SaveAsClick().
  edit->setModified(false);
  // The handler runs within this statement, so when it returns the text is in the project and
  // v_projectModified can be tested.
  emit edit->editingFinished();
}

// Returns true when the open project may go. The pending text is committed first, because it may
// be the only change there is.
bool CTNolraTamberMainImpl::QuerySaveChanges() {
  CommitPendingEdit();
  if (!v_projectModified) return true;
  switch (TBaseMsg::DisplayQuestion(this, MsgSaveChanges, TBaseMsg::mbYesNoCancel)) {
    case TBaseMsg::idYes:
      Btn_SaveAsClick();
      // Btn_SaveAsClick() returns nothing, so the flag tells the outcome: it is still set when a
      // required field was empty, the file choice was cancelled or the save failed, and the
      // project is then kept.
      return !v_projectModified;
    case TBaseMsg::idNo:
      // The changes are given up, so a further check on the way out does not ask again.
      v_projectModified = false;
      return true;
    default:
      return false;
  }
}

// Returns false, with the project still open, when the user cancels or the save did not succeed.
// With bStartNew a new project follows; without it the window is left with no project until one is
// opened.
bool CTNolraTamberMainImpl::CloseProject(bool bStartNew) {
  if (!QuerySaveChanges()) return false;
  FreeOpenProject();
  if (bStartNew) OpenProject(QString(), true);
  return true;
}

void CTNolraTamberMainImpl::Btn_NewClick() {
  // One question: CloseProject asks it, and does nothing when the answer keeps the project.
  CloseProject(true);
}

QString CTNolraTamberMainImpl::PreferenceProjectFolder() {
  const QString folder = CTPreferences::Values().projectPath;
  // A folder that is not set or no longer exists gives an empty string, so the file choosers are
  // not sent to a missing place.
  return (!folder.isEmpty() && QDir(folder).exists()) ? folder : QString();
}

void CTNolraTamberMainImpl::Btn_OpenClick() {
  // Only when the user allowed the open project to go.
  if (!QuerySaveChanges()) return;
  SFileChooserRequest req;
  req.title = TBaseMsg::GetUnicodeString(MsgOpenTitle);
  req.filter = QtFileFilter(TBaseMsg::GetUnicodeString(MsgProjectFilter));
  req.folder = PreferenceProjectFolder();
  req.defaultSuffix = QString::fromLatin1(kProjectExtension);
  const QString name = FileChooser().Choose(this, req);
  // The project is closed only after this point, so a cancelled choice leaves it open.
  if (name.isEmpty()) return;
  // Paints at once the area the chooser covered; the opening that follows keeps the event loop
  // from doing so until it is finished.
  repaint();
  v_projectModified = false;  // the user has answered the save question
  // With the flag cleared above, the check inside CloseProject() passes without a second question.
  CloseProject(false);
  OpenProject(name, false);
}

// There is no save question here, because the open project is added to and not replaced.
void CTNolraTamberMainImpl::Btn_ImportClick() {
  SFileChooserRequest req;
  req.title = TBaseMsg::GetUnicodeString(MsgImportTitle);
  req.filter = QtFileFilter(TBaseMsg::GetUnicodeString(MsgImportFilter));
  req.folder = PreferenceProjectFolder();
  const QString name = FileChooser().Choose(this, req);
  if (name.isEmpty()) return;
  repaint();
  if (!v_factory || !v_project) return;
  // The systems of the file are copied into the open project, which keeps its name and file.
  if (CTProjectFile::ImportProject(v_factory, v_project, name).accepted) RecalculateProject();
  // Done after a refused file as well; only the recalculation depends on the import having been
  // accepted.
  if (v_tabs) v_tabs->setCurrentIndex(TabIndoor);
  DisplayProjectHeader();
}

// Asks for a file name until it has an extension and the user has seen an overwrite prompt for it
// where needed. An empty result means that the user cancelled.
QString CTNolraTamberMainImpl::ChooseSaveName(const QString& szProposed, const QString& szFolder) {
  SFileChooserRequest req;
  req.save = true;
  req.title = QStringLiteral("Save Project");
  req.filter = QtFileFilter(TBaseMsg::GetUnicodeString(MsgProjectFilter));
  req.folder = szFolder;
  req.proposedName = szProposed;
  req.defaultSuffix = QString::fromLatin1(kProjectExtension);
  for (;;) {
    QString name = FileChooser().Choose(this, req);
    if (name.isEmpty()) return QString();
    // Whatever suffix the user typed is kept: "Plan.v2" counts as having the suffix "v2" and is
    // returned as it stands.
    if (!QFileInfo(name).suffix().isEmpty()) return name;
    name += u'.' + QString::fromLatin1(kProjectExtension);
    // The dialog's overwrite prompt covered the name without extension only.
    if (!QFileInfo::exists(name)) return name;
    // The completed name exists, so the dialog opens again proposing it. If the user typed "Plan"
    // and the completed file is there, the next round shows the full name and the dialog's own
    // prompt covers it.
    req.proposedName = name;
    // The folder follows the user's last choice; the one first proposed may be a different one.
    req.folder = QFileInfo(name).absolutePath();
  }
}

// Saves under a name the user chooses, once the required fields are filled. QuerySaveChanges()
// calls it too and reads the result from v_projectModified.
void CTNolraTamberMainImpl::Btn_SaveAsClick() {
  if (!v_project) return;
  // Must precede the table below, which copies the project's values; a text still being typed
  // would otherwise count as missing.
  CommitPendingEdit();
  // Name, reference and client have an edit on both tabs. The focus goes to the one on the reports
  // tab if that is shown, and to the indoor one otherwise.
  const bool reports = v_tabs && v_tabs->currentIndex() == TabReports;
  struct SRequired {
    QString value;
    QLineEdit* indoor;
    QLineEdit* report;
    QString caption;
  };
  const SRequired required[] = {
      {v_project->GetName(), Txt_MainProjectName, Txt_RptProjectName,
       QStringLiteral("Project name")},
      {v_project->GetProjectReference(), Txt_MainProjectReference, Txt_RptProjectReference,
       QStringLiteral("Reference")},
      {v_project->GetClientName(), Txt_MainClientName, Txt_RptClientName,
       QStringLiteral("Client name")},
  };
  for (const SRequired& r : required) {
    // Checks in the order of the table and stops at the first empty value, so the user gets one
    // message at a time with the focus already on the edit concerned.
    if (!r.value.isEmpty()) continue;
    (reports ? r.report : r.indoor)->setFocus();
    const QStringList params{r.caption};
    TBaseMsg::DisplayError(this, MsgValueRequired, params);
    return;
  }
  const QString name = ChooseSaveName(
      v_project->ProposedFileName(true) + u'.' + QString::fromLatin1(kProjectExtension),
      PreferenceProjectFolder());
  if (name.isEmpty()) return;
  SaveProjectTo(name);
}

bool CTNolraTamberMainImpl::SaveProjectTo(const QString& szName) {
  if (!v_project || !v_factory) return false;
  // A failed save leaves the project as it was: its previous file, untouched, and modified.
  const bool ok = CTProjectFile::SaveProjectTo(v_factory, v_project, szName);
  // After a failed save the flag is set even if it was clear before, so the user is asked again
  // before the project goes.
  v_projectModified = !ok;
  UpdateCaption();
  return ok;
}

void CTNolraTamberMainImpl::UpdateCaption() {
  // Joined from program name, program version, data version and configuration name. trimmed()
  // removes the blank that stays at the end when the configuration name is empty.
  QString caption =
      (v_origCaption + u' ' + CTVersionUtils::GetVersionStringEx(QStringLiteral(" - ")) +
       QStringLiteral(" - ") + Cls_DdbVersionInfo::GetCorvaneVersion() + u' ' +
       CTVersionUtils::GetConfigurationName())
          .trimmed();
  const QString file = ProjectFileName();
  // Only the name without its folder is shown: jobs/house.nolra adds " - house.nolra". A project
  // without a file adds nothing.
  if (!file.isEmpty()) caption += QStringLiteral(" - ") + QFileInfo(file).fileName();
  setWindowTitle(caption);
}

// close() leads to closeEvent(), so leaving by the menu asks the same save question as closing the
// window.
void CTNolraTamberMainImpl::Btn_ExitClick() { close(); }

void CTNolraTamberMainImpl::Img_CorvaneClick() {
  const QString szAddress = TFrm_AboutBox::MakerWebAddress().trimmed();
  if (szAddress.isEmpty()) return;
  // fromUserInput() supplies a scheme when the address has none, so that the shell gets a complete
  // URL.
  OpenWithShell(QUrl::fromUserInput(szAddress));
}

void CTNolraTamberMainImpl::FormCloseQuery(bool& bCanClose) {
  CloseProject(false);
  // The flag stands in for the result of CloseProject(): a successful save or a No has cleared it,
  // while a Cancel or a failed save leaves it set and so keeps the window open.
  bCanClose = !v_projectModified;
}

void CTNolraTamberMainImpl::closeEvent(QCloseEvent* pEvent) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose)
    pEvent->accept();
  else
    pEvent->ignore();
}

// Loads the price file at start-up and reports what CheckLoadedPriceFile() has to say about it. It
// does nothing when the region is not 0 or when no file name is known.
void CTNolraTamberMainImpl::CheckPriceFileAtStartUp(bool bHasArguments) {
  if (Cls_DdbVersionInfo::GetRegion() != 0) return;
  const QString key = QStringLiteral("Software\\Corvane");
  if (Cls_PriceAndPrefsFile::GetFileName(key, false).isEmpty()) return;
  // LoadFile() stands first in the condition on purpose: the file is loaded with command-line
  // arguments as well, and they only suppress the message.
  if (!Cls_PriceAndPrefsFile::LoadFile(key, false) || bHasArguments) return;
  const CTPriceFileNotice notice = CheckLoadedPriceFile();
  // Message number 0 means that there is nothing to tell.
  if (notice.nMsgNr == 0) return;
  if (notice.bWarning)
    TBaseMsg::DisplayWarning(this, notice.nMsgNr, notice.params);
  else
    TBaseMsg::DisplayHint(this, notice.nMsgNr, notice.params);
}

bool CTNolraTamberMainImpl::ShowDisclaimer(QWidget* pOwner) {
  // The dialog belongs to the window that holds pOwner, for example the About box, or to the main
  // window when no owner is given. The second argument of the dialog tells the two cases apart.
  QWidget* owner = pOwner ? pOwner->window() : this;
  TFrm_Disclaimer dlg(owner, owner == this, TBaseMsg::GetUnicodeString(MsgProgramName));
  // 1 is the value of QDialog::Accepted; any other result counts as not accepted.
  return RunDialog(dlg) == 1;
}

void CTNolraTamberMainImpl::Btn_AboutClick() {
  const QString data =
      (Cls_DdbVersionInfo::GetCorvaneVersion() + u' ' + CTVersionUtils::GetConfigurationName())
          .trimmed();
  // The About box gets a callback for showing the disclaimer, with itself able to be the owner.
  // The answer is dropped here, while RunStartupActions() passes it on.
  TFrm_AboutBox about(
      this, [this](QWidget* pOwner) { ShowDisclaimer(pOwner); }, data, MsgProgramName);
  RunDialog(about);
}

// Joins program version and data version, so the ID changes when either of them does.
QString CTNolraTamberMainImpl::RunCountID() {
  return CTVersionUtils::GetVersionStringEx(QStringLiteral(" - ")) + u' ' +
         Cls_DdbVersionInfo::GetCorvaneVersion();
}

bool CTNolraTamberMainImpl::RunStartupActions(bool bHasArguments) {
  return CTStartupActions::ApplicationStartupActions(
      this, TBaseMsg::GetUnicodeString(MsgProgramName),
      [this](QWidget* pOwner) { return ShowDisclaimer(pOwner); }, CTStartupActions::ProgramRoot(),
      RunCountID(), bHasArguments);
}

// Shows the project's fields, choices, award and indoor list. It builds the pages if needed and
// does nothing without a project.
void CTNolraTamberMainImpl::DisplayProjectHeader() {
  MakeTabContents();
  if (!v_project || !v_tabContents) return;
  // While this is set, Txt_NameChange() and Txt_AddressChange() return at once, so filling the
  // fields is not taken for typing.
  v_displaying = true;
  ShowProjectFields();
  // Before the group: the groups allowed depend on the project's refrigerant, which this call may
  // replace with one that is offered.
  DisplayRefrigerant();
  DisplayOUGroup();
  v_displaying = false;
#ifdef TAMBER_HAVE_AWARD
  if (CTAward::IsAwarded(v_project)) {
    Lbl_Award->setText(CTAward::GetAward(v_project));
    Pnl_Award->show();
  } else {
    Pnl_Award->hide();
  }
#else
  Pnl_Award->hide();
#endif
  // Comes last, so the list is built from the refrigerant and group that the two calls above have
  // settled.
  DisplayIndoorList();
}

// Lists the cached refrigerants in their order. Each item carries the address of its cached
// record, so the combo must be filled again if the cached objects are replaced.
void CTNolraTamberMainImpl::FillRefrigerantCombo() {
  MakeTabContents();
  if (!Cmb_Refrigerant) return;
  // clear() and addItem() change the current index. Blocking the signals keeps that from looking
  // like a choice by the user.
  const QSignalBlocker blocker(Cmb_Refrigerant);
  Cmb_Refrigerant->setUpdatesEnabled(false);
  Cmb_Refrigerant->clear();
  for (CTDbObject* r : CachedRefrigerants.As<CTDbObject>())
    if (r) Cmb_Refrigerant->addItem(r->GetName(), QVariant::fromValue(quintptr(r)));
  Cmb_Refrigerant->setUpdatesEnabled(true);
}

void CTNolraTamberMainImpl::DisplayProjectData() {
  RefreshOutdoorTab();
  DisplayProjectHeader();
}

void CTNolraTamberMainImpl::DisplayRefrigerant() {
  const QSignalBlocker blocker(Cmb_Refrigerant);
  int clsID = 0, objID = 0;
  // The project names its refrigerant by table and ID, which are looked up among the items with
  // SameRecord(). Both stay 0 if nothing is set, and 0 matches no item.
  v_project->GetRefrigerant_REF(clsID, objID);
  int found = -1;
  for (int i = 0; i < Cmb_Refrigerant->count() && found < 0; ++i)
    if (SameRecord(
            reinterpret_cast<const CTDbObject*>(Cmb_Refrigerant->itemData(i).value<quintptr>()),
            clsID, objID))
      found = i;
  if (found < 0 && Cmb_Refrigerant->count() > 0) {
    // A refrigerant the catalogue does not offer (or none): the first one offered, which is
    // the combo's first item (it lists the cached refrigerants in their order).
    found = 0;
    // The project is changed along with the display, so it does not keep a refrigerant that the
    // combo cannot show.
    v_project->TakeOfferedRefrigerantAndGroup(CachedRefrigerants, CachedOutdoorUnits);
  }
  // With an empty combo found is still -1, which selects nothing.
  Cmb_Refrigerant->setCurrentIndex(found);
}

// Fills the list afresh each time, because the allowed groups belong to the project's present
// refrigerant.
void CTNolraTamberMainImpl::DisplayOUGroup() {
  const QSignalBlocker blocker(Cmb_OUGroup);
  Cmb_OUGroup->setUpdatesEnabled(false);
  Cmb_OUGroup->clear();
  Cmb_OUGroup->addItems(v_project->GetAllowedOUGroups());
  Cmb_OUGroup->model()->sort(0);
  Cmb_OUGroup->setUpdatesEnabled(true);
  // Searched by text because the sort has moved the items away from the order the project gave.
  // MatchFixedString ignores case, so a stored name that differs only in case is still found.
  int found = Cmb_OUGroup->findText(v_project->GetOuGroup(), Qt::MatchFixedString);
  if (found < 0 && Cmb_OUGroup->count() > 0) {
    // A group the refrigerant does not allow: the first allowed one.
    found = 0;
    v_project->TakeOfferedRefrigerantAndGroup(CachedRefrigerants, CachedOutdoorUnits);
  }
  Cmb_OUGroup->setCurrentIndex(found);
}

// Reads the placement's address from column 0 of a row; no row, or a row without that data, gives
// null. The address is good only while the project lives, which is why FreeOpenProject() clears
// the list first.
Cls_DuvDevicePlacement* CTNolraTamberMainImpl::RowPlacement(const QTreeWidgetItem* pRow) {
  return pRow ? reinterpret_cast<Cls_DuvDevicePlacement*>(
                    pRow->data(0, Qt::UserRole).value<quintptr>())
              : nullptr;
}

void CTNolraTamberMainImpl::Cmb_RefrigerantClick() {
  // With no item selected the index is -1 and there would be no record to hand on.
  if (!v_project || Cmb_Refrigerant->currentIndex() < 0) return;
  v_project->ChangeRefrigerant(
      reinterpret_cast<CTDbObject*>(Cmb_Refrigerant->currentData().value<quintptr>()),
      CachedOutdoorUnits);
  // Change, recalculate, display, in this order: the tabs show results that depend on the new
  // refrigerant. The display blocks the combo's signals, so it does not count as another choice.
  RecalculateProject();
  DisplayProjectData();
}

void CTNolraTamberMainImpl::Cmb_OUGroupClick() {
  if (!v_project || Cmb_OUGroup->currentIndex() < 0) return;
  // The group is passed by its name, since its items carry no record as the refrigerants do.
  v_project->ChangeOUGroup(Cmb_OUGroup->currentText(), CachedOutdoorUnits);
  RecalculateProject();
  DisplayProjectData();
}

void CTNolraTamberMainImpl::RecalculateProject() {
  // (The piping diagram's error list comes with the piping tab.)
  if (v_project) v_project->RecalculateDevices(&CachedOutdoorUnits, nullptr);
}

// Takes over the text of the name, reference, client and revision edits of both tabs, then brings
// the other tab's edit up to date. The sender decides which field is meant.
void CTNolraTamberMainImpl::Txt_NameChange(QLineEdit* pSender) {
  if (!v_project || v_displaying || !pSender) return;
  // Blanks at the ends are not stored: " Villa " becomes "Villa", and ShowProjectFields() puts the
  // trimmed text back into the edit.
  const QString text = pSender->text().trimmed();
  Cls_DuvProject* p = v_project;
  bool changed = false;
  if (pSender == Txt_MainProjectName || pSender == Txt_RptProjectName) {
    // The assignment inside the condition is intended: changed keeps the result of the comparison.
    // The same pattern is used for the other fields, so leaving an edit without a change does not
    // touch the project.
    if ((changed = p->GetName() != text)) p->SetName(text);
  } else if (pSender == Txt_MainProjectReference || pSender == Txt_RptProjectReference) {
    if ((changed = p->GetProjectReference() != text)) p->SetProjectReference(text);
  } else if (pSender == Txt_MainClientName || pSender == Txt_RptClientName) {
    if ((changed = p->GetClientName() != text)) p->SetClientName(text);
  } else if (pSender == Txt_MainProjectRevision || pSender == Txt_RptProjectRevision) {
    if ((changed = p->GetProjectRevision() != text)) p->SetProjectRevision(text);
  }
  if (changed) p->Update();
  // Both tabs show the one record: the twin of the edit shows the change at once.
  ShowProjectFields();
  // The validation list is on the reports tab, so it is refreshed here only for changes made in
  // that tab's edits.
  if (changed && (pSender == Txt_RptProjectName || pSender == Txt_RptProjectReference ||
                  pSender == Txt_RptClientName || pSender == Txt_RptProjectRevision))
    FillValidationList();
  ApplyAward();
}

void CTNolraTamberMainImpl::Txt_AddressChange(QPlainTextEdit* pSender) {
  if (!v_project || v_displaying || !pSender) return;
  // Unlike the names, an address is taken as typed, with its line breaks and blanks.
  const QString text = pSender->toPlainText();
  Cls_DuvProject* p = v_project;
  bool changed = false;
  if (pSender == Txt_RptProjectAddress) {
    if ((changed = p->GetProjectAddress() != text)) p->SetProjectAddress(text);
  } else if (pSender == Txt_RptClientAddress) {
    if ((changed = p->GetClientAddress() != text)) p->SetClientAddress(text);
  }
  // There is no second address box to bring up to date, so an unchanged text needs nothing more.
  if (!changed) return;
  p->Update();
  FillValidationList();
}

void CTNolraTamberMainImpl::ShowProjectFields() {
  if (!v_project || !v_tabContents) return;
  // The earlier state is kept and put back at the end. DisplayProjectHeader() calls this with the
  // flag already set and still needs it afterwards, while Txt_NameChange() calls it with the flag
  // clear.
  const bool displaying = std::exchange(v_displaying, true);
  const struct {
    QString value;
    QLineEdit *indoor, *report;
  } fields[] = {
      {v_project->GetName(), Txt_MainProjectName, Txt_RptProjectName},
      {v_project->GetProjectReference(), Txt_MainProjectReference, Txt_RptProjectReference},
      {v_project->GetClientName(), Txt_MainClientName, Txt_RptClientName},
      {v_project->GetProjectRevision(), Txt_MainProjectRevision, Txt_RptProjectRevision},
  };
  // Only an edit whose text differs is written, because setText() moves the cursor and drops the
  // undo history even for equal text.
  for (const auto& f : fields)
    for (QLineEdit* e : {f.indoor, f.report})
      if (e && e->text() != f.value) e->setText(f.value);
  // The cast holds because BuildReportsTab() creates both address boxes as CTMemoEdit.
  if (auto* m = static_cast<CTMemoEdit*>(Txt_RptProjectAddress))
    m->SetTextUntouched(v_project->GetProjectAddress());
  if (auto* m = static_cast<CTMemoEdit*>(Txt_RptClientAddress))
    m->SetTextUntouched(v_project->GetClientAddress());
  v_displaying = displaying;
}

// Called after each handled name edit, since a changed name can make an award void; the panel is
// hidden as soon as the award has been discarded.
void CTNolraTamberMainImpl::ApplyAward() {
#ifdef TAMBER_HAVE_AWARD
  // An award whose checksum no longer matches the names is void.
  if (CTAward::DiscardIfInvalid(v_project)) Pnl_Award->hide();
#endif
}
