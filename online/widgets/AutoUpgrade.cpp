/*
 * Runs the upgrade from the user's side: it asks the server for builds, lists them, downloads the
 * selected one and hands it to the updater. TFrmAutoUpgrade does the work and needs
 * InitializeFrame before its buttons are used; Btn_CheckClick then fills the tree and v_listed in
 * step, and Btn_DownloadClick uses the row number to find the entry. TFrmUpgrade wraps the frame
 * in a dialog and closes when the frame emits CloseRequested. TFrmAutoUpgradeHint is the start-up
 * message that can open that dialog, and both windows write the same reminder setting.
 * InstallOnlineWidgets connects them to the about box and the start-up.
 */
#include "online/widgets/AutoUpgrade.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QSysInfo>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "base/BaseMsg.h"
#include "base/Language.h"
#include "base/Settings.h"
#include "online/OnlineMessages.h"
#include "online/PrivateFolder.h"
#include "online/SignedDownload.h"
#include "online/TrelmConfig.h"
#include "online/TrelmIntegration.h"
#include "online/UpdaterHandOver.h"
#include "online/widgets/Privacy.h"
#include "ui/AboutBox.h"
#include "ui/DialogRunner.h"
#include "ui/StartupActions.h"

namespace {

// The label starts empty; InitializeFrame or the download sets its text later.
QLabel* ValueLabel(const char* szName) {
  auto* l = new QLabel;
  l->setObjectName(QString::fromLatin1(szName));
  return l;
}

// 1 is what TFrm_Privacy::NoticeResult gives while the accept button is checked; any other result
// counts as a refusal.
bool AcceptNotice(QWidget* pOwner, const QString& szProgName) {
  TFrm_Privacy notice(pOwner, szProgName);
  return RunDialog(notice) == 1;
}

}  // namespace

// Builds the widgets and sets the replaceable defaults: the two paths, the way to end the program
// and the notice. v_ctx is still blank here, so the labels and the request make sense only after
// InitializeFrame.
TFrmAutoUpgrade::TFrmAutoUpgrade(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FrmAutoUpgrade"));
  v_exePath = QCoreApplication::applicationFilePath();
  v_updaterPath = CTUpdaterHandOver::UpdaterPath();
  v_endProgram = [] { QCoreApplication::exit(0); };
  v_acceptNotice = &AcceptNotice;

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  Lbl_Server = ValueLabel("Lbl_Server");
  Lbl_Program = ValueLabel("Lbl_Program");
  Lbl_Language = ValueLabel("Lbl_Language");
  Lbl_Configuration = ValueLabel("Lbl_Configuration");
  Lbl_DbVersion = ValueLabel("Lbl_DbVersion");
  const std::pair<const char*, QLabel*> rows[] = {{"Download server", Lbl_Server},
                                                  {"Program", Lbl_Program},
                                                  {"Language", Lbl_Language},
                                                  {"Configuration", Lbl_Configuration},
                                                  {"Database version", Lbl_DbVersion}};
  int r = 0;
  for (const auto& [caption, value] : rows) {
    grid->addWidget(new QLabel(QString::fromLatin1(caption) + u':'), r, 0);
    grid->addWidget(value, r++, 1);
  }
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  Btn_Check = new QPushButton(QStringLiteral("Check Available Versions"));
  Btn_Check->setObjectName(QStringLiteral("Btn_Check"));
  auto* checkRow = new QHBoxLayout;
  checkRow->addWidget(Btn_Check);
  checkRow->addStretch();
  layout->addLayout(checkRow);

  // The progress label and bar take the place of the list's caption and the list.
  Lbl_Versions = new QLabel(QStringLiteral("Available versions:"));
  Lbl_Versions->setObjectName(QStringLiteral("Lbl_Versions"));
  Lbl_Progress = ValueLabel("Lbl_Progress");
  layout->addWidget(Lbl_Versions);
  layout->addWidget(Lbl_Progress);
  Lvw_Versions = new QTreeWidget;
  Lvw_Versions->setObjectName(QStringLiteral("Lvw_Versions"));
  Lvw_Versions->setRootIsDecorated(false);
  Lvw_Versions->setHeaderLabels({QStringLiteral("Version"), QStringLiteral("Language"),
                                 QStringLiteral("Configuration"), QStringLiteral("Database"),
                                 QStringLiteral("Size")});
  layout->addWidget(Lvw_Versions, 1);
  Prb_Download = new QProgressBar;
  Prb_Download->setObjectName(QStringLiteral("Prb_Download"));
  // UpdateDownloadProgress scales to this maximum, so the bar's value is a percentage.
  Prb_Download->setRange(0, 100);
  layout->addWidget(Prb_Download);
  // While the list is hidden this spacer takes up the free height and keeps the progress bar
  // directly under its label.
  layout->addStretch();

  Btn_Download = new QPushButton(QStringLiteral("Download Selected Version"));
  Btn_Download->setObjectName(QStringLiteral("Btn_Download"));
  auto* downloadRow = new QHBoxLayout;
  downloadRow->addStretch();
  downloadRow->addWidget(Btn_Download);
  layout->addLayout(downloadRow);

  connect(Btn_Check, &QPushButton::clicked, this, &TFrmAutoUpgrade::Btn_CheckClick);
  connect(Btn_Download, &QPushButton::clicked, this, &TFrmAutoUpgrade::Btn_DownloadClick);
  connect(Lvw_Versions, &QTreeWidget::itemSelectionChanged, this, &TFrmAutoUpgrade::CheckEnabling);
  ShowProgress(false);
}

