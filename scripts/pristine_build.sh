#!/usr/bin/env bash
# The plain build on a pristine Debian 12, as a newcomer would run it: in a
# throw-away root made by `debootstrap --variant=minbase bookworm`, installs
# only g++, cmake and make, copies the project's committed files in, runs
# `cmake -S . -B build && cmake --build build`, and checks that the library and
# the command line were built, optimised (and nothing that needs more, as the
# configure output says) and that jpeg-to-pdf-cli makes a document there. Needs root and
# the network; one of the long tests (JPEG_TO_PDF_LONG_TESTS=1 bash scripts/test.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "$(id -u)" -ne 0 ]; then
  echo "The pristine build needs root (debootstrap, chroot, mounts)" >&2
  exit 1
fi
work=$root/build/pristine
source scripts/minimal_debian.sh
# The run's own status, unless the root cannot be removed.
finish() {
  local status=$?
  remove_minimal_debian || status=1
  exit "$status"
}
trap finish EXIT
fail() { echo "Pristine build: $*" >&2; exit 1; }

echo "== A minimal Debian 12 in $work/root, with g++ cmake make"
make_minimal_debian "$work/root" "$work/debootstrap.log"
in_root apt-get update -qq
in_root apt-get install -y -q --no-install-recommends g++ cmake make >"$work/install.log" 2>&1 ||
  { tail -30 "$work/install.log" >&2; exit 1; }

# The files a clone holds, as they are committed.
mkdir "$work/root/src"
git archive HEAD | tar -x -C "$work/root/src"

echo "== cmake -S . -B build && cmake --build build"
in_root sh -c 'cd /src && cmake -S . -B build' >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the configure failed"; }
sed -n '/the parts of this build/,/^-- Configuring done/p' "$work/configure.log" | sed '$d'
in_root sh -c "cd /src && cmake --build build -j $(nproc)" >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; fail "the build failed"; }

# What was chosen: the library and the command line; no window (no Qt), no
# tests (no GoogleTest).
grep -q 'library and command line (jpeg-to-pdf-cli): *yes' "$work/configure.log" || fail "no command line chosen"
grep -q 'Qt window (jpeg-to-pdf): *no (Qt 6' "$work/configure.log" || fail "the Qt window was not left out for want of Qt"
grep -q 'tests: *no (GoogleTest not found)' "$work/configure.log" || fail "the tests were not left out for want of GoogleTest"
# Named no type, the build is optimised.
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/root/src/build/CMakeCache.txt" ||
  fail "the plain build is not a release build: $(grep '^CMAKE_BUILD_TYPE' "$work/root/src/build/CMakeCache.txt")"

echo "== jpeg-to-pdf-cli there"
source "$work/root/src/build/project_facts.sh"
[ "$(in_root /src/build/cli/jpeg-to-pdf-cli --version | head -1)" = "jpeg-to-pdf-cli $version" ] ||
  fail "jpeg-to-pdf-cli --version says '$(in_root /src/build/cli/jpeg-to-pdf-cli --version | head -1)', not version $version"
in_root sh -c 'cd /src && build/cli/jpeg-to-pdf-cli -o /tmp/book.pdf testdata/baseline-420.jpg testdata/cmyk-adobe.jpg' ||
  fail "jpeg-to-pdf-cli failed"
pages=$(pdfinfo "$work/root/tmp/book.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || fail "the document has ${pages:-no} pages, not 2"
echo "Pristine build passed: g++ cmake make alone build jpeg-to-pdf-cli $version, whose document pdfinfo reads."
