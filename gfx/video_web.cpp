// video_web.cpp -- the window in a browser: Emscripten's SDL 1.2 draws on the
// page's canvas, which is always 32-bit and never resized by the game.
#include "gfx/gfx.h"
#include "gfx/platform.h"

windowplan planwindow() {
    // The canvas is 32-bit, so the game keeps its own screen; the page
    // scales what it shows by itself.
    windowscale = 1;
    ownscreen = 1;
    return windowplan{};
}

// The canvas never changes its mode, and the browser's SDL has no modifier
// state to set.
void releasemodifiers() {}

// The browser's SDL keeps its events in a list that never drops one, and its
// key state is indexed by scancode, not by key symbol: the events alone say
// which key is held.
int sdlkeyheld(int) { return 1; }
