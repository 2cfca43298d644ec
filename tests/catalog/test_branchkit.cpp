/*
 * Checks how a branch kit is chosen from capacity, number of connections and pipe diameters, from
 * the bare rule up to the database. The first tests feed hand-made rows to ChooseBranchKit, which
 * needs no database. The next ones ask an outdoor unit's piping cache and a box for kits from the
 * sample catalogue, loaded once and shared by the fixture. The last ones store a few kits and
 * allowing rows in a catalogue of their own, to pin down first-branch limits, the resolving of
 * rows to kits, the kit lists, the field checks and removal.
 */
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "PipesSampleCatalog.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/BranchKitChoice.h"
#include "catalog/OutdoorPiping.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/WaterCooled.h"
#include "db/DbMessages.h"

using cattest::CatalogDb;

// ---------------------------------------------------------------------------------------------
// The two-pass choice on plain rows

namespace {

// Rows named by their index in the list; kit pointers are not needed by the choice.
LTKitRow Row(double limit, double maxSuction = 28.58, double maxIn = 100000, int conn = 2,
             int pipes = 2) {
  // With the defaults a row has two connections and two pipes, and takes pipes wider than Ask
  // requests by default, so only the limit decides between such rows. A case overrides just the
  // argument it is about.
  LTKitRow r;
  r.nConnections = conn;
  r.nNrOfPipes = pipes;
  r.nMaxLiquid = 15.88;
  r.nMaxSuction = maxSuction;
  // A two-pipe row has no discharge side, so its discharge diameter is 0; a three-pipe row takes
  // up to 22.22.
  r.nMaxDischarge = pipes == 3 ? 22.22 : 0;
  r.nMaxInCapIndex = maxIn;
  r.nLimit = limit;
  // The limit compared and the limit reported are separate fields, which differ for a first
  // branch. They are equal here because these tests check the chosen index and the flags, not the
  // reported figure.
  r.nReportedMaxCapIx = limit;
  return r;
}

LTKitRequest Ask(double total, double suction = 15.88, double largest = 0, int conn = 2,
                 double discharge = 0) {
  // The defaults ask for a branch that the default row accepts: two connections, narrow pipes and
  // a largest incoming branch of 0, which no row refuses. A discharge above 0 turns the request
  // into one for three-pipe kits.
  LTKitRequest q;
  q.nCapIxTotal = total;
  q.nCapIxLargestBranch = largest;
  q.nNbConnections = conn;
  q.nLiquid = 9.52;
  q.nGasSuction = suction;
  q.nGasDischarge = discharge;
  return q;
}

}  // namespace

