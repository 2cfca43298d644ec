#include "report/DxfWriter.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "base/RecordedDrawing.h"

namespace DxfWriter {

namespace {

// --- Indexed colours ---

std::array<QRgb, 256> MakePalette() {
  std::array<QRgb, 256> pal{};
  const QRgb basic[10] = {qRgb(0, 0, 0),      qRgb(255, 0, 0),   qRgb(255, 255, 0),
                          qRgb(0, 255, 0),    qRgb(0, 255, 255), qRgb(0, 0, 255),
                          qRgb(255, 0, 255),  qRgb(0, 0, 0),     qRgb(128, 128, 128),
                          qRgb(192, 192, 192)};
  for (int i = 0; i < 10; ++i) pal[static_cast<std::size_t>(i)] = basic[i];
  // 10 to 249: 24 hues 15 degrees apart, each in five brightnesses, full and pale.
  const int levels[5] = {255, 204, 153, 127, 76};
  for (int i = 10; i < 250; ++i) {
    const int hue = ((i - 10) / 10) * 15;
    const int variant = (i - 10) % 10;
    const int value = levels[variant / 2];
    const int saturation = (variant % 2) ? 127 : 255;
    pal[static_cast<std::size_t>(i)] = QColor::fromHsv(hue, saturation, value).rgb();
  }
  const int greys[6] = {51, 80, 105, 130, 190, 255};
  for (int i = 0; i < 6; ++i)
    pal[static_cast<std::size_t>(250 + i)] = qRgb(greys[i], greys[i], greys[i]);
  return pal;
}

const std::array<QRgb, 256>& Palette() {
  static const std::array<QRgb, 256> pal = MakePalette();
  return pal;
}

// --- Windows-1252 ---

// The characters of 0x80 to 0x9F in Windows-1252 (0 where the code page has none).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int Cp1252Byte(char32_t c) {
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] && kCp1252High[i] == c) return 0x80 + i;
  return -1;
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

// --- The entity writer ---

