/*
 * Builds a six-table schema in a factory and answers the database engine's callbacks from memory
 * instead of from a real database. The factory's constructor registers tables first, then the
 * links between them, then resolves the schema; its CreateObject turns a class index and an ID
 * into an object. The engine stores copies of objects' value lists under that same pair and uses
 * the factory's link data to check references and follow cascades. A registrar object puts the
 * engine in place while it lives and records the engines created, so that a test can look into
 * their rows.
 */
#pragma once
// A small schema with persistent classes written in the generated pattern, and an engine that
// keeps value lists in a map, enforces references the way a database does and raises chosen
// exceptions on request.

#include <QBuffer>
#include <QIODevice>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/DbLock.h"
#include "db/DbObject.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace objtest {

// Class indexes.
constexpr int kThing = 1;  // abstract: ID, Name (name field)
// Field 1 is the name inherited from Thing, so the table's own fields start at 2.
constexpr int kRoom =
    2;  // Thing, name required: + Height (Double 2.5), Floor (Integer), Label (multilingual)
// A reference takes two fields, the class index and then the object ID. An ordered one adds a
// sequence number, so Room fills 1, 2 and 3 and Weight starts at 4.
constexpr int kItem =
    3;  // ID, Room reference (ordered, integrity, cascade) 1-3, Weight 4, Tag 5, Picture 6
constexpr int kNote = 4;  // ID, Room reference with integrity, no cascade 1-2
constexpr int kHall = 5;  // Room
// The highest class index; the table count set in ObjFactory has to stay above it.
constexpr int kPlain =
    6;  // database 1; no name field: ID, Value 1, Item reference (one-to-one) 2-3

namespace ItemFld {
constexpr int Room = 1;
// Must be Room + 2, because DoSetReference writes the sequence number of an ordered link two
// fields after the class index.
constexpr int RoomSeq = 3;
constexpr int Weight = 4;
constexpr int Tag = 5;
constexpr int Picture = 6;
}  // namespace ItemFld

class Cls_Thing : public CTDbObject {
  TAMBER_DB_ABSTRACT_CLASS(Cls_Thing, CTDbObject, kThing)
};

// The class index and field number given for Item and Note must agree with the links set up in
// ObjFactory, where field 1 is the referring field in both tables.
class Cls_Room : public Cls_Thing {
  TAMBER_DB_CLASS(Cls_Room, Cls_Thing, kRoom)
  TAMBER_DB_DOUBLE(Height, 2)
  TAMBER_DB_INTEGER(Floor, 3)
  TAMBER_DB_TEXT(Label, 4)
  TAMBER_DB_CHK_RANGE(Height, 2, 0.5, 10)
  TAMBER_DB_GETALL(Item, kItem, ItemFld::Room)
  TAMBER_DB_REORDER(Item, kItem, ItemFld::Room)
  TAMBER_DB_GETALL(Note, kNote, 1)
};

// Adds no fields of its own. Its rows are kept under class 5, not 2, so a reference to a hall
// holds 5 as its class index.
class Cls_Hall : public Cls_Room {
  TAMBER_DB_CLASS(Cls_Hall, Cls_Room, kHall)
};

// Room is typed as Cls_Room, which also covers a hall. Plain is the opposite direction: the
// reference is stored in field 2 of the Plain table, not here.
class Cls_Item : public CTDbObject {
  TAMBER_DB_CLASS(Cls_Item, CTDbObject, kItem)
  TAMBER_DB_REFERENCE_AS(Room, ItemFld::Room, Cls_Room)
  TAMBER_DB_DOUBLE(Weight, ItemFld::Weight)
  TAMBER_DB_STRING(Tag, ItemFld::Tag)
  TAMBER_DB_GETTHE(Plain, kPlain, 2)
};

