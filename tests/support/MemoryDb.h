#pragma once
// A system factory on memory databases for the model tests: the engines registered, the
// data-source entries the memory engine needs, the classes the test asks for, every database
// connected and the factory made the default for the life of the object; everything taken
// back on destruction (services, class creators, fields, entries, engines, compression).

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ObjectList.h"
#include "db/ResDbEngine.h"
#include "db/SystemSchemaData.h"

namespace tamber::test {

struct MemoryDbOptions {
  enum Catalogue {
    // Every database an empty, writable memory database (a test stores its fixture in it).
    kEmptyCatalogue,
    // The embedded sample catalogue, read-only; every other database an empty memory one.
    kSampleCatalogue,
    // The databases as the program opens them at start-up: the embedded sample catalogue,
    // empty project and price databases, the catalogue and the price database read-only,
    // records corrected as they are read.
    kStartUpCatalogue,
  };
  Catalogue catalogue = kEmptyCatalogue;
  // The project database read from this file (empty: a new, empty one). Not with start-up.
  QString projectFile;
  // Registers the classes (and services) the test needs, after the engines.
  std::function<void()> registerClasses;
  // Takes back the services registerClasses installed; class creators and table fields are
  // always cleared.
  std::function<void()> unregisterServices;
  // Compression of saved databases with the program's signature, restored afterwards. The
  // start-up catalogue always reads compressed.
  std::optional<bool> compression;
  // The text file format of the memory engine installed.
  bool textFiles = true;
  // Databases made read-only before connecting (besides what the catalogue choice implies).
  std::vector<int> readOnly;
};

class MemoryDb {
public:
  explicit MemoryDb(MemoryDbOptions options) : opts(std::move(options)) {
    const bool bStartUp = opts.catalogue == MemoryDbOptions::kStartUpCatalogue;
    if (bStartUp && !opts.compression) opts.compression = true;
    CTBaseFactory::UnregisterAllEngines();
    if (opts.textFiles) CTMemDbTextFile::Install();
    if (opts.catalogue != MemoryDbOptions::kEmptyCatalogue) CTResDbEngine::RegisterEngine();
    CTMemDbEngine::RegisterEngine();
    if (opts.compression) {
      wasCompressing = CTMemDbEngine::UseCompression(*opts.compression);
      CTMemDbEngine::SetCompressionSignature("Bq7");
    }
    if (bStartUp) CTMemDbEngine::SetAutoCorrect(true);
    if (!bStartUp)
      for (const SDatabaseDecl& db : SystemDatabases())
        CreateEntry(QString::fromUtf8(db.logicalName));
    if (opts.registerClasses) opts.registerClasses();
    factory = std::make_unique<CTFactory>();
    if (bStartUp) {
      factory->ApplyStartUpSettings();
      for (int db : {kDbProject, kDbPricing}) {
        CreateEntry(factory->GetLogicalName(db));
        factory->SetDatabaseName(db, QString());
      }
    } else {
      const bool bSample = opts.catalogue == MemoryDbOptions::kSampleCatalogue;
      for (int db = 0; db < factory->GetDatabaseCount(); ++db)
        if (!bSample || db != kDbDevice) factory->SetDatabaseName(db, QString());
      if (bSample) factory->SetReadOnly(kDbDevice, true);
      factory->SetDatabaseName(kDbProject, opts.projectFile);
    }
    for (int db : opts.readOnly) factory->SetReadOnly(db, true);
    // The program makes its factory the default before it connects; the tests of an empty
    // catalogue have always connected first.
    if (bStartUp) CTDbObject::SetDefaultFactory(factory.get());
    connected = factory->Connect(false);
    if (!bStartUp) CTDbObject::SetDefaultFactory(factory.get());
  }
  ~MemoryDb() {
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    if (opts.unregisterServices) opts.unregisterServices();
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    for (const QString& name : entries) CTMemDbEngine::DeleteMinimalODBCEntry(false, name);
    if (opts.compression) CTMemDbEngine::UseCompression(wasCompressing);
    CTBaseFactory::UnregisterAllEngines();
  }
  MemoryDb(const MemoryDb&) = delete;
  MemoryDb& operator=(const MemoryDb&) = delete;

  // The cached catalogue record of class T named szName, nullptr when none.
  template <class T>
  T* Model(const QString& szName) {
    std::unique_ptr<ObjectList> all = T::GetAllRecords(true, factory.get());
    T* cached = nullptr;
    for (int i = 0; i < all->Count() && !cached; ++i)
      if (auto* o = dynamic_cast<T*>(all->Items(i)); o && o->GetName().trimmed() == szName)
        cached = dynamic_cast<T*>(factory->GetCachedObject(o->TableIndex(), o->GetID()));
    all->ClearAndDestroy();  // the list holds new copies
    return cached;
  }

  std::unique_ptr<CTFactory> factory;
  bool connected = false;

private:
  void CreateEntry(const QString& szName) {
    CTMemDbEngine::CreateMinimalODBCEntry(false, szName);
    entries.push_back(szName);
  }

  MemoryDbOptions opts;
  std::vector<QString> entries;
  bool wasCompressing = false;
};

}  // namespace tamber::test
