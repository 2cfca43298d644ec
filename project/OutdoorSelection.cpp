// Selection of an outdoor system's models: the smallest catalogue outdoor unit that carries the
// connected indoor units, the indoor models against it, the size-up of the main and
// intermediate pipes, the length corrections, the BS boxes and the checks of the system.

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/TAir.h"
#include "catalog/CorrectionLists.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/WaterCooled.h"
#include "project/BSBPlacement.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/PipingNodeView.h"
#include "project/PipingServices.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/Room.h"
#include "project/SystemCalc.h"
#include "project/WaterCooledProject.h"

namespace {

// "The calculation of $1 failed: $2"
constexpr int kImageError = 3;
constexpr int kImageInfo = 10;

QString Num(double n) { return QString::number(n, 'g', 12); }

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

using NodeView = IPipingNodeView;

bool IsBSBoxNode(const NodeView* n, bool bModulesToo) {
  if (n->IsJointOrHeaderNode()) return false;
  auto* box = dynamic_cast<Cls_DuvBSBPlacement*>(n->NodeDevice());
  return box && (bModulesToo || !box->IsModule());
}

bool IsBranchNode(const NodeView* n) { return n && n->IsJointOrHeaderNode(); }

// The equivalent length from a node to the top: its pipe and every pipe above it, half a metre
// per bend, and the catalogue's largest allowance per BS box, joint and header on the way.
double EquivalentLengthToTop(const NodeView* pNode) {
  double len = 0;
  for (const NodeView* n = pNode; n; n = n->ParentNodeView()) {
    len += n->NodeBranchLength() + 0.5 * n->NodeNbBends();
    if (n->IsHeaderNode())
      len += MaxHeaderEqLength;
    else if (n->IsJointOrHeaderNode())
      len += MaxJointEqLength;
    else if (IsBSBoxNode(n, true))
      len += MaxBSBoxEqLength;
  }
  return len;
}

// The length of the branch pipes between the first branch and the last branch before an
// indoor unit (or the BS box above it).
double BranchToBranchLength(const NodeView* pIndoorNode) {
  const NodeView* x = pIndoorNode;
  for (const NodeView* n = pIndoorNode->ParentNodeView(); n; n = n->ParentNodeView())
    if (IsBSBoxNode(n, false)) {
      x = n;
      break;
    }
  const NodeView* b = nullptr;
  if (IsBranchNode(x->ParentNodeView()))
    b = x->ParentNodeView();
  else if (IsBSBoxNode(x, false))
    b = x;
  double len = 0;
  while (b) {
    if (!IsBranchNode(b->ParentNodeView())) break;
    len += b->NodeBranchLength();
    b = b->ParentNodeView();
  }
  return len;
}

// Marks the pipes between branches on the way up from an indoor node for size-up; below a BS
// box the marks are taken back (the box ends the intermediate pipes).
void MarkPath(NodeView* pIndoorNode, const QString& szText, std::vector<NodeView*>& segment) {
  segment.clear();
  for (NodeView* n = pIndoorNode; n; n = n->ParentNodeView()) {
    if (n != pIndoorNode && IsBSBoxNode(n, true)) {
      for (NodeView* m : segment) {
        m->SetNodeMustSizeUp(false);
        if (!szText.isEmpty()) m->NodeVerboseStrings()->removeAll(szText);
      }
      segment.clear();
    } else {
      segment.push_back(n);
      const NodeView* parent = n->ParentNodeView();
      if (n->IsJointOrHeaderNode() && parent && parent->IsJointOrHeaderNode() &&
          !n->NodeMustSizeUp()) {
        n->SetNodeMustSizeUp(true);
        if (!szText.isEmpty()) n->NodeVerboseStrings()->append(szText);
      }
    }
  }
}

double Round(double v) { return std::nearbyint(v); }

// The lengths and bends entered on the piping diagram, checked as the system's own stored
// values are.
void CollectPipeProblems(const Cls_DuvOutPlacement& sys, ObjectList& nodes,
                         CTInputProblems& problems) {
  using namespace DesignLimits;
  for (CTDbObject* n : nodes.As<CTDbObject>()) {
    const NodeView* v = PipingNodeView(n);
    if (!v) continue;
    const Cls_DuvDevicePlacement* dev = v->IsJointOrHeaderNode() ? nullptr : v->NodeDevice();
    const QString owner =
        dev && dev != &sys ? sys.GetName() + QStringLiteral(" / ") + dev->GetName() : sys.GetName();
    CheckRange(problems, owner, "BranchLength", 0, v->NodeBranchLength(), kPipingLengthMin,
               kPipingLengthMax);
    CheckRange(problems, owner, "NbBends", 0, v->NodeNbBends(), kBendsMin, kBendsMax);
  }
}

// Holds the model changes of the indoor units while the candidates' capacity rounds run, and
// writes each unit's record once when the selection has ended (on every path).
class LTHeldModels {
public:
  explicit LTHeldModels(ObjectList& units) : v_units(units) {
    for (auto* p : v_units.As<Cls_DuvIndPlacement>())
      if (p) p->HoldModelWrites();
  }
  ~LTHeldModels() {
    for (auto* p : v_units.As<Cls_DuvIndPlacement>()) {
      try {
        if (p) p->WriteHeldModel();
      } catch (...) {
        // Unwinding already: the calculation reports its failure on the system.
      }
    }
  }
  LTHeldModels(const LTHeldModels&) = delete;
  LTHeldModels& operator=(const LTHeldModels&) = delete;

