#include "base/TAir.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Range of temperatures the moist-air formulas are used in.
constexpr double kMinTemp = -80.0;
constexpr double kMaxTemp = 80.0;

struct AltitudeRow {
  double altitude;  // m
  double pressure;  // Pa
};

// Standard atmosphere.
constexpr AltitudeRow kAltitudeTable[] = {
    {-500.0, 107478.0}, {0.0, 101325.0},   {500.0, 95461.0},
    {1000.0, 89874.0},  {2000.0, 79495.0}, {3000.0, 70108.0},
};

double clampTemp(double t) { return std::clamp(t, kMinTemp, kMaxTemp); }

double clampRH(double rh) {
  if (!(rh >= 0.0))  // also NaN
    return 0.0;
  return std::min(rh, 100.0);
}

}  // namespace

TAir::TAir(double TheAltitude) { ComputeTotalPressure(TheAltitude); }

void TAir::SetAltitude(double TheAltitude) { ComputeTotalPressure(TheAltitude); }

void TAir::ComputeTotalPressure(double TheAltitude) {
  v_TotalPressure = PressureAtAltitude(TheAltitude);
}

double TAir::PressureAtAltitude(double TheAltitude) {
  const auto first = std::begin(kAltitudeTable);
  const auto last = std::end(kAltitudeTable) - 1;
  if (!(TheAltitude > first->altitude))  // NaN reads as the lowest altitude
    return first->pressure;
  if (TheAltitude >= last->altitude) return last->pressure;
  // First row whose altitude is not below the given one, and the row before it.
  auto hi = first + 1;
  while (hi->altitude < TheAltitude) ++hi;
  const auto lo = hi - 1;
  return lo->pressure + (hi->pressure - lo->pressure) * (TheAltitude - lo->altitude) /
                            (hi->altitude - lo->altitude);
}

double TAir::StaticPressure(double DryBulbTemp, bool /*Normal*/) {
  // Saturation pressure (Hyland-Wexler), over water at and above 0 degC, over ice below.
  const long double T = static_cast<double>(DryBulbTemp + kAbsoluteZeroOffset);
  long double lnp;
  if (DryBulbTemp >= 0.0) {
    lnp = -5800.2206L / T + 1.3914993L - 0.048640239L * T + 4.1764768e-5L * T * T -
          1.4452093e-8L * T * T * T + 6.5459673L * std::log(T);
  } else {
    lnp = -5674.5359L / T + 6.3925247L - 0.009677843L * T + 6.2215701e-7L * T * T +
          2.0747825e-9L * T * T * T - 9.484024e-13L * T * T * T * T + 4.1635019L * std::log(T);
  }
  return static_cast<double>(std::exp(lnp));
}

double TAir::AbsoluteHumidity(double RelHumidity, double DryBulbTemp) const {
  const double phi = clampRH(RelHumidity) / 100.0;
  const double t = clampTemp(DryBulbTemp);
  // 0.622 pw / (P - pw) with pw = phi * psat, written with the ratio P / psat.
  const double d = v_TotalPressure / StaticPressure(t) - phi;
  return d > 0.0 ? kMolarMassRatio * phi / d : 0.0;
}

double TAir::RelativeHumidity(double AbsHumidity, double DryBulbTemp) const {
  const double t = clampTemp(DryBulbTemp);
  const double w = AbsHumidity < 0.0 ? 0.0 : AbsHumidity;
  return w * (v_TotalPressure / StaticPressure(t)) / (w + kMolarMassRatio) * 100.0;
}

double TAir::SpecificVolume(double RelHumidity, double DryBulbTemp) const {
  const double rh = clampRH(RelHumidity);
  const double t = clampTemp(DryBulbTemp);
  // Dry air at its partial pressure P - pw.
  const double denom = v_TotalPressure - StaticPressure(t) * rh / 100.0;
  return denom > 0.0 ? (t + kAbsoluteZeroOffset) * kGasConstantDryAir / denom : 0.0;
}

double TAir::DryAirDensity(double DryBulbTemp) const {
  const double v = SpecificVolume(0.0, DryBulbTemp);
  return v > 0.0 ? 1.0 / v : kDefaultDryAirDensity;
}

double TAir::AirDensity(double RelHumidity, double DryBulbTemp) const {
  const double v = SpecificVolume(RelHumidity, DryBulbTemp);
  if (!(v > 0.0)) return kDefaultDryAirDensity;
  return (1.0 + AbsoluteHumidity(RelHumidity, DryBulbTemp)) / v;
}

