// Compressed streams: the LZSS coder of LzssCoder.h running on a worker thread of its own,
// behind a QIODevice that the text writers and readers use like any other device.
//
//   CTLZSSCompressorStream  write-only. Bytes written to it are compressed into the device
//                           given at creation. Done() (or close(), or destruction) completes
//                           the compressed data; check Success() afterwards.
//   CTLZSSExpanderStream    read-only. Reading it gives the expanded bytes of the device given
//                           at creation; read() returns fewer bytes than asked only at the end
//                           of the data, and -1 when the stream failed.
//
// Both are sequential QIODevices (opened unbuffered; no seeking, no size), so any reader or
// writer built on a QIODevice sits on them, and they sit on any QIODevice: a QFile, a QSaveFile,
// a QBuffer. While a stream exists its worker owns the underlying device: the calling thread
// uses only the stream. Bytes written to the device before the stream is created (a signature)
// and read from it before (the signature test) stay as they are.
//
// Input that is already in memory and small (the shipped catalogue and glossaries) is expanded
// whole on the calling thread at the first read instead: the bytes are the same either way.
//
// The two threads hand buffers to each other through a short queue, so that one side fills a
// buffer while the other works on the previous ones: the writer hands 16 KB buffers to the
// compressor, the expander hands blocks of 64 KB to the reader. The buffers are only the hand-over
// between the threads: the compressed bytes do not depend on them, nor on the sizes of the
// writes. The expander's blocks are kept for later streams, and a reader that has caught up with
// its worker watches for the next block for a moment before it sleeps, since waking a thread
// costs about as much as expanding a block. The calling thread's waits for the worker are
// limited (10 seconds, settable for each stream); the worker waits for the calling thread as
// long as the stream exists, since a slow reader or writer is not a gone one. A wait that times
// out, a device that fails, or a worker that gives up marks the stream failed: the read or
// write in progress returns -1 and every later one fails
// too; the failure is never taken for the end of the data.
#pragma once

#include <QIODevice>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "db/LzssCoder.h"

// A short queue of full buffers between a producer thread and a consumer thread. The producer
// puts a full buffer in and gets an empty one back; the consumer takes the oldest full buffer
// and gives its used one back. Neither side ever touches a buffer that the other holds. A few
// buffers in flight let each side go on while the other one is still waking up.
class CTLZSSHandOver {
public:
  using Buffer = std::vector<unsigned char>;
  static constexpr size_t QueueLength = 4;

  // At most nQueueLength full buffers wait; a caller that finds none waits for nGather of them
  // (or the last one). Buffers of nPooledSize bytes (0: none) come from the process's store of
  // hand-over blocks and go back to it when the hand-over is destroyed, so that a stream after
  // the first allocates none.
  explicit CTLZSSHandOver(std::chrono::milliseconds timeout, size_t nQueueLength = QueueLength,
                          size_t nGather = 1, size_t nPooledSize = 0);
  ~CTLZSSHandOver();
  CTLZSSHandOver(const CTLZSSHandOver&) = delete;
  CTLZSSHandOver& operator=(const CTLZSSHandOver&) = delete;

  // The process's store of hand-over blocks: a kept block of nSize bytes, or a new one; and
  // back, where a buffer of another size than nSize (resized meanwhile) is freed instead.
  static Buffer TakeBlock(size_t nSize);
  static void GiveBlock(Buffer& buffer, size_t nSize);

  // Which side calls. A caller's wait that times out fails the hand-over: the worker is taken
  // as gone. A worker waits for its caller without a time limit, since a caller may be slow
  // without being gone; Stop() (the stream's destruction) or Fail() ends that wait.
  enum class Side { Caller, Worker };

  // Waits until the queue has room, then hands nCount bytes of buffer over (bFinal: nothing
  // follows). False when the wait timed out or the hand-over failed or was stopped.
  bool Put(Side side, Buffer& buffer, int nCount, bool bFinal);
  // Waits until a full buffer is queued and takes it. False when the wait timed out, the
  // hand-over failed or was stopped, or the worker finished without handing anything over.
  bool Take(Side side, Buffer& buffer, int& nCount, bool& bFinal);

  // The worker's last word: bCompleted when its run reached its end.
  void WorkerFinished(bool bCompleted);
  // Waits until the worker has finished; true when it completed its run.
  bool WaitWorkerFinished();

