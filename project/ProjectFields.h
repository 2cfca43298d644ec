#pragma once
// The fields of the project database's own tables: the project, its rooms, every kind of
// device placement, the used options and the link and legacy tables.
//
// Each table declares its own fields (field 0, the ID field, then the fields after the
// inherited ones). The constants below give the index of every field, table by table
// (namespace <model class>Fld, names without their field prefix). Inherited fields keep the
// index of the table that declares them.

#include "db/FieldRegistry.h"

#include <span>

// Registers the fields of every project table with the schema (RegisterTableFields).
// Call it at start-up before the factory is created; calling it again is harmless.
void RegisterProjectFields();

// The own fields the project declares for clsId; empty for other tables.
std::span<const SFieldDecl> ProjectFieldsOf(int clsId);

// Cls_BaseProject (303) and Cls_DuvProject (173)
namespace DuvProjectFld {
inline constexpr int ID = 0;
inline constexpr int Name = 1;
inline constexpr int DbVersion = 2;
inline constexpr int ToolVersion = 3;
inline constexpr int CorvaneDefinedVersion = 4;
inline constexpr int ProjectAddress = 5;
inline constexpr int ProjectReference = 6;
inline constexpr int ProjectRevision = 7;
inline constexpr int ClientName = 8;
inline constexpr int ClientAddress = 9;
inline constexpr int OuGroup = 10;
inline constexpr int OuFamilyAlt = 11;
inline constexpr int AwardString = 12;
inline constexpr int OuFamily = 13;
inline constexpr int IuFamily = 14;
inline constexpr int OutDeviationC = 15;
inline constexpr int OutDeviationH = 16;
inline constexpr int DeviationCT = 17;
inline constexpr int DeviationH = 18;
inline constexpr int CanUseTechCooling = 19;
inline constexpr int SelectOnCoolTotal = 20;
inline constexpr int SelectOnCoolSensible = 21;
inline constexpr int SelectOnHeat = 22;
inline constexpr int AllIndoorsHaveGroupAddress = 23;
inline constexpr int Refrigerant_CLS_REF = 24;
inline constexpr int Refrigerant_OBJ_REF = 25;
inline constexpr int Glycol_CLS_REF = 26;
inline constexpr int Glycol_OBJ_REF = 27;
}  // namespace DuvProjectFld

// Cls_DuvRoom (35)
namespace DuvRoomFld {
inline constexpr int ID = 0;
inline constexpr int UseFunc = 1;
inline constexpr int UseKVT2 = 2;
inline constexpr int AirFloor = 3;
inline constexpr int IsCond = 4;
inline constexpr int CalcSensCool = 5;
inline constexpr int AirCeiling = 6;
inline constexpr int CalcTotCool = 7;
inline constexpr int CalcSensHeat = 8;
inline constexpr int CeilingHeight = 9;
inline constexpr int Type = 10;
inline constexpr int Name = 11;
inline constexpr int Height = 12;
inline constexpr int RoomCoolCapReqTotal = 13;
inline constexpr int SupAir = 14;
inline constexpr int ExhAir = 15;
inline constexpr int RoomCoolCapReqSensible = 16;
inline constexpr int RoomHeatCapReq = 17;
inline constexpr int RoomManualSelect = 18;
inline constexpr int RoomHeatIndoorRH = 19;
inline constexpr int RoomHeatIndoorTemp = 20;
inline constexpr int RoomCoolIndoorTemp = 21;
inline constexpr int RoomCoolIndoorRH = 22;
inline constexpr int RoomUseDeviations = 23;
inline constexpr int CeilingIsCond = 24;
inline constexpr int Floor_CLS_REF = 25;
inline constexpr int Floor_OBJ_REF = 26;
inline constexpr int RoofLine_CLS_REF = 27;
inline constexpr int RoofLine_OBJ_REF = 28;
inline constexpr int DuvProject_CLS_REF = 29;
inline constexpr int DuvProject_OBJ_REF = 30;
inline constexpr int DuvProject_SeqNr = 31;
}  // namespace DuvRoomFld

