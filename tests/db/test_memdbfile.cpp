// The memory engine's database file: saving through the factory, reading back through a new
// connection, the compression envelope, failed saves and damaged files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <random>

#include "CommaLocale.h"
#include "db/DbMessages.h"
#include "db/ElemDbObject.h"
#include "db/FileIO.h"
#include "db/MappingTable.h"
#include "db/MemDbTextFile.h"
#include "test_memengine_support.h"

using namespace memtest;

namespace {

QByteArray contents(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& p, const QByteArray& b) {
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// The engine's class settings and registrations of one test, restored afterwards.
struct FileSettings {
  bool compression = CTMemDbEngine::GetUseCompression();
  QByteArray signature = CTMemDbEngine::GetCompressionSignature();
  bool autoCorrect = CTMemDbEngine::GetAutoCorrect();
  CTMappingTable* mapping = CTMemDbEngine::GetNameMappingTable();
  CTMemDbFileFormat* format = CTMemDbEngine::GetFileFormat();
  CTMyFileStream::SleepFunc sleep = CTMyFileStream::SetSleepFunction([](int) {});

  FileSettings(bool bCompress, bool bAutoCorrect) {
    CTMemDbTextFile::Install();
    CTMemDbEngine::UseCompression(bCompress);
    CTMemDbEngine::SetCompressionSignature("Bq7");
    CTMemDbEngine::SetAutoCorrect(bAutoCorrect);
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::RegisterEngine();
    CTMemDbEngine::CreateMinimalODBCEntry(false, QStringLiteral("Device_Database"));
    CTMemDbEngine::CreateMinimalODBCEntry(false, QStringLiteral("Nolra_Programs"));
    CTDbMessages::DefaultSink().ClearEntries();
  }
  ~FileSettings() {
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::UseCompression(compression);
    CTMemDbEngine::SetCompressionSignature(signature);
    CTMemDbEngine::SetAutoCorrect(autoCorrect);
    CTMemDbEngine::UseNameMappingTable(mapping);
    CTMemDbEngine::SetFileFormat(format);
    CTMyFileStream::SetSleepFunction(sleep);
  }
};

// The small project schema with its project database in the file szFile ("" for a new one).
struct FileDb {
  SchemaFactory f;
  explicit FileDb(const QString& szFile) { f.SetDatabaseName(1, szFile); }
  ~FileDb() { f.Disconnect(); }
  bool Connect() { return f.Connect(false); }
  CTMemDbEngine& Prj() { return *dynamic_cast<CTMemDbEngine*>(f.GetDbEngine(1)); }
  std::unique_ptr<CTDbObject> New(int cls) { return f.CreateObject(cls, 0); }
  std::unique_ptr<CTDbObject> Get(int cls, int id) { return f.CreateObject(cls, id); }
};

// The first record in which two snapshots differ, as text ("" when they are equal).
std::string FirstDifference(const Snapshot& a, const Snapshot& b) {
  auto describe = [](const Snapshot::value_type& e) {
    std::string s = std::to_string(e.first.first) + ":" + std::to_string(e.first.second) + " " +
                    e.second.first.trimmed().toStdString() + " <-";
    for (auto [l, c, i] : e.second.second)
      s += " " + std::to_string(l) + "/" + std::to_string(c) + ":" + std::to_string(i);
    return s;
  };
  auto i = a.begin(), j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j)
    if (*i != *j) return describe(*i) + " | " + describe(*j);
  if (i != a.end()) return describe(*i) + " | (none)";
  if (j != b.end()) return "(none) | " + describe(*j);
  return std::string();
}

const char kBlobBytes[] = "\0\r\n\\ bytes \xff";
const QByteArray kBlob(kBlobBytes, sizeof kBlobBytes - 1);
const QString kAwkward =
    QStringLiteral("quote \" backslash \\ tab\t line\r\nend, semicolon; 50% $1");
const QString kNonAscii = QString::fromUtf8(
    "K\xC3\xA4ltemittel \xE2\x80\x93 \xE5\x86\xB7\xE5\xAA\x92 \xE2\x82\xAC 5 \xF0\x9F\x98\x80");

// A project built through the persistent objects: texts that need escapes, reals, a currency,
// a binary value, a one-to-many link, an ordered link, a one-to-one link, a reference without
// integrity, an empty reference, and a removed record above the largest remaining ID.
void BuildProject(FileDb& db) {
  auto project = db.New(kProject);
  project->SetName(kAwkward);
  project->SetUnicodeStringValue(fx::Note, kNonAscii);
  project->SetIntegerValue(fx::Count, -2147483647 - 1);
  project->SetBooleanValue(fx::Flag, true);
  project->SetCurrencyValue(fx::Price, 123456789);  // 12345.6789
  project->Insert();
  QByteArray blob = kBlob;
  QBuffer blobDev(&blob);
  blobDev.open(QIODevice::ReadOnly);
  project->SetBinaryValue(fx::Data, &blobDev);

  const double areas[] = {12.75, 1e-7, -0.5, 1.0 / 3.0};
  std::vector<std::unique_ptr<CTDbObject>> rooms;
  for (double a : areas) {
    auto room = db.New(kRoom);
    room->SetName(QStringLiteral("Room %1").arg(rooms.size()));
    room->SetDoubleValue(fx::Area, a);
    room->SetRelationByIx(fx::RoomProject, project.get());
    room->Insert();
    rooms.push_back(std::move(room));
  }
  // Devices in an ordered link: the third is put first afterwards.
  std::vector<std::unique_ptr<CTDbObject>> devices;
  for (int i = 0; i < 3; ++i) {
    auto d = db.New(i == 1 ? kOutdoor : kIndoor);
    d->SetUnicodeStringValue(fx::Name, QStringLiteral("Device %1").arg(i));
    if (i != 1) d->SetDoubleValue(fx::Capacity, 2.8 + i);
    d->SetRelationByIx(fx::DevRoom, rooms[0].get());
    d->Insert();
    devices.push_back(std::move(d));
  }
  ObjectList order;
  order.Add(devices[2].get());
  order.Add(devices[0].get());
  order.Add(devices[1].get());
  CTDbObject::RenumberSequence(kDevice, fx::DevRoom, &order);

  auto node = db.New(kNode);
  node->SetRelationByIx(fx::NodeDevice, devices[0].get());
  node->Insert();
  auto child = db.New(kNode);
  child->SetRelationByIx(fx::NodeParent, node.get());
  child->Insert();

  auto note = db.New(kNote);
  note->SetUnicodeStringValue(fx::Text, kNonAscii + kAwkward);
  note->SetRelationByIx(fx::About, project.get());
  note->Insert();
  auto loose = db.New(kNote);
  loose->Insert();

  rooms.back()->Remove();  // the table's largest ID ever given stays above its largest ID
}

}  // namespace

