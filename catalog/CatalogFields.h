/*
 * Gives each column of the device catalogue a compile-time position and offers the matching
 * declarations as spans, grouped by class index. Start-up code calls RegisterCatalogFields first,
 * so that the schema knows the tables before the factory exists; afterwards the catalogue classes
 * address values by these positions. A position counts through the full field list of a class,
 * inherited fields included, so a table's own numbers may jump from 0 to a higher start. The
 * constants and the declarations describe the same layout twice, so a field added, removed or
 * moved in one has to change in the other too.
 */
#pragma once
// The fields of the device catalogue's tables (and of the pipe definitions, whose class
// belongs to the catalogue), as the catalogue classes declare them to the schema.
//
// Each table declares its own fields: field 0, the ID field, then the fields after the
// inherited ones. The constants below give the index of every own field, table by table
// (namespace <model class>Fld, names without their field prefix); the catalogue classes
// read and write their values through them. Field 0 is the table's own ID field.

#include "db/FieldRegistry.h"

#include <span>

// One table's entry in the list: the class index together with the fields that class declares
// itself. Inherited fields are not part of it; they come from the entry of the table that declares
// them.
struct SCatalogTableFields {
  // Same number as in the comment above each constants namespace, for example 103 for
  // Cls_Diameter.
  int clsId;
  // A span is only a view and owns nothing, so the declarations it points to must outlive each
  // copy of this struct.
  std::span<const SFieldDecl> fields;
};

// Every table whose fields the catalogue declares, in class-index order.
std::span<const SCatalogTableFields> CatalogTableFields();

// The own fields the catalogue declares for clsId; empty for other tables.
std::span<const SFieldDecl> CatalogFieldsOf(int clsId);

// Registers the fields of every catalogue table with the schema (RegisterTableFields).
// Call it at start-up before the factory is created; calling it again is harmless.
void RegisterCatalogFields();

// Cls_PipeDefinition (66)
namespace PipeDefinitionFld {
inline constexpr int ID = 0;
// Own fields follow the ID directly, 1 to 6, so no inherited fields lie in between. In tables with
// a gap after 0, the skipped numbers belong to inherited fields.
inline constexpr int Size1 = 1;
inline constexpr int DefaultMaterial = 2;
inline constexpr int Roughness = 3;
inline constexpr int Name = 4;
inline constexpr int Deleted = 5;
inline constexpr int Type = 6;
}  // namespace PipeDefinitionFld

// Cls_BHJCombination (74)
namespace BHJCombinationFld {
inline constexpr int ID = 0;
// The upper bound comes before the lower one here, while BSBoxFld has MinCapIndex at 15 and
// MaxCapIndex at 16. Equal names do not mean equal positions, so take the constant from the
// namespace of the table that declares the field.
inline constexpr int MaxCapIndex = 1;
inline constexpr int MinCapIndex = 2;
// A reference to another object takes two neighbouring fields, CLS_REF first and OBJ_REF right
// after it. This table has two references, at 3 and 4 and at 5 and 6; the other tables keep the
// same pair order.
inline constexpr int BSBox_CLS_REF = 3;
inline constexpr int BSBox_OBJ_REF = 4;
inline constexpr int HeaderJoint_CLS_REF = 5;
inline constexpr int HeaderJoint_OBJ_REF = 6;
}  // namespace BHJCombinationFld

// Cls_BSBox (76)
namespace BSBoxFld {
inline constexpr int ID = 0;
// The first own field is 8, which leaves 1 to 7 for inherited fields. That is exactly the number
// of fields DeviceFld lists after its ID.
inline constexpr int GasPipesDischOutdoor = 8;
inline constexpr int OutdoorPipeSide = 9;
inline constexpr int LiquidPipesOutdoor = 10;
inline constexpr int GasPipesSuctionOutdoor = 11;
inline constexpr int IndoorPipeDeltaX = 12;
inline constexpr int OutdoorPipeXY = 13;
inline constexpr int NrOfBSBoxes = 14;
inline constexpr int MinCapIndex = 15;
inline constexpr int MaxCapIndex = 16;
inline constexpr int Series = 17;
inline constexpr int EquivalentLength = 18;
inline constexpr int IndoorPipeSide = 19;
inline constexpr int IndoorPipeXY = 20;
inline constexpr int LiquidPipesIndoor = 21;
inline constexpr int GasPipesIndoor = 22;
inline constexpr int MinIndoorUnits = 23;
inline constexpr int MaxIndoorUnits = 24;
inline constexpr int MaxClosePipingKits = 25;
}  // namespace BSBoxFld

// Cls_BSDocumentation (77)
namespace BSDocumentationFld {
// No own field besides the ID. This says nothing about the length of the full record, because
// inherited fields have no constant in this namespace.
inline constexpr int ID = 0;
}  // namespace BSDocumentationFld

