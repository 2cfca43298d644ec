#pragma once
// A system factory with the catalogue, project and piping classes registered, the piping
// services installed and every database served by a writable memory engine (empty, or the
// project read from a file), connected and made the default factory for the life of the
// object.

#include <QString>

#include "catalog/CatalogClasses.h"
#include "piping/PipingClasses.h"
#include "piping/PipingServicesImpl.h"
#include "project/PipingServices.h"
#include "project/ProjectClasses.h"
#include "tests/support/MemoryDb.h"

namespace pipetest {

inline tamber::test::MemoryDbOptions PipingDbOptions(const QString& szProjectFile) {
  tamber::test::MemoryDbOptions o;
  o.projectFile = szProjectFile;
  o.registerClasses = [] {
    RegisterCatalogClasses();
    RegisterProjectClasses();
    InitializePiping();
  };
  o.unregisterServices = [] { SetPipingServices(nullptr); };
  return o;
}

class PipingDb : public tamber::test::MemoryDb {
public:
  explicit PipingDb(const QString& szProjectFile = QString())
      : MemoryDb(PipingDbOptions(szProjectFile)) {}
};

}  // namespace pipetest