// A database saved and connected again holds the same records, references and referrer
// lists, plain and compressed, also while the C library writes numbers with a comma.
TEST(MemDbFile, SavedDatabaseReadsBackObjectByObject) {
  dbtest::CommaLocale comma;  // when none can be installed the test runs in the C locale
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    FileSettings settings(compress, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.nolra"));
    Snapshot saved;
    {
      FileDb db{QString()};
      ASSERT_TRUE(db.Connect());
      BuildProject(db);
      db.f.SetDatabaseName(1, path);
      // The engine keeps the name it was created with; the factory's file operations use the
      // database's record.
      ASSERT_TRUE(db.f.SaveFile(1, true));
      saved = SnapOf(db.Prj());
      int m = 0;
      EXPECT_FALSE(db.Prj().CanUndo(m));
      EXPECT_FALSE(db.Prj().CanRedo(m));
    }
    const QByteArray bytes = contents(path);
    EXPECT_EQ(bytes.startsWith("Bq7"), compress);
    EXPECT_EQ(bytes.startsWith("KZJ100\r\n"), !compress);

    FileDb back(path);
    ASSERT_TRUE(back.Connect());
    EXPECT_EQ(SnapOf(back.Prj()), saved);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last(), nullptr);

    auto project = back.Get(kProject, 1);
    EXPECT_EQ(project->GetName(), kAwkward);
    EXPECT_EQ(project->GetUntranslatedStringValue(fx::Note), kNonAscii);
    EXPECT_EQ(project->GetIntegerValue(fx::Count), -2147483647 - 1);
    EXPECT_EQ(project->GetCurrencyValue(fx::Price), 123456789);
    QBuffer blob;
    blob.open(QIODevice::WriteOnly);
    EXPECT_TRUE(project->GetBinaryValue(fx::Data, &blob));
    EXPECT_EQ(blob.data(), kBlob);
    EXPECT_FALSE(back.Prj().ObjectExists(kRoom, 4));
    EXPECT_DOUBLE_EQ(back.Get(kRoom, 2)->GetDoubleValue(fx::Area), 1e-7);
    EXPECT_EQ(back.Get(kRoom, 3)->GetDoubleValue(fx::Area), -0.5);
    EXPECT_EQ(back.Get(kRoom, 1)->GetDoubleValue(fx::Area), 12.75);

    // The ordered link comes back in its order, and the reference lists work: the next ID
    // follows the largest ever given, and removing the project takes everything with it.
    auto room = back.Get(kRoom, 1);
    std::unique_ptr<ObjectList> devs = room->GetRelatedByIx(kDevice, fx::DevRoom);
    std::vector<QString> names;
    for (CTDbObject* d : devs->As<CTDbObject>())
      names.push_back(d->GetUntranslatedStringValue(fx::Name));
    ObjectList::ReleaseList(devs);
    EXPECT_EQ(names, (std::vector<QString>{"Device 2", "Device 0", "Device 1"}));
    auto extra = back.New(kRoom);
    extra->SetRelationByIx(fx::RoomProject, project.get());
    extra->Insert();
    EXPECT_EQ(extra->GetID(), 5);
    project->Remove();
    EXPECT_EQ(back.Prj().CountObjects(kRoom), 0);
    EXPECT_EQ(back.Prj().CountObjects(kIndoor), 0);
    EXPECT_EQ(back.Prj().CountObjects(kNote), 2);  // a reference without integrity does not cascade
  }
}

