#!/usr/bin/env python3
# keep.py -- the game kept with --keep, as a player meets it. In a real X
# window: a game under way (two pairs removed, one taken back, the next
# tile set and a background, a tile selected) ended each way a game ends
# (Escape, the window closed, SIGTERM, SIGKILL) and started again shows the
# very screen it left; the bare game writes nothing at all. On SDL's dummy
# driver: a game file the player may not read, a full disk, and two games
# started at once.
#
# Usage: keep.py PAGODA GAMEDIR BINDIR SHOTDIR
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from common import Game, board, fail, finish, grab, xdotool  # noqa: E402

pagoda, gamedir, bindir, shotdir = sys.argv[1:5]
scratch = tempfile.mkdtemp()


def newfolder(name):
    path = os.path.join(scratch, name)
    os.makedirs(path)
    return path


def until(check, seconds=10):
    """Polls check until it gives something true, for at most seconds; its last answer."""
    end = time.monotonic() + seconds
    while True:
        got = check()
        if got or time.monotonic() > end:
            return got
        time.sleep(0.02)


def readfile(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def values(text, key):
    for line in text.decode().split("\n"):
        if line.startswith(key + " "):
            return [int(v) for v in line.split()[1:]]
    return None


def centre(i):
    """The middle of tile i's click box, which no other tile's box covers while i is free."""
    px, py = board.place(board.TILES[i])
    return px + board.FACEW // 2, py + board.FACEH // 2


def steadyshot(game):
    """The window once two screenshots in a row agree."""
    last = grab(game.window)
    while True:
        time.sleep(0.1)
        now = grab(game.window)
        if now == last:
            return now
        last = now


def saveshot(game, name):
    grab(game.window, os.path.join(shotdir, name + ".png"))


# ---- each way of ending, then the game taken up again ----

endings = [
    ("Escape", lambda g: xdotool("windowfocus", "--sync", g.window, "key", "Escape"), 0),
    ("the window closed", lambda g: subprocess.run([os.path.join(bindir, "xclose"), g.window], check=True), 0),
    ("SIGTERM", lambda g: g.proc.send_signal(signal.SIGTERM), 0),
    ("SIGKILL", lambda g: g.proc.kill(), -signal.SIGKILL),
]
for name, end, status in endings:
    state = newfolder("state-" + name.replace(" ", "-"))
    env = {"XDG_STATE_HOME": state}
    kept = os.path.join(state, "pagoda", "game")
    game = Game(pagoda, gamedir, "--keep", env=env, title="^Pagoda - deal [0-9]+$")
    first = until(lambda: readfile(kept))
    if not first:
        fail("%s: no game written at start" % name)
        game.proc.kill()
        continue
    deal = values(first, "deal")[0]
    order = values(first, "solution")
    for i in order[:4]:
        game.click(*centre(i))
    for key in ("Left", "F1", "F2"):
        game.key(key)
    game.click(*centre(order[2]))
    lines = [b"\nremoved 2\n", b"\nbacked 1\n", b"\nselected %d\n" % order[2], b"\ntiles 1\n", b"\nbackground 0\n"]
    if not until(lambda: all(line in (readfile(kept) or b"") for line in lines)):
        fail("%s: the game written is not the game played:\n%s" % (name, readfile(kept)))
    before = steadyshot(game)
    saveshot(game, "keep-%s-before" % name.replace(" ", "-"))
    end(game)
    got = game.proc.wait(timeout=20)
    if got != status:
        fail("%s: exit status %d, expected %d" % (name, got, status))
    if sorted(os.listdir(os.path.join(state, "pagoda"))) != ["game", "lock", "records"]:
        fail("%s: the folder holds %s" % (name, sorted(os.listdir(os.path.join(state, "pagoda")))))
    # Started again (the last time through PAGODA_KEEP): the same deal in
    # the title, and the screen it left.
    again = dict(env, PAGODA_KEEP="1") if status < 0 else env
    args = [] if status < 0 else ["--keep"]
    try:
        game = Game(pagoda, gamedir, *args, env=again, title="^Pagoda - deal %d$" % deal)
    except (IndexError, subprocess.TimeoutExpired):
        fail("%s: started again, no window of deal %d" % (name, deal))
        continue
    after = until(lambda: grab(game.window) == before and before, 10)
    saveshot(game, "keep-%s-after" % name.replace(" ", "-"))
    if not after:
        fail("%s: started again, the screen is not the one it left (see %s)" % (name, shotdir))
    print("%s: deal %d taken up again, the screen byte for byte as it was left" % (name, deal), flush=True)
    game.end()

# ---- the bare game keeps nothing ----

home, state = newfolder("home"), newfolder("bare-state")
game = Game(pagoda, gamedir, env={"HOME": home, "XDG_STATE_HOME": state})
game.click(*centre(0))
game.key("F1")
game.key("Right")
game.end()
for folder in (home, state):
    if os.listdir(folder):
        fail("the bare game wrote %s into %s" % (os.listdir(folder), folder))

# ---- on the dummy driver: hostile folders and two games ----


class Dummy:
    """The game with --keep on SDL's dummy driver, its standard error in a file."""

    def __init__(self, state, *args, prefix=(), cwd=gamedir):
        self.err = os.path.join(scratch, "stderr-%d" % time.monotonic_ns())
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_STATE_HOME=state)
        with open(self.err, "w") as err:
            self.proc = subprocess.Popen([*prefix, pagoda, "--keep", *args], cwd=cwd, env=env, stderr=err)

    def said(self):
        return readfile(self.err).decode()

    def end(self, what):
        self.proc.send_signal(signal.SIGTERM)
        if self.proc.wait(timeout=20) != 0:
            fail("%s: exit status %d after SIGTERM" % (what, self.proc.returncode))
        return self.said()


