/*
 * Runs one project file through the calculation and turns the outcome into compact JSON lines and
 * diagnostic text. A session first sets up process-wide state (message sink, database engines,
 * data-source entries, default factory, catalogue cache), and its destructor takes that down
 * again. RecalculateProjectFile creates such a session, opens the project in it, has the project
 * recalculated into a tree, and describes first the systems in the tree and then what the tree did
 * not cover. Failures come back as text in the result, and the caller does the printing.
 */
#include "tools/tamber-project/ProjectRecalc.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSettings>
#include <memory>

#include "app/ModelSetup.h"
#include "base/DbMessageBridge.h"
#include "base/MessageCatalogueData.h"
#include "base/Settings.h"
#include "catalog/OutdoorUnit.h"
#include "db/DbMessages.h"
#include "db/DbSetup.h"
#include "db/Factory.h"
#include "db/MemDbEngine.h"
#include "db/ResDbEngine.h"
#include "project/CatalogCache.h"
#include "project/DevicePlacement.h"
#include "project/MessageList.h"
#include "project/OutPlacement.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/ProjectMessages.h"
#include "project/ProjectTreeNode.h"
#include <algorithm>

// The database layer's messages: kept for the error of the run, texts from the catalogues.
class LTToolMessages : public CTRecordingDbMessageSink {
public:
  QString Text(int nMsg, const QStringList& params) override { return v_texts.Text(nMsg, params); }

private:
  CTDbMessageBridge v_texts;
};

