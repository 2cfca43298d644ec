/*
 * Turns a recorded drawing into the bytes of an ASCII DXF file. Write sends each recorded item
 * through WriteItem, which maps its points to device pixels and hands them to a CTEntityWriter,
 * where they are scaled, flipped to y up and taken into the extents. The entities are therefore
 * written first, into their own buffer; the header, which states the extents, and the tables
 * follow in a second one, and the buffers are joined in file order at the end. Filled areas become
 * SOLID entities of three or four corners, so larger polygons are cut into triangles. The palette,
 * group code and circle tables are built on first use and only read afterwards, so concurrent
 * calls can share them.
 */
#include "report/DxfWriter.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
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
  // Index 37, for example: (37 - 10) / 10 = 2 gives hue 30, the remainder 7 picks levels[3] = 127,
  // and being odd takes the pale saturation 127.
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
  // A local static is initialised once even when several threads arrive here together.
  static const std::array<QRgb, 256> pal = MakePalette();
  return pal;
}

// --- Windows-1252 ---

// The characters of 0x80 to 0x9F in Windows-1252 (0 where the code page has none).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns the byte of a character in the code page, or -1 when it has none. The two ranges tested
// first have the same codes in Unicode and Windows-1252; the rest is looked up by position, so the
// euro sign 0x20AC at position 0 gives 0x80.
int Cp1252Byte(char32_t c) {
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] && kCp1252High[i] == c) return 0x80 + i;
  return -1;
}

// EncodeText drops these characters. A line end among them would split a value over two lines and
// put every following pair of code and value out of step.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

// --- The entity writer ---

// n ten-thousandths, with the sign when bNegative, trailing zeros and point dropped.
char* WriteTenThousandths(char* out, char* end, bool bNegative, long long n) {
  if (bNegative) *out++ = '-';
  out = std::to_chars(out, end, n / 10000).ptr;
  long long frac = n % 10000;
  if (frac == 0) return out;
  *out++ = '.';
  int digits = 4;
  // Each dropped zero shortens the fraction by one digit: 2500 becomes 25 with two digits left,
  // which gives "0.25". The loop ends because frac is not 0 here.
  while (frac % 10 == 0) {
    frac /= 10;
    --digits;
  }
  // The digits are filled in from the last to the first, so leading zeros of the fraction survive:
  // 313 with four digits becomes "0313".
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return out + digits;
}

// A coordinate with at most four decimals, trailing zeros and a trailing point dropped
// ("12.5", "-0.25", "3"); values nearer to 0 than 1e-9, and infinities, are 0. A value
// exactly half-way between two four-decimal numbers rounds away from zero ("0.03125" gives
// "0.0313"), as the program's other number texts do.
char* FormatNumber(char* out, char* end, double v) {
  // NaN fails isfinite too and is written as 0, so no text such as "nan" gets into the file.
  if (!std::isfinite(v) || std::abs(v) < 1e-9) v = 0;
  const bool negative = v < 0;
  const double m = std::abs(v);
  const double scaled = m * 10000;
  // Below this bound doubles lie at most 0.5 apart, so the fraction can still be told from the
  // whole part, and the whole part fits a long long.
  if (scaled < 4.0e15) {
    // The product is off the exact one by less than 1e-15 of it: unless that could move it
    // across a half, its nearest integer is the exact one's.
    const double lower = std::floor(scaled);
    const double fraction = scaled - lower;
    if (std::abs(fraction - 0.5) > scaled * 1e-15)
      return WriteTenThousandths(out, end, negative,
                                 static_cast<long long>(lower) + (fraction > 0.5 ? 1 : 0));
    // Exactly half-way cases are the odd multiples of 1/32 (1/32 = 0.03125), whose product
    // is exact: they round away from zero.
    const double t = m * 32;
    // For 0.03125 scaled is 312.5 and t is 1, which is odd, so 312 + 1 = 313 ten-thousandths are
    // written.
    if (t == std::floor(t) && (static_cast<long long>(t) & 1))
      return WriteTenThousandths(out, end, negative, static_cast<long long>(lower) + 1);
  }
  // What is left is too large for the quick way, or so close to a half that the product cannot
  // decide; to_chars rounds from the exact value of the double.
  char* last = std::to_chars(out, end, v, std::chars_format::fixed, 4).ptr;
  // Zeros are stripped only behind a point, and the loop stops at the point, so the zeros of a
  // whole number like 100 stay.
  if (std::find(out, last, '.') != last) {
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
  }
  return last;
}

