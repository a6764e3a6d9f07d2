#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan) and runs
# each for a bounded time (FUZZ_SECONDS, default 60) from its seed corpus, the
# saved failures and the JPEG files from other encoders (the folder named by the
# CMake cache variable JPEG_TO_PDF_TESTDATA_DIR; set that variable in the
# environment to use another folder). Fails on any crash, hang, leak,
# sanitizer report or runaway memory use. A failing input is saved under
# build/fuzz/artifacts/<target>/; copy it into fuzz/regressions/<target>/ so that
# every test build keeps replaying it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${FUZZ_SECONDS:-60}

bash scripts/setup.sh fuzz

cmake --preset fuzz ${JPEG_TO_PDF_TESTDATA_DIR:+"-DJPEG_TO_PDF_TESTDATA_DIR=$JPEG_TO_PDF_TESTDATA_DIR"} >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# The same folder the tests read, as the build's cache holds it.
testdata=$(sed -n 's/^JPEG_TO_PDF_TESTDATA_DIR:PATH=//p' build/fuzz/CMakeCache.txt)
[ -d "$testdata" ] || { echo "No test data folder: '$testdata'" >&2; exit 1; }

for target in probe convert placement; do
  found=build/fuzz/corpus/$target         # what this run discovers; the seeds stay untouched
  artifacts=build/fuzz/artifacts/$target/
  mkdir -p "$found" "$artifacts"
  echo "Fuzzing $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
       UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
       "build/fuzz/fuzz/${target}_fuzzer" \
         -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
         -max_len=20000 -print_final_stats=1 -artifact_prefix="$artifacts" \
         "$found" "fuzz/corpus/$target" "fuzz/regressions/$target" "$testdata"; then
    echo "Fuzzing $target failed; the input is in $artifacts" >&2
    exit 1
  fi
done
