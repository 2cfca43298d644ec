// The user's check: the built program started under a virtual display on an empty settings
// folder shows the terms of use on its first run, goes on once they are accepted, does not
// show them again, and opens a project named on the command line, its file in the caption;
// several copies run side by side, but "/uninstall" refuses while another copy runs and asks
// when alone. The pictures of the windows stay in the build tree's test-artefacts folder. A
// project saved through Save As recalculates as the original does.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <unistd.h>

#include <memory>

#include "base/InstanceLock.h"
#include "base/VersionUtils.h"
#include "base/ScriptedMessagePresenter.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "tests/project/ProjectTestDb.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"

using prjtest::ProjectDb;

namespace {

// How long one run of the program may take, in milliseconds.
constexpr int kRunTimeLimit = 40000;

// A project of the sample catalogue made with the project's own creators: a named project
// with one outdoor system, two indoor units connected to it and one not yet connected.
bool WriteSampleProject(const QString& szFile) {
  ProjectDb db(QString(), true);
  if (!db.connected) return false;
  ClearCatalogCache();
  bool ok = Cls_DuvProject::CacheDeviceDbData();
  if (ok) {
    Cls_DuvProject* p = db.NewProject();
    p->SetName(QStringLiteral("Sample hall"));
    p->SetProjectReference(QStringLiteral("S-1"));
    p->SetClientName(QStringLiteral("Sample client"));
    for (CTDbObject* r : CachedRefrigerants.As<CTDbObject>())
      if (r->GetName() == QStringLiteral("R410A")) p->SetRefrigerant(r);
    p->SetOuGroup(QStringLiteral("Aster"));
    p->Update();
    p->CalculateDeviceSeries(CachedOutdoorUnits);
    Cls_DuvOutPlacement* system = p->CreateOutPlacement(0, 0);
    p->AddToCache(system);
    for (int i = 0; i < 3; ++i) {
      Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
      p->AddToCache(iu);
      iu->SetName(QStringLiteral("Office %1").arg(i + 1));
      iu->SetIuSeqNr(i);
      iu->Update();
      if (i < 2) iu->ConnectToDevice(system, nullptr);
    }
    system->RenumberConnectedDevices();
    // Stamped as the program stamps what it writes.
    p->PrepareForSave(CTVersionUtils::GetVersionStringEx(QStringLiteral(" - ")));
    ok = db.Save(szFile);
  }
  ClearCatalogCache();
  return ok;
}

QString ArtefactsFolder() {
  const QString dir = QStringLiteral(TAMBER_ARTEFACTS);
  QDir().mkpath(dir);
  return dir;
}

// The program under a virtual display, with its own empty home, settings and desktop folders.
class VirtualDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
      GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the check of the "
                      "program under a virtual display is skipped";
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QFileInfo(QStringLiteral(TAMBER_EXE)).isExecutable()) << TAMBER_EXE;
    ShowWelcomeHint(false);
  }

  // The welcome hint about upgrades comes at every start without a file while "UpdateHint"
  // holds; the runs leave it off but for the one that looks at it.
  void ShowWelcomeHint(bool bShow) const {
    const QString config = home.path() + QStringLiteral("/home/.config");
    QDir().mkpath(config);
    QSettings s(config + QStringLiteral("/Corvane.conf"), QSettings::IniFormat);
    s.setValue(QStringLiteral("Hi-Nolra Selection/NolraTamber/UpdateHint"), bShow);
    s.sync();
  }

  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    const struct {
      const char* var;
      const char* sub;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "home/.config"},
                   {"XDG_DATA_HOME", "home/.local/share"},
                   {"XDG_CACHE_HOME", "home/.cache"},
                   {"XDG_STATE_HOME", "home/.local/state"},
                   {"XDG_RUNTIME_DIR", "runtime"},
                   {"XDG_DATA_DIRS", "system/share"},
                   {"XDG_CONFIG_DIRS", "system/etc/xdg"}};
    for (const auto& f : folders) {
      const QString path = root + u'/' + QString::fromLatin1(f.sub);
      QDir().mkpath(path);
      env.insert(QString::fromLatin1(f.var), path);
    }
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Under the leak checker the desktop's message bus library keeps a buffer to the end; the
    // program's own leaks are still reported.
    const QString suppressions = root + QStringLiteral("/lsan.supp");
    QFile supp(suppressions);
    if (supp.open(QIODevice::WriteOnly | QIODevice::Truncate)) supp.write("leak:libdbus-1.so\n");
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), (lsan.isEmpty() ? QString() : lsan + u':') +
                                                   QStringLiteral("suppressions=") + suppressions);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
  }

  struct SRun {
    int exitCode = -1;
    bool finished = false;
    QString out, err;
    // The caption of the captured window ("snapshot: <file> <caption>").
    QString Caption(const QString& szFile) const {
      const QString mark = QStringLiteral("snapshot: ") + szFile + u' ';
      for (const QString& line : out.split(u'\n'))
        if (line.startsWith(mark)) return line.mid(mark.size());
      return QString();
    }
  };

  // Runs the program with szArgs; the window szWindow (opened by the main window's action
  // szOpen when one is given) is captured into szPng and the buttons szClick are pressed.
  SRun Run(const QStringList& szArgs, const QString& szWindow, const QString& szPng,
           const QString& szClick = QString(), const QString& szOpen = QString()) const {
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("TAMBER_SNAPSHOT_WINDOW"), szWindow);
    env.insert(QStringLiteral("TAMBER_SNAPSHOT_FILE"), szPng);
    if (!szClick.isEmpty()) env.insert(QStringLiteral("TAMBER_SNAPSHOT_CLICK"), szClick);
    if (!szOpen.isEmpty()) env.insert(QStringLiteral("TAMBER_SNAPSHOT_OPEN"), szOpen);
    QFile::remove(szPng);
    QProcess p;
    StartUnderXvfb(p, env, szArgs);
    SRun r;
    if (!p.waitForStarted(10000)) return r;
    r.finished = p.waitForFinished(kRunTimeLimit);
    if (!r.finished) StopBackground(p);
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

  // The program started in a process group of its own, without any capture: it waits for
  // its user until StopBackground ends the group (virtual display included).
  void StartInBackground(QProcess& p) const {
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("TAMBER_SNAPSHOT_WINDOW"));
    StartUnderXvfb(p, env, {});
  }
  // xvfb-run in a process group of its own (so that the display ends with it), looking for
  // a free display from a number of this run's own: parallel tests do not race for one.
  void StartUnderXvfb(QProcess& p, const QProcessEnvironment& env, const QStringList& args) const {
    static int s_started = 0;
    const int display = 200 + int(::getpid() % 400) * 8 + (s_started++ % 8);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(xvfbRun,
            QStringList{QStringLiteral("-a"), QStringLiteral("-n"), QString::number(display),
                        QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                        QStringLiteral(TAMBER_EXE)} +
                args);
  }
  static void StopBackground(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    ::kill(-pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(5000)) {
      ::kill(-pid_t(p.processId()), SIGKILL);
      p.waitForFinished(5000);
    }
  }
  // Whether a copy of the program holds its lock, waiting for it at most 15 s.
  bool WaitForLockHeld() const {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR",
            QFile::encodeName(Environment().value(QStringLiteral("XDG_RUNTIME_DIR"))));
    const QString path = CTInstanceLock::DefaultPath(QStringLiteral("NolraTamber"));
    qputenv("XDG_RUNTIME_DIR", saved);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
      if (QFileInfo::exists(path)) {
        CTInstanceLock probe(path);
        if (!probe.TryLock(CTInstanceLock::Mode::Exclusive)) return true;
      }
      QThread::msleep(100);
    }
    return false;
  }

  static void ExpectPicture(const QString& szPng, int nMinWidth, int nMinHeight) {
    const QImage image(szPng);
    ASSERT_FALSE(image.isNull()) << szPng.toStdString();
    EXPECT_GE(image.width(), nMinWidth);
    EXPECT_GE(image.height(), nMinHeight);
    // Something is drawn: not a single colour.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 7)
      for (int x = 0; x < image.width() && !varied; x += 7) varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << szPng.toStdString();
  }

  QString xvfbRun;
  QTemporaryDir home;
};

