#!/usr/bin/env bash
# The page's tests: builds the engine (scripts/web_engine.sh: the library as WebAssembly, into
# build/web-engine/), installs the test tools from web/package-lock.json, builds the site into
# build/web/ (node web/build.mjs), then drives it in Debian's Chromium, headless, with Node's test
# runner: the list's own tests, the page as a person uses it, axe-core.
#   bash scripts/web_page_test.sh [CLI]
# CLI is the command-line program whose documents the page's must equal, byte for byte (default
# build/release/cli/jpeg-to-pdf-cli). With JPEG_TO_PDF_LONG_TESTS=1 the 3 GB case runs too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/web_engine.sh

bash scripts/web_tools.sh

node web/build.mjs --engine build/web-engine
# The tests that need the library fail, rather than skip, without it.
export JPEG_TO_PDF_WEB_REQUIRE_ENGINE=1
JPEG_TO_PDF_CLI=$(realpath -m "${1:-${JPEG_TO_PDF_CLI:-$root/build/release/cli/jpeg-to-pdf-cli}}")
export JPEG_TO_PDF_CLI
cd web
node --test --test-concurrency=1 tests/
