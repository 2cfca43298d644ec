/*
 * Drives the install, uninstall, settings and file helpers of CTApplicationUtils against temporary
 * folders and checks the files, keys and message boxes that result. The fixture empties the data
 * folders and the vendor settings, then points the utilities at a dummy program, a recorded helper
 * runner and a scripted presenter. Most fixture tests register first, change one condition, then
 * uninstall or delete and compare what is left. The overrides are static state shared by the whole
 * process, so they are set before each fixture test and reset after it. Plain tests cover command
 * lines, Exec quoting, the lock path and file helpers without that setup.
 */
#include "base/ApplicationUtils.h"
#include "base/BaseMsg.h"
#include "base/InstanceLock.h"
#include "base/ScriptedMessagePresenter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestEnv.h"

namespace {

// A file that cannot be opened reads as a null string, so a missing entry shows up as a failed
// content check in the caller rather than as a separate error.
QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Creates the parent folders first, so callers can name files in folders that do not exist yet. A
// failed assertion here leaves only this helper; the calling test carries on.
void WriteText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Every file below a folder with its inode and modification time, to see whether a run
// wrote anything.
std::map<QString, std::pair<ino_t, long long>> Snapshot(const QString& root) {
  // Sorted by path, so two snapshots compare with ==. The inode reveals a file replaced by a new
  // one even if its text is equal, and the nanosecond time reveals a rewrite in place. A folder
  // that does not exist gives an empty map.
  std::map<QString, std::pair<ino_t, long long>> files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
      files[path] = {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return files;
}

// Returns what follows "Exec=" (5 characters) on each such line. Comparing the result with a
// one-element list therefore also proves that the entry has exactly one Exec line.
QStringList ExecLines(const QString& desktopFile) {
  QStringList lines;
  for (const QString& l : ReadText(desktopFile).split(u'\n'))
    if (l.startsWith(QLatin1String("Exec="))) lines << l.mid(5);
  return lines;
}

// Gives each test an unregistered state with an ordinary user's rights. Tests that need an
// administrator or other parameters change the overrides themselves and rely on TearDown to undo
// that.
class AppUtilsTest : public ::testing::Test {
protected:
  void SetUp() override {
    userData = CTApplicationUtils::UserDataDir();
    systemData = CTApplicationUtils::SystemDataDir();
    // These checks must come before the recursive removal below. If the folders lay outside the
    // isolated root, the loop would delete real menu entries and MIME data, and an ASSERT ends
    // SetUp before that happens.
    ASSERT_TRUE(userData.startsWith(tamber::test::isolatedRoot()));
    ASSERT_TRUE(systemData.startsWith(tamber::test::isolatedRoot()));
    for (const QString& dir : {userData, systemData})
      for (const char* sub : {"applications", "mime", "nolratamber"})
        QDir(dir + u'/' + QLatin1String(sub)).removeRecursively();
    {
      // The inner block ends the object's life here, so its destructor writes the cleared settings
      // out before the code under test opens the same vendor's settings.
      QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
      s.clear();
    }
    ASSERT_TRUE(programDir.isValid());
    // A folder with blanks and shell characters, as installations in home folders have.
    const QString dir = programDir.path() + QStringLiteral("/My Programs/$Tamber");
    QDir().mkpath(dir);
    // The file must really exist, because the uninstall tests check whether it is deleted or kept.
    exe = dir + QStringLiteral("/tamber");
    WriteText(exe, "#!/bin/false\n");
    CTApplicationUtils::SetExecutablePath(exe);
    CTApplicationUtils::SetAdministratorOverride(false);
    CTApplicationUtils::SetParameters(QStringList{});
    // Each helper call is recorded as one string, program then arguments, such as
    // "update-mime-database /data/mime", instead of being run. The lambda captures this fixture,
    // so it must be replaced before the fixture is destroyed.
    CTApplicationUtils::SetHelperRunner(
        [this](const QString& p, const QStringList& a) { helpers << p + u' ' + a.join(u' '); });
  }
  // A null path, nullopt and an empty runner withdraw the overrides. Without this, later tests in
  // the same process would inherit them, and the runner would point at a destroyed fixture.
  void TearDown() override {
    CTApplicationUtils::SetExecutablePath(QString());
    CTApplicationUtils::SetAdministratorOverride(std::nullopt);
    CTApplicationUtils::SetParameters(std::nullopt);
    CTApplicationUtils::SetHelperRunner({});
  }

  // The program and its uninstall item share the vendor folder and differ only in the file name,
  // which is why the name is a parameter.
  QString MenuEntry(const QString& dataDir, const QString& name = QStringLiteral("tamber")) const {
    return dataDir + QStringLiteral("/applications/corvane/") + name + QStringLiteral(".desktop");
  }
  QString AssocEntry(const QString& dataDir) const {
    return dataDir + QStringLiteral("/applications/nolratamber.nolrafile.desktop");
  }
  QString MimePackage(const QString& dataDir) const {
    return dataDir + QStringLiteral("/mime/packages/nolratamber.nolrafile.xml");
  }
  QString Manifest(const QString& dataDir) const {
    return dataDir + QStringLiteral("/nolratamber/install-manifest");
  }

  // Deleted with its contents when the fixture is destroyed, so the dummy program needs no cleanup
  // of its own.
  QTemporaryDir programDir;
  QString userData, systemData, exe;
  // The texts of the boxes shown, by kind (0 for a plain box).
  QStringList Shown(int kind) const {
    QStringList texts;
    for (const auto& box : presenter.ShownBoxes())
      if (box.kind == kind) texts << box.text;
    return texts;
  }
  // The answer is queued, so this has to be called before the action that shows the question.
  void AnswerYes() { presenter.QueueResult(TBaseMsg::idYes); }

  // Declared before the guard that holds its address. Members are destroyed in reverse order, so
  // the guard goes first and does not outlive the presenter it points to.
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  QStringList helpers;
  CTInstallInfo info;
};

// "/uninstall" counts in either case but only as the sole parameter; with a project file beside it
// the run is a normal one. A removal copy is recognised by PID and EXE together, and PID alone is
// not enough.
TEST(AppUtilsCommandLine, UninstallAndRemovalCopyAreRecognised) {
  struct Case {
    QStringList params;
    bool uninstall, clone;
  } cases[] = {
      {{"/uninstall"}, true, false},
      {{"/UNINSTALL"}, true, false},
      {{"/uninstall", "plant.nolra"}, false, false},
      {{"plant.nolra"}, false, false},
      {{}, false, false},
      {{"PID:1234", "EXE:\"/opt/tamber\""}, false, true},
      {{"PID:1234"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.join(u' ').toStdString());
    EXPECT_EQ(CTApplicationUtils::IsRunningUninstall(c.params), c.uninstall);
    EXPECT_EQ(CTApplicationUtils::IsRunningClone(c.params), c.clone);
  }
}

TEST(AppUtilsDesktopEntry, ExecValueFollowsQuotingAndEscapingRules) {
  struct Case {
    const char* program;
    QStringList args;
    const char* expected;  // as written in the file
  } cases[] = {
      {"/usr/bin/tamber", {}, "/usr/bin/tamber"},
      {"/home/u/My Programs/tamber", {}, "\"/home/u/My Programs/tamber\""},
      {"/home/u/My Programs/tamber", {"/uninstall"}, "\"/home/u/My Programs/tamber\" /uninstall"},
      {"/opt/$x/tamber", {}, "\"/opt/\\\\$x/tamber\""},
      {"/opt/a\\b/tamber", {}, "\"/opt/a\\\\\\\\b/tamber\""},
      {"/opt/say \"hi\"/t", {}, "\"/opt/say \\\\\"hi\\\\\"/t\""},
      {"/opt/100%/tamber", {}, "/opt/100%%/tamber"},
      {"/opt/it's/tamber", {}, "\"/opt/it's/tamber\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(CTApplicationUtils::DesktopExecValue(QString::fromUtf8(c.program), c.args),
              QString::fromUtf8(c.expected));
  }
  // The field code is appended after the closing quote and its percent sign stays single, unlike
  // one in a path, because the desktop has to replace it with the file name.
  EXPECT_EQ(CTApplicationUtils::DesktopExecValue("/a b/t", {}, "%f"), "\"/a b/t\" %f");
}

TEST_F(AppUtilsTest, FirstStartRegistersAndSecondStartWritesNothing) {
  // The number is split by its digits: 571 gives major 5, minor 71 and the display form 5.7.1, as
  // the manifest lines below expect.
  info.nVersion = 571;
  ASSERT_TRUE(CTApplicationUtils::RegisterAtStartup(info));

  // Menu items start the program by its full path, the uninstall item with "/uninstall".
  const QString quoted = "\"" + QString(exe).replace("$", "\\\\$") + "\"";
  // The program folder contains a blank and a $, so the expected value is the path in quotes with
  // two backslashes before the $.
  EXPECT_EQ(ExecLines(MenuEntry(userData)), QStringList{quoted});
  EXPECT_EQ(ExecLines(MenuEntry(userData, "uninstall-tamber")),
            QStringList{quoted + " /uninstall"});
  // The newlines on both sides make this match a whole line, so a longer value such as "Tamber
  // Selection" would not pass.
  EXPECT_TRUE(ReadText(MenuEntry(userData)).contains("\nName=Tamber\n"));
  EXPECT_TRUE(
      ReadText(MenuEntry(userData, "uninstall-tamber")).contains("\nName=Uninstall Tamber\n"));

  // The project file type: a MIME package and a hidden entry that opens such files.
  const QString assoc = ReadText(AssocEntry(userData));
  EXPECT_EQ(ExecLines(AssocEntry(userData)), QStringList{quoted + " %f"});
  EXPECT_TRUE(assoc.contains("\nMimeType=application/x-nolratamber-nolrafile;\n"));
  EXPECT_TRUE(assoc.contains("\nNoDisplay=true\n"));
  EXPECT_TRUE(assoc.contains("\nComment=Tamber Project File\n"));
  const QString mime = ReadText(MimePackage(userData));
  EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-nolratamber-nolrafile\">"));
  EXPECT_TRUE(mime.contains("<glob pattern=\"*.nolra\"/>"));
  EXPECT_TRUE(mime.contains("<comment>Tamber Project File</comment>"));

  // The manifest names the program, its version and every file written.
  const QString manifest = ReadText(Manifest(userData));
  for (const QString& line :
       QStringList{"Name=Tamber", "InstallLocation=" + exe, "Publisher=Corvane", "VersionMajor=5",
                   "VersionMinor=71", "DisplayVersion=5.7.1", "File=" + MenuEntry(userData),
                   "File=" + MenuEntry(userData, "uninstall-tamber"),
                   "File=" + AssocEntry(userData), "File=" + MimePackage(userData)})
    EXPECT_TRUE(manifest.contains("\n" + line + "\n")) << line.toStdString();

  EXPECT_TRUE(helpers.contains("update-mime-database " + userData + "/mime"));
  EXPECT_TRUE(helpers.contains("update-desktop-database " + userData + "/applications"));
  // Without administrator rights nothing may reach the system-wide folder.
  EXPECT_TRUE(Snapshot(systemData).empty());

  // Taken after the first registration, with the helper list emptied, so that whatever the second
  // start writes or runs stands out. Even rewriting identical text would change the time or the
  // inode.
  const auto before = Snapshot(userData);
  helpers.clear();
  ASSERT_TRUE(CTApplicationUtils::RegisterAtStartup(info));
  EXPECT_EQ(Snapshot(userData), before);
  EXPECT_TRUE(helpers.isEmpty());
}

// Registers as administrator, then drops the rights to act as an ordinary user on the same
// machine. The system-wide entries must satisfy that user's checks and survive that user's
// uninstall.
TEST_F(AppUtilsTest, AdministratorInstallsSystemWideAndUserCannotRemoveIt) {
  CTApplicationUtils::SetAdministratorOverride(true);
  ASSERT_TRUE(CTApplicationUtils::RegisterAtStartup(info));
  EXPECT_TRUE(QFileInfo::exists(MenuEntry(systemData)));
  EXPECT_TRUE(QFileInfo::exists(MimePackage(systemData)));
  EXPECT_TRUE(QFileInfo::exists(Manifest(systemData)));
  EXPECT_TRUE(Snapshot(userData + "/applications").empty());

  // A user's start finds the system-wide installation and adds nothing of its own.
  CTApplicationUtils::SetAdministratorOverride(false);
  EXPECT_TRUE(CTApplicationUtils::CreateStartMenuItem(true, "Corvane", "Tamber", exe, "", 0, true,
                                                      "Uninstall", 1));
  EXPECT_TRUE(CTApplicationUtils::CreateUninstallEntry(true, "Tamber", exe, "Tamber", "Corvane",
                                                       100, "", ""));
  EXPECT_FALSE(QFileInfo::exists(MenuEntry(userData)));
  EXPECT_FALSE(QFileInfo::exists(Manifest(userData)));
  // An entry exists, but in the system folder, so a user without the rights cannot delete it.
  EXPECT_FALSE(CTApplicationUtils::CanDeleteUninstallEntry("Tamber"));

  // Uninstalling as that user removes the preferences only.
  {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
    s.setValue("Hi-Nolra Selection/NolraTamber/Preferences/Units1", 1);
  }
  AnswerYes();
  // The user still has to confirm, and the result differs from Uninstalled, so a caller can tell
  // that the program itself is still there.
  EXPECT_EQ(CTApplicationUtils::Uninstall(info),
            CTApplicationUtils::UninstallResult::PreferencesOnly);
  EXPECT_EQ(Shown(TBaseMsg::mtWarning),
            QStringList{"You need administrator rights to uninstall Tamber Selection. "
                        "Only the user preferences are removed"});
  // Box -11 is the question and -12 the warning about missing rights. The latter takes the place
  // of the success box -10 seen after a full uninstallation.
  EXPECT_EQ(presenter.ShownNumbers(), (std::vector<int>{-11, -12}));
  EXPECT_TRUE(QFileInfo::exists(MenuEntry(systemData)));
  EXPECT_TRUE(QFileInfo::exists(exe));
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
  EXPECT_FALSE(s.contains("Hi-Nolra Selection/NolraTamber/Preferences/Units1"));
}

// Places foreign keys and files right beside the program's own, at each level where a removal that
// is too broad would catch them.
TEST_F(AppUtilsTest, UninstallRemovesOwnSettingsAndFilesAndNothingElse) {
  ASSERT_TRUE(CTApplicationUtils::RegisterAtStartup(info));
  {
    // Two keys lie in the program's own group and must go. The other three lie in the parent
    // group, at the vendor's top level and in another product's group, and must stay.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
    s.setValue("Hi-Nolra Selection/NolraTamber/Preferences/Units1", 2);
    s.setValue("Hi-Nolra Selection/NolraTamber/RunCount", 3);
    s.setValue("Hi-Nolra Selection/Distributor1", "Cool & Co");
    s.setValue("PriceFile", "/home/u/prices.bq7");
    s.setValue("Other Product/Key", 1);
  }
  WriteText(userData + "/applications/other.desktop", "[Desktop Entry]\n");
  WriteText(userData + "/mime/packages/other.xml", "<mime-info/>\n");

  // Emptied so that the helper calls checked below can only come from the uninstallation, which
  // must refresh both databases after removing entries.
  helpers.clear();
  AnswerYes();
  EXPECT_EQ(CTApplicationUtils::Uninstall(info), CTApplicationUtils::UninstallResult::Uninstalled);
  EXPECT_EQ(Shown(TBaseMsg::mtQuestion),
            QStringList{"Are you sure you want to uninstall Tamber Selection?"});
  EXPECT_EQ(presenter.ShownBoxes().front().buttons, TBaseMsg::mbYesNo);
  EXPECT_EQ(presenter.ShownNumbers(), (std::vector<int>{-11, -10}));
  EXPECT_EQ(Shown(TBaseMsg::mtInformation),
            QStringList{"Tamber Selection successfully uninstalled"});
  EXPECT_TRUE(Shown(TBaseMsg::mtWarning).isEmpty());

  // The last two are folders: those left empty by the removal go as well. The folder around the
  // executable is kept, although the program was the only file in it.
  for (const QString& gone :
       QStringList{MenuEntry(userData), MenuEntry(userData, "uninstall-tamber"),
                   AssocEntry(userData), MimePackage(userData), Manifest(userData), exe,
                   userData + "/applications/corvane", userData + "/nolratamber"})
    EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
  EXPECT_TRUE(QFileInfo::exists(userData + "/applications/other.desktop"));
  EXPECT_TRUE(QFileInfo::exists(userData + "/mime/packages/other.xml"));
  EXPECT_TRUE(QFileInfo::exists(QFileInfo(exe).absolutePath()));
  EXPECT_TRUE(helpers.contains("update-mime-database " + userData + "/mime"));
  EXPECT_TRUE(helpers.contains("update-desktop-database " + userData + "/applications"));

  QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
  EXPECT_FALSE(s.childGroups().isEmpty());
  // The filter looks for the text anywhere in a key. "Hi-Nolra Selection" does not contain it, so
  // the keys meant to survive do not trip this check.
  EXPECT_TRUE(s.allKeys().filter("NolraTamber").isEmpty());
  EXPECT_EQ(s.value("Hi-Nolra Selection/Distributor1").toString(), "Cool & Co");
  EXPECT_EQ(s.value("PriceFile").toString(), "/home/u/prices.bq7");
  EXPECT_EQ(s.value("Other Product/Key").toInt(), 1);
}

TEST_F(AppUtilsTest, DeclinedUninstallRemovesNothing) {
  ASSERT_TRUE(CTApplicationUtils::RegisterAtStartup(info));
  {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
    s.setValue("Hi-Nolra Selection/NolraTamber/Preferences/Units1", 2);
  }
  const auto before = Snapshot(userData);
  // With No, the question is the only box shown, and files, executable and preferences must all be
  // as before.
  presenter.QueueResult(TBaseMsg::idNo);
  EXPECT_EQ(CTApplicationUtils::Uninstall(info), CTApplicationUtils::UninstallResult::Declined);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-11});
  EXPECT_EQ(Snapshot(userData), before);
  EXPECT_TRUE(QFileInfo::exists(exe));
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
  EXPECT_EQ(s.value("Hi-Nolra Selection/NolraTamber/Preferences/Units1").toInt(), 2);
}

