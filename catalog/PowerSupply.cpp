#include "catalog/PowerSupply.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The volts of a voltage text: its leading digits as a number; none without digits or when
// the number does not fit.
std::optional<long long> Volts(const QString& szVoltage) {
  const QString digits = Cls_PowerSupply::LeadingDigits(szVoltage.trimmed());
  if (digits.isEmpty() || digits.size() > 9) return std::nullopt;
  return digits.toLongLong();
}

// The phase count: the first character of the text as a digit, 1 for an empty text.
int PhaseCount(const QString& szPhases) {
  const QString p = szPhases.trimmed().toUpper();
  return p.isEmpty() ? 1 : p.at(0).unicode() - u'0';
}

}  // namespace

QString Cls_PowerSupply::GetDescriptiveName() const {
  return GetPhases() + QLatin1Char('x') + GetVoltage() + QStringLiteral(", ") + GetFrequency() +
         QStringLiteral(" (") + GetName() + QLatin1Char(')');
}

QString Cls_PowerSupply::LeadingDigits(const QString& szText) {
  int n = 0;
  while (n < szText.size() && szText.at(n) >= u'0' && szText.at(n) <= u'9') ++n;
  return szText.left(n);
}

bool Cls_PowerSupply::CompatibleWith(const Cls_PowerSupply* pOther) const {
  if (!pOther) return false;

  // Frequency: the site gives one, the device may take both.
  const int freqSelf = GetFrequency().trimmed().contains(QLatin1String("50")) ? 50 : 60;
  const QString freqOther = pOther->GetFrequency().trimmed();
  const bool freqMatch = freqOther.contains(QString::number(freqSelf));

  const std::optional<long long> vs = Volts(GetVoltage());
  const std::optional<long long> vo = Volts(pOther->GetVoltage());
  if (!vs || !vo) return false;
  const bool voltMatch = std::llabs(*vs - *vo) <= 10;

  const int ps = PhaseCount(GetPhases());
  const bool neutral = GetPhases().trimmed().toUpper().contains(QLatin1Char('N'));
  const int po = PhaseCount(pOther->GetPhases());

  if (freqMatch && voltMatch &&
      (po == ps || (ps == 2 && (po == 1 || po == 2)) ||
       (ps == 3 && !neutral && po >= 1 && po <= 3)))
    return true;
  if (ps == 3 && neutral && freqMatch && (po == 2 || po == 3)) return voltMatch;
  if (ps == 3 && neutral && freqMatch && po == 1)
    return std::llabs(
               static_cast<long long>(std::trunc(static_cast<double>(*vs) / std::sqrt(3.0))) -
               *vo) <= 10;
  return false;
}
