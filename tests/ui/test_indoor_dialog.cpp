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
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/TAir.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/DimValue.h"
#include "catalog/IndoorUnit.h"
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
#include "ui/DlgDuvIndPlacement.h"
#include "ui/Explain.h"
#include "ui/MainWindow.h"
#include "ui/ProjectDialogFactory.h"

namespace {

using Dlg = TDlgDuvIndPlacement;
using dialogplay::ClickCancel;
using dialogplay::ClickOK;
using dialogplay::Toggle;
using dialogplay::Type;

class IndoorDialog : public dialogplay::DialogWindowTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadCatalogue());
    InstallProjectDialogs();
    CTPreferences::Values().indCondType = 0;
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    prj->SetAllIndoorsHaveGroupAddress(true);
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
  static void Move(Cls_DuvIndPlacement* u, Cls_DuvRoom* pRoom) { dialogplay::MoveToRoom(u, pRoom); }

  // Runs the dialog of the placement's Edit, pPlay playing the user on the shown dialog.
  int Edit(Cls_DuvIndPlacement* u, const std::function<void(Dlg&)>& pPlay) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    return u->Edit(win.get(), false, prj) ? 1 : 2;
  }
  int Play(TBasicDialog& d, const std::function<void(Dlg&)>& pPlay) {
    return dialogplay::Play(d, pPlay, stillOpen);
  }
  int EditSeveral(const QList<Cls_DuvIndPlacement*>& units,
                  const std::function<void(Dlg&)>& pPlay) {
    ObjectList list;
    for (auto* u : units) list.Add(u);
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    return Dlg::EditMultiple(win.get(), &list, prj) ? 1 : 2;
  }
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

// --- Several units ---

