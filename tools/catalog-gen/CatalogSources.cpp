/*
 * Loads a folder of CSV files, one per concrete device table, into an in-memory catalogue of typed
 * rows with IDs and resolved references. LoadCatalogSources starts from the empty catalogue of the
 * schema plan and hands it to SLoader. SLoader reads all files first, then assigns IDs, then turns
 * reference keys into pairs of class index and row ID; each step needs the one before it complete
 * for all tables. Problems are collected with their source position, and capacity expansion and
 * the checks across tables run only if none were found by then. The functions at the end also
 * serve to look up, append and print rows.
 */
#include "tools/catalog-gen/CatalogSources.h"

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"
#include "tools/catalog-gen/CapacityExpansion.h"

#include <QDate>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kClsRef = "_CLS_REF";

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Changes only ASCII letters and does not depend on the locale, so the bytes of UTF-8 characters
// pass through untouched.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Binary mode keeps line ends and file contents byte for byte. An empty file still succeeds:
// inserting no characters sets the fail state of ss, not the bad state of in.
bool ReadFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !in.bad();
}

// The link whose reference field is field ix of table clsId (declared there or inherited).
const SLinkDecl* ReferenceLink(int clsId, int ix, std::string_view fieldName) {
  // The index alone is ambiguous, since unrelated tables have different fields at the same
  // position. The name and the descent of the table from the one that declares the field must
  // match too.
  for (const SLinkDecl& l : SystemLinks())
    if (l.toFieldIx == ix && fieldName == l.toFieldName && DerivesFrom(clsId, l.toClsId)) return &l;
  return nullptr;
}

std::string LinkText(const SLinkDecl& l) {
  std::string s = "link " + std::to_string(l.associationId);
  if (l.associationName && *l.associationName) s += " \"" + std::string(l.associationName) + "\"";
  return s;
}

// Works for abstract tables as well, which messages about links need; an index without a
// declaration still gives readable text, such as "table 999".
std::string TableName(int clsId) {
  const STableDecl* t = FindSystemTable(clsId);
  return t ? "Tbl_" + std::string(t->ModelClassName()) : "table " + std::to_string(clsId);
}

// What a column of a table's CSV file stands for.
struct SColumn {
  enum Kind { Field, Reference, Id, Key } kind = Field;
  int fieldIx = -1;
  const SLinkDecl* link = nullptr;
};

// Maps header names to columns. A reference takes two neighbouring fields in the plan but one
// column in the file: Foo_CLS_REF at index 4 becomes column "Foo" with fieldIx 4, and the field at
// index 5 gets no column of its own. A field that ends in _CLS_REF but belongs to no link stays an
// ordinary column under its full name.
std::map<std::string, SColumn> ColumnsOf(const SGenTable& t) {
  std::map<std::string, SColumn> cols;
  cols["Key"] = {SColumn::Key, -1, nullptr};
  const auto& fields = t.plan->fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const SPlannedField& f = fields[i];
    const int ix = static_cast<int>(i);
    if (ix == 0) {
      cols[f.name] = {SColumn::Id, 0, nullptr};
      continue;
    }
    if (EndsWith(f.name, kClsRef)) {
      if (const SLinkDecl* l = ReferenceLink(t.decl->clsId, ix, f.name)) {
        cols[f.name.substr(0, f.name.size() - kClsRef.size())] = {SColumn::Reference, ix, l};
        continue;
      }
    }
    cols[f.name] = {SColumn::Field, ix, nullptr};
  }
  // The pair fields of a reference are written through the reference's own column.
  for (const auto& [name, c] : std::map<std::string, SColumn>(cols))
    if (c.kind == SColumn::Reference) {
      cols.erase(fields[static_cast<std::size_t>(c.fieldIx) + 1].name);
    }
  return cols;
}

