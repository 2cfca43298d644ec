#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SizingSample.h"
#include "SmallProject.h"
#include "base/RecordedDrawing.h"
#include "base/Units.h"
#include "base/VirtualCanvas.h"
#include "catalog/BSBox.h"
#include "catalog/IndoorUnit.h"
#include "catalog/ModuleCombination.h"
#include "catalog/OutdoorUnit.h"
#include "piping/DiagramGeometry.h"
#include "piping/PipingDrawing.h"
#include "piping/PipingLayout.h"
#include "project/DiagramOptions.h"
#include "project/PlacementShapes.h"

using pipetest::SmallProject;

namespace {

QFont DiagramFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSize(8);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

QColor Opt(int nStored) { return CTDiagramOptions::ToColor(nStored); }

// Lays the system out and records its drawing; hook runs between the layout and the drawing
// (the place where the sizing fills the nodes' pipe data).
CTRecordedDrawing Record(SmallProject& p, bool bVertical, double nScale = 1.0,
                         const std::function<void()>& hook = {}) {
  int w = 0, h = 0;
  CTPipingLayout::CalcPipingDiagramSize(p.sys, w, h, bVertical);
  if (hook) hook();
  CTDrawingRecorder rec(QSize(std::max(1, int(w * nScale) + 1), std::max(1, int(h * nScale) + 1)));
  {
    QPainter painter(&rec);
    painter.setFont(DiagramFont());
    CTVirtualCanvas vc(&painter);
    vc.SetScale(nScale);
    CTPipingDrawing::DrawPipingSubDiagram(p.sys, &vc, nullptr, bVertical, true, false);
  }
  return rec.TakeDrawing();
}

std::vector<const CTDrawingItem*> ItemsWithPen(const CTRecordedDrawing& d, CTDrawingItem::Kind kind,
                                               const QColor& c) {
  std::vector<const CTDrawingItem*> out;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == kind && d.StateOf(it).pen.color() == c && d.StateOf(it).pen.style() != Qt::NoPen)
      out.push_back(&it);
  return out;
}

std::vector<QString> Texts(const CTRecordedDrawing& d) {
  std::vector<QString> out;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Text) out.push_back(it.text);
  return out;
}

std::string Pieces(Cls_DuvPipingNode* n) {
  std::string s;
  for (const Cls_DuvPipePiece* pc : n->GetLines()->As<Cls_DuvPipePiece>()) {
    if (!s.empty()) s += " ";
    s += QStringLiteral("(%1,%2)-(%3,%4)")
             .arg(pc->GetNX1())
             .arg(pc->GetNY1())
             .arg(pc->GetNX2())
             .arg(pc->GetNY2())
             .toStdString();
  }
  return s;
}

void Units(SmallProject& p, Cls_DuvDevicePlacement* parent,
           std::initializer_list<const char*> names) {
  for (const char* n : names) p.Unit(n, parent);
}

class PipingDrawing : public ::testing::Test {
protected:
  void SetUp() override { CTDiagramOptions::SetDefaultValues(); }
  void TearDown() override { CTDiagramOptions::SetDefaultValues(); }
};

}  // namespace

