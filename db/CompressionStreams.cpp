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

namespace {

// Watches for up to about `time` whether `changed()` comes true, and tells whether it did.
// Waking a sleeping thread costs the waker a system call and the sleeper some tens of
// microseconds, on a loaded machine hundreds: a thread that expects its partner soon watches
// first. Between two looks it lets the processor rest (a spin-wait hint, which also leaves the
// core's resources to a thread sharing it); giving the processor up to the system instead
// would keep that core busier still. On a single processor the partner could not run
// meanwhile, so there nobody watches.
template <class Changed>
bool WatchBriefly(std::chrono::microseconds time, Changed changed) {
  static const bool worthIt = std::thread::hardware_concurrency() > 1;
  if (!worthIt) return changed();
  const auto until = std::chrono::steady_clock::now() + time;
  for (int n = 1;; ++n) {
    if (changed()) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
    if (n % 64 == 0 && std::chrono::steady_clock::now() >= until) return changed();
  }
}

// Hand-over blocks left by earlier streams. Fresh memory costs the worker a page fault every
// 4 KB on its first touch; kept blocks are already mapped. One stream has at most its queue and
// the two blocks being filled and read in flight, so the store keeps about that many (1.25 MB
// of expander blocks); what goes beyond is freed.
class LTBlockStore {
public:
  static LTBlockStore& Instance() {
    static LTBlockStore* store = new LTBlockStore;  // never destroyed: workers may use it at exit
    return *store;
  }

  CTLZSSHandOver::Buffer Take(size_t nSize) {
    {
      std::lock_guard lock(v_mutex);
      for (auto it = v_kept.rbegin(); it != v_kept.rend(); ++it)
        if (it->size() == nSize) {
          CTLZSSHandOver::Buffer b = std::move(*it);
          v_kept.erase(std::next(it).base());
          return b;
        }
    }
    return CTLZSSHandOver::Buffer(nSize);
  }

  void Give(CTLZSSHandOver::Buffer& buffer, size_t nSize) {
    CTLZSSHandOver::Buffer b = std::move(buffer);
    buffer = {};
    if (b.size() != nSize || nSize == 0) return;
    std::lock_guard lock(v_mutex);
    if (v_kept.size() < MaxKept) v_kept.push_back(std::move(b));
  }

private:
  static constexpr size_t MaxKept = 20;
  std::mutex v_mutex;
  std::vector<CTLZSSHandOver::Buffer> v_kept;
};

}  // namespace

CTLZSSHandOver::Buffer CTLZSSHandOver::TakeBlock(size_t nSize) {
  return LTBlockStore::Instance().Take(nSize);
}

void CTLZSSHandOver::GiveBlock(Buffer& buffer, size_t nSize) {
  LTBlockStore::Instance().Give(buffer, nSize);
}

CTLZSSHandOver::CTLZSSHandOver(std::chrono::milliseconds timeout, size_t nQueueLength,
                               size_t nGather, size_t nPooledSize)
    : v_timeout(timeout),
      v_queueLength(std::max<size_t>(1, nQueueLength)),
      v_gather(std::clamp<size_t>(nGather, 1, std::max<size_t>(1, nQueueLength))),
      v_pooledSize(nPooledSize) {}

CTLZSSHandOver::~CTLZSSHandOver() {
  for (Entry& e : v_full) GiveBlock(e.data, v_pooledSize);
  for (Buffer& b : v_spare) GiveBlock(b, v_pooledSize);
}

void CTLZSSHandOver::WakeBoth() {
  v_changes.fetch_add(1, std::memory_order_release);
  v_callerWakes.notify_all();
  v_workerWakes.notify_all();
}

template <class Pred>
bool CTLZSSHandOver::WaitFor(Side side, std::unique_lock<std::mutex>& lock, Pred pred) {
  if (pred()) return true;
  bool& waiting = v_waiting[side == Side::Caller ? 0 : 1];
  waiting = true;
  if (side == Side::Worker) {
    // The caller may be busy for as long as it likes between two hand-overs (a reader that
    // works on what it read, a writer that computes its text): the worker waits for it until
    // it hands over, fails, or is gone, which its stream's destruction tells by Stop().
    v_workerWakes.wait(lock, pred);
    waiting = false;
    return true;
  }
  const bool came = v_callerWakes.wait_for(lock, v_timeout, pred);
  waiting = false;
  if (came) return true;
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
  v_changes.fetch_add(1, std::memory_order_release);
  if (bFinal || v_full.size() >= v_takerWants) WakeIfWaiting(Other(side));
  lock.unlock();
  if (next.size() < size) {
    if (size == v_pooledSize)
      next = TakeBlock(size);
    else
      next.resize(size);
  }
  buffer = std::move(next);
  return true;
}

