// Recalculating a project of 1000 indoor units in 40 systems on the sample catalogue (36
// heat-pump systems of 27 units and 4 heat-recovery systems of 7 units below BS boxes; rooms
// of 1.3 to 4.3 kW, so that every system finds its outdoor model): the recalculation of every
// placement, and the same with the project tree filled and refreshed as the main window shows
// it. A run in which a system finds no model stops with an error: it would time the
// rejection of every candidate, not a selection.
#include <benchmark/benchmark.h>

#include "project/CatalogCache.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectTreeNode.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"

namespace {

struct LTProject {
  LTProject() : session(QString(), QString()) {
    project = session.NewProject();
    BuildSampleProject(project, ThousandUnitProjectShape());
  }
  // The systems that found no outdoor model after a recalculation, by name.
  QStringList SystemsWithoutModel() {
    CTMessageList errors;
    project->RecalculateDevices(&CachedOutdoorUnits, &errors);
    QStringList names;
    std::unique_ptr<ObjectList> systems = project->GetAllTopLevelDevicesSorted(true);
    for (const Cls_DuvOutPlacement* s : systems->As<Cls_DuvOutPlacement>())
      if (!s->GetCachedModel()) names << s->GetName();
    return names;
  }
  CTRecalcSession session;
  Cls_DuvProject* project = nullptr;
};

LTProject& Project() {
  static LTProject* p = new LTProject();
  return *p;
}

// Stops the benchmark when a system finds no model.
bool EverySystemSelects(benchmark::State& state) {
  static const QStringList missing = Project().SystemsWithoutModel();
  if (missing.isEmpty()) return true;
  state.SkipWithError(
      qPrintable(QStringLiteral("no outdoor model for ") + missing.join(QStringLiteral(", "))));
  return false;
}

void BM_RecalculateDevices(benchmark::State& state) {
  LTProject& p = Project();
  if (!EverySystemSelects(state)) return;
  CTMessageList errors;
  for (auto _ : state) {
    errors.Clear();
    p.project->RecalculateDevices(&CachedOutdoorUnits, &errors);
  }
  state.counters["units"] = 1000;
}
BENCHMARK(BM_RecalculateDevices)->Unit(benchmark::kMillisecond);

// The tree of a recalculated project, filled again (the nodes are reused).
void BM_ShowInTree(benchmark::State& state) {
  LTProject& p = Project();
  if (!EverySystemSelects(state)) return;
  CTPlacementTreeView tree;
  for (auto _ : state) p.project->ShowInTree(&tree);
}
BENCHMARK(BM_ShowInTree)->Unit(benchmark::kMillisecond);

// What the outdoor tab does when it is shown: the tree filled (its order stored), the
// project recalculated in that order, the tree refreshed.
void BM_ShowInTreeAndRecalculate(benchmark::State& state) {
  LTProject& p = Project();
  if (!EverySystemSelects(state)) return;
  CTPlacementTreeView tree;
  CTMessageList errors;
  for (auto _ : state) {
    errors.Clear();
    p.project->ShowRecalculatedInTree(&tree, &CachedOutdoorUnits, &errors);
  }
}
BENCHMARK(BM_ShowInTreeAndRecalculate)->Unit(benchmark::kMillisecond);

}  // namespace
