#pragma once
// Main of a Qt Test executable of windows: the isolated environment, a QApplication on the
// offscreen platform with the windows of the foundation installed, and message boxes that
// answer themselves.

#include <QApplication>
#include <QTest>

#include "base/widgets/WidgetServices.h"
#include "tests/support/TestEnv.h"

#define TAMBER_QTEST_MAIN(TestObject)              \
  int main(int argc, char** argv) {                \
    tamber::test::setUpIsolatedEnvironment();      \
    QApplication app(argc, argv);                  \
    InstallFoundationWidgets();                    \
    tamber::test::installSilentMessagePresenter(); \
    TestObject tc;                                 \
    return QTest::qExec(&tc, argc, argv);          \
  }
