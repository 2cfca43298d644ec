/*
 * Implements the outdoor unit's placement, the root of a tree of connected devices. It moves
 * settings between the placement and the preferences, checks the design inputs against their
 * limits, and keeps the stored options for a large height difference in step with the model and
 * the entered height. SystemOK walks the device tree for the worst error level. The piping methods
 * hand their work to the service that PipingServices() answers; without one, some fall back on the
 * device tree or the placement's own members, and the others do nothing or answer nullptr.
 */
#include "project/OutPlacement.h"

#include <algorithm>
#include <cmath>

#include "catalog/CatalogText.h"
#include "catalog/DeviceOption.h"
#include "catalog/OutdoorUnit.h"
#include "db/BaseFactory.h"
#include "project/IndPlacement.h"
#include "project/PipingServices.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectDialogs.h"
#include "project/ProjectMessages.h"
#include "project/Room.h"
#include "project/WaterCooledProject.h"

// The placement owns its list of piping nodes, so it must be released here.
Cls_DuvOutPlacement::~Cls_DuvOutPlacement() { ObjectList::ReleaseList(v_pipingNodes); }

// Appends the connected capacity as a percentage of the model's capacity index at 100 %: a total
// of 260 against 200 gives 260 * 100 / 200, shown as " - 130%". Without a model, or when either
// index is 0, the base name stands alone, which also avoids a division by zero.
QString Cls_DuvOutPlacement::GetDescriptiveName() const {
  QString s = Cls_DuvDevicePlacement::GetDescriptiveName();
  const double total = GetTotalCapIxToDisplay();
  auto* model = dynamic_cast<Cls_OutdoorUnit*>(GetCachedModel());
  if (total != 0 && model) {
    const double at100 = model->GetCombCapIndex(100);
    if (at100 != 0)
      s += QStringLiteral(" - ") + QString::number(std::nearbyint(total * 100 / at100), 'f', 0) +
           QLatin1Char('%');
  }
  return s;
}

QString Cls_DuvOutPlacement::GetQualifier() const { return ProjectText(CatalogMsg::OutdoorUnit); }

// pExtraData must point to a Cls_DuvProject or be null, because the cast from void* checks
// nothing. The answer is true only when the dialog returns 1 and was not opened read-only, so a
// read-only view never counts as a change.
bool Cls_DuvOutPlacement::Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) {
  SPlacementDialogRequest req;
  req.kind = IsOfClass(Cls_DuvOutPlacementWaterCooled::kClassIndex)
                 ? EPlacementDialog::OutPlacementWaterCooled
                 : EPlacementDialog::OutPlacement;
  req.owner = AOwner;
  req.placement = this;
  req.readOnly = bReadOnly;
  req.project = static_cast<Cls_DuvProject*>(pExtraData);
  return ::ExecutePlacementDialog(req) == 1 && !bReadOnly;
}

QString Cls_DuvOutPlacement::UniqueNamePfx() const { return CTPreferences::Values().dftPfxOU; }

void Cls_DuvOutPlacement::RetrieveDevicePreferences() {
  Cls_DuvDevicePlacement::RetrieveDevicePreferences();
  const SPreferenceValues& p = CTPreferences::Values();
  // A non-zero subclass has its own remembered series and family. StoreDevicePreferences makes the
  // same split, and the two must stay in step or one kind of unit would pick up the other's
  // defaults.
  if (GetSubClass() != 0) {
    SetSeries(p.ouSeriesAlt);
    SetFamily(p.ouFamilyAlt);
  } else {
    SetSeries(p.ouSeries);
    SetFamily(p.ouFamily);
  }
  SetSelCombination(p.ouCombPerc);
  SetPipingLength(p.ouPipingLength);
  SetDistBranchToIndoors(p.ouMaxDistToIU);
  SetManualLengths(p.ouManualLengths);
  SetCoolOutdoorTemp(p.coolOutTemp);
  SetCoolOutdoorRH(p.coolOutRH);
  SetHeatOutdoorTemp(p.heatOutTemp);
  SetHeatOutdoorRH(p.heatOutRH);
}

