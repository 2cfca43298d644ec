#pragma once
// Recalculating a project file as the program does, for the command line and the tests:
// the file is opened against the program's catalogue (or a catalogue database file), every
// system is recalculated and shown in a project tree of the model's own, and the result is
// described one JSON object a line. Nothing is written back to the file.
//
// A system's line: {"type":"system","name":<as the tree shows it>,"system":<its name>,
//   "model":<model or "">,
//   "ratio":<connection ratio in %, null without model>,"ok0":<SystemOK(0)>,
//   "ok2":<SystemOK(2)>,"error":{...}}
// A placement's line: {"type":"placement","kind":<qualifier>,"name":<name>,
//   "model":<model or "">,"system":<its system's name, "" when unattached>,"error":{...}}
// An error state: {"level":<level>,"number":<message number, 0 for none>,"text":<text>}.
// Systems come in the order of the tree, each followed by its placements depth first; the
// placements of no system follow at the end in the order of the project.

#include <QString>
#include <QStringList>
#include <memory>

class CTDbSetupScope;
class CTFactory;
class Cls_DuvProject;
struct SProjectFileResult;
class IDbMessageSink;
class LTToolMessages;

struct SProjectRecalcResult {
  bool ok = false;
  QString error;    // why the file could not be recalculated
  int refusal = 0;  // the numbered message of a refused project file
  // Opened, but reading it gave messages (damage mended, records dropped, values out of range).
  bool warnings = false;
  // For standard error, each naming the file: every message of the open with its number and
  // text, what the reader found, and the refusal with its reason.
  QStringList diagnostics;
  QStringList lines;  // one JSON object each (compact)
};

// The object database of one run: the program's settings and registrations (restored and
// taken back when the session ends), a factory with the catalogue (szCatalogue empty: the
// embedded one) and the project database (szProject empty: an empty one), the preferences
// read and the catalogue cached.
class CTRecalcSession {
public:
  CTRecalcSession(const QString& szProject, const QString& szCatalogue);
  ~CTRecalcSession();
  CTRecalcSession(const CTRecalcSession&) = delete;
  CTRecalcSession& operator=(const CTRecalcSession&) = delete;

  bool Connected() const { return v_connected; }
  CTFactory* Factory() const { return v_factory.get(); }
  // The text of the first message of the database layer, empty when none.
  QString FirstMessage() const;
  // The project of the file, opened as the main window opens it (nullptr when the file is
  // refused), or a new one, made the current project with its caches; owned by the session.
  Cls_DuvProject* OpenProject();
  Cls_DuvProject* NewProject();
  // What the last OpenProject or NewProject gave (its project taken): messages, refusal,
  // reader's report. nullptr before the first.
  const SProjectFileResult* LastOpen() const;

private:
  Cls_DuvProject* Adopt(SProjectFileResult r);

  std::unique_ptr<CTDbSetupScope> v_setup;
  std::unique_ptr<LTToolMessages> v_messages;
  IDbMessageSink* v_previousSink = nullptr;
  std::unique_ptr<CTFactory> v_factory;
  std::unique_ptr<Cls_DuvProject> v_project;
  std::unique_ptr<SProjectFileResult> v_lastOpen;
  QString v_projectFile;
  QStringList v_createdDsn;
  QStringList v_engines;  // the engines registered before a catalogue file replaced them
  bool v_connected = false;
  bool v_wasSilent = false;
};

// szCatalogue empty: the catalogue embedded in the program as "Device_Database". The process
// must have its units initialized (TU_Form::InitializeUnits, Cls_DuvProject::
// DefineAdditionalUnits) once before the first call.
SProjectRecalcResult RecalculateProjectFile(const QString& szProject, const QString& szCatalogue);

// The lines a command line prints on standard error for the result of opening a project file:
// each message ("FILE: warning 5028: text"), each entry of the reader's report, and a refusal
// with its message number and reason.
QStringList DescribeProjectFileResult(const SProjectFileResult& r);
