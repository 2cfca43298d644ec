/*
 * Records what a QPainter draws as a list of items and plays it back on another painter. A painter
 * opened on CTDrawingRecorder calls CTDrawingRecordEngine, which gathers pen, font, transform and
 * the like in updateState and turns each primitive into an item. AddItem ties every item to an
 * entry of the state list, and Play sets that state again before it repeats the item. Clip changes
 * are items of their own rather than part of the state, so the order of the items matters.
 * TakeDrawing hands the finished recording over and leaves the recorder ready for the next one.
 */
#include "base/RecordedDrawing.h"

#include <QFontMetricsF>
#include <QLine>
#include <QPixmap>
#include <QTextItem>
#include <algorithm>
#include <climits>
#include <cmath>

// AddItem relies on this to decide whether the last state can be shared. A field added to the
// state must be compared here, copied in updateState and set in applyState; if it is missing here,
// a change of that field alone is lost on playback.
bool CTDrawingState::operator==(const CTDrawingState& other) const {
  return pen == other.pen && brush == other.brush && brushOrigin == other.brushOrigin &&
         font == other.font && transform == other.transform &&
         compositionMode == other.compositionMode && opacity == other.opacity &&
         backgroundMode == other.backgroundMode && background == other.background &&
         renderHints == other.renderHints;
}

CTRecordedDrawing::CTRecordedDrawing(QSize size, int dpi) : v_size(size), v_dpi(dpi) {}

// Unites the transformed outlines of the items in the coordinates of the recording. Pen width and
// clipping are not taken into account, and without any counted item the result is a null
// rectangle.
QRectF CTRecordedDrawing::Bounds() const {
  QRectF out;
  bool any = false;
  // A horizontal or vertical line has an empty rectangle that still counts.
  auto add = [&out, &any](const QRectF& r) {
    // The first rectangle replaces the initial one, so the origin is not drawn in: a single item
    // from 10 to 20 gives 10 to 20, not 0 to 20.
    if (!any)
      out = r;
    else
      out = QRectF(QPointF(std::min(out.left(), r.left()), std::min(out.top(), r.top())),
                   QPointF(std::max(out.right(), r.right()), std::max(out.bottom(), r.bottom())));
    any = true;
  };
  using Kind = CTDrawingItem::Kind;
  for (const CTDrawingItem& it : v_items) {
    const CTDrawingState& st = StateOf(it);
    const QTransform& t = st.transform;
    switch (it.kind) {
      case Kind::Lines:
      case Kind::Points:
      case Kind::Polyline:
        // These kinds consist of strokes only, so without a pen they leave no mark. The closed
        // shapes below count whatever their pen and brush are.
        if (st.pen.style() != Qt::NoPen && !it.points.isEmpty())
          add(t.map(it.points).boundingRect());
        break;
      case Kind::Polygon:
        if (!it.points.isEmpty()) add(t.map(it.points).boundingRect());
        break;
      case Kind::Rects:
        for (const QRectF& r : it.rects) add(t.mapRect(r));
        break;
      case Kind::Ellipse:
      case Kind::Image:
      case Kind::TiledImage:
        add(t.mapRect(it.rect));
        break;
      case Kind::Path:
        add(t.map(it.path).boundingRect());
        break;
      case Kind::Text: {
        if (it.text.isEmpty()) break;
        const QFontMetricsF m(it.font);
        // The recorded position is the start of the baseline, so the box begins one ascent above
        // it: baseline 50, ascent 12 and descent 3 give a top of 38 and a height of 15.
        add(t.mapRect(QRectF(it.position.x(), it.position.y() - m.ascent(),
                             m.horizontalAdvance(it.text), m.ascent() + m.descent())));
        break;
      }
      // Clip items draw nothing themselves and do not shrink the result either, so the bounds can
      // be larger than the visible part.
      case Kind::ClipRegion:
      case Kind::ClipPath:
      case Kind::ClipEnabled:
        break;
    }
  }
  return out;
}