// A compressed file is recognised only while compression is on; a plain file is read either way.
TEST(MemDbFile, CompressionSettingDecidesHowAFileIsRead) {
  QTemporaryDir dir;
  const QString packed = dir.filePath(QStringLiteral("packed.nolra"));
  const QString plain = dir.filePath(QStringLiteral("plain.nolra"));
  for (bool compress : {true, false}) {
    FileSettings settings(compress, true);
    FileDb db{QString()};
    ASSERT_TRUE(db.Connect());
    auto p = db.New(kProject);
    p->SetName(QStringLiteral("P"));
    p->Insert();
    db.f.SetDatabaseName(1, compress ? packed : plain);
    ASSERT_TRUE(db.f.SaveFile(1, true));
  }
  FileSettings off(false, true);
  {
    FileDb db(plain);
    EXPECT_TRUE(db.Connect());
  }
  FileDb db(packed);
  CTBaseFactory::SetSilentMode(false);
  EXPECT_FALSE(db.Connect());
  ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
  EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::InvalidStructure);
  CTMemDbEngine::UseCompression(true);
  EXPECT_TRUE(db.Connect());
  EXPECT_EQ(db.Prj().CountObjects(kProject), 1);
}

// Truncated, corrupted and foreign files never connect and leave nothing half read behind.
TEST(MemDbFile, DamagedFilesNeverConnect) {
  FileSettings settings(true, true);
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("good.nolra"));
  {
    FileDb db{QString()};
    ASSERT_TRUE(db.Connect());
    for (int i = 0; i < 300; ++i) {
      auto p = db.New(kProject);
      p->SetName(QStringLiteral("Project %1").arg(i));
      p->Insert();
      auto r = db.New(kRoom);
      r->SetRelationByIx(fx::RoomProject, p.get());
      r->Insert();
    }
    db.f.SetDatabaseName(1, good);
    ASSERT_TRUE(db.f.SaveFile(1, true));
  }
  const QByteArray packed = contents(good);
  QByteArray plain;
  {
    CTMemDbEngine::UseCompression(false);
    FileDb db(good);
    CTMemDbEngine::UseCompression(true);
    ASSERT_TRUE(db.Connect());
    QBuffer buf(&plain);
    buf.open(QIODevice::WriteOnly);
    CTMemDbEngine::UseCompression(false);
    db.Prj().WriteToStream(&buf);
    CTMemDbEngine::UseCompression(true);
  }
  QByteArray flipped = packed;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
  QByteArray badCount = plain;
  badCount.replace("2 10 2 0 2 300 2 300", "2 10 2 0 2 900 2 300");
  QByteArray badVersion = plain;
  badVersion.replace(0, 6, "KZJ101");
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"signature only", QByteArray("Bq7")},
      {"compressed, cut in half", packed.left(packed.size() / 2)},
      {"compressed, one byte damaged", flipped},
      {"compressed, last byte missing", packed.chopped(1)},
      {"plain, cut in half", plain.left(plain.size() / 2)},
      {"plain, more records announced than written", badCount},
      {"another version", badVersion},
      {"another factory", QByteArray("XYZ100\r\n0\r\n0\r\n0\r\n")},
      {"not a database", QByteArrayLiteral("PK\x03\x04 some archive\r\n")},
  };
  const QString path = dir.filePath(QStringLiteral("damaged.nolra"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(path, c.bytes);
    CTDbMessages::DefaultSink().ClearEntries();
    FileDb db(path);
    EXPECT_FALSE(db.Connect());
    EXPECT_FALSE(db.f.IsConnected());
    ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::InvalidStructure);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->params, QStringList{path});

    // The engine on its own: not connected, and nothing of the file stays in it.
    CTMemDbEngine e(&db.f, QStringLiteral("Nolra_Programs"), path, false, 1);
    EXPECT_FALSE(e.Connect(QString(), QString(), false));
    EXPECT_FALSE(e.IsConnected());
    EXPECT_EQ(e.CountObjects(kProject), 0);
    EXPECT_EQ(e.CountObjects(kRoom), 0);
  }
}

