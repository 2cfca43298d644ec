/*
 * Opens, creates, imports and saves project files, and turns every failure on the way in into a
 * result with a message number and a reason in words. While an open or import runs, a capturing
 * sink gathers its messages in the result; they are shown only after the previous sink is back. An
 * import reads its file through OpenProject into a second factory and copies the outdoor systems
 * into the open project. The steps share global state, namely the message sink, the default
 * factory and CurrentProject, so each must be put back on every way out.
 */
#include "project/ProjectFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <exception>

#include "base/VersionUtils.h"
#include "db/BaseFactory.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/ObjectList.h"
#include "db/SystemSchemaData.h"
#include "project/CatalogCache.h"
#include "project/DevicePlacement.h"
#include "project/OutPlacement.h"
#include "project/Project.h"
#include "project/ProjectFields.h"

namespace {

// A version text as a number: "." decimal, "," thousands, 0 when it does not read.
double VersionNumber(const QString& szText) {
  // " 1.2 " reads as 1.2 and "1,234.5" as 1234.5, but "1,2" becomes 12 because the comma is simply
  // dropped. "1.2.3" is no number and gives 0.
  QString t = szText.trimmed();
  t.remove(u',');
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0.0;
}

// Collects the messages of one file operation (questions still go straight to the user); the
// sink before it comes back when the operation ends.
class LTMessageCapture : public IDbMessageSink {
public:
  // The previous sink is read in the initialiser list, before the body installs this one; the
  // other way round the capture would restore itself.
  explicit LTMessageCapture(std::vector<SProjectFileMessage>& out)
      : v_out(out), v_previous(CTDbMessages::Sink()) {
    CTDbMessages::SetSink(this);
  }
  // Runs during stack unwinding too, so an exception cannot leave the program with a sink that
  // writes into a dead list.
  ~LTMessageCapture() override { CTDbMessages::SetSink(v_previous); }
  LTMessageCapture(const LTMessageCapture&) = delete;
  LTMessageCapture& operator=(const LTMessageCapture&) = delete;

  void Error(int nMsg, const QStringList& params) override { Add(kError, nMsg, params); }
  void Warning(int nMsg, const QStringList& params) override { Add(kWarning, nMsg, params); }
  void Hint(int nMsg, const QStringList& params) override { Add(kHint, nMsg, params); }
  bool Question(int nMsg, const QStringList& params) override {
    // A question needs its answer before the operation can go on, so it cannot be collected and
    // shown later.
    return v_previous->Question(nMsg, params);
  }
  // OtherVersionParams asks for a text while the capture is installed, so texts must come from the
  // sink that can supply them.
  QString Text(int nMsg, const QStringList& params) override {
    return v_previous->Text(nMsg, params);
  }

private:
  void Add(Kind k, int nMsg, const QStringList& params) { v_out.push_back({k, nMsg, params}); }

