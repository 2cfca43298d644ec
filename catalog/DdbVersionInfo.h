#pragma once
// The version record of the device database.

#include "catalog/CatalogFields.h"
#include "db/DbObject.h"

// The version record of the device database (one row).
class Cls_DdbVersionInfo : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DdbVersionInfo, CTDbObject, 101)
  TAMBER_DB_INTEGER(DataRegion, DdbVersionInfoFld::DataRegion)
  TAMBER_DB_STRING(DbVersion, DdbVersionInfoFld::DbVersion)
  TAMBER_DB_STRING(DataVersion, DdbVersionInfoFld::DataVersion)
  TAMBER_DB_INTEGER(ApplicationFlags, DdbVersionInfoFld::ApplicationFlags)
};
