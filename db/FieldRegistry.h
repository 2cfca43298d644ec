#pragma once
// Field registration and the field plan of the schema.
//
// The classes of the catalogue and the project each declare the fields of their table as
// a constexpr SFieldDecl table (field 0, the ID field, first; inherited fields left out) and
// register it at start-up with RegisterTableFields, before the factory is created. The object
// database declares the fields of its own tables itself (BuiltInTableFields).
//
// BuildSchemaPlan then lays out the complete field list of every table: the parent's fields
// first (the very same fields, at the same indexes), then the table's own. A table whose
// class has not declared its fields yet still gets the reference fields that the links
// imply ("_CLS_REF", "_OBJ_REF" and, for an ordered link, "_SeqNr" at the link's field
// index), a provisional ID field and Integer placeholders for the slots in between, so that
// every link resolves and no slot stays empty. The factory follows the plan field by field.

#include "db/SystemSchemaData.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

// Registers the own fields of the table clsId. The table must be a system table without
// built-in fields; the list must start with field 0, an Integer, and its indexes must
// ascend. Registering the same list again is harmless; registering a different one for a
// table that already has one throws std::invalid_argument, as does a malformed list.
// The list is borrowed: it must outlive every use of the schema (static data).
void RegisterTableFields(int clsId, std::span<const SFieldDecl> fields);

// The registered or built-in own fields of clsId; empty when none are declared.
std::span<const SFieldDecl> DeclaredTableFields(int clsId);

// Forgets every registration (the built-in fields stay). For tests.
void ClearRegisteredTableFields();

// The problem with one own field list, or an empty string: field 0 first and Integer,
// ascending indexes, declarable types, multilingual only on strings, at most one name field.
std::string CheckFieldList(std::span<const SFieldDecl> fields);

enum class EFieldOrigin : std::uint8_t {
  Declared,     // from the class's field list
  Reference,    // implied by a link to a table without declared fields
  Placeholder,  // provisional ID field or filler slot of a table without declared fields
};

struct SPlannedField {
  int index = 0;
  std::string name;
  EFieldType type = EFieldType::Integer;
  std::int64_t intDefault = 0;
  double realDefault = 0.0;
  std::string textDefault;
  bool multilingual = false;
  bool isNameField = false;
  EFieldOrigin origin = EFieldOrigin::Declared;
  int ownerClsId = -1;  // the table that adds the field: this one or an ancestor
};

struct STablePlan {
  int clsId = -1;
  // Every field, inherited ones included: fields[i].index == i.
  std::vector<SPlannedField> fields;
  // Fields 1 .. firstOwnIndex - 1 are the parent's; field 0 and the rest are the table's own.
  int firstOwnIndex = 1;
  // The name field, the table's own or else the inherited one; -1 when none.
  int nameIx = -1;
  // True when the class declared its fields (no implied or placeholder fields of its own).
  bool declared = false;

  bool IsOwnIndex(int ix) const { return ix == 0 || ix >= firstOwnIndex; }
};

struct SSchemaPlan {
  std::vector<STablePlan> tables;     // in the order of the table declarations
  std::vector<std::string> problems;  // empty for a consistent schema

  const STablePlan* Table(int clsId) const;
};

using FieldLookup = std::function<std::span<const SFieldDecl>(int clsId)>;

// Plans the fields of the given tables and links. Inconsistencies are collected in
// problems: unknown or cyclic parents, links naming unknown tables, declared field lists
// that are malformed, overlap inherited indexes, leave gaps or disagree with a link's
// reference fields.
SSchemaPlan BuildSchemaPlan(std::span<const STableDecl> tables, std::span<const SLinkDecl> links,
                            const FieldLookup& lookup);

// The plan of the system schema with the fields declared so far.
SSchemaPlan BuildSystemSchemaPlan();

// What the factory does with each step of building the system schema. The steps come in
// the order the factory registers them: the databases; then, table by table in class-index
// order, the table, its own fields in index order (field 0 first; inherited fields are
// taken over from the parent when the schema is resolved) and the links that reference it,
// in link order.
class ISchemaSink {
public:
  virtual ~ISchemaSink() = default;
  virtual void AddDatabase(const SDatabaseDecl& db) = 0;
  virtual void AddTable(const STableDecl& table, const STablePlan& plan) = 0;
  virtual void AddField(const STableDecl& table, const SPlannedField& field) = 0;
  virtual void AddLink(const STableDecl& fromTable, const SLinkDecl& link) = 0;
};

// Plans the system schema and feeds it to the sink. Throws std::logic_error listing the
// problems when the declared fields disagree with the schema; nothing is fed then.
void EmitSystemSchema(ISchemaSink& sink);