void TFrmAutoUpgrade::InitializeFrame(bool bWarnUnsaved) {
  InitializeFrame(bWarnUnsaved, LTUpgradeContext::FromProgram());
}

// Can be called again for another context: it empties the list together with v_listed and returns
// to the list view, so no build chosen for the earlier context can be downloaded.
void TFrmAutoUpgrade::InitializeFrame(bool bWarnUnsaved, const LTUpgradeContext& ctx) {
  v_warnUnsaved = bWarnUnsaved;
  v_ctx = ctx;
  Lbl_Server->setText(CTTrelmConfig::ServerCaption(ctx.v_trelmServer));
  QString program = ctx.v_appTitle + u' ' + CTVersionList::ThreeNumbers(ctx.v_appVersion);
  if (!ctx.v_appSuffix.isEmpty()) program += QStringLiteral(" - ") + ctx.v_appSuffix;
  Lbl_Program->setText(program);
  Lbl_Language->setText(CTLangSupport::ID2String(ctx.v_appLang));
  // Configuration and data version belong to the catalogue, so without one both read "n/a", as
  // they do in CTVersionList::RowTexts.
  if (ctx.v_hasDb) {
    Lbl_Configuration->setText(ctx.v_appConfig.isEmpty() ? QStringLiteral("<default>")
                                                         : ctx.v_appConfig);
    Lbl_DbVersion->setText(CTVersionList::ThreeNumbers(ctx.v_dbVersion));
  } else {
    Lbl_Configuration->setText(QStringLiteral("n/a"));
    Lbl_DbVersion->setText(QStringLiteral("n/a"));
  }
  Lvw_Versions->clear();
  v_listed.clear();
  ShowProgress(false);
  CheckEnabling();
}

// Besides reacting to the selection signal, this is called after each change to the list and at
// the end of a download attempt, so the button follows the selection.
void TFrmAutoUpgrade::CheckEnabling() {
  Btn_Download->setEnabled(!Lvw_Versions->selectedItems().isEmpty());
}

// Shows either the list with its caption or the bar with its label, not both. Btn_DownloadClick
// has to switch back on each way out once it has switched to progress, or the list would stay
// hidden.
void TFrmAutoUpgrade::ShowProgress(bool bShow) {
  Lbl_Versions->setVisible(!bShow);
  Lvw_Versions->setVisible(!bShow);
  Lbl_Progress->setVisible(bShow);
  Prb_Download->setVisible(bShow);
}

