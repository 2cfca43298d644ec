#include "db/ObjectDict.h"

namespace {
std::unique_ptr<CTObject*[]> newPage(unsigned n) { return std::unique_ptr<CTObject*[]>(new CTObject*[n]()); }
}  // namespace

CTObjectDict::CTObjectDict(unsigned nExpectedEntries, GetIDFunc pFunc)
    : v_getIDFunc(pFunc), v_tableSize(nExpectedEntries <= 30 ? 31 : nExpectedEntries) {
  v_pages.push_back(newPage(v_tableSize));
}

CTObjectDict::~CTObjectDict() {
  for (auto& page : v_pages)
    for (unsigned i = 0; i < v_tableSize; ++i) delete page[i];
}

void CTObjectDict::Add(CTObject* pObj) {
  if (!pObj) return;
  const unsigned s = slotOf(v_getIDFunc(pObj));
  for (auto& page : v_pages) {
    if (!page[s]) {
      page[s] = pObj;
      ++m_count;
      return;
    }
  }
  v_pages.push_back(newPage(v_tableSize));
  v_pages.back()[s] = pObj;
  ++m_count;
}

CTObject* CTObjectDict::Remove(int nID) {
  const unsigned s = slotOf(nID);
  for (auto& page : v_pages) {
    CTObject* o = page[s];
    if (o && v_getIDFunc(o) == nID) {
      page[s] = nullptr;
      --m_count;
      return o;
    }
  }
  return nullptr;
}

CTObject* CTObjectDict::Lookup(int nID) const {
  const unsigned s = slotOf(nID);
  for (const auto& page : v_pages) {
    CTObject* o = page[s];
    if (o && v_getIDFunc(o) == nID) return o;
  }
  return nullptr;
}

CTObject* CTObjectDict::Replace(CTObject* pObj) {
  const int id = v_getIDFunc(pObj);
  const unsigned s = slotOf(id);
  for (auto& page : v_pages) {
    CTObject* o = page[s];
    if (o && v_getIDFunc(o) == id) {
      page[s] = pObj;
      return o;
    }
  }
  return nullptr;
}

void CTObjectDict::RemoveAll(bool bFreeElements) {
  if (bFreeElements)
    for (auto& page : v_pages)
      for (unsigned i = 0; i < v_tableSize; ++i) delete page[i];
  v_pages.resize(1);
  for (unsigned i = 0; i < v_tableSize; ++i) v_pages[0][i] = nullptr;
  m_count = 0;
}

unsigned CTObjectDict::GetLargestID() const {
  unsigned best = 0;
  ForEach([&](CTObject* o) {
    const unsigned id = static_cast<unsigned>(v_getIDFunc(o));
    if (id > best) best = id;
  });
  return best;
}

void CTObjectDict::AppendElementsToList(ObjectList& pToList) const {
  ForEach([&](CTObject* o) { pToList.Add(o); });
}
