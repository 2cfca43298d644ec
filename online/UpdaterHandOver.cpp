/*
 * Starts the updater and keeps it waiting until this process ends. Launch sets up two pipes: one
 * brings the ready byte back from the updater, the other carries no data and tells of the
 * program's end by being closed. After a successful launch its write end and the process id stay
 * in the two globals until EndHandOver or the end of the process.
 */
#include "online/UpdaterHandOver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
int g_handOverWrite = -1;
pid_t g_updater = 0;

// Resetting to -1 makes a second call harmless and keeps a reused descriptor number from being
// closed.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}
}  // namespace

QString CTUpdaterHandOver::UpdaterPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/tamber-updater");
}

bool CTUpdaterHandOver::CanReplace(const QString& szExePath) {
  // The updater writes the new build beside the executable and renames it over it: the
  // folder must be writable (a file a package installed lies in a folder that is not).
  const QFileInfo exe(QFileInfo(szExePath).canonicalFilePath());
  // The canonical path follows links, so the folder checked below is that of the real file. It is
  // empty for a missing file, which fails here.
  if (!exe.exists() || !exe.isFile()) return false;
  const QByteArray dir = QFile::encodeName(exe.absolutePath());
  // Creating and renaming files in a folder needs both write and search permission.
  return ::access(dir.constData(), W_OK | X_OK) == 0;
}

bool CTUpdaterHandOver::Launch(const QString& szUpdaterPath, const QString& szTitle,
                               const QString& szBuildPath, const QString& szExePath,
                               int nReadyTimeout) {
  // Only one updater can be waiting; EndHandOver makes room for another.
  if (g_updater != 0) return false;
  int handOver[2] = {-1, -1}, ready[2] = {-1, -1};
  // Both ends start as close-on-exec: an updater holding the write end itself would never see end
  // of file.
  if (::pipe2(handOver, O_CLOEXEC) != 0) return false;
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    CloseFd(handOver[0]);
    CloseFd(handOver[1]);
    return false;
  }
  // Only the read end of the hand-over pipe is inherited.
  ::fcntl(handOver[0], F_SETFD, 0);

  const QByteArray path = QFile::encodeName(szUpdaterPath);
  const QByteArray title = szTitle.toUtf8();
  const QByteArray fd = QByteArray::number(handOver[0]);
  const QByteArray build = QFile::encodeName(szBuildPath);
  const QByteArray exe = QFile::encodeName(QFileInfo(szExePath).absoluteFilePath());
  // These pointers lead into the byte arrays above, which must live until the spawn.
  std::vector<char*> argv = {
      const_cast<char*>(path.constData()), const_cast<char*>(title.constData()),
      const_cast<char*>(fd.constData()),   const_cast<char*>(build.constData()),
      const_cast<char*>(exe.constData()),  nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy on standard output survives the exec, while ready[1] itself closes.
  posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With our copy of ready[1] closed, an updater that ends early gives end of file instead of a
  // wait for the full timeout.
  CloseFd(handOver[0]);
  CloseFd(ready[1]);
  if (spawned != 0) {
    CloseFd(ready[0]);
    CloseFd(handOver[1]);
    return false;
  }

  // The ready byte, within the timeout.
  bool isReady = false;
  pollfd p{ready[0], POLLIN, 0};
  int r = 0;
  do {
    r = ::poll(&p, 1, nReadyTimeout);
  } while (r < 0 && errno == EINTR);
  if (r > 0) {
    char byte = 0;
    ssize_t n = 0;
    do {
      n = ::read(ready[0], &byte, 1);
    } while (n < 0 && errno == EINTR);
    // Zero bytes mean that the updater ended without reporting ready.
    isReady = n == 1;
  }
  CloseFd(ready[0]);
  if (!isReady) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    CloseFd(handOver[1]);
    return false;
  }
  // From here on the descriptor must stay open, since closing it tells the updater to go ahead.
  g_handOverWrite = handOver[1];
  g_updater = pid;
  return true;
}

long CTUpdaterHandOver::EndHandOver() {
  CloseFd(g_handOverWrite);
  const long pid = g_updater;
  g_updater = 0;
  return pid;
}
