#pragma once
// The storage engine interface.
//
// An engine holds the objects of one logical database and answers the persistent objects'
// requests. Every public engine operation runs under the process-wide database lock
// (CTDbLock::Global): queries under the read side, changes under the write side. The lock is
// re-entrant, so callers that already hold it (and engines calling their own operations) nest
// freely. Engines implement the protected Do... hooks and take no lock of their own.
//
// Hooks that run under the read side must not change shared state: several threads may read at
// once.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "db/DbReadReport.h"
#include "db/ObjectList.h"

class QIODevice;
class CTBaseFactory;
class CTDbObject;
class CTTableInfo;
class CTValueList;
class IDbGlossary;

enum CTDbCapability : int {
  dbcSelectByExample = 0,
  dbcSelectLikeExample = 1,
  dbcRemoveByExample = 2,
  dbcInheritance = 3,
  dbcUndo = 4,
  dbcRedo = 5,
  dbcSort = 6,
  dbcLiveData = 7,
  dbcChooseDb = 8,
  dbcInsertWithID = 9,
};
// A set over CTDbCapability, bit n for value n.
using CTDbCapabilities = std::uint16_t;
constexpr CTDbCapabilities DbCap(CTDbCapability c) {
  return static_cast<CTDbCapabilities>(1u << c);
}

// Change notification of an engine: (changed, class index, object ID, object name, update code).
using CTModifiedProc = std::function<void(bool b)>;
using CTModifiedProcEx =
    std::function<void(bool b, int nClsID, int nObjID, const QString& szObjName, int nAppUpdCode)>;
// Called after each object a query creates.
using CTDbObjectProgressIndicator = std::function<void()>;

// Update codes of the change notification.
namespace DbUpdate {
constexpr int Saved = 0;
constexpr int Updated = 3;
constexpr int Inserted = 11;
constexpr int Removed = 23;
}  // namespace DbUpdate

// Filter of related-object queries: answers whether a stored record belongs in the result.
class CTDbObjectFilter {
public:
  virtual ~CTDbObjectFilter() = default;
  virtual bool Accepts(const CTValueList& values) = 0;
};

class CTDbEngine : public CTObject {
public:
  CTDbEngine(CTBaseFactory* pFactory, const QString& szLogicalName, const QString& szDatabaseName,
             bool bReadOnly, int nEngineIndex);
  // Disconnects (the base behaviour; an engine with its own Disconnect calls it in its destructor).
  ~CTDbEngine() override;
  CTDbEngine(const CTDbEngine&) = delete;
  CTDbEngine& operator=(const CTDbEngine&) = delete;

  CTBaseFactory* GetFactory() const { return v_factory; }
  const QString& GetLogicalName() const { return v_logicalName; }
  const QString& GetDatabaseName() const { return v_databaseName; }
  bool IsReadOnly() const { return v_readOnly; }
  bool IsConnected() const { return v_connected; }
  int GetEngineIndex() const { return v_engineIndex; }

  void SetModifiedProc(CTModifiedProcEx pProc);
  bool HasModifiedProc() const { return static_cast<bool>(v_modifiedProc); }
  // Without a modified method the notification stays off and the answer is false; otherwise
  // switches it and answers the previous setting.
  bool EnableModifiedProc(bool b);
  bool IsModifiedProcEnabled() const { return v_modifiedProcEnabled; }
  // While held (the calls nest), change notifications are kept instead of delivered; the last
  // release delivers them in order, or drops them when the held changes were taken back.
  void HoldNotifications();
  void ReleaseNotifications(bool bDeliver);

  bool HasCapability(int nCap) const;
  CTDbCapabilities GetCapabilities() const { return v_capabilities; }
  static QString CapabilityString(int nCap);

  void SetGlossary(IDbGlossary* pGlos) { v_glossary = pGlos; }
  IDbGlossary* GetGlossary() const { return v_glossary; }
  // Adds every non-empty multilingual text of this engine's tables to the glossary as a term.
  void AddMultilingualFields(IDbGlossary* pGlos);

  // Errors that callers caught from this engine's operations and did not pass on (the
  // persistent objects' storage operations never raise): how many there were since the last
  // ClearErrors, and the code and text of the most recent one. Safe from any thread.
  void RecordError(int nCode, const QString& szMessage);
  int ErrorCount() const;
  int LastErrorCode() const;
  QString LastErrorMessage() const;
  void ClearErrors();

  // What the last reading of the database's file found (DbReadReport.h), nullptr for an
  // engine that reads no files.
  virtual const CTDbReadReport* ReadReport() const { return nullptr; }

