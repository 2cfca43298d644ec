#pragma once
// The schema of the object database: tables, fields and the links between tables.
//
// One CTTableInfo per persistent class, one CTFieldInfo per field, one CTTableLink per
// association ("from" is the referenced table, "to" the referring one). The factory creates,
// owns and resolves them (CTBaseFactory::ResolveSchema); the schema never changes afterwards.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "db/DbTypes.h"
#include "db/ObjectList.h"

class CTTableInfo;
class CTTableLink;
class CTDbEngine;
class CTDbObject;

class CTFieldInfo : public CTObject {
public:
  static std::unique_ptr<CTFieldInfo> CreateBoolean(const QString& szName, bool bDefaultValue);
  static std::unique_ptr<CTFieldInfo> CreateInteger(const QString& szName,
                                                    std::int32_t nDefaultValue);
  static std::unique_ptr<CTFieldInfo> CreateDouble(const QString& szName, double nDefaultValue);
  static std::unique_ptr<CTFieldInfo> CreateCurrency(const QString& szName,
                                                     TCurrency nDefaultValue);
  static std::unique_ptr<CTFieldInfo> CreateTDateTime(const QString& szName,
                                                      TDateTime nDefaultValue);
  static std::unique_ptr<CTFieldInfo> CreateUnicodeString(const QString& szName,
                                                          const QString& szDefaultValue,
                                                          bool bMultilingual);
  static std::unique_ptr<CTFieldInfo> CreateTGUID(const QString& szName);
  static std::unique_ptr<CTFieldInfo> CreateBinary(const QString& szName);

  const QString& GetName() const { return v_name; }
  CTFieldType GetType() const { return v_type; }
  void SetMultilingual(bool b) { v_multilingual = b; }
  bool GetMultilingual() const { return v_multilingual; }
  // Only the first link is kept.
  void SetReferenceTo(CTTableLink* pTblLink);
  CTTableLink* GetReferenceTo() const { return v_refTo; }
  CTTableInfo* GetTableInfo() const { return v_tblInfo; }
  void SetTableInfo(CTTableInfo* p) { v_tblInfo = p; }
  int GetSQLFieldIndex() const { return v_SQLFieldIndex; }
  // Whether the field has a default cell (all but Binary and TGUID).
  bool HasDefaultValue() const;

  // Typed defaults; each raises excTypeError for a field of another type.
  void SetBooleanDftValue(bool b);
  bool GetBooleanDftValue() const;
  void SetIntegerDftValue(std::int32_t n);
  std::int32_t GetIntegerDftValue() const;
  void SetDoubleDftValue(double d);
  double GetDoubleDftValue() const;
  void SetUnicodeStringDftValue(const QString& sz);
  QString GetUnicodeStringDftValue() const;
  void SetCurrencyDftValue(TCurrency c);  // count of ten-thousandths
  TCurrency GetCurrencyDftValue() const;
  void SetTDateTimeDftValue(TDateTime d);
  TDateTime GetTDateTimeDftValue() const;
  // The string default as stored (UTF-8), for value lists; no type check.
  const QByteArray& Utf8DftValue() const { return m_dftText; }
  // The number default as stored (the value's bits; Boolean 1 or 0), for value lists; no type
  // check.
  std::uint64_t RawDftValue() const { return m_dftRaw; }

private:
  CTFieldInfo(const QString& szName, CTFieldType nType);
  void CheckType(CTFieldType nType) const;

  QString v_name;
  CTFieldType v_type;
  std::uint64_t m_dftRaw = 0;  // Boolean, Integer, Double, Currency, TDateTime default
  QByteArray m_dftText;        // UnicodeString default, UTF-8
  bool v_multilingual = false;
  CTTableInfo* v_tblInfo = nullptr;
  CTTableLink* v_refTo = nullptr;
  int v_SQLFieldIndex = -1;
};

using CTCacheCleanupProc = std::function<void()>;

// A reference of a table's field list: the index of its class-index field and its link.
struct CTLinkedField {
  int ix;
  CTTableLink* link;
};

class CTTableInfo : public CTObject {
public:
  CTTableInfo(int nClsID, int nDbID, const QString& szModelClassName, int nParentID, bool bAbstract,
              bool bNameRequired);
  ~CTTableInfo() override;  // frees the cached objects; fields and links belong to the factory

  const ObjectList& GetFieldInfo() const { return v_allFieldInfo; }
  int GetFieldCount() const { return v_allFieldInfo.Count(); }
  CTFieldInfo* FieldInfo(int nIx) const { return v_allFieldInfo.ItemAs<CTFieldInfo>(nIx); }
  int GetTableIndex() const { return v_clsID; }
  int GetDbID() const { return v_dbID; }
  void SetDbEngine(CTDbEngine* pEngine) { v_engine = pEngine; }
  CTDbEngine* GetDbEngine() const { return v_engine; }
  CTTableInfo* GetParent() const { return v_parent; }
  void SetParent(CTTableInfo* pParent) { v_parent = pParent; }
  int GetParentID() const { return v_parentID; }
  void SetParentID(int n) { v_parentID = n; }
  const ObjectList& GetReferences() const { return v_refs; }
  bool IsAbstract() const { return v_abstract; }
  bool IsNameRequired() const { return v_nameRequired; }
  const QString& GetModelClassName() const { return v_modelClassName; }
  const QString& GetTableName() const { return v_tblName; }
  int GetNameIx() const { return v_nameIx; }
  QString GetIDFieldName() const;

