#!/usr/bin/env bash
# Installs the page's tools (what web/package-lock.json pins: the tests'
# browser driver and accessibility checker) with npm ci, when the installed
# ones are not the locked ones.
#   bash scripts/web_tools.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! cmp -s web/package-lock.json web/node_modules/.package-lock-source.json 2>/dev/null; then
  (cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json web/node_modules/.package-lock-source.json
fi
