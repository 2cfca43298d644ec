/*
 * Turns a class index and object ID back into an object, from a list, the factory's cache or
 * storage, and finds equal references within a list.
 */
#include "base/ObjectReference.h"

#include "db/BaseFactory.h"
#include "db/DbObject.h"

// A null object leaves both members at 0, the empty reference.
CTObjectReference::CTObjectReference(const CTDbObject* pObj) {
  if (!pObj) return;
  v_clsID = pObj->TableIndex();
  v_objID = pObj->GetID();
}

bool CTObjectReference::Refers(const CTDbObject* pObj) const {
  return pObj && Refers(pObj->TableIndex(), pObj->GetID());
}

CTDbObject* CTObjectReference::FindIn(const ObjectList* pLst) const {
  if (!pLst) return nullptr;
  for (CTObject* item : *pLst) {
    auto* obj = dynamic_cast<CTDbObject*>(item);
    // The cast gives null for other kinds of items, and Refers answers false for null.
    if (Refers(obj)) return obj;
  }
  return nullptr;
}

CTDbObject* CTObjectReference::GetCached(CTBaseFactory* pFactory) const {
  if (IsEmpty()) return nullptr;
  // The default factory may be missing too; the result is then null.
  CTBaseFactory* f = pFactory ? pFactory : CTDbObject::GetDefaultFactory();
  return f ? f->GetCachedObject(v_clsID, v_objID) : nullptr;
}

std::unique_ptr<CTDbObject> CTObjectReference::Resolve(CTBaseFactory* pFactory) const {
  if (IsEmpty()) return nullptr;
  CTBaseFactory* f = pFactory ? pFactory : CTDbObject::GetDefaultFactory();
  return f ? f->SafeCreateObject(v_clsID, v_objID) : nullptr;
}

int CTObjectReference::IndexIn(const ObjectList* pRefs, const CTObjectReference& ref) {
  if (!pRefs) return -1;
  for (int i = 0; i < pRefs->Count(); ++i) {
    const auto* r = dynamic_cast<const CTObjectReference*>(pRefs->Items(i));
    if (r && *r == ref) return i;
  }
  return -1;
}

CTObjectReference* CTObjectReference::FindReference(const ObjectList* pRefs,
                                                    const CTObjectReference& ref) {
  const int i = IndexIn(pRefs, ref);
  // The static cast is sound because IndexIn has already checked the item's type with
  // dynamic_cast.
  return i < 0 ? nullptr : static_cast<CTObjectReference*>(pRefs->Items(i));
}
