// Start-up of Tamber: the unit initializations, the application and its title, the single
// copy during uninstallation, the hidden message catalogues, the interface glossary, the
// registration of the desktop entries, then the main window.
#include <QMainWindow>
#include <QTimer>

#include <memory>

#include "base/Application.h"
#include "base/ApplicationUtils.h"
#include "base/BaseMsg.h"
#include "base/BasicDialog.h"
#include "base/DbMessageBridge.h"
#include "base/Glossary.h"
#include "base/InstanceLock.h"
#include "base/MessageCatalogue.h"
#include "base/Units.h"

namespace {

// The interface glossary translates every form when it has been loaded; when it does not
// load, forms stay as designed.
void LoadInterfaceGlossary(CTGlossary &glossary) {
  const bool wasSilent = CTGlossary::SetSilentMode(true);
  if (glossary.LoadTermsFromResource(QStringLiteral("UIGlossary"), true, false))
    TBasicDialog::SetLoadedHook([&glossary](QWidget *form) { glossary.TranslateFormAtRuntime(form); });
  CTGlossary::SetSilentMode(wasSilent);
}

}  // namespace

int main(int argc, char **argv) {
  // Unit initializations.
  TBaseMsg::InitializeUnit();
  TU_Form::InitializeUnits();

  // Dialog adjustments: every flag except form scaling.
  TBasicDialog::SetUIAdjustments(-9);
  TApplication app(argc, argv);
  TApplication::setApplicationName("Tamber");
  TApplication::setApplicationDisplayName("Tamber");

  // Several normal copies may run side by side; "/uninstall" needs to be the only one.
  std::unique_ptr<CTInstanceLock> instanceLock;
  if (!CTApplicationUtils::AcquireStartupLock(QStringLiteral("NolraTamber"), instanceLock)) return 0;

  QMainWindow window;
  window.setWindowTitle("Tamber");
  window.resize(1024, 720);
  // The hidden forms that carry the numbered message lists.
  CreateMessageCatalogues(&window);
  // The object database reports through the message boxes from now on.
  CTDbMessageBridge::Install();

  CTGlossary uiGlossary;
  LoadInterfaceGlossary(uiGlossary);

  const CTInstallInfo installInfo;
  if (CTApplicationUtils::IsRunningUninstall()) {
    CTApplicationUtils::Uninstall(installInfo);
    return 0;
  }
  window.show();
  // Registration of the file type, the menu items and the uninstall entry once the window
  // is up, as the first thing the running program does.
  QTimer::singleShot(0, &window, [&installInfo] { CTApplicationUtils::RegisterAtStartup(installInfo); });
  return app.exec();
}
