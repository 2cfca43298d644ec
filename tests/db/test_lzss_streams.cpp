// The threaded compressor and expander streams: same bytes whatever the writes, buffer
// boundaries, truncated data, expansion in place and on the worker, and hand-overs that stall
// or fail.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/db/test_lzss_helpers.h"

using namespace lzss_test;
using namespace std::chrono_literals;

namespace {

TEST(LzssStreams, SameBytesWhateverTheWrites) {
  const QByteArray text = databaseLikeText(200000, 21);
  const QByteArray expected = compressSync(text);
  const std::vector<std::vector<int>> patterns = {{1}, {7, 1, 333}, {16383}, {16385}, {1 << 20}};
  for (const auto& p : patterns) {
    SCOPED_TRACE(p.front());
    bool ok = false;
    EXPECT_TRUE(compressStream(text, p, &ok) == expected);
    EXPECT_TRUE(ok);
  }
}

TEST(LzssStreams, RoundTripAtBufferBoundaries) {
  // Exact multiples of the hand-over buffer complete without any wait running out: a wait
  // that timed out would fail the stream.
  for (qsizetype n : {0, 1, 16383, 16384, 16385, 32768, 3 * 16384 + 5}) {
    SCOPED_TRACE(n);
    const QByteArray in = randomBytes(n, static_cast<unsigned>(n));
    bool ok = false;
    const QByteArray packed = compressStream(in, {16384}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(packed == compressSync(in));
    for (Expansion how : {Expansion::InPlace, Expansion::Threaded})
      for (qint64 readSize : {1, 4096, 16384, 100000}) {
        if (readSize == 1 && n > 40000) continue;
        const Expanded e = expandStream(packed, readSize, how);
        EXPECT_TRUE(e.data == in) << "read size " << readSize
                                  << (how == Expansion::Threaded ? " threaded" : "");
        EXPECT_TRUE(e.success);
        EXPECT_FALSE(e.damaged);
        EXPECT_FALSE(e.readFailed);
      }
  }
}

TEST(LzssStreams, TruncatedStreamDeliversPrefixAndIsDamaged) {
  const QByteArray text = databaseLikeText(100000, 22);
  const QByteArray packed = compressSync(text);
  for (Expansion how : {Expansion::InPlace, Expansion::Threaded})
    for (qsizetype cut : {qsizetype(0), packed.size() / 2, packed.size() - 1}) {
      SCOPED_TRACE(cut);
      const Expanded e = expandStream(packed.left(cut), 16384, how);
      EXPECT_FALSE(e.readFailed);  // the decoded bytes are delivered, then the data ends
      EXPECT_TRUE(text.startsWith(e.data));
      EXPECT_TRUE(e.damaged);
      EXPECT_FALSE(e.success);
    }
}

TEST(LzssStreams, SignatureBeforeTheCompressedDataInOneFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("db.txt");
  const QByteArray text = databaseLikeText(70000, 23);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Bq7");
    CTLZSSCompressorStream z(&f);
    for (qsizetype i = 0; i < text.size(); i += 10) z.write(text.mid(i, 10));
    EXPECT_TRUE(z.Done());
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(3), QByteArray("Bq7"));
  CTLZSSExpanderStream x(&f);
  EXPECT_FALSE(x.atEnd());
  EXPECT_TRUE(x.readAll() == text);
  EXPECT_TRUE(x.atEnd());
  EXPECT_TRUE(x.Success());
  EXPECT_FALSE(x.seek(0));
}

TEST(LzssStreams, ReaderStoppingEarlyEndsTheWorker) {
  const QByteArray packed = compressSync(databaseLikeText(1 << 20, 24));
  SequentialBytes in(packed);
  {
    CTLZSSExpanderStream x(&in);
    EXPECT_EQ(x.read(10).size(), 10);
  }  // destruction stops the worker waiting on its next hand-over
  { CTLZSSExpanderStream never(&in); }  // never read: no worker was started
}

// The expander's blocks are kept for later streams. Streams given up with blocks still queued
// hand theirs back; streams running at once on several threads, more than the kept blocks
// serve, each deliver their own bytes.
TEST(LzssStreams, StreamsAtOnceAndGivenUpOnesKeepTheirBytesApart) {
  std::vector<QByteArray> texts, packed;
  for (unsigned k = 0; k < 6; ++k) {
    texts.push_back(databaseLikeText(300000 + k * 70001, 40 + k));
    packed.push_back(compressSync(texts.back()));
  }
  for (const QByteArray& p : packed) {
    SequentialBytes in(p);
    CTLZSSExpanderStream x(&in);
    EXPECT_EQ(x.read(100).size(), 100);
    std::this_thread::sleep_for(5ms);  // the worker queues the rest meanwhile
  }
  std::atomic<int> good{0};
  std::vector<std::thread> readers;
  for (size_t k = 0; k < packed.size(); ++k)
    readers.emplace_back([&, k] {
      for (qint64 readSize : {1237, 16384, 70000}) {
        const Expanded e = expandStream(packed[k], readSize, Expansion::Threaded);
        if (e.data == texts[k] && e.success && !e.readFailed) ++good;
      }
    });
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(good.load(), 18);
}

// A device whose reads or writes block until released, or fail.
class GateDevice : public QIODevice {
public:
  enum Mode { Block, Fail };
  explicit GateDevice(Mode mode, QByteArray data = {}) : v_mode(mode), v_data(std::move(data)) {
    open(QIODevice::ReadWrite);
  }
  void release() {
    std::lock_guard l(v_m);
    v_open = true;
    v_cv.notify_all();
  }
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char* p, qint64 n) override {
    if (!pass()) return -1;
    n = std::min<qint64>(n, v_data.size() - v_pos);
    memcpy(p, v_data.constData() + v_pos, static_cast<size_t>(n));
    v_pos += n;
    return n;
  }
  qint64 writeData(const char*, qint64 n) override { return pass() ? n : -1; }

private:
  bool pass() {
    if (v_mode == Fail) return false;
    std::unique_lock l(v_m);
    v_cv.wait(l, [&] { return v_open; });
    return true;
  }
  Mode v_mode;
  QByteArray v_data;
  qint64 v_pos = 0;
  std::mutex v_m;
  std::condition_variable v_cv;
  bool v_open = false;
};