TEST_F(AppUtilsTest, UninstallThatLeavesFilesSaysWhatRemains) {
  ASSERT_TRUE(CTApplicationUtils::RegisterAtStartup(info));
  // A menu entry that cannot be removed as a file.
  const QString stuck = MenuEntry(userData);
  // Replaces the menu entry with a folder of the same name that holds a file. Neither a file
  // removal nor the removal of an empty folder can succeed on it.
  ASSERT_TRUE(QFile::remove(stuck));
  WriteText(stuck + "/keep", "x");

  AnswerYes();
  EXPECT_EQ(CTApplicationUtils::Uninstall(info), CTApplicationUtils::UninstallResult::Incomplete);
  EXPECT_TRUE(Shown(TBaseMsg::mtInformation).isEmpty());
  ASSERT_EQ(Shown(TBaseMsg::mtWarning).size(), 1);
  EXPECT_TRUE(Shown(TBaseMsg::mtWarning)[0].startsWith(
      "Tamber Selection could not be uninstalled completely."));
  EXPECT_TRUE(Shown(TBaseMsg::mtWarning)[0].contains(stuck));
  // The warning lists what remains, not everything that was installed: the association entry was
  // removed and must not appear.
  EXPECT_FALSE(Shown(TBaseMsg::mtWarning)[0].contains(AssocEntry(userData)));
  // The manifest stays so that a later uninstallation still knows the rest.
  EXPECT_TRUE(QFileInfo::exists(Manifest(userData)));
  EXPECT_TRUE(Shown(TBaseMsg::mtWarning)[0].contains(Manifest(userData)));
}