  // Marks the hand-over failed and wakes both sides.
  void Fail();
  // Asks the worker to give up (the stream is being destroyed); not a failure.
  void Stop();

  bool Failed() const;
  bool TimedOut() const;
  std::chrono::milliseconds Timeout() const { return v_timeout; }

private:
  template <class Pred>
  bool WaitFor(Side side, std::unique_lock<std::mutex>& lock, Pred pred);
  // Each side sleeps on a condition of its own and is woken only when it sleeps and what it
  // waits for may have come: a taker when as many buffers as it asked for are queued (or the
  // last one), a putter when the queue has drained to half. Failures, stops and the worker's
  // end wake both.
  std::condition_variable& WakesOf(Side side) {
    return side == Side::Caller ? v_callerWakes : v_workerWakes;
  }
  static Side Other(Side side) { return side == Side::Caller ? Side::Worker : Side::Caller; }
  void WakeIfWaiting(Side side) {
    if (v_waiting[side == Side::Caller ? 0 : 1]) WakesOf(side).notify_one();
  }
  void WakeBoth();
  // A caller about to sleep for a buffer first watches for one for a short while (see Take).
  void WatchForChange(std::unique_lock<std::mutex>& lock);
  // The caller needs the worker, which has finished: the hand-over fails.
  bool WorkerGone();

  const std::chrono::milliseconds v_timeout;
  const size_t v_queueLength;
  const size_t v_gather;
  const size_t v_pooledSize;
  mutable std::mutex v_mutex;
  std::condition_variable v_callerWakes;
  std::condition_variable v_workerWakes;
  size_t v_takerWants = 1;             // full buffers the taking side waits for
  bool v_waiting[2] = {false, false};  // the caller, the worker sleeps in WaitFor
  // Counts every change a waiting side may look for (a buffer put, a failure, a stop, the
  // worker's end), so that a caller can watch for one without taking the lock.
  std::atomic<unsigned> v_changes{0};
  struct Entry {
    Buffer data;
    int count;
    bool final;
  };
  std::deque<Entry> v_full;
  std::vector<Buffer> v_spare;
  std::atomic<bool> v_failed{false};  // also read without the lock (Failed())
  bool v_timedOut = false;
  bool v_stopped = false;
  bool v_workerFinished = false;
  bool v_workerCompleted = false;
  bool v_finalQueued = false;  // the last buffer has been handed over
  size_t v_taken = 0;          // buffers taken so far
};

// Compressor whose input comes from the calling thread, buffer by buffer.
class CTLZSSCharCompressor : public CTLZSSLogic {
public:
  CTLZSSCharCompressor(QIODevice* pOut, std::chrono::milliseconds timeout);
  ~CTLZSSCharCompressor() override;

  // Caller's side. False once the stream failed.
  bool Put(const char* pData, qint64 nCount);
  bool Done();
  bool Failed() const { return v_handOver.Failed(); }
  bool TimedOut() const { return v_handOver.TimedOut(); }

protected:
  int FillInputBuffer() override;

private:
  void Run();

  CTLZSSHandOver v_handOver;
  CTLZSSHandOver::Buffer v_callerBuff;  // the buffer the caller fills
  int v_buffWritePos = 0;               // bytes in v_callerBuff
  bool v_inputComplete = false;         // the worker has received the final buffer
  bool v_done = false;
  bool v_doneResult = false;
};

// Expander whose output goes to the calling thread, buffer by buffer.
class CTLZSSCharExpander : public CTLZSSLogic {
public:
  CTLZSSCharExpander(QIODevice* pIn, std::chrono::milliseconds timeout);
  ~CTLZSSCharExpander() override;

  // Caller's side: up to nCount bytes; fewer only at the end of the data; -1 when failed.
  qint64 Get(char* pData, qint64 nCount);
  // Whether a byte remains (fetches the next buffer when needed).
  bool AtEnd();
  qint64 Buffered() const { return v_callerCount - v_buffReadPos; }

