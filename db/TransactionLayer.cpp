/*
 * Stacks changed copies of database records over a base, so that one transaction's work can be
 * read, taken off, put back or merged as a unit. A change looks up the visible version, takes a
 * copy of it into this layer through GetWritableCopy and edits the copy, so the values stored
 * below stay as they were. Referrer entries are kept in step with the values, which is why they
 * are moved before old values are overwritten. Rollback and Redo look up older versions through
 * the parent, so the parent must be attached when either runs.
 */
#include "db/TransactionLayer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "db/DbException.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

CTTransactionLayer::CTTransactionLayer(const ObjectList& pTblInfo,
                                       std::unique_ptr<CTTransactionLayer> pParLayer, int nMsgID,
                                       int nAppUpdateCode, bool bCanRedo, int nSingleClsID,
                                       int nSingleObjID)
    : v_parentLayer(std::move(pParLayer)),
      v_description(nMsgID),
      v_updateCode(nAppUpdateCode),
      v_canRedo(bCanRedo),
      v_singleClsID(nSingleClsID),
      v_singleObjID(nSingleObjID) {
  // The maps are indexed by class index, so an entry without table info still takes up its
  // position and simply has no map.
  v_maps.SetCount(pTblInfo.Count());
  for (int c = 0; c < pTblInfo.Count(); ++c) {
    auto* t = pTblInfo.ItemAs<CTTableInfo>(c);
    if (!t) continue;
    auto* m = new CTElemDbObjectMap(t);
    // Starting from the parent's maximum keeps the IDs given out here clear of those already used
    // below.
    if (v_parentLayer)
      if (CTElemDbObjectMap* pm = v_parentLayer->Map(c)) m->SetMaxID(pm->GetMaxID());
    v_maps.SetItems(c, m);
  }
}

std::unique_ptr<CTTransactionLayer> CTTransactionLayer::CreateSimple(const ObjectList& pTblInfo) {
  return std::make_unique<CTTransactionLayer>(pTblInfo, nullptr, 0, 0, false, 0, 0);
}

CTTransactionLayer::~CTTransactionLayer() {
  // Freed one by one rather than through nested destructors.
  std::unique_ptr<CTTransactionLayer> p = std::move(v_parentLayer);
  // The parent is detached before a layer is freed, so each destructor run from here finds an
  // empty chain. A stack of 1000 layers is thus freed at constant call depth instead of 1000
  // nested calls.
  while (p) {
    std::unique_ptr<CTTransactionLayer> next = std::move(p->v_parentLayer);
    p.reset();
    p = std::move(next);
  }
}

void CTTransactionLayer::TakeMaxIDs(const CTTransactionLayer& pOther) {
  for (int c = 0; c < v_maps.Count(); ++c) {
    CTElemDbObjectMap* m = Map(c);
    CTElemDbObjectMap* o = pOther.Map(c);
    if (m && o && o->GetMaxID() > m->GetMaxID()) m->SetMaxID(o->GetMaxID());
  }
}

// ---------------------------------------------------------------------------------------------
// Lookups

CTElemDbObject* CTTransactionLayer::FindObject(int nClsID, int nObjID) const {
  for (const CTTransactionLayer* l = this; l; l = l->v_parentLayer.get()) {
    CTElemDbObjectMap* m = l->Map(nClsID);
    if (!m) return nullptr;
    // The first layer that knows the ID decides. A deletion marker ends the search, since going
    // further down would bring the removed record back: with 5 in the base and a marker for 5
    // above it, the upper layer answers nullptr while the base still finds the record.
    if (CTElemDbObject* r = m->FindObject(nObjID)) return r->IsDeleted() ? nullptr : r;
  }
  return nullptr;
}

