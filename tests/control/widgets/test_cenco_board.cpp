// The control groups board played with drops: systems dropped on tiles and dragged out
// (groups made and removed), each assignment message of a controller drop with nothing
// stored on a refusal, the material list for all groups or one, and a tile's error state.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollArea>
#include <QTreeWidget>

#include "CenCoPages.h"

using namespace cencotest;

namespace {

int Globals() { return Cls_CenCoGlobalControllerModel::CountAllRecords(true); }
int Locals() { return Cls_CenCoLocalControllerModel::CountAllRecords(true); }
int Groups() { return Cls_CenCoControllerGroup::CountAllRecords(true); }

QStringList MatList(const QTreeWidget* pLvw) {
  QStringList rows;
  for (int i = 0; i < pLvw->topLevelItemCount(); ++i)
    rows << pLvw->topLevelItem(i)->text(0) + QLatin1Char('=') + pLvw->topLevelItem(i)->text(1);
  return rows;
}

}  // namespace

TEST(CenCoBoard, SystemsDroppedOnTilesMakeAndRemoveGroups) {
  CenCoTab t;
  for (const char* n : {"S1", "S2", "S3"}) t.CCSystem(QString::fromLatin1(n), 4);
  t.Open();
  ASSERT_EQ(t.Board()->GroupTiles().size(), 1u);  // the new-group tile alone
  EXPECT_EQ(Texts(t.Board()->Lvw_AvailableSystems()), (QStringList{"S1 (4)", "S2 (4)", "S3 (4)"}));

  // Onto the new-group tile: a group named with the prefix and its identifier, with an
  // empty specific position, and a new new-group tile below it.
  ASSERT_TRUE(DropRecord(t.TileList(0), t.TabSystem("S1")));
  ASSERT_EQ(t.Lists().groups->Count(), 1);
  Cls_CenCoControllerGroup* g1 = t.TabGroup(0);
  EXPECT_EQ(g1->GetName(), QStringLiteral("Control group %1").arg(g1->GetID()));
  ASSERT_EQ(t.Board()->GroupTiles().size(), 2u);
  EXPECT_EQ(t.Tile(0)->Group(), g1);
  EXPECT_EQ(t.Tile(1)->Group(), nullptr);
  ASSERT_EQ(t.Tile(0)->Positions().size(), 1u);
  EXPECT_EQ(t.Tile(0)->Positions()[0]->Model(), nullptr);
  EXPECT_EQ(t.Tile(0)->Grb_Group()->title(), g1->GetName());
  EXPECT_GT(t.Tile(1)->y(), t.Tile(0)->geometry().bottom());
  EXPECT_EQ(Texts(t.Board()->Lvw_AvailableSystems()), (QStringList{"S2 (4)", "S3 (4)"}));
  // A system in a group is dragged as its membership, not as a system of the available list.
  EXPECT_FALSE(DropRecord(t.TileList(1), t.TabSystem("S1")));
  EXPECT_EQ(t.Lists().groups->Count(), 1);

  ASSERT_TRUE(DropRecord(t.TileList(0), t.TabSystem("S2")));
  EXPECT_EQ(Texts(t.Tile(0)->Lvw_Outdoors()), (QStringList{"S1 (4)", "S2 (4)"}));
  EXPECT_EQ(t.Tile(0)->Lbl_NbOutdoors()->text(), QStringLiteral("2"));
  EXPECT_EQ(t.Tile(0)->Lbl_NbIndoors()->text(), QStringLiteral("8"));
  // A membership is not dropped on its own tile.
  EXPECT_FALSE(DropRecord(t.TileList(0), t.Membership(0, 0)));

  // S2 from its tile to the new-group tile: a second group.
  ASSERT_TRUE(DropRecord(t.TileList(1), t.Membership(0, 1)));
  ASSERT_EQ(t.Lists().groups->Count(), 2);
  EXPECT_EQ(Texts(t.Tile(1)->Lvw_Outdoors()), (QStringList{"S2 (4)"}));
  // Dragged back out, the last system takes its group with it, unasked.
  t.messages.ClearEntries();
  ASSERT_TRUE(DropRecord(t.Available(), t.Membership(1, 0)));
  EXPECT_EQ(t.Lists().groups->Count(), 1);
  EXPECT_EQ(Groups(), 1);
  EXPECT_TRUE(t.messages.Entries().empty());
  EXPECT_EQ(t.Board()->GroupTiles().size(), 2u);
  EXPECT_EQ(Texts(t.Board()->Lvw_AvailableSystems()), (QStringList{"S2 (4)", "S3 (4)"}));

  // Removing a group that holds systems asks first.
  t.messages.SetQuestionAnswer(false);
  Click(t.Tile(0)->Btn_Delete());
  ASSERT_NE(t.messages.Last(), nullptr);
  EXPECT_EQ(t.messages.Last()->kind, IDbMessageSink::kQuestion);
  EXPECT_EQ(t.messages.Last()->nMsg, 5017);
  EXPECT_EQ(t.messages.Last()->params, QStringList{g1->GetName()});
  EXPECT_EQ(Groups(), 1);
  t.messages.SetQuestionAnswer(true);
  Click(t.Tile(0)->Btn_Delete());
  EXPECT_EQ(Groups(), 0);
  EXPECT_EQ(Cls_CenCoOutdoorInGroup::CountAllRecords(true), 0);
  EXPECT_EQ(t.Board()->GroupTiles().size(), 1u);
  EXPECT_EQ(t.Board()->Lvw_AvailableSystems()->count(), 3);
}

