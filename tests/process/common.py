# common.py -- shared by the whole-program tests written in Python, as
# common.bash is by those in bash: the game's screen size, the board as the
# game lays it out and its free tiles, failures, xdotool, a connection to
# the X server through Xlib itself, screenshots read back, and the game
# started in its own window and ended with Escape. Imported, not run.
import ctypes
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "pictures"))
import board  # noqa: E402,F401  (re-exported) the layout, tile places, face size and board colour

W, H = board.SCREENW, board.SCREENH  # the game's screen, and its window at its own size
MAXW, MAXH = board.MAXWINDOWW, board.MAXWINDOWH  # the largest window the game opens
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


class Attributes(ctypes.Structure):
    # XWindowAttributes
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class X:
    """A connection of the test's own to the X server, through Xlib itself:
    for requests sent closer together than a program started for each can
    send them, and for what the server has of a window now."""

    def __init__(self):
        self.xlib = xlib = ctypes.CDLL("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
        xlib.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.display = xlib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.root = xlib.XDefaultRootWindow(self.display)

    def attributes(self, window):
        a = Attributes()
        self.xlib.XGetWindowAttributes(self.display, window, ctypes.byref(a))
        return a

    def size(self, window):
        a = self.attributes(window)
        return a.width, a.height

    def resize(self, window, w, h):
        """Resizes the window and returns once X has done it."""
        self.xlib.XResizeWindow(self.display, window, w, h)
        self.xlib.XSync(self.display, 0)


def freetiles(gone):
    """The tiles free once the tiles in gone are off the board, in the
    game's order: none on top of it, and at most one of its sides blocked."""
    cells = {}
    for i, (gx, gy, level) in enumerate(board.TILES):
        if i not in gone:
            for dx in (0, 1):
                for dy in (0, 1):
                    cells[(gx + dx, gy + dy, level)] = i
    free = []
    for i, (gx, gy, level) in enumerate(board.TILES):
        if i in gone:
            continue
        left = (gx - 1, gy, level) in cells or (gx - 1, gy + 1, level) in cells
        right = (gx + 2, gy, level) in cells or (gx + 2, gy + 1, level) in cells
        covered = any((gx + dx, gy + dy, level + 1) in cells for dx in (0, 1) for dy in (0, 1))
        if not covered and not (left and right):
            free.append(i)
    return free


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

    def end(self, what=None):
        """Escape, and the game ends with status 0; what names the step in
        failures (the game's options unless given)."""
        what = what or self.args
        self.key("Escape")
        try:
            status = self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            fail("%s: Escape did not end the game" % what)
            return
        if status != 0:
            fail("%s: exit status %d after Escape" % (what, status))
