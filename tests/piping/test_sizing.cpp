// Pipe and branch-kit sizing on a small catalogue written in the test.
//
// Diameters (mm, catalogue text): liquid 6.35 "6.4", 9.52 "9.5", 12.7 "12.7", 15.88 "15.9"
// (cannot be supplied); gas only 19.05 "19.1", 22.22 "22.2", 28.58 "28.6", 34.92 "34.9"
// (cannot be supplied).
//
// "HP" (connections 9.52/19.05/15.88, size-up above 90 m or 50 m height):
//   bands 60: 6.35/12.7/9.52, 120: 9.52/15.88/12.7, 200: 9.52/19.05/15.88,
//         300: 12.7/22.22/19.05; size-up row 12.7/22.22/19.05 (the one-size-up ceiling).
// "NS" (no size-up row; its last band is the ceiling: 19.05/34.92):
//   bands 50: -/12.7, 100: 9.52/28.58, 200: 15.88/19.05, 300: 19.05/34.92.
// "NM": band 200: 9.52/19.05; its size-up row names a liquid pipe that cannot be supplied.
// Kits below HP: joints "JS" (9.52/19.05, up to 100), "JL" (12.7/28.58, up to 300), header
// "H4" (4 connections, 12.7/28.58, up to 300, branches up to 100); all two-pipe.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SmallProject.h"
#include "base/Units.h"
#include "catalog/BranchKit.h"
#include "catalog/DiameterText.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "piping/PipingSizing.h"
#include "project/PipingUnitText.h"

using pipetest::SmallProject;

namespace {

// A test project with its own catalogue, filled by the constructor before a test adds a system. A
// test calls Sys, adds units with IU, Box or Header, then runs Calc and reads the nodes. The raw
// pointers to catalogue records stay valid as long as the fixture lives, because the catalogue
// vector owns the records.
struct SizingFixture : SmallProject {
  SizingFixture() {
    const struct {
      double mm;
      const char* text;
      bool liquid, available;
    } ds[] = {{6.35, "6.4", true, true},    {9.52, "9.5", true, true},
              {12.7, "12.7", true, true},   {15.88, "15.9", true, false},
              {19.05, "19.1", false, true}, {22.22, "22.2", false, true},
              {28.58, "28.6", false, true}, {34.92, "34.9", false, false}};
    // The diameters come first, because Band looks them up in diam. The keys are doubles and are
    // matched exactly, so a band has to use the same literal as this table; at() throws for a size
    // that is not listed.
    for (const auto& d : ds) {
      auto* r = Cat<Cls_Diameter>([&](Cls_Diameter& x) {
        x.SetDiameter(d.mm);
        x.SetMMString(QString::fromUtf8(d.text));
        x.SetInchString(DiameterInchText(d.mm));
        x.SetIsLiquid(d.liquid);
        x.SetIsAvailable(d.available);
      });
      diam[d.mm] = r;
    }
    hp = OutUnit("HP", 1, 9.52, 19.05, 15.88);
    Band(hp, 60, 6.35, 12.7, 9.52);
    Band(hp, 120, 9.52, 15.88, 12.7);
    Band(hp, 200, 9.52, 19.05, 15.88);
    Band(hp, 300, 12.7, 22.22, 19.05);
    // The size-up row is marked by its flag and not by a capacity, hence the limit 0.
    Band(hp, 0, 12.7, 22.22, 19.05, true);
    ns = OutUnit("NS", 1, 9.52, 19.05, 0);
    // The liquid size 0 leaves the reference unset, which gives the test of one size up a band
    // without a liquid pipe.
    Band(ns, 50, 0, 12.7);
    // The gas size falls from 28.58 here to 19.05 in the next band on purpose of the cases: each
    // NS band meets a different reason for refusing or allowing a step.
    Band(ns, 100, 9.52, 28.58);
    Band(ns, 200, 15.88, 19.05);
    Band(ns, 300, 19.05, 34.92);
    nm = OutUnit("NM", 1, 9.52, 19.05, 0);
    Band(nm, 200, 9.52, 19.05);
    Band(nm, 0, 15.88, 22.22, 0, true);
    // The last two numbers are the limit for the total capacity and the limit for a single branch.
    // For the joints 100000 lies far above any capacity used here, so only H4 with its 100 can
    // fail on a branch.
    js = Kit(hp, "JS", 2, 9.52, 19.05, 0, 100, 100000);
    jl = Kit(hp, "JL", 2, 12.7, 28.58, 0, 300, 100000);
    h4 = Kit(hp, "H4", 4, 12.7, 28.58, 0, 300, 100);
    // Units up to 50 have pipes 6.35/12.7, larger ones 9.52/15.88. A test picks the capacity both
    // for the sum on the joints and for these connection sizes.
    for (int ci : {25, 50, 80, 100, 125}) {
      indoor[ci] = Cat<Cls_IndoorUnit>([&](Cls_IndoorUnit& u) {
        u.SetName(QStringLiteral("IU%1").arg(ci));
        u.SetCapIndex(ci);
        u.SetPipLiquid(ci <= 50 ? 6.35 : 9.52);
        u.SetPipGas(ci <= 50 ? 12.7 : 15.88);
      });
    }
  }

