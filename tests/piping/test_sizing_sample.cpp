// Sizing on the sample catalogue: a heat-pump system with eight indoor units and a
// heat-recovery system with BS boxes find a kit for every joint and header, and their
// diameter texts stay as they are.
#include <gtest/gtest.h>

#include <string>

#include "SizingSample.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/BSBox.h"
#include "piping/PipingNode.h"
#include "piping/PipingSizing.h"

using sizingsample::SampleProject;

namespace {

// Every node depth first: "<name or kind>[kit] <diameters>", one per line.
std::string Describe(Cls_DuvPipingNode* top) {
  std::string out;
  top->ForEachInBranch([&](Cls_DuvPipingNode* n) {
    std::string name;
    if (Cls_DuvDevicePlacement* p = CTPipingTree::PlacementOf(n)) name = p->GetName().toStdString();
    if (auto* hj = dynamic_cast<Cls_DuvHJPipingNode*>(n)) {
      if (name.empty()) name = "J";
      name +=
          "[" +
          (hj->GetCachedModel() ? hj->GetCachedModel()->GetName().trimmed().toStdString() : "-") +
          "]";
    }
    out += name + " " + n->PipingDiamStr(false).toStdString() + "\n";
  });
  return out;
}

int MissingKits(Cls_DuvPipingNode* top) {
  int n = 0;
  top->ForEachInBranch([&](Cls_DuvPipingNode* node) {
    if (auto* hj = dynamic_cast<Cls_DuvHJPipingNode*>(node); hj && !hj->GetCachedModel()) ++n;
  });
  return n;
}

}  // namespace

TEST(SampleSizing, HeatPumpSystemWithEightIndoorUnits) {
  SampleProject p;
  ASSERT_TRUE(p.connected);
  auto* ou = p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-10"));
  ASSERT_NE(ou, nullptr);
  Cls_DuvOutPlacement* s = p.System(QStringLiteral("OU"), ou, 1);
  const char* models[] = {"CSA25", "CSA32", "WMA40", "WMA50", "DLA63", "CSA80", "WMA20", "DLA25"};
  int i = 0;
  for (const char* m : models) {
    auto* iu = p.Model<Cls_IndoorUnit>(QString::fromUtf8(m));
    ASSERT_NE(iu, nullptr) << m;
    p.Unit(QStringLiteral("u%1").arg(++i), iu, s);
  }
  Cls_DuvPipingNode* top = CTPipingTree::GetTopPipingNode(s);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(MissingKits(top), 0);
  const std::string text = Describe(top);
  // 335 in all: the first joint carries the main pipe and takes a first-branch kit; the
  // others follow the bands 420, 200 and 150.
  EXPECT_EQ(text,
            "OU 9.52x22.22\n"
            "J[KJ-46] 9.52x22.22\n"
            "u1 6.35x12.7\n"
            "J[KJ-46] 9.52x22.22\n"
            "u2 6.35x12.7\n"
            "J[KJ-33] 9.52x22.22\n"
            "u3 6.35x12.7\n"
            "J[KJ-33] 9.52x22.22\n"
            "u4 6.35x12.7\n"
            "J[KJ-22] 9.52x19.05\n"
            "u5 9.52x15.88\n"
            "J[KJ-22] 9.52x15.88\n"
            "u6 9.52x15.88\n"
            "J[KJ-22] 9.52x15.88\n"
            "u7 6.35x12.7\n"
            "u8 6.35x12.7\n");
  // The same again.
  CTPipingTree::ClearPiping(s);
  EXPECT_EQ(Describe(CTPipingTree::GetTopPipingNode(s)), text);
}

