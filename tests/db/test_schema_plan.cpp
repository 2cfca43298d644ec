/*
 * Checks how table declarations, links and field lists merge into one plan of numbered field slots
 * per table, and how that plan is passed on to a sink. The first tests pin slots of the built-in
 * system schema; later ones register extra lists, check malformed lists and plan small made-up
 * schemas. A slot comes from a declared list where there is one, otherwise from a link's reference
 * fields, and is filled with a placeholder if neither names it. Planning collects problems as
 * text, while registration and emission throw. Registered lists outlive the test that adds them,
 * so the fixture clears them.
 */
#include "db/FieldRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace FieldDecl;

class SchemaPlanTest : public ::testing::Test {
protected:
  // Runs after a failed ASSERT too. A list left behind would leak into later system plans: the
  // three-field list for table 35, for one, contradicts a link and would make their problem list
  // non-empty.
  void TearDown() override { ClearRegisteredTableFields(); }
};

// One problem per line, and an empty string for an empty list. It serves as failure text and also
// as the text searched for an expected problem.
std::string Joined(const std::vector<std::string>& problems) {
  std::string s;
  for (const auto& p : problems) s += p + "\n";
  return s;
}

// Throws instead of using ASSERT, which cannot be used in a function that returns a value; the
// exception then fails the running test. The result refers into the plan, so the plan must outlive
// it.
const SPlannedField& Field(const SSchemaPlan& plan, int clsId, int ix) {
  const STablePlan* t = plan.Table(clsId);
  if (!t || ix < 0 || ix >= static_cast<int>(t->fields.size()))
    throw std::out_of_range("no field " + std::to_string(ix) + " in " + std::to_string(clsId));
  return t->fields[static_cast<std::size_t>(ix)];
}

}  // namespace

TEST_F(SchemaPlanTest, SystemPlanIsCompleteAndConsistent) {
  const SSchemaPlan plan = BuildSystemSchemaPlan();
  EXPECT_TRUE(plan.problems.empty()) << Joined(plan.problems);
  // Stops here on a mismatch, because the loop below looks tables up by class index and would not
  // notice surplus plans.
  ASSERT_EQ(plan.tables.size(), SystemTables().size());

  for (const STableDecl& t : SystemTables()) {
    SCOPED_TRACE(t.className);
    const STablePlan* tp = plan.Table(t.clsId);
    ASSERT_NE(tp, nullptr);
    for (std::size_t i = 0; i < tp->fields.size(); ++i) {
      // Position and index must agree, since the tests and the links address a field by its slot
      // number.
      EXPECT_EQ(tp->fields[i].index, static_cast<int>(i));
      EXPECT_FALSE(tp->fields[i].name.empty()) << "slot " << i;
    }
    EXPECT_EQ(tp->fields[0].type, EFieldType::Integer);
    EXPECT_EQ(tp->fields[0].ownerClsId, t.clsId) << "field 0 is the table's own ID field";
    // The parent's fields come first, at the same indexes; the table's own follow.
    if (t.parentId >= 0) {
      // A child starts its own fields where the parent's plan ends. Table 219 is planned with 19
      // fields and owns 0 and 18, so its first own index is 18 and its parent must plan 18 fields.
      const STablePlan* pp = plan.Table(t.parentId);
      ASSERT_NE(pp, nullptr);
      ASSERT_EQ(tp->firstOwnIndex, static_cast<int>(pp->fields.size()));
      // Starts at 1 because slot 0 is not inherited: parent and child have an ID field of their
      // own there, with different owners.
      for (std::size_t i = 1; i < pp->fields.size(); ++i) {
        EXPECT_EQ(tp->fields[i].name, pp->fields[i].name);
        EXPECT_EQ(tp->fields[i].ownerClsId, pp->fields[i].ownerClsId);
      }
    } else {
      // Without a parent only the ID precedes the own fields, so the first own index is 1 even
      // though slot 0 belongs to the table as well.
      EXPECT_EQ(tp->firstOwnIndex, 1);
    }
    for (std::size_t i = static_cast<std::size_t>(tp->firstOwnIndex); i < tp->fields.size(); ++i)
      EXPECT_EQ(tp->fields[i].ownerClsId, t.clsId);
  }

  // Every link finds its reference fields in the referring table.
  for (const SLinkDecl& l : SystemLinks()) {
    SCOPED_TRACE(l.associationId);
    const std::string clsRef = l.toFieldName;
    // The 8 is the length of "_CLS_REF". Cutting it from "Fld_DuvProject_CLS_REF" leaves
    // "Fld_DuvProject", the stem shared by the names in the following slots.
    const std::string base = clsRef.substr(0, clsRef.size() - 8);
    EXPECT_EQ(Field(plan, l.toClsId, l.toFieldIx).name, clsRef);
    EXPECT_EQ(Field(plan, l.toClsId, l.toFieldIx + 1).name, base + "_OBJ_REF");
    // An ordered link takes three slots in a row instead of two. For the rooms' link at field 29
    // these are 29 for _CLS_REF, 30 for _OBJ_REF and 31 for _SeqNr.
    if (l.isOrdered) {
      EXPECT_EQ(Field(plan, l.toClsId, l.toFieldIx + 2).name, base + "_SeqNr");
    }
    for (int k = 0; k < (l.isOrdered ? 3 : 2); ++k)
      EXPECT_EQ(Field(plan, l.toClsId, l.toFieldIx + k).type, EFieldType::Integer);
  }

  // The project reference of every device placement is inherited from the placement base.
  for (int id :
       {43, 175, 176, 177, 197, 220, 227, 228, 241, 247, 256, 257, 275, 277, 336, 346, 347, 349}) {
    EXPECT_EQ(Field(plan, id, 7).name, "Fld_DuvProject_CLS_REF") << id;
    // The owner shows that the field is really inherited; a table that declared the same name at
    // slot 7 itself would pass the name check alone.
    EXPECT_EQ(Field(plan, id, 7).ownerClsId, 174) << id;
  }
}

