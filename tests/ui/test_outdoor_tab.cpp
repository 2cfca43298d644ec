// The main window's tabs and project tree on the sample catalogue: which tabs open as the
// project gets far enough, the drops in the tree through the window with real positions, the
// tree's scrolling during a drag, the outdoor tab's data panel and its buttons, and the
// buttons' commands (add, edit, copy, delete) with scripted dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BottomPanel.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/IndoorListRow.h"
#include "project/OutPlacement.h"
#include "project/ProjectDialogs.h"
#include "project/ProjectMessages.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/UserCheck.h"
#include "tools/tamber-project/SampleProjects.h"
#include "ui/DialogRunner.h"
#include "ui/FrmCopyOutdoor.h"
#include "ui/MainWindow.h"
#include "ui/OutdoorTab.h"
#include "ui/DragOrigin.h"
#include "ui/ProjectTreeView.h"

namespace {

using Win = CTNolraTamberMainImpl;
using Data = SOutdoorSelectionData;

// The main window on a new project of the sample catalogue, shown, with scripted messages.
struct OutdoorTab : testing::Test {
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<Win> win;
  Cls_DuvProject* p = nullptr;

  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    // The preferences' defaults (a new system's combination among them).
    prjtest::ClearStoredPreferences();
    win = std::make_unique<Win>();
    win->StartWithFactory(db.factory.get(), QString());
    p = win->Project();
    ASSERT_NE(p, nullptr);
    win->resize(1300, 900);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  }
  void TearDown() override {
    if (win) win->ReleaseFactory();
    win.reset();
    ClearCatalogCache();
  }

  // The sample's systems (models selected), shown as after opening.
  void Build(const SSampleProjectShape& shape) {
    BuildSampleProject(p, shape);
    Refresh();
  }
  void Refresh() {
    win->RecalculateProject();
    win->DisplayProjectData();
  }
  Cls_DuvIndPlacement* LooseUnit(const QString& szName) {
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->SetName(szName);
    u->SetSeries(QStringLiteral("AI"));
    u->SetFamily(QStringLiteral("WM"));
    u->SetIUCoolCapReqTotal(2.2);
    u->Update();
    return u;
  }
  std::vector<Cls_DuvOutPlacement*> Systems() {
    std::vector<Cls_DuvOutPlacement*> v;
    for (Cls_DuvDevicePlacement* d :
         p->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(d)) v.push_back(s);
    return v;
  }
  static Cls_DuvDevicePlacement* ChildOf(Cls_DuvDevicePlacement* d, int i) {
    return d->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(i);
  }

  void ClickTab(int nTab) {
    QTabBar* bar = win->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(nTab).center());
  }
  void ShowOutdoorTab() {
    ClickTab(Win::TabOutdoor);
    ASSERT_EQ(win->Tabs()->currentIndex(), Win::TabOutdoor);
    win->Tvw_Project->expandAll();
  }
  CTProjectTreeView* Tree() { return win->Tvw_Project; }
  QPoint At(const Cls_DuvDevicePlacement* d) {
    CTProjectTreeItem* node = Tree()->NodeOf(d);
    EXPECT_NE(node, nullptr);
    if (!node) return {};
    Tree()->scrollToItem(node);
    return Tree()->visualItemRect(node).center();
  }
  // Clicks the source's node (the drag takes the selection), drags it over the target's node
  // and drops it there: whether the drag was accepted.
  bool Drag(const Cls_DuvDevicePlacement* s, const Cls_DuvDevicePlacement* t) {
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(s));
    const QPoint pos = At(t);
    const bool accepted = win->Tvw_ProjectDragOver(Tree(), Tree(), pos);
    win->Tvw_ProjectDragDrop(Tree(), Tree(), pos);
    return accepted;
  }
  // The tree as text: every node, indented by its level.
  QStringList TreeText() {
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
      lines << QString(level * 2, u' ') + item->text(0);
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), level + 1);
    };
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) walk(Tree()->topLevelItem(i), 0);
    return lines;
  }
  QString Value(int nRow) { return win->OutdoorTab->RowValue(nRow)->text(); }
  bool Shown(int nRow) { return win->OutdoorTab->RowValue(nRow)->isVisibleTo(win.get()); }
};