void CTTransactionLayer::AddObjectsOfClass(int nClsID, ObjectList& pToList) const {
  if (!Map(nClsID)) return;
  std::vector<const CTTransactionLayer*> chain;
  for (const CTTransactionLayer* l = this; l; l = l->v_parentLayer.get()) chain.push_back(l);

  std::vector<CTElemDbObject*> out;
  // The base is taken to have a map wherever this layer has one; only the layers between are
  // tested for it.
  out.reserve(static_cast<std::size_t>(chain.back()->Map(nClsID)->Count()));
  chain.back()->Map(nClsID)->ForEach([&](CTObject* o) {
    auto* r = static_cast<CTElemDbObject*>(o);
    if (!r->IsDeleted()) out.push_back(r);
  });
  if (chain.size() > 1) {
    std::unordered_map<int, std::size_t> pos;
    pos.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) pos.emplace(out[i]->GetID(), i);
    // The base at the end of the chain is already in the list, so with three layers k runs 1, 0:
    // older changes first, letting the newest version win.
    for (std::size_t k = chain.size() - 1; k-- > 0;) {
      CTElemDbObjectMap* m = chain[k]->Map(nClsID);
      if (!m || m->Count() == 0) continue;
      std::vector<CTElemDbObject*> added;
      m->ForEach([&](CTObject* o) {
        auto* r = static_cast<CTElemDbObject*>(o);
        auto it = pos.find(r->GetID());
        // A marker empties the position but leaves it in place, so the indexes in pos stay valid.
        // Base records 1, 2, 3 with a layer that removes 2, changes 3 and inserts 4 give 1, empty,
        // new 3, new 4, and the empty position is skipped at the end.
        if (it != pos.end() && out[it->second]) {
          out[it->second] = r->IsDeleted() ? nullptr : r;
        } else if (!r->IsDeleted()) {
          added.push_back(r);
        }
      });
      for (CTElemDbObject* r : added) {
        // An ID removed lower down and inserted again gets a new position at the end; pos must
        // point there so that still newer layers replace the right entry.
        pos[r->GetID()] = out.size();
        out.push_back(r);
      }
    }
  }
  for (CTElemDbObject* r : out)
    if (r) pToList.Add(r);
}

int CTTransactionLayer::CountObjectsOfClass(int nClsID) const {
  CTElemDbObjectMap* m = Map(nClsID);
  if (!m) return 0;
  // Without a parent the map can be counted directly. With one, adding up the maps would count a
  // changed record twice and miss removals, so the merged list is counted instead.
  if (!v_parentLayer) {
    int n = 0;
    m->ForEach([&](CTObject* o) {
      if (!static_cast<CTElemDbObject*>(o)->IsDeleted()) ++n;
    });
    return n;
  }
  ObjectList lst;
  AddObjectsOfClass(nClsID, lst);
  return lst.Count();
}

bool CTTransactionLayer::MatchesExample(const CTElemDbObject& pRec, const CTValueList& pValues) {
  const CTValueList& v = pRec.Values();
  const CTTableInfo* t = pRec.TblInfo();
  // The shortest of the three lengths bounds the loop, and index 0 is left out because it holds
  // the record's ID.
  const int n = std::min({pValues.Count(), v.Count(), t->GetFieldCount()});
  for (int i = 1; i < n; ++i) {
    const CTFieldInfo* f = t->FieldInfo(i);
    if (!f) continue;
    switch (f->GetType()) {
      case fldBoolean:
        // An example value equal to the field's default means "not asked for", so an example
        // cannot search for the default itself: with a default of 0, an example of 0 accepts a
        // record holding 7, while an example of 3 rejects it.
        if (pValues.GetBooleanValue(i) != f->GetBooleanDftValue() &&
            v.GetBooleanValue(i) != pValues.GetBooleanValue(i))
          return false;
        break;
      case fldInteger:
        if (pValues.GetIntegerValue(i) != f->GetIntegerDftValue() &&
            v.GetIntegerValue(i) != pValues.GetIntegerValue(i))
          return false;
        break;
      case fldDouble:
        if (pValues.GetDoubleValue(i) != f->GetDoubleDftValue() &&
            v.GetDoubleValue(i) != pValues.GetDoubleValue(i))
          return false;
        break;
      case fldTDateTime:
        if (pValues.GetTDateTimeValue(i) != f->GetTDateTimeDftValue() &&
            v.GetTDateTimeValue(i) != pValues.GetTDateTimeValue(i))
          return false;
        break;
      case fldCurrency:
        if (pValues.GetCurrencyValue(i) != f->GetCurrencyDftValue() &&
            v.GetCurrencyValue(i) != pValues.GetCurrencyValue(i))
          return false;
        break;
      case fldUnicodeString:
        if (pValues.GetUtf8Value(i) != f->Utf8DftValue() &&
            v.GetUtf8Value(i) != pValues.GetUtf8Value(i))
          return false;
        break;
      default:
        break;  // binaries, GUIDs and old single-byte texts take no part
    }
  }
  return true;
}

void CTTransactionLayer::AddObjectsOfClassForOpsByExample(int nClsID, ObjectList& pToList,
                                                          const CTValueList& pValues) const {
  ObjectList all;
  AddObjectsOfClass(nClsID, all);
  for (CTElemDbObject* r : all.As<CTElemDbObject>())
    if (MatchesExample(*r, pValues)) pToList.Add(r);
}

