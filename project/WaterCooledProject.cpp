/*
 * Adds the water side to a project and its outdoor systems. The project holds the entering water
 * temperatures and the glycol, the system holds its water flow rate, and the capacity, power-input
 * and leaving-water methods feed these to the catalogue model. Capacities and power inputs are
 * then corrected for glycol. The systems reach the shared values through Current(), so their
 * results depend on which project is current. Limits on the water side are checked after the base
 * calculation, and the strainer lookup decides on the extra material line, the diagram note and
 * the pressure drop.
 */
#include "project/WaterCooledProject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "base/BaseMsg.h"
#include "base/TAir.h"
#include "catalog/Glycol.h"
#include "catalog/IndoorUnit.h"
#include "catalog/ModuleCombination.h"
#include "catalog/WaterCooled.h"
#include "db/BaseFactory.h"
#include "project/IndPlacement.h"
#include "project/Preferences.h"
#include "project/ProjectMessages.h"
#include "project/ReportServices.h"

namespace {

// Labels the strainer line made for the material list and also identifies a chosen strainer in
// UsedStrainer.
constexpr int kStrainerOptionType = 3;

// Whether a mode is asked of a system that cannot run in it.
bool ModeExcluded(int nFamily, bool bCooling) {
  // Family 2 is refused heating and family 3 is refused cooling; other families pass in both
  // modes.
  return (nFamily == 2 && !bCooling) || (nFamily == 3 && bCooling);
}

// The glycol factor of the current project: capacity or power-input correction of its glycol
// at its percentage; 1 without a glycol.
double GlycolFactor(bool bCapacity) {
  // Also 1 when no water-cooled project is current, so callers can multiply without a test. A
  // factor of 0.95 turns a capacity of 100 into 95.
  Cls_DuvProjectWaterCooled* p = Cls_DuvProjectWaterCooled::Current();
  Cls_Glycol* g = p ? p->UsedGlycol() : nullptr;
  if (!g) return 1;
  return bCapacity ? g->GetCapCorrection(p->GetGlycolPercentage())
                   : g->GetPICorrection(p->GetGlycolPercentage());
}

Cls_OutdoorUnitWaterCooled* WaterUnit(Cls_OutdoorUnit* pModel) {
  // A null model gives null as well, so the callers cover a missing model and one of another kind
  // with a single test.
  return dynamic_cast<Cls_OutdoorUnitWaterCooled*>(pModel);
}

// Capacity look-ups never use less than the model's 100 % index.
double UsedCapIndex(Cls_OutdoorUnit* pModel, double nTotCapIndex) {
  // With a 100 % index of 200, a total of 150 is looked up as 200 and a total of 260 stays 260.
  // The model must not be null.
  return std::max(nTotCapIndex, pModel->GetCombCapIndex(100));
}

// The lowest non-zero maximum entering water temperature of the fresh-air units below pDev.
void LowestMaxInletTemp(const Cls_DuvDevicePlacement* pDev, double& nLowest, bool& bFound) {
  // The caller starts nLowest above any real limit and bFound at false; both carry through the
  // whole recursion.
  for (const Cls_DuvDevicePlacement* c :
       pDev->GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    if (c->IsOfClass(Cls_DuvQelPlacement::kClassIndex)) {
      const auto* iu = dynamic_cast<const Cls_IndoorUnit*>(c->GetCachedModel());
      // A maximum of 0 means the unit states no limit. Without this test it would become the
      // lowest value and make the check fail for nearly any water temperature.
      if (iu && iu->GetMaxInletWaterTemp() != 0) {
        nLowest = std::min(nLowest, iu->GetMaxInletWaterTemp());
        bFound = true;
      }
    }
    // Goes down below every device, whatever its kind, so units behind boxes and joints are
    // reached.
    LowestMaxInletTemp(c, nLowest, bFound);
  }
}

}  // namespace

// --- The project ---

Cls_DuvProjectWaterCooled* Cls_DuvProjectWaterCooled::Current() {
  // Null when there is no current project or it is of another kind; the callers have to handle
  // that.
  return dynamic_cast<Cls_DuvProjectWaterCooled*>(CurrentProject);
}

