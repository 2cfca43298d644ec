#include "project/Preferences.h"

#include <QByteArray>
#include <QSettings>
#include <cstring>

#include "base/Units.h"
#include "catalog/DdbVersionInfo.h"
#include "db/DbMessages.h"
#include "project/DiagramOptions.h"
#include "project/ProjectMessages.h"

namespace {

SPreferenceValues& Store() {
  static SPreferenceValues values;
  return values;
}

int g_dataRegion = -1;  // -1: not noted yet, ask the catalogue

// Opens the organisation's settings; nullptr-like status checks are the caller's.
std::unique_ptr<QSettings> OpenSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("Corvane"));
}

}  // namespace

SPreferenceValues& CTPreferences::Values() { return Store(); }

void CTPreferences::Reset() { Store() = SPreferenceValues(); }

QString CTPreferences::RegistryKey() {
  return QStringLiteral("Software\\Corvane\\Hi-Nolra Selection\\NolraTamber\\Preferences");
}

QString CTPreferences::SettingsGroup() {
  return QStringLiteral("Hi-Nolra Selection/NolraTamber/Preferences");
}

int CTPreferences::DataRegion() {
  return g_dataRegion >= 0 ? g_dataRegion : Cls_DdbVersionInfo::GetRegion();
}

void CTPreferences::SetDataRegion(int nRegion) { g_dataRegion = nRegion; }

double CTPreferences::ReadReal(QSettings& s, const char* szName, double nDefault) {
  const QVariant v = s.value(QLatin1String(szName));
  if (!v.isValid()) return nDefault;
  const QByteArray bytes = v.toByteArray();
  if (v.typeId() != QMetaType::QByteArray || bytes.size() != int(sizeof(double))) return nDefault;
  double d = 0;
  std::memcpy(&d, bytes.constData(), sizeof d);
  return d;
}

void CTPreferences::WriteReal(QSettings& s, const char* szName, double nValue) {
  QByteArray bytes(int(sizeof nValue), '\0');
  std::memcpy(bytes.data(), &nValue, sizeof nValue);
  s.setValue(QLatin1String(szName), bytes);
}

int CTPreferences::ReadInteger(QSettings& s, const char* szName, int nDefault) {
  const QVariant v = s.value(QLatin1String(szName));
  if (!v.isValid()) return nDefault;
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  if (!ok || n < INT32_MIN || n > INT32_MAX) return nDefault;
  return static_cast<int>(n);
}

bool CTPreferences::ReadBoolean(QSettings& s, const char* szName, bool bDefault) {
  const QVariant v = s.value(QLatin1String(szName));
  if (!v.isValid()) return bDefault;
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  return ok ? n != 0 : bDefault;
}

QString CTPreferences::ReadText(QSettings& s, const char* szName, const QString& szDefault) {
  const QVariant v = s.value(QLatin1String(szName));
  if (!v.isValid() || v.typeId() != QMetaType::QString) return szDefault;
  return v.toString();
}

bool CTPreferences::CheckFRange(const QString& szCaption, double nValue, double nMin, double nMax,
                                int nUnit) {
  const bool below = !(nValue >= nMin);
  const bool above = nValue > nMax;
  if (!below && !above) return true;
  const double bound = below ? nMin : nMax;
  const auto unit = static_cast<U_RepUnit>(nUnit);
  const QString boundText = nUnit == U_None
                                ? QString::number(bound, 'g', 15)
                                : TU_Form::PutFmtDimensionedValue(bound, unit, 1, true).trimmed() +
                                      TU_Form::GetCurrentString(unit);
  CTDbMessages::Error(
      5011,
      QStringList{szCaption + (below ? QStringLiteral(" < ") : QStringLiteral(" > ")) + boundText});
  return false;
}

