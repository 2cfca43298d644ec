// The upgrade's windows: the privacy notice, the welcome hint, the about box's "Upgrade...",
// the "Software Upgrade" dialog and its frame, and a download handed over to the updater.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/Settings.h"
#include "online/OnlineMessages.h"
#include "online/UpdaterHandOver.h"
#include "online/widgets/AutoUpgrade.h"
#include "online/widgets/Privacy.h"
#include "report/StringsOutput.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/support/MessageCatalogues.h"
#include "ui/AboutBox.h"
#include "ui/DialogRunner.h"
#include "ui/StartupActions.h"

using online_test::CTTestKey;
using online_test::CTTestServer;

namespace {

// Removes the whole group below the program's root and syncs, so that settings objects opened
// later read the cleared state.
void ClearProgramSettings() {
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  s->remove(CTStartupActions::ProgramRoot());
  s->sync();
}

// The catalogue is fixed at 2.3.0, the same as in Program(), so a line is an offer only through a
// newer program version.
QString Line(const char* version, const char* config, int lang, const char* file, qint64 size) {
  return QStringLiteral("tamber\t%1\t%2\t%3\t2.3.0\t%4\t%5\r\n")
      .arg(version, config)
      .arg(lang)
      .arg(file)
      .arg(size);
}
const QString kUpdater = "Updater.exe\t1.0.0\t\t1033\t0.0.0\tUpdater.exe\t1000\r\n";

// Server 0 is the one that the UpgradeFrame fixture points at the local test server. Against
// version 5.7.1 a line with 5.8.0 is newer and one with 5.7.1 is not.
LTUpgradeContext Program(quint32 nLang = 1033, const char* config = "") {
  LTUpgradeContext ctx;
  ctx.v_trelmServer = 0;
  ctx.v_appKey = "tamber";
  ctx.v_appTitle = "Tamber";
  ctx.v_appVersion = "5.7.1";
  ctx.v_appConfig = config;
  ctx.v_appLang = nLang;
  ctx.v_hasDb = true;
  ctx.v_dbVersion = "2.3.0";
  return ctx;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with content they know.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden entries count too, so a leftover with a leading dot is found. A folder that does not
// exist gives an empty list, which the tests read as nothing left behind.
QStringList DownloadFolders() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/tamber")
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(PrivacyNotice, ContinueWaitsForAChoiceAndOnlyAcceptingGivesOne) {
  enum class EUser { Accept, Decline, CloseWithoutChoice };
  // Closing without a choice must give the same code as declining, so the caller can take 1 alone
  // as consent.
  const struct {
    EUser user;
    int code;
  } cases[] = {{EUser::Accept, 1}, {EUser::Decline, 2}, {EUser::CloseWithoutChoice, 2}};
  for (const auto& c : cases) {
    TFrm_Privacy dlg(nullptr, "Tamber Selection");
    dlg.Prepare();
    EXPECT_FALSE(dlg.Btn_OK->isEnabled());
    EXPECT_EQ(dlg.Btn_OK->text(), "Continue");
    switch (c.user) {
      case EUser::Accept:
        // Setting the radio button in code emits its toggled signal as a user's click would, and
        // that must enable the button: click() on a disabled button does nothing.
        dlg.Rbn_Accept->setChecked(true);
        EXPECT_TRUE(dlg.Btn_OK->isEnabled());
        dlg.Btn_OK->click();
        break;
      case EUser::Decline:
        dlg.Rbn_NotAccept->setChecked(true);
        EXPECT_TRUE(dlg.Btn_OK->isEnabled());
        dlg.Btn_OK->click();
        break;
      case EUser::CloseWithoutChoice:
        // The way a dialog takes on Escape; it needs no enabled button.
        dlg.reject();
        break;
    }
    EXPECT_EQ(dlg.ReturnCode(), c.code);
  }
}

TEST(PrivacyNotice, TheTextNamesTheProgramAndOffScreenStartsWithTheCaption) {
  TFrm_Privacy dlg(nullptr, "Tamber Selection");
  dlg.Prepare();
  const QString text = dlg.DisplayedText();
  EXPECT_TRUE(text.contains("users of the \"Tamber Selection\" software")) << text.toStdString();
  // The placeholder for the program's name must be replaced everywhere in the text, not just in
  // the sentence checked above.
  EXPECT_FALSE(text.contains("$1"));
  EXPECT_TRUE(text.contains("Information we collect"));
  QStringList lines;
  CTStringsOutput out(&lines);
  // Writes the notice as plain lines without a dialog: the caption, an empty line, then the text.
  TFrm_Privacy::OutputContent(out, false);
  // Stops the test here if the output is too short for the indexed reads below.
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "NOTICE ON DATA PROCESSING");
  EXPECT_EQ(lines[1], "");
}

// Starts each test from cleared settings with the upgrade's windows hooked into the about box and
// the program start. Both hooks are static, so TearDown takes them out again; otherwise they would
// still be set in tests that expect a program without the online service.
class UpgradeWindows : public ::testing::Test {
protected:
  void SetUp() override {
    ClearProgramSettings();
    InstallOnlineWidgets();
  }
  void TearDown() override {
    TFrm_AboutBox::SetUpgradeHandler(nullptr);
    CTStartupActions::SetWelcomeHint(nullptr);
  }
};

TEST_F(UpgradeWindows, TheHintComesWithoutArgumentsWhileUpdateHintHolds) {
  QStringList shown;
  // While the guard lives, dialogs go to this function instead of being shown. It notes their
  // names and supplies the result, so nothing waits for a user.
  CTDialogRunnerGuard runner([&shown](TBasicDialog& dlg) {
    shown << dlg.objectName();
    return 1;
  });
  // One program start; bArgs says whether the program was given arguments, which suppress the
  // hint.
  auto start = [](bool bArgs) {
    return CTStartupActions::ApplicationStartupActions(
        nullptr, "Tamber Selection", [](QWidget*) { return true; }, CTStartupActions::ProgramRoot(),
        "0.1.0 1.0.0", bArgs);
  };
  EXPECT_TRUE(start(false));
  EXPECT_EQ(shown, QStringList{"FrmAutoUpgradeHint"});
  shown.clear();
  EXPECT_TRUE(start(true));
  EXPECT_TRUE(shown.isEmpty());
  // Both starts count as uses, the one with arguments too, although it showed no hint.
  EXPECT_EQ(CTStartupActions::GetUsageCount(CTStartupActions::ProgramRoot(), "0.1.0 1.0.0"), 2);
  // With the setting off, even a start without arguments shows no hint.
  CTStartupActions::WriteShowUpdateHint(CTStartupActions::ProgramRoot(), false);
  EXPECT_TRUE(start(false));
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(UpgradeWindows, TheHintStoresItsChoiceAndOpensTheUpgrade) {
  // With the settings cleared nothing is stored, so this is the default.
  EXPECT_TRUE(CTStartupActions::ReadShowUpdateHint(CTStartupActions::ProgramRoot()));
  {
    TFrmAutoUpgradeHint hint(nullptr, "Tamber Selection");
    hint.Prepare();
    EXPECT_EQ(hint.Lbl_Welcome->text(), "Welcome to the Tamber Selection program.");
    EXPECT_TRUE(hint.Mmo_Text->toPlainText().startsWith("This program lets you download"));
    EXPECT_TRUE(hint.Chb_ShowAlways->isChecked());
    hint.Chb_ShowAlways->setChecked(false);
    // The choice is written on OK; clearing the box alone is not what the test relies on.
    hint.Btn_OK->click();
  }
  EXPECT_FALSE(CTStartupActions::ReadShowUpdateHint(CTStartupActions::ProgramRoot()));

  // The choice is stored before the upgrade dialog opens, which shows it; the hint closes
  // with the dialog's result.
  QStringList shown;
  CTDialogRunnerGuard runner([&](TBasicDialog& dlg) {
    shown << dlg.objectName();
    if (auto* upgrade = qobject_cast<TFrmUpgrade*>(&dlg)) {
      // The first hint left the stored setting at false and the test ticks nothing since, so the
      // true seen here was written by the second hint when its upgrade button was clicked.
      EXPECT_TRUE(upgrade->Chb_ShowHint->isChecked());
      // A value that differs from the usual 1, so that the hint's return code below can only have
      // come from this dialog.
      return 7;
    }
    return 1;
  });
  TFrmAutoUpgradeHint hint(nullptr, "Tamber Selection");
  hint.Prepare();
  hint.Btn_Upgrade->click();
  EXPECT_EQ(shown, QStringList{"FrmUpgrade"});
  EXPECT_EQ(hint.ReturnCode(), 7);
  EXPECT_TRUE(CTStartupActions::ReadShowUpdateHint(CTStartupActions::ProgramRoot()));
}

TEST_F(UpgradeWindows, TheAboutBoxOpensTheUpgradeAndTheDialogKeepsTheReminderSetting) {
  QStringList shown;
  // Plays the user in the upgrade dialog: it clears the reminder box and returns. The setting is
  // checked after the click on the about box, when the dialog has ended and stored it.
  CTDialogRunnerGuard runner([&](TBasicDialog& dlg) {
    shown << dlg.objectName();
    if (auto* upgrade = qobject_cast<TFrmUpgrade*>(&dlg)) {
      EXPECT_EQ(upgrade->windowTitle(), "Software Upgrade");
      EXPECT_TRUE(upgrade->Chb_ShowHint->isChecked());
      upgrade->Chb_ShowHint->setChecked(false);
    }
    return 1;
  });
  TFrm_AboutBox about(nullptr, {}, "1.0.0", 5);
  about.Prepare();
  // The about box is not on screen, so isVisible() would be false for its children in any case;
  // isHidden() tells whether the button itself was hidden.
  EXPECT_FALSE(about.Btn_Update->isHidden());
  about.Btn_Update->click();
  EXPECT_EQ(shown, QStringList{"FrmUpgrade"});
  EXPECT_FALSE(CTStartupActions::ReadShowUpdateHint(CTStartupActions::ProgramRoot()));
  // Without the online service there is no button.
  TFrm_AboutBox::SetUpgradeHandler(nullptr);
  // A second box is needed because the first was prepared while the handler was still set.
  TFrm_AboutBox plain(nullptr, {}, "1.0.0", 5);
  plain.Prepare();
  EXPECT_TRUE(plain.Btn_Update->isHidden());
}

// Runs the frame against a local server with real files. The server is shared by the suite, while
// each test gets its own signing key, folder, program file and frame. The program is a small shell
// script, so replacing and starting it can be observed by the files it leaves.
class UpgradeFrame : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_server = new CTTestServer; }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
    // The test key is installed for the whole process, so it is taken out again after the suite's
    // last test.
    CTUpdateKey::InstallForTest(nullptr);
  }
  void SetUp() override {
    tamber::test::EnsureMessageCatalogues();
    ASSERT_GT(s_server->Port(), 0);
    ASSERT_TRUE(v_key.Ok());
    v_key.InstallForTest();
    // Redirects server number 0; a context with another number does not reach the test server.
    CTTestServer::PointServerAt(0, "127.0.0.1", s_server->Port());
    // Empties the request log, which may still hold requests of the test before, as the server is
    // shared.
    s_server->TakeRequests();
    ASSERT_TRUE(v_dir.isValid());
    v_exe = v_dir.filePath("tamber");
    // Each program writes a file of its own when run, so "old-ran" and "new-ran" tell which one
    // was started.
    v_oldProgram = "#!/bin/sh\necho old > '" + v_dir.filePath("old-ran").toUtf8() + "'\n";
    v_newProgram = "#!/bin/sh\necho new > '" + v_dir.filePath("new-ran").toUtf8() + "'\n";
    QFile f(v_exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(v_oldProgram);
    f.close();
    // A script needs the execute permission to be started by its path.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s_server->Put("b/new", v_newProgram);
    // The signature lies beside the build under the same name with ".sig" and covers its exact
    // bytes.
    s_server->Put("b/new.sig", v_key.Sign(v_newProgram));
    s_server->Put("b/badsig", v_newProgram);
    // Made with the right key but over other bytes, so it fails on the content and not on the key.
    s_server->Put("b/badsig.sig", v_key.Sign("other"));
    // Left without a ".sig" file, for the case of a signature that cannot be fetched.
    s_server->Put("b/nosig", v_newProgram);
    v_frame.v_exePath = v_exe;
    v_frame.v_updaterPath = TAMBER_TEST_UPDATER;
    // Counts instead of ending the program, since that would end the test process.
    v_frame.v_endProgram = [this] { ++v_ended; };
  }
  void TearDown() override {
    // If a test left a hand-over open, its updater is a child of this process. It is waited for
    // here, while v_dir still exists, because the updater works on the program file in that
    // folder.
    const long pid = CTUpdaterHandOver::EndHandOver();
    if (pid > 0) ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
  }
  // Checks the versions and selects the first row.
  void CheckAndSelect(const QString& versions, const LTUpgradeContext& ctx, bool bWarnUnsaved) {
    // The order matters: the text must be on the server before the check asks for it, and the
    // frame must know the program before the check filters by it.
    s_server->PutVersions(versions.toLatin1());
    v_frame.InitializeFrame(bWarnUnsaved, ctx);
    v_frame.Btn_CheckClick();
    if (v_frame.Lvw_Versions->topLevelItemCount() > 0)
      v_frame.Lvw_Versions->setCurrentItem(v_frame.Lvw_Versions->topLevelItem(0));
    // Drops the request of the check itself, so that what is logged afterwards belongs to the
    // download.
    s_server->TakeRequests();
  }
  // Takes the logged requests out of the server and cuts each at the "?", which leaves method and
  // path. A second call gives just what came in between.
  QStringList Requests() const {
    QStringList r;
    for (const QString& line : s_server->TakeRequests()) r << line.section('?', 0, 0);
    return r;
  }

  static CTTestServer* s_server;
  CTTestKey v_key;
  QTemporaryDir v_dir;
  QString v_exe;
  QByteArray v_oldProgram, v_newProgram;
  TFrmAutoUpgrade v_frame;
  int v_ended = 0;
};
CTTestServer* UpgradeFrame::s_server = nullptr;

