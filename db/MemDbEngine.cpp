/*
 * Keeps a database in memory as a stack of transaction layers and serves reads, changes, undo and
 * redo from it. Changes go to the top layer; a finished transaction that changed something stays
 * as an undo step, undo moves it to the redo stack and redo moves it back. Loading and saving go
 * through the installed file format, and saving folds the layers first. Name indexes are a cache
 * beside the layers, updated as records are inserted, renamed or removed and dropped on undo, redo
 * and load. Settings entries lead from a logical name to the database file.
 */
#include "db/MemDbEngine.h"

#include <QHash>
#include <QSettings>
#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/DbLock.h"
#include "db/DbMessages.h"
#include "db/DbObject.h"
#include "db/FileIO.h"
#include "db/NameNumbers.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace {
// These settings are shared by all engines of the process. The mapping table and the file format
// are plain pointers that are not deleted here, so their owner must keep them alive while they are
// installed.
bool g_useCompression = false;
QByteArray g_compressionSignature;
int g_maxUndoDepth = 5;
bool g_autoCorrect = false;
CTMappingTable* g_nameMapping = nullptr;
CTMemDbFileFormat* g_fileFormat = nullptr;

const QString kDsnRoot = QStringLiteral("ODBC/ODBC.INI");
const QString kDriverFile = QStringLiteral("odbcjt32.dll");
// How often an entry's removal looks again for values written meanwhile.
constexpr int kRemoveRounds = 5;

std::unique_ptr<QSettings> openSettings(bool bMachine) {
  auto s = std::make_unique<QSettings>(QSettings::NativeFormat,
                                       bMachine ? QSettings::SystemScope : QSettings::UserScope,
                                       QStringLiteral("Corvane"));
  // With fallbacks on, a lookup in the user's settings could be answered from the machine's, and
  // an entry would seem to exist in a scope that does not hold it.
  s->setFallbacksEnabled(false);
  return s;
}

// The entry's group as it is spelt in the settings (names ignore case), or empty when absent.
QString findEntry(QSettings& s, const QString& szName) {
  // childGroups lists the groups directly under the current one, so the root is entered for the
  // listing and left again before full paths are used.
  s.beginGroup(kDsnRoot);
  const QStringList groups = s.childGroups();
  s.endGroup();
  for (const QString& g : groups)
    if (g.compare(szName, Qt::CaseInsensitive) == 0) return kDsnRoot + QLatin1Char('/') + g;
  return QString();
}

QString fileNamePart(const QString& szPath) {
  // lastIndexOf gives -1 for a missing separator, so a plain file name is kept whole (cut + 1 is
  // 0). In "C:\sys/odbcjt32.dll" the separators stand at 2 and 6; the later one wins and the text
  // from 7 on is returned.
  const int cut =
      std::max(szPath.lastIndexOf(QLatin1Char('\\')), szPath.lastIndexOf(QLatin1Char('/')));
  return szPath.mid(cut + 1);
}

// Whether the values of the settings can be used: a file with lines that do not parse still
// gives the values of the lines that do (and is written whole again on the next change); only
// a file that cannot be read or written at all fails.
bool usable(const QSettings& s) { return s.status() != QSettings::AccessError; }

// Whether the entry names the memory engine's driver (any folder before its file name).
bool namesOurDriver(const QSettings& s, const QString& szGroup) {
  return fileNamePart(s.value(szGroup + QStringLiteral("/Driver")).toString())
             .compare(kDriverFile, Qt::CaseInsensitive) == 0;
}
}  // namespace

CTMemDbFileFormat::~CTMemDbFileFormat() = default;

// Counts the names of one table, so that uniqueness and the largest trailing number need no walk
// over the records. Each Take must match an earlier Add of the same bytes. With records named
// "Pipe 7" and "Valve 7" the number 7 has the count 2; removing one of them leaves 1, so 7 is
// still in use.
struct CTMemDbEngine::LTNameIndex {
  int nameIx = 0;
  QHash<QString, int> names;                            // how many records carry each name
  std::map<QByteArray, int, LTNameNumberLess> numbers;  // how many names end in each number

  void Add(const QByteArray& bytes) {
    // A missing key starts at 0, so the first record with a name brings its count to 1.
    ++names[QString::fromUtf8(bytes)];
    const QByteArrayView run = TrailingNameNumber(bytes);
    if (!run.isEmpty()) ++numbers[run.toByteArray()];
  }
  void Take(const QByteArray& bytes) {
    // An entry goes as soon as its count reaches zero. The last key of the sorted numbers is
    // therefore one that some record still carries, which DoLargestNameNumber relies on.
    if (auto it = names.find(QString::fromUtf8(bytes)); it != names.end() && --it.value() <= 0)
      names.erase(it);
    const QByteArrayView run = TrailingNameNumber(bytes);
    if (run.isEmpty()) return;
    if (auto it = numbers.find(run.toByteArray()); it != numbers.end() && --it->second <= 0)
      numbers.erase(it);
  }
  const QByteArray* NameOf(const CTValueList& v) const {
    // A record with too few values has no name to count. The pointer leads to the value itself and
    // not to a copy, so callers save the bytes before they change the record.
    return nameIx < v.Count() ? &v.GetUtf8Value(nameIx) : nullptr;
  }
};

CTMemDbEngine::CTMemDbEngine(CTBaseFactory* pFactory, const QString& szLogicalName,
                             const QString& szDatabaseName, bool bReadOnly, int nEngineIndex)
    : CTDbEngine(pFactory, szLogicalName, szDatabaseName, bReadOnly, nEngineIndex) {
  if (pFactory) {
    // The slots of m_tables follow the factory's table numbers. A slot without a concrete table of
    // this database stays empty, which is what isOwnTable tests, so loops over the slots must
    // expect null.
    m_tables.SetCount(pFactory->GetTableCount());
    for (int c = 0; c < pFactory->GetTableCount(); ++c) {
      CTTableInfo* t = pFactory->GetTableInfo(c);
      if (t && !t->IsAbstract() && t->GetDbID() == nEngineIndex) m_tables.SetItems(c, t);
    }
  }
  m_tablesOfClass.resize(static_cast<std::size_t>(m_tables.Count()));
  for (int c = 0; c < m_tables.Count(); ++c) {
    const CTTableInfo* t = m_tables.ItemAs<CTTableInfo>(c);
    if (!t) continue;
    int guard = 0;  // as CTTableInfo::IsOfClass
    // Table c is entered under itself and under each ancestor, so a query for a base class finds
    // its derived tables directly. If C derives from B and B from A, then C appears in the lists
    // of C, B and A. The guard ends the walk should the parent links form a ring.
    for (const CTTableInfo* a = t; a && guard < 10000; a = a->GetParent(), ++guard) {
      const int ac = a->GetTableIndex();
      if (ac < 0 || ac >= m_tables.Count()) continue;
      std::vector<int>& of = m_tablesOfClass[static_cast<std::size_t>(ac)];
      // c only rises in the outer loop, so a repeated c could only be the last entry of the list;
      // comparing with back() is enough to keep the entries unique.
      if (of.empty() || of.back() != c) of.push_back(c);
    }
  }
  m_nameIndexes.resize(static_cast<std::size_t>(m_tables.Count()));
  // The base layer is built from m_tables, so the slots have to be filled before this. It has no
  // parent, and that is how DoCanUndo knows the bottom of the stack.
  v_transactionTop = CTTransactionLayer::CreateSimple(m_tables);
  SetCapabilities(DbCap(dbcSelectByExample) | DbCap(dbcRemoveByExample) | DbCap(dbcInheritance) |
                  DbCap(dbcUndo) | DbCap(dbcRedo) | DbCap(dbcChooseDb) | DbCap(dbcInsertWithID));
}

