// Sizing the piping of a project of 40 heat-pump systems of 25 indoor units each on the sample
// catalogue: the calculation of every system's tree in memory, the same asked again with
// nothing changed, and the same with each tree built again from its stored node records first
// (what GetPipingNodes does after a release).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "piping/PipingNode.h"
#include "piping/PipingSizing.h"
#include "tests/piping/SizingSample.h"

namespace {

constexpr int kSystems = 40;
constexpr int kUnitsPerSystem = 25;

struct Project {
  Project() {
    auto* ou = sample.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-22"));
    const char* names[] = {"WMA20", "CSA25", "DLA32", "WMA40", "CSA50"};
    std::vector<Cls_IndoorUnit*> models;
    for (const char* n : names)
      models.push_back(sample.Model<Cls_IndoorUnit>(QString::fromUtf8(n)));
    for (int s = 0; s < kSystems; ++s) {
      Cls_DuvOutPlacement* sys = sample.System(QStringLiteral("OU%1").arg(s), ou, 1);
      for (int u = 0; u < kUnitsPerSystem; ++u)
        sample.Unit(QStringLiteral("S%1U%2").arg(s).arg(u), models[(s + u) % models.size()], sys);
      systems.push_back(sys);
    }
  }
  sizingsample::SampleProject sample;
  std::vector<Cls_DuvOutPlacement*> systems;
};

Project& project() {
  static Project* p = new Project();
  return *p;
}

void BM_SizeFortySystems(benchmark::State& state) {
  Project& p = project();
  for (Cls_DuvOutPlacement* s : p.systems) CTPipingTree::RebuildPipingTree(s);
  for (auto _ : state)
    for (Cls_DuvOutPlacement* s : p.systems) CTPipingSizing::CalculatePipingTree(s, nullptr, false);
  state.counters["systems/s"] =
      benchmark::Counter(double(state.iterations()) * kSystems, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SizeFortySystems)->Unit(benchmark::kMillisecond);

void BM_SizeFortySystemsVerbose(benchmark::State& state) {
  Project& p = project();
  for (Cls_DuvOutPlacement* s : p.systems) CTPipingTree::RebuildPipingTree(s);
  for (auto _ : state) {
    for (Cls_DuvOutPlacement* s : p.systems) {
      auto* top = dynamic_cast<Cls_DuvPipingNode*>(s->v_topPipingNode);
      top->ForEachInBranch([](Cls_DuvPipingNode* n) { n->GetVerboseStrings()->clear(); });
      CTPipingSizing::CalculatePipingTree(s, nullptr, true);
    }
  }
}
BENCHMARK(BM_SizeFortySystemsVerbose)->Unit(benchmark::kMillisecond);

// The same sizing asked again with nothing changed: only the comparison of its inputs and
// results with the last sizing's is done.
void BM_SizeFortySystemsUnchanged(benchmark::State& state) {
  Project& p = project();
  for (Cls_DuvOutPlacement* s : p.systems) {
    CTPipingTree::RebuildPipingTree(s);
    CTPipingSizing::CalculatePipingTree(s, nullptr, false);
  }
  for (auto _ : state)
    for (Cls_DuvOutPlacement* s : p.systems)
      benchmark::DoNotOptimize(CTPipingSizing::CalculatePipingTreeIfChanged(s, nullptr, false));
}
BENCHMARK(BM_SizeFortySystemsUnchanged)->Unit(benchmark::kMillisecond);

void BM_LoadAndSizeFortySystems(benchmark::State& state) {
  Project& p = project();
  for (auto _ : state)
    for (Cls_DuvOutPlacement* s : p.systems) {
      CTPipingTree::ClearPiping(s);
      benchmark::DoNotOptimize(CTPipingTree::GetPipingNodes(s));
    }
}
BENCHMARK(BM_LoadAndSizeFortySystems)->Unit(benchmark::kMillisecond);

}  // namespace
