#pragma once
// The user's preferences: process-wide default values, one per registry value under the
// preferences key, read once at start-up and written back as a whole whenever the
// preferences are confirmed or a project or device stores its values as defaults.
//
// The values are model data; the preferences dialog (main window layer) shows and edits
// them. Registry: QSettings of organisation "Corvane", group
// "Hi-Nolra Selection/NolraTamber/Preferences"; the units in effect in its sub-group "Units".
// Reals are stored as the 8 bytes of an IEEE 754 double, integers and Booleans as 32-bit
// integers, texts as strings. A missing or unreadable value gives the default and never raises.

#include <QString>

class QSettings;

struct SPreferenceValues {
  int indCondType = 0;           // IND_COND_TYPE: 0 DBT / RH, 1 DBT / WBT
  int refrigerantClsID = 0;      // REFRIGERANT_CLS_ID
  int refrigerantObjID = 0;      // REFRIGERANT_OBJ_ID
  int glycolClsID = 0;           // GLYCOL_CLS_ID
  int glycolObjID = 0;           // GLYCOL_OBJ_ID
  QString ouGroup;               // OU_GROUP
  QString ouSeries;              // OU_SERIES
  int ouFamily = 0;              // OU_FAMILY (default 1 when read)
  QString ouSeriesAlt;           // OU_SERIES_ALT
  int ouFamilyAlt = 0;           // OU_FAMILY_ALT (default 1 when read)
  double ouCombPerc = 0;         // OU_COMBPERC (default 100 when read)
  QString iuFamily;              // IU_FAMILY
  int iuModel = 0;               // IU_MODEL
  int huxModel = 0;              // HUX_MODEL
  double coolRoomTemp = 24;      // COOL_ROOM_TEMP
  double coolRoomRH = 50;        // COOL_ROOM_RH
  double heatRoomTemp = 20;      // HEAT_ROOM_TEMP
  double heatRoomRH = 50;        // HEAT_ROOM_RH
  double coolOutTemp = 32;       // COOL_OUT_TEMP
  double coolOutRH = 50;         // COOL_OUT_RH
  double heatOutTemp = 0;        // HEAT_OUT_TEMP
  double heatOutRH = 50;         // HEAT_OUT_RH
  double coolLoadS = 2;          // COOL_LOAD_S, kW
  double coolLoadT = 2;          // COOL_LOAD_T, kW
  double heatLoad = 2;           // HEAT_LOAD, kW
  double ouPipingLength = 45;    // OU_PIPING_LENGTH, m
  double ouMaxDistToIU = 40;     // OU_MAX_DIST_TO_IU, m
  bool ouManualLengths = true;   // OU_MANUAL_LENGTHS: new systems take the diagram's lengths
  bool iuManualSelect = false;   // IU_MANUAL_SELECT
  double ouWFR = 96;             // OU_WFR, l/min
  double ouCoolInletT = 30;      // OU_COOL_INLET_T
  double ouHeatInletT = 30;      // OU_HEAT_INLET_T
  double ouGlycolPerc = 5;       // OU_GLYCOL_PERC
  QString dftPfxIU;              // DFT_PFX_IU (default "Ind " when read)
  QString dftPfxOU;              // DFT_PFX_OU (default "Out ")
  QString dftPfxBS;              // DFT_PFX_BS (default "BS ")
  QString dftPfxCtrlGroup;       // DFT_PFX_CTRL_GROUP (default message 10490 and a blank)
  bool capForMan = false;        // CAP_FOR_MAN
  int deviationIUCool = 0;       // DEVIATION_IU_COOL
  int deviationIUHeat = 0;       // DEVIATION_IU_HEAT
  bool allIUAddressed = true;    // ALL_IU_ADDRESSED
  bool canUseTechCool = false;   // CAN_USE_TECHCOOL (never read or written in data region 1)
  bool rptPiping = true;         // RPT_PIPING
  bool rptWiring = true;         // RPT_WIRING
  bool rptMatList = true;        // RPT_MATLIST
  bool rptPrices = false;        // RPT_PRICES
  bool rptModuleNames = false;   // RPT_MODULE_NAMES
  bool rptMatPerSys = false;     // RPT_MAT_PER_SYS
  bool rptPricesPerSys = false;  // RPT_PRICES_PER_SYS
  bool rptPipLim = false;        // RPT_PIP_LIM
  bool rptIUDetails = true;      // RPT_IUDETAILS
  bool rptOUDetails = true;      // RPT_OUDETAILS
  bool rptOptions = true;        // RPT_OPTIONS
  bool rptSummary = true;        // RPT_SUMMARY
  bool rptPipVert = true;        // RPT_PIP_VERT
  bool rptCC = true;             // RPT_CC
  bool rptCCConcept = true;      // RPT_CC_CONCEPT
  bool rptCCWiring = true;       // RPT_CC_WIRING
  bool rptCCCtrlPts = true;      // RPT_CC_CTRL_PTS
  bool rptCCDimDrw = true;       // RPT_CC_DIM_DRW
  bool rptDiversified = false;   // RPT_DIVERSIFIED
  bool rptReqCap = false;        // RPT_REQ_CAP
  bool rptCopEer = false;        // RPT_COP_EER (not read in data region 2, still written)
  bool rptDischarge = true;      // RPT_DISCHARGE
  double rptDTSuction = 18;      // RPT_DT_SUCTION
  double rptDTOutside = -15;     // RPT_DT_OUTSIDE
  QString rptDesName;            // RPT_DES_NAME
  QString rptDesEmail;           // RPT_DES_EMAIL
  QString rptDesTel;             // RPT_DES_TEL
  QString projectPath;           // PROJECT_PATH
  QString reportPath;            // REPORT_PATH
  // The outdoor capacity safety factors: in memory only, no registry value.
  int outDeviationCool = 0;
  int outDeviationHeat = 0;
};

