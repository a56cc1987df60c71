// placement.h -- where the game's screen lands in a window of a given size,
// and the tables that say which game pixels each window pixel shows. Made
// from sizes alone, with no SDL: the present (present.cpp) keeps the
// window's current one, and tests make their own.
#pragma once
#include <cstdint>

#include "gfx/blocks.h"

// The window columns (or rows) that show one game column (row): its block,
// and the blended ones either side.
struct span {
    int first, last;
};

// A picture of w x h window pixels with its top left corner at (x, y), the
// rest of the window black. Each window column of it shows the game pixels
// columns[x] gives, each row those rows[y] gives (blocks.h).
struct placement {
    int gamew, gameh;  // the game's screen
    int w, h;
    int x, y;
    int scale;                    // the picture's whole scale; 0 between whole scales
    blockweight *columns, *rows;  // w and h entries
    span *columnspan, *rowspan;   // gamew and gameh entries: the window columns (rows) showing each
    // Each game pixel's run of whole columns in the picture: its first column
    // (where it has none, the first whole column after it) and its length,
    // gamew entries. The first nwidestores runs end at least runstore
    // columns before the picture's edge; runstore is 2, 4 or 8, or 0 where
    // some run is longer than 8.
    int *runat, *runlen;
    int nwidestores, runstore;
    // The nblended columns where two blocks meet, the game pixel left of
    // each, and each one's weight once for each byte of a 32-bit pixel.
    int *blendedcolumns, *blendedfrom;
    uint16_t *blendbyteweights;
    int nblended;
};

// Places a game screen of gamew x gameh in a window of windoww x windowh,
// centred: with fill the largest picture of the game's shape that fits
// (fitpicture), else the largest whole scale, at least 1. What p held
// before is freed first; nomem(6) without memory.
void place(placement *p, int gamew, int gameh, int windoww, int windowh, bool fill);
void unplace(placement *p);  // frees what p holds and empties it; an empty p stays empty

// A window position to the game pixel under its centre, the one whose
// colour it mostly shows where two blocks meet; false on the bars around
// the picture.
bool gamepixel(const placement &p, int *x, int *y);
