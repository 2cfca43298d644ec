/*
 * Writes output files through QSaveFile, so that a target changes only when a complete new file
 * replaces it. Open, writing to Device and Commit must follow in that order, and v_done lets
 * Commit or Cancel take effect at most once per Open. WriteDocumentFile wraps this order for ready
 * bytes, WriteRTFFile for a function that writes through a CTRTFOutput.
 */
#include "report/DocumentFile.h"

#include "base/BaseMsg.h"
#include "report/RTFOutput.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Makes the rename that completed a file durable.
void SyncFolderOf(const QString& szFileName) {
  // A rename is an entry in the folder, so the folder itself needs the fsync; if it cannot be
  // opened, the sync is skipped and the file still counts as written.
  const QByteArray folder = QFile::encodeName(QFileInfo(szFileName).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

CTDocumentFile::CTDocumentFile(const QString& szFileName)
    : v_fileName(szFileName), v_file(szFileName) {}

CTDocumentFile::~CTDocumentFile() { Cancel(); }

bool WriteDocumentFile(const QString& szFileName, const QByteArray& content) {
  CTDocumentFile file(szFileName);
  if (!file.Open()) return false;
  if (file.Device()->write(content) != content.size()) {
    file.Cancel();
    return false;
  }
  return file.Commit();
}

bool CTDocumentFile::Open() {
  v_done = false;
  return v_file.open(QIODevice::WriteOnly);
}

bool CTDocumentFile::Commit() {
  if (v_done || !v_file.isOpen()) return false;
  // Set before the flush, so that the destructor's Cancel has nothing to do after a failure here.
  v_done = true;
  if (!v_file.flush()) {
    v_file.cancelWriting();
    v_file.commit();  // removes the temporary file
    return false;
  }
  if (!v_file.commit()) return false;
  SyncFolderOf(v_fileName);
  return true;
}

void CTDocumentFile::Cancel() {
  if (v_done || !v_file.isOpen()) return;
  v_done = true;
  v_file.cancelWriting();
  v_file.commit();  // refused after cancelWriting; drops the temporary file
}

QString CTDocumentFile::ErrorText() const {
  return TBaseMsg::GetUnicodeString(kUnableToCreateFile, QStringList{v_fileName});
}

int WriteRTFFile(const QString& szFileName, const QString& szApplName,
                 const CTDecorationDefinition* pDecorationDef, const CTRTFPageSize& pageSize,
                 const std::function<void(CTRTFOutput&)>& content, QString* pErrorText) {
  CTDocumentFile file(szFileName);
  bool ok = file.Open();
  if (ok) {
    try {
      CTRTFOutput writer(file.Device(), szApplName, pDecorationDef, pageSize.paperW,
                         pageSize.paperH, pageSize.marginL, pageSize.marginR, pageSize.marginT,
                         pageSize.marginB);
      content(writer);
      writer.Close();
    } catch (const CTDocWriteError&) {
      ok = false;
    }
    ok = ok && file.Commit();
    // Acts when the content function threw; after a failed Commit v_done is already set and this
    // does nothing.
    if (!ok) file.Cancel();
  }
  if (ok) return 0;
  if (pErrorText) *pErrorText = file.ErrorText();
  return CTDocumentFile::kUnableToCreateFile;
}
