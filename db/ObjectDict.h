#pragma once
// A hash dictionary of objects by their integer ID.
//
// The slots of a page are indexed by ID modulo the page size (taken unsigned). An element goes
// into its slot of the first page, in chain order, where that slot is free; when it is taken in
// every page, a new page is chained at the end. Pages are never compacted, so a removal only
// empties its slot. Listing walks the pages in chain order, each in slot order: IDs below the
// page size therefore come out in ascending order, and an element of an overflow page comes
// after the whole first page.
//
// Only the first page is stored as an array. The overflow pages are kept as what they hold,
// an element per (page, slot) position: IDs read from a file may all share one slot, and a page
// of thousands of empty slots for each of them would cost memory and look-ups in proportion to
// their number squared. So every operation stays O(1) on average (an overflow position is found
// through a hash of the IDs), and listing keeps the order of the paged layout.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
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
    // The walk of the first page ends at its last element: a small table of a large page
    // costs its elements, not its slots.
    for (unsigned i = 0, left = firstPageCount(); left > 0 && i < v_tableSize; ++i)
      if (CTObject* o = v_first[i]) {
        f(o);
        --left;
      }
    for (const auto& [pos, o] : m_overflow) f(o);
  }

  unsigned TableSize() const { return v_tableSize; }
  // The pages of the paged layout: the first and every overflow page added since the last
  // RemoveAll.
  int PageCount() const { return static_cast<int>(m_pages); }
  int Count() const { return m_count; }

private:
  unsigned slotOf(int nID) const { return static_cast<unsigned>(nID) % v_tableSize; }
  // How many elements the first page holds.
  unsigned firstPageCount() const {
    return static_cast<unsigned>(m_count) - static_cast<unsigned>(m_overflow.size());
  }
  // Position of an overflow element: its page (1 for the first overflow page), then its slot,
  // so that the map's order is the listing order.
  static std::uint64_t position(std::uint32_t nPage, unsigned nSlot) {
    return (static_cast<std::uint64_t>(nPage) << 32) | nSlot;
  }
  // The overflow position of an element with this ID, or nullptr; several elements with one ID
  // (callers normally prevent that) are found in listing order.
  const std::uint64_t* findOverflow(int nID) const;
  void forgetOverflow(int nID, std::uint64_t nPos);

  // The overflow pages' use of one slot.
  struct SlotUse {
    std::uint32_t next = 1;         // the first overflow page that never held an element here
    std::set<std::uint32_t> freed;  // pages below next whose slot was emptied again
  };

  GetIDFunc v_getIDFunc;
  unsigned v_tableSize;
  std::unique_ptr<CTObject*[]> v_first;                // the first page
  std::map<std::uint64_t, CTObject*> m_overflow;       // by position
  std::unordered_multimap<int, std::uint64_t> m_byID;  // overflow positions by ID
  std::unordered_map<unsigned, SlotUse> m_slots;       // slots used in overflow pages
  std::uint32_t m_pages = 1;
  int m_count = 0;
};
