// gfx.h -- the screen, drawing, back buffers, picture loading and input codes.
// Only gfx/*.cpp include SDL.h; everyone else sees screen pixels as uint16_t.
// This layer never calls the game, except nomem when an allocation fails.
// What differs by platform (messages, kept files, the main loop's pause) is
// declared in platform.h, included here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/platform.h"

struct SDL_Surface;

// The fatal exit (sys/nomem.cpp, in the library sys): prints "No memory: %d\n"
// with the place number on standard output and ends the process with status 1.
// Places used here: 1 the PCX read buffer, 5 the pixel tables, 6 the own
// screen, 25 a back buffer.
[[noreturn]] void nomem(int place);

// ---- display (display.cpp; darker and lighter colours.cpp, the fit
// placement.cpp, windowtoscreen present.cpp) ----

// Written by opendisplay alone, with two exceptions: locked, which scrlock
// and scrunlock write, and thescreen, which display.cpp replaces when a
// window on the own screen is resized or switched to the whole desktop.
extern SDL_Surface *thescreen;  // the window's software surface; owned by SDL
extern int vxsize, vysize;      // screen size in pixels, set once by opendisplay
extern int stride;              // bytes from one row to the next; may be more than 2 * vxsize
extern uint16_t *videomem;      // pixel (x, y) is the word at byte y * stride + 2 * x
extern uint16_t *darker;        // 65536 entries: each pixel value darkened to three quarters
extern uint16_t *lighter;       // 65536 entries: bright pixels moved halfway to white
extern uint8_t locked;          // 1 while the screen counts as locked

// How large the window is, set by main before opendisplay (which keeps it
// within 1..MAXSCALE and writes its choice for SCALEAUTO):
// 1, the default, is the game's own size, and the game draws straight into
// SDL's surface; at 2 to MAXSCALE the window is that many times larger and the game
// draws into a 5-6-5 screen of gfx's own, which copyup enlarges into it.
// SCALEAUTO lets opendisplay choose the largest scale whose window fits in
// DESKTOPSHARE % of the desktop (at least 1, on the own screen even then),
// and leaves that choice here. SCALEFILL opens the largest window of the
// game's shape that fits in DESKTOPSHARE % of the desktop and leaves windowscale at SCALEFILL: the
// picture then takes the largest size, between whole scales too, that fits
// the window. Any window on the own screen can be resized, and F11 or
// Alt+Enter toggles it to the whole desktop.
constexpr int SCALEAUTO = 0;
constexpr int SCALEFILL = -1;
constexpr int MAXSCALE = 8;       // the largest whole scale
constexpr int DESKTOPSHARE = 85;  // percent of the desktop's width and height a window first takes at most
extern int windowscale;
// Bits per pixel of a window on the own screen, set before opendisplay: 0,
// the game's choice, is the display's own depth where that holds 32-bit
// pixels, so that SDL converts nothing when it shows the window, and 16
// elsewhere; tests and benchmarks ask for 16 or 32 to take one path on any
// display. The game's own screen stays 5-6-5 whatever the window's depth.
extern int windowdepth;
// 1 when videomem is gfx's own 5-6-5 screen (a scaled window, or the browser's
// 32-bit canvas); 0 when it is SDL's surface. Set once by opendisplay.
extern int ownscreen;

