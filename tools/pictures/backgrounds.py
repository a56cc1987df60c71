# backgrounds.py -- the pictures laid behind the board: dark, quiet and low
# in contrast, so that the ivory tiles, their shadows and the white prompt in
# the lower right stand out on every one of them.
#
#   bg0  64 x 64 jade silk, seamless, laid edge to edge across the screen
#   bg1  640 x 400 night sky over misty hills, exactly one screen
#   bg2  800 x 600 dark walnut; the game shows its top left 640 x 400
#   bg3  640 x 400 blue waves in 16 colours, 1 bit per pixel in 4 planes

import math
import random

from PIL import Image


def noise(size, cells, seed):
    """Smooth value noise in 0..1 on a size x size square that wraps at its
    edges: a lattice of cells x cells random values, eased between."""
    rnd = random.Random(seed)
    lat = [[rnd.random() for _ in range(cells)] for _ in range(cells)]
    step = size / cells
    out = []
    for y in range(size):
        gy, fy = divmod(y / step, 1)
        gy = int(gy)
        sy = fy * fy * (3 - 2 * fy)
        row = []
        for x in range(size):
            gx, fx = divmod(x / step, 1)
            gx = int(gx)
            sx = fx * fx * (3 - 2 * fx)
            a = lat[gy % cells][gx % cells]
            b = lat[gy % cells][(gx + 1) % cells]
            c = lat[(gy + 1) % cells][gx % cells]
            d = lat[(gy + 1) % cells][(gx + 1) % cells]
            top = a + (b - a) * sx
            bot = c + (d - c) * sx
            row.append(top + (bot - top) * sy)
        out.append(row)
    return out


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


BAYER = [0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5]


def dither565(im):
    """Put a smooth picture on the screen's 5-6-5 grid with a 4 x 4 ordered
    dither, so that a slow gradient shows no steps. The levels come out
    widened by repeating their top bits, as the rest of the tool does."""
    p = im.load()
    for y in range(im.height):
        for x in range(im.width):
            th = (BAYER[(y & 3) * 4 + (x & 3)] + 0.5) / 16
            c = []
            for v, bits in zip(p[x, y], (5, 6, 5)):
                top = (1 << bits) - 1
                q = min(top, int(v * top / 255 + th))
                c.append((q << (8 - bits)) | (q >> (2 * bits - 8)))
            p[x, y] = tuple(c)
    return im


def silk():
    """A woven jade green: threads two pixels wide crossing over and under,
    with a fine cloud in the yarn. Nothing in it is larger than a few
    pixels, so the 64 pixel repeat shows no grid of blotches across the
    screen, and its lightest pixel stays within the shadow's step of its
    darkest: a shadow always reads darker than the silk around it."""
    n = 64
    fine = noise(n, 16, 12)
    im = Image.new('RGB', (n, n))
    p = im.load()
    dark, light = (20, 58, 48), (44, 92, 74)
    for y in range(n):
        for x in range(n):
            weave = 1.0 if ((x >> 1) + (y >> 1)) & 1 else 0.0
            t = 0.50 + 0.10 * fine[y][x] + 0.10 * weave
            p[x, y] = mix(dark, light, t)
    return im


def night():
    """Evening sky, dark blue above to deep teal below, with three ranges
    of hills fading into mist and a pale moon in the top right corner,
    right of the top row of tiles and above the tiles at the right end,
    so that no tile or shadow ever covers it."""
    w, h = 640, 400
    im = Image.new('RGB', (w, h))
    p = im.load()
    top, bottom = (12, 20, 52), (22, 52, 66)
    ranges = [  # (base line, height, colour, waves)
        (230, 40, (30, 56, 78), ((0.011, 1.0), (0.027, 0.4), (0.061, 0.15))),
        (290, 50, (24, 46, 64), ((0.008, 1.2), (0.021, 0.5), (0.053, 0.2))),
        (350, 45, (16, 34, 48), ((0.013, 0.9), (0.033, 0.45), (0.071, 0.2))),
    ]
    mx, my, mr = 604, 50, 22
    for x in range(w):
        lines = []
        for k, (base, height, col, waves) in enumerate(ranges):
            v = sum(a * math.sin(f * x + 1.7 * k + 0.9 * i) for i, (f, a) in enumerate(waves))
            lines.append((base - height * v / 1.6, col))
        for y in range(h):
            c = mix(top, bottom, y / (h - 1))
            d = math.hypot(x - mx, y - my)
            if d < mr:
                c = mix((206, 210, 196), (182, 188, 180), d / mr)
            elif d < mr * 2:
                c = mix(c, (40, 56, 88), (1 - (d - mr) / mr) * 0.5)
            for edge, col in lines:
                if y >= edge:
                    # mist: each range lightens toward its top edge
                    c = mix(col, mix(col, (60, 86, 104), 0.5), 1 - (y - edge) / 60)
            p[x, y] = c
    return dither565(im)


def walnut():
    """Dark wood, grain running across, planks 150 pixels high with a dark
    joint between them."""
    w, h = 800, 600
    im = Image.new('RGB', (w, h))
    p = im.load()
    n = noise(128, 8, 21)
    dark, light = (40, 22, 12), (84, 50, 28)
    for y in range(h):
        plank = y // 150
        for x in range(w):
            warp = n[(y * 3 + plank * 37) % 128][(x // 7) % 128]
            g = math.sin((y + 9 * warp + 13 * plank) * 0.55 + 3.0 * warp)
            g2 = math.sin((y * 0.13 + x * 0.004 + plank) * 3.0)
            t = 0.45 + 0.22 * g + 0.12 * g2 + 0.18 * (warp - 0.5)
            c = mix(dark, light, t)
            if y % 150 in (0, 149):
                c = mix(c, (16, 9, 5), 0.7)
            p[x, y] = c
    return im


def waves():
    """Blue wave scales: rows of half circles of rings, each row set half a
    scale across from the one before. 16 colours, for the planar file. The
    rings differ more in hue, navy to sea blue, than in lightness: the
    lightest is within the shadow's step of the darkest, so a shadow always
    reads darker than the waves it falls on, and the dark tile edges, much
    lighter than every ring, stand out from them."""
    w, h = 640, 400
    R = 32                      # radius of a scale; rows R / 2 apart
    colours = [(8, 28, 57), (16, 24, 66), (0, 32, 66), (16, 28, 74), (0, 36, 57),
               (8, 32, 66)] + [(0, 0, 0)] * 10
    rings = [0, 1, 2, 3, 2, 1, 4, 5, 4, 1]  # colour per ring, centre outwards
    pix = bytearray(w * h)
    for y in range(h):
        for x in range(w):
            best = None
            # the scale drawn last (lowest row) wins where scales overlap
            row0 = y // (R // 2)
            for row in (row0 + 2, row0 + 1, row0):
                cy = row * (R // 2)
                cx = (x // (2 * R)) * 2 * R + (R if row & 1 else 0)
                for ccx in (cx - 2 * R, cx, cx + 2 * R):
                    d = math.hypot(x - ccx, y - cy)
                    if d < R and y <= cy:
                        best = d
                        break
                if best is not None:
                    break
            k = rings[min(9, int(best / R * 10))] if best is not None else 0
            pix[y * w + x] = k
    return bytes(pix), {'w': w, 'h': h, 'colours': colours}


def all():
    """(kind, picture) for bg0, bg1, ... in order."""
    return [('8bit', silk()), ('8bit', night()), ('8bit', walnut()), ('planar', waves())]
