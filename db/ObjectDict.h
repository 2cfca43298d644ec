#pragma once
// A hash dictionary of objects by their integer ID.
//
// The slots of a page are indexed by ID modulo the page size (taken unsigned). When the slot of
// an ID is taken in every page, a new page is chained at the end; pages are never compacted, so
// a removal only empties its slot. Listing walks the pages in chain order, each in slot order:
// IDs below the page size therefore come out in ascending order.

#include <cstdint>
#include <memory>
#include <vector>

#include "db/ObjectList.h"

class CTObjectDict : public CTObject {
public:
  using GetIDFunc = int (*)(const CTObject* pObj);

  // Pages of nExpectedEntries slots, at least 31.
  CTObjectDict(unsigned nExpectedEntries, GetIDFunc pFunc);
  // Frees the elements.
  ~CTObjectDict() override;
  CTObjectDict(const CTObjectDict&) = delete;
  CTObjectDict& operator=(const CTObjectDict&) = delete;

  // Does not test for an element with the same ID: callers do.
  void Add(CTObject* pObj);
  // Takes the element out of its slot and answers it (nullptr when absent); never frees it.
  CTObject* Remove(int nID);
  CTObject* Lookup(int nID) const;
  // Puts pObj into the slot of the element with its ID and answers that element (not freed);
  // nullptr, and nothing changes, when there is none.
  CTObject* Replace(CTObject* pObj);
  // Frees the elements when asked, drops every overflow page and empties the first.
  virtual void RemoveAll(bool bFreeElements);
  // The largest ID, compared unsigned; 0 when empty.
  unsigned GetLargestID() const;
  void AppendElementsToList(ObjectList& pToList) const;
  // Calls f(CTObject*) for every element in listing order; f must not add or remove elements.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& page : v_pages)
      for (unsigned i = 0; i < v_tableSize; ++i)
        if (page[i]) f(page[i]);
  }

  unsigned TableSize() const { return v_tableSize; }
  int PageCount() const { return static_cast<int>(v_pages.size()); }
  int Count() const { return m_count; }

private:
  unsigned slotOf(int nID) const { return static_cast<unsigned>(nID) % v_tableSize; }

  GetIDFunc v_getIDFunc;
  unsigned v_tableSize;
  // v_pages[0] is the first page, allocated with the dictionary; the rest are overflow pages.
  std::vector<std::unique_ptr<CTObject*[]>> v_pages;
  int m_count = 0;
};
