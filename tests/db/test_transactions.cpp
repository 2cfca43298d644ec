/*
 * Checks undo, redo and throwaway transactions of the in-memory project database by comparing
 * snapshots of the whole database. Each test builds a Project, changes it through Step or through
 * paired start and end calls, then moves back and forth through the transaction layers. The undo
 * limit is a static engine setting, so tests that count steps pin it with UndoDepth. CanUndo and
 * CanRedo report a step's message through their argument, while Undo and Redo return its update
 * code, or 0 when there is nothing to do.
 */
#include <gtest/gtest.h>

#include "test_memengine_support.h"

using namespace memtest;

namespace {
// Sets the engine-wide undo limit for one scope. The destructor puts the old limit back even when
// a failed ASSERT returns early, so one test cannot change the limit for the next.
struct UndoDepth {
  explicit UndoDepth(int n) : prev(CTMemDbEngine::GetMaxUndoDepth()) {
    CTMemDbEngine::SetMaxUndoDepth(n);
  }
  ~UndoDepth() { CTMemDbEngine::SetMaxUndoDepth(prev); }
  int prev;
};

// A small project: a project, two rooms and a device in each, a node on the first device.
struct Project : MemDb {
  // The rows are added outside a transaction, so they belong to the base layer and Steps() starts
  // at 0.
  Project() {
    p = AddProject("P");
    r1 = AddRoom("R1", p);
    r2 = AddRoom("R2", p);
    d1 = AddDevice(kIndoor, "D1", r1, 1);
    d2 = AddDevice(kOutdoor, "D2", r2, 1);
    n1 = AddNode(d1);
  }
  // Inside an open transaction the update becomes part of that step; outside one it ends the whole
  // undo history.
  void Rename(int cls, int id, const QString& name) {
    auto o = Get(cls, id);
    o->Values().SetUnicodeStringValue(fx::Name, name);
    prj.UpdateObjectValues(o.get());
  }
  // The two zeros name no object, so such steps are not merged with the one before, even with
  // equal codes. f has to return normally, or EndTransaction is not reached.
  void Step(int msg, const std::function<void()>& f, int code = 7) {
    prj.StartTransaction(msg, code, true, 0, 0);
    f();
    prj.EndTransaction();
  }
  // Counts the layers above the base. The base is the one without a parent and is not counted, so
  // a database without finished steps gives 0.
  int Steps() {
    int n = 0;
    for (CTTransactionLayer* l = prj.TopLayer(); l->GetParent(); l = l->GetParent()) ++n;
    return n;
  }
  int p, r1, r2, d1, d2, n1;
};
}  // namespace

TEST(Transactions, NamedStepsUndoAndRedoToTheSameValues) {
  UndoDepth depth(20);
  Project db;
  // states[i] is the database before step i and states[i + 1] the one after it, so undoing step i
  // leads to states[i] and redoing it to states[i + 1].
  std::vector<MemDb::Snapshot> states{db.Snap()};
  std::vector<int> msgs = {10473, 10474, 10475, 10476, 10477};
  db.Step(msgs[0], [&] { db.AddDevice(kIndoor, "D3", db.r1, 2); });
  states.push_back(db.Snap());
  db.Step(msgs[1], [&] {
    db.Rename(kRoom, db.r1, "R1 renamed");
    db.Rename(kProject, db.p, "P2");
  });
  states.push_back(db.Snap());
  db.Step(msgs[2], [&] {  // the device moves to the other room; the node to the other device
    db.prj.SetReference(db.Get(kIndoor, db.d1).get(), fx::DevRoom, kRoom, db.r2);
    db.prj.SetReference(db.Get(kNode, db.n1).get(), fx::NodeDevice, kOutdoor, db.d2);
  });
  states.push_back(db.Snap());
  db.Step(msgs[3], [&] {  // removed and put back under the same ID, without its device
    // Fetched before the removal, because the same object is edited and inserted again afterwards.
    auto n = db.Get(kNode, db.n1);
    db.prj.RemoveObjectCascade(n.get());
    // A reference takes two neighbouring integer fields, class and object, and both have to be
    // cleared.
    n->Values().SetIntegerValue(fx::NodeDevice, 0);
    n->Values().SetIntegerValue(fx::NodeDevice + 1, 0);
    db.prj.InsertObjectValues(n.get());
  });
  states.push_back(db.Snap());
  // Both devices are in r2 since the third step, so this cascade covers more than the room itself.
  db.Step(msgs[4], [&] { db.prj.RemoveObjectCascade(db.Get(kRoom, db.r2).get()); });
  states.push_back(db.Snap());
  ASSERT_EQ(db.Steps(), 5);
  // A step that changed nothing would make the undo and redo comparisons below pass without
  // proving anything.
  for (std::size_t i = 1; i < states.size(); ++i) ASSERT_NE(states[i], states[i - 1]) << i;

  for (int i = 4; i >= 0; --i) {
    int m = 0;
    ASSERT_TRUE(db.prj.CanUndo(m));
    EXPECT_EQ(m, msgs[static_cast<std::size_t>(i)]);
    EXPECT_EQ(db.prj.Undo(), 7);
    EXPECT_EQ(db.Snap(), states[static_cast<std::size_t>(i)]) << "after undoing step " << i;
  }
  int m = 0;
  EXPECT_FALSE(db.prj.CanUndo(m));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(db.prj.CanRedo(m));
    EXPECT_EQ(m, msgs[static_cast<std::size_t>(i)]);
    EXPECT_EQ(db.prj.Redo(), 7);
    EXPECT_EQ(db.Snap(), states[static_cast<std::size_t>(i) + 1]) << "after redoing step " << i;
  }
  EXPECT_FALSE(db.prj.CanRedo(m));
  // And back again: the redone layers undo as well as the first time.
  for (int i = 4; i >= 0; --i) db.prj.Undo();
  EXPECT_EQ(db.Snap(), states[0]);
}

