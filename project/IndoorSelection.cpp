// The indoor selection's view of a unit's room: the requirements with the project's
// tolerance, and the placement errors of a failed capacity look-up.

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/TAir.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "project/BSBPlacement.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"
#include "project/Room.h"
#include "project/SystemCalc.h"
#include "project/WaterCooledProject.h"

namespace {

QString Num(double n) { return QString::number(n, 'g', 12); }

// While a system's selection runs (CTIndoorCandidateScope), the selection asks the same
// questions over and over: every unit of a room the outdoor unit's capacity in every round,
// every unit the capacities of the same indoor models at the same room air. The answers are
// kept per scope, keyed on every input of the question; the scope ends with the system's
// calculation, so nothing outlives an edit.
thread_local int g_candidateScopes = 0;

// A key of exactly the inputs of one question: the objects asked and the numbers they are
// asked at (compared as numbers; a NaN input is never found again and is simply asked anew).
template <int N>
struct LTInputKey {
  const void* objects[2] = {};
  double numbers[N] = {};
  bool operator==(const LTInputKey& o) const {
    if (objects[0] != o.objects[0] || objects[1] != o.objects[1]) return false;
    for (int i = 0; i < N; ++i)
      if (!(numbers[i] == o.numbers[i])) return false;
    return true;
  }
};
template <int N>
struct LTInputKeyHash {
  std::size_t operator()(const LTInputKey<N>& k) const {
    std::size_t h =
        std::hash<const void*>()(k.objects[0]) * 31 + std::hash<const void*>()(k.objects[1]);
    for (double d : k.numbers) h = h * 1000003u ^ std::hash<double>()(d);
    return h;
  }
};
struct LTCapacityAnswer {
  double value = 0;
  int err = 0;
};
template <int N>
using LTAnswers = std::unordered_map<LTInputKey<N>, LTCapacityAnswer, LTInputKeyHash<N>>;

// The outdoor unit's capacity for the whole system: system and model; mode, room temperature,
// humidity, air pressure and total index.
thread_local LTAnswers<5> g_outdoorCapacities;
// An indoor model's own total cooling capacity: model; evaporating temperature and wet bulb.
thread_local LTAnswers<2> g_indoorCoolCapacities;
// The sensible part of a total cooling capacity through an indoor model: model; total, room
// temperature, humidity and air pressure.
thread_local LTAnswers<4> g_sensibleCapacities;

// The answer kept for the key, or the one worked out now and kept.
template <int N, class Ask>
double Answer(LTAnswers<N>& answers, const LTInputKey<N>& key, int& err, Ask ask) {
  if (auto known = answers.find(key); known != answers.end()) {
    err = known->second.err;
    return known->second.value;
  }
  LTCapacityAnswer a;
  a.value = ask(a.err);
  answers.emplace(key, a);
  err = a.err;
  return a.value;
}

// The outdoor unit's capacity for the whole system in a mode: through the system when there is
// one, else from the model at the preferences' outdoor temperature and its default evaporating
// temperature; 0 without a model.
double CoolingFromOutdoor(Cls_DuvOutPlacement* sys, Cls_OutdoorUnit* model, double t, double rh,
                          TAir* air, double total, int& err) {
  err = 0;
  if (!model) return 0;
  if (!sys)
    return model->CalcUsedCoolCap(Cls_IndoorUnit::kDefaultTE, t, rh,
                                  CTPreferences::Values().coolOutTemp, air, total, true, err);
  if (g_candidateScopes == 0) return sys->CoolingCapacity(model, t, rh, air, total, true, err);
  const LTInputKey<5> key{{sys, model}, {1, t, rh, air ? air->GetTotalPressure() : 0, total}};
  return Answer(g_outdoorCapacities, key, err,
                [&](int& e) { return sys->CoolingCapacity(model, t, rh, air, total, true, e); });
}

double HeatingFromOutdoor(Cls_DuvOutPlacement* sys, Cls_OutdoorUnit* model, double t, double total,
                          int& err) {
  err = 0;
  if (!model) return 0;
  if (!sys) return model->CalcUsedHeatCap(t, CTPreferences::Values().heatOutTemp, total, true, err);
  if (g_candidateScopes == 0) return sys->HeatingCapacity(model, t, total, true, err);
  const LTInputKey<5> key{{sys, model}, {0, t, 0, 0, total}};
  return Answer(g_outdoorCapacities, key, err,
                [&](int& e) { return sys->HeatingCapacity(model, t, total, true, e); });
}

double IndoorCoolCapacity(Cls_IndoorUnit* x, double te, double wetBulb, int& err) {
  if (g_candidateScopes == 0) return x->GetTCoolCap(te, wetBulb, err);
  const LTInputKey<2> key{{x, nullptr}, {te, wetBulb}};
  return Answer(g_indoorCoolCapacities, key, err,
                [&](int& e) { return x->GetTCoolCap(te, wetBulb, e); });
}

double SensibleCapacity(const Cls_IndoorUnit* x, double total, double t, double rh,
                        const TAir& air) {
  if (g_candidateScopes == 0) return x->CalcSensibleCoolCap(total, t, rh, air);
  const LTInputKey<4> key{{x, nullptr}, {total, t, rh, air.GetTotalPressure()}};
  int err = 0;
  return Answer(g_sensibleCapacities, key, err,
                [&](int&) { return x->CalcSensibleCoolCap(total, t, rh, air); });
}

// Whether the outdoor model takes the indoor model (the same record).
bool AllowedBy(Cls_OutdoorUnit* out, const CTDbObject* model) {
  for (const CTDbObject* o : out->GetAllowedIUSortedOnCapIx().As<CTDbObject>())
    if (o && o->TableIndex() == model->TableIndex() && o->GetID() == model->GetID()) return true;
  return false;
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool TechCoolingAllowed() {
  return CurrentProject ? CurrentProject->GetCanUseTechCooling()
                        : CTPreferences::Values().canUseTechCool;
}

double Deviated(const Cls_DuvIndPlacement& u, double nRequirement, bool bCooling) {
  const Cls_DuvRoom* room = u.GetRoom();
  if (room && !(bCooling ? room->GetRoomHasCooling() : room->GetRoomHasHeating())) return 0;
  const int t = CurrentProject ? (bCooling ? CurrentProject->GetDeviationCT()
                                           : CurrentProject->GetDeviationH())
                               : 0;
  if (t > 0 || u.GetIUUseDeviations()) return nRequirement * (100.0 + t) / 100.0;
  return nRequirement;
}

// The indoor models of a selection scope, per outdoor model, series, family and maximum
// combination.
struct LTCandidates {
  const Cls_OutdoorUnit* outdoor = nullptr;
  double maxComb = 0;
  QString series, family;
  std::vector<Cls_IndoorUnit*> units;
};
thread_local std::deque<LTCandidates> g_candidates;  // references stay valid as it grows

// The outdoor model's allowed indoor models of the series and family, smallest first, that
// may be combined up to maxComb.
std::vector<Cls_IndoorUnit*> FindCandidates(Cls_OutdoorUnit* out, const QString& series,
                                            const QString& family, double maxComb) {
  std::vector<Cls_IndoorUnit*> units;
  for (CTDbObject* o : out->GetAllowedIUSortedOnCapIx().As<CTDbObject>()) {
    auto* iu = dynamic_cast<Cls_IndoorUnit*>(o);
    if (!iu || !SameText(iu->CachedSeries(), series) || !SameText(iu->CachedFamily(), family))
      continue;
    const double r = iu->GetMaxConnRatio();
    if (r == 0 || r >= maxComb) units.push_back(iu);
  }
  return units;
}

const std::vector<Cls_IndoorUnit*>& Candidates(Cls_OutdoorUnit* out, const QString& series,
                                               const QString& family, double maxComb,
                                               std::vector<Cls_IndoorUnit*>& own) {
  if (g_candidateScopes == 0) {
    own = FindCandidates(out, series, family, maxComb);
    return own;
  }
  // Most recent first: one system asks for few outdoor models and families.
  for (auto c = g_candidates.rbegin(); c != g_candidates.rend(); ++c)
    if (c->outdoor == out && c->maxComb == maxComb && c->series == series && c->family == family)
      return c->units;
  g_candidates.push_back(
      {out, maxComb, series, family, FindCandidates(out, series, family, maxComb)});
  return g_candidates.back().units;
}

}  // namespace

namespace {

thread_local int g_capacityReadScopes = 0;
struct SSystemCapIx {
  const Cls_DuvDevicePlacement* system;
  bool cooling;
  double total;
};
thread_local std::vector<SSystemCapIx> g_systemCapIx;

// The system's capacity-index total, once per system and mode while a read scope lives.
double SystemCapIx(const Cls_DuvDevicePlacement* pSystem, bool bCooling) {
  if (g_capacityReadScopes == 0) return pSystem->GetTotalCapIxForCapCalc(bCooling);
  for (const SSystemCapIx& s : g_systemCapIx)
    if (s.system == pSystem && s.cooling == bCooling) return s.total;
  g_systemCapIx.push_back({pSystem, bCooling, pSystem->GetTotalCapIxForCapCalc(bCooling)});
  return g_systemCapIx.back().total;
}

}  // namespace

CTCapacityReadScope::CTCapacityReadScope() { ++g_capacityReadScopes; }

CTCapacityReadScope::~CTCapacityReadScope() {
  if (--g_capacityReadScopes == 0) g_systemCapIx.clear();
}

CTIndoorCandidateScope::CTIndoorCandidateScope() : v_outermost(g_candidateScopes == 0) {
  ++g_candidateScopes;
}

CTIndoorCandidateScope::~CTIndoorCandidateScope() {
  --g_candidateScopes;
  // The capacities belong to one system's calculation (the innermost scope); the candidate
  // lists only to the catalogue, which no calculation changes.
  g_outdoorCapacities.clear();
  g_indoorCoolCapacities.clear();
  g_sensibleCapacities.clear();
  if (v_outermost) g_candidates.clear();
}

double Cls_DuvIndPlacement::GetDeviatedCoolCapReqTotal() const {
  return Deviated(*this, GetIUCoolCapReqTotal(), true);
}
double Cls_DuvIndPlacement::GetDeviatedCoolCapReqSensible() const {
  return Deviated(*this, GetIUCoolCapReqSensible(), true);
}
double Cls_DuvIndPlacement::GetDeviatedHeatCapReq() const {
  return Deviated(*this, GetIUHeatCapReq(), false);
}

int Cls_DuvIndPlacement::CapacityCalcErrorMessage(int nErrCode, bool bCooling) {
  switch (nErrCode) {
    case 0:
      return 0;
    case 1:
      return bCooling ? ProjectMsg::OutsideCoolingRange : ProjectMsg::CapacityErrorCode;
    case 2:
      return bCooling ? ProjectMsg::CapacityErrorCode : ProjectMsg::OutsideHeatingRange;
    case 3:
      return bCooling ? ProjectMsg::OutsideCoolingTable : ProjectMsg::CapacityErrorCode;
    case 4:
      return bCooling ? ProjectMsg::CapacityErrorCode : ProjectMsg::OutsideHeatingTable;
    case 8:
      return bCooling ? ProjectMsg::EvaporatingOutOfRange : ProjectMsg::CapacityErrorCode;
    case 10:
      return ProjectMsg::WaterFlowOutOfRange;
    default:
      return ProjectMsg::CapacityErrorCode;
  }
}

bool Cls_DuvIndPlacement::SetCapacityCalcError(int nErrCode, bool bCooling) {
  const int msg = CapacityCalcErrorMessage(nErrCode, bCooling);
  if (msg == 0) return false;
  SetError(msg, msg == ProjectMsg::CapacityErrorCode ? QString::number(nErrCode) : QString(),
           QString(), 3);
  return true;
}

double Cls_DuvIndPlacement::CalculateCapacity(bool bForCooling, bool bTotal, bool bInTableValues,
                                              int& nErrCode, TAir* pAir, bool bAt100Percent) {
  return CapacityAtOutdoor(nullptr, bForCooling, bTotal, bInTableValues, nErrCode, pAir,
                           bAt100Percent);
}

double Cls_DuvIndPlacement::CalculateCapacityAt(double nOutdoorTemp, bool bForCooling, bool bTotal,
                                                bool bInTableValues, int& nErrCode, TAir* pAir,
                                                bool bAt100Percent) {
  return CapacityAtOutdoor(&nOutdoorTemp, bForCooling, bTotal, bInTableValues, nErrCode, pAir,
                           bAt100Percent);
}

double Cls_DuvIndPlacement::CapacityAtOutdoor(const double* pOutdoorTemp, bool bForCooling,
                                              bool bTotal, bool bInTableValues, int& nErrCode,
                                              TAir* pAir, bool bAt100Percent) {
  auto* model = dynamic_cast<Cls_IndoorUnit*>(GetCachedModel());
  if (!model) return 0;
  Cls_DuvDevicePlacement* dev = GetParentDevice();
  while (dev && dynamic_cast<Cls_DuvBSBPlacement*>(dev)) dev = dev->GetParentDevice();
  auto* system = dynamic_cast<Cls_DuvOutPlacement*>(dev);
  auto* outModel = system ? dynamic_cast<Cls_OutdoorUnit*>(system->GetCachedModel()) : nullptr;
  if (!outModel) return 0;
  if (bForCooling ? !CanCool() : !CanHeat()) return 0;
  const double index100 = outModel->GetCombCapIndex(100);
  // A model without a 100 % row has no share to give (and no division by 0).
  if (index100 <= 0) return 0;
  double index = std::min(SystemCapIx(system, bForCooling), outModel->GetMaxCapIndex(true));
  if (bAt100Percent || index < index100) index = index100;
  if (!bForCooling) {
    const double t = HasCapacity() ? GetIUHeatIndoorTemp() : model->GetNominalHeatIndTemp();
    const double outdoor = pOutdoorTemp ? *pOutdoorTemp : system->DesignOutdoorTemp(false);
    return system->HeatingCapacityAt(outModel, outdoor, t, index, bInTableValues, nErrCode) *
           v_corrHeat * GetTotalCapIxForCapCalc(false) / index;
  }
  if (!HasCapacity()) return 0;
  std::unique_ptr<TAir> own;
  if (!pAir) {
    own = CurrentProject ? CurrentProject->CreateAirObject() : std::make_unique<TAir>(0.0);
    pAir = own.get();
  }
  const double t = GetIUCoolIndoorTemp();
  const double rh = GetIUCoolIndoorRH();
  const double outdoor = pOutdoorTemp ? *pOutdoorTemp : system->DesignOutdoorTemp(true);
  double result =
      system->CoolingCapacityAt(outModel, outdoor, t, rh, pAir, index, bInTableValues, nErrCode) *
      v_corrCool * GetTotalCapIxForCapCalc(true) / index;
  if (nErrCode == 0) {
    int err = 0;
    result = std::min(result, model->GetTCoolCap(system->GetEvaporatingTemp(), t, rh, *pAir, err));
  }
  if (!bTotal) result = model->CalcSensibleCoolCap(result, t, rh, *pAir);
  return result;
}

// What the steps of one unit's calculation share.
struct Cls_DuvIndPlacement::SIndoorRun {
  Cls_DuvOutPlacement* sys = nullptr;
  Cls_OutdoorUnit* outModel = nullptr;
  TAir* air = nullptr;
  bool verbose = false;
  double maxComb = 100;  // M
  double te = Cls_IndoorUnit::kDefaultTE;
  int sysFamily = -1;
  double tc = 0, th = 0;  // the totals within the outdoor model's range
  QString series, family;
  const std::vector<Cls_IndoorUnit*>* candidates = nullptr;