void CTRecordedDrawing::AddItem(CTDrawingItem item, const CTDrawingState& state) {
  // Compares with the last state only, so the sequence A, B, A stores three states. States are
  // only appended, which keeps the indexes in earlier items valid.
  if (v_states.empty() || !(v_states.back() == state)) v_states.push_back(state);
  item.state = static_cast<int>(v_states.size()) - 1;
  v_items.push_back(std::move(item));
}

namespace {

// Used for items recorded from integer coordinates, for which the rounding of toPoint changes
// nothing.
QVector<QPoint> toPoints(const QPolygonF& points) {
  QVector<QPoint> out;
  out.reserve(points.size());
  for (const QPointF& p : points) out.push_back(p.toPoint());
  return out;
}

void applyState(QPainter& painter, const CTDrawingState& state, const QTransform& base) {
  // The recorded transform works first and the target painter's own one after it. With a recorded
  // shift by 10 and a base scale of 2, x = 5 becomes 15 and then 30; the other order would give
  // 20.
  painter.setWorldTransform(state.transform * base);
  painter.setPen(state.pen);
  painter.setBrush(state.brush);
  painter.setBrushOrigin(state.brushOrigin);
  painter.setFont(state.font);
  painter.setCompositionMode(state.compositionMode);
  painter.setOpacity(state.opacity);
  painter.setBackgroundMode(state.backgroundMode);
  painter.setBackground(state.background);
  // setRenderHints changes only the hints it is given, so those that are off in the recording must
  // be cleared explicitly, or hints of the target painter or of the previous state would remain.
  painter.setRenderHints(~state.renderHints, false);
  painter.setRenderHints(state.renderHints, true);
}

// Repeats one primitive under the state already set by Play. Items marked integral go back through
// the integer overloads of QPainter, the others through the floating-point ones.
void playItem(QPainter& painter, const CTDrawingItem& item) {
  using Kind = CTDrawingItem::Kind;
  switch (item.kind) {
    case Kind::Lines:
      if (item.integral) {
        const QVector<QPoint> pts = toPoints(item.points);
        painter.drawLines(pts);
      } else {
        // Each two consecutive points are the ends of one line, in the order in which the engine's
        // drawLines stored them.
        painter.drawLines(QVector<QPointF>(item.points.begin(), item.points.end()));
      }
      break;
    case Kind::Points:
      if (item.integral)
        painter.drawPoints(QPolygon(toPoints(item.points)));
      else
        painter.drawPoints(item.points);
      break;
    case Kind::Polyline:
      if (item.integral)
        painter.drawPolyline(QPolygon(toPoints(item.points)));
      else
        painter.drawPolyline(item.points);
      break;
    case Kind::Polygon: {
      if (item.integral) {
        const QPolygon pts(toPoints(item.points));
        // Convex polygons have their own call without a fill rule. For the rest the recorded mode
        // selects the rule: winding for WindingMode, otherwise odd-even.
        if (item.polygonMode == QPaintEngine::ConvexMode)
          painter.drawConvexPolygon(pts);
        else
          painter.drawPolygon(pts, item.polygonMode == QPaintEngine::WindingMode ? Qt::WindingFill
                                                                                 : Qt::OddEvenFill);
      } else if (item.polygonMode == QPaintEngine::ConvexMode) {
        painter.drawConvexPolygon(item.points);
      } else {
        painter.drawPolygon(item.points, item.polygonMode == QPaintEngine::WindingMode
                                             ? Qt::WindingFill
                                             : Qt::OddEvenFill);
      }
      break;
    }
    case Kind::Rects:
      for (const QRectF& r : item.rects) {
        if (item.integral)
          painter.drawRect(r.toRect());
        else
          painter.drawRect(r);
      }
      break;
    case Kind::Ellipse:
      if (item.integral)
        painter.drawEllipse(item.rect.toRect());
      else
        painter.drawEllipse(item.rect);
      break;
    case Kind::Path:
      painter.drawPath(item.path);
      break;
    case Kind::Text: {
      QFont font = item.font;
      // Text items play back the glyphs alone; an underline, overline or strike-out appears only
      // through primitives recorded for it.
      font.setUnderline(false);
      font.setOverline(false);
      font.setStrikeOut(false);
      // This replaces the font set by applyState and stays on the painter. It disturbs no later
      // item, because text is the only kind that draws with a font and each text item sets its
      // own.
      painter.setFont(font);
      painter.drawText(item.position, item.text);
      break;
    }
    case Kind::Image:
      // Pixmaps are kept as images and converted back here, so that they take the pixmap path of
      // the painter again; the conversion flags apply to real images only.
      if (item.fromPixmap)
        painter.drawPixmap(item.rect, QPixmap::fromImage(item.image), item.sourceRect);
      else
        painter.drawImage(item.rect, item.image, item.sourceRect, item.imageFlags);
      break;
    case Kind::TiledImage:
      painter.drawTiledPixmap(item.rect, QPixmap::fromImage(item.image), item.tileOffset);
      break;
    case Kind::ClipRegion:
      // The region is interpreted under the current world transform, so Play must have set the
      // item's state before.
      painter.setClipRegion(item.clipRegion, item.clipOperation);
      break;
    case Kind::ClipPath:
      painter.setClipPath(item.path, item.clipOperation);
      break;
    case Kind::ClipEnabled:
      painter.setClipping(item.clipEnabled);
      break;
  }
}

}  // namespace