std::string Describe(const char* szWhat, int nExit, const QString& szErr) {
  return std::string(szWhat) + ": exit " + std::to_string(nExit) + "\n" + szErr.toStdString();
}

}  // namespace

TEST_F(VirtualDisplay, TermsOnTheFirstRunThenTheProjectOfTheCommandLine) {
  const QString artefacts = ArtefactsFolder();

  // First run on empty settings: the terms with the accept choice; accepted, the program goes on.
  const QString terms = artefacts + QStringLiteral("/terms-of-use.png");
  SRun first =
      Run({}, QStringLiteral("Frm_Disclaimer"), terms, QStringLiteral("Rbn_Accept,Btn_OK"));
  ASSERT_TRUE(first.finished) << first.err.toStdString();
  EXPECT_EQ(first.exitCode, 0) << Describe("first run", first.exitCode, first.err);
  EXPECT_FALSE(first.Caption(terms).isNull()) << first.out.toStdString();
  ExpectPicture(terms, 300, 200);

  // The same version again: no terms, the main window with a new project.
  const QString fresh = artefacts + QStringLiteral("/main-window-new-project.png");
  SRun second = Run({}, QStringLiteral("FrmNolraTamberMain"), fresh);
  ASSERT_TRUE(second.finished) << second.err.toStdString();
  EXPECT_EQ(second.exitCode, 0) << Describe("second run", second.exitCode, second.err);
  EXPECT_TRUE(second.Caption(fresh).startsWith(QStringLiteral("Tamber")))
      << second.out.toStdString();
  EXPECT_FALSE(second.Caption(fresh).contains(QStringLiteral(".nolra")));

  // A project on the command line: opened, its file named in the caption.
  const QString sample = home.filePath(QStringLiteral("sample-hall.nolra"));
  ASSERT_TRUE(WriteSampleProject(sample));
  const QString main = artefacts + QStringLiteral("/main-window.png");
  SRun third = Run({sample}, QStringLiteral("FrmNolraTamberMain"), main);
  ASSERT_TRUE(third.finished) << third.err.toStdString();
  EXPECT_EQ(third.exitCode, 0) << Describe("run with a project", third.exitCode, third.err);
  EXPECT_TRUE(third.Caption(main).endsWith(QStringLiteral(" - sample-hall.nolra")))
      << third.out.toStdString();
  ExpectPicture(main, 600, 400);

  // The about box: the program with its versions, the maker and the developer.
  const QString about = artefacts + QStringLiteral("/about-box.png");
  SRun fourth = Run({}, QStringLiteral("Frm_AboutBox"), about, QStringLiteral("Btn_OK"),
                    QStringLiteral("Act_HelpAbout"));
  ASSERT_TRUE(fourth.finished) << fourth.err.toStdString();
  EXPECT_EQ(fourth.exitCode, 0) << Describe("about box", fourth.exitCode, fourth.err);
  EXPECT_EQ(fourth.Caption(about), QStringLiteral("About")) << fourth.out.toStdString();
  for (const char* text : {"snapshot-text: Tamber Selection", "snapshot-text: Version ",
                           "snapshot-text: This is a product of", "snapshot-text: Corvane",
                           "snapshot-text: Developed by", "snapshot-text: www.corvane.example"})
    EXPECT_TRUE(fourth.out.contains(QString::fromLatin1(text))) << text << "\n"
                                                                << fourth.out.toStdString();
  // Every line below "Developed by" is filled: the label after it names the developer.
  const QStringList lines = fourth.out.split(u'\n');
  const qsizetype developed = lines.indexOf(QStringLiteral("snapshot-text: Developed by"));
  ASSERT_GE(developed, 0);
  ASSERT_LT(developed + 1, lines.size());
  EXPECT_TRUE(lines[developed + 1].startsWith(QStringLiteral("snapshot-text: ")))
      << fourth.out.toStdString();
  ExpectPicture(about, 200, 200);

  // The welcome hint, when the user keeps it: unticked and closed, it stays away.
  ShowWelcomeHint(true);
  const QString welcome = artefacts + QStringLiteral("/welcome-hint.png");
  SRun fifth = Run({}, QStringLiteral("FrmAutoUpgradeHint"), welcome,
                   QStringLiteral("Chb_ShowAlways,Btn_OK"));
  ASSERT_TRUE(fifth.finished) << fifth.err.toStdString();
  EXPECT_EQ(fifth.exitCode, 0) << Describe("welcome hint", fifth.exitCode, fifth.err);
  EXPECT_EQ(fifth.Caption(welcome), QStringLiteral("Welcome")) << fifth.out.toStdString();
  EXPECT_TRUE(
      fifth.out.contains(QStringLiteral("snapshot-text: Welcome to the Tamber Selection program.")))
      << fifth.out.toStdString();
  ExpectPicture(welcome, 200, 100);
  const QString after = artefacts + QStringLiteral("/main-window-after-hint.png");
  SRun sixth = Run({}, QStringLiteral("FrmNolraTamberMain"), after);
  ASSERT_TRUE(sixth.finished) << sixth.err.toStdString();
  EXPECT_EQ(sixth.exitCode, 0) << Describe("after the hint", sixth.exitCode, sixth.err);
}

