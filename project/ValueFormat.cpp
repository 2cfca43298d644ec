// The program's own units of measure, the formatting of values in the units in effect, and
// the texts and file names made from user input.

#include <QDateTime>
#include <QString>
#include <cmath>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"

namespace {

QString MsgText(int nMsg) { return TBaseMsg::GetUnicodeString(nMsg); }

// The unit text follows the number directly, with no space added here. It is the text of the
// current unit, so szValue must already be in that unit.
QString WithUnit(const QString& szValue, bool bWithUnit, U_RepUnit nUnit) {
  return bWithUnit ? szValue + TU_Form::GetCurrentString(nUnit) : szValue;
}

// The value in the current unit of the quantity, formatted with that unit's decimals.
QString Formatted(double nValue, U_RepUnit nUnit, bool bWithUnit, bool bIsAbsoluteValue = true) {
  return WithUnit(TU_Form::PutFmtDimensionedValue(nValue, nUnit, 1, bIsAbsoluteValue), bWithUnit,
                  nUnit);
}

bool IsNumberChar(char16_t c) {
  switch (c & 0xFF) {
    case ' ':
    case '%':
    case '+':
    case ',':
    case '-':
    case '.':
      return true;
    default:
      return (c & 0xFF) >= '0' && (c & 0xFF) <= '9';
  }
}

// Judged on the low eight bits of the character. The range keeps printable ASCII, and the switch
// then takes out the characters Windows reserves in file names and the semicolon.
bool IsFileNameChar(char32_t c) {
  const unsigned b = c & 0xFF;
  if (b < 32 || b > 126) return false;
  switch (b) {
    case '"':
    case '*':
    case '/':
    case ':':
    case ';':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
      return false;
    default:
      return true;
  }
}

}  // namespace

// Entry 0 of a quantity is its storage unit, and an added unit's scale is the number of storage
// units in one of it: 1 m³/min is 1000/60 = 50/3 l/s. The order of the steps matters, because the
// water flow step copies texts and scales from the finished airflow entries.
void Cls_DuvProject::DefineAdditionalUnits() {
  // 1. Decimals.
  TU_Form::SetDigits(U_Airflow, 0, 0);
  // The arguments are the unit's index and then its number of decimals.
  TU_Form::SetDigits(U_Airflow, 1, 0);
  TU_Form::SetDigits(U_Airflow, 2, 2);
  TU_Form::SetDigits(U_Length, 0, 1);
  TU_Form::SetDigits(U_Mass, 0, 1);
  TU_Form::SetDigits(U_Mass, 1, 1);
  TU_Form::SetDigits(U_None, 0, 0);
  // 2. Airflow (storage l/s).
  TU_Form::AddDimension(U_Airflow, MsgText(ProjectMsg::UnitM3PerMin), 1, 50.0L / 3.0L, 0);
  // The three cubic-foot units share one base: 28.316847 l per cubic foot is the scale per second,
  // divided by 60 it gives 0.4719475 and by 3600 it gives 0.0078658.
  TU_Form::AddDimension(U_Airflow, MsgText(ProjectMsg::UnitCfh), 0, 0.0078658L, 0);
  TU_Form::AddDimension(U_Airflow, MsgText(ProjectMsg::UnitCfm), 0, 0.4719475L, 0);
  TU_Form::AddDimension(U_Airflow, MsgText(ProjectMsg::UnitCfs), 1, 28.316847L, 0);
  // 3. Power (storage kW).
  TU_Form::AddDimension(U_Power, MsgText(ProjectMsg::UnitBtuPerHour), 0, 0.000293071L, 0);
  // A ton is 12000 Btu/h: 12000 × 0.000293071 = 3.516852 kW.
  TU_Form::AddDimension(U_Power, MsgText(ProjectMsg::UnitTon), 1, 3.516852L, 0);
  // 4. Length (storage m).
  TU_Form::AddDimension(U_Length, MsgText(ProjectMsg::UnitFt), 1, 0.3048L, 0);
  // 5. Application length (storage mm).
  TU_Form::SetSpecificString(U_Appl1, 0, TU_Form::GetSpecificString(U_ShortLength, 0));
  TU_Form::SetDigits(U_Appl1, 0, TU_Form::GetDigits(U_ShortLength, 0));
  // The text comes from entry 1 of the short lengths, and 25.4 is the number of millimetres in an
  // inch, so that entry must stay the inch.
  TU_Form::AddDimension(U_Appl1, TU_Form::GetSpecificString(U_ShortLength, 1), 1, 25.4L, 0);
  // 6. Pressure: held in kPa.
  for (int i = TU_Form::DimensionCount(U_Pressure) - 1; i >= 1; --i)
    TU_Form::DeleteDimension(U_Pressure, i);
  // Entry 0 survives the deletion and is relabelled as the storage unit. Deleting from the highest
  // index down keeps the indices still to be visited valid.
  TU_Form::SetSpecificString(U_Pressure, 0, MsgText(ProjectMsg::UnitKPa));
  TU_Form::SetDigits(U_Pressure, 0, 1);
  TU_Form::AddDimension(U_Pressure, MsgText(ProjectMsg::UnitInchWater), 1, 0.249088908L, 0);
  // 7. Water flow (storage l/s).
  TU_Form::SetSpecificString(U_Appl2, 0, TU_Form::GetSpecificString(U_Airflow, 0));
  TU_Form::SetDigits(U_Appl2, 0, 2);
  // Decimals for entries 1 to 3, which take text and scale from airflow but not its decimals;
  // entry 2 gets 5, for example.
  const int waterDigits[] = {2, 5, 3};
  for (int i = 1; i <= 3; ++i)
    TU_Form::AddDimension(U_Appl2, TU_Form::GetSpecificString(U_Airflow, i), waterDigits[i - 1],
                          TU_Form::GetScale(U_Airflow, i), 0);
  // This has to become entry 4, since WaterFlowStr converts from that index by number. A unit
  // added ahead of it would silently change those results.
  TU_Form::AddDimension(U_Appl2, MsgText(ProjectMsg::UnitLPerMin), 0, 1.0L / 60.0L, 0);
  TU_Form::AddDimension(U_Appl2, MsgText(ProjectMsg::UnitGphUK), 0, 0.0012628L, 0);
  TU_Form::AddDimension(U_Appl2, MsgText(ProjectMsg::UnitGphUS), 0, 0.0010515L, 0);
  TU_Form::AddDimension(U_Appl2, MsgText(ProjectMsg::UnitGpmUK), 1, 0.0757682L, 0);
  TU_Form::AddDimension(U_Appl2, MsgText(ProjectMsg::UnitGpmUS), 1, 0.0630902L, 0);
  // 8. Specific heat (storage kJ/kg°C).
  TU_Form::SetSpecificString(U_Appl3, 0, MsgText(ProjectMsg::UnitKJPerKgC));
  TU_Form::SetDigits(U_Appl3, 0, 3);
  // SpecificHeatH2O converts from this entry by its index, 1.
  TU_Form::AddDimension(U_Appl3, MsgText(ProjectMsg::UnitBtuPerLbF), 3,
                        TU_Form::GetScale(U_Energy, 2) / TU_Form::GetScale(U_Energy, 0), 0);
}

