#pragma once
// One capacity or power-input table of an outdoor unit, over the outdoor temperature (rows)
// and the indoor temperature (columns), at one combination, evaporating temperature and RA
// correction: bilinear inside the table, fixed extrapolation rules beyond it, nothing outside
// the device's operating envelope.

#include <memory>
#include <vector>

#include "catalog/CapacityTable.h"
#include "catalog/OperatingEnvelope.h"

class ObjectList;

// The values of one data row of a table: its outdoor temperature, its combination and its
// seven column values.
struct TTabRowValues {
  double select = 0;
  double generic = 0;
  TTabTable data{};
};

class TTabularCap {
public:
  // Error codes of the capacity look-ups.
  static constexpr int kErrNone = 0;
  static constexpr int kErrCoolEnvelope = 1;
  static constexpr int kErrHeatEnvelope = 2;
  static constexpr int kErrCoolTable = 3;
  static constexpr int kErrHeatTable = 4;
  static constexpr int kErrNoRow = 5;
  static constexpr int kErrTE = 8;
  static constexpr int kErrRACorrection = 9;

  // Factor of the capacity ramps beyond the table.
  static constexpr double kRampFactor = 0.9;

  // A table bounded by the envelope of its mode (whose outdoor limits are also the ends of the
  // capacity ramps), with its column temperatures and rows ascending by outdoor temperature.
  TTabularCap(const TOperatingEnvelope& Envelope, bool InCooling, double TheCapIndex,
              int TempULimit, const TTabTable& TempData, std::vector<TTabRowValues> Rows);
  // The same from catalogue rows: the header row TheTemps gives the mode and the column
  // temperatures, TheTable (rows of Cls_Tabular, not taken over) the data rows, which are
  // sorted here by their outdoor temperature.
  TTabularCap(const TOperatingEnvelope& Envelope, double TheCapIndex, const Cls_Tabular& TheTemps,
              const ObjectList& TheTable);

  double GetConnectionRatio() const { return v_Table.empty() ? 0.0 : v_Table.front().generic; }
  double GetCapIndex() const { return v_CapIndex; }
  bool GetInCooling() const { return v_InCooling; }
  int GetTempULimit() const { return v_TempULimit; }
  const TTabTable& GetTempData() const { return v_TempData; }
  const std::vector<TTabRowValues>& GetRows() const { return v_Table; }
  const TOperatingEnvelope& GetEnvelope() const { return v_Envelope; }

  void GetXMinMax(double& MinX, double& MaxX) const;
  void GetYMinMax(double& MinY, double& MaxY) const;
  // Smallest and largest used value of all rows; an empty table leaves +-2147483647.
  void GetValMinMax(double& MinVal, double& MaxVal) const;

  // The value at indoor RATemp and outdoor OATemp. InTableValues: only values inside the
  // table; NeedCapacities: the capacity rules beyond the table, else the power-input rules.
  // nErrCode gets one of the codes above; the result is never negative.
  double GetCapAt(bool InTableValues, bool NeedCapacities, double RATemp, double OATemp,
                  int& nErrCode) const;

  // The bilinear interpolation inside the rows (code 5 when no row reaches OA).
  double Interpolate(double OA, double RA, int& nErrCode) const;

private:
  double CoolCapacityBeyond(double OA, double RA, int& nErrCode) const;
  double CoolInputBeyond(double OA, double RA, int& nErrCode) const;
  double HeatCapacityBeyond(double OA, double RA, int& nErrCode) const;
  double HeatInputBeyond(double OA, double RA, int& nErrCode) const;
  double RowValue(int i, double RA) const;

  bool v_InCooling = true;
  int v_TempULimit = 0;
  TOperatingEnvelope v_Envelope;
  std::vector<TTabRowValues> v_Table;
  TTabTable v_TempData{};
  double v_CapIndex = 0;
};

// The tables of one kind, one per combination, ascending by combination.
using TTabularCapList = std::vector<std::unique_ptr<TTabularCap>>;