  // Fills the record before inserting it, so that the stored data is complete. The returned
  // pointer survives growth of the vector, since only the owning pointers move and not the
  // records.
  template <class T, class F>
  T* Cat(F&& f) {
    auto o = std::make_unique<T>();
    f(*o);
    o->Insert();
    T* p = o.get();
    catalogue.push_back(std::move(o));
    return p;
  }
  Cls_OutdoorUnit* OutUnit(const char* name, int family, double liq, double gas, double disch) {
    return Cat<Cls_OutdoorUnit>([&](Cls_OutdoorUnit& u) {
      u.SetName(QString::fromUtf8(name));
      u.SetFamily(family);
      u.SetLiquidPipes(liq);
      u.SetGasPipes(gas);
      u.SetDischargePipes(disch);
      u.SetLengthForSizeUpMain(90);
      u.SetHeightDiffSizeUpMainOUAbove(50);
    });
  }
  // Adds one row of the unit's diameter table. A size of 0 means that the row names no pipe of
  // that kind, so diam is not asked for it.
  void Band(Cls_OutdoorUnit* u, double maxCap, double liq, double gas, double disch = 0,
            bool sizeUp = false) {
    Cat<Cls_DiameterCapacity>([&](Cls_DiameterCapacity& r) {
      r.SetMaxCap(maxCap);
      r.SetIsSizeUp(sizeUp);
      if (liq) r.SetDiameter(diam.at(liq));
      if (gas) r.SetDiameter2(diam.at(gas));
      if (disch) r.SetDiameter3(diam.at(disch));
      r.SetConnectedOutdoorDevice(u);
    });
  }
  // Makes two records: the kit itself, and the combination that offers it below the given outdoor
  // unit up to maxCap. Without the second one the sizing would not find the kit for that unit. A
  // discharge size of 0 makes it a two-pipe kit.
  Cls_HeaderJoint* Kit(Cls_OutdoorUnit* u, const char* name, int conn, double liq, double suc,
                       double disch, double maxCap, double maxIn) {
    auto* k = Cat<Cls_HeaderJoint>([&](Cls_HeaderJoint& x) {
      x.SetName(QString::fromUtf8(name));
      x.SetConnections(conn);
      x.SetNrOfPipes(disch ? 3 : 2);
      x.SetMaxLiquidDiameter(liq);
      x.SetMaxSuctionDiameter(suc);
      x.SetMaxDischargeDiameter(disch);
      x.SetEquivalentLength(0.5);
      x.SetMaxInCapIndex(maxIn);
    });
    Cat<Cls_OHJCombination>([&](Cls_OHJCombination& r) {
      r.SetMaxCapIndex(maxCap);
      r.SetMaxFCapIndex(maxCap);
      r.SetFirstInPiping(true);
      r.SetHeaderJoint(k);
      r.SetConnectedOutdoorDevice(u);
    });
    return k;
  }
  // The cached record the sizing works with.
  template <class T>
  T* Cached(T* pRecord) {
    // The cached object is a different one from the record in the catalogue vector, with the same
    // class and id. Tests that compare model pointers, or change a limit the sizing should see,
    // have to use this one.
    return dynamic_cast<T*>(db.factory->GetCachedObject(pRecord->TableIndex(), pRecord->GetID()));
  }

  // A system of the given family and model.
  Cls_DuvOutPlacement* Sys(Cls_OutdoorUnit* pModel, int nFamily = 1) {
    // With a null model the system keeps no outdoor device, which is the starting point of the
    // test without kits and messages.
    Cls_DuvOutPlacement* s = System();
    s->SetFamily(nFamily);
    if (pModel) s->SetDevice(pModel);
    s->Update();
    return s;
  }
  // Capacity 0 leaves the unit without a model. Other values must be among 25, 50, 80, 100 and
  // 125, or at() throws.
  template <class T = Cls_DuvIndPlacement>
  T* IU(const QString& szName, Cls_DuvDevicePlacement* pParent, int nCapIx) {
    T* u = Unit<T>(szName, pParent);
    if (nCapIx) u->SetDevice(indoor.at(nCapIx));
    u->Update();
    return u;
  }
  // The tree must exist before it is sized. Rebuilding an already loaded tree keeps its nodes, so
  // node pointers and marks such as v_mustSizeUp that a test sets between two runs are still there
  // for the second one.
  void Calc(bool bVerbose = false) {
    CTPipingTree::RebuildPipingTree(sys);
    CTPipingSizing::CalculatePipingTree(sys, nullptr, bVerbose);
  }
  QString Diam(const QString& szNode, bool bVerbose = false) {
    return Node(szNode)->PipingDiamStr(bVerbose);
  }
  // Returns a copy, so a list read once is not affected when a test clears the node's strings
  // before the next run.
  QStringList Lines(Cls_DuvPipingNode* n) { return *n->GetVerboseStrings(); }

  std::vector<std::unique_ptr<CTDbObject>> catalogue;
  std::map<double, Cls_Diameter*> diam;
  std::map<int, Cls_IndoorUnit*> indoor;
  Cls_OutdoorUnit* hp = nullptr;
  Cls_OutdoorUnit* ns = nullptr;
  Cls_OutdoorUnit* nm = nullptr;
  Cls_HeaderJoint* js = nullptr;
  Cls_HeaderJoint* jl = nullptr;
  Cls_HeaderJoint* h4 = nullptr;
};

// Liquid, suction and discharge in millimetres, compared exactly. That works because the sizing
// passes on catalogue values and does not calculate new ones.
struct Diams {
  double liq, suc, dis;
  bool operator==(const Diams&) const = default;
};
// Lets a failed comparison print the sizes, for example 9.52/19.05/0, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Diams& d) {
  return os << d.liq << "/" << d.suc << "/" << d.dis;
}

