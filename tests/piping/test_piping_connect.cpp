/*
 * Builds small systems step by step and compares their piping with expected text. A case connects,
 * inserts, moves or disconnects placements through SmallProject, then reads two views of the
 * result: Tree() writes the pipe nodes, with J(top,bottom) for a joint, and Devices() writes which
 * placement hangs below which, without joints. The table-driven tests share RunCases, while the
 * later ones hold node and placement pointers to check records, look-ups and moves between
 * systems. System() has to come first, because the other steps connect to p.sys or to something
 * below it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SmallProject.h"
#include "db/DbMessages.h"

using pipetest::SmallProject;

namespace {

// One scenario: build runs on a system that has no devices yet. The two texts can differ in more
// than joints: a header h is written Hh in tree but h in devices, and a placement without a pipe
// node appears in devices only.
struct TreeCase {
  const char* name;
  std::function<void(SmallProject&)> build;
  std::string tree;
  std::string devices;  // empty: not checked
};

// Each case gets its own SmallProject, so nothing carries over from one to the next. A failed
// ASSERT_TRUE returns from this function and so skips the remaining cases too, whereas a failed
// EXPECT lets them go on.
void RunCases(const std::vector<TreeCase>& cases) {
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallProject p;
    ASSERT_TRUE(p.db.connected);
    p.System();
    c.build(p);
    EXPECT_EQ(p.Tree(), c.tree);
    if (!c.devices.empty()) {
      EXPECT_EQ(p.Devices(), c.devices);
    }
    p.ExpectConsistentTree();
  }
}

}  // namespace

// Appending to a parent with one piping connection builds a chain of joints; a parent with
// several connections takes its children directly.
TEST(PipingConnect, ChainsOfJoints) {
  // An appended unit takes the slot of the last one in the chain, through a new joint that holds
  // both. With three units, u1 hangs alone, u2 turns it into J(u1,u2), and u3 turns the u2 slot
  // into J(u2,u3), which gives J(u1,J(u2,u3)).
  RunCases({
      {"one unit hangs directly below", [](SmallProject& p) { p.Unit("u1", p.sys); }, "OU(u1)",
       "OU(u1)"},
      {"two units share a joint",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         p.Unit("u2", p.sys);
       },
       "OU(J(u1,u2))", "OU(u1,u2)"},
      {"three units",
       [](SmallProject& p) {
         for (const char* n : {"u1", "u2", "u3"}) p.Unit(n, p.sys);
       },
       "OU(J(u1,J(u2,u3)))", "OU(u1,u2,u3)"},
      {"four units",
       [](SmallProject& p) {
         for (const char* n : {"u1", "u2", "u3", "u4"}) p.Unit(n, p.sys);
       },
       "OU(J(u1,J(u2,J(u3,u4))))", ""},
      {"three units below a single BS box",
       [](SmallProject& p) {
         auto* b = p.Box("B", p.sys);
         for (const char* n : {"u1", "u2", "u3"}) p.Unit(n, b);
       },
       "OU(B(J(u1,J(u2,u3))))", "OU(B(u1,u2,u3))"},
      {"a multi-port box takes its ports directly, each port a chain",
       [](SmallProject& p) {
         // The 3 creates ports M.1 to M.3. M.2 gets no unit and must still show up in both texts.
         p.Box("M", p.sys, 3);
         p.Unit("a", p.Port("M.1"));
         p.Unit("b", p.Port("M.1"));
         p.Unit("c", p.Port("M.3"));
       },
       "OU(M(M.1(J(a,b)),M.2,M.3(c)))", "OU(M(M.1(a,b),M.2,M.3(c)))"},
      {"a header takes its branches directly",
       [](SmallProject& p) {
         auto* h = p.Header("h", p.sys, 3);
         p.Unit("u1", h);
         p.Unit("u2", h);
       },
       "OU(Hh(u1,u2))", "OU(h(u1,u2))"},
      {"a ventilation unit is connected but not piped",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         // v gets no pipe node, so u2 forms its joint with u1, the last piped unit, and not with
         // v.
         p.Unit<Cls_DuvHuxPlacement>("v", p.sys);
         p.Unit("u2", p.sys);
       },
       "OU(J(u1,u2))", "OU(u1,v,u2)"},
  });
}

// The third argument of Unit is the sibling to insert in front of. Where that sibling sits in a
// slot of its own, a new joint takes over the slot with the new unit on top and the sibling at the
// bottom: u2 becomes J(x,u2).
TEST(PipingConnect, InsertBefore) {
  RunCases({
      {"in front of the only unit below a BS box: a joint directly below the box",
       [](SmallProject& p) {
         auto* b = p.Box("B", p.sys);
         auto* u1 = p.Unit("u1", b);
         p.Unit("x", b, u1);
       },
       "OU(B(J(x,u1)))", "OU(B(x,u1))"},
      {"in front of the first unit of a chain: a joint in its top slot",
       [](SmallProject& p) {
         auto* u1 = p.Unit("u1", p.sys);
         p.Unit("u2", p.sys);
         p.Unit("u3", p.sys);
         p.Unit("x", p.sys, u1);
       },
       "OU(J(J(x,u1),J(u2,u3)))", "OU(x,u1,u2,u3)"},
      {"in front of the last unit: a joint in its bottom slot",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         auto* u2 = p.Unit("u2", p.sys);
         p.Unit("x", p.sys, u2);
       },
       "OU(J(u1,J(x,u2)))", "OU(u1,x,u2)"},
      {"in front of a header's branch",
       [](SmallProject& p) {
         auto* h = p.Header("h", p.sys, 4);
         p.Unit("u1", h);
         auto* u2 = p.Unit("u2", h);
         // The header has four branches and only two are used, so x takes a branch between u1 and
         // u2 and no joint is needed.
         p.Unit("x", h, u2);
       },
       "OU(Hh(u1,x,u2))", "OU(h(u1,x,u2))"},
      {"in front of a device that is not piped: the nearest piped sibling before it",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         auto* v = p.Unit<Cls_DuvHuxPlacement>("v", p.sys);
         // v has no node to insert in front of, so x goes in front of u1 in the piping. The two
         // orders then differ on purpose: J(x,u1) in the pipes, but u1,x,v among the devices.
         p.Unit("x", p.sys, v);
       },
       "OU(J(x,u1))", "OU(u1,x,v)"},
      {"in front of a device that is not piped with no piped one before it: behind the last",
       [](SmallProject& p) {
         auto* v = p.Unit<Cls_DuvHuxPlacement>("v", p.sys);
         p.Unit("u1", p.sys);
         // With nothing piped in front of v, x is appended, and here the device order puts it last
         // as well, not in front of v.
         p.Unit("x", p.sys, v);
       },
       "OU(J(u1,x))", "OU(v,u1,x)"},
  });
}

// Disconnecting takes a node out; a joint left with one branch collapses into it.
TEST(PipingConnect, DisconnectCollapsesJoints) {
  RunCases({
      {"bottom unit of a two-unit joint: the top unit hangs where the joint hung",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         p.Unit("u2", p.sys)->Disconnect();
       },
       "OU(u1)", "OU(u1)"},
      {"top unit of a two-unit joint",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         p.Unit("u2", p.sys);
         p.Named("u1")->Disconnect();
       },
       "OU(u2)", "OU(u2)"},
      {"middle unit of a chain",
       [](SmallProject& p) {
         for (const char* n : {"u1", "u2", "u3"}) p.Unit(n, p.sys);
         // The inner joint J(u2,u3) is left with u3 alone, so u3 moves up into that joint's slot:
         // J(u1,J(u2,u3)) becomes J(u1,u3).
         p.Named("u2")->Disconnect();
       },
       "OU(J(u1,u3))", "OU(u1,u3)"},
      {"the only unit", [](SmallProject& p) { p.Unit("u1", p.sys)->Disconnect(); }, "OU", "OU"},
      {"a BS box with a unit below leaves the unit in its place",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         auto* b = p.Box("B", p.sys);
         p.Unit("u2", b);
         // Before the call the tree is J(u1,B(u2)). The box has a single connection, so its one
         // child can take over its slot, which the branches of a header or the ports of a
         // multi-port box cannot do.
         CTPipingTree::DisconnectDevice(p.sys, b);
       },
       "OU(J(u1,u2))", ""},
      {"a header goes with its branches",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         auto* h = p.Header("h", p.sys, 3);
         p.Unit("a", h);
         auto* b = p.Box("B", h);
         p.Unit("c", b);
         // The tree was J(u1,Hh(a,B(c))). The whole branch below h goes, nested box included, and
         // the joint then collapses to u1.
         h->Disconnect();
       },
       "OU(u1)", ""},
      {"a multi-port box goes with its ports and their units",
       [](SmallProject& p) {
         auto* m = p.Box("M", p.sys, 2);
         p.Unit("a", p.Port("M.1"));
         p.Unit("b", p.Port("M.2"));
         p.Unit("c", p.Port("M.2"));
         p.Unit("u1", p.sys);
         m->Disconnect();
       },
       "OU(u1)", ""},
      {"a placement without node changes nothing",
       [](SmallProject& p) {
         p.Unit("u1", p.sys);
         p.Unit("u2", p.sys);
         CTPipingTree::DisconnectDevice(p.sys, p.Unit<Cls_DuvHuxPlacement>("v", p.sys));
       },
       "OU(J(u1,u2))", ""},
  });
}

// The stored sequence numbers and parents say the same as the tree in memory.
TEST(PipingConnect, RecordsCarryTheTree) {
  SmallProject p;
  p.System();
  auto* u1 = p.Unit("u1", p.sys);
  p.Unit("u2", p.sys);
  p.Unit("u3", p.sys);
  p.Unit("x", p.sys, u1);
  const std::string before = p.Tree();
  // Released and built again from the records alone.
  CTPipingTree::ClearPiping(p.sys);
  // Has to be checked before Tree() is called, since that loads the nodes again.
  EXPECT_EQ(p.sys->v_pipingNodes, nullptr);
  EXPECT_EQ(p.Tree(), before);
  // The name x^ stands for the joint above x, here J(x,u1). It is fetched after the rebuild
  // because ClearPiping releases the earlier node objects. Sequence number 0 is the top slot (x)
  // and 1 the bottom slot (u1).
  Cls_DuvPipingNode* j = p.Node("x^");
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->ChildAt(0)->GetSeqNr(), 0);
  EXPECT_EQ(j->ChildAt(1)->GetSeqNr(), 1);
  // Connecting keeps a loaded tree loaded, as the records it stored give it.
  p.Unit("u4", p.sys);
  EXPECT_NE(p.sys->v_pipingNodes, nullptr);
  EXPECT_EQ(p.Tree(), "OU(J(J(x,u1),J(u2,J(u3,u4))))");
  // Clearing once more proves that the joint made for u4 was also stored, not just added in
  // memory.
  CTPipingTree::ClearPiping(p.sys);
  EXPECT_EQ(p.Tree(), "OU(J(J(x,u1),J(u2,J(u3,u4))))");
}

TEST(PipingConnect, LookUps) {
  SmallProject p;
  p.System();
  auto* h = p.Header("h", p.sys, 2);
  auto* u1 = p.Unit("u1", h);
  // This look-up takes the table index and ID of the placement, while FindPipingObject further
  // down takes those of the node itself. Both give null for a pair that matches nothing.
  auto* n = CTPipingTree::FindPipingNodeReferringTo(p.sys, u1->TableIndex(), u1->GetID());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(CTPipingTree::PlacementOf(n), u1);
  auto* hn = CTPipingTree::FindPipingNodeReferringTo(p.sys, h->TableIndex(), h->GetID());
  ASSERT_NE(hn, nullptr);
  EXPECT_TRUE(CTPipingTree::IsHeader(hn));
  EXPECT_EQ(CTPipingTree::FindPipingNodeReferringTo(p.sys, u1->TableIndex(), u1->GetID() + 100),
            nullptr);
  // Through the services the project calls.
  EXPECT_EQ(p.sys->FindPipingNodeReferringTo(u1->TableIndex(), u1->GetID()), n);
  EXPECT_EQ(p.sys->GetTopPipingNode(), p.Top());
  EXPECT_EQ(CTPipingTree::FindPipingObject(p.sys, n->TableIndex(), n->GetID()), n);
  EXPECT_EQ(CTPipingTree::FindPipingObject(p.sys, p.Top()->TableIndex(), p.Top()->GetID()),
            p.Top());
  EXPECT_EQ(CTPipingTree::FindPipingObject(p.sys, 219, 9999), nullptr);
}

// A placement connected elsewhere keeps one node: connecting it again moves its node, within
// its system or into another one.
TEST(PipingConnect, ConnectingAConnectedPlacementMovesItsNode) {
  SmallProject p;
  p.System();
  auto* b = p.Box("B", p.sys);
  auto* u1 = p.Unit("u1", p.sys);
  p.Unit("u2", b);
  // Emptied here so that the check for no message at the end covers only the two moves.
  CTDbMessages::DefaultSink().ClearEntries();
  // The tree was J(B(u2),u1). Taking u1 out collapses that joint and leaves B directly below the
  // system; u1 is then appended below B, which makes J(u2,u1).
  u1->ConnectToDevice(b, nullptr);
  EXPECT_EQ(p.Tree(), "OU(B(J(u2,u1)))");
  EXPECT_EQ(p.Devices(), "OU(B(u2,u1))");
  p.ExpectConsistentTree();
  // p.sys stays on the first system, so p.Tree() still describes OU and the second tree has to be
  // written through Text().
  Cls_DuvOutPlacement* other = p.System(QStringLiteral("OU2"));
  u1->ConnectToDevice(other, nullptr);
  EXPECT_EQ(p.Tree(), "OU(B(u2))");
  EXPECT_EQ(SmallProject::Text(CTPipingTree::GetTopPipingNode(other)), "OU2(u1)");
  EXPECT_EQ(CTDbMessages::DefaultSink().Last(), nullptr);
}

TEST(PipingConnect, QueriesOfTheSystem) {
  SmallProject p;
  p.System();
  EXPECT_EQ(CTPipingTree::FindFirstIndoorOrBSBox(p.sys), nullptr);
  auto* h = p.Header("h", p.sys, 2);
  p.Unit<Cls_DuvHuxPlacement>("v", h);
  // The unit sits below the header and behind v, so the search has to go down into branches and
  // pass over the ventilation unit.
  auto* u = p.Unit("u", h);
  p.Unit<Cls_DuvQelPlacement>("q", p.sys);
  EXPECT_EQ(CTPipingTree::FindFirstIndoorOrBSBox(p.sys), u);
  EXPECT_TRUE(CTPipingTree::HasQelDevices(p.sys));
  // No models, so no expansion-valve boxes and no function unit.
  EXPECT_FALSE(CTPipingTree::MarkSomeHavePexoBox(p.sys));
  EXPECT_FALSE(CTPipingTree::FindFunctionUnitOption(p.sys, true));
  EXPECT_EQ(CTPipingTree::GetFunctionUnit(p.sys), nullptr);
}

namespace {

// An indoor unit that says by itself whether it has its own remote controller.
class RemCoUnit : public Cls_DuvIndPlacement {
public:
  explicit RemCoUnit(bool bHas)
      : Cls_DuvIndPlacement(Cls_DuvIndPlacement::kClassIndex, 0, nullptr), has(bHas) {}
  // Ignores its argument, so the answer depends on the constructor's flag alone and needs no model
  // data.
  bool HasRemoteController(bool) override { return has; }
  bool has;
};

}  // namespace

TEST(PipingConnect, IndoorUnitsWithOwnRemoteController) {
  SmallProject p;
  p.System();
  auto* b = p.Box("B", p.sys);
  std::vector<RemCoUnit*> u;
  // u0 (yes), u1 (no) below the box, u2 (yes), u3 (no) below the system.
  for (int i = 0; i < 4; ++i) {
    // Even indices have a controller: u0 and u2.
    auto o = std::make_unique<RemCoUnit>(i % 2 == 0);
    o->SetName(QStringLiteral("u%1").arg(i));
    o->Insert();
    o->ConnectToDevice(i < 2 ? static_cast<Cls_DuvDevicePlacement*>(b) : p.sys, nullptr);
    // The raw pointer must be stored before the move, which leaves o empty. p.owned then keeps the
    // units alive for the rest of the test.
    u.push_back(o.get());
    p.owned.push_back(std::move(o));
  }
  // The box was connected before u2 and u3, so its units come first and the sequence is u0, u1,
  // u2, u3.
  auto seq = p.sys->GetAllIUInSequence();
  ASSERT_EQ(seq->Count(), 4);
  EXPECT_EQ(seq->Items(0), u[0]);
  EXPECT_EQ(seq->Items(3), u[3]);
  struct Case {
    int from;  // -1: a unit of another system
    bool next;
    int expected;  // -1: none
  };
  // Never connected, so it is in no sequence. From such a unit, next gives the first one with a
  // controller (u0) and previous gives null.
  RemCoUnit stranger(true);
  // The starting unit need not have a controller itself and is never its own answer: from u1 next
  // gives u2, from u2 previous skips u1 and gives u0.
  for (const Case& c :
       {Case{0, true, 2}, Case{1, true, 2}, Case{2, true, -1}, Case{3, true, -1}, Case{3, false, 2},
        Case{2, false, 0}, Case{0, false, -1}, Case{-1, true, 0}, Case{-1, false, -1}}) {
    SCOPED_TRACE(testing::Message() << c.from << (c.next ? " next" : " previous"));
    Cls_DuvIndPlacement* from = c.from < 0 ? &stranger : u[c.from];
    Cls_DuvIndPlacement* got =
        c.next ? p.sys->GetNextIUWithRemCo(from) : p.sys->GetPrevIUWithRemCo(from);
    EXPECT_EQ(got, c.expected < 0 ? nullptr : u[c.expected]);
  }
}

// Moving a connected BS box takes the nodes of its units along.
TEST(PipingConnect, MovingABoxTakesItsUnitsAlong) {
  SmallProject p;
  p.System();
  p.Unit("u1", p.sys);
  auto* b = p.Box("B", p.sys);
  p.Unit("a", b);
  p.Unit("c", b);
  auto* other = p.Box("C", p.sys);
  ASSERT_EQ(p.Tree(), "OU(J(u1,J(B(J(a,c)),C)))");
  // Taking B out collapses J(B,C) to C, which leaves J(u1,C); B then goes in front of u1 as
  // J(B,u1). Its own J(a,c) stays below it throughout, unlike in DisconnectDevice, where the box
  // leaves its unit behind.
  b->ConnectToDevice(p.sys, p.Named("u1"));
  EXPECT_EQ(p.Tree(), "OU(J(J(B(J(a,c)),u1),C))");
  EXPECT_EQ(p.Devices(), "OU(B(a,c),u1,C)");
  p.ExpectConsistentTree();
  Cls_DuvOutPlacement* second = p.System(QStringLiteral("OU2"));
  // In the first system J(B,u1) collapses to u1, and the subtree of B arrives whole in the second.
  b->ConnectToDevice(second, nullptr);
  EXPECT_EQ(p.Tree(), "OU(J(u1,C))");
  EXPECT_EQ(SmallProject::Text(CTPipingTree::GetTopPipingNode(second)), "OU2(B(J(a,c)))");
  EXPECT_EQ(SmallProject::Devices(second), "OU2(B(a,c))");
  (void)other;
}