void Cls_DuvOutPlacement::StoreDevicePreferences() {
  SPreferenceValues& p = CTPreferences::Values();
  if (GetSubClass() != 0) {
    p.ouSeriesAlt = GetSeries();
    p.ouFamilyAlt = GetFamily();
  } else {
    p.ouSeries = GetSeries();
    p.ouFamily = GetFamily();
  }
  p.ouCombPerc = GetSelCombination();
  p.ouPipingLength = GetPipingLength();
  p.ouMaxDistToIU = GetDistBranchToIndoors();
  p.ouManualLengths = GetManualLengths();
  Cls_DuvProject* project = CurrentProject;
  // With a project open, the temperatures remembered are the project's design temperatures for
  // this unit, which need not be the placement's own. The humidities are taken from the placement
  // in both cases.
  p.coolOutTemp = project ? project->GetOutdoorDesignTempCooling(this) : GetCoolOutdoorTemp();
  p.coolOutRH = GetCoolOutdoorRH();
  p.heatOutTemp = project ? project->GetOutdoorDesignTempHeating(this) : GetHeatOutdoorTemp();
  p.heatOutRH = GetHeatOutdoorRH();
  Cls_DuvDevicePlacement::StoreDevicePreferences();
}

// Adds a problem for each value outside its range, under the field's name. DesignConditionsUsable
// relies on this list alone, so a check added here also decides whether the unit's conditions
// count as usable.
void Cls_DuvOutPlacement::CollectInputProblems(CTInputProblems& problems) const {
  using namespace DesignLimits;
  const QString owner = GetName();
  CheckRange(problems, owner, "CoolOutdoorTemp", ProjectMsg::OutdoorCoolingTemp,
             GetCoolOutdoorTemp(), kCoolOutdoorTempMin, kCoolOutdoorTempMax);
  CheckRange(problems, owner, "CoolOutdoorRH", 0, GetCoolOutdoorRH(), kOutdoorRHMin, kOutdoorRHMax);
  CheckRange(problems, owner, "HeatOutdoorTemp", ProjectMsg::OutdoorHeatingTemp,
             GetHeatOutdoorTemp(), kHeatOutdoorTempMin, kHeatOutdoorTempMax);
  CheckRange(problems, owner, "HeatOutdoorRH", 0, GetHeatOutdoorRH(), kOutdoorRHMin, kOutdoorRHMax);
  // -273 stands for the unit's default evaporating temperature.
  if (GetEvaporatingTemp() != -273)
    CheckRange(problems, owner, "EvaporatingTemp", 0, GetEvaporatingTemp(), kAbsoluteZero,
               kPhysicalTempMax);
  CheckRange(problems, owner, "PipingLength", ProjectMsg::LargestIndoorDistance, GetPipingLength(),
             kPipingLengthMin, kPipingLengthMax);
  CheckRange(problems, owner, "DistBranchToIndoors", 0, GetDistBranchToIndoors(), kPipingLengthMin,
             kPipingLengthMax);
  CheckRange(problems, owner, "PipingHeightDiff", ProjectMsg::HeightDifference,
             GetPipingHeightDiff(), kHeightDiffMin, kHeightDiffMax);
  CheckRange(problems, owner, "DistToFuncUnit", 0, GetDistToFuncUnit(), kPipingLengthMin,
             kPipingLengthMax);
  CheckRange(problems, owner, "SelCombination", 0, GetSelCombination(), kSelCombinationMin,
             kSelCombinationMax);
}

bool Cls_DuvOutPlacement::DesignConditionsUsable() const {
  CTInputProblems problems;
  CollectInputProblems(problems);
  return problems.isEmpty();
}

namespace {

constexpr int kOutOption = 120;
constexpr int kLargeHeightDifference = 4;

// Null and objects of other classes answer false, so callers can pass the result of a look-up
// without testing it first.
bool IsLargeHeightDiffOption(const CTDbObject* pOption) {
  const auto* o = dynamic_cast<const Cls_DeviceOption*>(pOption);
  return o && o->IsOfClass(kOutOption) && o->GetType() == kLargeHeightDifference;
}

}  // namespace

