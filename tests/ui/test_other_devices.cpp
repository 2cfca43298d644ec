// The other devices of the indoor tab played as the user plays them: the kind choice of "Add
// other devices", the Hux dialog and the air-curtain dialog, each new, on one device and on
// several, and the multiple edit of the indoor tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>
#include <functional>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BottomPanel.h"
#include "catalog/IndoorUnit.h"
#include "catalog/Ventilation.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "project/ProjectDialogs.h"
#include "project/Room.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/DialogPlay.h"
#include "tests/ui/UserCheck.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvHuxPlacement.h"
#include "ui/DlgDuvIndPlacement.h"
#include "ui/DlgDuvVelantPlacement.h"
#include "ui/FrmChooseHuxSeries.h"
#include "ui/FrmIU.h"
#include "ui/MainWindow.h"
#include "ui/ProjectDialogFactory.h"

namespace {

using Kinds = TFrmChooseHuxSeries;
using HuxDlg = TDlgDuvHuxPlacement;
using VelDlg = TDlgDuvVelantPlacement;
using Ind = TDlgDuvIndPlacement;

constexpr int kBitHux = 1 << Kinds::kbHux;
constexpr int kBitRux = 1 << Kinds::kbRux;
constexpr int kBitHydrobox = 1 << Kinds::kbHydrobox;

// Plays the user on each dialog shown, in turn; a dialog still open afterwards is cancelled.
class Player {
public:
  using Play = std::function<void(TBasicDialog&)>;
  explicit Player(std::initializer_list<Play> plays) : v_plays(plays) {}
  int operator()(TBasicDialog& d) {
    ++shown;
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    if (!v_plays.empty()) {
      Play play = std::move(v_plays.front());
      v_plays.pop_front();
      play(d);
    }
    if (!d.isVisible()) return d.ReturnCode();
    stillOpen = true;
    d.reject();
    return 2;
  }
  int shown = 0;
  bool stillOpen = false;

private:
  std::deque<Play> v_plays;
};

template <class D>
Player::Play As(std::function<void(D&)> play) {
  return [play](TBasicDialog& d) {
    auto* dlg = dynamic_cast<D*>(&d);
    ASSERT_NE(dlg, nullptr) << d.objectName().toStdString();
    play(*dlg);
  };
}

void Type(QLineEdit* pEdit, const QString& szText) {
  pEdit->setFocus();
  pEdit->selectAll();
  QTest::keyClick(pEdit, Qt::Key_Delete);
  QTest::keyClicks(pEdit, szText);
}

// Chooses an item of a drop-down list with the keyboard, as the user does: the list opened
// with F4, the item reached with the arrow keys and taken with Return.
void Choose(QComboBox* pCmb, const QString& szText) {
  const int target = pCmb->findText(szText);
  ASSERT_GE(target, 0) << szText.toStdString();
  pCmb->setFocus();
  int at = pCmb->currentIndex();
  QTest::keyClick(pCmb, Qt::Key_F4);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QWidget* view = popup->focusWidget() ? popup->focusWidget() : popup;
  if (at < 0) {
    QTest::keyClick(view, Qt::Key_Home);
    at = 0;
  }
  for (; at < target; ++at) QTest::keyClick(view, Qt::Key_Down);
  for (; at > target; --at) QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(pCmb->currentText(), szText);
}

// A kind chosen by a click on its caption (the button's row is wider than the caption).
void ClickKind(QRadioButton* pButton) {
  QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier,
                    QPoint(pButton->height() + 4, pButton->height() / 2));
}

using dialogplay::ClickCancel;
using dialogplay::ClickOK;

