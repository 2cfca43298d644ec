// Objects per second through the memory engine: inserts, updates and look-ups of 100,000
// records, and 1,000 transactions undone and redone.

#include <benchmark/benchmark.h>

#include "tests/db/test_memengine_support.h"

using namespace memtest;

namespace {
// Each benchmark applies the engine settings first and then builds its own database, so none
// depends on what another left behind. A shared filler chains the nodes through their parent
// references, and the update, look-up and undo runs then address them by the IDs 1 to kRecords.
// One record object is reused for all rows, so whatever a step does not overwrite carries over
// from the row before.
constexpr int kRecords = 100000;
constexpr int kTransactions = 1000;

struct Settings {
  Settings() {
    CTElemDbObjectMap::SetTableSize(5003);
    CTMemDbEngine::SetMaxUndoDepth(20);
  }
};

// Nodes in a chain: every insert checks and registers one reference.
void fill(MemDb& db) {
  auto o = db.New(kNode);
  int parent = 0;
  for (int i = 0; i < kRecords; ++i) {
    // The insert leaves the new record's ID in the object, so it is cleared before the next one.
    o->SetID(0);
    // The first node gets class 0 and ID 0, no parent; the second gets kNode and the first one's
    // ID.
    o->Values().SetIntegerValue(fx::NodeParent, parent ? kNode : 0);
    o->Values().SetIntegerValue(fx::NodeParent + 1, parent);
    db.prj.InsertObjectValues(o.get());
    parent = o->GetID();
  }
}

void BM_Insert(benchmark::State& state) {
  Settings s;
  for (auto _ : state) {
    // Built and destroyed inside the timed loop, so the figure includes both.
    MemDb db;
    fill(db);
    benchmark::DoNotOptimize(db.prj.CountObjects(kNode));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Update(benchmark::State& state) {
  Settings s;
  MemDb db;
  fill(db);
  auto o = db.Get(kNode, 1);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int id = 1; id <= kRecords; ++id) {
      o->SetID(id);
      o->Values().SetIntegerValue(fx::NodeModel + 1,
                                  round);  // a catalogue reference: not checked here
      // Writes the parent that fill() gave this ID (ID 1 none, ID 2 node 1), so the chain stays
      // intact.
      o->Values().SetIntegerValue(fx::NodeParent, id > 1 ? kNode : 0);
      o->Values().SetIntegerValue(fx::NodeParent + 1, id - 1);
      db.prj.UpdateObjectValues(o.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Lookup(benchmark::State& state) {
  Settings s;
  MemDb db;
  fill(db);
  auto o = db.Get(kNode, 1);
  for (auto _ : state) {
    for (int id = 1; id <= kRecords; ++id) {
      o->SetID(id);
      db.prj.ReadObjectValues(o.get());
    }
    benchmark::DoNotOptimize(o->Values().GetIntegerValue(fx::NodeParent + 1));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_UndoRedo(benchmark::State& state) {
  Settings s;
  MemDb db;
  fill(db);
  auto o = db.Get(kNode, 1);
  for (auto _ : state) {
    for (int t = 0; t < kTransactions; ++t) {
      db.prj.StartTransaction(10475, 7, true, 0, 0);
      // t = 0 picks ID 1, t = 1 ID 98 and t = 999 ID 96904: 1,000 different records.
      o->SetID(1 + (t * 97) % kRecords);
      // Without this read the update would store the previous record's parent under this ID.
      db.prj.ReadObjectValues(o.get());
      o->Values().SetIntegerValue(fx::NodeModel + 1, t);
      db.prj.UpdateObjectValues(o.get());
      db.prj.EndTransaction();
      db.prj.Undo();
      db.prj.Redo();
    }
  }
  state.SetItemsProcessed(state.iterations() * kTransactions);
}
}  // namespace

BENCHMARK(BM_Insert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