// Cls_DuvDevicePlacement (174); the fields every placement shares.
namespace DuvDevicePlacementFld {
inline constexpr int ID = 0;
inline constexpr int Series = 1;
inline constexpr int PrefOptionsAssigned = 2;
inline constexpr int Name = 3;
inline constexpr int SeqNr = 4;
inline constexpr int DuvDevicePlacement_CLS_REF = 5;
inline constexpr int DuvDevicePlacement_OBJ_REF = 6;
inline constexpr int DuvProject_CLS_REF = 7;
inline constexpr int DuvProject_OBJ_REF = 8;
inline constexpr int Device_CLS_REF = 9;
inline constexpr int Device_OBJ_REF = 10;
}  // namespace DuvDevicePlacementFld

// Cls_DuvIndPlacement (175) and the indoor-side kinds derived from it.
namespace DuvIndPlacementFld {
inline constexpr int CoolCapReqTotal = 11;
inline constexpr int ManualSelect = 12;
inline constexpr int HeatIndoorRH = 13;
inline constexpr int CoolCapReqTotalRevised = 14;
inline constexpr int RemoteType = 15;
inline constexpr int HeatIndoorTemp = 16;
inline constexpr int CoolIndoorTemp = 17;
inline constexpr int IuSeqNr = 18;
inline constexpr int Family = 19;
inline constexpr int CoolCapReqSensible = 20;
inline constexpr int HeatCapReq = 21;
inline constexpr int CoolIndoorRH = 22;
inline constexpr int UseDeviations = 23;
inline constexpr int TechCooling = 24;
inline constexpr int SelectedCapIx = 25;
inline constexpr int UsedForOperationalLoad = 26;
inline constexpr int HasGroupAddress = 27;
inline constexpr int DuvRoom_CLS_REF = 28;
inline constexpr int DuvRoom_OBJ_REF = 29;
inline constexpr int DuvRoom_SeqNr = 30;
inline constexpr int IndoorDevice_CLS_REF = 31;
inline constexpr int IndoorDevice_OBJ_REF = 32;
inline constexpr int DuvIndPlacement_CLS_REF = 33;
inline constexpr int DuvIndPlacement_OBJ_REF = 34;
}  // namespace DuvIndPlacementFld

// Cls_DuvRuxPlacement (228), inherited by Cls_DuvQelPlacement (256).
namespace DuvRuxPlacementFld {
inline constexpr int RuxPlacement_CLS_REF = 35;
inline constexpr int RuxPlacement_OBJ_REF = 36;
}  // namespace DuvRuxPlacementFld

// Cls_DuvVelantPlacement (277)
namespace DuvVelantPlacementFld {
inline constexpr int SelDoorWidth = 35;
inline constexpr int SelDoorMinHeight = 36;
inline constexpr int SelColor = 37;
inline constexpr int SelHasController = 38;
}  // namespace DuvVelantPlacementFld

// Cls_DuvOutPlacement (176)
namespace DuvOutPlacementFld {
inline constexpr int PipingHeightDiff = 11;
inline constexpr int HeatOutdoorRH = 12;
inline constexpr int DistBranchToIndoors = 13;
inline constexpr int Locked = 14;
inline constexpr int HeatOutdoorTemp = 15;
inline constexpr int SelCombination = 16;
inline constexpr int Family = 17;
inline constexpr int PipingLength = 18;
inline constexpr int CoolOutdoorRH = 19;
inline constexpr int CoolOutdoorTemp = 20;
inline constexpr int DistToFuncUnit = 21;
inline constexpr int SysLoadCooling = 22;
inline constexpr int SysLoadHeating = 23;
inline constexpr int SysLoadPercCooling = 24;
inline constexpr int SysLoadPercHeating = 25;
inline constexpr int SysLoadMethodHeating = 26;
inline constexpr int SysLoadMethodCooling = 27;
inline constexpr int SubClass = 28;
inline constexpr int MaxNbOfJRW = 29;
inline constexpr int UseHeaders = 30;
inline constexpr int MurlenManualIndoors = 31;
inline constexpr int EvaporatingTemp = 32;
inline constexpr int DuvRoom_CLS_REF = 33;
inline constexpr int DuvRoom_OBJ_REF = 34;
}  // namespace DuvOutPlacementFld

// Cls_DuvProjectWaterCooled (196): the water side shared by every system of the project.
namespace DuvProjectWaterCooledFld {
inline constexpr int GlycolPercentage = 28;
inline constexpr int CoolInletWaterTemp = 29;
inline constexpr int HeatInletWaterTemp = 30;
}  // namespace DuvProjectWaterCooledFld

