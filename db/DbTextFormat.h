#pragma once
// The database file: one text format for the device catalogue, project files and price files.
//
// A file is an optional compression envelope (a signature, then the LZSS stream of the rest)
// around a text of value tokens: the factory's signature line, the structure section (every
// table of the database with its fields), the population section (the records) and the
// extended structure section (defaults and links). Reading is tolerant of schema changes:
// tables and fields are found by name ignoring ASCII case, old names through a mapping table;
// unknown tables and fields are skipped; compatible field types are converted; records whose
// required references lead nowhere are dropped when automatic correction is on.
//
// Everything read from a file is outside input: every count, length and index is checked
// before it is used, nothing is allocated beyond what the data holds, and no recursion depth
// depends on the data.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "db/DbReadReport.h"
#include "db/ObjectList.h"

class QIODevice;
class CTBaseFactory;
class CTMappingTable;
class CTStreamIO;
class CTTableInfo;
class CTValueList;

// The records the file format reads into and writes from: one table of records per class index
// of the database.
class IDbTextStore {
public:
  virtual ~IDbTextStore();

  // The table stored at a class index, or nullptr (out of range, abstract, another database).
  virtual CTTableInfo* StoredTable(int nClsID) const = 0;
  // Class indexes run from 0 to ClassSlots() - 1.
  virtual int ClassSlots() const = 0;

  virtual int RecordCount(int nClsID) const = 0;
  // Calls f with each record's values in file order (ascending ID for small IDs).
  virtual void ForEachRecord(int nClsID,
                             const std::function<void(const CTValueList&)>& f) const = 0;
  // The largest ID ever given in the table.
  virtual int GetMaxID(int nClsID) const = 0;
  virtual void SetMaxID(int nClsID, int nMaxID) = 0;

  // --- Reading ---
  // Frees every record of the table and sets its largest ID to 0.
  virtual void EmptyTable(int nClsID) = 0;
  virtual bool HasRecord(int nClsID, int nObjID) const = 0;
  // As ForEachRecord, with values that f may change (not their ID); f adds and drops nothing.
  virtual void ForEachRecordToChange(int nClsID, const std::function<void(CTValueList&)>& f);
  // The values of a stored record, or nullptr.
  virtual CTValueList* RecordValues(int nClsID, int nObjID) = 0;
  // Takes a record whose ID (slot 0) the table does not hold yet.
  virtual void AddRecord(int nClsID, std::unique_ptr<CTValueList> pValues) = 0;
  // A record being read into table nClsID: new values on the table's field list, with the
  // fields' defaults unless bNoDefaults (the reader then fills every slot). One at a time:
  // TakeRecord adds it to the table as AddRecord does, and a record not taken is dropped by the
  // next StartRecord or with the store. The store may build them in place of its own records.
  virtual CTValueList* StartRecord(int nClsID, bool bNoDefaults);
  virtual void TakeRecord(int nClsID);
  virtual void DropRecord(int nClsID, int nObjID) = 0;
  // After the integrity pass: the records of these tables are final and their references may
  // be registered with their targets.
  virtual void RecordsRead(const std::vector<int>& clsIDs);

private:
  std::unique_ptr<CTValueList> m_reading;  // StartRecord's values, until taken
};

// A plain store: the concrete tables of one database of a factory, records by ascending ID.
class CTDbTextRecordSet : public IDbTextStore {
public:
  CTDbTextRecordSet(const CTBaseFactory& pFactory, int nDbIx);
  ~CTDbTextRecordSet() override;

  CTTableInfo* StoredTable(int nClsID) const override;
  int ClassSlots() const override { return static_cast<int>(m_tables.size()); }
  int RecordCount(int nClsID) const override;
  void ForEachRecord(int nClsID, const std::function<void(const CTValueList&)>& f) const override;
  int GetMaxID(int nClsID) const override;
  void SetMaxID(int nClsID, int nMaxID) override;
  void EmptyTable(int nClsID) override;
  bool HasRecord(int nClsID, int nObjID) const override;
  void ForEachRecordToChange(int nClsID, const std::function<void(CTValueList&)>& f) override;
  CTValueList* RecordValues(int nClsID, int nObjID) override;
  void AddRecord(int nClsID, std::unique_ptr<CTValueList> pValues) override;
  void DropRecord(int nClsID, int nObjID) override;

