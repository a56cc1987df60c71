// blocks.h -- how the game's screen spreads over a window of any size: for
// each window column (or row) of the picture, the game pixels it shows and
// their weights. Read by the placement (placement.cpp) and by its tests.
#pragma once
#include <cstdint>

// The whole of a window pixel's weight.
constexpr int BLOCKONE = 256;

// One window column (or row) of the picture: game pixel `from` with weight w
// out of BLOCKONE, and game pixel from + 1 with the rest. w is BLOCKONE
// inside a game pixel's block; below it only on the one window pixel where
// two blocks meet.
struct blockweight {
    uint16_t from;
    uint16_t w;
};

// Fills table[0 .. out - 1] for n game pixels shown on out window pixels,
// 1 <= n <= out. Each game pixel covers out / n window pixels, its share of
// a window pixel its area there, rounded the same way from either end, so
// the table reads the same mirrored. Whole multiples give blocks of exactly
// out / n pixels with nothing blended.
void blockweights(int n, int out, blockweight *table);
