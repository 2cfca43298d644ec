// The checks of an outdoor system after its model is chosen, the remote-controller
// validation of its indoor units, and the lengths entered on its piping diagram: systems built
// with the project's creators on a small catalogue written in the test, the model set by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "ProjectTestDb.h"
#include "base/BaseMsg.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "catalog/Refrigerant.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/PipingNodeView.h"
#include "project/ProjectMessages.h"
#include "project/SystemCalc.h"

#ifdef TAMBER_HAVE_PIPING_SERVICES
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"

using prjtest::ProjectDb;

namespace {

// Expected lengths go through the project's own formatter, so the comparisons carry metres as
// numbers and no hard-coded unit text or digits.
QString Len(double n) { return Cls_DuvProject::LengthStr(n, true); }
// Builds an expected text from a message number and its parameters. The tests therefore pin down
// which message appears and with which values, and stay independent of its wording.
QString Text(int nMsg, const QStringList& params = {}) {
  return TBaseMsg::GetUnicodeString(nMsg, params);
}

// A project on a small writable catalogue.
struct SystemFixture {
  // Declared first and so destroyed last: the project, the cached catalogue objects and the list
  // below all hold plain pointers to things reached through it.
  ProjectDb db;
  Cls_DuvProject* p = nullptr;
  Cls_IndoorUnit* iu50 = nullptr;
  Cls_IndoorUnit* iu30 = nullptr;

  // The preferences are read before anything is created, because a new system takes defaults from
  // them, such as the manual-lengths flag. The two indoor models have index 50 and 30, which
  // against an outdoor index of 100 read directly as 50 % and 30 %.
  SystemFixture() {
    CTPreferences::ReadRegistry();
    p = db.NewProject();
    iu50 = Indoor("IU50", 50);
    iu30 = Indoor("IU30", 30);
  }

  // A catalogue record, inserted and answered from the factory's object cache (the object
  // every placement sees).
  template <class T, class F>
  T* Cat(F&& f) {
    // The record filled here is a local that ends with the call, and its ID is asked for after
    // Insert. What is returned is the cached object, so a test that later calls a setter on it, as
    // with SetMaxMixAirPercentage on iu30, changes the model that the placements use.
    T o;
    f(o);
    o.Insert();
    return dynamic_cast<T*>(db.factory->GetCachedObject(T::kClassIndex, o.GetID()));
  }
  Cls_IndoorUnit* Indoor(const char* name, double ix) {
    return Cat<Cls_IndoorUnit>([&](Cls_IndoorUnit& u) {
      u.SetName(QString::fromUtf8(name));
      u.SetCapIndex(ix);
      u.SetPipLiquid(6.35);
      u.SetPipGas(12.7);
    });
  }
  // An outdoor model with a 100 % index of 100.
  Cls_OutdoorUnit* Outdoor(const char* name, int nFamily,
                           const std::function<void(Cls_OutdoorUnit&)>& f = {}) {
    // The caller's function runs last and can override the defaults set before it. It is tested
    // first because calling an empty std::function throws.
    Cls_OutdoorUnit* m = Cat<Cls_OutdoorUnit>([&](Cls_OutdoorUnit& u) {
      u.SetName(QString::fromUtf8(name));
      u.SetFamily(nFamily);
      u.SetSeries(QStringLiteral("S"));
      u.SetMaxIndoorUnits(16);
      if (f) f(u);
    });
    // The row refers to the cached model, so it has to follow the model's own insertion. It is the
    // one combination the model gets: 100 % with index 100, which makes a sum of indoor indexes
    // equal to the ratio in percent. Its extra charge of 0.3 belongs to index 100.
    Cat<Cls_OutCombination>([&](Cls_OutCombination& r) {
      r.SetCombination(100);
      r.SetCapIndex(100);
      r.SetExtraRefrigerantCharge(0.3);
      r.SetOutdoorUnit(m);
    });
    return m;
  }

  // Family, series and combination match what Outdoor() and its combination row use. The outdoor
  // model is not chosen here: State() or the test itself sets it, after the units are connected.
  // The tests use family 0 for heat recovery and 1 for heat pump.
  Cls_DuvOutPlacement* System(int nFamily = 1) {
    Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
    s->SetFamily(nFamily);
    s->SetSeries(QStringLiteral("S"));
    s->SetSelCombination(100);
    s->Update();
    p->AddToCache(s);
    return s;
  }
  template <class T = Cls_DuvIndPlacement>
  T* Unit(Cls_DuvDevicePlacement* pParent, CTDbObject* pModel) {
    // T selects the creator at compile time. A plain if would not do, since all three assignments
    // would then have to compile for each T, including one from a general placement to a derived
    // pointer.
    T* u = nullptr;
    if constexpr (std::is_same_v<T, Cls_DuvRuxPlacement>)
      u = p->CreateRuxPlacement();
    else if constexpr (std::is_same_v<T, Cls_DuvHydroboxPlacement>)
      u = p->CreateHydroboxPlacement();
    else
      u = p->CreateIndPlacement();
    p->AddToCache(u);
    // A null parent leaves the unit unconnected. Otherwise it is connected before it gets its
    // model, and the order of Unit() calls on one parent becomes the connection order, on which
    // the sequence of the remote-controller tests depends.
    if (pParent) u->ConnectToDevice(pParent, nullptr);
    u->SetDeviceModel(pModel);
    u->Update();
    return u;
  }
  // With n above 1 the ports are the box's connected devices, and units go on a port instead of on
  // the box. No box model is set here; a test that needs one calls SetDevice afterwards.
  Cls_DuvBSBPlacement* Box(Cls_DuvOutPlacement* s, Cls_DuvDevicePlacement* pParent, int n = 1) {
    Cls_DuvBSBPlacement* b = p->CreateBSBPlacement(s, pParent, n);
    b->SetSeries(QStringLiteral("S"));
    b->Update();
    p->AddToCache(b);
    return b;
  }
  // A BS box model the outdoor model allows, accepting both indoor models.
  Cls_BSBox* BoxModel(Cls_OutdoorUnit* pOut, int nPorts) {
    // The limits reappear in the verbose lines: index 200, 1 to 8 units, equivalent length 4 m. A
    // box of several ports may have as many closed as it has ports, so 4 ports give 4, while a
    // single box gets 0.
    Cls_BSBox* box = Cat<Cls_BSBox>([&](Cls_BSBox& b) {
      b.SetName(QStringLiteral("BS%1").arg(nPorts));
      b.SetSeries(QStringLiteral("S"));
      b.SetNrOfBSBoxes(nPorts);
      b.SetMaxCapIndex(200);
      b.SetMinIndoorUnits(1);
      b.SetMaxIndoorUnits(8);
      b.SetMaxClosePipingKits(nPorts > 1 ? nPorts : 0);
      b.SetEquivalentLength(4);
    });
    // These link rows tie the box to one outdoor model and to both indoor models. A second outdoor
    // model needs its own BoxModel() call, as the first test does for its model with two kits.
    Cat<Cls_OBCombination>([&](Cls_OBCombination& r) {
      r.SetBSBox(box);
      r.SetOutdoorUnit(pOut);
    });
    for (Cls_IndoorUnit* iu : {iu50, iu30})
      Cat<Cls_IBCombination>([&](Cls_IBCombination& r) {
        r.SetBSBox(box);
        r.SetIndoorUnit(iu);
      });
    return box;
  }

  // The indoor list as the system calculation collects it: indoor units of class 175 and the
  // other ventilation devices, depth first in connection order.
  static void Collect(Cls_DuvDevicePlacement* pPlac, ObjectList& out) {
    // An indoor placement of any other kind is left out and not entered. Everything that is not an
    // indoor placement, such as a box or one of its ports, is walked through to the units below
    // it.
    for (Cls_DuvDevicePlacement* c : pPlac->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
      auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(c);
      if (iu && (iu->TableIndex() == 175 || iu->IsOtherVentilationDevice()))
        out.Add(iu);
      else if (!iu)
        Collect(c, out);
    }
  }
  // Besides building the state this sets the system's model, and a null model clears it. Heights
  // and units are read at this moment, so a test changes them first and calls State() again after
  // adding a unit.
  CTSystemCalcState State(Cls_DuvOutPlacement* s, Cls_OutdoorUnit* m) {
    indoors.Clear();
    Collect(s, indoors);
    s->SetDevice(m);
    CTSystemCalcState st;
    st.model = m;
    st.indoors = &indoors;
    st.totalIx = s->GetTotalCapIxToDisplay();
    // Without a model the index is 0, for which the ratio checks have no base to divide by.
    st.combIx100 = m ? m->GetCombCapIndex(100) : 0;
    st.heightDiff = s->GetPipingHeightDiff();
    return st;
  }

