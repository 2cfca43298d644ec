#pragma once
// The sample catalogue as the program has it (the embedded "Device_Database" resource, read
// only) with an empty project database, the project and piping classes registered and the
// piping services installed; and a small builder of outdoor systems on it. Used by the sizing
// tests and the sizing benchmark.

#include <QString>
#include <memory>
#include <vector>

#include "catalog/CatalogClasses.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"
#include "piping/BSBModule.h"
#include "piping/BrakelPlacement.h"
#include "piping/PipingClasses.h"
#include "piping/PipingServicesImpl.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PipingServices.h"
#include "project/ProjectClasses.h"

namespace sizingsample {

class SampleProject {
public:
  SampleProject() {
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbTextFile::Install();
    CTResDbEngine::RegisterEngine();
    CTMemDbEngine::RegisterEngine();
    wasCompressing = CTMemDbEngine::UseCompression(true);
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTMemDbEngine::SetAutoCorrect(true);
    RegisterCatalogClasses();
    RegisterProjectClasses();
    InitializePiping();
    factory = std::make_unique<CTFactory>();
    factory->ApplyStartUpSettings();
    for (int db : {kDbProject, kDbPricing}) {
      CTMemDbEngine::CreateMinimalODBCEntry(false, factory->GetLogicalName(db));
      factory->SetDatabaseName(db, QString());
    }
    CTDbObject::SetDefaultFactory(factory.get());
    connected = factory->Connect(false);
  }
  ~SampleProject() {
    owned.clear();
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    SetPipingServices(nullptr);
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    CTMemDbEngine::UseCompression(wasCompressing);
    CTBaseFactory::UnregisterAllEngines();
  }
  SampleProject(const SampleProject&) = delete;
  SampleProject& operator=(const SampleProject&) = delete;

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

  template <class T>
  T* Make(const QString& szName, CTDbObject* pModel) {
    auto o = std::make_unique<T>();
    o->SetName(szName);
    if (pModel) o->SetDevice(pModel);
    o->Insert();
    T* p = o.get();
    owned.push_back(std::move(o));
    return p;
  }
  // A new system of the family with its own node.
  Cls_DuvOutPlacement* System(const QString& szName, CTDbObject* pModel, int nFamily) {
    auto* s = Make<Cls_DuvOutPlacement>(szName, pModel);
    s->SetFamily(nFamily);
    s->Update();
    CTPipingTree::CreateSystemNode(s);
    return s;
  }
  template <class T = Cls_DuvIndPlacement>
  T* Unit(const QString& szName, CTDbObject* pModel, Cls_DuvDevicePlacement* pParent) {
    T* u = Make<T>(szName, pModel);
    u->ConnectToDevice(pParent, nullptr);
    return u;
  }
  // A BS box; with more than one connection also its ports "<name>.1" ...
  Cls_DuvBSBPlacement* Box(const QString& szName, CTDbObject* pModel, int nConnections,
                           Cls_DuvDevicePlacement* pParent,
                           std::vector<Cls_DuvDevicePlacement*>* pPorts = nullptr) {
    auto* b = Make<Cls_DuvBSBPlacement>(szName, pModel);
    b->SetNbConnections(nConnections);
    b->Update();
    b->ConnectToDevice(pParent, nullptr);
    if (nConnections > 1)
      for (int i = 1; i <= nConnections; ++i) {
        auto* port =
            Unit<Cls_DuvBSBModule>(szName + QLatin1Char('.') + QString::number(i), nullptr, b);
        if (pPorts) pPorts->push_back(port);
      }
    return b;
  }

  std::unique_ptr<CTFactory> factory;
  bool connected = false;
  bool wasCompressing = false;
  std::vector<std::unique_ptr<CTDbObject>> owned;
};

}  // namespace sizingsample
