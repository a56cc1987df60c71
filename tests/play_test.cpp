// play_test.cpp -- clicks on the board: the hit box, the higher tile where
// boxes overlap, selecting, deselecting, pairing into the move history, and
// clicks judged on the board as it is now rather than as last painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support/game_board.h"

namespace {

struct click {
    int code;    // the mouse record's code
    int tile;    // (dx, dy) from this tile's (px, py); -1: (dx, dy) is the screen point
    int dx, dy;
    int want;    // processmouse's result
};

struct clickcase {
    const char *name;
    std::vector<int> gone;                    // removed before the board is painted
    std::vector<std::pair<int, int>> faces;   // {tile, face}; every other tile has 34, which matches nothing
    int selected;                             // selected before the board is painted, or -1
    std::vector<int> restored;                // put back after the repaint, as an undo not yet painted does
    int backed;                               // pairs redoable before the clicks
    std::vector<click> clicks;
    std::vector<int> wantselected;
    std::vector<int> wantsolution;            // the player's removals, in order
    bool wantanother;                         // the prompt reads "Click on another tile"
    int wantbacked;
    std::vector<std::array<int, 3>> placed = {};  // {tile, gx, gy}: a tile moved for the case
};

bool holds(const std::vector<int> &v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); }

// Tiles used: 0 at (2, 0) and 11 at (24, 0), free ends of the top row, with
// 1 at (4, 0) shut in between 0 and 2; 3 at (8, 0) and 14 at (8, 2) on level 1,
// whose boxes share x 174..209, y 54..55; 57 at (12, 6) on level 3 under the top tile 73.
const clickcase cases[] = {
    {"right column of the box hits", {}, {}, -1, {}, 0, {{MOUSE_PRESSED, 0, 39, 0, 1}}, {0}, {}, true, 0},
    {"one column right of the box misses", {}, {}, -1, {}, 0, {{MOUSE_PRESSED, 0, 40, 0, 0}}, {}, {}, false, 0},
    {"bottom row of the box hits", {}, {}, -1, {}, 0, {{MOUSE_PRESSED, 0, 0, 45, 1}}, {0}, {}, true, 0},
    {"one row below the box misses", {}, {}, -1, {}, 0, {{MOUSE_PRESSED, 0, 0, 46, 0}}, {}, {}, false, 0},
    {"two leftmost columns of the drawn face miss", {}, {}, -1, {}, 0, {{MOUSE_PRESSED, 0, -2, 20, 0}, {MOUSE_PRESSED, 0, -1, 20, 0}}, {}, {}, false, 0},
    {"overlap of tiles 3 and 14 takes the higher", {2}, {}, -1, {}, 0, {{MOUSE_PRESSED, -1, 174, 54, 1}}, {14}, {}, true, 0},
    {"far corner of the overlap takes the higher", {2}, {}, -1, {}, 0, {{MOUSE_PRESSED, -1, 209, 55, 1}}, {14}, {}, true, 0},
    // Tile 5 moved half a tile right and down of tile 0: same level, boxes overlapping.
    {"equal levels: the first in table order", {1}, {}, -1, {}, 0, {{MOUSE_PRESSED, -1, 70, 40, 1}}, {0}, {}, true, 0, {{5, 3, 1}}},
    {"just above the overlap takes tile 3", {2}, {}, -1, {}, 0, {{MOUSE_PRESSED, -1, 174, 53, 1}}, {3}, {}, true, 0},
    {"second click deselects", {}, {}, -1, {}, 0, {{MOUSE_PRESSED, 0, 10, 10, 1}, {MOUSE_PRESSED, 0, 10, 10, 1}}, {}, {}, false, 0},
    {"36 then 38 removes both", {}, {{0, 36}, {11, 38}}, -1, {}, 0, {{MOUSE_PRESSED, 0, 10, 10, 1}, {MOUSE_PRESSED, 11, 10, 10, 1}}, {}, {0, 11}, false, 0},
    {"the pair is recorded first-selected first", {}, {{0, 36}, {11, 38}}, -1, {}, 0, {{MOUSE_PRESSED, 11, 10, 10, 1}, {MOUSE_PRESSED, 0, 10, 10, 1}}, {}, {11, 0}, false, 0},
    {"36 then 40 keeps the first selected", {}, {{0, 36}, {11, 40}}, -1, {}, 0, {{MOUSE_PRESSED, 0, 10, 10, 1}, {MOUSE_PRESSED, 11, 10, 10, 1}}, {0}, {}, true, 0},
    {"a removal ends the redo history", {}, {{0, 5}, {11, 5}}, -1, {}, 1, {{MOUSE_PRESSED, 0, 10, 10, 1}, {MOUSE_PRESSED, 11, 10, 10, 1}}, {}, {0, 11}, false, 0},
    {"a selection keeps the redo history", {}, {}, -1, {}, 1, {{MOUSE_PRESSED, 0, 10, 10, 1}}, {0}, {}, true, 1},
    // Tile 1 is shut in at the last repaint; removing tile 0 frees it at once.
    {"pairs follow each other in the history", {}, {{0, 5}, {11, 5}, {1, 7}, {10, 7}}, -1, {}, 0,
     {{MOUSE_PRESSED, 0, 10, 10, 1}, {MOUSE_PRESSED, 11, 10, 10, 1}, {MOUSE_PRESSED, 1, 10, 10, 1}, {MOUSE_PRESSED, 10, 10, 10, 1}}, {}, {0, 11, 1, 10}, false, 0},
    {"a blocked tile", {}, {}, -1, {}, 0, {{MOUSE_PRESSED, 1, 20, 20, 0}}, {}, {}, false, 0},
    {"a blocked tile while one is selected", {}, {{0, 5}, {1, 5}}, 0, {}, 0, {{MOUSE_PRESSED, 1, 20, 20, 0}}, {0}, {}, true, 0},
    {"the background", {}, {}, -1, {}, 0, {{MOUSE_PRESSED, -1, 620, 10, 0}}, {}, {}, false, 0},
    {"a removed tile's box", {0}, {}, -1, {}, 0, {{MOUSE_PRESSED, 0, 20, 20, 0}}, {}, {}, false, 0},
    {"release and move records", {}, {}, -1, {}, 0, {{MOUSE_RELEASED, 0, 10, 10, 0}, {MOUSE_MOVED, 0, 10, 10, 0}}, {}, {}, false, 0},
    // An undo put 73 back on the selected 57 after the last repaint.
    {"a selected tile covered since the repaint is not taken", {73, 143}, {}, 57, {73, 143}, 0, {{MOUSE_PRESSED, 57, 4, 3, 0}}, {57}, {}, true, 0},
    {"a covered selection moves to the next free tile clicked", {73, 143}, {{57, 5}, {0, 5}}, 57, {73, 143}, 0,
     {{MOUSE_PRESSED, 0, 10, 10, 1}}, {0}, {}, true, 0},
};

