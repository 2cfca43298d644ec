/*
 * Draws small scenes through CTVirtualCanvas and checks them either as pixels of a white image or
 * as the items collected by a CTDrawingRecorder. The helpers render and record give a drawing
 * callback the same font, brush, scale and offsets, so one scene can be compared on both paths.
 * Pixel checks look for anything that isn't white, so white fills go unnoticed. Expected positions
 * follow from one mapping: world value times scale, plus offset, with halves rounded to even. The
 * later tests replay recordings, stretch them, paste them as pictures and measure a drawing's
 * extent.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>
#include <functional>

#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"

namespace {

constexpr QSize kImageSize(160, 120);

QImage blankImage(QSize size = kImageSize) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels until it is filled, and inkBox would take them for
  // drawing.
  image.fill(Qt::white);
  return image;
}

QFont testFont() {
  QFont font("DejaVu Sans");
  // A size in pixels, unlike one in points, doesn't change with the resolution of the device.
  font.setPixelSize(12);
  return font;
}

// Draws with a fresh canvas at the given scale and offsets onto a white image.
QImage render(double scale, const std::function<void(CTVirtualCanvas&)>& draw,
              QPointF offset = {}) {
  QImage image = blankImage();
  QPainter painter(&image);
  painter.setFont(testFont());
  // Font and brush are set before the canvas is built, because the canvas takes its starting
  // settings from the painter. The white brush keeps fills out of inkBox unless a test picks
  // another colour.
  painter.setBrush(Qt::white);
  CTVirtualCanvas vc(&painter);
  vc.SetScale(scale);
  vc.SetOffsetX(offset.x());
  vc.SetOffsetY(offset.y());
  draw(vc);
  return image;
}

CTRecordedDrawing record(double scale, const std::function<void(CTVirtualCanvas&)>& draw,
                         QPointF offset = {}) {
  CTDrawingRecorder recorder(kImageSize);
  {
    // The inner block ends the painter before TakeDrawing is called, so nothing is still painting
    // on the recorder.
    QPainter painter(&recorder);
    painter.setFont(testFont());
    painter.setBrush(Qt::white);
    CTVirtualCanvas vc(&painter);
    vc.SetScale(scale);
    vc.SetOffsetX(offset.x());
    vc.SetOffsetY(offset.y());
    draw(vc);
  }
  return recorder.TakeDrawing();
}

// Bounding box of every pixel that is not white.
QRect inkBox(const QImage& image) {
  // The union with a null rectangle is the other rectangle, so the first pixel found starts the
  // box. An image without ink gives a null box.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
  return box;
}

bool painted(const QImage& image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }

// Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 gives 3.
// Values beyond the int range are clamped to its ends and NaN gives 0; a plain cast would be
// undefined for them.
TEST(VirtualCanvasTest, RoundsHalvesToEven) {
  const struct {
    double value;
    int expected;
  } cases[] = {{0.5, 0},   {1.5, 2},         {2.5, 2},          {3.5, 4},
               {12.5, 12}, {21.5, 22},       {-0.5, 0},         {-1.5, -2},
               {-2.5, -2}, {2.4999, 2},      {2.5001, 3},       {-2.5001, -3},
               {7.0, 7},   {1e300, INT_MAX}, {-1e300, INT_MIN}, {std::nan(""), 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CTVirtualCanvas::RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(VirtualCanvasTest, MapsWorldPointsWithScaleAndOffset) {
  QImage image = blankImage();
  QPainter painter(&image);
  CTVirtualCanvas vc(&painter);
  EXPECT_EQ(vc.ToDevice(3.5, 2.5), QPoint(4, 2));
  vc.SetScale(2);
  vc.SetOffsetX(10);
  vc.SetOffsetY(20);
  EXPECT_EQ(vc.ToDevice(1.25, 0.75), QPoint(12, 22));  // 12.5 and 21.5 go to even
  // The offset is in device pixels and isn't scaled: 2 * 2 + 10 = 14.
  EXPECT_EQ(vc.ToDevice(2, 0.75), QPoint(14, 22));
  EXPECT_EQ(vc.GetScaleX(), 2.0);
  EXPECT_EQ(vc.GetScaleY(), 2.0);
  vc.SetScaleY(3);
  // The vertical scale can be set by itself: 1 * 3 + 20 = 23.
  EXPECT_EQ(vc.ToDevice(0, 1), QPoint(10, 23));
}

TEST(VirtualCanvasTest, LinesStopJustBeforeTheirEndPoint) {
  const QImage image = render(2,
                              [](CTVirtualCanvas& vc) {
                                vc.MoveTo(0, 0.75);  // (10, 22)
                                vc.LineTo(2, 0.75);  // (14, 22)
                                vc.LineTo(2, 2.5);   // (14, 25)
                              },
                              {10, 20});
  for (int x = 10; x < 14; ++x) EXPECT_TRUE(painted(image, x, 22)) << x;
  // LineTo also moves the current point, so the second line starts at (14, 22), the very pixel the
  // first one left out. A chain of lines therefore has no gaps at its corners and lacks only its
  // last point.
  for (int y = 22; y < 25; ++y) EXPECT_TRUE(painted(image, 14, y)) << y;
  EXPECT_FALSE(painted(image, 14, 25));
  EXPECT_EQ(inkBox(image), QRect(QPoint(10, 22), QPoint(14, 24)));
}

TEST(VirtualCanvasTest, BoxesCoverTheirCornersButNotTheFarEdge) {
  const auto box = [](Qt::PenStyle pen, bool ellipse) {
    return inkBox(render(1, [&](CTVirtualCanvas& vc) {
      vc.Pen().Style = pen;
      // With the white brush from render, the case without a pen would leave no ink to measure.
      vc.Brush().Color = Qt::blue;
      if (ellipse)
        vc.DrawEllipse(2, 2, 12, 10);
      else
        vc.DrawRectangle(12, 10, 2, 2);  // corners in either order
    }));
  };
  // The corners are 2 and 12 across, 2 and 10 down. The far edge is left out, so the last painted
  // pixels are 11 and 9.
  EXPECT_EQ(box(Qt::SolidLine, false), QRect(QPoint(2, 2), QPoint(11, 9)));
  EXPECT_EQ(box(Qt::SolidLine, true), QRect(QPoint(2, 2), QPoint(11, 9)));
  // Without an outline the fill is one pixel smaller.
  EXPECT_EQ(box(Qt::NoPen, false), QRect(QPoint(2, 2), QPoint(10, 8)));

  const QImage filled = render(1, [](CTVirtualCanvas& vc) {
    vc.Brush().Color = Qt::blue;
    vc.DrawRectangle(2, 2, 12, 10);
  });
  // The corner pixel belongs to the outline, in the painter's default black; the brush colour
  // begins inside it.
  EXPECT_EQ(filled.pixel(2, 2), qRgb(0, 0, 0));
  EXPECT_EQ(filled.pixel(6, 6), qRgb(0, 0, 255));
}

TEST(VirtualCanvasTest, FixedMarkersKeepTheirPixelSizeWhileGeometryScales) {
  for (double scale : {1.0, 3.0}) {
    const QRect square =
        inkBox(render(scale, [](CTVirtualCanvas& vc) { vc.DrawSquareFixed(10.2, 10.4, 3); }));
    // The 3 is half the side in pixels, so the square measures 6 at both scales. Only its position
    // is scaled.
    EXPECT_EQ(square.size(), QSize(6, 6)) << scale;

    const QRect cross =
        inkBox(render(scale, [](CTVirtualCanvas& vc) { vc.DrawCrossFixed(10, 10, 4); }));
    // Two arms of 4 pixels and the centre pixel make 9.
    EXPECT_EQ(cross.size(), QSize(9, 9)) << scale;  // both ends painted, centred
    EXPECT_EQ(cross.center(), QPoint(CTVirtualCanvas::RoundHalfEven(10 * scale),
                                     CTVirtualCanvas::RoundHalfEven(10 * scale)));

    const QRect rect =
        inkBox(render(scale, [](CTVirtualCanvas& vc) { vc.DrawRectangle(5, 5, 25, 15); }));
    EXPECT_EQ(rect.size(), QSize(20 * scale, 10 * scale)) << scale;

    const QRect line = inkBox(render(scale, [](CTVirtualCanvas& vc) {
      vc.MoveTo(2, 3);
      vc.LineTo(32, 3);
    }));
    // The line includes its start but not its end, so its width is exactly the scaled length: 30,
    // then 90.
    EXPECT_EQ(line.width(), 30 * scale) << scale;
  }
}

// DrawPolygon overwrites the array it is given: (20, 0) becomes (20 * 2 + 10, 0 * 2 + 20) = (50,
// 20). A caller that draws the same array again would have it scaled twice, so it must keep a copy
// of the world points.
TEST(VirtualCanvasTest, PolygonLeavesDevicePointsInTheCallersArray) {
  QPolygon points{QPoint(0, 0), QPoint(20, 0), QPoint(0, 20)};
  const QImage image = render(2,
                              [&](CTVirtualCanvas& vc) {
                                vc.Brush().Color = Qt::red;
                                vc.DrawPolygon(points);
                              },
                              {10, 20});
  EXPECT_EQ(points, QPolygon({QPoint(10, 20), QPoint(50, 20), QPoint(10, 60)}));
  EXPECT_EQ(image.pixel(15, 25), qRgb(255, 0, 0));
  // This point is inside the bounding box but beyond the slanted side, where x + y = 70.
  EXPECT_FALSE(painted(image, 45, 55));
}

// In the five-point case the curve is split at the midpoint of (5, 6) and (8, 1). That is (6.5,
// 3.5), truncated to (6, 3) and only then scaled to (12, 6); halving the device points would give
// (13, 7). The last segment uses its end point as second control too, which is why that point
// appears twice.
TEST(VirtualCanvasTest, CurvesBecomeBezierSegmentsThroughEverySecondPoint) {
  const auto curveOf = [](QPolygon points) {
    return record(2, [&](CTVirtualCanvas& vc) { vc.DrawCurve(points); });
  };
  // Fewer than three points make no Bezier segment: one point draws nothing and two give a plain
  // line.
  EXPECT_TRUE(curveOf({QPoint(1, 1)}).IsEmpty());
  const CTRecordedDrawing two = curveOf({QPoint(1, 1), QPoint(5, 1)});
  ASSERT_EQ(two.Items().size(), 1u);
  EXPECT_EQ(two.Items()[0].kind, CTDrawingItem::Kind::Lines);

  // Lists the path as points: the start, then two controls and an end point for each segment. It
  // also checks that the curve carries no brush, since a filled path would paint the area between
  // the curve and its chord.
  const auto elements = [](const CTRecordedDrawing& d) {
    EXPECT_EQ(d.Items().size(), 1u);
    EXPECT_EQ(d.Items()[0].kind, CTDrawingItem::Kind::Path);
    EXPECT_EQ(d.StateOf(d.Items()[0]).brush.style(), Qt::NoBrush);
    QPolygonF out;
    const QPainterPath& path = d.Items()[0].path;
    for (int i = 0; i < path.elementCount(); ++i) out << QPointF(path.elementAt(i));
    return out;
  };
  // Three points: one segment with controls p1 and p2, ending at p2.
  EXPECT_EQ(elements(curveOf({QPoint(0, 0), QPoint(4, 8), QPoint(10, 2)})),
            QPolygonF({QPointF(0, 0), QPointF(8, 16), QPointF(20, 4), QPointF(20, 4)}));
  // Five points: p0 to the midpoint of p2 and p3 (halves truncated) to p4.
  EXPECT_EQ(
      elements(curveOf({QPoint(0, 0), QPoint(2, 6), QPoint(5, 6), QPoint(8, 1), QPoint(12, 0)})),
      QPolygonF({QPointF(0, 0), QPointF(4, 12), QPointF(10, 12), QPointF(12, 6), QPointF(16, 2),
                 QPointF(24, 0), QPointF(24, 0)}));
  // Four points (odd number of intervals): controls p1, p2, ending at p3.
  EXPECT_EQ(elements(curveOf({QPoint(0, 0), QPoint(2, 6), QPoint(5, 6), QPoint(8, 1)})),
            QPolygonF({QPointF(0, 0), QPointF(4, 12), QPointF(10, 12), QPointF(16, 2)}));
}

TEST(VirtualCanvasTest, TextIsPlacedByItsTopLeftCornerAndMeasuredInWorldUnits) {
  QImage image = blankImage();
  QPainter painter(&image);
  painter.setFont(testFont());
  CTVirtualCanvas vc(&painter);
  const QFontMetrics metrics(testFont(), &image);
  const int pixelWidth = metrics.horizontalAdvance("Pipe 22.2");

  EXPECT_DOUBLE_EQ(vc.TextWidth("Pipe 22.2"), pixelWidth);
  vc.SetScale(0.5);
  // The font keeps its pixel size at any scale, so world sizes are pixel sizes divided by the
  // scale. At 0.5 the same text covers twice as many world units.
  EXPECT_DOUBLE_EQ(vc.TextWidth("Pipe 22.2"), 2.0 * pixelWidth);
  EXPECT_DOUBLE_EQ(vc.TextHeight(), 2.0 * metrics.height());
  vc.SetScale(2);
  EXPECT_DOUBLE_EQ(vc.TextHeight(), metrics.height() / 2.0);

  // Without a brush the text background isn't filled, so the ink box below holds the glyphs alone.
  vc.Brush().Style = Qt::NoBrush;
  vc.SetFontColor(Qt::darkGreen);
  vc.TextOut(10, 15, "Pipe 22.2");  // device (20, 30)
  painter.end();
  const QRect ink = inkBox(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GE(ink.left(), 20);
  // A glyph may start slightly right of its origin, hence the two pixels of tolerance.
  EXPECT_LE(ink.left(), 22);
  EXPECT_GE(ink.top(), 30);
  EXPECT_LE(ink.bottom(), 30 + metrics.height());
  EXPECT_LE(ink.right(), 20 + pixelWidth);
}

TEST(VirtualCanvasTest, TextOnASolidBrushFillsItsBackground) {
  const QImage image = render(1, [](CTVirtualCanvas& vc) {
    vc.Brush().Color = Qt::yellow;
    vc.TextOut(10, 10, "A");
  });
  const QFontMetrics metrics(testFont(), &image);
  const QRect background(10, 10, metrics.horizontalAdvance("A"), metrics.height());
  EXPECT_TRUE(inkBox(image).contains(background));
  for (const QPoint corner : {background.topLeft(), background.topRight(), background.bottomLeft(),
                              background.bottomRight()})
    EXPECT_EQ(image.pixel(corner), qRgb(255, 255, 0)) << corner.x() << " " << corner.y();
  // One pixel left of the background, and in the next line one pixel above it, must stay white.
  EXPECT_FALSE(painted(image, 9, 12));
  EXPECT_FALSE(painted(image, 12, 9));
}

TEST(VirtualCanvasTest, RestorePropertiesPutsBackTheRememberedSettings) {
  QImage image = blankImage();
  QPainter painter(&image);
  painter.setFont(testFont());
  // The canvas reads these settings when it is built, and they are what RestoreProperties goes
  // back to.
  painter.setPen(QPen(Qt::darkBlue, 2, Qt::DashLine));
  painter.setBrush(Qt::gray);
  CTVirtualCanvas vc(&painter);
  EXPECT_EQ(vc.Pen().Color, QColor(Qt::darkBlue));
  EXPECT_EQ(vc.Pen().Width, 2);
  EXPECT_EQ(vc.Pen().Style, Qt::DashLine);
  EXPECT_EQ(vc.Brush().Color, QColor(Qt::gray));

  vc.Pen() = {Qt::red, QPainter::RasterOp_SourceXorDestination, 5, Qt::DotLine};
  vc.Brush() = {Qt::green, Qt::NoBrush};
  vc.SetFontColor(Qt::magenta);
  vc.Font().setPixelSize(30);
  vc.Font().setBold(true);
  vc.Font().setFamily("DejaVu Serif");
  vc.RestoreProperties();

  EXPECT_EQ(vc.Pen().Color, QColor(Qt::darkBlue));
  EXPECT_EQ(vc.Pen().Mode, QPainter::CompositionMode_SourceOver);
  EXPECT_EQ(vc.Pen().Width, 2);
  EXPECT_EQ(vc.Pen().Style, Qt::DashLine);
  EXPECT_EQ(vc.Brush().Color, QColor(Qt::gray));
  EXPECT_EQ(vc.Brush().Style, Qt::SolidPattern);
  // Text colour is separate from the pen: it goes back to black although the painter's pen was
  // dark blue.
  EXPECT_EQ(vc.GetFontColor(), QColor(Qt::black));
  EXPECT_EQ(vc.Font().pixelSize(), 12);
  EXPECT_FALSE(vc.Font().bold());
  EXPECT_EQ(vc.Font().family(), "DejaVu Serif");  // the family is not remembered
  // Restoring reaches the painter as well, not just the canvas's own settings.
  EXPECT_EQ(painter.pen().color(), QColor(Qt::darkBlue));
  EXPECT_EQ(painter.font().pixelSize(), 12);
}

TEST(VirtualCanvasTest, ImagesAndRecordingsArePrinterOutput) {
  // (A window is not: the window tests show it.)
  QImage image = blankImage();
  QPainter onImage(&image);
  // True here means output other than a window, so it is no proof that a real printer is behind
  // the painter.
  EXPECT_TRUE(CTVirtualCanvas(&onImage).ToPrinter());
  CTDrawingRecorder recorder(kImageSize);
  QPainter onRecorder(&recorder);
  EXPECT_TRUE(CTVirtualCanvas(&onRecorder).ToPrinter());
}

QImage checkerImage() {
  QImage image(4, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return image;
}

TEST(VirtualCanvasTest, PicturesAreStretchedOverTheirRectangle) {
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  // World size: (5, 5)-(9, 7) at scale 2 is device (10, 10)-(18, 14), both corners in.
  EXPECT_EQ(inkBox(render(2,
                          [&](CTVirtualCanvas& vc) {
                            vc.DrawGraphic(5, 5, 4, 2, red, CTVirtualCanvas::kSrcCopy, true);
                          })),
            QRect(QPoint(10, 10), QPoint(18, 14)));
  // Device size: 4 x 2 pixels added to the device position.
  EXPECT_EQ(inkBox(render(2,
                          [&](CTVirtualCanvas& vc) {
                            // 5.2 * 2 = 10.4 rounds to 10, and the size is added unscaled: 10 + 4
                            // = 14. As both corners are painted, a width of 4 covers five columns.
                            vc.DrawGraphic(5.2, 5, 4, 2, red, CTVirtualCanvas::kSrcCopy, false);
                          })),
            QRect(QPoint(10, 10), QPoint(14, 12)));
}

TEST(VirtualCanvasTest, AndRasterOperationKeepsWhatIsBelowWhitePixels) {
  const QImage image = render(1, [](CTVirtualCanvas& vc) {
    vc.Pen().Style = Qt::NoPen;
    vc.Brush().Color = Qt::red;
    vc.DrawRectangle(0, 0, 40, 40);
    // A size of 3 with both corners included covers 4 x 4 pixels, the size of the checker image.
    // Each source pixel thus lands on one device pixel, and the colours below can be checked
    // exactly.
    vc.DrawGraphic(10, 10, 3, 3, checkerImage(), CTVirtualCanvas::kSrcAnd, true);
  });
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));  // white AND red
  EXPECT_EQ(image.pixel(11, 10), qRgb(0, 0, 0));    // black AND red
}

// A scene of many primitives and state changes for comparing direct drawing with replay. It is
// drawn at scale 2, so its coordinates must stay below 80 x 60 to fit the image.
void richScene(CTVirtualCanvas& vc) {
  vc.Pen().Color = Qt::darkBlue;
  vc.Brush().Color = QColor(200, 220, 255);
  vc.DrawRectangle(2, 2, 30, 20);
  vc.DrawRoundedRectangle(34, 2, 60, 20, 4);
  vc.DrawEllipse(62, 2, 78, 20);
  vc.DrawArc(2, 24, 20, 40, 20, 32, 11, 24);
  vc.Pen().Width = 3;
  vc.Pen().Style = Qt::DashLine;
  vc.MoveTo(2, 44);
  vc.LineTo(70, 50);
  // Assigning the whole pen resets the width and dashes set above together with the colour.
  vc.Pen() = {Qt::red, QPainter::CompositionMode_SourceOver, 1, Qt::SolidLine};
  // The polygon needs a variable of its own because DrawPolygon writes the device points back into
  // it.
  QPolygon polygon{QPoint(24, 24), QPoint(40, 40), QPoint(24, 40)};
  vc.DrawPolygon(polygon);
  vc.DrawCurve(
      QPolygon({QPoint(44, 24), QPoint(50, 40), QPoint(56, 24), QPoint(62, 40), QPoint(68, 24)}));
  vc.DrawSquareFixed(72, 30, 3);
  vc.DrawCrossFixed(72, 40, 4);
  vc.DrawGraphic(64, 44, 4, 4, checkerImage(), CTVirtualCanvas::kSrcCopy, true);
  vc.Brush().Style = Qt::NoBrush;
  vc.SetFontColor(Qt::darkGreen);
  vc.TextOut(2, 52, "Ø 22.2 / 9.52");
  vc.Font().setUnderline(true);
  vc.Brush().Style = Qt::SolidPattern;
  vc.Brush().Color = Qt::yellow;
  vc.TextOut(40, 52, "Kit 3");
  vc.RestoreProperties();
  vc.DrawRectangle(0, 0, 79, 59);
  // The clip goes straight to the painter and is therefore in device pixels, not world units.
  vc.Painter()->setClipRect(QRect(20, 20, 40, 40));
  vc.MoveTo(0, 0);
  vc.LineTo(79, 59);
  vc.Painter()->setClipping(false);
  // The clipped LineTo above still moved the current point, so this line starts at (79, 59) and
  // runs along the bottom without a clip.
  vc.LineTo(0, 59);
}

TEST(RecordedDrawingTest, ReplayGivesTheSamePixelsAsDrawingDirectly) {
  const QImage direct = render(2, richScene);
  const CTRecordedDrawing drawing = record(2, richScene);
  EXPECT_EQ(drawing.Size(), kImageSize);

  QImage replayed = blankImage();
  {
    QPainter painter(&replayed);
    drawing.Play(painter);
  }
  // QImage compares size, format and every pixel, so the replay must match exactly; no tolerance
  // is allowed.
  EXPECT_TRUE(replayed == direct);
  EXPECT_TRUE(drawing.ToImage(Qt::white) == direct);
}

TEST(RecordedDrawingTest, ItemsCarryPrimitivesAndTheirStateForExporters) {
  const CTRecordedDrawing drawing = record(2, [](CTVirtualCanvas& vc) {
    vc.Pen().Color = Qt::red;
    vc.MoveTo(1, 1);
    vc.LineTo(5, 1);
    vc.Font().setPixelSize(20);
    vc.SetFontColor(Qt::blue);
    vc.Brush().Style = Qt::NoBrush;
    vc.TextOut(3, 4, "Kit");
    QPolygon triangle{QPoint(0, 0), QPoint(4, 0), QPoint(0, 4)};
    vc.DrawPolygon(triangle);
    vc.DrawGraphic(0, 0, 2, 2, checkerImage(), CTVirtualCanvas::kSrcCopy, true);
  });
  using Kind = CTDrawingItem::Kind;
  const std::vector<CTDrawingItem>& items = drawing.Items();
  // Changes of pen, font and brush and the MoveTo create no items; only the four drawing calls do.
  // The check is an ASSERT because the items are indexed below.
  ASSERT_EQ(items.size(), 4u);

  EXPECT_EQ(items[0].kind, Kind::Lines);
  // Items hold device coordinates. The end point (10, 2) is stored as given, although a line drawn
  // on an image stops one pixel before it.
  EXPECT_EQ(items[0].points, QPolygonF({QPointF(2, 2), QPointF(10, 2)}));
  EXPECT_EQ(drawing.StateOf(items[0]).pen.color(), QColor(Qt::red));

  EXPECT_EQ(items[1].kind, Kind::Text);
  EXPECT_EQ(items[1].text, "Kit");
  EXPECT_EQ(items[1].font.pixelSize(), 20);
  EXPECT_EQ(items[1].position.x(), 6);
  // The text colour is stored as the pen colour of the item's state, so an exporter must read it
  // there.
  EXPECT_EQ(drawing.StateOf(items[1]).pen.color(), QColor(Qt::blue));

  EXPECT_EQ(items[2].kind, Kind::Polygon);
  EXPECT_EQ(items[2].points.size(), 3);
  EXPECT_EQ(drawing.StateOf(items[2]).brush.style(), Qt::NoBrush);

  EXPECT_EQ(items[3].kind, Kind::Image);
  // World size 2 at scale 2 spans pixels 0 to 4, both included, hence 5. The picture itself is
  // kept at its own 4 x 4 size.
  EXPECT_EQ(items[3].rect, QRectF(0, 0, 5, 5));
  EXPECT_EQ(items[3].image.size(), QSize(4, 4));
}

TEST(RecordedDrawingTest, PlaysStretchedIntoATargetRectangle) {
  const CTRecordedDrawing drawing = record(1, [](CTVirtualCanvas& vc) {
    vc.Pen().Style = Qt::NoPen;
    vc.Brush().Color = Qt::black;
    vc.DrawRectangle(0, 0, 160, 120);  // the whole frame
  });
  QImage image = blankImage();
  {
    QPainter painter(&image);
    // The 160 x 120 frame is halved in both directions. Without an outline the fill is one pixel
    // short of the frame, so its far edges land at half pixels, which the tolerance of 1 below
    // allows for.
    drawing.Play(painter, QRectF(20, 10, 80, 60));
  }
  const QRect ink = inkBox(image);
  EXPECT_NEAR(ink.left(), 20, 1);
  EXPECT_NEAR(ink.top(), 10, 1);
  EXPECT_NEAR(ink.width(), 80, 1);
  EXPECT_NEAR(ink.height(), 60, 1);
}

TEST(RecordedDrawingTest, CanvasPlaysRecordingsOrPastesThemAsImages) {
  const CTRecordedDrawing logo = record(1, [](CTVirtualCanvas& vc) {
    vc.Pen().Style = Qt::NoPen;
    vc.Brush().Color = Qt::black;
    vc.DrawRectangle(0, 0, 80, 60);  // the upper-left quarter of the frame
  });
  // The raster operation decides how a recording is drawn: kSrcAnd plays its items over the red,
  // kSrcCopy pastes it as an opaque picture.
  const auto onRed = [&](std::uint32_t rop) {
    return render(1, [&](CTVirtualCanvas& vc) {
      vc.Pen().Style = Qt::NoPen;
      vc.Brush().Color = Qt::red;
      vc.DrawRectangle(0, 0, 160, 120);
      // The whole 160 x 120 frame is shrunk to 80 x 60, so the black quarter covers only about 40
      // x 30. That puts (10, 10) in the black, (60, 40) in the empty part of the frame and (100,
      // 80) outside the target.
      vc.DrawGraphic(0, 0, 80, 60, logo, rop, true);
    });
  };
  // Played: the undrawn part of the recording leaves the red below.
  const QImage played = onRed(CTVirtualCanvas::kSrcAnd);
  EXPECT_EQ(played.pixel(10, 10), qRgb(0, 0, 0));
  EXPECT_EQ(played.pixel(60, 40), qRgb(255, 0, 0));
  // Copied: pasted as a picture on white.
  const QImage copied = onRed(CTVirtualCanvas::kSrcCopy);
  EXPECT_EQ(copied.pixel(10, 10), qRgb(0, 0, 0));
  EXPECT_EQ(copied.pixel(60, 40), qRgb(255, 255, 255));
  EXPECT_EQ(copied.pixel(100, 80), qRgb(255, 0, 0));
}

}  // namespace

TEST(RecordedDrawingTest, MeasuredExtentCoversTextsAndOverhangsButNoInvisibleLines) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(9);
  const QString text = QStringLiteral("15.88x28.58x22.22 *");
  // MeasureDrawing runs the callback and returns the bounds of what it drew. They may start at
  // negative coordinates, so a caller can't assume that the drawing begins at the origin.
  const QRectF drawn = CTVirtualCanvas::MeasureDrawing(font, [&](CTVirtualCanvas& vc) {
    vc.MoveTo(10, 20);
    vc.LineTo(40, 20);
    // A text ending just left of the line's start reaches left of the origin.
    vc.TextOut(8 - vc.TextWidth(text), 2, text);
    // Strokes without pen hold no extent of their own.
    vc.Pen().Style = Qt::NoPen;
    vc.MoveTo(0, 0);
    vc.LineTo(300, 300);
  });
  const QFontMetricsF m(font);
  EXPECT_NEAR(drawn.left(), 8 - m.horizontalAdvance(text), 1);
  EXPECT_LT(drawn.left(), 0);
  EXPECT_NEAR(drawn.top(), 2, 1);
  // The invisible line to (300, 300) doesn't widen the bounds: the right and bottom edges still
  // come from the visible line, including its end point.
  EXPECT_EQ(drawn.right(), 40);
  EXPECT_EQ(drawn.bottom(), 20);
  // A callback that draws nothing gives a null rectangle.
  EXPECT_TRUE(CTVirtualCanvas::MeasureDrawing(font, [](CTVirtualCanvas&) {}).isNull());
}
