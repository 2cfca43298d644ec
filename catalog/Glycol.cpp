/*
 * Evaluates the water-side and piping curves: glycol corrections and strainer pressure drop from
 * polynomials, head loss and pipe heat loss from tables of points. The table curves are sorted by
 * their argument, interpolated linearly and held at their ends. Glycol polynomials are loaded on
 * first use and kept per object, the heat-loss rows once for the whole program, while head-loss
 * points are read again on each call. Results that are not finite numbers are replaced by 0 in the
 * polynomial and interpolation steps.
 */
#include "catalog/Glycol.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A curve value that did not come out as a number counts as no value.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// Two points at the same x would divide by zero, so the second one's value is taken. Between (10,
// 2) and (20, 6), x = 15 gives 2 + 5 * 4 / 10 = 4.
double Lerp(double x, double x1, double y1, double x2, double y2) {
  if (x2 == x1) return y2;
  return FiniteOrZero(y1 + (x - x1) * (y2 - y1) / (x2 - x1));
}

// The objects of pLst as T, stably sorted by key (stored order among equal keys).
template <class T, class Key>
std::vector<T*> SortedBy(const ObjectList& lst, Key key) {
  // The vector only borrows the objects, so lst must keep them alive while it is used. Objects of
  // another type are left out.
  std::vector<T*> v;
  v.reserve(static_cast<std::size_t>(lst.Count()));
  for (CTObject* o : lst)
    if (T* t = dynamic_cast<T*>(o)) v.push_back(t);
  std::stable_sort(v.begin(), v.end(), [&](T* a, T* b) { return key(a) < key(b); });
  return v;
}

ObjectList* g_heatLosses = nullptr;  // sorted by ambient temperature, owned

}  // namespace

// --- Cls_Glycol ---

Cls_Glycol::~Cls_Glycol() {
  // Both pointers refer into v_polynomials and must not outlast its release.
  v_capPolynomial = nullptr;
  v_piPolynomial = nullptr;
  ObjectList::ReleaseList(v_polynomials);
}

void Cls_Glycol::LoadPolynomials() {
  if (v_polynomials) return;
  std::unique_ptr<ObjectList> lst = GetAllChGlyPolynomial();
  // An empty list is stored even when none came back, so the check above stops a second read.
  v_polynomials = lst ? lst.release() : new ObjectList;
  v_capPolynomial =
      Cls_ChGlyPolynomial::FindPolyOfType(v_polynomials, Cls_ChGlyPolynomial::kCapCorrectionType);
  v_piPolynomial =
      Cls_ChGlyPolynomial::FindPolyOfType(v_polynomials, Cls_ChGlyPolynomial::kPICorrectionType);
}

double Cls_Glycol::GetCapCorrection(double nPercentage) {
  LoadPolynomials();
  // A missing polynomial leaves the capacity unchanged with factor 1, whereas one that yields no
  // finite number gives 0.
  return v_capPolynomial ? FiniteOrZero(v_capPolynomial->Evaluate(nPercentage)) : 1.0;
}

double Cls_Glycol::GetPICorrection(double nPercentage) {
  LoadPolynomials();
  return v_piPolynomial ? FiniteOrZero(v_piPolynomial->Evaluate(nPercentage)) : 1.0;
}

// --- Cls_ChGlyPolynomial ---

Cls_ChGlyPolynomial* Cls_ChGlyPolynomial::FindPolyOfType(const ObjectList* pLst, int nType) {
  if (!pLst) return nullptr;
  for (CTObject* o : *pLst) {
    auto* p = dynamic_cast<Cls_ChGlyPolynomial*>(o);
    if (p && p->GetType() == nType) return p;
  }
  return nullptr;
}

// --- Cls_StrainerPressureDrop ---

double Cls_StrainerPressureDrop::ClampFlow(double nWFR) const {
  if (nWFR < GetWfrMin()) return GetWfrMin();
  if (nWFR > GetWfrMax()) return GetWfrMax();
  return nWFR;
}

double Cls_StrainerPressureDrop::GetPressureDrop(double nWFR) {
  // The flow is clamped before evaluation because the polynomial is only meant for its own range:
  // with limits 10 and 50, a flow of 60 is read at 50.
  return FiniteOrZero(Evaluate(ClampFlow(nWFR)));
}

// --- Cls_WaterFlowHeadLoss ---

