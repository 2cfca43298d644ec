#pragma once
// Buffered byte and character I/O of the data files.
//
// CTMyFileStream opens a data file and retries for a while when the open fails (a file held
// by someone else); CTStreamIO reads a stream as 8-bit characters through a 16 KB buffer;
// CTLLByteIO reads (buffered) and writes (direct) little-endian binary values.

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

// Open modes of data files (the bits as the program's callers give them).
namespace FileMode {
constexpr unsigned fmOpenRead = 0x0000;
constexpr unsigned fmOpenWrite = 0x0001;
constexpr unsigned fmOpenReadWrite = 0x0002;
constexpr unsigned fmShareExclusive = 0x0010;
constexpr unsigned fmShareDenyWrite = 0x0020;
constexpr unsigned fmShareDenyRead = 0x0030;
constexpr unsigned fmShareDenyNone = 0x0040;
constexpr unsigned fmCreate = 0xFF00;
// How the program opens files for reading and for writing.
constexpr unsigned ReadShared = fmOpenRead | fmShareDenyWrite;     // 32
constexpr unsigned CreateExclusive = fmCreate | fmShareExclusive;  // $FF10
}  // namespace FileMode

// The failure of the last open attempt.
class EFileStreamError : public std::runtime_error {
public:
  EFileStreamError(const QString& szFileName, const QString& szReason, bool bCreate);
  const QString& FileName() const { return m_fileName; }
  const QString& Reason() const { return m_reason; }
  bool IsCreate() const { return m_create; }

private:
  QString m_fileName;
  QString m_reason;
  bool m_create;
};

class CTMyFileStream : public QFile {
public:
  // Opens the file, retrying as described at RetryOpen; raises EFileStreamError after the last
  // attempt. Sharing bits are not enforced by this platform; a failed open is what is retried.
  CTMyFileStream(const QString& szFileName, unsigned nMode);

  // Clamps n to 100..4000 ms as the maximum wait; the first wait becomes n / 16. Answers the
  // previous maximum.
  static int SetMaxWaitInterval(int n);
  static int FirstWait();
  static int MaxWait();
  // The pause between attempts (a sleep by default); tests install one that does not wait.
  using SleepFunc = std::function<void(int nMilliseconds)>;
  static SleepFunc SetSleepFunction(SleepFunc f);

  // Calls attempt until it succeeds: after a failure it sleeps the current wait (the first wait
  // to begin with), doubles it and tries again while the doubled wait is below the maximum, then
  // makes one last attempt. A success makes the wait reached the first wait of later opens.
  // With the start values (100 / 1600 ms): five attempts, sleeps of 100, 200, 400 and 800 ms.
  static bool RetryOpen(const std::function<bool()>& attempt);

  // Copies a file; reports -2 (source cannot be opened) or -3 (target cannot be created, copy
  // failed) when asked. A failed copy deletes the target.
  static bool CopyFile(const QString& szSourceFileName, const QString& szTargetFileName,
                       bool bFlagErrors);
};

// Completes a file written through a QSaveFile: flushes it and checks for a write error first
// (a failure in the last buffered bytes must not pass for a complete file), renames it over the
// target, then syncs the target's folder so that a power loss right after cannot lose the new
// name. False, with the target as it was, when the data could not be written completely; the
// folder sync is done as well as the platform allows.
bool CommitSaveFile(QSaveFile& file);
// Syncs the folder that holds szPath (its directory entries); false when that fails.
bool SyncFolderOf(const QString& szPath);

// Reads a stream as 8-bit characters through a 16 KB buffer. The end of the data reads as the
// byte 0; nothing here raises.
class CTStreamIO {
public:
  static constexpr int BufferSize = 16384;

  explicit CTStreamIO(QIODevice* pStream);  // reads the first block at once

