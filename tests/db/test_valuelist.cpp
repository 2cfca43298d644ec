/*
 * Checks how a CTValueList, the values of one record over a list of field descriptions, is written
 * as a text line, read back, converted and copied. A line is a run of tokens, each a type number
 * followed by a value, and strings, bytes and GUIDs also carry a length. Reading takes two field
 * lists: the file's list says which field each token belongs to, the list's own says what type it
 * must become. The first field is the object ID, and a line whose ID is below 1 is refused, so
 * tests set it before a round trip.
 */
#include <gtest/gtest.h>

#include "CommaLocale.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "db/FileIO.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace {

// A field list with one field of every type; the list owns its fields.
struct AllTypes {
  ObjectList fields;
  // The tests address slots by these positions, so the order is fixed and a new field can only go
  // at the end.
  AllTypes() {
    fields.Add(CTFieldInfo::CreateInteger("ID", 0).release());                   // 0
    fields.Add(CTFieldInfo::CreateBoolean("B", true).release());                 // 1
    fields.Add(CTFieldInfo::CreateInteger("I", -3).release());                   // 2
    fields.Add(CTFieldInfo::CreateDouble("D", 0.5).release());                   // 3
    // Currency values are whole numbers of ten-thousandths: 25000 stands for 2.5.
    fields.Add(CTFieldInfo::CreateCurrency("C", 25000).release());               // 4
    fields.Add(CTFieldInfo::CreateTDateTime("T", 2.25).release());               // 5
    fields.Add(CTFieldInfo::CreateBinary("X").release());                        // 6
    fields.Add(CTFieldInfo::CreateTGUID("G").release());                         // 7
    fields.Add(CTFieldInfo::CreateUnicodeString("S", "dflt", false).release());  // 8
  }
  ~AllTypes() { fields.ClearAndDestroy(); }
};

// AppendTo adds to what the array already holds, so it starts from an empty one to give exactly
// one line.
QByteArray line(const CTValueList& v) {
  QByteArray out;
  v.AppendTo(out);
  return out;
}

// Reads one line written for `model` into a fresh list on `into` (same fields unless told).
bool readBack(const QByteArray& text, const ObjectList& fileModel, CTValueList& into) {
  // QBuffer works on a non-const array that it does not own, so the text is copied into a local
  // that outlives the buffer and the stream.
  QByteArray data = text;
  QBuffer buf(&data);
  buf.open(QIODevice::ReadOnly);
  CTStreamIO io(&buf);
  return into.ReadFrom(io, &fileModel);
}

// One field of a given type in a file, read into a field of another type.
bool convert(const QByteArray& fileLine, CTFieldInfo* target, CTValueList*& result,
             ObjectList& holder) {
  // Takes the place of the object ID, so the token under test always lands in field 1. holder also
  // takes over target.
  holder.Add(CTFieldInfo::CreateInteger("ID", 0).release());
  holder.Add(target);
  // Created before reading, so it exists even when the line is refused. The caller deletes it in
  // both cases and then destroys the fields in holder.
  result = new CTValueList(&holder);
  // The "2 1 " in front is an integer token that gives the object ID 1. The type of the next token
  // comes from the file line, so it may differ from the target field's type.
  return readBack("2 1 " + fileLine + "\r\n", holder, *result);
}

// Runs f on a stream over text, to test the token readers without a field list. The stream lives
// only as long as the call.
template <class F>
void withTokens(const QByteArray& text, F f) {
  QByteArray data = text;
  QBuffer buf(&data);
  buf.open(QIODevice::ReadOnly);
  CTStreamIO io(&buf);
  f(io);
}

}  // namespace

// A new list fills its slots from the field defaults. Binary and GUID fields are created without
// one and start empty and null.
TEST(ValueList, DefaultsFillTheSlots) {
  AllTypes m;
  CTValueList v(&m.fields);
  EXPECT_EQ(v.Count(), 9);
  EXPECT_TRUE(v.GetBooleanValue(1));
  EXPECT_EQ(v.GetIntegerValue(2), -3);
  EXPECT_EQ(v.GetDoubleValue(3), 0.5);
  EXPECT_EQ(v.GetCurrencyValue(4), 25000);
  EXPECT_EQ(v.GetTDateTimeValue(5), 2.25);
  EXPECT_TRUE(v.GetBinaryBytes(6).isEmpty());
  EXPECT_TRUE(v.GetTGUIDValue(7).isNull());
  EXPECT_EQ(v.GetUnicodeStringValue(8), QStringLiteral("dflt"));
}

