/*
 * Redirects the process's environment variables, standard paths and settings into one temporary
 * folder, and silences message boxes where the foundation is built. The pointer g_root both owns
 * that folder and marks setup as done, so a second call changes nothing and isolatedRoot gives an
 * empty string until the first.
 */
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

#ifdef TAMBER_HAVE_BASE
#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#endif

namespace tamber::test {
namespace {
QTemporaryDir* g_root = nullptr;

void setPath(const char* var, const QString& path) {
  // Created before the variable is set, so nothing that reads it meets a missing folder.
  QDir().mkpath(path);
  ::setenv(var, QFile::encodeName(path).constData(), 1);
}
}  // namespace

void setUpIsolatedEnvironment() {
  if (g_root) return;
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_root = new QTemporaryDir(QDir::tempPath() + "/tamber-test-XXXXXX");  // lives for the run
  const QString root = g_root->path();
  setPath("HOME", root + "/home");
  setPath("XDG_CONFIG_HOME", root + "/home/.config");
  setPath("XDG_DATA_HOME", root + "/home/.local/share");
  setPath("XDG_CACHE_HOME", root + "/home/.cache");
  setPath("XDG_STATE_HOME", root + "/home/.local/state");
  setPath("XDG_RUNTIME_DIR", root + "/runtime");
  // The XDG rules require a runtime folder that its owner alone can access; Qt complains about
  // wider permissions.
  QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  setPath("XDG_DATA_DIRS", root + "/system/share");
  setPath("XDG_CONFIG_DIRS", root + "/system/etc/xdg");
  QStandardPaths::setTestModeEnabled(true);
  for (auto fmt : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(fmt, QSettings::UserScope, root + "/settings/user");
    QSettings::setPath(fmt, QSettings::SystemScope, root + "/settings/system");
  }
}

QString isolatedRoot() { return g_root ? g_root->path() : QString(); }

void installSilentMessagePresenter() {
#ifdef TAMBER_HAVE_BASE
  // Static because SetPresenter receives its address and boxes may come up at any later moment.
  static CTScriptedMessagePresenter presenter;  // lives for the run
  TBaseMsg::SetPresenter(&presenter);
#endif
}

}  // namespace tamber::test
