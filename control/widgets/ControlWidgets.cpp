#include "control/widgets/ControlWidgets.h"

#include "control/widgets/FrmWiring.h"

void InstallControlWidgets() {
  // The Wiring and Centralized Controllers frames and the controller dialogs register here.
  InstallWiringTab();
}
