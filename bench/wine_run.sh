#!/usr/bin/env bash
# The Windows build against Windows' own floor, under Wine, in one run: for
# 200 photos of ~3 MB and 1,500 small pictures, jpeg-to-pdf-cli.exe is timed
# pair by pair (farm-bench --vs) against
#   floor:  the same files concatenated with ReadFile/WriteFile, 1 MiB buffers
#   held:   the same, each file first opened as the library must open an
#           input (read sharing, GetFileInformationByHandleEx) and held
# and each of the three alone, beside the start of a Wine program that does
# nothing (the floor with an empty list), which every figure includes.
#   bash bench/wine_run.sh [RUNS]   (default 5; needs scripts/windows.sh's build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-5}
cmake --build build/windows -j 2 --target jpeg-to-pdf-cli jpeg_to_pdf_copy_floor >/dev/null
cli=build/windows/cli/jpeg-to-pdf-cli.exe
floor=build/windows/bench/win32/jpeg_to_pdf_copy_floor.exe

# The inputs, made once: a few distinct pictures, copied under many names.
inputs=$root/bench/out/wine-inputs
make_set() {  # NAME COUNT DISTINCT SIZE QUALITY
  local folder=$inputs/$1
  [ -e "$folder/complete" ] && return
  rm -rf "$folder"
  mkdir -p "$folder"
  for ((i = 0; i < $3; i++)); do
    convert -size "$4" -seed "$((i + 1))" plasma:fractal -attenuate 0.4 +noise Gaussian -quality "$5" \
      "$folder/distinct-$i.jpg"
  done
  for ((i = 0; i < $2; i++)); do
    cp "$folder/distinct-$((i % $3)).jpg" "$(printf '%s/%s-%04d.jpg' "$folder" "$1" "$i")"
  done
  rm "$folder"/distinct-*.jpg
  : >"$folder/complete"
}
echo "Making the inputs in $inputs (once)"
make_set photos 200 8 2400x1800 94
make_set small 1500 16 320x240 85
for set in photos small; do
  find "$inputs/$set" -name '*.jpg' | LC_ALL=C sort | sed 's|^|Z:|; s|/|\\|g; s|$|\r|' >"$inputs/$set.txt"
done
: >"$inputs/empty.txt"

# One Wine prefix and one running server for all the runs, so that no run
# pays for starting them.
prefix=$(mktemp -d "$root/build/windows/bench-prefix.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
out=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix" "$out"
}
trap cleanup EXIT
wineserver -p
wineboot -i >/dev/null 2>&1

winpath() { echo "Z:${1//\//\\}"; }
echo "before: $(uptime)"
farm-bench -n "$runs" -- wine "$floor" "$(winpath "$out/empty.bin")" "$(winpath "$inputs/empty.txt")" --empty
for set in photos small; do
  list=$(winpath "$inputs/$set.txt")
  du -sh --apparent-size "$inputs/$set" | sed "s|$inputs/||; s|^|input: |"
  cli_command="wine $cli -o $(winpath "$out/$set.pdf") --files-from $list"
  # farm-bench splits these as a shell does: the backslashes go in quotes.
  floor_command="wine $floor '$(winpath "$out/$set.bin")' '$list'"
  held_command="wine $floor --held '$(winpath "$out/$set-held.bin")' '$list'"
  echo "== $set: the build against the floor"
  farm-bench -n "$runs" --timeout 900 --vs "$floor_command" -- $cli_command
  echo "== $set: the build against the held floor"
  farm-bench -n "$runs" --timeout 900 --vs "$held_command" -- $cli_command
done
echo "after: $(uptime)"
