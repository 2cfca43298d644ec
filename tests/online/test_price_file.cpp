// The price file: loading, validity, look-ups and what a bad file leaves behind.

#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "online/PriceFile.h"
#include "online/PriceLookup.h"
#include "tests/db/CommaLocale.h"
#include "tests/online/PriceTestSupport.h"

using namespace pricetest;

namespace {

// Each test gets its own PriceDb, so a file loaded by one test does not reach the next. Tests that
// do not move the clock run 100 days before the fixture expires, clear of both the expiry and the
// hint before it.
class PriceFileTest : public ::testing::Test {
protected:
  // A failed ASSERT here keeps the test body from running, so a missing connection or fixture
  // shows up as itself and not as a row of wrong prices. The fixture path is relative to the
  // working directory, which must therefore hold data/prices.kpz.
  void SetUp() override {
    ASSERT_TRUE(db.connected);
    ASSERT_TRUE(QFileInfo::exists(FixturePath())) << FixturePath().toStdString();
  }
  // Constructed before SetUp and destroyed after the test. Its destructor unloads the price file,
  // takes the clock back and restores the engine's earlier file format and compression settings.
  PriceDb db;
};

// --- Loading ---------------------------------------------------------------------------------

TEST_F(PriceFileTest, LoadsTheHeaderAndEveryEntryOfTheChosenFile) {
  Cls_PriceAndPrefsFile* h = db.Load(FixturePath());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, Cls_PriceAndPrefsFile::UniqueInstance());
  // The header keeps the expiry as a day number, 46477 in the fixture. The cast suits this file,
  // but a damaged file can hold a value that is no number at all.
  EXPECT_EQ(DateOfDayNumber(static_cast<int>(h->GetExpiryDate())), kFixtureExpiry);
  EXPECT_EQ(h->GetCurrencyUsed(), QStringLiteral("EUR"));
  EXPECT_EQ(h->GetDbVersion(), QStringLiteral("1.0"));
  EXPECT_EQ(h->GetCorvaneDefinedVersion(), QStringLiteral("fixture 1"));
  // The load date comes from the clock that PriceDb set, not from the machine's, so the expected
  // day is the same whenever the test runs.
  EXPECT_EQ(h->GetLoadDate(), DayNumber(kFixtureExpiry.addDays(-100)));
  EXPECT_EQ(h->GetChecksum(), Cls_PriceAndPrefsFile::CalcFileChecksum(FixturePath()));
  EXPECT_NE(h->GetChecksum(), 0);
  ASSERT_EQ(h->AllPriceEntries()->Count(), 9);
  EXPECT_EQ(h->AllPriceEntries(), h->AllPriceEntries());  // read once, then kept
}

// Two separate causes give the same null result. The first half has a factory but no chosen file,
// and so needs settings without one at the start; the second half has a chosen file but no default
// factory.
TEST_F(PriceFileTest, NothingIsLoadedWithoutAChosenFileOrAConnectedFactory) {
  EXPECT_EQ(Cls_PriceAndPrefsFile::LoadFile(kKey, false), nullptr);
  EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance(), nullptr);
  EXPECT_FALSE(LookUpPrice(119, 0, QStringLiteral("ABC")));

  Cls_PriceAndPrefsFile::SetFileName(kKey, false, FixturePath());
  CTDbObject::SetDefaultFactory(nullptr);
  EXPECT_EQ(Cls_PriceAndPrefsFile::LoadFile(kKey, false), nullptr);
  // Put back before the fixture ends, because PriceDb's destructor unloads the price file while
  // the default factory is still expected to be in place.
  CTDbObject::SetDefaultFactory(db.factory.get());
}

// Here the loaded file goes away through the factory, without a call of UnloadFile. Pointers
// obtained from Load must not be used after the price database is disconnected.
TEST_F(PriceFileTest, DisconnectingThePriceDatabaseReleasesTheLoadedFile) {
  ASSERT_NE(db.Load(FixturePath()), nullptr);
  db.factory->DisconnectDatabase(kDbPricing);
  EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance(), nullptr);
  EXPECT_FALSE(LookUpPrice(119, 0, QStringLiteral("ABC")));
}