TEST(ValueList, TokensOfTheFileFormat) {
  struct Case {
    double value;
    const char* text;
  };
  // Reals are rounded to 15 significant digits before the form is chosen: 999999999999999.9 rounds
  // up to 1E15, which needs 16 digits and so takes an exponent, while 123456789012345 fits and
  // stays plain. At the small end 0.0001 is still plain and 0.00001 becomes 1E-5. Exponents carry
  // no plus sign and no leading zeros.
  for (const Case& c : std::vector<Case>{{0.1, "0.1"},
                                         {1e20, "1E20"},
                                         {0.00001, "1E-5"},
                                         {0.0001, "0.0001"},
                                         {123456789012345.0, "123456789012345"},
                                         {1e15, "1E15"},
                                         {1.5e-7, "1.5E-7"},
                                         {-2.5, "-2.5"},
                                         {0.0, "0"},
                                         {7.0, "7"},
                                         {1.0 / 3.0, "0.333333333333333"},
                                         {999999999999999.9, "1E15"},
                                         {std::numeric_limits<double>::quiet_NaN(), "NAN"},
                                         {std::numeric_limits<double>::infinity(), "INF"},
                                         {-std::numeric_limits<double>::infinity(), "-INF"}})
    EXPECT_EQ(CTValueList::FormatGeneral(c.value), QByteArray(c.text)) << c.text;

  // An escape is a backslash and two hex digits of the byte. The backslash itself must be escaped
  // as 5C, or a text that contains one could not be told from an escape when read.
  EXPECT_EQ(CTValueList::SafeString("a\\b"), QByteArray("a\\5Cb"));
  EXPECT_EQ(CTValueList::SafeString("x\r\ny"), QByteArray("x\\0D\\0Ay"));
  EXPECT_EQ(CTValueList::SafeString("\xC3\xA9"), QByteArray("\xC3\xA9"));  // bytes above 127 stay

  ObjectList m;
  m.Add(CTFieldInfo::CreateInteger("ID", 0).release());
  m.Add(CTFieldInfo::CreateUnicodeString("S", "", false).release());
  m.Add(CTFieldInfo::CreateCurrency("C", 0).release());
  m.Add(CTFieldInfo::CreateTGUID("G").release());
  m.Add(CTFieldInfo::CreateBoolean("B", false).release());
  CTValueList v(&m);
  v.SetIntegerValue(0, 12);
  // Token by token: integer 12, a text of length 0, currency 0, a GUID of 38 characters with its
  // braces, boolean false. The two spaces after "10 0" are the one before the text and the one
  // after it, with nothing between.
  EXPECT_EQ(line(v),
            QByteArray("2 12 10 0  6 0 9 38 {00000000-0000-0000-0000-000000000000} 0 0 \r\n"));
  // The length counts the escaped form: a\b has three characters but is written as a\5Cb, hence 5.
  v.SetUnicodeStringValue(1, QStringLiteral("a\\b"));
  v.SetCurrencyValue(2, 123456);
  v.SetBooleanValue(4, true);
  EXPECT_EQ(line(v),
            QByteArray(
                "2 12 10 5 a\\5Cb 6 12.3456 9 38 {00000000-0000-0000-0000-000000000000} 0 1 \r\n"));
  v.SetUnicodeStringValue(1, QStringLiteral("x\r\ny"));
  // -5000 ten-thousandths are -0.5; trailing zeros are dropped. The text before it has length 8:
  // two plain characters and two escapes of three.
  v.SetCurrencyValue(2, -5000);
  EXPECT_TRUE(line(v).startsWith("2 12 10 8 x\\0D\\0Ay 6 -0.5 "));
  m.ClearAndDestroy();
}