  // Borrowed from the result being filled, which must outlive the capture.
  std::vector<SProjectFileMessage>& v_out;
  IDbMessageSink* v_previous;
};

// The collected messages, in their order, to whoever shows them now.
void PassOn(const std::vector<SProjectFileMessage>& messages) {
  // Call it only after the capture on this list has ended: otherwise each message would be
  // appended to the vector while the loop walks it. Inside an import, the sink reached here is the
  // import's own capture, which is how the inner open's messages join the outer list.
  for (const SProjectFileMessage& m : messages) {
    switch (m.kind) {
      case IDbMessageSink::kWarning:
        CTDbMessages::Warning(m.nMsg, m.params);
        break;
      case IDbMessageSink::kHint:
        CTDbMessages::Hint(m.nMsg, m.params);
        break;
      default:
        CTDbMessages::Error(m.nMsg, m.params);
        break;
    }
  }
}

// Leaves the result without a project and adds the error straight to its list, so it is shown with
// the others in order. The params are for the user's message; the reason is separate plain text. A
// reason that depends on the project must be built before the call, because the project is
// destroyed here.
void Refuse(SProjectFileResult& r, int nMsg, const QStringList& params, const QString& szReason) {
  r.project.reset();
  r.accepted = false;
  r.nRefusal = nMsg;
  r.reason = szReason;
  r.messages.push_back({IDbMessageSink::kError, nMsg, params});
}

QStringList OtherVersionParams() { return {CTDbMessages::Text(ProjectFileMsg::ProgramName)}; }

// A failure that is not the file's: the exception's text is the reason. pReset, when given,
// is the factory whose project database is left connected and empty.
void RefuseUnexpected(SProjectFileResult& r, const QString& szWhat, CTBaseFactory* pReset) {
  // The global is a bare pointer into the object that Refuse is about to destroy, so it has to be
  // cleared first.
  if (r.project && CurrentProject == r.project.get()) CurrentProject = nullptr;
  r.report.unexpected = true;
  // A check already named by the reader is more exact than the exception's text and is kept.
  if (r.report.failedCheck.isEmpty()) r.report.failedCheck = szWhat;
  Refuse(r, ProjectFileMsg::UnknownError, {r.fileName},
         QStringLiteral("unexpected failure: ") + szWhat);
  if (!pReset) return;
  try {
    pReset->OpenFile(kDbProject, QString(), false);
  } catch (...) {
    // The database stays without engine: the next open connects it again.
  }
}

// Why the reader refused the file, in words.
QString ReaderReason(const CTDbReadReport& rep) {
  // With check A, place B and offset 120 the text is "A in B (at offset 120)". A negative offset
  // means none is known and is left out.
  if (rep.failedCheck.isEmpty()) return QStringLiteral("the file cannot be read");
  QString s = rep.failedCheck;
  if (!rep.failedWhere.isEmpty()) s += QStringLiteral(" in ") + rep.failedWhere;
  if (rep.failedAt >= 0) s += QStringLiteral(" (at offset %1)").arg(rep.failedAt);
  return s;
}

// Connects the project database, creates the record if asked, fetches the single project record,
// checks it, and only then makes it current. Every refusal after a successful connection to a file
// reconnects an empty database, so the rejected file does not stay open behind the caller. An
// import skips whatever touches the user's state: preferences, device series and CurrentProject.
void OpenInto(SProjectFileResult& r, CTBaseFactory* pFactory, const QString& szName, bool bIsImport,
              bool bCreateNew) {
  if (!pFactory) {
    Refuse(r, ProjectFileMsg::UnknownError, {r.fileName},
           QStringLiteral("there is no database to open the project in"));
    return;
  }
  const QString file = bCreateNew ? QString() : szName;
  // Marks where this open's messages begin, so that only its own errors are searched and removed
  // below.
  const std::size_t before = r.messages.size();
  if (!pFactory->OpenFile(kDbProject, file, true, &r.report)) {
    // The engine has said why (-2, 5004); a failure of the reader that is not the file's is
    // told apart from a damaged file.
    int last = 0;
    for (std::size_t i = before; i < r.messages.size(); ++i)
      if (r.messages[i].kind == IDbMessageSink::kError) last = r.messages[i].nMsg;
    if (r.report.unexpected) {
      // The engine's "invalid structure" error would blame the file for a failure that is not its
      // fault, so it is replaced by the unknown error. Walking backwards keeps the indexes still
      // to be visited valid after an erase.
      for (std::size_t i = r.messages.size(); i-- > before;)
        if (r.messages[i].kind == IDbMessageSink::kError &&
            r.messages[i].nMsg == DbMsg::InvalidStructure)
          r.messages.erase(r.messages.begin() + static_cast<std::ptrdiff_t>(i));
      Refuse(r, ProjectFileMsg::UnknownError, {file},
             QStringLiteral("unexpected failure: ") + r.report.failedCheck);
    } else if (last != 0) {
      // The engine's error is already in the list; calling Refuse here would show the user a
      // second one.
      r.nRefusal = last;
      r.reason = ReaderReason(r.report);
    } else {
      Refuse(r, ProjectFileMsg::UnknownError, {file},
             bCreateNew ? QStringLiteral("the project database could not be created")
                        : ReaderReason(r.report));
    }
    // When creating, the failed call was itself the attempt to get an empty database, so it is not
    // repeated.
    if (!bCreateNew) pFactory->OpenFile(kDbProject, QString(), false);
    return;
  }

  if (bCreateNew) {
    // The record is stored; its in-memory object is not kept (the project is fetched below as
    // every project is).
    Cls_DuvProject::CreateNewProject(pFactory);
  }
  // Every project record of the database, the water-cooled project included.
  std::unique_ptr<ObjectList> records =
      CTDbObject::GetAllRecordsOf(Cls_DuvProject::kClassIndex, true, pFactory);
  const int count = records ? records->Count() : 0;
  if (count == 1) {
    // Ownership moves from the list to the result, so the list is then cleared without destroying
    // its item. If the record is not of the expected class the cast gives null and the list
    // destroys it instead.
    r.project.reset(dynamic_cast<Cls_DuvProject*>(records->Items(0)));
    if (r.project)
      records->Clear();
    else
      records->ClearAndDestroy();
  } else if (records) {
    records->ClearAndDestroy();
  }

  if (!bCreateNew) {
    QString why;
    // The order matters: the later checks use r.project, which exists only once the count and the
    // cast have succeeded. Class 196, the water-cooled project, passes for an import and is
    // refused for a normal open.
    if (count != 1 || !r.project)
      why = count == 0 ? QStringLiteral("the file holds no project record")
                       : QStringLiteral("the file holds %1 project records").arg(count);
    else if (!bIsImport && r.project->TableIndex() != Cls_DuvProject::kClassIndex)
      why = QStringLiteral(
                "the file holds a project of class %1 (a water-cooled project), which "
                "can only be imported")
                .arg(r.project->TableIndex());
    else if (!IsCompatibleDbVersion(Cls_BaseProject::CurrentDbVersion(), r.project->GetDbVersion()))
      why = QStringLiteral(
                "the file's data version is \"%1\"; this program writes %2 and reads "
                "1.1 to %2")
                .arg(r.project->GetDbVersion(), Cls_BaseProject::CurrentDbVersion());
    if (!why.isEmpty()) {
      Refuse(r, ProjectFileMsg::OtherVersion, OtherVersionParams(), why);
      pFactory->OpenFile(kDbProject, QString(), false);
      return;
    }
    // The file's selection settings become the user's defaults (and are written).
    if (!bIsImport) r.project->StorePreferences();
    r.project->StampOpenedProject();
  }
  // Reached without a project only after creating, since an opened file with no usable record was
  // refused above.
  if (!r.project) {
    Refuse(r, ProjectFileMsg::UnknownError, {file},
           QStringLiteral("the new project could not be stored"));
    return;
  }
  if (!bIsImport) {
    r.project->CalculateDeviceSeries(CachedOutdoorUnits);
    r.project->GetCachedDevicePlacementList();
    // Not an owning pointer: the object belongs to the result, so whoever takes the result must
    // keep the project alive while it is current.
    CurrentProject = r.project.get();
    ProjectOpenTime = QDateTime::currentDateTime();
  }
  r.accepted = true;
}

// However the import ends, the default factory is the open one again.
struct LTDefaultFactoryRestore {
  // Declared after the second factory in ImportInto and therefore destroyed before it, so the
  // default never points at a factory that is gone.
  CTBaseFactory* factory;
  ~LTDefaultFactoryRestore() { CTDbObject::SetDefaultFactory(factory); }
};

// Works in two phases: read and check the whole import file first, then copy. The target is not
// changed until the check has passed.
void ImportInto(SProjectFileResult& r, CTBaseFactory* pOpenFactory, Cls_DuvProject* pTarget,
                const QString& szName) {
  if (!pOpenFactory || !pTarget) {
    Refuse(r, ProjectFileMsg::UnknownError, {szName},
           QStringLiteral("there is no open project to import into"));
    return;
  }
  // The import file is read into the project database of a second factory with the same
  // catalogue; the open project stays as it is.
  CTFactory second(QStringLiteral("KZJ"), 100, 100);
  second.SetDatabaseName(kDbDevice, pOpenFactory->GetDatabaseName(kDbDevice));
  second.ApplyStartUpSettings();
  const LTDefaultFactoryRestore restore{CTDbObject::GetDefaultFactory()};
  if (!second.Connect(false)) {
    int last = 0;
    for (const SProjectFileMessage& m : r.messages)
      if (m.kind == IDbMessageSink::kError) last = m.nMsg;
    if (last != 0) {
      r.nRefusal = last;
      r.reason = QStringLiteral("the databases of the import could not be connected");
    } else {
      Refuse(r, ProjectFileMsg::UnknownError, {szName},
             QStringLiteral("the databases of the import could not be connected"));
    }
    return;
  }
  CTDbObject::SetDefaultFactory(&second);
  // Its messages reach this operation's collection through the message seam.
  SProjectFileResult in = CTProjectFile::OpenProject(&second, szName, true, false);
  // The messages are not copied along: the inner open has already passed them to this operation's
  // capture, and copying would show them twice.
  r.report = in.report;
  if (!in.project) {
    r.nRefusal = in.nRefusal;
    r.reason = in.reason;
  } else {
    // Looks for a top-level device that is no outdoor system and has no parent. Only outdoor
    // systems are copied below, so such a device would be lost without notice; the first one found
    // is named in the refusal.
    std::unique_ptr<ObjectList> top = in.project->GetAllTopLevelDevicesSorted(false);
    QString loose;
    for (Cls_DuvDevicePlacement* p : top->As<Cls_DuvDevicePlacement>())
      if (loose.isEmpty() && !p->IsOfClass(Cls_DuvOutPlacement::kClassIndex) &&
          !p->GetImmediateParent())
        loose = p->GetName();
    if (!loose.isEmpty()) {
      Refuse(r, ProjectFileMsg::ImportIncomplete, {QFileInfo(szName).fileName()},
             QStringLiteral("\"%1\" is neither an outdoor system nor connected to one").arg(loose));
    } else {
      // The copies are records of the open project; the imported records only give values.
      CTDbObject::SetDefaultFactory(restore.factory);
      for (Cls_DuvDevicePlacement* d : top->As<Cls_DuvDevicePlacement>())
        if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(d))
          pTarget->CopyOutdoorUnit(s, 0, s->GetFamily(), s->GetSeries());
      // The project's refrigerant choice applied again: copied systems of another refrigerant
      // or group move to the project's series.
      int rc = 0, ro = 0;
      pTarget->GetRefValues(DuvProjectFld::Refrigerant_CLS_REF, rc, ro);
      CTDbObject* refrigerant =
          IsValidClassRef(rc, ro) ? pOpenFactory->GetCachedObject(rc, ro) : nullptr;
      // A project without a valid refrigerant reference, or whose refrigerant is not found, keeps
      // the copied systems as they are.
      if (refrigerant) pTarget->ChangeRefrigerant(refrigerant, CachedOutdoorUnits);
      r.accepted = true;
    }
  }
  // The imported project goes first, while its factory is still connected; then the default
  // returns to the open project's factory, and the second one is disconnected last.
  in.project.reset();
  CTDbObject::SetDefaultFactory(restore.factory);
  second.Disconnect();
}

}  // namespace

