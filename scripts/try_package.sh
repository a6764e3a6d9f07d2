#!/usr/bin/env bash
# Tries a built package as a new user of a minimal Debian 12 would: in a
# throw-away root made by `debootstrap --variant=minbase bookworm`, installs it
# with apt-get (which must pull in everything it needs), opens the installed
# program's window on an X server of its own and takes a screenshot
# (build/package/try-screenshot.png) and its open-picture dialog with the
# preview of a JPEG (try-preview.png: Qt's JPEG plugin at work), converts that JPEG with the
# installed jpeg-to-pdf-cli, then purges the package and what it pulled
# in and compares the root's file list with the one before. Needs root and the
# network; not part of the tests. Run through `bash scripts/package.sh --try`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
deb=$(realpath "$1")
if [ "$(id -u)" -ne 0 ]; then
  echo "Trying the package needs root (debootstrap, chroot, mounts): run 'bash scripts/package.sh --try' as root" \
    "(sudo bash scripts/package.sh --try)" >&2
  exit 1
fi
try=$root/build/try
screenshot=$root/build/package/try-screenshot.png
preview=$root/build/package/try-preview.png

# Its tools (debootstrap, Xvfb, xdotool, ImageMagick, pdfinfo) come with the
# package's.
bash scripts/setup.sh package

source scripts/x_server.sh
source scripts/minimal_debian.sh
# The run's own status, unless the root cannot be removed.
finish() {
  local status=$?
  stop_x_servers
  remove_minimal_debian || status=1
  exit "$status"
}
trap finish EXIT

step() { echo; echo "== $*"; }

step "Making a throw-away minimal Debian 12 in $try/root"
make_minimal_debian "$try/root" "$try/debootstrap.log"
cp "$deb" "$sysroot/tmp/"

# Every file and folder of the root but the ones that apt, dpkg and the kernel
# keep for themselves.
file_list() {
  in_root find / -xdev \( -path /proc -o -path /dev -o -path /sys -o -path /run -o -path /tmp \
    -o -path /var/log -o -path /var/cache/apt -o -path /var/cache/debconf -o -path /var/cache/ldconfig \
    -o -path /var/lib/apt -o -path /var/lib/dpkg \) -prune -o -print | sort
}
installed() { in_root dpkg-query -W -f='${binary:Package}\n' | sort; }

in_root apt-get update -qq
file_list >"$try/files-before"
installed >"$try/packages-before"
echo "Base system: $(wc -l <"$try/packages-before") packages"

step "apt-get install --no-install-recommends ./$(basename "$deb")"
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >"$try/install.log" 2>&1 ||
  { tail -30 "$try/install.log" >&2; exit 1; }
installed >"$try/packages-installed"
pulled=$(comm -13 "$try/packages-before" "$try/packages-installed")
echo "Installed jpeg-to-pdf and $(($(wc -l <<<"$pulled") - 1)) packages it needs:"
grep -vx jpeg-to-pdf <<<"$pulled" | fmt -w 100 | sed 's/^/  /'

step "Opening the installed program's window"
# Nothing of the host's is mounted into the root: the program reaches the X
# server by its socket in the abstract namespace, which a chroot shares (and
# the server's socket folder, /tmp/.X11-unix, stays out of what is removed).
start_x_server
mkdir -p "$sysroot/tmp/home" "$sysroot/tmp/runtime" "$sysroot/tmp/photos"
chmod 700 "$sysroot/tmp/runtime"
cp testdata/baseline-420.jpg "$sysroot/tmp/photos/"
# Started in the photos' folder, where its open dialog starts too.
chroot "$sysroot" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime \
  LANG=C.UTF-8 DISPLAY="$DISPLAY" sh -c 'cd /tmp/photos && exec jpeg-to-pdf' >"$try/program.log" 2>&1 &
program=$!
# The lines of the X server's window tree that name the program's window.
main_window_lines() { xwininfo -root -tree | grep -F '"Convert JPEG to PDF"'; }
shown=
for _ in $(seq 300); do
  kill -0 "$program" 2>/dev/null || break
  if main_window_lines >/dev/null; then shown=yes; break; fi
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "The window did not open; the program said:" >&2
  sed 's/^/  /' "$try/program.log" >&2
  exit 1
