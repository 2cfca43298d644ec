// Indoor unit records: defaults, checks, captions, removal, the class-level lists and the
// families.

#include <gtest/gtest.h>

#include <QStringList>

#include "IndoorTestSupport.h"
#include "catalog/DeviceOption.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PowerSupply.h"
#include "catalog/WaterCooled.h"
#include "db/BaseFactory.h"

using indoortest::AddIndoor;
using indoortest::AddRow;
using indoortest::IndoorDb;

namespace {

// The names are copied out before the list is released through ObjectList::ReleaseList. The
// caller's pointer is passed by reference for that, so a test must not use the list again after
// this call.
QStringList Names(std::unique_ptr<ObjectList>& list) {
  QStringList names;
  for (CTDbObject* o : list->As<CTDbObject>()) names << o->GetName();
  ObjectList::ReleaseList(list);
  return names;
}

// Counts by class, so the removal test can check one table after another in the same form. T needs
// a static CountAllRecords taking a bool.
template <class T>
int CountOf() {
  return T::CountAllRecords(false);
}

TEST(IndoorUnitRecord, NewUnitDefaultsAndCaptions) {
  IndoorDb t;
  // This unit is never stored, so the getters below show what construction alone leaves in it, not
  // values read back from a row.
  Cls_IndoorUnit u;
  EXPECT_EQ(u.GetMaxMixAirPercentage(), 100);
  EXPECT_EQ(u.GetMaxMixWaterPercentage(), 100);
  EXPECT_EQ(u.GetNominalHeatIndTemp(), 20);
  EXPECT_EQ(u.GetNominalCoolIndTemp(), 27);
  // The colour starts as a single blank, not as an empty string; code that tests for "no colour"
  // with isEmpty() would not recognise it.
  EXPECT_EQ(u.GetColor(), QStringLiteral(" "));
  EXPECT_TRUE(u.GetHasController());
  EXPECT_EQ(u.GetLiquidPipeSide(), 1);
  u.SetName(QStringLiteral("CSA50"));
  EXPECT_EQ(u.GetQualifier(), QStringLiteral("Indoor unit"));
  EXPECT_EQ(u.GetQualifiedName(), QStringLiteral("CSA50"));
}

TEST(IndoorUnitRecord, ChecksReportTheirConstraintMessages) {
  IndoorDb t;
  Cls_IndoorUnit u;
  u.SetSeries(QStringLiteral("AI"));
  u.SetHighFan(19);
  u.SetCapIndex(50);
  u.SetPIFanMotor(0.05);
  // Baseline for the cases below: with these four values every check passes and no message is
  // left, so a later failure can only come from the one field that a case spoils.
  EXPECT_TRUE(u.ChkHighFan(nullptr) && u.ChkSeries(nullptr) && u.ChkCapIndex(nullptr) &&
              u.ChkPIFanMotor(nullptr));
  EXPECT_EQ(t.messages.TakeError(), 0);

  struct Case {
    // Each case pairs a change to one field with the check of that same field, and names the
    // message number and parameter expected from it.
    std::function<void(Cls_IndoorUnit&)> spoil;
    std::function<bool(const Cls_IndoorUnit&)> check;
    int msg;
    const char* field;
  };
  const Case cases[] = {
      {[](Cls_IndoorUnit& x) { x.SetHighFan(0); },
       [](const Cls_IndoorUnit& x) { return x.ChkHighFan(nullptr); }, 20001, "HighFan"},
      {[](Cls_IndoorUnit& x) { x.SetPIFanMotor(0); },
       [](const Cls_IndoorUnit& x) { return x.ChkPIFanMotor(nullptr); }, 20001, "PIFanMotor"},
      {[](Cls_IndoorUnit& x) { x.SetCapIndex(-1); },
       [](const Cls_IndoorUnit& x) { return x.ChkCapIndex(nullptr); }, 20001, "CapIndex"},
      {[](Cls_IndoorUnit& x) { x.SetSeries(QString()); },
       [](const Cls_IndoorUnit& x) { return x.ChkSeries(nullptr); }, 20004, "Series"},
  };
  for (const Case& c : cases) {
    Cls_IndoorUnit x;
    // Every round starts again from the valid unit u. Without the copy the other fields would hold
    // their defaults rather than the values known to pass.
    x.CopyData(&u, false);
    c.spoil(x);
    EXPECT_FALSE(c.check(x)) << c.field;
    QString param;
    // The number tells the kind of failure: 20001 for a numeric field that is zero or negative,
    // 20004 for an empty text. The parameter carries the field's name, which the message text puts
    // in quotes.
    EXPECT_EQ(t.messages.TakeError(&param), c.msg) << c.field;
    EXPECT_EQ(param, QString::fromLatin1(c.field));
  }
  // The message reads with the field's caption.
  EXPECT_EQ(t.messages.Text(20001, {QStringLiteral("HighFan")}),
            QStringLiteral("\"HighFan\" must have a value greater than 0."));
}

TEST(IndoorUnitRecord, SoundPressureText) {
  IndoorDb t;
  auto u = AddIndoor(t.db, QStringLiteral("CSA50"));
  EXPECT_EQ(u->SoundPressureString(), QString());  // no documentation
  auto doc = t.db.Add<Cls_IndDocumentation>([&](Cls_IndDocumentation& d) { d.SetDevice(u.get()); });
  // A level of 0 counts as not given. 0 and 45 read "45", 40 and 0 read "40", two zeros give an
  // empty text, and two real levels are joined by a dash. Decimals show where there are some: 38.5
  // and 44 give "38.5-44".
  const struct {
    double low, high;
    const char* text;
  } cases[] = {{0, 45, "45"}, {40, 45, "40-45"}, {40, 0, "40"}, {0, 0, ""}, {38.5, 44, "38.5-44"}};
  for (const auto& c : cases) {
    doc->SetSoundLow(c.low);
    doc->SetSoundHigh(c.high);
    doc->Update();
    Cls_IndoorUnit fresh(u->GetID());  // the documentation is kept once read
    EXPECT_EQ(fresh.SoundPressureString(), QString::fromLatin1(c.text)) << c.low << " " << c.high;
  }
}

TEST(IndoorUnitRecord, CachedSeriesAndFamilyAreTheValuesRead) {
  IndoorDb t;
  auto stored = AddIndoor(t.db, QStringLiteral("WMA25"), QStringLiteral("WM"));
  // The unit is read again by its ID so that the cached values come from the stored row. The
  // series AI is not passed here; it is what AddIndoor gives a unit by itself.
  Cls_IndoorUnit u(stored->GetID());
  EXPECT_EQ(u.CachedSeries(), QStringLiteral("AI"));
  EXPECT_EQ(u.CachedFamily(), QStringLiteral("WM"));
  // Changing the family in memory leaves the cached one alone: the unit now has CS, yet
  // CachedFamily still answers WM, the value it was read with.
  u.SetFamily(QStringLiteral("CS"));
  EXPECT_EQ(u.CachedFamily(), QStringLiteral("WM"));
}

TEST(IndoorUnitRecord, RemoveTakesItsRowsAlong) {
  IndoorDb t;
  auto u = AddIndoor(t.db, QStringLiteral("CSA50"));
  auto keep = AddIndoor(t.db, QStringLiteral("CSA63"));
  auto out =
      t.db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& o) { o.SetName(QStringLiteral("AX4-08")); });
  auto opt = t.db.Add<Cls_IndOption>([](Cls_IndOption& o) { o.SetName(QStringLiteral("RCW-10")); });
  auto ps = t.db.Add<Cls_PowerSupply>([](Cls_PowerSupply& p) { p.SetName(QStringLiteral("V1")); });
  // Both units get the same set of dependent rows and share one outdoor unit, one option and one
  // power supply. After the removal a count of 1 therefore means that the rows of CSA63 survived
  // and those of CSA50 did not.
  for (Cls_IndoorUnit* x : {u.get(), keep.get()}) {
    t.db.Add<Cls_OICombination>([&](Cls_OICombination& c) {
      c.SetIndoorUnit(x);
      c.SetConnectedOutdoorDevice(out.get());
    });
    t.db.Add<Cls_DevOptCombination>([&](Cls_DevOptCombination& c) {
      c.SetDevice(x);
      c.SetDeviceOption(opt.get());
    });
    t.db.Add<Cls_NolraPSAllowed>([&](Cls_NolraPSAllowed& l) {
      l.SetDevice(x);
      l.SetPowerSupply(ps.get());
    });
    t.db.Add<Cls_IndDocumentation>([&](Cls_IndDocumentation& d) { d.SetDevice(x); });
    indoortest::AddHeader(t.db, *x, Cls_IndoorUnit::rtCoolHeader, {14, 19, 24});
  }
  int err = 0;
  // The call is made for its side effect of loading the capacity tables, so err is not looked at.
  // It has to come before Remove, or the last check of this test would find nothing loaded in any
  // case.
  u->GetTCoolCap(6, 19, err);  // loaded tables go as well

  u->Remove();
  EXPECT_EQ(CountOf<Cls_IndoorUnit>(), 1);
  EXPECT_EQ(CountOf<Cls_OICombination>(), 1);
  EXPECT_EQ(CountOf<Cls_DevOptCombination>(), 1);
  EXPECT_EQ(CountOf<Cls_NolraPSAllowed>(), 1);
  EXPECT_EQ(CountOf<Cls_IndDocumentation>(), 1);
  EXPECT_EQ(CountOf<Cls_IndTabularCap>(), 1);
  // The option and the power supply are shared records: removing a unit deletes the rows that link
  // it to them, but not the records themselves.
  EXPECT_EQ(CountOf<Cls_IndOption>(), 1);
  EXPECT_EQ(CountOf<Cls_PowerSupply>(), 1);
  EXPECT_FALSE(u->HasCapacities(true, false));
}

