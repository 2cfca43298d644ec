// The checks of an outdoor system after its model is chosen, and its verbose details.
//
// Each check sets the error state of the system or of one placement with a numbered message;
// most of them only look when the system has no error yet, so the first problem found is the
// one the user sees. A limit of 0 in the catalogue means "no limit" wherever the checks test
// a limit above 0, and no ratio is formed over a model without a 100 % index.

#include <algorithm>
#include <cmath>

#include "base/BaseMsg.h"
#include "catalog/BSBox.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PipingNodeView.h"
#include "project/PipingServices.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/SystemCalc.h"
#include "project/ProjectMessages.h"

namespace {

// Starting value for the running minima of catalogue limits; a minimum that still holds it means
// that no unit set a limit.
constexpr double kNoLimit = 2147483647;

// A number as the messages write it: general format, up to 15 significant digits.
QString Num(double nValue) {
  // QString::number writes a dot in every locale, so the separator is exchanged afterwards: 12.50
  // becomes "12.5", or "12,5" where the separator is a comma.
  QString sz = QString::number(nValue, 'g', 15);
  sz.replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
  return sz;
}

QString Len(double nMetres) { return Cls_DuvProject::LengthStr(nMetres, true); }

QString Msg(int nMsg, const QStringList& params) {
  return TBaseMsg::GetUnicodeString(nMsg, params);
}

// The model's name as the messages show it.
QString ModelName(const CTSystemCalcState& st) {
  return st.model ? st.model->GetName() : QString();
}

// The indoor list of the state as indoor placements.
template <class F>
void ForEachIndoor(const CTSystemCalcState& st, F&& f) {
  // Without an indoor list f is never called, and entries of another class are passed over, so f
  // can rely on a non-null placement.
  if (!st.indoors) return;
  for (int i = 0; i < st.indoors->Count(); ++i)
    if (auto* p = dynamic_cast<Cls_DuvIndPlacement*>(st.indoors->Items(i))) f(p);
}

bool ModelIsIndoorUnit(const Cls_DuvIndPlacement* p) {
  // A placement without a model answers false as well, since the cast of a null pointer gives
  // null.
  return dynamic_cast<const Cls_IndoorUnit*>(p->GetCachedModel()) != nullptr;
}

// Whether the project lets indoor units be used for technical cooling.
bool TechnicalCoolingOn() {
  // The open project's own setting wins; the preferences count only while there is no current
  // project.
  if (CurrentProject) return CurrentProject->GetCanUseTechCooling();
  return CTPreferences::Values().canUseTechCool;
}

IPipingNodeView* NodeOf(Cls_DuvOutPlacement* pSys, const Cls_DuvDevicePlacement* pDev) {
  return LoadedPipingNodeOf(pSys, pDev);
}

void AddLine(IPipingNodeView* pNode, int nMsg, const QStringList& params) {
  // Lines are only appended, never cleared here, so listing the same node twice without emptying
  // it in between repeats them.
  if (pNode) pNode->NodeVerboseStrings()->append(Msg(nMsg, params));
}

QString DiamText(bool bLiq, bool bSuction, bool bDischarge, double nLiq, double nSuction,
                 double nDischarge) {
  // Without registered piping services the text is empty, but a caller that adds the line still
  // adds it.
  IPipingServices* s = PipingServices();
  return s ? s->CombinedPipingDiamStr(bLiq, bSuction, bDischarge, nLiq, nSuction, nDischarge, false)
           : QString();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// BS boxes and close piping kits

void Cls_DuvOutPlacement::CalculateBSBoxes(Cls_DuvDevicePlacement* pPlac,
                                           const CTSystemCalcState& st, int& nOpenPorts) {
  // Walks the connections depth first and stops at indoor units and at boxes; what hangs below a
  // box is not searched for further boxes. nOpenPorts is added to across the whole recursion, so
  // the first caller must set it to 0. The count is read again on each pass because calculating a
  // system may add placements.
  for (int i = 0; i < pPlac->GetConnectedDevices()->Count(); ++i) {
    auto* p = pPlac->GetConnectedDevices()->ItemAs<Cls_DuvDevicePlacement>(i);
    if (!p || dynamic_cast<Cls_DuvIndPlacement*>(p)) continue;
    auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(p);
    if (!box) {
      CalculateBSBoxes(p, st, nOpenPorts);
      continue;
    }
    // Cleared first, so that the HasError test below sees only what this calculation reports.
    box->ClearError();
    box->CalculateBSBoxDevice(st.model);
    // A box's connections are its ports (one for a single box), however many units hang
    // below it.
    const int nConn = box->GetNbConnections();
    if (!box->HasError() && !box->IsModule() && nConn < 2) {
      // A single box takes its refrigerant from a branch kit, never straight from the unit.
      // Without a piping tree there is nothing to judge.
      if (IPipingNodeView* node = NodeOf(this, box)) {
        IPipingNodeView* parent = node->ParentNodeView();
        // A box at the top of the piping tree, or one whose parent is neither a joint nor a
        // header, has no branch kit in front of it.
        if (!parent || !parent->IsJointOrHeaderNode())
          box->SetError(ProjectMsg::BSBoxNeedsBrakel, box->GetName(), QString(), 2);
      }
    }
    // Only boxes with several ports can leave some open: a box with four ports, two of them with
    // units, adds 2, while a single box with nothing below it adds none.
    if (nConn > 1)
      for (const Cls_DuvDevicePlacement* port :
           box->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
        if (port && port->GetConnectedDevices()->Count() == 0) ++nOpenPorts;
    // Comes after the calculation, because the details are read from the model that the box then
    // holds.
    if (st.verbose) ListBSBoxDetails(box);
  }
}

void Cls_DuvOutPlacement::CheckClosePipingKits(const CTSystemCalcState& st) {
  int nOpenPorts = 0;
  // Must stay ahead of the early return: this call also calculates the boxes, which is needed for
  // systems that have an error or belong to another family.
  CalculateBSBoxes(this, st, nOpenPorts);
  if (HasError() || GetFamily() != Cls_OutdoorDevice::famHeatRecovery || !st.model) return;
  // Each open port needs one closing kit, so 4 open ports against a maximum of 3 set the error. A
  // maximum of 0 is not read as unlimited here; one open port is then enough.
  const int nMax = st.model->GetMaxClosePipingKits();
  if (nMax < nOpenPorts)
    SetError(ProjectMsg::ClosingKitLimit, QString::number(nMax), st.model->GetQualifiedName(), 2);
}

// ---------------------------------------------------------------------------------------------
// Ventilation devices

namespace {

// Visits every device below pPlac, also below one that already has an error. An error set earlier
// on a device is kept.
void FlagVentilation(Cls_DuvDevicePlacement* pPlac, const QString& szModel) {
  for (Cls_DuvDevicePlacement* p : pPlac->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!p) continue;
    auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(p);
    if (iu && iu->IsOtherVentilationDevice() && !iu->HasError())
      iu->SetError(ProjectMsg::NoVentilation, szModel, QString(), 2);
    FlagVentilation(p, szModel);
  }
}

}  // namespace

void Cls_DuvOutPlacement::CheckVentilationAllowed(const CTSystemCalcState& st) {
  // Nothing here asks the model whether ventilation is allowed, so this is only for a caller that
  // has already found it is not. The system's own error state is neither tested nor set.
  FlagVentilation(this, ModelName(st));
}

void Cls_DuvOutPlacement::CheckVentilationMix(const CTSystemCalcState& st) {
  if (HasError() || st.totalIx == 0 || !st.model) return;
  double nVent = 0;
  double nMix = kNoLimit;
  ForEachIndoor(st, [&](Cls_DuvIndPlacement* p) {
    // Devices without an indoor unit model give neither an index nor a limit.
    if (!p->IsOtherVentilationDevice() || !ModelIsIndoorUnit(p)) return;
    nVent += p->GetTotalCapIxToDisplay();
    // The strictest device decides for the whole system.
    nMix = std::min(nMix, MaxMixAirPercentageOf(p->GetCachedModel()));
  });
  // Ventilation devices alone are no mix.
  if (nVent == 0 || nVent == st.totalIx) return;
  // A limit of 0 here forbids any mix rather than lifting the limit. Otherwise the share is taken
  // of the model's 100 % index: with an index of 200 and a limit of 30, up to 60 is accepted and
  // 62.5 sets the error.
  if (nMix == 0)
    SetError(ProjectMsg::VentilationNoMix, ModelName(st), QString(), 3);
  else if (nVent > st.combIx100 * nMix / 100)
    SetError(ProjectMsg::VentilationMixLimit, ModelName(st), Num(nMix), 3);
}

// ---------------------------------------------------------------------------------------------
// Hydroboxes and direct-expansion devices

void Cls_DuvOutPlacement::CheckConnectionRatios(const CTSystemCalcState& st) {
  if (HasError() || st.totalIx == 0 || !st.model) return;
  double nHydro = 0, nDX = 0;
  double nHydroLimit = kNoLimit, nDXLimit = kNoLimit;
  int nHydroboxes = 0;
  ForEachIndoor(st, [&](Cls_DuvIndPlacement* p) {
    const auto* model = dynamic_cast<const Cls_IndoorUnit*>(p->GetCachedModel());
    // The index counts even when the placement has no model; only the limits need one. A limit of
    // 0 is left out of the minimum, where it would otherwise forbid everything.
    if (dynamic_cast<Cls_DuvHydroboxPlacement*>(p)) {
      nHydro += p->GetTotalCapIxToDisplay();
      ++nHydroboxes;
      if (model && model->GetMaxHydroBoxConnRatio() != 0)
        nHydroLimit = std::min(nHydroLimit, model->GetMaxHydroBoxConnRatio());
    } else {
      // Whatever is no hydrobox counts as direct expansion, ventilation devices included.
      nDX += p->GetTotalCapIxToDisplay();
      if (model && model->GetMaxDXConnRatio() != 0)
        nDXLimit = std::min(nDXLimit, model->GetMaxDXConnRatio());
    }
  });
  const double c = st.combIx100;
  const double nDXMin = st.model->GetMinAllowedDXConnRatio();
  // The first condition that fails gives the message, so a missing hydrobox hides any ratio
  // problem. With a 100 % index of 200, a hydrobox limit of 80 allows 160, and a direct-expansion
  // minimum of 50 asks for at least 100.
  if (nHydroboxes == 0)
    SetError(ProjectMsg::NeedsHydroboxes, QStringLiteral("1"), ModelName(st), 3);
  else if (c * nHydroLimit / 100 < nHydro)
    SetError(ProjectMsg::HydroboxRatioExceeded, ModelName(st), Num(nHydroLimit), 3);
  else if (c * nDXLimit / 100 < nDX)
    SetError(ProjectMsg::DirectExpansionRatioExceeded, ModelName(st), Num(nDXLimit), 3);
  else if (nDXMin != 0 && nDX < c * nDXMin / 100)
    SetError(ProjectMsg::DirectExpansionRatioBelow, ModelName(st), Num(nDXMin), 3);
}

// ---------------------------------------------------------------------------------------------
// Technical cooling

void Cls_DuvOutPlacement::CheckTechnicalCooling(const CTSystemCalcState& st) {
  if (HasError() || st.totalIx == 0 || !st.model || !TechnicalCoolingOn()) return;
  const bool bAllowed = st.model->GetAllowTechnicalCooling();
  double nTechIx = 0;
  ForEachIndoor(st, [&](Cls_DuvIndPlacement* p) {
    if (!p->GetTechCooling()) return;
    // The outdoor model decides which way the walk works: if it allows technical cooling the
    // indexes are added up for the system checks below, if not each unit using it gets its own
    // error.
    if (bAllowed) {
      if (ModelIsIndoorUnit(p)) nTechIx += p->GetTotalCapIxToDisplay();
    } else if (!p->HasError()) {
      p->SetError(ProjectMsg::NoTechCooling, ModelName(st), QString(), 3);
    }
  });
  // The ratio and height limits apply only once some unit really uses technical cooling; nTechIx
  // serves just as that switch.
  if (!bAllowed || nTechIx == 0) return;
  const double nMin = st.model->GetMinRatioTechnicalCooling();
  const double nMax = st.model->GetMaxRatioTechnicalCooling();
  if (!HasError() && st.combIx100 > 0) {
    // Formed over the whole system, not just the units on technical cooling: a total index of 260
    // on a 100 % index of 200 gives 130. Both bounds are themselves accepted.
    const double ratio = st.totalIx * 100 / st.combIx100;
    if (ratio < nMin || ratio > nMax)
      SetError(ProjectMsg::TechCoolingRatio, Num(nMin), Num(nMax), 3);
  }
  // A ratio error set just above ends the check, so that a height message cannot replace it.
  if (HasError()) return;
  const double hd = st.heightDiff;
  // The sign picks the limit: at -12 m the outdoor unit is below and 12 is held against the limit
  // for below. At level height neither limit is tested.
  if (hd < 0 && std::fabs(hd) > st.model->GetMaxLevelDiffBelowTechnicalCooling())
    SetError(ProjectMsg::TechCoolingHeightBelow,
             Len(st.model->GetMaxLevelDiffBelowTechnicalCooling()), ModelName(st), 3);
  else if (hd > 0 && std::fabs(hd) > st.model->GetMaxLevelDiffAboveTechnicalCooling())
    SetError(ProjectMsg::TechCoolingHeightAbove,
             Len(st.model->GetMaxLevelDiffAboveTechnicalCooling()), ModelName(st), 3);
}

// ---------------------------------------------------------------------------------------------
// Cooling-only units of a heat-recovery system

void Cls_DuvOutPlacement::CheckCoolingOnlyRatio(const CTSystemCalcState& st) {
  // The family is read from the selected model here, not from the placement.
  if (HasError() || !st.model || st.model->GetFamily() != Cls_OutdoorDevice::famHeatRecovery)
    return;
  const double nMax = st.model->GetMaxCoolingOnlyIU();
  // A maximum of 0 means no limit, and the second test keeps the division below from a zero index.
  if (nMax <= 0 || st.combIx100 <= 0) return;
  // Units hanging directly on the outdoor unit, not behind a BS box, can only cool.
  double nCoolOnly = 0;
  ForEachIndoor(st, [&](Cls_DuvIndPlacement* p) {
    if (p->CanCool() && p->GetParentDevice() == this) nCoolOnly += p->GetTotalCapIxToDisplay();
  });
  // Units with an index of 50 in total on a 100 % index of 200 make 25 %; a share equal to the
  // maximum still passes.
  if (nCoolOnly != 0 && nCoolOnly * 100 / st.combIx100 > nMax)
    SetError(ProjectMsg::CoolingOnlyRatioExceeded, Num(nMax), QString(), 3);
}

// ---------------------------------------------------------------------------------------------
// Verbose details

void Cls_DuvOutPlacement::ListBSBoxDetails(Cls_DuvBSBPlacement* pBox) {
  auto* model = dynamic_cast<Cls_BSBox*>(pBox->GetCachedModel());
  IPipingNodeView* node = NodeOf(this, pBox);
  // Without a model there is nothing to list, and without a node nowhere to show it.
  if (!model || !node) return;
  const QString index = Num(model->GetMaxCapIndex());
  const QString minIU = QString::number(model->GetMinIndoorUnits());
  const QString maxIU = QString::number(model->GetMaxIndoorUnits());
  const QString inPipes =
      DiamText(true, true, false, model->GetLiquidPipesIndoor(), model->GetGasPipesIndoor(), 0);
  const int nUnits = model->GetNrOfBSBoxes();
  // With several boxes in one housing the limits hold for each port, so they go to the port nodes
  // and the box shows the product form, such as "4 x 140". A single box carries the limits on its
  // own node.
  if (nUnits > 1) {
    for (const Cls_DuvDevicePlacement* port :
         pBox->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
      IPipingNodeView* portNode = NodeOf(this, port);
      if (!portNode) continue;
      AddLine(portNode, ProjectMsg::MaxConnectionIndex, {index});
      AddLine(portNode, ProjectMsg::MinIndoorUnits, {minIU});
      AddLine(portNode, ProjectMsg::MaxIndoorUnits, {maxIU});
      AddLine(portNode, ProjectMsg::InputDiameters, {inPipes});
    }
    AddLine(node, ProjectMsg::MaxConnectionIndex,
            {QString::number(nUnits) + QStringLiteral(" x ") + index});
  } else {
    AddLine(node, ProjectMsg::MaxConnectionIndex, {index});
    AddLine(node, ProjectMsg::MinIndoorUnits, {minIU});
    AddLine(node, ProjectMsg::MaxIndoorUnits, {maxIU});
  }
  AddLine(node, ProjectMsg::OutputDiameters,
          {DiamText(true, true, true, model->GetLiquidPipesOutdoor(),
                    model->GetGasPipesSuctionOutdoor(), model->GetGasPipesDischOutdoor())});
  AddLine(node, ProjectMsg::InputDiameters, {inPipes});
  AddLine(node, ProjectMsg::BSBoxEquivalentLength, {Len(model->GetEquivalentLength())});
}

void Cls_DuvOutPlacement::ListSystemDetails(const CTSystemCalcState& st,
                                            const CTManualLengthResults* pLengths) {
  IPipingNodeView* top = LoadedTopPipingNode(this);
  // st.verbose is not looked at, so the caller decides whether the details are wanted.
  if (!top || !st.model) return;
  Cls_OutdoorUnit* m = st.model;
  const int nModules = m->GetNbModules();
  if (nModules > 2)
    if (IPipingServices* s = PipingServices())
      for (int i = 0; i < nModules; ++i) {
        // An empty text means there is no diameter to show for this module, and no line is added.
        const QString diam = s->ModuleConnectionDiamStr(this, m, i);
        if (!diam.isEmpty()) AddLine(top, ProjectMsg::OutsideBranchDiameter, {diam});
      }
  // Taken at the combination selected for the system, unlike the checks above, which use the 100 %
  // index.
  AddLine(top, ProjectMsg::MaxConnectionIndex, {Num(m->GetCombCapIndex(GetSelCombination()))});
  AddLine(top, ProjectMsg::MinIndoorUnits, {QString::number(m->GetMinIndoorUnits())});
  AddLine(top, ProjectMsg::MaxIndoorUnits, {QString::number(m->GetMaxIndoorUnits())});
  AddLine(top, ProjectMsg::MaxIndoorHeightDifference, {Len(m->GetAdjIndoors())});
  auto name = [](const Cls_DuvIndPlacement* p) { return p->GetQualifiedName(); };
  // Entered lengths are listed only when the system uses them and their results were handed in;
  // otherwise the calculated lengths are shown.
  if (GetManualLengths() && pLengths) {
    const CTManualLengthResults& r = *pLengths;
    AddLine(top, ProjectMsg::TotalExtensionLength, {Len(r.totalLen)});
    // Each of these lines names a unit, so it is left out when validation found none to name.
    if (r.maxEquivLenIU)
      AddLine(top, ProjectMsg::LongestEquivalentLengthOf,
              {Len(r.maxEquivLen), name(r.maxEquivLenIU)});
    if (r.maxActualLenIU)
      AddLine(top, ProjectMsg::LongestActualLengthOf,
              {Len(r.maxActualLen), name(r.maxActualLenIU)});
    if (r.maxDistToFBIU)
      AddLine(top, ProjectMsg::LongestToFirstBranchOf, {Len(r.maxDistToFB), name(r.maxDistToFBIU)});
    // A difference needs two units; when the longest and the shortest distance belong to the same
    // one, nothing is listed.
    if (r.maxDiffLenIU1 && r.maxDiffLenIU2 && r.maxDiffLenIU1 != r.maxDiffLenIU2)
      AddLine(top, ProjectMsg::LargestLengthDifference,
              {Len(r.maxDiffLen), name(r.maxDiffLenIU1), name(r.maxDiffLenIU2)});
  } else {
    AddLine(top, ProjectMsg::LongestEquivalentLength, {Len(st.maxEqLenAfter)});
    AddLine(top, ProjectMsg::LongestToFirstBranch, {Len(GetDistBranchToIndoors())});
  }
  // The sign chooses the wording, so the length below is written without it: -5 is listed as
  // placed 5 m below.
  const double hd = st.heightDiff;
  if (hd > 0)
    AddLine(top, ProjectMsg::OutdoorPlacedAbove, {Len(hd)});
  else if (hd == 0)
    AddLine(top, ProjectMsg::OutdoorPlacedLevel, {});
  else
    AddLine(top, ProjectMsg::OutdoorPlacedBelow, {Len(std::fabs(hd))});
}
