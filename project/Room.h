#pragma once
// A room: the design conditions and the required capacities of the indoor side. Every
// indoor-side placement belongs to one room and reads and writes its requirements there.

#include "project/DevicePlacement.h"

class Cls_DuvIndPlacement;

class Cls_DuvRoom : public Cls_DrawnElement {
  TAMBER_DB_CLASS(Cls_DuvRoom, Cls_DrawnElement, 35)

public:
  ~Cls_DuvRoom() override;

  TAMBER_DB_BOOLEAN(UseFunc, DuvRoomFld::UseFunc)
  TAMBER_DB_BOOLEAN(UseKVT2, DuvRoomFld::UseKVT2)
  TAMBER_DB_BOOLEAN(AirFloor, DuvRoomFld::AirFloor)
  TAMBER_DB_BOOLEAN(IsCond, DuvRoomFld::IsCond)
  TAMBER_DB_DOUBLE(CalcSensCool, DuvRoomFld::CalcSensCool)
  TAMBER_DB_BOOLEAN(AirCeiling, DuvRoomFld::AirCeiling)
  TAMBER_DB_DOUBLE(CalcTotCool, DuvRoomFld::CalcTotCool)
  TAMBER_DB_DOUBLE(CalcSensHeat, DuvRoomFld::CalcSensHeat)
  TAMBER_DB_DOUBLE(CeilingHeight, DuvRoomFld::CeilingHeight)
  TAMBER_DB_INTEGER(Type, DuvRoomFld::Type)
  TAMBER_DB_DOUBLE(Height, DuvRoomFld::Height)
  TAMBER_DB_DOUBLE(RoomCoolCapReqTotal, DuvRoomFld::RoomCoolCapReqTotal)
  TAMBER_DB_DOUBLE(SupAir, DuvRoomFld::SupAir)
  TAMBER_DB_DOUBLE(ExhAir, DuvRoomFld::ExhAir)
  TAMBER_DB_DOUBLE(RoomCoolCapReqSensible, DuvRoomFld::RoomCoolCapReqSensible)
  TAMBER_DB_DOUBLE(RoomHeatCapReq, DuvRoomFld::RoomHeatCapReq)
  TAMBER_DB_BOOLEAN(RoomManualSelect, DuvRoomFld::RoomManualSelect)
  TAMBER_DB_BOOLEAN(RoomUseDeviations, DuvRoomFld::RoomUseDeviations)
  TAMBER_DB_BOOLEAN(CeilingIsCond, DuvRoomFld::CeilingIsCond)
  TAMBER_DB_CHK_RANGE(CeilingHeight, DuvRoomFld::CeilingHeight, 0, 100000)
  TAMBER_DB_CHK_RANGE(Height, DuvRoomFld::Height, 20, 100000)
  TAMBER_DB_CHK_MIN(SupAir, DuvRoomFld::SupAir, 0)
  TAMBER_DB_CHK_MIN(ExhAir, DuvRoomFld::ExhAir, 0)
  TAMBER_DB_REFERENCE(DuvProject, DuvRoomFld::DuvProject_CLS_REF)
  TAMBER_DB_REFERENCE_DROP(DuvProject, DuvRoomFld::DuvProject_CLS_REF)
  TAMBER_DB_GETALL(DuvIndPlacement, 175, DuvIndPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_REORDER(DuvIndPlacement, 175, DuvIndPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_GETALL(DuvOutPlacement, 176, DuvOutPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_GETALL(DuvBSBPlacement, 177, DuvBSBPlacementFld::DuvRoom_CLS_REF)
  TAMBER_DB_GETALL(HuxUsage, 45, HuxUsageFld::DuvRoom_CLS_REF)

  // Design conditions: temperatures in °C, relative humidities in %.
  double GetRoomDesignTempCooling() const { return GetDoubleValue(DuvRoomFld::RoomCoolIndoorTemp); }
  double GetRoomDesignRHCooling() const { return GetDoubleValue(DuvRoomFld::RoomCoolIndoorRH); }
  double GetRoomDesignTempHeating() const { return GetDoubleValue(DuvRoomFld::RoomHeatIndoorTemp); }
  double GetRoomDesignRHHeating() const { return GetDoubleValue(DuvRoomFld::RoomHeatIndoorRH); }
  void SetRoomDesignTempCooling(double n) { SetDoubleValue(DuvRoomFld::RoomCoolIndoorTemp, n); }
  void SetRoomDesignRHCooling(double n) { SetDoubleValue(DuvRoomFld::RoomCoolIndoorRH, n); }
  void SetRoomDesignTempHeating(double n) { SetDoubleValue(DuvRoomFld::RoomHeatIndoorTemp, n); }
  void SetRoomDesignRHHeating(double n) { SetDoubleValue(DuvRoomFld::RoomHeatIndoorRH, n); }
  bool ChkRoomDesignTempCooling(QObject*) const { return true; }
  bool ChkRoomDesignRHCooling(QObject*) const { return true; }
  bool ChkRoomDesignTempHeating(QObject*) const { return true; }
  bool ChkRoomDesignRHHeating(QObject*) const { return true; }
  bool GetRoomHasCooling() const { return true; }
  bool GetRoomHasHeating() const { return true; }

  // The placements of v_indoorDevices that have capacity and can cool (heat).
  int NumberOfCapacityProviders(bool bCooling) const;

  // A stored room: every indoor placement referring to it loses its room reference first.
  void Remove() override;

  // Adds a text for each design condition or requirement outside its range; those values
  // are not used in calculations. The stored values stay as they are.
  void CollectInputProblems(CTInputProblems& problems) const;
  bool CoolingConditionsUsable() const;
  bool HeatingConditionsUsable() const;
  bool RequirementsUsable() const;

  // The room's indoor placements (not owned), kept by the project.
  ObjectList* GetIndoorDevices() { return &v_indoorDevices; }
  const ObjectList* GetIndoorDevices() const { return &v_indoorDevices; }

private:
  ObjectList v_indoorDevices;
};

// The ranges a stored design condition or requirement must lie in to be used: the physical
// range narrowed to what the dialogs accept.
namespace DesignLimits {
inline constexpr double kCoolIndoorTempMin = 16, kCoolIndoorTempMax = 32;
inline constexpr double kHeatIndoorTempMin = 16, kHeatIndoorTempMax = 24;
inline constexpr double kIndoorRHMin = 10, kIndoorRHMax = 100;
inline constexpr double kHeatIndoorRHMin = 0, kHeatIndoorRHMax = 100;
inline constexpr double kCapReqMin = 0, kCapReqMax = 500;
inline constexpr double kCoolOutdoorTempMin = -25, kCoolOutdoorTempMax = 60;
inline constexpr double kHeatOutdoorTempMin = -25, kHeatOutdoorTempMax = 30;
inline constexpr double kOutdoorRHMin = 0, kOutdoorRHMax = 100;
// Temperatures of water and refrigerant only need to be physical: above absolute zero (the
// evaporating temperature -273 stands for a unit's default) and within the range the
// psychrometric and catalogue routines answer for.
inline constexpr double kAbsoluteZero = -273.15, kPhysicalTempMax = 100;
// Piping lengths and distances in metres, the height difference between the outdoor unit and
// its indoor units either way, and the selected combination in percent: far beyond any
// system that can be built, so that only damaged or mistyped values fall outside.
inline constexpr double kPipingLengthMin = 0, kPipingLengthMax = 10000;
inline constexpr double kHeightDiffMin = -1000, kHeightDiffMax = 1000;
inline constexpr double kSelCombinationMin = 0, kSelCombinationMax = 1000;
inline constexpr int kBendsMin = 0, kBendsMax = 10000;
}  // namespace DesignLimits
