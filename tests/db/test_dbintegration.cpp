// Persistent objects on the memory engine, connected through the factory and the engine
// registry: objects created, changed, related and removed, and the changes the engine refuses.
#include <gtest/gtest.h>

#include "db/DbMessages.h"
#include "db/MemDbTextFile.h"
#include "test_memengine_support.h"

using namespace memtest;

namespace {

std::vector<int> idsOf(std::unique_ptr<ObjectList> lst) {
  std::vector<int> ids;
  for (CTDbObject* o : lst->As<CTDbObject>()) ids.push_back(o->GetID());
  ObjectList::ReleaseList(lst);
  return ids;
}

// The catalogue (read-only) and the project database, new and empty, on memory engines.
class DbIntegration : public ::testing::Test {
protected:
  void SetUp() override {
    CTBaseFactory::UnregisterAllEngines();
    CTMemDbEngine::RegisterEngine();
    CTMemDbEngine::CreateMinimalODBCEntry(false, QStringLiteral("Device_Database"));
    CTMemDbEngine::CreateMinimalODBCEntry(false, QStringLiteral("Nolra_Programs"));
    f.SetDatabaseName(0, QString());
    f.SetDatabaseName(1, QString());
    f.SetReadOnly(0, true);
    ASSERT_TRUE(f.Connect(false));
    CTDbMessages::DefaultSink().ClearEntries();
  }
  void TearDown() override {
    f.Disconnect();
    CTBaseFactory::UnregisterAllEngines();
  }

  CTDbEngine& Prj() { return *f.GetDbEngine(1); }
  std::unique_ptr<CTDbObject> New(int cls) { return f.CreateObject(cls, 0); }
  std::unique_ptr<CTDbObject> Get(int cls, int id) { return f.CreateObject(cls, id); }
  std::unique_ptr<CTDbObject> Stored(int cls, const QString& szName, CTDbObject* pRef = nullptr,
                                     int nRefIx = 0) {
    auto o = New(cls);
    if (!szName.isEmpty()) o->SetUnicodeStringValue(fx::Name, szName);
    if (pRef) o->SetRelationByIx(nRefIx, pRef);
    o->Insert();
    return o;
  }
  // The code of the engine error the last operation recorded and showed, -1 when none.
  int LastRefusal(CTDbEngine& e) {
    const int code = e.ErrorCount() > 0 ? e.LastErrorCode() : -1;
    e.ClearErrors();
    return code;
  }

  SchemaFactory f;
};

}  // namespace

TEST_F(DbIntegration, ObjectsAreCreatedChangedAndRelated) {
  auto project = Stored(kProject, QStringLiteral("Office"));
  EXPECT_TRUE(project->IsStored());
  EXPECT_EQ(project->GetID(), 1);
  project->SetUnicodeStringValue(fx::Note, QStringLiteral("second floor"));
  project->Update();
  EXPECT_EQ(Get(kProject, 1)->GetUntranslatedStringValue(fx::Note), QStringLiteral("second floor"));

  // One to many.
  auto r1 = Stored(kRoom, QStringLiteral("R1"), project.get(), fx::RoomProject);
  auto r2 = Stored(kRoom, QStringLiteral("R2"), project.get(), fx::RoomProject);
  EXPECT_EQ(idsOf(project->GetRelatedByIx(kRoom, fx::RoomProject)), (std::vector<int>{1, 2}));
  EXPECT_EQ(r2->GetRelationByIx(fx::RoomProject)->GetID(), project->GetID());

  // Ordered: each new referrer is numbered after the last; a move renumbers.
  auto a = Stored(kIndoor, QStringLiteral("A"), r1.get(), fx::DevRoom);
  auto b = Stored(kOutdoor, QStringLiteral("B"), r1.get(), fx::DevRoom);
  auto c = Stored(kIndoor, QStringLiteral("C"), r1.get(), fx::DevRoom);
  EXPECT_EQ(b->GetIntegerValue(fx::DevSeq), a->GetIntegerValue(fx::DevSeq) + 1);
  auto names = [&] {
    std::vector<QString> out;
    std::unique_ptr<ObjectList> l = r1->GetRelatedByIx(kDevice, fx::DevRoom);
    for (CTDbObject* o : l->As<CTDbObject>())
      out.push_back(o->GetUntranslatedStringValue(fx::Name));
    ObjectList::ReleaseList(l);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<QString>{"A", "B", "C"}));
  c->SetRelationByIx(fx::DevRoom, r2.get());
  c->SetRelationByIx(fx::DevRoom, r1.get());  // back, now last again
  ObjectList order;
  for (CTDbObject* o : {c.get(), a.get(), b.get()}) order.Add(o);
  CTDbObject::RenumberSequence(kDevice, fx::DevRoom, &order);
  EXPECT_EQ(names(), (std::vector<QString>{"C", "A", "B"}));
  EXPECT_EQ(idsOf(r2->GetRelatedByIx(kDevice, fx::DevRoom)), std::vector<int>{});

  // One to one.
  auto node = Stored(kNode, QString(), a.get(), fx::NodeDevice);
  auto same = a->GetSingleRelatedByIx(kNode, fx::NodeDevice);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->GetID(), node->GetID());
  EXPECT_EQ(b->GetSingleRelatedByIx(kNode, fx::NodeDevice), nullptr);
  EXPECT_TRUE(a->HasRelations());
  EXPECT_EQ(LastRefusal(Prj()), -1);
}

