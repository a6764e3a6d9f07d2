#!/usr/bin/env bash
# The presets' builds as a user or a packager starts them: CMakePresets.json
# and cmake/parallel_make.sh, with a project of one target that says how its
# build was run, configured and built in a folder of the test's own.
#   presets_make_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d /tmp/jpeg-to-pdf-presets-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/project/cmake"
cp "$root/CMakePresets.json" "$work/project/"
cp "$root/cmake/parallel_make.sh" "$work/project/cmake/"
cat >"$work/project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.22)
project(presets NONE)
# What the build was run with: the generator, and make's flags where it is make.
add_custom_target(flags ALL COMMAND sh -c "echo \"${CMAKE_GENERATOR}: $MAKEFLAGS\" >'${CMAKE_BINARY_DIR}/flags.txt'"
                  VERBATIM)
PROJECT

# cases: name, the environment of the configure and the build
rows=(
  "nothing chosen"                          ""
  "a generator chosen in the environment"  "CMAKE_GENERATOR=Ninja"
)
for ((k = 0; k < ${#rows[@]}; k += 2)); do
  name=${rows[k]}
  build=$work/build-$k
  if ! (cd "$work/project" && env ${rows[k + 1]} cmake --preset cli -B "$build" >"$work/log" 2>&1 &&
    env ${rows[k + 1]} cmake --build "$build" >>"$work/log" 2>&1); then
    fail "$name: the cli preset does not configure and build:
$(tail -n 8 "$work/log")"
    continue
  fi
  flags=$(cat "$build/flags.txt")
  [[ $flags == "Unix Makefiles: "* ]] || fail "$name: built by '$flags', not by the presets' make"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "The presets build as their make, whatever the caller's environment."