// Besides reading, this brings the stored options up to date: large height difference options that
// no longer apply are removed from the database and missing ones are inserted, whatever the two
// flags say. For a pModel that is not an outdoor unit the base list is returned untouched.
std::unique_ptr<ObjectList> Cls_DuvOutPlacement::GetUsedOptions(CTDbObject* pModel,
                                                                bool bAddRequired,
                                                                bool bAddPreferred) {
  std::unique_ptr<ObjectList> used =
      Cls_DuvDevicePlacement::GetUsedOptions(pModel, bAddRequired, bAddPreferred);
  auto* unit = dynamic_cast<Cls_OutdoorUnit*>(pModel);
  if (!unit) return used;
  const double limit = unit->GetHeightDiffSizeUpMainOUAbove();
  // The comparison is strict: with a limit of 50 m a height difference of 60 m needs the option
  // and one of 50 m does not. A limit of 0 switches the option off, as does a model without a
  // size-up diameter for the main pipe.
  const bool wanted = GetPipingHeightDiff() > 0 && limit != 0 && limit < GetPipingHeightDiff() &&
                      unit->HasSizeUpDiameterForMainPipe();
  // The offered ones: the type-4 options of the model's combinations, in their order.
  std::vector<CTDbObject*> offered;
  if (wanted) {
    std::unique_ptr<ObjectList> combos = unit->GetAllDevOptCombination();
    if (combos) {
      for (CTDbObject* c : combos->As<CTDbObject>()) {
        int cls = 0, obj = 0;
        c->GetRefValues(DevOptCombinationFld::DeviceOption_CLS_REF, cls, obj);
        CTBaseFactory* f = GetFactory();
        CTDbObject* o = f && IsValidClassRef(cls, obj) ? f->GetCachedObject(cls, obj) : nullptr;
        // Several combinations can refer to the same option, so each is collected once. The
        // pointers come from the factory's cache, not from the combinations released below.
        if (IsLargeHeightDiffOption(o) &&
            std::find(offered.begin(), offered.end(), o) == offered.end())
          offered.push_back(o);
      }
      ObjectList::ReleaseList(combos);
    }
  }
  std::vector<CTDbObject*> present;
  // Runs backwards so that deleting entry i does not shift the entries still to be visited.
  for (int i = used->Count() - 1; i >= 0; --i) {
    auto* u = used->ItemAs<CTDbObject>(i);
    CTDbObject* o = OptionOf(u);
    if (!IsLargeHeightDiffOption(o)) continue;
    if (wanted && std::find(offered.begin(), offered.end(), o) != offered.end()) {
      present.push_back(o);
      continue;
    }
    // Three separate steps: the stored record goes, then the object, then its entry in the list,
    // which does not free anything itself.
    u->Remove();
    delete u;
    used->Delete(i);
  }
  // Inserts just what is lacking: with A and B offered and A present, only B gets a record. Both
  // references are set before Insert so that they are written with it.
  for (CTDbObject* o : offered) {
    if (std::find(present.begin(), present.end(), o) != present.end()) continue;
    auto uo = std::make_unique<Cls_DuvUsedOption>(0, GetFactory());
    uo->SetDeviceOption(o);
    uo->SetDuvDevicePlacement(this);
    uo->Insert();
    used->Add(uo.release());
  }
  return used;
}

// Splits the list from GetUsedOptions, with that method's effect on the stored records: matching
// entries move to the result and the rest are freed. The old list is then emptied because its
// pointers are either deleted or held by the result.
std::unique_ptr<ObjectList> Cls_DuvOutPlacement::GetSelectedLargeHeightDiffOptions() {
  std::unique_ptr<ObjectList> used = GetUsedOptions(GetCachedModel(), false, false);
  auto result = std::make_unique<ObjectList>();
  for (CTObject* u : *used) {
    if (IsLargeHeightDiffOption(OptionOf(static_cast<CTDbObject*>(u))))
      result->Add(u);
    else
      delete u;
  }
  used->Clear();
  return result;
}

