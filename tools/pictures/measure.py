#!/usr/bin/python3
# measure.py -- reads the shipped pictures in data/ and prints, for each one,
# the figures that say whether a player can tell every face, group and state
# apart on the board, each against its goal. Exits 1 when a goal is missed,
# so the test suite fails on a picture that slipped back.
#
#   /usr/bin/python3 tools/pictures/measure.py [DATA]     DATA: default data/
#
# It reads the files with pcx.py, which decodes them as the game's loader
# does (make.py checks every file it writes against it), and works on the
# colours as the game's 16-bit screen holds them: 5-6-5, each part read back
# widened by repeating its top bits. It needs only Python, not Pillow.
#
# What is measured, and how:
# - selected ground: the face's ground is the colour most of its cell holds;
#   the highlight's table moves a pixel whose three parts all read back above
#   128 halfway to 255, (c + 255) >> 1, and puts it back on 5-6-5. The figure
#   is the CIE76 colour difference (CIE Lab, D65) between the two.
# - pixels changed: the share of a face's 40 x 46 pixels whose screen value
#   the highlight changes; the lowest face of the set.
# - ink contrast: an ink is a colour other than the ground that fills at least
#   one 3 x 3 block of a cell whole (the soft edge pixels between an ink and
#   the ground never do); its contrast with the ground as the WCAG ratio of
#   relative luminances (L1 + 0.05) / (L2 + 0.05).
# - look-alikes: for a face, its dominant colour is the hue family (CIE Lab
#   hue angle; "dark" below chroma 15) of the inks that most of its strong
#   pixels (contrast with the ground 2 : 1 or more) come from, inside a 4
#   pixel border, which leaves the frames out; thin strokes count as inks
#   when they fill a 2 x 2 block and are no blend of two other colours, and
#   a soft edge pixel counts with the ink on whose line from the ground it
#   lies nearest; its shape class is read off that family's pixels, grown by one
#   pixel so that petals and rays close up as the eye closes them: one round
#   solid blob is a "disc", several are "spots", mostly long thin pieces are
#   "bars", anything else is "strokes". Faces 0 to 33 are told apart by their
#   count and numeral, which this does not judge; every flower and season is
#   compared with every face outside its group, and no two may share both.
# - index marks (sets that carry them): each mark is read back off the cell
#   with the mark letters, and must be the face's own, differ from every
#   other face's, and stand where no neighbour's edge or shadow falls (the
#   number of board places where one can fall on a mark pixel, worked out
#   from the layout). The closest two letters in use are reported by the
#   pixels that tell them apart.
# - backgrounds: contrast of a pattern as its lightest luma over its darkest
#   (Rec. 601, on the gamma-encoded parts), the measure in which the shadow's
#   step, every part to three quarters, is 4 : 3 = 1.33; and how far the
#   means of its 16 x 16 blocks wander, which shows as blotches when a small
#   picture repeats. bg1's moon (its pixels of luma above 120) must lie clear
#   of every pixel a tile or its shadow can cover on the full board.

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcx       # noqa: E402
from board import TILES, TILESETH, TILESETW, place, shadows  # noqa: E402
from markfont import MARKFONT  # noqa: E402

CELLW, CELLH = 40, 46
DEALT = list(range(34)) + list(range(36, 44))


def group(face):
    return face if face < 34 else (36 if face < 40 else 40)


# ---------------------------------------------------------------- colour

def to565(c):
    r, g, b = c[0] >> 3, c[1] >> 2, c[2] >> 3
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def lighten(c):
    """The highlight's table on a colour already read back from 5-6-5."""
    if min(c) > 128:
        return to565(tuple((v + 255) >> 1 for v in c))
    return c


