// The outdoor unit record: operating limits, family captions, checks, and the queries over its
// connection-ratio rows and allowed combinations, on small catalogues built in each test.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CatalogTestSupport.h"
#include "catalog/BranchKit.h"
#include "catalog/CapacityCorrection.h"
#include "catalog/Device.h"
#include "catalog/IndoorUnit.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/WaterCooled.h"
#include "db/DbGlossary.h"
#include "db/DbMessages.h"

using cattest::CatalogDb;

namespace {

// Records what the catalogue reports; a message's text is "#<number>".
class NumberSink : public IDbMessageSink {
public:
  // Installs itself on construction and puts the former sink back on destruction. Sinks may be
  // nested as long as they are destroyed in reverse order, which local variables ensure.
  NumberSink() { m_previous = CTDbMessages::SetSink(this); }
  ~NumberSink() override { CTDbMessages::SetSink(m_previous); }
  struct Entry {
    int nMsg;
    QStringList params;
  };
  // Warnings are collected here together with errors, so an empty list means that neither was
  // reported. Hints are dropped.
  std::vector<Entry> errors;
  void Error(int nMsg, const QStringList& params) override { errors.push_back({nMsg, params}); }
  void Warning(int nMsg, const QStringList& params) override { errors.push_back({nMsg, params}); }
  void Hint(int, const QStringList&) override {}
  bool Question(int, const QStringList&) override { return false; }
  // Returning the number instead of a wording lets a test see which message was asked for,
  // whatever the language.
  QString Text(int nMsg, const QStringList&) override { return QStringLiteral("#%1").arg(nMsg); }

private:
  IDbMessageSink* m_previous;
};

// The caller owns the returned object and uses it both to query the unit and to link further
// records to it.
std::unique_ptr<Cls_OutdoorUnit> AddUnit(CatalogDb& db, const QString& name,
                                         const QString& series = "KX4",
                                         int family = Cls_OutdoorDevice::famHeatPump) {
  return db.Add<Cls_OutdoorUnit>([&](Cls_OutdoorUnit& u) {
    u.SetName(name);
    u.SetSeries(series);
    u.SetFamily(family);
  });
}

// One connection-ratio row: the ratio in percent, the capacity index at that ratio, the extra
// refrigerant charge and the permitted height differences with the outdoor unit above or below. A
// height of 0 means that none is given.
struct Row {
  double comb, capIx, charge = 0, above = 0, below = 0;
};

// The rows are tied to the unit only through their own reference to it. A unit that has already
// fetched its rows does not notice the new ones until ClearCache is called.
void AddRows(CatalogDb& db, Cls_OutdoorUnit& unit, std::initializer_list<Row> rows) {
  for (const Row& r : rows)
    db.Add<Cls_OutCombination>([&](Cls_OutCombination& c) {
      c.SetCombination(r.comb);
      c.SetCapIndex(r.capIx);
      c.SetExtraRefrigerantCharge(r.charge);
      c.SetMaxHeightDiffOUAbove(r.above);
      c.SetMaxHeightDiffOUBelow(r.below);
      c.SetOutdoorUnit(&unit);
    });
}

}  // namespace

// --- Limits and the operating envelope --------------------------------------------------------

