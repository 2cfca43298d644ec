#include "project/Room.h"

#include "project/IndPlacement.h"

Cls_DuvRoom::~Cls_DuvRoom() = default;

int Cls_DuvRoom::NumberOfCapacityProviders(bool bCooling) const {
  int n = 0;
  for (const Cls_DuvIndPlacement* p : v_indoorDevices.As<Cls_DuvIndPlacement>())
    if (p && p->HasCapacity() && (bCooling ? p->CanCool() : p->CanHeat())) ++n;
  return n;
}

void Cls_DuvRoom::Remove() {
  if (IsStored()) {
    std::unique_ptr<ObjectList> indoors = GetAllDuvIndPlacement();
    if (indoors) {
      for (CTDbObject* o : indoors->As<CTDbObject>()) {
        if (!o) continue;
        o->DropRelationByIx(DuvIndPlacementFld::DuvRoom_CLS_REF);
        o->Update();
      }
      ObjectList::ReleaseList(indoors);
    }
    // The in-memory placements follow the stored ones.
    for (Cls_DuvIndPlacement* p : v_indoorDevices.As<Cls_DuvIndPlacement>())
      if (p && p->GetRoom() == this) {
        p->SetRoom(nullptr);
        p->DropRelationByIx(DuvIndPlacementFld::DuvRoom_CLS_REF);
      }
    v_indoorDevices.Clear();
  }
  CTDbObject::Remove();
}

void Cls_DuvRoom::CollectInputProblems(CTInputProblems& problems) const {
  using namespace DesignLimits;
  const QString owner = GetName();
  CheckRange(problems, owner, "RoomCoolIndoorTemp", GetRoomDesignTempCooling(), kCoolIndoorTempMin, kCoolIndoorTempMax);
  CheckRange(problems, owner, "RoomCoolIndoorRH", GetRoomDesignRHCooling(), kIndoorRHMin, kIndoorRHMax);
  CheckRange(problems, owner, "RoomHeatIndoorTemp", GetRoomDesignTempHeating(), kHeatIndoorTempMin, kHeatIndoorTempMax);
  CheckRange(problems, owner, "RoomHeatIndoorRH", GetRoomDesignRHHeating(), kHeatIndoorRHMin, kHeatIndoorRHMax);
  CheckRange(problems, owner, "RoomCoolCapReqTotal", GetRoomCoolCapReqTotal(), kCapReqMin, kCapReqMax);
  CheckRange(problems, owner, "RoomCoolCapReqSensible", GetRoomCoolCapReqSensible(), kCapReqMin, kCapReqMax);
  CheckRange(problems, owner, "RoomHeatCapReq", GetRoomHeatCapReq(), kCapReqMin, kCapReqMax);
}

bool Cls_DuvRoom::CoolingConditionsUsable() const {
  CTInputProblems p;
  using namespace DesignLimits;
  return CheckRange(p, QString(), "", GetRoomDesignTempCooling(), kCoolIndoorTempMin, kCoolIndoorTempMax) &
         CheckRange(p, QString(), "", GetRoomDesignRHCooling(), kIndoorRHMin, kIndoorRHMax);
}

bool Cls_DuvRoom::HeatingConditionsUsable() const {
  CTInputProblems p;
  using namespace DesignLimits;
  return CheckRange(p, QString(), "", GetRoomDesignTempHeating(), kHeatIndoorTempMin, kHeatIndoorTempMax) &
         CheckRange(p, QString(), "", GetRoomDesignRHHeating(), kHeatIndoorRHMin, kHeatIndoorRHMax);
}

bool Cls_DuvRoom::RequirementsUsable() const {
  CTInputProblems p;
  using namespace DesignLimits;
  return CheckRange(p, QString(), "", GetRoomCoolCapReqTotal(), kCapReqMin, kCapReqMax) &
         CheckRange(p, QString(), "", GetRoomCoolCapReqSensible(), kCapReqMin, kCapReqMax) &
         CheckRange(p, QString(), "", GetRoomHeatCapReq(), kCapReqMin, kCapReqMax);
}