class ObjFactory : public CTBaseFactory {
public:
  ObjFactory() : CTBaseFactory(QStringLiteral("KZJ"), 100, 100) {
    AddDatabase(QStringLiteral("Device_Database"));
    AddDatabase(QStringLiteral("Nolra_Programs"));
    // Class indexes serve as slots, so 1 to 6 need seven; slot 0 gets no table.
    SetTableCount(7);
    // Gives up ownership of the new field, so the result must go straight into a table's
    // AddFieldInfo.
    auto I = [](const char* n, int d = 0) {
      return CTFieldInfo::CreateInteger(QString::fromLatin1(n), d).release();
    };

    // The abstract table belongs to no database, hence -1, and has no parent, hence the second -1.
    auto thing =
        std::make_unique<CTTableInfo>(kThing, -1, QStringLiteral("DuvThing"), -1, true, false);
    thing->AddFieldInfo(0, I("THG_ID"));
    thing->AddFieldInfo(
        1, CTFieldInfo::CreateUnicodeString(QStringLiteral("Fld_Name"), QString(), false).release(),
        true);
    SetTableInfo(kThing, std::move(thing));

    auto room =
        std::make_unique<CTTableInfo>(kRoom, 0, QStringLiteral("DuvRoom"), kThing, false, true);
    room->AddFieldInfo(0, I("Fld_ID"));
    // Number 1 is left out on purpose: it is the inherited name, which is added again at the end
    // of the constructor once the schema is resolved.
    room->AddFieldInfo(2, CTFieldInfo::CreateDouble(QStringLiteral("Fld_Height"), 2.5).release());
    room->AddFieldInfo(3, I("Fld_Floor", 1));
    room->AddFieldInfo(
        4,
        CTFieldInfo::CreateUnicodeString(QStringLiteral("Fld_Label"), QString(), true).release());
    // Keeps a plain pointer for the links below, since the unique_ptr is empty after the move.
    CTTableInfo* pRoom = room.get();
    SetTableInfo(kRoom, std::move(room));

    auto item = std::make_unique<CTTableInfo>(kItem, 0, QStringLiteral("Item"), -1, false, false);
    item->AddFieldInfo(0, I("ITM_ID"));
    item->AddFieldInfo(1, I("ITM_Room_CLS_REF"));
    item->AddFieldInfo(2, I("ITM_Room_OBJ_REF"));
    item->AddFieldInfo(3, I("ITM_Room_SeqNr"));
    item->AddFieldInfo(4, CTFieldInfo::CreateDouble(QStringLiteral("ITM_Weight"), 0).release());
    // The default "-" matters for selection by example: an example whose Tag is still "-" matches
    // items with any tag.
    item->AddFieldInfo(
        5, CTFieldInfo::CreateUnicodeString(QStringLiteral("ITM_Tag"), QStringLiteral("-"), false)
               .release());
    item->AddFieldInfo(6, CTFieldInfo::CreateBinary(QStringLiteral("ITM_Picture")).release());
    CTTableInfo* pItem = item.get();
    SetTableInfo(kItem, std::move(item));

    auto note = std::make_unique<CTTableInfo>(kNote, 0, QStringLiteral("Note"), -1, false, false);
    note->AddFieldInfo(0, I("NTE_ID"));
    note->AddFieldInfo(1, I("NTE_Room_CLS_REF"));
    note->AddFieldInfo(2, I("NTE_Room_OBJ_REF"));
    SetTableInfo(kNote, std::move(note));

    auto hall =
        std::make_unique<CTTableInfo>(kHall, 0, QStringLiteral("DuvHall"), kRoom, false, true);
    hall->AddFieldInfo(0, I("Fld_ID"));
    SetTableInfo(kHall, std::move(hall));

    // The only table in database 1. Its reference to Item therefore crosses databases, and the
    // link for it is made without integrity or cascade.
    auto plain =
        std::make_unique<CTTableInfo>(kPlain, 1, QStringLiteral("Plain"), -1, false, false);
    plain->AddFieldInfo(0, I("PLN_ID"));
    plain->AddFieldInfo(1, I("PLN_Value"));
    plain->AddFieldInfo(2, I("PLN_Item_CLS_REF"));
    plain->AddFieldInfo(3, I("PLN_Item_OBJ_REF"));
    SetTableInfo(kPlain, std::move(plain));

    // Here from is the table referred to, and to with ix name the class and field that hold the
    // reference. The flags are, in order: one-to-one, integrity, cascade, ordered.
    auto link = [&](CTTableInfo* from, int id, int to, int ix, bool one, bool integr, bool casc,
                    bool ordered) {
      auto* l = new CTTableLink(from, id, QString(), QString(), QString(), to, ix, one, integr,
                                casc, ordered);
      from->AddReference(l);
      AddLinkInfo(l);
    };
    // Together the first two links give a room two behaviours on removal: its items go with it,
    // but a single note referring to it blocks the removal.
    link(pRoom, 1, kItem, 1, false, true, true, true);
    link(pRoom, 2, kNote, 1, false, true, false, false);
    link(pItem, 3, kPlain, 2, true, false, false, false);
    // Has to follow all tables and links, and to precede the loop below, which reads the inherited
    // field 1 from the derived tables.
    ResolveSchema();
    // The derived tables know the inherited name field as theirs.
    for (int cls : {kRoom, kHall}) {
      CTTableInfo* t = GetTableInfo(cls);
      CTFieldInfo* name = t->FieldInfo(1);
      // The field object is shared with the base table. Its owner is saved and put back so that it
      // still names that table after being added to a derived one.
      CTTableInfo* owner = name->GetTableInfo();
      t->AddFieldInfo(1, name, true);
      name->SetTableInfo(owner);
    }
  }