// With automatic correction a record whose required target is missing is dropped, and the
// reading says how many went; without it the file is refused.
TEST(MemDbFile, DroppedRecordsAreReported) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("broken.nolra"));
  QByteArray text;
  {
    FileSettings settings(false, true);
    FileDb db{QString()};
    ASSERT_TRUE(db.Connect());
    auto p = db.New(kProject);
    p->Insert();
    for (int i = 0; i < 2; ++i) {
      auto r = db.New(kRoom);
      r->SetRelationByIx(fx::RoomProject, p.get());
      r->Insert();
    }
    db.f.SetDatabaseName(1, path);
    ASSERT_TRUE(db.f.SaveFile(1, true));
    text = contents(path);
  }
  // The project's record goes; its rooms now point nowhere.
  const qsizetype at = text.indexOf("2 10 2 0 2 1 2 1\r\n");
  ASSERT_GE(at, 0);
  const qsizetype lineEnd = text.indexOf("\r\n", text.indexOf("\r\n", at) + 2);
  text.remove(at, lineEnd + 2 - at);
  writeBytes(path, text);

  {
    FileSettings settings(false, true);
    FileDb db(path);
    ASSERT_TRUE(db.Connect());
    EXPECT_EQ(db.Prj().CountObjects(kRoom), 0);
    ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->kind, IDbMessageSink::kWarning);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::RecordsDropped);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->params, (QStringList{path, QStringLiteral("2")}));
  }
  FileSettings strict(false, false);
  FileDb db(path);
  EXPECT_FALSE(db.Connect());
  EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::InvalidStructure);
}

namespace {
// Refuses every byte after the first n.
class LTFailingDevice : public QIODevice {
public:
  explicit LTFailingDevice(qint64 n) : m_left(n) { open(QIODevice::WriteOnly); }
  QByteArray written;

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* p, qint64 n) override {
    if (n > m_left) return -1;
    m_left -= n;
    written.append(p, static_cast<qsizetype>(n));
    return n;
  }

private:
  qint64 m_left;
};

