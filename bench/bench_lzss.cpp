// LZSS coder and compressed streams on a 4 MB database-like text.
//
//   Compress / CompressPlain   the coder against a plain transcription of the same algorithm
//   Expand / ExpandStream      the expander, on the caller's thread and behind the stream
//   ExpandText / Literals / Matches  the expander alone (output dropped) on the text, on
//                              literal-heavy and on match-heavy data; RingExpand* the same
//                              with the ring-buffer expander it replaced
//   Catalogue*                 the sample catalogue as the program ships it: compressing its
//                              text, expanding it directly and through the expander stream read
//                              in the database reader's 16 KB pieces; the stream expands this
//                              small input in memory on the reading thread, and on its worker
//                              when the same bytes come from a sequential device (Threaded).
//                              Real time throughout, since a worker may do the work
//   Write*                     a text writer emitting tokens of a few bytes: into memory only,
//                              into memory and then compressing (one thread), and straight into
//                              the compressor stream (compressing on its worker meanwhile)
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "db/CompressionStreams.h"
#include "db/LzssCoder.h"
#include "db/ResDbEngine.h"
#include "tests/db/test_lzss_helpers.h"
#include "tests/db/test_lzss_reference.h"
#include "tests/db/test_lzss_ringexpander.h"

namespace {

const QByteArray& text() {
  static const QByteArray t = lzss_test::databaseLikeText(4 << 20);
  return t;
}

const QByteArray& packed() {
  static const QByteArray p = lzss_test::compressSync(text());
  return p;
}

void BM_Compress(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(lzss_test::compressSync(text()));
  state.SetBytesProcessed(state.iterations() * text().size());
  state.counters["ratio"] = double(packed().size()) / double(text().size());
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);

void BM_CompressPlain(benchmark::State& state) {
  const auto in = lzss_test::toVector(text());
  for (auto _ : state) benchmark::DoNotOptimize(lzss_reference::compress(in));
  state.SetBytesProcessed(state.iterations() * text().size());
}
BENCHMARK(BM_CompressPlain)->Unit(benchmark::kMillisecond);

void BM_Expand(benchmark::State& state) {
  packed();
  for (auto _ : state) benchmark::DoNotOptimize(lzss_test::expandSync(packed()));
  state.SetBytesProcessed(state.iterations() * text().size());
}
BENCHMARK(BM_Expand)->Unit(benchmark::kMillisecond);

// The expander alone: output into a device that drops it, on the text, on data that gives
// almost only literals (noise), and on data that gives almost only long matches (a text whose
// lines repeat with small changes).
class NullDevice : public QIODevice {
public:
  NullDevice() { open(QIODevice::WriteOnly); }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 n) override { return n; }
};

const QByteArray& matchHeavyText() {
  static const QByteArray t = [] {
    QByteArray a;
    for (int r = 0; a.size() < (4 << 20); ++r)
      a += "2 " + QByteArray::number(r % 97) + " 3 1250.5 3 14.25 10 12 Cassette-400 2 0 2 1\r\n";
    return a.left(4 << 20);
  }();
  return t;
}

void expandToNull(benchmark::State& state, const QByteArray& plain) {
  const QByteArray packedData = lzss_test::compressSync(plain);
  for (auto _ : state) {
    QByteArray src = packedData;
    QBuffer in(&src);
    in.open(QIODevice::ReadOnly);
    NullDevice out;
    if (!CTLZSSLogic::Expand(&in, &out)) state.SkipWithError("expansion failed");
  }
  state.SetBytesProcessed(state.iterations() * plain.size());
  state.counters["ratio"] = double(packedData.size()) / double(plain.size());
}
// The same with the ring-buffer expander the coder had before, for comparison.
struct RingHooks {
  const QByteArray* in;
  qsizetype pos = 0;
  int Fill(unsigned char* buf) {
    const qsizetype n = std::min<qsizetype>(CTLZSSLogic::BufferSize, in->size() - pos);
    std::memcpy(buf, in->constData() + pos, static_cast<size_t>(n));
    pos += n;
    return static_cast<int>(n);
  }
  void Flush(const unsigned char*, int, bool) {}
};

void ringExpandToNull(benchmark::State& state, const QByteArray& plain) {
  const QByteArray packedData = lzss_test::compressSync(plain);
  for (auto _ : state) {
    RingHooks hooks{&packedData};
    lzss_ring::RingExpander<RingHooks> x(hooks);
    x.ExpandAll();
    if (x.Fatal()) state.SkipWithError("expansion failed");
  }
  state.SetBytesProcessed(state.iterations() * plain.size());
}

const QByteArray& noise() {
  static const QByteArray t = lzss_test::randomBytes(4 << 20, 3);
  return t;
}
void BM_ExpandText(benchmark::State& state) { expandToNull(state, text()); }
void BM_ExpandLiterals(benchmark::State& state) { expandToNull(state, noise()); }
void BM_ExpandMatches(benchmark::State& state) { expandToNull(state, matchHeavyText()); }
void BM_RingExpandText(benchmark::State& state) { ringExpandToNull(state, text()); }
void BM_RingExpandLiterals(benchmark::State& state) { ringExpandToNull(state, noise()); }
void BM_RingExpandMatches(benchmark::State& state) { ringExpandToNull(state, matchHeavyText()); }
BENCHMARK(BM_ExpandText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingExpandText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandLiterals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingExpandLiterals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingExpandMatches)->Unit(benchmark::kMillisecond);