// Controllers A, B and X (one port), M1 and M2 (four ports); A combines with B, M1 and M2,
// B with M1 and M2, M1 with M2; X with nothing. Two groups of one system each.
struct Assignments : CenCoTab {
  Assignments() {
    a = Controller(QStringLiteral("A"));
    b = Controller(QStringLiteral("B"));
    x = Controller(QStringLiteral("X"));
    m1 = Controller(QStringLiteral("M1"), 10, 64, 4);
    m2 = Controller(QStringLiteral("M2"), 10, 64, 4);
    for (auto [p, q] : {std::pair{a, b}, {a, m1}, {a, m2}, {b, m1}, {b, m2}, {m1, m2}}) {
      auto* c = New<Cls_CentralCombination>();
      c->SetCentralController(p);
      c->SetCentralController2(q);
      c->Update();
    }
    Member(Group(QStringLiteral("G1")), CCSystem(QStringLiteral("S1"), 2));
    Member(Group(QStringLiteral("G2")), CCSystem(QStringLiteral("S2"), 2));
    Open();
  }
  TFrmControllerPosition* Global(int i) const { return Board()->GlobalPositions().at(i); }
  TFrmControllerPosition* Specific(int nTile, int i) const {
    return Tile(nTile)->Positions().at(i);
  }
  // Drops a palette controller; answers the error messages it gave.
  std::vector<int> Drop(const char* szController, QWidget* pTarget) {
    messages.ClearEntries();
    DropRecord(pTarget, TabController(QString::fromLatin1(szController)));
    return Errors();
  }
  Cls_CentralController *a, *b, *x, *m1, *m2;
};

