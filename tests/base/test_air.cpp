#include <gtest/gtest.h>

#include <cmath>

#include "base/TAir.h"

namespace {

// Reference states computed in SI with an independent implementation of the ASHRAE
// handbook formulas (Hyland-Wexler saturation, the psychrometric wet-bulb equation, an
// exact dew point and the standard-atmosphere pressure). Our own formulas use the same
// saturation curve but a slightly different molar-mass ratio, a vapour heat of 1.84 and a
// dew-point correlation, and take the wet bulb from the line of constant enthalpy; each
// tolerance is the gap those simplifications leave, with a little margin.
struct ReferenceState {
  const char* what;
  double altitude;
  double (*compute)(const TAir&);
  double expected;
  double tolerance;
};

const ReferenceState kReference[] = {
    {"saturation pressure at -10 degC (ice)", 0,
     [](const TAir&) { return TAir::StaticPressure(-10); }, 259.9028650, 0.001},
    {"saturation pressure at 20 degC", 0, [](const TAir&) { return TAir::StaticPressure(20); },
     2338.803700, 0.01},
    {"humidity ratio at 20 degC / 50 %", 0,
     [](const TAir& a) { return a.AbsoluteHumidity(50, 20); }, 0.007261737207, 1e-6},
    {"enthalpy at 20 degC / 50 %", 0,
     [](const TAir& a) { return TAir::Enthalpy(a.AbsoluteHumidity(50, 20), 20); }, 38.55174138,
     0.005},
    {"specific volume at 20 degC / 50 %", 0, [](const TAir& a) { return a.SpecificVolume(50, 20); },
     0.8401563479, 1e-4},
    {"specific volume of dry air at 20 degC", 0,
     [](const TAir& a) { return a.SpecificVolume(0, 20); }, 0.8304600276, 1e-4},
    {"dew point at 20 degC / 50 %", 0,
     [](const TAir& a) { return a.DewPoint(a.AbsoluteHumidity(50, 20)); }, 9.272392288, 0.05},
    {"wet bulb at 27 degC / 47 %", 0, [](const TAir& a) { return a.ConvertDBRH2WB(27, 47); },
     19.01107651, 0.1},
    {"relative humidity at 27 degC dry / 19 degC wet bulb", 0,
     [](const TAir& a) { return a.ConvertDBWB2RH(27, 19); }, 46.93724090, 0.6},
    {"pressure at 1000 m", 1000, [](const TAir& a) { return a.GetTotalPressure(); }, 89874.51942,
     1.0},
    {"humidity ratio at 20 degC / 50 %, 1000 m", 1000,
     [](const TAir& a) { return a.AbsoluteHumidity(50, 20); }, 0.008199164968, 1e-6},
    {"wet bulb at 27 degC / 47 %, 1000 m", 1000,
     [](const TAir& a) { return a.ConvertDBRH2WB(27, 47); }, 18.70117589, 0.1},
};

TEST(AirTest, AgreesWithHandbookFormulasAtReferenceStates) {
  for (const ReferenceState& ref : kReference) {
    const TAir air(ref.altitude);
    EXPECT_NEAR(ref.compute(air), ref.expected, ref.tolerance) << ref.what;
  }
}

TEST(AirTest, PressureFollowsTheAltitudeTableAndHoldsAtItsEnds) {
  const struct {
    double altitude, pressure;
  } cases[] = {{0, 101325},   {250, 98393},   {1000, 89874},   {2500, 74801.5}, {3000, 70108},
               {5000, 70108}, {-500, 107478}, {-1000, 107478}, {-250, 104401.5}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(TAir(c.altitude).GetTotalPressure(), c.pressure) << c.altitude;

  TAir air(0);
  air.SetAltitude(2000);
  EXPECT_DOUBLE_EQ(air.GetTotalPressure(), 79495);
}

TEST(AirTest, ConversionsMatchTheirOwnExampleValues) {
  const TAir air(0);
  EXPECT_NEAR(TAir::StaticPressure(20), 2338.8, 0.05);
  EXPECT_NEAR(TAir::StaticPressure(-10), 259.9, 0.05);
  EXPECT_NEAR(air.ConvertDBRH2WB(27, 47), 18.93, 0.005);
  EXPECT_NEAR(air.ConvertDBWB2RH(27, 19), 47.4, 0.05);
}

// The remembered wet bulb answers only the same dry bulb, humidity and pressure.
TEST(AirTest, RepeatedWetBulbFollowsEveryInputAndTheAltitude) {
  TAir air(0);
  const TAir high(2000);
  const double sea = TAir(0).ConvertDBRH2WB(27, 47);
  EXPECT_EQ(air.ConvertDBRH2WB(27, 47), sea);
  EXPECT_EQ(air.ConvertDBRH2WB(27, 47), sea);
  EXPECT_EQ(air.ConvertDBRH2WB(27, 50), TAir(0).ConvertDBRH2WB(27, 50));
  EXPECT_EQ(air.ConvertDBRH2WB(26, 50), TAir(0).ConvertDBRH2WB(26, 50));
  air.SetAltitude(2000);
  EXPECT_EQ(air.ConvertDBRH2WB(26, 50), high.ConvertDBRH2WB(26, 50));
  EXPECT_NE(air.ConvertDBRH2WB(27, 47), sea);
}

TEST(AirTest, InputsOutsideTheFormulaRangeAreClamped) {
  const TAir air(0);
  EXPECT_DOUBLE_EQ(air.AbsoluteHumidity(150, 20), air.AbsoluteHumidity(100, 20));
  EXPECT_DOUBLE_EQ(air.AbsoluteHumidity(50, 100), air.AbsoluteHumidity(50, 80));
  EXPECT_DOUBLE_EQ(air.AbsoluteHumidity(50, -120), air.AbsoluteHumidity(50, -80));
  EXPECT_EQ(air.AbsoluteHumidity(-5, 20), 0.0);
  EXPECT_EQ(air.AbsoluteHumidity(std::nan(""), 20), 0.0);
  EXPECT_DOUBLE_EQ(air.SpecificVolume(200, 20), air.SpecificVolume(100, 20));
  EXPECT_EQ(air.RelativeHumidity(-0.01, 20), 0.0);
  // The relative humidity itself is not clamped: supersaturated air reads above 100 %.
  EXPECT_GT(air.RelativeHumidity(2 * air.AbsoluteHumidity(100, 20), 20), 100.0);
  EXPECT_DOUBLE_EQ(air.DryAirDensity(20), 1.0 / air.SpecificVolume(0, 20));
}

TEST(AirTest, InverseOperationsRoundTrip) {
  for (double altitude : {0.0, 1500.0}) {
    const TAir air(altitude);
    for (double t : {-20.0, 0.0, 12.0, 27.0, 45.0}) {
      for (double rh : {10.0, 47.0, 95.0}) {
        const double w = air.AbsoluteHumidity(rh, t);
        EXPECT_NEAR(air.RelativeHumidity(w, t), rh, 1e-9) << t << " " << rh;
        const double h = TAir::Enthalpy(w, t);
        EXPECT_NEAR(TAir::DryBulbTemp(h, w), t, 1e-9);
        EXPECT_NEAR(TAir::HumidityRatio(h, t), w, 1e-12);
        if (t > 0) {
          const double wb = air.ConvertDBRH2WB(t, rh);
          EXPECT_LE(wb, t);
          EXPECT_NEAR(air.ConvertDBWB2RH(t, wb), rh, 0.01) << t << " " << rh;
          EXPECT_NEAR(air.ConvertWBRH2DB(wb, rh), t, 0.05) << t << " " << rh;
        }
      }
    }
    // Saturated air condenses at its own temperature, over water and over ice.
    for (double t : {-30.0, -10.0, 15.0, 30.0})
      EXPECT_NEAR(air.DewPoint(air.AbsoluteHumidity(100, t)), t, 0.2) << t;
  }
}

TEST(AirTest, ImpossibleWetBulbGivesZeroHumidity) {
  const TAir air(0);
  EXPECT_EQ(air.ConvertDBWB2RH(20, 21), 0.0);
  EXPECT_EQ(air.ConvertDBWB2RH(20, 20.001), 0.0);
  EXPECT_EQ(air.ConvertDBWB2RH(40, 5), 0.0);  // drier than dry air
  EXPECT_NEAR(air.ConvertDBWB2RH(25, 25), 100.0, 1e-6);
}

TEST(AirTest, DewPointAndWetBulbStayFiniteForAirWithoutWater) {
  const TAir air(0);
  EXPECT_TRUE(std::isfinite(air.DewPoint(0.0)));
  EXPECT_TRUE(std::isfinite(air.DewPoint(-0.001)));
  EXPECT_LT(air.DewPoint(0.0), air.DewPoint(1e-6));
  // Nonsense enthalpies end the walk down the constant-enthalpy line instead of running
  // forever.
  EXPECT_TRUE(std::isfinite(air.WetBulbTemp(20, -1000)));
  EXPECT_TRUE(std::isfinite(air.ConvertDBRH2WB(-200, 50)));
}

TEST(AirTest, SensibleCapacityOfACoil) {
  const TAir air(0);
  // Nothing to split without capacity or air.
  EXPECT_EQ(air.CalcSensibleCap(0, 27, 47, 800, 10), 0.0);
  EXPECT_EQ(air.CalcSensibleCap(-1, 27, 47, 800, 10), -1.0);
  EXPECT_EQ(air.CalcSensibleCap(5, 27, 47, 0, 10), 5.0);
  // Dry entering air is not dehumidified: all capacity is sensible.
  EXPECT_EQ(air.CalcSensibleCap(5, 27, 20, 800, 10), 5.0);
  EXPECT_EQ(air.CalcSensibleCap(5, 27, 0, 800, 10), 5.0);

  // Typical room air: a sensible share well below one that falls as humidity rises.
  const double s47 = air.CalcSensibleCap(5, 27, 47, 800, 10);
  const double s70 = air.CalcSensibleCap(5, 27, 70, 800, 10);
  EXPECT_NEAR(s47, 3.657, 0.01);
  EXPECT_LT(s70, s47);
  EXPECT_GT(s70, 0.0);
}

TEST(AirTest, SensibleCapacityIsBoundedForDegenerateCoils) {
  const TAir air(0);
  // All air bypassing the coil.
  EXPECT_EQ(air.CalcSensibleCap(5, 27, 47, 800, 100), 5.0);
  EXPECT_EQ(air.CalcSensibleCap(5, 27, 47, 800, 150), 5.0);
  // Any entering state, bypass and load: finite, positive and never above the total.
  for (double t : {10.0, 20.0, 27.0, 35.0})
    for (double rh : {0.0, 1.0, 30.0, 60.0, 100.0})
      for (double cap : {0.5, 5.0, 50.0})
        for (double bf : {-10.0, 0.0, 10.0, 50.0, 99.0, 99.999, 100.0}) {
          const double s = air.CalcSensibleCap(cap, t, rh, 800, bf);
          EXPECT_TRUE(std::isfinite(s) && s > 0 && s <= cap)
              << s << " for " << cap << " kW at " << t << " degC " << rh << " % bypass " << bf;
        }
}

TEST(AirTest, MixingAndCondensate) {
  const TAir air(0);
  double flow = 1000, t = 26, rh = 50;
  air.AdiabaticMix(flow, t, rh, 1000, 26, 50);
  EXPECT_DOUBLE_EQ(flow, 2000);
  EXPECT_NEAR(t, 26, 1e-9);
  EXPECT_NEAR(rh, 50, 1e-9);

  // Equal airflows: the colder, denser stream weighs more.
  air.AdiabaticMix(flow, t, rh, 2000, 6, 90);
  const double m1 = 2000 / air.SpecificVolume(50, 26), m2 = 2000 / air.SpecificVolume(90, 6);
  EXPECT_DOUBLE_EQ(flow, 4000);
  EXPECT_LT(t, 16);
  EXPECT_GT(t, 15);
  EXPECT_NEAR(air.AbsoluteHumidity(rh, t),
              (m1 * air.AbsoluteHumidity(50, 26) + m2 * air.AbsoluteHumidity(90, 6)) / (m1 + m2),
              1e-9);

  const double sat = air.AbsoluteHumidity(100, 10);
  double rest = 0, water = 0;
  air.GetCondensWater(sat + 0.002, 10, 2, rest, water);
  EXPECT_DOUBLE_EQ(rest, sat);
  EXPECT_NEAR(water, air.DryAirDensity(10) * 0.002 * 1000 * 2, 1e-12);
  air.GetCondensWater(sat / 2, 10, 2, rest, water);
  EXPECT_DOUBLE_EQ(rest, sat / 2);
  EXPECT_EQ(water, 0.0);
}

}  // namespace
