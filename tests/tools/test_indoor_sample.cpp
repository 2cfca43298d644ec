// The indoor side of the sample catalogue, stored in a database and read through the
// catalogue classes: every record passes its checks and every look-up runs on real rows.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/TAir.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "catalog/Ventilation.h"
#include "db/BaseFactory.h"
#include "db/DbMessages.h"
#include "tests/catalog/CatalogTestSupport.h"
#include "tools/catalog-gen/CatalogSources.h"

#ifdef TAMBER_CATALOG_DIR
namespace {

// Every row of the sample, inserted with its ID into the catalogue database.
class IndoorSample : public ::testing::Test {
protected:
  // The ASSERTs below are fatal: when one fails, SetUp returns at once and the test body is not
  // run. The database is rebuilt for each test, so no test sees what another one changed.
  void SetUp() override {
    SGenResult sources = LoadCatalogSources(TAMBER_CATALOG_DIR);
    ASSERT_TRUE(sources.errors.empty());
    db = std::make_unique<cattest::CatalogDb>();
    ASSERT_TRUE(db->connected);
    // A row may be stored only once the rows it requires are: passes until all are in.
    std::vector<std::pair<const SGenTable*, const SGenRow*>> pending;
    for (const SGenTable& t : sources.catalog.tables)
      for (const SGenRow& r : t.rows) pending.emplace_back(&t, &r);
    // If A requires B and B requires C, and they are listed in that order, the first pass stores
    // only C, the second B and the third A. The pointers in pending refer into sources, which
    // therefore has to outlive the loop.
    while (!pending.empty()) {
      std::vector<std::pair<const SGenTable*, const SGenRow*>> left;
      for (const auto& [t, r] : pending)
        if (!Store(*t, *r)) left.emplace_back(t, r);
      // Each pass must store at least one row, otherwise the loop would never end. The message
      // reads left.front() only on failure, when left is as long as the non-empty pending.
      ASSERT_LT(left.size(), pending.size())
          << left.front().first->name << " " << left.front().second->key;
      pending = std::move(left);
    }
    // Whatever the passes above left in the default sink is dropped, so the tests start with no
    // entries.
    CTDbMessages::DefaultSink().ClearEntries();
    ids.clear();
    std::unique_ptr<ObjectList> all = Cls_IndoorUnit::GetAllRecords(false);
    // The names and IDs are copied out because the objects go with the list. Were a name to occur
    // twice, the later ID would win.
    for (Cls_IndoorUnit* u : all->As<Cls_IndoorUnit>()) ids[u->GetName()] = u->GetID();
    ObjectList::ReleaseList(all);
  }
  // This also runs after a failed SetUp, when db may still be null; reset() then does nothing.
  void TearDown() override { db.reset(); }

  // Returns false when no object can be created or the insert does not take. SetUp then keeps the
  // row and tries again with a new object on the next pass.
  bool Store(const SGenTable& t, const SGenRow& r) {
    std::unique_ptr<CTDbObject> o = db->factory->CreateObject(t.decl->clsId, 0);
    if (!o) return false;
    for (const SPlannedField& f : t.plan->fields) {
      // Field 0 has no setter call here; the row's ID goes in through InsertWithID below.
      if (f.index == 0) continue;
      // Values are found by the field's own index, not by its position in the plan, so skipped
      // fields shift nothing.
      const SGenValue& v = r.values[static_cast<std::size_t>(f.index)];
      switch (f.type) {
        case EFieldType::Boolean:
          o->SetBooleanValue(f.index, v.intValue != 0);
          break;
        case EFieldType::Integer:
          o->SetIntegerValue(f.index, static_cast<std::int32_t>(v.intValue));
          break;
        case EFieldType::Currency:
          // The integer is passed on as it is, without scaling and without the narrowing to 32
          // bits done for Integer fields.
          o->SetCurrencyValue(f.index, v.intValue);
          break;
        case EFieldType::Double:
        case EFieldType::TDateTime:
          o->SetDoubleValue(f.index, v.realValue);
          break;
        case EFieldType::UnicodeString:
        case EFieldType::AnsiString:
          o->SetUnicodeStringValue(f.index, QString::fromStdString(v.text));
          break;
        default:
          break;  // pictures and GUIDs play no part here
      }
    }
    o->InsertWithID(r.id);
    return o->IsStored();
  }

