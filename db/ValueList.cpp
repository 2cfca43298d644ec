#include "db/ValueList.h"

#include <QIODevice>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "db/Cp1252.h"
#include "db/FileIO.h"
#include "db/TableInfo.h"

namespace {

// The system's 8-bit code page of older files.
QString fromCp1252(const QByteArray& bytes) { return Cp1252::Decode(bytes); }

inline bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

// Skips blanks and control bytes before a token; false at the end of the data.
[[gnu::noinline]] bool skipToTokenSlowly(CTStreamIO& io) {
  for (;;) {
    if (io.Eof()) return false;
    const unsigned char c = static_cast<unsigned char>(io.PeekChar());
    if (c == 0 || c > 32) return true;
    io.ReadChar();
  }
}
// The same, at once when the token starts right here (the usual case: one blank between
// tokens, consumed with the token before).
inline bool skipToToken(CTStreamIO& io) {
  if (io.BufferedCount() > 0) {
    const unsigned char c = static_cast<unsigned char>(*io.Buffered());
    if (c == 0 || c > 32) return true;
  }
  return skipToTokenSlowly(io);
}

// One real-number token (at most 63 bytes): tok/n point at its bytes, inside the stream's
// buffer when the whole token and the separator after it are there, else in buf. False when
// there is none or it is longer.
// The rest of a token that runs on into the next block (or to the end of the data), byte by
// byte, after the n bytes already in buf.
[[gnu::noinline]] bool readRealTokenSlowly(CTStreamIO& io, char* buf, std::size_t& n) {
  while (!io.Eof()) {
    const char c = io.ReadChar();
    if (isSeparator(c)) return n > 0;
    if (n == 63) return false;
    buf[n++] = c;
  }
  return n > 0;
}

inline bool readRealToken(CTStreamIO& io, char* buf, const char*& tok, std::size_t& n) {
  n = 0;
  tok = buf;
  if (!skipToToken(io)) return false;
  const char* p = io.Buffered();
  const int avail = io.BufferedCount();
  const int scan = std::min(avail, 64);
  for (int i = 0; i < scan; ++i) {
    if (!isSeparator(p[i])) continue;
    if (i == 0) {
      io.Consume(1);
      return false;
    }
    tok = p;
    n = static_cast<std::size_t>(i);
    io.Consume(i + 1);
    return true;
  }
  if (scan == 64) return false;  // 64 bytes without a separator: longer than a number can be
  return readRealTokenSlowly(io, buf, n);
}

// Powers of ten that a double holds exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal ("-12.375", "7", "0.5") of at most 15 digits: its digits form an integer that
// a double holds exactly and the scale is an exact power of ten, so one division gives the
// correctly rounded value, the same as the full conversion. False for anything else (the full
// conversion then decides).
inline bool parsePlainDecimal(const char* p, std::size_t n, double& d) {
  std::size_t i = 0;
  bool neg = false;
  if (i < n && p[i] == '-') {
    neg = true;
    ++i;
  }
  std::uint64_t m = 0;
  int digits = 0;
  int scale = 0;
  bool point = false;
  bool any = false;
  for (; i < n; ++i) {
    const char c = p[i];
    if (c >= '0' && c <= '9') {
      any = true;
      if (m == 0 && c == '0') {  // leading zeros add nothing
        if (point) ++scale;
        continue;
      }
      if (++digits > 15) return false;
      m = m * 10 + static_cast<unsigned>(c - '0');
      if (point) ++scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!any || scale > 22) return false;
  const double x = static_cast<double>(m) / kExactPow10[scale];
  d = neg ? -x : x;
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void appendInt(QByteArray& out, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<qsizetype>(r.ptr - buf));
}

}  // namespace

CTValueList::CTValueList(const ObjectList* pModel, bool bNoInitValues)
    : v_model(pModel), m_slots(static_cast<std::size_t>(pModel ? pModel->Count() : 0)) {
  if (bNoInitValues || !pModel) return;
  // Every object of a table is made here, so the fields' defaults are taken as stored: the
  // numbers' bit patterns are the slots' own form, the text default is shared, not copied.
  const auto fields = pModel->begin();
  const std::size_t n = m_slots.size();
  for (std::size_t i = 0; i < n; ++i) {
    const CTFieldInfo* f = static_cast<const CTFieldInfo*>(fields[i]);
    if (!f) continue;
    Slot& s = m_slots[i];
    switch (f->GetType()) {
      case fldBoolean:
        s.raw = f->RawDftValue() != 0 ? 1 : 0;
        break;
      case fldInteger:
      case fldDouble:
      case fldTDateTime:
      case fldCurrency:
        s.raw = f->RawDftValue();
        break;
      case fldUnicodeString:
        s.SetBytes(f->Utf8DftValue());
        break;
      default:
        break;  // Binary starts empty, a GUID all zero
    }
  }
}

QString CTValueList::GetUnicodeStringValue(int nIx) const {
  const Slot& s = slot(nIx);
  if (s.Bytes().isEmpty()) return QString::fromUtf8(s.Bytes());
  const Cell& c = *s.cell;
  if (const QString* t = c.text.load(std::memory_order_acquire)) return *t;
  auto* made = new QString(QString::fromUtf8(c.bytes));
  QString* expected = nullptr;
  if (c.text.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return *made;
  delete made;  // another reader was first
  return *expected;
}

CTValueList::Cell* CTValueList::emptyCell() {
  static Cell* const empty = new Cell(QByteArray(""));  // never freed: slots outlive statics
  return empty;
}

const QByteArray& CTValueList::nullBytes() {
  static const QByteArray* const none = new QByteArray();
  return *none;
}

CTValueList::CTValueList(const CTTableInfo* pTable, bool bNoInitValues)
    : CTValueList(pTable ? &pTable->GetFieldInfo() : nullptr, bNoInitValues) {
  if (pTable) m_kinds = pTable->SlotKinds();
}

std::uint8_t CTValueList::SlotKindOf(const CTFieldInfo* pField) {
  if (!pField) return kSlotNone;
  std::uint8_t k = kSlotNone;
  switch (pField->GetType()) {
    case fldBoolean:
    case fldInteger:
    case fldDouble:
    case fldCurrency:
    case fldTDateTime:
      k = kSlotRaw;
      break;
    case fldUnicodeString:
    case fldTGUID:
      k = kSlotBytes;
      break;
    case fldBinary:
      k = kSlotBinary;
      break;
    default:
      break;
  }
  if (pField->GetReferenceTo()) k |= kSlotReference;
  return k;
}

TGUID CTValueList::GetTGUIDValue(int nIx) const {
  const QByteArray& b = slot(nIx).Bytes();
  return b.size() == 16 ? QUuid::fromRfc4122(b) : QUuid();
}

void CTValueList::SetTGUIDValue(int nIx, const TGUID& g) {
  Slot& s = slot(nIx);
  if (g.isNull())
    s.SetBytes(QByteArray());
  else
    s.SetBytes(g.toRfc4122());
}

int CTValueList::typeOf(int nIx) const {
  if (!v_model || nIx < 0 || nIx >= v_model->Count()) return fldString8;
  const CTFieldInfo* f = v_model->ItemAs<CTFieldInfo>(nIx);
  return f ? f->GetType() : fldString8;
}

void CTValueList::GetRefValues(int nIx, int& nClsID, int& nObjID) const {
  nClsID = GetIntegerValue(nIx);
  nObjID = GetIntegerValue(nIx + 1);
}

bool CTValueList::IsRefSet(int nIx) const {
  return GetIntegerValue(nIx) >= 0 && GetIntegerValue(nIx + 1) > 0;
}

double CTValueList::GetDoubleValue(int nIx) const { return std::bit_cast<double>(slot(nIx).raw); }

void CTValueList::SetDoubleValue(int nIx, double d) {
  slot(nIx).raw = std::bit_cast<std::uint64_t>(d);
}

void CTValueList::GetBinaryValue(int nIx, QIODevice* pStream) const {
  const QByteArray& b = slot(nIx).Bytes();
  if (pStream && !b.isEmpty()) pStream->write(b);
}

void CTValueList::SetBinaryValue(int nIx, QIODevice* pStream) {
  Slot& s = slot(nIx);
  s.SetBytes(QByteArray());
  if (!pStream || pStream->size() <= 0) return;
  const qint64 expected = pStream->isSequential() ? -1 : pStream->size() - pStream->pos();
  QByteArray data = pStream->readAll();
  if (expected >= 0 && data.size() != expected) return;  // a failed read leaves the cell empty
  s.SetBytes(std::move(data));
}

bool CTValueList::CopyValues(const CTValueList& pFromList, int nFromIx, bool bAlsoRelations,
                             bool bBinariesAlso) {
  int last = std::min(Count(), pFromList.Count()) - 1;
  if (pFromList.v_model != v_model) {
    for (int i = 0; i <= last; ++i)
      if (typeOf(i) != pFromList.typeOf(i)) return false;
  }
  if (!v_model || last < 0) return true;
  // Texts that are already the same bytes (a working copy read from the record shares them)
  // are left alone: only what differs is written.
  auto copyBytes = [](Slot& to, const Slot& from) {
    if (!to.Bytes().isSharedWith(from.Bytes())) to.SetBytes(from.Bytes());
  };
  // Lists of one table copy by the table's slot kinds, without visiting every field's info.
  const std::size_t n = m_slots.size();
  if (pFromList.v_model == v_model && m_kinds && m_kinds->size() == n &&
      pFromList.m_slots.size() == n) {
    const std::uint8_t* kinds = m_kinds->data();
    for (int i = std::max(0, nFromIx); i <= last; ++i) {
      const std::uint8_t k = kinds[i];
      if ((k & kSlotReference) && !bAlsoRelations) {
        ++i;  // the object-ID half of the pair goes with it
        continue;
      }
      const Slot& from = pFromList.m_slots[static_cast<std::size_t>(i)];
      Slot& to = m_slots[static_cast<std::size_t>(i)];
      switch (k & 0x0F) {
        case kSlotRaw:
          to.raw = from.raw;
          break;
        case kSlotBytes:
          copyBytes(to, from);
          break;
        case kSlotBinary:
          if (bBinariesAlso) copyBytes(to, from);
          break;
        default:
          break;
      }
    }
    return true;
  }
  const auto fields = v_model->begin();
  for (int i = std::max(0, nFromIx); i <= last; ++i) {
    const CTFieldInfo* f = static_cast<const CTFieldInfo*>(fields[i]);
    if (!f) continue;
    if (f->GetReferenceTo() && !bAlsoRelations) {
      ++i;  // the object-ID half of the pair goes with it
      continue;
    }
    const Slot& from = pFromList.m_slots[static_cast<std::size_t>(i)];
    Slot& to = m_slots[static_cast<std::size_t>(i)];
    switch (f->GetType()) {
      case fldBoolean:
      case fldInteger:
      case fldDouble:
      case fldCurrency:
      case fldTDateTime:
        to.raw = from.raw;
        break;
      case fldUnicodeString:
      case fldTGUID:
        copyBytes(to, from);
        break;
      case fldBinary:
        if (bBinariesAlso) copyBytes(to, from);
        break;
      default:
        break;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Writing

QByteArray CTValueList::SafeString(const QByteArray& aStr) {
  static const char hex[] = "0123456789ABCDEF";
  QByteArray out;
  out.reserve(aStr.size());
  for (char ch : aStr) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 32 || b == '\\') {
      out.append('\\');
      out.append(hex[b >> 4]);
      out.append(hex[b & 15]);
    } else {
      out.append(ch);
    }
  }
  return out;
}

void CTValueList::AppendGeneral(QByteArray& out, double d) {
  if (std::isnan(d)) {
    out.append("NAN");
    return;
  }
  if (std::isinf(d)) {
    out.append(d > 0 ? "INF" : "-INF");
    return;
  }
  if (d == 0) {
    out.append('0');
    return;
  }
  // 15 significant digits, rounded: d.dddddddddddddde[+-]x
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
  const char* p = buf;
  const char* end = r.ptr;
  const bool neg = *p == '-';
  if (neg) ++p;
  char digits[16];
  int k = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[k++] = *p;
  int exp = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp);
  while (k > 1 && digits[k - 1] == '0') --k;

  if (neg) out.append('-');
  if (exp >= -4 && exp < 15) {
    if (exp >= 0) {
      for (int i = 0; i <= exp; ++i) out.append(i < k ? digits[i] : '0');
      if (k > exp + 1) {
        out.append('.');
        out.append(digits + exp + 1, k - exp - 1);
      }
    } else {
      out.append("0.");
      for (int i = 0; i < -exp - 1; ++i) out.append('0');
      out.append(digits, k);
    }
  } else {
    out.append(digits[0]);
    if (k > 1) {
      out.append('.');
      out.append(digits + 1, k - 1);
    }
    out.append('E');
    appendInt(out, exp);
  }
}

QByteArray CTValueList::FormatGeneral(double d) {
  QByteArray out;
  AppendGeneral(out, d);
  return out;
}

void CTValueList::AppendCurrency(QByteArray& out, TCurrency c) {
  std::uint64_t u = static_cast<std::uint64_t>(c);
  if (c < 0) {
    out.append('-');
    u = ~u + 1;
  }
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, u / CurrencyScale);
  out.append(buf, static_cast<qsizetype>(r.ptr - buf));
  unsigned frac = static_cast<unsigned>(u % CurrencyScale);
  if (frac) {
    char f[4];
    for (int i = 3; i >= 0; --i) {
      f[i] = static_cast<char>('0' + frac % 10);
      frac /= 10;
    }
    int n = 4;
    while (f[n - 1] == '0') --n;
    out.append('.');
    out.append(f, n);
  }
}

void CTValueList::AppendTo(QByteArray& out) const {
  for (int i = 0; i < Count(); ++i) {
    const int t = typeOf(i);
    const Slot& s = m_slots[static_cast<std::size_t>(i)];
    appendInt(out, t);
    out.append(' ');
    switch (t) {
      case fldBoolean:
        out.append(s.raw ? '1' : '0');
        break;
      case fldInteger:
        appendInt(out, static_cast<std::int32_t>(s.raw));
        break;
      case fldDouble:
      case fldTDateTime:
        AppendGeneral(out, std::bit_cast<double>(s.raw));
        break;
      case fldCurrency:
        AppendCurrency(out, static_cast<TCurrency>(s.raw));
        break;
      case fldBinary:
      case fldUnicodeString: {
        const QByteArray esc = SafeString(s.Bytes());
        appendInt(out, esc.size());
        out.append(' ');
        out.append(esc);
        break;
      }
      case fldTGUID: {
        out.append("38 ");
        out.append(GetTGUIDValue(i).toString(QUuid::WithBraces).toUpper().toLatin1());
        break;
      }
      default:
        break;
    }
    out.append(' ');
  }
  out.append("\r\n");
}

void CTValueList::WriteTo(QIODevice* pStream) const {
  QByteArray line;
  AppendTo(line);
  pStream->write(line);
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {
// An integer token byte by byte, from where the token starts.
[[gnu::noinline]] bool readIntSlowly(CTStreamIO& pIO, std::int32_t& nValue) {
  bool neg = false;
  char c = pIO.PeekChar();
  if (c == '-' || c == '+') {
    neg = c == '-';
    pIO.ReadChar();
  }
  std::int64_t v = 0;
  int digits = 0;
  const std::int64_t limit = neg ? std::int64_t(1) << 31 : (std::int64_t(1) << 31) - 1;
  while (!pIO.Eof()) {
    c = pIO.PeekChar();
    if (c < '0' || c > '9') break;
    pIO.ReadChar();
    v = v * 10 + (c - '0');
    if (v > limit) return false;
    ++digits;
  }
  if (digits == 0) return false;
  if (!pIO.Eof()) {
    c = pIO.ReadChar();  // the blank or line end after the number
    if (!isSeparator(c)) return false;
  }
  nValue = static_cast<std::int32_t>(neg ? -v : v);
  return true;
}

// An integer token; inlined into the record reader.
inline bool readIntToken(CTStreamIO& pIO, std::int32_t& nValue) {
  nValue = 0;
  if (!skipToToken(pIO)) return false;
  // Fast path: the token and the separator after it lie in the buffer.
  {
    const char* const start = pIO.Buffered();
    const char* const end = start + pIO.BufferedCount();
    const char* p = start;
    bool neg = false;
    if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
    const char* const first = p;
    std::int64_t v = 0;
    const std::int64_t limit = neg ? std::int64_t(1) << 31 : (std::int64_t(1) << 31) - 1;
    while (p < end && *p >= '0' && *p <= '9' && p - first < 11) v = v * 10 + (*p++ - '0');
    if (p < end && !(*p >= '0' && *p <= '9')) {
      if (p == first || v > limit || !isSeparator(*p)) return false;
      pIO.Consume(static_cast<int>(p + 1 - start));
      nValue = static_cast<std::int32_t>(neg ? -v : v);
      return true;
    }
    // The token runs on into the next block, or is too long for 32 bits: byte by byte.
  }
  return readIntSlowly(pIO, nValue);
}
}  // namespace

bool CTValueList::ReadAnInt(CTStreamIO& pIO, std::int32_t& nValue) {
  return readIntToken(pIO, nValue);
}

bool CTValueList::ParseReal(const char* p, std::size_t n, double& d, bool* pOutOfRange) {
  if (pOutOfRange) *pOutOfRange = false;
  if (parsePlainDecimal(p, n, d)) return true;
  if (n > 0 && *p == '+') {
    ++p;
    --n;
  }
  if (n == 0) return false;
  const auto r = std::from_chars(p, p + n, d, std::chars_format::general);
  if (r.ptr != p + n) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // The largest double written with fifteen rounded digits lies just beyond it: such a value
    // is read as the largest double of its sign. A number further out was never written by a
    // save (1E999 is a damaged digit, not the largest double). A value too small to hold is
    // read as zero, the nearest double.
    const bool neg = *p == '-';
    const char* e = std::find_if(p, p + n, [](char c) { return c == 'e' || c == 'E'; });
    int exp = 1;
    if (e != p + n) std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), p + n, exp);
    if (exp < 0) {
      d = neg ? -0.0 : 0.0;
      return true;
    }
    long double wide = 0;
    const auto w = std::from_chars(p, p + n, wide, std::chars_format::general);
    if (w.ptr == p + n && w.ec == std::errc() && std::fabs(wide) <= 1.79769313486232e308L) {
      d = neg ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
      return true;
    }
    if (pOutOfRange) *pOutOfRange = true;
    return false;
  }
  return r.ec == std::errc();
}

