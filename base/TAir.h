#pragma once

// Psychrometrics of moist air at a given altitude.
//
// Units throughout: temperatures in degrees Celsius, relative humidity in percent (0..100),
// humidity ratio ("absolute humidity") in kg water per kg dry air, pressures in Pa, enthalpy
// in kJ per kg dry air, specific volume in m3 per kg dry air, airflow in m3/h, capacities
// in kW. No operation throws: inputs outside the range of the formulas are clamped and
// non-positive denominators give 0 (or the default density).

class TAir {
public:
  // Ratio of the molar masses of water and dry air (18.01528 / 28.9645).
  static constexpr double kMolarMassRatio = 0.62197793851093577;
  // Gas constant of dry air, J/(kg K).
  static constexpr double kGasConstantDryAir = 287.0551882476825;
  static constexpr double kAbsoluteZeroOffset = 273.15;
  // Enthalpy coefficients: specific heat of dry air and of vapour (kJ/(kg K)) and the
  // latent heat of evaporation at 0 degC (kJ/kg).
  static constexpr double kCpDryAir = 1.006;
  static constexpr double kCpVapour = 1.84;
  static constexpr double kLatentHeat0 = 2501.0;
  // Density of dry air used when a specific volume comes out non-positive, kg/m3.
  static constexpr double kDefaultDryAirDensity = 1.2040965530889474;

  explicit TAir(double TheAltitude = 0.0);

  // Altitude in metres above sea level; the total pressure follows from a table of the
  // standard atmosphere, interpolated linearly and held at its ends (-500 m and 3000 m).
  void SetAltitude(double TheAltitude);
  double GetTotalPressure() const { return v_TotalPressure; }

  // Total pressure for an altitude, as set by SetAltitude.
  static double PressureAtAltitude(double TheAltitude);

  // Saturation pressure of water vapour, Pa (over water from 0 degC up, over ice below).
  // Normal has no effect; it is kept for callers written against the older interface.
  static double StaticPressure(double DryBulbTemp, bool Normal = true);

  double AbsoluteHumidity(double RelHumidity, double DryBulbTemp) const;
  double RelativeHumidity(double AbsHumidity, double DryBulbTemp) const;
  double SpecificVolume(double RelHumidity, double DryBulbTemp) const;
  double DryAirDensity(double DryBulbTemp) const;
  double AirDensity(double RelHumidity, double DryBulbTemp) const;

  static double Enthalpy(double AbsHumidity, double DryBulbTemp);
  static double DryBulbTemp(double Enthalpy, double AbsHumidity);
  static double HumidityRatio(double Enthalpy, double DryBulbTemp);

  double DewPoint(double AbsHumidity) const;
  // Temperature where the line of constant enthalpy reaches saturation.
  double WetBulbTemp(double DryBulbTemp, double Enthalpy) const;

  // Condensate when air holding TotalAbsHumidity is brought to DryBulbTemp: the humidity
  // ratio left (at most saturation) and the water falling out, g per Volume m3 of air.
  void GetCondensWater(double TotalAbsHumidity, double DryBulbTemp, double Volume,
                       double& RestAbsHumidity, double& H2O) const;
  double GetLatentHeat(double DiffAbsHumidity, double DryBulbTemp, double Volume) const;
  static double GetCondensflow(double LatentHeat);
  static double CondensFlowToLatentHeat(double CondensFlow);

  // Sensible part (kW) of a total cooling capacity TotalCap (kW) for air entering at
  // IndTemp / IndRH with Airflow m3/h through a coil of bypass factor Bypass (%).
  double CalcSensibleCap(double TotalCap, double IndTemp, double IndRH, double Airflow,
                         double Bypass) const;

  // Mixes a stream into the result stream (airflow m3/h, dry bulb, relative humidity).
  void AdiabaticMix(double& ResultAirflow, double& ResultDbTemp, double& ResultRH,
                    double AddedAirflow, double AddedDbTemp, double AddedRH) const;

  // Relative humidity from dry and wet bulb; 0 for an impossible combination (a wet bulb
  // above the dry bulb, or one so low that the air would hold no water).
  double ConvertDBWB2RH(double DryBulbTemp, double WetBulbTemp) const;
  // The wet bulb of the last dry bulb and humidity asked for is remembered: a selection asks
  // it for the same room conditions over and over.
  double ConvertDBRH2WB(double DryBulbTemp, double RelHumidity) const;
  double ConvertWBRH2DB(double WetBulbTemp, double RelHumidity) const;

private:
  void ComputeTotalPressure(double TheAltitude);

  double v_TotalPressure = 101325.0;

  // The last wet bulb worked out (an object is used by one calculation at a time).
  mutable bool v_wbKnown = false;
  mutable double v_wbDryBulb = 0.0;
  mutable double v_wbRelHumidity = 0.0;
  mutable double v_wbPressure = 0.0;
  mutable double v_wbResult = 0.0;
};
