/*
 * Creates, loads and links the objects of a project: its device placements, its rooms and the tree
 * that joins them. The first use of the cached placement list loads both caches, and
 * RecalculateParents then rebuilds parents, rooms and connection order from the stored references.
 * The Create methods share InitCreatedDevice, which gives a placement its project, preferences,
 * record and name, and a room if it is an indoor unit. The caches own their objects, whereas the
 * sorted lists only borrow them. Preferences flow into a project when it is created and back when
 * StorePreferences is called.
 */
#include "project/Project.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "base/TAir.h"
#include "catalog/DdbVersionInfo.h"
#include "catalog/Glycol.h"
#include "catalog/Refrigerant.h"
#include "db/BaseFactory.h"
#include "db/TableInfo.h"
#include "project/BSBPlacement.h"
#include "project/ClassIndexes.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PipingServices.h"
#include "project/Preferences.h"
#include "project/ProjectMessages.h"
#include "project/Room.h"

Cls_DuvProject* CurrentProject = nullptr;
QDateTime ProjectOpenTime;

namespace {

// Placements (or rooms) by class index and object id, for linking a loaded project.
template <class T>
class LTIdentityIndex {
public:
  // Takes a snapshot: objects added to the list later are not found. When two objects share an
  // identity the first one wins, since emplace does not overwrite.
  explicit LTIdentityIndex(const ObjectList& lst) {
    for (T* o : lst.template As<T>())
      if (o) v_map.emplace(Key(o->TableIndex(), o->GetID()), o);
  }
  T* Find(int nClsID, int nObjID) const {
    if (!IsValidClassRef(nClsID, nObjID)) return nullptr;
    auto it = v_map.find(Key(nClsID, nObjID));
    return it == v_map.end() ? nullptr : it->second;
  }

private:
  // Packs the class into the upper and the object id into the lower 32 bits, so class 3, object 7
  // becomes 0x0000000300000007. The casts through uint32 stop a negative id from spreading its
  // sign bits over the class.
  static std::uint64_t Key(int c, int o) {
    return (std::uint64_t(std::uint32_t(c)) << 32) | std::uint32_t(o);
  }
  std::unordered_map<std::uint64_t, T*> v_map;
};

}  // namespace

// The caches own their objects through raw pointers, so these are released explicitly. The list of
// devices not allowed is not, because its entries come from the factory's cache.
Cls_DuvProject::~Cls_DuvProject() {
  ObjectList::ReleaseList(v_allDevicePlacement);
  ObjectList::ReleaseList(v_allRooms);
}

QString Cls_DuvProject::GetQualifier() const { return ProjectText(ProjectMsg::Project); }

int Cls_DuvProject::GetDefaultOutPlacementClassID() const {
  return Cls_DuvOutPlacement::kClassIndex;
}

// --- New, opened and saved projects ---

std::unique_ptr<Cls_DuvProject> Cls_DuvProject::CreateNewProject(CTBaseFactory* pFactory,
                                                                 int nClsID) {
  // Without a factory, or when the class asked for is not a kind of project, the result is null. A
  // class id of 0 or less selects the plain project class.
  CTBaseFactory* f = pFactory ? pFactory : CTDbObject::GetDefaultFactory();
  if (!f) return nullptr;
  std::unique_ptr<Cls_DuvProject> p =
      CTDbObject::Cast<Cls_DuvProject>(f->CreateObject(nClsID > 0 ? nClsID : kClassIndex, 0));
  if (!p) return nullptr;
  // Preferences and versions are set before Insert so that the first stored record already holds
  // them.
  p->RetrievePreferences();
  p->SetDbVersion(CurrentDbVersion());
  p->SetCorvaneDefinedVersion(Cls_DdbVersionInfo::GetCorvaneVersion());
  p->Insert();
  return p;
}

