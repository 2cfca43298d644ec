/*
 * Fetches a build and its signature into a fresh private folder and gives out the path only after
 * both have been checked. Fetch runs the steps in a fixed order and cleans up after a failure; on
 * success the folder stays and is the caller's to remove.
 */
#include "online/SignedDownload.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

#include "online/BuildSignature.h"
#include "online/PrivateFolder.h"
#include "online/UpdateKey.h"

bool CTSignedDownload::VerifyFile(const QString& szPath, qint64 nExpectedSize) {
  std::vector<unsigned char> data;
  if (!BuildSignature::VerifyFile(QFile::encodeName(szPath).toStdString(), CTUpdateKey::Current(),
                                  data))
    return false;
  // The size is taken from the data used in the signature check, without asking the file system
  // again.
  return static_cast<qint64>(data.size()) == nExpectedSize;
}

bool CTSignedDownload::Fetch(int nServerID, const QString& szFileRelativeURL,
                             const QString& szLocalName, qint64 nExpectedSize,
                             const CTTrelmIntegration::TProgress& pProgress, QString& szBuildPath) {
  szBuildPath.clear();
  // A published build has a size; the name stays a plain file name in the folder.
  const QString name = QFileInfo(szLocalName).fileName();
  // "a/b/setup" has become "setup" by now, while "a/" leaves an empty name and is refused.
  if (nExpectedSize <= 0 || name.isEmpty() || name == QLatin1String("..")) return false;
  const QString folder = CTPrivateFolder::Create();
  if (folder.isEmpty()) return false;
  const QString build = folder + QLatin1Char('/') + name;
  // Each step runs only if the one before succeeded. The signature must have its exact fixed size
  // and reports no progress, so the caller's display follows the build alone.
  const bool ok =
      CTTrelmIntegration::GetFileFromInternet(nServerID, szFileRelativeURL, build, nExpectedSize,
                                              pProgress) &&
      CTTrelmIntegration::GetFileFromInternet(
          nServerID, szFileRelativeURL + QStringLiteral(".sig"), build + QStringLiteral(".sig"),
          static_cast<qint64>(BuildSignature::kSignatureBytes), CTTrelmIntegration::TProgress()) &&
      VerifyFile(build, nExpectedSize);
  if (!ok) {
    CTPrivateFolder::Remove(folder);
    return false;
  }
  szBuildPath = build;
  return true;
}
