#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSettings;
class CTInstanceLock;

// Everything the start-up registration and the uninstallation need to know about the
// program. The defaults are those of the program itself.
struct CTInstallInfo {
  QString szTitle = QStringLiteral("Tamber");                  // menu item, uninstall entry
  QString szDisplayName = QStringLiteral("Tamber Selection");  // "$1" of the messages
  QString szFileExtension = QStringLiteral(".nolra");
  QString szFileType = QStringLiteral("NolraTamber.nolraFile");
  QString szFileDescription = QStringLiteral("Tamber Project File");
  QString szItemDir = QStringLiteral("Corvane");
  QString szUninstallItemPrefix;  // empty: the text of message -9 ("Uninstall")
  QString szVendorName = QStringLiteral("Corvane");
  QString szApplicationKey = QStringLiteral("Hi-Nolra Selection\\NolraTamber");
  QString szVendorURL;
  QString szSupportURL;
  int nVersion = 0;
};

// The program installs itself when it starts and removes itself when started with
// "/uninstall"; there is no separate installer. On the desktop this means, per user (or
// system-wide when running with administrator rights, i.e. as root):
//  - the project file type: a shared-mime-info package (mime/packages/<type>.xml) and a
//    hidden desktop entry that opens such files (applications/<type>.desktop);
//  - the menu items: desktop entries in applications/<item dir>/;
//  - the uninstall entry: an install manifest (<app>/install-manifest) that lists the
//    program, its version and every file written for it;
//  - the settings: QSettings groups of the maker's organisation.
// Each writer leaves a file untouched when its content is already right, so a normal start
// of an installed program writes nothing.
class CTApplicationUtils {
public:
  CTApplicationUtils() = delete;

  // ---- Seams for tests and for the start-up code
  // The running executable; empty restores the default (the target of /proc/self/exe).
  static void SetExecutablePath(const QString& szPath);
  static QString ExecutablePath();
  // Forces the answer of HaveAdministratorRights; nullopt restores the real probe.
  static void SetAdministratorOverride(std::optional<bool> bAdmin);
  // Runs a helper program (update-mime-database, update-desktop-database). The default
  // looks the program up on PATH, runs it with the argument list (never through a shell)
  // and ignores a missing program.
  using HelperRunner = std::function<void(const QString& szProgram, const QStringList& args)>;
  static void SetHelperRunner(HelperRunner runner);
  // The command-line parameters (without the program name) the Is... tests look at;
  // nullopt restores those of the running application.
  static void SetParameters(std::optional<QStringList> params);
  static QStringList Parameters();

  // ---- Locations
  static QString UserDataDir();    // $XDG_DATA_HOME or ~/.local/share
  static QString SystemDataDir();  // first entry of $XDG_DATA_DIRS or /usr/local/share
  // The system folder for all users with administrator rights, else the user's own.
  static QString DataDir(bool bAllUsers);
  static QString ManifestPath(const QString& szDataDir);
  static QString MimeTypeName(const QString& szFileType);
  static QString DesktopEntryPath(const QString& szDataDir, const QString& szItemDir,
                                  const QString& szItemName);

  // ---- Operations
  static bool HaveAdministratorRights();
  // The instance lock of this name, held shared (normal copies) or exclusively (an
  // uninstalling copy). When another copy prevents it, the returned lock is not locked.
  static std::unique_ptr<CTInstanceLock> CreateGlobalMutex(const QString& szName,
                                                           bool bExclusive = false);

  // Writers are true when everything is in place; removers are true when nothing of what
  // they remove is left (a part that was never there counts as removed).
  static bool RegisterApplication(const QString& szFileExtension, const QString& szFileType,
                                  const QString& szFullPath, const QString& szDescription);
  static bool UnregisterApplication(const QString& szFileExtension, const QString& szFileType);

