#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, AddressSanitizer) in build-fuzz/ and runs
# each for a bounded time: scripts/run-fuzz.sh [seconds per target, default 60].
# Crash, leak and timeout inputs are kept in tests/fuzz/regressions/<target>/; that folder is
# replayed first, so a known failure that comes back stops the run at once. A target starts
# from the seed files of the repository (tests/fuzz/corpus/: "dbtext" for every database-text
# target, small sound files of the format; the folder of the target's name for the others: the
# test projects for the project file, compressed streams and plain data for the coder),
# besides what earlier runs found.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DTAMBER_BUILD_FUZZ=ON -DTAMBER_BUILD_TESTS=ON -DTAMBER_BUILD_BENCH=OFF >/dev/null

targets=()
for f in "$root"/tests/fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$f" .cpp)")
done
cmake --build "$build" -j"${JOBS:-8}" --target "${targets[@]}"

for t in "${targets[@]}"; do
  bin="$build/tests/fuzz/$t"
  regressions="$root/tests/fuzz/regressions/$t"
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$regressions" "$corpus"
  case "$t" in
    fuzz_dbtext_*) seeds="$root/tests/fuzz/corpus/dbtext" ;;
    *) seeds="$root/tests/fuzz/corpus/$t" ;;
  esac
  seedDirs=()
  [[ -d "$seeds" ]] && seedDirs=("$seeds")

  mapfile -t known < <(find "$regressions" -type f ! -name '.*' | sort)
  if ((${#known[@]})); then
    echo "== $t: replaying ${#known[@]} regression input(s)"
    if ! "$bin" "${known[@]}" >"$build/$t-replay.log" 2>&1; then
      tail -n 40 "$build/$t-replay.log"; echo "== $t: a regression input fails again"; exit 1
    fi
  fi

  echo "== $t: fuzzing for ${seconds}s (log: $build/$t.log)"
  if ! "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
      -artifact_prefix="$regressions/" "$corpus" "${seedDirs[@]}" >"$build/$t.log" 2>&1; then
    tail -n 60 "$build/$t.log"; echo "== $t: found a failing input, kept in $regressions/"; exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$build/$t.log" | tail -n 1 || true
done
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a failure"
