// page.cpp -- what the web page calls into the game: its buttons put the
// game's own input codes in the queue, and its tests read the deal and the
// pixel tables. Compiled only into the web build.
#include <emscripten.h>

#include "game/game.h"

// The five buttons stand for keys that laptops and fullscreen browsers often
// keep for themselves (F1, F2, Escape), so they go in as the keys' own codes.
extern "C" EMSCRIPTEN_KEEPALIVE void webcode(int code) { addcode(code); }

// Face of tile i of the current deal, or -1 outside 0..143.
extern "C" EMSCRIPTEN_KEEPALIVE int webface(int i) { return i >= 0 && i < NUMTILES ? tiles[i].face : -1; }

// darker (which 0) or lighter (which 1): 65536 screen pixels; null otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE const uint16_t *webtable(int which) {
    return which == 0 ? darker : which == 1 ? lighter : nullptr;
}
