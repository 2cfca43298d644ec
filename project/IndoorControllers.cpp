// The remote-controller arrangement of an indoor unit, checked after its model selection.
//
// A unit either has its own remote controller (an option of its model), or shares the one of
// the next or previous unit with a controller in the system's indoor sequence, or the one of
// a unit named by its controlling-indoor reference.

#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/ProjectMessages.h"

namespace {

// A ventilation unit with a refrigerant coil (fresh-air units are of a class of their own).
bool IsRux(const Cls_DuvIndPlacement* p) {
  return p->TableIndex() == Cls_DuvRuxPlacement::kClassIndex;
}

bool IsBSBox(const Cls_DuvDevicePlacement* p) {
  return dynamic_cast<const Cls_DuvBSBPlacement*>(p) != nullptr;
}

}  // namespace

void Cls_DuvIndPlacement::ValidateControllers(Cls_DuvOutPlacement* pParentOU) {
  if (HasError()) return;
  const bool bRux = IsRux(this);
  if (HasRemoteController(true)) {
    int nConnected = 0, nMax = 0;
    GatherConnectedRemoteControllers(nConnected, nMax);
    if (nConnected > 1 && !OthersCanConnectToController())
      SetError(ProjectMsg::ControllerNoOthers, GetQualifiedName(), QString(), 1);
    else if (nMax > 0 && nMax < nConnected)
      SetError(ProjectMsg::ControllerIndoorLimit, QString::number(nMax), GetName(), 1);
    else if (bRux)
      SetError(ProjectMsg::RuxNoRoomControl, QString(), QString(), -1);
    return;
  }
  const int nType = GetRemoteType();
  if (bRux && nType != 2 && nType != 3 && nType != 4) {
    SetError(ProjectMsg::RuxNeedsController, QString(), QString(), 1);
    return;
  }
  if (!pParentOU) return;
  Cls_DuvDevicePlacement* pCtrl = nullptr;
  if (nType == 2) {
    pCtrl = pParentOU->GetNextIUWithRemCo(this);
    if (!pCtrl) SetError(ProjectMsg::NoNextController, QString(), QString(), 1);
  } else if (nType == 3) {
    pCtrl = pParentOU->GetPrevIUWithRemCo(this);
    if (!pCtrl) SetError(ProjectMsg::NoPreviousController, QString(), QString(), 1);
  } else if (nType == 4) {
    int nClsID = 0, nObjID = 0;
    GetControllingIndoor_REF(nClsID, nObjID);
    pCtrl = IsValidClassRef(nClsID, nObjID) ? pParentOU->FindDevice(nClsID, nObjID) : nullptr;
    if (!pCtrl) SetError(ProjectMsg::SharedControllerLost, QString(), QString(), 1);
  }
  if (!pCtrl) return;
  // The controller's wires run along the refrigerant branch: a shared controller belongs to
  // units behind the same BS box (or on the same outdoor unit).
  Cls_DuvDevicePlacement* pMine = GetParentDevice();
  Cls_DuvDevicePlacement* pTheirs = pCtrl->GetParentDevice();
  if (pTheirs == pMine) return;
  if (bRux)
    SetError(ProjectMsg::RuxSameBSBox, QString(), QString(), 1);
  else if (IsBSBox(pMine) && IsBSBox(pTheirs))
    SetError(ProjectMsg::SharedControllerOtherBSBox, QString(), QString(), -1);
  else
    SetError(ProjectMsg::SharedControllerOtherDevice, QString(), QString(), 1);
}
