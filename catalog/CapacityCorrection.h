#pragma once
// Capacity corrections of an outdoor device: capacity variation over piping length, freeze-up coefficients.

#include "catalog/CatalogFields.h"
#include "catalog/CorrectionLists.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/OutdoorUnit.h"

// One point of a capacity-versus-piping-length curve.
class Cls_CapVariation : public CTDbObject {
  TAMBER_DB_CLASS(Cls_CapVariation, CTDbObject, 79)
  TAMBER_DB_DOUBLE(Length, CapVariationFld::Length)
  TAMBER_DB_DOUBLE(Corr, CapVariationFld::Corr)
  TAMBER_DB_INTEGER(Type, CapVariationFld::Type)
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice, CapVariationFld::ConnectedOutdoorDevice_CLS_REF,
                         Cls_ConnectedOutdoorDevice)
};

// A freeze-up coefficient of an outdoor unit.
class Cls_FreezeUp : public CTDbObject {
  TAMBER_DB_CLASS(Cls_FreezeUp, CTDbObject, 104)
  TAMBER_DB_DOUBLE(Temp, FreezeUpFld::Temp)
  TAMBER_DB_DOUBLE(Corr, FreezeUpFld::Corr)
  TAMBER_DB_REFERENCE_AS(OutdoorUnit, FreezeUpFld::OutdoorUnit_CLS_REF, Cls_OutdoorUnit)
};

// ---- The correction lists ----------------------------------------------------------------------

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
