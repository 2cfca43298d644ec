/*
 * Checks the lookups that translate language and charset identifiers to names, abbreviations and
 * code pages and back, together with the byte conversion that uses those code pages. Tables of
 * literal inputs and results come first, then loops over the lists from EnsureLanguageList and
 * EnsureCharsetList, so an entry added there is tested without a change here. A failed lookup is
 * expected to give 0 or an empty string rather than an error. The last test joins the two halves:
 * a nonzero code page taken from a language or charset must be one that CTCodePage can convert.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "base/CodePage.h"
#include "base/Language.h"

// The country in brackets appears when showSub is set, but the default sub-language needs
// showSubForDefault as well. With true and false, 0x0413 (sub-language 1) gives "Dutch" while
// 0x0813 (sub-language 2) keeps "(Belgium)". showSubForDefault without showSub has no effect.
TEST(LangSupport, DisplayNameCutsCountryOfDefaultSubLanguage) {
  struct Case {
    quint32 id;
    bool showSub, showSubForDefault;
    const char* expected;
  };
  const Case cases[] = {
      {0x0413, true, false, "Dutch"},
      {0x0813, true, false, "Dutch (Belgium)"},
      {0x0413, false, false, "Dutch"},
      {0x0813, false, false, "Dutch"},
      {0x0413, false, true, "Dutch"},
      {0x0813, false, true, "Dutch"},
      {0x0413, true, true, "Dutch (Netherlands)"},
      {0x0C0A, true, false, "Spanish (Spain, International Sort)"},
      {0x1234, true, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTLangSupport::ID2String(c.id, c.showSub, c.showSubForDefault),
              QString::fromUtf8(c.expected))
        << std::hex << c.id << ' ' << c.showSub << c.showSubForDefault;
}

TEST(LangSupport, LookUpsByNameAndAbbreviationIgnoreCase) {
  EXPECT_EQ(CTLangSupport::String2ID("dutch (belgium)"), 0x0813u);
  EXPECT_EQ(CTLangSupport::String2ID("Dutch"), 0u);  // only the full name matches
  EXPECT_EQ(CTLangSupport::String2ID("Klingon"), 0u);

  EXPECT_EQ(CTLangSupport::ID2FileExtension(0x0409), "ENU");
  EXPECT_EQ(CTLangSupport::ID2FileExtension(0x0813), "NLB");
  EXPECT_EQ(CTLangSupport::ID2FileExtension(0x7777), "");
  // ENU and NLB come back in upper case, while this reverse lookup also takes lower case.
  EXPECT_EQ(CTLangSupport::FileExtension2ID("deu"), 0x0407u);
  EXPECT_EQ(CTLangSupport::FileExtension2ID("xyz"), 0u);

  // Every entry is found again by its own name and abbreviation.
  for (const CTLangMap& entry : CTLangSupport::EnsureLanguageList()) {
    // Holds as long as names and abbreviations are unique in the list. Of two entries sharing one,
    // a lookup can return a single identifier, and the other entry fails here.
    EXPECT_EQ(CTLangSupport::String2ID(entry.v_langStr), entry.v_langID)
        << entry.v_langStr.toStdString();
    EXPECT_EQ(CTLangSupport::FileExtension2ID(CTLangSupport::ID2FileExtension(entry.v_langID)),
              entry.v_langID);
  }
}

TEST(LangSupport, UnicodeFontByPrimaryLanguage) {
  // The primary language is in the low ten bits of the identifier, so 0x0804 and 0x0404 are both
  // language 0x04 and have to agree.
  for (quint32 id :
       {0x0804u, 0x0404u, 0x0401u, 0x0408u, 0x040Du, 0x0411u, 0x0412u, 0x041Eu, 0x0429u})
    EXPECT_TRUE(CTLangSupport::UseUnicodeFont(id)) << std::hex << id;
  for (quint32 id : {0x0409u, 0x0407u, 0x0419u, 0x0415u, 0x0000u})
    EXPECT_FALSE(CTLangSupport::UseUnicodeFont(id)) << std::hex << id;
}

TEST(LangSupport, FillStringsWithAndWithoutSubLanguages) {
  CTIdStrings main;
  // The second argument adds the sub-languages, the third sorts the result.
  CTLangSupport::FillStrings(main, false, false);
  CTIdStrings all;
  CTLangSupport::FillStrings(all, true, false);
  EXPECT_EQ(all.size(), CTLangSupport::EnsureLanguageList().size());
  EXPECT_LT(main.size(), all.size());
  for (const auto& item : main) {
    EXPECT_EQ(CTLangSupport::SubLanguage(item.second), 1u);
    EXPECT_FALSE(item.first.contains('(')) << item.first.toStdString();
  }
  // The full list shows the default sub-language under its short name, although String2ID does not
  // find "Dutch".
  EXPECT_TRUE(all.contains(qMakePair(QString("Dutch"), 0x0413u)));
  EXPECT_TRUE(all.contains(qMakePair(QString("Dutch (Belgium)"), 0x0813u)));

  CTIdStrings sorted;
  CTLangSupport::FillStrings(sorted, true, true);
  ASSERT_EQ(sorted.size(), all.size());
  // The order follows the full names, not the listed texts: "Dutch (Belgium)" precedes "Dutch
  // (Netherlands)", which is listed as plain "Dutch".
  for (qsizetype i = 1; i < sorted.size(); ++i)
    EXPECT_LE(CTLangSupport::ID2String(sorted[i - 1].second, true, true),
              CTLangSupport::ID2String(sorted[i].second, true, true));
}

TEST(CharsetSupport, IdentifiersShortNamesAndValues) {
  EXPECT_EQ(CTCharsetSupport::ID2String(161), "GREEK_CHARSET");
  EXPECT_EQ(CTCharsetSupport::ID2CleanString(238), "easteurope");
  EXPECT_EQ(CTCharsetSupport::ID2CleanString(0), "ansi");
  EXPECT_EQ(CTCharsetSupport::String2ID("russian_charset"), 204u);
  // 0 is ambiguous here, being the value of the ANSI charset as well as the answer for an unknown
  // name.
  EXPECT_EQ(CTCharsetSupport::String2ID("NO_CHARSET"), 0u);
  // The default charset is no entry of its own.
  EXPECT_EQ(CTCharsetSupport::ID2String(1), "");
  EXPECT_EQ(CTCharsetSupport::String2ID("DEFAULT_CHARSET"), 0u);

  QObject plain;
  EXPECT_EQ(CTCharsetSupport::GetControlFontCharset(&plain), 0u);
  EXPECT_EQ(CTCharsetSupport::GetControlFontCharset(nullptr), 0u);
}

TEST(CodePage, ConvertsBytesToUnicodeAndBack) {
  struct Case {
    int codePage;
    QByteArray bytes;
    const char* utf8;
  };
  const Case cases[] = {
      {1252, "Caf\xE9 \x80 \x93x\x94 \xDF\xFC", "Café € “x” ßü"},
      {1250, "\x8A\x9A \xE8\xC8 \xB3\xA3 \xF8", "Šš čČ łŁ ř"},
      {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {1253, "\xC1\xE8\xDE\xED\xE1", "Αθήνα"},
      {932, "\x93\xfa\x96\x7b", "日本"},
      {65001, "\xC3\xA9", "é"},
  };
  // Both directions are checked, so a row may hold only bytes that survive the round trip. In 932
  // a character here takes two bytes: four bytes give two characters.
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.utf8);
    EXPECT_EQ(CTCodePage::ToUnicode(c.bytes, c.codePage), text) << c.codePage;
    EXPECT_EQ(CTCodePage::FromUnicode(text, c.codePage), c.bytes) << c.codePage;
  }
}

// The literals are split because a C++ hex escape takes in all hex digits that follow: "\x81b"
// would be one escape, not a byte and a letter.
TEST(CodePage, UnmappableCharactersAndBytesAreReplaced) {
  // 0x81 is undefined in 1252; 1252 has no "ł" and "ź", 1250 no Japanese.
  EXPECT_EQ(CTCodePage::ToUnicode("a\x81"
                                  "b",
                                  1252),
            QString::fromUtf8("a\xEF\xBF\xBD"
                              "b"));
  // "ó" exists in 1252 as 0xF3, so it stays between the two replacements: four characters give
  // four bytes.
  EXPECT_EQ(CTCodePage::FromUnicode(QString::fromUtf8("łódź"), 1252), QByteArray("?\xF3"
                                                                                 "d?"));
  EXPECT_EQ(CTCodePage::FromUnicode(QString::fromUtf8("日x"), 1250), QByteArray("?x"));
  // A cut-off double-byte character at the end.
  EXPECT_EQ(CTCodePage::ToUnicode("a\x93", 932), QString::fromUtf8("a\xEF\xBF\xBD"));
}

TEST(CodePage, CodePagesOfCharsetsAndLanguages) {
  EXPECT_EQ(CTCharsetSupport::CharsetCodePage(CTCharsetSupport::EASTEUROPE_CHARSET), 1250);
  EXPECT_EQ(CTCharsetSupport::CharsetCodePage(CTCharsetSupport::ANSI_CHARSET), 1252);
  EXPECT_EQ(CTLangSupport::ID2CodePage(0x0415), 1250);
  EXPECT_EQ(CTLangSupport::ID2CodePage(0x0419), 1251);
  EXPECT_EQ(CTLangSupport::ID2CodePage(0x0804), 936);
  // Every code page of the tables can be converted.
  for (const CTLangMap& entry : CTLangSupport::EnsureLanguageList()) {
    const int cp = CTLangSupport::ID2CodePage(entry.v_langID);
    // 0 means that no code page is known for the entry, which is allowed.
    if (cp != 0) {
      EXPECT_TRUE(CTCodePage::IsSupported(cp)) << cp;
    }
  }
  for (const CTLangMap& entry : CTCharsetSupport::EnsureCharsetList()) {
    const int cp = CTCharsetSupport::CharsetCodePage(entry.v_langID);
    if (cp != 0) {
      EXPECT_TRUE(CTCodePage::IsSupported(cp)) << cp;
    }
  }
  EXPECT_FALSE(CTCodePage::IsSupported(12345));
  // An unknown code page reads as the program's own.
  EXPECT_EQ(CTCodePage::ToUnicode("\x80", 12345), QString::fromUtf8("€"));
}
