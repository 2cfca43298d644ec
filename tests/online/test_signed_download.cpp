// Published builds: signed downloads into a private folder, and the hand-over to the updater,
// which replaces a fake executable and starts it.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "online/SignedDownload.h"
#include "online/UpdaterHandOver.h"
#include "tests/online/OnlineTestSupport.h"

using online_test::CTTestKey;
using online_test::CTTestServer;

namespace {

// Publishes builds on a local server, fetches them with CTSignedDownload into folders under the
// cache root, and passes them to an updater through CTUpdaterHandOver. Launch comes first and
// leaves the old program in place; EndHandOver then lets the updater go on and gives the process
// id to wait for. Several tests take an empty cache root as proof that nothing was left behind, so
// a test that keeps a download must remove its folder.
QString CacheRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/tamber";
}

// Hidden entries and plain files count too, so a leftover partial file is noticed as well as a
// folder. A cache root that does not exist gives an empty list.
QStringList DownloadFolders() {
  return QDir(CacheRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Empty perms leave the mode that creating the file gave. A short write counts as failure, and the
// mode is set only after the data is written and the file closed.
bool WriteFile(const QString& path, const QByteArray& data, QFile::Permissions perms = {}) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
    return false;
  f.close();
  return perms == QFile::Permissions() || f.setPermissions(perms);
}

// An unreadable file gives the same empty result as an empty one, so compare only with contents
// that are not empty.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program that leaves a mark when it runs.
QByteArray FakeProgram(const QString& marker, const char* text) {
  // The single quotes let the marker path contain spaces, but a path with a single quote in it
  // would break the script.
  return "#!/bin/sh\necho " + QByteArray(text) + " > '" + marker.toUtf8() + "'\n";
}

// Polls every 20 ms for up to 10 seconds. It waits for a size above zero because the shell creates
// the marker before echo has written to it.
bool WaitForFile(const QString& path) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    if (QFileInfo(path).size() > 0) return true;
    QThread::msleep(20);
  }
  return false;
}

}  // namespace

// The server is started once for the suite, while v_key and v_dir belong to the fixture object,
// which gtest makes anew for each test.
class SignedBuild : public ::testing::Test {
protected:
  static void SetUpTestSuite() { s_server = new CTTestServer; }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
    CTUpdateKey::InstallForTest(nullptr);
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without a server, key or folder.
    ASSERT_GT(s_server->Port(), 0);
    ASSERT_TRUE(v_key.Ok());
    v_key.InstallForTest();
    ASSERT_TRUE(v_dir.isValid());
  }
  void Publish(const QString& name, const QByteArray& data) {
    s_server->Put(name, data);
    s_server->Put(name + ".sig", v_key.Sign(data));
  }
  static CTTestServer* s_server;
  CTTestKey v_key;
  QTemporaryDir v_dir;
};
CTTestServer* SignedBuild::s_server = nullptr;

TEST_F(SignedBuild, AGoodBuildArrivesInAPrivateFolder) {
  const QByteArray build = "the new program";
  Publish("b/good", build);
  QString path;
  // The backslash must lead to the same published file as the slash in the second fetch below.
  ASSERT_TRUE(CTSignedDownload::Fetch(0, "b\\good", "tamber", build.size(), {}, path));
  EXPECT_EQ(ReadFile(path), build);
  EXPECT_EQ(QFileInfo(path).fileName(), "tamber");
  EXPECT_TRUE(QFile::exists(path + ".sig"));
  const QFileInfo folder(QFileInfo(path).absolutePath());
  EXPECT_EQ(folder.absolutePath(), CacheRoot());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &st), 0);
  // The mask drops the file type bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Every download has a folder of its own.
  QString second;
  ASSERT_TRUE(CTSignedDownload::Fetch(0, "b/good", "tamber", build.size(), {}, second));
  EXPECT_NE(QFileInfo(second).absolutePath(), folder.absoluteFilePath());
  QDir(folder.absoluteFilePath()).removeRecursively();
  QDir(QFileInfo(second).absolutePath()).removeRecursively();
}

TEST_F(SignedBuild, ABuildThatIsNotThePublishedOneLeavesNothing) {
  const QByteArray build = "the new program";
  Publish("b/good", build);
  s_server->Put("b/badsig", build);
  // This signature is made with the right key but over other bytes, so only checking it against
  // the build can reveal the mismatch.
  s_server->Put("b/badsig.sig", v_key.Sign("another program"));
  s_server->Put("b/nosig", build);
  struct Case {
    const char* what;
    const char* file;
    qint64 size;
  } cases[] = {
      {"wrong size", "b/good", build.size() + 1},
      {"no size", "b/good", 0},
      {"bad signature", "b/badsig", build.size()},
      {"missing signature", "b/nosig", build.size()},
      {"not found", "b/none", build.size()},
      {"redirect to http", "redirect-http/b/good", build.size()},
  };
  for (const Case& c : cases) {
    // Starting with a value shows that a failed fetch clears the path.
    QString path = "x";
    EXPECT_FALSE(CTSignedDownload::Fetch(0, c.file, "tamber", c.size, {}, path)) << c.what;
    EXPECT_TRUE(path.isEmpty()) << c.what;
    EXPECT_TRUE(DownloadFolders().isEmpty()) << c.what;
  }
  // A build signed with another key is refused as well.
  CTUpdateKey::InstallForTest(nullptr);
  QString path;
  // The file, size and signature are those accepted elsewhere; only the installed key differs.
  EXPECT_FALSE(CTSignedDownload::Fetch(0, "b/good", "tamber", build.size(), {}, path));
  EXPECT_TRUE(DownloadFolders().isEmpty());
}