void CTTransactionLayer::AddOrphans(int nClsID, ObjectList& pToList) const {
  // The test uses the newest live values and this layer's view. The cast is there only because
  // IsOrphan takes a layer that is not const.
  CTElemDbObjectMap* m = Map(nClsID);
  if (!m) return;
  ObjectList all;
  AddObjectsOfClass(nClsID, all);
  for (CTElemDbObject* r : all.As<CTElemDbObject>())
    if (m->IsOrphan(const_cast<CTTransactionLayer*>(this), r->Values())) pToList.Add(r);
}

// ---------------------------------------------------------------------------------------------
// Changes

CTElemDbObject* CTTransactionLayer::GetWritableCopy(int nClsID, int nObjID) {
  CTElemDbObjectMap* m = Map(nClsID);
  if (!m) return nullptr;
  // A marker held here must not fall through to the parent, or a removed record could be edited
  // back to life.
  if (CTElemDbObject* own = m->FindObject(nObjID)) return own->IsDeleted() ? nullptr : own;
  CTElemDbObject* visible = v_parentLayer ? v_parentLayer->FindObject(nClsID, nObjID) : nullptr;
  if (!visible) return nullptr;
  std::unique_ptr<CTElemDbObject> c = CTElemDbObject::Copy(*visible);
  // INSERTED means created in this very layer. Were the bit copied along, removing the record
  // later would let Optimize drop the marker, and the version below would show again.
  c->SetStatus(c->GetStatus() & ~CTElemDbObject::INSERTED);
  CTElemDbObject* p = c.release();
  m->Add(p);
  return p;
}

CTElemDbObject* CTTransactionLayer::InsertObject(int nClsID, CTValueList& pValues) {
  ClearSingleObject();
  CTElemDbObjectMap* m = Map(nClsID);
  if (!m) CTDbException::RaiseExc(excDbStructure);
  const int askedID = pValues.GetIntegerValue(0);
  // NewObject can raise the maximum, so the old one is kept for a failed insert.
  const int oldMax = m->GetMaxID();

  // A deletion marker of the same ID in this layer gives way to the new record (and is put back
  // when the insert fails). The new record replaces a version below unless the removed one was
  // itself created here.
  std::unique_ptr<CTElemDbObject> marker;
  int status = CTElemDbObject::INSERTED;
  if (askedID != 0) {
    if (CTElemDbObject* own = m->FindObject(askedID)) {
      if (!own->IsDeleted()) CTDbException::RaiseExc(excIDUsed, QString::number(askedID));
      marker.reset(static_cast<CTElemDbObject*>(m->Remove(askedID)));
      // With UPDATED instead of INSERTED, a later removal leaves a marker that Optimize(false)
      // keeps, so the version below stays hidden.
      if (v_parentLayer && !marker->IsInserted()) status = CTElemDbObject::UPDATED;
    }
  }

  CTElemDbObject* rec = m->NewObject(askedID);
  // Copying starts at 1 so that the ID just assigned survives; references are included, binary
  // fields are not.
  rec->Values().CopyValues(pValues, 1, true, false);
  rec->SetStatus(status);
  // The caller's list carries the final ID during the check and after success.
  pValues.SetIntegerValue(0, rec->GetID());

  auto discard = [&]() {
    // The new record must leave the map before the marker returns, because both have the same ID.
    delete static_cast<CTElemDbObject*>(m->Remove(rec->GetID()));
    m->SetMaxID(oldMax);
    pValues.SetIntegerValue(0, askedID);
    if (marker) m->Add(marker.release());
  };
  bool ok = false;
  try {
    ok = m->CheckIntegrity(this, pValues, nullptr);
  } catch (...) {
    discard();
    throw;
  }
  if (!ok) {
    discard();
    return nullptr;
  }
  if (marker) {
    // Whoever still refers to the removed record refers to its successor.
    for (const CTDbRelation* r : marker->Referrers().As<CTDbRelation>())
      rec->AppendReferrer(r->v_model, r->v_refClsID, r->v_refObjID);
  }
  // References are entered only once the check has passed, so discard has none to take back. There
  // are no old values to release, hence the nullptr.
  m->StoreReferences(this, pValues, nullptr);
  return rec;
}

