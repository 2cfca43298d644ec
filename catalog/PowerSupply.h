#pragma once
// Mains supplies and, per device, the supplies it is offered with and its electrical data on each.

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"

// A mains supply a device can be built for.
class Cls_PowerSupply : public CTDbObject {
  TAMBER_DB_CLASS(Cls_PowerSupply, CTDbObject, 122)
  TAMBER_DB_STRING(Range, PowerSupplyFld::Range)
  TAMBER_DB_STRING(Voltage, PowerSupplyFld::Voltage)
  TAMBER_DB_STRING(PhaseNames, PowerSupplyFld::PhaseNames)
  TAMBER_DB_BOOLEAN(Default, PowerSupplyFld::Default)
  TAMBER_DB_STRING(Name, PowerSupplyFld::Name)
  TAMBER_DB_BOOLEAN(Deleted, PowerSupplyFld::Deleted)
  TAMBER_DB_STRING(Frequency, PowerSupplyFld::Frequency)
  TAMBER_DB_STRING(Phases, PowerSupplyFld::Phases)
  TAMBER_DB_GETALL(DevPSAllowed, 165, DevPSAllowedFld::PowerSupply_CLS_REF)
};

// A supply a device is offered with.
class Cls_DevPSAllowed : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_DevPSAllowed, CTDbObject, 165)
  TAMBER_DB_STRING(Fuses, DevPSAllowedFld::Fuses)
  TAMBER_DB_REFERENCE_AS(Device, DevPSAllowedFld::Device_CLS_REF, Cls_Device)
  TAMBER_DB_REFERENCE_AS(PowerSupply, DevPSAllowedFld::PowerSupply_CLS_REF, Cls_PowerSupply)
  TAMBER_DB_REFERENCE_DROP(PowerSupply, DevPSAllowedFld::PowerSupply_CLS_REF)
};

// A supply a device is offered with and the device's electrical data on it.
class Cls_NolraPSAllowed : public Cls_DevPSAllowed {
  TAMBER_DB_CLASS(Cls_NolraPSAllowed, Cls_DevPSAllowed, 170)
  TAMBER_DB_DOUBLE(StartingCurrent, NolraPSAllowedFld::StartingCurrent)
  TAMBER_DB_DOUBLE(RunningAmps, NolraPSAllowedFld::RunningAmps)
  TAMBER_DB_STRING(MinVolts, NolraPSAllowedFld::MinVolts)
  TAMBER_DB_STRING(MaxVolts, NolraPSAllowedFld::MaxVolts)
  TAMBER_DB_DOUBLE(MCA, NolraPSAllowedFld::MCA)
  TAMBER_DB_DOUBLE(MFA, NolraPSAllowedFld::MFA)
};
