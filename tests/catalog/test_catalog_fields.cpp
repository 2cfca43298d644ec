/*
 * Checks the declared field lists of the catalogue tables by registering them and building the
 * schema plan from them. The tests with a plan follow one order: RegisterCatalogFields, then
 * BuildSystemSchemaPlan, then a look at the plan's problems before its tables are read. From there
 * they compare the set of declared tables, single fields with their defaults and owners, and the
 * reference fields that links point to. Registration is state shared by the whole program, so the
 * fixture clears it around each test.
 */
#include "catalog/CatalogFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class CatalogFieldsTest : public ::testing::Test {
protected:
  // Fields registered by an earlier test in the same program would otherwise be in the plan even
  // if the test at hand forgot to register them.
  void SetUp() override { ClearRegisteredTableFields(); }
  // Clears again afterwards, so that tests outside this fixture do not inherit the registration.
  void TearDown() override { ClearRegisteredTableFields(); }
};

// Puts one problem on each line, so that a failed assertion shows all of them and not just that
// there were some.
std::string Joined(const std::vector<std::string>& problems) {
  std::string s;
  for (const auto& p : problems) s += p + "\n";
  return s;
}

// The catalogue tables and every abstract table they derive from.
std::set<int> CatalogueTablesAndAncestors() {
  std::set<int> ids;
  for (const STableDecl& t : SystemTables()) {
    // Only the starting table has to belong to the device database. Ancestors are added wherever
    // they are kept, since their fields become part of the descendant's.
    if (t.dbId != kDbDevice) continue;
    // A negative parent ID marks the top of a chain. The walk begins with the table itself, and
    // the set absorbs ancestors that several tables share.
    for (const STableDecl* p = &t; p; p = p->parentId >= 0 ? FindSystemTable(p->parentId) : nullptr)
      ids.insert(p->clsId);
  }
  return ids;
}

}  // namespace

TEST_F(CatalogFieldsTest, SchemaIsConsistentOnceRegistered) {
  RegisterCatalogFields();
  // The second call must neither throw nor leave duplicates behind, which the plan built next
  // would show among its problems.
  EXPECT_NO_THROW(RegisterCatalogFields()) << "registering twice is harmless";
  // Has to come after the registration, as the plan is built from what is registered at that
  // moment.
  const SSchemaPlan plan = BuildSystemSchemaPlan();
  EXPECT_TRUE(plan.problems.empty()) << Joined(plan.problems);
}

TEST_F(CatalogFieldsTest, EveryCatalogueTableIsDeclaredCompletely) {
  RegisterCatalogFields();
  const SSchemaPlan plan = BuildSystemSchemaPlan();
  // Stops here when the plan has problems, because the checks of single tables would then fail as
  // mere consequences.
  ASSERT_TRUE(plan.problems.empty()) << Joined(plan.problems);

  std::set<int> expected = CatalogueTablesAndAncestors();
  expected.insert(66);  // the pipe definitions live in the project but belong to the catalogue
  for (int clsId : expected) {
    const STableDecl* t = FindSystemTable(clsId);
    // A null table would be dereferenced in the next line, so this has to end the test.
    ASSERT_NE(t, nullptr);
    SCOPED_TRACE(t->className);
    const STablePlan* tp = plan.Table(clsId);
    ASSERT_NE(tp, nullptr);
    EXPECT_TRUE(tp->declared);
    // Nothing implied or provisional is left: every slot, reference fields included, is
    // one that a class declared.
    for (const SPlannedField& f : tp->fields)
      EXPECT_EQ(f.origin, EFieldOrigin::Declared) << "field " << f.index << " " << f.name;
    // A table whose records need a name has a name field, its own or inherited.
    if (t->nameRequired) {
      // The index is negative when a table has no name field; 0 is a valid position.
      EXPECT_GE(tp->nameIx, 0);
    }
  }

  // The catalogue declares exactly these tables, apart from those the object database
  // declares itself.
  std::set<int> declared;
  // Collects the IDs for the comparison below and checks on the way that no table is listed twice.
  for (const SCatalogTableFields& t : CatalogTableFields()) {
    EXPECT_TRUE(declared.insert(t.clsId).second) << t.clsId << " twice";
    // Compares addresses, not contents: the lookup must answer the very array of the list and not
    // a copy or the fields of another table.
    EXPECT_EQ(CatalogFieldsOf(t.clsId).data(), t.fields.data());
  }
  // Taken out only now, since the loop above had to find these tables declared and complete too.
  for (int builtIn : BuiltInFieldTables()) expected.erase(builtIn);
  // Works in both directions: a table left out fails, and so does one declared without belonging
  // to the catalogue.
  EXPECT_EQ(declared, expected);
  // A table ID that the catalogue does not declare answers an empty list instead of failing.
  EXPECT_TRUE(CatalogFieldsOf(173).empty());
}

