#pragma once
// Capacity table rows: one row of values at seven column temperatures, and the rows of an outdoor unit.

#include "catalog/CatalogFields.h"
#include "catalog/OutdoorUnit.h"

// One capacity-table row: a value at seven column temperatures.
class Cls_Tabular : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_Tabular, CTDbObject, 331)
  TAMBER_DB_INTEGER(Type, TabularFld::Type)
  TAMBER_DB_DOUBLE(Te, TabularFld::Te)
  TAMBER_DB_DOUBLE(Select, TabularFld::Select)
  TAMBER_DB_DOUBLE(Generic, TabularFld::Generic)
  TAMBER_DB_DOUBLE(Col1, TabularFld::Col1)
  TAMBER_DB_DOUBLE(Col6, TabularFld::Col6)
  TAMBER_DB_DOUBLE(Col7, TabularFld::Col7)
  TAMBER_DB_DOUBLE(Col5, TabularFld::Col5)
  TAMBER_DB_DOUBLE(Col2, TabularFld::Col2)
  TAMBER_DB_DOUBLE(Col3, TabularFld::Col3)
  TAMBER_DB_DOUBLE(Col4, TabularFld::Col4)
};

// A capacity-table row of an outdoor unit.
class Cls_OutTabularCap : public Cls_Tabular {
  TAMBER_DB_CLASS(Cls_OutTabularCap, Cls_Tabular, 332)
  TAMBER_DB_DOUBLE(RACorrection, OutTabularCapFld::RACorrection)
  TAMBER_DB_REFERENCE_AS(OutdoorUnit, OutTabularCapFld::OutdoorUnit_CLS_REF, Cls_OutdoorUnit)
};
