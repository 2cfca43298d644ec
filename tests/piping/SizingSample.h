#pragma once
// The sample catalogue as the program has it (the embedded "Device_Database" resource, read
// only) with an empty project database, the project and piping classes registered and the
// piping services installed; and a small builder of outdoor systems on it. Used by the sizing
// tests and the sizing benchmark.

#include <QString>
#include <memory>
#include <vector>

#include "catalog/CatalogClasses.h"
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
#include "tests/support/MemoryDb.h"

namespace sizingsample {

class SampleProject : public tamber::test::MemoryDb {
public:
  SampleProject() : MemoryDb(Options()) {}
  ~SampleProject() { owned.clear(); }
  SampleProject(const SampleProject&) = delete;
  SampleProject& operator=(const SampleProject&) = delete;

  static tamber::test::MemoryDbOptions Options() {
    tamber::test::MemoryDbOptions o;
    o.catalogue = tamber::test::MemoryDbOptions::kStartUpCatalogue;
    o.registerClasses = [] {
      RegisterCatalogClasses();
      RegisterProjectClasses();
      InitializePiping();
    };
    o.unregisterServices = [] { SetPipingServices(nullptr); };
    return o;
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

  std::vector<std::unique_ptr<CTDbObject>> owned;
};

}  // namespace sizingsample
