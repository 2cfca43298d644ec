// Checking a published build: the program verifies the downloaded build against its
// signature, and the updater does again before it replaces the program. The user waits for
// both, so they are measured on builds of the size the program has (about 15 MB).
#include <benchmark/benchmark.h>

#include <sodium.h>

#include <vector>

#include "online/BuildSignature.h"

namespace {

void BM_VerifyBuild(benchmark::State& state) {
  if (sodium_init() < 0) {
    state.SkipWithError("the signature library does not start");
    return;
  }
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
  std::vector<unsigned char> build(size);
  for (std::size_t i = 0; i < size; ++i) build[i] = static_cast<unsigned char>(i * 131 + 7);
  BuildSignature::PublicKey key{};
  unsigned char secret[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(key.data(), secret);
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, build.data(), build.size(), secret);
  for (auto _ : state) {
    const bool ok =
        BuildSignature::Verify(build.data(), build.size(), signature, sizeof signature, key);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("the signature does not verify");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_VerifyBuild)->Arg(1)->Arg(15)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
