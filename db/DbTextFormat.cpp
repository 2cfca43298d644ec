#include "db/DbTextFormat.h"

#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "db/BaseFactory.h"
#include "db/CompressionStreams.h"
#include "db/Cp1252.h"
#include "db/DbException.h"
#include "db/DbMessages.h"
#include "db/ElemDbObject.h"
#include "db/FileIO.h"
#include "db/MappingTable.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

// ---------------------------------------------------------------------------------------------
// Stores

IDbTextStore::~IDbTextStore() = default;

void IDbTextStore::ForEachRecordToChange(int nClsID, const std::function<void(CTValueList&)>& f) {
  std::vector<int> ids;
  ForEachRecord(nClsID, [&](const CTValueList& v) { ids.push_back(v.GetIntegerValue(0)); });
  for (int id : ids)
    if (CTValueList* v = RecordValues(nClsID, id)) f(*v);
}
void IDbTextStore::RecordsRead(const std::vector<int>&) {}

CTValueList* IDbTextStore::StartRecord(int nClsID, bool bNoDefaults) {
  m_reading = std::make_unique<CTValueList>(static_cast<const CTTableInfo*>(StoredTable(nClsID)),
                                            bNoDefaults);
  return m_reading.get();
}

void IDbTextStore::TakeRecord(int nClsID) { AddRecord(nClsID, std::move(m_reading)); }

CTDbTextRecordSet::CTDbTextRecordSet(const CTBaseFactory& pFactory, int nDbIx) {
  m_tables.resize(static_cast<std::size_t>(pFactory.GetTableCount()));
  for (int i = 0; i < pFactory.GetTableCount(); ++i) {
    CTTableInfo* t = pFactory.GetTableInfo(i);
    if (t && !t->IsAbstract() && t->GetDbID() == nDbIx)
      m_tables[static_cast<std::size_t>(i)].info = t;
  }
}

CTDbTextRecordSet::~CTDbTextRecordSet() = default;

CTDbTextRecordSet::Table* CTDbTextRecordSet::table(int nClsID) {
  if (nClsID < 0 || nClsID >= ClassSlots()) return nullptr;
  Table& t = m_tables[static_cast<std::size_t>(nClsID)];
  return t.info ? &t : nullptr;
}

std::ptrdiff_t CTDbTextRecordSet::Table::find(int nObjID) const {
  if (ids.empty() || nObjID > ids.back()) return -1;
  const auto it = std::lower_bound(ids.begin(), ids.end(), nObjID);
  return it != ids.end() && *it == nObjID ? it - ids.begin() : -1;
}

const CTDbTextRecordSet::Table* CTDbTextRecordSet::table(int nClsID) const {
  return const_cast<CTDbTextRecordSet*>(this)->table(nClsID);
}

CTTableInfo* CTDbTextRecordSet::StoredTable(int nClsID) const {
  const Table* t = table(nClsID);
  return t ? t->info : nullptr;
}

int CTDbTextRecordSet::RecordCount(int nClsID) const {
  const Table* t = table(nClsID);
  return t ? static_cast<int>(t->records.size()) : 0;
}

void CTDbTextRecordSet::ForEachRecord(int nClsID,
                                      const std::function<void(const CTValueList&)>& f) const {
  if (const Table* t = table(nClsID))
    for (const auto& vals : t->records) f(*vals);
}

void CTDbTextRecordSet::ForEachRecordToChange(int nClsID,
                                              const std::function<void(CTValueList&)>& f) {
  if (Table* t = table(nClsID))
    for (auto& vals : t->records) f(*vals);
}

int CTDbTextRecordSet::GetMaxID(int nClsID) const {
  const Table* t = table(nClsID);
  return t ? t->maxID : 0;
}

void CTDbTextRecordSet::SetMaxID(int nClsID, int nMaxID) {
  if (Table* t = table(nClsID)) t->maxID = nMaxID;
}

void CTDbTextRecordSet::EmptyTable(int nClsID) {
  if (Table* t = table(nClsID)) {
    t->ids.clear();
    t->records.clear();
    t->maxID = 0;
  }
}

bool CTDbTextRecordSet::HasRecord(int nClsID, int nObjID) const {
  const Table* t = table(nClsID);
  return t && t->find(nObjID) >= 0;
}

CTValueList* CTDbTextRecordSet::RecordValues(int nClsID, int nObjID) {
  Table* t = table(nClsID);
  if (!t) return nullptr;
  const std::ptrdiff_t i = t->find(nObjID);
  return i < 0 ? nullptr : t->records[static_cast<std::size_t>(i)].get();
}

void CTDbTextRecordSet::AddRecord(int nClsID, std::unique_ptr<CTValueList> pValues) {
  Table* t = table(nClsID);
  if (!t || !pValues) return;
  const int id = pValues->GetIntegerValue(0);
  t->maxID = std::max(t->maxID, id);
  if (t->ids.empty() || id > t->ids.back()) {
    t->ids.push_back(id);
    t->records.push_back(std::move(pValues));
    return;
  }
  const auto it = std::lower_bound(t->ids.begin(), t->ids.end(), id);
  const std::ptrdiff_t i = it - t->ids.begin();
  if (*it == id) {  // the record of that ID is replaced
    t->records[static_cast<std::size_t>(i)] = std::move(pValues);
    return;
  }
  t->ids.insert(it, id);
  t->records.insert(t->records.begin() + i, std::move(pValues));
}