CTMemDbEngine::~CTMemDbEngine() {
  // This pointer owns nothing; it leads into the stack that is freed below.
  m_nullLayer = nullptr;
  v_redoTop.reset();
  v_transactionTop.reset();
}

// ---------------------------------------------------------------------------------------------
// Registration

void CTMemDbEngine::RegisterEngine() {
  CTBaseFactory::RegisterEngine(QStringLiteral("CTMemDbEngine"),
                                &CTMemDbEngine::CreateMemDbEngineForDsn);
}

QString CTMemDbEngine::DsnGroup(const QString& szDSNName) {
  return kDsnRoot + QLatin1Char('/') + szDSNName;
}

// Finds the entry of a logical name, in the user's settings first and then in the machine's, and
// makes an engine for the file it names. It returns false, leaving szDatabaseName and
// pCreatedEngine as they were, when the name is empty or unknown, the settings cannot be used, or
// the entry names another driver.
bool CTMemDbEngine::CreateMemDbEngineForDsn(CTBaseFactory* pFactory, const QString& szLogicalName,
                                            QString& szDatabaseName, bool bReadOnly,
                                            int nEngineIndex, bool, bool bUpdateDatabaseName,
                                            std::unique_ptr<CTDbEngine>& pCreatedEngine) {
  if (szLogicalName.isEmpty()) return false;
  std::unique_ptr<QSettings> s = openSettings(false);
  QString group = findEntry(*s, szLogicalName);
  if (group.isEmpty()) {
    s = openSettings(true);
    group = findEntry(*s, szLogicalName);
    if (group.isEmpty()) return false;
  }
  if (!usable(*s)) return false;
  if (!namesOurDriver(*s, group)) return false;

  QString fileName = szDatabaseName;
  // With the flag set, a given name that differs from the stored DBQ value replaces it, while an
  // empty or equal name takes the stored one; a difference in case alone does not count. Without
  // the flag the given name is used as it stands, even when it is empty.
  if (bUpdateDatabaseName) {
    const QString dbq = s->value(group + QStringLiteral("/DBQ")).toString();
    if (!fileName.isEmpty() && fileName.compare(dbq, Qt::CaseInsensitive) != 0) {
      if (!s->isWritable()) return false;
      // The entry is written whole: should another run have removed it since it was read
      // here, the file name alone would make an entry without its driver.
      s->setValue(group + QStringLiteral("/Driver"),
                  s->value(group + QStringLiteral("/Driver")).toString());
      s->setValue(group + QStringLiteral("/DBQ"), fileName);
      s->sync();
    } else {
      fileName = dbq;
    }
  }
  // A failed write in sync shows only in the status, so it is asked again before the caller's
  // variables are changed.
  if (!usable(*s)) return false;
  szDatabaseName = fileName;
  pCreatedEngine =
      std::make_unique<CTMemDbEngine>(pFactory, szLogicalName, fileName, bReadOnly, nEngineIndex);
  return true;
}

void CTMemDbEngine::CreateMinimalODBCEntry(bool bIsAdmin, const QString& szDSNName) {
  if (szDSNName.isEmpty()) return;
  // An entry that exists but does not name the driver (its driver lost while another run
  // wrote the settings at the same time, or never written) would refuse the database at every
  // start: it gets the driver, and keeps whatever else it holds.
  auto repair = [](QSettings& s, const QString& szGroup) {
    if (namesOurDriver(s, szGroup)) return;
    s.setValue(szGroup + QStringLiteral("/Driver"), kDriverFile);
    s.sync();
  };
  std::unique_ptr<QSettings> user = openSettings(false);
  QString group = findEntry(*user, szDSNName);
  // The user's entry is looked for first even for an administrator, because it is also the one
  // that CreateMemDbEngineForDsn finds first.
  if (!group.isEmpty()) return repair(*user, group);
  std::unique_ptr<QSettings> machine;
  if (bIsAdmin) {
    machine = openSettings(true);
    group = findEntry(*machine, szDSNName);
    if (!group.isEmpty()) return repair(*machine, group);
  }
  // The machine's settings were opened above in just the case that uses them here, so the pointer
  // is not null.
  QSettings& s = bIsAdmin ? *machine : *user;
  // Only the driver is written. The file name follows when CreateMemDbEngineForDsn is given one
  // and told to update the entry.
  s.setValue(DsnGroup(szDSNName) + QStringLiteral("/Driver"), kDriverFile);
  s.sync();
}

