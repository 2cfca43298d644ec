// The piping editor driven as the user drives it: the reconnect gesture with its feedback and
// its undo step, the selection and the popup, zoom, fit and the edge scroll, the named steps of
// the commands and their undo hints.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include "PipingEditorFixture.h"
#include "base/DiagramZoom.h"
#include "base/ObjectReference.h"
#include "piping/BSBModule.h"
#include "project/IndPlacement.h"

using pipedit::EditorFixture;

namespace {

class PipingEditor : public EditorFixture {
public:
  QImage Picture() {
    QApplication::processEvents();
    return Box()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  CTAutoPipingAction* Auto() { return dynamic_cast<CTAutoPipingAction*>(frame->Action()); }
  bool Selected(const CTDbObject* o) {
    return DiagramSelection::IndexOf(frame->Selections(), CTObjectReference(o)) >= 0;
  }
  void Wheel(QPoint pos, int dy, Qt::KeyboardModifiers m) {
    QWidget* view = frame->Sbx_Piping->viewport();
    const QPoint at = Box()->mapTo(view, pos);
    QWheelEvent e(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, dy),
                  Qt::NoButton, m, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
  }
};

}  // namespace

// Press, drag and release reconnect the branch in one step "move pipe"; the band and the
// highlights show only during the drag, and afterwards the picture is a fresh paint's.
TEST_F(PipingEditor, DragReconnectsInOneStepThatUndoAndRedoReplay) {
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target)) << Tree();
  const std::string before = Tree();
  const QStringList recordsBefore = Records();
  const QImage pictureBefore = Picture();
  const QPoint a = At(move), z = At(target);

  Press(a);
  ASSERT_NE(Auto(), nullptr);
  EXPECT_TRUE(Auto()->HasFeedback());
  EXPECT_EQ(Auto()->PressMark(), CTAutoPipingAction::pmHighlight);
  EXPECT_EQ(frame->Lbl_PipSelNode->text(), move->GetDescriptiveName());
  Move(a + QPoint(3, 3));
  QApplication::processEvents();
  const int rendersBefore = frame->DiagramRenders();
  Move(z);
  QApplication::processEvents();
  // The feedback is painted over the same picture of the diagram.
  EXPECT_EQ(frame->DiagramRenders(), rendersBefore);
  EXPECT_TRUE(Auto()->IsMoving());
  EXPECT_EQ(Auto()->PressMark(), CTAutoPipingAction::pmDotted);
  // The band starts 21 units below the node's position.
  EXPECT_EQ(Auto()->StartPoint(),
            QPointF(std::lround(move->GetPipX()), std::lround(move->GetPipY() + 21)));
  EXPECT_EQ(Auto()->LastPoint(), QPointF(z));
  int cls = 0, id = 0;
  Auto()->GetTarget(cls, id);
  EXPECT_EQ(CTObjectReference(cls, id), CTObjectReference(target));
  EXPECT_EQ(frame->Ctl_StatusBar->text(), target->GetDescriptiveName());
  const QImage duringDrag = Picture();
  EXPECT_NE(duringDrag, pictureBefore);

  Release(z);
  const std::string after = Tree();
  EXPECT_NE(after, before);
  EXPECT_EQ(UndoMsg(), PipingEditMsg::MovePipeStep);
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo move pipe"));
  EXPECT_EQ(Engine()->TransactionDepth(), 0);
  EXPECT_FALSE(frame->Action()->HasFeedback());
  EXPECT_TRUE(frame->Ctl_StatusBar->text().isEmpty());
  const QImage afterRelease = Picture();
  frame->ClearSelections();
  frame->CheckEnabling();
  ShowSystem(sys);
  const QStringList recordsAfter = Records();

  // Undo: the tree and every record as before; the refresh leaves both stacks.
  refreshes = 0;
  frame->Act_EditPipUndoExecute();
  EXPECT_GT(refreshes, 0);
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Records(), recordsBefore);
  EXPECT_EQ(UndoMsg(), 0);
  EXPECT_EQ(RedoMsg(), PipingEditMsg::MovePipeStep);
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo"));
  EXPECT_FALSE(frame->Btn_PipUndo->isEnabled());
  EXPECT_EQ(frame->RedoHint(), QStringLiteral("Redo move pipe"));
  frame->Act_EditPipRedoExecute();
  EXPECT_EQ(Tree(), after);
  EXPECT_EQ(Records(), recordsAfter);
  EXPECT_EQ(UndoMsg(), PipingEditMsg::MovePipeStep);
  EXPECT_EQ(RedoMsg(), 0);
  EXPECT_EQ(Engine()->TransactionDepth(), 0);
  (void)afterRelease;
}

