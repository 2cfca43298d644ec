// Copying an outdoor system with everything connected below it.
//
// The source system may belong to this project or to a project read into another factory
// (the import): every new record is made in this project's database, and catalogue
// references are resolved in this project's catalogue, which is the same catalogue.

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalog/Device.h"
#include "db/BaseFactory.h"
#include "project/BSBPlacement.h"
#include "project/ClassIndexes.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "project/PipingServices.h"
#include "project/Project.h"
#include "project/Room.h"

namespace {

class LTSystemCopy {
public:
  LTSystemCopy(Cls_DuvProject& prj, Cls_DuvOutPlacement* pSource, int nFamily,
               const QString& szSeries)
      : v_prj(prj), v_source(pSource), v_family(nFamily), v_series(szSeries) {}

  Cls_DuvOutPlacement* Run(int nTargetClsID) {
    // 1. Copied indoor units are numbered after every indoor unit the project has now.
    for (Cls_DuvDevicePlacement* p :
         v_prj.GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
      if (dynamic_cast<Cls_DuvIndPlacement*>(p)) ++v_earlierCount;
    // 2.
    v_system = v_prj.CreateOutPlacement(nTargetClsID, v_source->GetSubClass());
    if (!v_system) return nullptr;
    CopyValues(v_system, v_source);
    v_system->SetFamily(v_family);
    v_system->SetSeries(v_series);
    Finish(v_system, v_source, true);
    CopyConnected(v_source, v_system);
    // 3. Same kind of refrigerant circuit (both heat recovery or both not): the piping with
    // its lengths, bends and routes comes along; otherwise the copy keeps the piping its
    // connections made.
    if ((v_family == 0) == (v_source->GetFamily() == 0)) {
      if (IPipingServices* s = PipingServices())
        s->CopyPipingTree(v_source, v_system, v_sources, v_copies);
    }
    RemapPlacementReferences();
    return v_system;
  }

private:
  // The source's values without its ID and references; the copy keeps the name it was
  // given (unique in this project) and the position its connection gave it.
  static void CopyValues(Cls_DuvDevicePlacement* pCopy, const Cls_DuvDevicePlacement* pSource) {
    const QString name = pCopy->GetName();
    const int seqNr = pCopy->GetSeqNr();
    pCopy->CopyData(pSource, false);
    pCopy->SetName(name);
    if (pCopy->GetImmediateParent()) pCopy->SetSeqNr(seqNr);
  }

  // The catalogue record of this project's database that pSource's model reference names.
  static CTDbObject* ModelInTarget(CTBaseFactory* pFactory, const Cls_DuvDevicePlacement* pSource,
                                   std::unique_ptr<CTDbObject>& pOwned) {
    int cls = 0, obj = 0;
    pSource->GetModelRef(cls, obj);
    if (!pFactory || obj <= 0) return nullptr;
    if (CTDbObject* cached = pFactory->GetCachedObject(cls, obj)) return cached;
    pOwned = pFactory->SafeCreateObject(cls, obj);
    return pOwned && pOwned->IsStored() ? pOwned.get() : nullptr;
  }

  // Stores the copy, lists it, copies the source's options and marks the preferred options
  // as assigned (the copy has them already, or chose not to).
  void Finish(Cls_DuvDevicePlacement* pCopy, Cls_DuvDevicePlacement* pSource, bool bAtFront) {
    pCopy->Update();
    // A copy is a new placement: only this copy lists it (the creators list nothing but the
    // ports of a box, and a copied box is made without ports), so the cache is not searched.
    if (v_listed.insert(pCopy).second) {
      ObjectList* cache = v_prj.GetCachedDevicePlacementList();
      if (bAtFront)
        cache->Insert(0, pCopy);
      else
        cache->Add(pCopy);
    }
    v_sources.Add(pSource);
    v_copies.Add(pCopy);
    if (CTDbObject* model = pSource->GetCachedModel(); dynamic_cast<Cls_Device*>(model)) {
      std::unique_ptr<ObjectList> used =
          pSource->GetUsedOptions(model, true, !pSource->GetPrefOptionsAssigned());
      if (used) {
        for (CTDbObject* o : used->As<CTDbObject>()) {
          if (!o) continue;
          Cls_DuvUsedOption option(0, v_prj.GetFactory());
          option.CopyData(o, true);
          option.SetDuvDevicePlacement(pCopy);
          option.InsertTemp();
        }
        used->ClearAndDestroy();
      }
    }
    pCopy->SetPrefOptionsAssigned(true);
    pCopy->Update();
  }

  // The placements connected below pSource, in order, below pCopy. A BS box does not come
  // along into a system that is not heat recovery: what hangs below it (and below its ports)
  // is connected to pCopy directly.
  void CopyConnected(Cls_DuvDevicePlacement* pSource, Cls_DuvDevicePlacement* pCopy) {
    // The list is copied first: connecting changes no source list, but a copy within the same
    // project must never walk a list it appends to.
    std::vector<Cls_DuvDevicePlacement*> children;
    for (Cls_DuvDevicePlacement* c : pSource->GetConnectedDevices()->As<Cls_DuvDevicePlacement>())
      if (c) children.push_back(c);
    for (Cls_DuvDevicePlacement* c : children) {
      if (dynamic_cast<Cls_DuvBSBPlacement*>(c) && v_family != 0)
        CopyConnected(c, pCopy);
      else
        CopyDeviceTree(c, pCopy);
    }
  }

  void CopyDeviceTree(Cls_DuvDevicePlacement* pSource, Cls_DuvDevicePlacement* pParent) {
    Cls_DuvDevicePlacement* copy = nullptr;
    if (pSource->IsOfClass(Cls_DuvBSBPlacement::kModuleClassIndex)) {
      std::unique_ptr<Cls_DuvDevicePlacement> port = CTDbObject::Cast<Cls_DuvDevicePlacement>(
          v_prj.GetFactory()->CreateObject(Cls_DuvBSBPlacement::kModuleClassIndex, 0));
      if (!port) return;
      v_prj.InitCreatedDevice(port.get());
      v_system->ConnectDevice(port.get(), pParent, nullptr);
      copy = port.release();
      CopyValues(copy, pSource);
    } else if (dynamic_cast<Cls_DuvBSBPlacement*>(pSource)) {
      copy = v_prj.CreateBSBPlacement(v_system, pParent, 0);
      CopyValues(copy, pSource);
    } else if (pSource->IsOfClass(ClassIndex::DuvBrakelPlacement)) {
      copy = v_prj.CreateHeaderPlacement(
          v_system, pParent, pSource->GetIntegerValue(DuvBrakelPlacementFld::NbConnections));
      if (!copy) return;
      CopyValues(copy, pSource);
    } else if (auto* iu = dynamic_cast<Cls_DuvIndPlacement*>(pSource)) {
      copy = CopyIndoor(iu, pParent);
    } else {
      // An outdoor system below another one cannot be (the tree is built from systems down),
      // and no other kind of placement exists.
      return;
    }
    if (!copy) return;
    Finish(copy, pSource, false);
    CopyConnected(pSource, copy);
  }

  Cls_DuvDevicePlacement* CopyIndoor(Cls_DuvIndPlacement* pSource,
                                     Cls_DuvDevicePlacement* pParent) {
    // The room: one copy per source room, shared by the copies of its indoor units.
    Cls_DuvRoom* room = nullptr;
    if (Cls_DuvRoom* sourceRoom = pSource->GetRoom()) {
      auto it = v_rooms.find(sourceRoom);
      if (it != v_rooms.end()) {
        room = it->second;
      } else {
        room = v_prj.CreateRoom();
        room->CopyData(sourceRoom, false);
        room->Update();
        v_rooms.emplace(sourceRoom, room);
      }
    }
    // Into heat recovery from a system that is not: every indoor unit hangs below a BS box of
    // its own, a ventilation unit with a refrigerant coil below the box made last (if any). A
    // unit without refrigerant connection (connected for wiring and control only) gets no
    // box: a box would have nothing to switch.
    if (v_source->GetFamily() != 0 && v_family == 0) {
      if (dynamic_cast<Cls_DuvRuxPlacement*>(pSource)) {
        if (v_lastBox) pParent = v_lastBox;
      } else if (pSource->IsNolraIndoorUnit()) {
        Cls_DuvBSBPlacement* box = v_prj.CreateBSBPlacement(v_system, pParent, 0);
        v_prj.GetCachedDevicePlacementList()->Add(box);
        v_listed.insert(box);
        v_lastBox = box;
        pParent = box;
      }
    }
    Cls_DuvIndPlacement* copy = nullptr;
    if (dynamic_cast<Cls_DuvQelPlacement*>(pSource))
      copy = v_prj.CreateQelPlacement();
    else if (dynamic_cast<Cls_DuvRuxPlacement*>(pSource))
      copy = v_prj.CreateRuxPlacement();
    else if (dynamic_cast<Cls_DuvHuxPlacement*>(pSource))
      copy = v_prj.CreateHuxPlacement();
    else if (dynamic_cast<Cls_DuvTovoPlacement*>(pSource))
      copy = v_prj.CreateTovoPlacement();
    else if (dynamic_cast<Cls_DuvVelantPlacement*>(pSource))
      copy = v_prj.CreateVelantPlacement();
    else if (dynamic_cast<Cls_DuvHydroboxPlacement*>(pSource))
      copy = v_prj.CreateHydroboxPlacement();
    else
      copy = v_prj.CreateIndPlacement();
    if (!copy) return nullptr;
    if (room) {
      // The room the creation made gives way to the copied room. The placement refers to the
      // copied room before the other one goes: removing a room takes what refers to it along.
      Cls_DuvRoom* made = copy->GetRoom();
      if (made) {
        const int ix = made->GetIndoorDevices()->IndexOf(copy);
        if (ix >= 0) made->GetIndoorDevices()->Delete(ix);
      }
      copy->SetRoom(room);
      copy->SetDuvRoom(room);
      room->GetIndoorDevices()->Add(copy);
      copy->Cls_DuvDevicePlacement::Update();
      if (made && made != room) {
        // The room the creation made is the last of the cache.
        ObjectList* rooms = v_prj.GetCachedRoomList();
        int ix = rooms ? rooms->Count() - 1 : -1;
        while (ix >= 0 && rooms->Items(ix) != made) --ix;
        if (ix >= 0) rooms->Delete(ix);
        std::unique_ptr<Cls_DuvRoom> owned(made);
        if (owned->IsStored()) owned->Remove();
      }
    }
    v_system->ConnectDevice(copy, pParent, nullptr);
    CopyValues(copy, pSource);
    if (copy->GetIUManualSelect() && copy->NeedsModel()) {
      std::unique_ptr<CTDbObject> owned;
      if (CTDbObject* model = ModelInTarget(v_prj.GetFactory(), pSource, owned))
        copy->SetDeviceModel(model);
    }
    copy->SetIuSeqNr(copy->GetIuSeqNr() + v_earlierCount);
    return copy;
  }

  // The copy's own references to placements of the system (the indoor unit whose remote
  // controller an indoor unit shares, the unit a ventilation unit works with) name the copies
  // of the placements the source's references name; a reference outside the copied system is
  // left empty.
  void RemapPlacementReferences() {
    std::unordered_map<long long, Cls_DuvDevicePlacement*> copyOf;
    auto key = [](int c, int o) { return (static_cast<long long>(c) << 32) | unsigned(o); };
    for (int i = 0; i < v_sources.Count(); ++i) {
      auto* s = v_sources.ItemAs<Cls_DuvDevicePlacement>(i);
      copyOf.emplace(key(s->TableIndex(), s->GetID()), v_copies.ItemAs<Cls_DuvDevicePlacement>(i));
    }
    auto mapped = [&](const CTDbObject* pSource, int nFld) -> Cls_DuvDevicePlacement* {
      int cls = 0, obj = 0;
      pSource->GetRefValues(nFld, cls, obj);
      if (!IsValidClassRef(cls, obj)) return nullptr;
      auto it = copyOf.find(key(cls, obj));
      return it == copyOf.end() ? nullptr : it->second;
    };
    for (int i = 0; i < v_sources.Count(); ++i) {
      auto* s = v_sources.ItemAs<Cls_DuvDevicePlacement>(i);
      auto* c = v_copies.ItemAs<Cls_DuvDevicePlacement>(i);
      bool changed = false;
      if (dynamic_cast<Cls_DuvIndPlacement*>(s) && dynamic_cast<Cls_DuvIndPlacement*>(c)) {
        if (Cls_DuvDevicePlacement* m = mapped(s, DuvIndPlacementFld::DuvIndPlacement_CLS_REF)) {
          static_cast<Cls_DuvIndPlacement*>(c)->SetControllingIndoor(m);
          changed = true;
        }
      }
      if (dynamic_cast<Cls_DuvRuxPlacement*>(s) && dynamic_cast<Cls_DuvRuxPlacement*>(c)) {
        if (Cls_DuvDevicePlacement* m = mapped(s, DuvRuxPlacementFld::RuxPlacement_CLS_REF)) {
          static_cast<Cls_DuvRuxPlacement*>(c)->SetRuxPlacement(m);
          changed = true;
        }
      }
      if (changed) c->Update();
    }
  }

  Cls_DuvProject& v_prj;
  Cls_DuvOutPlacement* v_source;
  int v_family;
  QString v_series;
  Cls_DuvOutPlacement* v_system = nullptr;
  Cls_DuvBSBPlacement* v_lastBox = nullptr;
  int v_earlierCount = 0;
  // Source placements and their copies at the same positions (neither list owns them).
  ObjectList v_sources, v_copies;
  std::unordered_map<const Cls_DuvRoom*, Cls_DuvRoom*> v_rooms;
  std::unordered_set<const Cls_DuvDevicePlacement*> v_listed;  // put into the cache here
};

}  // namespace

Cls_DuvOutPlacement* Cls_DuvProject::CopyOutdoorUnit(Cls_DuvOutPlacement* pSystem, int nTargetClsID,
                                                     int nTargetFamily,
                                                     const QString& szTargetSeries) {
  if (!pSystem || !GetFactory()) return nullptr;
  LTSystemCopy copy(*this, pSystem, nTargetFamily, szTargetSeries);
  return copy.Run(nTargetClsID);
}
