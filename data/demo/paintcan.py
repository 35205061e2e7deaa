#!/usr/bin/env python3
"""Writes paintcan.ks, the event script that paints the demonstration
picture lores\\PAINTCAN.LBM and the brushes of brushes\\ with kalido itself
(run it here; `make demo` runs it and then the script).

The picture is a sunset over the sea in the Tandy 16-colour mode: a sky
graded through a colour range, a sun with rays drawn in symmetry, islands
with a palm, birds, a boat, a sea graded the other way with the sun's
glitter on it, and a paint can on the beach in the foreground with its
brush beside it, and the title. The script sets up
the palette first (the sky, metal, green and sea ranges), takes the menu bar
and the control panel off the screen, paints with the keys of the tools,
and saves the picture and four brushes through the file requester: the
brushes (a can, a palm, a bird and the title typed with the text tool) are
painted first on the black of the empty picture, saved, and loaded again
to be stamped into the scene.
"""

import sys

out = []
fg = 1  # the foreground colour at start


def emit(line):
    out.append(line)


def say(text):
    emit("# " + text)


def key(k):
    emit("key " + k)


def click(x, y):
    emit("click %d %d" % (x, y))


def drag(x0, y0, x1, y1, steps=8):
    emit("drag %d %d %d %d %d" % (x0, y0, x1, y1, steps))


def colour(c):
    """The foreground colour c, stepped to with [ and ]."""
    global fg
    while fg < c:
        key("]")
        fg += 1
    while fg > c:
        key("[")
        fg -= 1


def pen(size):
    """The single pixel (0) or a round pen of the size."""
    key(".")
    for _ in range(size):
        key("+")


# --- the fill-type requester: it stands at (120, 30)
FILL_SOLID, FILL_DOWN, FILL_ACROSS = (144, 55), (210, 80), (235, 80)


def fill(kind):
    key("F")
    click(*kind)
    click(238, 135)  # Accept


def rect(x0, y0, x1, y1):
    key("R")
    drag(x0, y0, x1, y1)


def disc(cx, cy, r):
    key("C")
    drag(cx, cy, cx + r, cy)


def oval(cx, cy, a, b):
    """A filled oval, upright: its size dragged from the centre (up for a
    negative b, where the centre is on the screen's last row), then a click
    where the drag ended keeps it unturned and paints it."""
    key("E")
    drag(cx, cy, cx + a, cy + b)
    click(cx + a, cy + b)


def line(x0, y0, x1, y1):
    key("v")
    drag(x0, y0, x1, y1, 2)


def stroke(points):
    """A freehand stroke through the points."""
    key("d")
    emit("move %d %d" % points[0])
    emit("press")
    for p in points[1:]:
        emit("move %d %d" % p)
    emit("release")


# --- the palette editor, at the top-left corner of the screen
def swatch(i):
    return (70, 21 + 5 * i)


BITS = {8: (48, 65), 4: (8, 65), 2: (21, 65), 1: (34, 65)}  # I, R, G, B
DEFAULT = list(range(16))
# Registers by colour number: IRGB codes (8 intensity, 4 red, 2 green, 1 blue).
PALETTE = [
    0,                       # black
    1, 9, 5, 13, 12, 14,     # sky: blue, light blue, magenta, pink, light red, yellow
    8, 7,                    # metal: dark and light grey
    6,                       # sand: brown
    2, 10,                   # land: green, light green
    11, 3,                   # sea: light cyan, cyan
    4,                       # paint: red
    15,                      # white
]
RANGES = [(1, 6), (7, 8), (10, 11), (12, 13)]


def palette():
    say("The palette: four ranges of colours to grade through")
    key("p")
    for i, (old, new) in enumerate(zip(DEFAULT, PALETTE)):
        if old == new:
            continue
        click(*swatch(i))
        for bit, at in BITS.items():
            if (old ^ new) & bit:
                click(*at)
    for n, (low, high) in enumerate(RANGES):
        click(10 + 20 * n, 130)  # the range's selector
        click(*swatch(low))
        click(10, 115)           # Range
        click(*swatch(high))
    click(80, 175)               # OK


# --- the file requester, at the top-left corner
def save(kind, name):
    key("F6")
    click(20 if kind == "brush" else 60, 55)
    click(30, 42)
    key("Delete")
    emit('type "%s"' % name)
    key("Enter")
    click(60, 73)  # Save
    key("F6")


def can():
    say("The paint can: bottom, side graded like metal, rim, paint")
    colour(7)
    oval(250, 188, 24, 6)
    fill(FILL_ACROSS)
    rect(226, 150, 274, 188)
    fill(FILL_SOLID)
    colour(8)
    oval(250, 150, 24, 6)
    colour(14)
    oval(250, 150, 20, 4)
    say("Paint running down the side")
    pen(2)
    for x, y in ((234, 162), (243, 170), (258, 158), (268, 166)):
        stroke([(x, 153), (x, y)])
    say("The handle")
    pen(0)
    colour(7)
    key("q")
    drag(226, 150, 274, 150)
    click(250, 120)


def palm():
    say("A palm: a bending trunk and drooping fronds")
    colour(9)
    pen(2)
    key("q")
    drag(30, 104, 44, 62)
    click(30, 80)
    colour(10)
    pen(1)
    for ex, ey, bx, by in ((14, 70, 28, 56), (22, 80, 30, 66), (72, 72, 60, 54), (66, 82, 60, 66),
                           (40, 48, 42, 52), (8, 62, 24, 52)):
        key("q")
        drag(44, 61, ex, ey)
        click(bx, by)
    pen(0)


