// Pipe and branch-kit sizing of an outdoor system's piping tree.
//
// One run goes top-down from the system's own node for one outdoor model (the selected one or
// a candidate of the model selection): which lines every pipe carries (liquid always; suction
// and discharge by what hangs below), their diameters from the unit's capacity bands, the
// size-up of the main pipe and of intermediate pipes, reducing joints where a pipe meets a
// device of other connection sizes, and the catalogue kit of every joint and header. Errors
// go onto the header placements; explanation lines onto the nodes when asked.
#include "piping/PipingSizing.h"

#include <QLocale>
#include <QStringList>
#include <bit>
#include <cstdint>
#include <vector>

#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/IndoorUnit.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/PipeDiameter.h"
#include "db/DbMessages.h"
#include "piping/BrakelPlacement.h"
#include "piping/PipingNode.h"
#include "piping/PipingTree.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PipingUnitText.h"
#include "project/ProjectMessages.h"

namespace {

// Fallback texts for SizingText. "$n" names a position in the caller's parameter list, not the
// order in the sentence: NoHeaderForConnections shows $2 before $1. A number without a case gives
// an empty string, which SizingText then returns as it is.
QString BuiltInSizingText(int nMsg) {
  switch (nMsg) {
    case SizingMsg::MaxConnectionDiameters:
      return QStringLiteral("Maximum connection diameters output pipes $1");
    case ProjectMsg::BrakelEquivalentLength:
      return QStringLiteral("Brakel equivalent piping length $1");
    case SizingMsg::KitPassedOver:
      return QStringLiteral(
          "$1 not used because the pipe diameters are larger than $2, Brakel sized up");
    case SizingMsg::MainPipeSizedUpSeeOutdoor:
      return QStringLiteral("Main pipe sized up, see selection explanation of outdoor unit");
    case ProjectMsg::MaxConnectionIndex:
      return QStringLiteral("Maximum connection index $1");
    case SizingMsg::NoSizeUpMain:
      return QStringLiteral(
          "No size up diameter available for $1. Size up of main pipe not possible");
    case SizingMsg::NoSizeUpGas:
      return QStringLiteral(
          "No size up diameter available for $1. Size up of intermediate gas pipe not possible");
    case SizingMsg::NoSizeUpLiquid:
      return QStringLiteral(
          "No size up diameter available for $1. Size up of intermediate liquid pipe not possible");
    case SizingMsg::OutputDiameters:
      return QStringLiteral("Diameters output pipes $1");
    case SizingMsg::IntermediateGasExceedsMain:
      return QStringLiteral(
          "Gas suction pipe diameter $1 of intermediate pipe exceeds that of the main pipe $2. "
          "Main pipe sized up");
    case SizingMsg::IndoorOnOutdoor:
      return QStringLiteral(
          "Indoor unit connected directly to outdoor unit. Using indoor unit output pipe diameters "
          "instead of diameters below");
    case SizingMsg::IntermediateLiquidExceedsMain:
      return QStringLiteral(
          "Liquid pipe diameter $1 of intermediate pipe exceeds that of the main pipe $2. Main "
          "pipe sized up");
    case SizingMsg::ReducingJointNeeded:
      return QStringLiteral("reducing joint needed");
    case SizingMsg::NoKitAfterHeader:
      return QStringLiteral("No other Brakel allowed after a header");
    case ProjectMsg::NeedsOneIndoor:
      return QStringLiteral("At least one indoor unit must be connected to $1");
    case SizingMsg::NoHeaderForConnections:
      return QStringLiteral(
          "No headers with $2 connections found that can be combined with device $1");
    case SizingMsg::NoKitForLargestBranch:
      return QStringLiteral(
          "No Brakel with maximum incoming branch connection index $2 found that can be combined "
          "with device $1");
    case ProjectMsg::NoBrakelForIndex:
      return QStringLiteral(
          "No Brakel with connection index $2 found that can be combined with device $1");
    case SizingMsg::NoKitForPipes:
      return QStringLiteral(
          "No Brakel found for a $2-pipe branch that can be combined with device $1");
    case ProjectMsg::EquivalentLengthSizedUp:
      return QStringLiteral(
          "The maximum equivalent length ($1) exceeds $2. The main pipe is sized up");
    case ProjectMsg::HeightBelowSizedUp:
      return QStringLiteral(
          "The maximum height difference between the outdoor unit and an indoor unit placed below "
          "it ($1) "
          "exceeds $2. The main pipe is sized up");
    case SizingMsg::Gas:
      return QStringLiteral("gas");
    case SizingMsg::GasDischarge:
      return QStringLiteral("gas discharge");
    case SizingMsg::GasSuction:
      return QStringLiteral("gas suction");
    case SizingMsg::Liquid:
      return QStringLiteral("liquid");
    default:
      return QString();
  }
}

// "$1", "$2" ... replaced by the parameters in one pass (a parameter's own "$n" stays).
QString Substitute(const QString& szText, const QStringList& params) {
  QString out;
  out.reserve(szText.size());
  for (int i = 0; i < szText.size(); ++i) {
    if (szText[i] == QLatin1Char('$') && i + 1 < szText.size() && szText[i + 1].isDigit()) {
      // One digit is read, so "$12" is parameter 1 followed by "2". With the parameters "$2" and
      // "b" the text "$1 $2" becomes "$2 b": inserted text is not scanned again. A position
      // outside the list inserts nothing.
      const int ix = szText[i + 1].digitValue() - 1;
      out += ix >= 0 && ix < params.size() ? params[ix] : QString();
      ++i;
    } else {
      out += szText[i];
    }
  }
  return out;
}

Cls_Diameter* DiameterAt(const Cls_DiameterCapacity* pRow, int nFieldIx) {
  return pRow ? pRow->CachedDiameterAt(nFieldIx) : nullptr;
}

// A missing row or a missing diameter becomes 0, which the texts further down take as "no diameter
// known".
double MmAt(const Cls_DiameterCapacity* pRow, int nFieldIx) {
  const Cls_Diameter* d = DiameterAt(pRow, nFieldIx);
  return d ? d->GetDiameter() : 0.0;
}

// One line of a row: its diameter, one size up in the sorted list where asked and possible.
double LineDiameter(const Cls_DiameterCapacity* pRow, int nFieldIx, const ObjectList& sorted,
                    double nCeiling, bool& bDidOneUp) {
  // bDidOneUp works both ways: on entry it asks for one size up, on return it says whether that
  // was done. A line without a diameter gives 0 and clears it.
  const Cls_Diameter* d = DiameterAt(pRow, nFieldIx);
  if (!d) {
    bDidOneUp = false;
    return 0.0;
  }
  if (!bDidOneUp) return d->GetDiameter();
  // The row's diameter is looked up by object first and then by equal size, because the sorted
  // list may hold another object of the same size.
  int ix = sorted.IndexOf(d);
  if (ix < 0)
    for (int i = 0; i < sorted.Count(); ++i)
      if (sorted.ItemAs<Cls_Diameter>(i)->GetDiameter() == d->GetDiameter()) {
        ix = i;
        break;
      }
  const Cls_Diameter* next =
      ix >= 0 && ix + 1 < sorted.Count() ? sorted.ItemAs<Cls_Diameter>(ix + 1) : nullptr;
  // The step up is refused at the end of the list, for a size that is not available and for one
  // above the ceiling. With 9.5 followed by 12.7, a ceiling of 12.7 gives 12.7, while a ceiling of
  // 9.5 keeps 9.5 and clears the flag. A ceiling of 0, from a missing row, refuses any positive
  // size.
  if (!next || !next->GetIsAvailable() || next->GetDiameter() > nCeiling) {
    bDidOneUp = false;
    return d->GetDiameter();
  }
  return next->GetDiameter();
}

void ApplyRow(Cls_OutdoorUnit* pUnit, const Cls_DiameterCapacity* pRow, bool bOneUp,
              double& nLiquid, double& nGasSuction, double& nGasDischarge, bool& bDidOneUpLiquid,
              bool& bDidOneUpGasSuction) {
  // One size up between branches may not pass the main pipe's size-up row. A unit without such a
  // row is limited by its last capacity band, and one without bands gets a ceiling of 0.
  const Cls_DiameterCapacity* ceiling = pUnit->SizeUpDiameterForMainPipe();
  if (!ceiling) {
    const ObjectList& bands = pUnit->DiameterCapacities();
    ceiling = bands.IsEmpty() ? nullptr : bands.ItemAs<Cls_DiameterCapacity>(bands.Count() - 1);
  }
  // Each flag is loaded with the request just before its line is worked out, so liquid and suction
  // can succeed or fail separately.
  bDidOneUpLiquid = bOneUp;
  nLiquid = LineDiameter(pRow, DiameterCapacityFld::Diameter_CLS_REF,
                         Cls_Diameter::GetCachedSortedDiametersLiquid(),
                         MmAt(ceiling, DiameterCapacityFld::Diameter_CLS_REF), bDidOneUpLiquid);
  bDidOneUpGasSuction = bOneUp;
  nGasSuction = LineDiameter(
      pRow, DiameterCapacityFld::Diameter2_CLS_REF, Cls_Diameter::GetCachedSortedDiametersGas(),
      MmAt(ceiling, DiameterCapacityFld::Diameter2_CLS_REF), bDidOneUpGasSuction);
  // Discharge is taken from the row unchanged; one size up applies to liquid and suction only.
  nGasDischarge = MmAt(pRow, DiameterCapacityFld::Diameter3_CLS_REF);
}

// What the sizing reads of its outdoor model, worked out once per sizing scope: the unit's
// main-pipe rules and connections, the diameters every band row gives with and without one
// size up, the same for the size-up row, and the kit rows of first and other branches. The
// catalogue does not change while a sizing runs.
struct LTRowDiameters {
  double liquid = 0, suction = 0, discharge = 0;
  bool didLiquid = false, didSuction = false;
};

// A null row gives zeros and cleared flags, so the size-up entry of the tables can be built for a
// unit that has no size-up row.
LTRowDiameters RowDiameters(Cls_OutdoorUnit* pUnit, const Cls_DiameterCapacity* pRow, bool bOneUp) {
  LTRowDiameters d;
  ApplyRow(pUnit, pRow, bOneUp, d.liquid, d.suction, d.discharge, d.didLiquid, d.didSuction);
  return d;
}

// Holds the answers for one unit in one sizing scope, so that a tree with many nodes does not
// repeat the catalogue reads and the searches in the sorted diameter lists. bandRows, bandMaxCap
// and bands run in parallel: index i means the same capacity band in all three.
struct LTModelTables {
  unsigned scope = 0;
  Cls_OutdoorUnit* unit = nullptr;
  double lengthForSizeUpMain = 0, heightSizeUpMain = 0;
  bool materialAvailable = false;
  double liquidPipes = 0, gasPipes = 0, dischargePipes = 0;
  std::vector<const Cls_DiameterCapacity*> bandRows;
  std::vector<double> bandMaxCap;
  const Cls_DiameterCapacity* sizeUpRow = nullptr;
  // [one size up asked]; each form is worked out when first asked.
  bool built[2] = {false, false};
  std::vector<LTRowDiameters> bands[2];
  LTRowDiameters sizeUp[2];
  bool kitRowsBuilt[2] = {false, false};
  std::vector<LTKitRow> kitRows[2];  // [first branch]