// Recognises either half of a reference pair, so that a header naming the raw field gets a hint
// about the right spelling instead of "unknown column". The second half is found through the field
// before it; ix > 1 keeps the ID field from being taken for a first half.
bool IsReferencePairField(const SGenTable& t, const std::string& name) {
  for (std::size_t i = 1; i < t.plan->fields.size(); ++i) {
    const SPlannedField& f = t.plan->fields[i];
    if (f.name != name) continue;
    const int ix = static_cast<int>(i);
    if (EndsWith(name, kClsRef) && ReferenceLink(t.decl->clsId, ix, name)) return true;
    if (ix > 1 && EndsWith(t.plan->fields[i - 1].name, kClsRef) &&
        ReferenceLink(t.decl->clsId, ix - 1, t.plan->fields[i - 1].name))
      return true;
  }
  return false;
}

// Shows which member of SGenValue carries each type: realValue for doubles and dates, text for
// strings, file contents and GUIDs, intValue for the rest, including currency. Binary and GUID
// fields start with empty text, as no planned default is applied to them.
SGenValue DefaultValue(const SPlannedField& f) {
  SGenValue v;
  switch (f.type) {
    case EFieldType::Double:
    case EFieldType::TDateTime:
      v.realValue = f.realDefault;
      break;
    case EFieldType::AnsiString:
    case EFieldType::UnicodeString:
      v.text = f.textDefault;
      break;
    case EFieldType::Binary:
    case EFieldType::TGUID:
      break;
    default:
      v.intValue = f.intDefault;
      break;
  }
  return v;
}

// The wording completes the sentence "... is not ..." that ParseCell builds for a rejected cell.
const char* TypeName(EFieldType t) {
  switch (t) {
    case EFieldType::Boolean:
      return "a Boolean (0, 1, true or false)";
    case EFieldType::Integer:
      return "an Integer";
    case EFieldType::Double:
      return "a number";
    case EFieldType::Currency:
      return "a currency amount (at most four decimals)";
    case EFieldType::TDateTime:
      return "a date (YYYY-MM-DD) or a day number";
    case EFieldType::Binary:
      return "a file name";
    case EFieldType::TGUID:
      return "a GUID";
    case EFieldType::AnsiString:
    case EFieldType::UnicodeString:
      return "a UTF-8 text";
  }
  return "a value";
}

// Parses one cell into v; an empty string when it parses, else the problem.
std::string ParseCell(const SPlannedField& f, const SCsvCell& cell, const fs::path& dir,
                      SGenValue& v) {
  const std::string& s = cell.text;
  const std::string bad = "\"" + s + "\" is not " + TypeName(f.type) + " (field " + f.name + ")";
  switch (f.type) {
    case EFieldType::Boolean: {
      const std::string l = Lower(s);
      if (l == "1" || l == "true")
        v.intValue = 1;
      else if (l == "0" || l == "false")
        v.intValue = 0;
      else
        return bad;
      return {};
    }
    case EFieldType::Integer: {
      long long n = 0;
      // The value is parsed as 64 bits first, so that 3000000000 is rejected by the range test
      // instead of wrapping round to a negative Integer.
      if (!ParseInt64(s, n) || n < INT_MIN || n > INT_MAX) return bad;
      v.intValue = n;
      return {};
    }
    case EFieldType::Double: {
      double d = 0;
      if (!ParseDouble(s, d) || !std::isfinite(d)) return bad;
      v.realValue = d;
      return {};
    }
    case EFieldType::Currency: {
      double d = 0;
      // Amounts are held as whole ten-thousandths. The limit of 9.0e14 becomes 9.0e18 after
      // scaling, which still fits into a long long with its maximum of about 9.22e18.
      if (!ParseDouble(s, d) || !std::isfinite(d) || std::fabs(d) > 9.0e14) return bad;
      const std::size_t dot = s.find('.');
      // Counts the characters after the point, so "1.2345" passes and "1.23450" is refused
      // although the values are equal.
      if (dot != std::string::npos && s.size() - dot - 1 > 4) return bad;
      // Rounding comes before the cast because the scaled double may lie just below the whole
      // number, and the cast alone would cut it down by one. "12.5" gives 125000.
      v.intValue = static_cast<long long>(std::nearbyint(d * 10000.0));
      return {};
    }
    case EFieldType::TDateTime: {
      double d = 0;
      // A plain number is taken as the day number itself and may have a fraction; only text that
      // does not parse as a number is tried as a calendar date.
      if (ParseDouble(s, d) && std::isfinite(d)) {
        v.realValue = d;
        return {};
      }
      const QDate date = QDate::fromString(QString::fromStdString(s), Qt::ISODate);
      if (!date.isValid()) return bad;
      // Day 0 is 30 December 1899, the zero of TDateTime: 1900-01-01 gives 2 and 2000-01-01 gives
      // 36526.
      v.realValue = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
      return {};
    }
    case EFieldType::Binary: {
      // Joining dir with an absolute path would discard dir, so absolute names are refused below.
      // On success v.text holds the contents of the file, not its name.
      const fs::path p = dir / fs::path(s);
      if (fs::path(s).is_absolute() || !fs::is_regular_file(p) || !ReadFile(p, v.text))
        return "no readable file \"" + s + "\" in the catalogue folder (field " + f.name + ")";
      return {};
    }
    case EFieldType::TGUID: {
      const QUuid id = QUuid::fromString(QString::fromStdString(s));
      // QUuid gives the null GUID for text it cannot parse, so a null result counts as valid only
      // when the cell spells out the null GUID in braces. Accepted GUIDs are stored in upper case
      // with braces, whatever form the source used.
      if (id.isNull() && s != "{00000000-0000-0000-0000-000000000000}") return bad;
      v.text = id.toString(QUuid::WithBraces).toUpper().toStdString();
      return {};
    }
    case EFieldType::AnsiString:
    case EFieldType::UnicodeString: {
      const QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
      // Decoding replaces invalid bytes with a substitute character, so encoding the result again
      // gives different bytes exactly where the source was malformed. The original bytes are
      // stored.
      if (q.toUtf8().toStdString() != s)
        return "the text is not valid UTF-8 (field " + f.name + ")";
      v.text = s;
      return {};
    }
  }
  return bad;
}

