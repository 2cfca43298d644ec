/*
 * Holds the field declarations of the project tables as constant arrays and one lookup table that
 * maps a class index to its array. RegisterProjectFields walks that table to hand each array to
 * the schema, and ProjectFieldsOf searches it for one class. An array lists the table's own fields
 * only: field 0 and then the numbers after the inherited ones. The numbers must agree with the
 * constants in the header, because the model addresses fields by index. A reference to another
 * record takes two neighbouring integer fields, the class index (_CLS_REF) first and the object
 * number (_OBJ_REF) second.
 */
#include "project/ProjectFields.h"

#include <iterator>

namespace {

using namespace FieldDecl;

// The header of every project: names, addresses and version stamps.
constexpr SFieldDecl kBaseProjectFields[] = {
    Integer(0, "Fld_ID"),
    Name(String(1, "Fld_Name")),
    String(2, "Fld_DbVersion"),
    String(3, "Fld_ToolVersion"),
    String(4, "Fld_CorvaneDefinedVersion"),
    String(5, "Fld_ProjectAddress"),
    String(6, "Fld_ProjectReference"),
    String(7, "Fld_ProjectRevision"),
    String(8, "Fld_ClientName"),
    String(9, "Fld_ClientAddress"),
};

// The project's selection settings. Fields 1-9 are the header's.
constexpr SFieldDecl kDuvProjectFields[] = {
    Integer(0, "Fld_ID"),
    String(10, "Fld_OuGroup"),
    Integer(11, "Fld_OuFamilyAlt", 1),
    String(12, "Fld_AwardString"),
    Integer(13, "Fld_OuFamily", 1),
    String(14, "Fld_IuFamily"),
    Integer(15, "Fld_OutDeviationC"),
    Integer(16, "Fld_OutDeviationH"),
    Integer(17, "Fld_DeviationCT"),
    Integer(18, "Fld_DeviationH"),
    Boolean(19, "Fld_CanUseTechCooling"),
    Boolean(20, "Fld_SelectOnCoolTotal", true),
    Boolean(21, "Fld_SelectOnCoolSensible"),
    Boolean(22, "Fld_SelectOnHeat", true),
    Boolean(23, "Fld_AllIndoorsHaveGroupAddress", true),
    Integer(24, "Fld_Refrigerant_CLS_REF"),
    Integer(25, "Fld_Refrigerant_OBJ_REF"),
    Integer(26, "Fld_Glycol_CLS_REF"),
    Integer(27, "Fld_Glycol_OBJ_REF"),
};

// The water side of a water-cooled project. Fields 1-27 are the project's.
constexpr SFieldDecl kDuvProjectWaterCooledFields[] = {
    Integer(0, "Fld_ID"),
    Double(28, "Fld_GlycolPercentage"),
    Double(29, "Fld_CoolInletWaterTemp"),
    Double(30, "Fld_HeatInletWaterTemp"),
};

// The abstract base of rooms and placements: only the ID field.
constexpr SFieldDecl kDrawnElementFields[] = {
    Integer(0, "Fld_ID"),
};

// The base (158) declares only field 0, so the room's own fields start at 1. The project reference
// at 29 and 30 is followed by a sequence number at 31, the same pattern as the room reference of
// an indoor placement (28 to 30).
constexpr SFieldDecl kDuvRoomFields[] = {
    Integer(0, "Fld_ID"),
    Boolean(1, "Fld_UseFunc"),
    Boolean(2, "Fld_UseKVT2"),
    Boolean(3, "Fld_AirFloor"),
    Boolean(4, "Fld_IsCond", true),
    Double(5, "Fld_CalcSensCool"),
    Boolean(6, "Fld_AirCeiling"),
    Double(7, "Fld_CalcTotCool"),
    Double(8, "Fld_CalcSensHeat"),
    Double(9, "Fld_CeilingHeight"),
    Integer(10, "Fld_Type"),
    Name(String(11, "Fld_Name")),
    Double(12, "Fld_Height"),
    Double(13, "Fld_RoomCoolCapReqTotal"),
    Double(14, "Fld_SupAir"),
    Double(15, "Fld_ExhAir"),
    Double(16, "Fld_RoomCoolCapReqSensible"),
    Double(17, "Fld_RoomHeatCapReq"),
    Boolean(18, "Fld_RoomManualSelect"),
    Double(19, "Fld_RoomHeatIndoorRH", 50.0),
    Double(20, "Fld_RoomHeatIndoorTemp", 20.0),
    Double(21, "Fld_RoomCoolIndoorTemp", 24.0),
    Double(22, "Fld_RoomCoolIndoorRH", 50.0),
    Boolean(23, "Fld_RoomUseDeviations", true),
    Boolean(24, "Fld_CeilingIsCond"),
    Integer(25, "Fld_Floor_CLS_REF"),
    Integer(26, "Fld_Floor_OBJ_REF"),
    Integer(27, "Fld_RoofLine_CLS_REF"),
    Integer(28, "Fld_RoofLine_OBJ_REF"),
    Integer(29, "Fld_DuvProject_CLS_REF"),
    Integer(30, "Fld_DuvProject_OBJ_REF"),
    Integer(31, "Fld_DuvProject_SeqNr"),
};

// The shared part of every placement. Tables 175, 176, 177 and 43 continue at 11 because this one
// ends at 10, so a field added here would move all their numbers and the matching header
// constants. Fields 5 and 6 refer to another placement, 7 and 8 to the project, 9 and 10 to the
// device.
constexpr SFieldDecl kDuvDevicePlacementFields[] = {
    Integer(0, "Fld_ID"),
    String(1, "Fld_Series"),
    Boolean(2, "Fld_PrefOptionsAssigned"),
    Name(String(3, "Fld_Name")),
    Integer(4, "Fld_SeqNr"),
    Integer(5, "Fld_DuvDevicePlacement_CLS_REF"),
    Integer(6, "Fld_DuvDevicePlacement_OBJ_REF"),
    Integer(7, "Fld_DuvProject_CLS_REF"),
    Integer(8, "Fld_DuvProject_OBJ_REF"),
    Integer(9, "Fld_Device_CLS_REF"),
    Integer(10, "Fld_Device_OBJ_REF"),
};

// Fields 1-10 are the placement base's.
constexpr SFieldDecl kDuvIndPlacementFields[] = {
    Integer(0, "Fld_ID"),
    Double(11, "Fld_CoolCapReqTotal"),
    Boolean(12, "Fld_ManualSelect"),
    Double(13, "Fld_HeatIndoorRH", 50.0),
    Double(14, "Fld_CoolCapReqTotalRevised"),
    Integer(15, "Fld_RemoteType"),
    Double(16, "Fld_HeatIndoorTemp", 20.0),
    Double(17, "Fld_CoolIndoorTemp", 24.0),
    Integer(18, "Fld_IuSeqNr"),
    String(19, "Fld_Family"),
    Double(20, "Fld_CoolCapReqSensible"),
    Double(21, "Fld_HeatCapReq"),
    Double(22, "Fld_CoolIndoorRH", 50.0),
    Boolean(23, "Fld_UseDeviations", true),
    Boolean(24, "Fld_TechCooling"),
    Double(25, "Fld_SelectedCapIx"),
    Boolean(26, "Fld_UsedForOperationalLoad", true),
    Boolean(27, "Fld_HasGroupAddress", true),
    Integer(28, "Fld_DuvRoom_CLS_REF"),
    Integer(29, "Fld_DuvRoom_OBJ_REF"),
    Integer(30, "Fld_DuvRoom_SeqNr"),
    Integer(31, "Fld_IndoorDevice_CLS_REF"),
    Integer(32, "Fld_IndoorDevice_OBJ_REF"),
    Integer(33, "Fld_DuvIndPlacement_CLS_REF"),
    Integer(34, "Fld_DuvIndPlacement_OBJ_REF"),
};

// Fields 1-10 are the placement base's.
constexpr SFieldDecl kDuvOutPlacementFields[] = {
    Integer(0, "Fld_ID"),
    Double(11, "Fld_PipingHeightDiff"),
    Double(12, "Fld_HeatOutdoorRH", 50.0),
    Double(13, "Fld_DistBranchToIndoors"),
    Boolean(14, "Fld_Locked", true),
    Double(15, "Fld_HeatOutdoorTemp"),
    Double(16, "Fld_SelCombination", 100.0),
    Integer(17, "Fld_Family"),
    Double(18, "Fld_PipingLength", 5.0),
    Double(19, "Fld_CoolOutdoorRH", 50.0),
    Double(20, "Fld_CoolOutdoorTemp", 32.0),
    Double(21, "Fld_DistToFuncUnit"),
    Double(22, "Fld_SysLoadCooling"),
    Double(23, "Fld_SysLoadHeating"),
    Double(24, "Fld_SysLoadPercCooling", 100.0),
    Double(25, "Fld_SysLoadPercHeating", 100.0),
    Integer(26, "Fld_SysLoadMethodHeating"),
    Integer(27, "Fld_SysLoadMethodCooling"),
    Integer(28, "Fld_SubClass"),
    Integer(29, "Fld_MaxNbOfJRW"),
    Boolean(30, "Fld_UseHeaders"),
    Boolean(31, "Fld_MurlenManualIndoors"),
    Double(32, "Fld_EvaporatingTemp", 6.0),
    Integer(33, "Fld_DuvRoom_CLS_REF"),
    Integer(34, "Fld_DuvRoom_OBJ_REF"),
};

// A water-cooled system: its water flow rate per module (l/min) and the stacking flag.
constexpr SFieldDecl kDuvOutPlacementWaterCooledFields[] = {
    Integer(0, "Fld_ID"),
    Double(35, "Fld_Wfr", 96.0),
    Boolean(36, "Fld_ModulesAreStacked"),
};

// Fields 1-10 are the placement base's.
constexpr SFieldDecl kDuvBSBPlacementFields[] = {
    Integer(0, "Fld_ID"),
    Integer(11, "Fld_NbConnections", 1),
    Integer(12, "Fld_DuvRoom_CLS_REF"),
    Integer(13, "Fld_DuvRoom_OBJ_REF"),
};

// A link record with no data of its own: one reference names the catalogue option and the other
// the placement that uses it. The placement reference names the base class, and its class index
// field can tell which kind of placement is meant.
constexpr SFieldDecl kDuvUsedOptionFields[] = {
    Integer(0, "Fld_ID"),
    Integer(1, "Fld_DeviceOption_CLS_REF"),
    Integer(2, "Fld_DeviceOption_OBJ_REF"),
    Integer(3, "Fld_DuvDevicePlacement_CLS_REF"),
    Integer(4, "Fld_DuvDevicePlacement_OBJ_REF"),
};

// Indoor-side kinds without fields of their own (Hux 227, Tovo 275, hydrobox 336, Qel 256).
constexpr SFieldDecl kIdOnlyFields[] = {
    Integer(0, "Fld_ID"),
};

// Fields 1-34 are the indoor placement's.
constexpr SFieldDecl kDuvRuxPlacementFields[] = {
    Integer(0, "Fld_ID"),
    Integer(35, "Fld_RuxPlacement_CLS_REF"),
    Integer(36, "Fld_RuxPlacement_OBJ_REF"),
};

// Fields 1-34 are the indoor placement's.
constexpr SFieldDecl kDuvVelantPlacementFields[] = {
    Integer(0, "Fld_ID"),
    Double(35, "Fld_SelDoorWidth"),
    Double(36, "Fld_SelDoorMinHeight"),
    String(37, "Fld_SelColor"),
    Boolean(38, "Fld_SelHasController"),
};

// Links a project to a device by two references. Unlike the placements it inherits no numbered
// fields, so its own start at 1 although it holds the same kinds of reference as placement fields
// 7 to 10.
constexpr SFieldDecl kDuvDeviceNAFields[] = {
    Integer(0, "Fld_ID"),
    Integer(1, "Fld_DuvProject_CLS_REF"),
    Integer(2, "Fld_DuvProject_OBJ_REF"),
    Integer(3, "Fld_Device_CLS_REF"),
    Integer(4, "Fld_Device_OBJ_REF"),
};

// The names carry the prefix AOM_ where most tables use Fld_, and the ID field is no exception.
// The header constants leave the prefix out, so code that works by index does not notice the
// difference, but code that looks up a field by name must use the prefix.
constexpr SFieldDecl kOUNotAllowedFields[] = {
    Integer(0, "AOM_ID"),
    Integer(1, "AOM_OutdoorDevice_CLS_REF"),
    Integer(2, "AOM_OutdoorDevice_OBJ_REF"),
    Integer(3, "AOM_DuvOutPlacement_CLS_REF"),
    Integer(4, "AOM_DuvOutPlacement_OBJ_REF"),
};

// The older ventilation placement. Fields 1-10 are the placement base's.
#define TAMBER_HUX_PLACEMENT_FIELDS(IDNAME)                                                        \
  Integer(0, IDNAME), Double(11, "HPL_PDrop", 1.0), Integer(12, "HPL_POpts"),                      \
      Double(13, "HPL_THeaterOn"), Double(14, "HPL_DesignTemp", -5.0),                             \
      Double(15, "HPL_DesignRH", 50.0), Double(16, "HPL_MinSupplyTemp", 10.0),                     \
      Boolean(17, "HPL_HasMinInletTemp"), Boolean(18, "HPL_HasMinSupplyTemp"),                     \
      Double(19, "HPL_SupplyHCalc"), Double(20, "HPL_SupplyHUser"), Double(21, "HPL_ESPE", 100.0), \
      Double(22, "HPL_CalcESPS"), Double(23, "HPL_ESPS", 100.0), Integer(24, "HPL_SupSpeed"),      \
      Integer(25, "HPL_ExtSpeed"), Double(26, "HPL_InletHCalc"), Double(27, "HPL_InletHUser"),     \
      Boolean(28, "HPL_FreshUp"), Double(29, "HPL_CalcESPE"), Integer(30, "HPL_MaxSpeed"),         \
      Integer(31, "HPL_Floor_CLS_REF"), Integer(32, "HPL_Floor_OBJ_REF"),                          \
      Integer(33, "HPL_PipeDefinition_CLS_REF"), Integer(34, "HPL_PipeDefinition_OBJ_REF")

// Own fields 0 and 11 to 34 make 25 entries; with the ten inherited from the placement base the
// class has 35 fields, 0 to 34. The macro takes the ID field's name as its parameter because that
// is the one name that differs in the derived classes.
constexpr SFieldDecl kHuxPlacementFields[] = {TAMBER_HUX_PLACEMENT_FIELDS("HPL_ID")};
#undef TAMBER_HUX_PLACEMENT_FIELDS

// Joins a ventilation placement to a room, with a flag on the link itself. One placement can
// therefore serve several rooms, and one room several placements, each pair being a record of its
// own.
constexpr SFieldDecl kHuxUsageFields[] = {
    Integer(0, "HUS_ID"),
    Boolean(1, "HUS_IsMaster"),
    Integer(2, "HUS_HuxPlacement_CLS_REF"),
    Integer(3, "HUS_HuxPlacement_OBJ_REF"),
    Integer(4, "HUS_DuvRoom_CLS_REF"),
    Integer(5, "HUS_DuvRoom_OBJ_REF"),
};

// The counterpart of table 22 for ventilation units: it names a placement and a unit. The
// placement reference comes first here, while table 22 puts the device first, so the indexes of
// the two tables are not interchangeable.
constexpr SFieldDecl kHuxNotAllowedFields[] = {
    Integer(0, "HNA_ID"),
    Integer(1, "HNA_HuxPlacement_CLS_REF"),
    Integer(2, "HNA_HuxPlacement_OBJ_REF"),
    Integer(3, "HNA_HUX_CLS_REF"),
    Integer(4, "HNA_HUX_OBJ_REF"),
};

// One row of the lookup table. The span only points at one of the arrays above; these have static
// lifetime, so a span handed out by ProjectFieldsOf stays valid for the whole run.
struct SProjectTable {
  // Must occur once in kTables: the search stops at the first match, while registration would pass
  // both rows on.
  int clsId;
  // Rows may share an array. Classes 227, 241, 256, 257, 275 and 336 all point at kIdOnlyFields,
  // so a field added to that array would appear in all six tables.
  std::span<const SFieldDecl> fields;
};

// Cls_RuxPlacement and Cls_QelPlacement inherit all 35 fields; only their ID field is their
// own and is named "Fld_ID".
constexpr SProjectTable kTables[] = {
    {22, kOUNotAllowedFields},
    {35, kDuvRoomFields},
    {42, kHuxNotAllowedFields},
    {43, kHuxPlacementFields},
    {45, kHuxUsageFields},
    {158, kDrawnElementFields},
    {173, kDuvProjectFields},
    {174, kDuvDevicePlacementFields},
    {175, kDuvIndPlacementFields},
    {176, kDuvOutPlacementFields},
    {177, kDuvBSBPlacementFields},
    {181, kDuvUsedOptionFields},
    {196, kDuvProjectWaterCooledFields},
    {197, kDuvOutPlacementWaterCooledFields},
    {227, kIdOnlyFields},
    {228, kDuvRuxPlacementFields},
    {241, kIdOnlyFields},
    {256, kIdOnlyFields},
    {257, kIdOnlyFields},
    {275, kIdOnlyFields},
    {277, kDuvVelantPlacementFields},
    {301, kDuvDeviceNAFields},
    {303, kBaseProjectFields},
    {336, kIdOnlyFields},
};

}  // namespace

// Inherited fields are not merged in. Class 177 gives four entries, numbered 0, 11, 12 and 13, and
// the caller must ask for 174 to get 1 to 10.
std::span<const SFieldDecl> ProjectFieldsOf(int clsId) {
  for (const SProjectTable& t : kTables)
    if (t.clsId == clsId) return t.fields;
  // An empty span means the class is not declared here, as for 220 or 247. A declared class
  // without data fields of its own still gives one entry, its ID field.
  return {};
}

void RegisterProjectFields() {
  // Rows go in ascending class index, not base first: 43 is registered before its base 174, and
  // 173 before its base 303. Each call passes only the table's own fields, so this order must stay
  // acceptable to the schema.
  for (const SProjectTable& t : kTables) RegisterTableFields(t.clsId, t.fields);
}
