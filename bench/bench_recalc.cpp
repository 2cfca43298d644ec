// Recalculating a project of 1000 indoor units in 40 systems (36 heat-pump systems and 4
// heat-recovery systems with BS boxes, 25 units each) on the sample catalogue: the
// recalculation of every placement, and the same with the project tree filled and refreshed
// as the main window shows it.
#include <benchmark/benchmark.h>

#include "project/CatalogCache.h"
#include "project/MessageList.h"
#include "project/Project.h"
#include "project/ProjectTreeNode.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"

namespace {

struct LTProject {
  LTProject() : session(QString(), QString()) {
    project = session.NewProject();
    SSampleProjectShape shape;
    shape.heatPumpSystems = 36;
    shape.heatRecoverySystems = 4;
    shape.unitsPerSystem = 25;
    BuildSampleProject(project, shape);
  }
  CTRecalcSession session;
  Cls_DuvProject* project = nullptr;
};

LTProject& Project() {
  static LTProject* p = new LTProject();
  return *p;
}

void BM_RecalculateDevices(benchmark::State& state) {
  LTProject& p = Project();
  CTMessageList errors;
  for (auto _ : state) {
    errors.Clear();
    p.project->RecalculateDevices(&CachedOutdoorUnits, &errors);
  }
  state.counters["units"] = 1000;
}
BENCHMARK(BM_RecalculateDevices)->Unit(benchmark::kMillisecond);

void BM_ShowInTree(benchmark::State& state) {
  LTProject& p = Project();
  CTPlacementTreeView tree;
  CTMessageList errors;
  for (auto _ : state) {
    errors.Clear();
    p.project->ShowInTree(&tree, &errors, &CachedOutdoorUnits);
  }
}
BENCHMARK(BM_ShowInTree)->Unit(benchmark::kMillisecond);

}  // namespace
