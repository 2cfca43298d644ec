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
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice, OMCombinationFld::ConnectedOutdoorDevice_CLS_REF,
                         Cls_ConnectedOutdoorDevice)
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice2, OMCombinationFld::ConnectedOutdoorDevice2_CLS_REF,
                         Cls_ConnectedOutdoorDevice)

  // The module device, resolved from the catalogue's object cache when the combined unit
  // gathers its modules (Cls_ConnectedOutdoorDevice::GetSubUnits); borrowed, nullptr before.
  Cls_ConnectedOutdoorDevice* GetModel() const { return v_model; }
  void SetModel(Cls_ConnectedOutdoorDevice* pModel) { v_model = pModel; }

  // Sort predicate: a stands before b when its rank is lower.
  static bool SortByRank(CTObject* a, CTObject* b);

private:
  Cls_ConnectedOutdoorDevice* v_model = nullptr;
};

// An outdoor-unit option. Type 1 is the piping kit that joins the modules of a multi-module
// unit, type 3 a water strainer with its pressure-drop curve.
class Cls_OutOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_OutOption, Cls_DeviceOption, 120)
  enum : int {
    otElectronicCircuit = 0,
    otPiping = 1,
    otOther = 2,
    otStrainer = 3,
    otHeightDifference = 4,
    otFunctionUnit = 5,
  };
  // The caption of an outdoor option type; other types get the general device-option caption.
  static QString TypeString(int nType);
  QString TypeText(int nType) const override { return TypeString(nType); }
  TAMBER_DB_GETALL(StrainerPressureDrop, 212, StrainerPressureDropFld::OutOption_CLS_REF)
  TAMBER_DB_GETTHE(StrainerPressureDrop, 212, StrainerPressureDropFld::OutOption_CLS_REF)
};
