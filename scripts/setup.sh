#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any
# is missing; does nothing when all are there.
set -euo pipefail

packages=(
  cmake g++ make libgtest-dev          # build and unit tests
  qpdf poppler-utils libjpeg-turbo-progs  # real PDF readers; cjpeg makes test and benchmark JPEGs
  mupdf-tools                          # a second reader that must draw documents without complaint
  qt6-base-dev xvfb xauth              # the window, and an X server for its tests
  libimage-exiftool-perl               # exiftool writes the EXIF orientation of test photos
  openbox                              # a window manager for the window tests that concern frames
  clang libclang-rt-14-dev             # fuzzing with libFuzzer
  dpkg-dev lintian file man-db         # building the Debian package and checking it:
  appstream desktop-file-utils         #   its software-centre description and menu entry
  g++-mingw-w64-x86-64-posix googletest  # cross-building the Windows programs and their tests
  wine wine64 inotify-tools            # running the Windows tests; a watch that kills a run at a file's creation
  ghostscript imagemagick              # colour profiles and a colour-managed conversion for the profile tests
  nsis zip x11-utils                   # the Windows setup program and .zip; finding its window
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
