// The piping lengths the engineer enters on the piping diagram, and their validation.
//
// With manual lengths every pipe of the system's piping tree carries the length (and the
// number of bends) the engineer entered for it; the pipe into a node is the node's branch
// length. The lengths of an indoor unit are summed along its path up to the outdoor unit's
// own node at the top of the tree. Lengths are in metres, charges in kg.

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/BaseMsg.h"
#include "catalog/BSBox.h"
#include "catalog/BranchKit.h"
#include "catalog/OutdoorUnit.h"
#include "catalog/Refrigerant.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/PipingNodeView.h"
#include "project/Project.h"
#include "project/SystemCalc.h"
#include "project/ProjectMessages.h"

namespace {

constexpr double kBendLength = 0.5;  // equivalent length of one bend, m
constexpr int kErrorImage = 3;

QString Len(double nMetres) { return Cls_DuvProject::LengthStr(nMetres, true); }

const Cls_DuvBSBPlacement* BoxOf(const IPipingNodeView* n) {
  return n ? dynamic_cast<const Cls_DuvBSBPlacement*>(n->NodeDevice()) : nullptr;
}
bool IsModuleNode(const IPipingNodeView* n) {
  const Cls_DuvBSBPlacement* b = BoxOf(n);
  return b && b->IsModule();
}
bool IsBoxNode(const IPipingNodeView* n) {
  const Cls_DuvBSBPlacement* b = BoxOf(n);
  return b && !b->IsModule();
}
Cls_DuvIndPlacement* IndoorOf(const IPipingNodeView* n) {
  return n ? dynamic_cast<Cls_DuvIndPlacement*>(n->NodeDevice()) : nullptr;
}

// The nodes of the system's tree as views, in list order.
std::vector<IPipingNodeView*> NodesOf(Cls_DuvOutPlacement* pSys) {
  std::vector<IPipingNodeView*> out;
  if (ObjectList* nodes = LoadedPipingNodes(pSys))
    for (int i = 0; i < nodes->Count(); ++i)
      if (IPipingNodeView* v = PipingNodeView(nodes->Items(i))) out.push_back(v);
  return out;
}

// The lines of one length as the calculation details show them: the first term "   = ",
// the following ones "   + ".
class LTCalcLines {
public:
  explicit LTCalcLines(bool bOn) : v_on(bOn) {}
  void Add(int nMsg, const QStringList& params) {
    if (!v_on) return;
    v_lines << (v_lines.isEmpty() ? QStringLiteral("   = ") : QStringLiteral("   + ")) +
                   TBaseMsg::GetUnicodeString(nMsg, params);
  }
  // The heading with the length, then the terms, into the node's verbose strings.
  void Flush(IPipingNodeView* pNode, int nHeadingMsg, double nLength) {
    if (v_on && pNode) {
      QStringList* out = pNode->NodeVerboseStrings();
      out->append(TBaseMsg::GetUnicodeString(nHeadingMsg, {Len(nLength)}));
      out->append(v_lines);
    }
    v_lines.clear();
  }

private:
  bool v_on;
  QStringList v_lines;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lengths along the path of one node

namespace {

struct LTLengths {
  IPipingNodeView* top = nullptr;
  bool hasFU = false;  // the model has a function unit between it and the piping
  double fuEqLen = 0;
  double distToFU = 0;

  // From the node to the outdoor unit, every pipe of the path.
  double ActualToOutdoor(const IPipingNodeView* n) const {
    double sum = 0;
    for (const IPipingNodeView* p = n; p; p = p->ParentNodeView()) sum += p->NodeBranchLength();
    return hasFU ? sum + distToFU : sum;
  }

  // The actual length as reported: the pipes of the path, the ports' inner pipes left out.
  double ReportedActual(const IPipingNodeView* n, LTCalcLines& lines) const {
    double sum = 0;
    for (const IPipingNodeView* p = n; p; p = p->ParentNodeView()) {
      if (!p->ParentNodeView()) continue;
      if (IsModuleNode(p)) continue;
      sum += p->NodeBranchLength();
      lines.Add(ProjectMsg::PipeLength, {Len(p->NodeBranchLength())});
    }
    if (hasFU) {
      sum += distToFU;
      lines.Add(ProjectMsg::DistanceToFunctionUnit, {Len(distToFU)});
    }
    return sum;
  }

