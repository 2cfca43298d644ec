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
#include "catalog/CatalogClasses.h"
#include "db/DbMessages.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/FileIO.h"
#include "db/MemDbEngine.h"
#include "db/MemDbTextFile.h"
#include "db/ResDbEngine.h"
#include "project/CatalogCache.h"
#include "project/DiagramOptions.h"
#include "project/IndPlacement.h"
#include "project/PipingServices.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectClasses.h"
#include "tests/support/MemoryDb.h"
#include "tests/support/MessageCatalogues.h"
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

using tamber::test::EnsureMessageCatalogues;

// An indoor unit of the project, connected below pParent, with the model pModel, stored.
inline Cls_DuvIndPlacement* ConnectedIndoorUnit(Cls_DuvProject* p, Cls_DuvDevicePlacement* pParent,
                                                CTDbObject* pModel) {
  Cls_DuvIndPlacement* u = p->CreateIndPlacement();
  p->AddToCache(u);
  u->ConnectToDevice(pParent, nullptr);
  u->SetDeviceModel(pModel);
  u->Update();
  return u;
}

// Back to the default preferences: what one test stores as default stays out of the next.
inline void ClearStoredPreferences() {
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"))
      .remove(CTPreferences::SettingsGroup());
  CTPreferences::ReadRegistry();
}

// The message sink, preferences and diagram options of a project test, set before its
// databases are opened and taken back after they are closed.
struct ProjectDbSettings {
  explicit ProjectDbSettings(bool bSampleCatalogue) {
    EnsureMessageCatalogues();
    // The model's messages reach the (silent) message boxes as in the program.
    previousSink = CTDbMessages::SetSink(&bridge);
    CTPreferences::Reset();
    CTPreferences::SetDataRegion(0);
    CTDiagramOptions::SetDefaultValues();
    if (bSampleCatalogue) sampleFileSettings = std::make_unique<FileSettings>(true);
  }
  ~ProjectDbSettings() {
    sampleFileSettings.reset();
    CTPreferences::SetDataRegion(-1);
    CTDbMessages::SetSink(previousSink);
  }

  std::unique_ptr<FileSettings> sampleFileSettings;  // the sample catalogue's file format
  CTDbMessageBridge bridge;
  IDbMessageSink* previousSink = nullptr;
};

inline tamber::test::MemoryDbOptions ProjectDbOptions(const QString& szProjectFile,
                                                      bool bSampleCatalogue) {
  tamber::test::MemoryDbOptions o;
  if (bSampleCatalogue) o.catalogue = tamber::test::MemoryDbOptions::kSampleCatalogue;
  o.projectFile = szProjectFile;
  o.textFiles = false;  // the sample catalogue's file settings install it
  o.registerClasses = [] {
    RegisterCatalogClasses();
    RegisterProjectClasses();
#ifdef TAMBER_HAVE_PIPING_SERVICES
    InitializePiping();
#elif defined(TAMBER_HAVE_PIPING)
    RegisterPipingClasses();
#endif
  };
  o.unregisterServices = [] { SetPipingServices(nullptr); };
  return o;
}

class ProjectDb : public ProjectDbSettings, public tamber::test::MemoryDb {
public:
  // With bSampleCatalogue the device database is the sample catalogue embedded in the test
  // (read-only, as in the program).
  explicit ProjectDb(const QString& szProjectFile = QString(), bool bSampleCatalogue = false)
      : ProjectDbSettings(bSampleCatalogue),
        MemoryDb(ProjectDbOptions(szProjectFile, bSampleCatalogue)) {}
  ~ProjectDb() {
    CurrentProject = nullptr;
    project.reset();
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

  std::unique_ptr<Cls_DuvProject> project;
};

// A new project on the sample catalogue, the catalogue cached for it (and the cache cleared
// again afterwards).
struct SampleCatalogueProject {
  ProjectDb db{QString(), true};
  Cls_DuvProject* p = nullptr;
  SampleCatalogueProject() {
    ClearCatalogCache();
    EXPECT_TRUE(db.connected);
    EXPECT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    p = db.NewProject();
  }
  ~SampleCatalogueProject() { ClearCatalogCache(); }
  SampleCatalogueProject(const SampleCatalogueProject&) = delete;
  SampleCatalogueProject& operator=(const SampleCatalogueProject&) = delete;
};

}  // namespace prjtest
