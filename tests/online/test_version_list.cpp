// The version list: reading, the filters, the candidates, the rows.
#include <QLocale>

#include <gtest/gtest.h>

#include "base/VersionUtils.h"
#include "online/TrelmIntegration.h"
#include "online/VersionList.h"
#include "tests/online/OnlineTestSupport.h"

namespace {

// A German build 5.7.1 of the configuration "Standard" with catalogue 2.3.0.
LTUpgradeContext German() {
  LTUpgradeContext ctx;
  ctx.v_appKey = "tamber";
  ctx.v_appTitle = "Tamber";
  ctx.v_appVersion = "5.7.1";
  ctx.v_appConfig = "Standard";
  ctx.v_appLang = 1031;
  ctx.v_hasDb = true;
  ctx.v_dbVersion = "2.3.0";
  return ctx;
}

// Builds one line of the server's text: seven fields with six tabs between them, ended by CR LF.
// An empty configuration still leaves its tab, so the fields after it keep their places.
QString Line(const char* name, const char* version, const char* config, int lang, const char* data,
             const char* file, qint64 size) {
  return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\r\n")
      .arg(name, version, config)
      .arg(lang)
      .arg(data, file)
      .arg(size);
}

const QString kUpdater = Line("Updater.exe", "1.0.0", "", 1033, "0.0.0", "Updater.exe", 1000);

// The rows are indexes into v_entries, so they hold just for the list that gave them and until its
// next Read.
QStringList Files(const CTVersionList& list, const QList<int>& rows) {
  QStringList files;
  for (int i : rows) files << list.v_entries[i].v_fileName;
  return files;
}

}  // namespace

TEST(VersionList, VersionsCompareComponentByComponent) {
  // Run together, the digits would give 5100 against 600 and the opposite order.
  EXPECT_LT(CTVersionList::CompareVersions("5.10.0", "6.0.0"), 0);
  EXPECT_GT(CTVersionList::CompareVersions("6.0.0", "5.10.0"), 0);
  // A component that is absent counts as zero.
  EXPECT_EQ(CTVersionList::CompareVersions("1.2", "1.2.0"), 0);
  EXPECT_GT(CTVersionList::CompareVersions("5.7.2", "5.7.1"), 0);
  // Reading stops at a component that is not a number: were the 1 after "x" counted, the result
  // would be above 0.
  EXPECT_EQ(CTVersionList::CompareVersions("x.1", "0"), 0);
  // The number the digits make stays as it was.
  EXPECT_EQ(CTVersionUtils::String2Version("5.10.0"), 5100);
  EXPECT_EQ(CTVersionList::ThreeNumbers("5.10"), "5.10.0");
}

// Measured against 5.7.1 with catalogue 2.3.0 in German. French and the configuration "Other" drop
// out, English stays beside the own language. At the same program version a line needs a newer
// catalogue, so 2.4.0 stays and 2.3.0 goes; an older program such as 5.6.0 goes even with
// catalogue 2.9.0. "standard" matches "Standard" without regard to case.
TEST(VersionList, FiltersByVersionConfigurationLanguageAndCatalogue) {
  CTVersionList list;
  list.Read(kUpdater + Line("tamber", "5.8.0", "", 1031, "2.3.0", "de-580", 10) +
                Line("tamber", "5.8.0", "", 1033, "2.3.0", "en-580", 10) +
                Line("tamber", "5.8.0", "", 1036, "2.3.0", "fr-580", 10) +
                Line("tamber", "5.8.0", "Other", 1031, "2.3.0", "other-580", 10) +
                Line("tamber", "5.7.1", "", 1031, "2.3.0", "de-571-same", 10) +
                Line("tamber", "5.7.1", "", 1031, "2.4.0", "de-571-newer-db", 10) +
                Line("tamber", "5.6.0", "", 1031, "2.9.0", "de-560", 10) +
                Line("tamber", "5.10.0", "standard", 1033, "2.3.0", "en-5100", 10),
            German());
  QStringList kept;
  for (const LTVersionEntry& e : list.v_entries) kept << e.v_fileName;
  // The entries keep the order of the text; sorting by version comes in none of this.
  EXPECT_EQ(kept, (QStringList{"de-580", "en-580", "de-571-newer-db", "en-5100"}));
  ASSERT_TRUE(list.v_updater.has_value());
  EXPECT_EQ(list.v_updater->v_fileSize, 1000);
  EXPECT_EQ(list.v_newest, "5.10.0");
}

