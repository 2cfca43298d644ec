// Recalculating a project file as the command-line tool does, and the sample project.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "ProjectTestDb.h"
#include "tests/support/ToolRun.h"
#include "project/CatalogCache.h"
#include "project/IndPlacement.h"
#include "project/OutPlacement.h"
#include "tools/tamber-project/ProjectRecalc.h"
#include "tools/tamber-project/SampleProjects.h"

using prjtest::ProjectDb;

namespace {

const QString kSampleProject = QStringLiteral("data/sample_project.nolra");

// Builds a project on the sample catalogue and saves it (compressed unless told otherwise).
bool WriteSampleProject(const QString& szFile, const SSampleProjectShape& shape,
                        bool bCompress = true) {
  bool saved = false;
  {
    ProjectDb db{QString(), true};
    // The first-run preferences, as the program starts, whatever earlier tests stored.
    prjtest::ClearStoredPreferences();
    ClearCatalogCache();
    if (!db.connected || !Cls_DuvProject::CacheDeviceDbData()) return false;
    Cls_DuvProject* p = db.NewProject();
    BuildSampleProject(p, shape);
    prjtest::FileSettings settings(bCompress);
    saved = db.Save(szFile);
    ClearCatalogCache();
  }
  return saved;
}

QByteArray Bytes(const QString& szFile) {
  QFile f(szFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A one-system project of the sample catalogue with the given number of units, saved and then
// edited by hand in a second session and saved again.
bool WriteEditedProject(const QString& szFile, int nUnits, bool bCompress,
                        const std::function<void(Cls_DuvProject*)>& edit) {
  SSampleProjectShape shape;
  shape.heatPumpSystems = 1;
  shape.heatRecoverySystems = 0;
  shape.unitsPerSystem = nUnits;
  if (!WriteSampleProject(szFile, shape, bCompress)) return false;
  ProjectDb db(szFile, true);
  ClearCatalogCache();
  Cls_DuvProject* p = db.connected ? db.OpenedProject() : nullptr;
  if (!p) return false;
  edit(p);
  prjtest::FileSettings settings(bCompress);
  return db.Save(szFile);
}

std::vector<QJsonObject> Parse(const QStringList& lines) {
  std::vector<QJsonObject> v;
  for (const QString& l : lines) {
    QJsonParseError err;
    const QJsonDocument d = QJsonDocument::fromJson(l.toUtf8(), &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << l.toStdString();
    EXPECT_FALSE(l.contains(QLatin1Char('\n')));
    v.push_back(d.object());
  }
  return v;
}

}  // namespace

// TAMBER_UPDATE_FIXTURES=1 writes the sample project of the tests' data again.
TEST(ProjectTool, SampleProjectFile) {
  if (qEnvironmentVariableIntValue("TAMBER_UPDATE_FIXTURES") == 1) {
    ASSERT_TRUE(WriteSampleProject(QDir::current().absoluteFilePath(kSampleProject), {}, false));
  }
  ASSERT_TRUE(QFile::exists(kSampleProject));
  const QByteArray before = Bytes(kSampleProject);

  const SProjectRecalcResult r = RecalculateProjectFile(kSampleProject, QString());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const std::vector<QJsonObject> lines = Parse(r.lines);
  // Three heat-pump systems of four units, a heat-recovery system with a one-port box and a
  // four-port box (its ports and three units).
  int systems = 0, placements = 0;
  QStringList order;
  for (const QJsonObject& o : lines) {
    const QString type = o.value(QStringLiteral("type")).toString();
    systems += type == QLatin1String("system");
    placements += type == QLatin1String("placement");
    if (type == QLatin1String("system")) order << o.value(QStringLiteral("name")).toString();
    const QJsonObject e = o.value(QStringLiteral("error")).toObject();
    EXPECT_TRUE(e.contains(QStringLiteral("level")) && e.contains(QStringLiteral("number")) &&
                e.contains(QStringLiteral("text")));
  }
  EXPECT_EQ(systems, 4);
  EXPECT_EQ(placements, 3 * 4 + 1 + 1 + 1 + 4 + 3);
  ASSERT_EQ(order.size(), 4);
  EXPECT_TRUE(order[0].startsWith(QStringLiteral("Out 1")));
  EXPECT_TRUE(order[3].startsWith(QStringLiteral("Out 4")));
  // Every placement line follows its system's line and names it.
  QString current;
  for (const QJsonObject& o : lines) {
    if (o.value(QStringLiteral("type")).toString() == QLatin1String("system")) {
      current = o.value(QStringLiteral("name")).toString();
      continue;
    }
    EXPECT_TRUE(current.startsWith(o.value(QStringLiteral("system")).toString()));
  }
  // Nothing is written back.
  EXPECT_EQ(Bytes(kSampleProject), before);
}

TEST(ProjectTool, UnattachedPlacementsAndCompressedFiles) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("p.nolra"));
  // A unit of no system: the file gets one added by hand.
  ASSERT_TRUE(WriteEditedProject(
      file, 2, true, [](Cls_DuvProject* p) { p->AddToCache(p->CreateIndPlacement()); }));
  ASSERT_TRUE(Bytes(file).startsWith("Bq7"));
  const SProjectRecalcResult r = RecalculateProjectFile(file, QString());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const std::vector<QJsonObject> lines = Parse(r.lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].value(QStringLiteral("type")).toString(), QStringLiteral("system"));
  const QJsonObject last = lines[3];
  EXPECT_EQ(last.value(QStringLiteral("system")).toString(), QString());
  const QJsonObject e = last.value(QStringLiteral("error")).toObject();
  EXPECT_EQ(e.value(QStringLiteral("number")).toInt(), 10385);
  EXPECT_EQ(e.value(QStringLiteral("level")).toInt(), 3);
  EXPECT_EQ(e.value(QStringLiteral("text")).toString(),
            QStringLiteral("Indoor unit %1 must be connected to an outdoor unit")
                .arg(last.value(QStringLiteral("name")).toString()));
}

