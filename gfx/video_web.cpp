// video_web.cpp -- the window in a browser: Emscripten's SDL 1.2 draws on the
// page's canvas, which is always 32-bit and as large as the page asks.
#include <emscripten.h>

#include <algorithm>

#include "SDL.h"
#include "gfx/gfx.h"
#include "gfx/platform.h"

// Hands the browser its turn until the page next sees input: a key, the
// mouse, a touch, or Module.pagodawake called (page.cpp's webcode calls it),
// or until ms milliseconds have passed where ms is not negative. The game
// goes on in a timer of the runtime's own (which ends the runtime when main
// has returned), after the event has been through every listener, so the
// browser's SDL has queued it when the game looks. Once only, the listeners
// go on the window, ahead of every element's own. The fields kept on Module
// are named in brackets: the Closure Compiler renames a dotted field, and
// the page calls this one by its name.
EM_JS(void, waitforinput, (int ms), {
    Asyncify.handleSleep(function(wakeUp) {
        if (!Module["pagodawatching"]) {
            Module["pagodawatching"] = true;
            ['keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'mousemove', 'wheel',
             'touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
                window.addEventListener(type, function() {
                    if (Module["pagodawake"]) Module["pagodawake"]();
                }, { capture: true, passive: true });
            });
        }
        var woke = false, timer = 0;
        Module["pagodawake"] = function() {
            if (woke) return;
            woke = true;
            Module["pagodawake"] = null;
            if (timer) clearTimeout(timer);
            safeSetTimeout(wakeUp, 0);
        };
        if (ms >= 0) timer = setTimeout(Module["pagodawake"], ms);
    });
});

static int due = -1;  // the game's work, as workdue was last told
void workdue(int ms) { due = ms; }

// The main loop sleeps 1 ms a pass, which in a page wakes the browser a
// thousand times a second. When nothing waits, no key is held and the game
// has no work of its own under way there is nothing to do until input
// comes or the game's timer runs out, so the page then sleeps until one of
// them; while a key is held, or the aids search, the passes go on as they
// do on the desktop, so a key's repeats come at the same times.
void delay(int ms) {
    if (inputsettled() && due != 0)
        waitforinput(due);
    else
        SDL_Delay(static_cast<Uint32>(ms));
}

// Emscripten's SDL reads the whole canvas back into the screen surface at
// each lock and makes every pixel opaque at the lock and again at the
// unlock: at scale 2 three passes over 4 MB, most of them in script, which
// put about a third of the page's own time before its first frame into
// every present. The game needs none of them. On the page SDL's screen is
// the game's own screen widened and nothing else: every present rewrites
// each of its pixels (changesonly is false, and the canvas is the game's
// screen times the scale, so there are no bars to keep), and each pixel is
// opaque already, the widened colours carrying the format's alpha mask. So
// the lock only hands out the surface, and the unlock copies it onto the
// canvas as it is. (Were a bar ever drawn, its black would be transparent
// over the canvas's own black background.) The page's tests find every
// frame, alpha and all, as before.
EM_JS(void, presentasdrawn, (), {
    SDL.defaults.discardOnLock = true;
    SDL.defaults.opaqueFrontBuffer = false;
});

windowplan settlewindow(int asked) {
    presentasdrawn();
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