// Two units with differing cooling DBT and RH, in both humidity modes: the differing values are
// maroon with the first unit's value in the hint; untouched they stay as they were on every
// unit, while a touched value goes to both.
TEST_F(IndoorDialog, SeveralUnitsMarkDifferingValuesAndWriteOnlyTouchedOnes) {
  for (int condType : {0, 1}) {
    SCOPED_TRACE(condType);
    CTPreferences::Values().indCondType = condType;
    Cls_DuvIndPlacement* a = Unit(QStringLiteral("A"), 26, 50, 3);
    Cls_DuvIndPlacement* b = Unit(QStringLiteral("B"), 24, 40, 5);
    const QString firstValue =
        TBaseMsg::GetUnicodeString(10491, QStringList{QStringLiteral("26.0")});
    const int code = EditSeveral({a, b}, [&](Dlg& d) {
      EXPECT_FALSE(d.Txt_Name->isVisible());
      EXPECT_FALSE(d.Cmb_Room->isVisible());
      EXPECT_TRUE(d.Pnl_Explain->isVisible());
      EXPECT_TRUE(d.IsMarked(d.Txt_CoolIndoorTemp));
      EXPECT_EQ(d.Txt_CoolIndoorTemp->palette().color(QPalette::Text), QColor(128, 0, 0));
      EXPECT_TRUE(d.Txt_CoolIndoorTemp->EditField()->toolTip().endsWith(firstValue));
      EXPECT_TRUE(d.IsMarked(d.Txt_CoolIndoorRH));
      EXPECT_TRUE(d.IsMarked(d.Txt_CoolIndoorTempWBT));
      EXPECT_TRUE(d.IsMarked(d.Txt_CoolCapReqTotal));
      EXPECT_FALSE(d.IsMarked(d.Txt_HeatIndoorTemp));
      EXPECT_FALSE(d.IsMarked(d.Txt_HeatCapReq));
      EXPECT_EQ(d.Txt_CoolIndoorRH->isVisible(), condType == 0);
      EXPECT_EQ(d.Txt_CoolIndoorTempWBT->isVisible(), condType == 1);
      // The heating requirement is touched (typed), the total is typed and then left.
      Type(d.Txt_HeatCapReq, QStringLiteral("2"));
      EXPECT_FALSE(d.IsMarked(d.Txt_HeatCapReq));
      ClickOK(d);
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(presenter.ShownNumbers().empty());
    EXPECT_DOUBLE_EQ(a->GetIUCoolIndoorTemp(), 26);
    EXPECT_DOUBLE_EQ(b->GetIUCoolIndoorTemp(), 24);
    EXPECT_DOUBLE_EQ(a->GetIUCoolIndoorRH(), 50);
    EXPECT_DOUBLE_EQ(b->GetIUCoolIndoorRH(), 40);
    EXPECT_DOUBLE_EQ(a->GetIUCoolCapReqTotal(), 3);
    EXPECT_DOUBLE_EQ(b->GetIUCoolCapReqTotal(), 5);
    EXPECT_DOUBLE_EQ(a->GetIUHeatCapReq(), 2);
    EXPECT_DOUBLE_EQ(b->GetIUHeatCapReq(), 2);
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
    EXPECT_EQ(b->GetName(), QStringLiteral("B"));
  }
}

// A typed cooling DBT goes to both units; in the WBT mode the humidity stays each unit's own
// (the WBT control keeps its mark), in the RH mode a typed RH goes to both.
TEST_F(IndoorDialog, SeveralUnitsTakeATypedDbtAndHumidity) {
  for (int condType : {0, 1}) {
    SCOPED_TRACE(condType);
    CTPreferences::Values().indCondType = condType;
    Cls_DuvIndPlacement* a = Unit(QStringLiteral("A"), 26, 50, 3);
    Cls_DuvIndPlacement* b = Unit(QStringLiteral("B"), 24, 40, 3);
    EXPECT_EQ(EditSeveral({a, b},
                          [&](Dlg& d) {
                            Type(d.Txt_CoolIndoorTemp, QStringLiteral("27"));
                            if (condType == 0) Type(d.Txt_CoolIndoorRH, QStringLiteral("45"));
                            ClickOK(d);
                            if (condType == 1) {
                              EXPECT_TRUE(d.IsMarked(d.Txt_CoolIndoorTempWBT));
                            }
                          }),
              1);
    for (auto* u : {a, b}) EXPECT_DOUBLE_EQ(u->GetIUCoolIndoorTemp(), 27);
    EXPECT_DOUBLE_EQ(a->GetIUCoolIndoorRH(), condType == 0 ? 45 : 50);
    EXPECT_DOUBLE_EQ(b->GetIUCoolIndoorRH(), condType == 0 ? 45 : 40);
  }
}

// Differing check boxes are grayed and stay unchanged; a differing family shows the entry
// "--- different values ---", which goes once another family is chosen.
TEST_F(IndoorDialog, SeveralUnitsGrayDifferingBoxesAndOfferTheDifferingEntry) {
  Cls_DuvIndPlacement* a = Unit(QStringLiteral("A"), 26, 50, 3);
  Cls_DuvIndPlacement* b = Unit(QStringLiteral("B"), 26, 50, 3);
  b->SetFamily(QStringLiteral("WM"));
  b->GetRoom()->SetRoomUseDeviations(true);
  b->SetHasGroupAddress(false);
  b->Update();
  a->SetHasGroupAddress(true);
  a->Update();
  prj->SetDeviationCT(-10);
  prj->SetAllIndoorsHaveGroupAddress(false);
  const QString entry =
      QStringLiteral("--- ") + TBaseMsg::GetUnicodeString(10496) + QStringLiteral(" ---");
  EXPECT_EQ(Dlg::TextDifferentValues(), entry);
  EXPECT_EQ(
      EditSeveral({a, b},
                  [&](Dlg& d) {
                    EXPECT_EQ(d.Chb_UseDeviations->checkState(), Qt::PartiallyChecked);
                    EXPECT_TRUE(d.Grp_Communication->isVisible());
                    EXPECT_EQ(d.Chb_HasGroupAddress->checkState(), Qt::PartiallyChecked);
                    EXPECT_TRUE(d.Chb_UseDeviations->toolTip().endsWith(TBaseMsg::GetUnicodeString(
                        10491, QStringList{TBaseMsg::GetUnicodeString(10498)})));
                    EXPECT_EQ(d.Cmb_IUFam->currentText(), entry);
                    EXPECT_TRUE(d.IsMarked(d.Cmb_IUFam));
                    EXPECT_TRUE(d.IsMarked(d.Lbl_IUFam));
                    ClickOK(d);
                  }),
      1);
  EXPECT_FALSE(a->GetIUUseDeviations());
  EXPECT_TRUE(b->GetIUUseDeviations());
  EXPECT_TRUE(a->GetHasGroupAddress());
  EXPECT_FALSE(b->GetHasGroupAddress());
  EXPECT_EQ(a->GetFamily(), QStringLiteral("CS"));
  EXPECT_EQ(b->GetFamily(), QStringLiteral("WM"));
  // Another family chosen with the keyboard: the entry leaves the list, both units take it.
  EXPECT_EQ(EditSeveral({a, b},
                        [&](Dlg& d) {
                          d.Cmb_IUFam->setFocus();
                          const int before = d.Cmb_IUFam->count();
                          QTest::keyClick(d.Cmb_IUFam, Qt::Key_End);
                          EXPECT_EQ(d.Cmb_IUFam->count(), before - 1);
                          EXPECT_EQ(d.Cmb_IUFam->findText(entry), -1);
                          EXPECT_FALSE(d.IsMarked(d.Cmb_IUFam));
                          ClickOK(d);
                        }),
            1);
  EXPECT_EQ(a->GetFamily(), b->GetFamily());
  EXPECT_NE(a->GetFamily(), QStringLiteral("CS"));
}

// --- The checks ---

// Each refusal names the value, focuses its control, keeps the dialog open and changes
// nothing; the checks run in their order (the first failing one is shown alone).
TEST_F(IndoorDialog, ChecksRefuseInTheirOrderAndKeepTheDialogOpen) {
  const struct {
    const char* what;
    int condType;
    std::function<void(Dlg&)> enter;
    int msgNr;
    const char* text;  // part of the message
    std::function<QWidget*(Dlg&)> focus;
  } cases[] = {
      {"no model chosen by hand", 0, [](Dlg& d) { Toggle(d.Chb_Manual); }, 5012, "'FCU'",
       [](Dlg& d) -> QWidget* { return d.Cmb_Model; }},
      {"DBT too high, RH too low: DBT first", 0,
       [](Dlg& d) {
         Type(d.Txt_CoolIndoorTemp, QStringLiteral("40"));
         Type(d.Txt_CoolIndoorRH, QStringLiteral("5"));
       },
       5011, "DBT > 32", [](Dlg& d) -> QWidget* { return d.Txt_CoolIndoorTemp->EditField(); }},
      {"RH too low", 0, [](Dlg& d) { Type(d.Txt_CoolIndoorRH, QStringLiteral("5")); }, 5011,
       "RH % < 10", [](Dlg& d) -> QWidget* { return d.Txt_CoolIndoorRH->EditField(); }},
      {"WBT too high", 1, [](Dlg& d) { Type(d.Txt_CoolIndoorTempWBT, QStringLiteral("30")); }, 5011,
       "WBT > 24", [](Dlg& d) -> QWidget* { return d.Txt_CoolIndoorTempWBT->EditField(); }},
      {"WBT above the DBT", 1,
       [](Dlg& d) {
         Type(d.Txt_CoolIndoorTemp, QStringLiteral("20"));
         Type(d.Txt_CoolIndoorTempWBT, QStringLiteral("23"));
       },
       10398, "20.0", [](Dlg& d) -> QWidget* { return d.Txt_CoolIndoorTempWBT->EditField(); }},
      {"total too high", 0, [](Dlg& d) { Type(d.Txt_CoolCapReqTotal, QStringLiteral("600")); },
       5011, "Required total capacity > 500",
       [](Dlg& d) -> QWidget* { return d.Txt_CoolCapReqTotal->EditField(); }},
      {"heating DBT too low", 0, [](Dlg& d) { Type(d.Txt_HeatIndoorTemp, QStringLiteral("10")); },
       5011, "DBT < 16", [](Dlg& d) -> QWidget* { return d.Txt_HeatIndoorTemp->EditField(); }},
      {"no requirement", 0, [](Dlg& d) { Type(d.Txt_CoolCapReqTotal, QStringLiteral("0")); }, 10427,
       "At least one required capacity",
       [](Dlg& d) -> QWidget* { return d.Txt_CoolCapReqTotal->EditField(); }},
  };
  Cls_DuvIndPlacement* u = Unit(QStringLiteral("Ind 1"), 26, 50, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTPreferences::Values().indCondType = c.condType;
    presenter.Clear();
    QWidget* focused = nullptr;
    Edit(u, [&](Dlg& d) {
      Type(d.Txt_Name, QStringLiteral("Renamed"));
      c.enter(d);
      ClickOK(d);
      focused = QApplication::focusWidget() == c.focus(d) ? c.focus(d) : nullptr;
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(focused, nullptr);
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{c.msgNr});
    EXPECT_TRUE(presenter.Last().text.contains(QString::fromUtf8(c.text)))
        << presenter.Last().text.toStdString();
    EXPECT_EQ(u->GetName(), QStringLiteral("Ind 1"));
    EXPECT_DOUBLE_EQ(u->GetIUCoolIndoorTemp(), 26);
    EXPECT_DOUBLE_EQ(u->GetIUCoolCapReqTotal(), 3);
    EXPECT_FALSE(u->GetIUManualSelect());
  }
}

// A manual unit needs no requirement; a new unit switched to manual shows 0 for all three and
// back to automatic the loaded ones again.
TEST_F(IndoorDialog, ManualSelectionNeedsNoRequirement) {
  Cls_DuvIndPlacement* u = Unit(QStringLiteral("Ind 1"), 26, 50, 0);
  EXPECT_EQ(Edit(u,
                 [&](Dlg& d) {
                   Toggle(d.Chb_Manual);
                   EXPECT_TRUE(d.Cmb_Model->isVisible());
                   EXPECT_FALSE(d.Lbl_Model->isVisible());
                   EXPECT_FALSE(d.Txt_CoolCapReqTotal->isVisible());
                   // Nothing chosen yet: the model is asked for, then chosen.
                   ClickOK(d);
                   EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{5012});
                   d.Cmb_Model->setFocus();
                   QTest::keyClick(d.Cmb_Model, Qt::Key_Down);
                   EXPECT_GE(d.Cmb_Model->currentIndex(), 0);
                   EXPECT_TRUE(d.Btn_SelOptions->isEnabled());
                   presenter.Clear();
                   ClickOK(d);
                 }),
            1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_TRUE(u->GetIUManualSelect());
  EXPECT_NE(u->GetCachedModel(), nullptr);
}

// --- Rooms ---

TEST_F(IndoorDialog, MovingIntoAnotherRoomSharesTheRequirements) {
  // Room A: two cooling units sharing 10 kW; room B: one unit with 4 kW.
  Cls_DuvIndPlacement* a1 = Unit(QStringLiteral("A1"), 26, 50, 10);
  Cls_DuvRoom* roomA = a1->GetRoom();
  roomA->SetName(QStringLiteral("Room A"));
  Cls_DuvIndPlacement* a2 = Unit(QStringLiteral("A2"), 26, 50, 10, roomA);
  roomA->SetRoomHeatCapReq(6);
  Cls_DuvIndPlacement* b1 = Unit(QStringLiteral("B1"), 26, 50, 4);
  b1->GetRoom()->SetName(QStringLiteral("Room B"));
  b1->Update();
  roomA->SetRoomCoolCapReqTotal(10);
  roomA->Update();
  Cls_DuvRoom* roomB = b1->GetRoom();
  EXPECT_EQ(Edit(a1,
                 [&](Dlg& d) {
                   EXPECT_EQ(d.Cmb_Room->currentText(), QStringLiteral("Room A"));
                   d.Cmb_Room->setFocus();
                   QTest::keyClick(d.Cmb_Room, Qt::Key_Down);
                   EXPECT_EQ(d.Cmb_Room->currentText(), QStringLiteral("Room B"));
                   ClickOK(d);
                 }),
            1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_EQ(a1->GetRoom(), roomB);
  EXPECT_EQ(a2->GetRoom(), roomA);
  // The old room: c = 1 left, c / (c + 1); the heating likewise.
  EXPECT_DOUBLE_EQ(roomA->GetRoomCoolCapReqTotal(), 5);
  EXPECT_DOUBLE_EQ(roomA->GetRoomHeatCapReq(), 3);
  // The new room has two providers now: the dialog's values added to its own.
  EXPECT_DOUBLE_EQ(roomB->GetRoomCoolCapReqTotal(), 14);
  EXPECT_EQ(roomB->GetIndoorDevices()->Count(), 2);
}

// A typed name in a room of several units asks whether to make a new room: Yes splits the unit
// off with (c - 1) / c left in the old room and the new room's share the entered value / c;
// No renames the room for all its units.
TEST_F(IndoorDialog, ATypedRoomNameAsksForANewRoomOrARename) {
  for (int answer : {TBaseMsg::idYes, TBaseMsg::idNo}) {
    SCOPED_TRACE(answer);
    Cls_DuvIndPlacement* u1 = Unit(QStringLiteral("U1"), 26, 50, 30);
    Cls_DuvRoom* room = u1->GetRoom();
    room->SetName(QStringLiteral("Hall"));
    room->Update();
    Cls_DuvIndPlacement* u2 = Unit(QStringLiteral("U2"), 26, 50, 30, room);
    Cls_DuvIndPlacement* u3 = Unit(QStringLiteral("U3"), 26, 50, 30, room);
    room->SetRoomCoolCapReqTotal(30);
    room->Update();
    // (A name of a listed room picks that room: each round types a name of its own.)
    const QString annex = QStringLiteral("Annex %1").arg(answer);
    presenter.Clear();
    presenter.QueueResult(answer);
    EXPECT_EQ(Edit(u1,
                   [&](Dlg& d) {
                     Type(d.Cmb_Room->lineEdit(), annex);
                     ClickOK(d);
                   }),
              1);
    EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10484});
    if (answer == TBaseMsg::idYes) {
      ASSERT_NE(u1->GetRoom(), room);
      EXPECT_EQ(u1->GetRoom()->GetName(), annex);
      EXPECT_EQ(u1->GetRoom()->GetIndoorDevices()->Count(), 1);
      EXPECT_EQ(room->GetName(), QStringLiteral("Hall"));
      // c = 2 providers left.
      EXPECT_DOUBLE_EQ(room->GetRoomCoolCapReqTotal(), 15);
      EXPECT_DOUBLE_EQ(u1->GetRoom()->GetRoomCoolCapReqTotal(), 15);
    } else {
      EXPECT_EQ(u1->GetRoom(), room);
      EXPECT_EQ(room->GetName(), annex);
      EXPECT_DOUBLE_EQ(room->GetRoomCoolCapReqTotal(), 30);
    }
    EXPECT_EQ(u2->GetRoom(), room);
    EXPECT_EQ(u3->GetRoom(), room);
  }
}

// The unit left its room with no provider of capacity behind (the other device has none): the
// old room keeps its requirement and the new room takes the entered value whole.
TEST_F(IndoorDialog, ARoomLeftWithoutAProviderKeepsItsRequirement) {
  Cls_DuvIndPlacement* u = Unit(QStringLiteral("U1"), 26, 50, 8);
  Cls_DuvRoom* room = u->GetRoom();
  room->SetName(QStringLiteral("Hall"));
  room->Update();
  Cls_DuvRuxPlacement* rux = prj->CreateRuxPlacement();
  prj->AddToCache(rux);
  Move(rux, room);
  ASSERT_EQ(room->NumberOfCapacityProviders(true), 1);
  presenter.QueueResult(TBaseMsg::idYes);
  EXPECT_EQ(Edit(u,
                 [&](Dlg& d) {
                   Type(d.Cmb_Room->lineEdit(), QStringLiteral("Annex"));
                   ClickOK(d);
                 }),
            1);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10484});
  ASSERT_NE(u->GetRoom(), room);
  EXPECT_DOUBLE_EQ(room->GetRoomCoolCapReqTotal(), 8);
  EXPECT_DOUBLE_EQ(u->GetRoom()->GetRoomCoolCapReqTotal(), 8);
  EXPECT_EQ(rux->GetRoom(), room);
}

