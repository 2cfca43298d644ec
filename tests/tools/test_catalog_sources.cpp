// The catalogue generator's reading, expansion and resolution, on small sources written
// by each test, and the coverage of the sample catalogue.

#include "tools/catalog-gen/CatalogSources.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Writes a test's sources into a temporary folder that is removed with the object, so each test
// keeps it in a local variable while LoadCatalogSources reads from it.
class SourceDir {
public:
  explicit SourceDir(const Files& files) {
    for (const auto& [name, text] : files) {
      const fs::path p = Path() / name;
      // A name may contain a subfolder, as "capacity/outdoor.ini" does, and an ofstream does not
      // create folders, so the parent has to exist first.
      fs::create_directories(p.parent_path());
      // Binary mode keeps picture bytes and line ends as the test wrote them. The stream is a
      // temporary, closed at the end of this statement, so the file is complete before anything
      // loads it.
      std::ofstream(p, std::ios::binary) << text;
    }
  }
  fs::path Path() const { return fs::path(m_dir.path().toStdString()); }

private:
  QTemporaryDir m_dir;
};

// Joins the errors one to a line. The text serves twice: as the message of a failed check, and as
// the text in which the broken cases search for their expected part.
std::string Errors(const SGenResult& r) {
  std::string s;
  for (const SGenError& e : r.errors) s += e.ToString() + "\n";
  return s;
}

// Finds a cell by field name. An unknown name is recorded as a failure, and column 0 stands in so
// that the test can go on to its other checks. The result refers into the row, so the SGenResult
// must outlive it.
const SGenValue& Value(const SGenTable& t, const SGenRow& r, const char* field) {
  const int ix = t.FieldIndex(field);
  EXPECT_GE(ix, 0) << field;
  return r.values.at(static_cast<std::size_t>(ix < 0 ? 0 : ix));
}

// One indoor unit with its documentation: the smallest sound catalogue with a device.
const Files kIndoorBase = {
    {"Tbl_IndoorUnit.csv", "Fld_Name, Fld_Series, Fld_CapIndex, Fld_HighFan\nWMA25, AI, 25, 11\n"},
    {"Tbl_IndDocumentation.csv", "Fld_Device, Fld_Width\nWMA25, 800\n"},
};

// Replaces whole files, not rows: a file named in both maps keeps only the text of the second. The
// base is taken by value, so the shared kIndoorBase stays unchanged from test to test.
Files With(Files base, const Files& more) {
  for (const auto& [k, v] : more) base[k] = v;
  return base;
}

// An outdoor unit of the smallest kind the capacity engine accepts.
Files OutdoorBase(const std::string& combinations) {
  // The combinations are appended below the header of Tbl_OutCombination, so the caller passes
  // complete lines, each with its line end. The profile has two evaporating temperatures (6 and
  // 9), two cooling rows (25 and 35) and two heating rows (0 and 7); the row counts in the
  // expansion test follow from these.
  return {
      {"Tbl_Refrigerant.csv", "RFR_Name, RFR_Rank\nR32, 1\n"},
      {"Tbl_OutdoorUnit.csv",
       "Fld_Name, Fld_Series, Fld_Family, Fld_Refrigerant, OUT_DefaultTE\nU1, S, 1, R32, 9\n"},
      {"Tbl_OutDocumentation.csv", "Fld_Device\nU1\n"},
      {"Tbl_OutCombination.csv", "OCT_OutdoorUnit, OCT_Combination, OCT_CapIndex\n" + combinations},
      {"capacity/outdoor.ini",
       "[outdoor-profile P]\ncool.te = 6 9\ncool.cols = 18 20\ncool.rows = 25 35\ncool.nominal = "
       "20 35\n"
       "cool.cap.row = -0.01\nheat.cols = 20\nheat.rows = 0 7\nheat.nominal = 20 7\n\n"
       "[outdoor U1]\nprofile = P\ncool = 10 2.5\nheat = 11 2.6\n"},
  };
}

}  // namespace

