// The sample catalogue as the program loads it: the embedded "Device_Database" resource
// served by the resource engine, compared with the readable sources it was built from, and
// the catalogue's queries answering on its rows.

#include <QBuffer>
#include <QUuid>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>
#include <sstream>
#include <memory>
#include <string>
#include <tuple>

#include "catalog/CatalogClasses.h"
#include "catalog/CatalogFields.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/Device.h"
#include "catalog/DevicePicture.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PowerSupply.h"
#include "base/TAir.h"
#include "catalog/BSBox.h"
#include "catalog/Ventilation.h"
#include "db/DbMessages.h"
#include "db/TableInfo.h"
#include "tools/catalog-gen/CatalogChecks.h"
#include "tools/catalog-gen/CatalogSources.h"
#include "tests/support/MemoryDb.h"

namespace {

// The program's catalogue: every database connected as at start-up, the catalogue from the
// embedded resource (read-only), the sources it was built from alongside.
class SampleCatalog : public ::testing::Test {
protected:
  void SetUp() override {
    sources = std::make_unique<SGenResult>(LoadCatalogSources(TAMBER_CATALOG_DIR));
    ASSERT_TRUE(sources->errors.empty()) << sources->errors.front().ToString();

    CTDbMessages::DefaultSink().ClearEntries();
    tamber::test::MemoryDbOptions o;
    o.catalogue = tamber::test::MemoryDbOptions::kStartUpCatalogue;
    o.registerClasses = [] { RegisterCatalogClasses(); };
    db.emplace(std::move(o));
    ASSERT_TRUE(db->connected);
    catalogue = db->factory->GetDbEngine(kDbDevice);
  }
  void TearDown() override { db.reset(); }

  // The stored device of class T named szName.
  template <class T>
  std::unique_ptr<T> Find(const QString& szName) {
    std::unique_ptr<ObjectList> all = T::GetAllRecords(true, db->factory.get());
    std::unique_ptr<T> found;
    for (int i = 0; i < all->Count(); ++i)
      if (auto* o = dynamic_cast<T*>(all->Items(i)); o && o->GetName() == szName) {
        found.reset(o);
        all->Delete(i);  // the list does not free it
        break;
      }
    ObjectList::ReleaseList(all);
    return found;
  }

  std::unique_ptr<SGenResult> sources;
  std::optional<tamber::test::MemoryDb> db;
  CTDbEngine* catalogue = nullptr;
};

bool IsRefField(const SPlannedField& f) {
  return f.name.size() > 8 && f.name.compare(f.name.size() - 8, 8, "_CLS_REF") == 0;
}

// The stored value of field f differs from the source's: a description, or empty.
std::string Difference(CTDbObject& o, const SPlannedField& f, const SGenValue& g) {
  const int ix = f.index;
  auto differs = [&](const auto& stored, const auto& given) {
    if (stored == given) return std::string();
    std::ostringstream s;
    s << f.name << ": stored " << stored << ", source " << given;
    return s.str();
  };
  switch (f.type) {
    case EFieldType::Boolean:
      return differs(o.GetBooleanValue(ix), g.intValue != 0);
    case EFieldType::Integer:
      return differs(static_cast<long long>(o.GetIntegerValue(ix)), g.intValue);
    case EFieldType::Currency:
      return differs(static_cast<long long>(o.GetCurrencyValue(ix)), g.intValue);
    case EFieldType::Double:
      return differs(o.GetDoubleValue(ix), g.realValue);
    case EFieldType::TDateTime:
      return differs(o.GetTDateTimeValue(ix), g.realValue);
    case EFieldType::UnicodeString:
      return differs(o.GetUntranslatedStringValue(ix).toStdString(), g.text);
    case EFieldType::TGUID:
      return differs(o.GetTGUIDValue(ix).toString(QUuid::WithBraces).toUpper().toStdString(),
                     QUuid::fromString(QString::fromStdString(g.text))
                         .toString(QUuid::WithBraces)
                         .toUpper()
                         .toStdString());
    case EFieldType::Binary: {
      QByteArray bytes;
      QBuffer out(&bytes);
      out.open(QIODevice::WriteOnly);
      o.GetBinaryValue(ix, &out);
      return differs(bytes.size(), static_cast<qsizetype>(g.text.size())) +
             (bytes.toStdString() == g.text ? "" : " (bytes differ)");
    }
    default:
      return std::string();
  }
}

}  // namespace

