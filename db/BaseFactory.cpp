/*
 * Keeps the schema tables, the list of logical databases and one storage engine per connected
 * database together, and joins them by index: a table's database id picks the slot of the engine
 * that serves it. Tables and links are registered first, then ResolveSchema completes them, and
 * only then do Connect, ConnectDatabase or OpenFile create engines from the process-wide registry
 * and attach them to the tables. When an engine goes, the tables' pointers to it are cleared
 * before it is deleted. The registry has its own mutex, and the silent flag is an atomic shared by
 * all factories.
 */
#include "db/BaseFactory.h"

#include <QSaveFile>
#include <atomic>
#include <mutex>

#include "db/DbException.h"
#include "db/DbLock.h"
#include "db/DbMessages.h"
#include "db/DbObject.h"
#include "db/FileIO.h"
#include "db/TableInfo.h"

namespace {
// A function-local static is built on first use, so engines can be registered even from static
// initialisers in other source files, whatever their order.
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}
// Read or changed only while registryMutex() is held.
std::vector<CTRegisteredEngine>& registry() {
  static std::vector<CTRegisteredEngine> r;
  return r;
}
// SetSilentMode swaps the value and returns the previous one, so a caller can restore it
// afterwards.
std::atomic<bool> g_silent{false};
}  // namespace

CTBaseFactory::CTBaseFactory(const QString& szName, int nVerMul100, int nMinVerMul100)
    : v_name(szName), v_verMul100(nVerMul100), v_minVerMul100(nMinVerMul100) {}

// The order matters: FreeEngines still walks the tables to detach them, and CollectFieldInfos
// reads the tables' field lists for fields not yet recorded, so both must run before the tables
// are destroyed.
CTBaseFactory::~CTBaseFactory() {
  v_connected = false;
  FreeEngines();
  CollectFieldInfos();
  v_tableInfo.ClearAndDestroy();
  v_allDbInfo.ClearAndDestroy();
  v_allFieldInfo.ClearAndDestroy();
  v_allLinkInfo.ClearAndDestroy();
}

// ---------------------------------------------------------------------------------------------
// Schema

void CTBaseFactory::SetTableCount(int nCount) {
  if (nCount > v_tableInfo.Count()) v_tableInfo.SetCount(nCount);
}

// A class index beyond the end grows the list, so setting index 5 in an empty list gives six
// slots. Slots can therefore be empty, and loops over the tables must expect null. A table already
// at the index is deleted, so no pointer to it may still be in use.
void CTBaseFactory::SetTableInfo(int nClsID, std::unique_ptr<CTTableInfo> pTable) {
  if (nClsID < 0) throw EListError(nClsID);
  SetTableCount(nClsID + 1);
  delete v_tableInfo.Items(nClsID);
  v_tableInfo.SetItems(nClsID, pTable.release());
}

// Null stands both for an index out of range and for a slot without a table.
CTTableInfo* CTBaseFactory::GetTableInfo(int nClsID) const {
  if (nClsID < 0 || nClsID >= v_tableInfo.Count()) return nullptr;
  return v_tableInfo.ItemAs<CTTableInfo>(nClsID);
}

CTTableInfo* CTBaseFactory::GetTableNamed(const QString& szTblName) const {
  for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>())
    if (t && t->GetTableName().compare(szTblName, Qt::CaseInsensitive) == 0) return t;
  return nullptr;
}

void CTBaseFactory::AddLinkInfo(std::unique_ptr<CTTableLink> pInf) {
  v_allLinkInfo.Add(pInf.release());
}

// Takes ownership in spite of the raw pointer, and returns it so that the caller can go on using
// the link. The link must not be registered twice, as the list would then hold it twice.
CTTableLink* CTBaseFactory::AddLinkInfo(CTTableLink* pInf) {
  v_allLinkInfo.Add(pInf);
  return pInf;
}

// Descendants share the field infos of their ancestors, so the same pointer turns up in several
// tables. The set lets each one into the owning list once, which keeps it from being deleted twice
// and makes repeated calls harmless.
void CTBaseFactory::CollectFieldInfos() {
  for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>()) {
    if (!t) continue;
    for (CTObject* f : t->GetFieldInfo())
      if (f && m_ownedFields.insert(f).second) v_allFieldInfo.Add(f);
  }
}

