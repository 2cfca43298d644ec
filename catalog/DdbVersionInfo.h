#pragma once
// The version record of the device database.

#include "catalog/CatalogFields.h"
#include "db/DbObject.h"

class CTBaseFactory;

// The version record of the device database: one row describing the catalogue itself. The
// class operations read that row through the default factory; without a connected factory,
// or unless the table holds exactly one row, they answer the neutral value.
class Cls_DdbVersionInfo : public CTDbObject {
  TAMBER_DB_CLASS(Cls_DdbVersionInfo, CTDbObject, 101)
  TAMBER_DB_INTEGER(DataRegion, DdbVersionInfoFld::DataRegion)
  TAMBER_DB_STRING(DbVersion, DdbVersionInfoFld::DbVersion)
  TAMBER_DB_STRING(DataVersion, DdbVersionInfoFld::DataVersion)
  TAMBER_DB_INTEGER(ApplicationFlags, DdbVersionInfoFld::ApplicationFlags)

  // Bit of the application flags: the catalogue carries rated efficiencies.
  static constexpr int kShowRatedEfficiencies = 1;

  // The market region of the data; 0 (the region with price files) without record.
  static int GetRegion();
  // The application flags; 0 without record.
  static int GetAppFlags();
  // The maker's data version, without leading and trailing blanks and control characters;
  // empty without record.
  static QString GetCorvaneVersion();

  // Store new values and write the row back. The catalogue is read-only while the program
  // runs: these answer false (and change nothing) without record, on a read-only catalogue
  // or when the database refuses the update.
  static bool SetAppFlags(int nFlags);
  static bool SetCorvaneVersion(const QString& NewVersion);

  // Whether szVersion equals the stored structure version exactly. On a mismatch with
  // bFlagErrors it shows message 5014 naming database 0 of the factory and both versions.
  // The record is read through pFactory (the default factory when nullptr).
  static bool CheckVersion(const QString& szVersion, CTBaseFactory* pFactory, bool bFlagErrors);

  // Leading and trailing blanks and control characters removed.
  static QString TrimText(const QString& szText);
};
