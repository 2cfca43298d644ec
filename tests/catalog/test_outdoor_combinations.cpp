// Connected outdoor devices (modules, piping option, charge scheme), connection-ratio rows as
// such, refrigerants and charge schemes, and the outdoor option types.

#include <gtest/gtest.h>

#include <QLocale>
#include <memory>
#include <tuple>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/CapacityCorrection.h"
#include "catalog/DeviceOption.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "catalog/Refrigerant.h"
#include "db/DbMessages.h"

using cattest::CatalogDb;

namespace {

// Message sink that answers each text request with the bare number, so captions can be compared
// without depending on their wording. It installs itself when built and puts the former sink back
// when destroyed; objects of this class must therefore end in the reverse order of their creation,
// as locals do. The former sink is not owned.
class NumberTexts : public CTRecordingDbMessageSink {
public:
  NumberTexts() { m_previous = CTDbMessages::SetSink(this); }
  ~NumberTexts() override { CTDbMessages::SetSink(m_previous); }
  QString Text(int nMsg, const QStringList&) override { return QStringLiteral("#%1").arg(nMsg); }

private:
  IDbMessageSink* m_previous;
};

std::unique_ptr<Cls_OutdoorUnit> AddUnit(CatalogDb& db, const QString& name) {
  return db.Add<Cls_OutdoorUnit>([&](Cls_OutdoorUnit& u) {
    u.SetName(name);
    u.SetSeries("KX4");
  });
}

std::unique_ptr<Cls_OutOption> AddOption(CatalogDb& db, const QString& name, int type) {
  return db.Add<Cls_OutOption>([&](Cls_OutOption& o) {
    o.SetName(name);
    o.SetType(type);
  });
}

// Writes the link row that allows an option for a device. The tests call it with records that are
// already stored.
void Allow(CatalogDb& db, Cls_Device& device, Cls_DeviceOption& option) {
  db.Add<Cls_DevOptCombination>([&](Cls_DevOptCombination& c) {
    c.SetDevice(&device);
    c.SetDeviceOption(&option);
  });
}

}  // namespace

// --- Modules and the piping option ----------------------------------------------------------------

TEST(ConnectedOutdoorDevice, SingleUnitHasOneModuleAndNoPipingOption) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  auto kit = AddOption(db, "MPK-2", Cls_OutOption::otPiping);
  Allow(db, *u, *kit);  // even an allowed piping kit does not make it a multi-module unit
  EXPECT_TRUE(u->GetSubUnits().IsEmpty());
  // The count never falls to 0 here: a unit without module rows is its own single module, also
  // when it was never stored.
  EXPECT_EQ(u->GetNbModules(), 1);
  EXPECT_EQ(u->GetPipingOption(), nullptr);

  Cls_OutdoorUnit unstored;
  EXPECT_EQ(unstored.GetNbModules(), 1);
  EXPECT_EQ(unstored.GetPipingOption(), nullptr);
}

TEST(ConnectedOutdoorDevice, ModulesSortedByRankWithTheirDevicesResolved) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto combined = AddUnit(db, "AX4-30");
  std::vector<std::unique_ptr<Cls_OutdoorUnit>> modules;
  // The rows are stored out of order so that sorting by rank is really needed. Each name and pipe
  // size contains the rank, which lets the loop below recognise a row that landed in the wrong
  // place.
  for (int rank : {3, 1, 2}) {
    modules.push_back(AddUnit(db, QStringLiteral("M%1").arg(rank)));
    db.Add<Cls_OMCombination>([&](Cls_OMCombination& m) {
      m.SetRank(rank);
      m.SetLiquidPipe(9.52 + rank);
      // The first device is the combined unit that heads the row, the second is the module.
      // Swapping them would make each module the head of a combination.
      m.SetConnectedOutdoorDevice(combined.get());
      m.SetConnectedOutdoorDevice2(modules.back().get());
    });
  }
  // Kept as a reference so that its address can be compared with that of a second call further
  // down.
  const ObjectList& subs = combined->GetSubUnits();
  ASSERT_EQ(subs.Count(), 3);
  EXPECT_EQ(combined->GetNbModules(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* row = subs.ItemAs<Cls_OMCombination>(i);
    EXPECT_EQ(row->GetRank(), i + 1);
    EXPECT_DOUBLE_EQ(row->GetLiquidPipe(), 9.52 + i + 1);
    ASSERT_NE(row->GetModel(), nullptr);
    EXPECT_EQ(row->GetModel()->GetName(), QStringLiteral("M%1").arg(i + 1));
    // The module's device is the very object in the factory's cache, not a copy, so it must not be
    // deleted through the row.
    EXPECT_EQ(row->GetModel(),
              db.factory->GetCachedObject(Cls_OutdoorUnit::kClassIndex, row->GetModel()->GetID()));
  }
  EXPECT_EQ(&combined->GetSubUnits(), &subs) << "built once";

  // The module's own view: it heads no modules itself.
  EXPECT_EQ(modules[0]->GetNbModules(), 1);
}

