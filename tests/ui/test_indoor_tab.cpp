// The indoor tab on the sample catalogue, driven like the user drives it: the rows of the
// list, editing one or several devices, deleting, reordering by dragging a row with the
// scroll timer, adding through the dialog seam, the CSV buttons and the column help.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/Units.h"
#include "base/widgets/BasicDialog.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/IndoorCsv.h"
#include "project/IndoorListRow.h"
#include "project/Preferences.h"
#include "project/ProjectDialogs.h"
#include "project/Room.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/UserCheck.h"
#include "tools/tamber-project/SampleProjects.h"
#include "ui/DialogRunner.h"
#include "ui/FileChooser.h"
#include "ui/FrmIU.h"
#include "ui/MainWindow.h"

namespace {

namespace Col = IndoorListColumn;

// Drives the indoor tab of a real main window over the sample catalogue. A test usually calls
// Build to fill project and list, Show before it clicks into the list, and SelectRows before it
// edits, deletes or drags. Results are read back as list order, cell texts, message numbers kept
// by the scripted presenter, and requests kept by the scripted dialogs or file chooser. Units,
// preferences and catalogue cache are shared by the whole process, so SetUp brings them to a known
// state and TearDown resets units and cache.
class IndoorTab : public ::testing::Test {
protected:
  void SetUp() override {
    // The preferences as a new user has them (new systems take their defaults).
    prjtest::ClearStoredPreferences();
    // The unit tables are static. They are reset first and then extended with the project's own
    // units, before the window exists and formats its first values.
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
    ClearCatalogCache();
    // A failed ASSERT here makes gtest skip the test body but still run TearDown, which copes
    // because resetting an empty window pointer does nothing.
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    win = std::make_unique<CTNolraTamberMainImpl>();
    win->StartWithFactory(db.factory.get(), QString());
    ASSERT_NE(win->Project(), nullptr);
    ASSERT_NE(win->Ctl_IU.data(), nullptr);
    win->resize(1200, 700);
  }
  void TearDown() override {
    // The window goes first, while the catalogue cache, the database and the presenter it was
    // working with still exist.
    win.reset();
    ClearCatalogCache();
    // Undoes what Use selected, so a test that switched to BTU/h does not change the texts that
    // later tests expect.
    TU_Form::InitializeUnits();
  }

  // Asks the window each time instead of keeping the pointer, because a test may start a new
  // project through Btn_NewClick.
  Cls_DuvProject* P() const { return win->Project(); }
  TFrmIU* Frame() const { return win->Ctl_IU; }
  QTreeWidget* List() const { return win->Lvw_IU; }

  // One heat-pump system with nUnits units in rooms of their own, recalculated and shown.
  void Build(int nUnits) {
    SSampleProjectShape shape;
    shape.heatPumpSystems = 1;
    shape.heatRecoverySystems = 0;
    shape.unitsPerSystem = nUnits;
    BuildSampleProject(P(), shape);
    win->RecalculateProject();
    win->DisplayProjectData();
  }
  // An indoor unit of no system.
  Cls_DuvIndPlacement* AddUnattached(const QString& szName) {
    // Creating the unit does not put it in the project's cache; AddToCache does. The list is not
    // refilled here, so a test that needs the row calls DisplayProjectHeader afterwards.
    Cls_DuvIndPlacement* iu = P()->CreateIndPlacement();
    P()->AddToCache(iu);
    iu->SetName(szName);
    iu->SetFamily(QStringLiteral("CS"));
    // A number far above those of the few sample units sorts this one last: after Build(2) it is
    // row 2, which the deletion tests rely on.
    iu->SetIuSeqNr(1000);
    iu->Update();
    return iu;
  }
  // An ASSERT inside a helper leaves just the helper. The test goes on after a failed Show, though
  // it is marked as failed.
  void Show() {
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  }
  // The point is in viewport coordinates, which both the mouse clicks and the window's drag
  // handlers take. The row must exist, and the geometry is that of the moment, so take it anew
  // after a resize or refill.
  QPoint RowCentre(int nRow) const {
    return List()->visualItemRect(List()->topLevelItem(nRow)).center();
  }
  // Clicks the rows as the user does, Ctrl held for the second and further rows.
  void SelectRows(std::initializer_list<int> rows) {
    // The first click without Ctrl drops an earlier selection, so successive calls do not add up.
    // Further clicks toggle: {0, 1, 2} selects three rows, while a row given twice would end up
    // deselected.
    bool first = true;
    for (int r : rows) {
      QTest::mouseClick(List()->viewport(), Qt::LeftButton,
                        first ? Qt::NoModifier : Qt::ControlModifier, RowCentre(r));
      first = false;
    }
  }
  Cls_DuvDevicePlacement* RowPlac(int nRow) const {
    return CTNolraTamberMainImpl::RowPlacement(List()->topLevelItem(nRow));
  }
  // Returns the device pointers in row order, so two lists can be compared for order and content
  // without reading the devices.
  QList<Cls_DuvDevicePlacement*> ListOrder() const {
    QList<Cls_DuvDevicePlacement*> v;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) v << RowPlac(i);
    return v;
  }
  int CachedCount() const { return P()->GetCachedDevicePlacementList()->Count(); }
  // Finds the index of a unit by its display text, since tests name units as the user sees them.
  // The list keeps its old texts until it is filled again.
  static void Use(U_RepUnit nUnit, const QString& szName) {
    for (int i = 0; i < TU_Form::DimensionCount(nUnit); ++i)
      if (TU_Form::GetSpecificString(nUnit, i) == szName)
        return TU_Form::SetNewIndex(nUnit, i, false);
    // Reached when no unit has that text. FAIL needs a function returning void, which is why the
    // match above returns the void call.
    FAIL() << szName.toStdString();
  }

