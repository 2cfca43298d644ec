// The indoor selection's view of a unit's room: the requirements with the project's
// tolerance, and the placement errors of a failed capacity look-up.

#include <algorithm>
#include <memory>

#include "base/TAir.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/Room.h"

namespace {

double Deviated(const Cls_DuvIndPlacement& u, double nRequirement, bool bCooling) {
  const Cls_DuvRoom* room = u.GetRoom();
  if (room && !(bCooling ? room->GetRoomHasCooling() : room->GetRoomHasHeating())) return 0;
  const int t = CurrentProject ? (bCooling ? CurrentProject->GetDeviationCT()
                                           : CurrentProject->GetDeviationH())
                               : 0;
  if (t > 0 || u.GetIUUseDeviations()) return nRequirement * (100.0 + t) / 100.0;
  return nRequirement;
}

}  // namespace

double Cls_DuvIndPlacement::GetDeviatedCoolCapReqTotal() const {
  return Deviated(*this, GetIUCoolCapReqTotal(), true);
}
double Cls_DuvIndPlacement::GetDeviatedCoolCapReqSensible() const {
  return Deviated(*this, GetIUCoolCapReqSensible(), true);
}
double Cls_DuvIndPlacement::GetDeviatedHeatCapReq() const {
  return Deviated(*this, GetIUHeatCapReq(), false);
}

int Cls_DuvIndPlacement::CapacityCalcErrorMessage(int nErrCode, bool bCooling) {
  switch (nErrCode) {
    case 0:
      return 0;
    case 1:
      return bCooling ? 10404 : 10450;
    case 2:
      return bCooling ? 10450 : 10405;
    case 3:
      return bCooling ? 10408 : 10450;
    case 4:
      return bCooling ? 10450 : 10409;
    case 8:
      return bCooling ? 10451 : 10450;
    case 10:
      return 10452;
    default:
      return 10450;
  }
}

bool Cls_DuvIndPlacement::SetCapacityCalcError(int nErrCode, bool bCooling) {
  const int msg = CapacityCalcErrorMessage(nErrCode, bCooling);
  if (msg == 0) return false;
  SetError(msg, msg == 10450 ? QString::number(nErrCode) : QString(), QString(), 3);
  return true;
}

double Cls_DuvIndPlacement::CalculateCapacity(bool bForCooling, bool bTotal, bool bInTableValues,
                                              int& nErrCode, TAir* pAir, bool bAt100Percent) {
  auto* model = dynamic_cast<Cls_IndoorUnit*>(GetCachedModel());
  if (!model) return 0;
  Cls_DuvDevicePlacement* dev = GetParentDevice();
  while (dev && dynamic_cast<Cls_DuvBSBPlacement*>(dev)) dev = dev->GetParentDevice();
  auto* system = dynamic_cast<Cls_DuvOutPlacement*>(dev);
  auto* outModel = system ? dynamic_cast<Cls_OutdoorUnit*>(system->GetCachedModel()) : nullptr;
  if (!outModel) return 0;
  if (bForCooling ? !CanCool() : !CanHeat()) return 0;
  const double index100 = outModel->GetCombCapIndex(100);
  // A model without a 100 % row has no share to give (and no division by 0).
  if (index100 <= 0) return 0;
  double index =
      std::min(system->GetTotalCapIxForCapCalc(bForCooling), outModel->GetMaxCapIndex(true));
  if (bAt100Percent || index < index100) index = index100;
  if (!bForCooling) {
    const double t = HasCapacity() ? GetIUHeatIndoorTemp() : model->GetNominalHeatIndTemp();
    return system->HeatingCapacity(outModel, t, index, bInTableValues, nErrCode) * v_corrHeat *
           GetTotalCapIxForCapCalc(false) / index;
  }
  if (!HasCapacity()) return 0;
  std::unique_ptr<TAir> own;
  if (!pAir) {
    own = CurrentProject ? CurrentProject->CreateAirObject() : std::make_unique<TAir>(0.0);
    pAir = own.get();
  }
  const double t = GetIUCoolIndoorTemp();
  const double rh = GetIUCoolIndoorRH();
  double result = system->CoolingCapacity(outModel, t, rh, pAir, index, bInTableValues, nErrCode) *
                  v_corrCool * GetTotalCapIxForCapCalc(true) / index;
  if (nErrCode == 0) {
    int err = 0;
    result = std::min(result, model->GetTCoolCap(system->GetEvaporatingTemp(), t, rh, *pAir, err));
  }
  if (!bTotal) result = model->CalcSensibleCoolCap(result, t, rh, *pAir);
  return result;
}

void Cls_DuvIndPlacement::CalculateIndoorDevice(Cls_DuvOutPlacement* pParentOU,
                                                Cls_OutdoorUnit* pOutModel, double nTotCapIxCool,
                                                double nTotCapIxHeat, TAir* pAir, bool bVerbose) {
  (void)pParentOU;
  (void)pOutModel;
  (void)nTotCapIxCool;
  (void)nTotCapIxHeat;
  (void)pAir;
  (void)bVerbose;
}

double Cls_DuvIndPlacement::GetCapacityRequiredFromOutdoor(bool bCooling, bool bExplicitIndoors,
                                                           TAir* pAir) {
  (void)bCooling;
  (void)bExplicitIndoors;
  (void)pAir;
  return 0;
}
