#!/usr/bin/env bash
# Builds everything and runs every test: the library's tests under
# AddressSanitizer and UBSan, a minute of fuzzing per target, then every test in
# a release build (the window's against an X server of their own, and a check of
# the Debian package packed from that build), whose summary closes the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

bash scripts/setup.sh

# An X server of our own for the window tests, on a display it finds free.
source scripts/x_server.sh
trap stop_x_servers EXIT
start_x_server

cmake -S . -B build/sanitize -DJPEG_TO_PDF_GUI=OFF -DJPEG_TO_PDF_BENCH=OFF -DJPEG_TO_PDF_SANITIZE=ON \
      -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

bash scripts/fuzz.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
