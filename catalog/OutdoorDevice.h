#pragma once
// The outdoor-side device: operating limits and the operating envelope.

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"
#include "catalog/OperatingEnvelope.h"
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

  // --- Record: limits, family, group ---------------------------------------------------------

  // System family codes (Fld_Family). A cooling-only unit has no heating capacity and a
  // heating-only unit no cooling capacity.
  enum : int {
    famHeatRecovery = 0,
    famHeatPump = 1,  // the default
    famCoolingOnly = 2,
    famHeatingOnly = 3,
    famRemoteEvaporator = 4,
  };

  // The caption of a family code; any code not listed reads as cooling only.
  static QString Family2Str(int nFam);
  // For each code 0..4 whose bit is set in nFamilies (bit n for code n), in ascending order:
  // its caption with the code.
  static void FillFamily(std::uint32_t nFamilies, std::vector<std::pair<QString, int>>& list);

  bool HasCooling() const { return GetFamily() != famHeatingOnly; }
  bool HasHeating() const { return GetFamily() != famCoolingOnly; }

  // The group the device is listed under, exactly as stored. The project keeps the group it
  // offers as text and compares it with this, so it is never translated.
  QString GetOuGroupName() const { return GetUntranslatedStringValue(DeviceFld::GroupName); }

  // The series must not be empty (message 20004).
  bool ChkSeries(QObject* pRsc) const;

  // --- Operating envelope --------------------------------------------------------------------

  // The envelope of one mode, built from the limit and corner fields: cooling indoor from the
  // lower of Fld_CMinITemp and 10 up to 80, outdoor Fld_CMinOTemp..Fld_CMaxOTemp; heating
  // indoor from 0 up to the higher of Fld_HMaxITemp and 32, outdoor Fld_HMinOTemp..
  // Fld_HMaxOTemp. The corners are the Fld_CD... and Fld_HD... extents.
  TOperatingEnvelope GetEnvelope(bool bCooling) const;
  // Whether an indoor temperature RATemp and an outdoor temperature OATemp lie outside the
  // envelope of the mode; the borders are inside.
  bool IsOutsideEnvelope(bool bCooling, double RATemp, double OATemp) const {
    return GetEnvelope(bCooling).IsOutside(RATemp, OATemp);
  }

protected:
  // Constraint messages of the outdoor-side checks: "$1" is the caption that pRsc shows for
  // the field szScope (the scope itself when it shows none).
  enum : int {
    msgGreaterThanZero = 20001,  // ""$1" must have a value greater than 0."
    msgPositiveOrZero = 20002,   // ""$1" must be a positive value or 0."
    msgNonEmpty = 20004,         // ""$1" must have a non-empty value."
  };
  // Reports the constraint message and answers false.
  static bool ConstraintFailed(QObject* pRsc, int nMsg, const QString& szScope);
};