// Limits the size of every file the process writes (writes beyond it fail with EFBIG).
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int);
  explicit FileSizeLimit(rlim_t n) {
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    lim.rlim_cur = n;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
};
}  // namespace

// A save that fails part way raises from the engine and, through the factory, keeps the
// previous file as it was; the database itself is unchanged and saves later.
TEST(MemDbFile, FailedSaveKeepsTheOldFile) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    FileSettings settings(compress, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.nolra"));
    writeBytes(path, "the previous file");
    FileDb db{QString()};
    ASSERT_TRUE(db.Connect());
    for (int i = 0; i < 2000; ++i) {
      auto p = db.New(kProject);
      p->SetName(QStringLiteral("Project with a longer name %1").arg(i * 7919));
      p->Insert();
    }
    const Snapshot before = SnapOf(db.Prj());

    LTFailingDevice dev(1000);
    EXPECT_THROW(db.Prj().WriteToStream(&dev), CTDbException);
    EXPECT_LE(dev.written.size(), 1000);

    db.f.SetDatabaseName(1, path);
    {
      FileSizeLimit limit(4096);
      EXPECT_FALSE(db.f.SaveFile(1, true));
    }
    ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::UnableToCreateFile);
    EXPECT_EQ(contents(path), QByteArray("the previous file"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("project.nolra")});
    EXPECT_EQ(SnapOf(db.Prj()), before);

    ASSERT_TRUE(db.f.SaveFile(1, true));
    FileDb back(path);
    ASSERT_TRUE(back.Connect());
    EXPECT_EQ(SnapOf(back.Prj()), before);
  }
}

// The last bytes of a save are the ones the file keeps in its buffer until the end: with the
// file size limited just below the saved size (in a child process, so the limit is real and
// touches nothing else), the save must fail, keep the previous file, and never announce the
// database as saved. A save that succeeds announces it once the new file is in place.
TEST(MemDbFile, SaveFailingInItsLastBytesKeepsTheOldFile) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    FileSettings settings(compress, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.nolra"));
    const QString scratch = dir.filePath(QStringLiteral("scratch.nolra"));
    FileDb db{QString()};
    std::vector<bool> notices;
    db.f.SetModifiedProc(
        1, CTModifiedProcEx([&](bool b, int, int, const QString&, int) { notices.push_back(b); }));
    ASSERT_TRUE(db.Connect());
    for (int i = 0; i < 150; ++i) {
      auto p = db.New(kProject);
      p->SetName(QStringLiteral("Project %1 with a name of some length").arg(i * 7919));
      p->Insert();
    }
    db.f.SetDatabaseName(1, scratch);
    ASSERT_TRUE(db.f.SaveFile(1, false));
    const qint64 size = QFileInfo(scratch).size();
    ASSERT_GT(size, 1000);
    ASSERT_LT(size, 16384);  // all of it in the last buffer
    writeBytes(path, "the previous file");
    db.f.SetDatabaseName(1, path);

    for (qint64 limit : {size - 1, size - 100}) {
      SCOPED_TRACE(limit);
      notices.clear();
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        FileSizeLimit fsize(static_cast<rlim_t>(limit));
        const bool saved = db.f.SaveFile(1, false);
        const bool announced = std::find(notices.begin(), notices.end(), false) != notices.end();
        _exit(saved ? 1 : announced ? 2 : 0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save answered true, 2: it announced a save";
      EXPECT_EQ(contents(path), QByteArray("the previous file"));
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                (QStringList{QStringLiteral("project.nolra"), QStringLiteral("scratch.nolra")}));
    }

    notices.clear();
    ASSERT_TRUE(db.f.SaveFile(1, false));
    EXPECT_EQ(notices, std::vector<bool>{false});
    EXPECT_EQ(contents(path), contents(scratch));
  }
}

