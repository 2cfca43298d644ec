#pragma once
// A system factory with the catalogue and piping classes registered and every database served
// by an empty, writable memory engine, connected and made the default factory for the life of
// the object.

#include <memory>

#include "catalog/CatalogClasses.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "piping/PipingClasses.h"

namespace pipetest {

class PipingDb {
public:
  PipingDb() {
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::RegisterEngine();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::CreateMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    RegisterCatalogClasses();
    RegisterPipingClasses();
    factory = std::make_unique<CTFactory>();
    for (int db = 0; db < factory->GetDatabaseCount(); ++db) factory->SetDatabaseName(db, QString());
    connected = factory->Connect(false);
    CTDbObject::SetDefaultFactory(factory.get());
  }
  ~PipingDb() {
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::DeleteMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    CTBaseFactory::UnregisterAllEngines();
  }
  PipingDb(const PipingDb&) = delete;
  PipingDb& operator=(const PipingDb&) = delete;

  std::unique_ptr<CTFactory> factory;
  bool connected = false;
};

}  // namespace pipetest
