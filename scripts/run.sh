#!/usr/bin/env bash
# Builds the program when anything is missing or out of date, then opens its
# window on the current X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run this from a desktop session (DISPLAY is not set)." >&2
  exit 1
fi

bash scripts/setup.sh window
build=build/release
[ -f "$build/CMakeCache.txt" ] || cmake --preset release >/dev/null
cmake --build "$build" --target jpeg-to-pdf -j "$(nproc)"
exec "$build/app/qt/jpeg-to-pdf"
