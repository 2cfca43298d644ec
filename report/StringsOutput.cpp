/*
 * Sends text of whatever style or alignment through Append, which extends the last line of the
 * caller's list. A line break adds an empty string for the next text to fill.
 */
#include "report/StringsOutput.h"

CTStringsOutput::CTStringsOutput(QStringList* pStrings)
    : CTDocOutput(QString(), nullptr), v_strings(pStrings) {}

void CTStringsOutput::Append(const QString& szStr) {
  // An empty list has no last line to extend, so the first text becomes one.
  if (v_strings->isEmpty())
    v_strings->append(szStr);
  else
    v_strings->last() += szStr;
}

void CTStringsOutput::TextStyle(const QString& szStr, TFontStyles, TColor, int) { Append(szStr); }
// On an empty list this adds the line that the next text fills, so no blank line precedes it.
void CTStringsOutput::TextWriteln() { v_strings->append(QString()); }
void CTStringsOutput::TextCenter(const QString& szStr, TFontStyles, TColor) { Append(szStr); }
void CTStringsOutput::TextLeft(const QString& szStr, TFontStyles, TColor) { Append(szStr); }
void CTStringsOutput::TextRight(const QString& szStr, TFontStyles, TColor) { Append(szStr); }
void CTStringsOutput::NewPage() { TextWriteln(); }
void CTStringsOutput::PutGraphic(double, const CTDocGraphic*, bool) {}
void CTStringsOutput::PutHeading(TDocFontRole, const QString& szStr, bool) { Append(szStr); }

void CTStringsOutput::PutDocTable(CTDocTable& pTable) {
  for (int r = 0; r < pTable.GetNbRows(); ++r) {
    QString line;
    for (int c = 0; c < pTable.GetNbColumns(); ++c) {
      if (c > 0) line += QStringLiteral("    ");
      line += pTable.GetText(c, r);
    }
    // The first row continues an unfinished line. Two rows written to an empty list leave three
    // entries, the last one empty.
    Append(line);
    TextWriteln();
  }
}
