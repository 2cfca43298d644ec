#pragma once
// Glycols with their correction polynomials, and the other water-side and piping curves.

#include "catalog/CatalogFields.h"
#include "catalog/ModuleCombination.h"
#include "catalog/Polynomial.h"

// A glycol.
class Cls_Glycol : public CTDbObject {
  TAMBER_DB_CLASS(Cls_Glycol, CTDbObject, 337)
  TAMBER_DB_BOOLEAN(Deleted, GlycolFld::Deleted)
  TAMBER_DB_STRING(Name, GlycolFld::Name)
  TAMBER_DB_GETALL(ChGlyPolynomial, 85, ChGlyPolynomialFld::Glycol_CLS_REF)
  TAMBER_DB_GETALL(DuvProject, 173, 26)
};

// A glycol correction polynomial.
class Cls_ChGlyPolynomial : public Cls_Polynomial {
  TAMBER_DB_CLASS(Cls_ChGlyPolynomial, Cls_Polynomial, 85)
  TAMBER_DB_REFERENCE_AS(Glycol, ChGlyPolynomialFld::Glycol_CLS_REF, Cls_Glycol)
};

// The pressure drop of a water strainer over the water flow rate.
class Cls_StrainerPressureDrop : public Cls_Polynomial {
  TAMBER_DB_CLASS(Cls_StrainerPressureDrop, Cls_Polynomial, 212)
  TAMBER_DB_DOUBLE(WfrMax, StrainerPressureDropFld::WfrMax)
  TAMBER_DB_DOUBLE(WfrMin, StrainerPressureDropFld::WfrMin)
  TAMBER_DB_REFERENCE_AS(OutOption, StrainerPressureDropFld::OutOption_CLS_REF, Cls_OutOption)
};

// Head loss over water flow.
class Cls_WaterFlowHeadLoss : public CTDbObject {
  TAMBER_DB_CLASS(Cls_WaterFlowHeadLoss, CTDbObject, 211)
  TAMBER_DB_DOUBLE(HeadLoss, WaterFlowHeadLossFld::HeadLoss)
  TAMBER_DB_DOUBLE(WaterFlow, WaterFlowHeadLossFld::WaterFlow)
};

// Pipe heat-loss correction factors over ambient temperature.
class Cls_PipeHeatLoss : public CTDbObject {
  TAMBER_DB_CLASS(Cls_PipeHeatLoss, CTDbObject, 314)
  TAMBER_DB_DOUBLE(AmbientTemp, PipeHeatLossFld::AmbientTemp)
  TAMBER_DB_DOUBLE(CoolingCorrFactor, PipeHeatLossFld::CoolingCorrFactor)
  TAMBER_DB_DOUBLE(HeatingCorrFactor, PipeHeatLossFld::HeatingCorrFactor)
};
