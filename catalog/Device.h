#pragma once
// The catalogue device base and the documentation records (physical data) of the devices.

#include <memory>

#include "catalog/CatalogFields.h"
#include "catalog/DevicePicture.h"

class Cls_PowerSupply;
class Cls_DevPSAllowed;
class Cls_DeviceDocumentation;

// Every device a project can place derives from this record. Beside its fields it offers the
// device's electrical data (from one of its power-supply links) and its documentation record,
// both looked up on first use and kept: the catalogue does not change while the program runs.
class Cls_Device : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_Device, CTDbObject, 162)
  TAMBER_DB_INTEGER(ReleaseStatus, DeviceFld::ReleaseStatus)
  TAMBER_DB_TEXT(GroupName, DeviceFld::GroupName)
  TAMBER_DB_STRING(Name, DeviceFld::Name)
  TAMBER_DB_BOOLEAN(Deleted, DeviceFld::Deleted)
  TAMBER_DB_INTEGER(ProductFamily, DeviceFld::ProductFamily)
  TAMBER_DB_REFERENCE_AS(Visualization, DeviceFld::Visualization_CLS_REF, Cls_Visualization)
  TAMBER_DB_REFERENCE_DROP(Visualization, DeviceFld::Visualization_CLS_REF)
  TAMBER_DB_GETALL(DevOptCombination, 164, DevOptCombinationFld::Device_CLS_REF)
  TAMBER_DB_GETALL(DevPSAllowed, 165, DevPSAllowedFld::Device_CLS_REF)
  TAMBER_DB_GETALL(DeviceDocumentation, 166, DeviceDocumentationFld::Device_CLS_REF)
  TAMBER_DB_GETTHE(DeviceDocumentation, 166, DeviceDocumentationFld::Device_CLS_REF)
  TAMBER_DB_GETALL(DuvDevicePlacement, 174, 9)
  TAMBER_DB_GETALL(DuvDeviceNA, 301, 3)

  ~Cls_Device() override;

  // Removes the device's standard power-supply link, then the device row. Subclasses that own
  // further rows remove them before calling this.
  void Remove() override;

  // The standard supply of the device: with power-supply links, the first link and its
  // supply; without, no link and the first supply of the whole table marked as default (none
  // when there is none). Both are new objects that belong to the caller.
  void GetStandardPSData(std::unique_ptr<Cls_PowerSupply>& pSupply,
                         std::unique_ptr<Cls_DevPSAllowed>& pLink);

  // "Nolra" for family 0, "Quorl" for family 1, empty otherwise.
  static QString ProductFamily2Str(int nFamily);

  // --- Electrical data, from the first link whose supply is the default supply, else from the
  // last link; supply and amounts always come from the same link ---
  // The supply (it belongs to the power-supply table's object cache), nullptr without one.
  Cls_PowerSupply* PowerSupply();
  // The supply's phases followed by "ph"; empty without supply or phases.
  QString PhasesString();
  QString PhaseNamesString();
  // Voltage, a blank and the phases text; empty without supply.
  QString PowerSupplyDescription();
  double GetMCA();
  double GetMFA();
  double GetRunningAmps();
  double GetStartingCurrent();
  QString GetFuses();

  // --- Documentation ---
  // The device's documentation row (it belongs to the device), nullptr when it has none.
  Cls_DeviceDocumentation* GetCachedDocumentation();
  // Width, height, depth and weight of the documentation row; all 0 without one.
  void GetDimensions(double& nWidth, double& nHeight, double& nDepth, double& nWeight);

  // How many of the device are meant; 1 unless set.
  int GetQuantity() const { return v_quantity; }
  void SetQuantity(int nVal) { v_quantity = nVal; }

private:
  void LoadElectricalData();

  int v_quantity = 1;
  bool v_noPowerSupply = false;
  Cls_PowerSupply* v_powerSupply = nullptr;  // borrowed from the table cache
  double v_mca = 0;
  double v_mfa = 0;
  double v_runningAmps = 0;
  double v_startingCurrent = 0;
  QString v_fuses;
  std::unique_ptr<Cls_DeviceDocumentation> v_documentation;
};

// A device's physical data: width, height, depth and weight. One row per device at most.
class Cls_DeviceDocumentation : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_DeviceDocumentation, CTDbObject, 166)
  TAMBER_DB_DOUBLE(Depth, DeviceDocumentationFld::Depth)
  TAMBER_DB_DOUBLE(Weight, DeviceDocumentationFld::Weight)
  TAMBER_DB_DOUBLE(Height, DeviceDocumentationFld::Height)
  TAMBER_DB_DOUBLE(Width, DeviceDocumentationFld::Width)
  TAMBER_DB_REFERENCE_AS(Device, DeviceDocumentationFld::Device_CLS_REF, Cls_Device)
};