// Cls_BSOption (78)
namespace BSOptionFld {
inline constexpr int ID = 0;
}  // namespace BSOptionFld

// Cls_CapVariation (79)
namespace CapVariationFld {
inline constexpr int ID = 0;
inline constexpr int Length = 1;
// Position 2 also holds Corr in FreezeUpFld, but nothing ties the two numbers together; each
// follows its own table's declaration.
inline constexpr int Corr = 2;
inline constexpr int Type = 3;
inline constexpr int ConnectedOutdoorDevice_CLS_REF = 4;
inline constexpr int ConnectedOutdoorDevice_OBJ_REF = 5;
}  // namespace CapVariationFld

// Cls_ChGlyPolynomial (85)
namespace ChGlyPolynomialFld {
inline constexpr int ID = 0;
// Own fields begin at 12, directly after the last position in PolynomialFld, 11. The coefficient
// names are declared there and not repeated here.
inline constexpr int Glycol_CLS_REF = 12;
inline constexpr int Glycol_OBJ_REF = 13;
}  // namespace ChGlyPolynomialFld

// Cls_DdbVersionInfo (101)
namespace DdbVersionInfoFld {
inline constexpr int ID = 0;
inline constexpr int DataRegion = 1;
// DbVersion and DataVersion are two separate fields, so a check of one says nothing about the
// other.
inline constexpr int DbVersion = 2;
inline constexpr int DataVersion = 3;
inline constexpr int ApplicationFlags = 4;
}  // namespace DdbVersionInfoFld

// Cls_DiameterCapacity (102)
namespace DiameterCapacityFld {
inline constexpr int ID = 0;
inline constexpr int MaxCapacity = 1;
inline constexpr int IsSizeUp = 2;
// Not the same field as MaxCapacity at 1; the two names are easily confused, and both are plain
// int constants, so the compiler will not notice a swap.
inline constexpr int MaxCap = 3;
inline constexpr int UseCapacityIndex = 4;
// The three diameter references follow each other in steps of two. The class half of reference n
// is at 5 + 2 * (n - 1), so the third is at 9 and its object half at 10. A field inserted between
// them would break that spacing.
inline constexpr int Diameter_CLS_REF = 5;
inline constexpr int Diameter_OBJ_REF = 6;
inline constexpr int Diameter2_CLS_REF = 7;
inline constexpr int Diameter2_OBJ_REF = 8;
inline constexpr int Diameter3_CLS_REF = 9;
inline constexpr int Diameter3_OBJ_REF = 10;
inline constexpr int ConnectedOutdoorDevice_CLS_REF = 11;
inline constexpr int ConnectedOutdoorDevice_OBJ_REF = 12;
}  // namespace DiameterCapacityFld

// Cls_Diameter (103)
namespace DiameterFld {
inline constexpr int ID = 0;
inline constexpr int MMString = 1;
inline constexpr int InchString = 2;
// Has the name of the table itself. Inside this namespace Diameter is an int position, so code
// that pulls the namespace in with a using directive can get an ambiguous name if a type called
// Diameter is also visible.
inline constexpr int Diameter = 3;
inline constexpr int IsLiquid = 4;
inline constexpr int IsAvailable = 5;
}  // namespace DiameterFld

// Cls_FreezeUp (104)
namespace FreezeUpFld {
inline constexpr int ID = 0;
inline constexpr int Temp = 1;
inline constexpr int Corr = 2;
inline constexpr int OutdoorUnit_CLS_REF = 3;
inline constexpr int OutdoorUnit_OBJ_REF = 4;
}  // namespace FreezeUpFld

// Cls_HeaderJoint (105)
namespace HeaderJointFld {
inline constexpr int ID = 0;
inline constexpr int MaxLiquidDiameter = 1;
inline constexpr int MaxSuctionDiameter = 2;
inline constexpr int MaxDischargeDiameter = 3;
inline constexpr int EquivalentLength = 4;
inline constexpr int Name = 5;
inline constexpr int Deleted = 6;
inline constexpr int Connections = 7;
inline constexpr int NrOfPipes = 8;
inline constexpr int MaxInCapIndex = 9;
inline constexpr int IsTJoint = 10;
// From here to 16 the limits run in pairs, branch before main, for liquid, gas and discharge. The
// main value is therefore one after its branch value: gas has branch 13 and main 14. The limits at
// 1 to 3 are separate fields without that split.
inline constexpr int MaxBranchLiquidDiam = 11;
inline constexpr int MaxMainLiquidDiam = 12;
inline constexpr int MaxBranchGasDiam = 13;
inline constexpr int MaxMainGasDiam = 14;
inline constexpr int MaxBranchDischargeDiam = 15;
inline constexpr int MaxMainDischargeDiam = 16;
}  // namespace HeaderJointFld

