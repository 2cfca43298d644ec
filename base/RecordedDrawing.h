#pragma once

// A vector drawing recorded from ordinary QPainter calls, to be replayed onto any other
// paint device (screen, image, printer, a document picture) or walked primitive by
// primitive by an exporter (DXF).
//
// Record with a CTDrawingRecorder, a paint device of a given size and resolution:
//
//   CTDrawingRecorder recorder(QSize(800, 600));
//   { QPainter p(&recorder); CTVirtualCanvas vc(&p); ...draw... }
//   CTRecordedDrawing drawing = recorder.TakeDrawing();
//
// Every drawing call of the painter becomes one CTDrawingItem, in order, with coordinates
// as the painter received them (logical coordinates, before the painter's transform; the
// virtual canvas hands over device pixels, so its items are in device pixels of the
// recorder). Each item refers to the CTDrawingState (pen, brush, font, transform, ...)
// that was in effect for it.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTransform>
#include <memory>
#include <vector>

// Painter settings in effect for a group of items.
struct CTDrawingState {
  QPen pen;
  QBrush brush;
  QPointF brushOrigin;
  QFont font;
  QTransform transform;  // logical to recorder coordinates
  QPainter::CompositionMode compositionMode = QPainter::CompositionMode_SourceOver;
  qreal opacity = 1.0;
  Qt::BGMode backgroundMode = Qt::TransparentMode;
  QBrush background;
  QPainter::RenderHints renderHints;

  bool operator==(const CTDrawingState& other) const;
};

// One recorded primitive. Which members are used depends on kind.
struct CTDrawingItem {
  enum class Kind {
    Lines,       // points: start and end of each line, in pairs
    Points,      // points
    Polyline,    // points: an open polyline (not filled)
    Polygon,     // points: a closed polygon, filled with the brush (polygonMode)
    Rects,       // rects
    Ellipse,     // rect: the bounding box
    Path,        // path (may hold cubic Bezier segments: QPainterPath::CurveToElement)
    Text,        // text at position (the left end of the base line), in font
    Image,       // image drawn from sourceRect into rect
    TiledImage,  // image tiled over rect, starting at tileOffset in the image
    ClipRegion,  // clipRegion combined with clipOperation
    ClipPath,    // path combined with clipOperation
    ClipEnabled  // clipEnabled switches clipping on or off
  };

  Kind kind = Kind::Lines;
  int state = 0;          // index into CTRecordedDrawing::States()
  bool integral = false;  // points / rects / rect arrived as integers
  QPolygonF points;
  QPaintEngine::PolygonDrawMode polygonMode = QPaintEngine::OddEvenMode;
  std::vector<QRectF> rects;
  QRectF rect;
  QPainterPath path;
  // Text. Underline, overline and strike-out lines are recorded as items of their own
  // (lines or rectangles), so replays draw text without them.
  QString text;
  QFont font;
  QPointF position;
  // Pictures.
  QImage image;
  QRectF sourceRect;
  QPointF tileOffset;
  Qt::ImageConversionFlags imageFlags = Qt::AutoColor;
  bool fromPixmap = false;
  // Clipping.
  QRegion clipRegion;
  Qt::ClipOperation clipOperation = Qt::ReplaceClip;
  bool clipEnabled = true;
};

class CTRecordedDrawing {
public:
  CTRecordedDrawing() = default;
  CTRecordedDrawing(QSize size, int dpi);

  // Size of the recording device in its pixels, and its resolution in dots per inch.
  QSize Size() const { return v_size; }
  int Dpi() const { return v_dpi; }
  bool IsEmpty() const { return v_items.empty(); }

  const std::vector<CTDrawingItem>& Items() const { return v_items; }
  const std::vector<CTDrawingState>& States() const { return v_states; }
  const CTDrawingState& StateOf(const CTDrawingItem& item) const { return v_states[item.state]; }

  // Draws every item onto the painter, under the painter's current transform, so that a
  // painter without transform reproduces the recorded pixels. The painter's own settings
  // are restored afterwards.
  void Play(QPainter& painter) const;
  // The same, stretching the recording's frame (0, 0, Size()) onto target.
  void Play(QPainter& painter, const QRectF& target) const;

  // The drawing as an image of its own size on the given background.
  QImage ToImage(const QColor& background = Qt::white) const;

  // The extent of what the items draw, in recorder coordinates: lines and shapes by their
  // geometry (pen widths aside), texts by their font's ascent, descent and advance, pictures
  // by their rectangles. Lines without pen and clipping are left out, and the extent may lie
  // partly outside Size(). A null rectangle when nothing is drawn.
  QRectF Bounds() const;

  // Building (used by the recorder).
  void AddItem(CTDrawingItem item, const CTDrawingState& state);

private:
  QSize v_size;
  int v_dpi = 96;
  std::vector<CTDrawingState> v_states;
  std::vector<CTDrawingItem> v_items;
};

class CTDrawingRecordEngine;

// Paint device that records everything painted on it into a CTRecordedDrawing.
class CTDrawingRecorder : public QPaintDevice {
public:
  explicit CTDrawingRecorder(QSize size, int dpi = 96);
  ~CTDrawingRecorder() override;
  CTDrawingRecorder(const CTDrawingRecorder&) = delete;
  CTDrawingRecorder& operator=(const CTDrawingRecorder&) = delete;

  const CTRecordedDrawing& Drawing() const { return v_drawing; }
  // Hands the recording over and starts an empty one of the same size.
  CTRecordedDrawing TakeDrawing();

  QPaintEngine* paintEngine() const override;
  int devType() const override;

protected:
  int metric(PaintDeviceMetric metric) const override;

private:
  friend class CTDrawingRecordEngine;
  CTRecordedDrawing v_drawing;
  std::unique_ptr<CTDrawingRecordEngine> v_engine;
};
