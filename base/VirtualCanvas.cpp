/*
 * Turns drawing calls in world units into QPainter calls in device pixels. Coordinates go through
 * deviceX and deviceY and are rounded by RoundHalfEven, so shapes that share a world point meet on
 * the same pixel. Pen, brush and font live in the canvas: lines and shapes first push them to the
 * painter through applyPen or applyPenAndBrush, then boxes, ellipses and pictures end in shared
 * helpers. MeasureDrawing runs the same drawing code against a recorder, and CoverExtent turns the
 * measured extent into a picture size and origin.
 */
#include "base/VirtualCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/RecordedDrawing.h"

namespace {

QPainter::CompositionMode compositionForRasterOp(std::uint32_t rop) {
  switch (rop) {
    case CTVirtualCanvas::kSrcAnd:
      return QPainter::RasterOp_SourceAndDestination;
    case CTVirtualCanvas::kSrcPaint:
      return QPainter::RasterOp_SourceOrDestination;
    case CTVirtualCanvas::kSrcInvert:
      return QPainter::RasterOp_SourceXorDestination;
    case CTVirtualCanvas::kSrcErase:
      return QPainter::RasterOp_SourceAndNotDestination;
    case CTVirtualCanvas::kNotSrcCopy:
      return QPainter::RasterOp_NotSource;
    case CTVirtualCanvas::kNotSrcErase:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case CTVirtualCanvas::kMergePaint:
      return QPainter::RasterOp_NotSourceOrDestination;
    case CTVirtualCanvas::kSrcMultiply:
      return QPainter::CompositionMode_Multiply;
    default:  // kSrcCopy and anything unknown: the picture covers what is below
      return QPainter::CompositionMode_SourceOver;
  }
}

// Measures for the device being painted, because a font sized in points has another pixel height
// at each resolution: 12 points are 16 pixels at 96 dpi and 100 at 600 dpi.
QFontMetrics metricsFor(const QFont& font, const QPainter* painter) {
  if (painter && painter->device()) return QFontMetrics(font, painter->device());
  return QFontMetrics(font);
}

}  // namespace

int CTVirtualCanvas::RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  double whole = std::floor(value);
  const double fraction = value - whole;
  // floor keeps the fraction non-negative for negative values too. -2.5 gives whole -3 and
  // fraction 0.5; -3 is odd, so it goes up to -2, while -3.5 has the even whole -4 and stays
  // there.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int>(whole);
}

CTVirtualCanvas::CTVirtualCanvas(QPainter* pFromCanvas) : v_canvas(pFromCanvas) {
  const QPen pen = v_canvas->pen();
  v_pen.Color = pen.color();
  v_pen.Width = std::max(1, pen.width());
  v_pen.Style = pen.style();
  v_pen.Mode = v_canvas->compositionMode();
  const QBrush brush = v_canvas->brush();
  v_brush.Color = brush.color();
  v_brush.Style = brush.style();
  v_font = v_canvas->font();
  // Comes last, so that RestoreProperties can go back to the painter's own settings even if no
  // caller has saved.
  SaveProperties();
}

// Overwrites the set remembered before. There is one set and no stack, so an inner save replaces
// what an outer one kept.
void CTVirtualCanvas::SaveProperties() {
  v_penColor = v_pen.Color;
  v_penMode = v_pen.Mode;
  v_penWidth = v_pen.Width;
  v_penStyle = v_pen.Style;
  v_brushColor = v_brush.Color;
  v_brushStyle = v_brush.Style;
  v_fontColor = v_textColor;
  // QFont reports a pixelSize of -1 when its size was set in points; the flag records which unit
  // v_fontSize holds.
  v_fontSizeInPixels = v_font.pixelSize() > 0;
  v_fontSize = v_fontSizeInPixels ? v_font.pixelSize() : v_font.pointSizeF();
  v_fontStyle.bold = v_font.bold();
  v_fontStyle.italic = v_font.italic();
  v_fontStyle.underline = v_font.underline();
  v_fontStyle.strikeOut = v_font.strikeOut();
}

void CTVirtualCanvas::RestoreProperties() {
  v_pen.Color = v_penColor;
  v_pen.Mode = v_penMode;
  v_pen.Width = v_penWidth;
  v_pen.Style = v_penStyle;
  v_brush.Color = v_brushColor;
  v_brush.Style = v_brushStyle;
  v_textColor = v_fontColor;
  if (v_fontSizeInPixels)
    v_font.setPixelSize(static_cast<int>(v_fontSize));
  else if (v_fontSize > 0)
    v_font.setPointSizeF(v_fontSize);
  v_font.setBold(v_fontStyle.bold);
  v_font.setItalic(v_fontStyle.italic);
  v_font.setUnderline(v_fontStyle.underline);
  v_font.setStrikeOut(v_fontStyle.strikeOut);
  applyPenAndBrush();
  v_canvas->setFont(v_font);
}

