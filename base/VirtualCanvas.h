#pragma once

// Drawing in world coordinates (the diagram's own units, doubles) onto any QPainter: a
// widget on screen, a QImage, a printer or a CTDrawingRecorder for export and reports.
//
// A world point (x, y) maps to the device pixel (round(x * scaleX + offsetX),
// round(y * scaleY + offsetY)), rounding halves to the even neighbour; a world length w to
// w * scale. Markers drawn "fixed" keep their size in device pixels whatever the scale.
//
// Shapes follow the pixel conventions of the program's diagrams: a rectangle or ellipse
// between the corners (x1, y1) and (x2, y2) covers the device pixels x1 .. x2 - 1 and
// y1 .. y2 - 1, and a line ends just before its end point (thin pens have flat caps). Thick
// pens (width above 1) have round caps and joins.
//
// The canvas holds the pen, brush and font that drawing code changes through Pen(),
// Brush() and Font(), and applies them to the painter for every drawing call. It owns
// nothing: the painter (active on its device) belongs to the caller and must outlive it.
// The canvas starts with the painter's pen, brush and font; a fresh QPainter has no brush,
// so shapes stay unfilled until the brush gets a style (or the painter a brush).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QPolygon>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>

class CTRecordedDrawing;

// Pen of the canvas. Mode combines the pen (and the fills) with what is already drawn.
struct CTCanvasPen {
  QColor Color = Qt::black;
  QPainter::CompositionMode Mode = QPainter::CompositionMode_SourceOver;
  int Width = 1;
  Qt::PenStyle Style = Qt::SolidLine;  // Qt::NoPen draws no outlines
};

// Brush of the canvas: fills shapes and, unless Qt::NoBrush, the background of texts.
struct CTCanvasBrush {
  QColor Color = Qt::white;
  Qt::BrushStyle Style = Qt::SolidPattern;
};

class CTVirtualCanvas {
public:
  // Raster operations for DrawGraphic: how a picture's pixels combine with the device's.
  static constexpr std::uint32_t kSrcCopy = 0x00CC0020;      // replace
  static constexpr std::uint32_t kSrcPaint = 0x00EE0086;     // source OR destination
  static constexpr std::uint32_t kSrcAnd = 0x008800C6;       // source AND destination
  static constexpr std::uint32_t kSrcInvert = 0x00660046;    // source XOR destination
  static constexpr std::uint32_t kSrcErase = 0x00440328;     // source AND NOT destination
  static constexpr std::uint32_t kNotSrcCopy = 0x00330008;   // NOT source
  static constexpr std::uint32_t kNotSrcErase = 0x001100A6;  // NOT (source OR destination)
  static constexpr std::uint32_t kMergePaint = 0x00BB0226;   // NOT source OR destination
  // Our own code, not a device raster operation: each colour channel of the picture
  // multiplies the device's (white leaves the device as it is, black stays black), the
  // colour form of ANDing a picture onto what is drawn.
  static constexpr std::uint32_t kSrcMultiply = 0x01000001;

  // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2);
  // saturates at the limits of int, NaN gives 0.
  static int RoundHalfEven(double value);

  // The extent in world units of what pDraw draws on a canvas at scale 1 that writes in
  // textFont: a recording measured and dropped, so nothing is shown. Texts count with their
  // full advance and height; a drawing may reach left of or above the origin.
  static QRectF MeasureDrawing(const QFont& textFont,
                               const std::function<void(CTVirtualCanvas&)>& pDraw);
  // Widens a picture of nW x nH world units so that the drawn extent fits in it with nMargin
  // to spare on the sides it reaches: where the drawing reaches left of or above the origin,
  // nOriginX and nOriginY tell how far it moves right and down in the picture (else 0).
  static void CoverExtent(const QRectF& drawn, int nMargin, int& nW, int& nH, int& nOriginX,
                          int& nOriginY);

  // Offsets 0, scales 1, label scale 1; the painter's pen, brush and font become the
  // canvas's and are remembered (SaveProperties).
  explicit CTVirtualCanvas(QPainter* pFromCanvas);

  QPainter* Painter() const { return v_canvas; }

  CTCanvasPen& Pen() { return v_pen; }
  CTCanvasBrush& Brush() { return v_brush; }
  QFont& Font() { return v_font; }
  QColor GetFontColor() const { return v_textColor; }
  void SetFontColor(const QColor& color) { v_textColor = color; }

  // Remembers the pen colour, mode, width and style, the brush colour and style, and the
  // font colour, size and style; RestoreProperties puts them back (the font family stays).
  void SaveProperties();
  void RestoreProperties();

  // True unless drawing onto a widget on screen: printer, image or recording output.
  bool ToPrinter() const;

