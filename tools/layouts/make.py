#!/usr/bin/python3
# make.py -- writes the layouts the game ships in data/layouts/, one file of
# the game's own text form (docs/layouts.md) each, from the shapes below.
#
#   /usr/bin/python3 tools/layouts/make.py          writes data/layouts/
#   /usr/bin/python3 tools/layouts/make.py --table  prints each layout's tiles,
#                                                   levels and size instead
#
# A shape is built from a few pieces (rows of tiles, rectangles, pyramids,
# stacks) in half-tile places: gx counts half-tile columns, gy half-tile
# rows, as the game does. Every layout is checked before it is written: an
# even count of 2 to 144, no two tiles in one cell, every tile above level 0
# resting on some tile, within the board's 36 x 36 cells and 7 levels.
# It writes into the source tree it lies in, from any working directory, and
# the output depends only on this code.

import os
import sys

MAXTILES, MAXCELLS, MAXLEVELS = 288, 36, 7
# The board deals up to 288, but past 144 the faces repeat and the aids'
# solver no longer decides a position in good time: shipped boards keep to
# one set of faces.
SHIPPEDMOST = 144


class Shape:
    def __init__(self):
        self.tiles = set()  # (gx, gy, level)

    def tile(self, gx, gy, level=0):
        self.tiles.add((gx, gy, level))

    def stack(self, gx, gy, height, bottom=0):
        for level in range(bottom, bottom + height):
            self.tile(gx, gy, level)

    def rect(self, gx, gy, cols, rows, level=0, height=1):
        # cols x rows tiles side by side, their top left tile at gx, gy.
        for r in range(rows):
            for c in range(cols):
                self.stack(gx + 2 * c, gy + 2 * r, height, level)

    def ring(self, gx, gy, cols, rows, level=0, height=1):
        # The outermost tiles of a cols x rows rectangle.
        for r in range(rows):
            for c in range(cols):
                if r in (0, rows - 1) or c in (0, cols - 1):
                    self.stack(gx + 2 * c, gy + 2 * r, height, level)

    def pyramid(self, gx, gy, cols, rows, levels, level=0):
        # Each level a rectangle one tile smaller on each side, centred on
        # the one below, so that its tiles stand on four.
        for k in range(levels):
            if cols - 2 * k < 1 or rows - 2 * k < 1:
                break
            self.rect(gx + 2 * k, gy + 2 * k, cols - 2 * k, rows - 2 * k, level + k)

    def roof(self, gx, gy, cols, rows, levels, level=0):
        # As pyramid, each level half a tile in from each side, so that
        # each tile stands across two below.
        for k in range(levels):
            if cols - k < 1 or rows - k < 1:
                break
            self.rect(gx + k, gy + k, cols - k, rows - k, level + k)


def settle(shape):
    # Moved so that the leftmost tile stands at column 0, the topmost at row 0.
    x0 = min(t[0] for t in shape.tiles)
    y0 = min(t[1] for t in shape.tiles)
    shape.tiles = {(gx - x0, gy - y0, level) for gx, gy, level in shape.tiles}
    return shape


def check(name, shape):
    tiles = shape.tiles
    n = len(tiles)
    assert 2 <= n <= min(MAXTILES, SHIPPEDMOST) and n % 2 == 0, f"{name}: {n} tiles"
    cells = {}
    for gx, gy, level in tiles:
        assert gx >= 0 and gy >= 0 and gx + 1 < MAXCELLS and gy + 1 < MAXCELLS, f"{name}: {gx},{gy} off the board"
        assert level < MAXLEVELS, f"{name}: level {level}"
        for dx in (0, 1):
            for dy in (0, 1):
                cell = (gx + dx, gy + dy, level)
                assert cell not in cells, f"{name}: two tiles in cell {cell}"
                cells[cell] = (gx, gy, level)
    # A tile stands on a tile below it, or is held up by a tile beside it
    # that does (a span of a bridge).
    held = {t for t in tiles if t[2] == 0}
    grown = True
    while grown:
        grown = False
        for gx, gy, level in tiles - held:
            near = [cells.get((gx + dx, gy + dy, level - 1)) for dx in (0, 1) for dy in (0, 1)]
            near += [cells.get((gx + dx, gy + dy, level)) for dx in (-1, 2) for dy in (0, 1)]
            if any(t in held for t in near if t):
                held.add((gx, gy, level))
                grown = True
    assert held == tiles, f"{name}: tiles standing on nothing: {sorted(tiles - held)[:4]}"