  std::unique_ptr<Cls_IndoorUnit> Unit(const char* name) {
    // at() throws for a name the sample lacks, which fails the test instead of loading some other
    // record.
    return std::make_unique<Cls_IndoorUnit>(ids.at(QString::fromLatin1(name)));
  }

  std::unique_ptr<cattest::CatalogDb> db;
  std::map<QString, int> ids;
};

// The reference given to f is valid only during the call, since the list is released afterwards. A
// return inside f ends the work on that one record, not the loop.
template <class T, class F>
void ForAll(F&& f) {
  std::unique_ptr<ObjectList> all = T::GetAllRecords(false);
  for (T* o : all->template As<T>()) f(*o);
  ObjectList::ReleaseList(all);
}

TEST_F(IndoorSample, EveryRecordPassesItsChecks) {
  CTDbMessages::DefaultSink().ClearEntries();
  int units = 0;
  ForAll<Cls_IndoorUnit>([&](Cls_IndoorUnit& u) {
    ++units;
    // The chain stops at the first failing check, so the message names the unit but not the check.
    EXPECT_TRUE(u.ChkHighFan(nullptr) && u.ChkSeries(nullptr) && u.ChkCapIndex(nullptr) &&
                u.ChkPIFanMotor(nullptr) && u.ChkName(nullptr))
        << u.GetName().toStdString();
  });
  // Without a lower bound, an empty table would pass, as the loop would check nothing.
  EXPECT_GE(units, 30);
  ForAll<Cls_Hux>([](Cls_Hux& h) {
    EXPECT_TRUE(h.ChkMaxAirflow(nullptr) && h.ChkDuctDiam(nullptr) && h.ChkSeries(nullptr) &&
                h.ChkTempHigh(nullptr))
        << h.GetName().toStdString();
  });
  ForAll<Cls_IndOption>([](Cls_IndOption& o) {
    EXPECT_TRUE(o.ChkDescription(nullptr)) << o.GetName().toStdString();
  });
  ForAll<Cls_HuxOption>([](Cls_HuxOption& o) {
    EXPECT_TRUE(o.ChkDescription(nullptr)) << o.GetName().toStdString();
  });
  ForAll<Cls_IndFamily>([](Cls_IndFamily& f) { EXPECT_TRUE(f.ChkShort(nullptr)); });
  EXPECT_TRUE(CTDbMessages::DefaultSink().Entries().empty());
}

TEST_F(IndoorSample, ListsFamiliesAndVentilationRecords) {
  std::unique_ptr<ObjectList> allowed = Cls_IndoorUnit::GetAllowedIndoors();
  std::unique_ptr<ObjectList> real = Cls_IndoorUnit::GetRealIndoors();
  EXPECT_GE(allowed->Count(), 25);
  // Only the sizes are compared, not which units the two lists hold.
  EXPECT_EQ(allowed->Count(), real->Count());
  std::set<QString> families;
  for (Cls_IndoorUnit* u : allowed->As<Cls_IndoorUnit>()) {
    EXPECT_FALSE(u->HasHuxLink());
    families.insert(u->CachedFamily());
  }
  ObjectList::ReleaseList(allowed);
  ObjectList::ReleaseList(real);
  EXPECT_GE(families.size(), 4u);

  // The families as the project caches them.
  ForAll<Cls_IndFamily>([&](Cls_IndFamily& f) {
    // Every family is requested by ID first, so that the look-up by name below finds it in the
    // cache.
    db->factory->GetCachedObject(Cls_IndFamily::kClassIndex, f.GetID());
  });
  for (const QString& f : families) {
    // The look-up gets the name in lower case, while the descriptive name must begin with the
    // unit's own spelling: "cs" is asked for, "CS - " expected.
    Cls_IndFamily* fam = Cls_IndFamily::CachedIndFamily(f.toLower());
    ASSERT_NE(fam, nullptr) << f.toStdString();
    EXPECT_TRUE(fam->GetDescriptiveName().startsWith(f + QStringLiteral(" - ")));
  }
  std::unique_ptr<ObjectList> cassettes = Cls_IndoorUnit::GetIndoorsOfFamily(QStringLiteral("cs"));
  ASSERT_GE(cassettes->Count(), 2);
  // The order must rise strictly: indices 25, 32, 32 would fail at the third unit.
  for (int i = 1; i < cassettes->Count(); ++i)
    EXPECT_LT(cassettes->ItemAs<Cls_IndoorUnit>(i - 1)->GetCapIndex(),
              cassettes->ItemAs<Cls_IndoorUnit>(i)->GetCapIndex());
  ObjectList::ReleaseList(cassettes);

  // Every kind of ventilation-side device; those of kinds 1 to 5 with their indoor record.
  std::set<int> kinds;
  ForAll<Cls_Hux>([&](Cls_Hux& h) {
    kinds.insert(h.GetKind());
    if (h.GetKind() != Cls_Hux::hkHeatReclaim) {
      EXPECT_NE(h.GetTheIndoorUnit(), nullptr) << h.GetName().toStdString();
    }
  });
  // Equality of the sets means that a missing kind fails, and so does one outside 0 to 5.
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(Cls_Hux::HasHeatReclaimUnits());
}

TEST_F(IndoorSample, CapacitiesOfEveryUnitOnItsOwnRows) {
  TAir air(0);
  ForAll<Cls_IndoorUnit>([&](Cls_IndoorUnit& u) {
    SCOPED_TRACE(u.GetName().toStdString());
    // Starting from -1, a 0 after the first look-up shows that the call set it.
    int err = -1;
    if (!u.HasCapacities(true, true)) {  // the hydrobox heats water only
      EXPECT_GT(u.GetHydroboxCapIndex(35), 0);
      EXPECT_EQ(u.GetHydroboxCapIndex(60), 0);
      return;
    }
    // Nominal capacity: 0.112 kW per capacity index at 19 degC wet bulb, default set.
    EXPECT_NEAR(u.GetTCoolCap(Cls_IndoorUnit::kDefaultTE, 19, err), 0.112 * u.GetCapIndex(), 0.006);
    EXPECT_EQ(err, 0);
    // Higher evaporating temperatures give less.
    double prev = u.GetTCoolCap(Cls_IndoorUnit::kDefaultTE, 19, err);
    // The initialiser takes the first temperature after the default and the condition steps on
    // before the body runs. With a cycle of default, a, b, c, the body sees b and c, and the
    // return to the default ends the loop.
    for (double te = u.GetNextTE(Cls_IndoorUnit::kDefaultTE);
         (te = u.GetNextTE(te)) != Cls_IndoorUnit::kDefaultTE;) {
      const double c = u.GetTCoolCap(te, 19, err);
      EXPECT_EQ(err, 0);
      EXPECT_LT(c, prev) << te;
      prev = c;
    }
    // Room air of 27 degC and 47 % and its sensible part at the high fan speed.
    const double total = u.GetTCoolCap(Cls_IndoorUnit::kDefaultTE, 27, 47, air, err);
    EXPECT_EQ(err, 0);
    const double sensible = u.CalcSensibleCoolCap(total, 27, 47, air);
    // For a total of 2.8 kW the sensible part must exceed 1.12 kW; it can equal the total, when no
    // moisture is removed, but not exceed it.
    EXPECT_GT(sensible, 0.4 * total);
    EXPECT_LE(sensible, total);
    EXPECT_GT(u.GetCoolDBTemp(19, err), 19);
    EXPECT_GT(u.GetHeatCap(u.GetNominalHeatIndTemp(), err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_GT(u.GetCoolPI(19, err), 0);
  });
}

TEST_F(IndoorSample, OptionsOfAnIndoorUnitAndAVentilationUnit) {
  std::unique_ptr<Cls_IndoorUnit> cassette = Unit("CSA25");
  std::unique_ptr<ObjectList> options = Cls_DeviceOption::OptionsOfDevice(*cassette);
  std::set<int> types;
  for (Cls_DeviceOption* o : options->As<Cls_DeviceOption>()) types.insert(o->GetType());
  ObjectList::ReleaseList(options);
  EXPECT_TRUE(types.count(Cls_IndOption::kWiredRemoteController));
  // The whole vector is compared, so a second needed type or a repeated 11 would fail, whereas the
  // check above only asks that one type be present.
  EXPECT_EQ(Cls_DeviceOption::NeededTypesOfDevice(*cassette), std::vector<int>{11});

  bool huxWithOptions = false;
  ForAll<Cls_Hux>([&](Cls_Hux& h) {
    std::unique_ptr<ObjectList> o = Cls_DeviceOption::OptionsOfDevice(h);
    // One unit with options is enough; the result accumulates over all units, and each list is
    // read before its release.
    huxWithOptions |= !o->IsEmpty();
    ObjectList::ReleaseList(o);
  });
  EXPECT_TRUE(huxWithOptions);
}

}  // namespace
#endif
