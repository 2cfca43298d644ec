// The terms of use and the run count: the accept choice, the return codes, the placeholders
// and the first run of each program and catalogue version.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTextBrowser>

#include "ui/DialogRunner.h"
#include "ui/Disclaimer.h"
#include "ui/MainWindow.h"
#include "ui/StartupActions.h"

namespace {

void ClearProgramSettings() {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
  s.remove(CTStartupActions::ProgramRoot());
  s.sync();
}

// What the user does in the terms dialog.
enum class EUser { Accept, Decline, CloseWithoutChoice, CloseAfterAccept };

int Play(TBasicDialog& dlg, EUser user) {
  auto& terms = dynamic_cast<TFrm_Disclaimer&>(dlg);
  switch (user) {
    case EUser::Accept:
      terms.Rbn_Accept->setChecked(true);
      terms.Btn_OK->click();
      break;
    case EUser::Decline:
      terms.Rbn_NotAccept->setChecked(true);
      terms.Btn_OK->click();
      break;
    case EUser::CloseWithoutChoice:
      terms.reject();
      break;
    case EUser::CloseAfterAccept:
      terms.Rbn_Accept->setChecked(true);
      terms.reject();
      break;
  }
  return terms.ReturnCode();
}

}  // namespace

TEST(Terms, TheAcceptChoiceGatesContinueAndGivesTheCodes) {
  const struct {
    EUser user;
    int code;
  } cases[] = {{EUser::Accept, 1},
               {EUser::Decline, 2},
               {EUser::CloseWithoutChoice, 2},
               {EUser::CloseAfterAccept, 1}};
  for (const auto& c : cases) {
    TFrm_Disclaimer dlg(nullptr, true, QStringLiteral("Tamber Selection"));
    dlg.Prepare();
    EXPECT_EQ(dlg.Btn_OK->text(), QStringLiteral("Continue"));
    EXPECT_FALSE(dlg.Btn_OK->isEnabled());
    EXPECT_EQ(Play(dlg, c.user), c.code) << int(c.user);
  }
  TFrm_Disclaimer reading(nullptr, false, QStringLiteral("Tamber Selection"));
  reading.Prepare();
  EXPECT_TRUE(reading.Btn_OK->isEnabled());
  EXPECT_EQ(reading.Btn_OK->text(), QStringLiteral("OK"));
  EXPECT_TRUE(reading.Rbn_Accept->isHidden());
  reading.reject();
  EXPECT_EQ(reading.ReturnCode(), 1);
}

TEST(Terms, PlaceholdersTakeTheTextsAndTheSettings) {
  ClearProgramSettings();
  {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
    s.setValue(TFrm_Disclaimer::SettingsGroup() + QStringLiteral("/Email"),
               QStringLiteral("terms@maker.example"));
  }
  TFrm_Disclaimer dlg(nullptr, true, QStringLiteral("Prog"), QString(), QStringLiteral("Short"),
                      QStringLiteral("Long Name"), QStringLiteral("Country"),
                      QStringLiteral("City"));
  dlg.Prepare();
  const QString text = dlg.DisplayedText();
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(text.contains(QStringLiteral("$%1").arg(i))) << i;
  EXPECT_TRUE(text.startsWith(QStringLiteral("Prog - Accept to launch the software.")));
  EXPECT_TRUE(text.contains(
      QStringLiteral("between you and Long Name ('Short') about the use of the Prog software")));
  EXPECT_TRUE(text.contains(QStringLiteral("terms@maker.example")));
  EXPECT_TRUE(text.contains(
      QStringLiteral("the law of Country; disputes are brought before the courts of City")));
  EXPECT_TRUE(text.contains(QStringLiteral("Contact information")));
  ClearProgramSettings();
}

TEST(RunCount, TermsOnTheFirstRunOfEachVersionOnly) {
  ClearProgramSettings();
  const QString root = CTStartupActions::ProgramRoot();
  int shown = 0;
  EUser next = EUser::Decline;
  CTDialogRunnerGuard runner([&](TBasicDialog& dlg) {
    ++shown;
    return Play(dlg, next);
  });
  CTNolraTamberMainImpl win;
  const QString id = CTNolraTamberMainImpl::RunCountID();

  // Declined: the program ends, and the next start asks again.
  EXPECT_FALSE(win.RunStartupActions(false));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, id), 0);

  next = EUser::Accept;
  EXPECT_TRUE(win.RunStartupActions(false));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, id), 1);

  // The second start of the same version: no terms.
  EXPECT_TRUE(win.RunStartupActions(false));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, id), 2);
  // The id compares ignoring case.
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, id.toUpper()), 2);

  // A later run with a file on the command line is counted as any other.
  EXPECT_TRUE(win.RunStartupActions(true));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, id), 3);
  ClearProgramSettings();
}

// A first run that opens a file from the command line (or has no terms to show) does not
// show the terms and is not counted: the next run without arguments shows them.
TEST(RunCount, AFirstRunWithoutTheTermsLeavesThemForTheNextRun) {
  ClearProgramSettings();
  const QString root = CTStartupActions::ProgramRoot();
  int shown = 0;
  CTDialogRunnerGuard runner([&](TBasicDialog& dlg) {
    ++shown;
    return Play(dlg, EUser::Accept);
  });
  CTNolraTamberMainImpl win;
  const QString id = CTNolraTamberMainImpl::RunCountID();

  EXPECT_TRUE(win.RunStartupActions(true));
  EXPECT_TRUE(CTStartupActions::ApplicationStartupActions(nullptr, QString(), {}, root, id, false));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, id), 0);

  EXPECT_TRUE(win.RunStartupActions(false));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, id), 1);

  // Another program or catalogue version starts again, with the terms.
  const QString other = id + QStringLiteral("b");
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, other), 0);
  EXPECT_TRUE(CTStartupActions::ApplicationStartupActions(
      nullptr, QString(), [&](QWidget*) { return ++shown > 0; }, root, other, false));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, other), 1);
  EXPECT_EQ(CTStartupActions::GetUsageCount(root, id), 0);
  ClearProgramSettings();
}
