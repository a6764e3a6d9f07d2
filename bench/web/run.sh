#!/usr/bin/env bash
# The engine's benchmark (bench/web/bench.mjs): builds the engine, the site
# and a release command line, then prints the figures.
#   bash bench/web/run.sh [--runs N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
bash scripts/web_engine.sh
[ -f build/cli/CMakeCache.txt ] || cmake --preset cli >/dev/null
cmake --build --preset cli -j "${JOBS:-6}" >/dev/null
bash scripts/web_tools.sh
node web/build.mjs --engine build/web-engine >/dev/null
JPEG_TO_PDF_CLI=$root/build/cli/cli/jpeg-to-pdf-cli exec node bench/web/bench.mjs "$@"