  void Write() {
    for (auto* p : v_units.As<Cls_DuvIndPlacement>())
      if (p) p->WriteHeldModel();
  }

private:
  ObjectList& v_units;
};

// What the first round of a candidate did to the indoor units when it rejected the candidate
// because the running sum passed its selected-combination index, and the inputs it did it
// with besides the candidate: the units' length corrections and the models chosen by hand.
// The round's outcome follows from these alone, so the second pass, which repeats the first
// pass's rounds wherever no unit went without a model, can take it over when the inputs are
// equal, instead of selecting every unit again.
struct LTRejectedRound {
  struct SInputs {
    double corrCool, corrHeat;
    const CTDbObject* manualModel;
    double manualCapIx;
    bool operator==(const SInputs&) const = default;
  };
  struct SOutcome {
    int errCode, errLevel;
    QString errParam1, errParam2;
    CTDbObject* model;
    double coolTotal, coolSensible, heat;
  };
  bool valid = false;
  std::vector<SInputs> inputs;     // every unit of the indoor list
  std::vector<SOutcome> outcomes;  // the units up to the one that passed the sum
};

std::vector<LTRejectedRound::SInputs> RoundInputs(ObjectList& units) {
  std::vector<LTRejectedRound::SInputs> in;
  in.reserve(units.Count());
  for (auto* p : units.As<Cls_DuvIndPlacement>()) {
    const bool manual = p->GetIUManualSelect();
    in.push_back({p->v_corrCool, p->v_corrHeat, manual ? p->GetCachedModel() : nullptr,
                  manual ? p->GetSelectedCapIx() : 0});
  }
  return in;
}

}  // namespace

struct Cls_DuvOutPlacement::SSelectionRun {
  std::vector<LTRejectedRound> rejectedRounds;  // per candidate, from pass 0
  std::vector<Cls_OutdoorUnit*> candidates;
  ObjectList indoors;
  double mainLength = 0;
  double maxEqLength = 0;
  double hd = 0;
  double minRatio = 100;
  bool manualLengths = false;
  bool verbose = false;
  bool hadError = false;
  TAir* air = nullptr;
  std::unordered_map<const IPipingNodeView*, double>
      branchToBranch;  // per indoor node, manual lengths
  // The views of the system's nodes and the indoor units' nodes among them, once per pass.
  std::vector<NodeView*> nodes;
  std::vector<NodeView*> indoorNodes;
  std::vector<NodeView*> segment;  // MarkPath's working list
};

bool Cls_DuvOutPlacement::CalculateConnectedIndoors(Cls_DuvDevicePlacement* pPlac,
                                                    ObjectList& pIndoors) {
  bool added = false;
  for (Cls_DuvDevicePlacement* c : pPlac->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(c)) {
      if (iu->TableIndex() == Cls_DuvIndPlacement::kClassIndex || iu->IsOtherVentilationDevice()) {
        pIndoors.Add(iu);
        added = true;
      } else {
        iu->ClearError();
        iu->CalculateIndoorDevice(this, nullptr, 0, 0, nullptr, false);
        iu->ValidateControllers(this);
      }
    } else if (CalculateConnectedIndoors(c, pIndoors)) {
      added = true;
    }
  }
  return added;
}