double Cls_WaterFlowHeadLoss::CalcHeadLoss(double nWaterFlow, CTBaseFactory* pFactory) {
  std::unique_ptr<ObjectList> lst = GetAllRecords(false, pFactory);
  if (!lst) return 0.0;
  // pts points into lst, which is why lst is released only after result has been computed.
  const std::vector<Cls_WaterFlowHeadLoss*> pts = SortedBy<Cls_WaterFlowHeadLoss>(
      *lst, [](Cls_WaterFlowHeadLoss* p) { return p->GetWaterFlow(); });
  double result = 0.0;
  if (!pts.empty()) {
    if (nWaterFlow <= pts.front()->GetWaterFlow()) {
      result = pts.front()->GetHeadLoss();
    } else if (nWaterFlow >= pts.back()->GetWaterFlow()) {
      result = pts.back()->GetHeadLoss();
    } else {
      // The last point at or below the flow and the one after it; the flow lies strictly
      // below the last point here, so the next one exists.
      std::size_t i = 0;
      while (i + 1 < pts.size() && pts[i + 1]->GetWaterFlow() <= nWaterFlow) ++i;
      // Where several points share a flow, a is the last of them, so b has a strictly greater
      // flow.
      const Cls_WaterFlowHeadLoss* a = pts[i];
      const Cls_WaterFlowHeadLoss* b = pts[std::min(i + 1, pts.size() - 1)];
      result = Lerp(nWaterFlow, a->GetWaterFlow(), a->GetHeadLoss(), b->GetWaterFlow(),
                    b->GetHeadLoss());
    }
  }
  ObjectList::ReleaseList(lst);
  return result;
}

// --- Cls_PipeHeatLoss ---

void Cls_PipeHeatLoss::LoadHeatLosses(CTBaseFactory* pFactory) {
  // The first call decides which factory the rows come from; later calls ignore pFactory until the
  // list is cleared.
  if (g_heatLosses) return;
  std::unique_ptr<ObjectList> lst = GetAllRecords(false, pFactory);
  auto* sorted = new ObjectList;
  if (lst) {
    for (Cls_PipeHeatLoss* p :
         SortedBy<Cls_PipeHeatLoss>(*lst, [](Cls_PipeHeatLoss* r) { return r->GetAmbientTemp(); }))
      sorted->Add(p);
    // Anything that is not a heat-loss row is not kept.
    for (CTObject* o : *lst)
      if (!sorted->Contains(o)) delete o;
    // The rows now belong to sorted, so lst has to let go of them before it is destroyed.
    lst->Clear();
  }
  g_heatLosses = sorted;
}

const ObjectList* Cls_PipeHeatLoss::GetHeatLosses(CTBaseFactory* pFactory) {
  LoadHeatLosses(pFactory);
  return g_heatLosses;
}

// Pointers obtained earlier from GetHeatLosses must not be used after this.
void Cls_PipeHeatLoss::ClearHeatLosses() { ObjectList::ReleaseList(g_heatLosses); }

double Cls_PipeHeatLoss::GetCoolCorrection(double nAmbientTemp) {
  return CorrectionAt(nAmbientTemp, true);
}

double Cls_PipeHeatLoss::GetHeatCorrection(double nAmbientTemp) {
  return CorrectionAt(nAmbientTemp, false);
}

double Cls_PipeHeatLoss::CorrectionAt(double nAmbientTemp, bool bCooling) {
  const ObjectList* rows = GetHeatLosses();
  if (!rows || rows->IsEmpty()) return 0.0;
  auto factor = [&](int i) {
    const auto* r = rows->ItemAs<Cls_PipeHeatLoss>(i);
    return bCooling ? r->GetCoolingCorrFactor() : r->GetHeatingCorrFactor();
  };
  auto ambient = [&](int i) { return rows->ItemAs<Cls_PipeHeatLoss>(i)->GetAmbientTemp(); };

  const int n = rows->Count();
  int first = 0, last = n - 1;
  // Stay -1 when no row has a factor of 0 or more for this mode.
  int firstValued = -1, lastValued = -1;
  for (int i = 0; i < n; ++i)
    if (factor(i) >= 0.0) {
      if (firstValued < 0) firstValued = i;
      lastValued = i;
    }
  if (firstValued >= 0) {
    // Below the first and above the last row with a value the factor is held.
    if (nAmbientTemp <= ambient(firstValued)) return factor(firstValued);
    // With rows at -10, 0 and 10 degrees and factors -1, 1.0 and 1.2, a temperature of -5 returns
    // 1.0 and 15 returns 1.2; 5 goes on to the interpolation and gives 1.1.
    if (nAmbientTemp >= ambient(lastValued)) return factor(lastValued);
    // Narrowing the range keeps the marker rows at either end out of the interpolation.
    first = firstValued;
    last = lastValued;
  }
  // Each interval excludes its lower end and includes its upper one, so a temperature equal to a
  // row's is matched once, as the upper end.
  for (int i = first; i < last; ++i)
    if (nAmbientTemp > ambient(i) && nAmbientTemp <= ambient(i + 1))
      return Lerp(nAmbientTemp, ambient(i), factor(i), ambient(i + 1), factor(i + 1));
  // A NaN temperature fails each comparison above and ends here.
  return 0.0;
}
