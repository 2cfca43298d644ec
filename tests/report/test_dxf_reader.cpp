// The drawing files of the reports tab as a CAD office reads them: every system's piping and
// wiring drawing and the control group's wiring drawing of a project with two systems and
// one control group, audited and read back by an independent reader (ezdxf, run by
// data/check_dxf_drawing.py), with the title block measured at its constants and the free
// boxes where they belong. Skipped when the reader is not installed.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "base/MessageCatalogueData.h"
#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"
#include "catalog/OutdoorUnit.h"
#include "report/DocumentFile.h"
#include "report/DxfExport.h"
#include "report/DxfWriter.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/ReportedProject.h"

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

bool ReaderInstalled() {
  QProcess probe;
  probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
  return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit &&
         probe.exitCode() == 0;
}

QJsonArray Lines(const QStringList& lines) { return QJsonArray::fromStringList(lines); }

// What one file must hold: its kind ("piping", "wiring" or "group"), the value lines of the
// client, project and title blocks and the values of the three cells.
QJsonObject DrawingSpec(const QString& path, const char* kind, const QStringList& title,
                        const QDate& date) {
  QJsonObject cells;
  cells[QStringLiteral("Date")] = QLocale::system().toString(date, QLocale::ShortFormat);
  cells[QStringLiteral("Rev")] = QStringLiteral("B");
  cells[QStringLiteral("Drawing No")] = QStringLiteral("corner-offices");
  QJsonObject spec;
  spec[QStringLiteral("path")] = path;
  spec[QStringLiteral("kind")] = QString::fromLatin1(kind);
  spec[QStringLiteral("client")] =
      Lines({"Harbour Offices Ltd", "7 Dock Road", "Seaton", "North Shore"});
  spec[QStringLiteral("project")] = Lines({"Corner offices", "1 Quay Street", "Portside", ""});
  spec[QStringLiteral("title")] = Lines(title);
  spec[QStringLiteral("cells")] = cells;
  return spec;
}

// The title lines of a system's drawing: its model's family, series, the kind of schematics
// and the model's name.
QStringList SystemTitle(const Cls_DuvOutPlacement& s, bool bPiping) {
  const auto* model = dynamic_cast<const Cls_OutdoorUnit*>(s.GetCachedModel());
  if (!model) return {};
  return {Cls_OutdoorDevice::Family2Str(model->GetFamily()), model->GetSeries(),
          bPiping ? QStringLiteral("Piping schematics") : QStringLiteral("Wiring schematics"),
          model->GetName()};
}

// The straight lines of a written file, LINE entities and POLYLINE outlines alike, each as
// its corner points in drawing units.
std::vector<std::vector<QPointF>> Strokes(const QByteArray& file) {
  const QList<QByteArray> lines = file.split('\n');
  std::vector<std::vector<QPointF>> out;
  QByteArray kind;
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const int code = lines[i].trimmed().toInt();
    const QByteArray value = lines[i + 1].trimmed();
    if (code == 0) {
      if (value == "LINE" || value == "POLYLINE") out.emplace_back();
      kind = value;
      continue;
    }
    if (kind != "LINE" && kind != "POLYLINE" && kind != "VERTEX") continue;
    if (out.empty() || kind == "POLYLINE") continue;  // the polyline's own base point
    if (code == 10 || code == 11) out.back().push_back(QPointF(value.toDouble(), 0));
    if ((code == 20 || code == 21) && !out.back().empty()) out.back().back().setY(value.toDouble());
  }
  return out;
}

// A drawing made at scale 1 (the wiring drawings) gets its title block at the block's
// measures, half units included; the boxes' outlines run to their corners; the caller's
// canvas is as it was.
TEST(DxfTitleBlockMeasures, HalfUnitsAndWholeFramesOnADrawingAtScaleOne) {
  static const bool registered = [] {
    RegisterMessageCatalogues();
    return true;
  }();
  (void)registered;
  DxfExport::SDxfTitleBlock block;
  block.client = QStringLiteral("Harbour Offices Ltd");
  block.titleLines << QStringLiteral("Control group 1");
  DxfExport::SDxfFreeBoxes boxes;
  boxes.title[0] = QStringLiteral("Notes");
  constexpr double H = 300, E = 9, B = 13.5 * E;
  CTDrawingRecorder recorder(QSize(800, int(H)));
  {
    QPainter p(&recorder);
    CTVirtualCanvas vc(&p);
    vc.Font() = QFont(QStringLiteral("DejaVu Sans"));
    vc.Font().setPixelSize(9);
    vc.Pen().Color = Qt::red;
    DxfExport::AddDXFInfoBoxes(vc, block, 400, 100, false, nullptr, boxes);
    EXPECT_EQ(vc.GetScaleX(), 1.0);
    EXPECT_EQ(vc.GetScaleY(), 1.0);
    EXPECT_EQ(vc.Font().pixelSize(), 9);
    EXPECT_EQ(vc.Pen().Color, QColor(Qt::red));
    EXPECT_TRUE(p.transform().isIdentity());
  }
  const std::vector<std::vector<QPointF>> strokes =
      Strokes(DxfWriter::Write(recorder.TakeDrawing()));
  // Points as the drawing was made, y down.
  auto has = [&](std::vector<QPointF> expected) {
    for (QPointF& q : expected) q.setY(H - q.y());
    return std::any_of(strokes.begin(), strokes.end(), [&](const std::vector<QPointF>& s) {
      if (s.size() != expected.size()) return false;
      for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i].x() - expected[i].x()) > 1e-6 ||
            std::abs(s[i].y() - expected[i].y()) > 1e-6)
          return false;
      return true;
    });
  };
  const struct {
    const char* what;
    std::vector<QPointF> points;
  } cases[] = {
      {"line at 4.5 E", {{0, 4.5 * E}, {140, 4.5 * E}}},
      {"line at 9 E", {{0, 9 * E}, {350, 9 * E}}},
      {"vertical at 140", {{140, 0}, {140, B}}},
      {"vertical at 210", {{210, 9 * E}, {210, B}}},
      {"vertical at 280", {{280, 9 * E}, {280, B}}},
      {"frame 350 x B", {{0, 0}, {350, 0}, {350, B}, {0, B}}},
      {"first free box", {{350 + E, 0}, {350 + E + 175, 0}, {350 + E + 175, B}, {350 + E, B}}},
  };
  for (const auto& c : cases) EXPECT_TRUE(has(c.points)) << c.what;
}

