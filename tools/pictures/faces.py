# faces.py -- draws the 44 tile faces of each tile set at game size.
#
# A face is 40 x 46 pixels. It is drawn four times larger and averaged down
# in 4 x 4 blocks, which keeps flat colours flat and gives every edge one
# pixel of soft shading, nothing more. Positions below are given in face
# pixels (0..40 across, 0..46 down); a set may squeeze them into a smaller
# box to make room for a corner mark.

import math
from PIL import Image, ImageDraw, ImageFilter, ImageFont

from markfont import MARKFONT

W, H = 40, 46
S = 4  # drawing scale

NOTO = '/usr/share/fonts/opentype/noto/'


def cjkfont(filename, family):
    """The face of a Noto CJK collection with the given family name; the
    traditional Chinese forms are the ones the tiles carry."""
    for i in range(8):
        f = ImageFont.truetype(NOTO + filename, 256, index=i)
        if f.getname()[0] == family:
            return f
    raise SystemExit('font %s not found in %s' % (family, filename))


_fonts = {}


def font(kind):
    if kind not in _fonts:
        if kind == 'serif':
            _fonts[kind] = cjkfont('NotoSerifCJK-Bold.ttc', 'Noto Serif CJK TC')
        else:
            _fonts[kind] = cjkfont('NotoSansCJK-Bold.ttc', 'Noto Sans CJK TC')
    return _fonts[kind]


_glyphs = {}


def glyphmask(kind, ch):
    """The ink of one character, cropped to its bounding box, at 256 px."""
    key = (kind, ch)
    if key not in _glyphs:
        f = font(kind)
        im = Image.new('L', (320, 320), 0)
        ImageDraw.Draw(im).text((32, 0), ch, font=f, fill=255)
        _glyphs[key] = im.crop(im.getbbox())
    return _glyphs[key]


class Face:
    """One face being drawn: a canvas S times the face size and the box the
    picture is fitted into."""

    def __init__(self, style, zoom=1):
        self.st = style
        self.zoom = zoom
        self.im = Image.new('RGB', (W * S * zoom, H * S * zoom), style['ivory'])
        self.d = ImageDraw.Draw(self.im)
        x0, y0, x1, y1 = style.get('box', (0, 0, W, H))
        self.kx = (x1 - x0) / W
        self.ky = (y1 - y0) / H
        self.k = min(self.kx, self.ky)
        self.ox, self.oy = x0, y0

    # face pixels to canvas pixels
    def X(self, x):
        return (self.ox + x * self.kx) * S * self.zoom

    def Y(self, y):
        return (self.oy + y * self.ky) * S * self.zoom

    def R(self, r):
        return r * self.k * S * self.zoom

    def disk(self, cx, cy, r, fill):
        x, y, rr = self.X(cx), self.Y(cy), self.R(r)
        self.d.ellipse((x - rr, y - rr, x + rr, y + rr), fill=fill)

    def ellipse(self, cx, cy, rx, ry, angle, fill):
        """An ellipse turned by angle degrees, as a polygon."""
        pts = []
        a = math.radians(angle)
        for i in range(48):
            t = 2 * math.pi * i / 48
            ex, ey = rx * math.cos(t), ry * math.sin(t)
            pts.append((cx + ex * math.cos(a) - ey * math.sin(a),
                        cy + ex * math.sin(a) + ey * math.cos(a)))
        self.poly(pts, fill)

    def poly(self, pts, fill):
        self.d.polygon([(self.X(x), self.Y(y)) for x, y in pts], fill=fill)

    def line(self, pts, width, fill):
        p = [(self.X(x), self.Y(y)) for x, y in pts]
        # the high-contrast set thickens every drawn line by its weight
        w = max(1, round(self.R(width * self.st.get('weight', 1.0))))
        self.d.line(p, fill=fill, width=w, joint='curve')
        for x, y in (p[0], p[-1]):
            self.d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=fill)

    def rect(self, x0, y0, x1, y1, fill):
        self.d.rectangle((self.X(x0), self.Y(y0), self.X(x1) - 1, self.Y(y1) - 1), fill=fill)

    def frame(self, x0, y0, x1, y1, width, fill, radius=0):
        self.d.rounded_rectangle((self.X(x0), self.Y(y0), self.X(x1) - 1, self.Y(y1) - 1),
                                 radius=self.R(radius), outline=fill, width=round(self.R(width)))

    def glyph(self, ch, box, fill, kind=None, heavier=0.0):
        """A character fitted into box (face pixels), centred, keeping its
        own proportions: a flat one like the numeral one stays flat. Its
        strokes are made heavier by that many face pixels on each side."""
        m = glyphmask(kind or self.st['font'], ch)
        x0, y0, x1, y1 = self.X(box[0]), self.Y(box[1]), self.X(box[2]), self.Y(box[3])
        bw, bh = x1 - x0, y1 - y0
        sc = min(bw / m.width, bh / m.height)
        w = max(1, round(m.width * sc))
        h = max(1, round(m.height * sc))
        mm = m.resize((w, h), Image.LANCZOS)
        grow = round(heavier * S * self.zoom)
        if grow:
            mm = mm.filter(ImageFilter.MaxFilter(2 * grow + 1))
        px = round(x0 + (bw - w) / 2)
        py = round(y0 + (bh - h) / 2)
        self.im.paste(Image.new('RGB', (w, h), fill), (px, py), mm)

    def mark(self, text, fill):
        """Index mark, pixel letters in the face's top right corner, on a
        clear patch so that no picture runs into it. The right side is
        where a face is least often under a neighbour: a tile one level up
        on the left throws its edge and shadow over a face's left part, one
        in the row below its edge and shadow over the lower part."""
        n = len(text)
        right = W - 3                # two clear columns before the dark edge
        left = right - (6 * n - 1)
        z = S * self.zoom
        self.d.rectangle(((left - 2) * z, 0, W * z - 1, 10 * z - 1), fill=self.st['ivory'])
        for i, ch in enumerate(text):
            for y, row in enumerate(MARKFONT[ch]):
                for x, c in enumerate(row):
                    if c == '#':
                        px, py = (left + 6 * i + x) * z, (2 + y) * z
                        self.d.rectangle((px, py, px + z - 1, py + z - 1), fill=fill)

    def done(self):
        return self.im.reduce(S)


