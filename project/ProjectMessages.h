#pragma once
// The numbered messages of the project model (texts in base/messages/tammsg.txt) and the
// way the model shows them: through the object database's message seam, which the program
// bridges to its message boxes at start-up (the owner window is the message service's
// choice). The model itself never opens a window.

#include <QString>
#include <QStringList>

#include "db/DbMessages.h"

// (The kinds of device, such as "Indoor unit", are the catalogue's: CatalogMsg.)
namespace ProjectMsg {
// The water side of water-cooled systems (texts of the dialog-form list,
// base/messages/dlgform.txt).
inline constexpr int Drain = 7;                 // "Drain"
inline constexpr int FlowSwitch = 8;            // "Obligatory field supplied flow switch"
inline constexpr int Inlet = 9;                 // "Inlet"
inline constexpr int Outlet = 10;               // "Outlet"
inline constexpr int Strainer = 11;             // "Strainer"
inline constexpr int StrainerFieldSupply = 12;  // "Strainer, field supply"
// "No Corvane strainer option selected, currently field supply required"
inline constexpr int NoStrainerOption = 13;
// "The maximum inlet water temperature cannot exceed $1 when using fresh air treatment units"
inline constexpr int MaxInletWaterTemp = 15;

inline constexpr int CI = 10321;               // "CI"
inline constexpr int MustBeConnected = 10385;  // "$1 must be connected to an outdoor unit"
inline constexpr int Project = 10501;          // "Project"
inline constexpr int ControlGroup = 10490;     // "Control group"
// "$1 is out of range ($2) and is not used in the calculations"
inline constexpr int ValueOutOfRange = 10526;
// "The device catalogue could not be read completely at start-up (step: $1; $2). ..."
inline constexpr int CatalogCacheFailed = 10527;

// The messages of the selection and the system checks, in the order of their numbers.
// "Maximum connection ratio when using this indoor unit $1%"
inline constexpr int MaxRatioWithIndoor = 10095;
// "Maximum $1% of these indoor units can be mixed with regular indoor units"
inline constexpr int MaxMixedShare = 10096;
// "The height difference $1 of the outdoor unit placed above the indoor units exceeds $2"
inline constexpr int HeightAboveExceeded = 10367;
// "The height difference $1 of the outdoor unit placed below the indoor units exceeds $2"
inline constexpr int HeightBelowExceeded = 10368;
// "Velant air curtains cannot be connected directly to a heat recovery unit. Connect to a BS-b ..."
inline constexpr int AirCurtainOnHeatRecovery = 10378;
inline constexpr int BSBoxNeedsBrakel = 10379;  // "BS-box $1 must be connected to a Brakel"
// "$2 is not a heat recovery unit. Cannot connect $1"
inline constexpr int NotHeatRecovery = 10380;
// "$1 cannot be connected to outdoor units of series/family $2"
inline constexpr int SeriesCannotConnect = 10381;
inline constexpr int RatioMustExceed = 10384;  // "Connection ratio of $1 must be larger than $2%"
inline constexpr int NeedsOneIndoor = 10386;   // "At least one indoor unit must be connected to $1"
inline constexpr int NeedsIndoors = 10387;     // "At least $1 indoor units must be connected to $2"
// "The indoor unit is no longer connected to the remote controller of another device"
inline constexpr int SharedControllerLost = 10389;
// "The geothermal unit cannot be used with a height difference of $1 and cooling inlet T $2"
inline constexpr int GeothermalHeight = 10390;
// "The equivalent length ($3) exceeds the maximum ($4) for the geothermal unit used with a ..."
inline constexpr int GeothermalLength = 10391;
inline constexpr int HeaderFull = 10392;  // "Cannot connect more than $1 devices to this header"
// "No Brakel with connection index $2 found that can be combined with device $1"
inline constexpr int NoBrakelForIndex = 10395;
// "$2 is a heating only unit. Cannot give cooling capacity to $1"
inline constexpr int HeatingOnlyUnit = 10399;
// "$2 is a cooling only unit. Cannot give heating capacity to $1"
inline constexpr int CoolingOnlyUnit = 10400;
// "Indoor units connected directly to a heat recovery unit operate in cooling only mode. Conne ..."
inline constexpr int CoolingOnlyOnHeatRecovery = 10401;
// "Indoor units cannot be connected directly to heat recovery unit $1. Connect to a BS-box to ..."
inline constexpr int NoDirectHeatRecovery = 10402;
// "The maximum connection ratio for indoor unit $1 is $2%"
inline constexpr int MaxRatioOfIndoor = 10403;
// "The indoor unit is used outside the operation range for cooling"
inline constexpr int OutsideCoolingRange = 10404;
// "The indoor unit is used outside the operation range for heating"
inline constexpr int OutsideHeatingRange = 10405;
// "The indoor unit is connected to a different device while using a shared remote controller"
inline constexpr int SharedControllerOtherDevice = 10406;
// "The indoor unit is used outside the capacity table range for cooling"
inline constexpr int OutsideCoolingTable = 10408;
// "The indoor unit is used outside the capacity table range for heating"
inline constexpr int OutsideHeatingTable = 10409;
// "The manually entered piping lengths contain errors. See piping diagram"
inline constexpr int ManualLengthErrors = 10411;
// "Can only use $1 BS-box pipe closing kit(s) in combination with $2"
inline constexpr int ClosingKitLimit = 10412;
// "The connection ratio of all indoor units operating in cooling only cannot exceed $1%"
inline constexpr int CoolingOnlyRatioExceeded = 10413;
// "The connection ratio of all direct expansion devices connected to $1 cannot exceed $2%"
inline constexpr int DirectExpansionRatioExceeded = 10414;
// "Maximum distance from first branch to indoor units $1 exceeded"
inline constexpr int MaxDistanceExceeded = 10415;
// "The connection ratio of all hydroboxes connected to $1 cannot exceed $2%"
inline constexpr int HydroboxRatioExceeded = 10416;
inline constexpr int MaxIndoorCount = 10417;  // "Can only connect $1 indoor units to $2"
// "The connected ventilation devices can only be mixed with regular indoor units for maximum $ ..."
inline constexpr int VentilationMixLimit = 10418;
inline constexpr int MaxPipingLengthExceeded = 10419;  // "Maximum piping length $1 exceeded"
// "Only $1 indoor units can be connected to the remote controller of $2"
inline constexpr int ControllerIndoorLimit = 10420;
// "The minimum connection ratio for putting the outdoor unit $1 above an indoor unit is $2%."
inline constexpr int MinRatioAbove = 10421;
// "The minimum connection ratio for putting the outdoor unit $1 below an indoor unit is $2%."
inline constexpr int MinRatioBelow = 10422;
// "The connection ratio of all direct expansion devices connected to $1 must be at least $2%"
inline constexpr int DirectExpansionRatioBelow = 10423;
inline constexpr int NeedsHydroboxes = 10424;  // "At least $1 hydrobox(es) must be connected to $2"
// "The connected ventilation devices cannot be mixed with regular indoor units when combined w ..."
inline constexpr int VentilationNoMix = 10425;
// "Cannot connect other devices to the remote controller of $1"
inline constexpr int ControllerNoOthers = 10431;
// "No indoor units with series/family $1 can be connected to $2"
inline constexpr int NoIndoorForDevice = 10432;
// "No indoor units with series/family $1 can provide a sensible cooling capacity of $2"
inline constexpr int NoIndoorForSensible = 10433;
// "No indoor units with series/family $1 can provide a total cooling capacity of $2"
inline constexpr int NoIndoorForTotal = 10434;
// "No indoor units with series/family $1 can provide a heating capacity of $2"
inline constexpr int NoIndoorForHeating = 10435;
inline constexpr int NoModelSelected = 10436;  // "No model selected for $1"
// "There is no next indoor unit with a remote controller"
inline constexpr int NoNextController = 10437;
// "No outdoor units available with series $1 and family $2"
inline constexpr int NoOutdoorForSeries = 10438;
// "There is no previous indoor unit with a remote controller"
inline constexpr int NoPreviousController = 10439;
inline constexpr int NoCommonOptions = 10442;  // "There are no options common to the device models"
inline constexpr int NoModelForOptions = 10443;   // "No model for $1, cannot select options"
inline constexpr int OptionTypeRequired = 10444;  // "Device must have an option of type '$1'"
// "No BS-boxes of series $1 can be combined with $2"
inline constexpr int NoBSBoxForSeries = 10445;
// "Largest connection index $2 for $1 exceeded. Connect some indoor units to another outdoor unit"
inline constexpr int MaxConnectionIndexExceeded = 10448;
inline constexpr int NoVentilation = 10449;      // "Ventilation devices cannot be connected to $1"
inline constexpr int CapacityErrorCode = 10450;  // "Error code $1 in capacity calculation"
// "The evaporating temperature is outside the range for this outdoor unit"
inline constexpr int EvaporatingOutOfRange = 10451;
// "The water flow rate is outside the range for this outdoor unit"
inline constexpr int WaterFlowOutOfRange = 10452;
inline constexpr int BrakelNotSelected = 10454;  // "Some Brakel models could not be selected"
// "$1: Please remove the remote controller from the selected options first"
inline constexpr int RemoveControllerOption = 10456;
// "Hux devices and devices connected via an option board must be added directly to the outdoor ..."
inline constexpr int AddToOutdoorUnit = 10458;
// "The connection ratio of the outdoor connected to indoor units used for technical cooling mu ..."
inline constexpr int TechCoolingRatio = 10459;
// "The maximum level difference may not exceed $1, for $2 above its indoor units when used for ..."
inline constexpr int TechCoolingHeightAbove = 10460;
// "The maximum level difference may not exceed $1, for $2 below its indoor units when used for ..."
inline constexpr int TechCoolingHeightBelow = 10461;
// "$1 operating in technical cooling must be connected to a BS-box"
inline constexpr int TechCoolingNeedsBSBox = 10462;
inline constexpr int NoTechCooling = 10463;  // "Outdoor unit $1 does not allow technical cooling"
inline constexpr int RuxNeedsController = 10464;  // "A Rux device must have a remote controller"
// "A Rux device must be connected to the same BS-box as the indoor unit whose remote controlle ..."
inline constexpr int RuxSameBSBox = 10465;
// "The actual length ($1) from the first branch to the last branch exceeds $3 for $2. The inte ..."
inline constexpr int BranchLengthSizedUp = 10469;
// "The maximum equivalent length ($1) exceeds $2. The main pipe is sized up"
inline constexpr int EquivalentLengthSizedUp = 10470;
// "The maximum height difference between the outdoor unit and an indoor unit placed below it ( ..."
inline constexpr int HeightBelowSizedUp = 10471;
// "Using options of $1 as default. Some options may be lost. Continue?"
inline constexpr int UseOptionsAsDefault = 10485;
// "Centralized controllers were designed with a different database. Some selected controller m ..."
inline constexpr int ControllersDiscarded = 10518;
// "The piping diagram does not contain piping lengths"
inline constexpr int NoPipingLengths = 10519;
// "Please pay the necessary attention to the comfort level in heating mode if you make selecti ..."
inline constexpr int HeatingComfortAbove = 10521;
// "The indoor unit is connected to a different BS-box while using a shared remote controller"
inline constexpr int SharedControllerOtherBSBox = 10522;
// "The room temperature cannot be controlled by a Rux device"
inline constexpr int RuxNoRoomControl = 10525;
inline constexpr int CalculationFailed = 10529;  // "The calculation of $1 failed: $2"

// The lines of the calculation details (capacities, lengths, the system's limits).
inline constexpr int ActualLength = 10020;           // "Actual length $1"
inline constexpr int BSBoxEquivalentLength = 10021;  // "BS-box equivalent piping length $1"
inline constexpr int BypassFactor = 10022;           // "Bypass factor $1"
inline constexpr int OutdoorTotalIndex = 10023;      // "Total connection index outdoor $1"
inline constexpr int FanSpeed = 10024;               // "Fan speed $1"
inline constexpr int FreezeUpFactor = 10025;         // "Freeze up correction factor $1"
inline constexpr int IndoorConditions = 10027;  // "Indoor conditions DBT $1, relative humidity $2%"
inline constexpr int LengthFactor = 10028;      // "Length correction factor $1"
// "Outdoor conditions DBT $1, relative humidity $2%"
inline constexpr int OutdoorConditions = 10029;
inline constexpr int OutdoorCoolingCapacity = 10030;  // "Cooling capacity outdoor $1"
inline constexpr int OutdoorHeatingCapacity = 10031;  // "Heating capacity outdoor $1"
// "Calculated sensible cooling capacity $1 = function of indoor conditions, total cooling capa ..."
inline constexpr int SensibleCoolingFormula = 10035;
// "Calculated total cooling capacity $1 = cooling cap outdoor * (cap index indoor / total cap ..."
inline constexpr int TotalCoolingFormula = 10038;
// "Calculated heating capacity $1 = heating cap outdoor * (cap index indoor / total cap index ..."
inline constexpr int HeatingFormulaFreezeUp = 10041;
// "Calculated heating capacity $1 = heating cap outdoor * (cap index indoor / total cap index ..."
inline constexpr int HeatingFormula = 10043;
inline constexpr int InputDiameters = 10044;          // "Connection diameters input pipes $1"
inline constexpr int OutputDiameters = 10045;         // "Connection diameters output pipes $1"
inline constexpr int EquivalentLength = 10046;        // "Equivalent length $1"
inline constexpr int DistanceToFunctionUnit = 10047;  // "distance to function unit $1"
inline constexpr int FunctionUnitEquivalentLength = 10048;  // "function unit equivalent length $1"
inline constexpr int LongestActualLengthOf = 10049;  // "Longest actual length in the system $1, $2"
// "Longest equivalent length in the system $1, $2"
inline constexpr int LongestEquivalentLengthOf = 10050;
// "Longest equivalent length in the system $1"
inline constexpr int LongestEquivalentLength = 10051;
// "Largest difference in length $1, between $2 and $3"
inline constexpr int LargestLengthDifference = 10052;
// "Longest actual length from indoor unit to first branch $1, $2"
inline constexpr int LongestToFirstBranchOf = 10053;
// "Longest actual length from indoor unit to first branch $1"
inline constexpr int LongestToFirstBranch = 10054;
inline constexpr int BrakelEquivalentLength = 10056;  // "Brakel equivalent piping length $1"
inline constexpr int MaxConnectionIndex = 10059;      // "Maximum connection index $1"
// "Maximum height difference between indoor units $1"
inline constexpr int MaxIndoorHeightDifference = 10060;
inline constexpr int MaxIndoorUnits = 10061;  // "Maximum number of indoor units $1"
inline constexpr int MinIndoorUnits = 10062;  // "Minimum number of indoor units $1"
// "Diameter of piping between outside branches $1"
inline constexpr int OutsideBranchDiameter = 10063;
inline constexpr int BendsLength = 10064;           // "$1 bends * $2 -> $3"
inline constexpr int PipeLength = 10075;            // "pipe length $1"
inline constexpr int TotalExtensionLength = 10080;  // "Total extension length of all pipes $1"
// "Indoor unit capacity calculated from outdoor ($1) ignored. Using smaller capacity calculate ..."
inline constexpr int OutdoorShareIgnored = 10084;
// "Outdoor unit placed $1 above the indoor units."
inline constexpr int OutdoorPlacedAbove = 10334;
// "Outdoor unit placed $1 below the indoor units."
inline constexpr int OutdoorPlacedBelow = 10335;
// "Outdoor unit placed at the same level as the indoor units."
inline constexpr int OutdoorPlacedLevel = 10336;

// The error list of manually entered piping lengths.
// "The equivalent length $2 from $1 to outdoor unit exceeds $3"
inline constexpr int EquivalentLengthExceeded = 10369;
// "The actual piping length $2 from $1 to outdoor unit exceeds $3"
inline constexpr int ActualLengthExceeded = 10370;
inline constexpr int ChargeExceeded = 10371;  // "The total refrigerant charge $1 exceeds $2"
// "The piping length $2 between $1 and the first branch exceeds $3"
inline constexpr int FirstBranchLengthExceeded = 10372;
// "The piping length $2 between $1 and the last branch exceeds $3"
inline constexpr int LastBranchLengthExceeded = 10373;
// "The difference between the longest and shortest distance from first branch to indoor unit ( ..."
inline constexpr int BranchDifferenceExceeded = 10374;
// "Some piping lengths are not filled in. See pipes marked in red on the piping diagram"
inline constexpr int LengthsMissing = 10375;
inline constexpr int TotalExtensionExceeded = 10377;  // "The total extension length $1 exceeds $2"

// The captions of entered values that a range check names, and "n/a".
inline constexpr int HeightDifference = 10098;          // "Height difference"
inline constexpr int RequiredHeatingCapacity = 10196;   // "Required heating capacity"
inline constexpr int RequiredSensibleCapacity = 10197;  // "Required sensible cooling capacity"
inline constexpr int RequiredTotalCapacity = 10198;     // "Required total cooling capacity"
// "Indoor conditions in cooling (dry bulb temp. / RH)"
inline constexpr int IndoorCoolingConditions = 10200;
inline constexpr int IndoorHeatingTemp = 10203;   // "Indoor temperature in heating"
inline constexpr int OutdoorCoolingTemp = 10211;  // "Outdoor temperature in cooling"
inline constexpr int OutdoorHeatingTemp = 10212;  // "Outdoor temperature in heating"
// "Largest distance from indoor unit to outdoor unit"
inline constexpr int LargestIndoorDistance = 10213;
inline constexpr int NotApplicable = 10259;  // "n/a"

// The names of the imperial and extra units the project adds to the unit lists.
inline constexpr int UnitCfh = 10502;         // "cfh"
inline constexpr int UnitCfm = 10503;         // "cfm"
inline constexpr int UnitCfs = 10504;         // "cfs"
inline constexpr int UnitM3PerMin = 10505;    // "m³/min"
inline constexpr int UnitFt = 10506;          // "ft"
inline constexpr int UnitBtuPerHour = 10507;  // "BTU/h"
inline constexpr int UnitTon = 10508;         // "Ton"
inline constexpr int UnitInchWater = 10509;   // "inch water"
inline constexpr int UnitKPa = 10510;         // "kPa"
inline constexpr int UnitKJPerKgC = 10511;    // "kJ/kg°C"
inline constexpr int UnitBtuPerLbF = 10512;   // "BTU/lb°F"
inline constexpr int UnitGphUK = 10513;       // "gph (uk)"
inline constexpr int UnitGphUS = 10514;       // "gph (us)"
inline constexpr int UnitGpmUK = 10515;       // "gpm (uk)"
inline constexpr int UnitGpmUS = 10516;       // "gpm (us)"
inline constexpr int UnitLPerMin = 10517;     // "l/min"
}  // namespace ProjectMsg

// The text of a message with its parameters.
inline QString ProjectText(int nMsg, const QStringList& params = {}) {
  return CTDbMessages::Text(nMsg, params);
}
// An error box; a question with Yes (true) and No.
inline void ShowProjectError(int nMsg, const QStringList& params = {}) {
  CTDbMessages::Error(nMsg, params);
}
inline bool AskProjectQuestion(int nMsg, const QStringList& params = {}) {
  return CTDbMessages::Question(nMsg, params);
}
