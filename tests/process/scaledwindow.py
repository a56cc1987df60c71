#!/usr/bin/env python3
# scaledwindow.py -- the real game in windows larger than its own size, on one
# X screen: --scale auto picks the size that fits, every game pixel shows as a
# whole block equal to the pixel of the game at its own size, clicks on the
# edge pixels of a tile land on that tile and clicks on the bars on nothing,
# a resized window takes the largest scale that fits, and F11 and Alt+Enter
# go to the whole screen and back; with fill, the picture as large as the
# window allows between whole scales, sharp inside its blocks, and clicks
# through them land on the tile under the pointer.
#
# Usage: scaledwindow.py PAGODA GAMEDIR FIXEDSEED SHOTDIR WIDTHxHEIGHT
# FIXEDSEED is preloaded into every run so that all of them deal the same
# game; the game at its own size, run first, gives the reference pictures.
import functools
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from common import H, W, Game, board, fail, finish, grab, xdotool  # noqa: E402

pagoda, gamedir, fixedseed, shotdir, screen = sys.argv[1:6]
SW, SH = (int(v) for v in screen.split("x"))

# Tile 0 stands alone at the top left of the board and is free in every deal;
# nothing else is near its box.
TILE0X, TILE0Y = board.place(board.TILES[0])
TILE0 = (TILE0X, TILE0Y, TILE0X + board.FACEW - 1, TILE0Y + board.FACEH - 1)

ENV = {"LD_PRELOAD": fixedseed, "ASAN_OPTIONS": "detect_leaks=0:verify_asan_link_order=0"}
os.environ.pop("PAGODA_SCALE", None)


def shot(target, name=None):
    return grab(target, os.path.join(shotdir, name + ".png") if name else None)


class Window(Game):
    # What a click or key does is waited for (show, onscreen), so the game is
    # given no time of its own after one.
    def __init__(self, *args, env=None):
        super().__init__(pagoda, gamedir, *args, env=dict(ENV, **(env or {})), pause=0, keypause=0)

    def geometry(self):
        shell = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", self.window).split())
        return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])

    def size(self):
        return self.geometry()[2:]

    def settle(self, size, target=None, name=None):
        """The window's picture once it has the given size and two screenshots
        in a row agree; the last screenshot after 20 s in any case."""
        deadline = time.time() + 20
        last = None
        while True:
            if self.size() == size:
                got = shot(target or self.window)
                if got == last or time.time() > deadline:
                    if name:
                        shot(target or self.window, name)
                    return got
                last = got
            elif time.time() > deadline:
                fail("%s: the window is %dx%d, expected %dx%d" % (self.args, *self.size(), *size))
                return shot(target or self.window)
            time.sleep(0.1)

    def show(self, size, wrong, target=None, name=None, still=False):
        """The window's picture once it has the given size and wrong(picture)
        finds nothing wrong with it, waited for 20 s at most (a slow machine's
        time, which only a failing run waits out); what is still wrong then
        fails. still: the picture must not change at all, which is nothing to
        wait for, so the game is given 0.2 s and the picture is taken once two
        screenshots in a row agree."""
        if still:
            time.sleep(0.2)
            got = self.settle(size, target)
            why = wrong(got)
        else:
            deadline = time.time() + 20
            while True:
                got, why = None, None
                if self.size() != size:
                    why = "%s: the window is %dx%d, expected %dx%d" % (self.args, *self.size(), *size)
                else:
                    got = shot(target or self.window)
                    why = wrong(got)
                if why is None or time.time() > deadline:
                    break
                time.sleep(0.05)
        if why:
            fail(why)
        if name:
            shot(target or self.window, name)
        return got if got is not None else shot(target or self.window)


@functools.lru_cache(maxsize=8)
def scaledrows(ref, s):
    """Each row of the reference with every pixel repeated s times."""
    _, _, pixels = ref
    rows = []
    for y in range(H):
        row = pixels[3 * W * y: 3 * W * (y + 1)]
        rows.append(b"".join(row[3 * x: 3 * x + 3] * s for x in range(W)))
    return rows