bool IsCompatibleDbVersion(const QString& szProgram, const QString& szFile) {
  const double program = VersionNumber(szProgram);
  const double file = VersionNumber(szFile);
  // Zero stands for a text that does not read, so two unreadable versions are not taken as equal.
  // A file newer than the program is refused.
  if (program == 0.0 || file == 0.0 || program < file) return false;
  // Program 1.3 reads files 1.1 to 1.3 but not 1.0; program 1.1 reads only 1.1. As the texts are
  // compared as numbers, "1.10" equals "1.1".
  return program == file || (program >= 1.2 && file >= 1.1);
}

// Lets no exception of the opening out: each becomes a refusal. The inner block ends the capture
// before PassOn runs. For an import no factory is passed for resetting, because ImportInto
// disconnects its second factory itself.
SProjectFileResult CTProjectFile::OpenProject(CTBaseFactory* pFactory, const QString& szName,
                                              bool bIsImport, bool bCreateNew) {
  SProjectFileResult r;
  r.fileName = bCreateNew ? QString() : szName;
  {
    const LTMessageCapture capture(r.messages);
    try {
      OpenInto(r, pFactory, szName, bIsImport, bCreateNew);
    } catch (const std::exception& e) {
      RefuseUnexpected(r, QString::fromLocal8Bit(e.what()), bIsImport ? nullptr : pFactory);
    } catch (...) {
      RefuseUnexpected(r, QStringLiteral("an exception of unknown type"),
                       bIsImport ? nullptr : pFactory);
    }
  }
  PassOn(r.messages);
  return r;
}

