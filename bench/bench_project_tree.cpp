// The project tree of the main window with the 1000-unit project of 40 systems on the sample
// catalogue (the project of the recalculation benchmark, recalculated once), in the real tree
// widget, shown on the offscreen platform with every node expanded.
//
// BM_ProjectTreeRefreshAfterEdit is what the user waits for after editing one device: the
// tree filled again from the project (its nodes reused, the texts and pictures of the edited
// device changed) and painted. It should stay within one frame at 60 Hz (16 ms).
// BM_ProjectTreeDropRefresh adds the recalculation of every system that follows a drop, for
// comparison (the recalculation's own figures are bench_recalc's).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/MessageList.h"
#include "project/Project.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"
#include "ui/ProjectTreeView.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_project_tree";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct LTTree {
  LTTree() : session(QString(), QString()) {
    project = session.NewProject();
    BuildSampleProject(project, ThousandUnitProjectShape());
    CTMessageList errors;
    project->RecalculateDevices(&CachedOutdoorUnits, &errors);
    SetProjectImageList(&CTProjectImageList::Instance());
    tree.resize(400, 900);
    tree.show();
    project->ShowInTree(&tree);
    tree.expandAll();
    QApplication::processEvents();
    const std::unique_ptr<ObjectList> units = project->GetAllIndPlacementSorted();
    edited = units->ItemAs<Cls_DuvIndPlacement>(units->Count() / 2);
  }
  QApplication& app = App();  // before any widget
  CTRecalcSession session;
  Cls_DuvProject* project = nullptr;
  CTProjectTreeView tree;
  Cls_DuvIndPlacement* edited = nullptr;
};

LTTree& Tree() {
  static LTTree* t = new LTTree();
  return *t;
}

void BM_ProjectTreeRefreshAfterEdit(benchmark::State& state) {
  LTTree& t = Tree();
  CurrentProject = t.project;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.edited->SetName(QStringLiteral("Edited %1").arg(++n));
    t.edited->SetIUManualSelect(n % 2 == 0);  // the picture changes too
    state.ResumeTiming();
    t.project->ShowInTree(&t.tree);
    t.tree.repaint();
  }
  state.counters["nodes"] = double(t.tree.topLevelItemCount());
}
BENCHMARK(BM_ProjectTreeRefreshAfterEdit)->Unit(benchmark::kMillisecond);

void BM_ProjectTreeDropRefresh(benchmark::State& state) {
  LTTree& t = Tree();
  CurrentProject = t.project;
  for (auto _ : state) {
    t.project->ShowInTree(&t.tree);
    Cls_DuvProject::RecalculateAndRefreshTree(&t.tree, nullptr, &CachedOutdoorUnits, true);
    t.tree.repaint();
  }
}
BENCHMARK(BM_ProjectTreeDropRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