// Refuses first what needs no request, then fetches, filters and lists. The outcome is either a
// message with an empty list or one row for each offered build.
void TFrmAutoUpgrade::Btn_CheckClick() {
  // A suffix marks a build that is no official release, and such a program is not offered
  // upgrades.
  if (!v_ctx.v_appSuffix.isEmpty()) {
    TBaseMsg::DisplayWarning(this, OnlineMsg::OfficialReleasesOnly);
    return;
  }
  // Only server ids 0 to 10 are accepted; others end here before a request is made.
  if (v_ctx.v_trelmServer < 0 || v_ctx.v_trelmServer > 10) {
    TBaseMsg::DisplayWarning(this, OnlineMsg::CannotConnect);
    return;
  }
  // Emptied before the request, so that a failed or fruitless check leaves no rows from an earlier
  // one.
  Lvw_Versions->clear();
  v_listed.clear();
  CheckEnabling();
  QString text;
  if (!CTTrelmIntegration::GetStringFromInternet(v_ctx.v_trelmServer,
                                                 CTVersionList::RequestURL(v_ctx), text)) {
    TBaseMsg::DisplayError(this, OnlineMsg::ServerProblem);
    return;
  }
  // Choose returns indexes into the v_entries that Read has just rebuilt, so these calls cannot
  // change places.
  v_versions.Read(text, v_ctx);
  const CTVersionList::Candidates candidates = v_versions.Choose(v_ctx);
  const QList<int> offered = v_versions.Offered(candidates);
  if (offered.isEmpty()) {
    TBaseMsg::DisplayWarning(this, OnlineMsg::NoNewVersions);
    return;
  }
  // Row and entry are added in the same pass, which keeps row n of the tree equal to v_listed[n];
  // Btn_DownloadClick depends on that. The tree owns the items. Sorting the tree or skipping a row
  // here would break the match.
  for (int i : offered) {
    const LTVersionEntry& e = v_versions.v_entries[i];
    new QTreeWidgetItem(Lvw_Versions, CTVersionList::RowTexts(e, v_ctx));
    v_listed.append(e);
  }
  for (int c = 0; c < Lvw_Versions->columnCount(); ++c) Lvw_Versions->resizeColumnToContents(c);
  // Reached only when something is offered: a program with its own configuration then sees default
  // builds alone, and the warning says why.
  if (CTVersionList::IsDiscontinued(v_ctx, candidates))
    TBaseMsg::DisplayWarning(this, OnlineMsg::Discontinued, QStringList{v_ctx.v_appConfig});
  CheckEnabling();
}

// With a known size the bar shows the share received: 5 MB of 20 MB gives 100 * 0.25 = 25. With
// size 0, which Read also stores for a negative or unreadable size, there is no share to compute,
// so each call moves the bar on by 10 and a step past 100 starts again at 0.
void TFrmAutoUpgrade::UpdateDownloadProgress(qint64 nProgress) {
  if (v_fileSizeForAnimation > 0) {
    const double share =
        static_cast<double>(nProgress) / static_cast<double>(v_fileSizeForAnimation);
    Prb_Download->setValue(static_cast<int>(std::lround(Prb_Download->maximum() * share)));
  } else {
    int next = Prb_Download->value() + 10;
    if (next > Prb_Download->maximum()) next = 0;
    Prb_Download->setValue(next);
  }
}