  // Index 0 holds the plain diameters and index 1 those one size up. A run in which no
  // intermediate pipe asks for a size up does not pay for the second form.
  void Build(int nUp) {
    if (built[nUp]) return;
    bands[nUp].clear();
    for (const Cls_DiameterCapacity* row : bandRows)
      bands[nUp].push_back(RowDiameters(unit, row, nUp != 0));
    sizeUp[nUp] = RowDiameters(unit, sizeUpRow, nUp != 0);
    built[nUp] = true;
  }
  // The first branch and the others have separate kit rows. The reference points into the tables
  // and holds until they are filled for another unit or scope and asked again.
  const std::vector<LTKitRow>& KitRows(bool bFirstBranch) {
    const int ix = bFirstBranch ? 1 : 0;
    if (!kitRowsBuilt[ix]) {
      kitRows[ix] = OutdoorKitRows(unit->GetAllowedHJCombs(), bFirstBranch);
      kitRowsBuilt[ix] = true;
    }
    return kitRows[ix];
  }
};

// One slot per thread. Asking for a second unit within the same scope overwrites it, so a pointer
// from TablesFor should not be kept across a call for another unit.
thread_local LTModelTables t_tables;

// The tables of pUnit for the running sizing scope; nullptr outside a scope.
LTModelTables* TablesFor(Cls_OutdoorUnit* pUnit) {
  const unsigned scope = Cls_DuvPipingNode::CTSizingScope::Current();
  if (scope == 0 || !pUnit) return nullptr;
  LTModelTables& t = t_tables;
  // Both the scope and the unit must match. Matching the unit alone would bring back values read
  // in an earlier run.
  if (t.scope == scope && t.unit == pUnit) return &t;
  t.scope = scope;
  t.unit = pUnit;
  t.lengthForSizeUpMain = pUnit->GetLengthForSizeUpMain();
  t.heightSizeUpMain = pUnit->GetHeightDiffSizeUpMainOUAbove();
  t.materialAvailable = pUnit->SizeUpDiameterMaterialAvailable();
  t.liquidPipes = pUnit->GetLiquidPipes();
  t.gasPipes = pUnit->GetGasPipes();
  t.dischargePipes = pUnit->GetDischargePipes();
  t.bandRows.clear();
  t.bandMaxCap.clear();
  for (Cls_DiameterCapacity* row : pUnit->DiameterCapacities().As<Cls_DiameterCapacity>()) {
    t.bandRows.push_back(row);
    t.bandMaxCap.push_back(row->GetMaxCap());
  }
  t.sizeUpRow = pUnit->SizeUpDiameterForMainPipe();
  // Clearing these marks is what invalidates the diameters and kit rows of the previous unit; the
  // vectors themselves are refilled when they are next asked for.
  t.built[0] = t.built[1] = false;
  t.kitRowsBuilt[0] = t.kitRowsBuilt[1] = false;
  return &t;
}

void AddVerbose(Cls_DuvPipingNode* pNode, int nMsg, const QStringList& params = {}) {
  if (pNode) pNode->GetVerboseStrings()->append(SizingText(nMsg, params));
}

QString Length(double nMetres) { return PipingLengthStr(true, true, nMetres); }

Cls_DuvDevicePipingNode* AsOutdoorNode(Cls_DuvPipingNode* pNode) {
  auto* d = Cls_DuvPipingNode::AsDeviceNode(pNode);
  return d && d->IsOutdoorNode() ? d : nullptr;
}

// The top of the tree above pNode.
Cls_DuvPipingNode* TopOf(Cls_DuvPipingNode* pNode) {
  Cls_DuvPipingNode* n = pNode;
  while (n && n->GetParentNode()) n = n->GetParentNode();
  return n;
}

// Keeps the rule that a line the pipe does not carry has diameter 0. It has to run after the line
// flags are final, because sizing fills in all three diameters whatever the pipe carries.
void ZeroAbsentLines(Cls_DuvPipingNode* pNode) {
  if (!pNode->v_hasPipLiq) pNode->v_pipLiqDiam = 0;
  if (!pNode->v_hasPipGasSuction) pNode->v_pipGasSuctionDiam = 0;
  if (!pNode->v_hasPipGasDischarge) pNode->v_pipGasDischargeDiam = 0;
}

// All three lines are compared without looking at the flags. This fits its callers, since the pipe
// of a box is given liquid, suction and discharge before the comparison.
bool DiffersFromBoxOutdoorSide(const Cls_DuvPipingNode* pNode, const Cls_BSBox* pBox) {
  return pBox->GetLiquidPipesOutdoor() != pNode->v_pipLiqDiam ||
         pBox->GetGasPipesSuctionOutdoor() != pNode->v_pipGasSuctionDiam ||
         pBox->GetGasPipesDischOutdoor() != pNode->v_pipGasDischargeDiam;
}

// A pipe meeting a device node: a reducing joint where a present line differs from the
// device's connection towards the indoor side.
bool DiffersFromDevice(const Cls_DuvPipingNode* pNode, const Cls_DuvDevicePipingNode* pDevice) {
  // Liquid is compared in any case, the gas lines only where the pipe carries them, so an absent
  // discharge line with diameter 0 does not ask for a joint. The comparison is exact.
  return pNode->v_pipLiqDiam != pDevice->DeviceInLiqDiam() ||
         (pNode->v_hasPipGasSuction &&
          pNode->v_pipGasSuctionDiam != pDevice->DeviceInGasSuctionDiam()) ||
         (pNode->v_hasPipGasDischarge &&
          pNode->v_pipGasDischargeDiam != pDevice->DeviceInGasDischargeDiam());
}

// A reference is stored as two neighbouring fields, the class at nFieldIx and the object id right
// after it. No target is matched by 0 in both.
bool SameRef(const CTDbObject& o, int nFieldIx, const CTDbObject* pTarget) {
  const int cls = o.GetIntegerValue(nFieldIx), id = o.GetIntegerValue(nFieldIx + 1);
  if (!pTarget) return cls == 0 && id == 0;
  return cls == pTarget->TableIndex() && id == pTarget->GetID();
}

}  // namespace