void Cls_DuvOutPlacement::SizeUpPipesFor(Cls_OutdoorUnit* pCand, SSelectionRun& run,
                                         SCandidateLengths& len) {
  const double hd = run.hd;
  len.le = run.maxEqLength;
  len.lm = run.mainLength;
  len.fu = pCand->GetFUEquivalentLength();
  if (len.fu > 0) {
    len.le = GetDistToFuncUnit() + len.fu + len.le;
    len.lm = GetDistToFuncUnit() + len.lm;
  }
  // The main pipe, for a long equivalent length or a large height with the unit above.
  const double sizeUpLen = pCand->GetLengthForSizeUpMain();
  const double sizeUpHeight = pCand->GetHeightDiffSizeUpMainOUAbove();
  const bool mainByLength = sizeUpLen > 0 && sizeUpLen < len.le;
  const bool mainByHeight = hd > 0 && sizeUpHeight > 0 && sizeUpHeight < hd;
  len.mainSizedUp = mainByLength || mainByHeight;
  if (pCand->SizeUpDiameterMaterialAvailable()) {
    if (mainByLength)
      v_pipingMessages.append(ProjectText(
          ProjectMsg::EquivalentLengthSizedUp,
          {Cls_DuvProject::LengthStr(len.le, true), Cls_DuvProject::LengthStr(sizeUpLen, true)}));
    else if (mainByHeight)
      v_pipingMessages.append(ProjectText(
          ProjectMsg::HeightBelowSizedUp,
          {Cls_DuvProject::LengthStr(hd, true), Cls_DuvProject::LengthStr(sizeUpHeight, true)}));
  }
  for (NodeView* n : run.nodes) {
    n->ClearNodeSizeUp();
    if (run.verbose) n->NodeVerboseStrings()->clear();
  }
  // The pipes between the branches are sized up where the branches lie too far apart.
  const double othersLen = pCand->GetLengthForSizeUpOthers();
  if (othersLen > 0 && othersLen < pCand->GetMaxLength())
    for (NodeView* n : run.indoorNodes) {
      double d = GetDistBranchToIndoors();
      if (run.manualLengths) {
        // The same for every candidate: worked out once per run.
        auto known = run.branchToBranch.find(n);
        if (known == run.branchToBranch.end())
          known = run.branchToBranch.emplace(n, BranchToBranchLength(n)).first;
        d = known->second;
      }
      if (d <= othersLen) continue;
      const QString msg =
          ProjectText(ProjectMsg::BranchLengthSizedUp,
                      {Cls_DuvProject::LengthStr(d, true), n->NodeDevice()->GetName(),
                       Cls_DuvProject::LengthStr(othersLen, true)});
      v_pipingMessages.append(msg);
      MarkPath(n, run.verbose ? msg : QString(), run.segment);
    }
}

void Cls_DuvOutPlacement::ApplyLengthCorrections(Cls_OutdoorUnit* pCand, SSelectionRun& run,
                                                 const SCandidateLengths& len) {
  IPipingServices* svc = PipingServices();
  double coolReduction = 0, heatReduction = 0;
  if (len.mainSizedUp && svc) {
    if (svc->HasSizeUpDiameterForMainPipe(pCand, true))
      coolReduction = pCand->GetLengthCorrectionCooling() * len.lm;
    if (svc->HasSizeUpDiameterForMainPipe(pCand, false))
      heatReduction = pCand->GetLengthCorrectionHeating() * len.lm;
  }
  const TVarCapList& coolVar = pCand->GetVarTable(TVarCapList::kCooling);
  const TVarCapList& heatVar = pCand->GetVarTable(TVarCapList::kHeating);
  const int h = static_cast<int>(Round(run.hd));
  for (auto* p : run.indoors.As<Cls_DuvIndPlacement>()) {
    p->v_corrCool = p->v_corrHeat = 0;
    p->v_eqLenAfterSizeUp = p->v_eqLenBeforeSizeUp;
    if (len.fu > 0) p->v_eqLenAfterSizeUp = GetDistToFuncUnit() + len.fu + p->v_eqLenAfterSizeUp;
    p->v_corrCool = coolVar.GetCorrection(
        static_cast<int>(Round(std::max(0.0, p->v_eqLenAfterSizeUp - coolReduction))), h, true);
    p->v_corrHeat = heatVar.GetCorrection(
        static_cast<int>(Round(std::max(0.0, p->v_eqLenAfterSizeUp - heatReduction))), h, true);
  }
}