// Both files of kIndoorBase are replaced here. The new ones mix the accepted spellings: a comment
// line before the header, padded cells, empty cells beside quoted empty ones, and references
// written with and without the table name.
TEST(CatalogSources, ReadsValuesDefaultsKeysAndReferences) {
  const SourceDir dir(With(
      kIndoorBase, {
                       {"Tbl_Visualization.csv",
                        "Key, Fld_Name, Fld_LargeImage, Fld_LargeImageType\npic, \"Picture, "
                        "large\", img.bin, 2\n"},
                       {"img.bin", std::string("\xFF\xD8\xFF\x00\x01", 5)},
                       {"Tbl_IndoorUnit.csv",
                        "# comment line\nIND_ID, Fld_Name,  Fld_Series, Fld_CapIndex, Fld_HighFan, "
                        "IND_Color, Fld_GroupName, Fld_Visualization\n"
                        "7,      WMA25,     AI,         25,          11,          ,          \"\", "
                        "           Tbl_Visualization:pic\n"
                        ",       WMA32,     AI,         32,          12.5,        \"\",        \" "
                        "Wall \",      pic\n"},
                       {"Tbl_IndDocumentation.csv", "Fld_Device\nWMA25\nTbl_IndoorUnit:WMA32\n"},
                   }));
  const SGenResult r = LoadCatalogSources(dir.Path());
  ASSERT_TRUE(r.errors.empty()) << Errors(r);
  const SGenTable& iu = *r.catalog.TableByName("Tbl_IndoorUnit");
  // Fatal, because the next line takes references to rows 0 and 1.
  ASSERT_EQ(iu.rows.size(), 2u);
  const SGenRow &a = iu.rows[0], &b = iu.rows[1];
  EXPECT_EQ(a.id, 7);
  EXPECT_EQ(b.id, 1);                              // the first ID left free
  EXPECT_EQ(a.key, "WMA25");                       // the name is the key
  EXPECT_EQ(Value(iu, a, "IND_Color").text, " ");  // empty cell: the field's default
  EXPECT_EQ(Value(iu, b, "IND_Color").text, "");   // quoted empty text: empty
  EXPECT_EQ(Value(iu, b, "Fld_GroupName").text, " Wall ");
  EXPECT_DOUBLE_EQ(Value(iu, b, "Fld_HighFan").realValue, 12.5);
  // The header has no such column, so the value can only come from the field's default.
  EXPECT_DOUBLE_EQ(Value(iu, a, "IND_NominalHeatIndTemp").realValue, 20.0);
  // One row writes "Tbl_Visualization:pic" and the other just "pic". Both must reach the same row,
  // which is found by its Key column and not by its name, and which received ID 1 because its file
  // gives none.
  for (const SGenRow* row : {&a, &b}) {
    EXPECT_EQ(Value(iu, *row, "Fld_Visualization_CLS_REF").intValue, 191);
    EXPECT_EQ(Value(iu, *row, "Fld_Visualization_OBJ_REF").intValue, 1);
  }
  const SGenTable& vis = *r.catalog.TableByName("Tbl_Visualization");
  // The comma lies inside quotes, so it belongs to the text and does not start a new cell.
  EXPECT_EQ(Value(vis, vis.rows[0], "Fld_Name").text, "Picture, large");
  // The cell names a file and the value is that file's content. The length of 5 is passed
  // explicitly because the bytes include a zero, at which a plain literal would end.
  EXPECT_EQ(Value(vis, vis.rows[0], "Fld_LargeImage").text, std::string("\xFF\xD8\xFF\x00\x01", 5));
  const SGenTable& doc = *r.catalog.TableByName("Tbl_IndDocumentation");
  // The second documentation row refers to WMA32, whose ID cell is empty; the reference must
  // therefore carry the ID 1 that the loader assigned, together with the class of Tbl_IndoorUnit.
  EXPECT_EQ(Value(doc, doc.rows[1], "Fld_Device_CLS_REF").intValue, 109);
  EXPECT_EQ(Value(doc, doc.rows[1], "Fld_Device_OBJ_REF").intValue, 1);
}

// One faulty set of sources and the error it must produce.
struct SBrokenCase {
  const char* name;
  Files files;
  const char* expected;  // part of one error, "file:line:column: message"
};

