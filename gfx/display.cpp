// display.cpp -- the one window and the screen the game draws on: opening
// and closing them, the video modes a window that follows the player takes
// (resized, toggled to the whole desktop), locking, and copyup, which hands
// the frame to SDL or to the present. Its state lives from opendisplay to
// closedisplay.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SDL.h"
#include "gfx/colours.h"
#include "gfx/gfx.h"
#include "gfx/platform.h"
#include "gfx/present.h"

SDL_Surface *thescreen;
int vxsize, vysize;
int stride;
uint16_t *videomem;
uint8_t locked;
int windowscale = 1;
int windowdepth;
int ownscreen;

// A window that follows the player: resized by hand or toggled to the whole
// desktop, the picture takes the largest scale that fits, whole or, with
// fill, any. The desktop's size is read once, before the first window
// changes what SDL reports.
static struct {
    bool resizable, fullscreen, fill;
    int deskw, deskh;
    int windoww, windowh;  // the window's size to return to from fullscreen
    int modedepth;         // bits per pixel of every video mode the game sets
    bool changesonly;      // the platform's choice (platform.h), for the present
    uint32_t lastresize;   // when a resize last came, for followwindow
    bool anyresize;
    // Under a window manager: a resize waiting for the window to keep one
    // size (seenw x seenh, since seenat) for QUIET, and a toggle of the
    // whole screen waiting for F11 to be left alone as long.
    bool managedwait;
    int seenw, seenh;
    uint32_t seenat;
    bool togglewait;
    uint32_t toggleat;
} window;

// How long the window keeps one size, or F11 is left alone, before the
// game answers under a window manager.
constexpr uint32_t QUIET = 100;

static SDL_Surface *setmode(int w, int h, Uint32 flags) {
    return SDL_SetVideoMode(w, h, window.modedepth, SDL_SWSURFACE | flags);
}

// SDL refused to start or to give the window a mode: said with SDL's reason,
// then the game ends with status, shutting SDL down first when quit is set
// (before the game has registered closedisplay).
[[noreturn]] static void displayfailed(const char *what, int status, bool quit) {
    char text[512];
    snprintf(text, sizeof text, "%s%s\n", what, SDL_GetError());
    fputs(text, stderr);
    if (quit) SDL_Quit();
    showfatal(text);
    exit(status);
}

void opendisplay(int width, int height) {
    codetake = 0;
    codeput = 0;
    vxsize = width;
    vysize = height;
    opencolours();

    // Without SDL's parachute: it catches SIGSEGV, SIGBUS, SIGFPE and SIGQUIT
    // to shut SDL down inside the handler, where it can deadlock. A crash then
    // ends the game at once with the signal's usual status.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) displayfailed("Couldn't initialize SDL: ", 1, false);
    windowplan plan = settlewindow(windowscale);
    windowscale = plan.scale;
    ownscreen = plan.ownscreen;
    window.deskw = plan.deskw;
    window.deskh = plan.deskh;
    window.resizable = plan.resizable;
    window.fill = plan.fill;
    window.modedepth = plan.depth ? plan.depth : 16;
    window.changesonly = plan.changesonly;
    int openw = plan.openw ? plan.openw : vxsize * windowscale, openh = plan.openh ? plan.openh : vysize * windowscale;
    thescreen = setmode(openw, openh, window.resizable ? SDL_RESIZABLE : 0);
    if (!thescreen) displayfailed("Couldn't set display mode: ", 5, true);
    SDL_WM_SetCaption("Pagoda", "Pagoda");
    catchendsignals();
    if (ownscreen) {
        videomem = static_cast<uint16_t *>(calloc(static_cast<size_t>(vxsize) * vysize, sizeof(uint16_t)));
        if (!videomem) nomem(6);
        stride = 2 * vxsize;
        placepicture(window.fill, window.changesonly);
    } else {
        stride = thescreen->pitch;
        videomem = static_cast<uint16_t *>(thescreen->pixels);
    }
    mapcolours(ownscreen, window.modedepth);
}

// Each file's state is given back by its own close, so a display can be
// opened again (the tests do).
void closedisplay() {
    closepresent();
    closecolours();
    if (ownscreen) free(videomem);
    videomem = nullptr;
    locked = 0;
    window = {};
    SDL_Quit();
}

// SDL's must-lock rule, tested at every call since it reads the surface as it is now.
static bool mustlock() { return SDL_MUSTLOCK(thescreen); }

void scrlock() {
    if (locked) return;
    if (mustlock() && SDL_LockSurface(thescreen) < 0)
        fprintf(stderr, "Couldn't lock display surface: %s\n", SDL_GetError());
    // Counted as locked even after a failed lock, so the next unlock is still paired.
    locked = 1;
}

void scrunlock() {
    if (locked && mustlock()) SDL_UnlockSurface(thescreen);
    locked = 0;
}

void clear() {
    scrlock();
    auto *row = reinterpret_cast<uint8_t *>(videomem);
    for (int y = 0; y < vysize; y++, row += stride) memset(row, 0, 2 * static_cast<size_t>(vxsize));
}

void copyup() {
    scrunlock();
    if (ownscreen)
        present();
    else
        SDL_UpdateRect(thescreen, 0, 0, 0, 0);
}