// The zero test is exact: a tiny capacity is not empty, even if its decimals make it print as
// zero.
QString Cls_DuvProject::CapacityStr(double nValue, bool bWithUnit, bool bZeroAsEmpty) {
  if (bZeroAsEmpty && nValue == 0) return QString();
  return Formatted(nValue, U_Power, bWithUnit);
}

QString Cls_DuvProject::CapacityStrInKW(double nValue, bool bWithUnit, bool bSmall) {
  if (nValue == 0) return QString();
  // With bSmall, 0.456 keeps three decimals, while 1.2 uses the decimals of the storage unit. Text
  // and decimals come from entry 0, so the result stays in kW whatever unit is current.
  const int nDigits = bSmall && nValue < 1 ? 3 : TU_Form::GetDigits(U_Power, 0);
  const QString sz = TU_Form::PutFmtNumber(nValue, 1, nDigits);
  return bWithUnit ? sz + TU_Form::GetSpecificString(U_Power, 0) : sz;
}

QString Cls_DuvProject::TemperatureStr(double nValue, bool bWithUnit) {
  return Formatted(nValue, U_Temperature, bWithUnit);
}

QString Cls_DuvProject::TemperatureDeltaStr(double nValue, bool bWithUnit) {
  // A difference must not pick up the offset between scales: 10 °C as a temperature is 50 °F, but
  // a difference of 10 °C is 18 °F.
  return Formatted(nValue, U_Temperature, bWithUnit, false);
}

QString Cls_DuvProject::AirflowStr(double nValueM3h, bool bWithUnit) {
  // Airflow entry 1 is m³/h, and Formatted expects the storage unit: 3600 m³/h goes in as 1000
  // l/s.
  return Formatted(TU_Form::ConvertValue(nValueM3h, U_Airflow, 1, 0, true), U_Airflow, bWithUnit);
}