namespace {

// The static's initializer runs on the first call alone, so several sessions in one process
// register the catalogues once.
void EnsureMessageCatalogues() {
  static const bool s_registered = [] {
    RegisterMessageCatalogues();
    return true;
  }();
  (void)s_registered;
}

// Whether a data-source entry of the logical name is in the settings.
bool HasDsnEntry(const QString& szName) {
  // An entry counts as present when its group holds a key or a nested group; an empty group is the
  // same as none.
  const std::unique_ptr<QSettings> s = CTSettings::Open(false, false);
  s->beginGroup(CTMemDbEngine::DsnGroup(szName));
  return !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
}

QJsonObject ErrorState(const Cls_DuvDevicePlacement& plac) {
  QJsonObject e;
  e.insert(QStringLiteral("level"), plac.GetErrorLevel());
  e.insert(QStringLiteral("number"), plac.GetErrorCode());
  e.insert(QStringLiteral("text"), plac.GetErrorString());
  return e;
}

// A placement without a cached model gives an empty string, so the JSON field is present either
// way.
QString ModelName(const Cls_DuvDevicePlacement& plac) {
  const CTDbObject* model = plac.GetCachedModel();
  return model ? model->GetName() : QString();
}

// The compact form has no line breaks, which keeps one object to one line; the line end is left to
// whoever prints it.
QString Line(const QJsonObject& obj) {
  return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

// szName is the text to display, which the caller takes from the tree node or from the descriptive
// name; the system's own name goes into the field "system" separately.
QJsonObject SystemLine(const Cls_DuvOutPlacement& system, const QString& szName) {
  QJsonObject o;
  o.insert(QStringLiteral("type"), QStringLiteral("system"));
  o.insert(QStringLiteral("name"), szName);
  o.insert(QStringLiteral("system"), system.GetName());
  o.insert(QStringLiteral("model"), ModelName(system));
  // The ratio stays null when the model is missing or is no outdoor unit, and also when its index
  // at 100 is not above zero, which rules out a division by zero. For example, a displayed total
  // of 260 against an index of 200 at 100 gives 260 * 100 / 200 = 130.
  QJsonValue ratio = QJsonValue::Null;
  if (auto* model = dynamic_cast<Cls_OutdoorUnit*>(system.GetCachedModel())) {
    const double at100 = model->GetCombCapIndex(100);
    if (at100 > 0) ratio = system.GetTotalCapIxToDisplay() * 100 / at100;
  }
  o.insert(QStringLiteral("ratio"), ratio);
  o.insert(QStringLiteral("ok0"), system.SystemOK(0));
  o.insert(QStringLiteral("ok2"), system.SystemOK(2));
  o.insert(QStringLiteral("error"), ErrorState(system));
  return o;
}

QJsonObject PlacementLine(const Cls_DuvDevicePlacement& plac, const QString& szSystem) {
  QJsonObject o;
  o.insert(QStringLiteral("type"), QStringLiteral("placement"));
  o.insert(QStringLiteral("kind"), plac.GetQualifier());
  o.insert(QStringLiteral("name"), plac.GetName());
  o.insert(QStringLiteral("model"), ModelName(plac));
  o.insert(QStringLiteral("system"), szSystem);
  o.insert(QStringLiteral("error"), ErrorState(plac));
  return o;
}

// Writes a placement's line before those of the devices below it, passing the same system name
// down through all levels. Each placement written is also added to described, which the caller
// later uses to avoid writing it twice. plac itself gets no line here; that is up to the caller.
void DescribeBelow(const Cls_DuvDevicePlacement& plac, const QString& szSystem, QStringList& lines,
                   std::vector<const CTDbObject*>& described) {
  for (const Cls_DuvDevicePlacement* c : plac.GetConnectedDevices()->As<Cls_DuvDevicePlacement>()) {
    if (!c) continue;
    lines << Line(PlacementLine(*c, szSystem));
    described.push_back(c);
    DescribeBelow(*c, szSystem, lines, described);
  }
}

}  // namespace

// The order of the steps matters: the sink comes first so that messages from connecting are kept
// for FirstMessage, and engines, model classes and data-source entries are in place before the
// factory connects. A failed connection does not throw; callers must ask Connected() before
// opening a project.
CTRecalcSession::CTRecalcSession(const QString& szProject, const QString& szCatalogue)
    : v_setup(std::make_unique<CTDbSetupScope>()), v_messages(std::make_unique<LTToolMessages>()) {
  EnsureMessageCatalogues();
  v_previousSink = CTDbMessages::SetSink(v_messages.get());
  if (!szCatalogue.isEmpty()) {
    // The catalogue of the file, not the one embedded: only the memory engine serves.
    v_engines = CTBaseFactory::RegisteredEngineClasses();
    // The names were saved just above because the list is emptied here, and the destructor needs
    // them to register the engines again.
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::RegisterEngine();
  }
  RegisterModelClassesAndServices();
  v_factory = std::make_unique<CTFactory>();
  v_factory->ApplyStartUpSettings();
  for (int db = 0; db < v_factory->GetDatabaseCount(); ++db) {
    const QString name = v_factory->GetLogicalName(db);
    // An entry that already exists is left alone. Those created here are noted in v_createdDsn, so
    // the destructor deletes these and not the user's own.
    if (HasDsnEntry(name)) continue;
    CTMemDbEngine::CreateMinimalODBCEntry(false, name);
    v_createdDsn << name;
  }
  // The memory engine takes a database name without folder as a name of its own data-source
  // entry: files are named by their whole path.
  if (!szCatalogue.isEmpty())
    v_factory->SetDatabaseName(kDbDevice, QFileInfo(szCatalogue).absoluteFilePath());
  v_factory->SetReadOnly(kDbDevice, true);
  // The project database starts empty; the file is opened as the main window opens it.
  if (!szProject.isEmpty()) v_projectFile = QFileInfo(szProject).absoluteFilePath();
  // The earlier mode is kept, because the setting belongs to the process and must be put back at
  // the end.
  v_wasSilent = CTBaseFactory::SetSilentMode(true);
  v_connected = v_factory->Connect(false);
  CTDbObject::SetDefaultFactory(v_factory.get());
  // The default factory is already set at this point even if connecting failed; the destructor
  // clears it in both cases. Preferences and catalogue are read over a working connection only.
  if (!v_connected) return;
  CTPreferences::ReadRegistry();
  // The cache is shared by the process, so it is emptied before this session's catalogue is loaded
  // into it.
  ClearCatalogCache();
  Cls_DuvProject::CacheDeviceDbData();
}

// Takes things down roughly in reverse. The project and the cached catalogue objects go while the
// factory still exists, and the factory goes before the model classes are unregistered. v_setup is
// declared first among the members, so it is destroyed last, after this body has finished.
CTRecalcSession::~CTRecalcSession() {
  CurrentProject = nullptr;
  v_project.reset();
  ClearCatalogCache();
  CTDbObject::SetDefaultFactory(nullptr);
  v_factory->Disconnect();
  v_factory.reset();
  CTBaseFactory::SetSilentMode(v_wasSilent);
  UnregisterModelClassesAndServices();
  for (const QString& name : v_createdDsn) CTMemDbEngine::DeleteMinimalODBCEntry(false, name);
  // The engines as they were, in their order: the next session in this process reads the
  // embedded catalogue again.
  if (!v_engines.isEmpty()) {
    // The list is cleared before refilling, otherwise the memory engine registered by the
    // constructor would keep its place ahead of the saved ones.
    CTBaseFactory::UnregisterAllEngines();
    for (const QString& engine : v_engines) {
      if (engine == QLatin1String("CTResDbEngine"))
        CTResDbEngine::RegisterEngine();
      else if (engine == QLatin1String("CTMemDbEngine"))
        CTMemDbEngine::RegisterEngine();
    }
  }
  // The sink must be put back here in the body, since v_messages, which it points to until now, is
  // destroyed right afterwards with the members.
  CTDbMessages::SetSink(v_previousSink);
}

// Uses the earliest entry recorded since the session began, so a later message does not hide the
// first one.
QString CTRecalcSession::FirstMessage() const {
  const auto& entries = v_messages->Entries();
  return entries.empty() ? QString() : ProjectText(entries.front().nMsg, entries.front().params);
}

Cls_DuvProject* CTRecalcSession::OpenProject() {
  return Adopt(CTProjectFile::OpenProject(v_factory.get(), v_projectFile, false, false));
}

Cls_DuvProject* CTRecalcSession::NewProject() {
  return Adopt(CTProjectFile::OpenProject(v_factory.get(), QString(), false, true));
}

// Takes ownership of the opened project and keeps the rest of the result for LastOpen.
// CurrentProject is cleared first, because the assignment to v_project destroys the previous
// project and the global pointer must not outlive it. The project is moved out before r is stored,
// so the kept result no longer owns one. The returned pointer holds until the next open or the end
// of the session.
Cls_DuvProject* CTRecalcSession::Adopt(SProjectFileResult r) {
  CurrentProject = nullptr;
  v_project = std::move(r.project);
  v_lastOpen = std::make_unique<SProjectFileResult>(std::move(r));
  // The project file operation has made it current, with its series and placements.
  CurrentProject = v_project.get();
  return v_project.get();
}

const SProjectFileResult* CTRecalcSession::LastOpen() const { return v_lastOpen.get(); }

SProjectRecalcResult RecalculateProjectFile(const QString& szProject, const QString& szCatalogue) {
  SProjectRecalcResult result;
  // Checked before the session exists, so a wrong path changes no process-wide state. A folder
  // fails here too, as isFile() is true for files only.
  if (!szCatalogue.isEmpty() && !QFileInfo(szCatalogue).isFile()) {
    result.error = QStringLiteral("%1: no such file").arg(szCatalogue);
    // The error is repeated in the diagnostics because the command line prints those and not the
    // error field.
    result.diagnostics << result.error;
    return result;
  }
  // Being a local, the session is undone on every return below; the result holds strings and plain
  // values, so it can outlive it.
  CTRecalcSession session(szProject, szCatalogue);
  if (!session.Connected()) {
    const QString why = session.FirstMessage();
    result.error =
        QStringLiteral("the catalogue %1 could not be opened")
            .arg(szCatalogue.isEmpty() ? QStringLiteral("of the program") : szCatalogue) +
        (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    result.diagnostics << result.error;
    return result;
  }
  Cls_DuvProject* project = session.OpenProject();
  // LastOpen() cannot be null here, since OpenProject stores a result even for a refused file.
  const SProjectFileResult& open = *session.LastOpen();
  // Filled before the refusal is tested, so a refused file reports its messages as well.
  result.diagnostics = DescribeProjectFileResult(open);
  if (!project) {
    result.refusal = open.nRefusal;
    result.error = QStringLiteral("%1: refused with message %2: %3")
                       .arg(open.fileName)
                       .arg(open.nRefusal)
                       .arg(open.reason);
    return result;
  }
  result.warnings = open.HasLoadWarnings();

  // As the main window shows a project: a refrigerant or group the catalogue does not offer
  // becomes the first one offered (in memory only; nothing is written back).
  project->TakeOfferedRefrigerantAndGroup(CachedRefrigerants, CachedOutdoorUnits);

  CTPlacementTreeView tree;
  CTMessageList pipingErrors;
  project->ShowRecalculatedInTree(&tree, &CachedOutdoorUnits, &pipingErrors);

  // Collects the placements written while walking the tree, so that the pass over the project's
  // whole list can leave them out.
  std::vector<const CTDbObject*> described;
  for (int i = 0; i < tree.TopLevelCount(); ++i) {
    IProjectTreeNode* node = tree.TopLevelNode(i);
    // Nodes without a placement, or with one that is no outdoor system, give nullptr and are
    // passed over.
    auto* system = node ? dynamic_cast<Cls_DuvOutPlacement*>(node->Placement()) : nullptr;
    if (!system) continue;
    result.lines << Line(SystemLine(*system, node->Text()));
    described.push_back(system);
    DescribeBelow(*system, system->GetName(), result.lines, described);
  }
  for (const Cls_DuvDevicePlacement* p :
       project->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>()) {
    if (!p || std::find(described.begin(), described.end(), p) != described.end()) continue;
    // A system that the tree did not show has no node text, so its descriptive name is used
    // instead.
    if (auto* system = dynamic_cast<const Cls_DuvOutPlacement*>(p)) {
      result.lines << Line(SystemLine(*system, system->GetDescriptiveName()));
      DescribeBelow(*system, system->GetName(), result.lines, described);
      continue;
    }
    // This holds in either order of the list: a unit that comes before its unshown system is
    // skipped here and written when the loop reaches that system.
    if (p->GetTopLevelDevice()) continue;  // described with its system
    result.lines << Line(PlacementLine(*p, QString()));
  }
  // Set at the very end, so each early return above leaves ok false.
  result.ok = true;
  return result;
}

QStringList DescribeProjectFileResult(const SProjectFileResult& r) {
  // Indexed by the message's kind, so the order must match the values of that enumeration: kind 1
  // picks "warning". A new kind needs its text here.
  static const char* const kKinds[] = {"error", "warning", "note", "question"};
  QStringList lines;
  for (const SProjectFileMessage& m : r.messages)
    lines << QStringLiteral("%1: %2 %3: %4")
                 .arg(r.fileName, QLatin1String(kKinds[m.kind]))
                 .arg(m.nMsg)
                 .arg(CTProjectFile::MessageText(m));
  for (const QString& entry : CTProjectFile::DescribeReadReport(r.report, r.accepted))
    lines << r.fileName + QStringLiteral(": ") + entry;
  if (!r.accepted)
    lines << QStringLiteral("%1: refused with message %2: %3")
                 .arg(r.fileName)
                 .arg(r.nRefusal)
                 .arg(r.reason);
  return lines;
}
