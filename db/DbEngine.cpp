/*
 * Implements the common layer of a database engine: a public operation opens a read or write
 * section and then calls the Do hook of the same name, which does the work. The hooks at the end
 * are fallbacks that either do nothing, raise a capability exception, or build their answer from
 * other operations such as AllObjects and GetRelatedObjects. Some of these call public operations
 * again while the section is open, so sections must be able to nest on one thread. Change
 * notifications pass through an enabled flag and a hold counter before they reach the callback.
 * The error record has a mutex of its own, independent of the database lock.
 */
#include "db/DbEngine.h"

#include <algorithm>
#include <utility>

#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/DbGlossary.h"
#include "db/DbLock.h"
#include "db/DbObject.h"
#include "db/NameNumbers.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

// pFactory may be null: the methods here that use the factory test it first and then have no
// tables to work on.
CTDbEngine::CTDbEngine(CTBaseFactory* pFactory, const QString& szLogicalName,
                       const QString& szDatabaseName, bool bReadOnly, int nEngineIndex)
    : v_factory(pFactory),
      v_logicalName(szLogicalName),
      v_databaseName(szDatabaseName),
      v_readOnly(bReadOnly),
      v_engineIndex(nEngineIndex) {}

// Any derived part is already destroyed here, so Disconnect() reaches the DoDisconnect() of this
// class and not an override. An engine with resources of its own has to release them in its own
// destructor. Exceptions are swallowed because one that left a destructor would end the program.
CTDbEngine::~CTDbEngine() {
  try {
    Disconnect();
  } catch (...) {
  }
}

// Installing a callback does not switch it on; that takes EnableModifiedProc(true). Removing it
// switches notifications off, so a callback installed later starts disabled.
void CTDbEngine::SetModifiedProc(CTModifiedProcEx pProc) {
  v_modifiedProc = std::move(pProc);
  if (!v_modifiedProc) v_modifiedProcEnabled = false;
}

// Returns the previous state so that a caller can switch notifications off for a while and then
// restore what it found. Without a callback the flag stays false whatever is asked.
bool CTDbEngine::EnableModifiedProc(bool b) {
  if (!v_modifiedProc) {
    v_modifiedProcEnabled = false;
    return false;
  }
  const bool prev = v_modifiedProcEnabled;
  v_modifiedProcEnabled = b;
  return prev;
}

void CTDbEngine::NotifyModified(bool b, int nClsID, int nObjID, const QString& szObjName,
                                int nAppUpdCode) {
  // This test comes before the hold test, so a change made while notifications are disabled is
  // dropped, not kept for later.
  if (!v_modifiedProc || !v_modifiedProcEnabled) return;
  if (v_notificationHolds > 0) {
    v_heldNotifications.push_back({b, nClsID, nObjID, szObjName, nAppUpdCode});
    return;
  }
  // The change has already happened when the callback hears of it, so an exception from the
  // callback must not make the database operation look failed.
  try {
    v_modifiedProc(b, nClsID, nObjID, szObjName, nAppUpdCode);
  } catch (...) {
  }
}

// Holds nest: each call needs its own ReleaseNotifications(), and changes are queued until the
// last one.
void CTDbEngine::HoldNotifications() { ++v_notificationHolds; }

void CTDbEngine::ReleaseNotifications(bool bDeliver) {
  // A release without a hold does nothing, and an inner release only lowers the count. With two
  // holds the first release goes from 2 to 1 and returns, its bDeliver ignored; the second reaches
  // 0 and decides whether the queue is delivered or discarded.
  if (v_notificationHolds <= 0 || --v_notificationHolds > 0) return;
  // The queue is emptied before delivery, so a callback that causes new held notifications adds to
  // a fresh vector and not to the one being walked.
  std::vector<LTHeldNotification> held = std::exchange(v_heldNotifications, {});
  if (!bDeliver) return;
  // Delivery goes through NotifyModified() again, so the enabled flag counts as it is now: what
  // was queued while enabled is dropped if notifications have been disabled since.
  for (const LTHeldNotification& n : held)
    NotifyModified(n.b, n.nClsID, n.nObjID, n.szObjName, n.nAppUpdCode);
}