// IDs stay within 1..2147483647, so that what is saved loads: a negative ID is refused on
// insert, and a table whose largest ID ever given is the largest Integer (which a file may
// say) refuses the next new ID instead of wrapping to a negative one. Both refusals reach the
// user as a database error; the database still saves and loads.
TEST(MemDbFile, IDsOutsideTheirRangeAreRefused) {
  FileSettings settings(false, true);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ids.nolra"));
  writeBytes(path,
             "KZJ100\r\n"
             "5 14 Tbl_DuvProject 10\r\n5 6 Fld_ID 2\r\n5 8 Fld_Name 10\r\n0\r\n0\r\n"
             "2 10 2 0 2 1 2 2147483647\r\n2 7 10 1 A \r\n0\r\n");
  {
    FileDb db(path);
    ASSERT_TRUE(db.Connect());
    ASSERT_TRUE(db.Prj().ObjectExists(kProject, 7));
    CTDbMessages::DefaultSink().ClearEntries();

    auto negative = db.New(kProject);
    negative->InsertWithID(-5);
    EXPECT_FALSE(negative->IsStored());
    EXPECT_EQ(negative->GetID(), 0);
    EXPECT_EQ(db.Prj().LastErrorCode(), excIDOutOfRange);

    auto next = db.New(kProject);
    next->Insert();
    EXPECT_FALSE(next->IsStored());
    EXPECT_EQ(db.Prj().LastErrorCode(), excIDOutOfRange);
    ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::DatabaseError);

    auto chosen = db.New(kProject);
    chosen->InsertWithID(2147483647);  // the largest ID itself is a good one
    EXPECT_TRUE(chosen->IsStored());
    EXPECT_EQ(db.Prj().CountObjects(kProject), 2);
    ASSERT_TRUE(db.f.SaveFile(1, true));
  }
  FileDb back(path);
  ASSERT_TRUE(back.Connect());
  EXPECT_EQ(back.Prj().CountObjects(kProject), 2);
  EXPECT_TRUE(back.Prj().ObjectExists(kProject, 2147483647));
}

// A save inside a null transaction writes the database without the null transaction's changes,
// which are dropped when it ends: neither the file nor the database keeps them.
TEST(MemDbFile, SaveInsideANullTransactionLeavesItsChangesOut) {
  FileSettings settings(false, true);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("null.nolra"));
  FileDb db{QString()};
  ASSERT_TRUE(db.Connect());
  BuildProject(db);
  db.f.SetDatabaseName(1, path);
  const Snapshot before = SnapOf(db.Prj());

  db.Prj().StartNullTransaction();
  auto extra = db.New(kProject);
  extra->SetName(QStringLiteral("made for a refresh"));
  extra->Insert();
  auto room = db.Get(kRoom, 1);
  room->SetDoubleValue(fx::Area, 99.0);
  room->Update();
  db.Get(kRoom, 2)->Remove();
  ASSERT_NE(SnapOf(db.Prj()), before);
  ASSERT_TRUE(db.f.SaveFile(1, true));
  db.Prj().EndNullTransaction();
  EXPECT_EQ(SnapOf(db.Prj()), before);

  FileDb back(path);
  ASSERT_TRUE(back.Connect());
  EXPECT_EQ(SnapOf(back.Prj()), before);
}

