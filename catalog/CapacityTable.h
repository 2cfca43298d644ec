#pragma once
// Capacity table rows: one row of values at seven column temperatures, and the rows of an outdoor unit.

#include <array>

#include "catalog/CatalogFields.h"
#include "catalog/OutdoorUnit.h"

// The seven values of a capacity-table row in column order (Col1 to Col7). In a header row
// they are the column temperatures, ascending; only the first N are in use.
using TTabTable = std::array<double, 7>;

// One capacity-table row: a value at seven column temperatures.
class Cls_Tabular : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_Tabular, CTDbObject, 331)
  TAMBER_DB_INTEGER(Type, TabularFld::Type)
  TAMBER_DB_DOUBLE(Te, TabularFld::Te)
  TAMBER_DB_DOUBLE(Select, TabularFld::Select)
  TAMBER_DB_DOUBLE(Generic, TabularFld::Generic)
  TAMBER_DB_DOUBLE(Col1, TabularFld::Col1)
  TAMBER_DB_DOUBLE(Col6, TabularFld::Col6)
  TAMBER_DB_DOUBLE(Col7, TabularFld::Col7)
  TAMBER_DB_DOUBLE(Col5, TabularFld::Col5)
  TAMBER_DB_DOUBLE(Col2, TabularFld::Col2)
  TAMBER_DB_DOUBLE(Col3, TabularFld::Col3)
  TAMBER_DB_DOUBLE(Col4, TabularFld::Col4)

  // ---- Row values and the look-up along a row ---------------------------------------------
public:
  // Row types. Headers carry the column temperatures of the cooling (0, and 10 for the
  // indoor dry bulbs) and heating (1) tables; the outdoor data rows are cooling capacity (2)
  // and power input (3), heating capacity (5) and power input (6).
  static constexpr int kCoolHeader = 0;
  static constexpr int kHeatHeader = 1;
  static constexpr int kCoolCapacity = 2;
  static constexpr int kCoolPower = 3;
  static constexpr int kHeatCapacity = 5;
  static constexpr int kHeatPower = 6;
  static constexpr int kCoolDbHeader = 10;

  // The value of column TheIndex (1 to 7); 0 for any other index.
  double GetDataVal(int TheIndex) const;
  // The seven column values in column order.
  TTabTable GetDataRow() const;
  // For a header row: the number of columns in use (Select rounded, halves to even) and the
  // column temperatures; any other row gives 0 and zeros.
  void GetTempRow(int& TempULimit, TTabTable& TempData) const;
  // The row's value at column temperature TheTemp over the first ULimit temperatures of
  // TempData: linear between columns, 0 outside them.
  double GetValAt(double TheTemp, int ULimit, const TTabTable& TempData) const;
  bool GetIsCooling() const { return IsCoolingType(GetType()); }
  // Sort predicate: ascending evaporating temperature.
  static bool CompareTabular(CTObject* T1, CTObject* T2);
  void SetTabularObject(int TheType, double TheSelection, double TheGeneric, double TheTE,
                        const TTabTable& TheData);

  static bool IsCoolingType(int nType);
  static bool IsHeaderType(int nType) {
    return nType == kCoolHeader || nType == kHeatHeader || nType == kCoolDbHeader;
  }
  // The look-up of GetValAt on a row's values.
  static double ValAt(const TTabTable& Data, double TheTemp, int ULimit, const TTabTable& TempData);
  // The number of columns a header's Select stands for.
  static int ColumnCount(double Select);
};

// A capacity-table row of an outdoor unit.
class Cls_OutTabularCap : public Cls_Tabular {
  TAMBER_DB_CLASS(Cls_OutTabularCap, Cls_Tabular, 332)
  TAMBER_DB_DOUBLE(RACorrection, OutTabularCapFld::RACorrection)
  TAMBER_DB_REFERENCE_AS(OutdoorUnit, OutTabularCapFld::OutdoorUnit_CLS_REF, Cls_OutdoorUnit)
};
