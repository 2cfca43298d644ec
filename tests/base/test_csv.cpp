/*
 * Checks how TCSV splits the bytes of a file into fields and converts them, and how
 * CTObjectReference compares and finds objects. Each CSV test writes its bytes to a new file
 * through the fixture and then reads the fields in order, so an expectation depends on the reads
 * before it. Past the last field of a line the reads give the caller's default, and NextLine has
 * to be called to go on. The object reference tests need no fixture and work on plain values.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <climits>
#include <memory>

#include "base/CsvReader.h"
#include "base/ObjectReference.h"

namespace {

class CsvTest : public ::testing::Test {
protected:
  // A reader over a file holding exactly these bytes.
  std::unique_ptr<TCSV> open(const QByteArray& bytes, char decPoint = '.', char listSep = ';') {
    // The counter gives each call its own file, f0.csv, f1.csv and so on, so one test can keep two
    // readers open together.
    const QString name = m_dir.filePath(QString("f%1.csv").arg(m_count++));
    QFile file(name);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a reader.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the reader opens the same file.
    file.close();
    return std::make_unique<TCSV>(name, decPoint, listSep);
  }

  // Reads `perLine` fields of every line, the default "~" standing for an empty field.
  static QList<QByteArrayList> readAll(TCSV& csv, int perLine) {
    QList<QByteArrayList> lines;
    while (!csv.NoMoreData()) {
      QByteArrayList fields;
      // A field that really holds "~" would look like an empty one, so no case may use that text.
      // Fields beyond perLine are skipped by NextLine without a failure, so perLine must cover the
      // longest line.
      for (int i = 0; i < perLine; ++i) fields << csv.ReadString("~");
      lines << fields;
      csv.NextLine();
    }
    return lines;
  }

  // Deletes the files when the fixture goes. The readers are locals of the test body and are
  // destroyed before that.
  QTemporaryDir m_dir;
  int m_count = 0;
};

}  // namespace

TEST_F(CsvTest, QuotedSeparatorDoubledQuoteAndBlanks) {
  auto csv = open("\"a;b\";\"say \"\"hi\"\"\";  plain  \n");
  ASSERT_TRUE(csv->ValidFile());
  EXPECT_EQ(csv->ReadString(), "a;b");
  EXPECT_EQ(csv->ReadString(), "say \"hi\"");
  EXPECT_EQ(csv->ReadString(), "plain");
  EXPECT_EQ(csv->ReadString("none"), "none");  // beyond the end of the line
  csv->NextLine();
  EXPECT_TRUE(csv->NoMoreData());
}

TEST_F(CsvTest, FieldSplitting) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int perLine;
    QList<QByteArrayList> expected;
  };
  // A separator at the end of a line opens one more, empty field, so ";;x;" has four. An unclosed
  // quote swallows separators but not the line end: "ab;c stays one field and d;e is split as
  // usual.
  const Case cases[] = {
      {"empty fields", ";;x;\n", 4, {{"~", "~", "x", "~"}}},
      {"empty quoted field", "\"\";a\n", 2, {{"~", "a"}}},
      {"text after closing quote", "\"ab\"x;y\n", 2, {{"abx", "y"}}},
      {"quotes inside unquoted field", "a\"\"b;c\"d\n", 2, {{"a\"b", "cd"}}},
      {"blanks inside quotes are trimmed", "\"  a b  \";c\n", 2, {{"a b", "c"}}},
      {"doubled quote before closing", "\"x\"\"\";y\n", 2, {{"x\"", "y"}}},
      {"LF line ends", "a;b\nc;d\n", 2, {{"a", "b"}, {"c", "d"}}},
      {"CR LF line ends", "a;b\r\nc;d\r\n", 2, {{"a", "b"}, {"c", "d"}}},
      {"CR line ends", "a;b\rc;d\r", 2, {{"a", "b"}, {"c", "d"}}},
      {"last line without line end", "a;b\nc;d", 2, {{"a", "b"}, {"c", "d"}}},
      {"one-character last line", "h\n5", 1, {{"h"}, {"5"}}},
      {"one-character file", "x", 1, {{"x"}}},
      {"short line reads defaults", "a\nb;c\n", 2, {{"a", "~"}, {"b", "c"}}},
      {"empty line in between", "a\n\nb\n", 1, {{"a"}, {"~"}, {"b"}}},
      {"unclosed quote ends at line end", "\"ab;c\nd;e\n", 2, {{"ab;c", "~"}, {"d", "e"}}},
      {"unclosed quote after doubled quote", "\"x\"\"\r\ny\r\n", 1, {{"x\""}, {"y"}}},
      {"unclosed quote at end of file", "a\n\"open;", 2, {{"a", "~"}, {"open;", "~"}}},
      {"empty file", "", 1, {}},
  };
  for (const Case& c : cases) {
    auto csv = open(c.bytes);
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    EXPECT_EQ(readAll(*csv, c.perLine), c.expected) << c.name;
  }
}

TEST_F(CsvTest, OtherSeparator) {
  // With a tab as separator, ';' and ',' are ordinary text, so "1,5;x" is one field.
  auto csv = open("1,5;x\t\"a\tb\"\t2\n", ',', '\t');
  EXPECT_EQ(csv->ReadString(), "1,5;x");
  EXPECT_EQ(csv->ReadString(), "a\tb");
  // The arguments are the default, the lowest and the highest value. A lowest value above the
  // highest, here 1 and 0, turns the range check off.
  EXPECT_EQ(csv->ReadInteger(0, 1, 0), 2);
}

TEST_F(CsvTest, ReadIntegerRangesSignsAndPendingField) {
  // A number outside the range is consumed although the default is returned: after 12 the next
  // read gets 7. Text that is no number is not consumed, so x7 can still be fetched with
  // ReadString.
  auto csv = open("12;7;x7;-5;1-2; 4 2 ;+8\n");
  EXPECT_EQ(csv->ReadInteger(0, 1, 10), 0);  // outside the range
  EXPECT_EQ(csv->ReadInteger(0, 1, 10), 7);
  EXPECT_EQ(csv->ReadInteger(0, 1, 10), 0);  // not a number: stays pending
  EXPECT_EQ(csv->ReadInteger(3, 1, 0), 3);   // the same field again
  EXPECT_EQ(csv->ReadString(), "x7");
  EXPECT_EQ(csv->ReadInteger(0, 1, 0), -5);   // no range
  EXPECT_EQ(csv->ReadInteger(0, 1, 0), -12);  // a sign counts wherever it stands
  EXPECT_EQ(csv->ReadInteger(0, 1, 0), 42);
  EXPECT_EQ(csv->ReadInteger(0, 0, 10), 8);
  EXPECT_EQ(csv->ReadInteger(-1, 1, 0), -1);  // beyond the line
}

TEST_F(CsvTest, ReadIntegerOverflowGivesDefault) {
  // The third and fourth numbers lie just one beyond INT_MAX and INT_MIN. The fifth does not fit
  // in 64 bits either, so a wider accumulator alone would not catch it.
  auto csv = open("2147483647;-2147483648;2147483648;-2147483649;99999999999999999999999;next\n");
  EXPECT_EQ(csv->ReadInteger(0, 1, 0), INT_MAX);
  EXPECT_EQ(csv->ReadInteger(0, 1, 0), INT_MIN);
  EXPECT_EQ(csv->ReadInteger(-1, 1, 0), -1);
  EXPECT_EQ(csv->ReadInteger(-1, 1, 0), -1);
  EXPECT_EQ(csv->ReadInteger(-1, 1, 0), -1);
  EXPECT_EQ(csv->ReadString(), "next");  // an overflowing number is consumed
}

TEST_F(CsvTest, ReadRealWithTheFileDecimalPoint) {
  auto comma = open("2,5;-0,25;1,5e-3;abc;2000;;7\n", ',');
  EXPECT_DOUBLE_EQ(comma->ReadReal(0, -1000, 1000), 2.5);
  EXPECT_DOUBLE_EQ(comma->ReadReal(0, -1000, 1000), -0.25);
  EXPECT_DOUBLE_EQ(comma->ReadReal(0, 1, 0), 0.0015);
  // Unlike ReadInteger, ReadReal moves past text that is no number. If abc stayed pending, the
  // next read would give 0 and not the 9 for the refused 2000.
  EXPECT_DOUBLE_EQ(comma->ReadReal(9, 1, 0), 0.0);       // no number reads as 0
  EXPECT_DOUBLE_EQ(comma->ReadReal(9, -1000, 1000), 9);  // outside the range
  EXPECT_DOUBLE_EQ(comma->ReadReal(9, -1000, 1000), 9);  // empty
  // Both bounds belong to the range, so 7 passes a range from 7 to 7.
  EXPECT_DOUBLE_EQ(comma->ReadReal(9, 7, 7), 7);

  // A '.' file reads the same under a locale whose decimal separator is ','.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto dot = open("2.5;1 000.5;3,75\n", '.');
  EXPECT_DOUBLE_EQ(dot->ReadReal(0, 1, 0), 2.5);
  EXPECT_DOUBLE_EQ(dot->ReadReal(0, 1, 0), 1000.5);  // blanks dropped
  EXPECT_DOUBLE_EQ(dot->ReadReal(0, 1, 0), 3.75);    // ',' is read as a decimal point too
  // The default locale holds for the whole process. EXPECT does not leave the function, so this
  // line is reached even after a failure; an ASSERT above could leave the German locale to later
  // tests.
  QLocale::setDefault(saved);
}

TEST_F(CsvTest, ReadRealWithDigitGroups) {
  struct Case {
    const char* field;
    char decPoint;
    double value;  // 0: refused as no number
  };
  // A first group has one to three digits and each later one exactly three, so 12.345.678 is
  // accepted and 1234.567,5 is not.
  for (const Case& c : {
           Case{"1.234,5", ',', 1234.5},
           Case{"-1.234.567,25", ',', -1234567.25},
           Case{"12.345.678", ',', 12345678},
           Case{"1.234", ',', 1.234},  // once, without the decimal point: a decimal point
           Case{"1,234.5", '.', 1234.5},
           Case{"1,234,567", '.', 1234567},
           Case{"1.23,5", ',', 0},      // a group of two
           Case{"1234.567,5", ',', 0},  // a first group of four
           Case{"1.2345,5", ',', 0},
           Case{".234,5", ',', 0},
           Case{"1,5.000", ',', 0},  // a group separator among the decimals
           Case{"1..234,5", ',', 0},
       }) {
    SCOPED_TRACE(c.field);
    auto csv = open(QByteArray(c.field) + '\n', c.decPoint);
    // The default is -1 and the range is off, so a 0 means that the text was refused and not that
    // the default came back.
    EXPECT_DOUBLE_EQ(csv->ReadReal(-1, 1, 0), c.value);
  }
}

TEST_F(CsvTest, NextLineDropsAPendingField) {
  auto csv = open("x;1\n2\n");
  EXPECT_EQ(csv->ReadInteger(-1, 1, 0), -1);
  // If x stayed pending here, the next read would give -1 again instead of 2.
  csv->NextLine();
  EXPECT_EQ(csv->ReadInteger(-1, 1, 0), 2);
}

TEST_F(CsvTest, MissingFileIsInvalid) {
  // Built directly, since open() would create the file.
  TCSV csv(m_dir.filePath("missing.csv"), '.', ';');
  EXPECT_FALSE(csv.ValidFile());
  EXPECT_TRUE(csv.NoMoreData());
  EXPECT_EQ(csv.ReadString("dft"), "dft");
  EXPECT_EQ(csv.ReadInteger(4, 1, 0), 4);
  csv.NextLine();
  EXPECT_TRUE(csv.NoMoreData());
}

TEST_F(CsvTest, LinesAcrossBufferBoundaries) {
  // Well over the 8192-byte buffer, with lines of varying length so that fields, quotes
  // and CR LF pairs fall on every boundary.
  QByteArray bytes;
  QList<QByteArrayList> expected;
  for (int i = 0; i < 3000; ++i) {
    // For i = 14 the name is n"14, and the line written below is 14;"n""14" with CR LF.
    const QByteArray name = QByteArray(i % 13, 'n') + "\"" + QByteArray::number(i);
    // replace changes the array in place, so it works on a copy; the expected field keeps its
    // single quote.
    bytes += QByteArray::number(i) + ";\"" + QByteArray(name).replace("\"", "\"\"") + "\"\r\n";
    expected << QByteArrayList{QByteArray::number(i), name};
  }
  auto csv = open(bytes);
  EXPECT_EQ(readAll(*csv, 2), expected);
}

// ---- object references ----

namespace {
struct Stored {
  int cls;
  int id;
};
// Handed to FindIn to get the reference of each list element.
CTObjectReference identity(const Stored* obj) { return {obj->cls, obj->id}; }
}  // namespace

TEST(ObjectReference, EmptinessEqualityAndOrder) {
  EXPECT_TRUE(CTObjectReference().IsEmpty());
  EXPECT_TRUE(CTObjectReference(0, 0).IsEmpty());
  EXPECT_FALSE(CTObjectReference(0, 5).IsEmpty());
  EXPECT_FALSE(CTObjectReference(22, 0).IsEmpty());

  const CTObjectReference ref(40, 7);
  EXPECT_TRUE(ref.Refers(40, 7));
  EXPECT_FALSE(ref.Refers(7, 40));
  EXPECT_EQ(ref, CTObjectReference(40, 7));
  EXPECT_NE(ref, CTObjectReference(41, 7));
  EXPECT_LT(CTObjectReference(40, 9), CTObjectReference(41, 1));  // class index first
  EXPECT_LT(CTObjectReference(40, 1), CTObjectReference(40, 9));

  // The equal pair collapses into one element, while the swapped {7, 40} stays a separate one.
  const QSet<CTObjectReference> set{{40, 7}, {40, 7}, {7, 40}};
  EXPECT_EQ(set.size(), 2);
}

TEST(ObjectReference, FoundAgainInAReloadedList) {
  Stored a{40, 1}, b{40, 2}, c{41, 2};
  const QList<Stored*> before{&a, &b, &c};
  const CTObjectReference ref = identity(before[1]);

  // A reloaded list holds other objects with the same identities.
  Stored a2 = a, b2 = b, c2 = c;
  // c2 comes first and shares id 2 with b2, so a search by id alone would return the wrong object.
  const QList<Stored*> after{&c2, &a2, &b2};
  EXPECT_EQ(ref.FindIn(after, identity), &b2);
  EXPECT_EQ(CTObjectReference(42, 2).FindIn(after, identity), nullptr);
}
