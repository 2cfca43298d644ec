/*
 * Checks the schema declarations built into the program: databases, tables, links and the fields
 * of some tables. Each kind is tested in two ways. Sweeps over a whole list check rules that must
 * hold for each entry, such as unique keys and resolvable parents, and sampled rows pin exact
 * values that a sweep could not notice changing. The lists refer to each other by class index, so
 * the lookups by index are tested along with them. Type codes and field builders are checked at
 * compile time.
 */
#include "db/SystemSchemaData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// Matches the declared index, not the position in the list, and gives null when no field has it.
// The address outlives the loop, so BuiltInTableFields must hand out a view of lasting data, not a
// container of its own.
const SFieldDecl* FieldAt(int clsId, int ix) {
  for (const SFieldDecl& f : BuiltInTableFields(clsId))
    if (f.index == ix) return &f;
  return nullptr;
}

}  // namespace

TEST(SystemSchemaData, Databases) {
  const auto dbs = SystemDatabases();
  ASSERT_EQ(dbs.size(), 3u);
  EXPECT_STREQ(dbs[0].logicalName, "Device_Database");
  EXPECT_STREQ(dbs[1].logicalName, "Nolra_Programs");
  EXPECT_STREQ(dbs[2].logicalName, "Pricing_And_Prefs");
  // A database's index equals its position, so the dbId of a table can be used directly as a
  // subscript into this list.
  for (std::size_t i = 0; i < dbs.size(); ++i) EXPECT_EQ(dbs[i].dbIx, static_cast<int>(i));
}

TEST(SystemSchemaData, TableListIsWellFormed) {
  const auto tables = SystemTables();
  ASSERT_EQ(tables.size(), 102u);
  // Starting prev at -1 lets the first table have index 0 while still refusing a negative one.
  int concrete = 0, abstract = 0, prev = -1;
  std::set<std::string_view> names;
  for (const STableDecl& t : tables) {
    SCOPED_TRACE(t.className);
    EXPECT_GT(t.clsId, prev) << "class indexes ascend and are unique";
    prev = t.clsId;
    EXPECT_GE(t.clsId, 0);
    EXPECT_LT(t.clsId, kClassIndexSlots);
    EXPECT_EQ(std::string_view(t.className).substr(0, 4), "Cls_");
    EXPECT_TRUE(names.insert(t.className).second) << "class names are unique";
    // Compares addresses: the lookup must return the list's own entry, not a copy or another entry
    // with equal content.
    EXPECT_EQ(FindSystemTable(t.clsId), &t);
    // Abstract tables are stored in no database and carry -1; a concrete one must name one of the
    // three databases.
    if (t.isAbstract) {
      ++abstract;
      EXPECT_EQ(t.dbId, -1);
    } else {
      ++concrete;
      EXPECT_GE(t.dbId, 0);
      EXPECT_LT(t.dbId, 3);
    }
    if (t.parentId >= 0) {
      // Stops the test at an unknown parent, because the walk up the chains below follows these
      // lookups without testing for null.
      const STableDecl* p = FindSystemTable(t.parentId);
      ASSERT_NE(p, nullptr) << "parent " << t.parentId;
      EXPECT_NE(p, &t);
    }
  }
  EXPECT_EQ(concrete, 86);
  EXPECT_EQ(abstract, 16);
  // Parent chains end at a root.
  for (const STableDecl& t : tables) {
    // The check above only excludes a table that is its own parent. A longer loop, such as A under
    // B under A, would never end, so the walk fails at the twentieth step.
    int steps = 0;
    for (const STableDecl* p = &t; p->parentId >= 0; p = FindSystemTable(p->parentId))
      ASSERT_LT(++steps, 20) << t.className;
  }
  // Indexes 22 and 351 have tables, while 23 and 352 right after them have none: a miss must give
  // null, not the nearest entry.
  EXPECT_EQ(FindSystemTable(0), nullptr);
  EXPECT_EQ(FindSystemTable(23), nullptr);
  EXPECT_EQ(FindSystemTable(352), nullptr);
}