// First call into gfx. Opens the window, empties the code queue, builds
// darker and lighter. Ends the process on failure: status 1 when SDL cannot
// start, status 5 when the video mode cannot be set, nomem(5) without memory.
void opendisplay(int width, int height);
// Gives back all opendisplay took (the own screen, darker and lighter, the
// picture's placing), then SDL_Quit; the game registers it with atexit, and
// a display can be opened again after it.
void closedisplay();
void scrlock();       // locks the screen if SDL insists, once; sets locked
void scrunlock();     // undoes scrlock; clears locked
void clear();         // scrlock, then every pixel 0; leaves the lock in force
// scrunlock, then brings the screen to the window: SDL's own surface whole;
// the own screen on the desktop only where it changed since the last
// copyup, and whole after a new mode, an expose or a failed lock.
void copyup();
// A window position to the game pixel it shows; false when it falls on the
// bars around the picture. The identity when the screen is SDL's surface.
bool windowtoscreen(int *x, int *y);
// The largest whole scale, 1 to MAXSCALE, at which the game's screen fits in an
// area of areaw x areah window pixels; 1 when it does not fit even once.
int fitscale(int areaw, int areah);
// The largest picture of the game's shape in an area of areaw x areah
// window pixels, never smaller than the game: *w x *h, the width within
// half a pixel of vxsize : vysize of the height.
void fitpicture(int areaw, int areah, int *w, int *h);
// The window system made the window w x h (scaninput, on SDL's resize
// event, the last of a pass): on the own screen the window takes that size,
// within the game's size and the largest window that makes sense
// (MAXWINDOWW x MAXWINDOWH, or the desktop where that is larger), and the
// picture the largest scale that fits, centred; a window the system made
// outside those bounds is set back within them.
void windowresized(int w, int h);
constexpr int MAXWINDOWW = 7680, MAXWINDOWH = 4320;  // the largest desktops made
// Every pass (scaninput), for a few seconds after a resize: where the window
// system's size differs from the window's, it is taken as a resize.
void followwindow();
// Part of the window was uncovered or moved onto the screen (scaninput, on
// SDL's expose event): the window that follows the player shows its last
// picture again, which SDL 1.2 on SDL 2 does not do by itself, and the next
// copyup presents the whole window.
void windowexposed();
// F11 and Alt+Enter (scaninput): the resizable window to the whole desktop
// at the desktop's own resolution, or back to the size it had. False on the
// game's plain window, which keeps the keys for the game.
bool togglefullscreen();
// Gives the window the picture of data/icon.pcx (opendisplay, before the
// first video mode): colour index 0 is clear. No file, no icon, no word.
void seticon();
struct gs;
// The icon's transparency mask as SDL takes it: one bit a pixel, set where
// the picture's colour index is not 0, rows of (xsize + 7) / 8 whole bytes,
// the leftmost pixel in the high bit. Writes every byte of the
// (xsize + 7) / 8 * ysize at mask.
void iconmask(const gs *picture, uint8_t *mask);
void settitle(const char *title);  // the window's title; "Pagoda" until it is called
uint32_t gticks();    // milliseconds since SDL started: the one clock, key repeat's too
// Microseconds on a steady clock from some start of its own, for work done
// in slices (the solver's); from the system file, without SDL, so that the
// game's logic needs no SDL to run.
uint64_t sysmicros();

// ---- drawing and back buffers (draw.cpp) ----
// Rectangles are x, y, w, h in screen pixels, clipped to the screen; colour
// components count by their low 8 bits. Nothing here locks or presents.

// A picture of one colour index per pixel, its colours already screen pixels.
struct gs {
    uint32_t palette[256];  // screen pixel for each colour index (low 16 bits); 0 if the file gave none
    uint8_t *image;         // xsize * ysize indexes, rows packed; null when the set is empty
    int xsize;
    int ysize;
};

// The screen word of pixel (x, y), through stride; nothing is clipped. The
// one place a row address is computed.
inline uint16_t *screenrow(int x, int y) {
    return reinterpret_cast<uint16_t *>(reinterpret_cast<uint8_t *>(videomem) + static_cast<ptrdiff_t>(y) * stride) + x;
}

// Cuts a rectangle to the screen in place; false when nothing of it is left.
// Every operation on screen rectangles, and the shadow plane's, clips this way.
bool cliprect(int &x, int &y, int &w, int &h);

// Copies the w x h block at (sx, sy) of the picture to the screen at (x, y).
// Only the screen side is clipped: the caller keeps the block inside the picture.
void gstoback(int x, int y, const gs *set, int sx, int sy, int w, int h);
void rgbdot(int x, int y, int r, int g, int b);
void eraserect(int x, int y, int w, int h);  // pixels to 0
void transformrect(int x, int y, int w, int h, const uint16_t *table);  // p becomes table[p]
void darkenrect(int x, int y, int w, int h);
void lightenrect(int x, int y, int w, int h);
void solidrect(int x, int y, int w, int h, int r, int g, int b);
// The one colour mapping (colours.cpp): SDL_MapRGB on the window's format, or
// classic SDL 1.2's 5-6-5 arithmetic where the window is not 16-bit (the
// browser's canvas); the low 16 bits are the pixel.
uint32_t maprgb(int r, int g, int b);

// Eight slots, each a packed copy of the whole screen. Slot 0 holds the
// board's background. Slots outside 0..7 and unsaved slots are ignored.
void copytoback(int n);    // nomem(25) if the slot cannot be allocated
void copyfromback(int n);

// A shadow plane has one bit per screen pixel: row y starts at byte
// y * shadowrowbytes(); bit 0 of a byte is its leftmost pixel.
inline int shadowrowbytes() { return (vxsize + 7) / 8; }
// Darkens through darker every screen pixel whose bit is set in the plane.
void applyshadowplane(const uint8_t *plane);

// ---- PCX pictures (pcx.cpp) ----

