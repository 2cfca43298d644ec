/*
 * Builds a database schema in code, backs it with two connected memory engines, and offers helpers
 * to fill it and read it back. The factory registers its tables first and then the links between
 * them. MemDb owns the factory and both engines and routes each concrete table to the engine of
 * its database. Its Add helpers create an object through the factory, set values by field index
 * and insert it through that engine, while Get loads one by ID. SnapOf reduces an engine to
 * comparable values, and CodeOf turns a raised CTDbException into its code.
 */
#pragma once
// A small project-like schema served by memory engines, and helpers to build and inspect it.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "db/BaseFactory.h"
#include "db/DbException.h"
#include "db/DbObject.h"
#include "db/MemDbEngine.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace memtest {

// Class indexes. Everything lives in database 1 except the catalogue model (database 0).
constexpr int kProject = 10;  // ID, Name, Note, Count, Flag, Price, Data
constexpr int kRoom = 11;     // ID, Name, Project ref (integrity, cascade), Area
constexpr int kDevice = 12;   // abstract: ID, Name, Room ref + SeqNr (integrity, cascade, ordered)
constexpr int kIndoor = 13;   // Device + Capacity
constexpr int kOutdoor = 14;  // Device + Modules
constexpr int kNode =
    15;  // ID, Device ref (one-to-one), Parent node ref (cascade), Model ref (catalogue)
constexpr int kModel = 16;  // database 0: ID, Name
constexpr int kNote = 17;   // ID, Text, About ref to a project (no integrity)

namespace fx {
// Index 0 is the ID in every table. Index 1 is the name in projects, rooms, devices and models,
// but a node keeps its device's class reference there and a note its text. A reference takes two
// neighbouring fields, class index then object ID, and its constant names the first: RoomProject =
// 2 means fields 2 and 3, so Area starts at 4. Capacity and Modules can both be 5 because they
// belong to sibling classes.
constexpr int Name = 1;
// Project
constexpr int Note = 2, Count = 3, Flag = 4, Price = 5, Data = 6;
// Room
constexpr int RoomProject = 2, Area = 4;
// Device and its descendants
constexpr int DevRoom = 2, DevSeq = 4, Capacity = 5, Modules = 5;
// Node
constexpr int NodeDevice = 1, NodeParent = 3, NodeModel = 5;
// Note
constexpr int Text = 1, About = 2;
}  // namespace fx

// Adds no behaviour. It inherits the constructors so that CreateObject can build one from a table
// info, which makes a single C++ type serve every concrete class of the schema.
class Obj : public CTDbObject {
public:
  using CTDbObject::CTDbObject;
};

