#include "db/CompressionStreams.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

// ---------------------------------------------------------------------------------------------
// CTLZSSHandOver

CTLZSSHandOver::CTLZSSHandOver(std::chrono::milliseconds timeout, size_t nQueueLength,
                               size_t nGather)
    : v_timeout(timeout),
      v_queueLength(std::max<size_t>(1, nQueueLength)),
      v_gather(std::clamp<size_t>(nGather, 1, std::max<size_t>(1, nQueueLength))) {}

void CTLZSSHandOver::WakeBoth() {
  v_callerWakes.notify_all();
  v_workerWakes.notify_all();
}

template <class Pred>
bool CTLZSSHandOver::WaitFor(Side side, std::unique_lock<std::mutex>& lock, Pred pred) {
  if (side == Side::Worker) {
    // The caller may be busy for as long as it likes between two hand-overs (a reader that
    // works on what it read, a writer that computes its text): the worker waits for it until
    // it hands over, fails, or is gone, which its stream's destruction tells by Stop().
    v_workerWakes.wait(lock, pred);
    return true;
  }
  if (v_callerWakes.wait_for(lock, v_timeout, pred)) return true;
  // The worker did not answer in time. From here on neither side waits for the other.
  v_timedOut = true;
  v_failed = true;
  WakeBoth();
  return false;
}

bool CTLZSSHandOver::WorkerGone() {
  v_failed = true;
  WakeBoth();
  return false;
}

bool CTLZSSHandOver::Put(Side side, Buffer& buffer, int nCount, bool bFinal) {
  std::unique_lock lock(v_mutex);
  if (!WaitFor(side, lock, [&] {
        return v_full.size() < v_queueLength || v_failed || v_stopped || v_workerFinished;
      }))
    return false;
  if (v_failed || v_stopped) return false;
  if (v_workerFinished) return WorkerGone();
  Buffer next;
  if (!v_spare.empty()) {
    next = std::move(v_spare.back());
    v_spare.pop_back();
  }
  const size_t size = buffer.size();
  v_full.push_back(Entry{std::move(buffer), nCount, bFinal});
  if (bFinal) v_finalQueued = true;
  if (bFinal || v_full.size() >= v_takerWants) WakesOf(Other(side)).notify_one();
  lock.unlock();
  if (next.size() < size) next.resize(size);
  buffer = std::move(next);
  return true;
}

bool CTLZSSHandOver::Take(Side side, Buffer& buffer, int& nCount, bool& bFinal) {
  std::unique_lock lock(v_mutex);
  // A reader that has caught up with the worker waits for a few blocks at once (or the last
  // one): one wake-up then serves them all. The first block goes out alone, as soon as it is
  // there.
  const size_t want = side == Side::Caller && v_full.empty() && v_taken > 0 ? v_gather : 1;
  v_takerWants = want;
  if (!WaitFor(side, lock, [&] {
        return v_full.size() >= want || v_finalQueued || v_failed || v_stopped || v_workerFinished;
      }))
    return false;
  if (v_failed || v_stopped) return false;
  if (v_full.empty()) return WorkerGone();
  v_spare.push_back(std::move(buffer));
  Entry& e = v_full.front();
  buffer = std::move(e.data);
  nCount = e.count;
  bFinal = e.final;
  v_full.pop_front();
  ++v_taken;
  // A putter waiting for room goes on once half the queue is free: it then puts several
  // buffers for one wake-up.
  if (v_full.size() <= v_queueLength / 2) WakesOf(Other(side)).notify_one();
  return true;
}

void CTLZSSHandOver::WorkerFinished(bool bCompleted) {
  std::lock_guard lock(v_mutex);
  v_workerFinished = true;
  v_workerCompleted = bCompleted;
  WakeBoth();
}

bool CTLZSSHandOver::WaitWorkerFinished() {
  std::unique_lock lock(v_mutex);
  if (!WaitFor(Side::Caller, lock, [&] { return v_workerFinished; })) return false;
  if (!v_workerCompleted) return WorkerGone();
  return true;
}

