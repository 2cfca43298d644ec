// Start-up of Tamber: the unit initializations, the application and its title (the font
// configuration loading beside them), the single copy during uninstallation, the frame of the
// main window with the interface glossary; then the window is shown, and once it has painted,
// the controls of its tab pages, then the hidden message catalogues, the registration of the
// desktop entries and the object database follow (StartUp.h).
#include <QScopeGuard>

#include <memory>

#include "app/StartUp.h"
#include "app/WindowSnapshot.h"
#include "control/widgets/ControlWidgets.h"
#include "base/ApplicationUtils.h"
#include "base/InstanceLock.h"
#include "base/widgets/Application.h"
#include "base/widgets/FontWarmUp.h"
#include "base/widgets/WidgetServices.h"
#include "online/widgets/AutoUpgrade.h"
#include "piping/widgets/PipingWidgets.h"
#include "report/PrintParams.h"
#include "ui/DlgPrintParams.h"
#include "ui/ProjectDialogFactory.h"

int main(int argc, char** argv) {
  // The system's font configuration loads on a worker while the application starts.
  CTFontWarmUp fontWarmUp;
  CTStartUp::InitializeUnits();
  TApplication app(argc, argv);
  // The worker has ended before the application object goes, whichever way main() returns.
  const auto fontsBeforeApplication = qScopeGuard([&fontWarmUp] { fontWarmUp.Wait(); });
  TApplication::setApplicationName("Tamber");
  TApplication::setApplicationDisplayName("Tamber");
  // The windows of the foundation behind the model's seams: the real boxes, the translated
  // texts of the hidden forms, the owner of the database's boxes, the save dialog.
  InstallFoundationWidgets();
  // The placement dialogs and the option chooser behind the project model's dialog seam.
  InstallProjectDialogs();
  // The frames of the Piping, Wiring and Centralized Controllers tabs and their dialogs.
  InstallPipingWidgets();
  InstallControlWidgets();
  // The program upgrade behind the about box and the start-up's welcome hint.
  InstallOnlineWidgets();
  // The report pages' footer names the distributor as the about box does.
  CTPrintParams::SetAboutLinesSource(&TDlgPrintParams::AboutBoxDistributorLines);
  // Unattended checks only: a picture of one window (see WindowSnapshot.h).
  CTWindowSnapshot::ArmFromEnvironment();

  // Several normal copies may run side by side; "/uninstall" needs to be the only one.
  std::unique_ptr<CTInstanceLock> instanceLock;
  if (!CTApplicationUtils::AcquireStartupLock(QStringLiteral("NolraTamber"), instanceLock))
    return 0;

  CTStartUp startUp;
  const CTInstallInfo installInfo;
  if (CTApplicationUtils::IsRunningUninstall()) return startUp.RunUninstall(installInfo);
  // Without its databases the program cannot run.
  // Then the preferences, and the project of the command line (or a new one).
  QObject::connect(&startUp, &CTStartUp::Finished, [&startUp](bool bOk) {
    if (!bOk) {
      QCoreApplication::exit(1);
      return;
    }
    const QStringList args = QCoreApplication::arguments().mid(1);
    startUp.OpenFirstProject(args);
    CTWindowSnapshot::SetReady();
    // The terms of use on the first run of a new program or catalogue version: declined, the
    // program ends with the dialog's code.
    if (!startUp.Window().RunStartupActions(!args.isEmpty())) QCoreApplication::exit(2);
  });
  startUp.Show(installInfo);
  return app.exec();
}