// What the engine refuses leaves the object as it was, is recorded with the exception's code
// and shown once as a database error.
TEST_F(DbIntegration, RefusedChangesCarryTheirCodes) {
  auto project = Stored(kProject, QStringLiteral("P"));
  auto room = Stored(kRoom, QStringLiteral("R"), project.get(), fx::RoomProject);
  auto dev = Stored(kIndoor, QStringLiteral("I"), room.get(), fx::DevRoom);
  auto node = Stored(kNode, QString(), dev.get(), fx::NodeDevice);
  CTDbEngine& cat = *f.GetDbEngine(0);

  struct Case {
    const char* what;
    std::function<std::unique_ptr<CTDbObject>()> act;
    CTDbEngine* engine;
    int code;
  } cases[] = {
      {"a required target that does not exist",
       [&] {
         auto r = New(kRoom);
         r->SetIntegerValue(fx::RoomProject, kProject);
         r->SetIntegerValue(fx::RoomProject + 1, 42);
         r->Insert();
         return r;
       },
       &Prj(), excRelRequired},
      {"a second referrer on a one-to-one link",
       [&] {
         auto n = New(kNode);
         n->SetRelationByIx(fx::NodeDevice, dev.get());
         n->Insert();
         return n;
       },
       &Prj(), excOneToOne},
      {"an ID in use",
       [&] {
         auto p = New(kProject);
         p->InsertWithID(project->GetID());
         return p;
       },
       &Prj(), excIDUsed},
      {"a change of the read-only catalogue",
       [&] {
         auto m = New(kModel);
         m->Insert();
         return m;
       },
       &cat, excReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTDbMessages::DefaultSink().ClearEntries();
    const int before =
        Prj().CountObjects(kRoom) + Prj().CountObjects(kNode) + Prj().CountObjects(kProject);
    std::unique_ptr<CTDbObject> o = c.act();
    EXPECT_FALSE(o->IsStored());
    EXPECT_EQ(LastRefusal(*c.engine), c.code);
    EXPECT_EQ(Prj().CountObjects(kRoom) + Prj().CountObjects(kNode) + Prj().CountObjects(kProject),
              before);
    ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
    EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, DbMsg::DatabaseError);
  }

  // A stored object whose update breaks integrity keeps its stored values.
  room->SetIntegerValue(fx::RoomProject + 1, 77);
  room->Update();
  EXPECT_EQ(LastRefusal(Prj()), excRelRequired);
  EXPECT_EQ(Get(kRoom, room->GetID())->GetIntegerValue(fx::RoomProject + 1), project->GetID());
  EXPECT_EQ(node->GetRelationByIx(fx::NodeDevice)->GetID(), dev->GetID());
}

// Removing follows the cascade links and takes the records whose required reference would
// dangle otherwise; records that refer without integrity stay; objects the cascade took count
// as removed when they are removed themselves.
TEST_F(DbIntegration, RemovalFollowsTheCascade) {
  auto project = Stored(kProject, QStringLiteral("P"));
  auto other = Stored(kProject, QStringLiteral("Other"));
  auto room = Stored(kRoom, QStringLiteral("R"), project.get(), fx::RoomProject);
  auto keptRoom = Stored(kRoom, QStringLiteral("K"), other.get(), fx::RoomProject);
  auto dev = Stored(kIndoor, QStringLiteral("I"), room.get(), fx::DevRoom);
  auto node = Stored(kNode, QString(), dev.get(), fx::NodeDevice);
  auto sub = Stored(kNode, QString(), node.get(), fx::NodeParent);
  auto note = Stored(kNote, QString(), project.get(), fx::About);

  project->Remove();
  EXPECT_EQ(project->GetStatus(), dosRemoved);
  EXPECT_FALSE(Prj().ObjectExists(kRoom, room->GetID()));
  EXPECT_FALSE(Prj().ObjectExists(kIndoor, dev->GetID()));
  EXPECT_TRUE(Prj().ObjectExists(kRoom, keptRoom->GetID()));
  // The node needs its device (integrity without cascade): it goes, and its sub-node (cascade)
  // with it. The note refers without integrity: it stays.
  EXPECT_FALSE(Prj().ObjectExists(kNode, node->GetID()));
  EXPECT_FALSE(Prj().ObjectExists(kNode, sub->GetID()));
  EXPECT_TRUE(Prj().ObjectExists(kNote, note->GetID()));

  room->Remove();  // gone with the project already: not an error
  EXPECT_EQ(room->GetStatus(), dosRemoved);
  node->Remove();
  EXPECT_EQ(node->GetStatus(), dosRemoved);
  EXPECT_EQ(LastRefusal(Prj()), -1);
  EXPECT_EQ(CTDbMessages::DefaultSink().Last(), nullptr);
  EXPECT_EQ(idsOf(CTDbObject::GetAllRecordsOf(kDevice, true, &f)), std::vector<int>{});
}
