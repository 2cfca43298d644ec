#pragma once
// The base of every persistent class: an in-memory working copy of one stored object.
//
// An object knows its table, holds one value per field and reads, inserts, updates and removes
// itself through the engine of its table's database, under the process-wide database lock.
// It also carries what every persistent class shares: references by field index, queries by
// example, unique names, field captions and the standard field-check messages.
//
// Engine errors. The storage operations (construction with an ID, Read, Insert, InsertWithID,
// InsertTemp, Update, Remove) and the reference writes never raise what the engine raises.
// A record the engine no longer holds (excRecNotFound, for example after a cascade or an undo)
// is not an error: the operation completes as if the engine had done its part. Any other engine
// error leaves the object as it was before the call (a refused Insert leaves it unstored, with
// the ID it had), is recorded on the engine (CTDbEngine::RecordError) and is shown once, after
// the lock is released, as message 5002 through the database message seam. The queries answer
// what they collected before the error, under the same rule. Only the object's own checks
// raise: excRecNotInDB, excRecAlreadyInDB, excNotCapable, excRecNotFound of GetUniqueRecord and
// the factory's "Database not connected" for an operation on a table without engine.
//
// Persistent classes follow one pattern, written with the macros at the end of this header:
//
//   class Cls_DuvRoom : public Cls_DrawnElement {
//     TAMBER_DB_CLASS(Cls_DuvRoom, Cls_DrawnElement, 35)
//     TAMBER_DB_DOUBLE(Height, DuvRoomFld::Height)
//     TAMBER_DB_REFERENCE(DuvProject, DuvRoomFld::DuvProject_CLS_REF)
//     TAMBER_DB_GETALL(HuxUsage, 45, 4)
//     bool ChkHeight(QObject* pRsc) const { return ChkRange(pRsc, "Height", GetHeight(), 20, 100000); }
//   };
//
// and register their creator with the factory (RegisterDbClass<Cls_DuvRoom>(), Factory.h).
// The fields themselves are declared as data (RegisterTableFields).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "db/DbEngine.h"
#include "db/DbTypes.h"
#include "db/ObjectList.h"
#include "db/ValueList.h"

class QObject;
class QIODevice;
class CTTableInfo;
class CTBaseFactory;

// Persistent object status: the stored state is tested by bit 0 alone.
enum CTDbObjectStatus : int {
  dosNew = 0,
  dosStored = 1,
  dosRemoved = 2,
  dosDestroyed = 16,
};

class CTDbObject : public CTObject {
public:
  // A working copy of an object of pTable: nObjID 0 or less gives a new object with the field
  // defaults; otherwise the stored object nObjID, read from the table's engine.
  explicit CTDbObject(CTTableInfo* pTable, int nObjID = 0);
  // The same for the table of class index nClsID of pFactory (the default factory when nullptr).
  // Raises excDbStructure for a class index the factory has no table for and excIsAbstract for
  // an abstract table.
  CTDbObject(int nClsID, int nObjID, CTBaseFactory* pFactory);
  ~CTDbObject() override;
  CTDbObject(const CTDbObject&) = delete;
  CTDbObject& operator=(const CTDbObject&) = delete;

  // --- Identity ---
  int GetID() const { return v_values->GetIntegerValue(0); }
  void SetID(int nVal) { v_values->SetIntegerValue(0, nVal); }
  int GetStatus() const { return v_status; }
  void SetStatus(int nVal) { v_status = nVal; }
  bool IsStored() const { return (v_status & 1) != 0; }
  CTValueList& Values() { return *v_values; }
  const CTValueList& Values() const { return *v_values; }
  const ObjectList& Descriptors() const;
  CTTableInfo* GetTableInfo() const { return v_tableInfo; }
  // The class index of the object's own class.
  virtual int TableIndex() const;
  bool IsOfClass(int nClsID) const;
  // The factory of the table's engine; before any connection the default factory.
  CTBaseFactory* GetFactory() const;
  static void SetDefaultFactory(CTBaseFactory* pFactory);
  static CTBaseFactory* GetDefaultFactory();

