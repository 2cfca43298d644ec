// Opening a project's placements: loading every placement and room of the project database
// and linking them into their trees (parents, connection order, rooms), for projects of
// 10 to 200 systems with 20 indoor units and a BS box each (about 220 to 4,400 placements).
#include <benchmark/benchmark.h>

#include <memory>

#include "catalog/CatalogClasses.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectClasses.h"
#include "tests/support/MemoryDb.h"

namespace {

tamber::test::MemoryDbOptions BenchOptions() {
  tamber::test::MemoryDbOptions o;
  o.textFiles = false;
  o.registerClasses = [] {
    RegisterCatalogClasses();
    RegisterProjectClasses();
  };
  return o;
}

struct BenchProject : tamber::test::MemoryDb {
  int projectId = 0;
  explicit BenchProject(int nSystems) : MemoryDb(BenchOptions()) {
    CTPreferences::Values().dftPfxIU = QStringLiteral("Ind ");
    std::unique_ptr<Cls_DuvProject> p = Cls_DuvProject::CreateNewProject(factory.get());
    projectId = p->GetID();
    for (int s = 0; s < nSystems; ++s) {
      Cls_DuvOutPlacement* sys = p->CreateOutPlacement(0, 0);
      p->AddToCache(sys);
      Cls_DuvBSBPlacement* box = p->CreateBSBPlacement(sys, sys, 1);
      p->AddToCache(box);
      for (int u = 0; u < 20; ++u) {
        Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
        p->AddToCache(iu);
        iu->ConnectToDevice(u % 2 ? static_cast<Cls_DuvDevicePlacement*>(box) : sys, nullptr);
      }
    }
  }
};

void BM_OpenPlacements(benchmark::State& state) {
  BenchProject bp(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Cls_DuvProject p(bp.projectId, bp.factory.get());
    benchmark::DoNotOptimize(p.GetCachedDevicePlacementList()->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 22);
}
BENCHMARK(BM_OpenPlacements)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