def levels(shape):
    return max(t[2] for t in shape.tiles) + 1


def size(shape):
    # Cells across and down.
    return max(t[0] for t in shape.tiles) + 2, max(t[1] for t in shape.tiles) + 2


def text(name, about, shape):
    # Each stack drawn in the picture of the level it stands from, its
    # height in its four cells.
    stacks = {}
    for gx, gy, level in sorted(shape.tiles, key=lambda t: t[2]):
        below = (gx, gy, level - 1)
        if below in shape.tiles:
            base = next(b for b in range(level, -1, -1) if (gx, gy, b - 1) not in shape.tiles)
            stacks[(gx, gy, base)] += 1
        else:
            stacks[(gx, gy, level)] = 1
    w, h = size(shape)
    out = ["pagoda-layout 1", f"name {name}", f"# {about}",
           f"# {len(shape.tiles)} tiles on {levels(shape)} levels, {w} x {h} half-tile cells."]
    for level in sorted({b for _, _, b in stacks}):
        grid = [["."] * w for _ in range(h)]
        for (gx, gy, base), height in stacks.items():
            if base == level:
                for dx in (0, 1):
                    for dy in (0, 1):
                        grid[gy + dy][gx + dx] = str(height)
        rows = ["".join(row).rstrip(".") or "." for row in grid]
        while rows[-1] == ".":
            rows.pop()
        out.append(f"level {level}")
        out.extend(rows)
    return "\n".join(out) + "\n"


# ---- the layouts ----

def fortress():
    s = Shape()
    s.ring(0, 0, 12, 8)                   # the outer wall and its walk
    s.ring(0, 0, 12, 8, 1)
    for gx, gy in ((0, 0), (22, 0), (0, 14), (22, 14)):
        s.stack(gx, gy, 1, 2)             # the four corner towers
    s.rect(4, 4, 8, 4)                    # the keep, each storey stepped in
    s.roof(4, 4, 8, 4, 3, 0)
    s.rect(9, 7, 3, 1, 3)
    return s


def bridges():
    s = Shape()
    for gx in (0, 12, 24):
        s.rect(gx, 0, 3, 8)               # three piers
        s.rect(gx + 1, 1, 2, 7, 1)
    for gy in (3, 9):                     # spans across the gaps
        s.rect(4, gy, 5, 1, 2)
        s.rect(16, gy, 5, 1, 2)
    return s


def spire():
    # A tower for a phone held upright: narrow and tall, each tier smaller.
    s = Shape()
    s.rect(0, 12, 7, 6)                   # the base
    s.roof(0, 12, 7, 6, 3)
    s.rect(2, 4, 5, 4)                    # the shaft
    s.roof(2, 4, 5, 4, 2)
    s.rect(4, 0, 3, 2)                    # the top
    s.roof(4, 0, 3, 2, 2)
    return s


def lantern():
    # Upright: a round lantern hung from a cap, with a tassel below.
    s = Shape()
    s.rect(5, 0, 3, 1)                    # the cap
    widths = (5, 7, 8, 8, 8, 7, 5)
    for r, cols in enumerate(widths):
        s.rect(8 - cols, 2 + 2 * r, cols, 1)
    for r, cols in enumerate(widths[1:-1]):
        s.rect(9 - cols, 4 + 2 * r, cols - 1, 1, 1)
    for r, cols in enumerate((5, 5, 5)):
        s.rect(10 - cols, 6 + 2 * r, cols - 1, 1, 2)
    s.rect(5, 16, 3, 1)                   # the foot and the tassel
    s.rect(7, 18, 1, 5)
    s.tile(5, 22)
    s.tile(9, 22)
    return s


def teacup():
    # Small and quick: a cup on its saucer.
    s = Shape()
    s.rect(0, 8, 9, 1)                    # the saucer
    s.rect(2, 0, 6, 4)                    # the cup
    s.rect(14, 2, 1, 2)                   # the handle
    s.roof(2, 0, 6, 4, 3)
    return s


def lilypads():
    # Small and quick: low pads on water.
    s = Shape()
    for gx, gy, cols, rows in ((0, 0, 3, 2), (10, 2, 3, 2), (18, 0, 3, 3), (2, 8, 4, 2), (14, 10, 3, 2)):
        s.rect(gx, gy, cols, rows)
        s.roof(gx, gy, cols, rows, 2)
    return s


