// Stored node records that do not make a tree by the rules (a node below a parent that has no
// free slot for it): such a node hangs nowhere, is reported on its placement, keeps its record
// when its stored parent goes, and takes no part in connecting, layout or hit tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SmallProject.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingLayout.h"
#include "project/ProjectMessages.h"

using pipetest::SmallProject;

namespace {

// Stores pNode with pParent as its parent (the tree in memory is released).
void StoreParent(SmallProject& p, const QString& szNode, Cls_DuvPipingNode* pParent) {
  Cls_DuvPipingNode* n = p.Node(szNode);
  ASSERT_NE(n, nullptr);
  n->SetDuvPipingNode(pParent);
  n->Update();
}

// OU(J(u1,J(u2,u3))) with u2 and u3 both stored below u1, an indoor unit with one connection:
// one of them finds no slot.
void TwoBelowAnIndoorUnit(SmallProject& p) {
  for (const char* n : {"u1", "u2", "u3"}) p.Unit(n, p.sys);
  Cls_DuvPipingNode* u1 = p.Node("u1");
  StoreParent(p, "u2", u1);
  StoreParent(p, "u3", u1);
  CTPipingTree::ClearPiping(p.sys);
}

// OU(J(u1,J(u2,u3))) with u3 stored below the first joint as well: three children for two
// slots.
void ThreeBelowAJoint(SmallProject& p) {
  for (const char* n : {"u1", "u2", "u3"}) p.Unit(n, p.sys);
  StoreParent(p, "u3", p.Node("u1^"));
  CTPipingTree::ClearPiping(p.sys);
}

// Every node of the loaded tree: its parent lists it, no parent holds more children than it
// has slots for (joints two, devices with one connection one), and the list holds exactly the
// stored records.
void ExpectSoundTree(SmallProject& p) {
  ObjectList* nodes = CTPipingTree::GetPipingNodes(p.sys);
  ASSERT_NE(nodes, nullptr);
  for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>()) {
    SCOPED_TRACE(SmallProject::Text(n));
    // Up to the root, as the layout walks: a freed ancestor shows under the address sanitizer.
    int depth = 0;
    for (const Cls_DuvPipingNode* a = n->GetParentNode(); a && depth < 100; a = a->GetParentNode())
      depth += a->GetConnectedNodes()->Count() >= 0;
    if (Cls_DuvPipingNode* parent = n->GetParentNode()) {
      ASSERT_TRUE(nodes->Contains(parent));
      EXPECT_TRUE(parent->GetConnectedNodes()->Contains(n));
    }
    int children = 0;
    for (int i = 0; i < n->GetConnectedNodes()->Count(); ++i) children += n->ChildAt(i) != nullptr;
    EXPECT_LE(children, CTPipingTree::IsJoint(n) ? 2 : n->GetMaxNbConnections());
  }
  EXPECT_EQ(Cls_DuvPipingNode::CountAllRecords(true), nodes->Count());
}

// Whether a node hangs below the system's own node.
bool HangsBelowTheTop(SmallProject& p, const Cls_DuvPipingNode* pNode) {
  const Cls_DuvPipingNode* n = pNode;
  while (n && n->GetParentNode()) n = n->GetParentNode();
  return n && n == p.Top();
}

// The placements that carry error 10385 at level 3, by name.
std::string Reported(SmallProject& p) {
  std::string s;
  for (const auto& [name, dev] : p.byName)
    if (dev->GetErrorCode() == ProjectMsg::MustBeConnected && dev->GetErrorLevel() == 3)
      s += (s.empty() ? "" : ",") + name.toStdString();
  return s;
}

struct DetachedCase {
  const char* name;
  std::function<void(SmallProject&)> build;
  std::string tree;      // as built from the records
  std::string reported;  // the placements reported
};

}  // namespace

// A node whose stored parent has no free slot for it keeps no parent, like one whose parent
// is missing, and its placement is told that its pipe does not reach the system.
TEST(PipingDetached, ANodeWithoutFreeSlotHangsNowhereAndIsReported) {
  const DetachedCase cases[] = {
      {"two children stored below an indoor unit", TwoBelowAnIndoorUnit, "OU(J(u1(u2),J))", "u3"},
      {"three children stored below a joint", ThreeBelowAJoint, "OU(J(u1,u3))", "u2"},
  };
  for (const DetachedCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallProject p;
    p.System();
    c.build(p);
    EXPECT_EQ(p.Tree(), c.tree);
    ExpectSoundTree(p);
    EXPECT_EQ(Reported(p), c.reported);
    // Sizing the tree says it again after the errors were cleared.
    for (auto& [name, dev] : p.byName) dev->ClearError();
    CTPipingTree::CalculatePipingTree(p.sys, nullptr, false);
    EXPECT_EQ(Reported(p), c.reported);
  }
}

