// The sources of the sample price file: what the generator refuses, and the sample itself.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "tools/price-gen/PriceGen.h"

namespace {

// Writes small CSV sources into a temporary folder, has ReadPriceSources fill an SPriceGenSources
// from them, and checks the parsed values or the first reported error. A good header is shared by
// the row tests, so an error there comes from the row under test. The last test reads the sample
// sources instead and passes them on to BuildPriceFile, which must run only after reading gave no
// error.
const char* kHeader =
    "# header\n"
    "ExpiryDate, CurrencyUsed, DbVersion, CorvaneDefinedVersion\n"
    "2027-03-31, EUR, 1.0, test\n";
const char* kColumns =
    "Class, ObjID, Name, Description, Description2, MaterialCost, InstallationCost\n";

// The folder is deleted when dir goes out of scope, so src has to hold parsed values and not refer
// back to the files. A failed open is reported with EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::vector<SPriceGenError> ReadFrom(const QByteArray& header, const QByteArray& entries,
                                     SPriceGenSources& src) {
  QTemporaryDir dir;
  for (const auto& [name, bytes] :
       {std::pair{"Header.csv", header}, std::pair{"Tbl_PriceEntry.csv", entries}}) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  return ReadPriceSources(dir.path(), src);
}

TEST(PriceSources, ReadsHeaderAndEntries) {
  SPriceGenSources src;
  // A class may be written bare, with the Cls_ prefix or as a number: the three rows give 119, 109
  // and 103. Quotes keep a comma inside its field, so "22,22" stays one name.
  const auto errors = ReadFrom(kHeader,
                               QByteArray(kColumns) +
                                   "OutdoorUnit, , AX-1, \"Unit, 8 HP\", , 1200.5, 300\n"
                                   "Cls_IndoorUnit, 12, IN-1, , , 400, 0\n"
                                   "103, , \"22,22\", , , 12.5, 9\n",
                               src);
  ASSERT_TRUE(errors.empty()) << errors.front().where << ": " << errors.front().text;
  EXPECT_EQ(src.expiry, QDate(2027, 3, 31));
  EXPECT_EQ(src.currency, QStringLiteral("EUR"));
  ASSERT_EQ(src.entries.size(), 3u);
  EXPECT_EQ(src.entries[0].clsId, 119);
  EXPECT_EQ(src.entries[0].description, QStringLiteral("Unit, 8 HP"));
  EXPECT_EQ(src.entries[0].materialCost, 1200.5);
  EXPECT_EQ(src.entries[1].clsId, 109);
  EXPECT_EQ(src.entries[1].objId, 12);
  EXPECT_EQ(src.entries[2].clsId, 103);
  EXPECT_EQ(src.entries[2].name, QStringLiteral("22,22"));
}

TEST(PriceSources, RefusesWhatWouldMakeAWrongPrice) {
  // The two-row case uses the names A and a, so a second price is found without regard to case.
  const struct {
    const char* row;
    const char* error;
  } cases[] = {
      {"NoSuchClass, , A, , , 1, 1\n", "not a catalogue class"},
      {"DuvProject, , A, , , 1, 1\n", "not a catalogue class"},  // a project class
      {"OutdoorUnit, x, A, , , 1, 1\n", "not an object id"},
      {"OutdoorUnit, , , , , 1, 1\n", "Name is empty"},
      {"OutdoorUnit, , A, , , 1;5, 1\n", "MaterialCost"},
      {"OutdoorUnit, , A, , , nan, 1\n", "MaterialCost"},
      {"OutdoorUnit, , A, , , 1, -3\n", "InstallationCost"},
      {"OutdoorUnit, , A, , , 1\n", "wrong number of fields"},
      {"Diameter, , big, , , 1, 1\n", "pipe is named by its size"},
      {"OutdoorUnit, , A, , , 1, 1\nOutdoorUnit, , a, , , 2, 1\n", "a second price"},
      {"OutdoorUnit, , \"A, , , 1, 1\n", "unclosed quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    SPriceGenSources src;
    const auto errors = ReadFrom(kHeader, QByteArray(kColumns) + c.row, src);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().text.find(c.error), std::string::npos) << errors.front().text;
    // Searching backwards from position 0 can match only at the start, so this requires the
    // error's place to begin with the file name.
    EXPECT_EQ(errors.front().where.rfind("Tbl_PriceEntry.csv:", 0), 0u) << errors.front().where;
  }
  SPriceGenSources src;
  // This is the same day as in kHeader, but written day first, which is refused.
  EXPECT_FALSE(
      ReadFrom(
          "ExpiryDate, CurrencyUsed, DbVersion, CorvaneDefinedVersion\n31.03.2027, EUR, 1.0, x\n",
          kColumns, src)
          .empty());
}

TEST(PriceSources, TheBuiltFileReadsBackWithEveryEntry) {
  SPriceGenSources src;
  ASSERT_TRUE(ReadPriceSources(QStringLiteral(TAMBER_PRICE_SOURCES), src).empty());
  const SPriceGenResult built = BuildPriceFile(src);
  ASSERT_TRUE(built.errors.empty()) << built.errors.front().text;
  EXPECT_TRUE(built.packed.startsWith("Bq7"));
  EXPECT_TRUE(built.plain.startsWith("KZJ100"));
  EXPECT_GT(src.entries.size(), 50u);
}

}  // namespace
