#!/usr/bin/env bash
# Names each test a ctest run skipped, and why, from the run's JUnit report
# (ctest --output-junit FILE): a GoogleTest skip by its message (the line
# after "Skipped"), any other test by the last line it wrote. Says nothing
# when no test was skipped.
#   bash scripts/skipped_tests.sh JUNIT_FILE
set -euo pipefail
report=$1
[ -f "$report" ] || exit 0
awk '
  function unescaped(text) {
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "\047", text); gsub(/&#10;/, " ", text); gsub(/&amp;/, "\\&", text)
    return text
  }
  function attribute(line, name,   start) {
    start = index(line, " " name "=\"")
    if (start == 0) return ""
    line = substr(line, start + length(name) + 3)
    return substr(line, 1, index(line, "\"") - 1)
  }
  function finish() {
    if (skipped) {
      why = message != "" ? message : last != "" ? last : "no reason given"
      printf "  %s: %s\n", unescaped(name), unescaped(why)
    }
    skipped = 0; inside = 0; message = ""; last = ""; next_is_message = 0
  }
  /<testcase / { finish(); name = attribute($0, "name"); sub(/  # GetParam\(\) = .*/, "", name); next }
  /<skipped/ { skipped = 1; next }
  /<system-out>/ { inside = 1; sub(/.*<system-out>/, "") }
  inside {
    done = sub(/<\/system-out>.*/, "")
    if (next_is_message && $0 != "" && message == "") message = $0
    next_is_message = ($0 ~ /: Skipped$/)
    if ($0 ~ /[^[:space:]]/ && $0 !~ /^\[/ ) last = $0
    if (done) inside = 0
    next
  }
  /<\/testcase>/ { finish() }
  END { finish() }
' "$report" | { lines=$(cat); [ -z "$lines" ] || printf 'Skipped tests, and why:\n%s\n' "$lines"; }