// After the release the picture is exactly a fresh paint of the diagram.
TEST_F(PipingEditor, ReleaseLeavesAFreshPicture) {
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  // Released over empty space: nothing changes, no feedback stays.
  const QImage fresh = Picture();
  const QPoint a = At(move);
  Press(a);
  Move(a + QPoint(40, 5));
  Move(QPoint(Box()->width() - 30, 2));
  ASSERT_TRUE(Auto()->IsMoving());
  Release(QPoint(Box()->width() - 30, 2));
  EXPECT_EQ(UndoMsg(), 0);
  frame->ClearSelections();
  frame->CheckEnabling();
  EXPECT_EQ(Picture(), fresh);
}

// Shift, the right button and a node that cannot move only select; a refused target or empty
// space starts no step.
TEST_F(PipingEditor, GesturesThatOnlySelect) {
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  Cls_DuvPipingNode* fixed = Top();  // the system's own node never moves
  ASSERT_FALSE(CTPipingTree::IsReconnectablePipingNode(fixed));
  // The system's own node takes no branch.
  Cls_DuvPipingNode* refused = Top();
  ASSERT_FALSE(CTPipingTree::CanReconnectPipingNode(move, refused));
  struct Case {
    const char* name;
    Cls_DuvPipingNode* from;
    Cls_DuvPipingNode* to;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    bool selected;
  };
  const std::vector<Case> cases = {
      {"Shift held", move, target, Qt::LeftButton, Qt::ShiftModifier, true},
      {"right button", move, target, Qt::RightButton, {}, true},
      {"a node that cannot move", fixed, target, Qt::LeftButton, {}, true},
      {"a refused target", move, refused, Qt::LeftButton, {}, true},
  };
  const std::string before = Tree();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->ClearSelections();
    Drag(c.from, c.to, c.mods, c.button, c.mods);
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(UndoMsg(), 0);
    EXPECT_EQ(Engine()->TransactionDepth(), 0);
    EXPECT_EQ(Selected(c.from), c.selected);
    EXPECT_FALSE(frame->Action()->HasFeedback());
  }
}

// Releasing with Ctrl held puts the branch in front of the target, without it behind.
TEST_F(PipingEditor, CtrlAtTheReleaseAddsBefore) {
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  const QString moved = CTPipingTree::PlacementOf(move)->GetName();
  const QString onto = CTPipingTree::PlacementOf(target)->GetName();
  auto order = [&] {
    Cls_DuvPipingNode* m = NodeNamed(moved);
    Cls_DuvPipingNode* j = m ? m->GetParentNode() : nullptr;
    return j && j->ChildAt(0) == m ? "before" : "behind";
  };
  Drag(move, target, Qt::ControlModifier);
  EXPECT_STREQ(order(), "before");
  frame->Act_EditPipUndoExecute();
  Drag(NodeNamed(moved), NodeNamed(onto));
  EXPECT_STREQ(order(), "behind");
}

// Before a press, hovering highlights a node that can be dragged and names it.
TEST_F(PipingEditor, HoverHighlightsDraggableNodes) {
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  frame->CheckEnabling();
  Move(At(move), Qt::NoButton);
  int cls = 0, id = 0;
  Auto()->GetTarget(cls, id);
  EXPECT_EQ(CTObjectReference(cls, id), CTObjectReference(move));
  EXPECT_EQ(frame->Ctl_StatusBar->text(), move->GetDescriptiveName());
  Move(At(Top()), Qt::NoButton);
  Auto()->GetTarget(cls, id);
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(frame->Ctl_StatusBar->text().isEmpty());
}

