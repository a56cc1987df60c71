// colours.h -- what colours.cpp gives the rest of gfx/: the tables' life
// around the display's, and how a 32-bit window shows each 5-6-5 value.
#pragma once
#include <cstdint>

// How a 32-bit window on the own screen shows each 5-6-5 value: each
// component shifted up into its place with the low bits 0 and alpha or'ed
// in, where shift is set, else as table gives (65536 entries). Set by
// mapcolours, read by the rows (rows.cpp).
struct widening {
    bool shift;
    int rshift, gshift, bshift;
    uint32_t alpha;
    const uint32_t *table;
};
extern widening widened;

// The layout of every 24-bit X display: red, green and blue bytes 2, 1 and 0.
inline bool xlayout() { return widened.shift && widened.rshift == 16 && widened.gshift == 8 && widened.bshift == 0; }

// opendisplay's first step, before SDL starts: room for darker and lighter,
// nomem(5) without it.
void opencolours();
// Once the window has its first mode: the mapping maprgb uses, widened for
// a 32-bit window on the own screen, and darker and lighter filled.
// depth is the bits per pixel the game asked the window for. nomem(6)
// without memory.
void mapcolours(bool own, int depth);
// closedisplay's: every table freed, the mapping back to the window's own.
void closecolours();