// The choice first looks for the smallest sufficient limit among rows that also take the
// diameters, then falls back to capacity alone. With limits 200 (suction up to 19.05) and 290 (up
// to 28.58), a request of 150 with suction 22.22 passes over the first row and takes the second.
// If both rows stop at 19.05, the fallback returns the 200 row. The incoming-branch limit holds in
// both passes: 150 against 140 is refused even when diameters are ignored.
TEST(BranchKitChoice, Cases) {
  struct Case {
    const char* what;
    std::vector<LTKitRow> rows;
    LTKitRequest req;
    // Both are indices into the rows of the case, -1 for none. sizedUp names the row that capacity
    // alone would have given when the diameters forced a larger one; a row passed over because of
    // its incoming-branch limit is not reported there.
    int winner, sizedUp;
    // The flags tell why nothing was found. A missing connection count sets the pipe flag as well,
    // while a total above every limit sets none, so a winner of -1 with all flags false means too
    // little capacity.
    bool connNotFound, largestNotFound, pipesNotFound;
  } cases[] = {
      {"smallest sufficient limit",
       {Row(640), Row(200), Row(290)},
       Ask(250),
       2,
       -1,
       false,
       false,
       false},
      {"on the limit", {Row(640), Row(200), Row(290)}, Ask(200), 1, -1, false, false, false},
      {"just below the limit",
       {Row(640), Row(200), Row(290)},
       Ask(199.9),
       1,
       -1,
       false,
       false,
       false},
      {"above every limit",
       {Row(640), Row(200), Row(290)},
       Ask(640.1),
       -1,
       -1,
       false,
       false,
       false},
      {"equal limits: the earlier row",
       {Row(300), Row(290), Row(290)},
       Ask(100),
       1,
       -1,
       false,
       false,
       false},
      {"a suction the small kit cannot take: sized up",
       {Row(200, 19.05), Row(290, 28.58)},
       Ask(150, 22.22),
       1,
       0,
       false,
       false,
       false},
      {"no kit takes the suction: capacity alone",
       {Row(200, 19.05), Row(290, 19.05)},
       Ask(150, 22.22),
       0,
       -1,
       false,
       false,
       false},
      {"smallest row refuses the incoming branch, the larger takes it",
       {Row(200, 28.58, 140), Row(290)},
       Ask(150, 15.88, 150),
       1,
       -1,
       false,
       false,
       false},
      {"the same with the larger row first",
       {Row(290), Row(200, 28.58, 140)},
       Ask(150, 15.88, 150),
       0,
       -1,
       false,
       false,
       false},
      {"every row refuses the incoming branch",
       {Row(200, 28.58, 140), Row(290, 28.58, 140)},
       Ask(150, 15.88, 150),
       -1,
       -1,
       false,
       true,
       false},
      {"incoming branch refused in the capacity-only pass",
       {Row(200, 19.05, 140)},
       Ask(150, 22.22, 150),
       -1,
       -1,
       false,
       true,
       false},
      {"no row with that many connections",
       {Row(200), Row(290)},
       Ask(100, 15.88, 0, 4),
       -1,
       -1,
       true,
       false,
       true},
      {"no row of the pipe kind",
       {Row(200), Row(290)},
       Ask(100, 15.88, 0, 2, 12.7),
       -1,
       -1,
       false,
       false,
       true},
      {"three pipes",
       {Row(200), Row(290, 28.58, 100000, 2, 3)},
       Ask(100, 15.88, 0, 2, 12.7),
       1,
       -1,
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    // Names the case in each failure message, since all cases share the same expectations.
    SCOPED_TRACE(c.what);
    const LTKitChoice got = ChooseBranchKit(c.rows, c.req);
    EXPECT_EQ(got.nWinner, c.winner);
    EXPECT_EQ(got.nSizedUp, c.sizedUp);
    EXPECT_EQ(got.bNbConnNotFound, c.connNotFound);
    EXPECT_EQ(got.bCapIxLargestBranchNotFound, c.largestNotFound);
    EXPECT_EQ(got.bNbPipesNotFound, c.pipesNotFound);
  }
}

// The 200 row would win a request of 100, so a winner of 1 shows that it was skipped. The
// connection flag stays false because the remaining row has two connections.
TEST(BranchKitChoice, RowsLeftOutTakeNoPart) {
  std::vector<LTKitRow> rows{Row(200), Row(290)};
  rows[0].bTakesPart = false;
  const LTKitChoice got = ChooseBranchKit(rows, Ask(100));
  EXPECT_EQ(got.nWinner, 1);
  EXPECT_FALSE(got.bNbConnNotFound);
}

// ---------------------------------------------------------------------------------------------
// Selection below the outdoor units and boxes of the sample catalogue

namespace {

// Gathers what SelectHJ returns and what it writes through its reference arguments.
struct Selection {
  Cls_HeaderJoint* kit = nullptr;
  Cls_HeaderJoint* sizedUp = nullptr;
  // Starts at -1 because a failed selection is expected to report 0; an untouched value would
  // otherwise look like a correct answer.
  double maxCapIx = -1;
  bool connNotFound = false, largestNotFound = false, pipesNotFound = false;

  // A missing kit becomes "-", so the tables can state it as text and a null pointer is never
  // followed. Returning std::string also makes EXPECT_EQ compare characters instead of pointers.
  std::string Kit() const { return kit ? kit->GetName().toStdString() : "-"; }
  std::string SizedUp() const { return sizedUp ? sizedUp->GetName().toStdString() : "-"; }
};

}  // namespace

// Shares one loaded sample among its tests, which only read from it. Each test asserts sample->ok
// first, since an incomplete load would show up as wrong kits.
class SampleBranchKits : public ::testing::Test {
protected:
  static void SetUpTestSuite() { sample = new pipetest::SampleCatalog; }
  static void TearDownTestSuite() {
    // The sample holds the default factory and the registered engines, so it has to go before a
    // later test builds its own CatalogDb, which replaces both.
    delete sample;
    sample = nullptr;
  }

  // The kit for a branch below the sample unit szUnit.
  static Selection Outdoor(const char* szUnit, double total, double largest, int conn, bool first,
                           double liquid, double suction, double discharge) {
    Cls_OutdoorUnit unit(sample->IdOf("Tbl_OutdoorUnit", szUnit));
    // A new cache for each call, so no kit list resolved for one unit can reach the next case.
    LTOutdoorPipingCache piping;
    Selection s;
    // The kit pointers are read by the caller after unit and piping are gone. This works because
    // the kits belong to the object cache of the sample's factory and not to either of these
    // locals.
    s.kit =
        piping.SelectHJ(unit, total, largest, s.maxCapIx, conn, first, liquid, suction, discharge,
                        s.sizedUp, s.connNotFound, s.largestNotFound, s.pipesNotFound);
    return s;
  }

  static pipetest::SampleCatalog* sample;
};
pipetest::SampleCatalog* SampleBranchKits::sample = nullptr;

TEST_F(SampleBranchKits, BelowAnOutdoorUnit) {
  ASSERT_TRUE(sample->ok);
  // Each case runs the whole path from stored rows to kit. For a total of 150 with suction 22.22,
  // KJ-22 has the capacity (200) but not the diameter, so KJ-33 is returned with its limit of 290
  // and KJ-22 as the kit sized up from. Where a retry finds KH3-6, all flags are expected false:
  // the failed first attempt must leave no trace. With five connections the retry fails too and
  // the flags stay set.
  struct Case {
    const char* what;
    const char* unit;
    double total, largest;
    int conn;
    bool first;
    double liquid, suction, discharge;
    const char* kit;
    const char* sizedUp;
    double maxCapIx;
    bool connNotFound, largestNotFound, pipesNotFound;
  } cases[] = {
      {"joint by capacity", "AX4-08", 150, 80, 2, false, 9.52, 15.88, 0, "KJ-22", "-", 200, false,
       false, false},
      {"joint on its limit", "AX4-08", 200, 100, 2, false, 9.52, 15.88, 0, "KJ-22", "-", 200, false,
       false, false},
      {"joint above the small kit's limit", "AX4-08", 201, 100, 2, false, 9.52, 19.05, 0, "KJ-33",
       "-", 290, false, false, false},
      // After a sized-up main pipe the suction is more than KJ-22 takes.
      {"by diameters: sized up", "AX4-08", 150, 80, 2, false, 9.52, 22.22, 0, "KJ-33", "KJ-22", 290,
       false, false, false},
      {"no kit takes the diameters", "AX4-08", 150, 80, 2, false, 19.05, 38.1, 0, "KJ-22", "-", 200,
       false, false, false},
      {"first branch", "AX4-08", 150, 80, 2, true, 9.52, 15.88, 0, "KJ-22", "-", 200, false, false,
       false},
      {"first branch after a sized-up main pipe", "AX4-08", 150, 80, 2, true, 12.7, 22.22, 0,
       "KJ-33", "KJ-22", 290, false, false, false},
      // KJ-22 may not be the first branch of AX4-12.
      {"first branch, small joint not allowed", "AX4-12", 150, 80, 2, true, 9.52, 15.88, 0, "KJ-33",
       "-", 290, false, false, false},
      {"first branch above every first-branch limit", "AX4-08", 700, 80, 2, true, 9.52, 15.88, 0,
       "-", "-", 0, false, false, false},
      // KH-4 carries what its 22.22 mm suction carries: the 290 band.
      {"header", "AX4-08", 250, 100, 4, false, 9.52, 22.22, 0, "KH-4", "-", 290, false, false,
       false},
      {"header refuses a large incoming branch", "AX4-08", 250, 150, 4, false, 9.52, 22.22, 0, "-",
       "-", 0, false, true, false},
      {"no kit with that many connections", "AX4-08", 100, 50, 5, false, 9.52, 15.88, 0, "-", "-",
       0, true, false, true},
      {"heat recovery, three pipes", "AR4-08", 150, 80, 2, false, 9.52, 15.88, 12.7, "KJ3-22", "-",
       200, false, false, false},
      {"heat recovery, two pipes", "AR4-08", 150, 80, 2, false, 9.52, 15.88, 0, "KJ-22", "-", 200,
       false, false, false},
      // Only the three-pipe header has six connections: the retry with a discharge of 0.001 takes it.
      {"two pipes, six connections: retry", "AR4-08", 300, 120, 6, false, 9.52, 19.05, 0, "KH3-6",
       "-", 640, false, false, false},
      // Neither gas pipe given: the second retry gives a suction of 0.001 as well.
      {"liquid only, six connections: two retries", "AR4-08", 300, 120, 6, false, 9.52, 0, 0,
       "KH3-6", "-", 640, false, false, false},
      {"heat recovery, no kit with five connections", "AR4-08", 100, 50, 5, false, 9.52, 15.88, 0,
       "-", "-", 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Selection s =
        Outdoor(c.unit, c.total, c.largest, c.conn, c.first, c.liquid, c.suction, c.discharge);
    EXPECT_EQ(s.Kit(), c.kit);
    EXPECT_EQ(s.SizedUp(), c.sizedUp);
    EXPECT_EQ(s.maxCapIx, c.maxCapIx);
    EXPECT_EQ(s.connNotFound, c.connNotFound);
    EXPECT_EQ(s.largestNotFound, c.largestNotFound);
    EXPECT_EQ(s.pipesNotFound, c.pipesNotFound);
  }
}

TEST_F(SampleBranchKits, BelowABox) {
  ASSERT_TRUE(sample->ok);
  // One box serves all cases, so they also run against a kit list it has already resolved.
  Cls_BSBox box(sample->IdOf("Tbl_BSBox", "BSA-4"));
  // A box has neither a first-branch rule nor a pipe-kind flag, hence the shorter table. Limits
  // belong to the pairing of kit and device, not to the kit: KH-4 reports 300 here but 290 below
  // AX4-08.
  struct Case {
    const char* what;
    double total, largest;
    int conn;
    double liquid, gas, discharge;
    const char* kit;
    const char* sizedUp;
    double maxCapIx;
    bool connNotFound, largestNotFound;
  } cases[] = {
      {"joint by capacity", 100, 50, 2, 9.52, 15.88, 0, "KJ-22", "-", 200, false, false},
      {"joint by diameters", 100, 50, 2, 9.52, 22.22, 0, "KJ-33", "KJ-22", 290, false, false},
      // No pipe kind below a box: a discharge pipe no kit takes leaves the choice to capacity.
      {"discharge given", 100, 50, 2, 9.52, 15.88, 12.7, "KJ-22", "-", 200, false, false},
      {"header", 250, 100, 4, 9.52, 15.88, 0, "KH-4", "-", 300, false, false},
      {"header refuses the incoming branch", 250, 150, 4, 9.52, 15.88, 0, "-", "-", 0, false, true},
      {"no kit with six connections", 250, 100, 6, 9.52, 15.88, 0, "-", "-", 0, true, false},
      {"above every limit", 301, 100, 2, 9.52, 15.88, 0, "-", "-", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that no result of the previous case can pass for one of this
    // case.
    Selection s;
    s.kit = box.SelectHJ(c.total, c.largest, s.maxCapIx, c.conn, c.liquid, c.gas, c.discharge,
                         s.sizedUp, s.connNotFound, s.largestNotFound);
    EXPECT_EQ(s.Kit(), c.kit);
    EXPECT_EQ(s.SizedUp(), c.sizedUp);
    EXPECT_EQ(s.maxCapIx, c.maxCapIx);
    EXPECT_EQ(s.connNotFound, c.connNotFound);
    EXPECT_EQ(s.largestNotFound, c.largestNotFound);
  }
  EXPECT_EQ(&box.GetAllowedHJCombs(), &box.GetAllowedHJCombs()) << "resolved once";
}

// The order matters to the choice, because of two rows with equal limits the earlier one wins.
TEST_F(SampleBranchKits, KitListsResolvedInStoredOrder) {
  ASSERT_TRUE(sample->ok);
  Cls_OutdoorUnit unit(sample->IdOf("Tbl_OutdoorUnit", "AR4-08"));
  LTOutdoorPipingCache piping;
  std::vector<std::string> names;
  for (Cls_OHJCombination* c : piping.GetAllowedHJCombs(unit).As<Cls_OHJCombination>())
    names.push_back(c->v_model->GetName().toStdString());
  EXPECT_EQ(names,
            (std::vector<std::string>{"KJ3-22", "KJ3-33", "KJ3-46", "KH3-6", "KJ-22", "KJ-33"}));
  // Borrowed from the object cache.
  EXPECT_EQ(piping.GetAllowedHJCombs(unit).ItemAs<Cls_OHJCombination>(0)->v_model,
            sample->Cached<Cls_HeaderJoint>("Tbl_HeaderJoint", "KJ3-22"));

  // Kits applied with the outdoor units (derived tables aside): all eleven, KJ-100 only with
  // the three-module units.
  std::unique_ptr<ObjectList> applied = Cls_HeaderJoint::GetAppliedHeaders();
  EXPECT_EQ(applied->Count(), 11);
  ObjectList::ReleaseList(applied);
}

// ---------------------------------------------------------------------------------------------
// Small catalogues

namespace {

// Leaves the connections at their default of 2 and takes wider pipes than the tests below request,
// so there the limits decide. The kit stays stored when the returned object is dropped.
std::unique_ptr<Cls_HeaderJoint> AddKit(CatalogDb& db, const char* name, bool deleted = false) {
  return db.Add<Cls_HeaderJoint>([&](Cls_HeaderJoint& k) {
    k.SetName(QString::fromLatin1(name));
    k.SetMaxLiquidDiameter(12.7);
    k.SetMaxSuctionDiameter(28.58);
    k.SetDeleted(deleted);
  });
}

// Stores the row that allows kit below unit: maxCap is the limit for ordinary branches, maxFCap
// the one for a first branch, and first tells whether the kit may be one. Kit and unit must be
// stored before, as the row refers to them. Callers may drop the result, since the row stays in
// the database.
std::unique_ptr<Cls_OHJCombination> Allow(CatalogDb& db, Cls_HeaderJoint* kit,
                                          Cls_ConnectedOutdoorDevice* unit, double maxCap,
                                          double maxFCap, bool first) {
  return db.Add<Cls_OHJCombination>([&](Cls_OHJCombination& c) {
    c.SetHeaderJoint(kit);
    c.SetConnectedOutdoorDevice(unit);
    c.SetMaxCapIndex(maxCap);
    c.SetMaxFCapIndex(maxFCap);
    c.SetFirstInPiping(first);
  });
}

}  // namespace

TEST(BranchKit, FirstBranchComparesItsOwnLimitButReportsTheOrdinaryOne) {
  // Declared first and therefore destroyed last, so the stored objects below go while the default
  // factory still exists.
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto unit = db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& u) { u.SetName(QStringLiteral("U")); });
  auto small = AddKit(db, "S");
  auto large = AddKit(db, "L");
  Allow(db, small.get(), unit.get(), 200, 0, false);
  // Two different limits on one row: 240 as a first branch fits under 250, yet the reported figure
  // is the ordinary 400.
  Allow(db, large.get(), unit.get(), 400, 250, true);

  LTOutdoorPipingCache piping;
  Selection s;
  s.kit = piping.SelectHJ(*unit, 240, 0, s.maxCapIx, 2, true, 9.52, 15.88, 0, s.sizedUp,
                          s.connNotFound, s.largestNotFound, s.pipesNotFound);
  EXPECT_EQ(s.Kit(), "L");
  EXPECT_EQ(s.maxCapIx, 400);
  // 260 is below the ordinary limit of 400 but above the first-branch limit of 250, so a kit
  // returned here would mean that the wrong limit was compared.
  s.kit = piping.SelectHJ(*unit, 260, 0, s.maxCapIx, 2, true, 9.52, 15.88, 0, s.sizedUp,
                          s.connNotFound, s.largestNotFound, s.pipesNotFound);
  EXPECT_EQ(s.kit, nullptr) << "above the first-branch limit";
  s.kit = piping.SelectHJ(*unit, 150, 0, s.maxCapIx, 2, false, 9.52, 15.88, 0, s.sizedUp,
                          s.connNotFound, s.largestNotFound, s.pipesNotFound);
  EXPECT_EQ(s.Kit(), "S") << "an ordinary branch ignores the first-branch rule";
  EXPECT_EQ(s.maxCapIx, 200);

  // The unit answers through its own piping cache, which its cache clearing empties.
  s.kit = unit->SelectHJ(240, 0, s.maxCapIx, 2, true, 9.52, 15.88, 0, s.sizedUp, s.connNotFound,
                         s.largestNotFound, s.pipesNotFound);
  EXPECT_EQ(s.Kit(), "L");
  EXPECT_EQ(unit->GetAllowedHJCombs().Count(), 2);
  // After clearing, the list has to be built again from the stored rows; a count of 2 shows it
  // neither stays empty nor holds the rows twice.
  unit->ClearCache();
  EXPECT_EQ(unit->GetAllowedHJCombs().Count(), 2);
}

TEST(BranchKit, RowsNamingNoKitOfTheCatalogueAreDropped) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto kit = AddKit(db, "K");
  auto rows = std::make_unique<ObjectList>();
  auto* good = new Cls_BHJCombination;
  good->SetHeaderJoint(kit.get());
  auto* missing = new Cls_BHJCombination;
  // The reference is written field by field because no kit with ID 999 exists that could be handed
  // to SetHeaderJoint. The third row keeps no reference at all.
  missing->SetIntegerValue(BHJCombinationFld::HeaderJoint_CLS_REF, Cls_HeaderJoint::kClassIndex);
  missing->SetIntegerValue(BHJCombinationFld::HeaderJoint_OBJ_REF, 999);
  auto* none = new Cls_BHJCombination;
  // The good row stands between the two bad ones, so rows are dropped both before and after it.
  rows->Add(missing);
  rows->Add(good);
  rows->Add(none);
  // Takes over the list and its rows. Afterwards only good may be used, as the other two pointers
  // belong to dropped rows.
  std::unique_ptr<ObjectList> resolved =
      ResolveKitRows(std::move(rows), BHJCombinationFld::HeaderJoint_CLS_REF);
  ASSERT_EQ(resolved->Count(), 1);
  EXPECT_EQ(resolved->Items(0), good);
  // The kit is expected to be the factory's cached record, not the object the test itself holds in
  // kit.
  EXPECT_EQ(good->v_model, db.factory->GetCachedObject(Cls_HeaderJoint::kClassIndex, kit->GetID()));
  ObjectList::ReleaseList(resolved);
}

