// The rules of the control groups board: new groups and their names, systems dropped on and
// dragged out of groups, the removal of groups, the assignment of controllers to global and
// specific positions with its messages, and the material list for all groups or one.

#include <gtest/gtest.h>

#include "ControlTestDb.h"
#include "control/CenCoTabData.h"
#include "control/ControlGroupRules.h"
#include "project/MaterialLines.h"

using namespace ctltest;
using namespace ControlGroupRules;

namespace {

// The board's lists over a project of four systems; the groups and global models belong to
// the board as they belong to the tab.
struct Board : ControlProject {
  Board() {
    for (const char* n : {"S1", "S2", "S3", "S4"}) CCSystem(QString::fromUtf8(n), 4);
    lists.project = project.get();
    lists.systems = &systems;
    lists.globalModels = &globals;
    lists.groups = &groups;
    lists.combinations = &combinations;
  }
  ~Board() {
    groups.ClearAndDestroy();
    globals.ClearAndDestroy();
  }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  Cls_DuvOutPlacement* Sys(int i) const { return systems.ItemAs<Cls_DuvOutPlacement>(i); }
  Cls_CenCoOutdoorInGroup* MembershipOf(Cls_CenCoControllerGroup* g, int i) const {
    return g->GetCachedOutdoorAssocs()->ItemAs<Cls_CenCoOutdoorInGroup>(i);
  }
  void Combine(Cls_CentralController* a, Cls_CentralController* b) {
    auto* c = New<Cls_CentralCombination>();
    c->SetCentralController(a);
    c->SetCentralController2(b);
    c->Update();
    combinations.Add(c);
  }
  std::vector<QString> Available() const {
    std::vector<QString> out;
    for (Cls_DuvOutPlacement* s : AvailableSystems(lists)) out.push_back(s->GetName());
    return out;
  }
  int LastMessage() const {
    const auto* e = messages.Last();
    return e ? e->nMsg : 0;
  }

  ObjectList groups, globals, combinations;
  SCenCoLists lists;
};

int Stored(int nClassIndex) {
  switch (nClassIndex) {
    case Cls_CenCoControllerGroup::kClassIndex:
      return Cls_CenCoControllerGroup::CountAllRecords(true);
    case Cls_CenCoOutdoorInGroup::kClassIndex:
      return Cls_CenCoOutdoorInGroup::CountAllRecords(true);
    case Cls_CenCoLocalControllerModel::kClassIndex:
      return Cls_CenCoLocalControllerModel::CountAllRecords(true);
    default:
      return Cls_CenCoGlobalControllerModel::CountAllRecords(true);
  }
}

}  // namespace

// --- Groups ---