double TAir::Enthalpy(double AbsHumidity, double DryBulbTemp) {
  return kCpDryAir * DryBulbTemp + (kCpVapour * DryBulbTemp + kLatentHeat0) * AbsHumidity;
}

double TAir::DryBulbTemp(double Enthalpy, double AbsHumidity) {
  return (Enthalpy - kLatentHeat0 * AbsHumidity) / (kCpVapour * AbsHumidity + kCpDryAir);
}

double TAir::HumidityRatio(double Enthalpy, double DryBulbTemp) {
  return (Enthalpy - kCpDryAir * DryBulbTemp) / (kCpVapour * DryBulbTemp + kLatentHeat0);
}

double TAir::DewPoint(double AbsHumidity) const {
  // Air without vapour has no dew point; the logarithm below would be of zero.
  if (!(AbsHumidity > 0.0)) return kMinTemp;
  const double pw = AbsHumidity * v_TotalPressure / (AbsHumidity + kMolarMassRatio) / 1000.0;
  const double a = std::log(pw);
  if (AbsHumidity < AbsoluteHumidity(100.0, 0.0)) return 6.09 + 12.608 * a + 0.4959 * a * a;
  return 6.54 + 14.526 * a + 0.7389 * a * a + 0.09486 * a * a * a + 0.4569 * std::pow(pw, 0.1984);
}

double TAir::WetBulbTemp(double DryBulbTemp, double Enthalpy) const {
  // Walks down the line of constant enthalpy in steps of 10 K; each time it passes
  // saturation it steps back and continues with a fifth of the step.
  double s = 10.0;
  double r = 0.0;
  double x = DryBulbTemp;
  // The walk stops far below any real air state even for nonsense input (an enthalpy no
  // saturated state has would otherwise never reach saturation).
  for (int round = 0; round < 100000; ++round) {
    if (r > 100.0) {
      x += s;
      s /= 5.0;
    }
    x -= s;
    const double w = HumidityRatio(Enthalpy, x);
    r = v_TotalPressure / StaticPressure(x) * w / (w + kMolarMassRatio) * 100.0;
    if (std::fabs(r - 100.0) < 0.001 || s < 1e-12) break;
    if (x < -273.15 || std::isnan(r)) break;
  }
  return x;
}

void TAir::GetCondensWater(double TotalAbsHumidity, double DryBulbTemp, double Volume,
                           double& RestAbsHumidity, double& H2O) const {
  const double saturated = AbsoluteHumidity(100.0, DryBulbTemp);
  if (TotalAbsHumidity > saturated) {
    RestAbsHumidity = saturated;
    H2O = DryAirDensity(DryBulbTemp) * (TotalAbsHumidity - saturated) * 1000.0 * Volume;
  } else {
    RestAbsHumidity = TotalAbsHumidity;
    H2O = 0.0;
  }
}

double TAir::GetLatentHeat(double DiffAbsHumidity, double DryBulbTemp, double Volume) const {
  return DryAirDensity(DryBulbTemp) * (2500.0 / 3.6) * Volume * DiffAbsHumidity;
}

double TAir::GetCondensflow(double LatentHeat) { return LatentHeat * 1.44; }

double TAir::CondensFlowToLatentHeat(double CondensFlow) { return CondensFlow * (2500.0 / 3600.0); }