// Carries one load through its steps. It writes into a result owned by the caller, which must
// outlive it, and is meant for a single Run, since rows and errors accumulate.
class SLoader {
public:
  SLoader(const fs::path& dir, SGenResult& result) : m_dir(dir), m_result(result) {}

  void Run();

private:
  void Error(const SSourcePos& pos, std::string msg) {
    m_result.errors.push_back({pos, std::move(msg)});
  }

  void ReadTableFile(SGenTable& t, const fs::path& file);
  void AssignIds(SGenTable& t, const std::vector<std::pair<std::size_t, SSourcePos>>& givenIdRows);
  void Resolve(SGenTable& t);
  void CheckOneToOne();
  void CheckDocumentation();

  fs::path m_dir;
  SGenResult& m_result;
  // For each table, the row index and position of the rows whose ID is written in the source. The
  // key is the table's address, so cat.tables must not grow or move between reading and AssignIds.
  std::map<const SGenTable*, std::vector<std::pair<std::size_t, SSourcePos>>> m_givenIds;
};

void SLoader::Run() {
  SGenCatalog& cat = m_result.catalog;
  if (!fs::is_directory(m_dir)) {
    Error({m_dir.string(), 0, 0}, "not a folder");
    return;
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(m_dir))
    if (e.is_regular_file() && e.path().extension() == ".csv") files.push_back(e.path());
  // The order of a directory iteration is unspecified; sorting makes the order of the errors the
  // same on every run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    const std::string stem = f.stem().string();
    SGenTable* t = cat.TableByName(stem);
    if (!t) {
      Error({f.filename().string(), 0, 0},
            "\"" + stem + "\" is not a concrete table of the device database");
      continue;
    }
    ReadTableFile(*t, f);
  }
  // Every table is visited, including those without a file, for which the lookup creates an empty
  // list. All tables need their IDs before the first Resolve, because a reference may point to a
  // table later in the list.
  for (SGenTable& t : cat.tables) AssignIds(t, m_givenIds[&t]);
  for (SGenTable& t : cat.tables) Resolve(t);
  if (!m_result.errors.empty()) return;  // expansion and the cross checks need sound rows
  ExpandCapacityFiles(cat, m_dir, m_result.errors);
  CheckOneToOne();
  CheckDocumentation();
}