// A 0 in the result stands for a line the node does not have, so an indoor unit on a two-pipe
// system gives 9.52/15.88/0.
Diams Of(const Cls_DuvPipingNode* n) {
  return {n->v_pipLiqDiam, n->v_pipGasSuctionDiam, n->v_pipGasDischargeDiam};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Diameters for a capacity index

TEST(PipingSizing, MainPipeTakesTheSizeUpRowOnlyWhenARuleAsksAndTheMaterialExists) {
  SizingFixture f;
  ASSERT_TRUE(f.db.connected);
  struct Case {
    const char* what;
    const char* unit;
    double length, height, heightRule;
    bool sizedUp;
    Diams expected;
  } cases[] = {
      {"length above the limit", "HP", 90.5, 0, 50, true, {12.7, 22.22, 19.05}},
      {"length at the limit", "HP", 90, 0, 50, false, {9.52, 19.05, 15.88}},
      {"height above the rule", "HP", 10, 50.5, 50, true, {12.7, 22.22, 19.05}},
      {"height at the rule", "HP", 10, 50, 50, false, {9.52, 19.05, 15.88}},
      {"height rule 0 never applies", "HP", 10, 500, 0, false, {9.52, 19.05, 15.88}},
      {"no size-up material", "NM", 200, 0, 50, false, {9.52, 19.05, 0}},
      {"no size-up row", "NS", 200, 100, 50, false, {9.52, 19.05, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cls_OutdoorUnit* u = f.Cached(std::string(c.unit) == "HP"   ? f.hp
                                  : std::string(c.unit) == "NM" ? f.nm
                                                                : f.ns);
    // The limit is set on the cached unit because the same object is passed to the calculation
    // below. The length limit stays at the 90 from OutUnit, and both limits have to be exceeded,
    // not just reached.
    u->SetHeightDiffSizeUpMainOUAbove(c.heightRule);
    Diams d{-1, -1, -1};
    bool didL = true, didG = true;
    // The fifth argument asks for the main pipe, and the result then says whether it was sized up.
    // The main pipe starts from the unit's connections and not from a band: capacity 100 would
    // give 9.52/15.88/12.7 on HP, but 9.52/19.05/15.88 is expected. For NM the whole row is
    // dropped because of its liquid pipe, although its gas pipe 22.22 can be supplied.
    EXPECT_EQ(Cls_DuvPipingNode::GetPipingDiameters(u, 100, c.length, c.height, true, false, d.liq,
                                                    d.suc, d.dis, didL, didG),
              c.sizedUp);
    EXPECT_EQ(d, c.expected);
  }
}

TEST(PipingSizing, BandsAtAndBetweenTheirLimits) {
  SizingFixture f;
  Cls_OutdoorUnit* hp = f.Cached(f.hp);
  // A band includes its own limit: 60 still gets the first row and 60.01 the second. A value
  // between two limits takes the next higher band, so 150 uses the row for 200. Above the last
  // limit nothing is found and the sizes are set to 0.
  struct Case {
    double capIx;
    bool found;
    Diams expected;
  } cases[] = {
      {0, true, {6.35, 12.7, 9.52}},      {60, true, {6.35, 12.7, 9.52}},
      {60.01, true, {9.52, 15.88, 12.7}}, {120, true, {9.52, 15.88, 12.7}},
      {150, true, {9.52, 19.05, 15.88}},  {300, true, {12.7, 22.22, 19.05}},
      {300.5, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capIx);
    // The start values cannot occur as sizes, so an output that was left unwritten shows up in the
    // comparison.
    Diams d{-1, -1, -1};
    bool didL = false, didG = false;
    EXPECT_EQ(Cls_DuvPipingNode::GetPipingDiameters(hp, c.capIx, 0, 0, false, false, d.liq, d.suc,
                                                    d.dis, didL, didG),
              c.found);
    EXPECT_EQ(d, c.expected);
  }
  // Nonzero on entry, so that the zeros expected for a missing unit must have been written by the
  // call.
  double l = 1, s = 1, d = 1;
  bool a = false, b = false;
  EXPECT_FALSE(
      Cls_DuvPipingNode::GetPipingDiameters(nullptr, 10, 0, 0, false, false, l, s, d, a, b));
  EXPECT_EQ((Diams{l, s, d}), (Diams{0, 0, 0}));
}

TEST(PipingSizing, OneSizeUpAndEachReasonToDropIt) {
  SizingFixture f;
  // Liquid and gas step up independently, and discharge stays as the band gives it. HP at 150
  // starts from 9.52/19.05/15.88 and reaches 12.7/22.22, exactly the ceiling. HP at 250 starts
  // there, and the next sizes 15.88 and 28.58 lie above it. NS at 200 has no liquid size after
  // 15.88, while its gas goes from 19.05 to 22.22.
  struct Case {
    const char* what;
    bool hp;
    double capIx;
    Diams expected;
    bool didLiq, didGas;
  } cases[] = {
      {"liquid up; the next gas cannot be supplied", true, 50, {9.52, 12.7, 9.52}, true, false},
      {"up to the ceiling", true, 150, {12.7, 22.22, 15.88}, true, true},
      {"next above the ceiling", true, 250, {12.7, 22.22, 19.05}, false, false},
      {"no liquid record", false, 50, {0, 12.7, 0}, false, false},
      {"next gas cannot be supplied", false, 100, {12.7, 28.58, 0}, true, false},
      {"last liquid of the list", false, 200, {15.88, 22.22, 0}, false, true},
      {"liquid not in the liquid list; last gas", false, 300, {19.05, 34.92, 0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Diams d{-1, -1, -1};
    bool didL = false, didG = false;
    // The result is true even where neither pipe was enlarged: it reports that a band was found,
    // and the two flags report the steps.
    EXPECT_TRUE(Cls_DuvPipingNode::GetPipingDiameters(
        f.Cached(c.hp ? f.hp : f.ns), c.capIx, 0, 0, false, true, d.liq, d.suc, d.dis, didL, didG));
    EXPECT_EQ(d, c.expected);
    EXPECT_EQ(didL, c.didLiq);
    EXPECT_EQ(didG, c.didGas);
  }
}

TEST(PipingSizing, HasSizeUpDiameterForMainPipeComparesWithTheUnitsConnections) {
  SizingFixture f;
  EXPECT_TRUE(
      Cls_DuvPipingNode::HasSizeUpDiameterForMainPipe(f.Cached(f.hp), true));  // 22.22 > 19.05
  EXPECT_TRUE(
      Cls_DuvPipingNode::HasSizeUpDiameterForMainPipe(f.Cached(f.hp), false));  // 12.7 > 9.52
  // The gas size 22.22 in NM's row is larger than the connection 19.05, yet the answer is no,
  // since the liquid pipe of the same row cannot be supplied.
  EXPECT_FALSE(Cls_DuvPipingNode::HasSizeUpDiameterForMainPipe(f.Cached(f.nm), true));
  EXPECT_FALSE(Cls_DuvPipingNode::HasSizeUpDiameterForMainPipe(f.Cached(f.ns), true));
  EXPECT_FALSE(Cls_DuvPipingNode::HasSizeUpDiameterForMainPipe(nullptr, true));
}

// ---------------------------------------------------------------------------------------------
// Lines and diameters over the tree

TEST(PipingSizing, MainPipeCarriesTheLinesFoundBelowIt) {
  struct Case {
    const char* what;
    int family;
    int kind;  // 0 nothing, 1 indoor unit, 2 hydrobox, 3 BS box, 4 BS box and indoor unit
    bool suction, discharge;
  } cases[] = {
      {"nothing connected", 1, 0, false, false},
      {"indoor unit", 1, 1, true, false},
      {"hydrobox on a heating-only unit", 3, 2, false, true},
      {"BS box", 0, 3, true, true},
      {"heat recovery with a BS box and an indoor unit", 0, 4, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SizingFixture f;
    Cls_DuvOutPlacement* s = f.Sys(f.hp, c.family);
    // Kind 4 adds the unit and then the box, so the main pipe has to collect lines through a
    // joint. A box brings both gas lines even with nothing connected below it.
    if (c.kind == 1 || c.kind == 4) f.IU("u", s, 50);
    if (c.kind == 2) f.IU<Cls_DuvHydroboxPlacement>("u", s, 80);
    if (c.kind >= 3) f.Box("b", s);
    f.Calc();
    Cls_DuvPipingNode* top = f.Top();
    EXPECT_TRUE(top->v_hasPipLiq);
    EXPECT_EQ(top->v_hasPipGasSuction, c.suction);
    EXPECT_EQ(top->v_hasPipGasDischarge, c.discharge);
    // A diameter must be set exactly where the line exists: a size without its line, or a line
    // without its size, fails here.
    EXPECT_EQ(top->v_pipGasSuctionDiam != 0, c.suction);
    EXPECT_EQ(top->v_pipGasDischargeDiam != 0, c.discharge);
    // The single gas line of the hydrobox counts as discharge here, so its suction flag has to
    // stay off.
    if (c.kind == 2) {
      EXPECT_FALSE(f.Node("u")->v_hasPipGasSuction);
      EXPECT_TRUE(f.Node("u")->v_hasPipGasDischarge);
      EXPECT_EQ(f.Node("u")->v_pipGasDischargeDiam, 15.88);
    }
    if (c.kind >= 3) {
      EXPECT_TRUE(f.Node("b")->v_hasPipGasSuction);
      EXPECT_TRUE(f.Node("b")->v_hasPipGasDischarge);
    }
  }
}

TEST(PipingSizing, IndoorUnitOnTheOutdoorUnitKeepsItsOwnPipesUnlessTheMainPipeIsSizedUp) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp);
  Cls_DuvIndPlacement* u = f.IU("u", s, 80);
  f.Calc(true);
  // The unit's own gas pipe 15.88 is kept although the main pipe is 19.05. The difference is what
  // sets the reducing joint and adds the star to the short text.
  EXPECT_EQ(Of(f.Node("u")), (Diams{9.52, 15.88, 0}));
  EXPECT_TRUE(f.Node("u")->v_needsReducingJoint);  // 15.88 against the unit's 19.05
  EXPECT_EQ(f.Diam("u"), QStringLiteral("9.5x15.9 *"));
  EXPECT_EQ(f.Diam("u", true), QStringLiteral("9.5 (liquid) x 15.9 (gas) - reducing joint needed"));
  EXPECT_TRUE(f.Lines(f.Top()).contains(SizingText(SizingMsg::IndoorOnOutdoor)));
  EXPECT_FALSE(f.Top()->v_mustSizeUp);

  // The longest equivalent length of the system's units sizes the main pipe up.
  u->v_eqLenBeforeSizeUp = 95;
  // 95 exceeds the length limit of 90, so the main pipe takes the size-up row 12.7/22.22. Its
  // discharge size is left out, because the only unit has no discharge line.
  EXPECT_EQ(s->CalculateMaxEqLenBeforeSizeUp(), 95);
  // Cleared so that the checks below read the lines of the coming run alone; otherwise the text
  // from the first run could satisfy or break them.
  f.Top()->GetVerboseStrings()->clear();
  f.Calc(true);
  EXPECT_TRUE(f.Top()->v_mustSizeUp);
  EXPECT_EQ(Of(f.Top()), (Diams{12.7, 22.22, 0}));
  EXPECT_EQ(Of(f.Node("u")), (Diams{12.7, 22.22, 0}));
  EXPECT_TRUE(f.Node("u")->v_mustSizeUp);
  const QStringList top = f.Lines(f.Top());
  EXPECT_FALSE(top.contains(SizingText(SizingMsg::IndoorOnOutdoor)));
  ASSERT_FALSE(top.isEmpty());
  // Order matters in the report: the rule that asked for the larger pipe comes first and the
  // resulting diameters last.
  EXPECT_TRUE(top.first().startsWith(QStringLiteral("The maximum equivalent length (95")))
      << top.first().toStdString();
  EXPECT_EQ(top.last(), QStringLiteral("Diameters output pipes 12.7 (liquid) x 22.2 (gas)"));

  // Shorter again: the next run does not keep the size-up of the last one.
  u->v_eqLenBeforeSizeUp = 20;
  f.Top()->GetVerboseStrings()->clear();
  f.Calc(true);
  EXPECT_FALSE(f.Top()->v_mustSizeUp);
  EXPECT_EQ(Of(f.Node("u")), (Diams{9.52, 15.88, 0}));
  EXPECT_TRUE(f.Lines(f.Top()).contains(SizingText(SizingMsg::IndoorOnOutdoor)));
}

TEST(PipingSizing, MainPipeSizeUpWithoutMaterialIsDroppedWithANote) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.nm);
  // 60 is above the height limit of 50, so the rule does ask for a larger pipe. It fails only
  // because the 15.88 in NM's size-up row cannot be supplied, and the connections 9.52/19.05
  // remain.
  s->SetPipingHeightDiff(60);
  s->Update();
  f.IU("u", s, 50);
  f.Calc(true);
  EXPECT_FALSE(f.Top()->v_mustSizeUp);
  EXPECT_EQ(Of(f.Top()), (Diams{9.52, 19.05, 0}));
  const QStringList lines = f.Lines(f.Top());
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("The maximum height difference")))
      << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral(
                          "No size up diameter available for %1. Size up of main pipe not possible")
                          .arg(f.Cached(f.nm)->GetQualifiedName()));
}

