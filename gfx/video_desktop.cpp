// video_desktop.cpp -- the window on a desktop's own SDL 1.2: sized from the
// desktop SDL reports, given the game's icon, and the key and modifier
// state SDL keeps.
#include <algorithm>

// The game's headers before SDL_syswm.h, which on Windows brings windows.h,
// whose console header defines MOUSE_MOVED as a macro of its own.
#include "gfx/gfx.h"
#include "gfx/platform.h"

#include "SDL.h"
#include "SDL_syswm.h"
#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

// The depth a window on the own screen asks for: the display's own where
// it holds 32-bit pixels. A 16-bit window there cost SDL a conversion of
// every pixel at every update, 3 to 5 ns each, which at scale 4 put 25 ms
// between a click and the picture that answers it.
static int owndepth() {
    if (windowdepth) return windowdepth;
    const SDL_VideoInfo *display = SDL_GetVideoInfo();
    return display && display->vfmt && display->vfmt->BitsPerPixel >= 24 ? 32 : 16;
}

void delay(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

windowplan planwindow() {
    windowplan plan{};
    // Before the first video mode SDL reports the desktop's own size; later
    // it reports the window's. 0 where SDL cannot tell (no window system).
    const SDL_VideoInfo *desktop = SDL_GetVideoInfo();
    plan.deskw = desktop ? desktop->current_w : 0;
    plan.deskh = desktop ? desktop->current_h : 0;
    plan.fill = windowscale == SCALEFILL;
    bool fit = windowscale == SCALEAUTO;
    const int areaw = plan.deskw * DESKTOPSHARE / 100, areah = plan.deskh * DESKTOPSHARE / 100;
    if (fit) windowscale = fitscale(areaw, areah);
    if (!plan.fill)
        windowscale = std::clamp(windowscale, 1, MAXSCALE);
    else
        fitpicture(areaw, areah, &plan.openw, &plan.openh);
    // The game at its own size is the plain window it always was; any other
    // choice is the own screen, which can follow the window to any size.
    ownscreen = plan.fill || windowscale > 1 || fit;
    plan.resizable = ownscreen;
    plan.changesonly = true;
    if (ownscreen) plan.depth = owndepth();
    seticon();
    return plan;
}

// The keys that asked for the change (Alt+Enter) may be let go while the
// window changes, and the release then never arrives: a modifier left
// counted as held would make Escape Alt+Escape, which ends nothing.
void releasemodifiers() { SDL_SetModState(KMOD_NONE); }

#if defined(SDL_VIDEO_DRIVER_X11)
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
#endif

// Under X the window's attributes say, asked on SDL's own connection: the
// frame the window system resizes, where SDL keeps one around its drawing
// window.
bool windowsystemsize(int *w, int *h) {
#if defined(SDL_VIDEO_DRIVER_X11)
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
#else
    (void)w;
    (void)h;
    return false;
#endif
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
#if defined(SDL_VIDEO_DRIVER_X11)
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
#endif

void holdwindowsystem() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!serverheld) holdserver(true);
#endif
}

void releasewindowsystem() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (serverheld) holdserver(false);
#endif
}

int sdlkeyheld(int sym) {
    int n;
    const Uint8 *state = SDL_GetKeyState(&n);
    return sym >= 0 && sym < n && state[sym];
}
