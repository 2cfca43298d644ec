/*
 * Implements the indoor units of a project and their related kinds. Design conditions and capacity
 * needs are kept in the room, so their getters and setters pass through v_room. Remote controllers
 * and similar accessories are found among the model's used options; the result is cached, and the
 * sharing of controllers within one outdoor system works from that cache, so it has to be
 * refreshed first with bRecalc true. A model change is written at once or, between HoldModelWrites
 * and WriteHeldModel, held back until the end. The classes further down replace option types,
 * preferences, dialogs or capacity indexes.
 */
#include "project/IndPlacement.h"

#include <cmath>

#include "catalog/CatalogText.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "project/BSBPlacement.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectDialogs.h"
#include "project/ProjectMessages.h"
#include "project/Room.h"

namespace {

// An option of the given catalogue class and type.
bool OptionOfType(const CTDbObject* pOption, int nClsID, int nType) {
  const auto* o = dynamic_cast<const Cls_DeviceOption*>(pOption);
  return o && o->IsOfClass(nClsID) && o->GetType() == nType;
}

constexpr int kIndOption = 110;
constexpr int kHuxOption = 146;

}  // namespace

void Cls_DuvIndPlacement::GetRoomRef(int& nClsID, int& nObjID) const {
  GetRefValues(DuvIndPlacementFld::DuvRoom_CLS_REF, nClsID, nObjID);
  if (!IsValidClassRef(nClsID, nObjID)) nClsID = nObjID = 0;
}

// --- Room delegation ---

double Cls_DuvIndPlacement::GetIUCoolIndoorTemp() const {
  // Without a room the needs and conditions read as 0, and GetIUUseDeviations as true.
  return v_room ? v_room->GetRoomDesignTempCooling() : 0;
}
double Cls_DuvIndPlacement::GetIUCoolIndoorRH() const {
  return v_room ? v_room->GetRoomDesignRHCooling() : 0;
}
double Cls_DuvIndPlacement::GetIUCoolCapReqTotal() const {
  return v_room ? v_room->GetRoomCoolCapReqTotal() : 0;
}
double Cls_DuvIndPlacement::GetIUCoolCapReqSensible() const {
  return v_room ? v_room->GetRoomCoolCapReqSensible() : 0;
}
double Cls_DuvIndPlacement::GetIUHeatIndoorTemp() const {
  return v_room ? v_room->GetRoomDesignTempHeating() : 0;
}
double Cls_DuvIndPlacement::GetIUHeatIndoorRH() const {
  return v_room ? v_room->GetRoomDesignRHHeating() : 0;
}
double Cls_DuvIndPlacement::GetIUHeatCapReq() const {
  return v_room ? v_room->GetRoomHeatCapReq() : 0;
}
bool Cls_DuvIndPlacement::GetIUUseDeviations() const {
  return v_room ? v_room->GetRoomUseDeviations() : true;
}

// Without a room the value is dropped silently. With one, ValidateInputRanges runs after the room
// has taken the value, so it works on the new one.
#define TAMBER_ROOM_SETTER(NAME, ROOMSET)    \
  void Cls_DuvIndPlacement::NAME(double n) { \
    if (!v_room) return;                     \
    v_room->ROOMSET(n);                      \
    ValidateInputRanges();                   \
  }
TAMBER_ROOM_SETTER(SetIUCoolIndoorTemp, SetRoomDesignTempCooling)
TAMBER_ROOM_SETTER(SetIUCoolIndoorRH, SetRoomDesignRHCooling)
TAMBER_ROOM_SETTER(SetIUCoolCapReqTotal, SetRoomCoolCapReqTotal)
TAMBER_ROOM_SETTER(SetIUCoolCapReqSensible, SetRoomCoolCapReqSensible)
TAMBER_ROOM_SETTER(SetIUHeatIndoorTemp, SetRoomDesignTempHeating)
TAMBER_ROOM_SETTER(SetIUHeatIndoorRH, SetRoomDesignRHHeating)
TAMBER_ROOM_SETTER(SetIUHeatCapReq, SetRoomHeatCapReq)
#undef TAMBER_ROOM_SETTER

void Cls_DuvIndPlacement::SetIUUseDeviations(bool b) {
  if (v_room) v_room->SetRoomUseDeviations(b);
}

void Cls_DuvIndPlacement::SetIUManualSelect(bool b) {
  if (HasCapacity() && v_room) v_room->SetRoomManualSelect(b);
}