// The message table goes first. The built-in English text steps in when the table returns an empty
// string.
QString SizingText(int nMsg, const QStringList& params) {
  const QString s = CTDbMessages::Text(nMsg, params);
  return s.isEmpty() ? Substitute(BuiltInSizingText(nMsg), params) : s;
}

// --- Diameters ---

bool Cls_DuvPipingNode::GetPipingDiameters(Cls_OutdoorUnit* pOutdoorUnit, double nCapIx,
                                           double nTotalEquivalentLength, double nPipingHDiff,
                                           bool bFirstBranch, bool bOneUpBetweenBranches,
                                           double& nLiquid, double& nGasSuction,
                                           double& nGasDischarge, bool& bDidOneUpLiquid,
                                           bool& bDidOneUpGasSuction) {
  // The diameters start at 0 and stay so when there is no unit or no band is large enough. The two
  // flags are written only when a row is used, so callers have to give them a value beforehand.
  nLiquid = nGasSuction = nGasDischarge = 0;
  if (!pOutdoorUnit) return false;
  // Within a sizing scope the answer comes from the tables; outside one the code further down
  // works it out from the unit. Both ways must keep the same rules, or a size would depend on who
  // asks.
  if (LTModelTables* t = TablesFor(pOutdoorUnit)) {
    const int up = bOneUpBetweenBranches ? 1 : 0;
    t->Build(up);
    auto take = [&](const LTRowDiameters& d) {
      nLiquid = d.liquid;
      nGasSuction = d.suction;
      nGasDischarge = d.discharge;
      bDidOneUpLiquid = d.didLiquid;
      bDidOneUpGasSuction = d.didSuction;
      return true;
    };
    // The main pipe ignores the capacity index. It takes the size-up row when the length or the
    // height passes its limit and the material is available, otherwise the unit's own connections.
    // The result is true only when a catalogue row supplied the diameters. A height limit of 0
    // means there is no height rule.
    if (bFirstBranch) {
      if (t->materialAvailable && (nTotalEquivalentLength > t->lengthForSizeUpMain ||
                                   (t->heightSizeUpMain > 0 && nPipingHDiff > t->heightSizeUpMain)))
        return take(t->sizeUp[up]);
      nLiquid = t->liquidPipes;
      nGasSuction = t->gasPipes;
      nGasDischarge = t->dischargePipes;
      return false;
    }
    for (size_t i = 0; i < t->bandMaxCap.size(); ++i) {
      // The first band whose maximum reaches the index wins, so the bands have to stand in rising
      // order. With maxima 150, 200 and 290, index 200 takes the second band and 201 the third;
      // 291 finds none, which leaves zeros and returns false.
      if (t->bandMaxCap[i] < nCapIx) continue;
      return take(t->bands[up][i]);
    }
    return false;
  }
  if (bFirstBranch) {
    const double height = pOutdoorUnit->GetHeightDiffSizeUpMainOUAbove();
    if (pOutdoorUnit->SizeUpDiameterMaterialAvailable() &&
        (nTotalEquivalentLength > pOutdoorUnit->GetLengthForSizeUpMain() ||
         (height > 0 && nPipingHDiff > height))) {
      ApplyRow(pOutdoorUnit, pOutdoorUnit->SizeUpDiameterForMainPipe(), bOneUpBetweenBranches,
               nLiquid, nGasSuction, nGasDischarge, bDidOneUpLiquid, bDidOneUpGasSuction);
      return true;
    }
    nLiquid = pOutdoorUnit->GetLiquidPipes();
    nGasSuction = pOutdoorUnit->GetGasPipes();
    nGasDischarge = pOutdoorUnit->GetDischargePipes();
    return false;
  }
  for (Cls_DiameterCapacity* row : pOutdoorUnit->DiameterCapacities().As<Cls_DiameterCapacity>()) {
    if (row->GetMaxCap() < nCapIx) continue;
    ApplyRow(pOutdoorUnit, row, bOneUpBetweenBranches, nLiquid, nGasSuction, nGasDischarge,
             bDidOneUpLiquid, bDidOneUpGasSuction);
    return true;
  }
  return false;
}

bool Cls_DuvPipingNode::HasSizeUpDiameterForMainPipe(Cls_OutdoorUnit* pOutdoorUnit,
                                                     bool bForCooling) {
  if (!pOutdoorUnit || !pOutdoorUnit->SizeUpDiameterMaterialAvailable()) return false;
  double liq = 0, suc = 0, dis = 0;
  bool didLiq = false, didGas = false;
  // A length 1 above the limit makes the length rule apply, so the call returns the size-up row.
  // The capacity index of 0 has no effect because the first-branch path does not read it.
  GetPipingDiameters(pOutdoorUnit, 0, pOutdoorUnit->GetLengthForSizeUpMain() + 1, 0, true, false,
                     liq, suc, dis, didLiq, didGas);
  // A size-up row may enlarge one line and leave the other as it is, hence the separate answer for
  // each.
  return bForCooling ? suc > pOutdoorUnit->GetGasPipes() : liq > pOutdoorUnit->GetLiquidPipes();
}

// --- Texts ---

QString Cls_DuvPipingNode::DiamStr(double nDiam) {
  return PipingDiameterUnitIndex() == 1 ? Cls_Diameter::GetAsInchString(true, nDiam)
                                        : Cls_Diameter::GetAsMmString(true, nDiam);
}

QString Cls_DuvPipingNode::CombinedPipingDiamStr(bool bHasPipLiq, bool bHasPipGasSuction,
                                                 bool bHasPipGasDischarge, double nPipLiqDiam,
                                                 double nPipGasSuctionDiam,
                                                 double nPipGasDischargeDiam,
                                                 bool bNeedsReducingJoint, bool bVerbose) {
  if (!bHasPipLiq && !bHasPipGasSuction && !bHasPipGasDischarge) return QString();
  // One present line without a diameter empties the whole text, so a half-sized pipe is not shown
  // as if it were complete.
  if ((bHasPipLiq && nPipLiqDiam == 0) || (bHasPipGasSuction && nPipGasSuctionDiam == 0) ||
      (bHasPipGasDischarge && nPipGasDischargeDiam == 0))
    return QString();
  // The gas line is called just "gas" when it is the only one; "suction" and "discharge" are
  // needed only to tell two apart.
  const bool bothGas = bHasPipGasSuction && bHasPipGasDischarge;
  QStringList parts;
  auto part = [&](double nDiam, int nNameMsg) {
    parts << (bVerbose
                  ? DiamStr(nDiam) + QStringLiteral(" (") + SizingText(nNameMsg) + QLatin1Char(')')
                  : DiamStr(nDiam));
  };
  if (bHasPipLiq) part(nPipLiqDiam, SizingMsg::Liquid);
  if (bHasPipGasSuction) part(nPipGasSuctionDiam, bothGas ? SizingMsg::GasSuction : SizingMsg::Gas);
  if (bHasPipGasDischarge)
    part(nPipGasDischargeDiam, bothGas ? SizingMsg::GasDischarge : SizingMsg::Gas);
  if (!bVerbose)
    return parts.join(QLatin1Char('x')) + (bNeedsReducingJoint ? QStringLiteral(" *") : QString());
  // The long form puts names in brackets, joins with " x " and spells out the joint. The short
  // form joins with "x" and marks the joint with " *", so a pipe with two lines and a joint reads
  // "AxB *".
  QString s = parts.join(QStringLiteral(" x "));
  if (bNeedsReducingJoint) s += QStringLiteral(" - ") + SizingText(SizingMsg::ReducingJointNeeded);
  return s;
}

QString Cls_DuvPipingNode::PipingDiamStr(bool bVerbose) const {
  return CombinedPipingDiamStr(v_hasPipLiq, v_hasPipGasSuction, v_hasPipGasDischarge, v_pipLiqDiam,
                               v_pipGasSuctionDiam, v_pipGasDischargeDiam, v_needsReducingJoint,
                               bVerbose);
}