TEST(ValueList, EveryTypeRoundTrips) {
  AllTypes m;
  // The last text begins like an escape. Its backslash is itself escaped on writing, so it must
  // not come back as a carriage return.
  const std::vector<QString> texts = {
      QString(),
      QStringLiteral("plain"),
      QStringLiteral("with \"quotes\" and 'single'"),
      QStringLiteral("tab\tcr\rlf\nnul") + QChar(0) + QStringLiteral("end\\"),
      QStringLiteral("Kälteleistung ≥ 5 kW, 冷房, Ωμέγα, 🙂"),
      QStringLiteral("\\0D not an escape")};
  const std::vector<double> reals = {0.0,       -0.125,
                                     1e-300,    1.7976931348623157e308,
                                     123.456,   1.0 / 3.0,
                                     -1e15,     4.9e-324,
                                     0.1 + 0.2, std::numeric_limits<double>::infinity()};
  // Ten rounds, one for each real; the six texts start again from the first at k = 6.
  for (std::size_t k = 0; k < std::max(texts.size(), reals.size()); ++k) {
    CTValueList v(&m.fields);
    // Starts at 1, because a line with object ID 0 is not read back.
    v.SetIntegerValue(0, static_cast<int>(k) + 1);
    v.SetBooleanValue(1, k % 2);
    v.SetIntegerValue(2, k % 3 == 0 ? std::numeric_limits<std::int32_t>::min() : 2147483647);
    v.SetDoubleValue(3, reals[k % reals.size()]);
    // The largest 64-bit count has 19 digits, more than a double can hold, so it survives only if
    // currency is written and read as an integer count.
    v.SetCurrencyValue(4, k % 2 ? std::numeric_limits<std::int64_t>::max() : -1234567891234LL);
    // A few significant digits only, well within the 15 that are written, so the date can be
    // compared exactly.
    v.SetTDateTimeValue(5, 45291.75 + static_cast<double>(k));
    // The length 6 is given because the data begins with a zero byte, which would otherwise end
    // the literal. The k bytes added behind it vary the length from round to round.
    v.SetBinaryBytes(6,
                     QByteArray("\x00\x01\\\xFF\r\n", 6) + QByteArray(static_cast<int>(k), '\x1F'));
    v.SetTGUIDValue(7, k ? QUuid::createUuid() : QUuid());
    v.SetUnicodeStringValue(8, texts[k % texts.size()]);

    const QByteArray text = line(v);
    CTValueList r(&m.fields);
    // Percent encoding makes control bytes visible in the failure message.
    ASSERT_TRUE(readBack(text, m.fields, r)) << text.toPercentEncoding(" ").constData();
    for (int i : {0, 2}) EXPECT_EQ(r.GetIntegerValue(i), v.GetIntegerValue(i));
    EXPECT_EQ(r.GetBooleanValue(1), v.GetBooleanValue(1));
    // Reals keep 15 significant digits.
    const double d = v.GetDoubleValue(3);
    // A relative tolerance means nothing for infinity, so that value is compared exactly. For 0.0
    // the tolerance is 0, which also demands an exact match.
    if (std::isinf(d))
      EXPECT_EQ(r.GetDoubleValue(3), d);
    else
      EXPECT_NEAR(r.GetDoubleValue(3), d, std::abs(d) * 1e-14) << text.constData();
    EXPECT_EQ(r.GetCurrencyValue(4), v.GetCurrencyValue(4));  // exact
    EXPECT_EQ(r.GetTDateTimeValue(5), v.GetTDateTimeValue(5));
    EXPECT_EQ(r.GetBinaryBytes(6), v.GetBinaryBytes(6));
    EXPECT_EQ(r.GetTGUIDValue(7), v.GetTGUIDValue(7));
    EXPECT_EQ(r.GetUnicodeStringValue(8), v.GetUnicodeStringValue(8));
  }
  // Not-a-number comes back as such (never as -1).
  CTValueList v(&m.fields);
  v.SetIntegerValue(0, 1);
  v.SetDoubleValue(3, std::numeric_limits<double>::quiet_NaN());
  v.SetTDateTimeValue(5, -std::numeric_limits<double>::infinity());
  CTValueList r(&m.fields);
  ASSERT_TRUE(readBack(line(v), m.fields, r));
  // NaN is not equal to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(r.GetDoubleValue(3)));
  EXPECT_EQ(r.GetTDateTimeValue(5), -std::numeric_limits<double>::infinity());
}

