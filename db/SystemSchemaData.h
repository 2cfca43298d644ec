#pragma once
// The system's persistent schema as plain data: the logical databases, every table
// (class index, class, parent, flags, database) and every link between tables, plus the
// field lists of the tables that the object database itself declares (piping diagram,
// centralised controls and wiring, price files).
//
// Every number and name here is stored in the database files: references carry class
// indexes, files name their tables and fields. None of them may change.

#include <cstdint>
#include <span>
#include <string_view>

// Field type codes, one byte, written into files: the numbers are fixed.
enum class EFieldType : std::uint8_t {
  Boolean = 0,
  Integer = 2,  // 32-bit signed
  Double = 4,
  AnsiString = 5,  // single-byte string; only met in files of older schemas
  Currency = 6,    // 64-bit integer scaled by 10000
  TDateTime = 7,   // Double: days since 30 December 1899
  Binary = 8,
  TGUID = 9,
  UnicodeString = 10,  // held as UTF-8 bytes
};

// True for the codes a field of this system may be declared with (5 only appears in old files).
constexpr bool IsDeclarableFieldType(EFieldType t) {
  switch (t) {
    case EFieldType::Boolean:
    case EFieldType::Integer:
    case EFieldType::Double:
    case EFieldType::Currency:
    case EFieldType::TDateTime:
    case EFieldType::Binary:
    case EFieldType::TGUID:
    case EFieldType::UnicodeString:
      return true;
    case EFieldType::AnsiString:
      break;
  }
  return false;
}

// One logical database of the factory.
struct SDatabaseDecl {
  int dbIx;
  const char* logicalName;
};

// One table (persistent class). dbId is -1 for abstract tables, parentId -1 for roots.
struct STableDecl {
  int clsId;
  const char* className;  // "Cls_" + model class name
  int parentId;
  bool isAbstract;
  bool nameRequired;
  int dbId;

  // "DuvRoom" for "Cls_DuvRoom".
  constexpr std::string_view ModelClassName() const {
    return std::string_view(className).substr(4);
  }
};

// One association. "from" is the referenced table, "to" the referring one; the reference
// field is the "_CLS_REF" field at toFieldIx of the referring table, followed by its
// "_OBJ_REF" field and, for an ordered link, by its "_SeqNr" field.
struct SLinkDecl {
  int associationId;
  const char* associationName;  // may be empty
  int fromClsId;
  int toClsId;
  const char* toFieldName;  // name of the "_CLS_REF" field
  int toFieldIx;
  bool oneToOne;
  bool refIntegr;
  bool cascDel;
  bool isOrdered;
  const char* fromRole;  // mostly empty
  const char* toRole;    // mostly empty
};

// One field of a table. Only the default member of the field's type is meaningful:
// intDefault for Boolean (0/1), Integer and Currency (already scaled by 10000),
// realDefault for Double and TDateTime, textDefault (UTF-8) for UnicodeString.
// Binary and TGUID fields have no default.
struct SFieldDecl {
  int index;
  const char* name;
  EFieldType type;
  std::int64_t intDefault;
  double realDefault;
  const char* textDefault;
  bool multilingual;  // UnicodeString only: a text the database's glossary may translate
  bool isNameField;
};

// Builders for readable field tables.
namespace FieldDecl {
constexpr SFieldDecl Boolean(int ix, const char* name, bool dft = false) {
  return {ix, name, EFieldType::Boolean, dft ? 1 : 0, 0.0, "", false, false};
}
constexpr SFieldDecl Integer(int ix, const char* name, std::int32_t dft = 0) {
  return {ix, name, EFieldType::Integer, dft, 0.0, "", false, false};
}
constexpr SFieldDecl Double(int ix, const char* name, double dft = 0.0) {
  return {ix, name, EFieldType::Double, 0, dft, "", false, false};
}
// dftScaled is the default times 10000.
constexpr SFieldDecl Currency(int ix, const char* name, std::int64_t dftScaled = 0) {
  return {ix, name, EFieldType::Currency, dftScaled, 0.0, "", false, false};
}
constexpr SFieldDecl DateTime(int ix, const char* name, double dft = 0.0) {
  return {ix, name, EFieldType::TDateTime, 0, dft, "", false, false};
}
constexpr SFieldDecl String(int ix, const char* name, const char* dft = "",
                            bool multilingual = false) {
  return {ix, name, EFieldType::UnicodeString, 0, 0.0, dft, multilingual, false};
}
constexpr SFieldDecl Text(int ix, const char* name, const char* dft = "") {
  return String(ix, name, dft, true);
}
constexpr SFieldDecl Binary(int ix, const char* name) {
  return {ix, name, EFieldType::Binary, 0, 0.0, "", false, false};
}
constexpr SFieldDecl Guid(int ix, const char* name) {
  return {ix, name, EFieldType::TGUID, 0, 0.0, "", false, false};
}
// The same field, marked as the table's name field.
constexpr SFieldDecl Name(SFieldDecl f) {
  f.isNameField = true;
  return f;
}
}  // namespace FieldDecl

// The table list of the factory has this many slots (class indexes 0 .. kClassIndexSlots - 1).
inline constexpr int kClassIndexSlots = 352;

// The factory's name and file versions: files start with "KZJ100".
inline constexpr const char* kSystemFactoryName = "KZJ";
inline constexpr int kSystemFactoryVersion = 100;
inline constexpr int kSystemFactoryMinVersion = 100;

// Database indexes.
inline constexpr int kDbDevice = 0;   // the device catalogue
inline constexpr int kDbProject = 1;  // the open project
inline constexpr int kDbPricing = 2;  // the loaded price and preference file

// The three logical databases, in database-index order.
std::span<const SDatabaseDecl> SystemDatabases();

// Every table, in class-index order.
std::span<const STableDecl> SystemTables();

// Every link, in registration order (grouped by referenced table, in class-index order).
std::span<const SLinkDecl> SystemLinks();

// The table of a class index, or nullptr.
const STableDecl* FindSystemTable(int clsId);

// The link with this association id, or nullptr.
const SLinkDecl* FindSystemLink(int associationId);

// The fields the object database declares itself, by class index (field 0, the ID field,
// included; inherited fields excluded). Empty for other tables.
std::span<const SFieldDecl> BuiltInTableFields(int clsId);

// Class indexes of the tables with built-in fields, ascending.
std::span<const int> BuiltInFieldTables();