TEST_F(SchemaPlanTest, DeclaredTablesFollowTheirFieldLists) {
  const SSchemaPlan plan = BuildSystemSchemaPlan();
  const STablePlan* joint = plan.Table(219);
  ASSERT_NE(joint, nullptr);
  // Fatal on purpose, as the checks below read slots up to 18.
  ASSERT_EQ(joint->fields.size(), 19u);
  EXPECT_TRUE(joint->declared);
  EXPECT_EQ(joint->fields[13].name, "Fld_DuvPipingNode_OBJ_REF");
  // An inherited field keeps the class that introduced it as owner, not table 219, so one plan can
  // mix owners: 178 for slot 13 and 217 for slot 16.
  EXPECT_EQ(joint->fields[13].ownerClsId, 178);
  EXPECT_EQ(joint->fields[16].name, "Fld_DuvBrakelPlacement_CLS_REF");
  EXPECT_EQ(joint->fields[16].ownerClsId, 217);
  EXPECT_EQ(joint->fields[18].name, "Fld_IsT");
  for (const SPlannedField& f : joint->fields)
    EXPECT_EQ(f.origin, EFieldOrigin::Declared) << f.name;

  EXPECT_EQ(plan.Table(218)->fields.size(), 18u);
  EXPECT_EQ(plan.Table(346)->fields.size(), 14u);
  EXPECT_EQ(plan.Table(347)->fields.size(), 17u);

  // The controller's own fields start after the device base's, whose fields are not
  // declared yet: its reference to the picture is laid out, the rest is provisional.
  const STablePlan* cc = plan.Table(80);
  ASSERT_EQ(cc->fields.size(), 17u);
  EXPECT_EQ(cc->fields[0].name, "ACC_ID");
  // Slots 1 to 7 are inherited without a declared list. Slot 6 is known from a link and so is a
  // Reference, slot 1 is a Placeholder, and the own declared fields begin at 8.
  EXPECT_EQ(cc->firstOwnIndex, 8);
  EXPECT_EQ(cc->fields[6].name, "Fld_Visualization_CLS_REF");
  EXPECT_EQ(cc->fields[6].origin, EFieldOrigin::Reference);
  EXPECT_EQ(cc->fields[1].origin, EFieldOrigin::Placeholder);
  EXPECT_EQ(cc->fields[8].intDefault, 10);

  // nameIx is the slot of the field marked as the name, and -1 where a table has none, so it must
  // be tested before it is used as an index.
  EXPECT_EQ(plan.Table(234)->nameIx, 5);
  EXPECT_EQ(plan.Table(343)->nameIx, 1);
  EXPECT_EQ(plan.Table(236)->nameIx, -1);
  EXPECT_EQ(plan.Table(236)->fields[3].textDefault, "1.0");
}

