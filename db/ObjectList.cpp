/*
 * Implements a list of object pointers in which ownership depends on the call that ends the list.
 * Ordinary editing moves or drops pointers and leaves the objects alive; ClearAndDestroy, and
 * ReleaseList through it, also delete them. Searches and filters run a caller's function over the
 * items, and sorting goes through GapSort in the header.
 */
#include "db/ObjectList.h"

#include <string>

CTObject::~CTObject() = default;

EListError::EListError(int nIndex)
    : std::out_of_range("List index out of bounds (" + std::to_string(nIndex) + ")"),
      m_index(nIndex) {}

ObjectList::~ObjectList() = default;

// Shrinking only forgets the pointers beyond the new count; the objects are not freed.
void ObjectList::SetCount(int nCount) {
  if (nCount < 0) throw EListError(nCount);
  m_items.resize(static_cast<std::size_t>(nCount), nullptr);
}

void ObjectList::ThrowIndexError(int nIx) { throw EListError(nIx); }

void ObjectList::SetItems(int nIx, CTObject* pObj) {
  if (nIx < 0 || nIx >= Count()) throw EListError(nIx);
  m_items[static_cast<std::size_t>(nIx)] = pObj;
}

int ObjectList::Add(CTObject* pObj) {
  m_items.push_back(pObj);
  return Count() - 1;
}

void ObjectList::Insert(int nIx, CTObject* pObj) {
  // The upper test is > and not >=, so that an index equal to Count appends.
  if (nIx < 0 || nIx > Count()) throw EListError(nIx);
  m_items.insert(m_items.begin() + nIx, pObj);
}

void ObjectList::Delete(int nIx) {
  if (nIx < 0 || nIx >= Count()) throw EListError(nIx);
  m_items.erase(m_items.begin() + nIx);
}

int ObjectList::IndexOf(const CTObject* pObj) const {
  const int n = Count();
  for (int i = 0; i < n; ++i)
    if (m_items[static_cast<std::size_t>(i)] == pObj) return i;
  return -1;
}

void ObjectList::Exchange(int i, int j) {
  if (i < 0 || i >= Count()) throw EListError(i);
  if (j < 0 || j >= Count()) throw EListError(j);
  std::swap(m_items[static_cast<std::size_t>(i)], m_items[static_cast<std::size_t>(j)]);
}

// An object must stand in the list only once, or it would be deleted twice; a nullptr entry does
// no harm.
void ObjectList::ClearAndDestroy() {
  // Index 0 upwards; an item's destructor must not touch this list.
  for (CTObject*& p : m_items) {
    CTObject* item = p;
    // The slot is emptied before the delete, so the list never holds a pointer to an object
    // already being destroyed.
    p = nullptr;
    delete item;
  }
  m_items.clear();
}

void ObjectList::ReleaseList(ObjectList*& lst) {
  if (!lst) return;
  lst->ClearAndDestroy();
  delete lst;
  lst = nullptr;
}

void ObjectList::ReleaseList(std::unique_ptr<ObjectList>& lst) {
  if (!lst) return;
  lst->ClearAndDestroy();
  lst.reset();
}

void ObjectList::AddObjects(const ObjectList& lst) {
  // Copy first: the list may be appended to itself.
  const std::vector<CTObject*> src = lst.m_items;
  m_items.insert(m_items.end(), src.begin(), src.end());
}

// With the count fixed beforehand, items the callback appends are not visited, and if it shortens
// the list, Items throws EListError.
void ObjectList::Apply(ApplyProc mtd, void* data) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) mtd(Items(i), data);
}

void ObjectList::Apply2(ApplyProc2 mtd, void* data1, void* data2) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) mtd(Items(i), data1, data2);
}

int ObjectList::SearchIndex(SearchProc mtd, void* data) const {
  const int n = Count();
  for (int i = 0; i < n; ++i)
    if (mtd(Items(i), data)) return i;
  return -1;
}

int ObjectList::SearchIndex2(SearchProc2 mtd, void* data1, void* data2) const {
  const int n = Count();
  for (int i = 0; i < n; ++i)
    if (mtd(Items(i), data1, data2)) return i;
  return -1;
}

CTObject* ObjectList::Search(SearchProc mtd, void* data) const {
  const int i = SearchIndex(mtd, data);
  return i < 0 ? nullptr : Items(i);
}

CTObject* ObjectList::Search2(SearchProc2 mtd, void* data1, void* data2) const {
  const int i = SearchIndex2(mtd, data1, data2);
  return i < 0 ? nullptr : Items(i);
}

std::unique_ptr<ObjectList> ObjectList::Filter(SearchProc mtd, void* data) const {
  return FilterIf([&](CTObject* o) { return mtd(o, data); });
}

std::unique_ptr<ObjectList> ObjectList::Filter2(SearchProc2 mtd, void* data1, void* data2) const {
  return FilterIf([&](CTObject* o) { return mtd(o, data1, data2); });
}

// The comparison must answer false for equal items: GapSort repeats a pass until nothing is
// exchanged, so a "not after" test would swap equals for ever. Five items are sorted with gaps 2
// and 1.
void ObjectList::Sort(SortProc mtd) {
  GapSort([&](CTObject* a, CTObject* b) { return mtd(a, b); });
}

void ObjectList::Sort2(SortProc2 mtd, void* data) {
  GapSort([&](CTObject* a, CTObject* b) { return mtd(a, b, data); });
}
