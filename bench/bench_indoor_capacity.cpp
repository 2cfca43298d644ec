// Indoor unit capacity look-ups per second: inside the table (absolute and factor sets, room
// air through its wet bulb, heating), evaporating temperatures beyond the table's sets, wet
// bulbs the table refuses, and the first use that loads the rows.

#include <benchmark/benchmark.h>

#include <array>
#include <iterator>
#include <memory>

#include "base/TAir.h"
#include "catalog/IndoorUnit.h"
#include "tests/catalog/CatalogTestSupport.h"

namespace {

// A cassette-like unit: six wet-bulb columns, sets at TE 6 (absolute), 9 and 12 (factors), a
// heating header of five columns.
struct Fixture {
  Fixture() {
    auto u = db.Add<Cls_IndoorUnit>([](Cls_IndoorUnit& x) {
      x.SetName(QStringLiteral("CSA50"));
      x.SetCapIndex(50);
    });
    auto row = [&](int type, double te, double select, std::array<double, 7> c) {
      db.Add<Cls_IndTabularCap>([&](Cls_IndTabularCap& r) {
        r.SetType(type);
        r.SetTe(te);
        r.SetSelect(select);
        r.SetCol1(c[0]);
        r.SetCol2(c[1]);
        r.SetCol3(c[2]);
        r.SetCol4(c[3]);
        r.SetCol5(c[4]);
        r.SetCol6(c[5]);
        r.SetCol7(c[6]);
        r.SetIndoorUnit(u.get());
      });
    };
    row(Cls_IndoorUnit::rtCoolHeader, 6, 6, {14, 16, 18, 19, 20, 22, 0});
    row(Cls_IndoorUnit::rtCoolDBHeader, 6, 6, {20, 23, 25, 27, 28, 31, 0});
    row(Cls_IndoorUnit::rtHeatHeader, 6, 5, {16, 18, 20, 22, 24, 0, 0});
    row(Cls_IndoorUnit::rtTotalCool, 6, 0, {4.97, 5.36, 5.76, 5.96, 6.17, 6.57, 0});
    row(Cls_IndoorUnit::rtSensibleCool, 6, 0, {4.03, 4.08, 4.12, 4.02, 3.86, 3.45, 0});
    for (double te : {9.0, 12.0}) {
      const double f = 1 - 0.04 * (te - 6);
      const double s = 1 + 0.03 * (te - 6);
      row(Cls_IndoorUnit::rtTotalCoolFactor, te, 0, {f, f, f, f, f, f, 0});
      row(Cls_IndoorUnit::rtSensibleCoolFactor, te, 0, {s, s, s, s, s, s, 0});
    }
    row(Cls_IndoorUnit::rtHeatCap, 6, 0, {6.55, 6.4, 6.25, 6.1, 5.95, 0, 0});
    unit = std::make_unique<Cls_IndoorUnit>(u->GetID());
  }
  cattest::CatalogDb db;
  std::unique_ptr<Cls_IndoorUnit> unit;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_IndoorTotalCoolInside(benchmark::State& state) {
  Cls_IndoorUnit& u = *Shared().unit;
  const double te = static_cast<double>(state.range(0));
  double wb = 14;
  int err = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(u.GetTCoolCap(te, wb, err));
    wb = wb >= 21.5 ? 14 : wb + 0.37;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndoorTotalCoolInside)->Arg(6)->Arg(12)->Arg(8);

// Evaporating temperatures beyond the table's sets (below 6 and above 12): each gives the
// default set's capacity, interpolated over the wet bulbs.
void BM_IndoorTotalCoolBeyond(benchmark::State& state) {
  Cls_IndoorUnit& u = *Shared().unit;
  const double te[] = {2, 4.5, 13, 15.5};
  std::size_t i = 0;
  double wb = 14;
  int err = 0;
  double sum = 0;
  for (auto _ : state) {
    const double cap = u.GetTCoolCap(te[i], wb, err);
    benchmark::DoNotOptimize(cap);
    sum += cap;
    i = i + 1 == std::size(te) ? 0 : i + 1;
    wb = wb >= 21.5 ? 14 : wb + 0.37;
  }
  if (err != Cls_IndoorUnit::kErrNone || !(sum > 0))
    state.SkipWithError("no capacity beyond the table");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndoorTotalCoolBeyond);

// Wet bulbs outside the cooling header (below 14, above 22): refused with the table error at
// once, no capacity computed.
void BM_IndoorTotalCoolRefusedWetBulb(benchmark::State& state) {
  Cls_IndoorUnit& u = *Shared().unit;
  const double points[] = {10, 12.5, 13.9, 22.1, 24, 26.5};
  std::size_t i = 0;
  int err = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(u.GetTCoolCap(6, points[i], err));
    i = i + 1 == std::size(points) ? 0 : i + 1;
  }
  if (err != Cls_IndoorUnit::kErrCoolTable) state.SkipWithError("the wet bulb was not refused");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndoorTotalCoolRefusedWetBulb);

void BM_IndoorTotalCoolRoomAir(benchmark::State& state) {
  Cls_IndoorUnit& u = *Shared().unit;
  TAir air(0);
  double db = 24;
  int err = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(u.GetTCoolCap(9, db, 50, air, err));
    db = db >= 29 ? 24 : db + 0.3;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndoorTotalCoolRoomAir);

void BM_IndoorHeatCap(benchmark::State& state) {
  Cls_IndoorUnit& u = *Shared().unit;
  double t = 15;
  int err = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(u.GetHeatCap(t, err));
    t = t >= 25 ? 15 : t + 0.45;  // part of the range lies above the header
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndoorHeatCap);

// The first look-up of a unit object: its rows are read, sorted and split.
void BM_IndoorFirstLookUp(benchmark::State& state) {
  Cls_IndoorUnit& u = *Shared().unit;
  int err = 0;
  for (auto _ : state) {
    u.ClearCache();
    benchmark::DoNotOptimize(u.GetTCoolCap(9, 19, err));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndoorFirstLookUp);

}  // namespace