  bool Failed() const { return v_handOver.Failed(); }
  bool TimedOut() const { return v_handOver.TimedOut(); }
  // The data ended before its end token (known once the end of the data was read).
  bool InputDamaged() const { return v_damaged; }
  // More data followed the end token (known once the end of the data was read).
  bool InputGoesOn() const { return v_trailing; }

protected:
  void FlushOutputBuffer(bool bFinal) override;

private:
  // The block the worker expands into and hands over at once: far larger than the reader's
  // pieces, so that both sides wake up rarely (the expander is much faster than any reader of
  // its output), and small enough that the first bytes come soon.
  static constexpr int HandOverSize = 4 * BufferSize;
  // Blocks the worker may have handed over before the reader takes them (1 MB); a reader that
  // has caught up and sleeps is woken for half of them at once.
  static constexpr size_t HandOverQueue = 16;

  // Input of at most this many bytes that is already in memory (a buffer, a resource) is
  // expanded on the caller's thread at the first read: waking a worker would cost more than
  // the expansion itself for a glossary, and the catalogue (about 500 KB that expand to almost
  // 2 MB, some 2 ms) expands as fast and far more steadily here than on a worker that has to
  // find a free processor beside its reader.
  static constexpr qint64 InPlaceLimit = 1 << 20;
  static bool ExpandsInPlace(QIODevice* pIn);

  bool Fetch();
  bool ExpandHere();
  void Run();

  CTLZSSHandOver v_handOver;
  std::future<void> v_done;             // the run on the worker thread has returned
  CTLZSSHandOver::Buffer v_callerBuff;  // the buffer the caller reads
  int v_callerCount = 0;
  int v_buffReadPos = 0;  // next byte of v_callerBuff
  bool v_started = false;
  bool v_inPlace = false;   // the coder runs on the caller's thread, into v_callerBuff
  bool v_ended = false;     // the final buffer has been taken
  bool v_damaged = false;   // copied from the worker with the final buffer
  bool v_trailing = false;  // likewise
};

class CTLZSSStream : public QIODevice {
  Q_OBJECT
public:
  static constexpr std::chrono::milliseconds DefaultWaitTimeout{10000};

  ~CTLZSSStream() override;

  bool isSequential() const override { return true; }
  bool seek(qint64) override { return false; }

  // The coder exists, no wait timed out, no device failed and, for an expander that reached
  // the end of its data, the data was complete.
  virtual bool Success() const = 0;
  // A wait of the hand-over timed out.
  virtual bool TimedOut() const = 0;

protected:
  CTLZSSStream() = default;
  std::unique_ptr<CTLZSSLogic> v_engine;
};

class CTLZSSCompressorStream : public CTLZSSStream {
  Q_OBJECT
public:
  // Compresses into pOutStream, which must stay open until Done(). The worker starts at once.
  explicit CTLZSSCompressorStream(QIODevice* pOutStream,
                                  std::chrono::milliseconds timeout = DefaultWaitTimeout);
  ~CTLZSSCompressorStream() override;

  // Completes the compressed data: hands the last bytes over and waits for the worker to
  // write them. Returns Success(). Later calls only repeat the result.
  bool Done();
  void close() override;

  bool Success() const override;
  bool TimedOut() const override;

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* pData, qint64 nCount) override;

private:
  CTLZSSCharCompressor* Engine() const {
    return static_cast<CTLZSSCharCompressor*>(v_engine.get());
  }
};

class CTLZSSExpanderStream : public CTLZSSStream {
  Q_OBJECT
public:
  // Expands pInStream, which must stay open while the stream exists. The worker starts with
  // the first read.
  explicit CTLZSSExpanderStream(QIODevice* pInStream,
                                std::chrono::milliseconds timeout = DefaultWaitTimeout);
  ~CTLZSSExpanderStream() override;

  bool atEnd() const override;
  qint64 bytesAvailable() const override;

  bool Success() const override;
  bool TimedOut() const override;
  // The data ended before its end token: what was decoded was delivered, but the data is
  // incomplete. Known once the end of the data has been read.
  bool Damaged() const;
  // The bytes read from the device went on after the end token (another copy, appended
  // junk): the expanded data are complete, but the device is not one compressed stream. Known
  // at the end; whether the device holds more unread bytes is for its owner to ask once the
  // stream is gone.
  bool TrailingData() const;

protected:
  qint64 readData(char* pData, qint64 nCount) override;
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  CTLZSSCharExpander* Engine() const { return static_cast<CTLZSSCharExpander*>(v_engine.get()); }
};
