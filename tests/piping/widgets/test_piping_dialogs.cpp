// The piping editor's small windows on the sample project: the length and bends of one branch
// and their limits, one length for several branches with the differing-value mark, the
// sub-diagram label's uniqueness, and the example window beside the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/widgets/DimValue.h"
#include "catalog/OutdoorUnit.h"
#include "piping/BrakelPlacement.h"
#include "piping/widgets/FrmExplainPiping.h"
#include "piping/widgets/PipingDialogs.h"
#include "piping/widgets/PipingNodeDialogs.h"
#include "tests/piping/widgets/PipingTabFixture.h"
#include "tests/ui/UserCheck.h"
#include "ui/DlgDuvIndPlacement.h"

namespace {

using namespace piptab;
using dialogplay::ClickOK;
using dialogplay::Type;

constexpr int MsgRange = 5011;   // "Range check error: '$1'."
constexpr int MsgUnique = 5013;  // "Value for '$1' must be unique."

// The dialogs are opened through the same installed functions the editor calls, while a scripted
// runner plays the user on them and notes in stillOpen whether the dialog stayed open. Inside this
// class its own name hides the function PipingDialogs(), so the helpers and tests reach that
// function with a leading "::".
class PipingDialogs : public PipingTabTest {
protected:
  // A heat-pump system with manual lengths and its first indoor branch.
  Cls_DuvOutPlacement* ManualSystem() {
    Cls_DuvOutPlacement* sys = SystemOfFamily(1);
    EXPECT_NE(sys, nullptr);
    // The length and bends fields are hidden without manual lengths, so tests that type into them
    // must start from here.
    sys->SetManualLengths(true);
    sys->Update();
    return sys;
  }
  bool EditBranch(Cls_DuvPipingNode* pNode, std::function<void(TDlgDuvPipingNode&)> play) {
    // The runner has to be in place before the dialog opens and lives until the call returns; the
    // result is whatever the dialog function reports, true after an accepted OK.
    CTDialogRunnerGuard runner(Playing<TDlgDuvPipingNode>(std::move(play)));
    return ::PipingDialogs().editBranch(win.get(), false, pNode);
  }
  bool EditCut(Cls_DuvPipingNode* pNode, const QString& szLabel) {
    CTDialogRunnerGuard runner(Playing<TFrm_DiagramCut>([&](TFrm_DiagramCut& d) {
      // The script holds szLabel by reference, which is fine because the dialog is played before
      // EditCut returns.
      Type(d.Txt_DiagramCutName, szLabel);
      ClickOK(d);
    }));
    return ::PipingDialogs().editDiagramCut(win.get(), pNode);
  }
};

// The limits in the next test rest on this value: 140 is accepted there and 140.5 refused.
TEST_F(PipingDialogs, TheLongestLengthIsTheCatalogues) {
  // The sample's longest maximum actual length; the water-cooled units count too.
  EXPECT_DOUBLE_EQ(PipingNodeDialogs::LongestMaxActualLength(db.factory.get()), 140.0);
}

TEST_F(PipingDialogs, BranchLengthAndBendsStayWithinTheirLimits) {
  Cls_DuvOutPlacement* sys = ManualSystem();
  // With false, Branches leaves out joints and headers, so this is the first node that stands for
  // a device.
  Cls_DuvPipingNode* node = Branches(sys, false).front();
  struct Case {
    const char* length;
    const char* bends;
    bool accepted;
    const char* refusal;  // the range message's parameter
    const char* focused;  // the field that takes the focus
  };
  // Each refused row has just one bad value, so exactly one message is expected. The rows sit on
  // the edges: a length of 0 is already refused, although its message reads "Length < 0", while
  // 140 passes; bends pass at 0 and 50 and fail at -1 and 51.
  const Case cases[] = {
      {"0", "2", false, "Length < 0", "Txt_BranchLength"},
      {"-3", "2", false, "Length < 0", "Txt_BranchLength"},
      {"140.5", "2", false, "Length > 140", "Txt_BranchLength"},
      {"140", "0", true, "", ""},
      {"12.5", "50", true, "", ""},
      {"12", "51", false, "Number of bends > 50", "Txt_NbBends"},
      {"12", "-1", false, "Number of bends < 0", "Txt_NbBends"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.length) + " m, " + c.bends + " bends");
    // 7 and 3 occur in no row, so a refused dialog that still stored something would show up
    // below, and no row depends on the one before.
    node->SetBranchLength(7);
    node->SetNbBends(3);
    // ShownNumbers is compared as a whole list, so messages of earlier rows must go first.
    presenter.Clear();
    QString focused;
    const bool ok = EditBranch(node, [&](TDlgDuvPipingNode& d) {
      EXPECT_FALSE(d.Txt_BranchLength->isHidden());
      EXPECT_EQ(d.Txt_NbBends->text(), QStringLiteral("3"));
      Type(d.Txt_BranchLength, QString::fromLatin1(c.length));
      // Set, not typed: the field's own cleaning would drop a minus sign.
      d.Txt_NbBends->setText(QString::fromLatin1(c.bends));
      ClickOK(d);
      // The focus is read within the script, right after the OK click, while the refused dialog is
      // still on screen.
      if (QWidget* f = QApplication::focusWidget()) {
        focused = f->objectName();
        // The length field is a compound widget whose inner edit field takes the focus; it is
        // mapped back to the outer name that the table uses.
        if (f == d.Txt_BranchLength->EditField()) focused = d.Txt_BranchLength->objectName();
      }
    });
    EXPECT_EQ(ok, c.accepted);
    EXPECT_EQ(stillOpen, !c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(presenter.ShownBoxes().empty());
      EXPECT_DOUBLE_EQ(node->GetBranchLength(), QString::fromLatin1(c.length).toDouble());
      EXPECT_EQ(node->GetNbBends(), QString::fromLatin1(c.bends).toInt());
    } else {
      ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{MsgRange});
      EXPECT_TRUE(presenter.Last().text.contains(QString::fromLatin1(c.refusal)))
          << presenter.Last().text.toStdString();
      EXPECT_EQ(focused, QString::fromLatin1(c.focused));
      EXPECT_DOUBLE_EQ(node->GetBranchLength(), 7.0);
      EXPECT_EQ(node->GetNbBends(), 3);
    }
  }
}