// --- New units ---

// Add, Add, Close: the two units added are in the project and the indoor list, named in
// sequence; the third, prepared after the last Add, is gone from the database with its room.
TEST_F(IndoorDialog, AddAddCloseKeepsTwoUnitsAndRemovesThePreparedThird) {
  std::unique_ptr<ObjectList> roomsStored = prj->GetAllDuvRoom();
  const int roomsBefore = roomsStored->Count();
  ObjectList::ReleaseList(roomsStored);
  QStringList names;
  CTDialogRunnerGuard runner([&](TBasicDialog& base) {
    return Play(base, [&](Dlg& d) {
      EXPECT_TRUE(d.IsNew());
      EXPECT_EQ(d.BottomPanel()->Btn_OK()->text(), QStringLiteral("&Add"));
      EXPECT_EQ(d.BottomPanel()->Btn_OK()->toolTip(), QStringLiteral("Add an indoor unit"));
      EXPECT_EQ(d.BottomPanel()->Btn_Cancel()->text(), QStringLiteral("&Close"));
      EXPECT_EQ(d.Cmb_Room->currentText(), QString());
      Type(d.Txt_CoolCapReqTotal, QStringLiteral("2.5"));
      for (int i = 0; i < 2; ++i) {
        names << d.Txt_Name->text();
        ClickOK(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.Txt_Name);
      }
      names << d.Txt_Name->text();
      ClickCancel(d);
    });
  });
  SPlacementDialogRequest req;
  req.kind = EPlacementDialog::IndPlacement;
  req.owner = win.get();
  req.project = prj;
  req.maker = [this] { return prj->CreateIndPlacement(); };
  EXPECT_EQ(ExecutePlacementDialog(req), 2);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  ASSERT_EQ(names.size(), 3);
  const QString pfx = CTPreferences::Values().dftPfxIU;
  EXPECT_EQ(names, (QStringList{pfx + u'1', pfx + u'2', pfx + u'3'}));
  const std::unique_ptr<ObjectList> all = prj->GetAllIndPlacementSorted();
  ASSERT_EQ(all->Count(), 2);
  EXPECT_EQ(all->ItemAs<Cls_DuvIndPlacement>(0)->GetName(), names[0]);
  EXPECT_EQ(all->ItemAs<Cls_DuvIndPlacement>(1)->GetName(), names[1]);
  EXPECT_DOUBLE_EQ(all->ItemAs<Cls_DuvIndPlacement>(1)->GetIUCoolCapReqTotal(), 2.5);
  ASSERT_NE(win->Lvw_IU, nullptr);
  EXPECT_EQ(win->Lvw_IU->topLevelItemCount(), 2);
  // In the database: two placements, and only their rooms beside what was there.
  std::unique_ptr<ObjectList> stored = prj->GetAllDuvDevicePlacement();
  EXPECT_EQ(stored->Count(), 2);
  ObjectList::ReleaseList(stored);
  stored = prj->GetAllDuvRoom();
  EXPECT_EQ(stored->Count(), roomsBefore + 2);
  ObjectList::ReleaseList(stored);
  EXPECT_EQ(prj->GetCachedDevicePlacementList()->Count(), 2);
}