TEST(PipingSizing, ReducingJointsWhereAPipeMeetsADeviceOfOtherSizes) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp, 0);
  f.IU("a", s,
       50);  // joint of 50 + 160 = 210 -> band 300 12.7/22.22 against the main pipe 9.52/19.05
  auto* box = f.Box("b", s);
  f.IU("c", box, 80);  // 9.52/15.88 against the box's indoor side 9.52/15.88
  f.IU("d", box, 80);
  f.Calc();
  Cls_DuvPipingNode* first = f.Node("a^");
  ASSERT_TRUE(CTPipingTree::IsJoint(first));
  EXPECT_TRUE(first->v_needsReducingJoint);
  // The first joint carries the main pipe.
  EXPECT_EQ(first->v_pipLiqDiam, 9.52);
  // The node stores the main pipe's sizes, while its reducing joint results from the band for its
  // own capacity. The stored diameters alone therefore do not explain the flag.
  EXPECT_EQ(first->v_pipGasSuctionDiam, 19.05);
  // Below a box without catalogue model no reducing joint is known at the box.
  EXPECT_FALSE(f.Node("b")->v_needsReducingJoint);
  // Units on the joint below the box: no device above them.
  EXPECT_FALSE(f.Node("c")->v_needsReducingJoint);
}

TEST(PipingSizing, ReducingJointAtABoxWithItsModel) {
  // The box's indoor side is 9.52/15.88. A unit of 80 has the same sizes and needs nothing, while
  // a unit of 50 with 6.35/12.7 differs in both and gets the star.
  struct Case {
    int unitCapIx;
    bool unitJoint;
  } cases[] = {{80, false}, {50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unitCapIx);
    SizingFixture f;
    auto* model = f.Cat<Cls_BSBox>([](Cls_BSBox& b) {
      b.SetName(QStringLiteral("BX"));
      b.SetLiquidPipesOutdoor(9.52);
      b.SetGasPipesSuctionOutdoor(15.88);
      b.SetGasPipesDischOutdoor(12.7);
      b.SetLiquidPipesIndoor(9.52);
      b.SetGasPipesIndoor(15.88);
    });
    Cls_DuvOutPlacement* s = f.Sys(f.hp, 0);
    auto* box = f.Box("b", s);
    box->SetDevice(model);
    box->Update();
    f.IU("u", box, c.unitCapIx);
    f.Calc();
    // On the outdoor unit the box takes the main pipe 9.52/19.05/0: its outdoor side differs.
    EXPECT_TRUE(f.Node("b")->v_needsReducingJoint);
    EXPECT_EQ(f.Node("u")->v_needsReducingJoint, c.unitJoint);
    EXPECT_EQ(f.Node("u")->PipingDiamStr(false),
              c.unitJoint ? QStringLiteral("6.4x12.7 *") : QStringLiteral("9.5x15.9"));
  }
}

