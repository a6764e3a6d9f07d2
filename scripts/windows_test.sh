#!/usr/bin/env bash
# Cross-builds the command line (and the library under it) for 64-bit Windows
# into build/windows and runs its tests under Wine: headless, in a throw-away
# Wine prefix inside that folder. The tests themselves are Linux programs
# (built in build/windows/host) that start the .exe files under Wine and
# compare each document with the Linux library's, byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}
windows=$root/build/windows
host=$windows/host

cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=Release -DJPEG_TO_PDF_GUI=OFF -DJPEG_TO_PDF_BENCH=OFF >/dev/null
cmake --build "$windows" -j "$jobs" --target jpeg-to-pdf-cli jpeg_to_pdf_cli_hooked

# Each program needs only Windows' own DLLs (no runtime of the compiler's) and
# carries its version information.
check_windows_program() {
  local program=$1
  local imports
  imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
  if grep -qiE 'libstdc\+\+|libgcc|libwinpthread' <<<"$imports"; then
    echo "$program imports a compiler runtime DLL:" $imports >&2
    return 1
  fi
  if ! strings -el "$program" | grep -qx 'FileVersion'; then
    echo "$program carries no version information" >&2
    return 1
  fi
  echo "$program imports only:" $imports
}
check_windows_program "$windows/cli/jpeg-to-pdf-cli.exe"

# A new Wine prefix for every run, no display: console programs only.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX=$windows/wineprefix WINEDEBUG=-all
wineserver -k 2>/dev/null || true  # a server left by an earlier run
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# One Wine server for the whole run, so that each program starts in a
# fraction of a second; it goes when the run ends.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1

cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJPEG_TO_PDF_GUI=OFF -DJPEG_TO_PDF_BENCH=OFF \
      -DJPEG_TO_PDF_WINDOWS_BUILD_DIR="$windows" >/dev/null
cmake --build "$host" -j "$jobs" --target jpeg_to_pdf_cli_wine_tests
ctest --test-dir "$host" -R '^Wine\.' --output-on-failure -j "$jobs"
