/*
 * Converts text between Windows-1252 bytes and UTF-16 in both directions through one table for
 * 0x80 to 0x9F, the other bytes being equal to their code points.
 */
#include "db/Cp1252.h"

#include <algorithm>
#include <iterator>

namespace {

// 0x80..0x9F.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

namespace Cp1252 {

char16_t ToUnicode(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t{b}; }

QString ToUnicode(const QByteArray& bytes) {
  QString s;
  s.reserve(bytes.size());
  for (char ch : bytes) s.append(QChar(ToUnicode(static_cast<unsigned char>(ch))));
  return s;
}

QByteArray FromUnicode(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    // The table position gives the byte: U+2122 is entry 25, so it becomes 0x80 + 25 = 0x99.
    // U+0080 is not in the table and becomes '?', and a character stored as a surrogate pair
    // becomes two.
    const auto* hit = std::find(std::begin(kHigh), std::end(kHigh), u);
    out.append(hit == std::end(kHigh) ? '?' : static_cast<char>(0x80 + (hit - std::begin(kHigh))));
  }
  return out;
}

}  // namespace Cp1252
