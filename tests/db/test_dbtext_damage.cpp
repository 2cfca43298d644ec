// A damaged file that still reads never changes silently: references that lead to no record
// of their kind are cleared (or drop their record) and counted, records and values of names
// the schema does not know are reported by name, and a number beyond any double is damage.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <limits>

#include "db/DbMessages.h"
#include "db/FileIO.h"
#include "tests/db/test_dbtext_schema.h"

using namespace dbtext;

using Cleared = CTDbReadReport::ClearedReference;
using Skipped = CTDbReadReport::SkippedName;

// How gtest shows them (found next to the report's types).
void PrintTo(const CTDbReadReport::ClearedReference& c, std::ostream* os) {
  *os << c.table.toStdString() << '.' << c.reference.toStdString() << " x" << c.count;
}
void PrintTo(const CTDbReadReport::SkippedName& s, std::ostream* os) {
  *os << s.table.toStdString() << '.' << s.field.toStdString() << " x" << s.records;
}

namespace {

int read(const CTBaseFactory& f, IDbTextStore& s, const QByteArray& data, CTDbReadReport& rep,
         const CTMappingTable* mapping = nullptr) {
  QByteArray copy = data;
  QBuffer buf(&copy);
  buf.open(QIODevice::ReadOnly);
  return CTDbTextFormat::ReadStream(f, s, &buf, programOptions(false, mapping), nullptr, &rep);
}

// Project 1; room 2 of project 1; device 1 in room 2 of catalogue model 701; note 1 on device 1;
// section 1 without parent.
QByteArray soundFile(const Factory& f) {
  CTDbTextRecordSet src(f, 0);
  src.NewRecord(kProject, 1)->SetUnicodeStringValue(1, QStringLiteral("P"));
  CTValueList* r = src.NewRecord(kRoom, 2);
  r->SetIntegerValue(1, kProject);
  r->SetIntegerValue(2, 1);
  CTValueList* d = src.NewRecord(kDevice, 1);
  d->SetIntegerValue(1, kRoom);
  d->SetIntegerValue(2, 2);
  d->SetIntegerValue(4, kCatalog);
  d->SetIntegerValue(5, 701);
  CTValueList* n = src.NewRecord(kNote, 1);
  n->SetIntegerValue(1, kDevice);
  n->SetIntegerValue(2, 1);
  src.NewRecord(kSection, 1);
  return save(f, src, programOptions(false));
}

QByteArray replaced(const QByteArray& file, const char* from, const char* to) {
  QByteArray b = file;
  EXPECT_EQ(b.count(from), 1) << from;
  return b.replace(from, to);
}

}  // namespace