TEST(CenCoBoard, ControllerDropsCheckEachAssignmentAndStoreNothingOnARefusal) {
  Assignments t;
  using V = std::vector<int>;
  // A global controller: a model, and a new empty global position below it.
  EXPECT_EQ(t.Drop("A", t.Global(0)), V{});
  ASSERT_EQ(t.Board()->GlobalPositions().size(), 2u);
  EXPECT_EQ(Globals(), 1);
  EXPECT_EQ(t.Global(0)->Grb_Controller()->title(), QStringLiteral("S-A"));
  EXPECT_TRUE(t.Global(0)->Btn_Edit()->isVisibleTo(t.Global(0)));
  EXPECT_FALSE(t.Global(1)->Btn_Edit()->isVisibleTo(t.Global(1)));
  EXPECT_EQ(t.Global(1)->Grb_Controller()->title(), QStringLiteral("Drop controller model"));

  struct Case {
    const char* what;
    const char* controller;
    std::function<QWidget*()> target;
    V errors;
  };
  const std::vector<Case> refusals = {
      {"A again as a global model", "A", [&] { return t.Global(1); }, V{10347}},
      {"A onto its own position", "A", [&] { return t.Global(0); }, V{}},
      {"X beside the global A", "X", [&] { return t.Specific(0, 0); }, V{10346}},
  };
  for (const Case& c : refusals) {
    EXPECT_EQ(t.Drop(c.controller, c.target()), c.errors) << c.what;
    EXPECT_EQ(Globals(), 1) << c.what;
    EXPECT_EQ(Locals(), 0) << c.what;
  }

  // M1 specific in G1; then M1 again there, and M2 beside it in the group or globally.
  EXPECT_EQ(t.Drop("M1", t.Specific(0, 0)), V{});
  ASSERT_EQ(t.Tile(0)->Positions().size(), 2u);
  EXPECT_EQ(Locals(), 1);
  EXPECT_EQ(t.Drop("M1", t.Specific(0, 1)), V{10348});
  EXPECT_EQ(t.Drop("M2", t.Specific(0, 1)), V{10345});
  EXPECT_EQ(t.Drop("M2", t.Global(1)), V{10345});
  EXPECT_EQ(Locals(), 1);
  EXPECT_EQ(Globals(), 1);
  // A palette tile is not dropped on the palette.
  EXPECT_FALSE(DropRecord(t.PaletteTile("B"), t.TabController("A")));

  // B specific in G2, then moved onto G1's empty position: the old model goes.
  EXPECT_EQ(t.Drop("B", t.Specific(1, 0)), V{});
  EXPECT_EQ(Locals(), 2);
  CTDbObject* moved = t.Specific(1, 0)->Model();
  ASSERT_TRUE(DropRecord(t.Specific(0, 1), moved));
  EXPECT_EQ(Locals(), 2);
  EXPECT_EQ(t.Specific(0, 1)->Model()->GetController(), t.TabController("B"));
  EXPECT_EQ(t.Specific(1, 0)->Model(), nullptr);
  // Within the same group a model is not moved.
  EXPECT_FALSE(DropRecord(t.Specific(0, 2), t.Specific(0, 1)->Model()));
  // Onto the palette's background: removed.
  ASSERT_TRUE(
      DropRecord(t.Board()->Sbx_AvailableControllers()->viewport(), t.Specific(0, 1)->Model()));
  EXPECT_EQ(Locals(), 1);
  EXPECT_EQ(t.Tile(0)->Positions().size(), 2u);
  // The position's button removes a global model.
  Click(t.Global(0)->Btn_Delete());
  EXPECT_EQ(Globals(), 0);
  EXPECT_EQ(t.Board()->GlobalPositions().size(), 1u);
}