// The catalogue resource after its signature, and its text.
const QByteArray& cataloguePacked() {
  static const QByteArray p = [] {
    QFile res(CTResDbEngine::FindResource(QStringLiteral("Device_Database")));
    return res.open(QIODevice::ReadOnly) ? res.readAll().mid(3) : QByteArray();
  }();
  return p;
}
const QByteArray& catalogueText() {
  static const QByteArray t = lzss_test::expandSync(cataloguePacked());
  return t;
}

bool haveCatalogue(benchmark::State& state) {
  if (!catalogueText().isEmpty()) return true;
  state.SkipWithError("the catalogue resource is missing");
  return false;
}

void BM_CatalogueCompress(benchmark::State& state) {
  if (!haveCatalogue(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(lzss_test::compressSync(catalogueText()));
  state.SetBytesProcessed(state.iterations() * catalogueText().size());
  state.counters["ratio"] = double(cataloguePacked().size()) / double(catalogueText().size());
}
BENCHMARK(BM_CatalogueCompress)->Unit(benchmark::kMillisecond);

// The expander on the caller's thread, its output dropped.
void BM_CatalogueExpandDirect(benchmark::State& state) {
  if (!haveCatalogue(state)) return;
  for (auto _ : state) {
    QByteArray src = cataloguePacked();
    QBuffer in(&src);
    in.open(QIODevice::ReadOnly);
    NullDevice out;
    if (!CTLZSSLogic::Expand(&in, &out)) state.SkipWithError("expansion failed");
  }
  state.SetBytesProcessed(state.iterations() * catalogueText().size());
}
BENCHMARK(BM_CatalogueExpandDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The expander stream, read as the database reader reads it; the bytes are checked once.
void catalogueExpandStream(benchmark::State& state, lzss_test::Expansion how) {
  if (!haveCatalogue(state)) return;
  std::vector<char> buf(16384);
  QByteArray first;
  for (auto _ : state) {
    QByteArray src = cataloguePacked();
    QBuffer buffer(&src);
    buffer.open(QIODevice::ReadOnly);
    lzss_test::SequentialBytes sequential(src);
    QIODevice& in =
        how == lzss_test::Expansion::InPlace ? static_cast<QIODevice&>(buffer) : sequential;
    CTLZSSExpanderStream x(&in);
    qint64 total = 0, n;
    while ((n = x.read(buf.data(), qint64(buf.size()))) > 0) {
      if (first.size() < catalogueText().size()) first.append(buf.data(), n);
      total += n;
    }
    if (total != catalogueText().size() || !x.Success()) state.SkipWithError("expansion failed");
  }
  if (first != catalogueText()) state.SkipWithError("the stream delivered other bytes");
  state.SetBytesProcessed(state.iterations() * catalogueText().size());
}
void BM_CatalogueExpandStream(benchmark::State& state) {
  catalogueExpandStream(state, lzss_test::Expansion::InPlace);
}
void BM_CatalogueExpandStreamThreaded(benchmark::State& state) {
  catalogueExpandStream(state, lzss_test::Expansion::Threaded);
}
BENCHMARK(BM_CatalogueExpandStream)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogueExpandStreamThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpandStream(benchmark::State& state) {
  packed();
  const qint64 chunk = state.range(0);
  std::vector<char> buf(static_cast<size_t>(chunk));
  for (auto _ : state) {
    QByteArray src = packed();
    QBuffer in(&src);
    in.open(QIODevice::ReadOnly);
    CTLZSSExpanderStream x(&in);
    qint64 total = 0, n;
    while ((n = x.read(buf.data(), chunk)) > 0) total += n;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * text().size());
}
BENCHMARK(BM_ExpandStream)->Arg(16384)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A text writer: records of integer and real tokens, each formatted and written on its own.
// About as much work per byte as the database writer.
qint64 writeRecords(QIODevice& dev, qint64 bytes) {
  char buf[32];
  qint64 written = 0;
  unsigned x = 12345;
  for (int id = 1; written < bytes; ++id) {
    auto token = [&](long long v) {
      buf[0] = ' ';
      const auto r = std::to_chars(buf + 1, buf + sizeof buf, v);
      written += dev.write(buf, r.ptr - buf);
    };
    written += dev.write("2", 1);
    token(id);
    for (int f = 0; f < 8; ++f) {
      x = x * 1103515245u + 12345u;
      token(2);
      token(static_cast<long long>(x >> 20));
    }
    written += dev.write("\r\n", 2);
  }
  return written;
}

void BM_WriteOnly(benchmark::State& state) {
  for (auto _ : state) {
    QByteArray a;
    QBuffer b(&a);
    b.open(QIODevice::WriteOnly);
    benchmark::DoNotOptimize(writeRecords(b, 4 << 20));
  }
  state.SetBytesProcessed(state.iterations() * (4 << 20));
}
BENCHMARK(BM_WriteOnly)->Unit(benchmark::kMillisecond);

void BM_WriteThenCompress(benchmark::State& state) {
  for (auto _ : state) {
    QByteArray a;
    QBuffer b(&a);
    b.open(QIODevice::WriteOnly);
    writeRecords(b, 4 << 20);
    benchmark::DoNotOptimize(lzss_test::compressSync(a));
  }
  state.SetBytesProcessed(state.iterations() * (4 << 20));
}
BENCHMARK(BM_WriteThenCompress)->Unit(benchmark::kMillisecond);

void BM_WriteIntoCompressorStream(benchmark::State& state) {
  for (auto _ : state) {
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    CTLZSSCompressorStream z(&b);
    writeRecords(z, 4 << 20);
    if (!z.Done()) state.SkipWithError("compression failed");
    benchmark::DoNotOptimize(out.size());
  }
  state.SetBytesProcessed(state.iterations() * (4 << 20));
}
BENCHMARK(BM_WriteIntoCompressorStream)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
