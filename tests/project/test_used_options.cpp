// The options a placement uses with its model: options the model no longer allows go,
// standard ones come, the close piping kits of a combined BS box follow its empty ports and
// the large-height-difference options of a system follow its height difference.
#include <gtest/gtest.h>

#include "ProjectTestDb.h"
#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "project/ProjectDialogs.h"
#include "catalog/BSBox.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"

using prjtest::ProjectDb;

namespace {

template <class T>
std::unique_ptr<T> Option(const char* name, int nType) {
  auto o = std::make_unique<T>();
  o->SetName(QString::fromLatin1(name));
  o->SetType(nType);
  o->Insert();
  return o;
}

void Allow(CTDbObject& device, CTDbObject& option, bool bStandard = false,
           bool bPreferred = false) {
  Cls_DevOptCombination c;
  c.SetDevice(&device);
  c.SetDeviceOption(&option);
  c.SetIsStandard(bStandard);
  c.SetIsPreferred(bPreferred);
  c.Insert();
}

void Use(Cls_DuvDevicePlacement& p, CTDbObject& option) {
  Cls_DuvUsedOption u;
  u.SetDuvDevicePlacement(&p);
  u.SetDeviceOption(&option);
  u.Insert();
}

std::vector<QString> OptionNames(Cls_DuvDevicePlacement& p, CTDbObject* pModel,
                                 bool bRequired = false, bool bPreferred = false) {
  std::unique_ptr<ObjectList> used = p.GetUsedOptions(pModel, bRequired, bPreferred);
  std::vector<QString> names;
  for (CTDbObject* u : used->As<CTDbObject>())
    names.push_back(Cls_DuvDevicePlacement::OptionOf(u)->GetName());
  std::sort(names.begin(), names.end());
  ObjectList::ReleaseList(used);
  return names;
}

}  // namespace

TEST(UsedOptions, ModelDecidesWhatStaysAndWhatComes) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_IndoorUnit model;
  model.SetName(QStringLiteral("IU"));
  model.Insert();
  auto standard = Option<Cls_IndOption>("Std", 1);
  auto preferred = Option<Cls_IndOption>("Pref", 2);
  auto gone = Option<Cls_IndOption>("Gone", 3);
  // The only option of a type that needs one counts as standard.
  auto sole = Option<Cls_IndOption>("Sole", 4);
  sole->SetNeedOneOfType(true);
  sole->Update();
  Allow(model, *standard, true);
  Allow(model, *preferred, false, true);
  Allow(model, *sole);
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
  p->AddToCache(iu);
  Use(*iu, *gone);
  EXPECT_EQ(OptionNames(*iu, nullptr),
            std::vector<QString>{QStringLiteral("Gone")});  // no model: as stored
  EXPECT_EQ(OptionNames(*iu, &model), std::vector<QString>{});
  EXPECT_EQ(OptionNames(*iu, &model, true),
            (std::vector<QString>{QStringLiteral("Sole"), QStringLiteral("Std")}));
  EXPECT_FALSE(iu->GetPrefOptionsAssigned());
  EXPECT_EQ(OptionNames(*iu, &model, true, true),
            (std::vector<QString>{QStringLiteral("Pref"), QStringLiteral("Sole"),
                                  QStringLiteral("Std")}));
  EXPECT_TRUE(iu->GetPrefOptionsAssigned());
  // A preferred combination that is also the standard one is assigned as preferred as well.
  Cls_IndoorUnit both;
  both.SetName(QStringLiteral("IU2"));
  both.Insert();
  auto stdPref = Option<Cls_IndOption>("StdPref", 5);
  Allow(both, *stdPref, true, true);
  Cls_DuvIndPlacement* iu2 = p->CreateIndPlacement();
  p->AddToCache(iu2);
  EXPECT_EQ(OptionNames(*iu2, &both, true, true), std::vector<QString>{QStringLiteral("StdPref")});
  EXPECT_TRUE(iu2->GetPrefOptionsAssigned());
}