TEST_F(SampleCatalog, EveryTableHoldsExactlyItsSourceRowsWithTheirValues) {
  EXPECT_EQ(catalogue->GetTypeString(), QStringLiteral("Resource"));
  // Nothing was dropped or repaired on the way in.
  EXPECT_TRUE(CTDbMessages::DefaultSink().Entries().empty());
  int tablesWithRows = 0;
  for (const SGenTable& t : sources->catalog.tables) {
    const int cls = t.plan->clsId;
    ASSERT_EQ(catalogue->CountObjects(cls), static_cast<int>(t.rows.size())) << t.name;
    tablesWithRows += t.rows.empty() ? 0 : 1;
    for (const SGenRow& r : t.rows) {
      std::unique_ptr<CTDbObject> o = db->factory->CreateObject(cls, r.id);
      ASSERT_TRUE(o && o->IsStored()) << t.name << " " << r.id;
      std::string diff;
      for (std::size_t i = 1; i < t.plan->fields.size(); ++i) {
        const std::string d = Difference(*o, t.plan->fields[i], r.values[i]);
        if (!d.empty()) diff += " " + d;
      }
      EXPECT_EQ(diff, "") << r.pos.ToString() << " " << t.name << " " << r.id;
    }
  }
  EXPECT_GE(tablesWithRows, 40);
}

TEST_F(SampleCatalog, EveryReferenceResolvesAndEveryObjectPassesItsChecks) {
  for (const SGenTable& t : sources->catalog.tables) {
    std::unique_ptr<ObjectList> all = catalogue->AllObjects(t.plan->clsId);
    for (CTDbObject* o : all->As<CTDbObject>()) {
      for (std::size_t i = 1; i + 1 < t.plan->fields.size(); ++i) {
        if (!IsRefField(t.plan->fields[i])) continue;
        int cls = 0, id = 0;
        o->GetRefValues(static_cast<int>(i), cls, id);
        if (cls == 0 && id == 0) continue;
        EXPECT_TRUE(catalogue->ObjectExists(cls, id))
            << t.name << " " << o->GetID() << " " << t.plan->fields[i].name << " -> " << cls << ":"
            << id;
      }
      std::string failed;
      for (const SGenCheckFailure& f : RunObjectChecks(*o)) failed += " " + f.check.toStdString();
      EXPECT_EQ(failed, "") << t.name << " " << o->GetID();
    }
    ObjectList::ReleaseList(all);
  }
}

