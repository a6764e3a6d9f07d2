#!/usr/bin/env bash
# Builds the Debian package build/package/jpeg-to-pdf_<version>_amd64.deb with
# Debian's compiler flags (hardening included), stripped, and checks it
# (scripts/check_package.sh).
#   bash scripts/package.sh          build and check the package
#   bash scripts/package.sh --try    then install it in a throw-away minimal
#                                    Debian 12, open its window and run
#                                    jpeg-to-pdf-cli there, purge it
#                                    (scripts/try_package.sh; needs the network)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
case "${1:-}" in
  "" | --try) ;;
  *) echo "usage: bash scripts/package.sh [--try]" >&2; exit 2 ;;
esac
# Said before the build rather than after it.
if [ "${1:-}" = --try ] && [ "$(id -u)" -ne 0 ]; then
  echo "Trying the package needs root (debootstrap, chroot, mounts): run 'bash scripts/package.sh --try' as root" \
    "(sudo bash scripts/package.sh --try)" >&2
  exit 1
fi

bash scripts/setup.sh package

build=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Any compiler warning fails the build.
cmake --preset package -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/jpeg-to-pdf_*.deb
(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/jpeg-to-pdf_*_amd64.deb)
echo "Built $deb"
bash scripts/check_package.sh "$deb" "$build"

if [ "${1:-}" = --try ]; then
  bash scripts/try_package.sh "$deb"
fi
