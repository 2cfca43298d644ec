#pragma once
// Branch-selector boxes, their documentation and options, and the outdoor units they may be used with.

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"
#include "catalog/DeviceOption.h"
#include "catalog/OutdoorUnit.h"

#include <QString>
#include <memory>

class QObject;
class Cls_HeaderJoint;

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

  ~Cls_BSBox() override;

  // Field checks; each reports its constraint message and answers false when it fails.
  bool ChkMinCapIndex(QObject* pRsc) const;         // 20002: 0 or more
  bool ChkMaxCapIndex(QObject* pRsc) const;         // 20003: above the minimum
  bool ChkSeries(QObject* pRsc) const;              // 20004: not empty
  bool ChkEquivalentLength(QObject* pRsc) const;    // 20001: above 0
  bool ChkMinIndoorUnits(QObject* pRsc) const;      // 20001: above 0
  bool ChkMaxIndoorUnits(QObject* pRsc) const;      // 20005: above the minimum
  bool ChkMaxClosePipingKits(QObject* pRsc) const;  // 20006: not above the number of boxes
  // 20000 when a single box allows a close piping kit or a combined unit allows none;
  // otherwise 20001 unless the count is above 0.
  bool ChkNrOfBSBoxes(QObject* pRsc) const;

  // "BS-box"
  QString GetQualifier() const override;
  QString GetQualifiedName() const override { return GetName(); }
  // Removes the box's power-supply and option links, its indoor-unit, kit and outdoor-unit
  // rows and its documentation, then the box itself.
  void Remove() override;

  // The indoor models the box accepts, in the order of its rows; rows whose model the
  // catalogue lacks add nothing. Built on first use; the list borrows cached records.
  const ObjectList& GetAllowedIU();
  // Whether the box accepts that indoor model (the same record class and ID as one of
  // GetAllowedIU).
  bool AllowsIndoorUnit(const CTDbObject* pModel);
  // The box's kit rows (Cls_BHJCombination) with their kits resolved, in stored order; rows
  // whose kit the catalogue lacks are left out. Built on first use, owned by the box.
  const ObjectList& GetAllowedHJCombs();
  // The branch kit for a branch below the box: the same two-pass choice as below an outdoor
  // unit, with the limits of the box's rows, any number of pipes and no retry.
  Cls_HeaderJoint* SelectHJ(double nCapIxTotal, double nCapIxLargestBranch, double& nMaxCapIx,
                            int nNbConnections, double nLiquid, double nGasSuction,
                            double nGasDischarge, Cls_HeaderJoint*& pSizedUp, bool& bNbConnNotFound,
                            bool& bCapIxLargestBranchNotFound);
  // Drops both lists; they are built again on the next use.
  void ClearCache();

  // Every box of this table (derived tables aside) that some row allows with a record of the
  // outdoor-unit table itself. The list and its records belong to the caller.
  static std::unique_ptr<ObjectList> GetAppliedBSBoxes();
  // The same without the boxes marked deleted.
  static std::unique_ptr<ObjectList> GetAllowedBSBoxes();

private:
  std::unique_ptr<ObjectList> v_cachedIU;  // the list only; the models belong to the cache
  std::unique_ptr<ObjectList> v_hjComb;    // rows owned
};

// Documentation of a branch-selector box.
class Cls_BSDocumentation : public Cls_DeviceDocumentation {
  TAMBER_DB_CLASS(Cls_BSDocumentation, Cls_DeviceDocumentation, 77)
};

// An option of a branch-selector box.
class Cls_BSOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_BSOption, Cls_DeviceOption, 78)

  // Option types of a box.
  static constexpr int kTypeRemoteController = 0;
  static constexpr int kTypeOther = 1;
  static constexpr int kTypeClosePipingKit = 2;

  // The caption of an option type of a box.
  static QString TypeString(int nType);
  QString TypeText(int nType) const override { return TypeString(nType); }
};

// A branch-selector box allowed with an outdoor unit.
class Cls_OBCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OBCombination, CTDbObject, 112)
  TAMBER_DB_REFERENCE_AS(BSBox, OBCombinationFld::BSBox_CLS_REF, Cls_BSBox)
  TAMBER_DB_REFERENCE_AS(OutdoorUnit, OBCombinationFld::OutdoorUnit_CLS_REF, Cls_OutdoorUnit)
};
