// The system wiring diagram: the layout of every placement, the hit test, the texts of the
// power lines, the function unit's current, the legends' offsets, the drawing on the
// recording device and one golden image per layout.

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestDb.h"
#include "base/RecordedDrawing.h"
#include "catalog/BSBox.h"
#include "base/VirtualCanvas.h"
#include "tests/control/DrawingChecks.h"
#include "control/WiringDiagram.h"
#include "piping/BSBModule.h"
#include "project/BSBPlacement.h"

using namespace ctltest;
using namespace drawtest;

namespace {

QPoint Pos(const Cls_DuvDevicePlacement* p) { return {p->v_wiringPosX, p->v_wiringPosY}; }

// The layouts of the golden images, on one project each; ValveBox is the plain one with an
// expansion-valve box on the second unit.
enum class Layout { Plain, Modules, Group, ValveBox };

struct WiringCase : ControlProject {
  explicit WiringCase(Layout layout) {
    Labels();
    auto* om = OutdoorModel(QStringLiteral("OX-10"), layout == Layout::Modules ? 2 : 0, 24.5);
    auto* im = IndoorModel(QStringLiteral("IX-2"), 0.4);
    out = System(QStringLiteral("OU 1"));
    out->SetDevice(om);
    out->SetDuvProject(project.get());
    out->Update();
    u1 = Unit(QStringLiteral("Ind 1"), out);
    auto* h = Header(QStringLiteral("H"), out, 2);
    u2 = Unit(QStringLiteral("Ind 2"), h);
    u3 = Unit(QStringLiteral("Ind 3"), h);
    for (auto* u : {u1, u2, u3}) {
      u->SetDevice(im);
      u->Update();
    }
    if (layout == Layout::ValveBox) {
      // The box is an indoor option of type 7 that the model offers and the unit uses.
      auto* box = New<Cls_IndOption>(QStringLiteral("PXB"));
      box->SetType(7);
      box->Update();
      auto* link = Keep(std::make_unique<Cls_DevOptCombination>());
      link->SetDevice(im);
      link->SetDeviceOption(box);
      link->Insert();
      valveBox = Keep(std::make_unique<Cls_DuvUsedOption>());
      valveBox->SetDuvDevicePlacement(u2);
      valveBox->SetDeviceOption(box);
      valveBox->Insert();
    }
    centralized = layout == Layout::Group;
    CTWiringDiagram::CalcWiringDiagramSize(out, w, h_, centralized);
  }
  CTRecordedDrawing Draw(bool bText = true) {
    return Record([this, bText](CTVirtualCanvas& c) {
      CTWiringDiagram::DrawWiringDiagram(out, &c, centralized, bText);
    });
  }
  Cls_DuvOutPlacement* out = nullptr;
  Cls_DuvIndPlacement *u1 = nullptr, *u2 = nullptr, *u3 = nullptr;
  Cls_DuvUsedOption* valveBox = nullptr;
  bool centralized = false;
  int w = 0, h_ = 0;
};

}  // namespace

TEST(WiringLayout, OutdoorBoxByKindOfSystem) {
  struct Case {
    Layout layout;
    QPoint at;
  };
  for (const Case& c : {Case{Layout::Plain, {10, 16}}, Case{Layout::Modules, {64, 16}},
                        Case{Layout::Group, {64, 32}}}) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    WiringCase p(c.layout);
    EXPECT_EQ(Pos(p.out), c.at);
    // A header takes no place: its units follow the first unit one row lower each, one
    // column to the right of the outdoor unit.
    EXPECT_EQ(Pos(p.u1), c.at + QPoint(246, 0));
    EXPECT_EQ(Pos(p.u2), c.at + QPoint(246, 54));
    EXPECT_EQ(Pos(p.u3), c.at + QPoint(246, 108));
    EXPECT_EQ(p.w, c.at.x() + 246 + 246 + 40);
    int bw = 0, bh = 0;
    CTWiringDiagram::GetWiringShapeSize(p.out, bw, bh);
    EXPECT_EQ(bh, c.layout == Layout::Modules ? 48 * 2 + 24 : 42);
    EXPECT_EQ(p.h_, std::max(c.at.y() + 108, c.at.y() + bh) + 54);
    EXPECT_EQ(p.out->v_wiringDiagramW, p.w);
  }
}