void CTDbTextRecordSet::DropRecord(int nClsID, int nObjID) {
  Table* t = table(nClsID);
  if (!t) return;
  const std::ptrdiff_t i = t->find(nObjID);
  if (i < 0) return;
  t->ids.erase(t->ids.begin() + i);
  t->records.erase(t->records.begin() + i);
}

CTValueList* CTDbTextRecordSet::NewRecord(int nClsID, int nObjID) {
  Table* t = table(nClsID);
  if (!t) return nullptr;
  if (nObjID == 0) {
    if (t->maxID == std::numeric_limits<int>::max()) return nullptr;
    nObjID = t->maxID + 1;
  }
  if (nObjID < 1 || t->find(nObjID) >= 0) return nullptr;
  auto vals = std::make_unique<CTValueList>(static_cast<const CTTableInfo*>(t->info));
  vals->SetIntegerValue(0, nObjID);
  CTValueList* p = vals.get();
  AddRecord(nClsID, std::move(vals));
  return p;
}

int CTDbTextRecordSet::TotalCount() const {
  int n = 0;
  for (const Table& t : m_tables) n += static_cast<int>(t.records.size());
  return n;
}

// ---------------------------------------------------------------------------------------------
// Helpers

namespace {

void appendInt(QByteArray& out, qint64 n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, static_cast<qsizetype>(r.ptr - buf));
}

std::uint64_t key(int nClsID, int nObjID) { return RecordKey(nClsID, nObjID); }

// Calls f(field index, link) for every linked field of a table, from its list of references
// once the schema has made it.
template <class F>
void forEachLinkedField(const CTTableInfo* t, F&& f) {
  if (const std::vector<CTLinkedField>* linked = t->LinkedFields()) {
    const int n = t->GetFieldCount();
    for (const CTLinkedField& lf : *linked)
      if (lf.ix + 1 < n) f(lf.ix, lf.link);
    return;
  }
  ForEachLinkedField(t->GetFieldInfo(), t->GetFieldCount(), f);
}

// Whether a table has a linked field (a one-to-one one when asked).
bool hasLinkedField(const CTTableInfo* t, bool bOneToOne) {
  bool found = false;
  forEachLinkedField(t, [&](int, CTTableLink* link) {
    if (!bOneToOne || link->IsOneToOne()) found = true;
  });
  return found;
}

// Reading failed: the check that refused the data and where, unwinding to the reader's entry.
struct ReadFailure {
  const char* check;
  qint64 offset;
  QString detail;  // where in the schema, when known
};
[[noreturn]] void fail(const CTStreamIO& io, const char* szCheck, const QString& szDetail = {}) {
  throw ReadFailure{szCheck, io.Position(), szDetail};
}

std::int32_t readInt(CTStreamIO& io, const char* szWhat = "an integer token") {
  std::int32_t n = 0;
  if (!CTValueList::ReadAnInt(io, n)) fail(io, szWhat);
  return n;
}

void expectInt(CTStreamIO& io, std::int32_t n, const char* szWhat) {
  if (readInt(io, szWhat) != n) fail(io, szWhat);
}

// A counted name: its length, then exactly that many bytes taken as they are.
QByteArray readName(CTStreamIO& io) {
  const std::int32_t n = readInt(io, "the length of a name");
  if (n < 0) fail(io, "the length of a name");
  QByteArray out;
  if (!io.ReadBytes(n, out)) fail(io, "a name cut short");
  return out;
}

// Blanks and line ends.
void skipBlanks(CTStreamIO& io) {
  while (!io.Eof() && static_cast<unsigned char>(io.PeekChar()) <= 32 && io.PeekChar() != 0)
    io.ReadChar();
}

bool compatible(int nCurrent, int nFile) {
  switch (nCurrent) {
    case fldBoolean:
    case fldTGUID:
      return nFile == nCurrent;
    case fldInteger:
    case fldDouble:
    case fldCurrency:
    case fldTDateTime:
      return nFile == fldInteger || nFile == fldDouble || nFile == fldCurrency ||
             nFile == fldTDateTime;
    case fldBinary:
    case fldUnicodeString:
      return nFile == fldString8 || nFile == fldBinary || nFile == fldUnicodeString;
    default:
      return false;
  }
}

// One table of the file's structure section.
struct FileTable {
  CTTableInfo* table = nullptr;  // nullptr: not a table of this database; its records are skipped
  QString name;                  // as the file names it
  bool retired = false;          // an old name the mapping table knows: skipped without a word
  std::vector<QString> unknownFields;  // of a known table, not retired: their values are skipped
  ObjectList fields;                   // per file field: the current field, or nullptr
  std::vector<int> targets;            // per file field: its index in the current table, or -1
  std::vector<int> types;              // per file field: the file's type code
  bool populated = false;
  bool extended = false;     // the extended structure described it
  bool coversTable = false;  // every field of the current table has a value in the file
};

