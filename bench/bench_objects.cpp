// Persistent objects per second: 100,000 objects inserted, updated and looked up by ID.
//
// The objects live in the memory engine, so the figures measure the object base (locking,
// value copies, error guards) together with the engine's layers and record maps.

#include <benchmark/benchmark.h>

#include <memory>

#include "db/MemDbEngine.h"
#include "tests/db/test_dbobject_fake.h"

namespace {

constexpr int kObjects = 100000;

// The engines are attached to the tables directly: a benchmark keeps away from the settings
// where the data-source entries live.
struct Setup {
  objtest::ObjFactory factory;
  std::unique_ptr<CTMemDbEngine> engines[2];
  Setup() {
    Reset();
    CTDbObject::SetDefaultFactory(&factory);
  }
  ~Setup() {
    for (CTTableInfo* t : factory.GetTables().As<CTTableInfo>())
      if (t) t->SetDbEngine(nullptr);
    CTDbObject::SetDefaultFactory(nullptr);
  }
  // Fresh, empty databases.
  void Reset() {
    for (int db = 0; db < 2; ++db) {
      engines[db] = std::make_unique<CTMemDbEngine>(&factory, factory.GetLogicalName(db), QString(),
                                                    false, db);
      engines[db]->Connect(QString(), QString(), false);
    }
    for (CTTableInfo* t : factory.GetTables().As<CTTableInfo>())
      if (t && !t->IsAbstract()) t->SetDbEngine(engines[t->GetDbID()].get());
  }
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
    s.Reset();
    state.ResumeTiming();
    s.Fill();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["objects/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate);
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
  state.counters["objects/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate);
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
  state.counters["objects/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Insert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Lookup)->Unit(benchmark::kMillisecond)->Iterations(3);
