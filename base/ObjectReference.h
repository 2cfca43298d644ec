#pragma once

// A persistent object remembered by its identity: the class index of its own table and
// its object ID. Unlike a pointer it stays meaningful after the object list that held the
// object was reloaded, and the object is found again by its identity. The empty
// reference is 0, 0, as in a reference field that refers to nothing.

#include <QHashFunctions>

#include <compare>
#include <iterator>
#include <type_traits>

class CTObjectReference {
public:
  CTObjectReference() = default;
  CTObjectReference(int nClsID, int nObjID) : v_clsID(nClsID), v_objID(nObjID) {}

  int ClsID() const { return v_clsID; }
  int ObjID() const { return v_objID; }
  bool IsEmpty() const { return v_clsID == 0 && v_objID == 0; }
  // True when this refers to the object of that class index and ID.
  bool Refers(int nClsID, int nObjID) const { return v_clsID == nClsID && v_objID == nObjID; }

  // Ordered by class index, then object ID.
  friend auto operator<=>(const CTObjectReference &, const CTObjectReference &) = default;

  // The first object of the range that this refers to, or a value-initialised element
  // (nullptr for a list of object pointers) when none does. identityOf(item) gives an
  // item's CTObjectReference.
  template <class Range, class IdentityOf>
  auto FindIn(const Range &objects, IdentityOf identityOf) const {
    using Item = std::remove_cvref_t<decltype(*std::begin(objects))>;
    for (const auto &item : objects)
      if (identityOf(item) == *this) return Item(item);
    return Item{};
  }

  int v_clsID = 0;
  int v_objID = 0;
};

inline size_t qHash(const CTObjectReference &ref, size_t seed = 0) noexcept {
  return qHashMulti(seed, ref.v_clsID, ref.v_objID);
}