TEST_F(PipingDialogs, WithoutManualLengthsOnlyTheNameShows) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(1);
  sys->SetManualLengths(false);
  sys->Update();
  Cls_DuvPipingNode* node = Branches(sys, false).front();
  // Kept to show that OK with the fields hidden leaves the stored length alone.
  const double before = node->GetBranchLength();
  const bool ok = EditBranch(node, [&](TDlgDuvPipingNode& d) {
    EXPECT_EQ(d.Lbl_Name->text(), node->GetDescriptiveName());
    EXPECT_TRUE(d.Txt_BranchLength->isHidden());
    EXPECT_TRUE(d.Txt_NbBends->isHidden());
    EXPECT_TRUE(d.Lbl_NbBends->isHidden());
    ClickOK(d);
  });
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(node->GetBranchLength(), before);
}

TEST_F(PipingDialogs, SeveralBranchesMarkADifferingLengthOnce) {
  Cls_DuvOutPlacement* sys = ManualSystem();
  std::vector<Cls_DuvPipingNode*> nodes = Branches(sys, false);
  ASSERT_GE(nodes.size(), 3u);
  // The size check above must come first, since resize would pad a shorter list with null
  // pointers.
  nodes.resize(3);
  const double lengths[] = {10, 12, 14};
  for (int i = 0; i < 3; ++i) nodes[size_t(i)]->SetBranchLength(lengths[i]);
  // Every run opens a new dialog on the same three nodes, so each step starts from the lengths the
  // step before left: 10, 12, 14 until 20 is typed, then 20 for all.
  auto run = [&](std::function<void(TFrm_MulPipingNode&)> play) {
    CTDialogRunnerGuard runner(Playing<TFrm_MulPipingNode>(std::move(play)));
    return RunMulPipingNode(win.get(), nodes);
  };
  // Untouched: the mark stays and every branch keeps its length.
  EXPECT_TRUE(run([&](TFrm_MulPipingNode& d) {
    EXPECT_TRUE(TDlgDuvIndPlacement::IsMarked(d.Txt_BranchLength));
    EXPECT_EQ(d.Txt_BranchLength->EditField()->toolTip().count(QStringLiteral("first value")), 1);
    // With 10, 12 and 14 stored, the field shows the first node's length.
    EXPECT_EQ(d.Txt_BranchLength->GetValue(), 10.0);
    ClickOK(d);
  }));
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(nodes[size_t(i)]->GetBranchLength(), lengths[i]);
  // A length out of range is refused like the single branch's.
  presenter.Clear();
  EXPECT_FALSE(run([&](TFrm_MulPipingNode& d) {
    Type(d.Txt_BranchLength, QStringLiteral("0"));
    ClickOK(d);
  }));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{MsgRange});
  EXPECT_DOUBLE_EQ(nodes[0]->GetBranchLength(), 10.0);
  // Typed: the mark goes and every branch takes the length.
  EXPECT_TRUE(run([&](TFrm_MulPipingNode& d) {
    Type(d.Txt_BranchLength, QStringLiteral("20"));
    EXPECT_FALSE(TDlgDuvIndPlacement::IsMarked(d.Txt_BranchLength));
    ClickOK(d);
  }));
  for (Cls_DuvPipingNode* n : nodes) EXPECT_DOUBLE_EQ(n->GetBranchLength(), 20.0);
  // Equal lengths are not marked.
  EXPECT_TRUE(run([&](TFrm_MulPipingNode& d) {
    // This relies on the step before, which gave all three branches 20.
    EXPECT_FALSE(TDlgDuvIndPlacement::IsMarked(d.Txt_BranchLength));
    ClickOK(d);
  }));
}