void Cls_DuvProject::StampOpenedProject() {
  // A project already at the current version is not written, so merely opening it leaves its
  // record alone.
  if (GetDbVersion() == CurrentDbVersion()) return;
  SetDbVersion(CurrentDbVersion());
  if (IsStored()) Update();
}

void Cls_DuvProject::PrepareForSave(const QString& szToolVersion) {
  SetToolVersion(szToolVersion);
  if (IsStored()) Update();
}

// --- Caches ---

void Cls_DuvProject::EnsureCaches() { GetCachedDevicePlacementList(); }

ObjectList* Cls_DuvProject::GetCachedDevicePlacementList() {
  if (v_allDevicePlacement) return v_allDevicePlacement.get();
  // Both lists must exist before RecalculateParents runs: it may call CreateRoom, which calls
  // EnsureCaches again, and the non-null pointer is what ends that recursion.
  v_allDevicePlacement = std::make_unique<ObjectList>();
  v_allRooms = std::make_unique<ObjectList>();
  if (IsStored()) {
    // Only placements stay in the cache; a record of a class without its placement class
    // (a layer that is not registered) cannot take part in the tree and is freed.
    std::unique_ptr<ObjectList> all = GetAllDuvDevicePlacement();
    if (all) {
      for (CTObject* o : *all) {
        // A null entry is added as a null slot, which RecalculateParents drops in its first step.
        if (auto* p = dynamic_cast<Cls_DuvDevicePlacement*>(o); p || !o)
          v_allDevicePlacement->Add(p);
        else
          delete o;
      }
      // The placements now belong to the cache and the rest are deleted, so the temporary list
      // must let go of its pointers.
      all->Clear();
    }
    std::unique_ptr<ObjectList> rooms = GetAllDuvRoom();
    if (rooms) {
      for (CTObject* o : *rooms) {
        if (auto* r = dynamic_cast<Cls_DuvRoom*>(o))
          v_allRooms->Add(r);
        else
          delete o;
      }
      rooms->Clear();
    }
  }
  RecalculateParents(true);
  return v_allDevicePlacement.get();
}

// Takes over ownership of the placement. Null and a placement already present are ignored, which
// matters because a pointer held twice would be freed twice.
void Cls_DuvProject::AddToCache(Cls_DuvDevicePlacement* pPlac) {
  EnsureCaches();
  if (pPlac && !v_allDevicePlacement->Contains(pPlac)) v_allDevicePlacement->Add(pPlac);
}

