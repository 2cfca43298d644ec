#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "db/DbLock.h"

// No timing assertions: every ordering below is forced by promises and state checks.

TEST(DbLock, ReadersShareTheLock) {
  CTDbLock lock;
  lock.BeginRead();
  std::promise<void> inside, release;
  std::thread other([&] {
    lock.BeginRead();  // would block for ever if readers excluded each other
    inside.set_value();
    release.get_future().wait();
    lock.EndRead();
  });
  inside.get_future().wait();
  EXPECT_EQ(lock.ReaderThreadCount(), 2);
  release.set_value();
  other.join();
  lock.EndRead();
  EXPECT_EQ(lock.ReaderThreadCount(), 0);
}

TEST(DbLock, WriterIsAlone) {
  CTDbLock lock;
  lock.BeginWrite();
  std::atomic<bool> readerIn{false};
  std::promise<void> started;
  std::thread reader([&] {
    started.set_value();
    lock.BeginRead();
    readerIn = true;
    lock.EndRead();
  });
  started.get_future().wait();
  // Whatever the reader has done so far, it cannot be inside while the writer holds the lock.
  EXPECT_FALSE(readerIn.load());
  EXPECT_EQ(lock.ReaderThreadCount(), 0);
  lock.EndWrite();
  reader.join();
  EXPECT_TRUE(readerIn.load());
}

TEST(DbLock, NestsForItsOwnerInEveryOrder) {
  CTDbLock lock;
  lock.BeginWrite();
  lock.BeginRead();   // a writer takes the read side
  lock.BeginWrite();  // and the write side again
  EXPECT_TRUE(lock.IsWriteHeldByCurrentThread());
  EXPECT_TRUE(lock.IsReadHeldByCurrentThread());
  lock.EndWrite();
  lock.EndRead();
  EXPECT_TRUE(lock.IsWriteHeldByCurrentThread());
  lock.EndWrite();
  EXPECT_FALSE(lock.IsHeldByCurrentThread());

  lock.BeginRead();
  lock.BeginRead();
  lock.BeginWrite();  // a reader takes the write side while nobody else reads
  EXPECT_TRUE(lock.IsWriteHeldByCurrentThread());
  lock.EndWrite();
  lock.EndRead();
  lock.EndRead();
  EXPECT_FALSE(lock.IsHeldByCurrentThread());
  EXPECT_THROW(lock.EndRead(), std::logic_error);
  EXPECT_THROW(lock.EndWrite(), std::logic_error);
}

TEST(DbLock, TwoLocksNestOnOneThreadApart) {
  CTDbLock a, b;
  a.BeginRead();
  a.BeginRead();
  b.BeginRead();
  b.BeginRead();
  a.EndRead();
  EXPECT_TRUE(a.IsReadHeldByCurrentThread());
  a.EndRead();
  EXPECT_FALSE(a.IsReadHeldByCurrentThread());
  EXPECT_THROW(a.EndRead(), std::logic_error);
  EXPECT_TRUE(b.IsReadHeldByCurrentThread());
  b.EndRead();
  EXPECT_TRUE(b.IsReadHeldByCurrentThread());  // one section left
  b.EndRead();
  EXPECT_FALSE(b.IsHeldByCurrentThread());
  EXPECT_THROW(b.EndRead(), std::logic_error);

  // A writer on another thread gets in only after the last of the nested sections.
  b.BeginRead();
  b.BeginRead();
  std::atomic<bool> wrote{false};
  std::thread writer([&] {
    b.BeginWrite();
    wrote = true;
    b.EndWrite();
  });
  b.EndRead();
  EXPECT_EQ(b.ReaderThreadCount(), 1);
  EXPECT_FALSE(wrote.load());  // it cannot be in while this thread reads
  b.EndRead();
  writer.join();
  EXPECT_TRUE(wrote.load());
  EXPECT_EQ(b.ReaderThreadCount(), 0);
}

TEST(DbLock, ReaderUpgradesOnceOtherReadersLeave) {
  CTDbLock lock;
  std::promise<void> otherReading, otherMayLeave;
  std::thread other([&] {
    lock.BeginRead();
    otherReading.set_value();
    otherMayLeave.get_future().wait();
    lock.EndRead();
  });
  otherReading.get_future().wait();

  lock.BeginRead();
  std::atomic<bool> upgraded{false};
  std::promise<void> tryingToWrite;
  std::future<void> writeDone = std::async(std::launch::async, [&] {
    // A reader that takes the write side.
    lock.BeginRead();
    tryingToWrite.set_value();
    lock.BeginWrite();
    upgraded = true;
    lock.EndWrite();
    lock.EndRead();
  });
  tryingToWrite.get_future().wait();
  EXPECT_FALSE(upgraded.load());  // two other readers are still inside
  lock.EndRead();
  EXPECT_FALSE(upgraded.load());  // one other reader is still inside
  otherMayLeave.set_value();
  other.join();
  writeDone.get();
  EXPECT_TRUE(upgraded.load());
}

TEST(DbLock, GlobalSectionsReleaseOnExceptions) {
  try {
    CTDbWriteSection w;
    CTDbReadSection r;
    throw 1;
  } catch (int) {
  }
  EXPECT_FALSE(CTDbLock::Global().IsHeldByCurrentThread());
}