  // --- Names and descriptions (overridden by the classes that have such fields) ---
  // The base reads and writes the table's name field, when it has one.
  virtual QString GetName() const;
  virtual void SetName(const QString& szVal);
  // False (after message 5012 for the caption of "Name") when the table requires a name and it
  // is empty.
  virtual bool ChkName(QObject* pResource) const;
  virtual QString GetDescriptiveName() const { return GetName(); }
  // The model class name, for example "DuvRoom".
  virtual QString GetQualifier() const;
  virtual QString GetQualifiedName() const { return GetQualifier() + QLatin1Char(' ') + GetName(); }
  virtual QString GetDescription() const { return QString(); }
  virtual void SetDescription(const QString&) {}
  virtual bool ChkDescription(QObject*) const { return true; }
  virtual bool GetDeleted() const { return false; }
  virtual void SetDeleted(bool) {}
  virtual bool ChkDeleted(QObject*) const { return true; }
  virtual bool ValidateClassConstraints(QObject*) { return true; }
  // Opens the object's dialog; the base has none.
  virtual bool Edit(QObject* AOwner, bool bReadOnly, void* pExtraData);
  // The first three characters of the qualifier in upper case.
  virtual QString UniqueNamePfx() const;
  // Empty without a name field; else prefix + ID, with "_" added to the prefix until the name is
  // unique ("DUV7", "DUV_7", "DUV__7" ...). Call it after Insert: the ID is part of the name.
  virtual QString InventUniqueName();

  // --- Typed values ---
  bool GetBooleanValue(int nIx) const { return v_values->GetBooleanValue(nIx); }
  std::int32_t GetIntegerValue(int nIx) const { return v_values->GetIntegerValue(nIx); }
  double GetDoubleValue(int nIx) const { return v_values->GetDoubleValue(nIx); }
  TCurrency GetCurrencyValue(int nIx) const { return v_values->GetCurrencyValue(nIx); }
  TDateTime GetTDateTimeValue(int nIx) const { return v_values->GetTDateTimeValue(nIx); }
  TGUID GetTGUIDValue(int nIx) const { return v_values->GetTGUIDValue(nIx); }
  void GetRefValues(int nIx, int& nClsID, int& nObjID) const {
    v_values->GetRefValues(nIx, nClsID, nObjID);
  }
  QString GetUntranslatedStringValue(int nIx) const { return v_values->GetUnicodeStringValue(nIx); }
  // The stored text, or its translation when the engine's glossary has a non-empty one.
  QString GetTranslatedStringValue(int nIx) const;
  // Translated for a multilingual field, else as stored.
  QString GetStringValue(int nIx) const;
  // Boolean, Integer, Double, Currency and TDateTime values as a number (0 for other types).
  double GetNumericValue(int nIx) const;
  void SetBooleanValue(int nIx, bool b) { v_values->SetBooleanValue(nIx, b); }
  void SetIntegerValue(int nIx, std::int32_t n) { v_values->SetIntegerValue(nIx, n); }
  void SetDoubleValue(int nIx, double d) { v_values->SetDoubleValue(nIx, d); }
  void SetUnicodeStringValue(int nIx, const QString& sz) {
    v_values->SetUnicodeStringValue(nIx, sz);
  }
  void SetCurrencyValue(int nIx, TCurrency c) { v_values->SetCurrencyValue(nIx, c); }
  void SetTDateTimeValue(int nIx, TDateTime d) { v_values->SetTDateTimeValue(nIx, d); }
  void SetTGUIDValue(int nIx, const TGUID& g) { v_values->SetTGUIDValue(nIx, g); }
  void GenerateTGUIDValue(int nIx);
  void ClearTGUIDValue(int nIx) { v_values->SetTGUIDValue(nIx, TGUID()); }
  // True when the first 8 bytes are zero.
  static bool IsClearTGUID(const TGUID& nGUID);
  // True when the first is not clear and both are equal.
  static bool CompareTGUID(const TGUID& nGUID1, const TGUID& nGUID2);
  // Copies pFromObj's values from field nStartIx on (1 keeps the own ID); reference pairs only
  // with bAlsoRelations, never binary values. False (nothing copied) for disagreeing tables.
  bool CopyData(const CTDbObject* pFromObj, bool bAlsoRelations, int nStartIx = 1);

  // Binary values; the object must be stored. GetBinaryValue answers whether bytes came.
  bool GetBinaryValue(int nIx, QIODevice* pStream);
  void SetBinaryValue(int nIx, QIODevice* pStream);

  // --- Storage ---
  virtual void Read();
  virtual void Insert();
  void InsertWithID(int nID);
  // Stores without status change (records stored and released at once).
  virtual void InsertTemp();
  virtual void Update();
  // Removes the object and what cascades from it; nothing when already removed.
  virtual void Remove();

