/*
 * Loads, checks and caches the records of centralized control. GetCentralizedControllerInfo is the
 * way in for a project: it gathers the global models and the groups, discards what no longer fits
 * the catalogue, and hands both lists to the caller. Lists read from the database are kept in the
 * controller or group after the first request, so later calls see that state until it is cleared
 * or the object dies. Cross-references are compared by class and object identifier, while options
 * and controllers come from the factory's cache and are borrowed, not owned.
 */
#include "control/ControlRecords.h"

#include <cmath>

#include "catalog/ConstraintMessages.h"
#include "catalog/DeviceOption.h"
#include "control/ControlDialogSeam.h"
#include "db/BaseFactory.h"
#include "db/DbMessages.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectMessages.h"

namespace {

// Class and object identifier must both match, and a null object matches nothing.
bool SameRef(const CTDbObject* pObj, int nClsID, int nObjID) {
  return pObj && pObj->TableIndex() == nClsID && pObj->GetID() == nObjID;
}

// The cached object a reference field points to; nullptr for an empty or unknown reference.
CTDbObject* CachedRef(const CTDbObject* pFrom, int nFieldIx) {
  int cls = 0, obj = 0;
  pFrom->GetRefValues(nFieldIx, cls, obj);
  if (!IsValidClassRef(cls, obj)) return nullptr;
  CTBaseFactory* f = pFrom->GetFactory();
  return f ? f->GetCachedObject(cls, obj) : nullptr;
}

}  // namespace

// --- Catalogue ---

bool Cls_SNVT::CompareSNVT(CTObject* a, CTObject* b) {
  // Each key decides only when the two differ in it. Points equal in all three answer false in
  // both directions, which a sort needs from its comparison.
  auto* x = static_cast<Cls_SNVT*>(a);
  auto* y = static_cast<Cls_SNVT*>(b);
  if (x->GetIsControl() != y->GetIsControl()) return x->GetIsControl();
  if (x->GetIsDefault() != y->GetIsDefault()) return x->GetIsDefault();
  return x->GetName().compare(y->GetName(), Qt::CaseInsensitive) < 0;
}

bool Cls_CentralCombination::CanBeCombined(const ObjectList* pCombinations, const CTDbObject* pC1,
                                           const CTDbObject* pC2) {
  if (!pC1 || !pC2) return false;
  // Two separately loaded copies of one record count as the same controller. This test comes
  // before the list is looked at, so a controller goes with itself even when no combinations are
  // given.
  if (pC1 == pC2 || (pC1->TableIndex() == pC2->TableIndex() && pC1->GetID() == pC2->GetID()))
    return true;
  if (!pCombinations) return false;
  for (const CTDbObject* c : pCombinations->As<CTDbObject>()) {
    if (!c) continue;
    int c1 = 0, o1 = 0, c2 = 0, o2 = 0;
    c->GetRefValues(1, c1, o1);
    c->GetRefValues(3, c2, o2);
    // A pair is stored in one direction but holds for both: a record naming A then B also allows B
    // with A.
    if ((SameRef(pC1, c1, o1) && SameRef(pC2, c2, o2)) ||
        (SameRef(pC2, c1, o1) && SameRef(pC1, c2, o2)))
      return true;
  }
  return false;
}

// Only the point list is owned here. The three option pointers refer to cached catalogue objects
// and must not be freed.
Cls_CentralController::~Cls_CentralController() { ObjectList::ReleaseList(v_controlPoints); }

bool Cls_CentralController::ChkMaxOutdoors(QObject* pRsc) const {
  return CatalogConstraint::GreaterThanZero(pRsc, GetMaxOutdoors(), QStringLiteral("MaxOutdoors"));
}
bool Cls_CentralController::ChkMaxGroups(QObject* pRsc) const {
  return CatalogConstraint::GreaterThanZero(pRsc, GetMaxGroups(), QStringLiteral("MaxGroups"));
}
bool Cls_CentralController::ChkNrOfPorts(QObject* pRsc) const {
  return CatalogConstraint::GreaterThanZero(pRsc, GetNrOfPorts(), QStringLiteral("NrOfPorts"));
}
bool Cls_CentralController::ChkSeries(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetUntranslatedSeries(), QStringLiteral("Series"));
}

