// The capacity and power input of an outdoor system: the catalogue's tables of the outdoor
// model at the system's load (total capacity index, weighted indoor conditions) and an
// outdoor temperature. The outdoor temperature travels as a parameter from the caller down to
// the catalogue; nothing here writes the stored design temperatures.

#include <algorithm>
#include <climits>
#include <memory>

#include "base/TAir.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/Room.h"

namespace {

// The used capacity index of a capacity look-up: never below the model's 100 % index.
double UsedCapIndex(Cls_OutdoorUnit* pModel, double nTotCapIndex) {
  // With a 100 % index of 250, a load of 180 is looked up at 250 and a load of 300 stays at 300.
  // The model is dereferenced unchecked, so callers test it for nullptr first.
  return std::max(nTotCapIndex, pModel->GetCombCapIndex(100));
}

// Whether a mode is asked of a system that cannot run in it.
bool ModeExcluded(int nFamily, bool bCooling) {
  // Family 2 refuses heating and family 3 refuses cooling; every other family value passes in both
  // modes.
  return (nFamily == 2 && !bCooling) || (nFamily == 3 && bCooling);
}

// The caller owns the result and hands it on as a raw pointer, so it has to stay alive until the
// capacity or power call has returned.
std::unique_ptr<TAir> NewAir() {
  if (CurrentProject) return CurrentProject->CreateAirObject();
  return std::make_unique<TAir>(0.0);
}

// Depth first below pDev: the weights of the indoor placements that contribute in the mode.
void AddContributions(const Cls_DuvDevicePlacement* pDev, bool bCooling, double& nTotal,
                      double& nTemp, double& nRH) {
  // The three outputs are only added to, so the caller zeroes them first and divides afterwards.
  // Units of index 50 at 27 degrees and 100 at 24 degrees give nTotal 150 and nTemp 3750, which is
  // an average of 25.
  for (const Cls_DuvDevicePlacement* p :
       pDev->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!p) continue;
    const auto* ind = dynamic_cast<const Cls_DuvIndPlacement*>(p);
    // Devices that are not indoor placements carry no weight themselves and are only passed
    // through. An indoor placement ends the descent, so nothing connected below one is counted.
    if (!ind) {
      AddContributions(p, bCooling, nTotal, nTemp, nRH);
      continue;
    }
    const int cls = ind->TableIndex();
    // The test compares table indexes, not C++ types: a derived placement with an index of its own
    // counts only if it reports itself as another ventilation device.
    if (cls != Cls_DuvIndPlacement::ClassIndex() && !ind->IsOtherVentilationDevice()) continue;
    if (bCooling ? !ind->CanCool() : !ind->CanHeat()) continue;
    const CTDbObject* model = ind->GetCachedModel();
    // A unit that has no model yet is left out of the average, even when it could run in this
    // mode.
    if (!model) continue;
    const double a = ind->GetTotalCapIxForCapCalc(bCooling);
    double t = 0;
    double h = 0;
    const auto* iu = dynamic_cast<const Cls_IndoorUnit*>(model);
    // These three kinds are weighted with their model's nominal indoor temperature and a fixed
    // humidity of 50, whatever their room says. If the cached model is not an indoor unit model,
    // they fall through to the room conditions like the others.
    if ((cls == Cls_DuvVelantPlacement::kClassIndex || cls == Cls_DuvTovoPlacement::kClassIndex ||
         cls == Cls_DuvHydroboxPlacement::kClassIndex) &&
        iu) {
      t = bCooling ? iu->GetNominalCoolIndTemp() : iu->GetNominalHeatIndTemp();
      h = 50;
    } else {
      // Conditions out of their range weigh nothing.
      const Cls_DuvRoom* room = ind->GetRoom();
      // A unit without a room passes this test and uses its own indoor conditions. The skip comes
      // before the sums, so the index of a rejected unit is left out too and cannot pull the
      // average towards zero.
      if (room && !(bCooling ? room->CoolingConditionsUsable() : room->HeatingConditionsUsable()))
        continue;
      t = bCooling ? ind->GetIUCoolIndoorTemp() : ind->GetIUHeatIndoorTemp();
      h = bCooling ? ind->GetIUCoolIndoorRH() : ind->GetIUHeatIndoorRH();
    }
    // The index and both products must be added for the same units, otherwise the later division
    // no longer yields a weighted mean.
    nTotal += a;
    nTemp += a * t;
    nRH += a * h;
  }
}

}  // namespace