TEST_F(OutdoorTab, TabsOpenAsTheProjectGetsFarEnough) {
  EXPECT_EQ(win->Tabs()->tabText(Win::TabControl), QStringLiteral("Centralized Controllers"));
  // A new project: only the indoor tab; a click on another tab returns to it.
  for (int t = Win::TabIndoor; t < Win::TabCount; ++t)
    EXPECT_EQ(win->IsTabAvailable(t), t == Win::TabIndoor) << t;
  ClickTab(Win::TabOutdoor);
  EXPECT_EQ(win->Tabs()->currentIndex(), Win::TabIndoor);

  // Devices but no complete system: the outdoor tab opens, piping stays closed.
  LooseUnit(QStringLiteral("Loose"));
  Cls_DuvOutPlacement* empty = p->CreateOutPlacement(0, 0);
  p->AddToCache(empty);
  Refresh();
  EXPECT_TRUE(win->IsTabAvailable(Win::TabOutdoor));
  EXPECT_FALSE(win->IsTabAvailable(Win::TabPiping));
  ClickTab(Win::TabOutdoor);
  EXPECT_EQ(win->Tabs()->currentIndex(), Win::TabOutdoor);
  ClickTab(Win::TabPiping);
  EXPECT_EQ(win->Tabs()->currentIndex(), Win::TabOutdoor);

  // A system whose worst error level is 2 opens piping but not wiring and what follows it.
  Build({1, 0, 3});
  Cls_DuvOutPlacement* sys = nullptr;
  for (Cls_DuvOutPlacement* s : Systems())
    if (s != empty) sys = s;
  ASSERT_NE(sys, nullptr);
  // The levels under test alone: every result of the selection kept but its messages.
  sys->ClearError();
  for (Cls_DuvDevicePlacement* d : sys->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    d->ClearError();
  ASSERT_TRUE(sys->SystemOK(0)) << sys->GetErrorString().toStdString();
  dynamic_cast<Cls_DuvDevicePlacement*>(ChildOf(sys, 1))->SetError(10384, {}, {}, 2);
  win->CheckEnabling();
  EXPECT_TRUE(win->IsTabAvailable(Win::TabPiping));
  for (int t : {Win::TabWiring, Win::TabControl, Win::TabReports})
    EXPECT_FALSE(win->IsTabAvailable(t)) << t;
  ClickTab(Win::TabPiping);
  EXPECT_EQ(win->Tabs()->currentIndex(), Win::TabPiping);
  // The tree's panel went along to the piping tab.
  EXPECT_TRUE(win->Pnl_TreeInPiping->isAncestorOf(Tree()));
  ClickTab(Win::TabReports);
  EXPECT_EQ(win->Tabs()->currentIndex(), Win::TabPiping);
  // A warning is level -1: the worst level is then 0, and everything opens.
  ChildOf(sys, 1)->SetError(10384, {}, {}, -1);
  win->CheckEnabling();
  for (int t = Win::TabIndoor; t < Win::TabCount; ++t) EXPECT_TRUE(win->IsTabAvailable(t)) << t;
}

TEST_F(OutdoorTab, DropsFollowTheTreeRules) {
  Build({1, 1, 3});
  Cls_DuvOutPlacement *hp = nullptr, *hr = nullptr;
  for (Cls_DuvOutPlacement* s : Systems()) (s->GetFamily() == 0 ? hr : hp) = s;
  ASSERT_TRUE(hp && hr);
  // A full two-way header with two units on the heat-pump system, and a Hux on it.
  Cls_DuvDevicePlacement* header = p->CreateHeaderPlacement(hp, hp, 2);
  p->AddToCache(header);
  Cls_DuvIndPlacement* h1 = LooseUnit(QStringLiteral("H1"));
  Cls_DuvIndPlacement* h2 = LooseUnit(QStringLiteral("H2"));
  h1->ConnectToDevice(header, nullptr);
  h2->ConnectToDevice(header, nullptr);
  Cls_DuvHuxPlacement* hux = p->CreateHuxPlacement();
  p->AddToCache(hux);
  hux->ConnectToDevice(hp, nullptr);
  Refresh();
  ShowOutdoorTab();
  Cls_DuvDevicePlacement* u1 = ChildOf(hp, 0);
  Cls_DuvDevicePlacement* u2 = ChildOf(hp, 1);
  Cls_DuvDevicePlacement* box = ChildOf(hr, 0);

  // Onto itself and onto its own descendant: refused while dragging, nothing happens.
  const QStringList before = TreeText();
  EXPECT_FALSE(Drag(u1, u1));
  EXPECT_FALSE(Drag(hp, u2));
  EXPECT_EQ(TreeText(), before);
  EXPECT_TRUE(presenter.ShownBoxes().empty());

  // Accepted while dragging, refused on the drop with the rule's message; the tree unchanged.
  struct Case {
    const char* what;
    Cls_DuvDevicePlacement *s, *t;
    int msg;
    QString text;
  } refused[] = {
      {"Hux below the outdoor unit's level", hux, u1, 10458,
       QStringLiteral("Hux devices and devices connected via an option board must be added "
                      "directly to the outdoor unit")},
      {"BS box into a heat pump", box, hp, 10380,
       hp->GetName() + QStringLiteral(" is not a heat recovery unit. Cannot connect ") +
           box->GetName()},
      {"unit onto the full header", u2, header, 10392,
       QStringLiteral("Cannot connect more than 2 devices to this header")},
      {"unit before a unit of the full header", u2, h1, 10392,
       QStringLiteral("Cannot connect more than 2 devices to this header")},
  };
  for (const Case& c : refused) {
    presenter.Clear();
    EXPECT_TRUE(Drag(c.s, c.t)) << c.what;
    ASSERT_EQ(presenter.ShownBoxes().size(), 1u) << c.what;
    EXPECT_EQ(presenter.ShownBoxes()[0].msgNr, c.msg) << c.what;
    EXPECT_TRUE(presenter.ShownBoxes()[0].text.startsWith(c.text))
        << c.what << ": " << presenter.ShownBoxes()[0].text.toStdString();
    EXPECT_EQ(TreeText(), before) << c.what;
  }

  // Accepted: a unit onto a unit goes before it; onto a system, as its last child. The source
  // stays selected.
  presenter.Clear();
  Cls_DuvDevicePlacement* hrUnit = ChildOf(box, 0);
  EXPECT_TRUE(Drag(u2, u1));
  EXPECT_EQ(ChildOf(hp, 0), u2);
  EXPECT_EQ(ChildOf(hp, 1), u1);
  EXPECT_EQ(Tree()->NodeOf(hp)->child(0)->text(0), u2->GetDescriptiveName());
  EXPECT_EQ(Tree()->SelectedNode()->Placement(), u2);
  EXPECT_TRUE(Drag(hrUnit, hp));
  EXPECT_EQ(hrUnit->GetImmediateParent(), hp);
  QTreeWidgetItem* hpNode = Tree()->NodeOf(hp);
  EXPECT_EQ(hpNode->child(hpNode->childCount() - 1)->text(0), hrUnit->GetDescriptiveName());
  EXPECT_EQ(Tree()->SelectedNode()->Placement(), hrUnit);
  EXPECT_TRUE(presenter.ShownBoxes().empty());

  // A heat-reclaim unit shows the common rows only.
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(hux));
  EXPECT_EQ(win->OutdoorTab->RowCaption(Data::Model)->text(), QStringLiteral("Model"));
  EXPECT_FALSE(Shown(Data::Family));
  EXPECT_TRUE(Shown(Data::CapIndex));

  // A box moved before another keeps its expanded state where it lands (the node it lands on
  // was collapsed), and stays selected.
  Cls_DuvDevicePlacement* second = ChildOf(hr, 1);
  Tree()->NodeOf(box)->setExpanded(false);
  Tree()->NodeOf(second)->setExpanded(true);
  EXPECT_TRUE(Drag(second, box));
  EXPECT_EQ(ChildOf(hr, 0), second);
  EXPECT_EQ(ChildOf(hr, 1), box);
  EXPECT_TRUE(Tree()->NodeOf(second)->isExpanded());
  EXPECT_EQ(Tree()->SelectedNode()->Placement(), second);
  EXPECT_TRUE(presenter.ShownBoxes().empty());
}