// Cls_IBCombination (106)
namespace IBCombinationFld {
inline constexpr int ID = 0;
// Apart from its ID the table holds nothing but two references, so a row only links a BSBox to an
// IndoorUnit.
inline constexpr int BSBox_CLS_REF = 1;
inline constexpr int BSBox_OBJ_REF = 2;
inline constexpr int IndoorUnit_CLS_REF = 3;
inline constexpr int IndoorUnit_OBJ_REF = 4;
}  // namespace IBCombinationFld

// Cls_IndDocumentation (107)
namespace IndDocumentationFld {
inline constexpr int ID = 0;
// Starts at 7, since DeviceDocumentationFld ends at 6. The O_ and S_ values are interleaved with
// no constant offset: O_Top to S_Top is 13 apart, O_Front to S_Front only 5. Name each side
// explicitly instead of computing one from the other.
inline constexpr int O_Top = 7;
inline constexpr int O_Back = 8;
inline constexpr int O_Front = 9;
inline constexpr int O_Bottom = 10;
inline constexpr int SoundHigh = 11;
inline constexpr int SoundLow = 12;
inline constexpr int O_Right = 13;
inline constexpr int S_Front = 14;
inline constexpr int S_Right = 15;
inline constexpr int S_Left = 16;
inline constexpr int S_Back = 17;
inline constexpr int O_Left = 18;
inline constexpr int S_Bottom = 19;
inline constexpr int S_Top = 20;
// The frequency order flips between the two modes: heating has 60 Hz before 50 Hz, cooling has 50
// Hz before 60 Hz. Adding 2 to PiHeat60Hz gives 23, which is PiCool50Hz.
inline constexpr int PiHeat60Hz = 21;
inline constexpr int PiHeat50Hz = 22;
inline constexpr int PiCool50Hz = 23;
inline constexpr int PiCool60Hz = 24;
}  // namespace IndDocumentationFld

// Cls_IndFamily (108)
namespace IndFamilyFld {
inline constexpr int ID = 0;
inline constexpr int Short = 1;
inline constexpr int Name = 2;
}  // namespace IndFamilyFld

// Cls_IndoorUnit (109)
namespace IndoorUnitFld {
inline constexpr int ID = 0;
// Starts at 25, one past the end of IndoorDeviceFld at 24. The skipped range matches DeviceFld for
// 1 to 7 and IndoorDeviceFld for 8 to 24, so a field added to an inherited table moves all the
// numbers below.
inline constexpr int MaxConnRatio = 25;
inline constexpr int Family = 26;
inline constexpr int MaxMixAirPercentage = 27;
inline constexpr int MaxMixWaterPercentage = 28;
inline constexpr int MaxInletWaterTemp = 29;
inline constexpr int DoorWidth = 30;
inline constexpr int MinDoorHeight = 31;
inline constexpr int MaxDoorHeight = 32;
inline constexpr int Color = 33;
inline constexpr int HasController = 34;
inline constexpr int PIFanMotor = 35;
inline constexpr int FanPosition = 36;
inline constexpr int ExtraCharge = 37;
inline constexpr int NominalHeatIndTemp = 38;
inline constexpr int NominalCoolIndTemp = 39;
inline constexpr int NominalHydroBoxCap = 40;
inline constexpr int MaxHydroBoxConnRatio = 41;
// One of three separate upper connection ratios, besides MaxConnRatio at 25 and
// MaxHydroBoxConnRatio at 41. Of these three, only this one has a matching minimum in the table,
// at 43.
inline constexpr int MaxDXConnRatio = 42;
inline constexpr int MinDXConnRatio = 43;
inline constexpr int HUX_CLS_REF = 44;
inline constexpr int HUX_OBJ_REF = 45;
}  // namespace IndoorUnitFld

// Cls_IndOption (110)
namespace IndOptionFld {
inline constexpr int ID = 0;
}  // namespace IndOptionFld

// Cls_OBCombination (112)
namespace OBCombinationFld {
inline constexpr int ID = 0;
// Like IBCombinationFld, but the second reference, at 3 and 4, goes to an OutdoorUnit. The numbers
// are identical in both tables, so using the wrong namespace would compile and still hit a
// reference field.
inline constexpr int BSBox_CLS_REF = 1;
inline constexpr int BSBox_OBJ_REF = 2;
inline constexpr int OutdoorUnit_CLS_REF = 3;
inline constexpr int OutdoorUnit_OBJ_REF = 4;
}  // namespace OBCombinationFld

// Cls_OHJCombination (113)
namespace OHJCombinationFld {
inline constexpr int ID = 0;
inline constexpr int MaxCapIndex = 1;
inline constexpr int MinCapIndex = 2;
// The pair with F is split by FirstInPiping: the maximum is at 3 and the minimum at 5. The pair
// without F is adjacent, at 1 and 2, so the step from one bound to the other differs.
inline constexpr int MaxFCapIndex = 3;
inline constexpr int FirstInPiping = 4;
inline constexpr int MinFCapIndex = 5;
inline constexpr int HeaderJoint_CLS_REF = 6;
inline constexpr int HeaderJoint_OBJ_REF = 7;
inline constexpr int ConnectedOutdoorDevice_CLS_REF = 8;
inline constexpr int ConnectedOutdoorDevice_OBJ_REF = 9;
}  // namespace OHJCombinationFld

