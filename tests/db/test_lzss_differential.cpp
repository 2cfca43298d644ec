// The expander against the ring-buffer expander it replaced (test_lzss_ringexpander.h), on
// many random inputs: the same bytes, the same damage and error bits, and the same calls to
// FillInputBuffer and FlushOutputBuffer in the same order with the same counts, whatever the
// sizes the input arrives in, wherever it is cut, and wherever a device fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/db/test_lzss_helpers.h"
#include "tests/db/test_lzss_ringexpander.h"

using namespace lzss_test;

namespace {

// One run's devices: the compressed input handed out in chunks of sizes drawn from a seed,
// optionally a failing read or write at a given call, and a log of every call.
struct Script {
  std::vector<unsigned char> input;
  unsigned seed = 0;
  int chunk = CTLZSSLogic::BufferSize;  // 1 to BufferSize
  bool randomChunks = false;            // chunks of 1 to chunk bytes
  int failingFill = -1;                 // the number of the read that fails, or -1
  int failingFlush = -1;                // the number of the write that fails, or -1

  std::string log;
  QByteArray output;
  int fills = 0, flushes = 0;
  size_t pos = 0;
  std::mt19937 rng{0};

  void Start() { rng.seed(seed); }
  int Fill(unsigned char* buf) {
    log += "r";
    if (fills++ == failingFill) throw CTLZSSLogic::Abort{};
    const int size =
        randomChunks ? 1 + static_cast<int>(rng() % static_cast<unsigned>(chunk)) : chunk;
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(size), input.size() - pos));
    if (n > 0) std::memcpy(buf, input.data() + pos, static_cast<size_t>(n));
    pos += static_cast<size_t>(n);
    log += std::to_string(n) + " ";
    return n;
  }
  void Flush(const unsigned char* p, int n, bool bFinal) {
    log += (bFinal ? "F" : "w") + std::to_string(n) + " ";
    if (flushes++ == failingFlush) throw CTLZSSLogic::Abort{};
    output.append(reinterpret_cast<const char*>(p), n);
  }
};

class ScriptedCoder : public CTLZSSLogic {
public:
  explicit ScriptedCoder(Script& script) : CTLZSSLogic(nullptr, nullptr), v_script(script) {}

protected:
  int FillInputBuffer() override {
    try {
      return v_script.Fill(v_inFileBuff.data());
    } catch (const Abort&) {
      v_fatal |= FatalIoError;
      throw;
    }
  }
  void FlushOutputBuffer(bool bFinal) override {
    try {
      v_script.Flush(v_outFileBuff.data(), v_outFileP, bFinal);
    } catch (const Abort&) {
      v_fatal |= FatalIoError;
      throw;
    }
    v_outFileP = 0;
  }

private:
  Script& v_script;
};

struct Outcome {
  std::string log;
  QByteArray output;
  int fatal = 0;
  bool aborted = false;
};

template <class Coder>
Outcome run(Coder& coder, Script& script) {
  script.Start();
  Outcome r;
  try {
    coder.ExpandAll();
  } catch (const CTLZSSLogic::Abort&) {
    r.aborted = true;
  }
  r.log = script.log;
  r.output = script.output;
  r.fatal = coder.Fatal();
  return r;
}

void expectSameAsRingExpander(const Script& setup) {
  Script a = setup, b = setup;
  ScriptedCoder current(a);
  lzss_ring::RingExpander<Script> ring(b);
  const Outcome got = run(current, a);
  const Outcome want = run(ring, b);
  ASSERT_EQ(got.fatal, want.fatal);
  ASSERT_EQ(got.aborted, want.aborted);
  ASSERT_EQ(got.output.size(), want.output.size());
  ASSERT_TRUE(got.output == want.output);
  ASSERT_EQ(got.log, want.log);
}

// A bit stream of random tokens, written as the coder would write them: literals, and matches
// from anywhere in the ring, from a few bytes back (copies that overlap what they write) and
// from the position being written itself, with an end token or without one.
struct BitWriter {
  std::vector<unsigned char> bytes;
  std::uint32_t acc = 0;
  int n = 0;
  void Put(unsigned v, int nBits) {
    acc = (acc << nBits) | v;
    n += nBits;
    while (n >= 8) {
      n -= 8;
      bytes.push_back(static_cast<unsigned char>(acc >> n));
    }
  }
  void Finish() {
    if (n > 0) bytes.push_back(static_cast<unsigned char>(acc << (8 - n)));
    n = 0;
  }
};

// With nOutput >= 0 the tokens stop when they have given exactly that many bytes.
std::vector<unsigned char> randomTokens(std::mt19937& rng, int nTokens, int literalPercent,
                                        bool withEnd, long nOutput = -1) {
  BitWriter w;
  unsigned current = 1;
  long written = 0;
  for (int t = 0; nOutput >= 0 ? written < nOutput : t < nTokens; ++t) {
    const long room = nOutput >= 0 ? nOutput - written : 17;
    if (room == 1 || room == 18 || static_cast<int>(rng() % 100) < literalPercent) {
      ++written;
      w.Put(0x100u | (rng() & 0xFFu), 9);
      current = (current + 1) & 4095u;
      continue;
    }
    unsigned pos;
    switch (rng() % 4) {
      case 0:
        pos = current;
        break;  // the slot being written
      case 1:
        pos = (current - 1 - rng() % 17) & 4095u;
        break;  // overlapping copy
      default:
        pos = rng() & 4095u;
    }
    if (pos == 0) pos = 1;
    unsigned len = std::min<unsigned>(2 + rng() % 16, static_cast<unsigned>(room));
    // Exact output ends with a match of 17 where one fits: it lands on the end of its buffer
    // in one step.
    if (nOutput >= 0 && room >= 19 && room <= 34) len = static_cast<unsigned>(room - 17);
    if (nOutput >= 0 && room == 17) len = 17;
    written += len;
    w.Put((pos << 4) | (len - 2), 17);
    current = (current + len) & 4095u;
  }
  if (withEnd) w.Put(0, 13);
  w.Finish();
  return w.bytes;
}