class SchemaFactory : public CTBaseFactory {
public:
  SchemaFactory() : CTBaseFactory(QStringLiteral("KZJ"), 100, 100) {
    // The order matters: the tables and engines refer to a database by number, 0 for this one and
    // 1 for the next.
    AddDatabase(QStringLiteral("Device_Database"));
    AddDatabase(QStringLiteral("Nolra_Programs"));
    auto I = [](const char* n, int d = 0) {
      // release() gives up the unique_ptr's ownership, so the raw pointer must go straight into
      // AddFieldInfo, as each use below does.
      return CTFieldInfo::CreateInteger(QString::fromLatin1(n), d).release();
    };
    auto S = [](const char* n) {
      return CTFieldInfo::CreateUnicodeString(QString::fromLatin1(n), QString(), false).release();
    };

    auto project =
        std::make_unique<CTTableInfo>(kProject, 1, QStringLiteral("DuvProject"), -1, false, true);
    project->AddFieldInfo(0, I("Fld_ID"));
    project->AddFieldInfo(fx::Name, S("Fld_Name"), true);
    project->AddFieldInfo(fx::Note, S("Fld_Note"));
    project->AddFieldInfo(fx::Count, I("Fld_Count"));
    project->AddFieldInfo(fx::Flag,
                          CTFieldInfo::CreateBoolean(QStringLiteral("Fld_Flag"), false).release());
    project->AddFieldInfo(fx::Price,
                          CTFieldInfo::CreateCurrency(QStringLiteral("Fld_Price"), 0).release());
    project->AddFieldInfo(fx::Data,
                          CTFieldInfo::CreateBinary(QStringLiteral("Fld_Data")).release());
    // Taken before the move, which leaves the unique_ptr empty. The table itself stays at the same
    // address, so the pointer still serves the link calls further down.
    CTTableInfo* pProject = project.get();
    SetTableInfo(kProject, std::move(project));

    auto room = std::make_unique<CTTableInfo>(kRoom, 1, QStringLiteral("DuvRoom"), -1, false, true);
    room->AddFieldInfo(0, I("Fld_ID"));
    room->AddFieldInfo(fx::Name, S("Fld_Name"), true);
    room->AddFieldInfo(2, I("Fld_DuvProject_CLS_REF"));
    room->AddFieldInfo(3, I("Fld_DuvProject_OBJ_REF"));
    room->AddFieldInfo(fx::Area,
                       CTFieldInfo::CreateDouble(QStringLiteral("Fld_Area"), 0).release());
    CTTableInfo* pRoom = room.get();
    SetTableInfo(kRoom, std::move(room));

    auto device =
        std::make_unique<CTTableInfo>(kDevice, 1, QStringLiteral("DuvDevice"), -1, true, true);
    device->AddFieldInfo(0, I("Fld_ID"));
    device->AddFieldInfo(fx::Name, S("Fld_Name"), true);
    device->AddFieldInfo(2, I("Fld_DuvRoom_CLS_REF"));
    device->AddFieldInfo(3, I("Fld_DuvRoom_OBJ_REF"));
    // An ordered link keeps its sequence number right after the two reference fields, here 2, 3
    // and then 4.
    device->AddFieldInfo(4, I("Fld_DuvRoom_SeqNr"));
    CTTableInfo* pDevice = device.get();
    SetTableInfo(kDevice, std::move(device));

    // Names kDevice as its ancestor and adds only its own fields. Indexes 1 to 4 are left to the
    // inherited name, room reference and sequence number, which is why AddDevice can set 2 to 4 on
    // an indoor or outdoor unit.
    auto indoor = std::make_unique<CTTableInfo>(kIndoor, 1, QStringLiteral("DuvIndoor"), kDevice,
                                                false, true);
    indoor->AddFieldInfo(0, I("Fld_ID"));
    indoor->AddFieldInfo(fx::Capacity,
                         CTFieldInfo::CreateDouble(QStringLiteral("Fld_Capacity"), 0).release());
    SetTableInfo(kIndoor, std::move(indoor));
    auto outdoor = std::make_unique<CTTableInfo>(kOutdoor, 1, QStringLiteral("DuvOutdoor"), kDevice,
                                                 false, true);
    outdoor->AddFieldInfo(0, I("Fld_ID"));
    outdoor->AddFieldInfo(fx::Modules, I("Fld_Modules", 1));
    SetTableInfo(kOutdoor, std::move(outdoor));

    auto node =
        std::make_unique<CTTableInfo>(kNode, 1, QStringLiteral("DuvNode"), -1, false, false);
    node->AddFieldInfo(0, I("Fld_ID"));
    node->AddFieldInfo(1, I("Fld_DuvDevice_CLS_REF"));
    node->AddFieldInfo(2, I("Fld_DuvDevice_OBJ_REF"));
    // A node may refer to another node, so the nodeParent link has kNode at both ends.
    node->AddFieldInfo(3, I("Fld_Parent_CLS_REF"));
    node->AddFieldInfo(4, I("Fld_Parent_OBJ_REF"));
    node->AddFieldInfo(5, I("Fld_Model_CLS_REF"));
    node->AddFieldInfo(6, I("Fld_Model_OBJ_REF"));
    CTTableInfo* pNode = node.get();
    SetTableInfo(kNode, std::move(node));

    auto model =
        std::make_unique<CTTableInfo>(kModel, 0, QStringLiteral("DdbModel"), -1, false, true);
    model->AddFieldInfo(0, I("Fld_ID"));
    model->AddFieldInfo(fx::Name, S("Fld_Name"), true);
    CTTableInfo* pModel = model.get();
    SetTableInfo(kModel, std::move(model));

    auto note =
        std::make_unique<CTTableInfo>(kNote, 1, QStringLiteral("DuvNote"), -1, false, false);
    note->AddFieldInfo(0, I("Fld_ID"));
    note->AddFieldInfo(fx::Text, S("Fld_Text"));
    note->AddFieldInfo(2, I("Fld_About_CLS_REF"));
    note->AddFieldInfo(3, I("Fld_About_OBJ_REF"));
    SetTableInfo(kNote, std::move(note));

    // "from" is the table being referred to and "to" is the class that holds the reference fields,
    // starting at index ix. For example, roomProject goes from the project table to kRoom with ix
    // 2. The link is registered twice, with the referred-to table and with the factory.
    auto link = [&](CTTableInfo* from, int assoc, int to, int ix, bool oneToOne, bool ri, bool casc,
                    bool ordered) {
      auto* l = new CTTableLink(from, assoc, QStringLiteral("L%1").arg(assoc), QString(), QString(),
                                to, ix, oneToOne, ri, casc, ordered);
      from->AddReference(l);
      AddLinkInfo(l);
      return l;
    };
    roomProject = link(pProject, 1, kRoom, fx::RoomProject, false, true, true, false);
    deviceRoom = link(pRoom, 2, kDevice, fx::DevRoom, false, true, true, true);
    nodeDevice = link(pDevice, 3, kNode, fx::NodeDevice, true, true, false, false);
    nodeParent = link(pNode, 4, kNode, fx::NodeParent, false, true, true, false);
    nodeModel = link(pModel, 5, kNode, fx::NodeModel, false, true, false, false);
    noteAbout = link(pProject, 6, kNote, fx::About, false, false, false, false);
    // Comes last, once all tables and links are registered. A new table or link belongs above this
    // call.
    ResolveSchema();
  }

