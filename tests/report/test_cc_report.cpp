// The centralized-controllers section of the report on a project of the sample catalogue: two
// control groups under a global multi-port controller with control points, each group with a
// controller of its own (one with a dimensional drawing, one without). The concept layout by
// its coordinates, the control-point tables cell by cell, the names of the dimensional
// drawings, the section as text and as RTF opened in the word processor.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "base/VirtualCanvas.h"
#include "catalog/IndoorUnit.h"
#include "catalog/OutdoorUnit.h"
#include "control/ControlRecords.h"
#include "control/ControllerCalculation.h"
#include "db/DbMessages.h"
#include "report/CentralControllerReport.h"
#include "report/RTFOutput.h"
#include "report/ReportText.h"
#include "report/StringsOutput.h"
#include "tests/control/DrawingChecks.h"
#include "tests/report/MaterialSample.h"
#include "tests/report/ReportTestSupport.h"

namespace {

using namespace CentralControllerReport;
using matsample::SampleProject;

QString Msg(int n) { return ReportText::Msg(n); }

// What the section puts into a document, in order: "page", "h2 Name", "h3 ...", "h4 ...",
// "picture WxH@scale", "table CxR".
struct CEventOutput : CTStringsOutput {
  explicit CEventOutput(QStringList* pLines) : CTStringsOutput(pLines) {}
  void NewPage() override {
    events << QStringLiteral("page");
    CTStringsOutput::NewPage();
  }
  void PutHeading(TDocFontRole nFont, const QString& sz, bool bNumbered) override {
    const int level = static_cast<int>(nFont) - static_cast<int>(TDocFontRole::Heading0);
    events << QStringLiteral("h%1%2 %3").arg(level).arg(bNumbered ? "" : "*").arg(sz);
    CTStringsOutput::PutHeading(nFont, sz, bNumbered);
  }
  void PutDocTable(CTDocTable& t) override {
    events << QStringLiteral("table %1x%2").arg(t.GetNbColumns()).arg(t.GetNbRows());
    CTStringsOutput::PutDocTable(t);
  }
  void PutGraphic(double s, const CTDocGraphic* g, bool b) override {
    events << QStringLiteral("picture");
    sizes.push_back(QSize(g->Width(), g->Height()));
    scales.push_back(s);
    CTStringsOutput::PutGraphic(s, g, b);
  }
  QStringList events;
  std::vector<QSize> sizes;
  std::vector<double> scales;
};

QString RunTool(const QString& tool, const QStringList& args) {
  QProcess proc;
  proc.start(tool, args);
  if (!proc.waitForFinished(180000)) return QString();
  return QString::fromUtf8(proc.readAllStandardOutput());
}

// The measures the concept drawing takes in its font.
struct SConceptMeasures {
  int th = 0, mw = 0, mh = 0;
  int Width(const QString& s) const { return CTVirtualCanvas::RoundHalfEven(canvasWidth(s)); }
  std::function<double(const QString&)> canvasWidth;
};

// The model's messages with the texts of the program's catalogues (the box texts of the
// concept drawing come through it).
class CTextSink : public CTRecordingDbMessageSink {
public:
  QString Text(int nMsg, const QStringList& params) override {
    return TBaseMsg::GetUnicodeString(nMsg, params);
  }
};

class CCReport : public ::testing::Test {
protected:
  void SetUp() override {
    previousSink = CTDbMessages::SetSink(&sink);
    ASSERT_TRUE(p.connected);
    ASSERT_TRUE(p.cached);
    p.project->SetAllIndoorsHaveGroupAddress(false);
    p.project->Update();
    north = System(QStringLiteral("North wing"), 3, 2);
    south = System(QStringLiteral("South wing"), 2, 2);
    annex = System(QStringLiteral("Annex"), 2, 1);
  }
  void TearDown() override {
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) (*it)->Remove();
    owned.clear();
    CTPreferences::Reset();
    CTDbMessages::SetSink(previousSink);
  }