def mismatch(shot, ref, s, ox, oy, what):
    """Where the picture is not the reference enlarged, s x s window pixels
    to a game pixel with the top left corner at (ox, oy), and black all
    around it; None where every pixel is right."""
    w, h, pixels = shot
    if ox < 0 or oy < 0 or ox + W * s > w or oy + H * s > h:
        return "%s: a %dx%d window cannot hold the picture at scale %d from (%d, %d)" % (what, w, h, s, ox, oy)
    rows = scaledrows(ref, s)
    left, right = bytes(3 * ox), bytes(3 * (w - ox - W * s))
    for y in range(h):
        got = pixels[3 * w * y: 3 * w * (y + 1)]
        gy = (y - oy) // s if oy <= y < oy + H * s else None
        want = left + rows[gy] + right if gy is not None else bytes(3 * w)
        if got != want:
            x = next(i for i in range(w * 3) if got[i] != want[i]) // 3
            where = ("game pixel (%d, %d)" % ((x - ox) // s, gy) if gy is not None and ox <= x < ox + W * s
                     else "the bars")
            return "%s: window pixel (%d, %d), in %s, is %s, expected %s" % (
                what, x, y, where, tuple(got[3 * x: 3 * x + 3]), tuple(want[3 * x: 3 * x + 3]))
    return None


def expect(game, size, ref, s, ox, oy, what, target=None, name=None, still=False):
    """The window, of the given size, shows the reference enlarged s times from (ox, oy)."""
    return game.show(size, lambda picture: mismatch(picture, ref, s, ox, oy, what), target, name, still)


def clicks(game, ref, refsel, s, ox, oy, size, what, target=None):
    """Tile 0 selected through the window pixel at the top left corner of its
    top left game pixel, and let go through the bottom right corner of its
    bottom right one; then a click just left of it, which selects nothing."""
    x0, y0, x1, y1 = TILE0
    game.click(ox + x0 * s, oy + y0 * s)
    expect(game, size, refsel, s, ox, oy, what + ", tile 0 clicked at its top left pixel", target)
    game.click(ox + x1 * s + s - 1, oy + y1 * s + s - 1)
    expect(game, size, ref, s, ox, oy, what + ", tile 0 clicked again at its bottom right pixel", target)
    game.click(ox + (x0 - 1) * s + s - 1, oy + y0 * s)
    expect(game, size, ref, s, ox, oy, what + ", a click just left of tile 0", target, still=True)
    # On the bar above the picture, straight above tile 0: taken as a window
    # position without the bars, this would select it.
    if oy > y0:
        game.click(ox + x0 + 2, y0)
        expect(game, size, ref, s, ox, oy, what + ", a click on the bar above tile 0", target, still=True)


def fitpicture(aw, ah):
    """The picture fill shows in an area: the largest of the game's shape,
    the other side rounded to the nearest pixel."""
    aw, ah = max(aw, W), max(ah, H)
    pw = (2 * ah * W + H) // (2 * H)
    if pw <= aw:
        return pw, ah
    return aw, min((2 * aw * H + W) // (2 * W), ah)


def spans(n, size):
    """For each window pixel of a picture size wide, the game pixels its two
    edges fall in: one number twice inside a block."""
    return [(x * n // size, ((x + 1) * n - 1) // size) for x in range(size)]


def fillmismatch(picture, ref, pw, ph, ox, oy, what):
    """Where a window pixel inside a block and not where two blocks meet is
    not the game pixel it shows, or the bars are not black; None where all
    are right."""
    w, h, pixels = picture
    _, _, rp = ref
    cols, rows = spans(W, pw), spans(H, ph)
    pure = [x for x in range(pw) if cols[x][0] == cols[x][1]]
    # A game row's first window row inside its block is checked pixel by
    # pixel, its other rows against that one whole.
    checked = {}
    for y in range(h):
        got = pixels[3 * w * y: 3 * w * (y + 1)]
        if not oy <= y < oy + ph:
            if got != bytes(3 * w):
                return "%s: window row %d, on a bar, is not black" % (what, y)
            continue
        if got[: 3 * ox] != bytes(3 * ox) or got[3 * (ox + pw):] != bytes(3 * (w - ox - pw)):
            return "%s: window row %d is not black beside the picture" % (what, y)
        g0, g1 = rows[y - oy]
        if g0 != g1:
            continue
        if g0 in checked:
            if got != checked[g0]:
                return "%s: window row %d differs from the row above it in the block of game row %d" % (what, y, g0)
            continue
        checked[g0] = got
        refrow = rp[3 * W * g0: 3 * W * (g0 + 1)]
        for x in pure:
            gx = cols[x][0]
            if got[3 * (ox + x): 3 * (ox + x) + 3] != refrow[3 * gx: 3 * gx + 3]:
                return "%s: window pixel (%d, %d), inside game pixel (%d, %d), is %s, expected %s" % (
                    what, ox + x, y, gx, g0, tuple(got[3 * (ox + x): 3 * (ox + x) + 3]),
                    tuple(refrow[3 * gx: 3 * gx + 3]))
    return None


def expectfill(game, size, ref, pw, ph, ox, oy, what, target=None, name=None, still=False):
    """The picture, pw x ph at (ox, oy) in the window of the given size, fills 95 % of
    the window's binding side at least and shows the reference (fillmismatch)."""
    if max(pw / size[0], ph / size[1]) < 0.95:
        fail("%s: a %dx%d picture fills too little of a %dx%d window" % (what, pw, ph, *size))
    return game.show(size, lambda picture: fillmismatch(picture, ref, pw, ph, ox, oy, what), target, name, still)


def windowpixel(n, size, g, last=False):
    """The first (or last) window pixel of a picture size wide whose centre
    falls in game pixel g."""
    inside = [x for x in range(size) if (2 * x + 1) * n // (2 * size) == g]
    return inside[-1] if last else inside[0]


def fillclicks(game, ref, refsel, pw, ph, ox, oy, size, what, target=None):
    """Tile 0 selected through the window pixel at the top left of its top
    left game pixel, let go through the bottom right of its bottom right one;
    then a click on the last window pixel of the game pixel just left of it,
    which selects nothing."""
    x0, y0, x1, y1 = TILE0
    game.click(ox + windowpixel(W, pw, x0), oy + windowpixel(H, ph, y0))
    expectfill(game, size, refsel, pw, ph, ox, oy, what + ", tile 0 clicked at its top left pixel", target)
    game.click(ox + windowpixel(W, pw, x1, True), oy + windowpixel(H, ph, y1, True))
    expectfill(game, size, ref, pw, ph, ox, oy, what + ", tile 0 clicked again at its bottom right", target)
    game.click(ox + windowpixel(W, pw, x0 - 1, True), oy + windowpixel(H, ph, y0))
    expectfill(game, size, ref, pw, ph, ox, oy, what + ", a click just left of tile 0", target, still=True)
    if ox > 0:
        game.click(ox - 1, oy + windowpixel(H, ph, y0))
        expectfill(game, size, ref, pw, ph, ox, oy, what + ", a click on the bar left of tile 0", target, still=True)


def onscreen(game, size=None):
    """A window manager puts a fullscreen window at the screen's corner; there
    is none here, so the test does it where SDL left it elsewhere, once the
    window has the size given (20 s at most)."""
    deadline = time.time() + 20
    while size and game.size() != size and time.time() < deadline:
        time.sleep(0.05)
    x, y, _, _ = game.geometry()
    if (x, y) != (0, 0):
        xdotool("windowmove", game.window, "0", "0")


# The game at its own size: the pictures every scale must show, tile 0 at rest
# and selected.
# Each is the picture once it has changed and then stays.
game = Window()
game.show((W, H), lambda picture: None if any(picture[2]) else "the game at its own size shows nothing")
ref = game.settle((W, H), name="scale1-%s" % screen)
game.click(TILE0[0], TILE0[1])
game.show((W, H), lambda picture: None if picture != ref else
          "a click on tile 0 changed nothing at the game's own size")
refsel = game.settle((W, H))
game.click(TILE0[0], TILE0[1])
game.show((W, H), lambda picture: None if picture == ref else
          "a second click on tile 0 did not let it go at the game's own size")
game.end()

auto = min(SW * 85 // 100 // W, SH * 85 // 100 // H)
game = Window("--scale", "auto")
expect(game, (W * auto, H * auto), ref, auto, 0, 0, "--scale auto on %s" % screen, name="auto-%s" % screen)
# The window carries the desktop icon's picture, data/icon.pcx: as an icon
# pixmap with classic SDL 1.2, as _NET_WM_ICON through SDL 2.
props = subprocess.run(["xprop", "-id", game.window], capture_output=True, text=True).stdout
if "bitmap id # to use for icon" not in props and "_NET_WM_ICON(CARDINAL) = \tIcon (64 x 64)" not in props:
    fail("the window has no icon of 64 x 64")
game.end()

if SW >= 3840:
    for s in (2, 3):
        game = Window("--scale", str(s))
        size = (W * s, H * s)
        expect(game, size, ref, s, 0, 0, "--scale %d" % s)
        clicks(game, ref, refsel, s, 0, 0, size, "--scale %d" % s)
        if s == 3:
            # Resized by hand: larger, the picture keeps scale 3 centred with
            # bars; smaller, it drops to 1; never below the game's own size.
            onscreen(game)
            for size, scale, ox, oy in (((2000, 1300), 3, 40, 50), ((700, 450), 1, 30, 25),
                                        ((2600, 1700), 4, 20, 50)):
                xdotool("windowsize", game.window, str(size[0]), str(size[1]))
                what = "--scale 3 resized to %dx%d" % size
                expect(game, size, ref, scale, ox, oy, what, name="resized-%dx%d" % size)
                clicks(game, ref, refsel, scale, ox, oy, size, what)
            xdotool("windowsize", game.window, "300", "200")
            expect(game, (W, H), ref, 1, 0, 0, "--scale 3 resized to 300x200")
        game.end()
elif SW >= 2 * W and SH >= 2 * H:
    # Scaled by the environment, with sdl12-compat asked to enlarge windows
    # too: the game does its own scaling, so the window is not doubled again.
    game = Window(env={"PAGODA_SCALE": "2", "SDL12COMPAT_WINDOW_SCALING": "2"})
    window = (2 * W, 2 * H)
    expect(game, window, ref, 2, 0, 0, "PAGODA_SCALE=2")
    s = min(SW // W, SH // H)
    ox, oy = (SW - W * s) // 2, (SH - H * s) // 2
    for name in ("F11", "alt+Return"):
        game.key(name)
        onscreen(game, (SW, SH))
        what = "%s from a %dx%d window" % (name, *window)
        expect(game, (SW, SH), ref, s, ox, oy, what, "root", name="fullscreen-%s" % name)
        clicks(game, ref, refsel, s, ox, oy, (SW, SH), what, "root")
        game.key(name)
        expect(game, window, ref, 2, 0, 0, "%s twice" % name)
    game.end()

# With fill, on the screens where no whole scale fills the window: the
# window as large as fits in 85 % of the screen with no bar, the whole screen
# with bars only across the spare width, clicks through the blocks at a
# scale between whole ones.
pw, ph = fitpicture(SW * 85 // 100, SH * 85 // 100)
game = Window("--scale", "fill") if (SW, SH) in ((1366, 768), (2560, 1440)) else None
if game:
    what = "--scale fill on %s" % screen
    expectfill(game, (pw, ph), ref, pw, ph, 0, 0, what, name="fill-%s" % screen)
    fillclicks(game, ref, refsel, pw, ph, 0, 0, (pw, ph), what)
    game.key("F11")
    onscreen(game, (SW, SH))
    fw, fh = fitpicture(SW, SH)
    what = "--scale fill on the whole %s screen" % screen
    expectfill(game, (SW, SH), ref, fw, fh, (SW - fw) // 2, (SH - fh) // 2, what, "root",
               name="fill-fullscreen-%s" % screen)
    fillclicks(game, ref, refsel, fw, fh, (SW - fw) // 2, (SH - fh) // 2, (SW, SH), what, "root")
    game.key("F11")
    game.settle((pw, ph))
    game.end()

finish()
