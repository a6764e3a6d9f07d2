#!/usr/bin/env bash
# Builds the page (the library as WebAssembly, then the site into build/web/)
# when anything is missing or out of date, and serves it on 127.0.0.1, printing
# its address; Ctrl-C stops the server.
#   bash scripts/web.sh [PORT]
# The build leaves build/web/site/ (the static site, for any static host),
# build/web/jpeg-to-pdf.html (the one-file page, to open from disk) and
# build/web/jpeg-to-pdf-web.zip (the site, zipped).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/web_engine.sh
bash scripts/web_tools.sh
if [ ! -f web/build.mjs ]; then
  echo "scripts/web.sh: this tree has the engine but not the page yet (web/build.mjs)" >&2
  exit 1
fi
node web/build.mjs --engine build/web-engine
exec node web/tools/static_server.mjs build/web/site "${1:-8080}"