  // Returns an object carrying just its ID; no values are read here. Note and Plain have no class
  // of their own and get a plain CTDbObject, while an abstract or unknown class gives nullptr.
  std::unique_ptr<CTDbObject> CreateObject(int nClsID, int nObjID) override {
    switch (nClsID) {
      case kRoom:
        return std::make_unique<Cls_Room>(nObjID, this);
      case kHall:
        return std::make_unique<Cls_Hall>(nObjID, this);
      case kItem:
        return std::make_unique<Cls_Item>(nObjID, this);
      default:
        break;
    }
    CTTableInfo* t = GetTableInfo(nClsID);
    if (!t || t->IsAbstract()) return nullptr;
    return std::make_unique<CTDbObject>(t, nObjID);
  }
};

// Value lists by (class index, ID).
class MapEngine : public CTDbEngine {
public:
  MapEngine(CTBaseFactory* f, const QString& logical, const QString& file, bool ro, int ix)
      : CTDbEngine(f, logical, file, ro, ix) {
    SetCapabilities(DbCap(dbcSelectByExample) | DbCap(dbcRemoveByExample) | DbCap(dbcInheritance) |
                    DbCap(dbcInsertWithID));
  }

  using Key = std::pair<int, int>;
  // Owns the stored copies. The map sorts by class and then ID, so scans meet the objects of a
  // class in ascending ID order.
  std::map<Key, std::unique_ptr<CTValueList>> rows;
  std::map<std::tuple<int, int, int>, QByteArray> binaries;
  // Highest ID used per class. Removal doesn't lower it, so a freed ID isn't handed out again.
  std::map<int, int> lastId;
  // Operation name -> exception code, raised once by the next call of that operation.
  std::map<std::string, int> failNext;
  // Operations that ran without the side of the lock they need.
  std::set<std::string> unlocked;
  // Counts completed inserts; a refused one leaves it unchanged.
  int inserts = 0;

