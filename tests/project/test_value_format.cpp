// Values in the units in effect, the program's own units, and texts and file names made from
// user input.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "ProjectTestDb.h"
#include "base/Units.h"

using prjtest::ProjectDb;

namespace {

// The unit table as the program has it after start-up, every quantity in its first unit.
class ValueFormat : public ::testing::Test {
protected:
  // The additional units are defined on top of the initialized table, so the order of these calls
  // matters.
  void SetUp() override {
    prjtest::EnsureMessageCatalogues();
    TU_Form::InitializeUnits();
    Cls_DuvProject::DefineAdditionalUnits();
  }
  // The table is reached through static calls and outlives the test, so the units chosen by Use()
  // are reset here for the tests that follow.
  void TearDown() override { TU_Form::InitializeUnits(); }
  // The name must match exactly; -1 tells that the quantity has no such unit.
  static int IndexOf(U_RepUnit nUnit, const QString& szName) {
    for (int i = 0; i < TU_Form::DimensionCount(nUnit); ++i)
      if (TU_Form::GetSpecificString(nUnit, i) == szName) return i;
    return -1;
  }
  // Units are chosen by name, so the tests do not depend on their positions. The assertion leaves
  // just this function: after an unknown name the test is marked as failed but goes on with the
  // old unit.
  static void Use(U_RepUnit nUnit, const QString& szName) {
    const int ix = IndexOf(nUnit, szName);
    ASSERT_GE(ix, 0) << szName.toStdString();
    TU_Form::SetNewIndex(nUnit, ix, false);
  }
};

}  // namespace

// A scale is the factor from the unit to the first one of its quantity: 360 m³/h times 1/3.6 gives
// 100 l/s. The same unit can have different decimals in different quantities, as l/s has none in
// U_Airflow and two in U_Appl2.
TEST_F(ValueFormat, AdditionalUnitsHaveTheirNamesScalesAndDecimals) {
  struct Case {
    U_RepUnit unit;
    int index;
    const char* name;
    double scale;
    int digits;
  } cases[] = {
      {U_Airflow, 0, "l/s", 1, 0},
      {U_Airflow, 1, "m³/h", 1 / 3.6, 0},
      {U_Airflow, 2, "m³/s", 1000, 2},
      {U_Airflow, 3, "m³/min", 50.0 / 3.0, 1},
      {U_Airflow, 4, "cfh", 0.0078658, 0},
      {U_Airflow, 5, "cfm", 0.4719475, 0},
      {U_Airflow, 6, "cfs", 28.316847, 1},
      {U_Power, 2, "BTU/h", 0.000293071, 0},
      {U_Power, 3, "Ton", 3.516852, 1},
      {U_Length, 0, "m", 1, 1},
      {U_Length, 1, "ft", 0.3048, 1},
      {U_Mass, 0, "kg", 1, 1},
      {U_Mass, 1, "lbs", 0.45359237, 1},
      {U_Appl1, 0, "mm", 1, 0},
      {U_Appl1, 1, "inch", 25.4, 1},
      {U_Pressure, 0, "kPa", 1, 1},
      {U_Pressure, 1, "inch water", 0.249088908, 1},
      {U_Appl2, 0, "l/s", 1, 2},
      {U_Appl2, 1, "m³/h", 1 / 3.6, 2},
      {U_Appl2, 2, "m³/s", 1000, 5},
      {U_Appl2, 3, "m³/min", 50.0 / 3.0, 3},
      {U_Appl2, 4, "l/min", 1 / 60.0, 0},
      {U_Appl2, 5, "gph (uk)", 0.0012628, 0},
      {U_Appl2, 6, "gph (us)", 0.0010515, 0},
      {U_Appl2, 7, "gpm (uk)", 0.0757682, 1},
      {U_Appl2, 8, "gpm (us)", 0.0630902, 1},
      {U_Appl3, 0, "kJ/kg°C", 1, 3},
      {U_Appl3, 1, "BTU/lb°F", 4.1868, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TU_Form::GetSpecificString(c.unit, c.index), QString::fromUtf8(c.name));
    // Some scales are computed fractions such as 50/3, so they are compared with a tiny tolerance
    // rather than for equality.
    EXPECT_NEAR(static_cast<double>(TU_Form::GetScale(c.unit, c.index)), c.scale, 1e-12);
    EXPECT_EQ(TU_Form::GetDigits(c.unit, c.index), c.digits);
    // These units convert by the factor alone, without a shift of the zero point.
    EXPECT_EQ(TU_Form::GetOffset(c.unit, c.index), 0);
  }
  EXPECT_EQ(TU_Form::DimensionCount(U_Pressure), 2);  // Pa, mBar and mmH2O are gone
  // The count guards against extra entries, which the table above would not notice.
  EXPECT_EQ(TU_Form::DimensionCount(U_Appl2), 9);
  EXPECT_EQ(TU_Form::GetDigits(U_None, 0), 0);
}

