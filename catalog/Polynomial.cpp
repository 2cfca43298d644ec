#include "catalog/Polynomial.h"

#include <cmath>
#include <limits>

double Cls_Polynomial::EvaluateCoefficients(const double (&a)[8], double x) {
  // Horner's scheme from the highest power down, in extended precision.
  const long double lx = x;
  long double v = a[7];
  for (int i = 6; i >= 0; --i) v = v * lx + a[i];
  // Not a number, or beyond the range of a double: no value.
  if (!(std::fabs(v) <= static_cast<long double>(std::numeric_limits<double>::max()))) return 0.0;
  return static_cast<double>(v);
}

double Cls_Polynomial::Evaluate(double x) const {
  const double a[8] = {GetA0(), GetA1(), GetA2(), GetA3(), GetA4(), GetA5(), GetA6(), GetA7()};
  return EvaluateCoefficients(a, x);
}