TEST_F(SampleCatalog, EveryDeviceHasOneDocumentationRowOfItsKind) {
  // The documentation table of each kind of device.
  const std::vector<std::pair<int, int>> kinds = {
      {Cls_OutdoorUnit::kClassIndex, Cls_OutDocumentation::kClassIndex},
      {Cls_IndoorUnit::kClassIndex, Cls_IndDocumentation::kClassIndex},
      {Cls_BSBox::kClassIndex, Cls_BSDocumentation::kClassIndex},
      {Cls_Hux::kClassIndex, Cls_HuxDocumentation::kClassIndex},
  };
  int devices = 0;
  std::unique_ptr<ObjectList> all =
      CTDbObject::GetAllRecordsOf(Cls_Device::kClassIndex, true, db->factory.get());
  for (CTDbObject* d : all->As<CTDbObject>()) {
    ++devices;
    std::unique_ptr<ObjectList> docs = d->GetRelatedByIx(Cls_DeviceDocumentation::kClassIndex,
                                                         DeviceDocumentationFld::Device_CLS_REF);
    ASSERT_EQ(docs->Count(), 1) << d->GetName().toStdString();
    auto* doc = docs->ItemAs<CTDbObject>(0);
    for (auto [device, documentation] : kinds) {
      if (d->IsOfClass(device)) {
        EXPECT_TRUE(doc->IsOfClass(documentation)) << d->GetName().toStdString();
      }
    }
    ObjectList::ReleaseList(docs);
  }
  ObjectList::ReleaseList(all);
  EXPECT_GT(devices, 50);

  auto unit = Find<Cls_OutdoorUnit>(QStringLiteral("AX4-08"));
  ASSERT_TRUE(unit);
  double w = 0, h = 0, dp = 0, kg = 0;
  unit->GetDimensions(w, h, dp, kg);
  EXPECT_EQ(std::make_tuple(w, h, dp, kg), std::make_tuple(930.0, 1685.0, 765.0, 216.0));
  EXPECT_EQ(unit->GetCachedDocumentation(), unit->GetCachedDocumentation());
  ASSERT_NE(unit->GetCachedDocumentation(), nullptr);
}

TEST_F(SampleCatalog, ElectricalDataComeFromTheDefaultSupplyElseTheLastLink) {
  struct Case {
    const char* device;
    const char* supply;
    double running, mca, mfa;
    const char* description;
  };
  // AX4-08 lists the default Y1 last, BM2-04 first; CSA25 has only the non-default VE.
  for (const Case& c : {Case{"AX4-08", "Y1", 9.7, 16.5, 25, "400V 3Nph"},
                        Case{"BM2-04", "Y1", 5.1, 8.7, 16, "400V 3Nph"},
                        Case{"CSA25", "VE", 0.16, 0.3, 16, "230V 1ph"}}) {
    SCOPED_TRACE(c.device);
    std::unique_ptr<Cls_Device> d = Find<Cls_Device>(QString::fromLatin1(c.device));
    ASSERT_TRUE(d);
    ASSERT_NE(d->PowerSupply(), nullptr);
    EXPECT_EQ(d->PowerSupply()->GetName(), QString::fromLatin1(c.supply));
    EXPECT_DOUBLE_EQ(d->GetRunningAmps(), c.running);
    EXPECT_DOUBLE_EQ(d->GetMCA(), c.mca);
    EXPECT_DOUBLE_EQ(d->GetMFA(), c.mfa);
    EXPECT_EQ(d->PowerSupplyDescription(), QString::fromLatin1(c.description));
  }
}

TEST_F(SampleCatalog, VersionRecordGivesRegionFlagsAndVersions) {
  EXPECT_EQ(Cls_DdbVersionInfo::GetRegion(), 0);
  EXPECT_EQ(Cls_DdbVersionInfo::GetAppFlags() & Cls_DdbVersionInfo::kShowRatedEfficiencies,
            Cls_DdbVersionInfo::kShowRatedEfficiencies);
  EXPECT_EQ(Cls_DdbVersionInfo::GetCorvaneVersion(), QStringLiteral("Sample 1.0"));
  EXPECT_TRUE(Cls_DdbVersionInfo::CheckVersion(QStringLiteral("1.9"), db->factory.get(), false));
  // The catalogue is read-only while the program runs.
  EXPECT_FALSE(Cls_DdbVersionInfo::SetAppFlags(0));
  EXPECT_EQ(Cls_DdbVersionInfo::GetAppFlags(), 1);
}