  // Members are destroyed in reverse order: the window, then the guard, then the presenter it
  // points to, and the database last. Keep the window declared after the others.
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<CTNolraTamberMainImpl> win;
};

}  // namespace

TEST_F(IndoorTab, TheFrameHoldsTheTabsChoicesListAndButtons) {
  // The window's own pointers must be the frame's widgets, not copies, because the other tests
  // reach the same controls by either way.
  EXPECT_EQ(win->Cmb_Refrigerant, Frame()->Cmb_Refrigerant);
  EXPECT_EQ(win->Cmb_OUGroup, Frame()->Cmb_OUGroup);
  EXPECT_EQ(win->Lvw_IU.data(), Frame()->Lvw_IU);
  ASSERT_EQ(List()->columnCount(), int(Col::Count));
  EXPECT_EQ(List()->headerItem()->text(Col::Addr), QStringLiteral("Addr"));
  EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(Frame()->Tmr_ListScroller->interval(), 150);
  EXPECT_FALSE(Frame()->Tmr_ListScroller->isActive());
  // The explanation lines, once, from the hidden list.
  EXPECT_EQ(Frame()->Txt_ExplainIndoor->toPlainText(),
            QStringLiteral("How to add indoor devices:\nSelect the command buttons to add indoor "
                           "units and other devices. Drag and drop devices to change the "
                           "order.\nIt is possible to select the outdoor units tab as soon as a "
                           "device is added."));
  // The error memo sits on the status bar.
  EXPECT_EQ(Frame()->Txt_Error->parentWidget(), win->statusBar());
  // Nothing selected: nothing to edit or delete.
  EXPECT_FALSE(Frame()->Btn_EditIU->isEnabled());
  EXPECT_FALSE(Frame()->Btn_DelIU->isEnabled());
}

TEST_F(IndoorTab, RowsOfTheProjectInMetricAndImperialUnits) {
  Build(3);
  ASSERT_EQ(List()->topLevelItemCount(), 3);
  struct Case {
    const char* power;
    const char* temperature;
  } cases[] = {{"kW", "°C"}, {"BTU/h", "°F"}};
  // The second pass repeats all checks after switching power and temperature, which shows that
  // DisplayProjectHeader rewrites existing texts in the new units.
  for (const Case& c : cases) {
    Use(U_Power, QString::fromUtf8(c.power));
    Use(U_Temperature, QString::fromUtf8(c.temperature));
    win->DisplayProjectHeader();
    for (int r = 0; r < 3; ++r) {
      auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(RowPlac(r));
      ASSERT_NE(iu, nullptr);
      SIndoorListRow row;
      // The expected texts come from the function that formats a row, so this loop checks that
      // each text lands in its column. The suffix checks further down are independent of that
      // function.
      ShowIUData(*P(), *iu, row, false, CTPreferences::Values().capForMan);
      for (int col = 0; col < Col::Count; ++col)
        EXPECT_EQ(List()->topLevelItem(r)->text(col), row.texts[std::size_t(col)])
            << c.power << " row " << r << " column " << col;
      // Selected models with their capacities in the unit in effect.
      EXPECT_FALSE(List()->topLevelItem(r)->text(Col::FCU).isEmpty());
      // With kW in effect the text must end in "kW", in the second pass in "BTU/h". This catches a
      // unit change that both the list and the expected row missed.
      EXPECT_TRUE(List()->topLevelItem(r)->text(Col::TC).endsWith(QString::fromUtf8(c.power)))
          << List()->topLevelItem(r)->text(Col::TC).toStdString();
      EXPECT_TRUE(
          List()->topLevelItem(r)->text(Col::TmpH).endsWith(QString::fromUtf8(c.temperature)));
    }
  }
}