  // A system of wall units, nAddressed of its nUnits with a group address.
  Cls_DuvOutPlacement* System(const QString& szName, int nUnits, int nAddressed) {
    Cls_DuvOutPlacement* s = p.System(szName, p.Model<Cls_OutdoorUnit>(QStringLiteral("AX4-08")));
    for (int i = 0; i < nUnits; ++i) {
      Cls_DuvIndPlacement* u = p.Unit(p.Model<Cls_IndoorUnit>(QStringLiteral("WMA25")), s);
      u->SetHasGroupAddress(i < nAddressed);
      u->Update();
    }
    return s;
  }
  template <class T>
  T* Keep(std::unique_ptr<T> o) {
    T* raw = o.get();
    owned.push_back(std::move(o));
    return raw;
  }
  Cls_CenCoControllerGroup* Group(const QString& szName,
                                  std::initializer_list<Cls_DuvOutPlacement*> members) {
    auto* g = Keep(std::make_unique<Cls_CenCoControllerGroup>());
    g->SetName(szName);
    g->SetDuvProject(p.project.get());
    g->Insert();
    for (Cls_DuvOutPlacement* s : members) {
      auto* m = Keep(std::make_unique<Cls_CenCoOutdoorInGroup>());
      m->SetCenCoControllerGroup(g);
      m->SetDuvOutPlacement(s);
      m->Insert();
    }
    return g;
  }
  template <class T>
  T* Controller(const char* szController, Cls_CenCoControllerGroup* pGroup = nullptr) {
    T* m = Keep(std::make_unique<T>());
    p.PlaceController(m, szController, pGroup);
    return m;
  }
  // Two groups, each with a controller of its own, and (bGlobal) the multi-port controller
  // with control points for both.
  void Build(bool bGlobal) {
    g1 = Group(QStringLiteral("Control group 1"), {north, south});
    g2 = Group(QStringLiteral("Control group 2"), {annex});
    if (bGlobal) global = Controller<Cls_CenCoGlobalControllerModel>("CC-128");
    local1 = Controller<Cls_CenCoLocalControllerModel>("CC-64", g1);
    local2 = Controller<Cls_CenCoLocalControllerModel>("CCT-16", g2);
  }

  static QFont Font() { return drawtest::DiagramFont(); }
  static SConceptMeasures Measures() {
    SConceptMeasures m;
    auto recorder = std::make_shared<CTDrawingRecorder>(QSize(1, 1));
    auto painter = std::make_shared<QPainter>(recorder.get());
    QFont f = Font();
    f.setPixelSize(11);
    painter->setFont(f);
    auto vc = std::make_shared<CTVirtualCanvas>(painter.get());
    m.th = CTVirtualCanvas::RoundHalfEven(vc->TextHeight());
    m.canvasWidth = [recorder, painter, vc](const QString& s) { return vc->TextWidth(s); };
    m.mw = m.Width(QStringLiteral("# controllers 9999")) + 56;
    m.mh = m.th / 2 + 48;
    return m;
  }
  // The section through an event log.
  QStringList Events(bool bConcept, bool bWiring, bool bPoints, bool bDims, bool bNewPage = false,
                     CEventOutput* pOut = nullptr) {
    QStringList lines;
    CEventOutput own(&lines);
    CEventOutput& out = pOut ? *pOut : own;
    CTDocTable t(1, 1);
    bool flag = bNewPage;
    MakeNewStyleCCReports(*p.project, out, t, Font(), bConcept, bWiring, bPoints, bDims, flag);
    EXPECT_TRUE(flag || out.events.isEmpty()) << "the flag is left set after a part";
    return out.events;
  }

  CTextSink sink;
  IDbMessageSink* previousSink = nullptr;
  SampleProject p;
  std::vector<std::unique_ptr<CTDbObject>> owned;
  Cls_DuvOutPlacement *north = nullptr, *south = nullptr, *annex = nullptr;
  Cls_CenCoControllerGroup *g1 = nullptr, *g2 = nullptr;
  Cls_CenCoControllerModel *global = nullptr, *local1 = nullptr, *local2 = nullptr;
};