// Nothing is cached: each plain form asks again, so a changed project temperature counts from the
// next call on.
double Cls_DuvOutPlacement::DesignOutdoorTemp(bool bCooling) const {
  if (CurrentProject)
    return bCooling ? CurrentProject->GetOutdoorDesignTempCooling(this)
                    : CurrentProject->GetOutdoorDesignTempHeating(this);
  return bCooling ? GetCoolOutdoorTemp() : GetHeatOutdoorTemp();
}

// --- At a given outdoor temperature ---

double Cls_DuvOutPlacement::CoolingCapacityAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                              double nIndoorTemp, double nIndoorRH, TAir* pAir,
                                              double nTotCapIndex, bool bInTableValues,
                                              int& nErrCode) {
  // This early return leaves nErrCode untouched, so the caller has to initialise it.
  if (!pModel) return 0;
  // The outdoor temperature comes first in this method's own parameters but after the indoor
  // conditions in the catalogue call. All of them are doubles, so a swapped pair would compile
  // unnoticed.
  return pModel->CalcUsedCoolCap(GetEvaporatingTemp(), nIndoorTemp, nIndoorRH, nOutdoorTemp, pAir,
                                 UsedCapIndex(pModel, nTotCapIndex), bInTableValues, nErrCode);
}

double Cls_DuvOutPlacement::HeatingCapacityAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                              double nIndoorTemp, double nTotCapIndex,
                                              bool bInTableValues, int& nErrCode) {
  if (!pModel) return 0;
  // Heating needs neither the evaporating temperature nor humidity or an air object.
  return pModel->CalcUsedHeatCap(nIndoorTemp, nOutdoorTemp, UsedCapIndex(pModel, nTotCapIndex),
                                 bInTableValues, nErrCode);
}

double Cls_DuvOutPlacement::CoolingPIAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                        double nIndoorTemp, double nIndoorRH, TAir* pAir,
                                        double nTotCapIndex) {
  if (!pModel) return 0;
  // The index goes in as given. With a 100 % index of 250 and a load of 180, power is read at 180
  // while the capacity look-up uses 250.
  return pModel->CalcAirPIForCoolCapIx(GetEvaporatingTemp(), nIndoorTemp, nIndoorRH, nOutdoorTemp,
                                       pAir, nTotCapIndex);
}

double Cls_DuvOutPlacement::CoolingPIForCapAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                              double nIndoorTemp, double nIndoorRH, TAir* pAir,
                                              double nCapUsed) {
  if (!pModel) return 0;
  // Here the capacity precedes the indoor temperature, unlike the index form above, where the
  // index comes last.
  return pModel->CalcAirPIForCoolCap(GetEvaporatingTemp(), nCapUsed, nIndoorTemp, nIndoorRH,
                                     nOutdoorTemp, pAir, false);
}

double Cls_DuvOutPlacement::HeatingPIAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                        double nIndoorTemp, double nTotCapIndex) {
  if (!pModel) return 0;
  return pModel->CalcAirPIForHeatCapIx(nIndoorTemp, nOutdoorTemp, nTotCapIndex);
}

double Cls_DuvOutPlacement::HeatingPIForCapAt(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                              double nIndoorTemp, double nCapUsed) {
  if (!pModel) return 0;
  // As in cooling, the capacity is the first argument here, whereas the index form takes its index
  // last.
  return pModel->CalcAirPIForHeatCap(nCapUsed, nIndoorTemp, nOutdoorTemp, false);
}

// --- At the project's design temperatures ---

double Cls_DuvOutPlacement::CoolingCapacity(Cls_OutdoorUnit* pModel, double nIndoorTemp,
                                            double nIndoorRH, TAir* pAir, double nTotCapIndex,
                                            bool bInTableValues, int& nErrCode) {
  // The call is virtual, so a system that overrides the form with a given temperature changes this
  // one as well.
  return CoolingCapacityAt(pModel, DesignOutdoorTemp(true), nIndoorTemp, nIndoorRH, pAir,
                           nTotCapIndex, bInTableValues, nErrCode);
}

