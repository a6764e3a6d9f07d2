#!/usr/bin/env bash
# Cross-builds the Windows programs into build/windows/ with mingw-w64: the
# conversion library's test programs (and whatever Windows programs the
# project lists in WINDOWS_TARGETS below). Each .exe needs only Windows' own DLLs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The Windows programs, built by name: the rest of the project (the window)
# is not built for Windows.
WINDOWS_TARGETS=(
  pdfassembly_portable_tests pdfassembly_win32_tests pdfassembly_file_holder pdfassembly_gated_writer
  pdfassembly_document_writer probe_replay convert_replay jpeg-to-pdf-cli jpeg_to_pdf_cli_hooked
)
# The command line's tests start a program without standard streams through it.
WINDOWS_TARGETS+=(jpeg_to_pdf_cli_launcher)

# A folder once configured for the build machine's own compiler keeps it,
# whatever toolchain file is given later: start it again.
if [ -f build/windows/CMakeCache.txt ] && ! grep -q 'mingw32' build/windows/CMakeCache.txt; then
  rm -rf build/windows/CMakeCache.txt build/windows/CMakeFiles
fi
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DJPEG_TO_PDF_GUI=OFF -DJPEG_TO_PDF_BENCH=OFF >/dev/null
cmake --build build/windows -j "$(nproc)" --target "${WINDOWS_TARGETS[@]}"
