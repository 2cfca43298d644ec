// The start-up around the main window: the window paints before the start-up work the user
// waits for anyway, which then runs in its order, and input is refused until the catalogue is
// there.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include "app/StartUp.h"
#include "base/ApplicationUtils.h"
#include "base/BaseMsg.h"
#include "base/InstanceLock.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/FrmLogon.h"
#include "db/DbObject.h"
#include "db/Factory.h"
#include "db/MemDbEngine.h"
#include "project/CatalogCache.h"
#include "tests/support/WidgetTestMain.h"
#include "ui/MainWindow.h"

namespace {

// What was the case when the window painted for the first time, and when it first painted
// with the controls of its tab pages (atContentsPaint runs then, once).
class PaintProbe : public QObject {
public:
  explicit PaintProbe(CTNolraTamberMainImpl* pWindow) : v_window(pWindow) {
    qApp->installEventFilter(this);
  }
  ~PaintProbe() override { qApp->removeEventFilter(this); }
  bool painted = false;
  bool factoryAtPaint = true;
  bool messageFormsAtPaint = true;
  bool contentsAtPaint = true;
  bool contentsPainted = false;
  bool factoryAtContentsPaint = true;
  std::function<void()> atContentsPaint;

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
    auto* w = qobject_cast<QWidget*>(pWatched);
    if (pEvent->type() != QEvent::Paint || !w || w->window() != v_window) return false;
    if (!painted) {
      painted = true;
      factoryAtPaint = CTDbObject::GetDefaultFactory() != nullptr;
      messageFormsAtPaint = TFrm_Logon::Instance() != nullptr;
      contentsAtPaint = v_window->HasTabContents();
    } else if (!contentsPainted && v_window->HasTabContents()) {
      contentsPainted = true;
      factoryAtContentsPaint = CTDbObject::GetDefaultFactory() != nullptr;
      if (atContentsPaint) atContentsPaint();
    }
    return false;
  }

private:
  CTNolraTamberMainImpl* v_window;
};

// Whether the user's data-source entries name szName.
bool HasDataSource(const QString& szName) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.beginGroup(QStringLiteral("ODBC/ODBC.INI"));
  return s.childGroups().contains(szName, Qt::CaseInsensitive);
}

// The user's settings file, as the program reads it.
QString UserSettingsFile() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"))
      .fileName();
}

// A value of a data-source entry (its group found ignoring case), empty without one.
QString DataSourceValue(const QString& szName, const QString& szKey) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.beginGroup(QStringLiteral("ODBC/ODBC.INI"));
  for (const QString& g : s.childGroups())
    if (g.compare(szName, Qt::CaseInsensitive) == 0) return s.value(g + u'/' + szKey).toString();
  return QString();
}

}  // namespace

