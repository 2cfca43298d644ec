#include "project/PipingUnitText.h"

#include "base/Units.h"

QString PipingLengthStr(bool bAddUnit, bool bZeroAsEmpty, double nMetres) {
  if (bZeroAsEmpty && nMetres == 0) return QString();
  const int ix = TU_Form::GetNewIndex(U_Length);
  QString s = TU_Form::PutDimensionedValue(nMetres, U_Length, TU_Form::GetDigits(U_Length, ix), true);
  if (bAddUnit) s += QLatin1Char(' ') + TU_Form::GetCurrentString(U_Length);
  return s;
}

int PipingDiameterUnitIndex() { return TU_Form::GetNewIndex(U_Appl1); }