// Walks through the conditions for deleting the program file: nothing installed, another path
// installed, then this path installed. Only the last may delete it, and the file named on the
// command line must survive throughout.
TEST_F(AppUtilsTest, OnlyTheInstalledRunningExecutableIsEverDeleted) {
  const QString victim = programDir.path() + "/victim";
  WriteText(victim, "precious");

  // A removal copy's command line names a file: nothing is deleted for it.
  CTApplicationUtils::SetParameters(QStringList{"PID:1", "EXE:\"" + victim + "\""});
  EXPECT_FALSE(CTApplicationUtils::DeleteExecutable(false));
  EXPECT_FALSE(CTApplicationUtils::DeleteExecutable(true));  // not installed yet
  EXPECT_TRUE(QFileInfo::exists(victim));
  EXPECT_TRUE(QFileInfo::exists(exe));

  // Installed from another path: this copy is not the installed one.
  CTApplicationUtils::SetParameters(QStringList{});
  // The manifest now records the victim's path while the running program is exe. Because the two
  // differ, neither file may be deleted, and the uninstallation ends as Incomplete with a warning
  // that names both.
  ASSERT_TRUE(
      CTApplicationUtils::CreateUninstallEntry(false, "Tamber", victim, "Tamber", "", 0, "", ""));
  EXPECT_FALSE(CTApplicationUtils::DeleteExecutable(true));
  AnswerYes();
  EXPECT_EQ(CTApplicationUtils::Uninstall(info), CTApplicationUtils::UninstallResult::Incomplete);
  EXPECT_TRUE(QFileInfo::exists(victim));
  EXPECT_TRUE(QFileInfo::exists(exe));
  ASSERT_EQ(Shown(TBaseMsg::mtWarning).size(), 1);
  EXPECT_TRUE(Shown(TBaseMsg::mtWarning)[0].contains(exe));
  EXPECT_TRUE(Shown(TBaseMsg::mtWarning)[0].contains(victim));

  // Registering again with the running program's own path makes the two agree, and the same call
  // that was refused above now succeeds.
  ASSERT_TRUE(
      CTApplicationUtils::CreateUninstallEntry(false, "Tamber", exe, "Tamber", "", 0, "", ""));
  EXPECT_TRUE(CTApplicationUtils::DeleteExecutable(true));
  EXPECT_FALSE(QFileInfo::exists(exe));
  EXPECT_FALSE(CTApplicationUtils::DeleteExecutable(true));  // already gone
}