  // The equivalent length: the pipes of the path, the equivalent lengths of the BS boxes and
  // the branch kits passed, 0.5 m per bend and the function unit.
  double Equivalent(const IPipingNodeView* n, LTCalcLines& lines) const {
    double sum = 0;
    for (const IPipingNodeView* p = n; p; p = p->ParentNodeView()) {
      if (IsBoxNode(p)) {
        if (const auto* box = dynamic_cast<const Cls_BSBox*>(BoxOf(p)->GetCachedModel())) {
          sum += box->GetEquivalentLength();
          lines.Add(ProjectMsg::BSBoxEquivalentLength, {Len(box->GetEquivalentLength())});
        }
      } else if (p->IsJointOrHeaderNode()) {
        if (const Cls_HeaderJoint* kit = p->NodeKit()) {
          sum += kit->GetEquivalentLength();
          lines.Add(ProjectMsg::BrakelEquivalentLength, {Len(kit->GetEquivalentLength())});
        }
      }
      if (p->ParentNodeView()) {
        sum += p->NodeBranchLength();
        lines.Add(ProjectMsg::PipeLength, {Len(p->NodeBranchLength())});
      }
      if (const int bends = p->NodeNbBends(); bends > 0) {
        const double e = bends * kBendLength;
        sum += e;
        lines.Add(ProjectMsg::BendsLength, {QString::number(bends), Len(kBendLength), Len(e)});
      }
    }
    if (hasFU) {
      sum += fuEqLen;
      lines.Add(ProjectMsg::FunctionUnitEquivalentLength, {Len(fuEqLen)});
      if (distToFU > 0) {
        sum += distToFU;
        lines.Add(ProjectMsg::DistanceToFunctionUnit, {Len(distToFU)});
      }
    }
    return sum;
  }

