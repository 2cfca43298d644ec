#include "catalog/PipeDiameter.h"

#include <vector>

#include "catalog/DiameterText.h"
#include "db/BaseFactory.h"
#include "db/DbMessages.h"
#include "db/TableInfo.h"

bool PipingConstraint(QObject* pRsc, bool bOk, int nMsg, const char* szField) {
  if (!bOk)
    CTDbMessages::Error(nMsg, {CTDbObject::CaptionForValue(pRsc, QString::fromLatin1(szField))});
  return bOk;
}

// ---------------------------------------------------------------------------------------------
// Cls_Diameter

namespace {

// What the class keeps about the diameter table of the default factory. Everything refers to
// the records of that table's object cache, so it is forgotten whenever that cache is emptied
// (the table's cleanup hook) or the table is another one.
struct LTDiameterState {
  CTTableInfo* table = nullptr;
  bool filled = false;  // the cache holds every record of the table
  bool sorted = false;  // gas and liquid are built
  ObjectList gas;
  ObjectList liquid;
  // The cache's objects, in its order, when gas and liquid were built.
  std::vector<const CTObject*> cachedWhenSorted;

  void Forget() {
    filled = false;
    sorted = false;
    gas.Clear();
    liquid.Clear();
    cachedWhenSorted.clear();
  }
};

LTDiameterState& State() {
  static LTDiameterState s;
  return s;
}

const ObjectList& EmptyList() {
  static const ObjectList empty;
  return empty;
}

// Whether the cache still begins with the objects it held when the lists were built (it only
// grows at its end until it is emptied), so that every listed record is still one of them.
bool StillCached(const std::vector<const CTObject*>& then, const ObjectList& cache) {
  if (static_cast<int>(then.size()) > cache.Count()) return false;
  for (size_t i = 0; i < then.size(); ++i)
    if (cache.Items(static_cast<int>(i)) != then[i]) return false;
  return true;
}

CTTableInfo* DiameterTable() {
  CTBaseFactory* f = CTDbObject::GetDefaultFactory();
  if (!f) return nullptr;
  CTTableInfo* t = f->GetTableInfo(Cls_Diameter::kClassIndex);
  return (t && t->GetDbEngine()) ? t : nullptr;
}

// The state of the current diameter table, cache filled.
LTDiameterState* CurrentState() {
  LTDiameterState& s = State();
  CTTableInfo* t = DiameterTable();
  if (!t) {
    s.table = nullptr;
    s.Forget();
    return nullptr;
  }
  if (s.table != t || (s.sorted && !StillCached(s.cachedWhenSorted, t->GetCachedObjects()))) {
    s.table = t;
    s.Forget();
    t->SetCustomCacheCleanupProc([] { State().Forget(); });
  }
  if (!s.filled) {
    CTBaseFactory* f = t->GetDbEngine()->GetFactory();
    std::unique_ptr<ObjectList> all =
        CTDbObject::GetAllRecordsOf(Cls_Diameter::kClassIndex, false, f);
    if (all) {
      for (CTDbObject* o : all->As<CTDbObject>()) t->GetCachedObject(o->GetID());
      ObjectList::ReleaseList(all);
    }
    s.filled = true;
  }
  return &s;
}

bool SmallerDiameter(CTObject* a, CTObject* b) {
  return static_cast<Cls_Diameter*>(a)->GetDiameter() <
         static_cast<Cls_Diameter*>(b)->GetDiameter();
}

LTDiameterState* SortedState() {
  LTDiameterState* s = CurrentState();
  if (!s || s->sorted) return s;
  for (CTObject* o : s->table->GetCachedObjects()) {
    auto* d = dynamic_cast<Cls_Diameter*>(o);
    if (!d) continue;
    s->gas.Add(d);
    if (d->GetIsLiquid()) s->liquid.Add(d);
  }
  s->cachedWhenSorted.assign(s->table->GetCachedObjects().begin(),
                             s->table->GetCachedObjects().end());
  s->gas.Sort(&SmallerDiameter);
  s->liquid.Sort(&SmallerDiameter);
  s->sorted = true;
  return s;
}

}  // namespace

bool Cls_Diameter::ChkDiameter(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetDiameter() > 0, 20001, "Diameter");
}

const ObjectList& Cls_Diameter::GetCachedSortedDiametersGas() {
  LTDiameterState* s = SortedState();
  return s ? s->gas : EmptyList();
}

const ObjectList& Cls_Diameter::GetCachedSortedDiametersLiquid() {
  LTDiameterState* s = SortedState();
  return s ? s->liquid : EmptyList();
}

const ObjectList& Cls_Diameter::CachedDiameterRecords() {
  LTDiameterState* s = CurrentState();
  return s ? s->table->GetCachedObjects() : EmptyList();
}

Cls_Diameter* Cls_Diameter::CachedDiameterOf(double nDiamInMm) {
  for (CTObject* o : CachedDiameterRecords()) {
    auto* d = dynamic_cast<Cls_Diameter*>(o);
    if (d && d->GetDiameter() == nDiamInMm) return d;
  }
  return nullptr;
}

void Cls_Diameter::ClearSortedDiameters() {
  LTDiameterState& s = State();
  s.table = nullptr;
  s.Forget();
}

QString Cls_Diameter::GetAsMmString(bool bLookInTable, double nDiamInMm) {
  if (bLookInTable)
    if (Cls_Diameter* d = CachedDiameterOf(nDiamInMm)) return d->GetMMString();
  return DiameterMmText(nDiamInMm);
}

QString Cls_Diameter::GetAsInchString(bool bLookInTable, double nDiamInMm) {
  if (bLookInTable)
    if (Cls_Diameter* d = CachedDiameterOf(nDiamInMm)) return d->GetInchString();
  return DiameterInchText(nDiamInMm);
}

// ---------------------------------------------------------------------------------------------
// Cls_DiameterCapacity

Cls_Diameter* Cls_DiameterCapacity::CachedDiameterAt(int nFieldIx) const {
  int cls = 0, obj = 0;
  GetRefValues(nFieldIx, cls, obj);
  if (cls != Cls_Diameter::kClassIndex) return nullptr;
  CTBaseFactory* f = GetFactory();
  return f ? dynamic_cast<Cls_Diameter*>(f->GetCachedObject(cls, obj)) : nullptr;
}

void Cls_DiameterCapacity::PointAt(int nFieldIx, const Cls_Diameter* pDiameter) {
  v_values->SetIntegerValue(nFieldIx, pDiameter ? pDiameter->TableIndex() : 0);
  v_values->SetIntegerValue(nFieldIx + 1, pDiameter ? pDiameter->GetID() : 0);
}

// ---------------------------------------------------------------------------------------------
// Cls_PipeDefinition

bool Cls_PipeDefinition::ChkSize1(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetSize1() >= 0, 20002, "Size1");
}

bool Cls_PipeDefinition::ChkRoughness(QObject* pRsc) const {
  return PipingConstraint(pRsc, GetRoughness() >= 0, 20002, "Roughness");
}
