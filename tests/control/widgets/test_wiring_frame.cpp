// The Wiring tab on the sample catalogue: the system list and the tree panel, the hover frame
// and the status bar, the selection and the popup's commands, zoom and the message of a
// system that is not ready for wiring.
#include "tests/control/widgets/WiringFrameFixture.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <functional>

#include "base/DiagramZoom.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DlgForm.h"
#include "tests/ui/UserCheck.h"
#include "ui/MainWindow.h"
#include "ui/ProjectTreeView.h"

namespace {

using wirtest::WiringFrame;

const QStringList kAll{"Rename...",
                       "Select Options...",
                       "Remote Controller Previous",
                       "Remote Controller Next",
                       "Connect to Remote Controller...",
                       "No Inter-wired Remote Controller"};

// Once a modal window is up, hands it to the script; gives up after a while so that a test
// never hangs.
void WhenModal(std::function<void(QWidget*)> script) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, script] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && ++*tries < 500) return;
    timer->stop();
    timer->deleteLater();
    if (modal) script(modal);
  });
  timer->start(5);
}

// Takes the unit's own remote controller away, so that it may share another unit's.
void DropRemoteController(Cls_DuvIndPlacement* u) {
  std::unique_ptr<ObjectList> used = u->GetAllDuvUsedOption();
  for (CTDbObject* o : used->As<CTDbObject>()) {
    CTDbObject* option = Cls_DuvDevicePlacement::OptionOf(o);
    if (option && u->IsWiredRemoteController(option)) o->Remove();
  }
  ObjectList::ReleaseList(used);
  u->HasRemoteController(true);
}

class WiringTab : public WiringFrame {
protected:
  // Selects the placements as the user does: a click on the first, Ctrl and a click on each
  // further one; then the right button on the last opens the popup.
  void Select(const std::vector<Cls_DuvDevicePlacement*>& v) {
    for (size_t i = 0; i < v.size(); ++i)
      Click(v[i], Qt::LeftButton, i == 0 ? Qt::KeyboardModifiers{} : Qt::ControlModifier);
  }
  QStringList Popup(const std::vector<Cls_DuvDevicePlacement*>& v) {
    Select(v);
    Click(v.back(), Qt::RightButton);
    return VisibleCommands();
  }
  void Wheel(int nDelta, Qt::KeyboardModifiers mods, QPoint at = QPoint(30, 30)) {
    QWidget* view = D()->Sbx_Wiring->viewport();
    QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, nDelta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
  }
  void TypeScale(const QString& szText) {
    D()->Cmb_Scale->setEditText(szText);
    emit D()->Cmb_Scale->lineEdit()->editingFinished();
  }
  QImage Picture() { return D()->Pbx_Wiring->grab().toImage(); }
  // The pixels of a placement's box with a margin, in the paint box.
  QImage BoxOf(const QImage& image, const Cls_DuvDevicePlacement* d) {
    int w = 0, h = 0;
    CTWiringDiagram::GetWiringShapeSize(d, w, h);
    const double s = D()->Scale() / 100.0;
    return image.copy(QRect(int(d->v_wiringPosX * s) - 2, int(d->v_wiringPosY * s) - 2,
                            int(w * s) + 4, int(h * s) + 4));
  }
  Cls_DuvOutPlacement* HeatPump() {
    for (Cls_DuvOutPlacement* s : Systems())
      if (!FirstBox(s)) return s;
    return nullptr;
  }
  Cls_DuvOutPlacement* HeatRecovery() {
    for (Cls_DuvOutPlacement* s : Systems())
      if (FirstBox(s)) return s;
    return nullptr;
  }
};

