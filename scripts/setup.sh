#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, when any is missing; does
# nothing when all are there.
#   bash scripts/setup.sh [PURPOSE...]
#     cli      build the library and the command line
#     window   build and open the window (Qt 6)
#     quick    the quick tests (scripts/test.sh quick): the library's and the
#              command line's tests with the PDF readers they check with
#     test     every test (scripts/test.sh): the window's on an X server, the
#              fuzzers, the Debian package and the Windows build under Wine
#     long     the long tests besides (a pristine Debian 12 made by debootstrap)
#     fuzz     the fuzzers (scripts/fuzz.sh)
#     windows  cross-build the Windows programs and the setup program
#     package  build the Debian package and check it
#     bench    the benchmarks (bench/run.sh, bench/preview/run.sh)
#     format   the formatter (scripts/format.sh)
#     web      build the page and drive it in Chromium (scripts/web_page_test.sh)
#   Without a purpose: window and test, what the README's two commands need.
set -euo pipefail

# The packages of each purpose; a purpose that builds on another names it first.
packages_for() {
  case "$1" in
    cli) echo cmake g++ make ;;
    window) packages_for cli; echo qt6-base-dev ;;
    # The real PDF readers; cjpeg makes test JPEGs, exiftool writes their EXIF
    # orientation, ghostscript and imagemagick make colour profiles and a
    # colour-managed conversion for the profile tests; man checks the man page.
    quick)
      packages_for cli; packages_for format
      echo libgtest-dev qpdf poppler-utils libjpeg-turbo-progs libimage-exiftool-perl ghostscript imagemagick man-db
      echo mupdf-tools                 # a second reader that must draw documents without complaint
      ;;
    test)
      packages_for quick; packages_for window; packages_for package; packages_for windows
      echo xvfb xauth openbox          # an X server for the window tests, a window manager for those on frames
      packages_for fuzz
      echo zsh fish                    # the shell completions are tried in each shell
      packages_for web
      ;;
    long) packages_for test; echo debootstrap ;;
    # libFuzzer with clang, and llvm-symbolizer, which names the lines of a
    # sanitizer's report.
    fuzz) echo clang libclang-rt-14-dev llvm ;;
    windows)
      packages_for cli
      echo g++-mingw-w64-x86-64-posix googletest  # the cross compiler; GoogleTest's sources for its tests
      echo wine wine64 xvfb xauth x11-utils       # running the Windows tests, the window's on an X server
      echo openbox inotify-tools                  # a window manager for the dialogs; a watch that kills a run at a file's creation
      echo imagemagick groff-base nsis zip        # the icon, the manual in --help, the setup program and .zip
      echo qpdf poppler-utils libjpeg-turbo-progs libimage-exiftool-perl libgtest-dev
      ;;
    package)
      packages_for window
      echo dpkg-dev lintian file man-db appstream desktop-file-utils  # the package and its checks
      # Trying it in a minimal Debian 12 (--try): the root, an X server, the
      # window found, clicked and shot, the document read.
      echo debootstrap xvfb xauth x11-utils xdotool imagemagick poppler-utils
      ;;
    bench) packages_for window; echo libjpeg-turbo-progs ;;
    format) echo clang-format ;;
    # Chromium drives the page headless; zip packs the site; its tests make photos with ImageMagick
    # and write their EXIF with exiftool; emscripten builds the library as WebAssembly. Node.js and
    # npm are the machine's own (20 or later).
    web) echo chromium zip imagemagick libimage-exiftool-perl emscripten ;;
    *)
      echo "scripts/setup.sh: unknown purpose '$1' (cli, window, quick, test, long, fuzz, windows, package, bench, format, web)" >&2
      exit 2
      ;;
  esac
}

purposes=("$@")
[ ${#purposes[@]} -gt 0 ] || purposes=(window test)
packages=()
for purpose in "${purposes[@]}"; do
  list=$(packages_for "$purpose") || exit 2
  read -r -a words <<<"$(echo $list)"
  packages+=("${words[@]}")
done
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# As root, or through sudo; without either, what to run as root instead.
if [ "$(id -u)" -eq 0 ]; then
  sudo=
elif command -v sudo >/dev/null; then
  sudo=sudo
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "This account is not root and there is no sudo; install them as root, for instance with:" >&2
  echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
  echo "then run this again." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