// Started for the first time with a project named on the command line, the program opens it
// without the terms of use; the next start without a file shows them, as a first run does.
TEST_F(VirtualDisplay, AFirstRunWithAProjectLeavesTheTermsForTheNextRun) {
  const QString artefacts = ArtefactsFolder();
  const QString sample = home.filePath(QStringLiteral("first-hall.nolra"));
  ASSERT_TRUE(WriteSampleProject(sample));
  const QString main = artefacts + QStringLiteral("/main-window-first-run-with-project.png");
  SRun first = Run({sample}, QStringLiteral("FrmNolraTamberMain"), main);
  ASSERT_TRUE(first.finished) << first.err.toStdString();
  EXPECT_EQ(first.exitCode, 0) << Describe("first run with a project", first.exitCode, first.err);
  EXPECT_TRUE(first.Caption(main).endsWith(QStringLiteral(" - first-hall.nolra")))
      << first.out.toStdString();

  const QString terms = artefacts + QStringLiteral("/terms-of-use-after-a-run-with-project.png");
  SRun second =
      Run({}, QStringLiteral("Frm_Disclaimer"), terms, QStringLiteral("Rbn_Accept,Btn_OK"));
  ASSERT_TRUE(second.finished) << second.err.toStdString();
  EXPECT_EQ(second.exitCode, 0) << Describe("second run", second.exitCode, second.err);
  EXPECT_FALSE(second.Caption(terms).isNull()) << second.out.toStdString();
}

