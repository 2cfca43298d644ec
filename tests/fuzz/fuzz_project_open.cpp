// Arbitrary bytes opened as a project file the way the program opens one: the whole schema of
// the model layers registered as the program registers it, the sample catalogue embedded as the
// program embeds it, the project database reconnected on the file (plain or compressed), the
// project record taken, and every system recalculated and shown in a project tree. Nothing may
// crash, hang, leak or grow beyond the input; a file that is refused leaves an empty project
// database behind, as the program's start of a new project does.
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
#include "project/ProjectTreeNode.h"

namespace {

constexpr int kClsDuvProject = 173;  // the project's table (a water-cooled project derives from it)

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

  // The project database on the file, as the main window connects it; false when refused.
  bool Reconnect(const QString& szFile) {
    factory->SetDatabaseName(kDbProject, szFile);
    factory->DisconnectDatabase(kDbProject);
    bool ok = false;
    try {
      factory->ConnectDatabase(kDbProject);
      if (CTDbEngine* engine = factory->GetDbEngine(kDbProject)) {
        ok = engine->Connect(QString(), QString(), true);
        for (CTTableInfo* t : factory->GetTables().As<CTTableInfo>()) {
          if (!ok) break;
          if (t && !t->IsAbstract() && t->GetDbEngine() == engine) ok = engine->TestTable(t, true);
        }
      }
    } catch (...) {
      ok = false;
    }
    if (!ok) factory->DisconnectDatabase(kDbProject);
    return ok && factory->DatabaseConnected(kDbProject);
  }
};

// The project record of the file when there is exactly one, as the program takes it.
std::unique_ptr<Cls_DuvProject> TakeProject(CTFactory& f) {
  std::unique_ptr<ObjectList> records;
  try {
    records = CTDbObject::GetAllRecordsOf(kClsDuvProject, true, &f);
  } catch (...) {
    return nullptr;
  }
  if (!records) return nullptr;
  std::unique_ptr<Cls_DuvProject> project;
  if (records->Count() == 1) {
    project.reset(dynamic_cast<Cls_DuvProject*>(records->ItemAs<CTDbObject>(0)));
    if (project) records->Clear();
  }
  records->ClearAndDestroy();
  return project;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static LTRun run;
  {
    QFile out(run.file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  CTDbMessages::DefaultSink().ClearEntries();
  if (!run.Reconnect(run.file)) {
    if (!run.Reconnect(QString())) std::abort();  // a new, empty project database
    return 0;
  }
  std::unique_ptr<Cls_DuvProject> project = TakeProject(*run.factory);
  if (project && project->TableIndex() == kClsDuvProject) {
    CurrentProject = project.get();
    project->CalculateDeviceSeries(CachedOutdoorUnits);
    project->GetCachedDevicePlacementList();
    project->TakeOfferedRefrigerantAndGroup(CachedRefrigerants, CachedOutdoorUnits);
    CTPlacementTreeView tree;
    CTMessageList pipingErrors;
    project->ShowInTree(&tree, &pipingErrors, &CachedOutdoorUnits);
    CurrentProject = nullptr;
  }
  return 0;
}
