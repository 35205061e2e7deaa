#!/usr/bin/env python3
"""Builds the printer descriptions in this folder (run it here).

A description is 142 bytes; 16-bit numbers low byte first; byte strings are
sent to the printer as they stand:

  0  40  free text (a name for people; the program ignores it)
 40   2  printable width in dots          42  2  colour mode (1-4)
 44   2  dots per print-head pass         46  1  flags   47  1  unused
 48   2  vertical dots per inch           50  2  horizontal dots per inch
 52  16  pass prologue                    68  1  its length
 69  16  graphics command                 85  1  its length
 86   8  line-feed command                94  1  its length
 95   1  times the amount byte follows    96  1  line-feed units per inch
 97   8  position command (fixed part)   105  1  its length
106   1  position bytes after it         107  1  position units per inch
108  32  colour selects: yellow, magenta, cyan, black (8 bytes each)
140   1  length of each colour select    141  1  unused

Flags: 1 fixed paper advance per pass, 2 absolute head positioning,
4 two-byte numbers high byte first, 8 form feed after the picture.

The commands are the common ones of the printers of the time: ESC U 1
prints in one direction (dots of neighbouring passes line up), ESC * m n1 n2
sends n dot columns in graphics mode m (5: 72 dots per inch with one byte
per column; 39: 180 dots per inch with three bytes per column for 24 pins),
ESC J n moves the paper n/216 inch (9-pin) or n/180 inch (24-pin and the
ink-jet), ESC $ n1 n2 puts the head n/60 inch from the left margin, ESC r n
selects the ribbon colour (0 black, 1 magenta, 2 cyan, 4 yellow). The
ink-jet takes raster rows, ESC g d nnn followed by a space and nnn bytes;
the program writes that command itself.
"""

import struct

ESC = 27

PRINTERS = {
    # An 8-pin black printer: 72 x 72 dots per inch, 24/216 inch per pass,
    # the left margin sent as blank columns.
    "dot9.lpt": dict(
        text="8-pin dot matrix, black, 72 x 72 dpi",
        width=576, mode=1, dots=8, flags=8, vdpi=72, hdpi=72,
        prologue=[ESC, ord("U"), 1], graphics=[ESC, ord("*"), 5],
        lf=[ESC, ord("J")], lf_reps=1, lf_per_inch=216,
        pos=[], pos_bytes=0, pos_per_inch=72,
        colours=[[], [], [], []]),
    # A 24-pin black printer: 180 x 180 dots per inch, 24/180 inch per
    # pass, the head positioned in 1/60 inch.
    "dot24.lpt": dict(
        text="24-pin dot matrix, black, 180 x 180 dpi",
        width=1440, mode=1, dots=24, flags=2 | 8, vdpi=180, hdpi=180,
        prologue=[ESC, ord("U"), 1], graphics=[ESC, ord("*"), 39],
        lf=[ESC, ord("J")], lf_reps=1, lf_per_inch=180,
        pos=[ESC, ord("$")], pos_bytes=2, pos_per_inch=60,
        colours=[[], [], [], []]),
    # An 8-pin printer with a four-colour ribbon: four passes over each
    # line (yellow, magenta, cyan, black), a fixed ESC J 24 per pass.
    "colour9.lpt": dict(
        text="8-pin dot matrix, colour ribbon, 72 dpi",
        width=576, mode=3, dots=8, flags=1 | 2 | 8, vdpi=72, hdpi=72,
        prologue=[ESC, ord("U"), 1], graphics=[ESC, ord("*"), 5],
        lf=[ESC, ord("J"), 24], lf_reps=0, lf_per_inch=72,
        pos=[ESC, ord("$")], pos_bytes=2, pos_per_inch=60,
        colours=[[ESC, ord("r"), 4], [ESC, ord("r"), 1], [ESC, ord("r"), 2], [ESC, ord("r"), 0]]),
    # A colour ink-jet taking raster rows, four rows of each ink a band,
    # 180 x 180 dots per inch.
    "inkjet.lpt": dict(
        text="Colour ink-jet, raster rows, 180 dpi",
        width=1440, mode=4, dots=4, flags=8, vdpi=180, hdpi=180,
        prologue=[], graphics=[],
        lf=[ESC, ord("J")], lf_reps=1, lf_per_inch=180,
        pos=[], pos_bytes=0, pos_per_inch=180,
        colours=[[], [], [], []]),
}


def field(data, size):
    assert len(data) <= size, data
    return bytes(data) + bytes(size - len(data))


def build(p):
    colour_len = max(len(c) for c in p["colours"])
    assert all(len(c) == colour_len for c in p["colours"])
    out = field(p["text"].encode("ascii"), 40)
    out += struct.pack("<HHHBBHH", p["width"], p["mode"], p["dots"], p["flags"], 0, p["vdpi"], p["hdpi"])
    out += field(p["prologue"], 16) + bytes([len(p["prologue"])])
    out += field(p["graphics"], 16) + bytes([len(p["graphics"])])
    out += field(p["lf"], 8) + bytes([len(p["lf"]), p["lf_reps"], p["lf_per_inch"]])
    out += field(p["pos"], 8) + bytes([len(p["pos"]), p["pos_bytes"], p["pos_per_inch"]])
    out += b"".join(field(c, 8) for c in p["colours"]) + bytes([colour_len, 0])
    assert len(out) == 142
    return out


if __name__ == "__main__":
    for name, p in PRINTERS.items():
        with open(name, "wb") as f:
            f.write(build(p))
