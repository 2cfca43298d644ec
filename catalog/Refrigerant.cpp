/*
 * Turns a liquid pipe diameter into additional charge: the charge calculation searches the
 * scheme's rows, which load on first use and stay until the scheme is destroyed.
 */
#include "catalog/Refrigerant.h"

#include "db/BaseFactory.h"

// ---------------------------------------------------------------------------------------------
// Cls_RefChargeScheme

Cls_RefChargeScheme::~Cls_RefChargeScheme() { ObjectList::ReleaseList(v_coefficients); }

const ObjectList& Cls_RefChargeScheme::CachedCoeficients() {
  // An unstored scheme keeps an empty list, so storing it later does not trigger a fetch.
  if (!v_coefficients)
    v_coefficients = IsStored() ? GetAllCoefficient() : std::make_unique<ObjectList>();
  return *v_coefficients;
}

Cls_RefChargeCoefficient* Cls_RefChargeScheme::CoefficientForDiameter(double nLiquidDiameter) {
  CTBaseFactory* factory = GetFactory();
  for (Cls_RefChargeCoefficient* row : CachedCoeficients().As<Cls_RefChargeCoefficient>()) {
    int nClsID = 0, nObjID = 0;
    row->GetDiameter_REF(nClsID, nObjID);
    auto* diameter =
        factory ? dynamic_cast<Cls_Diameter*>(factory->GetCachedObject(nClsID, nObjID)) : nullptr;
    // No tolerance: 9.52 misses a 9.525 record. Without a factory, no row matches.
    if (diameter && diameter->GetDiameter() == nLiquidDiameter) return row;
  }
  return nullptr;
}

double Cls_RefChargeScheme::ChargePerLength(double nLiquidDiameter) {
  Cls_RefChargeCoefficient* row = CoefficientForDiameter(nLiquidDiameter);
  // Coefficient 0.05 with multiplier 1.2 gives 0.06.
  return row ? row->GetCoefficient() * GetHRChargeMultiplier() : 0.0;
}