QString Number(double v) {
  if (!std::isfinite(v)) v = 0;
  if (std::abs(v) < 1e-9) v = 0;
  QString s = QString::number(v, 'f', 4);
  while (s.contains(QLatin1Char('.')) &&
         (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
    s.chop(1);
  return s;
}

class CTEntityWriter {
public:
  CTEntityWriter(double dDevicePerUnit, double dHeight)
      : v_unit(dDevicePerUnit > 0 ? dDevicePerUnit : 1.0), v_height(dHeight) {}

  void Group(int code, const QByteArray& value) {
    v_out += QByteArray::number(code).rightJustified(3, ' ');
    v_out += "\r\n";
    v_out += value;
    v_out += "\r\n";
  }
  void Group(int code, const QString& value) { Group(code, value.toLatin1()); }
  void Group(int code, int value) { Group(code, QByteArray::number(value)); }
  void Coord(int code, double v) { Group(code, Number(v)); }

  // A device point as DXF coordinates (y up), taken into the extents.
  QPointF Map(const QPointF& p) {
    const QPointF q(p.x() / v_unit, (v_height - p.y()) / v_unit);
    v_minX = std::min(v_minX, q.x());
    v_minY = std::min(v_minY, q.y());
    v_maxX = std::max(v_maxX, q.x());
    v_maxY = std::max(v_maxY, q.y());
    return q;
  }
  void Point(const QPointF& device, int code = 10) {
    const QPointF q = Map(device);
    Coord(code, q.x());
    Coord(code + 10, q.y());
    Coord(code + 20, 0);
  }
  void Common(const char* szKind, int nColor, const char* szLineType = nullptr) {
    Group(0, QByteArray(szKind));
    Group(8, QByteArray("0"));
    if (szLineType) Group(6, QByteArray(szLineType));
    Group(62, nColor);
  }

  void Line(const QPointF& a, const QPointF& b, int nColor, const char* szLineType) {
    Common("LINE", nColor, szLineType);
    Point(a, 10);
    Point(b, 11);
  }
  void Polyline(const QPolygonF& pts, bool bClosed, int nColor, const char* szLineType) {
    if (pts.size() < 2) return;
    if (pts.size() == 2 && !bClosed) return Line(pts[0], pts[1], nColor, szLineType);
    Common("POLYLINE", nColor, szLineType);
    Group(66, 1);
    Coord(10, 0);
    Coord(20, 0);
    Coord(30, 0);
    Group(70, bClosed ? 1 : 0);
    for (const QPointF& p : pts) {
      Group(0, QByteArray("VERTEX"));
      Group(8, QByteArray("0"));
      Point(p, 10);
    }
    Group(0, QByteArray("SEQEND"));
    Group(8, QByteArray("0"));
  }
  // Three or four corners in drawing order; a SOLID takes the last two crossed.
  void Solid(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, int nColor) {
    Common("SOLID", nColor);
    Point(a, 10);
    Point(b, 11);
    Point(d, 12);
    Point(c, 13);
  }
  void Triangle(const QPointF& a, const QPointF& b, const QPointF& c, int nColor) {
    Common("SOLID", nColor);
    Point(a, 10);
    Point(b, 11);
    Point(c, 12);
    Point(c, 13);
  }
  void Dot(const QPointF& p, int nColor) {
    Common("POINT", nColor);
    Point(p, 10);
  }
  void Text(const QPointF& base, double dHeight, double dAngle, const QByteArray& text,
            int nColor) {
    if (text.isEmpty()) return;
    Common("TEXT", nColor);
    Point(base, 10);
    Coord(40, dHeight / v_unit);
    Group(1, text);
    if (std::abs(dAngle) > 1e-6) Coord(50, dAngle);
    Group(7, QByteArray("STANDARD"));
  }

  QByteArray v_out;
  double v_unit;
  double v_height;
  double v_minX = std::numeric_limits<double>::max(), v_minY = std::numeric_limits<double>::max();
  double v_maxX = std::numeric_limits<double>::lowest(),
         v_maxY = std::numeric_limits<double>::lowest();
};

const char* LineTypeOf(const QPen& pen) {
  switch (pen.style()) {
    case Qt::DashLine:
      return "DASHED";
    case Qt::DotLine:
      return "DOTTED";
    case Qt::DashDotLine:
    case Qt::DashDotDotLine:
      return "DASHDOT";
    default:
      return nullptr;  // by layer: continuous
  }
}

// Triangles of a simple polygon by ear clipping (a fan when no ear is found, as for a
// polygon that crosses itself).
std::vector<std::array<QPointF, 3>> Triangulate(QPolygonF poly) {
  std::vector<std::array<QPointF, 3>> out;
  if (poly.size() > 1 && poly.first() == poly.last()) poly.removeLast();
  if (poly.size() < 3) return out;
  double area = 0;
  for (qsizetype i = 0; i < poly.size(); ++i) {
    const QPointF& a = poly[i];
    const QPointF& b = poly[(i + 1) % poly.size()];
    area += a.x() * b.y() - b.x() * a.y();
  }
  const double orient = area >= 0 ? 1 : -1;
  auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
  };
  auto inside = [&](const QPointF& p, const QPointF& a, const QPointF& b, const QPointF& c) {
    return orient * cross(a, b, p) > 0 && orient * cross(b, c, p) > 0 &&
           orient * cross(c, a, p) > 0;
  };
  std::vector<QPointF> v(poly.begin(), poly.end());
  while (v.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const QPointF& a = v[(i + v.size() - 1) % v.size()];
      const QPointF& b = v[i];
      const QPointF& c = v[(i + 1) % v.size()];
      if (orient * cross(a, b, c) <= 0) continue;
      bool ear = true;
      for (std::size_t j = 0; j < v.size() && ear; ++j) {
        const QPointF& p = v[j];
        if (p == a || p == b || p == c) continue;
        if (inside(p, a, b, c)) ear = false;
      }
      if (!ear) continue;
      out.push_back({a, b, c});
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      for (std::size_t i = 1; i + 1 < v.size(); ++i) out.push_back({v[0], v[i], v[i + 1]});
      return out;
    }
  }
  out.push_back({v[0], v[1], v[2]});
  return out;
}

void Fill(CTEntityWriter& w, const QPolygonF& poly, int nColor) {
  QPolygonF p = poly;
  if (p.size() > 1 && p.first() == p.last()) p.removeLast();
  if (p.size() == 3) return w.Triangle(p[0], p[1], p[2], nColor);
  if (p.size() == 4) {
    // Four corners go into one SOLID when the quadrilateral is convex.
    auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
      return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    const double c0 = cross(p[0], p[1], p[2]), c1 = cross(p[1], p[2], p[3]),
                 c2 = cross(p[2], p[3], p[0]), c3 = cross(p[3], p[0], p[1]);
    if ((c0 >= 0 && c1 >= 0 && c2 >= 0 && c3 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0 && c3 <= 0))
      return w.Solid(p[0], p[1], p[2], p[3], nColor);
  }
  for (const auto& t : Triangulate(p)) w.Triangle(t[0], t[1], t[2], nColor);
}

bool HasFill(const QBrush& brush) { return brush.style() != Qt::NoBrush; }
bool HasStroke(const QPen& pen) { return pen.style() != Qt::NoPen; }