// A drop delivered to the viewport without the drag manager carries no source: the tree takes
// it for its own only when the data names this tree in this process.
TEST_F(OutdoorTab, ADropWithoutSourceIsTheTreesOwnOnlyByItsData) {
  Build({1, 0, 3});
  ShowOutdoorTab();
  Cls_DuvOutPlacement* sys = Systems().front();
  Cls_DuvDevicePlacement* u1 = ChildOf(sys, 0);
  Cls_DuvDevicePlacement* u3 = ChildOf(sys, 2);
  const QString own = QString::fromLatin1(CTProjectTreeView::kNodeFormat);
  const QString origin = QString::fromLatin1(DragOrigin::kFormat);
  const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
  const QByteArray tree = QByteArray::number(reinterpret_cast<quintptr>(Tree()), 16);
  struct Case {
    const char* what;
    QByteArray origin;  // empty: the data has none
    bool accepted;
  } cases[] = {
      // The refusals first: the accepted drop moves the unit.
      {"no origin", {}, false},
      {"another widget", pid + ' ' + QByteArray::number(quintptr(win->Lvw_IU.data()), 16), false},
      {"another copy of the program",
       QByteArray::number(QCoreApplication::applicationPid() + 1) + ' ' + tree, false},
      {"the tree's own data", pid + ' ' + tree, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(u3));
    QMimeData data;
    data.setData(own, QByteArray());
    if (!c.origin.isEmpty()) data.setData(origin, c.origin);
    const QPoint pos = At(u1);
    QDragEnterEvent enter(pos, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Tree()->viewport(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.accepted);
    QDragMoveEvent move(pos, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Tree()->viewport(), &move);
    EXPECT_EQ(move.isAccepted(), c.accepted);
    QDropEvent drop(QPointF(pos), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Tree()->viewport(), &drop);
    // Dropped on the first unit, the third goes before it; refused, nothing moves.
    EXPECT_EQ(ChildOf(sys, 0) == u3, c.accepted);
  }
  EXPECT_TRUE(presenter.ShownBoxes().empty());
}

TEST_F(OutdoorTab, DraggingAtTheEdgesScrollsOneLinePerTick) {
  Build({6, 0, 6});
  ShowOutdoorTab();
  Tree()->setFixedHeight(160);
  QCoreApplication::processEvents();
  QScrollBar* bar = Tree()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 3);
  Cls_DuvDevicePlacement* first = Systems().front();
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(first));
  bar->setValue(0);

  const int bottom = Tree()->viewport()->height() - 1;
  win->Tvw_ProjectDragOver(Tree(), Tree(), QPoint(20, bottom));
  EXPECT_EQ(Tree()->ScrollDirection(), CTProjectTreeView::ScrollDown);
  EXPECT_TRUE(Tree()->ScrollTimer()->isActive());
  EXPECT_EQ(Tree()->ScrollTimer()->interval(), 150);
  Tree()->Tmr_TreeScrollerTimer();
  EXPECT_EQ(bar->value(), 1);
  Tree()->Tmr_TreeScrollerTimer();
  EXPECT_EQ(bar->value(), 2);
  // Above the client area: up.
  win->Tvw_ProjectDragOver(Tree(), Tree(), QPoint(20, -4));
  EXPECT_EQ(Tree()->ScrollDirection(), CTProjectTreeView::ScrollUp);
  Tree()->Tmr_TreeScrollerTimer();
  EXPECT_EQ(bar->value(), 1);
  // In the middle it stops; the end of the drag stops it too.
  win->Tvw_ProjectDragOver(Tree(), Tree(), QPoint(20, bottom / 2));
  EXPECT_FALSE(Tree()->ScrollTimer()->isActive());
  win->Tvw_ProjectDragOver(Tree(), Tree(), QPoint(20, bottom));
  win->Tvw_ProjectEndDrag();
  EXPECT_FALSE(Tree()->ScrollTimer()->isActive());
  EXPECT_EQ(Tree()->ScrollDirection(), CTProjectTreeView::ScrollNone);
  // A drag from elsewhere is not the tree's.
  EXPECT_FALSE(win->Tvw_ProjectDragOver(Tree(), win->Lvw_IU, QPoint(20, bottom)));
  EXPECT_FALSE(Tree()->ScrollTimer()->isActive());
}

