// The tabs, the project tree and the outdoor tab of the main window.
#include "ui/MainWindow.h"

// Until the tab rules and the tree are built, every tab stays as it is and the outdoor tab
// shows nothing of its own.
void CTNolraTamberMainImpl::MakeTabsAvailable() {}

void CTNolraTamberMainImpl::CheckEnabling() {
  DisplayIndoorErrors();
  DisplayOutdoorErrors();
  MakeTabsAvailable();
}

void CTNolraTamberMainImpl::RefreshOutdoorTab() {
  MakeTabsAvailable();
  DisplayOutdoorErrors();
}

void CTNolraTamberMainImpl::DisplayOutdoorErrors() {}
