#!/usr/bin/env python3
# playdeal.py -- plays the real game in an X window the way a player does:
# reads the faces off screenshots, clicks matching pairs with xdotool until
# the board is empty, then walks the history back and forth with the arrow
# keys, checking the screen after every step. Also checks F1, F2 and Enter.
#
# Usage: playdeal.py PAGODA GAMEDIR SHOTDIR
# What the script knows besides the screen is what a player knows: where the
# tiles stand and when a tile is free. The faces come from the screen alone.
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from common import W, Game, board, fail, finish, freetiles, grab, readppm  # noqa: E402

pagoda, gamedir, shotdir = sys.argv[1:4]

# ---- the board as a player sees it ----

TILES = board.TILES  # (gx, gy, level) of every tile, in the game's order
FACEW, FACEH = board.FACEW, board.FACEH


def position(i):
    return board.place(TILES[i])


def match(a, b):
    if a <= 33 and b <= 33:
        return a == b
    return (36 <= a <= 39 and 36 <= b <= 39) or (40 <= a <= 43 and 40 <= b <= 43)


def clickpoint(i, free):
    """A point in tile i's box that no higher free tile's box takes."""
    px, py = position(i)
    for dy in (23, 10, 36, 3, 42):
        for dx in (20, 8, 32, 2, 37):
            x, y = px + dx, py + dy
            if not any(j != i and TILES[j][2] >= TILES[i][2] and position(j)[0] <= x < position(j)[0] + FACEW
                       and position(j)[1] <= y < position(j)[1] + FACEH for j in free):
                return x, y
    raise RuntimeError("no point to click tile %d" % i)


# ---- pictures ----

def q565(r, g, b):
    return (r >> 3, g >> 2, b >> 3)


def screenshot(name=None):
    w, _, pixels = grab(game.window, os.path.join(shotdir, name + ".png") if name else None)
    return w, pixels


def waitfor(ready, name=None):
    """Screenshots until ready(shot) holds, for at most 20 s (a slow machine's
    time, which only a failing run waits out); the last one."""
    deadline = time.time() + 20
    while True:
        shot = screenshot()
        if ready(shot) or time.time() > deadline:
            if name:
                screenshot(name)
            return shot


def shotpixel(shot, x, y):
    w, pixels = shot
    o = 3 * (y * w + x)
    return q565(pixels[o], pixels[o + 1], pixels[o + 2])


tileset = readppm(subprocess.run(["convert", os.path.join(gamedir, "data/tiles0.pcx"), "ppm:-"], check=True,
                                 capture_output=True).stdout)
SAMPLES = [(x, y) for y in range(1, 46, 3) for x in range(1, 40, 3)]


def cellpixels(face):
    w, _, pixels = tileset
    cx, cy = (face % board.CELLSPERROW) * board.CELLW, (face // board.CELLSPERROW) * board.CELLH
    out = []
    for x, y in SAMPLES:
        o = 3 * ((cy + y) * w + cx + x)
        r, g, b = pixels[o], pixels[o + 1], pixels[o + 2]
        out.append((q565(r, g, b), q565(3 * r >> 2, 3 * g >> 2, 3 * b >> 2)))
    return out


FACES = list(range(34)) + list(range(36, 44))
CELLS = {f: cellpixels(f) for f in FACES}


def distance(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])


def facefit(seen, cell):
    return sum(min(distance(s, plain), distance(s, dark)) for s, (plain, dark) in zip(seen, cell) if s is not None)


def body(j):
    """The screen rectangle a tile's drawing can cover: its face, edges and side strips."""
    px, py = position(j)
    return px - 6, py, px + 39, py + 51


# For each tile, the higher tiles whose drawing reaches over its face.
OVER = []
for i in range(144):
    fx0, fy0 = position(i)[0] - 2, position(i)[1] + 2
    OVER.append([j for j in range(144) if TILES[j][2] > TILES[i][2]
                 and body(j)[0] <= fx0 + 39 and body(j)[2] >= fx0 and body(j)[1] <= fy0 + 45 and body(j)[3] >= fy0])


def hidden(i, x, y, gone):
    """Whether a tile drawn over tile i covers screen point (x, y)."""
    for j in OVER[i]:
        if j not in gone:
            x0, y0, x1, y1 = body(j)
            if x0 <= x <= x1 and y0 <= y <= y1:
                return True
    return False


def faceseen(shot, i):
    """The sampled face pixels of tile i on the screen; None where another tile covers them."""
    px, py = position(i)
    return [None if hidden(i, px - 2 + x, py + 2 + y, gone) else shotpixel(shot, px - 2 + x, py + 2 + y)
            for x, y in SAMPLES]