TEST(OutdoorDeviceEnvelope, RectangleFollowsTheLimitsWithItsFixedEdges) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  Cls_OutdoorUnit u;
  u.SetCMinOTemp(-5);
  u.SetCMaxOTemp(43);
  u.SetCMaxITemp(25);
  u.SetHMinOTemp(-20);
  u.SetHMaxOTemp(15.5);
  u.SetHMinITemp(15);

  struct Case {
    double cMinI, hMaxI;
    double coolLow, heatHigh;
  };
  // The fixed edges give way only outwards. Cooling starts at the lower of 10 and the unit's
  // minimum, so 14 gives 10 and 8 gives 8; heating ends at the higher of 32 and the unit's
  // maximum, so 27 gives 32 and 35 gives 35.
  for (const Case& c : {Case{14, 27, 10, 32}, Case{8, 35, 8, 35}}) {
    u.SetCMinITemp(c.cMinI);
    u.SetHMaxITemp(c.hMaxI);
    const TOperatingEnvelope cool = u.GetEnvelope(true);
    EXPECT_EQ(cool.indLow, c.coolLow);
    EXPECT_EQ(cool.indHigh, 80.0);  // never the unit's own maximum
    EXPECT_EQ(cool.outLow, -5);
    EXPECT_EQ(cool.outHigh, 43);
    const TOperatingEnvelope heat = u.GetEnvelope(false);
    EXPECT_EQ(heat.indLow, 0.0);  // never the unit's own minimum
    EXPECT_EQ(heat.indHigh, c.heatHigh);
    EXPECT_EQ(heat.outLow, -20);
    EXPECT_EQ(heat.outHigh, 15.5);
  }
  // The limits of the second case are still set here: cooling covers 8..80 indoors and -5..43
  // outdoors, heating 0..35 and -20..15.5. Each point that is outside breaks just one of these
  // edges.
  EXPECT_TRUE(u.IsOutsideEnvelope(true, 85, 20));
  EXPECT_FALSE(u.IsOutsideEnvelope(true, 79, 20));
  EXPECT_TRUE(u.IsOutsideEnvelope(false, -1, 0));
  EXPECT_FALSE(u.IsOutsideEnvelope(false, 0, 0));
  EXPECT_TRUE(u.IsOutsideEnvelope(true, 20, 43.5));
  EXPECT_TRUE(u.IsOutsideEnvelope(false, 20, -20.5));
}

TEST(OutdoorDeviceEnvelope, EveryCornerFieldCutsItsOwnCorner) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  // Own limits on the rectangle's edges so that no corner stretches: cooling indoor 10..80,
  // heating 0..32, outdoor 0..40 in both modes.
  auto fresh = [] {
    auto u = std::make_unique<Cls_OutdoorUnit>();
    u->SetCMinITemp(10);
    u->SetCMaxITemp(80);
    u->SetCMaxOTemp(40);
    u->SetHMinITemp(0);
    u->SetHMaxITemp(32);
    u->SetHMaxOTemp(40);
    return u;
  };
  using Setter = void (Cls_OutdoorDevice::*)(double);
  // Member pointers let one loop body drive the setters of all corners in both modes, so a setter
  // wired to the wrong corner or mode shows up as a failed case.
  struct Case {
    bool cooling;
    Setter ind, out;
    double I, O;  // the very corner point of the rectangle
  };
  const Case cases[] = {
      {true, &Cls_OutdoorDevice::SetCDIndUL, &Cls_OutdoorDevice::SetCDOutUL, 10, 40},
      {true, &Cls_OutdoorDevice::SetCDIndUR, &Cls_OutdoorDevice::SetCDOutUR, 80, 40},
      {true, &Cls_OutdoorDevice::SetCDIndLL, &Cls_OutdoorDevice::SetCDOutLL, 10, 0},
      {true, &Cls_OutdoorDevice::SetCDIndLR, &Cls_OutdoorDevice::SetCDOutLR, 80, 0},
      {false, &Cls_OutdoorDevice::SetHDIndUL, &Cls_OutdoorDevice::SetHDOutUL, 0, 40},
      {false, &Cls_OutdoorDevice::SetHDIndUR, &Cls_OutdoorDevice::SetHDOutUR, 32, 40},
      {false, &Cls_OutdoorDevice::SetHDIndLL, &Cls_OutdoorDevice::SetHDOutLL, 0, 0},
      {false, &Cls_OutdoorDevice::SetHDIndLR, &Cls_OutdoorDevice::SetHDOutLR, 32, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The trace adds the index of the case to a failure, since all cases share the same lines.
    SCOPED_TRACE(n++);
    // A new unit for each case keeps the cut of an earlier corner from affecting this one.
    auto u = fresh();
    EXPECT_FALSE(u->IsOutsideEnvelope(c.cooling, c.I, c.O));
    ((*u).*c.ind)(-2);  // the sign of an extent does not matter
    EXPECT_FALSE(u->IsOutsideEnvelope(c.cooling, c.I, c.O)) << "one extent alone cuts nothing";
    ((*u).*c.out)(3);
    // The corner point is the part of the triangle farthest from its line, so it is lost as soon
    // as both extents are set. Had either setter changed another corner, this point would still be
    // inside.
    EXPECT_TRUE(u->IsOutsideEnvelope(c.cooling, c.I, c.O));
  }
}

// --- Family, group, checks, names ---------------------------------------------------------------