// Everything that can stop the upgrade is asked or tested before the first byte is fetched. After
// that, a failed download or launch puts the list back for another try, and only a launched
// updater leads to the end of the program.
void TFrmAutoUpgrade::Btn_DownloadClick() {
  QTreeWidgetItem* item = Lvw_Versions->currentItem();
  const int row = item ? Lvw_Versions->indexOfTopLevelItem(item) : -1;
  // The current item of a tree need not be selected, so both are required; the row is also checked
  // against v_listed before it is used as an index.
  if (row < 0 || row >= v_listed.size() || !item->isSelected()) return;
  // A copy, because v_listed is cleared by InitializeFrame and Btn_CheckClick and a reference into
  // it would not survive that.
  const LTVersionEntry entry = v_listed[row];
  // A program that cannot replace its own file downloads nothing.
  if (!CTUpdaterHandOver::CanReplace(v_exePath)) {
    TBaseMsg::DisplayWarning(this, OnlineMsg::CannotReplace, QStringList{v_exePath});
    return;
  }
  // Anything but Yes also asks the hosting dialog to close with result 2, so that the user can get
  // back to the project. The two questions below merely return and leave the list open.
  if (v_warnUnsaved && TBaseMsg::DisplayQuestion(this, OnlineMsg::AskUnsaved, TBaseMsg::mbYesNo) !=
                           TBaseMsg::idYes) {
    emit CloseRequested(2);
    return;
  }
  // Read keeps only builds of the program's configuration or the default one, so a difference here
  // means the default build. A program that is itself on the default configuration is not asked.
  if (!v_ctx.v_appConfig.isEmpty() &&
      entry.v_config.compare(v_ctx.v_appConfig, Qt::CaseInsensitive) != 0 &&
      TBaseMsg::DisplayQuestionEx(this, OnlineMsg::AskDefaultConfig, QStringList{v_ctx.v_appConfig},
                                  TBaseMsg::mbYesNo) != TBaseMsg::idYes)
    return;
  // Read lets through only the program's language and English, so a build in another language than
  // the program's is an English one.
  if (v_ctx.v_appLang != CTVersionList::kEnglish && v_ctx.v_appLang != entry.v_language &&
      TBaseMsg::DisplayQuestionEx(this, OnlineMsg::AskEnglish,
                                  QStringList{CTLangSupport::ID2String(v_ctx.v_appLang)},
                                  TBaseMsg::mbYesNo) != TBaseMsg::idYes)
    return;
  // Kept for the end of the method, where the same answer decides whether the report is sent.
  const bool collects = CTTrelmConfig::CollectsUsageData(v_ctx.v_trelmServer);
  // An empty v_acceptNotice counts as a refusal, so no build is downloaded from a collecting
  // server without an accepted notice.
  if (collects && !(v_acceptNotice && v_acceptNotice(this, v_ctx.v_appTitle))) return;

  const QString exeName = QFileInfo(v_exePath).fileName();
  ShowProgress(true);
  Lbl_Progress->setText(QStringLiteral("Downloading ") + exeName);
  Prb_Download->setValue(0);
  // Must be set before Fetch, whose progress callback reads it in UpdateDownloadProgress.
  v_fileSizeForAnimation = entry.v_fileSize;
  QString build;
  // On success build holds the path of the downloaded file, which Launch receives below. The
  // callback ignores its second argument and relies on the size from the list.
  const bool fetched = CTSignedDownload::Fetch(
      v_ctx.v_trelmServer, entry.v_fileName, exeName, entry.v_fileSize,
      [this](qint64 nDone, qint64) { UpdateDownloadProgress(nDone); }, build);
  if (!fetched) {
    ShowProgress(false);
    TBaseMsg::DisplayError(this, OnlineMsg::DownloadFailed);
    CheckEnabling();
    return;
  }
  Prb_Download->setValue(Prb_Download->maximum());
  if (!CTUpdaterHandOver::Launch(v_updaterPath, v_ctx.v_appTitle, build, v_exePath)) {
    // No updater is going to take the build over, so the folder that holds it is removed. After a
    // successful launch it is left in place.
    CTPrivateFolder::Remove(QFileInfo(build).absolutePath());
    ShowProgress(false);
    TBaseMsg::DisplayHint(this, OnlineMsg::UpgradeFailed);
    CheckEnabling();
    return;
  }
  TBaseMsg::DisplayHint(this, OnlineMsg::DownloadComplete);
  // Sent only once the updater has been launched; collects being true implies that the notice was
  // accepted above.
  if (collects) SendDownloadReport();
  ShowProgress(false);
  CheckEnabling();
  // Comes last, after the frame is back in its list state: the default only tells the event loop
  // to quit and returns, and a replacement may keep the program running.
  if (v_endProgram) v_endProgram();
}

