/*
 * Checks how pipe diameters are written as text, listed and validated, and how an outdoor unit
 * chooses pipe sizes from its rows. Most tests store their own diameters, unit and capacity rows
 * in a temporary catalogue, then query them through the static diameter functions or a piping
 * cache. The cache loads a unit's rows once and keeps them, so rows have to be stored before the
 * first query. Its availability query can also replace the gas diameter in the loaded size-up row,
 * which later reads of that row then see. The last tests ask the same questions of the sample
 * catalogue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CatalogTestSupport.h"
#include "PipesSampleCatalog.h"
#include "catalog/DiameterText.h"
#include "catalog/OutdoorPiping.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "db/DbMessages.h"

using cattest::CatalogDb;

namespace {

// Collects what the catalogue reports while it lives.
struct MessageRecorder {
  // SetSink returns the sink it replaces, which is kept so that the destructor can put it back.
  MessageRecorder() { previous = CTDbMessages::SetSink(&sink); }
  // Runs before the member sink is destroyed, so the global pointer is never left on a dead
  // object.
  ~MessageRecorder() { CTDbMessages::SetSink(previous); }
  // Message numbers in the order they were reported, so one comparison checks both how many there
  // were and which.
  std::vector<int> Numbers() const {
    std::vector<int> n;
    for (const auto& e : sink.Entries()) n.push_back(e.nMsg);
    return n;
  }
  CTRecordingDbMessageSink sink;
  IDbMessageSink* previous = nullptr;
};

// The stored texts are the computed ones, so table and computed texts agree for these records. The
// record stays in the catalogue when the caller drops the returned object.
std::unique_ptr<Cls_Diameter> AddDiameter(CatalogDb& db, double mm, bool liquid,
                                          bool available = true) {
  return db.Add<Cls_Diameter>([&](Cls_Diameter& d) {
    d.SetDiameter(mm);
    d.SetMMString(DiameterMmText(mm));
    d.SetInchString(DiameterInchText(mm));
    d.SetIsLiquid(liquid);
    d.SetIsAvailable(available);
  });
}

// Keeps the order of the list, so comparing the result also checks the sorting.
std::vector<double> Sizes(const ObjectList& lst) {
  std::vector<double> v;
  for (Cls_Diameter* d : lst.As<Cls_Diameter>()) v.push_back(d->GetDiameter());
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts

TEST(DiameterText, InchTexts) {
  // The millimetre sizes are rounded, so the inch value seldom hits a fraction exactly: 22.22 /
  // 25.4 is 0.8748 and still has to read 7/8. 33.02 gives 1.3, for which no fraction is used.
  struct Case {
    double mm;
    const char* text;
  } cases[] = {
      {6.35, "1/4\""},
      {9.52, "3/8\""},
      {12.7, "1/2\""},
      {15.88, "5/8\""},
      {19.05, "3/4\""},
      {22.22, "7/8\""},
      {25.4, "1\""},
      {28.58, "1 1/8\""},
      {31.75, "1 1/4\""},
      {34.92, "1 3/8\""},
      {38.1, "1 1/2\""},
      {41.3, "1 5/8\""},
      {54.1, "2 1/8\""},
      {50.8, "2\""},
      {3.2, "1/8\""},
      // 0 hundredths, and hundredths that are no common fraction: the plain value, no prefix.
      {0, "0\""},
      {33.02, "1.3\""},
      {1.0, "0.04\""},
      {63.5, "2 1/2\""},
      {35.56, "1.4\""},
  };
  for (const Case& c : cases) EXPECT_EQ(DiameterInchText(c.mm), QString::fromUtf8(c.text)) << c.mm;
}

// Trailing zeros disappear and up to 15 significant digits survive; a six-digit default format
// would shorten the last value to 123457.
TEST(DiameterText, MillimetreTextsAreTheGeneralNumber) {
  EXPECT_EQ(DiameterMmText(9.52), QStringLiteral("9.52"));
  EXPECT_EQ(DiameterMmText(12.70), QStringLiteral("12.7"));
  EXPECT_EQ(DiameterMmText(25), QStringLiteral("25"));
  EXPECT_EQ(DiameterMmText(0.001), QStringLiteral("0.001"));
  EXPECT_EQ(DiameterMmText(123456.789012345), QStringLiteral("123456.789012345"));
}

// The stored texts carry the word "table" so that they cannot be confused with computed ones. The
// first argument asks for the table look-up.
TEST(DiameterText, TableTextsOnlyForAnExactDiameter) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto d = db.Add<Cls_Diameter>([](Cls_Diameter& x) {
    x.SetDiameter(9.52);
    x.SetMMString(QStringLiteral("9.5 (table)"));
    x.SetInchString(QStringLiteral("3/8 in (table)"));
  });
  EXPECT_EQ(Cls_Diameter::GetAsMmString(true, 9.52), QStringLiteral("9.5 (table)"));
  EXPECT_EQ(Cls_Diameter::GetAsInchString(true, 9.52), QStringLiteral("3/8 in (table)"));
  // Not looked up, or no record of exactly that value: computed.
  EXPECT_EQ(Cls_Diameter::GetAsMmString(false, 9.52), QStringLiteral("9.52"));
  EXPECT_EQ(Cls_Diameter::GetAsInchString(false, 9.52), QStringLiteral("3/8\""));
  // There is no tolerance in the look-up: 9.53 does not find the record of 9.52.
  EXPECT_EQ(Cls_Diameter::GetAsMmString(true, 9.53), QStringLiteral("9.53"));
  EXPECT_EQ(Cls_Diameter::GetAsInchString(true, 25.4), QStringLiteral("1\""));
}

// ---------------------------------------------------------------------------------------------
// Sorted lists and checks

TEST(Diameter, SortedListsOfAllAndOfLiquidDiameters) {
  {
    // The inner scope closes this catalogue before the second one is opened.
    CatalogDb db;
    ASSERT_TRUE(db.connected);
    AddDiameter(db, 22.22, true);
    AddDiameter(db, 6.35, true);
    AddDiameter(db, 28.58, false);
    AddDiameter(db, 12.7, false);
    AddDiameter(db, 9.52, true);
    // The gas list contains every diameter, those marked liquid included; the liquid list only the
    // marked ones.
    EXPECT_EQ(Sizes(Cls_Diameter::GetCachedSortedDiametersGas()),
              (std::vector<double>{6.35, 9.52, 12.7, 22.22, 28.58}));
    EXPECT_EQ(Sizes(Cls_Diameter::GetCachedSortedDiametersLiquid()),
              (std::vector<double>{6.35, 9.52, 22.22}));
    // Kept: the same records on the next call.
    EXPECT_EQ(&Cls_Diameter::GetCachedSortedDiametersGas(),
              &Cls_Diameter::GetCachedSortedDiametersGas());
    // 6.35 was stored second and has ID 2. The list holds the factory's cached object itself, not
    // a copy of it.
    EXPECT_EQ(Cls_Diameter::GetCachedSortedDiametersGas()[0],
              db.factory->GetCachedObject(Cls_Diameter::kClassIndex, 2));
  }
  // Another catalogue: the lists follow it and hold no record of the closed one.
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  AddDiameter(db, 15.88, true);
  // Lists kept from the first catalogue would still show five sizes here, or point to records
  // already freed.
  EXPECT_EQ(Sizes(Cls_Diameter::GetCachedSortedDiametersGas()), (std::vector<double>{15.88}));
  EXPECT_EQ(Sizes(Cls_Diameter::GetCachedSortedDiametersLiquid()), (std::vector<double>{15.88}));
}

TEST(Diameter, FieldChecks) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  struct Case {
    const char* what;
    double value;
    bool ok;
  };
  // A diameter must be above zero; zero itself is refused with message 20001.
  for (const Case& c :
       {Case{"zero", 0, false}, Case{"negative", -1, false}, Case{"small", 0.01, true}}) {
    SCOPED_TRACE(c.what);
    // One recorder per case, so that messages of an earlier case are not counted.
    MessageRecorder rec;
    Cls_Diameter d;
    d.SetDiameter(c.value);
    EXPECT_EQ(d.ChkDiameter(nullptr), c.ok);
    // Fatal on a mismatch, because the next step dereferences the last entry.
    ASSERT_EQ(rec.Numbers(), c.ok ? std::vector<int>{} : std::vector<int>{20001});
    if (!c.ok) {
      EXPECT_EQ(rec.sink.Last()->params, QStringList{QStringLiteral("Diameter")});
    }
  }
  // Size and roughness may be zero and are refused only when negative, each with its own message
  // 20002.
  for (const Case& c :
       {Case{"negative", -0.5, false}, Case{"zero", 0, true}, Case{"positive", 3, true}}) {
    SCOPED_TRACE(c.what);
    MessageRecorder rec;
    Cls_PipeDefinition p;
    p.SetSize1(c.value);
    p.SetRoughness(c.value);
    EXPECT_EQ(p.ChkSize1(nullptr), c.ok);
    EXPECT_EQ(p.ChkRoughness(nullptr), c.ok);
    ASSERT_EQ(rec.Numbers(), c.ok ? std::vector<int>{} : (std::vector<int>{20002, 20002}));
    if (!c.ok) {
      EXPECT_EQ(rec.sink.Entries()[0].params, QStringList{QStringLiteral("Size1")});
      EXPECT_EQ(rec.sink.Entries()[1].params, QStringList{QStringLiteral("Roughness")});
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Band rows and the size-up row of a unit

namespace {

// A unit with diameters 9.52 .. 28.58 in the catalogue; 15.88 and 25.4 cannot be supplied.
struct UnitFixture {
  // The default is a heat pump without a discharge pipe. Pipe sizes are plain millimetre values on
  // the unit and need not exist as diameter records, which the case with 20.0 relies on.
  explicit UnitFixture(int family = 1, double liquid = 9.52, double gas = 19.05,
                       double discharge = 0) {
    // Sizes below 23 mm are marked liquid. The two unavailable sizes are still stored, so rows can
    // refer to them.
    for (double mm : {9.52, 12.7, 15.88, 19.05, 22.22, 25.4, 28.58})
      diameters.push_back(AddDiameter(db, mm, mm < 23, mm != 15.88 && mm != 25.4));
    unit = db.Add<Cls_OutdoorUnit>([&](Cls_OutdoorUnit& u) {
      u.SetName(QStringLiteral("U-1"));
      u.SetFamily(family);
      u.SetLiquidPipes(liquid);
      u.SetGasPipes(gas);
      u.SetDischargePipes(discharge);
      u.SetHeightDiffSizeUpMainOUAbove(30);
    });
  }
  // Exact comparison is enough because callers pass the same literals the records were made from.
  // An unknown size gives null.
  Cls_Diameter* D(double mm) {
    for (auto& d : diameters)
      if (d->GetDiameter() == mm) return d.get();
    return nullptr;
  }
  // A row of the unit; 0 leaves a diameter out.
  std::unique_ptr<Cls_DiameterCapacity> Row(double maxCap, bool sizeUp, double liq, double gas,
                                            double disch = 0) {
    return db.Add<Cls_DiameterCapacity>([&](Cls_DiameterCapacity& r) {
      r.SetMaxCap(maxCap);
      r.SetIsSizeUp(sizeUp);
      // A size of 0 leaves the reference unset, which is different from a reference to an
      // unavailable diameter.
      if (liq) r.SetDiameter(D(liq));
      if (gas) r.SetDiameter2(D(gas));
      if (disch) r.SetDiameter3(D(disch));
      // This link is what makes the row one of the unit's rows.
      r.SetConnectedOutdoorDevice(unit.get());
    });
  }
  // The size in millimetres behind a reference field, or 0 when the row is null or the reference
  // resolves to nothing. A missing diameter then shows as a failed comparison instead of a crash.
  static double Mm(Cls_DiameterCapacity* r, int ix) {
    const Cls_Diameter* d = r ? r->CachedDiameterAt(ix) : nullptr;
    return d ? d->GetDiameter() : 0;
  }

  // Declared before the records and the piping cache, so it outlives them.
  CatalogDb db;
  std::vector<std::unique_ptr<Cls_Diameter>> diameters;
  std::unique_ptr<Cls_OutdoorUnit> unit;
  LTOutdoorPipingCache piping;
};

}  // namespace

TEST(SizeUpRow, BandsSortedAndTheFirstSizeUpRowKept) {
  UnitFixture f;
  ASSERT_TRUE(f.db.connected);
  // Rows go in unsorted and mixed with size-up rows, so that both the ordering by maximum capacity
  // and the separation are visible in the result.
  f.Row(290, false, 9.52, 22.22);
  f.Row(0, true, 12.7, 22.22);
  f.Row(150, false, 9.52, 15.88);
  f.Row(0, true, 9.52, 28.58);  // a second size-up row: neither band nor size-up row
  f.Row(200, false, 9.52, 19.05);

  const ObjectList& bands = f.piping.DiameterCapacities(*f.unit);
  std::vector<double> caps;
  for (Cls_DiameterCapacity* r : bands.As<Cls_DiameterCapacity>()) caps.push_back(r->GetMaxCap());
  EXPECT_EQ(caps, (std::vector<double>{150, 200, 290}));
  Cls_DiameterCapacity* up = f.piping.SizeUpDiameterForMainPipe(*f.unit);
  ASSERT_NE(up, nullptr);
  // 12.7 identifies the size-up row stored first; the second one has 9.52.
  EXPECT_EQ(UnitFixture::Mm(up, DiameterCapacityFld::Diameter_CLS_REF), 12.7);
  EXPECT_TRUE(f.piping.HasSizeUpDiameterForMainPipe(*f.unit));
  EXPECT_TRUE(f.piping.SizeUpDiameterMaterialAvailable(*f.unit));
  // Comparing addresses shows that the list was not built again.
  EXPECT_EQ(&f.piping.DiameterCapacities(*f.unit), &bands) << "loaded once";

  // The band a pipe takes: on, below and above each limit.
  struct Case {
    // A pipe takes the lowest band whose limit is not below its index. Limits are inclusive: 150
    // stays in the first band, 150.1 moves to 200, and 290.01 is past the last one and gets no
    // band.
    double capIx, band;  // band 0: none
  } cases[] = {{0, 150},     {149.9, 150}, {150, 150},  {150.1, 200}, {200, 200},
               {200.5, 290}, {290, 290},   {290.01, 0}, {1000, 0}};
  for (const Case& c : cases) {
    Cls_DiameterCapacity* b = f.piping.BandFor(*f.unit, c.capIx);
    EXPECT_EQ(b ? b->GetMaxCap() : 0, c.band) << c.capIx;
  }
}

TEST(SizeUpRow, UnitWithoutSizeUpRow) {
  UnitFixture f;
  f.Row(150, false, 9.52, 15.88);
  EXPECT_EQ(f.piping.SizeUpDiameterForMainPipe(*f.unit), nullptr);
  EXPECT_FALSE(f.piping.HasSizeUpDiameterForMainPipe(*f.unit));
  EXPECT_FALSE(f.piping.SizeUpDiameterMaterialAvailable(*f.unit));
  // Both lengths are far beyond their limits, yet without a size-up row there is nothing to
  // return.
  EXPECT_EQ(f.piping.MainPipeSizeUp(*f.unit, 500, 500), nullptr);
  EXPECT_EQ(f.piping.DiameterCapacities(*f.unit).Count(), 1);
}

// Each pipe has its own rule. An unavailable liquid pipe is accepted only if the unit already uses
// that size. An unavailable gas pipe is replaced by the unit's own size if the catalogue has it.
// Discharge counts only for heat recovery (family 0), where a missing one is refused. A missing
// liquid diameter is refused as well.
TEST(SizeUpRow, MaterialAvailability) {
  struct Case {
    const char* what;
    int family;
    double ownLiq, ownGas, ownDisch;
    double upLiq, upGas, upDisch;
    bool available;
    double gasAfter;
  } cases[] = {
      {"every pipe available", 1, 9.52, 19.05, 0, 12.7, 22.22, 0, true, 22.22},
      {"unavailable liquid that is the unit's own", 1, 15.88, 19.05, 0, 15.88, 22.22, 0, true,
       22.22},
      {"unavailable liquid larger than the unit's", 1, 9.52, 19.05, 0, 15.88, 22.22, 0, false,
       22.22},
      {"unavailable gas replaced by the unit's own", 1, 9.52, 19.05, 0, 12.7, 25.4, 0, true, 19.05},
      {"unavailable gas that is the unit's own", 1, 9.52, 25.4, 0, 12.7, 25.4, 0, true, 25.4},
      {"unavailable gas, unit's gas not in the catalogue", 1, 9.52, 20.0, 0, 12.7, 25.4, 0, false,
       25.4},
      {"heat recovery: unavailable discharge", 0, 9.52, 19.05, 12.7, 12.7, 22.22, 15.88, false,
       22.22},
      {"heat recovery: unavailable discharge of its own", 0, 9.52, 19.05, 15.88, 12.7, 22.22, 15.88,
       true, 22.22},
      {"heat recovery: no discharge diameter", 0, 9.52, 19.05, 12.7, 12.7, 22.22, 0, false, 22.22},
      {"heat pump: discharge never tested", 1, 9.52, 19.05, 12.7, 12.7, 22.22, 15.88, true, 22.22},
      {"no liquid diameter", 1, 9.52, 19.05, 0, 0, 22.22, 0, false, 22.22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new catalogue and piping cache, since a cache keeps the rows it has loaded.
    UnitFixture f(c.family, c.ownLiq, c.ownGas, c.ownDisch);
    ASSERT_TRUE(f.db.connected);
    auto stored = f.Row(0, true, c.upLiq, c.upGas, c.upDisch);
    // Asked before the row is read, so gasAfter is compared with the row after any replacement.
    // With 25.4 unavailable and an own size of 19.05, the row then shows 19.05.
    EXPECT_EQ(f.piping.SizeUpDiameterMaterialAvailable(*f.unit), c.available);
    Cls_DiameterCapacity* up = f.piping.SizeUpDiameterForMainPipe(*f.unit);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(UnitFixture::Mm(up, DiameterCapacityFld::Diameter2_CLS_REF), c.gasAfter);
    // The replacement lives in the loaded row only.
    Cls_DiameterCapacity reread(stored->GetID());
    // Reading the stored row again still gives the original size, so the replacement was not
    // written back.
    EXPECT_EQ(UnitFixture::Mm(&reread, DiameterCapacityFld::Diameter2_CLS_REF), c.upGas);
  }
}

TEST(SizeUpRow, ReferenceOutsideTheCatalogueResolvesToNothing) {
  // A stored catalogue keeps its references sound; a row read from elsewhere may not.
  UnitFixture f;
  Cls_DiameterCapacity row;
  // The reference is stored as a class number and an object ID, and resolves to the factory's
  // cached record rather than to the object passed in.
  row.SetDiameter(f.D(12.7));
  EXPECT_EQ(
      row.CachedDiameterAt(DiameterCapacityFld::Diameter_CLS_REF),
      f.D(12.7)->GetFactory()->GetCachedObject(Cls_Diameter::kClassIndex, f.D(12.7)->GetID()));
  row.SetIntegerValue(DiameterCapacityFld::Diameter_CLS_REF, 105);  // another table
  EXPECT_EQ(row.CachedDiameterAt(DiameterCapacityFld::Diameter_CLS_REF), nullptr);
  // The valid class is restored first, so that the missing record alone makes the next look-up
  // fail.
  row.SetIntegerValue(DiameterCapacityFld::Diameter_CLS_REF, Cls_Diameter::kClassIndex);
  row.SetIntegerValue(DiameterCapacityFld::Diameter_OBJ_REF, 999);  // a record the catalogue lacks
  EXPECT_EQ(row.CachedDiameterAt(DiameterCapacityFld::Diameter_CLS_REF), nullptr);
  EXPECT_EQ(row.CachedDiameterAt(DiameterCapacityFld::Diameter3_CLS_REF), nullptr);  // none given
}

// Either rule is enough, and both limits are exclusive: 90 m of length and 30 m of height change
// nothing, 90.1 or 30.5 do. Refused material overrides both.
TEST(SizeUpRow, MainPipeSizedUpByLengthOrHeightWhenTheMaterialAllows) {
  enum Kind { kNormal, kMaterialRefused, kNoHeightRule };
  struct Case {
    Kind kind;
    double length, height;
    bool sizedUp;
  } cases[] = {
      {kNormal, 90, 0, false},        {kNormal, 90.1, 0, true},
      {kNormal, 0, 30, false},        {kNormal, 0, 30.5, true},
      {kNormal, 120, 40, true},       {kMaterialRefused, 120, 40, false},
      {kNoHeightRule, 0, 100, false}, {kNoHeightRule, 91, 0, true},
  };
  for (const Case& c : cases) {
    UnitFixture f;  // length rule 90 m (the default), height rule 30 m
    if (c.kind == kNoHeightRule) {
      // A height limit of 0 switches the rule off rather than letting every height exceed it, so
      // 100 m of height alone has no effect while 91 m of length still does.
      f.unit->SetHeightDiffSizeUpMainOUAbove(0);
      f.unit->Update();
    }
    // 15.88 mm liquid cannot be supplied.
    f.Row(0, true, c.kind == kMaterialRefused ? 15.88 : 12.7, 22.22);
    const bool got = f.piping.MainPipeSizeUp(*f.unit, c.length, c.height) != nullptr;
    EXPECT_EQ(got, c.sizedUp) << c.kind << ": " << c.length << " m, " << c.height << " m";
  }
}

// ---------------------------------------------------------------------------------------------
// The sample catalogue

class SamplePipeDiameters : public ::testing::Test {
protected:
  // Loaded once and shared by the tests of this suite, which therefore should leave it unchanged.
  static void SetUpTestSuite() { sample = new pipetest::SampleCatalog; }
  static void TearDownTestSuite() {
    delete sample;
    sample = nullptr;
  }
  static pipetest::SampleCatalog* sample;
};
pipetest::SampleCatalog* SamplePipeDiameters::sample = nullptr;

TEST_F(SamplePipeDiameters, SubstitutedGasDiameterAndBands) {
  ASSERT_TRUE(sample->ok);
  // 31.75 mm cannot be supplied: the sized-up main pipe of AX4-12 keeps its own 28.58 mm.
  Cls_OutdoorUnit ax412(sample->IdOf("Tbl_OutdoorUnit", "AX4-12"));
  LTOutdoorPipingCache piping;
  // Comes before the row is read because it puts the unit's own gas size into the loaded row.
  ASSERT_TRUE(piping.SizeUpDiameterMaterialAvailable(ax412));
  Cls_DiameterCapacity* up = piping.SizeUpDiameterForMainPipe(ax412);
  EXPECT_EQ(UnitFixture::Mm(up, DiameterCapacityFld::Diameter_CLS_REF), 15.88);
  EXPECT_EQ(UnitFixture::Mm(up, DiameterCapacityFld::Diameter2_CLS_REF), 28.58);
  EXPECT_EQ(UnitFixture::Mm(piping.BandFor(ax412, 291), DiameterCapacityFld::Diameter2_CLS_REF),
            28.58);
  // 421 exceeds the unit's highest band, so no row is returned.
  EXPECT_EQ(piping.BandFor(ax412, 421), nullptr);
  // Sized up beyond 90 m of main pipe, or from 30 m of height (below the 40 m height limit).
  EXPECT_EQ(piping.MainPipeSizeUp(ax412, 90, 30), nullptr);
  // The result is the very row the cache already holds, with the replaced gas diameter.
  EXPECT_EQ(piping.MainPipeSizeUp(ax412, 91, 0), up);
  EXPECT_EQ(piping.MainPipeSizeUp(ax412, 0, 31), up);

  // A heat-recovery unit checks its discharge pipe as well; AR4-18's is available.
  Cls_OutdoorUnit ar418(sample->IdOf("Tbl_OutdoorUnit", "AR4-18"));
  // A separate cache, so nothing loaded for the first unit can influence this one.
  LTOutdoorPipingCache hr;
  EXPECT_TRUE(hr.SizeUpDiameterMaterialAvailable(ar418));
  EXPECT_EQ(
      UnitFixture::Mm(hr.SizeUpDiameterForMainPipe(ar418), DiameterCapacityFld::Diameter3_CLS_REF),
      25.4);

  // The table's own texts.
  EXPECT_EQ(Cls_Diameter::GetAsInchString(true, 28.58), QStringLiteral("1 1/8\""));
  EXPECT_EQ(Cls_Diameter::GetAsMmString(true, 12.7), QStringLiteral("12.7"));
  // The count of 12 includes the 6 liquid sizes, as the gas list covers all diameters.
  EXPECT_EQ(Cls_Diameter::GetCachedSortedDiametersGas().Count(), 12);
  EXPECT_EQ(Cls_Diameter::GetCachedSortedDiametersLiquid().Count(), 6);
}