// --- Device nodes ---

Cls_DuvDevicePipingNode::EDeviceKind Cls_DuvDevicePipingNode::DeviceKind() const {
  if (!v_dev) return EDeviceKind::None;
  // The kind is remembered together with the placement it was found for. Giving the node another
  // placement makes the pointers differ, and the casts run again.
  if (v_kindOf == v_dev) return v_kind;
  // The order of the casts matters where a placement passes more than one: the hydrobox is tested
  // before the indoor unit, so such a placement counts as a hydrobox.
  if (dynamic_cast<const Cls_DuvOutPlacement*>(v_dev))
    v_kind = EDeviceKind::Outdoor;
  else if (dynamic_cast<const Cls_DuvBSBPlacement*>(v_dev))
    v_kind = EDeviceKind::BSBox;
  else if (dynamic_cast<const Cls_DuvHydroboxPlacement*>(v_dev))
    v_kind = EDeviceKind::Hydrobox;
  else if (dynamic_cast<const Cls_DuvIndPlacement*>(v_dev))
    v_kind = EDeviceKind::Indoor;
  else
    v_kind = EDeviceKind::None;
  v_kindOf = v_dev;
  return v_kind;
}

// Reads the placement's model once per sizing scope and casts it to the type that fits the kind.
// At most one of the three typed pointers is set, so callers test the pointer they need instead of
// the kind.
const Cls_DuvDevicePipingNode::LTDeviceFacts& Cls_DuvDevicePipingNode::DeviceFacts() const {
  const unsigned scope = CTSizingScope::Current();
  // Outside a scope, number 0, the facts are read afresh on each call, since the model may have
  // changed in between. The returned reference is to the node's own copy, which such a later call
  // overwrites.
  if (scope != 0 && v_factsScope == scope) return v_facts;
  LTDeviceFacts f;
  f.kind = DeviceKind();
  f.model = v_dev ? v_dev->GetCachedModel() : nullptr;
  if (f.model) switch (f.kind) {
      case EDeviceKind::Outdoor:
        f.outdoorUnit = dynamic_cast<Cls_OutdoorUnit*>(f.model);
        break;
      case EDeviceKind::BSBox:
        f.box = dynamic_cast<Cls_BSBox*>(f.model);
        break;
      case EDeviceKind::Indoor:
      case EDeviceKind::Hydrobox:
        f.indoorUnit = dynamic_cast<Cls_IndoorUnit*>(f.model);
        break;
      case EDeviceKind::None:
        break;
    }
  v_facts = f;
  v_factsScope = scope;
  return v_facts;
}

bool Cls_DuvDevicePipingNode::IsOutdoorNode() const { return DeviceKind() == EDeviceKind::Outdoor; }

// For a box this is the side towards the indoor units, for an outdoor unit its own connection. An
// indoor unit or a missing model gives 0.
double Cls_DuvDevicePipingNode::DeviceInLiqDiam() const {
  const LTDeviceFacts& f = DeviceFacts();
  if (f.box) return f.box->GetLiquidPipesIndoor();
  if (f.outdoorUnit) return f.outdoorUnit->GetLiquidPipes();
  return 0;
}

double Cls_DuvDevicePipingNode::DeviceInGasSuctionDiam() const {
  const LTDeviceFacts& f = DeviceFacts();
  if (f.box) return f.box->GetGasPipesIndoor();
  if (f.outdoorUnit) return f.outdoorUnit->GetGasPipes();
  return 0;
}

// A box reports no discharge connection on its indoor side, so only an outdoor unit gives a value
// here.
double Cls_DuvDevicePipingNode::DeviceInGasDischargeDiam() const {
  const LTDeviceFacts& f = DeviceFacts();
  return f.outdoorUnit ? f.outdoorUnit->GetDischargePipes() : 0;
}

// Sizes the pipe that leads to this device, or for the outdoor unit the main pipe leaving it, and
// then goes down. The diameters have to be set before the children run, because a device hanging
// directly on the unit copies them. A larger intermediate pipe further down may still enlarge the
// main pipe during that descent.
void Cls_DuvDevicePipingNode::CalculatePipesAndHJ(Cls_OutdoorUnit* pOutModel, Cls_BSBox* pBSModel,
                                                  double nTotalEquivalentLength,
                                                  double nPipingHDiff, bool bVerbose) {
  Cls_DuvPipingNode::CalculatePipesAndHJ(pOutModel, pBSModel, nTotalEquivalentLength, nPipingHDiff,
                                         bVerbose);
  v_hasPipLiq = true;
  Cls_BSBox* childBox = pBSModel;
  bool noOneUp = false;
  const LTDeviceFacts& facts = DeviceFacts();

  if (facts.kind == EDeviceKind::Outdoor) {
    auto* sys = static_cast<Cls_DuvOutPlacement*>(v_dev);
    // The main pipe leaving the unit. The gas lines by family hold while the children are
    // calculated; afterwards the main pipe carries what they carry.
    const int family = sys->GetFamily();
    // Whether the main pipe is sized up is this run's answer, never one left from an earlier
    // run with other lengths (the intermediate rule below sets it again where it applies).
    v_mustSizeUp = false;
    // These flags are not just provisional: SizeUpMainPipeBelowIntermediate reads them during the
    // descent to decide which gas diameters of the main pipe it may replace.
    v_hasPipGasSuction = family != 3;
    v_hasPipGasDischarge = family == 0 || family == 3;
    if (pOutModel) {
      bool due = false;
      const double length = pOutModel->GetLengthForSizeUpMain();
      const double height = pOutModel->GetHeightDiffSizeUpMainOUAbove();
      // A limit of 0 switches its rule off, and reaching the limit exactly is not enough: with 90
      // m allowed, 90 m is not due and 91 m is. The height is tested only when the length did not
      // decide, so one reason at most is written.
      if (length != 0 && nTotalEquivalentLength > length) {
        due = true;
        if (bVerbose)
          AddVerbose(this, ProjectMsg::EquivalentLengthSizedUp,
                     {Length(nTotalEquivalentLength), Length(length)});
      } else if (height != 0 && nPipingHDiff > height) {
        due = true;
        if (bVerbose)
          AddVerbose(this, ProjectMsg::HeightBelowSizedUp, {Length(nPipingHDiff), Length(height)});
      }
      // A size up that is due but has no material is given up, and the main pipe falls back to the
      // unit's own connections.
      if (due && !pOutModel->SizeUpDiameterMaterialAvailable()) {
        due = false;
        if (bVerbose) AddVerbose(this, SizingMsg::NoSizeUpMain, {pOutModel->GetQualifiedName()});
      }
      bool sizedUp = false;
      if (due)
        sizedUp = GetPipingDiameters(pOutModel, CapacityIndexAtNode(), nTotalEquivalentLength,
                                     nPipingHDiff, true, false, v_pipLiqDiam, v_pipGasSuctionDiam,
                                     v_pipGasDischargeDiam, noOneUp, noOneUp);
      // The mark is set only after the size-up row was really used; the nodes on the main pipe
      // copy it from here.
      if (sizedUp) {
        v_mustSizeUp = true;
      } else {
        v_pipLiqDiam = pOutModel->GetLiquidPipes();
        v_pipGasSuctionDiam = pOutModel->GetGasPipes();
        v_pipGasDischargeDiam = pOutModel->GetDischargePipes();
      }
    }
  } else {
    Cls_DuvDevicePipingNode* onOutdoor = AsOutdoorNode(GetParentNode());
    if (onOutdoor) {
      // Directly on the unit: this pipe is the main pipe.
      v_pipLiqDiam = onOutdoor->v_pipLiqDiam;
      v_pipGasSuctionDiam = onOutdoor->v_pipGasSuctionDiam;
      v_pipGasDischargeDiam = onOutdoor->v_pipGasDischargeDiam;
      // The size-up mark travels with the diameters. An indoor unit further down uses it to decide
      // whether its own connections may replace them.
      v_mustSizeUp = onOutdoor->v_mustSizeUp;
    }
    if (facts.kind == EDeviceKind::BSBox) {
      // A box below a joint is sized by its own capacity index. One directly on the unit keeps the
      // main pipe's diameters copied above.
      if (!onOutdoor && pOutModel)
        GetPipingDiameters(pOutModel, CapacityIndexAtNode(), nTotalEquivalentLength, nPipingHDiff,
                           false, false, v_pipLiqDiam, v_pipGasSuctionDiam, v_pipGasDischargeDiam,
                           noOneUp, noOneUp);
      v_hasPipGasSuction = v_hasPipGasDischarge = true;
      // The pipe is compared with the box's outdoor side, since it arrives from there. From here
      // on the joints and headers below take their kits from this box instead of the outdoor unit.
      if (Cls_BSBox* box = facts.box) {
        v_needsReducingJoint = DiffersFromBoxOutdoorSide(this, box);
        childBox = box;
      }
    } else if (facts.kind == EDeviceKind::Indoor || facts.kind == EDeviceKind::Hydrobox) {
      const bool hydrobox = facts.kind == EDeviceKind::Hydrobox;
      v_hasPipGasDischarge = hydrobox;
      v_hasPipGasSuction = !hydrobox;
      if (Cls_IndoorUnit* model = facts.indoorUnit) {
        // The pipe normally takes the indoor unit's own connection sizes, even when it hangs
        // directly on the outdoor unit. Only a sized-up main pipe keeps its larger diameters,
        // because the unit's connections would undo the size up.
        if (!onOutdoor || !onOutdoor->v_mustSizeUp) {
          v_pipLiqDiam = model->GetPipLiquid();
          if (hydrobox)
            v_pipGasDischargeDiam = model->GetPipGas();
          else
            v_pipGasSuctionDiam = model->GetPipGas();
          if (onOutdoor && bVerbose) AddVerbose(onOutdoor, SizingMsg::IndoorOnOutdoor);
        }
        // A joint is looked for only where two devices meet directly. When a joint or header is
        // the parent, the flag is left as the base calculation set it.
        if (auto* parentDevice = AsDeviceNode(GetParentNode()))
          v_needsReducingJoint = DiffersFromDevice(this, parentDevice);
      }
    }
  }

  // The gas lines of the children are gathered during the descent because the outdoor node cannot
  // know them earlier: a child's flags are final only after its own call.
  bool anySuction = false, anyDischarge = false;
  for (int i = 0; i < v_connectedNodes.Count(); ++i) {
    Cls_DuvPipingNode* c = ChildAt(i);
    if (!c) continue;
    c->CalculatePipesAndHJ(pOutModel, childBox, nTotalEquivalentLength, nPipingHDiff, bVerbose);
    anySuction = anySuction || c->v_hasPipGasSuction;
    anyDischarge = anyDischarge || c->v_hasPipGasDischarge;
  }
  // The main pipe now drops a gas line that no child carries. With nothing connected both gas
  // flags become false and only liquid remains.
  if (facts.kind == EDeviceKind::Outdoor) {
    v_hasPipLiq = true;
    v_hasPipGasSuction = anySuction;
    v_hasPipGasDischarge = anyDischarge;
  }
  ZeroAbsentLines(this);
  if (bVerbose) AddVerbose(this, SizingMsg::OutputDiameters, {PipingDiamStr(true)});
}