TEST_F(CatalogFieldsTest, SpotChecksOfTheFieldLists) {
  RegisterCatalogFields();
  const SSchemaPlan plan = BuildSystemSchemaPlan();
  ASSERT_TRUE(plan.problems.empty()) << Joined(plan.problems);

  using T = EFieldType;
  struct Case {
    int clsId;
    // Position in the complete list of the table, inherited fields first. This is why a constant
    // of an ancestor's field enum can be used with a descendant's table.
    int ix;
    const char* name;
    EFieldType type;
    // Also holds the default of Boolean fields, 1 for true, as with OUT_SingleUseable.
    std::int64_t intDft;
    // Defaults that do not fit the type of the field are compared as well and must stay 0 or
    // empty: OUT_MaxConnRatio has 130.0 here and 0 as its integer default.
    double realDft;
    // A single space is a default of its own, different from the empty text; IND_Color and the
    // name of table 191 have it.
    const char* textDft;
    bool multilingual;
    bool nameField;
    // Differs from clsId for an inherited field: Fld_Family is looked up in table 194 but belongs
    // to 168, three steps up the chain.
    int owner;  // the table that adds the field
  };
  // Inherited fields are looked up in a subclass's table, so that they also show the
  // parent's indexes carried over.
  const Case cases[] = {
      // Device base and its descendants.
      {162, DeviceFld::GroupName, "Fld_GroupName", T::UnicodeString, 0, 0, "", true, false, 162},
      {162, DeviceFld::Name, "Fld_Name", T::UnicodeString, 0, 0, "", false, true, 162},
      {76, DeviceFld::Visualization_CLS_REF, "Fld_Visualization_CLS_REF", T::Integer, 0, 0, "",
       false, false, 162},
      {76, BSBoxFld::ID, "BSU_ID", T::Integer, 0, 0, "", false, false, 76},
      {76, BSBoxFld::EquivalentLength, "BSU_EquivalentLength", T::Double, 0, 4.0, "", false, false,
       76},
      {76, BSBoxFld::Series, "BSU_Series", T::UnicodeString, 0, 0, "", false, false, 76},
      {76, BSBoxFld::MaxIndoorUnits, "BSU_MaxIndoorUnits", T::Integer, 5, 0, "", false, false, 76},
      {144, HuxFld::Type, "HUX_Type", T::Integer, 0, 0, "", false, false, 144},
      {144, HuxFld::HSupplyAirTemp, "HUX_HSupplyAirTemp", T::Double, 0, 0, "", false, false, 144},
      // Outdoor side: the chain 168 -> 298 -> 119 -> 194.
      {194, OutdoorDeviceFld::Family, "Fld_Family", T::Integer, 1, 0, "", false, false, 168},
      {194, OutdoorDeviceFld::Refrigerant_CLS_REF, "Fld_Refrigerant_CLS_REF", T::Integer, 0, 0, "",
       false, false, 168},
      {194, ConnectedOutdoorDeviceFld::ExtraCharge, "Fld_ExtraCharge", T::Double, 0, 0, "", false,
       false, 298},
      {194, OutdoorUnitFld::SupportsHighCombPerc, "OUT_SupportsHighCombPerc", T::Boolean, 0, 0, "",
       false, false, 119},
      {194, OutdoorUnitFld::MaxConnRatio, "OUT_MaxConnRatio", T::Double, 0, 130.0, "", false, false,
       119},
      {194, OutdoorUnitFld::SingleUseable, "OUT_SingleUseable", T::Boolean, 1, 0, "", false, false,
       119},
      {194, OutdoorUnitFld::MaxIndoorUnits, "OUT_MaxIndoorUnits", T::Integer, 8, 0, "", false,
       false, 119},
      {194, OutdoorUnitFld::DefaultTE, "OUT_DefaultTE", T::Double, 0, 6.0, "", false, false, 119},
      {194, OutdoorUnitWaterCooledFld::ID, "Fld_ID", T::Integer, 0, 0, "", false, false, 194},
      {194, OutdoorUnitWaterCooledFld::IsGeothermal, "Fld_IsGeothermal", T::Boolean, 0, 0, "",
       false, false, 194},
      {119, OutdoorUnitFld::ID, "OUT_ID", T::Integer, 0, 0, "", false, false, 119},
      {117, OutCombinationFld::CapIndex, "OCT_CapIndex", T::Double, 0, -1.0, "", false, false, 117},
      {104, FreezeUpFld::Corr, "FRE_Corr", T::Double, 0, 1.0, "", false, false, 104},
      // Indoor side: 162 -> 169 -> 109.
      {109, IndoorDeviceFld::LiquidPipeSide, "Fld_LiquidPipeSide", T::Integer, 1, 0, "", false,
       false, 169},
      {109, IndoorDeviceFld::Series, "Fld_Series", T::UnicodeString, 0, 0, "", false, false, 169},
      {109, IndoorUnitFld::Color, "IND_Color", T::UnicodeString, 0, 0, " ", false, false, 109},
      {109, IndoorUnitFld::HasController, "IND_HasController", T::Boolean, 1, 0, "", false, false,
       109},
      {109, IndoorUnitFld::NominalCoolIndTemp, "IND_NominalCoolIndTemp", T::Double, 0, 27.0, "",
       false, false, 109},
      {109, IndoorUnitFld::HUX_OBJ_REF, "IND_HUX_OBJ_REF", T::Integer, 0, 0, "", false, false, 109},
      {108, IndFamilyFld::Name, "IFA_Name", T::UnicodeString, 0, 0, "", true, true, 108},
      // Polynomials and capacity rows: stored out of power and column order.
      {334, PolynomialFld::A4, "POL_A4", T::Double, 0, 0, "", false, false, 121},
      {334, PolynomialFld::Type, "POL_Type", T::Integer, 0, 0, "", false, false, 121},
      {334, PolynomialFld::A0, "POL_A0", T::Double, 0, 0, "", false, false, 121},
      {85, ChGlyPolynomialFld::ID, "POL_ID", T::Integer, 0, 0, "", false, false, 85},
      {212, StrainerPressureDropFld::OutOption_CLS_REF, "Fld_OutOption_CLS_REF", T::Integer, 0, 0,
       "", false, false, 212},
      {333, TabularFld::Te, "Fld_Te", T::Double, 0, 6.0, "", false, false, 331},
      {333, TabularFld::Col6, "Fld_Col6", T::Double, 0, 0, "", false, false, 331},
      {333, OutTabularCapFld::RACorrection, "Fld_RACorrection", T::Double, 0, 1.0, "", false, false,
       332},
      {333, OutTabularCapWaterCooledFld::WFR, "Fld_WFR", T::Double, 0, 0, "", false, false, 333},
      // Options, power supplies, documentation, pictures, small tables.
      {110, DeviceOptionFld::Type, "Fld_Type", T::Integer, 1, 0, "", false, false, 163},
      {110, DeviceOptionFld::Description, "Fld_Description", T::UnicodeString, 0, 0, "", true,
       false, 163},
      {164, DevOptCombinationFld::NrRequired, "Fld_NrRequired", T::Integer, 1, 0, "", false, false,
       164},
      {170, DevPSAllowedFld::Fuses, "Fld_Fuses", T::UnicodeString, 0, 0, "Factory Std", false,
       false, 165},
      {170, NolraPSAllowedFld::MFA, "Fld_MFA", T::Double, 0, 0, "", false, false, 170},
      {122, PowerSupplyFld::Name, "PWS_Name", T::UnicodeString, 0, 0, "", false, true, 122},
      {118, OutdoorDocumentationFld::SoundPower, "Fld_SoundPower", T::Double, 0, 0, "", false,
       false, 167},
      {118, OutDocumentationFld::Ducted_COP_17F, "ODC_Ducted_COP_17F", T::Double, 0, 0, "", false,
       false, 118},
      {107, IndDocumentationFld::PiCool60Hz, "IND_PiCool60Hz", T::Double, 0, 0, "", false, false,
       107},
      {342, CentralDocumentationFld::Visualization_CLS_REF, "Fld_Visualization_CLS_REF", T::Integer,
       0, 0, "", false, false, 342},
      {191, VisualizationFld::LargeImage, "Fld_LargeImage", T::Binary, 0, 0, "", false, false, 191},
      {191, VisualizationFld::Name, "Fld_Name", T::UnicodeString, 0, 0, " ", false, true, 191},
      {103, DiameterFld::MMString, "DIA_MMString", T::UnicodeString, 0, 0, "", true, false, 103},
      {103, DiameterFld::IsAvailable, "DIA_IsAvailable", T::Boolean, 1, 0, "", false, false, 103},
      {102, DiameterCapacityFld::Diameter3_CLS_REF, "DCA_Diameter3_CLS_REF", T::Integer, 0, 0, "",
       false, false, 102},
      {105, HeaderJointFld::Name, "PHJ_Name", T::UnicodeString, 0, 0, "", false, true, 105},
      {105, HeaderJointFld::MaxInCapIndex, "PHJ_MaxInCapIndex", T::Double, 0, 100000.0, "", false,
       false, 105},
      {128, RefrigerantFld::Name, "RFR_Name", T::UnicodeString, 0, 0, "", false, true, 128},
      {237, RefChargeSchemeFld::HRChargeMultiplier, "Fld_HRChargeMultiplier", T::Double, 0, 1.0, "",
       false, false, 237},
      {101, DdbVersionInfoFld::DataVersion, "DVI_DataVersion", T::UnicodeString, 0, 0, "", false,
       false, 101},
      {184, OMCombinationFld::ConnectedOutdoorDevice2_OBJ_REF,
       "COM_ConnectedOutdoorDevice2_OBJ_REF", T::Integer, 0, 0, "", false, false, 184},
      {330, GeoCorrectionFld::EWT, "Fld_EWT", T::Double, 0, 0, "", false, false, 330},
      {337, GlycolFld::Name, "Gly_Name", T::UnicodeString, 0, 0, "", false, true, 337},
      {66, PipeDefinitionFld::Name, "PDF_Name", T::UnicodeString, 0, 0, "", true, true, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clsId) + " field " + std::to_string(c.ix) + " " + c.name);
    const STablePlan* tp = plan.Table(c.clsId);
    ASSERT_NE(tp, nullptr);
    // Guards the index in the next line. A list that has become too short ends the test with a
    // message instead of a read past its end.
    ASSERT_LT(c.ix, static_cast<int>(tp->fields.size()));
    const SPlannedField& f = tp->fields[static_cast<std::size_t>(c.ix)];
    EXPECT_EQ(f.name, c.name);
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.intDefault, c.intDft);
    EXPECT_EQ(f.realDefault, c.realDft);
    EXPECT_EQ(f.textDefault, c.textDft);
    EXPECT_EQ(f.multilingual, c.multilingual);
    EXPECT_EQ(f.isNameField, c.nameField);
    // Catches a field that has the right name and place but was declared again by a subclass
    // instead of being inherited.
    EXPECT_EQ(f.ownerClsId, c.owner);
  }

  // The last field of the longest chain, and the name field every device inherits.
  EXPECT_EQ(plan.Table(194)->fields.size(), 97u);
  EXPECT_EQ(plan.Table(109)->fields.size(), 46u);
  // A subclass adds its fields behind the inherited ones, so the name keeps one position in each
  // device table and code written for the base can read it anywhere.
  for (int device : {76, 80, 109, 119, 144, 194})
    EXPECT_EQ(plan.Table(device)->nameIx, DeviceFld::Name) << device;
  EXPECT_EQ(plan.Table(146)->nameIx, DeviceOptionFld::Name);
}