TEST_F(OutdoorTab, DataPanelShowsTheSelectedDevice) {
  Build({0, 1, 5});
  LooseUnit(QStringLiteral("Spare"));
  Refresh();
  ShowOutdoorTab();
  Cls_DuvOutPlacement* hr = Systems().front();
  ASSERT_NE(hr->GetCachedModel(), nullptr);

  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(hr));
  EXPECT_EQ(win->OutdoorTab->Grb_SelModelData->title(), hr->GetQualifiedName());
  EXPECT_EQ(win->OutdoorTab->RowCaption(Data::Model)->text(), QStringLiteral("Model"));
  EXPECT_EQ(Value(Data::Model), hr->GetModelName(false));
  EXPECT_EQ(Value(Data::Series), QStringLiteral("KR4"));
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d+%$")).match(Value(Data::ConnRatio)).hasMatch())
      << Value(Data::ConnRatio).toStdString();
  EXPECT_TRUE(Value(Data::MaxConnRatio).endsWith(u'%'));
  EXPECT_FALSE(Value(Data::MaxIndex).isEmpty());
  EXPECT_TRUE(Shown(Data::PowerSupply));
  EXPECT_EQ(win->OutdoorTab->RowCaption(Data::CoolTemp)->text(),
            QStringLiteral("Outdoor temperature cooling"));
  EXPECT_EQ(win->OutdoorTab->RowCaption(Data::HeatCap)->text(),
            QStringLiteral("Heating capacity (integrated heating capacity)"));
  EXPECT_TRUE(Value(Data::TotalCool).endsWith(QStringLiteral("kW")));
  EXPECT_TRUE(win->OutdoorTab->Btn_CopyOU->isEnabled());
  EXPECT_TRUE(win->OutdoorTab->Btn_DelOUBS->isEnabled());

  // The family hides the rows of the mode it lacks.
  struct Family {
    int family;
    bool cooling, heating;
  } families[] = {{0, true, true}, {1, true, true}, {2, true, false}, {3, false, true}};
  for (const Family& f : families) {
    hr->SetFamily(f.family);
    win->DisplayOutdoorErrors();
    for (int r : {Data::CoolTemp, Data::TotalCool}) EXPECT_EQ(Shown(r), f.cooling) << f.family;
    for (int r : {Data::HeatTemp, Data::HeatCap}) EXPECT_EQ(Shown(r), f.heating) << f.family;
  }
  hr->SetFamily(0);

  // A four-port box: "4 x " before its maximum index; a port shows its box's series and is
  // not deleted with the Delete key.
  Cls_DuvBSBPlacement* multi = nullptr;
  for (Cls_DuvDevicePlacement* d : hr->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    if (auto* b = dynamic_cast<Cls_DuvBSBPlacement*>(d); b && b->GetConnectedDevices()->Count() > 1)
      multi = b;
  ASSERT_NE(multi, nullptr);
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(multi));
  EXPECT_EQ(Value(Data::MaxIndex), QStringLiteral("4 x 400"))
      << multi->GetModelName(false).toStdString();
  EXPECT_FALSE(Shown(Data::ConnRatio));
  EXPECT_FALSE(Shown(Data::CoolTemp));
  Cls_DuvDevicePlacement* port = ChildOf(multi, 0);
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(port));
  EXPECT_EQ(Value(Data::Series), multi->GetSeries());
  EXPECT_TRUE(win->OutdoorTab->Btn_EditOUBS->isEnabled());
  EXPECT_FALSE(win->OutdoorTab->Btn_DelOUBS->isEnabled());
  EXPECT_FALSE(win->OutdoorTab->Btn_CopyOU->isEnabled());
  QSignalSpy deletes(win->OutdoorTab->Btn_DelOUBS, &QPushButton::clicked);
  const QStringList before = TreeText();
  QTest::keyClick(Tree(), Qt::Key_Delete);
  EXPECT_EQ(deletes.count(), 0);
  EXPECT_EQ(TreeText(), before);
  // On a unit the Delete key runs the delete button: the unit (nothing below it) goes at once.
  auto* deleted = dynamic_cast<Cls_DuvIndPlacement*>(ChildOf(port, 0));
  ASSERT_NE(deleted, nullptr);
  const int portUnits = port->GetConnectedDevices()->Count();
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(deleted));
  QTest::keyClick(Tree(), Qt::Key_Delete);
  EXPECT_EQ(deletes.count(), 1);
  EXPECT_EQ(port->GetConnectedDevices()->Count(), portUnits - 1);
  EXPECT_EQ(Tree()->NodeOf(port)->childCount(), portUnits - 1);

  // An indoor unit: "FCU", its condition and capacities with the requirement.
  Cls_DuvIndPlacement* unit = nullptr;
  std::function<void(Cls_DuvDevicePlacement*)> findUnit = [&](Cls_DuvDevicePlacement* d) {
    for (Cls_DuvDevicePlacement* c : d->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
      if (!unit) {
        unit = dynamic_cast<Cls_DuvIndPlacement*>(c);
        if (!unit) findUnit(c);
      }
  };
  findUnit(hr);
  ASSERT_NE(unit, nullptr);
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(unit));
  EXPECT_EQ(win->OutdoorTab->RowCaption(Data::Model)->text(), QStringLiteral("FCU"));
  EXPECT_EQ(Value(Data::Model), unit->GetModelName(false));
  EXPECT_EQ(win->OutdoorTab->RowCaption(Data::CoolTemp)->text(),
            QStringLiteral("Indoor cooling DBT / RH"));
  EXPECT_EQ(Value(Data::CoolTemp), IndoorCoolCondStr(*p, *unit));
  EXPECT_EQ(
      win->OutdoorTab->RowRequired(Data::TotalCool)->text(),
      Cls_DuvProject::CapacityStr(unit->GetIUCoolCapReqTotal(), true, true) +
          (unit->GetDeviatedCoolCapReqTotal() != unit->GetIUCoolCapReqTotal() ? QStringLiteral("*")
                                                                              : QString()));
  EXPECT_TRUE(Value(Data::TotalCool).endsWith(QStringLiteral("kW")));
  EXPECT_FALSE(Shown(Data::ConnRatio));
  unit->SetIUManualSelect(true);
  win->DisplayOutdoorErrors();
  EXPECT_EQ(win->OutdoorTab->RowRequired(Data::TotalCool)->text(),
            QStringLiteral("Manual selection"));

  // The display follows the keyboard's selection.
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(hr));
  QTest::keyClick(Tree(), Qt::Key_Down);
  Cls_DuvDevicePlacement* firstBox = ChildOf(hr, 0);
  EXPECT_EQ(Tree()->SelectedNode()->Placement(), firstBox);
  EXPECT_EQ(win->OutdoorTab->Grb_SelModelData->title(), firstBox->GetQualifiedName());

  // A right click selects the node under the mouse and shows it.
  QTest::mouseClick(Tree()->viewport(), Qt::RightButton, {}, At(hr));
  EXPECT_EQ(Tree()->SelectedNode()->Placement(), hr);
  EXPECT_EQ(win->OutdoorTab->Grb_SelModelData->title(), hr->GetQualifiedName());

  // The unattached unit is listed; nothing selected hides the panel.
  ASSERT_EQ(win->OutdoorTab->Lbx_AvailIU->count(), 1);
  EXPECT_TRUE(win->OutdoorTab->Lbx_AvailIU->item(0)->text().startsWith(QStringLiteral("Spare")));
  Tree()->SelectNode(nullptr);
  win->DisplayOutdoorErrors();
  EXPECT_FALSE(win->OutdoorTab->Pnl_DeviceData->isVisibleTo(win.get()));
  EXPECT_FALSE(win->OutdoorTab->Btn_EditOUBS->isEnabled());
}