TEST_F(PriceFileTest, AQuoteOutlivesTheFileItCameFrom) {
  ASSERT_NE(db.Load(FixturePath()), nullptr);
  const std::optional<CTPriceQuote> q = LookUpPrice(119, 57, QStringLiteral("ABC"));
  // Unloading comes before the first read of the quote. If the quote merely pointed into the
  // loaded entry, the checks below would read data that is gone; it has to carry its own copies of
  // costs and texts.
  Cls_PriceAndPrefsFile::UnloadFile();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->nMaterialCost, 157);
  EXPECT_EQ(q->nInstallationCost, 15.7);
  EXPECT_EQ(q->szCurrency, QStringLiteral("EUR"));
  EXPECT_EQ(q->szDescription, QStringLiteral("ABC object 57"));
  EXPECT_EQ(q->nRefObjID, 57);
  // The same search that succeeded above now finds nothing, which shows that the file really was
  // unloaded and the quote did not simply read from it.
  EXPECT_FALSE(LookUpPrice(119, 57, QStringLiteral("ABC")));
}

// --- Look-ups ---------------------------------------------------------------------------------

struct SLookUp {
  // Printed by SCOPED_TRACE when a case fails, since all cases share the same source lines.
  const char* what;
  // In a search, obj 0 means that no particular object is asked for; in an entry, object 0 means
  // that the price holds for every object of the class.
  int cls, obj;
  const char* name;
  // True compares the names as numbers, so that a decimal comma and a decimal point match; false
  // compares them as text, apart from case.
  bool isNumber;
  double expected;  // material cost; NAN: no price
};

// An entry with exactly the wanted object ends the search at once; otherwise the last entry for
// every object is taken. "DUP" has two such entries, costing 1 and 2: object 5 matches neither
// exactly and gets the later, 2, while object 0 equals the first entry's object and gets 1. A
// search with object 0 also accepts an entry for a single object, as "WMA25" shows.
TEST_F(PriceFileTest, LookUpRules) {
  ASSERT_NE(db.Load(FixturePath()), nullptr);
  const SLookUp cases[] = {
      {"exact object wins over the entry for every object", 119, 57, "ABC", false, 157},
      {"another object takes the entry for every object", 119, 12, "ABC", false, 100},
      {"object 0 takes the first entry with object 0 at once", 119, 0, "ABC", false, 100},
      {"names ignore case", 119, 12, "abc", false, 100},
      {"the later of two entries for every object wins", 119, 5, "DUP", false, 2},
      {"... but object 0 matches the first exactly", 119, 0, "dup", false, 1},
      {"the class separates equal names", 109, 5, "ABC", false, 300},
      {"an entry for one object only", 109, 12, "WMA25", false, 425},
      {"... is not another object's price", 109, 13, "WMA25", false, NAN},
      {"... yet a search without object takes it", 109, 0, "WMA25", false, 425},
      {"a missing name", 119, 0, "XYZ", false, NAN},
      {"a missing class", 76, 0, "ABC", false, NAN},
      {"an empty name matches every name", 119, 0, "", false, 100},
      {"a size with ',' finds the entry with '.'", 103, 0, "22,2", true, 14.25},
      {"an entry with ',' is found by '.'", 103, 0, "15.88", true, 10.5},
      {"without the number rule ',' stays", 103, 0, "22,2", false, NAN},
  };
  for (const SLookUp& c : cases) {
    SCOPED_TRACE(c.what);
    Cls_PriceEntry* e =
        Cls_PriceAndPrefsFile::SearchPrice(c.cls, c.obj, QString::fromUtf8(c.name), c.isNumber);
    // NAN is unequal even to itself, so the marker for "no price" can be recognised only with
    // isnan, not with a comparison.
    if (std::isnan(c.expected)) {
      EXPECT_EQ(e, nullptr);
    } else {
      // Guards the dereference below. A failure leaves the whole test, so the remaining cases are
      // not run.
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->GetMaterialCost(), c.expected);
    }
  }
}