TEST(ConnectedOutdoorDevice, PipingOptionIsTheFirstOptionOfTypeOneAndIsSearchedUntilFound) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto combined = AddUnit(db, "AX4-16");
  auto module = AddUnit(db, "AX4-08");
  // The same unit serves as both modules; two rows are what makes the device a multi-module one,
  // and without them no piping option would be looked for.
  for (int rank : {1, 2})
    db.Add<Cls_OMCombination>([&](Cls_OMCombination& m) {
      m.SetRank(rank);
      m.SetConnectedOutdoorDevice(combined.get());
      m.SetConnectedOutdoorDevice2(module.get());
    });
  auto height = AddOption(db, "HDK-1", Cls_OutOption::otHeightDifference);
  Allow(db, *combined, *height);
  // An option of another type does not count, even though it is allowed. This first search also
  // must not store its empty result, or the kit allowed below would never be found.
  EXPECT_EQ(combined->GetPipingOption(), nullptr);

  // Found on a later call once there is one; the first of two counts.
  auto kit = AddOption(db, "MPK-2", Cls_OutOption::otPiping);
  auto kit2 = AddOption(db, "MPK-2L", Cls_OutOption::otPiping);
  Allow(db, *combined, *kit);
  Allow(db, *combined, *kit2);
  CTDbObject* found = combined->GetPipingOption();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "MPK-2");
  // The result is the cached object, not the kit held by this test, though both stand for the same
  // record.
  EXPECT_EQ(found, db.factory->GetCachedObject(Cls_OutOption::kClassIndex, kit->GetID()));
  EXPECT_EQ(combined->GetPipingOption(), found);

  // Clearing the cache forgets the option but never frees it: it belongs to the table cache.
  combined->ClearCache();
  EXPECT_EQ(combined->GetPipingOption(), found);
}

TEST(ConnectedOutdoorDevice, ChargeSchemeFromTheObjectCache) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  EXPECT_EQ(u->GetCachedRefChargeScheme(), nullptr);
  auto scheme =
      db.Add<Cls_RefChargeScheme>([](Cls_RefChargeScheme& s) { s.SetName("R410A standard"); });
  // The scheme is set in memory only and the unit is not updated; the getter follows the reference
  // the object holds at the moment.
  u->SetRefChargeScheme(scheme.get());
  Cls_RefChargeScheme* cached = u->GetCachedRefChargeScheme();
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->GetName(), "R410A standard");
  // The caller gets the factory's own object and must not free it.
  EXPECT_EQ(cached, db.factory->GetCachedObject(Cls_RefChargeScheme::kClassIndex, scheme->GetID()));
  u->DropRefChargeScheme();
  EXPECT_EQ(u->GetCachedRefChargeScheme(), nullptr);
}

TEST(ConnectedOutdoorDevice, ChargeSchemeWithoutAFactoryIsNone) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  auto scheme =
      db.Add<Cls_RefChargeScheme>([](Cls_RefChargeScheme& s) { s.SetName("R410A standard"); });
  u->SetRefChargeScheme(scheme.get());
  // A record whose database was disconnected, with no default factory: nothing to look in.
  db.factory->Disconnect();
  CTDbObject::SetDefaultFactory(nullptr);
  // Makes sure the case is really the one meant. The unit still has its scheme set, so the null
  // below comes from the lack of a factory and not from an empty reference.
  ASSERT_EQ(u->GetFactory(), nullptr);
  EXPECT_EQ(u->GetCachedRefChargeScheme(), nullptr);
}