QString Cls_CentralController::GetDescriptiveName() const {
  return GetSeries() + QLatin1Char(' ') + GetName().trimmed();
}

void Cls_CentralController::Remove() {
  // Takes over a list, removes each record from the database and then frees the objects. An absent
  // list counts as empty.
  auto removeAll = [](std::unique_ptr<ObjectList> records) {
    if (!records) return;
    for (CTDbObject* o : records->As<CTDbObject>()) o->Remove();
    ObjectList::ReleaseList(records);
  };
  removeAll(GetAllDevPSAllowed());
  removeAll(GetAllDevOptCombination());
  removeAll(GetAllCentralCombination());
  Cls_Device::Remove();
}

const ObjectList& Cls_CentralController::GetCachedControlPoints() {
  // The null test marks "not loaded yet", so an empty list is stored when there are no points;
  // otherwise each call would query again. A controller first asked before it is stored keeps that
  // empty list.
  if (!v_controlPoints) {
    v_controlPoints = IsStored() ? GetAllSNVT() : nullptr;
    if (!v_controlPoints) v_controlPoints = std::make_unique<ObjectList>();
    v_controlPoints->Sort(&Cls_SNVT::CompareSNVT);
  }
  return *v_controlPoints;
}

void Cls_CentralController::RetrieveSpecialOptions() {
  // Set before the early return, so a controller without any special option, or one not stored, is
  // looked up only once.
  v_specialOptionsRetrieved = true;
  v_altPortsOption = v_addPortsOption = v_otherConnOption = nullptr;
  if (!IsStored()) return;
  std::unique_ptr<ObjectList> links = GetAllDevOptCombination();
  for (int i = 0; links && i < links->Count(); ++i) {
    auto* o = dynamic_cast<Cls_DeviceOption*>(CachedRef(
        static_cast<CTDbObject*>(links->Items(i)), DevOptCombinationFld::DeviceOption_CLS_REF));
    if (!o) continue;
    // Both connection types share one slot, and when several links give the same kind the last one
    // wins. Other types are ignored.
    switch (o->GetType()) {
      case CenCoOptionType::OtherConnection0:
      case CenCoOptionType::OtherConnection1:
        v_otherConnOption = o;
        break;
      case CenCoOptionType::AlternativePorts:
        v_altPortsOption = o;
        break;
      case CenCoOptionType::AddedPorts:
        v_addPortsOption = o;
        break;
      default:
        break;
    }
  }
  // Frees the link records only; the options found through them belong to the factory's cache and
  // stay valid.
  ObjectList::ReleaseList(links);
}

Cls_DeviceOption* Cls_CentralController::AlternativeNumberOfPortsOption() {
  if (!v_specialOptionsRetrieved) RetrieveSpecialOptions();
  return v_altPortsOption;
}
Cls_DeviceOption* Cls_CentralController::AddNumberOfPortsOption() {
  if (!v_specialOptionsRetrieved) RetrieveSpecialOptions();
  return v_addPortsOption;
}
Cls_DeviceOption* Cls_CentralController::OtherTypeOfConnectionOption() {
  if (!v_specialOptionsRetrieved) RetrieveSpecialOptions();
  return v_otherConnOption;
}

// With 2 ports and an added-ports option of value 1.6, the rounded 2 is added and the answer is 4.
// Without such an option it is the plain port count.
int Cls_CentralController::GetMaxNrOfPorts() {
  return GetNrOfPorts() + RoundedOptionValue(AddNumberOfPortsOption());
}

int RoundedOptionValue(const Cls_DeviceOption* pOption) {
  return pOption ? static_cast<int>(std::lround(pOption->GetValue())) : 0;
}

// --- Project ---

