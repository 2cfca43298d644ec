#pragma once
// Refrigerants and the refrigerant charge schemes with their per-diameter coefficients.

#include <memory>

#include "catalog/CatalogFields.h"
#include "catalog/PipeDiameter.h"

class Cls_RefChargeCoefficient;

// A refrigerant.
class Cls_Refrigerant : public CTDbObject {
  TAMBER_DB_CLASS(Cls_Refrigerant, CTDbObject, 128)
  TAMBER_DB_INTEGER(Rank, RefrigerantFld::Rank)
  TAMBER_DB_BOOLEAN(Deleted, RefrigerantFld::Deleted)
  TAMBER_DB_STRING(Name, RefrigerantFld::Name)
  TAMBER_DB_GETALL(DuvProject, 173, 24)
  TAMBER_DB_GETALL(OutdoorDevice, 168, OutdoorDeviceFld::Refrigerant_CLS_REF)
};

// A refrigerant charge scheme.
class Cls_RefChargeScheme : public CTDbObject {
  TAMBER_DB_CLASS(Cls_RefChargeScheme, CTDbObject, 237)
  TAMBER_DB_BOOLEAN(Deleted, RefChargeSchemeFld::Deleted)
  TAMBER_DB_STRING(Name, RefChargeSchemeFld::Name)
  TAMBER_DB_DOUBLE(HRChargeMultiplier, RefChargeSchemeFld::HRChargeMultiplier)
  TAMBER_DB_GETALL(Coefficient, 127, RefChargeCoefficientFld::RefChargeScheme_CLS_REF)
  TAMBER_DB_GETALL(ConnectedOutdoorDevice, 298, ConnectedOutdoorDeviceFld::RefChargeScheme_CLS_REF)

  ~Cls_RefChargeScheme() override;

  // The scheme's coefficient rows, fetched on the first call and kept; they belong to the
  // scheme.
  const ObjectList& CachedCoeficients();

  // The first of the cached coefficient rows whose diameter (looked up among the cached
  // diameters) is exactly nLiquidDiameter mm; nullptr when none.
  Cls_RefChargeCoefficient* CoefficientForDiameter(double nLiquidDiameter);
  // The additional charge per metre of liquid pipe of that diameter: the row's coefficient
  // times the scheme's multiplier; 0 when the scheme has no row for it.
  double ChargePerLength(double nLiquidDiameter);

private:
  std::unique_ptr<ObjectList> v_coefficients;  // owned with its rows
};

// The charge per length of one pipe diameter within a charge scheme.
class Cls_RefChargeCoefficient : public CTDbObject {
  TAMBER_DB_CLASS(Cls_RefChargeCoefficient, CTDbObject, 127)
  TAMBER_DB_DOUBLE(Coefficient, RefChargeCoefficientFld::Coefficient)
  TAMBER_DB_REFERENCE_AS(Diameter, RefChargeCoefficientFld::Diameter_CLS_REF, Cls_Diameter)
  TAMBER_DB_REFERENCE_AS(RefChargeScheme, RefChargeCoefficientFld::RefChargeScheme_CLS_REF,
                         Cls_RefChargeScheme)
};
