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

# The build started by a make of the caller's with -j2: its job server, or,
# forced past it, a -j of its own, shows in the flags the build ran with.
cat >"$work/caller.mk" <<'CALLER'
all:
	+cmake --build "$(BUILD)"
CALLER

# cases: name, the environment of the configure and the build, how the build
# is started (cmake: by cmake --build; make: by the caller's make -j2), and
# the pattern the jobs the build ran with match ("" for every core's)
every="-j$(nproc)"
rows=(
  "nothing chosen"                         ""                       cmake "*$every*"
  "a generator chosen in the environment"  "CMAKE_GENERATOR=Ninja"  cmake "*$every*"
  "jobs chosen in the environment"         "MAKEFLAGS=-j1"          cmake "*-j1*"
  "a calling make's job server"            ""                       make  "*-j2*--jobserver-auth=*"
)
for ((k = 0; k < ${#rows[@]}; k += 4)); do
  name=${rows[k]}
  build=$work/build-$k
  if ! (cd "$work/project" && env ${rows[k + 1]} cmake --preset cli -B "$build" >"$work/log" 2>&1); then
    fail "$name: the cli preset does not configure:
$(tail -n 8 "$work/log")"
    continue
  fi
  if [ "${rows[k + 2]}" = make ]; then
    (unset MAKEFLAGS MFLAGS; make -s -j2 -f "$work/caller.mk" BUILD="$build") >"$work/log" 2>&1
  else
    (unset MAKEFLAGS MFLAGS; env ${rows[k + 1]} cmake --build "$build") >"$work/log" 2>&1
  fi || {
    fail "$name: the cli preset does not build:
$(tail -n 8 "$work/log")"
    continue
  }
  flags=$(cat "$build/flags.txt")
  [[ $flags == "Unix Makefiles: "* ]] || fail "$name: built by '$flags', not by the presets' make"
  # shellcheck disable=SC2053 # the pattern is meant
  [[ $flags == ${rows[k + 3]} ]] || fail "$name: built with '$flags', not with ${rows[k + 3]}"
  ! grep -q "forced in submake" "$work/log" || fail "$name: $(grep "forced in submake" "$work/log")"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "The presets build as their make, on every core unless the caller says otherwise."