class Reader {
public:
  Reader(const CTBaseFactory& f, IDbTextStore& s, CTStreamIO& io, const CTDbTextOptions& o)
      : m_factory(f), m_store(s), m_io(io), m_options(o) {}

  int dropped = 0;
  std::vector<CTDbReadReport::SkippedName> skipped;
  std::vector<CTDbReadReport::ClearedReference> cleared;
  // Set when what follows the records is not what a saved file holds there.
  const char* tailProblem = nullptr;
  qint64 tailAt = -1;

  void Run() {
    ReadSignature();
    ReadStructure();
    ReadPopulation();
    CheckIntegrity();
    ReadTail();
  }

private:
  [[noreturn]] void Fail(const char* szCheck) const { fail(m_io, szCheck); }

  // A record line that does not read: the table and, where the reading stopped, the field.
  [[noreturn]] void FailRecord(const FileTable& ft, const CTValueList::ReadProblem& why) const {
    QString where = ft.table->GetTableName();
    const CTFieldInfo* f =
        why.fileField >= 0 ? ft.fields.ItemAs<CTFieldInfo>(why.fileField) : nullptr;
    if (f) where += QLatin1Char('.') + f->GetName();
    fail(m_io, why.outOfRange ? "a number out of range" : "a record line", where);
  }

  // After the records: nothing (a file may end with its population section), or the extended
  // structure and its closing 0, then nothing. The program does not use the extended structure;
  // it is only checked, and what the records are does not depend on it.
  void ReadTail() {
    skipBlanks(m_io);
    if (m_io.Eof()) return;
    try {
      CheckExtendedStructure();
    } catch (const ReadFailure& f) {
      tailProblem = f.check;
      tailAt = f.offset;
      return;
    }
    skipBlanks(m_io);
    if (!m_io.Eof()) {
      tailProblem = "data after the end of the file";
      tailAt = m_io.Position();
    }
  }

  void CheckExtendedStructure() {
    for (;;) {
      const std::int32_t k = readInt(m_io, "an extended table line");
      if (k == 0) return;
      if (k != 2) Fail("an extended table line");
      const std::int32_t fileCls = readInt(m_io, "an extended table's class index");
      auto it = m_files.find(fileCls);
      if (it == m_files.end()) Fail("an extended table the structure does not declare");
      FileTable& ft = *it->second;
      if (ft.extended) Fail("an extended table described twice");
      ft.extended = true;
      expectInt(m_io, 2, "an extended table line");
      if (readInt(m_io, "a parent class index") < -1) Fail("a parent class index");
      for (int type : ft.types) {
        expectInt(m_io, 2, "an extended field line");
        if (readInt(m_io, "an extended field's type") != type) Fail("an extended field's type");
        CheckExtendedField(type);
      }
      expectInt(m_io, 0, "the end of an extended table");
    }
  }

  void CheckFlag() {
    expectInt(m_io, 0, "a flag");
    const std::int32_t b = readInt(m_io, "a flag");
    if (b != 0 && b != 1) Fail("a flag");
  }

  void CheckExtendedField(int nType) {
    switch (nType) {
      case fldBoolean: {
        const std::int32_t b = readInt(m_io, "a Boolean default");
        if (b != 0 && b != 1) Fail("a Boolean default");
        break;
      }
      case fldInteger: {
        readInt(m_io, "an Integer default");
        expectInt(m_io, 0, "a link flag");
        const std::int32_t linked = readInt(m_io, "a link flag");
        if (linked != 0 && linked != 1) Fail("a link flag");
        if (linked) {
          expectInt(m_io, 2, "a link's table");
          readInt(m_io, "a link's table");
          for (int i = 0; i < 4; ++i) CheckFlag();
        }
        break;
      }
      case fldDouble:
      case fldCurrency:
      case fldTDateTime: {
        double d = 0;
        if (!CTValueList::ReadADouble(m_io, d)) Fail("a real default");
        break;
      }
      case fldUnicodeString: {
        QByteArray text;
        if (!CTValueList::ReadCountedText(m_io, text)) Fail("a text default");
        CheckFlag();
        break;
      }
      default:
        break;
    }
  }
  void ReadSignature() {
    const qsizetype wanted = m_factory.GetName().size() + 3;
    QByteArray sig;
    while (!m_io.Eof() && m_io.PeekChar() != '\r') {
      if (sig.size() > wanted) Fail("the signature");
      sig.append(m_io.ReadChar());
    }
    if (!m_factory.CheckSignature(QString::fromLatin1(sig))) Fail("the signature");
  }

  CTTableInfo* FindTable(const QString& szName) const {
    for (CTTableInfo* t : m_factory.GetTables().As<CTTableInfo>())
      if (t && SameNameIgnoringAsciiCase(t->GetTableName(), szName)) return t;
    return nullptr;
  }

  static int FindField(const CTTableInfo* t, const QString& szName) {
    for (int i = 0; i < t->GetFieldCount(); ++i) {
      const CTFieldInfo* f = t->FieldInfo(i);
      if (f && SameNameIgnoringAsciiCase(f->GetName(), szName)) return i;
    }
    return -1;
  }