// --- Joint and header nodes ---

namespace {

// What the steps of a joint's or header's sizing share.
struct LTKitInputs {
  // Null when no outdoor model is known; then no diameters are worked out for the joint and,
  // without a box, no kit is chosen.
  Cls_OutdoorUnit* outModel;
  // Set for a joint or header below a box and null elsewhere. It takes precedence over the outdoor
  // unit as the source of kits.
  Cls_BSBox* bsModel;
  double capIxTotal;
  // The kit has to suit the sum of the branches and also the largest single one: branches of 50
  // and 120 give a largest branch of 120.
  double capIxLargestBranch;
  bool firstBranch;
  // These counts separate a gas line that really branches here from one that merely passes through
  // to a single child.
  int childrenWithSuction;
  int childrenWithDischarge;
  bool verbose;
};

// The main pipe sized up because an intermediate pipe sized up one step came out larger than
// it: the top node and the node on the main pipe below it take the size-up row's diameters.
void SizeUpMainPipeBelowIntermediate(Cls_DuvHJPipingNode& n, Cls_DuvPipingNode* pTop,
                                     const Cls_DiameterCapacity* pSizeUpRow, bool bVerbose) {
  const bool liqExceeds = n.v_pipLiqDiam > pTop->v_pipLiqDiam;
  const bool gasExceeds = n.v_pipGasSuctionDiam > pTop->v_pipGasSuctionDiam;
  if (!liqExceeds && !gasExceeds) return;
  // The old sizes are kept for the explanation lines, because the next statements overwrite them.
  const double oldLiq = pTop->v_pipLiqDiam, oldGas = pTop->v_pipGasSuctionDiam;
  pTop->v_mustSizeUp = true;
  // One line being too large is enough to move the whole main pipe to the size-up row. If the
  // intermediate liquid is 19.1 and the main liquid 15.9, the gas lines the top carries change
  // too, so the pipe stays one catalogue combination.
  pTop->v_pipLiqDiam = MmAt(pSizeUpRow, DiameterCapacityFld::Diameter_CLS_REF);
  if (pTop->v_hasPipGasSuction)
    pTop->v_pipGasSuctionDiam = MmAt(pSizeUpRow, DiameterCapacityFld::Diameter2_CLS_REF);
  if (pTop->v_hasPipGasDischarge)
    pTop->v_pipGasDischargeDiam = MmAt(pSizeUpRow, DiameterCapacityFld::Diameter3_CLS_REF);
  // The node carrying the main pipe takes the new diameters (a joint or header there does so
  // itself when it meets the unit, after its branches).
  Cls_DuvPipingNode* main = &n;
  while (main->GetParentNode() && main->GetParentNode() != pTop) main = main->GetParentNode();
  // A device on the main pipe copied the old diameters before its branches ran and is not visited
  // again, so it is corrected here. Its joint flag is worked out once more for a box, as the
  // comparison rests on the diameters.
  if (main != &n && Cls_DuvPipingNode::AsDeviceNode(main)) {
    if (main->v_hasPipLiq) main->v_pipLiqDiam = pTop->v_pipLiqDiam;
    if (main->v_hasPipGasSuction) main->v_pipGasSuctionDiam = pTop->v_pipGasSuctionDiam;
    if (main->v_hasPipGasDischarge) main->v_pipGasDischargeDiam = pTop->v_pipGasDischargeDiam;
    main->v_mustSizeUp = true;
    auto* mainDev = static_cast<Cls_DuvDevicePipingNode*>(main);
    if (Cls_BSBox* box = mainDev->DeviceFacts().box)
      main->v_needsReducingJoint = DiffersFromBoxOutdoorSide(main, box);
  }
  if (bVerbose && liqExceeds) {
    const QStringList p{Cls_DuvPipingNode::DiamStr(n.v_pipLiqDiam),
                        Cls_DuvPipingNode::DiamStr(oldLiq)};
    AddVerbose(&n, SizingMsg::IntermediateLiquidExceedsMain, p);
    AddVerbose(pTop, SizingMsg::IntermediateLiquidExceedsMain, p);
  }
  if (bVerbose && gasExceeds) {
    const QStringList p{Cls_DuvPipingNode::DiamStr(n.v_pipGasSuctionDiam),
                        Cls_DuvPipingNode::DiamStr(oldGas)};
    AddVerbose(&n, SizingMsg::IntermediateGasExceedsMain, p);
    AddVerbose(pTop, SizingMsg::IntermediateGasExceedsMain, p);
  }
}

// The diameters of a joint or header for the outdoor model: one size up between branches where
// it is asked, and the main pipe sized up when that made an intermediate pipe larger.
void SizeJointOrHeaderPipe(Cls_DuvHJPipingNode& n, const LTKitInputs& in,
                           double nTotalEquivalentLength, double nPipingHDiff) {
  Cls_OutdoorUnit* out = in.outModel;
  // Only a pipe between two joints or headers is an intermediate pipe. A size-up mark on a node
  // below a device has no effect here.
  const bool bOneUp = n.v_mustSizeUp && Cls_DuvPipingNode::AsJointOrHeaderNode(n.GetParentNode());
  bool didLiq = false, didGas = false;
  // The first-branch argument is false even on the main pipe. There the band's diameters serve for
  // the comparison in ApplyReducingJointRule, which afterwards replaces them with those of the
  // main pipe.
  Cls_DuvPipingNode::GetPipingDiameters(out, in.capIxTotal, nTotalEquivalentLength, nPipingHDiff,
                                        false, bOneUp, n.v_pipLiqDiam, n.v_pipGasSuctionDiam,
                                        n.v_pipGasDischargeDiam, didLiq, didGas);
  if (bOneUp) {
    // A line that could not grow is recorded separately. When neither could, the request itself is
    // withdrawn, so the node is not shown as sized up with unchanged diameters.
    n.v_sizeUpLiqNotDone = !didLiq;
    n.v_sizeUpGasNotDone = !didGas;
    if (!didLiq && !didGas) n.v_mustSizeUp = false;
    if (in.verbose && !didLiq) AddVerbose(&n, SizingMsg::NoSizeUpLiquid, {n.PipingDiamStr(false)});
    if (in.verbose && !didGas) AddVerbose(&n, SizingMsg::NoSizeUpGas, {n.PipingDiamStr(false)});
  }
  const double length = out->GetLengthForSizeUpMain();
  const double height = out->GetHeightDiffSizeUpMainOUAbove();
  // The opposite of the conditions that size up the main pipe from the start: a limit of 0 or a
  // value exactly on it leaves the pipe at normal size. If a rule already applied, there is
  // nothing further to raise.
  const bool mainNotSizedUpByRules = out->SizeUpDiameterMaterialAvailable() &&
                                     (length == 0 || length >= nTotalEquivalentLength) &&
                                     !(height > 0 && height < nPipingHDiff);
  Cls_DiameterCapacity* sizeUpRow = out->SizeUpDiameterForMainPipe();
  // The top is looked for only when the rule may apply: the walk is as long as the tree is
  // deep.
  Cls_DuvPipingNode* top =
      bOneUp && (didLiq || didGas) && mainNotSizedUpByRules && sizeUpRow ? TopOf(&n) : nullptr;
  if (top && top != &n) SizeUpMainPipeBelowIntermediate(n, top, sizeUpRow, in.verbose);
}

// Where the pipe of a joint or header meets a device above it: on the main pipe it takes the
// main pipe's diameters (a reducing joint where they differ), below a box the box's.
void ApplyReducingJointRule(Cls_DuvHJPipingNode& n, bool bVerbose) {
  auto* parentDevice = Cls_DuvPipingNode::AsDeviceNode(n.GetParentNode());
  // Between two joints or headers no reducing joint is set.
  if (!parentDevice) return;
  Cls_DuvDevicePipingNode* outdoor = AsOutdoorNode(parentDevice);
  if (!outdoor) {
    // Below a box, or another device that is not the outdoor unit, the pipe keeps its own
    // diameters and only the joint flag changes.
    n.v_needsReducingJoint = DiffersFromDevice(&n, parentDevice);
    return;
  }
  // The comparison has to come before the assignments that follow; afterwards the sizes would be
  // equal and no joint would be found. A pipe sized 9.5 by its band on a main pipe of 12.7 gets
  // the flag and then becomes 12.7.
  n.v_needsReducingJoint =
      (n.v_hasPipLiq && n.v_pipLiqDiam != outdoor->v_pipLiqDiam) ||
      (n.v_hasPipGasSuction && n.v_pipGasSuctionDiam != outdoor->v_pipGasSuctionDiam) ||
      (n.v_hasPipGasDischarge && n.v_pipGasDischargeDiam != outdoor->v_pipGasDischargeDiam);
  if (n.v_hasPipLiq) n.v_pipLiqDiam = outdoor->v_pipLiqDiam;
  if (n.v_hasPipGasSuction) n.v_pipGasSuctionDiam = outdoor->v_pipGasSuctionDiam;
  if (n.v_hasPipGasDischarge) n.v_pipGasDischargeDiam = outdoor->v_pipGasDischargeDiam;
  n.v_mustSizeUp = outdoor->v_mustSizeUp;
  if (n.v_mustSizeUp && bVerbose) AddVerbose(&n, SizingMsg::MainPipeSizedUpSeeOutdoor);
}

// The kit of a joint or header, from the box's kits below a box, else from the outdoor
// unit's; a header without kit is an error of its placement, unless the placement has one
// already (a header with nothing connected keeps that one).
Cls_HeaderJoint* SelectJointOrHeaderKit(Cls_DuvHJPipingNode& n, const LTKitInputs& in) {
  Cls_HeaderJoint* kit = nullptr;
  Cls_HeaderJoint* sizedUp = nullptr;
  double nMaxCapIx = 0;
  bool bNbConnNotFound = false, bCapIxLargestBranchNotFound = false, bNbPipesNotFound = false;
  const int nNbConnections = n.GetMaxNbConnections();
  // A gas line that reaches at most one child does not branch here, so with another gas line
  // present the kit need not fit it. With one suction child and three discharge children, suction
  // is left out and the kit is chosen for liquid and discharge. Without a discharge line suction
  // stays, even for a single child.
  const bool hideSuction = in.childrenWithSuction <= 1 && n.v_hasPipGasDischarge;
  const bool hideDischarge = in.childrenWithDischarge <= 1 && n.v_hasPipGasSuction;
  if (in.bsModel) {
    // The box is given the pipe's full diameters; leaving out a gas line that does not branch
    // applies only to the outdoor unit's kits.
    kit = in.bsModel->SelectHJ(in.capIxTotal, in.capIxLargestBranch, nMaxCapIx, nNbConnections,
                               n.v_pipLiqDiam, n.v_pipGasSuctionDiam, n.v_pipGasDischargeDiam,
                               sizedUp, bNbConnNotFound, bCapIxLargestBranchNotFound);
  } else if (in.outModel) {
    const double suction = hideSuction ? 0 : n.v_pipGasSuctionDiam;
    const double discharge = hideDischarge ? 0 : n.v_pipGasDischargeDiam;
    // Inside a scope the prepared kit rows are searched; outside it the unit does the search
    // itself. The two calls take the same sizes and report failures through the same flags.
    if (LTModelTables* t = TablesFor(in.outModel))
      kit = SelectOutdoorHJ(t->KitRows(in.firstBranch), in.capIxTotal, in.capIxLargestBranch,
                            nMaxCapIx, nNbConnections, n.v_pipLiqDiam, suction, discharge, sizedUp,
                            bNbConnNotFound, bCapIxLargestBranchNotFound, bNbPipesNotFound);
    else
      kit = in.outModel->SelectHJ(in.capIxTotal, in.capIxLargestBranch, nMaxCapIx, nNbConnections,
                                  in.firstBranch, n.v_pipLiqDiam, suction, discharge, sizedUp,
                                  bNbConnNotFound, bCapIxLargestBranchNotFound, bNbPipesNotFound);
  }
  if (kit && in.verbose) {
    auto maxDiams = [&](const Cls_HeaderJoint* k) {
      return Cls_DuvPipingNode::CombinedPipingDiamStr(
          true, !hideSuction, !hideDischarge, k->GetMaxLiquidDiameter(), k->GetMaxSuctionDiameter(),
          k->GetMaxDischargeDiameter(), false, true);
    };
    // nMaxCapIx and sizedUp come back from the selection. sizedUp is set when a kit was passed
    // over for its diameters, and it then gets a line of its own.
    AddVerbose(&n, ProjectMsg::MaxConnectionIndex, {CTDbObject::BoundText(nMaxCapIx)});
    AddVerbose(&n, SizingMsg::MaxConnectionDiameters, {maxDiams(kit)});
    if (sizedUp)
      AddVerbose(&n, SizingMsg::KitPassedOver, {sizedUp->GetQualifiedName(), maxDiams(sizedUp)});
    AddVerbose(&n, ProjectMsg::BrakelEquivalentLength, {Length(kit->GetEquivalentLength())});
  }
  Cls_DuvBrakelPlacement* brakel = n.v_brakelPlac;
  CTDbObject* model =
      in.bsModel ? static_cast<CTDbObject*>(in.bsModel) : static_cast<CTDbObject*>(in.outModel);
  // The causes are tested from the most specific to the general one, so the user sees the
  // narrowest reason. Errors go onto a header's placement; a joint without a placement stays
  // silent, and an error already there is not replaced.
  if (!kit && model && brakel && !brakel->HasError()) {
    const QString name = model->GetName();
    if (bNbConnNotFound)
      brakel->SetError(SizingMsg::NoHeaderForConnections, name, QString::number(nNbConnections), 2);
    else if (bCapIxLargestBranchNotFound)
      brakel->SetError(SizingMsg::NoKitForLargestBranch, name,
                       CTDbObject::BoundText(in.capIxLargestBranch), 2);
    else if (!in.bsModel && bNbPipesNotFound)
      brakel->SetError(SizingMsg::NoKitForPipes, name,
                       QString::number(1 + int(n.v_hasPipGasSuction) + int(n.v_hasPipGasDischarge)),
                       2);
    else
      brakel->SetError(ProjectMsg::NoBrakelForIndex, name, CTDbObject::BoundText(in.capIxTotal), 2);
  }
  return kit;
}

// The kit is kept with the node and its header placement (written only when it changed).
void KeepKit(Cls_DuvHJPipingNode& n, Cls_HeaderJoint* pKit) {
  // The comparison with the stored reference avoids a database write for each node on each sizing.
  // A null kit clears the reference, so a kit from an earlier run does not linger.
  if (!SameRef(n, DuvPipingNodeFld::HeaderJoint_CLS_REF, pKit)) {
    if (pKit)
      n.SetHeaderJoint(pKit);
    else
      n.DropHeaderJoint();
    // An object that is not stored yet is changed in memory only.
    if (n.IsStored()) n.Update();
  }
  // The placement is compared separately from the node, because one may be out of step while the
  // other is already right.
  Cls_DuvBrakelPlacement* brakel = n.v_brakelPlac;
  if (brakel && !SameRef(*brakel, DuvBrakelPlacementOwnFld::HeaderJoint_CLS_REF, pKit)) {
    if (pKit)
      brakel->SetHeaderJoint(pKit);
    else
      brakel->DropHeaderJoint();
    if (brakel->IsStored()) brakel->Update();
  }
}

// A header below which hangs another joint or header.
void CheckNoKitAfterHeader(Cls_DuvHJPipingNode& n) {
  Cls_DuvBrakelPlacement* brakel = n.v_brakelPlac;
  // An error set earlier in the same run, such as an empty header or a missing kit, is kept in
  // preference to this one.
  if (!brakel || brakel->HasError()) return;
  bool kitBelow = false;
  for (int k = 0; k < n.GetConnectedNodes()->Count() && !kitBelow; ++k)
    if (Cls_DuvPipingNode* c = n.ChildAt(k))
      c->ForEachInBranch(
          [&](Cls_DuvPipingNode* m) { kitBelow = kitBelow || m->IsJointOrHeaderNode(); });
  if (kitBelow) brakel->SetError(SizingMsg::NoKitAfterHeader, QString(), QString(), 2);
}

}  // namespace

