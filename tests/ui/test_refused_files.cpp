// Open in the main window and the command-line tool refuse the same damaged and foreign files
// with the same numbered message and text: both go through the model's project file steps.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "base/ScriptedMessagePresenter.h"
#include "project/WaterCooledProject.h"
#include "tests/project/ProjectTestDb.h"
#include "tests/support/ToolRun.h"
#include "ui/FileChooser.h"
#include "ui/MainWindow.h"

namespace {

// Pairs a file that WriteFiles() makes with the one message number that both the window and the
// tool must give for it.
struct SRefusedFile {
  const char* name;
  int msg;
};

// The files, written with a database of their own: each is a project saved as the program
// saves it, then changed the way its name says.
void WriteFiles(const QTemporaryDir& dir) {
  prjtest::FileSettings files{true};
  // Each call gets a fresh database, so one file's edits can't reach the next. An ASSERT in here
  // or in an edit leaves just that lambda; the remaining files are still written, and the test has
  // to look for the failure afterwards.
  const auto save = [&](const char* szName, const std::function<void(prjtest::ProjectDb&)>& edit) {
    prjtest::ProjectDb db;
    ASSERT_TRUE(db.connected);
    edit(db);
    ASSERT_TRUE(db.Save(dir.filePath(QString::fromLatin1(szName))));
  };
  // Returns the edit itself. It keeps only the pointer to the version text, which is enough
  // because the callers pass string literals.
  const auto version = [](const char* szVersion) {
    return [szVersion](prjtest::ProjectDb& db) {
      Cls_DuvProject* p = db.NewProject();
      p->SetName(QStringLiteral("Hall"));
      p->SetDbVersion(QString::fromLatin1(szVersion));
      p->Update();
    };
  };
  // Has to come before the truncated file, which is cut from its bytes. Version 1.9 is the one
  // that opens; 1.0 and 2.0 are refused.
  save("sound.nolra", version("1.9"));
  save("version-1.0.nolra", version("1.0"));
  save("version-2.0.nolra", version("2.0"));
  // The cast proves that the project really is of the water-cooled class; an ordinary one would
  // make the expected refusal meaningless.
  save("water-cooled.nolra", [](prjtest::ProjectDb& db) {
    db.project = Cls_DuvProject::CreateNewProject(db.factory.get(), 196);
    ASSERT_NE(dynamic_cast<Cls_DuvProjectWaterCooled*>(db.project.get()), nullptr);
  });
  // Both projects are created in the same database, so the saved file holds two.
  save("two-projects.nolra", [](prjtest::ProjectDb& db) {
    db.NewProject();
    Cls_DuvProject::CreateNewProject(db.factory.get());
  });
  QFile sound(dir.filePath(QStringLiteral("sound.nolra")));
  ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
  const QByteArray bytes = sound.readAll();
  QFile truncated(dir.filePath(QStringLiteral("truncated.nolra")));
  ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
  // Keeps the first half, rounded down: 4097 bytes would leave 2048. The text reaches the disk at
  // the latest when the QFile objects close on return.
  truncated.write(bytes.left(bytes.size() / 2));
  QFile garbage(dir.filePath(QStringLiteral("garbage.nolra")));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("this is not a project\r\n");
}

using testsupport::SToolRun;

SToolRun RunTool(const QString& szFile) {
  return testsupport::RunTool(QStringLiteral(TAMBER_PROJECT_TOOL),
                              {QStringLiteral("recalc"), szFile});
}

}  // namespace

#ifdef TAMBER_PROJECT_TOOL
TEST(RefusedFiles, OpenAndTheToolRefuseThemWithTheSameMessage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteFiles(dir);
  // A fatal failure in WriteFiles() ends only that function, so the test must stop here itself.
  if (HasFatalFailure()) return;

  prjtest::FileSettings files{true};
  prjtest::ProjectDb db;
  ASSERT_TRUE(db.connected);
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
  CTScriptedFileChooser chooser;
  // Declared after the database, presenter and chooser, so it is destroyed before them.
  CTNolraTamberMainImpl win;
  win.StartWithFactory(db.factory.get(), QString());
  ASSERT_NE(win.Project(), nullptr);

  // 5004 is for bytes that are no whole project file, 16 for intact files whose project has the
  // wrong version, kind or count.
  const SRefusedFile cases[] = {
      {"garbage.nolra", 5004},   {"truncated.nolra", 5004},  {"version-1.0.nolra", 16},
      {"version-2.0.nolra", 16}, {"water-cooled.nolra", 16}, {"two-projects.nolra", 16},
  };
  // With the multiline option $ matches at each line end, so every error line is found. "x: error
  // 16: Bad file" gives 16 and "Bad file".
  const QRegularExpression toolError(QStringLiteral(": error (-?\\d+): (.*)$"),
                                     QRegularExpression::MultilineOption);
  for (const SRefusedFile& c : cases) {
    const QString file = dir.filePath(QString::fromLatin1(c.name));
    presenter.Clear();
    chooser.Answer(file);
    win.Btn_OpenClick();
    // Comparing the whole list also rules out a second box, and it must hold before Last() is
    // read.
    ASSERT_EQ(presenter.ShownNumbers(), std::vector<int>{c.msg}) << c.name;
    const QString shown = presenter.Last().text;
    // A new, empty project instead, with no file.
    ASSERT_NE(win.Project(), nullptr) << c.name;
    // The version files carry the name "Hall", so an empty name shows that nothing of them was
    // kept.
    EXPECT_EQ(win.Project()->GetName(), QString()) << c.name;
    EXPECT_TRUE(win.ProjectFileName().isEmpty()) << c.name;
    EXPECT_FALSE(win.IsProjectModified()) << c.name;

    const SToolRun run = RunTool(file);
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.err.toStdString();
    // Collects every error line, so a repeated or additional message fails the comparison too.
    QList<int> numbers;
    QString text;
    for (QRegularExpressionMatchIterator it = toolError.globalMatch(run.err); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      numbers << m.captured(1).toInt();
      text = m.captured(2);
    }
    EXPECT_EQ(numbers, QList<int>{c.msg}) << c.name << "\n" << run.err.toStdString();
    EXPECT_EQ(text, shown) << c.name;
    // The reason follows, with the file.
    EXPECT_TRUE(run.err.contains(file + QStringLiteral(": refused with message ") +
                                 QString::number(c.msg) + QStringLiteral(": ")))
        << run.err.toStdString();
  }

  // The sound file opens in both.
  presenter.Clear();
  // The counter-check: the same window and tool accept an undamaged file, so the refusals above
  // come from the files and not from the setup.
  const QString sound = dir.filePath(QStringLiteral("sound.nolra"));
  chooser.Answer(sound);
  win.Btn_OpenClick();
  EXPECT_TRUE(presenter.ShownBoxes().empty());
  EXPECT_EQ(win.Project()->GetName(), QStringLiteral("Hall"));
  EXPECT_EQ(RunTool(sound).exitCode, 0);
}
#endif