TEST(OutdoorDeviceRecord, FamilyCaptionsComeFromTheNumberedMessages) {
  {
    NumberSink sink;
    // Codes without a caption of their own, here 7 and -1, fall back to the cooling-only text that
    // code 2 has.
    const std::map<int, QString> expected{{0, "#24"}, {1, "#23"}, {2, "#21"}, {3, "#22"},
                                          {4, "#26"}, {7, "#21"}, {-1, "#21"}};
    for (const auto& [code, text] : expected)
      EXPECT_EQ(Cls_OutdoorDevice::Family2Str(code), text) << code;

    std::vector<std::pair<QString, int>> list;
    // Bit n of the mask asks for family n. Bit 6 has no family behind it and must be left out, not
    // listed under the fallback caption.
    Cls_OutdoorDevice::FillFamily((1u << 0) | (1u << 3) | (1u << 4) | (1u << 6), list);
    const std::vector<std::pair<QString, int>> want{{"#24", 0}, {"#22", 3}, {"#26", 4}};
    EXPECT_EQ(list, want);
  }
  // Without a message service (tools), the English captions.
  CTDbMessages::SetSink(nullptr);
  EXPECT_EQ(Cls_OutdoorDevice::Family2Str(2), "Cooling only");
  EXPECT_EQ(Cls_OutdoorDevice::Family2Str(7), "Cooling only");
  EXPECT_EQ(Cls_OutdoorDevice::Family2Str(0), "Heat recovery");
}

namespace {
// Knows a single term and returns false for others without touching the output, so the unit's name
// and series pass through unchanged.
struct OneTermGlossary : IDbGlossary {
  bool Translate(const QString& t, QString& out) override {
    if (t != "Aster") return false;
    out = "Astra";
    return true;
  }
  void AddTerm(const QString&) override {}
};
}  // namespace

TEST(OutdoorDeviceRecord, GroupNameForComparisonIsNeverTranslated) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  OneTermGlossary glossary;
  // The engine is given the address of a local object, so the glossary must outlive its use there.
  db.factory->GetDbEngine(0)->SetGlossary(&glossary);
  auto u = db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& x) {
    x.SetName("AX4-08");
    x.SetSeries("KX4");
    x.SetGroupName("Aster");
  });
  EXPECT_EQ(u->GetGroupName(), "Astra");    // what a list shows
  EXPECT_EQ(u->GetOuGroupName(), "Aster");  // what the project compares
  // The glossary is declared after db and is therefore destroyed before it. Detaching it here
  // keeps the engine from being left with a pointer to a dead object.
  db.factory->GetDbEngine(0)->SetGlossary(nullptr);
}

TEST(OutdoorDeviceRecord, ChecksReportTheirConstraintMessages) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  NumberSink sink;
  Cls_OutdoorUnit u;
  // One violated constraint: set puts the bad value into the unit, check must then fail, and the
  // report must carry this message number with the field name as its only parameter.
  struct Case {
    std::function<void()> set;
    std::function<bool()> check;
    int nMsg;
    QString scope;
  };
  const Case cases[] = {
      {[&] { u.SetSeries(""); }, [&] { return u.ChkSeries(nullptr); }, 20004, "Series"},
      {[&] { u.SetExtraCharge(-0.1); }, [&] { return u.ChkExtraCharge(nullptr); }, 20002,
       "ExtraCharge"},
      {[&] { u.SetLengthForSizeUpMain(0); }, [&] { return u.ChkLengthForSizeUpMain(nullptr); },
       20001, "lengthForSizeUpMain"},
  };
  // Defaults pass, except the empty series.
  EXPECT_TRUE(u.ChkExtraCharge(nullptr));
  EXPECT_TRUE(u.ChkLengthForSizeUpMain(nullptr));
  EXPECT_EQ(u.GetLengthForSizeUpMain(), 90);
  EXPECT_TRUE(sink.errors.empty());
  for (const Case& c : cases) {
    // Bad values from earlier cases stay in the unit, so the list is emptied and must then hold
    // exactly one entry. This also shows that a check looks at its own field only.
    sink.errors.clear();
    c.set();
    EXPECT_FALSE(c.check());
    // Has to stop the test on failure, because the next lines read the first entry.
    ASSERT_EQ(sink.errors.size(), 1u) << c.scope.toStdString();
    EXPECT_EQ(sink.errors[0].nMsg, c.nMsg);
    EXPECT_EQ(sink.errors[0].params, QStringList{c.scope});
  }
  sink.errors.clear();
  // Values at or near the boundary: a charge of 0 is allowed where -0.1 was not, while the length
  // must be greater than 0, so 0.5 passes where 0 failed.
  u.SetSeries("KX4");
  u.SetExtraCharge(0);
  u.SetLengthForSizeUpMain(0.5);
  EXPECT_TRUE(u.ChkSeries(nullptr));
  EXPECT_TRUE(u.ChkExtraCharge(nullptr));
  EXPECT_TRUE(u.ChkLengthForSizeUpMain(nullptr));
  EXPECT_TRUE(sink.errors.empty());
}

