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
// The first page is an array, and so are the first overflow pages while they are well filled:
// a table of consecutive IDs larger than a page (the catalogue's capacity rows) has a few full
// pages, looked up and listed as cheaply as the first. A new page is an array only while no
// page after the first is kept otherwise, at most kMaxArrayPages of them, and only while the
// arrays hold no more than twice as many slots as the dictionary holds elements. Every later
// page is kept as what it holds, an element per (page, slot) position: IDs read from a file may
// all share one slot, and a page of thousands of empty slots for each of them would cost memory
// and look-ups in proportion to their number squared. So every operation stays O(1) on average
// (a position on such a page is found through a hash of the IDs), and listing keeps the order
// of the paged layout.

#include <cstddef>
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

  // Does not test for an element with the same ID: callers do. An element is found by the ID
  // it had when it was added or put in by Replace.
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
    forEachIn(m_first, f);
    for (const ArrayPage& p : m_arrays) forEachIn(p, f);
    for (const auto& [pos, o] : m_overflow) f(o);
  }

  unsigned TableSize() const { return v_tableSize; }
  // The pages of the paged layout: the first and every overflow page added since the last
  // RemoveAll.
  int PageCount() const { return static_cast<int>(m_pages); }
  int Count() const { return m_count; }

private:
  // Overflow pages kept as arrays, at most.
  static constexpr std::size_t kMaxArrayPages = 64;

  // A page kept as an array of slots: the elements, and beside them their IDs (valid where
  // an element is), so that a look-up reads no element but the one it finds.
  struct ArrayPage {
    ArrayPage() = default;
    explicit ArrayPage(unsigned nSize) : cells(new CTObject*[nSize]()), ids(new int[nSize]) {}
    std::unique_ptr<CTObject*[]> cells;
    std::unique_ptr<int[]> ids;
    unsigned count = 0;  // elements it holds
  };

  unsigned slotOf(int nID) const { return static_cast<unsigned>(nID) % v_tableSize; }
  // The walk of a page ends at its last element.
  template <class F>
  void forEachIn(const ArrayPage& p, F& f) const {
    for (unsigned i = 0, left = p.count; left > 0 && i < v_tableSize; ++i)
      if (CTObject* o = p.cells[i]) {
        f(o);
        --left;
      }
  }
  // The array page (the first page included) holding an element with this ID in slot nSlot,
  // or nullptr.
  ArrayPage* findInArrays(int nID, unsigned nSlot);
  // Puts an element into a free slot of an array page.
  static void put(ArrayPage& p, unsigned nSlot, CTObject* pObj, int nID) {
    p.cells[nSlot] = pObj;
    p.ids[nSlot] = nID;
    ++p.count;
  }
  // Whether the next new page is to be an array.
  bool nextPageIsArray() const;
  // Position of an element on a page kept by position: its page (1 for the first overflow
  // page), then its slot, so that the map's order is the listing order.
  static std::uint64_t position(std::uint32_t nPage, unsigned nSlot) {
    return (static_cast<std::uint64_t>(nPage) << 32) | nSlot;
  }
  // The position of an element with this ID on a page kept by position, or nullptr; several elements with one ID
  // (callers normally prevent that) are found in listing order.
  const std::uint64_t* findOverflow(int nID) const;
  void forgetOverflow(int nID, std::uint64_t nPos);

  // The use of one slot by the pages kept by position.
  struct SlotUse {
    std::uint32_t next = 1;         // the first such page that never held an element here
    std::set<std::uint32_t> freed;  // pages below next whose slot was emptied again
  };

  GetIDFunc v_getIDFunc;
  unsigned v_tableSize;
  ArrayPage m_first;                // the first page, made by the first Add: many tables stay empty
  std::vector<ArrayPage> m_arrays;  // overflow pages 1 to n, as arrays
  std::map<std::uint64_t, CTObject*> m_overflow;       // the later pages, by position
  std::unordered_multimap<int, std::uint64_t> m_byID;  // their positions by ID
  std::unordered_map<unsigned, SlotUse> m_slots;       // their slots in use
  std::uint32_t m_pages = 1;
  int m_count = 0;
};
