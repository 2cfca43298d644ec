#pragma once
// Capacity corrections of an outdoor device: capacity variation over piping length, freeze-up coefficients.

#include "catalog/CatalogFields.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/OutdoorUnit.h"

// One point of a capacity-versus-piping-length curve.
class Cls_CapVariation : public CTDbObject {
  TAMBER_DB_CLASS(Cls_CapVariation, CTDbObject, 79)
  TAMBER_DB_DOUBLE(Length, CapVariationFld::Length)
  TAMBER_DB_DOUBLE(Corr, CapVariationFld::Corr)
  TAMBER_DB_INTEGER(Type, CapVariationFld::Type)
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice, CapVariationFld::ConnectedOutdoorDevice_CLS_REF, Cls_ConnectedOutdoorDevice)
};

// A freeze-up coefficient of an outdoor unit.
class Cls_FreezeUp : public CTDbObject {
  TAMBER_DB_CLASS(Cls_FreezeUp, CTDbObject, 104)
  TAMBER_DB_DOUBLE(Temp, FreezeUpFld::Temp)
  TAMBER_DB_DOUBLE(Corr, FreezeUpFld::Corr)
  TAMBER_DB_REFERENCE_AS(OutdoorUnit, FreezeUpFld::OutdoorUnit_CLS_REF, Cls_OutdoorUnit)
};

// ---- The correction lists ----------------------------------------------------------------------

#include <vector>

class ObjectList;

// One point of a correction curve: a piping length or an outdoor temperature, and its factor.
struct TCorrectionPoint {
  double x = 0;
  double corr = 1.0;
};

// The capacity-variation rows of one device and one correction type (5 cooling, 6 heating),
// ascending by length: the capacity factor over the piping length, with the height factor of
// cooling.
class TVarCapList {
public:
  static constexpr int kCooling = 5;
  static constexpr int kHeating = 6;

  // TheOutdoor is not owned; the points are sorted here by length.
  TVarCapList(const Cls_ConnectedOutdoorDevice* TheOutdoor, std::vector<TCorrectionPoint> ThePoints, int TheCorrType);
  // The rows of TheTable (Cls_CapVariation) of type TheCorrType; the list keeps their values,
  // the rows stay the caller's.
  TVarCapList(const Cls_ConnectedOutdoorDevice* TheOutdoor, const ObjectList& TheTable, int TheCorrType);

  // The factor at nLength metres and nHeight metres of height difference (positive: outdoor
  // unit above): linear between the rows from (0 m, 1.0), the last row's beyond them. A cooling
  // list loses 2 % with the outdoor unit above and gains 1.5 % with it below from 40 m on.
  // bLimitTo1 caps the result at 1. Length 0 gives 1.
  double GetCorrection(int nLength, int nHeight, bool bLimitTo1) const;

  int GetType() const { return v_CorrType; }
  const Cls_ConnectedOutdoorDevice* GetOutdoor() const { return v_Outdoor; }
  const std::vector<TCorrectionPoint>& GetTable() const { return v_Table; }

private:
  int v_CorrType;
  const Cls_ConnectedOutdoorDevice* v_Outdoor;
  std::vector<TCorrectionPoint> v_Table;
};

// The freeze-up rows of one outdoor unit, ascending by outdoor temperature: the heating
// capacity factor for frosting at low outdoor temperatures.
class TFreezeUp {
public:
  TFreezeUp(const Cls_OutdoorUnit* TheOutdoor, std::vector<TCorrectionPoint> ThePoints);
  // The rows of TheTable (Cls_FreezeUp); the list keeps their values.
  TFreezeUp(const Cls_OutdoorUnit* TheOutdoor, const ObjectList& TheTable);

  // Linear between the rows, the first or last row's factor beyond them; 1 without rows.
  double GetCorrection(double TheTemp) const;

  const Cls_OutdoorUnit* GetOutdoor() const { return v_Outdoor; }
  const std::vector<TCorrectionPoint>& GetTable() const { return v_Table; }

private:
  const Cls_OutdoorUnit* v_Outdoor;
  std::vector<TCorrectionPoint> v_Table;
};