// Capabilities are bit numbers, not masks: 3 tests the mask 1 << 3 = 8. The range test also keeps
// negative numbers away from the shift, where they would be undefined.
bool CTDbEngine::HasCapability(int nCap) const {
  if (nCap < 0 || nCap > 15) return false;
  return (v_capabilities & (1u << nCap)) != 0;
}

QString CTDbEngine::CapabilityString(int nCap) {
  switch (nCap) {
    case dbcSelectByExample:
      return QStringLiteral("Select by example");
    case dbcSelectLikeExample:
      return QStringLiteral("Select like example");
    case dbcRemoveByExample:
      return QStringLiteral("Remove by example");
    case dbcInheritance:
      return QStringLiteral("Inheritance");
    case dbcUndo:
      return QStringLiteral("Undo");
    case dbcRedo:
      return QStringLiteral("Redo");
    case dbcSort:
      return QStringLiteral("Sort");
    case dbcLiveData:
      return QStringLiteral("Live data");
    case dbcInsertWithID:
      return QStringLiteral("Insert with ID");
    default:
      return QStringLiteral("*** Unknown CTDbEngine capability ***");
  }
}

// Raises excNotCapable with the capability's name as its text; returning normally means the bit is
// set.
void CTDbEngine::RequireCapability(int nCap) const {
  if (!HasCapability(nCap)) CTDbException::RaiseExc(excNotCapable, CapabilityString(nCap));
}

// Feeds the glossary with the non-empty values of the multilingual text fields of each concrete
// table that belongs to this engine.
void CTDbEngine::AddMultilingualFields(IDbGlossary* pGlos) {
  if (!pGlos || !v_factory) return;
  // Held over the whole walk, so that all tables are read in one state; AllObjects() below opens
  // its own section inside this one.
  CTDbReadSection lock;
  const int nTables = v_factory->GetTableCount();
  for (int c = 0; c < nTables; ++c) {
    CTTableInfo* t = v_factory->GetTableInfo(c);
    if (!t || t->IsAbstract() || t->GetDbEngine() != this) continue;
    std::vector<int> fields;
    // Field 0 holds the object ID, so the search for text fields starts at 1.
    for (int i = 1; i < t->GetFieldCount(); ++i) {
      const CTFieldInfo* f = t->FieldInfo(i);
      if (f && f->GetType() == fldUnicodeString && f->GetMultilingual()) fields.push_back(i);
    }
    // Tables without such fields are skipped before their objects are loaded, which is the costly
    // part.
    if (fields.empty()) continue;
    std::unique_ptr<ObjectList> objs = AllObjects(c);
    for (CTDbObject* o : objs->As<CTDbObject>()) {
      if (!o) continue;
      for (int i : fields) {
        const QString s = o->Values().GetUnicodeStringValue(i);
        if (!s.isEmpty()) pGlos->AddTerm(s);
      }
    }
    ObjectList::ReleaseList(objs);
  }
}

// Counts every error but keeps the code and message of the latest only. The three members change
// together under the mutex.
void CTDbEngine::RecordError(int nCode, const QString& szMessage) {
  std::lock_guard<std::mutex> lk(m_errorMutex);
  ++m_errorCount;
  m_lastErrorCode = nCode;
  m_lastErrorMessage = szMessage;
}

int CTDbEngine::ErrorCount() const {
  std::lock_guard<std::mutex> lk(m_errorMutex);
  return m_errorCount;
}

int CTDbEngine::LastErrorCode() const {
  std::lock_guard<std::mutex> lk(m_errorMutex);
  return m_lastErrorCode;
}

QString CTDbEngine::LastErrorMessage() const {
  std::lock_guard<std::mutex> lk(m_errorMutex);
  // The returned copy is made before the lock is released, so another thread cannot replace the
  // message during the copy.
  return m_lastErrorMessage;
}

void CTDbEngine::ClearErrors() {
  std::lock_guard<std::mutex> lk(m_errorMutex);
  m_errorCount = 0;
  m_lastErrorCode = 0;
  m_lastErrorMessage.clear();
}

