#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/windows.sh), checks that each
# needs only Windows' own DLLs, runs their tests under Wine (the library's,
# its fuzz corpus replayed, the faults that need the host in
# scripts/windows_faults.sh, and the command line's from a Linux build of
# their own) and compares a document the Windows build writes with the Linux
# build's, byte for byte. JPEG_TO_PDF_LONG_WINDOWS_TESTS=1 adds the long ones.
#   scripts/windows_test.sh [LINUX_BUILD_FOLDER]   (default build/release)
# Wine runs in a throw-away prefix inside build/windows/: headless, but for the
# window's tests, which get a private X server (Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
linux_build=${1:-build/release}

bash scripts/windows.sh

# No DLL of the compiler's: the runtime is linked into every program.
status=0
while IFS= read -r exe; do
  if x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' |
      grep -E '^(libstdc\+\+|libgcc|libwinpthread)'; then
    echo "$exe needs a DLL of the compiler's (above)" >&2
    status=1
  fi
done < <(find build/windows -name '*.exe' -not -path '*/CMakeFiles/*')
[ "$status" -eq 0 ] || exit "$status"

# The command line carries its version information (Explorer's Details tab).
if ! strings -el build/windows/cli/jpeg-to-pdf-cli.exe | grep -x 'FileVersion' >/dev/null; then
  echo "jpeg-to-pdf-cli.exe carries no version information" >&2
  exit 1
fi
# Both programs and the setup name the makers as the build does.
source build/windows/project_facts.sh   # the project's version, its makers and copyright
for exe in app/win32/jpeg-to-pdf.exe cli/jpeg-to-pdf-cli.exe "jpeg-to-pdf-$version-setup.exe"; do
  for value in "$makers" "$copyright"; do
    if ! strings -el "build/windows/$exe" | grep -xF "$value" >/dev/null; then
      echo "$exe does not name '$value' in its version information" >&2
      exit 1
    fi
  done
done