// Plays at the painter's current position and scale. The save and restore pair gives the caller
// its pen, transform and clip back, whatever the items changed.
void CTRecordedDrawing::Play(QPainter& painter) const {
  painter.save();
  // Read once before the first state is set, because applyState overwrites the world transform
  // each time.
  const QTransform base = painter.worldTransform();
  int applied = -1;
  for (const CTDrawingItem& item : v_items) {
    // Consecutive items often share a state, so it is set only when the index changes; the start
    // value -1 matches no index and forces the first one.
    if (item.state != applied) {
      applyState(painter, v_states[item.state], base);
      applied = item.state;
    }
    playItem(painter, item);
  }
  painter.restore();
}

void CTRecordedDrawing::Play(QPainter& painter, const QRectF& target) const {
  // An empty size would make the divisions below divide by zero or mirror the picture.
  if (v_size.isEmpty()) return;
  painter.save();
  QTransform frame;
  frame.translate(target.left(), target.top());
  // Scaling acts before the shift: a drawing of 200 x 100 played into a target at (50, 20) of 400
  // x 300 is scaled by 2 and 3, so the point (10, 10) lands on (70, 50).
  frame.scale(target.width() / v_size.width(), target.height() / v_size.height());
  // Combined with the painter's existing transform instead of replacing it; the inner Play then
  // reads the result as its base.
  painter.setWorldTransform(frame, true);
  Play(painter);
  painter.restore();
}

