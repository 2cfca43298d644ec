#pragma once
// A system factory as the program starts it (catalogue and price classes registered), with every database connected empty through the
// memory engine and the text file format (compressed files recognised by "Bq7"), made the
// default factory for the life of the object; the clock of the price file fixed to a day.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "catalog/CatalogClasses.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"
#include "online/PriceFile.h"

namespace pricetest {

// The settings key of the program's own price-file values.
inline const QString kKey = QStringLiteral("Software\\Corvane");

// The committed fixture: expires on 31 March 2027 (see data/fixture-sources).
inline const QDate kFixtureExpiry(2027, 3, 31);
inline QString FixturePath() {
  return QDir::current().absoluteFilePath(QStringLiteral("data/prices.kpz"));
}

inline QByteArray ReadAll(const QString& szFile) {
  QFile f(szFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PriceDb {
public:
  enum Catalogue { kEmptyCatalogue, kSampleCatalogue };
  // With kSampleCatalogue the device database is the sample catalogue embedded in the test.
  explicit PriceDb(Catalogue nCatalogue = kEmptyCatalogue)
      : m_format(CTMemDbEngine::GetFileFormat()),
        m_compress(CTMemDbEngine::GetUseCompression()),
        m_signature(CTMemDbEngine::GetCompressionSignature()) {
    CTMemDbTextFile::Install();
    CTMemDbEngine::UseCompression(true);
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTBaseFactory::UnregisterAllEngines();
    if (nCatalogue == kSampleCatalogue) CTResDbEngine::RegisterEngine();
    CTMemDbEngine::RegisterEngine();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::CreateMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    RegisterCatalogClasses();
    RegisterPriceFileClasses();
    factory = std::make_unique<CTFactory>();
    factory->ApplyStartUpSettings();
    connected = factory->Connect(false);
    CTDbObject::SetDefaultFactory(factory.get());
    SetToday(kFixtureExpiry.addDays(-100));
  }
  ~PriceDb() {
    Cls_PriceAndPrefsFile::UnloadFile();
    Cls_PriceAndPrefsFile::SetClock(nullptr);
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::DeleteMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::SetFileFormat(m_format);
    CTMemDbEngine::UseCompression(m_compress);
    CTMemDbEngine::SetCompressionSignature(m_signature);
  }
  PriceDb(const PriceDb&) = delete;
  PriceDb& operator=(const PriceDb&) = delete;

  void SetToday(const QDate& d) {
    Cls_PriceAndPrefsFile::SetClock([d] { return d; });
  }
  // Chooses szFile in the settings and loads it.
  Cls_PriceAndPrefsFile* Load(const QString& szFile) {
    Cls_PriceAndPrefsFile::SetFileName(kKey, false, szFile);
    return Cls_PriceAndPrefsFile::LoadFile(kKey, false);
  }
  // A file of the temporary folder holding bytes.
  QString Write(const QString& szName, const QByteArray& bytes) {
    const QString path = dir.filePath(szName);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  // Entries in the price database, whatever the loaded header says.
  int StoredEntries() const { return Cls_PriceEntry::CountAllRecords(false, factory.get()); }

  std::unique_ptr<CTFactory> factory;
  bool connected = false;
  QTemporaryDir dir;

private:
  CTMemDbFileFormat* m_format;
  bool m_compress;
  QByteArray m_signature;
};

}  // namespace pricetest