// Discards the in-memory links and derives them again from the stored references, so a link that
// was never stored is lost here. It also changes stored data: indoor units without a room get one,
// and with bRemoveEmptyRooms unused rooms are removed for good. Does nothing before the caches are
// loaded.
void Cls_DuvProject::RecalculateParents(bool bRemoveEmptyRooms) {
  if (!v_allDevicePlacement) return;
  ObjectList& cache = *v_allDevicePlacement;
  // 1. Controller-model records leave the cache; every other placement is unlinked.
  for (int i = cache.Count() - 1; i >= 0; --i) {
    auto* p = cache.ItemAs<Cls_DuvDevicePlacement>(i);
    if (!p) {
      cache.Delete(i);
    } else if (p->IsOfClass(ClassIndex::CenCoControllerModel)) {
      delete p;
      cache.Delete(i);
    }
  }
  // Links are cleared for all placements before any is set, since the cycle check below relies on
  // seeing only links made in this pass.
  for (Cls_DuvDevicePlacement* p : cache.As<Cls_DuvDevicePlacement>()) {
    p->GetConnectedDevices()->Clear();
    p->SetImmediateParent(nullptr);
  }
  // 2. Rooms start empty.
  for (Cls_DuvRoom* r : v_allRooms->As<Cls_DuvRoom>())
    if (r) r->GetIndoorDevices()->Clear();
  // 3. Parents and rooms from the stored references.
  const LTIdentityIndex<Cls_DuvDevicePlacement> placements(cache);
  // Built after the controller records are gone, so neither index can hand out a deleted object.
  const LTIdentityIndex<Cls_DuvRoom> rooms(*v_allRooms);
  for (Cls_DuvDevicePlacement* p : cache.As<Cls_DuvDevicePlacement>()) {
    int cls = 0, obj = 0;
    p->GetParentRef(cls, obj);
    if (Cls_DuvDevicePlacement* parent = placements.Find(cls, obj)) {
      // Links appear one at a time, so only the one that would close the circle is refused. If A
      // names B and B names A, with A first in the cache, A is attached to B, and B then stays
      // unattached with the error.
      if (p->IsSelfOrAncestorOf(parent)) {
        // The stored parents close a cycle (or name the placement itself): it stays
        // unattached, and the system check reports it so.
        p->SetError(ProjectMsg::MustBeConnected, p->GetQualifiedName(), QString(), 3);
      } else {
        parent->GetConnectedDevices()->Add(p);
        p->SetImmediateParent(parent);
      }
    }
    auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(p);
    if (!iu) continue;
    int rc = 0, ro = 0;
    iu->GetRoomRef(rc, ro);
    Cls_DuvRoom* room = rooms.Find(rc, ro);
    // The new room is not in the index, so two such units never share one; each gets its own.
    if (!room) {
      // An older file kept the requirements on the placement: they move into a new room.
      room = CreateRoom();
      room->SetRoomDesignTempCooling(iu->GetCoolIndoorTemp());
      room->SetRoomDesignRHCooling(iu->GetCoolIndoorRH());
      room->SetRoomDesignTempHeating(iu->GetHeatIndoorTemp());
      room->SetRoomDesignRHHeating(iu->GetHeatIndoorRH());
      room->SetRoomCoolCapReqTotal(iu->GetCoolCapReqTotal());
      room->SetRoomCoolCapReqSensible(iu->GetCoolCapReqSensible());
      room->SetRoomHeatCapReq(iu->GetHeatCapReq());
      room->SetRoomManualSelect(iu->GetManualSelect());
      room->SetRoomUseDeviations(iu->GetUseDeviations());
      room->Update();
      iu->SetDuvRoom(room);
      // The qualified name calls the base class's Update directly and bypasses any override in the
      // indoor class. It stores the new room reference, so that the next load finds the room and
      // does not create another.
      iu->Cls_DuvDevicePlacement::Update();
    }
    iu->SetRoom(room);
    room->GetIndoorDevices()->Add(iu);
  }
  // 4. Connection order.
  auto bySeqNr = [](CTObject* a, CTObject* b) {
    return static_cast<Cls_DuvDevicePlacement*>(a)->GetSeqNr() <
           static_cast<Cls_DuvDevicePlacement*>(b)->GetSeqNr();
  };
  // Sorts a copy and writes it back slot by slot, leaving the length unchanged. The stable sort
  // keeps devices with equal sequence numbers in cache order.
  for (Cls_DuvDevicePlacement* p : cache.As<Cls_DuvDevicePlacement>()) {
    ObjectList* list = p->GetConnectedDevices();
    std::vector<CTObject*> items(list->begin(), list->end());
    std::stable_sort(items.begin(), items.end(), bySeqNr);
    for (int i = 0; i < int(items.size()); ++i) list->SetItems(i, items[i]);
  }
  // 5. Rooms nothing uses. A room that an outdoor system, a BS box or an older ventilation
  // usage still refers to stays: removing it would take those records with it.
  if (bRemoveEmptyRooms) {
    for (int i = v_allRooms->Count() - 1; i >= 0; --i) {
      auto* r = v_allRooms->ItemAs<Cls_DuvRoom>(i);
      if (!r || !r->GetIndoorDevices()->IsEmpty() || r->HasRelations()) continue;
      // The order matters: the stored record is removed while the object still exists, then the
      // object is freed, then its slot goes.
      r->Remove();
      delete r;
      v_allRooms->Delete(i);
    }
  }
  // Null slots go even when empty rooms are kept, because ValidateInputRanges uses the entries
  // without a null check.
  for (int i = v_allRooms->Count() - 1; i >= 0; --i)
    if (!v_allRooms->Items(i)) v_allRooms->Delete(i);
  ValidateInputRanges();
}