TEST(ConnectedOutdoorDevice, VariationTablesOfBothModes) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto bare = AddUnit(db, "AX4-10");
  // Without rows: two empty lists, the factor 1 at any length.
  for (int type : {5, 6}) {
    const TVarCapList& l = bare->GetVarTable(type);
    EXPECT_EQ(l.GetType(), type);
    EXPECT_TRUE(l.GetTable().empty());
    // The list knows its unit even when it has no rows.
    EXPECT_EQ(l.GetOutdoor(), bare.get());
    EXPECT_EQ(l.GetCorrection(50, 0, false), 1.0);
  }

  auto u = AddUnit(db, "AX4-08");
  // Each mode gets a row at 10 and one at 20, so a length of 15 falls in the middle. They are
  // stored mixed and out of order.
  for (auto [type, length, corr] : std::vector<std::tuple<int, double, double>>{
           {5, 20, 0.96}, {6, 10, 0.99}, {5, 10, 0.98}, {7, 20, 0.95}})
    db.Add<Cls_CapVariation>([&](Cls_CapVariation& v) {
      v.SetType(type);
      v.SetLength(length);
      v.SetCorr(corr);
      v.SetConnectedOutdoorDevice(u.get());
    });
  const TVarCapList& cool = u->GetVarTable(5);
  const TVarCapList& heat = u->GetVarTable(6);
  EXPECT_EQ(cool.GetType(), 5);
  EXPECT_EQ(heat.GetType(), 6);
  // Midway between 0.98 at 10 and 0.96 at 20.
  EXPECT_NEAR(cool.GetCorrection(15, 0, false), 0.97, 1e-12);
  EXPECT_NEAR(cool.GetCorrection(15, 10, false), 0.97 * 0.98,
              1e-12);  // the height factor of cooling
  // The heating list takes the row of type 7 too, without a height factor.
  ASSERT_EQ(heat.GetTable().size(), 2u);
  // Midway between 0.99 at 10 and 0.95 at 20; the second value comes from the type 7 row. The
  // height of 10 changes nothing, where in cooling it multiplied by 0.98.
  EXPECT_NEAR(heat.GetCorrection(15, 10, false), 0.97, 1e-12);
  // Any other type asks for the heating list; the lists are loaded once and kept.
  EXPECT_EQ(&u->GetVarTable(11), &heat);
  EXPECT_EQ(&u->GetVarTable(5), &cool);
  u->ClearCache();
  // After the clearing the list is asked for anew instead of through the earlier reference; its
  // two rows show that it was loaded again.
  EXPECT_EQ(u->GetVarTable(5).GetTable().size(), 2u);
}

TEST(ConnectedOutdoorDevice, CapacityVariationRowsSplitByMode) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  std::unique_ptr<ObjectList> cool, heat;
  u->LoadCapVariationRows(cool, heat);
  // Both lists are created even when there are no rows, so callers need no null test.
  ASSERT_TRUE(cool && heat);
  EXPECT_TRUE(cool->IsEmpty());
  EXPECT_TRUE(heat->IsEmpty());

  for (auto [type, length] :
       std::vector<std::pair<int, double>>{{6, 50}, {5, 100}, {7, 10}, {5, 20}, {6, 5}})
    db.Add<Cls_CapVariation>([&](Cls_CapVariation& v) {
      v.SetType(type);
      v.SetLength(length);
      v.SetConnectedOutdoorDevice(u.get());
    });
  // The same call now returns the new rows: nothing is kept between calls, unlike GetVarTable.
  u->LoadCapVariationRows(cool, heat);
  auto keys = [](const ObjectList& l) {
    std::vector<std::pair<int, double>> k;
    for (Cls_CapVariation* v : l.As<Cls_CapVariation>())
      k.emplace_back(v->GetType(), v->GetLength());
    return k;
  };
  EXPECT_EQ(keys(*cool), (std::vector<std::pair<int, double>>{{5, 20}, {5, 100}}));
  // The rows are ordered by type first and by length within a type, so the type 7 row of length 10
  // comes after the type 6 row of length 50.
  EXPECT_EQ(keys(*heat), (std::vector<std::pair<int, double>>{{6, 5}, {6, 50}, {7, 10}}))
      << "type 7 heats";
  // The lists belong to the caller, who has to release them with their records.
  ObjectList::ReleaseList(cool);
  ObjectList::ReleaseList(heat);
}