bool SameText(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

using dialogplay::Items;

class OtherDevices : public dialogplay::DialogWindowTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
    InstallProjectDialogs();
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ASSERT_NE(win->Ctl_IU.data(), nullptr);
  }

  // A catalogue ventilation unit by name.
  Cls_Hux* Hux(const char* szName) const {
    const std::unique_ptr<ObjectList> all =
        Cls_DuvProject::GetCachedRecords(prj->GetFactory(), Cls_Hux::kClassIndex, false);
    for (CTObject* o : *all)
      if (auto* h = dynamic_cast<Cls_Hux*>(o); h && h->GetName() == QLatin1String(szName)) return h;
    return nullptr;
  }
  Cls_DuvHuxPlacement* HuxUnit(const QString& szName, Cls_Hux* pModel) {
    Cls_DuvHuxPlacement* h = prj->CreateHuxPlacement();
    prj->AddToCache(h);
    h->SetName(szName);
    if (pModel) h->SetDeviceModel(pModel);
    h->Update();
    return h;
  }
  // An air curtain for the sample door, with a controller of its own, in colour szColor.
  Cls_DuvVelantPlacement* Curtain(const QString& szName, const QString& szColor) {
    Cls_DuvVelantPlacement* v = prj->CreateVelantPlacement();
    prj->AddToCache(v);
    v->SetName(szName);
    v->SetFamily(QStringLiteral("AC"));
    v->SetSelDoorWidth(1500);
    v->SetSelDoorMinHeight(2000);
    v->SetSelColor(szColor);
    v->SetSelHasController(true);
    if (Cls_IndoorUnit* m = Model(SameText(szColor, "Grey") ? "VEL-152" : "VEL-150"))
      v->SetDeviceModel(m);
    v->Update();
    return v;
  }
  int PlacementCount() const { return prj->GetCachedDevicePlacementList()->Count(); }
  template <class P>
  QList<P*> Placements() const {
    QList<P*> list;
    for (CTObject* o : *prj->GetCachedDevicePlacementList())
      if (auto* p = dynamic_cast<P*>(o); p && p->TableIndex() == P::kClassIndex) list << p;
    return list;
  }
  void ShowWindow() {
    win->resize(1200, 700);
    win->DisplayProjectData();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  }
  void SelectAllRows() {
    QTreeWidget* list = win->Lvw_IU;
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(0)).center());
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  }
};

// --- The kind choice ---

TEST_F(OtherDevices, AKindAloneIsChosenWithoutAskingAndNoneGivesNothing) {
  const struct {
    int kinds;
    bool chosen;
    int classId;
  } cases[] = {
      {0, false, 0},
      {kBitHux, true, 227},
      {kBitHydrobox, true, 336},
      {kBitHux | (1 << 6) | (1 << 9), true, 227},  // bits above the six kinds are ignored
      {1 << 7, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kinds);
    Player player({});
    CTDialogRunnerGuard runner(std::ref(player));
    int classId = -1;
    EXPECT_EQ(Kinds::ChooseHuxType(win.get(), c.kinds, classId), c.chosen);
    if (c.chosen) {
      EXPECT_EQ(classId, c.classId);
    }
    EXPECT_EQ(player.shown, 0);
  }
}

