#!/usr/bin/env bash
# The page's tests: installs the test tools from web/package-lock.json, builds the site into
# build/web/ (node web/build.mjs), then drives it in Debian's Chromium, headless, with Node's test
# runner: the list's own tests, the page as a person uses it, axe-core.
#   bash scripts/web_page_test.sh [CLI]
# CLI is the command-line program whose documents the page's must equal, byte for byte (default
# build/release/cli/jpeg-to-pdf-cli); the engine's built files are taken from
# $JPEG_TO_PDF_WEB_ENGINE_DIR (see web/build.mjs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh web

# npm ci only when the installed tools are not the locked ones.
if ! cmp -s web/package-lock.json web/node_modules/.package-lock-source.json 2>/dev/null; then
  (cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json web/node_modules/.package-lock-source.json
fi

node web/build.mjs
cli=${1:-${JPEG_TO_PDF_CLI:-$root/build/release/cli/jpeg-to-pdf-cli}}
export JPEG_TO_PDF_CLI=$(realpath -m "$cli")
cd web
node --test --test-concurrency=1 tests/
