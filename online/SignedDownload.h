#pragma once
// The download of a published build: the build and its detached signature go into a new
// private folder; the build counts only when its size is the published one and the signature
// verifies against the built-in key. Any failure removes the folder with everything in it.

#include <QString>

#include "online/TrelmIntegration.h"

class CTSignedDownload {
public:
  // Downloads szFileRelativeURL (and szFileRelativeURL + ".sig") of the server as
  // szLocalName in a new private folder; true with the path of the verified build in
  // szBuildPath (its signature beside it as szBuildPath + ".sig").
  static bool Fetch(int nServerID, const QString& szFileRelativeURL, const QString& szLocalName,
                    qint64 nExpectedSize, const CTTrelmIntegration::TProgress& pProgress,
                    QString& szBuildPath);
  // Whether the file has nExpectedSize bytes and its ".sig" verifies it.
  static bool VerifyFile(const QString& szPath, qint64 nExpectedSize);
};
