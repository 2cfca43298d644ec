// The Piping tab in the main window on the sample project: the project tree moved into the
// tab, the systems offered to the editor, the strip that hides the tree, the tree buttons'
// lists, visibility and enabling, and adding headers and BS boxes and deleting through them.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "base/BaseMsg.h"
#include "db/DbEngine.h"
#include "db/Factory.h"
#include "db/SystemSchemaData.h"
#include "piping/BrakelPlacement.h"
#include "piping/PipingTree.h"
#include "piping/widgets/FrmPipingDiagram.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "tests/piping/widgets/PipingTabFixture.h"
#include "tests/ui/UserCheck.h"
#include "ui/ProjectTreeView.h"

namespace {

using namespace piptab;

constexpr int MsgTooManyOnHeader = 10392;

class PipingTab : public PipingTabTest {
protected:
  // Selects the placement's node in the tree (nullptr: no selection) and lets the tab
  // update its buttons for the system.
  void Select(const Cls_DuvDevicePlacement* pPlac, Cls_DuvOutPlacement* pSystem) {
    if (pPlac)
      ASSERT_TRUE(win->SelectItemInTree(pPlac));
    else
      win->ProjectTree()->SelectNode(nullptr);
    frame->UpdateTreeButtons(pSystem);
  }
  static QStringList Items(const QComboBox* pCmb) { return dialogplay::Items(pCmb); }
  static Cls_DuvDevicePlacement* ChildOf(Cls_DuvDevicePlacement* d, int i) {
    return d->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(i);
  }
  static bool Holds(Cls_DuvDevicePlacement* pParent, const Cls_DuvDevicePlacement* pChild) {
    return pParent->GetConnectedDevices()->IndexOf(pChild) >= 0;
  }
};

TEST_F(PipingTab, TheTabHoldsTheTreeAndOffersTheSystems) {
  const std::vector<Cls_DuvOutPlacement*> systems = Systems();
  ASSERT_EQ(systems.size(), 4u);
  Cls_DuvOutPlacement* recovery = SystemOfFamily(0);
  ASSERT_TRUE(win->SelectItemInTree(recovery));
  ShowPipingTab();
  // The tree sits above the buttons in the tab's tree panel.
  auto* box = qobject_cast<QBoxLayout*>(frame->TreePanel()->layout());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(win->Pnl_TvwProject->parentWidget(), frame->Pnl_TreeInPiping);
  EXPECT_EQ(box->indexOf(win->Pnl_TvwProject), 0);
  EXPECT_GT(box->indexOf(frame->Pnl_TreeButtons), 0);
  EXPECT_EQ(frame->Pnl_TreeInPipingCtls->width(), TFrmPiping::kTreePanelWidth);
  // One item per system in the list's order, the tree's system shown.
  QComboBox* cmb = frame->Ctl_Diagram->Cmb_PipOU;
  ASSERT_EQ(cmb->count(), int(systems.size()));
  for (int i = 0; i < cmb->count(); ++i) {
    EXPECT_EQ(cmb->itemText(i), systems[size_t(i)]->GetName());
    EXPECT_EQ(cmb->itemData(i).value<void*>(), systems[size_t(i)]);
  }
  EXPECT_EQ(frame->Ctl_Diagram->ShownSystem(), recovery);
  // Without a selection in the tree the first system shows.
  win->ProjectTree()->SelectNode(nullptr);
  frame->DisplayProjectData();
  EXPECT_EQ(frame->Ctl_Diagram->ShownSystem(), systems.front());
}

// A host of the test's own: it counts what the frame asks of the main window.
class LTHost : public IMainTabHost {
public:
  explicit LTHost(Cls_DuvProject* pProject) : v_project(pProject) {}
  Cls_DuvProject* Project() const override { return v_project; }
  IProjectTreeView* ProjectTree() const override { return &tree; }
  void RefreshCurrentTab() override { ++refreshes; }
  void MakeTabsAvailable() override { ++tabRules; }
  void SetTabAvailable(int, bool) override {}
  bool SelectItemInTree(const Cls_DuvDevicePlacement* pPlac) override {
    selected.push_back(pPlac);
    return true;
  }
  Cls_DuvOutPlacement* OutdoorSelectedInTree() const override { return outdoor; }
  void GlobalOnEnter(QWidget* pControl) override { entered.push_back(pControl); }

