#pragma once
// Small capacity tables for the tests of the outdoor capacity engine.

#include <vector>

#include "catalog/OperatingEnvelope.h"
#include "catalog/OutdoorCapacity.h"

namespace capfix {

// A cooling envelope: indoor 10..80 (unit limits 12..24), outdoor -5..45, no cut corners.
inline TOperatingEnvelope CoolEnvelope() {
  TOperatingEnvelope e;
  e.indLow = 10;
  e.indHigh = 80;
  e.outLow = -5;
  e.outHigh = 45;
  e.ownIndMin = 12;
  e.ownIndMax = 24;
  return e;
}

// A heating envelope: indoor 0..32 (unit limits 15..27), outdoor -20..15, no cut corners.
inline TOperatingEnvelope HeatEnvelope() {
  TOperatingEnvelope e;
  e.indLow = 0;
  e.indHigh = 32;
  e.outLow = -20;
  e.outHigh = 15;
  e.ownIndMin = 15;
  e.ownIndMax = 27;
  return e;
}

// A header row of the given type at te with the given column temperatures.
inline TCapacityRowValues Header(int type, double te, std::vector<double> cols) {
  TCapacityRowValues r;
  r.type = type;
  r.te = te;
  r.select = static_cast<double>(cols.size());
  for (size_t i = 0; i < cols.size() && i < 7; ++i) r.cols[i] = cols[i];
  return r;
}

// A data row.
inline TCapacityRowValues Row(int type, double te, double ra, double comb, double oa,
                              std::vector<double> vals) {
  TCapacityRowValues r;
  r.type = type;
  r.te = te;
  r.raCorrection = ra;
  r.generic = comb;
  r.select = oa;
  for (size_t i = 0; i < vals.size() && i < 7; ++i) r.cols[i] = vals[i];
  return r;
}

// A flat table of type at te, RA correction ra and combination comb over the cooling columns
// 14 and 22 (heating: 16 and 24) and the outdoor rows 20 and 40 (heating: -10 and 10).
inline void AddFlat(std::vector<TCapacityRowValues>& rows, int type, double te, double ra,
                    double comb, double v) {
  const bool heat = type == 5 || type == 6;
  for (double oa : heat ? std::vector<double>{-10, 10} : std::vector<double>{20, 40})
    rows.push_back(Row(type, te, ra, comb, oa, {v, v}));
}
inline TCapacityRowValues FlatCoolHeader(double te) { return Header(0, te, {14, 22}); }
inline TCapacityRowValues FlatHeatHeader(double te) { return Header(1, te, {16, 24}); }

}  // namespace capfix
