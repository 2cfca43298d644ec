/*
 * Exercises a control that keeps a value in its storage unit while showing and reading it in the
 * unit in effect for its quantity. Each test starts from a fresh active window with temperatures
 * in °F, because focus changes trigger the cleaning and the change event. Values set by code,
 * typed text and unit switches all pass through the same edit box, and a signal spy or counter
 * tells which of them fire OnChange. The unit tables and the default locale are global, so they
 * are reset around the tests.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "base/BaseMsg.h"
#include "base/widgets/DimValue.h"
#include "base/Units.h"
#include "tests/support/WidgetTestMain.h"

// A number text with the decimal separator the program writes.
static QString num(const char* text) {
  return QString::fromLatin1(text).replace(QLatin1Char('.'), TBaseMsg::DecimalSeparator());
}

// A dialog-like window with a temperature control and a second field to move the focus to.
class DimValueTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window;
  // Both pointers are owned by the window through Qt's parent link and dangle once it is reset.
  CTDimValue* control = nullptr;
  QLineEdit* other = nullptr;

  void focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    // Focus arrives through the event loop, so the check polls instead of testing once.
    QTRY_VERIFY(w->hasFocus());
  }

private slots:
  void init() {
    QLocale::setDefault(QLocale::c());
    TU_Form::CleanupUnits();
    TU_Form::InitializeUnits();
    // Set before the control is created, so the control starts out in °F.
    TU_Form::SetNewIndex(U_Temperature, 1, false);  // °F in effect
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    control = new CTDimValue(window.get());
    control->SetCaptionTitle("Outdoor");
    control->SetUnitID(U_Temperature);
    other = new QLineEdit(window.get());
    layout->addWidget(control);
    layout->addWidget(other);
    window->show();
    window->activateWindow();
    // Keyboard focus needs an active window; without this wait the focus-dependent tests could
    // fail at random.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  void cleanup() {
    window.reset();
    QLocale::setDefault(QLocale::c());
  }

  void showsStoredValueInTheUnitInEffect() {
    QCOMPARE(control->UnitLabel()->text(), QString("°F"));
    QCOMPARE(control->GetDimID(), 1);
    control->SetValue(20);
    QCOMPARE(control->EditField()->text(), num("68.0"));
    QCOMPARE(control->GetValueDisplayed(), 68.0);
    QCOMPARE(control->GetValue(), 20.0);

    // Typed text reads with either decimal separator whatever the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 68 °F is (68 - 32) / 1.8 = 20 °C, so both spellings must give the same stored value.
    for (const char* typed : {"68,0", "68.0"}) {
      control->EditField()->setText(typed);
      QCOMPARE(control->GetValue(), 20.0);
    }
  }

  void typedTextIsReadBackIntoTheStorageUnit() {
    QSignalSpy changes(control, &CTDimValue::OnChange);
    // Fills the box without an event, so the spy counts only what the typing causes.
    control->SetValueNoCallback(20);
    focus(control->EditField());
    control->EditField()->selectAll();
    // Typing replaces the selected "68.0"; 50 °F is stored as (50 - 32) / 1.8 = 10 °C.
    QTest::keyClicks(control->EditField(), "50");
    QVERIFY(control->GetModified());
    focus(other);  // leaving the box
    QCOMPARE(changes.count(), 1);
    QCOMPARE(control->GetValue(), 10.0);
    QCOMPARE(control->GetValueDisplayed(), 50.0);
    QCOMPARE(control->EditField()->text(), num("50.0"));
    QVERIFY(control->GetModified());  // the control's own rewrite keeps the user's mark

    // The quantity's unit switched back to °C: relabel and re-show, no change event.
    TU_Form::SetNewIndex(U_Temperature, 0, true);
    QCOMPARE(control->EditField()->text(), num("10.0"));
    QCOMPARE(control->UnitLabel()->text(), QString("°C"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(control->GetValue(), 10.0);

    // A decimal comma reads as well; unparsable text reads as 0.
    control->EditField()->setText("1,5");
    // The unit is °C by now, so the typed number is the stored number with no conversion.
    QCOMPARE(control->GetValue(), 1.5);
    control->EditField()->setText("");
    QCOMPARE(control->GetValue(), 0.0);
  }

  void typingIsCleanedKeepingTheCaret() {
    focus(control->EditField());
    control->EditField()->clear();
    // A character that cannot belong to a number becomes 0 and the comma becomes the decimal
    // separator: "1", "0", ".", "5".
    QTest::keyClicks(control->EditField(), "1a,5");
    QCOMPARE(control->EditField()->text(), num("10.5"));
    QCOMPARE(control->EditField()->cursorPosition(), 4);
    control->EditField()->setCursorPosition(1);
    // With the caret after the "1", the "x" is inserted there as 0 and the caret moves on by one,
    // not to the end of the text.
    QTest::keyClicks(control->EditField(), "x");
    QCOMPARE(control->EditField()->text(), num("100.5"));
    QCOMPARE(control->EditField()->cursorPosition(), 2);
    // Text written by the program while the box has no focus is left alone.
    focus(other);
    control->EditField()->setText("abc");
    QCOMPARE(control->EditField()->text(), QString("abc"));
  }

  void changeEventFiresBeforeTheBoxIsWritten() {
    control->SetValueNoCallback(0);
    QString textSeen;
    int fired = 0;
    // The handler records the box text at the moment of the event, which shows the order of event
    // and rewrite.
    const auto connection = connect(control, &CTDimValue::OnChange, this, [&] {
      ++fired;
      textSeen = control->EditField()->text();
    });
    control->SetValueNoCallback(20);
    QCOMPARE(fired, 0);
    QCOMPARE(control->EditField()->text(), num("68.0"));
    control->SetValue(30);
    QCOMPARE(fired, 1);
    // At the event the box still holds the 68.0 of the old value 20; only afterwards does it
    // become 86.0 for 30. A handler that needs the new value must not take it from the box text.
    QCOMPARE(textSeen, num("68.0"));
    QCOMPARE(control->EditField()->text(), num("86.0"));
    // Showing another unit directly re-shows the value and fires the event.
    control->SetDimID(0);
    QCOMPARE(fired, 2);
    QCOMPARE(control->EditField()->text(), num("30.0"));
    disconnect(connection);
  }

  void rebindingFollowsTheNewQuantityOnly() {
    control->SetUnitID(U_Length);
    QCOMPARE(control->UnitLabel()->text(), QString("m"));
    control->SetValue(1.23456);
    // Lengths show three decimals here, so 1.23456 is rounded to 1.235.
    QCOMPARE(control->EditField()->text(), num("1.235"));
    QSignalSpy changes(control, &CTDimValue::OnChange);
    TU_Form::SetNewIndex(U_Temperature, 0, true);  // no longer bound to temperatures
    QCOMPARE(control->UnitLabel()->text(), QString("m"));
    QCOMPARE(changes.count(), 0);

    // A control that is gone is no longer notified.
    delete control;
    // Deleting the child takes it out of the window's child list, so resetting the window later
    // does not delete it twice.
    control = nullptr;
    TU_Form::SetNewIndex(U_Length, 0, true);
  }

  void closingTheWindowIsNoExit() {
    focus(control->EditField());
    QTest::keyClicks(control->EditField(), "5");
    QObject watcher;
    int fired = 0;
    connect(control, &CTDimValue::OnChange, &watcher, [&] { ++fired; });
    // The box still has the focus and unsaved typing when it is destroyed; this must not count as
    // leaving the box.
    window.reset();
    control = nullptr;
    QCOMPARE(fired, 0);
  }

  void layoutPlacesTheParts() {
    auto* dv = new CTDimValue(window.get());
    QCOMPARE(dv->GetCaptionTitle(), QString("A title"));
    QCOMPARE(dv->UnitLabel()->text(), QString("Unit"));
    // Each part starts where the previous one ends plus the spacing: the unit label at 90 + 4 =
    // 94, the edit box at 94 + 50 + 4 = 148, and 72 for the box makes 220.
    QCOMPARE(dv->UnitLabel()->geometry().left(), 94);
    QCOMPARE(dv->EditField()->geometry().left(), 148);
    QCOMPARE(dv->width(), 220);
    dv->SetWidthTitle(100);
    dv->SetWidthSpacing(6);
    dv->SetWidthEdit(60);
    QCOMPARE(dv->UnitLabel()->geometry().left(), 106);
    QCOMPARE(dv->EditField()->geometry().left(), 162);
    // With the new sizes the label starts at 100 + 6 = 106, the box at 106 + 50 + 6 = 162, and the
    // width is 162 + 60 = 222.
    QCOMPARE(dv->width(), 222);
    QVERIFY(dv->height() >= dv->EditField()->geometry().bottom());
    dv->setEnabled(false);
    QVERIFY(!dv->EditField()->isEnabled());
  }
};

TAMBER_QTEST_MAIN(DimValueTest)
#include "qt_dimvalue.moc"
