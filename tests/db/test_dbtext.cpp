// The database text file: round trips, the layout of a written file, reading under schema
// changes, the integrity pass, and refusal of truncated, corrupted and foreign files.
#include "tests/db/CommaLocale.h"
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <new>

#include "db/DbException.h"
#include "db/DbMessages.h"
#include "db/FileIO.h"
#include "tests/db/test_dbtext_schema.h"

using namespace dbtext;

namespace {

QByteArray lines(std::initializer_list<const char*> ls, bool finalCrLf = true) {
  QByteArray out;
  for (const char* l : ls) {
    out.append(l);
    out.append("\r\n");
  }
  if (!finalCrLf) out.chop(2);
  return out;
}

QByteArray recordLine(const CTValueList& v) {
  QByteArray b;
  v.AppendTo(b);
  return b;
}

// Every table of both stores holds the same records with the same values and largest ID.
void expectSameDatabase(const CTDbTextRecordSet& a, const CTDbTextRecordSet& b) {
  ASSERT_EQ(a.ClassSlots(), b.ClassSlots());
  for (int cls = 0; cls < a.ClassSlots(); ++cls) {
    ASSERT_EQ(a.RecordCount(cls), b.RecordCount(cls)) << "class " << cls;
    EXPECT_EQ(a.GetMaxID(cls), b.GetMaxID(cls)) << "class " << cls;
    std::vector<QByteArray> la, lb;
    a.ForEachRecord(cls, [&](const CTValueList& v) { la.push_back(recordLine(v)); });
    b.ForEachRecord(cls, [&](const CTValueList& v) { lb.push_back(recordLine(v)); });
    for (std::size_t i = 0; i < la.size(); ++i) EXPECT_EQ(la[i], lb[i]) << "class " << cls;
  }
}

// A project database with every kind of value and reference.
void fill(CTDbTextRecordSet& s) {
  CTValueList* p = s.NewRecord(kProject, 1);
  p->SetUnicodeStringValue(1, QStringLiteral("Back\\slash, tab\t, line\r\nend and \x01 control"));
  p->SetBooleanValue(2, false);
  p->SetCurrencyValue(3, -123456789);
  p->SetTDateTimeValue(4, 45123.625);
  p->SetDoubleValue(5, 1234.5678e-9);
  p->SetBinaryBytes(6, QByteArray("\0\x01\xff\\bin", 7));
  p->SetTGUIDValue(7, QUuid::fromString(QStringLiteral("{12345678-9abc-def0-1234-56789abcdef0}")));
  CTValueList* p2 = s.NewRecord(kProject, 7);
  p2->SetUnicodeStringValue(1, QStringLiteral("Zürich – 東京 €"));
  p2->SetDoubleValue(5, -0.1);
  s.SetMaxID(kProject, 40);  // removed projects keep their IDs used

  for (int i = 1; i <= 3; ++i) {
    CTValueList* r = s.NewRecord(kRoom);
    r->SetIntegerValue(1, kProject);
    r->SetIntegerValue(2, i == 3 ? 7 : 1);
    r->SetDoubleValue(3, 10.25 * i);
  }
  for (int i = 1; i <= 4; ++i) {  // an ordered link: sequence numbers within room 1
    CTValueList* d = s.NewRecord(kDevice);
    d->SetIntegerValue(1, kRoom);
    d->SetIntegerValue(2, 1);
    d->SetIntegerValue(3, 5 - i);
    d->SetIntegerValue(4, kCatalog);  // a device of the catalogue, another database
    d->SetIntegerValue(5, 700 + i);
  }
  CTValueList* n = s.NewRecord(kNote, 5003);  // beyond a dictionary page
  n->SetIntegerValue(1, kDevice);
  n->SetIntegerValue(2, 2);
  n->SetUnicodeStringValue(3, QStringLiteral("ü"));
  CTValueList* b = s.NewRecord(kBadge);
  b->SetIntegerValue(1, kProject);
  b->SetIntegerValue(2, 7);
  s.NewRecord(kVersion)->SetUnicodeStringValue(1, QStringLiteral("8.1"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Round trips

TEST(DbText, RoundTripPlainAndCompressed) {
  Factory f;
  CTDbTextRecordSet db(f, 0);
  fill(db);
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    const CTDbTextOptions o = programOptions(compressed);
    const QByteArray data = save(f, db, o);
    EXPECT_EQ(data.startsWith("Bq7"), compressed);
    CTDbTextRecordSet back(f, 0);
    int dropped = -1;
    ASSERT_EQ(load(f, back, data, o, &dropped), 0);
    EXPECT_EQ(dropped, 0);
    expectSameDatabase(db, back);
    const CTValueList* p = back.RecordValues(kProject, 7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetUnicodeStringValue(1), QStringLiteral("Zürich – 東京 €"));
    EXPECT_EQ(back.RecordValues(kProject, 1)->GetBinaryBytes(6), QByteArray("\0\x01\xff\\bin", 7));
    EXPECT_EQ(back.RecordValues(kDevice, 3)->GetIntegerValue(5), 703);  // other database: kept
    EXPECT_EQ(back.GetMaxID(kProject), 40);
  }
}

TEST(DbText, RoundTripIgnoresACommaLocale) {
  dbtest::CommaLocale loc;
  if (!loc.active()) GTEST_SKIP() << "no locale with a decimal comma could be installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5");
  Factory f;
  CTDbTextRecordSet db(f, 0);
  fill(db);
  const QByteArray data = save(f, db, programOptions(false));
  EXPECT_TRUE(data.contains(" 6 -12345.6789 7 45123.625 4 1.2345678E-6 ")) << data.constData();
  EXPECT_TRUE(data.contains("\r\n2 6 2.5\r\n2 7 36526.5\r\n2 4 0.75\r\n"));
  CTDbTextRecordSet back(f, 0);
  ASSERT_EQ(load(f, back, data, programOptions(false)), 0);
  expectSameDatabase(db, back);
  ASSERT_EQ(load(f, back, save(f, db, programOptions(true)), programOptions(true)), 0);
  expectSameDatabase(db, back);
}

TEST(DbText, WrittenLayout) {
  Factory f;
  CTDbTextRecordSet db(f, 0);
  db.NewRecord(kVersion)->SetUnicodeStringValue(1, QStringLiteral("8.1"));
  const QByteArray text = save(f, db, programOptions(false));
  EXPECT_TRUE(
      text.startsWith("KZJ100\r\n5 11 Tbl_Project 10\r\n5 6 PRJ_ID 2\r\n5 8 PRJ_Name 10\r\n"));
  // Every table of the database in the structure section (not the abstract one, not the
  // catalogue's), only the one with records in the population section.
  EXPECT_FALSE(text.contains("Tbl_Thing"));
  EXPECT_FALSE(text.contains("Tbl_Catalog"));
  EXPECT_TRUE(text.contains("5 8 Tbl_Room 11\r\n5 5 RM_ID 2\r\n5 18 RM_Project_CLS_REF 2\r\n"));
  EXPECT_TRUE(
      text.contains("\r\n0\r\n0\r\n2 101 2 0 2 1 2 1\r\n2 1 10 3 8.1 \r\n0\r\n2 10 2 -1\r\n"));
  // Extended structure: defaults, links with their flags, the multilingual flag, the code page.
  EXPECT_TRUE(text.contains(
      "2 10 2 -1\r\n2 2 0 0 0\r\n2 10 11 Nouveau \xE9t\xE9 0 1\r\n2 0 1\r\n2 6 2.5\r\n"));
  EXPECT_TRUE(text.contains(
      "2 11 2 -1\r\n2 2 0 0 0\r\n2 2 0 0 1 2 10 0 1 0 1 0 0 0 0\r\n2 2 0 0 0\r\n2 4 12.5\r\n0"));
  EXPECT_TRUE(text.contains("2 2 0 0 1 2 11 0 1 0 0 0 0 0 1\r\n"));  // ordered
  EXPECT_TRUE(text.contains("2 8 \r\n2 9 \r\n0\r\n"));
  EXPECT_TRUE(text.endsWith("0\r\n0\r\n"));
}

TEST(DbText, CountedTextLengthMustFitItsField) {
  QByteArray out;
  CTDbTextFormat::AppendCountedText(out, "abc");
  EXPECT_EQ(out, QByteArray("3 abc"));
  EXPECT_NO_THROW(CTDbTextFormat::CheckCountedLength(2147483647));
  EXPECT_THROW(CTDbTextFormat::CheckCountedLength(2147483648LL), CTDbException);
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST(DbText, ReadsTheSmallestFile) {
  Factory f;
  CTDbTextRecordSet db(f, 0);
  const QByteArray file =
      lines({"KZJ100", "5 18 TBL_DdbVersionInfo 101", "5 6 DVI_ID 2", "5 13 DVI_DbVersion 10", "0",
             "0", "2 101 2 0 2 1 2 1", "2 1 10 3 8.1", "0"},
            false);
  ASSERT_EQ(load(f, db, file, programOptions(false)), 0);
  ASSERT_EQ(db.RecordCount(kVersion), 1);
  EXPECT_EQ(db.RecordValues(kVersion, 1)->GetUnicodeStringValue(1), QStringLiteral("8.1"));
  EXPECT_EQ(db.GetMaxID(kVersion), 1);
}

TEST(DbText, Signature) {
  Factory f;
  const QByteArray rest = "\r\n0\r\n0\r\n";
  for (const char* sig :
       {"KZJ099", "KZJ101", "kzj100", "KZJ10a", "KZJ1000", "KZJ10", "", "KZJ100x"}) {
    CTDbTextRecordSet db(f, 0);
    EXPECT_EQ(load(f, db, sig + rest, programOptions(false)), -1) << sig;
  }
  CTDbTextRecordSet db(f, 0);
  EXPECT_EQ(load(f, db, "KZJ100" + rest, programOptions(false)), 0);
}

TEST(DbText, SchemaChanges) {
  Factory f;
  // Upper-case names, an unknown table (skipped line by line, its lines holding anything), an
  // unknown field (read and dropped), a missing field (default kept), an Integer read into a
  // Double field, a Double into an Integer field (halves to even).
  const QByteArray file = lines({"KZJ100",
                                 "5 8 Tbl_Gone 3",
                                 "5 5 GN_ID 2",
                                 "0",
                                 "5 8 TBL_ROOM 4",
                                 "5 5 rm_id 2",
                                 "5 7 RM_Area 2",
                                 "5 6 RM_Old 10",
                                 "0",
                                 "5 10 Tbl_Device 9",
                                 "5 6 DEV_ID 2",
                                 "5 9 DEV_Count 4",
                                 "0",
                                 "0",
                                 "2 3 2 0 2 2 2 9",
                                 "garbage \x01 0 5 \\",
                                 "more 2 2",
                                 "2 4 2 0 2 1 2 30",
                                 "2 3 2 7 10 2 ab ",
                                 "2 9 2 2",
                                 "2 1 4 2.5 ",
                                 "2 2 4 3.5 ",
                                 "0"});
  CTDbTextRecordSet db(f, 0);
  ASSERT_EQ(load(f, db, file, programOptions(false)), 0);
  ASSERT_EQ(db.RecordCount(kRoom), 1);
  const CTValueList* r = db.RecordValues(kRoom, 3);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetDoubleValue(3), 7.0);
  EXPECT_EQ(r->GetIntegerValue(1), 0);  // not in the file: default
  EXPECT_EQ(db.GetMaxID(kRoom), 30);
  EXPECT_EQ(db.RecordValues(kDevice, 1)->GetIntegerValue(6), 2);
  EXPECT_EQ(db.RecordValues(kDevice, 2)->GetIntegerValue(6), 4);
  EXPECT_EQ(db.GetMaxID(kDevice), 2);  // older header form: largest ID from the records

  // A Boolean stored for a current Integer field.
  CTDbTextRecordSet db2(f, 0);
  EXPECT_EQ(load(f, db2, lines({"KZJ100", "5 8 Tbl_Room 4", "5 5 RM_ID 0", "0", "0", "0"}),
                 programOptions(false)),
            -1);
}

TEST(DbText, OldNamesThroughTheMapping) {
  Factory f;
  auto mapping = CTMappingTable::CreateProgramMapping();
  const QByteArray file =
      lines({"KZJ100", "5 22 Tbl_DuvHeaderPlacement 77", "5 6 BPL_ID 2", "5 7 BPL_Pos 2", "0",
             "5 23 Tbl_DuvHeaderPipingNode 78", "5 6 HPN_ID 2",
             "5 30 Fld_DuvHeaderPlacement_CLS_REF 2", "5 30 FLD_DUVHEADERPLACEMENT_OBJ_REF 2", "0",
             "0", "2 77 2 0 2 1 2 5", "2 5 2 12 ", "2 78 2 0 2 1 2 1", "2 1 2 77 2 5 ", "0"});
  CTDbTextRecordSet db(f, 0);
  ASSERT_EQ(load(f, db, file, programOptions(false, mapping.get())), 0);
  ASSERT_NE(db.RecordValues(kPlacement, 5), nullptr);
  EXPECT_EQ(db.RecordValues(kPlacement, 5)->GetIntegerValue(1), 12);
  const CTValueList* node = db.RecordValues(kPipingNode, 1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetIntegerValue(1), kPlacement);  // the file's class index, made current
  EXPECT_EQ(node->GetIntegerValue(2), 5);

  // Without the mapping the old table is unknown and the old fields are ignored.
  CTDbTextRecordSet plain(f, 0);
  ASSERT_EQ(load(f, plain, file, programOptions(false)), 0);
  EXPECT_EQ(plain.RecordCount(kPlacement), 0);
  EXPECT_EQ(plain.RecordValues(kPipingNode, 1)->GetIntegerValue(2), 0);

  // The old and the new name of one table in one file.
  QByteArray both = file;
  both.replace("0\r\n0\r\n2 77",
               "0\r\n5 22 Tbl_DuvBrakelPlacement 79\r\n5 6 BPL_ID 2\r\n0\r\n0\r\n2 77");
  CTDbTextRecordSet twice(f, 0);
  EXPECT_EQ(load(f, twice, both, programOptions(false, mapping.get())), -1);

  EXPECT_EQ(mapping->FindNewName(QStringLiteral("tbl_duvheaderplacement"), true), QString());
  EXPECT_EQ(mapping->FindNewName(QStringLiteral("tbl_duvheaderplacement"), false),
            QStringLiteral("Tbl_DuvBrakelPlacement"));
}

// ---------------------------------------------------------------------------------------------
// Integrity after reading

namespace {
// Sections 1 -> 2 -> 3 -> 99 (missing) through a link with integrity, listed so that each is
// checked before the one it depends on is dropped; a room of a missing project; a device of
// that room; a note on that device (no integrity: it stays, without its reference); references
// with class indexes that cannot name a table.
QByteArray brokenFile() {
  return lines({"KZJ100",
                "5 11 Tbl_Section 15",
                "5 6 SEC_ID 2",
                "5 18 SEC_Parent_CLS_REF 2",
                "5 18 SEC_Parent_OBJ_REF 2",
                "0",
                "5 8 Tbl_Room 11",
                "5 5 RM_ID 2",
                "5 18 RM_Project_CLS_REF 2",
                "5 18 RM_Project_OBJ_REF 2",
                "0",
                "5 10 Tbl_Device 12",
                "5 6 DEV_ID 2",
                "5 16 DEV_Room_CLS_REF 2",
                "5 16 DEV_Room_OBJ_REF 2",
                "5 17 DEV_Model_CLS_REF 2",
                "5 17 DEV_Model_OBJ_REF 2",
                "0",
                "5 8 Tbl_Note 13",
                "5 5 NT_ID 2",
                "5 17 NT_Device_CLS_REF 2",
                "5 17 NT_Device_OBJ_REF 2",
                "0",
                "0",
                "2 15 2 0 2 4 2 4",
                "2 1 2 15 2 2 ",
                "2 2 2 15 2 3 ",
                "2 3 2 15 2 99 ",
                "2 4 2 0 2 0 ",
                "2 11 2 0 2 1 2 1",
                "2 1 2 10 2 5 ",
                "2 12 2 0 2 3 2 3",
                "2 1 2 11 2 1 2 20 2 4 ",
                "2 2 2 11 2 0 2 400 2 9 ",
                "2 3 2 11 2 0 2 -7 2 9 ",
                "2 13 2 0 2 2 2 2",
                "2 1 2 12 2 1 ",
                "2 2 2 12 2 77 ",
                "0"});
}
}  // namespace

TEST(DbText, IntegrityPassDropsUntilNothingBreaks) {
  Factory f;
  CTDbTextRecordSet db(f, 0);
  int dropped = 0;
  ASSERT_EQ(load(f, db, brokenFile(), programOptions(false), &dropped), 0);
  EXPECT_EQ(dropped, 5);  // sections 1, 2, 3, room 1, device 1
  EXPECT_EQ(db.RecordCount(kSection), 1);
  EXPECT_TRUE(db.HasRecord(kSection, 4));  // no parent at all
  EXPECT_EQ(db.RecordCount(kRoom), 0);
  EXPECT_FALSE(db.HasRecord(kDevice, 1));
  // A class index beyond any table: no reference; kept for a link without integrity.
  ASSERT_TRUE(db.HasRecord(kDevice, 2));
  EXPECT_EQ(db.RecordValues(kDevice, 2)->GetIntegerValue(4), 0);
  EXPECT_EQ(db.RecordValues(kDevice, 2)->GetIntegerValue(5), 0);
  EXPECT_EQ(db.RecordValues(kDevice, 3)->GetIntegerValue(5), 0);
  // Notes on a dropped and on a missing device stay, pointing nowhere.
  ASSERT_EQ(db.RecordCount(kNote), 2);
  for (int id : {1, 2}) {
    EXPECT_EQ(db.RecordValues(kNote, id)->GetIntegerValue(1), 0);
    EXPECT_EQ(db.RecordValues(kNote, id)->GetIntegerValue(2), 0);
  }

  // Without automatic correction the file is refused.
  CTDbTextOptions strict = programOptions(false);
  strict.bAutoCorrect = false;
  CTDbTextRecordSet db2(f, 0);
  EXPECT_EQ(load(f, db2, brokenFile(), strict), -1);
}

TEST(DbText, LongDependencyChainIsDroppedWithoutRecursion) {
  Factory f;
  QByteArray file = lines({"KZJ100", "5 11 Tbl_Section 15", "5 6 SEC_ID 2",
                           "5 18 SEC_Parent_CLS_REF 2", "5 18 SEC_Parent_OBJ_REF 2", "0", "0"});
  const int n = 200000;
  file += "2 15 2 0 2 " + QByteArray::number(n) + " 2 " + QByteArray::number(n) + "\r\n";
  for (int i = 1; i <= n; ++i)
    file += "2 " + QByteArray::number(i) + " 2 15 2 " + QByteArray::number(i + 1) + " \r\n";
  file += "0\r\n";
  CTDbTextRecordSet db(f, 0);
  int dropped = 0;
  ASSERT_EQ(load(f, db, file, programOptions(false), &dropped), 0);
  EXPECT_EQ(dropped, n);
}

TEST(DbText, OneToOneLinkTakesOneReferrer) {
  Factory f;
  CTDbTextRecordSet db(f, 0);
  db.NewRecord(kProject, 1);
  for (int i = 0; i < 2; ++i) {
    CTValueList* b = db.NewRecord(kBadge);
    b->SetIntegerValue(1, kProject);
    b->SetIntegerValue(2, 1);
  }
  CTDbTextRecordSet back(f, 0);
  EXPECT_EQ(load(f, back, save(f, db, programOptions(false)), programOptions(false)), -1);
  db.RecordValues(kBadge, 2)->SetIntegerValue(2, 0);
  EXPECT_EQ(load(f, back, save(f, db, programOptions(false)), programOptions(false)), 0);
}

TEST(DbText, LoadFileReportsThroughMessages) {
  Factory f;
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("good.kzj"));
  const QString bad = dir.filePath(QStringLiteral("bad.kzj"));
  const QString none = dir.filePath(QStringLiteral("none.kzj"));
  for (const auto& [name, data] :
       {std::pair{good, brokenFile()}, std::pair{bad, QByteArray("KZJ100\r\n0\r\n")}}) {
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
  }
  const int oldWait = CTMyFileStream::SetMaxWaitInterval(100);
  auto oldSleep = CTMyFileStream::SetSleepFunction([](int) {});
  auto& sink = CTDbMessages::DefaultSink();
  sink.ClearEntries();

  CTDbTextRecordSet db(f, 0);
  int dropped = 0;
  EXPECT_TRUE(CTDbTextFormat::LoadFile(f, db, good, programOptions(false), true, &dropped));
  EXPECT_EQ(dropped, 5);
  ASSERT_NE(sink.Last(), nullptr);
  EXPECT_EQ(sink.Last()->kind, IDbMessageSink::kWarning);
  EXPECT_EQ(sink.Last()->nMsg, DbMsg::RecordsDropped);
  EXPECT_EQ(sink.Last()->params, QStringList({good, QStringLiteral("5")}));

  EXPECT_FALSE(CTDbTextFormat::LoadFile(f, db, bad, programOptions(false), true));
  EXPECT_EQ(sink.Last()->nMsg, DbMsg::InvalidStructure);
  EXPECT_EQ(sink.Last()->params, QStringList({bad}));
  EXPECT_FALSE(CTDbTextFormat::LoadFile(f, db, none, programOptions(false), true));
  EXPECT_EQ(sink.Last()->nMsg, DbMsg::UnableToOpenFile);
  sink.ClearEntries();
  EXPECT_FALSE(CTDbTextFormat::LoadFile(f, db, bad, programOptions(false), false));
  EXPECT_TRUE(sink.Entries().empty());

  CTMyFileStream::SetSleepFunction(oldSleep);
  CTMyFileStream::SetMaxWaitInterval(oldWait);
}

// ---------------------------------------------------------------------------------------------
// Bad input

TEST(DbText, CorruptedVariantsOfOneGoodFileAreRefused) {
  Factory f;
  CTDbTextRecordSet src(f, 0);
  CTValueList* p = src.NewRecord(kProject, 1);
  p->SetUnicodeStringValue(1, QStringLiteral("P"));
  CTValueList* r = src.NewRecord(kRoom, 2);
  r->SetIntegerValue(1, kProject);
  r->SetIntegerValue(2, 1);
  src.NewRecord(kVersion)->SetUnicodeStringValue(1, QStringLiteral("8.1"));
  const QByteArray good = save(f, src, programOptions(false));
  {
    CTDbTextRecordSet db(f, 0);
    ASSERT_EQ(load(f, db, good, programOptions(false)), 0);
    expectSameDatabase(src, db);
  }
  const qsizetype popStart = good.indexOf("2 10 2 0 2 1 2 1\r\n");
  const qsizetype popEnd = good.indexOf("\r\n0\r\n2 10 2 -1") + 2;  // the population section's "0"
  ASSERT_GT(popStart, 0);
  ASSERT_GT(popEnd, popStart);

  auto replaced = [&](const QByteArray& from, const QByteArray& to) {
    QByteArray b = good;
    EXPECT_TRUE(b.contains(from)) << from.constData();
    return b.replace(from, to);
  };
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"empty", QByteArray()},
      {"signature only", "KZJ100\r\n"},
      {"cut in the structure section", good.left(good.indexOf("Tbl_Room"))},
      {"structure without its end", good.left(popStart - 3)},
      {"cut in a header", good.left(popStart + 9)},
      {"cut in a record", good.left(popStart + 30)},
      {"population without its end", good.left(popEnd)},
      {"foreign factory", replaced("KZJ100", "ABC100")},
      {"other version", replaced("KZJ100", "KZJ200")},
      {"bad table token", replaced("5 11 Tbl_Project", "7 11 Tbl_Project")},
      {"bad field token", replaced("5 6 PRJ_ID", "6 6 PRJ_ID")},
      {"malformed integer", replaced("5 6 PRJ_ID 2", "5 6 PRJ_ID 2x")},
      {"negative class index", replaced("Tbl_Project 10", "Tbl_Project -10")},
      {"duplicate class index", replaced("Tbl_Room 11", "Tbl_Room 10")},
      {"unknown type code", replaced("5 6 PRJ_ID 2", "5 6 PRJ_ID 3")},
      {"incompatible type", replaced("5 8 PRJ_Name 10", "5 8 PRJ_Name 2")},
      {"name longer than the data", replaced("5 11 Tbl_Project", "5 1999999999 Tbl_Project")},
      {"negative name length", replaced("5 11 Tbl_Project", "5 -11 Tbl_Project")},
      {"integer overflow", replaced("2 10 2 0 2 1 2 1", "2 10 2 0 2 1 2 99999999999")},
      {"header marker", replaced("2 10 2 0 2 1 2 1", "3 10 2 0 2 1 2 1")},
      {"header type", replaced("2 10 2 0 2 1 2 1", "2 10 4 0 2 1 2 1")},
      {"zero count", replaced("2 10 2 0 2 1 2 1", "2 10 2 0 2 0 2 1")},
      {"negative count", replaced("2 10 2 0 2 1 2 1", "2 10 2 -1")},
      {"count beyond the records", replaced("2 10 2 0 2 1 2 1", "2 10 2 0 2 2000000000 2 1")},
      {"skipped table beyond the data", replaced("2 10 2 0 2 1 2 1", "2 55 2 0 2 2000000 2 1")},
      {"record ID 0", replaced("\r\n2 1 10 1 P", "\r\n2 0 10 1 P")},
      {"duplicate ID",
       replaced("2 11 2 0 2 1 2 2\r\n", "2 11 2 0 2 2 2 2\r\n2 2 2 10 2 1 4 12.5 \r\n")},
      {"duplicate table block",
       replaced("2 101 2 0 2 1 2 1\r\n", "2 10 2 0 2 1 2 3\r\n2 3 \r\n2 101 2 0 2 1 2 1\r\n")},
      {"string longer than the data", replaced("10 1 P", "10 1000000 P")},
      {"bad escape", replaced("10 1 P", "10 3 \\ZZ")},
      {"value type mismatch", replaced("2 10 2 1 4 12.5", "2 10 2 1 0 1")},
      {"real too long",
       replaced("4 12.5",
                "4 1234567890123456789012345678901234567890123456789012345678901234567890")},
      {"zero byte", replaced("2 11 2 0", QByteArray("2 11 \0 0", 8))},
  };
  for (const auto& [what, data] : cases) {
    CTDbTextRecordSet db(f, 0);
    EXPECT_EQ(load(f, db, data, programOptions(false)), -1) << what;
    EXPECT_EQ(load(f, db, data, programOptions(true)), -1)
        << what << " (compression on, plain file)";
  }
}