void CTBaseFactory::ResolveSchema() {
  // 1. Ownership of every field info, including those about to be replaced by inherited ones.
  CollectFieldInfos();

  // 2. Parents, whole passes until nothing more resolves.
  bool progress = true;
  // A child can stand before its parent in the list. If table 1 has parent 2 and table 2 has
  // parent 3, a root, the first pass resolves only 2, the second resolves 1, and the third changes
  // nothing and ends the loop. Parents that are missing or form a circle make no progress, so they
  // can't keep it running.
  while (progress) {
    progress = false;
    for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>()) {
      if (!t || t->GetParentID() < 0 || t->GetParent()) continue;
      CTTableInfo* p = GetTableInfo(t->GetParentID());
      if (!p || p == t) continue;
      if (p->GetParentID() >= 0 && !p->GetParent()) continue;  // parent not resolved yet
      t->SetParent(p);
      ObjectList& own = t->MutableFieldInfo();
      const ObjectList& inherited = p->GetFieldInfo();
      // The child may have declared fewer slots than its parent has fields. With 3 own slots and 5
      // inherited, the list grows to 5 and indexes 1 to 4 come from the parent.
      if (own.Count() < inherited.Count()) own.SetCount(inherited.Count());
      // Starts at 1 because each table keeps its own field 0. The parent is already resolved here,
      // so its list includes what it inherited itself.
      for (int i = 1; i < inherited.Count(); ++i) own.SetItems(i, inherited.Items(i));
      progress = true;
    }
  }

  // 3. The ends of every link registered on a table.
  for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>()) {
    if (!t) continue;
    for (CTTableLink* l : t->GetReferences().As<CTTableLink>()) {
      CTTableInfo* to = GetTableInfo(l->GetToClsID());
      // The near end of a link is field 0 of the table that holds it, or null when the table has
      // no fields.
      CTFieldInfo* fromField = t->GetFieldCount() > 0 ? t->FieldInfo(0) : nullptr;
      CTFieldInfo* toField = nullptr;
      // An unknown target table or a field index out of range leaves the far field null; the link
      // is still resolved with what was found.
      if (to && l->GetToFieldIx() >= 0 && l->GetToFieldIx() < to->GetFieldCount())
        toField = to->FieldInfo(l->GetToFieldIx());
      l->Resolve(to, fromField, toField);
      if (toField) toField->SetReferenceTo(l);
    }
  }

  // 4. Links that target an ancestor are incoming references of the descendants too.
  for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>()) {
    if (!t) continue;
    for (CTTableLink* l : v_allLinkInfo.As<CTTableLink>()) {
      CTTableInfo* from = l->GetFromTable();
      if (from && from != t && t->IsOfClass(from->GetTableIndex())) t->AddReference(l);
    }
  }

  // 5. Each table's references, for the engine's bookkeeping.
  for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>())
    if (t) t->IndexLinkedFields();
}

CTDbObject* CTBaseFactory::GetCachedObject(int nClsID, int nObjID) {
  CTTableInfo* t = GetTableInfo(nClsID);
  return t ? t->GetCachedObject(nObjID) : nullptr;
}

const ObjectList* CTBaseFactory::GetCachedObjects(int nClsID) const {
  CTTableInfo* t = GetTableInfo(nClsID);
  return t ? &t->GetCachedObjects() : nullptr;
}

// The engine is asked first, so CreateObject runs only for an object that it reports as existing.
// Before a connection the table has no engine and the answer is null.
std::unique_ptr<CTDbObject> CTBaseFactory::SafeCreateObject(int nClsID, int nObjID) {
  if (nObjID <= 0) return nullptr;
  CTTableInfo* t = GetTableInfo(nClsID);
  if (!t || t->IsAbstract() || !t->GetDbEngine()) return nullptr;
  if (!t->GetDbEngine()->ObjectExists(nClsID, nObjID)) return nullptr;
  return CreateObject(nClsID, nObjID);
}

// ---------------------------------------------------------------------------------------------
// Databases

LTDbInfo* CTBaseFactory::dbInfo(int nDbIx) const {
  if (nDbIx < 0 || nDbIx >= v_allDbInfo.Count()) return nullptr;
  return v_allDbInfo.ItemAs<LTDbInfo>(nDbIx);
}

int CTBaseFactory::AddDatabase(const QString& szLogicalName) {
  auto* info = new LTDbInfo;
  info->v_logicalName = szLogicalName;
  return v_allDbInfo.Add(info);
}

