#!/usr/bin/env python3
# keyboard.py -- the real game in an X window played with --keyboard's keys
# alone: Tab, Shift+Tab, Up and Down move the yellow outline over the free
# tiles and Space does what a click does. The bare game is played first with
# clicks, and every frame of the keyboard's game must be the bare game's
# frame after the same moves with the outline round the tile the cursor
# must be on, and nothing else changed; the bare game, given the same keys,
# shows no change.
#
# Usage: keyboard.py PAGODA GAMEDIR SHOTDIR WEBFRAMES
# (WEBFRAMES tells the deal's faces, so that the pairs taken match.)
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from common import W, Game, board, fail, finish, freetiles, grab  # noqa: E402

pagoda, gamedir, shotdir, webframes = sys.argv[1:5]
TILES = board.TILES
FACEW, FACEH = board.FACEW, board.FACEH
DEAL = 2
FACES = [int(f) for f in subprocess.run([webframes, "deal", str(DEAL)], check=True, capture_output=True,
                                        text=True, cwd=gamedir).stdout.split()]

# ---- frames ----

# A frame as the game drew it: the screenshot's three channels cut to the
# 5, 6 and 5 bits the game's screen has.
R5 = bytes(v & 0xF8 for v in range(256))
G6 = bytes(v & 0xFC for v in range(256))
YELLOW = (255 & 0xF8, 208 & 0xFC, 0)


def frame(game, name=None):
    _, _, pixels = grab(game.window, os.path.join(shotdir, name + ".png") if name else None)
    return (pixels[0::3].translate(R5), pixels[1::3].translate(G6), pixels[2::3].translate(R5))


def ring(i):
    """The screen offsets of the outline round tile i's face: two pixels
    wide, the face drawn 2 left of and 2 below the tile's reference point."""
    px, py = board.place(TILES[i])
    x, y = px - 4, py
    rects = [(x, y, FACEW + 4, 2), (x, y + FACEH + 2, FACEW + 4, 2), (x, y + 2, 2, FACEH), (x + FACEW + 2, y + 2, 2, FACEH)]
    return [(y0 + dy) * W + x0 + dx for x0, y0, w, h in rects for dy in range(h) for dx in range(w)]


def outlined(reference, i):
    """The reference frame with the outline round tile i."""
    channels = [bytearray(c) for c in reference]
    for at in ring(i):
        for c, v in zip(channels, YELLOW):
            c[at] = v
    return tuple(bytes(c) for c in channels)


