#include "control/widgets/ControlWidgets.h"

void InstallControlWidgets() {
  // The Wiring and Centralized Controllers frames and the controller dialogs register here.
}
