#pragma once
// Device options and the links that say which device may be ordered with which option.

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
};

// A device may be ordered with an option.
class Cls_DevOptCombination : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DevOptCombination, CTDbObject, 164)
  TAMBER_DB_BOOLEAN(IsPreferred, DevOptCombinationFld::IsPreferred)
  TAMBER_DB_INTEGER(NrRequired, DevOptCombinationFld::NrRequired)
  TAMBER_DB_BOOLEAN(IsStandard, DevOptCombinationFld::IsStandard)
  TAMBER_DB_REFERENCE_AS(Device, DevOptCombinationFld::Device_CLS_REF, Cls_Device)
  TAMBER_DB_REFERENCE_AS(DeviceOption, DevOptCombinationFld::DeviceOption_CLS_REF, Cls_DeviceOption)
};

// An indoor-unit option.
class Cls_IndOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_IndOption, Cls_DeviceOption, 110)
};

// An option of a ventilation unit.
class Cls_HuxOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_HuxOption, Cls_DeviceOption, 146)
};

// An option of a centralized controller.
class Cls_CentralOption : public Cls_DeviceOption {
  TAMBER_DB_CLASS(Cls_CentralOption, Cls_DeviceOption, 341)
};
