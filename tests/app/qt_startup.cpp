// The start-up around the main window: the window paints before the start-up work the user
// waits for anyway, which then runs in its order, and input is refused until the catalogue is
// there.
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/StartUp.h"
#include "base/ApplicationUtils.h"
#include "base/widgets/FrmLogon.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "tests/support/WidgetTestMain.h"

namespace {

// What was the case when the window painted for the first time.
class PaintProbe : public QObject {
public:
  explicit PaintProbe(QWidget* pWindow) : v_window(pWindow) { qApp->installEventFilter(this); }
  ~PaintProbe() override { qApp->removeEventFilter(this); }
  bool painted = false;
  bool factoryAtPaint = true;
  bool messageFormsAtPaint = true;

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
    auto* w = qobject_cast<QWidget*>(pWatched);
    if (pEvent->type() == QEvent::Paint && !painted && w && w->window() == v_window) {
      painted = true;
      factoryAtPaint = CTDbObject::GetDefaultFactory() != nullptr;
      messageFormsAtPaint = TFrm_Logon::Instance() != nullptr;
    }
    return false;
  }

private:
  QWidget* v_window;
};

}  // namespace

class TestStartUp : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { CTStartUp::InitializeUnits(); }

  void windowPaintsBeforeTheCatalogueLoads() {
    const CTInstallInfo info;
    CTStartUp startUp;
    PaintProbe probe(&startUp.Window());
    QSignalSpy finished(&startUp, &CTStartUp::Finished);
    startUp.Show(info, false);
    QVERIFY(QTest::qWaitFor([&] { return probe.painted; }, 5000));
    QVERIFY(!probe.factoryAtPaint);
    QVERIFY(!probe.messageFormsAtPaint);
    QCOMPARE(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                               : Qt::ArrowCursor,
             Qt::BusyCursor);

    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(startUp.IsReady());
    QVERIFY(TFrm_Logon::Instance() != nullptr);
    QVERIFY(CTDbObject::GetDefaultFactory() != nullptr);
    QVERIFY(CTDbObject::GetDefaultFactory()->IsConnected());
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  void inputWaitsForTheCatalogue() {
    const CTInstallInfo info;
    CTStartUp startUp;
    auto* edit = new QLineEdit;
    startUp.Window().setCentralWidget(edit);
    QSignalSpy finished(&startUp, &CTStartUp::Finished);
    startUp.Show(info, false);
    // The catalogue cannot be there before the event loop has run: keys go nowhere.
    QVERIFY(!startUp.IsReady());
    QTest::keyClicks(edit, "abc");
    QCOMPARE(edit->text(), QString());
    QVERIFY(finished.wait(20000));
    QVERIFY(startUp.IsReady());
    QTest::keyClicks(edit, "abc");
    QCOMPARE(edit->text(), QStringLiteral("abc"));
  }
};

TAMBER_QTEST_MAIN(TestStartUp)
#include "qt_startup.moc"
