#pragma once
// A system factory with the catalogue, project and piping classes registered, the piping
// services installed and every database served by a writable memory engine (empty, or the
// project read from a file), connected and made the default factory for the life of the
// object.

#include <QString>
#include <memory>

#include "catalog/CatalogClasses.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "piping/PipingClasses.h"
#include "piping/PipingServicesImpl.h"
#include "project/PipingServices.h"
#include "project/ProjectClasses.h"

namespace pipetest {

class PipingDb {
public:
  explicit PipingDb(const QString& szProjectFile = QString()) {
    CTMemDbTextFile::Install();
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::RegisterEngine();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::CreateMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    RegisterCatalogClasses();
    RegisterProjectClasses();
    InitializePiping();
    factory = std::make_unique<CTFactory>();
    for (int db = 0; db < factory->GetDatabaseCount(); ++db)
      factory->SetDatabaseName(db, QString());
    factory->SetDatabaseName(kDbProject, szProjectFile);
    connected = factory->Connect(false);
    CTDbObject::SetDefaultFactory(factory.get());
  }
  ~PipingDb() {
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    SetPipingServices(nullptr);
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