QPolygonF EllipsePolygon(const QRectF& r) {
  QPolygonF poly;
  constexpr int kSegments = 64;
  for (int i = 0; i < kSegments; ++i) {
    const double a = 2 * M_PI * i / kSegments;
    poly << QPointF(r.center().x() + r.width() / 2 * std::cos(a),
                    r.center().y() + r.height() / 2 * std::sin(a));
  }
  return poly;
}

QPolygonF RectPolygon(const QRectF& r) {
  return QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

// The capital height of a font on the recording device, in device pixels.
double TextHeight(const QFont& font, int nDpi) {
  const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * nDpi / 72.0;
  return 0.7 * em;
}

void WriteItem(CTEntityWriter& w, const CTRecordedDrawing& drawing, const CTDrawingItem& item) {
  const CTDrawingState& st = drawing.StateOf(item);
  const QTransform& t = st.transform;
  const int penColor = NearestColorIndex(st.pen.color());
  const int brushColor = NearestColorIndex(st.brush.color());
  const char* lineType = LineTypeOf(st.pen);
  const bool stroke = HasStroke(st.pen);
  const bool fill = HasFill(st.brush);
  auto shape = [&](const QPolygonF& devicePoly, bool bClosed, bool bFillable) {
    if (bFillable && fill) Fill(w, devicePoly, brushColor);
    if (stroke) w.Polyline(devicePoly, bClosed, penColor, lineType);
  };
  switch (item.kind) {
    case CTDrawingItem::Kind::Lines:
      if (!stroke) break;
      for (qsizetype i = 0; i + 1 < item.points.size(); i += 2)
        w.Line(t.map(item.points[i]), t.map(item.points[i + 1]), penColor, lineType);
      break;
    case CTDrawingItem::Kind::Points:
      if (!stroke) break;
      for (const QPointF& p : item.points) w.Dot(t.map(p), penColor);
      break;
    case CTDrawingItem::Kind::Polyline:
      if (stroke) w.Polyline(t.map(item.points), false, penColor, lineType);
      break;
    case CTDrawingItem::Kind::Polygon:
      shape(t.map(item.points), true, true);
      break;
    case CTDrawingItem::Kind::Rects:
      for (const QRectF& r : item.rects) shape(t.map(RectPolygon(r)), true, true);
      break;
    case CTDrawingItem::Kind::Ellipse:
      shape(t.map(EllipsePolygon(item.rect)), true, true);
      break;
    case CTDrawingItem::Kind::Path: {
      if (fill)
        for (const QPolygonF& p : item.path.toFillPolygons(t)) Fill(w, p, brushColor);
      if (stroke)
        for (const QPolygonF& p : item.path.toSubpathPolygons(t))
          w.Polyline(p, p.size() > 2 && p.isClosed(), penColor, lineType);
      break;
    }
    case CTDrawingItem::Kind::Text: {
      const QByteArray text = EncodeText(item.text);
      if (text.isEmpty()) break;
      const double scale = std::sqrt(std::abs(t.determinant()));
      const double angle = std::atan2(t.m12(), t.m11()) * 180.0 / M_PI;
      w.Text(t.map(item.position), TextHeight(item.font, drawing.Dpi()) * scale, -angle, text,
             penColor);
      break;
    }
    case CTDrawingItem::Kind::Image:
    case CTDrawingItem::Kind::TiledImage:
      // No raster in the file: the frame of the rectangle the picture fills.
      w.Polyline(t.map(RectPolygon(item.rect)), true, 7, nullptr);
      break;
    default:
      break;  // clipping is not part of the exchange file
  }
}

}  // namespace

int NearestColorIndex(const QColor& color) {
  const QRgb c = color.rgb();
  if (qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0) return 7;
  const auto& pal = Palette();
  int best = 7;
  long bestDist = std::numeric_limits<long>::max();
  for (int i = 1; i < 256; ++i) {
    if (i == 7) continue;
    const QRgb p = pal[static_cast<std::size_t>(i)];
    const long dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
    const long dist = dr * dr + dg * dg + db * db;
    if (dist < bestDist) {
      bestDist = dist;
      best = i;
    }
  }
  // Near black reads better as the contrast colour than as a dark grey.
  const long black =
      long(qRed(c)) * qRed(c) + long(qGreen(c)) * qGreen(c) + long(qBlue(c)) * qBlue(c);
  return black < bestDist ? 7 : best;
}

