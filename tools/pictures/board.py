# board.py -- the board as the game lays it out, for the picture tools and the
# whole-program tests that need to know where tiles stand: the layout table,
# each tile's screen place, and the shadow shapes a tile casts. The screen's
# size, the steps between places, the board's corner, a face's size and the
# board's colour are read from the game's own headers, so they are written
# down once.
import os
import re


def _header(name):
    """The integer constants of one of the game's headers, by name."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', name)
    with open(path) as f:
        return {name: int(value) for name, value in re.findall(r'\b([A-Z][A-Z0-9_]*) = (-?\d+)\b', f.read())}


_GAME = {**_header(os.path.join('gfx', 'gfx.h')), **_header(os.path.join('game', 'game.h'))}
SCREENW, SCREENH = _GAME['SCREENW'], _GAME['SCREENH']  # the game's own screen
MAXWINDOWW, MAXWINDOWH = _GAME['MAXWINDOWW'], _GAME['MAXWINDOWH']  # the largest window it opens
GXSTEP, GYSTEP, LEVELSTEP = _GAME['GXSTEP'], _GAME['GYSTEP'], _GAME['LEVELSTEP']
BOARDX, BOARDY = _GAME['BOARDX'], _GAME['BOARDY']  # where the tile at gx 0, gy 0 on level 0 stands
FACEW, FACEH = _GAME['FACEW'], _GAME['FACEH']  # a face, and the box a click must fall in
# Face f's cell in a tile set picture: column f % CELLSPERROW, row f // CELLSPERROW.
CELLW, CELLH, CELLSPERROW = _GAME['CELLW'], _GAME['CELLH'], _GAME['CELLSPERROW']
NUMFACES = _GAME['NUMFACES']
# The smallest tile set picture that holds every face cell, as the game reckons it.
TILESETW = (CELLSPERROW - 1) * CELLW + FACEW
TILESETH = (NUMFACES - 1) // CELLSPERROW * CELLH + FACEH
BOARDCOLOUR = (_GAME['BGRED'], _GAME['BGGREEN'], _GAME['BGBLUE'])  # under the tiles before any background picture

LAYOUT = [  # (gy, [(gx, n), ...]) as the game's table; n < 0 one tile on level ~n
    (0, [(2, 1), (4, 1), (6, 1), (8, 1), (10, 1), (12, 1), (14, 1), (16, 1), (18, 1), (20, 1), (22, 1), (24, 1)]),
    (2, [(6, 1), (8, 2), (10, 2), (12, 2), (14, 2), (16, 2), (18, 2), (20, 1)]),
    (4, [(4, 1), (6, 1), (8, 2), (10, 3), (12, 3), (14, 3), (16, 3), (18, 2), (20, 1), (22, 1)]),
    (6, [(2, 1), (4, 1), (6, 1), (8, 2), (10, 3), (12, 4), (14, 4), (16, 3), (18, 2), (20, 1), (22, 1), (24, 1)]),
    (7, [(0, 1), (26, 1), (28, 1), (13, -5)]),
    (8, [(2, 1), (4, 1), (6, 1), (8, 2), (10, 3), (12, 4), (14, 4), (16, 3), (18, 2), (20, 1), (22, 1), (24, 1)]),
    (10, [(4, 1), (6, 1), (8, 2), (10, 3), (12, 3), (14, 3), (16, 3), (18, 2), (20, 1), (22, 1)]),
    (12, [(6, 1), (8, 2), (10, 2), (12, 2), (14, 2), (16, 2), (18, 2), (20, 1)]),
    (14, [(2, 1), (4, 1), (6, 1), (8, 1), (10, 1), (12, 1), (14, 1), (16, 1), (18, 1), (20, 1), (22, 1), (24, 1)]),
]
# (gx, gy, level) of every tile, in the game's order of tiles
TILES = [(gx, gy, level) for gy, row in LAYOUT for gx, n in row
         for level in (range(n) if n > 0 else [-n - 1])]
assert len(TILES) == 144


def place(t):
    """A tile's (px, py), the reference point its edges and face hang from."""
    gx, gy, level = t
    return gx * GXSTEP + level * LEVELSTEP + BOARDX, gy * GYSTEP - level * LEVELSTEP + BOARDY


def shadows(sx, sy):
    """The shadow shapes of a tile open on every side, as (x, y, w, h)."""
    top = [(6, -8, 40), (4, -7, 43), (2, -6, 43), (1, -5, 43),
           (0, -4, 43), (-1, -3, 43), (-2, -2, 43), (-3, -1, 43)]
    rects = [(sx + x, sy + y, w, 1) for x, y, w in top]
    rects.append((sx + 46, sy - 6, 2, 23))
    rects += [(sx + 45 - k, sy - 6 + k, 1, 24) for k in range(6)]
    rects += [(sx + 47 - k, sy + 16 + k, 1, 24) for k in range(8)]
    rects.append((sx + 38, sy, 2, 2))
    return rects
