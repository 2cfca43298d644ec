/*
 * Checks that version numbers and version texts convert into each other, and that a language code
 * decides how dates are written. A number packs major, minor and patch as decimal digits. The
 * build's own version is compared only with its other forms, so these tests hold for whatever
 * version is built.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "base/VersionUtils.h"

// The last two digits are minor and patch, the rest is major: 1203 splits into 12, 0 and 3.
TEST(VersionUtils, VersionStringFromNumber) {
  EXPECT_EQ(CTVersionUtils::VersionString(571, "", " (", ")"), "5.7.1");
  EXPECT_EQ(CTVersionUtils::VersionString(1203, "beta", " (", ")"), "12.0.3 (beta)");
  EXPECT_EQ(CTVersionUtils::VersionString(5), "0.0.5");
}

TEST(VersionUtils, NumberFromVersionString) {
  struct Case {
    const char* text;
    int expected;
  };
  // Malformed text and a number too large for an int both give 0, not a partial value.
  const Case cases[] = {
      {"5.7.1", 571}, {"12.0.3", 1203}, {"571", 571},       {"5.7.1b", 0},
      {"x", 0},       {"", 0},          {"99999999999", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTVersionUtils::String2Version(c.text), c.expected) << c.text;
}

TEST(VersionUtils, BuildVersionIsConsistent) {
  const int version = CTVersionUtils::GetVersion();
  EXPECT_GT(version, 0);
  EXPECT_EQ(CTVersionUtils::String2Version(CTVersionUtils::GetVersionString()), version);
  EXPECT_EQ(CTVersionUtils::GetVersionString(), CTVersionUtils::VersionString(version));

  QString suffix = "stale";
  EXPECT_EQ(CTVersionUtils::GetVersionEx(suffix), version);
  const QString expected = suffix.isEmpty() ? CTVersionUtils::GetVersionString()
                                            : CTVersionUtils::GetVersionString() + " - " + suffix;
  EXPECT_EQ(CTVersionUtils::GetVersionStringEx(" - "), expected);
}

TEST(VersionUtils, StandardBuildSettings) {
  EXPECT_EQ(CTVersionUtils::GetConfigurationName(), "Standard");
  EXPECT_EQ(CTVersionUtils::GetTrelmServerID(), 0);
  EXPECT_EQ(CTVersionUtils::GetLanguage(), 1033u);
  // The low 16 bits carry the language, 0x413 being 1043; in 0x5000000 they are zero and 1033
  // results.
  EXPECT_EQ(CTVersionUtils::LanguageFromSetting(16778259), 1043u);  // 0x1000413
  EXPECT_EQ(CTVersionUtils::LanguageFromSetting(0x5000000), 1033u);
}

TEST(VersionUtils, DateFollowsLanguage) {
  const QLocale saved;
  // The default locale is process-wide, so it is put back at the end.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  const QDate date(2024, 3, 7);
  EXPECT_EQ(CTVersionUtils::DateAsString(date), "7 March 2024");
  EXPECT_EQ(CTVersionUtils::DateAsString(date, 0x0409), "7 March 2024");
  EXPECT_EQ(CTVersionUtils::DateAsString(date, 0x0411),
            QLocale().toString(date, QLocale::LongFormat));
  QLocale::setDefault(saved);
}