  // --- Queries (objects and lists are new and belong to the caller) ---
  std::unique_ptr<ObjectList> SelectByExample(const QStringList* pOrderFields = nullptr,
                                              const CTDbObjectProgressIndicator& pCallback = {});
  std::unique_ptr<ObjectList> SelectLikeExample(int nMaxItems,
                                                const QStringList* pOrderFields = nullptr,
                                                const CTDbObjectProgressIndicator& pCallback = {});
  int CountByExample();
  void RemoveByExample();
  // The class-index forms of the record queries; each persistent class has them without the
  // index (TAMBER_DB_CLASS).
  static std::unique_ptr<ObjectList> GetAllRecordsOf(
      int nClsID, bool bAlsoDerived, CTBaseFactory* pFactory = nullptr,
      const CTDbObjectProgressIndicator& pCallback = {});
  static int CountAllRecordsOf(int nClsID, bool bAlsoDerived, CTBaseFactory* pFactory = nullptr);
  // The stored values of the records GetAllRecordsOf would give, with each record's table, in
  // the same order, without making an object for each (an engine error ends the walk, as it
  // ends the query). f only reads.
  static void ForEachRecordValuesOf(
      int nClsID, bool bAlsoDerived, CTBaseFactory* pFactory,
      const std::function<void(const CTTableInfo*, const CTValueList&)>& f);
  // The largest number that ends a name among the records GetAllRecordsOf would give (digits
  // without leading zeros), the record nExceptObjID of table nExceptClsID left out; empty when
  // no name ends in a digit. The engines keep what this needs: it costs the same at any size.
  static QByteArray LargestNameNumberOf(int nClsID, bool bAlsoDerived, CTBaseFactory* pFactory,
                                        int nExceptClsID, int nExceptObjID);
  // The only record of the class: nullptr (or excRecNotFound when bMustExist) unless exactly one.
  static std::unique_ptr<CTDbObject> GetUniqueRecordOf(int nClsID, bool bMustExist,
                                                       CTBaseFactory* pFactory = nullptr);
  static void PurgeTableOf(int nClsID, CTBaseFactory* pFactory = nullptr);
  static CTDbObject* SearchID(const ObjectList* pLst, int nID);
  static CTDbObject* SearchID2(const ObjectList* pLst, int nClsID, int nObjID);
  // False when some engine holds another object of the class with szVal in the field (with case).
  bool IsUnique(int nFieldIx, const QString& szVal);

  // --- References (nFieldIx: the reference's "_CLS_REF" field) ---
  // nullptr drops the reference. An ordered link numbers the new referrer after the last one.
  void SetRelationByIx(int nFieldIx, CTDbObject* pRelObj);
  void DropRelationByIx(int nFieldIx);
  // The stored reference's target, nullptr when none.
  std::unique_ptr<CTDbObject> GetRelationByIx(int nFieldIx);
  // The objects of table nClsID whose field nFieldIx refers to this object; an ordered link
  // without keys sorts them by sequence number.
  std::unique_ptr<ObjectList> GetRelatedByIx(int nClsID, int nFieldIx,
                                             const ObjectList* pSortKeys = nullptr,
                                             CTDbObjectFilter* pFilter = nullptr);
  std::unique_ptr<CTDbObject> GetSingleRelatedByIx(int nClsID, int nFieldIx);
  // Writes 0, 1, 2 ... into field nFieldIx + 2 of the list's objects and updates each.
  static void RenumberSequence(int nClsID, int nFieldIx, const ObjectList* pLst);
  // Whether a stored object of a class other than the excluded ones refers to this one.
  bool HasRelations(const std::vector<int>& excludedClasses = {});

  // --- Sorting by named fields (ascending, not stable) ---
  static void SortObjectsByFields(ObjectList& pLst, int nLastIx, const QStringList& pFieldNames);
  // -1, 0 or 1 over the key fields: Boolean, Integer and Double numerically, strings by UTF-16
  // code units with case; other types are skipped.
  static int CompareByOrderFields(const CTDbObject* pA, const CTDbObject* pB,
                                  const std::vector<int>& fieldIxs);