// Several automatic units whose rooms have no names show the requirements; one named room
// among them hides them, and the requirements stay each room's own.
TEST_F(IndoorDialog, ANamedRoomAmongSeveralUnitsHidesTheRequirements) {
  Cls_DuvIndPlacement* a = Unit(QStringLiteral("A"), 26, 50, 3);
  Cls_DuvIndPlacement* b = Unit(QStringLiteral("B"), 26, 50, 5);
  EXPECT_EQ(EditSeveral({a, b},
                        [&](Dlg& d) {
                          EXPECT_TRUE(d.Txt_CoolCapReqTotal->isVisible());
                          ClickCancel(d);
                        }),
            2);
  b->GetRoom()->SetName(QStringLiteral("Lobby"));
  b->Update();
  EXPECT_EQ(EditSeveral({a, b},
                        [&](Dlg& d) {
                          EXPECT_FALSE(d.Txt_CoolCapReqTotal->isVisible());
                          EXPECT_FALSE(d.Txt_CoolCapReqSensible->isVisible());
                          EXPECT_FALSE(d.Txt_HeatCapReq->isVisible());
                          Type(d.Txt_HeatIndoorTemp, QStringLiteral("21"));
                          ClickOK(d);
                        }),
            1);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  EXPECT_DOUBLE_EQ(a->GetIUCoolCapReqTotal(), 3);
  EXPECT_DOUBLE_EQ(b->GetIUCoolCapReqTotal(), 5);
  for (auto* u : {a, b}) EXPECT_DOUBLE_EQ(u->GetIUHeatIndoorTemp(), 21);
}