// The group code lines "  0" to "999", each with its line end, made once.
struct SGroupCodes {
  // Every code below 1000 takes five characters with its line end, which leaves room for the
  // terminator within the eight bytes of an entry.
  SGroupCodes() {
    for (int code = 0; code < 1000; ++code) {
      char* p = text[code];
      const int len = std::snprintf(p, sizeof text[code], "%3d\r\n", code);
      size[code] = static_cast<unsigned char>(len);
    }
  }
  char text[1000][8];
  unsigned char size[1000];
};

const SGroupCodes& GroupCodes() {
  static const SGroupCodes codes;
  return codes;
}

// The bytes of a file, written through a cursor: each group first makes room for its
// longest form, then is written without further checks.
class CTByteSink {
public:
  // Gives the cursor with at least n free bytes behind it. The pointer holds only until the next
  // call that may grow the buffer, and what is written through it counts only once Done has been
  // given the new end.
  char* Room(std::size_t n) {
    if (static_cast<std::size_t>(v_cap - v_pos) < n) Grow(n);
    return v_pos;
  }
  void Done(char* p) { v_pos = p; }
  std::size_t Size() const { return static_cast<std::size_t>(v_pos - v_buf.get()); }
  const char* Data() const { return v_buf.get(); }
  void Reserve(std::size_t n) {
    // n is a total capacity here while Grow takes the free bytes wanted, hence the difference. It
    // cannot wrap around, since n is above the capacity and so above the size.
    if (n > static_cast<std::size_t>(v_cap - v_buf.get())) Grow(n - Size());
  }

private:
  void Grow(std::size_t n) {
    // The size is the distance between cursor and buffer start, so it has to be taken before the
    // buffer is replaced.
    const std::size_t size = Size();
    // At least doubling the capacity keeps the total copying proportional to the bytes written,
    // however many small groups are added.
    const std::size_t cap =
        std::max({2 * static_cast<std::size_t>(v_cap - v_buf.get()), size + n, std::size_t(4096)});
    std::unique_ptr<char[]> bigger(new char[cap]);
    if (size) std::memcpy(bigger.get(), v_buf.get(), size);
    v_buf = std::move(bigger);
    v_pos = v_buf.get() + size;
    v_cap = v_buf.get() + cap;
  }
  std::unique_ptr<char[]> v_buf;
  char* v_pos = nullptr;
  char* v_cap = nullptr;
};

// The longest number text: a fixed notation of the largest double has 309 digits.
constexpr std::size_t kNumberRoom = 400;

// Writes DXF groups, a code line followed by a value line, and the entities made of them. Points
// given to Point are in device pixels and widen the extents; numbers given to Coord are written as
// they are and leave the extents alone.
class CTEntityWriter {
public:
  CTEntityWriter(double dDevicePerUnit, double dHeight)
      : v_codes(GroupCodes()),
        v_unit(dDevicePerUnit > 0 ? dDevicePerUnit : 1.0),
        v_height(dHeight) {}

