#!/usr/bin/env python3
# resizefaults.py -- the real game under resizes a window system can send
# but a player rarely does: bursts 10 ms apart, a window made 1 x 1 or
# 32767 x 32767, a hundred large resizes in a row. After each the window
# must settle at once, its picture laid out for the size it really has,
# within the game's size and a desktop's, with the game alive and its
# resident size flat.
#
# Usage: resizefaults.py PAGODA GAMEDIR
# PAGODA is a game built without sanitizers, whose resident size means
# what it says.
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import MAXH, MAXW, H, W, X, fail, finish, xdotool  # noqa: E402
import common  # noqa: E402

pagoda, gamedir = sys.argv[1:3]
ENV = {"ASAN_OPTIONS": "detect_leaks=0:verify_asan_link_order=0"}
os.environ.pop("PAGODA_SCALE", None)


class Game(common.Game):
    def __init__(self, *args):
        super().__init__(pagoda, gamedir, *args, env=ENV, pause=0, keypause=0)
        # At the screen's corner, so that a screenshot holds as much of it as the screen does.
        xdotool("windowmove", self.window, "0", "0")

    def size(self):
        """The window's size; 0 x 0 once it is gone."""
        got = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window], capture_output=True, text=True)
        if got.returncode != 0:
            return 0, 0
        shell = dict(line.split("=") for line in got.stdout.split())
        return int(shell["WIDTH"]), int(shell["HEIGHT"])

    def resize(self, w, h, wait=True):
        command = ["xdotool", "windowsize", self.window, str(w), str(h)]
        if wait:
            subprocess.run(command, check=True)
        else:
            subprocess.Popen(command)

    def rss(self):
        with open("/proc/%d/status" % self.proc.pid) as status:
            return next(int(line.split()[1]) for line in status if line.startswith("VmRSS")) // 1024

    def settled(self, what, seconds=1.0):
        """The window's size once it has stayed the same for the given time;
        a window still changing after ten seconds is a failure."""
        deadline = time.time() + 10
        last, since = self.size(), time.time()
        while time.time() - since < seconds:
            time.sleep(0.05)
            now = self.size()
            if now != last:
                last, since = now, time.time()
            if time.time() > deadline:
                fail("%s: the window still changes size after 10 s" % what)
                break
        return last

    def layout(self, size, what):
        """The picture of a whole scale centred in a window of that size:
        black at the left and top edges of the middle row and column up to
        where the picture starts, the picture from there."""
        # The frame can have its size a moment before the picture in it does.
        for _ in range(20):
            data = subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"], check=True,
                                  capture_output=True).stdout
            if len(data) == 3 * size[0] * size[1]:
                break
            time.sleep(0.1)
        w, h = size
        if len(data) != 3 * w * h:
            fail("%s: a %dx%d window gave a screenshot of %d bytes" % (what, w, h, len(data)))
            return
        s = max(1, min(w // W, h // H))
        ox, oy = (w - W * s) // 2, (h - H * s) // 2
        row = data[3 * w * (h // 2): 3 * w * (h // 2 + 1)]
        left = next((i // 3 for i in range(0, len(row), 3) if row[i: i + 3] != b"\0\0\0"), None)
        column = [data[3 * (w * y + w // 2): 3 * (w * y + w // 2) + 3] for y in range(h)]
        top = next((y for y in range(h) if column[y] != b"\0\0\0"), None)
        if (left, top) != (ox, oy):
            fail("%s: in a %dx%d window the picture starts at (%s, %s), not (%d, %d)" % (what, w, h, left, top, ox, oy))

    def end(self, what):
        if self.proc.poll() is not None:
            fail("%s: the game ended by itself with status %d" % (what, self.proc.returncode))
            return
        super().end(what)


# A burst of 20 resizes 10 ms apart, then one more: the picture laid out for
# the window's last size, every time (classic SDL 1.2 once left it laid out
# for a surface of an earlier size, about one try in five).
game = Game("--scale", "2")
for attempt in range(8):
    for k in range(20):
        game.resize(1000 + 97 * k, 700 + 61 * k, wait=False)
        time.sleep(0.01)
    time.sleep(0.05)
    game.resize(1400 + 2 * attempt, 900)
    what = "burst %d" % attempt
    size = game.settled(what)
    game.layout(size, what)
game.end("bursts")

# The player's last resize wins: one resize, then another a fraction of a
# millisecond to a millisecond and a half later, while the game answers the
# first. SDL 1.2 on SDL 2 set the window back to the first size in about
# two tries in five, since the mode the game set for it resized the window
# again after the second had come. Classic SDL 1.2 can still lose it, in
# the two round trips between the size's reading and its mode's resize,
# which the game cannot hold there (windowsystem_x11.cpp's hold); its count
# is shown, not checked.
game = Game("--scale", "2")
with open("/proc/%d/maps" % game.proc.pid) as maps:
    onsdl2 = "libSDL2" in maps.read()
x = X()
window = int(game.window)
lost = []
for attempt in range(20):
    x.resize(window, 2000 + 10 * attempt, 1300)
    time.sleep((0.3, 0.7, 1.0, 1.5)[attempt % 4] / 1000)
    want = (1400 + 2 * attempt, 900)
    x.resize(window, *want)
    last, since = x.size(window), time.time()
    while time.time() - since < 0.3 and game.proc.poll() is None:
        time.sleep(0.01)
        now = x.size(window)
        if now != last:
            last, since = now, time.time()
    if last != want:
        lost.append("%dx%d for %dx%d" % (*last, *want))
print("the last of two close resizes lost in %d of 20 tries%s" % (len(lost), ": " + ", ".join(lost) if lost else ""),
      flush=True)
if lost and onsdl2:
    fail("two close resizes: the window ended at the first size, not the second, in %d of 20 tries" % len(lost))
game.layout(game.settled("two close resizes"), "two close resizes")
game.end("two close resizes")

# A hundred large resizes 10 ms apart: the window still within a second of
# the last (SDL 1.2 on SDL 2 went on resizing it by itself for a minute),
# laid out for the size it has, and the resident size back near where a
# first ten left it.
game = Game("--scale", "2")
for k in range(10):
    game.resize(2000 + 131 * k, 1300 + 71 * k)
game.settled("ten resizes")
before = game.rss()
for k in range(100):
    game.resize(2000 + 131 * (k % 13), 1300 + 71 * (k % 11), wait=False)
    time.sleep(0.01)
time.sleep(0.5)
start = time.time()
size = game.settled("a hundred resizes")
if time.time() - start > 2:
    fail("a hundred resizes: the window went on changing for %.1f s after them" % (time.time() - start))
game.layout(size, "a hundred resizes")
after = game.rss()
if after > before * 1.25 + 16:
    fail("a hundred resizes: the resident size grew from %d MiB to %d MiB" % (before, after))
print("resident size %d MiB after ten resizes, %d MiB after a hundred more" % (before, after), flush=True)
game.end("a hundred resizes")

# Windows no game can show: smaller than the game, or past any desktop.
game = Game("--scale", "2")
for w, h, want in ((1, 1, (W, H)), (320, 200, (W, H)), (32767, 32767, (MAXW, MAXH)), (16384, 300, (MAXW, H))):
    game.resize(w, h)
    what = "resized to %dx%d" % (w, h)
    got = game.settled(what)
    if game.proc.poll() is not None:
        fail("%s: the game ended with status %d" % (what, game.proc.returncode))
        break
    if got != want:
        fail("%s: the window is %dx%d, expected %dx%d" % (what, *got, *want))
game.end("windows no game can show")

finish()