TEST_F(UpgradeFrame, TheCheckSaysWhyNothingIsOfferedOrListsTheBuilds) {
  CTScriptedMessagePresenter boxes;
  // Message boxes go to the presenter while the guard lives: they are recorded by number and
  // answered from the queue.
  CTMessagePresenterGuard guard(&boxes);
  struct Case {
    const char* what;
    LTUpgradeContext ctx;
    QString versions;
    std::vector<int> messages;
    int rows;
  } cases[] = {
      {"a test build",
       [] {
         // A version suffix alone makes it a test build; the check then refuses although the
         // updater line is present.
         auto c = Program();
         c.v_appSuffix = "beta";
         return c;
       }(),
       kUpdater,
       {OnlineMsg::OfficialReleasesOnly},
       0},
      {"an unknown server",
       [] {
         auto c = Program();
         // A number without any server behind it gives a different message from server 2 below,
         // which is known but has no host.
         c.v_trelmServer = 11;
         return c;
       }(),
       kUpdater,
       {OnlineMsg::CannotConnect},
       0},
      {"a server without host",
       [] {
         auto c = Program();
         c.v_trelmServer = 2;
         return c;
       }(),
       kUpdater,
       {OnlineMsg::ServerProblem},
       0},
      {"no updater line",
       Program(),
       Line("5.8.0", "", 1033, "b/new", 10),
       {OnlineMsg::NoNewVersions},
       0},
      {"nothing newer",
       Program(),
       kUpdater + Line("5.7.1", "", 1033, "b/new", 10),
       {OnlineMsg::NoNewVersions},
       0},
      {"a named configuration no longer published",
       Program(1033, "Standard"),
       kUpdater + Line("5.8.0", "", 1033, "b/new", 10),
       {OnlineMsg::Discontinued},
       1},
      {"the default configuration",
       Program(),
       kUpdater + Line("5.8.0", "", 1033, "b/new", 10),
       {},
       1},
  };
  // All cases use the same frame, so each one also shows that InitializeFrame and the check clear
  // what the case before left. The configuration that is no longer published is the one case with
  // both a message and a row: the warning does not withhold the default build.
  for (const Case& c : cases) {
    boxes.Clear();
    s_server->PutVersions(c.versions.toLatin1());
    v_frame.InitializeFrame(true, c.ctx);
    v_frame.Btn_CheckClick();
    EXPECT_EQ(boxes.ShownNumbers(), c.messages) << c.what;
    EXPECT_EQ(v_frame.Lvw_Versions->topLevelItemCount(), c.rows) << c.what;
    // A filled list has no current row yet, so the button stays disabled even where a row is
    // offered.
    EXPECT_FALSE(v_frame.Btn_Download->isEnabled()) << c.what;
  }
  // The frame still holds the last case, the default configuration with one build; selecting its
  // row is what enables the button.
  ASSERT_EQ(v_frame.Lvw_Versions->topLevelItemCount(), 1);
  EXPECT_EQ(v_frame.Lvw_Versions->topLevelItem(0)->text(0), "Tamber 5.8.0");
  v_frame.Lvw_Versions->setCurrentItem(v_frame.Lvw_Versions->topLevelItem(0));
  EXPECT_TRUE(v_frame.Btn_Download->isEnabled());
  EXPECT_EQ(v_frame.Lbl_Server->text(), "Orvat");
  EXPECT_EQ(v_frame.Lbl_Configuration->text(), "<default>");
}