bool Cls_DuvIndPlacement::GetIUManualSelect() const {
  // A unit without capacity counts as manually selected whatever its room says, and
  // SetIUManualSelect ignores it; one with capacity but no room does not count as manually
  // selected.
  return !HasCapacity() || (v_room && v_room->GetRoomManualSelect());
}

// --- Cooling and heating ---

bool Cls_DuvIndPlacement::CanCool() const {
  const Cls_DuvOutPlacement* system = GetTopLevelDevice();
  return !system || system->GetFamily() != 3;
}

bool Cls_DuvIndPlacement::CanHeat() const {
  // Finds the device whose family decides. A parent of the module class is stepped over, then one
  // more level is climbed if there is one: unit, module, box, outdoor unit ends at the outdoor
  // unit, and so does a unit attached to it directly when nothing is above. With no parent the
  // answer is true.
  Cls_DuvDevicePlacement* dev = GetParentDevice();
  if (dev && dev->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex)) dev = dev->GetParentDevice();
  if (dev)
    if (Cls_DuvDevicePlacement* up = dev->GetParentDevice()) dev = up;
  if (!dev) return true;
  const auto* system = dynamic_cast<const Cls_DuvOutPlacement*>(dev);
  if (!system || system->GetFamily() == 2) return false;
  if (system->GetFamily() != 0) return true;
  // dev has been moved up by now, so the unit's own parent is fetched again: with family 0 the
  // unit heats only when attached directly to a device of that class.
  const Cls_DuvDevicePlacement* own = GetParentDevice();
  return own && own->IsOfClass(Cls_DuvBSBPlacement::kClassIndex);
}

// --- Remote controllers ---

CTDbObject* Cls_DuvIndPlacement::FindUsedOption(
    bool (Cls_DuvIndPlacement::*pTest)(const CTDbObject*) const) {
  CTDbObject* found = nullptr;
  FindUsedOptions(&pTest, &found, 1);
  return found;
}

// Runs several tests over one reading of the used options. Slot t gets the first option that
// tests[t] accepts, or null if none does; one option may fill several slots. Without a model every
// slot is null.
void Cls_DuvIndPlacement::FindUsedOptions(const UsedOptionTest* tests, CTDbObject** found,
                                          int nTests) {
  for (int t = 0; t < nTests; ++t) found[t] = nullptr;
  CTDbObject* model = GetCachedModel();
  if (!model) return;
  std::unique_ptr<ObjectList> used = GetUsedOptions(model, true, !GetPrefOptionsAssigned());
  CTBaseFactory* f = GetFactory();
  int open = nTests;
  for (CTDbObject* u : used->As<CTDbObject>()) {
    if (open == 0) break;
    int cls = 0, obj = 0;
    u->GetRefValues(DuvUsedOptionFld::DeviceOption_CLS_REF, cls, obj);
    // The record only refers to the catalogue option. found receives the factory's cached object
    // and not the record, so the results do not point into the list released below.
    CTDbObject* option = (f && IsValidClassRef(cls, obj)) ? f->GetCachedObject(cls, obj) : nullptr;
    if (!option) continue;
    for (int t = 0; t < nTests; ++t)
      if (!found[t] && (this->*tests[t])(option)) {
        found[t] = option;
        --open;
      }
  }
  ObjectList::ReleaseList(used);
}

// With bRecalc false the answer is that of the last reading, so options added or removed since do
// not show. A true call renews v_remSensor too, so HasRemoteSensor(false) may follow it.
bool Cls_DuvIndPlacement::HasRemoteController(bool bRecalc) {
  if (bRecalc) {
    // The controller and the sensor from one reading: the first reading already added the
    // required and preferred options, so a second one would find the same list.
    const UsedOptionTest tests[2] = {&Cls_DuvIndPlacement::IsAnyRemoteController,
                                     &Cls_DuvIndPlacement::IsRemoteSensor};
    CTDbObject* found[2] = {nullptr, nullptr};
    FindUsedOptions(tests, found, 2);
    v_remControl = found[0];
    v_remSensor = found[1];
  }
  return v_remControl != nullptr;
}

bool Cls_DuvIndPlacement::IsAnyRemoteController(const CTDbObject* pOption) const {
  return IsWiredRemoteController(pOption) || IsWirelessRemoteController(pOption);
}