// --- Connection-ratio rows as such ----------------------------------------------------------------

TEST(OutCombinationRow, NameIsThePercentageAsText) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  // A default-built QLocale is a copy of the current default. The loop changes that setting for
  // the whole process, so it is put back at the end. The loop uses EXPECT, not ASSERT, since an
  // early return would skip the restoring.
  const QLocale previous;
  Cls_OutCombination row;
  struct Case {
    QLocale::Language lang;
    double comb;
    const char* text;
  };
  // The decimal sign follows the locale, so 112.5 reads "112,5" in German, but 1250 gets no
  // thousands separator in either one.
  for (const Case& c : {Case{QLocale::C, 100, "100"}, Case{QLocale::C, 112.5, "112.5"},
                        Case{QLocale::C, 1250, "1250"}, Case{QLocale::German, 112.5, "112,5"},
                        Case{QLocale::German, 1250, "1250"}}) {
    QLocale::setDefault(QLocale(c.lang));
    row.SetCombination(c.comb);
    EXPECT_EQ(row.GetName(), QString::fromLatin1(c.text)) << c.text;
  }
  QLocale::setDefault(previous);
}

TEST(OutCombinationRow, UniquePercentagesOfTheWholeCatalogue) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto a = AddUnit(db, "A");
  auto b = AddUnit(db, "B");
  // The capacity indexes number the rows in the order they are stored, which later tells which of
  // the two 100 % rows was taken.
  for (auto [unit, comb, capIx] :
       std::vector<std::tuple<Cls_OutdoorUnit*, double, double>>{{a.get(), 130, 1},
                                                                 {a.get(), 50, 2},
                                                                 {a.get(), 100, 3},
                                                                 {b.get(), 100, 4},
                                                                 {b.get(), 70, 5}})
    db.Add<Cls_OutCombination>([&](Cls_OutCombination& r) {
      r.SetOutdoorUnit(unit);
      r.SetCombination(comb);
      r.SetCapIndex(capIx);
    });
  // The argument is the lowest percentage wanted, and it is included: 70 stays, 50 is dropped.
  std::unique_ptr<ObjectList> list = Cls_OutCombination::GetUniquePercentages(70);
  std::vector<double> combs, capIxs;
  for (Cls_OutCombination* r : list->As<Cls_OutCombination>()) {
    combs.push_back(r->GetCombination());
    capIxs.push_back(r->GetCapIndex());
  }
  // Ascending across both units, with 100 listed once. Its index 3 is that of unit A's row, stored
  // before the one of unit B.
  EXPECT_EQ(combs, (std::vector<double>{70, 100, 130}));
  EXPECT_EQ(capIxs, (std::vector<double>{5, 3, 1})) << "the first row of each combination";
  ObjectList::ReleaseList(list);
}

// --- Refrigerants and charge schemes ----------------------------------------------------------------

TEST(RefrigerantRecords, OutdoorDevicesOfARefrigerant) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto r410 = db.Add<Cls_Refrigerant>([](Cls_Refrigerant& r) {
    r.SetName("R410A");
    r.SetRank(1);
  });
  auto r32 = db.Add<Cls_Refrigerant>([](Cls_Refrigerant& r) { r.SetName("R32"); });
  for (const char* n : {"A", "B"}) {
    auto u = AddUnit(db, n);
    u->SetRefrigerant(r410.get());
    // The refrigerant was set after the unit had been stored, so the row has to be written again
    // before a search by refrigerant can find it.
    u->Update();
  }
  std::unique_ptr<ObjectList> devices = r410->GetAllOutdoorDevice();
  EXPECT_EQ(devices->Count(), 2);
  ObjectList::ReleaseList(devices);
  // The released variable takes a new list. A refrigerant that no unit uses gives an empty list,
  // not null.
  devices = r32->GetAllOutdoorDevice();
  EXPECT_EQ(devices->Count(), 0);
  ObjectList::ReleaseList(devices);

  std::unique_ptr<ObjectList> units = Cls_OutdoorUnit::GetAllRecords(true);
  // The refrigerant comes as an object of its own, held by the caller, not as a pointer into the
  // list.
  std::unique_ptr<Cls_Refrigerant> back = units->ItemAs<Cls_OutdoorUnit>(0)->GetRefrigerant();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetName(), "R410A");
  EXPECT_EQ(back->GetRank(), 1);
  ObjectList::ReleaseList(units);
}

