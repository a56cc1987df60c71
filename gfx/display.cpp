// display.cpp -- the one window, the screen globals, the darkening and
// lightening tables, and every colour the game maps. The screen is either
// SDL's own surface (the game at its own size on the desktop) or a 5-6-5
// buffer of gfx's own that copyup presents into the window: enlarged by whole
// pixels in a larger window, widened to 32 bits where SDL only offers that.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SDL.h"
#include "gfx/gfx.h"
#include "gfx/platform.h"

SDL_Surface *thescreen;
int vxsize, vysize;
int stride;
uint16_t *videomem;
uint16_t *darker;
uint16_t *lighter;
uint8_t locked;
int windowscale = 1;
int ownscreen;

// A window that follows the player: resized by hand or toggled to the whole
// desktop, the picture takes the largest whole scale that fits. The desktop's
// size is read once, before the first window changes what SDL reports.
static int resizable, fullscreen;
static int deskw, deskh;
static int windoww, windowh;  // the window's size to return to from fullscreen

// Where the own screen lands in the window: each game pixel becomes a block
// of presentscale x presentscale window pixels, the picture's top left
// corner at (presentx, presenty); the rest of the window is black.
static int presentscale = 1, presentx, presenty;

// The own screen holds pixels in the window's format when the window is
// 16-bit, so SDL's own mapping on that format gives the very values the game
// has at its own size on the same SDL. A window of another depth (the
// browser's 32-bit canvas) gets 5-6-5 pixels made with classic SDL 1.2's
// arithmetic, which copyup widens.
static bool classic565;

static uint16_t map565(int r, int g, int b) {
    return static_cast<uint16_t>(((r & 0xff) >> 3) << 11 | ((g & 0xff) >> 2) << 5 | (b & 0xff) >> 3);
}

static void get565(uint16_t v, Uint8 *r, Uint8 *g, Uint8 *b) {
    unsigned r5 = v >> 11, g6 = (v >> 5) & 63, b5 = v & 31;
    *r = static_cast<Uint8>(r5 << 3 | r5 >> 2);
    *g = static_cast<Uint8>(g6 << 2 | g6 >> 4);
    *b = static_cast<Uint8>(b5 << 3 | b5 >> 2);
}

