// The drawing exchange files: names, the writer's entities and encoding, the title block, and
// the files read back by an independent reader (ezdxf, when installed).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <vector>

#include "base/MessageCatalogueData.h"
#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"
#include "report/DocumentFile.h"
#include "report/DxfExport.h"
#include "report/DxfWriter.h"
#include "tests/report/ReportTestSupport.h"

namespace {

// The title block's labels come from the program's messages.
void Messages() {
  // A static local is initialised on the first call, so the catalogues are registered once however
  // many tests call this.
  static const bool registered = [] {
    RegisterMessageCatalogues();
    return true;
  }();
  (void)registered;
}

// One entity of a written file: its kind and its groups in order.
struct SEntity {
  QByteArray kind;
  // A list and not a map: a code may occur more than once in an entity, and the order tells the
  // occurrences apart.
  std::vector<std::pair<int, QByteArray>> groups;
  // nth counts from 0 and goes down only on a group whose code matches, because && stops before it
  // otherwise. Value(10, 1) thus passes the first group 10 and returns the second. With too few
  // matches the result is empty.
  QByteArray Value(int code, int nth = 0) const {
    for (const auto& [c, v] : groups)
      if (c == code && nth-- == 0) return v;
    return {};
  }
  double Number(int code, int nth = 0) const { return Value(code, nth).toDouble(); }
};

// The entities of the ENTITIES section (vertices and sequence ends left out).
std::vector<SEntity> Entities(const QByteArray& file) {
  const QList<QByteArray> lines = file.split('\n');
  std::vector<std::pair<int, QByteArray>> pairs;
  // Lines come in pairs, a group code and then its value. The bound drops a last line without a
  // partner, such as the empty piece after the final line end. The code may be padded and is
  // trimmed; the value loses just its carriage returns, so that blanks in a text survive.
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
    pairs.emplace_back(lines[i].trimmed().toInt(), QByteArray(lines[i + 1]).replace('\r', ""));
  std::vector<SEntity> out;
  bool inEntities = false;
  for (const auto& [code, value] : pairs) {
    if (code == 2 && value == "ENTITIES") {
      inEntities = true;
      continue;
    }
    if (!inEntities) continue;
    if (code == 0 && value == "ENDSEC") break;
    if (code == 0) {
      // Only the marker is dropped. The groups after it still go to out.back(), the POLYLINE
      // before it, so a polyline's later groups 10 and 20 are those of its vertices.
      if (value == "VERTEX" || value == "SEQEND") continue;
      out.push_back({value, {}});
    } else if (!out.empty()) {
      out.back().groups.emplace_back(code, value);
    }
  }
  return out;
}

int Count(const std::vector<SEntity>& es, const char* szKind) {
  return static_cast<int>(
      std::count_if(es.begin(), es.end(), [&](const SEntity& e) { return e.kind == szKind; }));
}

CTRecordedDrawing Record(QSize size, const std::function<void(QPainter&)>& draw) {
  CTDrawingRecorder recorder(size);
  {
    // The painter must be finished before the drawing is taken; the end of this scope destroys it
    // and so ends the painting.
    QPainter p(&recorder);
    draw(p);
  }
  return recorder.TakeDrawing();
}

TEST(DxfFileName, ReferenceObjectTypeAndRevision) {
  using DxfExport::DXFFileName;
  const QString sys = QStringLiteral("Sys 1"), buero = QStringLiteral("B\u00fcro"),
                group = QStringLiteral("Floor 1/2"), ctl = QStringLiteral("A\tB");
  struct Case {
    const char* ref;
    const QString* object;
    const char *type, *rev, *expected;
  } cases[] = {
      {"P-12", &sys, "Piping", "B", "/out/P-12_Sys 1_Piping_B.dxf"},
      {"  ", &sys, "Wiring", " ", "/out/Sys 1_Wiring.dxf"},
      {"", nullptr, "Wiring Diagram", "", "/out/Wiring Diagram.dxf"},
      {"", &buero, "Piping", "", "/out/B_ro_Piping.dxf"},
      {"R", &group, "Wiring Diagram", "", "/out/R_Floor 1_2_Wiring Diagram.dxf"},
      {"x:y", &ctl, "Piping", "1", "/out/x_y_A_B_Piping_1.dxf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DXFFileName(QString::fromUtf8(c.ref), c.object, QStringLiteral("/out"),
                          QString::fromUtf8(c.type), QString::fromUtf8(c.rev)),
              QString::fromUtf8(c.expected))
        << c.expected;
  // Characters beyond the first 256 codes stay (the file system takes them).
  EXPECT_EQ(DxfExport::MakeValidFileName(QStringLiteral("\u4e2d\u00a0?")),
            QStringLiteral("\u4e2d__"));
}

TEST(DxfFileName, NamesOfOneExportStayUniqueAndShort) {
  DxfExport::CTDxfFileNames names;
  const QString a = DxfExport::DXFFileName(QString(), nullptr, QStringLiteral("/out"),
                                           QStringLiteral("A/B"), QString());
  const QString b = DxfExport::DXFFileName(QString(), nullptr, QStringLiteral("/out"),
                                           QStringLiteral("A:B"), QString());
  EXPECT_EQ(a, b);  // both made valid the same way
  EXPECT_EQ(names.Claim(a), QStringLiteral("/out/A_B.dxf"));
  EXPECT_EQ(names.Claim(b), QStringLiteral("/out/A_B_2.dxf"));
  // Names are compared without case: a_b meets A_B, and _2 is taken as well, so this one gets _3
  // and keeps its own spelling.
  EXPECT_EQ(names.Claim(QStringLiteral("/out/a_b.dxf")), QStringLiteral("/out/a_b_3.dxf"));
  const QString longName =
      QStringLiteral("/out/") + QString(300, QChar(0x00e9)) + QStringLiteral(".dxf");
  const QString first = names.Claim(longName), second = names.Claim(longName);
  EXPECT_NE(first, second);
  for (const QString& n : {first, second}) {
    EXPECT_LE(QFileInfo(n).fileName().toUtf8().size(), 255);
    EXPECT_TRUE(n.endsWith(QLatin1String(".dxf")));
  }
  // The number must survive the shortening; cutting after it was added could make both names equal
  // again.
  EXPECT_TRUE(second.endsWith(QLatin1String("_2.dxf")));
}

TEST(DxfWriter, EntitiesColoursAndTexts) {
  // The height of 100 matters to the checks, as y is flipped against it: the line at 0 comes out
  // at 100 and the text at 95 comes out at 5.
  const CTRecordedDrawing drawing = Record(QSize(200, 100), [](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(0, 0), QPointF(10, 0));
    p.setPen(QPen(QColor(255, 0, 0), 1, Qt::DashLine));
    p.drawLine(QPointF(0, 10), QPointF(50, 10));
    p.setPen(QPen(Qt::black));
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(QRectF(20, 20, 30, 10));  // one SOLID and a closed polyline
    const QPolygonF hexagon({{100, 50}, {110, 45}, {120, 50}, {120, 60}, {110, 65}, {100, 60}});
    p.drawPolygon(hexagon);  // four triangles
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(150, 10, 40, 20));
    QPainterPath curve;
    curve.moveTo(10, 80);
    curve.cubicTo(30, 60, 50, 100, 70, 80);
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(0, 0, 200, 100));  // an extent mark: no pen, no brush, nothing written
    p.setPen(QPen(Qt::black));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QPointF(5, 95), QStringLiteral("B\u00fcro \u20ac \u4e2d\u0007"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    p.drawImage(QRectF(160, 60, 20, 20), img);
  });
  const QByteArray file = DxfWriter::Write(drawing);
  EXPECT_TRUE(file.contains("AC1009"));
  EXPECT_TRUE(file.contains("ANSI_1252"));
  const std::vector<SEntity> es = Entities(file);
  EXPECT_EQ(Count(es, "LINE"), 2);
  // The rectangle's four corners fit one SOLID, and the hexagon takes 6 - 2 = 4 triangles.
  EXPECT_EQ(Count(es, "SOLID"), 5);
  // The text runs in two fonts (the ideograph from a fallback font): two texts.
  EXPECT_EQ(Count(es, "TEXT"), 2);
  // The outlines of the rectangle, the hexagon, the ellipse and the curve, and the picture's
  // frame.
  EXPECT_EQ(Count(es, "POLYLINE"), 5);
  // y points up: the first line lies at the drawing's top.
  ASSERT_FALSE(es.empty());
  // Entities keep the order of drawing, so front() is the solid line and es[1] the dashed one.
  // Groups 10 and 20 are the start of a line, 11 and 21 its end, 6 the line type and 62 the colour
  // index.
  const SEntity& first = es.front();
  EXPECT_EQ(first.kind, "LINE");
  EXPECT_DOUBLE_EQ(first.Number(20), 100);
  EXPECT_DOUBLE_EQ(first.Number(11), 10);
  EXPECT_EQ(first.Value(62), "7");  // black is the contrast colour
  const SEntity& dashed = es[1];
  EXPECT_EQ(dashed.Value(6), "DASHED");
  EXPECT_EQ(dashed.Value(62), "1");
  const auto text =
      std::find_if(es.begin(), es.end(), [](const SEntity& e) { return e.kind == "TEXT"; });
  ASSERT_NE(text, es.end());
  QByteArray all;
  for (const SEntity& e : es)
    if (e.kind == "TEXT") all += e.Value(1);
  EXPECT_EQ(all, QByteArray("B\xFCro \x80 \\U+4E2D"));
  EXPECT_NEAR(text->Number(20), 5, 1e-9);
  EXPECT_NEAR(text->Number(40), 7, 1e-9);
}

