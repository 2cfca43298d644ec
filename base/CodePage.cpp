#include "base/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// One conversion descriptor for the length of one conversion.
class Converter {
public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole input. At a sequence that cannot be converted, skip(in, left)
  // returns how many input bytes to drop and the replacement is written in their place.
  template <class Skip>
  QByteArray run(const QByteArray& input, const QByteArray& replacement, Skip skip) {
    QByteArray out;
    char buffer[1024];
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    auto drain = [&](char* end) { out.append(buffer, end - buffer); };
    while (inLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t rc = iconv(m_cd, &in, &inLeft, &dst, &dstLeft);
      drain(dst);
      if (rc != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) continue;
      // EILSEQ (not in the code page) or EINVAL (cut off at the end): replace and go on.
      flush(out);
      iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
      const size_t drop = std::min(inLeft, std::max<size_t>(1, skip(in, inLeft)));
      in += drop;
      inLeft -= drop;
      out.append(replacement);
    }
    flush(out);
    return out;
  }

private:
  // Writes what a stateful code page still holds back (a base letter waiting for its
  // combining accent) and returns it to the initial state.
  void flush(QByteArray& out) {
    char buffer[64];
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
  }

  iconv_t m_cd;
};

QByteArray knownName(int codePage) {
  switch (codePage) {
    case 437:
    case 850:
    case 852:
    case 855:
    case 857:
    case 862:
    case 866:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case 1361:
      return "CP" + QByteArray::number(codePage);
    case 10000:
      return "MACINTOSH";
    case 20127:
      return "ASCII";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    case 28591:
    case 28592:
    case 28593:
    case 28594:
    case 28595:
    case 28596:
    case 28597:
    case 28598:
    case 28599:
      return "ISO-8859-" + QByteArray::number(codePage - 28590);
    case 28605:
      return "ISO-8859-15";
    case 65001:
      return "UTF-8";
    default:
      return {};
  }
}

QByteArray effectiveName(int codePage) {
  QByteArray name = CTCodePage::ConverterName(codePage);
  return name.isEmpty() ? knownName(CTCodePage::kDefaultCodePage) : name;
}

// Length of the UTF-8 sequence that starts at the lead byte.
size_t utf8Length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

QByteArray CTCodePage::ConverterName(int nCodePage) {
  if (nCodePage <= 0) return {};
  QByteArray name = knownName(nCodePage);
  if (name.isEmpty()) {
    // Any other number the converter knows by its code-page name.
    name = "CP" + QByteArray::number(nCodePage);
    if (!Converter("UTF-8", name.constData()).valid()) return {};
  }
  return name;
}

bool CTCodePage::IsSupported(int nCodePage) { return !ConverterName(nCodePage).isEmpty(); }

QString CTCodePage::ToUnicode(const QByteArray& szBytes, int nCodePage) {
  if (szBytes.isEmpty()) return {};
  Converter conv("UTF-8", effectiveName(nCodePage).constData());
  if (!conv.valid()) return QString::fromLatin1(szBytes);
  return QString::fromUtf8(
      conv.run(szBytes, QByteArray("\xEF\xBF\xBD"), [](const char*, size_t) { return size_t{1}; }));
}

QByteArray CTCodePage::FromUnicode(const QString& szText, int nCodePage) {
  if (szText.isEmpty()) return {};
  Converter conv(effectiveName(nCodePage).constData(), "UTF-8");
  if (!conv.valid()) return szText.toLatin1();
  return conv.run(szText.toUtf8(), QByteArray("?"), [](const char* in, size_t) {
    return utf8Length(static_cast<unsigned char>(*in));
  });
}
