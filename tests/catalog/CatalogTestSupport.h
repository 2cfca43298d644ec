#pragma once
// A system factory with every catalogue class registered and every database served by an
// empty memory engine, connected and made the default factory for the life of the object.
// The device database starts writable so that a test can store its fixture; ReopenReadOnly
// then saves it and connects it again read-only, as the program runs it.

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "catalog/CatalogClasses.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"

namespace cattest {

class CatalogDb {
public:
  CatalogDb() {
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::RegisterEngine();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::CreateMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    RegisterCatalogClasses();
    factory = std::make_unique<CTFactory>();
    for (int db = 0; db < factory->GetDatabaseCount(); ++db) factory->SetDatabaseName(db, QString());
    connected = factory->Connect(false);
    CTDbObject::SetDefaultFactory(factory.get());
  }
  ~CatalogDb() {
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::DeleteMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    CTBaseFactory::UnregisterAllEngines();
  }
  CatalogDb(const CatalogDb&) = delete;
  CatalogDb& operator=(const CatalogDb&) = delete;

  // A new object of T, set up by f and inserted.
  template <class T, class F>
  std::unique_ptr<T> Add(F&& f) {
    auto o = std::make_unique<T>();
    f(*o);
    o->Insert();
    return o;
  }
  template <class T>
  std::unique_ptr<T> Add() {
    return Add<T>([](T&) {});
  }

  std::unique_ptr<CTFactory> factory;
  bool connected = false;
};

}  // namespace cattest