// Random inserts, reference changes and removals, saved and read back: what is saved is what
// loads, with nothing dropped on the way (a removal that left a required reference dangling
// would have the reader drop the referrer).
TEST(MemDbFile, RandomChangesSaveAndLoadAsTheyWere) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    FileSettings settings(compress, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random.nolra"));
    std::mt19937 rng(compress ? 7 : 3);
    FileDb db{QString()};
    ASSERT_TRUE(db.Connect());
    CTMemDbEngine& e = db.Prj();
    auto pick = [&](int cls) -> int {
      ObjectList recs;
      e.TopLayer()->AddObjectsOfClass(cls, recs);
      return recs.IsEmpty()
                 ? 0
                 : recs.ItemAs<CTElemDbObject>(static_cast<int>(rng() % recs.Count()))->GetID();
    };
    auto insert = [&](int cls, std::vector<std::pair<int, int>> ints) {
      auto o = db.New(cls);
      for (auto [ix, v] : ints) o->Values().SetIntegerValue(ix, v);
      CodeOf([&] { e.InsertObjectValues(o.get()); });  // a second node on a device is refused
    };
    const int classes[] = {kProject, kRoom, kIndoor, kOutdoor, kNode, kNote};
    for (int step = 0; step < 600; ++step) {
      const int what = static_cast<int>(rng() % 10);
      const int project = pick(kProject), room = pick(kRoom), node = pick(kNode);
      const int devCls = rng() % 2 ? kIndoor : kOutdoor, device = pick(devCls);
      if (what == 0 || !project) {
        insert(kProject, {});
      } else if (what == 1) {
        insert(kRoom, {{fx::RoomProject, kProject}, {fx::RoomProject + 1, project}});
      } else if (what == 2 && room) {
        insert(devCls, {{fx::DevRoom, kRoom}, {fx::DevRoom + 1, room}, {fx::DevSeq, step}});
      } else if (what == 3) {
        insert(kNode, {{fx::NodeDevice, device ? devCls : 0},
                       {fx::NodeDevice + 1, device},
                       {fx::NodeParent, node ? kNode : 0},
                       {fx::NodeParent + 1, node}});
      } else if (what == 4) {
        insert(kNote, {{fx::About, rng() % 2 ? kProject : 0}, {fx::About + 1, project}});
      } else if (what == 5 && device && room) {
        auto d = db.Get(devCls, device);
        CodeOf([&] { e.SetReference(d.get(), fx::DevRoom, kRoom, room); });
      } else if (what == 6 && node) {
        auto n = db.Get(kNode, node);
        CodeOf([&] { e.SetReference(n.get(), fx::NodeParent, kNode, pick(kNode)); });
      } else {
        const int cls = classes[rng() % 6];
        if (const int id = pick(cls)) e.RemoveObjectCascade(db.Get(cls, id).get());
      }
    }
    // A reference without integrity to a removed record refers to nothing, and reads back as
    // the empty reference: it is made one here, so that the snapshots compare.
    for (int cls : classes) {
      ObjectList recs;
      e.TopLayer()->AddObjectsOfClass(cls, recs);
      for (CTElemDbObject* r : recs.As<CTElemDbObject>()) {
        CTValueList& v = r->Values();
        for (int i = 1; i + 1 < v.Count(); ++i) {
          const CTFieldInfo* fi = v.Model()->ItemAs<CTFieldInfo>(i);
          if (!fi || !fi->GetReferenceTo() || fi->GetReferenceTo()->HasRefIntegrity()) continue;
          if (v.GetIntegerValue(i + 1) > 0 &&
              !e.ObjectExists(v.GetIntegerValue(i), v.GetIntegerValue(i + 1))) {
            v.SetIntegerValue(i, 0);
            v.SetIntegerValue(i + 1, 0);
          }
        }
      }
    }
    const Snapshot before = SnapOf(e);
    ASSERT_GT(before.size(), 50u);
    db.f.SetDatabaseName(1, path);
    ASSERT_TRUE(db.f.SaveFile(1, true));

    CTDbMessages::DefaultSink().ClearEntries();
    FileDb back(path);
    ASSERT_TRUE(back.Connect());
    EXPECT_EQ(FirstDifference(SnapOf(back.Prj()), before), "");
    EXPECT_EQ(CTDbMessages::DefaultSink().Last(), nullptr);  // no record dropped
  }
}

// A project file with data after its end connects with its records and a warning that names
// it; a refused one keeps its reason on the engine, while the user sees 5004.
TEST(MemDbFile, DataAfterTheEndIsAWarningAndRefusalsKeepTheirReason) {
  FileSettings settings(true, true);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("twice.nolra"));
  Snapshot before;
  {
    FileDb db{QString()};
    ASSERT_TRUE(db.Connect());
    BuildProject(db);
    before = SnapOf(db.Prj());
    db.f.SetDatabaseName(1, path);
    ASSERT_TRUE(db.f.SaveFile(1, true));
  }
  const QByteArray saved = contents(path);
  writeBytes(path, saved + saved);
  {
    CTDbMessages::DefaultSink().ClearEntries();
    FileDb db(path);
    ASSERT_TRUE(db.Connect());
    EXPECT_EQ(SnapOf(db.Prj()), before);
    ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::DamagedAfterRecords);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->params, QStringList{path});
  }
  writeBytes(path, saved.left(saved.size() / 2));
  SchemaFactory f;
  CTMemDbEngine e(&f, QStringLiteral("Nolra_Programs"), path, false, 1);
  CTDbMessages::DefaultSink().ClearEntries();
  EXPECT_FALSE(e.Connect(QString(), QString(), true));
  EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::InvalidStructure);
  EXPECT_EQ(e.LastReadReport().failedCheck.toStdString(),
            "a record line");  // the text ends in a record
  EXPECT_GT(e.LastReadReport().failedAt, 0);
  EXPECT_FALSE(e.LastReadReport().unexpected);
}

