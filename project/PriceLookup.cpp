/*
 * Holds the one registered price look-up and forwards searches to it, answering nullptr while none
 * is registered.
 */
#include "project/PriceLookup.h"

#include "db/DbObject.h"

namespace {
// Borrowed, not owned; SetPriceLookup returns the previous one so that a caller can restore it.
IPriceLookup* g_lookup = nullptr;
}  // namespace

IPriceLookup* SetPriceLookup(IPriceLookup* pLookup) {
  IPriceLookup* old = g_lookup;
  g_lookup = pLookup;
  return old;
}

IPriceLookup* PriceLookup() { return g_lookup; }

CTDbObject* SearchPrice(int nClsID, int nObjID, const QString& szName, bool bNameIsNumber) {
  return g_lookup ? g_lookup->SearchPrice(nClsID, nObjID, szName, bNameIsNumber) : nullptr;
}

CTDbObject* SearchPrice(const CTDbObject* pDevice, bool bNameIsNumber) {
  if (!pDevice) return nullptr;
  return SearchPrice(pDevice->TableIndex(), pDevice->GetID(), pDevice->GetName(), bNameIsNumber);
}