def readface(shot, i):
    """The face whose cell best fits the tile's face on the screen, shadows allowed, and how well:
    the first of the best, as min() gives it, a cell left as soon as it fits worse than the best."""
    seen = faceseen(shot, i)
    best = None
    for f, cell in CELLS.items():
        fit = 0
        for s, (plain, dark) in zip(seen, cell):
            if s is not None:
                fit += min(distance(s, plain), distance(s, dark))
                if best and fit > best[1]:
                    break
        else:
            if not best or fit < best[1]:
                best = (f, fit)
    return best


GOOD = 2 * len(SAMPLES)  # a face read off the screen differs by at most a step per sample or so


# ---- the game ----

# A numbered deal, the same on every computer: this player clears it in its
# 72 removals without taking a pair back, so a run takes as long every time.
DEAL = 2
# Every click and key is followed by screenshots until the screen shows its
# effect, so the game is given no time of its own.
game = Game(pagoda, gamedir, "--deal", str(DEAL), pause=0, keypause=0)

faces = {}
gone = []  # removal order, pairs in sequence


def learn(shot, free):
    for i in free:
        if i in faces:
            d = facefit(faceseen(shot, i), CELLS[faces[i]])
            if d > GOOD:
                fail("tile %d: the screen no longer shows its face %d (distance %d)" % (i, faces[i], d))
            continue
        f, d = readface(shot, i)
        if d > GOOD:
            fail("tile %d: no face fits the screen (best %d at %d)" % (i, f, d))
        faces[i] = f


def background_only(shot, area):
    """Every pixel of the board area shows the plain background."""
    bg = q565(*board.BOARDCOLOUR)
    x0, y0, x1, y1 = area
    return all(shotpixel(shot, x, y) == bg for y in range(y0, y1, 2) for x in range(x0, x1, 2))


start_free = freetiles(set())
shot = waitfor(lambda s: all(readface(s, i)[1] <= GOOD for i in start_free), "start")
learn(shot, start_free)
start_faces = {i: faces[i] for i in start_free}

# A selected tile shows lightened; clicking it again takes the selection back.
i = start_free[0]
px, py = position(i)


def tilepixels(shot):
    return [shotpixel(shot, px - 2 + x, py + 2 + y) for x, y in SAMPLES]


def lightened(shot):
    return sum(distance(a, b) for a, b in zip(before, tilepixels(shot))) >= len(SAMPLES)


before = tilepixels(shot)
game.click(*clickpoint(i, start_free))
shot = waitfor(lightened, "selected")
if not lightened(shot):
    fail("a selected tile does not look selected")
game.click(*clickpoint(i, start_free))
shot = waitfor(lambda s: tilepixels(s) == before)
if tilepixels(shot) != before:
    fail("a deselected tile does not look as before")


def group(f):
    return f if f <= 33 else (36 if f < 40 else 40)


def plan(gone0, dead, limit=4000):
    """Pairs to take next, using only the faces seen: a way from the board without gone0
    to the first board that shows an unseen tile, or to the empty board. False when no such
    way exists (the board is a dead end), None when the search gave up."""
    nodes = [0]
    path = []

    def dfs(gone, free, first):
        nodes[0] += 1
        if len(gone) == 144 or (not first and any(i not in faces for i in free)):
            return True
        key = frozenset(gone)
        if key in dead:
            return False
        if nodes[0] > limit:
            return None
        known = [i for i in free if i in faces]
        unseen = sum(1 for i in range(144) if i not in gone and i not in faces)
        bygroup, left = {}, {}
        for i in known:
            bygroup.setdefault(group(faces[i]), []).append(i)
        for i in range(144):
            if i not in gone and i in faces:
                left[group(faces[i])] = left.get(group(faces[i]), 0) + 1
        options = []
        for g, ts in bygroup.items():
            # With every face known, taking all that is left of a group is never wrong.
            if unseen == 0 and len(ts) == left[g] and len(ts) in (2, 4):
                options = [(ts[0], ts[1])]
                break
            options += [(ts[a], ts[b]) for a in range(len(ts)) for b in range(a + 1, len(ts))]
        scored = []
        for i, j in options:
            nf = freetiles(gone | {i, j})
            scored.append((-(2 * len(set(nf) - set(free)) + TILES[i][2] + TILES[j][2]), i, j, nf))
        scored.sort()
        gaveup = False
        for _, i, j, nf in scored:
            path.extend([i, j])
            r = dfs(gone | {i, j}, nf, False)
            if r:
                return True
            del path[-2:]
            gaveup = gaveup or r is None
        if gaveup:
            return None
        dead.add(key)
        return False

    r = dfs(set(gone0), freetiles(set(gone0)), True)
    return path if r else r


