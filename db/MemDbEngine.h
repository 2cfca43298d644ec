#pragma once
// The storage engine that keeps a whole database in memory.
//
// The database is a stack of transaction layers, each holding per table a map of stored
// records; the top layer is the newest. Changes made inside a transaction go into the top layer
// and can be undone and redone; any change made outside a transaction folds the stack into one
// layer and drops the redo stack, so it ends the undo history.
//
// The engine is accepted for a logical database when a minimal data-source entry with that name
// exists in the settings (organisation "Corvane", group "ODBC/ODBC.INI/<name>", per user or for
// the machine).
//
// Reading and writing the database file belong to the text file format, which plugs in through
// CTMemDbFileFormat. Without a file name the engine connects with an empty database.

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

#include "db/DbEngine.h"
#include "db/DbReadReport.h"
#include "db/ObjectList.h"
#include "db/TransactionLayer.h"

class QIODevice;
class CTMappingTable;
class CTMemDbEngine;

// The database file format: reads a stream into the engine's top layer and writes the top layer
// out. Both deal with the compression envelope themselves (UseCompression,
// GetCompressionSignature).
class CTMemDbFileFormat {
public:
  virtual ~CTMemDbFileFormat();
  // 0 on success, -1 on failure. Whatever it raises counts as a failure.
  virtual int ReadStream(CTMemDbEngine& pEngine, QIODevice* pStream) = 0;
  // Writes the engine's SavedLayer(), called with every layer below it folded into it and its
  // deletion markers dropped.
  virtual void WriteStream(CTMemDbEngine& pEngine, QIODevice* pStream) = 0;
  // After a successful read: how many damaged records it dropped.
  virtual int DroppedRecords() const { return 0; }
  // After a read: why it failed, or what it found after the records.
  virtual CTDbReadReport LastReport() const { return CTDbReadReport(); }
};

class CTMemDbEngine : public CTDbEngine {
public:
  CTMemDbEngine(CTBaseFactory* pFactory, const QString& szLogicalName,
                const QString& szDatabaseName, bool bReadOnly, int nEngineIndex);
  ~CTMemDbEngine() override;

  // --- Registration ---
  static void RegisterEngine();
  // The acceptance function of the engine registry.
  static bool CreateMemDbEngineForDsn(CTBaseFactory* pFactory, const QString& szLogicalName,
                                      QString& szDatabaseName, bool bReadOnly, int nEngineIndex,
                                      bool bUseNativeLogon, bool bUpdateDatabaseName,
                                      std::unique_ptr<CTDbEngine>& pCreatedEngine);
  // The data-source entry of a logical database: created (per user, or for the machine for an
  // administrator) unless it exists, and given the driver when it exists without it (or with
  // another); deleted on uninstallation. Settings failures are ignored.
  static void CreateMinimalODBCEntry(bool bIsAdmin, const QString& szDSNName);
  static void DeleteMinimalODBCEntry(bool bIsAdmin, const QString& szDSNName);
  // The settings group of a data-source entry.
  static QString DsnGroup(const QString& szDSNName);

  // --- Class settings (one value for the whole process) ---
  static bool UseCompression(bool bUse);  // answers the previous value
  static bool GetUseCompression();
  static void SetCompressionSignature(const QByteArray& szSig);
  static QByteArray GetCompressionSignature();
  static void SetMaxUndoDepth(int n);  // 0 to 20; anything else gives 5
  static int GetMaxUndoDepth();
  static void SetAutoCorrect(bool b);
  static bool GetAutoCorrect();
  static void UseNameMappingTable(CTMappingTable* pTable);  // borrowed
  static CTMappingTable* GetNameMappingTable();
  static bool GetReadExtendedStructure();
  // The file format used by Connect and WriteToStream (borrowed); answers the previous one.
  static CTMemDbFileFormat* SetFileFormat(CTMemDbFileFormat* pFormat);
  static CTMemDbFileFormat* GetFileFormat();

  // --- Transactions beyond the engine interface ---
  // A layer whose changes are all dropped again when it ends (nothing is undoable about it).
  void StartNullTransaction();
  void EndNullTransaction();
  int TransactionDepth() const { return v_nestedTransactions; }
  // Removes, with cascade, every record with a referential-integrity reference into a table that
  // has no map.
  void RemoveOrphans();
  QString DebugDump() const;

