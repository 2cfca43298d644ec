// Arbitrary bytes compressed by the coder: the same bytes as the plain transcription of the
// algorithm, and expanded back to the input, through the plain coder and the threaded streams.
#include <cstdint>
#include <cstdlib>

#include "tests/db/test_lzss_helpers.h"
#include "tests/db/test_lzss_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  bool ok = false;
  const QByteArray packed = lzss_test::compressSync(in, &ok);
  if (!ok) std::abort();
  if (packed !=
      lzss_test::fromVector(lzss_reference::compress(std::vector<std::uint8_t>(data, data + size))))
    std::abort();
  if (lzss_test::expandSync(packed) != in) std::abort();
  // Writes of 1 to 7 bytes, chosen by the data itself.
  const int step = size ? 1 + data[0] % 7 : 1;
  if (lzss_test::compressStream(in, {step, 16384 - step}) != packed) std::abort();
  for (auto how : {lzss_test::Expansion::InPlace, lzss_test::Expansion::Threaded}) {
    const lzss_test::Expanded e = lzss_test::expandStream(packed, 4093, how);
    if (!e.success || e.data != in) std::abort();
  }
  return 0;
}
