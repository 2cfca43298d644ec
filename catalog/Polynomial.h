#pragma once
// Polynomials, and the piping-length correction polynomials of an outdoor unit.

#include "catalog/CatalogFields.h"
#include "catalog/OutdoorUnit.h"

// A polynomial in up to two variables.
class Cls_Polynomial : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_Polynomial, CTDbObject, 121)
  TAMBER_DB_DOUBLE(A4, PolynomialFld::A4)
  TAMBER_DB_DOUBLE(A3, PolynomialFld::A3)
  TAMBER_DB_DOUBLE(A5, PolynomialFld::A5)
  TAMBER_DB_DOUBLE(A7, PolynomialFld::A7)
  TAMBER_DB_DOUBLE(A6, PolynomialFld::A6)
  TAMBER_DB_DOUBLE(A2, PolynomialFld::A2)
  TAMBER_DB_DOUBLE(Select1, PolynomialFld::Select1)
  TAMBER_DB_INTEGER(Type, PolynomialFld::Type)
  TAMBER_DB_DOUBLE(Select2, PolynomialFld::Select2)
  TAMBER_DB_DOUBLE(A1, PolynomialFld::A1)
  TAMBER_DB_DOUBLE(A0, PolynomialFld::A0)

  // ---- Evaluation -------------------------------------------------------------------------
public:
  // Curve types of the outdoor unit's piping-length corrections.
  static constexpr int kCoolingLengthCorrection = 10;
  static constexpr int kHeatingLengthCorrection = 11;

  // a0 + a1 x + ... + a7 x^7; 0 when the value is not a finite number (overflow, NaN).
  double Evaluate(double x) const;
  // The same for coefficients given lowest power first.
  static double EvaluateCoefficients(const double (&a)[8], double x);
};

// A piping-length correction polynomial of an outdoor unit.
class Cls_OutLengthCorrection : public Cls_Polynomial {
  TAMBER_DB_CLASS(Cls_OutLengthCorrection, Cls_Polynomial, 334)
  TAMBER_DB_REFERENCE_AS(OutdoorUnit, OutLengthCorrectionFld::OutdoorUnit_CLS_REF, Cls_OutdoorUnit)
};