TEST_F(WiringTab, ListsTheSystemsShowsTheTreesOneAndOpensTheTreePanel) {
  Build({2, 0, 2});
  const std::vector<Cls_DuvOutPlacement*> systems = Systems();
  ASSERT_EQ(systems.size(), 2u);
  host.inTree = systems[1];
  tab->DisplayProjectData();
  EXPECT_EQ(D()->Cmb_WirOU->count(), 2);
  EXPECT_EQ(D()->ShownSystem(), systems[1]);
  EXPECT_EQ(D()->Cmb_WirOU->currentText(), systems[1]->GetName());
  // Without a system selected in the tree the first is shown.
  host.inTree = nullptr;
  tab->DisplayProjectData();
  EXPECT_EQ(D()->ShownSystem(), systems[0]);
  // The user's choice selects the system in the tree; showing the project again does not.
  EXPECT_TRUE(host.selectedInTree.empty());
  Show(systems[1]);
  ASSERT_EQ(host.selectedInTree.size(), 1u);
  EXPECT_EQ(host.selectedInTree[0], systems[1]);

  // The tree panel starts closed to its strip and opens to its designed width.
  EXPECT_EQ(tab->Btn_Expand->text(), "4");
  EXPECT_EQ(tab->Pnl_TreeInWiring->width(), 20);
  EXPECT_FALSE(tab->TreePanel()->isVisible());
  QTest::mouseClick(tab->Btn_Expand, Qt::LeftButton);
  EXPECT_EQ(tab->Btn_Expand->text(), "3");
  EXPECT_EQ(tab->Pnl_TreeInWiring->width(), 352);
  EXPECT_TRUE(tab->TreePanel()->isVisible());
  EXPECT_NE(qobject_cast<QVBoxLayout*>(tab->TreePanel()->layout()), nullptr);
  QTest::mouseClick(tab->Btn_Expand, Qt::LeftButton);
  EXPECT_EQ(tab->Btn_Expand->text(), "4");
}

TEST_F(WiringTab, TheHoverFrameFollowsTheMouseFromDeviceToDeviceAndOff) {
  Build({1, 0, 3});
  Cls_DuvOutPlacement* s = HeatPump();
  Show(s);
  const std::vector<Cls_DuvIndPlacement*> units = Units(s);
  ASSERT_EQ(units.size(), 3u);
  MoveTo(QPoint(2, 2));
  const QImage plain = Picture();

  MoveTo(At(units[0]));
  EXPECT_EQ(D()->FlyOver(), units[0]);
  EXPECT_EQ(D()->StatusText(), TFrmWiringDiagram::DescribeWiringDevice(units[0]));
  EXPECT_TRUE(D()->StatusText().contains(units[0]->GetName()));
  QImage now = Picture();
  EXPECT_NE(BoxOf(now, units[0]), BoxOf(plain, units[0]));
  EXPECT_EQ(BoxOf(now, units[1]), BoxOf(plain, units[1]));

  MoveTo(At(units[1]));
  EXPECT_EQ(D()->FlyOver(), units[1]);
  EXPECT_EQ(D()->StatusText(), TFrmWiringDiagram::DescribeWiringDevice(units[1]));
  now = Picture();
  EXPECT_EQ(BoxOf(now, units[0]), BoxOf(plain, units[0]));
  EXPECT_NE(BoxOf(now, units[1]), BoxOf(plain, units[1]));

  // The outdoor box is a device too; empty space frames nothing and clears the bar.
  MoveTo(At(s));
  EXPECT_EQ(D()->FlyOver(), s);
  MoveTo(QPoint(2, 2));
  EXPECT_EQ(D()->FlyOver(), nullptr);
  EXPECT_TRUE(D()->StatusText().isEmpty());
  EXPECT_EQ(Picture(), plain);
}

