/*
 * Lets database tests run a factory and its engines without real storage. EngineRegistration puts
 * a creator into the CTBaseFactory registry that hands out FakeEngine instances and remembers
 * them, and TestFactory supplies the tables and links they work on. Creating an object with a
 * positive ID goes through the table's engine, where the read hook looks the row up in a map by
 * class and ID. Many of the other hooks do no more than log the call and check the lock, so a test
 * reads the outcome from the engine's public members.
 */
#pragma once
// A small schema, a factory for it and an in-memory engine that records whether each of its
// hooks ran under the database lock.

#include <QIODevice>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/DbLock.h"
#include "db/DbObject.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace dbtest {

// Class indexes of the test schema.
constexpr int kBase = 1;    // abstract, fields: ID, Name
constexpr int kParent = 2;  // derives from kBase, adds Code (Integer)
constexpr int kChild =
    3;  // ID, Parent reference (cls, obj), Owner reference (cls, obj, seq), Value
// Index 4 is left unused, so a gap in the table indexes is part of the schema.
constexpr int kOther = 5;  // lives in database 1

class TestObject : public CTDbObject {
public:
  using CTDbObject::CTDbObject;
};

class TestFactory : public CTBaseFactory {
public:
  // Tables must be in place before the links that point at them, and both before ResolveSchema.
  // The raw table pointers taken on the way are what the links are built from.
  TestFactory() : CTBaseFactory(QStringLiteral("KZJ"), 100, 100) {
    AddDatabase(QStringLiteral("Device_Database"));
    AddDatabase(QStringLiteral("Nolra_Programs"));
    // Six slots cover indexes 0 to 5, so kOther = 5 is the highest that fits; 0 and 4 get no table
    // here.
    SetTableCount(6);

    // The abstract table belongs to no database and has no base, so it passes -1 for both; kParent
    // passes 0 and kBase in the same places.
    auto base = std::make_unique<CTTableInfo>(kBase, -1, QStringLiteral("Thing"), -1, true, true);
    // release() gives up the unique_ptr, so from here on the table info holds the field.
    base->AddFieldInfo(0, CTFieldInfo::CreateInteger(QStringLiteral("THG_ID"), 0).release());
    base->AddFieldInfo(
        1, CTFieldInfo::CreateUnicodeString(QStringLiteral("Fld_Name"), QString(), true).release(),
        true);
    // The links below need the table after std::move has emptied base, so the raw pointer is taken
    // first.
    CTTableInfo* pBase = base.get();
    SetTableInfo(kBase, std::move(base));

    auto parent =
        std::make_unique<CTTableInfo>(kParent, 0, QStringLiteral("Parent"), kBase, false, true);
    parent->AddFieldInfo(0, CTFieldInfo::CreateInteger(QStringLiteral("Fld_ID"), 0).release());
    // Index 1 is skipped because kBase declares Fld_Name there; the added field takes the next
    // index, 2.
    parent->AddFieldInfo(2, CTFieldInfo::CreateInteger(QStringLiteral("Fld_Code"), 7).release());
    CTTableInfo* pParent = parent.get();
    SetTableInfo(kParent, std::move(parent));

    auto child =
        std::make_unique<CTTableInfo>(kChild, 0, QStringLiteral("Child"), -1, false, false);
    child->AddFieldInfo(0, CTFieldInfo::CreateInteger(QStringLiteral("CHD_ID"), 0).release());
    // A reference takes neighbouring slots, class index first and object ID after it; the ordered
    // one adds a sequence number. The links name the first slot alone: 1 for the parent, 3 for the
    // owner with its sequence number in slot 5.
    child->AddFieldInfo(
        1, CTFieldInfo::CreateInteger(QStringLiteral("CHD_Parent_CLS_REF"), 0).release());
    child->AddFieldInfo(
        2, CTFieldInfo::CreateInteger(QStringLiteral("CHD_Parent_OBJ_REF"), 0).release());
    child->AddFieldInfo(
        3, CTFieldInfo::CreateInteger(QStringLiteral("CHD_Owner_CLS_REF"), 0).release());
    child->AddFieldInfo(
        4, CTFieldInfo::CreateInteger(QStringLiteral("CHD_Owner_OBJ_REF"), 0).release());
    child->AddFieldInfo(5,
                        CTFieldInfo::CreateInteger(QStringLiteral("CHD_Owner_SeqNr"), 0).release());
    child->AddFieldInfo(6, CTFieldInfo::CreateDouble(QStringLiteral("CHD_Value"), 1.5).release());
    SetTableInfo(kChild, std::move(child));

    auto other =
        std::make_unique<CTTableInfo>(kOther, 1, QStringLiteral("Other"), -1, false, false);
    other->AddFieldInfo(0, CTFieldInfo::CreateInteger(QStringLiteral("Fld_ID"), 0).release());
    SetTableInfo(kOther, std::move(other));

    // A reference to the parent with integrity and cascade deletion, declared on the parent.
    parentLink = new CTTableLink(pParent, 101, QStringLiteral("children"), QString(), QString(),
                                 kChild, 1, false, true, true, false);
    // The same link is announced twice, to the table it was declared on and to the factory.
    pParent->AddReference(parentLink);
    AddLinkInfo(parentLink);
    // An ordered link to any thing, declared on the abstract base.
    ownerLink = new CTTableLink(pBase, 102, QStringLiteral("owned"), QStringLiteral("owner"),
                                QString(), kChild, 3, false, false, false, true);
    pBase->AddReference(ownerLink);
    AddLinkInfo(ownerLink);

    // Runs last, when all tables and links are registered.
    ResolveSchema();
  }