  // From the node up to its last branch point: the branch kit above the nearest BS box, or
  // that box itself, or the node's own branch kit; 0 when there is none.
  static double ToLastBranch(const IPipingNodeView* n) {
    const IPipingNodeView* x = n;
    for (const IPipingNodeView* p = n->ParentNodeView(); p; p = p->ParentNodeView())
      if (IsBoxNode(p)) {
        x = p;
        break;
      }
    const IPipingNodeView* b = nullptr;
    if (x->ParentNodeView() && x->ParentNodeView()->IsJointOrHeaderNode())
      b = x->ParentNodeView();
    else if (IsBoxNode(x))
      b = x;
    if (!b) return 0;
    double sum = 0;
    for (const IPipingNodeView* p = n; p && p != b; p = p->ParentNodeView())
      sum += p->NodeBranchLength();
    return sum;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

bool Cls_DuvOutPlacement::HasAnyManualPipingLengthsFilledIn(bool bManual) {
  if (!bManual) return false;
  IPipingNodeView* top = LoadedTopPipingNode(this);
  for (IPipingNodeView* n : NodesOf(this))
    if (n != top && !IsModuleNode(n) && n->NodeBranchLength() != 0) return true;
  return false;
}

bool Cls_DuvOutPlacement::HasAllPipingLengthsFilledIn(bool bManual) {
  if (!bManual) return true;
  IPipingNodeView* top = LoadedTopPipingNode(this);
  for (IPipingNodeView* n : NodesOf(this))
    if (n != top && !IsModuleNode(n) && n->NodeBranchLength() == 0) return false;
  return true;
}

bool Cls_DuvOutPlacement::ValidateManualLengths(IMessageList* pLvw, CTManualLengthResults& results,
                                                bool bVerbose) {
  results = CTManualLengthResults{};
  // The list's update ends on every way out, an exception included.
  struct LTUpdate {
    IMessageList* lvw;
    explicit LTUpdate(IMessageList* p) : lvw(p) {
      if (lvw) {
        lvw->BeginUpdate();
        lvw->Clear();
      }
    }
    ~LTUpdate() {
      if (lvw) lvw->EndUpdate();
    }
  } update(pLvw);

  auto* model = dynamic_cast<Cls_OutdoorUnit*>(GetCachedModel());
  if (!GetManualLengths() || !model) return true;

  bool bResult = true;
  auto report = [&](int nMsg, const QStringList& params) {
    if (pLvw) pLvw->AddItem(TBaseMsg::GetUnicodeString(nMsg, params), kErrorImage);
    bResult = false;
    if (SystemOK(2)) SetError(ProjectMsg::ManualLengthErrors, QString(), QString(), 2);
  };
  auto name = [](const Cls_DuvIndPlacement* p) { return p->GetQualifiedName(); };

  LTLengths len;
  len.top = LoadedTopPipingNode(this);
  len.fuEqLen = model->GetFUEquivalentLength();
  len.hasFU = len.fuEqLen > 0;
  len.distToFU = GetDistToFuncUnit();
  LTCalcLines lines(bVerbose);
  const std::vector<IPipingNodeView*> nodes = NodesOf(this);

  // First pass: every pipe entered, the last branch and the spread of the distances.
  double nShortest = 2147483647;
  double nLongest = 0;
  double nMainLen = 0;
  bool bMissing = false;
  for (IPipingNodeView* n : nodes) {
    double f = n->NodeBranchLength();
    if (n->ParentNodeView() && n->ParentNodeView() == len.top) {
      if (len.hasFU) f += len.distToFU;
      nMainLen = f;
    }
    if (f == 0 && n != len.top && !IsModuleNode(n)) {
      if (!bMissing) report(ProjectMsg::LengthsMissing, {});
      bMissing = true;
    }
    if (Cls_DuvIndPlacement* iu = IndoorOf(n)) {
      const double nLastMax = model->GetMaxLastBranchToIndoor();
      const double nLast = LTLengths::ToLastBranch(n);
      if (nLastMax > 0 && nLast > nLastMax)
        report(ProjectMsg::LastBranchLengthExceeded, {name(iu), Len(nLast), Len(nLastMax)});
      const double a = len.ActualToOutdoor(n);
      if (a < nShortest) {
        nShortest = a;
        results.maxDiffLenIU2 = iu;
      }
      if (a > nLongest) {
        nLongest = a;
        results.maxDiffLenIU1 = iu;
      }
    }
  }
  if (bMissing) return false;

  // No indoor unit leaves the difference negative, and nothing to report.
  results.maxDiffLen = nLongest - nShortest;
  const double nDiffMax = model->GetMaxPipingDiff();
  if (nDiffMax > 0 && results.maxDiffLen > nDiffMax)
    report(ProjectMsg::BranchDifferenceExceeded, {Len(results.maxDiffLen), Len(nDiffMax)});

  // Second pass: the total extension and the lengths of every indoor unit.
  results.totalLen = len.hasFU ? len.distToFU : 0;
  for (IPipingNodeView* n : nodes) {
    results.totalLen += n->NodeBranchLength();
    // A sized-up pipe between branches is laid twice over.
    if (n->IsJointOrHeaderNode() && n->NodeMustSizeUp() && n->ParentNodeView() != len.top)
      results.totalLen += n->NodeBranchLength();
    Cls_DuvIndPlacement* iu = IndoorOf(n);
    if (!iu) continue;

    const double e = len.Equivalent(n, lines);
    lines.Flush(n, ProjectMsg::EquivalentLength, e);
    if (e > results.maxEquivLen) {
      results.maxEquivLen = e;
      results.maxEquivLenIU = iu;
    }
    if (model->GetMaxLength() > 0 && e > model->GetMaxLength())
      report(ProjectMsg::EquivalentLengthExceeded, {name(iu), Len(e), Len(model->GetMaxLength())});

    const double d = len.ActualToOutdoor(n) - nMainLen;
    if (d > results.maxDistToFB) {
      results.maxDistToFB = d;
      results.maxDistToFBIU = iu;
    }
    if (model->GetMaxFirstBranchToIndoor() > 0 && d > model->GetMaxFirstBranchToIndoor())
      report(ProjectMsg::FirstBranchLengthExceeded,
             {name(iu), Len(d), Len(model->GetMaxFirstBranchToIndoor())});

    const double a = len.ReportedActual(n, lines);
    lines.Flush(n, ProjectMsg::ActualLength, a);
    if (a > results.maxActualLen) {
      results.maxActualLen = a;
      results.maxActualLenIU = iu;
    }
    if (model->GetMaxActualLength() > 0 && a > model->GetMaxActualLength())
      report(ProjectMsg::ActualLengthExceeded,
             {name(iu), Len(a), Len(model->GetMaxActualLength())});
  }

  if (model->GetMaxTotalPipingLength() > 0 && results.totalLen > model->GetMaxTotalPipingLength())
    report(ProjectMsg::TotalExtensionExceeded,
           {Len(results.totalLen), Len(model->GetMaxTotalPipingLength())});

  if (const double nMaxCharge = model->GetMaxTotalRefrigCharge(); nMaxCharge > 0) {
    const double nCharge = model->GetBaseCharge() + CalculateExtraCharge();
    if (nCharge > nMaxCharge)
      report(ProjectMsg::ChargeExceeded, {Cls_DuvProject::WeightStr(nCharge, true),
                                          Cls_DuvProject::WeightStr(nMaxCharge, true)});
  }
  return bResult;
}

double Cls_DuvOutPlacement::CalculateExtraCharge() {
  auto* model = dynamic_cast<Cls_OutdoorUnit*>(GetCachedModel());
  if (!model) return 0;
  double nCharge =
      model->GetExtraRefrigerantChargeForCapIx(GetTotalCapIxToDisplay()) + model->GetExtraCharge();
  if (Cls_RefChargeScheme* scheme = model->GetCachedRefChargeScheme()) {
    const bool hasFU = model->GetFUEquivalentLength() > 0;
    IPipingNodeView* top = LoadedTopPipingNode(this);
    // The liquid pipe of each node at its scheme's charge per metre; a diameter the scheme
    // has no coefficient for adds nothing.
    for (IPipingNodeView* n : NodesOf(this)) {
      double l = n->NodeBranchLength();
      if (n == top && hasFU) l += GetDistToFuncUnit();
      nCharge += scheme->ChargePerLength(n->NodeLiquidDiameter()) * l;
    }
  }
  return std::max(0.0, nCharge);
}

double Cls_DuvOutPlacement::CalculateMaxEqLenExact() {
  std::unique_ptr<ObjectList> units = GetAllIUInSequence();
  double nMax = 0;
  if (units)
    for (const Cls_DuvIndPlacement* u : units->As<Cls_DuvIndPlacement>())
      if (u && u->v_eqLenAfterSizeUp > nMax) nMax = u->v_eqLenAfterSizeUp;
  return nMax;
}