TEST_F(WiringTab, ThePopupShowsWhatTheSelectionAllows) {
  Build({1, 1, 3, 5});
  Cls_DuvOutPlacement* hp = HeatPump();
  Cls_DuvOutPlacement* hr = HeatRecovery();
  ASSERT_TRUE(hp && hr);
  const std::vector<Cls_DuvIndPlacement*> units = Units(hp);
  const struct {
    const char* what;
    Cls_DuvOutPlacement* system;
    std::vector<Cls_DuvDevicePlacement*> selected;
    QStringList shown;
  } cases[] = {
      {"one indoor unit", hp, {units[0]}, kAll},
      {"two indoor units", hp, {units[0], units[1]}, kAll.mid(1)},
      // Rename needs one, the options one kind, the remote controllers only indoor kinds.
      {"indoor unit and outdoor unit", hp, {units[0], hp}, {}},
      {"outdoor unit and indoor unit", hp, {hp, units[0]}, {}},
      {"the outdoor unit", hp, {hp}, kAll.mid(0, 2)},
      {"one BS box", hr, {FirstBox(hr)}, kAll.mid(0, 2)},
  };
  for (const auto& c : cases) {
    Show(c.system);
    EXPECT_EQ(Popup(c.selected), c.shown) << c.what;
    EXPECT_TRUE(D()->Mnu_Wiring->isVisible()) << c.what;
    EXPECT_TRUE(D()->MnuSep_1->isVisible()) << c.what;
    D()->Mnu_Wiring->hide();
  }
  // Empty space: nothing selected, no popup.
  Click(units[0]);
  QTest::mouseClick(D()->Pbx_Wiring, Qt::RightButton, {}, QPoint(2, 2));
  EXPECT_EQ(D()->Selections().Count(), 0);
  EXPECT_FALSE(D()->Mnu_Wiring->isVisible());
}

TEST_F(WiringTab, RemoteControllerKindsAreExactlyFiveClasses) {
  Build({1, 0, 1});
  const struct {
    std::unique_ptr<Cls_DuvDevicePlacement> p;
    bool kind;
  } cases[] = {
      {std::make_unique<Cls_DuvIndPlacement>(), true},
      {std::make_unique<Cls_DuvRuxPlacement>(), true},
      {std::make_unique<Cls_DuvQelPlacement>(), true},
      {std::make_unique<Cls_DuvTovoPlacement>(), true},
      {std::make_unique<Cls_DuvVelantPlacement>(), true},
      {std::make_unique<Cls_DuvHuxPlacement>(), false},
      {std::make_unique<Cls_DuvHydroboxPlacement>(), false},
      {std::make_unique<Cls_DuvBSBPlacement>(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFrmWiringDiagram::IsRemoteControllerKind(c.p.get()), c.kind) << c.p->TableIndex();
}

TEST_F(WiringTab, SharingCommandsStoreTheirTypeAndRecalculate) {
  Build({1, 0, 3});
  Cls_DuvOutPlacement* s = HeatPump();
  const std::vector<Cls_DuvIndPlacement*> units = Units(s);
  DropRemoteController(units[1]);
  s->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
  ASSERT_FALSE(units[1]->HasRemoteController(false));
  Show(s);
  const struct {
    QAction* command;
    int type;
  } cases[] = {
      {D()->Cmd_WirRemCoNext, 2}, {D()->Cmd_WirRemCoPrevious, 3}, {D()->Cmd_WirRemCoNone, 1}};
  for (const auto& c : cases) {
    const int refreshes = host.refreshes;
    Popup({units[1]});
    D()->Mnu_Wiring->hide();
    c.command->trigger();
    EXPECT_EQ(units[1]->GetRemoteType(), c.type) << c.command->text().toStdString();
    EXPECT_EQ(host.refreshes, refreshes + 1);
  }
  // A unit with a controller of its own shares none: the model refuses with its message.
  presenter.Clear();
  Popup({units[0]});
  D()->Cmd_WirRemCoNext->trigger();
  EXPECT_EQ(units[0]->GetRemoteType(), 0);
  EXPECT_EQ(presenter.ShownBoxes().size(), 1u);
}

TEST_F(WiringTab, ConnectOffersTheOtherUnitsWithAControllerOr10455) {
  Build({1, 0, 3});
  Cls_DuvOutPlacement* s = HeatPump();
  const std::vector<Cls_DuvIndPlacement*> units = Units(s);
  DropRemoteController(units[0]);
  s->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
  Show(s);

  QStringList listed, title;
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<TDlgForm*>(modal);
    ASSERT_NE(form, nullptr);
    title << form->windowTitle() << form->MessageLines().join(' ');
    for (int i = 0; i < form->Lvw_Items()->topLevelItemCount(); ++i)
      listed << form->Lvw_Items()->topLevelItem(i)->text(0);
    form->Lvw_Items()->setCurrentItem(form->Lvw_Items()->topLevelItem(1));
    form->Sbx_Bottom()->Btn_OK()->click();
  });
  Popup({units[0]});
  D()->Mnu_Wiring->hide();
  D()->Cmd_WirRemCoExplicit->trigger();
  EXPECT_EQ(title, (QStringList{"Select Device", "Connect to remote controller of"}));
  const QString rc = units[1]->GetRemoteControllerName();
  EXPECT_FALSE(rc.isEmpty());
  EXPECT_EQ(listed, (QStringList{units[1]->GetQualifiedName() + " - " + rc,
                                 units[2]->GetQualifiedName() + " - " +
                                     units[2]->GetRemoteControllerName()}));
  EXPECT_EQ(units[0]->GetRemoteType(), 4);
  int cls = 0, obj = 0;
  units[0]->GetRefValues(DuvIndPlacementFld::DuvIndPlacement_CLS_REF, cls, obj);
  EXPECT_EQ(obj, units[2]->GetID());

  // With every unit selected no other one has a controller to offer.
  presenter.Clear();
  Popup({units[0], units[1], units[2]});
  D()->Mnu_Wiring->hide();
  D()->Cmd_WirRemCoExplicit->trigger();
  ASSERT_EQ(presenter.ShownNumbers(), (std::vector<int>{10455}));
  EXPECT_EQ(presenter.Last().text,
            "No remote controller available for connecting the selected device(s)");
}