TEST(ControlGroupBoard, NewGroupsAreNamedWithThePrefixAndTheirIdentifier) {
  Board b;
  Cls_CenCoControllerGroup* first = CreateGroup(b.lists);
  const int id = first->GetID();
  EXPECT_EQ(first->GetName(), QStringLiteral("Control group %1").arg(id));
  CTPreferences::Values().dftPfxCtrlGroup = QStringLiteral("CG");
  // The next group's name is taken: the prefix gets an underscore.
  first->SetName(QStringLiteral("CG%1").arg(id + 1));
  first->Update();
  Cls_CenCoControllerGroup* second = CreateGroup(b.lists);
  ASSERT_EQ(second->GetID(), id + 1);
  EXPECT_EQ(second->GetName(), QStringLiteral("CG_%1").arg(id + 1));
  Cls_CenCoControllerGroup* third = CreateGroup(b.lists);
  EXPECT_EQ(third->GetName(), QStringLiteral("CG%1").arg(id + 2));
  // Appended, and the project's order stored as the list's.
  EXPECT_EQ(b.groups.Count(), 3);
  std::unique_ptr<ObjectList> stored = b.project->GetAllCenCoControllerGroup();
  ASSERT_EQ(stored->Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(stored->ItemAs<CTDbObject>(i)->GetID(), b.groups.ItemAs<CTDbObject>(i)->GetID());
  ObjectList::ReleaseList(stored);
}

TEST(ControlGroupBoard, SystemsDroppedOnTilesAndDraggedOut) {
  Board b;
  // Onto the new-group tile: a group is made for the system.
  SSystemDrop d = DropSystemOnGroup(b.lists, b.Sys(0), nullptr);
  ASSERT_NE(d.target, nullptr);
  EXPECT_TRUE(d.groupCreated);
  Cls_CenCoControllerGroup* g1 = d.target;
  d = DropSystemOnGroup(b.lists, b.Sys(1), g1);
  EXPECT_EQ(d.target, g1);
  EXPECT_FALSE(d.groupCreated);
  EXPECT_EQ(b.Available(), (std::vector<QString>{"S3", "S4"}));
  // A system already in a group is not dropped twice.
  EXPECT_EQ(DropSystemOnGroup(b.lists, b.Sys(0), g1).target, nullptr);
  EXPECT_EQ(g1->GetCachedOutdoorAssocs()->Count(), 2);

  // From one tile to the new-group tile, then back: the group left empty goes, unasked.
  Cls_CenCoOutdoorInGroup* m2 = b.MembershipOf(g1, 1);
  d = MoveMembershipToGroup(b.lists, m2, nullptr);
  Cls_CenCoControllerGroup* g2 = d.target;
  ASSERT_NE(g2, nullptr);
  EXPECT_TRUE(d.groupCreated);
  EXPECT_FALSE(d.sourceRemoved);
  EXPECT_EQ(GroupOf(b.lists, m2), g2);
  d = MoveMembershipToGroup(b.lists, b.MembershipOf(g1, 0), g2);
  EXPECT_TRUE(d.sourceRemoved);
  EXPECT_EQ(b.groups.Count(), 1);
  EXPECT_EQ(b.groups.ItemAs<Cls_CenCoControllerGroup>(0), g2);
  EXPECT_EQ(Stored(Cls_CenCoControllerGroup::kClassIndex), 1);
  EXPECT_EQ(b.messages.Entries().size(), 0u);

  // The memberships are stored with their group and read back in the order of the drops.
  std::unique_ptr<ObjectList> stored = g2->GetAllCenCoOutdoorInGroup();
  ASSERT_EQ(stored->Count(), 2);
  EXPECT_TRUE(Cls_CenCoOutdoorInGroup::IsObjectForOutdoor(
      stored->ItemAs<CTDbObject>(0), b.Sys(1)->TableIndex(), b.Sys(1)->GetID()));
  ObjectList::ReleaseList(stored);

  // Dragging out onto the available list: the last one removes the group.
  EXPECT_FALSE(TakeMembershipOut(b.lists, b.MembershipOf(g2, 0)));
  EXPECT_TRUE(
      TakeMembershipOut(b.lists, b.MembershipOf(b.groups.ItemAs<Cls_CenCoControllerGroup>(0), 0)));
  EXPECT_TRUE(b.groups.IsEmpty());
  EXPECT_EQ(Stored(Cls_CenCoControllerGroup::kClassIndex), 0);
  EXPECT_EQ(Stored(Cls_CenCoOutdoorInGroup::kClassIndex), 0);
  EXPECT_EQ(b.Available().size(), 4u);
  EXPECT_EQ(b.messages.Entries().size(), 0u);
}

TEST(ControlGroupBoard, RemovingAGroupWithSystemsAsksFirst) {
  Board b;
  Cls_CenCoControllerGroup* g = DropSystemOnGroup(b.lists, b.Sys(0), nullptr).target;
  auto* c = b.Controller(QStringLiteral("A"));
  ASSERT_NE(AssignController(b.lists, c, {g, nullptr}), nullptr);
  b.messages.SetQuestionAnswer(false);
  EXPECT_FALSE(RemoveGroup(b.lists, g));
  ASSERT_EQ(b.LastMessage(), 5017);
  EXPECT_EQ(b.messages.Last()->params, QStringList{g->GetName()});
  EXPECT_EQ(b.groups.Count(), 1);
  b.messages.SetQuestionAnswer(true);
  EXPECT_TRUE(RemoveGroup(b.lists, g));
  EXPECT_TRUE(b.groups.IsEmpty());
  // With its memberships and specific models.
  EXPECT_EQ(Stored(Cls_CenCoOutdoorInGroup::kClassIndex), 0);
  EXPECT_EQ(Stored(Cls_CenCoLocalControllerModel::kClassIndex), 0);
  // An empty group goes without a question.
  b.messages.ClearEntries();
  Cls_CenCoControllerGroup* empty = CreateGroup(b.lists);
  EXPECT_TRUE(RemoveGroup(b.lists, empty));
  EXPECT_TRUE(b.messages.Entries().empty());
}

// --- Controller assignment ---

TEST(ControlGroupBoard, AssignmentChecksInOrder) {
  Board b;
  auto* a = b.Controller(QStringLiteral("A"));
  auto* x = b.Controller(QStringLiteral("X"));  // combines with nothing
  auto* m1 = b.Controller(QStringLiteral("M1"), 10, 64, 2);
  auto* m2 = b.Controller(QStringLiteral("M2"), 10, 64, 4);
  b.Combine(a, m1);
  b.Combine(m2, a);
  b.Combine(m1, m2);
  Cls_CenCoControllerGroup* g1 = DropSystemOnGroup(b.lists, b.Sys(0), nullptr).target;
  Cls_CenCoControllerGroup* g2 = DropSystemOnGroup(b.lists, b.Sys(1), nullptr).target;
  Cls_CenCoControllerModel* globalA = nullptr;
  Cls_CenCoControllerModel* g1M1 = nullptr;

  struct Step {
    const char* what;
    Cls_CentralController* c;
    Cls_CenCoControllerGroup* group;  // nullptr: a global position
    Cls_CenCoControllerModel** own;   // the position's model, nullptr: an empty position
    int message;                      // 0: none
    QStringList params;
    bool assigned;
  };
  const Step steps[] = {
      {"global A", a, nullptr, nullptr, 0, {}, true},
      {"A on another global position", a, nullptr, nullptr, 10347, {"S-A"}, false},
      {"A on its own position", a, nullptr, &globalA, 0, {}, false},
      {"X does not combine with the global A", x, g1, nullptr, 10346, {"S-X", "S-A"}, false},
      {"a global X would not combine either", x, nullptr, nullptr, 10346, {"S-X", "S-A"}, false},
      {"specific M1", m1, g1, nullptr, 0, {}, true},
      {"M1 twice in the group", m1, g1, nullptr, 10348, {"S-M1"}, false},
      {"M1 on its own position", m1, g1, &g1M1, 0, {}, false},
      {"a second multi-port controller in the group", m2, g1, nullptr, 10345, {}, false},
      {"a global multi-port controller next to a group's", m2, nullptr, nullptr, 10345, {}, false},
      {"the other group only checks its own specific models", m2, g2, nullptr, 0, {}, true},
      {"M1 in the other group now meets M2", m1, g2, nullptr, 10345, {}, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    b.messages.ClearEntries();
    const int globals = Stored(0), locals = Stored(Cls_CenCoLocalControllerModel::kClassIndex);
    Cls_CenCoControllerModel* own = s.own ? *s.own : nullptr;
    Cls_CenCoControllerModel* m = AssignController(b.lists, s.c, {s.group, own});
    EXPECT_EQ(m != nullptr, s.assigned);
    if (s.message) {
      ASSERT_EQ(b.messages.Entries().size(), 1u);  // the first failure ends the checks
      EXPECT_EQ(b.LastMessage(), s.message);
      EXPECT_EQ(b.messages.Last()->params, s.params);
    } else {
      EXPECT_TRUE(b.messages.Entries().empty());
    }
    const int added = s.assigned && !own ? 1 : 0;
    EXPECT_EQ(Stored(0), globals + (s.group ? 0 : added));
    EXPECT_EQ(Stored(Cls_CenCoLocalControllerModel::kClassIndex), locals + (s.group ? added : 0));
    if (m && !s.group && s.c == a) globalA = m;
    if (m && s.group == g1 && s.c == m1) g1M1 = m;
  }
  ASSERT_NE(globalA, nullptr);
  EXPECT_EQ(b.globals.Count(), 1);
  EXPECT_EQ(globalA->GetSelModelName(), QStringLiteral("A"));
  EXPECT_EQ(globalA->GetSelSeries(), QStringLiteral("S-A"));
  EXPECT_EQ(g1->GetLocalCtrlModelsQuiet()->Count(), 1);
}

TEST(ControlGroupBoard, ModelsReplacedMovedAndRemoved) {
  Board b;
  // The chosen points of a model, assigned the defaults on first use.
  auto choose = [](Cls_CenCoControllerModel* m) {
    std::unique_ptr<ObjectList> points = m->GetChosenControlPoints();
    ObjectList::ReleaseList(points);
  };
  auto* a = b.Controller(QStringLiteral("A"));
  auto* c = b.Controller(QStringLiteral("C"));
  b.Point(a, QStringLiteral("nviA"), true, true);
  b.Point(c, QStringLiteral("nviC"), true, true);
  b.Combine(a, c);
  Cls_CenCoControllerGroup* g1 = DropSystemOnGroup(b.lists, b.Sys(0), nullptr).target;
  Cls_CenCoControllerGroup* g2 = DropSystemOnGroup(b.lists, b.Sys(1), nullptr).target;

  // Another controller on an occupied position reuses its model, which takes the new
  // controller's default points once more.
  Cls_CenCoControllerModel* m = AssignController(b.lists, a, {nullptr, nullptr});
  ASSERT_NE(m, nullptr);
  choose(m);
  ASSERT_TRUE(m->GetDefaultControlPointsAssigned());
  EXPECT_EQ(AssignController(b.lists, c, {nullptr, m}), m);
  EXPECT_FALSE(m->GetDefaultControlPointsAssigned());
  EXPECT_EQ(m->GetSelModelName(), QStringLiteral("C"));
  std::unique_ptr<ObjectList> points = m->GetChosenControlPoints();
  ASSERT_EQ(points->Count(), 1);
  EXPECT_EQ(points->ItemAs<Cls_CenCoControlPoint>(0)->GetSNVT()->GetName(), QStringLiteral("nviC"));
  ObjectList::ReleaseList(points);

  // A specific model moved to the empty position of another group: a new model there, the
  // old one deleted with its control points.
  Cls_CenCoControllerModel* s1 = AssignController(b.lists, a, {g1, nullptr});
  ASSERT_NE(s1, nullptr);
  choose(s1);
  const int points0 = Cls_CenCoControlPoint::CountAllRecords(true);
  const SControllerPosition from{g1, s1};
  Cls_CenCoControllerModel* s2 = AssignController(b.lists, a, {g2, nullptr}, &from);
  ASSERT_NE(s2, nullptr);
  RemoveControllerModel(b.lists, from);
  EXPECT_TRUE(g1->GetLocalCtrlModelsQuiet()->IsEmpty());
  ASSERT_EQ(g2->GetLocalCtrlModelsQuiet()->Count(), 1);
  EXPECT_EQ(Cls_CenCoControlPoint::CountAllRecords(true), points0 - 1);
  EXPECT_EQ(Stored(Cls_CenCoLocalControllerModel::kClassIndex), 1);
  // A global model removed from its position.
  RemoveControllerModel(b.lists, {nullptr, m});
  EXPECT_TRUE(b.globals.IsEmpty());
  EXPECT_EQ(Stored(0), 0);
}

// --- Material list ---

TEST(ControlGroupBoard, MaterialListForAllGroupsOrOne) {
  Board b;
  auto* a = b.Controller(QStringLiteral("A"));
  auto* c = b.Controller(QStringLiteral("C"));
  b.Combine(a, c);
  Cls_CenCoControllerGroup* g1 = DropSystemOnGroup(b.lists, b.Sys(0), nullptr).target;
  DropSystemOnGroup(b.lists, b.Sys(1), g1);
  Cls_CenCoControllerGroup* g2 = DropSystemOnGroup(b.lists, b.Sys(2), nullptr).target;
  // A system without addressed units fits no line: its group holds a message.
  DropSystemOnGroup(b.lists, b.CCSystem(QStringLiteral("S5"), 0, 2), g2);
  Cls_CenCoControllerModel* global = AssignController(b.lists, a, {nullptr, nullptr});
  Cls_CenCoControllerModel* specific = AssignController(b.lists, c, {g1, nullptr});
  ASSERT_TRUE(global && specific);

  auto lineText = [](const SCenCoMaterial& m) {
    std::string s;
    for (const CTModelAndQty* l : m.lines->As<CTModelAndQty>())
      s += (s.empty() ? "" : ",") + l->v_model->GetName().toStdString() + "x" +
           std::to_string(std::lround(l->v_qty));
    return s;
  };
  struct Case {
    const char* what;
    Cls_CenCoControllerGroup* selected;
    const char* lines;
    bool shownIsSelected;
  };
  for (const Case& k :
       {Case{"all groups", nullptr, "Ax2,Cx1", false}, Case{"the first group", g1, "Ax1,Cx1", true},
        Case{"the second group", g2, "Ax1", true}}) {
    SCOPED_TRACE(k.what);
    SCenCoMaterial m = CalculateMaterialList(b.lists, k.selected);
    EXPECT_EQ(lineText(m), k.lines);
    EXPECT_EQ(m.shown, k.shownIsSelected ? k.selected : nullptr);
    // Positions: the global one over all groups, the specific one over its group.
    EXPECT_EQ(m.quantities[global], 2);
    EXPECT_EQ(m.quantities[specific], 1);
    EXPECT_EQ(m.withMessages, std::vector<Cls_CenCoControllerGroup*>{g2});
  }
  // A removed group falls back to all groups.
  b.messages.SetQuestionAnswer(true);
  ASSERT_TRUE(RemoveGroup(b.lists, g2));
  SCenCoMaterial m = CalculateMaterialList(b.lists, g2);
  EXPECT_EQ(m.shown, nullptr);
  EXPECT_EQ(lineText(m), "Ax1,Cx1");
  EXPECT_TRUE(m.withMessages.empty());
}

// --- The tab's lists and the counts ---

TEST(ControlGroupBoard, TabGathersItsListsAfreshAndCounts) {
  Board b;
  auto* a = b.Controller(QStringLiteral("A"));
  // S1 and S2 in a group; an empty group is deleted when the lists are gathered.
  Cls_CenCoControllerGroup* g = DropSystemOnGroup(b.lists, b.Sys(0), nullptr).target;
  DropSystemOnGroup(b.lists, b.Sys(1), g);
  CreateGroup(b.lists);
  ASSERT_NE(AssignController(b.lists, a, {nullptr, nullptr}), nullptr);
  b.Sys(0)->v_nbOfAddressedIndoorsForCC = 0;  // counted afresh by the tab

  CTCenCoTabData tab;
  tab.Refresh(b.project.get(), nullptr);
  const SCenCoLists lists = tab.Lists();
  ASSERT_NE(lists.systems, nullptr);
  EXPECT_EQ(lists.systems->Count(), 4);
  ASSERT_EQ(lists.groups->Count(), 1);
  EXPECT_EQ(Stored(Cls_CenCoControllerGroup::kClassIndex), 1);
  ASSERT_EQ(lists.globalModels->Count(), 1);
  ASSERT_NE(lists.controllers, nullptr);
  EXPECT_EQ(lists.controllers->Count(), 1);
  auto* tabGroup = lists.groups->ItemAs<Cls_CenCoControllerGroup>(0);
  EXPECT_EQ(TileCounts(lists, tabGroup), (SCenCoCounts{2, 8, 8}));
  // The tile shows the counts for centralized control, the wiring page every indoor unit.
  lists.systems->ItemAs<Cls_DuvOutPlacement>(0)->v_totalNbOfIndoorsForCC = 1;
  EXPECT_EQ(TileCounts(lists, tabGroup), (SCenCoCounts{2, 5, 8}));
  EXPECT_EQ(WiringPageCounts(lists, tabGroup), (SCenCoCounts{2, 8, 8}));
  EXPECT_EQ(TileCounts(lists, nullptr), SCenCoCounts{});
  // Clearing releases the tab's groups and models; the records stay.
  tab.Clear();
  EXPECT_EQ(tab.Lists().groups, nullptr);
  EXPECT_EQ(Stored(Cls_CenCoControllerGroup::kClassIndex), 1);
}