  // A new record with the table's defaults and the given ID (0: largest ID + 1), or nullptr
  // for a class index without table or an ID in use.
  CTValueList* NewRecord(int nClsID, int nObjID = 0);
  int TotalCount() const;

private:
  // A file's records come in ascending ID order almost always: kept in that order in two
  // parallel arrays, each added one lands at the end and a look-up is a binary search over the
  // IDs alone.
  struct Table {
    CTTableInfo* info = nullptr;
    std::vector<int> ids;                               // ascending
    std::vector<std::unique_ptr<CTValueList>> records;  // in the order of ids
    int maxID = 0;
    // The position of nObjID, or -1.
    std::ptrdiff_t find(int nObjID) const;
  };
  Table* table(int nClsID);
  const Table* table(int nClsID) const;
  std::vector<Table> m_tables;
};

// How a file is read and written (the memory engine's class settings).
struct CTDbTextOptions {
  bool bCompression = false;  // write the envelope; recognise it when reading
  QByteArray szSignature;     // the envelope's signature; empty: the whole stream is compressed
  bool bAutoCorrect = false;  // drop records that break integrity instead of failing
  const CTMappingTable* pMapping = nullptr;  // old table and field names
};

class CTDbTextFormat {
public:
  // Reads a whole stream, envelope included, into the store. 0 on success, -1 on failure
  // (malformed, truncated, damaged or foreign data); never raises. pDropped, when given,
  // receives the number of records the integrity pass dropped; pReport, when given, why the
  // reading failed, or what it found after the records (see CTDbReadReport).
  static int ReadStream(const CTBaseFactory& pFactory, IDbTextStore& pStore, QIODevice* pStream,
                        const CTDbTextOptions& pOptions, int* pDropped = nullptr,
                        CTDbReadReport* pReport = nullptr);
  // Reads the text: the signature line to the end of the population section, which makes the
  // records, then checks what follows (nothing, or the extended structure and nothing).
  static int ReadText(const CTBaseFactory& pFactory, IDbTextStore& pStore, CTStreamIO& pIO,
                      const CTDbTextOptions& pOptions, int* pDropped = nullptr,
                      CTDbReadReport* pReport = nullptr);

  // Opens and reads a database file. On failure, with bFlagErrors: message -2 "Unable to open
  // file $1" or 5004 "Invalid database structure in '$1'."; answers false. Then the warnings of
  // ReportWarnings.
  static bool LoadFile(const CTBaseFactory& pFactory, IDbTextStore& pStore,
                       const QString& szFileName, const CTDbTextOptions& pOptions, bool bFlagErrors,
                       int* pDropped = nullptr, CTDbReadReport* pReport = nullptr);
  // The warnings of a file that was read (CTDbReadReport::ShowWarnings): records of unknown
  // tables and values of unknown fields skipped, references cleared, records dropped, damage
  // after the records.
  static void ReportWarnings(const CTDbReadReport& rep, const QString& szFileName);

  // Writes the whole file, envelope included. Raises CTDbException when the device fails, the
  // compression fails or a text is too long for its length field.
  static void WriteStream(const CTBaseFactory& pFactory, const IDbTextStore& pStore,
                          QIODevice* pStream, const CTDbTextOptions& pOptions);
  static void WriteText(const CTBaseFactory& pFactory, const IDbTextStore& pStore,
                        QIODevice* pStream);

  // A counted text: its length in decimal, a blank and the bytes as they are.
  static void AppendCountedText(QByteArray& out, const QByteArray& bytes);
  // Raises excDbStructure when n does not fit the 32-bit length field of a counted text.
  static void CheckCountedLength(qint64 n);
  // Text in the 8-bit Western code page (characters it lacks become '?').
  static QByteArray ToCp1252(const QString& sz);
};