def linear(v):
    v /= 255
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def luminance(c):
    r, g, b = (linear(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def luma(c):
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]


def lab(c):
    r, g, b = (linear(v) for v in c)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def deltae(a, b):
    return math.dist(lab(a), lab(b))


FAMILIES = [(20, 'pink'), (48, 'red'), (80, 'orange'), (105, 'yellow'), (200, 'green'),
            (250, 'cyan'), (308, 'blue'), (345, 'violet'), (361, 'pink')]


def family(c):
    L, a, b = lab(c)
    if math.hypot(a, b) < 15:
        return 'dark'
    h = math.degrees(math.atan2(b, a)) % 360
    return next(name for top, name in FAMILIES if h < top)


# -------------------------------------------------------------- pictures

def picture(path):
    """(width, height, rows of colours as the screen shows them)."""
    w, h, image, pal = pcx.read(path)
    pal = [to565(c) for c in pal]
    return w, h, [[pal[image[y * w + x]] for x in range(w)] for y in range(h)]


def cell(rows, face):
    x0, y0 = (face % 9) * 42, (face // 9) * 48
    return [row[x0:x0 + CELLW] for row in rows[y0:y0 + CELLH]]


def ground(c):
    counts = {}
    for row in c:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    return max(counts, key=lambda p: (counts[p], p))


def blocks(c, bg, n):
    """The colours other than bg that fill at least one n x n block whole."""
    found = set()
    for y in range(CELLH - n + 1):
        for x in range(CELLW - n + 1):
            p = c[y][x]
            if p != bg and p not in found and all(c[y + dy][x + dx] == p for dy in range(n)
                                                  for dx in range(n)):
                found.add(p)
    return found


def between(p, a, b):
    """Whether p lies on the line from a to b, away from its ends: a soft
    edge pixel between two inks, or an ink and the ground."""
    d = [j - i for i, j in zip(a, b)]
    n = sum(e * e for e in d)
    if n == 0:
        return False
    t = sum((q - i) * e for q, i, e in zip(p, a, d)) / n
    return 0.05 < t < 0.95 and math.dist(p, [i + t * e for i, e in zip(a, d)]) < 8


def inks(c, bg):
    """The colours a face is drawn in: those that fill a 3 x 3 block whole."""
    return blocks(c, bg, 3)


def sources(c, bg):
    """The inks and the thin inks: colours filling a 2 x 2 block that are no
    blend of two others (a clear line drawn through an ink fills such blocks)."""
    seen = blocks(c, bg, 2)
    base = sorted(seen | {bg})
    return {p for p in seen if not any(between(p, a, b) for a in base for b in base
                                       if a != p and b != p and a < b)} | inks(c, bg)


def components(points):
    """8-connected pieces of a set of (x, y)."""
    left = set(points)
    out = []
    while left:
        stack = [left.pop()]
        piece = []
        while stack:
            x, y = stack.pop()
            piece.append((x, y))
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    q = (x + dx, y + dy)
                    if q in left:
                        left.remove(q)
                        stack.append(q)
        out.append(piece)
    return out


def shapeclass(points):
    grown = {(x + dx, y + dy) for x, y in points for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    pieces = [p for p in components(grown) if len(p) >= 6]
    if not pieces:
        return 'none'
    total = sum(len(p) for p in pieces)

    def measure(p):
        """(roundness, aspect): the piece's area over the circle about its
        centre that holds it, and its extent's long side over its short."""
        xs = [x for x, _ in p]
        ys = [y for _, y in p]
        cx, cy = sum(xs) / len(p), sum(ys) / len(p)
        r = max(math.hypot(x - cx, y - cy) for x, y in p) + 0.5
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        return len(p) / (math.pi * r * r), max(w, h) / min(w, h)

    shapes = [measure(p) for p in pieces]
    big = max(range(len(pieces)), key=lambda k: len(pieces[k]))
    if len(pieces[big]) >= 0.7 * total and shapes[big][0] >= 0.68:
        return 'disc'
    if len(pieces) > 1 and all(round_ >= 0.6 for round_, _ in shapes):
        return 'spots'
    if sum(len(p) for p, (_, aspect) in zip(pieces, shapes) if aspect >= 2.5) >= 0.6 * total:
        return 'bars'
    return 'strokes'


def look(c, bg):
    """(dominant colour family, shape class) of a face."""
    own = sorted(sources(c, bg))

    def source(p):
        # the ink a pixel comes from: the nearest of the lines from the
        # ground to each ink, so that a soft edge counts with its ink; a face
        # drawn in strokes too thin for any ink to show whole counts each
        # pixel as itself
        if not own:
            return p

        def off(ink):
            d = [i - g for i, g in zip(ink, bg)]
            t = sum((q - g) * e for q, g, e in zip(p, bg, d)) / max(1, sum(e * e for e in d))
            t = max(0.0, min(1.0, t))
            return math.dist(p, [g + t * e for g, e in zip(bg, d)])
        return min(own, key=off)

    byfamily = {}
    for y in range(4, CELLH - 4):
        for x in range(4, CELLW - 4):
            p = c[y][x]
            if p != bg and contrast(p, bg) >= 2:
                byfamily.setdefault(family(source(p)), []).append((x, y))
    if not byfamily:
        return 'none', 'none'
    dominant = max(byfamily, key=lambda f: (len(byfamily[f]), f))
    return dominant, shapeclass(byfamily[dominant])


# ----------------------------------------------------------- the board

def body(px, py):
    return (px - 6, py, 46, 52)  # the light strips of open sides included


def boardmask():
    """Every screen pixel a tile or its shadow can cover on some board."""
    mask = set()
    for t in TILES:
        px, py = place(t)
        rects = [body(px, py)]
        for d in range(0, 8 * t[2] + 1, 8):
            rects += shadows(px + d, py - d)
        for x, y, w, h in rects:
            mask.update((xx, yy) for yy in range(y, y + h) for xx in range(x, x + w))
    return mask


def markrisk():
    """For each face pixel, the number of board places where a tile the face
    does not lie under (so the face can still be free and clicked) draws its
    edge over it or casts its shadow on it."""
    risk = [[0] * CELLW for _ in range(CELLH)]

    def cells(t):
        return {(t[0] + a, t[1] + b) for a in (0, 1) for b in (0, 1)}

    for i, ti in enumerate(TILES):
        fx, fy = place(ti)
        fx, fy = fx - 2, fy + 2
        for j, tj in enumerate(TILES):
            if tj[2] < ti[2] or (tj[2] == ti[2] and j <= i):
                continue
            if tj[2] > ti[2] and cells(ti) & cells(tj):
                continue
            px, py = place(tj)
            rects = [body(px, py)] if tj[2] > ti[2] else [(px - 2, py, 42, 50)]
            for p in range(ti[2] + 1, tj[2] + 1):
                d = 8 * (tj[2] - p)
                rects += shadows(px + d, py - d)
            for x, y, w, h in rects:
                for yy in range(max(y, fy), min(y + h, fy + CELLH)):
                    for xx in range(max(x, fx), min(x + w, fx + CELLW)):
                        risk[yy - fy][xx - fx] += 1
    return risk


# --------------------------------------------------------------- marks

def expectedmark(face):
    if face < 27:
        return str(face % 9 + 1)
    return ['E', 'S', 'W', 'N', 'Rd', 'Gr', 'Wh', None, None,
            'F1', 'F2', 'F3', 'F4', 'S1', 'S2', 'S3', 'S4'][face - 27]


def glyphbits(ch):
    return {(x, y) for y, row in enumerate(MARKFONT[ch]) for x, v in enumerate(row) if v == '#'}


def readmark(c, ink):
    """The mark letters in a cell: its pixels of exactly the mark ink, read
    as 5 x 7 letters 6 apart from the top left of their extent. None when the
    ink does not spell letters of the mark font cleanly."""
    pts = {(x, y) for y in range(CELLH) for x in range(CELLW) if c[y][x] == ink}
    if not pts:
        return None, pts
    x0 = min(x for x, _ in pts)
    y0 = min(y for _, y in pts)
    x1 = max(x for x, _ in pts)
    # the first letter's ink may start a column or two into its box (the 1 does)
    for start in (x0, x0 - 1, x0 - 2):
        text = ''
        for k in range((x1 - start) // 6 + 1):
            got = {(x - start - 6 * k, y - y0) for x, y in pts if 0 <= x - start - 6 * k < 6}
            match = [ch for ch in MARKFONT if glyphbits(ch) == got]
            if len(match) != 1:
                break
            text += match[0]
        else:
            return text, pts
    return None, pts


def lettergap(letters):
    """The two letters in use told apart by the fewest pixels."""
    best = None
    for a in letters:
        for b in letters:
            if a < b:
                d = len(glyphbits(a) ^ glyphbits(b))
                if best is None or d < best[0]:
                    best = (d, a, b)
    return best


# ---------------------------------------------------------------- report

rows = []
failed = []


def report(what, value, goal, ok, note=''):
    rows.append((what, value, goal, 'ok' if ok else 'MISSED', note))
    if not ok:
        failed.append(what)


def tileset(path, name, minink, marked):
    w, h, pix = picture(path)
    # the game refuses a set smaller than the cells it reads
    report(name + ' size', '%d x %d' % (w, h), '>= %d x %d' % (TILESETW, TILESETH), w >= TILESETW and h >= TILESETH)
    cells = {f: cell(pix, f) for f in DEALT}
    grounds = {f: ground(c) for f, c in cells.items()}
    de = {f: deltae(g, lighten(g)) for f, g in grounds.items()}
    worst = min(de, key=de.get)
    report(name + ' selected ground dE', '%.1f' % de[worst], '>= 19', de[worst] >= 19,
           'face %d, ground %s' % (worst, grounds[worst]))
    changed = {f: sum(1 for row in c for p in row if lighten(p) != p) / (CELLW * CELLH)
               for f, c in cells.items()}
    worst = min(changed, key=changed.get)
    report(name + ' pixels changed', '%.1f %%' % (100 * changed[worst]), '>= 60 %',
           changed[worst] >= 0.6, 'face %d' % worst)
    low = None
    for f, c in cells.items():
        for ink in inks(c, grounds[f]):
            k = contrast(ink, grounds[f])
            if low is None or k < low[0]:
                low = (k, f, ink)
    report(name + ' ink contrast', '%.1f : 1' % low[0], '>= %g : 1' % minink, low[0] >= minink,
           'face %d, ink %s' % (low[1], low[2]))
    looks = {f: look(c, grounds[f]) for f, c in cells.items()}
    alike = ['%d~%d' % (a, b) for a in DEALT for b in DEALT
             if a < b and group(a) != group(b) and (a >= 36 or b >= 36) and looks[a] == looks[b]]
    report(name + ' look-alikes', str(len(alike)), '0', not alike,
           ', '.join(alike[:6]) + ('' if alike else
                                  'flowers ' + ' '.join('/'.join(looks[f]) for f in range(36, 40)) +
                                  '; seasons ' + ' '.join('/'.join(looks[f]) for f in range(40, 44))))
    if not marked:
        return
    # The mark ink is the darkest colour of the set: nothing else is drawn in it.
    ink = min((p for c in cells.values() for row in c for p in row), key=luminance)
    read = {}
    bad = []
    risk = markrisk()
    worstrisk = 0
    for f, c in cells.items():
        text, pts = readmark(c, ink)
        read[f] = text
        if text != expectedmark(f):
            bad.append('%d reads %s' % (f, text))
        for x, y in pts:
            worstrisk = max(worstrisk, risk[y][x])
    report(name + ' marks read back', '%d of %d' % (len(DEALT) - len(bad), len(DEALT)), 'all',
           not bad, ', '.join(bad[:4]))
    # The suits share their digits, the suit's own picture telling them apart;
    # within a suit and among the letter marks no two faces may share one.
    texts = [t for t in read.values() if t]
    kinds = {(f // 9 if f < 27 else 3, t) for f, t in read.items() if t}
    report(name + ' marks unique', '%d distinct' % len(kinds), '%d' % len(DEALT),
           len(kinds) == len(DEALT), 'within each suit, and letters across the set')
    report(name + ' marks under shadows', str(worstrisk), '<= 8', worstrisk <= 8,
           'board places where an edge or shadow falls on a mark pixel')
    gap = lettergap(set(''.join(texts)))
    s5 = len(glyphbits('S') ^ glyphbits('5'))
    report(name + ' closest letters', '%s/%s %d px' % (gap[1], gap[2], gap[0]), '>= 4 px', gap[0] >= 4,
           'S/5 differ by %d px' % s5)


def background(path, name, patterned, repeated, moon):
    w, h, pix = picture(path)
    lumas = [luma(p) for row in pix for p in row]
    ratio = max(lumas) / max(1.0, min(lumas))
    if patterned:
        report(name + ' pattern contrast', '%.2f : 1' % ratio, '< 1.33 : 1', ratio < 4 / 3,
               'the shadow step is 1.33 : 1')
    if repeated:
        means = []
        for by in range(0, h - 15, 16):
            for bx in range(0, w - 15, 16):
                means.append(sum(luma(pix[y][x]) for y in range(by, by + 16)
                                 for x in range(bx, bx + 16)) / 256)
        wander = max(means) / min(means)
        report(name + ' 16 px blocks', '%.3f : 1' % wander, '< 1.02 : 1', wander < 1.02,
               'lightest block mean over darkest, seen as blotches where it repeats')
    if not patterned:
        rows.append((name + ' contrast', '%.2f : 1' % ratio, '-', 'info', ''))
    if moon:
        mask = boardmask()
        lit = [(x, y) for y in range(min(h, 400)) for x in range(min(w, 640)) if luma(pix[y][x]) > 120]
        under = sum(1 for p in lit if p in mask)
        report(name + ' moon under the board', '%d px' % under, '0', under == 0 and lit != [],
               '%d moon pixels' % len(lit))


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, 'data')
    tileset(os.path.join(data, 'tiles0.pcx'), 'tiles0', 4.5, False)
    tileset(os.path.join(data, 'tiles1.pcx'), 'tiles1', 4.5, True)
    tileset(os.path.join(data, 'tiles2.pcx'), 'tiles2', 7.0, False)
    background(os.path.join(data, 'bg0.pcx'), 'bg0', True, True, False)
    background(os.path.join(data, 'bg1.pcx'), 'bg1', False, False, True)
    background(os.path.join(data, 'bg2.pcx'), 'bg2', False, False, False)
    background(os.path.join(data, 'bg3.pcx'), 'bg3', True, False, False)
    widths = [max(len(r[k]) for r in rows) for k in range(4)]
    for r in rows:
        print('  '.join(r[k].ljust(widths[k]) for k in range(4)) + ('  ' + r[4] if r[4] else ''))
    if failed:
        print('%d goal(s) missed: %s' % (len(failed), ', '.join(failed)))
        sys.exit(1)
    print('every goal met')


if __name__ == '__main__':
    main()
