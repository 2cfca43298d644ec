#pragma once

#include <QString>

namespace tamber::test {

// Points HOME, the XDG folders, QStandardPaths and every QSettings scope at a fresh
// temporary folder that lives until the process ends, and selects the offscreen platform
// unless one was chosen. Call before the Q(Core)Application is created.
void setUpIsolatedEnvironment();

// The temporary folder set up above (empty before the call).
QString isolatedRoot();

// When the application foundation is built: installs a message presenter that records boxes
// and answers each with its safest button, never opening a window (a test may install its
// own over it). Call after the QApplication exists. Without the foundation it does nothing.
void installSilentMessagePresenter();

// (The main of a Qt Test executable of windows is TAMBER_QTEST_MAIN in WidgetTestMain.h.)

}  // namespace tamber::test
