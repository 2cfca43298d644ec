// The catalogue generator's database build on small sources: a sound catalogue becomes the
// database text and its compressed form; a row the object database refuses, a reference to
// nothing, a second referrer through a one-to-one link or a failed check fails the build at
// the source row.

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "catalog/CatalogFields.h"
#include "catalog/IndoorUnit.h"
#include "db/DbTextFormat.h"
#include "db/Factory.h"
#include "db/FieldRegistry.h"
#include "tools/catalog-gen/CatalogBuild.h"

namespace {

namespace fs = std::filesystem;

// Two indoor units, each with its documentation row.
const std::map<std::string, std::string> kTwoUnits = {
    {"Tbl_IndoorUnit.csv",
     "Fld_Name, Fld_Series, Fld_CapIndex, Fld_HighFan, IND_PIFanMotor\nWMA25, AI, 25, 11, "
     "0.03\nWMA32, AI, 32, 12, 0.04\n"},
    {"Tbl_IndDocumentation.csv", "Fld_Device, Fld_Width\nWMA25, 800\nWMA32, 900\n"},
};

// GoogleTest builds a new fixture for each test, so each test gets its own empty source directory.
class CatalogBuild : public ::testing::Test {
protected:
  // Can be called repeatedly in one test: opening a file for writing truncates it, so a later call
  // with the same names replaces the earlier sources.
  SGenResult Load(std::map<std::string, std::string> files) {
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the loader reads the directory.
    for (const auto& [name, text] : files)
      std::ofstream(fs::path(dir.path().toStdString()) / name) << text;
    SGenResult r = LoadCatalogSources(dir.path().toStdString());
    // The message is evaluated only on failure, so front() is not reached on an empty list. The
    // check does not stop the test, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(r.errors.empty()) << r.errors.front().ToString();
    return r;
  }
  static std::string Errors(const SGenBuildResult& b) {
    std::string s;
    for (const SGenError& e : b.errors) s += e.ToString() + "\n";
    return s;
  }
  // Runs after failed assertions too, so registrations such as those of RegisterCatalogFields do
  // not carry over into the next test.
  void TearDown() override {
    ClearRegisteredClassCreators();
    ClearRegisteredTableFields();
  }

  QTemporaryDir dir;
};

// The reference points into the given catalogue, so edits through it reach the later build. A
// missing table throws and ends the test instead of dereferencing null.
SGenTable& TableOf(SGenCatalog& c, const char* name) {
  SGenTable* t = c.TableByName(name);
  if (!t) throw std::logic_error(name);
  return *t;
}

}  // namespace

TEST_F(CatalogBuild, SoundSourcesGiveTheDatabaseTextPlainAndCompressed) {
  SGenResult r = Load(kTwoUnits);
  const SGenBuildResult b = BuildCatalogDatabase(r.catalog);
  ASSERT_TRUE(b.errors.empty()) << Errors(b);
  EXPECT_FALSE(b.plain.startsWith(kCatalogSignature));
  EXPECT_TRUE(b.packed.startsWith(kCatalogSignature));
  EXPECT_LT(b.packed.size(), b.plain.size());

  // Both read back with the rows and the links between them.
  RegisterCatalogFields();
  const CTFactory f;
  // Both forms are read with the same options, so plain text without the signature must load even
  // with compression switched on.
  for (const QByteArray* data : {&b.plain, &b.packed}) {
    CTDbTextRecordSet store(f, kDbDevice);
    CTDbTextOptions o;
    o.bCompression = true;
    o.szSignature = kCatalogSignature;
    // QBuffer takes a pointer to a non-const array, hence the copy, which is declared first so
    // that it outlives the buffer.
    QByteArray copy = *data;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    ASSERT_EQ(CTDbTextFormat::ReadStream(f, store, &in, o), 0);
    EXPECT_EQ(store.RecordCount(Cls_IndoorUnit::kClassIndex), 2);
    const CTValueList* doc = store.RecordValues(Cls_IndDocumentation::kClassIndex, 2);
    ASSERT_NE(doc, nullptr);
    // A link is stored as a class and an object ID; the second documentation row names WMA32, the
    // second unit, hence ID 2.
    EXPECT_EQ(doc->GetIntegerValue(DeviceDocumentationFld::Device_CLS_REF),
              Cls_IndoorUnit::kClassIndex);
    EXPECT_EQ(doc->GetIntegerValue(DeviceDocumentationFld::Device_OBJ_REF), 2);
  }
}

TEST_F(CatalogBuild, FailsAtTheRowItCannotStore) {
  struct Case {
    const char* name;
    std::function<void(SGenCatalog&)> breakIt;  // after the sources resolved
    const char* expected;
  };
  const Case cases[] = {
      {"reference to nothing",
       [](SGenCatalog& c) {
         SGenTable& t = TableOf(c, "Tbl_IndDocumentation");
         t.rows[1].values[DeviceDocumentationFld::Device_OBJ_REF].intValue = 99;
       },
       "Tbl_IndDocumentation.csv:3:1: Tbl_IndDocumentation ID 2: Fld_Device refers to WMA32, which "
       "is not stored"},
      {"second referrer through a one-to-one link",
       [](SGenCatalog& c) {
         SGenTable& t = TableOf(c, "Tbl_IndDocumentation");
         t.rows[1].values[DeviceDocumentationFld::Device_OBJ_REF].intValue = 1;
       },
       "Tbl_IndDocumentation.csv:3:1: Tbl_IndDocumentation ID 2: Fld_Device refers to WMA32, which "
       "is referred to "
       "through this one-to-one link already at Tbl_IndDocumentation.csv:2:1"},
      {"duplicate ID", [](SGenCatalog& c) { TableOf(c, "Tbl_IndoorUnit").rows[1].id = 1; },
       "Tbl_IndoorUnit.csv:3: Tbl_IndoorUnit WMA32 is refused by the database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reloading gives each case an unaltered catalogue.
    SGenResult r = Load(kTwoUnits);
    c.breakIt(r.catalog);
    const SGenBuildResult b = BuildCatalogDatabase(r.catalog);
    // A substring search lets a case pass when its change causes further errors as well.
    EXPECT_NE(Errors(b).find(c.expected), std::string::npos) << Errors(b);
    EXPECT_TRUE(b.plain.isEmpty() && b.packed.isEmpty());
  }
}

TEST_F(CatalogBuild, FailsAtTheRowWhoseCheckFails) {
  // The indoor units require a name; the row is keyed, so the sources resolve.
  SGenResult r = Load({
      {"Tbl_IndoorUnit.csv",
       "Key, Fld_Name, Fld_Series, Fld_CapIndex, Fld_HighFan, IND_PIFanMotor\nK1, WMA25, AI, 25, "
       "11, 0.03\nK2, \"\", AI, 32, 12, 0.04\n"},
      {"Tbl_IndDocumentation.csv", "Fld_Device\nK1\nK2\n"},
  });
  const SGenBuildResult b = BuildCatalogDatabase(r.catalog);
  // The exact comparison also proves that the documentation row referring to K2 adds no error of
  // its own.
  EXPECT_EQ(Errors(b),
            "Tbl_IndoorUnit.csv:3: Tbl_IndoorUnit K2 fails ChkName [message 5012 (Name)]\n");
}
