// What the user waits for while a project grows, on the sample catalogue, in the program's
// database set-up:
// - adding indoor units one after another (each created with its room and name, listed and
//   connected below a system) to projects of 100 to 5,000 units: the cost of a unit added to
//   5,000 against one added to 100 (per_unit);
// - importing a project of 2,000 units with their models: every system of a project read
//   into a second factory copied into a new project, as the main window's import does;
// - opening the 1,000-unit project of the recalculation benchmark from its file: the project
//   database read, the project record, its placements and rooms linked, its series worked out
//   and every placement's model found.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "db/BaseFactory.h"
#include "db/DbEngine.h"
#include "db/Factory.h"
#include "db/SystemSchemaData.h"
#include "db/TableInfo.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/Room.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"

namespace {

// One session for the process: its catalogue stays connected, its project database is read
// again or emptied for every project a benchmark needs. It ends with the process, taking back
// the data-source entries it made.
CTRecalcSession& Session() {
  static CTRecalcSession s{QString(), QString()};
  return s;
}

QTemporaryDir& Folder() {
  static QTemporaryDir d;
  return d;
}

// Reconnects a factory's project database to a file (empty: a new, empty database), as the
// main window opens a project.
bool Reconnect(CTBaseFactory* pFactory, const QString& szFile) {
  pFactory->SetDatabaseName(kDbProject, szFile);
  pFactory->DisconnectDatabase(kDbProject);
  pFactory->ConnectDatabase(kDbProject);
  CTDbEngine* engine = pFactory->GetDbEngine(kDbProject);
  if (!engine || !engine->Connect(QString(), QString(), true)) return false;
  for (CTTableInfo* t : pFactory->GetTables().As<CTTableInfo>())
    if (t && !t->IsAbstract() && t->GetDbEngine() == engine && !engine->TestTable(t, true))
      return false;
  return true;
}

// The project of the session's factory, with its caches: a new one or the one of its file.
struct LTOpenProject {
  std::unique_ptr<Cls_DuvProject> project;

  ~LTOpenProject() { Close(); }

  void Close() {
    CurrentProject = nullptr;
    project.reset();
  }
  // Opens the file (empty: a new project) as the main window's Open and New do.
  bool Open(const QString& szFile) {
    Close();
    SProjectFileResult r =
        CTProjectFile::OpenProject(Session().Factory(), szFile, false, szFile.isEmpty());
    project = std::move(r.project);
    return project != nullptr;
  }
};

// Made after the session, so gone before it.
LTOpenProject& Open() {
  Session();
  static LTOpenProject p;
  return p;
}

SSampleProjectShape Shape(int nUnits) {
  // Heat-pump systems of 27 units, and one in ten of the units on heat-recovery systems of
  // 7 below BS boxes: 1,000 units make the project of the recalculation benchmark.
  SSampleProjectShape shape;
  shape.unitsPerSystem = 27;
  shape.unitsPerHeatRecoverySystem = 7;
  shape.requirementScale = 0.6;
  shape.heatRecoverySystems = nUnits / 250;
  shape.heatPumpSystems = (nUnits - shape.heatRecoverySystems * 7 + 13) / 27;
  return shape;
}

int UnitCount(const SSampleProjectShape& s) {
  return s.heatPumpSystems * s.unitsPerSystem +
         s.heatRecoverySystems * s.unitsPerHeatRecoverySystem;
}

// A project file of about nUnits units with the models the recalculation selected, written
// once per size.
QString ProjectFile(int nUnits) {
  const QString name = Folder().filePath(QStringLiteral("units-%1.kpj").arg(nUnits));
  if (QFile::exists(name)) return name;
  LTOpenProject& o = Open();
  if (!o.Open(QString())) return QString();
  BuildSampleProject(o.project.get(), Shape(nUnits));
  CTMessageList errors;
  o.project->RecalculateDevices(&CachedOutdoorUnits, &errors);
  o.project->PrepareForSave(QStringLiteral("bench"));
  CTFactory* f = Session().Factory();
  f->SetDatabaseName(kDbProject, name);
  if (!f->SaveFile(kDbProject, false)) return QString();
  o.Close();
  return name;
}

int ModelCount(Cls_DuvProject* pProject) {
  int n = 0;
  for (const Cls_DuvDevicePlacement* p :
       pProject->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
    if (p && p->GetCachedModel()) ++n;
  return n;
}

// --- Adding a unit ---

void BM_AddUnit(benchmark::State& state) {
  if (!Session().Connected()) {
    state.SkipWithError("the databases do not connect");
    return;
  }
  const int units = static_cast<int>(state.range(0));
  LTOpenProject& o = Open();
  if (!o.Open(QString())) {
    state.SkipWithError("no new project");
    return;
  }
  SSampleProjectShape shape = Shape(units);
  BuildSampleProject(o.project.get(), shape);
  Cls_DuvProject* p = o.project.get();
  std::unique_ptr<ObjectList> systems = p->GetAllTopLevelDevicesSorted(true);
  auto* system = systems->ItemAs<Cls_DuvOutPlacement>(0);
  // Units are added one after another, a few at a time, as the user adds them; then they are
  // taken back (not timed), so that every unit is added to a project of about the same size.
  constexpr int kBatch = 20;
  std::vector<Cls_DuvIndPlacement*> added;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      Cls_DuvIndPlacement* u = p->CreateIndPlacement();
      p->AddToCache(u);
      u->ConnectToDevice(system, nullptr);
      added.push_back(u);
    }
    state.PauseTiming();
    ObjectList* cache = p->GetCachedDevicePlacementList();
    ObjectList* rooms = p->GetCachedRoomList();
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
      Cls_DuvIndPlacement* u = *it;
      u->Disconnect();
      cache->Delete(cache->IndexOf(u));
      std::unique_ptr<Cls_DuvRoom> room(u->GetRoom());
      rooms->Delete(rooms->IndexOf(room.get()));
      u->Remove();
      delete u;
      room->Remove();
    }
    added.clear();
    state.ResumeTiming();
  }
  state.counters["units"] = UnitCount(shape);
  state.counters["per_unit"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  o.Close();
}
BENCHMARK(BM_AddUnit)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// --- Importing a project ---

