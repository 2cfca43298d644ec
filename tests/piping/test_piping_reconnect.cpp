/*
 * Builds small piping systems in a test project, drags nodes with
 * CTPipingTree::ReconnectPipingNode or restores the default layout with ResetPiping, and compares
 * the outcome as text. Two texts are read side by side: Tree() shows the nodes with their joints,
 * Devices() the placements without them, and a move has to keep both in step. ClearPiping drops
 * the loaded tree, so a Tree() after it is built from the stored records; this tells a stored
 * change from one made in memory only. A name ending in ^ asks for the joint directly above the
 * named node.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "SmallProject.h"
#include "db/DbMessages.h"
#include "piping/DiagramGeometry.h"

using pipetest::SmallProject;

namespace {

// u1..u3 in a chain below the outdoor unit.
void Chain(SmallProject& p) {
  // Each further unit is joined to the one added last, so the joints nest at the end: the result
  // is OU(J(u1,J(u2,u3))). Expected trees in the tests below start from this shape, and u3^ is its
  // inner joint.
  for (const char* n : {"u1", "u2", "u3"}) p.Unit(n, p.sys);
}

}  // namespace

// Dropping a node on its sibling under the same joint swaps the two, whichever side was asked;
// so does dropping it on its own joint.
TEST(PipingReconnect, SiblingsUnderAJointSwap) {
  struct Case {
    const char* move;
    const char* target;
    bool before;
  };
  // The start is OU(J(u1,u2)) in each case. With only two places under the joint the sole possible
  // change is the swap, so the six cases share one expected tree although the before flag differs.
  for (const Case& c :
       {Case{"u1", "u2", true}, Case{"u1", "u2", false}, Case{"u2", "u1", true},
        Case{"u2", "u1", false}, Case{"u1", "u1^", true}, Case{"u2", "u2^", false}}) {
    SCOPED_TRACE(std::string(c.move) + " on " + c.target + (c.before ? " before" : " behind"));
    SmallProject p;
    p.System();
    p.Unit("u1", p.sys);
    p.Unit("u2", p.sys);
    ASSERT_TRUE(CTPipingTree::CanReconnectPipingNode(p.Node(c.move), p.Node(c.target)));
    CTPipingTree::ReconnectPipingNode(p.sys, p.Node(c.move), p.Node(c.target), c.before);
    EXPECT_EQ(p.Tree(), "OU(J(u2,u1))");
    EXPECT_EQ(p.Devices(), "OU(u2,u1)");
    // Without dropping the loaded tree the second comparison would only read the same objects
    // again and would miss a swap that was never stored.
    CTPipingTree::ClearPiping(p.sys);
    EXPECT_EQ(p.Tree(), "OU(J(u2,u1))");
    p.ExpectConsistentTree();
  }
}

TEST(PipingReconnect, Moves) {
  struct Case {
    const char* name;
    std::function<void(SmallProject&)> build;
    const char* move;
    const char* target;
    bool before;
    // The expected text with joints; the next field is the same system by placement, so
    // OU(J(u2,J(u1,u3))) goes with OU(u2,u1,u3).
    std::string tree;
    std::string devices;
  };
  // The first case traced: u1 leaves J(u1,J(u2,u3)), its joint is left with one child and closes,
  // which gives J(u2,u3). Then u3 is replaced by a new joint holding u1 and u3, with u1 first
  // because before is true.
  const std::vector<Case> cases = {
      {"a unit before another branch's unit", Chain, "u1", "u3", true, "OU(J(u2,J(u1,u3)))",
       "OU(u2,u1,u3)"},
      {"a unit behind another branch's unit", Chain, "u1", "u3", false, "OU(J(u2,J(u3,u1)))",
       "OU(u2,u3,u1)"},
      {"out of the middle of a chain: the joint above closes",
       [](SmallProject& p) {
         // Four units put u2's joint between two others: J(u1,J(u2,J(u3,u4))). When u2 leaves,
         // J(u3,u4) moves up into the place of the closed joint.
         for (const char* n : {"u1", "u2", "u3", "u4"}) p.Unit(n, p.sys);
       },
       "u2", "u4", true, "OU(J(u1,J(u3,J(u2,u4))))", "OU(u1,u3,u2,u4)"},
      {"a branch with a joint moved up", Chain, "u3^", "u1", true, "OU(J(J(u2,u3),u1))",
       "OU(u2,u3,u1)"},
      {"header siblings: in front of",
       [](SmallProject& p) {
         // All three connections are taken. Reordering inside the header needs no further one, so
         // the move is allowed even though the header is full.
         auto* h = p.Header("h", p.sys, 3);
         for (const char* n : {"a", "b", "c"}) p.Unit(n, h);
       },
       "c", "a", true, "OU(Hh(c,a,b))", "OU(h(c,a,b))"},
      {"header siblings: behind",
       [](SmallProject& p) {
         auto* h = p.Header("h", p.sys, 3);
         for (const char* n : {"a", "b", "c"}) p.Unit(n, h);
       },
       "a", "b", false, "OU(Hh(b,a,c))", "OU(h(b,a,c))"},
      {"from one BS box to another: the placement follows",
       [](SmallProject& p) {
         // Before the move B1 holds a joint of a and b, and B2 holds c alone. The joint in B1
         // closes and a new one appears in B2, and the parent of placement a changes from B1 to
         // B2.
         auto* b1 = p.Box("B1", p.sys);
         auto* b2 = p.Box("B2", p.sys);
         p.Unit("a", b1);
         p.Unit("b", b1);
         p.Unit("c", b2);
       },
       "a", "c", false, "OU(J(B1(b),B2(J(c,a))))", "OU(B1(b),B2(c,a))"},
      {"into an empty port of a combined box",
       [](SmallProject& p) {
         // M.2 is free, so b hangs directly on the port and no joint is made; the joint below M.1
         // closes, because only a remains there.
         p.Box("M", p.sys, 2);
         p.Unit("a", p.Port("M.1"));
         p.Unit("b", p.Port("M.1"));
       },
       "b", "M.2", true, "OU(M(M.1(a),M.2(b)))", "OU(M(M.1(a),M.2(b)))"},
      {"onto a port that has a unit: a joint below the port",
       [](SmallProject& p) {
         p.Box("M", p.sys, 2);
         p.Unit("a", p.Port("M.1"));
         p.Unit("b", p.Port("M.1"));
         p.Unit("c", p.Port("M.2"));
       },
       "a", "M.2", true, "OU(M(M.1(b),M.2(J(a,c))))", "OU(M(M.1(b),M.2(a,c)))"},
      {"onto a header's branch with a free connection",
       [](SmallProject& p) {
         // Two of three connections are used. The dropped unit takes the third one, directly
         // behind a, instead of sharing a new joint with it; the joint that held the header and u
         // closes as well.
         auto* h = p.Header("h", p.sys, 3);
         p.Unit("a", h);
         p.Unit("b", h);
         p.Unit("u", p.sys);
       },
       "u", "a", false, "OU(Hh(a,u,b))", "OU(h(a,u,b))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallProject p;
    p.System();
    c.build(p);
    Cls_DuvPipingNode* move = p.Node(c.move);
    Cls_DuvPipingNode* target = p.Node(c.target);
    ASSERT_TRUE(CTPipingTree::CanReconnectPipingNode(move, target)) << p.Tree();
    CTPipingTree::ReconnectPipingNode(p.sys, move, target, c.before);
    EXPECT_EQ(p.Tree(), c.tree);
    EXPECT_EQ(p.Devices(), c.devices);
    // Every placement's stored parent is its parent in memory.
    for (const auto& [name, dev] : p.byName) {
      // The outdoor unit is the root and has no parent to compare.
      if (dev == p.sys) continue;
      int cls = 0, id = 0;
      dev->GetParentRef(cls, id);
      ASSERT_NE(dev->GetImmediateParent(), nullptr) << name.toStdString();
      EXPECT_EQ(id, dev->GetImmediateParent()->GetID()) << name.toStdString();
    }
    p.ExpectConsistentTree();
    CTPipingTree::ClearPiping(p.sys);
    EXPECT_EQ(p.Tree(), c.tree) << "built again from the records";
  }
}

// Refused drops: by the table of rules, silently, and nothing moves.
TEST(PipingReconnect, Refusals) {
  struct Case {
    const char* name;
    std::function<void(SmallProject&)> build;
    const char* move;  // "" for nullptr
    const char* target;
  };
  // Gives OU(J(B1(J(a,b)),B2)): dropping B2 on a would put one box inside the other.
  const auto boxes = [](SmallProject& p) {
    auto* b1 = p.Box("B1", p.sys);
    p.Unit("a", b1);
    p.Unit("b", b1);
    p.Box("B2", p.sys);
  };
  // Both connections of the header are taken, so a unit from outside finds no free one.
  const auto header = [](SmallProject& p) {
    auto* h = p.Header("h", p.sys, 2);
    p.Unit("a", h);
    p.Unit("b", h);
    for (const char* n : {"u1", "u2", "u3"}) p.Unit(n, p.sys);
  };
  const std::vector<Case> cases = {
      {"nothing to move", Chain, "", "u1"},
      {"no target", Chain, "u1", ""},
      {"onto itself", Chain, "u1", "u1"},
      {"the top node", Chain, "OU", "u1"},
      {"onto the top node", Chain, "u1", "OU"},
      {"the only child of a device", [](SmallProject& p) { p.Unit("u1", p.sys); }, "u1", "OU"},
      {"a port of a combined box",
       [](SmallProject& p) {
         p.Box("M", p.sys, 2);
         p.Unit("a", p.Port("M.1"));
       },
       "M.1", "M.2"},
      {"into its own branch", Chain, "u2^", "u3"},
      {"a BS box below a BS box", boxes, "B2", "a"},
      {"a branch holding a BS box below a BS box",
       [](SmallProject& p) {
         auto* b1 = p.Box("B1", p.sys);
         p.Unit("a", b1);
         p.Unit("b", b1);
         p.Unit("u", p.sys);
         p.Box("B2", p.sys);
       },
       "B2^", "a"},
      {"a joint into a header",
       [](SmallProject& p) {
         // One of the three connections stays free, so the refusal comes from moving a joint and
         // not from a full header.
         auto* h = p.Header("h", p.sys, 3);
         p.Unit("a", h);
         p.Unit("b", h);
         for (const char* n : {"u1", "u2", "u3"}) p.Unit(n, p.sys);
       },
       "u2^", "a"},
      {"a header into a header",
       [](SmallProject& p) {
         auto* h = p.Header("h", p.sys, 3);
         p.Unit("a", h);
         p.Header("g", p.sys, 2);
       },
       "g", "a"},
      {"into a full header", header, "u1", "a"},
      {"a new joint below a header's branch",
       [](SmallProject& p) {
         // The header still has free connections, but the target a hangs in box B on one of its
         // branches. Placing u1 beside a would need a joint there.
         auto* h = p.Header("h", p.sys, 3);
         auto* b = p.Box("B", h);
         p.Unit("a", b);
         p.Unit("u1", p.sys);
         p.Unit("u2", p.sys);
       },
       "u1", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallProject p;
    p.System();
    c.build(p);
    // Maps the names used in the table: an empty name becomes nullptr and OU the top node, which
    // is fetched by its own accessor.
    const auto node = [&](const char* n) -> Cls_DuvPipingNode* {
      if (!*n) return nullptr;
      if (std::string(n) == "OU") return p.Top();
      return p.Node(n);
    };
    Cls_DuvPipingNode* move = node(c.move);
    Cls_DuvPipingNode* target = node(c.target);
    // A null node is refused too, so a misspelt name would let a case pass for the wrong reason.
    // The assertions stop that.
    if (*c.move) {
      ASSERT_NE(move, nullptr);
    }
    if (*c.target) {
      ASSERT_NE(target, nullptr);
    }
    EXPECT_FALSE(CTPipingTree::CanReconnectPipingNode(move, target));
    const std::string tree = p.Tree();
    const std::string devices = p.Devices();
    const int messages = int(CTDbMessages::DefaultSink().Entries().size());
    // Called in spite of the refusal: the move itself must check the rules and leave tree,
    // placements and message list as they were, whatever the caller asked beforehand.
    CTPipingTree::ReconnectPipingNode(p.sys, move, target, true);
    EXPECT_EQ(p.Tree(), tree);
    EXPECT_EQ(p.Devices(), devices);
    EXPECT_EQ(int(CTDbMessages::DefaultSink().Entries().size()), messages);
  }
}

TEST(PipingReconnect, WhatMayBeDragged) {
  SmallProject p;
  p.System();
  EXPECT_FALSE(CTPipingTree::IsReconnectablePipingNode(nullptr));
  auto* b = p.Box("B", p.sys);
  p.Unit("a", b);
  EXPECT_FALSE(CTPipingTree::IsReconnectablePipingNode(p.Top()));
  EXPECT_FALSE(CTPipingTree::IsReconnectablePipingNode(p.Node("B")));  // only child
  EXPECT_FALSE(CTPipingTree::IsReconnectablePipingNode(p.Node("a")));  // only child of a box
  // The second box gives B a sibling under a joint, so the same question about B now gets the
  // opposite answer.
  p.Box("M", p.sys, 2);
  p.Unit("c", p.Port("M.1"));
  EXPECT_TRUE(CTPipingTree::IsReconnectablePipingNode(p.Node("B")));
  EXPECT_TRUE(CTPipingTree::IsReconnectablePipingNode(p.Node("c")));  // only child of a port
  EXPECT_FALSE(CTPipingTree::IsReconnectablePipingNode(p.Node("M.1")));
}

// Resetting rebuilds the default chains in device order; headers stay as placements with
// their devices and get their header node again.
TEST(PipingReconnect, ResetKeepsHeaders) {
  SmallProject p;
  p.System();
  auto* h = p.Header("h", p.sys, 3);
  p.Unit("a", h);
  p.Unit("b", h);
  p.Unit("u1", p.sys);
  p.Unit<Cls_DuvHuxPlacement>("v", p.sys);
  p.Unit("u2", p.sys);
  p.Box("M", p.sys, 2);
  p.Unit("c", p.Port("M.2"));
  // The default layout is J(Hh(a,b),J(u1,J(u2,M))). Moving u2 in front of the header and b in
  // front of a yields a shape and an order that differ from it, so the reset has something to undo
  // and something to keep.
  CTPipingTree::ReconnectPipingNode(p.sys, p.Node("u2"), p.Node("h"), true);
  CTPipingTree::ReconnectPipingNode(p.sys, p.Node("b"), p.Node("a"), true);
  p.Node("u1")->SetBranchLength(12.5);
  p.Node("u1")->Update();
  ASSERT_EQ(p.Tree(), "OU(J(J(u2,Hh(b,a)),J(u1,M(M.1,M.2(c)))))");
  // A device without node stands first once the devices follow the piping.
  ASSERT_EQ(p.Devices(), "OU(v,u2,h(b,a),u1,M(M.1,M.2(c)))");
  const int headerNodeBefore = p.Node("h")->GetID();

  // The order u2, h, u1, M survives, while the nesting returns to a plain chain. A changed node id
  // for h shows that the header got a new node although its placement stayed.
  CTPipingTree::ResetPiping(p.sys);
  EXPECT_NE(p.sys->v_pipingNodes, nullptr);  // left built
  EXPECT_EQ(p.Devices(), "OU(v,u2,h(b,a),u1,M(M.1,M.2(c)))");
  EXPECT_EQ(p.Tree(), "OU(J(u2,J(Hh(b,a),J(u1,M(M.1,M.2(c))))))");
  EXPECT_NE(p.Node("h")->GetID(), headerNodeBefore);
  EXPECT_EQ(p.Node("u1")->GetBranchLength(), 0.0);  // the user's lengths go with the old nodes
  p.ExpectConsistentTree();
}

// Moved branches lose their drawn route, stored pieces of older files included, so that the
// next drawing routes them anew; the others keep theirs.
TEST(PipingReconnect, MovedNodesLoseTheirPipePieces) {
  SmallProject p;
  p.System();
  Chain(p);
  // Ids are kept here because the piece objects are gone after a move and could not be asked any
  // more.
  std::map<std::string, int> pieceOf;
  for (const char* n : {"u1", "u2", "u3", "u3^"}) {
    Cls_DuvPipingNode* node = p.Node(n);
    auto piece = std::make_unique<Cls_DuvPipePiece>();
    piece->SetEndPoints(0, 0, 10, 0);
    piece->SetNode(node);
    // The id is read only after the insert, and then the node's line list takes over the object
    // through release().
    piece->Insert();
    pieceOf[n] = piece->GetID();
    node->GetLines()->Add(piece.release());
  }
  ASSERT_EQ(Cls_DuvPipePiece::CountAllRecords(false), 4);
  // Found by its identity below the top node, and its corner too.
  Cls_DuvPipePiece* u2piece = p.Node("u2")->GetLines()->ItemAs<Cls_DuvPipePiece>(0);
  // Piece and start corner are looked up with the same id; the class number alone decides which of
  // the two comes back.
  EXPECT_EQ(CTPipingTree::FindPipingObject(p.sys, 268, pieceOf["u2"]), u2piece);
  EXPECT_EQ(CTPipingTree::FindPipingObject(p.sys, 269, pieceOf["u2"]), u2piece->GetStartCorner());
  // Both pointers are taken before the move, since u3^ afterwards names the new joint of u1 and u3
  // and no longer this one.
  Cls_DuvPipingNode* u2 = p.Node("u2");
  Cls_DuvPipingNode* j2 = p.Node("u3^");
  CTPipingTree::ReconnectPipingNode(p.sys, p.Node("u1"), p.Node("u3"), true);
  ASSERT_EQ(p.Tree(), "OU(J(u2,J(u1,u3)))");
  EXPECT_EQ(p.Node("u1")->GetLines()->Count(), 0);
  EXPECT_EQ(p.Node("u3")->GetLines()->Count(), 0);
  EXPECT_EQ(j2->GetLines()->Count(), 0);  // the joint that took the closed joint's place
  EXPECT_EQ(u2->GetLines()->Count(), 1);
  // Of the four stored pieces, those of u1, u3 and the joint are gone. Only u2 kept its place
  // under the same joint, and the id check below confirms that the remaining piece is its own.
  EXPECT_EQ(Cls_DuvPipePiece::CountAllRecords(false), 1);
  auto kept = u2->GetAllPiece();
  ASSERT_EQ(kept->Count(), 1);
  EXPECT_EQ(kept->Items(0) ? static_cast<CTDbObject*>(kept->Items(0))->GetID() : 0, pieceOf["u2"]);
  ObjectList::ReleaseList(kept);
  // Releasing the tree frees the pieces in memory and keeps the stored ones; disconnecting
  // a unit removes its stored pieces with its record.
  CTPipingTree::ClearPiping(p.sys);
  EXPECT_EQ(Cls_DuvPipePiece::CountAllRecords(false), 1);
  p.Named("u2")->Disconnect();
  EXPECT_EQ(Cls_DuvPipePiece::CountAllRecords(false), 0);
}

// A move or a reset inside one transaction of the project database is one undo step: undone
// and redone, the tree built again from the records is the one before and after.
TEST(PipingReconnect, MoveAndResetAreOneUndoStep) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "move");
    SmallProject p;
    p.System();
    auto* h = p.Header("h", p.sys, 3);
    p.Unit("a", h);
    p.Unit("b", h);
    Chain(p);
    // A shape of its own, which the reset does not keep.
    CTPipingTree::ReconnectPipingNode(p.sys, p.Node("u3^"), p.Node("u1"), true);
    const std::string before = p.Tree();
    // u2 and u3 share a joint in front of u1 here. A reset would chain the units as
    // J(u2,J(u3,u1)), so both variants of the loop change the tree.
    ASSERT_EQ(before, "OU(J(Hh(a,b),J(J(u2,u3),u1)))");
    CTDbEngine* engine = p.db.factory->GetDbEngine(kDbProject);
    // The first argument is the message id of the undo step; CanUndo hands it back, which shows
    // that the step on top is this transaction.
    engine->StartTransaction(reset ? 10477 : 10474, 0, true, 0, 0);
    if (reset)
      CTPipingTree::ResetPiping(p.sys);
    else
      CTPipingTree::ReconnectPipingNode(p.sys, p.Node("u3"), p.Node("h"), true);
    engine->EndTransaction();
    const std::string after = p.Tree();
    // If nothing had changed, the comparisons after undo and redo would hold without proving
    // anything.
    ASSERT_NE(after, before);
    int msg = 0;
    ASSERT_TRUE(engine->CanUndo(msg));
    EXPECT_EQ(msg, reset ? 10477 : 10474);
    engine->Undo();
    // The loaded nodes still show the moved state, so they are dropped and Tree() reads what the
    // undo left in the records.
    CTPipingTree::ClearPiping(p.sys);
    EXPECT_EQ(p.Tree(), before);
    ASSERT_TRUE(engine->CanRedo(msg));
    engine->Redo();
    CTPipingTree::ClearPiping(p.sys);
    EXPECT_EQ(p.Tree(), after);
  }
}
