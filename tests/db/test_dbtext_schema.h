/*
 * Builds a fixed schema in the Factory constructor and offers helpers that write a record store to
 * bytes and read it back. Tables and their fields come first, then the links, which name a field
 * by its position, and ResolveSchema closes the set-up. A reference takes two neighbouring integer
 * fields, the class index and the ID of its target, and 0 with 0 is the empty reference. Tests
 * compare field names, positions and defaults literally, so a change here also changes what they
 * must expect.
 */
#pragma once
// A small schema of two databases for the database file tests, the fuzz target and the
// benchmark: every field type, references with and without integrity, an ordered link, a
// one-to-one link, a reference into the other database, and the tables behind the program's
// old-name mapping.

#include <QBuffer>
#include <memory>

#include "db/BaseFactory.h"
#include "db/DbObject.h"
#include "db/DbTextFormat.h"
#include "db/MappingTable.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace dbtext {

// These indexes are also the class numbers inside the database text: a reference to project 1 is
// stored as 10 and 1. The gaps matter as well, because the damage tests use index 3 as one without
// a table.
constexpr int kThing = 2;      // abstract: ID, Name
constexpr int kProject = 10;   // ID, Name (multilingual), Flag, Price, Date, Ratio, Blob, Guid
constexpr int kRoom = 11;      // ID, Project (integrity, cascade), Area
constexpr int kDevice = 12;    // ID, Room (integrity, ordered), Model (into the catalogue), Count
constexpr int kNote = 13;      // ID, Device (no integrity), Text
constexpr int kBadge = 14;     // ID, Project (one-to-one)
constexpr int kSection = 15;   // ID, Parent section (integrity, the same table)
constexpr int kCatalog = 20;   // database 1
constexpr int kVersion = 101;  // ID, DbVersion
constexpr int kPipingNode = 218;  // ID, Placement (no integrity)
constexpr int kPlacement = 220;   // ID, Pos

// Adds nothing but the inherited constructors; it gives CreateObject a concrete type to
// instantiate.
class Object : public CTDbObject {
public:
  using CTDbObject::CTDbObject;
};