TEST_F(SampleCatalog, EveryPictureDecodesAndDevicesShowTheirs) {
  std::unique_ptr<ObjectList> all = Cls_Visualization::GetAllRecords(false, db->factory.get());
  ASSERT_EQ(all->Count(),
            static_cast<int>(sources->catalog.TableByName("Tbl_Visualization")->rows.size()));
  for (auto* v : all->As<Cls_Visualization>()) {
    SCOPED_TRACE(v->GetName().toStdString());
    const auto large = v->Graphic1(false);
    const auto small = v->Graphic2(false);
    ASSERT_TRUE(large && small);
    EXPECT_GT(large->Width(), small->Width());
    EXPECT_GT(small->Height(), 0);
  }
  ObjectList::ReleaseList(all);

  std::unique_ptr<Cls_IndoorUnit> unit = Find<Cls_IndoorUnit>(QStringLiteral("CSA25"));
  ASSERT_TRUE(unit);
  std::unique_ptr<Cls_Visualization> picture = unit->GetVisualization();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->GetName(), QStringLiteral("Cassette"));
  EXPECT_EQ(picture->GetLargeImageType(), 2);
  EXPECT_TRUE(picture->Graphic1(true));

  // Every indoor family has its picture, and the units of one family share it.
  std::unique_ptr<ObjectList> indoors = Cls_IndoorUnit::GetAllRecords(false, db->factory.get());
  std::map<QString, int> pictureOfFamily;
  for (auto* u : indoors->As<Cls_IndoorUnit>()) {
    SCOPED_TRACE(u->GetName().toStdString());
    std::unique_ptr<Cls_Visualization> p = u->GetVisualization();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->Graphic1(true));
    const auto [it, added] = pictureOfFamily.emplace(u->GetFamily(), p->GetID());
    EXPECT_EQ(it->second, p->GetID());
  }
  EXPECT_EQ(pictureOfFamily.size(), 11u);
  ObjectList::ReleaseList(indoors);
  // So has every ventilation-side device.
  std::unique_ptr<ObjectList> huxes = Cls_Hux::GetAllRecords(false, db->factory.get());
  ASSERT_GT(huxes->Count(), 0);
  for (auto* h : huxes->As<Cls_Hux>()) {
    std::unique_ptr<Cls_Visualization> p = h->GetVisualization();
    ASSERT_TRUE(p) << h->GetName().toStdString();
    EXPECT_TRUE(p->Graphic1(true));
  }
  ObjectList::ReleaseList(huxes);
}

TEST_F(SampleCatalog, OutdoorCapacitiesAnswerAtTheNominalPoint) {
  // AX4-08 at its 100 % row (capacity index 200): 22.4 kW cooling at wet bulb 19 and 35 °C
  // outside, 25.0 kW heating at 20 °C inside and 7 °C outside, at the default TE.
  std::unique_ptr<Cls_OutdoorUnit> unit = Find<Cls_OutdoorUnit>(QStringLiteral("AX4-08"));
  ASSERT_TRUE(unit);
  int err = -1;
  EXPECT_NEAR(unit->CalcUsedCoolCap(-273, 19, 35, 200, true, err), 22.4, 1e-9);
  EXPECT_EQ(err, 0);
  err = -1;
  EXPECT_NEAR(unit->CalcUsedHeatCap(20, 7, 200, true, err), 25.0, 1e-9);
  EXPECT_EQ(err, 0);
  // Half the index on the 50 % row.
  EXPECT_NEAR(unit->CalcUsedCoolCap(-273, 19, 35, 100, true, err), 11.2, 1e-9);
}

