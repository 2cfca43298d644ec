#pragma once
// Runs a command-line tool of the build as the engineer runs it, with a home of its own (the
// tools store preferences there), and gives what it said and how it ended.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

struct SToolRun {
  int exitCode = -1;  // -1: it did not end normally within a minute
  QString out, err;
};

inline SToolRun RunTool(const QString& szProgram, const QStringList& args) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
  QProcess tool;
  tool.setProcessEnvironment(env);
  tool.start(szProgram, args);
  SToolRun run;
  if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = tool.exitCode();
  run.out = QString::fromUtf8(tool.readAllStandardOutput());
  run.err = QString::fromUtf8(tool.readAllStandardError());
  return run;
}

}  // namespace testsupport