void Cls_DuvProjectWaterCooled::RetrievePreferences() {
  Cls_DuvProject::RetrievePreferences();
  const SPreferenceValues& p = CTPreferences::Values();
  SetCoolInletWaterTemp(p.ouCoolInletT);
  SetHeatInletWaterTemp(p.ouHeatInletT);
  SetGlycolPercentage(p.ouGlycolPerc);
  // The preferred glycol is taken over only if there is a factory, the reference is valid and the
  // object really is a glycol. Otherwise the glycol stays as it was after the base call. The
  // created object lives only to the end of this block.
  if (CTBaseFactory* f = GetFactory(); f && IsValidClassRef(p.glycolClsID, p.glycolObjID)) {
    std::unique_ptr<CTDbObject> g = f->SafeCreateObject(p.glycolClsID, p.glycolObjID);
    if (dynamic_cast<Cls_Glycol*>(g.get())) SetGlycol(g.get());
  }
}

void Cls_DuvProjectWaterCooled::StorePreferences() {
  // A reference to the shared preferences, so the assignments take effect at once. They come
  // before the base call, the reverse of RetrievePreferences, so the water values are in place
  // when the base stores its own.
  SPreferenceValues& p = CTPreferences::Values();
  p.ouCoolInletT = GetCoolInletWaterTemp();
  p.ouHeatInletT = GetHeatInletWaterTemp();
  p.ouGlycolPerc = GetGlycolPercentage();
  GetRefValues(DuvProjectFld::Glycol_CLS_REF, p.glycolClsID, p.glycolObjID);
  Cls_DuvProject::StorePreferences();
}

std::unique_ptr<ObjectList> Cls_DuvProjectWaterCooled::WaterCooledSystemsOf(
    const ObjectList* pSystems) {
  // A null input gives an empty list, never null, so the report methods can dereference the result
  // directly.
  auto lst = std::make_unique<ObjectList>();
  if (pSystems)
    for (CTDbObject* o : pSystems->As<CTDbObject>())
      if (dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(o)) lst->Add(o);
  return lst;
}

void Cls_DuvProjectWaterCooled::AddAdditionalMaterial(const ObjectList* pSystems,
                                                      ObjectList* pMatLst) const {
  Cls_DuvProject::AddAdditionalMaterial(pSystems, pMatLst);
  if (!pMatLst) return;
  // The cache is filled on first use; the material list never changes the project.
  ObjectList* cache = const_cast<Cls_DuvProjectWaterCooled*>(this)->GetCachedDevicePlacementList();
  Cls_OutOption* strainer = nullptr;  // one line for the whole list, owned by it
  for (CTDbObject* o : cache->As<CTDbObject>()) {
    auto* sys = dynamic_cast<Cls_DuvOutPlacementWaterCooled*>(o);
    // Without a given list every water-cooled system of the project counts. The report methods
    // differ here: for them a null list means no systems.
    if (!sys || (pSystems && !pSystems->Contains(sys))) continue;
    auto* model = dynamic_cast<Cls_OutdoorUnit*>(sys->GetCachedModel());
    // A system that already has a strainer among its used options needs no field-supplied one, and
    // without a model its modules cannot be counted.
    if (!model || sys->UsedStrainer()) continue;
    if (!strainer) {
      // Made at the first system that needs it, so a project with strainers everywhere creates no
      // object. Later systems reuse it.
      strainer = new Cls_OutOption(0, GetFactory());
      strainer->SetName(TBaseMsg::GetUnicodeString(ProjectMsg::Strainer));
      strainer->SetDescription(TBaseMsg::GetUnicodeString(ProjectMsg::StrainerFieldSupply));
      strainer->SetType(kStrainerOptionType);
    }
    // One strainer per module: a combination of three counts 3, and a model without sub-units
    // counts as one.
    const int modules = std::max(1, static_cast<int>(model->GetSubUnits().Count()));
    AddToMaterialList(pMatLst, strainer, nullptr, true, true, modules);
  }
}

void Cls_DuvProjectWaterCooled::FillDocTableForOutdoorReportPart1(CTDocTable* pDocTab,
                                                                  const ObjectList* pSystems) {
  IReportServices* s = ReportServices();
  if (!pDocTab || !s) return;
  // The filtered list is a temporary that lives until this call returns.
  s->FillDocTableForOutdoorReportPartWC(*this, *pDocTab, *WaterCooledSystemsOf(pSystems));
}

void Cls_DuvProjectWaterCooled::FillDocTableForOutdoorAbbrev(CTDocTable* pDocTab,
                                                             const ObjectList* pSystems) {
  IReportServices* s = ReportServices();
  if (!pDocTab || !s) return;
  s->FillDocTableForOutdoorAbbrevWC(*this, *pDocTab, *WaterCooledSystemsOf(pSystems));
}