QImage CTRecordedDrawing::ToImage(const QColor& background) const {
  // A QImage without area is a null image that cannot be painted on, so an empty drawing gives a
  // single pixel in the background colour.
  QImage image(v_size.isEmpty() ? QSize(1, 1) : v_size, QImage::Format_ARGB32_Premultiplied);
  // An inch is 0.0254 m, so 96 dpi becomes 3779.5 and is rounded to 3780 dots per metre.
  const int dotsPerMeter = static_cast<int>(std::lround(v_dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // A new QImage has uninitialised pixels, so it must be filled before anything is drawn.
  image.fill(background);
  QPainter painter(&image);
  Play(painter);
  return image;
}

// Paint engine behind CTDrawingRecorder: claims every feature, so the painter hands over
// each primitive untransformed and undecomposed, and keeps it as an item.
class CTDrawingRecordEngine : public QPaintEngine {
public:
  explicit CTDrawingRecordEngine(CTDrawingRecorder* device)
      : QPaintEngine(QPaintEngine::AllFeatures), v_device(device) {}

  bool begin(QPaintDevice*) override {
    // Each painter opened on the recorder starts from the default state. The items recorded before
    // stay, so several painters in turn add to the same drawing.
    v_state = CTDrawingState();
    return true;
  }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Copies only the values marked as changed; v_state keeps the others from earlier calls, as the
  // painter does not repeat them.
  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) v_state.pen = state.pen();
    if (dirty & DirtyBrush) v_state.brush = state.brush();
    if (dirty & DirtyBrushOrigin) v_state.brushOrigin = state.brushOrigin();
    if (dirty & DirtyFont) v_state.font = state.font();
    if (dirty & DirtyTransform) v_state.transform = state.transform();
    if (dirty & DirtyCompositionMode) v_state.compositionMode = state.compositionMode();
    if (dirty & DirtyOpacity) v_state.opacity = state.opacity();
    if (dirty & DirtyBackgroundMode) v_state.backgroundMode = state.backgroundMode();
    if (dirty & DirtyBackground) v_state.background = state.backgroundBrush();
    if (dirty & DirtyHints) v_state.renderHints = state.renderHints();
    // The clip items come after the copies above because add stamps them with v_state: a transform
    // changed in the same call must already be in it, or the clip would be played back in the
    // wrong place.
    if (dirty & DirtyClipRegion) {
      CTDrawingItem item;
      item.kind = CTDrawingItem::Kind::ClipRegion;
      item.clipRegion = state.clipRegion();
      item.clipOperation = state.clipOperation();
      add(std::move(item));
    }
    if (dirty & DirtyClipPath) {
      CTDrawingItem item;
      item.kind = CTDrawingItem::Kind::ClipPath;
      item.path = state.clipPath();
      item.clipOperation = state.clipOperation();
      add(std::move(item));
    }
    if (dirty & DirtyClipEnabled) {
      CTDrawingItem item;
      item.kind = CTDrawingItem::Kind::ClipEnabled;
      item.clipEnabled = state.isClipEnabled();
      add(std::move(item));
    }
  }

  void drawLines(const QLine* lines, int lineCount) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Lines;
    item.integral = true;
    // All lines of a call become one item with two points per line, 2 * lineCount in total.
    for (int i = 0; i < lineCount; ++i)
      item.points << QPointF(lines[i].p1()) << QPointF(lines[i].p2());
    add(std::move(item));
  }
  void drawLines(const QLineF* lines, int lineCount) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Lines;
    for (int i = 0; i < lineCount; ++i) item.points << lines[i].p1() << lines[i].p2();
    add(std::move(item));
  }
  void drawRects(const QRect* rects, int rectCount) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Rects;
    item.integral = true;
    for (int i = 0; i < rectCount; ++i) item.rects.push_back(QRectF(rects[i]));
    add(std::move(item));
  }
  void drawRects(const QRectF* rects, int rectCount) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Rects;
    item.rects.assign(rects, rects + rectCount);
    add(std::move(item));
  }
  void drawEllipse(const QRect& r) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Ellipse;
    item.integral = true;
    item.rect = QRectF(r);
    add(std::move(item));
  }
  void drawEllipse(const QRectF& r) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Ellipse;
    item.rect = r;
    add(std::move(item));
  }
  void drawPath(const QPainterPath& path) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Path;
    item.path = path;
    add(std::move(item));
  }
  void drawPoints(const QPoint* points, int pointCount) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Points;
    item.integral = true;
    for (int i = 0; i < pointCount; ++i) item.points << QPointF(points[i]);
    add(std::move(item));
  }
  void drawPoints(const QPointF* points, int pointCount) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Points;
    for (int i = 0; i < pointCount; ++i) item.points << points[i];
    add(std::move(item));
  }
  void drawPolygon(const QPoint* points, int pointCount, PolygonDrawMode mode) override {
    // Polylines arrive here as well; polygonItem tells them apart by the mode.
    CTDrawingItem item = polygonItem(mode);
    item.integral = true;
    for (int i = 0; i < pointCount; ++i) item.points << QPointF(points[i]);
    add(std::move(item));
  }
  void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override {
    CTDrawingItem item = polygonItem(mode);
    for (int i = 0; i < pointCount; ++i) item.points << points[i];
    add(std::move(item));
  }
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Image;
    item.rect = r;
    // Keeps the pixels as a QImage, so the recording holds no pixmap; fromPixmap remembers where
    // they came from.
    item.image = pm.toImage();
    item.sourceRect = sr;
    item.fromPixmap = true;
    add(std::move(item));
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                 Qt::ImageConversionFlags flags) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Image;
    item.rect = r;
    // QImage is implicitly shared, so this copies no pixels until one side is modified.
    item.image = image;
    item.sourceRect = sr;
    item.imageFlags = flags;
    add(std::move(item));
  }
  void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& s) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::TiledImage;
    item.rect = r;
    item.image = pixmap.toImage();
    item.tileOffset = s;
    add(std::move(item));
  }
  void drawTextItem(const QPointF& p, const QTextItem& textItem) override {
    CTDrawingItem item;
    item.kind = CTDrawingItem::Kind::Text;
    item.position = p;
    // The text item is only lent for the call, so its text and font are kept by value. The font
    // comes from the item and not from v_state, and playback uses this one.
    item.text = textItem.text();
    item.font = textItem.font();
    add(std::move(item));
  }

