/*
 * Holds the schema of the object database as constant tables and answers look-ups in them. One
 * table lists the databases, one the classes with their parents, one the links between classes,
 * and a set of field arrays describes the built-in table layouts. Class IDs tie them together: a
 * parent, both ends of a link and the owner of a field array are given by such an ID. Callers take
 * a whole table as a span or ask for one class, link or field array.
 */
#include "db/SystemSchemaData.h"

#include <algorithm>
#include <array>

namespace {

// Pairs each database key with its logical name. In the class table the last column is 0, 1 or 2
// for a class that is stored and -1 for every abstract class, which belongs to no database.
// CTResDbEngine::FindResource matches logical names against resource names ignoring case, so the
// spelling matters beyond this table.
constexpr SDatabaseDecl kDatabases[] = {
    {kDbDevice, "Device_Database"},
    {kDbProject, "Nolra_Programs"},
    {kDbPricing, "Pricing_And_Prefs"},
};

// clsId, class, parent, abstract, name required, database
constexpr STableDecl kTables[] = {
    {22, "Cls_OUNotAllowed", -1, false, false, 1},
    {35, "Cls_DuvRoom", 158, false, true, 1},
    {42, "Cls_HuxNotAllowed", -1, false, false, 1},
    {43, "Cls_HuxPlacement", 174, false, true, 1},
    {45, "Cls_HuxUsage", -1, false, false, 1},
    {66, "Cls_PipeDefinition", -1, false, true, 1},
    {74, "Cls_BHJCombination", -1, false, false, 0},
    {76, "Cls_BSBox", 162, false, true, 0},
    {77, "Cls_BSDocumentation", 166, false, false, 0},
    {78, "Cls_BSOption", 163, false, true, 0},
    {79, "Cls_CapVariation", -1, false, false, 0},
    {80, "Cls_CentralController", 162, false, true, 0},
    {85, "Cls_ChGlyPolynomial", 121, false, false, 0},
    {101, "Cls_DdbVersionInfo", -1, false, false, 0},
    {102, "Cls_DiameterCapacity", -1, false, false, 0},
    {103, "Cls_Diameter", -1, false, false, 0},
    {104, "Cls_FreezeUp", -1, false, false, 0},
    {105, "Cls_HeaderJoint", -1, false, true, 0},
    {106, "Cls_IBCombination", -1, false, false, 0},
    {107, "Cls_IndDocumentation", 166, false, false, 0},
    {108, "Cls_IndFamily", -1, false, true, 0},
    {109, "Cls_IndoorUnit", 169, false, true, 0},
    {110, "Cls_IndOption", 163, false, true, 0},
    {112, "Cls_OBCombination", -1, false, false, 0},
    {113, "Cls_OHJCombination", -1, false, false, 0},
    {114, "Cls_OICombination", -1, false, false, 0},
    {117, "Cls_OutCombination", -1, false, false, 0},
    {118, "Cls_OutDocumentation", 167, false, false, 0},
    {119, "Cls_OutdoorUnit", 298, false, true, 0},
    {120, "Cls_OutOption", 163, false, true, 0},
    {121, "Cls_Polynomial", -1, true, false, -1},
    {122, "Cls_PowerSupply", -1, false, true, 0},
    {127, "Cls_RefChargeCoefficient", -1, false, false, 0},
    {128, "Cls_Refrigerant", -1, false, true, 0},
    {144, "Cls_Hux", 162, false, true, 0},
    {145, "Cls_HuxDocumentation", 166, false, false, 0},
    {146, "Cls_HuxOption", 163, false, true, 0},
    {158, "Cls_DrawnElement", -1, true, false, -1},
    {162, "Cls_Device", -1, true, false, -1},
    {163, "Cls_DeviceOption", -1, true, false, -1},
    {164, "Cls_DevOptCombination", -1, false, false, 0},
    {165, "Cls_DevPSAllowed", -1, true, false, -1},
    {166, "Cls_DeviceDocumentation", -1, true, false, -1},
    {167, "Cls_OutdoorDocumentation", 166, true, false, -1},
    {168, "Cls_OutdoorDevice", 162, true, true, -1},
    {169, "Cls_IndoorDevice", 162, true, true, -1},
    {170, "Cls_NolraPSAllowed", 165, false, false, 0},
    {173, "Cls_DuvProject", 303, false, false, 1},
    {174, "Cls_DuvDevicePlacement", 158, true, false, -1},
    {175, "Cls_DuvIndPlacement", 174, false, true, 1},
    {176, "Cls_DuvOutPlacement", 174, false, true, 1},
    {177, "Cls_DuvBSBPlacement", 174, false, true, 1},
    {178, "Cls_DuvPipingNode", -1, true, false, -1},
    {179, "Cls_DuvDevicePipingNode", 178, false, false, 1},
    {181, "Cls_DuvUsedOption", -1, false, false, 1},
    {184, "Cls_OMCombination", -1, false, false, 0},
    {191, "Cls_Visualization", -1, false, true, 0},
    {192, "Cls_WiringLabels", -1, false, false, 0},
    {194, "Cls_OutdoorUnitWaterCooled", 119, false, false, 0},
    {196, "Cls_DuvProjectWaterCooled", 173, false, false, 1},
    {197, "Cls_DuvOutPlacementWaterCooled", 176, false, true, 1},
    {211, "Cls_WaterFlowHeadLoss", -1, false, false, 0},
    {212, "Cls_StrainerPressureDrop", 121, false, false, 0},
    {217, "Cls_DuvHJPipingNode", 178, true, false, -1},
    {218, "Cls_DuvHeaderPipingNode", 217, false, false, 1},
    {219, "Cls_DuvJointPipingNode", 217, false, false, 1},
    {220, "Cls_DuvBrakelPlacement", 174, false, false, 1},
    {227, "Cls_DuvHuxPlacement", 175, false, true, 1},
    {228, "Cls_DuvRuxPlacement", 175, false, true, 1},
    {234, "Cls_PriceEntry", -1, false, false, 2},
    {236, "Cls_PriceAndPrefsFile", -1, false, false, 2},
    {237, "Cls_RefChargeScheme", -1, false, true, 0},
    {241, "Cls_RuxPlacement", 43, false, true, 1},
    {247, "Cls_DuvBSBModule", 177, false, false, 1},
    {256, "Cls_DuvQelPlacement", 228, false, true, 1},
    {257, "Cls_QelPlacement", 241, false, true, 1},
    {268, "Cls_DuvPipePiece", -1, false, false, 1},
    {269, "Cls_DuvCorner", -1, false, false, 1},
    {275, "Cls_DuvTovoPlacement", 175, false, true, 1},
    {277, "Cls_DuvVelantPlacement", 175, false, true, 1},
    {298, "Cls_ConnectedOutdoorDevice", 168, true, false, -1},
    {301, "Cls_DuvDeviceNA", -1, false, false, 1},
    {303, "Cls_BaseProject", -1, true, false, -1},
    {314, "Cls_PipeHeatLoss", -1, false, false, 0},
    {330, "Cls_GeoCorrection", -1, false, false, 0},
    {331, "Cls_Tabular", -1, true, false, -1},
    {332, "Cls_OutTabularCap", 331, false, false, 0},
    {333, "Cls_OutTabularCapWaterCooled", 332, false, false, 0},
    {334, "Cls_OutLengthCorrection", 121, false, false, 0},
    {335, "Cls_IndTabularCap", 331, false, false, 0},
    {336, "Cls_DuvHydroboxPlacement", 175, false, true, 1},
    {337, "Cls_Glycol", -1, false, true, 0},
    {341, "Cls_CentralOption", 163, false, false, 0},
    {342, "Cls_CentralDocumentation", 166, false, false, 0},
    {343, "Cls_SNVT", -1, false, true, 0},
    {344, "Cls_CentralCombination", -1, false, false, 0},
    {345, "Cls_CenCoControllerGroup", -1, false, false, 1},
    {346, "Cls_CenCoGlobalControllerModel", 349, false, false, 1},
    {347, "Cls_CenCoLocalControllerModel", 349, false, false, 1},
    {348, "Cls_CenCoOutdoorInGroup", -1, false, false, 1},
    {349, "Cls_CenCoControllerModel", 174, true, false, -1},
    {351, "Cls_CenCoControlPoint", -1, false, false, 1},
};

// association id, name, from (referenced), to (referring), reference field, field index,
// one-to-one, integrity, cascade delete, ordered, from role, to role
constexpr SLinkDecl kLinks[] = {
    {108, "RoomHuxs", 35, 45, "HUS_DuvRoom_CLS_REF", 4, false, true, true, false, "", ""},
    {367, "RoomBSBoxes", 35, 177, "Fld_DuvRoom_CLS_REF", 12, false, false, true, false, "", ""},
    {369, "RoomOutdoors", 35, 176, "Fld_DuvRoom_CLS_REF", 33, false, false, true, false, "", ""},
    {372, "RoomIndoors", 35, 175, "Fld_DuvRoom_CLS_REF", 28, false, false, true, true, "", ""},
    {107, "Hux used", 43, 45, "HUS_HuxPlacement_CLS_REF", 2, false, true, true, false, "", ""},
    {152, "HUX_model_NA", 43, 42, "HNA_HuxPlacement_CLS_REF", 1, false, true, true, false, "", ""},
    {230, "ducting_material_used", 66, 43, "HPL_PipeDefinition_CLS_REF", 33, false, false, false,
     false, "", ""},
    {15, "NolraBSBox_Header", 76, 74, "BHJ_BSBox_CLS_REF", 3, false, true, true, false, "", ""},
    {18, "NolraBSBox_Indoor", 76, 106, "IBS_BSBox_CLS_REF", 1, false, true, true, false, "", ""},
    {19, "NolraBSBox_Outdoor", 76, 112, "OBS_BSBox_CLS_REF", 1, false, true, true, false, "", ""},
    {450, "Combined_Centrals", 80, 344, "Fld_CentralController_CLS_REF", 1, false, true, true,
     false, "", ""},
    {451, "Parent_Central", 80, 344, "Fld_CentralController2_CLS_REF", 3, false, true, true, false,
     "", ""},
    {459, "Lonworks", 80, 343, "Fld_CentralController_CLS_REF", 4, false, false, false, false, "",
     ""},
    {46, "NolraLiquidPipeRef", 103, 102, "DCA_Diameter_CLS_REF", 5, false, true, true, false, "",
     ""},
    {47, "NolraGasPipeRef", 103, 102, "DCA_Diameter2_CLS_REF", 7, false, true, true, false, "", ""},
    {48, "NolraDischargeRef", 103, 102, "DCA_Diameter3_CLS_REF", 9, false, false, false, false, "",
     ""},
    {49, "NolraPipeDiameterCharges", 103, 127, "RCC_Diameter_CLS_REF", 2, false, true, true, false,
     "", ""},
    {50, "NolraHeader_BSBox", 105, 74, "BHJ_HeaderJoint_CLS_REF", 5, false, true, true, false, "",
     ""},
    {51, "NolraHeader_Outdoor", 105, 113, "OHJ_HeaderJoint_CLS_REF", 6, false, true, true, false,
     "", ""},
    {304, "hj model", 105, 217, "Fld_HeaderJoint_CLS_REF", 14, false, false, false, false, "", ""},
    {378, "hj_model_used", 105, 220, "Fld_HeaderJoint_CLS_REF", 16, false, false, false, false, "",
     ""},
    {52, "NolraIndoor_BSBox", 109, 106, "IBS_IndoorUnit_CLS_REF", 3, false, true, true, false, "",
     ""},
    {55, "NolraIndoor_Outdoor", 109, 114, "CIO_IndoorUnit_CLS_REF", 1, false, true, true, false, "",
     ""},
    {444, "IndoorCapacityData", 109, 335, "Fld_IndoorUnit_CLS_REF", 12, false, true, true, false,
     "", ""},
    {60, "NolraFreezeupCoefficients", 119, 104, "FRE_OutdoorUnit_CLS_REF", 3, false, true, true,
     false, "", ""},
    {61, "NolraOutdoor_BSBox", 119, 112, "OBS_OutdoorUnit_CLS_REF", 3, false, true, true, false, "",
     ""},
    {66, "NolraConnectionRatios", 119, 117, "OCT_OutdoorUnit_CLS_REF", 6, false, true, true, false,
     "", ""},
    {439, "OutdoorCapacityData", 119, 332, "Fld_OutdoorUnit_CLS_REF", 13, false, true, true, false,
     "", ""},
    {440, "NolraOutdoorLengthCorrections", 119, 334, "Fld_OutdoorUnit_CLS_REF", 12, false, true,
     true, false, "", ""},
    {300, "Pressure_Drop", 120, 212, "Fld_OutOption_CLS_REF", 14, true, true, true, false, "", ""},
    {243, "PowerSupply_Device", 122, 165, "Fld_PowerSupply_CLS_REF", 4, false, false, false, false,
     "", ""},
    {260, "refrig used", 128, 173, "Fld_Refrigerant_CLS_REF", 24, false, false, false, false, "",
     ""},
    {403, "Refrigerants", 128, 168, "Fld_Refrigerant_CLS_REF", 38, false, true, true, false, "",
     ""},
    {229, "HUX_model_NA_in_instance", 144, 42, "HNA_HUX_CLS_REF", 3, false, false, false, false, "",
     ""},
    {327, "Indoor_Part", 144, 109, "IND_HUX_CLS_REF", 44, true, true, false, false, "", ""},
    {239, "Device_Option", 162, 164, "Fld_Device_CLS_REF", 4, false, true, true, false, "", ""},
    {242, "Device_Powersupply", 162, 165, "Fld_Device_CLS_REF", 2, false, true, true, false, "",
     ""},
    {244, "Device_Documentation", 162, 166, "Fld_Device_CLS_REF", 5, true, true, true, false, "",
     ""},
    {254, "device model", 162, 174, "Fld_Device_CLS_REF", 9, false, false, false, false, "", ""},
    {411, "", 162, 301, "Fld_Device_CLS_REF", 3, false, false, false, false, "", ""},
    {240, "Option_Device", 163, 164, "Fld_DeviceOption_CLS_REF", 6, false, true, true, false, "",
     ""},
    {261, "option used", 163, 181, "Fld_DeviceOption_CLS_REF", 1, false, false, false, false, "",
     ""},
    {321, "outdoor_model_NA_in_instance", 168, 22, "AOM_OutdoorDevice_CLS_REF", 1, false, false,
     false, false, "", ""},
    {373, "model_calculated", 169, 175, "Fld_IndoorDevice_CLS_REF", 31, false, false, false, false,
     "CalculatedDevice", ""},
    {253, "devices", 173, 174, "Fld_DuvProject_CLS_REF", 7, false, false, true, false, "", ""},
    {379, "rooms", 173, 35, "Fld_DuvProject_CLS_REF", 29, false, false, true, true, "", ""},
    {410, "", 173, 301, "Fld_DuvProject_CLS_REF", 1, false, true, true, false, "", ""},
    {452, "groups", 173, 345, "Fld_DuvProject_CLS_REF", 2, false, true, true, true, "", ""},
    {252, "connected_devices", 174, 174, "Fld_DuvDevicePlacement_CLS_REF", 5, false, false, false,
     false, "", ""},
    {258, "dev in piping", 174, 179, "Fld_DuvDevicePlacement_CLS_REF", 14, true, true, true, false,
     "", ""},
    {262, "options", 174, 181, "Fld_DuvDevicePlacement_CLS_REF", 3, false, true, true, false, "",
     ""},
    {414, "controlling_indoor", 175, 175, "Fld_DuvIndPlacement_CLS_REF", 33, false, false, false,
     false, "controllingIndoor", "controlledIndoor"},
    {255, "piping diagram elements", 176, 178, "Fld_DuvOutPlacement_CLS_REF", 10, false, true, true,
     false, "", ""},
    {368, "outdoor_model_NA", 176, 22, "AOM_DuvOutPlacement_CLS_REF", 3, false, true, true, false,
     "", ""},
    {458, "outdoor_in_group", 176, 348, "Fld_DuvOutPlacement_CLS_REF", 5, true, true, true, false,
     "", ""},
    {256, "subnode", 178, 178, "Fld_DuvPipingNode_CLS_REF", 12, false, false, true, false, "", ""},
    {355, "pipe_pieces", 178, 268, "Fld_DuvPipingNode_CLS_REF", 5, false, true, true, true, "node",
     "piece"},
    {424, "DevicePictures", 191, 162, "Fld_Visualization_CLS_REF", 6, false, false, false, false,
     "", ""},
    {464, "CentralDimensional", 191, 342, "Fld_Visualization_CLS_REF", 7, false, false, false,
     false, "", ""},
    {438, "GeoHeightCorrection", 194, 330, "Fld_OutdoorUnitWaterCooled_CLS_REF", 6, false, true,
     true, false, "", ""},
    {376, "hj_in_piping", 220, 217, "Fld_DuvBrakelPlacement_CLS_REF", 16, true, true, false, false,
     "", ""},
    {318, "coefficients", 237, 127, "RCC_RefChargeScheme_CLS_REF", 4, false, true, true, false, "",
     "coefficient"},
    {406, "UsedScheme", 237, 298, "Fld_RefChargeScheme_CLS_REF", 41, false, false, false, false, "",
     ""},
    {375, "rux_as_iu", 241, 228, "Fld_RuxPlacement_CLS_REF", 35, false, false, true, false, "", ""},
    {404, "Outdoor_Header", 298, 113, "OHJ_ConnectedOutdoorDevice_CLS_REF", 8, false, true, true,
     false, "", ""},
    {405, "Outdoor_Indoor", 298, 114, "CIO_ConnectedOutdoorDevice_CLS_REF", 3, false, true, true,
     false, "", ""},
    {409, "OutdoorPipeDiameters", 298, 102, "DCA_ConnectedOutdoorDevice_CLS_REF", 11, false, true,
     true, false, "", ""},
    {413, "NolraCapacityVariations", 298, 79, "CVT_ConnectedOutdoorDevice_CLS_REF", 4, false, true,
     true, false, "", ""},
    {432, "Parent_Outdoor", 298, 184, "COM_ConnectedOutdoorDevice_CLS_REF", 5, false, true, true,
     false, "", ""},
    {433, "Outdoor_Modules", 298, 184, "COM_ConnectedOutdoorDevice2_CLS_REF", 7, false, true, true,
     false, "", ""},
    {445, "GlycolPolynomials", 337, 85, "POL_Glycol_CLS_REF", 12, false, true, true, false, "", ""},
    {446, "used_glycol", 337, 173, "Fld_Glycol_CLS_REF", 26, false, false, false, false, "", ""},
    {463, "point_definition", 343, 351, "Fld_SNVT_CLS_REF", 3, false, true, false, false, "", ""},
    {455, "local_models", 345, 347, "Fld_CenCoControllerGroup_CLS_REF", 14, false, true, true, true,
     "", ""},
    {457, "group", 345, 348, "Fld_CenCoControllerGroup_CLS_REF", 2, false, true, true, true, "",
     ""},
    {462, "chosen_points", 349, 351, "Fld_CenCoControllerModel_CLS_REF", 1, false, true, true,
     false, "", ""},
};

// Own fields of the tables the object database declares itself: field 0 (the ID field)
// first, then the fields after the inherited ones.
using namespace FieldDecl;

// Piping diagram: the abstract node of the piping tree.
constexpr SFieldDecl kDuvPipingNodeFields[] = {
    Integer(0, "Fld_ID"),
    Double(1, "Fld_BranchLength"),
    Integer(2, "Fld_SeqNr"),
    Double(3, "Fld_PipW"),
    Double(4, "Fld_PipH"),
    Double(5, "Fld_PipX"),
    Double(6, "Fld_PipY"),
    Integer(7, "Fld_NbBends"),
    Boolean(8, "Fld_IsDiagramCut"),
    String(9, "Fld_DiagramCutName"),
    Integer(10, "Fld_DuvOutPlacement_CLS_REF"),
    Integer(11, "Fld_DuvOutPlacement_OBJ_REF"),
    Integer(12, "Fld_DuvPipingNode_CLS_REF"),
    Integer(13, "Fld_DuvPipingNode_OBJ_REF"),
};

// Fields 1-13 are those of Cls_DuvPipingNode.
constexpr SFieldDecl kDuvDevicePipingNodeFields[] = {
    Integer(0, "Fld_ID"),
    Integer(14, "Fld_DuvDevicePlacement_CLS_REF"),
    Integer(15, "Fld_DuvDevicePlacement_OBJ_REF"),
};

// Fields 1-13 are those of Cls_DuvPipingNode.
constexpr SFieldDecl kDuvHJPipingNodeFields[] = {
    Integer(0, "Fld_ID"),
    Integer(14, "Fld_HeaderJoint_CLS_REF"),
    Integer(15, "Fld_HeaderJoint_OBJ_REF"),
    Integer(16, "Fld_DuvBrakelPlacement_CLS_REF"),
    Integer(17, "Fld_DuvBrakelPlacement_OBJ_REF"),
};

// Fields 1-17 are those of Cls_DuvHJPipingNode.
constexpr SFieldDecl kDuvHeaderPipingNodeFields[] = {
    Integer(0, "Fld_ID"),
};

// Fields 1-17 are those of Cls_DuvHJPipingNode.
constexpr SFieldDecl kDuvJointPipingNodeFields[] = {
    Integer(0, "Fld_ID"),
    Boolean(18, "Fld_IsT"),
};

// Fields 1-10 are those of Cls_DuvDevicePlacement. The floor pair has no link and stays empty.
constexpr SFieldDecl kDuvBrakelPlacementFields[] = {
    Integer(0, "Fld_ID"),
    Integer(11, "Fld_NbConnections"),
    Boolean(12, "Fld_IsHeader"),
    String(13, "Fld_RplDiagramCutName"),
    Integer(14, "Fld_Floor_CLS_REF"),
    Integer(15, "Fld_Floor_OBJ_REF"),
    Integer(16, "Fld_HeaderJoint_CLS_REF"),
    Integer(17, "Fld_HeaderJoint_OBJ_REF"),
};

// A straight piece of a node's pipe, numbered within its node.
constexpr SFieldDecl kDuvPipePieceFields[] = {
    Integer(0, "Fld_ID"),
    Double(1, "Fld_NX2"),
    Double(2, "Fld_NY2"),
    Double(3, "Fld_NX1"),
    Double(4, "Fld_NY1"),
    Integer(5, "Fld_DuvPipingNode_CLS_REF"),
    Integer(6, "Fld_DuvPipingNode_OBJ_REF"),
    Integer(7, "Fld_DuvPipingNode_SeqNr"),
};

// Class 269 has no parent and takes part in no link, so the ID is its whole layout. The next array
// looks the same for another reason: class 247 inherits its other fields.
constexpr SFieldDecl kDuvCornerFields[] = {
    Integer(0, "Fld_ID"),
};

// Every other field is inherited from Cls_DuvBSBPlacement.
constexpr SFieldDecl kDuvBSBModuleFields[] = {
    Integer(0, "Fld_ID"),
};

// Centralised controls. Fields 1-7 are those of Cls_Device.
constexpr SFieldDecl kCentralControllerFields[] = {
    Integer(0, "ACC_ID"),
    Integer(8, "ACC_MaxOutdoors", 10),
    Text(9, "ACC_Series"),
    Integer(10, "ACC_MaxGroups", 64),
    Text(11, "ACC_Description"),
    Integer(12, "ACC_NrOfPorts", 1),
    Text(13, "ACC_ExternalConnection"),
    Text(14, "ACC_OptionBoardConnection"),
    Boolean(15, "ACC_HasExternalConnection"),
    Boolean(16, "ACC_HasOptionBoardConnection"),
};

// Class 192 has no parent, so its numbers run on from the ID without a gap, 0 to 5, read across
// each row. A further field would take 6, leaving the existing indexes as they are.
constexpr SFieldDecl kWiringLabelsFields[] = {
    Integer(0, "Fld_ID"),   Text(1, "Fld_RemoteController"), Text(2, "Fld_OutdoorModules"),
    Text(3, "Fld_Control"), Text(4, "Fld_ControlIn"),        Text(5, "Fld_ControlOut"),
};

// Link 459 names Fld_CentralController_CLS_REF with field index 4. The link table repeats both
// name and index, so moving this pair means changing that row as well. The class table requires a
// name for class 343, which field 1 provides.
constexpr SFieldDecl kSNVTFields[] = {
    Integer(0, "Fld_ID"),
    Name(Text(1, "Fld_Name")),
    Boolean(2, "Fld_IsControl"),
    Boolean(3, "Fld_IsDefault"),
    Integer(4, "Fld_CentralController_CLS_REF"),
    Integer(5, "Fld_CentralController_OBJ_REF"),
};

// Holds two references to the same class, 80, told apart by the 2 in the second pair's names. Link
// 450, Combined_Centrals, uses field 1 and link 451, Parent_Central, uses field 3, so swapping the
// pairs without the links would exchange the combined controller and its parent.
constexpr SFieldDecl kCentralCombinationFields[] = {
    Integer(0, "Fld_ID"),
    Integer(1, "Fld_CentralController_CLS_REF"),
    Integer(2, "Fld_CentralController_OBJ_REF"),
    Integer(3, "Fld_CentralController2_CLS_REF"),
    Integer(4, "Fld_CentralController2_OBJ_REF"),
};

// Link 452 places the project reference at field 2 and is declared ordered, so field 4 keeps the
// group's place within its project. In the built-in tables an ordered link with index n has its
// sequence field at n + 2: here 2 + 2 = 4, and for link 455 on class 347, 14 + 2 = 16.
constexpr SFieldDecl kCenCoControllerGroupFields[] = {
    Integer(0, "Fld_ID"),
    Name(String(1, "Fld_Name")),
    Integer(2, "Fld_DuvProject_CLS_REF"),
    Integer(3, "Fld_DuvProject_OBJ_REF"),
    Integer(4, "Fld_DuvProject_SeqNr"),
};

// Fields 1-10 are those of Cls_DuvDevicePlacement.
constexpr SFieldDecl kCenCoControllerModelFields[] = {
    Integer(0, "Fld_ID"),
    Boolean(11, "Fld_DefaultControlPointsAssigned"),
    String(12, "Fld_SelModelName"),
    String(13, "Fld_SelSeries"),
};

// Fields 1-13 are those of Cls_CenCoControllerModel.
constexpr SFieldDecl kCenCoGlobalControllerModelFields[] = {
    Integer(0, "Fld_ID"),
};

// Fields 1-13 are those of Cls_CenCoControllerModel.
constexpr SFieldDecl kCenCoLocalControllerModelFields[] = {
    Integer(0, "Fld_ID"),
    Integer(14, "Fld_CenCoControllerGroup_CLS_REF"),
    Integer(15, "Fld_CenCoControllerGroup_OBJ_REF"),
    Integer(16, "Fld_CenCoControllerGroup_SeqNr"),
};

// Joins an outdoor placement to a controller group. Link 457 is ordered, hence the sequence number
// in field 4; link 458 is declared one-to-one and has none. One-to-one also means that an outdoor
// placement has at most one record here, and so one group.
constexpr SFieldDecl kCenCoOutdoorInGroupFields[] = {
    Integer(0, "Fld_ID"),
    Boolean(1, "Fld_StartNewF1F2Group"),
    Integer(2, "Fld_CenCoControllerGroup_CLS_REF"),
    Integer(3, "Fld_CenCoControllerGroup_OBJ_REF"),
    Integer(4, "Fld_CenCoControllerGroup_SeqNr"),
    Integer(5, "Fld_DuvOutPlacement_CLS_REF"),
    Integer(6, "Fld_DuvOutPlacement_OBJ_REF"),
};

// Link 462 on field 1 has integrity and cascade delete, link 463 on field 3 integrity alone. The
// second crosses databases: class 343 is stored in database 0 and this table in database 1. Class
// 349, the target of the first, is abstract, so the objects referred to are of classes 346 and
// 347.
constexpr SFieldDecl kCenCoControlPointFields[] = {
    Integer(0, "Fld_ID"),
    Integer(1, "Fld_CenCoControllerModel_CLS_REF"),
    Integer(2, "Fld_CenCoControllerModel_OBJ_REF"),
    Integer(3, "Fld_SNVT_CLS_REF"),
    Integer(4, "Fld_SNVT_OBJ_REF"),
};

// Price files. Fld_RefClsID/Fld_RefObjID name the priced catalogue record; they are plain
// integers, not a reference: the catalogue lives in another database.
constexpr SFieldDecl kPriceEntryFields[] = {
    Integer(0, "Fld_ID"),        Integer(1, "Fld_RefClsID"),        Integer(2, "Fld_RefObjID"),
    Text(3, "Fld_Description2"), Double(4, "Fld_InstallationCost"), Name(String(5, "Fld_Name")),
    Text(6, "Fld_Description"),  Double(7, "Fld_MaterialCost"),
};

// Fld_ExpiryDate is a date-time (days since 30 December 1899).
constexpr SFieldDecl kPriceAndPrefsFileFields[] = {
    Integer(0, "Fld_ID"),
    DateTime(1, "Fld_ExpiryDate"),
    String(2, "Fld_CurrencyUsed"),
    String(3, "Fld_DbVersion", "1.0"),
    String(4, "Fld_CorvaneDefinedVersion"),
};

// Gives a class ID together with its field array. The arrays differ in length and therefore in
// type; a span brings them under one type, so that they can stand in one table.
struct SBuiltIn {
  int clsId;
  // A view, not a copy: it stays valid because the arrays are constants with static storage. It
  // covers the ID and the class's own fields, not the inherited ones.
  std::span<const SFieldDecl> fields;
};

// A field array can be looked up only through its entry here, one per class. A parent need not
// have one: classes 220 and 349 continue after field 10 of class 174, and class 80 after field 7
// of class 162, yet BuiltInTableFields answers an empty span for 174 and 162.
constexpr SBuiltIn kBuiltIn[] = {
    {80, kCentralControllerFields},
    {178, kDuvPipingNodeFields},
    {179, kDuvDevicePipingNodeFields},
    {192, kWiringLabelsFields},
    {217, kDuvHJPipingNodeFields},
    {218, kDuvHeaderPipingNodeFields},
    {219, kDuvJointPipingNodeFields},
    {220, kDuvBrakelPlacementFields},
    {234, kPriceEntryFields},
    {236, kPriceAndPrefsFileFields},
    {247, kDuvBSBModuleFields},
    {268, kDuvPipePieceFields},
    {269, kDuvCornerFields},
    {343, kSNVTFields},
    {344, kCentralCombinationFields},
    {345, kCenCoControllerGroupFields},
    {346, kCenCoGlobalControllerModelFields},
    {347, kCenCoLocalControllerModelFields},
    {348, kCenCoOutdoorInGroupFields},
    {349, kCenCoControllerModelFields},
    {351, kCenCoControlPointFields},
};

// Derived from kBuiltIn at compile time by a lambda called on the spot, so an entry added there
// appears here without a second edit. A separate array is needed because a span of int must view
// adjacent integers, and in kBuiltIn a field view stands between them.
constexpr std::array<int, std::size(kBuiltIn)> kBuiltInIds = [] {
  std::array<int, std::size(kBuiltIn)> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kBuiltIn[i].clsId;
  return ids;
}();

}  // namespace