// The option choice resets the sharing afterwards, whatever the dialog answered; the reset
// stores 0 only on a unit with a controller of its own, so a sharing unit keeps its choice.
TEST_F(WiringTab, SelectOptionsResetsOnlyAUnitWithItsOwnControllerAfterOkAndCancel) {
  Build({1, 0, 3});
  Cls_DuvOutPlacement* s = HeatPump();
  const std::vector<Cls_DuvIndPlacement*> units = Units(s);
  DropRemoteController(units[1]);
  s->CalculateOutdoorDevice(&CachedOutdoorUnits, nullptr, false);
  Show(s);
  for (const int answer : {1, 2}) {
    // The second unit shares: the first round's OK gave it the first unit's options.
    DropRemoteController(units[1]);
    ASSERT_FALSE(units[1]->HasRemoteController(false));
    ASSERT_TRUE(units[0]->HasRemoteController(false));
    units[1]->SetRemoteType(2);
    units[1]->Update();
    units[0]->SetRemoteType(3);  // left from before it had its own controller
    units[0]->Update();
    CTScriptedProjectDialogs dialogs;
    dialogs.Answer(answer);
    presenter.QueueResult(TBaseMsg::idYes);  // the first unit's options for both
    Popup({units[0], units[1]});
    D()->Mnu_Wiring->hide();
    D()->Cmd_WirSelectOptions->trigger();
    EXPECT_EQ(dialogs.chooseOptionsRequests.size(), 1u) << answer;
    EXPECT_EQ(units[0]->GetRemoteType(), 0) << answer;
    EXPECT_EQ(units[1]->GetRemoteType(), 2) << answer;
  }
}

TEST_F(WiringTab, RenameAsksForANameAndRefusesAnEmptyOne) {
  Build({1, 0, 3});
  Cls_DuvOutPlacement* s = HeatPump();
  Show(s);
  const QString old = s->GetName();
  presenter.QueueEdit(QStringLiteral("   "));  // OK stays disabled
  presenter.QueueEdit(QStringLiteral("North wing"));
  EXPECT_EQ(Popup({s}), kAll.mid(0, 2));
  D()->Mnu_Wiring->hide();
  D()->Cmd_PipWirRenameDevice->trigger();
  ASSERT_FALSE(presenter.ShownBoxes().empty());
  EXPECT_EQ(presenter.ShownBoxes().front().caption, "Rename");
  EXPECT_EQ(presenter.ShownBoxes().front().text, "Enter name");
  EXPECT_EQ(presenter.ShownBoxes().front().defaultValue, old);
  EXPECT_EQ(s->GetName(), "North wing");
  EXPECT_EQ(D()->Cmb_WirOU->currentText(), "North wing");
  EXPECT_EQ(D()->ShownSystem(), s);

  presenter.QueueEditCancel();
  Popup({s});
  D()->Cmd_PipWirRenameDevice->trigger();
  EXPECT_EQ(s->GetName(), "North wing");
}