TEST_F(SchemaPlanTest, UndeclaredTablesGetTheirReferenceFields) {
  const SSchemaPlan plan = BuildSystemSchemaPlan();
  // Outdoor model exclusions: two references, ID named after the reference prefix.
  const STablePlan* na = plan.Table(22);
  // One ID plus two unordered references of two slots each: 1 + 2 * 2 = 5.
  ASSERT_EQ(na->fields.size(), 5u);
  EXPECT_FALSE(na->declared);
  EXPECT_EQ(na->fields[0].name, "AOM_ID");
  EXPECT_EQ(na->fields[0].origin, EFieldOrigin::Placeholder);
  EXPECT_EQ(na->fields[1].name, "AOM_OutdoorDevice_CLS_REF");
  EXPECT_EQ(na->fields[4].name, "AOM_DuvOutPlacement_OBJ_REF");
  EXPECT_EQ(na->fields[4].origin, EFieldOrigin::Reference);

  // Rooms: the ordered project link adds the sequence field; the slots before it are filled.
  const STablePlan* room = plan.Table(35);
  // The highest linked slot sets the size. The sequence field sits at 31, so 32 slots are planned,
  // and those below 29 that no link claims become Integer placeholders.
  ASSERT_EQ(room->fields.size(), 32u);
  EXPECT_EQ(room->fields[31].name, "Fld_DuvProject_SeqNr");
  EXPECT_EQ(room->fields[28].origin, EFieldOrigin::Placeholder);
  EXPECT_EQ(room->fields[28].type, EFieldType::Integer);

  // A table without links keeps only its ID field.
  EXPECT_EQ(plan.Table(101)->fields.size(), 1u);
}

TEST_F(SchemaPlanTest, RegisteredFieldsReplaceTheProvisionalLayout) {
  static constexpr SFieldDecl kDeviceNA[] = {
      Integer(0, "DNA_ID"),
      Integer(1, "Fld_DuvProject_CLS_REF"),
      Integer(2, "Fld_DuvProject_OBJ_REF"),
      Integer(3, "Fld_Device_CLS_REF"),
      Integer(4, "Fld_Device_OBJ_REF"),
      Name(String(5, "Fld_Note", "x")),
  };
  // The list is accepted without touching any existing plan; it takes effect in the plan built
  // afterwards.
  RegisterTableFields(301, kDeviceNA);
  RegisterTableFields(301, kDeviceNA);  // the same list again is harmless
  // Compares addresses, not contents: the registry hands back the caller's own array. A registered
  // array must therefore live as long as its registration, which is why the arrays here are
  // static.
  EXPECT_EQ(DeclaredTableFields(301).data(), kDeviceNA);

  const SSchemaPlan plan = BuildSystemSchemaPlan();
  EXPECT_TRUE(plan.problems.empty()) << Joined(plan.problems);
  const STablePlan* t = plan.Table(301);
  ASSERT_EQ(t->fields.size(), 6u);
  EXPECT_TRUE(t->declared);
  EXPECT_EQ(t->fields[0].name, "DNA_ID");
  // A reference field named by a list counts as Declared; Reference is the origin of slots known
  // from links alone.
  EXPECT_EQ(t->fields[3].origin, EFieldOrigin::Declared);
  EXPECT_EQ(t->fields[5].textDefault, "x");
  EXPECT_EQ(t->nameIx, 5);

  ClearRegisteredTableFields();
  // An empty span is how the registry says that a table has no list. This is also why an empty
  // list cannot be registered.
  EXPECT_TRUE(DeclaredTableFields(301).empty());
  EXPECT_FALSE(DeclaredTableFields(178).empty()) << "built-in fields stay";
}