// Builds one text such as "version=5.7.1;os=windows;country=DE;language=1033;uses=12". The three
// strings are filled in by one arg call, then the two numbers take the lowest markers left, %4 and
// %5, so the order of the calls matters.
QString TFrmAutoUpgrade::DownloadReport() const {
  // Only what the notice lists: version, operating system, country and language, uses.
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  // A missing count reads as 0.
  const int uses =
      s->value(CTStartupActions::ProgramRoot() + QStringLiteral("/Version/Used")).toInt();
  return QStringLiteral("version=%1;os=%2;country=%3;language=%4;uses=%5")
      .arg(CTVersionList::ThreeNumbers(v_ctx.v_appVersion), QSysInfo::productType(),
           QLocale::territoryToCode(QLocale::system().territory()))
      .arg(v_ctx.v_appLang)
      .arg(uses);
}

void TFrmAutoUpgrade::SendDownloadReport() {
  // The answer and any failure are of no concern.
  QString answer;
  // The report contains '=' and ';', so it is encoded to travel as the single value of req.
  CTTrelmIntegration::GetStringFromInternet(
      v_ctx.v_trelmServer,
      QStringLiteral("scripts32/upgrade_downloaded.asp?req=") +
          CTTrelmIntegration::EncodeQueryValue(DownloadReport()),
      answer);
}

// Hosts the frame on a tab page and ties its CloseRequested to this dialog's closing. The frame
// stays blank until InitDialog sets it up.
TFrmUpgrade::TFrmUpgrade(QWidget* pOwner, bool bAtStartup)
    : TBasicDialog(pOwner), v_atStartup(bAtStartup) {
  setObjectName(QStringLiteral("FrmUpgrade"));
  setWindowTitle(QStringLiteral("Software Upgrade"));
  resize(620, 460);
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget;
  Frame = new TFrmAutoUpgrade;
  pages->addTab(Frame, QStringLiteral("Upgrade"));
  layout->addWidget(pages, 1);
  Chb_ShowHint = new QCheckBox(QStringLiteral("Show upgrade reminder at startup"));
  Chb_ShowHint->setObjectName(QStringLiteral("Chb_ShowHint"));
  layout->addWidget(Chb_ShowHint);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  Btn_OK = new QPushButton(QStringLiteral("&Close"));
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  bottom->addWidget(Btn_OK);
  layout->addLayout(bottom);
  connect(Btn_OK, &QPushButton::clicked, this, &TBasicDialog::Btn_OKClick);
  connect(Frame, &TFrmAutoUpgrade::CloseRequested, this, &TBasicDialog::DoCloseWindow);
  connect(Chb_ShowHint, &QCheckBox::toggled, this, [this](bool bChecked) {
    // setChecked in InitDialog also emits toggled when it changes the box; v_setUp is still false
    // then, so merely loading the setting does not write it back.
    if (v_setUp) CTStartupActions::WriteShowUpdateHint(CTStartupActions::ProgramRoot(), bChecked);
  });
}

// Fills the frame and the box from the program and the stored setting. v_setUp may turn true only
// after setChecked, as from then on each toggle is stored.
void TFrmUpgrade::InitDialog() {
  // At start-up no project is open yet.
  Frame->InitializeFrame(!v_atStartup);
  Chb_ShowHint->setChecked(CTStartupActions::ReadShowUpdateHint(CTStartupActions::ProgramRoot()));
  v_setUp = true;
  TBasicDialog::InitDialog();
}

int TFrmUpgrade::Upgrade(QWidget* pOwner, bool bAtStartup) {
  TFrmUpgrade dlg(pOwner, bAtStartup);
  return RunDialog(dlg);
}