  // Refilled by each State() call and pointed to by the state it returns. A state kept from an
  // earlier call therefore sees the units of the latest one, and none may outlive the fixture.
  ObjectList indoors;
};

// A snapshot of one placement's error. Code 0 with level 0 and empty parameters stands for no
// error; the tests meet levels 1 to 3 for errors and -1 for warnings.
struct Err {
  int code, level;
  QString p1, p2;
};
Err ErrorOf(const Cls_DuvDevicePlacement* pl) {
  return {pl->GetErrorCode(), pl->GetErrorLevel(), pl->GetErrorParam1(), pl->GetErrorParam2()};
}
// EXPECT is used throughout so that one wrong error shows all its differing parts together. The
// text names the table case, since these lines are the same for all callers. A null and an empty
// QString compare equal here.
void ExpectError(const Cls_DuvDevicePlacement* pl, const Err& want, const char* what) {
  const Err got = ErrorOf(pl);
  EXPECT_EQ(got.code, want.code) << what;
  EXPECT_EQ(got.level, want.level) << what;
  EXPECT_EQ(got.p1, want.p1) << what;
  EXPECT_EQ(got.p2, want.p2) << what;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// BS boxes and close piping kits

TEST(SystemChecks, SingleBoxMustHangBelowABranchKit) {
  SystemFixture f;
  Cls_OutdoorUnit* m = f.Outdoor("HR", 0);
  f.BoxModel(m, 1);
  // Directly on the outdoor unit.
  Cls_DuvOutPlacement* s1 = f.System(0);
  Cls_DuvBSBPlacement* b1 = f.Box(s1, s1);
  f.Unit(b1, f.iu50);
  // The error is put on the box, with its name as parameter, and the system itself stays without
  // one. State() is called for each system because it also gives that system its model.
  s1->CheckClosePipingKits(f.State(s1, m));
  ExpectError(b1, {10379, 2, b1->GetName(), QString()}, "box on the outdoor unit");
  EXPECT_FALSE(s1->HasError());
  // Beside an indoor unit the tree puts a joint above the box.
  Cls_DuvOutPlacement* s2 = f.System(0);
  f.Unit(s2, f.iu30);
  Cls_DuvBSBPlacement* b2 = f.Box(s2, s2);
  f.Unit(b2, f.iu50);
  s2->CheckClosePipingKits(f.State(s2, m));
  // Only the missing-kit error is ruled out here; the box may carry another code without failing
  // the test.
  EXPECT_NE(b2->GetErrorCode(), 10379);
  // Three units below a single box: still one connection, no port of it open.
  Cls_OutdoorUnit* kits2 =
      f.Outdoor("HR2", 0, [](Cls_OutdoorUnit& u) { u.SetMaxClosePipingKits(2); });
  f.BoxModel(kits2, 1);
  Cls_DuvOutPlacement* s3 = f.System(0);
  Cls_DuvBSBPlacement* b3 = f.Box(s3, s3);
  // Three units on a box of one port must not be counted as open or surplus ports, so the system
  // has to stay at code 0 while the box still lacks its kit.
  for (Cls_IndoorUnit* iu : {f.iu50, f.iu30, f.iu30}) f.Unit(b3, iu);
  s3->CheckClosePipingKits(f.State(s3, kits2));
  ExpectError(b3, {10379, 2, b3->GetName(), QString()}, "box of three units on the outdoor unit");
  EXPECT_EQ(s3->GetErrorCode(), 0) << s3->GetErrorString().toStdString();
}

TEST(SystemChecks, EmptyPortsBeyondTheModelsCloseKitsGive10412) {
  SystemFixture f;
  // All cases share one fixture: each pass adds its own outdoor model, box model and system to the
  // same project.
  struct Case {
    const char* what;
    int systemFamily;
    int modelKits;
    bool withModel;
    int want;
  } cases[] = {
      {"two empty ports, one kit allowed", 0, 1, true, 10412},
      {"two empty ports, two kits allowed", 0, 2, true, 0},
      {"heat pump family: no kits counted", 1, 1, true, 0},
      {"no model", 0, 1, false, 0},
  };
  for (const Case& c : cases) {
    Cls_OutdoorUnit* m =
        f.Outdoor("HR", 0, [&](Cls_OutdoorUnit& u) { u.SetMaxClosePipingKits(c.modelKits); });
    f.BoxModel(m, 4);
    Cls_DuvOutPlacement* s = f.System(c.systemFamily);
    Cls_DuvBSBPlacement* b = f.Box(s, s, 4);
    // The box has four ports, present as soon as it is created. Filling ports 0 and 1 leaves two
    // empty: with one kit allowed that is one too many and gives 10412, with two allowed it fits
    // exactly.
    f.Unit(b->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(0), f.iu50);
    f.Unit(b->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(1), f.iu30);
    CTSystemCalcState st = f.State(s, c.withModel ? m : nullptr);
    s->CheckClosePipingKits(st);
    EXPECT_EQ(s->GetErrorCode(), c.want) << c.what;
    // The first parameter is the number of kits the model allows, not the number of empty ports.
    // It is 1 in the one case that expects this error.
    if (c.want) ExpectError(s, {10412, 2, QStringLiteral("1"), m->GetQualifiedName()}, c.what);
    EXPECT_NE(b->GetErrorCode(), 10379) << "a combined box needs no kit above it";
  }
}

TEST(SystemChecks, VerboseDetailsOfACombinedBox) {
  SystemFixture f;
  Cls_OutdoorUnit* m = f.Outdoor("HR", 0, [](Cls_OutdoorUnit& u) { u.SetMaxClosePipingKits(4); });
  Cls_BSBox* model = f.BoxModel(m, 2);
  // The diameters are set on the cached model after its insertion, which is enough because the box
  // placement is given this same object below.
  model->SetLiquidPipesIndoor(6.35);
  model->SetGasPipesIndoor(12.7);
  model->SetLiquidPipesOutdoor(9.52);
  model->SetGasPipesSuctionOutdoor(15.88);
  model->SetGasPipesDischOutdoor(12.7);
  Cls_DuvOutPlacement* s = f.System(0);
  Cls_DuvBSBPlacement* b = f.Box(s, s, 2);
  for (Cls_DuvDevicePlacement* port : b->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    f.Unit(port, f.iu50);
  b->SetDevice(model);  // as the box selection leaves it
  CTSystemCalcState st = f.State(s, m);
  // The detail lines are asked for through this flag of the state, so it is set before the check
  // runs.
  st.verbose = true;
  s->CheckClosePipingKits(st);
  // The indoor side has two pipes, liquid and gas, so the third flag is false and its diameter 0.
  // The outdoor side below has three: liquid, suction and discharge.
  const QString in =
      Cls_DuvPipingNode::CombinedPipingDiamStr(true, true, false, 6.35, 12.7, 0, false, false);
  const QString out =
      Cls_DuvPipingNode::CombinedPipingDiamStr(true, true, true, 9.52, 15.88, 12.7, false, false);
  // Stops the test if the formatter gives nothing, since the lines compared below would then say
  // nothing about the diameters.
  ASSERT_FALSE(in.isEmpty());
  // The box as a whole shows ports times index per port, here 2 x 200, then the outdoor and indoor
  // pipes and its equivalent length. The ports show their own limits instead: index 200, from 1 to
  // 8 units, and the indoor pipes.
  const QStringList boxLines = {Text(10059, {QStringLiteral("2 x 200")}), Text(10045, {out}),
                                Text(10044, {in}), Text(10021, {Len(4)})};
  EXPECT_EQ(*CTPipingTree::NodeOf(s, b)->GetVerboseStrings(), boxLines);
  const QStringList portLines = {Text(10059, {QStringLiteral("200")}),
                                 Text(10062, {QStringLiteral("1")}),
                                 Text(10061, {QStringLiteral("8")}), Text(10044, {in})};
  for (Cls_DuvDevicePlacement* port : b->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    EXPECT_EQ(*CTPipingTree::NodeOf(s, port)->GetVerboseStrings(), portLines);
}

// ---------------------------------------------------------------------------------------------
// Ventilation, hydroboxes, technical cooling, cooling only

TEST(SystemChecks, VentilationDevicesOnAModelThatRefusesThem) {
  SystemFixture f;
  Cls_OutdoorUnit* m = f.Outdoor("HP", 1);
  Cls_DuvOutPlacement* s = f.System();
  Cls_DuvIndPlacement* iu = f.Unit(s, f.iu50);
  auto* rux = f.Unit<Cls_DuvRuxPlacement>(s, f.iu30);
  auto* busy = f.Unit<Cls_DuvRuxPlacement>(s, f.iu30);
  // Set at level 1, below the level 2 that the check gives. It still has to survive, so the check
  // looks at whether there is an error and does not compare levels.
  busy->SetError(10464, QString(), QString(), 1);
  s->CheckVentilationAllowed(f.State(s, m));
  // The refusal is reported on the ventilation device with the outdoor model's name. The ordinary
  // indoor unit beside it and the system are left alone.
  ExpectError(rux, {10449, 2, QStringLiteral("HP"), QString()}, "ventilation device");
  EXPECT_EQ(busy->GetErrorCode(), 10464) << "an earlier error stays";
  EXPECT_EQ(iu->GetErrorCode(), 0);
  EXPECT_FALSE(s->HasError());
}

TEST(SystemChecks, VentilationMixedWithIndoorUnits) {
  struct Case {
    const char* what;
    // The limit belongs to the ventilation model, and 0 forbids mixing; it does not mean that
    // there is no limit. One device of index 30 against 100 is 30 %: above 20, and accepted at
    // exactly 30. With no ordinary unit in the system there is no mix and neither rule applies.
    double mixPercent;  // of the ventilation models
    int regular;        // indoor units of index 50 besides the ventilation device
    int want;
  } cases[] = {
      {"mixing not allowed", 0, 1, 10425},
      {"30 of index 100 above 20 %", 20, 1, 10418},
      {"30 of index 100 within 30 %", 30, 1, 0},
      {"ventilation devices only, mixing not allowed", 0, 0, 0},
      {"ventilation devices only, above the limit", 20, 0, 0},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, because the limit is written to the shared cached model.
    SystemFixture f;
    f.iu30->SetMaxMixAirPercentage(c.mixPercent);
    Cls_OutdoorUnit* m = f.Outdoor("HP", 1);
    Cls_DuvOutPlacement* s = f.System();
    for (int i = 0; i < c.regular; ++i) f.Unit(s, f.iu50);
    f.Unit<Cls_DuvRuxPlacement>(s, f.iu30);
    s->CheckVentilationMix(f.State(s, m));
    EXPECT_EQ(s->GetErrorCode(), c.want) << c.what;
    if (c.want == 10418)
      ExpectError(s, {10418, 3, QStringLiteral("HP"), QStringLiteral("20")}, c.what);
    if (c.want == 10425) ExpectError(s, {10425, 3, QStringLiteral("HP"), QString()}, c.what);
  }
}

TEST(SystemChecks, HydroboxAndDirectExpansionRatios) {
  // Each unit and hydrobox has index 50 against 100, so one is 50 % and two are 100 %. The last
  // case puts the direct expansion share at both its minimum and its maximum of 50, which shows
  // that the limits themselves are allowed.
  struct Case {
    const char* what;
    int hydroboxes;     // of index 50
    double hydroLimit;  // the hydrobox model's maximum ratio (0: none)
    double dxLimit;     // the indoor model's maximum DX ratio (0: none)
    double dxMin;       // the outdoor model's minimum DX ratio
    Err want;
  } cases[] = {
      {"no hydrobox", 0, 0, 0, 0, {10424, 3, QStringLiteral("1"), QStringLiteral("AQ")}},
      {"hydroboxes 100 above 80 %",
       2,
       80,
       0,
       0,
       {10416, 3, QStringLiteral("AQ"), QStringLiteral("80")}},
      {"DX 50 above 40 %", 1, 0, 40, 0, {10414, 3, QStringLiteral("AQ"), QStringLiteral("40")}},
      {"DX 50 below 60 %", 1, 0, 0, 60, {10423, 3, QStringLiteral("AQ"), QStringLiteral("60")}},
      {"within every limit", 1, 100, 50, 50, {0, 0, QString(), QString()}},
  };
  for (const Case& c : cases) {
    SystemFixture f;
    // The maximum ratios are properties of the connected models, this one and the hydrobox below,
    // while the minimum and the need for a hydrobox come from the outdoor model. The messages name
    // the outdoor model in either case.
    f.iu50->SetMaxDXConnRatio(c.dxLimit);
    Cls_IndoorUnit* hb = f.Indoor("HB50", 50);
    hb->SetMaxHydroBoxConnRatio(c.hydroLimit);
    Cls_OutdoorUnit* m = f.Outdoor("AQ", 1, [&](Cls_OutdoorUnit& u) {
      u.SetRequiresHydrobox(true);
      u.SetMinAllowedDXConnRatio(c.dxMin);
    });
    Cls_DuvOutPlacement* s = f.System();
    f.Unit(s, f.iu50);
    for (int i = 0; i < c.hydroboxes; ++i) f.Unit<Cls_DuvHydroboxPlacement>(s, hb);
    s->CheckConnectionRatios(f.State(s, m));
    ExpectError(s, c.want, c.what);
  }
}

TEST(SystemChecks, TechnicalCooling) {
  struct Case {
    const char* what;
    bool settingOn;
    bool allowed;
    // Positive is above and negative below, each with its own limit of 10 m and 15 m. That is why
    // 12 passes downwards and fails upwards. The height cases use two units, so the ratio of 100 %
    // is in range and the height alone decides.
    double heightDiff;
    int units;  // of index 50, all for technical cooling
    int wantSystem;
    int wantUnit;
  } cases[] = {
      {"setting off: nothing checked", false, false, 0, 1, 0, 0},
      {"model does not allow it", true, false, 0, 1, 0, 10463},
      {"ratio 50 % below 60 %", true, true, 0, 1, 10459, 0},
      {"ratio 100 % within 60-110 %", true, true, 0, 2, 0, 0},
      {"12 m above, 10 m allowed", true, true, 12, 2, 10460, 0},
      {"12 m below, 15 m allowed", true, true, -12, 2, 0, 0},
      {"16 m below, 15 m allowed", true, true, -16, 2, 10461, 0},
  };
  for (const Case& c : cases) {
    SystemFixture f;
    // With the project setting off, the first case expects no error at all although its model does
    // not allow technical cooling.
    f.p->SetCanUseTechCooling(c.settingOn);
    Cls_OutdoorUnit* m = f.Outdoor("TC", 1, [&](Cls_OutdoorUnit& u) {
      u.SetAllowTechnicalCooling(c.allowed);
      u.SetMinRatioTechnicalCooling(60);
      u.SetMaxRatioTechnicalCooling(110);
      u.SetMaxLevelDiffAboveTechnicalCooling(10);
      u.SetMaxLevelDiffBelowTechnicalCooling(15);
    });
    Cls_DuvOutPlacement* s = f.System();
    // Set before State(), which copies the height into the state the check receives.
    s->SetPipingHeightDiff(c.heightDiff);
    Cls_DuvIndPlacement* first = nullptr;
    for (int i = 0; i < c.units; ++i) {
      Cls_DuvIndPlacement* u = f.Unit(s, f.iu50);
      u->SetTechCooling(true);
      if (!first) first = u;
    }
    s->CheckTechnicalCooling(f.State(s, m));
    EXPECT_EQ(s->GetErrorCode(), c.wantSystem) << c.what;
    // A model that does not allow technical cooling is reported on the unit that asks for it;
    // ratio and height are matters of the whole system and are reported there.
    EXPECT_EQ(first->GetErrorCode(), c.wantUnit) << c.what;
    if (c.wantSystem == 10459)
      ExpectError(s, {10459, 3, QStringLiteral("60"), QStringLiteral("110")}, c.what);
    if (c.wantSystem == 10460) ExpectError(s, {10460, 3, Len(10), QStringLiteral("TC")}, c.what);
    if (c.wantSystem == 10461) ExpectError(s, {10461, 3, Len(15), QStringLiteral("TC")}, c.what);
  }
}

TEST(SystemChecks, CoolingOnlyUnitsOfAHeatRecoverySystem) {
  SystemFixture f;
  Cls_OutdoorUnit* m = f.Outdoor("HR", 0, [](Cls_OutdoorUnit& u) { u.SetMaxCoolingOnlyIU(40); });
  f.BoxModel(m, 1);
  Cls_DuvOutPlacement* s = f.System(0);
  // 30 directly on the unit (cooling only) and 50 behind a box: 30 % is within 40 %.
  f.Unit(s, f.iu30);
  Cls_DuvBSBPlacement* b = f.Box(s, s);
  f.Unit(b, f.iu50);
  s->CheckCoolingOnlyRatio(f.State(s, m));
  EXPECT_FALSE(s->HasError());
  // Another 30 on the unit: 60 % > 40 %.
  f.Unit(s, f.iu30);
  // A fresh state, as the list must include the unit just added: 30 + 30 directly on the outdoor
  // unit, the 50 behind the box not counted.
  s->CheckCoolingOnlyRatio(f.State(s, m));
  ExpectError(s, {10413, 3, QStringLiteral("40"), QString()}, "60 % cooling only");
  // A limit of 0 is no limit; a model without 100 % index forms no ratio.
  s->ClearError();
  // The 10413 from before is cleared first; left in place, it would make HasError true whatever
  // the check did.
  m->SetMaxCoolingOnlyIU(0);
  s->CheckCoolingOnlyRatio(f.State(s, m));
  EXPECT_FALSE(s->HasError());
  m->SetMaxCoolingOnlyIU(40);
  // The index is zeroed in the state alone. The model keeps its combination row and its limit of
  // 40, so the missing index is the one reason for no error.
  CTSystemCalcState st = f.State(s, m);
  st.combIx100 = 0;
  s->CheckCoolingOnlyRatio(st);
  EXPECT_FALSE(s->HasError());
}

TEST(SystemChecks, EveryCheckKeepsAnEarlierSystemError) {
  SystemFixture f;
  f.p->SetCanUseTechCooling(true);
  // The model and units are set so that the checks have something to report: 50 % cooling only
  // against a limit of 1, a ventilation device that may not be mixed, and a required hydrobox that
  // is absent.
  Cls_OutdoorUnit* m = f.Outdoor("X", 0, [](Cls_OutdoorUnit& u) {
    u.SetRequiresHydrobox(true);
    u.SetMaxCoolingOnlyIU(1);
    u.SetMaxClosePipingKits(0);
  });
  f.iu30->SetMaxMixAirPercentage(0);
  Cls_DuvOutPlacement* s = f.System(0);
  f.Unit(s, f.iu50)->SetTechCooling(true);
  f.Unit<Cls_DuvRuxPlacement>(s, f.iu30);
  CTSystemCalcState st = f.State(s, m);
  // All four checks run over this error, and its code, level and parameter must come out
  // unchanged.
  s->SetError(10384, QStringLiteral("earlier"), QString(), 3);
  s->CheckCoolingOnlyRatio(st);
  s->CheckVentilationMix(st);
  s->CheckConnectionRatios(st);
  s->CheckTechnicalCooling(st);
  ExpectError(s, {10384, 3, QStringLiteral("earlier"), QString()}, "first error stays");
}

// ---------------------------------------------------------------------------------------------
// Remote controllers

namespace {

struct Controllers : SystemFixture {
  // The base fixture is complete before this part is built, so Indoor() and Cat() can already be
  // used. Neither iu50 nor iu30 has a controller.
  Cls_IndoorUnit* withRemote = nullptr;  // its model carries a wired remote controller
  Cls_IndOption* remote = nullptr;
  Controllers() {
    withRemote = Indoor("IU-R", 50);
    remote = Cat<Cls_IndOption>([](Cls_IndOption& o) {
      o.SetName(QStringLiteral("Remote"));
      o.SetType(Cls_IndOption::kWiredRemoteController);
      // The number of units one controller can serve, its own unit included; 0 stands for any
      // number.
      o.SetValue(2);
    });
    // Links the option to the model as standard equipment, so a unit of this model has the
    // controller without any option being chosen on the placement.
    Cat<Cls_DevOptCombination>([&](Cls_DevOptCombination& c) {
      c.SetDevice(withRemote);
      c.SetDeviceOption(remote);
      c.SetIsStandard(true);
    });
  }
  // Validates every unit of the system in sequence.
  static void Validate(Cls_DuvOutPlacement* s) {
    // The order matters: "next" and "previous" unit in the remote types refer to this sequence.
    // Units that already carry an error are skipped by the validation, so a test clears errors
    // before validating a second time.
    std::unique_ptr<ObjectList> seq = s->GetAllIUInSequence();
    for (Cls_DuvIndPlacement* u : seq->As<Cls_DuvIndPlacement>()) u->ValidateControllers(s);
  }
};

}  // namespace

TEST(ValidateControllers, SharedControllersAndTheirLimits) {
  Controllers f;
  Cls_DuvOutPlacement* s = f.System();
  Cls_DuvIndPlacement* a = f.Unit(s, f.iu50);
  Cls_DuvIndPlacement* ctrl = f.Unit(s, f.withRemote);
  Cls_DuvIndPlacement* b = f.Unit(s, f.iu50);
  Cls_DuvIndPlacement* c = f.Unit(s, f.iu50);
  // The sequence is a, ctrl, b, c. Type 2 looks to the next unit and type 3 to the previous one,
  // so a and b both reach ctrl. With its own unit that makes three on a controller for two, and
  // the error goes to ctrl, not to those sharing it.
  a->SetRemoteType(2);  // uses ctrl
  b->SetRemoteType(3);  // uses ctrl: three units on a controller for two
  c->SetRemoteType(2);  // no next unit with a controller
  Controllers::Validate(s);
  ExpectError(ctrl, {10420, 1, QStringLiteral("2"), ctrl->GetName()}, "controller for two");
  EXPECT_EQ(a->GetErrorCode(), 0);
  EXPECT_EQ(b->GetErrorCode(), 0);
  EXPECT_EQ(c->GetErrorCode(), 10437);
  // The previous unit: none before a.
  for (Cls_DuvIndPlacement* u : {a, ctrl, b, c}) u->ClearError();
  // Now nobody shares ctrl: b and c no longer look to a neighbour, and a looks to a previous unit
  // although it is the first. The missing neighbour is reported on a with another code than the
  // missing next unit above.
  b->SetRemoteType(1);
  a->SetRemoteType(3);
  c->SetRemoteType(0);
  Controllers::Validate(s);
  EXPECT_EQ(a->GetErrorCode(), 10439);
  EXPECT_EQ(ctrl->GetErrorCode(), 0);
  // The controlling unit named by reference has gone from the system.
  a->ClearError();
  // Type 4 names the controlling unit directly, so position in the sequence no longer matters.
  // What matters is that the unit is still part of the system, and Disconnect() ends that while
  // the reference on a remains.
  a->SetRemoteType(4);
  a->SetControllingIndoor(ctrl);
  Controllers::Validate(s);
  EXPECT_EQ(a->GetErrorCode(), 0);
  ctrl->Disconnect();
  a->ValidateControllers(s);
  ExpectError(a, {10389, 1, QString(), QString()}, "controller gone");
  // Nothing when an error is already set.
  a->SetError(10384, QString(), QString(), 3);
  a->ValidateControllers(s);
  EXPECT_EQ(a->GetErrorCode(), 10384);
}

TEST(ValidateControllers, RuxDevicesAndControllersBehindOtherBoxes) {
  Controllers f;
  Cls_OutdoorUnit* m = f.Outdoor("HR", 0);
  f.BoxModel(m, 1);
  Cls_DuvOutPlacement* s = f.System(0);
  Cls_DuvBSBPlacement* b1 = f.Box(s, s);
  Cls_DuvBSBPlacement* b2 = f.Box(s, s);
  Cls_DuvIndPlacement* ctrl = f.Unit(b1, f.withRemote);
  // A Rux with its own controller: a warning; without one it must share.
  auto* ruxOwn = f.Unit<Cls_DuvRuxPlacement>(b1, f.withRemote);
  auto* ruxNone = f.Unit<Cls_DuvRuxPlacement>(b1, f.iu30);
  // Sharing ctrl from behind another box: a Rux is refused, an indoor unit warned.
  auto* ruxOther = f.Unit<Cls_DuvRuxPlacement>(b2, f.iu30);
  Cls_DuvIndPlacement* iuOther = f.Unit(b2, f.iu50);
  // Sharing ctrl from directly on the outdoor unit.
  Cls_DuvIndPlacement* iuTop = f.Unit(s, f.iu50);
  // The element type is written out because the list mixes Rux and indoor pointers, from which a
  // braced list could not deduce a common type.
  for (Cls_DuvIndPlacement* u : std::vector<Cls_DuvIndPlacement*>{ruxOther, iuOther, iuTop}) {
    u->SetRemoteType(4);
    u->SetControllingIndoor(ctrl);
  }
  // Three units share ctrl, four with its own, so a limit of 2 would add the error for too many
  // units and hide what is tested here.
  f.remote->SetValue(0);  // any number of units
  Controllers::Validate(s);
  // The five results separate by device and position. Level -1 marks the two that are tolerated, a
  // Rux with its own controller and an indoor unit sharing across boxes; the other three are
  // errors of level 1.
  ExpectError(ruxOwn, {10525, -1, QString(), QString()}, "Rux with its own controller");
  ExpectError(ruxNone, {10464, 1, QString(), QString()}, "Rux without controller");
  ExpectError(ruxOther, {10465, 1, QString(), QString()}, "Rux behind another box");
  ExpectError(iuOther, {10522, -1, QString(), QString()}, "unit behind another box");
  ExpectError(iuTop, {10406, 1, QString(), QString()}, "unit on the outdoor unit");
}

TEST(ValidateControllers, AControllerOthersMayNotShare) {
  Controllers f;
  Cls_DuvOutPlacement* s = f.System();
  // A Rux keeps its controller to itself.
  auto* rux = f.Unit<Cls_DuvRuxPlacement>(s, f.withRemote);
  Cls_DuvIndPlacement* a = f.Unit(s, f.iu50);
  // The unit looks to the previous one, which is the Rux. The error is given to the Rux as owner
  // of the controller, and not to the unit that tried to share it.
  a->SetRemoteType(3);
  Controllers::Validate(s);
  ExpectError(rux, {10431, 1, rux->GetQualifiedName(), QString()}, "shared Rux controller");
}

// ---------------------------------------------------------------------------------------------
// Manual piping lengths

namespace {

// OU -> J(IU1, IU2): main pipe 10 m into the joint, IU1 5 m, IU2 7 m with 2 bends.
// Actual lengths 15 and 17 m, equivalent 15 and 18 m, first-branch distances 5 and 7 m, last
// branch 5 and 7 m, difference 2 m, total extension 22 m.
struct Lengths : SystemFixture {
  Cls_OutdoorUnit* m = nullptr;
  Cls_DuvOutPlacement* s = nullptr;
  Cls_DuvIndPlacement* iu1 = nullptr;
  Cls_DuvIndPlacement* iu2 = nullptr;
  Cls_DuvPipingNode* joint = nullptr;

  explicit Lengths(const std::function<void(Cls_OutdoorUnit&)>& limits = {}) {
    // The caller's limits are applied after the base charge and may replace it. Limits left unset
    // count as none, so a case breaks just the one it sets.
    m = Outdoor("M", 1, [&](Cls_OutdoorUnit& u) {
      u.SetBaseCharge(5);
      if (limits) limits(u);
    });
    s = System();
    s->SetManualLengths(true);
    iu1 = Unit(s, iu50);
    iu2 = Unit(s, iu30);
    // Loaded before the model is set, so that nothing is sized behind the test's back.
    CTPipingTree::GetPipingNodes(s);
    // Both units hang on the same joint, so the parent of either is the node wanted. A node's
    // length is that of the pipe leading to it, which makes the joint's length the main pipe.
    joint = Node(iu1)->GetParentNode();
    Set(joint, 10, 0);
    Set(Node(iu1), 5, 0);
    // A bend counts 0.5 m, and in the equivalent length alone: 10 + 7 + 2 x 0.5 = 18 m against 17
    // m actual.
    Set(Node(iu2), 7, 2);
    s->SetDevice(m);
  }
  Cls_DuvPipingNode* Node(Cls_DuvDevicePlacement* pDev) { return CTPipingTree::NodeOf(s, pDev); }
  // Static, so that tests with a tree of their own can use it without this fixture.
  static void Set(Cls_DuvPipingNode* n, double len, int bends) {
    n->SetBranchLength(len);
    n->SetNbBends(bends);
    n->Update();
  }
  std::vector<QString> Validate(CTManualLengthResults& r, bool bVerbose = false) {
    CTMessageList lvw;
    // The results go to r and the return value to ok, which the tests read after the call. Each
    // message must have image 3; the texts are returned in the order in which they were listed.
    ok = s->ValidateManualLengths(&lvw, r, bVerbose);
    std::vector<QString> texts;
    for (const auto& item : lvw.Items()) {
      EXPECT_EQ(item.image, 3);
      texts.push_back(item.text);
    }
    return texts;
  }
  bool ok = false;
};

QString Q(Cls_DuvIndPlacement* p) { return p->GetQualifiedName(); }

}  // namespace

TEST(ManualLengths, EachLimitAndMissingLength) {
  struct Case {
    const char* what;
    std::function<void(Cls_OutdoorUnit&)> limits;
    // An empty function leaves the system as the fixture built it. The expected text is a function
    // too, because it names units that exist only once the case's fixture does.
    std::function<void(Lengths&)> change;
    std::function<QString(Lengths&)> want;  // empty: no message
  } cases[] = {
      {"no limit set (0 is none)", {}, {}, {}},
      {"equivalent 18 m above 17.5 m",
       [](Cls_OutdoorUnit& u) { u.SetMaxLength(17.5); },
       {},
       [](Lengths& t) {
         return Text(10369, {Q(t.iu2), Len(18), Len(17.5)});
       }},
      {"actual 17 m above 16 m",
       [](Cls_OutdoorUnit& u) { u.SetMaxActualLength(16); },
       {},
       [](Lengths& t) {
         return Text(10370, {Q(t.iu2), Len(17), Len(16)});
       }},
      {"charge 5 kg above 4.5 kg",
       [](Cls_OutdoorUnit& u) { u.SetMaxTotalRefrigCharge(4.5); },
       {},
       [](Lengths&) {
         // The base charge; no charge scheme, and the index 80 is below the row of 100.
         return Text(10371,
                     {Cls_DuvProject::WeightStr(5, true), Cls_DuvProject::WeightStr(4.5, true)});
       }},
      {"first branch 7 m above 6 m",
       [](Cls_OutdoorUnit& u) { u.SetMaxFirstBranchToIndoor(6); },
       {},
       [](Lengths& t) {
         // IU2 is 7 m from the joint and IU1 5 m, so a limit between the two is broken by one
         // unit. With a single joint the first and the last branch are the same, hence 7 m again
         // in the next case.
         return Text(10372, {Q(t.iu2), Len(7), Len(6)});
       }},
      {"last branch 7 m above 6.5 m",
       [](Cls_OutdoorUnit& u) { u.SetMaxLastBranchToIndoor(6.5); },
       {},
       [](Lengths& t) {
         return Text(10373, {Q(t.iu2), Len(7), Len(6.5)});
       }},
      {"difference 2 m above 1.5 m",
       [](Cls_OutdoorUnit& u) { u.SetMaxPipingDiff(1.5); },
       {},
       [](Lengths&) {
         return Text(10374, {Len(2), Len(1.5)});
       }},
      {"missing length",
       {},
       [](Lengths& t) { Lengths::Set(t.Node(t.iu1), 0, 0); },
       [](Lengths&) { return Text(10375); }},
      {"main pipe of 0 m is missing",
       {},
       [](Lengths& t) { Lengths::Set(t.joint, 0, 0); },
       [](Lengths&) { return Text(10375); }},
      {"main pipe of 0 m behind a function unit is not",
       [](Cls_OutdoorUnit& u) { u.SetFUEquivalentLength(2); },
       [](Lengths& t) {
         // The pipe to the function unit, 3 m, takes the place of the missing main pipe. Without
         // it the 0 m of the previous case counts as not filled in.
         Lengths::Set(t.joint, 0, 0);
         t.s->SetDistToFuncUnit(3);
       },
       {}},
      {"total 22 m above 21 m",
       [](Cls_OutdoorUnit& u) { u.SetMaxTotalPipingLength(21); },
       {},
       [](Lengths&) {
         return Text(10377, {Len(22), Len(21)});
       }},
  };
  for (const Case& c : cases) {
    Lengths t(c.limits);
    if (c.change) c.change(t);
    CTManualLengthResults r;
    const std::vector<QString> got = t.Validate(r);
    // A case without an expected text must leave no trace at all: no message, a result of true and
    // no error on the system.
    if (!c.want) {
      EXPECT_TRUE(got.empty()) << c.what << ": " << (got.empty() ? "" : got[0].toStdString());
      EXPECT_TRUE(t.ok) << c.what;
      EXPECT_FALSE(t.s->HasError()) << c.what;
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0], c.want(t)) << c.what;
    EXPECT_FALSE(t.ok) << c.what;
    // The system gets the same general error whichever limit is broken; the particular limit, unit
    // and values are found only in the message list.
    ExpectError(t.s, {10411, 2, QString(), QString()}, c.what);
  }
}

TEST(ManualLengths, ResultsAndTheSystemErrorOnlyOverLesserErrors) {
  Lengths t([](Cls_OutdoorUnit& u) { u.SetMaxLength(17.5); });
  CTManualLengthResults r;
  t.Validate(r);
  EXPECT_DOUBLE_EQ(r.totalLen, 22);
  EXPECT_DOUBLE_EQ(r.maxEquivLen, 18);
  EXPECT_EQ(r.maxEquivLenIU, t.iu2);
  EXPECT_DOUBLE_EQ(r.maxActualLen, 17);
  EXPECT_EQ(r.maxActualLenIU, t.iu2);
  EXPECT_DOUBLE_EQ(r.maxDistToFB, 7);
  EXPECT_EQ(r.maxDistToFBIU, t.iu2);
  EXPECT_DOUBLE_EQ(r.maxDiffLen, 2);
  // The first unit of the difference is the farthest from the first branch and the second the
  // nearest: 7 - 5 = 2 m.
  EXPECT_EQ(r.maxDiffLenIU1, t.iu2);
  EXPECT_EQ(r.maxDiffLenIU2, t.iu1);
  // A level-3 error of the system stays; a level-1 error of a unit gives way to 10411.
  t.s->SetError(10384, QString(), QString(), 3);
  t.Validate(r);
  EXPECT_EQ(t.s->GetErrorCode(), 10384);
  t.s->ClearError();
  // This error sits on a unit and not on the system, so the validation can still set 10411 on the
  // system.
  t.iu1->SetError(10406, QString(), QString(), 1);
  t.Validate(r);
  EXPECT_EQ(t.s->GetErrorCode(), 10411);
  // Manual lengths off, or no model: nothing validated.
  t.s->ClearError();
  t.s->SetManualLengths(false);
  // True together with an empty list also means that nothing was validated, so the result alone
  // does not show that the lengths were looked at.
  EXPECT_TRUE(t.Validate(r).empty());
  EXPECT_TRUE(t.ok);
  t.s->SetManualLengths(true);
  t.s->SetDevice(nullptr);
  EXPECT_TRUE(t.Validate(r).empty());
  EXPECT_TRUE(t.ok);
  EXPECT_FALSE(t.s->HasError());
}

// A pipe length or number of bends out of its range, entered on the diagram, is not used: the
// system selects no model with it and names the value.
TEST(ManualLengths, ALengthOutOfRangeSelectsNoModel) {
  Lengths t;
  // The fixture's model is the sole candidate and belongs to the project's group, so the entered
  // values are what stands between the system and a selection.
  t.p->SetOuGroup(t.m->GetOuGroupName());
  ObjectList all;
  all.Add(t.m);
  // Not a number, negative, and far too long, each with valid bends, then a valid 10 m with
  // negative bends. The not-a-number case needs its own entry because it compares false with any
  // limit.
  for (auto [len, bends] : {std::pair{std::numeric_limits<double>::quiet_NaN(), 0},
                            std::pair{-1.0, 0}, std::pair{1e9, 0}, std::pair{10.0, -2}}) {
    Lengths::Set(t.joint, len, bends);
    t.s->CalculateOutdoorDevice(&all, nullptr, false);
    EXPECT_EQ(t.s->GetErrorCode(), ProjectMsg::ValueOutOfRange) << len << " " << bends;
    EXPECT_EQ(t.s->GetErrorLevel(), 3);
    // The fixture had already given the system a model, so the refused selection also has to take
    // that one away. The message check below makes sure the text does not show the raw "nan".
    EXPECT_EQ(t.s->GetCachedModel(), nullptr);
    EXPECT_FALSE(t.s->GetErrorString().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
  }
  // With a valid length the same call selects the model again, so nothing of the refusal is left
  // behind. Other errors are not ruled out here.
  Lengths::Set(t.joint, 10, 0);
  t.s->CalculateOutdoorDevice(&all, nullptr, false);
  EXPECT_NE(t.s->GetErrorCode(), ProjectMsg::ValueOutOfRange);
  EXPECT_NE(t.s->GetCachedModel(), nullptr);
}

TEST(ManualLengths, AnySomeAndAllFilledIn) {
  Lengths t;
  EXPECT_TRUE(t.s->HasAnyManualPipingLengthsFilledIn(true));
  EXPECT_TRUE(t.s->HasAllPipingLengthsFilledIn(true));
  EXPECT_FALSE(t.s->HasAnyManualPipingLengthsFilledIn(false));
  // A length of 0 m counts as not filled in. With this one pipe empty the argument makes the
  // difference: true reports the gap, false still answers that all are filled in.
  Lengths::Set(t.Node(t.iu1), 0, 0);
  EXPECT_TRUE(t.s->HasAnyManualPipingLengthsFilledIn(true));
  EXPECT_FALSE(t.s->HasAllPipingLengthsFilledIn(true));
  EXPECT_TRUE(t.s->HasAllPipingLengthsFilledIn(false));
  for (Cls_DuvPipingNode* n : {t.joint, t.Node(t.iu2)}) Lengths::Set(n, 0, 0);
  EXPECT_FALSE(t.s->HasAnyManualPipingLengthsFilledIn(true));
}

TEST(ManualLengths, VerboseLinesOfAnIndoorUnitAndTheSystemDetails) {
  Lengths t;
  CTManualLengthResults r;
  t.Validate(r, true);
  // The lines follow the pipes from the unit back to the outdoor unit, the first part after "="
  // and the others after "+". Equivalent: 7 + 1 + 10 = 18; the actual length leaves the bends out:
  // 7 + 10 = 17.
  const QStringList want = {
      Text(10046, {Len(18)}),
      QStringLiteral("   = ") + Text(10075, {Len(7)}),
      QStringLiteral("   + ") + Text(10064, {QStringLiteral("2"), Len(0.5), Len(1)}),
      QStringLiteral("   + ") + Text(10075, {Len(10)}),
      Text(10020, {Len(17)}),
      QStringLiteral("   = ") + Text(10075, {Len(7)}),
      QStringLiteral("   + ") + Text(10075, {Len(10)}),
  };
  EXPECT_EQ(*t.Node(t.iu2)->GetVerboseStrings(), want);

  CTSystemCalcState st = t.State(t.s, t.m);
  Cls_DuvPipingNode* top = CTPipingTree::GetTopPipingNode(t.s);
  // The details are added to the node's existing lines, so the list is emptied before each
  // listing.
  top->GetVerboseStrings()->clear();
  t.s->ListSystemDetails(st, &r);
  // The first lines come from the model and its combination, the later ones from the validated
  // lengths. A height difference of 0 ends with 10336; the 4 m below give 10334 with the value.
  const QStringList details = {
      Text(10059, {QStringLiteral("100")}),
      Text(10062, {QStringLiteral("1")}),
      Text(10061, {QStringLiteral("16")}),
      Text(10060, {Len(0)}),
      Text(10080, {Len(22)}),
      Text(10050, {Len(18), Q(t.iu2)}),
      Text(10049, {Len(17), Q(t.iu2)}),
      Text(10053, {Len(7), Q(t.iu2)}),
      Text(10052, {Len(2), Q(t.iu2), Q(t.iu1)}),
      Text(10336),
  };
  EXPECT_EQ(*top->GetVerboseStrings(), details);
  // Without manual lengths the entered lengths of the system; 4 m above the indoor units.
  top->GetVerboseStrings()->clear();
  t.s->SetManualLengths(false);
  t.s->SetDistBranchToIndoors(40);
  st.maxEqLenAfter = 45;
  st.heightDiff = 4;
  t.s->ListSystemDetails(st, nullptr);
  const QStringList tail = {Text(10051, {Len(45)}), Text(10054, {Len(40)}), Text(10334, {Len(4)})};
  // The four lines before these do not depend on how lengths are entered and were compared above.
  // The lengths now come from the state, 45, and from the system, 40, since no results are passed.
  EXPECT_EQ(top->GetVerboseStrings()->mid(4), tail);
}

TEST(ManualLengths, FunctionUnitAndBranchKitInTheLengths) {
  Lengths t([](Cls_OutdoorUnit& u) { u.SetFUEquivalentLength(2); });
  t.s->SetDistToFuncUnit(3);
  Cls_HeaderJoint* kit = t.Cat<Cls_HeaderJoint>([](Cls_HeaderJoint& k) {
    k.SetName(QStringLiteral("J2"));
    k.SetConnections(2);
    k.SetEquivalentLength(0.5);
  });
  // The node gets the kit directly, so its equivalent length of 0.5 m is known without any sizing
  // of the pipes.
  dynamic_cast<Cls_DuvHJPipingNode*>(t.joint)->SetHeaderJoint(kit);
  CTManualLengthResults r;
  EXPECT_TRUE(t.Validate(r, true).empty());
  // IU1: 5 + 0.5 (kit) + 10 + 2 (function unit) + 3 (distance to it) equivalent, 5 + 10 + 3
  // actual; the distances from the first branch stay 5 and 7 m, the main pipe being 10 + 3.
  const QStringList want = {
      Text(10046, {Len(20.5)}),
      QStringLiteral("   = ") + Text(10075, {Len(5)}),
      QStringLiteral("   + ") + Text(10056, {Len(0.5)}),
      QStringLiteral("   + ") + Text(10075, {Len(10)}),
      QStringLiteral("   + ") + Text(10048, {Len(2)}),
      QStringLiteral("   + ") + Text(10047, {Len(3)}),
      Text(10020, {Len(18)}),
      QStringLiteral("   = ") + Text(10075, {Len(5)}),
      QStringLiteral("   + ") + Text(10075, {Len(10)}),
      QStringLiteral("   + ") + Text(10047, {Len(3)}),
  };
  EXPECT_EQ(*t.Node(t.iu1)->GetVerboseStrings(), want);
  // The 3 m to the function unit are laid pipe and count in full: 22 + 3 = 25 in total, and 7 + 10
  // + 3 = 20 for IU2. The equivalents of the kit and the function unit enter neither.
  EXPECT_DOUBLE_EQ(r.totalLen, 25);
  EXPECT_DOUBLE_EQ(r.maxDistToFB, 7);
  EXPECT_DOUBLE_EQ(r.maxActualLen, 20);
}

// OU -> J(IU1, BS(port 1 -> IU2, port 2 -> IU3)): main pipe 10 m, IU1 5 m, the box 6 m, the
// ports' inner pipes 0 m (port 1 with a bend), IU2 3 m, IU3 4 m; the box's equivalent
// length is 4 m.
TEST(ManualLengths, LengthsThroughACombinedBox) {
  SystemFixture f;
  Cls_OutdoorUnit* m =
      f.Outdoor("HR", 0, [](Cls_OutdoorUnit& u) { u.SetMaxLastBranchToIndoor(9.5); });
  Cls_BSBox* boxModel = f.BoxModel(m, 2);
  Cls_DuvOutPlacement* s = f.System(0);
  s->SetManualLengths(true);
  Cls_DuvIndPlacement* iu1 = f.Unit(s, f.iu50);
  Cls_DuvBSBPlacement* b = f.Box(s, s, 2);
  auto* port1 = b->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(0);
  auto* port2 = b->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(1);
  Cls_DuvIndPlacement* iu2 = f.Unit(port1, f.iu30);
  Cls_DuvIndPlacement* iu3 = f.Unit(port2, f.iu30);
  // The tree is loaded and its lengths are set before the models, in the same order as in the
  // Lengths fixture.
  CTPipingTree::GetPipingNodes(s);
  auto node = [&](Cls_DuvDevicePlacement* p) { return CTPipingTree::NodeOf(s, p); };
  Lengths::Set(node(iu1)->GetParentNode(), 10, 0);
  Lengths::Set(node(iu1), 5, 0);
  Lengths::Set(node(b), 6, 0);
  // A pipe of 0 m with one bend: nothing in the actual length, 0.5 m in the equivalent one.
  Lengths::Set(node(port1), 0, 1);
  Lengths::Set(node(iu2), 3, 0);
  Lengths::Set(node(iu3), 4, 0);
  b->SetDevice(boxModel);
  s->SetDevice(m);
  CTMessageList lvw;
  CTManualLengthResults r;
  EXPECT_FALSE(s->ValidateManualLengths(&lvw, r, false));
  // The last branch of IU2 and IU3 is the joint above the box: 3 + 6 = 9 and 4 + 6 = 10 m.
  ASSERT_EQ(lvw.Items().size(), 1u) << "the ports' pipes of 0 m are not missing";
  EXPECT_EQ(lvw.Items()[0].text, Text(10373, {iu3->GetQualifiedName(), Len(10), Len(9.5)}));
  // IU3: 4 + 4 (box) + 6 + 10 equivalent; IU2 3 + 0.5 (bend) + 4 + 6 + 10.
  EXPECT_DOUBLE_EQ(r.maxEquivLen, 24);
  EXPECT_EQ(r.maxEquivLenIU, iu3);
  EXPECT_DOUBLE_EQ(r.maxActualLen, 20);
  EXPECT_DOUBLE_EQ(r.maxDiffLen, 5);
  EXPECT_EQ(r.maxDiffLenIU1, iu3);
  EXPECT_EQ(r.maxDiffLenIU2, iu1);
  EXPECT_DOUBLE_EQ(r.totalLen, 28);
  EXPECT_DOUBLE_EQ(r.maxDistToFB, 10);
}

TEST(ManualLengths, SizedUpPipesBetweenBranchesCountTwice) {
  SystemFixture f;
  Cls_OutdoorUnit* m = f.Outdoor("M", 1);
  Cls_DuvOutPlacement* s = f.System();
  s->SetManualLengths(true);
  std::vector<Cls_DuvIndPlacement*> units;
  for (int i = 0; i < 3; ++i) units.push_back(f.Unit(s, f.iu30));
  ObjectList* nodes = CTPipingTree::GetPipingNodes(s);
  Cls_DuvPipingNode* top = CTPipingTree::GetTopPipingNode(s);
  std::vector<Cls_DuvPipingNode*> joints;
  for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
    if (CTPipingTree::IsJoint(n)) joints.push_back(n);
  // Three units on one system give a chain of two joints, so exactly one pipe runs between
  // branches. The totals below rest on this.
  ASSERT_EQ(joints.size(), 2u);
  // Every pipe 2 m: 4 pipes below the top plus the main pipe, 10 m laid.
  for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
    if (n != top) Lengths::Set(n, 2, 0);
  s->SetDevice(m);
  CTManualLengthResults r;
  // The message list may be null; the results are filled all the same.
  s->ValidateManualLengths(nullptr, r, false);
  EXPECT_DOUBLE_EQ(r.totalLen, 10);
  // Both joints sized up: the one on the main pipe once, the other twice.
  for (Cls_DuvPipingNode* j : joints) j->v_mustSizeUp = true;
  s->ValidateManualLengths(nullptr, r, false);
  // The 2 m between the two joints are counted once more, 10 + 2 = 12. The main pipe is sized up
  // too but runs from the outdoor unit and adds nothing.
  EXPECT_DOUBLE_EQ(r.totalLen, 12);

  // A tree without indoor units: the difference of distances is negative and not reported.
  Cls_OutdoorUnit* strict = f.Outdoor("D", 1, [](Cls_OutdoorUnit& u) { u.SetMaxPipingDiff(1); });
  Cls_DuvOutPlacement* empty = f.System();
  empty->SetManualLengths(true);
  Cls_DuvBSBPlacement* b = f.Box(empty, empty);
  CTPipingTree::GetPipingNodes(empty);
  Lengths::Set(CTPipingTree::NodeOf(empty, b), 5, 0);
  empty->SetDevice(strict);
  CTMessageList lvw;
  EXPECT_TRUE(empty->ValidateManualLengths(&lvw, r, false));
  EXPECT_TRUE(lvw.Items().empty());
  // The negative value is what no indoor unit leaves behind. It must not be read as a length, and
  // it passes even the limit of 1 m.
  EXPECT_LT(r.maxDiffLen, 0);
}

TEST(ManualLengths, AdditionalChargeByLiquidDiameter) {
  Lengths t;
  // Scheme: 9.52 mm 0.059 kg/m, 6.35 mm 0.022 kg/m, nothing for 12.7 mm; multiplier 1.1.
  auto diameter = [&](double mm) {
    return t.Cat<Cls_Diameter>([&](Cls_Diameter& d) {
      d.SetDiameter(mm);
      d.SetIsLiquid(true);
      d.SetIsAvailable(true);
    });
  };
  Cls_RefChargeScheme* scheme = t.Cat<Cls_RefChargeScheme>([](Cls_RefChargeScheme& x) {
    x.SetName(QStringLiteral("R"));
    x.SetHRChargeMultiplier(1.1);
  });
  const std::pair<double, double> coefficients[] = {{9.52, 0.059}, {6.35, 0.022}};
  for (const auto& [mm, kgPerM] : coefficients) {
    // A diameter has to exist as a cached record before a coefficient can refer to it.
    Cls_Diameter* d = diameter(mm);
    t.Cat<Cls_RefChargeCoefficient>([&](Cls_RefChargeCoefficient& c) {
      c.SetCoefficient(kgPerM);
      c.SetDiameter(d);
      c.SetRefChargeScheme(scheme);
    });
  }
  // Known as a diameter but without a coefficient, so the pipe of IU2 must add nothing and not
  // fail the calculation.
  diameter(12.7);
  t.m->SetRefChargeScheme(scheme);
  // Added once and outside the multiplier, which applies to the pipes: 0.5 + 0.77 = 1.27 kg.
  t.m->SetExtraCharge(0.5);
  // The liquid diameters are written straight to the nodes in place of a sizing, so the expected
  // charge does not hang on how pipes are sized.
  t.joint->v_pipLiqDiam = 9.52;
  t.Node(t.iu1)->v_pipLiqDiam = 6.35;
  t.Node(t.iu2)->v_pipLiqDiam = 12.7;
  // The total index 50 + 30 = 80 lies below the only row's index 100: nothing for the index.
  // Pipes: 1.1 x (10 m x 0.059 + 5 m x 0.022 + 7 m x nothing) = 1.1 x 0.70 = 0.77 kg.
  EXPECT_NEAR(t.s->CalculateExtraCharge(), 0.5 + 0.77, 1e-9);
  // -3 + 0.77 would be below zero, and the result is held at 0.
  t.m->SetExtraCharge(-3);
  EXPECT_EQ(t.s->CalculateExtraCharge(), 0) << "never negative";
  t.s->SetDevice(nullptr);
  EXPECT_EQ(t.s->CalculateExtraCharge(), 0) << "no model";
}

// On the sample catalogue, with the pipes sized by the piping: every liquid diameter the
// sizing gives has a charge in the model's scheme, and a plain system passes its limits.
TEST(ManualLengths, SampleSystemChargesEverySizedLiquidPipe) {
  ProjectDb db(QString(), true);
  ASSERT_TRUE(db.connected);
  CTPreferences::ReadRegistry();
  Cls_DuvProject* p = db.NewProject();
  auto model = [&](const char* name) -> CTDbObject* {
    for (int cls : {Cls_OutdoorUnit::kClassIndex, Cls_IndoorUnit::kClassIndex}) {
      std::unique_ptr<ObjectList> all = CTDbObject::GetAllRecordsOf(cls, true, db.factory.get());
      CTDbObject* found = nullptr;
      // Names are compared without surrounding blanks. The match is looked up again in the cache,
      // because the objects of this list are destroyed below while the answer has to live on in
      // the placements.
      for (int i = 0; i < all->Count() && !found; ++i)
        if (auto* o = dynamic_cast<CTDbObject*>(all->Items(i));
            o && o->GetName().trimmed() == QString::fromUtf8(name))
          found = db.factory->GetCachedObject(o->TableIndex(), o->GetID());
      all->ClearAndDestroy();
      if (found) return found;
    }
    return nullptr;
  };
  auto* ou = dynamic_cast<Cls_OutdoorUnit*>(model("AX4-10"));
  ASSERT_NE(ou, nullptr);
  Cls_DuvOutPlacement* s = p->CreateOutPlacement(0, 0);
  p->AddToCache(s);
  s->SetManualLengths(true);
  for (const char* name : {"CSA50", "WMA25", "DMA80", "CSA63"}) {
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->ConnectToDevice(s, nullptr);
    CTDbObject* m = model(name);
    ASSERT_NE(m, nullptr) << name;
    u->SetDeviceModel(m);
    u->Update();
  }
  // Here the model is set before the tree is loaded, the reverse of the Lengths fixture, because
  // this test wants the pipes sized by the piping itself.
  s->SetDevice(ou);
  ObjectList* nodes = CTPipingTree::GetPipingNodes(s);
  Cls_DuvPipingNode* top = CTPipingTree::GetTopPipingNode(s);
  for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
    if (n != top) Lengths::Set(n, 5, 0);
  nodes = CTPipingTree::GetPipingNodes(s);  // sized again with the lengths
  Cls_RefChargeScheme* scheme = ou->GetCachedRefChargeScheme();
  ASSERT_NE(scheme, nullptr);
  double pipes = 0;
  for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>()) {
    // The top node has no pipe of its own, and nodes without a liquid pipe hold no charge. The
    // factor 5 below is the length given to each pipe above.
    if (n == top || n->v_pipLiqDiam == 0) continue;
    EXPECT_GT(scheme->ChargePerLength(n->v_pipLiqDiam), 0) << n->v_pipLiqDiam << " mm";
    pipes += scheme->ChargePerLength(n->v_pipLiqDiam) * 5;
  }
  EXPECT_GT(pipes, 0);
  // The same sum built from its parts: the model's fixed extra charge, the share for the total
  // index and the pipes, held at 0 as in the test before.
  EXPECT_NEAR(
      s->CalculateExtraCharge(),
      std::max(0.0, ou->GetExtraCharge() +
                        ou->GetExtraRefrigerantChargeForCapIx(s->GetTotalCapIxToDisplay()) + pipes),
      1e-9);
  CTMessageList lvw;
  CTManualLengthResults r;
  EXPECT_TRUE(s->ValidateManualLengths(&lvw, r, false))
      << (lvw.Items().empty() ? std::string() : lvw.Items()[0].text.toStdString());

  // Long pipes hold more refrigerant than the unit's largest charge (4 kg per HP): the
  // charge check reports it among the length limits they break.
  for (Cls_DuvPipingNode* n : nodes->As<Cls_DuvPipingNode>())
    if (n != top) Lengths::Set(n, 130, 0);
  // Loaded again because the new lengths can change the sizes, and with them the charge computed
  // on the next line.
  nodes = CTPipingTree::GetPipingNodes(s);
  const double charge = ou->GetBaseCharge() + s->CalculateExtraCharge();
  // The rest of the test has a meaning only if the charge really exceeds the maximum, so it stops
  // here otherwise.
  ASSERT_GT(charge, ou->GetMaxTotalRefrigCharge());
  CTMessageList longLvw;
  EXPECT_FALSE(s->ValidateManualLengths(&longLvw, r, false));
  const QString want =
      Text(10371, {Cls_DuvProject::WeightStr(charge, true),
                   Cls_DuvProject::WeightStr(ou->GetMaxTotalRefrigCharge(), true)});
  // The message is searched for instead of compared with the whole list, since pipes of 130 m
  // break other limits that add their own messages.
  bool found = false;
  for (const auto& item : longLvw.Items()) found |= item.text == want;
  EXPECT_TRUE(found) << want.toStdString();
}

TEST(ManualLengths, NewSystemsTakeTheFlagFromThePreferences) {
  SystemFixture f;
  EXPECT_TRUE(f.System()->GetManualLengths());
  // The values are shared and not part of the fixture. The flag is read when a system is created,
  // and StoreDevicePreferences() below writes the system's own flag back, which also leaves it
  // true again at the end.
  CTPreferences::Values().ouManualLengths = false;
  Cls_DuvOutPlacement* s = f.System();
  EXPECT_FALSE(s->GetManualLengths());
  s->SetManualLengths(true);
  s->StoreDevicePreferences();
  EXPECT_TRUE(CTPreferences::Values().ouManualLengths);
}

#endif  // TAMBER_HAVE_PIPING_SERVICES