// ---------------------------------------------------------------------------------------------
// Intermediate pipes sized up

TEST(PipingSizing, IntermediatePipeLargerThanTheMainPipeSizesTheMainPipeUp) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp);
  f.IU("a", s, 25);
  f.IU("b", s, 80);
  f.IU("c", s, 80);  // OU(J1(a, J2(b, c))): J2 carries 160, band 200 9.52/19.05
  f.Calc();
  Cls_DuvPipingNode* j2 = f.Node("c^");
  Cls_DuvPipingNode* j1 = f.Node("a^");
  // The step applies to a joint between branches, so the test first makes sure that j2 hangs below
  // another joint and not on the outdoor unit.
  ASSERT_EQ(j2->GetParentNode(), j1);
  // The mark is a request to the next run. J2 goes from 9.52/19.05 to 12.7/22.22, which is above
  // the main pipe's 9.52/19.05, and a pipe further down must not be larger than the main pipe that
  // feeds it.
  j2->v_mustSizeUp = true;
  f.Calc(true);
  EXPECT_EQ(Of(j2), (Diams{12.7, 22.22, 0}));
  EXPECT_FALSE(j2->v_sizeUpLiqNotDone);
  EXPECT_FALSE(j2->v_sizeUpGasNotDone);
  // The main pipe and the first joint on it take the size-up row.
  EXPECT_TRUE(f.Top()->v_mustSizeUp);
  EXPECT_EQ(Of(f.Top()), (Diams{12.7, 22.22, 0}));
  EXPECT_EQ(Of(j1), (Diams{12.7, 22.22, 0}));
  EXPECT_TRUE(j1->v_mustSizeUp);
  const QString liq = QStringLiteral(
      "Liquid pipe diameter 12.7 of intermediate pipe exceeds that of the main pipe 9.5. Main pipe "
      "sized up");
  const QString gas = QStringLiteral(
      "Gas suction pipe diameter 22.2 of intermediate pipe exceeds that of the main pipe 19.1. "
      "Main pipe sized up");
  // Both ends get the full explanation, whereas the joint in between only refers to the outdoor
  // unit. The texts show the catalogue's 9.5 and 19.1, although 9.52 and 19.05 are compared.
  for (Cls_DuvPipingNode* n : {j2, f.Top()}) {
    EXPECT_TRUE(f.Lines(n).contains(liq));
    EXPECT_TRUE(f.Lines(n).contains(gas));
  }
  EXPECT_TRUE(f.Lines(j1).contains(SizingText(SizingMsg::MainPipeSizedUpSeeOutdoor)));
}

TEST(PipingSizing, RefusedOneSizeUpsAreFlaggedAndReported) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp);
  f.IU("a", s, 25);
  f.IU("b", s, 125);
  f.IU("c", s, 125);  // J2 carries 250 -> band 300 12.7/22.22: both next sizes exceed the ceiling
  f.Calc();
  Cls_DuvPipingNode* j2 = f.Node("c^");
  j2->v_mustSizeUp = true;
  f.Calc(true);
  EXPECT_TRUE(j2->v_sizeUpLiqNotDone);
  EXPECT_TRUE(j2->v_sizeUpGasNotDone);
  // The request is withdrawn once neither pipe could be enlarged; the two flags keep the reason
  // for the report.
  EXPECT_FALSE(j2->v_mustSizeUp);  // both refused
  // J2 has 12.7/22.22 from its band and the main pipe only 9.52/19.05, yet the main pipe stays.
  // The larger size comes from the band here and not from a step that was carried out.
  EXPECT_FALSE(f.Top()->v_mustSizeUp);
  EXPECT_EQ(Of(j2), (Diams{12.7, 22.22, 0}));
  const QStringList lines = f.Lines(j2);
  EXPECT_TRUE(
      lines.contains(QStringLiteral("No size up diameter available for 12.7x22.2. Size up of "
                                    "intermediate liquid pipe not possible")));
  EXPECT_TRUE(
      lines.contains(QStringLiteral("No size up diameter available for 12.7x22.2. Size up of "
                                    "intermediate gas pipe not possible")));
}

TEST(PipingSizing, OneSizeUpOnlyBetweenBranches) {
  // A joint marked for size-up directly on the unit is not sized up one step.
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp);
  f.IU("a", s, 25);
  f.IU("b", s, 25);
  f.Calc();
  Cls_DuvPipingNode* j = f.Node("a^");
  j->v_mustSizeUp = true;
  f.Calc();
  // Both flags stay off because no step was tried at this place. That differs from a refused step,
  // which would set them.
  EXPECT_FALSE(j->v_sizeUpLiqNotDone);
  EXPECT_FALSE(j->v_sizeUpGasNotDone);
  EXPECT_EQ(Of(j), (Diams{9.52, 19.05, 0}));  // the main pipe's
  EXPECT_FALSE(f.Top()->v_mustSizeUp);
}

// ---------------------------------------------------------------------------------------------
// Kits and the errors of headers

TEST(PipingSizing, JointsGetTheirKitAndTheNodeAndHeaderKeepIt) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp);
  f.IU("a", s, 50);
  f.IU("b", s, 25);
  f.Calc(true);
  auto* j = dynamic_cast<Cls_DuvHJPipingNode*>(f.Node("a^"));
  ASSERT_NE(j, nullptr);
  // The total of 75 is within the 100 of JS, and the main pipe's 9.52/19.05 on this first joint
  // just fits its largest connections, so the smaller kit is chosen.
  EXPECT_EQ(j->GetCachedModel(), f.Cached(f.js));
  EXPECT_EQ(j->GetQualifiedName(), QStringLiteral("Joint JS"));
  const QStringList lines = f.Lines(j);
  EXPECT_TRUE(lines.contains(QStringLiteral("Maximum connection index 100")));
  EXPECT_TRUE(lines.contains(
      QStringLiteral("Maximum connection diameters output pipes 9.5 (liquid) x 19.1 (gas)")));
  EXPECT_EQ(
      lines.last(),
      QStringLiteral("Brakel equivalent piping length %1").arg(PipingLengthStr(true, true, 0.5)));
  // Stored with the node record.
  std::unique_ptr<ObjectList> stored = Cls_DuvJointPipingNode::GetAllRecords(true);
  ASSERT_EQ(stored->Count(), 1);
  int cls = 0, id = 0;
  stored->ItemAs<Cls_DuvHJPipingNode>(0)->GetHeaderJoint_REF(cls, id);
  stored->ClearAndDestroy();
  EXPECT_EQ(id, f.js->GetID());

  // The main pipe sized up: the small joint cannot take its pipes and is passed over.
  s->SetPipingHeightDiff(60);
  // The capacity is still 75, so JS would do by its limit. Only the larger pipes 12.7/22.22 rule
  // it out, and JL with 12.7/28.58 takes its place.
  s->Update();
  j->GetVerboseStrings()->clear();
  f.Calc(true);
  EXPECT_EQ(j->GetCachedModel(), f.Cached(f.jl));
  EXPECT_TRUE(
      f.Lines(j).contains(QStringLiteral("JS not used because the pipe diameters are larger than "
                                         "9.5 (liquid) x 19.1 (gas), Brakel sized up")));
}