// Four kits separate the two lists: applied kits are those some plain outdoor unit allows,
// withdrawn ones included, and allowed kits leave out the withdrawn. A kit known only to a
// water-cooled unit, or to none, appears in neither.
TEST(BranchKit, AppliedAndAllowedHeaders) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  auto unit = db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& u) { u.SetName(QStringLiteral("U")); });
  auto water = db.Add<Cls_OutdoorUnitWaterCooled>(
      [](Cls_OutdoorUnitWaterCooled& u) { u.SetName(QStringLiteral("W")); });
  auto used = AddKit(db, "USED");
  auto withdrawn = AddKit(db, "WITHDRAWN", true);
  auto waterOnly = AddKit(db, "WATER");
  AddKit(db, "UNUSED");
  Allow(db, used.get(), unit.get(), 200, 0, false);
  Allow(db, withdrawn.get(), unit.get(), 200, 0, false);
  Allow(db, waterOnly.get(), water.get(), 200, 0, false);

  // Takes ownership of the list and copies the names out before releasing it, so the result does
  // not depend on the kits.
  auto names = [](std::unique_ptr<ObjectList> lst) {
    std::vector<std::string> n;
    for (Cls_HeaderJoint* k : lst->As<Cls_HeaderJoint>()) n.push_back(k->GetName().toStdString());
    ObjectList::ReleaseList(lst);
    return n;
  };
  EXPECT_EQ(names(Cls_HeaderJoint::GetAppliedHeaders()),
            (std::vector<std::string>{"USED", "WITHDRAWN"}));
  EXPECT_EQ(names(Cls_HeaderJoint::GetAllowedHeaders()), (std::vector<std::string>{"USED"}));
}