TEST(OutdoorUnitRecord, QualifierAndQualifiedName) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  Cls_OutdoorUnit u;
  u.SetName("AX4-08");
  EXPECT_EQ(u.GetQualifiedName(), "AX4-08");
  EXPECT_EQ(u.GetQualifier(), "Outdoor unit");
  // The same call gives a different text once the sink is in place, so the qualifier is looked up
  // on each call and not kept in the unit.
  NumberSink sink;
  EXPECT_EQ(u.GetQualifier(), "#33");
}

TEST(OutdoorUnitRecord, UnitsOfASeriesAndFamily) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  // A and B differ in the case of the series name and must both be found. C has another family, D
  // another series, and E is marked deleted, so each of these tests one filter.
  AddUnit(db, "A", "KX4", 1);
  AddUnit(db, "B", "kx4", 1);
  AddUnit(db, "C", "KX4", 0);
  AddUnit(db, "D", "KR4", 1);
  auto gone = AddUnit(db, "E", "KX4", 1);
  gone->SetDeleted(true);
  // The deletion mark has to be written to the database, since the query below works on the stored
  // records.
  gone->Update();
  db.Add<Cls_OutdoorUnitWaterCooled>([](Cls_OutdoorUnitWaterCooled& w) {
    w.SetName("W");
    w.SetSeries("KX4");
    w.SetFamily(1);
  });

  auto names = [](const ObjectList& l) {
    // The names are sorted because the order of the units in the list is not part of this test.
    QStringList n;
    for (CTDbObject* o : l.As<CTDbObject>()) n << o->GetName();
    n.sort();
    return n;
  };
  // Water-cooled units are included unless the third argument is false, as in the second query.
  std::unique_ptr<ObjectList> all = Cls_OutdoorUnit::GetUnitsOfSeries("KX4", 1);
  EXPECT_EQ(names(*all), (QStringList{"A", "B", "W"}));
  ObjectList::ReleaseList(all);
  std::unique_ptr<ObjectList> plain = Cls_OutdoorUnit::GetUnitsOfSeries("KX4", 1, false);
  EXPECT_EQ(names(*plain), (QStringList{"A", "B"}));
  ObjectList::ReleaseList(plain);
}

// --- Connection-ratio rows ----------------------------------------------------------------------

TEST(OutdoorUnitConnectionRatios, CapacityIndexAndMaximumCombination) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  AddRows(db, *u, {{130, 260}, {50, 100}, {100, 200}});  // stored out of order

  // The rows come back sorted on the ratio, however they were stored. The list belongs to the unit
  // and is handed out by reference; the same address on the second call shows that it is kept.
  const ObjectList& rows = u->GetConnectionRatios();
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows.ItemAs<Cls_OutCombination>(0)->GetCombination(), 50);
  EXPECT_EQ(rows.ItemAs<Cls_OutCombination>(2)->GetCombination(), 130);
  EXPECT_EQ(&u->GetConnectionRatios(), &rows) << "fetched once";

  // The index at a ratio is scaled from the 100 percent row: 200 x 80 / 100 = 160.
  // GetConnectionRatio is the inverse: 230 / 200 x 100 = 115.
  EXPECT_DOUBLE_EQ(u->GetCombCapIndex(80), 160);
  EXPECT_DOUBLE_EQ(u->GetCombCapIndex(100), 200);
  EXPECT_DOUBLE_EQ(u->GetConnectionRatio(230), 115);
  EXPECT_EQ(u->GetMaxConnRatio(), 130);  // the field's default
  EXPECT_EQ(u->GetMaxCombination(false), 130);
  EXPECT_EQ(u->GetMaxCombination(true), 130);
  EXPECT_DOUBLE_EQ(u->GetMaxCapIndex(true), 260);
  EXPECT_EQ(u->GetMinCapIndex(), 100);

  struct Case {
    double field;
    bool allowHigh;
    double expected;
  };
  // A field of 0 counts as not given, and the highest row, 130, is used. Otherwise the field
  // decides alone, unless high ratios are allowed; then the larger of the field and the highest
  // row wins, so 120 gives 130 but 150 stays 150.
  for (const Case& c : {Case{0, false, 130}, Case{0, true, 130}, Case{120, false, 120},
                        Case{120, true, 130}, Case{150, true, 150}}) {
    u->SetMaxConnRatio(c.field);
    EXPECT_EQ(u->GetMaxCombination(c.allowHigh), c.expected) << c.field << " " << c.allowHigh;
  }

  // Without rows: the field alone, and no capacity index.
  auto bare = AddUnit(db, "BARE");
  // The field's default is 130, so it has to be cleared to show what a unit with neither a limit
  // nor rows returns.
  bare->SetMaxConnRatio(0);
  EXPECT_EQ(bare->GetMaxCombination(true), 0);
  EXPECT_EQ(bare->GetCombCapIndex(100), 0);
  // There is no 100 percent index to divide by, and the answer must be 0, not infinity.
  EXPECT_EQ(bare->GetConnectionRatio(100), 0);
  EXPECT_EQ(bare->GetMinCapIndex(), 0);
}

