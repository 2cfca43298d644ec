#pragma once
// Branch kits (joints and headers) and the rows that allow them below an outdoor unit or a branch-selector box.

#include "catalog/BSBox.h"
#include "catalog/BranchKitChoice.h"
#include "catalog/CatalogFields.h"
#include "catalog/OutdoorCombinations.h"

#include <QString>
#include <memory>

class QObject;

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

  // Message 20001 unless the equivalent length is above 0.
  bool ChkEquivalentLength(QObject* pRsc) const;
  // Message 20007 unless the kit has at least two connections.
  bool ChkConnections(QObject* pRsc) const;
  QString GetQualifiedName() const override { return GetName(); }
  // Removes every row that allows the kit below an outdoor unit or a box, then the kit.
  void Remove() override;

  // Every kit of this table (derived tables aside) that some row allows below a record of the
  // outdoor-unit table itself. The list and its records belong to the caller.
  static std::unique_ptr<ObjectList> GetAppliedHeaders();
  // The same without the kits marked deleted.
  static std::unique_ptr<ObjectList> GetAllowedHeaders();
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
  TAMBER_DB_REFERENCE_AS(ConnectedOutdoorDevice, OHJCombinationFld::ConnectedOutdoorDevice_CLS_REF,
                         Cls_ConnectedOutdoorDevice)

  // The kit of the row, resolved from the catalogue's object cache (borrowed); nullptr until
  // resolved.
  Cls_HeaderJoint* v_model = nullptr;
};

// A branch kit allowed below a branch-selector box.
class Cls_BHJCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_BHJCombination, CTDbObject, 74)
  TAMBER_DB_DOUBLE(MaxCapIndex, BHJCombinationFld::MaxCapIndex)
  TAMBER_DB_DOUBLE(MinCapIndex, BHJCombinationFld::MinCapIndex)
  TAMBER_DB_REFERENCE_AS(BSBox, BHJCombinationFld::BSBox_CLS_REF, Cls_BSBox)
  TAMBER_DB_REFERENCE_AS(HeaderJoint, BHJCombinationFld::HeaderJoint_CLS_REF, Cls_HeaderJoint)

  // The kit of the row, resolved from the catalogue's object cache (borrowed); nullptr until
  // resolved.
  Cls_HeaderJoint* v_model = nullptr;
};

// The rows of a kit list (Cls_OHJCombination or Cls_BHJCombination, the reference to the kit
// at nKitRefIx) with their kits resolved from the catalogue's object cache; rows whose kit the
// catalogue lacks are freed and dropped. The order of the rows stays.
std::unique_ptr<ObjectList> ResolveKitRows(std::unique_ptr<ObjectList> rows, int nKitRefIx);

// A kit as the choice of BranchKitChoice.h sees it, with a limit of nLimit for this branch and
// nReported as the limit reported when it is chosen.
LTKitRow KitRowOf(Cls_HeaderJoint* pKit, double nLimit, double nReported, bool bTakesPart = true);

// The branch kit for a branch below an outdoor unit, from the unit's resolved kit rows
// (Cls_OHJCombination). nGasSuction and nGasDischarge both given ask for a three-pipe kit,
// either 0 for a two-pipe one; when the unit lists no kit of that kind with that number of
// connections, the choice is repeated as for a three-pipe branch (an absent pipe taken as
// 0.001 mm), at most three runs in all. A first branch only takes rows allowed as first branch,
// with their first-branch limit; nMaxCapIx is always the chosen row's ordinary limit.
Cls_HeaderJoint* SelectOutdoorHJ(const ObjectList& hjComb, double nCapIxTotal,
                                 double nCapIxLargestBranch, double& nMaxCapIx, int nNbConnections,
                                 bool bFirstBranch, double nLiquid, double nGasSuction,
                                 double nGasDischarge, Cls_HeaderJoint*& pSizedUp,
                                 bool& bNbConnNotFound, bool& bCapIxLargestBranchNotFound,
                                 bool& bNbPipesNotFound);
// The rows the choice above runs over for a first branch (bFirstBranch) or any other branch,
// in the order of hjComb: built once, they serve every branch of one kind.
std::vector<LTKitRow> OutdoorKitRows(const ObjectList& hjComb, bool bFirstBranch);
// The same choice over rows built by OutdoorKitRows.
Cls_HeaderJoint* SelectOutdoorHJ(const std::vector<LTKitRow>& rows, double nCapIxTotal,
                                 double nCapIxLargestBranch, double& nMaxCapIx, int nNbConnections,
                                 double nLiquid, double nGasSuction, double nGasDischarge,
                                 Cls_HeaderJoint*& pSizedUp, bool& bNbConnNotFound,
                                 bool& bCapIxLargestBranchNotFound, bool& bNbPipesNotFound);
