/*
 * Tests the file layer from opening up to saving: opens that are retried with growing pauses,
 * copying, buffered reading, the binary form of single values, and the commit of a saved file. The
 * pauses go through a replaceable function and a wait setting shared by all streams, so the tests
 * that expect failing opens install a recorder, which makes them fast and lets them check the
 * waits. Encoded values are read back in the order they were written, since each getter simply
 * takes the next bytes.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>

#include "db/DbMessages.h"
#include "db/FileIO.h"

namespace {
// Records the pauses between open attempts instead of sleeping; may run an action at a pause.
struct SleepRecorder {
  std::vector<int> sleeps;
  // Receives the number of the pause, counted from 1.
  std::function<void(int)> onSleep;
  CTMyFileStream::SleepFunc prev;
  SleepRecorder() {
    CTMyFileStream::SetMaxWaitInterval(1600);  // start values: first wait 100 ms
    // The installed function holds a pointer to this recorder, so the destructor has to put the
    // previous one back before the recorder is gone.
    prev = CTMyFileStream::SetSleepFunction([this](int ms) {
      sleeps.push_back(ms);
      if (onSleep) onSleep(static_cast<int>(sleeps.size()));
    });
  }
  ~SleepRecorder() {
    CTMyFileStream::SetSleepFunction(prev);
    // The wait settings outlive the test; setting the interval again makes the next test start at
    // 100 ms.
    CTMyFileStream::SetMaxWaitInterval(1600);
  }
};

QByteArray bytesOf(std::initializer_list<int> l) {
  QByteArray b;
  // The values are passed as int because a byte such as 0xFF does not fit a signed char without a
  // cast.
  for (int x : l) b.append(static_cast<char>(x));
  return b;
}
}  // namespace

TEST(FileStream, RetriesAFailingOpenThenReportsIt) {
  SleepRecorder rec;
  QTemporaryDir dir;
  // Neither a file in a missing folder nor a folder in place of a file can be opened, not even
  // by root.
  for (const QString& path : {dir.filePath(QStringLiteral("missing/p.db")), dir.path()}) {
    // One recorder serves both paths, so the pauses of the first must not be counted for the
    // second.
    rec.sleeps.clear();
    try {
      CTMyFileStream s(path, FileMode::ReadShared);
      FAIL() << "opened " << path.toStdString();
    } catch (const EFileStreamError& e) {
      EXPECT_EQ(e.FileName(), path);
      EXPECT_FALSE(e.IsCreate());
    }
    // The second path starts at 100 again, so an open that fails for good does not pass its longer
    // wait on to the next one.
    EXPECT_EQ(rec.sleeps, (std::vector<int>{100, 200, 400, 800}));  // five attempts
  }
  rec.sleeps.clear();
  EXPECT_THROW(
      CTMyFileStream(dir.filePath(QStringLiteral("missing/new.db")), FileMode::CreateExclusive),
      EFileStreamError);
  EXPECT_EQ(rec.sleeps.size(), 4u);
}

TEST(FileStream, SucceedsOnALaterAttempt) {
  SleepRecorder rec;
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("later"));
  const QString path = folder + QStringLiteral("/p.db");
  rec.onSleep = [&](int n) {
    if (n == 2) QDir().mkpath(folder);  // the obstacle goes away during the second pause
  };
  CTMyFileStream s(path, FileMode::CreateExclusive);
  EXPECT_TRUE(s.isOpen());
  EXPECT_EQ(rec.sleeps, (std::vector<int>{100, 200}));
  // The pauses were 100 and 200, so the next in the doubling series is 400.
  EXPECT_EQ(CTMyFileStream::FirstWait(), 400);  // later opens start with the wait reached
  s.write("abc");
  s.close();
  CTMyFileStream r(path, FileMode::ReadShared);
  EXPECT_EQ(r.readAll(), QByteArray("abc"));
}

TEST(FileStream, MaxWaitIsClamped) {
  SleepRecorder rec;
  // The setter returns the previous value. 50 is raised to the minimum of 100, and 9000 below is
  // cut to the maximum of 4000.
  EXPECT_EQ(CTMyFileStream::SetMaxWaitInterval(50), 1600);
  EXPECT_EQ(CTMyFileStream::MaxWait(), 100);
  EXPECT_EQ(CTMyFileStream::SetMaxWaitInterval(9000), 100);
  EXPECT_EQ(CTMyFileStream::MaxWait(), 4000);
  // The first wait is a sixteenth of the maximum: 4000 / 16 = 250, just as 1600 gives 100.
  EXPECT_EQ(CTMyFileStream::FirstWait(), 250);
}

TEST(FileStream, CopyFileReportsWhatFailed) {
  SleepRecorder rec;
  QTemporaryDir dir;
  // The message sink is shared, so older entries are removed before the last one is examined.
  CTDbMessages::DefaultSink().ClearEntries();
  EXPECT_FALSE(CTMyFileStream::CopyFile(dir.filePath(QStringLiteral("none")),
                                        dir.filePath(QStringLiteral("t")), true));
  ASSERT_NE(CTDbMessages::DefaultSink().Last(), nullptr);
  // The message number tells the failing side: -2 for the source, and -3 below for the target.
  EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, -2);
  {
    // The inner block closes the file at its end, so all 70000 bytes are written out before the
    // copy.
    QFile src(dir.filePath(QStringLiteral("src")));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write(QByteArray(70000, 'x'));
  }
  EXPECT_FALSE(CTMyFileStream::CopyFile(dir.filePath(QStringLiteral("src")),
                                        dir.filePath(QStringLiteral("no/t")), true));
  EXPECT_EQ(CTDbMessages::DefaultSink().Last()->nMsg, -3);
  EXPECT_TRUE(CTMyFileStream::CopyFile(dir.filePath(QStringLiteral("src")),
                                       dir.filePath(QStringLiteral("t")), false));
  QFile t(dir.filePath(QStringLiteral("t")));
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  EXPECT_EQ(t.readAll(), QByteArray(70000, 'x'));
}

TEST(StreamIO, ReadsAcrossBuffersAndEndsWithZero) {
  QBuffer empty;
  empty.open(QIODevice::ReadOnly);
  CTStreamIO e(&empty);
  EXPECT_TRUE(e.Eof());
  // Reading past the end gives 0, which could also be a data byte, so a loop has to test Eof as
  // the one below does.
  EXPECT_EQ(e.ReadChar(), 0);

  QByteArray data;
  for (int i = 0; i < 40000; ++i) data.append(static_cast<char>('a' + i % 26));
  QBuffer buf(&data);
  buf.open(QIODevice::ReadOnly);
  CTStreamIO io(&buf);
  EXPECT_EQ(io.KnownRemaining(), 40000);
  QByteArray got;
  while (!io.Eof()) {
    ASSERT_EQ(io.Position(), got.size());  // the offset of the next byte, across buffers
    got.append(io.ReadChar());
  }
  EXPECT_EQ(got, data);
  EXPECT_EQ(io.Position(), 40000);
  EXPECT_EQ(io.ReadChar(), 0);

  // ReadBytes never holds more than the data present, whatever it is asked for.
  buf.seek(39990);
  // A new reader starts at the device's current position, 39990, which leaves 10 of the 40000
  // bytes.
  CTStreamIO tail(&buf);
  QByteArray part;
  EXPECT_FALSE(tail.ReadBytes(1'000'000'000, part));
  EXPECT_EQ(part.size(), 10);
}

TEST(LLByteIO, RoundTripOfEveryValueKind) {
  QByteArray data;
  QBuffer w(&data);
  w.open(QIODevice::WriteOnly);
  CTLLByteIO out(&w);
  out.PutShortInt(-5);
  out.PutSmallInt(-300);
  // 65000 and the 4000000000 below exceed the signed range of their sizes, so a mix-up of signed
  // and unsigned would show.
  out.PutWord(65000);
  out.PutInteger(-70000);
  out.PutDWord(4000000000u);
  out.PutSingle(1.5f);
  out.PutInt64(-(std::int64_t(1) << 40));
  out.PutDateTime(45000.25);
  out.PutCurrency(123456);
  out.PutExtended(-3.141592653589793);
  // Smaller than the smallest normal double, so this checks that denormal values survive.
  out.PutExtended(1e-310);
  out.PutExtended(INFINITY);
  out.PutAByte(200);
  out.PutStringAndLength("short", false);
  out.PutStringAndLength(QByteArray(300, 'z'), true);
  out.PutUnicodeStringAndLength(QStringLiteral("Kälte €"));
  w.close();
  // -5 is FB, -300 is FED4 and so stored as D4 FE, and 65000 is FDE8, of which the low byte E8
  // comes first.
  EXPECT_EQ(data.mid(0, 4), bytesOf({0xFB, 0xD4, 0xFE, 0xE8}));  // little-endian

  QBuffer r(&data);
  r.open(QIODevice::ReadOnly);
  CTLLByteIO in(&r);
  std::int8_t s8;
  std::int16_t s16;
  std::uint16_t u16;
  std::int32_t s32;
  std::uint32_t u32;
  float f;
  std::int64_t s64, cur;
  double dt, x1, x2, x3;
  std::uint8_t b;
  QByteArray s1, s2;
  QString u;
  // && evaluates from left to right and stops at the first failure, so the reads keep the order of
  // the writes.
  ASSERT_TRUE(in.GetShortInt(s8) && in.GetSmallInt(s16) && in.GetWord(u16) && in.GetInteger(s32) &&
              in.GetDWord(u32) && in.GetSingle(f) && in.GetInt64(s64) && in.GetDateTime(dt) &&
              in.GetCurrency(cur) && in.GetExtended(x1) && in.GetExtended(x2) &&
              in.GetExtended(x3) && in.NextByte(b) && in.GetString(s1));
  EXPECT_EQ(s8, -5);
  EXPECT_EQ(s16, -300);
  EXPECT_EQ(u16, 65000);
  EXPECT_EQ(s32, -70000);
  EXPECT_EQ(u32, 4000000000u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(s64, -(std::int64_t(1) << 40));
  EXPECT_EQ(dt, 45000.25);
  EXPECT_EQ(cur, 123456);
  EXPECT_EQ(x1, -3.141592653589793);
  EXPECT_EQ(x2, 1e-310);
  EXPECT_TRUE(std::isinf(x3));
  EXPECT_EQ(b, 200);
  EXPECT_EQ(s1, QByteArray("short"));
  // The 300-byte string was written with a four-byte length, so it needs GetLongString; GetString
  // above read a one-byte length.
  ASSERT_TRUE(in.GetLongString(s2));
  EXPECT_EQ(s2, QByteArray(300, 'z'));
  ASSERT_TRUE(in.GetUnicodeString(u));
  EXPECT_EQ(u, QStringLiteral("Kälte €"));
  // Nothing may be left over, which shows that each getter consumed exactly what its counterpart
  // wrote.
  EXPECT_FALSE(in.NextByte(b));
}

TEST(LLByteIO, LengthsAndShortReads) {
  // A 4-byte value over 3 remaining bytes.
  QByteArray three = bytesOf({1, 2, 3});
  QBuffer b3(&three);
  b3.open(QIODevice::ReadOnly);
  CTLLByteIO io3(&b3);
  std::uint32_t dw;
  EXPECT_FALSE(io3.GetDWord(dw));

  // Lengths beyond the data: false, keeping what was there, allocating no more.
  QByteArray huge = bytesOf({0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});
  QBuffer bh(&huge);
  bh.open(QIODevice::ReadOnly);
  CTLLByteIO ioh(&bh);
  QByteArray s;
  // The prefix says 2147483647 bytes, but only two follow.
  EXPECT_FALSE(ioh.GetLongString(s));
  EXPECT_EQ(s, QByteArray("ab"));
  QByteArray neg = bytesOf({0xFF, 0xFF, 0xFF, 0xFF});
  QBuffer bn(&neg);
  bn.open(QIODevice::ReadOnly);
  CTLLByteIO ion(&bn);
  // Read as a signed number this length is -1, and it is refused.
  EXPECT_FALSE(ion.GetLongString(s));
  QByteArray uni = bytesOf({3, 0, 0, 0, 'A', 0, 'B', 0, 'C'});
  QBuffer bu(&uni);
  bu.open(QIODevice::ReadOnly);
  CTLLByteIO iou(&bu);
  QString u;
  // The length counts characters, not bytes: 3 need 6 bytes and 5 are present, so the single byte
  // of "C" is dropped.
  EXPECT_FALSE(iou.GetUnicodeString(u));
  EXPECT_EQ(u, QStringLiteral("AB"));  // the whole characters read

  // Length prefixes written.
  QByteArray data;
  QBuffer w(&data);
  w.open(QIODevice::WriteOnly);
  CTLLByteIO out(&w);
  out.PutStringAndLength(QByteArray(300, 'x'), true);
  // 300 is 0x012C. Above 255 the length takes four bytes, low byte first, if the second argument
  // allows it.
  EXPECT_EQ(data.left(4), bytesOf({0x2C, 0x01, 0, 0}));
  data.clear();
  // Clearing the array does not move the buffer's position, which would still be 304 after the
  // first string.
  w.seek(0);
  out.PutStringAndLength(QByteArray(255, 'x'), true);
  // 255 is the largest length that fits the one-byte prefix: 1 + 255 = 256 bytes.
  EXPECT_EQ(data.size(), 256);
  EXPECT_EQ(static_cast<unsigned char>(data[0]), 255);
  EXPECT_THROW(out.PutStringAndLength(QByteArray(256, 'x'), false), std::length_error);
}

// A completed save: the file in place, its folder synced; a folder that is not there cannot be.
TEST(SaveFile, CommitPutsTheFileInPlaceAndSyncsItsFolder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saved.nolra"));
  // QSaveFile writes to a temporary file, so the target only appears with the commit.
  QSaveFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("complete");
  EXPECT_TRUE(CommitSaveFile(f));
  QFile back(path);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), QByteArray("complete"));
  EXPECT_TRUE(SyncFolderOf(path));
  EXPECT_FALSE(SyncFolderOf(dir.filePath(QStringLiteral("missing/saved.nolra"))));
}