// On success the result is accepted but its project stays null, since the systems went into the
// caller's target. Test accepted, not project.
SProjectFileResult CTProjectFile::ImportProject(CTBaseFactory* pOpenFactory,
                                                Cls_DuvProject* pTarget, const QString& szName) {
  SProjectFileResult r;
  r.fileName = szName;
  {
    const LTMessageCapture capture(r.messages);
    try {
      ImportInto(r, pOpenFactory, pTarget, szName);
    } catch (const std::exception& e) {
      RefuseUnexpected(r, QString::fromLocal8Bit(e.what()), nullptr);
    } catch (...) {
      RefuseUnexpected(r, QStringLiteral("an exception of unknown type"), nullptr);
    }
  }
  PassOn(r.messages);
  return r;
}

bool CTProjectFile::SaveProjectTo(CTBaseFactory* pFactory, Cls_DuvProject* pProject,
                                  const QString& szName) {
  if (!pFactory || !pProject) return false;
  // SaveFile takes its path from the database name, so the new name must be set before saving, and
  // the old one kept to put back on failure.
  const QString previous = pFactory->GetDatabaseName(kDbProject);
  bool ok = false;
  try {
    pProject->PrepareForSave(CTVersionUtils::GetVersionStringEx(QStringLiteral(" - ")));
    pFactory->SetDatabaseName(kDbProject, szName);
    ok = pFactory->SaveFile(kDbProject, true);
  } catch (...) {
    // The file was not written (the factory writes beside it and renames only when complete).
    CTDbMessages::Error(DbMsg::UnableToCreateFile, {szName});
    ok = false;
  }
  // A failed save keeps the project's previous file, which was not touched.
  if (!ok) pFactory->SetDatabaseName(kDbProject, previous);
  return ok;
}