// "Addr" has nothing to say when every unit is declared addressed, "Rv TC" while no row has
// a revised capacity; "Room" always shows.
TEST_F(IndoorTab, ColumnWidthsOfAddrRvTCAndRoom) {
  Build(2);
  auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(RowPlac(0));
  // Gives row 0 an address to show. Without it the cell would be empty in both passes and hiding
  // the text could not be told from having none.
  iu->SetHasGroupAddress(true);
  iu->Update();
  for (bool allAddressed : {false, true}) {
    P()->SetAllIndoorsHaveGroupAddress(allAddressed);
    P()->Update();
    win->DisplayProjectHeader();
    // Comparing two booleans covers both directions: with false the width must not be 0, with true
    // it must be. The next check ties the cell text to the same switch.
    EXPECT_EQ(List()->columnWidth(Col::Addr) == 0, allAddressed);
    EXPECT_EQ(List()->topLevelItem(0)->text(Col::Addr).isEmpty(), allAddressed);
    EXPECT_GT(List()->columnWidth(Col::Room), 0);
    EXPECT_EQ(List()->columnWidth(Col::RvTC), 0);
    EXPECT_GT(List()->columnWidth(Col::TC), 0);
  }
}

TEST_F(IndoorTab, EditingMixedKindsOrManualWithAutomaticIsRefusedOnce) {
  Build(2);
  Cls_DuvHuxPlacement* hux = P()->CreateHuxPlacement();
  // The Hux belongs to no system; being in the cache is enough for it to get a row at the next
  // refill.
  P()->AddToCache(hux);
  win->DisplayProjectHeader();
  ASSERT_EQ(List()->topLevelItemCount(), 3);
  Show();
  CTScriptedProjectDialogs dialogs;
  struct Case {
    const char* what;
    bool withHux;
    std::function<void()> prepare;
  } cases[] = {
      {"an indoor unit and a Hux", true, [] {}},
      {"manual with automatic", false,
       [this] {
         // Only row 1 becomes manual while row 0 stays as built, so the pair differs in selection
         // mode though both are indoor units.
         auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(RowPlac(1));
         iu->SetIUManualSelect(true);
         iu->Update();
       }},
  };
  for (const Case& c : cases) {
    c.prepare();
    presenter.Clear();
    // The row is looked up through the device pointer, so the test does not depend on where the
    // list sorts a Hux.
    const int huxRow = ListOrder().indexOf(hux);
    SelectRows({0, c.withHux ? huxRow : 1});
    ASSERT_TRUE(Frame()->Btn_EditIU->isEnabled());
    QTest::mouseClick(Frame()->Btn_EditIU, Qt::LeftButton);
    // Comparing the whole vector demands exactly one message. The button stays enabled for such a
    // selection, so the refusal comes from the click, before a dialog request is made.
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10426}) << c.what;
    EXPECT_TRUE(dialogs.placementRequests.empty()) << c.what;
  }
}

// One device opens its own dialog through the seam; after OK the row shows the change.
TEST_F(IndoorTab, EditingOneDeviceOpensItsDialogAndRefillsTheRow) {
  Build(2);
  Show();
  CTScriptedProjectDialogs dialogs;
  Cls_DuvDevicePlacement* plac = RowPlac(1);
  // The scripted answer stands in for the dialog: the callback changes the placement as its fields
  // would, and 1 is the result returned for OK.
  dialogs.Answer({1,
                  [](const SPlacementDialogRequest& req) {
                    req.placement->SetName(QStringLiteral("Renamed"));
                    req.placement->Update();
                  },
                  {}});
  SelectRows({1});
  // Double-clicking the row takes the place of the edit button, and the row has already been
  // selected by a single click.
  QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(1));
  ASSERT_EQ(dialogs.placementRequests.size(), 1u);
  EXPECT_EQ(dialogs.placementRequests[0].placement, plac);
  EXPECT_EQ(dialogs.placementRequests[0].kind, EPlacementDialog::IndPlacement);
  // The test itself does not refill the list, so the new name can only have come from the window's
  // handling of the OK result.
  EXPECT_EQ(List()->topLevelItem(1)->text(Col::Name), QStringLiteral("Renamed"));
  EXPECT_TRUE(presenter.ShownNumbers().empty());
}