  // Puts pInfo at nFieldIx (growing the list with empty slots) and sets its table.
  void AddFieldInfo(int nFieldIx, CTFieldInfo* pInfo, bool bIsNameField = false);
  void AddReference(CTTableLink* pInfo);
  // First index at or after nStartIx whose field name equals szFldName ignoring case; -1 when none.
  int IndexOfField(const QString& szFldName, int nStartIx = 0) const;
  // This table's class or one of its ancestors is nClsID.
  bool IsOfClass(int nClsID) const;

  // The references of the field list (those ForEachLinkedField visits), listed once when the
  // schema is resolved, so that the engine's bookkeeping need not walk every field of a record.
  // nullptr until then, and again once the field list is changed.
  const std::vector<CTLinkedField>* LinkedFields() const {
    return m_linkedIndexed ? &m_linkedFields : nullptr;
  }
  // What each slot of a value list of this table holds (CTValueList), listed at the same time.
  const std::vector<std::uint8_t>* SlotKinds() const {
    return m_linkedIndexed ? &m_slotKinds : nullptr;
  }
  void IndexLinkedFields();

  // The table's object cache: the objects belong to the table.
  CTDbObject* GetCachedObject(int nID);
  const ObjectList& GetCachedObjects() const { return v_cachedObjects; }
  void SetCustomCacheCleanupProc(CTCacheCleanupProc p) { v_customCacheCleanupProc = std::move(p); }
  void CleanupCache();

  // Used by schema resolution.
  ObjectList& MutableFieldInfo() {
    m_linkedIndexed = false;
    return v_allFieldInfo;
  }
  ObjectList& MutableReferences() { return v_refs; }

private:
  int v_clsID;
  int v_parentID;
  CTTableInfo* v_parent = nullptr;
  int v_dbID;
  CTDbEngine* v_engine = nullptr;
  QString v_modelClassName;
  QString v_tblName;
  bool v_abstract;
  bool v_nameRequired;
  ObjectList v_allFieldInfo;
  int v_nameIx = -1;
  ObjectList v_refs;
  ObjectList v_cachedObjects;
  // The cached objects by ID (the list keeps their order and owns them): a slot per ID up to
  // kCachedSlots, a hash beyond.
  static constexpr int kCachedSlots = 1 << 16;
  std::vector<CTDbObject*> m_cachedSlots;
  std::unordered_map<int, CTDbObject*> m_cachedByID;
  CTCacheCleanupProc v_customCacheCleanupProc;
  std::vector<CTLinkedField> m_linkedFields;
  std::vector<std::uint8_t> m_slotKinds;
  bool m_linkedIndexed = false;
};

class CTTableLink : public CTObject {
public:
  CTTableLink(CTTableInfo* pFromTable, int nAssociationID, const QString& szAssociationName,
              const QString& szFromRole, const QString& szToRole, int nToClsID, int nToFieldIx,
              bool bOneToOne, bool bRefIntegr, bool bCascDel, bool bIsOrdered);

  int GetAssociationID() const { return v_associationID; }
  const QString& GetAssociationName() const { return v_associationName; }
  const QString& GetFromRole() const { return v_fromRole; }
  const QString& GetToRole() const { return v_toRole; }
  CTTableInfo* GetFromTable() const { return v_fromTable; }
  CTTableInfo* GetToTable() const { return v_toTable; }
  CTFieldInfo* GetFromField() const { return v_fromField; }
  CTFieldInfo* GetToField() const { return v_toField; }
  int GetToClsID() const { return v_toClsID; }
  int GetToFieldIx() const { return v_toFieldIx; }
  bool IsOneToOne() const { return v_oneToOne; }
  bool HasRefIntegrity() const { return v_refIntegr; }
  bool IsCascadeDelete() const { return v_cascDel; }
  bool IsOrdered() const { return v_isOrdered; }

  // Set by schema resolution.
  void Resolve(CTTableInfo* pToTable, CTFieldInfo* pFromField, CTFieldInfo* pToField);

private:
  int v_associationID;
  QString v_associationName;
  QString v_fromRole;
  QString v_toRole;
  CTTableInfo* v_fromTable;
  CTFieldInfo* v_fromField = nullptr;
  int v_toClsID;
  int v_toFieldIx;
  CTTableInfo* v_toTable = nullptr;
  CTFieldInfo* v_toField = nullptr;
  bool v_oneToOne;
  bool v_refIntegr;
  bool v_cascDel;
  bool v_isOrdered;
};

// One referrer entry kept by an engine on a referenced stored object.
class CTDbRelation : public CTObject {
public:
  explicit CTDbRelation(CTTableLink* pModel) : v_model(pModel) {}
  CTTableLink* v_model;
  int v_refClsID = 0;
  int v_refObjID = 0;
};

// Calls f(field index, link) for every reference of a field list: each Integer field from
// index 1 that carries a link and is followed by its object half, among the first nCount
// fields. The one walk over linked fields for the file reader, the stored records and the
// engine.
template <class F>
void ForEachLinkedField(const ObjectList& pFields, int nCount, F&& f) {
  const int n = nCount < pFields.Count() ? nCount : pFields.Count();
  for (int i = 1; i + 1 < n; ++i) {
    const CTFieldInfo* fi = pFields.ItemAs<CTFieldInfo>(i);
    if (fi && fi->GetType() == fldInteger && fi->GetReferenceTo()) f(i, fi->GetReferenceTo());
  }
}
