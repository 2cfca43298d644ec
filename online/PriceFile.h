#pragma once
// The distributor's price file: an object-database file ("*.kpz") with one header record and
// one price entry per priced item, connected as the price database (database 2,
// "Pricing_And_Prefs") of the default factory.
//
// The chosen file is kept in the settings ("PPFileName", with "PPChecksum" beside it, under
// the key the caller names; "Software\Corvane" is the organisation's own group). Loading reads
// the whole file or nothing: a missing, truncated, damaged or foreign file loads as no price
// file and leaves the price database empty.
//
// Validity: a file is expired when its expiry date lies before the day it was loaded; a file
// whose expiry date is that day is still valid. An expired file is never used for a price,
// however the program was started: the look-ups answer "no price" for it.
//
// Everything here runs on the user-interface thread.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "db/DbObject.h"

class CTBaseFactory;

// Field indexes of the price tables (the order of the files; fixed).
namespace PriceEntryFld {
constexpr int ID = 0;
constexpr int RefClsID = 1;
constexpr int RefObjID = 2;
constexpr int Description2 = 3;
constexpr int InstallationCost = 4;
constexpr int Name = 5;
constexpr int Description = 6;
constexpr int MaterialCost = 7;
}  // namespace PriceEntryFld

namespace PriceAndPrefsFileFld {
constexpr int ID = 0;
constexpr int ExpiryDate = 1;
constexpr int CurrencyUsed = 2;
constexpr int DbVersion = 3;
constexpr int CorvaneDefinedVersion = 4;
}  // namespace PriceAndPrefsFileFld

// Registers the creators of both price classes with the factory. Harmless when repeated.
void RegisterPriceFileClasses();

// Day numbers: whole days since 30 December 1899, the day part of the date-time fields.
int DayNumber(const QDate& date);
QDate DateOfDayNumber(int nDay);

// One price. Fld_RefClsID is the class index of the priced catalogue class (the price
// category), Fld_RefObjID the priced object, or 0 for every object of that class with this
// name. Pipes are category 103 (the diameters) with the size as the name.
class Cls_PriceEntry : public CTDbObject {
  TAMBER_DB_CLASS(Cls_PriceEntry, CTDbObject, 234)
  TAMBER_DB_INTEGER(RefClsID, PriceEntryFld::RefClsID)
  TAMBER_DB_INTEGER(RefObjID, PriceEntryFld::RefObjID)
  TAMBER_DB_TEXT(Description2, PriceEntryFld::Description2)
  TAMBER_DB_DOUBLE(InstallationCost, PriceEntryFld::InstallationCost)
  TAMBER_DB_DOUBLE(MaterialCost, PriceEntryFld::MaterialCost)

  // Every value is accepted.
  bool ChkRefClsID(QObject*) const { return true; }
  bool ChkRefObjID(QObject*) const { return true; }
  bool ChkDescription2(QObject*) const { return true; }
  bool ChkInstallationCost(QObject*) const { return true; }
  bool ChkMaterialCost(QObject*) const { return true; }

  QString GetDescription() const override {
    return GetTranslatedStringValue(PriceEntryFld::Description);
  }
  void SetDescription(const QString& szVal) override {
    v_values->SetUnicodeStringValue(PriceEntryFld::Description, szVal);
  }

  // Whether both costs are numbers a price can be made of (not NaN or infinite).
  bool HasUsableCosts() const;

  // The price of an item among pEntries (Cls_PriceEntry items, in file order), nullptr when
  // none. Only entries of class nClsID whose name equals szName ignoring case are considered
  // (an empty szName matches every name); with bNameIsNumber the first "," of either name
  // reads as ".". The first considered entry with object id nObjID wins at once; otherwise
  // the last one with object id 0 (or any, when nObjID is 0). Entries with unusable costs are
  // passed over: a damaged price is never used.
  static Cls_PriceEntry* SearchPrice(const ObjectList* pEntries, int nClsID, int nObjID,
                                     const QString& szName, bool bNameIsNumber);

  // Not set by anything in the program; kept with the entry.
  bool v_adapted = false;
};

// The header of a price file: exactly one per file.
class Cls_PriceAndPrefsFile : public CTDbObject {
  TAMBER_DB_CLASS(Cls_PriceAndPrefsFile, CTDbObject, 236)
  TAMBER_DB_DATETIME(ExpiryDate, PriceAndPrefsFileFld::ExpiryDate)
  TAMBER_DB_STRING(CurrencyUsed, PriceAndPrefsFileFld::CurrencyUsed)
  TAMBER_DB_STRING(DbVersion, PriceAndPrefsFileFld::DbVersion)
  TAMBER_DB_STRING(CorvaneDefinedVersion, PriceAndPrefsFileFld::CorvaneDefinedVersion)

