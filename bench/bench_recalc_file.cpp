// Recalculating a project file of 10,000 indoor units on the sample catalogue, as the project
// tool does it: the file is opened, every system's piping tree is built from its stored
// records and every system is recalculated and described. Two shapes: 10 heat-pump systems of
// 1,000 units, and one system of all 10,000 (no outdoor unit takes so many, so every candidate
// is tried). Each file is made once, before its runs, by connecting the units one by one; the
// settings and data-source entries the sessions write go to a temporary folder, and so do the
// files unless TAMBER_BENCH_FILE_DIR names a folder to keep them in.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "db/Factory.h"
#include "db/SystemSchemaData.h"
#include "project/Project.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"

namespace {

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

// The project file of nSystems systems of nUnits units each, written on first use; empty when
// it could not be written.
QString ProjectFile(int nSystems, int nUnits) {
  static std::map<std::pair<int, int>, QString> files;
  const auto known = files.find({nSystems, nUnits});
  if (known != files.end()) return known->second;
  const QString kept = qEnvironmentVariable("TAMBER_BENCH_FILE_DIR");
  const QString path = QDir(kept.isEmpty() ? Folder().path() : kept)
                           .filePath(QStringLiteral("large-%1x%2.nolra").arg(nSystems).arg(nUnits));
  QString written;
  {
    CTRecalcSession session{QString(), QString()};
    Cls_DuvProject* p = session.Connected() ? session.NewProject() : nullptr;
    if (p) {
      SSampleProjectShape shape;
      shape.heatPumpSystems = nSystems;
      shape.heatRecoverySystems = 0;
      shape.unitsPerSystem = nUnits;
      shape.requirementScale = 0.6;
      BuildSampleProject(p, shape);
      session.Factory()->SetDatabaseName(kDbProject, path);
      if (session.Factory()->SaveFile(kDbProject, true)) written = path;
    }
  }
  files[{nSystems, nUnits}] = written;
  return written;
}

void BM_RecalculateLargeFile(benchmark::State& state) {
  const int nSystems = static_cast<int>(state.range(0));
  const int nUnits = static_cast<int>(state.range(1));
  const QString file = ProjectFile(nSystems, nUnits);
  if (file.isEmpty()) {
    state.SkipWithError("the project file could not be written");
    return;
  }
  for (auto _ : state) {
    const SProjectRecalcResult r = RecalculateProjectFile(file, QString());
    if (!r.ok) {
      state.SkipWithError(qPrintable(r.error));
      return;
    }
    benchmark::DoNotOptimize(r.lines.size());
  }
  state.counters["units"] = nSystems * nUnits;
}
BENCHMARK(BM_RecalculateLargeFile)
    ->Args({10, 1000})
    ->Args({1, 10000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Everything the sessions write into the settings stays in a temporary folder.
  qputenv("HOME", Folder().path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", Folder().path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", Folder().path().toLocal8Bit());
  TBaseMsg::InitializeUnit();
  TU_Form::InitializeUnits();
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Tamber"));
  Cls_DuvProject::DefineAdditionalUnits();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