TEST_F(OutdoorTab, TheUnitSelectedOnTheIndoorTabStaysSelected) {
  Build({1, 0, 2});
  Cls_DuvIndPlacement* spare = LooseUnit(QStringLiteral("Spare"));
  Refresh();
  Cls_DuvDevicePlacement* connected = ChildOf(Systems().front(), 1);
  auto selectRow = [&](const Cls_DuvDevicePlacement* d) {
    for (int i = 0; i < win->Lvw_IU->topLevelItemCount(); ++i)
      if (Win::RowPlacement(win->Lvw_IU->topLevelItem(i)) == d) {
        win->Lvw_IU->setCurrentItem(win->Lvw_IU->topLevelItem(i));
        return;
      }
    FAIL();
  };
  // A connected unit is selected in the tree.
  selectRow(connected);
  ClickTab(Win::TabOutdoor);
  ASSERT_NE(Tree()->SelectedNode(), nullptr);
  EXPECT_EQ(Tree()->SelectedNode()->Placement(), connected);
  EXPECT_EQ(win->OutdoorSelectedInTree(), Systems().front());
  // An unattached one in the list of those, and the tree has no selection.
  ClickTab(Win::TabIndoor);
  selectRow(spare);
  ClickTab(Win::TabOutdoor);
  EXPECT_EQ(Tree()->SelectedNode(), nullptr);
  EXPECT_EQ(win->OutdoorSelectedInTree(), nullptr);
  ASSERT_NE(win->OutdoorTab->Lbx_AvailIU->currentItem(), nullptr);
  EXPECT_EQ(win->OutdoorTab->Lbx_AvailIU->currentItem()->text(), spare->GetDescriptiveName());
}

}  // namespace

namespace {

// The fixture's window outside a fixture test, for the user's check.
struct OutdoorWindow : OutdoorTab {
  void TestBody() override {}
};

}  // namespace

// The outdoor tab as the user sees it: a heat-recovery system with its BS boxes and units,
// their icons in the tree, the system's data, and two units not yet attached.
TEST(UserCheck, TheOutdoorTabWithASystemItsIconsAndTheUnattachedList) {
  OutdoorWindow f;
  f.SetUp();
  if (testing::Test::HasFatalFailure()) return;
  f.Build({1, 1, 4});
  // The systems as an engineer leaves them before the piping is drawn: estimated lengths,
  // so that the tree shows the marks of finished systems.
  for (Cls_DuvOutPlacement* s : f.Systems()) {
    s->SetManualLengths(false);
    s->Update();
  }
  f.LooseUnit(QStringLiteral("Reception"));
  f.LooseUnit(QStringLiteral("Meeting room"));
  f.Refresh();
  f.ShowOutdoorTab();
  Cls_DuvOutPlacement* hr = nullptr;
  for (Cls_DuvOutPlacement* s : f.Systems())
    if (s->GetFamily() == 0) hr = s;
  ASSERT_NE(hr, nullptr);
  QTest::mouseClick(f.Tree()->viewport(), Qt::LeftButton, {}, f.At(hr));
  EXPECT_EQ(f.win->OutdoorTab->Lbx_AvailIU->count(), 2);
  EXPECT_TRUE(f.win->OutdoorTab->Pnl_DeviceData->isVisible());
  const QString file = usercheck::KeepPicture(f.win.get(), QStringLiteral("outdoor-tab"));
  if (usercheck::KeepsPictures()) {
    EXPECT_FALSE(file.isEmpty());
  }
  f.TearDown();
}

// --- The outdoor tab's commands, through their buttons, with a scripted system dialog ---

