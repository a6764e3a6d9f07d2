#!/usr/bin/env bash
# scripts/skipped_tests.sh names each skipped test of a real ctest run with
# its reason: a GoogleTest skip's message, a skip by exit status's last line,
# characters that XML escapes given back as they were; a test that ran is
# not named, and a run without skips says nothing.
#   skipped_tests_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/jpeg-to-pdf-skips-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.22)
project(skips NONE)
enable_testing()
add_test(NAME Suite.NeedsAnotherUser COMMAND printf [=[[ RUN      ] Suite.NeedsAnotherUser
x_test.cpp:12: Skipped
needs root to give a file to <another> user & "back"

[  SKIPPED ] Suite.NeedsAnotherUser (0 ms)
]=])
set_tests_properties(Suite.NeedsAnotherUser PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME "Runs/Param.Case/One  # GetParam() = One" COMMAND printf [=[[ RUN      ] Runs/Param.Case/One
x_test.cpp:20: Skipped
no pseudo-terminal
[  SKIPPED ] Runs/Param.Case/One (0 ms)
]=])
set_tests_properties("Runs/Param.Case/One  # GetParam() = One" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME scripts_mounting COMMAND sh -c "echo preparing; echo 'skipped: mounting needs root'; exit 77")
set_tests_properties(scripts_mounting PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME ran COMMAND sh -c "echo skipped nothing")
PROJECT
cmake -S "$work/project" -B "$work/build" >/dev/null || { echo "FAIL: the test project does not configure"; exit 1; }

ctest --test-dir "$work/build" --output-junit "$work/report.xml" >/dev/null 2>&1
shown=$(bash "$here/../skipped_tests.sh" "$work/report.xml")
expected='Skipped tests, and why:
  Suite.NeedsAnotherUser: needs root to give a file to <another> user & "back"
  Runs/Param.Case/One: no pseudo-terminal
  scripts_mounting: skipped: mounting needs root'
[ "$shown" = "$expected" ] || fail "the skips were shown as:
$shown
not as:
$expected"

ctest --test-dir "$work/build" -R '^ran$' --output-junit "$work/none.xml" >/dev/null 2>&1
shown=$(bash "$here/../skipped_tests.sh" "$work/none.xml")
[ -z "$shown" ] || fail "a run without skips showed: $shown"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "Each skipped test is named with its reason."