TEST_F(IndoorTab, DeletingConnectedUnitsAsksOnceAndOnlyYesDeletes) {
  Build(2);
  // The selection mixes two connected units with one that belongs to no system; a single question
  // has to cover all three.
  Cls_DuvIndPlacement* loose = AddUnattached(QStringLiteral("Loose"));
  win->DisplayProjectHeader();
  ASSERT_EQ(List()->topLevelItemCount(), 3);
  Show();
  const QList<Cls_DuvDevicePlacement*> all = ListOrder();
  ASSERT_EQ(all.back(), loose);
  const int cached = CachedCount();

  // No and Cancel must both leave everything alone. List order and cache count are checked
  // separately, since a unit could vanish from one and stay in the other.
  for (int answer : {TBaseMsg::idNo, TBaseMsg::idCancel}) {
    presenter.Clear();
    presenter.QueueResult(answer);
    SelectRows({0, 1, 2});
    QTest::mouseClick(Frame()->Btn_DelIU, Qt::LeftButton);
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10483});
    EXPECT_EQ(ListOrder(), all);
    EXPECT_EQ(CachedCount(), cached);
  }
  presenter.Clear();
  presenter.QueueResult(TBaseMsg::idYes);
  SelectRows({0, 1, 2});
  // The Delete key does what the button does.
  QTest::keyClick(List(), Qt::Key_Delete);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10483});
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  // All three units leave the cache, the unconnected one included. With no row left the delete
  // button must be disabled again.
  EXPECT_EQ(CachedCount(), cached - 3);
  EXPECT_FALSE(Frame()->Btn_DelIU->isEnabled());
}

TEST_F(IndoorTab, DeletingOneConnectedUnitNamesItAndAnUnconnectedOneAsksNothing) {
  Build(1);
  Cls_DuvIndPlacement* loose = AddUnattached(QStringLiteral("Loose"));
  win->DisplayProjectHeader();
  Show();
  Cls_DuvDevicePlacement* connected = RowPlac(0);
  // The name is read before the deletion is attempted, and the question must quote it. A single
  // connected unit gets message 10482, several get 10483.
  const QString name = connected->GetQualifiedName();
  presenter.QueueResult(TBaseMsg::idNo);
  SelectRows({0});
  QTest::mouseClick(Frame()->Btn_DelIU, Qt::LeftButton);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10482});
  EXPECT_TRUE(presenter.Last().text.contains(QStringLiteral("'%1'").arg(name)));
  EXPECT_EQ(List()->topLevelItemCount(), 2);

  // Clears the recorded numbers so that the emptiness check below counts this second deletion
  // alone. No answer is queued for it because no question is expected.
  presenter.Clear();
  SelectRows({1});
  ASSERT_EQ(RowPlac(1), loose);
  QTest::mouseClick(Frame()->Btn_DelIU, Qt::LeftButton);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(ListOrder(), QList<Cls_DuvDevicePlacement*>{connected});
  // After the deletion the pointer serves just as a key to search for; -1 means the cache has no
  // such entry.
  EXPECT_EQ(P()->GetCachedDevicePlacementList()->IndexOf(loose), -1);
}

// A unit that shared its room with the deleted one no longer shows the second provider.
TEST_F(IndoorTab, DeletingAUnitRefillsTheRowsThatStay) {
  Build(2);
  auto* keep = dynamic_cast<Cls_DuvIndPlacement*>(RowPlac(0));
  auto* gone = dynamic_cast<Cls_DuvIndPlacement*>(RowPlac(1));
  // Moves the second unit into the first one's room by hand. The old room's list, both room
  // references of the unit and the new room's list must change together, or the two sides would
  // disagree.
  ObjectList* own = gone->GetRoom()->GetIndoorDevices();
  own->Delete(own->IndexOf(gone));
  gone->SetRoom(keep->GetRoom());
  gone->SetDuvRoom(keep->GetRoom());
  keep->GetRoom()->GetIndoorDevices()->Add(gone);
  gone->Update();
  win->RecalculateProject();
  win->DisplayProjectHeader();
  // Proves the starting point: the suffix " (2)" counts the units that serve the room. Without it
  // the final check for a missing bracket would pass for nothing.
  ASSERT_TRUE(List()->topLevelItem(0)->text(Col::RqTC).endsWith(QStringLiteral(" (2)")));
  Show();
  presenter.QueueResult(TBaseMsg::idYes);
  SelectRows({1});
  QTest::mouseClick(Frame()->Btn_DelIU, Qt::LeftButton);
  ASSERT_EQ(ListOrder(), QList<Cls_DuvDevicePlacement*>{keep});
  EXPECT_FALSE(List()->topLevelItem(0)->text(Col::RqTC).contains(u'('))
      << List()->topLevelItem(0)->text(Col::RqTC).toStdString();
}

