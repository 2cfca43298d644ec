// The central control wiring of a control group: the layout of the columns and lines, the
// ports of the multi-port controller, the wires with and without a multi-port controller,
// the texts at small fonts, the pens at small scales, the kept layout, the concept boxes and
// one golden image each for a group with a multi-port controller and one without.

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestDb.h"
#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"
#include "tests/control/DrawingChecks.h"

using namespace ctltest;
using namespace drawtest;

namespace {

// The port ticks: vertical segments 4 long rising from the bottom edge of the box at y.
std::vector<int> Ticks(const CTRecordedDrawing& d, int nBottom) {
  std::vector<int> xs;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Lines)
      for (int i = 0; i + 1 < it.points.size(); i += 2)
        if (it.points[i] == QPointF(it.points[i].x(), nBottom) &&
            it.points[i + 1] == QPointF(it.points[i].x(), nBottom - 4))
          xs.push_back(int(it.points[i].x()));
  return xs;
}

const CTDrawingItem* TextItem(const CTRecordedDrawing& d, const QString& s) {
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Text && it.text == s) return &it;
  return nullptr;
}

int WidestLinePen(const CTRecordedDrawing& d) {
  int w = 0;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Lines) w = std::max(w, d.StateOf(it).pen.width());
  return w;
}

// A group of three systems, the third starting a second line; with a 4-port multi-port
// controller and/or a plain controller with power and an external connection.
struct CentralCase : ControlProject {
  // bChain: the plain controller chains a further instance through an option board.
  CentralCase(bool bMultiport, bool bController, bool bChain = false) {
    Labels();
    g = Group(QStringLiteral("CG 1"));
    if (bMultiport) {
      mp = Controller(QStringLiteral("MP"), 10, 64, 4);
      Model(g, mp);
    }
    if (bController) {
      cc = Controller(QStringLiteral("CC"));
      Supply(cc, 0.2);
      cc->SetHasExternalConnection(true);
      cc->SetExternalConnection(QStringLiteral("Ext"));
      if (bChain) {
        cc->SetHasOptionBoardConnection(true);
        cc->SetOptionBoardConnection(QStringLiteral("OB"));
        auto* o = Option(cc, CenCoOptionType::OtherConnection0, 2, QStringLiteral("CC-OPT"));
        o->SetDescription(QStringLiteral("Option board"));
        o->Update();
      }
      cc->Update();
      Model(g, cc);
    }
    auto* om = OutdoorModel(QStringLiteral("OX-8"));
    s1 = CCSystem(QStringLiteral("S1"), 4);
    s2 = CCSystem(QStringLiteral("S2"), 3);
    s3 = CCSystem(QStringLiteral("S3"), 5);
    for (auto* s : {s1, s2, s3}) {
      s->SetDevice(om);
      s->Update();
    }
    Member(g, s1);
    Member(g, s2);
    Member(g, s3, true);
    g->CalculateWiringDiagram(w, h, &systems, nullptr, true);
  }
  const ObjectList& Layout() const { return *g->KeptWiringLayout(); }
  CTMultiportControllerInstance* Instance() const {
    return Layout().ItemAs<CTMultiportControllerInstance>(0);
  }
  CTCentralWiringNode* SystemNode(int nLine, int i) const {
    return Instance()->LineAt(nLine)->v_systems.ItemAs<CTCentralWiringNode>(i);
  }
  CTCentralWiringNode* ControllerNode(int nLine, int i) const {
    return Instance()->LineAt(nLine)->v_controllers.ItemAs<CTCentralWiringNode>(i);
  }
  CTRecordedDrawing Draw(double scale = 1, int nFontPixels = 9) {
    return Record(
        [this, nFontPixels](CTVirtualCanvas& c) {
          c.Font().setPixelSize(nFontPixels);
          g->DrawOn(&c, &systems, nullptr);
        },
        scale);
  }

  Cls_CenCoControllerGroup* g = nullptr;
  Cls_CentralController *mp = nullptr, *cc = nullptr;
  Cls_DuvOutPlacement *s1 = nullptr, *s2 = nullptr, *s3 = nullptr;
  int w = 0, h = 0;
};

}  // namespace

// --- Layout ---

