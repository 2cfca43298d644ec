// The diagrams of the report on a project of the sample catalogue: a heat pump of three modules
// cut into sub-diagrams, with indoor units behind expansion-valve boxes and Rux devices, in a
// control group; a heat-recovery system with a single and a four-port BS box; a heating-only
// system without boxes. The picture scales, the parts and their order on the recorded
// drawings, the box list and legends, the wiring pictures and notes, and the sections written
// as text and as RTF opened in the word processor.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <optional>

#include "base/DiagramZoom.h"
#include "catalog/BSBox.h"
#include "catalog/DeviceOption.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "control/ControlRecords.h"
#include "control/WiringDiagram.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingLayout.h"
#include "project/BSBPlacement.h"
#include "report/DiagramReport.h"
#include "report/RTFOutput.h"
#include "report/StringsOutput.h"
#include "tests/report/MaterialSample.h"
#include "tests/report/ReportTestSupport.h"

namespace {

using DiagramReport::SSampleCanvas;
using matsample::SampleProject;

QFont SampleFont() {
  static const bool loaded = [] {
    QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    return true;
  }();
  (void)loaded;
  return QFont(QStringLiteral("DejaVu Sans"), 8);
}

// What the sections put into a document, in order: headings, tables, pictures, pages.
struct CLoggingOutput : CTStringsOutput {
  explicit CLoggingOutput(QStringList* lines) : CTStringsOutput(lines) {}
  void PutHeading(TDocFontRole nFont, const QString& sz, bool bIndex) override {
    log << QStringLiteral("H%1 %2").arg(static_cast<int>(nFont) - 1).arg(sz);
    CTStringsOutput::PutHeading(nFont, sz, bIndex);
  }
  void PutDocTable(CTDocTable& t) override {
    QString rows;
    for (int r = 0; r < t.GetNbRows(); ++r)
      rows += (r ? QStringLiteral("|") : QString()) + t.GetText(0, r) + u' ' + t.GetText(1, r);
    log << QStringLiteral("T ") + rows;
    CTStringsOutput::PutDocTable(t);
  }
  void PutGraphic(double s, const CTDocGraphic* g, bool b) override {
    log << QStringLiteral("P");
    pictures.push_back({s, g && g->Drawing() ? *g->Drawing() : CTRecordedDrawing()});
    CTStringsOutput::PutGraphic(s, g, b);
  }
  void NewPage() override {
    log << QStringLiteral("page");
    CTStringsOutput::NewPage();
  }
  struct Picture {
    double scale;
    CTRecordedDrawing drawing;
  };
  QStringList log;
  std::vector<Picture> pictures;
};

QStringList Texts(const CTRecordedDrawing& d) {
  QStringList out;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Text) out << it.text;
  return out;
}

// Where a text is drawn (device position of its base line), or nothing.
std::optional<QPointF> TextAt(const CTRecordedDrawing& d, const QString& sz) {
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Text && it.text == sz)
      return d.StateOf(it).transform.map(it.position);
  return std::nullopt;
}

