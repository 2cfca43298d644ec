#pragma once
// Branch kits (joints and headers) and the rows that allow them below an outdoor unit or a branch-selector box.

#include "catalog/BSBox.h"
#include "catalog/CatalogFields.h"
#include "catalog/OutdoorCombinations.h"

// A branch kit: a joint (two connections) or a header (more).
class Cls_HeaderJoint : public CTDbObject {
  TAMBER_DB_CLASS(Cls_HeaderJoint, CTDbObject, 105)
  TAMBER_DB_DOUBLE(MaxLiquidDiameter, HeaderJointFld::MaxLiquidDiameter)
  TAMBER_DB_DOUBLE(MaxSuctionDiameter, HeaderJointFld::MaxSuctionDiameter)
  TAMBER_DB_DOUBLE(MaxDischargeDiameter, HeaderJointFld::MaxDischargeDiameter)
  TAMBER_DB_DOUBLE(EquivalentLength, HeaderJointFld::EquivalentLength)
  TAMBER_DB_STRING(Name, HeaderJointFld::Name)
  TAMBER_DB_BOOLEAN(Deleted, HeaderJointFld::Deleted)
  TAMBER_DB_INTEGER(Connections, HeaderJointFld::Connections)
  TAMBER_DB_INTEGER(NrOfPipes, HeaderJointFld::NrOfPipes)
  TAMBER_DB_DOUBLE(MaxInCapIndex, HeaderJointFld::MaxInCapIndex)
  TAMBER_DB_BOOLEAN(IsTJoint, HeaderJointFld::IsTJoint)
  TAMBER_DB_DOUBLE(MaxBranchLiquidDiam, HeaderJointFld::MaxBranchLiquidDiam)
  TAMBER_DB_DOUBLE(MaxMainLiquidDiam, HeaderJointFld::MaxMainLiquidDiam)
  TAMBER_DB_DOUBLE(MaxBranchGasDiam, HeaderJointFld::MaxBranchGasDiam)
  TAMBER_DB_DOUBLE(MaxMainGasDiam, HeaderJointFld::MaxMainGasDiam)
  TAMBER_DB_DOUBLE(MaxBranchDischargeDiam, HeaderJointFld::MaxBranchDischargeDiam)
  TAMBER_DB_DOUBLE(MaxMainDischargeDiam, HeaderJointFld::MaxMainDischargeDiam)
  TAMBER_DB_GETALL(BHJCombination, 74, BHJCombinationFld::HeaderJoint_CLS_REF)
  TAMBER_DB_GETALL(OHJCombination, 113, OHJCombinationFld::HeaderJoint_CLS_REF)
  TAMBER_DB_GETALL(DuvHJPipingNode, 217, 14)
  TAMBER_DB_GETALL(DuvBrakelPlacement, 220, 16)
};

// A branch kit allowed below an outdoor unit.
class Cls_OHJCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OHJCombination, CTDbObject, 113)
  TAMBER_DB_DOUBLE(MaxCapIndex, OHJCombinationFld::MaxCapIndex)
  TAMBER_DB_DOUBLE(MinCapIndex, OHJCombinationFld::MinCapIndex)
  TAMBER_DB_DOUBLE(MaxFCapIndex, OHJCombinationFld::MaxFCapIndex)
  TAMBER_DB_BOOLEAN(FirstInPiping, OHJCombinationFld::FirstInPiping)
  TAMBER_DB_DOUBLE(MinFCapIndex, OHJCombinationFld::MinFCapIndex)
  TAMBER_DB_REFERENCE_AS(HeaderJoint, OHJCombinationFld::HeaderJoint_CLS_REF, Cls_HeaderJoint)
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice, OHJCombinationFld::ConnectedOutdoorDevice_CLS_REF, Cls_ConnectedOutdoorDevice)
};

// A branch kit allowed below a branch-selector box.
class Cls_BHJCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_BHJCombination, CTDbObject, 74)
  TAMBER_DB_DOUBLE(MaxCapIndex, BHJCombinationFld::MaxCapIndex)
  TAMBER_DB_DOUBLE(MinCapIndex, BHJCombinationFld::MinCapIndex)
  TAMBER_DB_REFERENCE_AS(BSBox, BHJCombinationFld::BSBox_CLS_REF, Cls_BSBox)
  TAMBER_DB_REFERENCE_AS(HeaderJoint, BHJCombinationFld::HeaderJoint_CLS_REF, Cls_HeaderJoint)
};
