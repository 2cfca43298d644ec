#pragma once
// The object database as the program sets it up, in one place for everything that reads or
// writes the program's databases: the program itself, the catalogue generator and the tools.
// A database file written or read with other settings (another dictionary page size, another
// signature, no mapping of old names) would come out in another order or not be read alike.
//
// The settings, in the order the program makes them at start-up:
//   - the text file format is the memory engine's file format;
//   - the resource engine is registered, then the memory engine (the resource engine is asked
//     first for every database, so the catalogue comes from the program's resource);
//   - compression on save, with the signature "Bq7";
//   - at most 20 undo steps;
//   - automatic correction while reading;
//   - 5003 slots per object dictionary page;
//   - the name mapping of old files ("Tbl_DuvHeaderPlacement" read as "Tbl_DuvBrakelPlacement",
//     and the two reference fields of "Tbl_DuvHeaderPipingNode" under their new names).

#include <QByteArray>

class CTMappingTable;
class CTMemDbFileFormat;

class CTDbSetup {
public:
  static constexpr unsigned DictionarySlots = 5003;
  static constexpr int MaxUndoDepth = 20;
  static QByteArray CompressionSignature() { return QByteArrayLiteral("Bq7"); }

  // Makes every setting above (for the whole process). Registering the engines again adds no
  // second registration of them.
  static void Apply();
  // The mapping Apply installs (it lives for the run).
  static CTMappingTable* ProgramMapping();
};

// The settings of the object database for the life of a scope: made as CTDbSetup::Apply makes
// them, and put back as they were when the scope ends. Tools that build or check a database
// file in the middle of a process (the generators, tests) change what they need after it.
class CTDbSetupScope {
public:
  CTDbSetupScope();
  ~CTDbSetupScope();
  CTDbSetupScope(const CTDbSetupScope&) = delete;
  CTDbSetupScope& operator=(const CTDbSetupScope&) = delete;

  // Automatic correction as it was before the scope.
  bool PreviousAutoCorrect() const { return m_autoCorrect; }

private:
  CTMemDbFileFormat* m_format;
  bool m_compress;
  QByteArray m_signature;
  bool m_autoCorrect;
  int m_undoDepth;
  unsigned m_tableSize;
  CTMappingTable* m_mapping;
};
