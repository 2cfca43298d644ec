#pragma once
// Water-cooled outdoor units, their capacity rows per water flow rate and the geothermal length limits.

#include "catalog/CapacityTable.h"
#include "catalog/CatalogFields.h"
#include "catalog/OutdoorUnit.h"

class Cls_GeoCorrection;

// A water-cooled outdoor unit: its heat goes to (or comes from) a water circuit, so its tables
// run over the entering water temperature in place of the outdoor air, one set per water flow
// rate.
class Cls_OutdoorUnitWaterCooled : public Cls_OutdoorUnit {
  TAMBER_DB_CLASS(Cls_OutdoorUnitWaterCooled, Cls_OutdoorUnit, 194)
  TAMBER_DB_DOUBLE(DrainDiam, OutdoorUnitWaterCooledFld::DrainDiam)
  TAMBER_DB_DOUBLE(InletWaterDiam, OutdoorUnitWaterCooledFld::InletWaterDiam)
  TAMBER_DB_DOUBLE(OutletWaterDiam, OutdoorUnitWaterCooledFld::OutletWaterDiam)
  TAMBER_DB_BOOLEAN(IsGeothermal, OutdoorUnitWaterCooledFld::IsGeothermal)
  TAMBER_DB_GETALL(GeoCorrection, 330, GeoCorrectionFld::OutdoorUnitWaterCooled_CLS_REF)

  ~Cls_OutdoorUnitWaterCooled() override;

  // The maximum piping length of GetGeoCorrection when nothing limits it.
  static constexpr double kNoPipeLengthLimit = 2147483647.0;

  // The unit's geothermal rows ascending by entering water temperature (a new list for the
  // caller).
  std::unique_ptr<ObjectList> GetAllGeoCorrections();
  // The maximum piping length at an entering water temperature and a height difference: 0 when
  // the height allows no piping, kNoPipeLengthLimit when nothing limits it.
  double GetGeoCorrection(double InletTemp, double Height);
  // The same over rows sorted by Fld_EWT (the rule itself).
  static double GeoCorrectionOver(const ObjectList& rows, double InletTemp, double Height);

  // Releases the geothermal rows.
  void ClearGeoCache();

private:
  ObjectList* v_GeoCorrections = nullptr;  // owned, sorted by Fld_EWT
};

// A capacity-table row of a water-cooled unit, at one water flow rate. Fld_Type: 0 and 1 the
// cooling and heating headers, 2 to 4 cooling capacity, power input and leaving water
// temperature, 5 to 7 the same in heating; Fld_Select is the entering water temperature.
class Cls_OutTabularCapWaterCooled : public Cls_OutTabularCap {
  TAMBER_DB_CLASS(Cls_OutTabularCapWaterCooled, Cls_OutTabularCap, 333)
  TAMBER_DB_DOUBLE(WFR, OutTabularCapWaterCooledFld::WFR)
};

// A geothermal piping-length limit at one entering water temperature: up to Height2 nothing
// limits the piping, from Height2 to Height1 the length falls from MaxPipeLength2 to
// MaxPipeLength1, above Height1 no piping is allowed.
class Cls_GeoCorrection : public CTDbObject {
  TAMBER_DB_CLASS(Cls_GeoCorrection, CTDbObject, 330)
  TAMBER_DB_DOUBLE(Height2, GeoCorrectionFld::Height2)
  TAMBER_DB_DOUBLE(Height1, GeoCorrectionFld::Height1)
  TAMBER_DB_DOUBLE(MaxPipeLength2, GeoCorrectionFld::MaxPipeLength2)
  TAMBER_DB_DOUBLE(MaxPipeLength1, GeoCorrectionFld::MaxPipeLength1)
  TAMBER_DB_DOUBLE(EWT, GeoCorrectionFld::EWT)
  TAMBER_DB_REFERENCE_AS(OutdoorUnitWaterCooled, GeoCorrectionFld::OutdoorUnitWaterCooled_CLS_REF, Cls_OutdoorUnitWaterCooled)
};