TEST_F(UpgradeFrame, TheDialogShowsTheProgramAndTheBuildsOffered) {
  CTScriptedMessagePresenter boxes;
  CTMessagePresenterGuard guard(&boxes);
  TFrmUpgrade dlg(nullptr, false);
  dlg.Prepare();
  // Both languages are newer default builds, but a German program gets the German row alone. The
  // sizes tell them apart: 15728640 bytes are 15 MB, 16252928 are 15.5 MB.
  s_server->PutVersions((kUpdater + Line("5.8.0", "", 1031, "b/de", 15728640) +
                         Line("5.8.0", "", 1033, "b/new", 16252928))
                            .toLatin1());
  // Comes after Prepare, so that the frame works with this German program and not with the running
  // one.
  dlg.Frame->InitializeFrame(true, Program(1031));
  dlg.Frame->Btn_CheckClick();
  ASSERT_EQ(dlg.Frame->Lvw_Versions->topLevelItemCount(), 1);
  dlg.Frame->Lvw_Versions->setCurrentItem(dlg.Frame->Lvw_Versions->topLevelItem(0));
  EXPECT_EQ(dlg.Frame->Lvw_Versions->topLevelItem(0)->text(4), "15MB");
  EXPECT_TRUE(boxes.ShownNumbers().empty());
  dlg.resize(640, 420);
  const QString artefacts = QStringLiteral(TAMBER_ARTEFACTS);
  QDir().mkpath(artefacts);
  // grab() draws the dialog without showing it. The picture is kept for looking at; the test
  // checks only that it could be written.
  EXPECT_TRUE(dlg.grab().save(artefacts + "/software-upgrade.png", "PNG"));
}

