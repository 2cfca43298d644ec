#include "project/BSBPlacement.h"

#include "base/BaseMsg.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectDialogs.h"
#include "project/ProjectMessages.h"

QString Cls_DuvBSBPlacement::GetDescriptiveName() const {
  QString s = Cls_DuvDevicePlacement::GetDescriptiveName();
  AppendTotalCapIxToName(s);
  return s;
}

QString Cls_DuvBSBPlacement::GetQualifier() const { return TBaseMsg::GetUnicodeString(ProjectMsg::BSBox); }

bool Cls_DuvBSBPlacement::Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) {
  SPlacementDialogRequest req;
  req.kind = EPlacementDialog::BSBPlacement;
  req.owner = AOwner;
  req.placement = this;
  req.readOnly = bReadOnly;
  req.project = static_cast<Cls_DuvProject*>(pExtraData);
  return ::ExecutePlacementDialog(req) == 1 && !bReadOnly;
}

QString Cls_DuvBSBPlacement::UniqueNamePfx() const { return CTPreferences::Values().dftPfxBS; }

void Cls_DuvBSBPlacement::GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const {
  Cls_DuvDevicePlacement::GetDiagramShapeDimensions(nW, nH, bForPiping);
  nW = GetNbConnections() > 1 ? 72 : 60;
}
