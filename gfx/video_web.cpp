// video_web.cpp -- the window in a browser: Emscripten's SDL 1.2 draws on the
// page's canvas, which is always 32-bit and as large as the page asks.
#include <algorithm>

#include "gfx/gfx.h"
#include "gfx/platform.h"

windowplan planwindow() {
    // The canvas is 32-bit, so the game keeps its own screen. The page
    // chooses the canvas's scale, at start-up through --scale and later as
    // the page is resized (windowresized), so that the browser only ever
    // scales the picture down, smoothly.
    windowscale = std::clamp(windowscale, 1, 8);
    ownscreen = 1;
    windowplan plan{};
    plan.resizable = true;
    return plan;
}

// The canvas has the size the page gave it.
bool windowsystemsize(int *, int *) { return false; }

// The browser's SDL has no modifier state to set.
void releasemodifiers() {}

// The browser's SDL keeps its events in a list that never drops one, and its
// key state is indexed by scancode, not by key symbol: the events alone say
// which key is held.
int sdlkeyheld(int) { return 1; }
