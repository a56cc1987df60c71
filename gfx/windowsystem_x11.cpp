// windowsystem_x11.cpp -- the window under X, asked and held on SDL's own
// connection to the server: the window's size as X has it, the server
// held while a resize is read and answered, and the pointer left alone at a
// click. Xlib is taken from the process, where SDL has loaded it.
#include <dlfcn.h>

#include <cstdlib>

#include "SDL.h"
#include "SDL_syswm.h"
#include "gfx/platform.h"

// SDL's own connection to X, where SDL has one; false elsewhere.
static bool sdlx11(SDL_SysWMinfo *info) {
    SDL_VERSION(&info->version);
    return SDL_GetWMInfo(info) == 1 && info->subsystem == SDL_SYSWM_X11 && info->info.x11.display;
}

// An Xlib function taken from the process, where SDL has loaded the
// library, so the game needs no library more than SDL; null without it.
static void *xlibfunction(const char *name) {
    static void *xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return xlib ? dlsym(xlib, name) : nullptr;
}

// XGetWindowAttributes; 0 without it.
static Status windowattributes(Display *display, Window window, XWindowAttributes *a) {
    static auto get =
        reinterpret_cast<Status (*)(Display *, Window, XWindowAttributes *)>(xlibfunction("XGetWindowAttributes"));
    return get ? get(display, window, a) : 0;
}

// SDL 1.2 on SDL 2 takes hold of the pointer at every press of a button and
// lets go at every release, each a round trip to the X server. Under a flood
// of clicks the game then took in a few thousand a second while the rest
// piled up in Xlib's queue, hundreds of megabytes of them, and a key pressed
// after the flood waited behind them all for minutes. The game follows no
// drag out of its window, so SDL 2 is told to leave the pointer alone, as
// classic SDL does; it reads this once, as it starts, so it is set before
// main. A player's own setting stays.
static const bool pointerfree = setenv("SDL_MOUSE_AUTO_CAPTURE", "0", 0) == 0;

// Under X the window's attributes say, asked on SDL's own connection: the
// frame the window system resizes, where SDL keeps one around its drawing
// window.
bool windowsystemsize(int *w, int *h) {
    SDL_SysWMinfo info;
    if (!sdlx11(&info)) return false;
    Window frame = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
    XWindowAttributes a;
    if (info.info.x11.lock_func) info.info.x11.lock_func();
    Status ok = windowattributes(info.info.x11.display, frame, &a);
    if (info.info.x11.unlock_func) info.info.x11.unlock_func();
    if (!ok) return false;
    *w = a.width;
    *h = a.height;
    return true;
}

// The hold is the server's grab: X serves no other client until it is let
// go. Taking it goes out with the request that reads the size; letting go
// is sent at once, since every other client waits on it. Classic SDL 1.2
// draws on a second connection of its own and waits on it while it sets a
// mode, which a server grabbed by the first would never answer, so there
// nothing is held; SDL 1.2 on SDL 2 does everything on one.
//
// Nor is anything held under a window manager. There every resize, the
// player's and the mode's, goes to the manager as a request it answers in
// turn, and it answers none while the server serves the game alone: held,
// the whole desktop stood still while the game set its mode (up to 40 ms a
// resize, three times as long as unheld), and the game's old size still
// came after the player's new one, more often than with no hold at all.
static bool serverheld;

// A window manager is the one client that redirects the root window's
// children to itself; where the root's attributes cannot be read, a manager
// is taken to be there, since a hold it cannot answer stalls the desktop.
static bool windowmanaged(Display *display) {
    static auto root = reinterpret_cast<Window (*)(Display *)>(xlibfunction("XDefaultRootWindow"));
    XWindowAttributes a;
    return !root || !windowattributes(display, root(display), &a) ||
           (a.all_event_masks & SubstructureRedirectMask);
}

static void holdserver(bool hold) {
    SDL_SysWMinfo info;
    static auto grab = reinterpret_cast<int (*)(Display *)>(xlibfunction("XGrabServer"));
    static auto ungrab = reinterpret_cast<int (*)(Display *)>(xlibfunction("XUngrabServer"));
    static auto flush = reinterpret_cast<int (*)(Display *)>(xlibfunction("XFlush"));
    if (!grab || !ungrab || !flush || !sdlx11(&info)) return;
    if (info.info.x11.gfxdisplay && info.info.x11.gfxdisplay != info.info.x11.display) return;
    if (info.info.x11.lock_func) info.info.x11.lock_func();
    if (hold) {
        if (windowmanaged(info.info.x11.display)) hold = false;
        else grab(info.info.x11.display);
    } else {
        ungrab(info.info.x11.display);
        flush(info.info.x11.display);
    }
    if (info.info.x11.unlock_func) info.info.x11.unlock_func();
    serverheld = hold;
}

bool windowsystemmanaged() {
    SDL_SysWMinfo info;
    if (!sdlx11(&info)) return false;
    if (info.info.x11.lock_func) info.info.x11.lock_func();
    bool managed = windowmanaged(info.info.x11.display);
    if (info.info.x11.unlock_func) info.info.x11.unlock_func();
    return managed;
}

void holdwindowsystem() {
    if (!serverheld) holdserver(true);
}

void releasewindowsystem() {
    if (serverheld) holdserver(false);
}
