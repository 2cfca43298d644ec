/*
 * Keeps one program-wide table of quantities and their units and converts numbers and text between
 * the storage unit and the unit in effect. A constant base table supplies names, scales and
 * digits; a working copy, built on first use or by InitializeUnits, also holds the chosen indexes
 * and any later changes. Formatting and parsing read the index in effect, go through ConvertValue
 * and leave the number text to TBaseMsg. SetNewIndex stores a choice and then tells the
 * subscribers, who are held apart from the table and so outlive a rebuild. Settings have to be
 * loaded after InitializeUnits, because a rebuild puts each index back to 0.
 */
#include "base/Units.h"

#include "base/BaseMsg.h"
#include "base/Settings.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// ---------------------------------------------------------------------------------------
// The base table

struct BaseUnit {
  const char* name;  // UTF-8
  // Storage units in one of this unit: 3.6 m³/h make 1 l/s, so m³/h has 1/3.6. The L suffixes in
  // the table keep such quotients in long double.
  long double scale;
  // Given in this unit, not in the storage unit, because it is subtracted before scaling: 32 for
  // °F.
  long double offset;
  int digits;
};

struct BaseQuantity {
  const char* group;    // radio group of the form, empty for the application quantities
  const char* caption;  // the quantity's name
  std::vector<BaseUnit> units;
};

// The kilocalorie of energy and enthalpy is 4.1868 kJ; heat transfer and power use 4.184 kJ.
const std::vector<BaseQuantity>& baseTable() {
  // The rows must stand in the order of U_RepUnit, since the enum value is used as the row index.
  // The first unit of a row needs scale 1 and offset 0, because ConvertValue skips the arithmetic
  // for index 0. New units belong at the end of their row, or saved indexes would select another
  // unit.
  static const std::vector<BaseQuantity> table = {
      {"NoneUnits", "None", {{"None", 1, 0, 1}}},
      {"AirFlowUnits",
       "Airflow",
       {{"l/s", 1, 0, 1}, {"m³/h", 1.0L / 3.6L, 0, 0}, {"m³/s", 1000, 0, 1}}},
      {"CurrentUnits", "Current", {{"A", 1, 0, 1}}},
      {"DensityUnits", "Density", {{"kg/m³", 1, 0, 3}, {"kg/l", 1000, 0, 4}}},
      {"EnergyUnits", "Energy", {{"kJ", 1, 0, 1}, {"kWh", 3600, 0, 1}, {"kcal", 4.1868L, 0, 0}}},
      {"EnthalpyUnits", "Enthalpy", {{"kJ/kg", 1, 0, 1}, {"kcal/kg", 4.1868L, 0, 1}}},
      {"HeatTransferUnits",
       "Heat Transfer",
       {{"W/m²", 1, 0, 1}, {"kcal/h m²", 4.184L / 3.6L, 0, 1}}},
      {"LengthUnits", "Length", {{"m", 1, 0, 3}}},
      {"MLengthUnits", "Medium Length", {{"cm", 1, 0, 1}}},
      {"SLengthUnits", "Short Length", {{"mm", 1, 0, 0}, {"inch", 25.4L, 0, 1}}},
      {"MassUnits", "Mass", {{"kg", 1, 0, 3}, {"lbs", 0.45359237L, 0, 3}}},
      {"SMassUnits", "Small Mass", {{"g", 1, 0, 0}}},
      {"PowerUnits", "Power", {{"kW", 1, 0, 1}, {"kcal/h", 4.184L / 3600.0L, 0, 0}}},
      {"PressureUnits",
       "Pressure",
       {{"Pa", 1, 0, 1}, {"mBar", 100, 0, 3}, {"mmH2O", 9.80665L, 0, 3}}},
      {"HumidityUnits",
       "Humidity",
       {{"kg/kg", 1, 0, 4}, {"g/kg", 0.001L, 0, 1}, {"lbs/lbs", 1, 0, 4}}},
      {"RSpeedUnits", "Rotational Speed", {{"RPM", 1, 0, 0}}},
      {"SoundUnits", "Sound", {{"DB", 1, 0, 0}}},
      {"SpeedUnits", "Speed", {{"m/s", 1, 0, 0}, {"km/h", 1.0L / 3.6L, 0, 3}}},
      {"SurfaceUnits", "Surface", {{"m²", 1, 0, 3}}},
      {"TempUnits", "Temperature", {{"°C", 1, 0, 1}, {"°F", 5.0L / 9.0L, 32, 1}}},
      {"TensionUnits", "Tension", {{"V", 1, 0, 0}}},
      {"VolumeUnits", "Volume", {{"m³", 1, 0, 3}}},
      {"", "Appl1", {{"", 1, 0, 1}}},
      {"", "Appl2", {{"", 1, 0, 1}}},
      {"", "Appl3", {{"", 1, 0, 1}}},
      {"", "Appl4", {{"", 1, 0, 1}}},
      {"", "Appl5", {{"", 1, 0, 1}}},
      {"", "Appl6", {{"", 1, 0, 1}}},
      {"", "Appl7", {{"", 1, 0, 1}}},
      {"", "Appl8", {{"", 1, 0, 1}}},
      {"", "Appl9", {{"", 1, 0, 1}}},
  };
  return table;
}

