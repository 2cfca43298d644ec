// One drawing exchange file per control group: its central control wiring under the title
// block, named after the group; a folder that cannot be written reports every file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "report/DxfExport.h"
#include "tests/control/ControlTestDb.h"

using namespace ctltest;

namespace {

// Builds a project with two control groups, CG/1 and CG:1, that use the same controller and have
// one system each as member, and exports the groups' wiring drawings from it. Each test makes its
// own project and temporary folder, then judges the export by the written and failed lists it
// fills and by what is found on disk.
struct GroupDrawings : ControlProject {
  GroupDrawings() {
    Labels();
    project->SetProjectReference(QStringLiteral("P-12"));
    project->SetClientName(QStringLiteral("Harbour Offices Ltd"));
    project->Update();
    auto* cc = Controller(QStringLiteral("CC"));
    Supply(cc, 0.2);
    cc->Update();
    auto* om = OutdoorModel(QStringLiteral("OX-8"));
    for (const char* name : {"CG/1", "CG:1"}) {
      auto* g = Group(QString::fromLatin1(name));
      Model(g, cc);
      auto* s = CCSystem(QString::fromLatin1(name) + QStringLiteral(" sys"), 3);
      s->SetDevice(om);
      s->Update();
      Member(g, s);
    }
  }
};

TEST(DxfGroupDrawings, OneFilePerGroupWithTheTitleBlock) {
  GroupDrawings p;
  QTemporaryDir dir;
  DxfExport::CTDxfFileNames names;
  DxfExport::SDxfExportResult result;
  DxfExport::ExportNewStyleCCWiring(*p.project, dir.path(), QStringLiteral("/x/corner.nolra"),
                                    &DxfExport::TitleLogo(), {}, names, result,
                                    QDate(2026, 12, 19));
  EXPECT_TRUE(result.failed.isEmpty());
  // "CG/1" and "CG:1" are made valid the same way: the second file gets its own name.
  ASSERT_EQ(result.written.size(), 2);
  // The first group keeps the plain name; the second gets _2 at the end, before the extension.
  EXPECT_EQ(QFileInfo(result.written[0]).fileName(),
            QStringLiteral("P-12_CG_1_Wiring Diagram.dxf"));
  EXPECT_EQ(QFileInfo(result.written[1]).fileName(),
            QStringLiteral("P-12_CG_1_Wiring Diagram_2.dxf"));
  QFile f(result.written[0]);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray content = f.readAll();
  // The line breaks on both sides make each text match a whole line, not part of a longer one. The
  // group keeps its slash here although the file name has CG_1.
  for (const char* text : {"Harbour Offices Ltd", "CG/1", "corner", "Drawing No", "CC"})
    EXPECT_TRUE(content.contains(QByteArray("\r\n") + text + "\r\n")) << text;
}

TEST(DxfGroupDrawings, AFolderThatCannotBeWrittenListsEveryFile) {
  GroupDrawings p;
  QTemporaryDir dir;
  DxfExport::CTDxfFileNames names;
  DxfExport::SDxfExportResult result;
  DxfExport::ExportNewStyleCCWiring(*p.project, dir.filePath(QStringLiteral("missing")), QString(),
                                    nullptr, {}, names, result);
  EXPECT_TRUE(result.written.isEmpty());
  EXPECT_EQ(result.failed.size(), 2);
  // The export neither creates the absent subfolder nor leaves files in its parent.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace
