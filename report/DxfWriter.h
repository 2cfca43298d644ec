#pragma once
// Writes a recorded drawing as a drawing exchange file of release 12 (AC1009), the form every
// CAD program still reads: a header with the version, the Windows-1252 code page and the
// extents, the line type, layer and text style tables, and the drawing as LINE, POLYLINE,
// TEXT and SOLID entities (POINT for single points).
//
// Release 12 knows no ellipse, spline, hatch, true colour or raster picture, so:
// - ellipses, arcs and curved paths become polylines; a filled shape of more than four
//   corners becomes SOLID triangles (a SOLID takes its third and fourth corners crossed);
// - colours become the nearest of the 255 indexed colours (black is colour 7, which CAD
//   programs show black on white and white on black);
// - a picture becomes the frame of the rectangle it fills, so that no device disappears;
// - strokes without pen (the extent marks of the report's drawings) are not written, and
//   texts lose their control characters; characters outside Windows-1252 are written as
//   \U+XXXX.
// One DXF unit is one world unit: the recorded device pixels are divided by the drawing's
// scale (10 for a drawing made at conversion scale), and y points up.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <string>

class CTRecordedDrawing;

namespace DxfWriter {

// The whole file for the drawing; dDevicePerUnit device pixels make one DXF unit.
QByteArray Write(const CTRecordedDrawing& drawing, double dDevicePerUnit = 1.0);

// The indexed colour (1 to 255) nearest to a colour; black gives 7 (the contrast colour),
// white 255, so that a white fill stays white on paper.
int NearestColorIndex(const QColor& color);

// A number as the file writes it: rounded to four decimals (a half away from zero), without
// trailing zeros or point; 0 for values nearer to 0 than 1e-9 and for infinities.
std::string NumberText(double v);

// A text value in Windows-1252: control characters dropped, characters outside the code
// page as \U+XXXX.
QByteArray EncodeText(const QString& szText);

}  // namespace DxfWriter
