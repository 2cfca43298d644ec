/*
 * Checks how the images of a picture record are decoded, cached and shown in a control. The
 * fixture stores generated JPEG or BMP bytes in a record, and Graphic1 and Graphic2 then decode
 * the large and the small image, giving a null pointer when that fails. With true as argument a
 * decoded graphic is kept in the record and shared with later callers, whereas a failure is not
 * kept. SetGraphic copies a graphic into a control, so the control depends on neither the record
 * nor the graphic afterwards.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "CatalogTestSupport.h"
#include "catalog/DevicePicture.h"

using cattest::CatalogDb;

namespace {

// A w x h JPEG of one colour, written with the JPEG library itself.
QByteArray TinyJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager must be in place before the compressor is created, since creation itself can
  // report errors through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0 the library allocates the output buffer itself and leaves it to
  // the caller to free.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; the quality follows
  // because this call would reset it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  // All lines of the picture are alike, so one row of w * 3 bytes serves for each scanline.
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[x * 3] = r;
    row[x * 3 + 1] = g;
    row[x * 3 + 2] = b;
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  // Only finishing flushes the remaining data and sets the final buffer address and size, so out
  // and size are not read earlier.
  jpeg_finish_compress(&c);
  // The byte array makes its own copy, which allows the library's buffer to be freed below.
  QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

QByteArray TinyBmp(int w, int h, QColor colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "BMP");
  return bytes;
}

class DevicePictureTest : public ::testing::Test {
protected:
  CatalogDb db;

  // A stored picture record of the encoding nType with these images (empty: none).
  std::unique_ptr<Cls_Visualization> Picture(int nType, const QByteArray& large,
                                             const QByteArray& small = {}) {
    // The record is added before its images are written, so that they go to a row that exists.
    auto v = db.Add<Cls_Visualization>([&](Cls_Visualization& x) { x.SetLargeImageType(nType); });
    Store(*v, VisualizationFld::LargeImage, large);
    Store(*v, VisualizationFld::SmallImage, small);
    return v;
  }
  // The bytes are taken by value because QBuffer needs a modifiable array, while callers pass
  // constant ones.
  static void Store(Cls_Visualization& v, int ix, QByteArray bytes) {
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    v.SetBinaryValue(ix, &buf);
  }
};

}  // namespace

TEST_F(DevicePictureTest, JpegAndBitmapImagesDecode) {
  ASSERT_TRUE(db.connected);
  auto jpeg = Picture(CTGraphic::gkJpeg, TinyJpeg(20, 10, 200, 30, 40), TinyJpeg(4, 2, 0, 0, 250));
  std::shared_ptr<const CTGraphic> g = jpeg->Graphic1(true);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetKind(), CTGraphic::gkJpeg);
  EXPECT_EQ(g->Width(), 20);
  EXPECT_EQ(g->Height(), 10);
  const QColor px = g->Image().pixelColor(10, 5);
  // JPEG is lossy, so each channel may be off by up to 6; the bitmap below is compared exactly.
  EXPECT_NEAR(px.red(), 200, 6);
  EXPECT_NEAR(px.green(), 30, 6);
  EXPECT_NEAR(px.blue(), 40, 6);
  // Kept when asked: the same graphic again; without the cache a graphic of its own.
  EXPECT_EQ(jpeg->Graphic1(true), g);
  std::shared_ptr<const CTGraphic> own = jpeg->Graphic1(false);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, g);
  // The small image has its own cache.
  std::shared_ptr<const CTGraphic> small = jpeg->Graphic2(true);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->Width(), 4);
  EXPECT_EQ(jpeg->Graphic2(true), small);
  // Asked again after the small image was read, to show that filling one cache leaves the other
  // alone.
  EXPECT_EQ(jpeg->Graphic1(true), g);

  auto bmp = Picture(CTGraphic::gkBitmap, TinyBmp(3, 5, Qt::green));
  std::shared_ptr<const CTGraphic> b = bmp->Graphic1(true);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetKind(), CTGraphic::gkBitmap);
  EXPECT_EQ(b->Height(), 5);
  EXPECT_EQ(b->Image().pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(DevicePictureTest, UndecodableImagesGiveNoPicture) {
  const QByteArray jpeg = TinyJpeg(8, 8, 1, 2, 3);
  // The cases cover a type that is not decoded, bytes that do not match their type, and damaged
  // data. The truncated one keeps the first third of a valid JPEG, so it begins correctly and
  // fails later.
  struct Case {
    const char* what;
    int type;
    QByteArray bytes;
  } cases[] = {
      {"unknown encoding", 3, jpeg},
      {"metafile", CTGraphic::gkMetafile, jpeg},
      {"JPEG bytes as bitmap", CTGraphic::gkBitmap, jpeg},
      {"bitmap bytes as JPEG", CTGraphic::gkJpeg, TinyBmp(2, 2, Qt::red)},
      {"truncated JPEG", CTGraphic::gkJpeg, jpeg.left(jpeg.size() / 3)},
      {"garbage", CTGraphic::gkJpeg, QByteArray("\xff\xd8 not a picture", 17)},
  };
  for (const Case& c : cases) {
    auto v = Picture(c.type, c.bytes);
    EXPECT_EQ(v->Graphic1(true), nullptr) << c.what;
    EXPECT_EQ(v->Graphic2(true), nullptr) << c.what;
  }
  // A record that is not stored has nothing to read.
  Cls_Visualization unstored;
  // The type is a decodable one, so the missing row is the only reason for the null result.
  unstored.SetLargeImageType(CTGraphic::gkJpeg);
  EXPECT_EQ(unstored.Graphic1(true), nullptr);
}

TEST_F(DevicePictureTest, AFailureIsNotKept) {
  auto v = Picture(CTGraphic::gkJpeg, QByteArray());
  EXPECT_EQ(v->Graphic1(true), nullptr);
  // Stored through the same object whose cached look-up has just failed; a remembered failure
  // would make the next call return null.
  Store(*v, VisualizationFld::LargeImage, TinyJpeg(6, 3, 9, 9, 9));
  std::shared_ptr<const CTGraphic> g = v->Graphic1(true);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Width(), 6);
}

TEST_F(DevicePictureTest, SetGraphicFitsTheLongerSideAndLeavesTheGraphicToItsOwner) {
  // The longer side becomes dim and the other follows in proportion: 200 x 100 at 64 gives 64 and
  // 100 * 64 / 200 = 32. Smaller images are enlarged, as 50 x 50 shows. Only the control is sized;
  // its picture keeps the original pixels.
  struct Case {
    int w, h, dim, cw, ch;
  } cases[] = {
      {200, 100, 64, 64, 32},
      {100, 200, 64, 32, 64},
      {50, 50, 64, 64, 64},
      {30, 10, 5, 5, 2},  // 1.666... rounds to 2
  };
  for (const Case& c : cases) {
    QImage img(c.w, c.h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    CTGraphic g(CTGraphic::gkBitmap, img);
    CTPictureControl ctl;
    Cls_Visualization::SetGraphic(ctl, &g, c.dim);
    EXPECT_EQ(ctl.width, c.cw) << c.w << "x" << c.h;
    EXPECT_EQ(ctl.height, c.ch) << c.w << "x" << c.h;
    EXPECT_EQ(ctl.picture.size(), QSize(c.w, c.h));
  }

  // A cached graphic shown in a control stays the record's, intact, for the next caller.
  auto v = Picture(CTGraphic::gkBitmap, TinyBmp(40, 20, Qt::red));
  std::shared_ptr<const CTGraphic> cached = v->Graphic1(true);
  ASSERT_NE(cached, nullptr);
  CTPictureControl ctl;
  Cls_Visualization::SetGraphic(ctl, cached.get(), 64);
  const CTGraphic* raw = cached.get();
  // Gives up the test's own share, so the record's cache alone must keep the graphic alive. The
  // raw pointer is only compared, not dereferenced.
  cached.reset();
  std::shared_ptr<const CTGraphic> again = v->Graphic1(true);
  ASSERT_EQ(again.get(), raw);
  EXPECT_EQ(again->Image().pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(ctl.picture.pixelColor(3, 3), QColor(Qt::red));
  // The control's copy outlives the record.
  v.reset();
  again.reset();
  EXPECT_EQ(ctl.picture.size(), QSize(40, 20));

  // Without a graphic the picture is cleared.
  Cls_Visualization::SetGraphic(ctl, nullptr, 64);
  EXPECT_TRUE(ctl.picture.isNull());
}
