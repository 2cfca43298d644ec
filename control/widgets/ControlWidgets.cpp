#include "control/widgets/ControlWidgets.h"

#include "control/widgets/DlgCenCoController.h"
#include "control/widgets/FrmTabCentralized.h"
#include "control/widgets/FrmWiring.h"
#include "project/MainTabHost.h"

void InstallControlWidgets() {
  // Wiring: the tab frame.
  InstallWiringTab();
  // Centralized Controllers: the tab frame and the controller dialogs.
  SetMainTabFrameMaker(IMainTabHost::TabControl, [](IMainTabHost& host) -> IMainTabFrame* {
    auto* frame = new TFrmTabCentralized(host);
    frame->SetupFrame();
    return frame;
  });
  InstallControlDialogs();
}