TEST(SystemSchemaData, TableRows) {
  struct Row {
    int clsId;
    const char* className;
    int parentId;
    bool isAbstract;
    bool nameRequired;
    int dbId;
  };
  // Flags are declared per table and not taken from the parent. Going up from 119 to 298 to 168,
  // nameRequired is true, false, true.
  const Row rows[] = {
      {22, "Cls_OUNotAllowed", -1, false, false, 1},
      {35, "Cls_DuvRoom", 158, false, true, 1},
      {77, "Cls_BSDocumentation", 166, false, false, 0},
      {119, "Cls_OutdoorUnit", 298, false, true, 0},
      {121, "Cls_Polynomial", -1, true, false, -1},
      {168, "Cls_OutdoorDevice", 162, true, true, -1},
      {173, "Cls_DuvProject", 303, false, false, 1},
      {197, "Cls_DuvOutPlacementWaterCooled", 176, false, true, 1},
      {234, "Cls_PriceEntry", -1, false, false, 2},
      {236, "Cls_PriceAndPrefsFile", -1, false, false, 2},
      {257, "Cls_QelPlacement", 241, false, true, 1},
      {298, "Cls_ConnectedOutdoorDevice", 168, true, false, -1},
      {333, "Cls_OutTabularCapWaterCooled", 332, false, false, 0},
      {349, "Cls_CenCoControllerModel", 174, true, false, -1},
      {351, "Cls_CenCoControlPoint", -1, false, false, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.className);
    const STableDecl* t = FindSystemTable(r.clsId);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->className, r.className);
    EXPECT_EQ(t->parentId, r.parentId);
    EXPECT_EQ(t->isAbstract, r.isAbstract);
    EXPECT_EQ(t->nameRequired, r.nameRequired);
    EXPECT_EQ(t->dbId, r.dbId);
  }
  // The model name is the class name without its first four characters, which is why the sweep
  // insists on the prefix for each table.
  EXPECT_EQ(FindSystemTable(35)->ModelClassName(), "DuvRoom");
}

TEST(SystemSchemaData, LinkListIsWellFormed) {
  const auto links = SystemLinks();
  ASSERT_EQ(links.size(), 76u);
  std::set<int> ids;
  // Equal neighbours are allowed here, unlike in the table list, since one table can be the target
  // of several links: 108 and 372 both start at 35.
  int prevFrom = -1;
  for (const SLinkDecl& l : links) {
    SCOPED_TRACE(l.associationId);
    EXPECT_TRUE(ids.insert(l.associationId).second) << "association ids are unique";
    EXPECT_NE(FindSystemTable(l.fromClsId), nullptr);
    EXPECT_NE(FindSystemTable(l.toClsId), nullptr);
    // Each link is registered right after its referenced table.
    EXPECT_GE(l.fromClsId, prevFrom);
    prevFrom = l.fromClsId;
    const std::string_view f = l.toFieldName;
    // Must stop the test on failure: with a shorter name the unsigned subtraction below would wrap
    // and substr would throw. A name of exactly 8 characters is refused too, as nothing would
    // precede the suffix.
    ASSERT_GT(f.size(), 8u);
    EXPECT_EQ(f.substr(f.size() - 8), "_CLS_REF");
    // Field 0 holds the record's own ID, so a reference can't be placed there.
    EXPECT_GT(l.toFieldIx, 0);
    // A link without a name or role has an empty string, as 411 does, so these texts can be read
    // without a null test.
    EXPECT_NE(l.associationName, nullptr);
    EXPECT_NE(l.fromRole, nullptr);
    EXPECT_NE(l.toRole, nullptr);
    EXPECT_EQ(FindSystemLink(l.associationId), &l);
  }
  EXPECT_EQ(FindSystemLink(1), nullptr);
}