// The third line has five tabs instead of six, so reading ends there and the complete updater line
// after it is not seen.
TEST(VersionList, ReadingEndsAtALineWithoutLineEndOrWithTooFewTabs) {
  CTVersionList list;
  list.Read(Line("tamber", "5.8.0", "", 1033, "2.3.0", "a", 1) +
                Line("tamber", "5.8.1", "", 1033, "2.3.0", "b", 1) +
                "tamber\t5.9.0\t\t1033\t2.3.0\tc\r\n" +
                Line("Updater.exe", "", "", 1033, "", "u", 1),
            German());
  EXPECT_EQ(list.v_entries.size(), 2);
  EXPECT_FALSE(list.v_updater.has_value());
  // Without its last two characters the line has no line end and is not taken. The same list is
  // read again, so the empty result also shows that Read drops the two entries from before.
  list.Read(kUpdater + Line("tamber", "5.8.0", "", 1033, "2.3.0", "a", 1).chopped(2), German());
  EXPECT_TRUE(list.v_entries.isEmpty());
  EXPECT_TRUE(list.v_updater.has_value());
}

// Default builds count only when an English one is among them: a German one alone offers nothing,
// while beside an English one it is the row offered. A build of the own configuration comes first
// and, at the newest version, stands alone.
TEST(VersionList, CandidatesAndTheRowsOffered) {
  struct Case {
    const char* what;
    QString text;
    QString config;
    // File names in the order of the rows, compared as a whole.
    QStringList offered;
    bool discontinued;
  } cases[] = {
      {"every line of the default configuration: the own language only, discontinued",
       kUpdater + Line("t", "5.8.0", "", 1033, "2.3.0", "en", 1) +
           Line("t", "5.8.0", "", 1031, "2.3.0", "de", 1),
       "Standard",
       {"de"},
       true},
      {"a build of the default configuration sees the same lists without the warning",
       kUpdater + Line("t", "5.8.0", "", 1033, "2.3.0", "en", 1) +
           Line("t", "5.8.0", "", 1031, "2.3.0", "de", 1),
       "",
       {"de"},
       false},
      {"the own configuration in the own language at the newest version: only that",
       kUpdater + Line("t", "5.8.0", "", 1033, "2.3.0", "en", 1) +
           Line("t", "5.8.0", "Standard", 1031, "2.3.0", "de-std", 1) +
           Line("t", "5.8.0", "", 1031, "2.3.0", "de", 1),
       "Standard",
       {"de-std"},
       false},
      {"an older own configuration, then the newer default builds",
       kUpdater + Line("t", "5.7.5", "Standard", 1031, "2.3.0", "de-std-575", 1) +
           Line("t", "5.8.0", "", 1033, "2.3.0", "en", 1),
       "Standard",
       {"de-std-575", "en"},
       false},
      {"only the English default build",
       kUpdater + Line("t", "5.8.0", "", 1033, "2.3.0", "en", 1),
       "Standard",
       {"en"},
       true},
      {"no English default build",
       kUpdater + Line("t", "5.8.0", "", 1031, "2.3.0", "de", 1),
       "Standard",
       {},
       true},
      {"no updater line", Line("t", "5.8.0", "", 1033, "2.3.0", "en", 1), "", {}, false},
  };
  for (const Case& c : cases) {
    LTUpgradeContext ctx = German();
    // Set before Read, because Read already filters by the configuration.
    ctx.v_appConfig = c.config;
    CTVersionList list;
    list.Read(c.text, ctx);
    // Offered and IsDiscontinued both work on this one choice, so the rows and the warning cannot
    // rest on different candidates.
    const CTVersionList::Candidates cand = list.Choose(ctx);
    EXPECT_EQ(Files(list, list.Offered(cand)), c.offered) << c.what;
    EXPECT_EQ(CTVersionList::IsDiscontinued(ctx, cand), c.discontinued) << c.what;
  }
}