// The index must be one that AddDatabase returned. The name takes effect when the next engine is
// created; an engine that is already running isn't told.
void CTBaseFactory::SetDatabaseName(int nDbIx, const QString& szName) {
  LTDbInfo* i = v_allDbInfo.ItemAs<LTDbInfo>(nDbIx);
  i->v_databaseName = szName;
  // CreateEngineFor passes the opposite of this flag as bUpdate. Setting a name later clears it
  // again.
  i->v_createNew = szName.isEmpty();
}
QString CTBaseFactory::GetDatabaseName(int nDbIx) const {
  return v_allDbInfo.ItemAs<LTDbInfo>(nDbIx)->v_databaseName;
}
void CTBaseFactory::SetLogicalName(int nDbIx, const QString& szName) {
  v_allDbInfo.ItemAs<LTDbInfo>(nDbIx)->v_logicalName = szName;
}
QString CTBaseFactory::GetLogicalName(int nDbIx) const {
  return v_allDbInfo.ItemAs<LTDbInfo>(nDbIx)->v_logicalName;
}
void CTBaseFactory::SetReadOnly(int nDbIx, bool b) {
  v_allDbInfo.ItemAs<LTDbInfo>(nDbIx)->v_readOnly = b;
}
bool CTBaseFactory::GetReadOnly(int nDbIx) const {
  return v_allDbInfo.ItemAs<LTDbInfo>(nDbIx)->v_readOnly;
}
bool CTBaseFactory::GetCreateNew(int nDbIx) const {
  return v_allDbInfo.ItemAs<LTDbInfo>(nDbIx)->v_createNew;
}
void CTBaseFactory::SetGlossary(int nDbIx, IDbGlossary* pGlos) {
  v_allDbInfo.ItemAs<LTDbInfo>(nDbIx)->v_glossary = pGlos;
}
IDbGlossary* CTBaseFactory::GetGlossary(int nDbIx) const {
  return v_allDbInfo.ItemAs<LTDbInfo>(nDbIx)->v_glossary;
}

// A database has one callback, in either the short or the extended form, so setting one form
// clears the other. It is handed over in CreateEngineFor, so it must be set before the engine is
// created.
void CTBaseFactory::SetModifiedProc(int nDbIx, CTModifiedProc pProc) {
  LTDbInfo* i = v_allDbInfo.ItemAs<LTDbInfo>(nDbIx);
  i->v_modifiedProc = std::move(pProc);
  i->v_modifiedProcEx = nullptr;
}

void CTBaseFactory::SetModifiedProc(int nDbIx, CTModifiedProcEx pProc) {
  LTDbInfo* i = v_allDbInfo.ItemAs<LTDbInfo>(nDbIx);
  i->v_modifiedProcEx = std::move(pProc);
  i->v_modifiedProc = nullptr;
}

// Also null for a valid index whose slot is empty, which is how DatabaseConnected tells that a
// database has no engine.
CTDbEngine* CTBaseFactory::GetDbEngine(int nDbIx) const {
  if (!m_hasEngines || nDbIx < 0 || nDbIx >= static_cast<int>(v_allDbEngine.size())) return nullptr;
  return v_allDbEngine[static_cast<std::size_t>(nDbIx)];
}

bool CTBaseFactory::HasCapability(int nDbIx, int nCap) const {
  CTDbEngine* e = GetDbEngine(nDbIx);
  return e && e->HasCapability(nCap);
}

// ---------------------------------------------------------------------------------------------
// Engines and connection

bool CTBaseFactory::SetSilentMode(bool bSilent) { return g_silent.exchange(bSilent); }
bool CTBaseFactory::IsSilentMode() { return g_silent.load(); }

// The order of registration counts: CreateTestEngine tries the engines in that order and takes the
// first that accepts.
void CTBaseFactory::RegisterEngine(const QString& szEngineClass, CTCreateEngineFunc pFunc) {
  std::lock_guard<std::mutex> lk(registryMutex());
  registry().push_back({szEngineClass, std::move(pFunc)});
}

void CTBaseFactory::UnregisterAllEngines() {
  std::lock_guard<std::mutex> lk(registryMutex());
  registry().clear();
}

// Takes no lock itself, because RegisteredEngineClasses does and the mutex isn't recursive.
bool CTBaseFactory::IsEngineRegistered(const QString& szEngineClass) {
  return RegisteredEngineClasses().contains(szEngineClass);
}

QStringList CTBaseFactory::RegisteredEngineClasses() {
  std::lock_guard<std::mutex> lk(registryMutex());
  QStringList out;
  for (const CTRegisteredEngine& e : registry()) out << e.v_engineClass;
  return out;
}