// Rux and hydrobox: two buttons in adjacent rows, the dialog four rows shorter than with all
// six kinds; one click on "Hydrobox" chooses 336. Closing the window chooses nothing.
TEST_F(OtherDevices, TwoKindsShowTwoAdjacentButtonsAndOneClickChooses) {
  int fullHeight = 0, rowDistance = 0, firstRow = 0;
  {
    Kinds all(win.get(), 0x3f);
    all.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&all));
    fullHeight = all.height();
    rowDistance = all.Rbn_Rux->y() - all.Rbn_Hux->y();
    firstRow = all.Rbn_Hux->y();
    EXPECT_GT(rowDistance, 0);
    for (QRadioButton* b : all.Buttons()) EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(all.Rbn_Velant->text(), QStringLiteral("Velant air curtain"));
    EXPECT_EQ(all.Rbn_Tovo->toolTip(), QStringLiteral("Insert air handling unit connection boxes"));
  }
  Player player({As<Kinds>([&](Kinds& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Other Device Selection"));
    EXPECT_FALSE(d.BottomPanel()->Btn_OK()->isVisible());
    EXPECT_FALSE(d.BottomPanel()->Btn_Cancel()->isVisible());
    QStringList shown;
    for (QRadioButton* b : d.Buttons())
      if (b->isVisible()) shown << b->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Rux"), QStringLiteral("Hydrobox")}));
    EXPECT_EQ(d.Rbn_Hydrobox->y() - d.Rbn_Rux->y(), rowDistance);
    EXPECT_EQ(d.Rbn_Rux->y(), firstRow);
    EXPECT_EQ(fullHeight - d.height(), 4 * rowDistance);
    ClickKind(d.Rbn_Hydrobox);
  })});
  {
    CTDialogRunnerGuard runner(std::ref(player));
    int classId = 0;
    EXPECT_TRUE(Kinds::ChooseHuxType(win.get(), kBitRux | kBitHydrobox, classId));
    EXPECT_EQ(classId, 336);
    EXPECT_EQ(player.shown, 1);
    EXPECT_FALSE(player.stillOpen);
  }
  Player closer({As<Kinds>([](Kinds& d) { d.close(); })});
  CTDialogRunnerGuard runner(std::ref(closer));
  int classId = 0;
  EXPECT_FALSE(Kinds::ChooseHuxType(win.get(), kBitRux | kBitHydrobox, classId));
}

// --- "Add other devices" ---

// The sample project offers several kinds: the choice is asked, "Hux" opens the Hux dialog in
// its new mode; two units added one after another get their rows, Close drops the third.
TEST_F(OtherDevices, AddOtherDevicesAsksForTheKindAndAddsHuxUnitsOneAfterAnother) {
  ShowWindow();
  ASSERT_TRUE(HeatReclaimUnitsExist);
  const int kinds = win->OtherDeviceKinds();
  ASSERT_TRUE(kinds & kBitHux);
  ASSERT_NE(kinds, kBitHux);
  EXPECT_TRUE(win->Ctl_IU->Btn_AddHux->isVisible());
  EXPECT_TRUE(win->Ctl_IU->Btn_AddHux->isEnabled());
  const int rowsBefore = win->Lvw_IU->topLevelItemCount();
  Player player({As<Kinds>([](Kinds& d) { ClickKind(d.Rbn_Hux); }), As<HuxDlg>([&](HuxDlg& d) {
                   EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Hux Device Selection"));
                   EXPECT_EQ(d.BottomPanel()->Btn_OK()->text(), QStringLiteral("&Add"));
                   EXPECT_EQ(d.BottomPanel()->Btn_Cancel()->text(), QStringLiteral("&Close"));
                   Type(d.Txt_Name, QStringLiteral("Hall HRV"));
                   Choose(d.Cmb_Model, QStringLiteral("HRV-100"));
                   ClickOK(d);
                   EXPECT_TRUE(d.isVisible());
                   EXPECT_EQ(QApplication::focusWidget(), d.Txt_Name);
                   EXPECT_NE(d.Txt_Name->text(), QStringLiteral("Hall HRV"));
                   ClickOK(d);
                   ClickCancel(d);
                 })});
  CTDialogRunnerGuard runner(std::ref(player));
  QTest::mouseClick(win->Ctl_IU->Btn_AddHux, Qt::LeftButton);
  EXPECT_EQ(player.shown, 2);
  const QList<Cls_DuvHuxPlacement*> huxes = Placements<Cls_DuvHuxPlacement>();
  ASSERT_EQ(huxes.size(), 2);
  EXPECT_EQ(huxes[0]->GetName(), QStringLiteral("Hall HRV"));
  EXPECT_EQ(huxes[0]->GetCachedModel(), Hux("HRV-100"));
  // The second took the model chosen last.
  EXPECT_EQ(huxes[1]->GetCachedModel(), Hux("HRV-100"));
  EXPECT_EQ(CTPreferences::Values().huxModel, Hux("HRV-100")->GetID());
  EXPECT_EQ(win->Lvw_IU->topLevelItemCount(), rowsBefore + 2);
  EXPECT_EQ(CTNolraTamberMainImpl::RowPlacement(win->Lvw_IU->topLevelItem(rowsBefore)), huxes[0]);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
}

