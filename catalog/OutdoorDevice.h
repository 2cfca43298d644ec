#pragma once
// The outdoor-side device: operating limits and the operating envelope.

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"
#include "catalog/Refrigerant.h"

// Every outdoor-side device: operating limits, envelope, family, series and refrigerant.
class Cls_OutdoorDevice : public Cls_Device {
  TAMBER_DB_ABSTRACT_CLASS(Cls_OutdoorDevice, Cls_Device, 168)
  TAMBER_DB_DOUBLE(HMinITemp, OutdoorDeviceFld::HMinITemp)
  TAMBER_DB_DOUBLE(HMaxITemp, OutdoorDeviceFld::HMaxITemp)
  TAMBER_DB_DOUBLE(HMinOTemp, OutdoorDeviceFld::HMinOTemp)
  TAMBER_DB_DOUBLE(CMaxOTemp, OutdoorDeviceFld::CMaxOTemp)
  TAMBER_DB_DOUBLE(CMinITemp, OutdoorDeviceFld::CMinITemp)
  TAMBER_DB_DOUBLE(CMaxITemp, OutdoorDeviceFld::CMaxITemp)
  TAMBER_DB_DOUBLE(CMinOTemp, OutdoorDeviceFld::CMinOTemp)
  TAMBER_DB_DOUBLE(HMaxOTemp, OutdoorDeviceFld::HMaxOTemp)
  TAMBER_DB_INTEGER(Family, OutdoorDeviceFld::Family)
  TAMBER_DB_STRING(Series, OutdoorDeviceFld::Series)
  TAMBER_DB_DOUBLE(HIndLowerLimit, OutdoorDeviceFld::HIndLowerLimit)
  TAMBER_DB_DOUBLE(CIndUpperLimit, OutdoorDeviceFld::CIndUpperLimit)
  TAMBER_DB_DOUBLE(CIndLowerLimit, OutdoorDeviceFld::CIndLowerLimit)
  TAMBER_DB_DOUBLE(HIndUpperLimit, OutdoorDeviceFld::HIndUpperLimit)
  TAMBER_DB_DOUBLE(HDOutUR, OutdoorDeviceFld::HDOutUR)
  TAMBER_DB_DOUBLE(CDOutLL, OutdoorDeviceFld::CDOutLL)
  TAMBER_DB_DOUBLE(CDOutUL, OutdoorDeviceFld::CDOutUL)
  TAMBER_DB_DOUBLE(CDOutLR, OutdoorDeviceFld::CDOutLR)
  TAMBER_DB_DOUBLE(CDIndUR, OutdoorDeviceFld::CDIndUR)
  TAMBER_DB_DOUBLE(CDIndLL, OutdoorDeviceFld::CDIndLL)
  TAMBER_DB_DOUBLE(CDIndLR, OutdoorDeviceFld::CDIndLR)
  TAMBER_DB_DOUBLE(CDIndUL, OutdoorDeviceFld::CDIndUL)
  TAMBER_DB_DOUBLE(CDOutUR, OutdoorDeviceFld::CDOutUR)
  TAMBER_DB_DOUBLE(HDOutLL, OutdoorDeviceFld::HDOutLL)
  TAMBER_DB_DOUBLE(HDOutLR, OutdoorDeviceFld::HDOutLR)
  TAMBER_DB_DOUBLE(HDOutUL, OutdoorDeviceFld::HDOutUL)
  TAMBER_DB_DOUBLE(HDIndUR, OutdoorDeviceFld::HDIndUR)
  TAMBER_DB_DOUBLE(HDIndLL, OutdoorDeviceFld::HDIndLL)
  TAMBER_DB_DOUBLE(HDIndLR, OutdoorDeviceFld::HDIndLR)
  TAMBER_DB_DOUBLE(HDIndUL, OutdoorDeviceFld::HDIndUL)
  TAMBER_DB_REFERENCE_AS(Refrigerant, OutdoorDeviceFld::Refrigerant_CLS_REF, Cls_Refrigerant)
  TAMBER_DB_GETALL(OUNotAllowed, 22, 1)
};