// --- Public operations: the lock around every hook ---

bool CTDbEngine::NeedsLogon() {
  CTDbReadSection lock;
  return DoNeedsLogon();
}
bool CTDbEngine::Connect(const QString& szUserName, const QString& szPassword,
                         bool bMustFlagErrors) {
  CTDbWriteSection lock;
  return DoConnect(szUserName, szPassword, bMustFlagErrors);
}
bool CTDbEngine::TestTable(CTTableInfo* pTable, bool bMustFlagErrors) {
  CTDbReadSection lock;
  return DoTestTable(pTable, bMustFlagErrors);
}
QString CTDbEngine::GetTypeString() {
  CTDbReadSection lock;
  return DoGetTypeString();
}
void CTDbEngine::WriteToStream(QIODevice* pStream) {
  CTDbWriteSection lock;  // saving folds the undo layers
  DoWriteToStream(pStream);
}
// Opens no section, since it touches no records: it sends a notification with the code Saved, b
// false and no class or object. Like others it can be held or dropped.
void CTDbEngine::NotifySaved() { NotifyModified(false, 0, 0, QString(), DbUpdate::Saved); }
bool CTDbEngine::ObjectExists(int nClsID, int nObjID) {
  CTDbReadSection lock;
  return DoObjectExists(nClsID, nObjID);
}
void CTDbEngine::GetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream) {
  CTDbReadSection lock;
  DoGetBinaryValue(pObj, nFieldIx, pStream);
}
void CTDbEngine::SetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream) {
  CTDbWriteSection lock;
  DoSetBinaryValue(pObj, nFieldIx, pStream);
}
// The section ends when this returns. A caller that needs the records to stay unchanged while it
// walks the list has to hold a section itself, as AddMultilingualFields() does.
std::unique_ptr<ObjectList> CTDbEngine::AllObjects(int nClsID,
                                                   const CTDbObjectProgressIndicator& pCallback) {
  CTDbReadSection lock;
  return DoAllObjects(nClsID, pCallback);
}
int CTDbEngine::CountObjects(int nClsID) {
  CTDbReadSection lock;
  return DoCountObjects(nClsID);
}
void CTDbEngine::PurgeTable(int nClsID) {
  CTDbWriteSection lock;
  DoPurgeTable(nClsID);
}
void CTDbEngine::StartTransaction(int nMsgID, int nAppUpdateCode, bool bCanRedo, int nUpdateClsID,
                                  int nUpdateObjID) {
  CTDbWriteSection lock;
  DoStartTransaction(nMsgID, nAppUpdateCode, bCanRedo, nUpdateClsID, nUpdateObjID);
}
void CTDbEngine::EndTransaction() {
  CTDbWriteSection lock;
  DoEndTransaction();
}
void CTDbEngine::AbortTransaction() {
  CTDbWriteSection lock;
  DoAbortTransaction();
}
bool CTDbEngine::CanUndo(int& nMsgID) {
  CTDbReadSection lock;
  return DoCanUndo(nMsgID);
}
bool CTDbEngine::CanRedo(int& nMsgID) {
  CTDbReadSection lock;
  return DoCanRedo(nMsgID);
}
int CTDbEngine::Undo() {
  CTDbWriteSection lock;
  return DoUndo();
}
int CTDbEngine::Redo() {
  CTDbWriteSection lock;
  return DoRedo();
}
// Needs the write section because DoDisconnect() clears the table caches that readers may be
// using.
void CTDbEngine::Disconnect() {
  CTDbWriteSection lock;
  DoDisconnect();
}
void CTDbEngine::ReadObjectValues(CTDbObject* pObj) {
  CTDbReadSection lock;
  DoReadObjectValues(pObj);
}
void CTDbEngine::InsertObjectValues(CTDbObject* pObj) {
  CTDbWriteSection lock;
  DoInsertObjectValues(pObj);
}
void CTDbEngine::InsertTempObjectValues(CTDbObject* pObj) {
  CTDbWriteSection lock;
  DoInsertTempObjectValues(pObj);
}
void CTDbEngine::RemoveObjectCascade(CTDbObject* pObj) {
  CTDbWriteSection lock;
  DoRemoveObjectCascade(pObj);
}
void CTDbEngine::UpdateObjectValues(CTDbObject* pObj) {
  CTDbWriteSection lock;
  DoUpdateObjectValues(pObj);
}
void CTDbEngine::SetReference(CTDbObject* pObj, int nFieldIx, int nToClsID, int nToObjID) {
  CTDbWriteSection lock;
  DoSetReference(pObj, nFieldIx, nToClsID, nToObjID);
}
bool CTDbEngine::IsUniqueValue(CTDbObject* pObj, int nFieldIx, const QString& szVal,
                               bool bIgnoreCase) {
  CTDbReadSection lock;
  return DoIsUniqueValue(pObj, nFieldIx, szVal, bIgnoreCase);
}
std::unique_ptr<CTDbObject> CTDbEngine::GetRelatedObject(CTDbObject* pObj, int nFieldIx) {
  CTDbReadSection lock;
  return DoGetRelatedObject(pObj, nFieldIx);
}
std::unique_ptr<ObjectList> CTDbEngine::GetRelatedObjects(CTDbObject* pObj, int nClsID,
                                                          int nFieldIx, const ObjectList* pSortKeys,
                                                          CTDbObjectFilter* pFilter,
                                                          bool bFirstOnly, bool& bUnsorted) {
  CTDbReadSection lock;
  return DoGetRelatedObjects(pObj, nClsID, nFieldIx, pSortKeys, pFilter, bFirstOnly, bUnsorted);
}
std::unique_ptr<CTDbObject> CTDbEngine::GetSingleRelatedObject(CTDbObject* pObj, int nClsID,
                                                               int nFieldIx) {
  CTDbReadSection lock;
  return DoGetSingleRelatedObject(pObj, nClsID, nFieldIx);
}
int CTDbEngine::GetMaxSequenceNr(CTDbObject* pObj, int nClsID, int nFieldIx) {
  CTDbReadSection lock;
  return DoGetMaxSequenceNr(pObj, nClsID, nFieldIx);
}
std::unique_ptr<ObjectList> CTDbEngine::SelectObjectsByExample(
    CTDbObject* pExample, const QStringList* pOrderFields, bool& bUnsorted,
    const CTDbObjectProgressIndicator& pCallback) {
  CTDbReadSection lock;
  return DoSelectObjectsByExample(pExample, pOrderFields, bUnsorted, pCallback);
}
std::unique_ptr<ObjectList> CTDbEngine::SelectObjectsLikeExample(
    CTDbObject* pExample, int nMaxItems, const QStringList* pOrderFields, bool& bUnsorted,
    const CTDbObjectProgressIndicator& pCallback) {
  CTDbReadSection lock;
  return DoSelectObjectsLikeExample(pExample, nMaxItems, pOrderFields, bUnsorted, pCallback);
}
int CTDbEngine::CountObjectsByExample(CTDbObject* pExample) {
  CTDbReadSection lock;
  return DoCountObjectsByExample(pExample);
}
void CTDbEngine::RemoveObjectsByExample(CTDbObject* pExample) {
  CTDbWriteSection lock;
  DoRemoveObjectsByExample(pExample);
}