TEST(OutdoorUnitConnectionRatios, TheHundredPercentRowIsFoundByRounding) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto none = AddUnit(db, "NONE");
  AddRows(db, *none, {{50, 100}, {130, 260}});
  // The result is 0 even at 50 and 130, which have rows of their own: the index is derived from
  // the 100 percent row and not read from the row that matches.
  for (double p : {50.0, 100.0, 130.0}) EXPECT_EQ(none->GetCombCapIndex(p), 0) << p;

  auto near = AddUnit(db, "NEAR");
  // Both 99.6 and 100.4 round to 100, so the choice between them shows in the result: 199 from the
  // first, 201 from the last.
  AddRows(db, *near, {{50, 100}, {99.6, 199}, {100.4, 201}, {130, 260}});
  EXPECT_DOUBLE_EQ(near->GetCombCapIndex(100), 201) << "the last row that rounds to 100";

  auto half = AddUnit(db, "HALF");
  AddRows(db, *half, {{50, 100}, {100.5, 201}});  // 100.5 rounds to 100 (halves to even)
  EXPECT_DOUBLE_EQ(half->GetCombCapIndex(100), 201);
}

TEST(OutdoorUnitConnectionRatios, HeightDifferencesAndExtraCharge) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  //            comb, capIx, charge, above, below
  AddRows(db, *u,
          {{50, 100, 0.0, 0, 40},
           {90, 180, 0.2, 50, 40},
           {110, 220, 0.5, 45, 35},
           {130, 260, 1.0, 40, 30}});

  // These are the figures of the 130 percent row, not the largest in their columns, which would be
  // 50 and 40.
  EXPECT_EQ(u->GetMaxLevelDiffOUAbove(), 40);
  EXPECT_EQ(u->GetMaxLevelDiffOUBelow(), 30);
  // Here the lowest row with a value counts: 90 percent for the unit above, 50 percent for the
  // unit below.
  EXPECT_EQ(u->GetMinGivenLevelDiffOUAbove(), 50) << "rows whose above value is 0 are skipped";
  EXPECT_EQ(u->GetMinGivenLevelDiffOUBelow(), 40);
  // Looks for the lowest ratio whose permitted height covers the one asked for. A height of 45 is
  // met by the rows at 90 and 110, so 90 is returned; 51 exceeds every row and gives 0.
  EXPECT_EQ(u->GetMinCombForOUAbove(45), 90);
  EXPECT_EQ(u->GetMinCombForOUAbove(50), 90);
  EXPECT_EQ(u->GetMinCombForOUAbove(51), 0);
  EXPECT_EQ(u->GetMinCombForOUBelow(35), 50);
  EXPECT_EQ(u->GetMinCombForOUBelow(41), 0);

  // The charge comes from the highest row whose capacity index does not exceed the one asked for.
  // So 179 still uses the row at 100, 180 reaches the next one, 230 uses the row at 220, and 1000
  // stays with the last. Below the first row the charge is 0.
  const std::map<double, double> charges{{99, 0},    {100, 0},   {179, 0},
                                         {180, 0.2}, {230, 0.5}, {1000, 1.0}};
  for (const auto& [capIx, charge] : charges)
    EXPECT_EQ(u->GetExtraRefrigerantChargeForCapIx(capIx), charge) << capIx;

  // Without rows each of these queries answers 0, even when the height asked for is itself 0.
  auto bare = AddUnit(db, "BARE");
  EXPECT_EQ(bare->GetMaxLevelDiffOUAbove(), 0);
  EXPECT_EQ(bare->GetMinGivenLevelDiffOUBelow(), 0);
  EXPECT_EQ(bare->GetMinCombForOUBelow(0), 0);
  EXPECT_EQ(bare->GetExtraRefrigerantChargeForCapIx(500), 0);
}

