#pragma once
// The one process-wide multi-reader / single-writer lock of the object database.
//
// Many threads may hold the read side together; one thread holds the write side alone. The lock
// is re-entrant for its owning thread: read and write sections nest in any order, a writer may
// take the read side, and a reader may take the write side (it then waits until every other
// reader has left). Two readers that both try to take the write side wait for each other for
// ever; the database is used from one thread (plus readers of long actions), which never does
// that. A waiting writer holds back new readers, but never a thread that already reads.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

class CTDbLock {
public:
  CTDbLock() = default;
  CTDbLock(const CTDbLock&) = delete;
  CTDbLock& operator=(const CTDbLock&) = delete;

  // The process-wide instance.
  static CTDbLock& Global();

  void BeginRead();
  void EndRead();
  void BeginWrite();
  void EndWrite();

  bool IsReadHeldByCurrentThread() const;
  bool IsWriteHeldByCurrentThread() const;
  // Either side held by the calling thread.
  bool IsHeldByCurrentThread() const;
  // Number of threads holding the read side (for diagnostics and tests).
  int ReaderThreadCount() const;

private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cond;
  std::unordered_map<std::thread::id, int> m_readers;  // read depth per thread
  // The writing thread (default id: nobody). Set and cleared under the mutex; read without it
  // by a thread that asks whether it is the writer itself, which only it can change.
  std::atomic<std::thread::id> m_writer{};
  int m_writeDepth = 0;  // touched by the writing thread only
  int m_waitingWriters = 0;
};

// Scoped sections of the global lock, released on every path.
class CTDbReadSection {
public:
  CTDbReadSection() { CTDbLock::Global().BeginRead(); }
  ~CTDbReadSection() { CTDbLock::Global().EndRead(); }
  CTDbReadSection(const CTDbReadSection&) = delete;
  CTDbReadSection& operator=(const CTDbReadSection&) = delete;
};

class CTDbWriteSection {
public:
  CTDbWriteSection() { CTDbLock::Global().BeginWrite(); }
  ~CTDbWriteSection() { CTDbLock::Global().EndWrite(); }
  CTDbWriteSection(const CTDbWriteSection&) = delete;
  CTDbWriteSection& operator=(const CTDbWriteSection&) = delete;
};
