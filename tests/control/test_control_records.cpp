// Control-group records: the order of a controller's points, which controllers combine, the
// port count, the chosen control points and the check of stored controller models.

#include <gtest/gtest.h>

#include "ControlTestDb.h"
#include "control/ControlDialogSeam.h"
#include "project/ProjectDialogs.h"

using namespace ctltest;

namespace {

// The names come out in list order, so a comparison with a QStringList checks the order as well as
// the content.
QStringList Names(const ObjectList& l) {
  QStringList out;
  for (CTDbObject* o : l.As<CTDbObject>()) out << o->GetName();
  return out;
}

}  // namespace

// The four points carry the four different pairs of flags, so the flags alone settle the expected
// order: Y (true, true), Z (true, false), A (false, true), b (false, false). The names are picked
// so that sorting by name would put A before Y and Z, and the insertion order differs from the
// result too.
TEST(ControlRecords, ControlPointsSortControlsFirstThenDefaultsThenName) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  p.Point(c, QStringLiteral("b"), false, false);
  p.Point(c, QStringLiteral("Z"), true, false);
  p.Point(c, QStringLiteral("Y"), true, true);
  p.Point(c, QStringLiteral("A"), false, true);
  auto* cached = p.Cached<Cls_CentralController>(c);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(Names(cached->GetCachedControlPoints()), QStringList({"Y", "Z", "A", "b"}));
  EXPECT_TRUE(cached->HasControlPoints());
}

TEST(ControlRecords, CanBeCombined) {
  ControlProject p;
  auto* a = p.Controller(QStringLiteral("A"));
  auto* b = p.Controller(QStringLiteral("B"));
  auto* c = p.Controller(QStringLiteral("C"));
  ObjectList none;
  // A controller combines with itself even when the list of combinations is empty; two different
  // controllers need a record.
  EXPECT_TRUE(Cls_CentralCombination::CanBeCombined(&none, a, a));
  EXPECT_FALSE(Cls_CentralCombination::CanBeCombined(&none, a, b));
  auto combo = std::make_unique<Cls_CentralCombination>();
  // The pair is stored as B, A and asked for below in both orders, so a match must not depend on
  // which side of the record a controller stands.
  combo->SetCentralController(b);
  combo->SetCentralController2(a);
  combo->Insert();
  std::unique_ptr<ObjectList> all = Cls_CentralCombination::GetAllRecords(false);
  EXPECT_TRUE(Cls_CentralCombination::CanBeCombined(all.get(), a, b));
  EXPECT_TRUE(Cls_CentralCombination::CanBeCombined(all.get(), b, a));
  EXPECT_FALSE(Cls_CentralCombination::CanBeCombined(all.get(), a, c));
  ObjectList::ReleaseList(all);
}

TEST(ControlRecords, MaxPortsAddsTheAddedPortsOption) {
  ControlProject p;
  auto* plain = p.Controller(QStringLiteral("Plain"), 10, 64, 4);
  auto* added = p.Controller(QStringLiteral("Added"), 10, 64, 4);
  // Only the added ports count towards the maximum: 4 of the controller plus 2 of this option give
  // 6. The connection option on the next line leaves the sum alone.
  p.Option(added, CenCoOptionType::AddedPorts, 2, QStringLiteral("PORTS+2"));
  p.Option(added, CenCoOptionType::OtherConnection1, 1.4, QStringLiteral("LINK"));
  EXPECT_EQ(p.Cached<Cls_CentralController>(plain)->GetMaxNrOfPorts(), 4);
  auto* c = p.Cached<Cls_CentralController>(added);
  EXPECT_EQ(c->GetMaxNrOfPorts(), 6);
  ASSERT_NE(c->OtherTypeOfConnectionOption(), nullptr);
  // The stored value 1.4 is rounded to the nearest whole number, which gives 1.
  EXPECT_EQ(RoundedOptionValue(c->OtherTypeOfConnectionOption()), 1);
  // An option type the controller does not have is reported as a null pointer, so callers must
  // test for it.
  EXPECT_EQ(c->AlternativeNumberOfPortsOption(), nullptr);
}

