#!/usr/bin/env bash
# The scripts run by an ordinary account on a machine without sudo: with
# packages missing, scripts/setup.sh (and scripts/run.sh through it) names
# them and the one command that installs them as root, and fails, starting
# nothing; with everything installed it asks for nothing. Run as root, it
# installs what is missing. dpkg-query and apt-get are stand-ins: nothing is
# ever installed or removed. Runs as user 65534 through setpriv, which needs
# root: skipped, saying so, without.
#   setup_without_root_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: running the scripts as another user needs root"
  exit 77
fi
command -v setpriv >/dev/null || { echo "skipped: setpriv is not installed"; exit 77; }

work=$(mktemp -d /tmp/jpeg-to-pdf-setup-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A copy of the scripts the other user may read, and a PATH of the system's
# commands without sudo, with the stand-ins first.
mkdir -p "$work/project/scripts" "$work/bin" "$work/standins" "$work/home"
cp "$here/../setup.sh" "$here/../run.sh" "$work/project/scripts/"
ln -s /usr/bin/* /usr/sbin/* "$work/bin/" 2>/dev/null
rm -f "$work/bin/sudo" "$work/bin/dpkg-query" "$work/bin/apt-get" "$work/bin/su"
# dpkg-query -W -f='${Status}' PACKAGE: installed unless listed in missing.
cat >"$work/standins/dpkg-query" <<'STANDIN'
#!/bin/sh
for package; do :; done
grep -qxF -- "$package" "$(dirname "$0")/../missing" && exit 1
printf 'install ok installed'
STANDIN
# apt-get only notes how it was called.
cat >"$work/standins/apt-get" <<'STANDIN'
#!/bin/sh
echo "$*" >>"$(dirname "$0")/../apt-get-calls"
STANDIN
chmod 755 "$work/standins/dpkg-query" "$work/standins/apt-get" "$work/home"
path=$work/standins:$work/bin

# run AS MISSING COMMAND...: runs COMMAND in the project's copy as AS (user
# or root) with the packages MISSING; leaves its status, output and
# apt-get's calls in $status, $output and $calls.
run() {
  local as=$1 missing=$2
  shift 2
  printf '%s\n' $missing >"$work/missing"
  rm -f "$work/apt-get-calls"
  touch "$work/apt-get-calls"
  chmod 666 "$work/apt-get-calls"
  local user=()
  [ "$as" = user ] && user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  output=$(cd "$work/project" && "${user[@]}" env -i PATH="$path" HOME="$work/home" DISPLAY=:99 "$@" 2>&1)
  status=$?
  calls=$(cat "$work/apt-get-calls")
}

# Missing packages without root or sudo: named, with the command, and a failure.
for command in "bash scripts/setup.sh window" "bash scripts/run.sh"; do
  run user "qt6-base-dev g++" $command
  [ "$status" -ne 0 ] || fail "$command: exit status 0 with packages missing"
  [ "$status" -ne 127 ] || fail "$command: a command was not found: $output"
  grep -qF "missing: g++ qt6-base-dev" <<<"$output" || fail "$command: does not name the missing packages: $output"
  grep -qxF "  su -c 'apt-get update && apt-get install --no-install-recommends g++ qt6-base-dev'" <<<"$output" ||
    fail "$command: does not give the command that installs them: $output"
  ! grep -q "not found" <<<"$output" || fail "$command: $output"
  [ -z "$calls" ] || fail "$command: apt-get ran: $calls"
  [ ! -e "$work/project/build" ] || fail "$command: built although packages are missing"
done

# Everything installed: nothing asked, nothing said.
run user "" bash scripts/setup.sh window
[ "$status" -eq 0 ] || fail "everything installed: exit status $status: $output"
[ -z "$output" ] || fail "everything installed: said '$output'"
[ -z "$calls" ] || fail "everything installed: apt-get ran: $calls"

# As root: what is missing is installed.
run root "qt6-base-dev" bash scripts/setup.sh window
[ "$status" -eq 0 ] || fail "as root: exit status $status: $output"
grep -qF "install -y -qq --no-install-recommends qt6-base-dev" <<<"$calls" ||
  fail "as root: apt-get was not asked to install qt6-base-dev: $calls"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "Without root or sudo the scripts name what is missing and how to install it; with it all there they ask nothing."