// The window's drag handlers are called directly with viewport points, and the selected row is the
// one being dragged. Each drop is followed by a comparison of device pointers, so a row that was
// merely rewritten would not pass for one that moved.
TEST_F(IndoorTab, DroppingARowMovesItInFrontOfTheTargetAndRenumbers) {
  Build(3);
  Show();
  const QList<Cls_DuvDevicePlacement*> before = ListOrder();
  // Onto itself: nothing.
  SelectRows({1});
  // Starts as true, so the false expected below must have been written by the handler.
  bool accept = true;
  win->Lvw_IUDragOver(RowCentre(1), accept);
  EXPECT_FALSE(accept);
  // The drop is made although DragOver refused it: the drop handler has to reject a row dropped
  // onto itself too.
  win->Lvw_IUDragDrop(RowCentre(1));
  EXPECT_EQ(ListOrder(), before);
  // Two rows selected: nothing either.
  SelectRows({1, 2});
  win->Lvw_IUDragOver(RowCentre(0), accept);
  EXPECT_FALSE(accept);

  // The last row onto the first.
  SelectRows({2});
  win->Lvw_IUDragOver(RowCentre(0), accept);
  EXPECT_TRUE(accept);
  win->Lvw_IUDragDrop(RowCentre(0));
  // Rows A, B, C with C dropped on A give C, A, B. The sequence numbers are then rewritten without
  // gaps as 0, 1, 2 from the top.
  const QList<Cls_DuvDevicePlacement*> after{before[2], before[0], before[1]};
  EXPECT_EQ(ListOrder(), after);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dynamic_cast<Cls_DuvIndPlacement*>(RowPlac(i))->GetIuSeqNr(), i);
  // The selection follows the moved device to its new row, so the user can go on dragging or
  // editing it.
  EXPECT_EQ(List()->selectedItems(), QList<QTreeWidgetItem*>{List()->topLevelItem(0)});
  // The stored order is the one the list shows next time.
  List()->clear();
  // Emptying the list first forces the rows to be built again from the project, so the order
  // cannot be left over from the drag.
  win->DisplayProjectHeader();
  EXPECT_EQ(ListOrder(), after);
}

TEST_F(IndoorTab, DraggingNearAnEdgeScrollsOneLineEachTick) {
  Build(40);
  win->resize(900, 420);
  Show();
  QScrollBar* bar = List()->verticalScrollBar();
  // Forty rows in a low window must leave something to scroll, or the line counts below could not
  // be reached.
  ASSERT_GT(bar->maximum(), 2);
  SelectRows({0});
  const int h = List()->viewport()->height();
  bool accept = false;
  // Two pixels above the lower edge lies in the scroll zone. The tag holds the direction: 2
  // scrolls down, 1 up and 0 is none.
  win->Lvw_IUDragOver(QPoint(20, h - 2), accept);
  EXPECT_TRUE(Frame()->Tmr_ListScroller->isActive());
  EXPECT_EQ(Frame()->ListScrollerTag(), 2);
  const int start = bar->value();
  // Calling the handler directly gives exactly one step. No event loop runs between these lines,
  // so the real timer cannot add a tick of its own.
  win->Tmr_ListScrollerTimer();
  EXPECT_EQ(bar->value(), start + 1);
  // Moving straight from the lower to the upper edge must turn the direction round while the timer
  // is active.
  win->Lvw_IUDragOver(QPoint(20, 1), accept);
  EXPECT_EQ(Frame()->ListScrollerTag(), 1);
  win->Tmr_ListScrollerTimer();
  EXPECT_EQ(bar->value(), start);
  // Away from the edges the timer stops; so does the end of the drag.
  win->Lvw_IUDragOver(QPoint(20, h / 2), accept);
  EXPECT_FALSE(Frame()->Tmr_ListScroller->isActive());
  win->Lvw_IUDragOver(QPoint(20, 1), accept);
  win->Lvw_IUEndDrag();
  EXPECT_FALSE(Frame()->Tmr_ListScroller->isActive());
  EXPECT_EQ(Frame()->ListScrollerTag(), 0);
  // The timer itself ticks the list along.
  win->Lvw_IUDragOver(QPoint(20, h - 2), accept);
  // Here the event loop runs and the timer does the work. At 150 ms a tick two lines take about
  // 300 ms, so 2000 ms leaves room for a slow machine.
  QTRY_VERIFY_WITH_TIMEOUT(bar->value() >= start + 2, 2000);
  win->Lvw_IUDragDrop(QPoint(20, h - 2));
  EXPECT_FALSE(Frame()->Tmr_ListScroller->isActive());
}

// With a height of 100 and an edge of 10, y below 10 gives 1 and y from 90 up gives 2. The pairs
// 9/10 and 89/90 pin the limits, while -5 and 150 show that a pointer outside the list still
// scrolls.
TEST(IndoorListScroll, DirectionByTheEdges) {
  struct Case {
    int y, dir;
  } cases[] = {{-5, 1}, {0, 1}, {9, 1}, {10, 0}, {89, 0}, {90, 2}, {99, 2}, {150, 2}};
  for (const Case& c : cases) EXPECT_EQ(ListScrollDirection(c.y, 100, 10), c.dir) << c.y;
}