bool Cls_DuvIndPlacement::HasRemoteSensor(bool bRecalc) {
  if (bRecalc) v_remSensor = FindUsedOption(&Cls_DuvIndPlacement::IsRemoteSensor);
  return v_remSensor != nullptr;
}

bool Cls_DuvIndPlacement::IsWiredRemoteController(const CTDbObject* pOption) const {
  return OptionOfType(pOption, kIndOption, 0);
}
bool Cls_DuvIndPlacement::IsWirelessRemoteController(const CTDbObject* pOption) const {
  return OptionOfType(pOption, kIndOption, 6);
}
bool Cls_DuvIndPlacement::IsRemoteSensor(const CTDbObject* pOption) const {
  return OptionOfType(pOption, kIndOption, 9);
}

bool Cls_DuvIndPlacement::IsKMW384(const CTDbObject* pOption) const {
  return OptionOfType(pOption, kIndOption, 8);
}
bool Cls_DuvIndPlacement::IsPexoBox(const CTDbObject* pOption) const {
  return OptionOfType(pOption, kIndOption, 7);
}

bool Cls_DuvIndPlacement::HasKMW384Option() {
  return FindUsedOption(&Cls_DuvIndPlacement::IsKMW384) != nullptr;
}

QString Cls_DuvIndPlacement::GetRemoteControllerName() const {
  return v_remControl ? v_remControl->GetName() : QString();
}

bool Cls_DuvIndPlacement::HasPexoBox(bool bRecalc) {
  if (bRecalc) v_hasPexoBox = FindUsedOption(&Cls_DuvIndPlacement::IsPexoBox) != nullptr;
  return v_hasPexoBox;
}

CTDbObject* Cls_DuvIndPlacement::GetUsedPexoBox() {
  CTDbObject* o = FindUsedOption(&Cls_DuvIndPlacement::IsPexoBox);
  v_hasPexoBox = o != nullptr;
  return o;
}

// Counts the units that share this unit's controller, this one included, within the nearest
// outdoor system above it. Type 2 means the next controller further on in the sequence, type 3 the
// previous one, type 4 a unit named by reference. Example: in the sequence A (type 2), B (type 2),
// C (own controller), D (type 3), E (own controller), F (type 3), C gets 4: itself, A, B and D; F
// belongs to E. Both results are 0 without a system or a controller.
void Cls_DuvIndPlacement::GatherConnectedRemoteControllers(int& nConnected, int& nMaxConnected) {
  nConnected = 0;
  nMaxConnected = 0;
  Cls_DuvOutPlacement* system = nullptr;
  for (Cls_DuvDevicePlacement* p = GetParentDevice(); p && !system; p = p->GetImmediateParent())
    system = dynamic_cast<Cls_DuvOutPlacement*>(p);
  if (!system || !HasRemoteController(false)) return;
  nConnected = 1;
  const auto* option = dynamic_cast<const Cls_DeviceOption*>(v_remControl);
  // The controller option's value is the number of units it can serve; SetRemoteControllerType
  // takes 0 as no limit.
  nMaxConnected = option ? static_cast<int>(std::nearbyint(option->GetValue())) : 0;
  std::unique_ptr<ObjectList> seq = system->GetAllIUInSequence();
  const int me = seq->IndexOf(this);
  auto own = [](Cls_DuvIndPlacement* p) { return p->HasRemoteController(false); };
  for (int i = 0; i < seq->Count(); ++i) {
    auto* p = seq->ItemAs<Cls_DuvIndPlacement>(i);
    if (!p || p == this || own(p)) continue;
    if (p->GetRemoteType() == 4) {
      int cls = 0, obj = 0;
      p->GetRefValues(DuvIndPlacementFld::DuvIndPlacement_CLS_REF, cls, obj);
      if (cls == TableIndex() && obj == GetID()) ++nConnected;
    } else if (me >= 0 && i < me && p->GetRemoteType() == 2) {
      // A controller between the two units is nearer and takes the unit instead.
      bool between = false;
      for (int k = i + 1; k < me && !between; ++k)
        between = own(seq->ItemAs<Cls_DuvIndPlacement>(k));
      if (!between) ++nConnected;
    } else if (me >= 0 && i > me && p->GetRemoteType() == 3) {
      bool between = false;
      for (int k = me + 1; k < i && !between; ++k)
        between = own(seq->ItemAs<Cls_DuvIndPlacement>(k));
      if (!between) ++nConnected;
    }
  }
}