TEST_F(WiringTab, ZoomStaysBetween15And150AndFitsTheWindowAtMost100) {
  Build({1, 0, 3});
  Cls_DuvOutPlacement* s = HeatPump();
  Show(s);
  int w = 0, h = 0;
  // The picture holds the whole drawing, the total current right of the feed too.
  CTWiringDiagram::CalcWiringPictureSize(s, w, h, false,
                                         DiagramZoom::TextFont(D()->Pbx_Wiring->font()));
  EXPECT_EQ(D()->Pbx_Wiring->size(), QSize(w, h));

  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(D()->Scale(), 105);
  EXPECT_EQ(D()->Cmb_Scale->currentText(), "105");
  EXPECT_EQ(D()->Pbx_Wiring->size(), QSize(int(std::lround(w * 1.05)), int(std::lround(h * 1.05))));
  Wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(D()->Scale(), 100);
  // Without Ctrl (or with more) the wheel scrolls as usual.
  Wheel(120, Qt::ControlModifier | Qt::ShiftModifier);
  Wheel(-120, {});
  EXPECT_EQ(D()->Scale(), 100);

  const struct {
    const char* typed;
    int wheel;
    int scale;
  } cases[] = {{"150", +120, 150}, {"500", 0, 150}, {"5", -120, 15}, {"40", 0, 40}};
  for (const auto& c : cases) {
    TypeScale(QString::fromLatin1(c.typed));
    if (c.wheel) Wheel(c.wheel, Qt::ControlModifier);
    EXPECT_EQ(D()->Scale(), c.scale) << c.typed;
  }

  // Typed digit by digit, the scale follows the whole entry: "50" is 50 %, never the 15 % of
  // "5" with the "0" appended to the rewritten box.
  QLineEdit* edit = D()->Cmb_Scale->lineEdit();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("50"));
  EXPECT_EQ(D()->Scale(), 40);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(D()->Scale(), 50);
  EXPECT_EQ(D()->Cmb_Scale->currentText(), "50");

  // Fit Window, at most 100 %, and the middle button that clicks it.
  QTest::mouseClick(D()->Btn_FitToWindow, Qt::LeftButton);
  EXPECT_EQ(D()->Scale(), 100) << w << "x" << h;
  tab->resize(420, 240);
  QApplication::processEvents();
  QTest::mouseClick(D()->Pbx_Wiring, Qt::MiddleButton, {}, QPoint(5, 5));
  const QSize client = D()->Sbx_Wiring->viewport()->size();
  EXPECT_EQ(D()->Scale(), DiagramZoom::FitScale(w, h, client.width(), client.height(), 0));
  EXPECT_LT(D()->Scale(), 100) << w << "x" << h << " in " << client.width() << "x"
                               << client.height();
}

TEST_F(WiringTab, ASystemNotReadyForWiringShowsItsMessageInPlaceOfTheDiagram) {
  Build({1, 0, 3}, false);  // lengths still to come from the piping diagram
  Cls_DuvOutPlacement* s = HeatPump();
  ASSERT_TRUE(s->SystemOK(2));
  ASSERT_FALSE(s->SystemOK(1));
  Show(s);
  const QImage image = Picture();
  int red = 0, black = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
      if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++black;
    }
  EXPECT_GT(red, 50);
  EXPECT_EQ(black, 0);
  // Nothing to point at.
  MoveTo(QPoint(image.width() / 2, image.height() / 2));
  EXPECT_EQ(D()->FlyOver(), nullptr);
  EXPECT_EQ(TBaseMsg::GetUnicodeString(10332, {s->GetName()}),
            "Cannot draw the wiring diagram because system " + s->GetName() + " contains errors");
}