TEST(OutdoorUnitConnectionRatios, Selectability) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto good = AddUnit(db, "GOOD");
  AddRows(db, *good, {{50, 100}, {100, 200}});
  EXPECT_TRUE(good->IsSelectable());

  auto zero = AddUnit(db, "ZERO");
  // One row without a capacity index is enough to rule the unit out, although its 100 percent row
  // is complete.
  AddRows(db, *zero, {{50, 0}, {100, 200}});
  EXPECT_FALSE(zero->IsSelectable());

  EXPECT_FALSE(AddUnit(db, "BARE")->IsSelectable());

  // The mark counts as soon as it is set on the object; no Update is needed.
  good->SetDeleted(true);
  EXPECT_FALSE(good->IsSelectable());
}

TEST(OutdoorUnitConnectionRatios, CachesStayUntilCleared) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  AddRows(db, *u, {{50, 100}, {100, 200}});
  // This first query fetches the rows and fills the cache that the following steps depend on.
  EXPECT_EQ(u->GetCombCapIndex(100), 200);
  // The new row goes straight to the database, so the unit keeps answering with its two known rows
  // until the cache is cleared.
  AddRows(db, *u, {{130, 260}});
  EXPECT_EQ(u->GetConnectionRatios().Count(), 2);
  u->ClearCache();
  EXPECT_EQ(u->GetConnectionRatios().Count(), 3);
  // The index is worked out again from the newly fetched rows and must agree with the value before
  // clearing.
  EXPECT_EQ(u->GetCombCapIndex(100), 200);
}

// --- Allowed combinations -----------------------------------------------------------------------

TEST(OutdoorUnitCombinations, AllowedIndoorUnitsSortedOnCapacityIndex) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  std::vector<std::unique_ptr<Cls_IndoorUnit>> units;
  // The capacities are stored out of order, so the sorted result cannot come from the order of
  // storage.
  for (double ci : {50.0, 20.0, 32.0}) {
    units.push_back(db.Add<Cls_IndoorUnit>([&](Cls_IndoorUnit& iu) {
      iu.SetName(QStringLiteral("I%1").arg(ci));
      iu.SetCapIndex(ci);
    }));
    db.Add<Cls_OICombination>([&](Cls_OICombination& c) {
      c.SetIndoorUnit(units.back().get());
      c.SetConnectedOutdoorDevice(u.get());
    });
  }
  // A row whose unit is not in the catalogue is passed over.
  db.Add<Cls_OICombination>([&](Cls_OICombination& c) {
    // The reference is written field by field because there is no object to pass: the class is
    // valid, but no indoor unit has the number 9999.
    c.SetIntegerValue(OICombinationFld::IndoorUnit_CLS_REF, Cls_IndoorUnit::kClassIndex);
    c.SetIntegerValue(OICombinationFld::IndoorUnit_OBJ_REF, 9999);
    c.SetConnectedOutdoorDevice(u.get());
  });

  const ObjectList& allowed = u->GetAllowedIUSortedOnCapIx();
  // Four rows were stored; the count of three shows that the one without a unit left no empty
  // entry behind.
  ASSERT_EQ(allowed.Count(), 3);
  std::vector<double> order;
  for (Cls_IndoorUnit* iu : allowed.As<Cls_IndoorUnit>()) order.push_back(iu->GetCapIndex());
  EXPECT_EQ(order, (std::vector<double>{20, 32, 50}));
  // Pointers are compared, so a separate copy with the same values would fail. units[1] has
  // capacity index 20, the smallest, and therefore comes first.
  EXPECT_EQ(allowed.First(),
            db.factory->GetCachedObject(Cls_IndoorUnit::kClassIndex, units[1]->GetID()))
      << "the units are the object cache's";
  EXPECT_EQ(&u->GetAllowedIUSortedOnCapIx(), &allowed);
}

