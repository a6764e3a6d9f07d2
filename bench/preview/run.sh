#!/usr/bin/env bash
# Builds the preview benchmark in release mode and runs it on an X server of its
# own. Arguments go to the benchmark: [photos] [width] [height], by default
# 8 progressive photos of 6000 x 4000 pixels, made with cjpeg at run time.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

bash scripts/setup.sh bench
echo "Building the preview benchmark (release; a minute or two the first time)..."
cmake --preset bench >/dev/null
cmake --build build/bench -j "$(nproc)" --target preview_stepping_bench >/dev/null

# The dialog keeps its settings in the user's configuration: give it a home of its own.
home=$(mktemp -d)
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
       XDG_RUNTIME_DIR=$home/runtime

source scripts/x_server.sh
trap 'stop_x_servers; rm -rf "$home"' EXIT
start_x_server

echo "before: $(uptime)"
build/bench/bench/preview/preview_stepping_bench "$@"
echo "after: $(uptime)"