void CTLZSSHandOver::Fail() {
  std::lock_guard lock(v_mutex);
  v_failed = true;
  WakeBoth();
}

void CTLZSSHandOver::Stop() {
  std::lock_guard lock(v_mutex);
  v_stopped = true;
  WakeBoth();
}

bool CTLZSSHandOver::Failed() const {
  std::lock_guard lock(v_mutex);
  return v_failed;
}

bool CTLZSSHandOver::TimedOut() const {
  std::lock_guard lock(v_mutex);
  return v_timedOut;
}

// ---------------------------------------------------------------------------------------------
// Worker threads

namespace {

// The threads the expanders run on. Each expander has a thread of its own for as long as its
// coder runs, but a thread that an earlier expander has left is taken again rather than a new
// one started: starting a thread costs about as much as expanding 100 KB, and the catalogue is
// expanded in well under a millisecond. A job never waits for another: when no thread is
// idle, a new one starts. The threads live until the process ends.
class LTCoderThreads {
public:
  static LTCoderThreads& Instance() {
    static LTCoderThreads* threads =
        new LTCoderThreads;  // never destroyed: threads may wait on it at exit
    return *threads;
  }

  // Runs the job on a thread of its own; the future tells when it has returned. Raises
  // std::system_error when no thread can be started.
  std::future<void> Run(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    std::unique_lock lock(v_mutex);
    if (v_jobs.size() >= v_idle) {
      std::thread t([this] { Serve(); });
      t.detach();
    }
    v_jobs.push_back(std::move(task));
    v_wake.notify_one();
    return done;
  }

private:
  void Serve() {
    std::unique_lock lock(v_mutex);
    for (;;) {
      ++v_idle;
      v_wake.wait(lock, [this] { return !v_jobs.empty(); });
      --v_idle;
      std::packaged_task<void()> task = std::move(v_jobs.front());
      v_jobs.pop_front();
      lock.unlock();
      task();  // its exceptions go to its future
      lock.lock();
    }
  }