namespace {

struct OutdoorCommands : OutdoorTab {
  CTScriptedProjectDialogs dialogs;
  QTemporaryDir dir;

  void Click(QPushButton* pButton) {
    ASSERT_TRUE(pButton->isEnabled()) << pButton->objectName().toStdString();
    QTest::mouseClick(pButton, Qt::LeftButton);
  }
  void Select(const Cls_DuvDevicePlacement* d) {
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, At(d));
    ASSERT_EQ(Tree()->SelectedNode()->Placement(), d);
  }
  Cls_DuvDevicePlacement* Selected() {
    IProjectTreeNode* n = Tree()->SelectedNode();
    return n ? n->Placement() : nullptr;
  }
  QStringList TopLevelNames() {
    QStringList names;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) names << Tree()->topLevelItem(i)->text(0);
    return names;
  }
  QStringList Unattached() {
    QStringList names;
    for (int i = 0; i < win->OutdoorTab->Lbx_AvailIU->count(); ++i)
      names << win->OutdoorTab->Lbx_AvailIU->item(i)->text();
    return names;
  }
  int CachedCount() { return p->GetCachedDevicePlacementList()->Count(); }
  // The names of the tree's placements, indented by level.
  QStringList TreeNames() {
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
      Cls_DuvDevicePlacement* d = static_cast<CTProjectTreeItem*>(item)->Placement();
      lines << QString(level * 2, u' ') + (d ? d->GetName() : item->text(0));
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), level + 1);
    };
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) walk(Tree()->topLevelItem(i), 0);
    return lines;
  }
};

TEST_F(OutdoorCommands, OkOnANewSystemShowsItAtTheRootFirstInTheListWithItsOrderStored) {
  Build({2, 0, 2});
  Cls_DuvIndPlacement* a = LooseUnit(QStringLiteral("Atrium"));
  Cls_DuvIndPlacement* b = LooseUnit(QStringLiteral("Bar"));
  Refresh();
  ShowOutdoorTab();
  const QStringList before = TopLevelNames();
  Cls_DuvOutPlacement* made = nullptr;
  // The user connects one unit in the dialog and confirms.
  dialogs.Answer({1,
                  [&](const SPlacementDialogRequest& r) {
                    made = dynamic_cast<Cls_DuvOutPlacement*>(r.placement);
                    ASSERT_NE(made, nullptr);
                    made->SetName(QStringLiteral("New system"));
                    made->Update();
                    a->ConnectToDevice(made, nullptr);
                  },
                  {}});
  Click(win->OutdoorTab->Btn_AddOU);

  ASSERT_EQ(dialogs.placementRequests.size(), 1u);
  const SPlacementDialogRequest& req = dialogs.placementRequests[0];
  EXPECT_EQ(req.kind, EPlacementDialog::OutPlacement);
  EXPECT_EQ(req.owner, win.get());
  EXPECT_EQ(req.project, p);
  EXPECT_FALSE(req.readOnly);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsOfClass(176));
  EXPECT_EQ(p->GetCachedDevicePlacementList()->Items(0), made);
  // A node of its own at the root, after those there were, selected; the tree has the focus.
  const QStringList after = TopLevelNames();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.mid(0, before.size()), before);
  EXPECT_EQ(Tree()->topLevelItem(before.size()), Tree()->NodeOf(made));
  EXPECT_EQ(Selected(), made);
  EXPECT_TRUE(Tree()->hasFocus());
  EXPECT_EQ(Unattached(), QStringList{b->GetDescriptiveName()});
  EXPECT_EQ(win->OutdoorTab->Grb_SelModelData->title(), made->GetQualifiedName());

  // The order the tree shows comes back with the file (the file's systems recalculated).
  const QStringList shown = TreeNames();
  p->SetName(QStringLiteral("Order"));
  p->SetProjectReference(QStringLiteral("R-1"));
  p->SetClientName(QStringLiteral("Client"));
  p->Update();
  const QString file = dir.filePath(QStringLiteral("order.nolra"));
  ASSERT_TRUE(win->SaveProjectTo(file));
  win->SetProjectModified(false);
  p = win->OpenProject(file, false);
  ASSERT_NE(p, nullptr);
  Refresh();
  ShowOutdoorTab();
  EXPECT_EQ(TreeNames(), shown);
}

TEST_F(OutdoorCommands, CancelOnANewSystemDetachesWhatWasConnectedMeanwhile) {
  Build({1, 0, 2});
  Cls_DuvIndPlacement* a = LooseUnit(QStringLiteral("Atrium"));
  Cls_DuvIndPlacement* b = LooseUnit(QStringLiteral("Bar"));
  Cls_DuvIndPlacement* c = LooseUnit(QStringLiteral("Cafe"));
  Refresh();
  ShowOutdoorTab();
  const QStringList tree = TreeText();
  const int placements = CachedCount();
  // In the dialog: a unit on the system, a header with a unit, a BS box with a unit; Cancel.
  dialogs.Answer({2,
                  [&](const SPlacementDialogRequest& r) {
                    auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(r.placement);
                    ASSERT_NE(sys, nullptr);
                    a->ConnectToDevice(sys, nullptr);
                    Cls_DuvDevicePlacement* header = p->CreateHeaderPlacement(sys, sys, 4);
                    p->AddToCache(header);
                    b->ConnectToDevice(header, nullptr);
                    Cls_DuvBSBPlacement* box = p->CreateBSBPlacement(sys, sys, 1);
                    p->AddToCache(box);
                    c->ConnectToDevice(box, nullptr);
                  },
                  {}});
  Click(win->OutdoorTab->Btn_AddOU);
  ASSERT_EQ(dialogs.placementRequests.size(), 1u);

  // No system, header or box is left; the units are back among the unattached with 10385.
  EXPECT_EQ(CachedCount(), placements);
  EXPECT_EQ(Systems().size(), 1u);
  EXPECT_EQ(TreeText(), tree);
  EXPECT_EQ(Unattached(), (QStringList{a->GetDescriptiveName(), b->GetDescriptiveName(),
                                       c->GetDescriptiveName()}));
  for (Cls_DuvIndPlacement* u : {a, b, c}) {
    SCOPED_TRACE(u->GetName().toStdString());
    EXPECT_EQ(u->GetImmediateParent(), nullptr);
    EXPECT_EQ(u->GetErrorCode(), 10385);
    EXPECT_EQ(u->GetErrorString(),
              u->GetQualifiedName() + QStringLiteral(" must be connected to an outdoor unit"));
  }
  EXPECT_TRUE(Tree()->hasFocus());
  // The recalculation that follows agrees.
  Refresh();
  EXPECT_EQ(a->GetErrorCode(), 10385);
}

