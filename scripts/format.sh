#!/usr/bin/env bash
# Lays out every C++ file of the project as .clang-format says.
#   bash scripts/format.sh           formats them in place
#   bash scripts/format.sh --check   changes nothing; fails, naming each file
#                                    that is not laid out so
# The files are the C++ sources and headers git knows (committed or added).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
case "${1:-}" in
  "") mode=format ;;
  --check) mode=check ;;
  *) echo "usage: bash scripts/format.sh [--check]" >&2; exit 2 ;;
esac

command -v clang-format >/dev/null || bash scripts/setup.sh format
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')

if [ "$mode" = format ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" clang-format -i
  echo "Formatted ${#files[@]} C++ files."
  exit 0
fi

# --dry-run --Werror fails on a file with any difference and names the place.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" clang-format --dry-run --Werror 2>"$report"; then
  echo "All ${#files[@]} C++ files are formatted."
else
  unformatted=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$report" | cut -d: -f1 | sort -u)
  echo "Not formatted as .clang-format says (bash scripts/format.sh formats them):" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