// Technical cooling is offered by the preference; its button explains it (page 1) and the
// box is written to the unit.
TEST_F(IndoorDialog, TechnicalCoolingIsOfferedByThePreference) {
  Cls_DuvIndPlacement* u = Unit(QStringLiteral("A"), 26, 50, 3);
  EXPECT_EQ(Edit(u, [&](Dlg& d) { EXPECT_FALSE(d.Chb_TechCooling->isVisible()); }), 2);
  CTPreferences::Values().canUseTechCool = true;
  QStringList explained;
  CTDialogRunnerGuard runner([&](TBasicDialog& base) {
    if (!dynamic_cast<Dlg*>(&base)) {
      explained << base.windowTitle();
      return 1;
    }
    return Play(base, [&](Dlg& d) {
      EXPECT_TRUE(d.Chb_TechCooling->isVisible());
      EXPECT_TRUE(d.Btn_TechCooling->isVisible());
      QTest::mouseClick(d.Btn_TechCooling, Qt::LeftButton);
      Toggle(d.Chb_TechCooling);
      ClickOK(d);
    });
  });
  EXPECT_TRUE(u->Edit(win.get(), false, prj));
  EXPECT_EQ(explained, QStringList{TFrm_Explain::TopicTitle(1)});
  EXPECT_TRUE(u->GetTechCooling());
}