  std::unique_ptr<CTDbObject> CreateObject(int nClsID, int nObjID) override;

  // Set in the constructor so that tests can name a link without searching the table for it.
  CTTableLink* parentLink;
  CTTableLink* ownerLink;
};

// Stores value lists by (class, ID); every hook notes whether the lock was held as it should be.
class FakeEngine : public CTDbEngine {
public:
  FakeEngine(CTBaseFactory* f, const QString& logical, const QString& file, bool ro, int ix)
      : CTDbEngine(f, logical, file, ro, ix) {
    // Undo and redo are announced although CanUndo and CanRedo answer false and Undo and Redo
    // return 0: those hooks just log the call.
    SetCapabilities(DbCap(dbcSelectByExample) | DbCap(dbcRemoveByExample) | DbCap(dbcInheritance) |
                    DbCap(dbcUndo) | DbCap(dbcRedo) | DbCap(dbcChooseDb) | DbCap(dbcInsertWithID));
  }

  // Calls seen and whether each one ran under the side of the lock it needs.
  std::vector<std::string> calls;
  // Holds a name once, however often that hook ran without its lock; empty means each logged hook
  // had the side it needs.
  std::set<std::string> unlocked;
  // With false the engine reports a failed connection without an exception.
  bool connectResult = true;
  // Wins over connectResult, because DoConnect raises before it looks at that flag.
  bool throwOnConnect = false;
  // Breaks the write in the middle, after the first four bytes have reached the stream.
  bool throwOnWrite = false;
  QByteArray content = "KZJ100\r\n0\r\n";
  // The map order is by class, then by ascending ID, and DoAllObjects passes that order on.
  std::map<std::pair<int, int>, std::unique_ptr<CTValueList>> rows;

  // Stores a row that has its ID in slot 0 and takes nothing else from the caller. A row under the
  // same key is replaced, and cls must name a table the factory knows.
  void Put(int cls, int id) {
    auto vals = std::make_unique<CTValueList>(&GetFactory()->GetTableInfo(cls)->GetFieldInfo());
    vals->SetIntegerValue(0, id);
    rows[{cls, id}] = std::move(vals);
  }

protected:
  // A hook that writes needs the write side on this very thread; for a reading hook either side
  // will do. The call is logged before the check, so calls also shows the ones that ran unlocked.
  void Note(const char* op, bool needWrite) {
    calls.push_back(op);
    const bool ok = needWrite ? CTDbLock::Global().IsWriteHeldByCurrentThread()
                              : CTDbLock::Global().IsHeldByCurrentThread();
    if (!ok) unlocked.insert(op);
  }