// Taking out a node whose record is the stored parent of a node without slot leaves that
// node's record in place (the cascading delete would take it while its object stays loaded),
// and nothing loaded points at a freed node.
TEST(PipingDetached, RemovingTheStoredParentKeepsTheDetachedRecord) {
  struct Case {
    const char* name;
    std::function<void(SmallProject&)> build;
    const char* disconnect;
    int removed;  // node records
    std::string tree;
  };
  const Case cases[] = {
      {"the indoor unit with two children", TwoBelowAnIndoorUnit, "u1", 1, "OU(J(u2,J))"},
      {"the joint with three children, collapsed", ThreeBelowAJoint, "u1", 2, "OU(u3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallProject p;
    p.System();
    c.build(p);
    const int records = Cls_DuvPipingNode::CountAllRecords(true);
    CTPipingTree::RebuildPipingTree(p.sys);
    p.Named(c.disconnect)->Disconnect();
    // The diagram is laid out again.
    int w = 0, h = 0;
    CTPipingLayout::CalcPipingDiagramSize(p.sys, w, h, true);
    EXPECT_EQ(Cls_DuvPipingNode::CountAllRecords(true), records - c.removed);
    ExpectSoundTree(p);
    EXPECT_EQ(p.Tree(), c.tree);
    // The same from the records alone.
    CTPipingTree::ClearPiping(p.sys);
    EXPECT_EQ(p.Tree(), c.tree);
    ExpectSoundTree(p);
  }
}

// A new unit whose reference sibling hangs nowhere joins the tree below the system instead of
// a joint that would hang nowhere too.
TEST(PipingDetached, ConnectingNextToADetachedNodeJoinsTheTree) {
  for (bool before : {true, false}) {
    SCOPED_TRACE(before ? "in front of the detached unit" : "appended behind it");
    SmallProject p;
    p.System();
    TwoBelowAnIndoorUnit(p);
    ASSERT_EQ(p.Node("u3")->GetParentNode(), nullptr);
    p.Unit("u4", p.sys, before ? p.Named("u3") : nullptr);
    Cls_DuvPipingNode* u4 = p.Node("u4");
    ASSERT_NE(u4, nullptr);
    EXPECT_TRUE(HangsBelowTheTop(p, u4));
    EXPECT_EQ(p.Tree(), "OU(J(J(u1(u2),J),u4))");
    ExpectSoundTree(p);
  }
}

// A node that hangs nowhere keeps the position of its last layout: it counts for no size and
// cannot be hit.
TEST(PipingDetached, LayoutAndHitTestLeaveDetachedNodesOut) {
  SmallProject p;
  p.System();
  TwoBelowAnIndoorUnit(p);
  Cls_DuvPipingNode* u3 = p.Node("u3");
  u3->SetPipX(5000);
  u3->SetPipY(5000);
  u3->SetPipW(76);
  u3->SetPipH(76);
  for (bool vertical : {true, false})
    for (bool stopAtCuts : {true, false}) {
      SCOPED_TRACE(vertical ? "vertical" : "horizontal");
      SCOPED_TRACE(stopAtCuts ? "stopping at cuts" : "the whole tree");
      double w = 0, h = 0;
      CTPipingLayout::CalcPipingSubDiagramSize(p.sys, w, h, nullptr, vertical, stopAtCuts);
      EXPECT_LT(w, 1000);
      EXPECT_LT(h, 1000);
      EXPECT_EQ(u3->GetPipX(), 5000);
    }
  int cls = 0, id = 0;
  EXPECT_EQ(CTPipingDrawing::GetSelectedPipingNode(p.sys, 5030, 5030, cls, id), nullptr);
  EXPECT_FALSE(CTPipingLayout::InPart(u3, p.Top(), p.Top(), false));
  EXPECT_FALSE(CTPipingLayout::InPart(u3, p.Top(), p.Top(), true));
}