// The device is built by hand from class, ID and name. ID 57 has an entry of its own and costs
// 157; ID 58 has none and falls back to the entry for every object, 100. The lower-case name shows
// that case is ignored on this path too.
TEST_F(PriceFileTest, ADeviceIsLookedUpByItsClassIdAndName) {
  ASSERT_NE(db.Load(FixturePath()), nullptr);
  std::unique_ptr<CTDbObject> unit = db.factory->CreateObject(119, 0);
  ASSERT_NE(unit, nullptr);
  unit->SetID(57);
  unit->SetName(QStringLiteral("abc"));
  std::optional<CTPriceQuote> q = LookUpPrice(unit.get());
  ASSERT_TRUE(q);
  EXPECT_EQ(q->nMaterialCost, 157);
  unit->SetID(58);
  q = LookUpPrice(unit.get());
  ASSERT_TRUE(q);
  EXPECT_EQ(q->nMaterialCost, 100);
  // A null device is an allowed argument and gives no quote.
  EXPECT_FALSE(LookUpPrice(nullptr));
}

TEST_F(PriceFileTest, PipeSizesAreNamedWithFifteenSignificantDigitsWhateverTheLocale) {
  ASSERT_NE(db.Load(FixturePath()), nullptr);
  // Kept as a lambda so that the same checks run under both locales. The ASSERT inside leaves only
  // the lambda, not the test.
  auto check = [] {
    EXPECT_EQ(PipePriceName(22.2), QStringLiteral("22.2"));
    // 0.5 * 25.4 is half an inch in millimetres; the name must come out as "12.7" to meet the
    // entry of that size.
    EXPECT_EQ(PipePriceName(0.5 * 25.4), QStringLiteral("12.7"));
    EXPECT_EQ(PipePriceName(0.1 + 0.2), QStringLiteral("0.3"));  // binary noise beyond 15 digits
    EXPECT_EQ(PipePriceName(22.0), QStringLiteral("22"));
    EXPECT_EQ(PipePriceName(15.875), QStringLiteral("15.875"));
    // The fixture writes 15.88 with a comma, so this size is found only if the pipe look-up
    // applies the number rule of SearchPrice.
    for (const auto& [size, price] :
         {std::pair{22.2, 14.25}, std::pair{15.88, 10.5}, std::pair{12.7, 8.4}}) {
      const std::optional<CTPriceQuote> q = LookUpPipePrice(size);
      ASSERT_TRUE(q) << size;
      EXPECT_EQ(q->nMaterialCost, price);
    }
    EXPECT_FALSE(LookUpPipePrice(6.35));
    // A size that is no number must end as "no price" and not match some entry by accident.
    EXPECT_FALSE(LookUpPipePrice(NAN));
  };
  check();
  dbtest::CommaLocale comma;
  // The first check has already run at this point, so a machine without such a locale misses only
  // the second one.
  if (!comma.active()) GTEST_SKIP() << "no locale with ',' as decimal separator";
  check();
}

