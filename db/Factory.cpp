/*
 * Builds the system schema of a factory and creates record objects by class index. Constructing a
 * CTFactory sends the schema declarations through LTSchemaBuilder, which turns each step into a
 * database, table, field or link of that factory; the schema is then resolved and inherited name
 * fields are marked. Apart from this, one mutex-guarded registry of creators is shared by all
 * factories of the process. CreateObject looks there on each call, so a class registered after the
 * factory was built still takes effect.
 */
#include "db/Factory.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "db/DbException.h"
#include "db/FieldRegistry.h"
#include "db/SystemSchemaData.h"
#include "db/TableInfo.h"

namespace {

// A function-local static is constructed on first use, so the registry also works when a static
// initialiser of another source file registers a class.
std::mutex& creatorMutex() {
  static std::mutex m;
  return m;
}
std::map<int, CTClassCreator>& creators() {
  static std::map<int, CTClassCreator> r;
  return r;
}

// Turns the steps of the system schema into tables, fields and links of the factory.
class LTSchemaBuilder : public ISchemaSink {
public:
  explicit LTSchemaBuilder(CTFactory& f) : m_factory(f) {}

  void AddDatabase(const SDatabaseDecl& db) override {
    const int ix = m_factory.AddDatabase(QString::fromUtf8(db.logicalName));
    // The factory hands out the index, so databases have to be declared in dbIx order; a mismatch
    // would leave tables pointing at the wrong database.
    if (ix != db.dbIx)
      throw std::logic_error("database " + std::to_string(db.dbIx) + " out of order");
  }

  void AddTable(const STableDecl& table, const STablePlan& plan) override {
    const std::string_view model = table.ModelClassName();
    auto t = std::make_unique<CTTableInfo>(
        table.clsId, table.dbId,
        QString::fromUtf8(model.data(), static_cast<qsizetype>(model.size())), table.parentId,
        table.isAbstract, table.nameRequired);
    // Taken before the move empties t; the factory owns the table from then on.
    m_current = t.get();
    m_factory.SetTableInfo(table.clsId, std::move(t));
    // Only noted here, because the marking has to wait until ResolveSchema has run. A table's own
    // name field is flagged in AddField instead.
    if (plan.nameIx > 0 && !plan.IsOwnIndex(plan.nameIx))
      m_inheritedName.emplace_back(table.clsId, plan.nameIx);
  }

  void AddField(const STableDecl& table, const SPlannedField& field) override {
    // Fields go to the table added last, so a table's fields must arrive before the next AddTable.
    if (!m_current || m_current->GetTableIndex() != table.clsId)
      throw std::logic_error(std::string("field before its table ") + table.className);
    std::unique_ptr<CTFieldInfo> f = CTFactory::CreateFieldInfo(
        field.name.c_str(), field.type, field.intDefault, field.realDefault,
        field.textDefault.c_str(), field.multilingual);
    m_current->AddFieldInfo(field.index, f.release(), field.isNameField);
  }

  void AddLink(const STableDecl& fromTable, const SLinkDecl& link) override {
    CTTableInfo* from = m_factory.GetTableInfo(fromTable.clsId);
    if (!from)
      throw std::logic_error("link " + std::to_string(link.associationId) + " before its table");
    // Only the referring table has to exist by now; the target is passed as a class index.
    auto* l = new CTTableLink(from, link.associationId, QString::fromUtf8(link.associationName),
                              QString::fromUtf8(link.fromRole), QString::fromUtf8(link.toRole),
                              link.toClsId, link.toFieldIx, link.oneToOne, link.refIntegr,
                              link.cascDel, link.isOrdered);
    from->AddReference(l);
    // The factory takes ownership here, while the table keeps the plain pointer it was given by
    // AddReference.
    m_factory.AddLinkInfo(std::unique_ptr<CTTableLink>(l));
  }