// The radio groups in the order the form holds them.
constexpr U_RepUnit kFormOrder[] = {
    U_None,         U_Airflow,  U_Current,         U_Density,     U_Energy, U_Enthalpy,
    U_HeatTransfer, U_Length,   U_MediumLength,    U_ShortLength, U_Mass,   U_ShortMass,
    U_Power,        U_Pressure, U_RotationalSpeed, U_Sound,       U_Speed,  U_Surface,
    U_Temperature,  U_Tension,  U_Volume,          U_Humidity,
};

// Being empty is the sign that the table must be built, so no separate flag is kept.
std::vector<CTUnitData> g_units;  // empty until built
// Sized once for all quantities and never resized, which keeps references to an entry valid while
// callbacks run.
std::vector<CTDimChangeReg> g_subscribers(U_RepUnitCount);

TU_Form::TNameSource& nameSource() {
  static TU_Form::TNameSource source;
  return source;
}

// The table with the names of the base table, then the translated names when a source of
// them is installed.
void buildTable(bool bTranslated) {
  const auto& base = baseTable();
  std::vector<CTUnitData> units(U_RepUnitCount);
  for (int q = 0; q < U_RepUnitCount; ++q) {
    CTUnitData& data = units[q];
    data.v_Caption = QString::fromUtf8(base[q].caption);
    for (const BaseUnit& u : base[q].units)
      data.v_Dimensions.push_back({u.digits, u.scale, u.offset, QString::fromUtf8(u.name)});
  }
  // The source works on the local table, so the program-wide one is replaced only when the names
  // are complete.
  if (bTranslated && nameSource()) nameSource()(units);
  // Whatever was set on the old table is lost here: added units, changed names and digits, and the
  // indexes in effect.
  g_units = std::move(units);
}

// A table built on demand carries the base names even when a source is installed; only
// InitializeUnits asks the source.
std::vector<CTUnitData>& table() {
  if (g_units.empty()) buildTable(false);
  return g_units;
}

// Checks the range because an enum variable can hold any int after a cast. The pointer leads into
// the table and must not be kept across a rebuild or cleanup.
CTUnitData* quantity(U_RepUnit u) {
  const int q = static_cast<int>(u);
  if (q < 0 || q >= U_RepUnitCount) return nullptr;
  return &table()[q];
}

bool validIndex(const CTUnitData* d, int i) {
  return d && i >= 0 && i < int(d->v_Dimensions.size());
}

// The unit of an index, unit 0 when out of range (nullptr only for a bad quantity).
const CTDimData* dimOrFirst(U_RepUnit u, int i) {
  const CTUnitData* d = quantity(u);
  if (!d || d->v_Dimensions.empty()) return nullptr;
  return validIndex(d, i) ? &d->v_Dimensions[i] : &d->v_Dimensions[0];
}

// Needs a valid quantity, as the subscriber list is indexed without a check; SetNewIndex has made
// sure of it.
void notify(U_RepUnit u, int prevIndex, int newIndex) {
  const int q = static_cast<int>(u);
  // Both names are fetched before the first call, so each subscriber gets the same text even if a
  // callback renames a unit.
  const QString prevName = TU_Form::GetSpecificString(u, prevIndex);
  const QString newName = TU_Form::GetSpecificString(u, newIndex);
  // A callback may subscribe or unsubscribe (itself or others); walk a snapshot and skip
  // entries that were removed on the way, so a released subscriber is never called.
  const CTDimChangeReg snapshot = g_subscribers[q];
  for (size_t i = 0; i < snapshot.v_objects.size(); ++i) {
    const auto& live = g_subscribers[q].v_objects;
    // Looked up again at each step, since an earlier callback may have changed the list. An object
    // that subscribes during the walk is not in the snapshot and first hears of the next change.
    if (std::find(live.begin(), live.end(), snapshot.v_objects[i]) == live.end()) continue;
    // Registration accepts a null procedure, so it is tested here.
    if (snapshot.v_procedures[i])
      snapshot.v_procedures[i](snapshot.v_objects[i], prevIndex, prevName, newIndex, newName);
  }
}

