#!/usr/bin/env bash
# Builds everything and runs every test: the library's and the command line's
# tests under AddressSanitizer and UBSan, a minute of fuzzing per target, then every test in
# a release build (the window's against an X server of their own, and a check of
# the Debian package packed from that build), then the Windows build's tests
# under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

bash scripts/setup.sh

# An X server of our own for the window tests, on a display it finds free.
source scripts/x_server.sh
trap stop_x_servers EXIT
start_x_server
# Here the window tests must run: without a display they fail rather than skip.
export JPEG_TO_PDF_REQUIRE_DISPLAY=1

cmake -S . -B build/sanitize -DJPEG_TO_PDF_GUI=OFF -DJPEG_TO_PDF_BENCH=OFF -DJPEG_TO_PDF_SANITIZE=ON \
      -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

bash scripts/fuzz.sh

# The window tests whose outcome depends on window frames, run again under a
# real window manager on the same display: dialogs fitting the screen, the
# outcome box's width, centring by the frame.
run_window_tests_under_openbox() {
  local tests=$1
  local ready
  ready=$(mktemp -u)
  # openbox runs its start-up command once it manages the display.
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  local openbox_pid=$!
  for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
  if [ ! -e "$ready" ]; then
    echo "openbox did not start on display $DISPLAY: the window-manager tests cannot run" >&2
    kill "$openbox_pid" 2>/dev/null || true
    return 1
  fi
  rm -f "$ready"
  local status=0
  # Told that a window manager runs, the centring tests wait for its frames.
  JPEG_TO_PDF_TEST_WINDOW_MANAGER=openbox "$tests" --gtest_filter='Dialogs/DialogFit.*:DialogFitAtDoubleScale.*:Results/OutcomeBoxShape.*:ResultMessage.*:FormLayout.WindowIsCentredOnTheScreen' \
    || status=$?
  kill "$openbox_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
  return $status
}

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"
window_manager_status=0
run_window_tests_under_openbox build/release/mainwindow/tests/mainwindow_tests || window_manager_status=$?
ctest --test-dir build/release --output-on-failure -j "$jobs"
# The Windows build: cross-built, its tests run under Wine, its document
# compared with this release build's. Its long tests (20,000 held photos,
# minutes under Wine) run when the run so far leaves room in CI's 90 minutes.
if [ "$SECONDS" -lt $((50 * 60)) ]; then
  export JPEG_TO_PDF_LONG_WINDOWS_TESTS=1
fi
(unset DISPLAY; bash scripts/windows_test.sh build/release)
if [ "$window_manager_status" -ne 0 ]; then
  echo "The window tests under openbox failed (see above)." >&2
  exit "$window_manager_status"
fi