// The list form, on entries that a file could not hold as they are.
TEST_F(PriceFileTest, OnlyTheFirstCommaReadsAsAPointAndDamagedCostsAreNeverUsed) {
  ObjectList entries;
  // The object ID is left unset, so these entries serve as prices for every object: the searches
  // for object 3 below reach them.
  auto add = [&](int cls, const char* name, double material, double installation) {
    auto* e = new Cls_PriceEntry();
    e->SetRefClsID(cls);
    e->SetName(QString::fromUtf8(name));
    e->SetMaterialCost(material);
    e->SetInstallationCost(installation);
    // The list holds the raw pointers until ClearAndDestroy at the end of the test; the pointer
    // returned is only for comparing.
    entries.Add(e);
    return e;
  };
  Cls_PriceEntry* commas = add(103, "1,234,5", 1, 0);
  Cls_PriceEntry* points = add(103, "1.234.5", 2, 0);
  // The order matters: the sound entry stands before the damaged one of the same name, so the rule
  // that the later entry wins would pick the damaged one if its cost were not examined.
  Cls_PriceEntry* sound = add(119, "X", 10, 1);
  add(119, "X", NAN, 1);
  // The material cost is sound here and only the installation cost is infinite; one bad cost is
  // enough to rule out the entry.
  add(119, "Y", 5, INFINITY);

  // "1,234,5" reads as "1.234,5" on both sides, "1.234,5" as "1.234.5".
  EXPECT_EQ(Cls_PriceEntry::SearchPrice(&entries, 103, 0, QStringLiteral("1,234,5"), true), commas);
  EXPECT_EQ(Cls_PriceEntry::SearchPrice(&entries, 103, 0, QStringLiteral("1.234,5"), true), points);
  // Without the number rule the text is compared as it stands, and neither "1,234,5" nor "1.234.5"
  // equals "1.234,5".
  EXPECT_EQ(Cls_PriceEntry::SearchPrice(&entries, 103, 0, QStringLiteral("1.234,5"), false),
            nullptr);
  // The later entry for every object would win, but its cost is no number.
  EXPECT_EQ(Cls_PriceEntry::SearchPrice(&entries, 119, 3, QStringLiteral("X"), false), sound);
  EXPECT_EQ(Cls_PriceEntry::SearchPrice(&entries, 119, 3, QStringLiteral("Y"), false), nullptr);
  EXPECT_EQ(Cls_PriceEntry::SearchPrice(nullptr, 119, 3, QStringLiteral("X"), false), nullptr);
  // Frees the entries made by add. The checks above are EXPECTs, which carry on after a failure,
  // so this line is still reached.
  entries.ClearAndDestroy();
}

// --- Validity ---------------------------------------------------------------------------------

struct SExpiry {
  const char* what;
  // Negative values are days after the expiry.
  int daysBeforeExpiry;  // the day of loading
  bool expired;
  // The message number expected from CheckLoadedPriceFile, 0 for no message.
  int notice;
  // A null pointer means that the parameters are not compared, not that they must be empty.
  const char* daysParam;
};

// The hint begins at 30 days left, both ends included: with expiry day 46477, loading on day 46446
// leaves 31 days and says nothing, 46447 leaves 30 and gives the hint, 46477 leaves 0 and is still
// valid, and 46478 is expired.
TEST_F(PriceFileTest, ExpiryAndTheHintBeforeIt) {
  const SExpiry cases[] = {
      {"31 days before: nothing to say", 31, false, 0, nullptr},
      {"30 days before: the hint", 30, false, kMsgPriceFileExpiresSoon, "30"},
      {"the day before", 1, false, kMsgPriceFileExpiresSoon, "1"},
      {"the expiry day itself is still valid", 0, false, kMsgPriceFileExpiresSoon, "0"},
      {"the day after: expired", -1, true, kMsgPriceFileExpired, nullptr},
      {"long after", -400, true, kMsgPriceFileExpired, nullptr},
  };
  for (const SExpiry& c : cases) {
    SCOPED_TRACE(c.what);
    // The clock has to be set before the load, because the day of loading is what the expiry is
    // measured against.
    db.SetToday(kFixtureExpiry.addDays(-c.daysBeforeExpiry));
    Cls_PriceAndPrefsFile* h = db.Load(FixturePath());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Expired(), c.expired);
    if (!c.expired) {
      EXPECT_EQ(h->DaysLeft(), c.daysBeforeExpiry);
    }
    // An expired file gives no price, whether or not the start-up check has run.
    EXPECT_EQ(LookUpPrice(119, 0, QStringLiteral("ABC")).has_value(), !c.expired);
    EXPECT_EQ(LoadedPriceCurrency(),
              c.expired ? std::nullopt : std::optional<QString>(QStringLiteral("EUR")));

    // Called after the look-ups on purpose: the check unloads an expired file, and a missing price
    // after that would no longer show that the look-up itself refuses expired files.
    const CTPriceFileNotice n = CheckLoadedPriceFile();
    EXPECT_EQ(n.nMsgNr, c.notice);
    EXPECT_EQ(n.bWarning, c.expired);
    if (c.daysParam) {
      EXPECT_EQ(n.params, QStringList{QString::fromUtf8(c.daysParam)});
    }
    EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance() == nullptr, c.expired);
  }
}

