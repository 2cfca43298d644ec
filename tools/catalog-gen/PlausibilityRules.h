#pragma once
// Physical plausibility of a device catalogue. The readable sources can be sound as data
// (every reference resolves, every field check passes) and still describe equipment that
// cannot exist: a fuse below its circuit current, efficiency falling as the evaporating
// temperature rises, an indoor fan moving far too much air for its coil. The generator runs
// these rules on the resolved sources (capacity tables expanded) and fails the build on any
// violation; the ranges below are the only place where the limits are written.

#include "tools/catalog-gen/CatalogSources.h"

#include <vector>

struct SPlausibleRange {
  double low;
  double high;

  bool Holds(double v) const { return v >= low && v <= high; }
};

namespace plausible {

// Nominal rating points. The cooling point is a room dry bulb, read at the humidity of the
// rating room (27 degC dry bulb, 19 degC wet bulb: a unit rated at 27 degC is read at 19 degC
// wet bulb); the heating point a room dry bulb.
inline constexpr SPlausibleRange kNomIndoorCoolingDryBulb{24.0, 30.0};  // degC
inline constexpr SPlausibleRange kNomIndoorHeatingDryBulb{18.0, 22.0};  // degC
inline constexpr double kRatingRoomDryBulb = 27.0;                      // degC
// The rating room's wet bulb, at which the indoor units' nominal cooling is read as well.
inline constexpr double kIndoorNominalWetBulb = 19.0;  // degC

// Outdoor units at their 100 % connection ratio and nominal point.
inline constexpr SPlausibleRange kKwPerHorsepower{2.6, 3.0};         // nominal cooling kW per HP
inline constexpr SPlausibleRange kHeatingKwPerHorsepower{2.9, 3.4};  // heating-only units
// The 100 % capacity index names the nominal cooling: index 1 is this much, and the tables
// give it within the tolerance.
inline constexpr double kKwPerCapacityIndex = 0.112;
inline constexpr double kCapacityIndexTolerance = 0.06;
// Weight per HP, and the sound pressure less 10 log10(HP) (the level one HP of the unit
// would make: the fans' airflow grows with the capacity).
inline constexpr SPlausibleRange kWeightPerHorsepower{17.0, 30.0};         // kg
inline constexpr SPlausibleRange kSoundPressurePerHorsepower{44.0, 52.5};  // dB(A)
// The largest total refrigerant charge, per HP; and it is below what the unit's longest
// total piping holds in its own liquid pipe, so the check can be reached.
inline constexpr SPlausibleRange kMaxChargePerHorsepower{3.0, 4.5};  // kg
inline constexpr SPlausibleRange kEerAirCooled{3.2, 4.6};
inline constexpr SPlausibleRange kCopAirCooled{3.6, 4.8};
inline constexpr SPlausibleRange kEerWaterCooled{4.2, 5.6};
inline constexpr SPlausibleRange kCopWaterCooled{4.4, 5.8};
// Rated efficiencies in the documentation agree with the tables within this share.
inline constexpr double kRatedEfficiencyTolerance = 0.02;
// EER gained per K of evaporating temperature (relative, between neighbouring TEs).
inline constexpr SPlausibleRange kEerRisePerKelvinTe{0.015, 0.04};
// A heat-recovery unit cools, at the evaporating temperature of the heat pump of its group,
// refrigerant and horsepower, within this share of that heat pump's capacity (one platform).
inline constexpr double kHeatRecoveryAgainstHeatPump = 0.05;
// Heating in the cold (air-cooled units, room at the nominal heating point), from the
// tables, before the frosting correction.
inline constexpr SPlausibleRange kCopAtMinus15{2.2, 2.8};
inline constexpr SPlausibleRange kCopAtMinus7{2.7, 3.2};
inline constexpr SPlausibleRange kColdPowerShare{0.95, 1.10};  // power over nominal power
// Part load: EER at a 50 % connection ratio over EER at 100 %, and the documented IEER
// over the documented EER.
inline constexpr SPlausibleRange kPartLoadEerGain50{1.30, 1.50};
inline constexpr SPlausibleRange kIeerOverEer{1.30, 1.50};
// The maximum number of indoor units filled with the smallest indoor unit allowed, as a
// connection ratio: at least this, at most the unit's maximum connection ratio.
inline constexpr double kFewestUnitsFillRatio = 50.0;  // %

// Indoor units (direct expansion): high-fan airflow per kW of nominal cooling, and the
// rise of the sensible capacity from a 20/14 degC room to a 31/22 degC room.
inline constexpr SPlausibleRange kAirflowPerKw{150.0, 200.0};  // m3/h per kW
// The sensible heat ratio the coil gives from the air side (airflow, bypass factor) at the
// nominal point agrees with the unit's own tables within this.
inline constexpr double kAirSideShrTolerance = 0.10;
inline constexpr SPlausibleRange kSensibleRiseWarmRoom{0.15, 0.20};
inline constexpr double kCoolRoomWetBulb = 14.0, kWarmRoomWetBulb = 22.0;  // degC

// Multi-module units weigh their modules' sum within this.
inline constexpr double kModuleWeightTolerance = 0.5;  // kg
// ... and sound as their modules together (levels added as energies) within this.
inline constexpr double kModuleSoundTolerance = 1.0;  // dB

}  // namespace plausible

// Every rule the catalogue breaks, one error per finding, at the row that holds the value.
std::vector<SGenError> CheckPlausibility(const SGenCatalog& catalog);

// The figures the rules judge, device by device ("AX4-08", "EER", 4.3), in the order the
// rules compute them: what a reviewer compares with the ranges.
struct SPlausibleFigure {
  std::string device;
  std::string quantity;
  double value = 0.0;
};
std::vector<SPlausibleFigure> PlausibilityFigures(const SGenCatalog& catalog);