// A new unit switched to manual selection shows no requirement and needs none; back on
// automatic the loaded requirements return.
TEST_F(IndoorDialog, ANewManualUnitStartsWithoutRequirements) {
  CTPreferences::Values().coolLoadT = 4;
  CTPreferences::Values().capForMan = true;
  CTDialogRunnerGuard runner([&](TBasicDialog& base) {
    return Play(base, [&](Dlg& d) {
      EXPECT_EQ(d.Txt_CoolCapReqTotal->EditField()->text(), QStringLiteral("4.0"));
      Toggle(d.Chb_Manual);
      EXPECT_EQ(d.Txt_CoolCapReqTotal->GetValue(), 0);
      Toggle(d.Chb_Manual);
      EXPECT_EQ(d.Txt_CoolCapReqTotal->GetValue(), 4);
      Toggle(d.Chb_Manual);
      d.Cmb_Model->setFocus();
      QTest::keyClick(d.Cmb_Model, Qt::Key_Down);
      ClickOK(d);
      ClickCancel(d);
    });
  });
  SPlacementDialogRequest req;
  req.owner = win.get();
  req.project = prj;
  req.maker = [this] { return prj->CreateIndPlacement(); };
  ExecutePlacementDialog(req);
  EXPECT_TRUE(presenter.ShownNumbers().empty());
  const std::unique_ptr<ObjectList> all = prj->GetAllIndPlacementSorted();
  ASSERT_EQ(all->Count(), 1);
  auto* added = all->ItemAs<Cls_DuvIndPlacement>(0);
  EXPECT_TRUE(added->GetIUManualSelect());
  EXPECT_DOUBLE_EQ(added->GetIUCoolCapReqTotal(), 0);
  EXPECT_NE(added->GetCachedModel(), nullptr);
}

