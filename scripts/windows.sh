#!/usr/bin/env bash
# Cross-builds the Windows programs into build/windows/ with mingw-w64: the
# window jpeg-to-pdf.exe (app/win32/, mainwindow/win32/), the conversion library's and the
# windows' test programs (the Windows programs the project lists in
# WINDOWS_TARGETS below). Each .exe needs only Windows' own DLLs.
# Then the setup program and a portable .zip (both in build/windows/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The Windows programs, built by name: the rest of the project (the Qt window)
# is not built for Windows.
WINDOWS_TARGETS=(
  platform_tests pdfassembly_portable_tests pdfassembly_win32_tests pdfassembly_file_holder pdfassembly_gated_writer
  pdfassembly_document_writer probe_replay convert_replay placement_replay jpeg-to-pdf-cli jpeg_to_pdf_cli_hooked
  jpeg_to_pdf_window windowlogic_tests win32window_tests
)
# The command line's tests start a program without standard streams through it.
WINDOWS_TARGETS+=(jpeg_to_pdf_cli_launcher)
# Windows' own floor for the benchmark under Wine (bench/wine_run.sh).
WINDOWS_TARGETS+=(jpeg_to_pdf_copy_floor)

# A folder once configured for the build machine's own compiler keeps it,
# whatever toolchain file is given later: start it again.
if [ -f build/windows/CMakeCache.txt ] && ! grep -q 'mingw32' build/windows/CMakeCache.txt; then
  rm -rf build/windows/CMakeCache.txt build/windows/CMakeFiles
fi
# Any compiler warning fails the build.
cmake --preset windows -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset windows -j "$(nproc)" --target "${WINDOWS_TARGETS[@]}"

# The setup program (NSIS, a 64-bit installer that 64-bit Wine runs) and a
# portable .zip of the programs, each with the licence; the texts get Windows'
# line ends, which every editor there shows.
source build/windows/project_facts.sh   # the project's version, its makers and copyright
sed 's/$/\r/' LICENSE >build/windows/LICENSE.txt
sed 's/$/\r/' packaging/windows/README.txt >build/windows/README.txt
makensis -V2 -DVERSION="$version" -DPUBLISHER="$makers" -DCOPYRIGHT="$copyright" -DBUILD_DIR="$root/build/windows" \
  -DICON="$root/build/windows/mainwindow/win32/jpeg-to-pdf.ico" -DLICENSE_FILE="$root/build/windows/LICENSE.txt" \
  -DOUT_FILE="$root/build/windows/jpeg-to-pdf-$version-setup.exe" packaging/windows/jpeg-to-pdf.nsi
portable=(build/windows/app/win32/jpeg-to-pdf.exe build/windows/LICENSE.txt build/windows/README.txt)
[ -f build/windows/cli/jpeg-to-pdf-cli.exe ] && portable+=(build/windows/cli/jpeg-to-pdf-cli.exe)
rm -f "build/windows/jpeg-to-pdf-$version-portable.zip"
zip -q -j "build/windows/jpeg-to-pdf-$version-portable.zip" "${portable[@]}"
echo "Built build/windows/jpeg-to-pdf-$version-setup.exe and jpeg-to-pdf-$version-portable.zip"
