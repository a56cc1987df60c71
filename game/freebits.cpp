// freebits.cpp -- the free-tile rule: which tiles may be taken and which of
// their sides lie open, from an occupancy grid of the tiles still on the board.
#include <cstring>

#include "game/game.h"

constexpr int GRID = 40;
constexpr int OFFSET = 2;  // so the look one cell left of column 0 or above row 0 stays inside
constexpr int COMPUTED = TF_BLOCKED | TF_OPEN_RIGHT_UP | TF_OPEN_RIGHT_DOWN | TF_OPEN_TOP | TF_OPEN_LEFT | TF_OPEN_BOTTOM;

void setfreebits() {
    uint8_t grid[GRID][GRID];  // [row][column]: bit l set where a tile of level l stands
    memset(grid, 0, sizeof grid);
    auto cell = [&grid](int c, int r) -> uint8_t & { return grid[r + OFFSET][c + OFFSET]; };

    for (int i = 0; i < tilecount; i++) {
        tile &t = tiles[i];
        t.flags &= ~COMPUTED;
        if (t.flags & TF_REMOVED) continue;
        auto b = static_cast<uint8_t>(1 << t.level);
        cell(t.gx, t.gy) |= b;
        cell(t.gx + 1, t.gy) |= b;
        cell(t.gx, t.gy + 1) |= b;
        cell(t.gx + 1, t.gy + 1) |= b;
    }

    // Removed tiles get bits too; they describe the surroundings and nobody reads them.
    for (int i = 0; i < tilecount; i++) {
        const tile &t = tiles[i];
        int b = 1 << t.level, up = 1 << (t.level + 1);
        int x = t.gx, y = t.gy;
        int left = (cell(x - 1, y) | cell(x - 1, y + 1)) & b;
        int rightup = cell(x + 2, y) & b;
        int rightdown = cell(x + 2, y + 1) & b;
        int top = (cell(x, y - 1) | cell(x + 1, y - 1)) & b;
        int bottom = (cell(x, y + 2) | cell(x + 1, y + 2)) & b;
        // Only the level directly above covers a tile.
        int cover = (cell(x, y) | cell(x + 1, y) | cell(x, y + 1) | cell(x + 1, y + 1)) & up;
        int &flags = tiles[i].flags;
        if ((left && (rightup || rightdown)) || cover) flags |= TF_BLOCKED;
        if (!rightup) flags |= TF_OPEN_RIGHT_UP;
        if (!rightdown) flags |= TF_OPEN_RIGHT_DOWN;
        if (!top) flags |= TF_OPEN_TOP;
        if (!left) flags |= TF_OPEN_LEFT;
        if (!bottom) flags |= TF_OPEN_BOTTOM;
    }
}
