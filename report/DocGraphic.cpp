/*
 * Holds a picture as either a shared recorded drawing or a raster image and turns it into PNG
 * bytes. Size and pixels come from the drawing when one is set, else from the image. ToPng goes
 * through ToImage, brings the result to 8-bit RGB or RGBA rows and hands them to EncodePng, which
 * drives libpng and collects its output through PngWrite. ForOtherThread has to be called on the
 * user-interface thread before the copy is handed on, because any replay of pixmaps happens inside
 * that call.
 */
#include "report/DocGraphic.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <csetjmp>

#include <png.h>

CTDocGraphic::CTDocGraphic(CTRecordedDrawing drawing)
    : v_drawing(std::make_shared<const CTRecordedDrawing>(std::move(drawing))) {}

CTDocGraphic::CTDocGraphic(QImage image) : v_image(std::move(image)) {}

CTDocGraphic CTDocGraphic::FromFile(const QString& szFileName) {
  if (szFileName.isEmpty()) return {};
  QImageReader reader(szFileName);
  QImage image = reader.read();
  if (image.isNull()) return {};
  return CTDocGraphic(std::move(image));
}

int CTDocGraphic::Width() const { return v_drawing ? v_drawing->Size().width() : v_image.width(); }

int CTDocGraphic::Height() const {
  return v_drawing ? v_drawing->Size().height() : v_image.height();
}

// Looks through the items and the brushes of the recorded states for whatever needs a pixmap.
// Without a find the copy shares the constant recording through the shared pointer and nothing is
// replayed here.
CTDocGraphic CTDocGraphic::ForOtherThread() const {
  if (!v_drawing) return *this;
  const auto& items = v_drawing->Items();
  const auto& states = v_drawing->States();
  const bool pixmaps =
      std::any_of(items.begin(), items.end(),
                  [](const CTDrawingItem& item) {
                    return item.fromPixmap || item.kind == CTDrawingItem::Kind::TiledImage;
                  }) ||
      std::any_of(states.begin(), states.end(), [](const CTDrawingState& state) {
        return state.brush.style() == Qt::TexturePattern ||
               state.pen.brush().style() == Qt::TexturePattern ||
               state.background.style() == Qt::TexturePattern;
      });
  if (!pixmaps) return *this;
  // Opaque on white: as an image without alpha it encodes to the drawing's own bytes.
  return CTDocGraphic(ToImage().convertToFormat(QImage::Format_RGB32));
}

QImage CTDocGraphic::ToImage() const {
  if (v_drawing) return v_drawing->ToImage(Qt::white);
  return v_image;
}

namespace {

struct LTPngSink {
  QByteArray* bytes;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  // libpng delivers the encoded stream in pieces, so each call appends to what is already there.
  auto* sink = static_cast<LTPngSink*>(png_get_io_ptr(png));
  sink->bytes->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void PngFlush(png_structp) {}

// Encodes 24-bit RGB or 32-bit RGBA rows. Rows are not filtered and deflated at the
// fastest level: diagrams are mostly flat colour, which deflate packs well by itself, and
// a report holds many of them. False on any libpng error.
bool EncodePng(const QImage& image, int nDotsPerMeter, QByteArray& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  LTPngSink sink{&bytes};
  // libpng reports an error by jumping back here with a non-zero value, so the jump target must be
  // set before the writing calls below. Bytes appended before the error stay in the buffer; ToPng
  // drops them by returning an empty array.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, PngWrite, PngFlush);
  const bool alpha = image.format() == QImage::Format_RGBA8888;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, static_cast<png_uint_32>(nDotsPerMeter),
               static_cast<png_uint_32>(nDotsPerMeter), PNG_RESOLUTION_METER);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y)
    png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

QByteArray CTDocGraphic::ToPng(int nDpi) const {
  if (IsEmpty()) return {};
  // A drawing is replayed on white, so it is opaque whatever format the replay used.
  const QImage source = ToImage();
  const bool alpha = !IsDrawing() && source.hasAlphaChannel();
  const QImage image =
      source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  QByteArray bytes;
  // PNG keeps the resolution per metre: 96 dpi / 0.0254 = 3779.5, rounded to 3780.
  if (!EncodePng(image, static_cast<int>(std::lround(nDpi / 0.0254)), bytes)) return {};
  return bytes;
}