// The user's check: the Wiring tab of a heat-recovery system, a unit selected and the mouse
// over another, the tree panel open.
class UserCheckWiring : public WiringTab {};

TEST_F(UserCheckWiring, TheWiringTabOfASampleSystem) {
  Build({1, 1, 3, 5});
  Cls_DuvOutPlacement* hr = HeatRecovery();
  ASSERT_NE(hr, nullptr);
  ASSERT_TRUE(hr->SystemOK(1));
  tab->resize(1200, 820);
  // The project tree the main window puts into the panel, as a stand-in.
  auto* tree = new QTreeWidget;
  tree->setHeaderHidden(true);
  for (Cls_DuvOutPlacement* s : Systems()) {
    auto* node = new QTreeWidgetItem(tree, {s->GetName()});
    for (Cls_DuvIndPlacement* u : Units(s)) new QTreeWidgetItem(node, {u->GetName()});
  }
  tree->expandAll();
  static_cast<QBoxLayout*>(tab->TreePanel()->layout())->insertWidget(0, tree, 1);
  QTest::mouseClick(tab->Btn_Expand, Qt::LeftButton);
  Show(hr);
  const std::vector<Cls_DuvIndPlacement*> units = Units(hr);
  ASSERT_GE(units.size(), 3u);
  Click(units[1]);
  MoveTo(At(units[2]));
  EXPECT_EQ(D()->FlyOver(), units[2]);
  const QString file = usercheck::KeepPicture(tab.get(), QStringLiteral("wiring-tab"));
  if (usercheck::KeepsPictures()) {
    EXPECT_FALSE(file.isEmpty());
  }
}

}  // namespace

namespace {

// The tab in the program's main window: its frame registered as at start-up, the project tree
// moved into its panel when the tab is entered.
TEST(WiringInMainWindow, TheTabShowsItsFrameWithTheProjectTreeInItsPanel) {
  wirtest::WiringDb db;
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  prjtest::ClearStoredPreferences();
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  const CTMainTabFrameMaker previous = SetMainTabFrameMaker(IMainTabHost::TabWiring, {});
  InstallWiringTab();
  {
    auto win = std::make_unique<CTNolraTamberMainImpl>();
    win->StartWithFactory(db.factory.get(), QString());
    Cls_DuvProject* p = win->Project();
    ASSERT_NE(p, nullptr);
    BuildSampleProject(p, {1, 0, 3});
    Cls_DuvOutPlacement* system = nullptr;
    for (CTObject* o : *p->GetCachedDevicePlacementList())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(o)) system = s;
    ASSERT_NE(system, nullptr);
    system->SetManualLengths(false);
    system->Update();
    win->RecalculateProject();
    win->DisplayProjectData();
    win->resize(1300, 900);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    auto* frame = dynamic_cast<TFrmWiring*>(win->TabFrame(IMainTabHost::TabWiring));
    ASSERT_NE(frame, nullptr);
    QTabBar* bar = win->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(IMainTabHost::TabWiring).center());
    ASSERT_EQ(win->Tabs()->currentIndex(), int(IMainTabHost::TabWiring));
    EXPECT_TRUE(frame->TreePanel()->isAncestorOf(win->Tvw_Project));
    EXPECT_EQ(frame->Btn_Expand->text(), "4");
    EXPECT_EQ(frame->Ctl_Diagram->ShownSystem(), system);
    // A command's refresh goes through the main window and shows the project again.
    frame->Ctl_Diagram->v_refreshTreeCallback(nullptr);
    EXPECT_EQ(frame->Ctl_Diagram->ShownSystem(), system);
    win->ReleaseFactory();
  }
  SetMainTabFrameMaker(IMainTabHost::TabWiring, previous);
  ClearCatalogCache();
}

}  // namespace