// The group and model of the loaded information that stand for the records of the fixture.
template <class T>
T* Find(const ObjectList& l, const CTDbObject* pRecord) {
  for (T* o : l.As<T>())
    if (o && o->GetID() == pRecord->GetID()) return o;
  return nullptr;
}

// --- Concept drawing ---

TEST_F(CCReport, ConceptLayoutBoxesCountsAndConnectingLines) {
  Build(true);
  const SCCInfo info = LoadCCInfo(*p.project);
  ASSERT_EQ(info.groups->Count(), 2);
  ASSERT_EQ(info.globals->Count(), 1);
  const SReportPicture picture = ConceptDrawing(Font(), info);
  const SConceptMeasures m = Measures();
  auto* cg1 = Find<Cls_CenCoControllerGroup>(*info.groups, g1);
  auto* cg2 = Find<Cls_CenCoControllerGroup>(*info.groups, g2);
  auto* cglobal = Find<Cls_CenCoControllerModel>(*info.globals, global);
  ASSERT_TRUE(cg1 && cg2 && cglobal);
  auto* cl1 = Find<Cls_CenCoControllerModel>(*cg1->GetLocalCtrlModelsQuiet(), local1);
  auto* cl2 = Find<Cls_CenCoControllerModel>(*cg2->GetLocalCtrlModelsQuiet(), local2);
  ASSERT_TRUE(cl1 && cl2);

  // The widest system name sets the name column of the group boxes.
  int nw = 40;
  for (Cls_DuvOutPlacement* s : {north, south, annex})
    nw = std::max(nw, m.Width(GetDescriptiveNameForCC(s)));
  const int gw = std::max({m.Width(QStringLiteral("# outdoors 9999")),
                           m.Width(QStringLiteral("# indoors 9999")),
                           m.Width(QStringLiteral("# addressed 9999"))}) +
                 nw + 16;
  const int top = 3 * m.th + 10;
  const int gx = 20 + m.mw + 40, lx = gx + gw + 20;
  auto box = [](auto* o) { return QRect(o->v_x, o->v_y, o->v_w, o->v_h); };
  EXPECT_EQ(box(cglobal), QRect(20, top, m.mw, m.mh));
  // Each group's frame holds its own model, 10 units around it, and reaches past the column
  // of the groups' own models.
  const int h = std::max(2 * m.th + m.th / 2 + 8, m.mh + 20);
  EXPECT_EQ(box(cg1), QRect(gx, top, lx + m.mw - gx + 10, h));
  EXPECT_EQ(box(cl1), QRect(lx, top + 10, m.mw, m.mh));
  const int y2 = top + h + 20;
  EXPECT_EQ(box(cg2), QRect(gx, y2, lx + m.mw - gx + 10, m.mh + 20));
  EXPECT_EQ(box(cl2), QRect(lx, y2 + 10, m.mw, m.mh));
  EXPECT_EQ(cg1->v_column, gx + nw + 8);
  // Counts: memberships, indoor units, addressed units; one CC-128 per group, one CC-64, one
  // schedule timer.
  EXPECT_EQ((std::vector<int>{cg1->v_nbOutdoors, cg1->v_nbIndoors, cg1->v_nbAddressed}),
            (std::vector<int>{2, 5, 4}));
  EXPECT_EQ((std::vector<int>{cg2->v_nbOutdoors, cg2->v_nbIndoors, cg2->v_nbAddressed}),
            (std::vector<int>{1, 2, 1}));
  EXPECT_EQ((std::vector<int>{cglobal->v_nbShown, cl1->v_nbShown, cl2->v_nbShown}),
            (std::vector<int>{2, 1, 1}));

  // The picture: 20 right of the own models' column and below the lower column, plus the
  // report's margin of 10; shown at full size.
  EXPECT_EQ(picture.graphic.Width(), lx + m.mw + 20 + 10);
  EXPECT_EQ(picture.graphic.Height(), y2 + m.mh + 20 + 20 + 10);
  EXPECT_EQ(picture.scale, 1.0);
  const CTRecordedDrawing& d = *picture.graphic.Drawing();
  const int e = 20 + m.mw;
  const int modelMid = top + m.mh / 2;
  // The global model reaches three quarters of the way to the groups; each group a quarter
  // of the way back; the groups' riser joins them, the models' riser has one model to join.
  EXPECT_TRUE(drawtest::HasSegment(d, QPointF(e, modelMid), QPointF((e + 3 * gx) / 4, modelMid)));
  for (auto* g : {cg1, cg2}) {
    const int mid = g->v_y + g->v_h / 2;
    EXPECT_TRUE(drawtest::HasSegment(d, QPointF(gx, mid), QPointF((e + 3 * gx) / 4, mid)))
        << g->GetName().toStdString();
  }
  const int lowestGroup = cg2->v_y + cg2->v_h / 2;
  EXPECT_TRUE(drawtest::HasSegment(d, QPointF((e + 3 * gx) / 4, lowestGroup),
                                   QPointF((e + 3 * gx) / 4, modelMid)));
  int silver = 0;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Lines && d.StateOf(it).pen.color() == QColor(192, 192, 192))
      silver += it.points.size() / 2;
  // 1 + 2 connections, 2 risers, and the count columns of the boxes (one per box).
  EXPECT_EQ(silver, 3 + 2 + 5);
  // Titles over the three columns, the boxes' texts.
  const QStringList texts = drawtest::Texts(d);
  for (const QString& s : {Msg(10006), Msg(10001), Msg(10007), GetDescriptiveNameForCC(north),
                           QString("CC"), QString("Control group 2"), QString("# controllers 2")})
    EXPECT_TRUE(texts.contains(s)) << s.toStdString() << "\n" << texts.join('|').toStdString();
}

