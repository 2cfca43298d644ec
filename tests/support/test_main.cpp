// Main of every GoogleTest executable: an isolated environment and a QApplication on the
// offscreen platform, so model tests and widget tests alike run without the user's settings
// and without a display.
#include <QApplication>
#include <gtest/gtest.h>

#include "tests/support/TestEnv.h"

int main(int argc, char **argv) {
  tamber::test::setUpIsolatedEnvironment();
  QApplication app(argc, argv);
#ifdef TAMBER_HAVE_BASE
  // Message boxes are recorded and answered with their safest button, never shown.
  tamber::test::installSilentMessagePresenter();
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
