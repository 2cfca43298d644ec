/*
 * Connects the project model's dialog requests to the real windows through a table from dialog
 * kind to callable. The constructor fills the table, the Execute methods look up the callable and
 * pass the request on, and InstallProjectDialogs hands the one shared instance to the model. A
 * later Register call replaces or removes an entry for the requests that follow.
 */
#include "ui/ProjectDialogFactory.h"

#include <QWidget>

#include "ui/ChooseOptions.h"
#include "ui/DialogRunner.h"
#include "ui/DlgDuvBSBPlacement.h"
#include "ui/DlgDuvHuxPlacement.h"
#include "ui/DlgDuvHydroboxPlacement.h"
#include "ui/DlgDuvIndPlacement.h"
#include "ui/DlgDuvOutPlacement.h"
#include "ui/DlgDuvOutPlacementWaterCooled.h"
#include "ui/DlgDuvVelantPlacement.h"
#include "ui/DlgVentilationDevice.h"

namespace {
constexpr int kCancelled = 2;
}

CTProjectDialogFactory::CTProjectDialogFactory() {
  // Each dialog of the windows adds its registration here as it is built.
  Register(EPlacementDialog::IndPlacement, &TDlgDuvIndPlacement::ExecuteRequest);
  Register(EPlacementDialog::BSBPlacement, &TDlgDuvBSBPlacement::ExecuteRequest);
  Register(EPlacementDialog::VentilationDevice, &TDlgVentilationDevice::ExecuteRequest);
  Register(EPlacementDialog::HydroboxPlacement, &TDlgDuvHydroboxPlacement::ExecuteRequest);
  Register(EPlacementDialog::OutPlacement, &TDlgDuvOutPlacement::ExecuteRequest);
  Register(EPlacementDialog::HuxPlacement, &TDlgDuvHuxPlacement::ExecuteRequest);
  Register(EPlacementDialog::VelantPlacement, &TDlgDuvVelantPlacement::ExecuteRequest);
  Register(EPlacementDialog::OutPlacementWaterCooled,
           &TDlgDuvOutPlacementWaterCooled::ExecuteRequest);
  RegisterChooseOptions([](const SChooseOptionsRequest& req) {
    // An owner that is not a widget casts to nullptr, and the dialog is then given no parent.
    TFrm_ChooseOptions dlg(qobject_cast<QWidget*>(req.owner), req.readOnly, req.captionMsgID,
                           req.eachOptionOnce, req.excludedOptionTypes, req.required, req.selected,
                           req.allowed);
    return RunDialog(dlg);
  });
}

void CTProjectDialogFactory::Register(EPlacementDialog kind, CTPlacementDialogFn fn) {
  // An empty function removes the kind, so the map holds only callable entries and
  // ExecutePlacementDialog can call what it finds without testing it.
  if (fn)
    v_placement[kind] = std::move(fn);
  else
    v_placement.erase(kind);
}

void CTProjectDialogFactory::RegisterChooseOptions(CTChooseOptionsFn fn) {
  v_chooseOptions = std::move(fn);
}

int CTProjectDialogFactory::ExecutePlacementDialog(const SPlacementDialogRequest& req) {
  const auto it = v_placement.find(req.kind);
  return it == v_placement.end() ? kCancelled : it->second(req);
}

int CTProjectDialogFactory::ExecuteChooseOptions(const SChooseOptionsRequest& req) {
  return v_chooseOptions ? v_chooseOptions(req) : kCancelled;
}

CTProjectDialogFactory& InstallProjectDialogs() {
  // Lives until the program ends, so the pointer given to the model stays valid. A second call
  // installs the same object again, with its registrations as they then are.
  static CTProjectDialogFactory s_factory;
  SetProjectDialogs(&s_factory);
  return s_factory;
}