bool Cls_DuvOutPlacement::RunCapacityRounds(Cls_OutdoorUnit* pCand, size_t nCandidate, int nPass,
                                            SSelectionRun& run) {
  const bool last = nCandidate + 1 == run.candidates.size();
  const double s = pCand->GetCombCapIndex(GetSelCombination());
  const int nIndoors = run.indoors.Count();
  // A first round of pass 0 that rejected the candidate on the sum, with equal inputs, is what
  // this pass's first round would do again (the calculation log aside).
  LTRejectedRound* known = nullptr;
  std::vector<LTRejectedRound::SInputs> inputs;
  if (!run.verbose) {
    run.rejectedRounds.resize(run.candidates.size());
    known = &run.rejectedRounds[nCandidate];
    inputs = RoundInputs(run.indoors);
    if (nPass == 1 && known->valid && known->inputs == inputs) {
      for (size_t i = 0; i < known->outcomes.size(); ++i) {
        auto* p = run.indoors.ItemAs<Cls_DuvIndPlacement>(static_cast<int>(i));
        const LTRejectedRound::SOutcome& o = known->outcomes[i];
        p->ClearError();
        if (!p->GetIUManualSelect()) p->SetDeviceModel(nullptr);
        p->SetDeviceModel(o.model);
        if (o.errCode != 0 || o.errLevel != 0)
          p->SetError(o.errCode, o.errParam1, o.errParam2, o.errLevel);
        p->v_cachedCapCoolTotal = o.coolTotal;
        p->v_cachedCapCoolSensible = o.coolSensible;
        p->v_cachedCapHeat = o.heat;
      }
      if (last) SetError(ProjectMsg::MaxConnectionIndexExceeded, GetQualifiedName(), Num(s), 3);
      return false;
    }
  }

  // Rounds of indoor selection until the totals they give settle.
  const double c100 = pCand->GetCombCapIndex(100);
  double tc = c100, th = c100;
  for (int round = 0; round < 5; ++round) {
    double sc = 0, sh = 0;
    for (int i = 0; i < nIndoors; ++i) {
      auto* p = run.indoors.ItemAs<Cls_DuvIndPlacement>(i);
      p->ClearError();
      if (!p->GetIUManualSelect()) p->SetDeviceModel(nullptr);
      p->CalculateIndoorDevice(this, pCand, tc, th, run.air, run.verbose);
      if (!p->GetCachedModel()) {
        if (nPass == 0) return false;
        continue;
      }
      sc += p->GetTotalCapIxForChecks(true);
      sh += p->GetTotalCapIxForChecks(false);
      if (sc <= s && sh <= s) continue;
      if (last) SetError(ProjectMsg::MaxConnectionIndexExceeded, GetQualifiedName(), Num(s), 3);
      if (nPass == 0 && round == 0 && known) {
        known->valid = true;
        known->inputs = std::move(inputs);
        known->outcomes.clear();
        for (int k = 0; k <= i; ++k) {
          auto* u = run.indoors.ItemAs<Cls_DuvIndPlacement>(k);
          known->outcomes.push_back({u->GetErrorCode(), u->GetErrorLevel(), u->GetErrorParam1(),
                                     u->GetErrorParam2(), u->GetCachedModel(),
                                     u->v_cachedCapCoolTotal, u->v_cachedCapCoolSensible,
                                     u->v_cachedCapHeat});
        }
      }
      return false;
    }
    sc = std::max(sc, c100);
    sh = std::max(sh, c100);
    if (sc <= tc && sh <= th) break;
    tc = sc;
    th = sh;
  }
  return true;
}