// Cls_OICombination (114)
namespace OICombinationFld {
inline constexpr int ID = 0;
inline constexpr int IndoorUnit_CLS_REF = 1;
inline constexpr int IndoorUnit_OBJ_REF = 2;
inline constexpr int ConnectedOutdoorDevice_CLS_REF = 3;
inline constexpr int ConnectedOutdoorDevice_OBJ_REF = 4;
}  // namespace OICombinationFld

// Cls_OutCombination (117)
namespace OutCombinationFld {
inline constexpr int ID = 0;
// The counterpart for the unit above is at 5, not next to this one.
inline constexpr int MaxHeightDiffOUBelow = 1;
inline constexpr int CapIndex = 2;
inline constexpr int Combination = 3;
inline constexpr int ExtraRefrigerantCharge = 4;
inline constexpr int MaxHeightDiffOUAbove = 5;
inline constexpr int OutdoorUnit_CLS_REF = 6;
inline constexpr int OutdoorUnit_OBJ_REF = 7;
}  // namespace OutCombinationFld

// Cls_OutDocumentation (118)
namespace OutDocumentationFld {
inline constexpr int ID = 0;
// Starts at 12, after OutdoorDocumentationFld ends at 11. The ducted block repeats the same five
// ratings in another order, so a fixed offset fails: Nonducted_COP_47F + 5 is 17, which is
// Ducted_IEER, while Ducted_COP_47F is 19.
inline constexpr int Nonducted_COP_47F = 12;
inline constexpr int Nonducted_IEER = 13;
inline constexpr int Nonducted_SCHE = 14;
inline constexpr int Nonducted_COP_17F = 15;
inline constexpr int Nonducted_EER = 16;
inline constexpr int Ducted_IEER = 17;
inline constexpr int Ducted_EER = 18;
inline constexpr int Ducted_COP_47F = 19;
inline constexpr int Ducted_SCHE = 20;
inline constexpr int Ducted_COP_17F = 21;
}  // namespace OutDocumentationFld

// Cls_OutdoorUnit (119)
namespace OutdoorUnitFld {
inline constexpr int ID = 0;
// Starts at 43, right after ConnectedOutdoorDeviceFld ends at 42. The numbers before it are filled
// without a gap by DeviceFld (1 to 7), OutdoorDeviceFld (8 to 39) and ConnectedOutdoorDeviceFld
// (40 to 42).
inline constexpr int SupportsHighCombPerc = 43;
// The four nominal temperatures are scattered: indoor heating 44, ambient cooling 47, ambient
// heating 49, indoor cooling 50.
inline constexpr int NomIndoorTempHeating = 44;
inline constexpr int MaxActualLength = 45;
inline constexpr int MaxLastBranchToIndoor = 46;
inline constexpr int NomAmbientTempCooling = 47;
inline constexpr int MaxPipingDiff = 48;
inline constexpr int NomAmbientTempHeating = 49;
inline constexpr int NomIndoorTempCooling = 50;
inline constexpr int HeightDiffSizeUpMainOUAbove = 51;
inline constexpr int MaxConnRatio = 52;
inline constexpr int HeightDiffSizeUpMainOUBelow = 53;
inline constexpr int SingleUseable = 54;
inline constexpr int MaxTotalRefrigCharge = 55;
inline constexpr int LengthForSizeUpOthers = 56;
inline constexpr int MinAutoRechargeConnectionRatio = 57;
inline constexpr int AutoRecharge = 58;
inline constexpr int MaxFirstBranchToIndoor = 59;
inline constexpr int AdjIndoors = 60;
inline constexpr int GasPipes = 61;
inline constexpr int LiquidPipes = 62;
inline constexpr int MaxIndoorUnits = 63;
inline constexpr int IsDefault = 64;
// Separate from MaxActualLength at 45 and MaxTotalPipingLength at 69, so a change to one length
// limit leaves the other two as they were.
inline constexpr int MaxLength = 65;
inline constexpr int BaseCharge = 66;
inline constexpr int LengthForSizeUpMain = 67;
inline constexpr int OilEqualizingPipe = 68;
inline constexpr int MaxTotalPipingLength = 69;
// Its maximum is at 52. The limits with Allowed in their names, at 88 and 89, are further fields
// and do not replace this one.
inline constexpr int MinConnRatio = 70;
inline constexpr int LiquidPipeSide = 71;
inline constexpr int DischargePipes = 72;
inline constexpr int Horsepower = 73;
inline constexpr int LiquidPipeXY = 74;
inline constexpr int FUEquivalentLength = 75;
inline constexpr int FUMaxDistance = 76;
inline constexpr int HighPressureEqualizingPipe = 77;
inline constexpr int MinIndoorUnits = 78;
inline constexpr int MinRatioTechnicalCooling = 79;
inline constexpr int MaxRatioTechnicalCooling = 80;
inline constexpr int MaxLevelDiffAboveTechnicalCooling = 81;
inline constexpr int MaxLevelDiffBelowTechnicalCooling = 82;
inline constexpr int MayConnectToVentilationDevices = 83;
inline constexpr int MaxClosePipingKits = 84;
inline constexpr int LengthCorrectionCooling = 85;
inline constexpr int LengthCorrectionHeating = 86;
inline constexpr int AllowTechnicalCooling = 87;
inline constexpr int MinAllowedDXConnRatio = 88;
inline constexpr int MinAllowedTotalConnRatio = 89;
inline constexpr int RequiresHydrobox = 90;
inline constexpr int MaxCoolingOnlyIU = 91;
// Last own field. OutdoorUnitWaterCooledFld starts at 93, so appending a field here means
// renumbering that namespace as well.
inline constexpr int DefaultTE = 92;
}  // namespace OutdoorUnitFld