# ---------------------------------------------------------------- suits

def dot(f, cx, cy, r, ink):
    st = f.st
    if st['dots'] == 'ring':
        # An ink ring round a clear ring round an ink centre: the coin.
        f.disk(cx, cy, r, ink)
        f.disk(cx, cy, r * 0.70, st['ivory'])
        f.disk(cx, cy, r * 0.42, ink)
    else:
        # Solid coin with one small clear eye: heavy at any size.
        f.disk(cx, cy, r, ink)
        f.disk(cx, cy, r * 0.30, st['ivory'])


# (x, y, r, ink) for each count; ink letters index the style's dot inks
DOTS = {
    2: [(20, 12.5, 8.5, 'g'), (20, 33.5, 8.5, 'b')],
    3: [(9.5, 10, 7, 'b'), (20, 23, 7, 'r'), (30.5, 36, 7, 'g')],
    4: [(11, 12, 7.8, 'b'), (29, 12, 7.8, 'g'), (11, 34, 7.8, 'g'), (29, 34, 7.8, 'b')],
    5: [(10, 10, 6.6, 'b'), (30, 10, 6.6, 'g'), (20, 23, 6.6, 'r'),
        (10, 36, 6.6, 'g'), (30, 36, 6.6, 'b')],
    6: [(12, 8.5, 6.3, 'g'), (28, 8.5, 6.3, 'g'), (12, 23, 6.3, 'r'), (28, 23, 6.3, 'r'),
        (12, 37.5, 6.3, 'r'), (28, 37.5, 6.3, 'r')],
    7: [(8, 7, 5.2, 'g'), (20, 11, 5.2, 'g'), (32, 15, 5.2, 'g'),
        (13, 27, 5.2, 'r'), (27, 27, 5.2, 'r'), (13, 38.5, 5.2, 'r'), (27, 38.5, 5.2, 'r')],
    8: [(12, 6.5, 5.1, 'b'), (28, 6.5, 5.1, 'b'), (12, 17.5, 5.1, 'b'), (28, 17.5, 5.1, 'b'),
        (12, 28.5, 5.1, 'b'), (28, 28.5, 5.1, 'b'), (12, 39.5, 5.1, 'b'), (28, 39.5, 5.1, 'b')],
    9: [(x, y, 5.3, c) for y, c in ((9.5, 'b'), (23, 'r'), (36.5, 'g')) for x in (8.5, 20, 31.5)],
}


