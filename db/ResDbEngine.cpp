/*
 * Serves a database from the program's Qt resources through the memory engine. The registered
 * acceptance function takes a logical name only if FindResource matches it, and DoConnect later
 * looks the name up again and reads the stream.
 */
#include "db/ResDbEngine.h"

#include <QDir>
#include <QFile>

#include "db/BaseFactory.h"

CTResDbEngine::CTResDbEngine(CTBaseFactory* pFactory, const QString& szLogicalName,
                             const QString& szDatabaseName, bool bReadOnly, int nEngineIndex)
    : CTMemDbEngine(pFactory, szLogicalName, szDatabaseName, bReadOnly, nEngineIndex) {
  // A resource cannot be exchanged for another database.
  SetCapabilities(DbCap(dbcSelectByExample) | DbCap(dbcRemoveByExample) | DbCap(dbcInheritance) |
                  DbCap(dbcUndo) | DbCap(dbcRedo) | DbCap(dbcInsertWithID));
}

QString CTResDbEngine::FindResource(const QString& szLogicalName) {
  if (szLogicalName.isEmpty()) return QString();
  const QDir folder(ResourceFolder());
  const QStringList entries = folder.entryList(QDir::Files);
  // The names are listed and compared one by one because the match must ignore case, and the path
  // is built from the entry's own spelling.
  for (const QString& e : entries)
    if (e.compare(szLogicalName, Qt::CaseInsensitive) == 0) return folder.filePath(e);
  return QString();
}

void CTResDbEngine::RegisterEngine() {
  CTBaseFactory::RegisterEngine(QStringLiteral("CTResDbEngine"),
                                &CTResDbEngine::CreateResDbEngineForResource);
}

bool CTResDbEngine::CreateResDbEngineForResource(CTBaseFactory* pFactory,
                                                 const QString& szLogicalName,
                                                 QString& szDatabaseName, bool bReadOnly,
                                                 int nEngineIndex, bool, bool,
                                                 std::unique_ptr<CTDbEngine>& pCreatedEngine) {
  // An exception while the engine is built counts as a refusal, the same answer as for a missing
  // resource.
  try {
    if (FindResource(szLogicalName).isEmpty()) return false;
    pCreatedEngine = std::make_unique<CTResDbEngine>(pFactory, szLogicalName, szDatabaseName,
                                                     bReadOnly, nEngineIndex);
    return true;
  } catch (...) {
    return false;
  }
}

bool CTResDbEngine::DoConnect(const QString&, const QString&, bool) {
  const QString path = FindResource(GetLogicalName());
  if (path.isEmpty()) return false;
  QFile res(path);
  if (!res.open(QIODevice::ReadOnly)) return false;
  // A result other than 0 is a failure; the engine is marked connected only after the whole read
  // has succeeded.
  if (ReadStream(&res) != 0) return false;
  SetConnected(true);
  return true;
}

QString CTResDbEngine::DoGetTypeString() { return QStringLiteral("Resource"); }
