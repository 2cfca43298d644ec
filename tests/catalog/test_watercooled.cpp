#include <gtest/gtest.h>

#include <cmath>

#include "CatalogTestSupport.h"
#include "catalog/WaterCooled.h"

using cattest::CatalogDb;

namespace {

constexpr double kNoLimit = Cls_OutdoorUnitWaterCooled::kNoPipeLengthLimit;

struct GeoRow {
  double ewt, height2, height1, maxLength2, maxLength1;
};

void AddGeoRows(CatalogDb& db, Cls_OutdoorUnitWaterCooled& unit,
                std::initializer_list<GeoRow> rows) {
  for (const GeoRow& r : rows)
    db.Add<Cls_GeoCorrection>([&](Cls_GeoCorrection& g) {
      g.SetEWT(r.ewt);
      g.SetHeight2(r.height2);
      g.SetHeight1(r.height1);
      g.SetMaxPipeLength2(r.maxLength2);
      g.SetMaxPipeLength1(r.maxLength1);
      g.SetOutdoorUnitWaterCooled(&unit);
    });
}

std::unique_ptr<Cls_OutdoorUnitWaterCooled> AddUnit(CatalogDb& db, const char* name) {
  return db.Add<Cls_OutdoorUnitWaterCooled>(
      [&](Cls_OutdoorUnitWaterCooled& u) { u.SetName(QString::fromLatin1(name)); });
}

}  // namespace

TEST(GeoCorrection, LengthOverHeightAndEnteringWaterTemperature) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto unit = AddUnit(db, "GEO-1");
  // Stored out of order: the unit sorts its rows by entering water temperature.
  AddGeoRows(db, *unit, {{20, 20, 50, 200, 100}, {0, 10, 30, 120, 60}});
  auto other = AddUnit(db, "GEO-2");
  AddGeoRows(db, *other, {{10, 0, 0, 0, 0}});  // another unit's row

  Cls_OutdoorUnitWaterCooled u(unit->GetID());
  std::unique_ptr<ObjectList> sorted = u.GetAllGeoCorrections();
  ASSERT_EQ(sorted->Count(), 2);
  EXPECT_EQ(sorted->ItemAs<Cls_GeoCorrection>(0)->GetEWT(), 0);
  ObjectList::ReleaseList(sorted);
  struct Case {
    double ewt, height, length;
  } cases[] = {
      {0, 31, 0},             // above Height1: no piping
      {0, 30, 60},            // at Height1
      {0, 20, 90},            // halfway up the ramp
      {0, 10, 120},           // at Height2
      {0, 9.9, kNoLimit},     // below Height2
      {-5, 30, 60},           // colder than the first row reads the first row
      {10, 40, 80},           // between rows: Height1 40, MaxPipeLength1 80
      {10, 15, 160},          // ... Height2 15, MaxPipeLength2 160
      {10, 27.5, 120},        // ... halfway along the interpolated ramp
      {20, 50, 100},          // the last row
      {20.01, 60, kNoLimit},  // warmer than the last row: no limit
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(u.GetGeoCorrection(c.ewt, c.height), c.length) << c.ewt << " " << c.height;

  EXPECT_EQ(AddUnit(db, "GEO-3")->GetGeoCorrection(10, 100), kNoLimit) << "no rows";
}

TEST(GeoCorrection, CoincidingHeightsGiveTheRampsEnd) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto unit = AddUnit(db, "GEO-1");
  // At 0 degrees both heights are 25; at 20 degrees they are apart.
  AddGeoRows(db, *unit, {{0, 25, 25, 120, 70}, {20, 15, 35, 160, 90}});
  Cls_OutdoorUnitWaterCooled u(unit->GetID());
  for (double h : {24.0, 25.0, 26.0}) {
    const double length = u.GetGeoCorrection(0, h);
    EXPECT_TRUE(std::isfinite(length)) << h;
  }
  EXPECT_EQ(u.GetGeoCorrection(0, 25), 70);
  EXPECT_EQ(u.GetGeoCorrection(0, 25.01), 0);
  EXPECT_EQ(u.GetGeoCorrection(0, 24.99), kNoLimit);
  EXPECT_DOUBLE_EQ(u.GetGeoCorrection(10, 25), 110) << "apart again between the rows";
}