bool CTValueList::ParseCurrency(const char* p, std::size_t n, TCurrency& c) {
  std::size_t i = 0;
  bool neg = false;
  if (i < n && (p[i] == '-' || p[i] == '+')) neg = p[i++] == '-';
  std::uint64_t whole = 0;
  std::size_t digits = 0;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i, ++digits) {
    whole = whole * 10 + static_cast<unsigned>(p[i] - '0');
    if (whole > 922337203685477ull) return false;
  }
  std::uint64_t frac = 0;
  int fracDigits = 0;
  int firstDropped = -1;  // the first digit beyond the ten-thousandths
  bool restNonZero = false;
  if (i < n && p[i] == '.') {
    for (++i; i < n && p[i] >= '0' && p[i] <= '9'; ++i, ++digits) {
      const int dgt = p[i] - '0';
      if (fracDigits < 4) {
        frac = frac * 10 + static_cast<unsigned>(dgt);
        ++fracDigits;
      } else if (firstDropped < 0) {
        firstDropped = dgt;
      } else if (dgt) {
        restNonZero = true;
      }
    }
  }
  if (i != n || digits == 0) return false;
  for (; fracDigits < 4; ++fracDigits) frac *= 10;
  std::uint64_t u = whole * CurrencyScale + frac;
  // Halves to even on the exact decimal value.
  if (firstDropped > 5 || (firstDropped == 5 && (restNonZero || (u & 1)))) ++u;
  if (u > static_cast<std::uint64_t>(std::numeric_limits<TCurrency>::max())) return false;
  c = neg ? -static_cast<TCurrency>(u) : static_cast<TCurrency>(u);
  return true;
}