// "Add indoor units" asks the seam for the indoor dialog with its maker; the dialog's Add puts
// its unit into the list, and the project is recalculated and renumbered.
TEST_F(IndoorTab, AddThroughTheDialogSeam) {
  Build(1);
  Show();
  CTScriptedProjectDialogs dialogs;
  Cls_DuvIndPlacement* added = nullptr;
  dialogs.Answer({2,
                  [&added](const SPlacementDialogRequest& req) {
                    added = req.maker();
                    req.project->AddToCache(added);
                    added->SetFamily(QStringLiteral("CS"));
                    added->SetName(QStringLiteral("New unit"));
                    // An arbitrary number that the renumbering must replace. The unit ends as the
                    // second row, so 77 becomes 1.
                    added->SetIuSeqNr(77);
                    added->Update();
                    qobject_cast<CTNolraTamberMainImpl*>(req.owner)->AddIndoorListRow(added);
                  },
                  {}});
  QTest::mouseClick(Frame()->Btn_AddIU, Qt::LeftButton);
  ASSERT_EQ(dialogs.placementRequests.size(), 1u);
  const SPlacementDialogRequest& req = dialogs.placementRequests[0];
  EXPECT_EQ(req.kind, EPlacementDialog::IndPlacement);
  // No placement is passed for a new unit; the request carries a maker, and the unit exists once
  // the dialog calls it.
  EXPECT_EQ(req.placement, nullptr);
  EXPECT_EQ(req.project, P());
  EXPECT_EQ(req.owner, win.get());
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_EQ(RowPlac(1), added);
  EXPECT_EQ(List()->topLevelItem(1)->text(Col::Name), QStringLiteral("New unit"));
  EXPECT_EQ(added->GetIuSeqNr(), 1);
  EXPECT_TRUE(List()->topLevelItem(1)->isSelected());
  // Unattached: the recalculation gave it its error.
  EXPECT_TRUE(added->HasError());
}

TEST_F(IndoorTab, ExportAndImportThroughTheButtons) {
  Build(3);
  QTemporaryDir dir;
  // Chosen without a suffix on purpose: the export appends ".csv", which leads to a name the user
  // has not yet confirmed.
  const QString chosen = dir.filePath(QStringLiteral("units"));
  const QString written = chosen + QStringLiteral(".csv");
  {
    // An older file of the final name: the chooser is asked again with that name, so that
    // its overwrite question covers the file that is replaced.
    QFile old(written);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  CTScriptedFileChooser chooser;
  // Answers are used in order: "units" for the first request, then the full name "units.csv" for
  // the repeated one.
  chooser.Answer(chosen);
  chooser.Answer(written);
  QTest::mouseClick(Frame()->Btn_ExportIU, Qt::LeftButton);
  ASSERT_EQ(chooser.requests.size(), 2u) << presenter.Last().text.toStdString();
  EXPECT_TRUE(chooser.requests[0].save);
  EXPECT_EQ(chooser.requests[0].title, QStringLiteral("Export Indoor Units"));
  EXPECT_TRUE(chooser.requests[0].proposedName.endsWith(QStringLiteral(".csv")));
  EXPECT_EQ(chooser.requests[1].proposedName, written);
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10466});
  EXPECT_TRUE(presenter.Last().text.contains(written));
  QFile file(written);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The old content was "old", so a file starting with the quoted heading shows that it was
  // replaced and not appended to.
  EXPECT_TRUE(file.readAll().startsWith("\"Indoor\""));
  file.close();

  // The names must be saved now, because starting a new project empties the list they are read
  // from.
  QStringList names;
  for (int i = 0; i < 3; ++i) names << List()->topLevelItem(i)->text(Col::Name);
  // Read back into a new project: the same units in the same order.
  win->SetProjectModified(false);
  win->Btn_NewClick();
  ASSERT_EQ(List()->topLevelItemCount(), 0);
  // An all-zero shape adds no units, so the three rows counted later come from the file.
  BuildSampleProject(P(), {0, 0, 0});
  win->DisplayProjectData();
  presenter.Clear();
  // Drops the two export requests so that the size check below counts the import alone.
  chooser.requests.clear();
  chooser.Answer(written);
  QTest::mouseClick(Frame()->Btn_ImportIU, Qt::LeftButton);
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_FALSE(chooser.requests[0].save);
  EXPECT_EQ(chooser.requests[0].title, QStringLiteral("Import Indoor Units"));
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10467});
  // The message begins with the number of units read, here 3, matching the rows that must then
  // appear.
  EXPECT_TRUE(presenter.Last().text.startsWith(QStringLiteral("3 ")));
  ASSERT_EQ(List()->topLevelItemCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(List()->topLevelItem(i)->text(Col::Name), names[i]);
}

