#!/usr/bin/env bash
# The Windows build against Windows' own floor, under Wine, in one run: for
# 200 photos of ~3 MB and 1,500 small pictures, jpeg-to-pdf-cli.exe is timed
# pair by pair (the two commands in turn, the ratio of each pair) against
#   floor:  the same files concatenated with ReadFile/WriteFile, 1 MiB buffers
#   held:   the same, each file first opened as the library must open an
#           input (read sharing, GetFileInformationByHandleEx) and held
# beside the start of a Wine program that does nothing (the floor with an
# empty list), which every figure includes. Every output is removed before
# each run, so that no run replaces an earlier one (a replaced document is
# flushed to disk first, which the floor never does).
#   bash bench/wine_run.sh [RUNS]   (default 7; needs scripts/windows.sh's build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-7}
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

# Microseconds one run of a command takes, its output file removed first;
# the run must succeed.
micros_of() {  # OUTPUT COMMAND...
  local output=$1 start end
  shift
  rm -f "$output"
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

# The median of the numbers on standard input.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# A against B, in turn, after one run of each that is not counted: the
# median seconds of each and the median and range of the ratios A/B.
pair() {  # NAME A_OUTPUT B_OUTPUT -- A... -- B...
  local name=$1 a_out=$2 b_out=$3 a=() b=() i ta tb
  shift 4
  while [ "$1" != -- ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  micros_of "$a_out" "${a[@]}" >/dev/null
  micros_of "$b_out" "${b[@]}" >/dev/null
  local times=()
  for ((i = 0; i < runs; i++)); do
    ta=$(micros_of "$a_out" "${a[@]}")
    tb=$(micros_of "$b_out" "${b[@]}")
    times+=("$ta $tb")
  done
  local ratios a_median b_median
  ratios=$(printf '%s\n' "${times[@]}" | awk '{print $1 / $2}' | sort -g)
  a_median=$(printf '%s\n' "${times[@]}" | awk '{print $1 / 1e6}' | median)
  b_median=$(printf '%s\n' "${times[@]}" | awk '{print $2 / 1e6}' | median)
  printf '%-38s %7.3f s against %7.3f s: %.2fx (%.2f to %.2f), %d pairs\n' "$name" "$a_median" "$b_median" \
    "$(median <<<"$ratios")" "$(head -1 <<<"$ratios")" "$(tail -1 <<<"$ratios")" "$runs"
}

echo "before: $(uptime)"
start_us=()
for ((i = 0; i < runs; i++)); do
  start_us+=("$(micros_of "$out/empty.bin" wine "$floor" "$(winpath "$out/empty.bin")" \
    "$(winpath "$inputs/empty.txt")" --empty)")
done
echo "Wine's start of a program doing nothing: $(printf '%s\n' "${start_us[@]}" | median | awk '{printf "%.3f", $1 / 1e6}') s (median of $runs)"
for set in photos small; do
  list=$(winpath "$inputs/$set.txt")
  du -sh --apparent-size "$inputs/$set" | sed "s|$inputs/||; s|^|input: |"
  pair "$set: the build / the floor" "$out/$set.pdf" "$out/$set.bin" \
    -- wine "$cli" -o "$(winpath "$out/$set.pdf")" --files-from "$list" \
    -- wine "$floor" "$(winpath "$out/$set.bin")" "$list"
  pair "$set: the build / the held floor" "$out/$set.pdf" "$out/$set-held.bin" \
    -- wine "$cli" -o "$(winpath "$out/$set.pdf")" --files-from "$list" \
    -- wine "$floor" --held "$(winpath "$out/$set-held.bin")" "$list"
done
echo "after: $(uptime)"
