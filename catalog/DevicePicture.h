#pragma once
// Device pictures: the stored small and large image of a catalogue device, decoded into a
// graphic that dialogs, the placement tree and reports show.

#include <QImage>
#include <memory>

#include "catalog/CatalogFields.h"
#include "db/DbObject.h"

class QIODevice;

// A decoded picture and the encoding it came from.
class CTGraphic {
public:
  enum Kind { gkBitmap = 0, gkMetafile = 1, gkJpeg = 2 };
  CTGraphic(Kind nKind, QImage img) : v_kind(nKind), v_image(std::move(img)) {}
  Kind GetKind() const { return v_kind; }
  const QImage& Image() const { return v_image; }
  int Width() const { return v_image.width(); }
  int Height() const { return v_image.height(); }

private:
  Kind v_kind;
  QImage v_image;
};

// What an image control shows: its picture and its size in pixels.
struct CTPictureControl {
  QImage picture;
  int width = 0;
  int height = 0;
};

// A stored picture: a small and a large image, both in the encoding that LargeImageType
// names (0 bitmap, 1 metafile, 2 JPEG).
class Cls_Visualization : public CTDbObject {
  TAMBER_DB_CLASS(Cls_Visualization, CTDbObject, 191)
  // SmallImage (binary) is read and written with GetBinaryValue / SetBinaryValue.
  // LargeImage (binary) is read and written with GetBinaryValue / SetBinaryValue.
  TAMBER_DB_INTEGER(DeviceClassID, VisualizationFld::DeviceClassID)
  TAMBER_DB_INTEGER(DeviceFamily, VisualizationFld::DeviceFamily)
  TAMBER_DB_INTEGER(LargeImageType, VisualizationFld::LargeImageType)
  TAMBER_DB_STRING(Name, VisualizationFld::Name)
  TAMBER_DB_GETALL(Device, 162, DeviceFld::Visualization_CLS_REF)
  TAMBER_DB_GETALL(CentralDocumentation, 342, CentralDocumentationFld::Visualization_CLS_REF)

  // The large image as a graphic, nullptr when the field is empty or cannot be read or
  // decoded. With bCacheResult a decoded graphic is kept and the same one is given on later
  // calls; a failure is not kept, so the next call tries again. The graphic is shared: it
  // stays valid for whoever holds it, whatever happens to the record.
  std::shared_ptr<const CTGraphic> Graphic1(bool bCacheResult);
  // The same for the small image, with its own cache.
  std::shared_ptr<const CTGraphic> Graphic2(bool bCacheResult);

  // Decodes a stream (from its start) in the encoding of LargeImageType; nullptr when the
  // type is unknown or the bytes do not decode. Metafiles are not drawn by this program and
  // give no graphic.
  std::unique_ptr<CTGraphic> DecodeGraphic(QIODevice* pStream) const;
  static std::unique_ptr<CTGraphic> DecodeGraphic(int nType, const QByteArray& data);

  // Shows pGraphic in Img so that its longer side is PictureDimension pixels; the control
  // gets a copy of the picture and pGraphic stays with its owner. Without a graphic the
  // picture is cleared.
  static void SetGraphic(CTPictureControl& Img, const CTGraphic* pGraphic, int PictureDimension);

private:
  std::shared_ptr<const CTGraphic> Graphic(int nFieldIx, bool bCacheResult,
                                           std::shared_ptr<const CTGraphic>& cache);

  std::shared_ptr<const CTGraphic> v_graphic1;
  std::shared_ptr<const CTGraphic> v_graphic2;
};