// The key holds the enum number, for example "Units19" for U_Temperature. Renumbering the enum
// would give saved choices to other quantities.
QString valueName(int q) { return QStringLiteral("Units%1").arg(q); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The form's quantities and the source of names

std::vector<TU_Form::TFormQuantity> TU_Form::FormQuantities() {
  std::vector<TFormQuantity> list;
  const auto& base = baseTable();
  for (U_RepUnit u : kFormOrder) {
    // Read from the base table, so units added or renamed at run time do not appear in the list.
    const BaseQuantity& bq = base[u];
    TFormQuantity q{u, QString::fromLatin1(bq.group), QString::fromUtf8(bq.caption), {}};
    for (const BaseUnit& unit : bq.units) q.unitNames.append(QString::fromUtf8(unit.name));
    list.push_back(std::move(q));
  }
  return list;
}

// Only stores the source; the names in use change with the next InitializeUnits. An empty function
// brings back the base names from then on.
void TU_Form::SetNameSource(TNameSource pSource) { nameSource() = std::move(pSource); }

// ---------------------------------------------------------------------------------------
// Table and names

void TU_Form::InitializeUnits() {
  // The names as the source of names (the translated units form) gives them, else the base
  // table's.
  buildTable(true);
}

// The units in effect go with the table, so each quantity is back at unit 0 on next use.
// Subscribers stay registered and are not told.
void TU_Form::CleanupUnits() { g_units.clear(); }

QString TU_Form::UnitString(U_RepUnit TheUnit) {
  const CTUnitData* d = quantity(TheUnit);
  return d ? d->v_Caption : QString();
}

QString TU_Form::GetDefaultString(U_RepUnit TheUnit) { return GetSpecificString(TheUnit, 0); }

QString TU_Form::GetCurrentString(U_RepUnit TheUnit) {
  return GetSpecificString(TheUnit, GetNewIndex(TheUnit));
}

QString TU_Form::GetSpecificString(U_RepUnit TheUnit, int TheIndex) {
  const CTDimData* dim = dimOrFirst(TheUnit, TheIndex);
  return dim ? dim->v_Caption : QString();
}

// An index out of range is ignored here, while the getters fall back to unit 0: a write must not
// land on the wrong unit.
void TU_Form::SetSpecificString(U_RepUnit TheUnit, int TheIndex, const QString& Caption) {
  CTUnitData* d = quantity(TheUnit);
  if (validIndex(d, TheIndex)) d->v_Dimensions[TheIndex].v_Caption = Caption;
}

int TU_Form::DimensionCount(U_RepUnit TheUnit) {
  const CTUnitData* d = quantity(TheUnit);
  return d ? int(d->v_Dimensions.size()) : 0;
}

int TU_Form::GetNewIndex(U_RepUnit TheUnit) {
  const CTUnitData* d = quantity(TheUnit);
  return d ? d->v_CurrentDim : 0;
}

void TU_Form::SetNewIndex(U_RepUnit TheUnit, int nIndex, bool bUpdateSubscribers) {
  CTUnitData* d = quantity(TheUnit);
  // A bad index leaves the choice as it is and calls no subscriber.
  if (!validIndex(d, nIndex)) return;
  const int prev = d->v_CurrentDim;
  // Stored before the notification, so a callback that formats a value already gets the new unit.
  d->v_CurrentDim = nIndex;
  // Subscribers hear of it also when the index stays the same.
  if (bUpdateSubscribers) notify(TheUnit, prev, nIndex);
}

int TU_Form::GetDigits(U_RepUnit TheUnit, int TheDimIndex) {
  const CTDimData* dim = dimOrFirst(TheUnit, TheDimIndex);
  return dim ? dim->v_Digits : 0;
}

void TU_Form::SetDigits(U_RepUnit TheUnit, int TheDimIndex, int TheDigits) {
  CTUnitData* d = quantity(TheUnit);
  if (validIndex(d, TheDimIndex)) d->v_Dimensions[TheDimIndex].v_Digits = TheDigits;
}

long double TU_Form::GetScale(U_RepUnit TheUnit, int TheDimIndex) {
  const CTDimData* dim = dimOrFirst(TheUnit, TheDimIndex);
  return dim ? dim->v_Scale : 1;
}

long double TU_Form::GetOffset(U_RepUnit TheUnit, int TheDimIndex) {
  const CTDimData* dim = dimOrFirst(TheUnit, TheDimIndex);
  return dim ? dim->v_Offset : 0;
}

void TU_Form::AddDimension(U_RepUnit TheUnit, const QString& TheCaption, int TheDigits,
                           long double TheScale, long double TheOffset) {
  CTUnitData* d = quantity(TheUnit);
  if (!d) return;
  // A unit without a usable scale would turn every value into infinity; it keeps its place
  // in the list (later indexes rely on it) but converts as the storage unit does.
  if (!std::isfinite(TheScale) || TheScale == 0) TheScale = 1;
  if (!std::isfinite(TheOffset)) TheOffset = 0;
  // The new unit takes the next free index: a quantity with two units gets index 2. It lasts until
  // the table is rebuilt, so it has to be added again after that and before settings that refer to
  // it are loaded.
  d->v_Dimensions.push_back({TheDigits, TheScale, TheOffset, TheCaption});
}

void TU_Form::DeleteDimension(U_RepUnit TheUnit, int nIndex) {
  CTUnitData* d = quantity(TheUnit);
  if (!d) return;
  // Erasing moves the later units down one place, so an index held for them names another unit.
  // With units 0, 1 and 2 and unit 2 in effect, deleting 1 leaves the old unit 2 at index 1, and
  // the choice goes back to 0.
  if (nIndex > 0 && nIndex < int(d->v_Dimensions.size()))
    d->v_Dimensions.erase(d->v_Dimensions.begin() + nIndex);
  // Unit 0 stays; a quantity whose unit in effect was at or after the deleted one returns
  // to its storage unit.
  if (d->v_CurrentDim >= nIndex) SetNewIndex(TheUnit, 0, true);
}

// ---------------------------------------------------------------------------------------
// Conversion

double TU_Form::ConvertValue(double TheValue, U_RepUnit TheUnit, int FromDimIndex, int ToDimIndex,
                             bool bIsAbsoluteValue) {
  const CTUnitData* d = quantity(TheUnit);
  if (!d) return TheValue;
  if (!validIndex(d, FromDimIndex)) FromDimIndex = 0;
  if (!validIndex(d, ToDimIndex)) ToDimIndex = 0;
  // Returns the value bit for bit, without rounding from a detour through the scale. Two bad
  // indexes end here too, both having become 0.
  if (FromDimIndex == ToDimIndex) return TheValue;
  long double v = TheValue;
  // First step, to the storage unit: 68 °F gives (68 - 32) x 5/9 = 20 °C. As a difference the
  // offset is left out, so 9 °F gives 5 °C.
  if (FromDimIndex != 0) {
    const CTDimData& from = d->v_Dimensions[FromDimIndex];
    if (bIsAbsoluteValue) v -= from.v_Offset;
    v *= from.v_Scale;
  }
  // Second step, from storage to the target, undoing scale and offset in reverse order. Between
  // two other units both steps run: 7200 m³/h becomes 2000 l/s, then 2 m³/s.
  if (ToDimIndex != 0) {
    const CTDimData& to = d->v_Dimensions[ToDimIndex];
    v /= to.v_Scale;
    if (bIsAbsoluteValue) v += to.v_Offset;
  }
  return static_cast<double>(v);
}

double TU_Form::RedimValue(double TheValue, U_RepUnit FromUnit, U_RepUnit ToUnit) {
  switch (FromUnit) {
    case U_Length:
      if (ToUnit == U_MediumLength) return TheValue * 100;
      if (ToUnit == U_ShortLength) return TheValue * 1000;
      break;
    case U_MediumLength:
      if (ToUnit == U_Length) return TheValue / 100;
      if (ToUnit == U_ShortLength) return TheValue * 10;
      break;
    case U_ShortLength:
      if (ToUnit == U_Length) return TheValue / 1000;
      if (ToUnit == U_MediumLength) return TheValue / 10;
      break;
    case U_Mass:
      if (ToUnit == U_ShortMass) return TheValue * 1000;
      break;
    case U_ShortMass:
      if (ToUnit == U_Mass) return TheValue / 1000;
      break;
    default:
      break;
  }
  return TheValue;
}

// ---------------------------------------------------------------------------------------
// Numbers as text

// Typed numbers and number text follow the rules of the message service, so that every
// field and prompt of the program reads and writes numbers alike.
double TU_Form::GetNumber(const QString& TheValue) { return TBaseMsg::Str2Number(TheValue); }

// The text is taken to be in the unit in effect and the result is in the storage unit, the inverse
// of PutDimensionedValue apart from rounding in the text.
double TU_Form::GetDimensionedValue(const QString& TheValue, U_RepUnit TheUnit,
                                    bool bIsAbsoluteValue) {
  return ConvertValue(GetNumber(TheValue), TheUnit, GetNewIndex(TheUnit), 0, bIsAbsoluteValue);
}

QString TU_Form::CheckNumber(const QString& TheValue) { return TBaseMsg::CheckNumber(TheValue); }

QString TU_Form::PutNumber(double TheValue, int ThePrecision) {
  return TBaseMsg::Number2Str(TheValue, ThePrecision);
}

QString TU_Form::PutFmtNumber(double TheValue, int TheWidth, int TheDigits) {
  return TBaseMsg::Number2FmtStr(TheValue, TheWidth, TheDigits);
}

// The caller's precision applies whichever unit is in effect; PutFmtDimensionedValue takes the
// digits of the unit instead.
QString TU_Form::PutDimensionedValue(double TheValue, U_RepUnit TheUnit, int ThePrecision,
                                     bool bIsAbsoluteValue) {
  return PutNumber(ConvertValue(TheValue, TheUnit, 0, GetNewIndex(TheUnit), bIsAbsoluteValue),
                   ThePrecision);
}

QString TU_Form::PutFmtDimensionedValue(double TheValue, U_RepUnit TheUnit, int TheWidth,
                                        bool bIsAbsoluteValue) {
  // Read once, so the conversion and the digits belong to the same unit: a stored 20 °C with °F in
  // effect is written as 68 with 1 decimal.
  const int current = GetNewIndex(TheUnit);
  return PutFmtNumber(ConvertValue(TheValue, TheUnit, 0, current, bIsAbsoluteValue), TheWidth,
                      GetDigits(TheUnit, current));
}

// ---------------------------------------------------------------------------------------
// Subscribers

void TU_Form::RegisterDimChange(void* TheObject, U_DimChange TheProc, U_RepUnit TheUnit) {
  const int q = static_cast<int>(TheUnit);
  if (q < 0 || q >= U_RepUnitCount) return;
  CTDimChangeReg& reg = g_subscribers[q];
  // An object has at most one entry per quantity; registering it again, even with another
  // procedure, keeps the first.
  if (std::find(reg.v_objects.begin(), reg.v_objects.end(), TheObject) != reg.v_objects.end())
    return;
  reg.v_objects.push_back(TheObject);
  reg.v_procedures.push_back(TheProc);
}

// The object alone identifies the entry, so the procedure passed makes no difference.
void TU_Form::UnregisterDimChange(void* TheObject, U_DimChange /*TheProc*/, U_RepUnit TheUnit) {
  const int q = static_cast<int>(TheUnit);
  if (q < 0 || q >= U_RepUnitCount) return;
  CTDimChangeReg& reg = g_subscribers[q];
  const auto it = std::find(reg.v_objects.begin(), reg.v_objects.end(), TheObject);
  if (it == reg.v_objects.end()) return;
  // Taken before the erase, which invalidates the iterator. Both lists must lose the same
  // position, or later objects would be paired with the wrong procedures.
  const auto pos = it - reg.v_objects.begin();
  reg.v_objects.erase(it);
  reg.v_procedures.erase(reg.v_procedures.begin() + pos);
}

// ---------------------------------------------------------------------------------------
// Settings

bool TU_Form::SaveSettingsToRegistry(const QString& szRegRoot) {
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  QSettings& settings = *s;
  if (settings.status() != QSettings::NoError || !settings.isWritable()) return false;
  settings.beginGroup(CTSettings::Group(szRegRoot));
  // Starts at 1 because U_None has a single unit and nothing to choose.
  for (int q = 1; q < U_RepUnitCount; ++q)
    settings.setValue(valueName(q), GetNewIndex(static_cast<U_RepUnit>(q)));
  settings.endGroup();
  // Writes the values out now, so that the status read next covers the write as well.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

// Sets the indexes without telling subscribers; windows already open have to be refreshed by the
// caller. If the settings cannot be opened, the current choices stay.
void TU_Form::LoadSettingsFromRegistry(const QString& szRegRoot) {
  const std::unique_ptr<QSettings> s = CTSettings::Open();
  QSettings& settings = *s;
  if (settings.status() != QSettings::NoError) return;
  settings.beginGroup(CTSettings::Group(szRegRoot));
  for (int q = 1; q < U_RepUnitCount; ++q) {
    const U_RepUnit unit = static_cast<U_RepUnit>(q);
    bool ok = false;
    int index = settings.value(valueName(q)).toInt(&ok);
    if (!ok) index = 0;  // missing or unreadable: the storage unit
    // A number beyond the units now in the table, such as one saved for an added unit, leaves the
    // present index alone rather than setting 0.
    if (index >= 0 && index < DimensionCount(unit)) quantity(unit)->v_CurrentDim = index;
  }
  settings.endGroup();
}
