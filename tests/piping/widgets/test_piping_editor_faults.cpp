// Failures inside the editor's steps: each kind of edit that fails half-way is taken back
// whole (the records and both stacks as before, no transaction open) and the failure shown;
// a refresh that fails after Undo or Redo is shown and the undo or redo stands. And the list of
// what is still to correct names every placement that has no model.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include "PipingEditorFixture.h"
#include "db/DbMessages.h"
#include "project/IndPlacement.h"

using pipedit::EditorFixture;

namespace {

class PipingEditorFaults : public EditorFixture {};

Cls_DuvPipingNode* AUnit(EditorFixture& f) {
  for (Cls_DuvPipingNode* n : f.Nodes())
    if (dynamic_cast<Cls_DuvIndPlacement*>(CTPipingTree::PlacementOf(n))) return n;
  return nullptr;
}

}  // namespace

TEST_F(PipingEditorFaults, EveryKindOfEditIsTakenBackWhole) {
  // One earlier step, so that the undo stack has something to keep.
  frame->Chb_ManualLengths->click();
  ASSERT_EQ(UndoMsg(), PipingEditMsg::ManualLengthStep);
  struct Case {
    const char* name;
    int step;
    std::function<void(PipingEditorFaults&)> run;
  };
  const std::vector<Case> cases = {
      {"move", PipingEditMsg::MovePipeStep,
       [](PipingEditorFaults& f) {
         Cls_DuvPipingNode *m = nullptr, *t = nullptr;
         ASSERT_TRUE(f.FindMove(m, t));
         f.failNextRefresh = true;
         f.Drag(m, t);
       }},
      {"manual lengths", PipingEditMsg::ManualLengthStep,
       [](PipingEditorFaults& f) {
         f.presenter.QueueResult(TBaseMsg::idYes);
         f.failNextRefresh = true;
         f.frame->Chb_ManualLengths->click();
       }},
      {"length", PipingEditMsg::PipingLengthStep,
       [](PipingEditorFaults& f) {
         f.dialogs.editBranch = [](Cls_DuvPipingNode* n) {
           n->SetBranchLength(33);
           n->Update();
           throw std::runtime_error("no more memory");
           return true;
         };
         f.Click(f.At(AUnit(f)));
         f.frame->Cmd_EnterPipingLengthClick(f.frame->Cmd_EnterPipingLength);
       }},
      {"sub-diagram label", PipingEditMsg::PipingLengthStep,
       [](PipingEditorFaults& f) {
         Cls_DuvPipingNode* joint = nullptr;
         for (Cls_DuvPipingNode* n : f.Nodes())
           if (CTPipingTree::IsJoint(n)) joint = n;
         ASSERT_NE(joint, nullptr);
         f.dialogs.editDiagramCut = [](Cls_DuvPipingNode* n) {
           n->SetIsDiagramCut(true);
           n->SetDiagramCutName(QStringLiteral("A"));
           n->Update();
           return true;
         };
         f.failNextRefresh = true;
         f.Click(f.At(joint));
         f.frame->Cmd_EnterPipingLengthClick(f.frame->Cmd_EnterSubdiagramLabel);
       }},
      {"rename", PipingEditMsg::RenameStep,
       [](PipingEditorFaults& f) {
         f.presenter.QueueEdit(QStringLiteral("Renamed"));
         f.failNextRefresh = true;
         f.Click(f.At(AUnit(f)));
         f.frame->Cmd_RenameDeviceClick();
       }},
      {"reset", PipingEditMsg::ResetStep,
       [](PipingEditorFaults& f) {
         f.presenter.QueueResult(TBaseMsg::idYes);
         f.frame->v_itemSelectedCallback = [](Cls_DuvDevicePlacement*) {
           throw std::runtime_error("the tree is gone");
         };
         f.frame->Act_EditPipResetExecute();
         f.frame->v_itemSelectedCallback = nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList records = Records();
    const std::string tree = Tree();
    presenter.Clear();
    c.run(*this);
    EXPECT_EQ(Engine()->TransactionDepth(), 0);
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Tree(), tree);
    EXPECT_EQ(UndoMsg(), PipingEditMsg::ManualLengthStep);
    EXPECT_EQ(RedoMsg(), 0);
    ASSERT_FALSE(presenter.ShownBoxes().empty());
    EXPECT_EQ(presenter.Last().msgNr, DbMsg::StepTakenBack);
    EXPECT_TRUE(presenter.Last().text.startsWith(TBaseMsg::GetUnicodeString(c.step)))
        << presenter.Last().text.toStdString();
    EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo manual piping length"));
    EXPECT_TRUE(sys->GetManualLengths());
    EXPECT_TRUE(frame->Chb_ManualLengths->isChecked());
  }
}

// A refresh that fails after Undo: shown, the null transaction ended, the undo stands.
TEST_F(PipingEditorFaults, FailingRefreshAfterUndoIsShownAndTheUndoStands) {
  frame->Chb_ManualLengths->click();
  ASSERT_TRUE(sys->GetManualLengths());
  presenter.Clear();
  failNextRefresh = true;
  frame->Act_EditPipUndoExecute();
  EXPECT_EQ(Engine()->TransactionDepth(), 0);
  EXPECT_FALSE(sys->GetManualLengths());
  EXPECT_EQ(UndoMsg(), 0);
  EXPECT_EQ(RedoMsg(), PipingEditMsg::ManualLengthStep);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{PipingEditMsg::RefreshFailed});
  EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("Undo")));
  failNextRefresh = true;
  frame->Act_EditPipRedoExecute();
  EXPECT_TRUE(sys->GetManualLengths());
  EXPECT_EQ(UndoMsg(), PipingEditMsg::ManualLengthStep);
  EXPECT_EQ(Engine()->TransactionDepth(), 0);
}

// A system whose units find no model: every such unit is listed (not only the last), and the
// diagram gives way to message 10331 with the layout controls hidden.
TEST_F(PipingEditorFaults, SystemWithoutModelsListsEveryUnitAndIsNotDrawn) {
  std::vector<Cls_DuvIndPlacement*> units;
  for (CTDbObject* o : p->GetCachedDevicePlacementList()->As<CTDbObject>())
    if (auto* u = dynamic_cast<Cls_DuvIndPlacement*>(o)) units.push_back(u);
  ASSERT_GE(units.size(), 3u);
  // Two units need a family the catalogue does not have.
  for (int i : {0, 2}) {
    units[i]->SetFamily(QStringLiteral("NONE"));
    units[i]->Update();
  }
  Engine()->CollapseUndoStack();
  frame->CheckEnabling();
  int errors = 0;
  for (Cls_DuvIndPlacement* u : units) errors += u->GetErrorLevel() == 3 ? 1 : 0;
  ASSERT_GE(errors, 2);
  ASSERT_FALSE(sys->SystemOK(2));
  EXPECT_EQ(frame->Lvw_PipErrors->topLevelItemCount(), errors);
  EXPECT_FALSE(frame->Chb_PipVertical->isVisible());
  EXPECT_FALSE(frame->Btn_FitToWindow->isVisible());
  EXPECT_FALSE(frame->Chb_ManualLengths->isVisible());
  EXPECT_FALSE(frame->Act_EditPipReset->isVisible());
}
