#pragma once
// Ventilation and other indoor-side units that are not ordinary indoor units.

#include "catalog/CatalogFields.h"
#include "catalog/Device.h"

// A ventilation unit or another indoor-side unit that is not an ordinary indoor unit.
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
};