// A file whose IDs all share one dictionary slot (a crafted file may do that): it reads into
// the engine without a page per record, lists in the order of the paged layout (page by page),
// and saves and reads back as it was.
TEST(MemDbFile, IDsSharingOneSlotReadAndSaveInPageOrder) {
  FileSettings settings(false, true);
  struct Slots {
    unsigned prev = CTElemDbObjectMap::GetTableSize();
    Slots() { CTElemDbObjectMap::SetTableSize(5003); }
    ~Slots() { CTElemDbObjectMap::SetTableSize(prev); }
  } slots5003;
  constexpr int n = 8000;
  QByteArray text = "KZJ100\r\n5 14 Tbl_DuvProject 10\r\n5 6 Fld_ID 2\r\n0\r\n0\r\n2 10 2 0 2 " +
                    QByteArray::number(n) + " 2 0\r\n";
  for (int k = n - 1; k >= 0; --k) text += "2 " + QByteArray::number(1 + 5003 * k) + " \r\n";
  text += "0\r\n";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("slot.nolra"));
  writeBytes(path, text);
  {
    FileDb db(path);
    ASSERT_TRUE(db.Connect());
    std::unique_ptr<ObjectList> all = db.Prj().AllObjects(kProject);
    ASSERT_EQ(all->Count(), n);
    // Read in descending order: the first record read took the first page, each later one the
    // next overflow page.
    EXPECT_EQ(all->ItemAs<CTDbObject>(0)->GetID(), 1 + 5003 * (n - 1));
    EXPECT_EQ(all->ItemAs<CTDbObject>(1)->GetID(), 1 + 5003 * (n - 2));
    EXPECT_EQ(all->ItemAs<CTDbObject>(n - 1)->GetID(), 1);
    ObjectList::ReleaseList(all);
    const Snapshot before = SnapOf(db.Prj());
    const QString copy = dir.filePath(QStringLiteral("copy.nolra"));
    db.f.SetDatabaseName(1, copy);
    ASSERT_TRUE(db.f.SaveFile(1, true));
    FileDb back(copy);
    ASSERT_TRUE(back.Connect());
    EXPECT_EQ(SnapOf(back.Prj()), before);
  }
}

// Old table and field names of a project file are read into the current ones.
TEST(MemDbFile, OldNamesAreMappedWhileReading) {
  FileSettings settings(false, true);
  CTMappingTable mapping;
  mapping.AddMapping(QStringLiteral("Tbl_DuvChamber"), QStringLiteral("Tbl_DuvRoom"))
      ->FieldMappingTable()
      ->AddMapping(QStringLiteral("Fld_Surface"), QStringLiteral("Fld_Area"));
  CTMemDbEngine::UseNameMappingTable(&mapping);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.nolra"));
  writeBytes(path,
             "KZJ100\r\n"
             "5 14 Tbl_DuvChamber 3\r\n5 6 Fld_ID 2\r\n5 11 Fld_Surface 4\r\n0\r\n0\r\n"
             "2 3 2 0 2 1 2 4\r\n2 4 4 9.5 \r\n0\r\n");
  FileDb db(path);
  ASSERT_TRUE(db.Connect());
  ASSERT_TRUE(db.Prj().ObjectExists(kRoom, 4));
  EXPECT_EQ(db.Get(kRoom, 4)->GetDoubleValue(fx::Area), 9.5);
}
