// Message boxes and the value prompt, through the scripted presenter and on the message form.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "base/BaseMsg.h"
#include "base/ScriptedMessagePresenter.h"
#include "base/widgets/BaseMsgForm.h"

namespace {

// Routes message boxes to a scripted presenter, so no window opens and no test blocks. The guard
// is declared after the presenter and therefore destroyed first, so it lets go of the presenter
// while that still exists.
class BaseMsgBoxes : public ::testing::Test {
protected:
  CTScriptedMessagePresenter presenter;
  CTMessagePresenterGuard guard{&presenter};
};

TEST_F(BaseMsgBoxes, ErrorWarningAndHintBoxes) {
  // The same list is passed by reference to one call and by pointer to the other; both forms fill
  // the parameter into the text.
  const QStringList params{"plant.nolra"};
  TBaseMsg::DisplayError(nullptr, -1, params);
  TBaseMsg::DisplayWarning(nullptr, -2, &params);
  TBaseMsg::DisplayHint(nullptr, -4);
  const auto& shown = presenter.ShownBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].kind, TBaseMsg::mtError);
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_EQ(shown[0].text, "File plant.nolra not found");
  EXPECT_EQ(shown[1].kind, TBaseMsg::mtWarning);
  EXPECT_EQ(shown[1].caption, "Warning");
  EXPECT_EQ(shown[1].text, "Unable to open file plant.nolra");
  EXPECT_EQ(shown[2].kind, TBaseMsg::mtInformation);
  EXPECT_EQ(shown[2].caption, "Information");
  EXPECT_EQ(shown[2].text, "Read-only");
  for (const auto& box : shown) EXPECT_EQ(box.buttons, TBaseMsg::mbOK);
  // Boxes and numbers are recorded in the order of the calls.
  EXPECT_EQ(presenter.ShownNumbers(), (std::vector<int>{-1, -2, -4}));
}

TEST_F(BaseMsgBoxes, BoxWithoutProviderIsStillShownEmpty) {
  // A number that has no text must still produce a box, so that an error is not lost silently.
  TBaseMsg::DisplayError(nullptr, 424242);
  ASSERT_EQ(presenter.ShownBoxes().size(), 1u);
  EXPECT_EQ(presenter.Last().text, "");
}

TEST_F(BaseMsgBoxes, QuestionReturnsResultCodesOneToSevenElseZero) {
  // Only 1 to 7 are valid results; whatever lies outside, such as 8, 11 or -1, is turned into 0,
  // so callers need to handle 0 as no answer.
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4},  {5, 5}, {6, 6},
                                       {7, 7}, {0, 0}, {8, 0}, {-1, 0}, {11, 0}};
  for (const auto& [scripted, expected] : cases) {
    // Each queued result answers one question, so it is queued again on each pass.
    presenter.QueueResult(scripted);
    EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbYesNoCancel), expected)
        << scripted;
  }
  EXPECT_EQ(presenter.Last().kind, TBaseMsg::mtQuestion);
  EXPECT_EQ(presenter.Last().caption, "Confirm");
  EXPECT_EQ(presenter.Last().buttons, TBaseMsg::mbYesNoCancel);
  EXPECT_EQ(presenter.Last().text, "File has changed. Save changes first?");
}

TEST_F(BaseMsgBoxes, QuestionWithParameters) {
  presenter.QueueResult(TBaseMsg::idYes);
  EXPECT_EQ(TBaseMsg::DisplayQuestionEx(nullptr, -11, QStringList{"Tamber"}, TBaseMsg::mbYesNo),
            TBaseMsg::idYes);
  EXPECT_EQ(presenter.Last().text, "Are you sure you want to uninstall Tamber?");
}

// With no scripted answer the presenter prefers Cancel, then No, then OK, so a forgotten script
// does not confirm anything by accident. A default result set explicitly takes precedence over
// that choice, as the last check shows with Yes.
TEST_F(BaseMsgBoxes, UnscriptedBoxesTakeTheSafestButton) {
  EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbYesNoCancel), TBaseMsg::idCancel);
  EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbYesNo), TBaseMsg::idNo);
  EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbOK), TBaseMsg::idOK);
  presenter.SetDefaultResult(TBaseMsg::idYes);
  EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbYesNo), TBaseMsg::idYes);
}

