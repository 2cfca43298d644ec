#include "piping/widgets/PipingWidgets.h"

void InstallPipingWidgets() {
  // The Piping tab's frame and the piping dialogs register here.
}
