// Random runs of the editor's edits (moves, lengths, sub-diagram labels, renames, resets) on
// the sample heat-recovery system: undoing a run gives back every record as it was before it
// (also as saved in a file), redoing it every record as it was after it.

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "PipingEditorFixture.h"
#include "project/IndPlacement.h"

using pipedit::EditorFixture;

namespace {

class PipingEditorWalks : public EditorFixture {
public:
  int depthBefore = CTMemDbEngine::GetMaxUndoDepth();
  QTemporaryDir dir;
  void SetUp() override {
    CTMemDbEngine::SetMaxUndoDepth(20);
    EditorFixture::SetUp();
  }
  void TearDown() override {
    EditorFixture::TearDown();
    CTMemDbEngine::SetMaxUndoDepth(depthBefore);
  }
  // Saves the project (which ends the undo history); answers the file.
  QString Save(const QString& szName) {
    const QString file = dir.filePath(szName);
    EXPECT_TRUE(db.Save(file));
    return file;
  }
  // Every record of a saved file, read into a fresh project database.
  QStringList RecordsOf(const QString& szFile) {
    EXPECT_TRUE(db.factory->OpenFile(kDbProject, szFile, false));
    return Records();
  }
  template <class Pred>
  Cls_DuvPipingNode* Pick(std::mt19937& rng, Pred pred) {
    std::vector<Cls_DuvPipingNode*> v;
    QPoint at;
    for (Cls_DuvPipingNode* n : Nodes())
      if (pred(n) && PointOf(n, at)) v.push_back(n);
    return v.empty() ? nullptr : v[rng() % v.size()];
  }
  static bool IsUnit(Cls_DuvPipingNode* n) {
    return dynamic_cast<Cls_DuvIndPlacement*>(CTPipingTree::PlacementOf(n)) != nullptr;
  }
  // One random edit through the editor, as the user makes it.
  void Step(std::mt19937& rng) {
    frame->ClearSelections();
    switch (rng() % 5) {
      case 0: {  // a move
        std::vector<std::pair<Cls_DuvPipingNode*, Cls_DuvPipingNode*>> moves;
        QPoint at;
        for (Cls_DuvPipingNode* a : Nodes())
          for (Cls_DuvPipingNode* b : Nodes())
            if (a != b && CTPipingTree::CanReconnectPipingNode(a, b) && PointOf(a, at) &&
                PointOf(b, at))
              moves.emplace_back(a, b);
        if (moves.empty()) return;
        const auto [a, b] = moves[rng() % moves.size()];
        Drag(a, b, rng() % 2 ? Qt::ControlModifier : Qt::KeyboardModifiers{});
        break;
      }
      case 1: {  // a length, with lengths entered by hand
        if (!sys->GetManualLengths()) {
          frame->Chb_ManualLengths->click();
          return;
        }
        Cls_DuvPipingNode* n = Pick(rng, IsUnit);
        if (!n) return;
        const double length = 1 + rng() % 40;
        const int bends = static_cast<int>(rng() % 6);
        dialogs.editBranch = [=](Cls_DuvPipingNode* node) {
          node->SetBranchLength(length);
          node->SetNbBends(bends);
          node->Update();
          return true;
        };
        Click(At(n));
        frame->Cmd_EnterPipingLengthClick(frame->Cmd_EnterPipingLength);
        break;
      }
      case 2: {  // a sub-diagram label
        Cls_DuvPipingNode* n =
            Pick(rng, [](Cls_DuvPipingNode* x) { return CTPipingTree::IsJointOrHeader(x); });
        if (!n) return;
        const QString label(QChar(u'A' + static_cast<char16_t>(rng() % 26)));
        dialogs.editDiagramCut = [=](Cls_DuvPipingNode* node) {
          node->SetIsDiagramCut(true);
          node->SetDiagramCutName(label);
          node->Update();
          return true;
        };
        Click(At(n));
        frame->Cmd_EnterPipingLengthClick(frame->Cmd_EnterSubdiagramLabel);
        break;
      }
      case 3: {  // a rename
        Cls_DuvPipingNode* n = Pick(rng, IsUnit);
        if (!n) return;
        presenter.QueueEdit(QStringLiteral("Room %1").arg(rng() % 1000));
        Click(At(n));
        frame->Cmd_RenameDeviceClick();
        break;
      }
      default:  // a reset
        presenter.QueueResult(TBaseMsg::idYes);
        frame->Act_EditPipResetExecute();
        break;
    }
  }
};

}  // namespace

TEST_F(PipingEditorWalks, UndoingARunGivesBackTheRecordsAndRedoingItReplaysIt) {
  const std::vector<unsigned> seeds = {1u, 2u, 3u, 4u, 5u};
  for (unsigned seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const bool last = seed == seeds.back();
    // The last run is also compared as saved and opened again.
    const QString fileBefore = last ? Save(QStringLiteral("before.nolra")) : QString();
    Engine()->CollapseUndoStack();
    ShowSystem(sys);
    const QStringList before = Records();
    const int steps = 6 + static_cast<int>(rng() % 15);
    for (int i = 0; i < steps; ++i) Step(rng);
    ASSERT_EQ(Engine()->TransactionDepth(), 0);
    const QStringList after = Records();
    int undone = 0;
    while (UndoMsg() != 0 && undone <= steps) {
      frame->Act_EditPipUndoExecute();
      ++undone;
    }
    EXPECT_GT(undone, 0);
    EXPECT_EQ(Records(), before);
    for (int i = 0; i < undone; ++i) frame->Act_EditPipRedoExecute();
    EXPECT_EQ(RedoMsg(), 0);
    EXPECT_EQ(Records(), after);
    EXPECT_TRUE(presenter.ShownNumbers().empty() ||
                presenter.ShownNumbers().back() != DbMsg::StepTakenBack);
    if (last) {
      for (int i = 0; i < undone; ++i) frame->Act_EditPipUndoExecute();
      const QString fileUndone = Save(QStringLiteral("undone.nolra"));
      frame.reset();
      EXPECT_EQ(RecordsOf(fileBefore), before);
      EXPECT_EQ(RecordsOf(fileUndone), before);
    }
  }
}