// Cls_OutOption (120)
namespace OutOptionFld {
inline constexpr int ID = 0;
}  // namespace OutOptionFld

// Cls_Polynomial (121)
namespace PolynomialFld {
inline constexpr int ID = 0;
// The coefficients are not stored in numeric order, so a loop must not compute A0 + i. A0 is 11,
// so A0 + 1 is 12, past the end of this table's fields, while A1 is 10. Use a lookup array of
// these constants when iterating.
inline constexpr int A4 = 1;
inline constexpr int A3 = 2;
inline constexpr int A5 = 3;
inline constexpr int A7 = 4;
inline constexpr int A6 = 5;
inline constexpr int A2 = 6;
inline constexpr int Select1 = 7;
inline constexpr int Type = 8;
inline constexpr int Select2 = 9;
inline constexpr int A1 = 10;
inline constexpr int A0 = 11;
}  // namespace PolynomialFld

// Cls_PowerSupply (122)
namespace PowerSupplyFld {
inline constexpr int ID = 0;
inline constexpr int Range = 1;
inline constexpr int Voltage = 2;
inline constexpr int PhaseNames = 3;
// The capital letter matters, since the lower-case spelling is a C++ keyword and could not be used
// as a name.
inline constexpr int Default = 4;
inline constexpr int Name = 5;
inline constexpr int Deleted = 6;
inline constexpr int Frequency = 7;
inline constexpr int Phases = 8;
}  // namespace PowerSupplyFld

// Cls_RefChargeCoefficient (127)
namespace RefChargeCoefficientFld {
inline constexpr int ID = 0;
// Each row ties one coefficient to a Diameter and a RefChargeScheme, so both references are needed
// to tell which case the value applies to.
inline constexpr int Coefficient = 1;
inline constexpr int Diameter_CLS_REF = 2;
inline constexpr int Diameter_OBJ_REF = 3;
inline constexpr int RefChargeScheme_CLS_REF = 4;
inline constexpr int RefChargeScheme_OBJ_REF = 5;
}  // namespace RefChargeCoefficientFld

// Cls_Refrigerant (128)
namespace RefrigerantFld {
inline constexpr int ID = 0;
inline constexpr int Rank = 1;
// Deleted comes before Name here, as in RefChargeSchemeFld and GlycolFld; in PipeDefinitionFld,
// HeaderJointFld and DeviceFld it comes after.
inline constexpr int Deleted = 2;
inline constexpr int Name = 3;
}  // namespace RefrigerantFld

// Cls_Hux (144)
namespace HuxFld {
inline constexpr int ID = 0;
// Starts at 8, the same start as BSBoxFld, with 1 to 7 left to inherited fields.
inline constexpr int MaxAirflow = 8;
inline constexpr int MinAirflow = 9;
inline constexpr int NomHumidity = 10;
inline constexpr int NomAirflow = 11;
inline constexpr int Type = 12;
inline constexpr int DuctDiam = 13;
inline constexpr int Series = 14;
// TempLow and TempHigh are not neighbours: RH lies between them at 16.
inline constexpr int TempLow = 15;
inline constexpr int RH = 16;
inline constexpr int TempHigh = 17;
inline constexpr int MinTempFanOnly = 18;
inline constexpr int MaxTempFanOnly = 19;
inline constexpr int CSupplyAirTemp = 20;
inline constexpr int HSupplyAirTemp = 21;
}  // namespace HuxFld

// Cls_HuxDocumentation (145)
namespace HuxDocumentationFld {
inline constexpr int ID = 0;
}  // namespace HuxDocumentationFld

// Cls_HuxOption (146)
namespace HuxOptionFld {
inline constexpr int ID = 0;
}  // namespace HuxOptionFld

