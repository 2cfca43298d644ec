/*
 * Keeps one process-wide set of preference values and moves it between memory and the settings
 * file by way of a table. A row of kEntries ties a key to a struct member and a default;
 * ReadRegistry and WriteRegistry walk the rows in order, and std::visit picks the ReadValue or
 * WriteValue overload for the member's type. The Read helpers fall back to the default they are
 * given when the stored data is unusable. Units are loaded and saved by TU_Form in a separate
 * step, after the preferences group is closed. Callers change the live set through Values(), and
 * only WriteRegistry carries those changes to the file.
 */
#include "project/Preferences.h"

#include <QByteArray>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/Settings.h"
#include "base/Units.h"
#include "catalog/DdbVersionInfo.h"
#include "db/DbMessages.h"
#include "project/DiagramOptions.h"
#include "project/ProjectMessages.h"

namespace {

// The function-local static is built on the first call, so the values are ready even for code that
// runs during static initialisation.
SPreferenceValues& Store() {
  static SPreferenceValues values;
  return values;
}

int g_dataRegion = -1;  // -1: not noted yet, ask the catalogue

// ---------------------------------------------------------------------------------------
// The registry values: one row a value, in the order they are read and written.

using SPV = SPreferenceValues;
using Member = std::variant<int SPV::*, bool SPV::*, double SPV::*, QString SPV::*>;

// What a missing or unreadable value reads as: SHeld keeps the value in memory; a number or
// a text (nullptr: the empty text) is the default itself; SMessagePrefix is the text of a
// message followed by one blank.
struct SHeld {};
struct SMessagePrefix {
  int nMsg;
};
using Default = std::variant<SHeld, int, double, const char*, SMessagePrefix>;

// A new preference needs both a member in SPreferenceValues and a row of this type in kEntries. A
// member without a row, such as outDeviationCool, is neither read nor written.
struct SPreferenceEntry {
  const char* szKey;
  Member member;
  Default dft = SHeld{};
  // In this data region the value is false and is not read; with bWrittenUnread it is
  // still written.
  std::optional<int> nUnreadRegion = std::nullopt;
  bool bWrittenUnread = false;
};

// The third column matters only on reading. With the key missing, OU_FAMILY turns the initial 0
// into 1, while COOL_ROOM_TEMP, which has no third column, keeps whatever is in memory at that
// moment.
const SPreferenceEntry kEntries[] = {
    {"IND_COND_TYPE", &SPV::indCondType, 0},
    {"REFRIGERANT_CLS_ID", &SPV::refrigerantClsID, 0},
    {"REFRIGERANT_OBJ_ID", &SPV::refrigerantObjID, 0},
    {"GLYCOL_CLS_ID", &SPV::glycolClsID, 0},
    {"GLYCOL_OBJ_ID", &SPV::glycolObjID, 0},
    {"OU_GROUP", &SPV::ouGroup, nullptr},
    {"OU_SERIES", &SPV::ouSeries, nullptr},
    {"OU_FAMILY", &SPV::ouFamily, 1},
    {"OU_SERIES_ALT", &SPV::ouSeriesAlt, nullptr},
    {"OU_FAMILY_ALT", &SPV::ouFamilyAlt, 1},
    {"OU_COMBPERC", &SPV::ouCombPerc, 100.0},
    {"IU_FAMILY", &SPV::iuFamily, nullptr},
    {"IU_MODEL", &SPV::iuModel, 0},
    {"HUX_MODEL", &SPV::huxModel, 0},
    {"COOL_ROOM_TEMP", &SPV::coolRoomTemp},
    {"COOL_ROOM_RH", &SPV::coolRoomRH},
    {"HEAT_ROOM_TEMP", &SPV::heatRoomTemp},
    {"HEAT_ROOM_RH", &SPV::heatRoomRH},
    {"COOL_OUT_TEMP", &SPV::coolOutTemp},
    {"COOL_OUT_RH", &SPV::coolOutRH},
    {"HEAT_OUT_TEMP", &SPV::heatOutTemp},
    {"HEAT_OUT_RH", &SPV::heatOutRH},
    {"COOL_LOAD_S", &SPV::coolLoadS},
    {"COOL_LOAD_T", &SPV::coolLoadT},
    {"HEAT_LOAD", &SPV::heatLoad},
    {"OU_PIPING_LENGTH", &SPV::ouPipingLength},
    {"OU_MAX_DIST_TO_IU", &SPV::ouMaxDistToIU},
    {"OU_MANUAL_LENGTHS", &SPV::ouManualLengths},
    {"IU_MANUAL_SELECT", &SPV::iuManualSelect},
    {"OU_WFR", &SPV::ouWFR},
    {"OU_COOL_INLET_T", &SPV::ouCoolInletT},
    {"OU_HEAT_INLET_T", &SPV::ouHeatInletT},
    {"OU_GLYCOL_PERC", &SPV::ouGlycolPerc},
    // (the diagram options are read and written here)
    {"DFT_PFX_IU", &SPV::dftPfxIU, "Ind "},
    {"DFT_PFX_OU", &SPV::dftPfxOU, "Out "},
    {"DFT_PFX_BS", &SPV::dftPfxBS, "BS "},
    {"DFT_PFX_CTRL_GROUP", &SPV::dftPfxCtrlGroup, SMessagePrefix{ProjectMsg::ControlGroup}},
    {"CAP_FOR_MAN", &SPV::capForMan},
    {"DEVIATION_IU_COOL", &SPV::deviationIUCool, 0},
    {"DEVIATION_IU_HEAT", &SPV::deviationIUHeat, 0},
    {"ALL_IU_ADDRESSED", &SPV::allIUAddressed},
    {"CAN_USE_TECHCOOL", &SPV::canUseTechCool, SHeld{}, 1},
    {"RPT_PIPING", &SPV::rptPiping},
    {"RPT_WIRING", &SPV::rptWiring},
    {"RPT_MATLIST", &SPV::rptMatList},
    {"RPT_PRICES", &SPV::rptPrices},
    {"RPT_MODULE_NAMES", &SPV::rptModuleNames},
    {"RPT_MAT_PER_SYS", &SPV::rptMatPerSys},
    {"RPT_PRICES_PER_SYS", &SPV::rptPricesPerSys},
    {"RPT_PIP_LIM", &SPV::rptPipLim},
    {"RPT_IUDETAILS", &SPV::rptIUDetails},
    {"RPT_OUDETAILS", &SPV::rptOUDetails},
    {"RPT_OPTIONS", &SPV::rptOptions},
    {"RPT_SUMMARY", &SPV::rptSummary},
    {"RPT_PIP_VERT", &SPV::rptPipVert},
    {"RPT_CC", &SPV::rptCC},
    {"RPT_CC_CONCEPT", &SPV::rptCCConcept},
    {"RPT_CC_WIRING", &SPV::rptCCWiring},
    {"RPT_CC_CTRL_PTS", &SPV::rptCCCtrlPts},
    {"RPT_CC_DIM_DRW", &SPV::rptCCDimDrw},
    {"RPT_DIVERSIFIED", &SPV::rptDiversified},
    {"RPT_REQ_CAP", &SPV::rptReqCap},
    {"RPT_COP_EER", &SPV::rptCopEer, SHeld{}, 2, true},
    {"RPT_DISCHARGE", &SPV::rptDischarge},
    {"RPT_DT_SUCTION", &SPV::rptDTSuction},
    {"RPT_DT_OUTSIDE", &SPV::rptDTOutside},
    {"RPT_DES_NAME", &SPV::rptDesName, nullptr},
    {"RPT_DES_EMAIL", &SPV::rptDesEmail, nullptr},
    {"RPT_DES_TEL", &SPV::rptDesTel, nullptr},
    {"PROJECT_PATH", &SPV::projectPath},
    {"REPORT_PATH", &SPV::reportPath},
};

// The diagram options follow this value.
constexpr std::string_view kDiagramOptionsAfter = "OU_GLYCOL_PERC";

// Turns a row's default into the member's type. A row holding SHeld, or a default of a kind that
// does not suit T, falls through to the held value. For example, 100.0 gives a double member 100,
// and a held 24 with SHeld stays 24. The constexpr branch keeps the text conversions out of the
// numeric instantiations, where they would not compile.
template <typename T>
T DefaultOf(const Default& dft, const T& held) {
  if constexpr (std::is_arithmetic_v<T>) {
    if (const int* n = std::get_if<int>(&dft)) return static_cast<T>(*n);
    if (const double* x = std::get_if<double>(&dft)) return static_cast<T>(*x);
  } else {
    // get_if points at the stored const char*: text tells whether the row has a text default at
    // all, and *text is null for the rows that give nullptr.
    if (const char* const* text = std::get_if<const char*>(&dft))
      return *text ? QString::fromLatin1(*text) : QString();
    if (const SMessagePrefix* m = std::get_if<SMessagePrefix>(&dft))
      return ProjectText(m->nMsg) + QLatin1Char(' ');
  }
  return held;
}

int ReadValue(QSettings& s, const char* szKey, int nDefault) {
  return CTPreferences::ReadInteger(s, szKey, nDefault);
}
bool ReadValue(QSettings& s, const char* szKey, bool bDefault) {
  return CTPreferences::ReadBoolean(s, szKey, bDefault);
}
double ReadValue(QSettings& s, const char* szKey, double nDefault) {
  return CTPreferences::ReadReal(s, szKey, nDefault);
}
QString ReadValue(QSettings& s, const char* szKey, const QString& szDefault) {
  return CTPreferences::ReadText(s, szKey, szDefault);
}

void WriteValue(QSettings& s, const char* szKey, int nValue) {
  s.setValue(QLatin1String(szKey), nValue);
}
// Stored as 1 or 0 because ReadBoolean parses an integer. A bare bool would end up as the word
// "true" in an INI file, which does not convert to a number and would read as the default.
void WriteValue(QSettings& s, const char* szKey, bool bValue) {
  s.setValue(QLatin1String(szKey), bValue ? 1 : 0);
}
void WriteValue(QSettings& s, const char* szKey, double nValue) {
  CTPreferences::WriteReal(s, szKey, nValue);
}
void WriteValue(QSettings& s, const char* szKey, const QString& szValue) {
  s.setValue(QLatin1String(szKey), szValue);
}

}  // namespace