def difference(a, b):
    """How many pixels differ, and the box round them."""
    at = [k for k in range(len(a[0])) if any(x[k] != y[k] for x, y in zip(a, b))]
    if not at:
        return "none"
    xs, ys = [k % W for k in at], [k // W for k in at]
    return "%d pixels in x %d-%d, y %d-%d" % (len(at), min(xs), max(xs), min(ys), max(ys))


def waitfor(game, want, what, name):
    """Screenshots until the screen shows frame want, for at most 20 s (a slow
    machine's time, which only a failing run waits out); name keeps the last."""
    deadline = time.time() + 20
    while True:
        shot = frame(game)
        if shot == want:
            return True
        if time.time() > deadline:
            frame(game, name)
            fail("%s: the screen is not as it should be (%s differ; see %s.png)" % (what, difference(shot, want), name))
            return False


def steady(game, other=None):
    """The frame once two screenshots in a row agree (and differ from other)."""
    deadline = time.time() + 20
    last = None
    while time.time() < deadline:
        shot = frame(game)
        if shot == last and shot != other:
            return shot
        last = shot
    fail("the screen did not settle")
    return last


# ---- the cursor as a player expects it ----

def place(i):
    gx, gy, level = TILES[i]
    return gy, gx, level  # reading order: row by row, left to right, lower levels first


def tab(cursor, free, step):
    """Tab (step 1) or Shift+Tab (step -1): the next or the previous free tile
    in reading order, round the ends; from a tile gone, the next one after
    its place; the first free tile when no cursor is shown."""
    order = sorted(free, key=place)
    if cursor is None:
        return order[0]
    if cursor in order:
        return order[(order.index(cursor) + step) % len(order)]
    return next((i for i in order if place(i) > place(cursor)), order[0])


def row(cursor, free, step):
    """Down (step 1) or Up (step -1): the free tile in the nearest row below or
    above, the nearest across in it, the higher one of two alike; where there
    is no such row, the cursor stays."""
    gx, gy, _ = TILES[cursor]
    rows = [i for i in free if (TILES[i][1] - gy) * step > 0]
    return min(rows, key=lambda i: (abs(TILES[i][1] - gy), abs(TILES[i][0] - gx), -TILES[i][2], i), default=cursor)


MOVES = {"Tab": lambda c, f: tab(c, f, 1), "shift+Tab": lambda c, f: tab(c, f, -1),
         "Down": lambda c, f: row(c, f, 1), "Up": lambda c, f: row(c, f, -1)}


def keysto(cursor, target, free):
    """The fewest cursor keys from tile cursor to tile target."""
    paths, todo = {cursor: []}, [cursor]
    for at in todo:
        for key, move in MOVES.items():
            to = move(at, free)
            if to not in paths:
                paths[to] = paths[at] + [key]
                todo.append(to)
    return paths[target]


def pairs(gone):
    """A pair of matching free tiles once the tiles gone are off the board."""
    free = freetiles(gone)
    group = [f if f < 34 else 36 + (f - 36) // 4 * 4 for f in FACES]
    return next((a, b) for k, a in enumerate(free) for b in free[k + 1:] if group[a] == group[b])


def clickpoint(i, free):
    """A point of tile i's click box that no other free tile at its level or
    above takes."""
    px, py = board.place(TILES[i])
    for dy in (23, 10, 36, 3, 42):
        for dx in (20, 8, 32, 2, 37):
            x, y = px + dx, py + dy
            others = [board.place(TILES[j]) for j in free if j != i and TILES[j][2] >= TILES[i][2]]
            if not any(ox <= x < ox + FACEW and oy <= y < oy + FACEH for ox, oy in others):
                return x, y
    raise RuntimeError("no point to click tile %d" % i)


first = pairs(set())
second = pairs(set(first))
IGNORED = ["Tab", "shift+Tab", "Down", "Up", "space", "Tab", "space"]

# ---- the bare game: the frames after each click, and the keys ignored ----

game = Game(pagoda, gamedir, "--deal", str(DEAL), pause=0, keypause=0)
start = steady(game)
free = freetiles(set())
for key in IGNORED:
    game.key(key)
# A tile selected and let go again by clicks: once it is let go, the keys
# before have been taken, and nothing of them may show.
game.click(*clickpoint(first[0], free))
steady(game, start)
game.click(*clickpoint(first[0], free))
waitfor(game, start, "the bare game given the cursor keys", "bare-keys")
references = []  # the frames after each click of the two pairs
gone = set()
for pair in (first, second):
    free = freetiles(gone)
    for i in pair:
        game.click(*clickpoint(i, free))
        references.append(steady(game, references[-1] if references else start))
    gone |= set(pair)
for key in IGNORED:
    game.key(key)
game.key("Left")
waitfor(game, references[1], "the bare game given the cursor keys, then Left", "bare-keys-undo")
game.end("the bare game")

# ---- the keyboard's game: the same moves by the keys alone ----

game = Game(pagoda, gamedir, "--keyboard", "--deal", str(DEAL), pause=0, keypause=0)
waitfor(game, start, "--keyboard before a key", "keyboard-start")
cursor, reference, gone, free = None, start, set(), freetiles(set())
steps = 0


def press(key, want_cursor, want_reference, name=None):
    global cursor, reference, steps
    game.key(key)
    cursor, reference = want_cursor, want_reference
    steps += 1
    if not waitfor(game, outlined(reference, cursor), "key %d (%s), the cursor on tile %d" % (steps, key, cursor),
                   "keyboard-%d" % steps):
        # Every later frame would be off as well: the first is the one to read.
        game.end("--keyboard")
        finish()
    if name:
        frame(game, name)


# The first key shows the cursor on the first free tile; then each of the
# moving keys, round the ends of the reading order too.
press("Tab", tab(None, free, 1), start, "keyboard-first")
for key in ["Tab", "shift+Tab", "shift+Tab", "Up", "Down", "Up"]:
    to = MOVES[key](cursor, free)
    if to != cursor:
        press(key, to, start)
shots = ["keyboard-selected", "keyboard-removed"]
frames = iter(references)
for pair in (first, second):
    for k, i in enumerate(pair):
        for key in keysto(cursor, i, free):
            press(key, MOVES[key](cursor, free), reference)
        if k == 0:
            press("space", i, next(frames), shots[0] if pair == first else None)
        else:
            # The tile gone, the cursor goes on to the next free tile after it.
            gone |= set(pair)
            free = freetiles(gone)
            press("space", tab(i, free, 1), next(frames), shots[1] if pair == first else None)
game.end("--keyboard")
print("%d cursor keys, two pairs removed by Space" % steps)
finish()
