// The value-token readers take whole tokens straight out of the stream's buffer and fall back
// to reading byte by byte where a token runs on into the next block; plain decimals are
// converted by a short path. Both must read exactly what the byte-by-byte reader and the full
// number conversion read.
#include <gtest/gtest.h>

#include <QBuffer>
#include <charconv>
#include <cstring>
#include <random>

#include "db/FileIO.h"
#include "db/TableInfo.h"
#include "db/ValueList.h"

namespace {

struct Fields {
  ObjectList list;
  Fields() {
    list.Add(CTFieldInfo::CreateInteger("ID", 0).release());
    list.Add(CTFieldInfo::CreateInteger("I", 0).release());
    list.Add(CTFieldInfo::CreateDouble("D", 0).release());
    list.Add(CTFieldInfo::CreateCurrency("C", 0).release());
    list.Add(CTFieldInfo::CreateUnicodeString("S", "", false).release());
    list.Add(CTFieldInfo::CreateBoolean("B", false).release());
  }
  ~Fields() { list.ClearAndDestroy(); }
};

const QByteArray kLine =
    "2 2147483647 2 -2147483648 4 -1234.56789012345 6 922337203685477.5807 "
    "10 20 a\\5Cb\\0D\\0Ac d\\5C\\5C 0 1 \r\n";

void expectLineValues(const CTValueList& v) {
  EXPECT_EQ(v.GetIntegerValue(0), 2147483647);
  EXPECT_EQ(v.GetIntegerValue(1), -2147483647 - 1);
  EXPECT_EQ(v.GetDoubleValue(2), -1234.56789012345);
  EXPECT_EQ(v.GetCurrencyValue(3), std::numeric_limits<TCurrency>::max());
  EXPECT_EQ(v.GetUtf8Value(4), QByteArray("a\\b\r\nc d\\\\"));
  EXPECT_TRUE(v.GetBooleanValue(5));
}

// What from_chars makes of a token, the reference the short path has to match bit for bit.
double fullConversion(const QByteArray& t) {
  double d = 0;
  std::from_chars(t.constData(), t.constData() + t.size(), d);
  return d;
}

}  // namespace

// The record line placed so that the end of the first 16 KB block falls on every byte of it in
// turn: inside numbers, signs, escapes, between a token and its separator.
TEST(TokenReader, ARecordReadsTheSameWhereverABlockEnds) {
  Fields f;
  for (int cut = 0; cut <= kLine.size(); ++cut) {
    QByteArray data(CTStreamIO::BufferSize - cut, ' ');
    data += kLine;
    data += "2 7 ";
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    CTStreamIO io(&buf);
    CTValueList v(&f.list);
    ASSERT_TRUE(v.ReadFrom(io, &f.list)) << "block ends " << cut << " bytes into the line";
    expectLineValues(v);
    std::int32_t n = 0;
    ASSERT_TRUE(CTValueList::ReadAnInt(io, n));  // the reader stands right after the line
    EXPECT_EQ(n, 2);
  }
}

// Limits of tokens hold on both paths: a real of 63 bytes reads, one of 64 does not; an
// integer beyond 32 bits fails however many leading zeros it carries.
TEST(TokenReader, TokenLimitsHoldInAndAcrossBlocks) {
  const QByteArray real63 = "1." + QByteArray(61, '0');
  const QByteArray real64 = "1." + QByteArray(62, '0');
  struct Case {
    QByteArray token;
    bool isReal;
    bool ok;
  };
  const Case cases[] = {
      {real63, true, true},
      {real64, true, false},
      {"000000000000002147483647", false, true},
      {"00000000000002147483648", false, false},
      {"99999999999", false, false},
      {"-", false, false},
  };
  for (const Case& c : cases)
    for (int cut : {-10, 0, 1, 5, 30, 62, 63, 64, 70}) {
      QByteArray data(std::max(0, CTStreamIO::BufferSize - cut), ' ');
      data += c.token + " ";
      QBuffer buf(&data);
      buf.open(QIODevice::ReadOnly);
      CTStreamIO io(&buf);
      bool ok;
      if (c.isReal) {
        double d;
        ok = CTValueList::ReadADouble(io, d);
        if (ok) {
          EXPECT_EQ(d, 1.0);
        }
      } else {
        std::int32_t n;
        ok = CTValueList::ReadAnInt(io, n);
        if (ok) {
          EXPECT_EQ(n, 2147483647);
        }
      }
      EXPECT_EQ(ok, c.ok) << c.token.constData() << " cut " << cut;
    }
}