// --- Base behaviours ---

bool CTDbEngine::DoNeedsLogon() { return false; }

bool CTDbEngine::DoTestTable(CTTableInfo*, bool) { return true; }

// Raises excCapable with the name of the live data capability, unlike the refusals further down,
// which raise excNotCapable.
void CTDbEngine::DoWriteToStream(QIODevice*) {
  CTDbException::RaiseExc(excCapable, CapabilityString(dbcLiveData));
}

// The callback runs inside the read section, which stays open until the last record has been
// visited.
void CTDbEngine::ForEachRecordValues(int nClsID, const std::function<void(const CTValueList&)>& f) {
  CTDbReadSection lock;
  DoForEachRecordValues(nClsID, f);
}

QByteArray CTDbEngine::LargestNameNumber(int nClsID, int nExceptID) {
  CTDbReadSection lock;
  return DoLargestNameNumber(nClsID, nExceptID);
}

// Finds the largest number at the end of the names in a table, leaving out the object nExceptID.
// The result is the number's text, compared by CompareNameNumbers() and not converted to an
// integer here; it is empty when the table has no text name field or no name ends in a number.
QByteArray CTDbEngine::DoLargestNameNumber(int nClsID, int nExceptID) {
  const CTTableInfo* t = v_factory ? v_factory->GetTableInfo(nClsID) : nullptr;
  const int ix = t ? t->GetNameIx() : -1;
  // An index of -1 means no name field, and 0 is the ID field, so only positive ones count.
  const CTFieldInfo* f = ix > 0 ? t->FieldInfo(ix) : nullptr;
  if (!f || f->GetType() != fldUnicodeString) return QByteArray();  // no names
  QByteArray largest;
  // The run is a view into the name, which may be a temporary that ends with the call, so a new
  // largest one is copied.
  auto consider = [&](QByteArrayView name) {
    const QByteArrayView run = TrailingNameNumber(name);
    if (!run.isEmpty() && (largest.isEmpty() || CompareNameNumbers(run, largest) > 0))
      largest = run.toByteArray();
  };
  DoForEachRecordValues(nClsID, [&](const CTValueList& v) {
    // A record with too few values to reach the name field is skipped as well.
    if (v.GetIntegerValue(0) == nExceptID || ix >= v.Count()) return;
    if (!f->GetMultilingual()) {
      consider(v.GetUtf8Value(ix));
      return;
    }
    const QString stored = v.GetUnicodeStringValue(ix);
    // A multilingual name is judged by its translation, the stored text serving when there is no
    // glossary, no translation or an empty one.
    QString name = stored;
    if (v_glossary && !stored.isEmpty()) {
      QString translated;
      if (v_glossary->Translate(stored, translated) && !translated.isEmpty()) name = translated;
    }
    consider(name.toUtf8());
  });
  return largest;
}

