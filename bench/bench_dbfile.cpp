// Saving and loading a project-like database of 100,000 objects, as a plain and as a
// compressed file: rooms of projects, devices in rooms (an ordered link with integrity and a
// reference into the catalogue), notes on devices, every field type in the projects.
#include <benchmark/benchmark.h>

#include <QBuffer>

#include "tests/db/test_dbtext_schema.h"

using namespace dbtext;

namespace {

// Size of the whole database, not of one table: the device count is derived from it, and BM_Load
// compares the loaded total with it.
constexpr int kObjects = 100000;

const Factory& factory() {
  static const Factory f;
  return f;
}

// Built on the first call and shared by both benchmarks. The set is never deleted, so no
// destructor of it runs at exit after the factory it was built with is gone.
const CTDbTextRecordSet& database() {
  static const CTDbTextRecordSet* db = [] {
    auto* s = new CTDbTextRecordSet(factory(), 0);
    const int projects = 100;
    const int rooms = 10000;
    const int notes = 20000;
    // Devices take what the other kinds leave: 100000 - 100 - 10000 - 20000 = 69900.
    const int devices = kObjects - projects - rooms - notes;
    for (int i = 1; i <= projects; ++i) {
      CTValueList* p = s->NewRecord(kProject);
      p->SetUnicodeStringValue(
          1, QStringLiteral("Projekt Nr. %1 – Bürogebäude \"Süd\"\\Etage").arg(i));
      p->SetCurrencyValue(3, 1234567 * i);
      p->SetTDateTimeValue(4, 45000.25 + i);
      p->SetDoubleValue(5, 1.0 / i);
      p->SetBinaryBytes(6, QByteArray(64, static_cast<char>(i)));
      // Random, so the saved bytes differ from one process to the next.
      p->SetTGUIDValue(7, QUuid::createUuid());
    }
    for (int i = 1; i <= rooms; ++i) {
      CTValueList* r = s->NewRecord(kRoom);
      r->SetIntegerValue(1, kProject);
      // Wraps within 1 to 100: room 99 refers to 100, room 100 to 1, which gives each project 100
      // rooms.
      r->SetIntegerValue(2, 1 + i % projects);
      r->SetDoubleValue(3, 8.5 + i * 0.01);
    }
    for (int i = 1; i <= devices; ++i) {
      CTValueList* d = s->NewRecord(kDevice);
      d->SetIntegerValue(1, kRoom);
      d->SetIntegerValue(2, 1 + i % rooms);
      // The quotient goes with the remainder above, so no two devices share both room and
      // position: device 1 gets room 2, position 0, and device 10001 room 2, position 1.
      d->SetIntegerValue(3, i / rooms);
      d->SetIntegerValue(4, kCatalog);
      d->SetIntegerValue(5, 1 + i % 700);
      d->SetIntegerValue(6, 1 + i % 4);
    }
    for (int i = 1; i <= notes; ++i) {
      CTValueList* n = s->NewRecord(kNote);
      n->SetIntegerValue(1, kDevice);
      // With fewer notes than devices the remainder never wraps: notes go to devices 2 to 20001,
      // one each.
      n->SetIntegerValue(2, 1 + i % devices);
      n->SetUnicodeStringValue(3, QStringLiteral("Anmerkung %1: Leitung prüfen").arg(i));
    }
    return s;
  }();
  return *db;
}

void BM_Save(benchmark::State& state) {
  const CTDbTextOptions o = programOptions(state.range(0) != 0);
  qint64 bytes = 0;
  for (auto _ : state) {
    const QByteArray data = save(factory(), database(), o);
    bytes = data.size();
    benchmark::DoNotOptimize(data.constData());
  }
  // The library multiplies the value by the iterations and divides by the elapsed time: 10
  // iterations in 2 s give 500000 objects/s.
  state.counters["objects/s"] =
      benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file bytes"] = double(bytes);
}
// The compressed file is compressed and expanded on the streams' worker threads: real time.
BENCHMARK(BM_Save)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("compressed")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Load(benchmark::State& state) {
  const CTDbTextOptions o = programOptions(state.range(0) != 0);
  // Saved once ahead of the loop, so that only loading is timed.
  const QByteArray data = save(factory(), database(), o);
  for (auto _ : state) {
    CTDbTextRecordSet db(factory(), 0);
    if (load(factory(), db, data, o) != 0 || db.TotalCount() != kObjects)
      state.SkipWithError("load failed");
  }
  state.counters["objects/s"] =
      benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Load)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("compressed")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