// A new window surface; the picture is placed anew and shown at once. When
// SDL refuses the new mode the window goes back to the one it had.
static void changemode(int w, int h, Uint32 flags) {
    int oldw = thescreen->w, oldh = thescreen->h;
    Uint32 oldflags = thescreen->flags & (SDL_FULLSCREEN | SDL_RESIZABLE);
    SDL_Surface *screen = setmode(w, h, flags);
    if (!screen) screen = setmode(oldw, oldh, oldflags);
    releasewindowsystem();
    if (!screen) displayfailed("Couldn't set display mode: ", 5, false);
    thescreen = screen;
    releasemodifiers();
    placepicture(window.fill, window.changesonly);
    copyup();
}

// The window given a mode of the size it has, w x h, brought within the
// bounds first.
static void fitwindow(int w, int h) {
    // Past a desktop's size a window only costs memory: SDL on SDL 2 took
    // 4.7 GB for 16384 x 16384, and X gave up on 32767 x 32767.
    int w1 = std::clamp(w, vxsize, std::max(MAXWINDOWW, window.deskw));
    int h1 = std::clamp(h, vysize, std::max(MAXWINDOWH, window.deskh));
    // A window the system made outside the bounds is set back even when the
    // surface already has the size it gets: the window, not the surface, has
    // to change. Then nothing is held: the size set is the game's own, not
    // the one read, and no other program need wait while SDL waits for the
    // window to take it.
    if (w1 != w || h1 != h) releasewindowsystem();
    if (w1 != w || h1 != h || w1 != thescreen->w || h1 != thescreen->h) changemode(w1, h1, SDL_RESIZABLE);
    releasewindowsystem();
}

void windowresized(int w, int h) {
    if (!window.resizable || window.fullscreen) return;
    window.lastresize = gticks();
    window.anyresize = true;
    // A window manager answers every resize in turn, the mode's among them,
    // and a mode set while it still had resizes to answer came to the window
    // after them: after a storm the window kept an old size the game had
    // read, not the last one asked for. So there the game waits until the
    // window has kept one size for a while (followwindow), and the manager
    // has answered everything before it.
    if (windowsystemmanaged()) {
        window.managedwait = true;
        window.seenat = window.lastresize;
        return;
    }
    // The size the window has now, where the window system tells: a resize
    // SDL reports may be an old one, and setting the window to it would undo
    // the player's later ones. The window system is held from reading it
    // until the mode of that size is set: setting a mode resizes the window
    // to the mode's size again (SDL 1.2 on SDL 2 a few round trips to a busy
    // X server later), and a resize the player made in between was undone.
    holdwindowsystem();
    windowsystemsize(&w, &h);
    fitwindow(w, h);
}

// The window to the whole screen, or back to the size it had.
static void switchscreen() {
    if (window.fullscreen) {
        changemode(window.windoww, window.windowh, SDL_RESIZABLE);
    } else if (window.deskw > 0 && window.deskh > 0) {
        window.windoww = thescreen->w;
        window.windowh = thescreen->h;
        changemode(window.deskw, window.deskh, SDL_FULLSCREEN);
    }
    window.fullscreen = (thescreen->flags & SDL_FULLSCREEN) != 0;
}

// For a few seconds after a resize the window system is asked again at
// every pass: classic SDL 1.2 drops a resize it takes for one it already
// sent, and after a burst the window could stay a size its picture was
// not laid out for until the next resize. Under a window manager this is
// also where a waiting resize or toggle is answered, once it is quiet.
void followwindow() {
    constexpr uint32_t FOLLOWTIME = 3000;
    if (window.togglewait && gticks() - window.toggleat >= QUIET) {
        window.togglewait = false;
        switchscreen();
    }
    if (!window.resizable || window.fullscreen || !window.anyresize ||
        (!window.managedwait && gticks() - window.lastresize > FOLLOWTIME))
        return;
    int w, h;
    if (!windowsystemsize(&w, &h)) return;
    if (window.managedwait) {
        if (w != window.seenw || h != window.seenh) {
            window.seenw = w;
            window.seenh = h;
            window.seenat = gticks();
            return;
        }
        if (gticks() - window.seenat < QUIET) return;
        window.managedwait = false;
        fitwindow(w, h);
        return;
    }
    if (w != thescreen->w || h != thescreen->h) windowresized(w, h);
}

// The next copyup presents the whole window too, as after a new mode, so
// nothing the window system showed meanwhile outlasts it.
void windowexposed() {
    if (!window.resizable) return;
    presentwhole();
    SDL_UpdateRect(thescreen, 0, 0, 0, 0);
}

bool togglefullscreen() {
    if (!window.resizable) return false;
    // A window manager takes the window to the whole screen and back in its
    // own time, and toggles pressed faster than it answers left the window
    // the whole screen's size after the game had gone back to a window. So
    // there only the presses' outcome is set, once F11 has been left alone.
    if (windowsystemmanaged()) {
        window.togglewait = !window.togglewait;
        window.toggleat = gticks();
    } else {
        switchscreen();
    }
    return true;
}

void settitle(const char *title) { SDL_WM_SetCaption(title, title); }

uint32_t gticks() { return SDL_GetTicks(); }
