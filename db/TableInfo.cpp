/*
 * Implements the run-time schema objects: fields with typed defaults, tables with their field
 * lists and object caches, and links between tables. Fields come out of the Create functions,
 * AddFieldInfo places them in a table and points them back at it, and Resolve gives a link its
 * remaining ends. IndexLinkedFields then condenses a finished field list into two lookup lists,
 * which a later change of that list invalidates. Tables borrow their fields and links but own the
 * objects in their cache.
 */
#include "db/TableInfo.h"

#include <bit>

#include "db/BaseFactory.h"
#include "db/DbEngine.h"
#include "db/DbException.h"
#include "db/DbObject.h"
#include "db/ValueList.h"

// ---------------------------------------------------------------------------------------------
// CTFieldInfo

CTFieldInfo::CTFieldInfo(const QString& szName, CTFieldType nType)
    : v_name(szName), v_type(nType) {}

// The constructor is private, so the Create functions use new directly; std::make_unique could not
// reach it.
std::unique_ptr<CTFieldInfo> CTFieldInfo::CreateBoolean(const QString& szName, bool bDefaultValue) {
  std::unique_ptr<CTFieldInfo> f(new CTFieldInfo(szName, fldBoolean));
  f->SetBooleanDftValue(bDefaultValue);
  return f;
}

std::unique_ptr<CTFieldInfo> CTFieldInfo::CreateInteger(const QString& szName,
                                                        std::int32_t nDefaultValue) {
  std::unique_ptr<CTFieldInfo> f(new CTFieldInfo(szName, fldInteger));
  f->SetIntegerDftValue(nDefaultValue);
  return f;
}

std::unique_ptr<CTFieldInfo> CTFieldInfo::CreateDouble(const QString& szName,
                                                       double nDefaultValue) {
  std::unique_ptr<CTFieldInfo> f(new CTFieldInfo(szName, fldDouble));
  f->SetDoubleDftValue(nDefaultValue);
  return f;
}

std::unique_ptr<CTFieldInfo> CTFieldInfo::CreateCurrency(const QString& szName,
                                                         TCurrency nDefaultValue) {
  std::unique_ptr<CTFieldInfo> f(new CTFieldInfo(szName, fldCurrency));
  f->SetCurrencyDftValue(nDefaultValue);
  return f;
}

std::unique_ptr<CTFieldInfo> CTFieldInfo::CreateTDateTime(const QString& szName,
                                                          TDateTime nDefaultValue) {
  std::unique_ptr<CTFieldInfo> f(new CTFieldInfo(szName, fldTDateTime));
  f->SetTDateTimeDftValue(nDefaultValue);
  return f;
}

std::unique_ptr<CTFieldInfo> CTFieldInfo::CreateUnicodeString(const QString& szName,
                                                              const QString& szDefaultValue,
                                                              bool bMultilingual) {
  std::unique_ptr<CTFieldInfo> f(new CTFieldInfo(szName, fldUnicodeString));
  f->SetUnicodeStringDftValue(szDefaultValue);
  f->v_multilingual = bMultilingual;
  return f;
}

// No default is set here: the raw value stays 0 and the text empty, and every typed setter or
// getter would raise for this type.
std::unique_ptr<CTFieldInfo> CTFieldInfo::CreateTGUID(const QString& szName) {
  return std::unique_ptr<CTFieldInfo>(new CTFieldInfo(szName, fldTGUID));
}

std::unique_ptr<CTFieldInfo> CTFieldInfo::CreateBinary(const QString& szName) {
  return std::unique_ptr<CTFieldInfo>(new CTFieldInfo(szName, fldBinary));
}

void CTFieldInfo::SetReferenceTo(CTTableLink* pTblLink) {
  // Once a link is set, passing nullptr does not remove it either.
  if (!v_refTo) v_refTo = pTblLink;
}

bool CTFieldInfo::HasDefaultValue() const {
  switch (v_type) {
    case fldBoolean:
    case fldInteger:
    case fldDouble:
    case fldCurrency:
    case fldTDateTime:
    case fldUnicodeString:
      return true;
    default:
      return false;
  }
}

// Five field types share m_dftRaw, so this check keeps the bits of one type from being read as
// another, such as a Double's as an Integer.
void CTFieldInfo::CheckType(CTFieldType nType) const {
  if (v_type != nType) CTDbException::RaiseExc(excTypeError);
}