// Lays out the message, sizes the memo to its text and wires the two buttons, each of which stores
// the check box before it closes the window.
TFrmAutoUpgradeHint::TFrmAutoUpgradeHint(QWidget* pOwner, const QString& szAppTitle)
    : TBasicDialog(pOwner), v_appTitle(szAppTitle) {
  setObjectName(QStringLiteral("FrmAutoUpgradeHint"));
  setWindowTitle(QStringLiteral("Welcome"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  auto* texts = new QVBoxLayout;
  Lbl_Welcome = new QLabel(QStringLiteral("Welcome to the $1 program.").replace("$1", szAppTitle));
  Lbl_Welcome->setObjectName(QStringLiteral("Lbl_Welcome"));
  texts->addWidget(Lbl_Welcome);
  Mmo_Text = new QPlainTextEdit;
  Mmo_Text->setObjectName(QStringLiteral("Mmo_Text"));
  Mmo_Text->setReadOnly(true);
  Mmo_Text->setFrameShape(QFrame::NoFrame);
  texts->addWidget(Mmo_Text);
  top->addLayout(texts, 1);
  layout->addLayout(top);
  const QString text = QStringLiteral(
      "This program lets you download upgrade versions from the Internet.\n\n"
      "To look for available upgrades now, choose the button below.\n\n"
      "To look for available upgrades at a later time, choose the About command in the "
      "program's main screen. Then choose the Upgrade button in the About screen.");
  TBasicDialog::ShowInMemo(text, Mmo_Text, 20);
  // The memo wraps its paragraphs at its width: sized to the lines they take (at most 20).
  const int width = 440;
  const QFontMetrics fm = Mmo_Text->fontMetrics();
  int lines = 0;
  // An empty paragraph counts as one line, the others as wrapped height divided by line height: 45
  // pixels at 15 a line make 3. This text splits into five paragraphs, two of them empty.
  for (const QString& paragraph : text.split(u'\n'))
    lines +=
        paragraph.isEmpty()
            ? 1
            : fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, paragraph).height() /
                  fm.height();
  // Frame and document margin on both sides; they are added because width and the line count cover
  // the text alone.
  const int edge =
      2 * Mmo_Text->frameWidth() + 2 * static_cast<int>(Mmo_Text->document()->documentMargin());
  Mmo_Text->setFixedWidth(width + edge + 8);
  Mmo_Text->setFixedHeight(std::min(lines, 20) * fm.height() + edge + 4);
  Chb_ShowAlways =
      new QCheckBox(QStringLiteral("Always show this message when starting the program"));
  Chb_ShowAlways->setObjectName(QStringLiteral("Chb_ShowAlways"));
  // Starts ticked without reading the stored setting; what the user leaves here is written by
  // store.
  Chb_ShowAlways->setChecked(true);
  layout->addWidget(Chb_ShowAlways);
  auto* bottom = new QHBoxLayout;
  Btn_Upgrade = new QPushButton(QStringLiteral("Look for Upgrades now..."));
  Btn_Upgrade->setObjectName(QStringLiteral("Btn_Upgrade"));
  Btn_Upgrade->setToolTip(QStringLiteral("Check for program upgrades"));
  Btn_OK = new QPushButton(QStringLiteral("&OK"));
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->setDefault(true);
  bottom->addWidget(Btn_Upgrade);
  bottom->addStretch();
  bottom->addWidget(Btn_OK);
  layout->addLayout(bottom);
  auto store = [this] {
    CTStartupActions::WriteShowUpdateHint(CTStartupActions::ProgramRoot(),
                                          Chb_ShowAlways->isChecked());
  };
  connect(Btn_OK, &QPushButton::clicked, this, [this, store] {
    store();
    DoCloseWindow(1);
  });
  // Storing has to come before Upgrade, because that dialog reads the same setting when it opens
  // and may change it again. The hint stays open beneath it and then closes with its result.
  connect(Btn_Upgrade, &QPushButton::clicked, this, [this, store] {
    store();
    DoCloseWindow(TFrmUpgrade::Upgrade(this, true));
  });
}

// The result is dropped: the choice has been stored and any upgrade has run by the time RunDialog
// returns.
void TFrmAutoUpgradeHint::ShowHint(QWidget* pOwner, const QString& szAppTitle) {
  TFrmAutoUpgradeHint hint(pOwner, szAppTitle);
  RunDialog(hint);
}

// Registers the windows as callbacks, so it has to run before the about box or the start-up needs
// them. The about box passes false for bAtStartup, which makes the frame ask about unsaved work;
// the hint passes true.
void InstallOnlineWidgets() {
  TFrm_AboutBox::SetUpgradeHandler([](QWidget* pOwner) { TFrmUpgrade::Upgrade(pOwner, false); });
  CTStartupActions::SetWelcomeHint(&TFrmAutoUpgradeHint::ShowHint);
}