  char* Code(char* p, int code) {
    if (code >= 0 && code < 1000) {
      // Copies a fixed eight bytes although the entry is shorter; the surplus is overwritten by
      // the value that follows. The caller must have made room for them.
      std::memcpy(p, v_codes.text[code], 8);
      return p + v_codes.size[code];
    }
    p = std::to_chars(p, p + 16, code).ptr;
    *p++ = '\r';
    *p++ = '\n';
    return p;
  }
  void Group(int code, const char* value, std::size_t len) {
    // The 24 extra bytes cover the longest code text with its line end, up to 18 characters, and
    // the line end after the value.
    char* p = Code(v_out.Room(len + 24), code);
    std::memcpy(p, value, len);
    p += len;
    *p++ = '\r';
    *p++ = '\n';
    v_out.Done(p);
  }
  void Group(int code, std::string_view value) { Group(code, value.data(), value.size()); }
  void Group(int code, const char* value) { Group(code, std::string_view(value)); }
  void Group(int code, const QByteArray& value) {
    Group(code, value.constData(), static_cast<std::size_t>(value.size()));
  }
  void Group(int code, int value) {
    char* p = Code(v_out.Room(40), code);
    p = std::to_chars(p, p + 16, value).ptr;
    *p++ = '\r';
    *p++ = '\n';
    v_out.Done(p);
  }
  void Coord(int code, double v) {
    char* p = Code(v_out.Room(kNumberRoom + 24), code);
    p = FormatNumber(p, p + kNumberRoom, v);
    *p++ = '\r';
    *p++ = '\n';
    v_out.Done(p);
  }

  // A device point as DXF coordinates (y up), taken into the extents.
  QPointF Map(const QPointF& p) {
    // With a height of 600 and 2 pixels per unit the device point (100, 50) becomes (50, 275).
    const QPointF q(p.x() / v_unit, (v_height - p.y()) / v_unit);
    v_minX = std::min(v_minX, q.x());
    v_minY = std::min(v_minY, q.y());
    v_maxX = std::max(v_maxX, q.x());
    v_maxY = std::max(v_maxY, q.y());
    return q;
  }
  // The code is that of x; y and z follow at 10 and 20 above it, so code 11 writes groups 11, 21
  // and 31. z is 0 throughout.
  void Point(const QPointF& device, int code = 10) {
    const QPointF q = Map(device);
    Coord(code, q.x());
    Coord(code + 10, q.y());
    Group(code + 20, "0", 1);
  }
  void Common(const char* szKind, int nColor, const char* szLineType = nullptr) {
    Group(0, szKind);
    Group(8, "0", 1);
    // Without a line type group the entity takes the type of its layer, which Write defines as
    // CONTINUOUS for layer "0".
    if (szLineType) Group(6, szLineType);
    Group(62, nColor);
  }

  void Line(const QPointF& a, const QPointF& b, int nColor, const char* szLineType) {
    Common("LINE", nColor, szLineType);
    Point(a, 10);
    Point(b, 11);
  }
  void Polyline(const QPolygonF& pts, bool bClosed, int nColor, const char* szLineType) {
    if (pts.size() < 2) return;
    // An open line of two points needs no vertex list and becomes a plain LINE.
    if (pts.size() == 2 && !bClosed) return Line(pts[0], pts[1], nColor, szLineType);
    Common("POLYLINE", nColor, szLineType);
    // Announces that VERTEX entities follow; the list runs until SEQEND, so the two must stay
    // together.
    Group(66, 1);
    // The polyline's own point is only a placeholder. It goes through Coord and not Point, as
    // otherwise the origin would be taken into the extents of every drawing with a polyline.
    Coord(10, 0);
    Coord(20, 0);
    Coord(30, 0);
    // With flag 1 the reader draws the edge from the last vertex back to the first, so callers
    // need not repeat the first point.
    Group(70, bClosed ? 1 : 0);
    for (const QPointF& p : pts) {
      Group(0, "VERTEX");
      Group(8, "0", 1);
      Point(p, 10);
    }
    Group(0, "SEQEND");
    Group(8, "0", 1);
  }
  // Three or four corners in drawing order; a SOLID takes the last two crossed.
  void Solid(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, int nColor) {
    Common("SOLID", nColor);
    Point(a, 10);
    Point(b, 11);
    // The corners 1, 2, 3, 4 of a square taken round its edge are stored as 1, 2, 4, 3; in the
    // plain order the area would be filled as a bow tie.
    Point(d, 12);
    Point(c, 13);
  }
  void Triangle(const QPointF& a, const QPointF& b, const QPointF& c, int nColor) {
    Common("SOLID", nColor);
    Point(a, 10);
    Point(b, 11);
    Point(c, 12);
    // A SOLID has four corners; repeating the third makes it a triangle.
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
    // The height arrives in device pixels like the points, so it is divided by the same unit. Only
    // the base point enters the extents, not the width or height of the text.
    Coord(40, dHeight / v_unit);
    Group(1, text);
    if (std::abs(dAngle) > 1e-6) Coord(50, dAngle);
    Group(7, "STANDARD");
  }