// Startup takes a shared lock for a normal run and an exclusive one when the parameters ask for
// uninstallation, so any number of normal copies can coexist but an uninstallation needs to be
// alone.
TEST_F(AppUtilsTest, UninstallIsRefusedWhileAnotherCopyRuns) {
  const QString path = CTInstanceLock::DefaultPath("NolraTamber");
  // Under the isolated root, so a copy really running on this machine cannot affect the outcome.
  EXPECT_TRUE(path.startsWith(tamber::test::isolatedRoot() + "/runtime/"));

  // Normal copies share the lock.
  std::unique_ptr<CTInstanceLock> first, second;
  ASSERT_TRUE(CTApplicationUtils::AcquireStartupLock("NolraTamber", first));
  ASSERT_TRUE(CTApplicationUtils::AcquireStartupLock("NolraTamber", second));
  EXPECT_TRUE(first->IsLocked());
  EXPECT_TRUE(second->IsLocked());
  EXPECT_EQ(second->LockMode(), CTInstanceLock::Mode::Shared);

  CTApplicationUtils::SetParameters(QStringList{"/uninstall"});
  std::unique_ptr<CTInstanceLock> uninstalling;
  // The refusal shows one plain box and leaves the pointer null, so the caller holds no lock
  // object to release.
  EXPECT_FALSE(CTApplicationUtils::AcquireStartupLock("NolraTamber", uninstalling));
  EXPECT_EQ(Shown(0), QStringList{"Tamber is running on this machine, cannot uninstall"});
  EXPECT_EQ(uninstalling, nullptr);

  // Once the others have ended, the uninstalling copy holds the lock alone.
  first.reset();
  second.reset();
  // Drops the earlier refusal box, so the empty list checked below speaks for the second attempt
  // alone.
  presenter.Clear();
  ASSERT_TRUE(CTApplicationUtils::AcquireStartupLock("NolraTamber", uninstalling));
  EXPECT_EQ(uninstalling->LockMode(), CTInstanceLock::Mode::Exclusive);
  EXPECT_TRUE(Shown(0).isEmpty());
  // This lock lives in the same process, so the check relies on locks that conflict between
  // objects. Locks owned by the process as a whole would let it through.
  CTInstanceLock normal(path);
  EXPECT_FALSE(normal.TryLock(CTInstanceLock::Mode::Shared));
}