// One button that the standard box cannot carry is enough to rule it out: Yes and No pass, but
// adding Help to them does not. The kind matters as well, since 0 is refused even with a plain OK.
TEST(BaseMsgBoxKinds, StandardBoxOnlyForButtonsItCanCarry) {
  struct Case {
    int kind;
    int buttons;
    bool standard;
  } cases[] = {
      {TBaseMsg::mtError, TBaseMsg::mbOK, true},
      {TBaseMsg::mtWarning, TBaseMsg::mbOK, true},
      {TBaseMsg::mtInformation, TBaseMsg::mbOK, true},
      {TBaseMsg::mtQuestion, TBaseMsg::mbYesNo, true},
      {TBaseMsg::mtQuestion, TBaseMsg::mbYesNoCancel | TBaseMsg::mbOK | TBaseMsg::mbRetry, true},
      {TBaseMsg::mtQuestion, TBaseMsg::mbYesNo | TBaseMsg::mbHelp, false},
      {TBaseMsg::mtQuestion, TBaseMsg::mbYesToAll | TBaseMsg::mbNo, false},
      {TBaseMsg::mtQuestion, TBaseMsg::mbAbort | TBaseMsg::mbRetry | TBaseMsg::mbIgnore, false},
      {0, TBaseMsg::mbOK, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTQtMessagePresenter::UsesStandardBox(c.kind, c.buttons), c.standard)
        << c.kind << " " << c.buttons;
}

// Answers the modal window that the real presenter opens, noting which kind of window it was.
// Gives up (closing whatever is modal) rather than ever leaving a test waiting.
void AnswerModal(QString& seen, int bit, QMessageBox::StandardButton standard, int tries = 200) {
  QTimer::singleShot(5, [&seen, bit, standard, tries] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* form = qobject_cast<TBaseMsgForm*>(w)) {
      seen = "form";
      form->Button(bit)->click();
    } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen = "box";
      box->button(standard)->click();
    } else if (tries > 0) {
      // Reached when no modal window is open yet, or when the open one is of neither known kind;
      // both cases are tried again until the count runs out.
      AnswerModal(seen, bit, standard, tries - 1);
    } else if (w) {
      // Closing the unknown window ends its event loop, so the test fails on its checks instead of
      // hanging.
      w->close();
    }
  });
}

TEST(RealPresenter, StandardBoxOrOwnFormByButtonSet) {
  CTQtMessagePresenter real;
  // The guard installs the real presenter for this test only, so that later tests do not open real
  // windows.
  CTMessagePresenterGuard guard(&real);
  QString seen;
  AnswerModal(seen, TBaseMsg::mbNo, QMessageBox::No);
  EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbYesNo), TBaseMsg::idNo);
  EXPECT_EQ(seen, "box");
  AnswerModal(seen, TBaseMsg::mbYes, QMessageBox::Yes);
  // Adding Help to the same question switches from the standard box to the program's own form,
  // while the result code for a given button stays comparable.
  EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbYesNo | TBaseMsg::mbHelp),
            TBaseMsg::idYes);
  EXPECT_EQ(seen, "form");
  AnswerModal(seen, TBaseMsg::mbOK, QMessageBox::Ok);
  // The string still holds "form" from the step before, so reading "box" afterwards proves that
  // this call opened a window of its own.
  TBaseMsg::DisplayWarning(nullptr, -3, QStringList{"x"});
  EXPECT_EQ(seen, "box");
}

TEST(RealPresenter, ValuePromptOnTheOwnForm) {
  CTQtMessagePresenter real;
  CTMessagePresenterGuard guard(&real);
  // Fires inside the event loop of the modal prompt. There is no retry here: if the form is not
  // the active modal window after 5 ms, a different modal window is closed.
  QTimer::singleShot(5, [] {
    if (auto* form = qobject_cast<TBaseMsgForm*>(QApplication::activeModalWidget())) {
      // The surrounding blanks are there to show that the accepted text comes back trimmed.
      form->Txt_Edit()->setText("  Hall C ");
      form->Button(TBaseMsg::mbOK)->click();
    } else if (QWidget* w = QApplication::activeModalWidget()) {
      w->close();
    }
  });
  QString edited;
  EXPECT_TRUE(
      TBaseMsg::DisplayEditString(nullptr, -9, -4, "", edited, false, false, false, false, false));
  EXPECT_EQ(edited, "Hall C");
}