class DiagramReports : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(p.connected);
    ASSERT_TRUE(p.cached);
    sample.font = SampleFont();
    // Heat pump: two cassettes, two wall units behind expansion-valve boxes, two Rux devices.
    hp = p.System(QStringLiteral("HP1"), p.Outdoor("AX4-36"));
    for (const char* sz : {"CSA80", "WMA50", "CSA80", "WMA50"}) {
      hpUnits.push_back(p.Indoor(sz, hp));
      hpUnits.back()->SetName(QStringLiteral("Unit %1").arg(hpUnits.size()));
      hpUnits.back()->Update();
    }
    for (int i : {1, 3}) UseOption(hpUnits[static_cast<size_t>(i)], "PXB-1");
    for (int i = 0; i < 2; ++i) {
      Cls_DuvIndPlacement* rux = p.project->CreateRuxPlacement();
      rux->SetDevice(p.Model<Cls_IndoorUnit>(QStringLiteral("RUX-080")));
      rux->SetPrefOptionsAssigned(true);
      rux->Update();
      p.project->AddToCache(rux);
      rux->ConnectToDevice(hp, nullptr);
      ruxes.push_back(rux);
      UseOption(rux, "RCW-10", &ruxControllers);
    }
    hp->SetManualLengths(true);
    hp->Update();
    ASSERT_NE(SampleProject::Size(hp), nullptr);

    // Heat recovery: a single box and a box of four ports, a wall unit with a box on a port.
    hr = p.System(QStringLiteral("HR1"), p.Outdoor("AR4-10"));
    box1 = Box("BS1", "BSA-1", 1);
    box2 = Box("BS2", "BSA-4", 4);
    p.Indoor("WMA50", box1);
    auto* port = static_cast<Cls_DuvDevicePlacement*>(
        static_cast<CTDbObject*>(box2->GetConnectedDevices()->Items(0)));
    portUnit = p.Indoor("WMA50", port);
    UseOption(portUnit, "PXB-1");
    ASSERT_NE(SampleProject::Size(hr), nullptr);

    ho = p.System(QStringLiteral("HO1"), p.Outdoor("AH4-10"));
    p.Indoor("CSA63", ho);
    ASSERT_NE(SampleProject::Size(ho), nullptr);
    for (Cls_DuvOutPlacement* s : {hp, hr, ho}) systems.Add(s);
  }
  void TearDown() override {
    systems.Clear();
    for (auto& o : ruxControllers) o->Remove();
    for (auto& o : owned) o->Remove();
  }

  Cls_DuvBSBPlacement* Box(const char* szName, const char* szModel, int nPorts) {
    Cls_DuvBSBPlacement* b = p.project->CreateBSBPlacement(hr, hr, nPorts);
    b->SetDevice(p.Model<Cls_BSBox>(QString::fromLatin1(szModel)));
    b->SetName(QString::fromLatin1(szName));
    b->Update();
    p.project->AddToCache(b);
    return b;
  }
  void UseOption(Cls_DuvDevicePlacement* pPlac, const char* szOption,
                 std::vector<std::unique_ptr<CTDbObject>>* pInto = nullptr) {
    auto used = std::make_unique<Cls_DuvUsedOption>();
    used->SetDuvDevicePlacement(pPlac);
    used->SetDeviceOption(p.Model<Cls_IndOption>(QString::fromLatin1(szOption)));
    used->Insert();
    (pInto ? *pInto : owned).push_back(std::move(used));
  }
  // The system in a control group of its own.
  void JoinControlGroup(Cls_DuvOutPlacement* s) {
    auto group = std::make_unique<Cls_CenCoControllerGroup>();
    group->SetName(QStringLiteral("Control group 1"));
    group->SetDuvProject(p.project.get());
    group->Insert();
    auto member = std::make_unique<Cls_CenCoOutdoorInGroup>();
    member->SetCenCoControllerGroup(group.get());
    member->SetDuvOutPlacement(s);
    member->Insert();
    owned.push_back(std::move(member));
    owned.push_back(std::move(group));
  }
  Cls_DuvPipingNode* NodeOf(Cls_DuvDevicePlacement* pDev) {
    for (Cls_DuvPipingNode* n :
         CTPipingTree::GetPipingNodes(pDev->GetTopLevelDevice())->As<Cls_DuvPipingNode>())
      if (n->NodeDevice() == pDev) return n;
    return nullptr;
  }
  static void Cut(Cls_DuvPipingNode* n, const char* szName) {
    n->SetIsDiagramCut(true);
    n->SetDiagramCutName(QString::fromLatin1(szName));
  }
  QStringList Log(const std::function<void(CTDocOutput&)>& write, CLoggingOutput** keep = nullptr) {
    lines.clear();
    logging = std::make_unique<CLoggingOutput>(&lines);
    write(*logging);
    if (keep) *keep = logging.get();
    return logging->log;
  }

  SampleProject p;
  SSampleCanvas sample;
  Cls_DuvOutPlacement *hp = nullptr, *hr = nullptr, *ho = nullptr;
  Cls_DuvBSBPlacement *box1 = nullptr, *box2 = nullptr;
  Cls_DuvIndPlacement* portUnit = nullptr;
  std::vector<Cls_DuvIndPlacement*> hpUnits, ruxes;
  std::vector<std::unique_ptr<CTDbObject>> owned, ruxControllers;
  ObjectList systems;
  CTDocTable table{1, 1};
  QStringList lines;
  std::unique_ptr<CLoggingOutput> logging;
};