TEST_F(SignedBuild, TheUpdaterReplacesTheProgramAfterItEndedAndStartsIt) {
  const QString exe = v_dir.filePath("tamber");
  const QString oldMark = v_dir.filePath("old-ran"), newMark = v_dir.filePath("new-ran");
  const QByteArray oldProgram = FakeProgram(oldMark, "old");
  // These flags add up to mode 0750, which the replaced program must still have at the end.
  ASSERT_TRUE(WriteFile(
      exe, oldProgram,
      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
  const QByteArray newProgram = FakeProgram(newMark, "new");
  Publish("b/new", newProgram);
  QString build;
  ASSERT_TRUE(CTSignedDownload::Fetch(0, "b/new", "tamber", newProgram.size(), {}, build));
  ASSERT_TRUE(CTUpdaterHandOver::CanReplace(exe));

  ASSERT_TRUE(CTUpdaterHandOver::Launch(TAMBER_TEST_UPDATER, "Tamber", build, exe));
  // Nothing changes while the program runs.
  QThread::msleep(200);
  EXPECT_EQ(ReadFile(exe), oldProgram);
  const long pid = CTUpdaterHandOver::EndHandOver();
  ASSERT_GT(pid, 0);
  int status = -1;
  // The updater is a child of this process, so it can be waited for here. Once it has ended, the
  // replacement is done and exe can be read without polling; the program it started runs on
  // separately, hence WaitForFile below.
  ASSERT_EQ(::waitpid(static_cast<pid_t>(pid), &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFile(exe), newProgram);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(exe).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  ASSERT_TRUE(WaitForFile(newMark));
  EXPECT_EQ(ReadFile(newMark), "new\n");
  EXPECT_FALSE(QFile::exists(oldMark));
  // The downloaded files are gone, and nothing else lies beside the program.
  EXPECT_TRUE(DownloadFolders().isEmpty());
  EXPECT_EQ(QDir(v_dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"new-ran", "tamber"}));
}

TEST_F(SignedBuild, AnUpdaterThatRefusesTheBuildIsNoLaunchAndChangesNothing) {
  const QString exe = v_dir.filePath("tamber");
  const QByteArray oldProgram = FakeProgram(v_dir.filePath("old-ran"), "old");
  ASSERT_TRUE(WriteFile(exe, oldProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // A build whose file was changed after the program checked it.
  const QByteArray newProgram = FakeProgram(v_dir.filePath("new-ran"), "new");
  Publish("b/new", newProgram);
  QString build;
  ASSERT_TRUE(CTSignedDownload::Fetch(0, "b/new", "tamber", newProgram.size(), {}, build));
  // The texts "new" and "bad" are equally long, so the size still fits and only the contents
  // differ from what was signed.
  ASSERT_TRUE(WriteFile(build, FakeProgram(v_dir.filePath("new-ran"), "bad")));
  EXPECT_FALSE(CTUpdaterHandOver::Launch(TAMBER_TEST_UPDATER, "Tamber", build, exe));
  // After a refused launch there is no process to hand over to, which is reported as 0.
  EXPECT_EQ(CTUpdaterHandOver::EndHandOver(), 0);
  // No updater at all.
  EXPECT_FALSE(CTUpdaterHandOver::Launch(v_dir.filePath("no-updater"), "Tamber", build, exe));
  // An updater that never says it is ready is ended after the timeout.
  const QString silent = v_dir.filePath("silent");
  // With exec the sleeper takes the place of the shell, so ending the launched process leaves no
  // sleeping child behind.
  ASSERT_TRUE(WriteFile(silent, "#!/bin/sh\nexec sleep 30\n",
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(CTUpdaterHandOver::Launch(silent, "Tamber", build, exe, 300));
  // The bound is generous against the 300 ms timeout yet far below the 30 seconds of sleep, so
  // waiting for the script to end would fail here.
  EXPECT_LT(t.elapsed(), 5000);
  // Gives an updater that wrongly kept running time to show itself before the folder is compared.
  QThread::msleep(100);
  EXPECT_EQ(ReadFile(exe), oldProgram);
  EXPECT_EQ(QDir(v_dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"silent", "tamber"}));
  QDir(QFileInfo(build).absolutePath()).removeRecursively();
}

TEST_F(SignedBuild, AProgramInAFolderThisUserCannotWriteCannotBeReplaced) {
  const QString folder = v_dir.filePath("installed");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(WriteFile(folder + "/tamber", "x"));
  EXPECT_TRUE(CTUpdaterHandOver::CanReplace(folder + "/tamber"));
  EXPECT_FALSE(CTUpdaterHandOver::CanReplace(folder + "/missing"));
  // Permission bits do not stop root, so the check below would fail for it; the checks above run
  // for every user.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes every folder";
  ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
  EXPECT_FALSE(CTUpdaterHandOver::CanReplace(folder + "/tamber"));
  // The write permission has to come back, or v_dir could not delete the file in this folder when
  // the test ends.
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