SPreferenceValues& CTPreferences::Values() { return Store(); }

// Assigns into the existing object, so references obtained earlier from Values() stay valid and
// see the initial values.
void CTPreferences::Reset() { Store() = SPreferenceValues(); }

QString CTPreferences::RegistryKey() {
  return QStringLiteral("Software\\Corvane\\Hi-Nolra Selection\\NolraTamber\\Preferences");
}

QString CTPreferences::SettingsGroup() { return CTSettings::Group(RegistryKey()); }

// A region of 0 or more set through SetDataRegion wins. While it is negative the catalogue is
// asked on each call and the answer is not kept, so setting -1 returns to the catalogue.
int CTPreferences::DataRegion() {
  return g_dataRegion >= 0 ? g_dataRegion : Cls_DdbVersionInfo::GetRegion();
}

void CTPreferences::SetDataRegion(int nRegion) { g_dataRegion = nRegion; }

// Accepts only a byte array of exactly 8 bytes; a number stored as text or a shorter array gives
// the default. memcpy rebuilds the double without relying on the alignment of the buffer.
double CTPreferences::ReadReal(QSettings& s, const char* szName, double nDefault) {
  const QVariant v = s.value(QLatin1String(szName));
  if (!v.isValid()) return nDefault;
  const QByteArray bytes = v.toByteArray();
  if (v.typeId() != QMetaType::QByteArray || bytes.size() != int(sizeof(double))) return nDefault;
  double d = 0;
  std::memcpy(&d, bytes.constData(), sizeof d);
  return d;
}

