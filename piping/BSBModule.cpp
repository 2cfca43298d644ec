#include "piping/BSBModule.h"

QString Cls_DuvBSBModule::GetDescriptiveName() const {
  const Cls_DuvDevicePlacement* box = GetParentDevice();
  if (!box) return QString();
  QString s = QString::number(box->GetConnectedDevices()->IndexOf(this) + 1);
  AppendTotalCapIxToName(s);
  return s;
}

CTDbObject* Cls_DuvBSBModule::GetCachedModel() const {
  const Cls_DuvDevicePlacement* box = GetParentDevice();
  return box ? box->GetCachedModel() : nullptr;
}

void Cls_DuvBSBModule::GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const {
  // A port has the shape of a box of one connection, whatever its box has: inside the wider
  // box of several connections it keeps a margin on either side.
  Cls_DuvDevicePlacement::GetDiagramShapeDimensions(nW, nH, bForPiping);
  nW = kSingleBoxWidth;
  if (bForPiping) nH -= 24;
}