class CTPreferences {
public:
  // The process-wide values.
  static SPreferenceValues& Values();
  // Every value back to its initial value (before any registry read).
  static void Reset();

  // The settings group of the preferences and its units sub-group, as registry paths.
  static QString RegistryKey();    // "Software\Corvane\Hi-Nolra Selection\NolraTamber\Preferences"
  static QString SettingsGroup();  // "Hi-Nolra Selection/NolraTamber/Preferences"

  // Reads every value (with the diagram options between OU_GLYCOL_PERC and DFT_PFX_IU),
  // then the units in effect; when the units sub-group did not exist and the catalogue's
  // data region is 2, the imperial units are selected.
  static void ReadRegistry();
  // Writes every value and the diagram options, then the units in effect. Answers whether
  // everything reached the settings file: false when the file cannot be written or its
  // status after the sync is an error; the values in memory stay as they are either way.
  static bool WriteRegistry();
  // The file the preferences are written to (for the message of a failed write).
  static QString SettingsFileName();

  // The catalogue's data region as the preferences use it; set by ReadRegistry from the
  // loaded catalogue. Tests may set it.
  static int DataRegion();
  static void SetDataRegion(int nRegion);

  // The range check of entered values that the preferences and the placement dialogs share:
  // true when nMin <= nValue <= nMax (a value off a bound only by the rounding of a unit
  // conversion is taken as the bound); otherwise message 5011 ("Range check error: '$1'.")
  // with the caption, " < " or " > " and the bound, converted into the current unit of
  // nUnit and followed by its name (a plain number for quantity 0, no unit), and false.
  static bool CheckFRange(const QString& szCaption, double nValue, double nMin, double nMax,
                          int nUnit);

  // Registry value helpers of the settings format above (also used by the diagram options).
  static double ReadReal(QSettings& s, const char* szName, double nDefault);
  static void WriteReal(QSettings& s, const char* szName, double nValue);
  static int ReadInteger(QSettings& s, const char* szName, int nDefault);
  static bool ReadBoolean(QSettings& s, const char* szName, bool bDefault);
  static QString ReadText(QSettings& s, const char* szName, const QString& szDefault);
};
