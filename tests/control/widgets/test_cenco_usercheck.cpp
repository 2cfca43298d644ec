// The user's check of the centralized-control tab: the control groups page with two groups
// and a global controller, and the control wiring page of one group, kept as pictures.

#include <gtest/gtest.h>

#include <QTabWidget>

#include "CenCoPages.h"
#include "control/widgets/DlgCenCoController.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"

using namespace cencotest;

namespace {

// Builds one sample project and opens the control tab on it, so that the three tests below work on
// the same data. The constructor stores controllers first, then their combinations, systems,
// groups and controller models, and opens the tab last, when all records exist. The tests then
// check a few counts, click through to a page or dialog and keep its picture.
struct SampleTab : CenCoTab {
  SampleTab() {
    Labels();
    Cls_CentralController* mp = Controller(QStringLiteral("MP-4"), 10, 64, 4);
    Cls_CentralController* touch = Controller(QStringLiteral("TC-64"));
    Supply(touch, 0.2);
    touch->SetHasExternalConnection(true);
    touch->SetExternalConnection(QStringLiteral("F1F2"));
    touch->Update();
    // The last argument is true just for names starting with S, here "Start/stop" and "Setpoint".
    for (const char* n : {"Start/stop", "Setpoint", "Fan speed", "Operation mode"})
      Point(touch, QString::fromLatin1(n), true, n[0] == 'S');
    for (const char* n : {"Room temperature", "Malfunction", "Filter sign"})
      Point(touch, QString::fromLatin1(n), false, false);
    Option(touch, 3, 0, QStringLiteral("WALL-BOX"));
    Option(touch, CenCoOptionType::AddedPorts, 1, QStringLiteral("PORTS+1"));
    Cls_CentralController* web = Controller(QStringLiteral("WEB-1"));
    Cls_CentralController* rem = Controller(QStringLiteral("REM-2"));
    for (auto [c, text] : {std::pair{mp, "Four-port line adaptor"},
                           {touch, "Touch controller, 64 groups"},
                           {web, "Web server"},
                           {rem, "Remote on/off"}}) {
      c->SetDescription(QString::fromLatin1(text));
      c->Update();
    }
    // Pairs mp, touch and web with one another; rem stays in no combination.
    for (auto [a, b] : {std::pair{mp, touch}, {mp, web}, {touch, web}}) {
      auto* c = New<Cls_CentralCombination>();
      c->SetCentralController(a);
      c->SetCentralController2(b);
      c->Update();
    }
    auto* om = OutdoorModel(QStringLiteral("OX-8"));
    Cls_CenCoControllerGroup* g1 = Group(QStringLiteral("Offices"));
    Cls_CenCoControllerGroup* g2 = Group(QStringLiteral("Shops"));
    int n = 0;
    // n goes up before use, so Systems 1 to 4 get 5, 6, 7 and 8 as their second argument. The
    // first three join Offices, the third with a split, and the fourth joins Shops.
    for (auto [g, split] : {std::pair{g1, false}, {g1, false}, {g1, true}, {g2, false}}) {
      ++n;
      Cls_DuvOutPlacement* s = CCSystem(QStringLiteral("System %1").arg(n), 4 + n, 1);
      s->SetDevice(om);
      s->Update();
      Member(g, s, split);
    }
    // Left out of both groups on purpose of the sample: no Member call follows.
    CCSystem(QStringLiteral("System 5"), 3);
    Model(g1, mp);
    Model(g1, touch);
    Model(g2, touch);
    // With no group given, the model is the global one that ControlGroupsPage counts.
    Model<Cls_CenCoGlobalControllerModel>(nullptr, web);
    Open();
  }
};

}  // namespace

TEST(UserCheck, ControlGroupsPage) {
  SampleTab t;
  ASSERT_EQ(t.Lists().groups->Count(), 2);
  ASSERT_EQ(t.Lists().globalModels->Count(), 1);
  EXPECT_EQ(t.Board()->GlobalLines().size(), 5u);
  usercheck::KeepPicture(t.frame.get(), QStringLiteral("cenco-control-groups"));
}

TEST(UserCheck, ControlWiringPage) {
  SampleTab t;
  Click(t.Tile(0)->Btn_ToWiring());
  ASSERT_EQ(t.frame->Pgc_Pages()->currentWidget(), t.Wiring());
  usercheck::KeepPicture(t.frame.get(), QStringLiteral("cenco-control-wiring"));
  // Offices has three systems, and its one split takes a row of its own: 3 + 1 = 4.
  EXPECT_EQ(t.Wiring()->Lvw_Systems()->topLevelItemCount(), 4);
}

TEST(UserCheck, ControllerModelDialog) {
  const SControlDialogs previous = SetControlDialogs({});
  InstallControlDialogs();
  SampleTab t;
  bool shown = false;
  // An ASSERT macro cannot be used in this lambda because it returns a value, hence EXPECT and an
  // early return.
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    auto* dlg = dynamic_cast<TDlgCenCoControllerModel*>(&d);
    EXPECT_NE(dlg, nullptr);
    if (!dlg) return 2;
    dlg->Prepare();
    dlg->Pgc_Main()->setCurrentWidget(dlg->Tsh_ControlPoints());
    usercheck::KeepPicture(dlg, QStringLiteral("cenco-controller-points"));
    EXPECT_EQ(dlg->Lbl_MaxIndoors()->text(), QStringLiteral("64"));
    shown = true;
    dlg->hide();
    return 2;
  });
  // The touch controller of the first group.
  Click(t.Tile(0)->Positions().at(1)->Btn_Edit());
  // Fails if the click opened no dialog, when the checks inside the runner would never have run.
  EXPECT_TRUE(shown);
  SetControlDialogs(previous);
}
