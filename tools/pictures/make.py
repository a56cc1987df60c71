#!/usr/bin/python3
# make.py -- writes every picture the game ships in data/: the tile sets
# tiles0..2.pcx and the background pictures bg0..3.pcx.
#
#   /usr/bin/python3 tools/pictures/make.py            writes data/
#   /usr/bin/python3 tools/pictures/make.py --sheets   also writes out/, the
#                                      contact sheets and the sets as played
#
# It writes into the source tree it lies in, from any working directory.
# The output depends only on this code, Pillow and the Noto CJK fonts: the
# same at every run.

import os
import sys

sys.dont_write_bytecode = True

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import backgrounds  # noqa: E402
import faces        # noqa: E402
import markfont     # noqa: E402
import pcx          # noqa: E402
from board import BOARDCOLOUR, TILESETH, TILESETW  # noqa: E402  the board's own colour, a tile set's least size

DARK = (48, 48, 48)       # tile edges
INNER = (231, 227, 199)   # inner light strip
OUTER = (247, 243, 247)   # outer light strip

# Classic inks: the red, green and blue of the old sets, deep enough to
# stand 4.5 to 1 or more against the ground, and so to keep their colour
# after the highlight lightens the ground around them.
#
# The ground is a warm tan rather than a pale ivory, on purpose: the
# highlight moves each part of a pixel above 128 halfway to 255, so the paler
# the ground, the less a selected face changes, and blue changes most. At
# 231, 203, 148 (on the 5-6-5 grid) a selected face goes to 247, 231, 206, a
# colour difference of 19 or more, plainly lighter and whiter than its
# neighbours, and the ground stays between the olive board and the light
# side strips.
GROUND = (231, 203, 148)
CLASSIC = {
    'ivory': GROUND,
    'font': 'serif',
    'dots': 'ring',
    'dotinks': {'r': (165, 16, 24), 'g': (0, 96, 40), 'b': (28, 58, 150)},
    'bamboo': 'stick',
    'bambooinks': {'r': (165, 16, 24), 'g': (0, 96, 40), 'b': (28, 58, 150)},
    'stickw': 4.8,
    'numbox': (3.5, 1.5, 36.5, 20), 'numink': (16, 20, 70),
    'wanbox': (5, 21, 35, 44.5), 'wanink': (165, 16, 24),
    'windbox': (4, 4, 36, 42), 'windink': (22, 24, 40),
    'redink': (165, 16, 24), 'greenink': (0, 96, 40), 'frameink': (28, 58, 150),
    # Flowers in deep pink, violet and amber, the bamboo in sepia; seasons
    # in teal. No suit uses any of these, and the two groups share none.
    'flowercol': {'wood': (82, 48, 16), 'plum': (150, 20, 90), 'leaf': (0, 96, 40),
                  'orchid': (90, 20, 130), 'mum': (123, 56, 16), 'mumheart': (60, 28, 8),
                  'cane': (104, 60, 20), 'frame': (0, 96, 40)},
    'seasoncol': {'leaf': (0, 96, 40), 'sun': (140, 44, 0), 'maple': (150, 30, 10),
                  'snow': (28, 58, 150), 'char': (0, 80, 96), 'frame': (0, 80, 96)},
}

# The classic faces squeezed into the lower part of the cell, to leave the
# top right corner to an index mark that needs no reading of Chinese. The
# mark is in black, which nothing else on the set uses.
# The seasons' character, smaller there, is drawn heavier to keep its teal.
INDEXED = dict(CLASSIC, box=(1, 9, 39, 46), marks=True, markink=(0, 0, 0), seasonheavier=0.25)

# High contrast: one dark ink per suit, told apart by shape (coins, notched
# bars, characters) and by lightness, never by red against green alone.
# The ground is the classic one; every ink is deep enough to stand at least
# 7 to 1 against it.
CONTRAST = {
    'ivory': GROUND,
    'font': 'sans',
    'dots': 'solid',
    'dotinks': {'r': (10, 22, 92), 'g': (10, 22, 92), 'b': (10, 22, 92)},
    'bamboo': 'bar',
    'bambooinks': {'r': (0, 64, 30), 'g': (0, 64, 30), 'b': (0, 64, 30)},
    'stickw': 5.0,
    'weight': 1.2,
    'dotscale': 0.9,
    'numbox': (5, 2, 35, 19), 'numink': (0, 0, 0),
    'wanbox': (4, 20, 36, 44.5), 'wanink': (115, 0, 0),
    'windbox': (5, 5, 35, 41), 'windink': (0, 0, 0),
    'redink': (115, 0, 0), 'greenink': (0, 64, 30), 'frameink': (10, 22, 92),
    'flowercol': {'wood': (60, 36, 20), 'plum': (107, 0, 66), 'leaf': (0, 64, 30),
                  'orchid': (66, 8, 107), 'mum': (99, 40, 0), 'mumheart': (0, 0, 0),
                  'cane': (82, 48, 16), 'frame': (0, 64, 30)},
    'seasoncol': {'leaf': (0, 64, 30), 'sun': (107, 28, 0), 'maple': (115, 0, 0),
                  'snow': (10, 22, 92), 'char': (0, 62, 80), 'frame': (0, 62, 80)},
}