  // --- Captions and messages ---
  // The caption of a field on a form: the "Caption" of its label "Lbl_" + name, else the
  // "CaptionTitle" or "Hint" of its edit "Txt_" + name, else the field name itself. On Qt
  // objects "Caption" is the property "caption", "text" or "title" (the first the object has),
  // "CaptionTitle" the property "captionTitle" and "Hint" the property "toolTip" (or "hint").
  static QString CaptionForValue(const QObject* pRsc, const QString& szFieldName);
  // Messages 5012, 5013 and 5011 as errors (the owner window is the message service's choice).
  static void ErrorRequired(QObject* pParent, const QString& szFldName);
  static void ErrorUnique(QObject* pParent, const QString& szFldName);
  static void ErrorLB(QObject* pParent, const QString& szFldName, const QString& szChkValue);
  static void ErrorLB(QObject* pParent, const QString& szFldName, double nChkValue);
  static void ErrorUB(QObject* pParent, const QString& szFldName, const QString& szChkValue);
  static void ErrorUB(QObject* pParent, const QString& szFldName, double nChkValue);
  // A bound as the messages show it: the general number format with the locale's separator.
  static QString BoundText(double nValue);

  // --- The process-wide database lock ---
  static void StartReadOperation();
  static void EndReadOperation();
  static void StartWriteOperation();
  static void EndWriteOperation();
  // Long read-only computations: the wait cursor and the read side, held until EndLongAction.
  static void StartLongAction();
  static void EndLongAction();

  // A query result as the class the caller expects: nullptr (and the object freed) otherwise.
  template <class T>
  static std::unique_ptr<T> Cast(std::unique_ptr<CTDbObject> p) {
    T* t = dynamic_cast<T*>(p.get());
    if (!t) return nullptr;
    p.release();
    return std::unique_ptr<T>(t);
  }

protected:
  // Field checks of the generated Chk operations. They only read: a failing check shows the
  // range message with the caption of szField on pRsc and answers false, and leaves every
  // value as it was.
  bool ChkLowerBound(QObject* pRsc, const QString& szField, double nValue, double nLB) const;
  bool ChkUpperBound(QObject* pRsc, const QString& szField, double nValue, double nUB) const;
  bool ChkRange(QObject* pRsc, const QString& szField, double nValue, double nLB, double nUB) const;

  int v_status = dosNew;
  CTTableInfo* v_tableInfo;
  std::unique_ptr<CTValueList> v_values;

private:
  void ReadOnCreate(int nObjID);
  CTDbEngine* RequireEngine() const;
};

// ---------------------------------------------------------------------------------------------
// The generated members of a persistent class.

// Class index, constructors and the class forms of the record queries of a concrete class Cls
// deriving from Parent. Opens a public section.
#define TAMBER_DB_CLASS(Cls, Parent, N)                                                            \
public:                                                                                            \
  static constexpr int kClassIndex = N;                                                            \
  explicit Cls(int nObjID = 0, CTBaseFactory* pFactory = nullptr) : Parent(N, nObjID, pFactory) {} \
  TAMBER_DB_CLASS_COMMON(Cls, Parent, N)

// The same for an abstract class: it has no public constructor.
#define TAMBER_DB_ABSTRACT_CLASS(Cls, Parent, N) \
public:                                          \
  static constexpr int kClassIndex = N;          \
  TAMBER_DB_CLASS_COMMON(Cls, Parent, N)

#define TAMBER_DB_CLASS_COMMON(Cls, Parent, N)                                               \
  static int ClassIndex() { return N; }                                                      \
  int TableIndex() const override { return N; }                                              \
  static std::unique_ptr<ObjectList> GetAllRecords(                                          \
      bool bAlsoDerived, CTBaseFactory* pFactory = nullptr,                                  \
      const CTDbObjectProgressIndicator& pCallback = {}) {                                   \
    return CTDbObject::GetAllRecordsOf(N, bAlsoDerived, pFactory, pCallback);                \
  }                                                                                          \
  static int CountAllRecords(bool bAlsoDerived, CTBaseFactory* pFactory = nullptr) {         \
    return CTDbObject::CountAllRecordsOf(N, bAlsoDerived, pFactory);                         \
  }                                                                                          \
  static std::unique_ptr<Cls> GetUniqueRecord(bool bMustExist,                               \
                                              CTBaseFactory* pFactory = nullptr) {           \
    return CTDbObject::Cast<Cls>(CTDbObject::GetUniqueRecordOf(N, bMustExist, pFactory));    \
  }                                                                                          \
  static void PurgeTable(CTBaseFactory* pFactory = nullptr) {                                \
    CTDbObject::PurgeTableOf(N, pFactory);                                                   \
  }                                                                                          \
                                                                                             \