bool CTValueList::ReadADouble(CTStreamIO& pIO, double& nValue) {
  char buf[64];
  const char* tok = buf;
  std::size_t n = 0;
  if (readRealToken(pIO, buf, tok, n) && ParseReal(tok, n, nValue)) return true;
  nValue = -1;
  return false;
}

bool CTValueList::ReadCountedText(CTStreamIO& pIO, QByteArray& out) {
  out.clear();
  std::int32_t n = 0;
  if (!ReadAnInt(pIO, n) || n < 0) return false;
  if (pIO.RemainingIsExact() && n > pIO.KnownRemaining()) return false;
  while (n > 0) {
    // The plain run of bytes in the buffer goes across at once.
    const int avail = static_cast<int>(std::min<qint64>(pIO.BufferedCount(), n));
    if (avail > 0) {
      const char* p = pIO.Buffered();
      const void* bs = std::memchr(p, '\\', static_cast<std::size_t>(avail));
      const int plain = bs ? static_cast<int>(static_cast<const char*>(bs) - p) : avail;
      if (plain > 0) {
        out.append(p, plain);
        pIO.Consume(plain);
        n -= plain;
        continue;
      }
    }
    if (pIO.Eof()) return false;
    const char c = pIO.ReadChar();
    if (c == '\\' && n > 2) {
      if (pIO.Eof()) return false;
      const int h = hexValue(pIO.ReadChar());
      if (pIO.Eof()) return false;
      const int l = hexValue(pIO.ReadChar());
      if (h < 0 || l < 0) return false;
      out.append(static_cast<char>(h * 16 + l));
      n -= 3;
    } else {
      out.append(c);
      n -= 1;
    }
  }
  return true;
}