double Cls_DuvOutPlacement::HeatingCapacity(Cls_OutdoorUnit* pModel, double nIndoorTemp,
                                            double nTotCapIndex, bool bInTableValues,
                                            int& nErrCode) {
  return HeatingCapacityAt(pModel, DesignOutdoorTemp(false), nIndoorTemp, nTotCapIndex,
                           bInTableValues, nErrCode);
}

double Cls_DuvOutPlacement::CoolingPI(Cls_OutdoorUnit* pModel, double nIndoorTemp, double nIndoorRH,
                                      TAir* pAir, double nTotCapIndex) {
  return CoolingPIAt(pModel, DesignOutdoorTemp(true), nIndoorTemp, nIndoorRH, pAir, nTotCapIndex);
}

double Cls_DuvOutPlacement::CoolingPIForCap(Cls_OutdoorUnit* pModel, double nIndoorTemp,
                                            double nIndoorRH, TAir* pAir, double nCapUsed) {
  return CoolingPIForCapAt(pModel, DesignOutdoorTemp(true), nIndoorTemp, nIndoorRH, pAir, nCapUsed);
}

double Cls_DuvOutPlacement::HeatingPI(Cls_OutdoorUnit* pModel, double nIndoorTemp, double, TAir*,
                                      double nTotCapIndex) {
  // Humidity and air object are ignored in heating, so callers may pass any value or nullptr for
  // them.
  return HeatingPIAt(pModel, DesignOutdoorTemp(false), nIndoorTemp, nTotCapIndex);
}

double Cls_DuvOutPlacement::HeatingPIForCap(Cls_OutdoorUnit* pModel, double nIndoorTemp, double,
                                            TAir*, double nCapUsed) {
  return HeatingPIForCapAt(pModel, DesignOutdoorTemp(false), nIndoorTemp, nCapUsed);
}

double Cls_DuvOutPlacement::MaxMixAirPercentageOf(const CTDbObject* pIndoorModel) const {
  const auto* iu = dynamic_cast<const Cls_IndoorUnit*>(pIndoorModel);
  // A null model and a model of another kind both fail the cast and get the largest int, which in
  // practice means no limit.
  return iu ? iu->GetMaxMixAirPercentage() : static_cast<double>(INT_MAX);
}

// --- The system's load ---

void Cls_DuvOutPlacement::ConfigurationForCapCalc(bool bCooling, double& nTotCapIndex,
                                                  double& nWeightedIndoorTemp,
                                                  double& nWeightedIndoorRH) const {
  // The walk below only accumulates, so values left over from the caller would distort the
  // average.
  nTotCapIndex = 0;
  nWeightedIndoorTemp = 0;
  nWeightedIndoorRH = 0;
  // For an excluded mode the sums stay zero, which leads to the preference defaults below.
  if (!ModeExcluded(GetFamily(), bCooling))
    AddContributions(this, bCooling, nTotCapIndex, nWeightedIndoorTemp, nWeightedIndoorRH);
  // The division must use the sum of the walk and so has to come before the index is replaced by
  // the system's own. The zero test also covers contributing units whose indexes are all zero.
  if (nTotCapIndex != 0) {
    nWeightedIndoorTemp /= nTotCapIndex;
    nWeightedIndoorRH /= nTotCapIndex;
  } else {
    const SPreferenceValues& pref = CTPreferences::Values();
    nWeightedIndoorTemp = bCooling ? pref.coolRoomTemp : pref.heatRoomTemp;
    nWeightedIndoorRH = bCooling ? pref.coolRoomRH : pref.heatRoomRH;
  }
  // The sum above only weighted the conditions; the index is the system's own.
  nTotCapIndex = GetTotalCapIxForCapCalc(bCooling);
}

// --- The Calculate... operations ---

namespace {

// Holds the three outputs of ConfigurationForCapCalc for one calculation; rh is used for cooling
// only.
struct SLoad {
  double index = 0;
  double temp = 0;
  double rh = 0;
};

}  // namespace

double Cls_DuvOutPlacement::CalculateCapacity(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                              bool bForCooling, bool bInTableValues) {
  if (!pModel || ModeExcluded(GetFamily(), bForCooling)) return 0;
  SLoad l;
  ConfigurationForCapCalc(bForCooling, l.index, l.temp, l.rh);
  // The catalogue's error code ends in this local variable; callers receive only the capacity.
  int err = 0;
  if (!bForCooling)
    return HeatingCapacityAt(pModel, nOutdoorTemp, l.temp, l.index, bInTableValues, err);
  // Only the cooling path needs the air object, so it is created after heating has returned.
  std::unique_ptr<TAir> air = NewAir();
  return CoolingCapacityAt(pModel, nOutdoorTemp, l.temp, l.rh, air.get(), l.index, bInTableValues,
                           err);
}