// The arguments are in fixed units whatever the display shows: 360 is an airflow in m³/h and
// appears as 100 l/s or 212 cfm, 60 is a water flow in l/min and appears as 1.00 l/s. A
// temperature of 20 becomes 68.0°F, but a difference of 5 becomes 9.0, without the offset of 32.
TEST_F(ValueFormat, FormattersInMetricAndImperialUnits) {
  // The formatter is kept as a function because it runs twice, before and after the change of
  // units. Rounding follows the conversion: 0.4 kg rounds to nothing in kg, but is 0.88 lbs and
  // gives "1". 0.2 kg is 0.44 lbs and stays empty in both.
  struct Case {
    const char* what;
    std::function<QString()> format;
    const char* metric;
    const char* imperial;
  } cases[] = {
      {"capacity", [] { return Cls_DuvProject::CapacityStr(3.5, true); }, "3.5kW", "11942BTU/h"},
      {"capacity zero", [] { return Cls_DuvProject::CapacityStr(0, false); }, "0.0", "0"},
      {"capacity zero as empty", [] { return Cls_DuvProject::CapacityStr(0, true, true); }, "", ""},
      {"capacity in kW", [] { return Cls_DuvProject::CapacityStrInKW(2.26, true); }, "2.3kW",
       "2.3kW"},
      {"small capacity in kW", [] { return Cls_DuvProject::CapacityStrInKW(0.5, true, true); },
       "0.500kW", "0.500kW"},
      {"capacity in kW zero", [] { return Cls_DuvProject::CapacityStrInKW(0, true, true); }, "",
       ""},
      {"temperature", [] { return Cls_DuvProject::TemperatureStr(20, true); }, "20.0°C", "68.0°F"},
      {"temperature difference", [] { return Cls_DuvProject::TemperatureDeltaStr(5, false); },
       "5.0", "9.0"},
      {"airflow", [] { return Cls_DuvProject::AirflowStr(360, true); }, "100l/s", "212cfm"},
      {"weight", [] { return Cls_DuvProject::WeightStr(2.6, true); }, "2.6kg", "5.7lbs"},
      {"weight rounded", [] { return Cls_DuvProject::WeightStr(2.6, false, true); }, "3", "6"},
      {"weight rounded to nothing", [] { return Cls_DuvProject::WeightStr(0.4, false, true); }, "",
       "1"},
      {"weight rounded away", [] { return Cls_DuvProject::WeightStr(0.2, false, true); }, "", ""},
      {"length", [] { return Cls_DuvProject::LengthStr(12.5, true); }, "12.5m", "41.0ft"},
      {"length zero as empty", [] { return Cls_DuvProject::LengthStr(0, true, true); }, "", ""},
      {"device dimension", [] { return Cls_DuvProject::DeviceDimensionStr(254, true); }, "254mm",
       "10.0inch"},
      {"water flow", [] { return Cls_DuvProject::WaterFlowStr(60, true); }, "1.00l/s",
       "15.9gpm (us)"},
      {"pressure", [] { return Cls_DuvProject::PressureStr(1.5, true); }, "1.5kPa",
       "6.0inch water"},
      {"specific heat", [] { return Cls_DuvProject::SpecificHeatStrDft(4.1868, true); },
       "4.187kJ/kg°C", "4.187kJ/kg°C"},
  };
  // This pass must come before the calls of Use(), while the first units are still in effect.
  for (const Case& c : cases) EXPECT_EQ(c.format(), QString::fromUtf8(c.metric)) << c.what;
  // The capacity formatter that names kW must ignore this choice. U_Appl3 is not switched at all,
  // and the specific heat reads the same in both passes.
  Use(U_Power, "BTU/h");
  Use(U_Temperature, "°F");
  Use(U_Airflow, "cfm");
  Use(U_Mass, "lbs");
  Use(U_Length, "ft");
  Use(U_ShortLength, "inch");
  Use(U_Appl2, "gpm (us)");
  Use(U_Pressure, "inch water");
  for (const Case& c : cases) EXPECT_EQ(c.format(), QString::fromUtf8(c.imperial)) << c.what;
  // The specific heat of water, 1 BTU/lb°F.
  EXPECT_NEAR(Cls_DuvProject::SpecificHeatH2O(), 4.1868, 1e-12);
}