// The steps build on each other: the labels set on the two joints decide which later label is
// refused.
TEST_F(PipingDialogs, SubdiagramLabelsAreUniqueWithTheirCase) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(1);
  std::vector<Cls_DuvPipingNode*> joints = Branches(sys, true);
  ASSERT_GE(joints.size(), 2u);
  Cls_DuvPipingNode* first = joints[0];
  Cls_DuvPipingNode* second = joints[1];
  EXPECT_TRUE(EditCut(first, QStringLiteral("A")));
  EXPECT_TRUE(first->GetIsDiagramCut());
  EXPECT_EQ(first->GetDiagramCutName(), QStringLiteral("A"));
  // "a" is accepted beside "A", so the comparison respects case.
  EXPECT_TRUE(EditCut(second, QStringLiteral("a")));
  EXPECT_EQ(second->GetDiagramCutName(), QStringLiteral("a"));
  presenter.Clear();
  // The first joint still holds "A", so the second is refused and keeps "a".
  EXPECT_FALSE(EditCut(second, QStringLiteral("A")));
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{MsgUnique});
  EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("Subdiagram label")));
  EXPECT_EQ(second->GetDiagramCutName(), QStringLiteral("a"));
  // An empty label removes the cut, and frees its label.
  EXPECT_TRUE(EditCut(first, QStringLiteral("  ")));
  EXPECT_FALSE(first->GetIsDiagramCut());
  EXPECT_TRUE(first->GetDiagramCutName().isEmpty());
  // The label refused a moment ago is accepted now that the first joint has given it up.
  EXPECT_TRUE(EditCut(second, QStringLiteral("A")));
  // At most two characters are taken.
  EXPECT_TRUE(EditCut(first, QStringLiteral("XYZ")));
  EXPECT_EQ(first->GetDiagramCutName(), QStringLiteral("XY"));
}