// Stores a new sharing type, or shows a message and leaves the unit as it was. A unit with its own
// controller can only go to type 0, a unit outside any system takes types 1 to 4 unchecked, and a
// number outside 0 to 4 is ignored. Whether this unit has a controller is judged by the last
// reading.
void Cls_DuvIndPlacement::SetRemoteControllerType(
    QObject* /*pCaller: the boxes go through the message seam*/, int nType, bool bAuto,
    Cls_DuvIndPlacement* pConnDevice) {
  const bool hasOwn = HasRemoteController(false);
  Cls_DuvOutPlacement* system = nullptr;
  for (Cls_DuvDevicePlacement* p = GetParentDevice(); p && !system; p = p->GetImmediateParent())
    system = dynamic_cast<Cls_DuvOutPlacement*>(p);
  auto store = [this](int n) {
    SetRemoteType(n);
    Update();
  };
  // Whether pCtrl can take one more unit, counted with this unit not sharing.
  auto accepts = [this](Cls_DuvIndPlacement* pCtrl) {
    // Type 1 adds to no count, so a unit that already shares this controller does not stand in its
    // own way: with a maximum of 4 and 4 connected, this unit among them, the count drops to 3 and
    // it is accepted. The old type is put back before the answer.
    const int old = GetRemoteType();
    SetRemoteType(1);
    int connected = 0, maximum = 0;
    pCtrl->GatherConnectedRemoteControllers(connected, maximum);
    SetRemoteType(old);
    return maximum <= 0 || connected < maximum;
  };
  if (nType == 0) {
    // With bAuto set, type 0 is stored only if the unit has its own controller.
    if (hasOwn || !bAuto) store(0);
    return;
  }
  if (nType < 1 || nType > 4) return;
  if (hasOwn) {
    ShowProjectError(ProjectMsg::RemoveControllerOption, QStringList{GetQualifiedName()});
    return;
  }
  if (!system) {
    store(nType);
    return;
  }
  if (nType == 2 || nType == 3) {
    Cls_DuvIndPlacement* ctrl =
        nType == 2 ? system->GetNextIUWithRemCo(this) : system->GetPrevIUWithRemCo(this);
    if (!ctrl) {
      ShowProjectError(nType == 2 ? 10437 : 10439);
      return;
    }
    if (!ctrl->OthersCanConnectToController()) {
      ShowProjectError(ProjectMsg::ControllerNoOthers, QStringList{ctrl->GetQualifiedName()});
      return;
    }
    if (accepts(ctrl)) {
      store(nType);
    } else {
      int connected = 0, maximum = 0;
      ctrl->GatherConnectedRemoteControllers(connected, maximum);
      ShowProjectError(ProjectMsg::ControllerIndoorLimit,
                       QStringList{QString::number(maximum), ctrl->GetName()});
    }
    return;
  }
  if (nType == 1) {
    store(1);
    return;
  }
  // nType 4
  if (!pConnDevice) return;
  if (accepts(pConnDevice)) {
    // The reference goes in first, so that the Update inside store comes after both changes.
    SetControllingIndoor(pConnDevice);
    store(4);
  } else {
    int connected = 0, maximum = 0;
    pConnDevice->GatherConnectedRemoteControllers(connected, maximum);
    ShowProjectError(ProjectMsg::ControllerIndoorLimit,
                     QStringList{QString::number(maximum), pConnDevice->GetName()});
  }
}

// --- Overrides ---

QString Cls_DuvIndPlacement::GetDescriptiveName() const {
  // Example: room Office and unit U1 give Office:U1 [X], where X is the model's name once the unit
  // is attached or manually selected, and otherwise, or without a model, the family. An unnamed
  // room leaves out the colon.
  if (!v_room) return GetName();
  QString s = v_room->GetName();
  if (!s.isEmpty()) s += QLatin1Char(':');
  s += GetName() + QStringLiteral(" [");
  const CTDbObject* model = GetCachedModel();
  if (model && (GetImmediateParent() || GetIUManualSelect()))
    s += model->GetName();
  else
    s += GetFamily();
  return s + QLatin1Char(']');
}

QString Cls_DuvIndPlacement::GetQualifier() const { return ProjectText(CatalogMsg::IndoorUnit); }

void Cls_DuvIndPlacement::Update() {
  Cls_DuvDevicePlacement::Update();
  if (v_room && v_room->IsStored()) v_room->Update();
}