// An old file without a refrigerant or group is recalculated as the main window shows it: on
// the first refrigerant offered and its first group, with nothing written back.
TEST(ProjectTool, AProjectWithoutRefrigerantTakesTheFirstOffered) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("old.nolra"));
  ASSERT_TRUE(WriteEditedProject(file, 6, false, [](Cls_DuvProject* p) {
    p->DropRefrigerant();
    p->SetOuGroup(QString());
    p->Update();
  }));
  const QByteArray before = Bytes(file);
  const SProjectRecalcResult r = RecalculateProjectFile(file, QString());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const std::vector<QJsonObject> lines = Parse(r.lines);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_FALSE(lines[0].value(QStringLiteral("model")).toString().isEmpty());
  EXPECT_NE(lines[0].value(QStringLiteral("error")).toObject().value(QStringLiteral("number")),
            10438);
  for (const QJsonObject& o : lines)
    EXPECT_LT(o.value(QStringLiteral("error")).toObject().value(QStringLiteral("level")).toInt(), 3)
        << QJsonDocument(o).toJson().toStdString();
  EXPECT_EQ(Bytes(file), before);
}

TEST(ProjectTool, RefusesWhatItCannotRead) {
  QTemporaryDir dir;
  const QString garbage = dir.filePath(QStringLiteral("garbage.nolra"));
  {
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a project\r\n");
  }
  struct Case {
    QString project, catalogue;
  };
  for (const Case& c :
       {Case{dir.filePath(QStringLiteral("missing.nolra")), QString()}, Case{garbage, QString()},
        Case{kSampleProject, dir.filePath(QStringLiteral("none.txt"))},
        Case{kSampleProject, garbage}}) {
    const SProjectRecalcResult r = RecalculateProjectFile(c.project, c.catalogue);
    EXPECT_FALSE(r.ok) << c.project.toStdString() << ' ' << c.catalogue.toStdString();
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.lines.isEmpty());
    // Every refusal names the file it is about.
    ASSERT_FALSE(r.diagnostics.isEmpty());
    const QString named = c.catalogue.isEmpty() ? c.project : c.catalogue;
    EXPECT_TRUE(r.diagnostics.join(u'\n').contains(QFileInfo(named).fileName()))
        << r.diagnostics.join(u'\n').toStdString();
  }
  // The failures leave the process as it was: a project of the sample opens afterwards.
  ProjectDb db{QString(), true};
  EXPECT_TRUE(db.connected);
}

