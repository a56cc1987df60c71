// video_web.cpp -- the window in a browser: Emscripten's SDL 1.2 draws on the
// page's canvas, which is always 32-bit and as large as the page asks.
#include <emscripten.h>

#include <algorithm>

#include "SDL.h"
#include "gfx/gfx.h"
#include "gfx/platform.h"

// Hands the browser its turn until the page next sees input: a key, the
// mouse, a touch, or Module.pagodawake called (page.cpp's webcode calls it).
// The game goes on in a timer of the runtime's own (which ends the runtime
// when main has returned), after the event has been through every listener,
// so the browser's SDL has queued it when the game looks. Once only, the
// listeners go on the window, ahead of every element's own.
EM_JS(void, waitforinput, (), {
    Asyncify.handleSleep(function(wakeUp) {
        if (!Module.pagodawatching) {
            Module.pagodawatching = true;
            ['keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'mousemove', 'wheel',
             'touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
                window.addEventListener(type, function() {
                    if (Module.pagodawake) Module.pagodawake();
                }, { capture: true, passive: true });
            });
        }
        var woke = false;
        Module.pagodawake = function() {
            if (woke) return;
            woke = true;
            Module.pagodawake = null;
            safeSetTimeout(wakeUp, 0);
        };
    });
});

// The main loop sleeps 1 ms a pass, which in a page wakes the browser a
// thousand times a second. When nothing waits and no key is held there is
// nothing to do until input comes, so the page then sleeps until it does;
// while a key is held the passes go on as they do on the desktop, so its
// repeats come at the same times.
void delay(int ms) {
    if (inputsettled())
        waitforinput();
    else
        SDL_Delay(static_cast<Uint32>(ms));
}

windowplan settlewindow(int asked) {
    // The canvas is 32-bit, so the game keeps its own screen. The page
    // chooses the canvas's scale, at start-up through --scale and later as
    // the page is resized (windowresized), so that the browser only ever
    // scales the picture down, smoothly.
    windowplan plan{};
    plan.scale = std::clamp(asked, 1, MAXSCALE);
    plan.ownscreen = true;
    plan.resizable = true;
    // changesonly stays false: every present rebuilds the whole canvas. The
    // browser's SDL reads the canvas back into the surface at each lock and
    // puts the whole surface on it at each unlock whatever changed, so
    // rebuilding only the changed rows would save little, and a canvas the
    // browser cleared (a lost context) would keep showing the gaps.
    return plan;
}

// The browser's SDL has no modifier state to set.
void releasemodifiers() {}

// The browser's SDL keeps its events in a list that never drops one, and its
// key state is indexed by scancode, not by key symbol: the events alone say
// which key is held.
int sdlkeyheld(int) { return 1; }
