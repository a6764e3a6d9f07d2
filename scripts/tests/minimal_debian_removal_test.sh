#!/usr/bin/env bash
# Removing a throw-away root (scripts/minimal_debian.sh) never reaches through
# a mount: in a root this test makes, with a folder of its own bound in where
# the X server's sockets would be, a nested pair of mounts under a path with a
# blank and the root's own /dev, removal unmounts them all, deepest first, and
# leaves the bound folder's files alone; a mount that will not go (umount
# replaced by one that refuses) stops the removal before anything is removed;
# a mount beside the root whose name starts like it is not touched.
# Needs root (mounts): skipped, saying so, without.
#   minimal_debian_removal_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: mounting needs root"
  exit 77
fi

work=$(mktemp -d /tmp/jpeg-to-pdf-removal-test.XXXXXX)
cleanup() {
  local folder
  for folder in "$work/the root" "$work/the root2"; do
    [ -e "$folder" ] && umount -R "$folder" 2>/dev/null
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
mkdir "$work/probe"
if ! mount -t tmpfs probe "$work/probe" 2>/dev/null; then
  echo "skipped: this system does not let the test mount a file system"
  exit 77
fi
umount "$work/probe"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$here/../minimal_debian.sh"

# The host's folders that the root binds in, each with a file that must stay.
# (The photos' folder holds a folder on which the root mounts another file
# system.)
mkdir -p "$work/host-sockets" "$work/host-photos/inner"
echo socket >"$work/host-sockets/X5"
echo photo >"$work/host-photos/beach.jpg"

# A root like make_minimal_debian's: its /dev, proc, the host's folders bound
# in, one of them with a file system mounted inside it.
make_root() {
  local root=$1
  mkdir -p "$root/dev" "$root/proc" "$root/tmp/.X11-unix" "$root/deep/a b/c" "$root/usr/bin"
  echo program >"$root/usr/bin/program"
  mount -t proc proc "$root/proc"
  make_devices "$root/dev"
  mount --bind "$work/host-sockets" "$root/tmp/.X11-unix"
  mount --bind "$work/host-photos" "$root/deep/a b/c"
  mount -t tmpfs inner "$root/deep/a b/c/inner"
}

host_files_intact() {
  [ "$(cat "$work/host-sockets/X5" 2>/dev/null)" = socket ] || fail "$1: the bound socket folder lost its file"
  [ "$(cat "$work/host-photos/beach.jpg" 2>/dev/null)" = photo ] || fail "$1: the bound photo folder lost its file"
  [ -d "$work/host-photos/inner" ] || fail "$1: the bound photo folder lost its folder"
}

# The removal: everything unmounted, the root gone, the host's files there,
# the neighbour's mount kept.
root="$work/the root"
mkdir -p "$work/the root2"
mount -t tmpfs neighbour "$work/the root2"
make_root "$root"
find_mounts_below "$root"
[ ${#mounts_below[@]} -eq 6 ] || fail "the root shows ${#mounts_below[@]} mounts, not 6: ${mounts_below[*]}"
[ "${mounts_below[0]}" = "$root/deep/a b/c/inner" ] || fail "the deepest mount is not first: ${mounts_below[*]}"
if ! [ -c "$root/dev/null" ] || ! echo discarded >"$root/dev/null"; then
  fail "the root's /dev/null is no device to write to"
fi
[ -c "$root/dev/pts/ptmx" ] || fail "the root has no terminals of its own"
sysroot=$root
if ! remove_minimal_debian; then fail "the removal failed"; fi
[ ! -e "$root" ] || fail "the root is still there"
host_files_intact "removal"
mountpoint -q "$work/the root2" || fail "the mount beside the root was undone"

# A mount that will not go: nothing is removed, and the message names it.
make_root "$root"
standin=$work/standin
mkdir "$standin"
printf '#!/bin/sh\necho "umount: $1: target is busy." >&2\nexit 32\n' >"$standin/umount"
chmod +x "$standin/umount"
message=$( (PATH=$standin:$PATH; sysroot=$root; remove_minimal_debian) 2>&1) && fail "the removal succeeded with mounts left"
grep -qF "Still mounted in $root" <<<"$message" || fail "the refusal does not say why: $message"
grep -qF '.X11-unix' <<<"$message" || fail "the refusal does not name the mounts left: $message"
[ -f "$root/usr/bin/program" ] || fail "a file of the root was removed although mounts were left"
host_files_intact "refusal"
sysroot=$root
remove_minimal_debian || fail "the removal failed once umount worked again"
[ ! -e "$root" ] || fail "the root is still there after the second removal"
host_files_intact "second removal"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "The root's mounts were undone, deepest first, and nothing of the host's was removed."
