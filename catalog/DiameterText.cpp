/*
 * Formats pipe diameters as millimetre or inch text; inches are rounded to hundredths, and those
 * hundredths select an eighth fraction or plain decimals.
 */
#include "catalog/DiameterText.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr QChar kInchMark = u'"';

}  // namespace

QString DiameterGeneralText(double nValue) { return QLocale::c().toString(nValue, 'g', 15); }

QString DiameterMmText(double nDiamInMm) { return DiameterGeneralText(nDiamInMm); }

QString DiameterInchText(double nDiamInMm) {
  // Hundredths of an inch, halves to the even neighbour.
  const double hundredths = std::nearbyint(nDiamInMm / kMmPerInch * 100.0);
  // NaN, infinite or huge values cannot be converted to long long, so they are written unrounded.
  if (!std::isfinite(hundredths) || std::fabs(hundredths) > 1e15)
    return DiameterGeneralText(nDiamInMm / kMmPerInch) + kInchMark;
  const long long h = static_cast<long long>(hundredths);
  const QString wholes = QString::number(h / 100);
  // Below one inch the leading 0 is dropped: 9.52 mm is 37 hundredths and reads 3/8", while 28.6
  // mm is 113 and reads 1 1/8".
  const QString prefix = (h != 0 && h < 100) ? QString() : wholes + QLatin1Char(' ');

  const char* fraction = nullptr;
  // Odd eighths end in half a hundredth (1/8 is 12.5), so both neighbours count. A negative
  // remainder matches no fraction and gives decimals.
  switch (h % 100) {
    case 0:
      return wholes + kInchMark;
    case 12:
    case 13:
      fraction = "1/8";
      break;
    case 25:
      fraction = "1/4";
      break;
    case 37:
    case 38:
      fraction = "3/8";
      break;
    case 50:
      fraction = "1/2";
      break;
    case 62:
    case 63:
      fraction = "5/8";
      break;
    case 75:
      fraction = "3/4";
      break;
    case 87:
    case 88:
      fraction = "7/8";
      break;
    default:
      return DiameterGeneralText(static_cast<double>(h) / 100.0) + kInchMark;
  }
  return prefix + QLatin1String(fraction) + kInchMark;
}