// An expired file still loads and returns its header; only the look-ups refuse it. That is why the
// second load is expected to give a non-null pointer and yet no price.
TEST_F(PriceFileTest, TheDayOfLoadingDecidesNotTheDayOfTheLookUp) {
  db.SetToday(kFixtureExpiry);
  ASSERT_NE(db.Load(FixturePath()), nullptr);
  db.SetToday(kFixtureExpiry.addDays(1));  // the program runs past midnight
  EXPECT_TRUE(LookUpPrice(119, 0, QStringLiteral("ABC")));
  ASSERT_NE(Cls_PriceAndPrefsFile::LoadFile(kKey, false), nullptr);  // loaded again: expired
  EXPECT_FALSE(LookUpPrice(119, 0, QStringLiteral("ABC")));
}

// Comparisons with NAN are false, so a plain "expiry before today" would take such a file as
// valid, and positive infinity or 1e300 would seem never to expire. None of these values fits an
// int day number either.
TEST_F(PriceFileTest, AnExpiryDateThatIsNoNumberCountsAsExpired) {
  QByteArray text = ReadAll(FixturePath());
  // QByteArray::replace leaves the text unchanged when it finds nothing, so the sought field must
  // be known to be there.
  ASSERT_TRUE(text.contains(" 7 46477 "));
  for (const char* bad : {" 7 NAN ", " 7 INF ", " 7 -INF ", " 7 1e300 "}) {
    SCOPED_TRACE(bad);
    // The replacement works on a copy, so each round starts from the undamaged text.
    Cls_PriceAndPrefsFile* h =
        db.Load(db.Write(QStringLiteral("nan.kpz"), QByteArray(text).replace(" 7 46477 ", bad)));
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->Expired());
    EXPECT_FALSE(LookUpPrice(119, 0, QStringLiteral("ABC")));
  }
}

// --- Bad files --------------------------------------------------------------------------------

TEST_F(PriceFileTest, BadFilesLoadAsNoPriceFileAndLeaveNoPriceBehind) {
  const QByteArray text = ReadAll(FixturePath());
  const QByteArray packed = ReadAll(QStringLiteral(TAMBER_SAMPLE_PRICES));
  ASSERT_FALSE(text.isEmpty());
  ASSERT_TRUE(packed.startsWith("Bq7"));
  // A header twice, entries without header, the catalogue of the database tests.
  QByteArray twoHeaders = text;
  // Each text is preceded by its length: 3 for "EUR", 9 for "fixture 1". Whoever changes the
  // fixture's header must change this literal too, or the replacements below find nothing.
  const QByteArray header =
      "2 236 2 0 2 1 2 1\r\n2 1 7 46477 10 3 EUR 10 3 1.0 10 9 fixture 1 \r\n";
  twoHeaders.replace(header,
                     "2 236 2 0 2 2 2 2\r\n2 1 7 46477 10 3 EUR 10 3 1.0 10 9 fixture 1 \r\n"
                     "2 2 7 46477 10 3 USD 10 3 1.0 10 9 fixture 2 \r\n");
  // Proves that the header was found and replaced; otherwise the case would run on the intact
  // fixture.
  ASSERT_NE(twoHeaders, text);
  QByteArray noHeader = text;
  noHeader.replace(header, "");
  ASSERT_NE(noHeader, text);
  QByteArray badLength = text;
  // The name "ABC" has length 3; claiming 30 makes the reader take the following fields as part of
  // the name.
  badLength.replace("10 3 ABC 10 13 ABC object 57", "10 30 ABC 10 13 ABC object 57");
  const struct {
    const char* what;
    QByteArray bytes;
    EPriceFileState state;
  } cases[] = {
      {"truncated text", text.left(text.size() / 2), EPriceFileState::NotValid},
      {"truncated before the end of the records", text.left(text.indexOf("2 236 2 0")),
       EPriceFileState::NotValid},
      {"truncated compressed file", packed.left(packed.size() - 8), EPriceFileState::NotValid},
      {"compressed stream cut in half", packed.left(packed.size() / 2), EPriceFileState::NotValid},
      {"a length that runs past its text", badLength, EPriceFileState::NotValid},
      {"garbage", QByteArray("this is no database\n"), EPriceFileState::NotValid},
      {"empty file", QByteArray(), EPriceFileState::NotValid},
      {"two headers", twoHeaders, EPriceFileState::NotValid},
      {"entries without a header", noHeader, EPriceFileState::NotValid},
      {"a database of another kind", ReadAll(QStringLiteral("../db/data/test_catalogue.txt")),
       EPriceFileState::NotValid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(db.Load(FixturePath()), nullptr);  // a good file first: none of it may stay
    // Every case overwrites the same file, so the chosen name stays equal while the contents
    // differ.
    const QString path = db.Write(QStringLiteral("bad.kpz"), c.bytes);
    EXPECT_EQ(db.Load(path), nullptr);
    EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance(), nullptr);
    // Counts the records in the price database directly, since a null instance alone would not
    // reveal entries left behind by a load that failed halfway.
    EXPECT_EQ(db.StoredEntries(), 0);
    EXPECT_FALSE(LookUpPrice(119, 0, QStringLiteral("ABC")));
    EXPECT_FALSE(LookUpPipePrice(22.2));
    EXPECT_FALSE(LoadedPriceCurrency());
    // A refused file must leave the database connected, so that the next round can load the good
    // file again.
    EXPECT_TRUE(db.factory->DatabaseConnected(kDbPricing));
    // Nothing is loaded at this point, so PriceFileState tries the chosen file itself and reports
    // why it cannot be used.
    EXPECT_EQ(PriceFileState(kKey, false), c.state);
    EXPECT_EQ(PriceFileStateText(PriceFileState(kKey, false)),
              QStringLiteral("Not a valid price file"));
  }
}