TEST(AppUtilsLock, WithoutRuntimeFolderTheLockIsPerUserInTheTemporaryFolder) {
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("XDG_RUNTIME_DIR");
  const QString path = CTInstanceLock::DefaultPath("NolraTamber");
  // Put back straight after the call, since other tests expect the lock path in the isolated
  // runtime folder.
  qputenv("XDG_RUNTIME_DIR", saved);
  // The user id keeps users apart in the shared temporary folder: id 1000 gives
  // NolraTamber-1000.lock.
  EXPECT_EQ(path, QDir::tempPath() + "/NolraTamber-" + QString::number(::getuid()) + ".lock");
}

// Deletes group F/A and then looks upwards. With nothing else stored, F and the whole settings
// file go. A value in F or a sibling F/B keeps F. A value at vendor level keeps the file, but the
// emptied F still disappears.
TEST_F(AppUtilsTest, DeleteRegistryPrunesOnlyEmptyParents) {
  struct Case {
    const char* name;
    std::vector<const char*> extra;      // keys besides the application's group
    std::vector<const char*> survivors;  // groups left afterwards
    bool fileRemoved;
  } cases[] = {
      {"nothing else", {}, {}, true},
      {"value in parent", {"F/Distributor1"}, {"F"}, false},
      {"value at vendor", {"PriceFile"}, {}, false},
      {"sibling group", {"F/B/Key"}, {"F"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString fileName;
    {
      QSettings s(QSettings::NativeFormat, QSettings::UserScope, "V");
      // All cases use the same vendor file, so the survivors of the previous case have to be
      // cleared first.
      s.clear();
      s.setValue("F/A/Preferences/Units1", 1);
      s.setValue("F/A/RunCount", 2);
      for (const char* k : c.extra) s.setValue(k, "x");
      fileName = s.fileName();
    }
    // The path is given with a backslash, yet it must reach the group that QSettings stores as
    // F/A.
    EXPECT_TRUE(CTApplicationUtils::DeleteRegistry("V", "F\\A"));
    EXPECT_EQ(!QFileInfo::exists(fileName), c.fileRemoved);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "V");
    QStringList survivors;
    for (const char* g : c.survivors) survivors << g;
    EXPECT_EQ(s.childGroups(), survivors);
    for (const char* k : c.extra) EXPECT_EQ(s.value(k).toString(), "x");
    EXPECT_TRUE(s.allKeys().filter("F/A/").isEmpty());
  }
}

// A reader returns the default when the key is missing, the value does not convert or the settings
// pointer is null.
TEST_F(AppUtilsTest, SettingsReadersFallBackToDefault) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
  s.beginGroup("Hi-Nolra Selection/NolraTamber");
  s.setValue("flag", true);
  s.setValue("one", "1");
  s.setValue("word", "abc");
  s.setValue("int", 42);
  s.setValue("real", "2.5");
  s.setValue("list", QStringList{"a", "b"});
  s.sync();
  QSettings r(QSettings::NativeFormat, QSettings::UserScope, "Corvane");  // read back from file
  r.beginGroup("Hi-Nolra Selection/NolraTamber");
  QSettings* k = &r;
  EXPECT_TRUE(CTApplicationUtils::ReadBooleanFromRegistry(k, "flag", false));
  EXPECT_TRUE(CTApplicationUtils::ReadBooleanFromRegistry(k, "one", false));
  EXPECT_TRUE(CTApplicationUtils::ReadBooleanFromRegistry(k, "word", true));
  EXPECT_FALSE(CTApplicationUtils::ReadBooleanFromRegistry(k, "missing", false));
  EXPECT_EQ(CTApplicationUtils::ReadIntegerFromRegistry(k, "int", 7), 42);
  EXPECT_EQ(CTApplicationUtils::ReadIntegerFromRegistry(k, "word", 7), 7);
  // "2.5" is not cut down to 2: text that is no whole number counts as unreadable and yields the
  // default 7, while the double reader below accepts it.
  EXPECT_EQ(CTApplicationUtils::ReadIntegerFromRegistry(k, "real", 7), 7);
  EXPECT_DOUBLE_EQ(CTApplicationUtils::ReadDoubleFromRegistry(k, "real", 1.0), 2.5);
  EXPECT_DOUBLE_EQ(CTApplicationUtils::ReadDoubleFromRegistry(k, "word", 1.0), 1.0);
  EXPECT_EQ(CTApplicationUtils::ReadStringFromRegistry(k, "word", "d"), "abc");
  EXPECT_EQ(CTApplicationUtils::ReadStringFromRegistry(k, "missing", "d"), "d");
  // A list of two entries has no single text form, so the string reader falls back as well.
  EXPECT_EQ(CTApplicationUtils::ReadStringFromRegistry(k, "list", "d"), "d");
  EXPECT_EQ(CTApplicationUtils::ReadIntegerFromRegistry(nullptr, "int", 7), 7);
}

