// Prices are looked up only in catalogue region 0: a project whose model the fixture price
// file prices, on a writable catalogue whose version record names the region.

#include <gtest/gtest.h>

#include <QDate>

#include <memory>
#include <optional>
#include <vector>

#include "base/Units.h"
#include "catalog/CatalogClasses.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/OutdoorUnit.h"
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
#include "tests/support/MessageCatalogues.h"
#include "tests/support/MemoryDb.h"

namespace {

const QString kKey = QStringLiteral("Software\\Corvane");

class RegionDb : public ::testing::Test {
protected:
  void SetUp() override {
    tamber::test::EnsureMessageCatalogues();
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    CTPreferences::Reset();
    tamber::test::MemoryDbOptions o;
    o.compression = true;
    o.registerClasses = [] {
      RegisterCatalogClasses();
      RegisterProjectClasses();
      RegisterPriceFileClasses();
      InitializePiping();
    };
    o.unregisterServices = [] { SetPipingServices(nullptr); };
    o.readOnly = {kDbPricing};
    db.emplace(std::move(o));
    ASSERT_TRUE(db->connected);
    oldLookup = RegisterPriceFileLookup();
    Cls_PriceAndPrefsFile::SetClock([] { return QDate(2027, 1, 1); });
    Cls_PriceAndPrefsFile::SetFileName(
        kKey, false, QStringLiteral(TAMBER_REPORT_TEST_DATA "/../../online/data/prices.kpz"));
    ASSERT_NE(Cls_PriceAndPrefsFile::LoadFile(kKey, false), nullptr);
    project = Cls_DuvProject::CreateNewProject(db->factory.get());
    CurrentProject = project.get();
    auto model = std::make_unique<Cls_OutdoorUnit>();
    model->SetName(QStringLiteral("ABC"));
    model->Insert();
    Cls_DuvOutPlacement* sys = project->CreateOutPlacement(0, 0);
    sys->SetDevice(model.get());
    sys->Update();
    project->AddToCache(sys);
    owned.push_back(std::move(model));
  }
  void TearDown() override {
    CurrentProject = nullptr;
    project.reset();
    owned.clear();
    Cls_PriceAndPrefsFile::UnloadFile();
    Cls_PriceAndPrefsFile::SetClock(nullptr);
    SetPriceLookup(oldLookup);
    db.reset();
    TU_Form::InitializeUnits();
  }

  std::optional<tamber::test::MemoryDb> db;
  std::unique_ptr<Cls_DuvProject> project;
  std::vector<std::unique_ptr<CTDbObject>> owned;
  IPriceLookup* oldLookup = nullptr;
};

TEST_F(RegionDb, PricesOnlyInRegionZero) {
  CTDocTable t(1, 1);
  ASSERT_TRUE(
      MaterialList::FillDocTableForMaterialList(project.get(), t, nullptr, false, true, false));
  ASSERT_EQ(t.GetNbRows(), 3);
  EXPECT_EQ(t.GetText(5, 0), QStringLiteral("Subtotal (EUR)"));
  EXPECT_EQ(t.GetText(0, 1), QStringLiteral("ABC"));
  EXPECT_EQ(t.GetText(5, 1), QStringLiteral("110"));
  EXPECT_EQ(t.GetText(5, 2), QStringLiteral("110"));

  auto version = std::make_unique<Cls_DdbVersionInfo>();
  version->SetDataRegion(2);
  version->Insert();
  ASSERT_EQ(Cls_DdbVersionInfo::GetRegion(), 2);
  ASSERT_TRUE(
      MaterialList::FillDocTableForMaterialList(project.get(), t, nullptr, false, true, false));
  ASSERT_EQ(t.GetNbRows(), 3);
  const std::vector<QString> titles = {t.GetText(3, 0), t.GetText(4, 0), t.GetText(5, 0)};
  EXPECT_EQ(titles, (std::vector<QString>{"Material cost", "Install. cost", "Subtotal"}));
  for (int c = 3; c < 6; ++c) EXPECT_EQ(t.GetText(c, 1), QString()) << c;
  EXPECT_EQ(t.GetText(0, 2), QStringLiteral("Total cost"));
  EXPECT_EQ(t.GetText(5, 2), QString());
  owned.push_back(std::move(version));
}

}  // namespace