// Units: A applied (combined with an outdoor unit), B withdrawn, C a ventilation record,
// D combined only with a water-cooled unit, E without combinations.
class IndoorLists : public ::testing::Test {
protected:
  // The order of the Add calls matters, because a test below fetches D by the ID 4. A unit added
  // before D would shift that number. F and G are further applied units, with capacity indexes 40
  // and 20.
  void SetUp() override {
    ASSERT_TRUE(t.db.connected);
    auto out =
        t.db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& o) { o.SetName(QStringLiteral("AX4-08")); });
    auto water = t.db.Add<Cls_OutdoorUnitWaterCooled>(
        [](Cls_OutdoorUnitWaterCooled& o) { o.SetName(QStringLiteral("AW3-08")); });
    auto hux = t.db.Add<Cls_Hux>([](Cls_Hux& h) {
      h.SetName(QStringLiteral("RUX-080"));
      h.SetType(Cls_Hux::hkRux);
    });
    // The outdoor side is taken as a CTDbObject so that air-cooled and water-cooled units can both
    // be linked by the same helper.
    auto combine = [&](Cls_IndoorUnit& u, CTDbObject& o) {
      t.db.Add<Cls_OICombination>([&](Cls_OICombination& c) {
        c.SetIndoorUnit(&u);
        c.SetConnectedOutdoorDevice(&o);
      });
    };
    auto a = AddIndoor(t.db, QStringLiteral("A"), QStringLiteral("CS"), 63);
    combine(*a, *out);
    // A has two combinations, one of each kind, and must still appear just once in the lists.
    combine(*a, *water);
    auto b = t.db.Add<Cls_IndoorUnit>([](Cls_IndoorUnit& u) {
      u.SetName(QStringLiteral("B"));
      // The families of A, B and F are spelled CS, cs and Cs on purpose, so that the family search
      // has to ignore case.
      u.SetFamily(QStringLiteral("cs"));
      u.SetCapIndex(25);
      u.SetDeleted(true);
    });
    combine(*b, *out);
    auto c = t.db.Add<Cls_IndoorUnit>([&](Cls_IndoorUnit& u) {
      u.SetName(QStringLiteral("C"));
      u.SetFamily(QStringLiteral("CS"));
    });
    c->SetHux(hux.get());
    // C is combined with the same outdoor unit as A, so it cannot be a lack of combinations that
    // keeps it out of the lists.
    combine(*c, *out);
    auto d = AddIndoor(t.db, QStringLiteral("D"), QStringLiteral("CS"), 32);
    combine(*d, *water);
    auto e = AddIndoor(t.db, QStringLiteral("E"), QStringLiteral("WM"));
    auto f = AddIndoor(t.db, QStringLiteral("F"), QStringLiteral("Cs"), 40);
    combine(*f, *out);
    auto g = AddIndoor(t.db, QStringLiteral("G"), QStringLiteral("WM"), 20);
    combine(*g, *out);
  }
  IndoorDb t;
};

