#pragma once
// The list type of the object database: an ordered list of borrowed object pointers.
//
// An ObjectList never frees its items by itself. Whether it owns them is decided by how it is
// released: ClearAndDestroy / ReleaseList free the items, Clear or deleting the list leaves
// them alive. Search, filter and sort take plain caller functions with untyped extra arguments;
// the *If / SortBy / ForEach forms take any callable for code that prefers lambdas.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// Common base of everything an ObjectList may hold, so that owners can free items through it.
class CTObject {
public:
  CTObject() = default;
  CTObject(const CTObject&) = default;
  CTObject& operator=(const CTObject&) = default;
  virtual ~CTObject();
};

// Raised for an item index outside 0 .. Count - 1.
class EListError : public std::out_of_range {
public:
  explicit EListError(int nIndex);
  int Index() const { return m_index; }

private:
  int m_index;
};

using ApplyProc = void (*)(CTObject* obj, void* data);
using ApplyProc2 = void (*)(CTObject* obj, void* data1, void* data2);
using SearchProc = bool (*)(CTObject* obj, void* data);
using SearchProc2 = bool (*)(CTObject* obj, void* data1, void* data2);
// True when obj1 must stand before obj2 (a strict comparison).
using SortProc = bool (*)(CTObject* obj1, CTObject* obj2);
using SortProc2 = bool (*)(CTObject* obj1, CTObject* obj2, void* data);

class ObjectList {
public:
  ObjectList() = default;
  ObjectList(const ObjectList&) = default;
  ObjectList& operator=(const ObjectList&) = default;
  ObjectList(ObjectList&&) noexcept = default;
  ObjectList& operator=(ObjectList&&) noexcept = default;
  virtual ~ObjectList();

  // Plain pointer-list operations.
  int Count() const { return static_cast<int>(m_items.size()); }
  void SetCount(int nCount);  // growing fills the new slots with nullptr
  bool IsEmpty() const { return m_items.empty(); }
  CTObject* Items(int nIx) const {
    if (static_cast<std::size_t>(nIx) >= m_items.size()) ThrowIndexError(nIx);
    return m_items[static_cast<std::size_t>(nIx)];
  }
  void SetItems(int nIx, CTObject* pObj);
  CTObject* operator[](int nIx) const { return Items(nIx); }
  int Add(CTObject* pObj);
  void Insert(int nIx, CTObject* pObj);  // nIx may equal Count
  void Delete(int nIx);
  int IndexOf(const CTObject* pObj) const;  // identity, -1 when absent
  void Exchange(int i, int j);
  void Clear() { m_items.clear(); }  // the items stay alive
  CTObject* First() const { return Items(0); }
  CTObject* Last() const { return Items(Count() - 1); }

  // Typed access; the caller knows what the list holds.
  template <class T>
  T* ItemAs(int nIx) const {
    return static_cast<T*>(Items(nIx));
  }
  template <class T>
  struct View {
    const std::vector<CTObject*>* items;
    struct It {
      std::vector<CTObject*>::const_iterator it;
      T* operator*() const { return static_cast<T*>(*it); }
      It& operator++() {
        ++it;
        return *this;
      }
      bool operator!=(const It& o) const { return it != o.it; }
    };
    It begin() const { return {items->begin()}; }
    It end() const { return {items->end()}; }
  };
  // Range over the items as T*: for (CTFieldInfo* f : list.As<CTFieldInfo>()) ...
  template <class T>
  View<T> As() const {
    return View<T>{&m_items};
  }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

  // Ownership.
  void ClearAndDestroy();  // frees every item, index 0 upwards, then clears the list
  static void ReleaseList(ObjectList*& lst);
  static void ReleaseList(std::unique_ptr<ObjectList>& lst);
  template <class L>
  static void ReleaseList(std::unique_ptr<L>& lst) {
    if (lst) {
      lst->ClearAndDestroy();
      lst.reset();
    }
  }

  void AddObjects(const ObjectList& lst);
  bool Contains(const CTObject* pObj) const { return IndexOf(pObj) != -1; }

  // Iteration with plain functions. Every operation takes the count once before the first call.
  void Apply(ApplyProc mtd, void* data) const;
  void Apply2(ApplyProc2 mtd, void* data1, void* data2) const;
  CTObject* Search(SearchProc mtd, void* data) const;
  CTObject* Search2(SearchProc2 mtd, void* data1, void* data2) const;
  int SearchIndex(SearchProc mtd, void* data) const;
  int SearchIndex2(SearchProc2 mtd, void* data1, void* data2) const;
  // A new list (owned by the caller, items shared) with every item the predicate accepts.
  std::unique_ptr<ObjectList> Filter(SearchProc mtd, void* data) const;
  std::unique_ptr<ObjectList> Filter2(SearchProc2 mtd, void* data1, void* data2) const;
  void Sort(SortProc mtd);
  void Sort2(SortProc2 mtd, void* data);

  // The same with callables.
  template <class F>
  void ForEach(F&& f) const {
    const int n = Count();
    for (int i = 0; i < n; ++i) f(Items(i));
  }
  template <class F>
  int SearchIndexIf(F&& f) const {
    const int n = Count();
    for (int i = 0; i < n; ++i)
      if (f(Items(i))) return i;
    return -1;
  }
  template <class F>
  CTObject* SearchIf(F&& f) const {
    const int i = SearchIndexIf(std::forward<F>(f));
    return i < 0 ? nullptr : Items(i);
  }
  template <class F>
  std::unique_ptr<ObjectList> FilterIf(F&& f) const {
    auto res = std::make_unique<ObjectList>();
    const int n = Count();
    for (int i = 0; i < n; ++i)
      if (f(Items(i))) res->Add(Items(i));
    return res;
  }
  template <class F>
  void SortBy(F&& before) {
    GapSort([&](CTObject* a, CTObject* b) { return before(a, b); });
  }

private:
  [[noreturn]] static void ThrowIndexError(int nIx);
  template <class F>
  void GapSort(F&& before);

  std::vector<CTObject*> m_items;
};

// Gap sort with repeated exchange passes: the gap starts at the count and is halved while above
// 1; a pass exchanges items i and i + gap whenever the later item must stand before the earlier
// one, and passes repeat until one makes no exchange. In place, not stable.
template <class F>
void ObjectList::GapSort(F&& before) {
  const int n = Count();
  int gap = n;
  while (gap > 1) {
    gap /= 2;
    bool exchanged;
    do {
      exchanged = false;
      for (int i = 0; i + gap < n; ++i) {
        if (before(m_items[i + gap], m_items[i])) {
          std::swap(m_items[i], m_items[i + gap]);
          exchanged = true;
        }
      }
    } while (exchanged);
  }
}