// Copies the bytes in the machine's own order, the layout ReadReal copies back.
void CTPreferences::WriteReal(QSettings& s, const char* szName, double nValue) {
  QByteArray bytes(int(sizeof nValue), '\0');
  std::memcpy(bytes.data(), &nValue, sizeof nValue);
  s.setValue(QLatin1String(szName), bytes);
}

// Converts through 64 bits so that a value outside the 32-bit range is noticed instead of wrapped:
// 3000000000 gives the default, not a negative number. Numeric text such as "12" is accepted,
// which INI files need because they hand back strings.
int CTPreferences::ReadInteger(QSettings& s, const char* szName, int nDefault) {
  const QVariant v = s.value(QLatin1String(szName));
  if (!v.isValid()) return nDefault;
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  if (!ok || n < INT32_MIN || n > INT32_MAX) return nDefault;
  return static_cast<int>(n);
}

// Any nonzero integer counts as true, and content that is not a number gives the default.
bool CTPreferences::ReadBoolean(QSettings& s, const char* szName, bool bDefault) {
  const QVariant v = s.value(QLatin1String(szName));
  if (!v.isValid()) return bDefault;
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  return ok ? n != 0 : bDefault;
}

// Demands a real string, so a value that comes back as a list or a number is replaced by the
// default and not converted.
QString CTPreferences::ReadText(QSettings& s, const char* szName, const QString& szDefault) {
  const QVariant v = s.value(QLatin1String(szName));
  if (!v.isValid() || v.typeId() != QMetaType::QString) return szDefault;
  return v.toString();
}