double Cls_DuvOutPlacement::CalculateCapacity100(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                                 bool bForCooling) {
  if (!pModel || ModeExcluded(GetFamily(), bForCooling)) return 0;
  SLoad l;
  ConfigurationForCapCalc(bForCooling, l.index, l.temp, l.rh);
  // This must follow the configuration call, which would overwrite it. The weighted indoor
  // conditions of the connected units are kept; only the load is replaced.
  l.index = pModel->GetCombCapIndex(100);
  int err = 0;
  // The flag for table values is fixed to true here, while CalculateCapacity leaves it to its
  // caller.
  if (!bForCooling) return HeatingCapacityAt(pModel, nOutdoorTemp, l.temp, l.index, true, err);
  std::unique_ptr<TAir> air = NewAir();
  return CoolingCapacityAt(pModel, nOutdoorTemp, l.temp, l.rh, air.get(), l.index, true, err);
}

// The connected indoor units play no part: index, temperatures and humidity come from the model or
// are fixed. The system still matters through its family and, in cooling, its evaporating
// temperature.
double Cls_DuvOutPlacement::CalculateNominalCapacity100(Cls_OutdoorUnit* pModel, bool bForCooling) {
  if (!pModel || ModeExcluded(GetFamily(), bForCooling)) return 0;
  const double index = pModel->GetCombCapIndex(100);
  int err = 0;
  if (!bForCooling)
    return HeatingCapacityAt(pModel, pModel->GetNomAmbientTempHeating(),
                             pModel->GetNomIndoorTempHeating(), index, true, err);
  std::unique_ptr<TAir> air = NewAir();
  return CoolingCapacityAt(pModel, pModel->GetNomAmbientTempCooling(),
                           pModel->GetNomIndoorTempCooling(), 50, air.get(), index, true, err);
}

double Cls_DuvOutPlacement::CalculatePI(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                        bool bForCooling) {
  if (!pModel || ModeExcluded(GetFamily(), bForCooling)) return 0;
  SLoad l;
  ConfigurationForCapCalc(bForCooling, l.index, l.temp, l.rh);
  // Power is taken at the system's actual index, even below the model's 100 % index.
  if (!bForCooling) return HeatingPIAt(pModel, nOutdoorTemp, l.temp, l.index);
  std::unique_ptr<TAir> air = NewAir();
  return CoolingPIAt(pModel, nOutdoorTemp, l.temp, l.rh, air.get(), l.index);
}

double Cls_DuvOutPlacement::CalculatePI100(Cls_OutdoorUnit* pModel, double nOutdoorTemp,
                                           bool bForCooling) {
  if (!pModel || ModeExcluded(GetFamily(), bForCooling)) return 0;
  SLoad l;
  ConfigurationForCapCalc(bForCooling, l.index, l.temp, l.rh);
  // The power forms do not raise the index themselves, so this assignment alone puts a lightly
  // loaded system at 100 %.
  l.index = pModel->GetCombCapIndex(100);
  if (!bForCooling) return HeatingPIAt(pModel, nOutdoorTemp, l.temp, l.index);
  std::unique_ptr<TAir> air = NewAir();
  return CoolingPIAt(pModel, nOutdoorTemp, l.temp, l.rh, air.get(), l.index);
}

double Cls_DuvOutPlacement::CalculateNominalPI100(Cls_OutdoorUnit* pModel, bool bForCooling) {
  if (!pModel || ModeExcluded(GetFamily(), bForCooling)) return 0;
  const double index = pModel->GetCombCapIndex(100);
  if (!bForCooling)
    return HeatingPIAt(pModel, pModel->GetNomAmbientTempHeating(),
                       pModel->GetNomIndoorTempHeating(), index);
  std::unique_ptr<TAir> air = NewAir();
  // Temperatures, humidity of 50 and index match those of CalculateNominalCapacity100, so both
  // results describe the same operating point. Change them together if the two are to stay
  // comparable.
  return CoolingPIAt(pModel, pModel->GetNomAmbientTempCooling(), pModel->GetNomIndoorTempCooling(),
                     50, air.get(), index);
}