// The routes of the pipes: pieces from the node's connection point to its parent's
// attachment, horizontal neighbours merged and empty pieces dropped.
TEST_F(PipingDrawing, PipeRoutes) {
  struct Case {
    const char* name;
    std::function<void(SmallProject&)> build;
    bool vertical;
    const char* node;
    std::string pieces;
  };
  const auto one = [](SmallProject& p) { Units(p, p.sys, {"u1"}); };
  const auto chain = [](SmallProject& p) { Units(p, p.sys, {"u1", "u2", "u3"}); };
  const auto header = [](SmallProject& p) {
    Units(p, p.Header("H", p.sys, 3), {"u1", "u2", "u3"});
  };
  for (const Case& c : std::vector<Case>{
           {"below the outdoor unit: left to its x, up to its bottom", one, true, "u1",
            "(92,151)-(10,151) (10,151)-(10,130)"},
           {"the same horizontally", one, false, "u1", "(102,151)-(10,151) (10,151)-(10,130)"},
           {"first branch of a joint: the empty piece into the joint is dropped", chain, true, "u2",
            "(174,233)-(92,233)"},
           {"second branch of a joint: along its row, up to the joint", chain, true, "u3",
            "(174,315)-(92,315) (92,315)-(92,233)"},
           {"joint below a joint on the same x: straight up", chain, true, "u2^",
            "(92,233)-(92,151)"},
           {"third branch of a header: 3 units in, then to the header", header, true, "u3",
            "(174,315)-(89,315) (89,315)-(89,154) (89,154)-(92,151)"},
           {"horizontal, later branch: the pieces on the row merge into one", chain, false, "u2^",
            "(220,151)-(92,151)"},
           {"horizontal, first branch: along its row, up into the joint", chain, false, "u1",
            "(102,215)-(92,215) (92,215)-(92,151)"},
       }) {
    SCOPED_TRACE(c.name);
    SmallProject p;
    p.System();
    c.build(p);
    Record(p, c.vertical);
    EXPECT_EQ(Pieces(p.Node(c.node)), c.pieces);
  }
}

// Lengths: with manual lengths a pipe without length is drawn in the missing-length colour; an
// entered length is written with its bends in brackets. Without manual lengths neither.
TEST_F(PipingDrawing, LengthsAndTheirColours) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  SmallProject p;
  p.System();
  Units(p, p.sys, {"u1"});
  p.sys->SetManualLengths(true);
  CTRecordedDrawing d = Record(p, true);
  EXPECT_EQ(ItemsWithPen(d, CTDrawingItem::Kind::Lines, Opt(o.clrPipingNoLen)).size(), 2u);
  EXPECT_TRUE(ItemsWithPen(d, CTDrawingItem::Kind::Lines, Opt(o.clrPiping2)).empty());

  p.Node("u1")->SetBranchLength(12.5);
  p.Node("u1")->SetNbBends(3);
  d = Record(p, true);
  EXPECT_EQ(ItemsWithPen(d, CTDrawingItem::Kind::Lines, Opt(o.clrPiping2)).size(), 2u);
  bool found = false;
  for (const QString& t : Texts(d))
    found = found || (t.startsWith(QLatin1String("12.5")) && t.endsWith(" [3]"));
  EXPECT_TRUE(found);

  p.sys->SetManualLengths(false);
  p.Node("u1")->SetBranchLength(0);
  d = Record(p, true);
  EXPECT_EQ(ItemsWithPen(d, CTDrawingItem::Kind::Lines, Opt(o.clrPiping2)).size(), 2u);
  EXPECT_TRUE(ItemsWithPen(d, CTDrawingItem::Kind::Lines, Opt(o.clrPipingNoLen)).empty());
}