// Rebuilds the list of problem texts from scratch and answers whether it is empty. Before the
// caches are loaded nothing is checked and the answer is true.
bool Cls_DuvProject::ValidateInputRanges() {
  v_inputProblems.clear();
  if (!v_allDevicePlacement) return true;
  CTInputProblems problems;
  for (Cls_DuvRoom* r : v_allRooms->As<Cls_DuvRoom>()) r->CollectInputProblems(problems);
  for (Cls_DuvDevicePlacement* p : v_allDevicePlacement->As<Cls_DuvDevicePlacement>()) {
    // Every placement checks its own values, but an indoor unit's problems are not collected here,
    // as they would repeat those of its room.
    p->ValidateInputRanges();
    // Rooms are reported once, above.
    if (!dynamic_cast<Cls_DuvIndPlacement*>(p)) p->CollectInputProblems(problems);
  }
  for (const QStringList& pr : problems) v_inputProblems.append(InputProblemText(pr));
  return v_inputProblems.isEmpty();
}

// --- Preferences ---

void Cls_DuvProject::RetrievePreferences() {
  const SPreferenceValues& p = CTPreferences::Values();
  if (CTBaseFactory* f = GetFactory();
      f && IsValidClassRef(p.refrigerantClsID, p.refrigerantObjID)) {
    std::unique_ptr<CTDbObject> r = f->SafeCreateObject(p.refrigerantClsID, p.refrigerantObjID);
    // The preference may name an object of another class or one that no longer exists; the project
    // then keeps the refrigerant it has.
    if (dynamic_cast<Cls_Refrigerant*>(r.get())) SetRefrigerant(r.get());
  }
  SetOuGroup(p.ouGroup);
  SetOuFamily(p.ouFamily);
  SetOuFamilyAlt(p.ouFamilyAlt);
  SetIuFamily(p.iuFamily);
  SetDeviationCT(p.deviationIUCool);
  SetDeviationH(p.deviationIUHeat);
  SetOutDeviationC(p.outDeviationCool);
  SetOutDeviationH(p.outDeviationHeat);
  SetAllIndoorsHaveGroupAddress(p.allIUAddressed);
  SetCanUseTechCooling(p.canUseTechCool);
}

// The reverse of RetrievePreferences, for the same fields. The store is shared, so projects
// created later in this run start with these values, including the two outdoor deviations that
// have no registry row.
void Cls_DuvProject::StorePreferences() {
  SPreferenceValues& p = CTPreferences::Values();
  GetRefValues(DuvProjectFld::Refrigerant_CLS_REF, p.refrigerantClsID, p.refrigerantObjID);
  p.ouGroup = GetOuGroup();
  p.ouFamily = GetOuFamily();
  p.ouFamilyAlt = GetOuFamilyAlt();
  p.iuFamily = GetIuFamily();
  p.deviationIUCool = GetDeviationCT();
  p.deviationIUHeat = GetDeviationH();
  p.outDeviationCool = GetOutDeviationC();
  p.outDeviationHeat = GetOutDeviationH();
  p.allIUAddressed = GetAllIndoorsHaveGroupAddress();
  p.canUseTechCool = GetCanUseTechCooling();
  CTPreferences::WriteRegistry();
}

// --- Operations the water-cooled project overrides ---

