/*
 * Builds the refrigerant-charge text and the two piping-limitation tables for one outdoor system,
 * taking all figures from its outdoor-unit model and piping tree. For the charge, the tree is
 * walked once to sum liquid pipe per diameter, each sum is paired with a coefficient from the
 * model's charge scheme, and ChargeLines turns these plain numbers into text without touching the
 * project objects. For the limitations, one table object supplied by the caller is filled,
 * measured and put out, then filled again for the second table, so each filling must reach the
 * output before the next starts. Calculation stays in kilograms and metres; units in effect matter
 * only when a value is formatted.
 */
#include "report/RefrigerantCharge.h"

#include <cmath>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "catalog/Refrigerant.h"
#include "piping/PipingNode.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/MaterialList.h"

namespace RefrigerantCharge {

namespace {

constexpr int kMsgFactoryCharge = 10215;
constexpr int kMsgExtraCharge = 10234;

constexpr int kMsgDiameters = 10101;
constexpr int kMsgMainPipeSizeUp = 10102;
constexpr int kMsgMaxConnectionIndex = 10103;
constexpr int kMsgPipeCapacities = 10104;
constexpr int kMsgConnectionRatioRange = 10105;
constexpr int kMsgFUEquivalentLength = 10106;
constexpr int kMsgFUMaxDistance = 10107;
constexpr int kMsgMaxActualLength = 10108;
constexpr int kMsgMaxEquivalentLength = 10109;
constexpr int kMsgMaxFirstToLastBranch = 10110;
constexpr int kMsgMaxFirstBranchToIndoor = 10111;
constexpr int kMsgMaxHeightIndoors = 10112;
constexpr int kMsgMaxHeightOUAbove = 10113;
constexpr int kMsgMaxHeightTechCoolAbove = 10114;
constexpr int kMsgMaxHeightOUBelow = 10115;
constexpr int kMsgMaxHeightTechCoolBelow = 10116;
constexpr int kMsgMaxLastBranchToIndoor = 10117;
constexpr int kMsgMaxLengthDifference = 10118;
constexpr int kMsgMaxMainPipeLength = 10119;
constexpr int kMsgMaxTotalLength = 10120;
constexpr int kMsgMinRatioOUAbove = 10121;
constexpr int kMsgMinRatioOUBelow = 10122;
constexpr int kMsgOilEqualizingPipe = 10123;
constexpr int kMsgHPOilEqualizingPipe = 10124;
constexpr int kMsgRefrigerantPipes = 10125;
constexpr int kMsgPipingLimitations = 10126;

QString Msg(int nMsg) { return TBaseMsg::GetUnicodeString(nMsg); }

// Gives null both for a missing placement and for a cached model of another type, so one null test
// in each caller covers both cases.
Cls_OutdoorUnit* ModelOf(Cls_DuvOutPlacement* pOutPlac) {
  return pOutPlac ? dynamic_cast<Cls_OutdoorUnit*>(pOutPlac->GetCachedModel()) : nullptr;
}

QString Length(double nMetres) { return Cls_DuvProject::LengthStr(nMetres, true, true); }

void AllBorders(CTDocTable& pDocTab) {
  pDocTab.SetHasTableBorders(true);
  pDocTab.SetHasHorzTitleBorders(true);
  pDocTab.SetHasVertTitleBorders(true);
  pDocTab.SetHasHorzCellBorders(true);
  pDocTab.SetHasVertCellBorders(true);
}

// Fifteen significant digits hide binary noise (0.1 + 0.2 comes out as 0.3) and drop trailing
// zeros. Only the decimal point is localised; no unit conversion takes place.
QString GeneralFloat(double nValue) {
  QString sz = QString::number(nValue, 'g', 15);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

// To 0.1 kg, halves to even.
double RoundTenth(double n) { return std::nearbyint(n * 10) / 10; }

QString MassValue(double nKg) { return TU_Form::PutFmtDimensionedValue(nKg, U_Mass, 1, true); }

}  // namespace

// Works through the pipes once, extending the printed formula and the numeric total together, so
// that both cover the same terms. With nExtra 1, nCapExtra 0.5, multiplier 2, 10 m at 0.05 and 20
// m at 0.1, the total is 1 + 2 x (0.5 + 2) + 0.5 = 6.5 kg.
QStringList ChargeLines(double nBaseCharge, double nExtra, double nCapExtra, double nMultiplier,
                        const std::vector<SLiquidPipe>& pPipes) {
  QStringList lines;
  // Rounding is done on the kilogram value, before WeightStr formats it.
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
    // A pipe skipped here would add zero to the total anyway, so leaving out its term keeps text
    // and sum in step.
    if (p.nLengthM == 0 || p.nCoefficient == 0) continue;
    if (!formula.isEmpty()) formula += QStringLiteral(" + ");
    formula += Cls_DuvProject::LengthStr(p.nLengthM, true) + QLatin1Char('(') +
               Cls_DuvPipingNode::DiamStr(p.nDiamMm) + QStringLiteral(") x ") +
               GeneralFloat(p.nCoefficient) + coefUnit;
    // Uses the unrounded metres, not the formatted length. Multiplying each term equals the single
    // bracket printed after the loop.
    total += p.nCoefficient * p.nLengthM * nMultiplier;
  }
  // Without a pipe term there is nothing to add or multiply.
  if (!formula.isEmpty()) {
    line += QStringLiteral(" + ");
    if (nMultiplier != 1) line += GeneralFloat(nMultiplier) + QStringLiteral(" x (");
    line += formula;
    if (nMultiplier != 1) line += QLatin1Char(')');
  }
  total += nCapExtra;
  // Clamped only after every term is in, so a negative model charge can first offset pipe charge:
  // -3 with 2 kg of pipe prints a total of 0, while the -3 stays visible in the line.
  if (total < 0) total = 0;
  line += QStringLiteral(" = ") + Cls_DuvProject::WeightStr(RoundTenth(total), true);
  lines << line;
  return lines;
}

// Reduces the piping tree to SLiquidPipe values and leaves the arithmetic to ChargeLines. A system
// without a top piping node still gets both lines, just without pipe terms.
void DoExtraCharge(CTDocOutput& pDocOut, Cls_DuvOutPlacement* pOutPlac) {
  Cls_OutdoorUnit* model = ModelOf(pOutPlac);
  if (!model) return;
  // Liquid pipe per diameter, in the order the diameters first appear; the top node also
  // stands for the pipe to the function unit.
  ObjectList pieces;
  if (auto* top = dynamic_cast<Cls_DuvPipingNode*>(pOutPlac->v_topPipingNode))
    top->ForEachInBranch([&](Cls_DuvPipingNode* node) {
      double len = node->GetBranchLength();
      // Added before the length test below, so a top node with no length of its own still counts
      // when the function unit lies at a distance.
      if (node == top && model->GetFUEquivalentLength() > 0) len += pOutPlac->GetDistToFuncUnit();
      if (node->v_hasPipLiq && len > 0)
        MaterialList::AddPipePiece(pieces, node->v_pipLiqDiam, len, false);
    });
  Cls_RefChargeScheme* scheme = model->GetCachedRefChargeScheme();
  std::vector<SLiquidPipe> pipes;
  for (CTModelAndQty* line : pieces.As<CTModelAndQty>()) {
    SLiquidPipe p;
    // The diameter is recovered from the name of the collected line's model, so that name must
    // remain readable as a number or the coefficient lookup fails.
    p.nDiamMm = TU_Form::GetNumber(line->v_model->GetName());
    p.nLengthM = line->v_qty;
    if (scheme)
      if (Cls_RefChargeCoefficient* c = scheme->CoefficientForDiameter(p.nDiamMm))
        p.nCoefficient = c->GetCoefficient();
    pipes.push_back(p);
  }
  // The lines may go only now: the loop above reads through their pointers, whereas pipes holds
  // copied numbers.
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

bool FillLimitsTable(CTDocTable& pDocTab, Cls_DuvOutPlacement* pOutPlac) {
  Cls_OutdoorUnit* m = ModelOf(pOutPlac);
  if (!m) return false;
  // Rows are gathered first because optional ones make their number unknown until the end, and
  // InitDimensions needs it. Limits added without a test appear even when they are 0.
  std::vector<std::pair<QString, QString>> rows;
  auto row = [&](int nMsg, const QString& szValue) { rows.emplace_back(Msg(nMsg), szValue); };
  row(kMsgMaxTotalLength, Length(m->GetMaxTotalPipingLength()));
  row(kMsgMaxActualLength, Length(m->GetMaxActualLength()));
  row(kMsgMaxEquivalentLength, Length(m->GetMaxLength()));
  if (m->GetLengthForSizeUpMain() != 0)
    row(kMsgMaxMainPipeLength, Length(m->GetLengthForSizeUpMain()));
  if (m->GetLengthForSizeUpOthers() != 0)
    row(kMsgMaxFirstToLastBranch, Length(m->GetLengthForSizeUpOthers()));
  row(kMsgMaxFirstBranchToIndoor, Length(m->GetMaxFirstBranchToIndoor()));
  row(kMsgMaxLastBranchToIndoor, Length(m->GetMaxLastBranchToIndoor()));
  row(kMsgMaxLengthDifference, Length(m->GetMaxPipingDiff()));
  const double below = m->GetMaxLevelDiffOUBelow();
  if (below != 0) {
    row(kMsgMaxHeightOUBelow, Length(below));
    // The minimum ratio is looked up for the height limit itself, so it can appear only beneath
    // that limit's row.
    if (const double c = m->GetMinCombForOUBelow(below); c != 0)
      row(kMsgMinRatioOUBelow, GeneralFloat(c) + QLatin1Char('%'));
  }
  const double above = m->GetMaxLevelDiffOUAbove();
  if (above != 0) {
    row(kMsgMaxHeightOUAbove, Length(above));
    if (const double c = m->GetMinCombForOUAbove(above); c != 0)
      row(kMsgMinRatioOUAbove, GeneralFloat(c) + QLatin1Char('%'));
  }
  // For region 1 both technical-cooling rows are left out, whatever the model holds.
  if (Cls_DdbVersionInfo::GetRegion() != 1) {
    if (m->GetMaxLevelDiffBelowTechnicalCooling() != 0)
      row(kMsgMaxHeightTechCoolBelow, Length(m->GetMaxLevelDiffBelowTechnicalCooling()));
    if (m->GetMaxLevelDiffAboveTechnicalCooling() != 0)
      row(kMsgMaxHeightTechCoolAbove, Length(m->GetMaxLevelDiffAboveTechnicalCooling()));
  }
  row(kMsgMaxHeightIndoors, Length(m->GetAdjIndoors()));
  row(kMsgConnectionRatioRange,
      GeneralFloat(m->GetMinAllowedTotalConnRatio()) + QLatin1Char('-') +
          GeneralFloat(m->GetMaxCombination(Cls_DuvProject::GetHighCombPercAllowed())) +
          QLatin1Char('%'));
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pOutPlac->v_topPipingNode);
  // Without a top node the row stays, with an empty value.
  row(kMsgRefrigerantPipes, top ? top->PipingDiamStr(true) : QString());
  if (m->GetOilEqualizingPipe() != 0)
    row(kMsgOilEqualizingPipe, Cls_DuvPipingNode::DiamStr(m->GetOilEqualizingPipe()));
  if (m->GetHighPressureEqualizingPipe() != 0)
    row(kMsgHPOilEqualizingPipe, Cls_DuvPipingNode::DiamStr(m->GetHighPressureEqualizingPipe()));
  if (m->GetFUEquivalentLength() != 0) {
    row(kMsgFUEquivalentLength, Length(m->GetFUEquivalentLength()));
    if (m->GetFUMaxDistance() != 0) row(kMsgFUMaxDistance, Length(m->GetFUMaxDistance()));
  }

  const int n = static_cast<int>(rows.size());
  pDocTab.InitDimensions(2, n, 0, 0, true);
  AllBorders(pDocTab);
  for (int r = 0; r < n; ++r) {
    pDocTab.SetText(0, r, rows[static_cast<size_t>(r)].first);
    pDocTab.SetText(1, r, rows[static_cast<size_t>(r)].second);
    pDocTab.SetHorAlign(1, r, THorAlign::Right);
  }
  return true;
}

bool FillPipeCapacitiesTable(CTDocTable& pDocTab, Cls_DuvOutPlacement* pOutPlac) {
  Cls_OutdoorUnit* m = ModelOf(pOutPlac);
  if (!m) return false;
  const ObjectList& bands = m->DiameterCapacities();
  // The pointer test matters as much as the availability test: the size-up row passes this object
  // to diameters(), which dereferences it.
  const bool sizeUp = m->SizeUpDiameterMaterialAvailable() && m->SizeUpDiameterForMainPipe();
  const int nRows = 1 + bands.Count() + (sizeUp ? 1 : 0);
  pDocTab.InitDimensions(2, nRows, 0, nRows > 1 ? 1 : 0, true);
  AllBorders(pDocTab);
  pDocTab.SetText(0, 0, Msg(kMsgMaxConnectionIndex));
  pDocTab.SetText(1, 0, Msg(kMsgDiameters));
  // The diameters of a row for the pipes the system has.
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pOutPlac->v_topPipingNode);
  // A diameter missing from the band is passed as 0, and without a top node all three pipe flags
  // are false.
  auto diameters = [&](const Cls_DiameterCapacity* row) {
    auto mm = [&](int nField) {
      const Cls_Diameter* d = row->CachedDiameterAt(nField);
      return d ? d->GetDiameter() : 0.0;
    };
    return Cls_DuvPipingNode::CombinedPipingDiamStr(
        top && top->v_hasPipLiq, top && top->v_hasPipGasSuction, top && top->v_hasPipGasDischarge,
        mm(DiameterCapacityFld::Diameter_CLS_REF), mm(DiameterCapacityFld::Diameter2_CLS_REF),
        mm(DiameterCapacityFld::Diameter3_CLS_REF), false, false);
  };
  int r = 1;
  for (int i = 0; i < bands.Count(); ++i, ++r) {
    const auto* row = bands.ItemAs<Cls_DiameterCapacity>(i);
    // The last band is shown as open-ended, from the previous band's maximum; its own maximum is
    // not printed. Maxima of 100, 200 and 999 give "100", "200" and "> 200", and a single band
    // gives "> 0". This reads correctly only if the bands are in ascending order, as they are not
    // sorted here.
    if (i == bands.Count() - 1)
      pDocTab.SetText(
          0, r,
          QStringLiteral("> ") +
              GeneralFloat(i > 0 ? bands.ItemAs<Cls_DiameterCapacity>(i - 1)->GetMaxCap() : 0));
    else
      pDocTab.SetText(0, r, GeneralFloat(row->GetMaxCap()));
    pDocTab.SetText(1, r, diameters(row));
  }
  if (sizeUp) {
    // After the loop r is the row following the last band, which nRows reserved for this case.
    pDocTab.SetText(0, r, Msg(kMsgMainPipeSizeUp));
    pDocTab.SetText(1, r, diameters(m->SizeUpDiameterForMainPipe()));
  }
  pDocTab.SetHorAlignForColumn(1, THorAlign::Right);
  return true;
}

void DoPipingLimitations(CTDocOutput& pDocOut, CTDocTable& pDocTab, Cls_DuvOutPlacement* pOutPlac) {
  // Tested before the subtitle is written, so a system without a model leaves no stray heading; it
  // also means neither fill below can return false for that reason.
  if (!ModelOf(pOutPlac)) return;
  pDocOut.TextSubTitle(Msg(kMsgPipingLimitations));
  FillLimitsTable(pDocTab, pOutPlac);
  // Sizes are calculated anew after each filling and before output, since the second table has
  // other texts and its own row count.
  pDocTab.CalculatePixelSizes(0);
  pDocOut.PutDocTable(pDocTab);
  pDocOut.TextWriteln();
  pDocOut.TextWriteln();
  pDocOut.TextSubTitle(Msg(kMsgPipeCapacities));
  FillPipeCapacitiesTable(pDocTab, pOutPlac);
  pDocTab.CalculatePixelSizes(0);
  pDocOut.PutDocTable(pDocTab);
}

}  // namespace RefrigerantCharge
