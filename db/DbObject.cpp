/*
 * Turns the operations of a record object (load, insert, update, remove, query, follow references)
 * into calls on the database engines and keeps the object's status and cells in step with the
 * outcome. An operation finds the engine of its table, or goes through the engines of the factory,
 * and runs each call through an LTEngineCalls guard inside a section of the global lock. The guard
 * is declared before the section, so it is destroyed after it and shows its message with the
 * section already left. Using an object in the wrong state throws to the caller, while a failing
 * engine is recorded and reported and the operation returns normally.
 */
#include "db/DbObject.h"

#include <QIODevice>
#include <QLocale>
#include <QObject>
#include <QVariant>
#include <atomic>
#include <optional>

#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/DbGlossary.h"
#include "db/DbLock.h"
#include "db/NameNumbers.h"
#include "db/DbMessages.h"
#include "db/TableInfo.h"

namespace {

std::atomic<CTBaseFactory*> g_defaultFactory{nullptr};

// RecordGone is kept apart from Failed so that each operation decides what a vanished record
// means: Remove takes it as success, Insert as a refusal.
enum class ECall { Done, RecordGone, Failed };

// Runs engine calls for one object operation. A missing record (excRecNotFound) answers
// RecordGone and is not an error. Any other error is recorded on the engine at once and shown
// as message 5002 when the guard goes out of scope, which is after the lock sections declared
// below it have been released; one operation shows at most one message.
class LTEngineCalls {
public:
  LTEngineCalls() = default;
  LTEngineCalls(const LTEngineCalls&) = delete;
  LTEngineCalls& operator=(const LTEngineCalls&) = delete;
  // An exception that leaves a destructor ends the program, so whatever the sink throws while
  // showing the message is dropped here.
  ~LTEngineCalls() {
    if (!m_failed) return;
    try {
      CTDbMessages::Error(DbMsg::DatabaseError, {m_database, QString::number(m_code)});
    } catch (...) {
    }
  }

  template <class F>
  ECall Run(CTDbEngine* pEngine, F&& f) {
    try {
      f();
      return ECall::Done;
    } catch (const CTDbException& e) {
      if (e.Code() == excRecNotFound) return ECall::RecordGone;
      Fail(pEngine, e.Code(), e.Message());
    } catch (const std::exception& e) {
      // Errors that bring no database code of their own get -1, which is then the number shown in
      // the message.
      Fail(pEngine, -1, QString::fromLocal8Bit(e.what()));
    } catch (...) {
      Fail(pEngine, -1, QStringLiteral("Unknown error"));
    }
    return ECall::Failed;
  }

  bool Failed() const { return m_failed; }

private:
  // Every failure goes to its engine's record, but only the first keeps its code and database name
  // for the message. The name is fetched now, so that the destructor no longer needs the engine.
  void Fail(CTDbEngine* pEngine, int nCode, const QString& szMessage) {
    if (pEngine) pEngine->RecordError(nCode, szMessage);
    if (m_failed) return;
    m_failed = true;
    m_code = nCode;
    m_database = pEngine ? pEngine->GetLogicalName() : QString();
  }

  bool m_failed = false;
  int m_code = 0;
  QString m_database;
};

// The factory's connected engines in database order.
std::vector<CTDbEngine*> EnginesOf(const CTBaseFactory* pFactory) {
  std::vector<CTDbEngine*> res;
  if (!pFactory) return res;
  for (int i = 0; i < pFactory->GetDatabaseCount(); ++i)
    if (CTDbEngine* e = pFactory->GetDbEngine(i)) res.push_back(e);
  return res;
}

CTBaseFactory* FactoryOr(CTBaseFactory* pFactory) {
  return pFactory ? pFactory : CTDbObject::GetDefaultFactory();
}

// Hands the objects of a part over to the end of the result. The part is emptied before it is
// freed, so that the objects are then held by the result alone.
void AppendAndFree(ObjectList& res, std::unique_ptr<ObjectList>& part) {
  if (!part) return;
  res.AddObjects(*part);
  part->Clear();
  part.reset();
}

// A text property read by name, the first of the names the object has; empty when none.
QString TextProperty(const QObject* pObj, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    // An invalid QVariant means that the object has no such property. A property that exists but
    // is empty ends the search, so the later names are not tried.
    const QVariant v = pObj->property(n);
    if (v.isValid()) return v.toString();
  }
  return QString();
}