Cls_OutdoorUnit* Cls_DuvOutPlacement::SelectOutdoorModel(int nPass, SSelectionRun& run) {
  IPipingServices* svc = PipingServices();
  run.nodes.clear();
  run.indoorNodes.clear();
  if (ObjectList* list = svc ? GetPipingNodes() : nullptr) {
    run.nodes.reserve(list->Count());
    for (int i = 0; i < list->Count(); ++i)
      if (NodeView* v = PipingNodeView(list->Items(i))) {
        run.nodes.push_back(v);
        if (!v->IsJointOrHeaderNode() && dynamic_cast<Cls_DuvIndPlacement*>(v->NodeDevice()))
          run.indoorNodes.push_back(v);
      }
  }
  const int nIndoors = run.indoors.Count();
  for (size_t ci = 0; ci < run.candidates.size(); ++ci) {
    Cls_OutdoorUnit* cand = run.candidates[ci];
    const bool last = ci + 1 == run.candidates.size();
    if (!run.hadError) ClearError();
    v_pipingMessages.clear();
    // A maximum of 0 indoor units is no limit.
    if (cand->GetMaxIndoorUnits() > 0 && cand->GetMaxIndoorUnits() < nIndoors && !last) continue;
    SCandidateLengths len;
    SizeUpPipesFor(cand, run, len);
    // Often the tree was just sized for this model with these marks (the look-up above or the
    // last recalculation): then nothing is done again.
    if (svc) svc->CalculatePipingTreeIfChanged(this, cand, false);
    for (auto* p : run.indoors.As<Cls_DuvIndPlacement>()) p->ResetCachedCoveredLoads();
    ApplyLengthCorrections(cand, run, len);
    if (!RunCapacityRounds(cand, ci, nPass, run)) continue;
    // The same sizing again unless the rounds changed an indoor model below it.
    if (svc) svc->CalculatePipingTreeIfChanged(this, cand, run.verbose);
    return cand;
  }
  return nullptr;
}

void Cls_DuvOutPlacement::CollectOutdoorCandidates(ObjectList* pAllOutModels, SSelectionRun& run) {
  // The catalogue's units of the system's kind, refrigerant, family, series and group,
  // smallest first.
  Cls_DuvProject* project = CurrentProject;
  ObjectList* notAllowed = project ? project->GetDevicesNotAllowed(false) : nullptr;
  int refCls = 0, refObj = 0;
  if (project) project->GetRefrigerant_REF(refCls, refObj);
  if (pAllOutModels)
    for (CTDbObject* o : pAllOutModels->As<CTDbObject>()) {
      auto* m = dynamic_cast<Cls_OutdoorUnit*>(o);
      if (!m) continue;
      if (notAllowed && notAllowed->SearchIf([&](CTObject* x) {
            auto* d = dynamic_cast<CTDbObject*>(x);
            return d && d->TableIndex() == m->TableIndex() && d->GetID() == m->GetID();
          }))
        continue;
      if (IsOfClass(Cls_DuvOutPlacementWaterCooled::kClassIndex)) {
        auto* w = dynamic_cast<Cls_OutdoorUnitWaterCooled*>(m);
        if (m->TableIndex() != Cls_OutdoorUnitWaterCooled::kClassIndex || !w ||
            w->GetIsGeothermal() != (GetSubClass() == 1))
          continue;
      } else if (m->TableIndex() != Cls_OutdoorUnit::kClassIndex) {
        continue;
      }
      int c = 0, id = 0;
      m->GetRefrigerant_REF(c, id);
      if (project && (c != refCls || id != refObj)) continue;
      if (m->GetFamily() != GetFamily()) continue;
      if (!SameText(m->GetSeries(), GetSeries())) continue;
      if (project && !SameText(m->GetOuGroupName(), project->GetOuGroup())) continue;
      const double minRatio = m->GetMinAllowedTotalConnRatio();
      run.minRatio = std::min(run.minRatio, minRatio);
      if (minRatio > GetSelCombination()) continue;
      // A unit without a 100 % row has no capacity index to share out.
      if (!(m->GetCombCapIndex(100) > 0)) continue;
      run.candidates.push_back(m);
    }
  if (run.minRatio < 10) run.minRatio = 10;
  std::stable_sort(run.candidates.begin(), run.candidates.end(),
                   [](Cls_OutdoorUnit* a, Cls_OutdoorUnit* b) {
                     return a->GetCombCapIndex(100) < b->GetCombCapIndex(100);
                   });
}