TEST(BranchKit, ChecksRemoveAndName) {
  CatalogDb db;
  ASSERT_TRUE(db.connected);
  CTRecordingDbMessageSink sink;
  IDbMessageSink* previous = CTDbMessages::SetSink(&sink);
  Cls_HeaderJoint k;
  k.SetName(QStringLiteral("KJ-1"));
  EXPECT_TRUE(k.ChkEquivalentLength(nullptr)) << "0.5 m by default";
  EXPECT_TRUE(k.ChkConnections(nullptr)) << "2 by default";
  // Both values lie just outside what is accepted: the length must be above 0 and a kit needs more
  // than one connection.
  k.SetEquivalentLength(0);
  k.SetConnections(1);
  EXPECT_FALSE(k.ChkEquivalentLength(nullptr));
  EXPECT_FALSE(k.ChkConnections(nullptr));
  // Restored before the ASSERT below, which leaves the test on failure and would otherwise keep a
  // destroyed local sink installed.
  CTDbMessages::SetSink(previous);
  // Exactly two entries also proves that the passing checks reported nothing, and the lines below
  // index both.
  ASSERT_EQ(sink.Entries().size(), 2u);
  EXPECT_EQ(sink.Entries()[0].nMsg, 20001);
  EXPECT_EQ(sink.Entries()[0].params, QStringList{QStringLiteral("EquivalentLength")});
  EXPECT_EQ(sink.Entries()[1].nMsg, 20007);
  EXPECT_EQ(sink.Entries()[1].params, QStringList{QStringLiteral("Connections")});
  EXPECT_EQ(k.GetQualifiedName(), QStringLiteral("KJ-1"));

  // Removing a kit removes the rows that allow it, and the kit.
  auto unit = db.Add<Cls_OutdoorUnit>([](Cls_OutdoorUnit& u) { u.SetName(QStringLiteral("U")); });
  auto box = db.Add<Cls_BSBox>([](Cls_BSBox& b) { b.SetName(QStringLiteral("B")); });
  auto kit = AddKit(db, "K");
  auto other = AddKit(db, "O");
  Allow(db, kit.get(), unit.get(), 200, 0, false);
  Allow(db, other.get(), unit.get(), 200, 0, false);
  db.Add<Cls_BHJCombination>([&](Cls_BHJCombination& c) {
    c.SetBSBox(box.get());
    c.SetHeaderJoint(kit.get());
  });
  // K is allowed by one unit row and one box row, O by one unit row. Removing K must leave O's
  // row, no box row and only the kit O; the local k was never inserted and does not count.
  kit->Remove();
  EXPECT_EQ(Cls_OHJCombination::CountAllRecords(false), 1);
  EXPECT_EQ(Cls_BHJCombination::CountAllRecords(false), 0);
  EXPECT_EQ(Cls_HeaderJoint::CountAllRecords(false), 1);
}
