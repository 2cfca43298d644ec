// The indoor tab's commands of the main window.
#include "ui/MainWindow.h"

#include <QStatusBar>

void CTNolraTamberMainImpl::DisplayIndoorErrors() {}

void CTNolraTamberMainImpl::DisplayError(const QString& szText) {
  if (szText.isEmpty())
    statusBar()->clearMessage();
  else
    statusBar()->showMessage(szText);
}
