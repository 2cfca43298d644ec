// Arbitrary bytes taken as compressed data. The expander must never read or write out of
// bounds, the threaded stream must deliver what the plain coder delivers and report the same
// damage, and whatever was decoded must survive a round trip of its own.
#include <cstdint>
#include <cstdlib>

#include "tests/db/test_lzss_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  bool complete = false;
  const QByteArray out = lzss_test::expandSync(in, &complete);

  // Odd read size, so that reads straddle the hand-over buffers.
  for (auto how : {lzss_test::Expansion::InPlace, lzss_test::Expansion::Threaded}) {
    const lzss_test::Expanded viaStream = lzss_test::expandStream(in, 1237, how);
    if (viaStream.readFailed || viaStream.data != out || viaStream.damaged == complete ||
        viaStream.success != complete)
      std::abort();
  }

  bool ok = false;
  const QByteArray packed = lzss_test::compressSync(out, &ok);
  if (!ok || lzss_test::expandSync(packed) != out) std::abort();
  return 0;
}
