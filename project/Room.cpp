/*
 * Counts the units that serve a room, detaches its indoor placements before the room is removed,
 * and tests its design values against DesignLimits. Removal covers two sets that refer to the
 * room: the placements read from the database and those held in v_indoorDevices. The range tests
 * use the same limits in two ways, once to collect texts for the user and once just to answer
 * whether values can be used, so a field added to one belongs in the other too.
 */
#include "project/Room.h"

#include "project/IndPlacement.h"
#include "project/ProjectMessages.h"

Cls_DuvRoom::~Cls_DuvRoom() = default;

int Cls_DuvRoom::NumberOfCapacityProviders(bool bCooling) const {
  // A unit that both cools and heats counts in either mode: of three units with capacity, one of
  // them unable to heat, the answer is 3 for cooling and 2 for heating.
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
        // Dropped and written back before the room itself goes, so that no stored placement is
        // left referring to a removed room.
        o->DropRelationByIx(DuvIndPlacementFld::DuvRoom_CLS_REF);
        o->Update();
      }
      ObjectList::ReleaseList(indoors);
    }
    // The in-memory placements follow the stored ones.
    for (Cls_DuvIndPlacement* p : v_indoorDevices.As<Cls_DuvIndPlacement>())
      if (p && p->GetRoom() == this) {
        // Both the pointer and the reference field name the room, so both are cleared; a placement
        // that has since moved to another room is left alone.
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
  CheckRange(problems, owner, "RoomCoolIndoorTemp", ProjectMsg::IndoorCoolingConditions,
             GetRoomDesignTempCooling(), kCoolIndoorTempMin, kCoolIndoorTempMax);
  CheckRange(problems, owner, "RoomCoolIndoorRH", ProjectMsg::IndoorCoolingConditions,
             GetRoomDesignRHCooling(), kIndoorRHMin, kIndoorRHMax);
  CheckRange(problems, owner, "RoomHeatIndoorTemp", ProjectMsg::IndoorHeatingTemp,
             GetRoomDesignTempHeating(), kHeatIndoorTempMin, kHeatIndoorTempMax);
  CheckRange(problems, owner, "RoomHeatIndoorRH", 0, GetRoomDesignRHHeating(), kHeatIndoorRHMin,
             kHeatIndoorRHMax);
  CheckRange(problems, owner, "RoomCoolCapReqTotal", ProjectMsg::RequiredTotalCapacity,
             GetRoomCoolCapReqTotal(), kCapReqMin, kCapReqMax);
  CheckRange(problems, owner, "RoomCoolCapReqSensible", ProjectMsg::RequiredSensibleCapacity,
             GetRoomCoolCapReqSensible(), kCapReqMin, kCapReqMax);
  CheckRange(problems, owner, "RoomHeatCapReq", ProjectMsg::RequiredHeatingCapacity,
             GetRoomHeatCapReq(), kCapReqMin, kCapReqMax);
}

bool Cls_DuvRoom::CoolingConditionsUsable() const {
  CTInputProblems p;
  using namespace DesignLimits;
  // The texts gathered in p are thrown away, as only the answer counts here. The single &
  // evaluates both range checks whatever the first one gives.
  return CheckRange(p, QString(), "", 0, GetRoomDesignTempCooling(), kCoolIndoorTempMin,
                    kCoolIndoorTempMax) &
         CheckRange(p, QString(), "", 0, GetRoomDesignRHCooling(), kIndoorRHMin, kIndoorRHMax);
}

bool Cls_DuvRoom::HeatingConditionsUsable() const {
  CTInputProblems p;
  using namespace DesignLimits;
  return CheckRange(p, QString(), "", 0, GetRoomDesignTempHeating(), kHeatIndoorTempMin,
                    kHeatIndoorTempMax) &
         CheckRange(p, QString(), "", 0, GetRoomDesignRHHeating(), kHeatIndoorRHMin,
                    kHeatIndoorRHMax);
}

bool Cls_DuvRoom::RequirementsUsable() const {
  CTInputProblems p;
  using namespace DesignLimits;
  return CheckRange(p, QString(), "", 0, GetRoomCoolCapReqTotal(), kCapReqMin, kCapReqMax) &
         CheckRange(p, QString(), "", 0, GetRoomCoolCapReqSensible(), kCapReqMin, kCapReqMax) &
         CheckRange(p, QString(), "", 0, GetRoomHeatCapReq(), kCapReqMin, kCapReqMax);
}