bool CTVirtualCanvas::ToPrinter() const {
  const QPaintDevice* device = v_canvas->device();
  return !device || device->devType() != QInternal::Widget;
}

// The offset is added after scaling, so it counts device pixels. At scale 1.25 and offset 0, x =
// 10 gives 12.5 and lands on 12, while x = 14 gives 17.5 and lands on 18.
QPoint CTVirtualCanvas::ToDevice(double nX, double nY) const {
  return QPoint(RoundHalfEven(deviceX(nX)), RoundHalfEven(deviceY(nY)));
}

// Runs before each line or shape, because Pen() hands out a reference and the canvas is not told
// of changes made through it.
void CTVirtualCanvas::applyPen() {
  if (v_pen.Style == Qt::NoPen) {
    v_canvas->setPen(Qt::NoPen);
  } else {
    // Thin lines stop short of their end point; thick ones are rounded at ends and joins.
    const bool thick = v_pen.Width > 1;
    v_canvas->setPen(QPen(QBrush(v_pen.Color), std::max(1, v_pen.Width), v_pen.Style,
                          thick ? Qt::RoundCap : Qt::FlatCap,
                          thick ? Qt::RoundJoin : Qt::MiterJoin));
  }
  // Set even for Qt::NoPen, because the fill of a shape is combined by the pen's mode as well.
  v_canvas->setCompositionMode(v_pen.Mode);
}

void CTVirtualCanvas::applyPenAndBrush() {
  applyPen();
  v_canvas->setBrush(QBrush(v_brush.Color, v_brush.Style));
}

// The position is kept in device pixels: a scale or offset changed before LineTo moves only the
// end point, and consecutive LineTo calls join on the same pixel.
void CTVirtualCanvas::MoveTo(double nX, double nY) { v_penPos = ToDevice(nX, nY); }

void CTVirtualCanvas::LineTo(double nX, double nY) {
  const QPoint to = ToDevice(nX, nY);
  applyPen();
  v_canvas->drawLine(v_penPos, to);
  v_penPos = to;
}

void CTVirtualCanvas::drawDeviceBox(int x1, int y1, int x2, int y2, double diameter, bool ellipse) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (right == left || bottom == top) return;
  // Covers left .. right - 1: the outline of a box is drawn on its outermost pixels.
  const QRect box(left, top, right - left - 1, bottom - top - 1);
  applyPenAndBrush();
  if (ellipse)
    v_canvas->drawEllipse(box);
  else if (diameter > 0)
    v_canvas->drawRoundedRect(QRectF(box), diameter / 2.0, diameter / 2.0);
  else
    v_canvas->drawRect(box);
}

void CTVirtualCanvas::DrawRectangle(double nX1, double nY1, double nX2, double nY2) {
  const QPoint a = ToDevice(nX1, nY1), b = ToDevice(nX2, nY2);
  drawDeviceBox(a.x(), a.y(), b.x(), b.y(), 0.0, false);
}

void CTVirtualCanvas::DrawRoundedRectangle(double nX1, double nY1, double nX2, double nY2,
                                           double nDiam) {
  const QPoint a = ToDevice(nX1, nY1), b = ToDevice(nX2, nY2);
  // A diameter that rounds to 0 gives square corners: 1 at y scale 0.5 is 0.5, which rounds to 0.
  drawDeviceBox(a.x(), a.y(), b.x(), b.y(), RoundHalfEven(nDiam * v_scaleY), false);
}

void CTVirtualCanvas::DrawSquareFixed(double nX, double nY, double nSizeDiv2) {
  // Half the side is added after scaling, so the marker keeps its size: centre 10 and nSizeDiv2 3
  // give corners 7 and 13, which cover pixels 7 to 12.
  const double cx = deviceX(nX), cy = deviceY(nY), s = nSizeDiv2;
  drawDeviceBox(RoundHalfEven(cx - s), RoundHalfEven(cy - s), RoundHalfEven(cx + s),
                RoundHalfEven(cy + s), 0.0, false);
}

void CTVirtualCanvas::DrawCrossFixed(double nX, double nY, double nArmSize) {
  const double cx = deviceX(nX), cy = deviceY(nY), a = nArmSize;
  applyPen();
  // One pixel longer than the arm, so that the end pixel is painted too.
  v_canvas->drawLine(QPoint(RoundHalfEven(cx - a), RoundHalfEven(cy)),
                     QPoint(RoundHalfEven(cx + a + 1), RoundHalfEven(cy)));
  v_canvas->drawLine(QPoint(RoundHalfEven(cx), RoundHalfEven(cy - a)),
                     QPoint(RoundHalfEven(cx), RoundHalfEven(cy + a + 1)));
}

