// Message texts: the service's own messages, providers and their ranges, parameters.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include "base/BaseMsg.h"
#include "base/MessagePresenter.h"

namespace {

// A provider whose text is "<prefix><number>", or a fixed text.
MM_ObtainStringFunc Provider(const QString& prefix) {
  return [prefix](int nr, QString& text) { text = prefix + QString::number(nr); };
}
MM_ObtainStringFunc Fixed(const QString& fixed) {
  return [fixed](int, QString& text) { text = fixed; };
}

TEST(BaseMsgText, OwnMessagesHaveTheirExactTexts) {
  const std::pair<int, const char*> expected[] = {
      {-1, "File $1 not found"},
      {-2, "Unable to open file $1"},
      {-3, "Unable to create file $1"},
      {-4, "Read-only"},
      {-5, "File has changed. Save changes first?"},
      {-6, "$1 is not a valid integer number"},
      {-7, "$1 is not a valid non-negative number"},
      {-8, "$1 is not a valid positive number"},
      {-9, "Uninstall"},
      {-10, "$1 successfully uninstalled"},
      {-11, "Are you sure you want to uninstall $1?"},
      {-12, "You need administrator rights to uninstall $1. Only the user preferences are removed"},
  };
  for (const auto& [nr, text] : expected)
    EXPECT_EQ(TBaseMsg::GetUnicodeString(nr), QString::fromLatin1(text)) << nr;
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-1, QStringList{"plant.nolra"}),
            "File plant.nolra not found");
}

TEST(BaseMsgText, NumbersWithoutProviderGiveEmptyText) {
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-13), "");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(0), "");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(987654, QStringList{"x"}), "");
}

TEST(BaseMsgText, JoinedParametersMessage) {
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-100, QStringList{"a", "b"}), "ab");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-100), "");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-100, QStringList{}), "");
  // The joined text is the text: nothing in it is substituted.
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-100, QStringList{"$1 and $2", "x"}), "$1 and $2x");
}

TEST(BaseMsgText, ParametersAreWrittenInHexadecimal) {
  const QStringList ten{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"$1-$2-$9", "a-b-i"},
      {"tenth $A", "tenth j"},
      {"$10", "a0"},             // parameter 1 followed by "0"
      {"$B $a $0", "$B $a $0"},  // beyond the count, lower case and zero stay
      {"$1$1", "aa"},
      {"cost $", "cost $"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TBaseMsg::SubstituteParams(QString::fromLatin1(c.text), ten),
              QString::fromLatin1(c.expected))
        << c.text;
  EXPECT_EQ(TBaseMsg::SubstituteParams("$1 $2", QStringList{"one"}), "one $2");
}

TEST(BaseMsgText, InsertedParameterTextIsNotSubstitutedAgain) {
  // A project called "Hall $2" keeps its name in the message.
  EXPECT_EQ(TBaseMsg::SubstituteParams("Project $1 has $2 systems", QStringList{"Hall $2", "3"}),
            "Project Hall $2 has 3 systems");
  EXPECT_EQ(TBaseMsg::SubstituteParams("$1", QStringList{"$1$1"}), "$1$1");
}

TEST(BaseMsgText, ProviderGivesTextOfItsRangeWithParameters) {
  ASSERT_TRUE(TBaseMsg::AddObtainStringFunc(
      [](int nr, QString& text) {
        text = nr == 700 ? QStringLiteral("Room $1 on floor $2") : QString();
      },
      700, 701));
  EXPECT_EQ(TBaseMsg::GetUnicodeString(700, QStringList{"Hall", "2"}), "Room Hall on floor 2");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(701), "");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(702), "");
}

TEST(BaseMsgText, RangeRegistrationRules) {
  ASSERT_TRUE(TBaseMsg::AddObtainStringFunc(Provider("old"), 1150, 1300));
  // A range with an end inside a registered one is ignored.
  EXPECT_FALSE(TBaseMsg::AddObtainStringFunc(Provider("inner"), 1100, 1200));
  EXPECT_FALSE(TBaseMsg::AddObtainStringFunc(Provider("inner"), 1200, 1400));
  EXPECT_FALSE(TBaseMsg::AddObtainStringFunc(Provider("inner"), 1300, 1300));
  EXPECT_EQ(TBaseMsg::GetUnicodeString(1100), "");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(1200), "old1200");
  // One that encloses it is accepted and, being newer, wins inside the old range too.
  EXPECT_TRUE(TBaseMsg::AddObtainStringFunc(Provider("new"), 1000, 1500));
  EXPECT_EQ(TBaseMsg::GetUnicodeString(1200), "new1200");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(1000), "new1000");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(1500), "new1500");
  EXPECT_EQ(TBaseMsg::GetUnicodeString(1501), "");
}

TEST(BaseMsgText, OwnRangeAndInvalidRegistrationsAreRefused) {
  EXPECT_FALSE(TBaseMsg::AddObtainStringFunc(Fixed("x"), -5, 5));
  EXPECT_EQ(TBaseMsg::GetUnicodeString(-4), "Read-only");
  EXPECT_FALSE(TBaseMsg::AddObtainStringFunc(Fixed("x"), 10, 5));  // an empty range
  EXPECT_FALSE(TBaseMsg::AddObtainStringFunc(MM_ObtainStringFunc(), 3000, 3001));
}

TEST(BaseMsgService, WithoutWindowsABoxNeverWaits) {
  // A model run that installed no presenter: the box is answered with its safest button and
  // the value prompt is cancelled.
  CTMessagePresenterGuard unattended(nullptr);
  EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbYesNo), TBaseMsg::idNo);
  EXPECT_EQ(TBaseMsg::DisplayQuestion(nullptr, -5, TBaseMsg::mbYesNoCancel), TBaseMsg::idCancel);
  QString edited = "kept?";
  EXPECT_FALSE(
      TBaseMsg::DisplayEditString(nullptr, -9, -6, "1", edited, false, true, true, false, false));
  EXPECT_TRUE(edited.isEmpty());
}

}  // namespace
