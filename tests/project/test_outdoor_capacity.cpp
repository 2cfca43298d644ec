// The capacity and power input of an outdoor system: the load configuration of its indoor
// units and the look-ups passed to the outdoor model, at the design or a given temperature.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ProjectTestDb.h"
#include "base/TAir.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Room.h"

using prjtest::ProjectDb;

namespace {

// An outdoor model with a 100 % index of 100 that answers its arguments: the capacity is the
// used index; the last call's arguments are kept.
struct FakeUnit : Cls_OutdoorUnit {
  FakeUnit() {
    v_OutConnectionRatios = std::make_unique<ObjectList>();
    v_capIndex100 = 100;
  }
  struct Call {
    int n = 0;
    double te = 0, indoor = 0, outdoor = 0, index = 0;
    bool inTable = false;
  } last;
  void Note(double te, double indoor, double outdoor, double index, bool inTable) {
    last = {last.n + 1, te, indoor, outdoor, index, inTable};
  }
  double CalcUsedCoolCap(double te, double wb, double oa, double ix, bool inTable,
                         int& err) override {
    Note(te, wb, oa, ix, inTable);
    err = 0;
    return ix;
  }
  double CalcUsedHeatCap(double db, double oa, double ix, bool inTable, int& err) override {
    Note(0, db, oa, ix, inTable);
    err = 0;
    return ix;
  }
  double CalcAirPIForCoolCapIx(double te, double wb, double oa, double ix) override {
    Note(te, wb, oa, ix, false);
    return ix / 10;
  }
  double CalcAirPIForHeatCapIx(double db, double oa, double ix) override {
    Note(0, db, oa, ix, false);
    return ix / 10;
  }
};

// A heat pump with two indoor units of index 20 and 60 in rooms at 22 °C / 40 % and
// 26 °C / 60 % cooling, 18 °C and 22 °C heating, and one unit without model.
struct CapacityFixture : testing::Test {
  ProjectDb db;
  Cls_DuvProject* p = nullptr;
  Cls_DuvOutPlacement* s = nullptr;
  Cls_IndoorUnit small, large;
  FakeUnit model;