SETS = [('tiles0', CLASSIC), ('tiles1', INDEXED), ('tiles2', CONTRAST)]


def to565(c):
    """A colour as the 16-bit screen holds it, widened back to 8 bits."""
    r, g, b = c[0] >> 3, c[1] >> 2, c[2] >> 3
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def snap565(im):
    lut = []
    for bits in (5, 6, 5):
        lut += [((v >> (8 - bits)) << (8 - bits)) | ((v >> (8 - bits)) >> (2 * bits - 8))
                for v in range(256)]
    return im.point(lut)


def indexed(im):
    """An RGB picture as 256 colour indexes and their palette. Colours are
    first put on the screen's 5-6-5 grid, so that what the game shows is
    what the file holds; a picture of more colours than 256 is reduced by
    median cut, without dithering, which would speckle flat faces."""
    im = snap565(im.convert('RGB'))
    colours = im.getcolors(256)
    if colours is None:
        q = im.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        pal = q.getpalette()[:768]
        pal = [to565(tuple(pal[3 * k:3 * k + 3])) for k in range(256)]
        return q.tobytes(), pal
    # Most used colour first, ties by colour, so the order never wanders.
    colours.sort(key=lambda nc: (-nc[0], nc[1]))
    pal = [c for _, c in colours]
    index = {c: k for k, c in enumerate(pal)}
    data = bytes(index[p] for p in im.getdata())
    return data, pal


# What the game refuses to load: a picture without pixels or wider or higher
# than a PCX header can say, one of more than 64 Mi pixels, and a tile set
# smaller than its 44 face cells of 40 x 46, 9 to a row, 42 x 48 apart.
CELLW, CELLH = 40, 46
MAXSIDE = 65536
MAXPIXELS = 64 << 20
DEALT = list(range(34)) + list(range(36, 44))


def refuse(name, why):
    """Stop before anything is written, saying why."""
    sys.exit('make.py: not writing %s: %s' % (name, why))


def checkpicture(name, width, height):
    if not (1 <= width <= MAXSIDE and 1 <= height <= MAXSIDE):
        refuse(name, '%d x %d pixels is a size the game cannot load' % (width, height))
    if width * height > MAXPIXELS:
        refuse(name, '%d x %d pixels is more than the game holds' % (width, height))


def checktileset(name, sheet, cells):
    """A tile set the game loads and plays with: big enough for every cell,
    every cell the size of a face, every dealt face its own picture."""
    checkpicture(name, sheet.width, sheet.height)
    if sheet.width < TILESETW or sheet.height < TILESETH:
        refuse(name, '%d x %d is smaller than the %d x %d the game reads faces from'
               % (sheet.width, sheet.height, TILESETW, TILESETH))
    seen = {}
    for f, face in enumerate(cells):
        if face.size != (CELLW, CELLH):
            refuse(name, 'face %d is %d x %d, not %d x %d' % ((f,) + face.size + (CELLW, CELLH)))
        if f in DEALT:
            key = face.tobytes()
            if key in seen:
                refuse(name, 'faces %d and %d are the same picture' % (seen[key], f))
            seen[key] = f