TEST(CentralWiringLayout, ColumnsLinesAndSize) {
  struct Case {
    const char* what;
    bool multiport, controller;
    int firstLineY;  // below the multi-port box, or at the top without a model
    int height;
  };
  for (const Case& c : {Case{"multi-port and plain controller", true, true, 66, 252},
                        Case{"plain controller only", false, true, 16, 202},
                        Case{"multi-port only", true, false, 66, 211}}) {
    SCOPED_TRACE(c.what);
    CentralCase p(c.multiport, c.controller);
    EXPECT_EQ(p.w, 750);
    EXPECT_EQ(p.h, c.height);
    ASSERT_EQ(p.Layout().Count(), 1);
    CTMultiportControllerInstance* mp = p.Instance();
    EXPECT_EQ(QPoint(mp->v_x, mp->v_y), QPoint(540, 16));
    EXPECT_EQ(QSize(mp->v_w, mp->v_h), QSize(100, 50));
    ASSERT_EQ(mp->v_lines.Count(), 2);
    EXPECT_EQ(ControlProject::Lines(&p.Layout()), "S1,S2|S3");
    const int y0 = c.firstLineY;
    // Systems stacked 6 apart; the controllers start level with the second system.
    EXPECT_EQ(QPoint(p.SystemNode(0, 0)->v_x, p.SystemNode(0, 0)->v_y), QPoint(60, y0));
    EXPECT_EQ(p.SystemNode(0, 1)->v_y, y0 + 41);
    EXPECT_EQ(QSize(p.SystemNode(0, 1)->v_w, p.SystemNode(0, 1)->v_h), QSize(100, 35));
    const int y1 = y0 + 82 + 6;  // the second line below the first one's stack
    EXPECT_EQ(p.SystemNode(1, 0)->v_y, y1);
    if (c.controller) {
      EXPECT_EQ(QPoint(p.ControllerNode(0, 0)->v_x, p.ControllerNode(0, 0)->v_y),
                QPoint(300, y0 + 41));
      EXPECT_EQ(p.ControllerNode(1, 0)->v_y, y1 + 41);
    } else {
      EXPECT_TRUE(mp->LineAt(0)->v_controllers.IsEmpty());
    }
  }
}

TEST(CentralWiringLayout, KeptUntilDrawnOrCleared) {
  CentralCase p(true, true);
  ASSERT_NE(p.g->KeptWiringLayout(), nullptr);
  p.Draw();
  EXPECT_EQ(p.g->KeptWiringLayout(), nullptr);
  int w = 0, h = 0;
  p.g->CalculateWiringDiagram(w, h, &p.systems, nullptr, false);
  EXPECT_EQ(p.g->KeptWiringLayout(), nullptr);
  EXPECT_EQ(QSize(w, h), QSize(750, 252));
  p.g->CalculateWiringDiagram(w, h, &p.systems, nullptr, true);
  p.g->ClearCachedData();
  EXPECT_EQ(p.g->KeptWiringLayout(), nullptr);
  // Drawing without a kept layout lays it out first.
  EXPECT_TRUE(HasSegment(p.Draw(), {552, 65}, {542, 100}));
}

TEST(CentralWiringLayout, PortPositions) {
  ControlProject p;
  struct Case {
    int ports, added, lines;
    std::vector<int> xs;
  };
  // A controller of 1 port with an added-ports option is multi-port; unused, the option
  // still leaves 2 ports on the box.
  for (const Case& c : {Case{4, 0, 1, {552, 577, 602, 627}}, Case{1, 3, 1, {565, 615}},
                        Case{1, 3, 2, {552, 577, 602, 627}}}) {
    SCOPED_TRACE(testing::Message()
                 << c.ports << "+" << c.added << " ports, " << c.lines << " lines");
    auto* ctrl = p.Controller(QStringLiteral("MP%1").arg(p.owned.size()), 10, 64, c.ports);
    if (c.added) p.Option(ctrl, CenCoOptionType::AddedPorts, c.added, QStringLiteral("ADD"));
    auto* g = p.Group(QStringLiteral("G%1").arg(p.owned.size()));
    p.Model(g, ctrl);
    for (int i = 0; i < c.lines; ++i)
      p.Member(g, p.CCSystem(QStringLiteral("X%1").arg(p.owned.size()), 2), i > 0);
    int w = 0, h = 0;
    g->CalculateWiringDiagram(w, h, &p.systems, nullptr, true);
    auto* mp = g->KeptWiringLayout()->ItemAs<CTMultiportControllerInstance>(0);
    std::vector<int> xs;
    for (int n = 1; n <= mp->NumberOfDrawnPorts(); ++n) xs.push_back(mp->DrawingXPosForPortNr(n));
    EXPECT_EQ(xs, c.xs);
    const CTRecordedDrawing d =
        Record([&](CTVirtualCanvas& vc) { g->DrawOn(&vc, &p.systems, nullptr); });
    EXPECT_EQ(Ticks(d, 66), c.xs);
  }
  // Without a model every port is at the box's left edge.
  CTMultiportControllerInstance none(nullptr, true);
  EXPECT_EQ(none.DrawingXPosForPortNr(3), 540);
}