TEST_F(PipingDialogs, AHeadersLabelGoesToItsPlacement) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(1);
  Cls_DuvDevicePlacement* header = prj->CreateHeaderPlacement(sys, sys, 4);
  ASSERT_NE(header, nullptr);
  prj->AddToCache(header);
  win->RecalculateProject();
  Cls_DuvPipingNode* node = nullptr;
  // Branches returns joints and headers alike, so the header's node is picked out by the placement
  // it refers to, and only after the recalculation has taken in the new placement.
  for (Cls_DuvPipingNode* n : Branches(sys, true))
    if (auto* hj = Cls_DuvPipingNode::AsJointOrHeaderNode(n); hj && hj->GetBrakelPlac() == header)
      node = n;
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(EditCut(node, QStringLiteral("H")));
  // The label is read from the placement and not from the node, which is the point of this test.
  EXPECT_EQ(static_cast<Cls_DuvBrakelPlacement*>(header)->GetRplDiagramCutName(),
            QStringLiteral("H"));
  // Opened again, the dialog shows the label.
  CTDialogRunnerGuard runner(Playing<TFrm_DiagramCut>([&](TFrm_DiagramCut& d) {
    EXPECT_EQ(d.Txt_DiagramCutName->text(), QStringLiteral("H"));
    EXPECT_EQ(d.Lbl_Name->text(), node->GetDescriptiveName());
  }));
  // The script only looks and never clicks OK, so the call reports false.
  EXPECT_FALSE(::PipingDialogs().editDiagramCut(win.get(), node));
}

TEST_F(PipingDialogs, TheExampleOpensBesideTheEditor) {
  ShowExplainPiping(win.get());
  // Top-level widgets include hidden ones, so the count also tells a reopened window from a second
  // one.
  auto findAll = [] {
    std::vector<TFrm_ExplainPiping*> v;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<TFrm_ExplainPiping*>(w)) v.push_back(e);
    return v;
  };
  std::vector<TFrm_ExplainPiping*> shown = findAll();
  ASSERT_EQ(shown.size(), 1u);
  TFrm_ExplainPiping* e = shown.front();
  EXPECT_TRUE(e->isVisible());
  EXPECT_FALSE(e->isModal());
  // The example must not block the editor, so no modal window may be active while it shows.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(e->windowTitle(), QStringLiteral("Editing a Piping Diagram"));
  EXPECT_GE(e->width(), 708);
  EXPECT_GE(e->height(), 440);
  EXPECT_FALSE(e->Img_Image->pixmap().isNull());
  QTest::mouseClick(e->Btn_OK, Qt::LeftButton);
  EXPECT_FALSE(e->isVisible());
  // The same window opens again.
  ShowExplainPiping(win.get());
  EXPECT_EQ(findAll().size(), 1u);
  EXPECT_TRUE(e->isVisible());
  e->close();
}

// --- The user's check: each window as the user sees it ---

TEST_F(UserCheckPipingTab, PipingDialogs) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(1);
  sys->SetManualLengths(true);
  sys->Update();
  std::vector<Cls_DuvPipingNode*> branches = Branches(sys, false);
  ASSERT_GE(branches.size(), 2u);
  // 12.5 and 8 differ on purpose, so the window for several branches is pictured with differing
  // lengths.
  branches[0]->SetBranchLength(12.5);
  branches[0]->SetNbBends(4);
  branches[1]->SetBranchLength(8);
  // Prepared and shown as they open, without a modal loop.
  TDlgDuvPipingNode branch(win.get(), false, branches[0]);
  // No runner is involved here, so the test calls Prepare itself before taking the picture.
  branch.Prepare();
  usercheck::KeepPicture(&branch, QStringLiteral("piping-branch-length"));
  branch.close();
  TFrm_MulPipingNode several(win.get(), {branches[0], branches[1]});
  several.Prepare();
  usercheck::KeepPicture(&several, QStringLiteral("piping-several-lengths"));
  several.close();
  TFrm_DiagramCut cut(win.get(), Branches(sys, true).front());
  cut.Prepare();
  // The label is only for the picture; the window is closed without OK.
  cut.Txt_DiagramCutName->setText(QStringLiteral("B"));
  usercheck::KeepPicture(&cut, QStringLiteral("piping-subdiagram-label"));
  cut.close();
  ShowExplainPiping(win.get());
  // ShowExplainPiping is called without taking a window from it, so the window is looked up among
  // the top-level ones.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<TFrm_ExplainPiping*>(w)) {
      usercheck::KeepPicture(e, QStringLiteral("piping-example"));
      e->close();
    }
}

}  // namespace