TEST(DbText, CompressionEnvelope) {
  Factory f;
  CTDbTextRecordSet src(f, 0);
  fill(src);
  const QByteArray packed = save(f, src, programOptions(true));
  const QByteArray plain = save(f, src, programOptions(false));
  // A compressed file read with compression off, and a plain one read with it on.
  CTDbTextRecordSet a(f, 0);
  EXPECT_EQ(load(f, a, packed, programOptions(false)), -1);
  CTDbTextRecordSet b(f, 0);
  EXPECT_EQ(load(f, b, plain, programOptions(true)), 0);
  expectSameDatabase(src, b);
  // An empty signature: the whole stream is compressed.
  CTDbTextOptions bare = programOptions(true);
  bare.szSignature.clear();
  const QByteArray whole = save(f, src, bare);
  CTDbTextRecordSet c(f, 0);
  ASSERT_EQ(load(f, c, whole, bare), 0);
  expectSameDatabase(src, c);
  EXPECT_EQ(whole, packed.mid(3));

  // A compressed stream cut anywhere (also after the population section, inside the part the
  // reader does not use) is damaged and refused; a flipped byte never crashes.
  for (qsizetype cut :
       {qsizetype(3), qsizetype(10), packed.size() / 2, packed.size() - 40, packed.size() - 1}) {
    CTDbTextRecordSet d(f, 0);
    EXPECT_EQ(load(f, d, packed.left(cut), programOptions(true)), -1) << cut;
  }
  for (qsizetype at = 3; at < packed.size(); at += 7) {
    QByteArray bent = packed;
    bent[at] = static_cast<char>(bent[at] ^ 0x5A);
    CTDbTextRecordSet d(f, 0);
    load(f, d, bent, programOptions(true));
  }
}