  mutable CTPlacementTreeView tree;
  Cls_DuvOutPlacement* outdoor = nullptr;
  int refreshes = 0, tabRules = 0;
  std::vector<const Cls_DuvDevicePlacement*> selected;
  std::vector<QWidget*> entered;

private:
  Cls_DuvProject* v_project;
};

TEST_F(PipingTab, TheFrameWorksForItsHostOnlyOnceInitialized) {
  LTHost host(prj);
  host.outdoor = Systems()[1];
  TFrmPiping own;
  own.resize(900, 600);
  own.show();
  // Not initialised: every handler does nothing.
  const int placements = prj->GetCachedDevicePlacementList()->Count();
  own.DisplayProjectData();
  QTest::mouseClick(own.Btn_AddHeader, Qt::LeftButton);
  QTest::mouseClick(own.Btn_AddBS, Qt::LeftButton);
  QTest::mouseClick(own.Btn_Del, Qt::LeftButton);
  EXPECT_EQ(own.Ctl_Diagram->Cmb_PipOU->count(), 0);
  EXPECT_EQ(prj->GetCachedDevicePlacementList()->Count(), placements);
  own.Initialize(&host);
  own.DisplayProjectData();
  EXPECT_EQ(own.Ctl_Diagram->Cmb_PipOU->count(), int(Systems().size()));
  EXPECT_EQ(own.Ctl_Diagram->ShownSystem(), host.outdoor);
  // The editor's callbacks reach the host.
  TFrmPipingDiagram* d = own.Ctl_Diagram;
  d->v_refreshTreeCallback();
  d->v_enableParentStateCallback();
  d->v_itemSelectedCallback(host.outdoor);
  EXPECT_EQ(host.refreshes, 1);
  EXPECT_EQ(host.tabRules, 1);
  EXPECT_EQ(host.selected, std::vector<const Cls_DuvDevicePlacement*>{host.outdoor});
  // Entering a control gives the host its hint.
  own.Btn_AddHeader->setFocus();
  QCoreApplication::processEvents();
  EXPECT_NE(std::find(host.entered.begin(), host.entered.end(), own.Btn_AddHeader),
            host.entered.end());
  // With the host's tree empty the header goes below the system shown, then the host
  // refreshes its tab and the tab rules.
  const int refreshes = host.refreshes;
  own.UpdateTreeButtons(host.outdoor);
  QTest::mouseClick(own.Btn_AddHeader, Qt::LeftButton);
  EXPECT_EQ(prj->GetCachedDevicePlacementList()->Count(), placements + 1);
  EXPECT_EQ(Placements<Cls_DuvBrakelPlacement>().back()->GetImmediateParent(), host.outdoor);
  EXPECT_EQ(host.refreshes, refreshes + 1);
}

TEST_F(PipingTab, TheStripHidesAndShowsTheTree) {
  ShowPipingTab();
  EXPECT_EQ(frame->Btn_Expand->text(), QStringLiteral("3"));
  QTest::mouseClick(frame->Btn_Expand, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->Btn_Expand->text(), QStringLiteral("4"));
  EXPECT_EQ(frame->Pnl_TreeInPipingCtls->width(), TFrmPiping::kStripWidth);
  EXPECT_FALSE(frame->Pnl_TreeInPiping->isVisible());
  QTest::mouseClick(frame->Btn_Expand, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->Btn_Expand->text(), QStringLiteral("3"));
  EXPECT_EQ(frame->Pnl_TreeInPipingCtls->width(), TFrmPiping::kTreePanelWidth);
  EXPECT_TRUE(frame->Pnl_TreeInPiping->isVisible());
}

TEST_F(PipingTab, TheEditorsCallbacksReachTheWindow) {
  ShowPipingTab();
  TFrmPipingDiagram* d = frame->Ctl_Diagram;
  ASSERT_TRUE(d->v_diagramOkOrNotCallback && d->v_itemSelectedCallback &&
              d->v_enableParentControlsCallback && d->v_enableParentStateCallback &&
              d->v_refreshTreeCallback);
  d->v_diagramOkOrNotCallback(false);
  EXPECT_FALSE(frame->Pnl_TreeButtons->isVisible());
  d->v_diagramOkOrNotCallback(true);
  EXPECT_TRUE(frame->Pnl_TreeButtons->isVisible());
  Cls_DuvOutPlacement* pump = SystemOfFamily(1);
  d->v_itemSelectedCallback(pump);
  IProjectTreeNode* node = win->ProjectTree()->SelectedNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Placement(), pump);
  // The parent's controls follow the system shown: a heat-pump system takes no BS box.
  frame->DisplayProjectData();
  ASSERT_EQ(d->ShownSystem(), pump);
  frame->Btn_AddBS->show();
  d->v_enableParentControlsCallback();
  EXPECT_FALSE(frame->Btn_AddBS->isVisibleTo(frame));
}

