#pragma once

// A picture of a document: a recorded vector drawing (diagrams) or a raster image (logos,
// catalogue pictures). Writers turn it into the bytes of their format; the RTF writer
// replays a drawing at its own pixel size into a PNG.

#include "base/RecordedDrawing.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

class CTDocGraphic {
public:
  CTDocGraphic() = default;
  explicit CTDocGraphic(CTRecordedDrawing drawing);
  explicit CTDocGraphic(QImage image);

  // A picture file in a format Qt reads (PNG, JPEG, BMP, ...); an empty picture when the
  // name is empty, the file is missing or its type unknown.
  static CTDocGraphic FromFile(const QString& szFileName);

  // Size in pixels (of the recording device or the image).
  int Width() const;
  int Height() const;
  bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
  bool IsDrawing() const { return v_drawing != nullptr; }

  const CTRecordedDrawing* Drawing() const { return v_drawing.get(); }
  // The picture as an image of its own size (a drawing on white).
  QImage ToImage() const;
  // The picture as PNG bytes, marked with the given resolution; empty for an empty picture.
  QByteArray ToPng(int nDpi = 96) const;
  // A copy whose ToPng may run on another thread and gives the same bytes: the picture
  // itself, or, for a drawing that replays pixmaps or pixmap brushes (which only the
  // user-interface thread may make), that drawing replayed here into an image.
  CTDocGraphic ForOtherThread() const;

private:
  std::shared_ptr<const CTRecordedDrawing> v_drawing;
  QImage v_image;
};