namespace {
int loadReporting(const CTBaseFactory& f, IDbTextStore& s, const QByteArray& data,
                  const CTDbTextOptions& o, CTDbReadReport& rep) {
  QByteArray copy = data;
  QBuffer buf(&copy);
  buf.open(QIODevice::ReadOnly);
  return CTDbTextFormat::ReadStream(f, s, &buf, o, nullptr, &rep);
}

// A small sound file of the schema: a project, its room, the version record.
QByteArray smallFile(const Factory& f, bool compressed) {
  CTDbTextRecordSet src(f, 0);
  src.NewRecord(kProject, 1)->SetUnicodeStringValue(1, QStringLiteral("P"));
  CTValueList* r = src.NewRecord(kRoom, 2);
  r->SetIntegerValue(1, kProject);
  r->SetIntegerValue(2, 1);
  src.NewRecord(kVersion)->SetUnicodeStringValue(1, QStringLiteral("8.1"));
  return save(f, src, programOptions(compressed));
}

// A store whose records run out of memory: a failure of the program, not of the file.
class LTExhaustedStore : public CTDbTextRecordSet {
public:
  using CTDbTextRecordSet::CTDbTextRecordSet;
  void AddRecord(int, std::unique_ptr<CTValueList>) override { throw std::bad_alloc(); }
};
}  // namespace