// The controller check reads the used options once: the standard controller and the preferred
// sensor both come in with that reading, each once, and both are found.
TEST(UsedOptions, RemoteControllerAndSensorComeFromOneReading) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_IndoorUnit model;
  model.SetName(QStringLiteral("IU"));
  model.Insert();
  Cls_IndoorUnit sensorOnly;
  sensorOnly.SetName(QStringLiteral("IU-S"));
  sensorOnly.Insert();
  auto remote = Option<Cls_IndOption>("Remote", Cls_IndOption::kWiredRemoteController);
  auto sensor = Option<Cls_IndOption>("Sensor", 9);
  Allow(model, *remote, true);
  Allow(model, *sensor, false, true);
  Allow(sensorOnly, *sensor, true);
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  auto unit = [&](CTDbObject* m) { return prjtest::ConnectedIndoorUnit(p, s, m); };
  Cls_DuvIndPlacement* iu = unit(&model);
  EXPECT_TRUE(iu->HasRemoteController(true));
  EXPECT_TRUE(iu->HasRemoteSensor(false));
  EXPECT_EQ(iu->GetRemoteControllerName(), QStringLiteral("Remote"));
  EXPECT_TRUE(iu->GetPrefOptionsAssigned());
  EXPECT_EQ(OptionNames(*iu, &model),
            (std::vector<QString>{QStringLiteral("Remote"), QStringLiteral("Sensor")}));
  // Asked again with nothing changed: the same answer, nothing added.
  EXPECT_TRUE(iu->HasRemoteController(true));
  EXPECT_TRUE(iu->HasRemoteSensor(false));
  EXPECT_EQ(OptionNames(*iu, &model),
            (std::vector<QString>{QStringLiteral("Remote"), QStringLiteral("Sensor")}));
  Cls_DuvIndPlacement* other = unit(&sensorOnly);
  EXPECT_FALSE(other->HasRemoteController(true));
  EXPECT_TRUE(other->HasRemoteSensor(false));
  Cls_DuvIndPlacement* none = unit(nullptr);
  EXPECT_FALSE(none->HasRemoteController(true));
  EXPECT_FALSE(none->HasRemoteSensor(false));
}

// A combined box of 4 ports with 2 empty: exactly two close piping kits; another kit type
// and a third kit go.
TEST(UsedOptions, CombinedBoxHasOneClosePipingKitPerEmptyPort) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_BSBox box;
  box.SetName(QStringLiteral("BSB4"));
  box.SetNrOfBSBoxes(4);
  box.Insert();
  auto kit = Option<Cls_BSOption>("Kit", Cls_BSOption::kTypeClosePipingKit);
  auto other = Option<Cls_BSOption>("Other kit", Cls_BSOption::kTypeClosePipingKit);
  Allow(box, *kit);
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(s, s, 4);
  p->AddToCache(b);
  ASSERT_EQ(b->GetConnectedDevices()->Count(), 4);
  for (int i = 0; i < 2; ++i) {
    Cls_DuvIndPlacement* iu = p->CreateIndPlacement();
    p->AddToCache(iu);
    iu->ConnectToDevice(b->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(i), nullptr);
  }
  Use(*b, *other);
  for (int i = 0; i < 3; ++i) Use(*b, *kit);
  EXPECT_EQ(OptionNames(*b, &box),
            (std::vector<QString>{QStringLiteral("Kit"), QStringLiteral("Kit")}));
  // The records follow: a port filled means one kit less, an emptied one a kit more.
  Cls_DuvIndPlacement* third = p->CreateIndPlacement();
  p->AddToCache(third);
  third->ConnectToDevice(b->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(2), nullptr);
  EXPECT_EQ(OptionNames(*b, &box), std::vector<QString>{QStringLiteral("Kit")});
  third->Disconnect();
  EXPECT_EQ(OptionNames(*b, &box),
            (std::vector<QString>{QStringLiteral("Kit"), QStringLiteral("Kit")}));
  // A single box keeps what it has.
  Cls_DuvBSBPlacement* single = p->CreateBSBPlacement(s, s, 1);
  p->AddToCache(single);
  EXPECT_EQ(OptionNames(*single, &box), std::vector<QString>{});
}

// The large-height-difference options go unless the height difference exceeds the model's
// limit (exactly the limit is not enough).
TEST(UsedOptions, LargeHeightDifferenceOptionsNeedTheLimitExceeded) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_OutdoorUnit unit;
  unit.SetName(QStringLiteral("OU"));
  unit.SetHeightDiffSizeUpMainOUAbove(50);
  unit.Insert();
  auto high = Option<Cls_OutOption>("High", Cls_OutOption::otHeightDifference);
  auto strainer = Option<Cls_OutOption>("Strainer", Cls_OutOption::otStrainer);
  Allow(unit, *high);
  Allow(unit, *strainer);
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  for (double diff : {0.0, 50.0, -80.0}) {
    SCOPED_TRACE(diff);
    s->SetPipingHeightDiff(diff);
    Use(*s, *high);
    Use(*s, *strainer);
    EXPECT_EQ(OptionNames(*s, &unit), std::vector<QString>{QStringLiteral("Strainer")});
    std::unique_ptr<ObjectList> sel = s->GetSelectedLargeHeightDiffOptions();
    EXPECT_TRUE(sel->IsEmpty());
    std::unique_ptr<ObjectList> all = s->GetAllDuvUsedOption();
    for (CTDbObject* u : all->As<CTDbObject>()) u->Remove();
    ObjectList::ReleaseList(all);
  }
}