TEST_F(VirtualDisplay, CopiesRunSideBySideButUninstallWaitsToBeAlone) {
  const QString artefacts = ArtefactsFolder();

  // A first copy, left waiting in its terms of use.
  QProcess first;
  const auto stopFirst = qScopeGuard([&first] { StopBackground(first); });
  StartInBackground(first);
  ASSERT_TRUE(WaitForLockHeld()) << "the first copy did not start";

  // A second normal copy runs beside it.
  const QString terms = artefacts + QStringLiteral("/terms-of-use-second-copy.png");
  SRun second =
      Run({}, QStringLiteral("Frm_Disclaimer"), terms, QStringLiteral("Rbn_Accept,Btn_OK"));
  ASSERT_TRUE(second.finished) << second.err.toStdString();
  EXPECT_EQ(second.exitCode, 0) << Describe("second copy", second.exitCode, second.err);
  EXPECT_FALSE(second.Caption(terms).isNull()) << second.out.toStdString();

  // An uninstalling copy does not.
  const QString refusal = artefacts + QStringLiteral("/uninstall-refused.png");
  SRun r = Run({QStringLiteral("/uninstall")}, QStringLiteral("QMessageBox,TBaseMsg"), refusal,
               QStringLiteral("OK"));
  ASSERT_TRUE(r.finished) << r.err.toStdString();
  EXPECT_EQ(r.exitCode, 0) << Describe("uninstall beside another copy", r.exitCode, r.err);
  EXPECT_TRUE(r.out.contains(QStringLiteral("Tamber is running on this machine, cannot uninstall")))
      << r.out.toStdString();
  EXPECT_FALSE(r.out.contains(QStringLiteral("Are you sure")));
  StopBackground(first);

  // Alone: the question; No ends the program and removes nothing.
  const QString question = artefacts + QStringLiteral("/uninstall-question.png");
  SRun alone = Run({QStringLiteral("/uninstall")}, QStringLiteral("QMessageBox,TBaseMsg"), question,
                   QStringLiteral("No"));
  ASSERT_TRUE(alone.finished) << alone.err.toStdString();
  EXPECT_EQ(alone.exitCode, 0) << Describe("uninstall alone", alone.exitCode, alone.err);
  EXPECT_TRUE(
      alone.out.contains(QStringLiteral("Are you sure you want to uninstall Tamber Selection?")))
      << alone.out.toStdString();
  ExpectPicture(question, 100, 50);
}