TEST_F(IndoorTab, ExportIsRefusedWhileADeviceHasNoModel) {
  Build(1);
  AddUnattached(QStringLiteral("Loose"));
  CTScriptedFileChooser chooser;
  // The answer is queued so that a chooser opened by mistake would get a valid name; the empty
  // request list shows that the refusal comes first.
  chooser.Answer(QDir::temp().filePath(QStringLiteral("never.csv")));
  QTest::mouseClick(Frame()->Btn_ExportIU, Qt::LeftButton);
  EXPECT_TRUE(chooser.requests.empty());
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{10360});
}

// A file that cannot be written is reported with its name; nothing claims it was exported.
TEST_F(IndoorTab, ExportToAFolderThatDoesNotExistReportsTheFile) {
  Build(1);
  QTemporaryDir dir;
  // The folder "missing" is not created, so opening the file fails. The name already ends in
  // ".csv", so one chooser answer is enough.
  const QString name = dir.filePath(QStringLiteral("missing/units.csv"));
  CTScriptedFileChooser chooser;
  chooser.Answer(name);
  QTest::mouseClick(Frame()->Btn_ExportIU, Qt::LeftButton);
  // Comparing the whole vector also rules out the success message 10466 after the failure.
  ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{-3});
  EXPECT_TRUE(presenter.Last().text.contains(name));
  EXPECT_FALSE(QFileInfo::exists(name));
}

TEST_F(IndoorTab, ExplainAbbreviationsListsTheShownColumns) {
  Build(1);
  QString title;
  QString text;
  // The runner takes the place of showing the dialog. Title and text are copied inside the
  // callback, while the dialog exists; without a memo the text stays empty and the check below
  // fails.
  CTDialogRunnerGuard runner([&](TBasicDialog& dlg) {
    title = dlg.windowTitle();
    if (auto* memo = dlg.findChild<QPlainTextEdit*>()) text = memo->toPlainText();
    return 1;
  });
  QTest::mouseClick(Frame()->Btn_HelpOnDischarge, Qt::LeftButton);
  EXPECT_EQ(title, QStringLiteral("Abbreviations"));
  EXPECT_TRUE(text.contains(QStringLiteral("FCU - ") + TBaseMsg::GetUnicodeString(10182)))
      << text.toStdString();
  // "Rv TC" has no width while no row has a revised capacity.
  EXPECT_FALSE(text.contains(QStringLiteral("Rv TC - ")));
}

TEST_F(IndoorTab, ColumnClickExplainsTheColumnInTheStatusBar) {
  Show();
  // An error is put up first so that the last check can show that the column clicks hide it,
  // leaving the status bar free for the explanation.
  win->DisplayError(QStringLiteral("An error"));
  ASSERT_TRUE(Frame()->Txt_Error->isVisible());
  // The cooling temperature column appears twice because its text depends on the condition type: 0
  // gives message 10200 and 1 gives 10201.
  struct Case {
    int column;
    int condType;
    int msg;
  } cases[] = {{Col::Name, 0, 10183}, {Col::FCU, 0, 10182},  {Col::TmpC, 0, 10200},
               {Col::TmpC, 1, 10201}, {Col::RqTC, 0, 10198}, {Col::RvTC, 0, 10218},
               {Col::TC, 0, 10191},   {Col::RqSC, 0, 10197}, {Col::SC, 0, 10190},
               {Col::TmpH, 0, 10203}, {Col::RqHC, 0, 10196}, {Col::HC, 0, 10189},
               {Col::Room, 0, 10199}, {Col::Addr, 0, 10188}};
  QHeaderView* header = List()->header();
  for (const Case& c : cases) {
    CTPreferences::Values().indCondType = c.condType;
    // Aims at the middle of the section: one starting at 100 and 60 wide is clicked at 130. The
    // position already allows for horizontal scrolling.
    const int x = header->sectionViewportPosition(c.column) + header->sectionSize(c.column) / 2;
    if (header->sectionSize(c.column) > 4)
      QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(x, header->height() / 2));
    else
      win->Lvw_IUColumnClick(c.column);  // a column without width cannot be clicked
    EXPECT_EQ(win->statusBar()->currentMessage(), TBaseMsg::GetUnicodeString(c.msg))
        << c.column << " at " << x << " size " << header->sectionSize(c.column);
  }
  // The preferences are shared by the process, so the value changed in the loop is set back.
  CTPreferences::Values().indCondType = 0;
  EXPECT_FALSE(Frame()->Txt_Error->isVisible());
}