// Pens by the lines a pipe carries, sized-up pipes, and the kit colour of the markers.
TEST_F(PipingDrawing, PipingPensAndMarkerColours) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  SmallProject p;
  p.System();
  p.sys->SetManualLengths(false);
  Units(p, p.Header("H", p.sys, 2), {"u1", "u2"});
  auto threeLines = [&](Cls_DuvPipingNode* n) {
    n->v_hasPipLiq = n->v_hasPipGasSuction = n->v_hasPipGasDischarge = true;
  };
  CTRecordedDrawing d = Record(p, true, 1.0, [&] {
    threeLines(p.Node("u1"));
    threeLines(p.Node("H"));
    p.Node("u2")->v_mustSizeUp = true;
  });
  // u1 and the header carry three lines (u1's pipe is one piece into the header); u2 two and
  // must be sized up.
  EXPECT_EQ(ItemsWithPen(d, CTDrawingItem::Kind::Lines, Opt(o.clrPiping3)).size(), 1u + 2u);
  EXPECT_FALSE(ItemsWithPen(d, CTDrawingItem::Kind::Lines, Opt(o.clrPiping2Up)).empty());
  // The header marker: a rounded box in the kit colour, three parts below it and no kit.
  auto marker = [&](const CTRecordedDrawing& dr) -> const CTDrawingItem* {
    for (const CTDrawingItem& it : dr.Items())
      if (it.kind == CTDrawingItem::Kind::Path && dr.StateOf(it).brush.style() == Qt::SolidPattern)
        return &it;
    return nullptr;
  };
  const CTDrawingItem* m = marker(d);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(d.StateOf(*m).brush.color(), Opt(o.clrPiping3));
  EXPECT_EQ(m->path.boundingRect().toRect(), QRect(89, 148, 5, 19));
  // Two parts: the two-pipe colour.
  d = Record(p, true, 1.0, [&] { threeLines(p.Node("H")); });
  m = marker(d);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(d.StateOf(*m).brush.color(), Opt(o.clrPiping2));
  // Three parts with a kit of two pipes: the kit's name and the marker in the two-pipe colour,
  // the diameter text in the line colour.
  Cls_HeaderJoint kit;
  kit.SetName("HDR 2P-A");
  kit.SetNrOfPipes(2);
  kit.Insert();
  d = Record(p, true, 1.0, [&] {
    threeLines(p.Node("u1"));
    threeLines(p.Node("H"));
    static_cast<Cls_DuvHJPipingNode*>(p.Node("H"))->SetHeaderJoint(&kit);
  });
  m = marker(d);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(d.StateOf(*m).brush.color(), Opt(o.clrPiping2));
  bool kitName = false;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Text && it.text == QLatin1String("HDR"))
      kitName = d.StateOf(it).pen.color() == Opt(o.clrPiping2);
  EXPECT_TRUE(kitName);
}

// Below a zoom of 0.5 thick piping pens become one unit wide and the markers grow.
TEST_F(PipingDrawing, SmallScaleUsesThinPensAndBigMarkers) {
  CTDiagramOptions::Values().lsPiping2 = SLineStyle{3, EPenStyle::Solid};
  const QColor blue = Opt(CTDiagramOptions::Values().clrPiping2);
  SmallProject p;
  p.System();
  p.sys->SetManualLengths(false);
  Units(p, p.sys, {"u1", "u2"});
  auto triangle = [](const CTRecordedDrawing& d) {
    for (const CTDrawingItem& it : d.Items())
      if (it.kind == CTDrawingItem::Kind::Polygon) return it.points.boundingRect().toRect();
    return QRect();
  };
  struct Case {
    double scale;
    int penWidth;
    QRect joint;  // in device pixels
  };
  // The joint at (92, 130): dx 4, dy 8 at full size; dx 6, dy 12 below 0.5.
  for (const Case& c : {Case{1.0, 3, QRect(88, 143, 8, 16)}, Case{0.4, 1, QRect(34, 56, 5, 9)}}) {
    SCOPED_TRACE(c.scale);
    CTRecordedDrawing d = Record(p, true, c.scale);
    auto lines = ItemsWithPen(d, CTDrawingItem::Kind::Lines, blue);
    ASSERT_FALSE(lines.empty());
    for (const CTDrawingItem* it : lines) EXPECT_EQ(d.StateOf(*it).pen.width(), c.penWidth);
    EXPECT_EQ(triangle(d), c.joint);
  }
}