// Works from the bottom up: the branches are sized first, since the lines they carry decide this
// pipe's lines and one of them may enlarge the main pipe. Then follow the diameters, the meeting
// with a device above, and the kit, which needs the final diameters. Changing this order would
// select kits for sizes that are later replaced.
void Cls_DuvHJPipingNode::CalculatePipesAndHJ(Cls_OutdoorUnit* pOutModel, Cls_BSBox* pBSModel,
                                              double nTotalEquivalentLength, double nPipingHDiff,
                                              bool bVerbose) {
  // Clearing; the capacity indexes; whether the node is on the main pipe.
  Cls_DuvPipingNode::CalculatePipesAndHJ(pOutModel, pBSModel, nTotalEquivalentLength, nPipingHDiff,
                                         bVerbose);
  LTKitInputs in{pOutModel, pBSModel, 0, 0, false, 0, 0, bVerbose};
  for (int i = 0; i < v_connectedNodes.Count(); ++i)
    if (const Cls_DuvPipingNode* c = ChildAt(i))
      in.capIxLargestBranch = std::max(in.capIxLargestBranch, c->CapacityIndexAtNode());
  in.capIxTotal = CapacityIndexAtNode();
  in.firstBranch = AsOutdoorNode(GetParentNode()) != nullptr;

  // The header placement starts clean; one with nothing connected is an error.
  if (v_brakelPlac) {
    // The error is cleared before the checks so that a cured one disappears. The error of an empty
    // header is set right away, and the later steps respect it through HasError.
    v_brakelPlac->ClearError();
    if (v_brakelPlac->GetConnectedDevices()->IsEmpty())
      v_brakelPlac->SetError(ProjectMsg::NeedsOneIndoor, v_brakelPlac->GetQualifiedName(),
                             QString(), 3);
  }

  // The branches, and the lines they carry.
  v_hasPipLiq = true;
  // The branches receive the same box, or none, as this node; only a box node changes the source
  // of kits for what hangs below it.
  for (int k = 0; k < v_connectedNodes.Count(); ++k) {
    Cls_DuvPipingNode* c = ChildAt(k);
    if (!c) continue;
    c->CalculatePipesAndHJ(pOutModel, pBSModel, nTotalEquivalentLength, nPipingHDiff, bVerbose);
    if (c->v_hasPipGasSuction) ++in.childrenWithSuction;
    if (c->v_hasPipGasDischarge) ++in.childrenWithDischarge;
  }
  // Without any discharge child the pipe counts as carrying suction, so a header with nothing
  // connected still has liquid and suction. With discharge children alone it carries liquid and
  // discharge.
  v_hasPipGasSuction = in.childrenWithSuction > 0 || in.childrenWithDischarge == 0;
  v_hasPipGasDischarge = in.childrenWithDischarge > 0;

  // The diameters.
  if (pOutModel) SizeJointOrHeaderPipe(*this, in, nTotalEquivalentLength, nPipingHDiff);
  // This must come before the next step, which compares and copies only the lines that are
  // present.
  ZeroAbsentLines(this);

  // Where the pipe meets a device above.
  ApplyReducingJointRule(*this, bVerbose);
  if (bVerbose) AddVerbose(this, SizingMsg::OutputDiameters, {PipingDiamStr(true)});

  // The kit.
  Cls_HeaderJoint* kit = SelectJointOrHeaderKit(*this, in);
  // Called with a null kit as well, so that a failed selection removes the old one.
  KeepKit(*this, kit);
  CheckNoKitAfterHeader(*this);
}