void CTFieldInfo::SetBooleanDftValue(bool b) {
  CheckType(fldBoolean);
  m_dftRaw = b ? 1 : 0;
}
bool CTFieldInfo::GetBooleanDftValue() const {
  CheckType(fldBoolean);
  return m_dftRaw != 0;
}
void CTFieldInfo::SetIntegerDftValue(std::int32_t n) {
  CheckType(fldInteger);
  // Going through the unsigned 32-bit type keeps the upper half zero: -1 is stored as
  // 0x00000000FFFFFFFF, which RawDftValue hands out unchanged. The getter narrows it back to -1.
  m_dftRaw = static_cast<std::uint32_t>(n);
}
std::int32_t CTFieldInfo::GetIntegerDftValue() const {
  CheckType(fldInteger);
  return static_cast<std::int32_t>(m_dftRaw);
}
void CTFieldInfo::SetDoubleDftValue(double d) {
  CheckType(fldDouble);
  // Copies the bit pattern, not the number: 1.0 becomes 0x3FF0000000000000. A numeric cast would
  // lose the fraction.
  m_dftRaw = std::bit_cast<std::uint64_t>(d);
}
double CTFieldInfo::GetDoubleDftValue() const {
  CheckType(fldDouble);
  return std::bit_cast<double>(m_dftRaw);
}
void CTFieldInfo::SetUnicodeStringDftValue(const QString& sz) {
  CheckType(fldUnicodeString);
  // Converted once here, so that Utf8DftValue can return a reference without converting on each
  // call.
  m_dftText = sz.toUtf8();
}
QString CTFieldInfo::GetUnicodeStringDftValue() const {
  CheckType(fldUnicodeString);
  return QString::fromUtf8(m_dftText);
}
void CTFieldInfo::SetCurrencyDftValue(TCurrency c) {
  CheckType(fldCurrency);
  // An amount of 12.5 arrives as 125000. Negative amounts survive the round trip through the
  // unsigned type.
  m_dftRaw = static_cast<std::uint64_t>(c);
}
TCurrency CTFieldInfo::GetCurrencyDftValue() const {
  CheckType(fldCurrency);
  return static_cast<TCurrency>(m_dftRaw);
}
void CTFieldInfo::SetTDateTimeDftValue(TDateTime d) {
  CheckType(fldTDateTime);
  m_dftRaw = std::bit_cast<std::uint64_t>(d);
}
TDateTime CTFieldInfo::GetTDateTimeDftValue() const {
  CheckType(fldTDateTime);
  return std::bit_cast<double>(m_dftRaw);
}

// ---------------------------------------------------------------------------------------------
// CTTableInfo

CTTableInfo::CTTableInfo(int nClsID, int nDbID, const QString& szModelClassName, int nParentID,
                         bool bAbstract, bool bNameRequired)
    : v_clsID(nClsID),
      v_parentID(nParentID),
      v_dbID(nDbID),
      v_modelClassName(szModelClassName),
      v_tblName(QStringLiteral("Tbl_") + szModelClassName),
      v_abstract(bAbstract),
      v_nameRequired(bNameRequired) {}

// Only the list needs destroying, as the slots and the hash hold plain pointers to the same
// objects. The custom cleanup procedure is not called here.
CTTableInfo::~CTTableInfo() { v_cachedObjects.ClearAndDestroy(); }

// The ID field is the one at index 0; an empty list or an empty first slot gives an empty name.
QString CTTableInfo::GetIDFieldName() const {
  if (v_allFieldInfo.IsEmpty() || !v_allFieldInfo.Items(0)) return QString();
  return FieldInfo(0)->GetName();
}

void CTTableInfo::AddFieldInfo(int nFieldIx, CTFieldInfo* pInfo, bool bIsNameField) {
  if (nFieldIx < 0) throw EListError(nFieldIx);
  // Fields may arrive in any order: index 5 in an empty list makes six slots, and 0 to 4 stay null
  // until filled. Code walking the list must therefore expect null entries.
  if (v_allFieldInfo.Count() <= nFieldIx) v_allFieldInfo.SetCount(nFieldIx + 1);
  // Marking a field the name field again leaves the list of references as it was.
  if (v_allFieldInfo.Items(nFieldIx) != pInfo) m_linkedIndexed = false;
  v_allFieldInfo.SetItems(nFieldIx, pInfo);
  if (pInfo) pInfo->SetTableInfo(this);
  // Passing false leaves an earlier name index as it was.
  if (bIsNameField) v_nameIx = nFieldIx;
}

