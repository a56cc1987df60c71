#!/usr/bin/python3
# refused.py -- the picture generator stops, with a message naming the file
# and the reason, before it writes a picture the game would refuse to load or
# to play with, and writes the good ones.
#
# Usage: refused.py SOURCEDIR SCRATCHDIR. Exits 77 (skipped) without Pillow.
import os
import sys

sys.dont_write_bytecode = True
try:
    from PIL import Image
except ImportError:
    print('Pillow (python3-pil) is not installed')
    sys.exit(77)

srcdir, scratch = sys.argv[1:3]
sys.path.insert(0, os.path.join(srcdir, 'tools', 'pictures'))
import make  # noqa: E402

failures = []


def faces(n=44, size=(40, 46)):
    # every cell its own flat colour
    return [Image.new('RGB', size, (f, 100, 200)) for f in range(n)]


def sheet(w, h):
    return Image.new('RGB', (w, h), (0, 0, 0))


def twins():
    cells = faces()
    cells[40] = cells[5].copy()
    return cells


def oddcell():
    cells = faces()
    cells[17] = Image.new('RGB', (40, 45))
    return cells


# (what, call, message part expected, or None when it must be written)
cases = [
    ('a tile set of the least size', lambda p: make.checktileset('t.pcx', sheet(make.TILESETW, make.TILESETH), faces()), None),
    ('a tile set one column short', lambda p: make.checktileset('t.pcx', sheet(make.TILESETW - 1, make.TILESETH), faces()),
     '375 x 238 is smaller than the 376 x 238'),
    ('a tile set one row short', lambda p: make.checktileset('t.pcx', sheet(make.TILESETW, make.TILESETH - 1), faces()),
     'smaller than the 376 x 238'),
    ('a face cell of the wrong size', lambda p: make.checktileset('t.pcx', sheet(make.TILESETW, make.TILESETH), oddcell()),
     'face 17 is 40 x 45'),
    ('two dealt faces alike', lambda p: make.checktileset('t.pcx', sheet(make.TILESETW, make.TILESETH), twins()),
     'faces 5 and 40 are the same picture'),
    ('the never dealt cells alike', lambda p: make.checktileset(
        't.pcx', sheet(make.TILESETW, make.TILESETH), faces()[:34] + [Image.new('RGB', (40, 46))] * 2 + faces()[36:]), None),
    ('a background without pixels', lambda p: make.save8(p, sheet(1, 1).crop((0, 0, 0, 1))),
     '0 x 1 pixels is a size the game cannot load'),
    ('a background too large to hold', lambda p: make.checkpicture('bg.pcx', 9000, 9000),
     'more than the game holds'),
    ('a background wider than a header says', lambda p: make.checkpicture('bg.pcx', 65537, 1),
     'a size the game cannot load'),
    ('a small background', lambda p: make.save8(p, sheet(64, 64)), None),
]

for what, call, want in cases:
    path = os.path.join(scratch, 'picture.pcx')
    if os.path.exists(path):
        os.remove(path)
    try:
        call(path)
        if want is not None:
            failures.append('%s: accepted' % what)
    except SystemExit as stop:
        text = str(stop.code)
        if want is None:
            failures.append('%s: refused (%s)' % (what, text))
        elif want not in text or not text.startswith('make.py: not writing'):
            failures.append('%s: message %r does not say %r' % (what, text, want))
        elif os.path.exists(path):
            failures.append('%s: refused but written' % what)

for f in failures:
    print('FAIL:', f)
if failures:
    sys.exit(1)
print('all checks passed')
