// One automatic reselection of the outdoor system dialog for a system of 40 and one of 64
// indoor units on the sample catalogue: the backup, the entries written into the system, the
// model selection over the allowed models, the labels, groups and tree shown, and the entries
// put back. It is what every keystroke in the dialog costs, so it must end within one frame
// (16 ms).
//
// The system: the heat-pump system of the benchmarks' sample project with its indoor units
// made small wall units, in the memory database of the tests. The settings it writes go to a
// temporary folder.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "base/widgets/DimValue.h"
#include "db/ObjectList.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/Room.h"
#include "tests/project/ProjectTestDb.h"
#include "tools/tamber-project/SampleProjects.h"
#include "ui/DlgDuvOutPlacement.h"

namespace {

struct LTDialog {
  explicit LTDialog(int nUnits) {
    if (!db.connected || !Cls_DuvProject::CacheDeviceDbData()) return;
    project = db.NewProject();
    SSampleProjectShape shape;
    shape.heatPumpSystems = 1;
    shape.heatRecoverySystems = 0;
    shape.unitsPerSystem = nUnits;
    BuildSampleProject(project, shape);
    const std::unique_ptr<ObjectList> systems = project->GetAllTopLevelDevicesSorted(true);
    sys = systems->ItemAs<Cls_DuvOutPlacement>(0);
    // Small wall units, the smallest the largest model takes.
    for (Cls_DuvIndPlacement* u : sys->GetConnectedDevices()->As<Cls_DuvIndPlacement>()) {
      u->SetFamily(QStringLiteral("WM"));
      u->SetIUCoolIndoorTemp(26);
      u->SetIUCoolIndoorRH(50);
      u->SetIUHeatIndoorTemp(20);
      u->SetIUCoolCapReqTotal(0.8);
      u->SetIUHeatCapReq(0.9);
      u->Update();
    }
    sys->SetSelCombination(130);
    sys->SetManualLengths(false);
    sys->Update();
    dlg = std::make_unique<TDlgDuvOutPlacement>(nullptr, project, false, sys);
    dlg->Prepare();
  }
  prjtest::ProjectDb db{QString(), true};
  Cls_DuvProject* project = nullptr;
  Cls_DuvOutPlacement* sys = nullptr;
  std::unique_ptr<TDlgDuvOutPlacement> dlg;
};

// Arg: the number of indoor units. 40 of them find a model (AX4-36); 64 of the smallest ones
// the catalogue pairs with the largest model exceed its 130 %, so every candidate is tried in
// both passes and none is chosen: the costliest reselection.
void BM_OutdoorDialogReselection(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  LTDialog d(units);
  if (!d.sys || !d.dlg || d.sys->GetConnectedDevices()->Count() != units) {
    state.SkipWithError("the system was not built");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    // A changed entry each round, as the user types.
    d.dlg->Txt_CoolOutdoorTemp->EditField()->setText(QString::number(30 + (n++ % 5)));
    d.dlg->AutoReselect();
  }
  state.counters["index"] = d.sys->GetTotalCapIxToDisplay();
  const QString model = d.sys->GetModelName(false);
  state.SetLabel(model.isEmpty() ? std::string("no model") : model.toStdString());
}
BENCHMARK(BM_OutdoorDialogReselection)->Arg(40)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