TEST(BaseMsgForm, ButtonsGiveTheirResultCodes) {
  // Sets the eleven lowest bits, so all eleven buttons of the table exist on the form and can be
  // clicked.
  const int all = 0x7ff;
  // Several buttons share a code: OK, All and Yes to all give 1, Cancel and No to all give 2. A
  // caller that offers two of these together cannot tell them apart by the code.
  struct Case {
    int button;
    int code;
    bool closes;
  } cases[] = {
      {TBaseMsg::mbOK, 1, true},       {TBaseMsg::mbAll, 1, true},
      {TBaseMsg::mbYesToAll, 1, true}, {TBaseMsg::mbCancel, 2, true},
      {TBaseMsg::mbNoToAll, 2, true},  {TBaseMsg::mbAbort, 3, true},
      {TBaseMsg::mbRetry, 4, true},    {TBaseMsg::mbIgnore, 5, true},
      {TBaseMsg::mbYes, 6, true},      {TBaseMsg::mbNo, 7, true},
      {TBaseMsg::mbHelp, 2, false},
  };
  for (const Case& c : cases) {
    // The factory returns a raw pointer that the caller owns. A new form is made for each case
    // because a click closes the form and leaves its code behind.
    std::unique_ptr<TBaseMsgForm> form(
        TBaseMsgForm::CreateMsg(nullptr, all, TBaseMsg::mtQuestion, "Confirm", "Go on?"));
    form->Prepare();
    form->show();
    form->Button(c.button)->click();
    EXPECT_EQ(form->ReturnCode(), c.code) << c.button;
    // Help leaves the form open, so its code 2 is simply the value a form has before any closing
    // button is pressed.
    EXPECT_EQ(form->isVisible(), !c.closes) << c.button;
  }
}