// The node under a point: a port before its box, a corner before a pipe piece.
TEST_F(PipingDrawing, HitTest) {
  SmallProject p;
  p.System();
  p.sys->SetManualLengths(false);
  p.Box("B", p.sys, 2);
  p.Unit("u1", p.Port("B.1"));
  p.Unit("u2", p.sys);
  Record(p, true);
  int cls = -1, id = -1;
  Cls_DuvPipingNode* port = p.Node("B.1");
  Cls_DuvPipingNode* hit = CTPipingDrawing::GetSelectedPipingNode(
      p.sys, int(port->GetPipX() + 10), int(port->GetPipY() + 10), cls, id);
  EXPECT_EQ(hit, port);
  EXPECT_EQ(cls, 0);
  Cls_DuvPipingNode* box = p.Node("B");
  EXPECT_EQ(CTPipingDrawing::GetSelectedPipingNode(p.sys, int(box->GetPipX() + 2),
                                                   int(box->GetPipY() + 2), cls, id),
            box);

  // B's pipe: from (x, y + 21) left to the outdoor unit's x, then up; the corner between.
  Cls_DuvPipingNode* joint = box->GetParentNode();
  ASSERT_TRUE(CTPipingTree::IsJoint(joint));
  const auto* second = joint->GetLines()->ItemAs<Cls_DuvPipePiece>(1);
  ASSERT_NE(second, nullptr);
  hit = CTPipingDrawing::GetSelectedPipingNode(p.sys, int(second->GetNX1()), int(second->GetNY1()),
                                               cls, id);
  EXPECT_EQ(hit, joint);
  EXPECT_EQ(cls, 269);
  EXPECT_EQ(id, second->GetID());
  const auto* first = joint->GetLines()->ItemAs<Cls_DuvPipePiece>(0);
  hit = CTPipingDrawing::GetSelectedPipingNode(p.sys, int((first->GetNX1() + first->GetNX2()) / 2),
                                               int(first->GetNY1()), cls, id);
  EXPECT_EQ(hit, joint);
  EXPECT_EQ(cls, 268);
  EXPECT_EQ(id, first->GetID());
  EXPECT_EQ(CTPipingDrawing::GetSelectedPipingNode(p.sys, 2000, 2000, cls, id), nullptr);
  EXPECT_EQ(cls, 0);
  EXPECT_EQ(id, 0);
}

// The shared shapes: no fill when the fill colour is the window colour, and a device without
// picture drawn as a rectangle two text lines shorter than its box.
TEST_F(PipingDrawing, SharedShapes) {
  auto rects = [](const CTRecordedDrawing& d) {
    std::vector<std::pair<QRect, Qt::BrushStyle>> out;
    for (const CTDrawingItem& it : d.Items())
      if (it.kind == CTDrawingItem::Kind::Rects)
        for (const QRectF& r : it.rects) out.emplace_back(r.toRect(), d.StateOf(it).brush.style());
    return out;
  };
  auto draw = [](const std::function<void(CTVirtualCanvas&)>& f) {
    CTDrawingRecorder rec(QSize(200, 200));
    {
      QPainter painter(&rec);
      painter.setFont(DiagramFont());
      CTVirtualCanvas vc(&painter);
      f(vc);
    }
    return rec.TakeDrawing();
  };
  for (bool window : {false, true}) {
    SCOPED_TRACE(window);
    CTDiagramOptions::Values().clrShapeFill =
        window ? CTDiagramOptions::FromColor(PlacementShapes::WindowColor()) : 16314608;
    CTRecordedDrawing d = draw([](CTVirtualCanvas& vc) {
      Cls_DuvDevicePlacement::DrawSimpleDiagramShape(false, &vc, 10, 10, 76, 42, nullptr, nullptr,
                                                     "FU", true, false, false, true, true, true);
    });
    auto r = rects(d);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.front().second, window ? Qt::NoBrush : Qt::SolidPattern);
  }
  int th = 0;
  CTRecordedDrawing d = draw([&](CTVirtualCanvas& vc) {
    th = PlacementShapes::TextHeight(&vc);
    Cls_DuvDevicePlacement::DrawGraphicDiagramShape(false, &vc, 10, 10, 76, 76, nullptr, nullptr,
                                                    "X", true, true, false, true, false, false);
  });
  auto r = rects(d);
  ASSERT_EQ(r.size(), 1u);
  // The frame covers the pixels from the top to one above the bottom.
  EXPECT_EQ(r.front().first.height() + 1, 76 - 2 * th);
}

// --- Golden images ---