// The sole option of a needed type becomes standard and is added; two candidates of the type
// leave the choice to the user and the check reports 10444.
TEST(UsedOptions, NeededOptionTypes) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_IndoorUnit one, two;
  one.SetName(QStringLiteral("One"));
  one.Insert();
  two.SetName(QStringLiteral("Two"));
  two.Insert();
  auto panelA = Option<Cls_IndOption>("Panel A", 11);
  auto panelB = Option<Cls_IndOption>("Panel B", 11);
  for (auto* o : {panelA.get(), panelB.get()}) {
    o->SetNeedOneOfType(true);
    o->Update();
  }
  Allow(one, *panelA);
  Allow(two, *panelA);
  Allow(two, *panelB);
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  Cls_DuvIndPlacement* a = p->CreateIndPlacement();
  Cls_DuvIndPlacement* b = p->CreateIndPlacement();
  for (auto* u : {a, b}) {
    p->AddToCache(u);
    u->ConnectToDevice(s, nullptr);
  }
  a->SetDeviceModel(&one);
  b->SetDeviceModel(&two);
  s->ValidateNeededOptionTypes();
  EXPECT_EQ(a->GetErrorCode(), 0);
  EXPECT_EQ(OptionNames(*a, &one), std::vector<QString>{QStringLiteral("Panel A")});
  EXPECT_EQ(b->GetErrorCode(), 10444);
  EXPECT_EQ(b->GetErrorLevel(), 1);
  EXPECT_FALSE(b->GetErrorParam1().isEmpty());
}

// The dialog's choice replaces the used options; read-only or cancelled changes nothing.
TEST(UsedOptions, ChoosingOptionsThroughTheDialog) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_IndoorUnit m1, m2;
  m1.SetName(QStringLiteral("M1"));
  m1.Insert();
  m2.SetName(QStringLiteral("M2"));
  m2.Insert();
  auto x = Option<Cls_IndOption>("X", 1);
  auto y = Option<Cls_IndOption>("Y", 2);
  auto z = Option<Cls_IndOption>("Z", 3);
  Allow(m1, *x);
  Allow(m1, *y);
  Allow(m1, *z, true);
  Allow(m2, *x);
  Allow(m2, *z);  // not standard here: z cannot be offered for both
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvIndPlacement* a = p->CreateIndPlacement();
  Cls_DuvIndPlacement* b = p->CreateIndPlacement();
  p->AddToCache(a);
  p->AddToCache(b);
  a->SetDeviceModel(&m1);
  b->SetDeviceModel(&m2);
  Use(*a, *x);
  CTScriptedProjectDialogs dialogs;
  auto chooseOnly = [](const char* name) {
    CTScriptedProjectDialogs::SStep step;
    step.result = 1;
    step.onChooseOptions = [name](const SChooseOptionsRequest& req) {
      CTObject* keep = nullptr;
      for (CTDbObject* o : req.allowed->As<CTDbObject>())
        if (o->GetName() == QLatin1String(name)) keep = o;
      req.selected->Clear();
      if (keep) req.selected->Add(keep);
    };
    return step;
  };
  dialogs.Answer(chooseOnly("Y"));
  EXPECT_TRUE(a->EditUsedOptions(nullptr, false));
  ASSERT_EQ(dialogs.chooseOptionsRequests.size(), 1u);
  EXPECT_EQ(OptionNames(*a, nullptr), std::vector<QString>{QStringLiteral("Y")});
  dialogs.Answer(chooseOnly("X"));
  EXPECT_FALSE(a->EditUsedOptions(nullptr, true));
  EXPECT_EQ(OptionNames(*a, nullptr), std::vector<QString>{QStringLiteral("Y")});
  dialogs.Answer(2);
  EXPECT_FALSE(a->EditUsedOptions(nullptr, false));
  EXPECT_EQ(OptionNames(*a, nullptr), std::vector<QString>{QStringLiteral("Y")});

  // Both placements at once: only x is common; the question is answered Yes.
  ObjectList placs, models, options;
  placs.Add(a);
  placs.Add(b);
  models.Add(&m1);
  models.Add(&m2);
  for (auto* o : {x.get(), y.get(), z.get()}) options.Add(o);
  CTScriptedMessagePresenter presenter;
  presenter.QueueResult(TBaseMsg::idYes);
  IMessagePresenter* previous = TBaseMsg::SetPresenter(&presenter);
  std::vector<QString> offered;
  CTScriptedProjectDialogs::SStep step;
  step.result = 1;
  step.onChooseOptions = [&offered](const SChooseOptionsRequest& req) {
    for (CTDbObject* o : req.allowed->As<CTDbObject>()) offered.push_back(o->GetName());
    req.selected->Clear();
    req.selected->Add(req.allowed->First());
  };
  dialogs.Answer(step);
  EXPECT_TRUE(
      Cls_DuvDevicePlacement::ChooseOptionsMultiple(nullptr, &placs, &models, &options, -1));
  EXPECT_EQ(offered, std::vector<QString>{QStringLiteral("X")});
  EXPECT_EQ(OptionNames(*a, nullptr), std::vector<QString>{QStringLiteral("X")});
  EXPECT_EQ(OptionNames(*b, nullptr), std::vector<QString>{QStringLiteral("X")});
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{10485});
  TBaseMsg::SetPresenter(previous);
  placs.Clear();
  models.Clear();
  options.Clear();
}

