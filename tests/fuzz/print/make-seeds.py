#!/usr/bin/env python3
"""Writes the seed inputs of the printing fuzz target into seeds/ (run it
here). The layout of an input is in print_fuzz.h: a 32-byte header, then
the description file."""

import os

PRINTERS = os.path.join(os.path.dirname(__file__), "..", "..", "..", "data", "printer")


def desc(name):
    with open(os.path.join(PRINTERS, name), "rb") as f:
        return f.read()


def header(op=1, colour=False, flags=0, units=0, qzlpt=False, width=128, height=128, top=0, bottom=0, left=0,
           mode=2, paper=0, key=0, region=(0, 0, 4, 4), logical=(4, 4), seed=1, colours=range(16)):
    h = bytes([op | (2 if colour else 0) | (flags << 2) | (units << 4) | (0x80 if qzlpt else 0),
               width, height, top, bottom, left & 0xFF, mode, paper, key,
               region[0] & 0xFF, region[1] & 0xFF, region[2], region[3], logical[0], logical[1], seed])
    return h + bytes(colours)


def changed(name, offset, value):
    d = bytearray(desc(name))
    d[offset] = value
    return bytes(d)


SEEDS = {
    "dot9-dots": header() + desc("dot9.lpt"),
    "dot24-landscape-centred": header(flags=3, height=240) + desc("dot24.lpt"),
    "colour9-colour": header(colour=True, mode=1) + desc("colour9.lpt"),
    "inkjet-colour": header(colour=True, top=9, bottom=3) + desc("inkjet.lpt"),
    # Print's request: 8 inches wide, a quarter inch in; the paper runs out.
    "dot9-print-request": header(units=1, width=64, height=0, left=1, paper=200, region=(0, 0, 80, 50),
                                 logical=(80, 50)) + desc("dot9.lpt"),
    "inkjet-prepare": header(op=0, units=1, flags=2, width=64, height=0, region=(0, 0, 80, 50),
                             logical=(80, 50)) + desc("inkjet.lpt"),
    "hercules-centimetres": header(units=2, width=80, height=40, mode=3, region=(0, 0, 180, 87)) + desc("dot24.lpt"),
    "qzlpt": header(qzlpt=True) + desc("dot24.lpt"),
    "escape": header(colour=True, key=1) + desc("colour9.lpt"),
    "other-key": header(key=3) + desc("dot9.lpt"),
    "dots-per-pass-12": header() + changed("dot9.lpt", 44, 12),
    "no-dpi": header(units=1, width=64) + changed("dot24.lpt", 50, 0),
    "short-file": header() + desc("dot9.lpt")[:100],
    "region-outside": header(region=(200, 250, 40, 40)) + desc("dot9.lpt"),
    "not-a-number": header(width=255, height=254) + desc("dot9.lpt"),
    "paper-side": header(op=0) + bytes([27, ord("*"), 39, 3, 0]) + bytes(range(9)) +
                  bytes([27, ord("J"), 200, 12, 27, ord("g"), ord("7"), ord("0"), ord("0"), ord("2"), 32, 255, 1,
                         27, ord("r"), 5, 27, ord("K"), 2, 0, 1, 2]),
}

if __name__ == "__main__":
    out = os.path.join(os.path.dirname(__file__), "seeds")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