TEST(PipingSizing, HeaderErrorsWhenNoKitFits) {
  // Each failing case breaks one limit of H4. The units 25 and 125 stay below the total of 300,
  // but 125 is above the branch limit of 100. Four units of 100 are each within the branch limit
  // and add up to 400. Two boxes need three pipes, and H4 has two. The second error parameter is
  // the offending number.
  struct Case {
    const char* what;
    int connections;
    std::vector<int> units;  // capacity indexes; 0: a BS box (suction and discharge), -1: a header
    int code;
    QString param2;
  } cases[] = {
      {"no header with three connections", 3, {25, 25}, 10393, QStringLiteral("3")},
      {"a branch above the header's incoming limit", 4, {25, 125}, 10394, QStringLiteral("125")},
      {"no three-pipe header", 4, {0, 0}, 10396, QStringLiteral("3")},
      {"total above every header's limit", 4, {100, 100, 100, 100}, 10395, QStringLiteral("400")},
      {"another header below the header", 4, {25, -1}, 10376, QString()},
      {"a header that fits", 4, {25, 25}, 0, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SizingFixture f;
    Cls_DuvOutPlacement* s = f.Sys(f.hp, 1);
    Cls_DuvBrakelPlacement* h = f.Header("h", s, c.connections);
    int n = 0;
    // Names count up from u1. For -1 a second header is added with a unit of 25 inside, so that it
    // is not itself an empty header.
    for (int ci : c.units) {
      const QString name = QStringLiteral("u%1").arg(++n);
      if (ci > 0)
        f.IU(name, h, ci);
      else if (ci == 0)
        f.Box(name, h);
      else
        f.IU(name + QLatin1Char('a'), f.Header(name, h, 4), 25);
    }
    f.Calc();
    EXPECT_EQ(h->GetErrorCode(), c.code) << f.Tree();
    if (c.code) {
      EXPECT_EQ(h->GetErrorLevel(), 2);
      EXPECT_EQ(h->GetErrorParam2(), c.param2);
      if (c.code != 10376) {
        EXPECT_EQ(h->GetErrorParam1(), QStringLiteral("HP"));
      }
    }
    auto* node = dynamic_cast<Cls_DuvHJPipingNode*>(f.Node("h"));
    ASSERT_NE(node, nullptr);
    // A header below a header is an error of the layout and not of the kit search, so the upper
    // header still gets its kit. With the other codes no kit may remain on the node or the
    // placement.
    const bool kit = c.code == 0 || c.code == 10376;
    EXPECT_EQ(node->GetCachedModel() != nullptr, kit);
    EXPECT_EQ(h->GetHeaderJoint() != nullptr, kit);
    // Each run starts clean: a second one gives the same state.
    f.Calc();
    EXPECT_EQ(h->GetErrorCode(), c.code);
    // The stored node record names the kit: the header's model is found without the tree.
    CTPipingTree::ClearPiping(s);
    EXPECT_EQ(h->GetHeaderModel() != nullptr, kit);
  }
}

TEST(PipingSizing, AnEmptyHeaderKeepsItsOwnErrorWhenNoKitFitsEither) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp);
  f.IU("u", s, 25);
  Cls_DuvBrakelPlacement* h = f.Header("h", s, 3);  // no three-connection header either
  f.Calc();
  // A header with three connections normally gets 10393 at level 2, as no kit has that number.
  // Here the error for the empty header stands at level 3 and must not be replaced by the kit
  // search.
  EXPECT_EQ(h->GetErrorCode(), 10386);
  EXPECT_EQ(h->GetErrorLevel(), 3);
  EXPECT_EQ(h->GetErrorParam1(), QStringLiteral("Header"));
  EXPECT_FALSE(s->SystemOK(2));
}

TEST(PipingSizing, NoModelNoKitAndNoMessage) {
  SizingFixture f;
  // The same three-connection header would report a missing kit under HP. Without an outdoor model
  // there is no table to search, so neither diameters nor an error are expected.
  Cls_DuvOutPlacement* s = f.Sys(nullptr);
  Cls_DuvBrakelPlacement* h = f.Header("h", s, 3);
  f.IU("u", h, 25);
  f.Calc();
  EXPECT_EQ(h->GetErrorCode(), 0);
  EXPECT_EQ(dynamic_cast<Cls_DuvHJPipingNode*>(f.Node("h"))->GetCachedModel(), nullptr);
  EXPECT_EQ(Of(f.Top()), (Diams{0, 0, 0}));
  EXPECT_EQ(f.Diam("h"), QString());
}

TEST(PipingSizing, JointBelowABoxTakesTheBoxsKits) {
  SizingFixture f;
  auto* model = f.Cat<Cls_BSBox>([](Cls_BSBox& b) {
    b.SetName(QStringLiteral("BX"));
    b.SetLiquidPipesOutdoor(9.52);
    b.SetGasPipesSuctionOutdoor(19.05);
    b.SetGasPipesDischOutdoor(15.88);
    b.SetLiquidPipesIndoor(9.52);
    b.SetGasPipesIndoor(15.88);
  });
  // This record offers JL below the box, as the other combinations offer kits below an outdoor
  // unit. JS would suit the total of 50, so finding JL shows that the box's own list is used.
  f.Cat<Cls_BHJCombination>([&](Cls_BHJCombination& r) {
    r.SetMaxCapIndex(300);
    r.SetBSBox(model);
    r.SetHeaderJoint(f.jl);
  });
  Cls_DuvOutPlacement* s = f.Sys(f.hp, 0);
  auto* box = f.Box("b", s);
  box->SetDevice(model);
  box->Update();
  f.IU("u", box, 25);
  f.IU("v", box, 25);
  f.Calc();
  auto* j = dynamic_cast<Cls_DuvHJPipingNode*>(f.Node("u^"));
  ASSERT_NE(j, nullptr);
  // The box lists only the large joint (the unit's first choice would be JS).
  EXPECT_EQ(j->GetCachedModel(), f.Cached(f.jl));
  EXPECT_FALSE(j->v_mustSizeUp);
  // The joint's band 6.35/12.7 against the box's indoor side 9.52/15.88.
  EXPECT_TRUE(j->v_needsReducingJoint);
}

