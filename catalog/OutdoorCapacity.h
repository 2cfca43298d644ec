#pragma once
// The capacity engine of an outdoor unit: its capacity and power-input tables grouped by
// evaporating temperature, RA correction and combination, and the look-ups over them (capacity
// and power input at a capacity index, power input and connection ratio for a required
// capacity), for cooling and heating.
//
// Cooling answers are interpolated over the capacity index, the RA correction and the
// evaporating temperature; heating tables exist once. Every look-up returns 0 and an error code
// on failure (the codes of TTabularCap); nothing is raised. An evaporating temperature of -273
// stands for the unit's default one.

#include <memory>
#include <vector>

#include "catalog/TabularCap.h"

// The cooling tables of one evaporating temperature and one RA correction.
class TExtraCapDims {
public:
  TExtraCapDims(double TE, double Corr) : v_TE(TE), v_Corr(Corr) {}
  double GetTE() const { return v_TE; }
  double GetCorr() const { return v_Corr; }

  double v_TE;
  double v_Corr;
  TTabularCapList v_CapTables;    // one per combination, ascending
  TTabularCapList v_PowerTables;  // likewise
};

// The values of one capacity-table row of an outdoor unit, as the loader reads them.
struct TCapacityRowValues {
  int type = 0;
  double te = 6.0;
  double select = 0;
  double generic = 0;
  double raCorrection = 1.0;
  TTabTable cols{};
};

// The values of one connection-ratio row: its combination (percent) and capacity index.
struct TCombinationValues {
  double combination = 0;
  double capIndex = 0;
};

class TOutdoorCapacity {
public:
  static constexpr double kDefaultTE = -273.0;

  TOutdoorCapacity() = default;
  TOutdoorCapacity(const TOutdoorCapacity&) = delete;
  TOutdoorCapacity& operator=(const TOutdoorCapacity&) = delete;

  // Builds the tables from the unit's rows (in any order) and its connection-ratio rows; the
  // envelopes bound the cooling and the heating tables. Does nothing once loaded, and leaves
  // everything empty without connection-ratio rows.
  void Load(const TOperatingEnvelope& Cooling, const TOperatingEnvelope& Heating, double DefaultTE,
            std::vector<TCombinationValues> Combinations, std::vector<TCapacityRowValues> Rows);
  bool IsLoaded() const { return v_Loaded; }
  void Clear();

  // ---- The three table routines, on one list of tables --------------------------------------
  // The value at capacity index I, linear between the two tables that bracket it; beyond them
  // the nearest table's value.
  static double InterpolateOverCapIndex(const TTabularCapList* List, bool InTableValues,
                                        int& nErrCode, double I, double OATemp, double RATemp);
  // The power input at which capacity CalcCap is delivered (table capacities times f).
  static double PIForRequiredCap(const TTabularCapList* CapList, const TTabularCapList* PowerList,
                                 bool InTableValues, double f, double OATemp, double RATemp,
                                 double CalcCap);
  // The connection ratio (percent) at which capacity CalcCap is delivered.
  static double ConnRatioForRequiredCap(const TTabularCapList* CapList, bool InTableValues,
                                        double f, double OATemp, double RATemp, double CalcCap);

  // ---- Cooling, at RA correction 1.0 unless given; RATemp is the indoor wet bulb -------------
  double CalcUsedCoolCap(double TE, double WBRATemp, double OATemp, double UsedCapIndex,
                         bool InTableValues, int& nErrCode, double RACorr = 1.0) const;
  double CalcAirPIForCoolCapIx(double TE, double WBRATemp, double OATemp, double UsedCapIndex,
                               double RACorr = 1.0) const;
  double CalcAirPIForCoolCap(double TE, double CalcCap, double WBRATemp, double OATemp,
                             bool InTableValues, double RACorr = 1.0) const;
  double CalcCoolCapConnRatio(double TE, double CalcCap, double WBRATemp, double OATemp,
                              bool InTableValues, double RACorr = 1.0) const;

  // ---- Heating; FreezeUp is the freeze-up factor at OATemp ----------------------------------
  double CalcUsedHeatCap(double DBRATemp, double OATemp, double UsedCapIndex, bool InTableValues,
                         int& nErrCode, double FreezeUp = 1.0) const;
  double CalcAirPIForHeatCapIx(double DBRATemp, double OATemp, double UsedCapIndex) const;
  double CalcAirPIForHeatCap(double CalcCap, double DBRATemp, double OATemp, bool InTableValues,
                             double FreezeUp = 1.0) const;
  double CalcHeatCapConnRatio(double CalcCap, double DBRATemp, double OATemp, bool InTableValues,
                              double FreezeUp = 1.0) const;

  // ---- Tables and their evaporating temperatures --------------------------------------------
  // The evaporating temperature after PrevTE: -273 gives the default, then the tables' ones
  // ascending, then -273 (also when there are no cooling tables).
  double GetNextTE(double PrevTE) const;
  // The first table of type 2 (capacity) or 3 (power) at TE and ConnectionRatio, both compared
  // rounded to integers; nullptr when none.
  const TTabularCap* GetPartialCoolTable(double TE, double ConnectionRatio, int TableType) const;
  // Likewise for the heating tables, type 5 (capacity) or 6 (power).
  const TTabularCap* GetPartialHeatTable(double ConnectionRatio, int TableType) const;
  void GetCoolTableLimits(double TE, double& MinX, double& MaxX, double& MinY, double& MaxY) const;
  void GetHeatTableLimits(double& MinX, double& MaxX, double& MinY, double& MaxY) const;

  // The evaporating temperature that the brackets use for TE: the default for -273, else TE
  // rounded to 0.01 (halves to even).
  double EffectiveTE(double TE) const;
  // The entries bracketing TE: code 0 with lo (and hi when TE lies between two), else 5 or 8.
  int TEBracket(double TE, int& lo, int& hi) const;
  // The entries of the TE of entry start bracketing Corr: code 0 or 9.
  int RABracket(int start, double Corr, int& lo, int& hi) const;

  double GetDefaultTE() const { return v_DefaultTE; }
  const std::vector<std::unique_ptr<TExtraCapDims>>& GetExtraCapDims() const {
    return v_ExtraCapDims;
  }
  const TTabularCapList* GetHeatCapTables() const { return v_HeatCapTables.get(); }
  const TTabularCapList* GetHeatPowerTables() const { return v_HeatPowerTables.get(); }

private:
  // The cooling value over the TE and RA brackets, Eval giving the value of one entry.
  template <class F>
  double CoolValue(double TE, double RACorr, int& nErrCode, F&& Eval) const;
  template <class F>
  double RAValue(int start, double RACorr, int& nErrCode, F&& Eval) const;

  bool v_Loaded = false;
  double v_DefaultTE = 6.0;
  std::vector<std::unique_ptr<TExtraCapDims>> v_ExtraCapDims;
  std::unique_ptr<TTabularCapList> v_HeatCapTables;
  std::unique_ptr<TTabularCapList> v_HeatPowerTables;
};