std::vector<int> CTValueList::TargetSlots(const ObjectList* pModel, const ObjectList* pOldModel) {
  std::vector<int> t;
  if (!pOldModel) return t;
  t.reserve(static_cast<std::size_t>(pOldModel->Count()));
  for (CTObject* f : *pOldModel) t.push_back(f && pModel ? pModel->IndexOf(f) : -1);
  return t;
}

bool CTValueList::ReadFrom(CTStreamIO& pIO, const ObjectList* pOldModel) {
  return ReadFrom(pIO, pOldModel, TargetSlots(v_model, pOldModel));
}

namespace {
// At least this many bytes in the buffer let a field be read without a look at the buffer's
// end: up to 8 blanks, a type code of two digits and its blank, up to 8 blanks, a number of up
// to 63 bytes and the separator after it.
constexpr int kFieldSpan = 96;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks and line ends before a token, at most 8 of them; nullptr for more, so that a long run
// goes the byte-by-byte way.
inline const char* skipFewBlanks(const char* p) {
  for (int i = 0; i < 8; ++i, ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == 0 || c > 32) return p;
  }
  return nullptr;
}
}  // namespace

inline int CTValueList::fieldType(int nIx) const {
  const CTFieldInfo* f = static_cast<const CTFieldInfo*>(v_model->begin()[nIx]);
  return f ? f->GetType() : fldString8;
}