  // The next byte; 0 at the end of the data.
  char ReadChar() {
    if (v_bufPos >= v_bufSize && !RefillBuffer()) return 0;
    return v_buffer[v_bufPos++];
  }
  // The next byte without consuming it; 0 at the end.
  char PeekChar() {
    if (v_bufPos >= v_bufSize && !RefillBuffer()) return 0;
    return v_buffer[v_bufPos];
  }
  bool Eof() { return v_bufPos >= v_bufSize && !RefillBuffer(); }
  // The token readers' direct access: the unread bytes already in the buffer (none when it is
  // used up; Eof or PeekChar fetches the next block), and consuming n of them.
  const char* Buffered() const { return v_buffer + v_bufPos; }
  int BufferedCount() const { return v_bufSize - v_bufPos; }
  void Consume(int n) { v_bufPos += n; }
  // Bytes known to remain (buffered plus what the device reports); a lower bound for sequential
  // devices.
  qint64 KnownRemaining() const;
  // Whether KnownRemaining is exact (a random-access device) rather than a lower bound.
  bool RemainingIsExact() const;
  // Appends n bytes to out; false when the data ended before n bytes (out then holds the bytes
  // read). Grows out only by what is actually read, whatever n says.
  bool ReadBytes(qint64 n, QByteArray& out);
  // Bytes consumed so far (the offset of the next byte in the data).
  qint64 Position() const { return m_before + v_bufPos; }

private:
  bool RefillBuffer();

  QIODevice* v_stream;
  char v_buffer[BufferSize];
  int v_bufSize = 0;
  int v_bufPos = 0;
  bool m_lastReadEmpty = false;
  qint64 m_before = 0;  // bytes of the blocks before the one in the buffer
};

class CTLLByteIO {
public:
  static constexpr int BufferSize = 16384;

  explicit CTLLByteIO(QIODevice* pStream);

  bool NextByte(std::uint8_t& b);

  bool GetShortInt(std::int8_t& v);
  bool GetSmallInt(std::int16_t& v);
  bool GetWord(std::uint16_t& v);
  bool GetInteger(std::int32_t& v);
  bool GetDWord(std::uint32_t& v);
  bool GetSingle(float& v);
  bool GetInt64(std::int64_t& v);
  bool GetDateTime(double& v);
  bool GetCurrency(std::int64_t& v);
  bool GetExtended(double& v);  // 80-bit extended real, converted to double
  // len bytes; on a short read val keeps the bytes read and the answer is false.
  bool GetStringOfLength(QByteArray& val, qint64 len);
  bool GetString(QByteArray& val);      // 1-byte length, then the bytes
  bool GetLongString(QByteArray& val);  // 4-byte length, then the bytes
  // 4-byte character count, then UTF-16 code units; a short read keeps the whole characters.
  bool GetUnicodeString(QString& val);
  // 2-byte character count, two bytes per character of which the first is kept.
  bool GetStrippedUnicodeString(QByteArray& val);
  bool GetByteArray(std::uint8_t* data, qint64 n);

  void PutShortInt(std::int8_t v);
  void PutSmallInt(std::int16_t v);
  void PutWord(std::uint16_t v);
  void PutInteger(std::int32_t v);
  void PutDWord(std::uint32_t v);
  void PutSingle(float v);
  void PutInt64(std::int64_t v);
  void PutDateTime(double v);
  void PutCurrency(std::int64_t v);
  void PutExtended(double v);
  void PutAByte(std::uint8_t b);
  // With compact and a length above 255 a 4-byte length, otherwise a 1-byte length (the low byte
  // of the length), then the bytes.
  void PutStringAndLength(const QByteArray& val, bool compact);
  void PutUnicodeStringAndLength(const QString& val);

  // Direct access: the unread buffered bytes are given back to the stream first.
  qint64 ExpBlockRead(char* buf, qint64 count);
  qint64 ExpBlockWrite(const char* buf, qint64 count);
  qint64 ExpFileSize() const;
  qint64 ExpFilePos();
  void ExpSeek(qint64 n);

  static void DoubleToExtended(double d, std::uint8_t out[10]);
  static double ExtendedToDouble(const std::uint8_t in[10]);

private:
  template <class T>
  bool GetLE(T& v);
  template <class T>
  void PutLE(T v);
  void DropBuffer();

  QIODevice* v_stream;
  int v_bufPos = 0;
  int v_bufSize = 0;
  std::uint8_t v_buffer[BufferSize];
};
