// Start-up of Tamber: the unit initializations, the application and its title, then the
// main window.
#include <QMainWindow>

#include "base/Application.h"
#include "base/BaseMsg.h"
#include "base/BasicDialog.h"
#include "base/DbMessageBridge.h"
#include "base/MessageCatalogue.h"

int main(int argc, char **argv) {
  // Unit initializations.
  TBaseMsg::InitializeUnit();

  // Dialog adjustments: every flag except form scaling.
  TBasicDialog::SetUIAdjustments(-9);
  TApplication app(argc, argv);
  TApplication::setApplicationName("Tamber");
  TApplication::setApplicationDisplayName("Tamber");

  QMainWindow window;
  window.setWindowTitle("Tamber");
  window.resize(1024, 720);
  // The hidden forms that carry the numbered message lists.
  CreateMessageCatalogues(&window);
  // The object database reports through the message boxes from now on.
  CTDbMessageBridge::Install();
  window.show();
  return app.exec();
}