// --- Models and options ---

// Several manual units of different sizes given a new family, the model left at the
// differing-values entry: each takes the model of the new family of its own size, or the
// family's smallest.
TEST_F(IndoorDialog, ANewFamilyForSeveralManualUnitsKeepsEachUnitsSize) {
  Cls_DuvIndPlacement* a = Unit(QStringLiteral("A"), 26, 50, 0);
  Cls_DuvIndPlacement* b = Unit(QStringLiteral("B"), 26, 50, 0);
  for (auto [u, model] : {std::pair{a, "CSA25"}, std::pair{b, "CSA100"}}) {
    u->SetIUManualSelect(true);
    ASSERT_NE(Model(model), nullptr);
    u->SetDeviceModel(Model(model));
    u->Update();
  }
  EXPECT_EQ(EditSeveral({a, b},
                        [&](Dlg& d) {
                          EXPECT_EQ(d.Cmb_Model->currentText(), Dlg::TextDifferentValues());
                          EXPECT_TRUE(d.IsMarked(d.Cmb_Model));
                          EXPECT_TRUE(d.IsMarked(d.Lbl_CModel));
                          d.Cmb_IUFam->setFocus();
                          QTest::keyClick(d.Cmb_IUFam, Qt::Key_W);
                          ASSERT_TRUE(d.Cmb_IUFam->currentText().startsWith(u"WM"));
                          EXPECT_EQ(d.Cmb_Model->currentText(), Dlg::TextDifferentValues());
                          ClickOK(d);
                        }),
            1);
  ASSERT_NE(a->GetCachedModel(), nullptr);
  ASSERT_NE(b->GetCachedModel(), nullptr);
  EXPECT_EQ(a->GetFamily(), QStringLiteral("WM"));
  EXPECT_EQ(a->GetCachedModel()->GetName(), QStringLiteral("WMA25"));
  EXPECT_EQ(b->GetCachedModel()->GetName(), QStringLiteral("WMA15"));
}

