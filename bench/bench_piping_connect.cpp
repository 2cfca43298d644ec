// Connecting indoor units one by one to an outdoor system, as the user adds them: each unit is
// made, stored and connected at the end of the system (which hangs it on the chain of joints),
// and afterwards the piping tree is loaded once, as the piping tab shows it. Each run starts
// from an empty project database; the settings and data-source entries the test database
// writes go to a temporary folder.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "db/ObjectList.h"
#include "piping/PipingTree.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "tests/piping/PipingTestDb.h"

namespace {

void BM_ConnectUnitsOneByOne(benchmark::State& state) {
  const int nUnits = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<pipetest::PipingDb>();
    std::vector<std::unique_ptr<CTDbObject>> owned;
    owned.reserve(nUnits + 1);
    state.ResumeTiming();

    auto sys = std::make_unique<Cls_DuvOutPlacement>();
    sys->SetName(QStringLiteral("OU"));
    sys->Insert();
    CTPipingTree::CreateSystemNode(sys.get());
    for (int i = 0; i < nUnits; ++i) {
      auto u = std::make_unique<Cls_DuvIndPlacement>();
      u->SetName(QStringLiteral("u%1").arg(i + 1));
      u->Insert();
      u->ConnectToDevice(sys.get(), nullptr);
      owned.push_back(std::move(u));
    }
    // Every unit and the joints between them: 2 n nodes.
    const ObjectList* nodes = CTPipingTree::GetPipingNodes(sys.get());
    if (!nodes || nodes->Count() != 2 * nUnits) {
      state.SkipWithError("the tree does not hold every unit");
      return;
    }

    state.PauseTiming();
    CTPipingTree::ClearPiping(sys.get());
    owned.clear();
    sys.reset();
    db.reset();
    state.ResumeTiming();
  }
  state.counters["units"] = nUnits;
}
BENCHMARK(BM_ConnectUnitsOneByOne)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Everything the database writes into the settings stays in a temporary folder.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
