// The indoor-unit list of a project of 1000 indoor units in 40 systems on the sample
// catalogue (the project of the recalculation benchmark, recalculated once): filling the rows
// of the whole list, as records and in the indoor tab's list widget as the window fills it
// after an edit (within one frame, 16 ms, with the tree refresh), and writing and reading the
// whole list as a CSV file (within 100 ms). The widget runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "db/Factory.h"
#include "project/CatalogCache.h"
#include "project/IndoorCsv.h"
#include "project/IndoorListRow.h"
#include "project/MessageList.h"
#include "project/Project.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"
#include "ui/FrmIU.h"
#include "ui/IndoorListItem.h"

namespace {

struct LTProject {
  LTProject() : session(QString(), QString()) {
    project = session.NewProject();
    BuildSampleProject(project, ThousandUnitProjectShape());
    CTMessageList errors;
    project->RecalculateDevices(&CachedOutdoorUnits, &errors);
    file = dir.filePath(QStringLiteral("list.csv"));
  }
  // A new project of the session's database with the refrigerant and group of the sample,
  // made current.
  Cls_DuvProject* EmptyTarget() {
    targets.push_back(Cls_DuvProject::CreateNewProject(session.Factory()));
    Cls_DuvProject* t = targets.back().get();
    t->SetRefrigerant(project->GetRefrigerant().get());
    t->SetOuGroup(project->GetOuGroup());
    t->Update();
    t->CalculateDeviceSeries(CachedOutdoorUnits);
    CurrentProject = t;
    return t;
  }
  CTRecalcSession session;
  Cls_DuvProject* project = nullptr;
  QTemporaryDir dir;
  QString file;
  std::vector<std::unique_ptr<Cls_DuvProject>> targets;
};

LTProject& Project() {
  static LTProject* p = new LTProject();
  return *p;
}

void BM_IndoorListRows(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  std::size_t n = 0;
  for (auto _ : state) {
    std::vector<SIndoorListRow> rows = IndoorListRows(*p.project, false);
    n = rows.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = double(n);
}
BENCHMARK(BM_IndoorListRows)->Unit(benchmark::kMillisecond);

// The application of the list widgets, made once on the offscreen platform.
void EnsureWidgets() {
  static int argc = 1;
  static char name[] = "bench_indoor_list";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

// The window's refill after an edit: every row again from its placement, the columns fitted.
void BM_IndoorListWidgetRefill(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  EnsureWidgets();
  CTIndoorListView list;
  list.resize(1200, 600);
  list.setColumnCount(IndoorListColumn::Count);
  ShowIndoorList(&list, *p.project, false);
  for (auto _ : state) {
    RefillIndoorList(&list, *p.project, false);
    benchmark::DoNotOptimize(list.topLevelItem(0));
  }
  state.counters["rows"] = list.topLevelItemCount();
}
BENCHMARK(BM_IndoorListWidgetRefill)->Unit(benchmark::kMillisecond);

// The list shown anew, rows made from nothing (opening a project).
void BM_IndoorListWidgetShow(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  EnsureWidgets();
  CTIndoorListView list;
  list.resize(1200, 600);
  list.setColumnCount(IndoorListColumn::Count);
  for (auto _ : state) {
    state.PauseTiming();
    list.clear();
    state.ResumeTiming();
    ShowIndoorList(&list, *p.project, false);
  }
  state.counters["rows"] = list.topLevelItemCount();
}
BENCHMARK(BM_IndoorListWidgetShow)->Unit(benchmark::kMillisecond);

void BM_IndoorCsvExport(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  for (auto _ : state) {
    const IndoorCsv::SMessage msg = IndoorCsv::ExportIndoorUnits(*p.project, p.file);
    if (msg.nMsg != IndoorCsv::kMsgExported) {
      state.SkipWithError(qPrintable(IndoorCsv::MessageText(msg)));
      return;
    }
  }
}
BENCHMARK(BM_IndoorCsvExport)->Unit(benchmark::kMillisecond);

// Each round imports the whole list into an empty project (made outside the timing), the
// recalculation of the imported units included.
void BM_IndoorCsvImport(benchmark::State& state) {
  LTProject& p = Project();
  CurrentProject = p.project;
  if (IndoorCsv::ExportIndoorUnits(*p.project, p.file).nMsg != IndoorCsv::kMsgExported) {
    state.SkipWithError("export failed");
    return;
  }
  int imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Cls_DuvProject* t = p.EmptyTarget();
    state.ResumeTiming();
    const IndoorCsv::SImportResult r =
        IndoorCsv::ImportIndoorUnits(*t, p.file, &CachedOutdoorUnits);
    imported = r.imported;
    if (r.failed) {
      state.SkipWithError(qPrintable(IndoorCsv::MessageText(r.messages.back())));
      return;
    }
  }
  state.counters["units"] = imported;
}
BENCHMARK(BM_IndoorCsvImport)->Unit(benchmark::kMillisecond);

}  // namespace
