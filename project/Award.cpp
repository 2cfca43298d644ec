// Award strings and their checksum.

#include "project/Award.h"

#include <QTimeZone>
#include <cmath>

#include "base/CodePage.h"
#include "project/Project.h"

namespace {

constexpr int kAwardCodePage = 1252;

// The five byte values code page 1252 leaves undefined stand for the control characters of
// the same value, so that every checksum byte survives the way through the stored text.
bool IsUndefinedIn1252(unsigned nByte) {
  return nByte == 0x81 || nByte == 0x8D || nByte == 0x8F || nByte == 0x90 || nByte == 0x9D;
}

// Each run of ordinary characters is converted in one call, while a special character is added as
// a single byte. The run is flushed first, or the byte would land ahead of the text before it.
QByteArray ToAnsi(const QString& sz) {
  QByteArray res;
  res.reserve(sz.size());
  QString run;
  auto flush = [&] {
    if (!run.isEmpty()) res += CTCodePage::FromUnicode(run, kAwardCodePage);
    run.clear();
  };
  for (QChar c : sz) {
    if (IsUndefinedIn1252(c.unicode())) {
      flush();
      res += static_cast<char>(c.unicode());
    } else if (c.unicode() == 0) {
      flush();
      res += '\0';
    } else {
      run += c;
    }
  }
  flush();
  return res;
}

// Undoes ToAnsi with the same split into runs: zero and the five undefined bytes become the
// character of the same value, and other bytes go through the code page.
QString FromAnsi(const QByteArray& bytes) {
  QString res;
  QByteArray run;
  auto flush = [&] {
    if (!run.isEmpty()) res += CTCodePage::ToUnicode(run, kAwardCodePage);
    run.clear();
  };
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (IsUndefinedIn1252(b) || b == 0) {
      flush();
      res += QChar(b);
    } else {
      run += ch;
    }
  }
  flush();
  return res;
}

int ByteSum(const QString& sz) {
  int n = 0;
  // The cast matters where char is signed: byte 233 would otherwise count as -23.
  for (char ch : ToAnsi(sz.trimmed())) n += static_cast<unsigned char>(ch);
  return n;
}

// Null and project classes other than Cls_DuvProject give an empty string, so the methods that
// read the award through AwardBytes need no null check of their own.
QString AwardField(const Cls_BaseProject* pProject) {
  const auto* prj = dynamic_cast<const Cls_DuvProject*>(pProject);
  return prj ? prj->GetAwardString() : QString();
}

}  // namespace

int CTAward::CalculatedChecksum(const Cls_BaseProject* pProject) {
  if (!pProject) return 1;
  const int n = ByteSum(pProject->GetName()) + ByteSum(pProject->GetProjectReference()) +
                ByteSum(pProject->GetClientName()) + ByteSum(pProject->GetClientAddress());
  return n == 0 ? 1 : n;
}

QByteArray CTAward::AwardBytes(const Cls_BaseProject* pProject) {
  return ToAnsi(AwardField(pProject));
}

QString CTAward::AwardStringFromBytes(const QByteArray& szBytes) { return FromAnsi(szBytes); }

int CTAward::StoredChecksum(const Cls_BaseProject* pProject) {
  const QByteArray b = AwardBytes(pProject);
  if (b.size() < 2) return 0;
  return static_cast<unsigned char>(b[0]) * 256 + static_cast<unsigned char>(b[1]);
}

// 70000 gives the bytes 17 and 112, which StoredChecksum reads back as 17 * 256 + 112 = 4464, that
// is 70000 - 65536.
QByteArray CTAward::ChecksumAsString(int nChecksum) {
  QByteArray res(2, '\0');
  res[0] = static_cast<char>((nChecksum / 256) % 256);
  res[1] = static_cast<char>(nChecksum % 256);
  return res;
}

bool CTAward::IsValidated(const Cls_BaseProject* pProject) {
  return AwardBytes(pProject).size() > 1;
}

bool CTAward::IsAwarded(const Cls_BaseProject* pProject) { return AwardBytes(pProject).size() > 2; }

QString CTAward::GetAward(const Cls_BaseProject* pProject) {
  const QByteArray b = AwardBytes(pProject);
  return b.size() > 2 ? FromAnsi(b.mid(2)) : QString();
}

QString CTAward::GenerateAwardString(const Cls_BaseProject* pProject, const QDateTime& dtNow) {
  const QString szPrefix = pProject && pProject->TableIndex() == Cls_DuvProject::kClassIndex
                               ? QStringLiteral("Nolra")
                               : QStringLiteral("Zek");
  // The start takes the time zone of dtNow, so the count begins at midnight there. Noon on 2
  // January 2005 is 1.5 days and gives 1500000.
  const QDateTime dtStart(QDate(2005, 1, 1), QTime(0, 0), dtNow.timeZone());
  const double nDays = static_cast<double>(dtStart.msecsTo(dtNow)) / 86400000.0;
  return szPrefix + QString::number(std::llround(nDays * 1000000.0));
}

bool CTAward::DiscardIfInvalid(Cls_BaseProject* pProject) {
  auto* prj = dynamic_cast<Cls_DuvProject*>(pProject);
  if (!prj || !IsValidated(prj)) return false;
  // The award string holds only 16 bits of the sum, so the full sum is reduced the same way before
  // the comparison.
  if (CalculatedChecksum(prj) % 65536 == StoredChecksum(prj)) return false;
  prj->SetAwardString(QString());
  // A project that is not stored yet is cleared in memory only.
  if (prj->IsStored()) prj->Update();
  return true;
}