// ---------------------------------------------------------------------------------------------
// Texts

TEST(PipingSizing, DiameterTexts) {
  SizingFixture f;
  // The first three flags say which lines exist, followed by their sizes, the reducing joint and
  // the long form. With one gas line the long text says just gas, whether it is suction or
  // discharge; the two are told apart only when both exist.
  struct Case {
    bool l, s, d;
    double ld, sd, dd;
    bool rj, verbose;
    const char* text;
  } cases[] = {
      {true, true, false, 9.52, 15.88, 0, true, false, "9.5x15.9 *"},
      {true, true, false, 9.52, 15.88, 0, false, false, "9.5x15.9"},
      {true, true, true, 9.52, 19.05, 15.88, false, false, "9.5x19.1x15.9"},
      {true, true, false, 9.52, 15.88, 0, true, true,
       "9.5 (liquid) x 15.9 (gas) - reducing joint needed"},
      {true, false, true, 9.52, 0, 15.88, false, true, "9.5 (liquid) x 15.9 (gas)"},
      {true, true, true, 9.52, 19.05, 15.88, false, true,
       "9.5 (liquid) x 19.1 (gas suction) x 15.9 (gas discharge)"},
      {true, false, false, 9.52, 0, 0, true, false, "9.5 *"},
      // Not in the catalogue: the general number.
      {true, true, false, 9.6, 16, 0, false, false, "9.6x16"},
      // No line, or a present line without diameter: nothing.
      {false, false, false, 9.52, 15.88, 0, false, true, ""},
      {true, true, false, 9.52, 0, 0, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(
        Cls_DuvPipingNode::CombinedPipingDiamStr(c.l, c.s, c.d, c.ld, c.sd, c.dd, c.rj, c.verbose),
        QString::fromUtf8(c.text));
  }
}

TEST(PipingSizing, DiametersInInchesWhenThatUnitIsInEffect) {
  SizingFixture f;
  // The piping-diameter quantity with millimetres and inches, as the program defines it.
  const int before = TU_Form::DimensionCount(U_Appl1);
  // The dimensions are state shared by the whole test process, so only missing ones are added, and
  // before remembers how many to leave.
  if (before < 1) TU_Form::AddDimension(U_Appl1, QStringLiteral("mm"), 2, 1, 0);
  if (before < 2) TU_Form::AddDimension(U_Appl1, QStringLiteral("inch"), 2, 25.4L, 0);
  TU_Form::SetNewIndex(U_Appl1, 1, false);
  const QString inch =
      Cls_DuvPipingNode::CombinedPipingDiamStr(true, true, false, 9.52, 15.88, 0, true, false);
  // Back to millimetres before the second text is made and before the added dimensions go, so that
  // no index is left on a deleted one.
  TU_Form::SetNewIndex(U_Appl1, 0, false);
  const QString mm = Cls_DuvPipingNode::DiamStr(9.52);
  // Deletes from the end, which keeps the remaining indices right, and stops at the dimensions
  // that were there before the test.
  for (int i = TU_Form::DimensionCount(U_Appl1) - 1; i >= before && i >= 0; --i)
    TU_Form::DeleteDimension(U_Appl1, i);
  EXPECT_EQ(inch, QStringLiteral("3/8\"x5/8\" *"));
  EXPECT_EQ(mm, QStringLiteral("9.5"));
}

TEST(PipingSizing, ACandidateModelInPlaceOfTheSelectedOne) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp);
  f.IU("a", s, 50);
  f.IU("b", s, 50);
  f.Calc();
  EXPECT_EQ(Of(f.Top()), (Diams{9.52, 19.05, 0}));
  EXPECT_EQ(Of(f.Node("a")), (Diams{6.35, 12.7, 0}));
  // The candidate's own connections; its band of 100 on the first joint gives a reducing joint.
  CTPipingSizing::CalculatePipingTree(s, f.Cached(f.ns), false);
  // The two units add up to 100, the limit of the NS band with 9.52/28.58, while the NS connection
  // is 9.52/19.05. HP is still the selected model of the system, so its kits must not be used for
  // the candidate either.
  EXPECT_TRUE(f.Node("a^")->v_needsReducingJoint);
  EXPECT_EQ(dynamic_cast<Cls_DuvHJPipingNode*>(f.Node("a^"))->GetCachedModel(),
            nullptr);  // no kits below NS
}

TEST(PipingSizing, ABoxOnTheMainPipeTakesTheMainPipeSizedUpBelowIt) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp, 0);
  auto* box = f.Box("b", s);
  f.IU("a", box, 25);
  f.IU("c", box, 80);
  f.IU("d", box, 80);  // b(J1(a, J2(c, d))), J2 one size up: 12.7/22.22
  f.Calc();
  EXPECT_EQ(Of(f.Node("b")), (Diams{9.52, 19.05, 15.88}));
  // J2 rises from 9.52/19.05 to 12.7/22.22 and takes the main pipe along. The main pipe uses the
  // full size-up row, so discharge becomes 19.05 too, and the box directly on the unit follows in
  // all three sizes.
  f.Node("d^")->v_mustSizeUp = true;
  f.Calc();
  EXPECT_TRUE(f.Top()->v_mustSizeUp);
  EXPECT_EQ(Of(f.Top()), (Diams{12.7, 22.22, 19.05}));
  EXPECT_EQ(Of(f.Node("b")), (Diams{12.7, 22.22, 19.05}));
  EXPECT_TRUE(f.Node("b")->v_mustSizeUp);
}

// ---------------------------------------------------------------------------------------------
// A sizing that would repeat the last one