  // The name must be the text passed to Enter, such as "InsertObjectValues", without the Do
  // prefix. A second call for the same operation replaces the pending code.
  void FailNext(const std::string& op, int code) { failNext[op] = code; }
  void Capabilities(CTDbCapabilities c) { SetCapabilities(c); }
  bool Holds(int cls, int id) const { return rows.count({cls, id}) > 0; }
  // The pointer stays valid until the row is erased or replaced, and an update replaces it.
  const CTValueList* Row(int cls, int id) const {
    auto it = rows.find({cls, id});
    return it == rows.end() ? nullptr : it->second.get();
  }
  // The table's links whose referring end is at field ix of table cls.
  const CTTableLink* LinkAt(int cls, int ix) const {
    // An unknown table or a field number past the end gives nullptr, as does a field without a
    // link, so callers must test the result.
    const CTTableInfo* t = GetFactory()->GetTableInfo(cls);
    const CTFieldInfo* f = t && ix < t->GetFieldCount() ? t->FieldInfo(ix) : nullptr;
    return f ? f->GetReferenceTo() : nullptr;
  }

protected:
  // Operations call this before touching any data, so a requested failure leaves the rows as they
  // were. A missing lock is just recorded and the operation goes on, which lets a test check the
  // set afterwards.
  void Enter(const char* op, bool write) {
    const bool ok = write ? CTDbLock::Global().IsWriteHeldByCurrentThread()
                          : CTDbLock::Global().IsHeldByCurrentThread();
    if (!ok) unlocked.insert(op);
    auto it = failNext.find(op);
    if (it != failNext.end()) {
      const int code = it->second;
      // Erased before raising, because control doesn't come back here; otherwise every later call
      // would fail too.
      failNext.erase(it);
      CTDbException::RaiseExc(code, QString::fromLatin1(op));
    }
  }
  CTTableInfo* Table(int cls) const { return GetFactory()->GetTableInfo(cls); }
  // Copies from field 0, so the stored list includes the ID, and later changes to the object don't
  // reach the row until it is updated.
  std::unique_ptr<CTValueList> Copy(const CTDbObject* o) const {
    auto v = std::make_unique<CTValueList>(&o->GetTableInfo()->GetFieldInfo(), true);
    v->CopyValues(o->Values(), 0, true, true);
    return v;
  }
  // Raises excRelRequired if a set reference with integrity points to a row this engine doesn't
  // hold. For example, an item with Room (2, 7) is refused with the name "DuvRoom" when there is
  // no room 7. An unset reference passes.
  void CheckReferences(const CTTableInfo* t, const CTValueList& v) {
    for (int i = 1; i + 1 < t->GetFieldCount(); ++i) {
      const CTTableLink* l = t->FieldInfo(i) ? t->FieldInfo(i)->GetReferenceTo() : nullptr;
      // Comparing the link's field with i makes sure the check runs at the class index field,
      // where the pair starts, and not at another field of the same reference.
      if (!l || l->GetToFieldIx() != i || !l->HasRefIntegrity() || !v.IsRefSet(i)) continue;
      int c, id;
      v.GetRefValues(i, c, id);
      if (!Holds(c, id)) CTDbException::RaiseExc(excRelRequired, l->GetFromTable()->GetTableName());
    }
  }
  // The stored objects referring to (cls, id) through a link of its table: (key, link).
  std::vector<std::pair<Key, const CTTableLink*>> Referrers(int cls, int id) const {
    std::vector<std::pair<Key, const CTTableLink*>> res;
    const CTTableInfo* t = Table(cls);
    for (const CTTableLink* l : GetFactory()->GetAllLinkInfo().As<CTTableLink>()) {
      // Links declared for a base class count as well: for a hall, those of Room are followed.
      if (!t->IsOfClass(l->GetFromTable()->GetTableIndex())) continue;
      for (const auto& [key, v] : rows) {
        if (!Table(key.first)->IsOfClass(l->GetToClsID())) continue;
        int c, o;
        v->GetRefValues(l->GetToFieldIx(), c, o);
        // The class must match exactly, so room 3 and hall 3 aren't confused although both can be
        // targets of the same link.
        if (c == cls && o == id) res.push_back({key, l});
      }
    }
    return res;
  }
  // Gathers the object and everything that must go with it. Room (2, 1) with item (3, 4) gives
  // both keys; if a note also refers to the room, the call raises excRelRequired with "Note"
  // instead. Links with neither cascade nor integrity are ignored.
  void CollectCascade(const Key& k, std::set<Key>& out) {
    // A key already collected ends the recursion, so circular references can't loop forever.
    if (!out.insert(k).second) return;
    for (const auto& [ref, l] : Referrers(k.first, k.second)) {
      // Cascade is tested first because the link from Room to Item has both flags, and integrity
      // alone would block the removal.
      if (l->IsCascadeDelete())
        CollectCascade(ref, out);
      else if (l->HasRefIntegrity())
        CTDbException::RaiseExc(excRelRequired, Table(ref.first)->GetTableName());
    }
  }

