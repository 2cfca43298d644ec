#include "base/CsvReader.h"

#include <limits>

#include "base/BaseMsg.h"

namespace {

bool isBlank(char ch) { return static_cast<unsigned char>(ch) <= ' '; }

QByteArray trimmedField(const QByteArray& s) {
  qsizetype first = 0;
  qsizetype last = s.size();
  while (first < last && isBlank(s[first])) ++first;
  while (last > first && isBlank(s[last - 1])) --last;
  return s.mid(first, last - first);
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Digit groups of a number in a file whose decimal point is ',' or '.': the other of the two
// is the group separator ("1.234,5" in a ',' file, "1,234.5" in a '.' file). Where it appears
// together with the decimal point, or more than once, it separates groups of three digits in
// front of the decimal point and is removed; groups of any other form make the field no
// number (false). Alone and once ("2.5" in a ',' file) it is read as a decimal point, as a
// number typed by the user is.
bool dropDigitGroups(QByteArray& field, char decPoint) {
  const char group = decPoint == ',' ? '.' : decPoint == '.' ? ',' : '\0';
  if (!group) return true;
  const qsizetype count = field.count(group);
  if (count == 0 || (count == 1 && !field.contains(decPoint))) return true;
  QByteArray digits = field;
  digits.replace(' ', QByteArray());
  qsizetype end = digits.indexOf(decPoint);
  if (end < 0) end = digits.size();
  if (digits.indexOf(group, end) >= 0) return false;  // a group separator after the decimals
  qsizetype i = 0;
  if (i < end && (digits[i] == '+' || digits[i] == '-')) ++i;
  qsizetype run = 0;
  bool first = true;
  for (; i < end; ++i) {
    if (isDigit(digits[i])) {
      ++run;
    } else if (digits[i] == group) {
      if (run == 0 || (first ? run > 3 : run != 3)) return false;
      first = false;
      run = 0;
    } else {
      return false;
    }
  }
  if (run != 3) return false;  // the last group before the decimal point
  field.replace(group, QByteArray());
  return true;
}

}  // namespace

// ---- CTBaseCSVReader ---------------------------------------------------------------------

CTBaseCSVReader::CTBaseCSVReader(char chDecPoint, char chListSep)
    : v_decimalPoint(chDecPoint), v_listSeparator(chListSep), v_currChar(chListSep) {}

QByteArray CTBaseCSVReader::ReadField() {
  if (v_lastValue) return *v_lastValue;

  QByteArray value;
  bool inQuotes = false;
  bool quotePending = false;  // the previous character was a lone double quote
  if (!v_atLineEnd && v_currChar == '"') {
    inQuotes = true;
    ReadNextChar();
  }
  bool endedBySeparator = false;
  while (!v_atLineEnd) {
    const char ch = v_currChar;
    if (ch == '"') {
      if (quotePending) value.append('"');
      quotePending = !quotePending;
    } else {
      if (quotePending) {
        // A lone quote before any other character closes the quoted part.
        quotePending = false;
        inQuotes = false;
      }
      if (ch == v_listSeparator && !inQuotes) {
        endedBySeparator = true;
        break;
      }
      value.append(ch);
    }
    ReadNextChar();
  }
  // Past the separator; the end of a line stays where it is for the following fields.
  if (endedBySeparator) ReadNextChar();

  v_lastValue = trimmedField(value);
  return *v_lastValue;
}

int CTBaseCSVReader::ReadInteger(int nDefault, int nMin, int nMax) {
  const QByteArray field = ReadField();
  if (field.isEmpty()) {
    ConsumeField();
    return nDefault;
  }
  constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
  qint64 magnitude = 0;
  bool negative = false;
  bool overflow = false;
  for (char ch : field) {
    if (ch == ' ' || ch == '\t') continue;
    if (ch == '+' || ch == '-') {
      negative = ch == '-';
    } else if (ch >= '0' && ch <= '9') {
      if (!overflow) {
        magnitude = magnitude * 10 + (ch - '0');
        overflow = magnitude > kLimit;
      }
    } else {
      return nDefault;  // not a number: left for the next read
    }
  }
  ConsumeField();
  const qint64 value = negative ? -magnitude : magnitude;
  if (overflow || value > std::numeric_limits<int>::max() ||
      value < std::numeric_limits<int>::min())
    return nDefault;
  if (nMax < nMin || (nMin <= value && value <= nMax)) return static_cast<int>(value);
  return nDefault;
}

double CTBaseCSVReader::ReadReal(double nDefault, double nMin, double nMax) {
  QByteArray field = ReadField();
  ConsumeField();
  if (field.isEmpty()) return nDefault;
  // Grouped digits of the wrong form are no number, never other digits.
  const double value = [&] {
    if (!dropDigitGroups(field, v_decimalPoint)) return 0.0;
    // The file's decimal point becomes the program's own, whatever the locale.
    field.replace(v_decimalPoint, TBaseMsg::DecimalSeparator().toLatin1());
    return TBaseMsg::Str2Number(TBaseMsg::CheckNumber(QString::fromLatin1(field)));
  }();
  if (nMin <= nMax && (value < nMin || value > nMax)) return nDefault;
  return value;
}

QByteArray CTBaseCSVReader::ReadString(const QByteArray& szDefault) {
  const QByteArray field = ReadField();
  ConsumeField();
  return field.isEmpty() ? szDefault : field;
}

// ---- TCSV --------------------------------------------------------------------------------

TCSV::TCSV(const QString& szFileName, char chDecPoint, char chListSep)
    : CTBaseCSVReader(chDecPoint, chListSep), v_f(szFileName) {
  v_valid = v_f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  v_eof = !v_valid;
  if (v_valid) v_buffer.resize(kBufferSize);
  ReadNextChar();
}

TCSV::~TCSV() { v_f.close(); }

bool TCSV::Fill() {
  if (v_eof) return false;
  const qint64 n = v_f.read(v_buffer.data(), kBufferSize);
  if (n <= 0) {
    v_eof = true;
    if (n < 0) v_valid = false;  // a read error ends the data and is reported by ValidFile
    return false;
  }
  v_pos = 0;
  v_len = n;
  return true;
}

bool TCSV::PeekByte(char& ch) {
  if (v_pos >= v_len && !Fill()) return false;
  ch = v_buffer[v_pos];
  return true;
}

bool TCSV::TakeByte(char& ch) {
  if (!PeekByte(ch)) return false;
  ++v_pos;
  return true;
}

void TCSV::ReadNextChar() {
  char ch = 0;
  if (!PeekByte(ch) || ch == '\r' || ch == '\n') {
    v_currChar = v_listSeparator;
    v_atLineEnd = true;
    return;
  }
  TakeByte(ch);
  v_currChar = ch;
  v_atLineEnd = false;
}

bool TCSV::NoMoreData() {
  char ch = 0;
  return v_atLineEnd && !PeekByte(ch);
}

void TCSV::NextLine() {
  DropPendingValue();
  char ch = 0;
  while (TakeByte(ch)) {
    if (ch == '\n') break;
    if (ch == '\r') {
      if (PeekByte(ch) && ch == '\n') TakeByte(ch);
      break;
    }
  }
  ReadNextChar();
}