// Fallback that loads all objects of the class to show their values. The list is released on both
// ways out, so an exception from f passes through to the caller without leaving the objects
// behind.
void CTDbEngine::DoForEachRecordValues(int nClsID,
                                       const std::function<void(const CTValueList&)>& f) {
  std::unique_ptr<ObjectList> lst = AllObjects(nClsID);
  if (!lst) return;
  try {
    for (const CTDbObject* o : lst->As<CTDbObject>())
      if (o) f(o->Values());
  } catch (...) {
    ObjectList::ReleaseList(lst);
    throw;
  }
  ObjectList::ReleaseList(lst);
}

// Counts by loading the whole table, so its cost grows with the number of objects; a missing list
// counts as 0.
int CTDbEngine::DoCountObjects(int nClsID) {
  std::unique_ptr<ObjectList> lst = AllObjects(nClsID);
  const int n = lst ? lst->Count() : 0;
  ObjectList::ReleaseList(lst);
  return n;
}

void CTDbEngine::DoStartTransaction(int, int, bool, int, int) {}
void CTDbEngine::DoEndTransaction() {}
// Nothing is rolled back at this level: an engine that overrides DoEndTransaction() alone has it
// run for an abort too.
void CTDbEngine::DoAbortTransaction() { DoEndTransaction(); }

// An engine without the capability gets an exception even for the question. One that has it but no
// override answers false and leaves nMsgID untouched.
bool CTDbEngine::DoCanUndo(int&) {
  RequireCapability(dbcUndo);
  return false;
}
bool CTDbEngine::DoCanRedo(int&) {
  RequireCapability(dbcRedo);
  return false;
}
int CTDbEngine::DoUndo() {
  RequireCapability(dbcUndo);
  return 0;
}
int CTDbEngine::DoRedo() {
  RequireCapability(dbcRedo);
  return 0;
}

