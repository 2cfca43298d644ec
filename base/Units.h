#pragma once

// Units of measure. Every physical value is stored and computed in one fixed unit per
// quantity (its storage unit, the first unit of the quantity) and shown in the unit the
// user chose for that quantity. TU_Form holds the program-wide table of quantities and
// units, converts and formats values between storage and display, tells subscribers when
// the user switches a unit and keeps the user's choices in the settings. The units form and
// its radio groups belong to the windows (base/widgets/UnitsForm.h).

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The quantities, in their stored order (the settings use these numbers).
enum U_RepUnit : int {
  U_None,
  U_Airflow,
  U_Current,
  U_Density,
  U_Energy,
  U_Enthalpy,
  U_HeatTransfer,
  U_Length,
  U_MediumLength,
  U_ShortLength,
  U_Mass,
  U_ShortMass,
  U_Power,
  U_Pressure,
  U_Humidity,
  U_RotationalSpeed,
  U_Sound,
  U_Speed,
  U_Surface,
  U_Temperature,
  U_Tension,
  U_Volume,
  U_Appl1,
  U_Appl2,
  U_Appl3,
  U_Appl4,
  U_Appl5,
  U_Appl6,
  U_Appl7,
  U_Appl8,
  U_Appl9,
};

inline constexpr int U_RepUnitCount = 31;

// One unit of a quantity. storage = (value - offset) x scale; value = storage / scale + offset
// (the offset only for absolute values, never for differences).
struct CTDimData {
  int v_Digits = 1;         // decimals shown
  long double v_Scale = 1;  // storage units per displayed unit
  long double v_Offset = 0;
  QString v_Caption;  // the unit's name
};

// One quantity: its units (index 0 the storage unit) and the unit in effect.
struct CTUnitData {
  int v_CurrentDim = 0;
  std::vector<CTDimData> v_Dimensions;
  QString v_Caption;  // the quantity's name
};

// Called when the unit in effect of a quantity is set: the subscriber object, the previous
// index and unit name, the new index and unit name.
using U_DimChange = void (*)(void* TheObject, int CurrIndex, const QString& CurrUnitStr,
                             int NewIndex, const QString& NewUnitStr);

// Subscribers of one quantity, in registration order.
struct CTDimChangeReg {
  std::vector<void*> v_objects;
  std::vector<U_DimChange> v_procedures;
};

// The units service. Everything is a class operation on the program-wide table. The names of
// quantities and units are the base names, or the translated names of the "Units in Effect"
// form (base/widgets: TU_UnitsForm, never shown, one radio group per quantity) once the
// window layer has installed it as the source of names. Numbers are read and written by the
// rules of the message service (TBaseMsg). No operation raises on a bad quantity or index:
// names, digits and conversions fall back to unit 0, setters ignore it.
class TU_Form {
public:
  // One quantity as the "Units in Effect" form lists it: its radio group's name, the
  // quantity's name and its unit names, from the base table.
  struct TFormQuantity {
    U_RepUnit unit;
    QString group;
    QString caption;
    QStringList unitNames;
  };
  // The quantities of the form, in the order the form holds them.
  static std::vector<TFormQuantity> FormQuantities();
  // Fills in translated names: called with the table of base names when the table is built.
  using TNameSource = std::function<void(std::vector<CTUnitData>& Table)>;
  static void SetNameSource(TNameSource pSource);

  // Table and names.
  static void InitializeUnits();  // rebuilds the base table; all units in effect become 0
  static void CleanupUnits();     // frees the table (rebuilt from the base names on next use)
  static QString UnitString(U_RepUnit TheUnit);
  static QString GetDefaultString(U_RepUnit TheUnit);
  static QString GetCurrentString(U_RepUnit TheUnit);
  static QString GetSpecificString(U_RepUnit TheUnit, int TheIndex);
  static void SetSpecificString(U_RepUnit TheUnit, int TheIndex, const QString& Caption);
  static int DimensionCount(U_RepUnit TheUnit);
  static int GetNewIndex(U_RepUnit TheUnit);
  static void SetNewIndex(U_RepUnit TheUnit, int nIndex, bool bUpdateSubscribers);
  static int GetDigits(U_RepUnit TheUnit, int TheDimIndex);
  static void SetDigits(U_RepUnit TheUnit, int TheDimIndex, int TheDigits);
  static long double GetScale(U_RepUnit TheUnit, int TheDimIndex);
  static long double GetOffset(U_RepUnit TheUnit, int TheDimIndex);
  static void AddDimension(U_RepUnit TheUnit, const QString& TheCaption, int TheDigits,
                           long double TheScale, long double TheOffset);
  static void DeleteDimension(U_RepUnit TheUnit, int nIndex);

  // Conversion and text.
  static double ConvertValue(double TheValue, U_RepUnit TheUnit, int FromDimIndex, int ToDimIndex,
                             bool bIsAbsoluteValue);
  static double RedimValue(double TheValue, U_RepUnit FromUnit, U_RepUnit ToUnit);
  static double GetNumber(const QString& TheValue);
  static double GetDimensionedValue(const QString& TheValue, U_RepUnit TheUnit,
                                    bool bIsAbsoluteValue);
  static QString CheckNumber(const QString& TheValue);
  static QString PutNumber(double TheValue, int ThePrecision);
  static QString PutFmtNumber(double TheValue, int TheWidth, int TheDigits);
  static QString PutDimensionedValue(double TheValue, U_RepUnit TheUnit, int ThePrecision,
                                     bool bIsAbsoluteValue);
  static QString PutFmtDimensionedValue(double TheValue, U_RepUnit TheUnit, int TheWidth,
                                        bool bIsAbsoluteValue);

  // Subscribers.
  static void RegisterDimChange(void* TheObject, U_DimChange TheProc, U_RepUnit TheUnit);
  static void UnregisterDimChange(void* TheObject, U_DimChange TheProc, U_RepUnit TheUnit);

  // The units in effect of quantities 1..30 as "Units1" .. "Units30" under a settings key
  // given as its registry path ("Software\Corvane\...\Units"). Saving answers whether the
  // settings file took them (false: not writable, or an error after the sync).
  static bool SaveSettingsToRegistry(const QString& szRegRoot);
  static void LoadSettingsFromRegistry(const QString& szRegRoot);
};