def goodrecord():
    """A game record as the game writes it, from a game of its own."""
    state = newfolder("good-%d" % time.monotonic_ns())
    game = Dummy(state)
    text = until(lambda: readfile(os.path.join(state, "pagoda", "game")))
    game.end("a game to take a record from")
    return readfile(os.path.join(state, "pagoda", "game")) or text


# A game file the player may not read. The superuser reads every file, so
# then the game runs as nobody, in a folder of nobody's.
good = goodrecord()
state = newfolder("noread")
folder = os.path.join(state, "pagoda")
os.makedirs(folder)
with open(os.path.join(folder, "game"), "wb") as f:
    f.write(good)
os.chmod(os.path.join(folder, "game"), 0)
prefix, cwd = (), gamedir
if os.geteuid() == 0:
    for path, _, files in os.walk(state):
        for p in [path] + [os.path.join(path, f) for f in files]:
            os.chown(p, 65534, 65534)
    os.chmod(scratch, 0o755)
    prefix = ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups")
    # Started where nobody may go, beside the same pictures.
    cwd = newfolder("nobody-game")
    os.symlink(os.path.realpath(os.path.join(gamedir, "data")), os.path.join(cwd, "data"))
game = Dummy(state, prefix=prefix, cwd=cwd)
aside = os.path.join(folder, "game.bad")
if not until(lambda: readfile(os.path.join(folder, "game")) and os.path.exists(aside)):
    fail("a game file that cannot be read: not kept aside, or no new game written (%s)" % game.said())
said = game.end("a game file that cannot be read")
want = "pagoda: %s/game could not be read (no permission to read it): kept aside as %s/game.bad" % (folder, folder)
if said.count("\n") != 1 or not said.startswith(want):
    fail("a game file that cannot be read: standard error says %r" % said)
os.chmod(aside, 0o600)
if readfile(aside) != good:
    fail("a game file that cannot be read: game.bad is not the file byte for byte")
fresh = readfile(os.path.join(folder, "game"))
if not fresh or values(fresh, "deal") == values(good, "deal") or values(fresh, "removed") != [0]:
    fail("a game file that cannot be read: the game written is not a fresh deal")
print("a game file that cannot be read: kept aside, a fresh deal, one line: %s" % said.strip(), flush=True)

# A full disk: the state folder on a tmpfs of 64 KiB filled to the last
# byte behind a good record, in a mount namespace of the game's own; the
# game asked for another deal, which it cannot write.
state = newfolder("full")
out = newfolder("full-out")
with open(os.path.join(out, "game"), "wb") as f:
    f.write(good)
script = r'''
mount -t tmpfs -o size=64k tmpfs "$1" || exit 90
mkdir "$1/pagoda" && cp "$2/game" "$1/pagoda/game"
dd if=/dev/zero of="$1/fill" bs=1k 2>/dev/null
shift 2
"$@" 2>"$OUT/err" &
game=$!
for _ in $(seq 500); do grep -q "could not write" "$OUT/err" && break; sleep 0.02; done
kill -TERM $game
wait $game
echo $? >"$OUT/status"
cp -r "$STATE/pagoda" "$OUT/after"
'''
env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_STATE_HOME=state, OUT=out, STATE=state)
run = subprocess.run(["unshare", "-rm", "sh", "-c", script, "sh", state, out, pagoda, "--keep", "--deal", "5"], cwd=gamedir,
                     env=env, capture_output=True, text=True, timeout=60)
if run.returncode != 0:
    print("SKIP a full disk: no tmpfs could be mounted here (%s)" % run.stderr.strip(), flush=True)
else:
    said = readfile(os.path.join(out, "err")).decode()
    want = "pagoda: could not write %s/pagoda/game (No space left on device); what it held before is still there\n" % state
    if said != want:
        fail("a full disk: standard error says %r" % said)
    if readfile(os.path.join(out, "status")) != b"0\n":
        fail("a full disk: exit status %s" % readfile(os.path.join(out, "status")))
    if readfile(os.path.join(out, "after", "game")) != good:
        fail("a full disk: the record before is not there whole")
    # No records either: the game taken up was counted when it was dealt.
    if sorted(os.listdir(os.path.join(out, "after"))) != ["game", "lock"]:
        fail("a full disk: the folder holds %s" % sorted(os.listdir(os.path.join(out, "after"))))
    print("a full disk: the record before kept whole, one line: %s" % said.strip(), flush=True)

# Two games at once: the first keeps the folder, the second plays without
# writing anything and says so; the first's game is the one taken up next.
state = newfolder("two")
kept = os.path.join(state, "pagoda", "game")
first = Dummy(state)
record = until(lambda: readfile(kept))
second = Dummy(state)
said = until(lambda: second.said())
if said != "pagoda: another game keeps its game in %s/pagoda/; this one is not kept\n" % state:
    fail("two games at once: the second says %r" % said)
second.end("the second game")
if readfile(kept) != record:
    fail("two games at once: the second game wrote the first one's record")
first.end("the first game")
ended = readfile(kept)
deal = values(ended, "deal")
third = Dummy(state)


def locked():
    """Whether a game holds the folder's lock: it has started and taken up what was kept."""
    with open(os.path.join(state, "pagoda", "lock")) as f:
        try:
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            return True
        return False


if not until(locked):
    fail("two games at once: the game after them never took the folder")
third.end("the game after them")
if values(readfile(kept), "deal") != deal or third.said():
    fail("two games at once: the next game did not take up the first one's (%s)" % third.said())
print("two games at once: the first keeps its game, the second says: %s" % said.strip(), flush=True)

shutil.rmtree(scratch, ignore_errors=True)
finish()