// Setting a design temperature checks the system's stored values again.
void Cls_DuvProject::SetOutdoorDesignTempCooling(Cls_DuvOutPlacement* pSystem, double nTemp) {
  if (!pSystem) return;
  pSystem->SetCoolOutdoorTemp(nTemp);
  pSystem->ValidateInputRanges();
}
// A null system reads as 0, which is also a possible temperature, so a caller that must tell them
// apart has to check the pointer first.
double Cls_DuvProject::GetOutdoorDesignTempCooling(const Cls_DuvOutPlacement* pSystem) const {
  return pSystem ? pSystem->GetCoolOutdoorTemp() : 0;
}
void Cls_DuvProject::SetOutdoorDesignTempHeating(Cls_DuvOutPlacement* pSystem, double nTemp) {
  if (!pSystem) return;
  pSystem->SetHeatOutdoorTemp(nTemp);
  pSystem->ValidateInputRanges();
}
double Cls_DuvProject::GetOutdoorDesignTempHeating(const Cls_DuvOutPlacement* pSystem) const {
  return pSystem ? pSystem->GetHeatOutdoorTemp() : 0;
}
std::unique_ptr<TAir> Cls_DuvProject::CreateAirObject() const {
  return std::make_unique<TAir>(0.0);
}
void Cls_DuvProject::AddAdditionalMaterial(const ObjectList*, ObjectList*) const {}

// --- Creating placements and rooms ---

Cls_DuvRoom* Cls_DuvProject::CreateRoom() {
  // v_allRooms is null until the caches are loaded, and the Add below needs it.
  EnsureCaches();
  auto room = std::make_unique<Cls_DuvRoom>(0, GetFactory());
  room->SetDuvProject(this);
  room->Insert();
  Cls_DuvRoom* r = room.release();
  v_allRooms->Add(r);
  return r;
}

// Does not put the placement into the cache and does not take ownership; both are left to the
// caller. Class-specific settings such as the series have to be made before this call to be part
// of the first stored record.
void Cls_DuvProject::InitCreatedDevice(Cls_DuvDevicePlacement* pPlac) {
  if (!pPlac) return;
  EnsureCaches();
  pPlac->SetDuvProject(this);
  if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(pPlac)) {
    Cls_DuvRoom* room = CreateRoom();
    room->GetIndoorDevices()->Add(iu);
    // SetRoom makes the link in memory, while SetDuvRoom sets the reference by which
    // RecalculateParents finds the room again. Both are needed, or the two views would disagree.
    iu->SetRoom(room);
    iu->SetDuvRoom(room);
  }
  pPlac->RetrieveDevicePreferences();
  pPlac->Insert();
  pPlac->SetName(pPlac->InventUniqueName());
  // The name is only set after Insert, so a second write is needed to store it.
  pPlac->Update();
}

// With bSetSeries false the series is left as the constructor made it, which differs from setting
// an empty one. The caller owns the result.
template <class T>
T* Cls_DuvProject::CreateIndoorKind(const QString& szSeries, bool bSetSeries) {
  auto p = std::make_unique<T>(0, GetFactory());
  if (bSetSeries) p->SetSeries(szSeries);
  InitCreatedDevice(p.get());
  return p.release();
}

Cls_DuvIndPlacement* Cls_DuvProject::CreateIndPlacement() {
  return CreateIndoorKind<Cls_DuvIndPlacement>(v_iuSeries, true);
}
Cls_DuvHuxPlacement* Cls_DuvProject::CreateHuxPlacement() {
  return CreateIndoorKind<Cls_DuvHuxPlacement>(QString(), false);
}
Cls_DuvRuxPlacement* Cls_DuvProject::CreateRuxPlacement() {
  return CreateIndoorKind<Cls_DuvRuxPlacement>(v_ruxSeries, true);
}
Cls_DuvQelPlacement* Cls_DuvProject::CreateQelPlacement() {
  return CreateIndoorKind<Cls_DuvQelPlacement>(v_qelSeries, true);
}
Cls_DuvTovoPlacement* Cls_DuvProject::CreateTovoPlacement() {
  return CreateIndoorKind<Cls_DuvTovoPlacement>(v_tovoSeries, true);
}
Cls_DuvVelantPlacement* Cls_DuvProject::CreateVelantPlacement() {
  return CreateIndoorKind<Cls_DuvVelantPlacement>(v_velantSeries, true);
}
Cls_DuvHydroboxPlacement* Cls_DuvProject::CreateHydroboxPlacement() {
  return CreateIndoorKind<Cls_DuvHydroboxPlacement>(v_hydroboxSeries, true);
}

