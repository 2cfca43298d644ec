/*
 * Exercises the unit table behind TU_Form, where a quantity has a storage unit at index 0,
 * possibly some alternatives, and one index in effect. The tests run from the table's contents
 * through conversion, editing and change notification to number text and stored settings. The
 * table is static state shared by the tests, so the fixture rebuilds it before each one, while
 * subscriptions have to be undone by whoever made them. Notifications collect in the global
 * g_calls, which is cleared around the steps being counted.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QSettings>

#include <cmath>
#include <vector>

#include "base/BaseMsg.h"
#include "base/Units.h"

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand where QString
// does; these macros open that namespace if Qt was built with one. Failed comparisons then print
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The same place in two spellings: TU_Form receives the registry path, while the test opens the
// group directly to inspect what was stored.
const QString kUnitsKey =
    QStringLiteral("Software\\Corvane\\Hi-Nolra Selection\\NolraTamber\\Preferences\\Units");
const QString kUnitsGroup = QStringLiteral("Hi-Nolra Selection/NolraTamber/Preferences/Units");

// Every test starts from the base table with all storage units in effect and '.' as the
// locale's decimal separator.
class UnitsTest : public ::testing::Test {
protected:
  // Cleaning up first drops the names, added units and indexes that an earlier test changed;
  // InitializeUnits then builds the base table anew.
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    TU_Form::CleanupUnits();
    TU_Form::InitializeUnits();
  }
  // The default locale belongs to the whole process. Resetting it here also covers a test that a
  // failed ASSERT has ended early.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// A number text with the decimal separator the program writes.
QString num(const char* text) {
  // With a comma as separator "1.5E-3" becomes "1,5E-3", so expectations written through this
  // function hold for either separator.
  return QString::fromLatin1(text).replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
}

// One notification as the subscriber received it, with index and name before and after the change.
struct Call {
  void* object;
  int prevIndex;
  QString prevName;
  int newIndex;
  QString newName;
};
// Filled in call order, so the size counts the notifications and the position shows who was told
// first. Its address also serves as a subscriber object where any distinct pointer will do.
std::vector<Call> g_calls;

void record(void* obj, int prev, const QString& prevName, int next, const QString& nextName) {
  g_calls.push_back({obj, prev, prevName, next, nextName});
}

// Registers objects for one quantity and unregisters them at the end of the scope.
struct Subscription {
  U_RepUnit unit;
  std::vector<void*> objects;
  // The log is emptied before registering, so a test counts from zero. The same object may be
  // passed twice.
  Subscription(U_RepUnit u, std::vector<void*> objs, U_DimChange proc = &record)
      : unit(u), objects(std::move(objs)) {
    g_calls.clear();
    for (void* o : objects) TU_Form::RegisterDimChange(o, proc, unit);
  }
  // Runs on an early return from a failed ASSERT too. Declared after the locals it registers, a
  // Subscription is destroyed before them, so no pointer to a dead object stays registered. An
  // object that was listed twice, or already removed by the test, is unregistered again here,
  // which has to be harmless.
  ~Subscription() {
    for (void* o : objects) TU_Form::UnregisterDimChange(o, nullptr, unit);
    g_calls.clear();
  }
};

TEST_F(UnitsTest, BaseTableHasEveryQuantityWithItsUnits) {
  // Unit counts of quantities 0..21; the nine application quantities have one unnamed unit.
  const int counts[] = {1, 3, 1, 2, 3, 2, 2, 1, 1, 2, 2, 1, 2, 3, 3, 1, 1, 2, 1, 2, 1, 1};
  for (int q = 0; q < U_RepUnitCount; ++q) {
    const auto unit = static_cast<U_RepUnit>(q);
    // counts ends at quantity 21; the comparison with 22 keeps the loop from reading past it.
    EXPECT_EQ(TU_Form::DimensionCount(unit), q < 22 ? counts[q] : 1) << q;
    EXPECT_EQ(TU_Form::GetNewIndex(unit), 0) << q;
  }
  struct Row {
    U_RepUnit unit;
    int index;
    const char* name;
    int digits;
  };
  // Digits are the decimals used for output and belong to the unit, not the quantity: airflow has
  // 0 in m³/h but 1 in m³/s.
  const Row rows[] = {
      {U_None, 0, "None", 1},        {U_Airflow, 1, "m³/h", 0},
      {U_Airflow, 2, "m³/s", 1},     {U_Density, 1, "kg/l", 4},
      {U_Energy, 2, "kcal", 0},      {U_HeatTransfer, 1, "kcal/h m²", 1},
      {U_Length, 0, "m", 3},         {U_ShortLength, 1, "inch", 1},
      {U_Mass, 1, "lbs", 3},         {U_ShortMass, 0, "g", 0},
      {U_Power, 1, "kcal/h", 0},     {U_Pressure, 2, "mmH2O", 3},
      {U_Humidity, 2, "lbs/lbs", 4}, {U_Sound, 0, "DB", 0},
      {U_Speed, 1, "km/h", 3},       {U_Surface, 0, "m²", 3},
      {U_Temperature, 1, "°F", 1},   {U_Volume, 0, "m³", 3},
      {U_Appl5, 0, "", 1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TU_Form::GetSpecificString(r.unit, r.index), QString::fromUtf8(r.name)) << r.unit;
    EXPECT_EQ(TU_Form::GetDigits(r.unit, r.index), r.digits) << r.unit << "/" << r.index;
  }
  EXPECT_EQ(TU_Form::UnitString(U_HeatTransfer), "Heat Transfer");
  EXPECT_EQ(TU_Form::UnitString(U_ShortMass), "Small Mass");
  EXPECT_EQ(TU_Form::UnitString(U_Appl9), "Appl9");
}

TEST_F(UnitsTest, EveryUnitRoundTripsThroughTheStorageUnit) {
  for (int q = 0; q < U_RepUnitCount; ++q) {
    const auto unit = static_cast<U_RepUnit>(q);
    for (int i = 0; i < TU_Form::DimensionCount(unit); ++i) {
      for (double v : {-40.0, 0.0, 0.1, 12.5, 98765.4321}) {
        // An absolute value takes part in the offset between scales, a difference uses the scale
        // alone; both have to be reversible.
        for (bool absolute : {true, false}) {
          const double shown = TU_Form::ConvertValue(v, unit, 0, i, absolute);
          const double back = TU_Form::ConvertValue(shown, unit, i, 0, absolute);
          // The tolerance is 1e-12 up to a magnitude of 1 and relative above it, so 98765.4321 may
          // be off by about 1e-7.
          EXPECT_NEAR(back, v, 1e-12 * std::max(1.0, std::fabs(v)))
              << "quantity " << q << " unit " << i << " value " << v;
        }
      }
    }
  }
}

TEST_F(UnitsTest, ConversionsBetweenUnits) {
  struct Row {
    U_RepUnit unit;
    int from, to;
    bool absolute;
    double in, out;
  };
  // Temperature shows the two modes: 20 * 1.8 + 32 = 68 as a reading, 20 * 1.8 = 36 as a
  // difference. A conversion between two alternatives has to agree with the way through the
  // storage unit: 3600 m³/h is 1000 l/s, which is 1 m³/s. With the bad index 7, 1000 is taken as
  // l/s and gives 1 m³/s as well.
  const Row rows[] = {
      {U_Temperature, 0, 1, true, 20, 68},   // 20 °C is 68 °F
      {U_Temperature, 0, 1, false, 20, 36},  // a difference of 20 K is 36 °F
      {U_Temperature, 1, 0, true, -40, -40},
      {U_Temperature, 1, 0, true, 212, 100},
      {U_Temperature, 1, 0, false, 18, 10},
      {U_Airflow, 1, 0, true, 100, 27.777777777777779},  // 100 m³/h in l/s
      {U_Airflow, 2, 0, true, 1, 1000},
      {U_Airflow, 1, 2, true, 3600, 1},  // between two units other than storage
      {U_Density, 1, 0, true, 1, 1000},
      {U_Energy, 1, 0, true, 1, 3600},
      {U_Energy, 2, 0, true, 1, 4.1868},
      {U_Energy, 1, 2, true, 1, 3600 / 4.1868},
      {U_Enthalpy, 1, 0, true, 1, 4.1868},
      {U_HeatTransfer, 1, 0, true, 1, 4.184 / 3.6},
      {U_ShortLength, 1, 0, true, 1, 25.4},
      {U_Mass, 1, 0, true, 1, 0.45359237},
      {U_Power, 1, 0, true, 1000, 4.184 / 3.6},
      {U_Pressure, 1, 0, true, 1, 100},
      {U_Pressure, 2, 0, true, 1, 9.80665},
      {U_Humidity, 1, 0, true, 5, 0.005},
      {U_Humidity, 2, 0, true, 0.01, 0.01},
      {U_Speed, 1, 0, true, 36, 10},
      // Indexes out of range stand for the storage unit.
      {U_Airflow, 7, 2, true, 1000, 1},
      {U_Airflow, 2, -1, true, 1, 1000},
      {U_Temperature, 1, 5, true, 68, 20},
      {U_Temperature, 1, 1, true, 68, 68},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(TU_Form::ConvertValue(r.in, r.unit, r.from, r.to, r.absolute), r.out,
                1e-12 * std::max(1.0, std::fabs(r.out)))
        << r.unit << ": " << r.from << " -> " << r.to << " of " << r.in;
  // EXPECT_DOUBLE_EQ allows four units in the last place, which is tighter than the table's 1e-12.
  EXPECT_DOUBLE_EQ(TU_Form::ConvertValue(20, U_Temperature, 0, 1, true), 68.0);
  EXPECT_DOUBLE_EQ(TU_Form::ConvertValue(100, U_Airflow, 1, 0, true), 100 / 3.6);
}

TEST_F(UnitsTest, RedimValueBetweenLengthsAndMasses) {
  struct Row {
    U_RepUnit from, to;
    double out;  // of 3
  };
  // RedimValue moves a value between related quantities whose storage units differ: 3 m as a short
  // length is 3000 mm, 3 g as a mass is 0.003 kg. Unrelated pairs, such as length and mass, and
  // equal ones leave the 3 unchanged.
  const Row rows[] = {
      {U_Length, U_MediumLength, 300},
      {U_Length, U_ShortLength, 3000},
      {U_MediumLength, U_Length, 0.03},
      {U_MediumLength, U_ShortLength, 30},
      {U_ShortLength, U_Length, 0.003},
      {U_ShortLength, U_MediumLength, 0.3},
      {U_Mass, U_ShortMass, 3000},
      {U_ShortMass, U_Mass, 0.003},
      {U_Length, U_Mass, 3},
      {U_Temperature, U_Length, 3},
      {U_Length, U_Length, 3},
  };
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(TU_Form::RedimValue(3, r.from, r.to), r.out);
}

TEST_F(UnitsTest, NamesDigitsAndIndexesIgnoreBadIndexes) {
  // Airflow has indexes 0 to 2; reading with 9 or -1 answers for the storage unit.
  EXPECT_EQ(TU_Form::GetSpecificString(U_Airflow, 9), "l/s");
  EXPECT_EQ(TU_Form::GetSpecificString(U_Airflow, -1), "l/s");
  EXPECT_EQ(TU_Form::GetDigits(U_Density, 5), 3);
  // Index 3 is one past the end. The setters ignore it and do not append a unit, so the count
  // stays 3.
  TU_Form::SetSpecificString(U_Airflow, 3, "x");
  TU_Form::SetDigits(U_Airflow, 3, 7);
  EXPECT_EQ(TU_Form::DimensionCount(U_Airflow), 3);
  TU_Form::SetSpecificString(U_Airflow, 1, "m3/h");
  TU_Form::SetDigits(U_Airflow, 1, 2);
  EXPECT_EQ(TU_Form::GetSpecificString(U_Airflow, 1), "m3/h");
  EXPECT_EQ(TU_Form::GetDigits(U_Airflow, 1), 2);

  TU_Form::SetNewIndex(U_Temperature, 1, false);
  // The current name follows the index in effect, while the default name stays with the storage
  // unit.
  EXPECT_EQ(TU_Form::GetCurrentString(U_Temperature), "°F");
  EXPECT_EQ(TU_Form::GetDefaultString(U_Temperature), "°C");
  // Unlike the getters, SetNewIndex does not turn a bad index into 0: with two temperature units,
  // 2 and -1 leave index 1 in effect.
  TU_Form::SetNewIndex(U_Temperature, 2, false);
  TU_Form::SetNewIndex(U_Temperature, -1, false);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);

  // Rebuilding the table returns every quantity to its storage unit and base names.
  TU_Form::CleanupUnits();
  TU_Form::InitializeUnits();
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 0);
  EXPECT_EQ(TU_Form::GetSpecificString(U_Airflow, 1), "m³/h");
}

TEST_F(UnitsTest, AddedAndDeletedUnits) {
  // The pressure units the application sets up at start: kPa as storage unit, inch water.
  TU_Form::SetNewIndex(U_Pressure, 2, false);
  Subscription sub(U_Pressure, {&g_calls});
  // Counting down keeps the indexes of the units still to be deleted valid.
  for (int i = TU_Form::DimensionCount(U_Pressure) - 1; i >= 1; --i)
    TU_Form::DeleteDimension(U_Pressure, i);
  ASSERT_EQ(g_calls.size(), 1u);  // deleting unit 2 returns to unit 0, unit 1 then lies after it
  EXPECT_EQ(g_calls[0].prevIndex, 2);
  EXPECT_EQ(g_calls[0].newIndex, 0);
  TU_Form::SetSpecificString(U_Pressure, 0, "kPa");
  // The scale leads from the new unit to the storage unit, so 1 inch water becomes 0.249088908
  // kPa.
  TU_Form::AddDimension(U_Pressure, "inch water", 1, 0.249088908L, 0);
  EXPECT_EQ(TU_Form::DimensionCount(U_Pressure), 2);
  EXPECT_EQ(TU_Form::GetSpecificString(U_Pressure, 1), "inch water");
  EXPECT_NEAR(TU_Form::ConvertValue(1, U_Pressure, 1, 0, true), 0.249088908, 1e-15);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Pressure), 0);

  // Unit 0 stays; a current unit at or after the index returns to 0 with notification.
  TU_Form::SetNewIndex(U_Airflow, 2, false);
  {
    // This inner Subscription empties the shared g_calls, which is why the pressure call had to be
    // checked before.
    Subscription s(U_Airflow, {&g_calls});
    TU_Form::DeleteDimension(U_Airflow, 0);
    EXPECT_EQ(TU_Form::DimensionCount(U_Airflow), 3);
    EXPECT_EQ(TU_Form::GetNewIndex(U_Airflow), 0);
    EXPECT_EQ(g_calls.size(), 1u);
  }
  TU_Form::SetNewIndex(U_Airflow, 1, false);
  {
    Subscription s(U_Airflow, {&g_calls});
    TU_Form::DeleteDimension(U_Airflow, 2);  // after the current unit: nothing else changes
    EXPECT_EQ(TU_Form::DimensionCount(U_Airflow), 2);
    EXPECT_EQ(TU_Form::GetNewIndex(U_Airflow), 1);
    EXPECT_TRUE(g_calls.empty());
  }

  // A unit without a usable scale converts as the storage unit rather than to infinity.
  TU_Form::AddDimension(U_Length, "bad", 1, 0, 0);
  EXPECT_DOUBLE_EQ(TU_Form::ConvertValue(5, U_Length, 0, 1, true), 5);
}

TEST_F(UnitsTest, SubscribersHearOfEveryUnitSetting) {
  int a = 0, b = 0;
  Subscription sub(U_Temperature, {&a, &b, &a});  // the second registration of a is ignored
  TU_Form::SetNewIndex(U_Temperature, 1, true);
  // ASSERT rather than EXPECT, because reading g_calls[1] below needs both entries. The order is
  // that of registration.
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].object, &a);
  EXPECT_EQ(g_calls[1].object, &b);
  EXPECT_EQ(g_calls[0].prevIndex, 0);
  EXPECT_EQ(g_calls[0].prevName, "°C");
  EXPECT_EQ(g_calls[0].newIndex, 1);
  EXPECT_EQ(g_calls[0].newName, "°F");

  g_calls.clear();
  TU_Form::SetNewIndex(U_Temperature, 1, true);  // unchanged, still notified
  EXPECT_EQ(g_calls.size(), 2u);
  g_calls.clear();
  // None of these three calls reaches a and b: the first asks for no notification, the second has
  // an index out of range, and the third concerns airflow.
  TU_Form::SetNewIndex(U_Temperature, 0, false);
  TU_Form::SetNewIndex(U_Temperature, 5, true);
  TU_Form::SetNewIndex(U_Airflow, 1, true);  // another quantity
  EXPECT_TRUE(g_calls.empty());

  TU_Form::UnregisterDimChange(&a, nullptr, U_Temperature);  // the procedure is not compared
  TU_Form::SetNewIndex(U_Temperature, 1, true);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].object, &b);
}

// A subscriber that unsubscribes the next one while being notified.
int* g_victim = nullptr;
// The callback's signature has no room for the object to remove, so it comes through g_victim. The
// call is recorded before the removal.
void dropVictim(void* obj, int p, const QString& pn, int n, const QString& nn) {
  record(obj, p, pn, n, nn);
  TU_Form::UnregisterDimChange(g_victim, nullptr, U_Length);
}

TEST_F(UnitsTest, SubscriberRemovedDuringNotificationIsNotCalled) {
  int first = 0, second = 0;
  g_victim = &second;
  g_calls.clear();
  // first has to be registered before second, so that second is still waiting when dropVictim
  // removes it. A loop over a copy of the list made beforehand, without checking it again, would
  // still call second.
  TU_Form::RegisterDimChange(&first, &dropVictim, U_Length);
  TU_Form::RegisterDimChange(&second, &record, U_Length);
  // The index is 0 already; setting it again notifies all the same.
  TU_Form::SetNewIndex(U_Length, 0, true);
  // There is no Subscription here, so first is unregistered by hand, and before the ASSERT that
  // could leave the function. second was removed inside the callback.
  TU_Form::UnregisterDimChange(&first, nullptr, U_Length);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].object, &first);
  g_calls.clear();
}

TEST_F(UnitsTest, GetNumberReadsCommaAndPointWhateverTheLocale) {
  struct Row {
    const char* text;
    double value;
  };
  // Either separator may appear once, and blanks are skipped even inside the number: "1 000,5" is
  // 1000.5. Text that is not a finite decimal number gives 0, including a second separator, an
  // overflow such as "1e999", and "inf". The caller therefore cannot tell bad text from a real
  // zero.
  const Row rows[] = {
      {"1,5", 1.5}, {"1.5", 1.5}, {"  2 ", 2}, {"1 000,5", 1000.5}, {"-3.25e2", -325}, {"+4", 4},
      {".5", 0.5},  {"abc", 0},   {"", 0},     {"1,5,0", 0},        {"1e999", 0},      {"inf", 0},
      {"nan", 0},   {"0x10", 0},  {"1e", 0},   {"--1", 0},
  };
  // In German the point groups thousands, so a reader that followed the locale would misread
  // "1.5".
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    QLocale::setDefault(locale);
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(TU_Form::GetNumber(r.text), r.value) << r.text;
  }
}

TEST_F(UnitsTest, NumberTextFollowsTheMessageServiceRules) {
  EXPECT_EQ(TU_Form::CheckNumber("1,5e-3"), num("1.5E-3"));
  // A character that is not allowed at its place turns into "0", which keeps the length: "1-2"
  // becomes "102".
  EXPECT_EQ(TU_Form::CheckNumber("e5"), "05");
  EXPECT_EQ(TU_Form::CheckNumber("1-2"), "102");
  // The 2 counts significant digits: 23.4 fits as "23", whereas 123 has three digits before the
  // point and changes to exponent form.
  EXPECT_EQ(TU_Form::PutNumber(23.4, 2), "23");
  EXPECT_EQ(TU_Form::PutNumber(123, 2), num("1.2E02"));
  // Width comes first, then decimals: 2.5 is padded to six characters. Decimals of -1 select the
  // exponent form, here ten characters wide.
  EXPECT_EQ(TU_Form::PutFmtNumber(2.5, 6, 1), num("   2.5"));
  EXPECT_EQ(TU_Form::PutFmtNumber(1.5, 10, -1), num(" 1.5E+0000"));
}

TEST_F(UnitsTest, DimensionedValuesUseTheUnitInEffect) {
  // The decimals come from the unit, three for m, and the width is a minimum: 1 does not cut
  // "12.346".
  EXPECT_EQ(TU_Form::PutFmtDimensionedValue(12.34567, U_Length, 1, true), num("12.346"));
  TU_Form::SetNewIndex(U_Temperature, 1, false);
  EXPECT_EQ(TU_Form::PutFmtDimensionedValue(20, U_Temperature, 0, true), num("68.0"));
  // As a difference, 20 gives 36 without the offset of 32, padded to six characters.
  EXPECT_EQ(TU_Form::PutFmtDimensionedValue(20, U_Temperature, 6, false), num("  36.0"));
  EXPECT_EQ(TU_Form::PutDimensionedValue(20, U_Temperature, 15, true), "68");
  EXPECT_DOUBLE_EQ(TU_Form::GetDimensionedValue("68", U_Temperature, true), 20);
  // Reading runs the other way: a difference of 9 °F is 9 / 1.8 = 5.
  EXPECT_DOUBLE_EQ(TU_Form::GetDimensionedValue("9,0", U_Temperature, false), 5);
  TU_Form::SetNewIndex(U_Airflow, 1, false);
  // 27.7777777 * 3.6 is 99.99999972, which the zero decimals of m³/h round to 100.
  EXPECT_EQ(TU_Form::PutFmtDimensionedValue(27.7777777, U_Airflow, 0, true), "100");
  EXPECT_NEAR(TU_Form::GetDimensionedValue("100", U_Airflow, true), 27.7777777778, 1e-9);
}

TEST_F(UnitsTest, UnitsInEffectSurviveTheSettings) {
  TU_Form::SetNewIndex(U_Temperature, 1, false);
  TU_Form::SetNewIndex(U_Airflow, 2, false);
  TU_Form::SetNewIndex(U_Humidity, 1, false);
  TU_Form::SaveSettingsToRegistry(kUnitsKey);

  {
    // Opening the store directly checks its layout apart from the loading code. There is one value
    // for each of the quantities 1 to 30, named by its number; quantity 0 is not saved.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
    settings.beginGroup(kUnitsGroup);
    EXPECT_EQ(settings.childKeys().size(), 30);
    EXPECT_FALSE(settings.contains("Units0"));
    EXPECT_EQ(settings.value("Units19").toInt(), 1);
    EXPECT_EQ(settings.value("Units30").toInt(), 0);
  }

  // Rebuilding the table brings the indexes back to 0, so the values found after loading can only
  // come from the store.
  TU_Form::CleanupUnits();
  TU_Form::InitializeUnits();
  ASSERT_EQ(TU_Form::GetNewIndex(U_Temperature), 0);
  Subscription sub(U_Temperature, {&g_calls});
  TU_Form::LoadSettingsFromRegistry(kUnitsKey);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Airflow), 2);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Humidity), 1);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Power), 0);
  EXPECT_TRUE(g_calls.empty());  // loading does not notify
}

TEST_F(UnitsTest, LoadingIgnoresOutOfRangeAndReadsMissingAsStorageUnit) {
  // A path of its own keeps the values saved by the test above out of this one; mass has to be
  // missing here.
  const QString key = QStringLiteral("Software\\Corvane\\Other\\Units");
  {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Corvane");
    settings.beginGroup("Other/Units");
    settings.setValue("Units19", 7);     // temperature: out of range
    settings.setValue("Units1", "abc");  // airflow: unreadable
    settings.setValue("Units13", -1);    // pressure: out of range
  }
  // All four quantities start away from 0, so that an index that was kept can be told from one
  // that was reset. Temperature with a stored 7 stays at 1 and pressure with -1 stays at 2, while
  // airflow with "abc" and mass without a value go to 0.
  TU_Form::SetNewIndex(U_Temperature, 1, false);
  TU_Form::SetNewIndex(U_Airflow, 2, false);
  TU_Form::SetNewIndex(U_Pressure, 2, false);
  TU_Form::SetNewIndex(U_Mass, 1, false);  // missing
  TU_Form::LoadSettingsFromRegistry(key);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Temperature), 1);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Airflow), 0);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Pressure), 2);
  EXPECT_EQ(TU_Form::GetNewIndex(U_Mass), 0);
}

}  // namespace