// --- Drawing objects ---

// The report fits a picture into 750 x 950 units and adds 10 to both sides; a conversion draws
// ten times larger. Either way the canvas font is 9 units high in drawing units.
TEST(DiagramPictures, ScaleSizeAndFontForTheReportAndForConversion) {
  struct Case {
    int w, h;
    bool conversion;
    double scale;
    QSize recorded;
  };
  const Case cases[] = {
      {1500, 600, false, 0.5, {1510, 610}},    {600, 1900, false, 0.5, {610, 1910}},
      {700, 900, false, 1, {710, 910}},        {750, 950, false, 1, {760, 960}},
      {1500, 3800, false, 0.25, {1510, 3810}}, {3000, 1900, false, 0.25, {3010, 1910}},
      {700, 900, true, 10, {7100, 9100}},
  };
  SSampleCanvas sample{SampleFont(), nullptr};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.conversion ? " converted" : ""));
    int w = c.w, h = c.h;
    double scale = 0;
    auto picture = DiagramReport::InitDrawingObjects(sample, w, h, scale, c.conversion);
    EXPECT_DOUBLE_EQ(scale, c.scale);
    EXPECT_EQ(QSize(w, h), c.recorded);
    CTVirtualCanvas& vc = picture->Canvas();
    EXPECT_EQ(vc.GetScaleX(), c.conversion ? 10 : 1);
    EXPECT_EQ(vc.Font().pixelSize(), c.conversion ? 90 : 9);
    EXPECT_EQ(vc.Font().pixelSize() / vc.GetScaleX(), 9) << "the title block's element height";
    EXPECT_EQ(vc.Font().family(), sample.font.family());
    const CTRecordedDrawing d = picture->TakeDrawing();
    EXPECT_EQ(d.Size(), c.recorded);
    EXPECT_EQ(d.Dpi(), 96);
  }
  // The recording takes the resolution of the sample's device.
  QImage device(10, 10, QImage::Format_RGB32);
  device.setDotsPerMeterX(4724);  // 120 dpi
  device.setDotsPerMeterY(4724);
  sample.device = &device;
  int w = 100, h = 100;
  double scale = 0;
  EXPECT_EQ(DiagramReport::InitDrawingObjects(sample, w, h, scale, false)->TakeDrawing().Dpi(),
            120);
}

// --- Piping ---

