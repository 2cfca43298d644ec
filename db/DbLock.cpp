#include "db/DbLock.h"

#include <stdexcept>

CTDbLock& CTDbLock::Global() {
  static CTDbLock lock;
  return lock;
}

namespace {
// The read sections a thread holds on one lock beyond its first, counted without the lock's
// mutex (a thread reads through the one database lock nearly always; any other lock it holds
// at the same time keeps its nesting in its own table).
struct LTNestedReads {
  const CTDbLock* lock = nullptr;
  int extra = 0;
};
thread_local LTNestedReads t_nested;
}  // namespace

void CTDbLock::BeginRead() {
  // A nested read of a thread that reads already: never waits (a waiting writer would wait
  // for us), and its first section keeps the thread in the table of readers.
  if (t_nested.lock == this) {
    ++t_nested.extra;
    return;
  }
  const auto me = std::this_thread::get_id();
  std::unique_lock<std::mutex> lk(m_mutex);
  auto it = m_readers.find(me);
  if (it != m_readers.end()) {  // nested read: never wait, a waiting writer would wait for us
    ++it->second;
    return;
  }
  if (m_writer == me) {  // the writer takes the read side
    m_readers.emplace(me, 1);
  } else {
    m_cond.wait(lk, [&] { return m_writer == std::thread::id{} && m_waitingWriters == 0; });
    m_readers.emplace(me, 1);
  }
  if (!t_nested.lock) t_nested = {this, 0};
}

void CTDbLock::EndRead() {
  if (t_nested.lock == this && t_nested.extra > 0) {
    --t_nested.extra;
    return;
  }
  const auto me = std::this_thread::get_id();
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    auto it = m_readers.find(me);
    if (it == m_readers.end()) throw std::logic_error("CTDbLock::EndRead without BeginRead");
    if (--it->second > 0) return;
    m_readers.erase(it);
    if (t_nested.lock == this) t_nested = {};
  }
  m_cond.notify_all();
}

void CTDbLock::BeginWrite() {
  const auto me = std::this_thread::get_id();
  // A nested write section of the writer: nobody else can take or drop the write side now.
  if (m_writer.load(std::memory_order_relaxed) == me) {
    ++m_writeDepth;
    return;
  }
  std::unique_lock<std::mutex> lk(m_mutex);
  ++m_waitingWriters;
  m_cond.wait(lk, [&] {
    if (m_writer != std::thread::id{}) return false;
    const std::size_t ownRead = m_readers.count(me);
    return m_readers.size() == ownRead;  // nobody but this thread reads
  });
  --m_waitingWriters;
  m_writer = me;
  m_writeDepth = 1;
}

void CTDbLock::EndWrite() {
  const auto me = std::this_thread::get_id();
  if (m_writer.load(std::memory_order_relaxed) == me && m_writeDepth > 1) {
    --m_writeDepth;
    return;
  }
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_writer != me || m_writeDepth <= 0)
      throw std::logic_error("CTDbLock::EndWrite without BeginWrite");
    if (--m_writeDepth > 0) return;
    m_writer = std::thread::id{};
  }
  m_cond.notify_all();
}

bool CTDbLock::IsReadHeldByCurrentThread() const {
  std::lock_guard<std::mutex> lk(m_mutex);
  return m_readers.count(std::this_thread::get_id()) > 0;
}

bool CTDbLock::IsWriteHeldByCurrentThread() const {
  std::lock_guard<std::mutex> lk(m_mutex);
  return m_writer == std::this_thread::get_id();
}

bool CTDbLock::IsHeldByCurrentThread() const {
  std::lock_guard<std::mutex> lk(m_mutex);
  const auto me = std::this_thread::get_id();
  return m_writer == me || m_readers.count(me) > 0;
}

int CTDbLock::ReaderThreadCount() const {
  std::lock_guard<std::mutex> lk(m_mutex);
  return static_cast<int>(m_readers.size());
}