TEST_F(UpgradeFrame, AnswersOtherThanYesAndADeclinedNoticeDownloadNothing) {
  CTScriptedMessagePresenter boxes;
  CTMessagePresenterGuard guard(&boxes);
  int notices = 0;
  CTDialogRunnerGuard runner([&notices](TBasicDialog& dlg) {
    // A cast to a reference throws if another dialog turns up, so an unexpected window fails the
    // test.
    auto& notice = dynamic_cast<TFrm_Privacy&>(dlg);
    ++notices;
    notice.Rbn_NotAccept->setChecked(true);
    notice.Btn_OK->click();
    return notice.ReturnCode();
  });
  int closed = 0;
  // The frame does not close its dialog itself but asks for it with a result; the test listens in
  // the dialog's place.
  QObject::connect(&v_frame, &TFrmAutoUpgrade::CloseRequested, [&closed](int r) { closed = r; });

  // The project may be unsaved: No closes the dialog.
  CheckAndSelect(kUpdater + Line("5.8.0", "", 1033, "b/new", v_newProgram.size()), Program(), true);
  // Answers are queued before the click, because the box is answered while the click is still
  // being handled.
  boxes.QueueResult(TBaseMsg::idNo);
  v_frame.Btn_DownloadClick();
  EXPECT_EQ(boxes.ShownNumbers(), std::vector<int>{OnlineMsg::AskUnsaved});
  EXPECT_EQ(closed, 2);

  // A German build of a named configuration offered the English default build: two
  // questions, then the notice.
  const std::pair<std::vector<int>, std::vector<int>> answers[] = {
      {{TBaseMsg::idNo}, {OnlineMsg::AskDefaultConfig}},
      {{TBaseMsg::idYes, TBaseMsg::idNo}, {OnlineMsg::AskDefaultConfig, OnlineMsg::AskEnglish}},
      {{TBaseMsg::idYes, TBaseMsg::idYes}, {OnlineMsg::AskDefaultConfig, OnlineMsg::AskEnglish}},
  };
  // The questions come in a fixed order, and the first No ends the sequence. With both answered
  // Yes the boxes are through and the privacy notice follows, which the runner declines.
  for (const auto& [queued, asked] : answers) {
    CheckAndSelect(kUpdater + Line("5.8.0", "", 1033, "b/new", v_newProgram.size()),
                   Program(1031, "Standard"), false);
    // The check has just shown the message that the configuration is discontinued; clearing here
    // leaves only the questions of the download. The answers have to be queued after it.
    boxes.Clear();
    for (int a : queued) boxes.QueueResult(a);
    v_frame.Btn_DownloadClick();
    EXPECT_EQ(boxes.ShownNumbers(), asked);
  }
  // Just the third round, with two Yes, got as far as the notice.
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(Requests().isEmpty());
  EXPECT_EQ(v_ended, 0);
  EXPECT_TRUE(DownloadFolders().isEmpty());
  // The list is still in place, so the user can choose again after declining.
  EXPECT_FALSE(v_frame.Lvw_Versions->isHidden());
}