TEST(DxfWriter, ColoursAreTheNearestIndexedOnes) {
  using DxfWriter::NearestColorIndex;
  // Index 7 goes to black and near-black, so white needs another one and gets 255.
  EXPECT_EQ(NearestColorIndex(Qt::black), 7);
  EXPECT_EQ(NearestColorIndex(QColor(10, 10, 10)), 7);
  EXPECT_EQ(NearestColorIndex(Qt::white), 255);
  EXPECT_EQ(NearestColorIndex(QColor(255, 0, 0)), 1);
  EXPECT_EQ(NearestColorIndex(QColor(0, 0, 255)), 5);
  EXPECT_EQ(NearestColorIndex(QColor(128, 128, 128)), 8);
  EXPECT_EQ(NearestColorIndex(QColor(192, 192, 192)), 9);
}

TEST(DxfWriter, ADrawingAtConversionScaleIsWrittenInWorldUnits) {
  const CTRecordedDrawing drawing = Record(QSize(1000, 500), [](QPainter& p) {
    p.setPen(QPen(Qt::black));
    p.drawLine(QPointF(100, 500), QPointF(600, 500));
  });
  // Ten pixels make one unit: x 100 and 600 become 10 and 60, and y becomes (500 - 500) / 10 = 0.
  const std::vector<SEntity> es = Entities(DxfWriter::Write(drawing, 10));
  ASSERT_EQ(es.size(), 1u);
  EXPECT_DOUBLE_EQ(es[0].Number(10), 10);
  EXPECT_DOUBLE_EQ(es[0].Number(11), 60);
  EXPECT_DOUBLE_EQ(es[0].Number(20), 0);
}