bool CTPreferences::CheckFRange(const QString& szCaption, double nValue, double nMin, double nMax,
                                int nUnit) {
  // A value entered in another unit comes back converted with the rounding of the conversion
  // (60.8 °F is 15.999999999999998 °C): a bound typed as shown is the bound itself.
  const auto slack = [](double bound) { return 1e-9 * std::max(1.0, std::fabs(bound)); };
  // Written as a negated >= so that NaN, for which every comparison is false, counts as below the
  // minimum and is rejected. With a minimum of 16 the slack is 1.6e-8, so 15.999999999999998
  // passes; for bounds between -1 and 1 it is 1e-9.
  const bool below = !(nValue >= nMin - slack(nMin));
  const bool above = nValue > nMax + slack(nMax);
  if (!below && !above) return true;
  const double bound = below ? nMin : nMax;
  const auto unit = static_cast<U_RepUnit>(nUnit);
  const QString boundText = nUnit == U_None
                                ? QString::number(bound, 'g', 15)
                                : TU_Form::PutFmtDimensionedValue(bound, unit, 1, true).trimmed() +
                                      TU_Form::GetCurrentString(unit);
  CTDbMessages::Error(
      DbMsg::RangeCheckError,
      QStringList{szCaption + (below ? QStringLiteral(" < ") : QStringLiteral(" > ")) + boundText});
  return false;
}

// If the settings cannot be opened without error the preference values stay as they are, yet the
// units step still runs. A second call does not start from the initial values: rows without a
// default of their own keep the current ones, so call Reset first for a fresh start.
void CTPreferences::ReadRegistry() {
  const int region = DataRegion();
  SPreferenceValues& p = Store();
  bool unitsExist = false;
  std::unique_ptr<QSettings> settings = CTSettings::Open();
  QSettings& s = *settings;
  if (s.status() == QSettings::NoError) {
    s.beginGroup(SettingsGroup());
    for (const SPreferenceEntry& e : kEntries) {
      std::visit(
          [&](auto member) {
            auto& value = p.*member;
            using T = std::remove_reference_t<decltype(value)>;
            // A row without a region holds an empty optional, which never equals an int, so it is
            // always read.
            if (e.nUnreadRegion == region)
              value = T();
            else
              value = ReadValue(s, e.szKey, DefaultOf<T>(e.dft, value));
          },
          e.member);
      // Compares the text, not the pointer, because the other side is a string_view. If this row
      // is renamed, the constant must follow, or the diagram options are silently no longer read
      // or written.
      if (e.szKey == kDiagramOptionsAfter) CTDiagramOptions::ReadFromRegistry(s);
    }
    if (p.indCondType < 0 || p.indCondType > 1) p.indCondType = 0;
    unitsExist = s.childGroups().contains(QStringLiteral("Units"));
    s.endGroup();
  }
  // Closes this settings object before TU_Form works on the units. Whether the sub-group existed
  // was noted beforehand, because it decides about the imperial units below.
  settings.reset();
  TU_Form::LoadSettingsFromRegistry(RegistryKey() + QStringLiteral("\\Units"));
  if (!unitsExist && region == 2) {
    // Imperial units where the catalogue's market uses them (indexes of the extended lists).
    const std::pair<U_RepUnit, int> imperial[] = {{U_Temperature, 1}, {U_Power, 2},  {U_Airflow, 4},
                                                  {U_ShortLength, 1}, {U_Length, 1}, {U_Mass, 1},
                                                  {U_Appl1, 1}};
    // The count check keeps an index that this unit's list does not have from being selected.
    for (const auto& [unit, ix] : imperial)
      if (ix < TU_Form::DimensionCount(unit)) TU_Form::SetNewIndex(unit, ix, true);
  }
}

bool CTPreferences::WriteRegistry() {
  const int region = DataRegion();
  const SPreferenceValues& p = Store();
  bool written = false;
  {
    const std::unique_ptr<QSettings> settings = CTSettings::Open();
    QSettings& s = *settings;
    // A settings file that cannot be written is not skipped in silence: the caller learns
    // that the values live in memory only.
    if (s.status() == QSettings::NoError && s.isWritable()) {
      s.beginGroup(SettingsGroup());
      for (const SPreferenceEntry& e : kEntries) {
        // The skipped key keeps its earlier content in the file: CAN_USE_TECHCOOL is untouched in
        // region 1, whereas RPT_COP_EER in region 2 is overwritten with the value in memory.
        if (e.nUnreadRegion == region && !e.bWrittenUnread) continue;
        std::visit([&](auto member) { WriteValue(s, e.szKey, p.*member); }, e.member);
        if (e.szKey == kDiagramOptionsAfter) CTDiagramOptions::WriteToRegistry(s);
      }
      s.endGroup();
      s.sync();
      // QSettings buffers its writes, so a failure to reach the file shows in the status only
      // after sync.
      written = s.status() == QSettings::NoError;
    }
  }
  // Evaluated before the && below, so the units are saved even when writing the preferences
  // failed.
  const bool unitsWritten =
      TU_Form::SaveSettingsToRegistry(RegistryKey() + QStringLiteral("\\Units"));
  return written && unitsWritten;
}

QString CTPreferences::SettingsFileName() { return CTSettings::Open()->fileName(); }