int CTBaseFactory::RegisteredEngineCount() {
  std::lock_guard<std::mutex> lk(registryMutex());
  return static_cast<int>(registry().size());
}

// The global write lock stays held from this call until FlagEndBackup, so the two must be paired.
void CTBaseFactory::FlagStartBackup() { CTDbLock::Global().BeginWrite(); }
void CTBaseFactory::FlagEndBackup() { CTDbLock::Global().EndWrite(); }

std::unique_ptr<CTDbEngine> CTBaseFactory::CreateTestEngine(int nDbIx, bool bUseNativeLogon,
                                                            bool bUpdate) {
  std::vector<CTRegisteredEngine> engines;
  {
    std::lock_guard<std::mutex> lk(registryMutex());
    // Works on a copy, so that the creation functions run without the mutex and may use the
    // registry themselves.
    engines = registry();
  }
  // An empty registry raises, whereas engines that all refuse give null. CreateAllEngines relies
  // on the difference.
  if (engines.empty()) CTDbException::RaiseExc(excNoEngines);
  LTDbInfo* info = v_allDbInfo.ItemAs<LTDbInfo>(nDbIx);
  for (const CTRegisteredEngine& r : engines) {
    // Each engine gets a fresh copy of the name, so a change made by one that refuses doesn't
    // reach the next. Only the accepted engine's name is stored.
    QString dbName = info->v_databaseName;
    std::unique_ptr<CTDbEngine> created;
    if (r.v_func &&
        r.v_func(this, info->v_logicalName, dbName, info->v_readOnly, nDbIx, bUseNativeLogon,
                 bUpdate, created) &&
        created) {
      info->v_databaseName = dbName;
      return created;
    }
  }
  if (!IsSilentMode()) CTDbMessages::Error(DbMsg::NotAnOdbcDatabase, {info->v_logicalName});
  return nullptr;
}

std::unique_ptr<CTDbEngine> CTBaseFactory::CreateEngineFor(int nDbIx) {
  LTDbInfo* info = v_allDbInfo.ItemAs<LTDbInfo>(nDbIx);
  std::unique_ptr<CTDbEngine> e = CreateTestEngine(nDbIx, false, !info->v_createNew);
  if (!e) return nullptr;
  CTModifiedProcEx proc;
  if (info->v_modifiedProcEx) {
    proc = info->v_modifiedProcEx;
  } else if (info->v_modifiedProc) {
    CTModifiedProc simple = info->v_modifiedProc;
    // The short form takes only the modified flag, so this wrapper drops the other four arguments
    // and the engine deals with a single signature.
    proc = [simple](bool b, int, int, const QString&, int) { simple(b); };
  }
  e->SetGlossary(info->v_glossary);
  if (proc) {
    e->SetModifiedProc(proc);
    e->EnableModifiedProc(true);
    // Reports the initial unmodified state to the callback. An exception from it is swallowed, so
    // that it can't prevent the engine from being created.
    try {
      proc(false, 0, 0, QString(), DbUpdate::Saved);
    } catch (...) {
    }
  }
  return e;
}

// Safe to repeat, since empty slots are skipped and the list ends up empty. Tables are detached
// before the delete because they hold plain pointers to the engine.
void CTBaseFactory::FreeEngines() {
  for (CTDbEngine*& e : v_allDbEngine) {
    if (!e) continue;
    e->Disconnect();
    for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>())
      if (t && t->GetDbEngine() == e) t->SetDbEngine(nullptr);
    delete e;
    e = nullptr;
  }
  v_allDbEngine.clear();
  m_hasEngines = false;
}

void CTBaseFactory::AttachEnginesToTables(bool bRaise) {
  const int nDbs = static_cast<int>(v_allDbEngine.size());
  for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>()) {
    if (!t || t->IsAbstract()) continue;
    const int db = t->GetDbID();
    // With two databases the valid ids are 0 and 1, so id 2 throws. bRaise selects the kind of
    // exception: CreateAllEngines turns the plain one into false, while ConnectDatabase lets its
    // exception through to the caller.
    if (db < 0 || db >= nDbs) {
      if (bRaise) CTDbException::RaiseExc(excDbStructure);
      throw std::out_of_range("table without database");
    }
    // The slot may be empty when that database isn't connected; the table's engine is then set to
    // null.
    t->SetDbEngine(v_allDbEngine[static_cast<std::size_t>(db)]);
  }
}