// Two cuts, the lower made before the upper (so with the smaller identifier): the main part,
// then the upper cut's part, then the lower one's, each after the first on a new page under
// its heading, all as large as the largest part.
TEST_F(DiagramReports, PartsInTreeOrderEachOnANewPage) {
  // A unit connected in front of the others: its joint, made last, takes the first unit.
  Cls_DuvIndPlacement* first = p.Unit(p.Model<Cls_IndoorUnit>(QStringLiteral("CSA80")), nullptr);
  first->SetName(QStringLiteral("Unit 0"));
  first->Update();
  first->ConnectToDevice(hp, hpUnits[0]);
  ASSERT_NE(SampleProject::Size(hp), nullptr);
  Cls_DuvPipingNode* upper = NodeOf(first)->GetParentNode();
  Cls_DuvPipingNode* lower = NodeOf(hpUnits[0]);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  ASSERT_EQ(lower->GetParentNode(), upper);
  ASSERT_LT(lower->GetID(), upper->GetID()) << "the fixture's point";
  Cut(upper, "Upper");
  Cut(lower, "Lower");
  EXPECT_EQ(DiagramReport::PipingPartStarts(*hp),
            (std::vector<Cls_DuvPipingNode*>{CTPipingTree::GetTopPipingNode(hp), upper, lower}));

  CLoggingOutput* out = nullptr;
  const QStringList log = Log(
      [&](CTDocOutput& o) {
        DiagramReport::DoPipingDiagram(*p.project, o, table, sample, *hp, true);
      },
      &out);
  ASSERT_GE(log.size(), 8);
  EXPECT_EQ(log.mid(0, 8), (QStringList{"H2 Piping HP1", "P", "page", "H3 Subdiagram Upper", "P",
                                        "page", "H3 Subdiagram Lower", "P"}));
  ASSERT_GE(out->pictures.size(), 3u);
  // Each picture is as large as the largest part.
  int w = 0, h = 0;
  for (Cls_DuvPipingNode* start : {CTPipingTree::GetTopPipingNode(hp), upper, lower}) {
    double pw = 0, ph = 0;
    CTPipingLayout::CalcPipingSubDiagramSize(hp, pw, ph, start, true, true);
    w = std::max(w, int(std::lround(pw)));
    h = std::max(h, int(std::lround(ph)));
  }
  // The pictures also hold every text the parts write: the lower part's label stands above
  // its start node.
  const QSize size = out->pictures[0].drawing.Size();
  EXPECT_GE(size.width(), w + 10);
  EXPECT_GE(size.height(), h + 10);
  const double scale = std::min({1.0, 750.0 / (size.width() - 10), 950.0 / (size.height() - 10)});
  for (int i = 0; i < 3; ++i) {
    const CTRecordedDrawing& d = out->pictures[i].drawing;
    EXPECT_EQ(d.Size(), size) << i;
    EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(d.Bounds())) << i;
    EXPECT_DOUBLE_EQ(out->pictures[i].scale, scale) << i;
  }
  // What each part shows: the main part stops at the upper cut (its label at the border), the
  // upper part holds the unit that is the lower cut.
  const QStringList main = Texts(out->pictures[0].drawing);
  const QStringList up = Texts(out->pictures[1].drawing);
  const QStringList low = Texts(out->pictures[2].drawing);
  EXPECT_TRUE(main.contains(QStringLiteral("Upper")));
  EXPECT_TRUE(main.contains(hpUnits[1]->GetName()));
  EXPECT_FALSE(main.contains(first->GetName()));
  EXPECT_TRUE(up.contains(first->GetName()));
  EXPECT_TRUE(up.contains(QStringLiteral("Lower")));
  EXPECT_FALSE(up.contains(hpUnits[1]->GetName()));
  EXPECT_TRUE(low.contains(hpUnits[0]->GetName()));
  EXPECT_FALSE(low.contains(first->GetName()));
}

// A part is drawn with its start node beside the top node's place: a cut far right of its
// parent is drawn as if 40 units right of it (and a cut level with it stays level).
TEST_F(DiagramReports, APartsOffsetFromItsParentIsClampedTo40) {
  Cls_DuvPipingNode* cut = NodeOf(hpUnits[0]);
  Cut(cut, "A");
  CLoggingOutput* out = nullptr;
  Log(
      [&](CTDocOutput& o) {
        DiagramReport::DoPipingDiagram(*p.project, o, table, sample, *hp, true);
      },
      &out);
  ASSERT_GE(out->pictures.size(), 2u);
  const Cls_DuvPipingNode* parent = cut->GetParentNode();
  const Cls_DuvPipingNode* top = CTPipingTree::GetTopPipingNode(hp);
  ASSERT_GT(cut->GetPipX() - parent->GetPipX(), 40) << "the fixture's point";
  ASSERT_EQ(cut->GetPipY(), parent->GetPipY());
  // The same part drawn without offset, on a canvas of the same font.
  CTDrawingRecorder recorder(QSize(1000, 1000));
  {
    QPainter painter(&recorder);
    QFont f = sample.font;
    f.setPixelSize(9);
    painter.setFont(f);
    painter.setBrush(Qt::white);
    CTVirtualCanvas vc(&painter);
    CTPipingDrawing::DrawPipingSubDiagram(hp, &vc, cut, true, true, true);
  }
  const std::optional<QPointF> plain = TextAt(recorder.Drawing(), hpUnits[0]->GetName());
  const std::optional<QPointF> moved = TextAt(out->pictures[1].drawing, hpUnits[0]->GetName());
  ASSERT_TRUE(plain && moved);
  EXPECT_EQ(*moved - *plain, QPointF(top->GetPipX() + 76 - cut->GetPipX() + 40,
                                     top->GetPipY() - cut->GetPipY() + 0));
  EXPECT_EQ(moved->x() - plain->x() + cut->GetPipX(), top->GetPipX() + 76 + 40)
      << "the unit's box starts 40 right of the parent's new place";
}