// Cls_Device (162)
namespace DeviceFld {
inline constexpr int ID = 0;
// Together with the ID, this table fills 0 to 7. BSBoxFld, HuxFld, OutdoorDeviceFld and
// IndoorDeviceFld all begin their own fields at 8. A new field here moves the start of each table
// that inherits from it, and of the tables further down the chain.
inline constexpr int ReleaseStatus = 1;
inline constexpr int GroupName = 2;
inline constexpr int Name = 3;
inline constexpr int Deleted = 4;
inline constexpr int ProductFamily = 5;
inline constexpr int Visualization_CLS_REF = 6;
inline constexpr int Visualization_OBJ_REF = 7;
}  // namespace DeviceFld

// Cls_DeviceOption (163)
namespace DeviceOptionFld {
inline constexpr int ID = 0;
inline constexpr int Type = 1;
inline constexpr int Name = 2;
inline constexpr int Width = 3;
inline constexpr int ReleaseStatus = 4;
inline constexpr int Value = 5;
inline constexpr int Depth = 6;
inline constexpr int Deleted = 7;
inline constexpr int Description = 8;
inline constexpr int MCA = 9;
inline constexpr int Height = 10;
// Last position of the table, 11; a table that inherits from it has its first own field at 12.
inline constexpr int NeedOneOfType = 11;
}  // namespace DeviceOptionFld

// Cls_DevOptCombination (164)
namespace DevOptCombinationFld {
inline constexpr int ID = 0;
inline constexpr int IsPreferred = 1;
inline constexpr int NrRequired = 2;
inline constexpr int IsStandard = 3;
inline constexpr int Device_CLS_REF = 4;
inline constexpr int Device_OBJ_REF = 5;
inline constexpr int DeviceOption_CLS_REF = 6;
inline constexpr int DeviceOption_OBJ_REF = 7;
}  // namespace DevOptCombinationFld

// Cls_DevPSAllowed (165)
namespace DevPSAllowedFld {
inline constexpr int ID = 0;
// The value belongs to the combination of a Device and a PowerSupply, whose references follow at 2
// to 5.
inline constexpr int Fuses = 1;
inline constexpr int Device_CLS_REF = 2;
inline constexpr int Device_OBJ_REF = 3;
inline constexpr int PowerSupply_CLS_REF = 4;
inline constexpr int PowerSupply_OBJ_REF = 5;
}  // namespace DevPSAllowedFld

// Cls_DeviceDocumentation (166)
namespace DeviceDocumentationFld {
inline constexpr int ID = 0;
inline constexpr int Depth = 1;
inline constexpr int Weight = 2;
inline constexpr int Height = 3;
inline constexpr int Width = 4;
inline constexpr int Device_CLS_REF = 5;
// Ends the table at 6, which is why documentation tables with more fields, such as
// OutdoorDocumentationFld, start at 7.
inline constexpr int Device_OBJ_REF = 6;
}  // namespace DeviceDocumentationFld

// Cls_OutdoorDocumentation (167)
namespace OutdoorDocumentationFld {
inline constexpr int ID = 0;
inline constexpr int Side = 7;
inline constexpr int Front = 8;
inline constexpr int Back = 9;
inline constexpr int SoundPressure = 10;
inline constexpr int SoundPower = 11;
}  // namespace OutdoorDocumentationFld

// Cls_OutdoorDevice (168)
namespace OutdoorDeviceFld {
inline constexpr int ID = 0;
inline constexpr int HMinITemp = 8;
inline constexpr int HMaxITemp = 9;
inline constexpr int HMinOTemp = 10;
inline constexpr int CMaxOTemp = 11;
inline constexpr int CMinITemp = 12;
inline constexpr int CMaxITemp = 13;
inline constexpr int CMinOTemp = 14;
// Separated from HMinOTemp at 10 by the C limits, although the two HxxxITemp limits at 8 and 9 are
// adjacent.
inline constexpr int HMaxOTemp = 15;
inline constexpr int Family = 16;
inline constexpr int Series = 17;
inline constexpr int HIndLowerLimit = 18;
inline constexpr int CIndUpperLimit = 19;
inline constexpr int CIndLowerLimit = 20;
inline constexpr int HIndUpperLimit = 21;
// The four groups of corner values do not share one order. CDInd and HDInd both run UR, LL, LR, UL
// and lie 8 apart, so CDIndUR 26 matches HDIndUR 34. For the Out groups that offset fails: CDOutUL
// + 8 is 32, which is HDOutLR.
inline constexpr int HDOutUR = 22;
inline constexpr int CDOutLL = 23;
inline constexpr int CDOutUL = 24;
inline constexpr int CDOutLR = 25;
inline constexpr int CDIndUR = 26;
inline constexpr int CDIndLL = 27;
inline constexpr int CDIndLR = 28;
inline constexpr int CDIndUL = 29;
inline constexpr int CDOutUR = 30;
inline constexpr int HDOutLL = 31;
inline constexpr int HDOutLR = 32;
inline constexpr int HDOutUL = 33;
inline constexpr int HDIndUR = 34;
inline constexpr int HDIndLL = 35;
inline constexpr int HDIndLR = 36;
inline constexpr int HDIndUL = 37;
inline constexpr int Refrigerant_CLS_REF = 38;
inline constexpr int Refrigerant_OBJ_REF = 39;
}  // namespace OutdoorDeviceFld

