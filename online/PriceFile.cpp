/*
 * Loads the price file named in the settings, judges whether it has expired and answers price
 * look-ups from it. LoadFile connects the file, reads its header and parks it in g_loaded, which
 * the look-ups, the start-up notice and the frame's state all share. Price entries are read on the
 * first look-up and live inside that header, so releasing it ends every pointer handed out from
 * either. Expiry is measured against the day stored at loading, so LoadFile has to run before any
 * validity question makes sense.
 */
#include "online/PriceFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <cmath>
#include <limits>

#include "base/Settings.h"
#include "db/BaseFactory.h"
#include "db/DbEngine.h"
#include "db/Factory.h"
#include "db/SystemSchemaData.h"
#include "db/TableInfo.h"

namespace {

const QDate kDayZero(1899, 12, 30);
const QString kFileNameValue = QStringLiteral("PPFileName");
const QString kChecksumValue = QStringLiteral("PPChecksum");

// The class state: the loaded header (which owns the entry cache) and the clock.
std::unique_ptr<Cls_PriceAndPrefsFile> g_loaded;
// While this is empty, Today() falls back to the system date.
Cls_PriceAndPrefsFile::CTClock g_clock;

QString valueKey(const QString& szRegistryKey, const QString& szValue) {
  const QString group = CTSettings::Group(szRegistryKey);
  return group.isEmpty() ? szValue : group + QLatin1Char('/') + szValue;
}

void writeValue(const QString& szRegistryKey, bool bAllUsers, const QString& szValue,
                const QVariant& v) {
  std::unique_ptr<QSettings> s = CTSettings::Open(bAllUsers, false);
  // Checked before setValue so that read-only or broken settings are left alone.
  if (s->status() != QSettings::NoError || !s->isWritable()) return;
  s->setValue(valueKey(szRegistryKey, szValue), v);
  s->sync();  // a failure to write stays silent
}

QVariant readValue(const QString& szRegistryKey, bool bAllUsers, const QString& szValue) {
  std::unique_ptr<QSettings> s = CTSettings::Open(bAllUsers, false);
  if (s->status() != QSettings::NoError) return {};
  return s->value(valueKey(szRegistryKey, szValue));
}

// The DOS date-time number of a moment (local time): the date in the high word, the time in
// two-second steps in the low one. Moments before 1980 count as 1 January 1980.
qint64 dosDateTime(const QDateTime& when) {
  QDateTime t = when.toLocalTime();
  if (!t.isValid() || t.date().year() < 1980) t = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
  const QDate d = t.date();
  const QTime tm = t.time();
  // Year, month and day take 7, 4 and 5 bits: 15 March 2024 is 44 * 512 + 3 * 32 + 15 = 22639.
  const qint64 date = (qint64(d.year() - 1980) << 9) | (d.month() << 5) | d.day();
  // Hour, minute and halved second take 5, 6 and 5 bits: 10:30:20 is 10 * 2048 + 30 * 32 + 10 =
  // 21450. An odd second gives the same number as the even one before it.
  const qint64 time = (tm.hour() << 11) | (tm.minute() << 5) | (tm.second() / 2);
  return (date << 16) | time;
}

// With bNameIsNumber the first "," reads as ".".
QString comparableName(const QString& szName, bool bNameIsNumber) {
  if (!bNameIsNumber) return szName;
  QString s = szName;
  // "1,5" and "1.5" compare equal this way; a second comma stays, so "1,2,3" becomes "1.2,3".
  const qsizetype comma = s.indexOf(QLatin1Char(','));
  if (comma >= 0) s[comma] = QLatin1Char('.');
  return s;
}

// The price database is left empty: connected without a file.
void connectEmpty(CTBaseFactory& f) {
  try {
    f.OpenFile(kDbPricing, QString(), false);
  } catch (...) {
    // Without an engine there is simply no price database.
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Class registration and day numbers

void RegisterPriceFileClasses() {
  RegisterDbClass<Cls_PriceEntry>();
  RegisterDbClass<Cls_PriceAndPrefsFile>();
}

// 1 January 1900 is day 2, and earlier dates than day zero give negative numbers.
int DayNumber(const QDate& date) { return static_cast<int>(kDayZero.daysTo(date)); }
QDate DateOfDayNumber(int nDay) { return kDayZero.addDays(nDay); }

// ---------------------------------------------------------------------------------------------
// Price entries

bool Cls_PriceEntry::HasUsableCosts() const {
  return std::isfinite(GetMaterialCost()) && std::isfinite(GetInstallationCost());
}

// Walks the list once, keeping a fallback while it looks for an exact object id. For nObjID 7 and
// matching entries with ids 0, 9, 0, 7, the first 0 becomes the fallback, 9 is ignored, the second
// 0 replaces the first, and 7 is returned. Without the 7 the second 0 is the answer.
Cls_PriceEntry* Cls_PriceEntry::SearchPrice(const ObjectList* pEntries, int nClsID, int nObjID,
                                            const QString& szName, bool bNameIsNumber) {
  if (!pEntries) return nullptr;
  const QString wanted = comparableName(szName, bNameIsNumber);
  Cls_PriceEntry* provisional = nullptr;
  for (int i = 0; i < pEntries->Count(); ++i) {
    auto* e = dynamic_cast<Cls_PriceEntry*>(pEntries->Items(i));
    if (!e || e->GetRefClsID() != nClsID) continue;
    if (!wanted.isEmpty() &&
        comparableName(e->GetName(), bNameIsNumber).compare(wanted, Qt::CaseInsensitive) != 0)
      continue;
    // Tested before the ids, so a damaged exact match does not hide a usable general price.
    if (!e->HasUsableCosts()) continue;
    if (e->GetRefObjID() == nObjID) return e;
    // With nObjID 0 an entry of id 0 has already returned above, so here the fallback is an entry
    // for some specific object.
    if (nObjID == 0 || e->GetRefObjID() == 0) provisional = e;
  }
  return provisional;
}

// ---------------------------------------------------------------------------------------------
// The header: clock and loading

void Cls_PriceAndPrefsFile::SetClock(CTClock pClock) { g_clock = std::move(pClock); }

QDate Cls_PriceAndPrefsFile::Today() { return g_clock ? g_clock() : QDate::currentDate(); }

Cls_PriceAndPrefsFile* Cls_PriceAndPrefsFile::LoadFile(const QString& szRegistryKey,
                                                       bool bAllUsers) {
  CTBaseFactory* f = CTDbObject::GetDefaultFactory();
  // kDbPricing is used as an index, so the count has to be greater than it.
  if (!f || !f->IsConnected() || f->GetDatabaseCount() <= kDbPricing) return nullptr;
  RegisterPriceFileClasses();

  // Disconnecting releases a previous header and its entries through the cache clean-up.
  ReleaseLoaded();
  f->SetDatabaseName(kDbPricing, QString());
  f->DisconnectDatabase(kDbPricing);

  const QString fileName = GetFileName(szRegistryKey, bAllUsers);
  bool read = false;
  try {
    // An exception is treated like a plain false, so both end in the empty price database below.
    read = f->OpenFile(kDbPricing, fileName, false);
  } catch (...) {
    read = false;
  }
  // Opening with an empty name may succeed, but there is no file in it to take a header from.
  if (read && !fileName.isEmpty()) {
    std::unique_ptr<Cls_PriceAndPrefsFile> header;
    try {
      header = GetUniqueRecord(false, f);
    } catch (...) {
      header.reset();
    }
    if (header) {
      header->v_checksum = CalcFileChecksum(fileName);
      // Fixed here and not refreshed: a program left running past midnight keeps judging the file
      // by the day it was loaded.
      header->v_loadDate = DayNumber(Today());
      // Lets a clean-up of this table's cache drop g_loaded too, so the header does not outlive
      // the data it came from.
      if (CTTableInfo* t = f->GetTableInfo(kClassIndex))
        t->SetCustomCacheCleanupProc(&ReleaseLoaded);
      // g_loaded is the owner; callers get a borrowed pointer that ends with ReleaseLoaded.
      g_loaded = std::move(header);
      return g_loaded.get();
    }
  }
  // Not a price file: nothing of it stays in the price database.
  connectEmpty(*f);
  return nullptr;
}

void Cls_PriceAndPrefsFile::UnloadFile() { ReleaseLoaded(); }

// A nested call finds g_loaded already null and does nothing. The entries go first, then the
// header itself when old leaves scope.
void Cls_PriceAndPrefsFile::ReleaseLoaded() {
  // Moved out first: releasing may run the cache clean-up again.
  std::unique_ptr<Cls_PriceAndPrefsFile> old = std::move(g_loaded);
  if (old && old->m_entries) ObjectList::ReleaseList(old->m_entries);
}

Cls_PriceAndPrefsFile* Cls_PriceAndPrefsFile::UniqueInstance() { return g_loaded.get(); }

// Does not answer null. A failed read is stored as an empty list, so it is not tried again until
// the file is released and loaded anew.
const ObjectList* Cls_PriceAndPrefsFile::AllPriceEntries() {
  if (!m_entries) {
    try {
      m_entries = Cls_PriceEntry::GetAllRecords(false, GetFactory());
    } catch (...) {
      m_entries = std::make_unique<ObjectList>();
    }
    if (!m_entries) m_entries = std::make_unique<ObjectList>();
  }
  return m_entries.get();
}

// ---------------------------------------------------------------------------------------------
// Settings

void Cls_PriceAndPrefsFile::SetFileName(const QString& szRegistryKey, bool bAllUsers,
                                        const QString& szFileName) {
  writeValue(szRegistryKey, bAllUsers, kFileNameValue, szFileName);
  SetCurrentChecksum(szRegistryKey, bAllUsers, CalcFileChecksum(szFileName));
}

QString Cls_PriceAndPrefsFile::GetFileName(const QString& szRegistryKey, bool bAllUsers) {
  const QVariant v = readValue(szRegistryKey, bAllUsers, kFileNameValue);
  // A value of another type counts as no file chosen instead of being converted to text.
  return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

void Cls_PriceAndPrefsFile::SetCurrentChecksum(const QString& szRegistryKey, bool bAllUsers,
                                               qint64 nChecksum) {
  writeValue(szRegistryKey, bAllUsers, kChecksumValue, nChecksum);
}

qint64 Cls_PriceAndPrefsFile::GetCurrentChecksum(const QString& szRegistryKey, bool bAllUsers) {
  bool ok = false;
  const qint64 n = readValue(szRegistryKey, bAllUsers, kChecksumValue).toLongLong(&ok);
  // A missing or non-numeric value gives 0, the same number CalcFileChecksum gives for a missing
  // file.
  return ok ? n : 0;
}

qint64 Cls_PriceAndPrefsFile::CalcFileChecksum(const QString& szFileName) {
  if (szFileName.isEmpty()) return 0;
  const QFileInfo fi(szFileName);
  if (!fi.exists() || !fi.isFile()) return 0;
  // With the stamp 22639 * 65536 + 21450 = 1483690954, a file of 5000 bytes gives 1483695954. The
  // sum is 64-bit, so large files do not overflow it.
  return dosDateTime(fi.lastModified()) + fi.size();
}

// ---------------------------------------------------------------------------------------------
// Validity

namespace {
// The expiry day, or nothing for a value that is no date.
bool expiryDay(const Cls_PriceAndPrefsFile& h, int& nDay) {
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined. NaN would pass both comparisons, hence the isfinite test.
  const double d = h.GetExpiryDate();
  if (!std::isfinite(d) || d < std::numeric_limits<int>::min() ||
      d > std::numeric_limits<int>::max())
    return false;
  // Drops the time of day: 45000.75 becomes day 45000, so a file stays valid through its whole
  // last day.
  nDay = static_cast<int>(std::floor(d));
  return true;
}
}  // namespace

bool Cls_PriceAndPrefsFile::Expired() const {
  int day = 0;
  return !expiryDay(*this, day) || day < v_loadDate;
}

// Negative once expired: expiry day 45000 loaded on day 45010 gives -10. An unusable date gives 0,
// the same as the last valid day, so ask Expired() first to tell them apart.
int Cls_PriceAndPrefsFile::DaysLeft() const {
  int day = 0;
  if (!expiryDay(*this, day)) return 0;
  return day - v_loadDate;
}

bool Cls_PriceAndPrefsFile::ExpiresWithin(int nDays) const {
  // The day of loading on or after the expiry day minus nDays.
  return !Expired() && DaysLeft() <= nDays;
}

// ---------------------------------------------------------------------------------------------
// Look-ups

Cls_PriceEntry* Cls_PriceAndPrefsFile::SearchPrice(int nClsID, int nObjID, const QString& szName,
                                                   bool bNameIsNumber) {
  Cls_PriceAndPrefsFile* h = UniqueInstance();
  // Tested on each look-up, so an expired header that is still loaded yields no price.
  if (!h || h->Expired()) return nullptr;
  return Cls_PriceEntry::SearchPrice(h->AllPriceEntries(), nClsID, nObjID, szName, bNameIsNumber);
}

Cls_PriceEntry* Cls_PriceAndPrefsFile::SearchPrice(const CTDbObject* pDevice, bool bNameIsNumber) {
  if (!pDevice) return nullptr;
  return SearchPrice(pDevice->TableIndex(), pDevice->GetID(), pDevice->GetName(), bNameIsNumber);
}

// ---------------------------------------------------------------------------------------------
// Start-up notice and the frame's state

CTPriceFileNotice CheckLoadedPriceFile() {
  CTPriceFileNotice n;
  Cls_PriceAndPrefsFile* h = Cls_PriceAndPrefsFile::UniqueInstance();
  if (!h) return n;
  if (h->Expired()) {
    n.nMsgNr = kMsgPriceFileExpired;
    n.bWarning = true;
    // Destroys the header h points to, so h must not be used after this. A second call then finds
    // nothing loaded and returns an empty notice.
    Cls_PriceAndPrefsFile::UnloadFile();
  } else if (h->ExpiresWithin(kPriceFileWarningDays)) {
    n.nMsgNr = kMsgPriceFileExpiresSoon;
    n.params << QString::number(h->DaysLeft());
  }
  return n;
}

EPriceFileState PriceFileState(const QString& szRegistryKey, bool bAllUsers) {
  const QString name = Cls_PriceAndPrefsFile::GetFileName(szRegistryKey, bAllUsers);
  if (name.isEmpty()) return EPriceFileState::None;
  // Tested before loading, since LoadFile answers null for a missing file and an invalid one
  // alike.
  if (!QFileInfo(name).isFile()) return EPriceFileState::FileNotFound;
  Cls_PriceAndPrefsFile* h = Cls_PriceAndPrefsFile::UniqueInstance();
  CTBaseFactory* f = CTDbObject::GetDefaultFactory();
  // The loaded header is reused while the connected name equals the chosen one. After an expired
  // file was unloaded there is no header, so the next call loads it again and reaches Expired once
  // more.
  if (!h || !f || f->GetDatabaseName(kDbPricing) != name)
    h = Cls_PriceAndPrefsFile::LoadFile(szRegistryKey, bAllUsers);
  if (!h) return EPriceFileState::NotValid;
  if (h->Expired()) {
    Cls_PriceAndPrefsFile::UnloadFile();
    return EPriceFileState::Expired;
  }
  return EPriceFileState::Valid;
}

QString PriceFileStateText(EPriceFileState nState) {
  switch (nState) {
    case EPriceFileState::FileNotFound:
      return QStringLiteral("File not found");
    case EPriceFileState::NotValid:
      return QStringLiteral("Not a valid price file");
    case EPriceFileState::Expired:
      return QStringLiteral("Price file expired");
    case EPriceFileState::None:
    case EPriceFileState::Valid:
      break;
  }
  return QString();
}