Cls_CenCoControllerGroup::~Cls_CenCoControllerGroup() { ClearCachedData(); }

QString Cls_CenCoControllerGroup::GetQualifier() const {
  return ProjectText(ProjectMsg::ControlGroup);
}

QString Cls_CenCoControllerGroup::UniqueNamePfx() const {
  // A preference is used exactly as entered, including any blank at its end; only the default text
  // gets a blank added.
  const QString& pfx = CTPreferences::Values().dftPfxCtrlGroup;
  return pfx.isEmpty() ? ProjectText(ProjectMsg::ControlGroup) + QLatin1Char(' ') : pfx;
}

ObjectList* Cls_CenCoControllerGroup::GetCachedOutdoorAssocs() {
  if (!v_outdoorAssocs) {
    // The group owns the list and its memberships; callers must not keep the pointer past
    // ClearCachedData. A group not yet stored gets an empty list instead of a query.
    v_outdoorAssocs = IsStored() ? GetAllCenCoOutdoorInGroup() : nullptr;
    if (!v_outdoorAssocs) v_outdoorAssocs = std::make_unique<ObjectList>();
  }
  return v_outdoorAssocs.get();
}

ObjectList* Cls_CenCoControllerGroup::GetAndVerifyLocalCtrlModels(QObject* pParent,
                                                                  bool bFlagErrors,
                                                                  bool& bHasErrors) {
  if (!v_localModels) {
    v_localModels = IsStored() ? GetAllCenCoLocalControllerModel() : nullptr;
    if (!v_localModels) v_localModels = std::make_unique<ObjectList>();
    // The check runs only in the call that loads the list. A quiet call made first therefore uses
    // up the check, and a later reporting call shows no warning and leaves bHasErrors alone.
    bHasErrors = !VerifyControllerModelRefs(v_localModels.get(), pParent, bFlagErrors);
  }
  return v_localModels.get();
}

ObjectList* Cls_CenCoControllerGroup::GetLocalCtrlModelsQuiet() {
  bool bErrors = false;
  return GetAndVerifyLocalCtrlModels(nullptr, false, bErrors);
}

// Frees the cached objects themselves, so pointers to memberships or local models obtained earlier
// are invalid afterwards. The next getter reads from the database again.
void Cls_CenCoControllerGroup::ClearCachedData() {
  v_wiringLayout.reset();
  ObjectList::ReleaseList(v_outdoorAssocs);
  ObjectList::ReleaseList(v_localModels);
  v_messages.clear();
}

bool Cls_CenCoControllerGroup::Edit(QObject* AOwner, bool bReadOnly, void*) {
  const auto& dialog = ControlDialogs().editGroup;
  return dialog && dialog(AOwner, bReadOnly, this);
}

void Cls_CenCoControllerGroup::DisplayMessages(QObject*) {
  if (v_messages.isEmpty()) return;
  // With five messages kept, the first three are joined by two line breaks and the other two are
  // not shown.
  const int n = std::min<int>(3, static_cast<int>(v_messages.size()));
  QString text;
  for (int i = 0; i < n; ++i) {
    text += v_messages[i];
    if (i + 1 < n) text += QStringLiteral("\r\n");
  }
  CTDbMessages::Error(-100, {text});
}

bool Cls_CenCoOutdoorInGroup::IsObjectForOutdoor(const CTDbObject* pAssoc, int nClsID, int nObjID) {
  int cls = 0, obj = 0;
  pAssoc->GetRefValues(5, cls, obj);
  return cls == nClsID && obj == nObjID;
}

Cls_CentralController* Cls_CenCoControllerModel::GetController() const {
  // The cast answers nullptr both for a missing model and for a device of another class, which is
  // how VerifyControllerModelRefs recognises either case.
  return dynamic_cast<Cls_CentralController*>(GetCachedModel());
}

bool Cls_CenCoControllerModel::IsObjectForDeviceModel(const CTDbObject* pModel, int nClsID,
                                                      int nObjID) {
  int cls = 0, obj = 0;
  pModel->GetRefValues(DuvDevicePlacementFld::Device_CLS_REF, cls, obj);
  return cls == nClsID && obj == nObjID;
}