TEST(SaveAs, TheSavedFileRecalculatesAsTheOriginal) {
#ifndef TAMBER_PROJECT_TOOL
  GTEST_SKIP() << "the project tool (tools/tamber-project) is not part of this build: the "
                  "recalculation of a file saved through Save As is not compared";
#else
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString original = dir.filePath(QStringLiteral("original.nolra"));
  const QString saved = dir.filePath(QStringLiteral("saved.nolra"));
  ASSERT_TRUE(WriteSampleProject(original));
  {
    ProjectDb db(QString(), true);
    ASSERT_TRUE(db.connected);
    ClearCatalogCache();
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    CTScriptedMessagePresenter presenter;
    CTMessagePresenterGuard guard(&presenter);
    CTScriptedFileChooser chooser;
    CTNolraTamberMainImpl win;
    win.StartWithFactory(db.factory.get(), original);
    ASSERT_EQ(win.ProjectFileName(), original);
    chooser.Answer(saved);
    win.Btn_SaveAsClick();
    EXPECT_TRUE(presenter.ShownBoxes().empty());
    EXPECT_FALSE(win.IsProjectModified());
    win.ReleaseFactory();
    ClearCatalogCache();
  }
  ASSERT_TRUE(QFileInfo::exists(saved));

  auto recalc = [](const QString& szFile) {
    QProcess p;
    p.start(QStringLiteral(TAMBER_PROJECT_TOOL), {QStringLiteral("recalc"), szFile});
    EXPECT_TRUE(p.waitForFinished(kRunTimeLimit)) << szFile.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
    // The report may name the file it read.
    return QString::fromLocal8Bit(p.readAllStandardOutput())
        .replace(szFile, QStringLiteral("<file>"))
        .replace(QFileInfo(szFile).fileName(), QStringLiteral("<file>"));
  };
  const QString before = recalc(original);
  EXPECT_FALSE(before.trimmed().isEmpty());
  EXPECT_EQ(recalc(saved).toStdString(), before.toStdString());
#endif
}