bool CTBaseFactory::CreateAllEngines() {
  FreeEngines();
  // All slots exist before the first engine is made, so an engine's position equals its database
  // index and FreeEngines can clean up a half-filled list.
  v_allDbEngine.assign(static_cast<std::size_t>(v_allDbInfo.Count()), nullptr);
  m_hasEngines = true;
  try {
    for (int i = 0; i < v_allDbInfo.Count(); ++i) {
      std::unique_ptr<CTDbEngine> e = CreateEngineFor(i);
      if (!e) {
        FreeEngines();
        return false;
      }
      v_allDbEngine[static_cast<std::size_t>(i)] = e.release();
    }
    AttachEnginesToTables(false);
  } catch (const CTDbException& e) {
    FreeEngines();
    // Having no registered engine at all is passed on to the caller; any other failure becomes
    // false. The engines are freed in both cases.
    if (e.Code() == excNoEngines) throw;
    return false;
  } catch (...) {
    FreeEngines();
    return false;
  }
  return true;
}

// Runs in three stages: create all engines, connect each one, then test every concrete table
// against its engine. A failure in any stage leaves the factory disconnected with no engines.
bool CTBaseFactory::Connect(bool bShowProgress) {
  if (v_connected) throw LTBseFactExc(QStringLiteral("Database already connected"));
  Disconnect();
  if (!CreateAllEngines()) return false;
  v_connected = true;

  const bool silent = IsSilentMode();
  IDbProgressSink* progress = CTDbMessages::ProgressSink();
  bool shown = false;
  bool ok = true;
  // Tracks the database being worked on, so that the handler can name it if an exception arrives;
  // -1 means none in particular.
  int failedDb = -1;
  try {
    // Covers connecting and testing, and ends with the try block, so it is already released when
    // Disconnect runs below.
    CTDbWriteSection lock;
    for (int i = 0; ok && i < static_cast<int>(v_allDbEngine.size()); ++i) {
      failedDb = i;
      if (!v_allDbEngine[static_cast<std::size_t>(i)]->Connect(QString(), QString(), !silent))
        ok = false;
    }
    if (ok) {
      failedDb = -1;
      if (bShowProgress) {
        int nSteps = 0;
        // Counts abstract tables too, matching the loop below, which steps before it skips them.
        // With 10 slots, 2 of them empty and 3 abstract tables, there are 8 steps and 5 tests.
        for (CTObject* t : v_tableInfo)
          if (t) ++nSteps;
        progress->Begin(QStringLiteral("Progress"), DbMsg::VerifyingDatabases, nSteps);
        shown = true;
      }
      for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>()) {
        if (!t) continue;
        if (shown) progress->Step();
        if (t->IsAbstract()) continue;
        failedDb = t->GetDbID();
        if (!t->GetDbEngine()->TestTable(t, !silent)) {
          ok = false;
          break;
        }
      }
    }
  } catch (...) {
    // A connection that raised is as failed as one that answered false: no half-loaded
    // database may count as connected.
    ok = false;
    if (!silent && failedDb >= 0 && failedDb < v_allDbInfo.Count())
      CTDbMessages::Error(DbMsg::InvalidStructure, {GetLogicalName(failedDb)});
  }
  // Placed after the handler so that the progress display is closed on failure as well.
  if (shown) progress->End();
  if (!ok) {
    Disconnect();
    return false;
  }
  return true;
}

void CTBaseFactory::Disconnect() {
  v_connected = false;
  FreeEngines();
}

// Creates the engine and attaches it to the tables, but doesn't call its Connect; OpenFile does
// that next. The factory itself must already be connected.
void CTBaseFactory::ConnectDatabase(int nDbIx) {
  if (!v_connected) throw LTBseFactExc(QStringLiteral("Database not connected"));
  if (DatabaseConnected(nDbIx)) throw LTBseFactExc(QStringLiteral("Database already connected"));
  if (nDbIx < 0 || nDbIx >= v_allDbInfo.Count()) throw EListError(nDbIx);
  std::unique_ptr<CTDbEngine> e = CreateEngineFor(nDbIx);
  // No engine accepted the database. The caller learns this from DatabaseConnected or a null
  // GetDbEngine, not from an exception.
  if (!e) return;
  // A database added after Connect has no slot yet.
  if (static_cast<int>(v_allDbEngine.size()) < v_allDbInfo.Count())
    v_allDbEngine.resize(static_cast<std::size_t>(v_allDbInfo.Count()), nullptr);
  m_hasEngines = true;
  v_allDbEngine[static_cast<std::size_t>(nDbIx)] = e.release();
  AttachEnginesToTables(true);
}