TEST_F(IndoorTab, ErrorMemoOneLineHighAndHiddenWithoutText) {
  Build(1);
  AddUnattached(QStringLiteral("Loose"));
  // The recalculation gives the unattached unit its error; the refill then brings its row into the
  // list behind the sample unit.
  win->RecalculateProject();
  win->DisplayProjectHeader();
  Show();
  // Before any text the hidden memo reserves no more of the status bar than one line.
  QStatusBar* bar = win->statusBar();
  EXPECT_LT(bar->height(), 3 * Frame()->Txt_Error->fontMetrics().lineSpacing());
  // The unattached unit's error shows once it is selected alone.
  SelectRows({1});
  QPlainTextEdit* memo = Frame()->Txt_Error;
  ASSERT_TRUE(memo->isVisible());
  EXPECT_EQ(memo->toPlainText(), RowPlac(1)->GetErrorString());
  EXPECT_LT(memo->height(), 2 * memo->fontMetrics().lineSpacing());
  // Moving the selection to the sample unit, which has no error, must hide the memo again and not
  // leave the previous text standing.
  SelectRows({0});
  EXPECT_FALSE(memo->isVisible());
}

// The one-line memo shows no scroll bar for a text of one line; a text of more lines than
// it shows can be scrolled.
TEST_F(IndoorTab, ErrorMemoScrollsOnlyATextOfMoreLines) {
  Show();
  QPlainTextEdit* memo = Frame()->Txt_Error;
  struct Case {
    QString text;
    bool scrolls;
  };
  // The order matters: the one-line text after the two-line one shows that the scroll bar also
  // goes away again.
  for (const Case& c : {Case{QStringLiteral("An error of one line"), false},
                        Case{QStringLiteral("First line\nSecond line"), true},
                        Case{QStringLiteral("The error again on one line"), false}}) {
    SCOPED_TRACE(c.text.toStdString());
    win->DisplayError(c.text);
    // Lets pending layout events run, since the scroll bar's visibility follows the new text only
    // after that.
    QApplication::processEvents();
    ASSERT_TRUE(memo->isVisible());
    EXPECT_EQ(memo->verticalScrollBar()->isVisible(), c.scrolls);
    EXPECT_LT(memo->height(), 2 * memo->fontMetrics().lineSpacing());
  }
}

// Sets up by hand what the fixture does elsewhere, fills a project with readable names and passes
// the window to KeepPicture. The inner block destroys the window before the catalogue cache is
// cleared.
TEST(UserCheck, TheIndoorTabWithThreeUnitsAndTheirCapacities) {
  TU_Form::InitializeUnits();
  Cls_DuvProject::DefineAdditionalUnits();
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  prjtest::ClearStoredPreferences();
  ClearCatalogCache();
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  {
    CTNolraTamberMainImpl win;
    win.StartWithFactory(db.factory.get(), QString());
    Cls_DuvProject* p = win.Project();
    SSampleProjectShape shape;
    shape.heatPumpSystems = 1;
    shape.heatRecoverySystems = 0;
    shape.unitsPerSystem = 3;
    BuildSampleProject(p, shape);
    // Each pair is the unit's name and its room's name. The loop below takes one pair per unit, so
    // there must be at least as many pairs as unitsPerSystem.
    const char* const names[][2] = {
        {"Office", "Office 1.01"}, {"Meeting", "Meeting room"}, {"Reception", "Entrance hall"}};
    // The sorted list fixes which unit gets which name. It is held by the unique_ptr, which must
    // live as long as the loop runs.
    std::unique_ptr<ObjectList> units = p->GetAllIndPlacementSorted();
    int i = 0;
    for (Cls_DuvIndPlacement* iu : units->As<Cls_DuvIndPlacement>()) {
      iu->SetName(QString::fromLatin1(names[i][0]));
      iu->Update();
      iu->GetRoom()->SetName(QString::fromLatin1(names[i][1]));
      iu->GetRoom()->Update();
      ++i;
    }
    p->SetName(QStringLiteral("Corner offices"));
    p->SetProjectReference(QStringLiteral("P-17"));
    p->SetClientName(QStringLiteral("Harbour Estates"));
    p->Update();
    win.RecalculateProject();
    win.DisplayProjectData();
    win.resize(1200, 640);
    ASSERT_EQ(win.Lvw_IU->topLevelItemCount(), 3);
    for (int r = 0; r < 3; ++r) {
      EXPECT_FALSE(win.Lvw_IU->topLevelItem(r)->text(Col::FCU).isEmpty());
      EXPECT_FALSE(win.Lvw_IU->topLevelItem(r)->text(Col::TC).isEmpty());
    }
    win.Lvw_IU->topLevelItem(0)->setSelected(true);
    // The row is selected in code instead of by a click, so the error display is brought up to
    // date explicitly before the picture is taken.
    win.DisplayIndoorErrors();
    const QString file = usercheck::KeepPicture(&win, QStringLiteral("indoor-tab"));
    // An empty file name is accepted when pictures are not being kept, so the test passes in an
    // ordinary run too.
    if (usercheck::KeepsPictures()) {
      EXPECT_FALSE(file.isEmpty());
    }
  }
  ClearCatalogCache();
  TU_Form::InitializeUnits();
}
