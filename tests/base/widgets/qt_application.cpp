// The application object: exceptions that escape event handlers are shown, never fatal.
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "base/widgets/Application.h"
#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/WidgetServices.h"
#include "tests/support/TestEnv.h"

namespace {

// Throws from its event handler, as a faulty slot or handler of a window would.
class Thrower : public QObject {
public:
  int handled = 0;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("Pipe length out of range");
    // An int has no what() text, so this case exercises the path that can only report "Unknown
    // error".
    if (e->type() == QEvent::User + 1) throw 42;
    if (e->type() == QEvent::User + 2) {
      ++handled;
      return true;
    }
    return QObject::event(e);
  }
};

}  // namespace

class TestApplication : public QObject {
  Q_OBJECT

private slots:
  // The presenter is a member shared by all slots, so boxes left by the previous slot are dropped
  // before it is installed.
  void init() {
    presenter.Clear();
    TBaseMsg::SetPresenter(&presenter);
  }
  void cleanup() { TBaseMsg::SetPresenter(nullptr); }

  void exceptionFromSentEventIsShownAsError() {
    Thrower target;
    QEvent ev(QEvent::User);
    // The exception leaves the handler without a return value, so the event counts as not handled
    // and sendEvent gives false.
    QCOMPARE(QCoreApplication::sendEvent(&target, &ev), false);
    QCOMPARE(presenter.ShownBoxes().size(), size_t(1));
    QCOMPARE(presenter.Last().kind, TBaseMsg::mtError);
    QCOMPARE(presenter.Last().msgNr, -100);
    QCOMPARE(presenter.Last().text, QString("Pipe length out of range"));
    QCOMPARE(presenter.Last().caption, QString("Error"));
  }

  void eventLoopGoesOnAfterAnException() {
    Thrower target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 2)));
    // Exit code 7 comes from this timer alone, so exec() returning 7 shows that the loop outlived
    // both exceptions. The third event must also arrive, which handled == 1 proves.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
    QCOMPARE(target.handled, 1);
    QCOMPARE(presenter.ShownBoxes().size(), size_t(2));
    QCOMPARE(presenter.ShownBoxes()[0].text, QString("Pipe length out of range"));
    QCOMPARE(presenter.ShownBoxes()[1].text, QString("Unknown error"));
  }

private:
  CTScriptedMessagePresenter presenter;
};

int main(int argc, char** argv) {
  // The environment is set up before the application object exists, and the widgets are installed
  // after it, since Qt widgets need a running application object.
  tamber::test::setUpIsolatedEnvironment();
  TApplication app(argc, argv);
  InstallFoundationWidgets();
  TestApplication tc;
  return QTest::qExec(&tc, argc, argv);
}

#include "qt_application.moc"
