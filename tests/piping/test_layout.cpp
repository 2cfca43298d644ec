#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SmallProject.h"
#include "piping/PipingLayout.h"
#include "project/WaterCooledProject.h"

using pipetest::SmallProject;

namespace {

struct Pos {
  const char* node;  // a placement's name, or its joint with "^"
  double x, y;
};

struct LayoutCase {
  const char* name;
  std::function<void(SmallProject&)> build;
  std::string tree;
  bool vertical;
  int w, h;
  std::vector<Pos> positions;
};

void RunLayout(const std::vector<LayoutCase>& cases) {
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallProject p;
    ASSERT_TRUE(p.db.connected);
    p.System();
    c.build(p);
    ASSERT_EQ(p.Tree(), c.tree);
    int w = 0, h = 0;
    CTPipingLayout::CalcPipingDiagramSize(p.sys, w, h, c.vertical);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    for (const Pos& pos : c.positions) {
      SCOPED_TRACE(pos.node);
      Cls_DuvPipingNode* n =
          QString::fromLatin1(pos.node) == QLatin1String("OU") ? p.Top() : p.Node(pos.node);
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->GetPipX(), pos.x);
      EXPECT_EQ(n->GetPipY(), pos.y);
    }
  }
}

void Units(SmallProject& p, Cls_DuvDevicePlacement* parent,
           std::initializer_list<const char*> names) {
  for (const char* n : names) p.Unit(n, parent);
}

}  // namespace

// The worked values: the outdoor unit alone, and one indoor unit on it in both layouts.
TEST(PipingLayout, WorkedValues) {
  RunLayout({
      {"outdoor unit alone, vertical",
       [](SmallProject&) {},
       "OU",
       true,
       168,
       212,
       {{"OU", 10, 16}}},
      {"outdoor unit alone, horizontal",
       [](SmallProject&) {},
       "OU",
       false,
       168,
       194,
       {{"OU", 10, 16}}},
      {"one unit, vertical",
       [](SmallProject& p) { Units(p, p.sys, {"u1"}); },
       "OU(u1)",
       true,
       250,
       288,
       {{"u1", 92, 130}}},
      {"one unit, horizontal",
       [](SmallProject& p) { Units(p, p.sys, {"u1"}); },
       "OU(u1)",
       false,
       260,
       270,
       {{"u1", 102, 130}}},
  });
  // The outdoor unit's shape, and the sizes the nodes take from their placements.
  SmallProject p;
  p.System();
  p.Unit("u1", p.sys);
  int w = 0, h = 0;
  CTPipingLayout::CalcPipingDiagramSize(p.sys, w, h, true);
  EXPECT_EQ(p.Top()->GetPipW(), 76);
  EXPECT_EQ(p.Top()->GetPipH(), 114);
  EXPECT_EQ(p.Node("u1")->GetPipW(), 76);
  EXPECT_EQ(p.Node("u1")->GetPipH(), 76);
}

// Rows and columns of both layouts: chains of joints, headers, and the indoor units that end
// on one column (vertical) or one row (horizontal).
TEST(PipingLayout, RowsAndColumns) {
  RunLayout({
      {"chain of joints, vertical: one row per branch, indoor units in one column",
       [](SmallProject& p) {
         Units(p, p.sys, {"u1", "u2", "u3"});
       },
       "OU(J(u1,J(u2,u3)))",
       true,
       332,
       452,
       {{"u1^", 92, 130}, {"u1", 174, 130}, {"u2^", 92, 212}, {"u2", 174, 212}, {"u3", 174, 294}}},
      {"chain of joints, horizontal: the pipe continues on the joint's row",
       [](SmallProject& p) {
         Units(p, p.sys, {"u1", "u2", "u3"});
       },
       "OU(J(u1,J(u2,u3)))",
       false,
       516,
       334,
       {{"u1^", 92, 130}, {"u1", 102, 194}, {"u2^", 220, 130}, {"u2", 230, 194}, {"u3", 358, 194}}},
      {"header, vertical: its branches directly below it",
       [](SmallProject& p) {
         Units(p, p.Header("H", p.sys, 3), {"u1", "u2", "u3"});
       },
       "OU(HH(u1,u2,u3))",
       true,
       332,
       452,
       {{"H", 92, 130}, {"u1", 174, 130}, {"u2", 174, 212}, {"u3", 174, 294}}},
      {"header, horizontal: branches left to right one row below",
       [](SmallProject& p) {
         Units(p, p.Header("H", p.sys, 3), {"u1", "u2", "u3"});
       },
       "OU(HH(u1,u2,u3))",
       false,
       516,
       334,
       {{"H", 92, 130}, {"u1", 102, 194}, {"u2", 230, 194}, {"u3", 358, 194}}},
      // The indoor unit of the short branch is lowered to the row of the one below the box.
      {"horizontal: both branches of a joint end on one indoor row",
       [](SmallProject& p) {
         Units(p, p.Box("B", p.sys), {"u1"});
         p.Unit("u2", p.sys);
       },
       "OU(J(B(u1),u2))",
       false,
       428,
       410,
       {{"B", 102, 194}, {"u1", 142, 270}, {"u2", 270, 270}}},
  });
}

