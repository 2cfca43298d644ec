#pragma once
// The price-file generator: readable sources (a header and the price entries, as CSV) become a
// price file, an object-database file of the price database, built through the program's own
// object database and read back as the program reads it.
//
// Sources in one folder:
//   Header.csv          ExpiryDate (YYYY-MM-DD), CurrencyUsed, DbVersion, CorvaneDefinedVersion
//   Tbl_PriceEntry.csv  Class, ObjID, Name, Description, Description2, MaterialCost,
//                       InstallationCost
// Lines starting with "#" are comments; a field in double quotes may hold commas, two double
// quotes stand for one. Class is a catalogue class ("OutdoorUnit" or "Cls_OutdoorUnit") or its
// class index; pipes are priced as "Diameter" with the size in millimetres as the name. ObjID
// is empty (every object of the class by that name) or the priced object's id.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <string>
#include <vector>

struct SPriceGenError {
  std::string where;  // "file:line", or empty
  std::string text;
};

struct SPriceGenEntry {
  std::string where;
  int clsId = 0;
  int objId = 0;
  QString name, description, description2;
  double materialCost = 0, installationCost = 0;
};

struct SPriceGenSources {
  QDate expiry;
  QString currency, dbVersion = QStringLiteral("1.0"), definedVersion;
  // Accept entries that an earlier one of the same class, object and name hides (test
  // fixtures of the look-up rules); set before reading.
  bool allowShadowed = false;
  std::vector<SPriceGenEntry> entries;
};

struct SPriceGenResult {
  std::vector<SPriceGenError> errors;  // empty when the file is sound
  QByteArray plain;                    // the database text
  QByteArray packed;                   // the same, compressed ("Bq7" and LZSS)
};

// Reads and checks the sources of a folder (errors name file and line). A pipe keeps its name
// as written; it must read as a size, with "." or "," as decimal separator.
std::vector<SPriceGenError> ReadPriceSources(const QString& szDir, SPriceGenSources& out);

// Checks that every entry names an item of the catalogue database text (a name of its class,
// the object with its id, a diameter for pipes).
std::vector<SPriceGenError> CheckAgainstCatalog(const SPriceGenSources& src,
                                                const QString& szCatalogText);

// Builds the price file. Registers the price classes; changes the memory engine's class
// settings for the duration and restores them.
SPriceGenResult BuildPriceFile(const SPriceGenSources& src);

// A class index from its name ("OutdoorUnit", "Cls_OutdoorUnit") or number: a concrete
// catalogue table; -1 otherwise.
int PriceCategoryOf(const std::string& szClass);