  std::mutex v_mutex;
  std::condition_variable v_wake;
  std::deque<std::packaged_task<void()>> v_jobs;
  size_t v_idle = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// CTLZSSCharCompressor

namespace {

// One run of a coder on its worker thread: an Abort (the other side stopped or failed) ends
// it quietly; any other exception or a device error fails the hand-over, so the caller's next
// exchange reports the failure instead of taking it for the end of the data.
template <class Body>
void RunCoder(const CTLZSSLogic& coder, CTLZSSHandOver& handOver, Body body) {
  bool completed = false;
  bool broken = false;
  try {
    body();
    completed = true;
  } catch (const CTLZSSLogic::Abort&) {
  } catch (...) {
    broken = true;
  }
  if (broken || (coder.Fatal() & CTLZSSLogic::FatalIoError)) handOver.Fail();
  handOver.WorkerFinished(completed);
}

}  // namespace

CTLZSSCharCompressor::CTLZSSCharCompressor(QIODevice* pOut, std::chrono::milliseconds timeout)
    : CTLZSSLogic(nullptr, pOut), v_handOver(timeout), v_callerBuff(BufferSize) {
  try {
    v_thread = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    v_handOver.Fail();
    v_handOver.WorkerFinished(false);
  }
}

CTLZSSCharCompressor::~CTLZSSCharCompressor() {
  if (!v_done) Done();
  v_handOver.Stop();
  JoinThread();
}

void CTLZSSCharCompressor::Run() {
  RunCoder(*this, v_handOver, [this] { CompressAll(); });
}

int CTLZSSCharCompressor::FillInputBuffer() {
  if (v_inputComplete) return 0;
  int count = 0;
  bool final = false;
  if (!v_handOver.Take(CTLZSSHandOver::Side::Worker, v_inFileBuff, count, final)) throw Abort{};
  if (final) v_inputComplete = true;
  return count;
}

bool CTLZSSCharCompressor::Put(const char* pData, qint64 nCount) {
  if (v_done || v_handOver.Failed()) return false;
  while (nCount > 0) {
    const qint64 n = std::min<qint64>(nCount, BufferSize - v_buffWritePos);
    std::memcpy(v_callerBuff.data() + v_buffWritePos, pData, static_cast<size_t>(n));
    v_buffWritePos += static_cast<int>(n);
    pData += n;
    nCount -= n;
    if (v_buffWritePos == BufferSize) {
      if (!v_handOver.Put(CTLZSSHandOver::Side::Caller, v_callerBuff, v_buffWritePos, false))
        return false;
      v_buffWritePos = 0;
    }
  }
  return true;
}

bool CTLZSSCharCompressor::Done() {
  if (v_done) return v_doneResult;
  v_done = true;
  v_doneResult = !v_handOver.Failed() &&
                 v_handOver.Put(CTLZSSHandOver::Side::Caller, v_callerBuff, v_buffWritePos, true) &&
                 v_handOver.WaitWorkerFinished();
  v_buffWritePos = 0;
  if (v_doneResult)
    JoinThread();
  else
    v_handOver.Fail();
  return v_doneResult;
}

// ---------------------------------------------------------------------------------------------
// CTLZSSCharExpander

CTLZSSCharExpander::CTLZSSCharExpander(QIODevice* pIn, std::chrono::milliseconds timeout)
    : CTLZSSLogic(pIn, nullptr),
      v_handOver(timeout, 2 * CTLZSSHandOver::QueueLength, CTLZSSHandOver::QueueLength),
      v_callerBuff(BufferSize) {
  // The coder's output goes out in blocks of this size (see HandOverSize).
  v_outFileBuff.resize(HandOverSize);
}

CTLZSSCharExpander::~CTLZSSCharExpander() {
  v_handOver.Stop();
  if (v_done.valid()) v_done.wait();
}

void CTLZSSCharExpander::Run() {
  RunCoder(*this, v_handOver, [this] { ExpandAll(); });
}

void CTLZSSCharExpander::FlushOutputBuffer(bool bFinal) {
  if (v_inPlace) {
    const size_t at = static_cast<size_t>(v_callerCount);
    const size_t n = static_cast<size_t>(v_outFileP);
    if (v_callerBuff.size() < at + n)
      v_callerBuff.resize(std::max(at + n, 2 * v_callerBuff.size()));
    std::memcpy(v_callerBuff.data() + at, v_outFileBuff.data(), n);
    v_callerCount += v_outFileP;
    v_outFileP = 0;
    return;
  }
  if (!v_handOver.Put(CTLZSSHandOver::Side::Worker, v_outFileBuff, v_outFileP, bFinal))
    throw Abort{};
  v_outFileP = 0;
}

bool CTLZSSCharExpander::ExpandsInPlace(QIODevice* pIn) {
  if (!pIn || pIn->isSequential()) return false;
  const auto* file = qobject_cast<const QFile*>(pIn);
  const bool inMemory =
      qobject_cast<const QBuffer*>(pIn) || (file && file->fileName().startsWith(QLatin1Char(':')));
  return inMemory && pIn->size() - pIn->pos() <= InPlaceLimit;
}

bool CTLZSSCharExpander::ExpandHere() {
  v_inPlace = true;
  v_callerCount = 0;
  v_buffReadPos = 0;
  bool ok = true;
  try {
    // Database text packs to about a quarter of its size; the buffer grows when it needs to.
    const qint64 guess = 4 * std::max<qint64>(0, v_in->size() - v_in->pos()) + BufferSize;
    v_callerBuff.resize(static_cast<size_t>(guess));
    ExpandAll();
  } catch (...) {
    ok = false;  // an Abort from a failed read, or no memory for the output
  }
  if (!ok || (Fatal() & FatalIoError)) {
    v_callerCount = 0;
    v_handOver.Fail();
    return false;
  }
  v_ended = true;
  v_damaged = Damaged();
  v_trailing = TrailingData();
  return true;
}

bool CTLZSSCharExpander::Fetch() {
  if (v_ended) return false;
  if (!v_started) {
    v_started = true;
    if (ExpandsInPlace(v_in)) return ExpandHere();
    try {
      v_done = LTCoderThreads::Instance().Run([this] { Run(); });
    } catch (const std::system_error&) {
      v_handOver.Fail();
      return false;
    }
  }
  bool final = false;
  if (!v_handOver.Take(CTLZSSHandOver::Side::Caller, v_callerBuff, v_callerCount, final)) {
    v_callerCount = 0;
    v_buffReadPos = 0;
    return false;
  }
  v_buffReadPos = 0;
  if (final) {
    v_ended = true;
    v_damaged = Damaged();  // the worker has written its last state before the hand-over
    v_trailing = TrailingData();
  }
  return true;
}

qint64 CTLZSSCharExpander::Get(char* pData, qint64 nCount) {
  if (v_handOver.Failed()) return -1;
  qint64 delivered = 0;
  while (delivered < nCount) {
    if (v_buffReadPos < v_callerCount) {
      const qint64 n = std::min<qint64>(nCount - delivered, v_callerCount - v_buffReadPos);
      std::memcpy(pData + delivered, v_callerBuff.data() + v_buffReadPos, static_cast<size_t>(n));
      v_buffReadPos += static_cast<int>(n);
      delivered += n;
      continue;
    }
    if (v_ended) break;
    if (!Fetch()) return -1;
  }
  return delivered;
}

bool CTLZSSCharExpander::AtEnd() {
  while (v_buffReadPos >= v_callerCount) {
    if (v_ended || v_handOver.Failed()) return true;
    if (!Fetch()) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Streams

CTLZSSStream::~CTLZSSStream() = default;

CTLZSSCompressorStream::CTLZSSCompressorStream(QIODevice* pOutStream,
                                               std::chrono::milliseconds timeout) {
  v_engine = std::make_unique<CTLZSSCharCompressor>(pOutStream, timeout);
  QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

CTLZSSCompressorStream::~CTLZSSCompressorStream() {
  Done();
  v_engine.reset();
}

bool CTLZSSCompressorStream::Done() {
  const bool ok = Engine()->Done();
  if (!ok) setErrorString(tr("Compression failed"));
  return ok;
}

void CTLZSSCompressorStream::close() {
  Done();
  QIODevice::close();
}

qint64 CTLZSSCompressorStream::writeData(const char* pData, qint64 nCount) {
  if (!Engine()->Put(pData, nCount)) {
    setErrorString(Engine()->TimedOut() ? tr("Compression timed out") : tr("Compression failed"));
    return -1;
  }
  return nCount;
}

bool CTLZSSCompressorStream::Success() const { return v_engine && !Engine()->Failed(); }

bool CTLZSSCompressorStream::TimedOut() const { return v_engine && Engine()->TimedOut(); }

CTLZSSExpanderStream::CTLZSSExpanderStream(QIODevice* pInStream,
                                           std::chrono::milliseconds timeout) {
  v_engine = std::make_unique<CTLZSSCharExpander>(pInStream, timeout);
  QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

CTLZSSExpanderStream::~CTLZSSExpanderStream() { v_engine.reset(); }

qint64 CTLZSSExpanderStream::readData(char* pData, qint64 nCount) {
  const qint64 n = Engine()->Get(pData, nCount);
  if (n < 0)
    setErrorString(Engine()->TimedOut() ? tr("Expansion timed out") : tr("Expansion failed"));
  return n;
}

bool CTLZSSExpanderStream::atEnd() const { return Engine()->AtEnd(); }

qint64 CTLZSSExpanderStream::bytesAvailable() const {
  return Engine()->Buffered() + QIODevice::bytesAvailable();
}

bool CTLZSSExpanderStream::Success() const {
  return v_engine && !Engine()->Failed() && !Engine()->InputDamaged();
}

bool CTLZSSExpanderStream::TimedOut() const { return v_engine && Engine()->TimedOut(); }

bool CTLZSSExpanderStream::Damaged() const { return v_engine && Engine()->InputDamaged(); }

bool CTLZSSExpanderStream::TrailingData() const { return v_engine && Engine()->InputGoesOn(); }
