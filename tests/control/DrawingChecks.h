#pragma once
// What the diagram tests share: the fixed font the drawings are recorded and rendered with,
// recording a drawing through the virtual canvas, looking for segments and texts in it, and
// comparing a rendering with its golden image.

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QStringList>

#include <cstdlib>
#include <functional>

#include "base/RecordedDrawing.h"
#include "base/VirtualCanvas.h"

namespace drawtest {

// DejaVu Sans at 9 pixels without antialiasing: the same glyphs on every machine.
inline QFont DiagramFont() {
  static const bool loaded = [] {
    QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    return true;
  }();
  (void)loaded;
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(9);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

inline void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(DiagramFont());
  painter.setBrush(Qt::white);
}

// What draw puts on a canvas at the scale and offset, as a recorded drawing.
inline CTRecordedDrawing Record(const std::function<void(CTVirtualCanvas&)>& draw, double scale = 1,
                                QPointF offset = {}) {
  CTDrawingRecorder recorder(QSize(900, 600));
  {
    QPainter painter(&recorder);
    Prepare(painter);
    CTVirtualCanvas vc(&painter);
    vc.SetScale(scale);
    vc.SetOffsetX(offset.x());
    vc.SetOffsetY(offset.y());
    draw(vc);
  }
  return recorder.TakeDrawing();
}

// Whether the drawing has a line segment from a to b (either way round).
inline bool HasSegment(const CTRecordedDrawing& d, QPointF a, QPointF b) {
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Lines)
      for (int i = 0; i + 1 < it.points.size(); i += 2)
        if ((it.points[i] == a && it.points[i + 1] == b) ||
            (it.points[i] == b && it.points[i + 1] == a))
          return true;
  return false;
}

inline QStringList Texts(const CTRecordedDrawing& d) {
  QStringList out;
  for (const CTDrawingItem& it : d.Items())
    if (it.kind == CTDrawingItem::Kind::Text) out << it.text;
  return out;
}

// The share of pixels that differ by more than a small amount in any channel.
inline double Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
          std::abs(qBlue(p) - qBlue(q)) > 16)
        ++differing;
    }
  return double(differing) / (a.width() * a.height());
}

}  // namespace drawtest
