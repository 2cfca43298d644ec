/*
 * Reads and writes the catalogue's single version row. Each static operation fetches a fresh
 * record through TheRecord, uses it and drops it on return, so no state is kept between calls. The
 * setters change that copy in memory and then pass it to WriteBack, which decides whether the
 * change counts as stored.
 */
#include "catalog/DdbVersionInfo.h"

#include "db/BaseFactory.h"
#include "db/DbMessages.h"
#include "db/TableInfo.h"

namespace {

// The single version row of the factory's catalogue, nullptr without a connected factory or
// unless there is exactly one row.
std::unique_ptr<Cls_DdbVersionInfo> TheRecord(CTBaseFactory* pFactory) {
  if (!pFactory) pFactory = CTDbObject::GetDefaultFactory();
  if (!pFactory || !pFactory->IsConnected()) return nullptr;
  CTTableInfo* t = pFactory->GetTableInfo(Cls_DdbVersionInfo::kClassIndex);
  if (!t || !t->GetDbEngine()) return nullptr;
  return Cls_DdbVersionInfo::GetUniqueRecord(false, pFactory);
}

// Writes the record back; false when the catalogue is read-only or the update was refused.
bool WriteBack(Cls_DdbVersionInfo& rec) {
  CTDbEngine* engine = rec.GetTableInfo()->GetDbEngine();
  if (!engine || engine->IsReadOnly()) return false;
  // The outcome of Update() is read from the engine's error count: if it goes from 4 to 5 during
  // the call, the update was refused.
  const int errorsBefore = engine->ErrorCount();
  rec.Update();
  return engine->ErrorCount() == errorsBefore;
}

}  // namespace

// Cuts at code units up to U+0020, so a no-break space stays. For " 1.2" plus a newline, b stops
// at 1 and e at 4, giving "1.2"; in all-blank text b reaches e and the result is empty.
QString Cls_DdbVersionInfo::TrimText(const QString& szText) {
  qsizetype b = 0, e = szText.size();
  while (b < e && szText.at(b) <= u' ') ++b;
  while (e > b && szText.at(e - 1) <= u' ') --e;
  return szText.mid(b, e - b);
}

int Cls_DdbVersionInfo::GetRegion() {
  std::unique_ptr<Cls_DdbVersionInfo> rec = TheRecord(nullptr);
  return rec ? rec->GetDataRegion() : 0;
}

int Cls_DdbVersionInfo::GetAppFlags() {
  std::unique_ptr<Cls_DdbVersionInfo> rec = TheRecord(nullptr);
  return rec ? rec->GetApplicationFlags() : 0;
}

QString Cls_DdbVersionInfo::GetCorvaneVersion() {
  std::unique_ptr<Cls_DdbVersionInfo> rec = TheRecord(nullptr);
  return rec ? TrimText(rec->GetDataVersion()) : QString();
}

bool Cls_DdbVersionInfo::SetAppFlags(int nFlags) {
  std::unique_ptr<Cls_DdbVersionInfo> rec = TheRecord(nullptr);
  if (!rec) return false;
  rec->SetApplicationFlags(nFlags);
  return WriteBack(*rec);
}

bool Cls_DdbVersionInfo::SetCorvaneVersion(const QString& NewVersion) {
  std::unique_ptr<Cls_DdbVersionInfo> rec = TheRecord(nullptr);
  if (!rec) return false;
  rec->SetDataVersion(TrimText(NewVersion));
  return WriteBack(*rec);
}

bool Cls_DdbVersionInfo::CheckVersion(const QString& szVersion, CTBaseFactory* pFactory,
                                      bool bFlagErrors) {
  // Resolved here as well as in TheRecord, because the message below needs the factory's logical
  // name.
  if (!pFactory) pFactory = CTDbObject::GetDefaultFactory();
  std::unique_ptr<Cls_DdbVersionInfo> rec = TheRecord(pFactory);
  // A missing record gives false without a message, even with bFlagErrors.
  if (!rec) return false;
  const QString stored = rec->GetDbVersion();
  if (szVersion == stored) return true;
  if (bFlagErrors)
    CTDbMessages::Error(DbMsg::IncorrectVersion, {pFactory->GetLogicalName(0) + QLatin1Char(' ') +
                                                  szVersion + QStringLiteral(" <> ") + stored});
  return false;
}
