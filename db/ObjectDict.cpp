/*
 * Keeps objects by integer ID in a hash table made of pages, where objects that fall on the same
 * slot go to successive pages. The first page and a few later ones are plain arrays; pages beyond
 * them exist only as entries in m_overflow, with m_byID leading from an ID to its positions.
 * Look-ups try the arrays first and then the overflow, so among objects with equal IDs the one on
 * the lowest page is found. The dictionary owns its objects until Remove or Replace hands them
 * back.
 */
#include "db/ObjectDict.h"

CTObjectDict::CTObjectDict(unsigned nExpectedEntries, GetIDFunc pFunc)
    : v_getIDFunc(pFunc), v_tableSize(nExpectedEntries <= 30 ? 31 : nExpectedEntries) {}

CTObjectDict::~CTObjectDict() {
  ForEach([](CTObject* o) { delete o; });
}

bool CTObjectDict::nextPageIsArray() const {
  const std::size_t n = m_arrays.size();
  // Pages are never compacted: once a page is kept by position, every later one is too.
  if (m_pages != n + 1 || n >= kMaxArrayPages) return false;
  // A new array page needs the existing ones to be at least half full on average, counting the
  // object being added. With 31 slots and only the first page, that means 16 objects, since 31 <=
  // 2 * 16.
  return (static_cast<std::uint64_t>(n) + 1) * v_tableSize <=
         2 * static_cast<std::uint64_t>(m_count);
}

void CTObjectDict::Add(CTObject* pObj) {
  if (!pObj) return;
  const int id = v_getIDFunc(pObj);
  const unsigned s = slotOf(id);
  // Counted before a page is chosen, because nextPageIsArray relies on the new total.
  ++m_count;
  if (!m_first.cells) m_first = ArrayPage(v_tableSize);
  if (!m_first.cells[s]) {
    put(m_first, s, pObj, id);
    return;
  }
  for (ArrayPage& p : m_arrays)
    if (!p.cells[s]) {
      put(p, s, pObj, id);
      return;
    }
  if (nextPageIsArray()) {
    put(m_arrays.emplace_back(v_tableSize), s, pObj, id);
    ++m_pages;
    return;
  }
  // The first later page whose slot is free: one emptied earlier, else the next one down the
  // chain (a new page when no page has got that far).
  SlotUse& use =
      m_slots.try_emplace(s, SlotUse{static_cast<std::uint32_t>(m_arrays.size() + 1), {}})
          .first->second;
  std::uint32_t page;
  if (!use.freed.empty()) {
    page = *use.freed.begin();
    use.freed.erase(use.freed.begin());
  } else {
    page = use.next++;
    // Page numbers start at 0, so the number after the page just used is also the count of pages
    // so far.
    if (use.next > m_pages) m_pages = use.next;
  }
  const std::uint64_t pos = position(page, s);
  m_overflow.emplace(pos, pObj);
  m_byID.emplace(id, pos);
}

CTObjectDict::ArrayPage* CTObjectDict::findInArrays(int nID, unsigned nSlot) {
  if (!m_first.cells) return nullptr;  // nothing was ever added
  // Remove clears the cell but leaves its ID behind, so the ID means something only while the cell
  // is filled.
  if (m_first.cells[nSlot] && m_first.ids[nSlot] == nID) return &m_first;
  for (ArrayPage& p : m_arrays)
    if (p.cells[nSlot] && p.ids[nSlot] == nID) return &p;
  return nullptr;
}

const std::uint64_t* CTObjectDict::findOverflow(int nID) const {
  const std::uint64_t* best = nullptr;
  auto [from, to] = m_byID.equal_range(nID);
  // Equal IDs share a slot, so the smallest position is the one on the lowest page.
  for (auto it = from; it != to; ++it)
    if (!best || it->second < *best) best = &it->second;
  return best;
}

void CTObjectDict::forgetOverflow(int nID, std::uint64_t nPos) {
  auto [from, to] = m_byID.equal_range(nID);
  for (auto it = from; it != to; ++it) {
    // Several objects may have this ID, so the entry is matched by its position.
    if (it->second != nPos) continue;
    m_byID.erase(it);
    break;
  }
  m_overflow.erase(nPos);
  // A position holds the page in its upper 32 bits and the slot in the lower 32.
  const unsigned s = static_cast<unsigned>(nPos & 0xFFFFFFFFu);
  auto use = m_slots.find(s);
  if (use != m_slots.end()) use->second.freed.insert(static_cast<std::uint32_t>(nPos >> 32));
}

CTObject* CTObjectDict::Remove(int nID) {
  const unsigned s = slotOf(nID);
  if (ArrayPage* p = findInArrays(nID, s)) {
    CTObject* o = p->cells[s];
    p->cells[s] = nullptr;
    --p->count;
    --m_count;
    return o;
  }
  if (m_byID.empty()) return nullptr;
  const std::uint64_t* pos = findOverflow(nID);
  if (!pos) return nullptr;
  // Copied first, because forgetOverflow erases the entry that pos points into.
  const std::uint64_t p = *pos;
  CTObject* o = m_overflow.at(p);
  forgetOverflow(nID, p);
  --m_count;
  return o;
}

CTObject* CTObjectDict::Lookup(int nID) const {
  const unsigned s = slotOf(nID);
  if (ArrayPage* p = const_cast<CTObjectDict*>(this)->findInArrays(nID, s)) return p->cells[s];
  if (m_byID.empty()) return nullptr;
  const std::uint64_t* pos = findOverflow(nID);
  return pos ? m_overflow.at(*pos) : nullptr;
}

// Puts the object in the place of the one with the same ID and returns the old one, which the
// caller then owns. If the ID is not found, the result is null and the new object is not stored.
CTObject* CTObjectDict::Replace(CTObject* pObj) {
  const int id = v_getIDFunc(pObj);
  const unsigned s = slotOf(id);
  if (ArrayPage* p = findInArrays(id, s)) {
    CTObject* o = p->cells[s];
    p->cells[s] = pObj;
    return o;
  }
  if (m_byID.empty()) return nullptr;
  const std::uint64_t* pos = findOverflow(id);
  if (!pos) return nullptr;
  CTObject*& slot = m_overflow.at(*pos);
  CTObject* o = slot;
  slot = pObj;
  return o;
}

void CTObjectDict::RemoveAll(bool bFreeElements) {
  // Has to run before the pages are cleared, as they hold the pointers. Without bFreeElements the
  // objects live on and belong to the caller.
  if (bFreeElements) ForEach([](CTObject* o) { delete o; });
  // Emptying the first page walks it only up to its last element.
  for (unsigned i = 0, left = m_first.count; left > 0 && i < v_tableSize; ++i)
    if (m_first.cells[i]) {
      m_first.cells[i] = nullptr;
      --left;
    }
  m_first.count = 0;
  m_arrays.clear();
  m_overflow.clear();
  m_byID.clear();
  m_slots.clear();
  m_pages = 1;
  m_count = 0;
}

unsigned CTObjectDict::GetLargestID() const {
  unsigned best = 0;
  ForEach([&](CTObject* o) {
    // IDs are compared as unsigned, so a negative one outranks every positive one: -1 counts as
    // 4294967295. An empty dictionary gives 0.
    const unsigned id = static_cast<unsigned>(v_getIDFunc(o));
    if (id > best) best = id;
  });
  return best;
}

void CTObjectDict::AppendElementsToList(ObjectList& pToList) const {
  // Only pointers are added; the objects also stay in the dictionary, which still deletes them at
  // its end.
  ForEach([&](CTObject* o) { pToList.Add(o); });
}