  // Answers null for an unknown or abstract class, so kDevice can't be instantiated. An ID of 0 or
  // less gives a fresh object without any read.
  std::unique_ptr<CTDbObject> CreateObject(int nClsID, int nObjID) override {
    CTTableInfo* t = GetTableInfo(nClsID);
    if (!t || t->IsAbstract()) return nullptr;
    auto o = std::make_unique<Obj>(t);
    if (nObjID > 0) {
      // The engine receives nothing but the object, so the ID has to be set before the read.
      o->SetID(nObjID);
      if (t->GetDbEngine()) t->GetDbEngine()->ReadObjectValues(o.get());
      o->SetStatus(dosStored);
    }
    return o;
  }

  // Filled by the link calls in the constructor, one pointer per association.
  CTTableLink *roomProject, *deviceRoom, *nodeDevice, *nodeParent, *nodeModel, *noteAbout;
};

// Every live record of a database: its values line and its referrers, sorted.
using Snapshot =
    std::map<std::pair<int, int>, std::pair<QByteArray, std::vector<std::tuple<int, int, int>>>>;
// Two snapshots can be compared with ==. The key pairs class index and ID, so equal IDs in
// different classes don't collide.
inline Snapshot SnapOf(const CTMemDbEngine& e) {
  Snapshot s;
  for (int c = 0; c < e.Tables().Count(); ++c) {
    // Class indexes start at 10, so the slots below have no table.
    if (!e.Tables().Items(c)) continue;
    // The list only borrows the records; dropping it at the end of each pass leaves them alive.
    ObjectList recs;
    e.TopLayer()->AddObjectsOfClass(c, recs);
    for (CTElemDbObject* r : recs.As<CTElemDbObject>()) {
      QByteArray line;
      r->Values().AppendTo(line);
      std::vector<std::tuple<int, int, int>> refs;
      for (CTDbRelation* rel : r->Referrers().As<CTDbRelation>())
        refs.emplace_back(rel->v_model->GetAssociationID(), rel->v_refClsID, rel->v_refObjID);
      // Sorting removes the order in which referrers were attached, so only a real difference in
      // references shows up.
      std::sort(refs.begin(), refs.end());
      s[{c, r->GetID()}] = {line, refs};
    }
  }
  return s;
}

