# common.py -- shared by the whole-program tests written in Python, as
# common.bash is by those in bash: the game's screen size, the board as the
# game lays it out, failures, xdotool, screenshots read back, and the game
# started in its own window and ended with Escape. Imported, not run.
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "pictures"))
import board  # noqa: E402,F401  (re-exported) the layout, tile places, face size and board colour

W, H = 640, 400  # the game's screen, and its window at its own size
failures = []


def fail(text):
    print("FAIL:", text, flush=True)
    failures.append(text)


def finish():
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def readppm(data):
    """(width, height, pixels) of a binary PPM, three bytes a pixel, row by row."""
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6", "not a PPM"
    w, h = int(parts[1]), int(parts[2])
    return w, h, parts[4][: w * h * 3]


def grab(target, path=None):
    """A screenshot of an X window (an id, or "root") as readppm gives it; kept
    as a PNG at path when one is given."""
    data = subprocess.run(["import", "-window", target, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    if path:
        subprocess.run(["convert", "ppm:-", path], input=data, check=True)
    return readppm(data)


class Game:
    """The game started in gamedir with args, its window found and given the
    keyboard; the time given to the game after each click and each key."""

    def __init__(self, pagoda, gamedir, *args, env=None, pause=0.1, keypause=0.2, title=None):
        self.args = " ".join(args) or "no option"
        self.pause, self.keypause = pause, keypause
        self.proc = subprocess.Popen([pagoda, *args], cwd=gamedir, env=dict(os.environ, **(env or {})))
        # A numbered deal names itself in the title; a pattern given names
        # the window of a deal numbered by the game itself.
        if title is None:
            title = "^Pagoda - deal %s$" % args[args.index("--deal") + 1] if "--deal" in args else "^Pagoda$"
        found = subprocess.run(["xdotool", "search", "--sync", "--name", title], capture_output=True,
                               text=True, timeout=20).stdout.split()
        self.window = found[0]
        xdotool("windowfocus", "--sync", self.window)

    def click(self, x, y):
        # xdotool waits 100 ms after a click unless told otherwise; the pause
        # is the game's time.
        xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "--delay", "0", "1")
        time.sleep(self.pause)

    def key(self, name):
        xdotool("windowfocus", "--sync", self.window, "key", name)
        time.sleep(self.keypause)

    def end(self):
        """Escape, and the game ends with status 0."""
        self.key("Escape")
        try:
            status = self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            fail("%s: Escape did not end the game" % self.args)
            return
        if status != 0:
            fail("%s: exit status %d after Escape" % (self.args, status))
