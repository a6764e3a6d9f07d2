#!/usr/bin/env bash
# Builds the preview benchmark in release mode and runs it on an X server of its
# own. Arguments go to the benchmark: [photos] [width] [height], by default
# 8 progressive photos of 6000 x 4000 pixels, made with cjpeg at run time.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

bash scripts/setup.sh
cmake -S . -B build/preview-bench-release -DCMAKE_BUILD_TYPE=Release -DJPEG_TO_PDF_TESTS=OFF >/dev/null
cmake --build build/preview-bench-release -j "$(nproc)" --target preview_stepping_bench >/dev/null

# The dialog keeps its settings in the user's configuration: give it a home of its own.
home=$(mktemp -d)
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
       XDG_RUNTIME_DIR=$home/runtime

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$display_file" "$home"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done

echo "before: $(uptime)"
DISPLAY=":$(cat "$display_file")" QT_QPA_PLATFORM=xcb build/preview-bench-release/bench/preview/preview_stepping_bench "$@"
echo "after: $(uptime)"