def stairs():
    # Steps climbing to the right, each half a row higher and a storey up.
    s = Shape()
    for k in range(6):
        s.rect(5 * k, 10 - k, 2, 3, 0, k + 1)
    return s


def checkers():
    # Low and open: a floor of eight by eight, every other square of it
    # taken up a storey.
    s = Shape()
    s.rect(0, 0, 8, 8)
    for r in range(8):
        for c in range(8):
            if (r + c) % 2 == 0:
                s.tile(2 * c, 2 * r, 1)
    return s


def diamond():
    # A square on its point: rows widening and narrowing by one tile,
    # each half a tile in from the row below.
    s = Shape()
    for k in range(4):
        widths = [c - 2 * k for c in (1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1)]
        for r, cols in enumerate(widths):
            if cols > 0:
                s.rect(8 - cols, 2 * r, cols, 1, k)
    return s


def hive():
    # Cells of a honeycomb: columns of tiles, every other column half a
    # tile lower, and a smaller comb on the middle.
    s = Shape()
    for c in range(11):
        s.rect(2 * c, c % 2, 1, 6 - c % 2)
    for c in range(2, 9):
        s.rect(2 * c, 2 + c % 2, 1, 4 - c % 2, 1)
    for c in range(4, 8):
        s.rect(2 * c, 4 + c % 2, 1, 2 - c % 2, 2)
    return s


def mountain():
    # High and hard: a peak of seven levels, each narrower than the last.
    s = Shape()
    s.pyramid(0, 0, 10, 6, 3)
    s.rect(5, 5, 5, 1, 3)
    s.rect(6, 5, 4, 1, 4)
    s.rect(8, 5, 2, 1, 5)
    s.tile(9, 5, 6)
    return s


def crown():
    s = Shape()
    s.rect(0, 8, 13, 3)                   # the band
    for c in (0, 3, 6, 9, 12):            # five points rising from it, raised on the band
        s.rect(2 * c, 0, 1, 4)
        s.rect(2 * c, 8, 1, 3, 1)
    for c in (1, 4, 7, 10):               # jewels on the band
        s.tile(2 * c + 1, 10, 1)
    return s


def twins():
    # Two towers side by side with a walk between them.
    s = Shape()
    for gx in (0, 16):
        s.rect(gx, 0, 3, 6, 0, 2)
        s.roof(gx, 0, 3, 6, 3, 2)
    s.rect(6, 5, 5, 1)
    s.rect(8, 5, 3, 1, 1)
    return s


def ring():
    # A round wall: two rings of one tile's breadth, one longer, one
    # taller, overlapping into a wall with its corners cut.
    s = Shape()
    s.ring(0, 2, 14, 7)
    s.ring(2, 0, 12, 9, 0)
    return s


LAYOUTS = [
    ("fortress", "Fortress", "A walled castle: corner towers, an inner wall and a keep.", fortress),
    ("bridges", "Bridges", "Three piers and the spans between them.", bridges),
    ("spire", "Spire", "A tower for a phone held upright, narrowing as it climbs.", spire),
    ("lantern", "Lantern", "A lantern with its cap and tassel, for a phone held upright.", lantern),
    ("teacup", "Teacup", "A small, quick board: a cup on its saucer.", teacup),
    ("lily-pads", "Lily Pads", "A small, quick board of low pads on the water.", lilypads),
    ("stairs", "Stairs", "Steps climbing to the right, each a storey higher.", stairs),
    ("checkers", "Checkers", "An open board of single tiles, a second storey over the gaps.", checkers),
    ("diamond", "Diamond", "A square on its point.", diamond),
    ("hive", "Hive", "The cells of a honeycomb, every other column half a tile lower.", hive),
    ("mountain", "Mountain", "A high peak of seven levels, each narrower than the last.", mountain),
    ("crown", "Crown", "A crown of five points over a jewelled band.", crown),
    ("twin-towers", "Twin Towers", "Two towers with a walk between them.", twins),
    ("ring", "Ring", "A round wall with nothing in the middle.", ring),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    table = "--table" in sys.argv[1:]
    folder = os.path.join(root, "data", "layouts")
    os.makedirs(folder, exist_ok=True)
    for stem, name, about, build in LAYOUTS:
        shape = settle(build())
        check(name, shape)
        w, h = size(shape)
        if table:
            print(f"| {name} | {len(shape.tiles)} | {levels(shape)} | {w} x {h} |")
            continue
        with open(os.path.join(folder, stem + ".layout"), "w") as f:
            f.write(text(name, about, shape))


if __name__ == "__main__":
    main()