// Refusals must leave the registry as it was, which the last steps on table 101 show.
TEST_F(SchemaPlanTest, RegistrationRefusesBadInput) {
  static constexpr SFieldDecl kGood[] = {Integer(0, "Fld_ID")};
  static constexpr SFieldDecl kOther[] = {Integer(0, "Fld_ID"), Double(1, "Fld_X")};
  static constexpr SFieldDecl kNoId[] = {Integer(1, "Fld_X")};
  EXPECT_THROW(RegisterTableFields(23, kGood), std::invalid_argument);   // no such table
  EXPECT_THROW(RegisterTableFields(178, kGood), std::invalid_argument);  // built in
  EXPECT_THROW(RegisterTableFields(101, {}), std::invalid_argument);
  EXPECT_THROW(RegisterTableFields(101, kNoId), std::invalid_argument);
  // Would throw if one of the lists refused just before had been kept for table 101, because a
  // table with a list refuses a different one.
  RegisterTableFields(101, kGood);
  EXPECT_THROW(RegisterTableFields(101, kOther), std::invalid_argument);
  // The refused second list has not replaced the first.
  EXPECT_EQ(DeclaredTableFields(101).data(), kGood);
}

// The checker looks at one list on its own, without parents or links, and returns its finding as
// text, empty for a sound list.
TEST_F(SchemaPlanTest, CheckFieldListFindsMalformedLists) {
  struct Case {
    std::vector<SFieldDecl> fields;
    const char* expect;  // part of the problem; nullptr when the list is sound
  };
  // Indexes must strictly rise, so both 0, 2, 1 and 0, 1, 1 count as out of order. Field 0 must
  // have the right index and the right type: an Integer at 1 and a Double at 0 fail alike. The
  // entries in plain braces set type and flags directly, to build an AnsiString field and an
  // Integer flagged as multilingual.
  const Case cases[] = {
      {{Integer(0, "A_ID"), Name(Text(1, "A_Name")), Currency(2, "A_Cost", 5)}, nullptr},
      {{Integer(1, "A_X")}, "field 0 must come first"},
      {{Double(0, "A_ID")}, "field 0 must come first"},
      {{Integer(0, "A_ID"), Integer(2, "A_X"), Integer(1, "A_Y")}, "out of order"},
      {{Integer(0, "A_ID"), Integer(1, "A_X"), Integer(1, "A_Y")}, "out of order"},
      {{Integer(0, "A_ID"), Integer(1, "")}, "has no name"},
      {{Integer(0, "A_ID"), {1, "A_Old", EFieldType::AnsiString, 0, 0, "", false, false}},
       "type code 5"},
      {{Integer(0, "A_ID"), {1, "A_N", EFieldType::Integer, 0, 0, "", true, false}},
       "multilingual"},
      {{Integer(0, "A_ID"), Name(Integer(1, "A_N"))}, "name field but not a string"},
      {{Integer(0, "A_ID"), Name(String(1, "A_N")), Name(String(2, "A_M"))}, "second name field"},
      {{Integer(0, "A_ID"), Integer(1, "A_X"), Integer(2, "A_X")}, "repeats the name"},
  };
  for (const Case& c : cases) {
    const std::string err = CheckFieldList(c.fields);
    if (!c.expect)
      EXPECT_EQ(err, "");
    else
      EXPECT_NE(err.find(c.expect), std::string::npos)
          << "got: " << err << " expected: " << c.expect;
  }
}