  // Only a message needs the text.
  QString SeriesFamily() const { return series + QLatin1Char('/') + family; }
};

// What the room asks of an automatically selected unit.
struct Cls_DuvIndPlacement::SIndoorNeeds {
  double rs, rt, rh;           // sensible, total cooling and heating after the room's share
  bool sensible, total, heat;  // which of them the room asks for at all
  double qc, qh;               // the outdoor unit's capacity for the system in those modes
};

void Cls_DuvIndPlacement::CalculateIndoorDevice(Cls_DuvOutPlacement* pParentOU,
                                                Cls_OutdoorUnit* pOutModel, double nTotCapIxCool,
                                                double nTotCapIxHeat, TAir* pAir, bool bVerbose) {
  if (bVerbose) GetCalculationLog()->clear();
  // Nothing is calculated with a value of the room out of its range; a model chosen by hand
  // stays.
  if (!InputsUsableForCalculation()) {
    if (!GetIUManualSelect()) SetDeviceModel(nullptr);
    return;
  }
  SIndoorRun run;
  run.sys = pParentOU;
  run.outModel = pOutModel;
  run.verbose = bVerbose;
  // The limit of the outdoor model being tried, not of the one a previous run stored.
  run.maxComb = pParentOU ? pParentOU->GetUsedMaxCombination(pOutModel) : 100;
  if (pParentOU) run.te = pParentOU->GetEvaporatingTemp();
  std::unique_ptr<TAir> ownAir;
  if (!pAir) {
    ownAir = CurrentProject ? CurrentProject->CreateAirObject() : std::make_unique<TAir>(0.0);
    pAir = ownAir.get();
  }
  run.air = pAir;
  run.sysFamily = pParentOU ? pParentOU->GetFamily() : -1;

  if (IsNolraIndoorUnit()) {
    if (!pOutModel) {
      if (!GetIUManualSelect()) SetDeviceModel(nullptr);
    } else {
      // The totals of the last round, within the model's range.
      const double maxIx = pOutModel->GetMaxCapIndex(true);
      run.tc = std::min(std::max(nTotCapIxCool, pOutModel->GetCombCapIndex(100)), maxIx);
      run.th = std::min(std::max(nTotCapIxHeat, pOutModel->GetCombCapIndex(100)), maxIx);
      run.series = GetSeries();
      run.family = GetFamily();
      std::vector<Cls_IndoorUnit*> ownCandidates;
      run.candidates = &Candidates(pOutModel, run.series, run.family, run.maxComb, ownCandidates);
      if (GetIUManualSelect()) {
        if (CheckManualModel(run)) return;
      } else if (HasCapacity()) {
        if (SelectAutomaticModel(run)) return;
      }
    }
    CheckDirectHeatRecoveryConnection(run);
  }

  if (!HasError() && TechCoolingAllowed() && GetTechCooling()) {
    Cls_DuvDevicePlacement* dev = GetParentDevice();
    if (!dev || !dynamic_cast<Cls_DuvBSBPlacement*>(dev))
      SetError(ProjectMsg::TechCoolingNeedsBSBox, GetQualifiedName(), QString(), 1);
  }
  if (bVerbose && !HasError()) FillInOtherConstraints();
}

bool Cls_DuvIndPlacement::CheckManualModel(const SIndoorRun& run) {
  // The model as chosen; only a placement without any model gets a candidate.
  CTDbObject* chosen = GetCachedModel();
  const double s = GetSelectedCapIx();
  if (!chosen) {
    for (Cls_IndoorUnit* c : *run.candidates)
      if (c->GetCapIndex() == s) {
        chosen = c;
        break;
      }
    if (!chosen && !run.candidates->empty()) chosen = run.candidates->front();
    if (chosen) SetDeviceModel(chosen);
  }
  auto* model = dynamic_cast<Cls_IndoorUnit*>(chosen);
  if (model && s == 0) {
    SetSelectedCapIx(model->GetCapIndex());
    Update();
  }
  // A model the outdoor model refuses is still logged with what it would give; only a failed
  // capacity look-up ends the run.
  if (!model) {
    SetError(ProjectMsg::NoModelSelected, GetQualifiedName(), QString(), 3);
  } else if (run.sys && !AllowedBy(run.outModel, model)) {
    SetError(ProjectMsg::SeriesCannotConnect, model->GetQualifiedName(),
             run.outModel->GetSeries() + QLatin1Char('/') +
                 Cls_OutdoorDevice::Family2Str(run.outModel->GetFamily()),
             3);
  } else if (model->GetMaxConnRatio() > 0 && model->GetMaxConnRatio() < run.maxComb) {
    SetError(ProjectMsg::MaxRatioOfIndoor, model->GetName(), Num(model->GetMaxConnRatio()), 3);
  } else {
    int err = 0;
    if (CanCool()) {
      CoolingFromOutdoor(run.sys, run.outModel, GetIUCoolIndoorTemp(), GetIUCoolIndoorRH(), run.air,
                         run.tc, err);
      if (SetCapacityCalcError(err, true)) return true;
    }
    if (CanHeat()) {
      HeatingFromOutdoor(run.sys, run.outModel, GetIUHeatIndoorTemp(), run.th, err);
      if (SetCapacityCalcError(err, false)) return true;
    }
  }
  if (run.verbose) FillInVerboseStrings(run.air, run.outModel, run.tc, run.th);
  return false;
}

void Cls_DuvIndPlacement::ShareRoomRequirements(const SIndoorRun& run, double& rs, double& rt,
                                                double& rh) const {
  // A room's load is shared by its providers: the units of this system that are sized already
  // cover theirs, the open ones split the rest, another system's take their part.
  Cls_DuvRoom* room = GetRoom();
  if (!room) return;
  for (bool cooling : {true, false}) {
    const int n = room->NumberOfCapacityProviders(cooling);
    if (n <= 1) continue;
    double coveredA = 0, coveredB = 0;
    int open = 1, foreign = 0;
    for (Cls_DuvIndPlacement* o : room->GetIndoorDevices()->As<Cls_DuvIndPlacement>()) {
      if (!o || o == this || !o->HasCapacity() || !(cooling ? o->CanCool() : o->CanHeat()))
        continue;
      if (run.sys && o->GetTopLevelDevice() == run.sys) {
        const bool covered = cooling
                                 ? (o->v_cachedCapCoolTotal != 0 || o->v_cachedCapCoolSensible != 0)
                                 : o->v_cachedCapHeat != 0;
        if (covered) {
          coveredA += cooling ? o->v_cachedCapCoolSensible : o->v_cachedCapHeat;
          coveredB += cooling ? o->v_cachedCapCoolTotal : 0;
        } else {
          ++open;
        }
      } else {
        ++foreign;
      }
    }
    if (cooling) {
      rs = std::max(0.0, ((n - foreign) * rs / n - coveredA) / open);
      rt = std::max(0.0, ((n - foreign) * rt / n - coveredB) / open);
    } else {
      rh = std::max(0.0, ((n - foreign) * rh / n - coveredA) / open);
    }
  }
}

bool Cls_DuvIndPlacement::SelectAutomaticModel(const SIndoorRun& run) {
  double rs = GetDeviatedCoolCapReqSensible();
  double rt = GetDeviatedCoolCapReqTotal();
  double rh = GetDeviatedHeatCapReq();
  const bool needSensible = rs > 0, needTotal = rt > 0, needHeat = rh > 0;
  ShareRoomRequirements(run, rs, rt, rh);
  // The modes the system's family refuses.
  if (run.sys && rh > 0 && run.sysFamily == 2) {
    SetError(ProjectMsg::CoolingOnlyUnit, GetQualifiedName(), run.outModel->GetName(), 3);
    return true;
  }
  if (run.sys && rh > 0 && run.sysFamily == 0 && GetParentDevice() == run.sys) {
    SetError(ProjectMsg::CoolingOnlyOnHeatRecovery, GetQualifiedName(), run.outModel->GetName(), 3);
    return true;
  }
  if (run.sys && (rt > 0 || rs > 0) && run.sysFamily == 3) {
    SetError(ProjectMsg::HeatingOnlyUnit, GetQualifiedName(), run.outModel->GetName(), 3);
    return true;
  }
  Cls_IndoorUnit* chosen = nullptr;
  if (run.candidates->empty()) {
    SetError(ProjectMsg::NoIndoorForDevice, run.SeriesFamily(), run.outModel->GetName(), 3);
  } else {
    // The outdoor unit's capacity for the system in the modes the unit needs.
    const double t = GetIUCoolIndoorTemp(), h = GetIUCoolIndoorRH();
    int err = 0;
    double qc = CoolingFromOutdoor(run.sys, run.outModel, t, h, run.air, run.tc, err) * v_corrCool;
    if ((needSensible || needTotal) && SetCapacityCalcError(err, true)) return true;
    double qh =
        HeatingFromOutdoor(run.sys, run.outModel, GetIUHeatIndoorTemp(), run.th, err) * v_corrHeat;
    if (needHeat && SetCapacityCalcError(err, false)) return true;
    if (!needSensible && !needTotal) qc = 0;
    if (!needHeat) qh = 0;
    chosen = FirstFittingCandidate(run, {rs, rt, rh, needSensible, needTotal, needHeat, qc, qh});
  }
  SetDeviceModel(chosen);
  if (chosen && run.verbose) FillInVerboseStrings(run.air, run.outModel, run.tc, run.th);
  return false;
}

Cls_IndoorUnit* Cls_DuvIndPlacement::FirstFittingCandidate(const SIndoorRun& run,
                                                           const SIndoorNeeds& need) {
  const double t = GetIUCoolIndoorTemp(), h = GetIUCoolIndoorRH();
  // The room's wet bulb, the same for every candidate.
  const double wetBulb = run.air->ConvertDBRH2WB(t, h);
  const std::vector<Cls_IndoorUnit*>& candidates = *run.candidates;
  Cls_IndoorUnit* chosen = nullptr;
  bool failedTotal = false, failedSensible = false;
  int lastErr = 0;
  for (size_t i = 0; i < candidates.size() && !chosen; ++i) {
    Cls_IndoorUnit* x = candidates[i];
    const bool last = i + 1 == candidates.size();
    failedTotal = failedSensible = false;
    lastErr = 0;
    const double ix = x->GetCapIndex();
    // The unit's share of the outdoor capacity, bounded by what the unit itself gives.
    auto coolCap = [&](int& e) {
      const double share = run.tc > 0 ? ix * need.qc / run.tc : 0;
      return std::min(share, IndoorCoolCapacity(x, run.te, wetBulb, e));
    };
    double c = 0;
    if (need.total) {
      int e = 0;
      c = coolCap(e);
      if (e != 0) {
        lastErr = e;
        if (last && (e == 1 || e == 3))
          SetError(e == 1 ? ProjectMsg::OutsideCoolingRange : ProjectMsg::OutsideCoolingTable,
                   QString(), QString(), 3);
        continue;
      }
      if (c < need.rt) {
        failedTotal = true;
        continue;
      }
      v_cachedCapCoolTotal = c;
    }
    if (need.heat) {
      const double hc = run.th > 0 ? ix * need.qh / run.th : 0;
      if (hc < need.rh) continue;
      v_cachedCapHeat = hc;
    }
    if (!need.sensible) {
      chosen = x;
      break;
    }
    int e = 0;
    c = coolCap(e);
    if (e != 0) {
      lastErr = e;
      continue;
    }
    const double sc = SensibleCapacity(x, c, t, h, *run.air);
    if (sc < need.rs) {
      failedSensible = true;
      continue;
    }
    v_cachedCapCoolSensible = sc;
    chosen = x;
  }
  if (chosen) return chosen;
  // Why none fits: the last candidate's failure.
  ResetCachedCoveredLoads();
  if (lastErr == 0 && !HasError()) {
    if (failedSensible)
      SetError(ProjectMsg::NoIndoorForSensible, run.SeriesFamily(),
               Cls_DuvProject::CapacityStr(need.rs, true), 3);
    else if (failedTotal)
      SetError(ProjectMsg::NoIndoorForTotal, run.SeriesFamily(),
               Cls_DuvProject::CapacityStr(need.rt, true), 3);
    else
      SetError(ProjectMsg::NoIndoorForHeating, run.SeriesFamily(),
               Cls_DuvProject::CapacityStr(need.rh, true), 3);
  } else if (lastErr != 0 && !HasError()) {
    // Any other code of the last candidate is reported as the table gives it.
    SetCapacityCalcError(lastErr, true);
  }
  return nullptr;
}

void Cls_DuvIndPlacement::CheckDirectHeatRecoveryConnection(const SIndoorRun& run) {
  // Units directly on a heat-recovery unit get no heating and, unless the model allows it,
  // no cooling either.
  if (!run.sys || run.sysFamily != 0 || GetParentDevice() != run.sys || HasError()) return;
  if (IsOfClass(Cls_DuvVelantPlacement::kClassIndex)) {
    SetError(ProjectMsg::AirCurtainOnHeatRecovery, QString(), QString(), 3);
  } else if (!IsOfClass(Cls_DuvHydroboxPlacement::kClassIndex) && run.outModel) {
    if (run.outModel->GetMaxCoolingOnlyIU() > 0)
      SetError(ProjectMsg::CoolingOnlyOnHeatRecovery, GetQualifiedName(), run.outModel->GetName(),
               -1);
    else
      SetError(ProjectMsg::NoDirectHeatRecovery, run.outModel->GetName(), QString(), 3);
  }
}

void Cls_DuvIndPlacement::FillInVerboseStrings(TAir* pAir, Cls_OutdoorUnit* pOutModel,
                                               double nTotCapIxCool, double nTotCapIxHeat) {
  auto* model = dynamic_cast<Cls_IndoorUnit*>(GetCachedModel());
  Cls_DuvOutPlacement* sys = GetTopLevelDevice();
  if (!HasCapacity() || !sys || !model || !pOutModel) return;
  QStringList* log = GetCalculationLog();
  const QString ind = QStringLiteral("    ");
  auto line = [](int nMsg, const QStringList& params) { return ProjectText(nMsg, params); };
  const bool water = sys->IsOfClass(Cls_DuvOutPlacementWaterCooled::kClassIndex);
  const double x = model->GetCapIndex();
  std::unique_ptr<TAir> ownAir;
  if (!pAir) {
    ownAir = CurrentProject ? CurrentProject->CreateAirObject() : std::make_unique<TAir>(0.0);
    pAir = ownAir.get();
  }
  if (CanCool()) {
    const double t = GetIUCoolIndoorTemp(), h = GetIUCoolIndoorRH();
    int err = 0;
    const double co = sys->CoolingCapacity(pOutModel, t, h, pAir, nTotCapIxCool, true, err);
    double c = nTotCapIxCool > 0 ? x / nTotCapIxCool * co * v_corrCool : 0;
    log->append(line(ProjectMsg::TotalCoolingFormula, {Cls_DuvProject::CapacityStr(c, true)}));
    if (!water)
      log->append(ind + line(ProjectMsg::OutdoorConditions,
                             {Cls_DuvProject::TemperatureStr(sys->DesignOutdoorTemp(true), true),
                              QStringLiteral("50")}));
    log->append(ind + line(ProjectMsg::IndoorConditions,
                           {Cls_DuvProject::TemperatureStr(t, true), Num(std::round(h))}));
    log->append(ind +
                line(ProjectMsg::OutdoorCoolingCapacity, {Cls_DuvProject::CapacityStr(co, true)}));
    log->append(ind + line(ProjectMsg::OutdoorTotalIndex, {Num(nTotCapIxCool)}));
    log->append(ind + line(ProjectMsg::LengthFactor, {Num(v_corrCool)}));
    if (err == 0) {
      int e = 0;
      const double own = model->GetTCoolCap(sys->GetEvaporatingTemp(), t, h, *pAir, e);
      if (own < c) {
        log->append(
            ind + line(ProjectMsg::OutdoorShareIgnored, {Cls_DuvProject::CapacityStr(c, true),
                                                         Cls_DuvProject::CapacityStr(own, true)}));
        c = own;
      }
    }
    log->append(
        line(ProjectMsg::SensibleCoolingFormula,
             {Cls_DuvProject::CapacityStr(model->CalcSensibleCoolCap(c, t, h, *pAir), true)}));
    log->append(ind + line(ProjectMsg::FanSpeed,
                           {Cls_DuvProject::AirflowStr(model->GetHighFanM3h(), true)}));
    log->append(ind + line(ProjectMsg::BypassFactor, {Num(model->GetHighBypass())}));
  }
  if (CanHeat()) {
    const double t = GetIUHeatIndoorTemp();
    int err = 0;
    double ho = sys->HeatingCapacity(pOutModel, t, nTotCapIxHeat, true, err);
    const double f = water ? 1.0 : pOutModel->CalcFreezeUpCorrection(sys->DesignOutdoorTemp(false));
    if (f != 0) ho /= f;
    const double hc = nTotCapIxHeat > 0 ? x / nTotCapIxHeat * ho * v_corrHeat * f : 0;
    log->append(line(water ? ProjectMsg::HeatingFormula : ProjectMsg::HeatingFormulaFreezeUp,
                     {Cls_DuvProject::CapacityStr(hc, true)}));
    if (!water)
      log->append(ind + line(ProjectMsg::OutdoorConditions,
                             {Cls_DuvProject::TemperatureStr(sys->DesignOutdoorTemp(false), true),
                              QStringLiteral("50")}));
    log->append(ind + line(ProjectMsg::IndoorConditions, {Cls_DuvProject::TemperatureStr(t, true),
                                                          Num(std::round(GetIUHeatIndoorRH()))}));
    log->append(ind +
                line(ProjectMsg::OutdoorHeatingCapacity, {Cls_DuvProject::CapacityStr(ho, true)}));
    log->append(ind + line(ProjectMsg::OutdoorTotalIndex, {Num(nTotCapIxHeat)}));
    log->append(ind + line(ProjectMsg::LengthFactor, {Num(v_corrHeat)}));
    if (!water) log->append(ind + line(ProjectMsg::FreezeUpFactor, {Num(f)}));
  }
}

void Cls_DuvIndPlacement::FillInOtherConstraints() {
  auto* model = dynamic_cast<Cls_IndoorUnit*>(GetCachedModel());
  Cls_DuvOutPlacement* sys = GetTopLevelDevice();
  if (!sys || !model) return;
  QStringList* log = GetCalculationLog();
  if (model->GetMaxConnRatio() > 0)
    log->append(ProjectText(ProjectMsg::MaxRatioWithIndoor, {Num(model->GetMaxConnRatio())}));
  const double mix = sys->IsOfClass(Cls_DuvOutPlacementWaterCooled::kClassIndex)
                         ? model->GetMaxMixWaterPercentage()
                         : model->GetMaxMixAirPercentage();
  if (mix > 0 && mix < 100) log->append(ProjectText(ProjectMsg::MaxMixedShare, {Num(mix)}));
}

double Cls_DuvIndPlacement::GetCapacityRequiredFromOutdoor(bool bCooling, bool bExplicitIndoors,
                                                           TAir* pAir) const {
  if (bExplicitIndoors && !GetUsedForOperationalLoad()) return 0;
  if (IsOtherVentilationDevice()) return bCooling ? GetIUCoolCapReqTotal() : GetIUHeatCapReq();
  if (GetIUManualSelect()) {
    auto* model = dynamic_cast<Cls_IndoorUnit*>(GetCachedModel());
    if (!model) return 0;
    int err = 0;
    if (!bCooling) return model->GetHeatCap(GetIUHeatIndoorTemp(), err);
    std::unique_ptr<TAir> ownAir;
    if (!pAir) {
      ownAir = CurrentProject ? CurrentProject->CreateAirObject() : std::make_unique<TAir>(0.0);
      pAir = ownAir.get();
    }
    const Cls_DuvOutPlacement* sys = GetTopLevelDevice();
    const double te = sys ? sys->GetEvaporatingTemp() : Cls_IndoorUnit::kDefaultTE;
    return model->GetTCoolCap(te, GetIUCoolIndoorTemp(), GetIUCoolIndoorRH(), *pAir, err);
  }
  // An automatically selected unit asks of its outdoor unit what its room asks of it, with
  // the project's tolerance (the revised requirement of older files where one was stored).
  if (bCooling) {
    const double revised = GetCoolCapReqTotalRevised();
    return revised > 0 ? revised : GetDeviatedCoolCapReqTotal();
  }
  const double stored = GetHeatCapReq();
  return stored > 0 ? stored : GetDeviatedHeatCapReq();
}