TEST(CenCoBoard, MaterialListForAllGroupsOrOne) {
  CenCoTab t;
  Cls_CentralController* a = t.Controller(QStringLiteral("A"));
  Cls_CentralController* b = t.Controller(QStringLiteral("B"));
  Cls_CenCoControllerGroup* g1 = t.Group(QStringLiteral("G1"));
  Cls_CenCoControllerGroup* g2 = t.Group(QStringLiteral("G2"));
  t.Member(g1, t.CCSystem(QStringLiteral("S1"), 2));
  t.Member(g2, t.CCSystem(QStringLiteral("S2"), 2));
  t.Member(g2, t.CCSystem(QStringLiteral("S3"), 2));
  t.Model(g1, a);
  t.Model(g2, a);
  t.Model(g2, b);
  t.Open();
  QComboBox* box = t.Board()->Cmb_MatListGroup();
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(0), QStringLiteral("--- All ---"));
  EXPECT_EQ(MatList(t.Board()->Lvw_MatList()), (QStringList{"A=2", "B=1"}));
  // The positions show their own group's quantities.
  EXPECT_EQ(t.Tile(0)->Positions()[0]->Lbl_Quantity()->text(), QStringLiteral("1"));

  box->setCurrentIndex(1);  // G1
  EXPECT_EQ(MatList(t.Board()->Lvw_MatList()), (QStringList{"A=1"}));
  box->setCurrentIndex(2);  // G2
  EXPECT_EQ(MatList(t.Board()->Lvw_MatList()), (QStringList{"A=1", "B=1"}));
  // The group shown is removed: back to all groups.
  t.messages.SetQuestionAnswer(true);
  Click(t.Tile(1)->Btn_Delete());
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(box->count(), 2);
  EXPECT_EQ(MatList(t.Board()->Lvw_MatList()), (QStringList{"A=1"}));
}

TEST(CenCoBoard, TilesShowTheirGroupsMessagesAndTheAddressedCount) {
  {
    CenCoTab t;
    t.Controller(QStringLiteral("A"));
    t.Member(t.Group(QStringLiteral("G1")), t.CCSystem(QStringLiteral("S1"), 2, 1));
    t.Open();
    // No controller for the group: its calculation holds a message.
    TFrmControllerGroup* tile = t.Tile(0);
    EXPECT_TRUE(tile->ShowsError());
    EXPECT_TRUE(tile->Btn_Messages()->isVisibleTo(tile));
    EXPECT_EQ(tile->Grb_Outdoors()->palette().color(QPalette::Window),
              TFrmCentralizedControllers::ErrorColour());
    EXPECT_TRUE(tile->Lbl_AddressedCaption()->isVisibleTo(tile));
    EXPECT_EQ(tile->Lbl_NbAddressed()->text(), QStringLiteral("2"));
    EXPECT_EQ(tile->Lbl_NbIndoors()->text(), QStringLiteral("3"));
    t.messages.ClearEntries();
    Click(tile->Btn_Messages());
    ASSERT_FALSE(t.messages.Entries().empty());
    EXPECT_EQ(t.messages.Last()->kind, IDbMessageSink::kError);

    ASSERT_TRUE(DropRecord(t.Tile(0)->Positions()[0], t.TabController("A")));
    tile = t.Tile(0);
    EXPECT_FALSE(tile->ShowsError());
    EXPECT_FALSE(tile->Btn_Messages()->isVisibleTo(tile));
    EXPECT_EQ(tile->Grb_Outdoors()->palette().color(QPalette::Window),
              TFrmCentralizedControllers::NormalColour());
  }
  CenCoTab t;
  t.project->SetAllIndoorsHaveGroupAddress(true);
  t.project->Update();
  t.Member(t.Group(QStringLiteral("G1")), t.CCSystem(QStringLiteral("S1"), 2, 1));
  t.Open();
  EXPECT_FALSE(t.Tile(0)->Lbl_AddressedCaption()->isVisibleTo(t.Tile(0)));
  EXPECT_FALSE(t.Tile(0)->Lbl_NbAddressed()->isVisibleTo(t.Tile(0)));
}

TEST(CenCoBoard, EnteringAControlHandsItsHintToTheMainWindow) {
  CenCoTab t;
  t.Member(t.Group(QStringLiteral("G1")), t.CCSystem(QStringLiteral("S1"), 2));
  t.Open();
  for (QWidget* w : std::initializer_list<QWidget*>{
           t.Tile(0)->Btn_ToWiring(), t.Tile(0)->Positions()[0]->Grb_Controller(),
           t.Board()->Cmb_MatListGroup(), t.Wiring()->Btn_FitWindow()}) {
    t.host.entered.clear();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w, &enter);
    EXPECT_EQ(t.host.entered, std::vector<QWidget*>{w}) << w->objectName().toStdString();
  }
}
