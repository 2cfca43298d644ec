#pragma once
// A system factory with every catalogue class registered and every database served by an
// empty memory engine, connected and made the default factory for the life of the object.
// The device database starts writable so that a test can store its fixture. As the program
// runs it, read-only, it is served by the map engine of the database tests instead, whose
// rows a test plants directly.

#include <QString>
#include <gtest/gtest.h>

#include <memory>

#include "catalog/CatalogClasses.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "db/TableInfo.h"
#include "tests/db/test_dbobject_fake.h"

namespace cattest {

class CatalogDb {
public:
  enum Kind { kWritable, kReadOnly };
  explicit CatalogDb(Kind nKind = kWritable) {
    CTBaseFactory::UnregisterAllEngines();
    if (nKind == kReadOnly) {
      mapEngines = std::make_unique<objtest::MapEngines>();
    } else {
      CTMemDbEngine::RegisterEngine();
    }
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::CreateMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    RegisterCatalogClasses();
    factory = std::make_unique<CTFactory>();
    for (int db = 0; db < factory->GetDatabaseCount(); ++db)
      factory->SetDatabaseName(db, QString());
    factory->SetReadOnly(kDbDevice, nKind == kReadOnly);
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
    mapEngines.reset();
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

  // Puts o into the read-only catalogue as a stored row with the next free ID.
  void Plant(CTDbObject& o) {
    auto* e = dynamic_cast<objtest::MapEngine*>(factory->GetDbEngine(kDbDevice));
    ASSERT_NE(e, nullptr);
    const int cls = o.TableIndex();
    o.SetID(++e->lastId[cls]);
    auto v = std::make_unique<CTValueList>(&o.GetTableInfo()->GetFieldInfo(), true);
    v->CopyValues(o.Values(), 0, true, true);
    e->rows[{cls, o.GetID()}] = std::move(v);
    o.SetStatus(dosStored);
  }

  std::unique_ptr<objtest::MapEngines> mapEngines;
  std::unique_ptr<CTFactory> factory;
  bool connected = false;
};

}  // namespace cattest