TEST_F(OutdoorCommands, EditRefreshesTheTreeAndSelectsTheDeviceAgain) {
  Build({1, 0, 2});
  ShowOutdoorTab();
  Cls_DuvOutPlacement* sys = Systems().front();
  Cls_DuvDevicePlacement* unit = ChildOf(sys, 1);
  Select(sys);
  dialogs.Answer({1,
                  [&](const SPlacementDialogRequest& r) {
                    r.placement->SetName(QStringLiteral("Renamed"));
                    r.placement->Update();
                  },
                  {}});
  Click(win->OutdoorTab->Btn_EditOUBS);
  ASSERT_EQ(dialogs.placementRequests.size(), 1u);
  EXPECT_EQ(dialogs.placementRequests[0].placement, sys);
  EXPECT_EQ(dialogs.placementRequests[0].kind, EPlacementDialog::OutPlacement);
  EXPECT_EQ(dialogs.placementRequests[0].project, p);
  EXPECT_EQ(Tree()->NodeOf(sys)->text(0), sys->GetDescriptiveName());
  EXPECT_TRUE(Tree()->NodeOf(sys)->text(0).contains(QStringLiteral("Renamed")));
  EXPECT_EQ(Selected(), sys);
  EXPECT_EQ(win->OutdoorTab->Grb_SelModelData->title(), sys->GetQualifiedName());
  EXPECT_TRUE(Tree()->hasFocus());

  // A double click on a unit opens the unit's own dialog and keeps it selected.
  dialogs.Answer(2);
  Tree()->expandAll();
  QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, At(unit));
  ASSERT_EQ(dialogs.placementRequests.size(), 2u);
  EXPECT_EQ(dialogs.placementRequests[1].placement, unit);
  EXPECT_EQ(dialogs.placementRequests[1].kind, EPlacementDialog::IndPlacement);
  EXPECT_EQ(Selected(), unit);
}

TEST_F(OutdoorCommands, CopyShowsTheNewSystemExpandedLikeTheSourceOrNothingWhenCancelled) {
  Build({1, 0, 2});
  ShowOutdoorTab();
  Cls_DuvOutPlacement* sys = Systems().front();
  Select(sys);
  Tree()->NodeOf(sys)->setExpanded(true);
  const QStringList before = TreeText();
  // The user confirms the copy dialog as it opens (the system's own family and series), or
  // cancels it.
  bool confirm = false;
  Cls_DuvOutPlacement* toCopy = nullptr;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    auto* shown = dynamic_cast<TFrmCopyOutdoor*>(&d);
    toCopy = shown ? shown->ToCopy() : nullptr;
    if (!shown || !confirm) return 2;
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(shown->BottomPanel()->Btn_OK(), Qt::LeftButton);
    const bool open = d.isVisible();
    if (open) d.reject();
    return open ? 2 : d.ReturnCode();
  });

  // Cancelled: the tree as it was, the source still selected.
  Click(win->OutdoorTab->Btn_CopyOU);
  EXPECT_EQ(toCopy, sys);
  EXPECT_EQ(Systems().size(), 1u);
  EXPECT_EQ(TreeText(), before);
  EXPECT_EQ(Selected(), sys);
  EXPECT_TRUE(Tree()->hasFocus());

  // Confirmed: the new system shown with its units (recalculated), selected and expanded.
  confirm = true;
  Click(win->OutdoorTab->Btn_CopyOU);
  ASSERT_EQ(Systems().size(), 2u);
  Cls_DuvOutPlacement* copy = Systems().front() == sys ? Systems().back() : Systems().front();
  EXPECT_EQ(copy->GetName(), QStringLiteral("Copy of ") + sys->GetName());
  ASSERT_NE(Tree()->NodeOf(copy), nullptr);
  EXPECT_EQ(Selected(), copy);
  EXPECT_TRUE(Tree()->NodeOf(copy)->isExpanded());
  EXPECT_EQ(Tree()->NodeOf(copy)->childCount(), Tree()->NodeOf(sys)->childCount());
  EXPECT_EQ(copy->GetModelName(false), sys->GetModelName(false));
  EXPECT_FALSE(copy->GetModelName(false).isEmpty());
  // (The dialog was shown: the window's focus goes back to the tree when it is active again.)
  EXPECT_EQ(win->focusWidget(), Tree());

  // A collapsed source gives a collapsed copy; a unit's node offers no copy.
  Select(sys);
  Tree()->NodeOf(sys)->setExpanded(false);
  Click(win->OutdoorTab->Btn_CopyOU);
  ASSERT_EQ(Systems().size(), 3u);
  EXPECT_FALSE(Tree()->NodeOf(Selected())->isExpanded());
  EXPECT_NE(Selected(), sys);
  Select(ChildOf(sys, 0));
  EXPECT_FALSE(win->OutdoorTab->Btn_CopyOU->isEnabled());
}

