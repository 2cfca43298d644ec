#pragma once

#include <QString>

namespace tamber::test {

// Points HOME, the XDG folders, QStandardPaths and every QSettings scope at a fresh
// temporary folder that lives until the process ends, and selects the offscreen platform
// unless one was chosen. Call before the Q(Core)Application is created.
void setUpIsolatedEnvironment();

// The temporary folder set up above (empty before the call).
QString isolatedRoot();

}  // namespace tamber::test

// Main of a Qt Test executable that runs in the isolated environment.
#define TAMBER_QTEST_MAIN(TestObject)                      \
  int main(int argc, char **argv) {                       \
    tamber::test::setUpIsolatedEnvironment();             \
    QApplication app(argc, argv);                         \
    TestObject tc;                                        \
    return QTest::qExec(&tc, argc, argv);                 \
  }