TEST(DbTextDamage, ReferencesThatLeadNowhereAreClearedOrDropTheirRecordAndAreCounted) {
  Factory f;
  const QByteArray good = soundFile(f);
  // The record lines of the sound file (class index, then ID first).
  const char* room = "2 2 2 10 2 1 4 12.5 ";
  const char* device = "2 1 2 11 2 2 2 0 2 20 2 701 2 1 ";
  const char* note = "2 1 2 12 2 1 10 0  ";
  const char* section = "2 1 2 0 2 0 ";
  {
    CTDbTextRecordSet db(f, 0);
    CTDbReadReport rep;
    ASSERT_EQ(read(f, db, good, rep), 0);
    for (const char* line : {room, device, note, section}) EXPECT_TRUE(good.contains(line));
    EXPECT_TRUE(rep.cleared.empty());
    EXPECT_FALSE(rep.HasWarnings());
  }
  const Cleared noteRef{QStringLiteral("Tbl_Note"), QStringLiteral("NT_Device"), 1};
  const struct {
    const char* what;
    const char* from;
    const char* to;
    std::vector<Cleared> cleared;
    int dropped;
    std::vector<std::pair<int, int>> gone;  // records no longer there
  } cases[] = {
      {"a missing record", note, "2 1 2 12 2 9 10 0  ", {noteRef}, 0, {}},
      {"a record of another class", note, "2 1 2 11 2 2 10 0  ", {noteRef}, 0, {}},
      {"an abstract table", note, "2 1 2 2 2 1 10 0  ", {noteRef}, 0, {}},
      {"no table at that index", note, "2 1 2 3 2 1 10 0  ", {noteRef}, 0, {}},
      {"a negative ID", note, "2 1 2 12 2 -1 10 0  ", {noteRef}, 0, {}},
      {"a record of this database where the catalogue is meant",
       device,
       "2 1 2 11 2 2 2 0 2 10 2 1 2 1 ",
       {{QStringLiteral("Tbl_Device"), QStringLiteral("DEV_Model"), 1}},
       0,
       {}},
      // With integrity the record goes, and with it what depends on it the same way; a
      // reference without integrity to it is cleared and counted.
      {"a room whose project is itself",
       room,
       "2 2 2 11 2 2 4 12.5 ",
       {noteRef},
       2,
       {{kRoom, 2}, {kDevice, 1}}},
      {"a device whose room is itself",
       device,
       "2 1 2 12 2 1 2 0 2 20 2 701 2 1 ",
       {noteRef},
       1,
       {{kDevice, 1}}},
      {"a section that is its own parent", section, "2 1 2 15 2 1 ", {}, 1, {{kSection, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTDbTextRecordSet db(f, 0);
    CTDbReadReport rep;
    ASSERT_EQ(read(f, db, replaced(good, c.from, c.to), rep), 0);
    EXPECT_EQ(rep.cleared, c.cleared);
    EXPECT_EQ(rep.dropped, c.dropped);
    for (const auto& [cls, id] : c.gone) EXPECT_FALSE(db.HasRecord(cls, id)) << cls << "/" << id;
    // A cleared reference is the empty reference (0, 0) in the record that stays.
    for (const Cleared& cl : c.cleared) {
      const bool onNote = cl.table == QLatin1String("Tbl_Note");
      const CTValueList* v = db.RecordValues(onNote ? kNote : kDevice, 1);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->GetIntegerValue(onNote ? 1 : 4), 0);
      EXPECT_EQ(v->GetIntegerValue(onNote ? 2 : 5), 0);
    }
    EXPECT_TRUE(db.HasRecord(kNote, 1));  // a reference without integrity never drops
    EXPECT_TRUE(db.HasRecord(kProject, 1));
  }

  // A reference into another database is not checked there; the catalogue model stays.
  CTDbTextRecordSet db(f, 0);
  CTDbReadReport rep;
  ASSERT_EQ(read(f, db, replaced(good, device, "2 1 2 11 2 2 2 0 2 20 2 99999 2 1 "), rep), 0);
  EXPECT_EQ(db.RecordValues(kDevice, 1)->GetIntegerValue(5), 99999);
  EXPECT_FALSE(rep.HasWarnings());
}

// The names a file carries that the schema does not know: a table whose records are skipped, a
// field of a table with records whose values are skipped. Nothing is reported for names without
// records or values, nor for the retired names the mapping table knows.
TEST(DbTextDamage, UnknownNamesWithRecordsOrValuesAreReportedExceptRetiredOnes) {
  Factory f;
  CTMappingTable mapping;
  mapping.AddMapping(QStringLiteral("Tbl_Retired"), QStringLiteral("Tbl_NoLongerThere"));
  mapping.AddMapping(QStringLiteral("Tbl_Room"), QStringLiteral("Tbl_Room"))
      ->FieldMappingTable()
      ->AddMapping(QStringLiteral("RM_OldArea"), QStringLiteral("RM_NoLongerThere"));
  const QByteArray file = QByteArray("KZJ100\r\n") +
                          "5 8 Tbl_Rxom 4\r\n5 5 RM_ID 2\r\n0\r\n"               // damaged name
                          "5 9 Tbl_Empty 5\r\n5 5 EM_ID 2\r\n0\r\n"              // no records
                          "5 11 Tbl_Retired 6\r\n5 5 RT_ID 2\r\n0\r\n"           // retired
                          "5 8 Tbl_Room 11\r\n5 5 RM_ID 2\r\n5 7 RM_Arex 4\r\n"  // damaged name
                          "5 10 RM_OldArea 4\r\n0\r\n"                           // retired
                          "5 11 Tbl_Project 10\r\n5 6 PRJ_ID 2\r\n5 8 PRJ_Gone 2\r\n0\r\n"
                          "0\r\n"
                          "2 4 2 0 2 2 2 2\r\n2 1 \r\n2 2 \r\n"
                          "2 6 2 0 2 1 2 1\r\n2 1 \r\n"
                          "2 11 2 0 2 3 2 3\r\n2 1 4 1 4 2 \r\n2 2 4 1 4 2 \r\n2 3 4 1 4 2 \r\n"
                          "0\r\n";
  CTDbTextRecordSet db(f, 0);
  CTDbReadReport rep;
  ASSERT_EQ(read(f, db, file, rep, &mapping), 0)
      << rep.failedCheck.toStdString() << " at " << rep.failedAt;
  EXPECT_EQ(db.RecordCount(kRoom), 3);
  EXPECT_EQ(db.RecordValues(kRoom, 1)->GetDoubleValue(3), 12.5);  // the field's default
  const std::vector<Skipped> want = {{QStringLiteral("Tbl_Rxom"), QString(), 2},
                                     {QStringLiteral("Tbl_Room"), QStringLiteral("RM_Arex"), 3}};
  EXPECT_EQ(rep.skipped, want);
  EXPECT_EQ(rep.SkippedRecords(), 2);

  // The old names the program's mapping carries read into the current tables: nothing to say.
  auto program = CTMappingTable::CreateProgramMapping();
  const QByteArray old = QByteArray("KZJ100\r\n") +
                         "5 22 Tbl_DuvHeaderPlacement 77\r\n5 6 BPL_ID 2\r\n0\r\n"
                         "5 23 Tbl_DuvHeaderPipingNode 78\r\n5 6 HPN_ID 2\r\n"
                         "5 30 Fld_DuvHeaderPlacement_CLS_REF 2\r\n"
                         "5 30 Fld_DuvHeaderPlacement_OBJ_REF 2\r\n0\r\n0\r\n"
                         "2 77 2 0 2 1 2 5\r\n2 5 \r\n2 78 2 0 2 1 2 1\r\n2 1 2 77 2 5 \r\n0\r\n";
  CTDbTextRecordSet db2(f, 0);
  CTDbReadReport rep2;
  ASSERT_EQ(read(f, db2, old, rep2, program.get()), 0);
  EXPECT_EQ(db2.RecordValues(kPipingNode, 1)->GetIntegerValue(2), 5);
  EXPECT_FALSE(rep2.HasWarnings());
}

// Every kind of warning reaches the user as its numbered message, naming the file and what was
// left out or changed, in one order.
TEST(DbTextDamage, WarningsAreNumberedMessagesNamingWhatChanged) {
  Factory f;
  QByteArray file = soundFile(f);
  file = replaced(file, "2 1 2 12 2 1 10 0  ", "2 1 2 12 2 9 10 0  ");    // the note's device
  file = replaced(file, "2 2 2 10 2 1 4 12.5 ", "2 2 2 11 2 2 4 12.5 ");  // the room's project
  file = replaced(file, "5 7 RM_Area 4", "5 7 RM_Arex 4");
  file = replaced(file, "5 11 Tbl_Section 15", "5 11 Tbl_Sectiom 15");
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("damaged.kzj"));
  {
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
  }
  auto& sink = CTDbMessages::DefaultSink();
  sink.ClearEntries();
  CTDbTextRecordSet db(f, 0);
  ASSERT_TRUE(CTDbTextFormat::LoadFile(f, db, name, programOptions(false), true));
  std::vector<std::pair<int, QStringList>> got;
  for (const auto& e : sink.Entries()) {
    EXPECT_EQ(e.kind, IDbMessageSink::kWarning);
    got.emplace_back(e.nMsg, e.params);
  }
  const std::vector<std::pair<int, QStringList>> want = {
      {DbMsg::UnknownTablesSkipped, {name, QStringLiteral("1"), QStringLiteral("Tbl_Sectiom")}},
      {DbMsg::UnknownFieldsSkipped, {name, QStringLiteral("Tbl_Room.RM_Arex")}},
      {DbMsg::ReferencesCleared, {name, QStringLiteral("1"), QStringLiteral("Tbl_Note.NT_Device")}},
      {DbMsg::RecordsDropped, {name, QStringLiteral("2")}},
  };
  EXPECT_EQ(got, want);

  // A long list names the first ten.
  CTDbReadReport rep;
  for (int i = 0; i < 12; ++i)
    rep.skipped.push_back({QStringLiteral("Tbl_%1").arg(i), QString(), 1});
  sink.ClearEntries();
  rep.ShowWarnings(name);
  ASSERT_EQ(sink.Entries().size(), 1u);
  EXPECT_EQ(sink.Entries()[0].params.value(1), QStringLiteral("12"));
  EXPECT_TRUE(sink.Entries()[0].params.value(2).endsWith(QLatin1String("Tbl_9, ...")));
}

// A number beyond the largest double was never written by a save: 1E999 is a damaged digit,
// not the largest double. The largest double in fifteen rounded digits still reads.
TEST(DbTextDamage, NumbersBeyondAnyDoubleAreDamage) {
  const struct {
    const char* token;
    bool ok;
    double value;
    bool outOfRange;
  } cases[] = {
      {"1E999", false, 0, true},
      {"-1e999", false, 0, true},
      {"1.8E308", false, 0, true},
      {"1E99999999999", false, 0, true},
      {"1.79769313486232E308", true, std::numeric_limits<double>::max(), false},
      {"-1.79769313486232E308", true, -std::numeric_limits<double>::max(), false},
      {"1E-999", true, 0, false},
      {"4.94065645841247E-324", true, std::numeric_limits<double>::denorm_min(), false},
      {"INF", true, std::numeric_limits<double>::infinity(), false},
      {"1E99x", false, 0, false},
  };
  for (const auto& c : cases) {
    double d = -1;
    bool outOfRange = false;
    EXPECT_EQ(CTValueList::ParseReal(c.token, std::strlen(c.token), d, &outOfRange), c.ok)
        << c.token;
    EXPECT_EQ(outOfRange, c.outOfRange) << c.token;
    if (c.ok) {
      EXPECT_EQ(d, c.value) << c.token;
    }
  }

  // In a file: refused, with the table and field where the reading stopped.
  Factory f;
  const QByteArray good = soundFile(f);
  for (const auto& [from, to, where] :
       {std::tuple{"2 2 2 10 2 1 4 12.5 ", "2 2 2 10 2 1 4 1E999 ", "Tbl_Room.RM_Area"},
        std::tuple{"2 1 2 11 2 2 2 0 2 20 2 701 2 1 ", "2 1 2 11 2 2 2 0 2 20 2 701 4 1E20 ",
                   "Tbl_Device.DEV_Count"}}) {
    CTDbTextRecordSet db(f, 0);
    CTDbReadReport rep;
    EXPECT_EQ(read(f, db, replaced(good, from, to), rep), -1) << to;
    EXPECT_EQ(rep.failedCheck, QStringLiteral("a number out of range"));
    EXPECT_EQ(rep.failedWhere, QString::fromLatin1(where));
    EXPECT_FALSE(rep.unexpected);
  }
}
