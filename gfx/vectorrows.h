// vectorrows.h -- a 32-bit window's rows made as vector code, where the
// processor has the instructions for it: a game row widened into the
// window's pixels (at scale 1 the window's row itself), spread over the
// picture's width between whole scales, eight window columns at a time
// with their blends, and the row blended where two blocks of rows meet.
// Read by rows.cpp, which has rows of its own for processors without
// them.
#pragma once
#include <cstdint>

#include "gfx/blocks.h"

// Eight neighbouring window columns of the picture. Each shows its game
// pixel left blended with right by its weights: right is the next game
// pixel where two blocks meet, else the same pixel, weighed half and half.
// Both count from `from`, the first game pixel the eight show.
struct blockgroup {
    uint8_t weights[2][32];  // each column's two weights for each byte of its pixel, in the order the vector takes them
    int32_t index[8];        // left | right << 8
    int32_t at;              // the first of the eight window columns
    int32_t from;
};

// A processor's vector rows, each null where it has none.
struct vectorrows {
    // Fills groups[0 .. (out + 7) / 8 - 1] for the out window columns of
    // table (blocks.h), out >= 8, the last group ending at the picture's
    // edge. False where some eight columns show more than eight game pixels
    // (only ever in a picture under 8 / 7 of the game's width) or the
    // picture is narrower than eight: the groups are then not to be used.
    bool (*groups)(const blockweight *table, int out, blockgroup *groups);
    // The picture's row from a game row in the window's pixels (row[i],
    // readable 8 pixels past the game's width): each column's bytes
    // (left * w + right * (BLOCKONE - w)) / BLOCKONE, rounded down.
    void (*spread)(uint32_t *out, const uint32_t *row, const blockgroup *groups, int ngroups);
    // n game pixels in a window whose red, green and blue are bytes 2, 1
    // and 0 of its pixels, a 24-bit X display's layout: each component
    // shifted up into its byte with the low bits 0, or'ed with alpha.
    void (*widen)(uint32_t *out, const uint16_t *in, int n, uint32_t alpha);
    // n pixels of two rows blended byte by byte, a weighed w out of
    // BLOCKONE against b, 0 < w < BLOCKONE, rounded down.
    void (*blend)(uint32_t *out, const uint32_t *a, const uint32_t *b, int n, uint32_t w);
};

// This processor's: asked once, as the display opens.
vectorrows findvectorrows();