// The numbers of a file read as the program's other number texts: four decimals, a half
// rounded away from zero, no trailing zeros; the writer forms them without QString.
TEST(DxfWriter, NumbersAsTheProgramsFourDecimalTexts) {
  // Below 1e-9 a value counts as zero and loses its sign, whereas -1e-5 merely rounds to zero and
  // keeps it, hence "-0". 0.03125 is exact in binary, a true half at the fourth decimal, and goes
  // to 0.0313. Infinity and not-a-number are written as 0, so the text stays a number.
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},
               {1e-10, "0"},
               {-1e-10, "0"},
               {-1e-5, "-0"},
               {3, "3"},
               {12.5, "12.5"},
               {-0.25, "-0.25"},
               {0.03125, "0.0313"},
               {-0.03125, "-0.0313"},
               {100.96875, "100.9688"},
               {2.00004, "2"},
               {1387.64701, "1387.647"},
               {std::numeric_limits<double>::infinity(), "0"},
               {std::nan(""), "0"}};
  for (const auto& c : cases) EXPECT_EQ(DxfWriter::NumberText(c.value), c.text) << c.value;
  // Against the formatting of QString over ordinary coordinates and every 32nd (the
  // half-way cases).
  auto reference = [](double v) {
    QString s = QString::number(std::abs(v) < 1e-9 ? 0.0 : v, 'f', 4);
    // Testing for the point keeps whole numbers whole: 100.0000 loses its zeros and the point and
    // then stops at 100 rather than 1.
    while (s.contains(QLatin1Char('.')) &&
           (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
      s.chop(1);
    return s.toStdString();
  };
  // For odd i, i / 32 has five decimals ending in 5. The other three series add values near a
  // half, endless fractions and very small numbers.
  for (int i = -20000; i <= 20000; ++i)
    for (double v : {i / 32.0, i * 0.7318 + 0.00005, i / 3.0, i * 1e-5})
      ASSERT_EQ(DxfWriter::NumberText(v), reference(v)) << v;
}

// A filled ellipse becomes SOLID triangles that cover it exactly once.
TEST(DxfWriter, FilledShapesAreCoveredByTheirTriangles) {
  const CTRecordedDrawing drawing = Record(QSize(200, 200), [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawEllipse(QRectF(40, 40, 3, 3));
    // A five-pointed star drawn in one stroke (every corner turns the same way, but it is
    // not convex) and an L shape.
    QPolygonF star;
    for (int i = 0; i < 5; ++i) {
      const double a = M_PI / 2 + i * 4 * M_PI / 5;
      star << QPointF(100 + 50 * std::cos(a), 100 + 50 * std::sin(a));
    }
    p.drawPolygon(star);
    p.drawPolygon(QPolygonF({{10, 150}, {40, 150}, {40, 160}, {20, 160}, {20, 190}, {10, 190}}));
  });
  const std::vector<SEntity> es = Entities(DxfWriter::Write(drawing));
  // Half the cross product of two sides, from the first three corners; the fourth corner isn't
  // looked at, so the result holds for triangles.
  auto area = [](const SEntity& e) {
    const double x1 = e.Number(10), y1 = e.Number(20), x2 = e.Number(11), y2 = e.Number(21),
                 x3 = e.Number(12), y3 = e.Number(22);
    return std::abs((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1)) / 2;
  };
  double ellipse = 0, star = 0, ell = 0;
  int ellipseParts = 0;
  for (const SEntity& e : es) {
    ASSERT_EQ(e.kind, "SOLID");
    const double cx = e.Number(10);
    // The first corner tells the shapes apart. The ellipse lies at x 40 to 43 and, flipped in a
    // height of 200, y 157 to 160; the L at x 10 to 40 and y 10 to 50; the star starts at about x
    // 52.
    if (cx < 45 && e.Number(20) > 150) {
      ellipse += area(e);
      ++ellipseParts;
    } else if (cx < 45) {
      ell += area(e);
    } else {
      star += area(e);
    }
  }
  EXPECT_EQ(ellipseParts, 62);  // 64 corners
  // The area expected is that of the 64-cornered polygon, about 7.057, not the circle's 7.069, and
  // the tolerance tells them apart. A gap or an overlap would change the sum.
  EXPECT_NEAR(ellipse, 64 / 2.0 * 1.5 * 1.5 * std::sin(2 * M_PI / 64), 1e-3);
  EXPECT_NEAR(ell, 30 * 10 + 10 * 30, 1e-9);
  EXPECT_GT(star, 0);
}

TEST(DocumentFileBytes, SavingNeverLeavesAHalfFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.dxf"));
  ASSERT_TRUE(WriteDocumentFile(file, "old"));
  EXPECT_TRUE(WriteDocumentFile(file, "new"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "new");
  // The folder doesn't exist, so the call has to report failure. The listing after it shows that
  // neither the replacement nor this attempt left a second file behind.
  EXPECT_FALSE(WriteDocumentFile(dir.filePath(QStringLiteral("missing/b.dxf")), "x"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.dxf")});
}

// Files written on worker threads are listed in the order they were added, each with its own
// drawing, whichever finishes first.
TEST(DxfFileQueue, FilesAreListedInTheOrderTheyWereAdded) {
  QTemporaryDir dir;
  DxfExport::SDxfExportResult result;
  QStringList written, failed;
  std::vector<int> lines;
  {
    DxfExport::CTDxfFileQueue files(3);
    for (int i = 0; i < 12; ++i) {
      // Numbers 1, 4, 7 and 10 go to a folder that isn't there, so four files fail among eight
      // that succeed.
      const bool unwritable = i % 3 == 1;
      const QString name = QStringLiteral("%1.dxf").arg(i);
      const QString file =
          unwritable ? dir.filePath(QStringLiteral("missing/") + name) : dir.filePath(name);
      (unwritable ? failed : written) << file;
      // The first files are the largest, so that later ones are done before them.
      const int count = (12 - i) * 2000;
      // Kept for writable files alone, so that its index runs in step with result.written when the
      // counts are compared below.
      if (!unwritable) lines.push_back(count);
      files.Add(file,
                Record(QSize(100, 100),
                       [count](QPainter& p) {
                         p.setPen(QPen(Qt::black));
                         for (int k = 0; k < count; ++k)
                           p.drawLine(QPointF(0, k % 100), QPointF(50, 0));
                       }),
                10);
    }
    files.Finish(result);
  }
  EXPECT_EQ(result.written, written);
  EXPECT_EQ(result.failed, failed);
  ASSERT_EQ(result.written.size(), static_cast<qsizetype>(lines.size()));
  for (qsizetype i = 0; i < result.written.size(); ++i) {
    QFile f(result.written[i]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<SEntity> es = Entities(f.readAll());
    EXPECT_EQ(Count(es, "LINE"), lines[static_cast<std::size_t>(i)]) << i;
    ASSERT_FALSE(es.empty());
    EXPECT_DOUBLE_EQ(es.front().Number(11), 5);  // at one unit per ten pixels
  }
}

// The title block of a wiring drawing at the constants of the drawing office's frame.
TEST(DxfTitleBlock, FrameLabelsAndFreeBoxes) {
  // The labels looked for below, such as Client and Drawing No, come from the catalogues, so these
  // must be registered before the block is drawn.
  Messages();
  DxfExport::SDxfTitleBlock block;
  block.client = QStringLiteral("Harbour Offices Ltd");
  block.clientAddress = QStringLiteral("1 Quay Street\nPortside");
  block.project = QStringLiteral("Corner offices");
  block.revision = QStringLiteral("B");
  block.drawingNo = QStringLiteral("corner");
  block.date = QStringLiteral("19/12/2026");
  block.titleLines << QStringLiteral("Heat pump") << QStringLiteral("AR4")
                   << QStringLiteral("Wiring schematics") << QStringLiteral("AR4-10");
  DxfExport::SDxfFreeBoxes boxes;
  boxes.title[0] = QStringLiteral("<r-t>");
  boxes.text[0] = QStringLiteral("First line\r\nSecond\u0001 line");
  boxes.title[1] = QStringLiteral("Notes");  // below piping drawings only
  double E = 0, B = 0;
  const CTRecordedDrawing drawing = Record(QSize(800, 300), [&](QPainter& p) {
    CTVirtualCanvas vc(&p);
    vc.Font() = QFont(QStringLiteral("DejaVu Sans"));
    vc.Font().setPixelSize(9);
    // The sizes follow from the canvas font, so it is set first: 9 pixels give an element height
    // of 9 and a box height of 13.5 * 9 = 121.5. Both are carried out by reference for the checks.
    const DxfExport::SDxfBoxMetrics m = DxfExport::CalcDXFTextBoxSizes(vc);
    E = m.elemH;
    B = m.boxH;
    DxfExport::AddDXFInfoBoxes(vc, block, 400, 100, false, nullptr, boxes);
  });
  EXPECT_DOUBLE_EQ(E, 9);
  EXPECT_DOUBLE_EQ(B, 13.5 * 9);
  const std::vector<SEntity> es = Entities(DxfWriter::Write(drawing));
  std::vector<QByteArray> texts;
  for (const SEntity& e : es)
    if (e.kind == "TEXT") texts.push_back(e.Value(1));
  for (const char* t : {"Client", "Project", "Title", "Date", "Rev", "Drawing No",
                        "Harbour Offices Ltd", "1 Quay Street", "Portside", "Wiring schematics",
                        "AR4-10", "corner", "19/12/2026", "First line", "Second line"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), QByteArray(t)), texts.end()) << t;
  EXPECT_EQ(std::find(texts.begin(), texts.end(), QByteArray("Notes")), texts.end());
  // The frame's horizontal lines at 4.5 E and 9 E, the cells' verticals at 140, 210, 280.
  const double H = 300;
  // Turns the canvas's y into the file's by H - y and allows about one pixel of rounding on each
  // coordinate. The direction counts: a line written from its other end isn't found.
  auto hasLine = [&](double x1, double y1, double x2, double y2) {
    return std::any_of(es.begin(), es.end(), [&](const SEntity& e) {
      return e.kind == "LINE" && std::abs(e.Number(10) - x1) < 1.01 &&
             std::abs(e.Number(20) - (H - y1)) < 1.01 && std::abs(e.Number(11) - x2) < 1.01 &&
             std::abs(e.Number(21) - (H - y2)) < 1.01;
    });
  };
  // With E at 9, 4.5 E is 40.5 on the canvas and 259.5 in the file, and 9 E is 81 and 219.
  EXPECT_TRUE(hasLine(0, 4.5 * E, 140, 4.5 * E));
  EXPECT_TRUE(hasLine(0, 9 * E, 350, 9 * E));
  EXPECT_TRUE(hasLine(140, 0, 140, B));
  EXPECT_TRUE(hasLine(210, 9 * E, 210, B));
  EXPECT_TRUE(hasLine(280, 9 * E, 280, B));
}

TEST(DxfWriter, AnIndependentReaderAuditsTheFileWithoutError) {
  const CTRecordedDrawing drawing = Record(QSize(600, 400), [](QPainter& p) {
    CTVirtualCanvas vc(&p);
    vc.Font() = QFont(QStringLiteral("DejaVu Sans"));
    vc.Font().setPixelSize(9);
    DxfExport::SDxfTitleBlock block;
    block.client = QStringLiteral("Caf\u00e9 \u4e2d");
    block.titleLines << QStringLiteral("Centralized Controllers");
    DxfExport::SDxfFreeBoxes boxes;
    boxes.title[1] = QStringLiteral("Remarks");
    boxes.text[1] = QStringLiteral("Line 1\nLine 2");
    vc.SetOffsetY(140);
    vc.Brush().Style = Qt::SolidPattern;
    vc.Brush().Color = QColor(230, 230, 200);
    vc.DrawEllipse(20, 20, 80, 60);
    vc.DrawRectangle(100, 20, 200, 60);
    // With true in the fifth place the second free box is drawn, so "Remarks" must be read back;
    // the test before passes false and finds that box's title missing.
    DxfExport::AddDXFInfoBoxes(vc, block, 300, 100, true, &DxfExport::TitleLogo(), boxes);
  });
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("check.dxf"));
  ASSERT_TRUE(WriteDocumentFile(file, DxfWriter::Write(drawing)));
  bool skipped = false;
  const QString out = report_test::RunEzdxf(file, &skipped);
  // Skipping ends the test here, so the checks on the pictures at its end don't run without the
  // reader either.
  if (skipped) GTEST_SKIP() << "python3-ezdxf is not installed: the file was not read back";
  EXPECT_TRUE(out.contains(QLatin1String("errors=0"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QLatin1String("version=AC1009"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("text=Caf\u00e9"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("text=\u4e2d"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QLatin1String("text=Remarks"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QLatin1String("text=Line 2"))) << out.toStdString();
  // The vector pictures were there to be written.
  EXPECT_FALSE(DxfExport::TitleLogo().IsEmpty());
  EXPECT_FALSE(DxfExport::BranchKitPicture().IsEmpty());
}

}  // namespace