// --- The system ---

struct Cls_DuvDevicePipingNode::LTSizingMemo {
  // What the last sizing read and what it left on the nodes, both flattened into plain numbers so
  // that comparing two runs is a vector comparison. The order of writing is the format: input and
  // result have to be collected in the same tree order each time.
  std::vector<std::uint64_t> inputs;
  std::vector<std::uint64_t> results;
  QStringList texts;  // the error texts and parameters (inputs and results)
};

namespace {

// Turns values of different types into one kind of number. Nothing in the list tells the types
// apart, so both lists being compared must come from the same sequence of calls.
class LTMemoWriter {
public:
  explicit LTMemoWriter(std::vector<std::uint64_t>& out) : v_out(out) {}
  void Ptr(const void* p) { v_out.push_back(reinterpret_cast<std::uintptr_t>(p)); }
  void Int(std::int64_t n) { v_out.push_back(static_cast<std::uint64_t>(n)); }
  // The bit pattern is stored, not a rounded value, so the smallest change of a length or capacity
  // counts as a change.
  void Dbl(double d) { v_out.push_back(std::bit_cast<std::uint64_t>(d)); }

private:
  std::vector<std::uint64_t>& v_out;
};

// One bit for each mark: sized up with the gas step not done is 1 + 4 = 5. The marks belong to the
// inputs and to the results, because a sizing reads them and may alter them.
int SizeUpMarks(const Cls_DuvPipingNode* n) {
  return int(n->v_mustSizeUp) | int(n->v_sizeUpLiqNotDone) << 1 | int(n->v_sizeUpGasNotDone) << 2;
}

// Everything the sizing of the tree below pTop reads (see CalculatePipingTreeIfChanged).
void CollectInputs(Cls_DuvDevicePipingNode* pTop, const Cls_DuvOutPlacement* pSys,
                   const Cls_OutdoorUnit* pModel, double nEqLength, double nHDiff,
                   Cls_DuvDevicePipingNode::LTSizingMemo& memo) {
  memo.inputs.clear();
  memo.texts.clear();
  LTMemoWriter w(memo.inputs);
  // Models and nodes go in by address, so replacing one is noticed, while the comparison relies on
  // catalogue objects keeping their contents.
  w.Ptr(pModel);
  w.Int(pSys->GetFamily());
  w.Dbl(nEqLength);
  w.Dbl(nHDiff);
  // Capacity indexes go into error texts in the general number format, whose only setting is
  // the decimal point of the default locale (CTDbObject::BoundText).
  memo.texts << QLocale().decimalPoint();
  pTop->ForEachInBranch([&](Cls_DuvPipingNode* n) {
    w.Ptr(n);
    const int nChildren = n->GetConnectedNodes()->Count();
    // The count stands before the children so that lists of different length cannot read alike,
    // and the order of the children is part of the input.
    w.Int(nChildren);
    for (int i = 0; i < nChildren; ++i) w.Ptr(n->ChildAt(i));
    // These are the marks before the run. If the run changes one, the next comparison normally
    // differs and the tree is sized once more before skipping can begin.
    w.Int(SizeUpMarks(n));
    // Both modes are recorded, so it does not matter here which of them the node uses for its
    // capacity index.
    w.Dbl(n->CapacityIndexForMode(true));
    w.Dbl(n->CapacityIndexForMode(false));
    w.Int(n->GetMaxNbConnections());
    if (auto* d = Cls_DuvPipingNode::AsDeviceNode(n)) {
      w.Ptr(d->v_dev);
      w.Ptr(d->DeviceFacts().model);
    } else if (auto* hj = Cls_DuvPipingNode::AsJointOrHeaderNode(n)) {
      Cls_DuvBrakelPlacement* brakel = hj->GetBrakelPlac();
      w.Ptr(brakel);
      if (brakel) {
        const bool empty = brakel->GetConnectedDevices()->IsEmpty();
        w.Int(empty);
        // The name of a header is read only for the error of an empty one, so renaming a header
        // that has devices does not cause a new sizing.
        if (empty) memo.texts << brakel->GetQualifiedName();
      }
    } else {
      w.Int(-1);
    }
  });
}

void PutRef(LTMemoWriter& w, const CTDbObject& o, int nFieldIx) {
  w.Int(o.GetIntegerValue(nFieldIx));
  w.Int(o.GetIntegerValue(nFieldIx + 1));
}

// What the sizing of the tree below pTop leaves (see CalculatePipingTreeIfChanged).
void CollectResults(Cls_DuvDevicePipingNode* pTop, std::vector<std::uint64_t>& out,
                    QStringList& texts) {
  out.clear();
  LTMemoWriter w(out);
  pTop->ForEachInBranch([&](Cls_DuvPipingNode* n) {
    // The four line and joint flags take bits 0 to 3 and the size-up marks start at bit 4: a pipe
    // with liquid and suction that is sized up gives 1 + 2 + 16 = 19.
    w.Int(int(n->v_hasPipLiq) | int(n->v_hasPipGasSuction) << 1 |
          int(n->v_hasPipGasDischarge) << 2 | int(n->v_needsReducingJoint) << 3 |
          SizeUpMarks(n) << 4);
    w.Dbl(n->v_pipLiqDiam);
    w.Dbl(n->v_pipGasSuctionDiam);
    w.Dbl(n->v_pipGasDischargeDiam);
    auto* hj = Cls_DuvPipingNode::AsJointOrHeaderNode(n);
    if (!hj) return;
    PutRef(w, *hj, DuvPipingNodeFld::HeaderJoint_CLS_REF);
    if (Cls_DuvBrakelPlacement* brakel = hj->GetBrakelPlac()) {
      PutRef(w, *brakel, DuvBrakelPlacementOwnFld::HeaderJoint_CLS_REF);
      w.Int(brakel->GetErrorCode());
      w.Int(brakel->GetErrorLevel());
      // The texts are appended, not replaced, because the list already starts with those of the
      // inputs.
      texts << brakel->GetErrorParam1() << brakel->GetErrorParam2();
    }
  });
}

// Returns true when the tree was really sized, and false when there is no tree or the last result
// still holds.
bool SizeTree(Cls_DuvOutPlacement* pSys, Cls_OutdoorUnit* pModel, bool bVerbose, bool bMaySkip) {
  auto* top = pSys ? dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode) : nullptr;
  if (!top) return false;
  // Without a model from the caller the system's own is used. A candidate model is passed in
  // explicitly and is part of the compared inputs, so its result is not mistaken for that of the
  // selected unit.
  if (!pModel) pModel = dynamic_cast<Cls_OutdoorUnit*>(pSys->GetCachedModel());
  // While this object lives, the unit's tables and the devices' facts may be reused. It opens
  // before the inputs are collected, since that already reads the facts.
  const Cls_DuvPipingNode::CTSizingScope scope;
  const double eqLength = pSys->CalculateMaxEqLenBeforeSizeUp();
  const double hDiff = pSys->GetPipingHeightDiff();
  auto* topDevice = dynamic_cast<Cls_DuvDevicePipingNode*>(top);
  // The memo is kept on a device node, so a tree with another kind of top is sized on each call.
  if (!topDevice) {
    top->CalculatePipesAndHJ(pModel, nullptr, eqLength, hDiff, bVerbose);
    return true;
  }
  Cls_DuvDevicePipingNode::LTSizingMemo* last = topDevice->v_sizingMemo.get();
  Cls_DuvDevicePipingNode::LTSizingMemo now;
  now.inputs.reserve(last ? last->inputs.size() : 256);
  now.results.reserve(last ? last->results.size() : 256);
  CollectInputs(topDevice, pSys, pModel, eqLength, hDiff, now);
  const int nInputTexts = now.texts.size();
  // Equal inputs alone are not enough to skip. A verbose run is not skipped, because its purpose
  // is the explanation lines.
  if (bMaySkip && !bVerbose && last && last->inputs == now.inputs) {
    // The nodes may have been altered since, for example by an error being cleared, so what stands
    // on them now is compared with what the last run left. The text comparison also covers the
    // input texts, which stand first in the list.
    CollectResults(topDevice, now.results, now.texts);
    if (now.results == last->results && now.texts == last->texts) return false;
    // The rejected results are cut off again, or the collection after the sizing would add a
    // second set. With one input text and two headers the list shrinks from 5 to 1.
    now.texts.erase(now.texts.begin() + nInputTexts, now.texts.end());
  }
  top->CalculatePipesAndHJ(pModel, nullptr, eqLength, hDiff, bVerbose);
  CollectResults(topDevice, now.results, now.texts);
  // Saved after forced and verbose runs as well, so that a later call that may skip can compare
  // with them. The inputs are those from before the run, the results those after it.
  topDevice->v_sizingMemo = std::make_shared<Cls_DuvDevicePipingNode::LTSizingMemo>(std::move(now));
  return true;
}

}  // namespace