// What the project will read of the sample: the nominal point from the unit's own record,
// heating in the cold, EER against TE, and the flags and limits the system checks use.
TEST_F(SampleCatalog, NominalPointColdHeatingAndSystemLimitsAsTheProjectReadsThem) {
  std::unique_ptr<Cls_OutdoorUnit> ax408 = Find<Cls_OutdoorUnit>(QStringLiteral("AX4-08"));
  ASSERT_TRUE(ax408);
  // The nominal cooling point is a room dry bulb: 27 degC at 50 % is wet bulb ~19.5, between
  // the 19 and 20 degC columns of the 35 degC row (22.40 and 22.4 x 1.0304 = 23.08 kW).
  const TAir air;
  const double wb = air.ConvertDBRH2WB(ax408->GetNomIndoorTempCooling(), 50);
  ASSERT_GT(wb, 19.0);
  ASSERT_LT(wb, 20.0);
  int err = -1;
  EXPECT_NEAR(ax408->CalcUsedCoolCap(-273, ax408->GetNomIndoorTempCooling(), 50,
                                     ax408->GetNomAmbientTempCooling(), &air, 200, true, err),
              22.4 + (wb - 19.0) * (23.08 - 22.4), 1e-9);
  EXPECT_EQ(err, 0);
  // Heating at -15 degC outside: the table's 15.75 kW for 5.77 kW (COP 2.73, power 105 % of
  // nominal); the capacity delivered carries the frosting correction 0.97 of Tbl_FreezeUp.
  err = -1;
  EXPECT_NEAR(ax408->CalcUsedHeatCap(20, -15, 200, true, err), 15.75 * 0.97, 1e-9);
  EXPECT_NEAR(ax408->CalcAirPIForHeatCapIx(20, -15, 200), 5.77, 1e-9);
  // EER rises with the evaporating temperature.
  auto eer = [&](double te) {
    int e = 0;
    return ax408->CalcUsedCoolCap(te, 19, 35, 200, true, e) /
           ax408->CalcAirPIForCoolCapIx(te, 19, 35, 200);
  };
  EXPECT_LT(eer(6), eer(9));
  EXPECT_LT(eer(9), eer(12));

  // Technical cooling where the check can run; the unit that needs a hydrobox.
  EXPECT_FALSE(ax408->GetAllowTechnicalCooling());
  EXPECT_TRUE(Find<Cls_OutdoorUnit>(QStringLiteral("AR4-08"))->GetAllowTechnicalCooling());
  EXPECT_TRUE(Find<Cls_OutdoorUnit>(QStringLiteral("AQ4-10"))->GetRequiresHydrobox());
  EXPECT_EQ(ax408->GetMaxIndoorUnits(), 13);
  // High combinations: rows up to 160 % where they are supported.
  std::unique_ptr<Cls_OutdoorUnit> ax428 = Find<Cls_OutdoorUnit>(QStringLiteral("AX4-28"));
  ASSERT_TRUE(ax428);
  EXPECT_TRUE(ax428->GetSupportsHighCombPerc());
  EXPECT_DOUBLE_EQ(ax428->GetMaxCombination(false), 130);
  EXPECT_DOUBLE_EQ(ax428->GetMaxCombination(true), 160);
  EXPECT_DOUBLE_EQ(ax428->GetMaxCapIndex(true), 1120);
}

TEST_F(SampleCatalog, OutdoorUnitsOfASeriesAndTheirConnectionRatioRows) {
  auto names = [](std::unique_ptr<ObjectList> lst) {
    QStringList n;
    for (CTDbObject* o : lst->As<CTDbObject>()) n << o->GetName();
    ObjectList::ReleaseList(lst);
    return n;
  };
  // The series is compared without regard to case; the family must match.
  EXPECT_EQ(
      names(Cls_OutdoorUnit::GetUnitsOfSeries(QStringLiteral("kr4"), 0, true, db->factory.get())),
      (QStringList{"AR4-08", "AR4-10", "AR4-18", "AR4-20"}));
  EXPECT_TRUE(
      names(Cls_OutdoorUnit::GetUnitsOfSeries(QStringLiteral("KR4"), 1, true, db->factory.get()))
          .isEmpty());

  // AX4-08: six rows from 50 to 130 %, 200 at 100 %.
  std::unique_ptr<Cls_OutdoorUnit> unit = Find<Cls_OutdoorUnit>(QStringLiteral("AX4-08"));
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->GetConnectionRatios().Count(), 6);
  EXPECT_DOUBLE_EQ(unit->GetCombCapIndex(100), 200);
  EXPECT_DOUBLE_EQ(unit->GetConnectionRatio(260), 130);
  EXPECT_DOUBLE_EQ(unit->GetMaxCapIndex(true), 260);
}