uint32_t maprgb(int r, int g, int b) {
    if (classic565) return map565(r, g, b);
    return SDL_MapRGB(thescreen->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
}

static void getrgb(uint16_t v, Uint8 *r, Uint8 *g, Uint8 *b) {
    if (classic565)
        get565(v, r, g, b);
    else
        SDL_GetRGB(v, thescreen->format, r, g, b);
}

// The largest whole scale at which the game fits the window, at least 1,
// and the picture centred.
static void placepicture() {
    presentscale = std::max(1, std::min(thescreen->w / vxsize, thescreen->h / vysize));
    presentx = std::max(0, (thescreen->w - vxsize * presentscale) / 2);
    presenty = std::max(0, (thescreen->h - vysize * presentscale) / 2);
}

int fitscale(int areaw, int areah) {
    return std::clamp(std::min(areaw / vxsize, areah / vysize), 1, 8);
}

static SDL_Surface *setmode(int w, int h, Uint32 flags) {
    return SDL_SetVideoMode(w, h, 16, SDL_SWSURFACE | flags);
}

void opendisplay(int width, int height) {
    codetake = 0;
    codeput = 0;
    vxsize = width;
    vysize = height;

    darker = static_cast<uint16_t *>(malloc(65536 * sizeof(uint16_t)));
    lighter = static_cast<uint16_t *>(malloc(65536 * sizeof(uint16_t)));
    if (!darker || !lighter) nomem(5);

    // Without SDL's parachute: it catches SIGSEGV, SIGBUS, SIGFPE and SIGQUIT
    // to shut SDL down inside the handler, where it can deadlock. A crash then
    // ends the game at once with the signal's usual status.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    windowplan plan = planwindow();
    deskw = plan.deskw;
    deskh = plan.deskh;
    resizable = plan.resizable;
    thescreen = setmode(vxsize * windowscale, vysize * windowscale, resizable ? SDL_RESIZABLE : 0);
    if (!thescreen) {
        fprintf(stderr, "Couldn't set display mode: %s\n", SDL_GetError());
        SDL_Quit();
        exit(5);
    }
    SDL_WM_SetCaption("Pagoda", "Pagoda");
    catchendsignals();
    if (ownscreen) {
        videomem = static_cast<uint16_t *>(calloc(static_cast<size_t>(vxsize) * vysize, sizeof(uint16_t)));
        if (!videomem) nomem(6);
        stride = 2 * vxsize;
        classic565 = thescreen->format->BitsPerPixel != 16;
        placepicture();
    } else {
        stride = thescreen->pitch;
        videomem = static_cast<uint16_t *>(thescreen->pixels);
    }

    for (int v = 0; v < 65536; v++) {
        Uint8 r, g, b;
        getrgb(static_cast<uint16_t>(v), &r, &g, &b);
        darker[v] = static_cast<uint16_t>(maprgb((3 * r) >> 2, (3 * g) >> 2, (3 * b) >> 2));
        // Only pixels bright in all three components are lightened, so a
        // highlight never turns a coloured ink pale.
        if (r > 128 && g > 128 && b > 128)
            lighter[v] = static_cast<uint16_t>(maprgb((r + 255) >> 1, (g + 255) >> 1, (b + 255) >> 1));
        else
            lighter[v] = static_cast<uint16_t>(v);
    }
}

void closedisplay() { SDL_Quit(); }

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

// The shifts are taken from the masks: Emscripten's SDL fills in only the
// masks of the browser's canvas format and leaves every shift 0.
static int maskshift(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }

// One game row as the window shows it: 16-bit values as they are, 5-6-5
// ones in a 32-bit window widened the way SDL 1.2 shows a 5-6-5 screen on a 24-bit display
// (each component shifted up, the low bits 0), fully opaque.
template <typename T, int S>
static void widenrowby(T *out, const uint16_t *in, int n, const SDL_PixelFormat *f) {
    const int rshift = maskshift(f->Rmask), gshift = maskshift(f->Gmask), bshift = maskshift(f->Bmask);
    for (int i = 0; i < n; i++, out += S) {
        T v;
        if constexpr (sizeof(T) == 2) {
            v = in[i];
        } else {
            uint32_t p = in[i];
            v = ((p >> 11) << 3) << rshift | (((p >> 5) & 63) << 2) << gshift | ((p & 31) << 3) << bshift | f->Amask;
        }
        for (int k = 0; k < S; k++) out[k] = v;
    }
}

// A 16-bit window's rows at the usual scales, also compiled for processors
// with AVX2 and chosen as the game loads: three copies of a pixel fill no
// SSE2 lane evenly, and scale 3 ran at four times its floor without the
// wider shuffles. False for other scales.
#ifdef PAGODA_TARGET_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
static bool widen16(uint16_t *out, const uint16_t *in, int n, int scale) {
    switch (scale) {
    case 1:
        memcpy(out, in, sizeof(uint16_t) * static_cast<size_t>(n));
        return true;
    case 2:
        for (int i = 0; i < n; i++, out += 2) out[0] = out[1] = in[i];
        return true;
    case 3:
        for (int i = 0; i < n; i++, out += 3) out[0] = out[1] = out[2] = in[i];
        return true;
    case 4:
        for (int i = 0; i < n; i++, out += 4) out[0] = out[1] = out[2] = out[3] = in[i];
        return true;
    default:
        return false;
    }
}

// A 32-bit window's rows with the scale fixed at compile time for the usual
// ones, so that the block's stores are unrolled: a loop of unknown length
// per pixel took three times as long as writing the whole window.
template <typename T>
static void widenrow(T *out, const uint16_t *in, int n, int scale, const SDL_PixelFormat *f) {
    if constexpr (sizeof(T) == 2) {
        if (widen16(out, in, n, scale)) return;
    } else {
        switch (scale) {
        case 1: widenrowby<T, 1>(out, in, n, f); return;
        case 2: widenrowby<T, 2>(out, in, n, f); return;
        case 3: widenrowby<T, 3>(out, in, n, f); return;
        case 4: widenrowby<T, 4>(out, in, n, f); return;
        default: break;
        }
    }
    // Larger scales (fullscreen on the largest screens): each pixel's block
    // row from the first pixels of it, in doubling copies.
    for (int i = 0; i < n; i++, out += scale) {
        widenrowby<T, 1>(out, in + i, 1, f);
        for (int done = 1; done < scale; done *= 2)
            memcpy(out + done, out, sizeof(T) * static_cast<size_t>(std::min(done, scale - done)));
    }
}

// The own screen into the window: each game row widened once into the
// window's first row of its block, the block's other rows copied from it;
// the bars around the picture black. Columns and rows beyond a window
// smaller than the game are cut off.
template <typename T>
static void presentrows() {
    auto *base = static_cast<uint8_t *>(thescreen->pixels);
    const int pitch = thescreen->pitch, s = presentscale;
    const int cols = std::min(vxsize, (thescreen->w - presentx) / s);
    const int rows = std::min(vysize, (thescreen->h - presenty) / s);
    const size_t rowbytes = sizeof(T) * static_cast<size_t>(thescreen->w);
    const size_t leftbytes = sizeof(T) * static_cast<size_t>(presentx);
    const size_t picturebytes = sizeof(T) * static_cast<size_t>(cols * s);
    for (int y = 0; y < presenty; y++) memset(base + y * pitch, 0, rowbytes);
    for (int y = 0; y < rows; y++) {
        uint8_t *first = base + (presenty + y * s) * pitch;
        memset(first, 0, leftbytes);
        widenrow(reinterpret_cast<T *>(first + leftbytes), videomem + y * vxsize, cols, s, thescreen->format);
        memset(first + leftbytes + picturebytes, 0, rowbytes - leftbytes - picturebytes);
        for (int k = 1; k < s; k++) memcpy(first + k * pitch, first, rowbytes);
    }
    for (int y = presenty + rows * s; y < thescreen->h; y++) memset(base + y * pitch, 0, rowbytes);
}

// A lock and unlock around every presentation: harmless where SDL does not
// need it, and in the browser the unlock is what puts pixels on the canvas.
static void present() {
    if (SDL_LockSurface(thescreen) < 0) return;
    if (thescreen->format->BytesPerPixel == 2)
        presentrows<uint16_t>();
    else if (thescreen->format->BytesPerPixel == 4)
        presentrows<uint32_t>();
    SDL_UnlockSurface(thescreen);
}

void copyup() {
    scrunlock();
    if (ownscreen) present();
    SDL_UpdateRect(thescreen, 0, 0, 0, 0);
}

// A new window surface; the picture is placed anew and shown at once. When
// SDL refuses the new mode the window goes back to the one it had.
static void changemode(int w, int h, Uint32 flags) {
    int oldw = thescreen->w, oldh = thescreen->h;
    Uint32 oldflags = thescreen->flags & (SDL_FULLSCREEN | SDL_RESIZABLE);
    SDL_Surface *screen = setmode(w, h, flags);
    if (!screen) screen = setmode(oldw, oldh, oldflags);
    if (!screen) {
        fprintf(stderr, "Couldn't set display mode: %s\n", SDL_GetError());
        exit(5);
    }
    thescreen = screen;
    releasemodifiers();
    placepicture();
    copyup();
}

void windowresized(int w, int h) {
    if (!resizable || fullscreen) return;
    w = std::max(w, vxsize);
    h = std::max(h, vysize);
    if (w != thescreen->w || h != thescreen->h) changemode(w, h, SDL_RESIZABLE);
}

void windowexposed() {
    if (resizable) SDL_UpdateRect(thescreen, 0, 0, 0, 0);
}

bool togglefullscreen() {
    if (!resizable) return false;
    if (fullscreen) {
        changemode(windoww, windowh, SDL_RESIZABLE);
    } else if (deskw > 0 && deskh > 0) {
        windoww = thescreen->w;
        windowh = thescreen->h;
        changemode(deskw, deskh, SDL_FULLSCREEN);
    }
    fullscreen = (thescreen->flags & SDL_FULLSCREEN) != 0;
    return true;
}

bool windowtoscreen(int *x, int *y) {
    if (!ownscreen) return true;
    int wx = *x - presentx, wy = *y - presenty;
    if (wx < 0 || wy < 0 || wx >= vxsize * presentscale || wy >= vysize * presentscale) return false;
    *x = wx / presentscale;
    *y = wy / presentscale;
    return true;
}

void delay(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

uint32_t gticks() { return SDL_GetTicks(); }