TEST(Transactions, DepthLimitDropsTheOldestSteps) {
  {
    UndoDepth depth(20);
    Project db;
    // 25 steps against a limit of 20: messages 100 to 104 are folded into the base, 105 to 124 can
    // still be undone.
    for (int i = 0; i < 25; ++i)
      db.Step(100 + i, [&] { db.Rename(kProject, db.p, QStringLiteral("P%1").arg(i)); });
    EXPECT_EQ(db.Steps(), 20);
    for (int i = 24; i >= 5; --i) {
      int m = 0;
      ASSERT_TRUE(db.prj.CanUndo(m));
      EXPECT_EQ(m, 100 + i);
      EXPECT_EQ(db.prj.Undo(), 7);
    }
    EXPECT_EQ(db.prj.Undo(), 0);
    EXPECT_EQ(db.NameOf(kProject, db.p), QStringLiteral("P4"));  // the folded steps stay done
  }
  {
    // With a limit of 0 a finished step goes straight into the base: its change stays, but it
    // cannot be undone.
    UndoDepth depth(0);
    Project db;
    db.Step(1, [&] { db.Rename(kProject, db.p, "X"); });
    int m = 0;
    EXPECT_FALSE(db.prj.CanUndo(m));
    EXPECT_EQ(db.NameOf(kProject, db.p), QStringLiteral("X"));
  }
}

TEST(Transactions, AChangeOutsideATransactionEndsTheHistory) {
  UndoDepth depth(20);
  const std::vector<std::pair<const char*, std::function<void(Project&)>>> changes = {
      {"update", [](Project& db) { db.Rename(kRoom, db.r2, "Z"); }},
      {"insert", [](Project& db) { db.AddProject("Q"); }},
      {"remove", [](Project& db) { db.prj.RemoveObjectCascade(db.Get(kIndoor, db.d1).get()); }},
      {"reference",
       [](Project& db) { db.prj.SetReference(db.Get(kNode, db.n1).get(), fx::NodeDevice, 0, 0); }},
  };
  for (const auto& [name, change] : changes) {
    Project db;
    db.Step(1, [&] { db.Rename(kProject, db.p, "A"); });
    db.Step(2, [&] { db.Rename(kProject, db.p, "B"); });
    db.Step(3, [&] { db.Rename(kProject, db.p, "C"); });
    // Leaves A and B to undo and C to redo, so the change that follows has both sides of the
    // history to clear.
    db.prj.Undo();
    change(db);
    int m = 0;
    EXPECT_FALSE(db.prj.CanUndo(m)) << name;
    EXPECT_FALSE(db.prj.CanRedo(m)) << name;
    EXPECT_EQ(db.Steps(), 0) << name;
    // None of the changes touches this project, so B shows that the steps were folded in and not
    // rolled back.
    EXPECT_EQ(db.NameOf(kProject, db.p), QStringLiteral("B")) << name;
  }
}

