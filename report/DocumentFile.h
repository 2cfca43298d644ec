#pragma once

// Writing a document file safely: the bytes go to a temporary file beside the target,
// which replaces the target only once it is complete, flushed and checked, and the folder
// is synced after the rename. On any failure no file (nor a temporary one) is left and an
// old file of that name stays as it was; the caller reports message -3
// ("Unable to create file $1").

#include "report/DocTypes.h"

#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

class CTDecorationDefinition;
class CTRTFOutput;

class CTDocumentFile {
public:
  static constexpr int kUnableToCreateFile = -3;

  explicit CTDocumentFile(const QString& szFileName);
  // Drops the temporary file unless committed.
  ~CTDocumentFile();
  CTDocumentFile(const CTDocumentFile&) = delete;
  CTDocumentFile& operator=(const CTDocumentFile&) = delete;

  bool Open();
  QIODevice* Device() { return &v_file; }
  // Completes the file; false when anything failed on the way (nothing is left then).
  bool Commit();
  void Cancel();

  const QString& FileName() const { return v_fileName; }
  // The text of message -3 for this file.
  QString ErrorText() const;

private:
  QString v_fileName;
  QSaveFile v_file;
  bool v_done = false;
};

// Writes a whole file of bytes (a drawing, a spreadsheet) safely as above; false when it
// could not be created or written completely (nothing is left then).
bool WriteDocumentFile(const QString& szFileName, const QByteArray& content);

// Page size and margins of an RTF document, in centimetres.
struct CTRTFPageSize {
  double paperW = 21.0;
  double paperH = 29.7;
  double marginL = 1.5;
  double marginR = 1.5;
  double marginT = 1.5;
  double marginB = 1.5;
  // The project report: A4 portrait, a deeper top margin for the page header.
  static CTRTFPageSize Report() { return {21.0, 29.7, 1.5, 1.5, 2.8, 1.5}; }
};

// Writes one RTF document into a file: the content function writes through the writer.
// Answers 0, or -3 when the file could not be created or written; then no file is left
// and pErrorText (when given) receives the message text.
int WriteRTFFile(const QString& szFileName, const QString& szApplName,
                 const CTDecorationDefinition* pDecorationDef, const CTRTFPageSize& pageSize,
                 const std::function<void(CTRTFOutput&)>& content, QString* pErrorText = nullptr);