TEST(ValueList, ConversionsBetweenFileAndFieldTypes) {
  struct Case {
    const char* file;
    int targetType;
    bool ok;
    double expect;  // the value read (as a double, a currency count or an integer)
  };
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Currency does
  // the same in ten-thousandths: 0.00005 is half a unit and gives 0, 0.00015 is one and a half and
  // gives 2. Integers and booleans do not convert into each other, though a stored boolean of 5
  // reads as true. 1E10 is refused because it does not fit in 32 bits.
  const std::vector<Case> cases = {
      {"2 7", fldCurrency, true, 70000},   {"6 12.3456", fldCurrency, true, 123456},
      {"4 2.5", fldInteger, true, 2},      {"4 3.5", fldInteger, true, 4},
      {"4 -2.5", fldInteger, true, -2},    {"7 7", fldDouble, true, 7},
      {"2 7", fldDouble, true, 7},         {"4 0.00005", fldCurrency, true, 0},
      {"4 0.00015", fldCurrency, true, 2}, {"0 1", fldInteger, false, 0},
      {"0 5", fldBoolean, true, 1},        {"2 1", fldBoolean, false, 0},
      {"10 3 abc", fldInteger, false, 0},  {"4 1E10", fldInteger, false, 0},
      {"3 1", fldInteger, false, 0},       {"11 1", fldInteger, false, 0},
      {"4 NAN", fldInteger, false, 0},
  };
  for (const Case& c : cases) {
    ObjectList holder;
    CTFieldInfo* f = nullptr;
    switch (c.targetType) {
      case fldCurrency:
        f = CTFieldInfo::CreateCurrency("F", 0).release();
        break;
      case fldInteger:
        f = CTFieldInfo::CreateInteger("F", 0).release();
        break;
      case fldDouble:
        f = CTFieldInfo::CreateDouble("F", 0).release();
        break;
      default:
        f = CTFieldInfo::CreateBoolean("F", false).release();
        break;
    }
    // Filled by convert, also for the refused cases, so the delete below applies to each case.
    CTValueList* r = nullptr;
    EXPECT_EQ(convert(c.file, f, r, holder), c.ok) << c.file;
    if (c.ok) {
      // Brings the four target types to one double for the comparison; the expected values are
      // small enough to be exact.
      double got = c.targetType == fldCurrency  ? static_cast<double>(r->GetCurrencyValue(1))
                   : c.targetType == fldDouble  ? r->GetDoubleValue(1)
                   : c.targetType == fldBoolean ? (r->GetBooleanValue(1) ? 1.0 : 0.0)
                                                : r->GetIntegerValue(1);
      EXPECT_EQ(got, c.expect) << c.file;
    }
    delete r;
    holder.ClearAndDestroy();
  }

  // Older 8-bit strings: converted to UTF-8 for a text field, kept as bytes for a binary one.
  for (bool binary : {false, true}) {
    ObjectList holder;
    CTValueList* r = nullptr;
    CTFieldInfo* f = binary ? CTFieldInfo::CreateBinary("F").release()
                            : CTFieldInfo::CreateUnicodeString("F", "", false).release();
    // Six bytes in the Windows-1252 code page. The last one tells it from Latin-1: 0x80 is the
    // euro sign here but a control character there.
    ASSERT_TRUE(convert("5 6 K\xE4lte\x80", f, r, holder));
    if (binary)
      EXPECT_EQ(r->GetBinaryBytes(1), QByteArray("K\xE4lte\x80"));
    else
      EXPECT_EQ(r->GetUnicodeStringValue(1), QStringLiteral("Kälte€"));
    delete r;
    holder.ClearAndDestroy();
  }
  // A GUID text that does not parse gives the zero GUID.
  ObjectList holder;
  CTValueList* r = nullptr;
  // Unlike a malformed number, which makes the whole line fail, a bad GUID text still lets the
  // line be read.
  ASSERT_TRUE(convert("9 5 hello", CTFieldInfo::CreateTGUID("G").release(), r, holder));
  EXPECT_TRUE(r->GetTGUIDValue(1).isNull());
  delete r;
  holder.ClearAndDestroy();
}