  const SGroupCodes& v_codes;
  CTByteSink v_out;
  double v_unit;
  double v_height;
  // The extents start inside out, so the first mapped point sets all four; a minimum still above
  // the maximum tells Write that no point was mapped.
  double v_minX = std::numeric_limits<double>::max(), v_minY = std::numeric_limits<double>::max();
  double v_maxX = std::numeric_limits<double>::lowest(),
         v_maxY = std::numeric_limits<double>::lowest();
};

// The names must match the LTYPE entries Write puts into the tables. Both dash-dot styles share
// one name, and custom dash patterns come out continuous.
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

// Every corner turns strictly the way of orient, and the edges' direction goes round once:
// their horizontal component changes sign at most twice (a polygon winding twice, like a
// five-pointed star, turns the same way at every corner too).
bool IsStrictlyConvex(const std::vector<QPointF>& v, double orient) {
  const std::size_t n = v.size();
  if (n < 3) return false;
  int changes = 0, lastSign = 0, firstSign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const QPointF& a = v[(i + n - 1) % n];
    const QPointF& b = v[i];
    const QPointF& c = v[(i + 1) % n];
    const double turn = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    // The negated test also rejects a turn of 0 and NaN, so a polygon with straight or doubled
    // corners counts as not strictly convex and goes to the ear search.
    if (!(orient * turn > 0)) return false;
    const double dx = c.x() - b.x();
    const int sign = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    // A vertical edge has no horizontal direction; skipping it keeps the sign of the edge before
    // for the next comparison.
    if (sign == 0) continue;
    if (lastSign == 0)
      firstSign = sign;
    else if (sign != lastSign)
      ++changes;
    lastSign = sign;
  }
  // The edges form a ring, so the last direction is compared with the first as well. A square with
  // horizontal steps +, 0, -, 0 has one change inside the loop and one here, two in all; a
  // five-pointed star reaches four.
  if (lastSign != 0 && lastSign != firstSign) ++changes;
  return changes <= 2;
}