TEST(ControlRecords, ControllerChecksAndNames) {
  ControlProject p;
  // The blanks around the name show how series and model name are joined: the expected text has
  // two blanks in the middle and none at the end.
  auto* c = p.Cached<Cls_CentralController>(p.Controller(QStringLiteral(" CC-1 "), 10, 64, 1));
  EXPECT_EQ(c->GetDescriptiveName(), QStringLiteral("S- CC-1  CC-1"));
  EXPECT_TRUE(c->ChkMaxOutdoors(nullptr) && c->ChkMaxGroups(nullptr) && c->ChkNrOfPorts(nullptr));
  // This controller is never stored and gets no series. Zero groups and a missing series must each
  // fail their check.
  Cls_CentralController bad;
  bad.SetMaxGroups(0);
  EXPECT_FALSE(bad.ChkMaxGroups(nullptr));
  EXPECT_FALSE(bad.ChkSeries(nullptr));
}

TEST(ControlRecords, DefaultPointsAreAddedOnceAndUncheckedOnesStayAway) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  p.Point(c, QStringLiteral("On/Off"), true, true);
  p.Point(c, QStringLiteral("Setpoint"), true, true);
  p.Point(c, QStringLiteral("Alarm"), false, false);
  auto* g = p.Group();
  auto* m = p.Model(g, c);
  // Reading the chosen points has a side effect: the first call adds the controller's default
  // points and sets the assigned flag. On/Off and Setpoint are defaults and Alarm is not, hence 2.
  std::unique_ptr<ObjectList> first = m->GetChosenControlPoints();
  EXPECT_EQ(first->Count(), 2);
  EXPECT_TRUE(m->GetDefaultControlPointsAssigned());
  // The user unchecks one default point.
  first->ItemAs<CTDbObject>(0)->Remove();
  ObjectList::ReleaseList(first);
  // The flag is set by now, so the defaults are not added again. Were they, the point removed
  // above would come back and the count would be 2 instead of 1.
  std::unique_ptr<ObjectList> again = m->GetChosenControlPoints();
  EXPECT_EQ(again->Count(), 1);
  ObjectList::ReleaseList(again);
}

TEST(ControlRecords, ModelWithoutControllerHasNoPointsButKeepsItsRecords) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  p.Point(c, QStringLiteral("On/Off"), true, true);
  auto* g = p.Group();
  auto* m = p.Model(g, c);
  {
    // This call is made for its side effect only: it stores the default point whose record is
    // counted at the end.
    std::unique_ptr<ObjectList> first = m->GetChosenControlPoints();
    ObjectList::ReleaseList(first);
  }
  m->DropDevice();
  m->Update();
  std::unique_ptr<ObjectList> points = m->GetChosenControlPoints();
  EXPECT_EQ(points->Count(), 0);
  // The list above is empty because the model has no controller, not because the record was
  // deleted: the one stored point is still there.
  EXPECT_EQ(Cls_CenCoControlPoint::CountAllRecords(false), 1);
  EXPECT_FALSE(m->GetDefaultControlPointsAssigned());
  ObjectList::ReleaseList(points);
}

