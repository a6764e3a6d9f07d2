# Sourced by the scripts that try the program as a new user of a minimal
# Debian 12 would (try_package.sh, pristine_build.sh): makes a throw-away root
# with `debootstrap --variant=minbase bookworm`, runs commands in it, and
# removes it again. Needs root and the network.
#
#   make_minimal_debian SYSROOT LOG   # the base system is downloaded once, kept
#                                     # in build/try/bookworm-minbase.tgz
#   in_root COMMAND...                # runs COMMAND in SYSROOT, with a clean environment
#   remove_minimal_debian             # unmounts everything mounted in SYSROOT, then
#                                     # removes it; refuses while a mount remains

minimal_debian_mirror=http://deb.debian.org/debian
minimal_debian_tarball=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/try/bookworm-minbase.tgz
sysroot=

# The mount points at or below the folder $1 into the array mounts_below,
# deepest first (of two on the same point, the later first). The kernel's list
# writes a blank, tab, newline and backslash in a path as \040, \011, \012
# and \134.
find_mounts_below() {
  local folder point depth index=0
  folder=$(realpath -m "$1")
  mounts_below=()
  local records=()
  while read -r _ _ _ _ point _; do
    index=$((index + 1))
    point=${point//\\040/ }
    point=${point//\\011/$'\t'}
    point=${point//\\012/$'\n'}
    point=${point//\\134/\\}
    [ "$point" = "$folder" ] || [[ "$point" == "$folder"/* ]] || continue
    depth=${point//[^\/]/}
    records+=("$(printf '%04d %06d ' "${#depth}" "$index")$point")
  done </proc/self/mountinfo
  [ ${#records[@]} -gt 0 ] || return 0
  local record
  while IFS= read -r -d '' record; do
    mounts_below+=("${record#* * }")
  done < <(printf '%s\0' "${records[@]}" | sort -z -r)
}

remove_minimal_debian() {
  [ -n "$sysroot" ] || return 0
  [ -e "$sysroot" ] || return 0
  # Whatever is mounted in the root, by this script or by hand, is unmounted
  # first, the deepest first: removing the root must never reach into
  # another folder through a mount.
  find_mounts_below "$sysroot"
  local target
  for target in "${mounts_below[@]}"; do
    umount "$target" || true
  done
  find_mounts_below "$sysroot"
  if [ ${#mounts_below[@]} -ne 0 ]; then
    echo "Still mounted in $sysroot, which is therefore not removed:" >&2
    printf '  %q\n' "${mounts_below[@]}" >&2
    return 1
  fi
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
  make_devices "$sysroot/dev"
}

# A /dev of the root's own, on a file system of its own (never the host's
# /dev bound in, whose files a removal could reach): the devices that apt,
# dpkg, compilers and the programs open, and a terminal instance of its own.
make_devices() {
  local dev=$1
  mount -t tmpfs -o mode=0755,nosuid,noexec,size=1m minimal-debian-dev "$dev"
  local name major minor
  while read -r name major minor; do
    mknod -m 0666 "$dev/$name" c "$major" "$minor"
  done <<DEVICES
null 1 3
zero 1 5
full 1 7
random 1 8
urandom 1 9
tty 5 0
DEVICES
  ln -s /proc/self/fd "$dev/fd"
  ln -s /proc/self/fd/0 "$dev/stdin"
  ln -s /proc/self/fd/1 "$dev/stdout"
  ln -s /proc/self/fd/2 "$dev/stderr"
  mkdir -m 1777 "$dev/shm"
  mkdir "$dev/pts"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 minimal-debian-pts "$dev/pts"
  ln -s pts/ptmx "$dev/ptmx"
}

in_root() {
  chroot "$sysroot" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