void SLoader::ReadTableFile(SGenTable& t, const fs::path& file) {
  const std::string fileName = file.filename().string();
  std::string text;
  if (!ReadFile(file, text)) {
    Error({fileName, 0, 0}, "cannot be read");
    return;
  }
  std::vector<SCsvLine> lines = ParseCsv(text, fileName, m_result.errors);
  if (lines.empty()) {
    Error({fileName, 0, 0}, "has no header line");
    return;
  }
  // cols points into this map, so it has to live as long as the rows are being read.
  const std::map<std::string, SColumn> known = ColumnsOf(t);
  const SCsvLine& header = lines.front();
  std::vector<const SColumn*> cols;
  std::map<std::string, int> seen;
  bool headerOk = true;
  for (const SCsvCell& c : header.cells) {
    const SSourcePos pos{fileName, header.line, c.column};
    const auto it = known.find(c.text);
    if (it == known.end()) {
      if (IsReferencePairField(t, c.text))
        Error(pos, "column \"" + c.text +
                       "\": reference fields are written as one column named after the "
                       "reference, without _CLS_REF/_OBJ_REF");
      else
        Error(pos, "unknown column \"" + c.text + "\": " + t.name + " has no such field");
      headerOk = false;
      // The placeholder keeps cols aligned with the header cells while the rest of the header is
      // checked. It is never dereferenced, because a bad header ends the reading of the file
      // before the first row.
      cols.push_back(nullptr);
      continue;
    }
    if (!seen.emplace(c.text, c.column).second) {
      Error(pos, "column \"" + c.text + "\" appears twice");
      headerOk = false;
    }
    cols.push_back(&it->second);
  }
  if (!headerOk) return;

  const int nameIx = t.plan->nameIx;
  for (std::size_t li = 1; li < lines.size(); ++li) {
    const SCsvLine& line = lines[li];
    // Starting from the defaults lets a line have fewer cells than the header: the fields at its
    // end simply keep their default values.
    SGenRow row = DefaultRow(t);
    row.pos = {fileName, line.line, 0};
    // A line with too many cells is dropped whole, since a stray separator may have shifted its
    // values into the wrong columns.
    if (line.cells.size() > cols.size()) {
      const SCsvCell& extra = line.cells[cols.size()];
      Error({fileName, line.line, extra.column},
            "the line has " + std::to_string(line.cells.size()) + " cells, the header " +
                std::to_string(cols.size()));
      continue;
    }
    bool explicitKey = false;
    bool givenId = false;
    for (std::size_t ci = 0; ci < line.cells.size(); ++ci) {
      const SCsvCell& cell = line.cells[ci];
      const SColumn& col = *cols[ci];
      const SSourcePos pos{fileName, line.line, cell.column};
      // Quoting makes the difference: a bare empty cell keeps the default, while "" sets a text
      // field to empty text even if its default is not empty.
      if (cell.text.empty() && !cell.quoted) continue;  // the field's default
      switch (col.kind) {
        case SColumn::Key:
          row.key = cell.text;
          explicitKey = true;
          break;
        case SColumn::Id: {
          long long n = 0;
          if (!ParseInt64(cell.text, n) || n <= 0 || n > INT_MAX) {
            Error(pos, "ID \"" + cell.text + "\" is not a positive Integer");
            break;
          }
          row.id = static_cast<int>(n);
          givenId = true;
          break;
        }
        case SColumn::Reference: {
          if (cell.text.empty()) break;
          SGenRef ref;
          ref.fieldIx = col.fieldIx;
          ref.link = col.link;
          ref.pos = pos;
          const std::size_t colon = cell.text.find(':');
          // Only the first colon after a leading Tbl_ separates table and key: "Tbl_X:A:B" means
          // key "A:B" in Tbl_X, while "A:B" is a key as a whole. Without a table name, Resolve
          // searches all tables the link allows.
          if (cell.text.rfind("Tbl_", 0) == 0 && colon != std::string::npos) {
            ref.tableName = std::string(Trim(std::string_view(cell.text).substr(0, colon)));
            ref.key = std::string(Trim(std::string_view(cell.text).substr(colon + 1)));
          } else {
            ref.key = cell.text;
          }
          row.refs.push_back(std::move(ref));
          break;
        }
        case SColumn::Field: {
          const SPlannedField& f = t.plan->fields[static_cast<std::size_t>(col.fieldIx)];
          SGenValue v = DefaultValue(f);
          const std::string problem = ParseCell(f, cell, m_dir, v);
          if (!problem.empty())
            Error(pos, problem);
          else
            row.values[static_cast<std::size_t>(col.fieldIx)] = std::move(v);
          break;
        }
      }
    }
    // The name serves as key unless the Key cell was filled in. This has to wait until all cells
    // are read, as the name column may stand anywhere. A quoted empty Key cell counts as filled in
    // and leaves the row without a key.
    if (!explicitKey && nameIx > 0)
      row.key = std::string(Trim(row.values[static_cast<std::size_t>(nameIx)].text));
    if (!row.key.empty()) {
      // The index is that of the row about to be added, so nothing may be appended to t.rows
      // before the push_back below.
      const auto [it, fresh] = t.byKey.emplace(row.key, t.rows.size());
      if (!fresh) {
        Error({fileName, line.line, 0},
              "duplicate key \"" + row.key + "\" in " + t.name + ": line " +
                  std::to_string(t.rows[it->second].pos.line) + " has it too");
        // The row stays, without a key, so that its ID and references are still checked;
        // references to the key lead to the first row that has it.
        row.key.clear();
      }
    }
    if (givenId) m_givenIds[&t].push_back({t.rows.size(), row.pos});
    t.rows.push_back(std::move(row));
  }
}