TEST(WiringLayout, SystemWithoutModelHasTheMinimalSize) {
  ControlProject p;
  Cls_DuvOutPlacement* s = p.System(QStringLiteral("Empty"));
  p.Unit(QStringLiteral("u"), s);
  int w = 0, h = 0;
  CTWiringDiagram::CalcWiringDiagramSize(s, w, h, true);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 16);
  EXPECT_TRUE(Record([s](CTVirtualCanvas& c) {
                CTWiringDiagram::DrawWiringDiagram(s, &c, true, true);
              }).IsEmpty());
}

TEST(WiringLayout, MultiportBoxKeepsItsPortsInItsColumnAndIndoorUnitsShareOneColumn) {
  ControlProject p;
  Cls_DuvOutPlacement* s = p.System(QStringLiteral("OU"));
  s->SetDevice(p.OutdoorModel(QStringLiteral("OX")));
  s->Update();
  Cls_DuvBSBPlacement* box = p.Box(QStringLiteral("BS"), s, 3);
  auto* a = p.Unit(QStringLiteral("a"), p.Named(QStringLiteral("BS.1")));
  auto* b = p.Unit(QStringLiteral("b"), p.Named(QStringLiteral("BS.2")));
  auto* direct = p.Unit(QStringLiteral("direct"), s);
  int w = 0, h = 0;
  CTWiringDiagram::CalcWiringDiagramSize(s, w, h, false);
  EXPECT_EQ(Pos(box), QPoint(256, 16));
  EXPECT_EQ(Pos(p.Named(QStringLiteral("BS.1"))), QPoint(256, 46));
  EXPECT_EQ(Pos(p.Named(QStringLiteral("BS.2"))), QPoint(256, 100));
  EXPECT_EQ(Pos(p.Named(QStringLiteral("BS.3"))), QPoint(256, 154));
  // Every indoor unit stands in the right-most column any of them reached.
  EXPECT_EQ(Pos(a), QPoint(502, 46));
  EXPECT_EQ(Pos(b), QPoint(502, 100));
  EXPECT_EQ(Pos(direct), QPoint(502, 208));

  // The transmission wire reaches the first port only: it ends at the box's right edge
  // level with the first port's bottom.
  const CTRecordedDrawing d =
      Record([s](CTVirtualCanvas& c) { CTWiringDiagram::DrawWiringDiagram(s, &c, false, false); });
  int pw = 0, ph = 0;
  CTWiringDiagram::GetWiringShapeSize(p.Named(QStringLiteral("BS.1")), pw, ph);
  EXPECT_TRUE(HasSegment(d, QPointF(256, 46 + ph - 1), QPointF(256 - 54, 46 + ph - 1)));
  EXPECT_FALSE(HasSegment(d, QPointF(256, 100 + ph - 1), QPointF(256 - 54, 100 + ph - 1)));
  // A port is a box of one connection, 60 x 42, inside the box's outline (6 left of the
  // ports, 72 wide): a point right of the port but inside the outline is not the port.
  EXPECT_EQ(pw, 60);
  EXPECT_EQ(ph, 42);
  EXPECT_EQ(CTWiringDiagram::GetSelectedWiringNode(s, 256 + 59, 46 + 20),
            p.Named(QStringLiteral("BS.1")));
  EXPECT_NE(CTWiringDiagram::GetSelectedWiringNode(s, 256 + 63, 46 + 20),
            p.Named(QStringLiteral("BS.1")));
}

TEST(WiringLayout, HitTestFindsBoxesWithTheirEdges) {
  WiringCase p(Layout::Plain);
  EXPECT_EQ(CTWiringDiagram::GetSelectedWiringNode(p.out, 10, 16), p.out);
  EXPECT_EQ(CTWiringDiagram::GetSelectedWiringNode(p.out, 86, 58), p.out);
  EXPECT_EQ(CTWiringDiagram::GetSelectedWiringNode(p.out, 256 + 76, 70 + 42), p.u2);
  EXPECT_EQ(CTWiringDiagram::GetSelectedWiringNode(p.out, 87, 16), nullptr);
  EXPECT_EQ(CTWiringDiagram::GetSelectedWiringNode(p.out, 200, 200), nullptr);
}