TEST_F(OutdoorCommands, DeleteTakesASystemOrABoxButNeitherAModuleNorOnThePipingTab) {
  Build({1, 1, 2});
  Cls_DuvOutPlacement *hp = nullptr, *hr = nullptr;
  for (Cls_DuvOutPlacement* s : Systems()) (s->GetFamily() == 0 ? hr : hp) = s;
  ASSERT_TRUE(hp && hr);
  // A two-port box on the heat-recovery system: its ports are modules.
  Cls_DuvBSBPlacement* twoPort = p->CreateBSBPlacement(hr, hr, 2);
  p->AddToCache(twoPort);
  Refresh();
  ShowOutdoorTab();

  // A module: the button is disabled, the Delete key does nothing.
  Cls_DuvDevicePlacement* module = ChildOf(twoPort, 0);
  ASSERT_TRUE(module->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex));
  Select(module);
  EXPECT_FALSE(win->OutdoorTab->Btn_DelOUBS->isEnabled());
  const int placements = CachedCount();
  QTest::keyClick(Tree(), Qt::Key_Delete);
  EXPECT_EQ(CachedCount(), placements);
  EXPECT_TRUE(presenter.ShownBoxes().empty());

  // A BS box with a unit: asked, then the unit is unattached and the box gone.
  Cls_DuvDevicePlacement* box = ChildOf(hr, 0);
  Cls_DuvDevicePlacement* boxUnit = ChildOf(box, 0);
  Select(box);
  presenter.QueueResult(TBaseMsg::idYes);
  Click(win->OutdoorTab->Btn_DelOUBS);
  ASSERT_EQ(presenter.ShownBoxes().size(), 1u);
  EXPECT_EQ(presenter.ShownBoxes()[0].msgNr, 5017);
  EXPECT_EQ(CachedCount(), placements - 1);
  EXPECT_EQ(boxUnit->GetImmediateParent(), nullptr);
  EXPECT_EQ(Tree()->NodeOf(boxUnit), nullptr);
  EXPECT_EQ(Unattached(), QStringList{boxUnit->GetDescriptiveName()});
  EXPECT_TRUE(Tree()->hasFocus());

  // A system answered No stays; Yes takes it, its units join the unattached.
  presenter.Clear();
  Select(hp);
  const QStringList before = TreeText();
  presenter.QueueResult(TBaseMsg::idNo);
  Click(win->OutdoorTab->Btn_DelOUBS);
  EXPECT_EQ(TreeText(), before);
  EXPECT_EQ(Systems().size(), 2u);
  presenter.QueueResult(TBaseMsg::idYes);
  Click(win->OutdoorTab->Btn_DelOUBS);
  EXPECT_EQ(Systems(), std::vector<Cls_DuvOutPlacement*>{hr});
  EXPECT_EQ(Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(Unattached().size(), 3);

  // On the piping tab the tree's Delete key deletes nothing (the piping frame deletes there).
  win->Tabs()->setCurrentIndex(Win::TabPiping);
  ASSERT_TRUE(win->Pnl_TreeInPiping->isAncestorOf(Tree()));
  Tree()->expandAll();
  Select(ChildOf(hr, 0));
  ASSERT_TRUE(win->OutdoorTab->Btn_DelOUBS->isEnabled());
  presenter.Clear();
  const int left = CachedCount();
  QTest::keyClick(Tree(), Qt::Key_Delete);
  EXPECT_EQ(CachedCount(), left);
  EXPECT_TRUE(presenter.ShownBoxes().empty());
}

}  // namespace

namespace {

struct OutdoorCommandsWindow : OutdoorCommands {
  void TestBody() override {}
};

}  // namespace

// A system added with the Add button: the user connected two of three waiting units in its
// dialog and pressed OK; the new system is selected at the end of the tree, the third unit
// still waits in the list.
TEST(UserCheck, TheOutdoorTabAfterAddingASystem) {
  OutdoorCommandsWindow f;
  f.SetUp();
  if (testing::Test::HasFatalFailure()) return;
  f.Build({1, 0, 3});
  Cls_DuvIndPlacement* a = f.LooseUnit(QStringLiteral("Atrium"));
  Cls_DuvIndPlacement* b = f.LooseUnit(QStringLiteral("Bar"));
  f.LooseUnit(QStringLiteral("Cafe"));
  f.Refresh();
  f.ShowOutdoorTab();
  Cls_DuvOutPlacement* made = nullptr;
  f.dialogs.Answer({1,
                    [&](const SPlacementDialogRequest& r) {
                      made = dynamic_cast<Cls_DuvOutPlacement*>(r.placement);
                      ASSERT_NE(made, nullptr);
                      a->ConnectToDevice(made, nullptr);
                      b->ConnectToDevice(made, nullptr);
                    },
                    {}});
  f.Click(f.win->OutdoorTab->Btn_AddOU);
  ASSERT_NE(made, nullptr);
  // The tree as after the dialog's own selection of the system.
  f.win->RecalculateAndRefreshTree();
  f.win->Tvw_Project->expandAll();
  f.Select(made);
  EXPECT_EQ(f.Unattached().size(), 1);
  const QString file = usercheck::KeepPicture(f.win.get(), QStringLiteral("outdoor-tab-added"));
  if (usercheck::KeepsPictures()) {
    EXPECT_FALSE(file.isEmpty());
  }
  f.TearDown();
}