def dots(f, n):
    st = f.st
    ink = st['dotinks']
    if n == 1:
        # The big coin: rings of all three inks.
        if st['dots'] == 'ring':
            f.disk(20, 23, 16, ink['g'])
            f.disk(20, 23, 13.6, st['ivory'])
            f.disk(20, 23, 11.6, ink['r'])
            for i in range(8):
                a = 2 * math.pi * i / 8
                f.disk(20 + 8.2 * math.cos(a), 23 + 8.2 * math.sin(a), 1.6, st['ivory'])
            f.disk(20, 23, 5.8, st['ivory'])
            f.disk(20, 23, 4.2, ink['b'])
        else:
            f.disk(20, 23, 16, ink['b'])
            f.disk(20, 23, 12, st['ivory'])
            f.disk(20, 23, 9, ink['b'])
            f.disk(20, 23, 3, st['ivory'])
        return
    for x, y, r, c in DOTS[n]:
        dot(f, x, y, r * st.get('dotscale', 1.0), ink[c])


def stick(f, cx, cy, h, w, ink, angle=0.0):
    """One bamboo stick, turned by angle degrees about its centre."""
    st = f.st
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)

    def at(dx, dy):
        return (cx + dx * ca - dy * sa, cy + dx * sa + dy * ca)

    def bar(y0, y1, half, fill):
        f.poly([at(-half, y0), at(half, y0), at(half, y1), at(-half, y1)], fill)

    hh = h / 2
    if st['bamboo'] == 'stick':
        bar(-hh, hh, w / 2, ink)
        # Knuckles at both ends and in the middle, a little wider than the
        # cane; a clear line through the cane beside each.
        for y in (-hh, 0, hh):
            bar(y - 0.9, y + 0.9, w / 2 + 0.9, ink)
        bar(-hh + 1.6, -1.6, w * 0.12, st['ivory'])
        bar(1.6, hh - 1.6, w * 0.12, st['ivory'])
    else:
        # One heavy square-cut bar, pinched a little at its middle knuckle:
        # a shape no coin or character has, and still plainly one piece, so
        # a count of bars is a count of sticks.
        r = w / 2
        bar(-hh, hh, r, ink)
        bar(-0.8, 0.8, r, st['ivory'])
        bar(-0.8, 0.8, r * 0.6, ink)


BAMBOO = {
    2: [(20, 12.5, 18, 'g'), (20, 33.5, 18, 'b')],
    3: [(20, 12.5, 18, 'b'), (11, 33.5, 18, 'g'), (29, 33.5, 18, 'g')],
    4: [(11, 12.5, 18, 'b'), (29, 12.5, 18, 'g'), (11, 33.5, 18, 'g'), (29, 33.5, 18, 'b')],
    5: [(8, 12.5, 18, 'g'), (32, 12.5, 18, 'b'), (20, 23, 18, 'r'),
        (8, 33.5, 18, 'b'), (32, 33.5, 18, 'g')],
    6: [(x, y, 18, c) for y, c in ((12.5, 'g'), (33.5, 'b')) for x in (8, 20, 32)],
    7: [(20, 7.5, 11.5, 'r')] + [(x, y, 11.5, 'g') for y in (23, 38.5) for x in (8, 20, 32)],
    8: [(x, y, 18, 'g') for y in (12.5, 33.5) for x in (5.5, 15, 25, 34.5)],
    9: [(x, y, 11.5, c) for y in (8, 23, 38) for x, c in ((8, 'g'), (20, 'r'), (32, 'b'))],
}


def bamboo(f, n):
    st = f.st
    ink = st['bambooinks']
    w = st['stickw']
    if n == 1:
        bird(f)
        return
    if n == 8 and st['bamboo'] == 'stick':
        # Two rows of four: the inner pair leans in above and out below.
        for y, lean in ((12.5, 1), (33.5, -1)):
            row = (('g', 0), ('b', lean * 24), ('b', -lean * 24), ('g', 0))
            for x, (c, ang) in zip((5.5, 15, 25, 34.5), row):
                stick(f, x, y, 18, w * 0.72, ink[c], ang)
        return
    for x, y, h, c in BAMBOO[n]:
        # eight and nine sticks are thinner, so that a face stays mostly ground
        thin = {8: 0.7 if st['bamboo'] == 'bar' else 0.85, 9: 0.85}.get(n, 1.0)
        stick(f, x, y, h, w * thin, ink[c])