// --- The system ---

double Cls_DuvOutPlacementWaterCooled::InletWaterTemp(bool bForCooling) {
  // Without a water-cooled project the temperature is 0, which the callers cannot tell from a real
  // 0 °C.
  Cls_DuvProjectWaterCooled* p = Cls_DuvProjectWaterCooled::Current();
  if (!p) return 0;
  return bForCooling ? p->GetCoolInletWaterTemp() : p->GetHeatInletWaterTemp();
}

void Cls_DuvOutPlacementWaterCooled::RetrieveDevicePreferences() {
  Cls_DuvOutPlacement::RetrieveDevicePreferences();
  // The flow rate belongs to the system, while water temperatures and glycol are set for the whole
  // project.
  SetWfr(CTPreferences::Values().ouWFR);
}

void Cls_DuvOutPlacementWaterCooled::StoreDevicePreferences() {
  CTPreferences::Values().ouWFR = GetWfr();
  Cls_DuvOutPlacement::StoreDevicePreferences();
}

void Cls_DuvOutPlacementWaterCooled::CalculateOutdoorDevice(ObjectList* pAllOutModels,
                                                            IMessageList* pLvwPipErrors,
                                                            bool bVerbose) {
  // The base calculation goes first because the water check looks at its error state and at the
  // model and piping it leaves behind.
  Cls_DuvOutPlacement::CalculateOutdoorDevice(pAllOutModels, pLvwPipErrors, bVerbose);
  CheckWaterSide();
}

void Cls_DuvOutPlacementWaterCooled::CheckWaterSide() {
  // An earlier error stands and is not overwritten; likewise a temperature error below ends the
  // check, so at most one water-side error is set.
  if (HasError()) return;
  if (CheckMaxInletWaterTemp()) return;
  // CheckGeothermalLimits tests these conditions again; here they avoid working out the longest
  // equivalent length for a system that has no such limit.
  if (GetSubClass() == 1 && GetPipingHeightDiff() != 0 &&
      WaterUnit(dynamic_cast<Cls_OutdoorUnit*>(GetCachedModel())))
    CheckGeothermalLimits(CalculateMaxEqLenExact());
}

bool Cls_DuvOutPlacementWaterCooled::CheckMaxInletWaterTemp() {
  // A start value above any real temperature, so the first limit found replaces it.
  double lowest = static_cast<double>(INT_MAX);
  bool found = false;
  LowestMaxInletTemp(this, lowest, found);
  // Compares the cooling temperature, and reaching the limit is allowed. With units limited to 45
  // and 40, water at 42 is an error and water at 40 is not.
  if (!found || InletWaterTemp(true) <= lowest) return false;
  SetError(ProjectMsg::MaxInletWaterTemp, Cls_DuvProject::TemperatureStr(lowest, true), QString(),
           3);
  return true;
}

bool Cls_DuvOutPlacementWaterCooled::CheckGeothermalLimits(double nMaxEqLen) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(dynamic_cast<Cls_OutdoorUnit*>(GetCachedModel()));
  // The sign tells which end is higher, but the limit depends on the distance alone.
  const double height = std::fabs(GetPipingHeightDiff());
  if (!unit || GetSubClass() != 1 || height == 0) return false;
  const double inlet = InletWaterTemp(true);
  // The answer has three meanings: 0 rules out this height at this water temperature,
  // kNoPipeLengthLimit sets no bound, and any other value is the longest equivalent length
  // allowed. With a limit of 120, a length of 120 passes and 130 is an error.
  const double limit = unit->GetGeoCorrection(inlet, height);
  const QString h = Cls_DuvProject::LengthStr(height, true);
  const QString t = Cls_DuvProject::TemperatureStr(inlet, true);
  QString text;
  if (limit == 0)
    text = ProjectText(ProjectMsg::GeothermalHeight, {h, t});
  else if (limit != Cls_OutdoorUnitWaterCooled::kNoPipeLengthLimit && nMaxEqLen > limit)
    text = ProjectText(
        ProjectMsg::GeothermalLength,
        {h, t, Cls_DuvProject::LengthStr(nMaxEqLen, true), Cls_DuvProject::LengthStr(limit, true)});
  if (text.isEmpty()) return false;
  // A ready text: the message that joins its parameters.
  SetError(TBaseMsg::msgJoinedParams, text, QString(), 2);
  return true;
}

// --- Water-side capacities and power inputs ---