// Cls_DuvOutPlacementWaterCooled (197)
namespace DuvOutPlacementWaterCooledFld {
inline constexpr int Wfr = 35;
inline constexpr int ModulesAreStacked = 36;
}  // namespace DuvOutPlacementWaterCooledFld

// Cls_DuvBSBPlacement (177), inherited by the ports of a combined box (247).
namespace DuvBSBPlacementFld {
inline constexpr int NbConnections = 11;
inline constexpr int DuvRoom_CLS_REF = 12;
inline constexpr int DuvRoom_OBJ_REF = 13;
}  // namespace DuvBSBPlacementFld

// Cls_DuvBrakelPlacement (220), declared by the object database; the project creates them.
namespace DuvBrakelPlacementFld {
inline constexpr int NbConnections = 11;
}  // namespace DuvBrakelPlacementFld

// Cls_DuvUsedOption (181)
namespace DuvUsedOptionFld {
inline constexpr int ID = 0;
inline constexpr int DeviceOption_CLS_REF = 1;
inline constexpr int DeviceOption_OBJ_REF = 2;
inline constexpr int DuvDevicePlacement_CLS_REF = 3;
inline constexpr int DuvDevicePlacement_OBJ_REF = 4;
}  // namespace DuvUsedOptionFld

// Cls_DuvDeviceNA (301)
namespace DuvDeviceNAFld {
inline constexpr int ID = 0;
inline constexpr int DuvProject_CLS_REF = 1;
inline constexpr int DuvProject_OBJ_REF = 2;
inline constexpr int Device_CLS_REF = 3;
inline constexpr int Device_OBJ_REF = 4;
}  // namespace DuvDeviceNAFld

// Cls_OUNotAllowed (22)
namespace OUNotAllowedFld {
inline constexpr int ID = 0;
inline constexpr int OutdoorDevice_CLS_REF = 1;
inline constexpr int OutdoorDevice_OBJ_REF = 2;
inline constexpr int DuvOutPlacement_CLS_REF = 3;
inline constexpr int DuvOutPlacement_OBJ_REF = 4;
}  // namespace OUNotAllowedFld

// Cls_HuxPlacement (43), inherited by Cls_RuxPlacement (241) and Cls_QelPlacement (257).
namespace HuxPlacementFld {
inline constexpr int ID = 0;
inline constexpr int PDrop = 11;
inline constexpr int POpts = 12;
inline constexpr int THeaterOn = 13;
inline constexpr int DesignTemp = 14;
inline constexpr int DesignRH = 15;
inline constexpr int MinSupplyTemp = 16;
inline constexpr int HasMinInletTemp = 17;
inline constexpr int HasMinSupplyTemp = 18;
inline constexpr int SupplyHCalc = 19;
inline constexpr int SupplyHUser = 20;
inline constexpr int ESPE = 21;
inline constexpr int CalcESPS = 22;
inline constexpr int ESPS = 23;
inline constexpr int SupSpeed = 24;
inline constexpr int ExtSpeed = 25;
inline constexpr int InletHCalc = 26;
inline constexpr int InletHUser = 27;
inline constexpr int FreshUp = 28;
inline constexpr int CalcESPE = 29;
inline constexpr int MaxSpeed = 30;
inline constexpr int Floor_CLS_REF = 31;
inline constexpr int Floor_OBJ_REF = 32;
inline constexpr int PipeDefinition_CLS_REF = 33;
inline constexpr int PipeDefinition_OBJ_REF = 34;
}  // namespace HuxPlacementFld

// Cls_HuxUsage (45)
namespace HuxUsageFld {
inline constexpr int ID = 0;
inline constexpr int IsMaster = 1;
inline constexpr int HuxPlacement_CLS_REF = 2;
inline constexpr int HuxPlacement_OBJ_REF = 3;
inline constexpr int DuvRoom_CLS_REF = 4;
inline constexpr int DuvRoom_OBJ_REF = 5;
}  // namespace HuxUsageFld

// Cls_HuxNotAllowed (42)
namespace HuxNotAllowedFld {
inline constexpr int ID = 0;
inline constexpr int HuxPlacement_CLS_REF = 1;
inline constexpr int HuxPlacement_OBJ_REF = 2;
inline constexpr int HUX_CLS_REF = 3;
inline constexpr int HUX_OBJ_REF = 4;
}  // namespace HuxNotAllowedFld