// --- Expansion-valve boxes ---

// Every unit with a box is listed, also below a port of a four-port box, and the legends follow
// the list; a system without boxes writes neither.
TEST_F(DiagramReports, BoxListAndLegendsOnlyWhereAUnitHasABox) {
  const QString row = QStringLiteral(" = WMA50 + PXB-1");
  CLoggingOutput* out = nullptr;
  EXPECT_EQ(Log(
                [&](CTDocOutput& o) {
                  DiagramReport::DoPipingDiagram(*p.project, o, table, sample, *hp, true);
                },
                &out),
            (QStringList{"H2 Piping HP1", "P",
                         QStringLiteral("T ") + hpUnits[1]->GetName() + row + u'|' +
                             hpUnits[3]->GetName() + row,
                         "P"}));
  EXPECT_EQ(out->pictures.back().drawing.Size(), QSize(258, 118)) << "the piping legend";
  EXPECT_TRUE(Texts(out->pictures.back().drawing).contains(QStringLiteral("PexoQ-M")));
  EXPECT_EQ(table.GetNbColumns(), 2);
  EXPECT_EQ(table.GetNbTitleRows(), 0);
  EXPECT_FALSE(table.GetHasTableBorders() || table.GetHasHorzCellBorders() ||
               table.GetHasVertCellBorders());

  EXPECT_EQ(
      Log(
          [&](CTDocOutput& o) {
            DiagramReport::DoWiringDiagram(*p.project, o, table, sample, *hr);
          },
          &out),
      (QStringList{"H2 Wiring HR1", "P", QStringLiteral("T ") + portUnit->GetName() + row, "P"}));
  EXPECT_EQ(out->pictures.back().drawing.Size(), QSize(258, 84)) << "the wiring legend";

  for (bool piping : {true, false}) {
    EXPECT_EQ(Log([&](CTDocOutput& o) {
                if (piping)
                  DiagramReport::DoPipingDiagram(*p.project, o, table, sample, *ho, false);
                else
                  DiagramReport::DoWiringDiagram(*p.project, o, table, sample, *ho);
              }),
              (QStringList{piping ? "H2 Piping HO1" : "H2 Wiring HO1", "P"}));
    EXPECT_FALSE(DiagramReport::DoPexoBoxList(*p.project, *logging, table, *ho));
  }
}

// The layout reads every unit's box anew, not only up to the first unit that has one: the
// drawings mark the boxes and the list above is made from these marks.
TEST_F(DiagramReports, EveryUnitsBoxMarkIsReadAnew) {
  for (Cls_DuvIndPlacement* u : hpUnits) u->v_hasPexoBox = false;
  EXPECT_TRUE(CTPipingTree::MarkSomeHavePexoBox(hp));
  EXPECT_EQ((std::vector<bool>{hpUnits[0]->HasPexoBox(false), hpUnits[1]->HasPexoBox(false),
                               hpUnits[2]->HasPexoBox(false), hpUnits[3]->HasPexoBox(false)}),
            (std::vector<bool>{false, true, false, true}));
}

