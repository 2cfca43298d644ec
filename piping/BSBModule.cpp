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
  const auto* box = dynamic_cast<const Cls_DuvBSBPlacement*>(GetParentDevice());
  if (box)
    box->GetDiagramShapeDimensions(nW, nH, bForPiping);
  else
    Cls_DuvBSBPlacement::GetDiagramShapeDimensions(nW, nH, bForPiping);
  if (bForPiping) nH -= 24;
}