TEST(WiringTexts, AmpsWithTwoSignificantDigits) {
  ControlProject p;
  auto* m = p.Cached<Cls_Device>(p.IndoorModel(QStringLiteral("IX"), 1));
  EXPECT_EQ(CTWiringDiagram::AmpsText(m, 16.25), QStringLiteral("16A 1ph"));
  EXPECT_EQ(CTWiringDiagram::AmpsText(m, 123), QStringLiteral("1.2E02A 1ph"));
  EXPECT_EQ(CTWiringDiagram::AmpsText(m, 9.75), QStringLiteral("9.8A 1ph"));
  // Nothing at 0 A, without a model, or with a font too small for text.
  EXPECT_TRUE(Record([m](CTVirtualCanvas& c) {
                CTWiringDiagram::DescribeAmpsAt(&c, m, 5, 5, 0, false, true);
              }).IsEmpty());
  EXPECT_TRUE(Record([](CTVirtualCanvas& c) {
                CTWiringDiagram::DescribeAmpsAt(&c, nullptr, 5, 5, 3, false, true);
              }).IsEmpty());
  EXPECT_TRUE(Record([m](CTVirtualCanvas& c) {
                c.Font().setPixelSize(2);
                CTWiringDiagram::DescribeAmpsAt(&c, m, 5, 5, 3, false, true);
              }).IsEmpty());
  const CTRecordedDrawing right = Record([m](CTVirtualCanvas& c) {
    CTWiringDiagram::DescribeAmpsAt(&c, m, 200, 5, 16.25, true, true);
  });
  ASSERT_EQ(Texts(right), QStringList({"16A 1ph"}));
}

TEST(WiringTexts, FunctionUnitCurrentReadsWithEitherSeparatorInAnyLocale) {
  const QLocale kept;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  struct Case {
    const char* text;
    double amps;
  };
  for (const Case& c : {Case{"7.5", 7.5}, Case{"7,5", 7.5}, Case{"16", 16}, Case{" 12,25 ", 12.25},
                        Case{"", 0}, Case{"n/a", 0}, Case{"1.2.3", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(CTWiringDiagram::ParseStoredAmps(QString::fromUtf8(c.text)), c.amps);
  }
  QLocale::setDefault(kept);
}

TEST(WiringTexts, FunctionUnitBoxAndCurrent) {
  const QLocale kept;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  {
    ControlProject p;
    auto* om = p.OutdoorModel(QStringLiteral("OX"), 0, 20);
    auto fu = std::make_unique<Cls_OutOption>();
    fu->SetName(QStringLiteral("FU-1"));
    fu->SetType(Cls_OutOption::otFunctionUnit);
    fu->SetMCA(QStringLiteral("7,5"));
    fu->Insert();
    auto link = std::make_unique<Cls_DevOptCombination>();
    link->SetDevice(om);
    link->SetDeviceOption(fu.get());
    link->Insert();
    Cls_DuvOutPlacement* s = p.System(QStringLiteral("OU"));
    s->SetDevice(om);
    s->Update();
    auto used = std::make_unique<Cls_DuvUsedOption>();
    used->SetDuvDevicePlacement(s);
    used->SetDeviceOption(fu.get());
    used->Insert();
    int w = 0, h = 0;
    CTWiringDiagram::CalcWiringDiagramSize(s, w, h, false);
    EXPECT_EQ(h, 16 + 42 + 96 + 54);
    const CTRecordedDrawing d =
        Record([s](CTVirtualCanvas& c) { CTWiringDiagram::DrawWiringDiagram(s, &c, false, true); });
    EXPECT_TRUE(Texts(d).contains(QStringLiteral("7.5A 3ph"))) << Texts(d).join('|').toStdString();
    EXPECT_TRUE(Texts(d).contains(QStringLiteral("FU-1")));
    // The transmission line from the function unit up to the outdoor unit.
    const int fx = 10, fy = 16 + 42 + 54;
    EXPECT_TRUE(HasSegment(d, QPointF(fx + 38, fy - 1), QPointF(fx + 38, 16 + 42)));
  }
  QLocale::setDefault(kept);
}

TEST(WiringDrawing, ControlLineToTheCentralizedControllerAndPowerFeed) {
  WiringCase p(Layout::Group);
  const CTRecordedDrawing d = p.Draw();
  const int x0 = 64, y0 = 32;
  EXPECT_TRUE(HasSegment(d, QPointF(x0, y0 + 41), QPointF(x0 - 54, y0 + 41)));
  EXPECT_TRUE(HasSegment(d, QPointF(x0 - 54, y0 + 41), QPointF(x0 - 54, 10)));
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("to centralized controller")));
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("F1F2 OUT")));
  // The power feed along the top and down the right-hand column.
  EXPECT_TRUE(HasSegment(d, QPointF(p.w - 40, y0 - 8), QPointF(p.w, y0 - 8)));
  // The total connected current beside the first indoor unit: three units of 0.4 A.
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("1.2A 1ph")));
  // The outdoor unit's own current, right-aligned at the end of its power line.
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("24A 3ph")));
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("F1F2 IN")));
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("F1F2")));
}

