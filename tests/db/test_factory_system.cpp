/*
 * Builds factories over the built-in schema and checks what they give: the table tree, the links
 * between tables, the field layout with its inherited fields, and the objects created from it.
 * Expected values come from literal rows and also from the declaration lists the schema code hands
 * out, so a changed declaration and a faulty build of it fail in different places. Field lists and
 * class creators go into registries that outlive a test. A field list has to be registered before
 * the factory that should show it is constructed, while a class creator also takes effect in a
 * factory that already exists.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "db/TableInfo.h"
#include "test_dbobject_fake.h"

namespace {

// Empties both registries after each test, which gtest does even when an ASSERT ends the test body
// early. The tests can therefore run in any order.
class SystemFactoryTest : public ::testing::Test {
protected:
  void TearDown() override {
    // A field list left behind would reach the next factory; the three-field list for table 35
    // used below would make its constructor throw.
    ClearRegisteredTableFields();
    // A creator left behind for class 173 would break the test that expects a plain object before
    // registration.
    ClearRegisteredClassCreators();
  }
};

// A class of the project database, in the generated pattern.
class Cls_DuvProject : public CTDbObject {
  // The macro binds the class to ID 173, so RegisterDbClass can be called with the type alone.
  TAMBER_DB_CLASS(Cls_DuvProject, CTDbObject, 173)
};
// Claims the same class ID as Cls_DuvProject, to show that a second class for one table is
// refused.
class Cls_OtherProject : public CTDbObject {
  TAMBER_DB_CLASS(Cls_OtherProject, CTDbObject, 173)
};

}  // namespace

TEST_F(SystemFactoryTest, TablesOfTheSchema) {
  CTFactory f;
  EXPECT_EQ(f.GetName(), QStringLiteral("KZJ"));
  EXPECT_EQ(f.GetSignature(), QStringLiteral("KZJ100"));
  EXPECT_TRUE(f.CheckSignature(QStringLiteral("KZJ100")));
  // This counts the slots 0 to 351, not the tables: a class ID is used directly as the index, and
  // unused IDs leave null entries.
  EXPECT_EQ(f.GetTableCount(), 352);
  ASSERT_EQ(f.GetDatabaseCount(), 3);
  EXPECT_EQ(f.GetLogicalName(0), QStringLiteral("Device_Database"));
  EXPECT_EQ(f.GetLogicalName(1), QStringLiteral("Nolra_Programs"));
  EXPECT_EQ(f.GetLogicalName(2), QStringLiteral("Pricing_And_Prefs"));

  int tables = 0, abstract = 0;
  for (int c = 0; c < f.GetTableCount(); ++c) {
    const CTTableInfo* t = f.GetTableInfo(c);
    if (!t) continue;
    ++tables;
    if (t->IsAbstract()) ++abstract;
    EXPECT_EQ(t->GetTableIndex(), c);
    // Comparing the two conditions tests both directions: an abstract table has no database, and a
    // concrete one has an index of 0 or more.
    EXPECT_EQ(t->GetDbID() < 0, t->IsAbstract()) << c;
  }
  // 102 of the 352 slots are filled; with 16 abstract tables, 86 remain that can hold rows.
  EXPECT_EQ(tables, 102);
  EXPECT_EQ(abstract, 16);
  EXPECT_EQ(f.GetTableInfo(0), nullptr);
  EXPECT_EQ(f.GetTableInfo(23), nullptr);

  // One expected table: parent is -1 for a root, and db is the index of the logical database
  // above, or -1 when the table is abstract.
  struct Row {
    int cls;
    const char* table;
    int parent;
    bool isAbstract, nameRequired;
    int db;
  };
  // The rows include a whole chain of parents, 194 to 119 to 298 to 168 to 162, in which 194 and
  // 119 are both concrete and 298 and 168 are abstract.
  const Row rows[] = {
      {22, "Tbl_OUNotAllowed", -1, false, false, 1},
      {35, "Tbl_DuvRoom", 158, false, true, 1},
      {66, "Tbl_PipeDefinition", -1, false, true, 1},
      {74, "Tbl_BHJCombination", -1, false, false, 0},
      {119, "Tbl_OutdoorUnit", 298, false, true, 0},
      {121, "Tbl_Polynomial", -1, true, false, -1},
      {167, "Tbl_OutdoorDocumentation", 166, true, false, -1},
      {168, "Tbl_OutdoorDevice", 162, true, true, -1},
      {173, "Tbl_DuvProject", 303, false, false, 1},
      {194, "Tbl_OutdoorUnitWaterCooled", 119, false, false, 0},
      {234, "Tbl_PriceEntry", -1, false, false, 2},
      {236, "Tbl_PriceAndPrefsFile", -1, false, false, 2},
      {257, "Tbl_QelPlacement", 241, false, true, 1},
      {298, "Tbl_ConnectedOutdoorDevice", 168, true, false, -1},
      {333, "Tbl_OutTabularCapWaterCooled", 332, false, false, 0},
      {349, "Tbl_CenCoControllerModel", 174, true, false, -1},
      {351, "Tbl_CenCoControlPoint", -1, false, false, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.table);
    const CTTableInfo* t = f.GetTableInfo(r.cls);
    // ASSERT rather than EXPECT, because the following lines dereference the pointer.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTableName(), QString::fromLatin1(r.table));
    // Adding 4 skips the "Tbl_" prefix, so "Tbl_DuvRoom" must have the model class name "DuvRoom".
    EXPECT_EQ(t->GetModelClassName(), QString::fromLatin1(r.table + 4));
    EXPECT_EQ(t->GetParentID(), r.parent);
    // For a root this looks up ID -1, so it also requires that an ID out of range gives the same
    // null as a missing parent.
    EXPECT_EQ(t->GetParent(), f.GetTableInfo(r.parent));
    EXPECT_EQ(t->IsAbstract(), r.isAbstract);
    EXPECT_EQ(t->IsNameRequired(), r.nameRequired);
    EXPECT_EQ(t->GetDbID(), r.db);
  }

  // Every table as the schema data declares it.
  for (const STableDecl& d : SystemTables()) {
    const CTTableInfo* t = f.GetTableInfo(d.clsId);
    ASSERT_NE(t, nullptr) << d.className;
    EXPECT_EQ(QStringLiteral("Cls_") + t->GetModelClassName(), QString::fromLatin1(d.className));
    EXPECT_EQ(t->GetParentID(), d.parentId);
    EXPECT_EQ(t->IsAbstract(), d.isAbstract);
    EXPECT_EQ(t->IsNameRequired(), d.nameRequired);
    EXPECT_EQ(t->GetDbID(), d.dbId);
  }

  // The lookup by name ignores case, and an unknown name gives null instead of an error.
  EXPECT_EQ(f.GetTableNamed(QStringLiteral("TBL_DUVROOM")), f.GetTableInfo(35));
  EXPECT_EQ(f.GetTableNamed(QStringLiteral("Tbl_DuvHeaderPlacement")), nullptr);
  const CTTableInfo* qel = f.GetTableInfo(257);
  EXPECT_EQ(qel->GetParent(), f.GetTableInfo(241));
  EXPECT_EQ(qel->GetParent()->GetParent(), f.GetTableInfo(43));
  // IsOfClass accepts distant ancestors: the parents of 257 are 241 and then 43, so 174 is found
  // at least three steps up. Table 175 is not on that path.
  EXPECT_TRUE(qel->IsOfClass(174));
  EXPECT_FALSE(qel->IsOfClass(175));
}

TEST_F(SystemFactoryTest, LinksOfTheSchema) {
  CTFactory f;
  // A total of 76 links together with 76 distinct IDs proves that no association ID occurs twice,
  // which the searches by ID below rely on.
  EXPECT_EQ(f.GetAllLinkInfo().Count(), 76);
  std::set<int> ids;
  for (const CTTableLink* l : f.GetAllLinkInfo().As<CTTableLink>())
    ids.insert(l->GetAssociationID());
  EXPECT_EQ(ids.size(), 76u);

  // One expected link. The from table is the one referred to; the to table holds the reference,
  // whose class field is called field and sits at index ix.
  struct Row {
    int id;
    const char* name;
    int from, to, ix;
    const char* field;
    bool one, integr, casc, ordered;
    const char* fromRole;
    const char* toRole;
  };
  // Association 414 joins table 175 to itself, so only its role names tell the two ends apart.
  // Association 411 has no name at all, which is why rows are found by ID.
  const Row rows[] = {
      {108, "RoomHuxs", 35, 45, 4, "HUS_DuvRoom_CLS_REF", false, true, true, false, "", ""},
      {372, "RoomIndoors", 35, 175, 28, "Fld_DuvRoom_CLS_REF", false, false, true, true, "", ""},
      {300, "Pressure_Drop", 120, 212, 14, "Fld_OutOption_CLS_REF", true, true, true, false, "",
       ""},
      {327, "Indoor_Part", 144, 109, 44, "IND_HUX_CLS_REF", true, true, false, false, "", ""},
      {373, "model_calculated", 169, 175, 31, "Fld_IndoorDevice_CLS_REF", false, false, false,
       false, "CalculatedDevice", ""},
      {414, "controlling_indoor", 175, 175, 33, "Fld_DuvIndPlacement_CLS_REF", false, false, false,
       false, "controllingIndoor", "controlledIndoor"},
      {355, "pipe_pieces", 178, 268, 5, "Fld_DuvPipingNode_CLS_REF", false, true, true, true,
       "node", "piece"},
      {411, "", 162, 301, 3, "Fld_Device_CLS_REF", false, false, false, false, "", ""},
      {463, "point_definition", 343, 351, 3, "Fld_SNVT_CLS_REF", false, true, false, false, "", ""},
      {462, "chosen_points", 349, 351, 1, "Fld_CenCoControllerModel_CLS_REF", false, true, true,
       false, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const CTTableLink* l = nullptr;
    for (const CTTableLink* x : f.GetAllLinkInfo().As<CTTableLink>())
      if (x->GetAssociationID() == r.id) l = x;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetAssociationName(), QString::fromLatin1(r.name));
    // These compare pointers: a link must refer to the factory's own table objects, not to equal
    // copies.
    EXPECT_EQ(l->GetFromTable(), f.GetTableInfo(r.from));
    EXPECT_EQ(l->GetToTable(), f.GetTableInfo(r.to));
    EXPECT_EQ(l->GetToClsID(), r.to);
    EXPECT_EQ(l->GetToFieldIx(), r.ix);
    ASSERT_NE(l->GetToField(), nullptr);
    EXPECT_EQ(l->GetToField()->GetName(), QString::fromLatin1(r.field));
    // The referred-to end of a link is the table's field 0, its ID.
    EXPECT_EQ(l->GetFromField(), f.GetTableInfo(r.from)->FieldInfo(0));
    EXPECT_EQ(l->IsOneToOne(), r.one);
    EXPECT_EQ(l->HasRefIntegrity(), r.integr);
    EXPECT_EQ(l->IsCascadeDelete(), r.casc);
    EXPECT_EQ(l->IsOrdered(), r.ordered);
    EXPECT_EQ(l->GetFromRole(), QString::fromLatin1(r.fromRole));
    EXPECT_EQ(l->GetToRole(), QString::fromLatin1(r.toRole));
    // The link must also be listed with the table it refers to, so that the rows depending on a
    // row can be found from there.
    EXPECT_TRUE(f.GetTableInfo(r.from)->GetReferences().Contains(l));
  }

  // Every link with its flags as declared, its reference fields in place.
  for (const SLinkDecl& d : SystemLinks()) {
    SCOPED_TRACE(d.associationId);
    const CTTableLink* l = nullptr;
    for (const CTTableLink* x : f.GetAllLinkInfo().As<CTTableLink>())
      if (x->GetAssociationID() == d.associationId) l = x;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetFromTable()->GetTableIndex(), d.fromClsId);
    EXPECT_EQ(l->IsOneToOne(), d.oneToOne);
    EXPECT_EQ(l->HasRefIntegrity(), d.refIntegr);
    EXPECT_EQ(l->IsCascadeDelete(), d.cascDel);
    EXPECT_EQ(l->IsOrdered(), d.isOrdered);
    const CTTableInfo* to = f.GetTableInfo(d.toClsId);
    ASSERT_NE(l->GetToField(), nullptr);
    EXPECT_EQ(l->GetToField()->GetName(), QString::fromLatin1(d.toFieldName));
    const QString stem = QString::fromLatin1(d.toFieldName).chopped(8);  // without "_CLS_REF"
    // A reference takes adjacent fields: class, object and, for an ordered link, sequence number.
    // Association 355 has "Fld_DuvPipingNode_CLS_REF" at index 5 of table 268, so index 6 must be
    // "Fld_DuvPipingNode_OBJ_REF" and index 7 "Fld_DuvPipingNode_SeqNr".
    EXPECT_EQ(to->FieldInfo(d.toFieldIx + 1)->GetName(), stem + QStringLiteral("_OBJ_REF"));
    if (d.isOrdered) {
      EXPECT_EQ(to->FieldInfo(d.toFieldIx + 2)->GetName(), stem + QStringLiteral("_SeqNr"));
    }
  }

  // The project reference of every device placement table is the inherited field with its link.
  for (int c :
       {43, 175, 176, 177, 197, 220, 227, 228, 241, 247, 256, 257, 275, 277, 336, 346, 347, 349}) {
    const CTFieldInfo* fld = f.GetTableInfo(c)->FieldInfo(7);
    ASSERT_NE(fld, nullptr) << c;
    ASSERT_NE(fld->GetReferenceTo(), nullptr) << c;
    EXPECT_EQ(fld->GetReferenceTo()->GetAssociationName(), QStringLiteral("devices")) << c;
    // The same pointer, not just the same name: descendants share the field object of table 174,
    // and with it the link.
    EXPECT_EQ(fld, f.GetTableInfo(174)->FieldInfo(7)) << c;
  }
  // A link to an ancestor is an incoming reference of the descendants.
  const CTTableLink* devices = f.GetTableInfo(174)->FieldInfo(7)->GetReferenceTo();
  const CTTableLink* rooms = f.GetTableInfo(35)->FieldInfo(29)->GetReferenceTo();
  const CTTableLink* refrigerant = f.GetTableInfo(173)->FieldInfo(24)->GetReferenceTo();
  EXPECT_TRUE(f.GetTableInfo(196)->GetReferences().Contains(rooms));
  EXPECT_TRUE(f.GetTableInfo(196)->GetReferences().Contains(devices));
  // The negative case shows that links are passed down to descendants only; this one belongs to
  // table 128 and must not turn up at 196.
  EXPECT_FALSE(f.GetTableInfo(196)->GetReferences().Contains(refrigerant));
  EXPECT_TRUE(f.GetTableInfo(128)->GetReferences().Contains(refrigerant));
}

TEST_F(SystemFactoryTest, FieldsOfThePipingControlsAndPriceTables) {
  CTFactory f;
  // One expected field. The single number dft serves the boolean, integer, double and date types,
  // with 0 standing for false; text is compared only for strings.
  struct Row {
    int cls, ix;
    const char* name;
    CTFieldType type;
    double dft;  // numeric default
    const char* text;
    bool multilingual;
  };
  const Row rows[] = {
      {178, 1, "Fld_BranchLength", fldDouble, 0, "", false},
      {178, 8, "Fld_IsDiagramCut", fldBoolean, 0, "", false},
      {178, 9, "Fld_DiagramCutName", fldUnicodeString, 0, "", false},
      {219, 18, "Fld_IsT", fldBoolean, 0, "", false},
      {268, 7, "Fld_DuvPipingNode_SeqNr", fldInteger, 0, "", false},
      {80, 8, "ACC_MaxOutdoors", fldInteger, 10, "", false},
      {80, 9, "ACC_Series", fldUnicodeString, 0, "", true},
      {80, 10, "ACC_MaxGroups", fldInteger, 64, "", false},
      {192, 5, "Fld_ControlOut", fldUnicodeString, 0, "", true},
      {345, 4, "Fld_DuvProject_SeqNr", fldInteger, 0, "", false},
      {349, 11, "Fld_DefaultControlPointsAssigned", fldBoolean, 0, "", false},
      {234, 3, "Fld_Description2", fldUnicodeString, 0, "", true},
      {234, 7, "Fld_MaterialCost", fldDouble, 0, "", false},
      {236, 1, "Fld_ExpiryDate", fldTDateTime, 0, "", false},
      {236, 3, "Fld_DbVersion", fldUnicodeString, 0, "1.0", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CTFieldInfo* fld = f.GetTableInfo(r.cls)->FieldInfo(r.ix);
    ASSERT_NE(fld, nullptr);
    EXPECT_EQ(fld->GetName(), QString::fromLatin1(r.name));
    EXPECT_EQ(fld->GetType(), r.type);
    EXPECT_EQ(fld->GetMultilingual(), r.multilingual);
    // Each type has its own getter for the default, so the type picks which one to ask. Other
    // types would pass without a check of their default.
    switch (r.type) {
      case fldBoolean:
        EXPECT_EQ(fld->GetBooleanDftValue(), r.dft != 0);
        break;
      case fldInteger:
        EXPECT_EQ(fld->GetIntegerDftValue(), r.dft);
        break;
      case fldDouble:
        EXPECT_EQ(fld->GetDoubleDftValue(), r.dft);
        break;
      case fldTDateTime:
        EXPECT_EQ(fld->GetTDateTimeDftValue(), r.dft);
        break;
      case fldUnicodeString:
        EXPECT_EQ(fld->GetUnicodeStringDftValue(), QString::fromLatin1(r.text));
        break;
      default:
        break;
    }
  }
  // Every built-in field list arrives complete, at its indexes, owned by its table.
  for (int c : BuiltInFieldTables()) {
    const CTTableInfo* t = f.GetTableInfo(c);
    for (const SFieldDecl& d : BuiltInTableFields(c)) {
      const CTFieldInfo* fld = t->FieldInfo(d.index);
      ASSERT_NE(fld, nullptr) << c << " " << d.index;
      EXPECT_EQ(fld->GetName(), QString::fromLatin1(d.name));
      EXPECT_EQ(static_cast<int>(fld->GetType()), static_cast<int>(d.type));
      EXPECT_EQ(fld->GetTableInfo(), t);
      // Only marked fields are checked here; the value for a table without a name field, -1, is
      // checked after the loop.
      if (d.isNameField) {
        EXPECT_EQ(t->GetNameIx(), d.index) << c;
      }
    }
  }
  EXPECT_EQ(f.GetTableInfo(345)->GetNameIx(), 1);
  EXPECT_EQ(f.GetTableInfo(178)->GetNameIx(), -1);
  // A new object takes the declared defaults.
  std::unique_ptr<CTDbObject> prices = f.CreateObject(236, 0);
  // ID 0 asks for a new object, not a stored one, so its values can only come from the
  // declarations: field 3 of table 236 starts as "1.0", as in the row above.
  ASSERT_NE(prices, nullptr);
  EXPECT_EQ(prices->GetUntranslatedStringValue(3), QStringLiteral("1.0"));
  EXPECT_EQ(prices->GetStatus(), dosNew);
}

// Checks the layout rule for every declared table: its own ID at index 0, then the parent's fields
// from index 1 at unchanged positions, then its own fields. An index that is valid for a parent
// table thus means the same field in each descendant.
TEST_F(SystemFactoryTest, ParentFieldsComeFirst) {
  CTFactory f;
  for (const STableDecl& d : SystemTables()) {
    const CTTableInfo* t = f.GetTableInfo(d.clsId);
    SCOPED_TRACE(d.className);
    for (int i = 0; i < t->GetFieldCount(); ++i) ASSERT_NE(t->FieldInfo(i), nullptr) << i;
    // The ID is the one field that is not shared with the parent, so the comparison with the
    // parent below starts at 1.
    EXPECT_EQ(t->FieldInfo(0)->GetTableInfo(), t);
    EXPECT_EQ(t->FieldInfo(0)->GetType(), fldInteger);
    if (d.parentId < 0) continue;
    const CTTableInfo* p = f.GetTableInfo(d.parentId);
    // Equal counts are allowed, since a table may add no field of its own. The check also keeps
    // the next loop within this table's fields.
    ASSERT_GE(t->GetFieldCount(), p->GetFieldCount());
    for (int i = 1; i < p->GetFieldCount(); ++i) EXPECT_EQ(t->FieldInfo(i), p->FieldInfo(i)) << i;
    for (int i = p->GetFieldCount(); i < t->GetFieldCount(); ++i)
      EXPECT_EQ(t->FieldInfo(i)->GetTableInfo(), t) << i;
  }
  // The joint piping node: its own ID, then the abstract nodes' fields, then its own.
  const CTTableInfo* joint = f.GetTableInfo(219);
  EXPECT_EQ(joint->FieldInfo(1)->GetName(), QStringLiteral("Fld_BranchLength"));
  EXPECT_EQ(joint->FieldInfo(1)->GetTableInfo(), f.GetTableInfo(178));
  // Field names are looked up without regard to case: "fld_ist" finds "Fld_IsT".
  EXPECT_EQ(joint->IndexOfField(QStringLiteral("fld_ist")), 18);
}

TEST_F(SystemFactoryTest, InheritedNameFieldIsTheDescendantsNameField) {
  using namespace FieldDecl;
  static constexpr SFieldDecl kDevice[] = {Integer(0, "Fld_ID"),
                                           String(1, "Fld_Model"),
                                           Name(String(2, "Fld_Name")),
                                           Boolean(3, "Fld_Deleted"),
                                           Integer(4, "Fld_A"),
                                           Integer(5, "Fld_B"),
                                           Integer(6, "Fld_Visualization_CLS_REF"),
                                           Integer(7, "Fld_Visualization_OBJ_REF")};
  // Has to come before the factory, which lays out its tables from the lists registered when it is
  // constructed.
  RegisterTableFields(162, kDevice);
  CTFactory f;
  const CTFieldInfo* name = f.GetTableInfo(162)->FieldInfo(2);
  // Table 194 reaches 162 through 119, 298 and 168, so the name field has to pass through several
  // levels, abstract ones included.
  for (int c : {162, 80, 144, 168, 119, 194}) {
    EXPECT_EQ(f.GetTableInfo(c)->GetNameIx(), 2) << c;
    EXPECT_EQ(f.GetTableInfo(c)->FieldInfo(2), name) << c;
  }
  // The field still belongs to the table that declares it.
  EXPECT_EQ(name->GetTableInfo(), f.GetTableInfo(162));
  // Marking the name field keeps each table's list of references, which is what walking the
  // fields finds.
  int withLinks = 0;
  for (const CTTableInfo* t : f.GetTables().As<CTTableInfo>()) {
    if (!t) continue;
    const std::vector<CTLinkedField>* linked = t->LinkedFields();
    // A table without links must still give a list, an empty one, and not null.
    ASSERT_NE(linked, nullptr) << t->GetTableIndex();
    std::vector<std::pair<int, CTTableLink*>> walked, listed;
    ForEachLinkedField(t->GetFieldInfo(), t->GetFieldCount(),
                       [&](int i, CTTableLink* l) { walked.emplace_back(i, l); });
    for (const CTLinkedField& lf : *linked) listed.emplace_back(lf.ix, lf.link);
    // Compares index and link pointer of each entry as well as the order of the entries.
    EXPECT_EQ(listed, walked) << t->GetTableIndex();
    if (!listed.empty()) ++withLinks;
  }
  // Without this the comparison above could pass merely because every list was empty.
  EXPECT_GT(withLinks, 0);
  std::unique_ptr<CTDbObject> cc = f.CreateObject(80, 0);
  cc->SetName(QStringLiteral("Central"));
  EXPECT_EQ(cc->GetName(), QStringLiteral("Central"));
  // SetName has to write to the inherited name field, so the text is read back by index 2 as well
  // as through GetName.
  EXPECT_EQ(cc->GetUntranslatedStringValue(2), QStringLiteral("Central"));
}

TEST_F(SystemFactoryTest, InconsistentDeclarationsAreAStructureError) {
  using namespace FieldDecl;
  static constexpr SFieldDecl kRoom[] = {Integer(0, "Fld_ID"), Name(String(1, "Fld_Name")),
                                         Integer(2, "Fld_Floor")};
  // Registering the list does not fail; the conflict with the rest of the schema is only found
  // when a factory is constructed.
  RegisterTableFields(35, kRoom);
  // A plain try block is used because the code inside the exception is checked too, not only its
  // type.
  try {
    CTFactory f;
    ADD_FAILURE();
  } catch (const CTDbException& e) {
    EXPECT_EQ(e.Code(), excDbStructure);
  }
}

TEST_F(SystemFactoryTest, CreateObjectGivesTheRegisteredClassOrAPlainObject) {
  CTFactory f;
  // Before registration: a plain object of the table.
  std::unique_ptr<CTDbObject> plain = f.CreateObject(173, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetTableInfo(), f.GetTableInfo(173));
  EXPECT_EQ(dynamic_cast<Cls_DuvProject*>(plain.get()), nullptr);

  // The factory already exists at this point, yet its next CreateObject uses the new class:
  // creators are looked up when an object is created.
  RegisterDbClass<Cls_DuvProject>();
  RegisterDbClass<Cls_DuvProject>();  // again: harmless
  std::unique_ptr<CTDbObject> project = f.CreateObject(173, 0);
  ASSERT_NE(dynamic_cast<Cls_DuvProject*>(project.get()), nullptr);
  EXPECT_EQ(project->GetStatus(), dosNew);
  EXPECT_EQ(project->TableIndex(), 173);
  // The new object reports the default factory and not f, so the test that stores objects makes f
  // the default before it inserts.
  EXPECT_EQ(project->GetFactory(), CTDbObject::GetDefaultFactory());

  // Each of these gives null without throwing: 0 and 23 have no table, 121 is abstract, and 352
  // and -1 lie outside the slots 0 to 351.
  for (int c : {0, 174, 121, 23, 351 + 1, -1}) EXPECT_EQ(f.CreateObject(c, 0), nullptr) << c;
  // The highest ID in use still works, which fixes the upper bound exactly.
  EXPECT_NE(f.CreateObject(351, 0), nullptr);

  // Registering the same class again is accepted, but a different class for the occupied ID 173 is
  // an error, as are the unsuitable IDs and the null creator below.
  EXPECT_THROW(RegisterDbClass<Cls_OtherProject>(), std::invalid_argument);
  EXPECT_THROW(RegisterClassCreator(174, &CreateDbClassObject<Cls_DuvProject>),
               std::invalid_argument);
  EXPECT_THROW(RegisterClassCreator(23, &CreateDbClassObject<Cls_DuvProject>),
               std::invalid_argument);
  EXPECT_THROW(RegisterClassCreator(173, nullptr), std::invalid_argument);
}

TEST_F(SystemFactoryTest, StoredObjectsThroughTheFactory) {
  // Declared before the factory, so it is destroyed after it.
  objtest::MapEngines engines;
  RegisterDbClass<Cls_DuvProject>();
  CTFactory f;
  f.ApplyStartUpSettings();
  // The start-up settings leave only database 1 writable. Databases 1 and 2 are also set to be
  // created new, without a file name, before Connect is called.
  EXPECT_TRUE(f.GetReadOnly(0));
  EXPECT_FALSE(f.GetReadOnly(1));
  EXPECT_TRUE(f.GetReadOnly(2));
  for (int db : {1, 2}) {
    EXPECT_TRUE(f.GetCreateNew(db));
    EXPECT_TRUE(f.GetDatabaseName(db).isEmpty());
  }
  ASSERT_TRUE(f.Connect(false));
  // The object below is constructed without naming a factory, so f has to be the default first.
  CTDbObject::SetDefaultFactory(&f);

  Cls_DuvProject p;
  p.Insert();
  ASSERT_TRUE(p.IsStored());
  std::unique_ptr<CTDbObject> again = f.CreateObject(173, p.GetID());
  // The registered class is used for a stored row as well, not only for new objects.
  ASSERT_NE(dynamic_cast<Cls_DuvProject*>(again.get()), nullptr);
  EXPECT_EQ(again->GetStatus(), dosStored);
  EXPECT_NE(f.SafeCreateObject(173, p.GetID()), nullptr);
  // Only one project has been inserted, so the following ID has no row and SafeCreateObject
  // answers with null.
  EXPECT_EQ(f.SafeCreateObject(173, p.GetID() + 1), nullptr);

  // The price file is read-only: its insert is refused and reported.
  std::unique_ptr<CTDbObject> price = f.CreateObject(234, 0);
  // The refusal does not come as an exception: the object stays unstored, and the error is kept by
  // the engine of database 2, to which table 234 belongs.
  price->Insert();
  EXPECT_FALSE(price->IsStored());
  EXPECT_EQ(f.GetDbEngine(2)->LastErrorCode(), excReadOnly);
  EXPECT_EQ(f.GetDbEngine(2)->LastErrorMessage(),
            QStringLiteral("CTDbException: Database table 'Tbl_PriceEntry' is read-only"));
  // f is a local variable, so the default pointer to it is withdrawn before it goes out of scope.
  CTDbObject::SetDefaultFactory(nullptr);
}

// Factories share the laid-out schema; a registration, or clearing them, shows in the next one.
TEST_F(SystemFactoryTest, ARegistrationShowsInTheNextFactory) {
  using namespace FieldDecl;
  static constexpr SFieldDecl kDevice[] = {Integer(0, "Fld_ID"),
                                           String(1, "Fld_Model"),
                                           Name(String(2, "Fld_Name")),
                                           Boolean(3, "Fld_Deleted"),
                                           Integer(4, "Fld_A"),
                                           Integer(5, "Fld_B"),
                                           Integer(6, "Fld_Visualization_CLS_REF"),
                                           Integer(7, "Fld_Visualization_OBJ_REF")};
  // Builds a new factory on each call, so the result reflects what is registered at that moment.
  const auto model = [] {
    const CTFactory f;
    const CTTableInfo* t = f.GetTableInfo(162);
    // With no more than the ID field there is no field 1 to ask for, and an empty string is
    // returned instead.
    return t->GetFieldCount() > 1 ? t->FieldInfo(1)->GetName() : QString();
  };
  const QString before = model();
  // If the built-in layout already had this name, the checks after registration would prove
  // nothing.
  EXPECT_NE(before, QStringLiteral("Fld_Model"));
  RegisterTableFields(162, kDevice);
  EXPECT_EQ(model(), QStringLiteral("Fld_Model"));
  ClearRegisteredTableFields();
  EXPECT_EQ(model(), before);
}
