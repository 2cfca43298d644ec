/*
 * Implements the stored records of the indoor side: field checks, cascading removal, sound texts,
 * filtered unit lists and the family look-up. The unit lists build on each other, from units
 * without a ventilation link to those an outdoor unit lists, then those not withdrawn, then those
 * of one family; each step narrows the list of the step before and passes ownership on to the
 * caller. The family look-up works differently: it searches the factory's object cache and returns
 * an object that the caller must not free. Removal deletes dependent rows before the unit itself.
 */
#include "catalog/IndoorUnit.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "catalog/ConstraintMessages.h"
#include "catalog/OutdoorUnit.h"
#include "db/DbMessages.h"
#include "db/BaseFactory.h"
#include "db/TableInfo.h"

namespace {

// "Indoor unit"
constexpr int kMsgIndoorUnit = 31;

// A reference is a pair of class and id; one half alone does not count as set.
bool HasReference(const CTDbObject& o, int nFieldIx) {
  int cls = 0, id = 0;
  o.GetRefValues(nFieldIx, cls, id);
  return cls != 0 && id != 0;
}

// Keeps the items of pList that f accepts; frees the others.
template <class F>
void KeepOnly(ObjectList& list, F&& keep) {
  // Accepted items keep their relative order, which GetIndoorsOfFamily relies on for units of
  // equal size. A rejected object is deleted at once, so the predicate must not hold on to it.
  ObjectList kept;
  for (CTObject* o : list) {
    if (keep(o))
      kept.Add(o);
    else
      delete o;
  }
  list = std::move(kept);
}

// Removes every object of the list through its own Remove, then frees them.
void RemoveAll(std::unique_ptr<ObjectList> list) {
  // Remove acts on the record and ReleaseList on the object in memory, so both steps are needed.
  for (CTDbObject* o : list->As<CTDbObject>()) o->Remove();
  ObjectList::ReleaseList(list);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cls_IndoorDevice

bool Cls_IndoorDevice::ChkHighFan(QObject* pRsc) const {
  return CatalogConstraint::GreaterThanZero(pRsc, GetHighFan(), QStringLiteral("HighFan"));
}

bool Cls_IndoorDevice::ChkSeries(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetSeries(), QStringLiteral("Series"));
}

bool Cls_IndoorDevice::ChkCapIndex(QObject* pRsc) const {
  return CatalogConstraint::GreaterThanZero(pRsc, GetCapIndex(), QStringLiteral("CapIndex"));
}

// ---------------------------------------------------------------------------------------------
// Cls_IndoorUnit: record

Cls_IndoorUnit::~Cls_IndoorUnit() { ClearCache(); }

QString Cls_IndoorUnit::GetQualifier() const { return CTDbMessages::Text(kMsgIndoorUnit); }

void Cls_IndoorUnit::Remove() {
  // The loaded rows are separate objects that would otherwise go on answering look-ups after the
  // stored ones are gone.
  ClearCache();
  RemoveAll(GetAllDevPSAllowed());
  RemoveAll(GetAllDevOptCombination());
  RemoveAll(GetAllIBCombination());
  RemoveAll(GetAllOICombination());
  RemoveAll(GetAllIndTabularCap());
  if (Cls_DeviceDocumentation* doc = GetCachedDocumentation()) doc->Remove();
  // Comes last, because the calls above find the dependent rows through this unit.
  Cls_IndoorDevice::Remove();
}

bool Cls_IndoorUnit::ChkPIFanMotor(QObject* pRsc) const {
  return CatalogConstraint::GreaterThanZero(pRsc, GetPIFanMotor(), QStringLiteral("PIFanMotor"));
}

bool Cls_IndoorUnit::HasHuxLink() const { return HasReference(*this, IndoorUnitFld::HUX_CLS_REF); }

bool Cls_IndoorUnit::HasNoListedOutdoorCombination() {
  // A unit that is not stored can have no combination rows, so the answer is known without a
  // query.
  if (!IsStored()) return true;
  std::unique_ptr<ObjectList> rows = GetAllOICombination();
  bool listed = false;
  for (Cls_OICombination* row : rows->As<Cls_OICombination>()) {
    int cls = 0, id = 0;
    row->GetConnectedOutdoorDevice_REF(cls, id);
    // The class part must be the outdoor-unit class itself; a reference to a derived class has
    // another index and is passed over.
    if (cls == Cls_OutdoorUnit::kClassIndex && id != 0) {
      listed = true;
      break;
    }
  }
  ObjectList::ReleaseList(rows);
  return !listed;
}

QString Cls_IndoorUnit::SoundPressureString() {
  if (!IsStored()) return QString();
  // The documentation may be of another class without these sound fields; the cast then gives null
  // and the text stays empty.
  auto* ind = dynamic_cast<Cls_IndDocumentation*>(GetCachedDocumentation());
  if (!ind) return QString();
  const double low = ind->GetSoundLow();
  const double high = ind->GetSoundHigh();
  // A value of 0 stands for "not given", so the dash appears only when both bounds exist.
  if (low != 0 && high != 0) return BoundText(low) + QLatin1Char('-') + BoundText(high);
  if (low != 0) return BoundText(low);
  if (high != 0) return BoundText(high);
  return QString();
}

// ---------------------------------------------------------------------------------------------
// Cls_IndoorUnit: class-level lists

std::unique_ptr<ObjectList> Cls_IndoorUnit::GetRealIndoors() {
  std::unique_ptr<ObjectList> list = GetAllRecords(false);
  KeepOnly(*list, [](CTObject* o) { return !static_cast<Cls_IndoorUnit*>(o)->HasHuxLink(); });
  return list;
}

std::unique_ptr<ObjectList> Cls_IndoorUnit::GetAppliedIndoors() {
  // One pass over the combination table: the units some outdoor unit lists.
  std::set<int> listed;
  std::unique_ptr<ObjectList> rows = Cls_OICombination::GetAllRecords(false);
  for (Cls_OICombination* row : rows->As<Cls_OICombination>()) {
    int outCls = 0, outId = 0, indCls = 0, indId = 0;
    row->GetConnectedOutdoorDevice_REF(outCls, outId);
    row->GetIndoorUnit_REF(indCls, indId);
    // Ids are unique only within a class, so the indoor class is checked before the bare id goes
    // into the set.
    if (outCls == Cls_OutdoorUnit::kClassIndex && outId != 0 && indCls == kClassIndex)
      listed.insert(indId);
  }
  ObjectList::ReleaseList(rows);
  std::unique_ptr<ObjectList> list = GetRealIndoors();
  // Testing against the collected ids avoids a combination query for each unit, which
  // HasNoListedOutdoorCombination would cost.
  KeepOnly(*list, [&](CTObject* o) {
    return listed.count(static_cast<Cls_IndoorUnit*>(o)->GetID()) != 0;
  });
  return list;
}

std::unique_ptr<ObjectList> Cls_IndoorUnit::GetAllowedIndoors() {
  std::unique_ptr<ObjectList> list = GetAppliedIndoors();
  KeepOnly(*list, [](CTObject* o) { return !static_cast<Cls_IndoorUnit*>(o)->GetDeleted(); });
  return list;
}

std::unique_ptr<ObjectList> Cls_IndoorUnit::GetIndoorsOfFamily(const QString& szFamily,
                                                               const QString& szSeries) {
  std::unique_ptr<ObjectList> list = GetAllowedIndoors();
  KeepOnly(*list, [&](CTObject* o) {
    auto* u = static_cast<Cls_IndoorUnit*>(o);
    // An empty series switches the series test off. The cached texts are compared, so changes made
    // to a unit after it was read do not count.
    return u->CachedFamily().compare(szFamily, Qt::CaseInsensitive) == 0 &&
           (szSeries.isEmpty() || u->CachedSeries().compare(szSeries, Qt::CaseInsensitive) == 0);
  });
  // Stable, so that units of one size keep their table order.
  std::vector<CTObject*> items(list->begin(), list->end());
  // Sorts a plain copy of the pointers; the loop below writes them back, so ownership stays with
  // the list.
  std::stable_sort(items.begin(), items.end(), [](CTObject* a, CTObject* b) {
    return static_cast<Cls_IndoorUnit*>(a)->GetCapIndex() <
           static_cast<Cls_IndoorUnit*>(b)->GetCapIndex();
  });
  for (int i = 0; i < list->Count(); ++i) list->SetItems(i, items[static_cast<std::size_t>(i)]);
  return list;
}

// ---------------------------------------------------------------------------------------------
// Cls_IndFamily

QString Cls_IndFamily::GetDescriptiveName() const {
  const QString name = GetName();
  return name.isEmpty() ? GetShort() : GetShort() + QStringLiteral(" - ") + name;
}

bool Cls_IndFamily::ChkShort(QObject* pRsc) const {
  return CatalogConstraint::NonEmpty(pRsc, GetShort(), QStringLiteral("Short"));
}

Cls_IndFamily* Cls_IndFamily::CachedIndFamily(const QString& szShortName) {
  CTBaseFactory* factory = GetDefaultFactory();
  // Only the cache is searched, never the database: before the families are cached the result is
  // nullptr even for a valid name.
  const ObjectList* cache = factory ? factory->GetCachedObjects(kClassIndex) : nullptr;
  if (!cache) return nullptr;
  for (CTObject* o : *cache) {
    auto* f = dynamic_cast<Cls_IndFamily*>(o);
    // Withdrawn families and those removed in memory stay in the cache, so they are skipped here.
    if (!f || f->GetDeleted() || f->GetStatus() == dosRemoved) continue;
    // ASCII case only: the short names are codes, not words.
    const QString s = f->GetShort();
    // Folding ASCII letters never changes the length, so unequal lengths cannot match; this also
    // keeps the index valid for both strings.
    if (s.size() != szShortName.size()) continue;
    bool same = true;
    for (qsizetype i = 0; i < s.size() && same; ++i) {
      QChar a = s[i], b = szShortName[i];
      // Characters from 128 up are left alone and must match exactly. The limit also keeps the
      // argument within what std::tolower accepts and the cast to char lossless.
      if (a.unicode() < 128) a = QChar(QLatin1Char(static_cast<char>(std::tolower(a.unicode()))));
      if (b.unicode() < 128) b = QChar(QLatin1Char(static_cast<char>(std::tolower(b.unicode()))));
      same = a == b;
    }
    if (same) return f;
  }
  return nullptr;
}
