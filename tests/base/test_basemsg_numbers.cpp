// Number, file-name, charset and line-breaking helpers of the message service.
#include <gtest/gtest.h>

#include "tests/support/GTestQt.h"

#include <QFont>
#include <QFontMetrics>

#include "base/BaseMsg.h"

namespace {

// Str2Number takes a comma or a dot as the decimal sign and drops blanks wherever they stand, so
// "2 e 3" reads as 2000. The text must be a number as a whole: "1e" and "1.000,5" give 0, not the
// 1 they start with. An overflow such as "1e999" also gives 0, so a caller can't tell a failure
// from a typed zero by the result.
TEST(BaseMsgNumbers, Str2NumberReadsTypedNumbers) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"1,5", 1.5},   {"1.5", 1.5},        {" -2.5e3 ", -2500}, {"+3", 3},  {".5", 0.5},
      {"7.", 7},      {"1 000,5", 1000.5}, {"12 345", 12345},   {"abc", 0}, {"", 0},
      {"1.000,5", 0}, {"1e", 0},           {"inf", 0},          {"nan", 0}, {"1e999", 0},
      {"0x10", 0},    {"2 e 3", 2000},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(TBaseMsg::Str2Number(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// CheckNumber drops blanks, but a character that can't stand at its place becomes "0" instead of
// vanishing. In "1e-5.3" the dot follows the exponent sign, so the result is "1E-503"; in "1-2"
// the minus follows a digit and gives "102". A "d" counts as an exponent mark, as "+1d+2" shows.
TEST(BaseMsgNumbers, CheckNumberCleansTypedText) {
  struct Case {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"1,5e-3", "1.5E-3"}, {"e5", "05"},   {"1-2", "102"},   {" 1 000,5 ", "1000.5"},
      {"1.2.3", "1.203"},   {"-+5", "-05"}, {"1e5e", "1E50"}, {"1e-5.3", "1E-503"},
      {"+1d+2", "+1E+2"},   {"12a", "120"}, {"", ""},         {"-", "-"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TBaseMsg::CheckNumber(QString::fromLatin1(c.typed)), QString::fromLatin1(c.expected))
        << c.typed;
}

TEST(BaseMsgNumbers, CleanedTextReadsAsTheTypedNumber) {
  for (const char* typed : {"1 000,5", "-2,5e3", "0.125"})
    EXPECT_DOUBLE_EQ(TBaseMsg::Str2Number(TBaseMsg::CheckNumber(QString::fromLatin1(typed))),
                     TBaseMsg::Str2Number(QString::fromLatin1(typed)))
        << typed;
}

// The precision counts significant digits, and trailing zeros are dropped. The exponent form
// starts once the rounded value needs more digits than that: 999.6 at 3 digits rounds to 1000,
// which has four, so it becomes "1E03". Small values stay plain down to the fourth decimal place.
TEST(BaseMsgNumbers, Number2StrGeneralFormat) {
  struct Case {
    double value;
    int precision;
    const char* expected;
  } cases[] = {
      {23.4, 2, "23"},
      {123, 2, "1.2E02"},
      {-123, 2, "-1.2E02"},
      {1.5, 4, "1.5"},
      {2.0, 3, "2"},
      {0, 5, "0"},
      {0.1, 15, "0.1"},
      {999.6, 3, "1E03"},
      {12345.6, 4, "1.235E04"},
      {0.0001234, 4, "0.0001234"},
      {0.000001234, 4, "1.234E-06"},
      {1e20, 15, "1E20"},
      {1234.5678, 15, "1234.5678"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TBaseMsg::Number2Str(c.value, c.precision), QString::fromLatin1(c.expected))
        << c.value << " " << c.precision;
}

TEST(BaseMsgNumbers, Number2FmtStrFixedWidth) {
  EXPECT_EQ(TBaseMsg::Number2FmtStr(1.5, 6, 2), "  1.50");
  // The width is a minimum: a longer number is written in full, not cut.
  EXPECT_EQ(TBaseMsg::Number2FmtStr(2.345, 1, 1), "2.3");
  EXPECT_EQ(TBaseMsg::Number2FmtStr(-12.25, 0, 3), "-12.250");
  // A negative count of decimals selects the exponent form with four exponent digits. The text has
  // 10 characters here, so a width of 11 puts one blank in front.
  EXPECT_EQ(TBaseMsg::Number2FmtStr(1500, 11, -1), " 1.50E+0003");
  EXPECT_EQ(TBaseMsg::Number2FmtStr(-0.015, 0, -1), "-1.5E-0002");
}

// Only the folders between the first one and the file name are replaced by "...", with either kind
// of slash. A long name with nothing between the two comes back unchanged.
TEST(BaseMsgNumbers, ReducedFileName) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"C:\\Projects\\Customers\\Hall\\plant.nolra", "C:\\Projects\\...\\plant.nolra"},
      {"/home/engineer/projects/2024/plant.nolra", "/home/.../plant.nolra"},
      {"abcdefghijklmnopqrstuvwxyz12345", "abcdefghijklmnopqrstuvwxyz12345"},  // 31, no folder
      {"C:\\a\\b\\c.nolra", "C:\\a\\b\\c.nolra"},                              // short
      {"C:\\Projects\\plant_of_the_big_hall_2024.nolra",
       "C:\\Projects\\plant_of_the_big_hall_2024.nolra"},
      {"C:\\a_very_long_plant_name_for_the_hall.nolra",
       "C:\\a_very_long_plant_name_for_the_hall.nolra"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TBaseMsg::ReducedFileName(QString::fromLatin1(c.name)),
              QString::fromLatin1(c.expected))
        << c.name;
}

TEST(BaseMsgNumbers, StringToUnicodeUsesTheCharsetCodePage) {
  EXPECT_EQ(TBaseMsg::StringToUnicode(QByteArray(), 204), "");
  EXPECT_EQ(TBaseMsg::StringToUnicode("\xC0\xE1", 204),
            QString::fromUtf8("\xD0\x90\xD0\xB1"));  // Cyrillic "Аб"
  EXPECT_EQ(TBaseMsg::StringToUnicode("caf\xE9", 0), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(TBaseMsg::StringToUnicode("plain", 1), "plain");
  EXPECT_EQ(TBaseMsg::StringToUnicode("plain", 999), "plain");
}

TEST(BaseMsgNumbers, StringToUnicodeReadsTheDefaultCharsetAsWindows1252) {
  // The default charset, the symbol charset and charsets without a code page all stand for the
  // program's own 8-bit code page, never for this system's UTF-8.
  for (int chSet : {1, 2, 999}) {
    // The expectations below don't print the charset, so the trace names it on a failure.
    SCOPED_TRACE(chSet);
    EXPECT_EQ(TBaseMsg::StringToUnicode("\xE9t\xE9", chSet),
              QString::fromUtf8("\xC3\xA9t\xC3\xA9"));  // "été"
    // Bytes 0x80, 0x93 and 0x94 tell Windows-1252 from Latin-1, which has control characters there
    // instead of the euro sign and curly quotes.
    EXPECT_EQ(TBaseMsg::StringToUnicode("\x80 \x93x\x94", chSet),
              QString::fromUtf8("\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"));
  }
}

TEST(BaseMsgNumbers, CreateMsgListBreaksAtBlanks) {
  const QFontMetrics fm{QFont()};
  const QString text = "The outdoor unit cannot be connected to the selected indoor units";
  // The limit is measured with the font in use, so the expected break doesn't depend on the fonts
  // installed.
  const int limit = fm.horizontalAdvance("The outdoor unit cannot");
  QStringList lines;
  const int widest = TBaseMsg::CreateMsgList(fm, text, limit, lines);
  ASSERT_GT(lines.size(), 1);
  int expectedWidest = 0;
  for (const QString& line : lines) {
    EXPECT_LE(fm.horizontalAdvance(line), limit) << line.toStdString();
    expectedWidest = std::max(expectedWidest, fm.horizontalAdvance(line));
  }
  EXPECT_EQ(widest, expectedWidest);
  // Joining with one blank restores the text, so a break removes just the blank it falls on.
  EXPECT_EQ(lines.join(' '), text);
  // This line is exactly as wide as the limit, which therefore still counts as fitting.
  EXPECT_EQ(lines.first(), "The outdoor unit cannot");
}

TEST(BaseMsgNumbers, CreateMsgListEdgeCases) {
  const QFontMetrics fm{QFont()};
  // The same list serves all calls below; the exact comparisons hold only because each call
  // replaces the old lines.
  QStringList lines;
  // A word wider than the limit is cut between characters.
  TBaseMsg::CreateMsgList(fm, "Refrigerant", fm.horizontalAdvance("Refr"), lines);
  EXPECT_GT(lines.size(), 1);
  EXPECT_EQ(lines.join(QString()), "Refrigerant");
  // No width at all still ends: one character a line.
  TBaseMsg::CreateMsgList(fm, "abc", 0, lines);
  EXPECT_EQ(lines, (QStringList{"a", "b", "c"}));
  // Line breaks in a message are kept.
  TBaseMsg::CreateMsgList(fm, "first\r\nsecond", 10000, lines);
  EXPECT_EQ(lines, (QStringList{"first", "second"}));
  // An empty text has width 0 but still yields one empty line, not an empty list.
  EXPECT_EQ(TBaseMsg::CreateMsgList(fm, "", 100, lines), 0);
  EXPECT_EQ(lines, QStringList{""});
}

}  // namespace