  void ReadStructure() {
    for (;;) {
      const std::int32_t k = readInt(m_io, "a table line");
      if (k == 0) break;
      if (k != 5 && k != 10) Fail("a table line");
      const QString name = QString::fromLatin1(readName(m_io));
      const std::int32_t fileCls = readInt(m_io, "a table's class index");
      if (fileCls < 0) Fail("a table's class index");
      if (m_files.count(fileCls)) Fail("a class index declared twice");

      CTTableInfo* t = FindTable(name);
      const CTNameMapping* mapping = nullptr;
      if (!t && m_options.pMapping) {
        mapping = m_options.pMapping->FindMapping(name, false);
        if (mapping) t = FindTable(mapping->GetNewName());
        if (!t) mapping = nullptr;
      }
      if (t && (t->IsAbstract() || m_store.StoredTable(t->GetTableIndex()) != t)) t = nullptr;
      if (t) {
        // An old and a new name of one table in the same file: which records would win is
        // anybody's guess, so the file is not taken.
        if (!m_taken.insert(t->GetTableIndex()).second) Fail("a table declared twice");
        if (!mapping && m_options.pMapping)
          mapping = m_options.pMapping->FindMapping(t->GetTableName(), false);
      }
      auto ft = std::make_unique<FileTable>();
      ft->table = t;
      ft->name = name;
      ft->retired = !t && m_options.pMapping && m_options.pMapping->FindMapping(name, false);

      for (;;) {
        const std::int32_t fk = readInt(m_io, "a field line");
        if (fk == 0) break;
        if (fk != 5 && fk != 10) Fail("a field line");
        const QString fieldName = QString::fromLatin1(readName(m_io));
        const std::int32_t type = readInt(m_io, "a field's type");
        if (!IsKnownFieldType(type)) Fail("a field's type");
        ft->types.push_back(type);
        if (!t) continue;
        int ix = FindField(t, fieldName);
        const CTMappingTable* fieldMapping = mapping ? mapping->GetFieldMappingTable() : nullptr;
        if (ix < 0 && fieldMapping) {
          const QString newName = fieldMapping->FindNewName(fieldName, false);
          if (!newName.isEmpty()) ix = FindField(t, newName);
        }
        CTFieldInfo* f = ix >= 0 ? t->FieldInfo(ix) : nullptr;
        if (!f && !(fieldMapping && fieldMapping->FindMapping(fieldName, false)))
          ft->unknownFields.push_back(fieldName);
        if (f && !compatible(f->GetType(), type)) Fail("a field of an incompatible type");
        ft->fields.Add(f);
        ft->targets.push_back(f ? ix : -1);
      }
      if (t) {
        std::vector<bool> given(static_cast<std::size_t>(t->GetFieldCount()), false);
        for (int ix : ft->targets)
          if (ix >= 0) given[static_cast<std::size_t>(ix)] = true;
        ft->coversTable = std::find(given.begin(), given.end(), false) == given.end();
      }
      m_files.emplace(fileCls, std::move(ft));
    }
  }

  void ReadPopulation() {
    for (;;) {
      const std::int32_t k = readInt(m_io, "a population block");
      if (k <= 0) break;
      if (k != 2) Fail("a population block");
      const std::int32_t fileCls = readInt(m_io, "a block's class index");
      if (fileCls < 0) Fail("a block's class index");
      expectInt(m_io, 2, "a population block");
      std::int32_t count = readInt(m_io, "a block's record count");
      std::int32_t maxID = 0;
      if (count < 0) Fail("a block's record count");
      if (count == 0) {
        expectInt(m_io, 2, "a population block");
        count = readInt(m_io, "a block's record count");
        if (count <= 0) Fail("a block's record count");
        expectInt(m_io, 2, "a population block");
        maxID = readInt(m_io, "a block's largest ID");
        if (maxID < 0) Fail("a block's largest ID");
      }
      auto it = m_files.find(fileCls);
      // A block of a class index the structure does not declare cannot be told from damage
      // (one digit changed in its header): skipping it would lose a table without a word.
      if (it == m_files.end()) Fail("a block of an undeclared class index");
      FileTable* ft = it->second.get();
      if (ft->populated) Fail("a second block of one table");  // it would replace the first
      ft->populated = true;
      if (!ft->table) {  // a table this schema does not have (a retired one, or a damaged name)
        SkipLines(count);
        if (!ft->retired) skipped.push_back({ft->name, QString(), count});
        continue;
      }
      const int cls = ft->table->GetTableIndex();
      for (const QString& field : ft->unknownFields)
        skipped.push_back({ft->table->GetTableName(), field, count});
      m_store.EmptyTable(cls);
      m_read.push_back(cls);
      for (std::int32_t i = 0; i < count; ++i) {
        // The defaults are only for the fields the file does not give.
        CTValueList* vals = m_store.StartRecord(cls, ft->coversTable);
        CTValueList::ReadProblem why;
        if (!vals->ReadFrom(m_io, &ft->fields, ft->targets, &why)) FailRecord(*ft, why);
        const int id = vals->GetIntegerValue(0);
        if (id < 1) Fail("a record's ID");
        if (m_store.HasRecord(cls, id)) Fail("a record ID used twice");
        maxID = std::max(maxID, id);
        m_store.TakeRecord(cls);
      }
      m_store.SetMaxID(cls, maxID);
    }
  }