double Cls_DuvOutPlacementWaterCooled::CoolingCapacityAt(Cls_OutdoorUnit* pModel, double,
                                                         double nIndoorTemp, double nIndoorRH,
                                                         TAir* pAir, double nTotCapIndex,
                                                         bool bInTableValues, int& nErrCode) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(pModel);
  if (!unit) return 0;
  // The unnamed double parameter is ignored here and in the related methods; the entering water
  // temperature takes its place. The index is raised to at least the 100 % index before the
  // look-up, and the glycol factor is applied to what the look-up returns.
  return unit->CalcUsedCoolCap(GetEvaporatingTemp(), nIndoorTemp, nIndoorRH, InletWaterTemp(true),
                               GetWfr(), pAir, UsedCapIndex(unit, nTotCapIndex), bInTableValues,
                               nErrCode) *
         GlycolFactor(true);
}

double Cls_DuvOutPlacementWaterCooled::HeatingCapacityAt(Cls_OutdoorUnit* pModel, double,
                                                         double nIndoorTemp, double nTotCapIndex,
                                                         bool bInTableValues, int& nErrCode) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(pModel);
  if (!unit) return 0;
  // Heating takes neither evaporating temperature nor humidity, and uses the heating water
  // temperature.
  return unit->CalcUsedHeatCap(nIndoorTemp, InletWaterTemp(false), GetWfr(),
                               UsedCapIndex(unit, nTotCapIndex), bInTableValues, nErrCode) *
         GlycolFactor(true);
}

double Cls_DuvOutPlacementWaterCooled::CoolingPIAt(Cls_OutdoorUnit* pModel, double,
                                                   double nIndoorTemp, double nIndoorRH, TAir* pAir,
                                                   double nTotCapIndex) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(pModel);
  if (!unit) return 0;
  // Unlike the capacity look-up, this passes the index as it comes, without raising it to the 100
  // % index. The correction is the one for power input, not the one for capacity.
  return unit->CalcWaterPIForCoolCapIx(GetEvaporatingTemp(), nIndoorTemp, nIndoorRH,
                                       InletWaterTemp(true), GetWfr(), pAir, nTotCapIndex, false) *
         GlycolFactor(false);
}

double Cls_DuvOutPlacementWaterCooled::CoolingPIForCapAt(Cls_OutdoorUnit* pModel, double,
                                                         double nIndoorTemp, double nIndoorRH,
                                                         TAir* pAir, double nCapUsed) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(pModel);
  if (!unit) return 0;
  // Starts from the capacity delivered where CoolingPIAt starts from an index; the water
  // conditions and the glycol correction are the same.
  return unit->CalcWaterPIForCoolCap(GetEvaporatingTemp(), nCapUsed, nIndoorTemp, nIndoorRH,
                                     InletWaterTemp(true), GetWfr(), pAir, false) *
         GlycolFactor(false);
}

double Cls_DuvOutPlacementWaterCooled::HeatingPIAt(Cls_OutdoorUnit* pModel, double,
                                                   double nIndoorTemp, double nTotCapIndex) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(pModel);
  if (!unit) return 0;
  // The heating counterpart of CoolingPIAt: heating water temperature, unraised index, power-input
  // correction.
  return unit->CalcWaterPIForHeatCapIx(nIndoorTemp, InletWaterTemp(false), GetWfr(), nTotCapIndex,
                                       false) *
         GlycolFactor(false);
}

double Cls_DuvOutPlacementWaterCooled::HeatingPIForCapAt(Cls_OutdoorUnit* pModel, double,
                                                         double nIndoorTemp, double nCapUsed) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(pModel);
  if (!unit) return 0;
  // As CoolingPIForCapAt, but for a heating capacity.
  return unit->CalcWaterPIForHeatCap(nCapUsed, nIndoorTemp, InletWaterTemp(false), GetWfr(),
                                     false) *
         GlycolFactor(false);
}

double Cls_DuvOutPlacementWaterCooled::MaxMixAirPercentageOf(const CTDbObject* pIndoorModel) const {
  const auto* iu = dynamic_cast<const Cls_IndoorUnit*>(pIndoorModel);
  // A model that is not an indoor unit gives INT_MAX, which works as no limit when the smallest
  // percentage is sought.
  return iu ? iu->GetMaxMixWaterPercentage() : static_cast<double>(INT_MAX);
}

// --- Leaving water ---