namespace {

// Everything a sizing leaves, node by node: lines, diameters, reducing joint, size-up marks,
// kits, and the header placements' kits and errors.
std::string SizingState(Cls_DuvPipingNode* top) {
  // One text line per node in the order of the walk, so two sizings of the same tree can be
  // compared as strings. A missing kit is written as a dash, and header data is added only where
  // the node has a header placement.
  std::string out;
  top->ForEachInBranch([&](Cls_DuvPipingNode* n) {
    out += n->PipingDiamStr(true).toStdString() + " " + std::to_string(n->v_hasPipLiq) +
           std::to_string(n->v_hasPipGasSuction) + std::to_string(n->v_hasPipGasDischarge) +
           std::to_string(n->v_needsReducingJoint) + std::to_string(n->v_mustSizeUp) +
           std::to_string(n->v_sizeUpLiqNotDone) + std::to_string(n->v_sizeUpGasNotDone);
    if (auto* hj = dynamic_cast<Cls_DuvHJPipingNode*>(n)) {
      out += " kit " + (hj->GetCachedModel() ? hj->GetCachedModel()->GetName().toStdString() : "-");
      if (Cls_DuvBrakelPlacement* h = hj->GetBrakelPlac())
        out += " header " +
               (h->GetHeaderJoint() ? h->GetHeaderJoint()->GetName().toStdString()
                                    : std::string("-")) +
               " error " + std::to_string(h->GetErrorCode()) + "/" +
               std::to_string(h->GetErrorLevel()) + " " + h->GetErrorParam1().toStdString() + " " +
               h->GetErrorParam2().toStdString();
    }
    out += "\n";
  });
  return out;
}

}  // namespace

TEST(PipingSizing, ASizingIsLeftOutOnlyWhileItsInputsAndWhatItLeftStand) {
  struct Case {
    const char* what;
    std::function<void(SizingFixture&)> change;
    bool verbose;
    // The expected result of CalculatePipingTreeIfChanged: true when a sizing was carried out,
    // false when it was left out.
    bool sized;
  } cases[] = {
      {"nothing changed", [](SizingFixture&) {}, false, false},
      {"an indoor model changed",
       [](SizingFixture& f) {
         // The first changes touch inputs of the sizing, the later ones its results: a dropped
         // kit, a cleared error or an overwritten diameter. Both sorts must lead to a new run,
         // because a comparison of the inputs alone would leave damaged results in place.
         auto* u = dynamic_cast<Cls_DuvIndPlacement*>(f.Named(QStringLiteral("c")));
         u->SetDevice(f.indoor.at(125));
         u->Update();
       },
       false, true},
      {"another outdoor model",
       [](SizingFixture& f) {
         f.sys->SetDevice(f.ns);
         f.sys->Update();
       },
       false, true},
      {"the height difference",
       [](SizingFixture& f) {
         f.sys->SetPipingHeightDiff(60);
         f.sys->Update();
       },
       false, true},
      {"an indoor unit's equivalent length",
       [](SizingFixture& f) {
         // 120 is above the length limit of 90, so this input really changes the outcome and not
         // only the comparison.
         dynamic_cast<Cls_DuvIndPlacement*>(f.Named(QStringLiteral("c")))->v_eqLenBeforeSizeUp =
             120;
       },
       false, true},
      {"a size-up mark",
       [](SizingFixture& f) { f.Node(QStringLiteral("c^"))->v_mustSizeUp = true; }, false, true},
      {"a joint's kit dropped",
       [](SizingFixture& f) {
         dynamic_cast<Cls_DuvHJPipingNode*>(f.Node(QStringLiteral("c^")))->DropHeaderJoint();
       },
       false, true},
      {"the header's error cleared",
       [](SizingFixture& f) {
         dynamic_cast<Cls_DuvDevicePlacement*>(f.Named(QStringLiteral("h")))->ClearError();
       },
       false, true},
      {"a diameter overwritten",
       [](SizingFixture& f) { f.Node(QStringLiteral("c"))->v_pipLiqDiam = 1; }, false, true},
      {"the tree built again",
       [](SizingFixture& f) {
         // Dropping and building again gives new node objects that have not been sized, although
         // model and capacities are the same.
         CTPipingTree::ClearPiping(f.sys);
         CTPipingTree::RebuildPipingTree(f.sys);
       },
       false, true},
      {"verbose", [](SizingFixture&) {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SizingFixture f;
    Cls_DuvOutPlacement* s = f.Sys(f.hp);
    // A header without a three-connection kit (error 10393) and a joint with its kit.
    Cls_DuvBrakelPlacement* h = f.Header("h", s, 3);
    f.IU("a", h, 25);
    f.IU("b", h, 25);
    f.IU("c", s, 50);
    f.Calc();
    // Makes sure that there is an error to clear; without it that case would change nothing.
    ASSERT_EQ(h->GetErrorCode(), 10393);
    const std::string first = SizingState(f.Top());
    c.change(f);
    // Fetched after the change, because building the tree again replaces the nodes and an earlier
    // pointer would be stale.
    auto* top = dynamic_cast<Cls_DuvPipingNode*>(s->v_topPipingNode);
    ASSERT_NE(top, nullptr);
    if (c.verbose)
      top->ForEachInBranch([](Cls_DuvPipingNode* n) { n->GetVerboseStrings()->clear(); });
    EXPECT_EQ(CTPipingSizing::CalculatePipingTreeIfChanged(s, nullptr, c.verbose), c.sized);
    const std::string after = SizingState(top);
    if (!c.sized) {
      EXPECT_EQ(after, first);
    }
    if (c.verbose) {
      EXPECT_FALSE(f.Lines(top).isEmpty());
    }
    // Whether left out or done, the tree is as a full sizing makes it.
    CTPipingSizing::CalculatePipingTree(s, nullptr, false);
    // Catches both mistakes: a run wrongly left out would differ from the full sizing, and so
    // would a run that kept something from before.
    EXPECT_EQ(SizingState(top), after);
    // And right after a sizing, the same inputs leave the next one out.
    EXPECT_FALSE(CTPipingSizing::CalculatePipingTreeIfChanged(s, nullptr, false));
  }
}

TEST(PipingSizing, AChangedIndoorModelIsSizedAgainWithItsOwnPipes) {
  SizingFixture f;
  Cls_DuvOutPlacement* s = f.Sys(f.hp);
  auto* a = f.IU("a", s, 25);
  f.IU("b", s, 25);
  f.Calc();
  EXPECT_EQ(f.Diam("a"), QStringLiteral("6.4x12.7"));
  EXPECT_EQ(dynamic_cast<Cls_DuvHJPipingNode*>(f.Node("a^"))->GetCachedModel(), f.Cached(f.js));
  a->SetDevice(f.indoor.at(125));
  a->Update();
  // The tree is not rebuilt here, so the function has to notice the new model on the unit by
  // itself. The total rises from 50 to 150, and the unit's pipes change from 6.35/12.7 to
  // 9.52/15.88.
  EXPECT_TRUE(CTPipingSizing::CalculatePipingTreeIfChanged(s, nullptr, false));
  EXPECT_EQ(f.Diam("a"), QStringLiteral("9.5x15.9"));
  // 150 in all: above the small joint's limit.
  EXPECT_EQ(dynamic_cast<Cls_DuvHJPipingNode*>(f.Node("a^"))->GetCachedModel(), f.Cached(f.jl));
}