void Cls_DuvIndPlacement::Remove() {
  if (v_room) {
    // The unit leaves the room's list before it is removed, or the room would go on listing a unit
    // that is gone.
    ObjectList* list = v_room->GetIndoorDevices();
    const int ix = list->IndexOf(this);
    if (ix >= 0) list->Delete(ix);
    v_room = nullptr;
  }
  Cls_DuvDevicePlacement::Remove();
}

int Cls_DuvIndPlacement::EditDialogKind() const {
  return static_cast<int>(EPlacementDialog::IndPlacement);
}

bool Cls_DuvIndPlacement::Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) {
  // pExtraData must be a Cls_DuvProject or null, as the cast cannot check it. With a project, the
  // maker lets the dialog create a further placement of the matching class; without one, or for
  // other dialog kinds, it stays empty. The lambdas keep the bare pointer, so the project has to
  // outlive their use.
  auto* project = static_cast<Cls_DuvProject*>(pExtraData);
  SPlacementDialogRequest req;
  req.kind = static_cast<EPlacementDialog>(EditDialogKind());
  req.owner = AOwner;
  req.placement = this;
  req.readOnly = bReadOnly;
  req.project = project;
  if (project) {
    switch (req.kind) {
      case EPlacementDialog::IndPlacement:
        req.maker = [project] {
          return static_cast<Cls_DuvIndPlacement*>(project->CreateIndPlacement());
        };
        break;
      case EPlacementDialog::VentilationDevice:
        if (IsOfClass(Cls_DuvQelPlacement::kClassIndex))
          req.maker = [project] {
            return static_cast<Cls_DuvIndPlacement*>(project->CreateQelPlacement());
          };
        else if (IsOfClass(Cls_DuvRuxPlacement::kClassIndex))
          req.maker = [project] {
            return static_cast<Cls_DuvIndPlacement*>(project->CreateRuxPlacement());
          };
        else
          req.maker = [project] {
            return static_cast<Cls_DuvIndPlacement*>(project->CreateTovoPlacement());
          };
        break;
      default:
        break;
    }
  }
  return ::ExecutePlacementDialog(req) == 1 && !bReadOnly;
}

QString Cls_DuvIndPlacement::UniqueNamePfx() const { return CTPreferences::Values().dftPfxIU; }

void Cls_DuvIndPlacement::RetrieveDevicePreferences() {
  const SPreferenceValues& p = CTPreferences::Values();
  SetFamily(p.iuFamily);
  if (v_room) {
    v_room->SetRoomDesignTempCooling(p.coolRoomTemp);
    v_room->SetRoomDesignRHCooling(p.coolRoomRH);
    v_room->SetRoomCoolCapReqSensible(p.coolLoadS);
    v_room->SetRoomCoolCapReqTotal(p.coolLoadT);
    v_room->SetRoomDesignTempHeating(p.heatRoomTemp);
    v_room->SetRoomDesignRHHeating(p.heatRoomRH);
    v_room->SetRoomHeatCapReq(p.heatLoad);
  }
  if (HasCapacity()) SetIUManualSelect(p.iuManualSelect);
}

void Cls_DuvIndPlacement::StoreDevicePreferences() {
  SPreferenceValues& p = CTPreferences::Values();
  // Has to come first: the model and the loads below depend on this flag. A unit without capacity
  // leaves the earlier preference in force.
  if (HasCapacity()) p.iuManualSelect = GetIUManualSelect();
  p.iuFamily = GetFamily();
  if (p.iuManualSelect)
    if (const CTDbObject* model = GetCachedModel()) p.iuModel = model->GetID();
  if (v_room) {
    p.coolRoomTemp = v_room->GetRoomDesignTempCooling();
    p.coolRoomRH = v_room->GetRoomDesignRHCooling();
    p.heatRoomTemp = v_room->GetRoomDesignTempHeating();
    p.heatRoomRH = v_room->GetRoomDesignRHHeating();
    if (!p.iuManualSelect) {
      // The room's load is shared among its units, while the preference is for one: 6 for a room
      // with 3 providers is kept as 2. Cooling and heating have their own counts, and std::max
      // avoids a division by zero when there is no provider.
      const int nc = std::max(1, v_room->NumberOfCapacityProviders(true));
      const int nh = std::max(1, v_room->NumberOfCapacityProviders(false));
      p.coolLoadS = v_room->GetRoomCoolCapReqSensible() / nc;
      p.coolLoadT = v_room->GetRoomCoolCapReqTotal() / nc;
      p.heatLoad = v_room->GetRoomHeatCapReq() / nh;
    }
  }
  Cls_DuvDevicePlacement::StoreDevicePreferences();
}

