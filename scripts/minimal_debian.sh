# Sourced by the scripts that try the program as a new user of a minimal
# Debian 12 would (try_package.sh, pristine_build.sh): makes a throw-away root
# with `debootstrap --variant=minbase bookworm`, runs commands in it, and
# removes it again. Needs root and the network.
#
#   make_minimal_debian SYSROOT LOG   # the base system is downloaded once, kept
#                                     # in build/try/bookworm-minbase.tgz
#   in_root COMMAND...                # runs COMMAND in SYSROOT, with a clean environment
#   remove_minimal_debian             # unmounts what is mounted under SYSROOT, removes it

minimal_debian_mirror=http://deb.debian.org/debian
minimal_debian_tarball=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/try/bookworm-minbase.tgz
sysroot=

remove_minimal_debian() {
  [ -n "$sysroot" ] || return 0
  # The two mounts make_minimal_debian makes, by name: a listing of mounts
  # escapes blanks in paths, which a match against the root's path misses.
  local target
  for target in "$sysroot/dev" "$sysroot/proc"; do
    if mountpoint -q "$target"; then umount "$target" || true; fi
    if mountpoint -q "$target"; then
      echo "Still mounted: $target; not removing $sysroot" >&2
      return 1
    fi
  done
  # Never into another file system, whatever else may be mounted in there
  # (the host's /dev above all).
  rm -rf --one-file-system "$sysroot"
}

make_minimal_debian() {
  local log=$2
  sysroot=$1
  remove_minimal_debian   # one left by a run that was stopped
  mkdir -p "$(dirname "$log")"
  if [ ! -f "$minimal_debian_tarball" ]; then
    echo "Downloading a minimal Debian 12 (once; kept in $minimal_debian_tarball)"
    local work
    mkdir -p "$(dirname "$minimal_debian_tarball")"
    work=$(dirname "$minimal_debian_tarball")/tarball-work
    rm -rf "$work"
    debootstrap --variant=minbase --make-tarball="$minimal_debian_tarball" bookworm "$work" \
      "$minimal_debian_mirror" >"$log" 2>&1 || { tail -20 "$log" >&2; return 1; }
    rm -rf "$work"
  fi
  debootstrap --variant=minbase --unpack-tarball="$minimal_debian_tarball" bookworm "$sysroot" \
    "$minimal_debian_mirror" >"$log" 2>&1 || { tail -20 "$log" >&2; return 1; }
  cat >"$sysroot/etc/apt/sources.list" <<SOURCES
deb $minimal_debian_mirror bookworm main
deb $minimal_debian_mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
  cp /etc/resolv.conf "$sysroot/etc/resolv.conf"
  printf '#!/bin/sh\nexit 101\n' >"$sysroot/usr/sbin/policy-rc.d"   # start no services in here
  chmod +x "$sysroot/usr/sbin/policy-rc.d"
  mount -t proc proc "$sysroot/proc"
  mount --bind /dev "$sysroot/dev"
}

in_root() {
  chroot "$sysroot" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