TEST(OutdoorUnitCombinations, JointsAndHeaders) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto u = AddUnit(db, "AX4-08");
  // A kit with two connections is a joint and one with more is a header, so these four split
  // evenly. The repeated 2 checks that kits with equal names and sizes are both kept.
  for (int connections : {2, 4, 2, 8}) {
    // The kit object lives for one pass only, while the queries run after the loop, so they depend
    // on what was stored and not on this object.
    auto kit = db.Add<Cls_HeaderJoint>([&](Cls_HeaderJoint& k) {
      k.SetName(QStringLiteral("K%1").arg(connections));
      k.SetConnections(connections);
    });
    db.Add<Cls_OHJCombination>([&](Cls_OHJCombination& c) {
      c.SetHeaderJoint(kit.get());
      c.SetConnectedOutdoorDevice(u.get());
    });
  }
  std::unique_ptr<ObjectList> joints = u->GetHeadersJoints(true);
  std::unique_ptr<ObjectList> headers = u->GetHeadersJoints(false);
  EXPECT_EQ(joints->Count(), 2);
  ASSERT_EQ(headers->Count(), 2);
  for (Cls_HeaderJoint* k : joints->As<Cls_HeaderJoint>()) EXPECT_EQ(k->GetConnections(), 2);
  for (Cls_HeaderJoint* k : headers->As<Cls_HeaderJoint>()) EXPECT_GT(k->GetConnections(), 2);
  // The lists are released only after the last use of the kits in them.
  ObjectList::ReleaseList(joints);
  ObjectList::ReleaseList(headers);
}

TEST(OutdoorUnitRecord, RemoveTakesTheRelatedRecordsAlong) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  // A second unit with rows of its own shows that Remove takes only the records that refer to the
  // removed unit.
  auto keep = AddUnit(db, "KEEP");
  AddRows(db, *keep, {{50, 100}, {100, 200}});
  auto u = AddUnit(db, "GONE");
  AddRows(db, *u, {{50, 100}, {100, 200}});
  auto module = AddUnit(db, "MOD");
  // This record links two outdoor units. It must go with the removed one, while the module it also
  // refers to stays.
  db.Add<Cls_OMCombination>([&](Cls_OMCombination& m) {
    m.SetConnectedOutdoorDevice(u.get());
    m.SetConnectedOutdoorDevice2(module.get());
  });
  db.Add<Cls_FreezeUp>([&](Cls_FreezeUp& f) { f.SetOutdoorUnit(u.get()); });
  db.Add<Cls_OutDocumentation>([&](Cls_OutDocumentation& d) { d.SetDevice(u.get()); });
  auto iu = db.Add<Cls_IndoorUnit>([](Cls_IndoorUnit& x) { x.SetName("I"); });
  db.Add<Cls_OICombination>([&](Cls_OICombination& c) {
    c.SetIndoorUnit(iu.get());
    c.SetConnectedOutdoorDevice(u.get());
  });
  // Fills the cache before the removal; otherwise the checks at the end could not tell cleared
  // rows from rows that were never fetched.
  EXPECT_EQ(u->GetCombCapIndex(100), 200);

  u->Remove();
  EXPECT_FALSE(u->IsStored());
  // The two rows left are those of KEEP.
  EXPECT_EQ(Cls_OutCombination::CountAllRecords(true), 2);
  EXPECT_EQ(Cls_OMCombination::CountAllRecords(true), 0);
  EXPECT_EQ(Cls_FreezeUp::CountAllRecords(true), 0);
  EXPECT_EQ(Cls_OutDocumentation::CountAllRecords(true), 0);
  EXPECT_EQ(Cls_OICombination::CountAllRecords(true), 0);
  // KEEP and MOD remain.
  EXPECT_EQ(Cls_OutdoorUnit::CountAllRecords(true), 2);
  EXPECT_EQ(Cls_IndoorUnit::CountAllRecords(true), 1) << "the indoor unit itself stays";
  // The removed unit answers its queries without rows, and a second Remove does nothing.
  EXPECT_EQ(u->GetConnectionRatios().Count(), 0);
  EXPECT_EQ(u->GetCombCapIndex(100), 0);
  EXPECT_NO_THROW(u->Remove());
}