TEST_F(PipingTab, TheButtonsListTheSizesOfTheSystemsFamilyAndSeries) {
  ShowPipingTab();
  Cls_DuvOutPlacement* recovery = SystemOfFamily(0);
  Cls_DuvOutPlacement* pump = SystemOfFamily(1);
  Select(recovery, recovery);
  // BS boxes only on heat recovery: "1" and the unit counts of the combined boxes.
  EXPECT_TRUE(frame->Btn_AddBS->isVisibleTo(frame));
  const QStringList boxes = Items(frame->Cmb_NbConnectionsBS);
  ASSERT_GE(boxes.size(), 2);
  EXPECT_EQ(boxes.front(), QStringLiteral("1"));
  EXPECT_EQ(frame->Cmb_NbConnectionsBS->currentText(), QStringLiteral("1"));
  EXPECT_TRUE(frame->Cmb_NbConnectionsBS->isVisibleTo(frame));
  EXPECT_TRUE(frame->Lbl_NbConnectionsBS->isVisibleTo(frame));
  for (const QString& n : boxes.mid(1)) EXPECT_GT(n.toInt(), 1);
  // Headers: connection counts above 2, each once, ascending; a chosen count stays chosen.
  auto checkHeaders = [&](Cls_DuvOutPlacement* pSystem) {
    Select(pSystem, pSystem);
    const QStringList headers = Items(frame->Cmb_NbConnectionsHJ);
    ASSERT_FALSE(headers.isEmpty());
    for (int i = 0; i < headers.size(); ++i) {
      EXPECT_GT(headers[i].toInt(), 2);
      if (i > 0) {
        EXPECT_LT(headers[i - 1].toInt(), headers[i].toInt());
      }
    }
    EXPECT_TRUE(frame->Btn_AddHeader->isVisibleTo(frame));
    EXPECT_TRUE(frame->Lbl_NbConnectionsHJ->isVisibleTo(frame));
    frame->Cmb_NbConnectionsHJ->setCurrentIndex(headers.size() - 1);
    frame->UpdateTreeButtons(pSystem);
    EXPECT_EQ(frame->Cmb_NbConnectionsHJ->currentText(), headers.back());
  };
  checkHeaders(recovery);
  checkHeaders(pump);
  EXPECT_FALSE(frame->Btn_AddBS->isVisibleTo(frame));
  EXPECT_FALSE(frame->Cmb_NbConnectionsBS->isVisibleTo(frame));
  EXPECT_FALSE(frame->Lbl_NbConnectionsBS->isVisibleTo(frame));
  // A series without headers hides the header button, its list and its label.
  pump->SetSeries(QStringLiteral("none"));
  frame->UpdateTreeButtons(pump);
  EXPECT_EQ(frame->Cmb_NbConnectionsHJ->count(), 0);
  EXPECT_FALSE(frame->Btn_AddHeader->isVisibleTo(frame));
  EXPECT_FALSE(frame->Cmb_NbConnectionsHJ->isVisibleTo(frame));
  EXPECT_FALSE(frame->Lbl_NbConnectionsHJ->isVisibleTo(frame));
}

