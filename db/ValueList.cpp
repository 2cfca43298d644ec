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

inline bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

// Skips blanks and control bytes before a token; false at the end of the data.
bool skipToToken(CTStreamIO& io) {
  for (;;) {
    if (io.Eof()) return false;
    const unsigned char c = static_cast<unsigned char>(io.PeekChar());
    if (c == 0 || c > 32) return true;
    io.ReadChar();
  }
}

// One real-number token (at most 63 bytes) into buf; false when there is none or it is longer.
bool readRealToken(CTStreamIO& io, char* buf, std::size_t& n) {
  n = 0;
  if (!skipToToken(io)) return false;
  while (!io.Eof()) {
    const char c = io.ReadChar();
    if (isSeparator(c)) return n > 0;
    if (n == 63) return false;
    buf[n++] = c;
  }
  return n > 0;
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
  for (int i = 0; i < Count(); ++i) {
    const CTFieldInfo* f = pModel->ItemAs<CTFieldInfo>(i);
    if (!f) continue;
    Slot& s = m_slots[static_cast<std::size_t>(i)];
    switch (f->GetType()) {
      case fldBoolean: s.raw = f->GetBooleanDftValue() ? 1 : 0; break;
      case fldInteger: s.raw = static_cast<std::uint32_t>(f->GetIntegerDftValue()); break;
      case fldDouble: s.raw = std::bit_cast<std::uint64_t>(f->GetDoubleDftValue()); break;
      case fldTDateTime: s.raw = std::bit_cast<std::uint64_t>(f->GetTDateTimeDftValue()); break;
      case fldCurrency: s.raw = static_cast<std::uint64_t>(f->GetCurrencyDftValue()); break;
      case fldUnicodeString: s.bytes = f->Utf8DftValue(); break;
      default: break;  // Binary starts empty, a GUID all zero
    }
  }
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

bool CTValueList::IsRefSet(int nIx) const { return GetIntegerValue(nIx) >= 0 && GetIntegerValue(nIx + 1) > 0; }

double CTValueList::GetDoubleValue(int nIx) const { return std::bit_cast<double>(slot(nIx).raw); }

void CTValueList::SetDoubleValue(int nIx, double d) { slot(nIx).raw = std::bit_cast<std::uint64_t>(d); }

void CTValueList::GetBinaryValue(int nIx, QIODevice* pStream) const {
  const QByteArray& b = slot(nIx).bytes;
  if (pStream && !b.isEmpty()) pStream->write(b);
}

void CTValueList::SetBinaryValue(int nIx, QIODevice* pStream) {
  QByteArray& b = slot(nIx).bytes;
  b.clear();
  if (!pStream || pStream->size() <= 0) return;
  const qint64 expected = pStream->isSequential() ? -1 : pStream->size() - pStream->pos();
  QByteArray data = pStream->readAll();
  if (expected >= 0 && data.size() != expected) return;  // a failed read leaves the cell empty
  b = std::move(data);
}

bool CTValueList::CopyValues(const CTValueList& pFromList, int nFromIx, bool bAlsoRelations, bool bBinariesAlso) {
  int last = std::min(Count(), pFromList.Count()) - 1;
  if (pFromList.v_model != v_model) {
    for (int i = 0; i <= last; ++i)
      if (typeOf(i) != pFromList.typeOf(i)) return false;
  }
  for (int i = std::max(0, nFromIx); i <= last; ++i) {
    const CTFieldInfo* f = v_model ? v_model->ItemAs<CTFieldInfo>(i) : nullptr;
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
      case fldTDateTime: to.raw = from.raw; break;
      case fldUnicodeString: to.bytes = from.bytes; break;
      case fldBinary:
        if (bBinariesAlso) to.bytes = from.bytes;
        break;
      case fldTGUID: to.guid = from.guid; break;
      default: break;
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
      case fldBoolean: out.append(s.raw ? '1' : '0'); break;
      case fldInteger: appendInt(out, static_cast<std::int32_t>(s.raw)); break;
      case fldDouble:
      case fldTDateTime: AppendGeneral(out, std::bit_cast<double>(s.raw)); break;
      case fldCurrency: AppendCurrency(out, static_cast<TCurrency>(s.raw)); break;
      case fldBinary:
      case fldUnicodeString: {
        const QByteArray esc = SafeString(s.bytes);
        appendInt(out, esc.size());
        out.append(' ');
        out.append(esc);
        break;
      }
      case fldTGUID: {
        out.append("38 ");
        out.append(s.guid.toString(QUuid::WithBraces).toUpper().toLatin1());
        break;
      }
      default: break;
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

bool CTValueList::ReadAnInt(CTStreamIO& pIO, std::int32_t& nValue) {
  nValue = 0;
  if (!skipToToken(pIO)) return false;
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

bool CTValueList::ParseReal(const char* p, std::size_t n, double& d) {
  if (n > 0 && *p == '+') {
    ++p;
    --n;
  }
  if (n == 0) return false;
  const auto r = std::from_chars(p, p + n, d, std::chars_format::general);
  if (r.ptr != p + n) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Fifteen rounded digits may lie just beyond the largest double: read such a value as the
    // largest double of its sign, and a value too small to hold as zero.
    const bool neg = *p == '-';
    const char* e = std::find_if(p, p + n, [](char c) { return c == 'e' || c == 'E'; });
    int exp = 1;
    if (e != p + n) std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), p + n, exp);
    const double mag = exp > 0 ? std::numeric_limits<double>::max() : 0.0;
    d = neg ? -mag : mag;
    return true;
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
  std::size_t n = 0;
  if (readRealToken(pIO, buf, n) && ParseReal(buf, n, nValue)) return true;
  nValue = -1;
  return false;
}

bool CTValueList::ReadCountedText(CTStreamIO& pIO, QByteArray& out) {
  out.clear();
  std::int32_t n = 0;
  if (!ReadAnInt(pIO, n) || n < 0) return false;
  if (pIO.RemainingIsExact() && n > pIO.KnownRemaining()) return false;
  while (n > 0) {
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

bool CTValueList::ReadFrom(CTStreamIO& pIO, const ObjectList* pOldModel, const std::vector<int>& targets) {
  if (!pOldModel || targets.size() != static_cast<std::size_t>(pOldModel->Count())) return false;
  for (std::size_t k = 0; k < targets.size(); ++k) {
    int ix = targets[k];
    if (ix >= Count()) ix = -1;
    const int target = ix >= 0 ? typeOf(ix) : -1;
    std::int32_t t = 0;
    if (!ReadAnInt(pIO, t)) return false;
    switch (t) {
      case fldBoolean: {
        std::int32_t v;
        if (!ReadAnInt(pIO, v)) return false;
        if (ix < 0) break;
        if (target != fldBoolean) return false;
        SetBooleanValue(ix, v != 0);
        break;
      }
      case fldInteger: {
        std::int32_t v;
        if (!ReadAnInt(pIO, v)) return false;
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
        std::size_t n = 0;
        double x = 0;
        if (!readRealToken(pIO, buf, n) || !ParseReal(buf, n, x)) return false;
        if (ix < 0) break;
        if (target == fldInteger) {
          const double r = std::nearbyint(x);  // halves to even
          if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
          SetIntegerValue(ix, static_cast<std::int32_t>(r));
        } else if (target == fldDouble || target == fldTDateTime) {
          SetDoubleValue(ix, x);
        } else if (target == fldCurrency) {
          TCurrency c = 0;
          if (!ParseCurrency(buf, n, c)) {
            const double r = std::nearbyint(x * CurrencyScale);
            if (!(r >= -9.2233720368547748e18 && r < 9.2233720368547758e18)) return false;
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
          slot(ix).bytes = Cp1252::ToUnicode(bytes).toUtf8();
        else if (target == fldUnicodeString || target == fldBinary)
          slot(ix).bytes = std::move(bytes);
        else if (target == fldTGUID)
          slot(ix).guid = QUuid::fromString(QLatin1StringView(bytes));  // unparsable: the zero GUID
        else
          return false;
        break;
      }
      default: return false;
    }
    if (ix == 0 && GetIntegerValue(0) < 1) return false;  // object IDs start at 1
  }
  return true;
}