TEST(SystemSchemaData, LinkRows) {
  struct Row {
    int id;
    const char* name;
    int from, to;
    const char* field;
    int ix;
    // The flags are independent of each other: 372 cascades without integrity, and 327 has
    // integrity without cascading.
    bool oneToOne, integr, casc, ordered;
    const char *fromRole, *toRole;
  };
  const Row rows[] = {
      {108, "RoomHuxs", 35, 45, "HUS_DuvRoom_CLS_REF", 4, false, true, true, false, "", ""},
      {372, "RoomIndoors", 35, 175, "Fld_DuvRoom_CLS_REF", 28, false, false, true, true, "", ""},
      {48, "NolraDischargeRef", 103, 102, "DCA_Diameter3_CLS_REF", 9, false, false, false, false,
       "", ""},
      {300, "Pressure_Drop", 120, 212, "Fld_OutOption_CLS_REF", 14, true, true, true, false, "",
       ""},
      {327, "Indoor_Part", 144, 109, "IND_HUX_CLS_REF", 44, true, true, false, false, "", ""},
      {411, "", 162, 301, "Fld_Device_CLS_REF", 3, false, false, false, false, "", ""},
      {373, "model_calculated", 169, 175, "Fld_IndoorDevice_CLS_REF", 31, false, false, false,
       false, "CalculatedDevice", ""},
      {414, "controlling_indoor", 175, 175, "Fld_DuvIndPlacement_CLS_REF", 33, false, false, false,
       false, "controllingIndoor", "controlledIndoor"},
      {355, "pipe_pieces", 178, 268, "Fld_DuvPipingNode_CLS_REF", 5, false, true, true, true,
       "node", "piece"},
      {318, "coefficients", 237, 127, "RCC_RefChargeScheme_CLS_REF", 4, false, true, true, false,
       "", "coefficient"},
      {463, "point_definition", 343, 351, "Fld_SNVT_CLS_REF", 3, false, true, false, false, "", ""},
      {462, "chosen_points", 349, 351, "Fld_CenCoControllerModel_CLS_REF", 1, false, true, true,
       false, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const SLinkDecl* l = FindSystemLink(r.id);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->associationName, r.name);
    EXPECT_EQ(l->fromClsId, r.from);
    EXPECT_EQ(l->toClsId, r.to);
    EXPECT_STREQ(l->toFieldName, r.field);
    EXPECT_EQ(l->toFieldIx, r.ix);
    EXPECT_EQ(l->oneToOne, r.oneToOne);
    EXPECT_EQ(l->refIntegr, r.integr);
    EXPECT_EQ(l->cascDel, r.casc);
    EXPECT_EQ(l->isOrdered, r.ordered);
    EXPECT_STREQ(l->fromRole, r.fromRole);
    EXPECT_STREQ(l->toRole, r.toRole);
  }
  // The first and last links of the registration order.
  EXPECT_EQ(SystemLinks().front().associationId, 108);
  // The order follows the referenced table, not the association ID: 463 starts at table 343 and so
  // comes before 462, which starts at 349.
  EXPECT_EQ(SystemLinks().back().associationId, 462);
}

TEST(SystemSchemaData, BuiltInFieldTables) {
  const std::set<int> expected = {80,  178, 179, 192, 217, 218, 219, 220, 234, 236, 247,
                                  268, 269, 343, 344, 345, 346, 347, 348, 349, 351};
  // Compared as sets, so the order in which the tables are returned doesn't matter.
  const auto ids = BuiltInFieldTables();
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), expected);
  for (int id : ids) {
    SCOPED_TRACE(id);
    const auto fields = BuiltInTableFields(id);
    // Guards the two subscripts that follow; each of these tables must begin with an integer field
    // at index 0.
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0].index, 0);
    EXPECT_EQ(fields[0].type, EFieldType::Integer);
  }
  // Table 173 exists but has no built-in fields, which gives an empty list and not an error.
  EXPECT_TRUE(BuiltInTableFields(173).empty());
  EXPECT_STREQ(BuiltInTableFields(80)[0].name, "ACC_ID");
  EXPECT_EQ(BuiltInTableFields(178).size(), 14u);
  EXPECT_EQ(BuiltInTableFields(218).size(), 1u);
}