TEST(DxfReader, EveryDrawingOfTheProjectReadsBackWithItsTitleBlock) {
  if (!ReaderInstalled())
    GTEST_SKIP() << "python3-ezdxf is not installed: the drawing files were not read back";
  reportedtest::ReportedProject p;
  ASSERT_TRUE(p.Ready());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDate date(2026, 12, 19);

  // The first box without title, its text typed with both kinds of line break and a
  // control character; the second with a title only; the third with both.
  DxfExport::SDxfFreeBoxes boxes;
  boxes.title[0] = QStringLiteral("<r-t>");
  boxes.text[0] = QStringLiteral("First line\nSecond\u0007 line\r\nThird line");
  boxes.title[1] = QStringLiteral("Notes");
  boxes.text[1] = QStringLiteral("<r-t>");
  boxes.title[2] = QStringLiteral("Approval");
  boxes.text[2] = QStringLiteral("Signed off\nChecked by");

  DxfExport::CTDxfFileNames names;
  DxfExport::SDxfExportResult result;
  DxfExport::SDxfSystemDrawings what;
  what.piping = what.wiring = true;
  DxfExport::ExportSystemDiagrams(*p.project, p.systems, dir.path(),
                                  reportedtest::ReportedProject::kProjectFile, what,
                                  &DxfExport::TitleLogo(), boxes, names, result, date);
  DxfExport::ExportNewStyleCCWiring(*p.project, dir.path(),
                                    reportedtest::ReportedProject::kProjectFile,
                                    &DxfExport::TitleLogo(), boxes, names, result, date);
  EXPECT_TRUE(result.failed.isEmpty()) << result.failed.join(u' ').toStdString();

  QJsonArray files;
  for (auto* s : p.systems.As<Cls_DuvOutPlacement>()) {
    const QString prefix = dir.filePath(QStringLiteral("P-12_") + s->GetName());
    files << DrawingSpec(prefix + QStringLiteral("_Piping_B.dxf"), "piping", SystemTitle(*s, true),
                         date)
          << DrawingSpec(prefix + QStringLiteral("_Wiring_B.dxf"), "wiring", SystemTitle(*s, false),
                         date);
  }
  files << DrawingSpec(dir.filePath(QStringLiteral("P-12_Control group 1_Wiring Diagram_B.dxf")),
                       "group", {QStringLiteral("Control group 1")}, date);
  // Exactly these files, each where the export said it wrote it.
  QStringList expected, written;
  for (const QJsonValue& f : files) expected << f.toObject()[QStringLiteral("path")].toString();
  for (const QString& f : result.written) written << QFileInfo(f).absoluteFilePath();
  expected.sort();
  written.sort();
  EXPECT_EQ(written, expected);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), expected.size());

  QJsonObject spec;
  spec[QStringLiteral("files")] = files;
  spec[QStringLiteral("boxes")] =
      QJsonArray{Lines({"First line", "Second line", "Third line"}), Lines({"Notes"}),
                 Lines({"Approval", "Signed off", "Checked by"})};
  const QString specFile = dir.filePath(QStringLiteral("spec.json"));
  ASSERT_TRUE(WriteDocumentFile(specFile, QJsonDocument(spec).toJson()));

  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  check.start(kPython,
              {report_test::DataDir() + QStringLiteral("/check_dxf_drawing.py"), specFile});
  ASSERT_TRUE(check.waitForFinished(300000)) << "the reader did not finish";
  const QString out = QString::fromUtf8(check.readAll());
  EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(check.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("verdict: %1 files, 0 with faults").arg(files.size())))
      << out.toStdString();
}

}  // namespace