  // A table that inherits its name field knows it as its own name field too. AddFieldInfo
  // would hand the inherited field to this table, so the owner is put back.
  void MarkInheritedNameFields() {
    for (const auto& [clsId, ix] : m_inheritedName) {
      CTTableInfo* t = m_factory.GetTableInfo(clsId);
      if (!t || ix >= t->GetFieldCount() || !t->FieldInfo(ix)) continue;
      CTFieldInfo* f = t->FieldInfo(ix);
      CTTableInfo* owner = f->GetTableInfo();
      t->AddFieldInfo(ix, f, true);
      f->SetTableInfo(owner);
    }
  }

private:
  CTFactory& m_factory;
  CTTableInfo* m_current = nullptr;
  std::vector<std::pair<int, int>> m_inheritedName;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Class registry

void RegisterClassCreator(int clsId, CTClassCreator pCreator) {
  const STableDecl* t = FindSystemTable(clsId);
  if (!t)
    throw std::invalid_argument("RegisterClassCreator: no table with class index " +
                                std::to_string(clsId));
  if (t->isAbstract)
    throw std::invalid_argument(std::string("RegisterClassCreator: ") + t->className +
                                " is abstract");
  if (!pCreator)
    throw std::invalid_argument(std::string("RegisterClassCreator: no creator for ") +
                                t->className);
  std::lock_guard<std::mutex> lk(creatorMutex());
  // emplace leaves an existing entry alone: registering the same creator twice passes, while a
  // different one for the same class throws and the first stays registered.
  auto [it, inserted] = creators().emplace(clsId, pCreator);
  if (!inserted && it->second != pCreator)
    throw std::invalid_argument(std::string("RegisterClassCreator: ") + t->className +
                                " has another class");
}

CTClassCreator RegisteredClassCreator(int clsId) {
  // The lock covers the lookup only. The caller runs the creator after it is released, so a
  // creator may use the registry itself without deadlocking.
  std::lock_guard<std::mutex> lk(creatorMutex());
  const auto it = creators().find(clsId);
  return it == creators().end() ? nullptr : it->second;
}

void ClearRegisteredClassCreators() {
  std::lock_guard<std::mutex> lk(creatorMutex());
  creators().clear();
}

// ---------------------------------------------------------------------------------------------
// CTFactory

CTFactory::CTFactory()
    : CTFactory(QString::fromLatin1(kSystemFactoryName), kSystemFactoryVersion,
                kSystemFactoryMinVersion) {}

CTFactory::CTFactory(const QString& szName, int nVerMul100, int nMinVerMul100)
    : CTBaseFactory(szName, nVerMul100, nMinVerMul100) {
  BuildSystemSchema();
}

void CTFactory::BuildSystemSchema() {
  SetTableCount(kClassIndexSlots);
  LTSchemaBuilder builder(*this);
  try {
    // Order errors thrown by the builder are logic_errors and reach the caller as excDbStructure;
    // exceptions of unrelated types pass through unchanged.
    EmitSystemSchema(builder);
  } catch (const std::logic_error& e) {
    CTDbException::RaiseExc(excDbStructure, QString::fromUtf8(e.what()));
  }
  ResolveSchema();
  // Has to follow ResolveSchema, since a table whose name slot holds no field is skipped.
  builder.MarkInheritedNameFields();
}

// nIntDefault serves Boolean, Integer and Currency, nRealDefault serves Double and TDateTime;
// Binary and TGUID ignore every default.
std::unique_ptr<CTFieldInfo> CTFactory::CreateFieldInfo(const char* szName, EFieldType nType,
                                                        std::int64_t nIntDefault,
                                                        double nRealDefault,
                                                        const char* szTextDefault,
                                                        bool bMultilingual) {
  const QString name = QString::fromUtf8(szName);
  switch (nType) {
    case EFieldType::Boolean:
      return CTFieldInfo::CreateBoolean(name, nIntDefault != 0);
    case EFieldType::Integer:
      // Narrowed to 32 bits, so the declared default must fit an Integer.
      return CTFieldInfo::CreateInteger(name, static_cast<std::int32_t>(nIntDefault));
    case EFieldType::Double:
      return CTFieldInfo::CreateDouble(name, nRealDefault);
    case EFieldType::Currency:
      return CTFieldInfo::CreateCurrency(name, nIntDefault);
    case EFieldType::TDateTime:
      return CTFieldInfo::CreateTDateTime(name, nRealDefault);
    case EFieldType::UnicodeString:
      // A null default text is replaced by "" before the conversion.
      return CTFieldInfo::CreateUnicodeString(
          name, QString::fromUtf8(szTextDefault ? szTextDefault : ""), bMultilingual);
    case EFieldType::Binary:
      return CTFieldInfo::CreateBinary(name);
    case EFieldType::TGUID:
      return CTFieldInfo::CreateTGUID(name);
    // Has no creation function here, so it leaves the switch and raises excDbStructure with the
    // field's name.
    case EFieldType::AnsiString:
      break;
  }
  CTDbException::RaiseExc(excDbStructure, name);
}

std::unique_ptr<CTDbObject> CTFactory::CreateObject(int nClsID, int nObjID) {
  CTTableInfo* t = GetTableInfo(nClsID);
  // An unknown or abstract class gives nullptr rather than an exception, so callers must test the
  // result.
  if (!t || t->IsAbstract()) return nullptr;
  if (CTClassCreator c = RegisteredClassCreator(nClsID)) return c(nObjID, this);
  // Without a registered creator the record is still usable as a plain CTDbObject on its table.
  return std::make_unique<CTDbObject>(t, nObjID);
}

// The constructors do not call this, so a new factory lacks these settings until a caller applies
// them. The pricing database gets both its name reset and read-only access.
void CTFactory::ApplyStartUpSettings() {
  SetDatabaseName(kDbProject, QString());
  SetDatabaseName(kDbPricing, QString());
  SetReadOnly(kDbDevice, true);
  SetReadOnly(kDbPricing, true);
}
