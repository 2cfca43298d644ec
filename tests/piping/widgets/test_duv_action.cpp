// The diagram actions alone, driven without the editor's events: what ends an action, when its
// feedback asks for a repaint, and what a press that only selects leaves.

#include "PipingEditorFixture.h"
#include "base/ObjectReference.h"
#include "db/TransactionGuard.h"
#include "piping/widgets/DuvAction.h"

using pipedit::EditorFixture;

namespace {

class DuvAction : public EditorFixture {
public:
  int repaints = 0;
  QString hint, track;
  std::unique_ptr<CTAutoPipingAction> Make(bool bSelectOnly = false) {
    auto a = std::make_unique<CTAutoPipingAction>(
        sys, nullptr, frame->Scale() / 100.0, [this](const QString& s) { hint = s; },
        [this](const QString& s) { track = s; }, true, bSelectOnly);
    a->v_repaintCallback = [this] { ++repaints; };
    return a;
  }
};

}  // namespace

TEST_F(DuvAction, NullActionEndsAtAMoveBeforeAPress) {
  CTNullAction a(nullptr, 1.0);
  EXPECT_TRUE(a.IsAlive());
  a.MouseMove(0, true, 10, 10);
  EXPECT_FALSE(a.IsAlive());
  std::unique_ptr<CTTransactionGuard> step;
  EXPECT_FALSE(a.MouseUp(0, step, 10, 10));
  EXPECT_EQ(step, nullptr);
}

TEST_F(DuvAction, PressOnEmptySpaceEndsTheAction) {
  auto a = Make();
  a->MouseDown(ssLeft, Box()->width() - 2, 2);
  EXPECT_FALSE(a->IsAlive());
  EXPECT_TRUE(hint.isEmpty());
  EXPECT_FALSE(a->HasFeedback());
}

// A move to the point already shown, with erasing asked, changes nothing and repaints nothing.
TEST_F(DuvAction, MoveToTheSamePointDrawsNothing) {
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  auto a = Make();
  const QPoint p = At(move);
  a->MouseDown(ssLeft, p.x(), p.y());
  EXPECT_EQ(hint, move->GetDescriptiveName());
  a->MouseMove(ssLeft, true, p.x() + 6, p.y() + 6);
  ASSERT_TRUE(a->IsMoving());
  const int before = repaints;
  a->MouseMove(ssLeft, true, p.x() + 6, p.y() + 6);
  EXPECT_EQ(repaints, before);
  const QPoint z = At(target);
  a->MouseMove(ssLeft, true, z.x(), z.y());
  EXPECT_GT(repaints, before);
  EXPECT_EQ(track, target->GetDescriptiveName());
  // Cancelled: no feedback, no texts, not alive.
  EXPECT_TRUE(a->Cancel());
  EXPECT_FALSE(a->HasFeedback());
  EXPECT_FALSE(a->IsAlive());
  EXPECT_TRUE(hint.isEmpty());
  EXPECT_TRUE(track.isEmpty());
}

// A select-only action (read-only editor) highlights the pressed node, draws no band and
// changes nothing at the release.
TEST_F(DuvAction, SelectOnlyNeverStartsAStep) {
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  auto a = Make(true);
  const QPoint p = At(move), z = At(target);
  a->MouseDown(ssLeft, p.x(), p.y());
  EXPECT_EQ(a->PressMark(), CTAutoPipingAction::pmHighlight);
  a->MouseMove(ssLeft, true, z.x(), z.y());
  EXPECT_FALSE(a->IsMoving());
  std::unique_ptr<CTTransactionGuard> step;
  EXPECT_FALSE(a->MouseUp(0, step, z.x(), z.y()));
  EXPECT_EQ(step, nullptr);
  EXPECT_EQ(UndoMsg(), 0);
  int cls = 0, id = 0;
  a->GetSelection(cls, id);
  EXPECT_EQ(CTObjectReference(cls, id), CTObjectReference(move));
}