def removepair(i, j):
    global shot
    free = freetiles(set(gone))
    game.click(*clickpoint(i, free))
    game.click(*clickpoint(j, free))
    gone.extend([i, j])
    shot = waitfor(lambda s: all(facefit(faceseen(s, k), CELLS[faces[k]]) > GOOD for k in (i, j)),
                   "half" if len(gone) == 72 else None)
    for k in (i, j):
        if facefit(faceseen(shot, k), CELLS[faces[k]]) <= GOOD:
            fail("tile %d still shows its face after its pair was removed" % k)
    learn(shot, freetiles(set(gone)))


def undopair():
    global shot
    pair = gone[-2:]
    game.key("Left")
    del gone[-2:]
    free = freetiles(set(gone))
    shot = waitfor(lambda s: all(facefit(faceseen(s, k), CELLS[faces[k]]) <= GOOD for k in pair if k in free))
    for k in pair:
        if k in free and facefit(faceseen(shot, k), CELLS[faces[k]]) > GOOD:
            fail("undo: tile %d does not show its face again" % k)
    learn(shot, free)


backtracked = [0]  # pairs taken back on the way to the empty board


def play(maxmoves=700):
    # A player who cannot see under the pile: take pairs until a new tile
    # shows, and back out with Left from a board that leads nowhere.
    dead = set()
    moves = 0
    while len(gone) < 144 and moves < maxmoves:
        path = plan(gone, dead)
        if path:
            for k in range(0, len(path), 2):
                removepair(path[k], path[k + 1])
                moves += 1
        elif gone:
            if path is False:
                dead.add(frozenset(gone))
            undopair()
            moves += 1
            backtracked[0] += 1
        else:
            return
    return len(gone) == 144


def dealt(shot):
    """A full board on the screen: each tile free on it shows a face."""
    return all(readface(shot, i)[1] <= GOOD for i in freetiles(set()))


# Most deals clear on the first try; a deal the search gives up on is
# replaced with Enter, as a player would.
for attempt in range(5):
    if play():
        break
    print("deal %d not cleared; dealing anew" % attempt, flush=True)
    game.key("Return")
    gone.clear()
    faces.clear()
    shot = waitfor(dealt)
    learn(shot, freetiles(set()))
if len(gone) == 144:
    shot = screenshot("empty")
    if not background_only(shot, (0, 0, W, 300)):
        fail("the cleared board shows more than the background")
    # Take the last pairs back one by one and check they stand on the screen
    # again, then remove them once more with Right.
    undone = []
    for step in range(3):
        pair = gone[-2:]
        undopair()
        undone.append(pair)
        for i in pair:
            f, d = readface(shot, i)
            if f != faces[i] or d > GOOD:
                fail("undo: tile %d shows face %d, expected %d" % (i, f, faces[i]))
    for pair in reversed(undone):
        game.key("Right")
        gone.extend(pair)
        shot = waitfor(lambda s: all(facefit(faceseen(s, k), CELLS[faces[k]]) > GOOD for k in pair))
        for k in pair:
            if facefit(faceseen(shot, k), CELLS[faces[k]]) <= GOOD:
                fail("redo: tile %d still shows its face" % k)
    if not background_only(shot, (0, 0, W, 300)):
        fail("redo did not clear the board again")
else:
    fail("the board was not cleared: %d tiles left" % (144 - len(gone)))

# Enter deals another board; F1 shows other faces; F2 another background.
removed = len(gone)
gone.clear()
game.key("Return")
shot = waitfor(dealt, "newdeal")
new_faces = {i: readface(shot, i)[0] for i in start_free}
if new_faces == start_faces:
    fail("Enter dealt the same faces")


def faceregions(shot):
    return [[shotpixel(shot, position(i)[0] - 2 + x, position(i)[1] + 2 + y) for x, y in SAMPLES] for i in start_free]


def otherfaces(shot, after):
    return sum(a != b for a, b in zip(faceregions(shot), faceregions(after))) >= len(start_free) // 2


corners = [(5, 395), (630, 5), (320, 390)]


def otherbackground(shot, after):
    return any(shotpixel(shot, x, y) != shotpixel(after, x, y) for x, y in corners)


game.key("F1")
after = waitfor(lambda s: otherfaces(shot, s), "tileset1")
if not otherfaces(shot, after):
    fail("F1 did not change the faces")
game.key("F2")
shot = waitfor(lambda s: otherbackground(s, after), "background1")
if not otherbackground(shot, after):
    fail("F2 did not change the background")
game.end()

print("%d pairs removed by clicks, %d taken back on the way" % (removed // 2, backtracked[0]))
finish()