void Cls_DuvOutPlacement::LengthsBeforeSelection(ObjectList* pNodes, SSelectionRun& run) {
  run.mainLength = GetPipingLength() - GetDistBranchToIndoors();
  CTDbObject* top = PipingServices() ? GetTopPipingNode() : nullptr;
  // The device nodes of the placements, found in one pass.
  const NodeView* topView = top ? PipingNodeView(top) : nullptr;
  std::unordered_map<const Cls_DuvDevicePlacement*, NodeView*> nodeOf;
  if (run.manualLengths && pNodes)
    for (CTDbObject* n : pNodes->As<CTDbObject>()) {
      NodeView* v = PipingNodeView(n);
      if (!v) continue;
      if (topView && v->ParentNodeView() == topView) run.mainLength = v->NodeBranchLength();
      if (!v->IsJointOrHeaderNode() && v->NodeDevice()) nodeOf.emplace(v->NodeDevice(), v);
    }
  for (auto* p : run.indoors.As<Cls_DuvIndPlacement>()) {
    const auto found = nodeOf.find(p);
    const NodeView* node = found != nodeOf.end() ? found->second : nullptr;
    const double len = node ? EquivalentLengthToTop(node) : GetPipingLength();
    p->v_eqLenBeforeSizeUp = len;
    run.maxEqLength = std::max(run.maxEqLength, len);
  }
}

Cls_OutdoorUnit* Cls_DuvOutPlacement::SelectModels(SSelectionRun& run) {
  Cls_DuvProject* project = CurrentProject;
  std::unique_ptr<TAir> air = project ? project->CreateAirObject() : std::make_unique<TAir>(0.0);
  run.air = air.get();
  // Whether the system had an error before the selection, once for both passes.
  run.hadError = HasError();
  // The rounds of every candidate set the units' models over and over; the records are
  // written once the selection has settled.
  LTHeldModels held(run.indoors);
  Cls_OutdoorUnit* model = nullptr;
  if (run.candidates.empty()) {
    // No unit is calculated: none keeps the errors and capacities of an earlier run, each
    // shows a value of its own that could not be used.
    for (auto* p : run.indoors.As<Cls_DuvIndPlacement>()) {
      p->ClearError();
      p->ResetCachedCoveredLoads();
      p->InputsUsableForCalculation();
    }
  } else {
    model = SelectOutdoorModel(0, run);
    if (!model) model = SelectOutdoorModel(1, run);
  }
  // Without an outdoor model the automatically selected units have none either.
  if (!model)
    for (auto* p : run.indoors.As<Cls_DuvIndPlacement>())
      if (!p->GetIUManualSelect()) p->SetDeviceModel(nullptr);
  held.Write();
  run.air = nullptr;
  return model;
}

void Cls_DuvOutPlacement::CheckModelLimits(Cls_OutdoorUnit* pModel, const CTSystemCalcState& st) {
  const double t = st.totalIx;
  const double c = st.combIx100;
  if (pModel->GetMaxConnRatio() * c / 100 < t && !HasError())
    SetError(ProjectMsg::HeatingComfortAbove, Num(pModel->GetMaxConnRatio()), QString(), -1);
  // The number of indoor units and the connection ratio; each ends the checks.
  const int nIndoors = st.indoors ? st.indoors->Count() : 0;
  if (pModel->GetMaxIndoorUnits() > 0 && pModel->GetMaxIndoorUnits() < nIndoors) {
    if (!HasError())
      SetError(ProjectMsg::MaxIndoorCount, QString::number(pModel->GetMaxIndoorUnits()),
               pModel->GetQualifiedName(), 3);
    return;
  }
  if (pModel->GetMinIndoorUnits() > 0 && pModel->GetMinIndoorUnits() > nIndoors) {
    if (!HasError())
      SetError(ProjectMsg::NeedsIndoors, QString::number(pModel->GetMinIndoorUnits()),
               pModel->GetQualifiedName(), 3);
    return;
  }
  if (c * st.minRatio / 100 > t) {
    if (!HasError()) SetError(ProjectMsg::RatioMustExceed, GetQualifiedName(), Num(st.minRatio), 3);
    return;
  }
  // The height difference on its side.
  const double hd = st.heightDiff;
  if (hd < 0) {
    const double limit = pModel->GetMaxLevelDiffOUBelow();
    if (limit > 0 && -hd > limit && !HasError())
      SetError(ProjectMsg::HeightBelowExceeded, Cls_DuvProject::LengthStr(-hd, true),
               Cls_DuvProject::LengthStr(limit, true), 3);
    const double w = pModel->GetMinCombForOUBelow(-hd);
    if (w > 0 && t * 100 / c < w && !HasError())
      SetError(ProjectMsg::MinRatioBelow, Cls_DuvProject::LengthStr(-hd, true), Num(w), 3);
  } else if (hd > 0) {
    const double limit = pModel->GetMaxLevelDiffOUAbove();
    if (limit > 0 && hd > limit && !HasError())
      SetError(ProjectMsg::HeightAboveExceeded, Cls_DuvProject::LengthStr(hd, true),
               Cls_DuvProject::LengthStr(limit, true), 3);
    const double w = pModel->GetMinCombForOUAbove(hd);
    if (w > 0 && t * 100 / c < w && !HasError())
      SetError(ProjectMsg::MinRatioAbove, Cls_DuvProject::LengthStr(hd, true), Num(w), 3);
  }
}

