// blocks.cpp -- the per-column and per-row weights that enlarge the game's
// screen by any factor and keep it sharp: every game pixel a block of whole
// window pixels, blended only on the one window pixel where two blocks meet.
#include "gfx/blocks.h"

// Measured in units of 1 / n window pixel, game pixel i covers [i * out,
// (i + 1) * out) and window pixel j covers [j * n, (j + 1) * n). A window
// pixel is at most one game pixel wide, so it meets at most two. The share
// is rounded half to even: rounding halves up would give a boundary that
// falls exactly mid-pixel different weights from the left and from the
// right, and the picture would lean.
void blockweights(int n, int out, blockweight *table) {
    for (int j = 0; j < out; j++) {
        long long start = static_cast<long long>(j) * n;
        int from = static_cast<int>(start / out);
        long long inside = static_cast<long long>(from + 1) * out - start;  // the part of game pixel from
        if (inside > n) inside = n;
        long long scaled = inside * BLOCKONE, w = scaled / n, rest = scaled % n;
        if (2 * rest > n || (2 * rest == n && (w & 1))) w++;
        // A sliver too thin to weigh anything belongs wholly to the next pixel.
        if (w == 0) {
            from++;
            w = BLOCKONE;
        }
        table[j] = {static_cast<uint16_t>(from), static_cast<uint16_t>(w)};
    }
}