// IsUnique with the caller's guard, so that a caller holding the lock shows the error later.
bool IsUniqueWith(CTDbObject* pObj, int nFieldIx, const QString& szVal, LTEngineCalls& calls) {
  // A call that throws never reaches the assignment, so a failure answers true, and so does a
  // factory without connected engines. InventUniqueName relies on this to leave its loop.
  bool unique = true;
  CTDbReadSection lock;
  for (CTDbEngine* e : EnginesOf(pObj->GetFactory())) {
    if (calls.Run(e, [&] { unique = e->IsUniqueValue(pObj, nFieldIx, szVal, false); }) ==
        ECall::Failed)
      break;
    if (!unique) break;
  }
  return unique;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and identity

CTDbObject::CTDbObject(CTTableInfo* pTable, int nObjID)
    : v_tableInfo(pTable), v_values(std::make_unique<CTValueList>(pTable, false)) {
  // Only a positive ID names a record to load; with 0 or less the object keeps the default cells
  // it was just given.
  if (nObjID > 0) ReadOnCreate(nObjID);
}

// The table is settled before any cell is built: without a factory or with an unknown class this
// raises excDbStructure, for an abstract class excIsAbstract. An object built this way therefore
// has a concrete table.
CTDbObject::CTDbObject(int nClsID, int nObjID, CTBaseFactory* pFactory) : v_tableInfo(nullptr) {
  CTBaseFactory* f = FactoryOr(pFactory);
  CTTableInfo* t = f ? f->GetTableInfo(nClsID) : nullptr;
  if (!t) CTDbException::RaiseExc(excDbStructure);
  if (t->IsAbstract()) CTDbException::RaiseExc(excIsAbstract, t->GetTableName());
  v_tableInfo = t;
  // Every cell starts from its field's default, also when the stored values follow: a read
  // that fails or a file that lacks a field must not leave a cell undefined.
  v_values = std::make_unique<CTValueList>(t, false);
  if (nObjID > 0) ReadOnCreate(nObjID);
}

void CTDbObject::ReadOnCreate(int nObjID) {
  // The ID goes in before the read because the engine is handed nothing but this object to tell
  // which record is wanted.
  SetID(nObjID);
  CTDbEngine* e = RequireEngine();
  LTEngineCalls calls;
  ECall r;
  {
    CTDbReadSection lock;
    r = calls.Run(e, [&] { e->ReadObjectValues(this); });
  }
  // A record that could not be read stays new, so that no Update writes the defaults over it.
  v_status = r == ECall::Failed ? dosNew : dosStored;
}

CTDbObject::~CTDbObject() { v_status = dosDestroyed; }

const ObjectList& CTDbObject::Descriptors() const { return v_tableInfo->GetFieldInfo(); }

int CTDbObject::TableIndex() const { return v_tableInfo->GetTableIndex(); }

bool CTDbObject::IsOfClass(int nClsID) const { return v_tableInfo->IsOfClass(nClsID); }

// The factory behind the table's own engine goes first; the default one serves tables that are not
// connected. The answer can still be null when no default was set.
CTBaseFactory* CTDbObject::GetFactory() const {
  CTDbEngine* e = v_tableInfo->GetDbEngine();
  if (e && e->GetFactory()) return e->GetFactory();
  return GetDefaultFactory();
}

// Only the pointer is kept, without ownership, so the factory must outlive its use as the default.
// Setting nullptr withdraws it.
void CTDbObject::SetDefaultFactory(CTBaseFactory* pFactory) { g_defaultFactory.store(pFactory); }
CTBaseFactory* CTDbObject::GetDefaultFactory() { return g_defaultFactory.load(); }

// For operations that make no sense without a connection. It throws instead of answering null, so
// callers use the result untested, and they call it outside the guard, so the exception reaches
// their own caller and is not turned into a message.
CTDbEngine* CTDbObject::RequireEngine() const {
  CTDbEngine* e = v_tableInfo->GetDbEngine();
  if (!e) throw LTBseFactExc(QStringLiteral("Database not connected"));
  return e;
}

// ---------------------------------------------------------------------------------------------
// Names

QString CTDbObject::GetName() const {
  // Only an index above 0 counts as a name field. A table without one has an empty name, and
  // SetName then does nothing.
  const int ix = v_tableInfo->GetNameIx();
  return ix > 0 ? GetStringValue(ix) : QString();
}

void CTDbObject::SetName(const QString& szVal) {
  const int ix = v_tableInfo->GetNameIx();
  if (ix > 0) v_values->SetUnicodeStringValue(ix, szVal);
}

bool CTDbObject::ChkName(QObject* pResource) const {
  // Three cases pass: the table has no name field, it does not require a name, or the name is
  // filled in. Only a required and empty name is reported.
  if (v_tableInfo->GetNameIx() <= 0 || !v_tableInfo->IsNameRequired() || !GetName().isEmpty())
    return true;
  ErrorRequired(pResource, CaptionForValue(pResource, QStringLiteral("Name")));
  return false;
}

QString CTDbObject::GetQualifier() const { return v_tableInfo->GetModelClassName(); }

bool CTDbObject::Edit(QObject*, bool, void*) { return false; }

// A qualifier "Valve" gives "VAL"; one shorter than three letters is used whole.
QString CTDbObject::UniqueNamePfx() const { return GetQualifier().left(3).toUpper(); }

// With the prefix "VAL" and the ID 12 the candidates are "VAL12", "VAL_12", "VAL__12" and so on
// until one is unique. The read section spans the whole search, and the one taken by IsUniqueWith
// nests in it, so no other thread can write between two tests. The shared guard delays an error
// message until this outer section has ended. A table without a name field gets an empty text.
QString CTDbObject::InventUniqueName() {
  const int ix = v_tableInfo->GetNameIx();
  if (ix <= 0) return QString();
  LTEngineCalls calls;
  CTDbReadSection lock;
  QString prefix = UniqueNamePfx();
  const QString id = QString::number(GetID());
  QString candidate = prefix + id;
  // The answer is true once an engine fails, which ends the search.
  while (!IsUniqueWith(this, ix, candidate, calls)) {
    prefix += QLatin1Char('_');
    candidate = prefix + id;
  }
  return candidate;
}

// ---------------------------------------------------------------------------------------------
// Values

QString CTDbObject::GetTranslatedStringValue(int nIx) const {
  const QString s = v_values->GetUnicodeStringValue(nIx);
  if (s.isEmpty()) return s;
  CTDbEngine* e = v_tableInfo->GetDbEngine();
  IDbGlossary* g = e ? e->GetGlossary() : nullptr;
  if (!g) return s;
  QString translated;
  // An empty translation is treated like an unknown one, so a filled cell never reads as empty
  // because of its glossary.
  if (g->Translate(s, translated) && !translated.isEmpty()) return translated;
  return s;
}

QString CTDbObject::GetStringValue(int nIx) const {
  const CTFieldInfo* f = v_tableInfo->FieldInfo(nIx);
  return f && f->GetMultilingual() ? GetTranslatedStringValue(nIx)
                                   : GetUntranslatedStringValue(nIx);
}

// Gives one number for the numeric field types, with true as 1.0. An unknown field and a type that
// is not a number both answer 0.0, which cannot be told from a stored zero.
double CTDbObject::GetNumericValue(int nIx) const {
  const CTFieldInfo* f = v_tableInfo->FieldInfo(nIx);
  if (!f) return 0.0;
  switch (f->GetType()) {
    case fldBoolean:
      return v_values->GetBooleanValue(nIx) ? 1.0 : 0.0;
    case fldInteger:
      return v_values->GetIntegerValue(nIx);
    case fldDouble:
    case fldTDateTime:
      return v_values->GetDoubleValue(nIx);
    case fldCurrency:
      // The conversion to double comes before the division so that the fraction survives.
      return static_cast<double>(v_values->GetCurrencyValue(nIx)) / CurrencyScale;
    default:
      return 0.0;
  }
}

void CTDbObject::GenerateTGUIDValue(int nIx) {
  const TGUID g = QUuid::createUuid();
  if (!g.isNull()) v_values->SetTGUIDValue(nIx, g);
}

bool CTDbObject::IsClearTGUID(const TGUID& nGUID) {
  return nGUID.data1 == 0 && nGUID.data2 == 0 && nGUID.data3 == 0;
}

// A clear GUID matches nothing, not even another clear one, so two objects that both lack a GUID
// are not taken for the same.
bool CTDbObject::CompareTGUID(const TGUID& nGUID1, const TGUID& nGUID2) {
  return !IsClearTGUID(nGUID1) && nGUID1 == nGUID2;
}

// Works on the cells in memory and leaves v_status alone; nothing is stored until Insert or Update
// is called.
bool CTDbObject::CopyData(const CTDbObject* pFromObj, bool bAlsoRelations, int nStartIx) {
  if (!pFromObj) return false;
  return v_values->CopyValues(*pFromObj->v_values, nStartIx, bAlsoRelations, false);
}

bool CTDbObject::GetBinaryValue(int nIx, QIODevice* pStream) {
  if (!IsStored()) CTDbException::RaiseExc(excRecNotInDB);
  CTDbEngine* e = RequireEngine();
  // The engine call returns nothing, so success is judged by whether the stream moved. A stream at
  // 0 that receives 10 bytes ends at 10 and gives true; if nothing was written it is still at 0
  // and gives false. Without a stream the answer is false.
  const qint64 before = pStream ? pStream->pos() : 0;
  LTEngineCalls calls;
  {
    CTDbReadSection lock;
    calls.Run(e, [&] { e->GetBinaryValue(this, nIx, pStream); });
  }
  return pStream && pStream->pos() != before;
}

// The data goes to the engine at once and does not wait for an Update, which is why the record
// must already be stored.
void CTDbObject::SetBinaryValue(int nIx, QIODevice* pStream) {
  if (!IsStored()) CTDbException::RaiseExc(excRecNotInDB);
  CTDbEngine* e = RequireEngine();
  LTEngineCalls calls;
  CTDbWriteSection lock;
  calls.Run(e, [&] { e->SetBinaryValue(this, nIx, pStream); });
}

// ---------------------------------------------------------------------------------------------
// Storage

void CTDbObject::Read() {
  CTDbEngine* e = RequireEngine();
  LTEngineCalls calls;
  CTDbReadSection lock;
  // A failure leaves v_status as it was, so an object that was new stays new and cannot be written
  // by Update.
  if (calls.Run(e, [&] { e->ReadObjectValues(this); }) != ECall::Failed) v_status = dosStored;
}

void CTDbObject::Insert() {
  if (IsStored()) CTDbException::RaiseExc(excRecAlreadyInDB);
  CTDbEngine* e = RequireEngine();
  const int idBefore = GetID();
  LTEngineCalls calls;
  CTDbWriteSection lock;
  // A refused insert leaves the object as it was: not stored, with the ID it had (the engine
  // may have handed out a new one before refusing).
  if (calls.Run(e, [&] { e->InsertObjectValues(this); }) == ECall::Done)
    v_status = dosStored;
  else
    SetID(idBefore);
}

void CTDbObject::InsertWithID(int nID) {
  CTDbEngine* e = RequireEngine();
  if (!e->HasCapability(dbcInsertWithID))
    CTDbException::RaiseExc(excNotCapable, CTDbEngine::CapabilityString(dbcInsertWithID));
  if (IsStored()) CTDbException::RaiseExc(excRecAlreadyInDB);
  const int idBefore = GetID();
  SetID(nID);
  Insert();
  // A refused Insert restores the ID it found, which is already nID, so the earlier one has to be
  // put back here. With ID 0 and nID 40, Insert goes back to 40 and this line to 0.
  if (!IsStored()) SetID(idBefore);
}

// This method does not set v_status, not even on success, so it does not turn a new object into a
// stored one. Only the ID is taken back when the engine refuses.
void CTDbObject::InsertTemp() {
  CTDbEngine* e = RequireEngine();
  const int idBefore = GetID();
  LTEngineCalls calls;
  CTDbWriteSection lock;
  if (calls.Run(e, [&] { e->InsertTempObjectValues(this); }) != ECall::Done) SetID(idBefore);
}

void CTDbObject::Update() {
  if (!IsStored()) CTDbException::RaiseExc(excRecNotInDB);
  CTDbEngine* e = RequireEngine();
  LTEngineCalls calls;
  CTDbWriteSection lock;
  // The outcome changes neither v_status nor the cells here, so after a failure the edited values
  // are still in the object and a later Update can send them again.
  calls.Run(e, [&] { e->UpdateObjectValues(this); });
}

void CTDbObject::Remove() {
  // Tested before IsStored so that a second Remove is a quiet no-op and not an excRecNotInDB.
  if (v_status == dosRemoved) return;
  if (!IsStored()) CTDbException::RaiseExc(excRecNotInDB);
  CTDbEngine* e = RequireEngine();
  LTEngineCalls calls;
  CTDbWriteSection lock;
  // Removed already (by a cascade, an undo) counts as removed now.
  if (calls.Run(e, [&] { e->RemoveObjectCascade(this); }) != ECall::Failed) v_status = dosRemoved;
}

// ---------------------------------------------------------------------------------------------
// Queries

// Gathers the answers of every engine of the factory to one query by example, sorted by the
// order fields when an engine could not sort its part or the parts came from several engines.
template <class Query>
static std::unique_ptr<ObjectList> GatherByExample(CTBaseFactory* pFactory,
                                                   const QStringList* pOrderFields, Query query) {
  auto res = std::make_unique<ObjectList>();
  bool needsSort = false;
  LTEngineCalls calls;
  {
    CTDbReadSection lock;
    for (CTDbEngine* e : EnginesOf(pFactory)) {
      bool unsorted = false;
      std::unique_ptr<ObjectList> part;
      // A failure ends the loop, but what earlier engines delivered is still returned, so the
      // caller can get a partial list together with the message. GetAllRecordsOf, by contrast,
      // drops everything.
      if (calls.Run(e, [&] { part = query(e, unsorted); }) == ECall::Failed) break;
      if (!e->HasCapability(dbcSort) || unsorted) needsSort = true;
      AppendAndFree(*res, part);
    }
  }
  // Sorting touches only the gathered objects, so it waits until the read section has ended and
  // does not hold up a writer.
  if (needsSort && pOrderFields && !pOrderFields->isEmpty())
    CTDbObject::SortObjectsByFields(*res, res->Count() - 1, *pOrderFields);
  return res;
}

std::unique_ptr<ObjectList> CTDbObject::SelectByExample(
    const QStringList* pOrderFields, const CTDbObjectProgressIndicator& pCallback) {
  // The lambda captures locals and parameters by reference, which holds because GatherByExample
  // runs it before it returns and does not keep it.
  return GatherByExample(GetFactory(), pOrderFields, [&](CTDbEngine* e, bool& unsorted) {
    return e->SelectObjectsByExample(this, pOrderFields, unsorted, pCallback);
  });
}

std::unique_ptr<ObjectList> CTDbObject::SelectLikeExample(
    int nMaxItems, const QStringList* pOrderFields, const CTDbObjectProgressIndicator& pCallback) {
  return GatherByExample(GetFactory(), pOrderFields, [&](CTDbEngine* e, bool& unsorted) {
    // The limit is passed to each engine as it stands and is not applied again to the joined list.
    return e->SelectObjectsLikeExample(this, nMaxItems, pOrderFields, unsorted, pCallback);
  });
}

int CTDbObject::CountByExample() {
  int n = 0;
  LTEngineCalls calls;
  CTDbReadSection lock;
  // When an engine fails, the sum so far is answered: 3 from the first engine and a failure in the
  // second give 3, with the message shown afterwards.
  for (CTDbEngine* e : EnginesOf(GetFactory()))
    if (calls.Run(e, [&] { n += e->CountObjectsByExample(this); }) == ECall::Failed) break;
  return n;
}

void CTDbObject::RemoveByExample() {
  LTEngineCalls calls;
  CTDbWriteSection lock;
  // Read-only engines are passed over and not asked, so they cause no error. The example object
  // itself keeps its status.
  for (CTDbEngine* e : EnginesOf(GetFactory()))
    if (!e->IsReadOnly() && calls.Run(e, [&] { e->RemoveObjectsByExample(this); }) == ECall::Failed)
      break;
}

namespace {
// The concrete tables whose records a query of a class reads: the class's own, or with
// bAlsoDerived every table of the class.
std::vector<CTTableInfo*> TablesOfClass(CTBaseFactory* pFactory, int nClsID, bool bAlsoDerived) {
  // Abstract tables are left out in both cases, so an abstract class without bAlsoDerived gives an
  // empty list. The factory must not be null; the callers test it first.
  std::vector<CTTableInfo*> tables;
  if (bAlsoDerived) {
    for (CTTableInfo* t : pFactory->GetTables().As<CTTableInfo>())
      if (t && !t->IsAbstract() && t->IsOfClass(nClsID)) tables.push_back(t);
  } else if (CTTableInfo* t = pFactory->GetTableInfo(nClsID); t && !t->IsAbstract()) {
    tables.push_back(t);
  }
  return tables;
}
}  // namespace

std::unique_ptr<ObjectList> CTDbObject::GetAllRecordsOf(
    int nClsID, bool bAlsoDerived, CTBaseFactory* pFactory,
    const CTDbObjectProgressIndicator& pCallback) {
  auto res = std::make_unique<ObjectList>();
  CTBaseFactory* f = FactoryOr(pFactory);
  if (!f) return res;
  const std::vector<CTTableInfo*> tables = TablesOfClass(f, nClsID, bAlsoDerived);
  LTEngineCalls calls;
  {
    CTDbReadSection lock;
    for (CTTableInfo* t : tables) {
      CTDbEngine* e = t->GetDbEngine();
      if (!e) continue;  // database not connected: it holds nothing
      std::unique_ptr<ObjectList> part;
      if (calls.Run(e, [&] { part = e->AllObjects(t->GetTableIndex(), pCallback); }) !=
          ECall::Done) {
        // All or nothing: anything but Done gives up this part and destroys the records of the
        // tables already read, so the caller gets an empty list and not some of the records. The
        // list pointer itself is never null.
        ObjectList::ReleaseList(part);
        res->ClearAndDestroy();
        break;
      }
      AppendAndFree(*res, part);
    }
  }
  return res;
}

void CTDbObject::ForEachRecordValuesOf(
    int nClsID, bool bAlsoDerived, CTBaseFactory* pFactory,
    const std::function<void(const CTTableInfo*, const CTValueList&)>& f) {
  CTBaseFactory* fac = FactoryOr(pFactory);
  if (!fac) return;
  const std::vector<CTTableInfo*> tables = TablesOfClass(fac, nClsID, bAlsoDerived);
  LTEngineCalls calls;
  CTDbReadSection lock;
  for (CTTableInfo* t : tables) {
    CTDbEngine* e = t->GetDbEngine();
    if (!e) continue;
    // The callback runs inside the guard and with the read section held. An exception it throws is
    // therefore handled like one from the engine: it ends the walk and is reported, except for
    // excRecNotFound, which ends it silently.
    if (calls.Run(e, [&] {
          e->ForEachRecordValues(t->GetTableIndex(), [&](const CTValueList& v) { f(t, v); });
        }) != ECall::Done)
      break;
  }
}

QByteArray CTDbObject::LargestNameNumberOf(int nClsID, bool bAlsoDerived, CTBaseFactory* pFactory,
                                           int nExceptClsID, int nExceptObjID) {
  CTBaseFactory* fac = FactoryOr(pFactory);
  if (!fac) return QByteArray();
  const std::vector<CTTableInfo*> tables = TablesOfClass(fac, nClsID, bAlsoDerived);
  LTEngineCalls calls;
  CTDbReadSection lock;
  QByteArray largest;
  for (CTTableInfo* t : tables) {
    CTDbEngine* e = t->GetDbEngine();
    if (!e) continue;
    const int cls = t->GetTableIndex();
    QByteArray run;
    if (calls.Run(e, [&] {
          // An object ID means something only within its table, so the exception is passed on for
          // its own class alone. With class 7 and object 12 excepted, table 7 is asked with 12 and
          // every other table with -1.
          run = e->LargestNameNumber(cls, cls == nExceptClsID ? nExceptObjID : -1);
        }) != ECall::Done)
      break;
    // An empty run is a table without a number to offer. The first real one is taken uncompared,
    // and later ones replace it only when they are larger, so a tie keeps the earlier.
    if (!run.isEmpty() && (largest.isEmpty() || CompareNameNumbers(run, largest) > 0))
      largest = run;
  }
  return largest;
}

int CTDbObject::CountAllRecordsOf(int nClsID, bool bAlsoDerived, CTBaseFactory* pFactory) {
  CTBaseFactory* f = FactoryOr(pFactory);
  if (!f) return 0;
  int n = 0;
  LTEngineCalls calls;
  CTDbReadSection lock;
  for (CTTableInfo* t : f->GetTables().As<CTTableInfo>()) {
    if (!t || t->IsAbstract() || !t->GetDbEngine()) continue;
    // Both tests pick the tables to skip. If class 8 derives from class 5, a count for 5 takes in
    // both tables with bAlsoDerived and table 5 alone without it.
    if (bAlsoDerived ? !t->IsOfClass(nClsID) : t->GetTableIndex() != nClsID) continue;
    CTDbEngine* e = t->GetDbEngine();
    if (calls.Run(e, [&] { n += e->CountObjects(t->GetTableIndex()); }) == ECall::Failed) break;
  }
  return n;
}

// Succeeds only if the table holds exactly one record; none and several are treated alike. A
// failed read arrives here as an empty list, so it counts as none, and with bMustExist the caller
// then gets excRecNotFound.
std::unique_ptr<CTDbObject> CTDbObject::GetUniqueRecordOf(int nClsID, bool bMustExist,
                                                          CTBaseFactory* pFactory) {
  std::unique_ptr<ObjectList> lst = GetAllRecordsOf(nClsID, false, pFactory);
  if (lst->Count() == 1) {
    // The object is taken out of the list before Clear empties it, so that afterwards the returned
    // pointer is its one owner.
    std::unique_ptr<CTDbObject> one(lst->ItemAs<CTDbObject>(0));
    lst->Clear();
    return one;
  }
  ObjectList::ReleaseList(lst);
  if (bMustExist) CTDbException::RaiseExc(excRecNotFound);
  return nullptr;
}

void CTDbObject::PurgeTableOf(int nClsID, CTBaseFactory* pFactory) {
  CTBaseFactory* f = FactoryOr(pFactory);
  CTTableInfo* t = f ? f->GetTableInfo(nClsID) : nullptr;
  // An unknown or abstract class is quietly ignored, whereas a known table without a connection
  // throws. Objects of the table that are already in memory are not touched here and keep their
  // status.
  if (!t || t->IsAbstract()) return;
  CTDbEngine* e = t->GetDbEngine();
  if (!e) throw LTBseFactExc(QStringLiteral("Database not connected"));
  LTEngineCalls calls;
  CTDbWriteSection lock;
  calls.Run(e, [&] { e->PurgeTable(nClsID); });
}

// Compares the ID alone, so it suits lists of one class. If a list holds object 5 of class 2 and
// object 5 of class 3, the first in the list is answered; SearchID2 tells them apart.
CTDbObject* CTDbObject::SearchID(const ObjectList* pLst, int nID) {
  if (!pLst) return nullptr;
  for (CTDbObject* o : pLst->As<CTDbObject>())
    if (o && o->GetID() == nID) return o;
  return nullptr;
}

CTDbObject* CTDbObject::SearchID2(const ObjectList* pLst, int nClsID, int nObjID) {
  if (!pLst) return nullptr;
  for (CTDbObject* o : pLst->As<CTDbObject>())
    if (o && o->GetID() == nObjID && o->TableIndex() == nClsID) return o;
  return nullptr;
}

bool CTDbObject::IsUnique(int nFieldIx, const QString& szVal) {
  LTEngineCalls calls;
  // The lock section lives inside the helper and the guard out here, so the section has ended
  // before a message is shown.
  return IsUniqueWith(this, nFieldIx, szVal, calls);
}

// ---------------------------------------------------------------------------------------------
// References

void CTDbObject::SetRelationByIx(int nFieldIx, CTDbObject* pRelObj) {
  if (!pRelObj) {
    DropRelationByIx(nFieldIx);
    return;
  }
  // A reference consists of the target's class and ID, so the target must have its record before
  // anything can point to it.
  if (!pRelObj->IsStored()) CTDbException::RaiseExc(excRecNotInDB);
  const CTFieldInfo* f = v_tableInfo->FieldInfo(nFieldIx);
  const CTTableLink* link = f ? f->GetReferenceTo() : nullptr;
  const bool ordered = link && link->IsOrdered();
  // A reference fills neighbouring cells: the class, the object ID and, if the link is ordered, a
  // sequence number. With nFieldIx 4 these are cells 4, 5 and 6. The old values are kept for the
  // way back when the engine refuses.
  const int oldCls = v_values->GetIntegerValue(nFieldIx);
  const int oldObj = v_values->GetIntegerValue(nFieldIx + 1);
  const int oldSeq = ordered ? v_values->GetIntegerValue(nFieldIx + 2) : 0;
  LTEngineCalls calls;
  if (ordered) {
    // The next number after the highest any engine knows among pRelObj's referrers.
    int best = -1;
    for (CTDbEngine* e : EnginesOf(GetFactory())) {
      int n = -1;
      if (calls.Run(e, [&] { n = e->GetMaxSequenceNr(pRelObj, link->GetToClsID(), nFieldIx); }) ==
          ECall::Failed)
        break;
      // If two engines answer 3 and 6, the new number is 7. If none answers above -1, best stays
      // -1 and the first referrer gets 0.
      best = std::max(best, n);
    }
    v_values->SetIntegerValue(nFieldIx + 2, best + 1);
  }
  v_values->SetIntegerValue(nFieldIx, pRelObj->TableIndex());
  v_values->SetIntegerValue(nFieldIx + 1, pRelObj->GetID());
  if (!IsStored()) return;  // Insert stores it
  CTDbEngine* e = RequireEngine();
  CTDbWriteSection lock;
  if (calls.Run(e, [&] {
        e->SetReference(this, nFieldIx, pRelObj->TableIndex(), pRelObj->GetID());
      }) == ECall::Failed) {
    // The engine kept the old reference: so does the object.
    v_values->SetIntegerValue(nFieldIx, oldCls);
    v_values->SetIntegerValue(nFieldIx + 1, oldObj);
    if (ordered) v_values->SetIntegerValue(nFieldIx + 2, oldSeq);
  }
}

void CTDbObject::DropRelationByIx(int nFieldIx) {
  const int oldCls = v_values->GetIntegerValue(nFieldIx);
  const int oldObj = v_values->GetIntegerValue(nFieldIx + 1);
  // Class 0 with object 0 is the empty reference. As in SetRelationByIx, the cells change first
  // and get their old values back only when the engine fails; the sequence cell of an ordered link
  // is left as it is.
  v_values->SetIntegerValue(nFieldIx, 0);
  v_values->SetIntegerValue(nFieldIx + 1, 0);
  if (!IsStored()) return;
  CTDbEngine* e = RequireEngine();
  LTEngineCalls calls;
  CTDbWriteSection lock;
  if (calls.Run(e, [&] { e->SetReference(this, nFieldIx, 0, 0); }) == ECall::Failed) {
    v_values->SetIntegerValue(nFieldIx, oldCls);
    v_values->SetIntegerValue(nFieldIx + 1, oldObj);
  }
}

// Asks only the engine of this object's own table. The answer is null when the call fails or the
// record is gone, and otherwise belongs to the caller.
std::unique_ptr<CTDbObject> CTDbObject::GetRelationByIx(int nFieldIx) {
  if (!IsStored()) CTDbException::RaiseExc(excRecNotInDB);
  CTDbEngine* e = RequireEngine();
  std::unique_ptr<CTDbObject> res;
  LTEngineCalls calls;
  CTDbReadSection lock;
  calls.Run(e, [&] { res = e->GetRelatedObject(this, nFieldIx); });
  return res;
}

std::unique_ptr<ObjectList> CTDbObject::GetRelatedByIx(int nClsID, int nFieldIx,
                                                       const ObjectList* pSortKeys,
                                                       CTDbObjectFilter* pFilter) {
  if (!IsStored()) CTDbException::RaiseExc(excRecNotInDB);
  auto res = std::make_unique<ObjectList>();
  CTBaseFactory* factory = GetFactory();
  // Declared out here because keys may point to it until the final sort.
  ObjectList seqKeys;
  const ObjectList* keys = pSortKeys;
  if (!keys) {
    const CTTableInfo* t = factory ? factory->GetTableInfo(nClsID) : nullptr;
    // The bound makes sure that the cell two places on, the sequence number, exists. With 10
    // fields, index 7 passes because 9 is valid, while index 8 fails and no default order is used.
    const CTFieldInfo* f =
        t && nFieldIx >= 0 && nFieldIx + 2 < t->GetFieldCount() ? t->FieldInfo(nFieldIx) : nullptr;
    if (f && f->GetReferenceTo() && f->GetReferenceTo()->IsOrdered()) {
      seqKeys.Add(t->FieldInfo(nFieldIx + 2));
      keys = &seqKeys;
    }
  }
  bool needsSort = false;
  LTEngineCalls calls;
  {
    CTDbReadSection lock;
    for (CTDbEngine* e : EnginesOf(factory)) {
      bool unsorted = false;
      std::unique_ptr<ObjectList> part;
      if (calls.Run(e, [&] {
            part = e->GetRelatedObjects(this, nClsID, nFieldIx, keys, pFilter, false, unsorted);
          }) == ECall::Failed)
        break;
      if (!part || part->IsEmpty()) continue;
      // Each engine orders only its own part, so a second part that is not empty calls for a sort
      // of the whole. Empty parts were passed over above and do not force one.
      if (!res->IsEmpty() || !e->HasCapability(dbcSort) || unsorted) needsSort = true;
      AppendAndFree(*res, part);
    }
  }
  // The sort takes field names, so the keys are turned into names here, in their order of
  // importance.
  if (needsSort && keys && !keys->IsEmpty()) {
    QStringList names;
    for (const CTFieldInfo* k : keys->As<CTFieldInfo>())
      if (k) names << k->GetName();
    SortObjectsByFields(*res, res->Count() - 1, names);
  }
  return res;
}

// Engines are asked in database order and the first hit ends the search, so referrers in later
// databases are not noticed. Null means that none was found or that an engine failed.
std::unique_ptr<CTDbObject> CTDbObject::GetSingleRelatedByIx(int nClsID, int nFieldIx) {
  std::unique_ptr<CTDbObject> res;
  LTEngineCalls calls;
  CTDbReadSection lock;
  for (CTDbEngine* e : EnginesOf(GetFactory())) {
    if (calls.Run(e, [&] { res = e->GetSingleRelatedObject(this, nClsID, nFieldIx); }) ==
        ECall::Failed)
      break;
    if (res) break;
  }
  return res;
}

void CTDbObject::RenumberSequence(int, int nFieldIx, const ObjectList* pLst) {
  if (!pLst) return;
  int n = 0;
  // Numbers follow the list order from 0, and a null entry uses up none: object, null, object
  // gives 0 and 1. Each Update has its own guard and write section, so one failing engine call
  // does not stop the rest. Every object must be stored, because Update throws otherwise.
  for (CTDbObject* o : pLst->As<CTDbObject>()) {
    if (!o) continue;
    o->Values().SetIntegerValue(nFieldIx + 2, n++);
    o->Update();
  }
}

bool CTDbObject::HasRelations(const std::vector<int>& excludedClasses) {
  // No record can refer to an object that has none itself, so the engines need not be asked.
  if (!IsStored()) return false;
  CTBaseFactory* factory = GetFactory();
  if (!factory) return false;
  // The test goes by IsOfClass, so excluding a class also excludes the classes derived from it.
  auto excluded = [&](const CTDbObject* o) {
    for (int c : excludedClasses)
      if (o->IsOfClass(c)) return true;
    return false;
  };
  bool found = false;
  LTEngineCalls calls;
  CTDbReadSection lock;
  for (const CTTableLink* l : factory->GetAllLinkInfo().As<CTTableLink>()) {
    // The break after a failed call leaves only the inner loop over the engines; this test ends
    // the walk over the links as well.
    if (found || calls.Failed()) break;
    // On a link, the From side is the table referred to and the To side the one that holds the
    // reference field. IsOfClass lets links to a base class of this object count too.
    if (!l || !l->GetFromTable() || !IsOfClass(l->GetFromTable()->GetTableIndex())) continue;
    for (CTDbEngine* e : EnginesOf(factory)) {
      bool unsorted = false;
      std::unique_ptr<ObjectList> part;
      if (calls.Run(e, [&] {
            part = e->GetRelatedObjects(this, l->GetToClsID(), l->GetToFieldIx(), nullptr, nullptr,
                                        false, unsorted);
          }) == ECall::Failed)
        break;
      if (part)
        for (const CTDbObject* o : part->As<CTDbObject>())
          if (o && !o->GetTableInfo()->IsAbstract() && !excluded(o)) found = true;
      // Only yes or no matters, so the objects read for this link are given up at once.
      ObjectList::ReleaseList(part);
      if (found) break;
    }
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// Sorting

int CTDbObject::CompareByOrderFields(const CTDbObject* pA, const CTDbObject* pB,
                                     const std::vector<int>& fieldIxs) {
  // Field types come from the first object's table and the same indexes are used on the second, so
  // both must agree in layout for the fields compared.
  const CTTableInfo* t = pA->GetTableInfo();
  for (int ix : fieldIxs) {
    // An index outside the cells of either object is passed over, and the next field decides.
    if (ix < 0 || ix >= t->GetFieldCount() || ix >= pB->Values().Count()) continue;
    const CTFieldInfo* f = t->FieldInfo(ix);
    if (!f) continue;
    int c = 0;
    switch (f->GetType()) {
      case fldBoolean: {
        const int a = pA->Values().GetBooleanValue(ix), b = pB->Values().GetBooleanValue(ix);
        c = a < b ? -1 : (a > b ? 1 : 0);
        break;
      }
      case fldInteger: {
        const std::int32_t a = pA->Values().GetIntegerValue(ix),
                           b = pB->Values().GetIntegerValue(ix);
        c = a < b ? -1 : (a > b ? 1 : 0);
        break;
      }
      case fldDouble: {
        const double a = pA->Values().GetDoubleValue(ix), b = pB->Values().GetDoubleValue(ix);
        c = a < b ? -1 : (a > b ? 1 : 0);
        break;
      }
      case fldUnicodeString: {
        const int r = QString::compare(pA->Values().GetUnicodeStringValue(ix),
                                       pB->Values().GetUnicodeStringValue(ix), Qt::CaseSensitive);
        c = r < 0 ? -1 : (r > 0 ? 1 : 0);
        break;
      }
      default:
        break;
    }
    // The first field that differs decides: sorted by name and number, ("Ann", 9) comes before
    // ("Bob", 1).
    if (c != 0) return c;
  }
  return 0;
}

void CTDbObject::SortObjectsByFields(ObjectList& pLst, int nLastIx,
                                     const QStringList& pFieldNames) {
  // nLastIx is the last index to sort, not a count. Callers pass Count() - 1, which is -1 for an
  // empty list; the next test ends that case along with a single object.
  if (nLastIx >= pLst.Count()) nLastIx = pLst.Count() - 1;
  if (nLastIx < 1) return;
  const CTDbObject* first = pLst.ItemAs<CTDbObject>(0);
  if (!first) return;
  std::vector<int> ixs;
  // Names are looked up once, in the table of the first object, and the indexes then serve the
  // whole list.
  for (const QString& n : pFieldNames) ixs.push_back(first->GetTableInfo()->IndexOfField(n, 0));
  auto at = [&](int i) { return pLst.ItemAs<CTDbObject>(i); };
  // Quicksort: middle pivot, recursion on the left part, loop on the right one.
  auto sort = [&](auto& self, int lo, int hi) -> void {
    while (lo < hi) {
      // The pivot is held as an object and not as a position, because the exchanges below may move
      // it.
      const CTDbObject* pivot = at((lo + hi) / 2);
      int i = lo, j = hi;
      // Both scans stop at objects equal to the pivot, so the pivot itself keeps the first pass
      // within lo and hi.
      while (i <= j) {
        while (CompareByOrderFields(at(i), pivot, ixs) < 0) ++i;
        while (CompareByOrderFields(at(j), pivot, ixs) > 0) --j;
        // When i and j meet, the exchange changes nothing, but both must still move on or the loop
        // would not end. Objects that compare equal may change places, so their order is not kept.
        if (i <= j) {
          pLst.Exchange(i, j);
          ++i;
          --j;
        }
      }
      // Now lo to j holds nothing above the pivot and i to hi nothing below it. For 3, 1, 2 the
      // pivot is 1: the first pass gives 1, 3, 2 with i = 1 and j = 0, so there is no recursion,
      // and the loop goes on with 3, 2 and ends at 1, 2, 3.
      if (lo < j) self(self, lo, j);
      lo = i;
    }
  };
  sort(sort, 0, nLastIx);
}

// ---------------------------------------------------------------------------------------------
// Captions and messages

QString CTDbObject::CaptionForValue(const QObject* pRsc, const QString& szFieldName) {
  if (!pRsc) return szFieldName;
  // For the field "Width" the order is the label "Lbl_Width", then the title and the hint of
  // "Txt_Width", then the bare field name. An empty text anywhere leads on to the next source.
  if (const QObject* lbl = pRsc->findChild<QObject*>(QStringLiteral("Lbl_") + szFieldName)) {
    const QString caption = TextProperty(lbl, {"caption", "text", "title"});
    if (!caption.isEmpty()) return caption;
  }
  const QObject* txt = pRsc->findChild<QObject*>(QStringLiteral("Txt_") + szFieldName);
  if (!txt) return szFieldName;
  const QString title = TextProperty(txt, {"CaptionTitle", "captionTitle"});
  if (!title.isEmpty()) return title;
  const QString hint = TextProperty(txt, {"toolTip", "hint"});
  if (!hint.isEmpty()) return hint;
  return szFieldName;
}

void CTDbObject::ErrorRequired(QObject*, const QString& szFldName) {
  CTDbMessages::Error(DbMsg::ValueRequired, {szFldName});
}

void CTDbObject::ErrorUnique(QObject*, const QString& szFldName) {
  CTDbMessages::Error(DbMsg::ValueMustBeUnique, {szFldName});
}

void CTDbObject::ErrorLB(QObject*, const QString& szFldName, const QString& szChkValue) {
  // The one parameter carries caption, sign and bound, as in "Width < 5", so the sign tells which
  // limit was broken.
  CTDbMessages::Error(DbMsg::RangeCheckError, {szFldName + QStringLiteral(" < ") + szChkValue});
}

void CTDbObject::ErrorLB(QObject* pParent, const QString& szFldName, double nChkValue) {
  ErrorLB(pParent, szFldName, BoundText(nChkValue));
}

void CTDbObject::ErrorUB(QObject*, const QString& szFldName, const QString& szChkValue) {
  CTDbMessages::Error(DbMsg::RangeCheckError, {szFldName + QStringLiteral(" > ") + szChkValue});
}

void CTDbObject::ErrorUB(QObject* pParent, const QString& szFldName, double nChkValue) {
  ErrorUB(pParent, szFldName, BoundText(nChkValue));
}

QString CTDbObject::BoundText(double nValue) {
  QString s = QString::fromLatin1(CTValueList::FormatGeneral(nValue));
  const QString sep = QLocale().decimalPoint();
  // The bound is shown as the user would type it: 2.5 becomes "2,5" where the locale has a decimal
  // comma.
  if (sep != QStringLiteral(".")) s.replace(QLatin1Char('.'), sep);
  return s;
}

bool CTDbObject::ChkLowerBound(QObject* pRsc, const QString& szField, double nValue,
                               double nLB) const {
  // A value equal to the bound passes. So does NaN, since every comparison with it is false;
  // ChkUpperBound behaves the same way.
  if (!(nValue < nLB)) return true;
  ErrorLB(pRsc, CaptionForValue(pRsc, szField), nLB);
  return false;
}

bool CTDbObject::ChkUpperBound(QObject* pRsc, const QString& szField, double nValue,
                               double nUB) const {
  if (!(nValue > nUB)) return true;
  ErrorUB(pRsc, CaptionForValue(pRsc, szField), nUB);
  return false;
}

bool CTDbObject::ChkRange(QObject* pRsc, const QString& szField, double nValue, double nLB,
                          double nUB) const {
  // The && stops at the first broken limit, so at most one message appears: 12 checked against 1
  // to 10 passes the lower test and is reported by the upper one.
  return ChkLowerBound(pRsc, szField, nValue, nLB) && ChkUpperBound(pRsc, szField, nValue, nUB);
}

// ---------------------------------------------------------------------------------------------
// Lock

void CTDbObject::StartReadOperation() { CTDbLock::Global().BeginRead(); }
// Each start needs its end on the same thread, because the lock counts read depth per thread.
// CTDbReadSection and CTDbWriteSection pair the calls by scope and also hold when an exception
// passes.
void CTDbObject::EndReadOperation() { CTDbLock::Global().EndRead(); }
void CTDbObject::StartWriteOperation() { CTDbLock::Global().BeginWrite(); }
void CTDbObject::EndWriteOperation() { CTDbLock::Global().EndWrite(); }

void CTDbObject::StartLongAction() {
  // The cursor comes first because BeginRead may have to wait for a writer. Until EndLongAction
  // other threads cannot write, while this one still can.
  CTDbMessages::ProgressSink()->ShowWaitCursor();
  CTDbLock::Global().BeginRead();
}

void CTDbObject::EndLongAction() {
  // Undone in reverse order, so waiting writers can go on before the cursor is restored.
  CTDbLock::Global().EndRead();
  CTDbMessages::ProgressSink()->RestoreCursor();
}