  static bool CreateStartMenuItem(bool bAllUsers, const QString& szItemDir,
                                  const QString& szItemName, const QString& szFullPath,
                                  const QString& szArguments, int nIconIndex,
                                  bool bCreateUninstallItem, const QString& szUninstallItemPrefix,
                                  int nUninstallIconIndex);
  static bool DeleteStartMenuItem(const QString& szItemDir, const QString& szItemName,
                                  bool bDeleteUninstallItem, const QString& szUninstallItemPrefix);

  static bool CreateUninstallEntry(bool bAllUsers, const QString& szItemName,
                                   const QString& szUninstallFullPath, const QString& szDescription,
                                   const QString& szVendorName, int nVersion,
                                   const QString& szVendorURL, const QString& szSupportURL);
  static bool CanDeleteUninstallEntry(const QString& szItemName);
  static bool DeleteUninstallEntry(const QString& szItemName);

  // Removes the settings group szVendorName/szApplicationName ("\" separates groups) with
  // everything below it, then each parent group left without subgroups and without values.
  // True when the group is gone and the settings were written.
  static bool DeleteRegistry(const QString& szVendorName, const QString& szApplicationName);

  // Values of an open settings group; the default when missing or not of the type.
  static bool ReadBooleanFromRegistry(QSettings* pReg, const QString& szRegValue, bool bDftVal);
  static int ReadIntegerFromRegistry(QSettings* pReg, const QString& szRegValue, int nDftVal);
  static double ReadDoubleFromRegistry(QSettings* pReg, const QString& szRegValue, double nDftVal);
  static QString ReadStringFromRegistry(QSettings* pReg, const QString& szRegValue,
                                        const QString& szDftVal);

  // A new empty file with a unique name beginning with szPfx in the temporary folder.
  static QString GetTemporaryFileName(const QString& szPfx);

  // With bInitiate: removes the installed executable of this program, that is the running
  // executable when the install manifest names it; true only when it is gone. Nothing that
  // the command line names is ever deleted. Without bInitiate there is nothing to do (the
  // running executable can remove itself), so the result is false.
  static bool DeleteExecutable(bool bInitiate);
  static bool IsRunningClone();
  static bool IsRunningClone(const QStringList& params);
  static bool IsRunningUninstall();
  static bool IsRunningUninstall(const QStringList& params);

  // Removes a folder with its contents; refuses the root folder, the home folder and an
  // empty path.
  static bool DeleteDirectory(const QString& szPath);

  // ---- Desktop entries
  // One argument of an Exec line (quoted when needed, "%" doubled), before the escaping
  // of the desktop file format.
  static QString QuoteExecArgument(const QString& szArg);
  // The value of an Exec key as it is written in the file: the program and its arguments
  // quoted, then escaped as a desktop-entry string; szFieldCodes (e.g. "%f") follow as is.
  static QString DesktopExecValue(const QString& szProgram, const QStringList& args,
                                  const QString& szFieldCodes = QString());

  // ---- Start-up and uninstallation
  // Takes the instance lock for this run. False when the program must end: started with
  // "/uninstall" while another copy runs (the user has been told in a plain box).
  static bool AcquireStartupLock(const QString& szName, std::unique_ptr<CTInstanceLock>& lock);
  // File type, menu items and uninstall entry of the running executable; true when all
  // are in place.
  static bool RegisterAtStartup(const CTInstallInfo& info);

  enum class UninstallResult { Declined, Uninstalled, Incomplete, PreferencesOnly };
  // Asks (-11), then removes the settings, calls pRemoveExtra (the database entries), and, when
  // the installation may be removed, the file type, the menu items, the executable and the
  // uninstall entry. Success (-10) is reported only when all of it is gone; otherwise the
  // user is told what remains. Without the rights to remove a system-wide installation only
  // the settings go, and the warning -12 says so.
  static UninstallResult Uninstall(const CTInstallInfo& info,
                                   const std::function<void()>& pRemoveExtra = {});
  // The files of the installation as its manifests list them (the files written for it,
  // the executable, the manifest itself), user and, with administrator rights, system-wide.
  static QStringList InstalledFiles();

  static const QString& RunningCannotUninstallText();
};