// "Velant air curtain" opens the air-curtain dialog; closing the kind choice opens nothing.
TEST_F(OtherDevices, AddOtherDevicesOpensTheChosenKindsDialogThroughTheSeam) {
  ShowWindow();
  ASSERT_TRUE(win->OtherDeviceKinds() & (1 << Kinds::kbVelant));
  Player player({As<Kinds>([](Kinds& d) { ClickKind(d.Rbn_Velant); }), As<VelDlg>([](VelDlg& d) {
                   EXPECT_EQ(d.BottomPanel()->Btn_OK()->text(), QStringLiteral("&Add"));
                   ClickCancel(d);
                 }),
                 As<Kinds>([](Kinds& d) { d.close(); })});
  CTDialogRunnerGuard runner(std::ref(player));
  const int before = PlacementCount();
  QTest::mouseClick(win->Ctl_IU->Btn_AddHux, Qt::LeftButton);
  EXPECT_EQ(player.shown, 2);
  EXPECT_EQ(PlacementCount(), before);  // the one prepared was never added
  QTest::mouseClick(win->Ctl_IU->Btn_AddHux, Qt::LeftButton);
  EXPECT_EQ(player.shown, 3);
  // Rux and hydrobox go to their own dialogs' kinds with the project's makers.
  for (const auto& [button, kind] :
       {std::pair{&Kinds::Rbn_Rux, EPlacementDialog::VentilationDevice},
        std::pair{&Kinds::Rbn_Hydrobox, EPlacementDialog::HydroboxPlacement}}) {
    CTScriptedProjectDialogs dialogs;
    Player chooser({As<Kinds>([button = button](Kinds& d) { ClickKind(d.*button); })});
    CTDialogRunnerGuard choose(std::ref(chooser));
    QTest::mouseClick(win->Ctl_IU->Btn_AddHux, Qt::LeftButton);
    ASSERT_EQ(dialogs.placementRequests.size(), 1u);
    EXPECT_EQ(dialogs.placementRequests[0].kind, kind);
    EXPECT_EQ(dialogs.placementRequests[0].placement, nullptr);
    EXPECT_EQ(dialogs.placementRequests[0].project, prj);
    EXPECT_EQ(dialogs.placementRequests[0].owner, win.get());
    EXPECT_TRUE(bool(dialogs.placementRequests[0].maker));
  }
}

// --- The Hux dialog ---

// Only the heat-reclaim units, by name; a new unit takes the model chosen last when listed,
// else the first; a stored model is shown.
TEST_F(OtherDevices, HuxModelsAreTheHeatReclaimUnitsWithTheLastChoicePreselected) {
  const struct {
    const char* what;
    int huxModel;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"the preference listed", Hux("HRV-100")->GetID(), nullptr, "HRV-100"},
      {"the preference not listed", Hux("RUX-080")->GetID(), nullptr, "HRV-050"},
      {"no preference", 0, nullptr, "HRV-050"},
      {"a stored model", Hux("HRV-100")->GetID(), "HRV-050", "HRV-050"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTPreferences::Values().huxModel = c.huxModel;
    Cls_DuvHuxPlacement* stored =
        c.stored ? HuxUnit(QStringLiteral("Stored"), Hux(c.stored)) : nullptr;
    HuxDlg dlg(win.get(), prj, stored);
    dlg.Prepare();
    EXPECT_EQ(Items(dlg.Cmb_Model),
              (QStringList{QStringLiteral("HRV-050"), QStringLiteral("HRV-100")}));
    EXPECT_EQ(dlg.Cmb_Model->currentText(), QLatin1String(c.shown));
    EXPECT_EQ(dlg.IsNew(), stored == nullptr);
  }
}

