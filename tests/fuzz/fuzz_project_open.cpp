// Arbitrary bytes opened as a project file the way the program opens one: the whole schema of
// the model layers registered as the program registers it, the sample catalogue embedded as the
// program embeds it, the file (plain or compressed) opened through the program's project file
// steps, and every system recalculated and shown in a project tree. Nothing may crash, hang,
// leak or grow beyond the input; a refused file comes with its numbered message and reason and
// leaves the project database connected and empty.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/ModelSetup.h"
#include "base/BaseMsg.h"
#include "base/Units.h"
#include "db/DbMessages.h"
#include "db/DbObject.h"
#include "db/DbSetup.h"
#include "db/Factory.h"
#include "db/MemDbEngine.h"
#include "db/TableInfo.h"
#include "project/CatalogCache.h"
#include "project/MessageList.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/ProjectTreeNode.h"

namespace {

// Everything that lives for the whole run: a home of its own (the preferences are read from the
// settings, never the user's), the database settings, the factory with the catalogue connected
// once, and the file each input is written to.
struct LTRun {
  QTemporaryDir home;
  std::unique_ptr<QCoreApplication> app;
  std::unique_ptr<CTDbSetupScope> setup;
  std::unique_ptr<CTFactory> factory;
  QString file;

  LTRun() {
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    static int argc = 1;
    static char name[] = "fuzz_project_open";
    static char* argv[] = {name, nullptr};
    TBaseMsg::InitializeUnit();
    TU_Form::InitializeUnits();
    app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tamber"));
    Cls_DuvProject::DefineAdditionalUnits();
    setup = std::make_unique<CTDbSetupScope>();
    RegisterModelClassesAndServices();
    factory = std::make_unique<CTFactory>();
    factory->ApplyStartUpSettings();
    for (int db = 0; db < factory->GetDatabaseCount(); ++db)
      CTMemDbEngine::CreateMinimalODBCEntry(false, factory->GetLogicalName(db));
    factory->SetReadOnly(kDbDevice, true);
    CTBaseFactory::SetSilentMode(true);
    if (!factory->Connect(false)) std::abort();  // the embedded catalogue must read
    CTDbObject::SetDefaultFactory(factory.get());
    CTPreferences::ReadRegistry();
    ClearCatalogCache();
    Cls_DuvProject::CacheDeviceDbData();
    file = QDir(home.path()).filePath(QStringLiteral("input.nolra"));
  }

  ~LTRun() {
    CurrentProject = nullptr;
    ClearCatalogCache();
    CTDbObject::SetDefaultFactory(nullptr);
    factory->Disconnect();
    factory.reset();
    UnregisterModelClassesAndServices();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static LTRun run;
  {
    QFile out(run.file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  CTDbMessages::DefaultSink().ClearEntries();
  SProjectFileResult opened = CTProjectFile::OpenProject(run.factory.get(), run.file, false, false);
  if (!opened.accepted) {
    // Refused with a numbered message and a reason, the project database connected and empty.
    if (opened.project || opened.nRefusal == 0 || opened.reason.isEmpty()) std::abort();
    if (!run.factory->DatabaseConnected(kDbProject)) std::abort();
    return 0;
  }
  Cls_DuvProject* project = opened.project.get();
  if (!project) std::abort();
  project->TakeOfferedRefrigerantAndGroup(CachedRefrigerants, CachedOutdoorUnits);
  CTPlacementTreeView tree;
  CTMessageList pipingErrors;
  project->ShowRecalculatedInTree(&tree, &CachedOutdoorUnits, &pipingErrors);
  CurrentProject = nullptr;
  return 0;
}