namespace {

QImage Render(SmallProject& p, bool bVertical, const std::function<void()>& hook = {}) {
  int w = 0, h = 0;
  CTPipingLayout::CalcPipingDiagramSize(p.sys, w, h, bVertical);
  if (hook) hook();
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(PlacementShapes::WindowColor());
  QPainter painter(&img);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(DiagramFont());
  CTVirtualCanvas vc(&painter);
  CTPipingDrawing::DrawPipingSubDiagram(p.sys, &vc, nullptr, bVertical, true, false);
  return img;
}

// Compares with the golden image in the tests' data; TAMBER_UPDATE_GOLDENS=1 writes it.
void ExpectGolden(const QImage& actual, const QString& name) {
  const QString path = QStringLiteral(TAMBER_PIPING_TEST_DATA) + QLatin1Char('/') + name;
  if (qEnvironmentVariableIntValue("TAMBER_UPDATE_GOLDENS") == 1) {
    ASSERT_TRUE(actual.save(path));
    return;
  }
  QImage golden(path);
  ASSERT_FALSE(golden.isNull()) << path.toStdString();
  golden = golden.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(golden.size(), actual.size());
  int differing = 0;
  for (int y = 0; y < golden.height(); ++y)
    for (int x = 0; x < golden.width(); ++x) {
      const QColor a = actual.pixelColor(x, y), g = golden.pixelColor(x, y);
      if (std::abs(a.red() - g.red()) > 8 || std::abs(a.green() - g.green()) > 8 ||
          std::abs(a.blue() - g.blue()) > 8)
        ++differing;
    }
  // A small tolerance for the font rasteriser of another build.
  const int allowed = golden.width() * golden.height() / 200;
  if (differing > allowed) actual.save(QDir::temp().filePath(name));
  EXPECT_LE(differing, allowed) << name.toStdString()
                                << " (actual written to the temporary folder)";
}

void BuildSample(SmallProject& p) {
  p.System();
  p.sys->SetManualLengths(true);
  p.Unit("u1", p.sys);
  Units(p, p.Header("H", p.sys, 2), {"u2", "u3"});
  p.Unit("u4", p.sys);
}

void SampleDiameters(SmallProject& p) {
  for (Cls_DuvPipingNode* n : CTPipingTree::GetPipingNodes(p.sys)->As<Cls_DuvPipingNode>()) {
    n->v_hasPipLiq = n->v_hasPipGasSuction = true;
    n->v_pipLiqDiam = 9.52;
    n->v_pipGasSuctionDiam = 15.88;
    n->SetBranchLength(n->GetParentNode() ? 5 : 0);
  }
  p.Node("u4")->SetBranchLength(0);
}

}  // namespace

TEST_F(PipingDrawing, GoldenVertical) {
  SmallProject p;
  BuildSample(p);
  ExpectGolden(Render(p, true, [&] { SampleDiameters(p); }), QStringLiteral("piping_vertical.png"));
}

TEST_F(PipingDrawing, GoldenHorizontal) {
  SmallProject p;
  BuildSample(p);
  ExpectGolden(Render(p, false, [&] { SampleDiameters(p); }),
               QStringLiteral("piping_horizontal.png"));
}

// The diameters on the pipes are the sizing's texts: in the diameter unit in effect, with
// " *" where a reducing joint is needed.
TEST_F(PipingDrawing, DiameterTextsInTheUnitInEffect) {
  SmallProject p;
  BuildSample(p);
  const int before = TU_Form::DimensionCount(U_Appl1);
  if (before < 1) TU_Form::AddDimension(U_Appl1, QStringLiteral("mm"), 2, 1, 0);
  if (before < 2) TU_Form::AddDimension(U_Appl1, QStringLiteral("inch"), 2, 25.4L, 0);
  auto texts = [&](int nUnit) {
    TU_Form::SetNewIndex(U_Appl1, nUnit, false);
    const std::vector<QString> t = Texts(Record(p, true, 1.0, [&] {
      SampleDiameters(p);
      p.Node("u1")->v_needsReducingJoint = true;
    }));
    TU_Form::SetNewIndex(U_Appl1, 0, false);
    return t;
  };
  const std::vector<QString> mm = texts(0), inch = texts(1);
  for (int i = TU_Form::DimensionCount(U_Appl1) - 1; i >= before && i >= 0; --i)
    TU_Form::DeleteDimension(U_Appl1, i);
  auto count = [](const std::vector<QString>& t, const char* s) {
    return std::count(t.begin(), t.end(), QString::fromUtf8(s));
  };
  EXPECT_EQ(count(mm, "9.52x15.88 *"), 1);
  EXPECT_GE(count(mm, "9.52x15.88"), 3);
  EXPECT_EQ(count(inch, "3/8\"x5/8\" *"), 1);
  EXPECT_EQ(count(inch, "3/8\"x5/8\""), count(mm, "9.52x15.88"));
  EXPECT_EQ(count(inch, "9.52x15.88"), 0);
}