TEST_F(CCReport, WithoutGlobalModelsTheGroupsStandAtTheLeftUnconnected) {
  Build(false);
  const SCCInfo info = LoadCCInfo(*p.project);
  const SReportPicture picture = ConceptDrawing(Font(), info);
  auto* cg1 = Find<Cls_CenCoControllerGroup>(*info.groups, g1);
  ASSERT_NE(cg1, nullptr);
  EXPECT_EQ(cg1->v_x, 20);
  const CTRecordedDrawing& d = *picture.graphic.Drawing();
  int silver = 0;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Lines && d.StateOf(it).pen.color() == QColor(192, 192, 192))
      silver += it.points.size() / 2;
  EXPECT_EQ(silver, 4) << "only the count columns of the two groups and two models";
  EXPECT_FALSE(drawtest::Texts(d).contains(Msg(10006)));
}

// A group's frame grows to hold its own models but never becomes shorter than its rows of
// systems, also when the models end just inside the last row.
TEST_F(CCReport, AGroupsFrameHoldsItsSystemsAndItsOwnModels) {
  const SConceptMeasures m = Measures();
  // The number of systems whose rows end within 10 units below one model and its margin.
  int n = 1;
  while (n < 12 && !(n * m.th + m.th / 2 + 8 > m.mh + 20 && n * m.th + m.th / 2 + 8 < m.mh + 30))
    ++n;
  ASSERT_LT(n, 12) << "no such group at this font";
  g1 = Group(QStringLiteral("Tower"), {north, south, annex});
  for (int i = 3; i < n; ++i) {
    auto* member = Keep(std::make_unique<Cls_CenCoOutdoorInGroup>());
    member->SetCenCoControllerGroup(g1);
    member->SetDuvOutPlacement(System(QStringLiteral("Floor %1").arg(i + 1), 1, 1));
    member->Insert();
  }
  local1 = Controller<Cls_CenCoLocalControllerModel>("CC-64", g1);
  const SCCInfo info = LoadCCInfo(*p.project);
  ConceptDrawing(Font(), info);
  auto* group = Find<Cls_CenCoControllerGroup>(*info.groups, g1);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->v_nbOutdoors, n);
  EXPECT_EQ(group->v_h, n * m.th + m.th / 2 + 8);
}