[[gnu::always_inline]] inline const char* CTValueList::readFieldAt(const char* p, int ix) {
  p = skipFewBlanks(p);
  if (!p || !isDigit(*p)) return nullptr;
  int t = *p++ - '0';
  if (isDigit(*p)) t = t * 10 + (*p++ - '0');
  if (!isSeparator(*p++)) return nullptr;
  p = skipFewBlanks(p);
  if (!p) return nullptr;
  const int target = ix >= 0 ? fieldType(ix) : -1;
  switch (t) {
    case fldBoolean:
    case fldInteger: {
      const bool neg = *p == '-';
      if (neg || *p == '+') ++p;
      const char* const first = p;
      std::int64_t v = 0;
      while (isDigit(*p) && p - first < 11) v = v * 10 + (*p++ - '0');
      if (p == first || !isSeparator(*p)) return nullptr;
      if (v > (neg ? std::int64_t(1) << 31 : (std::int64_t(1) << 31) - 1)) return nullptr;
      const auto n = static_cast<std::int32_t>(neg ? -v : v);
      ++p;
      if (ix >= 0) {
        if (ix == 0 && n < 1) return nullptr;
        if (t == fldBoolean) {
          if (target != fldBoolean) return nullptr;
          m_slots[static_cast<std::size_t>(ix)].raw = n != 0 ? 1 : 0;
        } else if (target == fldInteger) {
          m_slots[static_cast<std::size_t>(ix)].raw = static_cast<std::uint32_t>(n);
        } else if (target == fldDouble || target == fldTDateTime) {
          m_slots[static_cast<std::size_t>(ix)].raw =
              std::bit_cast<std::uint64_t>(static_cast<double>(n));
        } else {
          return nullptr;
        }
      }
      break;
    }
    case fldDouble:
    case fldTDateTime: {
      // A plain decimal of at most 15 digits, converted as parsePlainDecimal does: the digits
      // as one integer, divided by the exact power of ten of the decimals.
      const bool neg = *p == '-';
      if (neg) ++p;
      const char* const first = p;
      std::uint64_t m = 0;
      while (isDigit(*p) && p - first < 16) m = m * 10 + static_cast<unsigned>(*p++ - '0');
      int scale = 0;
      const bool point = *p == '.';
      if (point) {
        const char* const decimals = ++p;
        while (isDigit(*p) && p - first < 17) m = m * 10 + static_cast<unsigned>(*p++ - '0');
        scale = static_cast<int>(p - decimals);
      }
      const auto digits = (p - first) - (point ? 1 : 0);
      if (digits == 0 || digits > 15 || !isSeparator(*p)) return nullptr;
      ++p;
      if (ix >= 0) {
        if (target != fldDouble && target != fldTDateTime) return nullptr;
        const double x = static_cast<double>(m) / kExactPow10[scale];
        m_slots[static_cast<std::size_t>(ix)].raw = std::bit_cast<std::uint64_t>(neg ? -x : x);
      }
      break;
    }
    default:
      return nullptr;  // texts, currency and the rest: byte by byte
  }
  return p;
}