TEST_F(UpgradeFrame, AProgramThatCannotReplaceItsFileSaysSoBeforeDownloading) {
  CTScriptedMessagePresenter boxes;
  CTMessagePresenterGuard guard(&boxes);
  CheckAndSelect(kUpdater + Line("5.8.0", "", 1033, "b/new", v_newProgram.size()), Program(),
                 false);
  // The folder does not exist, so the program file cannot be replaced there. The path is changed
  // after the check, which shows that it is tested when the download is clicked.
  v_frame.v_exePath = v_dir.filePath("installed-elsewhere/tamber");
  v_frame.Btn_DownloadClick();
  EXPECT_EQ(boxes.ShownNumbers(), std::vector<int>{OnlineMsg::CannotReplace});
  EXPECT_TRUE(boxes.Last().text.contains("installed-elsewhere/tamber"));
  EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(UpgradeFrame, AGoodBuildIsHandedOverTheUpdaterReplacesTheProgramAndRestartsIt) {
  CTScriptedMessagePresenter boxes;
  CTMessagePresenterGuard guard(&boxes);
  // Accepts the notice, without which the download would not begin.
  CTDialogRunnerGuard runner([](TBasicDialog& dlg) {
    auto& notice = dynamic_cast<TFrm_Privacy&>(dlg);
    notice.Rbn_Accept->setChecked(true);
    notice.Btn_OK->click();
    return notice.ReturnCode();
  });
  // The size in the line must equal the number of bytes served; one byte less already makes the
  // download fail in the test below.
  CheckAndSelect(kUpdater + Line("5.8.0", "", 1033, "b/new", v_newProgram.size()), Program(),
                 false);
  v_frame.Btn_DownloadClick();
  EXPECT_EQ(boxes.ShownNumbers(), std::vector<int>{OnlineMsg::DownloadComplete});
  // The program is asked to end once; the hand-over goes on from there.
  EXPECT_EQ(v_ended, 1);
  EXPECT_EQ(v_frame.Prb_Download->value(), v_frame.Prb_Download->maximum());
  // Three requests in a fixed order: the build, its signature, and then the report, which is sent
  // only once both have arrived.
  const QStringList requests = s_server->TakeRequests();
  ASSERT_EQ(requests.size(), 3);
  // The slash arrives as %2F, and the "&" closes the name, so that "b/new.sig" would not match
  // here.
  EXPECT_TRUE(requests[0].contains("file=b%2Fnew&"));
  EXPECT_TRUE(requests[1].contains("file=b%2Fnew.sig&"));
  // The report carries the version, system, country, language and uses, nothing else.
  EXPECT_TRUE(
      requests[2].startsWith("GET /scripts32/upgrade_downloaded.asp?req=version%3D5.7.1%3Bos%3D"))
      << requests[2].toStdString();
  // %3B is a semicolon and %3D an equals sign, so this reads ";language=1033;uses=0".
  EXPECT_TRUE(requests[2].contains("%3Blanguage%3D1033%3Buses%3D0"));

  // The program ends: the updater replaces it and starts the new one.
  EXPECT_EQ(ReadAll(v_exe), v_oldProgram);
  const long pid = CTUpdaterHandOver::EndHandOver();
  ASSERT_GT(pid, 0);
  int status = -1;
  // The replacement is done by another process, so the file can be compared only after that
  // process has ended.
  ASSERT_EQ(::waitpid(static_cast<pid_t>(pid), &status, 0), pid);
  EXPECT_EQ(ReadAll(v_exe), v_newProgram);
  // The new program runs on its own and is no child that could be waited for here, so its file is
  // polled every 20 ms for at most 10 seconds.
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(v_dir.filePath("new-ran")) && t.elapsed() < 10000) QThread::msleep(20);
  EXPECT_EQ(ReadAll(v_dir.filePath("new-ran")), "new\n");
}