  void SetUp() override {
    CTPreferences::ReadRegistry();
    p = db.NewProject();
    s = p->CreateOutPlacement(0, 0);
    s->SetFamily(1);
    s->SetEvaporatingTemp(6);
    s->SetCoolOutdoorTemp(35);
    s->SetHeatOutdoorTemp(-5);
    s->Update();
    p->AddToCache(s);
    small.SetName(QStringLiteral("IU-20"));
    small.SetCapIndex(20);
    small.Insert();
    large.SetName(QStringLiteral("IU-60"));
    large.SetCapIndex(60);
    large.Insert();
    Unit(&small, 22, 40, 18);
    Unit(&large, 26, 60, 22);
    Unit(nullptr, 10, 10, 10);
    model.SetNomAmbientTempCooling(35);
    model.SetNomIndoorTempCooling(27);
    model.SetNomAmbientTempHeating(7);
    model.SetNomIndoorTempHeating(20);
  }
  Cls_DuvIndPlacement* Unit(CTDbObject* m, double coolT, double coolRH, double heatT) {
    Cls_DuvIndPlacement* u = p->CreateIndPlacement();
    p->AddToCache(u);
    u->ConnectToDevice(s, nullptr);
    u->SetDeviceModel(m);
    u->GetRoom()->SetRoomDesignTempCooling(coolT);
    u->GetRoom()->SetRoomDesignRHCooling(coolRH);
    u->GetRoom()->SetRoomDesignTempHeating(heatT);
    u->GetRoom()->SetRoomDesignRHHeating(50);
    u->Update();
    return u;
  }
};

// The weights are the placements' own capacity indexes for capacity calculation (20 and 60
// from their models); the unit without model does not count.
TEST_F(CapacityFixture, ConfigurationWeightsTheRoomsByCapacityIndex) {
  for (bool cooling : {true, false}) {
    double sum = 0, st = 0, sh = 0;
    for (auto* u : s->GetConnectedDevices()->As<Cls_DuvIndPlacement>()) {
      if (!u->GetCachedModel()) continue;
      const double a = u->GetTotalCapIxForCapCalc(cooling);
      sum += a;
      st += a * (cooling ? u->GetIUCoolIndoorTemp() : u->GetIUHeatIndoorTemp());
      sh += a * (cooling ? u->GetIUCoolIndoorRH() : u->GetIUHeatIndoorRH());
    }
    const SPreferenceValues& pref = CTPreferences::Values();
    const double t = sum != 0 ? st / sum : (cooling ? pref.coolRoomTemp : pref.heatRoomTemp);
    const double h = sum != 0 ? sh / sum : (cooling ? pref.coolRoomRH : pref.heatRoomRH);
    double ix = -1, wt = 0, wh = 0;
    s->ConfigurationForCapCalc(cooling, ix, wt, wh);
    EXPECT_DOUBLE_EQ(ix, s->GetTotalCapIxForCapCalc(cooling));
    EXPECT_DOUBLE_EQ(wt, t) << cooling;
    EXPECT_DOUBLE_EQ(wh, h) << cooling;
    EXPECT_DOUBLE_EQ(sum, 80);
    EXPECT_DOUBLE_EQ(wt, cooling ? 25 : 21);  // (20 x 22 + 60 x 26) / 80; (20 x 18 + 60 x 22) / 80
    EXPECT_DOUBLE_EQ(wh, cooling ? 55 : 50);
  }
}

// Nothing contributes in the mode: the preference defaults, and the system's own index.
TEST_F(CapacityFixture, ConfigurationWithoutContributorsTakesThePreferenceDefaults) {
  s->SetFamily(3);  // heating only: no unit can cool
  double ix = -1, t = 0, rh = 0;
  s->ConfigurationForCapCalc(true, ix, t, rh);
  EXPECT_DOUBLE_EQ(t, CTPreferences::Values().coolRoomTemp);
  EXPECT_DOUBLE_EQ(rh, CTPreferences::Values().coolRoomRH);
  EXPECT_DOUBLE_EQ(ix, s->GetTotalCapIxForCapCalc(true));
}

// The look-ups: the capacity is computed at no less than the 100 % index, the power input at
// the index given; each at the temperature passed, the stored design temperatures untouched.
TEST_F(CapacityFixture, LookUpsTakeTheTemperatureAndIndexTheyAreGiven) {
  int err = -1;
  EXPECT_DOUBLE_EQ(s->CoolingCapacity(&model, 25, 55, nullptr, 80, false, err), 100);
  EXPECT_DOUBLE_EQ(model.last.outdoor, 35);
  EXPECT_DOUBLE_EQ(model.last.te, 6);
  EXPECT_DOUBLE_EQ(model.last.indoor, 25);  // no air object: the dry bulb stands for the wet bulb
  EXPECT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(s->CoolingPI(&model, 25, 55, nullptr, 80), 8);
  EXPECT_DOUBLE_EQ(model.last.index, 80);
  EXPECT_DOUBLE_EQ(s->HeatingCapacity(&model, 21, 130, true, err), 130);
  EXPECT_DOUBLE_EQ(model.last.outdoor, -5);

  double ix = 0, t = 0, rh = 0;
  s->ConfigurationForCapCalc(true, ix, t, rh);
  EXPECT_DOUBLE_EQ(s->CalculateCapacity(&model, 40, true, false), std::max(ix, 100.0));
  EXPECT_DOUBLE_EQ(model.last.outdoor, 40);
  TAir air(0.0);
  EXPECT_NEAR(model.last.indoor, air.ConvertDBRH2WB(t, rh), 1e-9);  // its own air object
  s->ConfigurationForCapCalc(false, ix, t, rh);
  EXPECT_DOUBLE_EQ(s->CalculatePI(&model, 2, false), ix / 10);
  EXPECT_DOUBLE_EQ(model.last.outdoor, 2);
  EXPECT_DOUBLE_EQ(model.last.indoor, t);
  EXPECT_DOUBLE_EQ(s->CalculatePI100(&model, 2, false), 10);
  EXPECT_DOUBLE_EQ(s->CalculateCapacity100(&model, 30, true), 100);
  EXPECT_TRUE(model.last.inTable);
  EXPECT_DOUBLE_EQ(s->GetCoolOutdoorTemp(), 35);
  EXPECT_DOUBLE_EQ(s->GetHeatOutdoorTemp(), -5);
}

TEST_F(CapacityFixture, NominalCapacityUsesTheModelsNominalConditions) {
  EXPECT_DOUBLE_EQ(s->CalculateNominalCapacity100(&model, true), 100);
  EXPECT_DOUBLE_EQ(model.last.outdoor, 35);
  TAir air(0.0);
  EXPECT_NEAR(model.last.indoor, air.ConvertDBRH2WB(27, 50), 1e-9);
  EXPECT_DOUBLE_EQ(s->CalculateNominalPI100(&model, false), 10);
  EXPECT_DOUBLE_EQ(model.last.outdoor, 7);
  EXPECT_DOUBLE_EQ(model.last.indoor, 20);
}

// A mode the system cannot run in, or no model: 0 without consulting the catalogue.
TEST_F(CapacityFixture, ExcludedModeOrNoModelGivesZero) {
  struct Case {
    int family;
    bool cooling;
  };
  for (Case c : {Case{2, false}, Case{3, true}}) {
    s->SetFamily(c.family);
    const int before = model.last.n;
    EXPECT_EQ(s->CalculateCapacity(&model, 20, c.cooling, false), 0);
    EXPECT_EQ(s->CalculateCapacity100(&model, 20, c.cooling), 0);
    EXPECT_EQ(s->CalculateNominalCapacity100(&model, c.cooling), 0);
    EXPECT_EQ(s->CalculatePI(&model, 20, c.cooling), 0);
    EXPECT_EQ(s->CalculatePI100(&model, 20, c.cooling), 0);
    EXPECT_EQ(s->CalculateNominalPI100(&model, c.cooling), 0);
    EXPECT_EQ(model.last.n, before) << c.family;
  }
  s->SetFamily(1);
  int err = 0;
  EXPECT_EQ(s->CoolingCapacity(nullptr, 25, 50, nullptr, 80, false, err), 0);
  EXPECT_EQ(s->CalculatePI(nullptr, 20, true), 0);
  EXPECT_EQ(s->MaxMixAirPercentageOf(nullptr), 2147483647.0);
}

// A system whose override of the look-up throws leaves the stored design temperature as it was.
struct ThrowingSystem : Cls_DuvOutPlacement {
  double CoolingCapacityAt(Cls_OutdoorUnit*, double, double, double, TAir*, double, bool,
                           int&) override {
    throw std::runtime_error("table");
  }
};

TEST_F(CapacityFixture, FailingLookUpLeavesTheDesignTemperature) {
  ThrowingSystem t;
  t.SetCoolOutdoorTemp(33);
  EXPECT_THROW(t.CalculateCapacity(&model, 20, true, false), std::runtime_error);
  EXPECT_DOUBLE_EQ(t.GetCoolOutdoorTemp(), 33);
}

}  // namespace