void CTVirtualCanvas::DrawEllipse(double nX1, double nY1, double nX2, double nY2) {
  const QPoint a = ToDevice(nX1, nY1), b = ToDevice(nX2, nY2);
  drawDeviceBox(a.x(), a.y(), b.x(), b.y(), 0.0, true);
}

void CTVirtualCanvas::DrawArc(double nX1, double nY1, double nX2, double nY2, double nX3,
                              double nY3, double nX4, double nY4) {
  const QPoint a = ToDevice(nX1, nY1), b = ToDevice(nX2, nY2);
  const QPoint from = ToDevice(nX3, nY3), to = ToDevice(nX4, nY4);
  const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
  const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
  if (right == left || bottom == top) return;
  const QRectF box(left, top, right - left - 1, bottom - top - 1);
  const QPointF c = box.center();
  // At least half a pixel, so that a box one pixel wide or high causes no division by zero in
  // angle.
  const double rx = std::max(box.width() / 2.0, 0.5), ry = std::max(box.height() / 2.0, 0.5);
  // Angles on the ellipse's own parameter, counter-clockwise with y pointing down.
  const auto angle = [&](const QPoint& p) {
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / std::numbers::pi;
  };
  const double start = angle(from);
  double span = angle(to) - start;
  // Keeps the arc counter-clockwise across the 180 degree line: from 170 to -170 the difference is
  // -340, and the arc spans 20. Equal angles give 360, the whole ellipse.
  if (span <= 0.0) span += 360.0;
  applyPen();
  v_canvas->drawArc(box, RoundHalfEven(start * 16.0), RoundHalfEven(span * 16.0));
}

void CTVirtualCanvas::ScalePoints(QPoint* points, int count) const {
  for (int i = 0; i < count; ++i) points[i] = ToDevice(points[i].x(), points[i].y());
}

void CTVirtualCanvas::DrawPolygon(QPoint* points, int count) {
  if (count <= 0) return;
  // Overwrites the caller's array, so drawing it again would scale it twice: at scale 2 a 10
  // becomes 20, then 40.
  ScalePoints(points, count);
  applyPenAndBrush();
  v_canvas->drawPolygon(points, count, Qt::OddEvenFill);
}

void CTVirtualCanvas::DrawCurve(const QPoint* points, int count) {
  if (count < 2) return;
  if (count == 2) {
    applyPen();
    v_canvas->drawLine(ToDevice(points[0].x(), points[0].y()),
                       ToDevice(points[1].x(), points[1].y()));
    return;
  }
  // Cubic segments through every second point; between two segments the curve passes
  // the midpoint of the two points around the joint, so that it stays smooth there.
  const int n = count - 1;
  // The curve has n / 2 cubics, each adding three points to the start point. Five points (n = 4)
  // give c = 6: p0, p1, p2, the midpoint of p2 and p3, then p3, p4, p4.
  const int c = (n / 2) * 3;
  std::vector<QPoint> b(c + 1);
  b[0] = points[0];
  b[c] = points[n];
  for (int i = 0; i <= n / 2 - 2; ++i) {
    b[3 * i + 1] = points[2 * i + 1];
    b[3 * i + 2] = points[2 * i + 2];
    b[3 * i + 3] = QPoint((points[2 * i + 2].x() + points[2 * i + 3].x()) / 2,
                          (points[2 * i + 2].y() + points[2 * i + 3].y()) / 2);
  }
  // With an odd n the last segment has two control points of its own: four points give p0, p1, p2,
  // p3. With an even n the last point serves as control and end point: three points give p0, p1,
  // p2, p2.
  if (n % 2 == 1) {
    b[c - 2] = points[n - 2];
    b[c - 1] = points[n - 1];
  } else {
    b[c - 2] = points[n - 1];
    b[c - 1] = points[n];
  }
  ScalePoints(b.data(), c + 1);
  QPainterPath path(b[0]);
  for (int i = 1; i + 2 <= c; i += 3) path.cubicTo(b[i], b[i + 1], b[i + 2]);
  applyPen();
  // Without this the painter would fill the open path with a brush left from an earlier shape.
  // v_brush is untouched, and the next filled shape applies it again.
  v_canvas->setBrush(Qt::NoBrush);
  v_canvas->drawPath(path);
}