class Factory : public CTBaseFactory {
public:
  Factory() : CTBaseFactory(QStringLiteral("KZJ"), 100, 100) {
    AddDatabase(QStringLiteral("Nolra_Programs"));
    AddDatabase(QStringLiteral("Device_Database"));
    // Class indexes count from 0, so the highest one, 220, needs 221 slots.
    SetTableCount(221);

    CTTableInfo* thing = table(kThing, 0, "Thing", -1, true);
    // The first argument is the position by which record values and links address the field.
    // release() ends the smart pointer's ownership, so nothing here deletes the field afterwards.
    thing->AddFieldInfo(0, CTFieldInfo::CreateInteger("THG_ID", 0).release());
    thing->AddFieldInfo(1, CTFieldInfo::CreateUnicodeString("THG_Name", QString(), false).release(),
                        true);

    CTTableInfo* p = table(kProject, 0, "Project", -1, false);
    p->AddFieldInfo(0, CTFieldInfo::CreateInteger("PRJ_ID", 0).release());
    p->AddFieldInfo(
        1,
        CTFieldInfo::CreateUnicodeString("PRJ_Name", QStringLiteral("Nouveau été"), true).release(),
        true);
    p->AddFieldInfo(2, CTFieldInfo::CreateBoolean("PRJ_Flag", true).release());
    p->AddFieldInfo(3, CTFieldInfo::CreateCurrency("PRJ_Price", 25000).release());
    // A TDateTime counts days from 30 December 1899, so this default is noon on 1 January 2000.
    p->AddFieldInfo(4, CTFieldInfo::CreateTDateTime("PRJ_Date", 36526.5).release());
    p->AddFieldInfo(5, CTFieldInfo::CreateDouble("PRJ_Ratio", 0.75).release());
    p->AddFieldInfo(6, CTFieldInfo::CreateBinary("PRJ_Blob").release());
    p->AddFieldInfo(7, CTFieldInfo::CreateTGUID("PRJ_Guid").release());

    CTTableInfo* r = table(kRoom, 0, "Room", -1, false);
    r->AddFieldInfo(0, CTFieldInfo::CreateInteger("RM_ID", 0).release());
    r->AddFieldInfo(1, CTFieldInfo::CreateInteger("RM_Project_CLS_REF", 0).release());
    r->AddFieldInfo(2, CTFieldInfo::CreateInteger("RM_Project_OBJ_REF", 0).release());
    // A room read from a file without this field gets 12.5. The sound test file stores 12.5 too,
    // so that value alone does not tell a stored area from a default.
    r->AddFieldInfo(3, CTFieldInfo::CreateDouble("RM_Area", 12.5).release());

    CTTableInfo* d = table(kDevice, 0, "Device", -1, false);
    d->AddFieldInfo(0, CTFieldInfo::CreateInteger("DEV_ID", 0).release());
    d->AddFieldInfo(1, CTFieldInfo::CreateInteger("DEV_Room_CLS_REF", 0).release());
    d->AddFieldInfo(2, CTFieldInfo::CreateInteger("DEV_Room_OBJ_REF", 0).release());
    // The sequence number of the ordered link stands right behind its reference pair. It moves the
    // model reference to positions 4 and 5, which is why the model link names field 4.
    d->AddFieldInfo(3, CTFieldInfo::CreateInteger("DEV_Room_SeqNr", 0).release());
    d->AddFieldInfo(4, CTFieldInfo::CreateInteger("DEV_Model_CLS_REF", 0).release());
    d->AddFieldInfo(5, CTFieldInfo::CreateInteger("DEV_Model_OBJ_REF", 0).release());
    d->AddFieldInfo(6, CTFieldInfo::CreateInteger("DEV_Count", 1).release());

    CTTableInfo* n = table(kNote, 0, "Note", -1, false);
    n->AddFieldInfo(0, CTFieldInfo::CreateInteger("NT_ID", 0).release());
    n->AddFieldInfo(1, CTFieldInfo::CreateInteger("NT_Device_CLS_REF", 0).release());
    n->AddFieldInfo(2, CTFieldInfo::CreateInteger("NT_Device_OBJ_REF", 0).release());
    n->AddFieldInfo(3, CTFieldInfo::CreateUnicodeString("NT_Text", QString(), false).release());

    CTTableInfo* b = table(kBadge, 0, "Badge", -1, false);
    b->AddFieldInfo(0, CTFieldInfo::CreateInteger("BDG_ID", 0).release());
    b->AddFieldInfo(1, CTFieldInfo::CreateInteger("BDG_Project_CLS_REF", 0).release());
    b->AddFieldInfo(2, CTFieldInfo::CreateInteger("BDG_Project_OBJ_REF", 0).release());

    CTTableInfo* sec = table(kSection, 0, "Section", -1, false);
    sec->AddFieldInfo(0, CTFieldInfo::CreateInteger("SEC_ID", 0).release());
    sec->AddFieldInfo(1, CTFieldInfo::CreateInteger("SEC_Parent_CLS_REF", 0).release());
    sec->AddFieldInfo(2, CTFieldInfo::CreateInteger("SEC_Parent_OBJ_REF", 0).release());

    CTTableInfo* c = table(kCatalog, 1, "Catalog", -1, false);
    c->AddFieldInfo(0, CTFieldInfo::CreateInteger("CAT_ID", 0).release());

    CTTableInfo* v = table(kVersion, 0, "DdbVersionInfo", -1, false);
    v->AddFieldInfo(0, CTFieldInfo::CreateInteger("DVI_ID", 0).release());
    v->AddFieldInfo(1,
                    CTFieldInfo::CreateUnicodeString("DVI_DbVersion", QString(), false).release());

    CTTableInfo* pn = table(kPipingNode, 0, "DuvHeaderPipingNode", -1, false);
    pn->AddFieldInfo(0, CTFieldInfo::CreateInteger("HPN_ID", 0).release());
    // The program's mapping leads the old name Fld_DuvHeaderPlacement_CLS_REF to this field, so
    // renaming it would break the reading of old files.
    pn->AddFieldInfo(1, CTFieldInfo::CreateInteger("Fld_DuvBrakelPlacement_CLS_REF", 0).release());
    pn->AddFieldInfo(2, CTFieldInfo::CreateInteger("Fld_DuvBrakelPlacement_OBJ_REF", 0).release());

    CTTableInfo* pl = table(kPlacement, 0, "DuvBrakelPlacement", -1, false);
    pl->AddFieldInfo(0, CTFieldInfo::CreateInteger("BPL_ID", 0).release());
    pl->AddFieldInfo(1, CTFieldInfo::CreateInteger("BPL_Pos", 0).release());

    //        referenced table, assoc, name, roles, referring class, field, 1:1, integrity, cascade, ordered
    link(p, 1, "rooms", kRoom, 1, false, true, true, false);
    // Integrity means that a device whose room cannot be found is dropped. If room 2 goes because
    // its project is wrong, device 1 goes with it, two records in all.
    link(r, 2, "devices", kDevice, 1, false, true, false, true);
    // Devices lie in database 0 and their models in database 1, so reading does not check whether
    // the model exists: ID 99999 stays. A class of database 0 in this reference, such as 10, is
    // cleared.
    link(c, 3, "model", kDevice, 4, false, false, false, false);
    link(d, 4, "notes", kNote, 1, false, false, false, false);
    link(p, 5, "badge", kBadge, 1, true, false, false, false);
    // Both ends are the same table, so a section can name itself as its parent; reading drops such
    // a record.
    link(sec, 7, "subsections", kSection, 1, false, true, true, false);
    link(pl, 6, "placement", kPipingNode, 1, false, false, false, false);
    ResolveSchema();
  }