TEST(Transactions, AStepThatFailsPartWayCanBeTakenBackCompletely) {
  Project db;
  const MemDb::Snapshot before = db.Snap();
  const int maxRoom = db.prj.TopLayer()->Map(kRoom)->GetMaxID();
  db.prj.StartTransaction(10474, 7, true, 0, 0);
  db.AddRoom("R3", db.p);
  db.Rename(kProject, db.p, "changed");
  db.prj.SetReference(db.Get(kIndoor, db.d1).get(), fx::DevRoom, kRoom, db.r2);
  auto bad = db.New(kRoom);
  // Fields 2 and 3 are the class and object of the room's project reference. No project 42 exists,
  // so the insert is refused and the object keeps ID 0.
  bad->Values().SetIntegerValue(2, kProject);
  bad->Values().SetIntegerValue(3, 42);
  EXPECT_EQ(CodeOf([&] { db.prj.InsertObjectValues(bad.get()); }), excRelRequired);
  EXPECT_EQ(bad->GetID(), 0);
  EXPECT_EQ(CodeOf([&] { db.AddNode(db.d1); }), excOneToOne);  // d1 has its node
  // Inside a transaction undo is not available.
  int m = 0;
  EXPECT_FALSE(db.prj.CanUndo(m));
  const MemDb::Snapshot partial = db.Snap();
  EXPECT_EQ(db.prj.Undo(), 0);
  EXPECT_EQ(db.Snap(), partial);
  // The changes made before and between the refused calls are kept as one step, which a single
  // Undo takes back.
  db.prj.EndTransaction();

  ASSERT_TRUE(db.prj.CanUndo(m));
  db.prj.Undo();
  EXPECT_EQ(db.Snap(), before);
  // The IDs handed out inside stay used.
  EXPECT_EQ(db.AddRoom("R4", db.p), maxRoom + 2);
}

TEST(Transactions, StepsThatMergeOrVanish) {
  UndoDepth depth(20);
  Project db;
  // Inserting and removing the same object leaves no step.
  db.Step(1, [&] {
    const int r = db.AddRoom("tmp", db.p);
    db.prj.RemoveObjectCascade(db.Get(kRoom, r).get());
  });
  EXPECT_EQ(db.Steps(), 0);
  db.Step(2, [] {});
  EXPECT_EQ(db.Steps(), 0);

  // The same single object with the same code: one step, unless the step also changed
  // something else (which ends its claim to the object).
  auto single = [&](const QString& name, int code = 7, const std::function<void()>& also = {}) {
    // Naming r1 here lets the step claim that object; a following step with the same claim and
    // code merges into it.
    db.prj.StartTransaction(10476, code, true, kRoom, db.r1);
    db.Rename(kRoom, db.r1, name);
    if (also) also();
    db.prj.EndTransaction();
  };
  single("a");
  single("b");
  EXPECT_EQ(db.Steps(), 1);
  single("c", 3);  // another update code
  EXPECT_EQ(db.Steps(), 2);
  const std::vector<std::pair<const char*, std::function<void()>>> also = {
      {"insert", [&] { db.AddProject("x"); }},
      {"remove", [&] { db.prj.RemoveObjectCascade(db.Get(kNode, db.n1).get()); }},
      {"reference",
       [&] { db.prj.SetReference(db.Get(kRoom, db.r1).get(), fx::RoomProject, kProject, db.p); }},
      {"other object", [&] { db.Rename(kRoom, db.r2, "other"); }},
  };
  // "d" leaves a step that claims r1. "e" merges into it but its extra change ends the claim, so
  // "f" has to open a new step. Setting r1's project to the one it already has counts as such a
  // change too.
  for (const auto& [name, f] : also) {
    single("d", 3);
    const int steps = db.Steps();
    single("e", 3, f);
    EXPECT_EQ(db.Steps(), steps) << name;  // still merged into the step before
    single("f", 3);
    EXPECT_EQ(db.Steps(), steps + 1) << name;
  }
  single("g", 3);
  // A second update of the claimed object itself does not end the claim, so "i" still merges.
  single("h", 3, [&] { db.Rename(kRoom, db.r1, "itself"); });
  const int steps = db.Steps();
  single("i", 3);
  EXPECT_EQ(db.Steps(), steps);

  // Nested transactions add their update codes to the outer step.
  db.prj.StartTransaction(5, 1, true, 0, 0);
  db.prj.StartTransaction(6, 4, true, 0, 0);
  db.Rename(kProject, db.p, "nested");
  db.prj.EndTransaction();
  db.prj.EndTransaction();
  int m = 0;
  ASSERT_TRUE(db.prj.CanUndo(m));
  // The message is the outer transaction's 5, and the inner 6 is dropped. The 5 returned by Undo
  // is something else: the codes 1 and 4 combined.
  EXPECT_EQ(m, 5);
  EXPECT_EQ(db.prj.Undo(), 5);

  // A new step drops the redo stack; a step without redo leaves nothing to redo.
  EXPECT_TRUE(db.prj.CanRedo(m));
  db.Step(7, [&] { db.Rename(kProject, db.p, "new"); });
  EXPECT_FALSE(db.prj.CanRedo(m));
  // The third argument is false: the step can be undone, but undoing it puts nothing on the redo
  // stack.
  db.prj.StartTransaction(8, 2, false, 0, 0);
  db.Rename(kProject, db.p, "no redo");
  db.prj.EndTransaction();
  EXPECT_EQ(db.prj.Undo(), 2);
  EXPECT_FALSE(db.prj.CanRedo(m));
  EXPECT_EQ(db.prj.Redo(), 0);
  EXPECT_EQ(db.NameOf(kProject, db.p), QStringLiteral("new"));
}