bool CTValueList::ReadFrom(CTStreamIO& pIO, const ObjectList* pOldModel,
                           const std::vector<int>& targets, ReadProblem* pWhy) {
  if (pWhy) *pWhy = ReadProblem();
  if (!pOldModel || targets.size() != static_cast<std::size_t>(pOldModel->Count())) return false;
  const int count = v_model ? Count() : 0;
  const std::size_t n = targets.size();
  for (std::size_t k = 0; k < n; ++k) {
    // The usual fields (numbers with one blank before and after them, wholly in the buffer) are
    // read in one go, straight from the buffer; a field that this does not take is read again
    // byte by byte, which also tells why a line fails.
    const char* const start = pIO.Buffered();
    const char* const end = start + pIO.BufferedCount();
    const char* p = start;
    for (; k < n && end - p >= kFieldSpan; ++k) {
      const int ix = targets[k] < count ? targets[k] : -1;
      const char* const next = readFieldAt(p, ix);
      if (!next) break;
      p = next;
    }
    pIO.Consume(static_cast<int>(p - start));
    if (k == n) break;
    const int ix = targets[k] < count ? targets[k] : -1;
    if (pWhy) pWhy->fileField = static_cast<int>(k);
    if (!readFieldSlowly(pIO, ix, pWhy)) return false;
  }
  if (pWhy && !targets.empty()) pWhy->fileField = static_cast<int>(targets.size()) - 1;
  return true;
}