// The project asks the tables for their own values only: at every corner of an air-cooled
// unit's operating range, the warmest outdoor air it cools in and the coldest it heats in
// included, the tables answer.
TEST_F(SampleCatalog, EveryUnitsTablesAnswerAtTheCornersOfItsOperatingRange) {
  std::unique_ptr<ObjectList> outdoors = Cls_OutdoorUnit::GetAllRecords(true, db->factory.get());
  ASSERT_GT(outdoors->Count(), 0);
  for (Cls_OutdoorUnit* u : outdoors->As<Cls_OutdoorUnit>()) {
    if (u->TableIndex() != 119) continue;  // water-cooled units answer at a water flow
    SCOPED_TRACE(u->GetName().toStdString());
    const double capIx = u->GetCombCapIndex(100);
    if (u->GetFamily() != 3)
      for (double in : {u->GetCMinITemp(), u->GetCMaxITemp()})
        for (double out : {u->GetCMinOTemp(), u->GetCMaxOTemp()}) {
          int err = -1;
          EXPECT_GT(u->CalcUsedCoolCap(-273, in, out, capIx, true, err), 0) << in << "/" << out;
          EXPECT_EQ(err, 0) << "cooling " << in << "/" << out;
        }
    if (u->GetFamily() != 2)
      for (double in : {u->GetHMinITemp(), u->GetHMaxITemp()})
        for (double out : {u->GetHMinOTemp(), u->GetHMaxOTemp()}) {
          int err = -1;
          EXPECT_GT(u->CalcUsedHeatCap(in, out, capIx, true, err), 0) << in << "/" << out;
          EXPECT_EQ(err, 0) << "heating " << in << "/" << out;
        }
  }
  ObjectList::ReleaseList(outdoors);
}

