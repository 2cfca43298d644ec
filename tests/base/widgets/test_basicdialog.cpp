// Dialog base, bottom panel, dialog helpers and the progress window.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

#include "base/BaseMsg.h"
#include "base/widgets/BasicDialog.h"
#include "base/widgets/BottomPanel.h"
#include "base/widgets/BusyForm.h"

namespace {

// A dialog that notes its steps and accepts only when told to.
class StepDialog : public TBasicDialog {
public:
  // Without a log the dialog takes the same steps silently, so most tests leave it out.
  explicit StepDialog(bool bReadOnly = false, QStringList* pLog = nullptr)
      : TBasicDialog(nullptr, bReadOnly), log(pLog) {
    setWindowTitle("Project");
    auto* layout = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    // The part before the bar is the short hint; the part after it is what the bottom panel shows.
    edit->setToolTip("Name|Name of the project");
    layout->addWidget(edit);
    panel = new TFraBottomPanelExt(this, this);
    layout->addWidget(panel);
    panel->WatchControl(edit);
  }
  bool accepts = true;
  QStringList* log;
  QLineEdit* edit;
  TFraBottomPanelExt* panel;

protected:
  // Logs on both sides of the base call. That "after" lands between the two entries shows that the
  // base class calls AfterInitDialog() from within InitDialog(), so an override that skips the
  // base call loses that step.
  void InitDialog() override {
    if (log) log->append("init");
    TBasicDialog::InitDialog();
    if (log) log->append("init done");
  }
  bool CanAccept() override {
    if (log) log->append("accept?");
    return accepts;
  }
  void AfterInitDialog() override {
    if (log) log->append("after");
  }
};

class BasicDialog : public ::testing::Test {
protected:
  // The hook is static and may hold references to a test's local log, so it has to be removed
  // before the next test loads a dialog.
  void TearDown() override { TBasicDialog::SetLoadedHook({}); }
};

TEST_F(BasicDialog, LoadingStepsRunOnceInOrderAfterConstruction) {
  QStringList log;
  TBasicDialog::SetLoadedHook([&log](QWidget* form) { log.append("hook " + form->windowTitle()); });
  StepDialog dlg(false, &log);
  // Nothing may run during construction: a virtual call from a base constructor would not reach
  // the overrides of StepDialog.
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(dlg.ReturnCode(), 2);
  dlg.Prepare();
  // The hook comes first, so it sees the form before InitDialog() has filled it.
  EXPECT_EQ(log, (QStringList{"hook Project", "init", "after", "init done"}));
  dlg.Prepare();
  dlg.show();
  // Neither a second Prepare() nor the first show repeats the steps; the log stays at four
  // entries.
  EXPECT_EQ(log.size(), 4);

  // A dialog shown without Prepare is prepared by its first show.
  QStringList shownLog;
  StepDialog shown(false, &shownLog);
  shown.show();
  EXPECT_EQ(shownLog, (QStringList{"init", "after", "init done"}));
}

TEST_F(BasicDialog, ReturnCodes) {
  QStringList log;
  StepDialog refusing(false, &log);
  // CanAccept() is asked on OK, and a false answer keeps the window open with its code at 2.
  refusing.accepts = false;
  refusing.show();
  refusing.Btn_OKClick();
  EXPECT_TRUE(refusing.isVisible());
  EXPECT_EQ(refusing.ReturnCode(), 2);
  EXPECT_TRUE(log.contains("accept?"));
  refusing.reject();  // closing otherwise keeps 2
  EXPECT_FALSE(refusing.isVisible());
  EXPECT_EQ(refusing.ReturnCode(), 2);

  StepDialog ok;
  ok.show();
  ok.panel->Btn_OK()->click();
  EXPECT_FALSE(ok.isVisible());
  EXPECT_EQ(ok.ReturnCode(), 1);

  StepDialog cancelled;
  cancelled.show();
  cancelled.panel->Btn_Cancel()->click();
  EXPECT_EQ(cancelled.ReturnCode(), 2);

  StepDialog other;
  other.show();
  // Closes with a code chosen by the caller, for dialogs that have more outcomes than OK and
  // Cancel.
  other.DoCloseWindow(5);
  EXPECT_EQ(other.ReturnCode(), 5);
}

TEST_F(BasicDialog, ExecuteRunsModallyAndReturnsTheCode) {
  StepDialog dlg;
  // Execute() blocks in its own event loop, so the click is scheduled beforehand and runs once
  // that loop has started. The dialog is the timer's context, so the lambda cannot run after it is
  // destroyed.
  QTimer::singleShot(0, &dlg, [&dlg] { dlg.Btn_OKClick(); });
  EXPECT_EQ(dlg.Execute(), 1);
  EXPECT_TRUE(dlg.IsPrepared());

  StepDialog refusing;
  refusing.accepts = false;
  // A refused OK alone would leave Execute() waiting for ever, so Cancel follows to end it with 2.
  QTimer::singleShot(0, &refusing, [&refusing] {
    refusing.Btn_OKClick();  // refused: stays open
    refusing.Btn_CancelClick();
  });
  EXPECT_EQ(refusing.Execute(), 2);
}

TEST_F(BasicDialog, ReadOnlyDialogShowsCaptionSuffixAndOnlyClose) {
  StepDialog dlg(true);
  dlg.Prepare();
  EXPECT_EQ(dlg.windowTitle(), "Project (Read-only)");
  EXPECT_TRUE(dlg.panel->Btn_Cancel()->isHidden());
  // The Cancel button is only hidden in a read-only dialog; it still exists and can be asked for.
  EXPECT_EQ(dlg.CancelButton(), dlg.panel->Btn_Cancel());
  EXPECT_EQ(dlg.panel->Btn_OK()->text(), "&Close");
  EXPECT_EQ(dlg.panel->Btn_OK()->toolTip(), "Close the window");

  StepDialog editable(false);
  editable.Prepare();
  EXPECT_EQ(editable.windowTitle(), "Project");
  EXPECT_FALSE(editable.panel->Btn_Cancel()->isHidden());
  EXPECT_EQ(editable.panel->Btn_OK()->text(), "&OK");
}

TEST_F(BasicDialog, BottomPanelShowsHintsOfEnteredControls) {
  StepDialog dlg;
  CTStatusBar* bar = dlg.panel->Ctl_StatusBar();
  // Sending the event directly tests the panel's filter without a shown window or real keyboard
  // focus.
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(dlg.edit, &focus);
  EXPECT_EQ(bar->SimpleText(), "Name of the project");

  // The mouse shows hints too once the dialog is loaded.
  bar->SetSimpleText(QString());
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(dlg.edit, &enter);
  // Before loading, entering with the mouse is ignored, while the focus event above already
  // worked.
  EXPECT_EQ(bar->SimpleText(), "");
  dlg.Prepare();
  QApplication::sendEvent(dlg.edit, &enter);
  EXPECT_EQ(bar->SimpleText(), "Name of the project");

  // A form with an empty hint changes nothing; anything that is no control clears the text.
  TFraBottomPanelExt::DoGlobalOnEnter(&dlg, bar, 0);
  EXPECT_EQ(bar->SimpleText(), "Name of the project");
  QObject plain;
  TFraBottomPanelExt::GlobalOnEnterForForm(&dlg, &plain);
  EXPECT_EQ(bar->SimpleText(), "");

  // With panels the hint goes to the hint panel; an index beyond the panels does nothing.
  QLabel* first = bar->AddPanel(50);
  QLabel* second = bar->AddPanel(0);
  // Indices count from 0, so 1 is the second panel, and the 2 used below lies just past the end.
  dlg.panel->SetHintPanelIndex(1);
  dlg.panel->GlobalOnEnter(dlg.edit);
  EXPECT_EQ(second->text(), "Name of the project");
  EXPECT_EQ(first->text(), "");
  TFraBottomPanelExt::SetHintText("lost", bar, 2);
  EXPECT_EQ(first->text(), "");
  EXPECT_EQ(second->text(), "Name of the project");
}

TEST_F(BasicDialog, UIAdjustmentsReplaceArialByTheSystemFont) {
  // The setting is static, so it is saved here and restored on the last line for the tests that
  // follow.
  const int saved = TBasicDialog::UIAdjustments();
  TBasicDialog::SetUIAdjustments(-9);
  QWidget form;
  auto* label = new QLabel("x", &form);
  QFont arial("Arial");
  arial.setPointSize(30);
  label->setFont(arial);
  auto* other = new QLabel("y", &form);
  QFont courier("Courier");
  other->setFont(courier);
  TBasicDialog::DoUIAdjustments(&form);
  EXPECT_EQ(label->font().family(), QApplication::font().family());
  // Only the family is replaced. The point size of the label survives, and a font other than Arial
  // is not touched.
  EXPECT_EQ(label->font().pointSize(), 30);
  EXPECT_EQ(other->font().family(), courier.family());
  TBasicDialog::SetUIAdjustments(saved);
}

TEST(DialogHelpers, NumericFieldIsCleanedWhileTyping) {
  QLineEdit edit;
  // Attaches the cleaning to the field: typing "2,5k" turns the comma into the separator and the
  // letter into 0, giving "2.50".
  TBasicDialog::NrFieldChange(&edit);
  QTest::keyClicks(&edit, "2,5k");
  EXPECT_EQ(edit.text(), "2.50");
  edit.setText("abc");  // set by the program, not typed: left alone
  EXPECT_EQ(edit.text(), "abc");
}

TEST(DialogHelpers, ListBoxMovesKeepDataAndReverseSelectedItems) {
  QListWidget from, to;
  from.setSelectionMode(QAbstractItemView::MultiSelection);
  for (int i = 0; i < 4; ++i) {
    auto* item = new QListWidgetItem(QString("item %1").arg(i), &from);
    // The user data travels with its item, so code that identifies entries by it keeps working
    // after a move.
    item->setData(Qt::UserRole, i);
  }
  from.item(0)->setSelected(true);
  from.item(2)->setSelected(true);
  TBasicDialog::MoveSelLbxItems(&from, &to);
  ASSERT_EQ(to.count(), 2);
  // Selected items arrive in reverse: items 0 and 2 become 2 and 0. Moving all items, tested
  // below, keeps the order 1, 3.
  EXPECT_EQ(to.item(0)->text(), "item 2");
  EXPECT_EQ(to.item(1)->data(Qt::UserRole).toInt(), 0);
  EXPECT_EQ(from.count(), 2);
  TBasicDialog::MoveAllLbxItems(&from, &to);
  EXPECT_EQ(from.count(), 0);
  EXPECT_EQ(to.item(2)->text(), "item 1");
  EXPECT_EQ(to.item(3)->text(), "item 3");
}

TEST(DialogHelpers, ListViewMovesSelectedItemsInOrder) {
  QTreeWidget from, to;
  from.setColumnCount(2);
  to.setColumnCount(2);
  to.header()->setStretchLastSection(false);
  from.setSelectionMode(QAbstractItemView::MultiSelection);
  for (int i = 0; i < 3; ++i) {
    auto* item = new QTreeWidgetItem(&from, QStringList{QString("unit %1").arg(i), "kW"});
    // Text in both columns, user data and check state must all survive the move; unlike in the
    // list box, the order is kept too.
    item->setData(0, Qt::UserRole, i * 10);
    item->setCheckState(0, i == 2 ? Qt::Checked : Qt::Unchecked);
  }
  from.topLevelItem(1)->setSelected(true);
  from.topLevelItem(2)->setSelected(true);
  TBasicDialog::MoveSelLvwItems(&from, &to);
  ASSERT_EQ(to.topLevelItemCount(), 2);
  EXPECT_EQ(to.topLevelItem(0)->text(0), "unit 1");
  EXPECT_EQ(to.topLevelItem(1)->text(1), "kW");
  EXPECT_EQ(to.topLevelItem(1)->data(0, Qt::UserRole).toInt(), 20);
  EXPECT_EQ(to.topLevelItem(1)->checkState(0), Qt::Checked);
  ASSERT_EQ(from.topLevelItemCount(), 1);
  EXPECT_EQ(from.topLevelItem(0)->text(0), "unit 0");

  TBasicDialog::CalculateListColumnWidths(&to, 0);
  // The width of one "W" is the least padding expected beside the longest text when the width is
  // 0; any other width, like 40, is taken as it is.
  const int p = to.fontMetrics().horizontalAdvance(u'W');
  EXPECT_GE(to.columnWidth(0), to.fontMetrics().horizontalAdvance("unit 1") + p);
  TBasicDialog::CalculateListColumnWidths(&to, 40);
  EXPECT_EQ(to.columnWidth(0), 40);
}

TEST(DialogHelpers, SafeFocusBringsTheTabSheetToTheFront) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* tabs = new QTabWidget(&form);
  layout->addWidget(tabs);
  auto* first = new QWidget;
  auto* second = new QWidget;
  // The field sits on the tab that is not in front, so it cannot take the focus until its sheet is
  // brought forward.
  auto* edit = new QLineEdit(second);
  tabs->addTab(first, "General");
  tabs->addTab(second, "Piping");
  // Nothing happens while the form is not shown.
  TBasicDialog::SafeFocusControl(edit);
  EXPECT_EQ(tabs->currentIndex(), 0);
  form.show();
  TBasicDialog::SafeFocusControl(edit);
  EXPECT_EQ(tabs->currentIndex(), 1);
  // A hidden tab gives up.
  tabs->setCurrentIndex(0);
  tabs->setTabVisible(1, false);
  TBasicDialog::SafeFocusControl(edit);
  EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST(DialogHelpers, ShowInMemoSizesToTheLinesUpToTheMaximum) {
  QPlainTextEdit memo;
  TBasicDialog::ShowInMemo("one", &memo, 2);
  // Heights depend on the font, so they are compared with each other and not with fixed numbers.
  const int oneLine = memo.height();
  TBasicDialog::ShowInMemo("one\ntwo", &memo, 2);
  const int twoLines = memo.height();
  EXPECT_GT(twoLines, oneLine);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  TBasicDialog::ShowInMemo("one\ntwo\nthree", &memo, 2);
  // A third line exceeds the maximum of two: the height stops growing, the scroll bar is allowed,
  // and the whole text remains in the memo.
  EXPECT_EQ(memo.height(), twoLines);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(memo.toPlainText(), "one\ntwo\nthree");
}

TEST(ProgressWindow, StepsAndPercentage) {
  TFrm_Busy busy;
  busy.Prepare();
  EXPECT_EQ(busy.windowTitle(), "Progress");
  EXPECT_EQ(busy.Total(), 100);
  busy.SetTotalActions(4);
  EXPECT_EQ(busy.Total(), 4);
  busy.IncActionNr();
  EXPECT_EQ(busy.PercentageText(), "25%");
  // A total of 0 is ignored, whereas a positive total also sets the step back to 0, as the call
  // with 3 shows.
  busy.SetTotalActions(0);  // keeps the total and the step
  EXPECT_EQ(busy.Total(), 4);
  EXPECT_EQ(busy.ActionNr(), 1);
  busy.SetTotalActions(3);
  EXPECT_EQ(busy.ActionNr(), 0);
  busy.IncActionNr();
  // One of three is 33.3 percent, cut down to 33.
  EXPECT_EQ(busy.PercentageText(), "33%");
  // Six steps in all are counted against a total of 3; the number stops at the total, so the
  // percentage never passes 100.
  for (int i = 0; i < 5; ++i) busy.IncActionNr();
  EXPECT_EQ(busy.ActionNr(), 3);
  EXPECT_EQ(busy.PercentageText(), "100%");
  busy.SetActionString("Sizing pipes");
  EXPECT_EQ(busy.Txt_Msg()->toPlainText(), "Sizing pipes");
}

TEST(ProgressWindow, PercentageOfLargeCounts) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // 30,000,000 * 100 is 3,000,000,000, beyond the int limit of 2,147,483,647, so the product needs
  // a wider type.
  EXPECT_EQ(TFrm_Busy::PercentOf(30'000'000, 60'000'000), 50);
  // The result is cut, not rounded, so 100 appears only when the last step is done.
  EXPECT_EQ(TFrm_Busy::PercentOf(kMax - 1, kMax), 99);
  EXPECT_EQ(TFrm_Busy::PercentOf(kMax, kMax), 100);
  // A total of 0 gives 0 instead of a division by zero.
  EXPECT_EQ(TFrm_Busy::PercentOf(5, 0), 0);
}

}  // namespace
