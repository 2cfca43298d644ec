// The controller dialogs opened from the board: a group's name stored trimmed; a controller
// model's options without the calculated option types, its control points (the defaults
// checked the first time, at least one required, written back as records) and the maximum
// number of indoor units; a controller without network variables needs no point.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "CenCoPages.h"
#include "control/widgets/DlgCenCoController.h"
#include "ui/ChooseOptions.h"
#include "ui/DialogRunner.h"

using namespace cencotest;

namespace {

// The controller dialogs behind the records' seam for one test.
struct InstalledDialogs {
  InstalledDialogs() : previous(SetControlDialogs({})) { InstallControlDialogs(); }
  ~InstalledDialogs() { SetControlDialogs(previous); }
  SControlDialogs previous;
};

QStringList Rows(const QTreeWidget* pLvw) {
  QStringList rows;
  for (int i = 0; i < pLvw->topLevelItemCount(); ++i) rows << pLvw->topLevelItem(i)->text(0);
  return rows;
}

QStringList Checked(const QTreeWidget* pLvw) {
  QStringList rows;
  for (int i = 0; i < pLvw->topLevelItemCount(); ++i)
    if (pLvw->topLevelItem(i)->checkState(0) == Qt::Checked) rows << pLvw->topLevelItem(i)->text(0);
  return rows;
}

void SetChecked(QTreeWidget* pLvw, int nCount) {
  for (int i = 0; i < pLvw->topLevelItemCount(); ++i)
    pLvw->topLevelItem(i)->setCheckState(0, i < nCount ? Qt::Checked : Qt::Unchecked);
}

// A controller model of a group at the board's first specific position.
struct ModelDialogCase : CenCoTab {
  explicit ModelDialogCase(bool bPoints) {
    ctrl = Controller(QStringLiteral("C"));
    ctrl->SetDescription(QStringLiteral("Touch screen controller"));
    ctrl->Update();
    if (bPoints) {
      for (int i = 0; i < 6; ++i) Point(ctrl, QStringLiteral("nviCtl%1").arg(i), true, i < 2);
      for (int i = 0; i < 4; ++i) Point(ctrl, QStringLiteral("nvoMon%1").arg(i), false, false);
    }
    Option(ctrl, CenCoOptionType::AlternativePorts, 2, QStringLiteral("PORTS-2"));
    Option(ctrl, CenCoOptionType::AddedPorts, 1, QStringLiteral("PORTS+1"));
    Option(ctrl, 3, 0, QStringLiteral("WALL-BOX"));
    Cls_CenCoControllerGroup* g = Group(QStringLiteral("G1"));
    Member(g, CCSystem(QStringLiteral("S1"), 2));
    Model(g, ctrl);
    Open();
  }
  TFrmControllerPosition* Position() const { return Tile(0)->Positions().at(0); }
  int StoredPoints() const { return Cls_CenCoControlPoint::CountAllRecords(true); }
  Cls_CentralController* ctrl = nullptr;
};

}  // namespace

TEST(CenCoDialogs, AGroupNameIsStoredTrimmed) {
  InstalledDialogs dialogs;
  CenCoTab t;
  t.Member(t.Group(QStringLiteral("G1")), t.CCSystem(QStringLiteral("S1"), 2));
  t.Open();
  bool open = false;
  QString shown;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    return dialogplay::Play<TDlgCenCoControllerGroup>(
        d,
        [&](TDlgCenCoControllerGroup& dlg) {
          shown = dlg.Txt_Name()->text();
          dialogplay::Type(dlg.Txt_Name(), QStringLiteral("  North wing  "));
          dialogplay::ClickOK(dlg);
        },
        open);
  });
  Click(t.Tile(0)->Btn_Edit());
  EXPECT_FALSE(open);
  EXPECT_EQ(shown, QStringLiteral("G1"));
  EXPECT_EQ(t.TabGroup(0)->GetName(), QStringLiteral("North wing"));
  EXPECT_EQ(t.Tile(0)->Grb_Group()->title(), QStringLiteral("North wing"));
  std::unique_ptr<Cls_CenCoControllerGroup> stored =
      Cls_CenCoControllerGroup::GetUniqueRecord(true);
  EXPECT_EQ(stored->GetName(), QStringLiteral("North wing"));
}

