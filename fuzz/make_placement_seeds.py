#!/usr/bin/env python3
# Writes the placement fuzzer's seeds (fuzz/corpus/placement/), each the
# fields fuzz/placement_fuzzer.cpp reads, in its order, for the case its name
# says. Run it again whenever that order changes:
#   python3 fuzz/make_placement_seeds.py
import math
import os
import struct

TURNS = {"auto": 0, "portrait": 1, "landscape": 2}
FITS = {"into": 0, "fill": 1, "exact": 2, "shrink": 3, "enlarge": 4}
RESOLUTIONS = {"pixels": 0, "file": 1, "given": 2}
A4 = (595.2756, 841.8898)
A5 = (419.5276, 595.2756)
LETTER = (612.0, 792.0)


def seed(width, height, orientation=1, turn="auto", fit="into", resolution="pixels", paper=None,
         ignore_orientation=False, density=(0.0, 0.0), rotate=0, margin=(0.0, 0.0, 0.0, 0.0), dpi=0.0):
    """The bytes of one input. Every number is written as a raw double."""
    kinds = (TURNS[turn] + 3 * FITS[fit] + 15 * RESOLUTIONS[resolution] + 45 * (paper is not None)
             + 90 * ignore_orientation)
    top, right, bottom, left = margin
    raw = 0xFF
    paper_width, paper_height = paper or (0.0, 0.0)
    fields = struct.pack(">HHHBB", width, height, orientation, kinds, raw)
    fields += struct.pack(">dd", *density)
    fields += struct.pack(">H", rotate % 65536)
    fields += struct.pack(">dd", paper_width, paper_height)
    fields += struct.pack(">dddd", top, right, bottom, left)
    fields += struct.pack(">d", dpi)
    return fields


SEEDS = {
    "a4-fill-margin-turned": seed(4000, 3000, orientation=6, fit="fill", paper=A4, margin=(28.35,) * 4),
    "a4-into-from-file": seed(3000, 2000, resolution="file", paper=A4, density=(300.0, 300.0)),
    "exact-landscape-given": seed(2400, 1600, turn="landscape", fit="exact", resolution="given", paper=LETTER,
                                  margin=(36.0,) * 4, dpi=150.0),
    "nan-density": seed(1200, 900, resolution="file", density=(math.nan, math.nan)),
    "photo-size-huge-resolution": seed(3000, 2000, resolution="file", density=(4294967295.0, 4294967295.0)),
    "photo-size-margin-only": seed(640, 480, margin=(72.0,) * 4),
    "photo-size-one-dpi": seed(5000, 3000, resolution="given", dpi=1.0),
    "photo-size-tiny-resolution": seed(3000, 2000, resolution="file", density=(1 / 4294967295, 1 / 4294967295)),
    "zero-width-fill": seed(0, 100, fit="fill", paper=A4),
    "a4-fill-sliver-past-content-range": seed(6000, 2, fit="fill", paper=A4),
    "a4-fill-sliver-within-content-range": seed(300, 8, fit="fill", paper=A4),
    "a4-exact-past-content-range": seed(33000, 2, fit="exact", paper=A4),
    "a4-enlarge-one-dpi-past-content-range": seed(500, 2, fit="enlarge", resolution="given", paper=A4, dpi=1.0),
    "a5-shrink-small-photo": seed(200, 150, fit="shrink", resolution="file", paper=A5, density=(72.0, 72.0)),
    "a5-enlarge-big-photo": seed(6000, 4000, orientation=8, fit="enlarge", resolution="file", paper=A5,
                                 density=(300.0, 300.0)),
    "letter-margins-per-side": seed(3000, 4000, paper=LETTER, margin=(10.0, 20.0, 30.0, 10.0)),
    "rotated-ignoring-orientation": seed(3000, 2000, orientation=6, ignore_orientation=True, rotate=270,
                                         paper=A4, margin=(14.0,) * 4),
}

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "placement")
    for name in os.listdir(folder):
        if name.endswith(".bin"):
            os.remove(os.path.join(folder, name))
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name + ".bin"), "wb") as out:
            out.write(data)
    print(f"{len(SEEDS)} seeds written to {folder}")
