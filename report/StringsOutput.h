#pragma once

// The document writer that writes into a list of text lines, for screens that show report
// content as plain text. Formatting and pictures are ignored; the list belongs to the
// caller and is never cleared.

#include "report/DocOutput.h"

#include <QStringList>

class CTStringsOutput : public CTDocOutput {
public:
  explicit CTStringsOutput(QStringList* pStrings);

  using CTDocOutput::TextLeft;
  // Appends to the last line (the first line of an empty list).
  void TextStyle(const QString& szStr, TFontStyles pStyle, TColor nColor, int nTabIndex) override;
  // Starts a new, empty line.
  void TextWriteln() override;
  void TextCenter(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void TextLeft(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void TextRight(const QString& szStr, TFontStyles pStyle, TColor nColor) override;
  void NewPage() override;
  // Each row on its line, the cells four blanks apart.
  void PutDocTable(CTDocTable& pTable) override;
  void PutGraphic(double nScale, const CTDocGraphic* pGraphic, bool bAddNewLine) override;
  void PutHeading(TDocFontRole nFont, const QString& szStr, bool bIndexEntry) override;

private:
  void Append(const QString& szStr);
  QStringList* v_strings;
};
