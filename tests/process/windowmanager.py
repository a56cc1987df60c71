#!/usr/bin/env python3
# windowmanager.py -- the game resized with no window manager and then
# under openbox, with X's RECORD extension counting each time the game
# takes the server for itself. With no manager SDL 1.2 on SDL 2 holds the
# server around each resize, so a resize the player makes meanwhile is not
# undone; under a manager nothing may hold it, since the manager answers
# the game's own resizes and every other program waits meanwhile. In both
# the window keeps the player's last size, its picture laid out for it.
# Then under openbox, storms of resizes and of F11 presses, each followed by
# one resize from another program: the window ends at that last size.
#
# Usage: windowmanager.py PAGODA GAMEDIR
import ctypes
import os
import random
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import H, W, X, fail, finish, xdotool  # noqa: E402

pagoda, gamedir = sys.argv[1:3]
ENV = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0")
ENV.pop("PAGODA_SCALE", None)
GRABSERVER = 36  # the core request's opcode
FROMCLIENT = 1  # XRecordFromClient, a request as a client sent it
SUBSTRUCTUREREDIRECT = 1 << 20


class InterceptData(ctypes.Structure):
    # XRecordInterceptData
    _fields_ = [("id_base", ctypes.c_ulong), ("server_time", ctypes.c_ulong), ("client_seq", ctypes.c_ulong),
                ("category", ctypes.c_int), ("client_swapped", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("data_len", ctypes.c_ulong)]


server = X()
xlib, display, root, attributes = server.xlib, server.display, server.root, server.attributes
xtst = ctypes.CDLL("libXtst.so.6")
xtst.XRecordAllocRange.restype = ctypes.POINTER(ctypes.c_ubyte)
xtst.XRecordCreateContext.restype = ctypes.c_ulong
xtst.XRecordCreateContext.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong), ctypes.c_int,
                                      ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte)), ctypes.c_int]
INTERCEPT = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.POINTER(InterceptData))
xtst.XRecordEnableContext.argtypes = [ctypes.c_void_p, ctypes.c_ulong, INTERCEPT, ctypes.c_void_p]
xtst.XRecordDisableContext.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XRecordFreeData.argtypes = [ctypes.POINTER(InterceptData)]


class GrabCount:
    """Counts the server grabs of every client from the start until stop,
    by the resource base of the client that took it."""

    def __init__(self):
        self.grabs = {}
        self.data = xlib.XOpenDisplay(None)
        requests = xtst.XRecordAllocRange()
        requests[0] = requests[1] = GRABSERVER  # core_requests.first, .last
        allclients = ctypes.c_ulong(3)  # XRecordAllClients
        self.context = xtst.XRecordCreateContext(display, 0, ctypes.byref(allclients), 1, ctypes.byref(requests), 1)
        xlib.XSync(display, 0)
        self.callback = INTERCEPT(self.intercepted)
        self.thread = threading.Thread(target=xtst.XRecordEnableContext,
                                       args=(self.data, self.context, self.callback, None))
        self.thread.start()

    def intercepted(self, _, data):
        if data.contents.category == FROMCLIENT and data.contents.data_len and data.contents.data[0] == GRABSERVER:
            base = data.contents.id_base
            self.grabs[base] = self.grabs.get(base, 0) + 1
        xtst.XRecordFreeData(data)

    def stop(self):
        xtst.XRecordDisableContext(display, self.context)
        xlib.XSync(display, 0)
        self.thread.join(10)
        return self.grabs

    def by(self, window):
        """The grabs of the client that made the window (a client's
        resources share the bits above the server's resource mask)."""
        return sum(n for base, n in self.grabs.items() if base >> 21 == window >> 21)


def settled(window):
    """The window's size once it has stayed the same for 0.3 s, ten times
    as long as the game takes to answer a resize."""
    deadline = time.time() + 10
    last, since = None, time.time()
    while time.time() - since < 0.3 and time.time() < deadline:
        a = attributes(window)
        if (a.width, a.height) != last:
            last, since = (a.width, a.height), time.time()
        time.sleep(0.05)
    return last


def layout(window, size, what, seconds=0):
    """The picture fills the window one way and is centred the other: as
    much black at the left edge of the middle row as at its right, and at
    the top of the middle column as at its bottom. Given seconds, the
    picture may take that long to be laid out."""
    deadline = time.time() + seconds
    while True:
        wrong = misplaced(window, size)
        if not wrong or time.time() > deadline:
            break
        time.sleep(0.1)
    if wrong:
        fail("%s: %s" % (what, wrong))