// A BS box's close piping kits follow its empty ports: the option choice leaves them out
// (the type as bit 2 of the excluded set) and keeps their records, for one box and for
// several, while the choice of the other options is written.
TEST(UsedOptions, BoxOptionChoiceLeavesTheClosePipingKitsAlone) {
  ProjectDb db;
  CTPreferences::ReadRegistry();
  Cls_BSBox box;
  box.SetName(QStringLiteral("BSB1"));
  box.SetNrOfBSBoxes(1);
  box.Insert();
  auto kit = Option<Cls_BSOption>("Kit", Cls_BSOption::kTypeClosePipingKit);
  auto sound = Option<Cls_BSOption>("Sound", 0);
  auto drain = Option<Cls_BSOption>("Drain", 1);
  Allow(box, *kit);
  Allow(box, *sound);
  Allow(box, *drain);
  Cls_DuvProject* p = db.NewProject();
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  Cls_DuvBSBPlacement* a = p->CreateBSBPlacement(s, s, 1);
  Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(s, s, 1);
  for (Cls_DuvBSBPlacement* x : {a, b}) {
    p->AddToCache(x);
    x->SetDevice(&box);
    x->Update();
    Use(*x, *kit);
    Use(*x, *sound);
  }
  CTScriptedProjectDialogs dialogs;
  // The user's choice as the chooser leaves it: only what it shows, here "Drain" alone.
  auto chooseDrain = [](int& nExcluded) {
    CTScriptedProjectDialogs::SStep step;
    step.result = 1;
    step.onChooseOptions = [&nExcluded](const SChooseOptionsRequest& req) {
      nExcluded = req.excludedOptionTypes;
      req.selected->Clear();
      for (CTDbObject* o : req.allowed->As<CTDbObject>())
        if (o->GetName() == QLatin1String("Drain")) req.selected->Add(o);
    };
    return step;
  };
  int excluded = 0;
  dialogs.Answer(chooseDrain(excluded));
  EXPECT_TRUE(a->EditUsedOptions(nullptr, false));
  EXPECT_EQ(excluded, 1 << Cls_BSOption::kTypeClosePipingKit);
  EXPECT_EQ(OptionNames(*a, nullptr),
            (std::vector<QString>{QStringLiteral("Drain"), QStringLiteral("Kit")}));

  ObjectList placs, models, options;
  placs.Add(a);
  placs.Add(b);
  models.Add(&box);
  for (auto* o : {kit.get(), sound.get(), drain.get()}) options.Add(o);
  CTScriptedMessagePresenter presenter;
  presenter.QueueResult(TBaseMsg::idYes);
  CTMessagePresenterGuard guard(&presenter);
  excluded = 0;
  dialogs.Answer(chooseDrain(excluded));
  EXPECT_TRUE(
      Cls_DuvDevicePlacement::ChooseOptionsMultiple(nullptr, &placs, &models, &options, -1));
  EXPECT_EQ(excluded, 1 << Cls_BSOption::kTypeClosePipingKit);
  for (Cls_DuvBSBPlacement* x : {a, b})
    EXPECT_EQ(OptionNames(*x, nullptr),
              (std::vector<QString>{QStringLiteral("Drain"), QStringLiteral("Kit")}));
  placs.Clear();
  models.Clear();
  options.Clear();
}