TEST(ValueList, SchemaEvolutionWhileReading) {
  AllTypes m;
  // The file has an unknown field (nullptr) between known ones, in another order, and lacks
  // several current fields.
  ObjectList fileModel;
  // The fields are borrowed from m, whose destructor frees them. So fileModel must not be cleared
  // with ClearAndDestroy, which would free them twice.
  fileModel.Add(m.fields.Items(0));
  fileModel.Add(m.fields.Items(8));
  fileModel.Add(nullptr);
  fileModel.Add(m.fields.Items(2));
  CTValueList r(&m.fields);
  // The tokens follow fileModel: 9 is the ID, "hi" goes to slot 8, 1.5 has no field and is
  // skipped, 42 goes to slot 2.
  ASSERT_TRUE(readBack("2 9 10 2 hi 4 1.5 2 42 \r\n", fileModel, r));
  EXPECT_EQ(r.GetIntegerValue(0), 9);
  EXPECT_EQ(r.GetUnicodeStringValue(8), QStringLiteral("hi"));
  EXPECT_EQ(r.GetIntegerValue(2), 42);
  EXPECT_EQ(r.GetDoubleValue(3), 0.5);  // missing from the file: the default
  EXPECT_TRUE(r.GetBooleanValue(1));
  // A value for an unknown field is consumed but must still be well formed.
  CTValueList r2(&m.fields);
  // x1.5 is not a number. Letting it pass would lose track of where the next token begins.
  EXPECT_FALSE(readBack("2 9 10 2 hi 4 x1.5 2 42 \r\n", fileModel, r2));
}

TEST(ValueList, MalformedInputIsRefused) {
  ObjectList m;
  m.Add(CTFieldInfo::CreateInteger("ID", 0).release());
  m.Add(CTFieldInfo::CreateUnicodeString("S", "", false).release());
  // Some cases catch near misses. The colon is the character right after 9, so a digit test that
  // is off by one would accept it. 4294967297 is 2 to the 32nd plus 1 and would wrap to the valid
  // ID 1, and 2147483648 is one more than the largest 32-bit integer.
  const std::vector<QByteArray> bad = {
      "2 0 10 1 a \r\n",   // object ID below 1
      "2 -4 10 1 a \r\n",  // object ID below 1
      "2 1x 10 1 a \r\n",  // letters are no digits
      "2 1:0 10 1 a \r\n",
      "2 4294967297 10 1 a \r\n",  // beyond 32 bits
      "2 2147483648 10 1 a \r\n",
      "2 1 10 -1 a \r\n",           // negative length
      "2 1 10 2000000000 ab \r\n",  // length beyond the data
      "2 1 10 6 ab",                // data ends inside the text
      "2 1 10 4 a\\G1 \r\n",        // not a hex escape
      "2 1 10",                     // data ends before the value
      "2 1 ",
      "",
      "- 1 10 1 a \r\n",
  };
  for (const QByteArray& text : bad) {
    CTValueList r(&m);
    EXPECT_FALSE(readBack(text, m, r)) << text.constData();
  }
  CTValueList ok(&m);
  // The largest valid ID, and a text of written length 4 that decodes to two characters. The data
  // stops right after it, without a space or line end.
  EXPECT_TRUE(readBack("2 2147483647 10 4 a\\5C", m, ok));  // the last token may end the data
  EXPECT_EQ(ok.GetIntegerValue(0), 2147483647);
  EXPECT_EQ(ok.GetUnicodeStringValue(1), QStringLiteral("a\\"));
  m.ClearAndDestroy();

  // Leading spaces and line ends are skipped, and each call goes on where the last one stopped.
  withTokens("  -2147483648\r\n17 x", [](CTStreamIO& io) {
    std::int32_t n;
    ASSERT_TRUE(CTValueList::ReadAnInt(io, n));
    EXPECT_EQ(n, std::numeric_limits<std::int32_t>::min());
    ASSERT_TRUE(CTValueList::ReadAnInt(io, n));
    EXPECT_EQ(n, 17);
    EXPECT_FALSE(CTValueList::ReadAnInt(io, n));
    EXPECT_FALSE(CTValueList::ReadAnInt(io, n));  // end of data
  });
  // A comma is no decimal separator. A refused token is still consumed: the three calls see 1,5
  // then abc then 1.5. On failure the result is set to -1, so callers must go by the return value,
  // as -1 is also a valid number.
  withTokens("1,5 abc 1.5", [](CTStreamIO& io) {
    double d;
    EXPECT_FALSE(CTValueList::ReadADouble(io, d));
    EXPECT_EQ(d, -1);
    EXPECT_FALSE(CTValueList::ReadADouble(io, d));
    ASSERT_TRUE(CTValueList::ReadADouble(io, d));
    EXPECT_EQ(d, 1.5);
  });
}