// Digits, spaces and the signs . , + - % stay, and blanks at the ends are trimmed. From "approx.
// 12,5 kW" the period of the abbreviation survives too, which gives ". 12,5".
TEST_F(ValueFormat, StripNumberKeepsTheCharactersOfNumbers) {
  EXPECT_EQ(Cls_DuvProject::StripNumber(QStringLiteral("approx. 12,5 kW")),
            QStringLiteral(". 12,5"));
  // A text with nothing left, or an empty one, gives "n/a" instead of an empty string.
  EXPECT_EQ(Cls_DuvProject::StripNumber(QStringLiteral("abc")), QStringLiteral("n/a"));
  EXPECT_EQ(Cls_DuvProject::StripNumber(QString()), QStringLiteral("n/a"));
  EXPECT_EQ(Cls_DuvProject::StripNumber(QStringLiteral("-5 % +3")), QStringLiteral("-5 % +3"));
  // The second argument names further characters to keep, here the "x" between two dimensions.
  EXPECT_EQ(Cls_DuvProject::StripNumber(QStringLiteral("12 x 40 mm"), QStringLiteral("x")),
            QStringLiteral("12 x 40"));
  // Tested on the low byte: U+0131 ends in 0x31 ("1") and stays.
  EXPECT_EQ(Cls_DuvProject::StripNumber(QString::fromUtf8("ı2")), QString::fromUtf8("ı2"));
}

// Characters are judged by their low byte. Control characters, values above 126 and the reserved
// signs become one underscore each, while blanks and "~" (126) stay.
TEST(FileNames, InvalidCharactersBecomeUnderscores) {
  // The last three inputs are surrogate pairs. Their first half, 0xD83D, has the low byte "=",
  // which would stay if judged alone and leave half a character. U+1F600 and U+1F601 end in 0x00
  // and 0x01 and become one underscore; U+1F641 ends in 0x41 ("A") and stays whole.
  struct Case {
    QString in;
    QString out;
  } cases[] = {
      {QStringLiteral("A/B\\C"), QStringLiteral("A_B_C")},
      {QString(QStringLiteral("A")) + QChar(0) + QStringLiteral("B"), QStringLiteral("A_B")},
      {QStringLiteral("a\"b*c:d;e<f>g?h|i j"), QStringLiteral("a_b_c_d_e_f_g_h_i j")},
      {QStringLiteral("tab\there\n"), QStringLiteral("tab_here_")},
      {QStringLiteral("~ok-1.2_(x)"), QStringLiteral("~ok-1.2_(x)")},
      // Low bytes 0xE9 and 0xF3 (above 126) are replaced; U+0141 and U+017A (low bytes "A", "z") stay.
      {QString::fromUtf8("café Łódź"), QString::fromUtf8("caf_ Ł_dź")},
      // Low bytes "/" and "\" are replaced whatever the high byte.
      {QString(QChar(0x012F)) + QChar(0x215C), QStringLiteral("__")},
      // A character outside the basic plane is one character: never half of it.
      {QString::fromUtf8("x\xF0\x9F\x98\x80y"), QStringLiteral("x_y")},
      {QString::fromUtf8("x\xF0\x9F\x98\x81y"), QStringLiteral("x_y")},
      {QString::fromUtf8("x\xF0\x9F\x99\x81y"), QString::fromUtf8("x\xF0\x9F\x99\x81y")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cls_DuvProject::MakeValidFileName(c.in), c.out) << c.in.toStdString();
}

// The name is built from project name, revision, date as day, month and year, and time as hour and
// minute, joined by underscores.
TEST(FileNames, ProposedNameOfAProject) {
  ProjectDb db;
  Cls_DuvProject* p = db.NewProject();
  ASSERT_NE(p, nullptr);
  // The 59 seconds show that the time is cut off and not rounded: 14:36:59 gives 1436.
  const QDateTime opened(QDate(2026, 12, 17), QTime(14, 36, 59));
  p->SetName(QStringLiteral("A/B"));
  // The revision is trimmed, so " 2 " appears as "2".
  p->SetProjectRevision(QStringLiteral(" 2 "));
  EXPECT_EQ(p->ProposedFileName(opened), QStringLiteral("A_B_2_17122026_1436"));
  // A revision of blanks counts as none, and its underscore goes with it.
  p->SetProjectRevision(QStringLiteral("   "));
  EXPECT_EQ(p->ProposedFileName(opened), QStringLiteral("A_B_17122026_1436"));
  p->SetName(QStringLiteral(" X "));  // the name itself is not trimmed
  // The revision passes through the same replacement of invalid characters as the name, so the
  // backslash becomes an underscore.
  p->SetProjectRevision(QStringLiteral("r\\1"));
  EXPECT_EQ(p->ProposedFileName(opened), QStringLiteral(" X _r_1_17122026_1436"));
  // The call with true takes its time from this global, so it has to be set first to give the same
  // name as the explicit time.
  ProjectOpenTime = opened;
  EXPECT_EQ(p->ProposedFileName(true), QStringLiteral(" X _r_1_17122026_1436"));
}