// What readpcx answers. No failure has the code 7.
enum {
    PCX_OK = 0,
    PCX_NOFILE = 1,     // the file cannot be opened
    PCX_NOTPCX = 2,     // its first byte is not 10 (an empty file too)
    PCX_VERSION = 3,    // not version 5
    PCX_ENCODING = 4,   // not run-length coded
    PCX_BITS = 5,       // neither 8 nor 1 bits per pixel
    PCX_PLANES = 6,     // 8 bits per pixel in more than one plane
    PCX_NOMEM = 8,      // no memory for the picture
    PCX_GEOMETRY = 9,   // a picture geometry the loader refuses
    PCX_NOTAFILE = 10,  // not a regular file: a directory, a device, a FIFO or a socket
};

// Fills set from the PCX file at name. PCX_OK on success; otherwise the
// failure code, the set left empty and the file closed. Opening never
// waits: a FIFO without a writer is refused like any other.
// The caller frees what set held before (freegs).
int readpcx(const char *name, gs *set);
// The same with the colours mapped by map instead of maprgb: for a picture
// read before the window exists, or not for the screen.
int readpcxwith(const char *name, gs *set, uint32_t (*map)(int r, int g, int b));
void freegs(gs *set);  // releases the picture, if any; image becomes null

// ---- whole files (wholefile.cpp) ----

// What readwholefile answers when it reads nothing.
constexpr int WF_NOFILE = -1;    // the file cannot be opened
constexpr int WF_NOTAFILE = -2;  // not a regular file: a directory, a device, a FIFO or a socket
constexpr int WF_TOOLARGE = -3;  // more than the bytes asked for
constexpr int WF_READ = -4;      // a read failed part way

// Reads the regular file at name whole into buf (size bytes, no NUL added):
// its length, or a WF_ code, buf then holding nothing to be used. Opening
// never waits, and the file is closed on every path.
int readwholefile(const char *name, char *buf, int size);

// ---- input codes (input.cpp) ----
// Codes below 1024 are keys from sdlinout with Shift, Alt and Ctrl folded in;
// 1024 button pressed, 1027 released, 1030 moved, each followed by x and y.

// The keys the game acts on, as the key table gives them.
constexpr int KEY_ENTER = 13;   // Return: a new deal
constexpr int KEY_ESCAPE = 27;  // the game ends
constexpr int KEY_F1 = 384;     // the next tile set
constexpr int KEY_F2 = 385;     // the next background
constexpr int KEY_LEFT = 400;   // undo one pair
constexpr int KEY_RIGHT = 401;  // redo one pair
// Mouse records: the code, then x and y of the game pixel under the pointer
// (windowtoscreen); every button gives the same codes. The codes tell what
// happened; MOUSEBIT, set in each of them and in no key code (the highest
// is 981), tells a reader of the queue that two coordinates follow, whatever
// the code.
constexpr int MOUSE_PRESSED = 1024;   // a button went down: a click
constexpr int MOUSE_RELEASED = 1027;  // a button went up
constexpr int MOUSE_MOVED = 1030;     // the pointer moved
constexpr int MOUSEBIT = 0x400;
static_assert((MOUSE_PRESSED & MOUSE_RELEASED & MOUSE_MOVED & MOUSEBIT) == MOUSEBIT, "every mouse code has MOUSEBIT");

// The code queue is a ring of QUEUESIZE values, full one short of empty, so
// it holds QUEUESIZE - 1.
constexpr int QUEUESIZE = 64;
extern uint8_t exitflag;  // set by scaninput on a window close and by the main loop on Escape
extern int codetake;      // ring index of the oldest queued value, 0..QUEUESIZE - 1; written by nextcode and opendisplay
extern int codeput;       // ring index of the next free slot, written by addcode and opendisplay; codetake when empty

// The clock that key repeat reads: gticks in the game; tests may point it at
// a clock of their own.
extern uint32_t (*inputclock)();
// 1 while SDL counts the key sym as held (SDL_GetKeyState), which SDL keeps
// right even when its full queue drops the key's events. Tests may point it
// at a keyboard of their own.
extern int (*inputkeys)(int sym);

// Every pending event into the queue, then at most one key repeat, none once
// exitflag is set.
void scaninput();
int nextcode();         // oldest queued value, or -1 when the queue is empty
void addcode(int code); // queues one value, dropped when the queue is full
// codes[0] is the key's code with its modifiers, codes[1] its base code;
// both -1 when the key is not in the table.
void mapkey(int sym, int mod, int *codes);
void markkey(int sym, int mod, int down);  // one key press (down != 0) or release
int checkdown(int basecode);               // 1 while that key is held
