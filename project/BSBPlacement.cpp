/*
 * Gives a branch-selector box its names, edit dialog, diagram size and used options. The
 * descriptive name, the size and the options start from the base class's result and adjust it.
 * GetUsedOptions also changes records: it removes and inserts closing kits until they match the
 * ports with nothing connected.
 */
#include "project/BSBPlacement.h"

#include "catalog/CatalogText.h"
#include "catalog/DeviceOption.h"
#include "db/BaseFactory.h"
#include "project/Preferences.h"
#include "project/Project.h"
#include "project/ProjectDialogs.h"
#include "project/ProjectMessages.h"

QString Cls_DuvBSBPlacement::GetDescriptiveName() const {
  QString s = Cls_DuvDevicePlacement::GetDescriptiveName();
  AppendTotalCapIxToName(s);
  return s;
}

QString Cls_DuvBSBPlacement::GetQualifier() const { return ProjectText(CatalogMsg::BSBox); }

bool Cls_DuvBSBPlacement::Edit(QObject* AOwner, bool bReadOnly, void* pExtraData) {
  SPlacementDialogRequest req;
  req.kind = EPlacementDialog::BSBPlacement;
  req.owner = AOwner;
  req.placement = this;
  req.readOnly = bReadOnly;
  // The cast is unchecked, so pExtraData must be null or point to a Cls_DuvProject.
  req.project = static_cast<Cls_DuvProject*>(pExtraData);
  return ::ExecutePlacementDialog(req) == 1 && !bReadOnly;
}

QString Cls_DuvBSBPlacement::UniqueNamePfx() const { return CTPreferences::Values().dftPfxBS; }

void Cls_DuvBSBPlacement::GetDiagramShapeDimensions(int& nW, int& nH, bool bForPiping) const {
  Cls_DuvDevicePlacement::GetDiagramShapeDimensions(nW, nH, bForPiping);
  nW = GetNbConnections() > 1 ? 72 : 60;
}

std::unique_ptr<ObjectList> Cls_DuvBSBPlacement::GetUsedOptions(CTDbObject* pModel,
                                                                bool bAddRequired,
                                                                bool bAddPreferred) {
  std::unique_ptr<ObjectList> used =
      Cls_DuvDevicePlacement::GetUsedOptions(pModel, bAddRequired, bAddPreferred);
  if (GetNbConnections() <= 1 || IsModule() || !pModel) return used;
  int emptyPorts = 0;
  for (const Cls_DuvDevicePlacement* port : v_connectedDevices.As<Cls_DuvDevicePlacement>())
    if (port && port->GetConnectedDevices()->IsEmpty()) ++emptyPorts;
  // The close piping kit of the model.
  CTDbObject* kit = nullptr;
  std::unique_ptr<ObjectList> combos = GetAllowedOptionCombinations(pModel);
  for (CTDbObject* c : combos->As<CTDbObject>()) {
    int cls = 0, obj = 0;
    c->GetRefValues(DevOptCombinationFld::DeviceOption_CLS_REF, cls, obj);
    CTBaseFactory* f = GetFactory();
    auto* o = f && IsValidClassRef(cls, obj)
                  ? dynamic_cast<Cls_DeviceOption*>(f->GetCachedObject(cls, obj))
                  : nullptr;
    if (o && o->GetType() == 2) {
      kit = o;
      break;
    }
  }
  ObjectList::ReleaseList(combos);
  // Counts the empty ports still without a kit. With two empty ports and three kits, the first two
  // are kept and the third is removed; with one kit, one more is inserted below. If the model
  // allows no kit, every used option of type 2 is removed.
  int unmatched = emptyPorts;
  for (int i = 0; i < used->Count(); ++i) {
    auto* u = used->ItemAs<CTDbObject>(i);
    auto* o = dynamic_cast<Cls_DeviceOption*>(OptionOf(u));
    if (!o || o->GetType() != 2) continue;
    if (o == kit && unmatched > 0) {
      --unmatched;
      continue;
    }
    u->Remove();
    delete u;
    // The slot is only emptied here, so the loop's indexes stay valid. The pass below drops empty
    // slots from the end, where a deletion shifts no slot still to be visited.
    used->SetItems(i, nullptr);
  }
  for (int i = used->Count() - 1; i >= 0; --i)
    if (!used->Items(i)) used->Delete(i);
  if (kit)
    for (; unmatched > 0; --unmatched) {
      auto uo = std::make_unique<Cls_DuvUsedOption>(0, GetFactory());
      uo->SetDuvDevicePlacement(this);
      uo->SetDeviceOption(kit);
      uo->Insert();
      used->Add(uo.release());
    }
  return used;
}
