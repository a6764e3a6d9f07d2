#!/bin/sh
# The make that the presets' builds run: GNU make on every core of the
# machine, unless told otherwise (a -j given later wins, as does a calling
# make's job server).
exec make -j"$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN)" "$@"