bool CTTransactionLayer::UpdateObject(int nClsID, int nObjID,
                                      const CTValueList& pValuesNoBinaries) {
  // The single-object note survives only as long as the changes concern that one object.
  if (nClsID != v_singleClsID || nObjID != v_singleObjID) ClearSingleObject();
  CTElemDbObjectMap* m = Map(nClsID);
  const CTElemDbObject* current = m ? FindObject(nClsID, nObjID) : nullptr;
  if (!current) return false;
  // Nothing is written into the values without a file's maps.
  if (!m->CheckIntegrity(this, const_cast<CTValueList&>(pValuesNoBinaries), nullptr,
                         &current->Values()))
    return true;
  CTElemDbObject* c = GetWritableCopy(nClsID, nObjID);
  // This must precede CopyValues: it needs the old values, which the next step overwrites, to know
  // which references are given up.
  m->StoreReferences(this, pValuesNoBinaries, &c->Values());
  c->Values().CopyValues(pValuesNoBinaries, 1, true, false);
  c->SetStatus(c->GetStatus() | CTElemDbObject::UPDATED);
  return true;
}

bool CTTransactionLayer::UpdateObjectREF(int nClsID, int nObjID, int nFieldIx, int nToClsID,
                                         int nToObjID) {
  ClearSingleObject();
  CTElemDbObjectMap* m = Map(nClsID);
  if (!m || !FindObject(nClsID, nObjID)) return false;
  const CTTableInfo* t = m->TblInfo();
  // A reference fills two neighbouring fields, class index and then object ID, so both must exist.
  // With 6 fields, index 4 is the last that can pass.
  const CTFieldInfo* f =
      nFieldIx >= 1 && nFieldIx + 1 < t->GetFieldCount() ? t->FieldInfo(nFieldIx) : nullptr;
  CTTableLink* link = f ? f->GetReferenceTo() : nullptr;
  if (!link) CTDbException::RaiseExc(excDbStructure);
  if (link->HasRefIntegrity() &&
      !CTElemDbObjectMap::CheckTarget(this, nClsID, nObjID, nToClsID, nToObjID, link, false))
    return true;
  CTElemDbObject* c = GetWritableCopy(nClsID, nObjID);
  CTValueList& v = c->Values();
  // The old target is read from the copy here, so the two fields may be set only afterwards.
  CTElemDbObjectMap::MoveReference(this, nClsID, nObjID, v.GetIntegerValue(nFieldIx),
                                   v.GetIntegerValue(nFieldIx + 1), nToClsID, nToObjID, link);
  v.SetIntegerValue(nFieldIx, nToClsID);
  v.SetIntegerValue(nFieldIx + 1, nToObjID);
  c->SetStatus(c->GetStatus() | CTElemDbObject::UPDATED);
  return true;
}

bool CTTransactionLayer::UpdateBinary(int nClsID, int nObjID, int nFieldIx, QIODevice* pStream) {
  ClearSingleObject();
  CTElemDbObjectMap* m = Map(nClsID);
  if (!m || !FindObject(nClsID, nObjID)) return false;
  const CTTableInfo* t = m->TblInfo();
  const CTFieldInfo* f =
      nFieldIx >= 1 && nFieldIx < t->GetFieldCount() ? t->FieldInfo(nFieldIx) : nullptr;
  if (!f || f->GetType() != fldBinary) CTDbException::RaiseExc(excTypeError);
  CTElemDbObject* c = GetWritableCopy(nClsID, nObjID);
  // A null or empty stream leaves the field empty, and the record still counts as updated.
  c->Values().SetBinaryValue(nFieldIx, pStream);
  c->SetStatus(c->GetStatus() | CTElemDbObject::UPDATED);
  return true;
}