TEST(WiringDrawing, ModulesAreLinkedAndPoweredOneByOne) {
  WiringCase p(Layout::Modules);
  const CTRecordedDrawing d = p.Draw();
  const int x0 = 64, y0 = 16;
  // The link from the second module's lower left corner up to the first one's.
  const int y2 = y0 + 30 + 48;
  EXPECT_TRUE(HasSegment(d, QPointF(x0, y2 + 41), QPointF(x0 - 54, y2 + 41)));
  EXPECT_TRUE(HasSegment(d, QPointF(x0 - 54, y2 + 23), QPointF(x0, y2 - 7)));
  EXPECT_EQ(Texts(d).count(QStringLiteral("Q1Q2")), 2);
  EXPECT_EQ(Texts(d).count(QStringLiteral("12A 3ph")), 2);
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("OX-10-M2")));
}

TEST(WiringDrawing, TextsCanBeLeftOut) {
  WiringCase p(Layout::Group);
  EXPECT_TRUE(Texts(p.Draw(false)).isEmpty());
}

TEST(WiringLegends, OffsetsAreScaledAndPutBack) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const QPointF offset(scale == 1 ? 0 : 5, scale == 1 ? 0 : 7);
    double ox = -1, oy = -1;
    const CTRecordedDrawing d = Record(
        [&](CTVirtualCanvas& c) {
          CTWiringDiagram::DrawPexoBoxWiringLegend(&c);
          ox = c.GetOffsetX();
          oy = c.GetOffsetY();
        },
        scale, offset);
    EXPECT_EQ(QPointF(ox, oy), offset);
    // The wire between the boxes: from the first box's right edge at its middle, at scale 1
    // where it always was, (86, 37).
    EXPECT_TRUE(HasSegment(d, QPointF(86 * scale + offset.x(), 37 * scale + offset.y()),
                           QPointF(162 * scale + offset.x(), 37 * scale + offset.y())));
    const CTRecordedDrawing piping = Record(
        [&](CTVirtualCanvas& c) { CTWiringDiagram::DrawPexoBoxPipingLegend(&c); }, scale, offset);
    EXPECT_TRUE(HasSegment(piping, QPointF(86 * scale + offset.x(), 37 * scale + offset.y()),
                           QPointF(162 * scale + offset.x(), 37 * scale + offset.y())));
  }
}

// The expansion-valve box mark: a unit with the box (a used option of the catalogue's type 7)
// gets the mark in the 8 units its box was widened by; every indoor box of the system is 8
// wider and the column step is 254; a unit without the box gets no mark.
TEST(WiringDrawing, ExpansionValveBoxMark) {
  WiringCase p(Layout::ValveBox);
  EXPECT_EQ(Pos(p.u1), QPoint(10 + 254, 16));
  for (auto* u : {p.u1, p.u2, p.u3}) {
    int w = 0, h = 0;
    CTWiringDiagram::GetWiringShapeSize(u, w, h);
    EXPECT_EQ(QSize(w, h), QSize(84, 42));
  }
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  const QColor draw = CTDiagramOptions::ToColor(o.clrShapeDraw);
  const QColor fill = CTDiagramOptions::ToColor(o.clrShapeFill);
  const QColor mix(draw.red() / 3 + 2 * fill.red() / 3, draw.green() / 3 + 2 * fill.green() / 3,
                   draw.blue() / 3 + 2 * fill.blue() / 3);
  for (bool bText : {true, false}) {
    SCOPED_TRACE(bText);
    const CTRecordedDrawing d = p.Draw(bText);
    std::vector<QRectF> marks;
    for (const CTDrawingItem& it : d.Items())
      if (it.kind == CTDrawingItem::Kind::Rects &&
          d.StateOf(it).brush.style() == Qt::SolidPattern && d.StateOf(it).brush.color() == mix &&
          d.StateOf(it).pen.color() == draw)
        marks.insert(marks.end(), it.rects.begin(), it.rects.end());
    ASSERT_EQ(marks.size(), 1u);
    // The mark's rectangle from (x + 76, y) to (x + 84, y + 42), the canvas's right and
    // bottom edges exclusive.
    const QPoint at = Pos(p.u2);
    EXPECT_EQ(marks.front().topLeft(), QPointF(at + QPoint(84 - 8, 0)));
    EXPECT_EQ(marks.front().bottomRight(), QPointF(at + QPoint(84, 42) - QPoint(1, 1)));
  }

  // Without the option no unit has a mark and the boxes take their plain size again.
  p.valveBox->Remove();
  CTWiringDiagram::CalcWiringDiagramSize(p.out, p.w, p.h_, false);
  EXPECT_EQ(Pos(p.u1), QPoint(10 + 246, 16));
  int w = 0, h = 0;
  CTWiringDiagram::GetWiringShapeSize(p.u2, w, h);
  EXPECT_EQ(w, 76);
}

