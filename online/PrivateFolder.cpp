/*
 * Makes and removes the folders that downloads are kept in, and creates single files that must not
 * exist yet. Create returns a path that the caller owns and later gives to Remove.
 */
#include "online/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

QString CTPrivateFolder::Create() {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty()) return QString();
  const QString parent = cache + QStringLiteral("/tamber");
  // The parent is the user's own: made 0700 when missing; the new folder below is private by
  // itself whatever the parent allows.
  const QByteArray parentPath = QFile::encodeName(parent);
  if (::mkdir(parentPath.constData(), 0700) != 0 && errno != EEXIST) {
    // mkdir makes one level only, so a missing cache folder is created first and the call
    // repeated.
    if (!QDir().mkpath(cache) || ::mkdir(parentPath.constData(), 0700) != 0) return QString();
  }
  QByteArray templ = QFile::encodeName(parent + QStringLiteral("/upgrade-XXXXXX"));
  // mkdtemp replaces the X's in templ itself, so the final name is read from there.
  if (!::mkdtemp(templ.data())) return QString();
  return QFile::decodeName(templ);
}

void CTPrivateFolder::Remove(const QString& szFolder) {
  // QDir takes an empty path as the current folder, which would then be deleted.
  if (szFolder.isEmpty()) return;
  QDir(szFolder).removeRecursively();
}

int CTPrivateFolder::CreateExclusive(const QString& szPath) {
  const QByteArray path = QFile::encodeName(szPath);
  // The caller has to close the descriptor.
  return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}