TEST_F(PipingTab, TheButtonsAreEnabledByTheSelectedDevice) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(0);
  // The sample's first box has one port's worth (a single box), the others four ports.
  Cls_DuvBSBPlacement* single = nullptr;
  Cls_DuvBSBPlacement* combined = nullptr;
  for (Cls_DuvBSBPlacement* b : Placements<Cls_DuvBSBPlacement>()) {
    if (b->GetTopLevelDevice() != sys || b->IsModule()) continue;
    if (b->GetNbConnections() <= 1 && !single) single = b;
    if (b->GetNbConnections() > 1 && !combined) combined = b;
  }
  ASSERT_TRUE(single && combined);
  auto* port = dynamic_cast<Cls_DuvBSBPlacement*>(ChildOf(combined, 0));
  ASSERT_TRUE(port && port->IsModule());
  Cls_DuvDevicePlacement* unit = ChildOf(single, 0);
  ASSERT_TRUE(dynamic_cast<Cls_DuvIndPlacement*>(unit));
  // Devices added for the table: an empty header, an empty combined box, a box below a header.
  Cls_DuvDevicePlacement* header = prj->CreateHeaderPlacement(sys, sys, 4);
  prj->AddToCache(header);
  Cls_DuvBSBPlacement* emptyCombined = prj->CreateBSBPlacement(sys, sys, 4);
  prj->AddToCache(emptyCombined);
  Cls_DuvDevicePlacement* header2 = prj->CreateHeaderPlacement(sys, sys, 4);
  prj->AddToCache(header2);
  Cls_DuvBSBPlacement* belowHeader = prj->CreateBSBPlacement(sys, header2, 1);
  prj->AddToCache(belowHeader);
  win->RecalculateProject();
  ShowPipingTab();
  struct Case {
    const char* what;
    Cls_DuvDevicePlacement* selected;
    bool del, addHeader, addBS;
  };
  const Case cases[] = {
      {"nothing", nullptr, false, true, true},
      {"the system", sys, false, true, true},
      {"a single box with a unit", single, false, true, false},
      {"a combined box with units", combined, false, false, false},
      {"a port", port, false, true, false},
      {"an indoor unit", unit, false, false, false},
      {"an empty header", header, true, false, true},
      {"an empty combined box", emptyCombined, true, false, false},
      {"a header with a box", header2, false, false, true},
      {"a box below a header", belowHeader, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.selected, sys);
    EXPECT_EQ(frame->Btn_Del->isEnabled(), c.del);
    EXPECT_EQ(frame->Btn_AddHeader->isEnabled(), c.addHeader);
    EXPECT_EQ(frame->Btn_AddBS->isEnabled(), c.addBS);
  }
}

TEST_F(PipingTab, AddingAHeaderConnectsItAtTheSelection) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(1);
  ASSERT_TRUE(win->SelectItemInTree(sys));
  ShowPipingTab();
  Select(sys, sys);
  ASSERT_TRUE(frame->Btn_AddHeader->isEnabled());
  frame->Cmb_NbConnectionsHJ->setCurrentIndex(frame->Cmb_NbConnectionsHJ->count() - 1);
  const int n = frame->Cmb_NbConnectionsHJ->currentText().toInt();
  const size_t before = Placements<Cls_DuvBrakelPlacement>().size();
  QTest::mouseClick(frame->Btn_AddHeader, Qt::LeftButton);
  const std::vector<Cls_DuvBrakelPlacement*> headers = Placements<Cls_DuvBrakelPlacement>();
  ASSERT_EQ(headers.size(), before + 1);
  Cls_DuvBrakelPlacement* added = headers.back();
  EXPECT_EQ(added->GetNbConnections(), n);
  EXPECT_EQ(added->GetImmediateParent(), sys);
  EXPECT_TRUE(Holds(sys, added));
  // The tree shows it and keeps the system selected; the tab stays open.
  EXPECT_NE(win->Tvw_Project->NodeOf(added), nullptr);
  ASSERT_NE(win->ProjectTree()->SelectedNode(), nullptr);
  EXPECT_EQ(win->ProjectTree()->SelectedNode()->Placement(), sys);
  EXPECT_TRUE(win->IsTabAvailable(Win::TabPiping));
  EXPECT_TRUE(presenter.ShownBoxes().empty());
}

TEST_F(PipingTab, WithoutASelectionTheHeaderGoesBelowTheSystemShown) {
  // Without a selected place the new header used to be made without any parent: a device of
  // no system, marked as an error.
  Cls_DuvOutPlacement* sys = SystemOfFamily(1);
  ASSERT_TRUE(win->SelectItemInTree(sys));
  ShowPipingTab();
  ASSERT_EQ(frame->Ctl_Diagram->ShownSystem(), sys);
  Select(nullptr, sys);
  ASSERT_TRUE(frame->Btn_AddHeader->isEnabled());
  QTest::mouseClick(frame->Btn_AddHeader, Qt::LeftButton);
  Cls_DuvBrakelPlacement* added = Placements<Cls_DuvBrakelPlacement>().back();
  EXPECT_EQ(added->GetImmediateParent(), sys);
  EXPECT_EQ(added->GetTopLevelDevice(), sys);
  // The same for a BS box on a heat-recovery system.
  Cls_DuvOutPlacement* recovery = SystemOfFamily(0);
  ASSERT_TRUE(win->SelectItemInTree(recovery));
  frame->DisplayProjectData();
  ASSERT_EQ(frame->Ctl_Diagram->ShownSystem(), recovery);
  Select(nullptr, recovery);
  const size_t boxes = Placements<Cls_DuvBSBPlacement>().size();
  QTest::mouseClick(frame->Btn_AddBS, Qt::LeftButton);
  ASSERT_EQ(Placements<Cls_DuvBSBPlacement>().size(), boxes + 1);
  EXPECT_EQ(Placements<Cls_DuvBSBPlacement>().back()->GetImmediateParent(), recovery);
}