private:
  static CTDrawingItem polygonItem(PolygonDrawMode mode) {
    CTDrawingItem item;
    // A polyline is open and unfilled, so it gets its own kind; for the other modes polygonMode
    // carries the fill rule to playback.
    item.kind = mode == PolylineMode ? CTDrawingItem::Kind::Polyline : CTDrawingItem::Kind::Polygon;
    item.polygonMode = mode;
    return item;
  }
  // Every item passes through here and is stored with the state valid at this moment.
  void add(CTDrawingItem item) { v_device->v_drawing.AddItem(std::move(item), v_state); }

  // Not owned: the recorder owns this engine and therefore outlives it.
  CTDrawingRecorder* v_device;
  CTDrawingState v_state;
};

CTDrawingRecorder::CTDrawingRecorder(QSize size, int dpi)
    : v_drawing(size, dpi), v_engine(std::make_unique<CTDrawingRecordEngine>(this)) {}

CTDrawingRecorder::~CTDrawingRecorder() = default;

// Moves the recording out and puts an empty one of the same size and resolution in its place, so
// that metric keeps giving the same answers. Size and Dpi are read from the taken drawing, which
// holds the values after the move.
CTRecordedDrawing CTDrawingRecorder::TakeDrawing() {
  CTRecordedDrawing taken = std::move(v_drawing);
  v_drawing = CTRecordedDrawing(taken.Size(), taken.Dpi());
  return taken;
}

QPaintEngine* CTDrawingRecorder::paintEngine() const { return v_engine.get(); }

int CTDrawingRecorder::devType() const { return QInternal::UnknownDevice; }

int CTDrawingRecorder::metric(PaintDeviceMetric metric) const {
  const QSize size = v_drawing.Size();
  const int dpi = v_drawing.Dpi();
  switch (metric) {
    case PdmWidth:
      return size.width();
    case PdmHeight:
      return size.height();
    case PdmWidthMM:
      // An inch is 25.4 mm, so 960 pixels at 96 dpi are 254 mm.
      return static_cast<int>(std::lround(size.width() * 25.4 / dpi));
    case PdmHeightMM:
      return static_cast<int>(std::lround(size.height() * 25.4 / dpi));
    case PdmNumColors:
      // A depth of 32 bits allows more colours than an int can express, so the largest int stands
      // for them.
      return INT_MAX;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return dpi;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      // Qt expects this ratio as a fixed-point number; the bare scale factor stands for 1.0 and so
      // agrees with the ratio above.
      return static_cast<int>(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(metric);
  }
}
