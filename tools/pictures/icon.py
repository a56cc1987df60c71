#!/usr/bin/python3
# icon.py -- writes the desktop icon, desktop/icons/<n>x<n>/apps/pagoda.png at
# 48, 64, 128 and 256 pixels: a stack of three tiles of the classic set with
# the red dragon on top, painted as the game paints a lone stack. The 64 pixel
# picture also goes to data/icon.pcx, the icon the game gives its window:
# 8 bits, colour index 0 the clear background.
#
#   /usr/bin/python3 tools/pictures/icon.py
#
# The 64 pixel icon is the stack as the game shows it, from the shipped
# data/tiles0.pcx, so run this again after make.py has changed that file; 48
# is that one made smaller. 128 and 256 are drawn again at twice and four
# times the size, faces, edges and shadows alike, as finely as the game
# size is, not enlarged from it. Output depends only on the tile set, this
# code, Pillow and the Noto CJK fonts: the same bytes at every run.

import os
import sys

sys.dont_write_bytecode = True

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faces  # noqa: E402
from board import shadows  # noqa: E402
import make   # noqa: E402
import pcx    # noqa: E402

TOPFACE = 31              # the red dragon: bold, red on ivory, clear at 48 pixels
LEVELS = 3
DARK = (48, 48, 48)       # tile edges, as the game draws them
INNER = (231, 227, 199)   # inner light strip
OUTER = (247, 243, 247)   # outer light strip

# Where the bottom tile's (px, py) stands on the 64 x 64 canvas. Each level up
# moves a tile 4 right and 4 up, so the stack covers x 5..58 and y 2..61.
ORIGIN = (11, 10)


def stack(cells, z=1):
    """The 64 z x 64 z RGBA picture: three tiles painted bottom level first,
    each pass stamping the shadows of the tiles at that level or above and
    the tiles' bodies clearing them, the marked pixels darkened to three
    quarters at the end. Shadows fall only on the tiles: the background is
    clear. Every length of the game's tile is z times longer; cells holds
    the faces by number, 40 z x 46 z."""
    n = 64 * z
    im = Image.new('RGBA', (n, n), (0, 0, 0, 0))
    pix = im.load()
    marked = set()

    def rect(x, y, w, h, colour=None):
        for yy in range(y * z, (y + h) * z):
            for xx in range(x * z, (x + w) * z):
                if 0 <= xx < n and 0 <= yy < n:
                    marked.discard((xx, yy))
                    if colour is not None:
                        pix[xx, yy] = colour + (255,)

    places = [(ORIGIN[0] + 4 * level, ORIGIN[1] - 4 * level) for level in range(LEVELS)]
    for level in range(LEVELS):
        for above in range(level, LEVELS):
            d = 8 * (above - level)
            px, py = places[above]
            for x, y, w, h in shadows(px + d, py - d):
                marked.update((xx, yy) for yy in range(y * z, (y + h) * z)
                              for xx in range(x * z, (x + w) * z))
        px, py = places[level]
        rect(px - 4, py + 2, 2, 48, INNER)
        rect(px - 6, py + 4, 2, 48, OUTER)
        rect(px + 38, py + 2, 2, 48, DARK)
        rect(px - 2, py, 42, 2, DARK)
        rect(px - 2, py + 48, 40, 2, INNER)
        rect(px - 4, py + 50, 40, 2, OUTER)
        face = TOPFACE if level == LEVELS - 1 else level
        im.paste(cells[face].convert('RGBA'), ((px - 2) * z, (py + 2) * z))
        rect(px - 2, py + 2, 40, 46)
    for x, y in marked:
        if 0 <= x < n and 0 <= y < n:
            r, g, b, a = pix[x, y]
            if a:
                pix[x, y] = ((3 * r) >> 2, (3 * g) >> 2, (3 * b) >> 2, a)
    return im


def writewindowicon(path, icon):
    """The icon as an 8-bit PCX: index 0 where it is clear, its few colours
    (the tile set's, some darkened) after it in a fixed order."""
    colours = sorted(set(p[:3] for p in icon.getdata() if p[3]))
    assert len(colours) < 256 and all(p[3] in (0, 255) for p in icon.getdata())
    index = {c: k + 1 for k, c in enumerate(colours)}
    pixels = bytes(index[p[:3]] if p[3] else 0 for p in icon.getdata())
    pcx.write8(path, icon.width, icon.height, pixels, [(0, 0, 0)] + colours)


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    w, h, image, pal = pcx.read(os.path.join(top, 'data', 'tiles0.pcx'))
    sheet = Image.frombytes('P', (w, h), image)
    sheet.putpalette([v for rgb in pal for v in rgb])
    sheet = sheet.convert('RGB')
    cells = [sheet.crop(((f % 9) * 42, (f // 9) * 48, (f % 9) * 42 + 40, (f // 9) * 48 + 46))
             for f in range(44)]
    icon = stack(cells)
    drawn = {z: stack({f: make.snap565(faces.drawface(make.CLASSIC, f, z)) for f in (0, 1, TOPFACE)}, z)
             for z in (2, 4)}
    writewindowicon(os.path.join(top, 'data', 'icon.pcx'), icon)
    sizes = {48: icon.resize((48, 48), Image.LANCZOS),
             64: icon,
             128: drawn[2],
             256: drawn[4]}
    for n, picture in sizes.items():
        folder = os.path.join(top, 'desktop', 'icons', '%dx%d' % (n, n), 'apps')
        os.makedirs(folder, exist_ok=True)
        picture.save(os.path.join(folder, 'pagoda.png'), optimize=True)


if __name__ == '__main__':
    main()