void CTPreferences::ReadRegistry() {
  const int region = DataRegion();
  SPreferenceValues& p = Store();
  bool unitsExist = false;
  std::unique_ptr<QSettings> settings = OpenSettings();
  QSettings& s = *settings;
  if (s.status() == QSettings::NoError) {
    s.beginGroup(SettingsGroup());
    p.indCondType = ReadInteger(s, "IND_COND_TYPE", 0);
    if (p.indCondType < 0 || p.indCondType > 1) p.indCondType = 0;
    p.refrigerantClsID = ReadInteger(s, "REFRIGERANT_CLS_ID", 0);
    p.refrigerantObjID = ReadInteger(s, "REFRIGERANT_OBJ_ID", 0);
    p.glycolClsID = ReadInteger(s, "GLYCOL_CLS_ID", 0);
    p.glycolObjID = ReadInteger(s, "GLYCOL_OBJ_ID", 0);
    p.ouGroup = ReadText(s, "OU_GROUP", QString());
    p.ouSeries = ReadText(s, "OU_SERIES", QString());
    p.ouFamily = ReadInteger(s, "OU_FAMILY", 1);
    p.ouSeriesAlt = ReadText(s, "OU_SERIES_ALT", QString());
    p.ouFamilyAlt = ReadInteger(s, "OU_FAMILY_ALT", 1);
    p.ouCombPerc = ReadReal(s, "OU_COMBPERC", 100);
    p.iuFamily = ReadText(s, "IU_FAMILY", QString());
    p.iuModel = ReadInteger(s, "IU_MODEL", 0);
    p.huxModel = ReadInteger(s, "HUX_MODEL", 0);
    p.coolRoomTemp = ReadReal(s, "COOL_ROOM_TEMP", p.coolRoomTemp);
    p.coolRoomRH = ReadReal(s, "COOL_ROOM_RH", p.coolRoomRH);
    p.heatRoomTemp = ReadReal(s, "HEAT_ROOM_TEMP", p.heatRoomTemp);
    p.heatRoomRH = ReadReal(s, "HEAT_ROOM_RH", p.heatRoomRH);
    p.coolOutTemp = ReadReal(s, "COOL_OUT_TEMP", p.coolOutTemp);
    p.coolOutRH = ReadReal(s, "COOL_OUT_RH", p.coolOutRH);
    p.heatOutTemp = ReadReal(s, "HEAT_OUT_TEMP", p.heatOutTemp);
    p.heatOutRH = ReadReal(s, "HEAT_OUT_RH", p.heatOutRH);
    p.coolLoadS = ReadReal(s, "COOL_LOAD_S", p.coolLoadS);
    p.coolLoadT = ReadReal(s, "COOL_LOAD_T", p.coolLoadT);
    p.heatLoad = ReadReal(s, "HEAT_LOAD", p.heatLoad);
    p.ouPipingLength = ReadReal(s, "OU_PIPING_LENGTH", p.ouPipingLength);
    p.ouMaxDistToIU = ReadReal(s, "OU_MAX_DIST_TO_IU", p.ouMaxDistToIU);
    p.ouManualLengths = ReadBoolean(s, "OU_MANUAL_LENGTHS", p.ouManualLengths);
    p.iuManualSelect = ReadBoolean(s, "IU_MANUAL_SELECT", p.iuManualSelect);
    p.ouWFR = ReadReal(s, "OU_WFR", p.ouWFR);
    p.ouCoolInletT = ReadReal(s, "OU_COOL_INLET_T", p.ouCoolInletT);
    p.ouHeatInletT = ReadReal(s, "OU_HEAT_INLET_T", p.ouHeatInletT);
    p.ouGlycolPerc = ReadReal(s, "OU_GLYCOL_PERC", p.ouGlycolPerc);
    CTDiagramOptions::ReadFromRegistry(s);
    p.dftPfxIU = ReadText(s, "DFT_PFX_IU", QStringLiteral("Ind "));
    p.dftPfxOU = ReadText(s, "DFT_PFX_OU", QStringLiteral("Out "));
    p.dftPfxBS = ReadText(s, "DFT_PFX_BS", QStringLiteral("BS "));
    p.dftPfxCtrlGroup =
        ReadText(s, "DFT_PFX_CTRL_GROUP", ProjectText(ProjectMsg::ControlGroup) + QLatin1Char(' '));
    p.capForMan = ReadBoolean(s, "CAP_FOR_MAN", p.capForMan);
    p.deviationIUCool = ReadInteger(s, "DEVIATION_IU_COOL", 0);
    p.deviationIUHeat = ReadInteger(s, "DEVIATION_IU_HEAT", 0);
    p.allIUAddressed = ReadBoolean(s, "ALL_IU_ADDRESSED", p.allIUAddressed);
    if (region == 1)
      p.canUseTechCool = false;
    else
      p.canUseTechCool = ReadBoolean(s, "CAN_USE_TECHCOOL", p.canUseTechCool);
    p.rptPiping = ReadBoolean(s, "RPT_PIPING", p.rptPiping);
    p.rptWiring = ReadBoolean(s, "RPT_WIRING", p.rptWiring);
    p.rptMatList = ReadBoolean(s, "RPT_MATLIST", p.rptMatList);
    p.rptPrices = ReadBoolean(s, "RPT_PRICES", p.rptPrices);
    p.rptModuleNames = ReadBoolean(s, "RPT_MODULE_NAMES", p.rptModuleNames);
    p.rptMatPerSys = ReadBoolean(s, "RPT_MAT_PER_SYS", p.rptMatPerSys);
    p.rptPricesPerSys = ReadBoolean(s, "RPT_PRICES_PER_SYS", p.rptPricesPerSys);
    p.rptPipLim = ReadBoolean(s, "RPT_PIP_LIM", p.rptPipLim);
    p.rptIUDetails = ReadBoolean(s, "RPT_IUDETAILS", p.rptIUDetails);
    p.rptOUDetails = ReadBoolean(s, "RPT_OUDETAILS", p.rptOUDetails);
    p.rptOptions = ReadBoolean(s, "RPT_OPTIONS", p.rptOptions);
    p.rptSummary = ReadBoolean(s, "RPT_SUMMARY", p.rptSummary);
    p.rptPipVert = ReadBoolean(s, "RPT_PIP_VERT", p.rptPipVert);
    p.rptCC = ReadBoolean(s, "RPT_CC", p.rptCC);
    p.rptCCConcept = ReadBoolean(s, "RPT_CC_CONCEPT", p.rptCCConcept);
    p.rptCCWiring = ReadBoolean(s, "RPT_CC_WIRING", p.rptCCWiring);
    p.rptCCCtrlPts = ReadBoolean(s, "RPT_CC_CTRL_PTS", p.rptCCCtrlPts);
    p.rptCCDimDrw = ReadBoolean(s, "RPT_CC_DIM_DRW", p.rptCCDimDrw);
    p.rptDiversified = ReadBoolean(s, "RPT_DIVERSIFIED", p.rptDiversified);
    p.rptReqCap = ReadBoolean(s, "RPT_REQ_CAP", p.rptReqCap);
    if (region == 2)
      p.rptCopEer = false;
    else
      p.rptCopEer = ReadBoolean(s, "RPT_COP_EER", p.rptCopEer);
    p.rptDischarge = ReadBoolean(s, "RPT_DISCHARGE", p.rptDischarge);
    p.rptDTSuction = ReadReal(s, "RPT_DT_SUCTION", p.rptDTSuction);
    p.rptDTOutside = ReadReal(s, "RPT_DT_OUTSIDE", p.rptDTOutside);
    p.rptDesName = ReadText(s, "RPT_DES_NAME", QString());
    p.rptDesEmail = ReadText(s, "RPT_DES_EMAIL", QString());
    p.rptDesTel = ReadText(s, "RPT_DES_TEL", QString());
    p.projectPath = ReadText(s, "PROJECT_PATH", p.projectPath);
    p.reportPath = ReadText(s, "REPORT_PATH", p.reportPath);
    unitsExist = s.childGroups().contains(QStringLiteral("Units"));
    s.endGroup();
  }
  settings.reset();
  TU_Form::LoadSettingsFromRegistry(RegistryKey() + QStringLiteral("\\Units"));
  if (!unitsExist && region == 2) {
    // Imperial units where the catalogue's market uses them (indexes of the extended lists).
    const std::pair<U_RepUnit, int> imperial[] = {{U_Temperature, 1}, {U_Power, 2},  {U_Airflow, 4},
                                                  {U_ShortLength, 1}, {U_Length, 1}, {U_Mass, 1},
                                                  {U_Appl1, 1}};
    for (const auto& [unit, ix] : imperial)
      if (ix < TU_Form::DimensionCount(unit)) TU_Form::SetNewIndex(unit, ix, true);
  }
}

