// Prices are looked up only in catalogue region 0: a project whose model the fixture price
// file prices, on a writable catalogue whose version record names the region.

#include <gtest/gtest.h>

#include <QDate>

#include <memory>
#include <vector>

#include "base/MessageCatalogueData.h"
#include "base/Units.h"
#include "catalog/CatalogClasses.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/OutdoorUnit.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "online/PriceFile.h"
#include "online/ProjectPriceLookup.h"
#include "piping/PipingServicesImpl.h"
#include "project/OutPlacement.h"
#include "project/PipingServices.h"
#include "project/Preferences.h"
#include "project/PriceLookup.h"
#include "project/Project.h"
#include "project/ProjectClasses.h"
#include "report/DocTable.h"
#include "report/MaterialList.h"
#include "tests/support/GTestQt.h"

namespace {

// Fills one material list twice from the same project and compares the price columns before and
// after a version record changes the catalogue region. The fixture first registers the database
// engine, its data sources and the record classes, then connects a factory, loads the price file
// and builds a project with one placement. Nearly all of this is process-wide state: units,
// registries, default factory, price lookup, clock and CurrentProject. Teardown therefore has to
// undo it, or later tests in the same binary would inherit it.
const QString kKey = QStringLiteral("Software\\Corvane");

class RegionDb : public ::testing::Test {
protected:
  void SetUp() override {
    // A function-local static is initialised once per process, so the message catalogues are
    // registered once although SetUp runs again for each test; TearDown leaves them registered.
    static const bool s_registered = [] {
      RegisterMessageCatalogues();
      return true;
    }();
    (void)s_registered;
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    CTPreferences::Reset();
    // The call hands back the previous setting, which TearDown passes in again.
    compress = CTMemDbEngine::UseCompression(true);
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTMemDbTextFile::Install();
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::RegisterEngine();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::CreateMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    RegisterCatalogClasses();
    RegisterProjectClasses();
    RegisterPriceFileClasses();
    InitializePiping();
    factory = std::make_unique<CTFactory>();
    for (int db = 0; db < factory->GetDatabaseCount(); ++db)
      factory->SetDatabaseName(db, QString());
    factory->SetReadOnly(kDbPricing, true);
    ASSERT_TRUE(factory->Connect(false));
    CTDbObject::SetDefaultFactory(factory.get());
    oldLookup = RegisterPriceFileLookup();
    // With a pinned clock, what the price file works out from the current date does not depend on
    // the day the test runs.
    Cls_PriceAndPrefsFile::SetClock([] { return QDate(2027, 1, 1); });
    Cls_PriceAndPrefsFile::SetFileName(
        kKey, false, QStringLiteral(TAMBER_REPORT_TEST_DATA "/../../online/data/prices.kpz"));
    ASSERT_NE(Cls_PriceAndPrefsFile::LoadFile(kKey, false), nullptr);
    project = Cls_DuvProject::CreateNewProject(factory.get());
    CurrentProject = project.get();
    auto model = std::make_unique<Cls_OutdoorUnit>();
    model->SetName(QStringLiteral("ABC"));
    model->Insert();
    Cls_DuvOutPlacement* sys = project->CreateOutPlacement(0, 0);
    sys->SetDevice(model.get());
    sys->Update();
    project->AddToCache(sys);
    // Moving the unique_ptr leaves the record at its address, so the pointer given to SetDevice
    // stays valid until TearDown clears the list.
    owned.push_back(std::move(model));
  }
  // GoogleTest runs this even after a failed ASSERT in SetUp, when project may still be null. The
  // project goes before the model its placement points to, and both go before the factory
  // disconnects.
  void TearDown() override {
    CurrentProject = nullptr;
    project.reset();
    owned.clear();
    Cls_PriceAndPrefsFile::UnloadFile();
    Cls_PriceAndPrefsFile::SetClock(nullptr);
    SetPriceLookup(oldLookup);
    CTDbObject::SetDefaultFactory(nullptr);
    if (factory) factory->Disconnect();
    factory.reset();
    SetPipingServices(nullptr);
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::DeleteMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::UseCompression(compress);
    TU_Form::InitializeUnits();
  }

  std::unique_ptr<CTFactory> factory;
  std::unique_ptr<Cls_DuvProject> project;
  std::vector<std::unique_ptr<CTDbObject>> owned;
  IPriceLookup* oldLookup = nullptr;
  bool compress = false;
};

TEST_F(RegionDb, PricesOnlyInRegionZero) {
  CTDocTable t(1, 1);
  ASSERT_TRUE(
      MaterialList::FillDocTableForMaterialList(project.get(), t, nullptr, false, true, false));
  // Title, one device and the total: with a single unit, subtotal and total are both 110.
  ASSERT_EQ(t.GetNbRows(), 3);
  EXPECT_EQ(t.GetText(5, 0), QStringLiteral("Subtotal (EUR)"));
  EXPECT_EQ(t.GetText(0, 1), QStringLiteral("ABC"));
  EXPECT_EQ(t.GetText(5, 1), QStringLiteral("110"));
  EXPECT_EQ(t.GetText(5, 2), QStringLiteral("110"));

  auto version = std::make_unique<Cls_DdbVersionInfo>();
  version->SetDataRegion(2);
  version->Insert();
  // Confirms that the inserted record took effect; otherwise the second fill would not be testing
  // another region.
  ASSERT_EQ(Cls_DdbVersionInfo::GetRegion(), 2);
  ASSERT_TRUE(
      MaterialList::FillDocTableForMaterialList(project.get(), t, nullptr, false, true, false));
  // The reused table is refilled, not extended. The device row and the price columns stay; just
  // the amounts and the currency in the titles disappear.
  ASSERT_EQ(t.GetNbRows(), 3);
  const std::vector<QString> titles = {t.GetText(3, 0), t.GetText(4, 0), t.GetText(5, 0)};
  EXPECT_EQ(titles, (std::vector<QString>{"Material cost", "Install. cost", "Subtotal"}));
  for (int c = 3; c < 6; ++c) EXPECT_EQ(t.GetText(c, 1), QString()) << c;
  EXPECT_EQ(t.GetText(0, 2), QStringLiteral("Total cost"));
  EXPECT_EQ(t.GetText(5, 2), QString());
  owned.push_back(std::move(version));
}

}  // namespace
