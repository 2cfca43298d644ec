#include "catalog/CatalogFields.h"

#include <iterator>

namespace {

using namespace FieldDecl;

// Each list holds the table's own fields: field 0 (the ID field) first, then the fields
// that follow the inherited ones, in index order. Reference fields are the plain Integer
// pairs (_CLS_REF, _OBJ_REF) that the links of the schema point at.

// 74: a branch kit allowed below a branch-selector box.
constexpr SFieldDecl kBHJCombinationFields[] = {
    Integer(0, "BHJ_ID"),
    Double(1, "BHJ_MaxCapIndex"),
    Double(2, "BHJ_MinCapIndex"),
    Integer(3, "BHJ_BSBox_CLS_REF"),
    Integer(4, "BHJ_BSBox_OBJ_REF"),
    Integer(5, "BHJ_HeaderJoint_CLS_REF"),
    Integer(6, "BHJ_HeaderJoint_OBJ_REF"),
};

// 76: branch-selector box. Fields 1-7 are those of Cls_Device.
constexpr SFieldDecl kBSBoxFields[] = {
    Integer(0, "BSU_ID"),
    Double(8, "BSU_GasPipesDischOutdoor"),
    Integer(9, "BSU_OutdoorPipeSide", 1),
    Double(10, "BSU_LiquidPipesOutdoor"),
    Double(11, "BSU_GasPipesSuctionOutdoor"),
    Double(12, "BSU_IndoorPipeDeltaX"),
    Double(13, "BSU_OutdoorPipeXY"),
    Integer(14, "BSU_NrOfBSBoxes", 1),
    Double(15, "BSU_MinCapIndex"),
    Double(16, "BSU_MaxCapIndex"),
    String(17, "BSU_Series"),
    Double(18, "BSU_EquivalentLength", 4.0),
    Integer(19, "BSU_IndoorPipeSide", 1),
    Double(20, "BSU_IndoorPipeXY"),
    Double(21, "BSU_LiquidPipesIndoor"),
    Double(22, "BSU_GasPipesIndoor"),
    Integer(23, "BSU_MinIndoorUnits", 1),
    Integer(24, "BSU_MaxIndoorUnits", 5),
    Integer(25, "BSU_MaxClosePipingKits"),
};

// 77: documentation of a box. Fields 1-6 are those of Cls_DeviceDocumentation.
constexpr SFieldDecl kBSDocumentationFields[] = {
    Integer(0, "BDC_ID"),
};

// 78: option of a box. Fields 1-11 are those of Cls_DeviceOption.
constexpr SFieldDecl kBSOptionFields[] = {
    Integer(0, "BOP_ID"),
};

// 79: one point of a capacity-versus-piping-length curve.
constexpr SFieldDecl kCapVariationFields[] = {
    Integer(0, "CVT_ID"),
    Double(1, "CVT_Length"),
    Double(2, "CVT_Corr"),
    Integer(3, "CVT_Type"),
    Integer(4, "CVT_ConnectedOutdoorDevice_CLS_REF"),
    Integer(5, "CVT_ConnectedOutdoorDevice_OBJ_REF"),
};

// 85: glycol correction polynomial. Fields 1-11 are those of Cls_Polynomial.
constexpr SFieldDecl kChGlyPolynomialFields[] = {
    Integer(0, "POL_ID"),
    Integer(12, "POL_Glycol_CLS_REF"),
    Integer(13, "POL_Glycol_OBJ_REF"),
};

// 101: the catalogue's version record.
constexpr SFieldDecl kDdbVersionInfoFields[] = {
    Integer(0, "DVI_ID"),         Integer(1, "DVI_DataRegion"),       String(2, "DVI_DbVersion"),
    String(3, "DVI_DataVersion"), Integer(4, "DVI_ApplicationFlags"),
};

// 102: pipe diameters of an outdoor device up to a capacity index.
constexpr SFieldDecl kDiameterCapacityFields[] = {
    Integer(0, "DCA_ID"),
    Double(1, "DCA_MaxCapacity"),
    Boolean(2, "DCA_IsSizeUp"),
    Double(3, "DCA_MaxCap"),
    Boolean(4, "DCA_UseCapacityIndex", true),
    Integer(5, "DCA_Diameter_CLS_REF"),
    Integer(6, "DCA_Diameter_OBJ_REF"),
    Integer(7, "DCA_Diameter2_CLS_REF"),
    Integer(8, "DCA_Diameter2_OBJ_REF"),
    Integer(9, "DCA_Diameter3_CLS_REF"),
    Integer(10, "DCA_Diameter3_OBJ_REF"),
    Integer(11, "DCA_ConnectedOutdoorDevice_CLS_REF"),
    Integer(12, "DCA_ConnectedOutdoorDevice_OBJ_REF"),
};

// 103: a pipe diameter; its two captions are translated.
constexpr SFieldDecl kDiameterFields[] = {
    Integer(0, "DIA_ID"),      Text(1, "DIA_MMString"),    Text(2, "DIA_InchString"),
    Double(3, "DIA_Diameter"), Boolean(4, "DIA_IsLiquid"), Boolean(5, "DIA_IsAvailable", true),
};

// 104: one point of an outdoor unit's freeze-up correction.
constexpr SFieldDecl kFreezeUpFields[] = {
    Integer(0, "FRE_ID"),
    Double(1, "FRE_Temp"),
    Double(2, "FRE_Corr", 1.0),
    Integer(3, "FRE_OutdoorUnit_CLS_REF"),
    Integer(4, "FRE_OutdoorUnit_OBJ_REF"),
};

// 105: a branch kit (joint or header).
constexpr SFieldDecl kHeaderJointFields[] = {
    Integer(0, "PHJ_ID"),
    Double(1, "PHJ_MaxLiquidDiameter"),
    Double(2, "PHJ_MaxSuctionDiameter"),
    Double(3, "PHJ_MaxDischargeDiameter"),
    Double(4, "PHJ_EquivalentLength", 0.5),
    Name(String(5, "PHJ_Name")),
    Boolean(6, "PHJ_Deleted"),
    Integer(7, "PHJ_Connections", 2),
    Integer(8, "PHJ_NrOfPipes", 2),
    Double(9, "PHJ_MaxInCapIndex", 100000.0),
    Boolean(10, "PHJ_IsTJoint"),
    Double(11, "PHJ_MaxBranchLiquidDiam"),
    Double(12, "PHJ_MaxMainLiquidDiam"),
    Double(13, "PHJ_MaxBranchGasDiam"),
    Double(14, "PHJ_MaxMainGasDiam"),
    Double(15, "PHJ_MaxBranchDischargeDiam"),
    Double(16, "PHJ_MaxMainDischargeDiam"),
};

// 106: an indoor unit allowed behind a branch-selector box.
constexpr SFieldDecl kIBCombinationFields[] = {
    Integer(0, "IBS_ID"),
    Integer(1, "IBS_BSBox_CLS_REF"),
    Integer(2, "IBS_BSBox_OBJ_REF"),
    Integer(3, "IBS_IndoorUnit_CLS_REF"),
    Integer(4, "IBS_IndoorUnit_OBJ_REF"),
};

// 107: documentation of an indoor unit. Fields 1-6 are those of Cls_DeviceDocumentation.
constexpr SFieldDecl kIndDocumentationFields[] = {
    Integer(0, "IND_ID"),         Double(7, "IND_O_Top"),       Double(8, "IND_O_Back"),
    Double(9, "IND_O_Front"),     Double(10, "IND_O_Bottom"),   Double(11, "IND_SoundHigh"),
    Double(12, "IND_SoundLow"),   Double(13, "IND_O_Right"),    Double(14, "IND_S_Front"),
    Double(15, "IND_S_Right"),    Double(16, "IND_S_Left"),     Double(17, "IND_S_Back"),
    Double(18, "IND_O_Left"),     Double(19, "IND_S_Bottom"),   Double(20, "IND_S_Top"),
    Double(21, "IND_PiHeat60Hz"), Double(22, "IND_PiHeat50Hz"), Double(23, "IND_PiCool50Hz"),
    Double(24, "IND_PiCool60Hz"),
};

// 108: an indoor unit family; its name is translated.
constexpr SFieldDecl kIndFamilyFields[] = {
    Integer(0, "IFA_ID"),
    String(1, "IFA_Short"),
    Name(Text(2, "IFA_Name")),
};

// 109: indoor unit. Fields 1-24 are those of Cls_IndoorDevice.
constexpr SFieldDecl kIndoorUnitFields[] = {
    Integer(0, "IND_ID"),
    Double(25, "IND_MaxConnRatio"),
    String(26, "IND_Family"),
    Double(27, "IND_MaxMixAirPercentage", 100.0),
    Double(28, "IND_MaxMixWaterPercentage", 100.0),
    Double(29, "IND_MaxInletWaterTemp"),
    Double(30, "IND_DoorWidth"),
    Double(31, "IND_MinDoorHeight"),
    Double(32, "IND_MaxDoorHeight"),
    String(33, "IND_Color", " "),
    Boolean(34, "IND_HasController", true),
    Double(35, "IND_PIFanMotor"),
    Integer(36, "IND_FanPosition"),
    Double(37, "IND_ExtraCharge"),
    Double(38, "IND_NominalHeatIndTemp", 20.0),
    Double(39, "IND_NominalCoolIndTemp", 27.0),
    Double(40, "IND_NominalHydroBoxCap"),
    Double(41, "IND_MaxHydroBoxConnRatio"),
    Double(42, "IND_MaxDXConnRatio"),
    Double(43, "IND_MinDXConnRatio"),
    Integer(44, "IND_HUX_CLS_REF"),
    Integer(45, "IND_HUX_OBJ_REF"),
};

// 110: option of an indoor unit. Fields 1-11 are those of Cls_DeviceOption.
constexpr SFieldDecl kIndOptionFields[] = {
    Integer(0, "IOP_ID"),
};

// 112: a branch-selector box allowed with an outdoor unit.
constexpr SFieldDecl kOBCombinationFields[] = {
    Integer(0, "OBS_ID"),
    Integer(1, "OBS_BSBox_CLS_REF"),
    Integer(2, "OBS_BSBox_OBJ_REF"),
    Integer(3, "OBS_OutdoorUnit_CLS_REF"),
    Integer(4, "OBS_OutdoorUnit_OBJ_REF"),
};

// 113: a branch kit allowed with an outdoor device.
constexpr SFieldDecl kOHJCombinationFields[] = {
    Integer(0, "OHJ_ID"),
    Double(1, "OHJ_MaxCapIndex"),
    Double(2, "OHJ_MinCapIndex"),
    Double(3, "OHJ_MaxFCapIndex"),
    Boolean(4, "OHJ_FirstInPiping"),
    Double(5, "OHJ_MinFCapIndex"),
    Integer(6, "OHJ_HeaderJoint_CLS_REF"),
    Integer(7, "OHJ_HeaderJoint_OBJ_REF"),
    Integer(8, "OHJ_ConnectedOutdoorDevice_CLS_REF"),
    Integer(9, "OHJ_ConnectedOutdoorDevice_OBJ_REF"),
};

// 114: an indoor unit allowed with an outdoor device.
constexpr SFieldDecl kOICombinationFields[] = {
    Integer(0, "CIO_ID"),
    Integer(1, "CIO_IndoorUnit_CLS_REF"),
    Integer(2, "CIO_IndoorUnit_OBJ_REF"),
    Integer(3, "CIO_ConnectedOutdoorDevice_CLS_REF"),
    Integer(4, "CIO_ConnectedOutdoorDevice_OBJ_REF"),
};

// 117: one connection-ratio row of an outdoor unit.
constexpr SFieldDecl kOutCombinationFields[] = {
    Integer(0, "OCT_ID"),
    Double(1, "OCT_MaxHeightDiffOUBelow"),
    Double(2, "OCT_CapIndex", -1.0),
    Double(3, "OCT_Combination"),
    Double(4, "OCT_ExtraRefrigerantCharge"),
    Double(5, "OCT_MaxHeightDiffOUAbove"),
    Integer(6, "OCT_OutdoorUnit_CLS_REF"),
    Integer(7, "OCT_OutdoorUnit_OBJ_REF"),
};

// 118: documentation of an outdoor unit. Fields 1-11 are those of Cls_OutdoorDocumentation.
constexpr SFieldDecl kOutDocumentationFields[] = {
    Integer(0, "ODC_ID"),
    Double(12, "ODC_Nonducted_COP_47F"),
    Double(13, "ODC_Nonducted_IEER"),
    Double(14, "ODC_Nonducted_SCHE"),
    Double(15, "ODC_Nonducted_COP_17F"),
    Double(16, "ODC_Nonducted_EER"),
    Double(17, "ODC_Ducted_IEER"),
    Double(18, "ODC_Ducted_EER"),
    Double(19, "ODC_Ducted_COP_47F"),
    Double(20, "ODC_Ducted_SCHE"),
    Double(21, "ODC_Ducted_COP_17F"),
};

// 119: outdoor unit. Fields 1-42 are those of Cls_ConnectedOutdoorDevice.
constexpr SFieldDecl kOutdoorUnitFields[] = {
    Integer(0, "OUT_ID"),
    Boolean(43, "OUT_SupportsHighCombPerc"),
    Double(44, "OUT_NomIndoorTempHeating"),
    Double(45, "OUT_MaxActualLength"),
    Double(46, "OUT_MaxLastBranchToIndoor"),
    Double(47, "OUT_NomAmbientTempCooling"),
    Double(48, "OUT_MaxPipingDiff"),
    Double(49, "OUT_NomAmbientTempHeating"),
    Double(50, "OUT_NomIndoorTempCooling"),
    Double(51, "OUT_HeightDiffSizeUpMainOUAbove"),
    Double(52, "OUT_MaxConnRatio", 130.0),
    Double(53, "OUT_HeightDiffSizeUpMainOUBelow"),
    Boolean(54, "OUT_SingleUseable", true),
    Double(55, "OUT_MaxTotalRefrigCharge", 100.0),
    Double(56, "OUT_LengthForSizeUpOthers", 40.0),
    Double(57, "OUT_MinAutoRechargeConnectionRatio"),
    Boolean(58, "OUT_AutoRecharge"),
    Double(59, "OUT_MaxFirstBranchToIndoor"),
    Double(60, "OUT_AdjIndoors"),
    Double(61, "OUT_GasPipes"),
    Double(62, "OUT_LiquidPipes"),
    Integer(63, "OUT_MaxIndoorUnits", 8),
    Boolean(64, "OUT_IsDefault"),
    Double(65, "OUT_MaxLength"),
    Double(66, "OUT_BaseCharge"),
    Double(67, "OUT_LengthForSizeUpMain", 90.0),
    Double(68, "OUT_OilEqualizingPipe"),
    Double(69, "OUT_MaxTotalPipingLength"),
    Double(70, "OUT_MinConnRatio", 50.0),
    Integer(71, "OUT_LiquidPipeSide", 1),
    Double(72, "OUT_DischargePipes"),
    Integer(73, "OUT_Horsepower"),
    Double(74, "OUT_LiquidPipeXY"),
    Double(75, "OUT_FUEquivalentLength"),
    Double(76, "OUT_FUMaxDistance"),
    Double(77, "OUT_HighPressureEqualizingPipe"),
    Integer(78, "OUT_MinIndoorUnits", 1),
    Double(79, "OUT_MinRatioTechnicalCooling", 50.0),
    Double(80, "OUT_MaxRatioTechnicalCooling", 130.0),
    Double(81, "OUT_MaxLevelDiffAboveTechnicalCooling", 40.0),
    Double(82, "OUT_MaxLevelDiffBelowTechnicalCooling", 40.0),
    Boolean(83, "OUT_MayConnectToVentilationDevices", true),
    Integer(84, "OUT_MaxClosePipingKits"),
    Double(85, "OUT_LengthCorrectionCooling", 0.5),
    Double(86, "OUT_LengthCorrectionHeating", 0.5),
    Boolean(87, "OUT_AllowTechnicalCooling"),
    Double(88, "OUT_MinAllowedDXConnRatio", 50.0),
    Double(89, "OUT_MinAllowedTotalConnRatio", 50.0),
    Boolean(90, "OUT_RequiresHydrobox"),
    Double(91, "OUT_MaxCoolingOnlyIU", 50.0),
    Double(92, "OUT_DefaultTE", 6.0),
};

// 120: option of an outdoor unit. Fields 1-11 are those of Cls_DeviceOption.
constexpr SFieldDecl kOutOptionFields[] = {
    Integer(0, "OOP_ID"),
};

// 121: a polynomial of degree seven. The coefficients are stored out of power order.
constexpr SFieldDecl kPolynomialFields[] = {
    Integer(0, "POL_ID"),     Double(1, "POL_A4"),      Double(2, "POL_A3"),
    Double(3, "POL_A5"),      Double(4, "POL_A7"),      Double(5, "POL_A6"),
    Double(6, "POL_A2"),      Double(7, "POL_Select1"), Integer(8, "POL_Type"),
    Double(9, "POL_Select2"), Double(10, "POL_A1"),     Double(11, "POL_A0"),
};

// 122: a power supply; every text is plain.
constexpr SFieldDecl kPowerSupplyFields[] = {
    Integer(0, "PWS_ID"),        String(1, "PWS_Range"),     String(2, "PWS_Voltage"),
    String(3, "PWS_PhaseNames"), Boolean(4, "PWS_Default"),  Name(String(5, "PWS_Name")),
    Boolean(6, "PWS_Deleted"),   String(7, "PWS_Frequency"), String(8, "PWS_Phases"),
};

// 127: refrigerant charge per metre of one liquid pipe diameter in a charge scheme.
constexpr SFieldDecl kRefChargeCoefficientFields[] = {
    Integer(0, "RCC_ID"),
    Double(1, "RCC_Coefficient"),
    Integer(2, "RCC_Diameter_CLS_REF"),
    Integer(3, "RCC_Diameter_OBJ_REF"),
    Integer(4, "RCC_RefChargeScheme_CLS_REF"),
    Integer(5, "RCC_RefChargeScheme_OBJ_REF"),
};

// 128: a refrigerant; its name is not translated.
constexpr SFieldDecl kRefrigerantFields[] = {
    Integer(0, "RFR_ID"),
    Integer(1, "RFR_Rank"),
    Boolean(2, "RFR_Deleted"),
    Name(String(3, "RFR_Name")),
};

// 144: ventilation unit. Fields 1-7 are those of Cls_Device.
constexpr SFieldDecl kHuxFields[] = {
    Integer(0, "HUX_ID"),
    Double(8, "HUX_MaxAirflow"),
    Double(9, "HUX_MinAirflow"),
    Double(10, "HUX_NomHumidity"),
    Double(11, "HUX_NomAirflow"),
    Integer(12, "HUX_Type"),
    Double(13, "HUX_DuctDiam"),
    String(14, "HUX_Series"),
    Double(15, "HUX_TempLow"),
    Double(16, "HUX_RH"),
    Double(17, "HUX_TempHigh"),
    Double(18, "HUX_MinTempFanOnly"),
    Double(19, "HUX_MaxTempFanOnly"),
    Double(20, "HUX_CSupplyAirTemp"),
    Double(21, "HUX_HSupplyAirTemp"),
};

// 145: documentation of a ventilation unit. Fields 1-6 are those of Cls_DeviceDocumentation.
constexpr SFieldDecl kHuxDocumentationFields[] = {
    Integer(0, "HDX_ID"),
};

// 146: option of a ventilation unit. Fields 1-11 are those of Cls_DeviceOption.
constexpr SFieldDecl kHuxOptionFields[] = {
    Integer(0, "HOP_ID"),
};

// 162: every catalogue device. The group name is translated, the model name is not.
constexpr SFieldDecl kDeviceFields[] = {
    Integer(0, "Fld_ID"),
    Integer(1, "Fld_ReleaseStatus"),
    Text(2, "Fld_GroupName"),
    Name(String(3, "Fld_Name")),
    Boolean(4, "Fld_Deleted"),
    Integer(5, "Fld_ProductFamily"),
    Integer(6, "Fld_Visualization_CLS_REF"),
    Integer(7, "Fld_Visualization_OBJ_REF"),
};

// 163: every device option. The description is translated, the name is not.
constexpr SFieldDecl kDeviceOptionFields[] = {
    Integer(0, "Fld_ID"),   Integer(1, "Fld_Type", 1),       Name(String(2, "Fld_Name")),
    Double(3, "Fld_Width"), Integer(4, "Fld_ReleaseStatus"), Double(5, "Fld_Value"),
    Double(6, "Fld_Depth"), Boolean(7, "Fld_Deleted"),       Text(8, "Fld_Description"),
    String(9, "Fld_MCA"),   Double(10, "Fld_Height"),        Boolean(11, "Fld_NeedOneOfType"),
};

// 164: an option offered with a device.
constexpr SFieldDecl kDevOptCombinationFields[] = {
    Integer(0, "Fld_ID"),
    Boolean(1, "Fld_IsPreferred"),
    Integer(2, "Fld_NrRequired", 1),
    Boolean(3, "Fld_IsStandard"),
    Integer(4, "Fld_Device_CLS_REF"),
    Integer(5, "Fld_Device_OBJ_REF"),
    Integer(6, "Fld_DeviceOption_CLS_REF"),
    Integer(7, "Fld_DeviceOption_OBJ_REF"),
};

// 165: a power supply allowed with a device.
constexpr SFieldDecl kDevPSAllowedFields[] = {
    Integer(0, "Fld_ID"),
    String(1, "Fld_Fuses", "Factory Std"),
    Integer(2, "Fld_Device_CLS_REF"),
    Integer(3, "Fld_Device_OBJ_REF"),
    Integer(4, "Fld_PowerSupply_CLS_REF"),
    Integer(5, "Fld_PowerSupply_OBJ_REF"),
};

// 166: documentation of a device: dimensions and weight.
constexpr SFieldDecl kDeviceDocumentationFields[] = {
    Integer(0, "Fld_ID"),
    Double(1, "Fld_Depth"),
    Double(2, "Fld_Weight"),
    Double(3, "Fld_Height"),
    Double(4, "Fld_Width"),
    Integer(5, "Fld_Device_CLS_REF"),
    Integer(6, "Fld_Device_OBJ_REF"),
};

// 167: documentation of an outdoor-side device. Fields 1-6 are those of Cls_DeviceDocumentation.
constexpr SFieldDecl kOutdoorDocumentationFields[] = {
    Integer(0, "Fld_ID"),  Double(7, "Fld_Side"),           Double(8, "Fld_Front"),
    Double(9, "Fld_Back"), Double(10, "Fld_SoundPressure"), Double(11, "Fld_SoundPower"),
};

// 168: every outdoor-side device: operating limits and envelope corners, family, series
// and refrigerant. Fields 1-7 are those of Cls_Device.
constexpr SFieldDecl kOutdoorDeviceFields[] = {
    Integer(0, "Fld_ID"),
    Double(8, "Fld_HMinITemp"),
    Double(9, "Fld_HMaxITemp"),
    Double(10, "Fld_HMinOTemp"),
    Double(11, "Fld_CMaxOTemp"),
    Double(12, "Fld_CMinITemp"),
    Double(13, "Fld_CMaxITemp"),
    Double(14, "Fld_CMinOTemp"),
    Double(15, "Fld_HMaxOTemp"),
    Integer(16, "Fld_Family", 1),
    String(17, "Fld_Series"),
    Double(18, "Fld_HIndLowerLimit"),
    Double(19, "Fld_CIndUpperLimit"),
    Double(20, "Fld_CIndLowerLimit"),
    Double(21, "Fld_HIndUpperLimit"),
    Double(22, "Fld_HDOutUR"),
    Double(23, "Fld_CDOutLL"),
    Double(24, "Fld_CDOutUL"),
    Double(25, "Fld_CDOutLR"),
    Double(26, "Fld_CDIndUR"),
    Double(27, "Fld_CDIndLL"),
    Double(28, "Fld_CDIndLR"),
    Double(29, "Fld_CDIndUL"),
    Double(30, "Fld_CDOutUR"),
    Double(31, "Fld_HDOutLL"),
    Double(32, "Fld_HDOutLR"),
    Double(33, "Fld_HDOutUL"),
    Double(34, "Fld_HDIndUR"),
    Double(35, "Fld_HDIndLL"),
    Double(36, "Fld_HDIndLR"),
    Double(37, "Fld_HDIndUL"),
    Integer(38, "Fld_Refrigerant_CLS_REF"),
    Integer(39, "Fld_Refrigerant_OBJ_REF"),
};

// 169: every indoor-side device. Fields 1-7 are those of Cls_Device.
constexpr SFieldDecl kIndoorDeviceFields[] = {
    Integer(0, "Fld_ID"),
    Integer(8, "Fld_LiquidPipeSide", 1),
    Double(9, "Fld_PipLiquid"),
    Integer(10, "Fld_DrainPipeSide", 1),
    Double(11, "Fld_LiquidPipeXY"),
    Double(12, "Fld_PipDrainExt"),
    Double(13, "Fld_PipGas"),
    Double(14, "Fld_PipDrainInt"),
    Double(15, "Fld_LowFan"),
    Double(16, "Fld_LowBypass"),
    Double(17, "Fld_HighBypass"),
    Double(18, "Fld_HighFan"),
    Boolean(19, "Fld_HasDucting"),
    Double(20, "Fld_DrainPipeXY"),
    String(21, "Fld_Series"),
    Double(22, "Fld_CapIndex"),
    Integer(23, "Fld_CanBeRotated"),
    Integer(24, "Fld_PlacementType"),
};

// 170: a power supply allowed with a device, with its electrical data. Fields 1-5 are
// those of Cls_DevPSAllowed.
constexpr SFieldDecl kNolraPSAllowedFields[] = {
    Integer(0, "Fld_ID"),      Double(6, "Fld_StartingCurrent"), Double(7, "Fld_RunningAmps"),
    String(8, "Fld_MinVolts"), String(9, "Fld_MaxVolts"),        Double(10, "Fld_MCA"),
    Double(11, "Fld_MFA"),
};

// 184: one module of a multi-module outdoor unit.
constexpr SFieldDecl kOMCombinationFields[] = {
    Integer(0, "COM_ID"),
    Integer(1, "COM_Rank"),
    Double(2, "COM_LiquidPipe"),
    Double(3, "COM_GasPipe"),
    Double(4, "COM_DischargePipe"),
    Integer(5, "COM_ConnectedOutdoorDevice_CLS_REF"),
    Integer(6, "COM_ConnectedOutdoorDevice_OBJ_REF"),
    Integer(7, "COM_ConnectedOutdoorDevice2_CLS_REF"),
    Integer(8, "COM_ConnectedOutdoorDevice2_OBJ_REF"),
};

// 191: the pictures of a device.
constexpr SFieldDecl kVisualizationFields[] = {
    Integer(0, "Fld_ID"),
    Binary(1, "Fld_SmallImage"),
    Binary(2, "Fld_LargeImage"),
    Integer(3, "Fld_DeviceClassID"),
    Integer(4, "Fld_DeviceFamily"),
    Integer(5, "Fld_LargeImageType"),
    Name(String(6, "Fld_Name", " ")),
};

// 194: water-cooled outdoor unit. Fields 1-92 are those of Cls_OutdoorUnit.
constexpr SFieldDecl kOutdoorUnitWaterCooledFields[] = {
    Integer(0, "Fld_ID"),
    Double(93, "Fld_DrainDiam"),
    Double(94, "Fld_InletWaterDiam"),
    Double(95, "Fld_OutletWaterDiam"),
    Boolean(96, "Fld_IsGeothermal"),
};

// 211: one point of the water-side head loss curve.
constexpr SFieldDecl kWaterFlowHeadLossFields[] = {
    Integer(0, "Fld_ID"),
    Double(1, "Fld_HeadLoss"),
    Double(2, "Fld_WaterFlow"),
};

// 212: pressure drop of a strainer option. Fields 1-11 are those of Cls_Polynomial.
constexpr SFieldDecl kStrainerPressureDropFields[] = {
    Integer(0, "Fld_ID"),
    Double(12, "Fld_WfrMax"),
    Double(13, "Fld_WfrMin"),
    Integer(14, "Fld_OutOption_CLS_REF"),
    Integer(15, "Fld_OutOption_OBJ_REF"),
};

// 237: a refrigerant charge scheme; its name is not translated.
constexpr SFieldDecl kRefChargeSchemeFields[] = {
    Integer(0, "Fld_ID"),
    Boolean(1, "Fld_Deleted"),
    Name(String(2, "Fld_Name")),
    Double(3, "Fld_HRChargeMultiplier", 1.0),
};

// 298: every outdoor device that takes indoor units. Fields 1-39 are those of
// Cls_OutdoorDevice.
constexpr SFieldDecl kConnectedOutdoorDeviceFields[] = {
    Integer(0, "Fld_ID"),
    Double(40, "Fld_ExtraCharge"),
    Integer(41, "Fld_RefChargeScheme_CLS_REF"),
    Integer(42, "Fld_RefChargeScheme_OBJ_REF"),
};

// 314: heat loss correction of the pipes at an ambient temperature.
constexpr SFieldDecl kPipeHeatLossFields[] = {
    Integer(0, "Fld_ID"),
    Double(1, "Fld_AmbientTemp"),
    Double(2, "Fld_CoolingCorrFactor"),
    Double(3, "Fld_HeatingCorrFactor"),
};

// 330: piping limits of a geothermal unit at an entering water temperature.
constexpr SFieldDecl kGeoCorrectionFields[] = {
    Integer(0, "Fld_ID"),
    Double(1, "Fld_Height2"),
    Double(2, "Fld_Height1"),
    Double(3, "Fld_MaxPipeLength2"),
    Double(4, "Fld_MaxPipeLength1"),
    Double(5, "Fld_EWT"),
    Integer(6, "Fld_OutdoorUnitWaterCooled_CLS_REF"),
    Integer(7, "Fld_OutdoorUnitWaterCooled_OBJ_REF"),
};

// 331: one row of a capacity table. The columns are stored out of column order.
constexpr SFieldDecl kTabularFields[] = {
    Integer(0, "Fld_ID"),    Integer(1, "Fld_Type"),   Double(2, "Fld_Te", 6.0),
    Double(3, "Fld_Select"), Double(4, "Fld_Generic"), Double(5, "Fld_Col1"),
    Double(6, "Fld_Col6"),   Double(7, "Fld_Col7"),    Double(8, "Fld_Col5"),
    Double(9, "Fld_Col2"),   Double(10, "Fld_Col3"),   Double(11, "Fld_Col4"),
};

// 332: a row of an outdoor unit's capacity tables. Fields 1-11 are those of Cls_Tabular.
constexpr SFieldDecl kOutTabularCapFields[] = {
    Integer(0, "Fld_ID"),
    Double(12, "Fld_RACorrection", 1.0),
    Integer(13, "Fld_OutdoorUnit_CLS_REF"),
    Integer(14, "Fld_OutdoorUnit_OBJ_REF"),
};

// 333: a row of a water-cooled unit's tables. Fields 1-14 are those of Cls_OutTabularCap.
constexpr SFieldDecl kOutTabularCapWaterCooledFields[] = {
    Integer(0, "Fld_ID"),
    Double(15, "Fld_WFR"),
};

// 334: a piping-length correction polynomial. Fields 1-11 are those of Cls_Polynomial.
constexpr SFieldDecl kOutLengthCorrectionFields[] = {
    Integer(0, "Fld_ID"),
    Integer(12, "Fld_OutdoorUnit_CLS_REF"),
    Integer(13, "Fld_OutdoorUnit_OBJ_REF"),
};

// 335: a row of an indoor unit's capacity tables. Fields 1-11 are those of Cls_Tabular.
constexpr SFieldDecl kIndTabularCapFields[] = {
    Integer(0, "Fld_ID"),
    Integer(12, "Fld_IndoorUnit_CLS_REF"),
    Integer(13, "Fld_IndoorUnit_OBJ_REF"),
};

// 337: a glycol; its name is not translated.
constexpr SFieldDecl kGlycolFields[] = {
    Integer(0, "Gly_ID"),
    Boolean(1, "Gly_Deleted"),
    Name(String(2, "Gly_Name")),
};

// 341: option of a central controller. Fields 1-11 are those of Cls_DeviceOption.
constexpr SFieldDecl kCentralOptionFields[] = {
    Integer(0, "Fld_ID"),
};

// 342: documentation of a central controller, with its picture. Fields 1-6 are those of
// Cls_DeviceDocumentation.
constexpr SFieldDecl kCentralDocumentationFields[] = {
    Integer(0, "Fld_ID"),
    Integer(7, "Fld_Visualization_CLS_REF"),
    Integer(8, "Fld_Visualization_OBJ_REF"),
};

// Project database. A pipe material; the old ventilation placements name their duct
// material with it. Its name is translated.
constexpr SFieldDecl kPipeDefinitionFields[] = {
    Integer(0, "PDF_ID"),       Double(1, "PDF_Size1"),    Boolean(2, "PDF_DefaultMaterial"),
    Double(3, "PDF_Roughness"), Name(Text(4, "PDF_Name")), Boolean(5, "PDF_Deleted"),
    Integer(6, "PDF_Type"),
};

// In class-index order.
constexpr SCatalogTableFields kCatalogTables[] = {
    {66, kPipeDefinitionFields},
    {74, kBHJCombinationFields},
    {76, kBSBoxFields},
    {77, kBSDocumentationFields},
    {78, kBSOptionFields},
    {79, kCapVariationFields},
    {85, kChGlyPolynomialFields},
    {101, kDdbVersionInfoFields},
    {102, kDiameterCapacityFields},
    {103, kDiameterFields},
    {104, kFreezeUpFields},
    {105, kHeaderJointFields},
    {106, kIBCombinationFields},
    {107, kIndDocumentationFields},
    {108, kIndFamilyFields},
    {109, kIndoorUnitFields},
    {110, kIndOptionFields},
    {112, kOBCombinationFields},
    {113, kOHJCombinationFields},
    {114, kOICombinationFields},
    {117, kOutCombinationFields},
    {118, kOutDocumentationFields},
    {119, kOutdoorUnitFields},
    {120, kOutOptionFields},
    {121, kPolynomialFields},
    {122, kPowerSupplyFields},
    {127, kRefChargeCoefficientFields},
    {128, kRefrigerantFields},
    {144, kHuxFields},
    {145, kHuxDocumentationFields},
    {146, kHuxOptionFields},
    {162, kDeviceFields},
    {163, kDeviceOptionFields},
    {164, kDevOptCombinationFields},
    {165, kDevPSAllowedFields},
    {166, kDeviceDocumentationFields},
    {167, kOutdoorDocumentationFields},
    {168, kOutdoorDeviceFields},
    {169, kIndoorDeviceFields},
    {170, kNolraPSAllowedFields},
    {184, kOMCombinationFields},
    {191, kVisualizationFields},
    {194, kOutdoorUnitWaterCooledFields},
    {211, kWaterFlowHeadLossFields},
    {212, kStrainerPressureDropFields},
    {237, kRefChargeSchemeFields},
    {298, kConnectedOutdoorDeviceFields},
    {314, kPipeHeatLossFields},
    {330, kGeoCorrectionFields},
    {331, kTabularFields},
    {332, kOutTabularCapFields},
    {333, kOutTabularCapWaterCooledFields},
    {334, kOutLengthCorrectionFields},
    {335, kIndTabularCapFields},
    {337, kGlycolFields},
    {341, kCentralOptionFields},
    {342, kCentralDocumentationFields},
};

}  // namespace

std::span<const SCatalogTableFields> CatalogTableFields() { return kCatalogTables; }

std::span<const SFieldDecl> CatalogFieldsOf(int clsId) {
  for (const SCatalogTableFields& t : kCatalogTables)
    if (t.clsId == clsId) return t.fields;
  return {};
}

void RegisterCatalogFields() {
  for (const SCatalogTableFields& t : kCatalogTables) RegisterTableFields(t.clsId, t.fields);
}
