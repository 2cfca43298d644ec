#pragma once
// The modules of a multi-module outdoor unit, and outdoor-unit options.

#include "catalog/CatalogFields.h"
#include "catalog/DeviceOption.h"
#include "catalog/OutdoorCombinations.h"

// One module of a multi-module outdoor unit.
class Cls_OMCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OMCombination, CTDbObject, 184)
  TAMBER_DB_INTEGER(Rank, OMCombinationFld::Rank)
  TAMBER_DB_DOUBLE(LiquidPipe, OMCombinationFld::LiquidPipe)
  TAMBER_DB_DOUBLE(GasPipe, OMCombinationFld::GasPipe)
  TAMBER_DB_DOUBLE(DischargePipe, OMCombinationFld::DischargePipe)
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice, OMCombinationFld::ConnectedOutdoorDevice_CLS_REF, Cls_ConnectedOutdoorDevice)
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice2, OMCombinationFld::ConnectedOutdoorDevice2_CLS_REF, Cls_ConnectedOutdoorDevice)
};

// An outdoor-unit option.
class Cls_OutOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_OutOption, Cls_DeviceOption, 120)
  TAMBER_DB_GETALL(StrainerPressureDrop, 212, StrainerPressureDropFld::OutOption_CLS_REF)
  TAMBER_DB_GETTHE(StrainerPressureDrop, 212, StrainerPressureDropFld::OutOption_CLS_REF)
};
