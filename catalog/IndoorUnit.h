#pragma once
// Indoor devices, indoor units, their combinations with outdoor devices and branch-selector boxes, their families and capacity rows.

#include "catalog/BSBox.h"
#include "catalog/CapacityTable.h"
#include "catalog/CatalogFields.h"
#include "catalog/Device.h"
#include "catalog/OutdoorCombinations.h"
#include "catalog/Ventilation.h"

// Everything on the indoor side of a refrigerant system.
class Cls_IndoorDevice : public Cls_Device {
  TAMBER_DB_ABSTRACT_CLASS(Cls_IndoorDevice, Cls_Device, 169)
  TAMBER_DB_INTEGER(LiquidPipeSide, IndoorDeviceFld::LiquidPipeSide)
  TAMBER_DB_DOUBLE(PipLiquid, IndoorDeviceFld::PipLiquid)
  TAMBER_DB_INTEGER(DrainPipeSide, IndoorDeviceFld::DrainPipeSide)
  TAMBER_DB_DOUBLE(LiquidPipeXY, IndoorDeviceFld::LiquidPipeXY)
  TAMBER_DB_DOUBLE(PipDrainExt, IndoorDeviceFld::PipDrainExt)
  TAMBER_DB_DOUBLE(PipGas, IndoorDeviceFld::PipGas)
  TAMBER_DB_DOUBLE(PipDrainInt, IndoorDeviceFld::PipDrainInt)
  TAMBER_DB_DOUBLE(LowFan, IndoorDeviceFld::LowFan)
  TAMBER_DB_DOUBLE(LowBypass, IndoorDeviceFld::LowBypass)
  TAMBER_DB_DOUBLE(HighBypass, IndoorDeviceFld::HighBypass)
  TAMBER_DB_DOUBLE(HighFan, IndoorDeviceFld::HighFan)
  TAMBER_DB_BOOLEAN(HasDucting, IndoorDeviceFld::HasDucting)
  TAMBER_DB_DOUBLE(DrainPipeXY, IndoorDeviceFld::DrainPipeXY)
  TAMBER_DB_STRING(Series, IndoorDeviceFld::Series)
  TAMBER_DB_DOUBLE(CapIndex, IndoorDeviceFld::CapIndex)
  TAMBER_DB_INTEGER(CanBeRotated, IndoorDeviceFld::CanBeRotated)
  TAMBER_DB_INTEGER(PlacementType, IndoorDeviceFld::PlacementType)
  TAMBER_DB_GETALL(DuvIndPlacement, 175, 31)
};

// A direct-expansion indoor unit (or a hydrobox, or the indoor record of a ventilation unit).
class Cls_IndoorUnit : public Cls_IndoorDevice {
  TAMBER_DB_CLASS(Cls_IndoorUnit, Cls_IndoorDevice, 109)
  TAMBER_DB_DOUBLE(MaxConnRatio, IndoorUnitFld::MaxConnRatio)
  TAMBER_DB_STRING(Family, IndoorUnitFld::Family)
  TAMBER_DB_DOUBLE(MaxMixAirPercentage, IndoorUnitFld::MaxMixAirPercentage)
  TAMBER_DB_DOUBLE(MaxMixWaterPercentage, IndoorUnitFld::MaxMixWaterPercentage)
  TAMBER_DB_DOUBLE(MaxInletWaterTemp, IndoorUnitFld::MaxInletWaterTemp)
  TAMBER_DB_DOUBLE(DoorWidth, IndoorUnitFld::DoorWidth)
  TAMBER_DB_DOUBLE(MinDoorHeight, IndoorUnitFld::MinDoorHeight)
  TAMBER_DB_DOUBLE(MaxDoorHeight, IndoorUnitFld::MaxDoorHeight)
  TAMBER_DB_STRING(Color, IndoorUnitFld::Color)
  TAMBER_DB_BOOLEAN(HasController, IndoorUnitFld::HasController)
  TAMBER_DB_DOUBLE(PIFanMotor, IndoorUnitFld::PIFanMotor)
  TAMBER_DB_INTEGER(FanPosition, IndoorUnitFld::FanPosition)
  TAMBER_DB_DOUBLE(ExtraCharge, IndoorUnitFld::ExtraCharge)
  TAMBER_DB_DOUBLE(NominalHeatIndTemp, IndoorUnitFld::NominalHeatIndTemp)
  TAMBER_DB_DOUBLE(NominalCoolIndTemp, IndoorUnitFld::NominalCoolIndTemp)
  TAMBER_DB_DOUBLE(NominalHydroBoxCap, IndoorUnitFld::NominalHydroBoxCap)
  TAMBER_DB_DOUBLE(MaxHydroBoxConnRatio, IndoorUnitFld::MaxHydroBoxConnRatio)
  TAMBER_DB_DOUBLE(MaxDXConnRatio, IndoorUnitFld::MaxDXConnRatio)
  TAMBER_DB_DOUBLE(MinDXConnRatio, IndoorUnitFld::MinDXConnRatio)
  TAMBER_DB_REFERENCE_AS(Hux, IndoorUnitFld::HUX_CLS_REF, Cls_Hux)
  TAMBER_DB_GETALL(IBCombination, 106, IBCombinationFld::IndoorUnit_CLS_REF)
  TAMBER_DB_GETALL(OICombination, 114, OICombinationFld::IndoorUnit_CLS_REF)
  TAMBER_DB_GETALL(IndTabularCap, 335, IndTabularCapFld::IndoorUnit_CLS_REF)
};

// An indoor unit allowed with an outdoor device.
class Cls_OICombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OICombination, CTDbObject, 114)
  TAMBER_DB_REFERENCE_AS(IndoorUnit, OICombinationFld::IndoorUnit_CLS_REF, Cls_IndoorUnit)
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice, OICombinationFld::ConnectedOutdoorDevice_CLS_REF, Cls_ConnectedOutdoorDevice)
};

// An indoor unit allowed with a branch-selector box.
class Cls_IBCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_IBCombination, CTDbObject, 106)
  TAMBER_DB_REFERENCE_AS(BSBox, IBCombinationFld::BSBox_CLS_REF, Cls_BSBox)
  TAMBER_DB_REFERENCE_AS(IndoorUnit, IBCombinationFld::IndoorUnit_CLS_REF, Cls_IndoorUnit)
};

// A family of indoor units.
class Cls_IndFamily : public CTDbObject {
  TAMBER_DB_CLASS(Cls_IndFamily, CTDbObject, 108)
  TAMBER_DB_STRING(Short, IndFamilyFld::Short)
  TAMBER_DB_TEXT(Name, IndFamilyFld::Name)
};

// A capacity-table row of an indoor unit.
class Cls_IndTabularCap : public Cls_Tabular {
  TAMBER_DB_CLASS(Cls_IndTabularCap, Cls_Tabular, 335)
  TAMBER_DB_REFERENCE_AS(IndoorUnit, IndTabularCapFld::IndoorUnit_CLS_REF, Cls_IndoorUnit)
};