  void SkipLines(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      for (;;) {
        if (m_io.Eof()) Fail("a skipped record line cut short");
        if (m_io.ReadChar() == '\r') break;
      }
    }
  }

  // The file's class index of a reference as a current one. A table the file declares maps to
  // its current table, or to nothing when the schema no longer has it; an index the file does
  // not declare names a table of another database and stays.
  int CurrentClass(int nFileCls, bool& bDropRef) const {
    bDropRef = false;
    auto it = m_files.find(nFileCls);
    if (it == m_files.end()) return nFileCls;
    if (!it->second->table) {
      bDropRef = true;
      return 0;
    }
    return it->second->table->GetTableIndex();
  }

  struct Edge {
    int cls, id, field;
    bool integrity;
  };

  // Whether a reference of the link can name a record of class index nCls: a concrete table of
  // the schema that is the link's table or derives from it.
  bool OfItsKind(int nCls, const CTTableLink* pLink) const {
    if (nCls < 0 || nCls > kMaxClassIndex) return false;
    const CTTableInfo* t = m_factory.GetTableInfo(nCls);
    if (!t || t->IsAbstract()) return false;
    const CTTableInfo* from = pLink->GetFromTable();
    return !from || t->IsOfClass(from->GetTableIndex());
  }

  // Class indexes of references become current ones. A reference leads nowhere when it names a
  // table the schema does not have, a record of a class the link does not take, a record of
  // this database that is missing, or the referring record itself: it becomes the empty
  // reference, and a record whose reference with integrity leads nowhere is dropped, with
  // every record that depends on it the same way, until none is left to drop.
  void CheckIntegrity() {
    std::sort(m_read.begin(), m_read.end());
    std::unordered_set<std::uint64_t> doomed;
    std::vector<std::pair<int, int>> queue;
    std::vector<Edge> clearedRefs;  // the references made empty, reported if their record stays

    for (int cls : m_read) {
      const CTTableInfo* t = m_store.StoredTable(cls);
      if (!hasLinkedField(t, false)) continue;
      // The references of one field mostly name one class: what the file's class index means
      // for the field is worked out once for each index in a row.
      struct Target {
        int fileCls = 0, toCls = 0;
        bool known = false, lost = false, here = false, ofItsKind = false;
      };
      std::vector<Target> targets(static_cast<std::size_t>(t->GetFieldCount()));
      m_store.ForEachRecordToChange(cls, [&](CTValueList& v) {
        const int id = v.GetIntegerValue(0);
        bool drop = false;
        forEachLinkedField(t, [&](int i, CTTableLink* link) {
          Target& to = targets[static_cast<std::size_t>(i)];
          const int fileCls = v.GetIntegerValue(i);
          if (!to.known || to.fileCls != fileCls) {
            to.known = true;
            to.fileCls = fileCls;
            to.toCls = CurrentClass(fileCls, to.lost);
            to.here = !to.lost && m_store.StoredTable(to.toCls);
            to.ofItsKind = OfItsKind(to.toCls, link);
          }
          const bool lost = to.lost;
          const int toCls = to.toCls;
          const int toID = v.GetIntegerValue(i + 1);
          if (toID == 0) {  // no reference: only the class half changes to the current numbering
            v.SetIntegerValue(i, lost ? 0 : toCls);
            return;
          }
          const bool here = to.here;
          if (toID < 0 || lost || !to.ofItsKind || (here && !m_store.HasRecord(toCls, toID)) ||
              (toCls == cls && toID == id)) {
            if (link->HasRefIntegrity()) {
              drop = true;
            } else {
              v.SetIntegerValue(i, 0);
              v.SetIntegerValue(i + 1, 0);
              clearedRefs.push_back({cls, id, i, false});
            }
            return;
          }
          v.SetIntegerValue(i, toCls);
        });
        if (drop && doomed.insert(key(cls, id)).second) queue.emplace_back(cls, id);
      });
    }

    if (!queue.empty() && !m_options.bAutoCorrect) Fail("a required reference that leads nowhere");
    // Only a drop needs to know who refers to what: the references of the records that stay,
    // by target, made once the first walk has settled every reference.
    std::unordered_map<std::uint64_t, std::vector<Edge>> referrers;
    if (!queue.empty()) {
      for (int cls : m_read) {
        const CTTableInfo* t = m_store.StoredTable(cls);
        if (!hasLinkedField(t, false)) continue;
        m_store.ForEachRecord(cls, [&](const CTValueList& v) {
          const int id = v.GetIntegerValue(0);
          if (doomed.count(key(cls, id))) return;
          forEachLinkedField(t, [&](int i, CTTableLink* link) {
            const int toCls = v.GetIntegerValue(i);
            const int toID = v.GetIntegerValue(i + 1);
            if (toID != 0 && m_store.StoredTable(toCls))
              referrers[key(toCls, toID)].push_back({cls, id, i, link->HasRefIntegrity()});
          });
        });
      }
    }
    while (!queue.empty()) {
      const auto [cls, id] = queue.back();
      queue.pop_back();
      m_store.DropRecord(cls, id);
      ++dropped;
      auto it = referrers.find(key(cls, id));
      if (it == referrers.end()) continue;
      for (const Edge& e : it->second) {
        if (doomed.count(key(e.cls, e.id))) continue;
        if (e.integrity) {
          doomed.insert(key(e.cls, e.id));
          queue.emplace_back(e.cls, e.id);
        } else if (CTValueList* v = m_store.RecordValues(e.cls, e.id)) {
          v->SetIntegerValue(e.field, 0);
          v->SetIntegerValue(e.field + 1, 0);
          clearedRefs.push_back(e);
        }
      }
    }
    ReportCleared(clearedRefs, doomed);

    // A one-to-one link takes one referrer per target.
    std::unordered_map<const CTTableLink*, std::unordered_map<std::uint64_t, std::uint64_t>>
        oneToOne;
    for (int cls : m_read) {
      const CTTableInfo* t = m_store.StoredTable(cls);
      if (!hasLinkedField(t, true)) continue;
      bool clash = false;
      m_store.ForEachRecord(cls, [&](const CTValueList& v) {
        forEachLinkedField(t, [&](int i, CTTableLink* link) {
          if (!link->IsOneToOne()) return;
          const int toCls = v.GetIntegerValue(i);
          const int toID = v.GetIntegerValue(i + 1);
          if (toID <= 0 || !m_store.StoredTable(toCls)) return;
          const std::uint64_t me = key(cls, v.GetIntegerValue(0));
          auto [pos, fresh] = oneToOne[link].emplace(key(toCls, toID), me);
          if (!fresh && pos->second != me) clash = true;
        });
      });
      if (clash) Fail("a second referrer of a one-to-one link");
    }
    m_store.RecordsRead(m_read);
  }

  // The cleared references of the records that stay, counted by table and reference.
  void ReportCleared(const std::vector<Edge>& refs,
                     const std::unordered_set<std::uint64_t>& doomed) {
    std::map<std::pair<int, int>, int> counts;
    for (const Edge& e : refs)
      if (!doomed.count(key(e.cls, e.id))) ++counts[{e.cls, e.field}];
    for (const auto& [where, n] : counts) {
      const CTTableInfo* t = m_store.StoredTable(where.first);
      const CTFieldInfo* f = t ? t->FieldInfo(where.second) : nullptr;
      if (!t || !f) continue;
      QString name = f->GetName();
      if (name.endsWith(QLatin1String("_CLS_REF"), Qt::CaseInsensitive)) name.chop(8);
      cleared.push_back({t->GetTableName(), name, n});
    }
  }

  const CTBaseFactory& m_factory;
  IDbTextStore& m_store;
  CTStreamIO& m_io;
  const CTDbTextOptions& m_options;
  std::unordered_map<std::int32_t, std::unique_ptr<FileTable>>
      m_files;                      // by the file's class index
  std::unordered_set<int> m_taken;  // current class indexes declared by the file
  std::vector<int> m_read;          // current class indexes populated from the file
};