def misplaced(window, size):
    """What is wrong with the picture's place in a window of size; None
    when nothing is."""
    w, h = size
    for _ in range(20):
        data = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"], check=True,
                              capture_output=True).stdout
        if len(data) == 3 * w * h:
            break
        time.sleep(0.1)
    if len(data) != 3 * w * h:
        return "a %dx%d window gave a screenshot of %d bytes" % (w, h, len(data))
    row = [data[3 * (w * (h // 2) + x): 3 * (w * (h // 2) + x) + 3] for x in range(w)]
    column = [data[3 * (w * y + w // 2): 3 * (w * y + w // 2) + 3] for y in range(h)]

    def black(pixels):
        return next((i for i, p in enumerate(pixels) if p != b"\0\0\0"), len(pixels))

    left, right, top, bottom = black(row), black(row[::-1]), black(column), black(column[::-1])
    if abs(left - right) > 1 or abs(top - bottom) > 1 or min(left + right, top + bottom) > 1:
        return ("in a %dx%d window the picture has %d, %d, %d and %d black columns and rows at its left, right, "
                "top and bottom" % (w, h, left, right, top, bottom))
    return None


def resized(what):
    """The game resized three times as a player would, through xdotool:
    whether it runs on SDL 2, and the number of server grabs it took
    meanwhile."""
    proc = subprocess.Popen([pagoda, "--scale", "fill"], cwd=gamedir, env=ENV)
    window = int(subprocess.run(["xdotool", "search", "--sync", "--name", "^Pagoda$"], capture_output=True,
                                text=True, timeout=20).stdout.split()[0])
    with open("/proc/%d/maps" % proc.pid) as maps:
        onsdl2 = "libSDL2" in maps.read()
    settled(window)
    count = GrabCount()
    for k in range(3):
        want = (1000 + 411 * k, 700 + 197 * k)
        xdotool("windowsize", str(window), *map(str, want))
        got = settled(window)
        if got != want:
            fail("%s: resized to %dx%d, the window is %dx%d" % (what, *want, *got))
    layout(window, got, what)
    count.stop()
    grabs = count.by(window)
    print("%s: %d server grabs by the game in 3 resizes" % (what, grabs), flush=True)
    if proc.poll() is not None:
        fail("%s: the game ended by itself with status %d" % (what, proc.returncode))
        return onsdl2, grabs
    xdotool("windowfocus", "--sync", str(window), "key", "Escape")
    try:
        if proc.wait(timeout=20) != 0:
            fail("%s: exit status %d after Escape" % (what, proc.returncode))
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        fail("%s: Escape did not end the game" % what)
    return onsdl2, grabs


onsdl2, grabs = resized("no window manager")
# Classic SDL 1.2 draws on a second connection, which a grab by its first
# would leave waiting for ever: it never holds the server.
if onsdl2 and grabs == 0:
    fail("no window manager: the game on SDL 2 never held the server while it answered a resize")
if not onsdl2 and grabs:
    fail("no window manager: the game on classic SDL 1.2 took the server %d times" % grabs)

manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.time() + 10
while not attributes(root).all_event_masks & SUBSTRUCTUREREDIRECT and time.time() < deadline:
    time.sleep(0.05)
onsdl2, grabs = resized("under openbox")
if grabs:
    fail("under openbox: the game held the server %d times, the manager and every other program waiting" % grabs)

def storms():
    """Storms a player could not make by hand, each followed by one resize to
    1400x900 sent by another program: the window must end at that size, as
    any other program's window does under the same storm. The game's own
    mode changes answered the storm's sizes after the manager had given the
    window the last one, and put an old size back."""
    proc = subprocess.Popen([pagoda, "--scale", "fill"], cwd=gamedir, env=ENV)
    window = int(subprocess.run(["xdotool", "search", "--sync", "--name", "^Pagoda$"], capture_output=True,
                                text=True, timeout=20).stdout.split()[0])
    start = settled(window)
    xdotool("windowfocus", "--sync", str(window))
    rnd = random.Random(30)

    def unpaced(sizes):
        for w, h in sizes:
            xlib.XResizeWindow(display, window, w, h)
        xlib.XSync(display, 0)

    def f11(times):
        for _ in range(times):
            xdotool("key", "F11")
            time.sleep(0.03)

    # F11 goes to the whole screen and back, each once the manager has done
    # what the game asked.
    for want in ((3840, 2160), start):
        f11(1)
        deadline = time.time() + 10
        while server.size(window) != want and time.time() < deadline:
            time.sleep(0.05)
        got = settled(window)
        if got != want:
            fail("under openbox, F11: the window is %dx%d, expected %dx%d" % (*got, *want))
    for what, storm in (
            ("102 presses of F11 30 ms apart", lambda: f11(102)),
            ("500 resizes to random sizes", lambda: unpaced((rnd.randint(1, 8000), rnd.randint(1, 5000))
                                                            for _ in range(500))),
            ("100 resizes past the largest window", lambda: unpaced((rnd.randint(3840, 16384),
                                                                     rnd.randint(3840, 16384)) for _ in range(100)))):
        storm()
        server.resize(window, 1400, 900)
        got = settled(window)
        if got != (1400, 900):
            fail("under openbox, %s then one to 1400x900: the window is %dx%d" % (what, *got))
        layout(window, got, "under openbox, %s" % what, seconds=3)
    if proc.poll() is not None:
        fail("under openbox, storms: the game ended by itself with status %d" % proc.returncode)
        return
    # After the storms a key can still be lost on its way (the focus the
    # manager gives back, SDL's own queue), so Escape is pressed again now
    # and then; a game that never ends still fails.
    for _ in range(4):
        xdotool("windowfocus", "--sync", str(window), "key", "Escape")
        try:
            if proc.wait(timeout=5) != 0:
                fail("under openbox, storms: exit status %d after Escape" % proc.returncode)
            break
        except subprocess.TimeoutExpired:
            pass
    else:
        proc.kill()
        proc.wait()
        fail("under openbox, storms: Escape did not end the game")


storms()
manager.terminate()
manager.wait()
finish()