// Gives an ID to each row that has none. Given IDs are collected first, so that an automatic one
// cannot take a number written further down: with 1 and 3 given, the next two rows get 2 and 4.
// Since numbering follows row order, inserting a line can change the automatic IDs after it.
void SLoader::AssignIds(SGenTable& t,
                        const std::vector<std::pair<std::size_t, SSourcePos>>& givenIdRows) {
  std::map<int, SSourcePos> used;
  for (const auto& [ix, pos] : givenIdRows) {
    const int id = t.rows[ix].id;
    const auto [it, fresh] = used.emplace(id, pos);
    if (!fresh)
      Error(pos, "duplicate ID " + std::to_string(id) + " in " + t.name + ": line " +
                     std::to_string(it->second.line) + " has it too");
  }
  int next = 1;
  for (SGenRow& r : t.rows) {
    if (r.id > 0) continue;
    while (used.count(next)) ++next;
    r.id = next;
    used.emplace(next, r.pos);
  }
  // Field 0 is the ID column; it has to agree with row.id, which the references and lookups use.
  for (SGenRow& r : t.rows) r.values[0].intValue = r.id;
}

// Replaces the keys of the references by the target's class index and ID, and reports owning
// references left empty. IDs are copied here, so they must be final in all tables.
void SLoader::Resolve(SGenTable& t) {
  SGenCatalog& cat = m_result.catalog;
  // Reference fields whose link demands a row: the owning links (integrity and cascade).
  std::vector<std::pair<int, const SLinkDecl*>> required;
  for (const auto& [name, col] : ColumnsOf(t))
    if (col.kind == SColumn::Reference && col.link->refIntegr && col.link->cascDel)
      required.push_back({col.fieldIx, col.link});
  // ColumnsOf is ordered by name; sorting by field index makes the messages follow the field order
  // of the table.
  std::sort(required.begin(), required.end());

  for (SGenRow& row : t.rows) {
    for (const SGenRef& ref : row.refs) {
      const SLinkDecl& l = *ref.link;
      const std::string column = t.plan->fields[static_cast<std::size_t>(ref.fieldIx)].name.substr(
          0, t.plan->fields[static_cast<std::size_t>(ref.fieldIx)].name.size() - kClsRef.size());
      std::vector<const SGenTable*> allowed;
      // A link may name an abstract or base table as its source, so rows of every concrete table
      // derived from it are valid targets.
      for (const SGenTable& c : cat.tables)
        if (DerivesFrom(c.decl->clsId, l.fromClsId)) allowed.push_back(&c);
      const SGenTable* target = nullptr;
      const SGenRow* targetRow = nullptr;
      if (!ref.tableName.empty()) {
        const SGenTable* named = cat.TableByName(ref.tableName);
        if (!named) {
          Error(ref.pos, "column " + column + ": \"" + ref.tableName +
                             "\" is not a concrete table of the device database");
          continue;
        }
        if (std::find(allowed.begin(), allowed.end(), named) == allowed.end()) {
          Error(ref.pos, "column " + column + ": " + LinkText(l) + " refers to " +
                             TableName(l.fromClsId) + " and the tables derived from it, not to " +
                             named->name);
          continue;
        }
        target = named;
        targetRow = named->FindKey(ref.key);
        if (!targetRow) {
          Error(ref.pos,
                "column " + column + ": no row with key \"" + ref.key + "\" in " + named->name);
          continue;
        }
      } else {
        std::vector<const SGenTable*> hits;
        // Keys are unique within one table only. All allowed tables are searched, because a second
        // hit makes the bare key ambiguous and must not be settled by table order.
        for (const SGenTable* c : allowed)
          if (c->FindKey(ref.key)) hits.push_back(c);
        if (hits.empty()) {
          std::string where;
          for (const SGenTable* c : allowed) where += (where.empty() ? "" : ", ") + c->name;
          Error(ref.pos, "column " + column + ": no row with key \"" + ref.key + "\" in " +
                             (where.empty() ? TableName(l.fromClsId) : where));
          continue;
        }
        if (hits.size() > 1) {
          Error(ref.pos, "column " + column + ": key \"" + ref.key + "\" is found in " +
                             hits[0]->name + " and " + hits[1]->name +
                             "; write it as \"Tbl_X:" + ref.key + "\"");
          continue;
        }
        target = hits.front();
        targetRow = target->FindKey(ref.key);
      }
      // The class index is that of the concrete table holding the row, not of the link's declared
      // source, so the pair identifies exactly one row.
      row.values[static_cast<std::size_t>(ref.fieldIx)].intValue = target->decl->clsId;
      row.values[static_cast<std::size_t>(ref.fieldIx) + 1].intValue = targetRow->id;
    }
    for (const auto& [ix, link] : required) {
      if (row.values[static_cast<std::size_t>(ix)].intValue != 0) continue;
      const bool written = std::any_of(row.refs.begin(), row.refs.end(),
                                       [&, ix = ix](const SGenRef& r) { return r.fieldIx == ix; });
      if (written) continue;  // its own error was reported
      const std::string& name = t.plan->fields[static_cast<std::size_t>(ix)].name;
      Error(row.pos, "column " + name.substr(0, name.size() - kClsRef.size()) +
                         " is empty: " + LinkText(*link) + " needs a row of " +
                         TableName(link->fromClsId) + " here");
    }
  }
}

