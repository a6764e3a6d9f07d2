#!/usr/bin/env bash
# The setup program leaves a Windows as it found it: in a fresh Wine prefix,
# for each install mode, the lists of files and registry keys before the
# install and after the uninstall (run as Apps & features runs it, by its
# QuietUninstallString) are the same, but for the uninstaller's own copy in
# the temporary folder, which removes itself only at the next start.
#   scripts/windows_setup_test.sh   (after scripts/windows.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source build/windows/project_facts.sh   # the project's version
setup=$root/build/windows/jpeg-to-pdf-$version-setup.exe
[ -f "$setup" ] || { echo "No setup program: run scripts/windows.sh first" >&2; exit 1; }

work=$(mktemp -d "$root/build/windows/setup-test.XXXXXX")
# No menu entries or icons of the installed program in the host's home folder
# (Wine's menu builder writes them there): only the prefix is the setup's.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
unset DISPLAY WAYLAND_DISPLAY
# Wine runs with an empty home folder of its own, which must still be empty at
# the end: the setup writes into its Windows, never into the host's home.
home=$work/home
mkdir "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The prefix's files (the uninstaller's copy aside) and registry keys, one a line.
snapshot() {
  wineserver -w  # the registry is on disk once the server has ended
  (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp/~nsu*.tmp' -prune -o -print | LC_ALL=C sort) >"$1.files"
  for hive in system.reg user.reg; do
    sed -n "s/^\(\[.*\]\) [0-9]*\$/$hive \1/p" "$WINEPREFIX/$hive"
  done | LC_ALL=C sort >"$1.keys"
}

status=0
for mode in CurrentUser AllUsers; do
  export WINEPREFIX=$work/$mode
  wineboot -i >/dev/null 2>&1
  # Wine settles its own keys when its server next loads the registry (it
  # drops the NetworkCards key wineboot made): one start of its own comes
  # before the first list.
  wineserver -w
  wine cmd /c exit >/dev/null 2>&1
  snapshot "$work/$mode-before"
  wine "$setup" /S "/$mode"
  wineserver -w
  case $mode in
    CurrentUser) hive=HKCU ;;
    AllUsers) hive=HKLM ;;
  esac
  key="$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\jpeg-to-pdf"
  quiet=$(wine reg query "$key" /v QuietUninstallString | tr -d '\r' |
          sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
  location=$(wine reg query "$key" /v InstallLocation | tr -d '\r' | sed -n 's/^ *InstallLocation *REG_SZ *//p')
  if [ -z "$quiet" ] || [ -z "$location" ]; then
    echo "Setup ($mode): no uninstall entry" >&2
    status=1
    continue
  fi
  unix_location=$(winepath -u "$location")
  for file in jpeg-to-pdf.exe jpeg-to-pdf-cli.exe LICENSE.txt uninstall.exe; do
    [ -f "$unix_location/$file" ] || { echo "Setup ($mode): $file was not installed" >&2; status=1; }
  done
  # As Apps & features starts it: the program in quotes, then its arguments.
  program=${quiet#\"}
  program=${program%%\"*}
  read -r -a arguments <<<"${quiet#\"$program\"}"
  wine "$program" "${arguments[@]}"
  wineserver -w  # the uninstaller runs on from its copy
  snapshot "$work/$mode-after"
  for list in files keys; do
    if ! diff "$work/$mode-before.$list" "$work/$mode-after.$list" >"$work/diff" ; then
      echo "Setup ($mode): the $list before the install and after the uninstall differ:" >&2
      sed 's/^/  /' "$work/diff" >&2
      status=1
    fi
  done
  [ "$status" -eq 0 ] && echo "Setup ($mode): installed in $location, uninstalled without a trace" \
    "($(wc -l <"$work/$mode-before.files") files, $(wc -l <"$work/$mode-before.keys") keys before and after)."
  wineserver -k 2>/dev/null || true
done
if [ -n "$(find "$home" -mindepth 1 -print -quit)" ]; then
  echo "Setup: Wine wrote into the home folder, outside its prefix:" >&2
  (cd "$home" && find . -mindepth 1 | LC_ALL=C sort | sed 's/^/  /') >&2
  status=1
fi
exit "$status"
