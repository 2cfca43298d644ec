#pragma once
// Device options and the links that say which device may be ordered with which option.
//
// An option is an accessory or variant ordered with a catalogue device (a remote controller,
// a drain pump, a decoration panel ...). Every kind of device has its own option table, and
// that table decides how an option's type code reads (TypeString). A combination row links
// one device to one option it may be ordered with.

#include <QString>
#include <memory>
#include <vector>

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"

// Every device option.
class Cls_DeviceOption : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_DeviceOption, CTDbObject, 163)
  TAMBER_DB_INTEGER(Type, DeviceOptionFld::Type)
  TAMBER_DB_STRING(Name, DeviceOptionFld::Name)
  TAMBER_DB_DOUBLE(Width, DeviceOptionFld::Width)
  TAMBER_DB_INTEGER(ReleaseStatus, DeviceOptionFld::ReleaseStatus)
  TAMBER_DB_DOUBLE(Value, DeviceOptionFld::Value)
  TAMBER_DB_DOUBLE(Depth, DeviceOptionFld::Depth)
  TAMBER_DB_BOOLEAN(Deleted, DeviceOptionFld::Deleted)
  TAMBER_DB_TEXT(Description, DeviceOptionFld::Description)
  TAMBER_DB_STRING(MCA, DeviceOptionFld::MCA)
  TAMBER_DB_DOUBLE(Height, DeviceOptionFld::Height)
  TAMBER_DB_BOOLEAN(NeedOneOfType, DeviceOptionFld::NeedOneOfType)
  TAMBER_DB_GETALL(DevOptCombination, 164, DevOptCombinationFld::DeviceOption_CLS_REF)
  TAMBER_DB_GETALL(DuvUsedOption, 181, 1)

public:
  // The inherited description check, then a non-empty text (constraint message 20004 for
  // the field "Description").
  bool ChkDescription(QObject* pRsc) const override;
  // Removes every combination row of the option first, then the option.
  void Remove() override;
  // Name, " (", the translated description, ")".
  QString GetQualifiedName() const override;

  // How a type code of this kind of option reads. The base form is "Other (<type>)", which
  // the central-controller options keep.
  static QString TypeString(int nType);
  // The same for the table of this option object (its own class's TypeString).
  virtual QString TypeText(int nType) const { return TypeString(nType); }
  // The same for the option table nClsID (110 indoor, 146 ventilation, any other table the
  // base form): what a placement calls with the class index of a combination's option.
  static QString TypeStringOfClass(int nClsID, int nType);
  // The caption of the option's own type.
  QString TypeCaption() const { return TypeText(GetType()); }

  // The options offered with pDevice, in the order of its combination rows; new objects
  // that the caller owns. Rows whose option no longer resolves are skipped.
  static std::unique_ptr<ObjectList> OptionsOfDevice(Cls_Device& Device);
  // The distinct option types among the options of pDevice that are marked as needing one
  // option of their type, in the order they first occur.
  static std::vector<int> NeededTypesOfDevice(Cls_Device& Device);

  // Transient: a quantity, 1 after construction.
  int GetQuantity() const { return v_quantity; }
  void SetQuantity(int n) { v_quantity = n; }

private:
  int v_quantity = 1;
};

// A device may be ordered with an option.
class Cls_DevOptCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DevOptCombination, CTDbObject, 164)
  TAMBER_DB_BOOLEAN(IsPreferred, DevOptCombinationFld::IsPreferred)
  TAMBER_DB_INTEGER(NrRequired, DevOptCombinationFld::NrRequired)
  TAMBER_DB_BOOLEAN(IsStandard, DevOptCombinationFld::IsStandard)
  TAMBER_DB_REFERENCE_AS(Device, DevOptCombinationFld::Device_CLS_REF, Cls_Device)
  TAMBER_DB_REFERENCE_AS(DeviceOption, DevOptCombinationFld::DeviceOption_CLS_REF, Cls_DeviceOption)

public:
  // The combination row that allows Option with Device, or nullptr when the device may not
  // be ordered with it. The row belongs to the caller.
  static std::unique_ptr<Cls_DevOptCombination> FindCombination(Cls_Device& Device,
                                                                const CTDbObject& Option);
  static bool IsAllowed(Cls_Device& Device, const CTDbObject& Option) {
    return FindCombination(Device, Option) != nullptr;
  }
};

// An indoor-unit option. Type codes: 0 wired remote controller, 1 electric heater, 2 drain
// pump, 3 electronic circuit, 4 filter, 5 other, 6 wireless remote controller, 7 expansion
// valve box, 8 option board, 9 remote sensor, 10 control box, 11 decoration panel.
class Cls_IndOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_IndOption, Cls_DeviceOption, 110)

public:
  static constexpr int kWiredRemoteController = 0;
  static constexpr int kWirelessRemoteController = 6;
  static constexpr int kOptionBoard = 8;
  static constexpr int kRemoteSensor = 9;
  static QString TypeString(int nType);
  QString TypeText(int nType) const override { return TypeString(nType); }
};

// An option of a ventilation unit. Type codes: 0 DX coil, 1 electronic circuit, 2 other,
// 3 remote controller, 4 wireless remote controller.
class Cls_HuxOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_HuxOption, Cls_DeviceOption, 146)

public:
  static QString TypeString(int nType);
  QString TypeText(int nType) const override { return TypeString(nType); }
};

// An option of a centralized controller; its type codes read in the base form.
class Cls_CentralOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_CentralOption, Cls_DeviceOption, 341)
};