// Triangles of a simple polygon by ear clipping (a fan when no ear is found, as for a
// polygon that crosses itself).
std::vector<std::array<QPointF, 3>> Triangulate(QPolygonF poly) {
  std::vector<std::array<QPointF, 3>> out;
  // The closing point would make an edge of length 0, so the ring is kept without it.
  if (poly.size() > 1 && poly.first() == poly.last()) poly.removeLast();
  if (poly.size() < 3) return out;
  // The sum is twice the signed area. Only its sign is used: multiplied by orient, a cross product
  // is positive for a convex corner whichever way round the polygon was drawn.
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
  // Strictly inside: a point on an edge of the triangle does not stop the corner from being an
  // ear.
  auto inside = [&](const QPointF& p, const QPointF& a, const QPointF& b, const QPointF& c) {
    return orient * cross(a, b, p) > 0 && orient * cross(b, c, p) > 0 &&
           orient * cross(c, a, p) > 0;
  };
  std::vector<QPointF> v(poly.begin(), poly.end());
  // A convex polygon (every corner turning the same way, winding once) needs no search for
  // ears: each corner in turn is one, so the triangles fan out from the last corner, the
  // same triangles as the search below finds, without its test of every other corner.
  if (IsStrictlyConvex(v, orient)) {
    const std::size_t n = v.size();
    bool fan = true;
    // Rounding can make a triangle of the fan flat or turned over although each corner passed the
    // test, so every one is checked before any is stored. With five corners the triangles are
    // (4,0,1), (4,1,2) and (2,3,4), n - 2 of them.
    for (std::size_t k = 0; k + 3 < n && fan; ++k)
      fan = orient * cross(v[n - 1], v[k], v[k + 1]) > 0;
    if (fan) {
      out.reserve(n - 2);
      for (std::size_t k = 0; k + 3 < n; ++k) out.push_back({v[n - 1], v[k], v[k + 1]});
      out.push_back({v[n - 3], v[n - 2], v[n - 1]});
      return out;
    }
  }
  while (v.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const QPointF& a = v[(i + v.size() - 1) % v.size()];
      const QPointF& b = v[i];
      const QPointF& c = v[(i + 1) % v.size()];
      // A corner that is straight or turns inwards cannot be an ear.
      if (orient * cross(a, b, c) <= 0) continue;
      bool ear = true;
      for (std::size_t j = 0; j < v.size() && ear; ++j) {
        const QPointF& p = v[j];
        // Compared by position and not by index, so other corners lying on the same spot, as where
        // a ring touches itself, do not block the ear either.
        if (p == a || p == b || p == c) continue;
        if (inside(p, a, b, c)) ear = false;
      }
      if (!ear) continue;
      // a, b and c refer into v, so the triangle has to be stored before the erase moves the
      // corners. The search then starts again at the first corner.
      out.push_back({a, b, c});
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // Without a clipped corner v stays the same and the loop would never end, so the remainder is
    // fanned out from its first corner.
    if (!clipped) {
      for (std::size_t i = 1; i + 1 < v.size(); ++i) out.push_back({v[0], v[i], v[i + 1]});
      return out;
    }
  }
  out.push_back({v[0], v[1], v[2]});
  return out;
}

// Writes a filled polygon with as few entities as the cases allow: one SOLID for three corners or
// four convex ones, otherwise one per triangle. Fewer than three corners write nothing.
void Fill(CTEntityWriter& w, const QPolygonF& poly, int nColor) {
  QPolygonF p = poly;
  if (p.size() > 1 && p.first() == p.last()) p.removeLast();
  if (p.size() == 3) return w.Triangle(p[0], p[1], p[2], nColor);
  if (p.size() == 4) {
    // Four corners go into one SOLID when the quadrilateral is convex.
    auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
      return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    // The turn at each of the four corners. Signs all alike, zeros allowed, mean convex; an
    // arrowhead or a quadrilateral crossing itself has mixed signs and goes to Triangulate.
    const double c0 = cross(p[0], p[1], p[2]), c1 = cross(p[1], p[2], p[3]),
                 c2 = cross(p[2], p[3], p[0]), c3 = cross(p[3], p[0], p[1]);
    if ((c0 >= 0 && c1 >= 0 && c2 >= 0 && c3 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0 && c3 <= 0))
      return w.Solid(p[0], p[1], p[2], p[3], nColor);
  }
  for (const auto& t : Triangulate(p)) w.Triangle(t[0], t[1], t[2], nColor);
}

// Any brush style other than NoBrush counts, so hatched and patterned brushes are written as solid
// areas in the brush colour.
bool HasFill(const QBrush& brush) { return brush.style() != Qt::NoBrush; }
bool HasStroke(const QPen& pen) { return pen.style() != Qt::NoPen; }