// An empty name is refused: the message, the name as it was, the dialog open.
TEST_F(OtherDevices, HuxRefusedNameStaysAsItWas) {
  Cls_DuvHuxPlacement* h = HuxUnit(QStringLiteral("Hux 1"), Hux("HRV-050"));
  Player player({As<HuxDlg>([](HuxDlg& d) {
    Type(d.Txt_Name, QStringLiteral("   "));
    ClickOK(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.Txt_Name);
  })});
  CTDialogRunnerGuard runner(std::ref(player));
  EXPECT_FALSE(h->Edit(win.get(), false, prj));
  EXPECT_TRUE(player.stillOpen);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
  EXPECT_EQ(h->GetName(), QStringLiteral("Hux 1"));
  EXPECT_EQ(h->GetCachedModel(), Hux("HRV-050"));
}

// Several units with different models: the list is marked and offers the differing-values
// entry; OK keeps each model; a model chosen goes to all (from the indoor tab's Edit).
TEST_F(OtherDevices, SeveralHuxUnitsKeepDifferingModelsUnlessOneIsChosen) {
  Cls_DuvHuxPlacement* a = HuxUnit(QStringLiteral("A"), Hux("HRV-050"));
  Cls_DuvHuxPlacement* b = HuxUnit(QStringLiteral("B"), Hux("HRV-100"));
  ShowWindow();
  for (bool choose : {false, true}) {
    SCOPED_TRACE(choose);
    Player player({As<HuxDlg>([&](HuxDlg& d) {
      EXPECT_FALSE(d.Txt_Name->isVisible());
      EXPECT_TRUE(d.Pnl_Explain->isVisible());
      if (!choose) {
        EXPECT_TRUE(Ind::IsMarked(d.Cmb_Model));
        EXPECT_TRUE(Ind::IsMarked(d.Lbl_Model));
        EXPECT_EQ(d.Cmb_Model->currentText(), Ind::TextDifferentValues());
        EXPECT_TRUE(d.Cmb_Model->toolTip().contains(QStringLiteral("HRV-050")));
      } else {
        Choose(d.Cmb_Model, QStringLiteral("HRV-100"));
        EXPECT_FALSE(Ind::IsMarked(d.Cmb_Model));
      }
      ClickOK(d);
    })});
    CTDialogRunnerGuard runner(std::ref(player));
    SelectAllRows();
    QTest::mouseClick(win->Ctl_IU->Btn_EditIU, Qt::LeftButton);
    EXPECT_EQ(player.shown, 1);
    EXPECT_FALSE(player.stillOpen);
    EXPECT_EQ(a->GetCachedModel(), Hux(choose ? "HRV-100" : "HRV-050"));
    EXPECT_EQ(b->GetCachedModel(), Hux("HRV-100"));
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
  }
  EXPECT_TRUE(presenter.ShownNumbers().empty());
}

// --- The air-curtain dialog ---