// Empties the slot instead of removing it, so the other databases keep their indexes. The factory
// stays connected, which lets ConnectDatabase fill the slot again. Does nothing when there is no
// engine.
void CTBaseFactory::DisconnectDatabase(int nDbIx) {
  CTDbEngine* e = GetDbEngine(nDbIx);
  if (!e) return;
  e->Disconnect();
  for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>())
    if (t && t->GetDbEngine() == e) t->SetDbEngine(nullptr);
  delete e;
  v_allDbEngine[static_cast<std::size_t>(nDbIx)] = nullptr;
}

bool CTBaseFactory::DatabaseConnected(int nDbIx) const { return GetDbEngine(nDbIx) != nullptr; }

// ---------------------------------------------------------------------------------------------
// Files

bool CTBaseFactory::OpenFile(int nDbIx, const QString& szName, bool bFlagErrors,
                             CTDbReadReport* pReport) {
  if (pReport) pReport->Clear();
  // Must come before ConnectDatabase, which creates the engine from the stored name. The new name
  // stays stored even if opening fails.
  SetDatabaseName(nDbIx, szName);
  DisconnectDatabase(nDbIx);
  bool ok = false;
  try {
    ConnectDatabase(nDbIx);
    if (CTDbEngine* engine = GetDbEngine(nDbIx)) {
      ok = engine->Connect(QString(), QString(), bFlagErrors);
      for (CTTableInfo* t : v_tableInfo.As<CTTableInfo>()) {
        if (!ok) break;
        // Only tables served by the new engine are tested; those of other databases are left
        // alone.
        if (t && !t->IsAbstract() && t->GetDbEngine() == engine)
          ok = engine->TestTable(t, bFlagErrors);
      }
      // Copied now, on success or failure, because the report is reached through the engine, which
      // is deleted below when opening failed.
      if (pReport)
        if (const CTDbReadReport* r = engine->ReadReport()) *pReport = *r;
    }
  } catch (...) {
    DisconnectDatabase(nDbIx);
    throw;
  }
  if (!ok) DisconnectDatabase(nDbIx);
  return ok && DatabaseConnected(nDbIx);
}

bool CTBaseFactory::SaveFile(int nDbIx, bool bFlagErrors) {
  LTDbInfo* info = dbInfo(nDbIx);
  CTDbEngine* engine = GetDbEngine(nDbIx);
  // These cases answer false without a message, even with bFlagErrors: there is no file name or no
  // engine to save with.
  if (!info || info->v_databaseName.isEmpty() || !engine) return false;
  const QString fileName = info->v_databaseName;
  auto fail = [&]() {
    if (bFlagErrors) CTDbMessages::Error(DbMsg::UnableToCreateFile, {fileName});
    return false;
  };

  // Written beside the target and renamed over it only when complete, so a failed save keeps
  // the previous file; the database counts as saved only once the new file is in place.
  QSaveFile file(fileName);
  if (!CTMyFileStream::RetryOpen([&] { return file.open(QIODevice::WriteOnly); })) return fail();
  try {
    engine->WriteToStream(&file);
  } catch (...) {
    // Discards the temporary file's content, so the target keeps its previous state.
    file.cancelWriting();
    return fail();
  }
  if (!CommitSaveFile(file)) return fail();
  engine->NotifySaved();
  return true;
}

QString CTBaseFactory::GetSignature() const { return v_name + QString::number(v_verMul100); }

// Accepts the name followed by exactly three digits within the supported range. With name "Abc",
// version 105 and minimum 100, "Abc103" builds up 1, 10, 103 and passes, "Abc099" gives 99 and
// fails, and "Abc1030" fails on its length.
bool CTBaseFactory::CheckSignature(const QString& szSig) const {
  if (szSig.size() != v_name.size() + 3 || !szSig.startsWith(v_name, Qt::CaseSensitive))
    return false;
  int v = 0;
  for (int i = v_name.size(); i < szSig.size(); ++i) {
    const QChar c = szSig.at(i);
    // Compares with the plain digits 0 to 9, so digits of other scripts are refused and the
    // subtraction below stays within 0 to 9.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    v = v * 10 + (c.unicode() - '0');
  }
  return v >= v_minVerMul100 && v <= v_verMul100;
}

// Writes the bare bytes, with no length or terminator, so a reader must know the size from
// elsewhere. A null stream or an empty string writes nothing.
void CTBaseFactory::WriteString(QIODevice* pStream, const QByteArray& szStr) {
  if (pStream && !szStr.isEmpty()) pStream->write(szStr);
}