QString Cls_DuvProject::WeightStr(double nValue, bool bWithUnit, bool bRound) {
  if (nValue == 0) return QString();
  QString sz;
  if (bRound) {
    // Rounds after converting to the current unit, so the whole number is whole in the unit shown.
    // A weight of 0.3 in that unit becomes 0 and gives an empty text, like a zero weight.
    const double nRounded =
        std::round(TU_Form::ConvertValue(nValue, U_Mass, 0, TU_Form::GetNewIndex(U_Mass), true));
    if (nRounded == 0) return QString();
    sz = QString::number(static_cast<long long>(nRounded));
  } else {
    sz = TU_Form::PutFmtDimensionedValue(nValue, U_Mass, 1, true);
  }
  return WithUnit(sz, bWithUnit, U_Mass);
}

QString Cls_DuvProject::LengthStr(double nValue, bool bWithUnit, bool bZeroAsEmpty) {
  if (bZeroAsEmpty && nValue == 0) return QString();
  return Formatted(nValue, U_Length, bWithUnit);
}

QString Cls_DuvProject::DeviceDimensionStr(double nValue, bool bWithUnit) {
  return Formatted(nValue, U_ShortLength, bWithUnit);
}

QString Cls_DuvProject::WaterFlowStr(double nValueLMin, bool bWithUnit) {
  // Water-flow unit 4 is l/min.
  return Formatted(TU_Form::ConvertValue(nValueLMin, U_Appl2, 4, 0, true), U_Appl2, bWithUnit);
}

QString Cls_DuvProject::PressureStr(double nValueKPa, bool bWithUnit) {
  return Formatted(nValueKPa, U_Pressure, bWithUnit);
}

QString Cls_DuvProject::SpecificHeatStrDft(double nValue, bool bWithUnit) {
  // Uses the storage unit's decimals and text, so the current unit has no effect.
  const QString sz = TU_Form::PutFmtNumber(nValue, 1, TU_Form::GetDigits(U_Appl3, 0));
  return bWithUnit ? sz + TU_Form::GetSpecificString(U_Appl3, 0) : sz;
}

// Water takes about 1 Btu per lb and °F, so converting 1 from entry 1 to entry 0 gives its
// specific heat in kJ/kg°C. DefineAdditionalUnits must have run before.
double Cls_DuvProject::SpecificHeatH2O() { return TU_Form::ConvertValue(1, U_Appl3, 1, 0, true); }

// Turns "12.5 kW" into "12.5": the letters go and the trailing space is trimmed, while inner
// spaces stay. A text with nothing left gives the not-applicable text instead of an empty one.
QString Cls_DuvProject::StripNumber(const QString& szText, const QString& szExtraAllowed) {
  QString res;
  for (QChar c : szText)
    if (IsNumberChar(c.unicode()) || szExtraAllowed.contains(c)) res.append(c);
  res = res.trimmed();
  return res.isEmpty() ? MsgText(ProjectMsg::NotApplicable) : res;
}

QString Cls_DuvProject::MakeValidFileName(const QString& szText) {
  // Character by character, a surrogate pair counting as one character: replacing half of a
  // pair would leave a name that no file system can store.
  QString res;
  res.reserve(szText.size());
  for (qsizetype i = 0; i < szText.size(); ++i) {
    const QChar c = szText.at(i);
    char32_t cp = c.unicode();
    qsizetype n = 1;
    if (c.isHighSurrogate() && i + 1 < szText.size() && szText.at(i + 1).isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(c, szText.at(i + 1));
      n = 2;
    }
    // An unpaired surrogate is replaced whatever its low bits are, so "A/B" becomes "A_B" and a
    // broken pair becomes one underscore per half.
    if (IsFileNameChar(cp) && !QChar::isSurrogate(cp))
      res.append(szText.mid(i, n));
    else
      res.append(QLatin1Char('_'));
    // The loop adds one itself; this skips the second half of a pair.
    i += n - 1;
  }
  return res;
}

QString Cls_DuvProject::ProposedFileName(bool bUseFileOpenTime) const {
  return ProposedFileName(bUseFileOpenTime ? ProjectOpenTime : QDateTime::currentDateTime());
}

// Gives "Hall_B_" and the time for a project Hall with revision B. A revision of blanks is left
// out with its underscore, and the time format holds only digits and an underscore, so it needs no
// filtering.
QString Cls_DuvProject::ProposedFileName(const QDateTime& dtTime) const {
  QString res = MakeValidFileName(GetName()) + QLatin1Char('_');
  const QString szRevision = GetProjectRevision().trimmed();
  if (!szRevision.isEmpty()) res += MakeValidFileName(szRevision) + QLatin1Char('_');
  return res + dtTime.toString(QStringLiteral("ddMMyyyy_HHmm"));
}