TEST(AppUtilsFiles, TemporaryFileNamesAreNewFilesInTheTemporaryFolder) {
  const QString a = CTApplicationUtils::GetTemporaryFileName("Del");
  // The prefix tries to climb out of the temporary folder; the loop below checks that the file
  // still lands directly in it.
  const QString b = CTApplicationUtils::GetTemporaryFileName("../Del");
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NE(a, b);
  for (const QString& f : {a, b}) {
    // The file already exists when the name is returned, which reserves the name. The caller
    // therefore has to remove it, as this loop does.
    EXPECT_TRUE(QFileInfo(f).isFile());
    EXPECT_EQ(QFileInfo(f).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QFile::remove(f);
  }
  EXPECT_TRUE(QFileInfo(a).fileName().startsWith("Del"));
}

TEST(AppUtilsFiles, DeleteDirectoryRefusesRootAndHome) {
  EXPECT_FALSE(CTApplicationUtils::DeleteDirectory(""));
  EXPECT_FALSE(CTApplicationUtils::DeleteDirectory("/"));
  // The trailing slash must not hide that this is the home folder, so a plain text comparison with
  // the home path would not be enough.
  EXPECT_FALSE(CTApplicationUtils::DeleteDirectory(QDir::homePath() + "/"));
  EXPECT_TRUE(QFileInfo(QDir::homePath()).isDir());
  QTemporaryDir dir;
  WriteText(dir.path() + "/sub/file", "x");
  // An ordinary folder is removed with its contents, trailing slash or not. The second call below
  // finds nothing and reports false, so a missing folder does not count as success.
  EXPECT_TRUE(CTApplicationUtils::DeleteDirectory(dir.path() + "/"));
  EXPECT_FALSE(QFileInfo::exists(dir.path()));
  EXPECT_FALSE(CTApplicationUtils::DeleteDirectory(dir.path()));
}

}  // namespace