# A new Wine prefix for this run, removed once its server has ended.
prefix=$(mktemp -d "$root/build/windows/wine-prefix.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all
# Wine's menu builder would put a menu entry and icons for what a Windows
# program installs into the host's home folder (and into the home folder a test
# gives its child, after that folder is gone): this run's Wine makes none.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
# Wine's server keeps a descriptor of the host for every file a Windows
# program holds open; the test of thousands of held photos needs them.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT

# 20,000 held photos take as many of the host's descriptors in the program and
# as many again in Wine's server, beside a few hundred of Wine's own; where the
# hard limit leaves no room for them (it cannot be raised without the right
# to raise limits), the test holds 2,000. Holding 20,000 under Wine takes
# minutes, so it runs only with the long tests.
if [ "${JPEG_TO_PDF_LONG_WINDOWS_TESTS:-0}" = 1 ]; then
  hard_limit=$(ulimit -Hn)
  if [ "$hard_limit" = unlimited ] || [ "$hard_limit" -ge 21000 ]; then
    export PDFASSEMBLY_HELD_PHOTOS=20000
  else
    echo "The host allows $hard_limit open files: 20,000 held photos need more under Wine; 2,000 are held." >&2
  fi
fi
ctest --test-dir build/windows --output-on-failure -E '^win32window_tests$'

# The window's tests need an X display: a private Xvfb, in a Wine session of
# their own (the headless one above ends first, so the desktop process that
# the window tests start sees the display), with a window manager that gives
# the keyboard to the active dialog as a desktop does (typing into the file
# dialogs is among the tests).
wineserver -w
source scripts/x_server.sh
start_x_server
trap 'stop_window_manager; stop_x_servers; cleanup' EXIT
start_window_manager || exit 1
ctest --test-dir build/windows --output-on-failure --no-tests=error -R '^win32window_tests$'
wineserver -w

# The setup program: a silent install for all users, the program opens its
# window, a silent uninstall leaves no file, shortcut or key behind.
install_dir="$prefix/drive_c/Program Files/jpeg-to-pdf"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Convert JPEG to PDF.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\jpeg-to-pdf'
installer_fails() { echo "Installer: $*" >&2; exit 1; }
wine "build/windows/jpeg-to-pdf-$version-setup.exe" /S /AllUsers
wineserver -w
for file in jpeg-to-pdf.exe uninstall.exe; do
  [ -f "$install_dir/$file" ] || installer_fails "$file was not installed"
done
[ -f "$shortcut" ] || installer_fails "no Start-menu entry"
wine reg query "$uninstall_key" /v DisplayName | grep -q 'Convert JPEG to PDF' ||
  installer_fails "no uninstall key"
wine reg query "$uninstall_key" /v Publisher | grep -qF "$makers" ||
  installer_fails "Apps & features does not name the publisher '$makers'"
wine 'C:\Program Files\jpeg-to-pdf\jpeg-to-pdf.exe' &
program=$!
# grep reads the whole tree here, not just to the first match (-q): under
# pipefail, xwininfo stopped by a closed pipe would fail the look.
shown=no
for _ in $(seq 600); do
  if xwininfo -root -tree | grep '"Convert JPEG to PDF"' >/dev/null; then shown=yes; break; fi
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if [ "$shown" = no ]; then
  if kill -0 "$program" 2>/dev/null; then
    echo "The installed program still runs after a minute without a window; Wine's processes:" >&2
  else
    wait "$program" && code=0 || code=$?
    echo "The installed program ended with status $code without a window; Wine's processes:" >&2
  fi
  ps -eo pid,etime,stat,args | grep -iE 'wine|\.exe' | grep -v grep >&2 || true
  echo "The windows on the display:" >&2
  xwininfo -root -tree | grep '"' >&2 || true
  installer_fails "the installed program shows no window"
fi
kill "$program"
wait "$program" || true
wineserver -w
wine 'C:\Program Files\jpeg-to-pdf\uninstall.exe' /S /AllUsers
wineserver -w  # the uninstaller runs on from a copy of itself
[ ! -e "$install_dir" ] || installer_fails "files left behind: $(ls "$install_dir")"
[ ! -e "$shortcut" ] || installer_fails "the Start-menu entry is left behind"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then installer_fails "the uninstall key is left behind"; fi
echo "Installer: silent install, window and silent uninstall passed."
unset DISPLAY
# From a fresh prefix, each install mode leaves no file or key behind.
bash scripts/windows_setup_test.sh

windows_tests=build/windows/pdfassembly/tests
scratch=$(mktemp -d)
trap 'stop_window_manager; stop_x_servers; cleanup; rm -rf "$scratch"' EXIT
bash scripts/windows_faults.sh "$windows_tests" "$scratch"

# The command line: Linux-built tests (in a Linux build of their own, inside
# build/windows/) run jpeg-to-pdf-cli.exe and its test build under Wine with
# the same command and list tables as on Linux, and the Windows-only cases;
# each document is compared with the Linux library's, byte for byte.
host=build/windows/host
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJPEG_TO_PDF_QT_WINDOW=OFF \
      -DJPEG_TO_PDF_WINDOWS_BUILD_DIR="$root/build/windows" >/dev/null
cmake --build "$host" -j "$(nproc)" --target jpeg_to_pdf_cli_wine_tests
ctest --test-dir "$host" -L '^wine$' --output-on-failure -j "$(nproc)"

# The same images make the same document on both systems.
# (A folder configured before keeps its options.)
if [ -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S . -B "$linux_build" >/dev/null
else
  cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$linux_build" -j "$(nproc)" --target pdfassembly_document_writer
compare=$scratch/compare
mkdir "$compare"
images=(testdata/baseline-420.jpg testdata/progressive-comment.jpg testdata/cmyk-adobe.jpg
        testdata/baseline-420.jpg)
"$linux_build/pdfassembly/tests/pdfassembly_document_writer" "$compare/linux.pdf" "${images[@]}"
wine build/windows/pdfassembly/tests/pdfassembly_document_writer.exe "Z:$compare/windows.pdf" \
  "${images[@]/#/Z:$root/}"
if ! cmp "$compare/linux.pdf" "$compare/windows.pdf"; then
  echo "The Windows build's document differs from the Linux build's." >&2
  exit 1
fi
echo "Windows tests passed; the Windows build's document is byte-identical to the Linux build's."