TEST_F(PipingTab, ABoxOnAFullHeaderIsRefused) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(0);
  auto* header = static_cast<Cls_DuvBrakelPlacement*>(prj->CreateHeaderPlacement(sys, sys, 2));
  prj->AddToCache(header);
  prj->AddToCache(prj->CreateBSBPlacement(sys, header, 1));
  win->RecalculateProject();
  ASSERT_TRUE(win->SelectItemInTree(sys));
  ShowPipingTab();
  // One place left: the box comes, with the chosen count of ports.
  Select(header, sys);
  ASSERT_TRUE(frame->Btn_AddBS->isEnabled());
  const QStringList sizes = Items(frame->Cmb_NbConnectionsBS);
  frame->Cmb_NbConnectionsBS->setCurrentIndex(int(sizes.size()) - 1);
  const int ports = frame->Cmb_NbConnectionsBS->currentText().toInt();
  QTest::mouseClick(frame->Btn_AddBS, Qt::LeftButton);
  ASSERT_EQ(header->GetConnectedDevices()->Count(), 2);
  auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(ChildOf(header, 1));
  ASSERT_NE(box, nullptr);
  if (ports > 1) {
    EXPECT_EQ(box->GetConnectedDevices()->Count(), ports);
  }
  EXPECT_TRUE(presenter.ShownBoxes().empty());
  // Full: 10392 with the header's count, and nothing is made.
  Select(header, sys);
  const size_t placements = size_t(prj->GetCachedDevicePlacementList()->Count());
  QTest::mouseClick(frame->Btn_AddBS, Qt::LeftButton);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{MsgTooManyOnHeader});
  EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("2")));
  EXPECT_EQ(size_t(prj->GetCachedDevicePlacementList()->Count()), placements);
  EXPECT_EQ(header->GetConnectedDevices()->Count(), 2);
}

TEST_F(PipingTab, DeleteTakesTheSelectedDeviceAway) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(0);
  Cls_DuvDevicePlacement* header = prj->CreateHeaderPlacement(sys, sys, 4);
  prj->AddToCache(header);
  Cls_DuvBSBPlacement* combined = prj->CreateBSBPlacement(sys, sys, 4);
  prj->AddToCache(combined);
  win->RecalculateProject();
  ASSERT_TRUE(win->SelectItemInTree(sys));
  ShowPipingTab();
  const int placements = prj->GetCachedDevicePlacementList()->Count();
  Select(header, sys);
  ASSERT_TRUE(frame->Btn_Del->isEnabled());
  QTest::mouseClick(frame->Btn_Del, Qt::LeftButton);
  EXPECT_FALSE(Holds(sys, header));
  EXPECT_EQ(prj->GetCachedDevicePlacementList()->Count(), placements - 1);
  EXPECT_TRUE(presenter.ShownBoxes().empty());
  // A combined box with its empty ports: asked first; No keeps it, Yes takes box and ports.
  Select(combined, sys);
  ASSERT_TRUE(frame->Btn_Del->isEnabled());
  QTest::mouseClick(frame->Btn_Del, Qt::LeftButton);
  ASSERT_EQ(presenter.ShownBoxes().size(), 1u);
  EXPECT_TRUE(Holds(sys, combined));
  presenter.QueueResult(TBaseMsg::idYes);
  Select(combined, sys);
  QTest::mouseClick(frame->Btn_Del, Qt::LeftButton);
  EXPECT_EQ(prj->GetCachedDevicePlacementList()->Count(), placements - 1 - 5);
  EXPECT_TRUE(win->IsTabAvailable(Win::TabPiping));
}