// Cls_IndoorDevice (169)
namespace IndoorDeviceFld {
inline constexpr int ID = 0;
inline constexpr int LiquidPipeSide = 8;
inline constexpr int PipLiquid = 9;
inline constexpr int DrainPipeSide = 10;
inline constexpr int LiquidPipeXY = 11;
inline constexpr int PipDrainExt = 12;
inline constexpr int PipGas = 13;
inline constexpr int PipDrainInt = 14;
// The order is mirrored, low fan, low bypass, high bypass, high fan, so the step from fan to
// bypass is +1 for low and -1 for high.
inline constexpr int LowFan = 15;
inline constexpr int LowBypass = 16;
inline constexpr int HighBypass = 17;
inline constexpr int HighFan = 18;
inline constexpr int HasDucting = 19;
inline constexpr int DrainPipeXY = 20;
inline constexpr int Series = 21;
inline constexpr int CapIndex = 22;
inline constexpr int CanBeRotated = 23;
inline constexpr int PlacementType = 24;
}  // namespace IndoorDeviceFld

// Cls_NolraPSAllowed (170)
namespace NolraPSAllowedFld {
inline constexpr int ID = 0;
// Starts at 6, directly after DevPSAllowedFld ends at 5.
inline constexpr int StartingCurrent = 6;
inline constexpr int RunningAmps = 7;
inline constexpr int MinVolts = 8;
inline constexpr int MaxVolts = 9;
inline constexpr int MCA = 10;
inline constexpr int MFA = 11;
}  // namespace NolraPSAllowedFld

// Cls_OMCombination (184)
namespace OMCombinationFld {
inline constexpr int ID = 0;
inline constexpr int Rank = 1;
inline constexpr int LiquidPipe = 2;
inline constexpr int GasPipe = 3;
inline constexpr int DischargePipe = 4;
inline constexpr int ConnectedOutdoorDevice_CLS_REF = 5;
inline constexpr int ConnectedOutdoorDevice_OBJ_REF = 6;
// A second, independent reference to the same kind of object as the one at 5 and 6; the 2 in the
// name is the only thing that tells them apart.
inline constexpr int ConnectedOutdoorDevice2_CLS_REF = 7;
inline constexpr int ConnectedOutdoorDevice2_OBJ_REF = 8;
}  // namespace OMCombinationFld

// Cls_Visualization (191)
namespace VisualizationFld {
inline constexpr int ID = 0;
inline constexpr int SmallImage = 1;
inline constexpr int LargeImage = 2;
inline constexpr int DeviceClassID = 3;
inline constexpr int DeviceFamily = 4;
// Describes the image at 2 although it is stored three places later; the table declares no such
// type field for SmallImage.
inline constexpr int LargeImageType = 5;
inline constexpr int Name = 6;
}  // namespace VisualizationFld

// Cls_OutdoorUnitWaterCooled (194)
namespace OutdoorUnitWaterCooledFld {
inline constexpr int ID = 0;
// Continues OutdoorUnitFld, which ends at 92. The table runs to 96, the highest position in this
// header, so a complete record has 97 fields counting the ID.
inline constexpr int DrainDiam = 93;
inline constexpr int InletWaterDiam = 94;
inline constexpr int OutletWaterDiam = 95;
inline constexpr int IsGeothermal = 96;
}  // namespace OutdoorUnitWaterCooledFld

// Cls_WaterFlowHeadLoss (211)
namespace WaterFlowHeadLossFld {
inline constexpr int ID = 0;
inline constexpr int HeadLoss = 1;
inline constexpr int WaterFlow = 2;
}  // namespace WaterFlowHeadLossFld

// Cls_StrainerPressureDrop (212)
namespace StrainerPressureDropFld {
inline constexpr int ID = 0;
// Starts at 12 with the maximum before the minimum. PolynomialFld, TabularFld and DeviceOptionFld
// all end at 11, so the start number alone does not show which table the inherited fields come
// from.
inline constexpr int WfrMax = 12;
inline constexpr int WfrMin = 13;
inline constexpr int OutOption_CLS_REF = 14;
inline constexpr int OutOption_OBJ_REF = 15;
}  // namespace StrainerPressureDropFld

// Cls_RefChargeScheme (237)
namespace RefChargeSchemeFld {
inline constexpr int ID = 0;
inline constexpr int Deleted = 1;
inline constexpr int Name = 2;
inline constexpr int HRChargeMultiplier = 3;
}  // namespace RefChargeSchemeFld

