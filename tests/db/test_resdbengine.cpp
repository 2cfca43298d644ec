// The resource engine: the catalogue read from a database resource of the executable (the
// test executable carries a small catalogue as ":/databases/DEVICE_DATABASE").
#include <gtest/gtest.h>

#include "catalog/CatalogFields.h"
#include "db/DbMessages.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"
#include "db/TableInfo.h"
#include "test_memengine_support.h"

namespace {

constexpr int kVersionInfo = 101;
constexpr int kRefrigerant = 128;
constexpr int kGlycol = 337;

// The engines registered as the program registers them, with its class settings.
class ResDbEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterCatalogFields();
    m_prevFormat = CTMemDbEngine::GetFileFormat();
    m_prevCompression = CTMemDbEngine::UseCompression(true);
    m_prevSignature = CTMemDbEngine::GetCompressionSignature();
    CTMemDbTextFile::Install();
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTBaseFactory::UnregisterAllEngines();
    CTResDbEngine::RegisterEngine();
    CTMemDbEngine::RegisterEngine();
    for (const char* n : {"Nolra_Programs", "Pricing_And_Prefs"})
      CTMemDbEngine::CreateMinimalODBCEntry(false, QString::fromLatin1(n));
    CTDbMessages::DefaultSink().ClearEntries();
  }
  void TearDown() override {
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::UseCompression(m_prevCompression);
    CTMemDbEngine::SetCompressionSignature(m_prevSignature);
    CTMemDbEngine::SetFileFormat(m_prevFormat);
    ClearRegisteredTableFields();
  }

  CTMemDbFileFormat* m_prevFormat = nullptr;
  bool m_prevCompression = false;
  QByteArray m_prevSignature;
};

}  // namespace

TEST_F(ResDbEngineTest, ResourcesAreFoundByNameIgnoringCase) {
  for (const char* n : {"Device_Database", "device_database", "DEVICE_DATABASE"})
    EXPECT_EQ(CTResDbEngine::FindResource(QString::fromLatin1(n)),
              QStringLiteral(":/databases/DEVICE_DATABASE"))
        << n;
  for (const char* n : {"Nolra_Programs", "Device", "", "Device_Database2"})
    EXPECT_EQ(CTResDbEngine::FindResource(QString::fromLatin1(n)), QString()) << n;
}

// The catalogue comes from the resource, the project and price-file databases fall through to
// the memory engine.
TEST_F(ResDbEngineTest, CatalogueIsServedFromTheResource) {
  CTFactory f;
  f.ApplyStartUpSettings();
  ASSERT_TRUE(f.Connect(false));
  CTDbEngine* cat = f.GetDbEngine(kDbDevice);
  ASSERT_NE(dynamic_cast<CTResDbEngine*>(cat), nullptr);
  EXPECT_EQ(cat->GetTypeString(), QStringLiteral("Resource"));
  for (int db : {kDbProject, kDbPricing}) {
    CTDbEngine* e = f.GetDbEngine(db);
    ASSERT_NE(dynamic_cast<CTMemDbEngine*>(e), nullptr) << db;
    EXPECT_EQ(dynamic_cast<CTResDbEngine*>(e), nullptr) << db;
    EXPECT_EQ(e->GetTypeString(), QStringLiteral("Text file"));
    EXPECT_TRUE(e->HasCapability(dbcChooseDb));
  }
  EXPECT_FALSE(cat->HasCapability(dbcChooseDb));
  EXPECT_TRUE(cat->HasCapability(dbcSelectByExample));

  EXPECT_EQ(cat->CountObjects(kVersionInfo), 1);
  EXPECT_EQ(cat->CountObjects(kRefrigerant), 2);
  EXPECT_EQ(cat->CountObjects(kGlycol), 1);
  auto version = f.CreateObject(kVersionInfo, 1);
  EXPECT_EQ(version->GetUntranslatedStringValue(DdbVersionInfoFld::DbVersion),
            QStringLiteral("8.1"));
  EXPECT_EQ(version->GetIntegerValue(DdbVersionInfoFld::DataRegion), 3);
  EXPECT_EQ(f.CreateObject(kRefrigerant, 2)->GetUntranslatedStringValue(RefrigerantFld::Name),
            QStringLiteral("R32"));

  // The catalogue is read-only.
  auto glycol = f.CreateObject(kGlycol, 0);
  EXPECT_EQ(memtest::CodeOf([&] { cat->InsertObjectValues(glycol.get()); }), excReadOnly);
  EXPECT_EQ(cat->CountObjects(kGlycol), 1);
}

// A resource that cannot be read fails the connection without a message of its own; a
// logical database without resource and without data-source entry is refused by every engine.
TEST_F(ResDbEngineTest, UnreadableOrMissingResourceFailsTheConnection) {
  CTFactory f;
  f.ApplyStartUpSettings();
  CTMemDbEngine::UseCompression(false);  // the compressed resource is then no database
  EXPECT_FALSE(f.Connect(false));
  EXPECT_EQ(CTDbMessages::DefaultSink().Last(), nullptr);

  CTMemDbEngine::UseCompression(true);
  f.SetLogicalName(kDbDevice, QStringLiteral("Other_Database"));
  EXPECT_FALSE(f.Connect(false));
  ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
  EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::NotAnOdbcDatabase);

  f.SetLogicalName(kDbDevice, QStringLiteral("device_DATABASE"));
  EXPECT_TRUE(f.Connect(false));
}