def bird(f):
    """The one of bamboo: a bird on a cane, green body, red crest and tail."""
    st = f.st
    ink = st['bambooinks']
    if st['bamboo'] == 'stick':
        stick(f, 29, 28, 30, 4.5, ink['g'])
        # tail: three long feathers sweeping down to the left
        for ang, c in ((112, ink['b']), (128, ink['g']), (144, ink['r'])):
            a = math.radians(ang)
            f.line([(16, 26), (16 + 17 * math.cos(a) * 0.7, 26 + 17 * math.sin(a))], 2.6, c)
        f.ellipse(18, 22, 9, 6, -30, ink['g'])      # body
        f.ellipse(18.5, 22.5, 5.5, 3, -30, ink['b'])  # wing
        f.disk(24, 12, 4.6, ink['g'])               # head
        f.disk(25, 11.2, 1.2, st['ivory'])          # eye
        f.poly([(28, 10.5), (33.5, 12.5), (28, 14)], ink['r'])  # beak
        f.poly([(21, 8.5), (22, 3), (24.5, 7.5), (27, 3.5), (26.5, 9)], ink['r'])  # crest
    else:
        # Heavy version: one cane, twice as broad as the others and the
        # whole height of the face.
        stick(f, 20, 23, 40, 11, ink['g'])


NUMERALS = '一二三四五六七八九'


def characters(f, n):
    st = f.st
    f.glyph(NUMERALS[n - 1], st['numbox'], st['numink'])
    f.glyph('萬', st['wanbox'], st['wanink'])


# --------------------------------------------------------------- honours

def wind(f, i):
    f.glyph('東南西北'[i], f.st['windbox'], f.st['windink'])


def dragon(f, i):
    st = f.st
    if i == 0:
        f.glyph('中', st['windbox'], st['redink'])
    elif i == 1:
        f.glyph('發', st['windbox'], st['greenink'])
    else:
        # The white dragon: an empty frame, double lined.
        f.frame(5, 5, 35, 41, 2.6, st['frameink'])
        f.frame(9.5, 9.5, 30.5, 36.5, 1.3, st['frameink'])


# --------------------------------------------------- flowers and seasons

def blossom(f, cx, cy, r, petal, heart):
    for i in range(5):
        a = 2 * math.pi * i / 5 - math.pi / 2
        f.disk(cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.5, petal)
    f.disk(cx, cy, r * 0.3, heart)


def flower(f, i):
    """The flowers share a rounded frame in leaf green and carry no
    character; each is drawn in its own deep colour, none of them the
    teal of the seasons."""
    st = f.st
    c = st['flowercol']
    if i == 0:      # plum: a dark branch with three deep pink blossoms
        f.line([(6, 41), (17, 27), (30, 12)], 2.0, c['wood'])
        f.line([(17, 27), (31, 31)], 1.6, c['wood'])
        blossom(f, 28, 12, 6.4, c['plum'], st['ivory'])
        blossom(f, 11, 17, 5.3, c['plum'], st['ivory'])
        blossom(f, 29, 31, 5.3, c['plum'], st['ivory'])
    elif i == 1:    # orchid: a few fine leaves under a large violet flower
        f.line([(20, 42), (12, 32), (7, 20)], 1.5, c['leaf'])
        f.line([(20, 42), (27, 32), (33, 26)], 1.5, c['leaf'])
        for ang in (-90, -18, 54, 126, 198):
            a = math.radians(ang)
            f.ellipse(20 + 6 * math.cos(a), 17 + 6 * math.sin(a), 6.5, 3.6, ang, c['orchid'])
        f.disk(20, 17, 2.6, st['ivory'])
        f.disk(20, 17, 1.4, c['orchid'])
    elif i == 2:    # chrysanthemum: a full head of many amber petals on a stem
        f.line([(20, 44), (20, 28)], 1.8, c['leaf'])
        f.ellipse(14, 38, 5, 2.2, 30, c['leaf'])
        f.ellipse(26, 36, 5, 2.2, -30, c['leaf'])
        for k in range(14):
            ang = 360 * k / 14
            a = math.radians(ang)
            f.ellipse(20 + 6.0 * math.cos(a), 17 + 6.0 * math.sin(a), 4.1, 1.4, ang, c['mum'])
        f.disk(20, 17, 3.4, c['mumheart'])
    else:           # bamboo: a leaning cane with sprays of leaves, in sepia ink
        f.line([(13, 44), (17, 24), (21, 3)], 3.2, c['cane'])
        for y in (12, 23, 34):
            x = 13 + (44 - y) * 8 / 41
            f.line([(x - 2.6, y), (x + 2.6, y)], 1.0, st['ivory'])
        for x, y, ang in ((27, 10, -25), (29, 17, 10), (8, 20, 200), (27, 28, 20), (7, 31, 160)):
            f.ellipse(x, y, 6.5, 1.9, ang, c['cane'])
    f.frame(1, 1, 39, 45, 1.0, c['frame'], radius=5)