// --- Wires ---

TEST(CentralWiringDrawing, WiresOfEachLine) {
  struct Case {
    const char* what;
    bool multiport, controller;
    std::vector<std::pair<QPointF, QPointF>> segments;
  };
  const Case cases[] = {
      {"port wires slant by 10 on lines with controllers; the second line's runs down from "
       "the first line's system",
       true,
       true,
       {{{552, 65}, {542, 100}},
        {{542, 100}, {160, 100}},
        {{577, 65}, {567, 100}},
        {{567, 100}, {567, 188}},
        {{567, 188}, {160, 188}},
        {{552, 65}, {552, 141}},
        {{552, 141}, {400, 141}},
        // down the left side of the systems
        {{60, 100}, {19, 141}},
        {{19, 141}, {60, 141}}}},
      {"a line without controllers has its port wire straight down",
       true,
       false,
       {{{552, 65}, {552, 100}}, {{552, 100}, {160, 100}}, {{577, 65}, {577, 100}}}},
      {"without a multi-port model the first system joins the first controller",
       false,
       true,
       {{{160, 50}, {400, 50}},
        {{400, 50}, {441, 91}},
        {{441, 91}, {400, 91}},
        {{160, 138}, {400, 138}},
        {{400, 138}, {441, 179}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CentralCase p(c.multiport, c.controller);
    const CTRecordedDrawing d = p.Draw();
    for (const auto& [a, b] : c.segments)
      EXPECT_TRUE(HasSegment(d, a, b)) << a.x() << "," << a.y() << " - " << b.x() << "," << b.y();
  }
}

TEST(CentralWiringDrawing, ControllerConnectionsAndLabels) {
  CentralCase p(true, true);
  const CTRecordedDrawing d = p.Draw();
  const QStringList texts = Texts(d);
  for (const char* s :
       {"S1 (4)", "S3 (5)", "OX-8", "S-MP", "MP", "S-CC", "CC", "L N", "Ext", "F1F2", "1", "4"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  // The control label only on the first line of the drawing.
  EXPECT_EQ(texts.count(QStringLiteral("F1F2")), 1);
  // The power line on the left of the first controller, 2/3 of its width long.
  EXPECT_TRUE(HasSegment(d, {300, 107 + 5}, {234, 107 + 5}) ||
              HasSegment(d, {300, 107 + 4}, {234, 107 + 4}) ||
              HasSegment(d, {300, 107 + 6}, {234, 107 + 6}));
}

TEST(CentralWiringDrawing, ChainedControllerHangsOnTheOptionBoardOfThePreviousOne) {
  CentralCase p(false, true, true);
  auto* second = dynamic_cast<CTControllerInstance*>(p.ControllerNode(1, 0));
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(second->v_optionUsed);
  ASSERT_EQ(second->v_previous, p.ControllerNode(0, 0));
  const CTRecordedDrawing d = p.Draw();
  // Both option-board lines a box width long at the boxes' bottom rows, joined on the left.
  EXPECT_TRUE(HasSegment(d, {300, 179}, {200, 179}));
  EXPECT_TRUE(HasSegment(d, {300, 91}, {200, 91}));
  EXPECT_TRUE(HasSegment(d, {200, 179}, {200, 91}));
  const QStringList texts = Texts(d);
  EXPECT_EQ(texts.count(QStringLiteral("OB")), 1);
  // The chained instance shows the option, and no external connection of its own.
  EXPECT_TRUE(texts.contains(QStringLiteral("Option board")));
  EXPECT_TRUE(texts.contains(QStringLiteral("CC-OPT")));
  EXPECT_EQ(texts.count(QStringLiteral("Ext")), 1);
}

TEST(CentralWiringDrawing, SmallFontsWriteOnlyTheControlLabel) {
  CentralCase p(true, true);
  const CTRecordedDrawing small = p.Draw(1, 2);
  EXPECT_EQ(Texts(small), QStringList{QStringLiteral("F1F2")});
  p.g->CalculateWiringDiagram(p.w, p.h, &p.systems, nullptr, true);
  const CTRecordedDrawing normal = p.Draw(1, 3);
  EXPECT_GT(Texts(normal).size(), 10);
  // Boxes and wires stay.
  EXPECT_TRUE(HasSegment(small, {552, 65}, {542, 100}));
  int rects = 0;
  for (const CTDrawingItem& it : small.Items())
    if (it.kind == CTDrawingItem::Kind::Rects) ++rects;
  EXPECT_GE(rects, 6);
}

TEST(CentralWiringDrawing, WidePensAreThinBelowHalfScale) {
  for (const auto& [scale, width] : {std::pair{1.0, 2}, {0.5, 2}, {0.4, 1}}) {
    SCOPED_TRACE(scale);
    CentralCase p(true, true);
    EXPECT_EQ(WidestLinePen(p.Draw(scale)), width);
  }
}

// --- Concept boxes ---

TEST(CentralWiringConcept, GroupAndModelBoxes) {
  for (bool allAddressed : {false, true}) {
    SCOPED_TRACE(allAddressed);
    CentralCase p(false, true);
    p.project->SetAllIndoorsHaveGroupAddress(allAddressed);
    p.project->Update();
    Cls_CenCoControllerGroup* g = p.g;
    g->v_x = 10, g->v_y = 20, g->v_w = 400, g->v_h = 90, g->v_column = 250;
    g->v_nbOutdoors = 3, g->v_nbIndoors = 12, g->v_nbAddressed = 7;
    auto* m = g->GetLocalCtrlModelsQuiet()->ItemAs<Cls_CenCoControllerModel>(0);
    m->v_x = 450, m->v_y = 20, m->v_w = 120, m->v_h = 60, m->v_nbShown = 2;
    // Only the systems of the list are written.
    ObjectList two;
    two.Add(p.s1);
    two.Add(p.s3);
    const CTRecordedDrawing d = Record([&](CTVirtualCanvas& c) { g->DrawConcept(&c, &two); });
    const QStringList texts = Texts(d);
    EXPECT_TRUE(texts.contains(QStringLiteral("S1 (4)")));
    EXPECT_FALSE(texts.contains(QStringLiteral("S2 (3)")));
    EXPECT_EQ(texts.contains(QStringLiteral("# addressed")), !allAddressed);
    EXPECT_TRUE(texts.contains(QStringLiteral("# controllers 2")));
    ASSERT_NE(TextItem(d, QStringLiteral("S3 (5)")), nullptr);
    EXPECT_EQ(TextItem(d, QStringLiteral("S3 (5)"))->position.x(), 14);
    ASSERT_NE(TextItem(d, QStringLiteral("# outdoors")), nullptr);
    EXPECT_EQ(TextItem(d, QStringLiteral("# outdoors"))->position.x(), 254);
    const CTDrawingItem* name = TextItem(d, QStringLiteral("CG 1"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->position.x(), 20);
    EXPECT_TRUE(name->font.bold());
    ASSERT_NE(TextItem(d, QStringLiteral("S-CC")), nullptr);
    EXPECT_EQ(TextItem(d, QStringLiteral("S-CC"))->position.x(), 458);
    // The value column starts after the widest caption.
    const CTDrawingItem* value = TextItem(d, QStringLiteral("12"));
    ASSERT_NE(value, nullptr);
    EXPECT_GT(value->position.x(), 254 + 40);
    EXPECT_TRUE(HasSegment(d, {250, 24}, {250, 106}));
    EXPECT_TRUE(HasSegment(d, {498, 24}, {498, 76}));
    EXPECT_EQ(d.StateOf(*TextItem(d, QStringLiteral("S1 (4)"))).pen.color(), QColor(Qt::black));
  }
}

// --- Golden images ---

namespace {

QImage Render(CentralCase& p) {
  QImage image(p.w, p.h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Prepare(painter);
  CTVirtualCanvas vc(&painter);
  p.g->DrawOn(&vc, &p.systems, nullptr);
  return image;
}

}  // namespace

TEST(CentralWiringGolden, WithAndWithoutMultiportController) {
  struct Case {
    bool multiport;
    const char* file;
  };
  for (const Case& c : {Case{true, "data/central-wiring-multiport.png"},
                        Case{false, "data/central-wiring-direct.png"}}) {
    SCOPED_TRACE(c.file);
    CentralCase p(c.multiport, true);
    const QImage image = Render(p);
    const QString file = QString::fromUtf8(c.file);
    if (qEnvironmentVariableIsSet("TAMBER_UPDATE_GOLDEN")) {
      ASSERT_TRUE(image.save(file));
    }
    QImage golden(file);
    ASSERT_FALSE(golden.isNull())
        << "missing golden image; run with TAMBER_UPDATE_GOLDEN=1 to write it";
    EXPECT_LT(Difference(image.convertToFormat(QImage::Format_RGB32),
                         golden.convertToFormat(QImage::Format_RGB32)),
              0.002);
  }
}