// --- Wiring ---

// The wiring picture of a system in a control group has its line to the centralized
// controllers; the note on Rux devices comes once however many have a remote controller, and
// not at all when none has.
TEST_F(DiagramReports, WiringPictureCentralLineAndTheRuxNoteOnce) {
  const QString toCentral = TBaseMsg::GetUnicodeString(10344);
  const QString note = TBaseMsg::GetUnicodeString(10343);
  ASSERT_FALSE(toCentral.isEmpty());
  CLoggingOutput* out = nullptr;
  auto wiring = [&](Cls_DuvOutPlacement* s) {
    return Log(
        [&](CTDocOutput& o) { DiagramReport::DoWiringDiagram(*p.project, o, table, sample, *s); },
        &out);
  };
  wiring(hp);
  ASSERT_FALSE(out->pictures.empty());
  EXPECT_FALSE(Texts(out->pictures[0].drawing).contains(toCentral));
  EXPECT_EQ(lines.join(u'\n').count(note), 1) << "two Rux devices with a remote controller";

  JoinControlGroup(hp);
  wiring(hp);
  EXPECT_TRUE(Texts(out->pictures[0].drawing).contains(toCentral));
  int w = 0, h = 0;
  CTWiringDiagram::CalcWiringPictureSize(hp, w, h, true, DiagramZoom::TextFont(sample.font));
  EXPECT_EQ(out->pictures[0].drawing.Size(), QSize(w + 10, h + 10));
  EXPECT_TRUE(QRectF(0, 0, w, h).contains(out->pictures[0].drawing.Bounds()));

  for (auto& o : ruxControllers) o->Remove();
  ruxControllers.clear();
  wiring(hp);
  EXPECT_FALSE(lines.join(u'\n').contains(note));
}

// --- The sections ---

TEST_F(DiagramReports, SectionsAsTextInTheirOrder) {
  Cut(NodeOf(hpUnits[2])->GetParentNode(), "East wing");
  const QStringList log = Log([&](CTDocOutput& o) {
    DiagramReport::DoPipingDiagrams(*p.project, o, table, sample, systems, true,
                                    QStringLiteral("Piping Diagrams"));
    o.NewPage();
    DiagramReport::DoWiringDiagrams(*p.project, o, table, sample, systems,
                                    QStringLiteral("Wiring Diagrams"));
  });
  QStringList outline;
  for (const QString& s : log)
    if (s.startsWith(u'H') || s == QStringLiteral("page")) outline << s;
  EXPECT_EQ(outline, (QStringList{"H1 Piping Diagrams", "H2 Piping HP1", "page",
                                  "H3 Subdiagram East wing", "page", "H2 Piping HR1", "page",
                                  "H2 Piping HO1", "page", "H1 Wiring Diagrams", "H2 Wiring HP1",
                                  "page", "H2 Wiring HR1", "page", "H2 Wiring HO1"}));
  const QString text = lines.join(u'\n');
  const QStringList order = {"Piping Diagrams",
                             "Pipes marked with * in the diagrams must be connected to the device "
                             "with a reducing joint.",
                             "Piping HP1",
                             "Subdiagram East wing",
                             "= WMA50 + PXB-1",
                             "Piping HR1",
                             "Piping HO1",
                             "Wiring Diagrams",
                             "P1P2 = Please select the cable type and size in accordance with the "
                             "databook.",
                             "F1F2 = Please select the cable type and size in accordance with the "
                             "databook.",
                             "Wiring HP1",
                             "= WMA50 + PXB-1",
                             "The room temperature is not controlled by Rux.",
                             "Wiring HR1",
                             "Wiring HO1"};
  qsizetype at = 0;
  for (const QString& s : order) {
    const qsizetype found = text.indexOf(s, at);
    ASSERT_GE(found, 0) << s.toStdString() << " missing or out of order";
    at = found + s.size();
  }
  // Pictures: HP1 two parts and the legend, HR1 its diagram and legend, HO1 its diagram; in
  // wiring the same without the part.
  EXPECT_EQ(logging->pictures.size(), 6u + 5u);
}

