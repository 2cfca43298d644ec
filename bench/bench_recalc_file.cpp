// Recalculating a project file of 10,000 indoor units in 10 heat-pump systems of 1,000 units
// on the sample catalogue, as the project tool does it: the file is opened, every system's
// piping tree is built from its stored records and every system is recalculated and described.
// The file is made once, before the runs, by connecting the units one by one; the settings
// and data-source entries the sessions write go to a temporary folder.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "db/Factory.h"
#include "db/SystemSchemaData.h"
#include "project/Project.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"

namespace {

constexpr int kSystems = 10;
constexpr int kUnitsPerSystem = 1000;

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

// The project file, written on first use; empty when it could not be written.
const QString& ProjectFile() {
  static const QString file = [] {
    const QString path = Folder().filePath(QStringLiteral("large.nolra"));
    CTRecalcSession session{QString(), QString()};
    Cls_DuvProject* p = session.Connected() ? session.NewProject() : nullptr;
    if (!p) return QString();
    SSampleProjectShape shape;
    shape.heatPumpSystems = kSystems;
    shape.heatRecoverySystems = 0;
    shape.unitsPerSystem = kUnitsPerSystem;
    shape.requirementScale = 0.6;
    BuildSampleProject(p, shape);
    session.Factory()->SetDatabaseName(kDbProject, path);
    return session.Factory()->SaveFile(kDbProject, true) ? path : QString();
  }();
  return file;
}

void BM_RecalculateLargeFile(benchmark::State& state) {
  const QString& file = ProjectFile();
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
  state.counters["units"] = kSystems * kUnitsPerSystem;
}
BENCHMARK(BM_RecalculateLargeFile)->Unit(benchmark::kMillisecond);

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