void Cls_DuvOutPlacement::CheckLengths(Cls_OutdoorUnit* pModel, const CTSystemCalcState& st,
                                       IMessageList* pLvwPipErrors, bool bManualLengths,
                                       CTManualLengthResults& lengths) {
  // Against the model's limits; a limit of 0 is no limit.
  if (bManualLengths) {
    ValidateManualLengths(pLvwPipErrors, lengths, st.verbose);
    return;
  }
  const double maxLen = pModel->GetMaxLength();
  const double maxFirst = pModel->GetMaxFirstBranchToIndoor();
  if (maxLen > 0 && maxLen < st.maxEqLenAfter) {
    if (!HasError())
      SetError(ProjectMsg::MaxPipingLengthExceeded, Cls_DuvProject::LengthStr(maxLen, true),
               QString(), 3);
  } else if (maxFirst > 0 && maxFirst < GetDistBranchToIndoors()) {
    if (!HasError())
      SetError(ProjectMsg::MaxDistanceExceeded, Cls_DuvProject::LengthStr(maxFirst, true),
               QString(), 3);
  }
  if (pLvwPipErrors) {
    pLvwPipErrors->Clear();
    pLvwPipErrors->AddItem(ProjectText(ProjectMsg::NoPipingLengths), kImageInfo);
  }
}

void Cls_DuvOutPlacement::CheckMissingKits(IMessageList* pLvwPipErrors) {
  // Branch kits that could not be selected: one item per node, one error.
  bool kitMissing = false;
  ObjectList* nodes = PipingServices() ? GetPipingNodes() : nullptr;
  if (nodes)
    for (CTDbObject* n : nodes->As<CTDbObject>()) {
      NodeView* v = PipingNodeView(n);
      if (!IsBranchNode(v) || v->NodeKit()) continue;
      kitMissing = true;
      if (!pLvwPipErrors) continue;
      Cls_DuvDevicePlacement* brakel = v->NodeBrakelPlacement();
      if (brakel && brakel->HasError()) {
        pLvwPipErrors->AddItem(brakel->GetErrorString(), kImageError, n);
        continue;
      }
      QString above;
      for (const NodeView* up = v->ParentNodeView(); up; up = up->ParentNodeView()) {
        Cls_DuvDevicePlacement* dev = up->IsJointOrHeaderNode() ? nullptr : up->NodeDevice();
        if (!dev) continue;
        const CTDbObject* m = dev->GetCachedModel();
        above = m ? m->GetName() : dev->GetName();
        break;
      }
      pLvwPipErrors->AddItem(
          ProjectText(ProjectMsg::NoBrakelForIndex, {above, Num(v->NodeCapacityIndex())}),
          kImageError, n);
    }
  if (kitMissing && !HasError()) SetError(ProjectMsg::BrakelNotSelected, QString(), QString(), 2);
}