fi
sleep 1   # let it paint before the screenshot
window=$(main_window_lines | awk '{print $1; exit}')
import -window "$window" "$screenshot"
kill -0 "$program" 2>/dev/null || { echo "The program ended by itself" >&2; exit 1; }
main_window_lines | sed 's/^ */  window: /'
echo "  screenshot: $screenshot"

# "Sekil ac", then select the photo in the dialog's file view (Shift+Tab from
# the name box, Home, Space: the preview follows the selection). A decoded photo brings thousands of colours to a screen
# of plain widgets.
xdotool mousemove --window "$window" 59 17 click 1
for _ in $(seq 100); do xwininfo -root -tree | grep -F '"Open"' >/dev/null && break; sleep 0.1; done
sleep 1
xdotool key shift+Tab
sleep 0.3
xdotool key Home space
colours=0
for _ in $(seq 20); do
  sleep 0.5
  import -window root "$preview"
  colours=$(identify -format '%k' "$preview")
  [ "$colours" -gt 5000 ] && break
done
if [ "$colours" -le 5000 ]; then
  echo "The open dialog showed no preview of the photo: see $preview; the program said:" >&2
  sed 's/^/  /' "$try/program.log" >&2
  exit 1
fi
echo "  the open dialog previews a JPEG ($colours colours on screen): $preview"
kill "$program"
wait "$program" 2>/dev/null || true
if [ -s "$try/program.log" ]; then
  echo "  the program wrote:"
  sed 's/^/    /' "$try/program.log"
else
  echo "  the program wrote nothing on standard output or error"
fi

step "jpeg-to-pdf-cli in the minimal Debian, with no display"
chroot "$sysroot" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
  sh -c 'cd /tmp/photos && jpeg-to-pdf-cli -o book.pdf baseline-420.jpg baseline-420.jpg' >"$try/cli.log" 2>&1 ||
  { echo "The command-line program failed; it said:" >&2; sed 's/^/  /' "$try/cli.log" >&2; exit 1; }
[ -s "$try/cli.log" ] && { echo "The command-line program wrote:" >&2; sed 's/^/  /' "$try/cli.log" >&2; exit 1; }
pages=$(pdfinfo "$sysroot/tmp/photos/book.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || { echo "The command-line program's document has ${pages:-no} pages, not 2" >&2; exit 1; }
echo "  jpeg-to-pdf-cli wrote a 2-page document, silently, that pdfinfo reads"
rm -rf "$sysroot/tmp/home" "$sysroot/tmp/runtime" "$sysroot/tmp/photos"

step "apt-get purge jpeg-to-pdf; apt-get autoremove --purge"
in_root dpkg -L jpeg-to-pdf >"$try/package-files"
in_root apt-get purge -y -q jpeg-to-pdf >"$try/purge.log" 2>&1 || { tail -30 "$try/purge.log" >&2; exit 1; }
in_root apt-get autoremove --purge -y -q >>"$try/purge.log" 2>&1 || { tail -30 "$try/purge.log" >&2; exit 1; }
left=0
while IFS= read -r path; do
  if [ -e "$sysroot$path" ] && [ ! -d "$sysroot$path" ]; then echo "  left behind: $path"; left=1; fi
done <"$try/package-files"
[ -e "$sysroot/usr/share/doc/jpeg-to-pdf" ] && { echo "  left behind: /usr/share/doc/jpeg-to-pdf"; left=1; }
installed >"$try/packages-after"
file_list >"$try/files-after"
if ! cmp -s "$try/packages-before" "$try/packages-after"; then
  echo "  packages differ from the base system:"; diff "$try/packages-before" "$try/packages-after" | sed 's/^/    /'
  left=1
fi
if ! cmp -s "$try/files-before" "$try/files-after"; then
  echo "  files differ from before the install (< gone, > new):"
  diff "$try/files-before" "$try/files-after" | grep '^[<>]' | sed 's/^/    /'
  left=1
fi
[ "$left" -eq 0 ] || { echo "Purging left things behind" >&2; exit 1; }
echo "Purged: the package list and the file list are as before the install ($(wc -l <"$try/files-after") paths)"