// Answers a view of constant data with static storage: it stays valid for the whole run and the
// caller frees nothing. The same holds for the spans and pointers the functions below return.
std::span<const SDatabaseDecl> SystemDatabases() { return kDatabases; }

// The order is ascending class ID, not parents first: class 35 comes before its parent 158, and
// 119 before 298. Code that goes through the rows in order may therefore meet a parent it has not
// seen yet. A chain ends at -1, for example 256, 228, 175, 174, 158, -1.
std::span<const STableDecl> SystemTables() { return kTables; }

// Rows are grouped by ascending referenced class. The two classes do not identify a link: links
// 46, 47 and 48 all lead from 103 to 102 and differ in their field index, 5, 7 or 9. A class may
// also refer to itself, as in links 252, 256 and 414.
std::span<const SLinkDecl> SystemLinks() { return kLinks; }

// Finds a class, abstract ones included, by its ID; nullptr when the schema has none. IDs from 0
// to kClassIndexSlots - 1 take one array access, the others a binary search, so a class too high
// for the array is still found. The array is a local static, filled once during the first call;
// concurrent first callers wait for it.
const STableDecl* FindSystemTable(int clsId) {
  // Asked for every reference the model reads: one array slot per class index.
  static const std::array<const STableDecl*, kClassIndexSlots> byIndex = [] {
    std::array<const STableDecl*, kClassIndexSlots> a{};
    // The range is tested before the slot is touched, so a class outside the array is skipped and
    // left to the binary search. Filling only empty slots lets the first row win should an ID be
    // listed twice.
    for (const STableDecl& t : kTables)
      if (t.clsId >= 0 && t.clsId < kClassIndexSlots && !a[static_cast<std::size_t>(t.clsId)])
        a[static_cast<std::size_t>(t.clsId)] = &t;
    return a;
  }();
  // An empty slot is a final answer, as every row with an ID in this range was entered above.
  if (clsId >= 0 && clsId < kClassIndexSlots) return byIndex[static_cast<std::size_t>(clsId)];
  // Needs kTables in ascending order of clsId, so a new class goes in at its place and not at the
  // end.
  const auto it = std::lower_bound(std::begin(kTables), std::end(kTables), clsId,
                                   [](const STableDecl& t, int id) { return t.clsId < id; });
  // lower_bound gives the first row whose ID is not smaller, which need not be a match. For -1,
  // the parent value of a root class, it gives class 22, and the comparison turns that into
  // nullptr. An ID above the last row gives the end, which must be ruled out before it is read.
  return it != std::end(kTables) && it->clsId == clsId ? &*it : nullptr;
}

// Searches by association ID, since a name would not do: links 410 and 411 both have an empty one.
// An unknown ID gives nullptr.
const SLinkDecl* FindSystemLink(int associationId) {
  // A linear walk, because the rows are not sorted by this key: the first five IDs are 108, 367,
  // 369, 372 and 107.
  for (const SLinkDecl& l : kLinks)
    if (l.associationId == associationId) return &l;
  return nullptr;
}

// Answers only what a class declares itself, so a full layout is put together along the parent
// chain. Class 219 gives fields 0 and 18, its parent 217 adds 14 to 17, and 178 above that adds 1
// to 13. Each array repeats field 0, so a caller joining them must take the ID once.
std::span<const SFieldDecl> BuiltInTableFields(int clsId) {
  for (const SBuiltIn& b : kBuiltIn)
    if (b.clsId == clsId) return b.fields;
  // Empty means that the class has no entry; it cannot be confused with a small table, because
  // each array holds at least the ID field.
  return {};
}

// Lists, in the order of kBuiltIn, the classes for which BuiltInTableFields finds fields: 80
// first, then 178, and 351 last.
std::span<const int> BuiltInFieldTables() { return kBuiltInIds; }