TEST(Transactions, NullTransactionLeavesNoTrace) {
  UndoDepth depth(20);
  Project db;
  db.Step(1, [&] { db.Rename(kProject, db.p, "A"); });
  // Puts one step on the redo stack, which the null transaction must leave alone.
  db.prj.Undo();
  const MemDb::Snapshot before = db.Snap();
  const int maxRoom = db.prj.TopLayer()->Map(kRoom)->GetMaxID();

  db.prj.StartNullTransaction();
  EXPECT_EQ(db.prj.TransactionDepth(), 1);
  const int r = db.AddRoom("scratch", db.p);
  db.AddDevice(kIndoor, "scratch", r, 1);
  db.prj.SetReference(db.Get(kNode, db.n1).get(), fx::NodeDevice, kOutdoor, db.d2);
  db.Rename(kProject, db.p, "scratch");
  db.prj.RemoveObjectCascade(db.Get(kRoom, db.r2).get());
  db.prj.EndNullTransaction();

  EXPECT_EQ(db.prj.TransactionDepth(), 0);
  EXPECT_EQ(db.Snap(), before);  // referrer lists included
  int m = 0;
  EXPECT_TRUE(db.prj.CanRedo(m));  // the redo stack is not touched
  EXPECT_FALSE(db.prj.CanUndo(m));
  // An ID handed out inside is not given again.
  EXPECT_EQ(db.AddRoom("R3", db.p), maxRoom + 2);
}

TEST(Transactions, InsertingARemovedIDInsideAStepUndoesCleanly) {
  Project db;
  const MemDb::Snapshot before = db.Snap();
  db.Step(1, [&] {
    auto room = db.Get(kRoom, db.r2);
    db.prj.RemoveObjectCascade(room.get());
    room->Values().SetUnicodeStringValue(fx::Name, QStringLiteral("again"));
    db.prj.InsertObjectValues(room.get());
    EXPECT_EQ(room->GetID(), db.r2);
  });
  EXPECT_EQ(db.NameOf(kRoom, db.r2), QStringLiteral("again"));
  // Only the room's record was inserted again; the device removed by the cascade stays away.
  EXPECT_FALSE(db.prj.ObjectExists(kOutdoor, db.d2));
  db.prj.Undo();
  EXPECT_EQ(db.Snap(), before);
  db.prj.Redo();
  EXPECT_EQ(db.NameOf(kRoom, db.r2), QStringLiteral("again"));
  // Folded into the base, the replaced record stays the one seen.
  db.AddProject("fold");
  EXPECT_EQ(db.NameOf(kRoom, db.r2), QStringLiteral("again"));
  // The removed and the inserted record share one ID and must count as one room, next to r1.
  EXPECT_EQ(db.Count(kRoom), 2);
}