  // Gives null for an index without a table and for an abstract table. The second argument is not
  // used, so the object starts from its table alone.
  std::unique_ptr<CTDbObject> CreateObject(int nClsID, int) override {
    CTTableInfo* t = GetTableInfo(nClsID);
    if (!t || t->IsAbstract()) return nullptr;
    return std::make_unique<Object>(t);
  }

private:
  CTTableInfo* table(int cls, int db, const char* name, int parent, bool abstract) {
    auto t =
        std::make_unique<CTTableInfo>(cls, db, QString::fromLatin1(name), parent, abstract, false);
    // Taken before the move, because t is empty afterwards; the constructor goes on adding fields
    // through this pointer.
    CTTableInfo* p = t.get();
    SetTableInfo(cls, std::move(t));
    return p;
  }
  void link(CTTableInfo* from, int assoc, const char* name, int toCls, int toField, bool oneToOne,
            bool integrity, bool cascade, bool ordered) {
    // from is the table referred to, while toCls and toField name the referring side, with toField
    // at the class index half of the pair. The same link object goes to both the table and the
    // factory.
    auto* l = new CTTableLink(from, assoc, QString::fromLatin1(name), QString(), QString(), toCls,
                              toField, oneToOne, integrity, cascade, ordered);
    from->AddReference(l);
    AddLinkInfo(l);
  }
};

// Settings as the program uses them.
inline CTDbTextOptions programOptions(bool compressed, const CTMappingTable* mapping = nullptr) {
  CTDbTextOptions o;
  o.bCompression = compressed;
  o.szSignature = "Bq7";
  o.bAutoCorrect = true;
  // Only the pointer is passed on, so the mapping table must outlive the reading that uses these
  // options.
  o.pMapping = mapping;
  return o;
}

inline QByteArray save(const CTBaseFactory& f, const IDbTextStore& s, const CTDbTextOptions& o) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  CTDbTextFormat::WriteStream(f, s, &buf, o);
  return buf.data();
}

inline int load(const CTBaseFactory& f, IDbTextStore& s, const QByteArray& data,
                const CTDbTextOptions& o, int* dropped = nullptr) {
  // QBuffer works on a non-const array, hence the copy. It is declared before the buffer so that
  // it is destroyed after it. The result is 0 for a file that was read and -1 for one that was
  // refused.
  QByteArray copy = data;
  QBuffer buf(&copy);
  buf.open(QIODevice::ReadOnly);
  return CTDbTextFormat::ReadStream(f, s, &buf, o, dropped);
}

}  // namespace dbtext
