#pragma once
// The small tables of the project database beside the project, its rooms and placements:
// devices excluded for the project or for one system, and the older form of ventilation
// units (a placement with its own design data, the rooms it serves, the models excluded for
// it). Nothing creates the older records any more; files that hold them load and save them.

#include "project/DevicePlacement.h"

// A catalogue device the user excluded from selection for the whole project.
class Cls_DuvDeviceNA : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DuvDeviceNA, CTDbObject, 301)
  TAMBER_DB_REFERENCE(DuvProject, DuvDeviceNAFld::DuvProject_CLS_REF)
  TAMBER_DB_REFERENCE(Device, DuvDeviceNAFld::Device_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(Device, DuvDeviceNAFld::Device_CLS_REF)
};

// An outdoor model excluded for one outdoor system.
class Cls_OUNotAllowed : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OUNotAllowed, CTDbObject, 22)
  TAMBER_DB_REFERENCE(OutdoorDevice, OUNotAllowedFld::OutdoorDevice_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(OutdoorDevice, OUNotAllowedFld::OutdoorDevice_CLS_REF)
  TAMBER_DB_REFERENCE(DuvOutPlacement, OUNotAllowedFld::DuvOutPlacement_CLS_REF)
};

// The older ventilation placement with its own design data.
class Cls_HuxPlacement : public Cls_DuvDevicePlacement {
  TAMBER_DB_CLASS(Cls_HuxPlacement, Cls_DuvDevicePlacement, 43)

public:
  TAMBER_DB_DOUBLE(PDrop, HuxPlacementFld::PDrop)
  TAMBER_DB_INTEGER(POpts, HuxPlacementFld::POpts)
  TAMBER_DB_DOUBLE(THeaterOn, HuxPlacementFld::THeaterOn)
  TAMBER_DB_DOUBLE(DesignTemp, HuxPlacementFld::DesignTemp)
  TAMBER_DB_DOUBLE(DesignRH, HuxPlacementFld::DesignRH)
  TAMBER_DB_DOUBLE(MinSupplyTemp, HuxPlacementFld::MinSupplyTemp)
  TAMBER_DB_BOOLEAN(HasMinInletTemp, HuxPlacementFld::HasMinInletTemp)
  TAMBER_DB_BOOLEAN(HasMinSupplyTemp, HuxPlacementFld::HasMinSupplyTemp)
  TAMBER_DB_DOUBLE(SupplyHCalc, HuxPlacementFld::SupplyHCalc)
  TAMBER_DB_DOUBLE(SupplyHUser, HuxPlacementFld::SupplyHUser)
  TAMBER_DB_DOUBLE(ESPE, HuxPlacementFld::ESPE)
  TAMBER_DB_DOUBLE(CalcESPS, HuxPlacementFld::CalcESPS)
  TAMBER_DB_DOUBLE(ESPS, HuxPlacementFld::ESPS)
  TAMBER_DB_INTEGER(SupSpeed, HuxPlacementFld::SupSpeed)
  TAMBER_DB_INTEGER(ExtSpeed, HuxPlacementFld::ExtSpeed)
  TAMBER_DB_DOUBLE(InletHCalc, HuxPlacementFld::InletHCalc)
  TAMBER_DB_DOUBLE(InletHUser, HuxPlacementFld::InletHUser)
  TAMBER_DB_BOOLEAN(FreshUp, HuxPlacementFld::FreshUp)
  TAMBER_DB_DOUBLE(CalcESPE, HuxPlacementFld::CalcESPE)
  TAMBER_DB_INTEGER(MaxSpeed, HuxPlacementFld::MaxSpeed)
  TAMBER_DB_REFERENCE(PipeDefinition, HuxPlacementFld::PipeDefinition_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(PipeDefinition, HuxPlacementFld::PipeDefinition_CLS_REF)
  TAMBER_DB_GETALL(HuxUsage, 45, HuxUsageFld::HuxPlacement_CLS_REF)
  TAMBER_DB_GETALL(HuxNotAllowed, 42, HuxNotAllowedFld::HuxPlacement_CLS_REF)

  TAMBER_DB_CHK_RANGE(PDrop, HuxPlacementFld::PDrop, 0.1, 100)
  TAMBER_DB_CHK_RANGE(DesignTemp, HuxPlacementFld::DesignTemp, -40, 34)
  TAMBER_DB_CHK_RANGE(DesignRH, HuxPlacementFld::DesignRH, 0, 100)
  TAMBER_DB_CHK_RANGE(MinSupplyTemp, HuxPlacementFld::MinSupplyTemp, 0, 34)
  bool ChkSupplyHUser(QObject* pRsc) const;
  bool ChkInletHUser(QObject* pRsc) const;
  bool ChkESPE(QObject* pRsc) const;
  TAMBER_DB_CHK_MIN(ESPS, HuxPlacementFld::ESPS, 1)
  // Older ventilation placements never need a model of the current selection.
  bool NeedsModel() const override { return false; }
};

// The older Rux and Qel ventilation placements: the fields of the Hux placement, with their
// ID field named "Fld_ID".
class Cls_RuxPlacement : public Cls_HuxPlacement {
  TAMBER_DB_CLASS(Cls_RuxPlacement, Cls_HuxPlacement, 241)
  TAMBER_DB_GETALL(DuvRuxPlacement, 228, DuvRuxPlacementFld::RuxPlacement_CLS_REF)
};

class Cls_QelPlacement : public Cls_RuxPlacement {
  TAMBER_DB_CLASS(Cls_QelPlacement, Cls_RuxPlacement, 257)
};

// A room served by an older ventilation placement.
class Cls_HuxUsage : public CTDbObject {
  TAMBER_DB_CLASS(Cls_HuxUsage, CTDbObject, 45)
  TAMBER_DB_BOOLEAN(IsMaster, HuxUsageFld::IsMaster)
  bool ChkIsMaster(QObject*) const { return true; }
  TAMBER_DB_REFERENCE_AS(HuxPlacement, HuxUsageFld::HuxPlacement_CLS_REF, Cls_HuxPlacement)
  TAMBER_DB_REFERENCE(DuvRoom, HuxUsageFld::DuvRoom_CLS_REF)
};

// A ventilation model excluded for an older ventilation placement.
class Cls_HuxNotAllowed : public CTDbObject {
  TAMBER_DB_CLASS(Cls_HuxNotAllowed, CTDbObject, 42)
  TAMBER_DB_REFERENCE_AS(HuxPlacement, HuxNotAllowedFld::HuxPlacement_CLS_REF, Cls_HuxPlacement)
  TAMBER_DB_REFERENCE(Hux, HuxNotAllowedFld::HUX_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(Hux, HuxNotAllowedFld::HUX_CLS_REF)
};
