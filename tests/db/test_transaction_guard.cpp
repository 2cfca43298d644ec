/*
 * Checks that a step run under a transaction guard either becomes a single undo step or leaves no
 * trace in records, undo and redo stacks, depth and modified flag. RunNamedStep turns a failure
 * into a numbered error, RunNamedStepOrShow reports it to the message sink and returns false, and
 * a bare guard lets the exception pass. The tests compare the state before and after on a small
 * project. Undo depth limit and message sink are set through static calls, so the tests that
 * change them put them back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "db/TransactionGuard.h"
#include "test_memengine_support.h"

using namespace memtest;

namespace {
// The two numbers differ so that the one returned by CanUndo tells which step is on top of the
// stack.
constexpr int kMoveStep = 10474;
constexpr int kLengthStep = 10473;

// A project with one step done and one undone, so both stacks hold something, and a modified
// flag kept as the main window keeps it.
struct Guarded : MemDb {
  Guarded() {
    p = AddProject("P");
    r1 = AddRoom("R1", p);
    d1 = AddDevice(kIndoor, "D1", r1, 1);
    // The 7 given to both steps comes back as the return value of Redo.
    prj.StartTransaction(kLengthStep, 7, true, 0, 0);
    Rename(kRoom, r1, "R1 first");
    prj.EndTransaction();
    prj.StartTransaction(kMoveStep, 7, true, 0, 0);
    Rename(kRoom, r1, "R1 second");
    prj.EndTransaction();
    // Moves the second step to the redo stack: the room is now "R1 first", a further undo gives
    // "R1" and a redo gives "R1 second".
    prj.Undo();
    // The flag is only ever raised here; a call with false is ignored, so a test sees whether a
    // change was announced at any time. The callback holds this, so the object must stay where it
    // is.
    prj.SetModifiedProc([this](bool b, int, int, const QString&, int) {
      if (b) modified = true;
    });
    prj.EnableModifiedProc(true);
    // Cleared last, so that the setup's own changes do not count.
    modified = false;
  }
  void Rename(int cls, int id, const QString& name) {
    auto o = Get(cls, id);
    o->Values().SetUnicodeStringValue(fx::Name, name);
    prj.UpdateObjectValues(o.get());
  }
  // The state a failed step must leave as it found it.
  struct State {
    Snapshot records;
    bool canUndo, canRedo;
    int undoMsg = 0, redoMsg = 0;
    int depth;
    bool modified;
    bool operator==(const State&) const = default;
  };
  State Now() {
    // The message numbers start at 0 and are then filled in by CanUndo and CanRedo through their
    // reference parameter.
    State s{Snap(), false, false, 0, 0, prj.TransactionDepth(), modified};
    s.canUndo = prj.CanUndo(s.undoMsg);
    s.canRedo = prj.CanRedo(s.redoMsg);
    return s;
  }
  int p, r1, d1;
  bool modified = false;
};
}  // namespace

TEST(TransactionGuard, AFailureInsideTheStepLeavesRecordsStacksAndModifiedFlagAsBefore) {
  // Each way out of a failing step: raised by the model, by the database, or of unknown kind.
  const std::vector<std::function<void()>> failures = {
      [] { throw std::runtime_error("the node has no parent"); },
      [] { CTDbException::RaiseExc(excRelRequired, QStringLiteral("Tbl_DuvRoom")); },
      [] { throw 42; },
  };
  for (size_t i = 0; i < failures.size(); ++i) {
    SCOPED_TRACE(i);
    Guarded db;
    const Guarded::State before = db.Now();
    // With an empty redo stack the comparison below could not show that a failed step had dropped
    // it.
    ASSERT_TRUE(before.canRedo);
    const int maxRoomsBefore = db.Count(kRoom);
    try {
      // Changes, adds and deletes records before failing, so the rollback has to reverse all three
      // kinds of edit.
      RunNamedStep(&db.prj, kMoveStep, [&] {
        db.Rename(kRoom, db.r1, "R1 changed");
        db.AddRoom("R2", db.p);
        db.prj.RemoveObjectCascade(db.Get(kIndoor, db.d1).get());
        failures[i]();
      });
      FAIL() << "the failure must be raised again";
    } catch (const CTNumberedError& e) {
      EXPECT_EQ(e.MsgNr(), DbMsg::StepTakenBack);
      ASSERT_EQ(e.Params().size(), 2);
      const QStringList reasons = {QStringLiteral("the node has no parent"),
                                   CTDbException::MessageFor(excRelRequired, "Tbl_DuvRoom"),
                                   CTDbMessages::Text(DbMsg::UnexpectedFailure)};
      // The second parameter carries the reason. The thrown 42 has no text of its own, so the
      // general message stands in for it.
      EXPECT_EQ(e.Params()[1], reasons[i]);
    }
    EXPECT_EQ(db.Now(), before);
    EXPECT_EQ(db.Count(kRoom), maxRoomsBefore);
    EXPECT_EQ(db.NameOf(kRoom, db.r1), QStringLiteral("R1 first"));
    // What was undone before can still be redone, and undo goes on where it was.
    EXPECT_EQ(db.prj.Redo(), 7);
    EXPECT_EQ(db.NameOf(kRoom, db.r1), QStringLiteral("R1 second"));
  }
}

TEST(TransactionGuard, ACompletedStepIsOneUndoStepAndAnnouncesItsChanges) {
  Guarded db;
  const Snapshot before = db.Snap();
  // The value returned by the step is passed through: R1 and the new R2 make 2.
  const int rooms = RunNamedStep(&db.prj, kMoveStep, [&] {
    db.Rename(kRoom, db.r1, "R1 changed");
    db.AddRoom("R2", db.p);
    return db.Count(kRoom);
  });
  EXPECT_EQ(rooms, 2);
  EXPECT_TRUE(db.modified);
  EXPECT_EQ(db.prj.TransactionDepth(), 0);
  int msg = 0;
  EXPECT_FALSE(db.prj.CanRedo(msg)) << "a new step drops the redo stack";
  ASSERT_TRUE(db.prj.CanUndo(msg));
  EXPECT_EQ(msg, kMoveStep);
  // One undo must reverse both the rename and the added room.
  db.prj.Undo();
  EXPECT_EQ(db.Snap(), before);
}

TEST(TransactionGuard, TheScopeClosesTheStepOnEveryPath) {
  Guarded db;
  const Guarded::State before = db.Now();
  // Leaving by exception without RunNamedStep: taken back, nothing open.
  EXPECT_THROW(
      {
        CTTransactionGuard guard(&db.prj, kMoveStep);
        db.Rename(kRoom, db.r1, "R1 changed");
        throw std::runtime_error("drag cancelled by a fault");
      },
      std::runtime_error);
  EXPECT_EQ(db.Now(), before);
  // An early return keeps the step.
  auto edit = [&](bool bStopEarly) {
    CTTransactionGuard guard(&db.prj, kLengthStep);
    db.Rename(kRoom, db.r1, "R1 early");
    // Leaves by a normal return, so the guard's end keeps the rename made so far as a finished
    // step.
    if (bStopEarly) return;
    db.Rename(kRoom, db.r1, "R1 late");
  };
  edit(true);
  EXPECT_EQ(db.prj.TransactionDepth(), 0);
  EXPECT_EQ(db.NameOf(kRoom, db.r1), QStringLiteral("R1 early"));
  int msg = 0;
  ASSERT_TRUE(db.prj.CanUndo(msg));
  EXPECT_EQ(msg, kLengthStep);
  // An explicit rollback, then the scope's end does nothing more.
  {
    CTTransactionGuard guard(&db.prj, kMoveStep);
    db.Rename(kRoom, db.r1, "R1 dropped");
    guard.Rollback();
    EXPECT_FALSE(guard.IsOpen());
  }
  EXPECT_EQ(db.NameOf(kRoom, db.r1), QStringLiteral("R1 early"));
  // The step on top is still the early one; the step rolled back has added nothing to the stack.
  ASSERT_TRUE(db.prj.CanUndo(msg));
  EXPECT_EQ(msg, kLengthStep);
}

TEST(TransactionGuard, NestedStepsAreTakenBackByTheOutermost) {
  Guarded db;
  const Guarded::State before = db.Now();
  EXPECT_THROW(RunNamedStep(&db.prj, kMoveStep,
                            [&] {
                              // This edit belongs to the outer step, yet it must go as well when
                              // the inner step fails.
                              db.Rename(kRoom, db.r1, "outer");
                              RunNamedStep(&db.prj, kLengthStep, [&] {
                                db.AddRoom("R2", db.p);
                                throw std::runtime_error("inner");
                              });
                            }),
               CTNumberedError);
  // Includes the depth, so both levels must be closed again.
  EXPECT_EQ(db.Now(), before);
}

TEST(TransactionGuard, AtTheUndoDepthAFailedStepFoldsNothing) {
  const int prevDepth = CTMemDbEngine::GetMaxUndoDepth();
  // Set before the project exists, so that its steps are recorded under this limit.
  CTMemDbEngine::SetMaxUndoDepth(2);
  {
    Guarded db;
    db.prj.Redo();  // two steps on the stack: the depth is reached
    const Guarded::State before = db.Now();
    EXPECT_THROW(RunNamedStep(&db.prj, kMoveStep,
                              [&] {
                                db.Rename(kRoom, db.r1, "x");
                                throw std::runtime_error("fault");
                              }),
                 CTNumberedError);
    // A step that made room for itself on starting would already have cost one of the two older
    // steps, although it failed.
    EXPECT_EQ(db.Now(), before);
    // Goes from "R1 second" to "R1 first" and then to "R1", which works only if both steps were
    // kept separately.
    db.prj.Undo();
    db.prj.Undo();
    EXPECT_EQ(db.NameOf(kRoom, db.r1), QStringLiteral("R1")) << "both steps still undo";
  }
  CTMemDbEngine::SetMaxUndoDepth(prevDepth);
}

TEST(TransactionGuard, AWindowCommandShowsTheFailureAsANumberedMessage) {
  Guarded db;
  CTRecordingDbMessageSink& sink = CTDbMessages::DefaultSink();
  IDbMessageSink* prev = CTDbMessages::SetSink(&sink);
  // Entries from earlier use would otherwise be taken for this step's message.
  sink.ClearEntries();
  EXPECT_FALSE(RunNamedStepOrShow(&db.prj, kMoveStep, [&] {
    db.Rename(kRoom, db.r1, "x");
    throw std::runtime_error("no free slot below the joint");
  }));
  ASSERT_NE(sink.Last(), nullptr);
  EXPECT_EQ(sink.Last()->kind, IDbMessageSink::kError);
  EXPECT_EQ(sink.Last()->nMsg, DbMsg::StepTakenBack);
  EXPECT_EQ(sink.Last()->params.value(1), QStringLiteral("no free slot below the joint"));
  // The failed step must not block the next one, which succeeds and returns true.
  EXPECT_TRUE(RunNamedStepOrShow(&db.prj, kMoveStep, [&] { db.Rename(kRoom, db.r1, "y"); }));
  EXPECT_EQ(db.NameOf(kRoom, db.r1), QStringLiteral("y"));
  CTDbMessages::SetSink(prev);
}
