// LZSS coder and compressed streams on a 4 MB database-like text.
//
//   Compress / CompressPlain   the coder against a plain transcription of the same algorithm
//   Expand / ExpandStream      the expander, on the caller's thread and behind the stream
//   Write*                     a text writer emitting tokens of a few bytes: into memory only,
//                              into memory and then compressing (one thread), and straight into
//                              the compressor stream (compressing on its worker meanwhile)
#include <benchmark/benchmark.h>

#include <QBuffer>

#include <charconv>

#include "db/CompressionStreams.h"
#include "db/LzssCoder.h"
#include "tests/db/test_lzss_helpers.h"
#include "tests/db/test_lzss_reference.h"

namespace {

const QByteArray &text() {
  static const QByteArray t = lzss_test::databaseLikeText(4 << 20);
  return t;
}

const QByteArray &packed() {
  static const QByteArray p = lzss_test::compressSync(text());
  return p;
}

void BM_Compress(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(lzss_test::compressSync(text()));
  state.SetBytesProcessed(state.iterations() * text().size());
  state.counters["ratio"] = double(packed().size()) / double(text().size());
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);

void BM_CompressPlain(benchmark::State &state) {
  const auto in = lzss_test::toVector(text());
  for (auto _ : state) benchmark::DoNotOptimize(lzss_reference::compress(in));
  state.SetBytesProcessed(state.iterations() * text().size());
}
BENCHMARK(BM_CompressPlain)->Unit(benchmark::kMillisecond);

void BM_Expand(benchmark::State &state) {
  packed();
  for (auto _ : state) benchmark::DoNotOptimize(lzss_test::expandSync(packed()));
  state.SetBytesProcessed(state.iterations() * text().size());
}
BENCHMARK(BM_Expand)->Unit(benchmark::kMillisecond);

void BM_ExpandStream(benchmark::State &state) {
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
qint64 writeRecords(QIODevice &dev, qint64 bytes) {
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

void BM_WriteOnly(benchmark::State &state) {
  for (auto _ : state) {
    QByteArray a;
    QBuffer b(&a);
    b.open(QIODevice::WriteOnly);
    benchmark::DoNotOptimize(writeRecords(b, 4 << 20));
  }
  state.SetBytesProcessed(state.iterations() * (4 << 20));
}
BENCHMARK(BM_WriteOnly)->Unit(benchmark::kMillisecond);

void BM_WriteThenCompress(benchmark::State &state) {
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

void BM_WriteIntoCompressorStream(benchmark::State &state) {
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
