#pragma once
// Project files: opening, creating, importing and saving a project in the project database of
// a factory, and the version test of the files. The main window and the command-line tool both
// go through here, so a file one of them refuses the other refuses with the same message.
//
// Every message of an operation (the database layer's -2 and 5004, its load warnings, the
// refusals 16 and 10397, 5010 for an unexpected failure) is collected while it runs, then
// passed on through the model's message seam in the order it came, and kept in the result with
// what the reader found (DbReadReport.h), so that a caller without message boxes can print it.
// A refusal always comes with a numbered message and a reason: the reader's check, the number
// of project records, the class or the data version found, or the text of the exception.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "db/DbEngine.h"
#include "db/DbMessages.h"
#include "db/DbReadReport.h"

class CTBaseFactory;
class Cls_DuvProject;

namespace ProjectFileMsg {
inline constexpr int ProgramName = 5;  // "Tamber Selection"
// "This project is made with another version of the $1 program" ($1: message 5).
inline constexpr int OtherVersion = 16;
// "Unknown error opening database '$1'." ($1: the file): a failure that is not the file's.
inline constexpr int UnknownError = 5010;
// "Import failed, '$1' does not contain a complete project" ($1: the file without folder).
inline constexpr int ImportIncomplete = 10397;
}  // namespace ProjectFileMsg

// Whether a project file of data version szFile can be read by a program of version szProgram:
// both read as numbers ("." decimal, "," thousands; unreadable counts as 0), both non-zero,
// program >= file, and either equal or program >= 1.2 and file >= 1.1.
bool IsCompatibleDbVersion(const QString& szProgram, const QString& szFile);

// One message of a file operation.
struct SProjectFileMessage {
  IDbMessageSink::Kind kind = IDbMessageSink::kError;
  int nMsg = 0;
  QStringList params;
};

struct SProjectFileResult {
  // The project: opened or created (owned by the caller); nullptr after a refusal, and after
  // an import (whose project goes with its factory once the systems are copied).
  std::unique_ptr<Cls_DuvProject> project;
  QString fileName;  // the file read, empty for a new project
  bool accepted = false;
  int nRefusal = 0;  // the refusal's numbered message (0 when accepted)
  QString reason;    // why it was refused, in words for a log or the command line
  CTDbReadReport report;
  // Every message of the operation in order, the refusal included.
  std::vector<SProjectFileMessage> messages;

  bool HasLoadWarnings() const { return accepted && !messages.empty(); }
};

class CTProjectFile {
public:
  // Reads szName into the project database of pFactory, or (bCreateNew) makes a new, empty
  // project there. A file is refused when it does not read, when it holds no single project
  // record, when (not for an import) its project is not a standard one (a water-cooled project
  // can only be imported), or when its data version is not one this program reads. An
  // accepted file's project is stamped with the program's data version; an opened one (not an
  // import) gives its settings to the user's defaults (written to the settings), has its device
  // series and its placements loaded and becomes the current project. After a refusal the
  // project database is left connected and empty.
  static SProjectFileResult OpenProject(CTBaseFactory* pFactory, const QString& szName,
                                        bool bIsImport, bool bCreateNew);

  // Imports the outdoor systems of szName into pTarget, a project of pOpenFactory: the file is
  // read into a second factory with the same catalogue (the default factory is the open one
  // again afterwards, however it ends); a file with a top-level device that is neither an
  // outdoor system nor below one copies nothing (10397). Every outdoor system is copied with
  // its family and series, and the target's refrigerant choice is applied again. accepted:
  // something was copied.
  static SProjectFileResult ImportProject(CTBaseFactory* pOpenFactory, Cls_DuvProject* pTarget,
                                          const QString& szName);

  // Writes pProject (of pFactory) to szName with the program's version text as its tool
  // version, through a temporary file beside it: on failure (-3) the database keeps its
  // previous file name and the old file stays as it was.
  static bool SaveProjectTo(CTBaseFactory* pFactory, Cls_DuvProject* pProject,
                            const QString& szName);

  // The file of the project database when it is connected with one, else empty.
  static QString ProjectFileName(const CTBaseFactory* pFactory);
  // Calls pProc with true on changes of the project database (an empty one: nothing is called);
  // takes effect when the project database next connects, as every open and new project does.
  static void WatchModified(CTBaseFactory* pFactory, CTModifiedProc pProc);

  // The text of a message of a result, its parameters filled in.
  static QString MessageText(const SProjectFileMessage& msg);
  // What the reader found, one line an entry: the check that refused the file and where
  // (unless bWithFailure is false: a refusal's reason says it already), what follows the
  // records, the records dropped. Empty for a file that read cleanly.
  static QStringList DescribeReadReport(const CTDbReadReport& report, bool bWithFailure = true);
};