// A heat-recovery system: three lines up to the BS boxes, two below them.
TEST_F(PipingDrawing, GoldenHeatRecoveryWithBSBoxes) {
  SmallProject p;
  p.System();
  p.sys->SetManualLengths(false);
  p.Unit("u1", p.Box("B1", p.sys));
  p.Box("B2", p.sys, 3);
  p.Unit("u2", p.Port("B2.1"));
  p.Unit("u3", p.Port("B2.2"));
  ExpectGolden(Render(p, true,
                      [&] {
                        for (Cls_DuvPipingNode* n :
                             CTPipingTree::GetPipingNodes(p.sys)->As<Cls_DuvPipingNode>()) {
                          const bool below =
                              CTPipingLayout::IsIndoorNode(n) || CTPipingTree::IsBSBoxPortNode(n);
                          n->v_hasPipLiq = n->v_hasPipGasSuction = true;
                          n->v_hasPipGasDischarge = !below;
                          n->v_pipLiqDiam = 9.52;
                          n->v_pipGasSuctionDiam = 15.88;
                          n->v_pipGasDischargeDiam = below ? 0 : 12.7;
                        }
                      }),
               QStringLiteral("piping_heat_recovery.png"));
}

// Stopping at cuts: the top part shows the cut node at its border without what hangs below
// it; the cut's own part shows its subtree.
TEST_F(PipingDrawing, SubDiagramsStopAtCuts) {
  SmallProject p;
  p.System();
  p.sys->SetManualLengths(false);
  Units(p, p.sys, {"u1", "u2", "u3"});
  int w = 0, h = 0;
  CTPipingLayout::CalcPipingDiagramSize(p.sys, w, h, true);
  Cls_DuvPipingNode* cut = p.Node("u2^");
  cut->SetIsDiagramCut(true);
  cut->SetDiagramCutName("A");
  auto texts = [&](Cls_DuvPipingNode* start) {
    CTDrawingRecorder rec(QSize(w, h));
    {
      QPainter painter(&rec);
      painter.setFont(DiagramFont());
      CTVirtualCanvas vc(&painter);
      CTPipingDrawing::DrawPipingSubDiagram(p.sys, &vc, start, true, true, true);
    }
    QStringList out;
    for (const QString& t : Texts(rec.Drawing())) out << t;
    return out;
  };
  const QStringList top = texts(nullptr);
  EXPECT_TRUE(top.contains("u1"));
  EXPECT_TRUE(top.contains("A"));  // the cut's label at the border
  EXPECT_FALSE(top.contains("u2"));
  EXPECT_FALSE(top.contains("u3"));
  const QStringList part = texts(cut);
  EXPECT_TRUE(part.contains("u2"));
  EXPECT_TRUE(part.contains("u3"));
  EXPECT_FALSE(part.contains("u1"));
}

// The expansion-valve box mark: only on a unit that has the box, in the 8 units at the right
// of a shape that is 8 wider when any unit of the system has one.
TEST_F(PipingDrawing, ExpansionValveBoxMark) {
  const SDiagramOptionValues& o = CTDiagramOptions::Values();
  const QColor draw = Opt(o.clrShapeDraw), fill = Opt(o.clrShapeFill);
  const QColor mix(draw.red() / 3 + 2 * fill.red() / 3, draw.green() / 3 + 2 * fill.green() / 3,
                   draw.blue() / 3 + 2 * fill.blue() / 3);
  SmallProject p;
  p.System();
  auto* u = p.Unit("u1", p.sys);
  u->SetSomeHavePexoBox(true);
  for (bool has : {false, true}) {
    SCOPED_TRACE(has);
    u->v_hasPexoBox = has;
    CTDrawingRecorder rec(QSize(200, 200));
    {
      QPainter painter(&rec);
      painter.setFont(DiagramFont());
      CTVirtualCanvas vc(&painter);
      u->DrawPipingDiagramShape(&vc, 10, 10, 84, 76, true, true);
    }
    const CTRecordedDrawing& d = rec.Drawing();
    std::vector<QRect> marks;
    for (const CTDrawingItem& it : d.Items())
      if (it.kind == CTDrawingItem::Kind::Rects &&
          d.StateOf(it).brush.style() == Qt::SolidPattern && d.StateOf(it).brush.color() == mix)
        for (const QRectF& r : it.rects) marks.push_back(r.toRect());
    ASSERT_EQ(marks.size(), has ? 1u : 0u);
    if (has) {
      EXPECT_EQ(marks.front().left(), 10 + 84 - 8);
    }
  }
}