// Looks for two rows that refer to the same target through a one-to-one link. The map covers all
// tables derived from the link's owner, so rows in different tables clash as well: if a row of one
// table refers to (76, 5), a later row of a sibling table with the same pair is the error.
void SLoader::CheckOneToOne() {
  const SGenCatalog& cat = m_result.catalog;
  for (const SLinkDecl& l : SystemLinks()) {
    if (!l.oneToOne) continue;
    std::map<std::pair<long long, long long>, SSourcePos> owners;
    for (const SGenTable& t : cat.tables) {
      if (!DerivesFrom(t.decl->clsId, l.toClsId)) continue;
      const auto ix = static_cast<std::size_t>(l.toFieldIx);
      for (const SGenRow& r : t.rows) {
        const std::pair<long long, long long> target{r.values[ix].intValue,
                                                     r.values[ix + 1].intValue};
        // A pair of zeros is an empty reference, which any number of rows may have.
        if (target.first == 0 && target.second == 0) continue;
        const auto [it, fresh] = owners.emplace(target, r.pos);
        if (fresh) continue;
        const SGenTable* tt = cat.Table(static_cast<int>(target.first));
        const SGenRow* tr = nullptr;
        if (tt)
          for (const SGenRow& c : tt->rows)
            if (c.id == target.second) tr = &c;
        const std::string what = (tt ? tt->name : TableName(static_cast<int>(target.first))) + ":" +
                                 (tr && !tr->key.empty() ? tr->key : std::to_string(target.second));
        Error(r.pos, "refers to " + what + " like " + it->second.ToString() + ", but " +
                         LinkText(l) + " is one-to-one");
      }
    }
  }
}