// A node that hangs nowhere is not sized; every sizing says so again on its placement, since
// the calculation of the system clears the errors it finds before.
void CTPipingSizing::CalculatePipingTree(Cls_DuvOutPlacement* pSys, Cls_OutdoorUnit* pModel,
                                         bool bVerbose) {
  // The last argument forbids skipping, so the tree is sized even when nothing changed.
  SizeTree(pSys, pModel, bVerbose, false);
  CTPipingTree::ReportDetachedNodes(pSys);
}

bool CTPipingSizing::CalculatePipingTreeIfChanged(Cls_DuvOutPlacement* pSys,
                                                  Cls_OutdoorUnit* pModel, bool bVerbose) {
  const bool sized = SizeTree(pSys, pModel, bVerbose, true);
  // The report is made for a skipped sizing too, since the errors on detached placements may have
  // been cleared in between.
  CTPipingTree::ReportDetachedNodes(pSys);
  return sized;
}

// The lines come from the sized main pipe, the diameters from the chosen module of the model.
// nModuleIx counts from 0; an index outside the list gives an empty string.
QString CTPipingSizing::ModuleConnectionDiamStr(Cls_DuvOutPlacement* pSys, Cls_OutdoorUnit* pModel,
                                                int nModuleIx) {
  auto* top = pSys ? dynamic_cast<Cls_DuvPipingNode*>(pSys->v_topPipingNode) : nullptr;
  if (!top || !pModel) return QString();
  const ObjectList& modules = pModel->GetSubUnits();
  if (nModuleIx < 0 || nModuleIx >= modules.Count()) return QString();
  const auto* m = modules.ItemAs<Cls_OMCombination>(nModuleIx);
  QStringList parts;
  // The order liquid, suction, discharge is that of CombinedPipingDiamStr, so both texts read
  // alike.
  const std::pair<bool, double> lines[] = {{top->v_hasPipLiq, m->GetLiquidPipe()},
                                           {top->v_hasPipGasSuction, m->GetGasPipe()},
                                           {top->v_hasPipGasDischarge, m->GetDischargePipe()}};
  for (const auto& [present, diam] : lines) {
    if (!present) continue;
    // One missing diameter empties the whole text, because a shortened list could not be told from
    // that of a unit with fewer lines.
    if (diam == 0) return QString();
    parts << Cls_DuvPipingNode::DiamStr(diam);
  }
  return parts.join(QLatin1Char('x'));
}