void Cls_DuvOutPlacement::CalculateOutdoorDevice(ObjectList* pAllOutModels,
                                                 IMessageList* pLvwPipErrors, bool bVerbose) {
  try {
    const CTIndoorCandidateScope candidateScope;
    IPipingServices* svc = PipingServices();
    ClearError();
    ObjectList* nodes = svc ? GetPipingNodes() : nullptr;
    if (bVerbose && nodes)
      for (CTDbObject* n : nodes->As<CTDbObject>())
        if (NodeView* v = PipingNodeView(n)) v->NodeVerboseStrings()->clear();

    SSelectionRun run;
    run.verbose = bVerbose;
    run.manualLengths = GetManualLengths();
    // No model is selected with a stored value out of its range.
    CTInputProblems problems;
    CollectInputProblems(problems);
    if (run.manualLengths && nodes) CollectPipeProblems(*this, *nodes, problems);
    CollectOutdoorCandidates(pAllOutModels, run);

    const bool haveIndoors = CalculateConnectedIndoors(this, run.indoors);
    if (!haveIndoors) {
      SetDevice(nullptr);
      SetError(ProjectMsg::NeedsOneIndoor, GetQualifiedName(), QString(), 3);
    }
    if (!problems.isEmpty()) {
      SetError(ProjectMsg::ValueOutOfRange, problems.first().value(0), problems.first().value(1),
               3);
      run.candidates.clear();
    } else if (run.candidates.empty()) {
      SetError(ProjectMsg::NoOutdoorForSeries, GetSeries(),
               Cls_OutdoorDevice::Family2Str(GetFamily()), 3);
    }

    LengthsBeforeSelection(nodes, run);
    run.hd = GetPipingHeightDiff();
    Cls_OutdoorUnit* model = haveIndoors ? SelectModels(run) : nullptr;
    if (model)
      for (auto* p : run.indoors.As<Cls_DuvIndPlacement>()) p->ValidateControllers(this);

    SetDevice(model);
    CTSystemCalcState st;
    st.model = model;
    st.indoors = &run.indoors;
    st.heightDiff = run.hd;
    st.minRatio = run.minRatio;
    st.verbose = bVerbose;
    CheckClosePipingKits(st);
    if (!model) {
      if (svc) svc->ReportDetachedDevices(this);
      if (pLvwPipErrors) pLvwPipErrors->FitColumns();
      return;
    }

    if (!model->GetMayConnectToVentilationDevices()) CheckVentilationAllowed(st);
    st.totalIx = GetTotalCapIxToDisplay();
    st.combIx100 = model->GetCombCapIndex(100);
    for (auto* p : run.indoors.As<Cls_DuvIndPlacement>())
      st.maxEqLenAfter = std::max(st.maxEqLenAfter, p->v_eqLenAfterSizeUp);
    CheckModelLimits(model, st);
    CheckCoolingOnlyRatio(st);
    CheckVentilationMix(st);
    if (model->GetRequiresHydrobox()) CheckConnectionRatios(st);
    CheckTechnicalCooling(st);

    CTManualLengthResults lengths;
    CheckLengths(model, st, pLvwPipErrors, run.manualLengths, lengths);
    CheckMissingKits(pLvwPipErrors);

    if (bVerbose) ListSystemDetails(st, run.manualLengths ? &lengths : nullptr);
    if (svc) svc->ReportDetachedDevices(this);
    if (pLvwPipErrors) pLvwPipErrors->FitColumns();
  } catch (const std::exception& ex) {
    // A failed run never passes for a checked system.
    SetError(ProjectMsg::CalculationFailed, GetQualifiedName(), QString::fromUtf8(ex.what()), 3);
    if (pLvwPipErrors) pLvwPipErrors->FitColumns();
  } catch (...) {
    SetError(ProjectMsg::CalculationFailed, GetQualifiedName(), QString(), 3);
    if (pLvwPipErrors) pLvwPipErrors->FitColumns();
  }
}

void Cls_DuvOutPlacement::ListCalculationDetails(ObjectList* pAllOutModels, CTDbObject* pSelRef,
                                                 IMessageList* pLvwDetails) {
  if (!pLvwDetails) return;
  pLvwDetails->BeginUpdate();
  pLvwDetails->Clear();
  try {
    if (pSelRef) {
      pLvwDetails->SetCaption(pSelRef->GetQualifiedName());
      pLvwDetails->AddItem(pSelRef->GetDescriptiveName(), -1);
    }
    CalculateOutdoorDevice(pAllOutModels, nullptr, true);
    if (pSelRef) {
      if (NodeView* v = PipingNodeView(pSelRef)) {
        for (const QString& s : *v->NodeVerboseStrings()) pLvwDetails->AddItem(s, -1);
        if (Cls_DuvDevicePlacement* dev = v->IsJointOrHeaderNode() ? nullptr : v->NodeDevice())
          for (const QString& s : *dev->GetCalculationLog()) pLvwDetails->AddItem(s, -1);
      }
    }
  } catch (...) {
    // The details listed so far stand.
  }
  pLvwDetails->FitColumns();
  pLvwDetails->EndUpdate();
}
