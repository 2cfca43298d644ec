// Outdoor capacity look-ups on a unit-sized fixture: 5 combinations x 3 evaporating
// temperatures, tables of 6 indoor columns by 10 outdoor rows for each kind.
//
//   CoolInside / CoolBeyond     cooling capacity at a capacity index between two tables and
//                               between two evaporating temperatures, inside the table and
//                               hotter outside than its last row
//   HeatInside / HeatBeyond     heating capacity, inside and colder outside than the first row
//   CoolPowerForCapacity        the power input for a required capacity (every table searched)
//   TableInside / TableBeyond   one table's GetCapAt alone
#include <benchmark/benchmark.h>

#include <memory>

#include "catalog/OutdoorCapacity.h"

namespace {

TOperatingEnvelope Envelope(bool cooling) {
  TOperatingEnvelope e;
  e.indLow = cooling ? 10 : 0;
  e.indHigh = cooling ? 80 : 32;
  e.outLow = cooling ? -5 : -20;
  e.outHigh = cooling ? 43 : 15.5;
  e.ownIndMin = cooling ? 14 : 15;
  e.ownIndMax = cooling ? 24 : 27;
  e.upperRight = {3, 4};
  e.lowerLeft = {2, 3};
  return e;
}

const TOutdoorCapacity& Fixture() {
  static const std::unique_ptr<TOutdoorCapacity> c = [] {
    auto t = std::make_unique<TOutdoorCapacity>();
    const double combs[] = {50, 80, 100, 115, 130};
    const double coolCols[] = {14, 16, 18, 19, 20, 22}, heatCols[] = {16, 18, 20, 22, 24, 26};
    const double coolRows[] = {-5, 0, 5, 10, 15, 20, 25, 30, 35, 39};
    const double heatRows[] = {-18, -15, -10, -7, -5, 0, 5, 7, 10, 15};
    std::vector<TCapacityRowValues> rows;
    std::vector<TCombinationValues> combinations;
    for (double te : {6.0, 9.0, 12.0}) {
      TCapacityRowValues h;
      h.type = 0;
      h.te = te;
      h.select = 6;
      std::copy(std::begin(coolCols), std::end(coolCols), h.cols.begin());
      rows.push_back(h);
    }
    TCapacityRowValues hh;
    hh.type = 1;
    hh.select = 6;
    std::copy(std::begin(heatCols), std::end(heatCols), hh.cols.begin());
    rows.push_back(hh);
    for (double comb : combs) {
      combinations.push_back({comb, 2.8 * comb});
      const double s = comb / 100;
      for (double te : {6.0, 9.0, 12.0})
        for (int type : {2, 3})
          for (double oa : coolRows) {
            TCapacityRowValues r;
            r.type = type;
            r.te = te;
            r.generic = comb;
            r.select = oa;
            for (int k = 0; k < 6; ++k)
              r.cols[k] = (type == 2 ? 28 : 7.3) * s * (1 + 0.03 * (coolCols[k] - 19)) *
                          (1 - 0.004 * (oa - 35)) * (1 - 0.03 * (te - 6));
            rows.push_back(r);
          }
      for (int type : {5, 6})
        for (double oa : heatRows) {
          TCapacityRowValues r;
          r.type = type;
          r.generic = comb;
          r.select = oa;
          for (int k = 0; k < 6; ++k)
            r.cols[k] = (type == 5 ? 31.5 : 7.4) * s * (1 - 0.006 * (heatCols[k] - 20)) *
                        (1 + 0.014 * (oa - 7));
          rows.push_back(r);
        }
    }
    t->Load(Envelope(true), Envelope(false), 6.0, combinations, rows);
    return t;
  }();
  return *c;
}

void CoolInside(benchmark::State& state) {
  const TOutdoorCapacity& c = Fixture();
  int code = 0;
  for (auto _ : state) benchmark::DoNotOptimize(c.CalcUsedCoolCap(7.5, 18.5, 32, 250, false, code));
}
BENCHMARK(CoolInside);

void CoolBeyond(benchmark::State& state) {
  const TOutdoorCapacity& c = Fixture();
  int code = 0;
  double cap = 0;
  for (auto _ : state) {
    cap = c.CalcUsedCoolCap(7.5, 12.5, 41, 250, false, code);
    benchmark::DoNotOptimize(cap);
  }
  // Beyond the table a capacity is still computed (extrapolated), not refused.
  if (!(cap > 0)) state.SkipWithError("no capacity beyond the table");
}
BENCHMARK(CoolBeyond);

void HeatInside(benchmark::State& state) {
  const TOutdoorCapacity& c = Fixture();
  int code = 0;
  for (auto _ : state) benchmark::DoNotOptimize(c.CalcUsedHeatCap(20.5, 3, 250, false, code, 0.9));
}
BENCHMARK(HeatInside);

void HeatBeyond(benchmark::State& state) {
  const TOutdoorCapacity& c = Fixture();
  int code = 0;
  double cap = 0;
  for (auto _ : state) {
    cap = c.CalcUsedHeatCap(28, -19.5, 250, false, code, 0.9);
    benchmark::DoNotOptimize(cap);
  }
  // Beyond the table a capacity is still computed (extrapolated), not refused.
  if (!(cap > 0)) state.SkipWithError("no capacity beyond the table");
}
BENCHMARK(HeatBeyond);

void CoolPowerForCapacity(benchmark::State& state) {
  const TOutdoorCapacity& c = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(c.CalcAirPIForCoolCap(7.5, 25, 18.5, 32, false));
}
BENCHMARK(CoolPowerForCapacity);

void TableInside(benchmark::State& state) {
  const TTabularCap& t = *Fixture().GetExtraCapDims().front()->v_CapTables[2];
  int code = 0;
  for (auto _ : state) benchmark::DoNotOptimize(t.GetCapAt(false, true, 18.5, 32, code));
}
BENCHMARK(TableInside);

void TableBeyond(benchmark::State& state) {
  const TTabularCap& t = *Fixture().GetExtraCapDims().front()->v_CapTables[2];
  int code = 0;
  double cap = 0;
  for (auto _ : state) {
    cap = t.GetCapAt(false, true, 12.5, 41, code);
    benchmark::DoNotOptimize(cap);
  }
  // Beyond the table a capacity is still computed (extrapolated), not refused.
  if (!(cap > 0)) state.SkipWithError("no capacity beyond the table");
}
BENCHMARK(TableBeyond);

}  // namespace