// A refused file keeps the reason: the check that refused it and where. A population block
// whose class index the structure does not declare is damage, not a table to skip (one digit
// changed in a block header would make a table vanish); an unexpected exception is told apart.
TEST(DbText, RefusalsKeepTheirReason) {
  Factory f;
  const QByteArray good = smallFile(f, false);
  auto replaced = [&](const char* from, const char* to) {
    QByteArray b = good;
    EXPECT_TRUE(b.contains(from)) << from;
    return b.replace(from, to);
  };
  const struct {
    const char* what;
    QByteArray data;
    const char* check;
    const char* near;  // the offset is at or just after the first place of this text
  } cases[] = {
      {"a block of an undeclared class index", replaced("2 10 2 0 2 1 2 1", "2 75 2 0 2 1 2 1"),
       "a block of an undeclared class index", "2 75 2 0"},
      {"signature", replaced("KZJ100", "KZJ101"), "the signature", "KZJ"},
      {"a class index declared twice", replaced("Tbl_Room 11", "Tbl_Room 10"),
       "a class index declared twice", "Tbl_Room"},
      {"a record ID used twice",
       replaced("2 11 2 0 2 1 2 2\r\n2 2 ", "2 11 2 0 2 2 2 2\r\n2 2 2 10 2 1 4 12.5 \r\n2 2 "),
       "a record ID used twice", "2 11 2 0 2 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTDbTextRecordSet db(f, 0);
    CTDbReadReport rep;
    EXPECT_EQ(loadReporting(f, db, c.data, programOptions(false), rep), -1);
    EXPECT_EQ(rep.failedCheck, QString::fromLatin1(c.check));
    const qsizetype near = c.data.indexOf(c.near);
    EXPECT_GE(rep.failedAt, near);
    EXPECT_LT(rep.failedAt, near + 100);
    EXPECT_FALSE(rep.unexpected);
  }

  LTExhaustedStore exhausted(f, 0);
  CTDbReadReport rep;
  EXPECT_EQ(loadReporting(f, exhausted, good, programOptions(false), rep), -1);
  EXPECT_TRUE(rep.unexpected);
  EXPECT_EQ(rep.failedCheck, QStringLiteral("std::bad_alloc"));
}

// What follows the records of a file that reads is checked: nothing, or the extended
// structure and nothing. Data after the end (of the text, or of the compressed stream), and a
// damaged extended structure, keep the records read and are reported as a damaged tail.
TEST(DbText, DamageAfterTheRecordsIsReportedAndTheRecordsKept) {
  Factory f;
  const QByteArray plain = smallFile(f, false);
  const QByteArray packed = smallFile(f, true);
  const qsizetype ext = plain.indexOf("\r\n2 10 2 -1\r\n") + 2;  // the extended structure
  ASSERT_GT(ext, 2);
  QByteArray junk(100000, 'x');
  for (int i = 0; i < junk.size(); i += 7) junk[i] = static_cast<char>(i);
  auto replaced = [&](const char* from, const char* to) {
    QByteArray b = plain;
    b.replace(b.indexOf(from, ext), qsizetype(std::strlen(from)), to);
    return b;
  };
  const struct {
    const char* what;
    QByteArray data;
    bool compressed;
    const char* problem;  // nullptr: a sound file; "": any problem
  } cases[] = {
      {"plain", plain, false, nullptr},
      {"compressed", packed, true, nullptr},
      {"ending after the records", plain.left(ext), false, nullptr},
      {"junk after a plain file", plain + junk, false, "data after the end of the file"},
      {"a line after a plain file", plain + "0\r\n", false, "data after the end of the file"},
      {"junk after the records", plain.left(ext) + "junk", false, "an extended table line"},
      {"an extended field of another type", replaced("2 2 0 0 0", "2 4 0 0 0"), false,
       "an extended field's type"},
      {"an extended table not declared", replaced("2 10 2 -1", "2 77 2 -1"), false,
       "an extended table the structure does not declare"},
      {"an extended section cut short", plain.left(plain.size() - 12), false, ""},
      {"two compressed copies", packed + packed, true, "data after the end of the compressed data"},
      {"junk after a compressed file", packed + junk, true,
       "data after the end of the compressed data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTDbTextRecordSet db(f, 0);
    CTDbReadReport rep;
    ASSERT_EQ(loadReporting(f, db, c.data, programOptions(c.compressed), rep), 0)
        << rep.failedCheck.toStdString();
    EXPECT_EQ(db.RecordCount(kProject), 1);
    EXPECT_EQ(db.RecordCount(kRoom), 1);
    EXPECT_EQ(rep.damagedTail, c.problem != nullptr);
    if (c.problem && *c.problem) {
      EXPECT_EQ(rep.tailProblem, QString::fromLatin1(c.problem));
    }
  }

  // Loading such a file warns with its name, after the records were read.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("appended.nolra"));
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(packed + junk);
  }
  CTDbMessages::DefaultSink().ClearEntries();
  CTDbTextRecordSet db(f, 0);
  ASSERT_TRUE(CTDbTextFormat::LoadFile(f, db, path, programOptions(true), true));
  ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
  EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::DamagedAfterRecords);
  EXPECT_EQ(CTDbMessages::DefaultSink().Last()->params, QStringList{path});
  EXPECT_EQ(db.RecordCount(kRoom), 1);
}