def tilesheet(name, style):
    """The whole tile set picture: 44 faces, 9 to a row, 42 x 48 apart."""
    cells = [faces.drawface(style, f) for f in range(44)]
    sheet = Image.new('RGB', (TILESETW, TILESETH), BOARDCOLOUR)
    checktileset(name, sheet, cells)
    for f, face in enumerate(cells):
        sheet.paste(face, ((f % 9) * 42, (f // 9) * 48))
    return sheet


def template():
    """A blank tile set to paint over: every cell clear ivory with its face
    number at the top left, the cells of faces 34 and 35 grey (never shown),
    the gaps between cells in the board's olive."""
    sheet = Image.new('RGB', (TILESETW, TILESETH), BOARDCOLOUR)
    p = sheet.load()
    for f in range(44):
        x0, y0 = (f % 9) * 42, (f // 9) * 48
        fill = (200, 200, 200) if f in (34, 35) else GROUND
        for y in range(46):
            for x in range(40):
                p[x0 + x, y0 + y] = fill
        for i, ch in enumerate(str(f)):
            for y, row in enumerate(markfont.MARKFONT[ch]):
                for x, c in enumerate(row):
                    if c == '#':
                        p[x0 + 2 + 6 * i + x, y0 + 2 + y] = (120, 120, 120)
    return sheet


def save8(path, im):
    checkpicture(os.path.basename(path), im.width, im.height)
    data, pal = indexed(im)
    pcx.write8(path, im.width, im.height, data, pal)
    check(path, im.width, im.height, data, pal)


def check(path, width, height, data, pal):
    """Read the file back as the game does: same size, same index at every
    pixel, same colour at every palette entry (the unused ones black)."""
    w, h, back, backpal = pcx.read(path)
    assert (w, h) == (width, height), path
    assert back == bytes(data), path
    assert backpal[:len(pal)] == [tuple(c) for c in pal], path


def lighten(face):
    """The selection highlight as the game's table does it, on a face already
    at 5-6-5: a pixel whose red, green and blue are all above 128 has each
    part moved halfway to 255, (c + 255) >> 1, and put back on the 5-6-5
    grid; any darker pixel stays as it is."""
    out = snap565(face)
    p = out.load()
    for y in range(out.height):
        for x in range(out.width):
            c = p[x, y]
            if min(c) > 128:
                p[x, y] = to565(tuple((v + 255) >> 1 for v in c))
    return out


def tilebody(im, px, py, face, openleft, openbottom):
    """One tile as the painter draws it at (px, py): the light strips of an
    open left side, the dark right and top edges, the light strips of an
    open bottom or else the dark bottom edge, then the 40 x 46 face."""
    p = im.load()

    def fill(x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                p[xx, yy] = c

    if openleft:
        fill(px - 4, py + 2, 2, 48, INNER)
        fill(px - 6, py + 4, 2, 48, OUTER)
    fill(px + 38, py + 2, 2, 48, DARK)
    fill(px - 2, py, 42, 2, DARK)
    if openbottom:
        fill(px - 2, py + 48, 40, 2, INNER)
        fill(px - 4, py + 50, 40, 2, OUTER)
    else:
        fill(px - 2, py + 48, 42, 2, DARK)
    im.paste(face, (px - 2, py + 2))


def played(sheet):
    """A set as the game shows it, on the board's olive, all at 5-6-5. Above,
    every face on its own tile with both sides open, the fifth column
    selected. Below, two rows of tiles side by side as they lie on the board,
    only the outer sides open, the middle tile of each row selected: the
    selection must show at a glance against its neighbours."""
    cols, rows = 9, 5
    im = Image.new('RGB', (cols * 46 + 16, rows * 54 + 14 + 2 * 48 + 12), BOARDCOLOUR)

    def face(f):
        return snap565(sheet.crop(((f % 9) * 42, (f // 9) * 48,
                                   (f % 9) * 42 + 40, (f // 9) * 48 + 46)))

    for f in range(44):
        pic = face(f)
        if f % 9 == 4:
            pic = lighten(pic)
        tilebody(im, 8 + (f % 9) * 46, 2 + (f // 9) * 54, pic, True, True)
    # The block: tiles 42 apart across and 48 down, as on the board, so
    # that only a dark edge lies between two neighbours.
    block = [[0, 9, 18, 27, 31, 36, 40, 22, 13], [4, 14, 24, 29, 32, 38, 42, 6, 16]]
    top = rows * 54 + 14
    for r, row in enumerate(block):
        for c, f in enumerate(row):
            pic = face(f)
            if c == 4:
                pic = lighten(pic)
            tilebody(im, 8 + 42 * c + 4, top + 48 * r, pic, c == 0, r == 1)
    return snap565(im)


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    data = os.path.join(top, 'data')
    os.makedirs(data, exist_ok=True)
    sheets = '--sheets' in sys.argv[1:]
    out = os.path.join(top, 'out')
    if sheets:
        os.makedirs(out, exist_ok=True)
    for name, style in SETS:
        sheet = tilesheet(name + '.pcx', style)
        save8(os.path.join(data, name + '.pcx'), sheet)
        if sheets:
            big = snap565(sheet).resize((sheet.width * 3, sheet.height * 3), Image.NEAREST)
            big.save(os.path.join(out, name + '-sheet.png'))
            played(sheet).save(os.path.join(out, name + '-played.png'))
    if sheets:
        template().save(os.path.join(out, 'template.png'))
    for k, (kind, im) in enumerate(backgrounds.all()):
        path = os.path.join(data, 'bg%d.pcx' % k)
        if kind == 'planar':
            pix, pal = im
            checkpicture(os.path.basename(path), pal['w'], pal['h'])
            if len(pal['colours']) > 16:
                refuse(os.path.basename(path), '%d colours, and a planar picture holds 16'
                       % len(pal['colours']))
            pcx.writeplanar(path, pal['w'], pal['h'], pix, pal['colours'])
            check(path, pal['w'], pal['h'], pix, pal['colours'])
        else:
            save8(path, im)
        if sheets:
            w, h, back, pal = pcx.read(path)
            view = Image.new('RGB', (640, 400))
            pic = Image.new('RGB', (w, h))
            pic.putdata([pal[i] for i in back])
            for y in range(0, 400, h):
                for x in range(0, 640, w):
                    view.paste(pic, (x, y))
            snap565(view).save(os.path.join(out, 'bg%d-played.png' % k))


if __name__ == '__main__':
    main()
