#!/usr/bin/python3
# webicons.py -- writes the web page's icons into web/icons/ from the desktop
# icon's art (desktop/icons/, which icon.py draws), so the page installs with
# the same stack of tiles:
#
#   favicon.png    32 pixels, the 64 pixel icon made smaller
#   icon-192.png   the 64 pixel icon, every pixel a 3 x 3 block
#   icon-512.png   the 256 pixel icon, every pixel a 2 x 2 block
#   maskable.png   512 pixels of the board's colour with the 256 pixel icon
#                  in the middle, inside the circle a launcher may cut it to
#
#   /usr/bin/python3 tools/pictures/webicons.py
#
# Run it again after icon.py. The output depends only on those pictures, this
# code and Pillow: the same bytes at every run.

import os
import sys

sys.dont_write_bytecode = True

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board import BOARDCOLOUR  # noqa: E402  the board's own background colour, the page's theme colour


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    art = {n: Image.open(os.path.join(top, 'desktop', 'icons', '%dx%d' % (n, n), 'apps', 'pagoda.png')).convert('RGBA')
           for n in (64, 256)}
    maskable = Image.new('RGBA', (512, 512), BOARDCOLOUR + (255,))
    maskable.alpha_composite(art[256], (128, 128))
    # A launcher's mask keeps at least the circle of radius 40 % around the
    # middle: the whole stack lies inside it.
    box = art[256].getbbox()
    corners = [(128 + x, 128 + y) for x in (box[0], box[2]) for y in (box[1], box[3])]
    if max(((x - 256) ** 2 + (y - 256) ** 2) ** 0.5 for x, y in corners) > 0.4 * 512:
        sys.exit('webicons: the icon reaches outside the maskable safe zone')
    out = {
        'favicon.png': art[64].resize((32, 32), Image.LANCZOS),
        'icon-192.png': art[64].resize((192, 192), Image.NEAREST),
        'icon-512.png': art[256].resize((512, 512), Image.NEAREST),
        'maskable.png': maskable.convert('RGB'),
    }
    folder = os.path.join(top, 'web', 'icons')
    os.makedirs(folder, exist_ok=True)
    for name, picture in out.items():
        picture.save(os.path.join(folder, name), optimize=True)


if __name__ == '__main__':
    main()