// A multi-module outdoor unit of three modules: three pictures 82 apart, the collector 18 above
// the shape's bottom, the oil equalizing pipes, and the shape sizes of both diagrams.
TEST_F(PipingDrawing, MultiModuleOutdoorUnit) {
  SmallProject p;
  std::vector<std::unique_ptr<CTDbObject>> catalogue;
  auto unit = [&](const QString& name) {
    auto u = std::make_unique<Cls_OutdoorUnit>();
    u->SetName(name);
    u->Insert();
    catalogue.push_back(std::move(u));
    return static_cast<Cls_OutdoorUnit*>(catalogue.back().get());
  };
  auto* combined = unit("COMBI");
  combined->SetOilEqualizingPipe(9.52);
  combined->Update();
  for (int j = 0; j < 3; ++j) {
    auto* module = unit(QStringLiteral("MOD%1").arg(j + 1));
    auto row = std::make_unique<Cls_OMCombination>();
    row->SetRank(j);
    row->SetLiquidPipe(9.52);
    row->SetGasPipe(19.05);
    row->SetConnectedOutdoorDevice(combined);
    row->SetConnectedOutdoorDevice2(module);
    row->Insert();
  }
  p.System();
  p.sys->SetDevice(combined);
  p.sys->Update();
  p.sys->SetManualLengths(false);
  ASSERT_EQ(p.sys->GetNbOutdoorModules(), 3);
  int w = 0, h = 0;
  p.sys->GetDiagramShapeDimensions(w, h, true);
  EXPECT_EQ(QSize(w, h), QSize(82 * 3 - 6, 174));
  p.sys->GetDiagramShapeDimensions(w, h, false);
  EXPECT_EQ(QSize(w, h), QSize(76, 48 * 3 + 24));

  CTRecordedDrawing d = Record(p, true, 1.0, [&] {
    Cls_DuvPipingNode* top = p.Top();
    top->v_hasPipLiq = top->v_hasPipGasSuction = true;
  });
  std::vector<int> pictureLefts;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Image) pictureLefts.push_back(int(it.rect.left()));
  ASSERT_EQ(pictureLefts.size(), 3u);
  EXPECT_EQ(pictureLefts[1] - pictureLefts[0], 82);
  EXPECT_EQ(pictureLefts[2] - pictureLefts[1], 82);
  // The collector runs at the bottom - 18 = 16 + 174 - 18 from the last module's centre.
  const QColor blue = Opt(CTDiagramOptions::Values().clrPiping2);
  bool collector = false;
  for (const CTDrawingItem* it : ItemsWithPen(d, CTDrawingItem::Kind::Lines, blue))
    collector =
        collector || (it->points.size() == 2 && it->points[0] == QPointF(10 + 2 * 82 + 38, 172) &&
                      it->points[1].y() == 172);
  EXPECT_TRUE(collector);
  EXPECT_FALSE(
      ItemsWithPen(d, CTDrawingItem::Kind::Lines, Opt(CTDiagramOptions::Values().clrPipingOil))
          .empty());
  const std::vector<QString> texts = Texts(d);
  // Each module's own pipes, and the middle module's connection pipes between the modules.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("9.52x19.05")), 4);
}

