#pragma once
// Mains supplies and, per device, the supplies it is offered with and its electrical data on each.

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"

// A mains supply a device can be built for. Voltage, frequency and phases are texts such as
// "230V", "50/60Hz" and "3N".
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

  // Phases, "x", voltage, ", ", frequency, " (", name, ")": "1x230V, 50Hz (STD)".
  QString GetDescriptiveName() const override;

  // Whether a device built for pOther can run on this supply, the one available at the site:
  // the frequency must be one the device takes, the voltages may differ by 10 V, and the
  // device may use fewer phases of a two- or three-phase supply (a three-phase supply with
  // neutral offers its phase-to-neutral voltage to a single-phase device). A voltage text
  // that does not start with a number is not compatible with anything.
  bool CompatibleWith(const Cls_PowerSupply* pOther) const;

  // The longest prefix of szText made of the digits 0 to 9.
  static QString LeadingDigits(const QString& szText);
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