namespace {

// Answers the highest error level in the subtree, with negative levels counted as 0. A device that
// needs a model but has none answers 3 at once, without a look at the devices below it.
int WorstLevel(const Cls_DuvDevicePlacement* p) {
  if (p->NeedsModel() && !p->GetCachedModel()) return 3;
  int worst = std::max(0, p->GetErrorLevel());
  for (const Cls_DuvDevicePlacement* c : p->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
    if (c) worst = std::max(worst, WorstLevel(c));
  return worst;
}

}  // namespace

// A unit with nothing connected is not OK at any level. With a worst level of 2 in the tree,
// SystemOK(2) is true and SystemOK(1) false. ValidateManualLengths asks for level 2 before setting
// its own error, so it does not overwrite a worse one.
bool Cls_DuvOutPlacement::SystemOK(int nForErrorLevel) const {
  if (v_connectedDevices.IsEmpty()) return false;
  return WorstLevel(this) <= nForErrorLevel;
}

double Cls_DuvOutPlacement::GetUsedMaxCombination() {
  return GetUsedMaxCombination(dynamic_cast<Cls_OutdoorUnit*>(GetCachedModel()));
}

// The lower of the selected percentage and the model's maximum: 130 selected with a maximum of 120
// gives 120. Without a model the selection stands as it is.
double Cls_DuvOutPlacement::GetUsedMaxCombination(Cls_OutdoorUnit* pModel) const {
  double n = GetSelCombination();
  if (pModel) n = std::min(n, pModel->GetMaxCombination(Cls_DuvProject::GetHighCombPercAllowed()));
  return n;
}

// --- The piping services ---

void Cls_DuvOutPlacement::LinkIntoDeviceTree(Cls_DuvDevicePlacement* pDev,
                                             Cls_DuvDevicePlacement* pParent,
                                             Cls_DuvDevicePlacement* pBeforeSibling) {
  // Hanging a device below itself or one of its own descendants would close a loop, and recursive
  // walks such as WorstLevel would not end.
  if (!pDev || !pParent || pDev->IsSelfOrAncestorOf(pParent)) return;
  if (Cls_DuvDevicePlacement* old = pDev->GetImmediateParent()) {
    const int ix = old->GetConnectedDevices()->IndexOf(pDev);
    if (ix >= 0) old->GetConnectedDevices()->Delete(ix);
    // When the device only moves within the same parent, the renumbering at the end covers it.
    if (old != pParent) old->RenumberConnectedDevices();
  }
  pDev->SetImmediateParent(pParent);
  pDev->SetDuvDevicePlacement(pParent);
  ObjectList* list = pParent->GetConnectedDevices();
  // The position is looked up after the removal above, which may have shifted it. Moving A before
  // C in A, B, C leaves B, C, so C is at 1 and the result is B, A, C. A sibling not in this
  // parent's list means the device is appended.
  const int at = pBeforeSibling ? list->IndexOf(pBeforeSibling) : -1;
  if (at >= 0)
    list->Insert(at, pDev);
  else
    list->Add(pDev);
  // The placement itself is written; renumbering writes every record below the parent whose
  // number changed.
  if (pDev->IsStored()) pDev->Update();
  pParent->RenumberConnectedDevices();
}

void Cls_DuvOutPlacement::ConnectDevice(Cls_DuvDevicePlacement* pDev,
                                        Cls_DuvDevicePlacement* pParent,
                                        Cls_DuvDevicePlacement* pBeforeSibling) {
  if (!pDev || !pParent || pDev->IsSelfOrAncestorOf(pParent)) return;
  // The service is responsible for the whole connection when there is one. The fallback changes
  // the device tree only and creates no piping nodes.
  if (IPipingServices* s = PipingServices())
    s->ConnectDevice(this, pDev, pParent, pBeforeSibling);
  else
    LinkIntoDeviceTree(pDev, pParent, pBeforeSibling);
}

void Cls_DuvOutPlacement::DisconnectDevice(Cls_DuvDevicePlacement* pDev) {
  // Without a service the device stays connected where it is.
  if (IPipingServices* s = PipingServices()) s->DisconnectDevice(this, pDev);
}

void Cls_DuvOutPlacement::ClearPiping() {
  if (IPipingServices* s = PipingServices()) {
    s->ClearPiping(this);
    return;
  }
  ObjectList::ReleaseList(v_pipingNodes);
  // The top node pointer is reset together with the list, since it would otherwise refer to a
  // released node.
  v_topPipingNode = nullptr;
  v_pipingMessages.clear();
}

ObjectList* Cls_DuvOutPlacement::GetPipingNodes() {
  IPipingServices* s = PipingServices();
  // Without a service this is the member as it stands, which can be null.
  return s ? s->GetPipingNodes(this) : v_pipingNodes;
}

CTDbObject* Cls_DuvOutPlacement::GetTopPipingNode() {
  IPipingServices* s = PipingServices();
  // Callers must expect nullptr, which is the answer whenever there is no service.
  return s ? s->GetTopPipingNode(this) : nullptr;
}

CTDbObject* Cls_DuvOutPlacement::FindPipingNodeReferringTo(int nClsID, int nObjID) {
  IPipingServices* s = PipingServices();
  return s ? s->FindPipingNodeReferringTo(this, nClsID, nObjID) : nullptr;
}

std::unique_ptr<ObjectList> Cls_DuvOutPlacement::GetAllIUInSequence() {
  if (IPipingServices* s = PipingServices()) return s->GetAllIUInSequence(this);
  return CollectIUInSequence(this);
}

Cls_DuvIndPlacement* Cls_DuvOutPlacement::GetNextIUWithRemCo(Cls_DuvIndPlacement* pIU) {
  if (IPipingServices* s = PipingServices()) return s->GetNextIUWithRemCo(this, pIU);
  // The last argument gives the direction of the search: true for the next unit, false, as in
  // GetPrevIUWithRemCo, for the previous one.
  return FindIUWithRemCo(this, pIU, true);
}

Cls_DuvIndPlacement* Cls_DuvOutPlacement::GetPrevIUWithRemCo(Cls_DuvIndPlacement* pIU) {
  if (IPipingServices* s = PipingServices()) return s->GetPrevIUWithRemCo(this, pIU);
  return FindIUWithRemCo(this, pIU, false);
}