TEST_F(CatalogFieldsTest, ReferenceFieldsAreTheLinksOwn) {
  // The plan reports any reference field that disagrees with its link; here every link
  // into a catalogue table must also land on fields the catalogue declared.
  RegisterCatalogFields();
  const SSchemaPlan plan = BuildSystemSchemaPlan();
  ASSERT_TRUE(plan.problems.empty()) << Joined(plan.problems);
  // Counts the links that were really examined. Without it the test would also pass if the filter
  // below skipped them all.
  int checked = 0;
  for (const SLinkDecl& l : SystemLinks()) {
    const STablePlan* tp = plan.Table(l.toClsId);
    // Leaves out links into tables whose fields the catalogue does not declare, before the plan of
    // such a table is used.
    if (CatalogFieldsOf(l.toClsId).empty()) continue;
    SCOPED_TRACE(l.associationId);
    const std::string clsRef = l.toFieldName;
    // Cuts the 8 characters of "_CLS_REF", so "Fld_Refrigerant_CLS_REF" becomes "Fld_Refrigerant",
    // to which the suffix of the partner field is added below.
    const std::string base = clsRef.substr(0, clsRef.size() - 8);
    const SPlannedField& c = tp->fields[static_cast<std::size_t>(l.toFieldIx)];
    // A reference takes two neighbouring fields, the class first and the object right behind it.
    // The link stores the position of the first, so inserting a field between them would break the
    // pair.
    const SPlannedField& o = tp->fields[static_cast<std::size_t>(l.toFieldIx) + 1];
    EXPECT_EQ(c.name, clsRef);
    EXPECT_EQ(o.name, base + "_OBJ_REF");
    // The reference must be a field of the linked table itself; one inherited from an ancestor
    // would name that ancestor as owner.
    EXPECT_EQ(c.ownerClsId, l.toClsId);
    EXPECT_EQ(c.origin, EFieldOrigin::Declared);
    EXPECT_EQ(o.origin, EFieldOrigin::Declared);
    EXPECT_FALSE(l.isOrdered) << "no catalogue link is ordered";
    ++checked;
  }
  // Has to be adjusted whenever a link into a catalogue table is added or dropped.
  EXPECT_EQ(checked, 37);
}