// "Select Options..." applies the dialog's values first, then opens the option choice through
// the model's dialog seam: one unit its own choice, several units the common one after the
// question 10485. A unit in no system shows no model and cannot choose options.
TEST_F(IndoorDialog, SelectOptionsReachesTheOptionChoice) {
  Cls_DuvIndPlacement* a = Unit(QStringLiteral("A"), 26, 50, 0);
  Cls_DuvIndPlacement* b = Unit(QStringLiteral("B"), 26, 50, 0);
  Cls_DuvIndPlacement* c = Unit(QStringLiteral("C"), 26, 50, 3);
  for (auto* u : {a, b}) {
    u->SetIUManualSelect(true);
    u->SetDeviceModel(Model("CSA40"));
    u->Update();
  }
  CTScriptedProjectDialogs dialogs;
  auto run = [&](Dlg& dlg, const std::function<void(Dlg&)>& pPlay) {
    CTDialogRunnerGuard runner([&](TBasicDialog& d) { return Play(d, pPlay); });
    return RunDialog(dlg);
  };
  {
    Dlg one(win.get(), {}, prj, c);
    run(one, [&](Dlg& d) {
      EXPECT_TRUE(d.Lbl_Model->text().isEmpty());
      EXPECT_FALSE(d.Btn_SelOptions->isEnabled());
    });
  }
  {
    Dlg one(win.get(), {}, prj, a);
    run(one, [&](Dlg& d) {
      Type(d.Txt_Name, QStringLiteral("A with options"));
      QTest::mouseClick(d.Btn_SelOptions, Qt::LeftButton);
      EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(a->GetName(), QStringLiteral("A with options"));
    ASSERT_EQ(dialogs.chooseOptionsRequests.size(), 1u);
    EXPECT_NE(dialogs.chooseOptionsRequests[0].allowed, nullptr);
  }
  ObjectList both;
  both.Add(a);
  both.Add(b);
  std::unique_ptr<Dlg> several = Dlg::CreateForMultiple(win.get(), prj, &both);
  presenter.Clear();
  presenter.QueueResult(TBaseMsg::idYes);
  run(*several, [&](Dlg& d) { QTest::mouseClick(d.Btn_SelOptions, Qt::LeftButton); });
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10485});
  EXPECT_EQ(dialogs.chooseOptionsRequests.size(), 2u);
}

// --- The user's check ---

}  // namespace

TEST(UserCheck, TheIndoorDialogEditingTwoUnitsWithMaroonMarks) {
  prjtest::ProjectDb db{QString(), true};
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  ClearCatalogCache();
  ASSERT_TRUE(db.connected);
  ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
  CTPreferences::Values().indCondType = 0;
  {
    CTNolraTamberMainImpl win;
    win.StartWithFactory(db.factory.get(), QString());
    Cls_DuvProject* prj = win.Project();
    ASSERT_NE(prj, nullptr);
    ObjectList units;
    const double dbt[] = {26, 24}, total[] = {3.5, 5};
    for (int i = 0; i < 2; ++i) {
      Cls_DuvIndPlacement* u = prj->CreateIndPlacement();
      prj->AddToCache(u);
      u->SetFamily(QStringLiteral("CS"));
      Cls_DuvRoom* r = u->GetRoom();
      r->SetRoomDesignTempCooling(dbt[i]);
      r->SetRoomDesignRHCooling(50);
      r->SetRoomDesignTempHeating(20);
      r->SetRoomCoolCapReqTotal(total[i]);
      r->SetRoomCoolCapReqSensible(2.5);
      r->SetRoomHeatCapReq(4);
      r->SetRoomManualSelect(false);
      u->Update();
      units.Add(u);
    }
    std::unique_ptr<TDlgDuvIndPlacement> dlg =
        TDlgDuvIndPlacement::CreateForMultiple(&win, prj, &units);
    dlg->Prepare();
    EXPECT_TRUE(dlg->IsMarked(dlg->Txt_CoolIndoorTemp));
    EXPECT_TRUE(dlg->IsMarked(dlg->Txt_CoolCapReqTotal));
    EXPECT_FALSE(dlg->IsMarked(dlg->Txt_HeatCapReq));
    const QString file =
        usercheck::KeepPicture(dlg.get(), QStringLiteral("indoor-dialog-two-units"));
    if (usercheck::KeepsPictures()) {
      EXPECT_FALSE(file.isEmpty());
    }
    dlg.reset();
  }
  ClearCatalogCache();
}