TEST_F(PriceFileTest, StatesAndTextsOfTheChosenFile) {
  EXPECT_EQ(PriceFileState(kKey, false), EPriceFileState::None);
  EXPECT_EQ(PriceFileStateText(EPriceFileState::None), QString());

  Cls_PriceAndPrefsFile::SetFileName(kKey, false, db.dir.filePath(QStringLiteral("gone.kpz")));
  // LoadFile gives null for a missing file just as for a damaged one; PriceFileState is what tells
  // them apart.
  EXPECT_EQ(Cls_PriceAndPrefsFile::LoadFile(kKey, false), nullptr);
  EXPECT_EQ(PriceFileState(kKey, false), EPriceFileState::FileNotFound);
  EXPECT_EQ(PriceFileStateText(EPriceFileState::FileNotFound), QStringLiteral("File not found"));

  Cls_PriceAndPrefsFile::SetFileName(kKey, false, FixturePath());
  EXPECT_EQ(PriceFileState(kKey, false), EPriceFileState::Valid);  // loaded on the way
  EXPECT_NE(Cls_PriceAndPrefsFile::UniqueInstance(), nullptr);
  EXPECT_EQ(PriceFileStateText(EPriceFileState::Valid), QString());

  db.SetToday(kFixtureExpiry.addDays(1));
  // Moving the clock is not enough: the instance loaded earlier keeps its day of loading and would
  // still count as valid. Unloading makes PriceFileState load the file again on the new day.
  Cls_PriceAndPrefsFile::UnloadFile();
  EXPECT_EQ(PriceFileState(kKey, false), EPriceFileState::Expired);
  // PriceFileState does not leave the expired file loaded, in contrast to the valid one above.
  EXPECT_EQ(Cls_PriceAndPrefsFile::UniqueInstance(), nullptr);
  EXPECT_EQ(PriceFileStateText(EPriceFileState::Expired), QStringLiteral("Price file expired"));
}

// --- Settings ---------------------------------------------------------------------------------