TEST(ValueList, CopyValuesRespectsReferencesAndBinaries) {
  // ID, reference pair (class, object), sequence number, binary, text.
  ObjectList m;
  m.Add(CTFieldInfo::CreateInteger("ID", 0).release());
  m.Add(CTFieldInfo::CreateInteger("R_CLS_REF", 0).release());
  m.Add(CTFieldInfo::CreateInteger("R_OBJ_REF", 0).release());
  m.Add(CTFieldInfo::CreateInteger("R_SeqNr", 0).release());
  m.Add(CTFieldInfo::CreateBinary("X").release());
  m.Add(CTFieldInfo::CreateUnicodeString("S", "", false).release());
  CTTableLink link(nullptr, 1, QString(), QString(), QString(), 0, 1, false, false, false, true);
  // Only the class half of the pair is tied to the link, yet a copy without references has to
  // leave out the object half after it as well.
  m.ItemAs<CTFieldInfo>(1)->SetReferenceTo(&link);

  CTValueList from(&m);
  // Gives slot i the value 10 + i, so a value that lands in the wrong slot shows up.
  for (int i = 0; i < 4; ++i) from.SetIntegerValue(i, 10 + i);
  from.SetBinaryBytes(4, "bin");
  from.SetUnicodeStringValue(5, QStringLiteral("txt"));

  CTValueList a(&m);
  // Starts at slot 1 and, with both flags false, leaves out reference pairs and binaries.
  ASSERT_TRUE(a.CopyValues(from, 1, false, false));
  EXPECT_EQ(a.GetIntegerValue(0), 0);  // from index 1: own ID kept
  EXPECT_EQ(a.GetIntegerValue(1), 0);  // reference pair skipped
  EXPECT_EQ(a.GetIntegerValue(2), 0);
  EXPECT_EQ(a.GetIntegerValue(3), 13);  // the sequence number is a plain Integer
  EXPECT_TRUE(a.GetBinaryBytes(4).isEmpty());
  EXPECT_EQ(a.GetUnicodeStringValue(5), QStringLiteral("txt"));

  CTValueList b(&m);
  // Starts at slot 0 with both flags set, so the ID, the reference and the binary are copied too.
  ASSERT_TRUE(b.CopyValues(from, 0, true, true));
  EXPECT_EQ(b.GetIntegerValue(0), 10);
  EXPECT_EQ(b.GetIntegerValue(2), 12);
  EXPECT_EQ(b.GetBinaryBytes(4), QByteArray("bin"));

  // Models that disagree on a type copy nothing.
  ObjectList other;
  other.Add(CTFieldInfo::CreateInteger("ID", 0).release());
  other.Add(CTFieldInfo::CreateDouble("D", 0).release());
  CTValueList o(&other);
  // The types agree at index 0 and differ at index 1. The ID still being 0 afterwards shows that
  // nothing is copied before the mismatch is found.
  EXPECT_FALSE(o.CopyValues(from, 0, true, true));
  EXPECT_EQ(o.GetIntegerValue(0), 0);
  other.ClearAndDestroy();
  m.ClearAndDestroy();
}

