// The indoor-unit placement dialog played as the user plays it: one unit edited, several units
// with differing values, the checks and their messages, room moves with their requirement
// shares, and new units added one after another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/TAir.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "project/ProjectDialogs.h"
#include "project/Room.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvIndPlacement.h"
#include "ui/MainWindow.h"
#include "ui/ProjectDialogFactory.h"

namespace {

using Dlg = TDlgDuvIndPlacement;

class IndoorDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ClearCatalogCache();
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    InstallProjectDialogs();
    CTPreferences::Values().indCondType = 0;
    win = std::make_unique<CTNolraTamberMainImpl>();
    win->StartWithFactory(db.factory.get(), QString());
    prj = win->Project();
    ASSERT_NE(prj, nullptr);
    prj->SetAllIndoorsHaveGroupAddress(true);
  }
  void TearDown() override {
    win.reset();
    ClearCatalogCache();
  }

  // An indoor unit of the project in a room of its own (or in pRoom) with these values.
  Cls_DuvIndPlacement* Unit(const QString& szName, double nDbt, double nRH, double nTotal,
                            Cls_DuvRoom* pRoom = nullptr) {
    Cls_DuvIndPlacement* u = prj->CreateIndPlacement();
    prj->AddToCache(u);
    u->SetName(szName);
    u->SetFamily(QStringLiteral("CS"));
    if (pRoom) Move(u, pRoom);
    Cls_DuvRoom* r = u->GetRoom();
    r->SetRoomDesignTempCooling(nDbt);
    r->SetRoomDesignRHCooling(nRH);
    r->SetRoomDesignTempHeating(20);
    r->SetRoomCoolCapReqTotal(nTotal);
    r->SetRoomCoolCapReqSensible(0);
    r->SetRoomHeatCapReq(0);
    r->SetRoomManualSelect(false);
    r->SetRoomUseDeviations(false);
    u->Update();
    return u;
  }
  // Puts a unit into another room, leaving its own.
  static void Move(Cls_DuvIndPlacement* u, Cls_DuvRoom* pRoom) {
    ObjectList* old = u->GetRoom()->GetIndoorDevices();
    old->Delete(old->IndexOf(u));
    pRoom->GetIndoorDevices()->Add(u);
    u->SetRoom(pRoom);
    u->SetDuvRoom(pRoom);
    u->Update();
  }

  // Runs the dialog of the placement's Edit, pPlay playing the user on the shown dialog.
  int Edit(Cls_DuvIndPlacement* u, const std::function<void(Dlg&)>& pPlay) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    return u->Edit(win.get(), false, prj) ? 1 : 2;
  }
  int EditSeveral(const QList<Cls_DuvIndPlacement*>& units, const std::function<void(Dlg&)>& pPlay) {
    ObjectList list;
    for (auto* u : units) list.Add(u);
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    return Dlg::EditMultiple(win.get(), &list, prj) ? 1 : 2;
  }
  int Play(TBasicDialog& d, const std::function<void(Dlg&)>& pPlay) {
    auto* dlg = dynamic_cast<Dlg*>(&d);
    EXPECT_NE(dlg, nullptr);
    if (!dlg) return 2;
    dlg->show();
    QApplication::setActiveWindow(dlg);
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    pPlay(*dlg);
    const int code = dlg->isVisible() ? -1 : dlg->ReturnCode();
    stillOpen = dlg->isVisible();
    if (stillOpen) dlg->reject();
    return code;
  }

  // Replaces the text of an edit box by typing.
  static void Type(QLineEdit* pEdit, const QString& szText) {
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Delete);
    QTest::keyClicks(pEdit, szText);
  }
  static void Type(CTDimValue* pValue, const QString& szText) { Type(pValue->EditField(), szText); }
  static void ClickOK(Dlg& d) { QTest::mouseClick(d.BottomPanel()->Btn_OK(), Qt::LeftButton); }
  static void ClickCancel(Dlg& d) {
    QTest::mouseClick(d.BottomPanel()->Btn_Cancel(), Qt::LeftButton);
  }

  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  std::unique_ptr<CTNolraTamberMainImpl> win;
  Cls_DuvProject* prj = nullptr;
  bool stillOpen = false;
};

// --- One unit ---

TEST_F(IndoorDialog, OneUnitEditedWritesNameRoomAndRequirementsToTheRoom) {
  Cls_DuvIndPlacement* u = Unit(QStringLiteral("Ind 1"), 26, 50, 3);
  const int code = Edit(u, [&](Dlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Indoor Unit Selection"));
    EXPECT_EQ(d.Txt_Name->text(), QStringLiteral("Ind 1"));
    EXPECT_EQ(d.BottomPanel()->Btn_OK()->text(), QStringLiteral("&OK"));
    EXPECT_FALSE(d.Pnl_Explain->isVisible());
    EXPECT_TRUE(d.Txt_CoolIndoorRH->isVisible());
    EXPECT_FALSE(d.Txt_CoolIndoorTempWBT->isVisible());
    EXPECT_FALSE(d.Grp_Communication->isVisible());
    EXPECT_GT(d.Cmb_IUFam->count(), 0);
    Type(d.Txt_Name, QStringLiteral("  Office 12 "));
    Type(d.Cmb_Room->lineEdit(), QStringLiteral("North wing"));
    Type(d.Txt_CoolIndoorTemp, QStringLiteral("25"));
    Type(d.Txt_CoolCapReqTotal, QStringLiteral("4.5"));
    Type(d.Txt_HeatCapReq, QStringLiteral("3"));
    ClickOK(d);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(u->GetName(), QStringLiteral("Office 12"));
  ASSERT_NE(u->GetRoom(), nullptr);
  EXPECT_EQ(u->GetRoom()->GetName(), QStringLiteral("North wing"));
  EXPECT_DOUBLE_EQ(u->GetRoom()->GetRoomDesignTempCooling(), 25);
  EXPECT_DOUBLE_EQ(u->GetRoom()->GetRoomCoolCapReqTotal(), 4.5);
  EXPECT_DOUBLE_EQ(u->GetRoom()->GetRoomHeatCapReq(), 3);
  EXPECT_DOUBLE_EQ(u->GetRoom()->GetRoomDesignRHCooling(), 50);
}

}  // namespace