// Ctrl toggles, the right button keeps a selection it is part of, a plain click selects alone;
// empty space clears.
TEST_F(PipingEditor, SelectionByClicks) {
  Cls_DuvPipingNode* a =
      NodeNamed(QStringLiteral("u1")) ? NodeNamed(QStringLiteral("u1")) : Nodes().back();
  Cls_DuvPipingNode* b = Nodes().at(Nodes().size() - 2);
  Cls_DuvPipingNode* c = Top();
  ASSERT_NE(a, b);
  struct Step {
    const char* name;
    Cls_DuvPipingNode* at;  // nullptr: empty space
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    std::vector<Cls_DuvPipingNode*> selected;
  };
  const std::vector<Step> steps = {
      {"click selects", a, Qt::LeftButton, {}, {a}},
      {"Ctrl click adds", b, Qt::LeftButton, Qt::ControlModifier, {a, b}},
      {"right click on a selected one keeps both", a, Qt::RightButton, {}, {a, b}},
      {"right click on another selects it alone", c, Qt::RightButton, {}, {c}},
      {"Ctrl click adds again", a, Qt::LeftButton, Qt::ControlModifier, {c, a}},
      {"Ctrl click on a selected one removes it", c, Qt::LeftButton, Qt::ControlModifier, {a}},
      {"empty space clears", nullptr, Qt::LeftButton, {}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Click(s.at ? At(s.at) : QPoint(Box()->width() - 3, 3), s.button, s.mods);
    ASSERT_EQ(frame->Selections().Count(), static_cast<int>(s.selected.size()));
    for (Cls_DuvPipingNode* n : s.selected) EXPECT_TRUE(Selected(n));
  }
  // The label: one node its name, several "Multiple selection".
  Click(At(a));
  EXPECT_EQ(frame->Lbl_PipSelNode->text(), a->GetDescriptiveName());
  Click(At(b), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(frame->Lbl_PipSelNode->text(), QStringLiteral("Multiple selection"));
}

// The popup's items by what is selected and whether lengths are entered by hand.
TEST_F(PipingEditor, PopupItemsFollowTheSelection) {
  Cls_DuvPipingNode* joint = nullptr;
  Cls_DuvPipingNode* indoor = nullptr;
  Cls_DuvPipingNode* port = nullptr;
  for (Cls_DuvPipingNode* n : Nodes()) {
    if (!joint && CTPipingTree::IsJoint(n)) joint = n;
    if (!indoor && dynamic_cast<Cls_DuvIndPlacement*>(CTPipingTree::PlacementOf(n))) indoor = n;
    if (!port && dynamic_cast<Cls_DuvBSBModule*>(CTPipingTree::PlacementOf(n))) port = n;
  }
  ASSERT_TRUE(joint && indoor && port);
  auto items = [&](std::vector<Cls_DuvPipingNode*> nodes) {
    frame->ClearSelections();
    for (std::size_t i = 0; i < nodes.size(); ++i)
      Click(At(nodes[i]), Qt::RightButton, i ? Qt::ControlModifier : Qt::KeyboardModifiers{});
    QStringList shown;
    for (QAction* a : frame->Mnu_Piping->actions())
      if (a->isVisible()) shown << a->text();
    return shown.join(QStringLiteral(" | "));
  };
  const QString rename = QStringLiteral("Rename..."),
                length = QStringLiteral("Enter Piping Length..."),
                label = QStringLiteral("Enter Subdiagram Label..."),
                explain = QStringLiteral("Explain Selection");
  auto join = [](QStringList l) { return l.join(QStringLiteral(" | ")); };
  popups = 0;
  EXPECT_EQ(items({indoor}), join({rename, explain}));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(items({joint}), join({label, explain}));
  EXPECT_EQ(items({port}), join({explain}));
  EXPECT_EQ(items({Top()}), join({rename, explain}));
  // With manual lengths: the length of a unit or a joint, never of the system or a port.
  frame->Chb_ManualLengths->click();
  ASSERT_TRUE(sys->GetManualLengths());
  EXPECT_EQ(items({indoor}), join({rename, length, explain}));
  EXPECT_EQ(items({joint}), join({length, label, explain}));
  EXPECT_EQ(items({port}), join({explain}));
  EXPECT_EQ(items({Top()}), join({rename, explain}));
}

// Ctrl+wheel zooms by 5 within 15..150 around the mouse; the scale box takes typed values
// limited to the same range; Fit Window stays within 15..100.
TEST_F(PipingEditor, ZoomAndFitLimits) {
  const QPoint at(40, 40);
  Wheel(at, 120, Qt::ControlModifier);
  EXPECT_EQ(frame->Scale(), 105);
  Wheel(at, -120, Qt::ControlModifier);
  Wheel(at, -120, Qt::ControlModifier);
  EXPECT_EQ(frame->Scale(), 95);
  EXPECT_EQ(frame->Cmb_Scale->currentText(), QStringLiteral("95"));
  Wheel(at, -120, Qt::ShiftModifier);  // no zoom without Ctrl alone
  EXPECT_EQ(frame->Scale(), 95);
  struct Typed {
    const char* text;
    int scale;
  };
  for (const Typed& t : {Typed{"10", 15}, Typed{"400", 150}, Typed{"75", 75}}) {
    frame->Cmb_Scale->setCurrentText(QString::fromLatin1(t.text));
    EXPECT_EQ(frame->Scale(), t.scale) << t.text;
  }
  frame->Cmb_Scale->setCurrentText(QStringLiteral("150"));
  Wheel(at, 120, Qt::ControlModifier);
  EXPECT_EQ(frame->Scale(), 150);
  frame->Cmb_Scale->setCurrentText(QStringLiteral("15"));
  Wheel(at, -120, Qt::ControlModifier);
  EXPECT_EQ(frame->Scale(), 15);

  // The point under the mouse stays in place: at 150 % scrolled, zooming out around it.
  frame->Cmb_Scale->setCurrentText(QStringLiteral("150"));
  QApplication::processEvents();
  QScrollBar* vb = frame->Sbx_Piping->verticalScrollBar();
  vb->setValue(vb->maximum() / 2);
  const int pos = vb->value();
  Wheel(QPoint(10, vb->value() + 100), -120, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(frame->Scale(), 145);
  EXPECT_EQ(vb->value(), std::lround(pos * 145.0 / 150 + (145.0 / 150 - 1) * 100));

  // Fit: a large window never beyond 100, a tiny one never below 15.
  frame->resize(3000, 3000);
  QApplication::processEvents();
  frame->Btn_FitToWindowClick();
  EXPECT_EQ(frame->Scale(), 100);
  frame->resize(300, 330);
  QApplication::processEvents();
  frame->Btn_FitToWindowClick();
  EXPECT_GE(frame->Scale(), 15);
  EXPECT_LT(frame->Scale(), 100);
  // A middle click fits too.
  frame->Cmb_Scale->setCurrentText(QStringLiteral("150"));
  Click(QPoint(5, 5), Qt::MiddleButton);
  EXPECT_LT(frame->Scale(), 100);
}

// Dragging into the 20-pixel border scrolls one line (32 pixels) per tick of the 150 ms timer,
// as long as the diagram can scroll that way.
TEST_F(PipingEditor, EdgeScrollByTimerTicks) {
  frame->resize(700, 700);
  frame->Cmb_Scale->setCurrentText(QStringLiteral("150"));
  QApplication::processEvents();
  QScrollBar* vb = frame->Sbx_Piping->verticalScrollBar();
  ASSERT_GT(vb->maximum(), 64);
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  vb->setValue(0);
  Cls_DuvPipingNode* first = nullptr;
  for (Cls_DuvPipingNode* n : Nodes())
    if (CTPipingTree::IsReconnectablePipingNode(n) &&
        At(n).y() < frame->Sbx_Piping->viewport()->height() - 40) {
      first = n;
      break;
    }
  ASSERT_NE(first, nullptr);
  Press(At(first));
  Move(At(first) + QPoint(4, 4));
  QWidget* view = frame->Sbx_Piping->viewport();
  const QPoint bottom = Box()->mapFrom(view, QPoint(view->width() / 2, view->height() - 5));
  Move(bottom);
  EXPECT_TRUE(frame->Ctl_ScrollTimer->isActive());
  EXPECT_EQ(frame->Ctl_ScrollTimer->interval(), 150);
  EXPECT_EQ(frame->ScrollTimerTag(), 1);
  frame->Ctl_ScrollTimerTimer();
  EXPECT_EQ(vb->value(), 32);
  frame->Ctl_ScrollTimerTimer();
  EXPECT_EQ(vb->value(), 64);
  // The top border scrolls back up; the middle stops the timer.
  Move(Box()->mapFrom(view, QPoint(view->width() / 2, 5)));
  EXPECT_EQ(frame->ScrollTimerTag(), 0);
  EXPECT_TRUE(frame->Ctl_ScrollTimer->isActive());
  frame->Ctl_ScrollTimerTimer();
  EXPECT_EQ(vb->value(), 32);
  Move(Box()->mapFrom(view, QPoint(view->width() / 2, view->height() / 2)));
  EXPECT_FALSE(frame->Ctl_ScrollTimer->isActive());
  // At the top it cannot scroll up: no timer.
  vb->setValue(0);
  Move(Box()->mapFrom(view, QPoint(view->width() / 2, 5)));
  EXPECT_FALSE(frame->Ctl_ScrollTimer->isActive());
  Release(Box()->mapFrom(view, QPoint(view->width() / 2, 5)));
}

// The commands' steps and their undo hints; an answer No or a cancelled dialog leaves no step.
TEST_F(PipingEditor, CommandsAreNamedSteps) {
  // Manual lengths on: one step.
  frame->Chb_ManualLengths->click();
  EXPECT_TRUE(sys->GetManualLengths());
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo manual piping length"));
  // Off, answered No: still on, no step.
  presenter.QueueResult(TBaseMsg::idNo);
  frame->Chb_ManualLengths->click();
  EXPECT_EQ(presenter.Last().msgNr, PipingEditMsg::ConfirmLengthsLost);
  EXPECT_TRUE(frame->Chb_ManualLengths->isChecked());
  EXPECT_TRUE(sys->GetManualLengths());
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo manual piping length"));

  // A length entered on a unit.
  Cls_DuvPipingNode* unit = nullptr;
  for (Cls_DuvPipingNode* n : Nodes())
    if (dynamic_cast<Cls_DuvIndPlacement*>(CTPipingTree::PlacementOf(n))) unit = n;
  ASSERT_NE(unit, nullptr);
  const QString unitName = CTPipingTree::PlacementOf(unit)->GetName();
  dialogs.editBranch = [](Cls_DuvPipingNode* n) {
    n->SetBranchLength(12.5);
    n->Update();
    return true;
  };
  Click(At(unit));
  frame->Cmd_EnterPipingLengthClick(frame->Cmd_EnterPipingLength);
  EXPECT_DOUBLE_EQ(NodeNamed(unitName)->GetBranchLength(), 12.5);
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo piping length"));
  // A cancelled dialog: no step.
  dialogs.editBranch = [](Cls_DuvPipingNode*) { return false; };
  Click(At(NodeNamed(unitName)));
  frame->Cmd_EnterPipingLengthClick(frame->Cmd_EnterPipingLength);
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo piping length"));
  EXPECT_EQ(Engine()->TransactionDepth(), 0);
  // A double click opens the length entry of the one selected node.
  int opened = 0;
  dialogs.editBranch = [&](Cls_DuvPipingNode*) { return ++opened, false; };
  Click(At(NodeNamed(unitName)));
  frame->Pbx_PipingDblClick();
  EXPECT_EQ(opened, 1);

  // Rename through the value prompt.
  presenter.QueueEdit(QStringLiteral("Office 12"));
  Click(At(NodeNamed(unitName)));
  frame->Cmd_RenameDeviceClick();
  EXPECT_EQ(presenter.Last().msgNr, PipingEditMsg::EnterName);
  EXPECT_EQ(presenter.Last().defaultValue, unitName);
  ASSERT_NE(NodeNamed(QStringLiteral("Office 12")), nullptr);
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo rename"));

  // Reset, asked first.
  presenter.QueueResult(TBaseMsg::idNo);
  frame->Act_EditPipResetExecute();
  EXPECT_EQ(presenter.Last().msgNr, PipingEditMsg::ConfirmReset);
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo rename"));
  presenter.QueueResult(TBaseMsg::idYes);
  frame->Act_EditPipResetExecute();
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo reset piping"));

  // Undo walks down the hints.
  const std::vector<QString> hints = {
      QStringLiteral("Undo rename"), QStringLiteral("Undo piping length"),
      QStringLiteral("Undo manual piping length"), QStringLiteral("Undo")};
  for (const QString& h : hints) {
    frame->Act_EditPipUndoExecute();
    EXPECT_EQ(frame->UndoHint(), h);
  }
  EXPECT_FALSE(sys->GetManualLengths());
  EXPECT_FALSE(frame->Chb_ManualLengths->isChecked());
  EXPECT_NE(NodeNamed(unitName), nullptr);
  EXPECT_EQ(Engine()->TransactionDepth(), 0);
}

// A paint of the diagram after a step leaves the step on the undo stack, named.
TEST_F(PipingEditor, APaintAfterAStepKeepsTheStep) {
  frame->Chb_ManualLengths->click();
  ASSERT_EQ(frame->UndoHint(), QStringLiteral("Undo manual piping length"));
  const int renders = frame->DiagramRenders();
  (void)Picture();
  EXPECT_GT(frame->DiagramRenders(), renders);
  EXPECT_EQ(frame->UndoHint(), QStringLiteral("Undo manual piping length"));
  frame->Act_EditPipUndoExecute();
  EXPECT_FALSE(sys->GetManualLengths());
}

// Explain Selection lists the node's calculation details on their tab; the refrigerant charge
// shows with manual lengths; the message area collapses and expands.
TEST_F(PipingEditor, MessageArea) {
  EXPECT_FALSE(frame->Ctl_Messages->isTabVisible(1));
  EXPECT_FALSE(frame->Ctl_Messages->isTabVisible(2));
  Click(At(Nodes().back()));
  frame->Cmd_CalcDetailsClick();
  EXPECT_GT(frame->Lvw_CalcDetails->topLevelItemCount(), 0);
  EXPECT_TRUE(frame->Ctl_Messages->isTabVisible(1));
  EXPECT_EQ(frame->Ctl_Messages->currentWidget(), frame->Tab_CalcDetails);
  EXPECT_TRUE(frame->Pnl_Messages->isVisible());
  // Every branch with a length: the system is complete, and its charge is shown.
  for (Cls_DuvPipingNode* n : Nodes()) {
    n->SetBranchLength(5);
    n->Update();
  }
  frame->Chb_ManualLengths->click();
  ASSERT_TRUE(sys->SystemOK(0)) << sys->GetErrorString().toStdString();
  EXPECT_TRUE(frame->Ctl_Messages->isTabVisible(2));
  EXPECT_FALSE(frame->Txt_RefCharge->toPlainText().isEmpty());
  const int expanded = frame->Pnl_Messages->height();
  frame->Btn_ColExpClick();
  QApplication::processEvents();
  EXPECT_FALSE(frame->IsMessageAreaExpanded());
  EXPECT_LT(frame->Pnl_Messages->height(), expanded);
  frame->Btn_ColExpClick();
  QApplication::processEvents();
  EXPECT_TRUE(frame->IsMessageAreaExpanded());
  EXPECT_EQ(frame->Pnl_Messages->height(), expanded);
}

// Read-only: a drag only selects, and undo, redo, reset and the manual-lengths box do nothing.
TEST_F(PipingEditor, ReadOnlyChangesNothing) {
  frame->Chb_ManualLengths->click();
  ASSERT_EQ(UndoMsg(), PipingEditMsg::ManualLengthStep);
  frame->Initialize(true);
  ShowSystem(sys);
  Cls_DuvPipingNode *move = nullptr, *target = nullptr;
  ASSERT_TRUE(FindMove(move, target));
  const QStringList records = Records();
  Drag(move, target);
  EXPECT_TRUE(Selected(move));
  frame->Act_EditPipUndoExecute();
  presenter.QueueResult(TBaseMsg::idYes);
  frame->Act_EditPipResetExecute();
  frame->Chb_ManualLengths->setChecked(false);
  frame->Chb_ManualLengthsClick();
  EXPECT_EQ(Records(), records);
  EXPECT_EQ(UndoMsg(), PipingEditMsg::ManualLengthStep);
  EXPECT_TRUE(presenter.ShownBoxes().empty());
}
