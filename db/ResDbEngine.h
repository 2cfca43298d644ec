#pragma once
// The memory engine that reads its database from a data resource of the program.
//
// The device catalogue ships inside the executable as a database file (normally compressed)
// among the Qt resources under ":/databases/". The engine is accepted for a logical database
// exactly when a resource of that name exists there, the name compared ignoring case; it is
// registered before the memory engine, so the databases without a resource fall through to
// the memory engine. Reading works as for a file; any failure makes the connection fail
// without a message (the factory reports the database).

#include <QString>
#include <memory>

#include "db/MemDbEngine.h"

class CTResDbEngine : public CTMemDbEngine {
public:
  CTResDbEngine(CTBaseFactory* pFactory, const QString& szLogicalName,
                const QString& szDatabaseName, bool bReadOnly, int nEngineIndex);

  // The folder of the database resources.
  static QString ResourceFolder() { return QStringLiteral(":/databases"); }
  // The resource path of a logical database ("Device_Database" finds
  // ":/databases/DEVICE_DATABASE"), or an empty text when the program has none.
  static QString FindResource(const QString& szLogicalName);

  static void RegisterEngine();
  // The acceptance function of the engine registry.
  static bool CreateResDbEngineForResource(CTBaseFactory* pFactory, const QString& szLogicalName,
                                           QString& szDatabaseName, bool bReadOnly,
                                           int nEngineIndex, bool bUseNativeLogon,
                                           bool bUpdateDatabaseName,
                                           std::unique_ptr<CTDbEngine>& pCreatedEngine);

protected:
  bool DoConnect(const QString& szUserName, const QString& szPassword,
                 bool bMustFlagErrors) override;
  QString DoGetTypeString() override;
};