TEST(VersionList, ANewerVersionIsOfferedByItsComponents) {
  LTUpgradeContext ctx = German();
  ctx.v_appLang = 1033;
  ctx.v_appConfig.clear();
  ctx.v_appVersion = "6.0.0";
  CTVersionList list;
  // Catalogue 9.0.0 is far newer, but program 5.10.0 is older than 6.0.0, and that decides.
  list.Read(kUpdater + Line("t", "5.10.0", "", 1033, "9.0.0", "5100", 1), ctx);
  EXPECT_TRUE(list.Offered(list.Choose(ctx)).isEmpty());
  ctx.v_appVersion = "5.10.0";
  list.Read(kUpdater + Line("t", "6.0.0", "", 1033, "2.3.0", "600", 1), ctx);
  EXPECT_EQ(Files(list, list.Offered(list.Choose(ctx))), QStringList{"600"});
}

TEST(VersionList, ARowNamesVersionLanguageConfigurationCatalogueAndSize) {
  // Fixes the decimal point expected in "1.5MB" whatever the machine's locale; the setting holds
  // for the whole process.
  QLocale::setDefault(QLocale::c());
  LTVersionEntry e;
  e.v_versionText = "5.8";
  e.v_language = 1031;
  e.v_dataVersionText = "2.4.0";
  // 15 times 1048576 bytes, hence "15MB" without decimals.
  e.v_fileSize = 15728640;
  LTUpgradeContext ctx = German();
  const QStringList row = CTVersionList::RowTexts(e, ctx);
  ASSERT_EQ(row.size(), 5);
  EXPECT_EQ(row[0], "Tamber 5.8.0");
  EXPECT_FALSE(row[1].isEmpty());
  EXPECT_EQ(row[2], "<default>");
  EXPECT_EQ(row[3], "2.4.0");
  EXPECT_EQ(row[4], "15MB");
  // 1572864 is 1.5 times 1048576; the ten bytes more vanish in the rounding.
  EXPECT_EQ(CTVersionList::SizeText(1572864 + 10), "1.5MB");
  ctx.v_hasDb = false;
  // Columns 2 and 3, configuration and catalogue, lose their values together when the program has
  // no catalogue.
  EXPECT_EQ(CTVersionList::RowTexts(e, ctx).mid(2, 2), (QStringList{"n/a", "n/a"}));
}

TEST(VersionList, ReadFromTheServer) {
  online_test::CTTestServer server;
  ASSERT_GT(server.Port(), 0);
  server.PutVersions((kUpdater + Line("tamber", "5.8.0", "", 1033, "2.3.0", "en", 1) +
                      Line("tamber", "5.8.0", "", 1036, "2.3.0", "fr", 1))
                         .toLatin1());
  LTUpgradeContext ctx = German();
  // The blanks and the ampersand must arrive percent-encoded; a bare "&" would end the name
  // parameter.
  ctx.v_appKey = "tamber & co.exe";
  QString text;
  ASSERT_TRUE(CTTrelmIntegration::GetStringFromInternet(0, CTVersionList::RequestURL(ctx), text));
  CTVersionList list;
  list.Read(text, ctx);
  EXPECT_EQ(Files(list, list.Offered(list.Choose(ctx))), QStringList{"en"});
  EXPECT_EQ(server.TakeRequests(),
            QStringList{"GET /scripts/trelm_get_versions.asp?name=tamber%20%26%20co.exe"});
}