TEST(CenCoDialogs, AModelsControlPointsAreCheckedCountedAndWrittenBack) {
  InstalledDialogs dialogs;
  ModelDialogCase t(true);
  bool open = false;
  std::vector<std::pair<int, QString>> maxShown;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    return dialogplay::Play<TDlgCenCoControllerModel>(
        d,
        [&](TDlgCenCoControllerModel& dlg) {
          EXPECT_EQ(dlg.windowTitle(), QStringLiteral("S-C C"));
          EXPECT_EQ(dlg.Lbl_Description()->text(), QStringLiteral("Touch screen controller"));
          ASSERT_TRUE(dlg.ControlPointsShown());
          // The options the calculation decides are not offered.
          EXPECT_EQ(Rows(dlg.Ctl_Options()->Lvw_Allowed()), QStringList{"WALL-BOX"});
          // The defaults, checked the first time.
          EXPECT_EQ(Checked(dlg.Lvw_CPControl()), (QStringList{"nviCtl0", "nviCtl1"}));
          EXPECT_EQ(Rows(dlg.Lvw_CPMonitor()).size(), 4);
          EXPECT_EQ(dlg.Lbl_MaxIndoors()->text(), QStringLiteral("64"));
          for (auto [control, monitor] : {std::pair{4, 0}, {5, 0}, {6, 4}, {0, 0}}) {
            SetChecked(dlg.Lvw_CPControl(), control);
            SetChecked(dlg.Lvw_CPMonitor(), monitor);
            maxShown.emplace_back(control + monitor, dlg.Lbl_MaxIndoors()->text());
          }
          // Nothing checked: the dialog stays on the points with the message.
          dlg.Pgc_Main()->setCurrentWidget(dlg.Tsh_Options());
          dialogplay::ClickOK(dlg);
          EXPECT_TRUE(dlg.isVisible());
          EXPECT_EQ(dlg.Pgc_Main()->currentWidget(), dlg.Tsh_ControlPoints());
          EXPECT_EQ(t.presenter.ShownNumbers(), std::vector<int>{10350});
          SetChecked(dlg.Lvw_CPControl(), 1);
          SetChecked(dlg.Lvw_CPMonitor(), 2);
          dialogplay::ClickOK(dlg);
        },
        open);
  });
  Click(t.Position()->Btn_Edit());
  EXPECT_FALSE(open);
  EXPECT_EQ(maxShown,
            (std::vector<std::pair<int, QString>>{{4, "64"}, {5, "58"}, {10, "29"}, {0, "64"}}));
  // The two defaults became one control and two monitoring points.
  EXPECT_EQ(t.StoredPoints(), 3);

  // Shown again: the stored choice, the defaults not added a second time.
  CTDialogRunnerGuard again([&](TBasicDialog& d) {
    return dialogplay::Play<TDlgCenCoControllerModel>(
        d,
        [&](TDlgCenCoControllerModel& dlg) {
          EXPECT_EQ(Checked(dlg.Lvw_CPControl()), QStringList{"nviCtl0"});
          EXPECT_EQ(Checked(dlg.Lvw_CPMonitor()), (QStringList{"nvoMon0", "nvoMon1"}));
          EXPECT_EQ(dlg.Lbl_MaxIndoors()->text(), QStringLiteral("64"));
          dialogplay::ClickCancel(dlg);
        },
        open);
  });
  Click(t.Position()->Btn_Edit());
  EXPECT_EQ(t.StoredPoints(), 3);
}

TEST(CenCoDialogs, AControllerWithoutNetworkVariablesNeedsNoPoint) {
  InstalledDialogs dialogs;
  ModelDialogCase t(false);
  bool open = false, shown = true;
  CTDialogRunnerGuard runner([&](TBasicDialog& d) {
    return dialogplay::Play<TDlgCenCoControllerModel>(
        d,
        [&](TDlgCenCoControllerModel& dlg) {
          shown = dlg.ControlPointsShown();
          dialogplay::ClickOK(dlg);
        },
        open);
  });
  Click(t.Position()->Btn_Edit());
  EXPECT_FALSE(shown);
  EXPECT_FALSE(open);
  EXPECT_TRUE(t.presenter.ShownBoxes().empty());
  EXPECT_EQ(t.StoredPoints(), 0);
  EXPECT_EQ(TDlgCenCoControllerModel::MaxIndoorsFor(0), 64);
}
