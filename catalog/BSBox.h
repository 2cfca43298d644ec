#pragma once
// Branch-selector boxes, their documentation and options, and the outdoor units they may be used with.

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"
#include "catalog/DeviceOption.h"
#include "catalog/OutdoorUnit.h"

// A branch-selector box, single or combined.
class Cls_BSBox : public Cls_Device {
  TAMBER_DB_CLASS(Cls_BSBox, Cls_Device, 76)
  TAMBER_DB_DOUBLE(GasPipesDischOutdoor, BSBoxFld::GasPipesDischOutdoor)
  TAMBER_DB_INTEGER(OutdoorPipeSide, BSBoxFld::OutdoorPipeSide)
  TAMBER_DB_DOUBLE(LiquidPipesOutdoor, BSBoxFld::LiquidPipesOutdoor)
  TAMBER_DB_DOUBLE(GasPipesSuctionOutdoor, BSBoxFld::GasPipesSuctionOutdoor)
  TAMBER_DB_DOUBLE(IndoorPipeDeltaX, BSBoxFld::IndoorPipeDeltaX)
  TAMBER_DB_DOUBLE(OutdoorPipeXY, BSBoxFld::OutdoorPipeXY)
  TAMBER_DB_INTEGER(NrOfBSBoxes, BSBoxFld::NrOfBSBoxes)
  TAMBER_DB_DOUBLE(MinCapIndex, BSBoxFld::MinCapIndex)
  TAMBER_DB_DOUBLE(MaxCapIndex, BSBoxFld::MaxCapIndex)
  TAMBER_DB_STRING(Series, BSBoxFld::Series)
  TAMBER_DB_DOUBLE(EquivalentLength, BSBoxFld::EquivalentLength)
  TAMBER_DB_INTEGER(IndoorPipeSide, BSBoxFld::IndoorPipeSide)
  TAMBER_DB_DOUBLE(IndoorPipeXY, BSBoxFld::IndoorPipeXY)
  TAMBER_DB_DOUBLE(LiquidPipesIndoor, BSBoxFld::LiquidPipesIndoor)
  TAMBER_DB_DOUBLE(GasPipesIndoor, BSBoxFld::GasPipesIndoor)
  TAMBER_DB_INTEGER(MinIndoorUnits, BSBoxFld::MinIndoorUnits)
  TAMBER_DB_INTEGER(MaxIndoorUnits, BSBoxFld::MaxIndoorUnits)
  TAMBER_DB_INTEGER(MaxClosePipingKits, BSBoxFld::MaxClosePipingKits)
  TAMBER_DB_GETALL(BHJCombination, 74, BHJCombinationFld::BSBox_CLS_REF)
  TAMBER_DB_GETALL(IBCombination, 106, IBCombinationFld::BSBox_CLS_REF)
  TAMBER_DB_GETALL(OBCombination, 112, OBCombinationFld::BSBox_CLS_REF)
};

// Documentation of a branch-selector box.
class Cls_BSDocumentation : public Cls_DeviceDocumentation {
  TAMBER_DB_CLASS(Cls_BSDocumentation, Cls_DeviceDocumentation, 77)
};

// An option of a branch-selector box.
class Cls_BSOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_BSOption, Cls_DeviceOption, 78)
};

// A branch-selector box allowed with an outdoor unit.
class Cls_OBCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OBCombination, CTDbObject, 112)
  TAMBER_DB_REFERENCE_AS(BSBox, OBCombinationFld::BSBox_CLS_REF, Cls_BSBox)
  TAMBER_DB_REFERENCE_AS(OutdoorUnit, OBCombinationFld::OutdoorUnit_CLS_REF, Cls_OutdoorUnit)
};