void CTPreferences::WriteRegistry() {
  const int region = DataRegion();
  const SPreferenceValues& p = Store();
  {
    std::unique_ptr<QSettings> settings = OpenSettings();
    QSettings& s = *settings;
    if (s.status() == QSettings::NoError && s.isWritable()) {
      s.beginGroup(SettingsGroup());
      s.setValue(QStringLiteral("IND_COND_TYPE"), p.indCondType);
      s.setValue(QStringLiteral("REFRIGERANT_CLS_ID"), p.refrigerantClsID);
      s.setValue(QStringLiteral("REFRIGERANT_OBJ_ID"), p.refrigerantObjID);
      s.setValue(QStringLiteral("GLYCOL_CLS_ID"), p.glycolClsID);
      s.setValue(QStringLiteral("GLYCOL_OBJ_ID"), p.glycolObjID);
      s.setValue(QStringLiteral("OU_GROUP"), p.ouGroup);
      s.setValue(QStringLiteral("OU_SERIES"), p.ouSeries);
      s.setValue(QStringLiteral("OU_FAMILY"), p.ouFamily);
      s.setValue(QStringLiteral("OU_SERIES_ALT"), p.ouSeriesAlt);
      s.setValue(QStringLiteral("OU_FAMILY_ALT"), p.ouFamilyAlt);
      WriteReal(s, "OU_COMBPERC", p.ouCombPerc);
      s.setValue(QStringLiteral("IU_FAMILY"), p.iuFamily);
      s.setValue(QStringLiteral("IU_MODEL"), p.iuModel);
      s.setValue(QStringLiteral("HUX_MODEL"), p.huxModel);
      WriteReal(s, "COOL_ROOM_TEMP", p.coolRoomTemp);
      WriteReal(s, "COOL_ROOM_RH", p.coolRoomRH);
      WriteReal(s, "HEAT_ROOM_TEMP", p.heatRoomTemp);
      WriteReal(s, "HEAT_ROOM_RH", p.heatRoomRH);
      WriteReal(s, "COOL_OUT_TEMP", p.coolOutTemp);
      WriteReal(s, "COOL_OUT_RH", p.coolOutRH);
      WriteReal(s, "HEAT_OUT_TEMP", p.heatOutTemp);
      WriteReal(s, "HEAT_OUT_RH", p.heatOutRH);
      WriteReal(s, "COOL_LOAD_S", p.coolLoadS);
      WriteReal(s, "COOL_LOAD_T", p.coolLoadT);
      WriteReal(s, "HEAT_LOAD", p.heatLoad);
      WriteReal(s, "OU_PIPING_LENGTH", p.ouPipingLength);
      WriteReal(s, "OU_MAX_DIST_TO_IU", p.ouMaxDistToIU);
      s.setValue(QStringLiteral("OU_MANUAL_LENGTHS"), p.ouManualLengths ? 1 : 0);
      s.setValue(QStringLiteral("IU_MANUAL_SELECT"), p.iuManualSelect ? 1 : 0);
      WriteReal(s, "OU_WFR", p.ouWFR);
      WriteReal(s, "OU_COOL_INLET_T", p.ouCoolInletT);
      WriteReal(s, "OU_HEAT_INLET_T", p.ouHeatInletT);
      WriteReal(s, "OU_GLYCOL_PERC", p.ouGlycolPerc);
      CTDiagramOptions::WriteToRegistry(s);
      s.setValue(QStringLiteral("DFT_PFX_IU"), p.dftPfxIU);
      s.setValue(QStringLiteral("DFT_PFX_OU"), p.dftPfxOU);
      s.setValue(QStringLiteral("DFT_PFX_BS"), p.dftPfxBS);
      s.setValue(QStringLiteral("DFT_PFX_CTRL_GROUP"), p.dftPfxCtrlGroup);
      auto flag = [&s](const char* name, bool b) { s.setValue(QLatin1String(name), b ? 1 : 0); };
      flag("CAP_FOR_MAN", p.capForMan);
      s.setValue(QStringLiteral("DEVIATION_IU_COOL"), p.deviationIUCool);
      s.setValue(QStringLiteral("DEVIATION_IU_HEAT"), p.deviationIUHeat);
      flag("ALL_IU_ADDRESSED", p.allIUAddressed);
      if (region != 1) flag("CAN_USE_TECHCOOL", p.canUseTechCool);
      flag("RPT_PIPING", p.rptPiping);
      flag("RPT_WIRING", p.rptWiring);
      flag("RPT_MATLIST", p.rptMatList);
      flag("RPT_PRICES", p.rptPrices);
      flag("RPT_MODULE_NAMES", p.rptModuleNames);
      flag("RPT_MAT_PER_SYS", p.rptMatPerSys);
      flag("RPT_PRICES_PER_SYS", p.rptPricesPerSys);
      flag("RPT_PIP_LIM", p.rptPipLim);
      flag("RPT_IUDETAILS", p.rptIUDetails);
      flag("RPT_OUDETAILS", p.rptOUDetails);
      flag("RPT_OPTIONS", p.rptOptions);
      flag("RPT_SUMMARY", p.rptSummary);
      flag("RPT_PIP_VERT", p.rptPipVert);
      flag("RPT_CC", p.rptCC);
      flag("RPT_CC_CONCEPT", p.rptCCConcept);
      flag("RPT_CC_WIRING", p.rptCCWiring);
      flag("RPT_CC_CTRL_PTS", p.rptCCCtrlPts);
      flag("RPT_CC_DIM_DRW", p.rptCCDimDrw);
      flag("RPT_DIVERSIFIED", p.rptDiversified);
      flag("RPT_REQ_CAP", p.rptReqCap);
      flag("RPT_COP_EER", p.rptCopEer);
      flag("RPT_DISCHARGE", p.rptDischarge);
      WriteReal(s, "RPT_DT_SUCTION", p.rptDTSuction);
      WriteReal(s, "RPT_DT_OUTSIDE", p.rptDTOutside);
      s.setValue(QStringLiteral("RPT_DES_NAME"), p.rptDesName);
      s.setValue(QStringLiteral("RPT_DES_EMAIL"), p.rptDesEmail);
      s.setValue(QStringLiteral("RPT_DES_TEL"), p.rptDesTel);
      s.setValue(QStringLiteral("PROJECT_PATH"), p.projectPath);
      s.setValue(QStringLiteral("REPORT_PATH"), p.reportPath);
      s.endGroup();
      s.sync();
    }
  }
  TU_Form::SaveSettingsToRegistry(RegistryKey() + QStringLiteral("\\Units"));
}