TEST_F(UpgradeFrame, AFailedDownloadOrLaunchSaysSoAndLeavesTheProgram) {
  CTScriptedMessagePresenter boxes;
  CTMessagePresenterGuard guard(&boxes);
  CTDialogRunnerGuard runner([](TBasicDialog& dlg) {
    auto& notice = dynamic_cast<TFrm_Privacy&>(dlg);
    notice.Rbn_Accept->setChecked(true);
    notice.Btn_OK->click();
    return notice.ReturnCode();
  });
  // Each line passes the version check and can be selected, so the failure arises in the download
  // itself: a size one byte short of what is served, a signature over other bytes, no signature,
  // no file, and a redirect that leaves https.
  struct Case {
    const char* what;
    QString line;
    int message;
  } cases[] = {
      {"wrong size", Line("5.8.0", "", 1033, "b/new", v_newProgram.size() - 1),
       OnlineMsg::DownloadFailed},
      {"bad signature", Line("5.8.0", "", 1033, "b/badsig", v_newProgram.size()),
       OnlineMsg::DownloadFailed},
      {"missing signature", Line("5.8.0", "", 1033, "b/nosig", v_newProgram.size()),
       OnlineMsg::DownloadFailed},
      {"not found", Line("5.8.0", "", 1033, "b/none", 10), OnlineMsg::DownloadFailed},
      {"redirect to http", Line("5.8.0", "", 1033, "redirect-http/b/new", v_newProgram.size()),
       OnlineMsg::DownloadFailed},
  };
  for (const Case& c : cases) {
    boxes.Clear();
    CheckAndSelect(kUpdater + c.line, Program(), false);
    v_frame.Btn_DownloadClick();
    EXPECT_EQ(boxes.ShownNumbers(), std::vector<int>{c.message}) << c.what;
    // A refused download must not leave its folder in the cache, whichever step refused it.
    EXPECT_TRUE(DownloadFolders().isEmpty()) << c.what;
    // After a failure the frame shows the list again instead of the progress.
    EXPECT_FALSE(v_frame.Lvw_Versions->isHidden()) << c.what;
  }
  // An updater that is missing.
  boxes.Clear();
  // The build itself downloads and verifies; the launch of the updater fails, which gives another
  // message than a failed download. The downloaded file has to be removed here too.
  v_frame.v_updaterPath = v_dir.filePath("no-updater");
  CheckAndSelect(kUpdater + Line("5.8.0", "", 1033, "b/new", v_newProgram.size()), Program(),
                 false);
  v_frame.Btn_DownloadClick();
  EXPECT_EQ(boxes.ShownNumbers(), std::vector<int>{OnlineMsg::UpgradeFailed});
  EXPECT_TRUE(DownloadFolders().isEmpty());
  // Counted since the test began, so it covers the failed downloads as well: in none of them was
  // the program asked to end.
  EXPECT_EQ(v_ended, 0);
  EXPECT_EQ(ReadAll(v_exe), v_oldProgram);
  EXPECT_FALSE(QFile::exists(v_dir.filePath("new-ran")));
}
