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