QRect CTVirtualCanvas::graphicRect(double nX, double nY, double nW, double nH, bool bScaled) const {
  const int left = RoundHalfEven(deviceX(nX)), top = RoundHalfEven(deviceY(nY));
  int right, bottom;
  // The top-left corner is scaled in both cases; only the size differs. At scale 2 and offset 0,
  // nX 10 and nW 5 end at 30 when scaled and at 25 when not.
  if (bScaled) {
    right = RoundHalfEven(deviceX(nX + nW));
    bottom = RoundHalfEven(deviceY(nY + nH));
  } else {
    right = RoundHalfEven(deviceX(nX) + nW);
    bottom = RoundHalfEven(deviceY(nY) + nH);
  }
  // Both corners inclusive: the picture spans right - left + 1 pixels.
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

void CTVirtualCanvas::drawImageRect(const QRect& target, const QImage& image,
                                    std::uint32_t rasterOp) {
  if (image.isNull() || target.width() <= 0 || target.height() <= 0) return;
  v_canvas->setCompositionMode(compositionForRasterOp(rasterOp));
  v_canvas->drawImage(target, image, image.rect());
  v_canvas->setCompositionMode(v_pen.Mode);
}

void CTVirtualCanvas::DrawGraphic(double nX, double nY, double nW, double nH,
                                  const QImage& pGraphic, std::uint32_t nRasterOp, bool bScaled) {
  drawImageRect(graphicRect(nX, nY, nW, nH, bScaled), pGraphic, nRasterOp);
}

void CTVirtualCanvas::DrawGraphic(double nX, double nY, double nW, double nH,
                                  const QPixmap& pGraphic, std::uint32_t nRasterOp, bool bScaled) {
  drawImageRect(graphicRect(nX, nY, nW, nH, bScaled), pGraphic.toImage(), nRasterOp);
}

void CTVirtualCanvas::DrawGraphic(double nX, double nY, double nW, double nH,
                                  const CTRecordedDrawing& pGraphic, std::uint32_t nRasterOp,
                                  bool bScaled) {
  const QRect target = graphicRect(nX, nY, nW, nH, bScaled);
  if (nRasterOp == kSrcAnd) {
    // Takes back the extra pixel of graphicRect: 20 units at scale 1 give a target 21 pixels wide,
    // and the drawing is played at 20.
    if (target.width() > 1 && target.height() > 1)
      pGraphic.Play(*v_canvas,
                    QRectF(target.left(), target.top(), target.width() - 1, target.height() - 1));
    return;
  }
  drawImageRect(target, pGraphic.ToImage(Qt::white), nRasterOp);
}

void CTVirtualCanvas::TextOut(double nX, double nY, const QString& szStr) {
  const QPoint at = ToDevice(nX, nY);
  const QFontMetrics metrics = metricsFor(v_font, v_canvas);
  // Text is painted plainly whatever the pen's mode. This mode and the text colour stay on the
  // painter until the next line or shape applies the pen again.
  v_canvas->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (v_brush.Style != Qt::NoBrush)
    v_canvas->fillRect(QRect(at.x(), at.y(), metrics.horizontalAdvance(szStr), metrics.height()),
                       v_brush.Color);
  v_canvas->setFont(v_font);
  v_canvas->setPen(v_textColor);
  v_canvas->drawText(QPoint(at.x(), at.y() + metrics.ascent()), szStr);
}

double CTVirtualCanvas::TextHeight() const {
  // Ascent plus descent of the font, whatever the text. 20 pixels at scale 2 are 10 world units;
  // the scale must not be 0.
  return metricsFor(v_font, v_canvas).height() / v_scaleY;
}

double CTVirtualCanvas::TextWidth(const QString& szStr) const {
  return metricsFor(v_font, v_canvas).horizontalAdvance(szStr) / v_scaleX;
}

QRectF CTVirtualCanvas::MeasureDrawing(const QFont& textFont,
                                       const std::function<void(CTVirtualCanvas&)>& pDraw) {
  CTDrawingRecorder recorder(QSize(1000, 1000));
  {
    QPainter painter(&recorder);
    // The canvas copies font and brush in its constructor, so the painter gets them first. With
    // the solid white brush TextOut also draws a background box of full advance and height.
    painter.setFont(textFont);
    painter.setBrush(Qt::white);
    CTVirtualCanvas canvas(&painter);
    pDraw(canvas);
  }
  return recorder.Drawing().Bounds();
}

void CTVirtualCanvas::CoverExtent(const QRectF& drawn, int nMargin, int& nW, int& nH, int& nOriginX,
                                  int& nOriginY) {
  nOriginX = nOriginY = 0;
  if (drawn.isNull()) return;
  if (drawn.left() < 0) nOriginX = static_cast<int>(std::ceil(-drawn.left())) + nMargin;
  if (drawn.top() < 0) nOriginY = static_cast<int>(std::ceil(-drawn.top())) + nMargin;
  // With nW 100, margin 5 and a drawing from -3.2 to 120.5, nOriginX is 4 + 5 = 9 and nW becomes
  // 126 + 9 = 135.
  nW = std::max(nW, static_cast<int>(std::ceil(drawn.right())) + nMargin) + nOriginX;
  nH = std::max(nH, static_cast<int>(std::ceil(drawn.bottom())) + nMargin) + nOriginY;
}
