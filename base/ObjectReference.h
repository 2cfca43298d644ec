#pragma once

// A persistent object remembered by its identity: the class index of its own table and
// its object ID. Unlike a pointer it stays meaningful after the object list that held the
// object was reloaded, and the object is found again by its identity. The empty
// reference is 0, 0, as in a reference field that refers to nothing.
//
// A reference is a CTObject, so that selections kept as references can live in an ObjectList
// that owns them (freed with ClearAndDestroy / ReleaseList).

#include <QHashFunctions>

#include <compare>
#include <iterator>
#include <memory>
#include <type_traits>

#include "db/ObjectList.h"

class CTBaseFactory;
class CTDbObject;

class CTObjectReference : public CTObject {
public:
  CTObjectReference() = default;
  CTObjectReference(int nClsID, int nObjID) : v_clsID(nClsID), v_objID(nObjID) {}
  // The identity of pObj (its own class index and its ID); the empty reference for nullptr.
  explicit CTObjectReference(const CTDbObject* pObj);

  int ClsID() const { return v_clsID; }
  int ObjID() const { return v_objID; }
  bool IsEmpty() const { return v_clsID == 0 && v_objID == 0; }
  // True when this refers to the object of that class index and ID.
  bool Refers(int nClsID, int nObjID) const { return v_clsID == nClsID && v_objID == nObjID; }
  // True when this refers to pObj (false for nullptr).
  bool Refers(const CTDbObject* pObj) const;

  // Ordered by class index, then object ID.
  friend bool operator==(const CTObjectReference& a, const CTObjectReference& b) {
    return a.v_clsID == b.v_clsID && a.v_objID == b.v_objID;
  }
  friend std::strong_ordering operator<=>(const CTObjectReference& a, const CTObjectReference& b) {
    if (auto c = a.v_clsID <=> b.v_clsID; c != 0) return c;
    return a.v_objID <=> b.v_objID;
  }

  // The first object of the range that this refers to, or a value-initialised element
  // (nullptr for a list of object pointers) when none does. identityOf(item) gives an
  // item's CTObjectReference.
  template <class Range, class IdentityOf>
  auto FindIn(const Range& objects, IdentityOf identityOf) const {
    using Item = std::remove_cvref_t<decltype(*std::begin(objects))>;
    for (const auto& item : objects)
      if (identityOf(item) == *this) return Item(item);
    return Item{};
  }

  // The first persistent object of pLst with this class index and ID; nullptr when none (or
  // for a nullptr list). Items that are not persistent objects are passed over.
  CTDbObject* FindIn(const ObjectList* pLst) const;
  CTDbObject* FindIn(const ObjectList& lst) const { return FindIn(&lst); }

  // The catalogue object of the factory's table cache (the default factory for nullptr);
  // it belongs to the table. nullptr for the empty reference, an unknown class or ID.
  CTDbObject* GetCached(CTBaseFactory* pFactory = nullptr) const;
  // A new working copy of the stored object, read from its engine; it belongs to the caller.
  // nullptr when the object is no longer stored (or the reference is empty), so that a
  // reference to a deleted object reads as "gone" and never raises.
  std::unique_ptr<CTDbObject> Resolve(CTBaseFactory* pFactory = nullptr) const;

  // The references of a list of references (items that are not references are passed over).
  // IndexIn answers the index of the first one equal to ref, or -1.
  static int IndexIn(const ObjectList* pRefs, const CTObjectReference& ref);
  static CTObjectReference* FindReference(const ObjectList* pRefs, const CTObjectReference& ref);

  int v_clsID = 0;
  int v_objID = 0;
};

inline size_t qHash(const CTObjectReference& ref, size_t seed = 0) noexcept {
  return qHashMulti(seed, ref.v_clsID, ref.v_objID);
}
