/*
 * Registers the maker that creates and initializes a TFrmPiping for the piping tab, then installs
 * the piping dialogs.
 */
#include "piping/widgets/PipingWidgets.h"

#include "piping/widgets/FrmPiping.h"
#include "piping/widgets/PipingDialogs.h"
#include "project/MainTabHost.h"

void InstallPipingWidgets() {
  SetMainTabFrameMaker(IMainTabHost::TabPiping, [](IMainTabHost& host) -> IMainTabFrame* {
    auto* frame = new TFrmPiping;
    frame->Initialize(&host);
    return frame;
  });
  InstallPipingDialogs();
}