// Requires a documentation row for every device, in the table that suits the kind of device. It
// first indexes documentation rows by the device they refer to, then looks up each device by class
// index and ID.
void SLoader::CheckDocumentation() {
  const SGenCatalog& cat = m_result.catalog;
  const SLinkDecl* docLink = nullptr;
  for (const SLinkDecl& l : SystemLinks())
    if (l.fromClsId == Cls_Device::kClassIndex && l.toClsId == Cls_DeviceDocumentation::kClassIndex)
      docLink = &l;
  if (!docLink) return;
  // The documentation table that goes with each kind of device.
  static constexpr std::pair<int, int> kDocOf[] = {
      {76, 77}, {80, 342}, {144, 145}, {168, 118}, {169, 107}};
  std::map<std::pair<long long, long long>, const SGenTable*> docOf;
  for (const SGenTable& t : cat.tables) {
    if (!DerivesFrom(t.decl->clsId, Cls_DeviceDocumentation::kClassIndex)) continue;
    const auto ix = static_cast<std::size_t>(docLink->toFieldIx);
    for (const SGenRow& r : t.rows)
      docOf.emplace(std::pair{r.values[ix].intValue, r.values[ix + 1].intValue}, &t);
  }
  for (const SGenTable& t : cat.tables) {
    if (!DerivesFrom(t.decl->clsId, Cls_Device::kClassIndex)) continue;
    int expected = -1;
    for (const auto& [device, doc] : kDocOf)
      if (DerivesFrom(t.decl->clsId, device)) expected = doc;
    for (const SGenRow& r : t.rows) {
      const auto it = docOf.find({t.decl->clsId, r.id});
      const std::string who = t.name + ":" + (r.key.empty() ? std::to_string(r.id) : r.key);
      if (it == docOf.end())
        Error(r.pos, who + " has no documentation row (" + TableName(expected) + ")");
      else if (expected > 0 && it->second->decl->clsId != expected)
        Error(r.pos, who + " is documented in " + it->second->name + ", a device of its kind in " +
                         TableName(expected));
    }
  }
}

}  // namespace

// A table counts as its own ancestor, which lets callers test for "this table or one derived from
// it" in one call. An unknown index gives false.
bool DerivesFrom(int clsId, int ancestorId) {
  for (const STableDecl* t = FindSystemTable(clsId); t;
       t = t->parentId >= 0 ? FindSystemTable(t->parentId) : nullptr)
    if (t->clsId == ancestorId) return true;
  return false;
}