double TAir::CalcSensibleCap(double TotalCap, double IndTemp, double IndRH, double Airflow,
                             double Bypass) const {
  if (!(TotalCap > 0.0) || !(Airflow > 0.0)) return TotalCap;
  const double BF = std::max(Bypass / 100.0, 0.0);
  // With all air bypassing the coil nothing is dehumidified: the capacity is all sensible.
  if (!(BF < 1.0)) return TotalCap;

  const double w_in = AbsoluteHumidity(IndRH, IndTemp);
  const double v_in = SpecificVolume(IndRH, IndTemp);
  // Air without water cannot give latent capacity either.
  if (!(w_in > 0.0) || !(v_in > 0.0)) return TotalCap;
  const double h_out = Enthalpy(w_in, IndTemp) - TotalCap * 3600.0 * v_in / Airflow;

  // Leaving temperature if all the capacity were sensible, and the apparatus dew point
  // on the line from the entering state through it.
  double t = DryBulbTemp(h_out, w_in);
  double t_a = (t - BF * IndTemp) / (1.0 - BF);
  double w_a = AbsoluteHumidity(100.0, t_a);
  if (w_a > w_in) return TotalCap;

  constexpr double kNoLimit = 2147483647.0;
  double g = kNoLimit;
  double t_n = t;
  for (int round = 0; round < 10000; ++round) {
    t = t_n;
    if (!(IndTemp - t_a > 0.0)) break;
    // The coil line from the apparatus point to the entering state.
    const double w = w_a + (w_in - w_a) * (t - t_a) / (IndTemp - t_a);
    t_n = DryBulbTemp(h_out, w);
    if (std::fabs(t_n - t) <= 0.1) {
      t = t_n;
      const double t_a2 = (t - BF * IndTemp) / (1.0 - BF);
      if (std::fabs(t_a - t_a2) <= 0.1) break;
      if (!(IndTemp - t > 0.0)) break;
      w_a = w_in - (IndTemp - t_a2) * (w_in - w) / (IndTemp - t);
      t_a = DewPoint(w_a);
      if (t_a > t_a2) w_a = AbsoluteHumidity(100.0, t_a);
      t_n = t;
      g = kNoLimit;
    } else {
      g = std::min(g, std::fabs(t_n - t) / 2.0);
      t_n = t_n < t ? t_n + g : t_n - g;
    }
    if (t_n <= t_a) t_n = t_a + 0.1;
    if (t_n >= IndTemp) t_n = IndTemp - 0.1;
  }

  const double sensible = Airflow * (1.0 / v_in) * kCpDryAir * (IndTemp - t) / 3600.0;
  // The sensible part can never exceed the total.
  if (!std::isfinite(sensible) || sensible > TotalCap) return TotalCap;
  return sensible;
}

void TAir::AdiabaticMix(double& ResultAirflow, double& ResultDbTemp, double& ResultRH,
                        double AddedAirflow, double AddedDbTemp, double AddedRH) const {
  const double v1 = SpecificVolume(ResultRH, ResultDbTemp);
  const double v2 = SpecificVolume(AddedRH, AddedDbTemp);
  const double m1 = v1 > 0.0 ? ResultAirflow / v1 : 0.0;
  const double m2 = v2 > 0.0 ? AddedAirflow / v2 : 0.0;
  const double m = m1 + m2;
  if (m > 0.0) {
    const double w1 = AbsoluteHumidity(ResultRH, ResultDbTemp);
    const double w2 = AbsoluteHumidity(AddedRH, AddedDbTemp);
    const double w = (m1 * w1 + m2 * w2) / m;
    const double h = (m1 * Enthalpy(w1, ResultDbTemp) + m2 * Enthalpy(w2, AddedDbTemp)) / m;
    ResultDbTemp = DryBulbTemp(h, w);
    ResultRH = RelativeHumidity(w, ResultDbTemp);
  }
  ResultAirflow += AddedAirflow;
}

double TAir::ConvertDBWB2RH(double DryBulbTemp, double WetBulbTemp) const {
  // A wet bulb above the dry bulb would give supersaturated air.
  if (!(WetBulbTemp <= DryBulbTemp)) return 0.0;
  const double h = Enthalpy(AbsoluteHumidity(100.0, WetBulbTemp), WetBulbTemp);
  const double rh = RelativeHumidity(HumidityRatio(h, DryBulbTemp), DryBulbTemp);
  return std::isfinite(rh) ? rh : 0.0;
}

double TAir::ConvertDBRH2WB(double DryBulbTemp, double RelHumidity) const {
  if (v_wbKnown && DryBulbTemp == v_wbDryBulb && RelHumidity == v_wbRelHumidity &&
      v_TotalPressure == v_wbPressure)
    return v_wbResult;
  const double wb =
      WetBulbTemp(DryBulbTemp, Enthalpy(AbsoluteHumidity(RelHumidity, DryBulbTemp), DryBulbTemp));
  v_wbKnown = true;
  v_wbDryBulb = DryBulbTemp;
  v_wbRelHumidity = RelHumidity;
  v_wbPressure = v_TotalPressure;
  v_wbResult = wb;
  return wb;
}

double TAir::ConvertWBRH2DB(double WetBulbTemp, double RelHumidity) const {
  const double h = Enthalpy(AbsoluteHumidity(100.0, WetBulbTemp), WetBulbTemp);
  double w = AbsoluteHumidity(100.0, WetBulbTemp) - 0.001;
  double step = 0.001;
  double x = WetBulbTemp;
  for (int round = 0; round < 100000; ++round) {
    x = DryBulbTemp(h, w);
    const double r = RelativeHumidity(w, x);
    if (r < RelHumidity) {
      w += step;
      step /= 5.0;
    } else {
      w -= step;
    }
    if (std::fabs(RelHumidity - r) < 0.001 || step < 1e-12) break;
  }
  return x;
}