// --- Control points and dimensional drawings ---

TEST_F(CCReport, ControlPointTableListsTheChosenPointsInTheControllersOrder) {
  Build(true);
  CTDocTable t(1, 1);
  // The four default points of the controller, chosen on first use.
  FillControlPointTable(t, *global);
  auto rows = [&] {
    QStringList r;
    for (int i = 0; i < t.GetNbRows(); ++i) r << t.GetText(0, i) + "|" + t.GetText(1, i);
    return r;
  };
  EXPECT_EQ(rows(),
            (QStringList{"Control|Monitor", "nviOnOff|nvoOnOff", "nviSetpoint|nvoSpaceTemp"}));
  EXPECT_EQ(t.GetNbTitleRows(), 1);
  EXPECT_TRUE(t.GetHasTableBorders() && t.GetHasVertCellBorders());
  EXPECT_EQ(t.GetColumnWidth(0), t.GetColumnWidth(1));
  EXPECT_GT(t.GetColumnWidth(0), 0);

  // The user drops a set point and takes the alarm: the alarm follows the other monitoring
  // points, the control column keeps one point.
  std::unique_ptr<ObjectList> chosen = global->GetChosenControlPoints();
  for (Cls_CenCoControlPoint* cp : chosen->As<Cls_CenCoControlPoint>()) {
    int cls = 0, obj = 0;
    cp->GetSNVT_REF(cls, obj);
    if (p.factory->GetCachedObject(cls, obj)->GetName() == QStringLiteral("nviSetpoint"))
      cp->Remove();
  }
  ObjectList::ReleaseList(chosen);
  for (CTDbObject* v : global->GetController()->GetCachedControlPoints().As<CTDbObject>())
    if (v->GetName() == QStringLiteral("nvoAlarm")) {
      auto* cp = Keep(std::make_unique<Cls_CenCoControlPoint>());
      cp->SetCenCoControllerModel(global);
      cp->SetSNVT(v);
      cp->Insert();
    }
  FillControlPointTable(t, *global);
  EXPECT_EQ(rows(),
            (QStringList{"Control|Monitor", "nviOnOff|nvoOnOff", "|nvoSpaceTemp", "|nvoAlarm"}));
}

TEST_F(CCReport, DimensionalDrawingsAndTheirNames) {
  Build(true);
  const SCCInfo info = LoadCCInfo(*p.project);
  auto* cg1 = Find<Cls_CenCoControllerGroup>(*info.groups, g1);
  CTControllerInstances instances =
      CalculateControllers(cg1, info.systems.get(), info.globals.get());
  const std::vector<Cls_CenCoControllerModel*> models = ControllerModelsOf(*instances);
  // The multi-port controller first, then the controller on its line.
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0]->GetController()->GetName(), QStringLiteral("CC-128"));
  EXPECT_EQ(models[1]->GetController()->GetName(), QStringLiteral("CC-64"));
  EXPECT_EQ(DimensionalDrawingName(*instances, models[0]), QStringLiteral("CC-128"));
  EXPECT_EQ(DimensionalDrawingName(*instances, models[1]), QStringLiteral("CC-64"));
  // The catalogue picture stretched over the picture with its margin.
  const SReportPicture drawing = DimensionalDrawing(Font(), *models[0]);
  ASSERT_FALSE(drawing.graphic.IsEmpty());
  const CTRecordedDrawing& d = *drawing.graphic.Drawing();
  const CTDrawingItem* image = nullptr;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Image) image = &it;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->rect.topLeft(), QPointF(0, 0));
  EXPECT_GE(image->rect.width(), image->image.width() + 10);
  EXPECT_GE(image->rect.height(), image->image.height() + 10);
  EXPECT_EQ(d.Size(), QSize(image->image.width() + 10, image->image.height() + 10));
  // The schedule timer has no picture.
  auto* cg2 = Find<Cls_CenCoControllerGroup>(*info.groups, g2);
  auto* timer = Find<Cls_CenCoControllerModel>(*cg2->GetLocalCtrlModelsQuiet(), local2);
  EXPECT_TRUE(DimensionalDrawing(Font(), *timer).graphic.IsEmpty());
}