TEST_F(PipingTab, TheTreeButtonsAreNoStepsOfTheEditorsUndo) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(1);
  ASSERT_TRUE(win->SelectItemInTree(sys));
  ShowPipingTab();
  CTDbEngine* engine = db.factory->GetDbEngine(kDbProject);
  ASSERT_NE(engine, nullptr);
  // An editor step ("piping length") on the undo stack.
  Cls_DuvPipingNode* node = Branches(sys, false).front();
  engine->StartTransaction(10475, 7, true, 0, 0);
  node->SetBranchLength(21);
  node->Update();
  engine->EndTransaction();
  int nMsg = 0;
  ASSERT_TRUE(engine->CanUndo(nMsg));
  ASSERT_EQ(nMsg, 10475);
  // The header is a plain change: it opens no step of its own and folds the editor's.
  Select(sys, sys);
  QTest::mouseClick(frame->Btn_AddHeader, Qt::LeftButton);
  EXPECT_EQ(Placements<Cls_DuvBrakelPlacement>().back()->GetImmediateParent(), sys);
  EXPECT_FALSE(engine->CanUndo(nMsg));
}

// The explanation memo shows its whole text without scrolling at a 1300-pixel window, with
// the tree panel open beside the tab (a narrow memo grows in height) and closed (four lines).
TEST_F(PipingTab, TheExplanationShowsItsWholeTextWithoutScrolling) {
  ASSERT_TRUE(win->SelectItemInTree(SystemOfFamily(0)));
  ShowPipingTab();
  QPlainTextEdit* memo = frame->Ctl_Diagram->Txt_ExplainPiping;
  const int fourLines = memo->fontMetrics().height() * 4 + 10;
  for (const bool treeOpen : {true, false}) {
    SCOPED_TRACE(treeOpen ? "tree open" : "tree closed");
    if (!treeOpen) QTest::mouseClick(frame->Btn_Expand, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(win->width(), 1300);
    EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(memo->height(), fourLines);
    // The memo takes the row's free width: it reaches the button beside it.
    const QWidget* row = frame->Ctl_Diagram->Pnl_PipControls;
    const int memoRight = memo->mapTo(row, QPoint(memo->width(), 0)).x();
    EXPECT_LE(frame->Ctl_Diagram->Btn_PipExplain->x() - memoRight, 12);
  }
  EXPECT_EQ(memo->height(), fourLines) << "closed, the row is wide enough for four lines";
}

// The long diameter text left of the first joint of the two-module unit moves the diagram
// right on its paint box; a press on a node's box there still finds the node.
TEST_F(PipingTab, TextsLeftOfTheDiagramMoveItAndPressesFollow) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(0);
  ASSERT_TRUE(win->SelectItemInTree(sys));
  ShowPipingTab();
  TFrmPipingDiagram* diagram = frame->Ctl_Diagram;
  QApplication::processEvents();
  const QPoint origin = diagram->DiagramOrigin();
  EXPECT_GT(origin.x(), 0);
  EXPECT_EQ(origin.y(), 0);
  Cls_DuvPipingNode* box = nullptr;
  for (Cls_DuvPipingNode* n : CTPipingTree::GetPipingNodes(sys)->As<Cls_DuvPipingNode>())
    if (auto* b = dynamic_cast<Cls_DuvBSBPlacement*>(CTPipingTree::PlacementOf(n));
        b && b->GetNbConnections() == 1)
      box = n;
  ASSERT_NE(box, nullptr);
  const double s = diagram->Scale() / 100.0;
  // Just inside the box's right edge: the same point without the move lies beside it.
  const QPoint inside(static_cast<int>(std::lround((box->GetPipX() + box->GetPipW() - 2) * s)),
                      static_cast<int>(std::lround((box->GetPipY() + box->GetPipH() / 2) * s)));
  QTest::mousePress(diagram->Pbx_Piping, Qt::LeftButton, {}, inside + origin);
  EXPECT_EQ(diagram->Lbl_PipSelNode->text(), box->GetDescriptiveName());
  QTest::mouseRelease(diagram->Pbx_Piping, Qt::LeftButton, {}, inside + origin);
}

// --- The user's check ---

TEST_F(UserCheckPipingTab, PipingTab) {
  Cls_DuvOutPlacement* sys = SystemOfFamily(0);
  ASSERT_TRUE(win->SelectItemInTree(sys));
  ShowPipingTab();
  win->Tvw_Project->expandAll();
  frame->UpdateTreeButtons(sys);
  usercheck::KeepPicture(win.get(), QStringLiteral("piping-tab"));
  QTest::mouseClick(frame->Btn_Expand, Qt::LeftButton);
  usercheck::KeepPicture(win.get(), QStringLiteral("piping-tab-tree-hidden"));
}

}  // namespace