TEST_F(IndoorLists, RealAppliedAndAllowedIndoors) {
  // The three lists narrow step by step. The real units leave out C; the applied ones also drop D
  // and E, which have no combination with a Cls_OutdoorUnit; the allowed ones also drop the
  // withdrawn B.
  auto real = Cls_IndoorUnit::GetRealIndoors();
  EXPECT_EQ(Names(real), (QStringList{"A", "B", "D", "E", "F", "G"}));
  auto applied = Cls_IndoorUnit::GetAppliedIndoors();
  EXPECT_EQ(Names(applied), (QStringList{"A", "B", "F", "G"}));
  auto allowed = Cls_IndoorUnit::GetAllowedIndoors();
  EXPECT_EQ(Names(allowed), (QStringList{"A", "F", "G"}));

  std::unique_ptr<Cls_IndoorUnit> d =
      CTDbObject::Cast<Cls_IndoorUnit>(t.db.factory->CreateObject(Cls_IndoorUnit::kClassIndex, 4));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetName(), QStringLiteral("D"));
  // D does have a combination, but its partner is water-cooled, and that does not count here.
  EXPECT_TRUE(d->HasNoListedOutdoorCombination());
}

TEST_F(IndoorLists, UnitsOfAFamilyAscendByCapacityIndex) {
  // F with 40 comes before A with 63, although A was added first. B with 25 and D with 32 would
  // both precede them if withdrawn units or units with water-cooled partners were let in.
  auto cs = Cls_IndoorUnit::GetIndoorsOfFamily(QStringLiteral("cs"));
  EXPECT_EQ(Names(cs), (QStringList{"F", "A"}));
  // The series is compared without regard to case as well: "ai" finds G, whose series is AI. E is
  // of the same family but has no combination.
  auto wm = Cls_IndoorUnit::GetIndoorsOfFamily(QStringLiteral("WM"), QStringLiteral("ai"));
  EXPECT_EQ(Names(wm), (QStringList{"G"}));
  // A series that no unit has gives an empty list, not a null pointer.
  auto otherSeries = Cls_IndoorUnit::GetIndoorsOfFamily(QStringLiteral("WM"), QStringLiteral("XX"));
  EXPECT_TRUE(otherSeries->IsEmpty());
}