QByteArray EncodeText(const QString& szText) {
  QByteArray out;
  for (char32_t c : szText.toUcs4()) {
    if (IsControl(c)) continue;
    const int b = Cp1252Byte(c);
    if (b >= 0) {
      out += static_cast<char>(b);
    } else {
      out += "\\U+";
      out += QByteArray::number(static_cast<qulonglong>(c), 16).toUpper().rightJustified(4, '0');
    }
  }
  return out;
}

QByteArray Write(const CTRecordedDrawing& drawing, double dDevicePerUnit) {
  CTEntityWriter entities(dDevicePerUnit, drawing.Size().height());
  for (const CTDrawingItem& item : drawing.Items()) WriteItem(entities, drawing, item);
  if (entities.v_minX > entities.v_maxX) {
    entities.v_minX = entities.v_minY = 0;
    entities.v_maxX = drawing.Size().width() / entities.v_unit;
    entities.v_maxY = drawing.Size().height() / entities.v_unit;
  }

  CTEntityWriter w(dDevicePerUnit, drawing.Size().height());
  auto section = [&w](const char* szName) {
    w.Group(0, QByteArray("SECTION"));
    w.Group(2, QByteArray(szName));
  };
  auto endSection = [&w] { w.Group(0, QByteArray("ENDSEC")); };
  auto headerPoint = [&w](const char* szVar, double x, double y) {
    w.Group(9, QByteArray(szVar));
    w.Coord(10, x);
    w.Coord(20, y);
    w.Coord(30, 0);
  };

  section("HEADER");
  w.Group(9, QByteArray("$ACADVER"));
  w.Group(1, QByteArray("AC1009"));
  w.Group(9, QByteArray("$DWGCODEPAGE"));
  w.Group(3, QByteArray("ANSI_1252"));
  headerPoint("$INSBASE", 0, 0);
  headerPoint("$EXTMIN", entities.v_minX, entities.v_minY);
  headerPoint("$EXTMAX", entities.v_maxX, entities.v_maxY);
  w.Group(9, QByteArray("$LIMMIN"));
  w.Coord(10, entities.v_minX);
  w.Coord(20, entities.v_minY);
  w.Group(9, QByteArray("$LIMMAX"));
  w.Coord(10, entities.v_maxX);
  w.Coord(20, entities.v_maxY);
  endSection();

  section("TABLES");
  struct SLineType {
    const char* name;
    const char* description;
    std::vector<double> pattern;
  };
  const SLineType lineTypes[] = {{"CONTINUOUS", "Solid line", {}},
                                 {"DASHED", "__ __ __ __", {0.5, -0.25}},
                                 {"DOTTED", ". . . . . .", {0.0, -0.25}},
                                 {"DASHDOT", "__ . __ . __", {0.5, -0.25, 0.0, -0.25}}};
  w.Group(0, QByteArray("TABLE"));
  w.Group(2, QByteArray("LTYPE"));
  w.Group(70, int(std::size(lineTypes)));
  for (const SLineType& lt : lineTypes) {
    w.Group(0, QByteArray("LTYPE"));
    w.Group(2, QByteArray(lt.name));
    w.Group(70, 0);
    w.Group(3, QByteArray(lt.description));
    w.Group(72, 65);
    w.Group(73, int(lt.pattern.size()));
    double total = 0;
    for (double d : lt.pattern) total += std::abs(d);
    w.Coord(40, total);
    for (double d : lt.pattern) w.Coord(49, d);
  }
  w.Group(0, QByteArray("ENDTAB"));
  w.Group(0, QByteArray("TABLE"));
  w.Group(2, QByteArray("LAYER"));
  w.Group(70, 1);
  w.Group(0, QByteArray("LAYER"));
  w.Group(2, QByteArray("0"));
  w.Group(70, 0);
  w.Group(62, 7);
  w.Group(6, QByteArray("CONTINUOUS"));
  w.Group(0, QByteArray("ENDTAB"));
  w.Group(0, QByteArray("TABLE"));
  w.Group(2, QByteArray("STYLE"));
  w.Group(70, 1);
  w.Group(0, QByteArray("STYLE"));
  w.Group(2, QByteArray("STANDARD"));
  w.Group(70, 0);
  w.Coord(40, 0);
  w.Coord(41, 1);
  w.Coord(50, 0);
  w.Group(71, 0);
  w.Coord(42, 2.5);
  w.Group(3, QByteArray("txt"));
  w.Group(4, QByteArray(""));
  w.Group(0, QByteArray("ENDTAB"));
  endSection();

  section("BLOCKS");
  endSection();

  section("ENTITIES");
  w.v_out += entities.v_out;
  endSection();
  w.Group(0, QByteArray("EOF"));
  return w.v_out;
}

}  // namespace DxfWriter