// Ellipses are written as polygons with a corner every 5.625 degrees, the same corners for the
// filling and the outline.
constexpr int kEllipseSegments = 64;

struct SUnitCircle {
  SUnitCircle() {
    for (int i = 0; i < kEllipseSegments; ++i) {
      const double a = 2 * M_PI * i / kEllipseSegments;
      cosines[i] = std::cos(a);
      sines[i] = std::sin(a);
    }
  }
  double cosines[kEllipseSegments], sines[kEllipseSegments];
};

QPolygonF EllipsePolygon(const QRectF& r) {
  static const SUnitCircle circle;
  QPolygonF poly;
  poly.reserve(kEllipseSegments);
  const QPointF centre = r.center();
  for (int i = 0; i < kEllipseSegments; ++i)
    poly << QPointF(centre.x() + r.width() / 2 * circle.cosines[i],
                    centre.y() + r.height() / 2 * circle.sines[i]);
  return poly;
}

// The corners go round the edge, so the result stays a proper quadrilateral when the painter's
// transform turns or shears it.
QPolygonF RectPolygon(const QRectF& r) {
  return QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
}

// The capital height of a font on the recording device, in device pixels.
double TextHeight(const QFont& font, int nDpi) {
  // A font sized in points reports a pixel size of -1 and is converted by the resolution: 12
  // points at 96 dpi are 16 pixels, which gives a capital height of 11.2.
  const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * nDpi / 72.0;
  return 0.7 * em;
}

// What the entities of the items drawn in one painter state share.
struct SStateStyle {
  int penColor = 7, brushColor = 7;
  const char* lineType = nullptr;
  bool stroke = false, fill = false;
};

// Kept apart from WriteItem because each colour lookup searches the whole palette; Write calls it
// only when the painter state changes.
SStateStyle StyleOf(const CTDrawingState& st) {
  SStateStyle s;
  s.penColor = NearestColorIndex(st.pen.color());
  s.brushColor = NearestColorIndex(st.brush.color());
  s.lineType = LineTypeOf(st.pen);
  s.stroke = HasStroke(st.pen);
  s.fill = HasFill(st.brush);
  return s;
}