// A new curtain has no stored width: nothing below the family is chosen and the lower lists
// are empty and disabled until the user picks a width, a height and a colour. White comes with
// and without a controller of its own (the box free, unchecked as stored: the model without
// one selects itself; checked: the one with); grey only with one (the box fixed and checked).
// Add puts the curtain into the project and the list; Close drops the next one.
TEST_F(OtherDevices, NewAirCurtainNarrowsStepByStepAndTheOneModelSelectsItself) {
  ShowWindow();
  const int rowsBefore = win->Lvw_IU->topLevelItemCount();
  Player player({As<VelDlg>([&](VelDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Velant Air Curtain Selection"));
    EXPECT_EQ(d.Cmb_IUFam->currentText(), QStringLiteral("AC - Air curtain"));
    EXPECT_EQ(d.Cmb_SelDoorWidth->currentIndex(), -1);
    EXPECT_TRUE(d.Cmb_SelDoorWidth->isEnabled());
    for (QComboBox* c : {d.Cmb_SelDoorHeight, d.Cmb_SelColor, d.Cmb_Model}) {
      EXPECT_EQ(c->count(), 0);
      EXPECT_FALSE(c->isEnabled());
    }
    ClickOK(d);  // nothing chosen yet
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
    EXPECT_TRUE(presenter.ShownBoxes().back().text.contains(QStringLiteral("'Door width'")));
    Choose(d.Cmb_SelDoorWidth, QStringLiteral("1500mm"));
    EXPECT_EQ(d.Cmb_SelDoorHeight->currentIndex(), -1);
    EXPECT_EQ(d.Cmb_SelColor->count(), 0);
    Choose(d.Cmb_SelDoorHeight, QStringLiteral("2000-3000mm"));
    EXPECT_EQ(Items(d.Cmb_SelColor),
              (QStringList{QStringLiteral("Grey"), QStringLiteral("White")}));
    EXPECT_EQ(d.Cmb_Model->count(), 0);
    Choose(d.Cmb_SelColor, QStringLiteral("Grey"));
    EXPECT_FALSE(d.Chb_SelHasController->isEnabled());
    EXPECT_TRUE(d.Chb_SelHasController->isChecked());
    EXPECT_EQ(Items(d.Cmb_Model), QStringList{QStringLiteral("VEL-152")});
    EXPECT_EQ(d.Cmb_Model->currentText(), QStringLiteral("VEL-152"));
    Choose(d.Cmb_SelColor, QStringLiteral("White"));
    EXPECT_TRUE(d.Chb_SelHasController->isEnabled());
    EXPECT_FALSE(d.Chb_SelHasController->isChecked());
    EXPECT_EQ(d.Cmb_Model->currentText(), QStringLiteral("VEL-151"));
    d.Chb_SelHasController->setFocus();
    QTest::keyClick(d.Chb_SelHasController, Qt::Key_Space);
    EXPECT_EQ(Items(d.Cmb_Model), QStringList{QStringLiteral("VEL-150")});
    EXPECT_EQ(d.Cmb_Model->currentText(), QStringLiteral("VEL-150"));
    Type(d.Txt_Name, QStringLiteral("Entrance"));
    Type(d.Cmb_Room->lineEdit(), QStringLiteral("Lobby"));
    ClickOK(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_GE(d.Cmb_Room->findText(QStringLiteral("Lobby")), 0);
    ClickCancel(d);
  })});
  CTDialogRunnerGuard runner(std::ref(player));
  SPlacementDialogRequest req;
  req.kind = EPlacementDialog::VelantPlacement;
  req.owner = win.get();
  req.project = prj;
  EXPECT_EQ(ExecutePlacementDialog(req), 2);
  const QList<Cls_DuvVelantPlacement*> curtains = Placements<Cls_DuvVelantPlacement>();
  ASSERT_EQ(curtains.size(), 1);
  Cls_DuvVelantPlacement* v = curtains[0];
  EXPECT_EQ(v->GetName(), QStringLiteral("Entrance"));
  EXPECT_EQ(v->GetCachedModel(), Model("VEL-150"));
  EXPECT_DOUBLE_EQ(v->GetSelDoorWidth(), 1500);
  EXPECT_DOUBLE_EQ(v->GetSelDoorMinHeight(), 2000);
  EXPECT_EQ(v->GetSelColor(), QStringLiteral("White"));
  EXPECT_TRUE(v->GetSelHasController());
  ASSERT_NE(v->GetRoom(), nullptr);
  EXPECT_EQ(v->GetRoom()->GetName(), QStringLiteral("Lobby"));
  EXPECT_EQ(win->Lvw_IU->topLevelItemCount(), rowsBefore + 1);
}

// An existing curtain shows its stored choices at every step; a stored colour of another
// spelling is found without case.
TEST_F(OtherDevices, AirCurtainShowsEachStepFromItsStoredChoice) {
  Cls_DuvVelantPlacement* v = Curtain(QStringLiteral("Door 1"), QStringLiteral("wHITE"));
  Player player({As<VelDlg>([](VelDlg& d) {
    EXPECT_EQ(d.BottomPanel()->Btn_OK()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d.Cmb_SelDoorWidth->currentText(), QStringLiteral("1500mm"));
    EXPECT_EQ(d.Cmb_SelDoorHeight->currentText(), QStringLiteral("2000-3000mm"));
    EXPECT_EQ(d.Cmb_SelColor->currentText(), QStringLiteral("White"));
    EXPECT_EQ(d.Cmb_Model->currentText(), QStringLiteral("VEL-150"));
    ClickOK(d);
  })});
  CTDialogRunnerGuard runner(std::ref(player));
  EXPECT_TRUE(v->Edit(win.get(), false, prj));
  EXPECT_EQ(v->GetSelColor(), QStringLiteral("White"));
  EXPECT_TRUE(presenter.ShownNumbers().empty());
}

// Several curtains with different colours: the colour list offers the differing-values
// entry, the model list stays empty and OK is refused for "Model" until a colour is chosen.
TEST_F(OtherDevices, SeveralCurtainsWithDifferentColoursNeedAColourBeforeOK) {
  Cls_DuvVelantPlacement* a = Curtain(QStringLiteral("A"), QStringLiteral("White"));
  Cls_DuvVelantPlacement* b = Curtain(QStringLiteral("B"), QStringLiteral("Grey"));
  ShowWindow();
  Player player({As<VelDlg>([&](VelDlg& d) {
    EXPECT_TRUE(d.Pnl_Explain->isVisible());
    EXPECT_FALSE(d.Cmb_Room->isVisible());
    EXPECT_EQ(d.Cmb_SelColor->currentText(), Ind::TextDifferentValues());
    EXPECT_TRUE(Ind::IsMarked(d.Cmb_SelColor));
    EXPECT_TRUE(Ind::IsMarked(d.Lbl_SelColor));
    EXPECT_FALSE(Ind::IsMarked(d.Cmb_SelDoorWidth));
    EXPECT_EQ(d.Cmb_Model->count(), 0);
    ClickOK(d);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
    EXPECT_TRUE(presenter.ShownBoxes().back().text.contains(QStringLiteral("'Model'")));
    Choose(d.Cmb_SelColor, QStringLiteral("White"));
    EXPECT_EQ(d.Cmb_SelColor->findText(Ind::TextDifferentValues()), -1);
    EXPECT_FALSE(Ind::IsMarked(d.Cmb_SelColor));
    EXPECT_EQ(d.Cmb_Model->currentText(), QStringLiteral("VEL-150"));
    ClickOK(d);
  })});
  CTDialogRunnerGuard runner(std::ref(player));
  SelectAllRows();
  QTest::mouseClick(win->Ctl_IU->Btn_EditIU, Qt::LeftButton);
  EXPECT_EQ(player.shown, 1);
  EXPECT_FALSE(player.stillOpen);
  EXPECT_EQ(a->GetSelColor(), QStringLiteral("White"));
  EXPECT_EQ(b->GetSelColor(), QStringLiteral("White"));
  EXPECT_EQ(b->GetCachedModel(), Model("VEL-150"));
  EXPECT_EQ(a->GetName(), QStringLiteral("A"));
  EXPECT_EQ(b->GetName(), QStringLiteral("B"));
}

// The room as in the indoor dialog, without requirements: a room of one curtain is renamed;
// in a shared room a new name asks 10484, Yes gives a new room, No renames the shared one;
// choosing another room moves the curtain there.
TEST_F(OtherDevices, AirCurtainRoomIsRenamedNewOrChosen) {
  for (int answer : {TBaseMsg::idYes, TBaseMsg::idNo}) {
    SCOPED_TRACE(answer);
    Cls_DuvVelantPlacement* a = Curtain(QStringLiteral("A"), QStringLiteral("White"));
    Cls_DuvVelantPlacement* b = Curtain(QStringLiteral("B"), QStringLiteral("White"));
    Cls_DuvRoom* shared = a->GetRoom();
    shared->SetName(QStringLiteral("Hall"));
    shared->Update();
    // b joins a's room.
    dialogplay::MoveToRoom(b, shared);
    presenter.Clear();
    presenter.QueueResult(answer);
    const QString porch = QStringLiteral("Porch %1").arg(answer);
    Player player({As<VelDlg>([&](VelDlg& d) {
      EXPECT_EQ(d.Cmb_Room->currentText(), QStringLiteral("Hall"));
      Type(d.Cmb_Room->lineEdit(), porch);
      ClickOK(d);
    })});
    CTDialogRunnerGuard runner(std::ref(player));
    EXPECT_TRUE(b->Edit(win.get(), false, prj));
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10484});
    EXPECT_EQ(b->GetRoom()->GetName(), porch);
    if (answer == TBaseMsg::idYes) {
      EXPECT_NE(b->GetRoom(), shared);
      EXPECT_EQ(shared->GetName(), QStringLiteral("Hall"));
      EXPECT_FALSE(shared->GetIndoorDevices()->Contains(b));
    } else {
      EXPECT_EQ(b->GetRoom(), shared);
      EXPECT_EQ(a->GetRoom()->GetName(), porch);
    }
  }
  // Choosing the other curtain's room moves this one there, asking nothing.
  Cls_DuvVelantPlacement* c = Curtain(QStringLiteral("C"), QStringLiteral("White"));
  Cls_DuvRoom* porch = Placements<Cls_DuvVelantPlacement>()[1]->GetRoom();
  ASSERT_EQ(porch->GetName(), QStringLiteral("Porch %1").arg(TBaseMsg::idYes));
  presenter.Clear();
  Player player({As<VelDlg>([&](VelDlg& d) {
    Choose(d.Cmb_Room, porch->GetName());
    ClickOK(d);
  })});
  CTDialogRunnerGuard runner(std::ref(player));
  EXPECT_TRUE(c->Edit(win.get(), false, prj));
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(c->GetRoom(), porch);
  EXPECT_TRUE(porch->GetIndoorDevices()->Contains(c));
}

}  // namespace