// Indoor unit documentation: service spaces, sound levels, power inputs at 50 and 60 Hz.
class Cls_IndDocumentation : public Cls_DeviceDocumentation {
  TAMBER_DB_CLASS(Cls_IndDocumentation, Cls_DeviceDocumentation, 107)
  TAMBER_DB_DOUBLE(O_Top, IndDocumentationFld::O_Top)
  TAMBER_DB_DOUBLE(O_Back, IndDocumentationFld::O_Back)
  TAMBER_DB_DOUBLE(O_Front, IndDocumentationFld::O_Front)
  TAMBER_DB_DOUBLE(O_Bottom, IndDocumentationFld::O_Bottom)
  TAMBER_DB_DOUBLE(SoundHigh, IndDocumentationFld::SoundHigh)
  TAMBER_DB_DOUBLE(SoundLow, IndDocumentationFld::SoundLow)
  TAMBER_DB_DOUBLE(O_Right, IndDocumentationFld::O_Right)
  TAMBER_DB_DOUBLE(S_Front, IndDocumentationFld::S_Front)
  TAMBER_DB_DOUBLE(S_Right, IndDocumentationFld::S_Right)
  TAMBER_DB_DOUBLE(S_Left, IndDocumentationFld::S_Left)
  TAMBER_DB_DOUBLE(S_Back, IndDocumentationFld::S_Back)
  TAMBER_DB_DOUBLE(O_Left, IndDocumentationFld::O_Left)
  TAMBER_DB_DOUBLE(S_Bottom, IndDocumentationFld::S_Bottom)
  TAMBER_DB_DOUBLE(S_Top, IndDocumentationFld::S_Top)
  TAMBER_DB_DOUBLE(PiHeat60Hz, IndDocumentationFld::PiHeat60Hz)
  TAMBER_DB_DOUBLE(PiHeat50Hz, IndDocumentationFld::PiHeat50Hz)
  TAMBER_DB_DOUBLE(PiCool50Hz, IndDocumentationFld::PiCool50Hz)
  TAMBER_DB_DOUBLE(PiCool60Hz, IndDocumentationFld::PiCool60Hz)
};

// Outdoor-side documentation: service distances and sound data.
class Cls_OutdoorDocumentation : public Cls_DeviceDocumentation {
  TAMBER_DB_ABSTRACT_CLASS(Cls_OutdoorDocumentation, Cls_DeviceDocumentation, 167)
  TAMBER_DB_DOUBLE(Side, OutdoorDocumentationFld::Side)
  TAMBER_DB_DOUBLE(Front, OutdoorDocumentationFld::Front)
  TAMBER_DB_DOUBLE(Back, OutdoorDocumentationFld::Back)
  TAMBER_DB_DOUBLE(SoundPressure, OutdoorDocumentationFld::SoundPressure)
  TAMBER_DB_DOUBLE(SoundPower, OutdoorDocumentationFld::SoundPower)
};

// Outdoor unit documentation with the rated efficiencies.
class Cls_OutDocumentation : public Cls_OutdoorDocumentation {
  TAMBER_DB_CLASS(Cls_OutDocumentation, Cls_OutdoorDocumentation, 118)
  TAMBER_DB_DOUBLE(Nonducted_COP_47F, OutDocumentationFld::Nonducted_COP_47F)
  TAMBER_DB_DOUBLE(Nonducted_IEER, OutDocumentationFld::Nonducted_IEER)
  TAMBER_DB_DOUBLE(Nonducted_SCHE, OutDocumentationFld::Nonducted_SCHE)
  TAMBER_DB_DOUBLE(Nonducted_COP_17F, OutDocumentationFld::Nonducted_COP_17F)
  TAMBER_DB_DOUBLE(Nonducted_EER, OutDocumentationFld::Nonducted_EER)
  TAMBER_DB_DOUBLE(Ducted_IEER, OutDocumentationFld::Ducted_IEER)
  TAMBER_DB_DOUBLE(Ducted_EER, OutDocumentationFld::Ducted_EER)
  TAMBER_DB_DOUBLE(Ducted_COP_47F, OutDocumentationFld::Ducted_COP_47F)
  TAMBER_DB_DOUBLE(Ducted_SCHE, OutDocumentationFld::Ducted_SCHE)
  TAMBER_DB_DOUBLE(Ducted_COP_17F, OutDocumentationFld::Ducted_COP_17F)
};

// Documentation of a ventilation unit.
class Cls_HuxDocumentation : public Cls_DeviceDocumentation {
  TAMBER_DB_CLASS(Cls_HuxDocumentation, Cls_DeviceDocumentation, 145)
};

// Documentation of a centralized controller, with its picture.
class Cls_CentralDocumentation : public Cls_DeviceDocumentation {
  TAMBER_DB_CLASS(Cls_CentralDocumentation, Cls_DeviceDocumentation, 342)
  TAMBER_DB_REFERENCE_AS(Visualization, CentralDocumentationFld::Visualization_CLS_REF,
                         Cls_Visualization)
  TAMBER_DB_REFERENCE_DROP(Visualization, CentralDocumentationFld::Visualization_CLS_REF)
};