bool Cls_CenCoControlPoint::IsRefToControlPoint(const CTDbObject* pPoint, const CTDbObject* pSNVT) {
  int cls = 0, obj = 0;
  pPoint->GetRefValues(3, cls, obj);
  return SameRef(pSNVT, cls, obj);
}

std::unique_ptr<ObjectList> Cls_CenCoControllerModel::GetChosenControlPoints() {
  std::unique_ptr<ObjectList> points = IsStored() ? GetAllCenCoControlPoint() : nullptr;
  if (!points) points = std::make_unique<ObjectList>();
  Cls_CentralController* ctrl = GetController();
  const ObjectList* offered = ctrl ? &ctrl->GetCachedControlPoints() : nullptr;
  // Points the controller no longer offers leave the list; their records stay.
  for (int i = points->Count() - 1; i >= 0; --i) {
    auto* p = static_cast<CTDbObject*>(points->Items(i));
    const bool known = offered && offered->SearchIf([p](CTObject* v) {
      return Cls_CenCoControlPoint::IsRefToControlPoint(p, static_cast<CTDbObject*>(v));
    });
    if (!known) {
      points->Delete(i);
      delete p;
    }
  }
  // The flag makes this a one-time step: a default point the user later drops is not put back. If
  // A and B are defaults and A is already chosen, only B is inserted.
  if (ctrl && !GetDefaultControlPointsAssigned()) {
    for (Cls_SNVT* v : offered->As<Cls_SNVT>()) {
      if (!v->GetIsDefault()) continue;
      if (points->SearchIf([v](CTObject* p) {
            return Cls_CenCoControlPoint::IsRefToControlPoint(static_cast<CTDbObject*>(p), v);
          }))
        continue;
      auto cp = std::make_unique<Cls_CenCoControlPoint>(0, GetFactory());
      cp->SetCenCoControllerModel(this);
      cp->SetSNVT(v);
      cp->Insert();
      points->Add(cp.release());
    }
  }
  // The flag goes back to false when there is no controller or it offers no points, so the
  // defaults are assigned once points become available. The record is written only when the flag
  // changes.
  const bool assigned = ctrl && !offered->IsEmpty();
  if (assigned != GetDefaultControlPointsAssigned()) {
    SetDefaultControlPointsAssigned(assigned);
    if (IsStored()) Update();
  }
  return points;
}

bool VerifyControllerModelRefs(ObjectList* pModels, QObject*, bool bReport) {
  if (!pModels) return true;
  bool ok = true;
  for (int i = pModels->Count() - 1; i >= 0; --i) {
    auto* m = dynamic_cast<Cls_CenCoControllerModel*>(pModels->Items(i));
    if (!m) continue;
    Cls_CentralController* c = m->GetController();
    // One match is enough: a controller renamed in the catalogue keeps its models as long as the
    // series still agrees, and the other way round.
    const bool same =
        c && (m->GetSelModelName().compare(c->GetName(), Qt::CaseInsensitive) == 0 ||
              m->GetSelSeries().compare(c->GetUntranslatedSeries(), Qt::CaseInsensitive) == 0);
    if (same) continue;
    // The record is removed while the object still exists; then the entry leaves the list, and
    // only then is the object freed.
    m->Remove();
    pModels->Delete(i);
    delete m;
    ok = false;
  }
  if (!ok && bReport) CTDbMessages::Warning(ProjectMsg::ControllersDiscarded);
  return ok;
}