// The catalogue and the project database, each in a memory engine attached to its tables.
struct MemDb {
  // bReadOnly reaches the project engine alone; the catalogue engine is given false. Abstract
  // tables get no engine.
  explicit MemDb(bool bReadOnly = false)
      : cat(&f, QStringLiteral("Device_Database"), QString(), false, 0),
        prj(&f, QStringLiteral("Nolra_Programs"), QString(), bReadOnly, 1) {
    for (CTTableInfo* t : f.GetTables().As<CTTableInfo>())
      if (t && !t->IsAbstract())
        t->SetDbEngine(t->GetDbID() == 0 ? static_cast<CTDbEngine*>(&cat) : &prj);
    cat.Connect(QString(), QString(), false);
    prj.Connect(QString(), QString(), false);
  }
  // The members are destroyed in reverse order, engines before factory. Detaching first keeps the
  // tables from holding pointers to engines that are already gone.
  ~MemDb() {
    for (CTTableInfo* t : f.GetTables().As<CTTableInfo>())
      if (t) t->SetDbEngine(nullptr);
  }

  std::unique_ptr<CTDbObject> New(int cls) { return f.CreateObject(cls, 0); }
  std::unique_ptr<CTDbObject> Get(int cls, int id) { return f.CreateObject(cls, id); }
  CTDbEngine& EngineOf(int cls) { return cls == kModel ? static_cast<CTDbEngine&>(cat) : prj; }

  // Inserts an object of cls named szName with the given integer fields; answers its ID.
  int Add(int cls, const QString& szName = QString(), std::vector<std::pair<int, int>> ints = {}) {
    // cls must be a concrete class, since New answers null for kDevice and the result is used
    // unchecked.
    auto o = New(cls);
    // A node has no name: its field 1 is an integer reference. For a note the name lands in the
    // text field. A null string leaves the field alone, while an empty but non-null one is
    // written.
    if (cls != kNode && !szName.isNull()) o->Values().SetUnicodeStringValue(fx::Name, szName);
    for (auto [ix, v] : ints) o->Values().SetIntegerValue(ix, v);
    EngineOf(cls).InsertObjectValues(o.get());
    // The ID is read after the insert, because New creates the object without one.
    return o->GetID();
  }
  int AddProject(const QString& n) { return Add(kProject, n); }
  int AddRoom(const QString& n, int project) {
    return Add(kRoom, n, {{2, kProject}, {3, project}});
  }
  int AddDevice(int cls, const QString& n, int room, int seq) {
    return Add(cls, n, {{2, kRoom}, {3, room}, {4, seq}});
  }
  // A device or parent of 0 writes 0 to both of its fields. AddNode(7) sets fields 1 to 4 to 13,
  // 7, 0, 0. For an outdoor device, pass kOutdoor as devCls, or the reference names the wrong
  // class.
  int AddNode(int device, int parent = 0, int devCls = kIndoor) {
    return Add(kNode, QString(),
               {{1, device ? devCls : 0}, {2, device}, {3, parent ? kNode : 0}, {4, parent}});
  }

  QString NameOf(int cls, int id) { return Get(cls, id)->Values().GetUnicodeStringValue(fx::Name); }
  int Count(int cls) { return EngineOf(cls).CountObjects(cls); }

  using Snapshot = memtest::Snapshot;
  // Covers the project database only; changes to catalogue models don't appear.
  Snapshot Snap() { return SnapOf(prj); }

  // Must stay declared before the engines, which take its address when they are constructed.
  SchemaFactory f;
  CTMemDbEngine cat;
  CTMemDbEngine prj;
};

// Runs f and answers the code of the CTDbException it raised (-1 when none).
template <class F>
int CodeOf(F&& f, QString* pMessage = nullptr) {
  // Other exception types pass through to the caller. When nothing is raised, pMessage keeps its
  // old content.
  try {
    f();
  } catch (const CTDbException& e) {
    if (pMessage) *pMessage = e.Message();
    return e.Code();
  }
  return -1;
}

}  // namespace memtest