TEST(SystemSchemaData, FieldTypesDefaultsAndFlags) {
  struct Row {
    int clsId, ix;
    const char* name;
    EFieldType type;
    std::int64_t intDft;
    double realDft;
    const char* textDft;
    bool multilingual, nameField;
  };
  using T = EFieldType;
  // Each row states all three defaults, though only the one fitting the type carries a value; the
  // others must stay zero or empty. So ACC_MaxOutdoors has 10 as integer, and Fld_DbVersion has
  // "1.0" as text. The flags can't be told from the name: Fld_Name is multilingual in 343 but not
  // in 345.
  const Row rows[] = {
      {178, 1, "Fld_BranchLength", T::Double, 0, 0, "", false, false},
      {178, 8, "Fld_IsDiagramCut", T::Boolean, 0, 0, "", false, false},
      {178, 9, "Fld_DiagramCutName", T::UnicodeString, 0, 0, "", false, false},
      {178, 13, "Fld_DuvPipingNode_OBJ_REF", T::Integer, 0, 0, "", false, false},
      {219, 18, "Fld_IsT", T::Boolean, 0, 0, "", false, false},
      {220, 14, "Fld_Floor_CLS_REF", T::Integer, 0, 0, "", false, false},
      {268, 7, "Fld_DuvPipingNode_SeqNr", T::Integer, 0, 0, "", false, false},
      {80, 8, "ACC_MaxOutdoors", T::Integer, 10, 0, "", false, false},
      {80, 9, "ACC_Series", T::UnicodeString, 0, 0, "", true, false},
      {80, 10, "ACC_MaxGroups", T::Integer, 64, 0, "", false, false},
      {80, 12, "ACC_NrOfPorts", T::Integer, 1, 0, "", false, false},
      {80, 16, "ACC_HasOptionBoardConnection", T::Boolean, 0, 0, "", false, false},
      {192, 5, "Fld_ControlOut", T::UnicodeString, 0, 0, "", true, false},
      {343, 1, "Fld_Name", T::UnicodeString, 0, 0, "", true, true},
      {345, 1, "Fld_Name", T::UnicodeString, 0, 0, "", false, true},
      {345, 4, "Fld_DuvProject_SeqNr", T::Integer, 0, 0, "", false, false},
      {349, 11, "Fld_DefaultControlPointsAssigned", T::Boolean, 0, 0, "", false, false},
      {234, 1, "Fld_RefClsID", T::Integer, 0, 0, "", false, false},
      {234, 3, "Fld_Description2", T::UnicodeString, 0, 0, "", true, false},
      {234, 5, "Fld_Name", T::UnicodeString, 0, 0, "", false, true},
      {234, 7, "Fld_MaterialCost", T::Double, 0, 0, "", false, false},
      {236, 1, "Fld_ExpiryDate", T::TDateTime, 0, 0, "", false, false},
      {236, 3, "Fld_DbVersion", T::UnicodeString, 0, 0, "1.0", false, false},
      {236, 4, "Fld_CorvaneDefinedVersion", T::UnicodeString, 0, 0, "", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const SFieldDecl* f = FieldAt(r.clsId, r.ix);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->name, r.name);
    EXPECT_EQ(f->type, r.type);
    EXPECT_EQ(f->intDefault, r.intDft);
    EXPECT_EQ(f->realDefault, r.realDft);
    EXPECT_STREQ(f->textDefault, r.textDft);
    EXPECT_EQ(f->multilingual, r.multilingual);
    EXPECT_EQ(f->isNameField, r.nameField);
  }
  // Tables without a name field declare none.
  for (int id : {178, 80, 192, 236, 268, 351})
    for (const SFieldDecl& f : BuiltInTableFields(id))
      EXPECT_FALSE(f.isNameField) << id << " " << f.name;
}

// The type codes are written into files.
static_assert(
    static_cast<int>(EFieldType::Boolean) == 0 && static_cast<int>(EFieldType::Integer) == 2 &&
    static_cast<int>(EFieldType::Double) == 4 && static_cast<int>(EFieldType::AnsiString) == 5 &&
    static_cast<int>(EFieldType::Currency) == 6 && static_cast<int>(EFieldType::TDateTime) == 7 &&
    static_cast<int>(EFieldType::Binary) == 8 && static_cast<int>(EFieldType::TGUID) == 9 &&
    static_cast<int>(EFieldType::UnicodeString) == 10);
// AnsiString keeps its type code but can't be used to declare a field.
static_assert(!IsDeclarableFieldType(EFieldType::AnsiString) &&
              IsDeclarableFieldType(EFieldType::TGUID));
// Booleans have no default slot of their own: true is stored as 1 in the integer default.
static_assert(FieldDecl::Boolean(1, "X_On", true).intDefault == 1);
// Name wraps a finished text declaration and marks it as the name field.
static_assert(FieldDecl::Name(FieldDecl::Text(2, "X_Name")).isNameField);