  void SetOffsetX(double nOffset) { v_offsetX = nOffset; }
  double GetOffsetX() const { return v_offsetX; }
  void SetOffsetY(double nOffset) { v_offsetY = nOffset; }
  double GetOffsetY() const { return v_offsetY; }
  void SetScale(double nScale) { v_scaleX = v_scaleY = nScale; }
  void SetScaleX(double nScale) { v_scaleX = nScale; }
  double GetScaleX() const { return v_scaleX; }
  void SetScaleY(double nScale) { v_scaleY = nScale; }
  double GetScaleY() const { return v_scaleY; }
  // Kept for drawing code that sizes its labels; the canvas itself does not use it.
  void SetLabelScale(double nScale) { v_labelScale = nScale; }
  double GetLabelScale() const { return v_labelScale; }

  // The device pixel of a world point.
  QPoint ToDevice(double nX, double nY) const;

  void MoveTo(double nX, double nY);
  void LineTo(double nX, double nY);
  void DrawRectangle(double nX1, double nY1, double nX2, double nY2);
  // Corner diameter nDiam in world units, scaled with the y scale in both directions.
  void DrawRoundedRectangle(double nX1, double nY1, double nX2, double nY2, double nDiam);
  // A square of side 2 * nSizeDiv2 device pixels centred on the world point.
  void DrawSquareFixed(double nX, double nY, double nSizeDiv2);
  // A cross whose arms reach nArmSize device pixels from the world point, both ends painted.
  void DrawCrossFixed(double nX, double nY, double nArmSize);
  void DrawEllipse(double nX1, double nY1, double nX2, double nY2);
  // Arc of the ellipse in the box (x1, y1)-(x2, y2), counter-clockwise from where the ray
  // from the centre through (x3, y3) meets it to where the ray through (x4, y4) does.
  void DrawArc(double nX1, double nY1, double nX2, double nY2, double nX3, double nY3, double nX4,
               double nY4);
  // Filled polygon through integer world points. The points are scaled in place: the
  // array holds device points afterwards.
  void DrawPolygon(QPoint* points, int count);
  void DrawPolygon(QPolygon& points) {
    DrawPolygon(points.data(), static_cast<int>(points.size()));
  }
  // Smooth curve (cubic Bezier segments) through integer world points; fewer than two
  // points draw nothing, two a line. The caller's points are left as they are.
  void DrawCurve(const QPoint* points, int count);
  void DrawCurve(const QPolygon& points) {
    DrawCurve(points.constData(), static_cast<int>(points.size()));
  }
  // Replaces each integer world point by its device point.
  void ScalePoints(QPoint* points, int count) const;

  // A picture with its top-left corner at the world point; nW x nH are world units when
  // bScaled, device pixels otherwise. Images are stretched over the rectangle and combined
  // by nRasterOp. A recorded drawing is played into the rectangle with kSrcAnd; with any
  // other raster operation it is first drawn on white into an image of its own size.
  void DrawGraphic(double nX, double nY, double nW, double nH, const QImage& pGraphic,
                   std::uint32_t nRasterOp, bool bScaled);
  void DrawGraphic(double nX, double nY, double nW, double nH, const QPixmap& pGraphic,
                   std::uint32_t nRasterOp, bool bScaled);
  void DrawGraphic(double nX, double nY, double nW, double nH, const CTRecordedDrawing& pGraphic,
                   std::uint32_t nRasterOp, bool bScaled);

  // Text with its top-left corner at the world point, in the current font and font colour.
  void TextOut(double nX, double nY, const QString& szStr);
  // Height of "A" and width of a text in the current font, in world units.
  double TextHeight() const;
  double TextWidth(const QString& szStr) const;

private:
  double deviceX(double nX) const { return nX * v_scaleX + v_offsetX; }
  double deviceY(double nY) const { return nY * v_scaleY + v_offsetY; }
  void applyPen();
  void applyPenAndBrush();
  void drawDeviceBox(int x1, int y1, int x2, int y2, double diameter, bool ellipse);
  void drawImageRect(const QRect& target, const QImage& image, std::uint32_t rasterOp);
  QRect graphicRect(double nX, double nY, double nW, double nH, bool bScaled) const;

  QPainter* v_canvas;
  double v_offsetX = 0.0;
  double v_offsetY = 0.0;
  double v_scaleX = 1.0;
  double v_scaleY = 1.0;
  double v_labelScale = 1.0;

  // Current drawing settings.
  CTCanvasPen v_pen;
  CTCanvasBrush v_brush;
  QFont v_font;
  QColor v_textColor = Qt::black;
  QPoint v_penPos;

  // Remembered drawing settings.
  QColor v_penColor;
  QPainter::CompositionMode v_penMode = QPainter::CompositionMode_SourceOver;
  int v_penWidth = 1;
  Qt::PenStyle v_penStyle = Qt::SolidLine;
  QColor v_brushColor;
  Qt::BrushStyle v_brushStyle = Qt::SolidPattern;
  QColor v_fontColor;
  double v_fontSize = 0.0;  // pixels when v_fontSizeInPixels, else points
  bool v_fontSizeInPixels = false;
  struct FontStyle {
    bool bold = false, italic = false, underline = false, strikeOut = false;
  } v_fontStyle;
};
