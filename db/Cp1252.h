#pragma once
// The system's 8-bit code page of older files and of the extended structure's text defaults:
// Windows-1252, which is Latin-1 outside 0x80..0x9F. One table for the object database.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <iterator>

namespace Cp1252 {

// The characters of the bytes 0x80 to 0x9F (the five unassigned bytes stand for themselves).
inline constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline QString Decode(const QByteArray& bytes) {
  QString s;
  s.reserve(bytes.size());
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    s.append(b >= 0x80 && b < 0xA0 ? QChar(High[b - 0x80]) : QChar(b));
  }
  return s;
}

// Characters the code page lacks become '?'.
inline QByteArray Encode(const QString& sz) {
  QByteArray out;
  out.reserve(sz.size());
  for (QChar ch : sz) {
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    const auto* hit = std::find(std::begin(High), std::end(High), u);
    out.append(hit == std::end(High) ? '?' : static_cast<char>(0x80 + (hit - std::begin(High))));
  }
  return out;
}

}  // namespace Cp1252
