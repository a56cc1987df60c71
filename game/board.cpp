// board.cpp -- the tile records, the built-in layout, the layout played, the
// matching rule and the prompt.
#include "game/game.h"

tile tiles[MAXTILES];
int tilecount;

const char *const clickonatile = "Click on a tile";
const char *const clickonanothertile = "Click on another tile";
const char *msg;

// The pyramid, one source line per row of the board. Four stacks of four at
// gx 12 and 14, gy 6 and 8 carry the single top tile; the gy 7 line holds the
// lone tiles at both ends and the top tile.
constexpr int layout[] = {
    1, 2,0,  1, 4,0,  1, 6,0,  1, 8,0,  1,10,0,  1,12,0,  1,14,0,  1,16,0,  1,18,0,  1,20,0,  1,22,0,  1,24,0,  // gy 0: tiles 0-11
    1, 6,2,  2, 8,2,  2,10,2,  2,12,2,  2,14,2,  2,16,2,  2,18,2,  1,20,2,                                          // gy 2: tiles 12-25
    1, 4,4,  1, 6,4,  2, 8,4,  3,10,4,  3,12,4,  3,14,4,  3,16,4,  2,18,4,  1,20,4,  1,22,4,                        // gy 4: tiles 26-45
    1, 2,6,  1, 4,6,  1, 6,6,  2, 8,6,  3,10,6,  4,12,6,  4,14,6,  3,16,6,  2,18,6,  1,20,6,  1,22,6,  1,24,6,      // gy 6: tiles 46-69
    1, 0,7,  1,26,7,  1,28,7,  -5,13,7,                                                                              // gy 7: tiles 70-73
    1, 2,8,  1, 4,8,  1, 6,8,  2, 8,8,  3,10,8,  4,12,8,  4,14,8,  3,16,8,  2,18,8,  1,20,8,  1,22,8,  1,24,8,      // gy 8: tiles 74-97
    1, 4,10, 1, 6,10, 2, 8,10, 3,10,10, 3,12,10, 3,14,10, 3,16,10, 2,18,10, 1,20,10, 1,22,10,                       // gy 10: tiles 98-117
    1, 6,12, 2, 8,12, 2,10,12, 2,12,12, 2,14,12, 2,16,12, 2,18,12, 1,20,12,                                         // gy 12: tiles 118-131
    1, 2,14, 1, 4,14, 1, 6,14, 1, 8,14, 1,10,14, 1,12,14, 1,14,14, 1,16,14, 1,18,14, 1,20,14, 1,22,14, 1,24,14,     // gy 14: tiles 132-143
    0};

// A wrong table must not build: the deal fills and deals exactly 144 records,
// and the free-tile rule looks one cell past each tile in a 40 x 40 grid that
// is offset by 2, with one bit per level and the level above in the same byte.
static constexpr bool layoutfits(const int *table) {
    int count = 0;
    for (const int *row = table; row[0] != 0; row += 3) {
        int n = row[0], gx = row[1], gy = row[2];
        int top = n > 0 ? n - 1 : -n - 1;
        if (gx < 0 || gx > 35 || gy < 0 || gy > 35 || top > 6) return false;
        count += n > 0 ? n : 1;
    }
    return count == NUMTILES;
}
static_assert(layoutfits(layout), "the layout must hold exactly 144 tiles at columns and rows 0..35, levels 0..6");

static constexpr boardlayout builtin() {
    boardlayout l{};
    const char name[] = "Pyramid";
    for (size_t i = 0; i < sizeof name; i++) l.name[i] = name[i];
    int i = 0;
    for (; layout[i] != 0; i += 3)
        for (int k = 0; k < 3; k++) l.table[i + k] = layout[i + k];
    l.table[i] = 0;
    return l;
}
constinit const boardlayout pyramid = builtin();
constinit boardlayout boardnow = builtin();

// Faces 0..33 match their own face only. The bonus faces 36..43 come in two
// groups of four, and any two faces of one group match.
constexpr int LASTPLAIN = 33;
constexpr int FIRSTBONUS = 36, BONUSGROUP = 4, BONUSGROUPS = 2;

static int bonusgroup(int face) {
    if (face < FIRSTBONUS || face >= FIRSTBONUS + BONUSGROUPS * BONUSGROUP) return -1;
    return (face - FIRSTBONUS) / BONUSGROUP;
}

int bonusmatch(int a, int b) { return bonusgroup(a) >= 0 && bonusgroup(a) == bonusgroup(b); }

int match(int a, int b) {
    if (a <= LASTPLAIN && b <= LASTPLAIN) return a == b;
    return bonusmatch(a, b);
}