void CTMemDbEngine::DeleteMinimalODBCEntry(bool bIsAdmin, const QString& szDSNName) {
  if (szDSNName.isEmpty()) return;
  for (bool machine : {false, true}) {
    if (machine && !bIsAdmin) continue;
    std::unique_ptr<QSettings> s = openSettings(machine);
    // The settings remove the values they have read; a value another run wrote since (a file
    // name) would stay behind as an entry without its driver. Writing reads the file again,
    // so a second look finds what is left.
    for (int round = 0; round < kRemoveRounds; ++round) {
      const QString group = findEntry(*s, szDSNName);
      // An entry that nobody rewrites takes one removal, and the second look ends the loop. One
      // that keeps coming back is left after kRemoveRounds attempts, so the loop cannot run
      // forever.
      if (group.isEmpty()) break;
      s->remove(group);
      s->sync();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Class settings

bool CTMemDbEngine::UseCompression(bool bUse) { return std::exchange(g_useCompression, bUse); }
bool CTMemDbEngine::GetUseCompression() { return g_useCompression; }
void CTMemDbEngine::SetCompressionSignature(const QByteArray& szSig) {
  g_compressionSignature = szSig;
}
QByteArray CTMemDbEngine::GetCompressionSignature() { return g_compressionSignature; }
// A value outside 0 to 20 is not clamped but replaced by 5: 21 gives 5, not 20. With 0,
// DoEndTransaction folds a finished step at once and leaves nothing to undo.
void CTMemDbEngine::SetMaxUndoDepth(int n) { g_maxUndoDepth = n >= 0 && n <= 20 ? n : 5; }
int CTMemDbEngine::GetMaxUndoDepth() { return g_maxUndoDepth; }
void CTMemDbEngine::SetAutoCorrect(bool b) { g_autoCorrect = b; }
bool CTMemDbEngine::GetAutoCorrect() { return g_autoCorrect; }
void CTMemDbEngine::UseNameMappingTable(CTMappingTable* pTable) { g_nameMapping = pTable; }
CTMappingTable* CTMemDbEngine::GetNameMappingTable() { return g_nameMapping; }
bool CTMemDbEngine::GetReadExtendedStructure() { return false; }
// Returns the format installed before, so that a caller can put it back; neither of the two is
// deleted.
CTMemDbFileFormat* CTMemDbEngine::SetFileFormat(CTMemDbFileFormat* pFormat) {
  return std::exchange(g_fileFormat, pFormat);
}
CTMemDbFileFormat* CTMemDbEngine::GetFileFormat() { return g_fileFormat; }

// ---------------------------------------------------------------------------------------------
// Helpers

bool CTMemDbEngine::isOwnTable(int nClsID) const {
  return nClsID >= 0 && nClsID < m_tables.Count() && m_tables.Items(nClsID) != nullptr;
}

bool CTMemDbEngine::isOfClass(int nTableClsID, int nClsID) const {
  // The table comes from the factory and not from m_tables, so a table of another database can be
  // tested too. A missing table belongs to no class.
  const CTTableInfo* t = v_factory ? v_factory->GetTableInfo(nTableClsID) : nullptr;
  return t && t->IsOfClass(nClsID);
}

CTElemDbObject* CTMemDbEngine::findRecord(const CTDbObject* pObj) const {
  // The lookup goes by class and ID through the top layer, so it gives the engine's current record
  // and not the values pObj holds. Null means that pObj is null or its record is gone.
  return pObj ? v_transactionTop->FindObject(pObj->TableIndex(), pObj->GetID()) : nullptr;
}

CTElemDbObject* CTMemDbEngine::requireRecord(const CTDbObject* pObj) const {
  CTElemDbObject* r = findRecord(pObj);
  if (!r) CTDbException::RaiseExc(excRecNotFound);
  return r;
}

void CTMemDbEngine::checkWritable(const CTDbObject* pObj) const {
  // pObj only supplies the table name for the message and may be null, as in the call from
  // RemoveOrphans.
  if (IsReadOnly())
    CTDbException::RaiseExc(excReadOnly, pObj && pObj->GetTableInfo()
                                             ? pObj->GetTableInfo()->GetTableName()
                                             : QString());
}

QString CTMemDbEngine::objectName(const CTValueList& vals, const CTTableInfo* pTable) const {
  // Only the modified callback reads the name: none is made while nobody listens.
  if (!IsModifiedProcEnabled()) return QString();
  const int ix = pTable ? pTable->GetNameIx() : -1;
  if (ix < 1 || ix >= vals.Count()) return QString();
  const CTFieldInfo* f = pTable->FieldInfo(ix);
  return f && f->GetType() == fldUnicodeString ? vals.GetUnicodeStringValue(ix) : QString();
}

CTTableLink* CTMemDbEngine::relatedLink(const CTDbObject* pObj, int nClsID, int nFieldIx) const {
  const CTTableInfo* referring = v_factory ? v_factory->GetTableInfo(nClsID) : nullptr;
  if (referring && pObj && pObj->GetTableInfo()) {
    // These links are kept at the referenced table, so their "To" side names the referring class
    // and its field. A link declared for a base of the referring class matches as well. Without a
    // match the method raises, so callers need no null test.
    for (CTTableLink* l : pObj->GetTableInfo()->GetReferences().As<CTTableLink>())
      if (l && l->GetToFieldIx() == nFieldIx && referring->IsOfClass(l->GetToClsID())) return l;
  }
  CTDbException::RaiseExc(excDbStructure);
}

void CTMemDbEngine::collectExampleRecords(CTDbObject* pExample, ObjectList& pRecords) const {
  const int cls = pExample->TableIndex();
  for (int c = 0; c < m_tables.Count(); ++c) {
    const CTTableInfo* t = m_tables.ItemAs<CTTableInfo>(c);
    // Tables derived from the example's class are searched too, so the records found can belong to
    // several classes.
    if (t && t->IsOfClass(cls))
      v_transactionTop->AddObjectsOfClassForOpsByExample(c, pRecords, pExample->Values());
  }
}

// Removes a list of records that the caller has gathered in full, and keeps the name indexes in
// step. It follows no references itself, so whatever depends on a removed record must already be
// in deps.
void CTMemDbEngine::removeDependents(const CTDependents& deps) {
  for (std::size_t c = 0; c < deps.lists.size(); ++c) {
    LTNameIndex* names = keptNameIndex(static_cast<int>(c));
    for (int id : deps.lists[c]) {
      // Listeners are told while the record is still in place, and they get an empty name.
      NotifyModified(true, static_cast<int>(c), id, QString(), DbUpdate::Removed);
      QByteArray name;
      const CTElemDbObject* r =
          names ? v_transactionTop->FindObject(static_cast<int>(c), id) : nullptr;
      // The name is copied because the record may be gone after RemoveObject. The index gives it
      // up only when the removal succeeded, so the counts match the records.
      if (const QByteArray* n = r ? names->NameOf(r->Values()) : nullptr) name = *n;
      if (v_transactionTop->RemoveObject(static_cast<int>(c), id) && r) names->Take(name);
    }
  }
}

CTMemDbEngine::LTNameIndex* CTMemDbEngine::keptNameIndex(int nClsID) const {
  // Returns an index only if one has been built. Code that changes records uses this instead of
  // nameIndex: without an index there is nothing to update, and a later build reads the records as
  // they are by then.
  return nClsID >= 0 && nClsID < static_cast<int>(m_nameIndexes.size())
             ? m_nameIndexes[static_cast<std::size_t>(nClsID)].get()
             : nullptr;
}

// Builds the index on first need with one walk over the table and returns the kept one afterwards.
// Callers hold m_keptMutex, since two readers could otherwise build it at the same time. Null
// tells the caller to find the answer without an index.
CTMemDbEngine::LTNameIndex* CTMemDbEngine::nameIndex(int nClsID) {
  if (!isOwnTable(nClsID)) return nullptr;
  std::unique_ptr<LTNameIndex>& kept = m_nameIndexes[static_cast<std::size_t>(nClsID)];
  if (kept) return kept.get();
  const CTTableInfo* t = m_tables.ItemAs<CTTableInfo>(nClsID);
  const int ix = t->GetNameIx();
  const CTFieldInfo* f = ix > 0 ? t->FieldInfo(ix) : nullptr;
  // A translated name is counted as it is shown, which changes with the glossary.
  if (!f || f->GetType() != fldUnicodeString || f->GetMultilingual()) return nullptr;
  auto made = std::make_unique<LTNameIndex>();
  made->nameIx = ix;
  v_transactionTop->ForEachObjectOfClass(nClsID, [&](const CTElemDbObject* r) {
    if (const QByteArray* n = made->NameOf(r->Values())) made->Add(*n);
  });
  // The index is kept only once it is complete, so an exception during the walk leaves no
  // half-counted one behind.
  kept = std::move(made);
  return kept.get();
}

void CTMemDbEngine::forgetNameIndexes() {
  std::lock_guard<std::mutex> g(m_keptMutex);
  // Used where many records may change at once. The indexes are not corrected but dropped, and
  // nameIndex builds each anew when it is next asked for.
  for (std::unique_ptr<LTNameIndex>& x : m_nameIndexes) x.reset();
}

// Prepares for a change. Outside a transaction the change has no layer of its own and would mix
// with the last undo step, so the history is folded into one layer and the redo steps are freed.
// Inside a transaction nothing happens here, because the open layer receives the change.
void CTMemDbEngine::CollapseUndoStack() {
  if (v_nestedTransactions > 0) return;
  v_transactionTop->Fold();
  freeRedo();
}

// ---------------------------------------------------------------------------------------------
// Connection and the file

bool CTMemDbEngine::DoConnect(const QString&, const QString&, bool bMustFlagErrors) {
  const QString fileName = GetDatabaseName();
  // A database without a file name starts empty and counts as connected at once.
  if (fileName.isEmpty()) {
    SetConnected(true);
    return true;
  }
  std::unique_ptr<CTMyFileStream> file;
  try {
    file = std::make_unique<CTMyFileStream>(fileName, FileMode::ReadShared);
  } catch (...) {
    if (bMustFlagErrors) CTDbMessages::Error(DbMsg::UnableToOpenFile, {fileName});
    // The result is false whether or not a message was shown; bMustFlagErrors decides only about
    // messages.
    return false;
  }
  if (ReadStream(file.get()) != 0) {
    if (bMustFlagErrors) CTDbMessages::Error(DbMsg::InvalidStructure, {fileName});
    return false;
  }
  if (bMustFlagErrors) m_readReport.ShowWarnings(fileName);
  SetConnected(true);
  return true;
}

int CTMemDbEngine::ReadStream(QIODevice* pStream) {
  m_droppedAtRead = 0;
  m_readReport.Clear();
  int r = -1;
  if (!g_fileFormat) {
    m_readReport.failedCheck = QStringLiteral("no file format installed");
  } else {
    // The user sees one message for every failure; the report tells a damaged file from a
    // failure of the program.
    try {
      // Any result other than 0 becomes -1, so callers see one of two values.
      r = g_fileFormat->ReadStream(*this, pStream) == 0 ? 0 : -1;
      m_readReport = g_fileFormat->LastReport();
    } catch (const std::exception& e) {
      r = -1;
      m_readReport.failedCheck = QString::fromLocal8Bit(e.what());
      m_readReport.unexpected = true;
    } catch (...) {
      r = -1;
      m_readReport.failedCheck = QStringLiteral("an exception of unknown type");
      m_readReport.unexpected = true;
    }
  }
  if (r != 0) {
    // Whatever part of the file was read goes again: a database is read whole or not at all.
    m_nullLayer = nullptr;
    // The count is reset together with both stacks. A count left above zero would make later
    // changes pass for parts of an open transaction that has no layer.
    v_nestedTransactions = 0;
    v_redoTop.reset();
    v_transactionTop = CTTransactionLayer::CreateSimple(m_tables);
    forgetNameIndexes();
    return -1;
  }
  forgetNameIndexes();
  m_droppedAtRead = g_fileFormat->DroppedRecords();
  return 0;
}

QString CTMemDbEngine::DoGetTypeString() {
  // The message table may give an empty text, and the English words then stand in.
  const QString s = CTDbMessages::Text(DbMsg::TextFile);
  return s.isEmpty() ? QStringLiteral("Text file") : s;
}

void CTMemDbEngine::DoWriteToStream(QIODevice* pStream) {
  if (!g_fileFormat) {
    CTDbEngine::DoWriteToStream(pStream);  // raises: nothing can write this database
    return;
  }
  // A save ends the undo history. It writes the database without what an open null
  // transaction changed: those changes are dropped when it ends, so they must not outlive it in
  // a file either. The null layer stays on top of the folded layers below it.
  CTTransactionLayer* saved = SavedLayer();
  // Folding has to come before Optimize(true), which drops deletion markers: with older layers
  // still below, a removed record would show again.
  saved->Fold();
  saved->Optimize(true);
  g_fileFormat->WriteStream(*this, pStream);
  freeRedo();
  // "Saved" is announced by whoever completes the file (CTBaseFactory::SaveFile), once the new
  // file has replaced the old one: the bytes written here may still fail to reach the disk.
}

// ---------------------------------------------------------------------------------------------
// Reading

bool CTMemDbEngine::DoObjectExists(int nClsID, int nObjID) {
  return v_transactionTop->FindObject(nClsID, nObjID) != nullptr;
}

void CTMemDbEngine::DoGetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream) {
  CTElemDbObject* r = requireRecord(pObj);
  // Index 0 is refused just like one past the end.
  if (nFieldIx < 1 || nFieldIx >= r->Values().Count()) CTDbException::RaiseExc(excDbStructure);
  r->Values().GetBinaryValue(nFieldIx, pStream);
}

std::unique_ptr<ObjectList> CTMemDbEngine::DoAllObjects(
    int nClsID, const CTDbObjectProgressIndicator& pCallback) {
  auto lst = std::make_unique<ObjectList>();
  ObjectList recs;
  v_transactionTop->AddObjectsOfClass(nClsID, recs);
  // recs borrows the engine's records, while lst receives newly made objects for the caller.
  for (CTElemDbObject* r : recs.As<CTElemDbObject>()) {
    lst->Add(v_factory->CreateObject(nClsID, r->GetID()).release());
    if (pCallback) pCallback();
  }
  return lst;
}

// Passes the engine's own values by reference, so a walk over a large table makes no object per
// record.
void CTMemDbEngine::DoForEachRecordValues(int nClsID,
                                          const std::function<void(const CTValueList&)>& f) {
  v_transactionTop->ForEachObjectOfClass(nClsID, [&](const CTElemDbObject* r) { f(r->Values()); });
}

int CTMemDbEngine::DoCountObjects(int nClsID) {
  return v_transactionTop->CountObjectsOfClass(nClsID);
}

void CTMemDbEngine::DoReadObjectValues(CTDbObject* pObj) {
  CTElemDbObject* r = requireRecord(pObj);
  pObj->Values().CopyValues(r->Values(), 1, true, false);
}

// Answers an exact question about the name field from the name index and everything else by a walk
// over the table. The object's own record does not count: if one record is named "A" and it is
// that of pObj, n drops from 1 to 0 and "A" is still unique.
bool CTMemDbEngine::DoIsUniqueValue(CTDbObject* pObj, int nFieldIx, const QString& szVal,
                                    bool bIgnoreCase) {
  const int cls = pObj->TableIndex();
  if (!bIgnoreCase && nFieldIx > 0) {
    std::lock_guard<std::mutex> g(m_keptMutex);
    if (const LTNameIndex* x = nameIndex(cls); x && x->nameIx == nFieldIx) {
      int n = x->names.value(szVal);
      if (n > 0) {
        // The stored name decides here, not a changed one that pObj may hold without having
        // written it yet.
        const CTElemDbObject* self = findRecord(pObj);
        const QByteArray* own = self ? x->NameOf(self->Values()) : nullptr;
        if (own && QString::fromUtf8(*own) == szVal) --n;
      }
      return n <= 0;
    }
  }
  const Qt::CaseSensitivity cs = bIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
  bool unique = true;
  v_transactionTop->ForEachObjectOfClass(cls, [&](const CTElemDbObject* r) {
    // The walk cannot be ended from inside, so after the first match the remaining calls return at
    // once.
    if (!unique || r->GetID() == pObj->GetID() || nFieldIx < 0 || nFieldIx >= r->Values().Count())
      return;
    if (r->Values().GetUnicodeStringValue(nFieldIx).compare(szVal, cs) == 0) unique = false;
  });
  return unique;
}

QByteArray CTMemDbEngine::DoLargestNameNumber(int nClsID, int nExceptID) {
  {
    std::lock_guard<std::mutex> g(m_keptMutex);
    if (const LTNameIndex* x = nameIndex(nClsID)) {
      if (x->numbers.empty()) return QByteArray();
      // The map is sorted by number, so its last key is the largest; std::prev needs the test for
      // an empty map above.
      auto largest = std::prev(x->numbers.end());
      // The record left out may be the only one that carries the largest number.
      if (largest->second == 1) {
        // If 3 and 8 are each carried once, leaving out the record that ends in 8 gives 3. If two
        // records end in 8, the other one still carries it, so 8 stays the answer and no lookup is
        // needed.
        const CTElemDbObject* self =
            nExceptID > 0 ? v_transactionTop->FindObject(nClsID, nExceptID) : nullptr;
        const QByteArray* own = self ? x->NameOf(self->Values()) : nullptr;
        if (own && CompareNameNumbers(TrailingNameNumber(*own), largest->first) == 0) {
          if (largest == x->numbers.begin()) return QByteArray();
          --largest;
        }
      }
      return largest->first;
    }
  }
  // This table has no index, so the base class works the answer out. The mutex is released by now,
  // which lets the base class call back into methods that take it.
  return CTDbEngine::DoLargestNameNumber(nClsID, nExceptID);
}

std::unique_ptr<CTDbObject> CTMemDbEngine::DoGetRelatedObject(CTDbObject* pObj, int nFieldIx) {
  CTElemDbObject* r = requireRecord(pObj);
  const CTTableInfo* t = r->TblInfo();
  // A reference fills two neighbouring values, the class ID at nFieldIx and the object ID after
  // it, so both must lie within the fields. With 10 fields the last index allowed is 8.
  const CTFieldInfo* f =
      nFieldIx >= 1 && nFieldIx + 1 < t->GetFieldCount() ? t->FieldInfo(nFieldIx) : nullptr;
  const CTTableLink* link = f ? f->GetReferenceTo() : nullptr;
  if (!link) CTDbException::RaiseExc(excDbStructure);
  const int cls = r->Values().GetIntegerValue(nFieldIx);
  const int id = r->Values().GetIntegerValue(nFieldIx + 1);
  // An object ID below 1 stands for an empty reference, which is no error.
  if (id < 1) return nullptr;
  std::unique_ptr<CTDbObject> o = v_factory->SafeCreateObject(cls, id);
  // A missing target raises only when the link demands integrity; otherwise the caller gets null,
  // just as for an empty reference.
  if (!o && link->HasRefIntegrity()) CTDbException::RaiseExc(excRecNotFound);
  return o;
}

std::unique_ptr<ObjectList> CTMemDbEngine::DoGetRelatedObjects(CTDbObject* pObj, int nClsID,
                                                               int nFieldIx, const ObjectList*,
                                                               CTDbObjectFilter* pFilter,
                                                               bool bFirstOnly, bool& bUnsorted) {
  // An object of this database has a record whose referrer list gives the answer directly. An
  // object of another database has none here, so the referring tables are scanned for its class
  // and ID. The order is that of the lists or tables, hence unsorted.
  bUnsorted = true;
  auto lst = std::make_unique<ObjectList>();
  if (isOwnTable(pObj->TableIndex())) {
    const CTTableLink* link = relatedLink(pObj, nClsID, nFieldIx);
    const CTElemDbObject* rec = requireRecord(pObj);
    // Entries whose record is gone are passed over (queries run under the shared side of the
    // lock and leave the lists alone).
    const ObjectList& refs = rec->Referrers();
    for (int i = 0; i < refs.Count(); ++i) {
      const CTDbRelation* e = refs.ItemAs<CTDbRelation>(i);
      // The entry must come through the very link that was asked for, and from nClsID or a class
      // derived from it.
      if (e->v_model != link || (e->v_refClsID != nClsID && !isOfClass(e->v_refClsID, nClsID)))
        continue;
      const CTElemDbObject* r = v_transactionTop->FindObject(e->v_refClsID, e->v_refObjID);
      if (!r || (pFilter && !pFilter->Accepts(r->Values()))) continue;
      lst->Add(v_factory->CreateObject(e->v_refClsID, e->v_refObjID).release());
      if (bFirstOnly) break;
    }
    return lst;
  }
  const int myCls = pObj->TableIndex();
  const int myID = pObj->GetID();
  auto scan = [&](int c) {
    ObjectList recs;
    v_transactionTop->AddObjectsOfClass(c, recs);
    for (CTElemDbObject* r : recs.As<CTElemDbObject>()) {
      const CTValueList& v = r->Values();
      // The number of values follows from the table's fields, so an index that does not fit one
      // record ends the scan of the whole table.
      if (nFieldIx < 1 || nFieldIx + 1 >= v.Count()) break;
      if (v.GetIntegerValue(nFieldIx) != myCls || v.GetIntegerValue(nFieldIx + 1) != myID) continue;
      if (pFilter && !pFilter->Accepts(v)) continue;
      lst->Add(v_factory->CreateObject(c, r->GetID()).release());
    }
  };
  // The constructor has already listed the tables of each class with those derived from it; only
  // an ID outside that range needs a test of every table.
  if (nClsID >= 0 && nClsID < static_cast<int>(m_tablesOfClass.size())) {
    for (int c : m_tablesOfClass[static_cast<std::size_t>(nClsID)]) scan(c);
  } else {
    for (int c = 0; c < m_tables.Count(); ++c) {
      const CTTableInfo* t = m_tables.ItemAs<CTTableInfo>(c);
      if (t && t->IsOfClass(nClsID)) scan(c);
    }
  }
  return lst;
}

// Finds the highest sequence number among the records that refer to pObj. The number is the value
// after the reference pair: class at nFieldIx, object at nFieldIx + 1, number at nFieldIx + 2.
// Referrers numbered 1, 2 and 5 give 5; without referrers the result is -1.
int CTMemDbEngine::DoGetMaxSequenceNr(CTDbObject* pObj, int nClsID, int nFieldIx) {
  if (!isOwnTable(pObj->TableIndex()))
    return CTDbEngine::DoGetMaxSequenceNr(pObj, nClsID, nFieldIx);
  const CTTableLink* link = relatedLink(pObj, nClsID, nFieldIx);
  const CTElemDbObject* rec = requireRecord(pObj);
  // The record keeps the answer until a referrer of the link comes, goes or is renumbered.
  std::lock_guard<std::mutex> g(m_keptMutex);
  if (std::optional<int> kept = rec->KeptMaxSequenceNr(link, nClsID, nFieldIx)) return *kept;
  int best = -1;
  std::map<int, int> counts;
  bool complete = true;  // every entry of the link counted
  for (const CTDbRelation* e : rec->Referrers().As<CTDbRelation>()) {
    if (e->v_model != link || (e->v_refClsID != nClsID && !isOfClass(e->v_refClsID, nClsID)))
      continue;
    const CTElemDbObject* r = v_transactionTop->FindObject(e->v_refClsID, e->v_refObjID);
    if (r && nFieldIx + 2 < r->Values().Count()) {
      const int n = r->Values().GetIntegerValue(nFieldIx + 2);
      best = std::max(best, n);
      ++counts[n];
    } else {
      complete = false;
    }
  }
  // If an entry had no record or too few values, the counts would lack it, so they are not kept
  // and the next call counts again.
  if (complete) rec->KeepSequenceNrs(link, nClsID, nFieldIx, std::move(counts));
  return best;
}

std::unique_ptr<ObjectList> CTMemDbEngine::DoSelectObjectsByExample(
    CTDbObject* pExample, const QStringList*, bool& bUnsorted,
    const CTDbObjectProgressIndicator& pCallback) {
  bUnsorted = true;
  auto lst = std::make_unique<ObjectList>();
  ObjectList recs;
  collectExampleRecords(pExample, recs);
  for (CTElemDbObject* r : recs.As<CTElemDbObject>()) {
    // Each object is made with the class of its own record, since matches can come from tables
    // derived from the example's.
    lst->Add(v_factory->CreateObject(r->TableIndex(), r->GetID()).release());
    if (pCallback) pCallback();
  }
  return lst;
}

// ---------------------------------------------------------------------------------------------
// Changes

void CTMemDbEngine::DoSetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream) {
  checkWritable(pObj);
  // Raises for a missing record before the history is folded, so such a call costs no undo steps.
  requireRecord(pObj);
  CollapseUndoStack();
  if (!v_transactionTop->UpdateBinary(pObj->TableIndex(), pObj->GetID(), nFieldIx, pStream))
    CTDbException::RaiseExc(excRecNotFound);
  NotifyModified(true, pObj->TableIndex(), pObj->GetID(),
                 objectName(pObj->Values(), pObj->GetTableInfo()), DbUpdate::Updated);
}

void CTMemDbEngine::DoPurgeTable(int nClsID) {
  // Dropping the deletion markers inside a transaction would bring the older versions below
  // back to light.
  if (v_nestedTransactions > 0)
    CTDbException::RaiseExc(excNotCapable, QStringLiteral("Purge table inside a transaction"));
  CTElemDbObjectMap* m = v_transactionTop->Map(nClsID);
  // A class without a map in the top layer has nothing to purge.
  if (!m) return;
  if (IsReadOnly()) CTDbException::RaiseExc(excReadOnly, m->TblInfo()->GetTableName());
  ObjectList recs;
  v_transactionTop->AddObjectsOfClass(nClsID, recs);
  // Records that depend on the purged ones go as well, in other tables too. The whole list is
  // gathered before the first removal, and dependents are followed just for records newly added to
  // it.
  CTDependents deps;
  for (CTElemDbObject* r : recs.As<CTElemDbObject>())
    if (deps.Add(nClsID, r->GetID())) r->AddDependents(v_transactionTop.get(), deps);
  CollapseUndoStack();
  removeDependents(deps);
  v_transactionTop->Optimize(true);
  // The map is fetched again because folding may have put another one in its place. The ID counter
  // then falls back to the largest ID still present, so an emptied table starts its numbering
  // anew.
  m = v_transactionTop->Map(nClsID);
  m->SetMaxID(static_cast<int>(m->GetLargestID()));
}

void CTMemDbEngine::DoInsertObjectValues(CTDbObject* pObj) {
  checkWritable(pObj);
  const int cls = pObj->TableIndex();
  if (!v_transactionTop->Map(cls)) CTDbException::RaiseExc(excDbStructure);
  // An ID of 0 asks the table for its next number. A positive ID is used as given and must not be
  // taken yet.
  const int id = pObj->GetID();
  // A negative ID would be stored, saved, and then refuse to load.
  if (id < 0) CTDbException::RaiseExc(excIDOutOfRange, QString::number(id));
  // Refused before the undo history is touched; the map refuses it as well.
  if (id == 0 && v_transactionTop->Map(cls)->GetMaxID() == std::numeric_limits<int>::max())
    CTDbException::RaiseExc(excIDOutOfRange,
                            QStringLiteral("%1 + 1").arg(std::numeric_limits<int>::max()));
  if (id != 0 && v_transactionTop->FindObject(cls, id))
    CTDbException::RaiseExc(excIDUsed, QString::number(id));
  CollapseUndoStack();
  CTElemDbObject* r = v_transactionTop->InsertObject(cls, pObj->Values());
  if (!r) return;
  // The name is read from the stored record, and it is counted only if an index has already been
  // built.
  if (LTNameIndex* names = keptNameIndex(cls))
    if (const QByteArray* n = names->NameOf(r->Values())) names->Add(*n);
  NotifyModified(true, cls, r->GetID(), objectName(pObj->Values(), pObj->GetTableInfo()),
                 DbUpdate::Inserted);
}

void CTMemDbEngine::DoRemoveObjectCascade(CTDbObject* pObj) {
  checkWritable(pObj);
  const CTElemDbObject* r = findRecord(pObj);
  // A record that is already gone counts as removed, and the undo history stays as it is.
  if (!r) return;
  // The list holds class and object IDs and no pointers, so it stays valid when the fold below
  // replaces records.
  CTDependents deps;
  deps.Add(pObj->TableIndex(), pObj->GetID());
  r->AddDependents(v_transactionTop.get(), deps);
  CollapseUndoStack();
  removeDependents(deps);
}

void CTMemDbEngine::DoUpdateObjectValues(CTDbObject* pObj) {
  checkWritable(pObj);
  CollapseUndoStack();
  // A changed name leaves the kept names for the new one.
  LTNameIndex* names = keptNameIndex(pObj->TableIndex());
  QByteArray before;
  if (names) {
    const CTElemDbObject* r = findRecord(pObj);
    const QByteArray* was = r ? names->NameOf(r->Values()) : nullptr;
    const QByteArray* now = names->NameOf(pObj->Values());
    if (was && now && *was != *now)
      before = *was;
    else
      names = nullptr;  // the name stays
  }
  if (!v_transactionTop->UpdateObject(pObj->TableIndex(), pObj->GetID(), pObj->Values()))
    CTDbException::RaiseExc(excRecNotFound);
  // The index changes only after the update has succeeded; if it raises, the counts still match
  // the records. Renaming "P1" to "P2" takes one "P1" away and adds one "P2".
  if (names) {
    names->Take(before);
    names->Add(*names->NameOf(pObj->Values()));
  }
  NotifyModified(true, pObj->TableIndex(), pObj->GetID(),
                 objectName(pObj->Values(), pObj->GetTableInfo()), DbUpdate::Updated);
}

void CTMemDbEngine::DoSetReference(CTDbObject* pObj, int nFieldIx, int nToClsID, int nToObjID) {
  checkWritable(pObj);
  CollapseUndoStack();
  // Only a reference changes here, so the name index needs no update.
  if (!v_transactionTop->UpdateObjectREF(pObj->TableIndex(), pObj->GetID(), nFieldIx, nToClsID,
                                         nToObjID))
    CTDbException::RaiseExc(excRecNotFound);
  NotifyModified(true, pObj->TableIndex(), pObj->GetID(),
                 objectName(pObj->Values(), pObj->GetTableInfo()), DbUpdate::Updated);
}

void CTMemDbEngine::DoRemoveObjectsByExample(CTDbObject* pExample) {
  checkWritable(pExample);
  ObjectList recs;
  collectExampleRecords(pExample, recs);
  // Without a match nothing is folded, so the undo steps survive.
  if (recs.IsEmpty()) return;
  CTDependents deps;
  for (CTElemDbObject* r : recs.As<CTElemDbObject>())
    if (deps.Add(r->TableIndex(), r->GetID())) r->AddDependents(v_transactionTop.get(), deps);
  CollapseUndoStack();
  removeDependents(deps);
}

void CTMemDbEngine::RemoveOrphans() {
  // This method takes the write section itself, unlike the Do methods above.
  CTDbWriteSection lock;
  checkWritable(nullptr);
  // Gathers the orphans of each own table together with everything that depends on them, and
  // changes no record.
  auto collect = [&](CTDependents& deps) {
    for (int c = 0; c < m_tables.Count(); ++c) {
      if (!m_tables.Items(c)) continue;
      ObjectList recs;
      v_transactionTop->AddOrphans(c, recs);
      for (CTElemDbObject* r : recs.As<CTElemDbObject>())
        if (deps.Add(c, r->GetID())) r->AddDependents(v_transactionTop.get(), deps);
    }
  };
  // The first pass only asks whether there is anything to remove, so a call that finds no orphans
  // keeps the undo history. The second pass gathers again, because folding may have changed the
  // records that the first one saw.
  CTDependents probe;
  collect(probe);
  if (probe.Count() == 0) return;
  CollapseUndoStack();
  CTDependents deps;
  collect(deps);
  removeDependents(deps);
}

// ---------------------------------------------------------------------------------------------
// Transactions, undo and redo

void CTMemDbEngine::DoStartTransaction(int nMsgID, int nAppUpdateCode, bool bCanRedo,
                                       int nUpdateClsID, int nUpdateObjID) {
  // Starts a step or joins one. A nested start adds its update code bits to the open layer and
  // raises the count; an outermost start normally puts a new layer on the stack.
  CTTransactionLayer* top = v_transactionTop.get();
  if (v_nestedTransactions > 0) {
    top->SetAppUpdateCode(top->GetAppUpdateCode() | nAppUpdateCode);
  } else {
    // A step for the same single object and with the same update code as the top layer joins that
    // layer, so repeated edits of one object are undone together. An object ID of 0 names no
    // single object and gets its own layer.
    m_ownLayer = nUpdateObjID == 0 || nUpdateClsID != top->SingleClsID() ||
                 nUpdateObjID != top->SingleObjID() || nAppUpdateCode != top->GetAppUpdateCode();
    if (m_ownLayer)
      v_transactionTop = std::make_unique<CTTransactionLayer>(m_tables, std::move(v_transactionTop),
                                                              nMsgID, nAppUpdateCode, bCanRedo,
                                                              nUpdateClsID, nUpdateObjID);
    // Nothing can be redone once a new step starts; the stack is kept until the step ends, so
    // that a step taken back leaves it as it was.
    m_pendingRedo = std::move(v_redoTop);
  }
  ++v_nestedTransactions;
}

void CTMemDbEngine::DoEndTransaction() {
  if (v_nestedTransactions <= 0) return;
  if (--v_nestedTransactions > 0) return;
  if (m_nullLayer) {
    // The outermost bracket was a null transaction.
    ++v_nestedTransactions;
    // This call lowers the count itself, which is why it was raised again just before.
    EndNullTransaction();
    return;
  }
  // The step is complete, so the redo steps set aside at its start are now dropped.
  m_pendingRedo.reset();
  const bool any = v_transactionTop->Optimize(false);
  if (!any && v_transactionTop->GetParent()) {
    // A step that changed nothing leaves no undo entry. Its layer is taken off, but the IDs it
    // handed out are passed down so that they are not given out again.
    std::unique_ptr<CTTransactionLayer> below = v_transactionTop->TakeParent();
    below->TakeMaxIDs(*v_transactionTop);
    v_transactionTop = std::move(below);
  } else if (m_ownLayer) {
    // At most the maximum undo depth of layers stays above the base.
    CTTransactionLayer* l = v_transactionTop.get();
    // With a depth of 5 the walk reaches the sixth layer from the top, which takes in everything
    // below it and becomes the new base. A shorter stack ends in null and stays as it is.
    for (int d = 0; d < g_maxUndoDepth && l; ++d) l = l->GetParent();
    if (l) l->Fold();
  }
  m_ownLayer = false;
}

void CTMemDbEngine::DoAbortTransaction() {
  if (v_nestedTransactions <= 0) return;
  // A nested abort acts as an ordinary end, so its changes stay with the enclosing step, and a
  // caller cannot count on them being taken back.
  if (v_nestedTransactions > 1 || m_nullLayer || !m_ownLayer || !v_transactionTop->GetParent()) {
    // Nested, inside a null transaction (which drops everything anyway), or merged into the
    // layer below: there is no layer of this step alone to take back.
    DoEndTransaction();
    return;
  }
  --v_nestedTransactions;
  m_ownLayer = false;
  // Rolled back like an undone layer, so the referrer lists below are as they were; the IDs it
  // handed out stay used.
  v_transactionTop->Rollback();
  std::unique_ptr<CTTransactionLayer> below = v_transactionTop->TakeParent();
  below->TakeMaxIDs(*v_transactionTop);
  v_transactionTop = std::move(below);
  v_redoTop = std::move(m_pendingRedo);
}

// Opens a trial whose changes are thrown away at its end. An outermost call gets a layer of its
// own, remembered in m_nullLayer. Inside an open transaction only the count rises, and the changes
// share the fate of that transaction. The redo stack is not set aside.
void CTMemDbEngine::StartNullTransaction() {
  CTDbWriteSection lock;
  if (v_nestedTransactions == 0) {
    v_transactionTop = std::make_unique<CTTransactionLayer>(m_tables, std::move(v_transactionTop),
                                                            0, 0, true, 0, 0);
    m_nullLayer = v_transactionTop.get();
  }
  ++v_nestedTransactions;
}

void CTMemDbEngine::EndNullTransaction() {
  CTDbWriteSection lock;
  if (v_nestedTransactions <= 0) return;
  if (--v_nestedTransactions > 0) return;
  CTTransactionLayer* nullLayer = std::exchange(m_nullLayer, nullptr);
  // The layer is dropped only if it is still on top and has a parent, because the stack must not
  // be left without a layer.
  if (!nullLayer || v_transactionTop.get() != nullLayer || !v_transactionTop->GetParent()) return;
  // Rolled back like an undone layer, so the referrer lists below are as they were; the IDs it
  // handed out stay used.
  v_transactionTop->Rollback();
  // The name indexes have counted the changes that were just dropped.
  forgetNameIndexes();
  std::unique_ptr<CTTransactionLayer> below = v_transactionTop->TakeParent();
  below->TakeMaxIDs(*v_transactionTop);
  v_transactionTop = std::move(below);
}

bool CTMemDbEngine::DoCanUndo(int& nMsgID) {
  // The base layer has no parent and is not a step, so it cannot be undone. nMsgID is set only
  // when the answer is true.
  if (IsReadOnly() || v_nestedTransactions > 0 || !v_transactionTop->GetParent()) return false;
  nMsgID = v_transactionTop->GetDescription();
  return true;
}

bool CTMemDbEngine::DoCanRedo(int& nMsgID) {
  // An open transaction blocks redo as it blocks undo, since the top layer is then still being
  // filled.
  if (IsReadOnly() || v_nestedTransactions > 0 || !v_redoTop) return false;
  nMsgID = v_redoTop->GetDescription();
  return true;
}

// Moves the top layer to the redo stack and returns its update code, or 0 when nothing can be
// undone. With layers A, B and C, C on top, A and B remain and C becomes the next step to redo.
// Rollback runs while the layer still sits on its parent, since it puts the referrer lists below
// back in order.
int CTMemDbEngine::DoUndo() {
  int msg = 0;
  if (!DoCanUndo(msg)) return 0;
  v_transactionTop->Rollback();
  forgetNameIndexes();
  std::unique_ptr<CTTransactionLayer> undone = std::move(v_transactionTop);
  v_transactionTop = undone->TakeParent();
  // IDs stay used after an undo: if the undone step handed out 12, the next insert gets 13.
  v_transactionTop->TakeMaxIDs(*undone);
  undone->SetParent(std::move(v_redoTop));
  v_redoTop = std::move(undone);
  // The code is read now because freeRedo may delete the layer in the next statement.
  const int code = v_redoTop->GetAppUpdateCode();
  // A layer that cannot be redone takes the rest of the redo stack with it, because those later
  // steps build on its changes.
  if (!v_redoTop->CanRedo()) freeRedo();
  return code;
}

// The reverse of DoUndo: the step undone last goes back on top, and its update code is returned,
// or 0 when there is none. The layer is set on its parent before Redo runs, so its changes are
// applied above the layers they were made on.
int CTMemDbEngine::DoRedo() {
  int msg = 0;
  if (!DoCanRedo(msg)) return 0;
  std::unique_ptr<CTTransactionLayer> layer = std::move(v_redoTop);
  v_redoTop = layer->TakeParent();
  // The layer learns of IDs handed out while it was undone, so a later insert does not repeat one.
  layer->TakeMaxIDs(*v_transactionTop);
  layer->SetParent(std::move(v_transactionTop));
  v_transactionTop = std::move(layer);
  v_transactionTop->Redo();
  forgetNameIndexes();
  return v_transactionTop->GetAppUpdateCode();
}

QString CTMemDbEngine::DebugDump() const {
  // The read section keeps other threads from moving layers between the stacks while both are
  // listed.
  CTDbReadSection lock;
  QString s = QStringLiteral("Undo stack (%1 open)\n").arg(v_nestedTransactions) +
              v_transactionTop->DebugDump();
  if (v_redoTop) s += QStringLiteral("Redo stack\n") + v_redoTop->DebugDump();
  return s;
}