double Cls_DuvOutPlacementWaterCooled::CalculateOutletT(Cls_OutdoorUnit* pModel, bool bForCooling) {
  // Gives 0 for a mode the family cannot run in, before any indoor conditions are gathered.
  if (!pModel || ModeExcluded(GetFamily(), bForCooling)) return 0;
  double index = 0, temp = 0, rh = 0;
  // Fills index, temperature and humidity by reference for the asked mode; heating then leaves the
  // humidity unused.
  ConfigurationForCapCalc(bForCooling, index, temp, rh);
  if (!bForCooling) return HeatingOutletT(pModel, temp, index);
  // A local object that the cooling look-up needs as an argument; whatever it holds afterwards is
  // dropped.
  TAir air(0.0);
  return CoolingOutletT(pModel, temp, rh, &air, index);
}

double Cls_DuvOutPlacementWaterCooled::CoolingOutletT(Cls_OutdoorUnit* pModel, double nIndoorTemp,
                                                      double nIndoorRH, TAir* pAir,
                                                      double nTotCapIndex) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(pModel);
  if (!unit) return 0;
  // No glycol factor here: it corrects capacities and power inputs, while this result is a
  // temperature.
  return unit->CalcCoolOutletTemp(GetEvaporatingTemp(), nIndoorTemp, nIndoorRH,
                                  InletWaterTemp(true), GetWfr(), pAir, nTotCapIndex, true);
}

double Cls_DuvOutPlacementWaterCooled::HeatingOutletT(Cls_OutdoorUnit* pModel, double nIndoorTemp,
                                                      double nTotCapIndex) {
  Cls_OutdoorUnitWaterCooled* unit = WaterUnit(pModel);
  if (!unit) return 0;
  // Takes the index as given and the heating water temperature, and is left uncorrected like the
  // cooling result.
  return unit->CalcHeatOutletTemp(nIndoorTemp, InletWaterTemp(false), GetWfr(), nTotCapIndex, true);
}

// --- Strainer ---

void Cls_DuvOutPlacementWaterCooled::AddPipingDiagramExtraInfo(CTDocTable* pDocTab,
                                                               CTDocOutput* pDocOut) {
  Cls_DuvOutPlacement::AddPipingDiagramExtraInfo(pDocTab, pDocOut);
  IReportServices* s = ReportServices();
  // The note is for systems without a chosen strainer, the same condition that puts the extra line
  // on the material list.
  if (!pDocTab || !pDocOut || !s || UsedStrainer()) return;
  s->WriteStrainerNote(*pDocTab, *pDocOut);
}

// Null means there is no model yet or no strainer among the used options; callers treat both
// alike.
Cls_DeviceOption* Cls_DuvOutPlacementWaterCooled::UsedStrainer() {
  CTDbObject* model = GetCachedModel();
  if (!model) return nullptr;
  std::unique_ptr<ObjectList> used = GetUsedOptions(model, true, !GetPrefOptionsAssigned());
  Cls_DeviceOption* found = nullptr;
  for (CTDbObject* u : used->As<CTDbObject>()) {
    auto* o = dynamic_cast<Cls_DeviceOption*>(OptionOf(u));
    // The type number is compared only for outdoor options, since another option class could use
    // the same number for something else. The first match ends the search.
    if (o && o->IsOfClass(Cls_OutOption::kClassIndex) && o->GetType() == kStrainerOptionType) {
      found = o;
      break;
    }
  }
  ObjectList::ReleaseList(used);
  return found;
}

double Cls_DuvOutPlacementWaterCooled::StrainerPressureDrop() {
  Cls_DeviceOption* strainer = UsedStrainer();
  // The drop is 0 without a strainer and also when no curve refers to it.
  if (!strainer) return 0;
  std::unique_ptr<ObjectList> curves =
      CTDbObject::GetAllRecordsOf(Cls_StrainerPressureDrop::ClassIndex(), true, GetFactory());
  double drop = 0;
  for (auto* c : curves->As<Cls_StrainerPressureDrop>()) {
    int cls = 0, obj = 0;
    c->GetRefValues(StrainerPressureDropFld::OutOption_CLS_REF, cls, obj);
    // Both parts of the reference must match, because an ID identifies a record only within its
    // table.
    if (cls == strainer->TableIndex() && obj == strainer->GetID()) {
      // Evaluated at this system's flow rate while the curve is still at hand; the break leads to
      // the release below, so a match does not skip it.
      drop = c->GetPressureDrop(GetWfr());
      break;
    }
  }
  ObjectList::ReleaseList(curves);
  return drop;
}
