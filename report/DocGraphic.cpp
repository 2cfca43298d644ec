#include "report/DocGraphic.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

CTDocGraphic::CTDocGraphic(CTRecordedDrawing drawing)
    : v_drawing(std::make_shared<const CTRecordedDrawing>(std::move(drawing))) {}

CTDocGraphic::CTDocGraphic(QImage image) : v_image(std::move(image)) {}

CTDocGraphic CTDocGraphic::FromFile(const QString &szFileName) {
  if (szFileName.isEmpty())
    return {};
  QImageReader reader(szFileName);
  QImage image = reader.read();
  if (image.isNull())
    return {};
  return CTDocGraphic(std::move(image));
}

int CTDocGraphic::Width() const {
  return v_drawing ? v_drawing->Size().width() : v_image.width();
}

int CTDocGraphic::Height() const {
  return v_drawing ? v_drawing->Size().height() : v_image.height();
}

QImage CTDocGraphic::ToImage() const {
  if (v_drawing)
    return v_drawing->ToImage(Qt::white);
  return v_image;
}

QByteArray CTDocGraphic::ToPng(int nDpi) const {
  if (IsEmpty())
    return {};
  QImage image = ToImage();
  const int dotsPerMeter = static_cast<int>(std::lround(nDpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