// The second factory of the import with the project of the file read into it.
struct LTImportSource {
  CTFactory factory{QStringLiteral("KZJ"), 100, 100};
  std::unique_ptr<Cls_DuvProject> project;
  std::unique_ptr<ObjectList> systems;
  bool ok = false;

  explicit LTImportSource(const QString& szFile) {
    CTFactory* main = Session().Factory();
    factory.SetDatabaseName(kDbDevice, main->GetDatabaseName(kDbDevice));
    factory.ApplyStartUpSettings();
    factory.SetReadOnly(kDbDevice, true);
    if (!factory.Connect(false) || !Reconnect(&factory, szFile)) return;
    CTDbObject::SetDefaultFactory(&factory);
    project = Cls_DuvProject::GetUniqueRecord(false, &factory);
    if (project) {
      project->GetCachedDevicePlacementList();
      systems = project->GetAllTopLevelDevicesSorted(false);
    }
    CTDbObject::SetDefaultFactory(main);
    ok = project && systems;
  }
  ~LTImportSource() {
    systems.reset();
    project.reset();
    factory.Disconnect();
  }
};

// Copying the systems of a project already read into the import's second factory.
void BM_CopySystems(benchmark::State& state) {
  if (!Session().Connected()) {
    state.SkipWithError("the databases do not connect");
    return;
  }
  const int units = static_cast<int>(state.range(0));
  const QString file = ProjectFile(units);
  LTImportSource source(file);
  if (file.isEmpty() || !source.ok) {
    state.SkipWithError("the project to import does not open");
    return;
  }
  LTOpenProject& o = Open();
  int copied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!o.Open(QString())) {
      state.SkipWithError("no new project");
      return;
    }
    state.ResumeTiming();
    copied = 0;
    for (Cls_DuvDevicePlacement* d : source.systems->As<Cls_DuvDevicePlacement>())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(d))
        if (o.project->CopyOutdoorUnit(s, 0, s->GetFamily(), s->GetSeries())) ++copied;
  }
  state.counters["systems"] = copied;
  state.counters["placements"] = o.project->GetCachedDevicePlacementList()->Count();
  // The copies take their models from the next recalculation, as imported systems do.
  state.counters["source_models"] = ModelCount(source.project.get());
  o.Close();
}
BENCHMARK(BM_CopySystems)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The whole import as the user waits for it: the file read into a second factory, its systems
// copied into the open project and the project's refrigerant applied to them.
void BM_ImportProject(benchmark::State& state) {
  if (!Session().Connected()) {
    state.SkipWithError("the databases do not connect");
    return;
  }
  const int units = static_cast<int>(state.range(0));
  const QString file = ProjectFile(units);
  LTOpenProject& o = Open();
  int placements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (file.isEmpty() || !o.Open(QString())) {
      state.SkipWithError("no new project");
      return;
    }
    state.ResumeTiming();
    if (!CTProjectFile::ImportProject(Session().Factory(), o.project.get(), file).accepted) {
      state.SkipWithError("the project was not imported");
      return;
    }
    state.PauseTiming();
    placements = o.project->GetCachedDevicePlacementList()->Count();
    state.ResumeTiming();
  }
  state.counters["placements"] = placements;
  o.Close();
}
BENCHMARK(BM_ImportProject)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// --- Opening a project from its file ---

void BM_OpenProjectFile(benchmark::State& state) {
  if (!Session().Connected()) {
    state.SkipWithError("the databases do not connect");
    return;
  }
  const QString file = ProjectFile(static_cast<int>(state.range(0)));
  if (file.isEmpty()) {
    state.SkipWithError("the project file was not written");
    return;
  }
  LTOpenProject& o = Open();
  int models = 0;
  for (auto _ : state) {
    if (!o.Open(file)) {
      state.SkipWithError("the project file does not open");
      return;
    }
    models = ModelCount(o.project.get());
  }
  state.counters["placements"] = o.project->GetCachedDevicePlacementList()->Count();
  state.counters["models"] = models;
  state.counters["file_kB"] = static_cast<double>(QFileInfo(file).size()) / 1024.0;
  o.Close();
}
BENCHMARK(BM_OpenProjectFile)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
