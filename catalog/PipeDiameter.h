#pragma once
// Refrigerant pipe diameters, the diameters per capacity band of an outdoor device, and pipe and duct materials.

#include "catalog/CatalogFields.h"
#include "db/DbObject.h"

// A refrigerant pipe diameter.
class Cls_Diameter : public CTDbObject {
  TAMBER_DB_CLASS(Cls_Diameter, CTDbObject, 103)
  TAMBER_DB_TEXT(MMString, DiameterFld::MMString)
  TAMBER_DB_TEXT(InchString, DiameterFld::InchString)
  TAMBER_DB_DOUBLE(Diameter, DiameterFld::Diameter)
  TAMBER_DB_BOOLEAN(IsLiquid, DiameterFld::IsLiquid)
  TAMBER_DB_BOOLEAN(IsAvailable, DiameterFld::IsAvailable)
  TAMBER_DB_GETALL(DiameterCapacity, 102, DiameterCapacityFld::Diameter_CLS_REF)
  TAMBER_DB_GETALL(DiameterCapacity2, 102, DiameterCapacityFld::Diameter2_CLS_REF)
  TAMBER_DB_GETALL(DiameterCapacity3, 102, DiameterCapacityFld::Diameter3_CLS_REF)
  TAMBER_DB_GETALL(RefChargeCoefficient, 127, RefChargeCoefficientFld::Diameter_CLS_REF)
};

// The pipe diameters of an outdoor device up to a capacity index.
class Cls_DiameterCapacity : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DiameterCapacity, CTDbObject, 102)
  TAMBER_DB_DOUBLE(MaxCapacity, DiameterCapacityFld::MaxCapacity)
  TAMBER_DB_BOOLEAN(IsSizeUp, DiameterCapacityFld::IsSizeUp)
  TAMBER_DB_DOUBLE(MaxCap, DiameterCapacityFld::MaxCap)
  TAMBER_DB_BOOLEAN(UseCapacityIndex, DiameterCapacityFld::UseCapacityIndex)
  TAMBER_DB_REFERENCE_AS(Diameter, DiameterCapacityFld::Diameter_CLS_REF, Cls_Diameter)
  TAMBER_DB_REFERENCE_AS(Diameter2, DiameterCapacityFld::Diameter2_CLS_REF, Cls_Diameter)
  TAMBER_DB_REFERENCE_AS(Diameter3, DiameterCapacityFld::Diameter3_CLS_REF, Cls_Diameter)
  TAMBER_DB_REFERENCE_DROP(Diameter3, DiameterCapacityFld::Diameter3_CLS_REF)
  TAMBER_DB_REFERENCE(ConnectedOutdoorDevice, DiameterCapacityFld::ConnectedOutdoorDevice_CLS_REF)
};

// A pipe or duct material, used for priced material-list lines.
class Cls_PipeDefinition : public CTDbObject {
  TAMBER_DB_CLASS(Cls_PipeDefinition, CTDbObject, 66)
  TAMBER_DB_DOUBLE(Size1, PipeDefinitionFld::Size1)
  TAMBER_DB_BOOLEAN(DefaultMaterial, PipeDefinitionFld::DefaultMaterial)
  TAMBER_DB_DOUBLE(Roughness, PipeDefinitionFld::Roughness)
  TAMBER_DB_TEXT(Name, PipeDefinitionFld::Name)
  TAMBER_DB_BOOLEAN(Deleted, PipeDefinitionFld::Deleted)
  TAMBER_DB_INTEGER(Type, PipeDefinitionFld::Type)
  TAMBER_DB_GETALL(HuxPlacement, 43, 33)
};