// Data for the real compressor: pieces of text, noise, runs and short periods.
QByteArray mixedData(std::mt19937& rng, qsizetype size) {
  QByteArray a;
  while (a.size() < size) {
    const qsizetype n = 1 + static_cast<qsizetype>(rng() % 6000);
    switch (rng() % 4) {
      case 0:
        a += databaseLikeText(n, rng());
        break;
      case 1:
        a += randomBytes(n, rng());
        break;
      case 2:
        a += QByteArray(n, static_cast<char>(rng() % 3));
        break;
      default: {
        const QByteArray unit = randomBytes(1 + rng() % 20, rng());
        for (qsizetype k = 0; k < n; k += unit.size()) a += unit;
      }
    }
  }
  return a.left(size);
}

Script setupFor(std::vector<unsigned char> input, std::mt19937& rng) {
  Script s;
  s.input = std::move(input);
  s.seed = rng();
  // Whole buffers as from a file, or pieces of random sizes.
  static const int chunks[] = {CTLZSSLogic::BufferSize, 7, 100, 5000, CTLZSSLogic::BufferSize};
  s.chunk = chunks[rng() % std::size(chunks)];
  s.randomChunks = rng() % 2 == 0;
  return s;
}

TEST(LzssDifferential, CompressedDataAsTheRingExpanderDoes) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    static const qsizetype sizes[] = {0, 1, 17, 4096, 16383, 16384, 16385, 32768, 49153};
    const qsizetype size = round < 36 ? sizes[round % std::size(sizes)] + round / 9 - 1
                                      : static_cast<qsizetype>(rng() % 100000);
    const QByteArray data = mixedData(rng, std::max<qsizetype>(size, 0));
    const std::vector<unsigned char> packed = toVector(compressSync(data));
    Script s = setupFor(packed, rng);
    expectSameAsRingExpander(s);
    // Cut anywhere, and cut within the last bytes, where the end token is.
    for (int k = 0; k < 3; ++k) {
      const size_t cut = k == 0 ? rng() % (packed.size() + 1)
                                : packed.size() - std::min<size_t>(packed.size(), 1 + rng() % 4);
      Script t = setupFor(std::vector<unsigned char>(
                              packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut)),
                          rng);
      expectSameAsRingExpander(t);
    }
  }
}

TEST(LzssDifferential, RandomTokensAsTheRingExpanderDoes) {
  std::mt19937 rng(77);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const int literals = static_cast<int>(rng() % 101);
    const int tokens = static_cast<int>(rng() % 30000);
    std::vector<unsigned char> stream = randomTokens(rng, tokens, literals, rng() % 4 != 0);
    if (rng() % 3 == 0) stream.resize(rng() % (stream.size() + 1));  // cut
    if (rng() % 5 == 0)
      for (int i = 0; i < 20; ++i) stream.push_back(rng() & 0xFF);  // trailing bytes
    expectSameAsRingExpander(setupFor(std::move(stream), rng));
  }
}

// Output that fills its last buffer exactly: the full buffer is handed over before the end
// token is read, and the final flush is empty. Trailing bytes keep the input long enough for
// the fast path up to the end.
TEST(LzssDifferential, OutputEndingAtABufferBoundaryAsTheRingExpanderDoes) {
  std::mt19937 rng(3);
  for (long n : {16384L, 16383L, 32768L, 65536L, 16385L}) {
    for (int literals : {0, 50, 100}) {
      SCOPED_TRACE(n);
      std::vector<unsigned char> stream = randomTokens(rng, 0, literals, true, n);
      for (int i = 0; i < 16; ++i) stream.push_back(static_cast<unsigned char>(rng()));
      Script s = setupFor(stream, rng);
      s.chunk = CTLZSSLogic::BufferSize;
      s.randomChunks = false;
      expectSameAsRingExpander(s);
    }
  }
}

TEST(LzssDifferential, ArbitraryBytesAsTheRingExpanderDoes) {
  std::mt19937 rng(5);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const QByteArray bytes = randomBytes(static_cast<qsizetype>(rng() % 40000), rng());
    expectSameAsRingExpander(setupFor(toVector(bytes), rng));
  }
}

// A read or a write that fails stops the run at the same call, with the same bytes written.
TEST(LzssDifferential, FailingDevicesAsTheRingExpanderDoes) {
  std::mt19937 rng(99);
  std::vector<std::vector<unsigned char>> packed;
  for (int i = 0; i < 6; ++i)
    packed.push_back(toVector(compressSync(mixedData(rng, 20000 + 20000 * i))));
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    Script s = setupFor(packed[rng() % packed.size()], rng);
    if (round % 2)
      s.failingFill = static_cast<int>(rng() % 12);
    else
      s.failingFlush = static_cast<int>(rng() % 10);
    expectSameAsRingExpander(s);
  }
}

}  // namespace