void WriteItem(CTEntityWriter& w, const CTRecordedDrawing& drawing, const CTDrawingItem& item,
               const SStateStyle& style) {
  const CTDrawingState& st = drawing.StateOf(item);
  const QTransform& t = st.transform;
  const int penColor = style.penColor;
  const int brushColor = style.brushColor;
  const char* lineType = style.lineType;
  const bool stroke = style.stroke;
  const bool fill = style.fill;
  auto shape = [&](const QPolygonF& devicePoly, bool bClosed, bool bFillable) {
    // The filling goes into the file before the outline, so a reader drawing in file order does
    // not cover the outline.
    if (bFillable && fill) Fill(w, devicePoly, brushColor);
    if (stroke) w.Polyline(devicePoly, bClosed, penColor, lineType);
  };
  switch (item.kind) {
    case CTDrawingItem::Kind::Lines:
      if (!stroke) break;
      // Two points make one line; a last point without a partner is left out.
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
      // The filling and the outline need different polygons: for filling, overlapping subpaths are
      // joined so that holes stay open, while the outline takes each subpath on its own, without
      // strokes between them.
      if (fill)
        for (const QPolygonF& p : item.path.toFillPolygons(t)) Fill(w, p, brushColor);
      if (stroke)
        for (const QPolygonF& p : item.path.toSubpathPolygons(t))
          w.Polyline(p, p.size() > 2 && p.isClosed(), penColor, lineType);
      break;
    }
    case CTDrawingItem::Kind::Text: {
      const QByteArray text = EncodeText(item.text);
      // A text made only of control characters is empty after encoding and gets no entity.
      if (text.isEmpty()) break;
      // The square root of the area scale serves as the one text scale: stretching by 2 and by 8
      // gives 4.
      const double scale = std::sqrt(std::abs(t.determinant()));
      // The direction the transform gives the x axis. It is negated for the file because device y
      // points down: text running upwards has m11 = 0 and m12 = -1, which is -90 here and is
      // written as 90.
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

std::string NumberText(double v) {
  char buf[kNumberRoom];
  return std::string(buf, FormatNumber(buf, buf + sizeof buf, v));
}

int NearestColorIndex(const QColor& color) {
  const QRgb c = color.rgb();
  // Black becomes index 7, the contrast colour, without a search. The colour's alpha plays no
  // part.
  if (qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0) return 7;
  const auto& pal = Palette();
  int best = 7;
  long bestDist = std::numeric_limits<long>::max();
  for (int i = 1; i < 256; ++i) {
    // Index 7 is black in the table, and black is weighed separately after the loop.
    if (i == 7) continue;
    const QRgb p = pal[static_cast<std::size_t>(i)];
    const long dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
    const long dist = dr * dr + dg * dg + db * db;
    // Strictly smaller, so of equal colours the lowest index wins: pure red is both 1 and 10 and
    // gives 1.
    if (dist < bestDist) {
      bestDist = dist;
      best = i;
    }
  }
  // Near black reads better as the contrast colour than as a dark grey.
  const long black =
      long(qRed(c)) * qRed(c) + long(qGreen(c)) * qGreen(c) + long(qBlue(c)) * qBlue(c);
  // The grey (20, 20, 20) is 1200 from black and 2883 from the nearest entry, 250, so it becomes
  // 7; (40, 40, 40) is 4800 from black but only 363 from that entry and stays 250.
  return black < bestDist ? 7 : best;
}

QByteArray EncodeText(const QString& szText) {
  QByteArray out;
  // Going by whole code points keeps a surrogate pair together as one character.
  for (char32_t c : szText.toUcs4()) {
    if (IsControl(c)) continue;
    const int b = Cp1252Byte(c);
    if (b >= 0) {
      out += static_cast<char>(b);
    } else {
      out += "\\U+";
      // The capital omega U+03A9 becomes "\U+03A9". The padding fills up to four digits but does
      // not cut, so codes above FFFF keep all of theirs.
      out += QByteArray::number(static_cast<qulonglong>(c), 16).toUpper().rightJustified(4, '0');
    }
  }
  return out;
}

QByteArray Write(const CTRecordedDrawing& drawing, double dDevicePerUnit) {
  CTEntityWriter entities(dDevicePerUnit, drawing.Size().height());
  // A rough size per item that only saves regrowing; the buffer still grows when the items need
  // more.
  entities.v_out.Reserve(drawing.Items().size() * 128);
  // Items come in runs of one painter state: its colours are looked up once per run.
  int styled = -1;
  SStateStyle style;
  for (const CTDrawingItem& item : drawing.Items()) {
    if (item.state != styled) {
      style = StyleOf(drawing.StateOf(item));
      styled = item.state;
    }
    WriteItem(entities, drawing, item, style);
  }
  // No item mapped a point, so the extents become the whole drawing area instead of the inverted
  // starting values.
  if (entities.v_minX > entities.v_maxX) {
    entities.v_minX = entities.v_minY = 0;
    entities.v_maxX = drawing.Size().width() / entities.v_unit;
    entities.v_maxY = drawing.Size().height() / entities.v_unit;
  }

  // Header and tables get a writer of their own. Its values are already in drawing units, so they
  // go through Coord and are not scaled again.
  CTEntityWriter w(dDevicePerUnit, drawing.Size().height());
  auto section = [&w](const char* szName) {
    w.Group(0, "SECTION");
    w.Group(2, szName);
  };
  auto endSection = [&w] { w.Group(0, "ENDSEC"); };
  auto headerPoint = [&w](const char* szVar, double x, double y) {
    w.Group(9, szVar);
    w.Coord(10, x);
    w.Coord(20, y);
    w.Coord(30, 0);
  };

  section("HEADER");
  w.Group(9, "$ACADVER");
  // The format of release 12, which has the POLYLINE with VERTEX and SEQEND used for the outlines.
  w.Group(1, "AC1009");
  w.Group(9, "$DWGCODEPAGE");
  // Must stay in step with EncodeText, whose bytes are read by this code page.
  w.Group(3, "ANSI_1252");
  headerPoint("$INSBASE", 0, 0);
  headerPoint("$EXTMIN", entities.v_minX, entities.v_minY);
  headerPoint("$EXTMAX", entities.v_maxX, entities.v_maxY);
  w.Group(9, "$LIMMIN");
  w.Coord(10, entities.v_minX);
  w.Coord(20, entities.v_minY);
  w.Group(9, "$LIMMAX");
  w.Coord(10, entities.v_maxX);
  w.Coord(20, entities.v_maxY);
  endSection();

  section("TABLES");
  struct SLineType {
    const char* name;
    const char* description;
    std::vector<double> pattern;
  };
  // In a pattern a positive number is a dash, a negative one a gap and 0 a dot, in drawing units.
  const SLineType lineTypes[] = {{"CONTINUOUS", "Solid line", {}},
                                 {"DASHED", "__ __ __ __", {0.5, -0.25}},
                                 {"DOTTED", ". . . . . .", {0.0, -0.25}},
                                 {"DASHDOT", "__ . __ . __", {0.5, -0.25, 0.0, -0.25}}};
  w.Group(0, "TABLE");
  w.Group(2, "LTYPE");
  w.Group(70, int(std::size(lineTypes)));
  for (const SLineType& lt : lineTypes) {
    w.Group(0, "LTYPE");
    w.Group(2, lt.name);
    w.Group(70, 0);
    w.Group(3, lt.description);
    w.Group(72, 65);
    w.Group(73, int(lt.pattern.size()));
    double total = 0;
    // The length of one repeat with gaps counted as positive: DASHDOT has 0.5 + 0.25 + 0 + 0.25 =
    // 1.
    for (double d : lt.pattern) total += std::abs(d);
    w.Coord(40, total);
    for (double d : lt.pattern) w.Coord(49, d);
  }
  w.Group(0, "ENDTAB");
  w.Group(0, "TABLE");
  w.Group(2, "LAYER");
  w.Group(70, 1);
  w.Group(0, "LAYER");
  w.Group(2, "0");
  w.Group(70, 0);
  w.Group(62, 7);
  w.Group(6, "CONTINUOUS");
  w.Group(0, "ENDTAB");
  w.Group(0, "TABLE");
  w.Group(2, "STYLE");
  w.Group(70, 1);
  w.Group(0, "STYLE");
  w.Group(2, "STANDARD");
  w.Group(70, 0);
  // Height 0 leaves the style without a fixed height, so each TEXT keeps the one it states itself.
  w.Coord(40, 0);
  w.Coord(41, 1);
  w.Coord(50, 0);
  w.Group(71, 0);
  w.Coord(42, 2.5);
  w.Group(3, "txt");
  w.Group(4, "");
  w.Group(0, "ENDTAB");
  endSection();

  section("BLOCKS");
  endSection();

  section("ENTITIES");
  // The closing groups have a buffer of their own because w already ends with the opening of the
  // ENTITIES section, and the entities have to come between the two.
  CTEntityWriter end(dDevicePerUnit, drawing.Size().height());
  end.Group(0, "ENDSEC");
  end.Group(0, "EOF");
  QByteArray out;
  out.reserve(static_cast<qsizetype>(w.v_out.Size() + entities.v_out.Size() + end.v_out.Size()));
  for (const CTByteSink* part : {&w.v_out, &entities.v_out, &end.v_out})
    out.append(part->Data(), static_cast<qsizetype>(part->Size()));
  return out;
}

}  // namespace DxfWriter
