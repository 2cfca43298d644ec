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
#include "project/Preferences.h"
#include "project/Project.h"

int main(int argc, char** argv) {
  CTStartUp::InitializeUnits();
  TApplication app(argc, argv);
  TApplication::setApplicationName("Tamber");
  TApplication::setApplicationDisplayName("Tamber");
  // The windows of the foundation behind the model's seams: the real boxes, the translated
  // texts of the hidden forms, the owner of the database's boxes, the save dialog.
  InstallFoundationWidgets();

  // Several normal copies may run side by side; "/uninstall" needs to be the only one.
  std::unique_ptr<CTInstanceLock> instanceLock;
  if (!CTApplicationUtils::AcquireStartupLock(QStringLiteral("NolraTamber"), instanceLock))
    return 0;

  CTStartUp startUp;
  const CTInstallInfo installInfo;
  if (CTApplicationUtils::IsRunningUninstall()) {
    startUp.CreateHiddenForms();
    CTApplicationUtils::Uninstall(installInfo);
    return 0;
  }
  // Without its databases the program cannot run.
  // Then the preferences, and the project of the command line (or a new one).
  QObject::connect(&startUp, &CTStartUp::Finished, [&startUp](bool bOk) {
    if (!bOk) {
      QCoreApplication::exit(1);
      return;
    }
    const QStringList args = QCoreApplication::arguments();
    startUp.Window().CheckPriceFileAtStartUp(args.size() > 1);
    // The program's own units come before the preferences, which may select them.
    Cls_DuvProject::DefineAdditionalUnits();
    CTPreferences::ReadRegistry();
    Cls_DuvProject::CacheDeviceDbData();
    startUp.Window().StartWithFactory(startUp.Factory(), args.value(1));
    // The terms of use on the first run of a new program or catalogue version: declined, the
    // program ends with the dialog's code.
    if (!startUp.Window().RunStartupActions(args.size() > 1)) QCoreApplication::exit(2);
  });
  startUp.Show(installInfo);
  return app.exec();
}
