/*
 * Exercises the factory from the choice of an engine through connecting, caching and locking to
 * saving a file, with fake engines in place of real ones. A test registers engines, connects the
 * factory, which attaches an engine to each concrete table, and then inspects the engines through
 * reg.created, where the position equals the database index. The engine registry, message sink,
 * progress sink, silent mode and sleep function are shared by the whole process. A test that
 * changes one of them therefore has to put it back or clear it, or later tests see its leftovers.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DbTestSupport.h"
#include "db/DbMessages.h"
#include "db/FileIO.h"

using namespace dbtest;

namespace {
// Empties the shared sink on construction, so that Last() speaks of this test's messages only. It
// reads the sink afresh on each call and gives null while nothing has been recorded.
struct Messages {
  Messages() { CTDbMessages::DefaultSink().ClearEntries(); }
  const CTRecordingDbMessageSink::Entry* Last() const { return CTDbMessages::DefaultSink().Last(); }
};

// Counts the calls and keeps the arguments of the latest Begin. The sink is installed by address,
// so the previous one has to be put back before this object goes out of scope.
struct RecordingProgress : IDbProgressSink {
  int begun = 0, steps = 0, ended = 0, stepsAnnounced = 0, msg = 0;
  QString caption;
  void Begin(const QString& c, int m, int n) override {
    ++begun;
    caption = c;
    msg = m;
    stepsAnnounced = n;
  }
  void Step() override { ++steps; }
  void End() override { ++ended; }
  void ShowWaitCursor() override {}
  void RestoreCursor() override {}
};

// No sleeping between open attempts in these tests.
struct NoSleep {
  // SetSleepFunction returns the function it replaces; keeping it lets the destructor restore the
  // process-wide setting on every way out of the test.
  NoSleep() : prev(CTMyFileStream::SetSleepFunction([](int) {})) {}
  ~NoSleep() { CTMyFileStream::SetSleepFunction(prev); }
  CTMyFileStream::SleepFunc prev;
};
}  // namespace

// Each code is raised with the same parameter X. Texts without an X show that those codes ignore
// it, and code 14 stands for a number without a message of its own.
TEST(DbException, MessagesOfEveryCode) {
  const std::vector<std::pair<int, QString>> cases = {
      {excRecNotFound, "Record not found"},
      {excRecNotInDB, "Record not stored in database"},
      {excRecAlreadyInDB, "The record is already inserted into the database"},
      {excRelRequired, "Related record required in table X"},
      {excOneToOne, "1-to-1 relation with table X"},
      {excDbStructure, "Error in database structure "},
      {excTypeError, "Invalid type conversion"},
      {excCapable, "Database has the capability 'X'"},
      {excNotCapable, "Database does not have the capability 'X'"},
      {excIsAbstract, "Cannot make instance of abstract table 'X'"},
      {excNoEngines, "There are no registed CTDbEngine classes"},
      {excReadOnly, "Database table 'X' is read-only"},
      {excIDUsed, "ID X is already used"},
      {excIDOutOfRange, "ID X is out of range"},
      {14, "Unknown exception code 14"},
  };
  for (const auto& [code, text] : cases) {
    try {
      CTDbException::RaiseExc(code, QStringLiteral("X"));
      // Reached only if RaiseExc returns instead of throwing.
      FAIL();
    } catch (const CTDbException& e) {
      EXPECT_EQ(e.Code(), code);
      EXPECT_EQ(e.Message(), QStringLiteral("CTDbException: ") + text);
    }
  }
}

TEST(DbEngine, CapabilitiesAndModifiedMethod) {
  TestFactory f;
  FakeEngine e(&f, QStringLiteral("L"), QString(), false, 0);
  EXPECT_EQ(e.GetCapabilities(), 829);
  EXPECT_TRUE(e.HasCapability(dbcUndo));
  EXPECT_FALSE(e.HasCapability(dbcSort));
  // The set 829 is 512+256+32+16+8+4+1 and so contains the value 16. The answer is still false,
  // which shows that the argument is not taken as a mask.
  EXPECT_FALSE(e.HasCapability(16));
  EXPECT_EQ(CTDbEngine::CapabilityString(dbcChooseDb),
            QStringLiteral("*** Unknown CTDbEngine capability ***"));
  EXPECT_EQ(CTDbEngine::CapabilityString(dbcInsertWithID), QStringLiteral("Insert with ID"));

  EXPECT_FALSE(e.EnableModifiedProc(true));  // no method: stays off
  EXPECT_FALSE(e.IsModifiedProcEnabled());
  e.SetModifiedProc([](bool, int, int, const QString&, int) {});
  // The call returns the state before it: off here, although the method is now set, and on in the
  // next line. Had the attempt without a method switched it on, this line would already see true.
  EXPECT_FALSE(e.EnableModifiedProc(true));
  EXPECT_TRUE(e.EnableModifiedProc(false));
}

// Engines are asked in the order of their registration, and the first that accepts ends the
// search.
TEST(EngineRegistry, AcceptanceOrderDecides) {
  CTBaseFactory::UnregisterAllEngines();
  TestFactory f;
  EXPECT_THROW(f.CreateTestEngine(0, false, true), CTDbException);  // empty registry

  std::vector<QString> asked;
  // Builds a registration that logs each question and accepts only the logical name in takes, or
  // any name if takes is empty. The tag and the name are captured by value because they are gone
  // once make returns, while asked is shared by reference.
  auto make = [&](const QString& tag, const QString& takes) {
    return [&asked, tag, takes](CTBaseFactory* fac, const QString& logical, QString& file, bool ro,
                                int ix, bool, bool, std::unique_ptr<CTDbEngine>& out) {
      asked.push_back(tag + ":" + logical);
      if (!takes.isEmpty() && logical != takes) return false;
      file = tag + ".db";  // an accepting engine may replace the file name
      out = std::make_unique<FakeEngine>(fac, logical, file, ro, ix);
      return true;
    };
  };
  CTBaseFactory::RegisterEngine(QStringLiteral("Resource"), make("res", "Device_Database"));
  CTBaseFactory::RegisterEngine(QStringLiteral("Memory"), make("mem", QString()));

  auto e0 = f.CreateTestEngine(0, false, true);
  auto e1 = f.CreateTestEngine(1, false, true);
  // For database 0 the first engine accepts, so the second is not asked. For database 1 the first
  // refuses and the second takes it, which makes three questions in all.
  EXPECT_EQ(asked, (std::vector<QString>{"res:Device_Database", "res:Nolra_Programs",
                                         "mem:Nolra_Programs"}));
  EXPECT_EQ(f.GetDatabaseName(0), QStringLiteral("res.db"));
  EXPECT_EQ(f.GetDatabaseName(1), QStringLiteral("mem.db"));

  // Nobody takes the database: nil and message 5007 with the logical name, unless silent.
  CTBaseFactory::UnregisterAllEngines();
  CTBaseFactory::RegisterEngine(QStringLiteral("Picky"), make("picky", "Nothing"));
  Messages msgs;
  EXPECT_EQ(f.CreateTestEngine(1, false, true), nullptr);
  ASSERT_NE(msgs.Last(), nullptr);
  EXPECT_EQ(msgs.Last()->nMsg, 5007);
  EXPECT_EQ(msgs.Last()->params, QStringList{QStringLiteral("Nolra_Programs")});
  CTDbMessages::DefaultSink().ClearEntries();
  // The call returns the former mode, which is restored below so that later tests still get their
  // messages.
  const bool was = CTBaseFactory::SetSilentMode(true);
  EXPECT_EQ(f.CreateTestEngine(1, false, true), nullptr);
  EXPECT_EQ(msgs.Last(), nullptr);
  CTBaseFactory::SetSilentMode(was);
  // The registry is static and would otherwise keep this test's engines for the tests that follow.
  CTBaseFactory::UnregisterAllEngines();
}

TEST(Factory, ConnectAttachesEnginesAndCanBeRepeated) {
  EngineRegistration reg;
  TestFactory f;
  std::vector<std::pair<bool, int>> notified;
  // Set while no engine exists yet; the factory has to hand the method to the engine that Connect
  // creates for database 1.
  f.SetModifiedProc(1, [&](bool b, int, int, const QString&, int code) {
    notified.push_back({b, code});
  });
  RecordingProgress progress;
  IDbProgressSink* prev = CTDbMessages::SetProgressSink(&progress);

  ASSERT_TRUE(f.Connect(true));
  CTDbMessages::SetProgressSink(prev);
  EXPECT_TRUE(f.IsConnected());
  ASSERT_EQ(reg.created.size(), 2u);
  // Every table gets the engine of its own database, so the two tables must point at different
  // engines.
  EXPECT_EQ(f.GetTableInfo(kParent)->GetDbEngine(), reg.created[0]);
  EXPECT_EQ(f.GetTableInfo(kOther)->GetDbEngine(), reg.created[1]);
  EXPECT_EQ(f.GetTableInfo(kBase)->GetDbEngine(), nullptr);  // abstract
  EXPECT_TRUE(f.HasCapability(0, dbcUndo));
  // The engine's creation announces an unmodified database.
  EXPECT_EQ(notified, (std::vector<std::pair<bool, int>>{{false, 0}}));
  EXPECT_EQ(progress.caption, QStringLiteral("Progress"));
  EXPECT_EQ(progress.msg, 5000);
  EXPECT_EQ(progress.stepsAnnounced, 4);  // every registered table, abstract ones included
  EXPECT_EQ(progress.steps, 4);
  EXPECT_EQ(progress.ended, 1);

  // Connecting twice without a disconnect raises an exception. After Disconnect the tables have no
  // engine any more, and a new Connect is accepted.
  EXPECT_THROW(f.Connect(false), LTBseFactExc);
  f.Disconnect();
  EXPECT_FALSE(f.IsConnected());
  EXPECT_EQ(f.GetTableInfo(kParent)->GetDbEngine(), nullptr);
  reg.created.clear();
  EXPECT_TRUE(f.Connect(false));
}

// Database 0 connects before database 1 fails, so a false answer from Connect must also mean that
// the first engine has been detached again.
TEST(Factory, FailedOrRaisingConnectionLeavesNothingConnected) {
  for (bool raise : {false, true}) {
    EngineRegistration reg;
    TestFactory f;
    // The second database's engine fails its connection (answering false, or raising).
    CTBaseFactory::UnregisterAllEngines();
    CTBaseFactory::RegisterEngine(
        QStringLiteral("FakeEngine"),
        [&, raise](CTBaseFactory* fac, const QString& l, QString& file, bool ro, int ix, bool, bool,
                   std::unique_ptr<CTDbEngine>& out) {
          auto e = std::make_unique<FakeEngine>(fac, l, file, ro, ix);
          // Accepting a database and connecting to it are separate steps: this engine is still
          // taken by returning true below, and fails only when Connect calls it.
          if (ix == 1) {
            e->connectResult = false;
            e->throwOnConnect = raise;
          }
          out = std::move(e);
          return true;
        });
    Messages msgs;
    EXPECT_FALSE(f.Connect(false));
    EXPECT_FALSE(f.IsConnected());
    EXPECT_FALSE(f.DatabaseConnected(0));
    EXPECT_EQ(f.GetTableInfo(kParent)->GetDbEngine(), nullptr);
    // An exception from the engine does not leave Connect; it becomes message 5004 and the same
    // false answer as an ordinary failure.
    if (raise) {
      ASSERT_NE(msgs.Last(), nullptr);
      EXPECT_EQ(msgs.Last()->nMsg, 5004);
    }
  }
}

// Exchanging a single database needs a connected factory and a free place: ConnectDatabase raises
// both before Connect and while the database still has its engine.
TEST(Factory, ExchangingOneDatabase) {
  EngineRegistration reg;
  TestFactory f;
  EXPECT_THROW(f.ConnectDatabase(1), LTBseFactExc);  // factory not connected
  // An empty file name marks the database as one to be created, and a real name takes the mark
  // away.
  f.SetDatabaseName(1, QString());
  EXPECT_TRUE(f.GetCreateNew(1));
  f.SetDatabaseName(1, QStringLiteral("p.db"));
  EXPECT_FALSE(f.GetCreateNew(1));
  ASSERT_TRUE(f.Connect(false));
  EXPECT_THROW(f.ConnectDatabase(1), LTBseFactExc);  // already has an engine
  f.DisconnectDatabase(1);
  EXPECT_FALSE(f.DatabaseConnected(1));
  // Disconnecting one database leaves the factory and the other database connected.
  EXPECT_TRUE(f.DatabaseConnected(0));
  EXPECT_EQ(f.GetTableInfo(kOther)->GetDbEngine(), nullptr);
  f.ConnectDatabase(1);
  EXPECT_TRUE(f.DatabaseConnected(1));
  EXPECT_EQ(f.GetTableInfo(kOther)->GetDbEngine(), f.GetDbEngine(1));
}

TEST(Factory, ObjectCacheBelongsToTheTableAndEmptiesOnDisconnect) {
  EngineRegistration reg;
  TestFactory f;
  ASSERT_TRUE(f.Connect(false));
  reg.created[0]->Put(kParent, 4);
  // The same ID in a second table, which shows that the two caches do not mix.
  reg.created[1]->Put(kOther, 4);
  // Forgets the calls made so far, so that the check for ID 0 below sees only its own lookup.
  reg.created[0]->calls.clear();

  EXPECT_EQ(f.GetCachedObject(kParent, 0), nullptr);
  EXPECT_TRUE(reg.created[0]->calls.empty());          // ID 0: the engine is not asked
  EXPECT_EQ(f.SafeCreateObject(kBase, 4), nullptr);    // abstract
  EXPECT_EQ(f.SafeCreateObject(kParent, 5), nullptr);  // not held
  EXPECT_EQ(f.GetCachedObject(kParent, 5), nullptr);
  EXPECT_EQ(f.GetCachedObject(99, 4), nullptr);

  // The first lookup builds the object and puts it into the table's cache; the next one returns
  // the same pointer without building another.
  CTDbObject* p = f.GetCachedObject(kParent, 4);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetID(), 4);
  EXPECT_EQ(f.GetCachedObject(kParent, 4), p);  // built once
  ASSERT_NE(f.GetCachedObject(kOther, 4), nullptr);
  // Large IDs as well.
  reg.created[0]->Put(kParent, 3000000);
  CTDbObject* big = f.GetCachedObject(kParent, 3000000);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetID(), 3000000);
  EXPECT_EQ(f.GetCachedObject(kParent, 3000000), big);
  // Only IDs 4 and 3000000 were found. The failed lookups of 0 and 5 have left no entries behind.
  EXPECT_EQ(f.GetTableInfo(kParent)->GetCachedObjects().Count(), 2);

  int cleaned = 0;
  f.GetTableInfo(kParent)->SetCustomCacheCleanupProc([&] { ++cleaned; });
  // Empties the caches of this engine's tables and runs the cleanup method once. The pointers p
  // and big are no longer in the cache and must not be used from here on.
  f.DisconnectDatabase(0);
  EXPECT_EQ(f.GetTableInfo(kParent)->GetCachedObjects().Count(), 0);
  EXPECT_EQ(cleaned, 1);
  EXPECT_EQ(f.GetTableInfo(kOther)->GetCachedObjects().Count(), 1);  // another engine's table

  // Connected again, the table builds its objects anew.
  f.ConnectDatabase(0);
  ASSERT_NE(f.GetDbEngine(0), nullptr);
  // The new engine starts without records, so ID 4 has to be put in again, while 3000000 stays
  // unknown to it.
  static_cast<FakeEngine*>(f.GetDbEngine(0))->Put(kParent, 4);
  CTDbObject* again = f.GetCachedObject(kParent, 4);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetID(), 4);
  EXPECT_EQ(f.GetTableInfo(kParent)->GetCachedObjects().Count(), 1);
  EXPECT_EQ(f.GetTableInfo(kParent)->GetCachedObjects().Items(0), again);
  EXPECT_EQ(f.GetCachedObject(kParent, 3000000), nullptr);  // not held by the new engine
}

// The fake engine notes each call that reaches it and, in unlocked, those that arrive without the
// global lock. The test calls the public methods one after another without holding the lock, so
// the lock has to come from those methods themselves. A new public engine method needs a line
// here, or nothing checks its locking.
TEST(Factory, EveryEngineCallRunsUnderTheLock) {
  EngineRegistration reg;
  TestFactory f;
  ASSERT_TRUE(f.Connect(false));
  FakeEngine* e = reg.created[0];
  e->Put(kChild, 1);
  auto obj = f.CreateObject(kChild, 1);
  int msg = 0;
  bool unsorted = false;
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  // If this thread already held the lock, each call would look locked and the test would prove
  // nothing.
  ASSERT_FALSE(CTDbLock::Global().IsHeldByCurrentThread());
  e->NeedsLogon();
  e->GetTypeString();
  e->TestTable(f.GetTableInfo(kChild), false);
  e->WriteToStream(&buf);
  e->ObjectExists(kChild, 1);
  e->GetBinaryValue(obj.get(), 6, &buf);
  e->SetBinaryValue(obj.get(), 6, &buf);
  {
    // The list is handed back through ReleaseList, and the block ends its life before the next
    // engine call.
    std::unique_ptr<ObjectList> all = e->AllObjects(kChild);
    ObjectList::ReleaseList(all);
  }
  EXPECT_EQ(e->CountObjects(kChild), 1);
  e->PurgeTable(kChild);
  e->StartTransaction(1, 2, true, 0, 0);
  e->EndTransaction();
  e->CanUndo(msg);
  e->CanRedo(msg);
  e->Undo();
  e->Redo();
  e->ReadObjectValues(obj.get());
  e->InsertTempObjectValues(obj.get());
  e->UpdateObjectValues(obj.get());
  e->SetReference(obj.get(), 1, 0, 0);
  e->IsUniqueValue(obj.get(), 1, QStringLiteral("x"), false);
  e->GetRelatedObject(obj.get(), 1);
  e->GetRelatedObjects(obj.get(), kChild, 3, nullptr, nullptr, false, unsorted);
  e->GetSingleRelatedObject(obj.get(), kChild, 3);
  e->GetMaxSequenceNr(obj.get(), kChild, 3);
  e->SelectObjectsByExample(obj.get(), nullptr, unsorted);
  e->CountObjectsByExample(obj.get());
  e->RemoveObjectsByExample(obj.get());
  e->RemoveObjectCascade(obj.get());
  e->AddMultilingualFields(nullptr);
  e->Disconnect();
  EXPECT_FALSE(CTDbLock::Global().IsHeldByCurrentThread());
  // The text behind << is evaluated only when the check fails, so begin() is not dereferenced on
  // an empty collection.
  EXPECT_TRUE(e->unlocked.empty()) << "first unlocked call: " << *e->unlocked.begin();
  // An empty unlocked collection would also result if the calls never reached the fake engine;
  // this lower bound rules that out.
  EXPECT_GE(e->calls.size(), 29u);
  f.Disconnect();
}

// The prefix and the number must match exactly, including case and length. In KZJ0:0 the colon
// follows 9 in ASCII, so plain digit arithmetic would give 0*100 + 10*10 + 0 = 100 and accept it;
// each character has to be checked as a digit.
TEST(Factory, SignatureCheck) {
  TestFactory f;
  EXPECT_EQ(f.GetSignature(), QStringLiteral("KZJ100"));
  EXPECT_TRUE(f.CheckSignature(QStringLiteral("KZJ100")));
  for (const char* bad : {"KZJ101", "KZJ099", "KZJ10", "KZJ1000", "kzj100", "KZJ0:0", "KZJ1 0", ""})
    EXPECT_FALSE(f.CheckSignature(QString::fromLatin1(bad))) << bad;
}

// A failed save must leave the old file untouched and no other file in the folder, so new content
// may take the target's place only after it has been written in full.
TEST(Factory, SaveFileReplacesTheFileOnlyWhenComplete) {
  NoSleep noSleep;
  EngineRegistration reg;
  TestFactory f;
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("project.db"));
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
  }
  EXPECT_FALSE(f.SaveFile(1, true));  // no engines yet
  f.SetDatabaseName(1, target);
  ASSERT_TRUE(f.Connect(false));
  FakeEngine* e = reg.created[1];

  Messages msgs;
  // The engine raises while writing; SaveFile turns that into false and message -3 with the
  // target's name.
  e->throwOnWrite = true;
  EXPECT_FALSE(f.SaveFile(1, true));
  ASSERT_NE(msgs.Last(), nullptr);
  EXPECT_EQ(msgs.Last()->nMsg, -3);
  EXPECT_EQ(msgs.Last()->params, QStringList{target});
  auto contents = [](const QString& p) {
    QFile r(p);
    // The marker tells a file that cannot be opened from one that is empty.
    return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray("<missing>");
  };
  EXPECT_EQ(contents(target), QByteArray("old content"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
            QStringList{QStringLiteral("project.db")});  // no leftovers

  e->throwOnWrite = false;
  EXPECT_TRUE(f.SaveFile(1, true));
  EXPECT_EQ(contents(target), e->content);

  // A file that cannot be created at all: reported only when asked.
  f.Disconnect();
  // These folders do not exist, so the save fails on creating the file, before the engine's
  // content matters.
  f.SetDatabaseName(1, dir.filePath(QStringLiteral("missing/folder/p.db")));
  reg.created.clear();
  ASSERT_TRUE(f.Connect(false));
  // Message -3 from the failed save above is still in the sink and would spoil the check for
  // silence.
  CTDbMessages::DefaultSink().ClearEntries();
  EXPECT_FALSE(f.SaveFile(1, false));
  EXPECT_EQ(msgs.Last(), nullptr);
  EXPECT_FALSE(f.SaveFile(1, true));
  ASSERT_NE(msgs.Last(), nullptr);
  EXPECT_EQ(msgs.Last()->nMsg, -3);
}