// Cls_ConnectedOutdoorDevice (298)
namespace ConnectedOutdoorDeviceFld {
inline constexpr int ID = 0;
// Starts at 40, after OutdoorDeviceFld ends at 39. IndoorUnitFld has an ExtraCharge too, at 37,
// which is a different field.
inline constexpr int ExtraCharge = 40;
inline constexpr int RefChargeScheme_CLS_REF = 41;
inline constexpr int RefChargeScheme_OBJ_REF = 42;
}  // namespace ConnectedOutdoorDeviceFld

// Cls_PipeHeatLoss (314)
namespace PipeHeatLossFld {
inline constexpr int ID = 0;
inline constexpr int AmbientTemp = 1;
// Cooling and heating have separate factors for the same AmbientTemp, so pick the one for the
// operating mode.
inline constexpr int CoolingCorrFactor = 2;
inline constexpr int HeatingCorrFactor = 3;
}  // namespace PipeHeatLossFld

// Cls_GeoCorrection (330)
namespace GeoCorrectionFld {
inline constexpr int ID = 0;
// In both numbered pairs the 2 comes before the 1: Height2 is at 1 and Height1 at 2,
// MaxPipeLength2 at 3 and MaxPipeLength1 at 4. The digit in the name is not the position.
inline constexpr int Height2 = 1;
inline constexpr int Height1 = 2;
inline constexpr int MaxPipeLength2 = 3;
inline constexpr int MaxPipeLength1 = 4;
inline constexpr int EWT = 5;
inline constexpr int OutdoorUnitWaterCooled_CLS_REF = 6;
inline constexpr int OutdoorUnitWaterCooled_OBJ_REF = 7;
}  // namespace GeoCorrectionFld

// Cls_Tabular (331)
namespace TabularFld {
inline constexpr int ID = 0;
inline constexpr int Type = 1;
inline constexpr int Te = 2;
inline constexpr int Select = 3;
inline constexpr int Generic = 4;
// Columns are not stored in sequence: after Col1 at 5 come Col6, Col7 and Col5, then Col2 to Col4
// at 9 to 11. Col1 + 1 is therefore Col6, not Col2.
inline constexpr int Col1 = 5;
inline constexpr int Col6 = 6;
inline constexpr int Col7 = 7;
inline constexpr int Col5 = 8;
inline constexpr int Col2 = 9;
inline constexpr int Col3 = 10;
inline constexpr int Col4 = 11;
}  // namespace TabularFld

// Cls_OutTabularCap (332)
namespace OutTabularCapFld {
inline constexpr int ID = 0;
// Takes 12, so the OutdoorUnit reference moves to 13 and 14, whereas OutLengthCorrectionFld has it
// at 12 and 13.
inline constexpr int RACorrection = 12;
inline constexpr int OutdoorUnit_CLS_REF = 13;
inline constexpr int OutdoorUnit_OBJ_REF = 14;
}  // namespace OutTabularCapFld

// Cls_OutTabularCapWaterCooled (333)
namespace OutTabularCapWaterCooledFld {
inline constexpr int ID = 0;
// Follows the last field of OutTabularCapFld, 14, so a field added there would move this one.
inline constexpr int WFR = 15;
}  // namespace OutTabularCapWaterCooledFld

// Cls_OutLengthCorrection (334)
namespace OutLengthCorrectionFld {
inline constexpr int ID = 0;
inline constexpr int OutdoorUnit_CLS_REF = 12;
inline constexpr int OutdoorUnit_OBJ_REF = 13;
}  // namespace OutLengthCorrectionFld

// Cls_IndTabularCap (335)
namespace IndTabularCapFld {
inline constexpr int ID = 0;
// Same positions as the reference in OutLengthCorrectionFld, but this one leads to an IndoorUnit;
// code shared by both tables must know which table it reads.
inline constexpr int IndoorUnit_CLS_REF = 12;
inline constexpr int IndoorUnit_OBJ_REF = 13;
}  // namespace IndTabularCapFld

// Cls_Glycol (337)
namespace GlycolFld {
inline constexpr int ID = 0;
inline constexpr int Deleted = 1;
inline constexpr int Name = 2;
}  // namespace GlycolFld

// Cls_CentralOption (341)
namespace CentralOptionFld {
inline constexpr int ID = 0;
}  // namespace CentralOptionFld

// Cls_CentralDocumentation (342)
namespace CentralDocumentationFld {
inline constexpr int ID = 0;
// Starts at 7, the same start as the other documentation tables with own fields after
// DeviceDocumentationFld. DeviceFld has its own Visualization reference at 6 and 7, so 7 is the
// class half here but the object half there.
inline constexpr int Visualization_CLS_REF = 7;
inline constexpr int Visualization_OBJ_REF = 8;
}  // namespace CentralDocumentationFld