TEST(WiringLegends, AdapterLegendAroundItsOrigin) {
  int w = 0, h = 0;
  CTWiringDiagram::CalcKMWCenCoLegendDimensions(w, h);
  EXPECT_EQ(QSize(w, h), QSize(324, 74));
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const QPointF offset(3, 4);
    QPointF after;
    const CTRecordedDrawing d = Record(
        [&](CTVirtualCanvas& c) {
          CTWiringDiagram::DrawKMWCenCoLegend(&c);
          after = QPointF(c.GetOffsetX(), c.GetOffsetY());
        },
        scale, offset);
    EXPECT_EQ(after, offset);
    // World point (x, y) of the legend's own coordinates, relative to the origin at (60, 37).
    auto at = [&](double x, double y) {
      return QPointF((60 + x) * scale + offset.x(), (37 + y) * scale + offset.y());
    };
    // Both lines meet at the board's left edge; the short one joins the board to the unit.
    EXPECT_TRUE(HasSegment(d, at(0, -14), at(57, 0)));
    EXPECT_TRUE(HasSegment(d, at(0, 14), at(57, 0)));
    EXPECT_TRUE(HasSegment(d, at(133, 0), at(152, 0)));
    EXPECT_TRUE(HasSegment(d, at(19, -15), at(14, -4)));
    EXPECT_TRUE(HasSegment(d, at(19, 4), at(20, 15)));
    const QStringList texts = Texts(d);
    for (const char* t : {"KMW384A52", "Plod-M", "F1,F2", "Quix Net", "Wiring"})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The three texts stand left of the origin.
    for (const CTDrawingItem& it : d.Items()) {
      if (it.kind != CTDrawingItem::Kind::Text) continue;
      if (it.text == "F1,F2" || it.text == "Quix Net" || it.text == "Wiring") {
        EXPECT_LT(it.position.x(), at(0, 0).x()) << it.text.toStdString();
      }
    }
  }
}

// --- Golden images ---

namespace {

QImage Render(WiringCase& p) {
  QImage image(p.w, p.h_, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  Prepare(painter);
  CTVirtualCanvas vc(&painter);
  CTWiringDiagram::DrawWiringDiagram(p.out, &vc, p.centralized, true);
  return image;
}

}  // namespace

TEST(WiringGolden, OneImagePerLayout) {
  struct Case {
    Layout layout;
    const char* file;
  };
  for (const Case& c : {Case{Layout::Plain, "data/wiring-plain.png"},
                        Case{Layout::Modules, "data/wiring-modules.png"},
                        Case{Layout::Group, "data/wiring-group.png"},
                        Case{Layout::ValveBox, "data/wiring-valve-box.png"}}) {
    SCOPED_TRACE(c.file);
    WiringCase p(c.layout);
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

TEST(WiringDrawing, SharedRemoteControllerWires) {
  WiringCase p(Layout::Plain);
  auto rc = std::make_unique<Cls_IndOption>();
  rc->SetName(QStringLiteral("RC-W"));
  rc->SetType(0);
  rc->Insert();
  // Ind 2 shares the controller of the unit before it, Ind 3 the one its reference names.
  p.u2->SetRemoteType(3);
  p.u2->Update();
  p.u3->SetRemoteType(4);
  p.u3->SetControllingIndoor(p.u1);
  p.u3->Update();
  p.u1->v_remControl = rc.get();  // what the layout found among its used options
  const CTRecordedDrawing d = p.Draw();
  const int x = 256 + 76, y1 = 16, y2 = 70, y3 = 124;
  // Its own controller: a box to the right and the wire to it.
  EXPECT_TRUE(HasSegment(d, QPointF(x, y1 + 8), QPointF(x + 60, y1 + 8)));
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("RC-W")));
  // The previous unit's controller: across and up to its row.
  EXPECT_TRUE(HasSegment(d, QPointF(x, y2 + 7), QPointF(x + 30, y2 + 7)));
  EXPECT_TRUE(HasSegment(d, QPointF(x + 30, y2 + 7), QPointF(x + 30, y1 + 7)));
  // The named unit's controller: a longer wire and the unit's name.
  EXPECT_TRUE(HasSegment(d, QPointF(x, y3 + 7), QPointF(x + 30, y3 + 7)));
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("Ind 1")));
  EXPECT_GE(Texts(d).count(QStringLiteral("P1P2")), 3);
}

