// Number, file-name and text helpers of the message service.
#include "base/BaseMsg.h"
#include "base/CodePage.h"
#include "base/Language.h"
#include "db/Cp1252.h"

#include <QFontMetrics>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether s is a plain decimal number: sign, digits with at most one '.', optional exponent.
bool IsPlainNumber(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

// Significant digits (trailing zeros removed) and decimal exponent of v rounded to
// nPrecision significant digits: v = d.ddd x 10^exp.
void DecimalDigits(double v, int nPrecision, std::string& digits, int& exp) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                           nPrecision - 1);
  const std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  exp = std::atoi(s.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

double TBaseMsg::Str2Number(const QString& szValue) {
  // Blanks inside a number are digit-group separators the user typed ("1 000,5"); they are
  // dropped, as CheckNumber drops them while typing.
  std::string s;
  for (QChar c : szValue.trimmed()) {
    if (c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)) continue;
    if (c == u',' || c == u'.') c = u'.';
    if (c.unicode() > 0x7f) return 0;
    s += static_cast<char>(c.unicode());
  }
  if (!IsPlainNumber(s)) return 0;
  const char* first = s.data();
  if (*first == '+') ++first;
  double value = 0;
  const auto res = std::from_chars(first, s.data() + s.size(), value);
  if (res.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

QString TBaseMsg::CheckNumber(const QString& szValue) {
  QString out;
  bool hasDecimal = false;
  bool hasExponent = false;
  for (QChar c : szValue) {
    if (c == u' ') continue;
    if (c == DecimalSeparator()) c = u'.';
    if (c == u'+' || c == u'-') {
      out += (out.isEmpty() || out.back() == u'E') ? c : QChar(u'0');
    } else if (c == u',' || c == u'.') {
      if (!hasDecimal && !hasExponent) {
        out += DecimalSeparator();
        hasDecimal = true;
      } else {
        out += u'0';
      }
    } else if (IsAsciiDigit(c)) {
      out += c;
    } else if (c == u'D' || c == u'E' || c == u'd' || c == u'e') {
      if (!hasExponent && !out.isEmpty()) {
        out += u'E';
        hasExponent = true;
      } else {
        out += u'0';
      }
    } else {
      out += u'0';
    }
  }
  return out;
}

QString TBaseMsg::Number2Str(double nValue, int nPrecision) {
  if (std::isnan(nValue)) return QStringLiteral("NAN");
  if (std::isinf(nValue)) return nValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (nValue == 0) return QStringLiteral("0");
  nPrecision = std::clamp(nPrecision, 1, 17);
  std::string digits;
  int exp = 0;
  DecimalDigits(nValue, nPrecision, digits, exp);
  std::string out = nValue < 0 ? "-" : "";
  if (exp + 1 <= nPrecision && exp >= -5) {
    if (exp >= 0) {
      const size_t intLen = static_cast<size_t>(exp) + 1;
      std::string intPart = digits.substr(0, std::min(intLen, digits.size()));
      intPart.append(intLen - intPart.size(), '0');
      out += intPart;
      if (digits.size() > intLen) out += "." + digits.substr(intLen);
    } else {
      out += "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int a = std::abs(exp);
    out += exp < 0 ? "E-" : "E";
    if (a < 10) out += '0';
    out += std::to_string(a);
  }
  QString result = QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
  return result.replace(u'.', DecimalSeparator());
}

QString TBaseMsg::Number2FmtStr(double nValue, int nWidth, int nDigits) {
  QString text;
  if (std::isnan(nValue)) {
    text = QStringLiteral("Nan");
  } else if (std::isinf(nValue)) {
    text = nValue > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
  } else if (nDigits >= 0) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, nValue, std::chars_format::fixed,
                                   std::min(nDigits, 40));
    text = QString::fromLatin1(buf, res.ptr - buf);
  } else {
    // Scientific: sign or blank, one digit, the decimals that the width leaves (at least one),
    // "E", the exponent's sign and four exponent digits (" 1.50E+0003" for width 11).
    const int decimals = std::clamp(nWidth - 9, 1, 16);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(nValue),
                                   std::chars_format::scientific, decimals);
    std::string s(buf, res.ptr);
    const size_t e = s.find('e');
    const int exp = std::atoi(s.c_str() + e + 1);
    std::string expText = std::to_string(std::abs(exp));
    expText.insert(0, expText.size() < 4 ? 4 - expText.size() : 0, '0');
    s = (nValue < 0 ? "-" : " ") + s.substr(0, e) + (exp < 0 ? "E-" : "E+") + expText;
    text = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  }
  if (text.size() < nWidth) text = QString(nWidth - text.size(), u' ') + text;
  const qsizetype dot = text.indexOf(u'.');
  if (dot >= 0) text[dot] = DecimalSeparator();
  return text;
}

QString TBaseMsg::ReducedFileName(const QString& szFileName) {
  auto isSep = [](QChar c) { return c == u'\\' || c == u'/'; };
  if (szFileName.size() <= 30) return szFileName;
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < szFileName.size(); ++i) {
    if (isSep(szFileName.at(i))) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return szFileName;
  qsizetype headEnd = first + 1;  // the first component with its separator
  for (qsizetype i = first + 1; i <= last; ++i) {
    if (isSep(szFileName.at(i))) {
      headEnd = i + 1;  // and the next one with its separator
      break;
    }
  }
  // Nothing between the kept head and the file name: no folder to leave out.
  if (headEnd > last) return szFileName;
  return szFileName.left(headEnd) + QStringLiteral("...") + szFileName.at(last) +
         szFileName.mid(last + 1);
}

QString TBaseMsg::StringToUnicode(const QByteArray& szStr, int chSet) {
  if (szStr.isEmpty()) return QString();
  if (chSet != 1) {
    // The 8-bit code page of the font charset, converted with iconv.
    const int codePage = CTCharsetSupport::CharsetCodePage(static_cast<quint32>(chSet));
    if (codePage > 0 && CTCodePage::IsSupported(codePage))
      return CTCodePage::ToUnicode(szStr, codePage);
  }
  // The default charset, the symbol charset and unknown code pages: the program's own 8-bit
  // code page (the texts were written on systems whose code page is Windows-1252, whatever
  // this system's local encoding is).
  return Cp1252::Decode(szStr);
}

int TBaseMsg::CreateMsgList(const QFontMetrics& canvas, const QString& szMsg, int nMaxLength,
                            QStringList& pStrs) {
  pStrs.clear();
  int widest = 0;
  auto add = [&](const QString& line) {
    pStrs.append(line);
    widest = std::max(widest, canvas.horizontalAdvance(line));
  };
  QString msg = szMsg;
  msg.remove(u'\r');
  for (const QString& paragraph : msg.split(u'\n')) {
    QString line = paragraph;
    QString rest;
    for (;;) {
      // A line too wide loses its last word (or, without a blank, its last character) to the
      // front of the rest; a single character always makes a line, so this ends.
      while (line.size() > 1 && canvas.horizontalAdvance(line) > nMaxLength) {
        const qsizetype blank = line.lastIndexOf(u' ');
        if (blank > 0) {
          const QString tail = line.mid(blank + 1);
          if (!tail.isEmpty()) rest = rest.isEmpty() ? tail : tail + u' ' + rest;
          line.truncate(blank);
        } else {
          rest.prepend(line.back());
          line.chop(1);
        }
      }
      add(line);
      if (rest.isEmpty()) break;
      line = rest;
      rest.clear();
    }
  }
  return widest;
}