TEST(IndoorFamily, CachedFamilyByShortNameAndDescriptiveName) {
  IndoorDb t;
  // Two families share the short name AB, so that the search has to choose between them.
  auto gone = t.db.Add<Cls_IndFamily>([](Cls_IndFamily& f) {
    f.SetShort(QStringLiteral("AB"));
    f.SetName(QStringLiteral("Old"));
  });
  auto ab = t.db.Add<Cls_IndFamily>([](Cls_IndFamily& f) {
    f.SetShort(QStringLiteral("AB"));
    f.SetName(QStringLiteral("Cassette"));
  });
  auto bare = t.db.Add<Cls_IndFamily>([](Cls_IndFamily& f) { f.SetShort(QStringLiteral("XY")); });
  // Nothing cached yet: nothing found.
  EXPECT_EQ(Cls_IndFamily::CachedIndFamily(QStringLiteral("ab")), nullptr);
  CTBaseFactory* factory = t.db.factory.get();
  // GetCachedObject is called just to bring the three families into the cache, in this order; the
  // returned objects are not needed here.
  for (int id : {gone->GetID(), ab->GetID(), bare->GetID()})
    factory->GetCachedObject(Cls_IndFamily::kClassIndex, id);
  Cls_IndFamily* first = Cls_IndFamily::CachedIndFamily(QStringLiteral("ab"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetID(), gone->GetID());
  first->Remove();  // a family that is gone is passed over
  Cls_IndFamily* found = Cls_IndFamily::CachedIndFamily(QStringLiteral("aB"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetID(), ab->GetID());
  EXPECT_EQ(found->GetDescriptiveName(), QStringLiteral("AB - Cassette"));
  // Without a name there is no dash either: the descriptive name is then the bare short name.
  EXPECT_EQ(Cls_IndFamily::CachedIndFamily(QStringLiteral("xy"))->GetDescriptiveName(),
            QStringLiteral("XY"));
  // The whole short name has to match; "A" does not find AB.
  EXPECT_EQ(Cls_IndFamily::CachedIndFamily(QStringLiteral("A")), nullptr);

  Cls_IndFamily empty;
  EXPECT_FALSE(empty.ChkShort(nullptr));
  QString param;
  EXPECT_EQ(t.messages.TakeError(&param), 20004);
  EXPECT_EQ(param, QStringLiteral("Short"));
}

}  // namespace
