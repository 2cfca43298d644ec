// The indoor selection's view of a unit's room: the requirements with the project's
// tolerance, and the placement errors of a failed capacity look-up.

#include "project/IndPlacement.h"
#include "project/Project.h"
#include "project/Room.h"

namespace {

double Deviated(const Cls_DuvIndPlacement& u, double nRequirement, bool bCooling) {
  const Cls_DuvRoom* room = u.GetRoom();
  if (room && !(bCooling ? room->GetRoomHasCooling() : room->GetRoomHasHeating())) return 0;
  const int t = CurrentProject ? (bCooling ? CurrentProject->GetDeviationCT() : CurrentProject->GetDeviationH()) : 0;
  if (t > 0 || u.GetIUUseDeviations()) return nRequirement * (100.0 + t) / 100.0;
  return nRequirement;
}

}  // namespace

double Cls_DuvIndPlacement::GetDeviatedCoolCapReqTotal() const { return Deviated(*this, GetIUCoolCapReqTotal(), true); }
double Cls_DuvIndPlacement::GetDeviatedCoolCapReqSensible() const {
  return Deviated(*this, GetIUCoolCapReqSensible(), true);
}
double Cls_DuvIndPlacement::GetDeviatedHeatCapReq() const { return Deviated(*this, GetIUHeatCapReq(), false); }

int Cls_DuvIndPlacement::CapacityCalcErrorMessage(int nErrCode, bool bCooling) {
  switch (nErrCode) {
    case 0: return 0;
    case 1: return bCooling ? 10404 : 10450;
    case 2: return bCooling ? 10450 : 10405;
    case 3: return bCooling ? 10408 : 10450;
    case 4: return bCooling ? 10450 : 10409;
    case 8: return bCooling ? 10451 : 10450;
    case 10: return 10452;
    default: return 10450;
  }
}

bool Cls_DuvIndPlacement::SetCapacityCalcError(int nErrCode, bool bCooling) {
  const int msg = CapacityCalcErrorMessage(nErrCode, bCooling);
  if (msg == 0) return false;
  SetError(msg, msg == 10450 ? QString::number(nErrCode) : QString(), QString(), 3);
  return true;
}