TEST(WiringDrawing, SingleBoxTakesItsPowerFromTheFeed) {
  ControlProject p;
  Cls_DuvOutPlacement* s = p.System(QStringLiteral("OU"));
  s->SetDevice(p.OutdoorModel(QStringLiteral("OX")));
  s->Update();
  auto bsModel = std::make_unique<Cls_BSBox>();
  bsModel->SetName(QStringLiteral("BX-1"));
  bsModel->Insert();
  p.Supply(bsModel.get(), 0.3);
  Cls_DuvBSBPlacement* box = p.Box(QStringLiteral("BS"), s, 1);
  box->SetDevice(bsModel.get());
  box->Update();
  p.Unit(QStringLiteral("u"), box);
  int w = 0, h = 0;
  CTWiringDiagram::CalcWiringDiagramSize(s, w, h, false);
  ASSERT_EQ(Pos(box), QPoint(256, 16));
  const CTRecordedDrawing d =
      Record([s](CTVirtualCanvas& c) { CTWiringDiagram::DrawWiringDiagram(s, &c, false, true); });
  const int X = 256, Y = 16, W = 60;
  EXPECT_TRUE(HasSegment(d, QPointF(X + W - 1, Y), QPointF(X + W - 1, Y - 8)));
  EXPECT_TRUE(HasSegment(d, QPointF(X + W - 1, Y - 8), QPointF(w - 40, Y - 8)));
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("0.3A 1ph")));
  EXPECT_TRUE(Texts(d).contains(QStringLiteral("BX-1")));
  // The box is the first device below the system: the system's total current stands beside it.
  EXPECT_EQ(Texts(d).count(QStringLiteral("0.3A 1ph")), 2);
}

TEST(WiringLayout, PictureSizeCoversEveryTextTheDrawingWrites) {
  for (Layout layout : {Layout::Plain, Layout::Modules, Layout::Group, Layout::ValveBox}) {
    SCOPED_TRACE(static_cast<int>(layout));
    WiringCase p(layout);
    // A controller of its own on the first unit, the third sharing it under a long name.
    auto rc = std::make_unique<Cls_IndOption>();
    rc->SetName(QStringLiteral("RC-W"));
    rc->SetType(0);
    rc->Insert();
    p.u1->SetName(QStringLiteral("Meeting room north 12"));
    p.u1->Update();
    p.u3->SetRemoteType(4);
    p.u3->SetControllingIndoor(p.u1);
    p.u3->Update();
    p.u1->v_remControl = rc.get();
    int w = 0, h = 0;
    CTWiringDiagram::CalcWiringPictureSize(p.out, w, h, p.centralized, DiagramFont());
    const CTRecordedDrawing d = p.Draw();
    const QRectF drawn = d.Bounds();
    // The system's total current starts at the power feed and runs past the laid-out width.
    ASSERT_TRUE(Texts(d).contains(QStringLiteral("1.2A 1ph")));
    EXPECT_GT(drawn.right(), p.w);
    EXPECT_GE(drawn.left(), 0);
    EXPECT_GE(drawn.top(), 0);
    EXPECT_LE(drawn.right(), w);
    EXPECT_LE(drawn.bottom(), h);
    // The layout itself is the one the drawing used.
    EXPECT_EQ(p.out->v_wiringDiagramW, p.w);
  }
}