// Creates an outdoor system, or returns null when the factory is absent or the class is no outdoor
// placement. A nonzero subclass takes the alternative series from the preferences, and a class id
// of 0 or less means the project's default class.
Cls_DuvOutPlacement* Cls_DuvProject::CreateOutPlacement(int nClsID, int nSubClass) {
  CTBaseFactory* f = GetFactory();
  if (nClsID <= 0) nClsID = GetDefaultOutPlacementClassID();
  std::unique_ptr<Cls_DuvOutPlacement> p =
      f ? CTDbObject::Cast<Cls_DuvOutPlacement>(f->CreateObject(nClsID, 0)) : nullptr;
  if (!p) return nullptr;
  p->SetSubClass(nSubClass);
  const SPreferenceValues& prefs = CTPreferences::Values();
  p->SetSeries(nSubClass != 0 ? prefs.ouSeriesAlt : prefs.ouSeries);
  InitCreatedDevice(p.get());
  // The piping services are optional; the node is requested only after the system has its record
  // and name.
  if (IPipingServices* s = PipingServices()) s->CreateSystemNode(p.get());
  return p.release();
}

Cls_DuvBSBPlacement* Cls_DuvProject::CreateBSBPlacement(Cls_DuvOutPlacement* pSystem,
                                                        Cls_DuvDevicePlacement* pParent,
                                                        int nConnections) {
  auto box = std::make_unique<Cls_DuvBSBPlacement>(0, GetFactory());
  box->SetSeries(v_bsSeries);
  InitCreatedDevice(box.get());
  if (pSystem && pParent) pSystem->ConnectDevice(box.get(), pParent, nullptr);
  // One connection means a plain box without port modules; 4 means the box and four modules,
  // connected below it when a system is given.
  if (nConnections > 1) {
    box->SetNbConnections(nConnections);
    box->Update();
    CTBaseFactory* f = GetFactory();
    for (int i = 0; i < nConnections; ++i) {
      std::unique_ptr<Cls_DuvDevicePlacement> port =
          f ? CTDbObject::Cast<Cls_DuvDevicePlacement>(
                  f->CreateObject(Cls_DuvBSBPlacement::kModuleClassIndex, 0))
            : nullptr;
      if (!port) break;
      InitCreatedDevice(port.get());
      if (pSystem) pSystem->ConnectDevice(port.get(), box.get(), nullptr);
      // The modules are handed to the cache here because the caller receives only the box and
      // could not take ownership of them.
      AddToCache(port.release());
    }
  }
  return box.release();
}

Cls_DuvDevicePlacement* Cls_DuvProject::CreateHeaderPlacement(Cls_DuvOutPlacement* pSystem,
                                                              Cls_DuvDevicePlacement* pParent,
                                                              int nConnections) {
  CTBaseFactory* f = GetFactory();
  std::unique_ptr<Cls_DuvDevicePlacement> p =
      f ? CTDbObject::Cast<Cls_DuvDevicePlacement>(
              f->CreateObject(ClassIndex::DuvBrakelPlacement, 0))
        : nullptr;
  if (!p) return nullptr;
  // Set by field id, as the object is handled through the general placement type, and before
  // InitCreatedDevice so that Insert stores it.
  p->SetIntegerValue(DuvBrakelPlacementFld::NbConnections, nConnections);
  InitCreatedDevice(p.get());
  if (pSystem && pParent) pSystem->ConnectDevice(p.get(), pParent, nullptr);
  return p.release();
}

// --- Lists ---

