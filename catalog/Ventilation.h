#pragma once
// Ventilation and other indoor-side units that are not ordinary indoor units.
//
// Airflows ("HUX_NomAirflow", "HUX_MinAirflow", "HUX_MaxAirflow") are stored in l/s, the
// storage unit of airflows (catalog/Airflow.h); the "...M3h" getters give them in m3/h for
// the psychrometrics and the airflow formatter. Humidification in kg/h, temperatures in
// degrees Celsius, relative humidity in percent.

#include <memory>

#include "catalog/Airflow.h"
#include "catalog/CatalogFields.h"
#include "catalog/Device.h"

// A ventilation unit or another indoor-side unit that is not an ordinary indoor unit. When
// it also takes part in a refrigerant system, an indoor-unit record refers to it, and its
// type code decides which kind of placement the project creates for that indoor model.
class Cls_Hux : public Cls_Device {
  TAMBER_DB_CLASS(Cls_Hux, Cls_Device, 144)
  TAMBER_DB_DOUBLE(MaxAirflow, HuxFld::MaxAirflow)
  TAMBER_DB_DOUBLE(MinAirflow, HuxFld::MinAirflow)
  TAMBER_DB_DOUBLE(NomHumidity, HuxFld::NomHumidity)
  TAMBER_DB_DOUBLE(NomAirflow, HuxFld::NomAirflow)
  TAMBER_DB_INTEGER(Type, HuxFld::Type)
  TAMBER_DB_DOUBLE(DuctDiam, HuxFld::DuctDiam)
  TAMBER_DB_STRING(Series, HuxFld::Series)
  TAMBER_DB_DOUBLE(TempLow, HuxFld::TempLow)
  TAMBER_DB_DOUBLE(RH, HuxFld::RH)
  TAMBER_DB_DOUBLE(TempHigh, HuxFld::TempHigh)
  TAMBER_DB_DOUBLE(MinTempFanOnly, HuxFld::MinTempFanOnly)
  TAMBER_DB_DOUBLE(MaxTempFanOnly, HuxFld::MaxTempFanOnly)
  TAMBER_DB_DOUBLE(CSupplyAirTemp, HuxFld::CSupplyAirTemp)
  TAMBER_DB_DOUBLE(HSupplyAirTemp, HuxFld::HSupplyAirTemp)
  TAMBER_DB_GETALL(HuxNotAllowed, 42, 3)
  TAMBER_DB_GETALL(IndoorUnit, 109, IndoorUnitFld::HUX_CLS_REF)
  TAMBER_DB_GETTHE(IndoorUnit, 109, IndoorUnitFld::HUX_CLS_REF)

public:
  // Kinds of device ("HUX_Type").
  enum THuxKind : int {
    hkHeatReclaim = 0,  // heat-reclaim ventilation unit
    hkRux = 1,          // ventilation unit with refrigerant coil
    hkQel = 2,          // fresh-air treatment unit
    hkTovo = 3,         // expansion-valve kit for air-handling units
    hkAirCurtain = 4,   // air curtain
    hkHydrobox = 5,     // hydrobox
  };
  // The kind a type code stands for: codes outside 0..5 count as heat-reclaim units.
  static THuxKind KindOfType(int nType);
  THuxKind GetKind() const { return KindOfType(GetType()); }

  // The airflows in m3/h.
  double GetNomAirflowM3h() const { return AirflowToM3h(GetNomAirflow()); }
  double GetMinAirflowM3h() const { return AirflowToM3h(GetMinAirflow()); }
  double GetMaxAirflowM3h() const { return AirflowToM3h(GetMaxAirflow()); }

  // Field checks (constraint messages for the form fields named).
  // "MaxAirflow": the minimum airflow must not exceed the maximum (20008).
  bool ChkMaxAirflow(QObject* pRsc) const;
  // "DuctDiam": greater than 0 (20001).
  bool ChkDuctDiam(QObject* pRsc) const;
  // "Series": non-empty (20004).
  bool ChkSeries(QObject* pRsc) const;
  // "TempHigh": the low temperature limit must lie below the high one (20009).
  bool ChkTempHigh(QObject* pRsc) const;

  // The records of one type code, in table order; new objects that the caller owns.
  static std::unique_ptr<ObjectList> GetHuxesOfType(int nType);
  // Whether the catalogue holds any record of type 0 (plain heat-reclaim units).
  static bool HasHeatReclaimUnits();
};