def season(f, i):
    """The seasons share a square frame and a large character in teal, with
    a small emblem above it: a player sees the group before the picture."""
    st = f.st
    c = st['seasoncol']
    if i == 0:      # spring: a sprouting seedling
        f.line([(20, 18), (20, 9)], 1.2, c['leaf'])
        f.ellipse(16, 9, 3.8, 1.8, -25, c['leaf'])
        f.ellipse(24, 7, 3.8, 1.8, 25, c['leaf'])
    elif i == 1:    # summer: the sun
        for k in range(8):
            a = 2 * math.pi * k / 8
            f.line([(20 + 5.6 * math.cos(a), 11 + 5.6 * math.sin(a)),
                    (20 + 7.6 * math.cos(a), 11 + 7.6 * math.sin(a))], 1.3, c['sun'])
        f.disk(20, 11, 3.8, c['sun'])
        f.disk(20, 11, 1.8, st['ivory'])
    elif i == 2:    # autumn: a falling leaf, veined
        a = math.radians(-30)
        f.ellipse(20, 11, 8, 4.2, -30, c['maple'])
        tip = (20 + 8.5 * math.cos(a), 11 + 8.5 * math.sin(a))
        base = (20 - 8.5 * math.cos(a), 11 - 8.5 * math.sin(a))
        f.line([base, tip], 0.8, st['ivory'])
        f.line([base, (base[0] - 2.5, base[1] + 2.5)], 1.2, c['maple'])
    else:           # winter: a snowflake
        for k in range(3):
            a = math.pi * k / 3 + math.pi / 2
            dx, dy = 7.5 * math.cos(a), 7.5 * math.sin(a)
            f.line([(20 - dx, 11 - dy), (20 + dx, 11 + dy)], 1.3, c['snow'])
        for k in range(6):
            a = math.pi * k / 3 + math.pi / 2
            bx, by = 20 + 4.5 * math.cos(a), 11 + 4.5 * math.sin(a)
            for s in (-1, 1):
                b = a + s * 0.75
                f.line([(bx, by), (bx + 2.4 * math.cos(b), by + 2.4 * math.sin(b))], 1.0, c['snow'])
    f.glyph('春夏秋冬'[i], (9, 22, 31, 42.5), c['char'], heavier=st.get('seasonheavier', 0.0))
    f.frame(1, 1, 39, 45, 1.0, c['frame'])


# ------------------------------------------------------------------ sets

MARKS = ['123456789'[i] for i in range(9)]


def markof(face):
    if face < 27:
        return MARKS[face % 9]
    if face < 31:
        return 'ESWN'[face - 27]
    if face < 34:
        return ['Rd', 'Gr', 'Wh'][face - 31]  # two letters: no dragon reads as a wind
    if 36 <= face < 40:
        return 'F' + str(face - 35)
    if face >= 40:
        return 'S' + str(face - 39)
    return None


def drawface(style, face, zoom=1):
    """The 40 x 46 RGB picture of one face in one style; zoom draws it that
    many times larger, as finely as at game size (the desktop icons)."""
    f = Face(style, zoom)
    if face < 9:
        dots(f, face + 1)
    elif face < 18:
        bamboo(f, face - 8)
    elif face < 27:
        characters(f, face - 17)
    elif face < 31:
        wind(f, face - 27)
    elif face < 34:
        dragon(f, face - 31)
    elif face < 36:
        pass  # never dealt: plain ivory
    elif face < 40:
        flower(f, face - 36)
    else:
        season(f, face - 40)
    if style.get('marks') and face not in (34, 35):
        f.mark(markof(face), style['markink'])
    return f.done()