TEST(SampleSizing, HeatRecoverySystemWithBSBoxes) {
  SampleProject p;
  ASSERT_TRUE(p.connected);
  auto* ou = p.Model<Cls_OutdoorUnit>(QStringLiteral("AR4-10"));
  auto* single = p.Model<Cls_BSBox>(QStringLiteral("BSA-1"));
  auto* multi = p.Model<Cls_BSBox>(QStringLiteral("BSA-4"));
  ASSERT_TRUE(ou && single && multi);
  Cls_DuvOutPlacement* s = p.System(QStringLiteral("OU"), ou, 0);
  auto* b1 = p.Box(QStringLiteral("b1"), single, 1, s);
  p.Unit(QStringLiteral("u1"), p.Model<Cls_IndoorUnit>(QStringLiteral("CSA50")), b1);
  p.Unit(QStringLiteral("u2"), p.Model<Cls_IndoorUnit>(QStringLiteral("WMA25")), b1);
  std::vector<Cls_DuvDevicePlacement*> ports;
  p.Box(QStringLiteral("b2"), multi, 4, s, &ports);
  p.Unit(QStringLiteral("u3"), p.Model<Cls_IndoorUnit>(QStringLiteral("DMA80")), ports[0]);
  p.Unit(QStringLiteral("u4"), p.Model<Cls_IndoorUnit>(QStringLiteral("CSA63")), ports[1]);
  p.Unit(QStringLiteral("u5"), p.Model<Cls_IndoorUnit>(QStringLiteral("WMA32")), ports[2]);
  p.Unit(QStringLiteral("u6"), p.Model<Cls_IndoorUnit>(QStringLiteral("DLA40")), ports[2]);
  Cls_DuvPipingNode* top = CTPipingTree::GetTopPipingNode(s);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(MissingKits(top), 0);
  EXPECT_TRUE(top->v_hasPipGasSuction);
  EXPECT_TRUE(top->v_hasPipGasDischarge);
  const std::string text = Describe(top);
  // Three pipes up to the boxes, two below them; the joints below a box come from its own list.
  EXPECT_EQ(text,
            "OU 9.52x22.22x19.05\n"
            "J[KJ3-33] 9.52x22.22x19.05\n"
            "b1 9.52x15.88x12.7\n"
            "J[KJ-22] 9.52x15.88\n"
            "u1 6.35x12.7\n"
            "u2 6.35x12.7\n"
            "b2 9.52x22.22x19.05 *\n"
            "b2.1 9.52x15.88x12.7 *\n"
            "u3 9.52x15.88\n"
            "b2.2 9.52x15.88x12.7 *\n"
            "u4 9.52x15.88\n"
            "b2.3 9.52x15.88x12.7 *\n"
            "J[KJ-22] 9.52x15.88\n"
            "u5 6.35x12.7\n"
            "u6 6.35x12.7\n"
            "b2.4 9.52x15.88x12.7 *\n");
  CTPipingTree::ClearPiping(s);
  EXPECT_EQ(Describe(CTPipingTree::GetTopPipingNode(s)), text);
}

TEST(SampleSizing, ModuleConnectionDiametersFollowTheMainPipesLines) {
  SampleProject p;
  ASSERT_TRUE(p.connected);
  auto* ou = p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-22"));
  ASSERT_NE(ou, nullptr);
  Cls_DuvOutPlacement* s = p.System(QStringLiteral("OU"), ou, 1);
  IPipingServices* services = PipingServices();
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(services->ModuleConnectionDiamStr(s, ou, 0), QString());  // no tree yet
  p.Unit(QStringLiteral("u"), p.Model<Cls_IndoorUnit>(QStringLiteral("CSA50")), s);
  CTPipingTree::GetTopPipingNode(s);
  EXPECT_EQ(services->ModuleConnectionDiamStr(s, ou, 0), QStringLiteral("12.7x28.58"));
  EXPECT_EQ(services->ModuleConnectionDiamStr(s, ou, 1), QStringLiteral("9.52x22.22"));
  EXPECT_EQ(services->ModuleConnectionDiamStr(s, ou, 2), QString());
  EXPECT_EQ(services->ModuleConnectionDiamStr(s, ou, -1), QString());
}

// A unit whose node found no slot (a second child stored below an indoor unit) is not sized
// and still carries 10385 at level 3 after its system was calculated, while the units whose
// pipes reach the system have no error of that kind.
TEST(SampleSizing, ADetachedUnitIsReportedAfterTheSystemsCalculation) {
  SampleProject p;
  ASSERT_TRUE(p.connected);
  auto* ou = p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-10"));
  ASSERT_NE(ou, nullptr);
  Cls_DuvOutPlacement* s = p.System(QStringLiteral("OU"), ou, 1);
  std::vector<Cls_DuvIndPlacement*> units;
  for (const char* m : {"CSA25", "CSA32", "WMA40"})
    units.push_back(p.Unit(QString::fromUtf8(m), p.Model<Cls_IndoorUnit>(QString::fromUtf8(m)), s));
  CTPipingTree::RebuildPipingTree(s);
  Cls_DuvPipingNode* first = CTPipingTree::NodeOf(s, units[0]);
  for (int i = 1; i < 3; ++i) {
    Cls_DuvPipingNode* n = CTPipingTree::NodeOf(s, units[i]);
    n->SetDuvPipingNode(first);
    n->Update();
  }
  CTPipingTree::ClearPiping(s);
  ObjectList models;
  models.Add(ou);
  s->CalculateOutdoorDevice(&models, nullptr, false);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(units[i]->GetName().toStdString());
    const bool detached = i == 2;
    EXPECT_EQ(units[i]->GetErrorCode() == 10385 && units[i]->GetErrorLevel() == 3, detached);
    EXPECT_EQ(CTPipingTree::NodeOf(s, units[i])->v_pipLiqDiam == 0, detached);
  }
}