  // --- Engine operations (all under the database lock) ---
  bool NeedsLogon();
  bool Connect(const QString& szUserName, const QString& szPassword, bool bMustFlagErrors);
  bool TestTable(CTTableInfo* pTable, bool bMustFlagErrors);
  QString GetTypeString();
  // Writes the whole database. Does not announce it as saved: the stream may still fail.
  void WriteToStream(QIODevice* pStream);
  // Announces the database as saved (the change method with false), once its file is complete.
  void NotifySaved();
  bool ObjectExists(int nClsID, int nObjID);
  void GetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream);
  void SetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream);
  // New objects (owned by the caller, as are the list's items).
  std::unique_ptr<ObjectList> AllObjects(int nClsID,
                                         const CTDbObjectProgressIndicator& pCallback = {});
  int CountObjects(int nClsID);
  // Calls f with the values of every object of exactly that table, in the order of AllObjects,
  // without making objects where the engine can help it. f only reads: it must not change the
  // database.
  void ForEachRecordValues(int nClsID, const std::function<void(const CTValueList&)>& f);
  // The largest number that ends the name of a record of exactly that table (digits without
  // leading zeros), the record nExceptID left out; empty when no name ends in a digit. A
  // translated name counts as it is shown.
  QByteArray LargestNameNumber(int nClsID, int nExceptID);
  void PurgeTable(int nClsID);
  void StartTransaction(int nMsgID, int nAppUpdateCode, bool bCanRedo, int nUpdateClsID,
                        int nUpdateObjID);
  void EndTransaction();
  // Ends the open transaction by taking its changes back: the outermost bracket of a layer of
  // its own leaves the records and the redo stack as they were before it started (the IDs it
  // handed out stay used); a nested bracket only closes, and the outermost one decides.
  void AbortTransaction();
  bool CanUndo(int& nMsgID);
  bool CanRedo(int& nMsgID);
  int Undo();
  int Redo();
  void Disconnect();
  void ReadObjectValues(CTDbObject* pObj);
  void InsertObjectValues(CTDbObject* pObj);
  void InsertTempObjectValues(CTDbObject* pObj);
  void RemoveObjectCascade(CTDbObject* pObj);
  void UpdateObjectValues(CTDbObject* pObj);
  void SetReference(CTDbObject* pObj, int nFieldIx, int nToClsID, int nToObjID);
  bool IsUniqueValue(CTDbObject* pObj, int nFieldIx, const QString& szVal, bool bIgnoreCase);
  std::unique_ptr<CTDbObject> GetRelatedObject(CTDbObject* pObj, int nFieldIx);
  std::unique_ptr<ObjectList> GetRelatedObjects(CTDbObject* pObj, int nClsID, int nFieldIx,
                                                const ObjectList* pSortKeys,
                                                CTDbObjectFilter* pFilter, bool bFirstOnly,
                                                bool& bUnsorted);
  std::unique_ptr<CTDbObject> GetSingleRelatedObject(CTDbObject* pObj, int nClsID, int nFieldIx);
  int GetMaxSequenceNr(CTDbObject* pObj, int nClsID, int nFieldIx);
  std::unique_ptr<ObjectList> SelectObjectsByExample(
      CTDbObject* pExample, const QStringList* pOrderFields, bool& bUnsorted,
      const CTDbObjectProgressIndicator& pCallback = {});
  std::unique_ptr<ObjectList> SelectObjectsLikeExample(
      CTDbObject* pExample, int nMaxItems, const QStringList* pOrderFields, bool& bUnsorted,
      const CTDbObjectProgressIndicator& pCallback = {});
  int CountObjectsByExample(CTDbObject* pExample);
  void RemoveObjectsByExample(CTDbObject* pExample);