  bool DoConnect(const QString&, const QString&, bool) override {
    SetConnected(true);
    return true;
  }
  QString DoGetTypeString() override { return QStringLiteral("Map"); }
  bool DoObjectExists(int c, int i) override { return Holds(c, i); }
  void DoGetBinaryValue(CTDbObject* o, int ix, QIODevice* s) override {
    Enter("GetBinaryValue", false);
    auto it = binaries.find({o->TableIndex(), o->GetID(), ix});
    // A missing or empty value writes nothing and raises no error.
    if (it != binaries.end() && !it->second.isEmpty()) s->write(it->second);
  }
  void DoSetBinaryValue(CTDbObject* o, int ix, QIODevice* s) override {
    Enter("SetBinaryValue", true);
    // Reads from the stream's current position to its end and replaces the earlier value.
    binaries[{o->TableIndex(), o->GetID(), ix}] = s->readAll();
  }
  std::unique_ptr<ObjectList> DoAllObjects(int c, const CTDbObjectProgressIndicator& cb) override {
    Enter("AllObjects", false);
    auto lst = std::make_unique<ObjectList>();
    std::vector<int> ids;
    for (const auto& [key, v] : rows)
      if (key.first == c) ids.push_back(key.second);
    for (int id : ids) {
      // The objects carry IDs without values, and the progress callback runs once after each is
      // added.
      lst->Add(GetFactory()->CreateObject(c, id).release());
      if (cb) cb();
    }
    return lst;
  }
  void DoPurgeTable(int c) override {
    Enter("PurgeTable", true);
    // erase returns the next iterator, which keeps the loop valid while it removes entries.
    for (auto it = rows.begin(); it != rows.end();)
      it = it->first.first == c ? rows.erase(it) : std::next(it);
  }
  void DoReadObjectValues(CTDbObject* o) override {
    Enter("ReadObjectValues", false);
    const CTValueList* v = Row(o->TableIndex(), o->GetID());
    if (!v) CTDbException::RaiseExc(excRecNotFound);
    // Starts at field 1, so the object's own ID isn't overwritten.
    o->Values().CopyValues(*v, 1, true, false);
  }
  void DoInsertObjectValues(CTDbObject* o) override {
    Enter("InsertObjectValues", true);
    const int cls = o->TableIndex();
    // Hands out the ID first, as a database does, so that refusals below come after it.
    if (o->GetID() <= 0) o->SetID(++lastId[cls]);
    // By now a new object already has its ID. A refusal from here on leaves that ID in the object
    // and the counter advanced.
    if (IsReadOnly()) CTDbException::RaiseExc(excReadOnly, o->GetTableInfo()->GetTableName());
    if (Holds(cls, o->GetID())) CTDbException::RaiseExc(excIDUsed, QString::number(o->GetID()));
    CheckReferences(o->GetTableInfo(), o->Values());
    // Takes account of IDs chosen by the caller: after inserting ID 10 into an empty table, the
    // next generated one is 11.
    lastId[cls] = std::max(lastId[cls], o->GetID());
    rows[{cls, o->GetID()}] = Copy(o);
    ++inserts;
  }
  // Replaces the whole row, and only after the existence, read-only and reference checks have
  // passed.
  void DoUpdateObjectValues(CTDbObject* o) override {
    Enter("UpdateObjectValues", true);
    if (!Holds(o->TableIndex(), o->GetID())) CTDbException::RaiseExc(excRecNotFound);
    if (IsReadOnly()) CTDbException::RaiseExc(excReadOnly, o->GetTableInfo()->GetTableName());
    CheckReferences(o->GetTableInfo(), o->Values());
    rows[{o->TableIndex(), o->GetID()}] = Copy(o);
  }
  void DoRemoveObjectCascade(CTDbObject* o) override {
    Enter("RemoveObjectCascade", true);
    const Key k{o->TableIndex(), o->GetID()};
    if (!rows.count(k)) CTDbException::RaiseExc(excRecNotFound);
    if (IsReadOnly()) CTDbException::RaiseExc(excReadOnly, o->GetTableInfo()->GetTableName());
    std::set<Key> doomed;
    CollectCascade(k, doomed);  // refuses before anything is removed
    for (const Key& d : doomed) rows.erase(d);
  }
  // Changes just the reference fields of the stored row; other unsaved changes in the object stay
  // out of it. An ID of 0 or less clears the reference and skips the existence check.
  void DoSetReference(CTDbObject* o, int ix, int c, int id) override {
    Enter("SetReference", true);
    auto it = rows.find({o->TableIndex(), o->GetID()});
    if (it == rows.end()) CTDbException::RaiseExc(excRecNotFound);
    const CTTableLink* l = LinkAt(o->TableIndex(), ix);
    if (l && l->HasRefIntegrity() && id > 0 && !Holds(c, id))
      CTDbException::RaiseExc(excRelRequired, l->GetFromTable()->GetTableName());
    it->second->SetIntegerValue(ix, c);
    it->second->SetIntegerValue(ix + 1, id);
    // The sequence number comes from the object, so the caller must have set it there beforehand.
    if (l && l->IsOrdered())
      it->second->SetIntegerValue(ix + 2, o->Values().GetIntegerValue(ix + 2));
  }
  // Compares within the exact class, so a hall may share a name with a room. The object's own row
  // is skipped, which lets it keep its current value.
  bool DoIsUniqueValue(CTDbObject* o, int ix, const QString& s, bool) override {
    Enter("IsUniqueValue", false);
    for (const auto& [key, v] : rows)
      if (key.first == o->TableIndex() && key.second != o->GetID() &&
          v->GetUnicodeStringValue(ix) == s)
        return false;
    return true;
  }
  std::unique_ptr<CTDbObject> DoGetRelatedObject(CTDbObject* o, int ix) override {
    Enter("GetRelatedObject", false);
    // Follows the reference in the stored row, not the one in the object, so an unsaved change has
    // no effect. An unset reference or a target this engine doesn't hold gives nullptr.
    const CTValueList* v = Row(o->TableIndex(), o->GetID());
    if (!v) CTDbException::RaiseExc(excRecNotFound);
    int c, id;
    v->GetRefValues(ix, c, id);
    if (id <= 0 || !Holds(c, id)) return nullptr;
    return GetFactory()->CreateObject(c, id);
  }
  std::unique_ptr<ObjectList> DoGetRelatedObjects(CTDbObject* o, int cls, int ix, const ObjectList*,
                                                  CTDbObjectFilter* filter, bool firstOnly,
                                                  bool& unsorted) override {
    Enter("GetRelatedObjects", false);
    // Tells the caller that the list is in key order and still needs sorting.
    unsorted = true;
    auto lst = std::make_unique<ObjectList>();
    std::vector<Key> keys;
    for (const auto& [key, v] : rows) {
      const CTTableInfo* t = Table(key.first);
      // Accepts derived classes too. The count check comes before GetRefValues because a reference
      // needs both ix and ix + 1.
      if (!t->IsOfClass(cls) || ix + 1 >= v->Count()) continue;
      int c, id;
      v->GetRefValues(ix, c, id);
      if (c != o->TableIndex() || id != o->GetID()) continue;
      // The filter sees the stored values, before any object is created.
      if (filter && !filter->Accepts(*v)) continue;
      keys.push_back(key);
      if (firstOnly) break;
    }
    for (const Key& k : keys) lst->Add(GetFactory()->CreateObject(k.first, k.second).release());
    return lst;
  }
  std::unique_ptr<ObjectList> DoSelectObjectsByExample(
      CTDbObject* ex, const QStringList*, bool& unsorted,
      const CTDbObjectProgressIndicator& cb) override {
    Enter("SelectObjectsByExample", false);
    unsorted = true;
    const CTTableInfo* t = ex->GetTableInfo();
    // A list of defaults tells which fields of the example were filled in. A room example with
    // Height 3 and Floor 1 finds rooms of height 3 on any floor, since 1 is the default floor.
    const CTValueList dft(&t->GetFieldInfo());
    std::vector<int> ids;
    for (const auto& [key, v] : rows) {
      if (key.first != ex->TableIndex()) continue;
      bool match = true;
      // Starts at 1 to leave the ID out. Reference fields are integers and so take part, while
      // types not handled below, such as the binary picture, don't restrict the match.
      for (int i = 1; match && i < t->GetFieldCount(); ++i) {
        const CTFieldType ty = t->FieldInfo(i)->GetType();
        if (ty == fldUnicodeString) {
          const QString e = ex->Values().GetUnicodeStringValue(i);
          if (e != dft.GetUnicodeStringValue(i) && e != v->GetUnicodeStringValue(i)) match = false;
        } else if (ty == fldInteger || ty == fldBoolean) {
          const int e = ex->Values().GetIntegerValue(i);
          if (e != dft.GetIntegerValue(i) && e != v->GetIntegerValue(i)) match = false;
        } else if (ty == fldDouble) {
          const double e = ex->Values().GetDoubleValue(i);
          if (e != dft.GetDoubleValue(i) && e != v->GetDoubleValue(i)) match = false;
        }
      }
      if (match) ids.push_back(key.second);
    }
    auto lst = std::make_unique<ObjectList>();
    for (int id : ids) {
      lst->Add(GetFactory()->CreateObject(ex->TableIndex(), id).release());
      if (cb) cb();
    }
    return lst;
  }
  void DoRemoveObjectsByExample(CTDbObject* ex) override {
    Enter("RemoveObjectsByExample", true);
    bool unsorted = false;
    // Goes through the select operation, so a failure requested for "SelectObjectsByExample" is
    // raised here as well, before any row is removed. An example with nothing but defaults matches
    // every row of its class.
    std::unique_ptr<ObjectList> lst = DoSelectObjectsByExample(ex, nullptr, unsorted, {});
    for (CTDbObject* o : lst->As<CTDbObject>()) rows.erase({o->TableIndex(), o->GetID()});
    ObjectList::ReleaseList(lst);
  }
};

// Registers the map engine for every database while alive.
struct MapEngines {
  // Doesn't own the engines; a pointer is usable only as long as whoever received the engine keeps
  // it.
  std::vector<MapEngine*> created;
  MapEngines() {
    // Clears earlier registrations first, so that the map engine is the only one registered.
    CTBaseFactory::UnregisterAllEngines();
    CTBaseFactory::RegisterEngine(
        QStringLiteral("MapEngine"),
        [this](CTBaseFactory* f, const QString& logical, QString& file, bool ro, int ix, bool, bool,
               std::unique_ptr<CTDbEngine>& out) {
          auto e = std::make_unique<MapEngine>(f, logical, file, ro, ix);
          // Recorded before the move, after which e is empty.
          created.push_back(e.get());
          out = std::move(e);
          return true;
        });
  }
  ~MapEngines() { CTBaseFactory::UnregisterAllEngines(); }
};

}  // namespace objtest
