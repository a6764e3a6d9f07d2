#!/usr/bin/env bash
# Builds and runs the tests, in one of two tiers:
#   bash scripts/test.sh quick   the library's, the command line's and the window
#                                logic's tests and the fuzz replays, in one debug
#                                build (the dev preset, build/dev/): a few minutes,
#                                for the edit-build-test loop; then the formatting
#   bash scripts/test.sh         every test, what CI runs: the library's and the
#                                command line's tests under AddressSanitizer and
#                                UBSan, a minute of fuzzing per target, then every
#                                test in a release build (the window's against an X
#                                server of their own, and a check of the Debian
#                                package packed from that build), the page in
#                                Chromium, then the Windows build's tests under Wine
# With JPEG_TO_PDF_LONG_TESTS=1 the full run adds the long tests: the Windows
# build holding 20,000 photos (JPEG_TO_PDF_LONG_WINDOWS_TESTS=1, which may also
# be set alone) and the plain build on a pristine Debian 12
# (scripts/pristine_build.sh; needs root and the network).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

# ctest with the arguments given; then each test it skipped, with the reason.
run_ctest() {
  local report status=0
  report=$(mktemp /tmp/jpeg-to-pdf-ctest.XXXXXX.xml)
  ctest "$@" --output-junit "$report" || status=$?
  bash scripts/skipped_tests.sh "$report"
  rm -f "$report"
  return "$status"
}

case "${1:-}" in
  quick)
    bash scripts/setup.sh quick
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "$jobs"
    run_ctest --preset quick -j "$jobs"
    # Every C++ file laid out as .clang-format says (bash scripts/format.sh).
    bash scripts/format.sh --check
    exit 0
    ;;
  "") ;;
  *) echo "usage: bash scripts/test.sh [quick]" >&2; exit 2 ;;
esac

long=${JPEG_TO_PDF_LONG_TESTS:-0}
if [ "$long" = 1 ]; then
  bash scripts/setup.sh test long
  export JPEG_TO_PDF_LONG_WINDOWS_TESTS=1
else
  bash scripts/setup.sh test
fi

# An X server of our own for the window tests, on a display it finds free.
source scripts/x_server.sh
trap 'stop_window_manager; stop_x_servers' EXIT
start_x_server
# Here the window tests must run: without a display they fail rather than skip.
export JPEG_TO_PDF_REQUIRE_DISPLAY=1

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
run_ctest --preset sanitize -j "$jobs"

bash scripts/fuzz.sh

# The window tests whose outcome depends on window frames (label
# window_manager: dialogs fitting the screen, the outcome box's width, centring
# by the frame), run again under a real window manager on the same display.
run_window_tests_under_openbox() {
  start_window_manager || return 1
  local status=0
  # Told that a window manager runs, the centring tests wait for its frames.
  # A window manager frames a window when it gets round to it, and once in
  # some forty runs Qt heard of no frame for one message box within ten
  # seconds while openbox framed every other: a run that fails is run once
  # more, and both runs' output is shown.
  JPEG_TO_PDF_TEST_WINDOW_MANAGER=openbox run_ctest --preset window-manager --no-tests=error --repeat until-pass:2 ||
    status=$?
  stop_window_manager
  return $status
}

# The release build, as the package and the Windows build, fails on any
# compiler warning here (not in a user's own build).
cmake --preset release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset release -j "$jobs"
window_manager_status=0
run_window_tests_under_openbox || window_manager_status=$?
run_ctest --preset release -j "$jobs"
# The page: the engine (the library as WebAssembly) against this release build's command line,
# then the page built into build/web/ and driven in Chromium as a person would.
bash scripts/web_test.sh "$root/build/release/cli/jpeg-to-pdf-cli"
bash scripts/web_page_test.sh "$root/build/release/cli/jpeg-to-pdf-cli"
# The Windows build: cross-built, its tests run under Wine, its document
# compared with this release build's.
(unset DISPLAY; bash scripts/windows_test.sh build/release)
if [ "$long" = 1 ]; then
  bash scripts/pristine_build.sh
fi
if [ "$window_manager_status" -ne 0 ]; then
  echo "The window tests under openbox failed (see above)." >&2
  exit "$window_manager_status"
fi