// A text is decoded once and kept with its slot: every way of changing the slot's bytes must
// show in the next read, also after the text was read before.
TEST(ValueList, TextReadOnceFollowsEveryChangeOfTheSlot) {
  AllTypes t;
  const int s = 8;
  CTValueList v(&t.fields);
  CTValueList other(&t.fields);
  other.SetIntegerValue(0, 5);  // a file line needs an object ID
  other.SetUnicodeStringValue(s, QStringLiteral("copied \u00e9"));
  struct Case {
    const char* what;
    std::function<void()> change;
    QString expected;
  };
  // The cases share v and run in this order, so each change meets a slot whose earlier text has
  // already been read and kept. Emptying the slot comes before the file line, so the text expected
  // last cannot be left over from the copy.
  const std::vector<Case> cases = {
      {"default", [] {}, QStringLiteral("dflt")},
      {"set as text", [&] { v.SetUnicodeStringValue(s, QStringLiteral("Ind 12")); },
       QStringLiteral("Ind 12")},
      {"set as bytes", [&] { v.SetUtf8Value(s, QByteArray("Ger\xc3\xa4t 3")); },
       QStringLiteral("Ger\u00e4t 3")},
      {"copied", [&] { ASSERT_TRUE(v.CopyValues(other, 1, true, false)); },
       QStringLiteral("copied \u00e9")},
      {"set as binary bytes", [&] { v.SetBinaryBytes(s, QByteArray("raw")); },
       QStringLiteral("raw")},
      {"emptied", [&] { v.SetUnicodeStringValue(s, QString()); }, QString()},
      {"read from a file line", [&] { ASSERT_TRUE(readBack(line(other), t.fields, v)); },
       QStringLiteral("copied \u00e9")},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(v.GetUnicodeStringValue(s), c.expected) << c.what;
    // The first read has to notice the change; the second one must give the same text once it is
    // kept.
    EXPECT_EQ(v.GetUnicodeStringValue(s), c.expected) << c.what << " (read again)";
  }
  // A copy of the whole list reads the same text, and changes apart from the original.
  v.SetUnicodeStringValue(s, QStringLiteral("one"));
  (void)v.GetUnicodeStringValue(s);
  // Copied after v's text was read, so the copy is made while a decoded text is already kept.
  CTValueList copy(v);
  EXPECT_EQ(copy.GetUnicodeStringValue(s), QStringLiteral("one"));
  copy.SetUnicodeStringValue(s, QStringLiteral("two"));
  // Checked after the copy was changed: a kept text shared between the two lists would show "two"
  // here.
  EXPECT_EQ(v.GetUnicodeStringValue(s), QStringLiteral("one"));
  EXPECT_EQ(copy.GetUnicodeStringValue(s), QStringLiteral("two"));
}

// ---------------------------------------------------------------------------------------------
// Numbers must not follow the C library's locale, which Qt sets from the environment.

TEST(ValueList, RealsIgnoreACommaLocale) {
  dbtest::CommaLocale loc;
  if (!loc.active()) GTEST_SKIP() << "no locale with a decimal comma could be installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // Without this check the test could pass under a locale that uses a decimal point and prove
  // nothing.
  ASSERT_STREQ(probe, "1,5");  // the C library now writes commas

  AllTypes m;
  CTValueList v(&m.fields);
  v.SetIntegerValue(0, 3);
  v.SetDoubleValue(3, 1234.5678);
  // 15 ten-thousandths, written as 0.0015, so the fraction needs its leading zeros.
  v.SetCurrencyValue(4, 15);
  v.SetTDateTimeValue(5, 0.25);
  const QByteArray text = line(v);
  EXPECT_TRUE(text.contains(" 4 1234.5678 6 0.0015 7 0.25 ")) << text.constData();
  EXPECT_FALSE(text.contains(','));
  CTValueList r(&m.fields);
  // Reading is tested under the same locale, where the C library's own number parsing would stop
  // at the decimal point and take 1234.5678 for 1234.
  ASSERT_TRUE(readBack(text, m.fields, r));
  EXPECT_EQ(r.GetDoubleValue(3), 1234.5678);
  EXPECT_EQ(r.GetCurrencyValue(4), 15);
  EXPECT_EQ(r.GetTDateTimeValue(5), 0.25);
  EXPECT_EQ(CTValueList::FormatGeneral(1.5e-7), QByteArray("1.5E-7"));
}