// GoogleTest looks this up in the type's own namespace and prints the short name where it would
// otherwise dump the parameter's bytes.
void PrintTo(const SBrokenCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to the base class; it gives the parameterised cases a suite name of their own.
class CatalogSourcesBroken : public ::testing::TestWithParam<SBrokenCase> {};

// Looks for the expected part anywhere in the joined errors, so a case still passes when its fault
// causes further errors. A load without errors gives an empty text and fails.
TEST_P(CatalogSourcesBroken, FailsNamingThePlace) {
  const SourceDir dir(GetParam().files);
  const SGenResult r = LoadCatalogSources(dir.Path());
  EXPECT_NE(Errors(r).find(GetParam().expected), std::string::npos) << Errors(r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogSourcesBroken,
    ::testing::Values(
        SBrokenCase{
            "UnknownColumn",
            With(kIndoorBase, {{"Tbl_Refrigerant.csv", "RFR_Name, RFR_Colour\nR32, red\n"}}),
            "Tbl_Refrigerant.csv:1:11: unknown column \"RFR_Colour\""},
        SBrokenCase{"RawReferenceColumn",
                    With(kIndoorBase, {{"Tbl_IndDocumentation.csv", "Fld_Device_CLS_REF\n109\n"}}),
                    "Tbl_IndDocumentation.csv:1:1: column \"Fld_Device_CLS_REF\": reference fields "
                    "are written as one"},
        SBrokenCase{"ExtraCell",
                    With(kIndoorBase,
                         {{"Tbl_Refrigerant.csv", "RFR_Name, RFR_Rank\nR32, 1\nR410A, 1,5\n"}}),
                    "Tbl_Refrigerant.csv:3:10: the line has 3 cells, the header 2"},
        SBrokenCase{"NotAnInteger",
                    With(kIndoorBase, {{"Tbl_Refrigerant.csv", "RFR_Name, RFR_Rank\nR32, 1.5\n"}}),
                    "Tbl_Refrigerant.csv:2:6: \"1.5\" is not an Integer (field RFR_Rank)"},
        SBrokenCase{"CommaDecimal",
                    With(kIndoorBase,
                         {{"Tbl_Diameter.csv", "DIA_MMString, DIA_Diameter\n9.52, \"9,52\"\n"}}),
                    "Tbl_Diameter.csv:2:7: \"9,52\" is not a number (field DIA_Diameter)"},
        SBrokenCase{
            "BadBoolean",
            With(kIndoorBase, {{"Tbl_Diameter.csv", "DIA_MMString, DIA_IsLiquid\n9.52, yes\n"}}),
            "Tbl_Diameter.csv:2:7: \"yes\" is not a Boolean"},
        SBrokenCase{
            "DuplicateKey", With(kIndoorBase, {{"Tbl_Refrigerant.csv", "RFR_Name\nR32\nR32\n"}}),
            "Tbl_Refrigerant.csv:3: duplicate key \"R32\" in Tbl_Refrigerant: line 2 has it too"},
        SBrokenCase{
            "DuplicateId",
            With(kIndoorBase, {{"Tbl_Refrigerant.csv", "RFR_ID, RFR_Name\n4, R32\n4, R410A\n"}}),
            "Tbl_Refrigerant.csv:3: duplicate ID 4 in Tbl_Refrigerant: line 2 has it too"},
        SBrokenCase{"DanglingReference",
                    With(kIndoorBase, {{"Tbl_IndDocumentation.csv", "Fld_Device\nWMA25\nWMA99\n"}}),
                    "Tbl_IndDocumentation.csv:3:1: column Fld_Device: no row with key \"WMA99\""},
        SBrokenCase{"TableTheLinkRefuses",
                    With(kIndoorBase, {{"Tbl_Refrigerant.csv", "RFR_Name\nR32\n"},
                                       {"Tbl_IndDocumentation.csv",
                                        "Fld_Device\nWMA25\nTbl_Refrigerant:R32\n"}}),
                    "Tbl_IndDocumentation.csv:3:1: column Fld_Device: link 244 "
                    "\"Device_Documentation\" refers to "
                    "Tbl_Device and the tables derived from it, not to Tbl_Refrigerant"},
        SBrokenCase{"AmbiguousKey",
                    With(kIndoorBase, {{"Tbl_Hux.csv", "Fld_Name, HUX_Series\nWMA25, H\n"},
                                       {"Tbl_HuxDocumentation.csv", "Fld_Device\nTbl_Hux:WMA25\n"},
                                       {"Tbl_NolraPSAllowed.csv", "Fld_Device\nWMA25\n"}}),
                    "Tbl_NolraPSAllowed.csv:2:1: column Fld_Device: key \"WMA25\" is found in "
                    "Tbl_IndoorUnit and Tbl_Hux"},
        SBrokenCase{"MissingOwner",
                    With(kIndoorBase, {{"Tbl_OICombination.csv", "CIO_IndoorUnit\nWMA25\n"}}),
                    "Tbl_OICombination.csv:2: column CIO_ConnectedOutdoorDevice is empty: link 405 "
                    "\"Outdoor_Indoor\" "
                    "needs a row of Tbl_ConnectedOutdoorDevice here"},
        SBrokenCase{"OneToOneTwice",
                    With(kIndoorBase, {{"Tbl_IndDocumentation.csv", "Fld_Device\nWMA25\nWMA25\n"}}),
                    "Tbl_IndDocumentation.csv:3: refers to Tbl_IndoorUnit:WMA25 like "
                    "Tbl_IndDocumentation.csv:2, but "
                    "link 244 \"Device_Documentation\" is one-to-one"},
        SBrokenCase{"DeviceWithoutDocumentation",
                    With(kIndoorBase, {{"Tbl_IndDocumentation.csv", "Fld_Device\n"}}),
                    "Tbl_IndoorUnit.csv:2: Tbl_IndoorUnit:WMA25 has no documentation row "
                    "(Tbl_IndDocumentation)"},
        SBrokenCase{"DocumentationOfAnotherKind",
                    With(kIndoorBase, {{"Tbl_IndDocumentation.csv", "Fld_Device\n"},
                                       {"Tbl_BSDocumentation.csv", "Fld_Device\nWMA25\n"}}),
                    "Tbl_IndoorUnit:WMA25 is documented in Tbl_BSDocumentation, a device of its "
                    "kind in Tbl_IndDocumentation"},
        SBrokenCase{
            "AbstractTableFile", With(kIndoorBase, {{"Tbl_Device.csv", "Fld_Name\nX\n"}}),
            "Tbl_Device.csv: \"Tbl_Device\" is not a concrete table of the device database"},
        SBrokenCase{"MissingPictureFile",
                    With(kIndoorBase, {{"Tbl_Visualization.csv",
                                        "Fld_Name, Fld_SmallImage\np, pictures/none.bmp\n"}}),
                    "Tbl_Visualization.csv:2:4: no readable file \"pictures/none.bmp\""},
        SBrokenCase{"OneConnectionRatioRow", OutdoorBase("U1, 100, 100\n"),
                    "Tbl_OutdoorUnit.csv:2: Tbl_OutdoorUnit:U1 has 1 connection-ratio rows; its "
                    "capacity tables need "
                    "at least two"},
        SBrokenCase{
            "OutdoorUnitWithoutCapacitySection",
            With(OutdoorBase("U1, 50, 50\nU1, 100, 100\n"), {{"capacity/outdoor.ini", "; none\n"}}),
            "Tbl_OutdoorUnit.csv:2: Tbl_OutdoorUnit:U1 has no capacity section"},
        SBrokenCase{"UnknownCapacityKey",
                    With(OutdoorBase("U1, 50, 50\nU1, 100, 100\n"),
                         {{"capacity/outdoor.ini",
                           "[outdoor-profile P]\ncool.colls = 18\n[outdoor U1]\nprofile = P\ncool "
                           "= 1 1\nheat = 1 1\n"}}),
                    "capacity/outdoor.ini:2: unknown key \"cool.colls\" in [outdoor-profile P]"}),
    [](const ::testing::TestParamInfo<SBrokenCase>& info) { return std::string(info.param.name); });

// Loads one unit with the ratios 50, 100 and 130 % and checks the capacity rows generated from its
// profile: how many there are of each type, at which evaporating temperature, and how capacity
// follows the ratio.
TEST(CatalogSources, ExpandsOutdoorTablesForEveryConnectionRatio) {
  const SourceDir dir(OutdoorBase("U1, 50, 50\nU1, 100, 100\nU1, 130, 130\n"));
  const SGenResult r = LoadCatalogSources(dir.Path());
  ASSERT_TRUE(r.errors.empty()) << Errors(r);
  const SGenTable& t = *r.catalog.TableByName("Tbl_OutTabularCap");
  std::map<int, int> byType;
  std::set<double> heatTe;
  // Zero is none of the expected capacities, so a row that was never generated shows up as a
  // failed comparison below.
  double nominal = 0, above = 0, partLoad = 0;
  for (const SGenRow& row : t.rows) {
    const long long type = Value(t, row, "Fld_Type").intValue;
    ++byType[static_cast<int>(type)];
    // Types 5 and 6 are the heating rows; their distinct evaporating temperatures are collected to
    // show that just one is used.
    if (type == 5 || type == 6) heatTe.insert(Value(t, row, "Fld_Te").realValue);
    // Keeps a single operating point of type 2, evaporating temperature 9 and row 35, which leaves
    // one row for each of the three ratios.
    if (type == 2 && Value(t, row, "Fld_Te").realValue == 9 &&
        Value(t, row, "Fld_Select").realValue == 35) {
      // The ratio chooses the variable that is assigned below: 100 goes to nominal, 130 to above,
      // and the remaining 50 to partLoad.
      const double comb = Value(t, row, "Fld_Generic").realValue;
      const double col2 = Value(t, row, "Fld_Col2").realValue;  // indoor 20, the nominal column
      (comb == 100 ? nominal : comb == 130 ? above : partLoad) = col2;
    }
  }
  // A cooling header per evaporating temperature, one heating header; 2 rows x 3
  // combinations x 2 evaporating temperatures of each cooling kind, heating only once.
  EXPECT_EQ(byType[0], 2);
  EXPECT_EQ(byType[1], 1);
  EXPECT_EQ(byType[2], 12);
  EXPECT_EQ(byType[3], 12);
  // Two heating rows (0 and 7) times three ratios make 6; with a second evaporating temperature
  // there would be 12.
  EXPECT_EQ(byType[5], 6);
  EXPECT_EQ(byType[6], 6);
  EXPECT_EQ(heatTe, std::set<double>{9.0});  // the unit's default, not the lowest
  // The 10 is the first number of "cool = 10 2.5" in the section of U1, reached at the nominal
  // column and row.
  EXPECT_DOUBLE_EQ(nominal, 10.0);
  // Half the connection ratio gives half the capacity: 10 x 50 / 100 = 5.
  EXPECT_DOUBLE_EQ(partLoad, 5.0);
  EXPECT_DOUBLE_EQ(above, 10.0);  // the profile gains nothing above 100 %
}

#ifdef TAMBER_CATALOG_DIR
namespace {

// Loads the sample catalogue once for the whole suite and gives the tests read-only access to it.
// As they share one result, no test may change it. The suite exists only in builds that define
// TAMBER_CATALOG_DIR.
class SampleCatalogue : public ::testing::Test {
protected:
  // GoogleTest calls this once before the suite's first test, so the sources are read and expanded
  // a single time and not for each test.
  static void SetUpTestSuite() {
    s_result = new SGenResult(LoadCatalogSources(TAMBER_CATALOG_DIR));
  }
  // Runs after the suite's last test; row pointers and table references taken from the catalogue
  // end here.
  static void TearDownTestSuite() {
    delete s_result;
    s_result = nullptr;
  }
  const SGenCatalog& Cat() const { return s_result->catalog; }
  // The name must be that of a table in the catalogue, since the result is dereferenced at once.
  const SGenTable& T(const char* name) const { return *Cat().TableByName(name); }
  // Rows of a table whose reference names the row.
  std::vector<const SGenRow*> RowsOf(const char* table, const char* refField, int clsId,
                                     int id) const {
    // Here refField is the name ending in "_CLS_REF". Its last 8 characters are cut and "_OBJ_REF"
    // is put in their place, so "Fld_Device_CLS_REF" leads to "Fld_Device_OBJ_REF". Both halves
    // must match, because IDs are unique within one table only. The pointers returned refer into
    // the shared catalogue.
    std::vector<const SGenRow*> rows;
    const SGenTable& t = T(table);
    for (const SGenRow& r : t.rows)
      if (Value(t, r, refField).intValue == clsId &&
          Value(t, r,
                (std::string(refField).substr(0, std::string(refField).size() - 8) + "_OBJ_REF")
                    .c_str())
                  .intValue == id)
        rows.push_back(&r);
    return rows;
  }
  static SGenResult* s_result;
};
SGenResult* SampleCatalogue::s_result = nullptr;

}  // namespace

TEST_F(SampleCatalogue, LoadsWithoutProblems) {
  // The other tests of the suite read the catalogue without looking at its errors, so this is the
  // place where a faulty source is reported with its file and line.
  EXPECT_TRUE(s_result->errors.empty()) << Errors(*s_result);
  const SGenTable& v = T("Tbl_DdbVersionInfo");
  // Fatal, because the next check reads row 0.
  ASSERT_EQ(v.rows.size(), 1u);
  EXPECT_EQ(Value(v, v.rows[0], "DVI_DataVersion").text, "Sample 1.0");
}

// Gathers figures over the air- and water-cooled outdoor units together and then checks minimum
// numbers, so units can be added to the sample without touching the test.
TEST_F(SampleCatalogue, OutdoorUnitsCoverFamiliesSeriesGroupsAndModules) {
  std::map<long long, std::set<std::string>> seriesByFamily;
  std::set<std::string> groups;
  std::set<std::pair<long long, long long>> refrigerants;
  int multiModule = 0, water = 0, geothermal = 0;
  for (const char* name : {"Tbl_OutdoorUnit", "Tbl_OutdoorUnitWaterCooled"}) {
    const SGenTable& t = T(name);
    for (const SGenRow& r : t.rows) {
      seriesByFamily[Value(t, r, "Fld_Family").intValue].insert(Value(t, r, "Fld_Series").text);
      groups.insert(Value(t, r, "Fld_GroupName").text);
      // A refrigerant is identified by class and ID together, as every reference is.
      refrigerants.insert({Value(t, r, "Fld_Refrigerant_CLS_REF").intValue,
                           Value(t, r, "Fld_Refrigerant_OBJ_REF").intValue});
      // Each module of a combined unit is a row of Tbl_OMCombination that refers to it, so two
      // such rows or more make a multi-module unit. The class is passed along because both unit
      // tables are walked here.
      if (RowsOf("Tbl_OMCombination", "COM_ConnectedOutdoorDevice_CLS_REF", t.decl->clsId, r.id)
              .size() >= 2)
        ++multiModule;
      // Class 194 is Tbl_OutdoorUnitWaterCooled, the second table of the loop.
      if (t.decl->clsId == 194) {
        ++water;
        geothermal += Value(t, r, "Fld_IsGeothermal").intValue != 0;
      }
    }
  }
  // Indexing the map creates an empty set for a family without units, so a missing family fails
  // with a size of 0.
  for (long long family : {0, 1, 2, 3})
    EXPECT_GE(seriesByFamily[family].size(), 2u) << "family " << family;
  EXPECT_GE(groups.size(), 2u);
  EXPECT_GE(refrigerants.size(), 2u);
  EXPECT_GE(multiModule, 2);
  EXPECT_GE(water, 2);
  EXPECT_GE(geothermal, 1);
}

// The roads a demonstration walks: technical cooling where its check can run (heat-recovery
// units, whose indoor units sit behind boxes), a unit that needs a hydrobox and allows one,
// three-module units with their piping kit, indoor units of index 15 and high-static ducted
// units of 16-28 kW.
TEST_F(SampleCatalogue, EveryRoadOfADemonstrationCanBeWalked) {
  const SGenTable& ou = T("Tbl_OutdoorUnit");
  const SGenTable& iu = T("Tbl_IndoorUnit");
  const SGenTable& oi = T("Tbl_OICombination");
  int technical = 0, hydrobox = 0, threeModule = 0;
  for (const SGenRow& u : ou.rows) {
    // Adds the unit's key to each failure inside this iteration, including those raised in Value.
    SCOPED_TRACE(u.key);
    if (Value(ou, u, "OUT_AllowTechnicalCooling").intValue != 0) {
      EXPECT_EQ(Value(ou, u, "Fld_Family").intValue, 0);
      ++technical;
    }
    if (Value(ou, u, "OUT_RequiresHydrobox").intValue != 0) {
      // Follows each combination row of the unit to its indoor unit and looks for one of the
      // family "HB". The unit comes from Tbl_OutdoorUnit, hence class 119. Rows whose reference
      // yields no indoor unit are passed over.
      bool allowsOne = false;
      for (const SGenRow* c :
           RowsOf("Tbl_OICombination", "CIO_ConnectedOutdoorDevice_CLS_REF", 119, u.id))
        if (const SGenRow* x = Cat().Referenced(*c, oi, oi.FieldIndex("CIO_IndoorUnit_CLS_REF")))
          allowsOne |= Value(iu, *x, "IND_Family").text == "HB";
      EXPECT_TRUE(allowsOne);
      ++hydrobox;
    }
    // Exactly three module rows. A unit with two or four is not examined here, so the horsepower
    // range and the kit apply to three-module units alone.
    if (RowsOf("Tbl_OMCombination", "COM_ConnectedOutdoorDevice_CLS_REF", 119, u.id).size() == 3) {
      EXPECT_GE(Value(ou, u, "OUT_Horsepower").intValue, 30);
      EXPECT_LE(Value(ou, u, "OUT_Horsepower").intValue, 48);
      const SGenTable& dev = T("Tbl_DevOptCombination");
      // Set when one of the options combined with the unit has the key "MPK-3". The key is
      // compared as text, so renaming that option in the sources means changing it here as well.
      bool kit = false;
      for (const SGenRow* c : RowsOf("Tbl_DevOptCombination", "Fld_Device_CLS_REF", 119, u.id))
        if (const SGenRow* o =
                Cat().Referenced(*c, dev, dev.FieldIndex("Fld_DeviceOption_CLS_REF")))
          kit |= o->key == "MPK-3";
      EXPECT_TRUE(kit);
      ++threeModule;
    }
  }
  EXPECT_GE(technical, 2);
  // An exact number, unlike its neighbours: a second unit that requires a hydrobox makes this
  // fail.
  EXPECT_EQ(hydrobox, 1);
  EXPECT_GE(threeModule, 2);

  std::set<std::string> smallest, highStatic;
  for (const SGenRow& u : iu.rows) {
    // Converts the capacity index to kW at 0.112 kW per index point: 15 gives 1.68 kW, 25 gives
    // 2.8 kW.
    const double kw = Value(iu, u, "Fld_CapIndex").realValue * 0.112;
    if (Value(iu, u, "Fld_CapIndex").realValue == 15 && kw >= 1.5 && kw <= 1.7)
      smallest.insert(u.key);
    // With the factor above, index 140 gives 15.68 kW and just enters the range, while 125 gives
    // 14 kW and stays outside.
    if (Value(iu, u, "IND_Family").text == "DH" && kw >= 15.5 && kw <= 28.0)
      highStatic.insert(u.key);
  }
  EXPECT_GE(smallest.size(), 2u);
  EXPECT_GE(highStatic.size(), 3u);
}

// What the capacity engine needs of every unit: at least two connection-ratio rows, a
// table of each kind for every one of them, heating only at the default evaporating
// temperature, and the 100 % row.
TEST_F(SampleCatalogue, EveryOutdoorUnitHasTablesForEveryConnectionRatio) {
  for (const char* name : {"Tbl_OutdoorUnit", "Tbl_OutdoorUnitWaterCooled"}) {
    const SGenTable& t = T(name);
    // Water-cooled units have a capacity table of their own, so the table is chosen by the class
    // of the unit's table.
    const SGenTable& cap =
        T(t.decl->clsId == 194 ? "Tbl_OutTabularCapWaterCooled" : "Tbl_OutTabularCap");
    for (const SGenRow& u : t.rows) {
      SCOPED_TRACE(u.key);
      const auto oct = RowsOf("Tbl_OutCombination", "OCT_OutdoorUnit_CLS_REF", t.decl->clsId, u.id);
      // Fatal, so a unit without enough ratios ends the whole test and later units are not
      // examined in that run.
      ASSERT_GE(oct.size(), 2u);
      // The unit's own ratios, against which the ratios found in its capacity rows are compared as
      // sets.
      std::set<double> combs;
      for (const SGenRow* r : oct)
        combs.insert(Value(T("Tbl_OutCombination"), *r, "OCT_Combination").realValue);
      EXPECT_TRUE(combs.count(100.0));
      const long long family = Value(t, u, "Fld_Family").intValue;
      const double defaultTe = Value(t, u, "OUT_DefaultTE").realValue;
      std::map<long long, std::set<double>> combsByType;
      for (const SGenRow* r :
           RowsOf(cap.name.c_str(), "Fld_OutdoorUnit_CLS_REF", t.decl->clsId, u.id)) {
        const long long type = Value(cap, *r, "Fld_Type").intValue;
        // Types 0 and 1 are the cooling and heating headers, which belong to no connection ratio
        // and would spoil the comparison.
        if (type >= 2) combsByType[type].insert(Value(cap, *r, "Fld_Generic").realValue);
        if (type == 5 || type == 6) {
          EXPECT_EQ(Value(cap, *r, "Fld_Te").realValue, defaultTe);
        }
      }
      // Equal sets mean that no ratio lacks a table and no table stands for a ratio the unit does
      // not have. Family 3 is left out of the cooling comparison.
      if (family != 3) {
        EXPECT_EQ(combsByType[2], combs);
        EXPECT_EQ(combsByType[3], combs);
      }
      if (family != 2) {
        EXPECT_EQ(combsByType[5], combs);
        EXPECT_EQ(combsByType[6], combs);
      } else {
        // Units of family 2 must have no heating rows of type 5; the map gives an empty set when
        // it met none.
        EXPECT_TRUE(combsByType[5].empty());
      }
    }
  }
}

// Pipe sizes of units are plain numbers and not references, so the loader's check of references
// does not cover them; this test compares them with the diameter records.
TEST_F(SampleCatalogue, PipeDiametersMatchTheDiameterRecords) {
  const SGenTable& dia = T("Tbl_Diameter");
  std::set<double> diameters;
  int unavailable = 0;
  for (const SGenRow& r : dia.rows) {
    diameters.insert(Value(dia, r, "DIA_Diameter").realValue);
    unavailable += Value(dia, r, "DIA_IsAvailable").intValue == 0;
  }
  // The set is ordered, so its first element is the smallest diameter and its last the largest.
  // Both are compared exactly.
  EXPECT_EQ(*diameters.begin(), 6.35);
  EXPECT_EQ(*diameters.rbegin(), 41.28);
  EXPECT_EQ(unavailable, 1);
  for (const char* name : {"Tbl_OutdoorUnit", "Tbl_OutdoorUnitWaterCooled"}) {
    const SGenTable& t = T(name);
    for (const SGenRow& u : t.rows)
      for (const char* f : {"OUT_LiquidPipes", "OUT_GasPipes", "OUT_DischargePipes"}) {
        const double d = Value(t, u, f).realValue;
        // Zero is accepted without a record. Other sizes must equal a record's diameter to the
        // last digit, as the lookup has no tolerance: 9.5 does not match 9.52.
        EXPECT_TRUE(d == 0 || diameters.count(d)) << u.key << " " << f << " " << d;
      }
  }
  const SGenTable& dca = T("Tbl_DiameterCapacity");
  int sizeUp = 0;
  for (const SGenRow& r : dca.rows) sizeUp += Value(dca, r, "DCA_IsSizeUp").intValue != 0;
  EXPECT_GE(sizeUp, 1);
}

TEST_F(SampleCatalogue, BranchKitsBoxesAndVentilationKinds) {
  const SGenTable& hj = T("Tbl_HeaderJoint");
  // The second number is 1 for more than two connections and 0 otherwise, so a three-pipe kit with
  // four connections gives {3, 1}.
  std::set<std::pair<long long, long long>> kinds;  // pipes, connections > 2
  std::set<long long> twoPipeConnections, threePipeConnections;
  for (const SGenRow& r : hj.rows) {
    const long long pipes = Value(hj, r, "PHJ_NrOfPipes").intValue;
    const long long conn = Value(hj, r, "PHJ_Connections").intValue;
    kinds.insert({pipes, conn > 2});
    (pipes == 3 ? threePipeConnections : twoPipeConnections).insert(conn);
  }
  EXPECT_EQ(kinds.size(), 4u);  // two- and three-pipe joints and headers
  bool onlyThreePipe = false;   // a connection count that only a three-pipe kit serves
  for (const long long c : threePipeConnections) onlyThreePipe |= !twoPipeConnections.count(c);
  EXPECT_TRUE(onlyThreePipe);

  const SGenTable& bs = T("Tbl_BSBox");
  // Holds at most false and true, so a size of 2 means that single boxes and multi-port boxes both
  // occur.
  std::set<bool> multiPort;
  for (const SGenRow& r : bs.rows) multiPort.insert(Value(bs, r, "BSU_NrOfBSBoxes").intValue > 1);
  EXPECT_EQ(multiPort.size(), 2u);
  // A box that refuses a family of regular indoor units.
  const SGenTable& iu = T("Tbl_IndoorUnit");
  std::set<std::string> families;
  for (const SGenRow& r : iu.rows)
    if (Value(iu, r, "IND_HUX_OBJ_REF").intValue == 0)
      families.insert(Value(iu, r, "IND_Family").text);
  EXPECT_GE(families.size(), 4u);
  // A larger multi-port box refuses a family that a smaller one takes.
  std::map<long long, std::set<std::string>> acceptedByPorts;
  for (const SGenRow& b : bs.rows) {
    // Boxes with the same number of ports share one set, so a family counts as accepted when one
    // box of that size takes it.
    std::set<std::string>& accepted = acceptedByPorts[Value(bs, b, "BSU_NrOfBSBoxes").intValue];
    for (const SGenRow* c : RowsOf("Tbl_IBCombination", "IBS_BSBox_CLS_REF", 76, b.id))
      if (const SGenRow* u = Cat().Referenced(*c, T("Tbl_IBCombination"), 3))
        accepted.insert(Value(iu, *u, "IND_Family").text);
  }
  // Compares each multi-port size with each larger one. If boxes with 4 ports accept A and B and
  // those with 6 only A, then B is refused. Single boxes are left out by ports > 1.
  bool refuses = false;
  for (const auto& [ports, accepted] : acceptedByPorts)
    for (const auto& [largerPorts, largerAccepted] : acceptedByPorts)
      if (ports > 1 && largerPorts > ports)
        for (const std::string& f : accepted) refuses |= !largerAccepted.count(f);
  EXPECT_TRUE(refuses);

  const SGenTable& hux = T("Tbl_Hux");
  std::set<long long> types;
  for (const SGenRow& h : hux.rows) {
    const long long type = Value(hux, h, "HUX_Type").intValue;
    types.insert(type);
    // Units of type 0 need no indoor unit. Those of other types must be named by exactly one row
    // of Tbl_IndoorUnit, where 144 is the class of Tbl_Hux.
    if (type != 0) {
      EXPECT_EQ(RowsOf("Tbl_IndoorUnit", "IND_HUX_CLS_REF", 144, h.id).size(), 1u) << h.key;
    }
  }
  EXPECT_EQ(types, (std::set<long long>{0, 1, 2, 3, 4, 5}));
  EXPECT_GE(iu.rows.size(), 25u + 5u);
}

TEST_F(SampleCatalogue, OptionsSuppliesPicturesAndWaterSide) {
  const SGenTable& combos = T("Tbl_DevOptCombination");
  std::set<long long> optionTables;
  for (const SGenRow& r : combos.rows)
    optionTables.insert(Value(combos, r, "Fld_DeviceOption_CLS_REF").intValue);
  // The whole set is compared, so an option from a further table fails the test just as a missing
  // one does.
  EXPECT_EQ(optionTables, (std::set<long long>{78, 110, 120, 146, 341}));

  const SGenTable& ps = T("Tbl_PowerSupply");
  int defaults = 0;
  for (const SGenRow& r : ps.rows) defaults += Value(ps, r, "PWS_Default").intValue != 0;
  // Neither none nor two: exactly one power supply may be marked as the default.
  EXPECT_EQ(defaults, 1);
  EXPECT_FALSE(T("Tbl_NolraPSAllowed").rows.empty());

  const SGenTable& vis = T("Tbl_Visualization");
  std::set<long long> formats;
  for (const SGenRow& r : vis.rows) {
    const long long type = Value(vis, r, "Fld_LargeImageType").intValue;
    formats.insert(type);
    // The first two bytes show the picture's real format: "BM" opens a bitmap and FF D8 a JPEG.
    // Both pictures of a row are held against the type of the large one.
    const std::string magic = type == 0 ? "BM" : "\xFF\xD8";
    for (const char* f : {"Fld_SmallImage", "Fld_LargeImage"})
      EXPECT_EQ(Value(vis, r, f).text.substr(0, 2), magic) << r.key << " " << f;
  }
  EXPECT_EQ(formats, (std::set<long long>{0, 2}));

  const SGenTable& poly = T("Tbl_ChGlyPolynomial");
  std::set<std::pair<long long, long long>> glycolTypes;
  for (const SGenRow& r : poly.rows)
    glycolTypes.insert(
        {Value(poly, r, "POL_Glycol_OBJ_REF").intValue, Value(poly, r, "POL_Type").intValue});
  // The set drops repeated pairs, so several rows for one glycol and type count once. Three
  // glycols would have to give 6 pairs.
  EXPECT_EQ(glycolTypes.size(), 2 * T("Tbl_Glycol").rows.size());
  const SGenTable& w = T("Tbl_OutTabularCapWaterCooled");
  // Distinct water flows over the capacity rows; the header types 0 and 1 are skipped. Two or more
  // are needed for capacity to vary with the flow.
  std::set<double> flows;
  for (const SGenRow& r : w.rows)
    if (Value(w, r, "Fld_Type").intValue >= 2) flows.insert(Value(w, r, "Fld_WFR").realValue);
  EXPECT_GE(flows.size(), 2u);
  EXPECT_EQ(T("Tbl_StrainerPressureDrop").rows.size(), 1u);
  EXPECT_FALSE(T("Tbl_GeoCorrection").rows.empty());
}
#endif
