// The whole project report through the plain-text writer: the title, the project data, the
// fixed paragraphs and the sections in their order, each asked for on its own and together.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <stdexcept>

#include "base/MessageCatalogueData.h"
#include "db/ObjectList.h"
#include "project/IndoorListRow.h"
#include "project/OutPlacement.h"
#include "project/DiagramOptions.h"
#include "report/DxfExport.h"
#include "report/ProjectReport.h"
#include "report/ReportProgress.h"
#include "report/StringsOutput.h"
#include "tests/project/ProjectTestDb.h"
#include "tools/tamber-project/SampleProjects.h"
#include "tests/report/ReportTestSupport.h"

namespace {

// Writes a small sample project through the report writer and the drawing exporter, then checks
// the resulting text, progress steps and files. SetUp builds and recalculates the project and
// gathers its outdoor placements into systems, which the report and the export both receive beside
// the project. Text() covers the tests that need only the finished text; the progress test calls
// Write itself because it passes its own listener. The last test stands outside the fixture and
// covers the scoped change of a drawing option.
struct ProjectReportText : testing::Test {
  prjtest::ProjectDb db{QString(), true};
  ObjectList systems;
  // Lent by address to the sample canvases, so it has to outlive every Write call. Its pixels are
  // never filled and no test reads them.
  QImage device{10, 10, QImage::Format_RGB32};

  void SetUp() override {
    // SetUp runs before each test, but the static initialiser registers the catalogues only once
    // per process.
    static const bool registered = [] {
      RegisterMessageCatalogues();
      return true;
    }();
    (void)registered;
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(Cls_DuvProject::CacheDeviceDbData());
    ASSERT_NE(db.NewProject(), nullptr);
    BuildSampleProject(db.project.get(), {1, 1, 3});
    db.project->SetName(QStringLiteral("Corner offices"));
    db.project->SetClientName(QStringLiteral("Harbour Offices Ltd"));
    db.project->SetProjectAddress(QStringLiteral("1 Quay Street\nPortside"));
    db.project->Update();
    // Manual lengths are switched off and stored before RecalculateDevices runs, so the
    // recalculation sees the changed placements. The cast passes over placements of other kinds.
    for (auto* d : db.project->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(d)) {
        s->SetManualLengths(false);
        s->Update();
      }
    db.project->RecalculateDevices(nullptr, nullptr);
    // The list is asked for again after the recalculation, so systems points to the placements as
    // they stand from then on.
    for (auto* d : db.project->GetCachedDevicePlacementList()->As<Cls_DuvDevicePlacement>())
      if (auto* s = dynamic_cast<Cls_DuvOutPlacement*>(d)) systems.Add(s);
  }
  // Empties the list while db is still alive; the fixture's members are destroyed only after
  // TearDown.
  void TearDown() override { systems.Clear(); }

