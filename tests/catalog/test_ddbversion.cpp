/*
 * Exercises the static look-ups and setters over the database's version record. They depend on the
 * table holding exactly one row: with no factory, no row or two rows the answers are 0, an empty
 * string or false, and no message is sent. Tests that watch messages swap in a recording sink
 * through CTDbMessages and put the earlier one back before they end.
 */
#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "catalog/DdbVersionInfo.h"
#include "db/DbMessages.h"

using cattest::CatalogDb;

namespace {

class RecordingSink : public CTRecordingDbMessageSink {};

std::unique_ptr<Cls_DdbVersionInfo> Record(int region, const char* dbVersion,
                                           const char* dataVersion, int flags) {
  auto r = std::make_unique<Cls_DdbVersionInfo>();
  r->SetDataRegion(region);
  r->SetDbVersion(QString::fromUtf8(dbVersion));
  r->SetDataVersion(QString::fromUtf8(dataVersion));
  r->SetApplicationFlags(flags);
  return r;
}

}  // namespace

TEST(DdbVersionInfo, WithoutASingleRecordEverythingIsNeutral) {
  RecordingSink sink;
  IDbMessageSink* was = CTDbMessages::SetSink(&sink);
  // No factory at all.
  EXPECT_EQ(Cls_DdbVersionInfo::GetRegion(), 0);
  EXPECT_EQ(Cls_DdbVersionInfo::GetCorvaneVersion(), QString());
  {
    CatalogDb db;
    ASSERT_TRUE(db.connected);
    // The first pass checks the empty table and then inserts two rows, which the second pass
    // checks. The two rows inserted by that second pass are not examined.
    for (int rows = 0; rows <= 2; rows += 2) {  // none, then two
      SCOPED_TRACE(rows);
      EXPECT_EQ(Cls_DdbVersionInfo::GetRegion(), 0);
      EXPECT_EQ(Cls_DdbVersionInfo::GetAppFlags(), 0);
      EXPECT_EQ(Cls_DdbVersionInfo::GetCorvaneVersion(), QString());
      // The inserted rows do carry version 1.0, so in the second pass false comes from the number
      // of rows, not from a mismatch.
      EXPECT_FALSE(Cls_DdbVersionInfo::CheckVersion(QStringLiteral("1.0"), nullptr, true));
      EXPECT_FALSE(Cls_DdbVersionInfo::SetAppFlags(1));
      for (int i = 0; i < 2; ++i) {
        Record(2, "1.0", "Data 4.2", 1)->Insert();
      }
    }
  }
  EXPECT_TRUE(sink.Entries().empty());
  CTDbMessages::SetSink(was);
}

TEST(DdbVersionInfo, TheRecordsValues) {
  CatalogDb db;
  auto r = Record(1, "2.3 ", " \tEUR 12.0 b\r\n", 1);
  r->Insert();
  EXPECT_EQ(Cls_DdbVersionInfo::GetRegion(), 1);
  EXPECT_EQ(Cls_DdbVersionInfo::GetAppFlags(), 1);
  EXPECT_TRUE(Cls_DdbVersionInfo::GetAppFlags() & Cls_DdbVersionInfo::kShowRatedEfficiencies);
  // Blanks and control characters go at both ends; those inside stay.
  EXPECT_EQ(Cls_DdbVersionInfo::GetCorvaneVersion(), QStringLiteral("EUR 12.0 b"));

  // The structure version compares exactly, trailing blank included.
  RecordingSink sink;
  IDbMessageSink* was = CTDbMessages::SetSink(&sink);
  EXPECT_TRUE(Cls_DdbVersionInfo::CheckVersion(QStringLiteral("2.3 "), nullptr, true));
  EXPECT_FALSE(Cls_DdbVersionInfo::CheckVersion(QStringLiteral("2.3"), nullptr, false));
  EXPECT_TRUE(sink.Entries().empty());
  // This mismatch is reported, unlike the one above, which passed no factory and false. The
  // message gives the requested version first and the stored one second, with its trailing blank
  // kept.
  EXPECT_FALSE(Cls_DdbVersionInfo::CheckVersion(QStringLiteral("2.3"), db.factory.get(), true));
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Last()->kind, IDbMessageSink::kError);
  EXPECT_EQ(sink.Last()->nMsg, DbMsg::IncorrectVersion);
  EXPECT_EQ(sink.Last()->params, QStringList{QStringLiteral("Device_Database 2.3 <> 2.3 ")});
  CTDbMessages::SetSink(was);

  // A writable database takes the new values.
  EXPECT_TRUE(Cls_DdbVersionInfo::SetAppFlags(6));
  EXPECT_EQ(Cls_DdbVersionInfo::GetAppFlags(), 6);
  EXPECT_TRUE(Cls_DdbVersionInfo::SetCorvaneVersion(QStringLiteral("  EUR 13.1 ")));
  // A new object built from the ID looks at the stored row, while r was filled before the change.
  Cls_DdbVersionInfo stored(r->GetID());
  EXPECT_EQ(stored.GetDataVersion(), QStringLiteral("EUR 13.1"));
}

TEST(DdbVersionInfo, WritingTheReadOnlyCatalogueReportsFailure) {
  CatalogDb db(CatalogDb::kReadOnly);
  ASSERT_TRUE(db.connected);
  auto r = Record(0, "2.3", "EUR 12.0", 0);
  db.Plant(*r);
  // Proves that the planted row can be read, so the false results below come from the refused
  // write and not from a missing record.
  ASSERT_EQ(Cls_DdbVersionInfo::GetCorvaneVersion(), QStringLiteral("EUR 12.0"));

  RecordingSink sink;
  IDbMessageSink* was = CTDbMessages::SetSink(&sink);
  EXPECT_FALSE(Cls_DdbVersionInfo::SetAppFlags(1));
  EXPECT_FALSE(Cls_DdbVersionInfo::SetCorvaneVersion(QStringLiteral("EUR 13.0")));
  EXPECT_TRUE(sink.Entries().empty());
  CTDbMessages::SetSink(was);
  EXPECT_EQ(Cls_DdbVersionInfo::GetAppFlags(), 0);
  EXPECT_EQ(Cls_DdbVersionInfo::GetCorvaneVersion(), QStringLiteral("EUR 12.0"));
}
