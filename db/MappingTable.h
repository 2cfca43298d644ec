#pragma once
// Old names of tables and fields, so that files written under an older schema still read.
//
// A CTMappingTable maps old table names to new ones; each entry may carry a table of its own
// that maps the table's old field names to new ones. Lookups compare names exactly or ignoring
// ASCII case.

#include <QByteArray>
#include <QString>
#include <memory>

#include "db/ObjectList.h"

class CTMappingTable;

class CTNameMapping : public CTObject {
public:
  CTNameMapping(const QString& szOldName, const QString& szNewName);
  ~CTNameMapping() override;

  // The field-name table of this entry, created on first use.
  virtual CTMappingTable* FieldMappingTable();
  // The field-name table, or nullptr when none was ever asked for.
  const CTMappingTable* GetFieldMappingTable() const { return v_subTable.get(); }

  const QString& GetOldName() const { return v_oldName; }
  const QString& GetNewName() const { return v_newName; }

private:
  std::unique_ptr<CTMappingTable> v_subTable;
  QString v_oldName;
  QString v_newName;
};

// Owns its mappings.
class CTMappingTable : public ObjectList {
public:
  CTMappingTable() = default;
  ~CTMappingTable() override;
  CTMappingTable(const CTMappingTable&) = delete;
  CTMappingTable& operator=(const CTMappingTable&) = delete;

  virtual CTNameMapping* AddMapping(const QString& szOldName, const QString& szNewName);
  // The first mapping whose old name equals szForOldName (exactly when bCaseSensitive, else
  // ignoring ASCII case), or nullptr. pData1 and pData2 are not used.
  virtual CTNameMapping* FindMapping(const QString& szForOldName, bool bCaseSensitive,
                                     void* pData1 = nullptr, void* pData2 = nullptr) const;
  // That mapping's new name, or an empty text.
  virtual QString FindNewName(const QString& szForOldName, bool bCaseSensitive,
                              void* pData1 = nullptr, void* pData2 = nullptr) const;

  // The mapping the program reads its older project files with.
  static std::unique_ptr<CTMappingTable> CreateProgramMapping();
};

// Equality of two names ignoring ASCII case only (other characters compare exactly).
bool SameNameIgnoringAsciiCase(const QString& a, const QString& b);