TEST(ControlRecords, ModelsOfAnotherCatalogueAreDiscardedWithOneWarning) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  auto* g = p.Group();
  auto* same = p.Model(g, c);
  // Three cases: name and series both match, only the name differs, and both differ. The first two
  // models are kept, so a different name alone does not discard a model.
  auto* renamedOnly = p.Model(g, c);
  renamedOnly->SetSelModelName(QStringLiteral("old name"));
  renamedOnly->Update();
  auto* changed = p.Model(g, c);
  changed->SetSelModelName(QStringLiteral("old name"));
  changed->SetSelSeries(QStringLiteral("old series"));
  changed->Update();
  // The identifier is read before the check, which deletes the record of this model.
  const int changedId = changed->GetID();
  (void)same;
  p.messages.ClearEntries();
  bool errors = false;
  // The returned list stays with the group, which hands out the same pointer again below. That is
  // why it is not released here, unlike the lists held in a unique_ptr.
  ObjectList* models = g->GetAndVerifyLocalCtrlModels(nullptr, true, errors);
  EXPECT_TRUE(errors);
  EXPECT_EQ(models->Count(), 2);
  EXPECT_EQ(Cls_CenCoLocalControllerModel::CountAllRecords(false), 2);
  std::unique_ptr<ObjectList> left = Cls_CenCoLocalControllerModel::GetAllRecords(false);
  for (CTDbObject* o : left->As<CTDbObject>()) EXPECT_NE(o->GetID(), changedId);
  ObjectList::ReleaseList(left);
  ASSERT_EQ(p.messages.Entries().size(), 1u);
  EXPECT_EQ(p.messages.Last()->nMsg, 10518);
  // Later calls keep the list and leave the flag alone.
  bool later = false;
  // The error flag is raised by the call that finds the stale model. A later call does not report
  // it again, so a caller has to keep the first result.
  EXPECT_EQ(g->GetAndVerifyLocalCtrlModels(nullptr, true, later), models);
  EXPECT_FALSE(later);
}

TEST(ControlRecords, CentralizedControllerInfoDropsEmptyGroupsAndWarnsOnce) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  auto* empty = p.Group(QStringLiteral("Empty"));
  auto* used = p.Group(QStringLiteral("Used"));
  // The membership is what keeps this group; the other one has none and is dropped.
  p.Member(used, p.CCSystem(QStringLiteral("S"), 1));
  auto* global = p.Model<Cls_CenCoGlobalControllerModel>(nullptr, c);
  auto* staleGlobal = p.Model<Cls_CenCoGlobalControllerModel>(nullptr, c);
  staleGlobal->SetSelModelName(QStringLiteral("x"));
  staleGlobal->SetSelSeries(QStringLiteral("y"));
  staleGlobal->Update();
  // This stale model sits in the group that stays, so its removal shows in the group's own list
  // and not through the loss of the group.
  auto* staleLocal = p.Model(used, c);
  staleLocal->SetSelModelName(QStringLiteral("x"));
  staleLocal->SetSelSeries(QStringLiteral("y"));
  staleLocal->Update();
  (void)empty;
  p.messages.ClearEntries();
  std::unique_ptr<ObjectList> groups, globals;
  GetCentralizedControllerInfo(p.project.get(), groups, globals, nullptr, true);
  ASSERT_EQ(groups->Count(), 1);
  EXPECT_EQ(groups->ItemAs<CTDbObject>(0)->GetName(), QStringLiteral("Used"));
  EXPECT_EQ(groups->ItemAs<Cls_CenCoControllerGroup>(0)->GetLocalCtrlModelsQuiet()->Count(), 0);
  ASSERT_EQ(globals->Count(), 1);
  EXPECT_EQ(globals->ItemAs<CTDbObject>(0)->GetID(), global->GetID());
  // The empty group is gone from the stored records too, not just from the returned list.
  EXPECT_EQ(Cls_CenCoControllerGroup::CountAllRecords(false), 1);
  // Two stale models, one global and one specific, share a single message.
  EXPECT_EQ(p.messages.Entries().size(), 1u);
  ObjectList::ReleaseList(groups);
  ObjectList::ReleaseList(globals);
}

TEST(ControlRecords, RemovingAControllerTakesItsLinksAlong) {
  ControlProject p;
  auto* a = p.Controller(QStringLiteral("A"));
  auto* b = p.Controller(QStringLiteral("B"));
  p.Option(a, CenCoOptionType::AddedPorts, 2, QStringLiteral("PORTS"));
  p.Supply(a, 1);
  auto combo = std::make_unique<Cls_CentralCombination>();
  // The combination also names B. It must go with A all the same, while B itself stays.
  combo->SetCentralController(a);
  combo->SetCentralController2(b);
  combo->Insert();
  a->Remove();
  EXPECT_EQ(Cls_CentralController::CountAllRecords(false), 1);
  EXPECT_EQ(Cls_CentralCombination::CountAllRecords(false), 0);
  EXPECT_EQ(Cls_DevOptCombination::CountAllRecords(false), 0);
  EXPECT_EQ(CTDbObject::CountAllRecordsOf(Cls_NolraPSAllowed::kClassIndex, false), 0);
}