TEST(BaseMsgForm, ShowsOnlyTheButtonsOfTheSetInTheirOrder) {
  // Help is named before Cancel here but appears after it on the form: the order belongs to the
  // form, not to the way the set is written.
  const int set = TBaseMsg::mbYes | TBaseMsg::mbNo | TBaseMsg::mbHelp | TBaseMsg::mbCancel;
  std::unique_ptr<TBaseMsgForm> form(
      TBaseMsgForm::CreateMsg(nullptr, set, TBaseMsg::mtQuestion, "Confirm", "Save the project?"));
  form->Prepare();
  // Child widgets report isVisible() as false until their window is shown, so the list would be
  // empty without this.
  form->show();
  std::vector<QString> visible;
  QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
  // findChildren() does not return the buttons by position, so they are sorted by their x
  // coordinate to get the order the user sees.
  std::sort(buttons.begin(), buttons.end(),
            [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  for (QPushButton* b : buttons)
    if (b->isVisible()) visible.push_back(b->objectName());
  EXPECT_EQ(visible, (std::vector<QString>{"Btn_Yes", "Btn_No", "Btn_Cancel", "Btn_Help"}));
  EXPECT_EQ(form->windowTitle(), "Confirm");
  EXPECT_FALSE(form->Txt_Edit()->isVisible());
  EXPECT_EQ(form->Lines(), QStringList{"Save the project?"});
  EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(BaseMsgForm, LongMessagesAreBrokenIntoLines) {
  QString text;
  // Forty words of nine characters, blank included, make 360 characters, too long for one line.
  for (int i = 0; i < 40; ++i) text += QStringLiteral("capacity ");
  std::unique_ptr<TBaseMsgForm> form(
      TBaseMsgForm::CreateMsg(nullptr, TBaseMsg::mbOK, TBaseMsg::mtError, "Error", text.trimmed()));
  form->Prepare();
  EXPECT_GT(form->Lines().size(), 1);
  // Joining the lines with blanks must give the text back, so breaks fall only between words and
  // nothing is lost or added.
  EXPECT_EQ(form->Lines().join(' '), text.trimmed());
}

// ---- Value prompt ------------------------------------------------------------------------

TEST_F(BaseMsgBoxes, AcceptCheckOfIntegerPrompts) {
  // The errors are listed in the order they are shown. The integer check (-6) and the sign check
  // both run, so one input can raise two errors: "0.0" is not an integer and is also zero. A
  // negative value gives -7 when zero is allowed and -8 when it is not.
  struct Case {
    const char* text;
    bool allowNegative;
    bool allowZero;
    std::vector<int> errors;
  } cases[] =
      {
          {"12", false, false, {}},        {" 12 ", false, false, {}},
          {"1.5", false, false, {-6}},     {"abc", true, true, {-6}},
          {"abc", false, false, {-6, -8}},  // not an integer, and reads as 0
          {"-3", false, false, {-8}},      {"-3", false, true, {-7}},
          {"-3", true, false, {}},         {"0", false, false, {-8}},
          {"0", false, true, {}},          {"0.0", false, false, {-6, -8}},
      };
  for (const Case& c : cases) {
    // Earlier cases leave their boxes in the presenter, so it is emptied to compare the numbers of
    // this case alone.
    presenter.Clear();
    TEditStringRequest req;
    req.numericOnly = req.integerOnly = true;
    req.allowNegative = c.allowNegative;
    req.allowZero = c.allowZero;
    EXPECT_EQ(TBaseMsg::EditAccepts(nullptr, req, QString::fromLatin1(c.text)), c.errors.empty())
        << c.text;
    EXPECT_EQ(presenter.ShownNumbers(), c.errors) << c.text;
    for (const auto& box : presenter.ShownBoxes()) {
      EXPECT_EQ(box.kind, TBaseMsg::mtError);
      // The error text opens with the refused input in trimmed form, so the user sees which value
      // was meant.
      EXPECT_TRUE(box.text.startsWith(QString::fromLatin1(c.text).trimmed() + " is not a valid"))
          << box.text.toStdString();
    }
  }
}

// The check needs both flags. With only one of them set, even "-1.5" or "abc" is accepted and no
// box is shown.
TEST_F(BaseMsgBoxes, OnlyNumericIntegerPromptsAreChecked) {
  TEditStringRequest req;
  req.numericOnly = true;  // a real number
  EXPECT_TRUE(TBaseMsg::EditAccepts(nullptr, req, "-1.5"));
  req.numericOnly = false;
  req.integerOnly = true;
  EXPECT_TRUE(TBaseMsg::EditAccepts(nullptr, req, "abc"));
  EXPECT_TRUE(presenter.ShownBoxes().empty());
}

TEST_F(BaseMsgBoxes, EditStringReturnsTheTrimmedTextOnOK) {
  presenter.QueueEdit("  Hall B  ");
  // Starts with other text to show that both outcomes overwrite it: the trimmed answer on OK, an
  // empty string on cancel.
  QString edited = "old";
  EXPECT_TRUE(TBaseMsg::DisplayEditString(nullptr, -9, -11, "Hall A", edited, false, false, false,
                                          false, false));
  EXPECT_EQ(edited, "Hall B");
  const auto& prompt = presenter.Last();
  EXPECT_EQ(prompt.kind, 0);
  EXPECT_EQ(prompt.caption, "Uninstall");
  EXPECT_EQ(prompt.text, "Are you sure you want to uninstall $1?");  // no parameters given
  EXPECT_EQ(prompt.defaultValue, "Hall A");

  // After a cancel the earlier "Hall B" is gone too, so a caller must look at the return value
  // before using the string.
  presenter.QueueEditCancel();
  EXPECT_FALSE(TBaseMsg::DisplayEditString(nullptr, -9, -11, "Hall A", edited, false, false, false,
                                           false, false));
  EXPECT_EQ(edited, "");
}

TEST_F(BaseMsgBoxes, EditStringWithParametersAndRetries) {
  const QStringList caption{"Tamber"};
  const QStringList msg{"plant"};
  // The comma is cleaned to a decimal point first, which is why the error quotes "1.5" and not
  // "1,5".
  presenter.QueueEdit("1,5");  // refused: not an integer
  presenter.QueueEdit("   ");  // OK disabled: empty
  presenter.QueueEdit("4x");   // typed "4x" shows as "40"
  QString edited;
  // All three queued answers are used up by this single call: the prompt goes on until one is
  // accepted.
  EXPECT_TRUE(TBaseMsg::DisplayEditString(nullptr, -10, &caption, -1, &msg, "", edited, false, true,
                                          true, false, false));
  EXPECT_EQ(edited, "40");
  // -1 is the prompt itself, recorded once in spite of the retries, and -6 is the refusal of
  // "1.5". The blank answer adds nothing, as it never gets as far as the check.
  EXPECT_EQ(presenter.ShownNumbers(), (std::vector<int>{-1, -6}));
  EXPECT_EQ(presenter.ShownBoxes()[0].caption, "Tamber successfully uninstalled");
  EXPECT_EQ(presenter.ShownBoxes()[0].text, "File plant not found");
  EXPECT_EQ(presenter.ShownBoxes()[1].text, "1.5 is not a valid integer number");
  // No answer left: the prompt is cancelled.
  EXPECT_FALSE(
      TBaseMsg::DisplayEditString(nullptr, -10, -1, "", edited, true, false, false, false, false));
}

// Tests the real prompt form but keeps the scripted presenter of its base, so an error raised by
// the form is recorded instead of opening a second modal window.
class BaseMsgPromptForm : public BaseMsgBoxes {
protected:
  std::unique_ptr<TBaseMsgForm> Prompt(const TEditStringRequest& req) {
    std::unique_ptr<TBaseMsgForm> form(TBaseMsgForm::CreateEdit(nullptr, req));
    // Prepared but not shown, so tests that need visibility have to call show() themselves.
    form->Prepare();
    return form;
  }
};

TEST_F(BaseMsgPromptForm, ShowsCaptionDefaultAndEnablesOKForNonEmptyText) {
  TEditStringRequest req;
  req.caption = "Rename";
  req.text = "New name of the system";
  req.defaultValue = "";
  auto form = Prompt(req);
  EXPECT_EQ(form->windowTitle(), "Rename");
  // isHidden() is used because the form is not on screen: isVisible() would be false for each
  // widget, wanted or not.
  EXPECT_FALSE(form->Txt_Edit()->isHidden());
  EXPECT_FALSE(form->Button(TBaseMsg::mbOK)->isHidden());
  EXPECT_FALSE(form->Button(TBaseMsg::mbCancel)->isHidden());
  EXPECT_TRUE(form->Button(TBaseMsg::mbYes)->isHidden());
  EXPECT_FALSE(form->Button(TBaseMsg::mbOK)->isEnabled());
  // Blanks alone do not enable OK, since the text is trimmed and would come back empty.
  QTest::keyClicks(form->Txt_Edit(), "  ");
  EXPECT_FALSE(form->Button(TBaseMsg::mbOK)->isEnabled());
  QTest::keyClicks(form->Txt_Edit(), "B");
  EXPECT_TRUE(form->Button(TBaseMsg::mbOK)->isEnabled());

  req.allowEmpty = true;
  req.defaultValue = "System 1";
  auto empty = Prompt(req);
  EXPECT_EQ(empty->Txt_Edit()->text(), "System 1");
  // With allowEmpty set, clearing the default text leaves OK enabled.
  empty->Txt_Edit()->clear();
  EXPECT_TRUE(empty->Button(TBaseMsg::mbOK)->isEnabled());
}

TEST_F(BaseMsgPromptForm, NumericPromptCleansTypingAndKeepsTheCaret) {
  TEditStringRequest req;
  req.numericOnly = true;
  auto form = Prompt(req);
  QLineEdit* edit = form->Txt_Edit();
  // The letter becomes 0, the comma the decimal separator, and the second separator becomes 0 as
  // well: "10.50".
  QTest::keyClicks(edit, "1a,5.");
  EXPECT_EQ(edit->text(), "10.50");
  edit->setCursorPosition(1);
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(edit->text(), "100.50");
  // The caret stays behind the inserted 0, so typing in the middle of a number can go on there.
  EXPECT_EQ(edit->cursorPosition(), 2);
}

TEST_F(BaseMsgPromptForm, RefusedValueKeepsThePromptOpen) {
  TEditStringRequest req;
  req.numericOnly = req.integerOnly = true;
  req.defaultValue = "0";
  auto form = Prompt(req);
  form->show();
  // Zero is not allowed by this request, so OK reports -8 and the form keeps its initial code 2.
  form->Button(TBaseMsg::mbOK)->click();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->ReturnCode(), 2);
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-8});

  form->Txt_Edit()->setText("25");
  form->Button(TBaseMsg::mbOK)->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->ReturnCode(), 1);
  // The list still has one entry: accepting 25 raised no further error, and the earlier one was
  // not repeated.
  EXPECT_EQ(presenter.ShownNumbers(), std::vector<int>{-8});
}

}  // namespace