TEST(RefChargeSchemeRecords, ChargePerLengthByLiquidDiameter) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto diameter = [&](double mm) {
    return db.Add<Cls_Diameter>([&](Cls_Diameter& d) {
      d.SetDiameter(mm);
      d.SetIsLiquid(true);
    });
  };
  auto d635 = diameter(6.35), d952 = diameter(9.52), d127 = diameter(12.7);
  auto scheme = db.Add<Cls_RefChargeScheme>([](Cls_RefChargeScheme& s) {
    s.SetName("HR");
    s.SetHRChargeMultiplier(1.1);
  });
  // Adds one coefficient row, which ties a scheme to a diameter. The order of the calls below is
  // significant, because the earliest row of a diameter counts.
  auto coefficient = [&](Cls_RefChargeScheme& s, Cls_Diameter& d, double c) {
    db.Add<Cls_RefChargeCoefficient>([&](Cls_RefChargeCoefficient& r) {
      r.SetRefChargeScheme(&s);
      r.SetDiameter(&d);
      r.SetCoefficient(c);
    });
  };
  coefficient(*scheme, *d952, 0.059);
  coefficient(*scheme, *d635, 0.022);
  coefficient(*scheme, *d952, 0.5);  // a second row for 9.52 never counts

  const ObjectList& rows = scheme->CachedCoeficients();
  // The list itself keeps all three rows, the double for 9.52 included; the choice among them is
  // made in the lookup by diameter.
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(&scheme->CachedCoeficients(), &rows) << "fetched once";
  // Coefficient times the scheme's multiplier: 0.059 * 1.1 = 0.0649. Had the second row counted,
  // the result would be 0.55.
  EXPECT_DOUBLE_EQ(scheme->ChargePerLength(9.52), 0.059 * 1.1);
  EXPECT_DOUBLE_EQ(scheme->ChargePerLength(6.35), 0.022 * 1.1);
  EXPECT_EQ(scheme->ChargePerLength(12.7), 0) << "no row for the diameter";
  // The coefficient lookup answers null for an unknown diameter, where ChargePerLength turns that
  // into 0.
  EXPECT_EQ(scheme->CoefficientForDiameter(12.7), nullptr);
  ASSERT_NE(scheme->CoefficientForDiameter(9.52), nullptr);
  EXPECT_EQ(scheme->CoefficientForDiameter(9.52), rows.First());

  // The default multiplier leaves the coefficients as they are; a scheme without rows adds
  // nothing.
  auto plain = db.Add<Cls_RefChargeScheme>([](Cls_RefChargeScheme& s) { s.SetName("STD"); });
  EXPECT_EQ(plain->GetHRChargeMultiplier(), 1.0);
  EXPECT_TRUE(plain->CachedCoeficients().IsEmpty());
  EXPECT_EQ(plain->ChargePerLength(9.52), 0);
  coefficient(*plain, *d127, 0.12);
  // The old object has already fetched its empty list and would not notice the row added above. A
  // new object with the same ID reads the rows afresh.
  plain = std::make_unique<Cls_RefChargeScheme>(plain->GetID());
  EXPECT_DOUBLE_EQ(plain->ChargePerLength(12.7), 0.12);
}

// --- Outdoor option types ----------------------------------------------------------------------------

TEST(OutOptionTypes, CaptionsOfTheOutdoorTypesAndTheGeneralForm) {
  // Has to exist before the first TypeString call, so that the captions come back as numbers.
  NumberTexts texts;
  // The six known types each have their own caption number. Any value outside them, negative ones
  // too, takes the caption of type 2 with the value in brackets, so 6 reads "#10009 (6)".
  const std::pair<int, const char*> cases[] = {{0, "#10008"},     {1, "#10099"},      {2, "#10009"},
                                               {3, "#10100"},     {4, "#10098"},      {5, "#10097"},
                                               {6, "#10009 (6)"}, {-1, "#10009 (-1)"}};
  for (const auto& [type, text] : cases) EXPECT_EQ(Cls_OutOption::TypeString(type), text) << type;
}
