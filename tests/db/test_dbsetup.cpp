// The object database as the program, the catalogue generator and the tools set it up.
#include <gtest/gtest.h>

#include "db/BaseFactory.h"
#include "db/DbSetup.h"
#include "db/ElemDbObject.h"
#include "db/MappingTable.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "test_memengine_support.h"

namespace {
// Every process-wide setting the set-up makes, put back afterwards.
struct SavedSettings {
  // The initialisers run when the object is constructed, so it has to be declared before the first
  // setting is changed; otherwise the destructor would put back the test's own values.
  CTMemDbFileFormat* format = CTMemDbEngine::GetFileFormat();
  bool compress = CTMemDbEngine::GetUseCompression();
  QByteArray signature = CTMemDbEngine::GetCompressionSignature();
  int undo = CTMemDbEngine::GetMaxUndoDepth();
  bool autoCorrect = CTMemDbEngine::GetAutoCorrect();
  unsigned pageSlots = CTElemDbObjectMap::GetTableSize();
  CTMappingTable* mapping = CTMemDbEngine::GetNameMappingTable();
  ~SavedSettings() {
    // The registered engine classes are not among the saved values, so the registry is left empty
    // here, while the settings below get their earlier values back.
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::SetFileFormat(format);
    CTMemDbEngine::UseCompression(compress);
    CTMemDbEngine::SetCompressionSignature(signature);
    CTMemDbEngine::SetMaxUndoDepth(undo);
    CTMemDbEngine::SetAutoCorrect(autoCorrect);
    CTElemDbObjectMap::SetTableSize(pageSlots);
    CTMemDbEngine::UseNameMappingTable(mapping);
  }
};
}  // namespace

TEST(DbSetup, TheProgramsSettingsOfTheObjectDatabase) {
  SavedSettings saved;
  // Start from values that differ from the expected ones (no format, compression off, 499 slots
  // instead of 5003), so that the checks below can pass only if Apply sets them.
  CTBaseFactory::UnregisterAllEngines();
  CTMemDbEngine::SetFileFormat(nullptr);
  CTMemDbEngine::UseCompression(false);
  CTElemDbObjectMap::SetTableSize(499);

  CTDbSetup::Apply();
  CTDbSetup::Apply();  // a second time registers nothing twice
  EXPECT_NE(CTMemDbEngine::GetFileFormat(), nullptr);
  // The whole list is compared, so a class registered twice or in another order fails as well.
  EXPECT_EQ(CTBaseFactory::RegisteredEngineClasses(),
            (QStringList{QStringLiteral("CTResDbEngine"), QStringLiteral("CTMemDbEngine")}));
  EXPECT_TRUE(CTMemDbEngine::GetUseCompression());
  EXPECT_EQ(CTMemDbEngine::GetCompressionSignature(), QByteArray("Bq7"));
  EXPECT_EQ(CTMemDbEngine::GetMaxUndoDepth(), 20);
  EXPECT_TRUE(CTMemDbEngine::GetAutoCorrect());
  EXPECT_EQ(CTElemDbObjectMap::GetTableSize(), 5003u);

  const CTMappingTable* m = CTMemDbEngine::GetNameMappingTable();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FindNewName(QStringLiteral("Tbl_DuvHeaderPlacement"), false),
            QStringLiteral("Tbl_DuvBrakelPlacement"));
  // Field names are mapped per table: the entry is found by the table's old name first, then its
  // own table translates the field.
  const CTNameMapping* node = m->FindMapping(QStringLiteral("Tbl_DuvHeaderPipingNode"), false);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->GetFieldMappingTable(), nullptr);
  EXPECT_EQ(node->GetFieldMappingTable()->FindNewName(
                QStringLiteral("Fld_DuvHeaderPlacement_OBJ_REF"), false),
            QStringLiteral("Fld_DuvBrakelPlacement_OBJ_REF"));

  // With 5003 slots a page lists IDs up to 5002 in ascending order (with 499, ID 499 would
  // take slot 0 and come first).
  memtest::SchemaFactory f;
  CTElemDbObjectMap map(f.GetTableInfo(memtest::kProject));
  // The IDs go in unsorted and all lie below 5003, so the ascending result comes from their slots
  // in one page, not from the order of insertion.
  for (int id : {4999, 499, 1, 998}) map.NewObject(id);
  std::vector<int> ids;
  map.ForEach([&](CTObject* o) { ids.push_back(static_cast<CTElemDbObject*>(o)->GetID()); });
  EXPECT_EQ(ids, (std::vector<int>{1, 499, 998, 4999}));
}