bool CTTransactionLayer::RemoveObject(int nClsID, int nObjID) {
  ClearSingleObject();
  CTElemDbObject* c = GetWritableCopy(nClsID, nObjID);
  if (!c) return false;
  // The copy stays in the map as a marker. One that was inserted here carries both INSERTED and
  // DELETED until Optimize frees it.
  c->RemoveReferences(this);
  c->SetStatus(c->GetStatus() | CTElemDbObject::DELETED);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Stack operations

bool CTTransactionLayer::Optimize(bool bRemoveDeleted) {
  bool any = false;
  for (int c = 0; c < v_maps.Count(); ++c) {
    CTElemDbObjectMap* m = Map(c);
    if (!m) continue;
    std::vector<CTElemDbObject*> drop;
    m->ForEach([&](CTObject* o) {
      auto* r = static_cast<CTElemDbObject*>(o);
      // A marker for a record from below is normally kept because it hides that version;
      // bRemoveDeleted therefore suits a layer with nothing left below to hide. Records are
      // collected first, as removing them would change the map during the walk.
      if (r->IsDeleted() && (r->IsInserted() || bRemoveDeleted))
        drop.push_back(r);
      else
        any = true;
    });
    for (CTElemDbObject* r : drop) {
      m->Remove(r->GetID());
      r->RemoveReferences(this);
      delete r;
    }
  }
  return any;
}

void CTTransactionLayer::Rollback() {
  // Records both created and removed here have no older version to restore, so they go first.
  Optimize(false);
  for (int c = 0; c < v_maps.Count(); ++c) {
    CTElemDbObjectMap* m = Map(c);
    if (!m) continue;
    m->ForEach([&](CTObject* o) {
      auto* r = static_cast<CTElemDbObject*>(o);
      // If record 5 refers to A below and to B here, B loses its entry and A gets it back. The
      // records stay in this layer, which lets Redo use them again.
      r->RemoveReferences(this);
      if (v_parentLayer)
        if (CTElemDbObject* older = v_parentLayer->FindObject(c, r->GetID()))
          older->RegisterReferences(v_parentLayer.get());
    });
  }
}

void CTTransactionLayer::Redo() {
  for (int c = 0; c < v_maps.Count(); ++c) {
    CTElemDbObjectMap* m = Map(c);
    if (!m) continue;
    m->ForEach([&](CTObject* o) {
      auto* r = static_cast<CTElemDbObject*>(o);
      // The mirror of Rollback: the older version's entries go before this version's are
      // registered. A marker still holds its old values but must not count as a referrer.
      if (v_parentLayer)
        if (CTElemDbObject* older = v_parentLayer->FindObject(c, r->GetID()))
          older->RemoveReferences(this);
      if (r->IsDeleted())
        r->RemoveReferences(this);
      else
        r->RegisterReferences(this);
    });
  }
}

void CTTransactionLayer::Fold() {
  if (!v_parentLayer) return;
  std::vector<CTTransactionLayer*> chain;
  for (CTTransactionLayer* l = this; l; l = l->v_parentLayer.get()) {
    l->ClearSingleObject();
    chain.push_back(l);
  }
  // The layers above the base are small, the base holds everything: from the oldest layer up,
  // each layer's records go into the base, a newer version taking the place of the older one
  // (which is freed). The merged maps then become this layer's and the rest is freed.
  CTTransactionLayer* base = chain.back();
  for (std::size_t k = chain.size() - 1; k-- > 0;) {
    CTTransactionLayer* src = chain[k];
    for (int c = 0; c < base->v_maps.Count(); ++c) {
      CTElemDbObjectMap* bm = base->Map(c);
      CTElemDbObjectMap* sm = src->Map(c);
      if (!bm || !sm) continue;
      if (sm->GetMaxID() > bm->GetMaxID()) bm->SetMaxID(sm->GetMaxID());
      if (sm->Count() == 0) continue;
      ObjectList recs;
      sm->AppendElementsToList(recs);
      // The records move to the base, so the map is emptied without freeing them, and its maximum
      // ID is set again afterwards.
      const int maxID = sm->GetMaxID();
      sm->RemoveAll(false);
      sm->SetMaxID(maxID);
      for (CTObject* r : recs) {
        // Replace hands back the version it displaced, or null when the base lacks the ID and the
        // record has to be added. Deletion markers move along too and stay in the merged map.
        if (CTObject* older = bm->Replace(r))
          delete older;
        else
          bm->Add(r);
      }
    }
  }
  // The maps are swapped, so this layer's emptied ones go to the base and are freed with it when
  // the chain is released.
  for (int c = 0; c < v_maps.Count(); ++c) {
    CTObject* mine = v_maps.Items(c);
    v_maps.SetItems(c, base->v_maps.Items(c));
    base->v_maps.SetItems(c, mine);
  }
  v_parentLayer.reset();
}

bool CTTransactionLayer::IsEmpty() const {
  // A deletion marker counts as content, so a layer that only removed records is not empty.
  for (int c = 0; c < v_maps.Count(); ++c)
    if (CTElemDbObjectMap* m = Map(c); m && m->Count() > 0) return false;
  return true;
}

QString CTTransactionLayer::DebugDump() const {
  QString s;
  int depth = 0;
  // Depth 0 is this layer and the highest number is the base; classes without records are left
  // out.
  for (const CTTransactionLayer* l = this; l; l = l->v_parentLayer.get(), ++depth) {
    s += QStringLiteral("Layer %1: message %2, update code %3\n")
             .arg(depth)
             .arg(l->v_description)
             .arg(l->v_updateCode);
    for (int c = 0; c < l->v_maps.Count(); ++c)
      if (CTElemDbObjectMap* m = l->Map(c); m && m->Count() > 0) s += m->Dump();
  }
  return s;
}
