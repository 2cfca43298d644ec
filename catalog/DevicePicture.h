#pragma once
// Device pictures: the stored small and large image of a catalogue device.

#include "catalog/CatalogFields.h"
#include "db/DbObject.h"

// A stored picture: a small and a large image, both in the encoding that LargeImageType names.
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
};
