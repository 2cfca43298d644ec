/*
 * Gathers the material of a project or of chosen outdoor systems and prints it as a table.
 * FillDocTableForMaterialList collects CTModelAndQty lines in two temporary lists, one for
 * devices, options, kits and controllers and one for pipe, sorts both and hands them to
 * FillMaterialTable, which turns them into rows and sums the costs. Prices are attached while
 * lines are added, so whether to price is decided before collecting and passed down; the table
 * code reads what a line carries. DoMaterialList drives this for the whole project or per system,
 * reusing one table.
 */
#include "report/MaterialList.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/Device.h"
#include "catalog/DeviceOption.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "db/DbObject.h"
#include "online/PriceFile.h"
#include "online/PriceLookup.h"
#include "piping/BSBModule.h"
#include "piping/PipingNode.h"
#include "project/DevicePlacement.h"
#include "project/IndPlacement.h"
#include "project/MaterialLines.h"
#include "project/OutPlacement.h"
#include "project/PriceLookup.h"
#include "project/Project.h"
#include "report/DocOutput.h"
#include "report/DocTable.h"
#include "report/RefrigerantCharge.h"

namespace MaterialList {

namespace {

constexpr int kMsgDescription = 10156;
constexpr int kMsgMaterialList = 10250;
constexpr int kMsgNoteFreshAir = 10340;
constexpr int kMsgNoteHux = 10341;
constexpr int kMsgNoteRux = 10342;
// Placement classes the overall list explains.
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
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 comes out as 0.3. QString::number writes
  // a point whatever the locale, so the separator is exchanged afterwards.
  QString sz = QString::number(nValue, 'g', 15);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

// Reads a diameter back from the name GeneralFloat gave it: with a decimal comma "9,5" becomes
// "9.5" and then 9.5. A line without a model, or with a name that is no number, counts as 0.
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

// The length of pipe a node stands for: its branch length, for the top node of a system whose
// model has a function unit also the distance to that unit.
double NodeLength(Cls_DuvOutPlacement* pSystem, Cls_DuvPipingNode* pNode) {
  double len = pNode->GetBranchLength();
  // Only the top node has no parent, so the distance to the function unit enters the system's pipe
  // once.
  if (pNode->GetParentNode() == nullptr)
    if (auto* model = dynamic_cast<Cls_OutdoorUnit*>(pSystem->GetCachedModel());
        model && model->GetFUEquivalentLength() > 0)
      len += pSystem->GetDistToFuncUnit();
  return len;
}

// The cast passes a null price through as nullptr, so callers need one test for both an unpriced
// line and a price of another type.
const Cls_PriceEntry* PriceOf(CTModelAndQty* pLine) {
  return dynamic_cast<const Cls_PriceEntry*>(pLine->GetPrice());
}

}  // namespace

// Both objects are cast without a check, so the list may hold nothing but CTModelAndQty lines. A
// line without a model compares with an empty name and id 0. Two lines equal in all three keys
// answer false both ways, as a sort needs.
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

// Lines are matched by the text of the diameter, not by the double, so values that differ beyond
// 15 digits still share a line. Adding 3 m and then 4.5 m of 9.5 mm leaves one line with quantity
// 7.5.
CTModelAndQty* AddPipePiece(ObjectList& pToList, double nDiamMm, double nLength,
                            bool bLookupPrice) {
  const QString name = DiameterName(nDiamMm);
  for (CTModelAndQty* line : pToList.As<CTModelAndQty>())
    if (line->v_model && line->v_model->GetName() == name) {
      line->v_qty += nLength;
      return line;
    }
  // The table and the sort read a line's name from its model, so a bare size needs an object to
  // carry it. The quantity of a pipe line is its length in metres.
  auto* size = new Cls_IndOption();
  size->SetName(name);
  auto* line = new CTModelAndQty(size, true, nLength);
  // Only a new line is looked up; pieces merged into it later share the price found here.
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
  // A system that has no piping tree yet adds nothing.
  if (!top) return;
  top->ForEachInBranch([&](Cls_DuvPipingNode* node) {
    const double len = NodeLength(pSystem, node);
    // Written as a negation so that a length that is not a number is skipped along with zero and
    // negative ones.
    if (!(len > 0)) return;
    // Each pipe the node carries has the node's full length. A 5 m node with 9.5 mm liquid and
    // 15.9 mm suction pipe adds 5 m to both lines; two pipes of equal diameter add 10 m to one
    // line.
    if (node->v_hasPipLiq) AddPipePiece(pToList, node->v_pipLiqDiam, len, bLookupPrice);
    if (node->v_hasPipGasSuction)
      AddPipePiece(pToList, node->v_pipGasSuctionDiam, len, bLookupPrice);
    if (node->v_hasPipGasDischarge)
      AddPipePiece(pToList, node->v_pipGasDischargeDiam, len, bLookupPrice);
  });
}

// Compares the names as numbers, because as text "12.7" would come before "6.4".
void SortPipeLines(ObjectList& pPipes) {
  pPipes.SortBy([](CTObject* a, CTObject* b) {
    return NameAsNumber(static_cast<CTModelAndQty*>(a)) <
           NameAsNumber(static_cast<CTModelAndQty*>(b));
  });
}

// Changes both lists before laying them out: pipe definitions move from pDevices to pPipes. They
// are appended after the caller has sorted the pipes, so they stay behind the plain diameters and
// the pipe list must not be sorted again here.
bool FillMaterialTable(CTDocTable& pDocTab, ObjectList& pDevices, ObjectList& pPipes,
                       bool bAddPriceCol, bool bPriced) {
  // Pipe definitions among the devices go to the end of the pipes, in their order.
  for (int i = 0; i < pDevices.Count();) {
    auto* line = pDevices.ItemAs<CTModelAndQty>(i);
    if (dynamic_cast<Cls_PipeDefinition*>(line->v_model)) {
      pPipes.Add(line);
      // Takes the entry out of this list while the line lives on in pPipes. The index stays where
      // it is, since the next line has moved into this place.
      pDevices.Delete(i);
    } else {
      ++i;
    }
  }
  // From here on bPriced implies six columns, so the writes to columns 3 to 5 below stay inside
  // the table.
  bPriced = bPriced && bAddPriceCol;
  const int nCols = bAddPriceCol ? 6 : 3;
  // With costs, 4 device lines and 2 pipe lines give 1 + 4 + 2 + 1 = 8 rows, and the total stands
  // in row 7. A table of the header row alone declares no title row.
  const int nRows = 1 + pDevices.Count() + pPipes.Count() + (bAddPriceCol ? 1 : 0);
  pDocTab.InitDimensions(nCols, nRows, 0, nRows > 1 ? 1 : 0, true);
  pDocTab.SetHasTableBorders(true);
  pDocTab.SetHasHorzTitleBorders(true);
  pDocTab.SetHasVertTitleBorders(true);
  pDocTab.SetHasHorzCellBorders(true);
  pDocTab.SetHasVertCellBorders(true);

  // Stays empty when no currency is known; with EUR loaded, the subtotal and total titles end in "
  // (EUR)".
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
    // The rounded quantity is both printed and multiplied, so the subtotal agrees with the count
    // shown: 2.5 becomes 2 and 3.5 becomes 4.
    const double qty = RoundEven(line->v_qty);
    pDocTab.SetText(0, row, line->v_model ? line->v_model->GetName() : QString());
    pDocTab.SetText(1, row, GeneralFloat(qty));
    pDocTab.SetHorAlign(1, row, THorAlign::Right);
    pDocTab.SetText(2, row, line->v_description);
    if (bPriced)
      if (const Cls_PriceEntry* p = PriceOf(line)) {
        const double mat = p->GetMaterialCost();
        const double inst = p->GetInstallationCost();
        // Zero amounts leave their cell blank instead of printing 0.
        if (mat != 0) pDocTab.SetText(3, row, GeneralFloat(mat));
        if (inst != 0) pDocTab.SetText(4, row, GeneralFloat(inst));
        // Both costs are per piece: 3 pieces at 120 material and 30 installation give 3 * 150 =
        // 450.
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
  // The number of display units in one metre, about 3.28 for feet. Prices are divided by it and
  // lengths multiplied by it.
  const double f = TU_Form::ConvertValue(1.0, U_Length, 0, TU_Form::GetNewIndex(U_Length), false);
  for (CTModelAndQty* line : pPipes.As<CTModelAndQty>()) {
    QString model;
    // A pipe definition shows its own name, behind the duct word for type 4 and the piping word
    // otherwise. A line from AddPipePiece has its diameter parsed back from its name, so that
    // DiamStr can format it.
    if (auto* def = dynamic_cast<Cls_PipeDefinition*>(line->v_model))
      model = Msg(def->GetType() == 4 ? kMsgDuct : kMsgPiping) + QLatin1Char(' ') + def->GetName();
    else
      model = Msg(kMsgPiping) + QLatin1Char(' ') + Cls_DuvPipingNode::DiamStr(NameAsNumber(line));
    pDocTab.SetText(0, row, model);
    // The quantity goes in as metres; it is not multiplied by f here.
    pDocTab.SetText(1, row, Cls_DuvProject::LengthStr(line->v_qty, true, true));
    pDocTab.SetHorAlign(1, row, THorAlign::Right);
    pDocTab.SetText(2, row, line->v_description);
    // The test on f guards the two divisions below.
    if (bPriced && f != 0)
      if (const Cls_PriceEntry* p = PriceOf(line)) {
        const double mat = p->GetMaterialCost() / f;
        const double inst = p->GetInstallationCost() / f;
        if (mat != 0) pDocTab.SetText(3, row, GeneralFloat(mat) + QLatin1Char('/') + lenUnit);
        if (inst != 0) pDocTab.SetText(4, row, GeneralFloat(inst) + QLatin1Char('/') + lenUnit);
        // The cost is worked out on whole display units. In feet, 10 m at 10 per metre is 32.8,
        // rounded to 33, times 3.048 per foot, which gives about 100.58 rather than 100.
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
    // Starts below the title row and includes the total row.
    if (bPriced)
      for (int r = pDocTab.GetNbTitleRows(); r < nRows; ++r)
        for (int c = 3; c < 6; ++c) pDocTab.SetHorAlign(c, r, THorAlign::Right);
  }
  // Compares with the fixed rows alone: the title row, plus the total row when there are cost
  // columns.
  return nRows != 1 + (bAddPriceCol ? 1 : 0);
}

namespace {

// The outdoor system a placement belongs to (passing BS boxes); nullptr when attached to none.
Cls_DuvOutPlacement* SystemOf(const Cls_DuvDevicePlacement* pPlac) {
  return pPlac->GetTopLevelDevice();
}

// The model of a placement, its used options and, for an outdoor system, the kits of its
// joints and headers.
void AddPlacementMaterial(ObjectList& pList, Cls_DuvDevicePlacement* pPlac, bool bShowModuleNames,
                          bool bPriced) {
  // Without a device model the placement is passed over altogether, its options and kits included.
  auto* model = dynamic_cast<Cls_Device*>(pPlac->GetCachedModel());
  if (!model) return;
  // Set by the first module found, so a unit that has none still gets a line of its own below,
  // even when module names are wanted.
  bool byModules = false;
  if (bShowModuleNames)
    if (auto* ou = dynamic_cast<Cls_ConnectedOutdoorDevice*>(model))
      for (Cls_OMCombination* m : ou->GetSubUnits().As<Cls_OMCombination>()) {
        byModules = true;
        AddToMaterialList(pList, m->GetModel(), false, bPriced, 1);
      }
  if (!byModules) AddToMaterialList(pList, model, false, bPriced, 1);

  std::unique_ptr<ObjectList> used =
      pPlac->GetUsedOptions(model, true, !pPlac->GetPrefOptionsAssigned());
  for (int i = 0; used && i < used->Count(); ++i) {
    CTDbObject* option = Cls_DuvDevicePlacement::OptionOf(static_cast<CTDbObject*>(used->Items(i)));
    if (!option) continue;  // no longer in the catalogue
    // Some options are needed more than once per unit: a combination record asking for 2 adds a
    // quantity of 2. No record, or a count of 0, means one piece.
    int nr = 0;
    if (auto comb = Cls_DevOptCombination::FindCombination(*model, *option))
      nr = comb->GetNrRequired();
    AddToMaterialList(pList, option, false, bPriced, nr > 0 ? nr : 1);
  }
  ObjectList::ReleaseList(used);

  // The kits hang on the nodes of the piping tree, not on a placement, so they are collected once,
  // with the system that owns the tree. Nodes without a chosen kit are passed over.
  if (auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(pPlac))
    if (auto* top = dynamic_cast<Cls_DuvPipingNode*>(sys->v_topPipingNode))
      top->ForEachInBranch([&](Cls_DuvPipingNode* node) {
        if (auto* hj = dynamic_cast<Cls_DuvHJPipingNode*>(node))
          if (Cls_HeaderJoint* kit = hj->GetCachedModel())
            AddToMaterialList(pList, kit, false, bPriced, 1);
      });
}

// The groups and the global list are filled in by the first call. The controllers of each group
// are worked out against all systems of the project, which is why this is not tied to a selection
// of systems.
void AddCentralControllers(Cls_DuvProject* pProject, ObjectList& pList) {
  std::unique_ptr<ObjectList> groups, globals;
  GetCentralizedControllerInfo(pProject, groups, globals, nullptr, false);
  std::unique_ptr<ObjectList> systems = pProject->GetAllTopLevelDevicesSorted(true);
  for (int i = 0; groups && i < groups->Count(); ++i)
    AddAllToMatList(groups->ItemAs<Cls_CenCoControllerGroup>(i), &pList, systems.get(),
                    globals.get());
  ObjectList::ReleaseList(groups);
  ObjectList::ReleaseList(globals);
}

// Compares the class index itself, so a placement that reports another index does not count. Null
// entries are passed over.
bool HasPlacementOfClass(Cls_DuvProject* pProject, int nClsID) {
  for (CTDbObject* p : pProject->GetCachedDevicePlacementList()->As<CTDbObject>())
    if (p && p->TableIndex() == nClsID) return true;
  return false;
}

// Column 3 (the description) at most twice as wide as columns 1 and 2 together.
void WriteTable(CTDocOutput& pDocOut, CTDocTable& pDocTab) {
  // The widths exist only after this call, so the limit has to be worked out afterwards. Widths of
  // 80 and 40 allow a description of 240; a narrower one keeps its width.
  pDocTab.CalculatePixelSizes(0);
  const int limit = 2 * (pDocTab.GetColumnWidth(0) + pDocTab.GetColumnWidth(1));
  if (limit < pDocTab.GetColumnWidth(2)) pDocTab.SetColumnWidth(2, limit);
  pDocOut.PutDocTable(pDocTab);
}

}  // namespace

bool FillDocTableForMaterialList(Cls_DuvProject* pProject, CTDocTable& pDocTab,
                                 const ObjectList* pSystems, bool bShowModuleNames,
                                 bool bAddPriceCol, bool bAddCC) {
  // Settled before any line is collected, because the price is looked up as a line is created.
  const bool priced = bAddPriceCol && Cls_DdbVersionInfo::GetRegion() == 0;
  std::unique_ptr<ObjectList> devices = std::make_unique<ObjectList>();
  std::unique_ptr<ObjectList> pipes = std::make_unique<ObjectList>();
  if (pProject) {
    for (auto* plac : pProject->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>()) {
      if (!plac || dynamic_cast<Cls_DuvBSBModule*>(plac)) continue;
      // With a selection, a placement attached to no system is left out; without one it is listed
      // too.
      if (pSystems) {
        Cls_DuvOutPlacement* sys = SystemOf(plac);
        if (!sys || !pSystems->Contains(sys)) continue;
      }
      AddPlacementMaterial(*devices, plac, bShowModuleNames, priced);
    }
    if (bAddCC) AddCentralControllers(pProject, *devices);
    // Runs before the sort, so that added lines fall in among the others.
    pProject->AddAdditionalMaterial(pSystems, devices.get());
  }
  devices->Sort(&SortQtyItem);

  if (pProject)
    for (auto* plac : pProject->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
      if (auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(plac))
        if (!pSystems || pSystems->Contains(sys)) AddSystemPipes(*pipes, sys, priced);
  SortPipeLines(*pipes);

  const bool result = FillMaterialTable(pDocTab, *devices, *pipes, bAddPriceCol, priced);
  ObjectList::ReleaseList(devices);
  ObjectList::ReleaseList(pipes);
  return result;
}

// The overall form does not look at pSystems, bAddMatList or bAddPipingLimitations: it covers the
// whole project and prints its table even when no material was found.
void DoMaterialList(Cls_DuvProject* pProject, CTDocOutput& pDocOut, CTDocTable& pDocTab,
                    const ObjectList* pSystems, bool bPerSystem, bool bAddMatList,
                    bool bShowModuleNames, bool bAddPrices, bool bAddPipingLimitations) {
  if (!pProject) return;
  if (!bPerSystem) {
    pDocOut.TextHeading1(Msg(kMsgMaterialList), true);
    const bool hux = HasPlacementOfClass(pProject, Cls_DuvHuxPlacement::kClassIndex);
    const bool rux = HasPlacementOfClass(pProject, Cls_DuvRuxPlacement::kClassIndex);
    const bool qel = HasPlacementOfClass(pProject, Cls_DuvQelPlacement::kClassIndex);
    if (hux || rux || qel) {
      pDocOut.TextWriteln();
      for (const auto& [present, msg] :
           {std::pair{hux, kMsgNoteHux}, {rux, kMsgNoteRux}, {qel, kMsgNoteFreshAir}})
        if (present) {
          pDocOut.TextWrite(Msg(msg));
          pDocOut.TextWriteln();
        }
      pDocOut.TextWriteln();
    }
    FillDocTableForMaterialList(pProject, pDocTab, nullptr, bShowModuleNames, bAddPrices, true);
    WriteTable(pDocOut, pDocTab);
    return;
  }
  if (!pSystems) return;
  bool first = true;
  for (int i = 0; i < pSystems->Count(); ++i) {
    auto* sys = dynamic_cast<Cls_DuvOutPlacement*>(static_cast<CTDbObject*>(pSystems->Items(i)));
    if (!sys) continue;
    // The break comes before the second and later systems, so the caller decides where the first
    // one starts. Entries that are no outdoor system cost no page.
    if (!first) pDocOut.NewPage();
    first = false;
    pDocOut.TextHeading3(sys->GetName() + QStringLiteral(" - ") + sys->GetModelName(false), true);
    pDocOut.TextWriteln();
    bool wroteTable = false;
    if (bAddMatList) {
      ObjectList one;
      one.Add(sys);
      // Here a unit is listed as one model, whatever bShowModuleNames says, and the centralized
      // controllers are left out.
      FillDocTableForMaterialList(pProject, pDocTab, &one, false, bAddPrices, false);
      // The list only borrows the system, which is used again below.
      one.Clear();
      pDocTab.CalculatePixelSizes(0);
      pDocOut.PutDocTable(pDocTab);
      wroteTable = true;
      if (sys->GetManualLengths()) {
        pDocOut.TextWriteln();
        RefrigerantCharge::DoExtraCharge(pDocOut, sys);
      }
    }
    if (bAddPipingLimitations) {
      // The blank line is needed only to part the limitations from a table above them.
      if (wroteTable) pDocOut.TextWriteln();
      RefrigerantCharge::DoPipingLimitations(pDocOut, pDocTab, sys);
    }
  }
}

}  // namespace MaterialList
