// tamber-project: runs a project file through the program's calculation.
//
//   tamber-project recalc [--catalogue FILE] PROJECT
//       opens PROJECT (plain or compressed) against the catalogue embedded in the program or
//       the given catalogue database file, recalculates every system as the program does and
//       prints one JSON object a line: each outdoor system and each placement with its model
//       and error state (ProjectRecalc.h describes the lines). The file is not written.
//
// Exit codes: 0 done, 1 the files could not be read, 2 wrong arguments.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "base/BaseMsg.h"
#include "base/Units.h"
#include "project/Project.h"
#include "tools/tamber-project/ProjectRecalc.h"

namespace {

int Usage() {
  QTextStream(stderr) << "usage: tamber-project recalc [--catalogue FILE] PROJECT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TBaseMsg::InitializeUnit();
  TU_Form::InitializeUnits();
  QCoreApplication app(argc, argv);
  // The settings the program reads (the preferences) under the program's own names.
  QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Tamber"));

  QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty() || args.takeFirst() != QLatin1String("recalc")) return Usage();
  QString catalogue, project;
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    if (a == QLatin1String("--catalogue")) {
      if (args.isEmpty()) return Usage();
      catalogue = args.takeFirst();
    } else if (project.isEmpty() && !a.startsWith(QLatin1String("--"))) {
      project = a;
    } else {
      return Usage();
    }
  }
  if (project.isEmpty()) return Usage();

  Cls_DuvProject::DefineAdditionalUnits();
  const SProjectRecalcResult r = RecalculateProjectFile(project, catalogue);
  if (!r.ok) {
    QTextStream(stderr) << "tamber-project: " << r.error << '\n';
    return 1;
  }
  QTextStream out(stdout);
  for (const QString& line : r.lines) out << line << '\n';
  return 0;
}