// The pieces of a drawing are the drawing's own: drawing after a step leaves the step, named,
// on the undo stack, and no piece reaches the database.
TEST_F(PipingDrawing, DrawingLeavesTheUndoHistoryAndTheDatabaseAlone) {
  SmallProject p;
  p.System();
  auto* h = p.Header("h", p.sys, 2);
  Units(p, h, {"a", "b"});
  CTDbEngine* engine = p.db.factory->GetDbEngine(kDbProject);
  engine->StartTransaction(10475, 0, true, 0, 0);
  p.Node("a")->SetBranchLength(12);
  p.Node("a")->Update();
  engine->EndTransaction();
  const CTRecordedDrawing d = Record(p, true);
  EXPECT_FALSE(p.Node("a")->GetLines()->Count() == 0);
  int msg = 0;
  EXPECT_TRUE(engine->CanUndo(msg));
  EXPECT_EQ(msg, 10475);
  EXPECT_EQ(Cls_DuvPipePiece::CountAllRecords(true), 0);
}

// A heat-recovery unit of two modules with a single and a four-port BS box: the joint below
// the outdoor unit carries a long three-pipe text that ends left of the joint and so starts
// left of the diagram's origin. The picture moves the drawing right and holds every text.
TEST(PipingPicture, HoldsTheTextsLeftOfTheFirstJointAndBesideTheModules) {
  sizingsample::SampleProject p;
  ASSERT_TRUE(p.connected);
  CTDiagramOptions::SetDefaultValues();
  auto* ou = p.Model<Cls_OutdoorUnit>(QStringLiteral("AR4-18"));
  auto* single = p.Model<Cls_BSBox>(QStringLiteral("BSA-1"));
  auto* multi = p.Model<Cls_BSBox>(QStringLiteral("BSA-4"));
  ASSERT_TRUE(ou && single && multi);
  Cls_DuvOutPlacement* s = p.System(QStringLiteral("Out 4"), ou, 0);
  auto* b1 = p.Box(QStringLiteral("BS 1"), single, 1, s);
  p.Unit(QStringLiteral("Ind 13"), p.Model<Cls_IndoorUnit>(QStringLiteral("DMA80")), b1);
  std::vector<Cls_DuvDevicePlacement*> ports;
  p.Box(QStringLiteral("BS 2"), multi, 4, s, &ports);
  p.Unit(QStringLiteral("Ind 14"), p.Model<Cls_IndoorUnit>(QStringLiteral("CSA100")), ports[0]);
  p.Unit(QStringLiteral("Ind 15"), p.Model<Cls_IndoorUnit>(QStringLiteral("WMA32")), ports[1]);
  p.Unit(QStringLiteral("Ind 16"), p.Model<Cls_IndoorUnit>(QStringLiteral("CLA40")), ports[2]);
  ASSERT_EQ(s->GetNbOutdoorModules(), 2);

  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    int w = 0, h = 0, ox = 0, oy = 0;
    CTPipingDrawing::CalcPipingPictureSize(s, w, h, ox, oy, vertical, true, DiagramFont());
    int lw = 0, lh = 0;
    CTPipingLayout::CalcPipingDiagramSize(s, lw, lh, vertical);
    CTDrawingRecorder rec(QSize(w, h));
    {
      QPainter painter(&rec);
      painter.setFont(DiagramFont());
      CTVirtualCanvas vc(&painter);
      vc.SetOffsetX(ox);
      vc.SetOffsetY(oy);
      CTPipingDrawing::DrawPipingDiagram(s, &vc, vertical, true);
    }
    const CTRecordedDrawing d = rec.TakeDrawing();
    const std::vector<QString> texts = Texts(d);
    if (vertical) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("15.88x28.58x22.22 *")),
                texts.end());
      EXPECT_GT(ox, 0);
    }
    EXPECT_GE(w, lw + ox);
    EXPECT_GE(h, lh + oy);
    const QRectF drawn = d.Bounds();
    EXPECT_GE(drawn.left(), 0);
    EXPECT_GE(drawn.top(), 0);
    EXPECT_LE(drawn.right(), w);
    EXPECT_LE(drawn.bottom(), h);
  }
}