class TestStartUp : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { CTStartUp::InitializeUnits(); }

  // (First: nothing of the database is registered yet, as in an uninstall run.)
  // Started with "/uninstall" as the only copy: No leaves everything; Yes removes the
  // preferences and the project's data-source entry (the price file's stays), and, without
  // an installation of its own to remove, tells what is left.
  void uninstallAlone() {
    const CTFactory names;
    const QString project = names.GetLogicalName(kDbProject);
    const QString prices = names.GetLogicalName(kDbPricing);
    const QString prefs = QStringLiteral("Hi-Nolra Selection/NolraTamber/Preferences/OU_GROUP");
    {
      QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
      s.setValue(prefs, QStringLiteral("Aster"));
    }
    CTMemDbEngine::CreateMinimalODBCEntry(false, project);
    CTMemDbEngine::CreateMinimalODBCEntry(false, prices);
    CTApplicationUtils::SetParameters(QStringList{QStringLiteral("/uninstall")});
    std::unique_ptr<CTInstanceLock> lock;
    QVERIFY(CTApplicationUtils::AcquireStartupLock(QStringLiteral("NolraTamber"), lock));

    CTScriptedMessagePresenter presenter;
    CTMessagePresenterGuard guard(&presenter);
    const CTInstallInfo info;
    {
      CTStartUp startUp;
      presenter.QueueResult(TBaseMsg::idNo);
      QCOMPARE(startUp.RunUninstall(info), 0);
    }
    QCOMPARE(presenter.ShownBoxes().size(), size_t(1));
    QCOMPARE(presenter.Last().text,
             QStringLiteral("Are you sure you want to uninstall Tamber Selection?"));
    QVERIFY(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"))
                .contains(prefs));
    QVERIFY(HasDataSource(project));

    presenter.Clear();
    {
      CTStartUp startUp;
      presenter.QueueResult(TBaseMsg::idYes);
      QCOMPARE(startUp.RunUninstall(info), 0);
    }
    QVERIFY(!QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"))
                 .contains(prefs));
    QVERIFY(!HasDataSource(project));
    QVERIFY(HasDataSource(prices));
    QCOMPARE(presenter.ShownBoxes().size(), size_t(2));
    // The program itself was not installed by this run's installer: it stays, and says so.
    QCOMPARE(presenter.Last().kind, int(TBaseMsg::mtWarning));

    CTMemDbEngine::DeleteMinimalODBCEntry(false, prices);
    CTApplicationUtils::SetParameters(std::nullopt);
  }

  // Whatever state another run (or a hand) left the settings file in, the program starts on
  // its defaults, and the data-source entries of the project and the price file name their
  // driver again (keeping what else they hold).
  void startsWhateverTheSettingsFileHolds_data() {
    const CTFactory names;
    const QByteArray project = names.GetLogicalName(kDbProject).toUtf8();
    const QByteArray prices = names.GetLogicalName(kDbPricing).toUtf8();
    const QByteArray complete = "ODBC.INI\\" + project + "\\Driver=odbcjt32.dll\nODBC.INI\\" +
                                prices + "\\Driver=odbcjt32.dll\n";
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("dbq");
    QTest::newRow("project entry with a file and no driver")
        << "[ODBC]\nODBC.INI\\" + project + "\\DBQ=/home/a/hall.nolra\n" + "ODBC.INI\\" + prices +
               "\\Driver=odbcjt32.dll\n"
        << QStringLiteral("/home/a/hall.nolra");
    QTest::newRow("price entry with a file and no driver")
        << "[ODBC]\nODBC.INI\\" + project + "\\Driver=odbcjt32.dll\nODBC.INI\\" + prices +
               "\\DBQ=/home/a/prices.kpz\n"
        << QString();
    QTest::newRow("empty driver") << "[ODBC]\nODBC.INI\\" + project + "\\Driver=\nODBC.INI\\" +
                                         project + "\\DBQ=/home/a/hall.nolra\n"
                                  << QStringLiteral("/home/a/hall.nolra");
    QTest::newRow("another driver") << "[ODBC]\nODBC.INI\\" + project + "\\Driver=sqlsrv32.dll\n"
                                    << QString();
    QTest::newRow("a list for the driver")
        << "[ODBC]\nODBC.INI\\" + project + "\\Driver=odbcjt32.dll, odbcjt32.dll\n"
        << QString();
    QTest::newRow("entry spelt in other case, without driver")
        << "[ODBC]\nODBC.INI\\" + project.toUpper() + "\\DBQ=/home/a/hall.nolra\n"
        << QStringLiteral("/home/a/hall.nolra");
    QTest::newRow("lines that do not parse around complete entries")
        << "\x01\x02\xff garbage\n[ODBC\n[ODBC]\n" + complete + "no value here\n"
        << QString();
    static const char garbage[] = "\xfe\xff\x00\x01[[[=\n\x80]]\n\\\n";
    QTest::newRow("nothing but garbage") << QByteArray(garbage, sizeof(garbage) - 1) << QString();
  }
  void startsWhateverTheSettingsFileHolds() {
    QFETCH(QByteArray, file);
    QFETCH(QString, dbq);
    const CTFactory names;
    const QString project = names.GetLogicalName(kDbProject);
    {
      QFile f(UserSettingsFile());
      QVERIFY(QDir().mkpath(QFileInfo(f).absolutePath()));
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(file);
    }
    const CTInstallInfo info;
    {
      CTStartUp startUp;
      QSignalSpy finished(&startUp, &CTStartUp::Finished);
      startUp.Show(info, false);
      QVERIFY(finished.count() == 1 || finished.wait(20000));
      QCOMPARE(finished.at(0).at(0).toBool(), true);
      startUp.OpenFirstProject(QStringList());
      QVERIFY(startUp.Window().Project() != nullptr);
      QVERIFY(startUp.Window().ProjectFileName().isEmpty());
      ClearCatalogCache();
    }
    for (const QString& name : {project, names.GetLogicalName(kDbPricing)})
      QCOMPARE(DataSourceValue(name, QStringLiteral("Driver")), QStringLiteral("odbcjt32.dll"));
    QCOMPARE(DataSourceValue(project, QStringLiteral("DBQ")), dbq);
    QFile::remove(UserSettingsFile());
  }

  void windowPaintsBeforeTheCatalogueLoads() {
    const CTInstallInfo info;
    CTStartUp startUp;
    PaintProbe probe(&startUp.Window());
    QSignalSpy finished(&startUp, &CTStartUp::Finished);
    startUp.Show(info, false);
    QVERIFY(QTest::qWaitFor([&] { return probe.painted; }, 5000));
    QVERIFY(!probe.factoryAtPaint);
    QVERIFY(!probe.messageFormsAtPaint);
    // The first paint shows the frame; the tab pages' controls follow it.
    QVERIFY(!probe.contentsAtPaint);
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
    // The controls painted before the catalogue came.
    QVERIFY(probe.contentsPainted);
    QVERIFY(!probe.factoryAtContentsPaint);
    QVERIFY(startUp.Window().HasTabContents());
    // Away from 120 pixels per inch the window keeps the size it was shown with.
    QVERIFY(qRound(startUp.Window().screen()->logicalDotsPerInch()) != 120);
    QCOMPARE(startUp.Window().minimumSize(), startUp.Window().size());

    // Then the first project, with the catalogue's choices offered.
    startUp.OpenFirstProject(QStringList());
    QVERIFY(startUp.Window().Project() != nullptr);
    QVERIFY(startUp.Window().Cmb_Refrigerant->count() > 0);
    QVERIFY(startUp.Window().Cmb_Refrigerant->currentIndex() >= 0);
    QVERIFY(startUp.Window().Cmb_OUGroup->count() > 0);
    ClearCatalogCache();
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

  // The tab pages' controls exist and are on the screen before the catalogue, but keys and
  // clicks aimed at them are refused until it is connected; then they are taken.
  void tabControlsRefuseInputUntilTheCatalogue() {
    const CTInstallInfo info;
    CTStartUp startUp;
    CTNolraTamberMainImpl& win = startUp.Window();
    // The reports tab in front, so that its controls are on the screen when they come.
    win.Tabs()->setCurrentIndex(CTNolraTamberMainImpl::TabReports);
    PaintProbe probe(&win);
    bool readyThen = true, visibleThen = false, typed = true, clicked = true;
    auto tryInput = [&win](bool& bTyped, bool& bClicked) {
      const QString text = win.Txt_RptProjectName->text();
      QTest::keyClicks(win.Txt_RptProjectName, "abc");
      bTyped = win.Txt_RptProjectName->text() != text;
      const bool wasChecked = win.Chb_RptPiping->isChecked();
      // On its box (the control is as wide as its group).
      QTest::mouseClick(win.Chb_RptPiping, Qt::LeftButton, {},
                        QPoint(5, win.Chb_RptPiping->height() / 2));
      bClicked = win.Chb_RptPiping->isChecked() != wasChecked;
    };
    probe.atContentsPaint = [&] {
      readyThen = startUp.IsReady();
      visibleThen = win.Chb_RptPiping->isVisible();
      tryInput(typed, clicked);
    };
    QSignalSpy finished(&startUp, &CTStartUp::Finished);
    startUp.Show(info, false);
    QVERIFY(finished.wait(20000));
    QVERIFY(probe.contentsPainted);
    QVERIFY(!readyThen);
    QVERIFY(visibleThen);
    QVERIFY(!typed);
    QVERIFY(!clicked);

    QVERIFY(startUp.IsReady());
    win.Tabs()->setCurrentIndex(CTNolraTamberMainImpl::TabReports);
    QVERIFY(QTest::qWaitFor([&] { return win.Chb_RptPiping->isVisible(); }, 5000));
    tryInput(typed, clicked);
    QVERIFY(typed);
    QVERIFY(clicked);
  }
};

TAMBER_QTEST_MAIN(TestStartUp)
#include "qt_startup.moc"