protected:                                                                                   \
  Cls(int nClsID, int nObjID, CTBaseFactory* pFactory) : Parent(nClsID, nObjID, pFactory) {} \
                                                                                             \
public:

// Get<F> / Set<F> of the field at index IX.
#define TAMBER_DB_BOOLEAN(F, IX)                                \
  bool Get##F() const { return v_values->GetBooleanValue(IX); } \
  void Set##F(bool value) { v_values->SetBooleanValue(IX, value); }
#define TAMBER_DB_INTEGER(F, IX)                                        \
  std::int32_t Get##F() const { return v_values->GetIntegerValue(IX); } \
  void Set##F(std::int32_t value) { v_values->SetIntegerValue(IX, value); }
#define TAMBER_DB_DOUBLE(F, IX)                                  \
  double Get##F() const { return v_values->GetDoubleValue(IX); } \
  void Set##F(double value) { v_values->SetDoubleValue(IX, value); }
#define TAMBER_DB_CURRENCY(F, IX)                                     \
  TCurrency Get##F() const { return v_values->GetCurrencyValue(IX); } \
  void Set##F(TCurrency value) { v_values->SetCurrencyValue(IX, value); }
#define TAMBER_DB_DATETIME(F, IX)                                      \
  TDateTime Get##F() const { return v_values->GetTDateTimeValue(IX); } \
  void Set##F(TDateTime value) { v_values->SetTDateTimeValue(IX, value); }
#define TAMBER_DB_GUID(F, IX)                                  \
  TGUID Get##F() const { return v_values->GetTGUIDValue(IX); } \
  void Set##F(const TGUID& value) { v_values->SetTGUIDValue(IX, value); }
// A single-language string: returned as stored.
#define TAMBER_DB_STRING(F, IX)                                     \
  QString Get##F() const { return GetUntranslatedStringValue(IX); } \
  void Set##F(const QString& value) { v_values->SetUnicodeStringValue(IX, value); }
// A multilingual string: returned translated through the glossary.
#define TAMBER_DB_TEXT(F, IX)                                     \
  QString Get##F() const { return GetTranslatedStringValue(IX); } \
  void Set##F(const QString& value) { v_values->SetUnicodeStringValue(IX, value); }
// Chk<F> failing below LB or above UB (a numeric field).
#define TAMBER_DB_CHK_RANGE(F, IX, LB, UB)                                  \
  bool Chk##F(QObject* pRsc) const {                                        \
    return ChkRange(pRsc, QStringLiteral(#F), GetNumericValue(IX), LB, UB); \
  }
#define TAMBER_DB_CHK_MIN(F, IX, LB)                                         \
  bool Chk##F(QObject* pRsc) const {                                         \
    return ChkLowerBound(pRsc, QStringLiteral(#F), GetNumericValue(IX), LB); \
  }

// An outgoing reference R at field IX: Set<R>, Get<R> (as T) and Get<R>_REF. Drop<R> only for
// links without referential integrity (TAMBER_DB_REFERENCE_DROP).
#define TAMBER_DB_REFERENCE_AS(R, IX, T)                                           \
  void Set##R(CTDbObject* pObj) { SetRelationByIx(IX, pObj); }                     \
  std::unique_ptr<T> Get##R() { return CTDbObject::Cast<T>(GetRelationByIx(IX)); } \
  void Get##R##_REF(int& nClsID, int& nObjID) const { v_values->GetRefValues(IX, nClsID, nObjID); }
#define TAMBER_DB_REFERENCE(R, IX) TAMBER_DB_REFERENCE_AS(R, IX, CTDbObject)
#define TAMBER_DB_REFERENCE_DROP(R, IX) \
  void Drop##R() { DropRelationByIx(IX); }

// Incoming links from table K at its field J: GetAll<MK>, GetThe<MK> (one-to-one),
// Reorder<MK> (ordered).
#define TAMBER_DB_GETALL(MK, K, J) \
  std::unique_ptr<ObjectList> GetAll##MK() { return GetRelatedByIx(K, J); }
#define TAMBER_DB_GETTHE(MK, K, J) \
  std::unique_ptr<CTDbObject> GetThe##MK() { return GetSingleRelatedByIx(K, J); }
#define TAMBER_DB_REORDER(MK, K, J) \
  static void Reorder##MK(const ObjectList* pLst) { RenumberSequence(K, J, pLst); }
