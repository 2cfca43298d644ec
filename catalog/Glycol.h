#pragma once
// Glycols with their correction polynomials, and the other water-side and piping curves.

#include "catalog/CatalogFields.h"
#include "catalog/ModuleCombination.h"
#include "catalog/Polynomial.h"

class Cls_ChGlyPolynomial;

// A glycol of the water circuit. Its polynomials correct the capacity and the power input of a
// water-cooled system as functions of the glycol percentage.
class Cls_Glycol : public CTDbObject {
  TAMBER_DB_CLASS(Cls_Glycol, CTDbObject, 337)
  TAMBER_DB_BOOLEAN(Deleted, GlycolFld::Deleted)
  TAMBER_DB_STRING(Name, GlycolFld::Name)
  TAMBER_DB_GETALL(ChGlyPolynomial, 85, ChGlyPolynomialFld::Glycol_CLS_REF)
  TAMBER_DB_GETALL(DuvProject, 173, 26)

  ~Cls_Glycol() override;

  // The capacity (power-input) factor at nPercentage glycol: the glycol's first capacity
  // (power-input) polynomial evaluated there, 1.0 when the glycol has none. The polynomials are
  // read on the first call and kept with the object.
  double GetCapCorrection(double nPercentage);
  double GetPICorrection(double nPercentage);

private:
  void LoadPolynomials();

  ObjectList* v_polynomials = nullptr;             // owned
  Cls_ChGlyPolynomial* v_capPolynomial = nullptr;  // borrowed from v_polynomials
  Cls_ChGlyPolynomial* v_piPolynomial = nullptr;   // borrowed from v_polynomials
};

// A glycol correction polynomial; its argument is the glycol percentage.
class Cls_ChGlyPolynomial : public Cls_Polynomial {
  TAMBER_DB_CLASS(Cls_ChGlyPolynomial, Cls_Polynomial, 85)
  TAMBER_DB_REFERENCE_AS(Glycol, ChGlyPolynomialFld::Glycol_CLS_REF, Cls_Glycol)

  // POL_Type of the capacity and of the power-input correction.
  static constexpr int kCapCorrectionType = 10;
  static constexpr int kPICorrectionType = 11;

  // The first polynomial of pLst whose type is nType; nullptr when none (or no list).
  static Cls_ChGlyPolynomial* FindPolyOfType(const ObjectList* pLst, int nType);
};

// The pressure drop of a water strainer over the water flow rate; the curve holds from
// Fld_WfrMin to Fld_WfrMax.
class Cls_StrainerPressureDrop : public Cls_Polynomial {
  TAMBER_DB_CLASS(Cls_StrainerPressureDrop, Cls_Polynomial, 212)
  TAMBER_DB_DOUBLE(WfrMax, StrainerPressureDropFld::WfrMax)
  TAMBER_DB_DOUBLE(WfrMin, StrainerPressureDropFld::WfrMin)
  TAMBER_DB_REFERENCE_AS(OutOption, StrainerPressureDropFld::OutOption_CLS_REF, Cls_OutOption)

  // The flow rate at which the curve is read: a flow below the minimum reads at the minimum,
  // one above the maximum at the maximum.
  double ClampFlow(double nWFR) const;
  // The pressure drop at nWFR, read at ClampFlow(nWFR); 0 where the curve gives no number.
  double GetPressureDrop(double nWFR);
};

// Head loss over water flow: one point of the curve per record.
class Cls_WaterFlowHeadLoss : public CTDbObject {
  TAMBER_DB_CLASS(Cls_WaterFlowHeadLoss, CTDbObject, 211)
  TAMBER_DB_DOUBLE(HeadLoss, WaterFlowHeadLossFld::HeadLoss)
  TAMBER_DB_DOUBLE(WaterFlow, WaterFlowHeadLossFld::WaterFlow)

  // The head loss at nWaterFlow, linear between the points and held at the first and the last
  // point outside them; 0 without points.
  static double CalcHeadLoss(double nWaterFlow, CTBaseFactory* pFactory = nullptr);
};

// Pipe heat-loss correction factors over ambient temperature. A factor below 0 marks a row
// without a value for that mode.
class Cls_PipeHeatLoss : public CTDbObject {
  TAMBER_DB_CLASS(Cls_PipeHeatLoss, CTDbObject, 314)
  TAMBER_DB_DOUBLE(AmbientTemp, PipeHeatLossFld::AmbientTemp)
  TAMBER_DB_DOUBLE(CoolingCorrFactor, PipeHeatLossFld::CoolingCorrFactor)
  TAMBER_DB_DOUBLE(HeatingCorrFactor, PipeHeatLossFld::HeatingCorrFactor)

  // Every row, ascending by ambient temperature; read once and kept until ClearHeatLosses.
  // The list belongs to the class.
  static void LoadHeatLosses(CTBaseFactory* pFactory = nullptr);
  static const ObjectList* GetHeatLosses(CTBaseFactory* pFactory = nullptr);
  static void ClearHeatLosses();

  // The cooling (heating) correction factor at an ambient temperature; 0 without rows or where
  // the rows give no value.
  static double GetCoolCorrection(double nAmbientTemp);
  static double GetHeatCorrection(double nAmbientTemp);

private:
  static double CorrectionAt(double nAmbientTemp, bool bCooling);
};