// A multi-port controller that is placed as its alternative of more ports is drawn, and
// counted in the concept, under the alternative's name.
TEST_F(CCReport, AControllerPlacedAsItsAlternativeIsShownUnderTheAlternativesName) {
  g1 = Group(QStringLiteral("Zones"), {north, south});
  local1 = Controller<Cls_CenCoLocalControllerModel>("CCZ-96", g1);
  local2 = Controller<Cls_CenCoLocalControllerModel>("CCT-16", g1);
  const SCCInfo info = LoadCCInfo(*p.project);
  auto* group = Find<Cls_CenCoControllerGroup>(*info.groups, g1);
  ASSERT_NE(group, nullptr);
  ConceptDrawing(Font(), info);
  auto* zone = Find<Cls_CenCoControllerModel>(*group->GetLocalCtrlModelsQuiet(), local1);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->v_nbShown, 1) << "the four-port version stands for the controller";
  CTControllerInstances instances =
      CalculateControllers(group, info.systems.get(), info.globals.get());
  EXPECT_TRUE(group->Messages().isEmpty()) << group->Messages().join(';').toStdString();
  EXPECT_EQ(DimensionalDrawingName(*instances, zone), QStringLiteral("CCZ-4P"));
  EXPECT_EQ(Events(false, false, true, true),
            (QStringList{"h2 Zones", "h3 Dimensional Drawings", "h4* CCZ CCZ-4P", "picture"}));
}

// --- The section ---

TEST_F(CCReport, SectionPartsInOrderWithTheirPages) {
  Build(true);
  const QStringList all = Events(true, true, true, true);
  EXPECT_EQ(all, (QStringList{"h2 Concept",    "picture",  //
                              "page",          "h2 Control group 1",
                              "picture",  //
                              "page",          "h3 Control Points",
                              "h4* CC CC-128", "table 2x3",  //
                              "page",          "h3 Dimensional Drawings",
                              "h4* CC CC-128", "picture",
                              "page",          "h4* CC CC-64",
                              "picture",  //
                              "page",          "h2 Control group 2",
                              "picture",  //
                              "page",          "h3 Control Points",
                              "h4* CC CC-128", "table 2x3",  //
                              "page",          "h3 Dimensional Drawings",
                              "h4* CC CC-128", "picture"}))
      << all.join(" / ").toStdString();
  // Only the concept: one picture and no group; a new page first when asked.
  EXPECT_EQ(Events(true, false, false, false, true),
            (QStringList{"page", "h2 Concept", "picture"}));
  // Wiring only: the groups with their pictures.
  EXPECT_EQ(Events(false, true, false, false), (QStringList{"h2 Control group 1", "picture", "page",
                                                            "h2 Control group 2", "picture"}));
}

TEST_F(CCReport, GroupsWithoutControlPointsGetNoControlPointHeading) {
  Build(false);
  const QStringList events = Events(false, false, true, true);
  EXPECT_EQ(events,
            (QStringList{"h2 Control group 1", "h3 Dimensional Drawings", "h4* CC CC-64", "picture",
                         "page", "h2 Control group 2", "h3 Dimensional Drawings"}))
      << events.join(" / ").toStdString();
}

TEST_F(CCReport, NoSectionWithoutControlGroups) {
  global = Controller<Cls_CenCoGlobalControllerModel>("CC-128");
  bool flag = false;
  QStringList lines;
  CEventOutput out(&lines);
  CTDocTable t(1, 1);
  MakeNewStyleCCReports(*p.project, out, t, Font(), true, true, true, true, flag);
  EXPECT_TRUE(out.events.isEmpty());
  EXPECT_FALSE(flag);
}

