// Start-up of Tamber: the unit initializations, the application and its title, the single
// copy during uninstallation, the main window with the interface glossary; then the window
// is shown, and once it has painted, the hidden message catalogues, the registration of the
// desktop entries and the object database follow (StartUp.h).
#include <memory>

#include "app/StartUp.h"
#include "base/ApplicationUtils.h"
#include "base/InstanceLock.h"
#include "base/widgets/Application.h"
#include "base/widgets/WidgetServices.h"

int main(int argc, char **argv) {
  CTStartUp::InitializeUnits();
  TApplication app(argc, argv);
  TApplication::setApplicationName("Tamber");
  TApplication::setApplicationDisplayName("Tamber");
  // The windows of the foundation behind the model's seams: the real boxes, the translated
  // texts of the hidden forms, the owner of the database's boxes, the save dialog.
  InstallFoundationWidgets();

  // Several normal copies may run side by side; "/uninstall" needs to be the only one.
  std::unique_ptr<CTInstanceLock> instanceLock;
  if (!CTApplicationUtils::AcquireStartupLock(QStringLiteral("NolraTamber"), instanceLock)) return 0;

  CTStartUp startUp;
  const CTInstallInfo installInfo;
  if (CTApplicationUtils::IsRunningUninstall()) {
    startUp.CreateHiddenForms();
    CTApplicationUtils::Uninstall(installInfo);
    return 0;
  }
  // Without its databases the program cannot run.
  QObject::connect(&startUp, &CTStartUp::Finished, [](bool bOk) {
    if (!bOk) QCoreApplication::exit(1);
  });
  startUp.Show(installInfo);
  return app.exec();
}
