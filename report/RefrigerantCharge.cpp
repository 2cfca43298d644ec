#include "report/RefrigerantCharge.h"

#include <cmath>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Refrigerant.h"
#include "piping/PipingNode.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/DocOutput.h"
#include "report/MaterialList.h"

namespace RefrigerantCharge {

namespace {

constexpr int kMsgFactoryCharge = 10215;
constexpr int kMsgExtraCharge = 10234;

QString GeneralFloat(double nValue) {
  QString sz = QString::number(nValue, 'g', 15);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

// To 0.1 kg, halves to even.
double RoundTenth(double n) { return std::nearbyint(n * 10) / 10; }

QString MassValue(double nKg) { return TU_Form::PutFmtDimensionedValue(nKg, U_Mass, 1, true); }

QString DiamText(double nDiamMm) {
  const double v =
      TU_Form::ConvertValue(nDiamMm, U_ShortLength, 0, TU_Form::GetNewIndex(U_ShortLength), true);
  QString sz = QString::number(v, 'g', 4);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz + TU_Form::GetCurrentString(U_ShortLength);
}

}  // namespace

QStringList ChargeLines(double nBaseCharge, double nExtra, double nCapExtra, double nMultiplier,
                        const std::vector<SLiquidPipe>& pPipes) {
  QStringList lines;
  lines << TBaseMsg::GetUnicodeString(kMsgFactoryCharge) + QStringLiteral(" = ") +
               Cls_DuvProject::WeightStr(RoundTenth(nBaseCharge), true);

  QString line =
      TBaseMsg::GetUnicodeString(kMsgExtraCharge) + QStringLiteral(" = ") + MassValue(nExtra);
  if (nCapExtra != 0) line += QStringLiteral(" + ") + MassValue(nCapExtra);
  // Coefficients are kg per m: their unit is named once other units are in effect.
  QString coefUnit;
  if (TU_Form::GetNewIndex(U_Length) != 0 || TU_Form::GetNewIndex(U_Mass) != 0)
    coefUnit = TU_Form::GetSpecificString(U_Mass, 0) + QLatin1Char('/') +
               TU_Form::GetSpecificString(U_Length, 0);
  QString formula;
  double total = nExtra;
  for (const SLiquidPipe& p : pPipes) {
    if (p.nLengthM == 0 || p.nCoefficient == 0) continue;
    if (!formula.isEmpty()) formula += QStringLiteral(" + ");
    formula += Cls_DuvProject::LengthStr(p.nLengthM, true) + QLatin1Char('(') +
               DiamText(p.nDiamMm) + QStringLiteral(") x ") + GeneralFloat(p.nCoefficient) +
               coefUnit;
    total += p.nCoefficient * p.nLengthM * nMultiplier;
  }
  line += QStringLiteral(" + ");
  if (nMultiplier != 1) line += GeneralFloat(nMultiplier) + QStringLiteral(" x (");
  line += formula;
  if (nMultiplier != 1) line += QLatin1Char(')');
  total += nCapExtra;
  if (total < 0) total = 0;
  line += QStringLiteral(" = ") + Cls_DuvProject::WeightStr(RoundTenth(total), true);
  lines << line;
  return lines;
}

void DoExtraCharge(CTDocOutput& pDocOut, Cls_DuvOutPlacement* pOutPlac) {
  auto* model = pOutPlac ? dynamic_cast<Cls_OutdoorUnit*>(pOutPlac->GetCachedModel()) : nullptr;
  if (!model) return;
  // Liquid pipe per diameter, in the order the diameters first appear.
  ObjectList pieces;
  if (auto* top = dynamic_cast<Cls_DuvPipingNode*>(pOutPlac->v_topPipingNode))
    top->ForEachInBranch([&](Cls_DuvPipingNode* node) {
      if (node->v_hasPipLiq && node->GetBranchLength() > 0)
        MaterialList::AddPipePiece(pieces, node->v_pipLiqDiam, node->GetBranchLength(), false);
    });
  Cls_RefChargeScheme* scheme = model->GetCachedRefChargeScheme();
  std::vector<SLiquidPipe> pipes;
  for (CTModelAndQty* line : pieces.As<CTModelAndQty>()) {
    SLiquidPipe p;
    p.nDiamMm = TU_Form::GetNumber(line->v_model->GetName());
    p.nLengthM = line->v_qty;
    if (scheme)
      if (Cls_RefChargeCoefficient* c = scheme->CoefficientForDiameter(p.nDiamMm))
        p.nCoefficient = c->GetCoefficient();
    pipes.push_back(p);
  }
  pieces.ClearAndDestroy();
  const double multiplier = scheme ? scheme->GetHRChargeMultiplier() : 1;
  const double capExtra =
      model->GetExtraRefrigerantChargeForCapIx(pOutPlac->GetTotalCapIxToDisplay());
  const QStringList lines =
      ChargeLines(model->GetBaseCharge(), model->GetExtraCharge(), capExtra, multiplier, pipes);
  for (const QString& l : lines) {
    pDocOut.TextWrite(l);
    pDocOut.TextWriteln();
  }
}

}  // namespace RefrigerantCharge
