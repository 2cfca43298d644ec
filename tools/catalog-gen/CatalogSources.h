#pragma once
// The device catalogue as read from its readable sources, resolved and ready to be written
// into the system's database file.
//
// Every concrete table of the device database has one CSV file in the catalogue folder,
// named after the table ("Tbl_OutdoorUnit.csv"); its header names the fields given (the
// others take their defaults). A row may carry a symbolic key; references are written as
// one column named after the reference ("Fld_Device" for Fld_Device_CLS_REF and
// Fld_Device_OBJ_REF) holding the key of the referenced row, plain or as "Tbl_X:key".
// The capacity tables are expanded from the parameter files in capacity/ (see
// CapacityExpansion.h). The folder's README describes the format in full.

#include "db/FieldRegistry.h"
#include "tools/catalog-gen/SourceText.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One value per planned field. Which member holds it follows the field's type: intValue
// for Boolean (0/1), Integer (reference fields included) and Currency (scaled by 10000);
// realValue for Double and TDateTime; text for UnicodeString (UTF-8), Binary (the raw
// bytes) and TGUID (the "{...}" text).
struct SGenValue {
  long long intValue = 0;
  double realValue = 0.0;
  std::string text;

  bool operator==(const SGenValue&) const = default;
};

// A symbolic reference of a row before it is resolved.
struct SGenRef {
  int fieldIx = -1;  // the _CLS_REF field
  const SLinkDecl* link = nullptr;
  std::string tableName;  // "Tbl_X" when written as "Tbl_X:key", else empty
  std::string key;
  SSourcePos pos;
};

struct SGenRow {
  int id = 0;
  std::string key;                // empty: the row cannot be referenced
  SSourcePos pos;                 // where the row was written or expanded from
  std::vector<SGenValue> values;  // values[i] belongs to the table plan's fields[i]
  std::vector<SGenRef> refs;      // as written; resolved into values
};

struct SGenTable {
  const STableDecl* decl = nullptr;
  const STablePlan* plan = nullptr;
  std::string name;  // "Tbl_" + model name
  std::vector<SGenRow> rows;
  std::map<std::string, std::size_t> byKey;

  int FieldIndex(std::string_view fieldName) const;  // -1 when the table has no such field
  const SGenRow* FindKey(const std::string& key) const;
};

struct SGenCatalog {
  SGenCatalog() = default;
  SGenCatalog(SGenCatalog&&) = default;
  SGenCatalog& operator=(SGenCatalog&&) = default;
  SGenCatalog(const SGenCatalog&) = delete;  // the tables point into the plan
  SGenCatalog& operator=(const SGenCatalog&) = delete;

  SSchemaPlan plan;
  std::vector<SGenTable> tables;  // every concrete table of the device database, by class index

  SGenTable* Table(int clsId);
  const SGenTable* Table(int clsId) const;
  SGenTable* TableByName(std::string_view name);
  const SGenTable* TableByName(std::string_view name) const;
  // The row a resolved reference pair names, or nullptr.
  const SGenRow* Referenced(const SGenRow& row, const SGenTable& table, int clsRefIx,
                            const SGenTable** target = nullptr) const;
};

struct SGenResult {
  SGenCatalog catalog;
  std::vector<SGenError> errors;  // empty when the sources are sound
};

// Reads, expands and resolves the sources of the folder. Every problem found is listed;
// the catalogue is only meaningful when there is none.
SGenResult LoadCatalogSources(const std::filesystem::path& dir);

// The concrete tables of the device database, in class-index order, with their plans
// (registers the catalogue's fields first).
SGenCatalog EmptyCatalog();

// A row of the table with every field at its default and no ID yet.
SGenRow DefaultRow(const SGenTable& table);

// Appends a row, giving it the next free ID of the table when it has none.
void AppendRow(SGenTable& table, SGenRow row);

// Text of one value for the dump: numbers in their shortest '.' form, texts quoted,
// binaries as their size.
std::string FormatGenValue(const SPlannedField& field, const SGenValue& value);

// True when clsId is ancestorId or derives from it.
bool DerivesFrom(int clsId, int ancestorId);
