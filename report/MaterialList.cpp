#include "report/MaterialList.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "catalog/DeviceOption.h"
#include "catalog/PipeDiameter.h"
#include "db/DbObject.h"
#include "online/PriceFile.h"
#include "online/PriceLookup.h"
#include "piping/PipingNode.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/PriceLookup.h"
#include "project/Project.h"
#include "report/DocTable.h"

namespace MaterialList {

namespace {

constexpr int kMsgDescription = 10156;
constexpr int kMsgDuct = 10164;
constexpr int kMsgInstallCost = 10239;
constexpr int kMsgMaterialCost = 10249;
constexpr int kMsgModel = 10257;
constexpr int kMsgPiping = 10264;
constexpr int kMsgQty = 10268;
constexpr int kMsgSubtotal = 10275;
constexpr int kMsgTotalCost = 10286;

QString Msg(int nMsg) { return TBaseMsg::GetUnicodeString(nMsg); }

// The general number format: shortest text up to 15 significant digits, the program's decimal
// separator.
QString GeneralFloat(double nValue) {
  QString sz = QString::number(nValue, 'g', 15);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

double NameAsNumber(const CTModelAndQty* pLine) {
  if (!pLine->v_model) return 0;
  QString sz = pLine->v_model->GetName();
  sz.replace(TBaseMsg::DecimalSeparator(), QStringLiteral("."));
  bool ok = false;
  const double n = sz.toDouble(&ok);
  return ok ? n : 0;
}

// Round half to even (the rounding mode in effect is to nearest).
double RoundEven(double n) { return std::nearbyint(n); }

// A pipe diameter in the short-length unit in effect (mm or inch) with its name, to 4
// significant digits.
QString DiamText(double nDiamMm) {
  const double v =
      TU_Form::ConvertValue(nDiamMm, U_ShortLength, 0, TU_Form::GetNewIndex(U_ShortLength), true);
  QString sz = QString::number(v, 'g', 4);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz + TU_Form::GetCurrentString(U_ShortLength);
}

const Cls_PriceEntry* PriceOf(CTModelAndQty* pLine) {
  return dynamic_cast<const Cls_PriceEntry*>(pLine->GetPrice());
}

}  // namespace

bool SortQtyItem(CTObject* pIt1, CTObject* pIt2) {
  const auto* a = static_cast<const CTModelAndQty*>(pIt1);
  const auto* b = static_cast<const CTModelAndQty*>(pIt2);
  if (a->v_sortOrder != b->v_sortOrder) return a->v_sortOrder < b->v_sortOrder;
  const QString na = a->v_model ? a->v_model->GetName() : QString();
  const QString nb = b->v_model ? b->v_model->GetName() : QString();
  const int c = na.compare(nb, Qt::CaseInsensitive);
  if (c != 0) return c < 0;
  const int ia = a->v_model ? a->v_model->GetID() : 0;
  const int ib = b->v_model ? b->v_model->GetID() : 0;
  return ia < ib;
}

QString DiameterName(double nDiamMm) { return GeneralFloat(nDiamMm); }

CTModelAndQty* AddPipePiece(ObjectList& pToList, double nDiamMm, double nLength,
                            bool bLookupPrice) {
  const QString name = DiameterName(nDiamMm);
  for (CTModelAndQty* line : pToList.As<CTModelAndQty>())
    if (line->v_model && line->v_model->GetName() == name) {
      line->v_qty += nLength;
      return line;
    }
  auto* size = new Cls_IndOption();
  size->SetName(name);
  auto* line = new CTModelAndQty(size, true, nLength);
  if (bLookupPrice)
    line->SetPrice(::SearchPrice(kPipePriceCategory, 0, name, true));
  else
    line->v_hasPrice = false;
  pToList.Add(line);
  return line;
}

void AddSystemPipes(ObjectList& pToList, Cls_DuvOutPlacement* pSystem, bool bLookupPrice) {
  if (!pSystem || !pSystem->GetManualLengths()) return;
  // The tree as last calculated (diameters and kits come with the calculation).
  auto* top = dynamic_cast<Cls_DuvPipingNode*>(pSystem->v_topPipingNode);
  if (!top) return;
  top->ForEachInBranch([&](Cls_DuvPipingNode* node) {
    const double len = node->GetBranchLength();
    if (!(len > 0)) return;
    if (node->v_hasPipLiq) AddPipePiece(pToList, node->v_pipLiqDiam, len, bLookupPrice);
    if (node->v_hasPipGasSuction)
      AddPipePiece(pToList, node->v_pipGasSuctionDiam, len, bLookupPrice);
    if (node->v_hasPipGasDischarge)
      AddPipePiece(pToList, node->v_pipGasDischargeDiam, len, bLookupPrice);
  });
}

void SortPipeLines(ObjectList& pPipes) {
  pPipes.SortBy([](CTObject* a, CTObject* b) {
    return NameAsNumber(static_cast<CTModelAndQty*>(a)) <
           NameAsNumber(static_cast<CTModelAndQty*>(b));
  });
}

bool FillMaterialTable(CTDocTable& pDocTab, ObjectList& pDevices, ObjectList& pPipes,
                       bool bAddPriceCol, bool bPriced) {
  // Pipe definitions among the devices go to the end of the pipes, in their order.
  for (int i = 0; i < pDevices.Count();) {
    auto* line = pDevices.ItemAs<CTModelAndQty>(i);
    if (dynamic_cast<Cls_PipeDefinition*>(line->v_model)) {
      pPipes.Add(line);
      pDevices.Delete(i);
    } else {
      ++i;
    }
  }
  bPriced = bPriced && bAddPriceCol;
  const int nCols = bAddPriceCol ? 6 : 3;
  const int nRows = 1 + pDevices.Count() + pPipes.Count() + (bAddPriceCol ? 1 : 0);
  pDocTab.InitDimensions(nCols, nRows, 0, nRows > 1 ? 1 : 0, true);
  pDocTab.SetHasTableBorders(true);
  pDocTab.SetHasHorzTitleBorders(true);
  pDocTab.SetHasVertTitleBorders(true);
  pDocTab.SetHasHorzCellBorders(true);
  pDocTab.SetHasVertCellBorders(true);

  QString currency;
  if (bPriced)
    if (const auto c = LoadedPriceCurrency())
      currency = QStringLiteral(" (") + *c + QStringLiteral(")");
  pDocTab.SetText(0, 0, Msg(kMsgModel));
  pDocTab.SetText(1, 0, Msg(kMsgQty));
  pDocTab.SetText(2, 0, Msg(kMsgDescription));
  if (bAddPriceCol) {
    pDocTab.SetText(3, 0, Msg(kMsgMaterialCost));
    pDocTab.SetText(4, 0, Msg(kMsgInstallCost));
    pDocTab.SetText(5, 0, Msg(kMsgSubtotal) + currency);
    pDocTab.SetText(0, nRows - 1, Msg(kMsgTotalCost) + currency, fsBold);
    pDocTab.SetStyles(5, nRows - 1, fsBold);
  }

  double total = 0;
  int row = 1;
  for (CTModelAndQty* line : pDevices.As<CTModelAndQty>()) {
    const double qty = RoundEven(line->v_qty);
    pDocTab.SetText(0, row, line->v_model ? line->v_model->GetName() : QString());
    pDocTab.SetText(1, row, GeneralFloat(qty));
    pDocTab.SetHorAlign(1, row, THorAlign::Right);
    pDocTab.SetText(2, row, line->v_description);
    if (bPriced)
      if (const Cls_PriceEntry* p = PriceOf(line)) {
        const double mat = p->GetMaterialCost();
        const double inst = p->GetInstallationCost();
        if (mat != 0) pDocTab.SetText(3, row, GeneralFloat(mat));
        if (inst != 0) pDocTab.SetText(4, row, GeneralFloat(inst));
        const double sub = qty * (mat + inst);
        if (sub != 0) {
          pDocTab.SetText(5, row, GeneralFloat(sub));
          total += sub;
        }
      }
    ++row;
  }

  // Prices are per metre; shown per length unit in effect.
  const QString lenUnit = TU_Form::GetCurrentString(U_Length);
  const double f = TU_Form::ConvertValue(1.0, U_Length, 0, TU_Form::GetNewIndex(U_Length), false);
  for (CTModelAndQty* line : pPipes.As<CTModelAndQty>()) {
    QString model;
    if (auto* def = dynamic_cast<Cls_PipeDefinition*>(line->v_model))
      model = Msg(def->GetType() == 4 ? kMsgDuct : kMsgPiping) + QLatin1Char(' ') + def->GetName();
    else
      model = Msg(kMsgPiping) + QLatin1Char(' ') + DiamText(NameAsNumber(line));
    pDocTab.SetText(0, row, model);
    pDocTab.SetText(1, row, Cls_DuvProject::LengthStr(line->v_qty, true, true));
    pDocTab.SetHorAlign(1, row, THorAlign::Right);
    pDocTab.SetText(2, row, line->v_description);
    if (bPriced && f != 0)
      if (const Cls_PriceEntry* p = PriceOf(line)) {
        const double mat = p->GetMaterialCost() / f;
        const double inst = p->GetInstallationCost() / f;
        if (mat != 0) pDocTab.SetText(3, row, GeneralFloat(mat) + QLatin1Char('/') + lenUnit);
        if (inst != 0) pDocTab.SetText(4, row, GeneralFloat(inst) + QLatin1Char('/') + lenUnit);
        const double sub = RoundEven(line->v_qty * f) * (mat + inst);
        if (sub != 0) {
          pDocTab.SetText(5, row, GeneralFloat(sub));
          total += sub;
        }
      }
    ++row;
  }

  if (bAddPriceCol) {
    if (bPriced && total != 0) pDocTab.SetText(5, nRows - 1, GeneralFloat(total), fsBold);
    if (bPriced)
      for (int r = pDocTab.GetNbTitleRows(); r < nRows; ++r)
        for (int c = 3; c < 6; ++c) pDocTab.SetHorAlign(c, r, THorAlign::Right);
  }
  return nRows != 1 + (bAddPriceCol ? 1 : 0);
}

}  // namespace MaterialList