std::unique_ptr<ObjectList> Cls_DuvProject::GetAllTopLevelDevicesSorted(bool bOnlyOutdoors) {
  auto lst = std::make_unique<ObjectList>();
  // Outdoor systems are listed whether or not they have a parent; other devices only while they
  // are unattached and bOnlyOutdoors is false. The list borrows from the cache, so its entries
  // must not be freed through it.
  for (Cls_DuvDevicePlacement* p : GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
    if (p->IsOfClass(Cls_DuvOutPlacement::kClassIndex) ||
        (!bOnlyOutdoors && !p->GetImmediateParent()))
      lst->Add(p);
  std::vector<CTObject*> items(lst->begin(), lst->end());
  std::stable_sort(items.begin(), items.end(), [](CTObject* a, CTObject* b) {
    return static_cast<Cls_DuvDevicePlacement*>(a)->GetSeqNr() <
           static_cast<Cls_DuvDevicePlacement*>(b)->GetSeqNr();
  });
  for (int i = 0; i < int(items.size()); ++i) lst->SetItems(i, items[i]);
  return lst;
}

// Orders by the indoor sequence number, which is separate from the connection order used for the
// tree.
std::unique_ptr<ObjectList> Cls_DuvProject::GetAllIndPlacementSorted() {
  auto lst = std::make_unique<ObjectList>();
  for (Cls_DuvDevicePlacement* p : GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
    if (dynamic_cast<Cls_DuvIndPlacement*>(p)) lst->Add(p);
  std::vector<CTObject*> items(lst->begin(), lst->end());
  std::stable_sort(items.begin(), items.end(), [](CTObject* a, CTObject* b) {
    return static_cast<Cls_DuvIndPlacement*>(a)->GetIuSeqNr() <
           static_cast<Cls_DuvIndPlacement*>(b)->GetIuSeqNr();
  });
  for (int i = 0; i < int(items.size()); ++i) lst->SetItems(i, items[i]);
  return lst;
}

// The answer is kept until bRecalculate is true. That includes the empty list of a project not yet
// stored, so ask for a recalculation after storing it.
ObjectList* Cls_DuvProject::GetDevicesNotAllowed(bool bRecalculate) {
  if (bRecalculate) v_devicesNotAllowed.reset();
  if (v_devicesNotAllowed) return v_devicesNotAllowed.get();
  v_devicesNotAllowed = std::make_unique<ObjectList>();
  if (!IsStored()) return v_devicesNotAllowed.get();
  std::unique_ptr<ObjectList> records = GetAllDuvDeviceNA();
  CTBaseFactory* f = GetFactory();
  for (CTDbObject* r : records->As<CTDbObject>()) {
    int cls = 0, obj = 0;
    r->GetRefValues(DuvDeviceNAFld::Device_CLS_REF, cls, obj);
    CTDbObject* device = f && IsValidClassRef(cls, obj) ? f->GetCachedObject(cls, obj) : nullptr;
    if (device) {
      if (!v_devicesNotAllowed->Contains(device)) v_devicesNotAllowed->Add(device);
    } else {
      // A record whose device cannot be resolved is removed from the project, so this query can
      // change stored data.
      r->Remove();
    }
  }
  ObjectList::ReleaseList(records);
  return v_devicesNotAllowed.get();
}

// Checks the class of the reference in the table information before fetching the object, so a
// reference to something other than a glycol gives null without loading it. The result belongs to
// the factory's cache.
Cls_Glycol* Cls_DuvProject::UsedGlycol() const {
  int cls = 0, obj = 0;
  GetRefValues(DuvProjectFld::Glycol_CLS_REF, cls, obj);
  if (!IsValidClassRef(cls, obj)) return nullptr;
  CTBaseFactory* f = GetFactory();
  CTTableInfo* t = f ? f->GetTableInfo(cls) : nullptr;
  if (!t || !t->IsOfClass(Cls_Glycol::kClassIndex)) return nullptr;
  return dynamic_cast<Cls_Glycol*>(f->GetCachedObject(cls, obj));
}