bool CTValueList::readFieldSlowly(CTStreamIO& pIO, int ix, ReadProblem* pWhy) {
  const int target = ix >= 0 ? typeOf(ix) : -1;
  std::int32_t t = 0;
  if (!readIntToken(pIO, t)) return false;
  switch (t) {
    case fldBoolean: {
      std::int32_t v;
      if (!readIntToken(pIO, v)) return false;
      if (ix < 0) break;
      if (target != fldBoolean) return false;
      SetBooleanValue(ix, v != 0);
      break;
    }
    case fldInteger: {
      std::int32_t v;
      if (!readIntToken(pIO, v)) return false;
      if (ix < 0) break;
      if (target == fldInteger)
        SetIntegerValue(ix, v);
      else if (target == fldDouble || target == fldTDateTime)
        SetDoubleValue(ix, v);
      else if (target == fldCurrency)
        SetCurrencyValue(ix, static_cast<TCurrency>(v) * CurrencyScale);
      else
        return false;
      break;
    }
    case fldDouble:
    case fldCurrency:
    case fldTDateTime: {
      char buf[64];
      const char* tok = buf;
      std::size_t n = 0;
      double x = 0;
      bool outOfRange = false;
      // A plain decimal is converted here; anything else by the full conversion.
      if (!readRealToken(pIO, buf, tok, n) ||
          !(parsePlainDecimal(tok, n, x) || ParseReal(tok, n, x, &outOfRange))) {
        if (pWhy) pWhy->outOfRange = outOfRange;
        return false;
      }
      if (ix < 0) break;
      if (target == fldInteger) {
        const double r = std::nearbyint(x);  // halves to even
        if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
          if (pWhy) pWhy->outOfRange = !std::isnan(r);
          return false;
        }
        SetIntegerValue(ix, static_cast<std::int32_t>(r));
      } else if (target == fldDouble || target == fldTDateTime) {
        SetDoubleValue(ix, x);
      } else if (target == fldCurrency) {
        TCurrency c = 0;
        if (!ParseCurrency(tok, n, c)) {
          const double r = std::nearbyint(x * CurrencyScale);
          if (!(r >= -9.2233720368547748e18 && r < 9.2233720368547758e18)) {
            if (pWhy) pWhy->outOfRange = !std::isnan(r);
            return false;
          }
          c = static_cast<TCurrency>(r);
        }
        SetCurrencyValue(ix, c);
      } else {
        return false;
      }
      break;
    }
    case fldString8:
    case fldBinary:
    case fldTGUID:
    case fldUnicodeString: {
      QByteArray bytes;
      if (!ReadCountedText(pIO, bytes)) return false;
      if (ix < 0) break;
      if (target == fldUnicodeString && t == fldString8)
        slot(ix).SetBytes(fromCp1252(bytes).toUtf8());
      else if (target == fldUnicodeString || target == fldBinary)
        slot(ix).SetBytes(std::move(bytes));
      else if (target == fldTGUID)
        SetTGUIDValue(ix,
                      QUuid::fromString(QLatin1StringView(bytes)));  // unparsable: the zero GUID
      else
        return false;
      break;
    }
    default:
      return false;
  }
  return ix != 0 || GetIntegerValue(0) >= 1;  // object IDs start at 1
}