TEST_F(PriceFileTest, TheChosenFileAndItsChecksumInTheSettings) {
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetFileName(kKey, false), QString());
  // 0 stands for "no checksum": nothing chosen, a file that does not exist, or no name at all.
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetCurrentChecksum(kKey, false), 0);
  EXPECT_EQ(Cls_PriceAndPrefsFile::CalcFileChecksum(db.dir.filePath(QStringLiteral("none.kpz"))),
            0);
  EXPECT_EQ(Cls_PriceAndPrefsFile::CalcFileChecksum(QString()), 0);

  const QString path = db.Write(QStringLiteral("a.kpz"), ReadAll(FixturePath()));
  Cls_PriceAndPrefsFile::SetFileName(kKey, false, path);
  {
    // "Software\Corvane" is the organisation's top group.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"));
    EXPECT_EQ(s.value(QStringLiteral("PPFileName")).toString(), path);
  }
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetFileName(kKey, false), path);
  // Nothing here stored a checksum explicitly; SetFileName computes it and stores it along with
  // the name.
  const qint64 sum = Cls_PriceAndPrefsFile::GetCurrentChecksum(kKey, false);
  EXPECT_EQ(sum, Cls_PriceAndPrefsFile::CalcFileChecksum(path));
  EXPECT_GT(sum, QFileInfo(path).size());
  // Another size gives another number.
  db.Write(QStringLiteral("a.kpz"), ReadAll(FixturePath()) + "\n");
  EXPECT_NE(Cls_PriceAndPrefsFile::CalcFileChecksum(path), sum);
  // All users: another scope, the user's value untouched.
  Cls_PriceAndPrefsFile::SetFileName(kKey, true, FixturePath());
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetFileName(kKey, true), FixturePath());
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetFileName(kKey, false), path);
  // Clearing the choice.
  Cls_PriceAndPrefsFile::SetFileName(kKey, false, QString());
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetFileName(kKey, false), QString());
  // Clearing the name resets the stored checksum as well, so no number of the former file remains.
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetCurrentChecksum(kKey, false), 0);
}

TEST_F(PriceFileTest, TheStoredChecksumIsNeverTrusted) {
  Cls_PriceAndPrefsFile::SetFileName(kKey, false, FixturePath());
  // A checksum that does not fit the file does not stop it from loading ...
  Cls_PriceAndPrefsFile::SetCurrentChecksum(kKey, false, 12345);
  ASSERT_NE(Cls_PriceAndPrefsFile::LoadFile(kKey, false), nullptr);
  // ... and one that fits does not make a damaged file good.
  const QString path = db.Write(QStringLiteral("cut.kpz"), ReadAll(FixturePath()).left(400));
  Cls_PriceAndPrefsFile::SetFileName(kKey, false, path);
  // SetFileName has computed this checksum from the cut file itself, so it fits; the load below
  // must fail on the contents alone.
  EXPECT_EQ(Cls_PriceAndPrefsFile::GetCurrentChecksum(kKey, false),
            Cls_PriceAndPrefsFile::CalcFileChecksum(path));
  EXPECT_EQ(Cls_PriceAndPrefsFile::LoadFile(kKey, false), nullptr);
}

// --- The sample price file -------------------------------------------------------------------

TEST_F(PriceFileTest, TheSamplePriceFileLoadsCompressedAndPricesItsItems) {
  // A fixed day keeps the sample file from expiring as real time passes; it must be set before the
  // load.
  db.SetToday(QDate(2026, 12, 19));
  Cls_PriceAndPrefsFile* h = db.Load(QStringLiteral(TAMBER_SAMPLE_PRICES));
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->Expired());
  EXPECT_EQ(h->GetCurrencyUsed(), QStringLiteral("EUR"));
  // A lower bound instead of an exact count, so the sample may gain entries without breaking the
  // test.
  EXPECT_GT(h->AllPriceEntries()->Count(), 50);
  const std::optional<CTPriceQuote> pipe = LookUpPipePrice(22.22);
  ASSERT_TRUE(pipe);
  EXPECT_GT(pipe->nMaterialCost, 0);
  EXPECT_FALSE(LookUpPipePrice(31.75));  // cannot be supplied: no price
}

}  // namespace