QString RunTool(const QString& tool, const QStringList& args) {
  QProcess proc;
  proc.start(tool, args);
  if (!proc.waitForFinished(180000)) return QString();
  return QString::fromUtf8(proc.readAllStandardOutput());
}

// The sections through the RTF writer, opened in the word processor: the headings with their
// numbers, the box list, the notes, one image per picture written (parts, wiring diagrams,
// legends); the first pages are kept for a reviewer.
TEST_F(DiagramReports, SectionsInRtfConvertInTheWordProcessor) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (soffice.isEmpty() || pdftotext.isEmpty() || pdfimages.isEmpty() || pdftoppm.isEmpty())
    GTEST_SKIP() << "LibreOffice Writer or poppler-utils is not installed";
  report_test::RegisterBaseMessages();
  Cut(NodeOf(hpUnits[2])->GetParentNode(), "East wing");
  JoinControlGroup(hp);
  auto write = [&](CTDocOutput& o) {
    DiagramReport::DoPipingDiagrams(*p.project, o, table, sample, systems, true,
                                    QStringLiteral("Piping Diagrams"));
    o.NewPage();
    DiagramReport::DoWiringDiagrams(*p.project, o, table, sample, systems,
                                    QStringLiteral("Wiring Diagrams"));
  };
  Log(write);
  const size_t pictures = logging->pictures.size();
  QTemporaryDir dir;
  const QString rtf = dir.filePath(QStringLiteral("diagrams.rtf"));
  {
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    CTRTFOutput writer = report_test::MakeWriter(f, nullptr, CTRTFPageSize::Report());
    write(writer);
    writer.Close();
  }
  ASSERT_TRUE(report_test::ConvertWithLibreOffice(soffice, dir, rtf, {QStringLiteral("pdf")}));
  const QString pdf = dir.filePath(QStringLiteral("diagrams.pdf"));
  ASSERT_TRUE(QFile::exists(pdf)) << "the RTF file was not converted";
  const QString text =
      RunTool(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
  for (const char* sz :
       {"Piping HP1", "Subdiagram East wing", "Piping HR1", "Piping HO1", "Wiring HP1",
        "Wiring HO1", "= WMA50 + PXB-1", "reducing joint", "P1P2 = Please select",
        "F1F2 = Please select", "The room temperature is not controlled by Rux."})
    EXPECT_TRUE(text.contains(QString::fromUtf8(sz))) << sz;
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\\d+(\\.\\d+)*\\.?\\s+Subdiagram East wing"))
                  .match(text)
                  .hasMatch())
      << "the heading keeps its number";
  // pdfimages -list: page num type width height ...; a picture on white has no mask.
  int images = 0;
  std::map<QString, int> sizes;
  for (const QString& line : RunTool(pdfimages, {QStringLiteral("-list"), pdf}).split(u'\n')) {
    const QStringList fields = line.simplified().split(u' ');
    if (fields.size() > 4 && fields[2] == QStringLiteral("image")) {
      ++images;
      ++sizes[fields[3] + u'x' + fields[4]];
    }
  }
  EXPECT_EQ(images, static_cast<int>(pictures));
  EXPECT_EQ(sizes[QStringLiteral("258x118")], 2) << "the piping legends of HP1 and HR1";
  EXPECT_EQ(sizes[QStringLiteral("258x84")], 2) << "the wiring legends";
  const QString prefix = QStringLiteral(TAMBER_ARTEFACTS "/diagram-report");
  QDir().mkpath(QStringLiteral(TAMBER_ARTEFACTS));
  RunTool(pdftoppm,
          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
           QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("12"), pdf, prefix});
  QFile::remove(prefix + QStringLiteral(".pdf"));
  QFile::copy(pdf, prefix + QStringLiteral(".pdf"));
}

}  // namespace