// Output in large blocks; a device that refuses bytes makes the save raise.
class Writer {
public:
  explicit Writer(QIODevice* p) : m_dev(p) { m_buf.reserve(kBlock + 4096); }
  QByteArray& Buf() { return m_buf; }
  void Line() {
    m_buf.append("\r\n");
    MaybeFlush();
  }
  void MaybeFlush() {
    if (m_buf.size() >= kBlock) Flush();
  }
  void Flush() {
    if (m_buf.isEmpty()) return;
    if (m_dev->write(m_buf) != m_buf.size())
      CTDbException::RaiseExc(excDbStructure, QStringLiteral("write failed"));
    m_buf.clear();
  }

private:
  static constexpr qsizetype kBlock = 256 * 1024;
  QIODevice* m_dev;
  QByteArray m_buf;
};

// Text and binary values whose escaped form could exceed a counted text's length field.
void checkValueLengths(const CTValueList& v) {
  const ObjectList* model = v.Model();
  for (int i = 0; i < v.Count(); ++i) {
    const CTFieldInfo* f = model->ItemAs<CTFieldInfo>(i);
    if (!f || (f->GetType() != fldUnicodeString && f->GetType() != fldBinary)) continue;
    const qsizetype n = v.GetUtf8Value(i).size();
    if (n <= std::numeric_limits<std::int32_t>::max() / 3) continue;
    CTDbTextFormat::CheckCountedLength(CTValueList::SafeString(v.GetUtf8Value(i)).size());
  }
}