// --- The user's check ---

TEST(UserCheck, TheOtherDeviceKindsHuxAndAirCurtainDialogs) {
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  {
    CTNolraTamberMainImpl win;
    win.StartWithFactory(db.factory.get(), QString());
    Cls_DuvProject* prj = win.Project();
    ASSERT_NE(prj, nullptr);
    {
      TFrmChooseHuxSeries kinds(&win, win.OtherDeviceKinds());
      const QString file = usercheck::KeepPicture(&kinds, QStringLiteral("other-device-kinds"));
      if (usercheck::KeepsPictures()) {
        EXPECT_FALSE(file.isEmpty());
      }
    }
    {
      TDlgDuvHuxPlacement hux(&win, prj, nullptr);
      const QString file = usercheck::KeepPicture(&hux, QStringLiteral("hux-dialog"));
      if (usercheck::KeepsPictures()) {
        EXPECT_FALSE(file.isEmpty());
      }
    }
    {
      Cls_DuvVelantPlacement* v = prj->CreateVelantPlacement();
      prj->AddToCache(v);
      v->SetName(QStringLiteral("Entrance"));
      v->SetFamily(QStringLiteral("AC"));
      v->SetSelDoorWidth(1500);
      v->SetSelDoorMinHeight(2000);
      v->SetSelColor(QStringLiteral("White"));
      v->Update();
      TDlgDuvVelantPlacement curtain(&win, prj, v);
      const QString file = usercheck::KeepPicture(&curtain, QStringLiteral("air-curtain-dialog"));
      if (usercheck::KeepsPictures()) {
        EXPECT_FALSE(file.isEmpty());
      }
    }
  }
  ClearCatalogCache();
}