TEST_F(CCReport, SectionAsTextAndInTheWordProcessor) {
  Build(true);
  {
    // The plain text: headings and the tables' rows in order.
    QStringList lines;
    CTStringsOutput out(&lines);
    CTDocTable t(1, 1);
    bool flag = false;
    MakeNewStyleCCReports(*p.project, out, t, Font(), true, true, true, true, flag);
    const QString text = lines.join('\n');
    qsizetype at = 0;
    for (const char* s : {"Concept", "Control group 1", "Control Points", "CC CC-128",
                          "Control    Monitor", "nviOnOff    nvoOnOff", "Dimensional Drawings",
                          "CC CC-64", "Control group 2", "nviSetpoint    nvoSpaceTemp"}) {
      const qsizetype found = text.indexOf(QString::fromLatin1(s), at);
      ASSERT_GE(found, 0) << s << " missing or out of order";
      at = found;
    }
  }
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (soffice.isEmpty() || pdftotext.isEmpty() || pdfimages.isEmpty() || pdftoppm.isEmpty())
    GTEST_SKIP() << "LibreOffice Writer or poppler-utils is not installed";
  report_test::RegisterBaseMessages();
  QStringList lines;
  CEventOutput counting(&lines);
  Events(true, true, true, true, false, &counting);
  QTemporaryDir dir;
  const QString rtf = dir.filePath(QStringLiteral("controllers.rtf"));
  {
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    CTRTFOutput writer = report_test::MakeWriter(f);
    CTDocTable t(1, 1);
    bool flag = false;
    writer.TextHeading1(Msg(10146), true);
    MakeNewStyleCCReports(*p.project, writer, t, Font(), true, true, true, true, flag);
    writer.Close();
  }
  ASSERT_TRUE(report_test::ConvertWithLibreOffice(soffice, dir, rtf,
                                                  {QStringLiteral("pdf"), QStringLiteral("odt")}));
  const QString pdf = dir.filePath(QStringLiteral("controllers.pdf"));
  ASSERT_TRUE(QFile::exists(pdf)) << "the RTF file was not converted";
  const QString text = RunTool(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  for (const char* sz : {"Centralized Controllers", "Concept", "Control group 1", "Control group 2",
                         "Control Points", "Dimensional Drawings", "CC CC-128", "CC CC-64",
                         "nviOnOff", "nvoSpaceTemp", "Monitor"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(sz))) << sz;
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\\d+\\.\\d+\\.?\\s+Control group 2"))
                  .match(text)
                  .hasMatch())
      << "the group heading keeps its number";
  // One image per picture written: the concept, two wiring diagrams, three drawings.
  std::multiset<std::pair<int, int>> expected, found;
  for (const QSize& s : counting.sizes) expected.insert({s.width(), s.height()});
  for (const QString& line : RunTool(pdfimages, {QStringLiteral("-list"), pdf}).split(u'\n')) {
    const QStringList fields = line.simplified().split(u' ');
    if (fields.size() > 4 && fields[2] == QStringLiteral("image"))
      found.insert({fields[3].toInt(), fields[4].toInt()});
  }
  EXPECT_EQ(counting.sizes.size(), 6u);
  EXPECT_EQ(found, expected);
  // The two control-point tables are the document's tables.
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  const QString odt = dir.filePath(QStringLiteral("controllers.odt"));
  if (!unzip.isEmpty() && QFile::exists(odt)) {
    EXPECT_EQ(RunTool(unzip, {QStringLiteral("-p"), odt, QStringLiteral("content.xml")})
                  .count(QStringLiteral("<table:table ")),
              counting.events.filter(QStringLiteral("table ")).size());
  }
  QDir().mkpath(QStringLiteral(TAMBER_ARTEFACTS));
  RunTool(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                     QStringLiteral("8"), pdf, QStringLiteral(TAMBER_ARTEFACTS "/cc-report")});
  QFile::remove(QStringLiteral(TAMBER_ARTEFACTS "/cc-report.pdf"));
  QFile::copy(pdf, QStringLiteral(TAMBER_ARTEFACTS "/cc-report.pdf"));
}

}  // namespace
