#pragma once
// Water-cooled outdoor units, their capacity rows per water flow rate and the geothermal length limits.

#include "catalog/CapacityTable.h"
#include "catalog/CatalogFields.h"
#include "catalog/OutdoorUnit.h"

// A water-cooled outdoor unit.
class Cls_OutdoorUnitWaterCooled : public Cls_OutdoorUnit {
  TAMBER_DB_CLASS(Cls_OutdoorUnitWaterCooled, Cls_OutdoorUnit, 194)
  TAMBER_DB_DOUBLE(DrainDiam, OutdoorUnitWaterCooledFld::DrainDiam)
  TAMBER_DB_DOUBLE(InletWaterDiam, OutdoorUnitWaterCooledFld::InletWaterDiam)
  TAMBER_DB_DOUBLE(OutletWaterDiam, OutdoorUnitWaterCooledFld::OutletWaterDiam)
  TAMBER_DB_BOOLEAN(IsGeothermal, OutdoorUnitWaterCooledFld::IsGeothermal)
  TAMBER_DB_GETALL(GeoCorrection, 330, GeoCorrectionFld::OutdoorUnitWaterCooled_CLS_REF)
};

// A capacity-table row of a water-cooled unit, at one water flow rate.
class Cls_OutTabularCapWaterCooled : public Cls_OutTabularCap {
  TAMBER_DB_CLASS(Cls_OutTabularCapWaterCooled, Cls_OutTabularCap, 333)
  TAMBER_DB_DOUBLE(WFR, OutTabularCapWaterCooledFld::WFR)
};

// A geothermal piping-length limit by height difference and entering water temperature.
class Cls_GeoCorrection : public CTDbObject {
  TAMBER_DB_CLASS(Cls_GeoCorrection, CTDbObject, 330)
  TAMBER_DB_DOUBLE(Height2, GeoCorrectionFld::Height2)
  TAMBER_DB_DOUBLE(Height1, GeoCorrectionFld::Height1)
  TAMBER_DB_DOUBLE(MaxPipeLength2, GeoCorrectionFld::MaxPipeLength2)
  TAMBER_DB_DOUBLE(MaxPipeLength1, GeoCorrectionFld::MaxPipeLength1)
  TAMBER_DB_DOUBLE(EWT, GeoCorrectionFld::EWT)
  TAMBER_DB_REFERENCE_AS(OutdoorUnitWaterCooled, GeoCorrectionFld::OutdoorUnitWaterCooled_CLS_REF, Cls_OutdoorUnitWaterCooled)
};