TEST(ControlRecords, GroupNamesFollowThePreferencePrefix) {
  ControlProject p;
  auto* g = p.Group(QString());
  EXPECT_EQ(g->GetQualifier(), QStringLiteral("Control group"));
  // With identifier 7 the default prefix gives "Control group 7", with a blank in between. The
  // prefix from the preferences is used as it stands, so "CG-" gives "CG-7".
  EXPECT_EQ(g->InventUniqueName(), QStringLiteral("Control group %1").arg(g->GetID()));
  CTPreferences::Values().dftPfxCtrlGroup = QStringLiteral("CG-");
  EXPECT_EQ(g->InventUniqueName(), QStringLiteral("CG-%1").arg(g->GetID()));
}

TEST(ControlRecords, TheControllerDialogsAreReachedThroughTheirSeam) {
  ControlProject p;
  auto* c = p.Controller(QStringLiteral("CC"));
  p.Option(c, CenCoOptionType::AlternativePorts, 2, QStringLiteral("PORTS-2"));
  p.Option(c, CenCoOptionType::AddedPorts, 1, QStringLiteral("PORTS+1"));
  // Type 3 is the one option here that is not about ports, and the only one the user is offered in
  // both halves of the test.
  p.Option(c, 3, 0, QStringLiteral("WALL-BOX"));
  auto* g = p.Group();
  auto* m = p.Model(g, c);
  // Without dialogs: the group is not edited, the options go to the plain chooser.
  const SControlDialogs previous = SetControlDialogs({});
  EXPECT_FALSE(g->Edit(nullptr, false, nullptr));
  {
    CTScriptedProjectDialogs plain;
    CTScriptedProjectDialogs::SStep step;
    QStringList offered;
    step.onChooseOptions = [&](const SChooseOptionsRequest& req) { offered = Names(*req.allowed); };
    plain.Answer(step);
    // With no controller dialogs set, the request reaches the scripted project dialogs, and the
    // two port options are already filtered out of it.
    m->EditUsedOptions(nullptr, false);
    EXPECT_EQ(plain.chooseOptionsRequests.size(), 1u);
    EXPECT_EQ(offered, QStringList{"WALL-BOX"});
  }
  // With them: the model dialog, without the options the calculation decides.
  std::vector<SControllerModelDialogRequest> asked;
  std::vector<Cls_CenCoControllerGroup*> edited;
  SControlDialogs d;
  // The callbacks hold references to the local vectors, so the previous dialogs must be put back
  // before this test ends.
  d.editGroup = [&](QObject*, bool, Cls_CenCoControllerGroup* pGroup) {
    edited.push_back(pGroup);
    return true;
  };
  d.editControllerModel = [&](const SControllerModelDialogRequest& req) {
    asked.push_back(req);
    EXPECT_EQ(Names(*req.allowed), QStringList{"WALL-BOX"});
    return false;
  };
  SetControlDialogs(d);
  EXPECT_TRUE(g->Edit(nullptr, false, nullptr));
  EXPECT_EQ(edited, std::vector<Cls_CenCoControllerGroup*>{g});
  // The answer of the dialog is passed on: false here, as true was for the group above.
  EXPECT_FALSE(m->EditUsedOptions(nullptr, false));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].model, m);
  // The mask is 1 + 2 + 4 + 32 = 39. Bit 3 (value 8) is not in it, which fits the option of type 3
  // being offered.
  EXPECT_EQ(asked[0].excludedOptionTypes, 1 << 0 | 1 << 1 | 1 << 2 | 1 << 5);
  SetControlDialogs(previous);
}