// A combined BS box of three ports of which one is used: the unused ports still take their
// rows (vertical), the box frames its ports with a margin of 6.
TEST(PipingLayout, MultiPortBox) {
  RunLayout({
      {"vertical",
       [](SmallProject& p) { Units(p, p.Port((p.Box("B", p.sys, 3), "B.1")), {"u1"}); },
       "OU(B(B.1(u1),B.2,B.3))",
       true,
       508,
       464,
       {{"B", 98, 130}, {"B.1", 104, 160}, {"B.2", 104, 242}, {"B.3", 104, 324}, {"u1", 350, 160}}},
  });
  SmallProject p;
  p.System();
  p.Box("B", p.sys, 3);
  p.Unit("u1", p.Port("B.1"));
  int w = 0, h = 0;
  CTPipingLayout::CalcPipingDiagramSize(p.sys, w, h, true);
  Cls_DuvPipingNode* box = p.Node("B");
  EXPECT_EQ(box->GetPipW(), 72);
  // The box reaches 6 below its last port; every port is a box of one connection, 60 wide,
  // with 6 on either side inside the box.
  Cls_DuvPipingNode* last = p.Node("B.3");
  EXPECT_EQ(box->GetPipY() + box->GetPipH(), last->GetPipY() + last->GetPipH() + 6);
  EXPECT_EQ(last->GetPipH(), 52);
  for (const char* port : {"B.1", "B.2", "B.3"}) {
    SCOPED_TRACE(port);
    Cls_DuvPipingNode* n = p.Node(port);
    EXPECT_EQ(n->GetPipW(), 60);
    EXPECT_EQ(n->GetPipX(), box->GetPipX() + 6);
    double x = 0, y = 0, bw = 0, bh = 0;
    CTPipingLayout::BoundingBox(n, x, y, bw, bh);
    EXPECT_EQ(bw, 60);
  }
  // Horizontal: ports left to right from the box's x + 6, 30 below its top; the port's unit
  // lowered by 18; the box 6 wider than its ports.
  CTPipingLayout::CalcPipingDiagramSize(p.sys, w, h, false);
  Cls_DuvPipingNode* p1 = p.Node("B.1");
  Cls_DuvPipingNode* p2 = p.Node("B.2");
  Cls_DuvPipingNode* u1 = p.Node("u1");
  EXPECT_EQ(p1->GetPipY(), box->GetPipY() + 30);
  EXPECT_EQ(u1->GetPipY(), p1->GetPipY() + p1->GetPipH() + 18);
  EXPECT_GT(p2->GetPipX(), u1->GetPipX() + u1->GetPipW());
  EXPECT_EQ(box->GetPipX() + box->GetPipW(), p.Node("B.3")->GetPipX() + 60 + 6);
}

// A sub-diagram is measured with its start node's parent in the top node's place and the start
// node at most 40 units right of it.
TEST(PipingLayout, SubDiagramClampsTheCutOffset) {
  SmallProject p;
  p.System();
  Units(p, p.sys, {"u1", "u2", "u3"});
  double w = 0, h = 0;
  CTPipingLayout::CalcPipingSubDiagramSize(p.sys, w, h, nullptr, true, false);
  EXPECT_EQ(w, 332);
  EXPECT_EQ(h, 452);
  Cls_DuvPipingNode* u1 = p.Node("u1");
  u1->SetIsDiagramCut(true);
  // u1 lies 82 right of its joint: measured as 40. The height is the part's own (u1's bottom
  // and the margin); the width keeps the column of all indoor units.
  CTPipingLayout::CalcPipingSubDiagramSize(p.sys, w, h, u1, true, true);
  EXPECT_EQ(w, 10 + 332 - (174 - 40));
  EXPECT_EQ(h, 16 + (130 + 76 + 82) - 130);
  // The parts: the top part stops at the cut node, the cut part holds its parent.
  Cls_DuvPipingNode* top = p.Top();
  EXPECT_TRUE(CTPipingLayout::InPart(u1, top, top, true));
  EXPECT_TRUE(CTPipingLayout::InPart(u1->GetParentNode(), u1, top, true));
  EXPECT_FALSE(CTPipingLayout::InPart(p.Node("u2"), u1, top, true));
  EXPECT_FALSE(CTPipingLayout::InPart(top, u1, top, true));
}