void writeExtendedField(QByteArray& out, const CTFieldInfo* f) {
  out.append("2 ");
  appendInt(out, f->GetType());
  out.append(' ');
  switch (f->GetType()) {
    case fldBoolean:
      out.append(f->GetBooleanDftValue() ? '1' : '0');
      break;
    case fldInteger: {
      appendInt(out, f->GetIntegerDftValue());
      const CTTableLink* link = f->GetReferenceTo();
      if (!link) {
        out.append(" 0 0");
        break;
      }
      out.append(" 0 1 2 ");
      appendInt(out, link->GetFromTable() ? link->GetFromTable()->GetTableIndex() : -1);
      for (bool b : {link->HasRefIntegrity(), link->IsCascadeDelete(), link->IsOneToOne(),
                     link->IsOrdered()})
        out.append(b ? " 0 1" : " 0 0");
      break;
    }
    case fldDouble:
      CTValueList::AppendGeneral(out, f->GetDoubleDftValue());
      break;
    case fldTDateTime:
      CTValueList::AppendGeneral(out, f->GetTDateTimeDftValue());
      break;
    case fldCurrency:
      CTValueList::AppendGeneral(out,
                                 static_cast<double>(f->GetCurrencyDftValue()) / CurrencyScale);
      break;
    case fldUnicodeString:
      CTDbTextFormat::AppendCountedText(
          out, CTValueList::SafeString(CTDbTextFormat::ToCp1252(f->GetUnicodeStringDftValue())));
      out.append(f->GetMultilingual() ? " 0 1" : " 0 0");
      break;
    default:
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading

namespace {
// Runs one reading and keeps its outcome in the report: the reason of a refusal, or what the
// tail of the file was like.
int runReader(Reader& r, CTDbReadReport& rep) {
  try {
    r.Run();
  } catch (const ReadFailure& f) {
    rep.failedCheck = QString::fromLatin1(f.check);
    rep.failedWhere = f.detail;
    rep.failedAt = f.offset;
    return -1;
  } catch (const CTDbException& e) {
    // Raised by the records themselves (a value the field cannot take): damage as well.
    rep.failedCheck = e.Message();
    return -1;
  } catch (const std::exception& e) {
    rep.failedCheck = QString::fromLocal8Bit(e.what());
    rep.unexpected = true;
    return -1;
  } catch (...) {
    rep.failedCheck = QStringLiteral("an exception of unknown type");
    rep.unexpected = true;
    return -1;
  }
  rep.dropped = r.dropped;
  rep.skipped = std::move(r.skipped);
  rep.cleared = std::move(r.cleared);
  if (r.tailProblem) {
    rep.damagedTail = true;
    rep.tailProblem = QString::fromLatin1(r.tailProblem);
    rep.tailAt = r.tailAt;
  }
  return 0;
}
}  // namespace

int CTDbTextFormat::ReadText(const CTBaseFactory& pFactory, IDbTextStore& pStore, CTStreamIO& pIO,
                             const CTDbTextOptions& pOptions, int* pDropped,
                             CTDbReadReport* pReport) {
  if (pDropped) *pDropped = 0;
  CTDbReadReport local;
  CTDbReadReport& rep = pReport ? *pReport : local;
  rep.Clear();
  Reader r(pFactory, pStore, pIO, pOptions);
  if (runReader(r, rep) != 0) return -1;
  if (pDropped) *pDropped = rep.dropped;
  return 0;
}

int CTDbTextFormat::ReadStream(const CTBaseFactory& pFactory, IDbTextStore& pStore,
                               QIODevice* pStream, const CTDbTextOptions& pOptions, int* pDropped,
                               CTDbReadReport* pReport) {
  if (pDropped) *pDropped = 0;
  CTDbReadReport local;
  CTDbReadReport& rep = pReport ? *pReport : local;
  rep.Clear();
  if (!pStream || !pStream->isReadable()) {
    rep.failedCheck = QStringLiteral("a stream that cannot be read");
    return -1;
  }
  try {
    bool compressed = false;
    if (pOptions.bCompression) {
      const QByteArray& sig = pOptions.szSignature;
      if (sig.isEmpty()) {
        compressed = true;
      } else if (pStream->peek(sig.size()) == sig) {
        if (pStream->read(sig.size()) != sig) {
          rep.failedCheck = QStringLiteral("the compression signature");
          return -1;
        }
        compressed = true;
      }
    }
    if (!compressed) {
      CTStreamIO io(pStream);
      return ReadText(pFactory, pStore, io, pOptions, pDropped, &rep);
    }
    bool trailing = false;
    {
      CTLZSSExpanderStream expander(pStream);
      CTStreamIO io(&expander);
      if (ReadText(pFactory, pStore, io, pOptions, nullptr, &rep) != 0) return -1;
      // A stream that ends before its end token, or fails, is not a complete file, whatever
      // the text said; the rest of the text was judged by the reader already.
      QByteArray rest;
      while (!io.Eof()) {
        rest.clear();
        io.ReadBytes(CTStreamIO::BufferSize, rest);
      }
      if (expander.Damaged() || !expander.Success()) {
        rep.failedCheck = expander.Damaged()
                              ? QStringLiteral("compressed data cut short")
                              : QStringLiteral("compressed data that cannot be expanded");
        rep.failedAt = io.Position();
        return -1;
      }
      trailing = expander.TrailingData();
    }
    // The expander is gone, and with it its worker: the device is the caller's again.
    if ((trailing || !pStream->atEnd()) && !rep.damagedTail) {
      rep.damagedTail = true;
      rep.tailProblem = QStringLiteral("data after the end of the compressed data");
      rep.tailAt = -1;
    }
    if (pDropped) *pDropped = rep.dropped;
    return 0;
  } catch (const std::exception& e) {
    rep.failedCheck = QString::fromLocal8Bit(e.what());
    rep.unexpected = true;
    return -1;
  } catch (...) {
    rep.failedCheck = QStringLiteral("an exception of unknown type");
    rep.unexpected = true;
    return -1;
  }
}

bool CTDbTextFormat::LoadFile(const CTBaseFactory& pFactory, IDbTextStore& pStore,
                              const QString& szFileName, const CTDbTextOptions& pOptions,
                              bool bFlagErrors, int* pDropped, CTDbReadReport* pReport) {
  if (pDropped) *pDropped = 0;
  CTDbReadReport local;
  CTDbReadReport& rep = pReport ? *pReport : local;
  rep.Clear();
  std::unique_ptr<CTMyFileStream> file;
  try {
    file = std::make_unique<CTMyFileStream>(szFileName, FileMode::ReadShared);
  } catch (const EFileStreamError&) {
    rep.failedCheck = QStringLiteral("the file cannot be opened");
    if (bFlagErrors) CTDbMessages::Error(DbMsg::UnableToOpenFile, {szFileName});
    return false;
  }
  if (ReadStream(pFactory, pStore, file.get(), pOptions, nullptr, &rep) != 0) {
    if (bFlagErrors) CTDbMessages::Error(DbMsg::InvalidStructure, {szFileName});
    return false;
  }
  ReportWarnings(rep, szFileName);
  if (pDropped) *pDropped = rep.dropped;
  return true;
}

void CTDbTextFormat::ReportWarnings(const CTDbReadReport& rep, const QString& szFileName) {
  rep.ShowWarnings(szFileName);
}

// ---------------------------------------------------------------------------------------------
// Writing

void CTDbTextFormat::CheckCountedLength(qint64 n) {
  if (n < 0 || n > std::numeric_limits<std::int32_t>::max())
    CTDbException::RaiseExc(excDbStructure, QStringLiteral("text too long for its length field"));
}

void CTDbTextFormat::AppendCountedText(QByteArray& out, const QByteArray& bytes) {
  CheckCountedLength(bytes.size());
  appendInt(out, bytes.size());
  out.append(' ');
  out.append(bytes);
}

QByteArray CTDbTextFormat::ToCp1252(const QString& sz) { return Cp1252::Encode(sz); }

void CTDbTextFormat::WriteText(const CTBaseFactory& pFactory, const IDbTextStore& pStore,
                               QIODevice* pStream) {
  Writer w(pStream);
  QByteArray& b = w.Buf();
  b.append(pFactory.GetSignature().toLatin1());
  w.Line();
  const int nSlots = pStore.ClassSlots();

  for (int cls = 0; cls < nSlots; ++cls) {
    const CTTableInfo* t = pStore.StoredTable(cls);
    if (!t) continue;
    b.append("5 ");
    AppendCountedText(b, t->GetTableName().toLatin1());
    b.append(' ');
    appendInt(b, cls);
    w.Line();
    for (const CTFieldInfo* f : t->GetFieldInfo().As<CTFieldInfo>()) {
      if (!f) continue;
      b.append("5 ");
      AppendCountedText(b, f->GetName().toLatin1());
      b.append(' ');
      appendInt(b, f->GetType());
      w.Line();
    }
    b.append('0');
    w.Line();
  }
  b.append('0');
  w.Line();

  for (int cls = 0; cls < nSlots; ++cls) {
    const int count = pStore.RecordCount(cls);
    if (!pStore.StoredTable(cls) || count <= 0) continue;
    b.append("2 ");
    appendInt(b, cls);
    b.append(" 2 0 2 ");
    appendInt(b, count);
    b.append(" 2 ");
    appendInt(b, pStore.GetMaxID(cls));
    w.Line();
    pStore.ForEachRecord(cls, [&](const CTValueList& v) {
      checkValueLengths(v);
      v.AppendTo(b);
      w.MaybeFlush();
    });
  }
  b.append('0');
  w.Line();

  for (int cls = 0; cls < nSlots; ++cls) {
    const CTTableInfo* t = pStore.StoredTable(cls);
    if (!t) continue;
    b.append("2 ");
    appendInt(b, cls);
    b.append(" 2 ");
    appendInt(b, t->GetParent() ? t->GetParent()->GetTableIndex() : -1);
    w.Line();
    for (const CTFieldInfo* f : t->GetFieldInfo().As<CTFieldInfo>()) {
      if (!f) continue;
      writeExtendedField(b, f);
      w.Line();
    }
    b.append('0');
    w.Line();
  }
  b.append('0');
  w.Line();
  w.Flush();
}

void CTDbTextFormat::WriteStream(const CTBaseFactory& pFactory, const IDbTextStore& pStore,
                                 QIODevice* pStream, const CTDbTextOptions& pOptions) {
  if (!pStream || !pStream->isWritable())
    CTDbException::RaiseExc(excDbStructure, QStringLiteral("not writable"));
  if (!pOptions.bCompression) {
    WriteText(pFactory, pStore, pStream);
    return;
  }
  if (!pOptions.szSignature.isEmpty() &&
      pStream->write(pOptions.szSignature) != pOptions.szSignature.size())
    CTDbException::RaiseExc(excDbStructure, QStringLiteral("write failed"));
  CTLZSSCompressorStream compressor(pStream);
  WriteText(pFactory, pStore, &compressor);
  if (!compressor.Done())
    CTDbException::RaiseExc(excDbStructure, QStringLiteral("compression failed"));
}
