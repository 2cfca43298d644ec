/*
 * Reads a picture field of a record, decodes its bytes into a graphic and fits that graphic to an
 * image control. The field goes into a memory buffer, the encoding number selects the decoder, and
 * the result may be kept in a cache slot belonging to that field. Bitmaps are decoded by Qt, JPEG
 * data by libjpeg. A failure on the way to a graphic comes out as a null pointer, which SetGraphic
 * accepts and shows as a cleared picture.
 */
#include "catalog/DevicePicture.h"

#include <QBuffer>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <vector>

#include <jpeglib.h>

namespace {

// mgr must stay the first member: libjpeg only knows the address of mgr, and OnJpegError casts it
// back to the whole struct to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process. The jump
// returns control to the setjmp in DecodeJpegRgb instead.
[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Replaces the default handler, which prints to stderr.
void OnJpegMessage(j_common_ptr) {}

// Decodes JPEG bytes into rgb (width x height x 3). Only plain C objects live in this frame,
// as the error exit leaves it through longjmp.
bool DecodeJpegRgb(const unsigned char* data, unsigned long size, std::vector<unsigned char>& rgb,
                   int& width, int& height) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.output_message = OnJpegMessage;
  // Set before the first libjpeg call that can fail, so that a jump target exists. Errors raised
  // further down arrive here with a non-zero value.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // The source reads straight from data without copying, so the bytes must outlive the decoding.
  jpeg_mem_src(&cinfo, data, size);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Must stand between reading the header, which sets the default output format, and starting the
  // decompression, which fixes it.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3 || cinfo.output_width == 0 || cinfo.output_height == 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  rgb.resize(stride * static_cast<std::size_t>(height));
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
  // row.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

QImage DecodeJpeg(const QByteArray& data) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  bool ok = false;
  try {
    ok = DecodeJpegRgb(reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<unsigned long>(data.size()), rgb, w, h);
  } catch (const std::exception&) {  // the buffer could not grow
    ok = false;
  }
  if (!ok) return QImage();
  QImage img(w, h, QImage::Format_RGB888);
  if (img.isNull()) return QImage();
  // Copied row by row because QImage pads scan lines to 4 bytes: a 5 pixel row has 15 bytes in rgb
  // but takes 16 in the image.
  for (int y = 0; y < h; ++y)
    std::copy_n(rgb.data() + static_cast<std::size_t>(y) * w * 3, static_cast<std::size_t>(w) * 3,
                img.scanLine(y));
  return img;
}

}  // namespace

std::unique_ptr<CTGraphic> Cls_Visualization::DecodeGraphic(int nType, const QByteArray& data) {
  if (data.isEmpty()) return nullptr;
  QImage img;
  switch (nType) {
    case CTGraphic::gkBitmap:
      if (!img.loadFromData(data, "BMP")) return nullptr;
      break;
    case CTGraphic::gkJpeg:
      img = DecodeJpeg(data);
      break;
    default:  // metafiles and unknown encodings
      return nullptr;
  }
  if (img.isNull()) return nullptr;
  return std::make_unique<CTGraphic>(static_cast<CTGraphic::Kind>(nType), std::move(img));
}

std::unique_ptr<CTGraphic> Cls_Visualization::DecodeGraphic(QIODevice* pStream) const {
  if (!pStream) return nullptr;
  if (!pStream->isOpen() && !pStream->open(QIODevice::ReadOnly)) return nullptr;
  // The buffer from Graphic has just been written to, so reading must start again at the
  // beginning.
  if (!pStream->seek(0)) return nullptr;
  return DecodeGraphic(GetLargeImageType(), pStream->readAll());
}

std::shared_ptr<const CTGraphic> Cls_Visualization::Graphic(
    int nFieldIx, bool bCacheResult, std::shared_ptr<const CTGraphic>& cache) {
  // Without bCacheResult the cache is neither read nor changed, and the field is decoded afresh.
  if (bCacheResult && cache) return cache;
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  bool read = false;
  try {
    read = GetBinaryValue(nFieldIx, &buf);
  } catch (const std::exception&) {  // not stored, no engine: no picture
    read = false;
  }
  if (!read) return nullptr;
  std::shared_ptr<const CTGraphic> g = DecodeGraphic(&buf);
  if (g && bCacheResult) cache = g;
  return g;
}

std::shared_ptr<const CTGraphic> Cls_Visualization::Graphic1(bool bCacheResult) {
  return Graphic(VisualizationFld::LargeImage, bCacheResult, v_graphic1);
}

std::shared_ptr<const CTGraphic> Cls_Visualization::Graphic2(bool bCacheResult) {
  return Graphic(VisualizationFld::SmallImage, bCacheResult, v_graphic2);
}

void Cls_Visualization::SetGraphic(CTPictureControl& Img, const CTGraphic* pGraphic,
                                   int PictureDimension) {
  if (!pGraphic || pGraphic->Width() <= 0 || pGraphic->Height() <= 0) {
    Img.picture = QImage();
    return;
  }
  const double w = pGraphic->Width(), h = pGraphic->Height();
  // The longer side sets the scale: 400 x 300 with dimension 200 gives 0.5 and a control of 200 x
  // 150. Only the control's size is scaled; the picture keeps its own pixels.
  const double scale = w < h ? PictureDimension / h : PictureDimension / w;
  Img.width = static_cast<int>(std::nearbyint(w * scale));
  Img.height = static_cast<int>(std::nearbyint(h * scale));
  Img.picture = pGraphic->Image();  // implicitly shared copy
}
