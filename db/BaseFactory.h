#pragma once
// The root of the object database at run time: the schema, the logical databases and one
// storage engine per connected database; the engine registry is process-wide.

#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_set>
#include <vector>

#include "db/DbEngine.h"
#include "db/ObjectList.h"

class QIODevice;
class CTTableInfo;
class CTTableLink;
class CTFieldInfo;
class CTDbObject;
class IDbGlossary;

// One logical database of a factory.
class LTDbInfo : public CTObject {
public:
  QString v_logicalName;
  QString v_databaseName;
  bool v_createNew = false;
  bool v_readOnly = false;
  CTModifiedProc v_modifiedProc;
  CTModifiedProcEx v_modifiedProcEx;
  IDbGlossary* v_glossary = nullptr;
};

class CTBaseFactory {
public:
  CTBaseFactory(const QString& szName, int nVerMul100, int nMinVerMul100);
  virtual ~CTBaseFactory();
  CTBaseFactory(const CTBaseFactory&) = delete;
  CTBaseFactory& operator=(const CTBaseFactory&) = delete;

  // A new object of a class (nObjID 0 or less: not stored, with field defaults; otherwise the
  // stored object); nullptr for an index without concrete class. Belongs to the caller.
  virtual std::unique_ptr<CTDbObject> CreateObject(int nClsID, int nObjID) = 0;

  // --- Schema ---
  // Puts a table at its class index (growing the table list), owned by the factory.
  void SetTableInfo(int nClsID, std::unique_ptr<CTTableInfo> pTable);
  void SetTableCount(int nCount);
  int GetTableCount() const { return v_tableInfo.Count(); }
  CTTableInfo* GetTableInfo(int nClsID) const;
  CTTableInfo* GetTableNamed(const QString& szTblName) const;
  const ObjectList& GetTables() const { return v_tableInfo; }
  // Registers a link for ownership and resolution.
  void AddLinkInfo(std::unique_ptr<CTTableLink> pInf);
  CTTableLink* AddLinkInfo(CTTableLink* pInf);
  const ObjectList& GetAllLinkInfo() const { return v_allLinkInfo; }
  // Resolves parents, inherited fields, link ends and incoming references; once, after every
  // table and link is registered and before any connection.
  void ResolveSchema();

  CTDbObject* GetCachedObject(int nClsID, int nObjID);
  const ObjectList* GetCachedObjects(int nClsID) const;
  // nullptr unless nObjID is positive, the table is concrete and its engine holds the object.
  std::unique_ptr<CTDbObject> SafeCreateObject(int nClsID, int nObjID);

  // --- Databases ---
  int AddDatabase(const QString& szLogicalName);
  int GetDatabaseCount() const { return v_allDbInfo.Count(); }
  void SetDatabaseName(int nDbIx, const QString& szName);  // empty: create it empty
  QString GetDatabaseName(int nDbIx) const;
  void SetLogicalName(int nDbIx, const QString& szName);
  QString GetLogicalName(int nDbIx) const;
  void SetReadOnly(int nDbIx, bool b);
  bool GetReadOnly(int nDbIx) const;
  bool GetCreateNew(int nDbIx) const;
  void SetGlossary(int nDbIx, IDbGlossary* pGlos);
  IDbGlossary* GetGlossary(int nDbIx) const;
  void SetModifiedProc(int nDbIx, CTModifiedProc pProc);
  void SetModifiedProc(int nDbIx, CTModifiedProcEx pProc);
  bool HasCapability(int nDbIx, int nCap) const;
  CTDbEngine* GetDbEngine(int nDbIx) const;

  // --- Connection ---
  bool IsConnected() const { return v_connected; }
  bool Connect(bool bShowProgress);
  void Disconnect();
  void ConnectDatabase(int nDbIx);
  void DisconnectDatabase(int nDbIx);
  bool DatabaseConnected(int nDbIx) const;
  std::unique_ptr<CTDbEngine> CreateTestEngine(int nDbIx, bool bUseNativeLogon, bool bUpdate);
  static bool SetSilentMode(bool bSilent);
  static bool IsSilentMode();

  // --- Files ---
  // Writes the database to its file through a temporary file beside it, renamed over the file
  // once everything is written; a failed save keeps the old file and answers false.
  bool SaveFile(int nDbIx, bool bFlagErrors);
  // The twin of SaveFile: database nDbIx of a connected factory takes the file szName (empty:
  // a new, empty database), gets a new engine, which reads the file and tests the tables it
  // serves. True when the database is then connected. On failure the database is left without
  // engine (the engine has reported why, with bFlagErrors), and pReport, when given, holds what
  // the reader found. Exceptions of the engine are passed on, the database disconnected.
  bool OpenFile(int nDbIx, const QString& szName, bool bFlagErrors,
                CTDbReadReport* pReport = nullptr);
  QString GetSignature() const;
  bool CheckSignature(const QString& szSig) const;
  static void WriteString(QIODevice* pStream, const QByteArray& szStr);
  const QString& GetName() const { return v_name; }
  int GetVersion() const { return v_verMul100; }
  int GetMinVersion() const { return v_minVerMul100; }

  // --- Engine registry (process-wide) and backup bracket ---
  static void RegisterEngine(const QString& szEngineClass, CTCreateEngineFunc pFunc);
  static void UnregisterAllEngines();
  static int RegisteredEngineCount();
  // Whether an engine class of that name is registered; the registered names in order.
  static bool IsEngineRegistered(const QString& szEngineClass);
  static QStringList RegisteredEngineClasses();
  static void FlagStartBackup();
  static void FlagEndBackup();

private:
  LTDbInfo* dbInfo(int nDbIx) const;
  std::unique_ptr<CTDbEngine> CreateEngineFor(int nDbIx);
  bool CreateAllEngines();
  void FreeEngines();
  void AttachEnginesToTables(bool bRaise);
  void CollectFieldInfos();

  ObjectList v_tableInfo;                  // owned, indexed by class index
  ObjectList v_allDbInfo;                  // owned LTDbInfo
  std::vector<CTDbEngine*> v_allDbEngine;  // owned, one slot per database
  bool m_hasEngines = false;
  ObjectList v_allFieldInfo;  // owned
  std::unordered_set<const CTObject*> m_ownedFields;
  ObjectList v_allLinkInfo;  // owned
  QString v_name;
  int v_verMul100;
  int v_minVerMul100;
  bool v_connected = false;
};