// The steps of both layouts follow the column pitch: 254 with an expansion-valve box anywhere.
TEST(PipingLayout, PitchWithExpansionValveBoxes) {
  EXPECT_EQ(CTPipingLayout::GetColumnPitch(false), 246);
  EXPECT_EQ(CTPipingLayout::GetColumnPitch(true), 254);
  SmallProject p;
  p.System();
  auto* u1 = p.Unit("u1", p.sys);
  p.Unit("u2", p.sys);
  CTPipingTree::RebuildPipingTree(p.sys);
  Cls_DuvPipingNode* top = p.Top();
  top->SetPipX(10);
  top->SetPipY(16);
  double off = 16;
  CTPipingLayout::CalculatePositionV(top, 254 / 3, 254, 82, off);
  EXPECT_EQ(p.Node("u1^")->GetPipX(), 10 + 84);
  EXPECT_EQ(p.Node("u1")->GetPipX(), 10 + 84 + 84);
  CTPipingLayout::CalculatePositionH(top, 254 / 3, 254 / 2 + 5, 64);
  EXPECT_EQ(p.Node("u2")->GetPipX(), 10 + 84 + 132);
  // An indoor unit is 8 wider while some unit of the system has an expansion-valve box.
  int w = 0, h = 0;
  u1->SetSomeHavePexoBox(true);
  u1->GetDiagramShapeDimensions(w, h, true);
  EXPECT_EQ(w, 84);
  u1->GetDiagramShapeDimensions(w, h, false);
  EXPECT_EQ(w, 84);
  EXPECT_EQ(h, 42);
}

TEST(PipingLayout, BoundingBoxes) {
  SmallProject p;
  p.System();
  Units(p, p.Header("H", p.sys, 2), {"u1", "u2"});
  p.Unit("u3", p.sys);
  ASSERT_EQ(p.Tree(), "OU(J(HH(u1,u2),u3))");
  struct Case {
    const char* node;
    double w, h;  // the stored size
    double bx, by, bw, bh;
  };
  for (const Case& c : {Case{"H", 0, 0, 95, 206, 10, 30}, Case{"u3^", 0, 0, 94, 209, 12, 24},
                        Case{"u1", 0, 0, 100, 200, 76, 76}, Case{"u1", 50, 0, 100, 200, 50, 76},
                        Case{"u1", 40, 30, 100, 200, 40, 30}}) {
    SCOPED_TRACE(testing::Message() << c.node << " " << c.w << "x" << c.h);
    Cls_DuvPipingNode* n = p.Node(c.node);
    n->SetPipX(100);
    n->SetPipY(200);
    n->SetPipW(c.w);
    n->SetPipH(c.h);
    double x = 0, y = 0, w = 0, h = 0;
    CTPipingLayout::BoundingBox(n, x, y, w, h);
    EXPECT_EQ(x, c.bx);
    EXPECT_EQ(y, c.by);
    EXPECT_EQ(w, c.bw);
    EXPECT_EQ(h, c.bh);
  }
}

// A water-cooled system is laid out as any other and then moved right and down by the band its
// water connections take; the size grows by the same.
TEST(PipingLayout, WaterCooledSystemLeavesRoomForItsWaterConnections) {
  double airW = 0, airH = 0, airTopX = 0, airTopY = 0, airUnitX = 0;
  {
    SmallProject p;
    p.System();
    Units(p, p.sys, {"u1", "u2"});
    CTPipingLayout::CalcPipingSubDiagramSize(p.sys, airW, airH, nullptr, true, false);
    airTopX = p.Top()->GetPipX();
    airTopY = p.Top()->GetPipY();
    airUnitX = p.Node("u2")->GetPipX();
  }
  SmallProject p;
  p.sys = p.Make<Cls_DuvOutPlacementWaterCooled>(QStringLiteral("OU"));
  CTPipingTree::CreateSystemNode(p.sys);
  Units(p, p.sys, {"u1", "u2"});
  double w = 0, h = 0;
  CTPipingLayout::CalcPipingSubDiagramSize(p.sys, w, h, nullptr, true, false);
  EXPECT_EQ(w, airW + 60);
  EXPECT_EQ(h, airH + 104);
  EXPECT_EQ(p.Top()->GetPipX(), airTopX + 60);
  EXPECT_EQ(p.Top()->GetPipY(), airTopY + 104);
  EXPECT_EQ(p.Node("u2")->GetPipX(), airUnitX + 60);
}