void Cls_DuvIndPlacement::CollectInputProblems(CTInputProblems& problems) const {
  if (v_room) v_room->CollectInputProblems(problems);
}

// Sets the model and the matching capacity index. While writes are held, both change in memory
// only, with the class and id in two neighbouring fields and 0, 0 for no model; otherwise
// SetDevice is called, followed by Update if the index moved. A model that is not an indoor unit
// leaves the index alone.
void Cls_DuvIndPlacement::SetDeviceModel(CTDbObject* pModel) {
  if (v_modelHeld) {
    // As the reference would be set, without the write.
    if (pModel && !pModel->IsStored()) CTDbException::RaiseExc(excRecNotInDB);
    v_heldModel = pModel;
    SetIntegerValue(DuvDevicePlacementFld::Device_CLS_REF, pModel ? pModel->TableIndex() : 0);
    SetIntegerValue(DuvDevicePlacementFld::Device_CLS_REF + 1, pModel ? pModel->GetID() : 0);
    if (auto* iu = dynamic_cast<Cls_IndoorUnit*>(pModel))
      if (GetSelectedCapIx() != iu->GetCapIndex()) SetSelectedCapIx(iu->GetCapIndex());
    return;
  }
  SetDevice(pModel);
  if (auto* iu = dynamic_cast<Cls_IndoorUnit*>(pModel)) {
    if (GetSelectedCapIx() != iu->GetCapIndex()) {
      SetSelectedCapIx(iu->GetCapIndex());
      Update();
    }
  }
}

// Starts a span in which SetDeviceModel can try model after model without writing. The reference
// and capacity index of the start are kept for comparison; a second call does nothing, so the
// first starting point stands until WriteHeldModel.
void Cls_DuvIndPlacement::HoldModelWrites() {
  if (v_modelHeld) return;
  v_modelHeld = true;
  GetRefValues(DuvDevicePlacementFld::Device_CLS_REF, v_heldFromCls, v_heldFromObj);
  v_heldModel = GetCachedModel();
  v_heldFromCapIx = GetSelectedCapIx();
}

// Ends the span with the net change only: A to B and back to A calls no SetDevice, A to B to C
// calls it once, for C. The capacity index is likewise compared with the one at the start.
void Cls_DuvIndPlacement::WriteHeldModel() {
  if (!v_modelHeld) return;
  v_modelHeld = false;
  int cls = 0, obj = 0;
  GetRefValues(DuvDevicePlacementFld::Device_CLS_REF, cls, obj);
  if (cls != v_heldFromCls || obj != v_heldFromObj) {
    // The reference as it was, so that a refused write leaves memory and store alike.
    SetIntegerValue(DuvDevicePlacementFld::Device_CLS_REF, v_heldFromCls);
    SetIntegerValue(DuvDevicePlacementFld::Device_CLS_REF + 1, v_heldFromObj);
    SetDevice(v_heldModel);
  }
  if (GetSelectedCapIx() != v_heldFromCapIx) Update();
}

// --- The other indoor-side kinds ---

QString Cls_DuvHuxPlacement::GetQualifier() const { return ProjectText(CatalogMsg::Hux); }

// Without a model the old huxModel stays. The base version is not called, so the settings are
// written here.
void Cls_DuvHuxPlacement::StoreDevicePreferences() {
  if (const CTDbObject* model = GetCachedModel()) CTPreferences::Values().huxModel = model->GetID();
  CTPreferences::WriteRegistry();
}

// This kind has its own option class, where types 3 and 4 stand for what 0 and 6 do in kIndOption.
bool Cls_DuvHuxPlacement::IsWiredRemoteController(const CTDbObject* pOption) const {
  return OptionOfType(pOption, kHuxOption, 3);
}
bool Cls_DuvHuxPlacement::IsWirelessRemoteController(const CTDbObject* pOption) const {
  return OptionOfType(pOption, kHuxOption, 4);
}
int Cls_DuvHuxPlacement::EditDialogKind() const {
  return static_cast<int>(EPlacementDialog::HuxPlacement);
}

QString Cls_DuvRuxPlacement::GetQualifier() const { return ProjectText(CatalogMsg::IndoorUnit); }