bool Cls_CenCoControllerModel::ExecuteChooseOptions(QObject* AOwner, bool bReadOnly,
                                                    int nCaptionMsgID, ObjectList* pRequired,
                                                    ObjectList* pSelected, ObjectList* pAllowed) {
  // Holds borrowed pointers to the allowed options, less the calculated kinds. It lives only for
  // this call, and a null pAllowed leaves it empty.
  ObjectList offered;
  if (pAllowed)
    for (CTObject* o : *pAllowed) {
      auto* opt = dynamic_cast<Cls_DeviceOption*>(o);
      // An entry that is not a device option gets type -1, matches none of the calculated kinds
      // and is still offered.
      const int t = opt ? opt->GetType() : -1;
      const bool calculated =
          t == CenCoOptionType::OtherConnection0 || t == CenCoOptionType::OtherConnection1 ||
          t == CenCoOptionType::AlternativePorts || t == CenCoOptionType::AddedPorts;
      if (!calculated) offered.Add(o);
    }
  if (const auto& dialog = ControlDialogs().editControllerModel) {
    SControllerModelDialogRequest req;
    req.owner = AOwner;
    req.readOnly = bReadOnly;
    req.captionMsgID = nCaptionMsgID;
    req.model = this;
    // One bit per option type: types 0, 1, 2 and 5 give 1 + 2 + 4 + 32 = 39.
    req.excludedOptionTypes =
        1 << CenCoOptionType::OtherConnection0 | 1 << CenCoOptionType::OtherConnection1 |
        1 << CenCoOptionType::AlternativePorts | 1 << CenCoOptionType::AddedPorts;
    req.required = pRequired;
    req.selected = pSelected;
    req.allowed = &offered;
    return dialog(req);
  }
  return Cls_DuvDevicePlacement::ExecuteChooseOptions(AOwner, bReadOnly, nCaptionMsgID, pRequired,
                                                      pSelected, &offered);
}

void GetCentralizedControllerInfo(Cls_DuvProject* pProject, std::unique_ptr<ObjectList>& pGroups,
                                  std::unique_ptr<ObjectList>& pGlobalModels, QObject* pOwner,
                                  bool bFlagErrors) {
  // Both lists are created before the project is tested, so a null project yields empty lists, not
  // null ones.
  pGroups = std::make_unique<ObjectList>();
  pGlobalModels = std::make_unique<ObjectList>();
  if (!pProject) return;
  std::unique_ptr<ObjectList> globals =
      Cls_CenCoGlobalControllerModel::GetAllRecords(false, pProject->GetFactory());
  for (int i = 0; globals && i < globals->Count(); ++i) {
    auto* m = static_cast<CTDbObject*>(globals->Items(i));
    int cls = 0, obj = 0;
    // The query is not limited to one project, so models of other projects are sorted out here.
    // Only the loaded objects are freed; their records stay.
    m->GetRefValues(DuvDevicePlacementFld::DuvProject_CLS_REF, cls, obj);
    if (cls == pProject->TableIndex() && obj == pProject->GetID())
      pGlobalModels->Add(m);
    else
      delete m;
  }
  // The objects now belong to pGlobalModels or are already freed, so the source list only lets go
  // of its pointers.
  if (globals) globals->Clear();
  bool report = bFlagErrors;
  // The first failed check turns reporting off for everything that follows, which keeps the
  // warning to one even when several groups lose models.
  if (!VerifyControllerModelRefs(pGlobalModels.get(), pOwner, report)) report = false;
  std::unique_ptr<ObjectList> groups = pProject->GetAllCenCoControllerGroup();
  for (int i = 0; groups && i < groups->Count(); ++i) {
    auto* g = dynamic_cast<Cls_CenCoControllerGroup*>(groups->Items(i));
    if (!g) {
      delete groups->Items(i);
      continue;
    }
    // This also fills the group's membership cache, so a group that stays is handed over with its
    // systems loaded.
    if (g->GetCachedOutdoorAssocs()->IsEmpty()) {
      g->Remove();
      delete g;
      continue;
    }
    // Starts at false for each group because the call leaves it untouched when the models are
    // already loaded.
    bool errors = false;
    g->GetAndVerifyLocalCtrlModels(pOwner, report, errors);
    if (errors) report = false;
    pGroups->Add(g);
  }
  if (groups) groups->Clear();
}