  bool ChkExpiryDate(QObject*) const { return true; }
  bool ChkCurrencyUsed(QObject*) const { return true; }
  bool ChkDbVersion(QObject*) const { return true; }
  bool ChkCorvaneDefinedVersion(QObject*) const { return true; }

  // --- The clock (tests set their own day) ---
  using CTClock = std::function<QDate()>;
  // nullptr gives back the system's current date.
  static void SetClock(CTClock pClock);
  static QDate Today();

  // --- Loading ---
  // Connects the file named in the settings as the price database of the default factory and
  // answers its header, nullptr when none: no factory or not connected, no file chosen, a file
  // that is missing, unreadable, damaged or cut short, or one without exactly one header. In
  // every case without a header the price database is left empty.
  static Cls_PriceAndPrefsFile* LoadFile(const QString& szRegistryKey, bool bAllUsers);
  // Releases the loaded header and the cached entries; the price database stays as it is.
  static void UnloadFile();
  static void ReleaseLoaded();
  // The loaded header, nullptr when none.
  static Cls_PriceAndPrefsFile* UniqueInstance();

  // Every price entry of the price database, read on the first call and kept until the file
  // is released (owned by the class).
  const ObjectList* AllPriceEntries();

  // --- Settings ---
  // Writes "PPFileName" (creating the key), then "PPChecksum" of that file. Failures are silent.
  static void SetFileName(const QString& szRegistryKey, bool bAllUsers, const QString& szFileName);
  // "PPFileName"; empty when the key or the value is missing or unreadable.
  static QString GetFileName(const QString& szRegistryKey, bool bAllUsers);
  static void SetCurrentChecksum(const QString& szRegistryKey, bool bAllUsers, qint64 nChecksum);
  static qint64 GetCurrentChecksum(const QString& szRegistryKey, bool bAllUsers);
  // The file's last-write time stamp as a DOS date-time number plus its size in bytes; 0 when
  // the file does not exist. It tells a rewritten file apart and nothing more: it is no
  // integrity check, and nothing reads it back to trust a file.
  static qint64 CalcFileChecksum(const QString& szFileName);

  // --- Validity ---
  // Before the day of loading (an expiry date that is not a number counts as expired).
  bool Expired() const;
  // Whole days from the day of loading to the expiry day (0 on the expiry day).
  int DaysLeft() const;
  // Not expired and the day of loading on or after the expiry day minus nDays.
  bool ExpiresWithin(int nDays) const;
  qint64 GetChecksum() const { return v_checksum; }
  int GetLoadDate() const { return v_loadDate; }

  // --- Look-ups (nullptr without a usable price file) ---
  // nullptr when no price file is loaded or the loaded one has expired. The entry belongs to
  // the cache: it lives until the file is released.
  static Cls_PriceEntry* SearchPrice(int nClsID, int nObjID, const QString& szName,
                                     bool bNameIsNumber);
  // By the object's class index, object id and name; nullptr for nullptr.
  static Cls_PriceEntry* SearchPrice(const CTDbObject* pDevice, bool bNameIsNumber);

  qint64 v_checksum = 0;
  int v_loadDate = 0;

private:
  std::unique_ptr<ObjectList> m_entries;  // owns its items
};

// What the program says about the loaded price file when it starts: nothing (0), warning
// 10520 for an expired file, which is unloaded, or hint 10472 with the whole days left for a
// file that expires within kPriceFileWarningDays. It is applied whatever the command line
// holds.
struct CTPriceFileNotice {
  int nMsgNr = 0;
  bool bWarning = false;
  QStringList params;
};
inline constexpr int kPriceFileWarningDays = 30;
inline constexpr int kMsgPriceFileExpired = 10520;
inline constexpr int kMsgPriceFileExpiresSoon = 10472;
CTPriceFileNotice CheckLoadedPriceFile();

// The state of a chosen file as the price-file frame shows it.
enum class EPriceFileState {
  None,          // no file chosen
  FileNotFound,  // "File not found"
  NotValid,      // "Not a valid price file"
  Expired,       // "Price file expired"
  Valid,
};
// The state of the file named in the settings. A file that exists is loaded when it is not the
// loaded one; an expired file is unloaded.
EPriceFileState PriceFileState(const QString& szRegistryKey, bool bAllUsers);
// The frame's text of a state; empty for None and Valid.
QString PriceFileStateText(EPriceFileState nState);
