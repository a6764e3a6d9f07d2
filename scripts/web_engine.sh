#!/usr/bin/env bash
# Builds the page's engine, the library as WebAssembly, with Debian's
# emscripten into build/web-engine/ (engine-worker.js and engine-core.wasm),
# when anything is missing or out of date.
#   bash scripts/web_engine.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh web
if ! command -v emcc >/dev/null; then
  echo "scripts/web_engine.sh: emscripten's emcc is not installed (apt-get install emscripten)" >&2
  exit 1
fi
# emscripten's own JavaScript finds its modules there on Debian's Node.js.
export NODE_PATH=/usr/share/nodejs
[ -f build/web-engine/CMakeCache.txt ] || cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-6}" >/dev/null