// The project reads the height limits from the connection-ratio rows: the last row is the
// limit, and a height up to it needs the ratio of the first row that allows it.
TEST_F(SampleCatalog, HeightLimitsRiseWithTheConnectionRatio) {
  const struct {
    const char* unit;
    double above, below;                // the limits
    double needs45Above, needs35Below;  // the least ratio for 45 m above, 35 m below
  } cases[] = {
      {"AX4-08", 50, 40, 90, 90}, {"AX4-28", 50, 40, 90, 90}, {"BM2-04", 50, 40, 100, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    std::unique_ptr<Cls_OutdoorUnit> u = Find<Cls_OutdoorUnit>(QString::fromLatin1(c.unit));
    ASSERT_TRUE(u);
    EXPECT_DOUBLE_EQ(u->GetMaxLevelDiffOUAbove(), c.above);
    EXPECT_DOUBLE_EQ(u->GetMaxLevelDiffOUBelow(), c.below);
    EXPECT_DOUBLE_EQ(u->GetMinCombForOUAbove(45), c.needs45Above);
    EXPECT_DOUBLE_EQ(u->GetMinCombForOUBelow(35), c.needs35Below);
    // Up to the lowest row's limits any ratio will do.
    EXPECT_DOUBLE_EQ(u->GetMinCombForOUAbove(40), 50);
    EXPECT_DOUBLE_EQ(u->GetMinCombForOUBelow(30), 50);
  }
}

TEST_F(SampleCatalog, EveryUnitAnswersFiniteCapacitiesWithAKnownCodeAcrossItsEnvelope) {
  // Inside, on and around every unit's envelope, at low, nominal and high connection ratios,
  // for every evaporating temperature the unit has: never NaN, never negative, always a code
  // the callers know (10 is a water-cooled unit's flow rate outside its tables).
  const std::set<int> known{0, 1, 2, 3, 4, 5, 8, 9, 10};
  std::unique_ptr<ObjectList> outdoors = Cls_OutdoorUnit::GetAllRecords(true, db->factory.get());
  ASSERT_GT(outdoors->Count(), 0);
  int lookups = 0;
  for (Cls_OutdoorUnit* u : outdoors->As<Cls_OutdoorUnit>()) {
    SCOPED_TRACE(u->GetName().toStdString());
    const std::vector<double> tes{-273, 0, 6, 9, 12, 20};
    for (double pct : {40.0, 50.0, 100.0, 130.0, 160.0}) {
      const double capIx = u->GetCombCapIndex(pct);
      for (bool inTable : {true, false}) {
        for (double te : tes)
          for (double wb = 8; wb <= 32; wb += 4)
            for (double oa = -30; oa <= 55; oa += 5) {
              int err = -1;
              const double cap = u->CalcUsedCoolCap(te, wb, oa, capIx, inTable, err);
              ASSERT_TRUE(std::isfinite(cap) && cap >= 0)
                  << "cooling " << te << "/" << wb << "/" << oa << ": " << cap;
              ASSERT_TRUE(known.count(err)) << "cooling code " << err;
              const double pi = u->CalcAirPIForCoolCapIx(te, wb, oa, capIx);
              ASSERT_TRUE(std::isfinite(pi) && pi >= 0) << "cooling power " << pi;
              ++lookups;
            }
        for (double db = 5; db <= 35; db += 5)
          for (double oa = -30; oa <= 30; oa += 5) {
            int err = -1;
            const double cap = u->CalcUsedHeatCap(db, oa, capIx, inTable, err);
            ASSERT_TRUE(std::isfinite(cap) && cap >= 0)
                << "heating " << db << "/" << oa << ": " << cap;
            ASSERT_TRUE(known.count(err)) << "heating code " << err;
            const double pi = u->CalcAirPIForHeatCapIx(db, oa, capIx);
            ASSERT_TRUE(std::isfinite(pi) && pi >= 0) << "heating power " << pi;
          }
      }
    }
  }
  ObjectList::ReleaseList(outdoors);

  std::unique_ptr<ObjectList> indoors = Cls_IndoorUnit::GetAllRecords(true, db->factory.get());
  ASSERT_GT(indoors->Count(), 0);
  for (Cls_IndoorUnit* u : indoors->As<Cls_IndoorUnit>()) {
    SCOPED_TRACE(u->GetName().toStdString());
    for (double te : {-273.0, 3.0, 6.0, 9.0, 12.0, 15.0})
      for (double wb = 8; wb <= 30; wb += 2) {
        int err = -1;
        const double cap = u->GetTCoolCap(te, wb, err);
        ASSERT_TRUE(std::isfinite(cap) && cap >= 0) << "cooling " << te << "/" << wb << ": " << cap;
        ASSERT_TRUE(known.count(err)) << "cooling code " << err;
      }
    for (double db = 5; db <= 35; db += 2.5) {
      int err = -1;
      const double cap = u->GetHeatCap(db, err);
      ASSERT_TRUE(std::isfinite(cap) && cap >= 0) << "heating " << db << ": " << cap;
      ASSERT_TRUE(known.count(err)) << "heating code " << err;
    }
  }
  ObjectList::ReleaseList(indoors);
  EXPECT_GT(lookups, 0);
}

TEST_F(SampleCatalog, IndoorNominalPointHoldsToTheData) {
  // Every indoor unit with capacities gives a positive cooling capacity at the standard room
  // condition (wet bulb 19 °C) at its default evaporating temperature, without a code.
  std::unique_ptr<ObjectList> indoors = Cls_IndoorUnit::GetAllRecords(false, db->factory.get());
  int withTables = 0;
  for (Cls_IndoorUnit* u : indoors->As<Cls_IndoorUnit>()) {
    if (!u->HasCapacities(true, false)) continue;
    ++withTables;
    int err = -1;
    EXPECT_GT(u->GetTCoolCap(-273, 19, err), 0) << u->GetName().toStdString();
    EXPECT_EQ(err, 0) << u->GetName().toStdString();
  }
  ObjectList::ReleaseList(indoors);
  EXPECT_GE(withTables, 25);
}
