#pragma once

// Conversion of 8-bit texts in a code page (1252 western, 1250 central European, 1251
// Cyrillic, ...) to Unicode and back. Files, glossaries and messages of the program keep
// their byte strings in the code page of their language or font charset.

#include <QByteArray>
#include <QString>

class CTCodePage {
public:
  // The program's own 8-bit code page, used for code page 0 and for code pages it does not
  // know.
  static constexpr int kDefaultCodePage = 1252;

  // The converter's name of a code page ("CP1252", "MACINTOSH", "UTF-8"); empty when the
  // code page is unknown.
  static QByteArray ConverterName(int nCodePage);
  // True when texts in the code page can be converted (otherwise the default code page is
  // used).
  static bool IsSupported(int nCodePage);

  // Bytes in the code page to Unicode. A byte (or sequence) that the code page does not
  // define becomes U+FFFD.
  static QString ToUnicode(const QByteArray& szBytes, int nCodePage);
  // Unicode to bytes in the code page. A character that the code page cannot hold becomes
  // "?".
  static QByteArray FromUnicode(const QString& szText, int nCodePage);
};
