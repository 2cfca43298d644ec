#pragma once
// Windows-1252, the program's own 8-bit code page: the text of older files, glossary terms
// and the database text's string defaults. It is Latin-1 except in 0x80..0x9F, where it holds
// typographic characters; the five bytes it leaves undefined there map to the C1 controls of
// the same value, so every byte string converts and comes back unchanged.

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// The Unicode character of one byte.
char16_t ToUnicode(unsigned char b);
// The bytes as text.
QString ToUnicode(const QByteArray& bytes);
// The text as bytes; a character the code page cannot hold becomes '?'.
QByteArray FromUnicode(const QString& text);

}  // namespace Cp1252
