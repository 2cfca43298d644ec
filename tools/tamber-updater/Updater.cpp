#include "tools/tamber-updater/Updater.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libgen.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool WriteAll(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

std::string DirName(const std::string& path) {
  std::vector<char> copy(path.begin(), path.end());
  copy.push_back('\0');
  return ::dirname(copy.data());
}

std::string BaseName(const std::string& path) {
  std::vector<char> copy(path.begin(), path.end());
  copy.push_back('\0');
  return ::basename(copy.data());
}

// Waits until every writer of fd has gone (end of file).
bool WaitForEnd(int fd) {
  char buffer[64];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// Writes data beside exe under a new name with exe's mode, syncs it and renames it over exe.
bool Replace(const std::string& exe, const std::vector<unsigned char>& data) {
  struct stat st {};
  if (::stat(exe.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string dir = DirName(exe);
  std::string temp = dir + "/." + BaseName(exe) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, st.st_mode & 07777) == 0 && WriteAll(fd, data.data(), data.size()) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), exe.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The new name reaches the disk with the folder.
  const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return true;
}

bool Start(const std::string& exe) {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The new program runs on its own, not as a child of a terminal's job.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::vector<char*> argv = {const_cast<char*>(exe.c_str()), nullptr};
  pid_t pid = 0;
  const int r = ::posix_spawn(&pid, exe.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return r == 0;
}

}  // namespace

int RunUpdater(int argc, char** argv, const BuildSignature::PublicKey& key) {
  if (argc != 5) return 2;
  char* end = nullptr;
  errno = 0;
  const long fdValue = std::strtol(argv[2], &end, 10);
  if (errno != 0 || end == argv[2] || *end != '\0' || fdValue < 3 || fdValue > INT_MAX) return 2;
  const int handOver = static_cast<int>(fdValue);
  const std::string build = argv[3];
  char resolved[PATH_MAX];
  // A link to the program is replaced where it points.
  if (!::realpath(argv[4], resolved)) return 1;
  const std::string exe = resolved;

  // What is written over the program is exactly what was verified here.
  std::vector<unsigned char> data;
  if (!BuildSignature::VerifyFile(build, key, data)) return 1;

  const unsigned char readyByte = 'R';
  if (!WriteAll(STDOUT_FILENO, &readyByte, 1)) return 1;
  ::close(STDOUT_FILENO);

  if (!WaitForEnd(handOver)) return 3;
  ::close(handOver);
  if (!Replace(exe, data)) return 3;
  // The downloaded files and their private folder are no longer needed.
  ::unlink((build + ".sig").c_str());
  ::unlink(build.c_str());
  ::rmdir(DirName(build).c_str());
  return Start(exe) ? 0 : 3;
}
