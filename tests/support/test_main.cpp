// Main of every GoogleTest executable: an isolated environment, the application object the
// executable's kind needs on the offscreen platform, and message boxes that answer
// themselves, so that tests run without the user's settings, without a display and without
// ever waiting on a modal window.
//
// The kind is chosen when the main is compiled:
//   TAMBER_TEST_WIDGETS  a QApplication with the windows of the foundation installed
//                        (widget tests; links Qt Widgets)
//   TAMBER_TEST_GUI      a QGuiApplication (model tests that measure fonts or paint)
//   neither              a QCoreApplication (model tests)
#if defined(TAMBER_TEST_WIDGETS)
#include <QApplication>
#include "base/widgets/WidgetServices.h"
using TestApplication = QApplication;
#elif defined(TAMBER_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

#include "tests/support/TestEnv.h"

int main(int argc, char** argv) {
  tamber::test::setUpIsolatedEnvironment();
  TestApplication app(argc, argv);
#if defined(TAMBER_TEST_WIDGETS)
  InstallFoundationWidgets();
#endif
#ifdef TAMBER_HAVE_BASE
  // Message boxes are recorded and answered with their safest button, never shown.
  tamber::test::installSilentMessagePresenter();
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
