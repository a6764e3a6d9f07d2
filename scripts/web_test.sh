#!/usr/bin/env bash
# The engine's tests: builds the library as WebAssembly (scripts/web_engine.sh),
# installs the test tools from web/package-lock.json, then compares the
# engine's documents in Debian's Chromium, headless, with the command line's,
# byte for byte.
#   bash scripts/web_test.sh [CLI]
# CLI is the command-line program to compare with (default
# build/release/cli/jpeg-to-pdf-cli).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/web_engine.sh
bash scripts/web_tools.sh
export JPEG_TO_PDF_CLI=$(realpath -m "${1:-${JPEG_TO_PDF_CLI:-$root/build/release/cli/jpeg-to-pdf-cli}}")
export JPEG_TO_PDF_WEB_ENGINE_DIR=$root/build/web-engine
export JPEG_TO_PDF_WEB_REQUIRE_ENGINE=1
cd web
node --test --test-concurrency=1 engine-tests/
