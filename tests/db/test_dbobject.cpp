/*
 * Checks how CTDbObject and the classes built on it store, relate, query, name and sort records,
 * using two fake engines, one for each database. The fixture connects a fresh factory for each
 * test, swaps in its own message sink and checks the locking when the test ends. To provoke an
 * engine error, a test names a hook in FailNext and then compares the object's status and values,
 * the engine's error list and the messages shown. Misuse by the caller, such as updating a new
 * object, is expected as an exception instead. The message and caption tests near the end need no
 * database and run without the fixture.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QObject>
#include <QVariant>
#include <functional>

#include "db/DbGlossary.h"
#include "db/DbMessages.h"
#include "test_dbobject_fake.h"

using namespace objtest;

namespace {

// Records every message, and whether the database lock was held while it was shown.
struct LockAwareSink : CTRecordingDbMessageSink {
  int shownUnderLock = 0;
  // Counts first and then records as the base class does. Only errors are watched; other kinds of
  // message go straight to the base.
  void Error(int nMsg, const QStringList& params) override {
    if (CTDbLock::Global().IsHeldByCurrentThread()) ++shownUnderLock;
    CTRecordingDbMessageSink::Error(nMsg, params);
  }
};

// The members are public because the case lambdas in RefusedStorageOperationsLeaveTheObjectAsItWas
// reach them through a DbObjectTest reference, which protected access would not allow from a
// derived test class.
class DbObjectTest : public ::testing::Test {
public:
  void SetUp() override {
    // Installed before the factory connects, so that messages from connecting are recorded too.
    prevSink = CTDbMessages::SetSink(&sink);
    f = std::make_unique<ObjFactory>();
    ASSERT_TRUE(f->Connect(false));
    // Stops the test before the two lines below could index past the end.
    ASSERT_EQ(engines.created.size(), 2u);
    e0 = engines.created[0];
    e1 = engines.created[1];
    // Objects built without a factory argument, such as Cls_Room(), belong to this one.
    CTDbObject::SetDefaultFactory(f.get());
  }
  void TearDown() override {
    // The streamed part is evaluated only when the check fails, and then the set has a first
    // element to show.
    EXPECT_TRUE(e0->unlocked.empty()) << *e0->unlocked.begin();
    EXPECT_FALSE(CTDbLock::Global().IsHeldByCurrentThread());
    EXPECT_EQ(sink.shownUnderLock, 0);
    // The default factory goes before the factory itself, so no pointer to a destroyed one stays
    // behind.
    CTDbObject::SetDefaultFactory(nullptr);
    f.reset();
    // The sink is a member of the fixture and must be out of use before the fixture dies. The
    // default sink is put back by passing nullptr, another one by its pointer.
    CTDbMessages::SetSink(prevSink == &CTDbMessages::DefaultSink() ? nullptr : prevSink);
  }

  // Uses EXPECT because ASSERT needs a function returning void; the caller gets the object even
  // when the insert failed.
  std::unique_ptr<Cls_Room> StoredRoom(const QString& name = QStringLiteral("Kitchen")) {
    auto r = std::make_unique<Cls_Room>();
    r->SetName(name);
    r->Insert();
    EXPECT_TRUE(r->IsStored());
    return r;
  }
  // The room is set before the insert, so the reference and its sequence number are part of the
  // first write.
  std::unique_ptr<Cls_Item> StoredItem(CTDbObject* room, double weight = 0) {
    auto i = std::make_unique<Cls_Item>();
    i->SetRoom(room);
    i->SetWeight(weight);
    i->Insert();
    EXPECT_TRUE(i->IsStored());
    return i;
  }
  // The messages 5002 shown so far.
  int DatabaseErrors() const {
    // Other kinds of message and other numbers are left out, so a test can tell a shown engine
    // error from a check that merely reports.
    int n = 0;
    for (const auto& m : sink.Entries())
      if (m.nMsg == DbMsg::DatabaseError && m.kind == IDbMessageSink::kError) ++n;
    return n;
  }

  MapEngines engines;
  LockAwareSink sink;
  IDbMessageSink* prevSink = nullptr;
  std::unique_ptr<ObjFactory> f;
  // Borrowed from engines.created. They go stale when the factory disconnects and must be fetched
  // again after a new Connect.
  MapEngine* e0 = nullptr;
  MapEngine* e1 = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TEST_F(DbObjectTest, ConstructionNewAndStored) {
  // Nothing has been stored yet: 2.5 and 1 are the defaults of the fields.
  Cls_Room fresh;
  EXPECT_EQ(fresh.GetStatus(), dosNew);
  EXPECT_EQ(fresh.GetID(), 0);
  EXPECT_EQ(fresh.GetHeight(), 2.5);
  EXPECT_EQ(fresh.GetFloor(), 1);
  EXPECT_EQ(fresh.TableIndex(), kRoom);
  EXPECT_EQ(fresh.GetFactory(), f.get());
  // A room also counts as its abstract base class.
  EXPECT_TRUE(fresh.IsOfClass(kThing));

  auto r = StoredRoom();
  r->SetHeight(3.25);
  r->Update();
  // The constructor with an ID reads the record; 3.25 instead of the default 2.5 shows that the
  // values came from the engine.
  Cls_Room copy(r->GetID());
  EXPECT_EQ(copy.GetStatus(), dosStored);
  EXPECT_EQ(copy.GetName(), QStringLiteral("Kitchen"));
  EXPECT_EQ(copy.GetHeight(), 3.25);

  // A record the engine no longer holds reads silently as stored.
  Cls_Room gone(99);
  EXPECT_EQ(gone.GetStatus(), dosStored);
  EXPECT_EQ(e0->ErrorCount(), 0);
  EXPECT_EQ(DatabaseErrors(), 0);

  // The factory answers null for an abstract class, where the constructor of CTDbObject raises.
  EXPECT_EQ(f->CreateObject(kThing, 0), nullptr);
  // The factory picks the C++ class by class index, so a hall is a real Cls_Hall.
  EXPECT_NE(dynamic_cast<Cls_Hall*>(f->CreateObject(kHall, 0).get()), nullptr);
}

// A failed read is not the same as a missing record: here the object must not pass for stored,
// since an Update would then overwrite good values with defaults.
TEST_F(DbObjectTest, ConstructionWithFailingReadKeepsDefaultsAndStaysNew) {
  auto r = StoredRoom();
  // 7 differs from the default 2.5, so a value that was read after all would show.
  r->SetHeight(7);
  r->Update();
  e0->FailNext("ReadObjectValues", excDbStructure);
  Cls_Room failed(r->GetID());
  // Never read: every cell holds its default, and it is not taken for the stored record.
  EXPECT_EQ(failed.GetStatus(), dosNew);
  EXPECT_EQ(failed.GetHeight(), 2.5);
  EXPECT_EQ(failed.GetFloor(), 1);
  EXPECT_EQ(failed.GetName(), QString());
  EXPECT_EQ(e0->ErrorCount(), 1);
  EXPECT_EQ(DatabaseErrors(), 1);
  // Refused because the status is still dosNew.
  EXPECT_THROW(failed.Update(), CTDbException);
}

TEST_F(DbObjectTest, ConstructionByClassIndexRefusesAbstractAndUnknownTables) {
  struct Case {
    int cls;
    int code;
  };
  // kThing has a table but is abstract; 0 and 400 lead to no usable table, which is a different
  // code.
  for (const Case c :
       {Case{kThing, excIsAbstract}, Case{0, excDbStructure}, Case{400, excDbStructure}}) {
    try {
      // Must raise while constructing; the next line is reached only when it does not.
      CTDbObject o(c.cls, 0, f.get());
      ADD_FAILURE() << c.cls;
    } catch (const CTDbException& e) {
      EXPECT_EQ(e.Code(), c.code) << c.cls;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Storage

TEST_F(DbObjectTest, StatusChecksOfTheStorageOperations) {
  Cls_Room r;
  // Turns an operation into the code it raised, or -1 when it raised nothing.
  auto code = [](const std::function<void()>& op) {
    try {
      op();
    } catch (const CTDbException& e) {
      return e.Code();
    }
    return -1;
  };
  // Each call that needs a record refuses an object that has none, before anything is written.
  EXPECT_EQ(code([&] { r.Update(); }), excRecNotInDB);
  EXPECT_EQ(code([&] { r.Remove(); }), excRecNotInDB);
  EXPECT_EQ(code([&] { r.GetRelatedByIx(kItem, 1); }), excRecNotInDB);
  QBuffer buf;
  EXPECT_EQ(code([&] { r.GetBinaryValue(1, &buf); }), excRecNotInDB);
  r.Insert();
  EXPECT_EQ(r.GetStatus(), dosStored);
  EXPECT_EQ(r.GetID(), 1);
  EXPECT_EQ(code([&] { r.Insert(); }), excRecAlreadyInDB);
  Cls_Item notStored;
  EXPECT_EQ(code([&] { notStored.GetRoom(); }), excRecNotInDB);
  // The target is not stored either, so there is no record a reference could lead to.
  EXPECT_EQ(code([&] { notStored.SetRoom(&notStored); }), excRecNotInDB);

  r.Remove();
  EXPECT_EQ(r.GetStatus(), dosRemoved);
  EXPECT_FALSE(e0->Holds(kRoom, 1));
  // The armed failure is a probe: still waiting after the second Remove, it proves that the hook
  // was not called.
  e0->FailNext("RemoveObjectCascade", excDbStructure);
  r.Remove();  // removed already: the engine is not asked
  EXPECT_EQ(e0->failNext.size(), 1u);
  // Disarmed by hand, as nothing has used it up.
  e0->failNext.clear();
  // A removed object may be inserted again; here the record is back under ID 1.
  r.Insert();
  EXPECT_EQ(r.GetStatus(), dosStored);
  EXPECT_TRUE(e0->Holds(kRoom, 1));
}

TEST_F(DbObjectTest, InsertForms) {
  Cls_Room temp;
  temp.InsertTemp();
  // The record is written and has an ID, but the object goes on counting as new.
  EXPECT_EQ(temp.GetStatus(), dosNew);
  EXPECT_TRUE(e0->Holds(kRoom, temp.GetID()));

  Cls_Room withId;
  withId.InsertWithID(40);
  EXPECT_EQ(withId.GetID(), 40);
  EXPECT_TRUE(withId.IsStored());

  // Database 1's engine cannot insert with an ID.
  CTDbObject plain(kPlain, 0, f.get());
  // Replaces the whole capability set with select by example, which leaves out inserting with an
  // ID.
  e1->Capabilities(DbCap(dbcSelectByExample));
  try {
    plain.InsertWithID(5);
    ADD_FAILURE();
  } catch (const CTDbException& e) {
    EXPECT_EQ(e.Code(), excNotCapable);
    EXPECT_EQ(
        e.Message(),
        QStringLiteral("CTDbException: Database does not have the capability 'Insert with ID'"));
  }
  // The ID asked for, 5, must not stick to an object that was refused.
  EXPECT_EQ(plain.GetID(), 0);
}

// An engine error leaves the object as it was, is recorded on the engine and shown once; a
// record the engine no longer holds is not an error.
TEST_F(DbObjectTest, RefusedStorageOperationsLeaveTheObjectAsItWas) {
  // One row of the table: prepare brings object and engine into the starting state, op is the
  // single call under test, and the rest is what must hold afterwards.
  struct Case {
    const char* what;
    std::function<void(DbObjectTest&, Cls_Room&)> prepare;  // sets the refusal up
    std::function<void(Cls_Room&)> op;
    int status;  // status after the call
    int id;      // -1: the ID the object had
    int code;    // recorded code, -1: none
  };
  const std::vector<Case> cases = {
      {"insert refused",
       [](DbObjectTest& t, Cls_Room&) { t.e0->FailNext("InsertObjectValues", excReadOnly); },
       [](Cls_Room& r) { r.Insert(); }, dosNew, 0, excReadOnly},
      {"insert with an ID in use",
       [](DbObjectTest& t, Cls_Room&) { t.StoredRoom(QStringLiteral("First")); },
       [](Cls_Room& r) {
         // First was stored under ID 1 because the loop resets the numbering, so this ID collides.
         // The ID the caller set stays on the object after the refusal.
         r.SetID(1);
         r.Insert();
       },
       dosNew, 1, excIDUsed},
      {"update refused",
       [](DbObjectTest& t, Cls_Room& r) {
         r.Insert();
         t.e0->FailNext("UpdateObjectValues", excReadOnly);
       },
       [](Cls_Room& r) { r.Update(); }, dosStored, -1, excReadOnly},
      {"update of a record gone",
       [](DbObjectTest& t, Cls_Room& r) {
         r.Insert();
         // Takes the record away behind the object's back; the object still believes it is stored.
         t.e0->rows.clear();
       },
       [](Cls_Room& r) { r.Update(); }, dosStored, -1, -1},
      {"remove refused",
       [](DbObjectTest& t, Cls_Room& r) {
         r.Insert();
         t.e0->FailNext("RemoveObjectCascade", excRelRequired);
       },
       [](Cls_Room& r) { r.Remove(); }, dosStored, -1, excRelRequired},
      {"remove of a record gone",
       [](DbObjectTest& t, Cls_Room& r) {
         r.Insert();
         t.e0->rows.clear();
       },
       [](Cls_Room& r) { r.Remove(); }, dosRemoved, -1, -1},
      {"read refused",
       [](DbObjectTest& t, Cls_Room& r) {
         r.Insert();
         // Reading would normally end in dosStored, so starting from another status shows that the
         // failed read changed nothing.
         r.SetStatus(dosRemoved);
         t.e0->FailNext("ReadObjectValues", excDbStructure);
       },
       [](Cls_Room& r) { r.Read(); }, dosRemoved, -1, excDbStructure},
      {"insert temp refused",
       [](DbObjectTest& t, Cls_Room&) { t.e0->FailNext("InsertObjectValues", excReadOnly); },
       [](Cls_Room& r) { r.InsertTemp(); }, dosNew, 0, excReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows and last IDs are cleared together, so that each case starts numbering at 1 again.
    e0->rows.clear();
    e0->lastId.clear();
    e0->ClearErrors();
    sink.ClearEntries();
    Cls_Room r;
    r.SetName(QStringLiteral("R"));
    c.prepare(*this, r);
    // Taken after prepare, which may have inserted the object and given it an ID. An expected id
    // of -1 compares with this value.
    const int idBefore = r.GetID();
    // Cleared a second time so that the counts below belong to op alone.
    e0->ClearErrors();
    sink.ClearEntries();
    // Engine errors are recorded and shown, not passed on to the caller.
    EXPECT_NO_THROW(c.op(r));
    EXPECT_EQ(r.GetStatus(), c.status);
    EXPECT_EQ(r.GetID(), c.id < 0 ? idBefore : c.id);
    // A record that is gone leaves no trace in either place; a real refusal appears exactly once
    // in each.
    if (c.code < 0) {
      EXPECT_EQ(e0->ErrorCount(), 0);
      EXPECT_EQ(DatabaseErrors(), 0);
    } else {
      EXPECT_EQ(e0->ErrorCount(), 1);
      EXPECT_EQ(e0->LastErrorCode(), c.code);
      EXPECT_TRUE(e0->LastErrorMessage().startsWith(QStringLiteral("CTDbException: ")));
      ASSERT_EQ(DatabaseErrors(), 1);
      // The message names the database and the code.
      EXPECT_EQ(sink.Last()->params,
                (QStringList{QStringLiteral("Device_Database"), QString::number(c.code)}));
    }
  }
}

TEST_F(DbObjectTest, RefusedInsertIsNotStoredAndCanBeRetried) {
  auto room = StoredRoom();
  Cls_Item item;
  item.SetRoom(room.get());
  // Erased directly from the engine's rows, so no cascade runs and the room object does not
  // notice.
  e0->rows.erase({kRoom, room->GetID()});  // the room vanished: integrity refuses the item
  item.Insert();
  EXPECT_FALSE(item.IsStored());
  EXPECT_EQ(item.GetID(), 0);
  EXPECT_EQ(e0->LastErrorCode(), excRelRequired);
  EXPECT_EQ(e0->LastErrorMessage(),
            QStringLiteral("CTDbException: Related record required in table Tbl_DuvRoom"));
  // Insert refuses an object that is already stored, so the status is set back first. The item
  // still refers to the old ID, so its retry works only because the room returns under that ID.
  room->SetStatus(dosNew);
  room->Insert();
  item.Insert();
  EXPECT_TRUE(item.IsStored());
  // Still the one error from the first try: success neither adds an entry nor clears the list.
  EXPECT_EQ(e0->ErrorCount(), 1);
}

// Shows the two ways a referrer can act on a removal: items go with their room, while a note keeps
// the room from being removed.
TEST_F(DbObjectTest, RemoveFollowsCascadesAndIntegrity) {
  auto room = StoredRoom();
  auto a = StoredItem(room.get());
  auto b = StoredItem(room.get());
  room->Remove();
  EXPECT_EQ(room->GetStatus(), dosRemoved);
  EXPECT_FALSE(e0->Holds(kItem, a->GetID()));
  // The item went with its room: removing it now is silent.
  b->Remove();
  EXPECT_EQ(b->GetStatus(), dosRemoved);
  EXPECT_EQ(e0->ErrorCount(), 0);

  auto kept = StoredRoom(QStringLiteral("Kept"));
  CTDbObject note(kNote, 0, f.get());
  // The note requires its room but is not taken along by a cascade, so the removal fails with
  // excRelRequired and the room stays stored.
  note.SetRelationByIx(1, kept.get());
  note.Insert();
  kept->Remove();
  EXPECT_EQ(kept->GetStatus(), dosStored);
  EXPECT_TRUE(e0->Holds(kRoom, kept->GetID()));
  EXPECT_EQ(e0->LastErrorCode(), excRelRequired);
  EXPECT_EQ(DatabaseErrors(), 1);
}

TEST_F(DbObjectTest, OperationsWithoutConnectionRaise) {
  Cls_Room r;
  f->Disconnect();
  // Without an engine there is nowhere to record an error, so storing raises, while the query
  // below answers with an empty list.
  EXPECT_THROW(r.Insert(), LTBseFactExc);
  EXPECT_TRUE(CTDbObject::GetAllRecordsOf(kRoom, false, f.get())->IsEmpty());
  // TearDown looks at e0, so the test must end with live engines. The second Connect created two
  // more, at positions 2 and 3.
  ASSERT_TRUE(f->Connect(false));
  e0 = engines.created[2];
  e1 = engines.created[3];
}

// ---------------------------------------------------------------------------------------------
// References

TEST_F(DbObjectTest, SetRelationNumbersOrderedReferrersAndWritesThrough) {
  auto room = StoredRoom();
  auto first = StoredItem(room.get());
  // The first referrer of a room gets number 0.
  EXPECT_EQ(first->GetIntegerValue(ItemFld::RoomSeq), 0);
  int c = -1, o = -1;
  first->GetRoom_REF(c, o);
  EXPECT_EQ(c, kRoom);
  EXPECT_EQ(o, room->GetID());
  // These four take numbers 1 to 4, so the next gets 5. The returned objects are dropped at once;
  // their records stay.
  for (int i = 1; i < 5; ++i) StoredItem(room.get());
  auto sixth = StoredItem(room.get());
  EXPECT_EQ(sixth->GetIntegerValue(ItemFld::RoomSeq), 5);

  // On a stored object the reference is written through.
  auto other = StoredRoom(QStringLiteral("Other"));
  first->SetRoom(other.get());
  // Looks at the engine's own row: no Update was called, yet the new reference must be there.
  const CTValueList* row = e0->Row(kItem, first->GetID());
  EXPECT_EQ(row->GetIntegerValue(ItemFld::Room + 1), other->GetID());
  // The other room had no items, so counting starts at 0 again.
  EXPECT_EQ(row->GetIntegerValue(ItemFld::RoomSeq), 0);
  std::unique_ptr<Cls_Room> got = first->GetRoom();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetName(), QStringLiteral("Other"));

  // nullptr clears both reference slots and leaves the sequence number.
  sixth->SetRoom(nullptr);
  sixth->GetRoom_REF(c, o);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(o, 0);
  EXPECT_EQ(sixth->GetIntegerValue(ItemFld::RoomSeq), 5);
  // Clearing is written through to the engine as well.
  EXPECT_EQ(e0->Row(kItem, sixth->GetID())->GetIntegerValue(ItemFld::Room + 1), 0);
  EXPECT_EQ(sixth->GetRoom(), nullptr);
}

TEST_F(DbObjectTest, RefusedReferenceWriteKeepsTheOldReference) {
  auto room = StoredRoom();
  auto other = StoredRoom(QStringLiteral("Other"));
  auto item = StoredItem(room.get());
  // The hook refuses the write, and the object must then still show the old room and sequence
  // number instead of a reference that was never stored.
  e0->FailNext("SetReference", excOneToOne);
  item->SetRoom(other.get());
  int c, o;
  item->GetRoom_REF(c, o);
  EXPECT_EQ(o, room->GetID());
  EXPECT_EQ(item->GetIntegerValue(ItemFld::RoomSeq), 0);
  // Dropping a reference ends in the same hook. The first failure is used up, so it has to be
  // armed again.
  e0->FailNext("SetReference", excOneToOne);
  item->DropRelationByIx(ItemFld::Room);
  item->GetRoom_REF(c, o);
  EXPECT_EQ(o, room->GetID());
  EXPECT_EQ(e0->ErrorCount(), 2);
  EXPECT_EQ(DatabaseErrors(), 2);
}

TEST_F(DbObjectTest, RelatedObjectsOfAnOrderedLinkComeInSequence) {
  auto room = StoredRoom();
  std::vector<std::unique_ptr<Cls_Item>> items;
  // Weights 0 to 3 match the sequence numbers at first, so a changed order can be read from the
  // weights.
  for (int i = 0; i < 4; ++i) items.push_back(StoredItem(room.get(), i));
  // Reverse the order: the engine answers by ID, the object sorts by sequence number.
  ObjectList order;
  // order borrows objects that items owns, so it is not released the way got is.
  for (int i = 3; i >= 0; --i) order.Add(items[static_cast<std::size_t>(i)].get());
  Cls_Room::ReorderItem(&order);
  // Reordering numbers the records by their place in the list: the last item now has 0 in the
  // engine.
  EXPECT_EQ(e0->Row(kItem, items[3]->GetID())->GetIntegerValue(ItemFld::RoomSeq), 0);
  std::unique_ptr<ObjectList> got = room->GetAllItem();
  ASSERT_EQ(got->Count(), 4);
  // The weights now come as 3, 2, 1, 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got->ItemAs<Cls_Item>(i)->GetWeight(), 3 - i);
  ObjectList::ReleaseList(got);

  // Explicit keys replace the sequence.
  ObjectList keys;
  // The key is the field info itself, not its name or index.
  keys.Add(f->GetTableInfo(kItem)->FieldInfo(ItemFld::Weight));
  got = room->GetRelatedByIx(kItem, ItemFld::Room, &keys);
  // Sorted by weight they come as 0, 1, 2, 3, although the sequence still runs the other way.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got->ItemAs<Cls_Item>(i)->GetWeight(), i);
  ObjectList::ReleaseList(got);
}

TEST_F(DbObjectTest, SingleRelatedAndHasRelationsAcrossEngines) {
  auto room = StoredRoom();
  auto item = StoredItem(room.get());
  EXPECT_EQ(item->GetThePlain(), nullptr);
  // The item refers to the room. Naming kItem in the next line leaves that class out, and nothing
  // else is found.
  EXPECT_TRUE(room->HasRelations());
  EXPECT_FALSE(room->HasRelations({kItem}));
  // Only referrers count: the item's own reference to its room is not one.
  EXPECT_FALSE(item->HasRelations());

  CTDbObject plain(kPlain, 0, f.get());
  plain.SetIntegerValue(1, 77);
  plain.SetRelationByIx(2, item.get());
  plain.Insert();
  // This record is held by the second engine while the item is in the first, so the lookups below
  // must cross from one to the other.
  ASSERT_TRUE(e1->Holds(kPlain, plain.GetID()));
  std::unique_ptr<CTDbObject> the = item->GetThePlain();
  ASSERT_NE(the, nullptr);
  EXPECT_EQ(the->GetIntegerValue(1), 77);
  EXPECT_TRUE(item->HasRelations());

  Cls_Room fresh;
  // A new object simply has no relations, whereas GetRelatedByIx raises for it.
  EXPECT_FALSE(fresh.HasRelations());
}

TEST_F(DbObjectTest, RelationQueryErrorsAnswerWhatWasCollected) {
  auto room = StoredRoom();
  StoredItem(room.get());
  e0->FailNext("GetRelatedObjects", excDbStructure);
  std::unique_ptr<ObjectList> got = room->GetAllItem();
  // The list is empty but not null, so a caller can walk it without a check.
  EXPECT_TRUE(got->IsEmpty());
  auto item = StoredItem(room.get());
  e0->FailNext("GetRelatedObject", excDbStructure);
  // Null also means that no reference is set; the error count below is what tells the two apart.
  EXPECT_EQ(item->GetRoom(), nullptr);
  EXPECT_EQ(e0->ErrorCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// Record queries

TEST_F(DbObjectTest, AllRecordsOfAClassAndItsDescendants) {
  StoredRoom(QStringLiteral("R1"));
  Cls_Hall hall;
  hall.SetName(QStringLiteral("H1"));
  hall.Insert();
  StoredRoom(QStringLiteral("R2"));

  // kThing is abstract and has no records of its own, so without descendants the answer is empty.
  EXPECT_TRUE(Cls_Thing::GetAllRecords(false)->IsEmpty());
  std::unique_ptr<ObjectList> all = Cls_Thing::GetAllRecords(true);
  // The order is class by class, then by ID: R1, R2, H1, although the hall was inserted between
  // the rooms.
  ASSERT_EQ(all->Count(), 3);
  EXPECT_EQ(all->ItemAs<CTDbObject>(0)->GetName(), QStringLiteral("R1"));
  EXPECT_EQ(all->ItemAs<CTDbObject>(1)->GetName(), QStringLiteral("R2"));
  EXPECT_NE(dynamic_cast<Cls_Hall*>(all->ItemAs<CTDbObject>(2)), nullptr);
  EXPECT_EQ(CTDbObject::SearchID(all.get(), 2), all->Items(1));
  // IDs are unique within a class only. R1 and H1 both have ID 1, and SearchID gives the first
  // match; SearchID2 also compares the class.
  EXPECT_EQ(CTDbObject::SearchID(all.get(), 1), all->Items(0));
  EXPECT_EQ(CTDbObject::SearchID2(all.get(), kHall, 1), all->Items(2));
  EXPECT_EQ(CTDbObject::SearchID2(all.get(), kRoom, 1), all->Items(0));
  EXPECT_EQ(CTDbObject::SearchID(all.get(), 9), nullptr);
  ObjectList::ReleaseList(all);
  EXPECT_EQ(Cls_Room::CountAllRecords(false), 2);
  EXPECT_EQ(Cls_Thing::CountAllRecords(true), 3);

  // The stored values of the same records, in the same order, with their tables.
  QStringList seen;
  // With nullptr the walk uses the default factory. The name slot is asked from each table, since
  // it may differ between classes.
  CTDbObject::ForEachRecordValuesOf(kThing, true, nullptr,
                                    [&](const CTTableInfo* t, const CTValueList& v) {
                                      seen << QStringLiteral("%1:%2:%3")
                                                  .arg(t->GetTableIndex())
                                                  .arg(v.GetIntegerValue(0))
                                                  .arg(v.GetUnicodeStringValue(t->GetNameIx()));
                                    });
  EXPECT_EQ(seen,
            (QStringList{QStringLiteral("%1:1:R1").arg(kRoom), QStringLiteral("%1:2:R2").arg(kRoom),
                         QStringLiteral("%1:1:H1").arg(kHall)}));

  // An engine error empties the answer.
  e0->FailNext("AllObjects", excDbStructure);
  EXPECT_TRUE(Cls_Thing::GetAllRecords(true)->IsEmpty());
  EXPECT_EQ(DatabaseErrors(), 1);
  // and ends the walk over the values.
  e0->FailNext("AllObjects", excDbStructure);
  int visited = 0;
  CTDbObject::ForEachRecordValuesOf(kThing, true, nullptr,
                                    [&](const CTTableInfo*, const CTValueList&) { ++visited; });
  EXPECT_EQ(visited, 0);
  EXPECT_EQ(DatabaseErrors(), 2);

  // Purging takes one class only: the rooms are gone, the hall remains.
  Cls_Room::PurgeTable();
  EXPECT_EQ(Cls_Room::CountAllRecords(false), 0);
  Cls_Thing::PurgeTable();  // abstract: nothing
  EXPECT_EQ(Cls_Hall::CountAllRecords(false), 1);
}

TEST_F(DbObjectTest, UniqueRecord) {
  // With no record the argument decides between a null answer and an exception.
  EXPECT_EQ(Cls_Room::GetUniqueRecord(false), nullptr);
  try {
    Cls_Room::GetUniqueRecord(true);
    ADD_FAILURE();
  } catch (const CTDbException& e) {
    EXPECT_EQ(e.Code(), excRecNotFound);
  }
  StoredRoom(QStringLiteral("Only"));
  std::unique_ptr<Cls_Room> one = Cls_Room::GetUniqueRecord(true);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->GetName(), QStringLiteral("Only"));
  StoredRoom(QStringLiteral("Second"));
  // Two records are as good as none: the answer is null unless there is exactly one.
  EXPECT_EQ(Cls_Room::GetUniqueRecord(false), nullptr);
}

TEST_F(DbObjectTest, QueriesByExample) {
  auto room = StoredRoom();
  for (double w : {3.0, 1.0, 2.0}) {
    auto i = StoredItem(room.get(), w);
    // The tag is set after the insert, so it needs an Update before the query can see it.
    i->SetTag(QStringLiteral("x"));
    i->Update();
  }
  StoredItem(room.get(), 9);  // tag "-": no match
  // Only the tag is filled in. Fields left alone do not narrow the search, as the matches have
  // weights 1 to 3 and a room.
  Cls_Item example;
  example.SetTag(QStringLiteral("x"));
  const QStringList order{QStringLiteral("ITM_Weight")};
  int progress = 0;
  // The callback runs once for each object found, and the result is ordered by the named field.
  std::unique_ptr<ObjectList> got = example.SelectByExample(&order, [&] { ++progress; });
  ASSERT_EQ(got->Count(), 3);
  EXPECT_EQ(progress, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got->ItemAs<Cls_Item>(i)->GetWeight(), i + 1);
  ObjectList::ReleaseList(got);
  EXPECT_EQ(example.CountByExample(), 3);
  example.RemoveByExample();
  // The item with weight 9 is the one that did not match.
  EXPECT_EQ(Cls_Item::CountAllRecords(false), 1);
  // Neither engine selects like an example: the error ends the query.
  EXPECT_TRUE(example.SelectLikeExample(10)->IsEmpty());
  EXPECT_EQ(e0->LastErrorCode(), excNotCapable);
}

// ---------------------------------------------------------------------------------------------
// Names, captions and checks

TEST_F(DbObjectTest, NamesAndUniqueNames) {
  Cls_Room r;
  EXPECT_EQ(r.GetQualifier(), QStringLiteral("DuvRoom"));
  EXPECT_EQ(r.UniqueNamePfx(), QStringLiteral("DUV"));
  r.SetName(QStringLiteral("Hall"));
  EXPECT_EQ(r.GetQualifiedName(), QStringLiteral("DuvRoom Hall"));
  // A fixed ID makes the invented names predictable, because they are built from the prefix and
  // the ID.
  r.InsertWithID(7);
  EXPECT_EQ(r.InventUniqueName(), QStringLiteral("DUV7"));
  StoredRoom(QStringLiteral("DUV7"));
  // Each name already taken adds one underscore between prefix and ID: DUV7, DUV_7, DUV__7.
  EXPECT_EQ(r.InventUniqueName(), QStringLiteral("DUV_7"));
  StoredRoom(QStringLiteral("DUV_7"));
  EXPECT_EQ(r.InventUniqueName(), QStringLiteral("DUV__7"));
  EXPECT_TRUE(r.IsUnique(1, QStringLiteral("Hall")));  // its own name
  EXPECT_FALSE(r.IsUnique(1, QStringLiteral("DUV7")));
  EXPECT_TRUE(r.IsUnique(1, QStringLiteral("duv7")));  // with case

  // An engine error ends the search with the last candidate.
  e0->FailNext("IsUniqueValue", excDbStructure);
  // DUV7 is taken, but the failed query stops the search at this first candidate. After an engine
  // error the name is therefore not sure to be unique.
  EXPECT_EQ(r.InventUniqueName(), QStringLiteral("DUV7"));

  Cls_Item item;
  // Without a name field there is nothing to invent, and GetName answers with an empty string as
  // well.
  EXPECT_EQ(item.InventUniqueName(), QString());
  EXPECT_EQ(item.GetName(), QString());
}

TEST_F(DbObjectTest, ChkNameAndRangeChecksOnlyReport) {
  QObject form;
  Cls_Room r;
  sink.ClearEntries();
  // The form has no label for the field yet, so the message falls back to the bare field name.
  EXPECT_FALSE(r.ChkName(&form));
  ASSERT_NE(sink.Last(), nullptr);
  EXPECT_EQ(sink.Last()->nMsg, DbMsg::ValueRequired);
  EXPECT_EQ(sink.Last()->params, QStringList{QStringLiteral("Name")});
  r.SetName(QStringLiteral("x"));
  EXPECT_TRUE(r.ChkName(&form));
  Cls_Item item;  // no name field
  // A class without a name field passes, and the form is not needed for that.
  EXPECT_TRUE(item.ChkName(nullptr));

  QObject label(&form);
  // The label is found by its object name, Lbl_ followed by the field name, and its text goes into
  // the message.
  label.setObjectName(QStringLiteral("Lbl_Height"));
  label.setProperty("text", QStringLiteral("Room height"));
  struct Case {
    double value;
    bool ok;
    const char* param;
  };
  // Both bounds belong to the range: 0.5 and 10 pass, while 0.25 and 12.5 are reported with the
  // caption and the bound they crossed.
  for (const Case c :
       {Case{0.5, true, ""}, Case{10, true, ""}, Case{0.25, false, "Room height < 0.5"},
        Case{12.5, false, "Room height > 10"}}) {
    sink.ClearEntries();
    r.SetHeight(c.value);
    EXPECT_EQ(r.ChkHeight(&form), c.ok) << c.value;
    // The check never changes the value it found.
    EXPECT_EQ(r.GetHeight(), c.value);
    if (!c.ok) {
      ASSERT_NE(sink.Last(), nullptr);
      EXPECT_EQ(sink.Last()->nMsg, DbMsg::RangeCheckError);
      EXPECT_EQ(sink.Last()->params, QStringList{QString::fromLatin1(c.param)});
    } else {
      EXPECT_EQ(sink.Last(), nullptr);
    }
  }
}

TEST(DbObjectMessages, BoundsAndMessages) {
  CTRecordingDbMessageSink& s = CTDbMessages::DefaultSink();
  // The default sink is shared by the whole process, so entries left by earlier tests would spoil
  // the count.
  s.ClearEntries();
  CTDbObject::ErrorLB(nullptr, QStringLiteral("Height"), 20.0);
  CTDbObject::ErrorUB(nullptr, QStringLiteral("Height"), QStringLiteral("100000"));
  CTDbObject::ErrorUB(nullptr, QStringLiteral("Flow"), 1e20);
  CTDbObject::ErrorLB(nullptr, QStringLiteral("Flow"), -0.125);
  CTDbObject::ErrorUnique(nullptr, QStringLiteral("Label"));
  // Numbers appear in their shortest form: 20.0 as 20 and 1e20 as 1E20. A bound given as a string
  // is shown unchanged.
  const std::vector<std::pair<int, QString>> expected = {{5011, "Height < 20"},
                                                         {5011, "Height > 100000"},
                                                         {5011, "Flow > 1E20"},
                                                         {5011, "Flow < -0.125"},
                                                         {5013, "Label"}};
  // Must hold before the loop, which indexes Entries by the expected size.
  ASSERT_EQ(s.Entries().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(s.Entries()[i].kind, IDbMessageSink::kError);
    EXPECT_EQ(s.Entries()[i].nMsg, expected[i].first);
    EXPECT_EQ(s.Entries()[i].params, QStringList{expected[i].second});
  }
}

TEST(DbObjectCaptions, CaptionForValue) {
  QObject form;
  // Adds a named child with the given properties. The form owns it and deletes it at the end of
  // the test, so the raw pointer needs no care.
  auto child = [&](const char* name,
                   std::initializer_list<std::pair<const char*, const char*>> props) {
    auto* o = new QObject(&form);
    o->setObjectName(QString::fromLatin1(name));
    for (const auto& [k, v] : props) o->setProperty(k, QString::fromUtf8(v));
    return o;
  };
  child("Lbl_Height", {{"text", "Height"}});
  // An empty text does not count, so the search moves on from the label to Txt_Width and its
  // captionTitle. For Depth that is empty too and the tool tip is used; Area has nothing and gives
  // the field name.
  child("Lbl_Width", {{"text", ""}});
  child("Txt_Width", {{"captionTitle", "Width of room"}});
  child("Txt_Depth", {{"captionTitle", ""}, {"toolTip", "Depth hint"}});
  child("Txt_Area", {});
  // With both properties set, caption comes before text.
  child("Lbl_Flow", {{"caption", "Air flow"}, {"text", "ignored"}});
  // Found at any depth of the form.
  auto* panel = child("Panel", {});
  auto* deep = new QObject(panel);
  deep->setObjectName(QStringLiteral("Lbl_Deep"));
  deep->setProperty("text", QStringLiteral("Deep label"));

  const std::vector<std::pair<QString, QString>> cases = {
      {"Height", "Height"},   {"Width", "Width of room"}, {"Depth", "Depth hint"}, {"Area", "Area"},
      {"Nothing", "Nothing"}, {"Flow", "Air flow"},       {"Deep", "Deep label"}};
  for (const auto& [field, caption] : cases)
    EXPECT_EQ(CTDbObject::CaptionForValue(&form, field), caption) << field.toStdString();
  // Without a form there is nothing to search, and the field name is the answer.
  EXPECT_EQ(CTDbObject::CaptionForValue(nullptr, QStringLiteral("X")), QStringLiteral("X"));
}

// ---------------------------------------------------------------------------------------------
// Values

namespace {
// Covers the three answers a glossary can give: a translation, a term found with an empty
// translation, and a term it does not know.
struct Glossary : IDbGlossary {
  bool Translate(const QString& t, QString& out) override {
    if (t == QStringLiteral("Kitchen"))
      out = QStringLiteral("Küche");
    else if (t == QStringLiteral("Blank"))
      out.clear();
    else
      return false;
    return true;
  }
  void AddTerm(const QString&) override {}
};
}  // namespace

TEST_F(DbObjectTest, TranslatedAndUntranslatedStrings) {
  Glossary g;
  e0->SetGlossary(&g);
  Cls_Room r;
  // An empty translation is not shown: Blank appears as its stored text, just like an unknown
  // term.
  for (const auto& [stored, shown] : std::vector<std::pair<QString, QString>>{
           {"Kitchen", "Küche"}, {"Blank", "Blank"}, {"Other", "Other"}, {"", ""}}) {
    r.SetLabel(stored);
    EXPECT_EQ(r.GetLabel(), shown);
    // The stored text is unchanged whatever the glossary answered.
    EXPECT_EQ(r.GetUntranslatedStringValue(4), stored);
  }
  Cls_Item item;
  item.SetTag(QStringLiteral("Kitchen"));
  EXPECT_EQ(item.GetTag(), QStringLiteral("Kitchen"));  // single-language field
  // The glossary is a local variable, so the engine must let go of it before the test ends.
  e0->SetGlossary(nullptr);
}

TEST_F(DbObjectTest, CopyDataBinariesAndGuids) {
  auto room = StoredRoom();
  auto a = StoredItem(room.get(), 4);
  a->SetTag(QStringLiteral("A"));
  Cls_Item b;
  // An ID that differs from the source shows that copying leaves the target's identity alone.
  b.SetID(55);
  EXPECT_TRUE(b.CopyData(a.get(), false));
  EXPECT_EQ(b.GetID(), 55);
  EXPECT_EQ(b.GetWeight(), 4);
  EXPECT_EQ(b.GetTag(), QStringLiteral("A"));
  int c, o;
  b.GetRoom_REF(c, o);
  // The flag was false, so the reference stayed empty; with true, further down, the room comes
  // along.
  EXPECT_EQ(o, 0);
  EXPECT_TRUE(b.CopyData(a.get(), true));
  b.GetRoom_REF(c, o);
  EXPECT_EQ(o, room->GetID());
  // Objects of different tables have no common fields to copy, which is answered with false and
  // not with an exception.
  EXPECT_FALSE(b.CopyData(room.get(), false));  // another table

  QBuffer out;
  out.open(QIODevice::ReadWrite);
  // No picture has been stored yet, and that is reported as false.
  EXPECT_FALSE(a->GetBinaryValue(ItemFld::Picture, &out));
  QBuffer in;
  in.setData("PNGDATA");
  in.open(QIODevice::ReadOnly);
  a->SetBinaryValue(ItemFld::Picture, &in);
  // The picture can be read back at once, without an Update in between.
  EXPECT_TRUE(a->GetBinaryValue(ItemFld::Picture, &out));
  EXPECT_EQ(out.data(), QByteArray("PNGDATA"));

  const TGUID g = QUuid::createUuid();
  EXPECT_TRUE(CTDbObject::IsClearTGUID(TGUID()));
  EXPECT_FALSE(CTDbObject::IsClearTGUID(g));
  // Only the first 8 bytes decide.
  EXPECT_TRUE(CTDbObject::IsClearTGUID(TGUID(0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8)));
  EXPECT_TRUE(CTDbObject::CompareTGUID(g, g));
  // Two clear values do not match each other, so records without a GUID are not taken for the same
  // one.
  EXPECT_FALSE(CTDbObject::CompareTGUID(TGUID(), TGUID()));
  EXPECT_FALSE(CTDbObject::CompareTGUID(g, QUuid::createUuid()));
}

// ---------------------------------------------------------------------------------------------
// Sorting

TEST_F(DbObjectTest, SortByNamedFields) {
  struct Row {
    const char* tag;
    double weight;
  };
  // Holds equal tags with different weights, tags that differ only in case, a prefix of another
  // tag and an empty one.
  const Row rows[] = {{"b", 2}, {"B", 1}, {"a", 3}, {"b", 1}, {"ab", 0}, {"", 5}, {"a", 1}};
  ObjectList lst;
  std::vector<std::unique_ptr<Cls_Item>> own;
  for (const Row& r : rows) {
    // own keeps the items alive while lst borrows them. They are never stored, as sorting works on
    // the values in memory.
    own.push_back(std::make_unique<Cls_Item>());
    own.back()->SetTag(QString::fromLatin1(r.tag));
    own.back()->SetWeight(r.weight);
    lst.Add(own.back().get());
  }
  // The second argument is the last index to sort, not a count. An unknown name would be skipped,
  // so the order by tag also shows that itm_tag in lower case is found.
  CTDbObject::SortObjectsByFields(lst, lst.Count() - 1,
                                  {QStringLiteral("itm_tag"), QStringLiteral("ITM_Weight")});
  // With case, by code unit: "" < "B" < "a" < "ab" < "b"; ties by weight.
  const Row sorted[] = {{"", 5}, {"B", 1}, {"a", 1}, {"a", 3}, {"ab", 0}, {"b", 1}, {"b", 2}};
  for (int i = 0; i < lst.Count(); ++i) {
    EXPECT_EQ(lst.ItemAs<Cls_Item>(i)->GetTag(), QString::fromLatin1(sorted[i].tag)) << i;
    EXPECT_EQ(lst.ItemAs<Cls_Item>(i)->GetWeight(), sorted[i].weight) << i;
  }
  // Only up to the last index given.
  ObjectList part;
  part.Add(own[0].get());
  part.Add(own[1].get());
  part.Add(own[2].get());
  // The weights are 2, 1 and 3; with last index 1 the first two change places and the third is not
  // touched.
  CTDbObject::SortObjectsByFields(part, 1, {QStringLiteral("ITM_Weight")});
  EXPECT_EQ(part.Items(0), own[1].get());
  EXPECT_EQ(part.Items(2), own[2].get());
  // A binary key is skipped; an unknown name too.
  EXPECT_EQ(CTDbObject::CompareByOrderFields(own[0].get(), own[1].get(), {ItemFld::Picture}), 0);
  // -1 stands for a name that was not found and is passed over. The weight then decides: 1 comes
  // before 2, which gives -1.
  EXPECT_EQ(CTDbObject::CompareByOrderFields(own[1].get(), own[0].get(), {-1, ItemFld::Weight}),
            -1);
}