protected:
  // Hooks, in the order of the operations above. Those without a base behaviour are abstract.
  virtual bool DoNeedsLogon();
  virtual bool DoConnect(const QString& szUserName, const QString& szPassword,
                         bool bMustFlagErrors) = 0;
  virtual bool DoTestTable(CTTableInfo* pTable, bool bMustFlagErrors);
  virtual QString DoGetTypeString() = 0;
  virtual void DoWriteToStream(QIODevice* pStream);  // base: a live database cannot be written out
  virtual bool DoObjectExists(int nClsID, int nObjID) = 0;
  virtual void DoGetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream) = 0;
  virtual void DoSetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream) = 0;
  virtual std::unique_ptr<ObjectList> DoAllObjects(
      int nClsID, const CTDbObjectProgressIndicator& pCallback) = 0;
  virtual int DoCountObjects(int nClsID);
  // Base: the values of the objects of AllObjects.
  virtual void DoForEachRecordValues(int nClsID, const std::function<void(const CTValueList&)>& f);
  // Base: the names of every record's values.
  virtual QByteArray DoLargestNameNumber(int nClsID, int nExceptID);
  virtual void DoPurgeTable(int nClsID) = 0;
  virtual void DoStartTransaction(int nMsgID, int nAppUpdateCode, bool bCanRedo, int nUpdateClsID,
                                  int nUpdateObjID);
  virtual void DoEndTransaction();
  // Base: an engine that cannot take changes back only ends the transaction.
  virtual void DoAbortTransaction();
  virtual bool DoCanUndo(int& nMsgID);
  virtual bool DoCanRedo(int& nMsgID);
  virtual int DoUndo();
  virtual int DoRedo();
  virtual void DoDisconnect();
  virtual void DoReadObjectValues(CTDbObject* pObj) = 0;
  virtual void DoInsertObjectValues(CTDbObject* pObj) = 0;
  virtual void DoInsertTempObjectValues(CTDbObject* pObj);
  virtual void DoRemoveObjectCascade(CTDbObject* pObj) = 0;
  virtual void DoUpdateObjectValues(CTDbObject* pObj) = 0;
  virtual void DoSetReference(CTDbObject* pObj, int nFieldIx, int nToClsID, int nToObjID) = 0;
  virtual bool DoIsUniqueValue(CTDbObject* pObj, int nFieldIx, const QString& szVal,
                               bool bIgnoreCase) = 0;
  virtual std::unique_ptr<CTDbObject> DoGetRelatedObject(CTDbObject* pObj, int nFieldIx) = 0;
  virtual std::unique_ptr<ObjectList> DoGetRelatedObjects(CTDbObject* pObj, int nClsID,
                                                          int nFieldIx, const ObjectList* pSortKeys,
                                                          CTDbObjectFilter* pFilter,
                                                          bool bFirstOnly, bool& bUnsorted) = 0;
  virtual std::unique_ptr<CTDbObject> DoGetSingleRelatedObject(CTDbObject* pObj, int nClsID,
                                                               int nFieldIx);
  virtual int DoGetMaxSequenceNr(CTDbObject* pObj, int nClsID, int nFieldIx);
  virtual std::unique_ptr<ObjectList> DoSelectObjectsByExample(
      CTDbObject* pExample, const QStringList* pOrderFields, bool& bUnsorted,
      const CTDbObjectProgressIndicator& pCallback);
  virtual std::unique_ptr<ObjectList> DoSelectObjectsLikeExample(
      CTDbObject* pExample, int nMaxItems, const QStringList* pOrderFields, bool& bUnsorted,
      const CTDbObjectProgressIndicator& pCallback);
  virtual int DoCountObjectsByExample(CTDbObject* pExample);
  virtual void DoRemoveObjectsByExample(CTDbObject* pExample);

  void SetCapabilities(CTDbCapabilities caps) { v_capabilities = caps; }
  void SetConnected(bool b) { v_connected = b; }
  void SetDatabaseName(const QString& sz) { v_databaseName = sz; }
  // Calls the modified method while it is enabled; whatever the notified code raises is dropped.
  void NotifyModified(bool b, int nClsID, int nObjID, const QString& szObjName, int nAppUpdCode);
  // Raises excNotCapable with the capability's text unless the engine has it.
  void RequireCapability(int nCap) const;

  CTBaseFactory* v_factory;
  QString v_logicalName;
  QString v_databaseName;
  bool v_readOnly;
  bool v_connected = false;
  int v_engineIndex;
  CTModifiedProcEx v_modifiedProc;
  bool v_modifiedProcEnabled = false;
  struct LTHeldNotification {
    bool b;
    int nClsID;
    int nObjID;
    QString szObjName;
    int nAppUpdCode;
  };
  int v_notificationHolds = 0;
  std::vector<LTHeldNotification> v_heldNotifications;
  CTDbCapabilities v_capabilities = 0;
  IDbGlossary* v_glossary = nullptr;

private:
  mutable std::mutex m_errorMutex;
  int m_errorCount = 0;
  int m_lastErrorCode = 0;
  QString m_lastErrorMessage;
};

// Creation method of an engine class: answers whether the class takes this database and, if so,
// creates the engine; it may change the database file name.
using CTCreateEngineFunc = std::function<bool(
    CTBaseFactory* pFactory, const QString& szLogicalName, QString& szDatabaseName, bool bReadOnly,
    int nEngineIndex, bool bUseNativeLogon, bool bUpdateDatabaseName,
    std::unique_ptr<CTDbEngine>& pCreatedEngine)>;

struct CTRegisteredEngine {
  QString v_engineClass;
  CTCreateEngineFunc v_func;
};