QString CTProjectFile::ProjectFileName(const CTBaseFactory* pFactory) {
  if (!pFactory || !pFactory->DatabaseConnected(kDbProject)) return QString();
  return pFactory->GetDatabaseName(kDbProject);
}

// The callback is dropped silently when there is no factory.
void CTProjectFile::WatchModified(CTBaseFactory* pFactory, CTModifiedProc pProc) {
  if (pFactory) pFactory->SetModifiedProc(kDbProject, std::move(pProc));
}

QString CTProjectFile::MessageText(const SProjectFileMessage& msg) {
  const QString text = CTDbMessages::Text(msg.nMsg, msg.params);
  if (!text.isEmpty()) return text;
  // For a number without a text, 5004 with params a and b reads "message 5004 (a, b)", so a
  // message is never shown blank.
  QString s = QStringLiteral("message %1").arg(msg.nMsg);
  if (!msg.params.isEmpty())
    s += QStringLiteral(" (") + msg.params.join(QStringLiteral(", ")) + u')';
  return s;
}

// Gives one line per finding, and an empty list for a file read without loss. Without bWithFailure
// only the losses are described, which suits a file that opened all the same.
QStringList CTProjectFile::DescribeReadReport(const CTDbReadReport& report, bool bWithFailure) {
  QStringList lines;
  if (bWithFailure && !report.failedCheck.isEmpty())
    lines << (report.unexpected ? QStringLiteral("unexpected failure while reading: ")
                                : QStringLiteral("refused by the reader: ")) +
                 ReaderReason(report);
  if (report.damagedTail) {
    QString s = QStringLiteral("damaged after the records: ") +
                (report.tailProblem.isEmpty() ? QStringLiteral("unknown") : report.tailProblem);
    if (report.tailAt >= 0) s += QStringLiteral(" (at offset %1)").arg(report.tailAt);
    lines << s;
  }
  for (const CTDbReadReport::SkippedName& n : report.skipped) {
    // An empty field name marks a whole unknown table, so its count is of records rather than of
    // values.
    if (n.field.isEmpty())
      lines << QStringLiteral("unknown table %1: %2 records skipped").arg(n.table).arg(n.records);
    else
      lines << QStringLiteral("unknown field %1.%2: its values in %3 records skipped")
                   .arg(n.table, n.field)
                   .arg(n.records);
  }
  // The number is filled in first and both names in one call, so a percent sign inside a name is
  // not taken for a place marker.
  for (const CTDbReadReport::ClearedReference& c : report.cleared)
    lines << QStringLiteral("%1 references %2.%3 that led to no record of their kind cleared")
                 .arg(c.count)
                 .arg(c.table, c.reference);
  if (report.dropped > 0)
    lines
        << QStringLiteral("%1 damaged records dropped by the integrity check").arg(report.dropped);
  return lines;
}
