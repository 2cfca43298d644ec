#include "base/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

CTInstanceLock::CTInstanceLock(QString path) : m_path(std::move(path)) {}

CTInstanceLock::~CTInstanceLock() { Unlock(); }

QString CTInstanceLock::DefaultPath(const QString& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    const QString dir = QFile::decodeName(runtime);
    if (QFileInfo(dir).isDir() && QFileInfo(dir).isWritable())
      return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
  }
  // Without a runtime folder the temporary folder is shared by all users: the user id in
  // the name keeps one user's copies from locking out another's.
  return QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') +
         QString::number(::getuid()) + QStringLiteral(".lock");
}

bool CTInstanceLock::TryLock(Mode mode) {
  if (m_fd < 0) {
    const QByteArray native = QFile::encodeName(m_path);
    m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
      m_lastError = errno;
      return false;
    }
  }
  const int op = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int rc;
  do {
    rc = ::flock(m_fd, op);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    m_lastError = errno;
    // A failed conversion keeps nothing: flock may have dropped the old lock already.
    ::close(m_fd);
    m_fd = -1;
    m_locked = false;
    return false;
  }
  m_locked = true;
  m_mode = mode;
  m_lastError = 0;
  return true;
}

void CTInstanceLock::Unlock() {
  if (m_fd >= 0) {
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
  }
  m_locked = false;
}
