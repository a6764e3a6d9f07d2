#!/bin/sh
# The make that the presets' builds run: GNU make on every core of the
# machine, unless told otherwise: a -j given later wins, as do jobs the caller
# set in MAKEFLAGS, and a calling make's job server is shared, not forced past.
case " ${MAKEFLAGS:-} " in
  *" -j"* | *" --jobs"* | *"--jobserver-"*) exec make "$@" ;;
esac
exec make -j"$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN)" "$@"