TEST(TokenReader, PlainDecimalsConvertAsTheFullConversionDoes) {
  std::vector<QByteArray> tokens = {"0",
                                    "-0",
                                    "0.1",
                                    "-0.1",
                                    "5.",
                                    ".5",
                                    "-.5",
                                    "0.0001",
                                    "123456789012345",
                                    "999999999999999",
                                    "0.000000000000000000001",
                                    "1234567890123456",  // 16 digits: the full conversion
                                    "00000000000000000000000001.5",
                                    "2.675",
                                    "1.0000000000000002",
                                    "0.30000000000000004",
                                    "4503599627370497.5"};
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> mag(-8, 15);
  for (int i = 0; i < 20000; ++i) {
    const double d = std::pow(10.0, mag(rng)) * ((rng() & 1) ? 1 : -1);
    tokens.push_back(CTValueList::FormatGeneral(d));
    tokens.push_back(CTValueList::FormatGeneral(std::round(d * 100) / 100));
  }
  for (const QByteArray& t : tokens) {
    double d = -1;
    ASSERT_TRUE(CTValueList::ParseReal(t.constData(), static_cast<std::size_t>(t.size()), d))
        << t.constData();
    const double want = fullConversion(t);
    EXPECT_EQ(std::memcmp(&d, &want, sizeof d), 0)
        << t.constData() << " read as " << d << ", not " << want;
  }
  double d;
  for (const char* bad : {".", "-", "1.2.3", "1-2", "--1", ""})
    EXPECT_FALSE(CTValueList::ParseReal(bad, std::strlen(bad), d)) << bad;
}

// A field with room after it in the buffer is read in one go; the same line read at the very
// end of a block goes byte by byte. Both ways take the same fields with the same values and
// refuse the same ones, with the same account of why.
TEST(TokenReader, AFieldReadsTheSameWithAndWithoutRoomInTheBuffer) {
  Fields f;  // ID, I, D, C, S, B
  f.list.Add(CTFieldInfo::CreateTDateTime("T", 0).release());
  struct Case {
    int slot;  // the field the value goes to; 0 alone on the line
    const char* text;
  };
  const Case cases[] = {
      {2, "4 17.32"},
      {2, "4 -0"},
      {2, "4 -.5"},
      {2, "4 5."},
      {2, "4 1E20"},
      {2, "4 +5"},
      {2, "4 .5e1"},
      {2, "4 NAN"},
      {2, "4 ."},
      {2, "4 -"},
      {2, "4 1.5x"},
      {2, "4 1..5"},
      {2, "4 123456789012345"},
      {2, "4 1234567890123456"},
      {2, "4 0.000000000000001"},
      {2, "4 00000000000000001.5"},
      {2, "4 1e999"},
      {2, "2 7"},
      {2, "2 -2147483648"},
      {6, "4 45000.25"},
      {6, "2 45000"},
      {3, "2 7"},
      {3, "4 1.23456"},
      {1, "2 -2147483648"},
      {1, "2 2147483648"},
      {1, "2 +12"},
      {1, "2 0012"},
      {1, "2 12345678901"},
      {1, "2 -"},
      {1, "2 1x"},
      {1, "4 2.5"},
      {1, "4 3.5"},
      {1, "4 1e300"},
      {1, "0 1"},
      {5, "0 2"},
      {5, "0 0"},
      {5, "2 1"},
      {1, "04 1.5"},
      {1, "02 9"},
      {1, "002 9"},
      {1, "3 1"},
      {1, "-2 1"},
      {1, "         2 1"},
      {1, "2          1"},
      {1, "2\t\r\n1"},
      {4, "10 3 abc"},
      {0, "2 0"},
      {0, "2 -1"},
      {0, "4 1.0"},
      {0, "4 0.4"},
      {0, "0 1"},
      {0, "2 3"},
  };
  for (const Case& c : cases) {
    ObjectList fileModel;
    fileModel.Add(f.list.ItemAs<CTFieldInfo>(0));
    if (c.slot != 0) fileModel.Add(f.list.ItemAs<CTFieldInfo>(c.slot));
    const QByteArray line = QByteArray(c.slot != 0 ? "2 5 " : "") + c.text + " \r\n";
    bool ok[2];
    CTValueList::ReadProblem why[2];
    std::vector<TCurrency> raw[2];
    for (int way = 0; way < 2; ++way) {
      // First the line at the start with room after it, then the line ending with the block.
      QByteArray data(way == 0 ? 0 : CTStreamIO::BufferSize - line.size(), ' ');
      data += line + QByteArray(way == 0 ? 200 : 0, ' ') + "2 7 ";
      QBuffer buf(&data);
      buf.open(QIODevice::ReadOnly);
      CTStreamIO io(&buf);
      CTValueList v(&f.list);
      ok[way] =
          v.ReadFrom(io, &fileModel, CTValueList::TargetSlots(&f.list, &fileModel), &why[way]);
      for (int i = 0; i < v.Count(); ++i)
        if (i != 4) raw[way].push_back(v.GetCurrencyValue(i));
      if (c.slot == 4) {
        EXPECT_EQ(v.GetUtf8Value(4), QByteArray("abc"));
      }
    }
    EXPECT_EQ(ok[0], ok[1]) << c.text;
    EXPECT_EQ(why[0].fileField, why[1].fileField) << c.text;
    EXPECT_EQ(why[0].outOfRange, why[1].outOfRange) << c.text;
    EXPECT_EQ(raw[0], raw[1]) << c.text;
  }
}
