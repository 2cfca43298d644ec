#pragma once
// The system's factory: the three logical databases, every table, field and link of the
// system schema, and the persistent class of every class index.
//
// The schema comes from the schema data (SystemSchemaData.h) with the fields the classes have
// registered (RegisterTableFields, FieldRegistry.h). The persistent classes register their
// creators here (RegisterDbClass<T>()); both registrations happen at start-up, before the
// factory is created. A concrete table whose class has not registered yet gets plain
// CTDbObject objects of its table.

#include <memory>

#include "db/BaseFactory.h"
#include "db/DbObject.h"
#include "db/SystemSchemaData.h"

class CTFieldInfo;

// Creates an object of one class: nObjID 0 or less a new one, otherwise the stored one.
using CTClassCreator = std::unique_ptr<CTDbObject> (*)(int nObjID, CTBaseFactory* pFactory);

// Registers the creator of the class at clsId. The class index must be one of a concrete
// system table. Registering the same creator again is harmless; another one for a class that
// has one throws std::invalid_argument, as does an unknown or abstract class index.
void RegisterClassCreator(int clsId, CTClassCreator pCreator);
// The registered creator, nullptr when none.
CTClassCreator RegisteredClassCreator(int clsId);
// Forgets every registration. For tests.
void ClearRegisteredClassCreators();

template <class T>
std::unique_ptr<CTDbObject> CreateDbClassObject(int nObjID, CTBaseFactory* pFactory) {
  return std::make_unique<T>(nObjID, pFactory);
}

// Registers T (a class written with TAMBER_DB_CLASS) at its class index.
template <class T>
void RegisterDbClass() {
  RegisterClassCreator(T::kClassIndex, &CreateDbClassObject<T>);
}

class CTFactory : public CTBaseFactory {
public:
  // The system factory "KZJ", version 100, oldest readable version 100.
  CTFactory();
  // Builds the system schema; raises excDbStructure when the declared fields disagree with
  // the tables and links (nothing is connected then).
  CTFactory(const QString& szName, int nVerMul100, int nMinVerMul100);

  // The registered class of a concrete class index, else a plain object of its table; nullptr
  // for an empty or abstract class index. The object belongs to the caller.
  std::unique_ptr<CTDbObject> CreateObject(int nClsID, int nObjID) override;

  // The databases as the program starts: the project and the price file start as new, empty
  // databases (empty file names); the device catalogue and the price file are read-only.
  void ApplyStartUpSettings();

  // A field info of the type and default of a schema field declaration.
  static std::unique_ptr<CTFieldInfo> CreateFieldInfo(const char* szName, EFieldType nType,
                                                      std::int64_t nIntDefault, double nRealDefault,
                                                      const char* szTextDefault,
                                                      bool bMultilingual);

private:
  void BuildSystemSchema();
};
