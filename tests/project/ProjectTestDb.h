#pragma once
// A system factory with the catalogue and project classes (and, when the piping layer is
// built, its classes and services) registered, every database served by a writable memory
// engine, connected and made the default factory for the life of the object. The project
// database is empty or read from a file; the preferences start from their initial values.

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/GTestQt.h"
#include "base/DbMessageBridge.h"
#include "base/BaseMsg.h"
#include "base/MessageCatalogueData.h"
#include "catalog/CatalogClasses.h"
#include "db/DbMessages.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/FileIO.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"
#include "project/DiagramOptions.h"
#include "project/PipingServices.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectClasses.h"
#ifdef TAMBER_HAVE_PIPING
#include "piping/PipingClasses.h"
#if __has_include("piping/PipingServicesImpl.h")
#include "piping/PipingServicesImpl.h"
#define TAMBER_HAVE_PIPING_SERVICES 1
#endif
#endif

namespace prjtest {

// Compression and the file format as the program sets them, restored afterwards.
struct FileSettings {
  bool compression = CTMemDbEngine::GetUseCompression();
  QByteArray signature = CTMemDbEngine::GetCompressionSignature();
  CTMemDbFileFormat* format = CTMemDbEngine::GetFileFormat();
  CTMyFileStream::SleepFunc sleep = CTMyFileStream::SetSleepFunction([](int) {});
  explicit FileSettings(bool bCompress) {
    CTMemDbTextFile::Install();
    CTMemDbEngine::UseCompression(bCompress);
    CTMemDbEngine::SetCompressionSignature("Bq7");
  }
  ~FileSettings() {
    CTMemDbEngine::UseCompression(compression);
    CTMemDbEngine::SetCompressionSignature(signature);
    CTMemDbEngine::SetFileFormat(format);
    CTMyFileStream::SetSleepFunction(sleep);
  }
};

// Back to the default preferences: what one test stores as default stays out of the next.
inline void ClearStoredPreferences() {
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"))
      .remove(CTPreferences::SettingsGroup());
  CTPreferences::ReadRegistry();
}

// The program's message catalogues (English), registered once for the test run.
inline void EnsureMessageCatalogues() {
  static const bool s_registered = [] {
    RegisterMessageCatalogues();
    return true;
  }();
  (void)s_registered;
}

class ProjectDb {
public:
  // With bSampleCatalogue the device database is the sample catalogue embedded in the test
  // (read-only, as in the program).
  explicit ProjectDb(const QString& szProjectFile = QString(), bool bSampleCatalogue = false) {
    EnsureMessageCatalogues();
    // The model's messages reach the (silent) message boxes as in the program.
    previousSink = CTDbMessages::SetSink(&bridge);
    CTPreferences::Reset();
    CTPreferences::SetDataRegion(0);
    CTDiagramOptions::SetDefaultValues();
    CTBaseFactory::UnregisterAllEngines();
    if (bSampleCatalogue) {
      sampleFileSettings = std::make_unique<FileSettings>(true);
      CTResDbEngine::RegisterEngine();
    }
    CTMemDbEngine::RegisterEngine();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::CreateMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    RegisterCatalogClasses();
    RegisterProjectClasses();
#ifdef TAMBER_HAVE_PIPING_SERVICES
    InitializePiping();
#elif defined(TAMBER_HAVE_PIPING)
    RegisterPipingClasses();
#endif
    factory = std::make_unique<CTFactory>();
    for (int db = 0; db < factory->GetDatabaseCount(); ++db)
      if (!bSampleCatalogue || db != kDbDevice) factory->SetDatabaseName(db, QString());
    if (bSampleCatalogue) factory->SetReadOnly(kDbDevice, true);
    factory->SetDatabaseName(kDbProject, szProjectFile);
    connected = factory->Connect(false);
    CTDbObject::SetDefaultFactory(factory.get());
  }
  ~ProjectDb() {
    CurrentProject = nullptr;
    project.reset();
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    SetPipingServices(nullptr);
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
    for (const SDatabaseDecl& db : SystemDatabases())
      CTMemDbEngine::DeleteMinimalODBCEntry(false, QString::fromUtf8(db.logicalName));
    CTBaseFactory::UnregisterAllEngines();
    CTPreferences::SetDataRegion(-1);
    CTDbMessages::SetSink(previousSink);
  }
  ProjectDb(const ProjectDb&) = delete;
  ProjectDb& operator=(const ProjectDb&) = delete;

  // A new project of the database, made current.
  Cls_DuvProject* NewProject() {
    project = Cls_DuvProject::CreateNewProject(factory.get());
    CurrentProject = project.get();
    return project.get();
  }
  // The project record of a file read into the database, made current, with its caches.
  Cls_DuvProject* OpenedProject() {
    project = Cls_DuvProject::GetUniqueRecord(false, factory.get());
    CurrentProject = project.get();
    if (project) project->GetCachedDevicePlacementList();
    return project.get();
  }
  bool Save(const QString& szFile) {
    factory->SetDatabaseName(kDbProject, szFile);
    return factory->SaveFile(kDbProject, true);
  }

  std::unique_ptr<FileSettings> sampleFileSettings;  // the sample catalogue's file format
  CTDbMessageBridge bridge;
  IDbMessageSink* previousSink = nullptr;
  std::unique_ptr<CTFactory> factory;
  std::unique_ptr<Cls_DuvProject> project;
  bool connected = false;
};

}  // namespace prjtest