TEST(Play, Clicks) {
    for (const clickcase &c : cases) {
        boardsetup();
        for (auto [i, gx, gy] : c.placed) tiles[i].gx = static_cast<uint8_t>(gx), tiles[i].gy = static_cast<uint8_t>(gy);
        for (int i : c.gone) tiles[i].flags |= TF_REMOVED;
        for (auto [i, face] : c.faces) tiles[i].face = face;
        if (c.selected >= 0) {
            tiles[c.selected].flags |= TF_SELECTED;
            msg = clickonanothertile;
        }
        doit();
        for (int i : c.restored) tiles[i].flags &= ~TF_REMOVED;
        backed = c.backed;
        for (const click &k : c.clicks) {
            int x = k.tile < 0 ? k.dx : tiles[k.tile].px + k.dx;
            int y = k.tile < 0 ? k.dy : tiles[k.tile].py + k.dy;
            EXPECT_EQ(processmouse(k.code, x, y), k.want) << c.name << ": code " << k.code << " at (" << x << ", " << y << ")";
        }
        for (int i = 0; i < NUMTILES; i++) {
            bool gone = (holds(c.gone, i) && !holds(c.restored, i)) || holds(c.wantsolution, i);
            EXPECT_EQ((tiles[i].flags & TF_SELECTED) != 0, holds(c.wantselected, i)) << c.name << ": selection of tile " << i;
            EXPECT_EQ((tiles[i].flags & TF_REMOVED) != 0, gone) << c.name << ": removal of tile " << i;
        }
        ASSERT_EQ(removed, static_cast<int>(c.wantsolution.size())) << c.name;
        for (size_t k = 0; k < c.wantsolution.size(); k++) EXPECT_EQ(solution[k], c.wantsolution[k]) << c.name << ": solution[" << k << "]";
        EXPECT_EQ(msg, c.wantanother ? clickonanothertile : clickonatile) << c.name << ": prompt \"" << msg << "\"";
        EXPECT_EQ(backed, c.wantbacked) << c.name;
    }
}

}  // namespace