// Call this after the fields have their links: SetReferenceTo does not invalidate the index, so a
// link set later is missed until the next call.
void CTTableInfo::IndexLinkedFields() {
  m_linkedFields.clear();
  // With five fields the walk covers indexes 1 to 3, since a reference in the last slot would lack
  // its object half.
  ForEachLinkedField(v_allFieldInfo, v_allFieldInfo.Count(), [&](int i, CTTableLink* link) {
    m_linkedFields.push_back({i, link});
  });
  // One entry per field, empty slots included, so a field index can be used here directly.
  m_slotKinds.assign(static_cast<std::size_t>(v_allFieldInfo.Count()), 0);
  for (int i = 0; i < v_allFieldInfo.Count(); ++i)
    m_slotKinds[static_cast<std::size_t>(i)] = CTValueList::SlotKindOf(FieldInfo(i));
  m_linkedIndexed = true;
}

void CTTableInfo::AddReference(CTTableLink* pInfo) { v_refs.Add(pInfo); }

// Passing the last result plus one finds the next field of the same name. A negative start counts
// as 0, and one past the end gives -1.
int CTTableInfo::IndexOfField(const QString& szFldName, int nStartIx) const {
  const int n = v_allFieldInfo.Count();
  for (int i = nStartIx < 0 ? 0 : nStartIx; i < n; ++i) {
    const CTFieldInfo* f = FieldInfo(i);
    if (f && f->GetName().compare(szFldName, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

bool CTTableInfo::IsOfClass(int nClsID) const {
  // The parent chain of a resolved schema is finite; guard anyway against a cycle.
  int guard = 0;
  // Follows the parent pointers, not v_parentID, so before SetParent only the table's own class
  // matches.
  for (const CTTableInfo* t = this; t && guard < 10000; t = t->v_parent, ++guard)
    if (t->v_clsID == nClsID) return true;
  return false;
}

// Creates the object on first request and returns the same pointer until CleanupCache. A failed
// creation is not remembered, so the next call tries again.
CTDbObject* CTTableInfo::GetCachedObject(int nID) {
  if (nID <= 0 || !v_engine) return nullptr;
  // ID 65535 still gets a slot; 65536 goes to the hash, which bounds the size of the vector.
  const bool slotted = nID < kCachedSlots;
  if (slotted) {
    if (static_cast<std::size_t>(nID) < m_cachedSlots.size())
      if (CTDbObject* o = m_cachedSlots[static_cast<std::size_t>(nID)]) return o;
  } else if (auto it = m_cachedByID.find(nID); it != m_cachedByID.end()) {
    return it->second;
  }
  CTBaseFactory* factory = v_engine->GetFactory();
  if (!factory) return nullptr;
  std::unique_ptr<CTDbObject> created = factory->SafeCreateObject(v_clsID, nID);
  if (!created) return nullptr;
  CTDbObject* p = created.release();
  // Ownership passes to the list here; the lookups below only borrow the pointer.
  v_cachedObjects.Add(p);
  if (slotted) {
    // ID 100 in an empty vector makes 101 slots; the null ones read as not yet cached.
    if (m_cachedSlots.size() <= static_cast<std::size_t>(nID))
      m_cachedSlots.resize(static_cast<std::size_t>(nID) + 1, nullptr);
    m_cachedSlots[static_cast<std::size_t>(nID)] = p;
  } else {
    m_cachedByID.emplace(nID, p);
  }
  return p;
}

// Pointers obtained from GetCachedObject are invalid afterwards. The lookups are emptied before
// the objects are destroyed, so they never hold a freed one.
void CTTableInfo::CleanupCache() {
  m_cachedSlots.clear();
  m_cachedByID.clear();
  v_cachedObjects.ClearAndDestroy();
  // Runs last, when the cache is already empty; calling an unset std::function would throw.
  if (v_customCacheCleanupProc) v_customCacheCleanupProc();
}

// ---------------------------------------------------------------------------------------------
// CTTableLink

CTTableLink::CTTableLink(CTTableInfo* pFromTable, int nAssociationID,
                         const QString& szAssociationName, const QString& szFromRole,
                         const QString& szToRole, int nToClsID, int nToFieldIx, bool bOneToOne,
                         bool bRefIntegr, bool bCascDel, bool bIsOrdered)
    : v_associationID(nAssociationID),
      v_associationName(szAssociationName),
      v_fromRole(szFromRole),
      v_toRole(szToRole),
      v_fromTable(pFromTable),
      v_toClsID(nToClsID),
      v_toFieldIx(nToFieldIx),
      v_oneToOne(bOneToOne),
      v_refIntegr(bRefIntegr),
      v_cascDel(bCascDel),
      v_isOrdered(bIsOrdered) {}

// Until this call these three getters return nullptr, while the class and field indexes are known
// from construction.
void CTTableLink::Resolve(CTTableInfo* pToTable, CTFieldInfo* pFromField, CTFieldInfo* pToField) {
  v_toTable = pToTable;
  v_fromField = pFromField;
  v_toField = pToField;
}