// Takes over the four design conditions only; loads, family and manual selection stay as they are,
// and StoreDevicePreferences below saves the same four.
void Cls_DuvRuxPlacement::RetrieveDevicePreferences() {
  const SPreferenceValues& p = CTPreferences::Values();
  if (Cls_DuvRoom* room = GetRoom()) {
    room->SetRoomDesignTempCooling(p.coolRoomTemp);
    room->SetRoomDesignRHCooling(p.coolRoomRH);
    room->SetRoomDesignTempHeating(p.heatRoomTemp);
    room->SetRoomDesignRHHeating(p.heatRoomRH);
  }
}

void Cls_DuvRuxPlacement::StoreDevicePreferences() {
  SPreferenceValues& p = CTPreferences::Values();
  if (Cls_DuvRoom* room = GetRoom()) {
    p.coolRoomTemp = room->GetRoomDesignTempCooling();
    p.coolRoomRH = room->GetRoomDesignRHCooling();
    p.heatRoomTemp = room->GetRoomDesignTempHeating();
    p.heatRoomRH = room->GetRoomDesignRHHeating();
  }
  CTPreferences::WriteRegistry();
}
int Cls_DuvRuxPlacement::EditDialogKind() const {
  return static_cast<int>(EPlacementDialog::VentilationDevice);
}

// For a wiring diagram the first used option of type 10 gives the name; without one the model's
// name stands. The const_cast is there because reading the used options can add to them.
QString Cls_DuvTovoPlacement::GetModelName(bool bForWiringDiagram) const {
  const QString base = Cls_DuvIndPlacement::GetModelName(false);
  if (!bForWiringDiagram) return base;
  auto* self = const_cast<Cls_DuvTovoPlacement*>(this);
  std::unique_ptr<ObjectList> used =
      self->GetUsedOptions(GetCachedModel(), true, !GetPrefOptionsAssigned());
  QString name = base;
  CTBaseFactory* f = CTDbObject::GetDefaultFactory();
  for (CTDbObject* u : used->As<CTDbObject>()) {
    int cls = 0, obj = 0;
    u->GetRefValues(DuvUsedOptionFld::DeviceOption_CLS_REF, cls, obj);
    const auto* option = (f && IsValidClassRef(cls, obj))
                             ? dynamic_cast<Cls_DeviceOption*>(f->GetCachedObject(cls, obj))
                             : nullptr;
    if (option && option->GetType() == 10) {
      name = option->GetName();
      break;
    }
  }
  ObjectList::ReleaseList(used);
  return name;
}
int Cls_DuvTovoPlacement::EditDialogKind() const {
  return static_cast<int>(EPlacementDialog::VentilationDevice);
}

double Cls_DuvVelantPlacement::GetTotalCapIxForChecks(bool bCooling) const {
  return bCooling ? 0 : Cls_DuvIndPlacement::GetTotalCapIxForChecks(false);
}
int Cls_DuvVelantPlacement::EditDialogKind() const {
  return static_cast<int>(EPlacementDialog::VelantPlacement);
}

// Counts for heating only, so the cooling index is 0, as it is without an indoor unit model.
double Cls_DuvHydroboxPlacement::GetTotalCapIxForCapCalc(bool bCooling) const {
  if (bCooling) return 0;
  auto* iu = dynamic_cast<Cls_IndoorUnit*>(GetCachedModel());
  if (!iu) return 0;
  // A leaving water temperature out of its range is not used in the calculation.
  CTInputProblems problems;
  CollectInputProblems(problems);
  // Any problem gives 0 here, the room's included, since CollectInputProblems adds those through
  // the base class.
  if (!problems.isEmpty()) return 0;
  return iu->GetHydroboxCapIndex(GetHeatIndoorTemp());
}

double Cls_DuvHydroboxPlacement::GetTotalCapIxForChecks(bool bCooling) const {
  return bCooling ? 0 : Cls_DuvIndPlacement::GetTotalCapIxForChecks(false);
}

void Cls_DuvHydroboxPlacement::CollectInputProblems(CTInputProblems& problems) const {
  Cls_DuvIndPlacement::CollectInputProblems(problems);
  CheckRange(problems, GetName(), "HeatIndoorTemp", 0, GetHeatIndoorTemp(),
             DesignLimits::kAbsoluteZero, DesignLimits::kPhysicalTempMax);
}
int Cls_DuvHydroboxPlacement::EditDialogKind() const {
  return static_cast<int>(EPlacementDialog::HydroboxPlacement);
}
