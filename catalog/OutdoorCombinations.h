#pragma once
// The outdoor device that heads a refrigerant system, and the connection-ratio rows of an outdoor unit.

#include "catalog/CatalogFields.h"
#include "catalog/OutdoorDevice.h"
#include "catalog/Refrigerant.h"

// An outdoor device that heads a refrigerant system.
class Cls_ConnectedOutdoorDevice : public Cls_OutdoorDevice {
  TAMBER_DB_ABSTRACT_CLASS(Cls_ConnectedOutdoorDevice, Cls_OutdoorDevice, 298)
  TAMBER_DB_DOUBLE(ExtraCharge, ConnectedOutdoorDeviceFld::ExtraCharge)
  TAMBER_DB_REFERENCE_AS(RefChargeScheme, ConnectedOutdoorDeviceFld::RefChargeScheme_CLS_REF, Cls_RefChargeScheme)
  TAMBER_DB_REFERENCE_DROP(RefChargeScheme, ConnectedOutdoorDeviceFld::RefChargeScheme_CLS_REF)
  TAMBER_DB_GETALL(OHJCombination, 113, OHJCombinationFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(OICombination, 114, OICombinationFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(DiameterCapacity, 102, DiameterCapacityFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(CapVariation, 79, CapVariationFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(OMCombination, 184, OMCombinationFld::ConnectedOutdoorDevice_CLS_REF)
  TAMBER_DB_GETALL(OMCombination2, 184, OMCombinationFld::ConnectedOutdoorDevice2_CLS_REF)
};

// One connection-ratio row of an outdoor unit.
class Cls_OutCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OutCombination, CTDbObject, 117)
  TAMBER_DB_DOUBLE(MaxHeightDiffOUBelow, OutCombinationFld::MaxHeightDiffOUBelow)
  TAMBER_DB_DOUBLE(CapIndex, OutCombinationFld::CapIndex)
  TAMBER_DB_DOUBLE(Combination, OutCombinationFld::Combination)
  TAMBER_DB_DOUBLE(ExtraRefrigerantCharge, OutCombinationFld::ExtraRefrigerantCharge)
  TAMBER_DB_DOUBLE(MaxHeightDiffOUAbove, OutCombinationFld::MaxHeightDiffOUAbove)
  TAMBER_DB_REFERENCE(OutdoorUnit, OutCombinationFld::OutdoorUnit_CLS_REF)
};
