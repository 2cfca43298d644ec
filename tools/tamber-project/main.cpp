// tamber-project: runs a project file through the program's calculation. `tamber-project
// --help` prints the commands and the exit codes (kHelp below).
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "project/Project.h"
#include "tools/tamber-project/ProjectRecalc.h"

namespace {

// Exit codes (other tools and the tests rely on them).
constexpr int kExitDone = 0;
// Also returned when the catalogue fails, since main looks at the result's ok flag and not at the
// cause.
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitWarnings = 3;

// Goes to standard error after wrong arguments, while the longer kHelp goes to standard output
// because it was asked for.
const char* const kUsage =
    "usage: tamber-project recalc [--catalogue FILE] PROJECT\n"
    "       tamber-project --help\n";

const char* const kHelp =
    "tamber-project: runs a project file through the program's calculation.\n"
    "\n"
    "Commands:\n"
    "  recalc [--catalogue FILE] PROJECT\n"
    "      Opens PROJECT (plain or compressed) as the program's Open does, against the\n"
    "      catalogue embedded in the program or the catalogue database FILE, recalculates\n"
    "      every system as the program does and prints one JSON object a line on standard\n"
    "      output: each outdoor system and each placement with its model and error state.\n"
    "      The file is not written. A file the program refuses is refused with the same\n"
    "      numbered message.\n"
    "  --help\n"
    "      Prints this text.\n"
    "\n"
    "Standard error: every message of opening the project (load warnings and refusals), one\n"
    "a line with the file, the message number and its text, then what the reader found and,\n"
    "for a refusal, its message number and reason; all of it before the JSON lines.\n"
    "\n"
    "Exit codes:\n"
    "  0  done: the project opened without messages and was recalculated\n"
    "  1  refused: the project (or the catalogue) could not be opened or read\n"
    "  2  wrong arguments\n"
    "  3  done, but opening the project gave load warnings (printed on standard error)\n";

// Returns the exit code so that main can print and leave in one statement.
int Usage() {
  QTextStream(stderr) << kUsage;
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // The units must be set up once per process before any recalculation, so this sits in main and
  // not in the session.
  TBaseMsg::InitializeUnit();
  TU_Form::InitializeUnits();
  QCoreApplication app(argc, argv);
  // The settings the program reads (the preferences) under the program's own names.
  QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Tamber"));

  QStringList args = QCoreApplication::arguments().mid(1);
  // Help counts only as the sole argument; "--help x" falls through to the usage error below.
  if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
    QTextStream(stdout) << kHelp;
    return kExitDone;
  }
  // The empty test must come first, as takeFirst() needs an element. It also removes the command,
  // leaving options and the project for the loop.
  if (args.isEmpty() || args.takeFirst() != QLatin1String("recalc")) return Usage();
  QString catalogue, project;
  // Options and project may come in either order. A repeated --catalogue replaces the earlier one,
  // while a second project name ends in the usage error.
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    if (a == QLatin1String("--catalogue")) {
      if (args.isEmpty()) return Usage();
      // The next argument is taken as the file name whatever it looks like, even if it starts with
      // "--".
      catalogue = args.takeFirst();
    } else if (project.isEmpty() && !a.startsWith(QLatin1String("--"))) {
      project = a;
    } else {
      return Usage();
    }
  }
  // Catches a call such as "recalc --catalogue FILE", where the loop ends without a project.
  if (project.isEmpty()) return Usage();

  Cls_DuvProject::DefineAdditionalUnits();
  const SProjectRecalcResult r = RecalculateProjectFile(project, catalogue);
  {
    // Everything about the file comes before the results.
    QTextStream err(stderr);
    // The inner block ends the stream's life here, which flushes it, so the diagnostics are out
    // before the first JSON line.
    for (const QString& line : r.diagnostics) err << "tamber-project: " << line << '\n';
  }
  if (!r.ok) return kExitRefused;
  QTextStream out(stdout);
  for (const QString& line : r.lines) out << line << '\n';
  // Load warnings do not suppress the results: the lines are printed in full and just the exit
  // code differs, 3 instead of 0.
  return r.warnings ? kExitWarnings : kExitDone;
}