  bool DoConnect(const QString&, const QString&, bool) override {
    Note("Connect", true);
    if (throwOnConnect) CTDbException::RaiseExc(excDbStructure);
    SetConnected(connectResult);
    return connectResult;
  }
  bool DoTestTable(CTTableInfo*, bool) override {
    Note("TestTable", false);
    return true;
  }
  QString DoGetTypeString() override {
    Note("GetTypeString", false);
    return QStringLiteral("Fake");
  }
  void DoWriteToStream(QIODevice* s) override {
    Note("WriteToStream", true);
    // With the default content the first part is "KZJ1", which is all the stream holds when
    // throwOnWrite is set.
    s->write(content.left(4));
    if (throwOnWrite) CTDbException::RaiseExc(excDbStructure);
    s->write(content.mid(4));
  }
  bool DoObjectExists(int c, int i) override {
    Note("ObjectExists", false);
    return rows.count({c, i}) > 0;
  }
  void DoGetBinaryValue(CTDbObject*, int, QIODevice*) override { Note("GetBinaryValue", false); }
  void DoSetBinaryValue(CTDbObject*, int, QIODevice*) override { Note("SetBinaryValue", true); }
  // Answers for exactly class c, without descendants. With rows (2,1), (2,4) and (3,1), asking for
  // 2 gives IDs 1 and 4. Each object is built by the factory with its ID, so its values are read
  // through the engine again.
  std::unique_ptr<ObjectList> DoAllObjects(int c, const CTDbObjectProgressIndicator& cb) override {
    Note("AllObjects", false);
    auto lst = std::make_unique<ObjectList>();
    for (auto& [key, vals] : rows)
      if (key.first == c) {
        lst->Add(GetFactory()->CreateObject(c, key.second).release());
        if (cb) cb();
      }
    return lst;
  }
  void DoPurgeTable(int) override { Note("PurgeTable", true); }
  void DoStartTransaction(int, int, bool, int, int) override { Note("StartTransaction", true); }
  void DoEndTransaction() override { Note("EndTransaction", true); }
  // Leaves the reference argument untouched, so the caller keeps the value it passed in.
  bool DoCanUndo(int&) override {
    Note("CanUndo", false);
    return false;
  }
  bool DoCanRedo(int&) override {
    Note("CanRedo", false);
    return false;
  }
  int DoUndo() override {
    Note("Undo", true);
    return 0;
  }
  int DoRedo() override {
    Note("Redo", true);
    return 0;
  }
  void DoReadObjectValues(CTDbObject* o) override {
    Note("ReadObjectValues", false);
    auto it = rows.find({o->TableIndex(), o->GetID()});
    if (it == rows.end()) CTDbException::RaiseExc(excRecNotFound);
    o->Values().CopyValues(*it->second, 1, true, true);
  }
  // The call is logged before the read-only check, so a refused insert still shows up in calls.
  // The row must exist before the change is notified.
  void DoInsertObjectValues(CTDbObject* o) override {
    Note("InsertObjectValues", true);
    if (IsReadOnly()) CTDbException::RaiseExc(excReadOnly, o->GetTableInfo()->GetTableName());
    Put(o->TableIndex(), o->GetID());
    NotifyModified(true, o->TableIndex(), o->GetID(), QString(), DbUpdate::Inserted);
  }
  // Removing and updating leave rows as it is, so DoObjectExists still finds an object after its
  // removal.
  void DoRemoveObjectCascade(CTDbObject*) override { Note("RemoveObjectCascade", true); }
  void DoUpdateObjectValues(CTDbObject*) override { Note("UpdateObjectValues", true); }
  void DoSetReference(CTDbObject*, int, int, int) override { Note("SetReference", true); }
  bool DoIsUniqueValue(CTDbObject*, int, const QString&, bool) override {
    Note("IsUniqueValue", false);
    return true;
  }
  std::unique_ptr<CTDbObject> DoGetRelatedObject(CTDbObject*, int) override {
    Note("GetRelatedObject", false);
    return nullptr;
  }
  // The answer is an empty list, not null, and it is flagged as unsorted.
  std::unique_ptr<ObjectList> DoGetRelatedObjects(CTDbObject*, int, int, const ObjectList*,
                                                  CTDbObjectFilter*, bool,
                                                  bool& unsorted) override {
    Note("GetRelatedObjects", false);
    unsorted = true;
    return std::make_unique<ObjectList>();
  }
  std::unique_ptr<ObjectList> DoSelectObjectsByExample(
      CTDbObject*, const QStringList*, bool& unsorted,
      const CTDbObjectProgressIndicator&) override {
    Note("SelectObjectsByExample", false);
    unsorted = true;
    return std::make_unique<ObjectList>();
  }
  void DoRemoveObjectsByExample(CTDbObject*) override { Note("RemoveObjectsByExample", true); }
  // Makes the same record as Note would with needWrite set, then lets the base class do its part.
  void DoDisconnect() override {
    calls.push_back("Disconnect");
    if (!CTDbLock::Global().IsWriteHeldByCurrentThread()) unlocked.insert("Disconnect");
    CTDbEngine::DoDisconnect();
  }
};

// Gives null for an unknown or abstract class and a new object for an ID of 0 or below. Otherwise
// the ID is set before the read, because the read hook finds the row by class and ID, and the
// status changes after it. A table without an engine skips the read, yet the object still counts
// as stored.
inline std::unique_ptr<CTDbObject> TestFactory::CreateObject(int nClsID, int nObjID) {
  CTTableInfo* t = GetTableInfo(nClsID);
  if (!t || t->IsAbstract()) return nullptr;
  auto o = std::make_unique<TestObject>(t);
  if (nObjID > 0) {
    o->SetID(nObjID);
    if (t->GetDbEngine()) t->GetDbEngine()->ReadObjectValues(o.get());
    o->SetStatus(dosStored);
  }
  return o;
}

// Registers the fake engine for every database; remembers the engines it created.
struct EngineRegistration {
  // Borrowed pointers in order of creation; each is good only while its engine lives.
  std::vector<FakeEngine*> created;
  // An empty onlyFor takes all databases. With "Device_Database" the creator declines
  // "Nolra_Programs" by returning false and leaves out untouched. Earlier registrations are
  // dropped first so that none of them can answer instead.
  explicit EngineRegistration(const QString& onlyFor = QString()) {
    CTBaseFactory::UnregisterAllEngines();
    CTBaseFactory::RegisterEngine(
        QStringLiteral("FakeEngine"),
        [this, onlyFor](CTBaseFactory* f, const QString& logical, QString& file, bool ro, int ix,
                        bool, bool, std::unique_ptr<CTDbEngine>& out) {
          if (!onlyFor.isEmpty() && logical != onlyFor) return false;
          auto e = std::make_unique<FakeEngine>(f, logical, file, ro, ix);
          // Noted before the move, which hands the engine to the caller and empties e.
          created.push_back(e.get());
          out = std::move(e);
          return true;
        });
  }
  // The registered creator captures this, so it must leave the registry before the object dies.
  ~EngineRegistration() { CTBaseFactory::UnregisterAllEngines(); }
};

}  // namespace dbtest