  QString Text(const ProjectReport::SContents& c) {
    QStringList lines;
    CTStringsOutput out(&lines);
    DiagramReport::SSampleCanvas sample;
    sample.device = &device;
    ProjectReport::Write(*db.project, out, systems, IndoorListRows(*db.project, false), sample, c);
    return lines.join(QLatin1Char('\n'));
  }
};

TEST_F(ProjectReportText, SectionsInTheirOrder) {
  ProjectReport::SContents c;
  c.materialList = c.indoorDetails = c.outdoorDetails = c.piping = c.wiring = c.deviceOptions =
      true;
  c.date = QDate(2026, 12, 19);
  const QString text = Text(c);
  const QStringList order = {"Produced on",
                             "Project name",
                             "Corner offices",
                             "Project address",
                             "Portside",
                             "Client name",
                             "Selection parameters of the indoor units",
                             "Selection parameters of the outdoor units",
                             "Only the data published in the data book",
                             "Material List",
                             "Indoor Unit Details",
                             "Outdoor Unit Details",
                             "Piping Diagrams",
                             "Wiring Diagrams",
                             "Device Options"};
  qsizetype at = 0;
  for (const QString& s : order) {
    // Each search starts where the previous match ended, so an earlier occurrence cannot satisfy a
    // later entry: if "Project name" is found at 100, its 12 characters move the start to 112, and
    // "Corner offices" has to follow from there, whatever the title holds.
    const qsizetype found = text.indexOf(s, at);
    ASSERT_GE(found, 0) << s.toStdString() << " missing or out of order";
    at = found + s.size();
  }
  // An empty reference writes no row.
  EXPECT_FALSE(text.contains(QLatin1String("Reference")));
}

TEST_F(ProjectReportText, OnlyTheSectionsAsked) {
  ProjectReport::SContents c;
  c.piping = true;
  const QString text = Text(c);
  EXPECT_TRUE(text.contains(QLatin1String("Piping Diagrams")));
  // "Selection parameters" is the common start of the indoor and the outdoor heading, so one entry
  // rules out both.
  for (const char* absent : {"Material List", "Indoor Unit Details", "Wiring Diagrams",
                             "Device Options", "Selection parameters"})
    EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
  // This paragraph does not depend on the detail sections: it is there with piping alone.
  EXPECT_TRUE(text.contains(QLatin1String("Only the data published in the data book")));
  EXPECT_FALSE(ProjectReport::NeedsCompleteProject(c));
  c.deviceOptions = true;
  EXPECT_TRUE(ProjectReport::NeedsCompleteProject(c));
}

// The progress of a report: every step told before what it writes, the diagram sections
// system by system, as many steps as announced.
TEST_F(ProjectReportText, ProgressTellsEachStepBeforeItIsWritten) {
  struct LTSteps : CTReportProgress {
    const QStringList* lines = nullptr;
    // Starts at -1 so that a total that is never announced cannot match the expected count.
    int total = -1;
    std::vector<std::pair<QString, qsizetype>> steps;  // text, report length when told
    void SetTotalSteps(int n) override { total = n; }
    void StepStarted(const QString& szWhat) override {
      // The joined length serves as an offset into the final text, as long as lines only grows.
      // After "ab" and "cd" it is 5, and the next line starts at 6, behind the line break.
      steps.emplace_back(szWhat, lines->join(QLatin1Char('\n')).size());
    }
  } progress;
  QStringList lines;
  // Has to be set before Write, because StepStarted follows this pointer.
  progress.lines = &lines;
  CTStringsOutput out(&lines);
  DiagramReport::SSampleCanvas sample;
  sample.device = &device;
  ProjectReport::SContents c;
  c.materialList = c.indoorDetails = c.outdoorDetails = c.piping = c.wiring = c.deviceOptions =
      true;
  ProjectReport::Write(*db.project, out, systems, IndoorListRows(*db.project, false), sample, c,
                       &progress);
  const QString text = lines.join(QLatin1Char('\n'));

  ASSERT_EQ(systems.Count(), 2);
  // The first step carries the project's name. With two systems the list comes to 4 + 2 * 2 + 1 =
  // 9 steps, all piping steps before the first wiring step.
  QStringList expected = {"Corner offices", "Material List", "Indoor Unit Details",
                          "Outdoor Unit Details"};
  for (const char* section : {"Piping Diagrams", "Wiring Diagrams"})
    for (auto* s : systems.As<Cls_DuvOutPlacement>())
      expected << QLatin1String(section) + QLatin1Char('\n') + s->GetName();
  expected << QStringLiteral("Device Options");
  ASSERT_EQ(progress.total, expected.size());
  // Fatal on a mismatch, since the loop below indexes expected by the position in steps.
  ASSERT_EQ(progress.steps.size(), static_cast<size_t>(expected.size()));
  qsizetype previous = -1;
  for (size_t i = 0; i < progress.steps.size(); ++i) {
    const auto& [what, toldAt] = progress.steps[i];
    EXPECT_EQ(what, expected[static_cast<qsizetype>(i)]);
    // Equal offsets are allowed: two steps may be told with no text between them. The -1 lets the
    // first offset, 0, pass.
    EXPECT_GE(toldAt, previous);
    previous = toldAt;
    // What the step names is written after it was told: the section's heading, or the
    // system's own heading in a diagram section.
    const QString written =
        what.contains(QLatin1Char('\n')) ? what.section(QLatin1Char('\n'), 1) : what;
    // indexOf gives -1 when nothing is found from toldAt on, which is below any offset and fails
    // the check.
    EXPECT_GE(text.indexOf(written, toldAt), toldAt) << what.toStdString();
  }
  EXPECT_EQ(progress.steps.front().second, 0);  // before the title
}

// The drawings of every system: one piping and one wiring file each, under the title block,
// the piping drawing in world units with the branch-kit box below it.
TEST_F(ProjectReportText, EverySystemsDiagramsAsDrawingFiles) {
  // Becomes the start of the drawing file names. It is set here and not in SetUp because the
  // section order test needs an empty reference.
  db.project->SetProjectReference(QStringLiteral("P-12"));
  db.project->Update();
  QTemporaryDir dir;
  DxfExport::CTDxfFileNames names;
  DxfExport::SDxfExportResult result;
  DxfExport::SDxfSystemDrawings what;
  // The vertical option adds no file of its own; the count below stays at two per system.
  what.piping = what.wiring = what.vertical = true;
  DxfExport::SDxfFreeBoxes boxes;
  for (int i = 0; i < 3; ++i) boxes.title[i] = boxes.text[i] = QStringLiteral("<r-t>");
  boxes.title[1] = QStringLiteral("Notes");
  DxfExport::ExportSystemDiagrams(*db.project, systems, dir.path(), QStringLiteral("corner.nolra"),
                                  what, &DxfExport::TitleLogo(), boxes, names, result,
                                  QDate(2026, 12, 19));
  EXPECT_TRUE(result.failed.isEmpty());
  ASSERT_EQ(result.written.size(), 2 * systems.Count());
  QStringList files = QDir(dir.path()).entryList(QDir::Files);
  // Counting the directory as well as the result shows that no drawing overwrote another under the
  // same name.
  EXPECT_EQ(files.size(), 2 * systems.Count());
  const QString piping =
      dir.filePath(QStringLiteral("P-12_") + systems.ItemAs<Cls_DuvOutPlacement>(0)->GetName() +
                   QStringLiteral("_Piping.dxf"));
  QFile f(piping);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << piping.toStdString();
  const QByteArray content = f.readAll();
  // The search is case-sensitive, so "corner" has to come from the file name passed in, not from
  // "Corner offices".
  for (const char* text : {"AC1009", "Piping schematics", "Corner offices", "Notes", "corner"})
    EXPECT_TRUE(content.contains(text)) << text;
  bool skipped = false;
  const QString audit = report_test::RunEzdxf(piping, &skipped);
  // When the audit was skipped, the test rests on the checks above alone.
  if (!skipped) {
    EXPECT_TRUE(audit.contains(QLatin1String("errors=0"))) << audit.toStdString();
  }
}

TEST(ShapeFillForExport, TheUsersColourComesBackWhateverEndsTheExport) {
  CTDiagramOptions::SetDefaultValues();
  const int before = CTDiagramOptions::Values().clrShapeFill;
  try {
    DxfExport::CTShapeFillForExport fill(0xFFFFFF);
    EXPECT_EQ(CTDiagramOptions::Values().clrShapeFill, 0xFFFFFF);
    // Unwinding destroys fill before the handler is entered, so the colour is already back when it
    // is compared after the try block.
    throw std::runtime_error("export failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(CTDiagramOptions::Values().clrShapeFill, before);
}

}  // namespace