// Small schemas that show each inconsistency the plan reports.
TEST_F(SchemaPlanTest, PlanReportsInconsistentSchemas) {
  static constexpr SFieldDecl kBase[] = {Integer(0, "B_ID"), Integer(1, "B_X")};
  // Sound by itself, but a child of kBase inherits slot 1 and may declare its own fields only from
  // 2 on.
  static constexpr SFieldDecl kOverlap[] = {Integer(0, "C_ID"), Integer(1, "C_X")};
  // Jumps from 1 to 3. The plan must report slot 2 and still fill it.
  static constexpr SFieldDecl kGap[] = {Integer(0, "B_ID"), Integer(1, "B_X"), Integer(3, "B_Z")};
  // Has the right slots and types for the link below, but the stem R_Other instead of R_Base.
  static constexpr SFieldDecl kWrongRef[] = {Integer(0, "R_ID"), Integer(1, "R_Other_CLS_REF"),
                                             Integer(2, "R_Other_OBJ_REF")};
  // Enough for an unordered link, but an ordered one at field 1 also needs slot 3.
  static constexpr SFieldDecl kNoSeq[] = {Integer(0, "R_ID"), Integer(1, "R_Base_CLS_REF"),
                                          Integer(2, "R_Base_OBJ_REF")};
  static constexpr SFieldDecl kTypedRef[] = {Integer(0, "R_ID"), Double(1, "R_Base_CLS_REF"),
                                             Integer(2, "R_Base_OBJ_REF")};
  static constexpr SFieldDecl kGoodRef[] = {Integer(0, "R_ID"), Integer(1, "R_Base_CLS_REF"),
                                            Integer(2, "R_Base_OBJ_REF")};

  const STableDecl base{1, "Cls_Base", -1, false, false, 0};
  const STableDecl child{2, "Cls_Child", 1, false, false, 0};
  const STableDecl referrer{3, "Cls_Referrer", -1, false, false, 0};
  // Association 7 leads from table 1 to table 3, whose reference starts at field 1. The second
  // link differs only in the flag that makes it ordered, which widens the reference from slots 1
  // to 2 to slots 1 to 3.
  const SLinkDecl toReferrer{7, "l", 1, 3, "R_Base_CLS_REF", 1, false, false, false, false, "", ""};
  const SLinkDecl toReferrerOrdered{7,     "l",  1,  3, "R_Base_CLS_REF", 1, false, false,
                                    false, true, "", ""};

  using Fields = std::map<int, std::span<const SFieldDecl>>;
  struct Case {
    const char* what;
    std::vector<STableDecl> tables;
    std::vector<SLinkDecl> links;
    Fields fields;
    const char* expect;  // nullptr: no problem
  };
  // Tables without lists are no problem in themselves, as the second case shows. In the case of
  // the link onto an inherited field, kBase fills slots 0 and 1, so the child's own fields start
  // at 2 and a link at 1 hits the parent's field. The cyclic case has table 1 under 2 and 2 under
  // 1, so the walk up the parents must end by itself.
  const Case cases[] = {
      {"consistent", {base, child, referrer}, {toReferrer}, {{1, kBase}, {3, kGoodRef}}, nullptr},
      {"undeclared referrer", {base, referrer}, {toReferrerOrdered}, {}, nullptr},
      {"child declares an inherited index",
       {base, child},
       {},
       {{1, kBase}, {2, kOverlap}},
       "overlaps"},
      {"gap in a declared table", {base}, {}, {{1, kGap}}, "field 2 is not declared"},
      {"reference field named otherwise",
       {base, referrer},
       {toReferrer},
       {{3, kWrongRef}},
       "R_Other_CLS_REF"},
      {"ordered link without sequence field",
       {base, referrer},
       {toReferrerOrdered},
       {{3, kNoSeq}},
       "does not declare its reference field 3 \"R_Base_SeqNr\""},
      {"reference field not an Integer",
       {base, referrer},
       {toReferrer},
       {{3, kTypedRef}},
       "Integer field"},
      {"link onto an inherited field",
       {base, child},
       {{8, "l", 1, 2, "B_X_CLS_REF", 1, false, false, false, false, "", ""}},
       {{1, kBase}},
       "is not one of its own fields"},
      {"bad reference field name",
       {base, referrer},
       {{9, "l", 1, 3, "R_Base", 1, false, false, false, false, "", ""}},
       {},
       "does not end in _CLS_REF"},
      {"unknown referring table", {base}, {toReferrer}, {}, "referring table 3 does not exist"},
      {"unknown parent", {child}, {}, {}, "parent 1 is not a table"},
      {"cyclic parents",
       {{1, "Cls_A", 2, false, false, 0}, {2, "Cls_B", 1, false, false, 0}},
       {},
       {},
       "cyclic"},
      {"class index used twice", {base, base}, {}, {}, "used twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Fields& fields = c.fields;
    // The lookup is passed in, so these schemas neither need nor change the registry. A table
    // missing from the map yields an empty span and is planned as undeclared.
    const SSchemaPlan plan = BuildSchemaPlan(c.tables, c.links, [&](int id) {
      const auto it = fields.find(id);
      return it == fields.end() ? std::span<const SFieldDecl>() : it->second;
    });
    if (!c.expect) {
      EXPECT_TRUE(plan.problems.empty()) << Joined(plan.problems);
    } else {
      // Searches the joined text, since one flaw may bring further problems with it and their
      // order does not matter here.
      EXPECT_NE(Joined(plan.problems).find(c.expect), std::string::npos) << Joined(plan.problems);
    }
    // Whatever the problems, every planned slot is filled.
    for (const STablePlan& t : plan.tables)
      for (const SPlannedField& f : t.fields) EXPECT_FALSE(f.name.empty()) << t.clsId;
  }
}

namespace {

// Records the steps as text and checks their order.
class RecordingSink : public ISchemaSink {
public:
  std::vector<std::string> dbs;
  std::vector<int> tables;
  std::map<int, std::vector<int>> fieldIxs;  // own field indexes per table, in emitted order
  std::vector<int> linkOrder;
  // Violations are gathered rather than thrown, so one run shows them together; empty means the
  // order held.
  std::string orderError;
  // Class of the table added last. The -1 matches no table here, so a field or link sent before
  // the first table is reported.
  int current = -1;

  void AddDatabase(const SDatabaseDecl& db) override {
    if (!tables.empty()) orderError += "database after a table; ";
    dbs.push_back(db.logicalName);
  }
  void AddTable(const STableDecl& t, const STablePlan& p) override {
    if (p.clsId != t.clsId) orderError += "plan of another table; ";
    tables.push_back(t.clsId);
    current = t.clsId;
    sawLink = false;
  }
  void AddField(const STableDecl& t, const SPlannedField& f) override {
    // A field must belong to the table just added and come before that table's first link.
    if (t.clsId != current || sawLink) orderError += "field " + f.name + " out of place; ";
    fieldIxs[t.clsId].push_back(f.index);
  }
  void AddLink(const STableDecl& t, const SLinkDecl& l) override {
    // A link is sent under the table it refers to, not the one holding the reference fields, so
    // its referring table may not have been added yet.
    if (t.clsId != current || l.fromClsId != t.clsId)
      orderError += "link " + std::to_string(l.associationId) + " out of place; ";
    sawLink = true;
    linkOrder.push_back(l.associationId);
  }

private:
  bool sawLink = false;
};

}  // namespace

TEST_F(SchemaPlanTest, EmitsTheSchemaInRegistrationOrder) {
  RecordingSink sink;
  EmitSystemSchema(sink);
  EXPECT_EQ(sink.orderError, "");
  EXPECT_EQ(sink.dbs,
            (std::vector<std::string>{"Device_Database", "Nolra_Programs", "Pricing_And_Prefs"}));
  ASSERT_EQ(sink.tables.size(), 102u);
  EXPECT_TRUE(std::is_sorted(sink.tables.begin(), sink.tables.end()));
  // Links in the order of the link list (which is grouped by referenced table).
  std::vector<int> expectedLinks;
  // Links go out table by table, so this equality also requires the link list to follow the order
  // of the tables.
  for (const SLinkDecl& l : SystemLinks()) expectedLinks.push_back(l.associationId);
  EXPECT_EQ(sink.linkOrder, expectedLinks);
  // Own fields only: field 0, then those after the inherited ones.
  EXPECT_EQ(sink.fieldIxs[219], (std::vector<int>{0, 18}));
  // Table 218 is planned with 18 fields but sends just its ID; slots 1 to 17 are left to its
  // ancestors.
  EXPECT_EQ(sink.fieldIxs[218], (std::vector<int>{0}));
  EXPECT_EQ(sink.fieldIxs[268], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(sink.fieldIxs[80].front(), 0);
  // The jump from 0 to 8 is the first own index planned for table 80.
  EXPECT_EQ(sink.fieldIxs[80][1], 8);
}

TEST_F(SchemaPlanTest, EmitRefusesAnInconsistentDeclaration) {
  // The rooms' project reference is at field 29; a declaration that puts another field
  // there must not reach the factory.
  static constexpr SFieldDecl kRoom[] = {Integer(0, "Fld_ID"), Name(String(1, "Fld_Name")),
                                         Integer(2, "Fld_Floor")};
  // Registration succeeds because the list is sound by itself. It ends at field 2, so the conflict
  // with the link shows only when the whole schema is planned.
  RegisterTableFields(35, kRoom);
  RecordingSink sink;
  // Written out instead of EXPECT_THROW so that the message can be checked for the link at fault.
  try {
    EmitSystemSchema(sink);
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("link 379"), std::string::npos) << e.what();
  }
  // Problems must stop the emission before the first table, so that a sink never holds half a
  // schema.
  EXPECT_TRUE(sink.tables.empty());
}