void CTLZSSHandOver::WatchForChange(std::unique_lock<std::mutex>& lock) {
  // The worker hands a block over every few tens of microseconds: a reader that has caught up
  // watches for the next one without the lock, and takes it as soon as it comes, so that
  // neither side wakes the other. Only when none comes for several blocks' time (a slow
  // device) does it go to sleep.
  constexpr auto WatchTime = std::chrono::microseconds(500);
  const unsigned seen = v_changes.load(std::memory_order_relaxed);
  lock.unlock();
  WatchBriefly(WatchTime, [&] { return v_changes.load(std::memory_order_acquire) != seen; });
  lock.lock();
}

bool CTLZSSHandOver::Take(Side side, Buffer& buffer, int& nCount, bool& bFinal) {
  std::unique_lock lock(v_mutex);
  const auto nothingNew = [&] {
    return v_full.empty() && !v_finalQueued && !v_failed && !v_stopped && !v_workerFinished;
  };
  if (side == Side::Caller && nothingNew()) WatchForChange(lock);
  // A reader that has caught up with the worker and watched in vain waits for a few blocks at
  // once (or the last one): one wake-up then serves them all. The first block goes out alone,
  // as soon as it is there.
  const size_t want = side == Side::Caller && v_full.empty() && v_taken > 0 ? v_gather : 1;
  v_takerWants = want;
  if (!WaitFor(side, lock, [&] {
        return v_full.size() >= want || v_finalQueued || v_failed || v_stopped || v_workerFinished;
      }))
    return false;
  if (v_failed || v_stopped) return false;
  if (v_full.empty()) return WorkerGone();
  if (!buffer.empty()) v_spare.push_back(std::move(buffer));
  Entry& e = v_full.front();
  buffer = std::move(e.data);
  nCount = e.count;
  bFinal = e.final;
  v_full.pop_front();
  ++v_taken;
  // A putter waiting for room goes on once half the queue is free: it then puts several
  // buffers for one wake-up.
  if (v_full.size() <= v_queueLength / 2) WakeIfWaiting(Other(side));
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

bool CTLZSSHandOver::Failed() const { return v_failed.load(std::memory_order_acquire); }

bool CTLZSSHandOver::TimedOut() const {
  std::lock_guard lock(v_mutex);
  return v_timedOut;
}

// ---------------------------------------------------------------------------------------------
// Worker threads

namespace {

// The threads the expanders run on. Each expander has a thread of its own for as long as its
// coder runs, but a thread that an earlier expander has left is taken again rather than a new
// one started: starting a thread costs about as much as expanding 100 KB. A job never waits for another: when no thread is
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
    v_queued.fetch_add(1, std::memory_order_release);
    // Threads that watch for jobs take them without being woken; a sleeping one is woken only
    // for a job beyond them.
    if (v_jobs.size() > v_watching) v_wake.notify_one();
    return done;
  }

private:
  void Serve() {
    // A thread that has finished a job watches for the next one for a while before it goes to
    // sleep: streams often come one after another (the files of a project), and a sleeping
    // thread takes some tens of microseconds to wake.
    constexpr auto IdleWatch = std::chrono::microseconds(250);
    std::unique_lock lock(v_mutex);
    for (;;) {
      ++v_idle;
      if (v_jobs.empty()) {
        ++v_watching;
        lock.unlock();
        WatchBriefly(IdleWatch, [this] { return v_queued.load(std::memory_order_acquire) > 0; });
        lock.lock();
        --v_watching;
        v_wake.wait(lock, [this] { return !v_jobs.empty(); });
      }
      --v_idle;
      std::packaged_task<void()> task = std::move(v_jobs.front());
      v_jobs.pop_front();
      v_queued.fetch_sub(1, std::memory_order_relaxed);
      lock.unlock();
      task();  // its exceptions go to its future
      lock.lock();
    }
  }

  std::mutex v_mutex;
  std::condition_variable v_wake;
  std::deque<std::packaged_task<void()>> v_jobs;
  std::atomic<size_t> v_queued{0};  // v_jobs.size(), for the watching threads
  size_t v_idle = 0;                // threads watching or sleeping
  size_t v_watching = 0;            // threads watching for a job without the lock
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
      v_handOver(timeout, HandOverQueue, HandOverQueue / 2, HandOverSize) {
  // The coder's output goes out in blocks of this size (see HandOverSize).
  v_outFileBuff = CTLZSSHandOver::TakeBlock(HandOverSize);
}

CTLZSSCharExpander::~CTLZSSCharExpander() {
  v_handOver.Stop();
  if (v_done.valid()) {
    // The worker returns right after its last hand-over; watch for that before sleeping on it.
    WatchBriefly(std::chrono::microseconds(200), [this] {
      return v_done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    v_done.wait();
  }
  // The worker has returned: its block and the reader's go back to the store.
  for (CTLZSSHandOver::Buffer* b : {&v_outFileBuff, &v_callerBuff})
    CTLZSSHandOver::GiveBlock(*b, HandOverSize);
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
