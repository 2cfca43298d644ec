// Persistent objects per second: 100,000 objects inserted, updated and looked up by ID.
//
// The objects live in the map engine of the object tests, so the figures measure the object
// base (locking, value copies, error guards) plus a std::map, not a real storage engine.

#include <benchmark/benchmark.h>

#include "tests/db/test_dbobject_fake.h"

namespace {

constexpr int kObjects = 100000;

struct Setup {
  objtest::MapEngines engines;
  objtest::ObjFactory factory;
  Setup() {
    factory.Connect(false);
    CTDbObject::SetDefaultFactory(&factory);
  }
  ~Setup() { CTDbObject::SetDefaultFactory(nullptr); }
  objtest::MapEngine& Engine() { return *engines.created.at(0); }
  void Fill() {
    for (int i = 0; i < kObjects; ++i) {
      objtest::Cls_Room r(0, &factory);
      r.SetName(QStringLiteral("Room"));
      r.SetFloor(i % 20);
      r.Insert();
    }
  }
};

void BM_Insert(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    state.PauseTiming();
    s.Engine().rows.clear();
    s.Engine().lastId.clear();
    state.ResumeTiming();
    s.Fill();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["objects/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                   benchmark::Counter::kIsRate);
}

void BM_Update(benchmark::State& state) {
  Setup s;
  s.Fill();
  objtest::Cls_Room r(0, &s.factory);
  r.SetStatus(dosStored);
  double h = 2;
  for (auto _ : state) {
    for (int id = 1; id <= kObjects; ++id) {
      r.SetID(id);
      r.SetHeight(h);
      r.Update();
    }
    h += 0.5;
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["objects/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                   benchmark::Counter::kIsRate);
}

void BM_Lookup(benchmark::State& state) {
  Setup s;
  s.Fill();
  std::int64_t floors = 0;
  for (auto _ : state) {
    for (int id = 1; id <= kObjects; ++id) {
      objtest::Cls_Room r(id, &s.factory);
      floors += r.GetFloor();
    }
  }
  benchmark::DoNotOptimize(floors);
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["objects/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                   benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Insert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Lookup)->Unit(benchmark::kMillisecond)->Iterations(3);