// The factory's tables can belong to different engines, so only the caches of those assigned to
// this one are cleared.
void CTDbEngine::DoDisconnect() {
  v_connected = false;
  if (!v_factory) return;
  const int nTables = v_factory->GetTableCount();
  for (int c = 0; c < nTables; ++c) {
    CTTableInfo* t = v_factory->GetTableInfo(c);
    if (t && t->GetDbEngine() == this) t->CleanupCache();
  }
}

// Temporary objects are stored like ordinary ones unless an engine overrides this.
void CTDbEngine::DoInsertTempObjectValues(CTDbObject* pObj) { DoInsertObjectValues(pObj); }

// Asks for the first related object only and returns it, or null unless the list holds exactly
// one.
std::unique_ptr<CTDbObject> CTDbEngine::DoGetSingleRelatedObject(CTDbObject* pObj, int nClsID,
                                                                 int nFieldIx) {
  bool unsorted = false;
  std::unique_ptr<ObjectList> lst =
      GetRelatedObjects(pObj, nClsID, nFieldIx, nullptr, nullptr, true, unsorted);
  if (lst && lst->Count() == 1) {
    // The object moves from the list to the caller: the new pointer takes it, and Clear() then
    // empties the list so that destroying the list no longer involves the object.
    std::unique_ptr<CTDbObject> one(lst->ItemAs<CTDbObject>(0));
    lst->Clear();
    return one;
  }
  ObjectList::ReleaseList(lst);
  return nullptr;
}

// Returns the highest sequence number among the objects that refer to pObj through nFieldIx, or -1
// when there are none. An object that is null or not stored raises excRecNotInDB.
int CTDbEngine::DoGetMaxSequenceNr(CTDbObject* pObj, int nClsID, int nFieldIx) {
  if (!pObj || !pObj->IsStored()) CTDbException::RaiseExc(excRecNotInDB);
  // The sequence number lies two fields after the reference: for a reference in field 4 it is
  // field 6.
  const int seqIx = nFieldIx + 2;
  ObjectList keys;
  CTTableInfo* t = v_factory ? v_factory->GetTableInfo(nClsID) : nullptr;
  // Without a table or such a field the key list stays empty. The result does not depend on the
  // sorting, since the loop below compares all values: 0, 3, 1 gives 3.
  if (t && seqIx < t->GetFieldCount()) keys.Add(t->FieldInfo(seqIx));
  bool unsorted = false;
  std::unique_ptr<ObjectList> lst =
      GetRelatedObjects(pObj, nClsID, nFieldIx, &keys, nullptr, false, unsorted);
  int best = -1;
  if (lst) {
    // The highest sequence number, which is the last one once sorted.
    for (CTDbObject* o : lst->As<CTDbObject>())
      if (o && seqIx < o->Values().Count())
        best = std::max(best, static_cast<int>(o->Values().GetIntegerValue(seqIx)));
  }
  ObjectList::ReleaseList(lst);
  return best;
}

// There is no return statement, so this relies on RaiseExc() never returning.
std::unique_ptr<ObjectList> CTDbEngine::DoSelectObjectsByExample(
    CTDbObject*, const QStringList*, bool&, const CTDbObjectProgressIndicator&) {
  CTDbException::RaiseExc(excNotCapable, CapabilityString(dbcSelectByExample));
}

std::unique_ptr<ObjectList> CTDbEngine::DoSelectObjectsLikeExample(
    CTDbObject*, int, const QStringList*, bool&, const CTDbObjectProgressIndicator&) {
  CTDbException::RaiseExc(excNotCapable, CapabilityString(dbcSelectLikeExample));
}

// Counts what SelectObjectsByExample() finds, so an engine without that selection raises its
// exception here too.
int CTDbEngine::DoCountObjectsByExample(CTDbObject* pExample) {
  bool unsorted = false;
  std::unique_ptr<ObjectList> lst = SelectObjectsByExample(pExample, nullptr, unsorted);
  const int n = lst ? lst->Count() : 0;
  ObjectList::ReleaseList(lst);
  return n;
}

void CTDbEngine::DoRemoveObjectsByExample(CTDbObject*) {
  CTDbException::RaiseExc(excNotCapable, CapabilityString(dbcRemoveByExample));
}
