/*
 * Opens files with repeated attempts and growing waits, copies them, completes saves so that they
 * survive on disk, and reads and writes little-endian binary values on a QIODevice. The wait times
 * and the sleep function are shared by the whole process. CTStreamIO and CTLLByteIO read in
 * blocks, so the device position runs ahead of the bytes handed out. The Put methods write
 * directly at the device position, so after reading, DropBuffer must come first; the block and
 * position calls of CTLLByteIO do this themselves.
 */
#include "db/FileIO.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <limits>
#include <memory>
#include <thread>

#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include "db/DbMessages.h"

// ---------------------------------------------------------------------------------------------
// CTMyFileStream

namespace {
// Milliseconds. The starting values have the ratio of 1 to 16 that SetMaxWaitInterval also keeps.
std::atomic<int> g_firstWait{100};
std::atomic<int> g_maxWait{1600};
std::mutex g_sleepMutex;
// The caller must hold g_sleepMutex while using the returned reference.
CTMyFileStream::SleepFunc& sleepFunc() {
  static CTMyFileStream::SleepFunc f;
  return f;
}
// The function is copied under the lock and called outside it, so a long wait does not hold up
// other threads and the function may itself call SetSleepFunction.
void pause(int ms) {
  CTMyFileStream::SleepFunc f;
  {
    std::lock_guard<std::mutex> lk(g_sleepMutex);
    f = sleepFunc();
  }
  if (f)
    f(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Creation is tested first and empties an existing file. The modes that open for writing carry
// ExistingOnly, because Qt would otherwise create a missing file. Bits other than access and
// create have no effect here.
QIODevice::OpenMode qtMode(unsigned nMode) {
  const unsigned access = nMode & 0x3;
  if ((nMode & FileMode::fmCreate) == FileMode::fmCreate)
    return (access == FileMode::fmOpenReadWrite ? QIODevice::ReadWrite : QIODevice::WriteOnly) |
           QIODevice::Truncate;
  switch (access) {
    case FileMode::fmOpenWrite:
      return QIODevice::WriteOnly | QIODevice::ExistingOnly;
    case FileMode::fmOpenReadWrite:
      return QIODevice::ReadWrite | QIODevice::ExistingOnly;
    default:
      return QIODevice::ReadOnly;
  }
}
}  // namespace

// The three values go into one arg call, so a "%2" inside a file name is not taken for a
// placeholder.
EFileStreamError::EFileStreamError(const QString& szFileName, const QString& szReason, bool bCreate)
    : std::runtime_error(QStringLiteral("Cannot %1 file \"%2\". %3")
                             .arg(bCreate ? QStringLiteral("create") : QStringLiteral("open"),
                                  szFileName, szReason)
                             .toStdString()),
      m_fileName(szFileName),
      m_reason(szReason),
      m_create(bCreate) {}

// Limits n to 100..4000 and sets the first wait to a sixteenth of it: 1600 gives 100, 4000 gives
// 250, 100 gives 6. This also discards the first wait that RetryOpen has adapted.
int CTMyFileStream::SetMaxWaitInterval(int n) {
  n = std::clamp(n, 100, 4000);
  const int prev = g_maxWait.exchange(n);
  g_firstWait = n / 16;
  return prev;
}

int CTMyFileStream::FirstWait() { return g_firstWait; }
int CTMyFileStream::MaxWait() { return g_maxWait; }

// An empty function brings back real sleeping. The previous one is returned so that the caller can
// restore it.
CTMyFileStream::SleepFunc CTMyFileStream::SetSleepFunction(SleepFunc f) {
  std::lock_guard<std::mutex> lk(g_sleepMutex);
  SleepFunc prev = std::move(sleepFunc());
  sleepFunc() = std::move(f);
  return prev;
}

// With a first wait of 100 and a maximum of 1600 it pauses 100, 200, 400 and 800 ms, then leaves
// the loop and tries a fifth time, after 1500 ms in all.
bool CTMyFileStream::RetryOpen(const std::function<bool()>& attempt) {
  int wait = g_firstWait;
  const int maxWait = g_maxWait;
  for (;;) {
    if (attempt()) {
      // The wait reached becomes the first wait of later calls: success on the second attempt
      // turns 100 into 200. A failed call leaves it unchanged.
      g_firstWait = wait;
      return true;
    }
    pause(wait);
    wait *= 2;
    if (wait >= maxWait) break;
  }
  // Without this attempt the last pause would be wasted.
  if (attempt()) {
    g_firstWait = wait;
    return true;
  }
  return false;
}

// Any failure is retried, a missing file too, so the exception comes only after all the waits. Its
// reason is that of the last attempt.
CTMyFileStream::CTMyFileStream(const QString& szFileName, unsigned nMode) : QFile(szFileName) {
  const QIODevice::OpenMode mode = qtMode(nMode);
  if (!RetryOpen([&] { return open(mode); }))
    throw EFileStreamError(szFileName, errorString(),
                           (nMode & FileMode::fmCreate) == FileMode::fmCreate);
}

// The source is opened first, so a source that cannot be read leaves the target untouched. If the
// copy itself fails, the target is removed rather than left incomplete.
bool CTMyFileStream::CopyFile(const QString& szSourceFileName, const QString& szTargetFileName,
                              bool bFlagErrors) {
  std::unique_ptr<CTMyFileStream> src;
  try {
    src = std::make_unique<CTMyFileStream>(szSourceFileName, FileMode::ReadShared);
  } catch (const EFileStreamError&) {
    if (bFlagErrors) CTDbMessages::Error(DbMsg::UnableToOpenFile, {szSourceFileName});
    return false;
  }
  std::unique_ptr<CTMyFileStream> dst;
  try {
    dst = std::make_unique<CTMyFileStream>(szTargetFileName, FileMode::CreateExclusive);
  } catch (const EFileStreamError&) {
    if (bFlagErrors) CTDbMessages::Error(DbMsg::UnableToCreateFile, {szTargetFileName});
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    const qint64 n = src->read(buf, sizeof buf);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    if (dst->write(buf, n) != n) {
      ok = false;
      break;
    }
  }
  // QFile buffers writes, so a full disk may show only here.
  if (ok && !dst->flush()) ok = false;
  dst->close();
  if (!ok) {
    dst->remove();
    if (bFlagErrors) CTDbMessages::Error(DbMsg::UnableToCreateFile, {szTargetFileName});
  }
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Completing a save

bool SyncFolderOf(const QString& szPath) {
  // A rename changes the folder's entry, not the file, so the folder needs its own fsync.
  const QByteArray folder = QFile::encodeName(QFileInfo(szPath).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool CommitSaveFile(QSaveFile& file) {
  // QSaveFile keeps the last bytes in its buffer and does not fail its commit when writing
  // them fails; so they are written, and checked, before.
  if (!file.flush() || file.error() != QFileDevice::NoError) {
    // QSaveFile by default writes to a temporary file until the commit, so giving up here leaves
    // the earlier file in place.
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  // The data are on disk (the commit syncs the file); the rename is only when the folder is.
  // A folder that cannot be synced does not undo a complete save.
  SyncFolderOf(file.fileName());
  return true;
}

// ---------------------------------------------------------------------------------------------
// CTStreamIO

CTStreamIO::CTStreamIO(QIODevice* pStream) : v_stream(pStream) { RefillBuffer(); }

// Call it only when the block is used up, because unread bytes would be dropped. m_before grows by
// the size of the old block, so m_before + v_bufPos advances by exactly the bytes taken. An end or
// an error sets m_lastReadEmpty, after which the device is not read again.
bool CTStreamIO::RefillBuffer() {
  m_before += v_bufSize;
  v_bufPos = 0;
  v_bufSize = 0;
  if (m_lastReadEmpty || !v_stream) return false;
  const qint64 n = v_stream->read(v_buffer, BufferSize);
  if (n <= 0) {
    m_lastReadEmpty = true;
    return false;
  }
  v_bufSize = static_cast<int>(n);
  return true;
}

// With 300 bytes unread in the block and 1000 available on the device, the result is 1300. For a
// sequential device it covers only what has arrived so far.
qint64 CTStreamIO::KnownRemaining() const {
  qint64 n = v_bufSize - v_bufPos;
  if (v_stream && !m_lastReadEmpty) n += std::max<qint64>(0, v_stream->bytesAvailable());
  return n;
}

bool CTStreamIO::RemainingIsExact() const {
  return !v_stream || m_lastReadEmpty || !v_stream->isSequential();
}

// Appends to out without clearing it, block by block. On failure the bytes obtained so far stay in
// out and are used up.
bool CTStreamIO::ReadBytes(qint64 n, QByteArray& out) {
  while (n > 0) {
    if (v_bufPos >= v_bufSize && !RefillBuffer()) return false;
    const int take = static_cast<int>(std::min<qint64>(n, v_bufSize - v_bufPos));
    out.append(v_buffer + v_bufPos, take);
    v_bufPos += take;
    n -= take;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// CTLLByteIO

CTLLByteIO::CTLLByteIO(QIODevice* pStream) : v_stream(pStream) {}

// The buffer is marked empty before the read, so a failed read leaves no stale bytes. Unlike
// CTStreamIO, the next call tries the device again.
bool CTLLByteIO::NextByte(std::uint8_t& b) {
  if (v_bufPos >= v_bufSize) {
    v_bufPos = 0;
    v_bufSize = 0;
    if (!v_stream) return false;
    const qint64 n = v_stream->read(reinterpret_cast<char*>(v_buffer), BufferSize);
    if (n <= 0) return false;
    v_bufSize = static_cast<int>(n);
  }
  b = v_buffer[v_bufPos++];
  return true;
}

// The bytes 34 12 give 0x1234 on any machine. v is assigned only once all bytes are there, but
// those read before a failure are used up. The template is defined in this source file, so other
// sources go through the typed methods below.
template <class T>
bool CTLLByteIO::GetLE(T& v) {
  std::uint8_t bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i)
    if (!NextByte(bytes[i])) return false;
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  std::memcpy(&v, bytes, sizeof(T));
  return true;
}

template <class T>
void CTLLByteIO::PutLE(T v) {
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  v_stream->write(reinterpret_cast<const char*>(bytes), sizeof(T));
}

bool CTLLByteIO::GetShortInt(std::int8_t& v) { return GetLE(v); }
bool CTLLByteIO::GetSmallInt(std::int16_t& v) { return GetLE(v); }
bool CTLLByteIO::GetWord(std::uint16_t& v) { return GetLE(v); }
bool CTLLByteIO::GetInteger(std::int32_t& v) { return GetLE(v); }
bool CTLLByteIO::GetDWord(std::uint32_t& v) { return GetLE(v); }
bool CTLLByteIO::GetSingle(float& v) { return GetLE(v); }
bool CTLLByteIO::GetInt64(std::int64_t& v) { return GetLE(v); }
// The date and the currency are passed on as stored; no unit or scale is applied here.
bool CTLLByteIO::GetDateTime(double& v) { return GetLE(v); }
bool CTLLByteIO::GetCurrency(std::int64_t& v) { return GetLE(v); }

bool CTLLByteIO::GetExtended(double& v) {
  std::uint8_t b[10];
  for (auto& x : b)
    if (!NextByte(x)) return false;
  v = ExtendedToDouble(b);
  return true;
}

// A length of zero succeeds with an empty result; a negative one fails without reading.
bool CTLLByteIO::GetStringOfLength(QByteArray& val, qint64 len) {
  val.clear();
  // Grows with the bytes actually read, so a corrupt length allocates nothing extra.
  std::uint8_t b;
  while (len > 0) {
    if (v_bufPos >= v_bufSize) {
      // NextByte is called only to refill the block. It takes one byte, which the next line gives
      // back.
      if (!NextByte(b)) return false;
      --v_bufPos;  // NextByte refilled; take the block below
    }
    const int take = static_cast<int>(std::min<qint64>(len, v_bufSize - v_bufPos));
    val.append(reinterpret_cast<const char*>(v_buffer + v_bufPos), take);
    v_bufPos += take;
    len -= take;
  }
  return len == 0;
}

bool CTLLByteIO::GetString(QByteArray& val) {
  std::uint8_t n;
  val.clear();
  if (!NextByte(n)) return false;
  return GetStringOfLength(val, n);
}

bool CTLLByteIO::GetLongString(QByteArray& val) {
  std::int32_t n;
  val.clear();
  if (!GetInteger(n) || n < 0) return false;
  return GetStringOfLength(val, n);
}

// The length counts UTF-16 units, so a character outside the basic plane counts as two. Text read
// before a failure stays in val.
bool CTLLByteIO::GetUnicodeString(QString& val) {
  val.clear();
  std::int32_t n;
  if (!GetInteger(n) || n < 0) return false;
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint16_t u;
    if (!GetWord(u)) return false;
    val.append(QChar(u));
  }
  return true;
}

// Keeps the low byte of each unit and drops the high one: 41 00 becomes 41, and AC 20 becomes AC.
bool CTLLByteIO::GetStrippedUnicodeString(QByteArray& val) {
  val.clear();
  std::uint16_t n;
  if (!GetWord(n)) return false;
  for (int i = 0; i < n; ++i) {
    std::uint8_t lo, hi;
    if (!NextByte(lo) || !NextByte(hi)) return false;
    val.append(static_cast<char>(lo));
  }
  return true;
}

bool CTLLByteIO::GetByteArray(std::uint8_t* data, qint64 n) {
  for (qint64 i = 0; i < n; ++i)
    if (!NextByte(data[i])) return false;
  return true;
}

void CTLLByteIO::PutShortInt(std::int8_t v) { PutLE(v); }
void CTLLByteIO::PutSmallInt(std::int16_t v) { PutLE(v); }
void CTLLByteIO::PutWord(std::uint16_t v) { PutLE(v); }
void CTLLByteIO::PutInteger(std::int32_t v) { PutLE(v); }
void CTLLByteIO::PutDWord(std::uint32_t v) { PutLE(v); }
void CTLLByteIO::PutSingle(float v) { PutLE(v); }
void CTLLByteIO::PutInt64(std::int64_t v) { PutLE(v); }
void CTLLByteIO::PutDateTime(double v) { PutLE(v); }
void CTLLByteIO::PutCurrency(std::int64_t v) { PutLE(v); }
void CTLLByteIO::PutAByte(std::uint8_t b) { PutLE(b); }

void CTLLByteIO::PutExtended(double v) {
  std::uint8_t b[10];
  DoubleToExtended(v, b);
  v_stream->write(reinterpret_cast<const char*>(b), 10);
}

// 200 bytes get the single length byte C8. With compact, 300 bytes get 2C 01 00 00. The output
// does not mark the form, so the reader must know which applies. The exception comes before
// anything is written.
void CTLLByteIO::PutStringAndLength(const QByteArray& val, bool compact) {
  const qint64 n = val.size();
  if (compact && n > 255) {
    PutInteger(static_cast<std::int32_t>(n));
  } else {
    // A one-byte length cannot describe a longer text: writing it would corrupt the data.
    if (n > 255) throw std::length_error("text longer than 255 bytes for a one-byte length");
    PutAByte(static_cast<std::uint8_t>(n));
  }
  v_stream->write(val);
}

void CTLLByteIO::PutUnicodeStringAndLength(const QString& val) {
  PutInteger(static_cast<std::int32_t>(val.size()));
  for (QChar c : val) PutWord(c.unicode());
}

// Moves the device back to the first byte not yet handed out: at position 4096 with 4000 bytes
// unread, it seeks to 96. A sequential device cannot go back, so its unread bytes are lost.
void CTLLByteIO::DropBuffer() {
  const int unread = v_bufSize - v_bufPos;
  if (unread > 0 && v_stream && !v_stream->isSequential()) v_stream->seek(v_stream->pos() - unread);
  v_bufPos = 0;
  v_bufSize = 0;
}

qint64 CTLLByteIO::ExpBlockRead(char* buf, qint64 count) {
  DropBuffer();
  return v_stream->read(buf, count);
}

qint64 CTLLByteIO::ExpBlockWrite(const char* buf, qint64 count) {
  DropBuffer();
  return v_stream->write(buf, count);
}

qint64 CTLLByteIO::ExpFileSize() const { return v_stream->size(); }

// Not const, because dropping the buffer may move the device.
qint64 CTLLByteIO::ExpFilePos() {
  DropBuffer();
  return v_stream->pos();
}

// The target is absolute, so the buffer is simply emptied without seeking back first.
void CTLLByteIO::ExpSeek(qint64 n) {
  v_bufPos = 0;
  v_bufSize = 0;
  v_stream->seek(n);
}

// Converts to the 80-bit x87 format, which stores the leading 1 of the mantissa explicitly. The 52
// fraction bits move up by 11 to end below bit 63, and the exponent bias changes from 1023 to
// 16383. For 1.0 the exponent becomes 0x3FFF, giving seven zero bytes, then 80 FF 3F.
void CTLLByteIO::DoubleToExtended(double d, std::uint8_t out[10]) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  const unsigned sign = static_cast<unsigned>(bits >> 63);
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t frac = bits & ((std::uint64_t(1) << 52) - 1);
  std::uint16_t e = 0;
  std::uint64_t m = 0;
  if (exp == 0x7FF) {  // infinity or NaN
    e = 0x7FFF;
    m = (std::uint64_t(1) << 63) | (frac << 11);
  } else if (exp == 0 && frac == 0) {
    e = 0;
    m = 0;
  } else {
    // The wider exponent can hold these as normal numbers. The smallest double has fraction 1: 52
    // shifts bring exp to -51, and -51 - 1023 is its true exponent, -1074.
    if (exp == 0) {  // subnormal double: normalise
      exp = 1;
      while (!(frac & (std::uint64_t(1) << 52))) {
        frac <<= 1;
        --exp;
      }
      frac &= (std::uint64_t(1) << 52) - 1;
    }
    e = static_cast<std::uint16_t>(exp - 1023 + 16383);
    m = (std::uint64_t(1) << 63) | (frac << 11);
  }
  e = static_cast<std::uint16_t>(e | (sign << 15));
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(m >> (8 * i));
  out[8] = static_cast<std::uint8_t>(e);
  out[9] = static_cast<std::uint8_t>(e >> 8);
}

// The mantissa is taken as a 64-bit integer, hence the extra 63 in the scaling: 1.0 is 2^63 scaled
// by 2^-63. The cast to double rounds to 53 bits, and ldexp yields infinity or zero for values far
// outside the range of double.
double CTLLByteIO::ExtendedToDouble(const std::uint8_t in[10]) {
  std::uint64_t m = 0;
  for (int i = 0; i < 8; ++i) m |= std::uint64_t(in[i]) << (8 * i);
  const unsigned se = unsigned(in[8]) | (unsigned(in[9]) << 8);
  const bool neg = (se & 0x8000) != 0;
  const int e = static_cast<int>(se & 0x7FFF);
  double v;
  // The shift removes the explicit leading bit; any bit left over means NaN, none means infinity.
  if (e == 0x7FFF)
    v = (m << 1) ? std::numeric_limits<double>::quiet_NaN()
                 : std::numeric_limits<double>::infinity();
  else if (e == 0 && m == 0)
    v = 0.0;
  else
    v = std::ldexp(static_cast<double>(m), e - 16383 - 63);
  return neg ? -v : v;
}