#ifdef TAMBER_PROJECT_TOOL
namespace {

using testsupport::SToolRun;

SToolRun RunTool(const QStringList& args) {
  return testsupport::RunTool(QStringLiteral(TAMBER_PROJECT_TOOL), args);
}

}  // namespace

// Exit codes: 0 done, 1 refused (message, file and reason on standard error), 2 wrong
// arguments, 3 done with load warnings (each on standard error, with the file).
TEST(ProjectTool, ExitCodesAndWhatStandardErrorSays) {
  QTemporaryDir dir;
  const QString garbage = dir.filePath(QStringLiteral("garbage.nolra"));
  {
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a project\r\n");
  }
  const QString newer = dir.filePath(QStringLiteral("newer.nolra"));
  ASSERT_TRUE(WriteEditedProject(newer, 1, false, [](Cls_DuvProject* p) {
    p->SetDbVersion(QStringLiteral("2.0"));
    p->Update();
  }));
  // A file that reads, with bytes after its end that no saved file has.
  const QString tail = dir.filePath(QStringLiteral("tail.nolra"));
  ASSERT_TRUE(QFile::copy(kSampleProject, tail));
  {
    QFile f(tail);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("5 trailing bytes\r\n");
  }
  const QString missing = dir.filePath(QStringLiteral("missing.nolra"));

  const QString recalc = QStringLiteral("recalc");
  const struct {
    QStringList args;
    int exitCode;
    // What standard error holds (empty: nothing at all); every line names this file.
    QStringList err;
    QString file;
    bool json;  // JSON lines on standard output
  } cases[] = {
      {{recalc, kSampleProject}, 0, {}, QString(), true},
      {{recalc, tail},
       3,
       {QStringLiteral("warning 5028: "), QStringLiteral("damaged after the records")},
       tail,
       true},
      {{recalc, garbage},
       1,
       {QStringLiteral("error 5004: "), QStringLiteral("refused with message 5004: ")},
       garbage,
       false},
      {{recalc, newer},
       1,
       {QStringLiteral(
            "error 16: This project is made with another version of the Tamber Selection program"),
        QStringLiteral("data version is \"2.0\"")},
       newer,
       false},
      {{recalc, missing}, 1, {QStringLiteral("error -2: ")}, missing, false},
      {{recalc}, 2, {QStringLiteral("usage:")}, QString(), false},
      {{QStringLiteral("other"), kSampleProject}, 2, {QStringLiteral("usage:")}, QString(), false},
  };
  for (const auto& c : cases) {
    const std::string what = c.args.join(u' ').toStdString();
    const SToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.err.toStdString();
    if (c.err.isEmpty()) {
      EXPECT_TRUE(run.err.isEmpty()) << what << "\n" << run.err.toStdString();
    }
    for (const QString& part : c.err)
      EXPECT_TRUE(run.err.contains(part)) << what << ": " << part.toStdString() << "\n"
                                          << run.err.toStdString();
    if (!c.file.isEmpty()) {
      for (const QString& line : run.err.split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.contains(QFileInfo(c.file).absoluteFilePath())) << line.toStdString();
      }
    }
    EXPECT_EQ(!run.out.isEmpty(), c.json) << what;
    if (c.json) Parse(run.out.split(u'\n', Qt::SkipEmptyParts));
  }
}

TEST(ProjectTool, HelpTellsTheCommandsAndExitCodes) {
  const SToolRun run = RunTool({QStringLiteral("--help")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.err.isEmpty());
  for (const char* part : {"recalc [--catalogue FILE] PROJECT", "Exit codes", "  1  refused",
                           "  2  wrong arguments", "  3  done, but"})
    EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part;
}
#endif