int SGenTable::FieldIndex(std::string_view fieldName) const {
  for (std::size_t i = 0; i < plan->fields.size(); ++i)
    if (plan->fields[i].name == fieldName) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the rows vector and becomes invalid when a row is added to the table.
const SGenRow* SGenTable::FindKey(const std::string& key) const {
  const auto it = byKey.find(key);
  return it == byKey.end() ? nullptr : &rows[it->second];
}

SGenTable* SGenCatalog::Table(int clsId) {
  for (SGenTable& t : tables)
    if (t.decl->clsId == clsId) return &t;
  return nullptr;
}

const SGenTable* SGenCatalog::Table(int clsId) const {
  // Casting away const is harmless here, as the other overload only searches, and the result is
  // const again.
  return const_cast<SGenCatalog*>(this)->Table(clsId);
}

SGenTable* SGenCatalog::TableByName(std::string_view name) {
  for (SGenTable& t : tables)
    if (t.name == name) return &t;
  return nullptr;
}

const SGenTable* SGenCatalog::TableByName(std::string_view name) const {
  return const_cast<SGenCatalog*>(this)->TableByName(name);
}

// Follows a resolved reference from the index of its class field; the ID is taken from the field
// after it. Null means an index out of range, an empty reference or no such row. target is set
// even if only the row is missing, but stays untouched when the index is out of range.
const SGenRow* SGenCatalog::Referenced(const SGenRow& row, const SGenTable& table, int clsRefIx,
                                       const SGenTable** target) const {
  (void)table;
  const auto ix = static_cast<std::size_t>(clsRefIx);
  if (ix + 1 >= row.values.size()) return nullptr;
  const SGenTable* t = Table(static_cast<int>(row.values[ix].intValue));
  if (target) *target = t;
  if (!t) return nullptr;
  for (const SGenRow& r : t->rows)
    if (r.id == row.values[ix + 1].intValue) return &r;
  return nullptr;
}

// The row gets one value per planned field in plan order, so a field index is valid for both
// lists.
SGenRow DefaultRow(const SGenTable& table) {
  SGenRow row;
  row.values.reserve(table.plan->fields.size());
  for (const SPlannedField& f : table.plan->fields) row.values.push_back(DefaultValue(f));
  return row;
}

// Adds a finished row after loading, with the highest ID plus one if it has none: 2 and 7 lead to
// 8. A positive ID is taken as it is. The row must have its values, as made by DefaultRow, and a
// key already in use keeps leading to the earlier row.
void AppendRow(SGenTable& table, SGenRow row) {
  if (row.id <= 0) {
    int maxId = 0;
    for (const SGenRow& r : table.rows) maxId = std::max(maxId, r.id);
    row.id = maxId + 1;
  }
  row.values[0].intValue = row.id;
  if (!row.key.empty()) table.byKey.emplace(row.key, table.rows.size());
  table.rows.push_back(std::move(row));
}

SGenCatalog EmptyCatalog() {
  RegisterCatalogFields();
  SGenCatalog cat;
  cat.plan = BuildSystemSchemaPlan();
  for (const STableDecl& t : SystemTables()) {
    // Abstract tables and those of other databases get no entry, so a CSV file named after one is
    // reported as not being a concrete device table.
    if (t.dbId != kDbDevice || t.isAbstract) continue;
    SGenTable gt;
    gt.decl = &t;
    gt.plan = cat.plan.Table(t.clsId);
    gt.name = "Tbl_" + std::string(t.ModelClassName());
    cat.tables.push_back(std::move(gt));
  }
  return cat;
}

SGenResult LoadCatalogSources(const fs::path& dir) {
  SGenResult result;
  result.catalog = EmptyCatalog();
  // With a faulty schema plan no source file is read, since columns and field indexes all come
  // from that plan; its problems are reported under the position "schema".
  if (!result.catalog.plan.problems.empty()) {
    for (const std::string& p : result.catalog.plan.problems)
      result.errors.push_back({{"schema", 0, 0}, p});
    return result;
  }
  SLoader(dir, result).Run();
  return result;
}

// Gives a one-line text form for display. Currency is scaled back, 125000 becoming 12.5, and
// binary data shows only its size. Quotes, backslashes and line feeds in texts are escaped, so the
// closing quote stays unambiguous.
std::string FormatGenValue(const SPlannedField& field, const SGenValue& value) {
  switch (field.type) {
    case EFieldType::Double:
    case EFieldType::TDateTime:
      return FormatDouble(value.realValue);
    case EFieldType::Currency: {
      return FormatDouble(static_cast<double>(value.intValue) / 10000.0);
    }
    case EFieldType::Binary:
      return "<" + std::to_string(value.text.size()) + " bytes>";
    case EFieldType::AnsiString:
    case EFieldType::UnicodeString:
    case EFieldType::TGUID: {
      std::string s = "\"";
      for (const char c : value.text) {
        if (c == '"' || c == '\\') s += '\\';
        if (c == '\n') {
          s += "\\n";
          continue;
        }
        s += c;
      }
      return s + "\"";
    }
    default:
      return std::to_string(value.intValue);
  }
}