  // --- For the file format and for inspection ---
  CTTransactionLayer* TopLayer() const { return v_transactionTop.get(); }
  // The layer a save writes: the top, or the one below an open null transaction.
  CTTransactionLayer* SavedLayer() const {
    return m_nullLayer && m_nullLayer == v_transactionTop.get() && m_nullLayer->GetParent()
               ? m_nullLayer->GetParent()
               : v_transactionTop.get();
  }
  CTTransactionLayer* RedoTop() const { return v_redoTop.get(); }
  // CTTableInfo by class index: the concrete tables of this database, nullptr elsewhere.
  const ObjectList& Tables() const { return m_tables; }
  // Folds every layer into the top and frees the redo stack (when no transaction is open).
  void CollapseUndoStack();

protected:
  bool DoConnect(const QString& szUserName, const QString& szPassword,
                 bool bMustFlagErrors) override;
  QString DoGetTypeString() override;
  void DoWriteToStream(QIODevice* pStream) override;
  bool DoObjectExists(int nClsID, int nObjID) override;
  void DoGetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream) override;
  void DoSetBinaryValue(CTDbObject* pObj, int nFieldIx, QIODevice* pStream) override;
  std::unique_ptr<ObjectList> DoAllObjects(int nClsID,
                                           const CTDbObjectProgressIndicator& pCallback) override;
  int DoCountObjects(int nClsID) override;
  void DoForEachRecordValues(int nClsID, const std::function<void(const CTValueList&)>& f) override;
  QByteArray DoLargestNameNumber(int nClsID, int nExceptID) override;
  void DoPurgeTable(int nClsID) override;
  void DoStartTransaction(int nMsgID, int nAppUpdateCode, bool bCanRedo, int nUpdateClsID,
                          int nUpdateObjID) override;
  void DoEndTransaction() override;
  void DoAbortTransaction() override;
  bool DoCanUndo(int& nMsgID) override;
  bool DoCanRedo(int& nMsgID) override;
  int DoUndo() override;
  int DoRedo() override;
  void DoReadObjectValues(CTDbObject* pObj) override;
  void DoInsertObjectValues(CTDbObject* pObj) override;
  void DoRemoveObjectCascade(CTDbObject* pObj) override;
  void DoUpdateObjectValues(CTDbObject* pObj) override;
  void DoSetReference(CTDbObject* pObj, int nFieldIx, int nToClsID, int nToObjID) override;
  bool DoIsUniqueValue(CTDbObject* pObj, int nFieldIx, const QString& szVal,
                       bool bIgnoreCase) override;
  std::unique_ptr<CTDbObject> DoGetRelatedObject(CTDbObject* pObj, int nFieldIx) override;
  std::unique_ptr<ObjectList> DoGetRelatedObjects(CTDbObject* pObj, int nClsID, int nFieldIx,
                                                  const ObjectList* pSortKeys,
                                                  CTDbObjectFilter* pFilter, bool bFirstOnly,
                                                  bool& bUnsorted) override;
  int DoGetMaxSequenceNr(CTDbObject* pObj, int nClsID, int nFieldIx) override;
  std::unique_ptr<ObjectList> DoSelectObjectsByExample(
      CTDbObject* pExample, const QStringList* pOrderFields, bool& bUnsorted,
      const CTDbObjectProgressIndicator& pCallback) override;
  void DoRemoveObjectsByExample(CTDbObject* pExample) override;

  // Reads a database stream into the top layer through the file format: 0 or -1, never raises.
  // A failed read leaves an empty database behind, never a part of the file.
  virtual int ReadStream(QIODevice* pStream);
  // The number of damaged records the last successful read dropped.
  int DroppedAtRead() const { return m_droppedAtRead; }

public:
  // What the last read of a file or stream found: why it failed (which check, where), or what
  // followed the records of a file that read.
  const CTDbReadReport& LastReadReport() const { return m_readReport; }
  const CTDbReadReport* ReadReport() const override { return &m_readReport; }

protected:
private:
  CTElemDbObject* findRecord(const CTDbObject* pObj) const;
  CTElemDbObject* requireRecord(const CTDbObject* pObj) const;
  void checkWritable(const CTDbObject* pObj) const;
  QString objectName(const CTValueList& vals, const CTTableInfo* pTable) const;
  // The link from the object's table that nClsID (or an ancestor) refers to it through at
  // nFieldIx; raises excDbStructure when there is none.
  CTTableLink* relatedLink(const CTDbObject* pObj, int nClsID, int nFieldIx) const;
  bool isOwnTable(int nClsID) const;
  bool isOfClass(int nTableClsID, int nClsID) const;
  void collectExampleRecords(CTDbObject* pExample, ObjectList& pRecords) const;
  // Removes the collected records class by class, announcing each with code 23 first.
  void removeDependents(const CTDependents& deps);
  void freeRedo() { v_redoTop.reset(); }
  // The names of a table's live records, for the naming of new records and the unique-name
  // check: made on first use, then kept up to date by every insertion, update and removal, and
  // dropped by whatever replaces records wholesale (a read, undo, redo, the end of a null
  // transaction). Only for untranslated name fields.
  struct LTNameIndex;
  LTNameIndex* nameIndex(int nClsID);            // nullptr when the table's names cannot be indexed
  LTNameIndex* keptNameIndex(int nClsID) const;  // nullptr unless made
  void forgetNameIndexes();
  // The record's name leaves (bAdd false) or joins (bAdd true) the kept index of its table.
  void noteName(int nClsID, const CTValueList& values, bool bAdd);

  std::unique_ptr<CTTransactionLayer> v_transactionTop;
  std::unique_ptr<CTTransactionLayer> v_redoTop;
  int v_nestedTransactions = 0;
  // While the outermost transaction is open: the redo stack it will free when it ends (an
  // aborted one puts it back), and whether it opened a layer of its own.
  std::unique_ptr<CTTransactionLayer> m_pendingRedo;
  bool m_ownLayer = false;
  ObjectList m_tables;  // borrowed CTTableInfo by class index
  // For each class index, this engine's tables of that class or a descendant, in class-index
  // order (the schema is resolved before an engine is made and never changes afterwards).
  std::vector<std::vector<int>> m_tablesOfClass;
  CTTransactionLayer* m_nullLayer = nullptr;  // the layer of the open null transaction
  // By class index. What the engine keeps for its look-ups (these, and the largest sequence
  // numbers kept with the records) is made under the read side of the lock, so behind a mutex
  // of its own.
  std::vector<std::unique_ptr<LTNameIndex>> m_nameIndexes;
  std::mutex m_keptMutex;
  int m_droppedAtRead = 0;
  CTDbReadReport m_readReport;
};
