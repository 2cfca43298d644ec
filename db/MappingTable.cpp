/*
 * Translates old table and field names into current ones through lists on two levels: the outer
 * table maps table names, and an entry may hold a nested table for its field names. A reader finds
 * the entry of a table first and then asks that entry for its fields. Lookups walk the list in
 * order, so the earliest of two equal old names wins.
 */
#include "db/MappingTable.h"

CTNameMapping::CTNameMapping(const QString& szOldName, const QString& szNewName)
    : v_oldName(szOldName), v_newName(szNewName) {}

CTNameMapping::~CTNameMapping() = default;

CTMappingTable* CTNameMapping::FieldMappingTable() {
  if (!v_subTable) v_subTable = std::make_unique<CTMappingTable>();
  return v_subTable.get();
}

CTMappingTable::~CTMappingTable() { ClearAndDestroy(); }

CTNameMapping* CTMappingTable::AddMapping(const QString& szOldName, const QString& szNewName) {
  // The list takes a plain pointer and the table's destructor frees it, so callers must not delete
  // the result.
  auto* m = new CTNameMapping(szOldName, szNewName);
  Add(m);
  return m;
}

CTNameMapping* CTMappingTable::FindMapping(const QString& szForOldName, bool bCaseSensitive, void*,
                                           void*) const {
  for (CTNameMapping* m : As<CTNameMapping>()) {
    if (!m) continue;
    if (bCaseSensitive ? m->GetOldName() == szForOldName
                       : SameNameIgnoringAsciiCase(m->GetOldName(), szForOldName))
      return m;
  }
  return nullptr;
}

QString CTMappingTable::FindNewName(const QString& szForOldName, bool bCaseSensitive, void* pData1,
                                    void* pData2) const {
  const CTNameMapping* m = FindMapping(szForOldName, bCaseSensitive, pData1, pData2);
  return m ? m->GetNewName() : QString();
}

std::unique_ptr<CTMappingTable> CTMappingTable::CreateProgramMapping() {
  auto tbl = std::make_unique<CTMappingTable>();
  tbl->AddMapping(QStringLiteral("Tbl_DuvHeaderPlacement"),
                  QStringLiteral("Tbl_DuvBrakelPlacement"));
  // This table keeps its name; its entry is there to carry the renamed fields.
  CTNameMapping* node = tbl->AddMapping(QStringLiteral("Tbl_DuvHeaderPipingNode"),
                                        QStringLiteral("Tbl_DuvHeaderPipingNode"));
  CTMappingTable* fields = node->FieldMappingTable();
  fields->AddMapping(QStringLiteral("Fld_DuvHeaderPlacement_CLS_REF"),
                     QStringLiteral("Fld_DuvBrakelPlacement_CLS_REF"));
  fields->AddMapping(QStringLiteral("Fld_DuvHeaderPlacement_OBJ_REF"),
                     QStringLiteral("Fld_DuvBrakelPlacement_OBJ_REF"));
  return tbl;
}

bool SameNameIgnoringAsciiCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a.at(i).unicode();
    char16_t y = b.at(i).unicode();
    // 'A' (65) becomes 'a' (97); letters outside ASCII stay as they are, so "Ä" and "ä" differ.
    if (x >= 'A' && x <= 'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}