TEST(LzssStreams, StalledWriterFailsTheWriteAfterItsWait) {
  GateDevice sink(GateDevice::Block);
  const QByteArray data = randomBytes(200000, 25);
  {
    CTLZSSCompressorStream z(&sink, 50ms);
    qint64 result = 0;
    for (qsizetype i = 0; i < data.size() && result >= 0; i += 1000)
      result = z.write(data.mid(i, 1000));
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(z.Success());
    EXPECT_TRUE(z.TimedOut());
    EXPECT_EQ(z.write("x", 1), -1);  // failed for good
    EXPECT_FALSE(z.Done());
    sink.release();  // the worker can leave its write and see the failure
  }
}

TEST(LzssStreams, StalledFinalWriteFailsDone) {
  GateDevice sink(GateDevice::Block);
  CTLZSSCompressorStream z(&sink, 50ms);
  EXPECT_EQ(z.write("some text", 9), 9);
  EXPECT_FALSE(z.Done());
  EXPECT_TRUE(z.TimedOut());
  sink.release();
}

TEST(LzssStreams, StalledSourceFailsTheRead) {
  GateDevice source(GateDevice::Block, compressSync("hello"));
  CTLZSSExpanderStream x(&source, 50ms);
  char buf[16];
  EXPECT_EQ(x.read(buf, sizeof buf), -1);  // not an empty end of data
  EXPECT_FALSE(x.Success());
  EXPECT_TRUE(x.TimedOut());
  source.release();
}

// A reader that pauses longer than the wait between two reads is slow, not gone: the worker
// waits for it, and the whole text arrives. So does a writer that pauses. The text is more than
// the worker's queue holds, so that the worker really has to wait for the reader.
TEST(LzssStreams, SlowReaderAndWriterLoseNothing) {
  const QByteArray text = databaseLikeText(2 << 20, 26);
  QByteArray src = compressSync(text);
  SequentialBytes in(src);
  CTLZSSExpanderStream x(&in, 150ms);
  QByteArray got = x.read(10);
  std::this_thread::sleep_for(500ms);  // longer than the worker's wait used to be
  char buf[4096];
  qint64 n = 0;
  while ((n = x.read(buf, sizeof buf)) > 0) {
    got.append(buf, static_cast<qsizetype>(n));
    if (got.size() < 40000) std::this_thread::sleep_for(200ms);
  }
  EXPECT_EQ(n, 0);
  EXPECT_EQ(got, text);
  EXPECT_TRUE(x.Success());
  EXPECT_FALSE(x.TimedOut());

  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  {
    CTLZSSCompressorStream z(&sink, 150ms);
    EXPECT_EQ(z.write(text.left(1000)), 1000);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(z.write(text.mid(1000)), text.size() - 1000);
    EXPECT_TRUE(z.Done());
  }
  EXPECT_EQ(out, src);
}

TEST(LzssStreams, DeviceFailuresAreNotTheEndOfData) {
  {
    GateDevice sink(GateDevice::Fail);
    CTLZSSCompressorStream z(&sink);
    const QByteArray data = randomBytes(100000, 27);
    bool failed = z.write(data) < 0;
    failed = !z.Done() || failed;
    EXPECT_TRUE(failed);
    EXPECT_FALSE(z.Success());
    EXPECT_FALSE(z.TimedOut());
  }
  {
    GateDevice source(GateDevice::Fail);
    CTLZSSExpanderStream x(&source);
    char buf[16];
    EXPECT_EQ(x.read(buf, sizeof buf), -1);
    EXPECT_FALSE(x.Success());
    EXPECT_FALSE(x.TimedOut());
  }
  {
    // A buffer in memory is expanded on the reading thread: a read error there fails the
    // stream just the same.
    struct FailingBuffer : QBuffer {
      qint64 readData(char*, qint64) override { return -1; }
    };
    QByteArray packed = compressSync(databaseLikeText(50000, 28));
    FailingBuffer source;
    source.setBuffer(&packed);
    source.open(QIODevice::ReadOnly);
    CTLZSSExpanderStream x(&source);
    char buf[16];
    EXPECT_EQ(x.read(buf, sizeof buf), -1);
    EXPECT_EQ(x.read(buf, sizeof buf), -1);
    EXPECT_FALSE(x.Success());
    EXPECT_FALSE(x.Damaged());
  }
}

}  // namespace
