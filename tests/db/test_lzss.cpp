// The LZSS coder itself: exact bit stream, round trips, truncated input.
#include <gtest/gtest.h>

#include "tests/db/test_lzss_helpers.h"
#include "tests/db/test_lzss_reference.h"

using namespace lzss_test;

namespace {

QByteArray hex(std::initializer_list<unsigned char> bytes) {
  QByteArray a;
  for (unsigned char b : bytes) a.append(static_cast<char>(b));
  return a;
}

// Vectors worked out by hand from the token layout; bits are listed token by token.
TEST(LzssCoder, GoldenVectors) {
  struct Case {
    const char* input;
    QByteArray expected;
  };
  const Case cases[] = {
      // end token only: 0 + 12 zero bits, padded to 16
      {"", hex({0x00, 0x00})},
      // literal 'A' (1 01000001), end (13 zeros): 22 bits
      {"A", hex({0xA0, 0x80, 0x00})},
      // literal 'A'; the second position matches 9 bytes at position 1 (the comparison runs
      // into the zeros after the input): match 0 000000000001 0111; end
      {"AAAAAAAAAA", hex({0xA0, 0x80, 0x05, 0xC0, 0x00})},
      // literals a, b, c; then match (1, 9) over the overlapping period; end
      {"abcabcabcabc", hex({0xB0, 0xD8, 0xAC, 0x60, 0x01, 0x70, 0x00, 0x00})},
      // a b X, match (1,2), Z, then "ab" again: position 1 and position 4 both give 2 bytes and
      // 4 is met after 1 on the search path, so the match is (4,2); then Y; end
      {"abXabZabY", hex({0xB0, 0xD8, 0xAB, 0x00, 0x01, 0x0A, 0xD0, 0x01, 0x02, 0xB2, 0x00, 0x00})},
      // 40 x 'A': literal, match (1,17), match (18,17) (full look-ahead matches replace the
      // tree node), then near the end of the input a chain of equally long matches of 5 of
      // which the last met, position 35, wins; end
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
       hex({0xA0, 0x80, 0x07, 0xC0, 0x25, 0xE0, 0x23, 0x30, 0x00, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const QByteArray in(c.input);
    EXPECT_EQ(compressSync(in).toHex(' '), c.expected.toHex(' '));
    EXPECT_EQ(compressStream(in).toHex(' '), c.expected.toHex(' '));
    bool ok = false;
    EXPECT_EQ(expandSync(c.expected, &ok), in);
    EXPECT_TRUE(ok);
  }
}

TEST(LzssCoder, ThirteenDifferentBytesGiveSeventeen) {
  // 13 literals of 9 bits and the 13-bit end token: 130 bits.
  EXPECT_EQ(compressSync("ABCDEFGHIJKLM").size(), 17);
}

struct Sample {
  const char* name;
  QByteArray data;
};

std::vector<Sample> samples() {
  QByteArray allValues;
  for (int r = 0; r < 40; ++r)
    for (int b = 0; b < 256; ++b) allValues.append(static_cast<char>((b * 7 + r) & 0xFF));
  auto periodic = [](int period, qsizetype n) {
    const QByteArray unit = randomBytes(period, static_cast<unsigned>(period));
    QByteArray a;
    while (a.size() < n) a.append(unit);
    return a.left(n);
  };
  return {
      {"one byte", QByteArray("x")},
      {"zeros", QByteArray(70000, '\0')},
      {"run", QByteArray(100000, 'A')},
      {"random", randomBytes(150000, 1)},
      {"text 16384", databaseLikeText(16384, 2)},
      {"text 16385", databaseLikeText(16385, 3)},
      {"text 32768", databaseLikeText(32768, 4)},
      {"text", databaseLikeText(600000, 5)},
      {"all byte values", allValues},
      {"period 4095", periodic(4095, 40000)},
      {"period 4096", periodic(4096, 40000)},
      {"period 4097", periodic(4097, 40000)},
      {"period 17", periodic(17, 40000)},
  };
}

// Same bytes as the plain transcription of the algorithm, and back again.
TEST(LzssCoder, MatchesPlainCoderAndRoundTrips) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.name);
    bool ok = false;
    const QByteArray packed = compressSync(s.data, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(packed, fromVector(lzss_reference::compress(toVector(s.data))));
    const QByteArray unpacked = expandSync(packed, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(unpacked == s.data);
    // Compressing the expansion again gives the same file.
    EXPECT_TRUE(compressSync(unpacked) == packed);
  }
}

TEST(LzssCoder, IncompressibleDataGrowsByOneBitPerByte) {
  const QByteArray in = randomBytes(50000, 9);
  const qsizetype bound = (in.size() * 9 + 13 + 7) / 8;
  EXPECT_LE(compressSync(in).size(), bound);
  EXPECT_GT(compressSync(in).size(), in.size());
}

TEST(LzssCoder, TruncatedInputGivesDecodedPrefixAndIsDamaged) {
  const QByteArray text = databaseLikeText(50000, 11);
  const QByteArray packed = compressSync(text);
  for (qsizetype cut :
       {qsizetype(0), qsizetype(1), qsizetype(2), packed.size() / 3, packed.size() - 1}) {
    SCOPED_TRACE(cut);
    bool ok = true;
    const QByteArray out = expandSync(packed.left(cut), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.startsWith(out));
    if (cut == packed.size() - 1) {
      // The last byte holds only the end token's tail: everything was decoded.
      EXPECT_EQ(out.size(), text.size());
    } else if (cut > 2) {
      EXPECT_GT(out.size(), 0);
    }
  }
  // Bytes after the end token are not part of the data.
  bool ok = false;
  EXPECT_EQ(expandSync(packed + "trailing", &ok), text);
  EXPECT_TRUE(ok);
}

}  // namespace