def bird():
    say("A bird, dark against the glow")
    pen(0)
    colour(1)
    line(150, 47, 155, 50)
    line(155, 50, 160, 47)
    line(149, 46, 150, 47)
    line(160, 47, 161, 46)


def title():
    say("The title, typed with the text tool and doubled as a brush")
    key("t")
    click(10, 10)
    emit('type "kalido"')
    key("Esc")
    key("b")
    drag(10, 10, 57, 17)
    key("H")
    save("brush", "TITLE")


def brush(x0, y0, x1, y1, name):
    """The box picked up as the custom brush (black is its clear colour)
    and saved as a brush file."""
    key("b")
    drag(x0, y0, x1, y1)
    save("brush", name)


def load_brush(name):
    """The brush file loaded as the pen, for freehand: a click stamps it by
    its middle."""
    key("F6")
    click(20, 55)
    click(30, 42)
    key("Delete")
    emit('type "%s"' % name)
    key("Enter")
    click(20, 73)  # Load
    key("F6")
    key("d")


def stamp(name, points):
    load_brush(name)
    for x, y in points:
        click(x, y)


def main():
    emit("# The demonstration picture, painted by kalido itself (written by")
    emit("# paintcan.py; `make demo` runs it):")
    emit("#   kalido --headless --script paintcan.ks /t /m")
    emit("# run in a folder holding lores\\ and brushes\\ as drive C:.")
    say("The menu bar and the control panel off: the picture is the screen")
    key("F9")
    key("F10")
    palette()

    say("First the brushes, each painted on the black of the empty picture")
    can()
    brush(222, 118, 277, 195, "CAN")
    palm()
    brush(4, 46, 74, 105, "PALM")
    bird()
    brush(149, 45, 161, 50, "BIRD")
    pen(0)
    colour(15)
    title()
    pen(0)
    key("d")
    key("K")

    say("Sky, graded down through the sunset colours")
    colour(1)
    fill(FILL_DOWN)
    rect(0, 0, 319, 112)

    say("Rays: lines in six-fold symmetry about the middle of the picture,")
    say("where the sun will set")
    fill(FILL_SOLID)
    colour(6)
    key("/")
    for dx, dy in ((40, -4), (37, -15), (31, -24), (22, -32)):
        line(160 + dx * 3 // 4, 100 + dy * 3 // 4, 160 + dx * 3, 100 + dy * 3)
    key("/")

    say("Streaks of cloud against the glow, two rows each")
    colour(3)
    for x0, x1, y in ((70, 128, 80), (40, 84, 87), (196, 300, 74), (226, 282, 81), (104, 136, 91),
                      (250, 314, 90)):
        line(x0, y, x1, y)
        line(x0 + 6, y + 1, x1 - 9, y + 1)

    say("The sun")
    colour(6)
    disc(160, 100, 26)
    colour(15)
    disc(160, 100, 19)

    say("Islands on the horizon, lit from the right")
    colour(10)
    fill(FILL_ACROSS)
    oval(38, 112, 78, 24)
    oval(286, 112, 50, 11)

    say("The sea, graded from the light at the horizon")
    colour(12)
    fill(FILL_DOWN)
    rect(0, 112, 319, 199)
    fill(FILL_SOLID)

    say("The sun's glitter on the water")
    for y, half, c in ((115, 22, 15), (118, 18, 6), (122, 25, 6), (127, 14, 15),
                       (133, 20, 6), (140, 9, 15), (148, 15, 6), (158, 7, 6), (170, 11, 6)):
        colour(c)
        line(160 - half, y, 160 + half, y)

    say("A boat: a dark hull, the sail laid in lines")
    colour(0)
    line(66, 140, 92, 140)
    line(68, 141, 90, 141)
    line(71, 142, 87, 142)
    line(80, 118, 80, 139)
    colour(15)
    for y in range(120, 138):
        line(81, y, 81 + (y - 119) * 3 // 5, y)
    colour(8)
    for y in range(124, 138, 2):
        line(79 - (y - 123) // 3, y, 79, y)

    say("The beach, and sand blown over it")
    colour(9)
    oval(236, 199, 83, -30)
    colour(6)
    key("a")
    drag(160, 196, 319, 182, 30)
    drag(200, 199, 300, 176, 30)

    say("The brushes stamped into the scene: the palm on its island, birds,")
    say("the can on the beach, the title")
    stamp("PALM", [(39, 75)])
    stamp("BIRD", [(66, 64), (80, 57), (93, 68), (238, 52), (252, 60)])
    stamp("CAN", [(249, 156)])
    say("The title stamped in the brush's shape: a shadow, then white")
    load_brush("TITLE")
    key("F2")
    colour(3)
    click(61, 20)
    colour(15)
    click(60, 19)
    key("F1")
    pen(0)

    say("A pool of paint, and the brush: handle, ferrule, bristles dipped in red")
    colour(14)
    oval(214, 193, 14, 3)
    colour(6)
    pen(3)
    stroke([(176, 197), (206, 168)])
    colour(8)
    stroke([(207, 167), (212, 162)])
    colour(14)
    pen(4)
    stroke([(213, 161), (219, 155)])
    pen(0)

    say("The picture")
    save("picture", "PAINTCAN")


main()
sys.stdout.write("\n".join(out) + "\n")
