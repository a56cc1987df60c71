// board_test.cpp -- the tile records filled from the layout, the matching
// rule and the free-tile rule on the built-in board and on small boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/game.h"

namespace {

using place = std::tuple<int, int, int>;  // gx, gy, level

constexpr int COMPUTED = TF_BLOCKED | TF_OPEN_RIGHT_UP | TF_OPEN_RIGHT_DOWN | TF_OPEN_TOP | TF_OPEN_LEFT | TF_OPEN_BOTTOM;

int pxof(const tile &t) { return tilepx(t.gx, t.level); }
int pyof(const tile &t) { return tilepy(t.gy, t.level); }

// The index of the tile standing at (gx, gy, level); fails the test when none does.
int at(int gx, int gy, int level) {
    for (int i = 0; i < NUMTILES; i++)
        if (tiles[i].gx == gx && tiles[i].gy == gy && tiles[i].level == level) return i;
    ADD_FAILURE() << "no tile at (" << gx << ", " << gy << ", " << level << ")";
    return 0;
}

std::string where(int i) {
    std::ostringstream s;
    s << "tile " << i << " at (" << int(tiles[i].gx) << ", " << int(tiles[i].gy) << ", " << tiles[i].level << ")";
    return s.str();
}

// A table of 144 tiles: the given rows first, then lines of single tiles side
// by side from gy 20 on, which any deal clears from the ends of the lines.
std::vector<int> padded(std::vector<int> rows) {
    int count = 0;
    for (size_t r = 0; r < rows.size(); r += 3) count += rows[r] > 0 ? rows[r] : 1;
    for (int k = 0; count < NUMTILES; k++, count++) rows.insert(rows.end(), {1, 2 * (k % 18), 20 + 2 * (k / 18)});
    rows.push_back(0);
    return rows;
}

// A board of its own: only the given tiles stand, every other record is a
// removed tile out of the way in the far corner.
void board(std::initializer_list<place> standing) {
    tilecount = MAXTILES;
    for (tile &t : tiles) t = tile{35, 35, 0, 0, 0, 0, TF_REMOVED};
    int i = 0;
    for (auto [gx, gy, level] : standing) {
        tiles[i].gx = static_cast<uint8_t>(gx);
        tiles[i].gy = static_cast<uint8_t>(gy);
        tiles[i].level = level;
        tiles[i].flags = 0;
        i++;
    }
}

void fullboard() {
    srand(1);
    scanlayout(layout);
    setfreebits();
}

}  // namespace

// ---- the records filled from the built-in layout ----

// The pyramid as a player sees it, not its table typed again: 144 tiles in
// reading order, top to bottom and left to right with each stack from the
// bottom up, the top tile last of its row; every stack standing on the
// board, the top tile on the four tiles under it; and the whole mirrored
// left to right and top to bottom about the top tile, but for the ends of
// the middle row (one tile on the left, two on the right).
TEST(Layout, ThePyramidInReadingOrderAndMirrored) {
    srand(7);
    scanlayout(layout);
    EXPECT_EQ(tilecount, 144);
    const int top = 73;
    std::set<place> all;
    for (int i = 0; i < NUMTILES; i++) {
        const tile &t = tiles[i];
        all.insert({t.gx, t.gy, t.level});
        if (i == 0 || i == top) continue;
        const tile &p = tiles[i == top + 1 ? top - 1 : i - 1];
        EXPECT_LT(std::make_tuple(int(p.gy), int(p.gx), p.level), std::make_tuple(int(t.gy), int(t.gx), t.level))
            << where(i) << " out of reading order";
    }
    EXPECT_EQ(all.size(), 144u) << "two tiles in one place";
    EXPECT_EQ(std::make_tuple(int(tiles[top].gx), int(tiles[top].gy), tiles[top].level), std::make_tuple(13, 7, 4));
    EXPECT_EQ(tiles[top].gy, tiles[top - 1].gy) << "the top tile ends its row";
    for (auto [gx, gy, level] : all) {
        if (level == 0) continue;
        if (std::make_tuple(gx, gy, level) == std::make_tuple(13, 7, 4)) {
            for (auto [ux, uy] : {std::pair{12, 6}, {14, 6}, {12, 8}, {14, 8}})
                EXPECT_TRUE(all.count({ux, uy, 3})) << "under the top tile, (" << ux << ", " << uy << ", 3)";
        } else {
            EXPECT_TRUE(all.count({gx, gy, level - 1})) << "(" << gx << ", " << gy << ", " << level << ") stands on nothing";
        }
    }
    const std::set<place> ends = {{0, 7, 0}, {26, 7, 0}, {28, 7, 0}};
    for (const place &end : ends) EXPECT_TRUE(all.count(end)) << "an end of the middle row is missing";
    for (auto [gx, gy, level] : all) {
        if (ends.count({gx, gy, level})) continue;
        EXPECT_TRUE(all.count({26 - gx, gy, level})) << "(" << gx << ", " << gy << ", " << level << ") has no mirror left to right";
        EXPECT_TRUE(all.count({gx, 14 - gy, level})) << "(" << gx << ", " << gy << ", " << level << ") has no mirror top to bottom";
    }
}

TEST(Layout, LevelsAndTheTopTile) {
    srand(7);
    scanlayout(layout);
    int perlevel[5] = {};
    for (int i = 0; i < NUMTILES; i++) {
        ASSERT_GE(tiles[i].level, 0) << where(i);
        ASSERT_LE(tiles[i].level, 4) << where(i);
        perlevel[tiles[i].level]++;
    }
    int const want[5] = {87, 36, 16, 4, 1};
    for (int level = 0; level < 5; level++) EXPECT_EQ(perlevel[level], want[level]) << "tiles on level " << level;

    const tile &top = tiles[73];
    EXPECT_EQ(top.level, 4);
    EXPECT_EQ(std::make_tuple(int(top.gx), int(top.gy)), std::make_tuple(13, 7));
    EXPECT_EQ(pxof(top), 291);
    EXPECT_EQ(pyof(top), 162);

    int minx = 1000, maxx = -1000, miny = 1000, maxy = -1000;
    for (const tile &t : boardtiles()) {
        minx = std::min(minx, pxof(t)), maxx = std::max(maxx, pxof(t));
        miny = std::min(miny, pyof(t)), maxy = std::max(maxy, pyof(t));
    }
    EXPECT_EQ(std::make_tuple(minx, maxx, miny, maxy), std::make_tuple(2, 590, 10, 346)) << "span of the reference points";
}

// ---- rows of tables of our own ----

TEST(Layout, RowKindsFillConsecutiveRecords) {
    struct want { int index, gx, gy, level; };
    struct { const char *name; std::vector<int> rows; std::vector<want> records; } const cases[] = {
        {"n = -1", {-1, 4, 0}, {{0, 4, 0, 0}}},
        {"n = 3", {3, 4, 0}, {{0, 4, 0, 0}, {1, 4, 0, 1}, {2, 4, 0, 2}}},
        {"n = 1, n = 3, n = -1",
         {1, 0, 0, 3, 4, 0, -1, 8, 3},
         {{0, 0, 0, 0}, {1, 4, 0, 0}, {2, 4, 0, 1}, {3, 4, 0, 2}, {4, 8, 3, 0}}},
        {"n = -5 after n = 4", {4, 0, 3, 4, 2, 3, -5, 1, 4},
         {{0, 0, 3, 0}, {1, 0, 3, 1}, {2, 0, 3, 2}, {3, 0, 3, 3}, {4, 2, 3, 0}, {5, 2, 3, 1}, {6, 2, 3, 2}, {7, 2, 3, 3}, {8, 1, 4, 4}}},
        {"n = -3 alone", {-3, 30, 10}, {{0, 30, 10, 2}}},
    };
    for (const auto &c : cases) {
        std::vector<int> table = padded(c.rows);
        srand(3);
        scanlayout(table.data());
        EXPECT_EQ(tilecount, 144) << c.name;
        for (want w : c.records)
            EXPECT_EQ(std::make_tuple(int(tiles[w.index].gx), int(tiles[w.index].gy), tiles[w.index].level), std::make_tuple(w.gx, w.gy, w.level))
                << c.name << ": record " << w.index;
        // The padding follows straight after the rows, on level 0.
        int next = static_cast<int>(c.records.size());
        EXPECT_EQ(std::make_tuple(int(tiles[next].gx), int(tiles[next].gy), tiles[next].level), std::make_tuple(0, 20, 0)) << c.name << ": record " << next;
    }
}

// ---- matching ----

// Both ways round: match on any two faces, bonusmatch only within a bonus group.
TEST(Match, FacesAndGroups) {
    struct { int a, b, match, bonus; } const cases[] = {
        {0, 0, 1, 0},   {5, 5, 1, 0},   {33, 33, 1, 0}, {5, 6, 0, 0},   {0, 33, 0, 0},  {32, 33, 0, 0},
        {34, 34, 0, 0}, {35, 35, 0, 0}, {33, 34, 0, 0}, {34, 35, 0, 0}, {34, 36, 0, 0}, {35, 36, 0, 0},
        {36, 36, 1, 1}, {36, 39, 1, 1}, {37, 38, 1, 1}, {39, 40, 0, 0}, {40, 40, 1, 1}, {40, 43, 1, 1},
        {41, 42, 1, 1}, {43, 43, 1, 1}, {36, 43, 0, 0}, {36, 5, 0, 0},  {40, 0, 0, 0},  {39, 3, 0, 0},
        {43, 33, 0, 0}, {40, 3, 0, 0},  {43, 44, 0, 0}, {44, 44, 0, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ(match(c.a, c.b), c.match) << "match(" << c.a << ", " << c.b << ")";
        EXPECT_EQ(match(c.b, c.a), c.match) << "match(" << c.b << ", " << c.a << ")";
        EXPECT_EQ(bonusmatch(c.a, c.b), c.bonus) << "bonusmatch(" << c.a << ", " << c.b << ")";
        EXPECT_EQ(bonusmatch(c.b, c.a), c.bonus) << "bonusmatch(" << c.b << ", " << c.a << ")";
    }
}

// ---- the free-tile rule on the built-in board ----

TEST(FreeBits, ThirtyFiveFreeOnTheFullBoard) {
    std::set<place> const want = {
        {2, 0, 0},   {24, 0, 0},  {6, 2, 0},   {8, 2, 1},   {18, 2, 1},  {20, 2, 0},   {4, 4, 0},
        {8, 4, 1},   {10, 4, 2},  {16, 4, 2},  {18, 4, 1},  {22, 4, 0},  {8, 6, 1},    {10, 6, 2},
        {16, 6, 2},  {18, 6, 1},  {0, 7, 0},   {28, 7, 0},  {13, 7, 4},  {8, 8, 1},    {10, 8, 2},
        {16, 8, 2},  {18, 8, 1},  {4, 10, 0},  {8, 10, 1},  {10, 10, 2}, {16, 10, 2},  {18, 10, 1},
        {22, 10, 0}, {6, 12, 0},  {8, 12, 1},  {18, 12, 1}, {20, 12, 0}, {2, 14, 0},   {24, 14, 0},
    };
    fullboard();
    std::set<place> got;
    for (const tile &t : boardtiles())
        if (!(t.flags & TF_BLOCKED)) got.insert({t.gx, t.gy, t.level});
    for (auto [gx, gy, level] : want)
        EXPECT_TRUE(got.count({gx, gy, level})) << "(" << gx << ", " << gy << ", " << level << ") should be free";
    for (auto [gx, gy, level] : got)
        EXPECT_TRUE(want.count({gx, gy, level})) << "(" << gx << ", " << gy << ", " << level << ") should be blocked";
    EXPECT_EQ(got.size(), 35u);
}

TEST(FreeBits, TopTileCoversTheFourBelow) {
    place const below[] = {{12, 6, 3}, {14, 6, 3}, {12, 8, 3}, {14, 8, 3}};
    fullboard();
    for (auto [gx, gy, level] : below) EXPECT_TRUE(tiles[at(gx, gy, level)].flags & TF_BLOCKED) << where(at(gx, gy, level));
    // Without it the two on the left have an open left side and the two on
    // the right an open right side.
    tiles[73].flags |= TF_REMOVED;
    setfreebits();
    for (auto [gx, gy, level] : below) EXPECT_FALSE(tiles[at(gx, gy, level)].flags & TF_BLOCKED) << where(at(gx, gy, level)) << " with tile 73 gone";
}

// Each case removes some tiles from the full board and looks at one tile:
// whether it is blocked, and which of its open-side bits are set.
TEST(FreeBits, SidesOfTilesOnTheFullBoard) {
    struct { const char *name; place tile; std::vector<place> gone; bool blocked; int open; } const cases[] = {
        // Its right side closed by two half-shifted neighbours, its left open.
        {"(0,7) full board", {0, 7, 0}, {}, false, TF_OPEN_LEFT | TF_OPEN_TOP | TF_OPEN_BOTTOM},
        {"(0,7) upper right gone", {0, 7, 0}, {{2, 6, 0}}, false, TF_OPEN_LEFT | TF_OPEN_TOP | TF_OPEN_BOTTOM | TF_OPEN_RIGHT_UP},
        {"(0,7) lower right gone", {0, 7, 0}, {{2, 8, 0}}, false, TF_OPEN_LEFT | TF_OPEN_TOP | TF_OPEN_BOTTOM | TF_OPEN_RIGHT_DOWN},
        // (2,6) is shut in on the left by the lower half of (0,7) alone.
        {"(2,6) full board", {2, 6, 0}, {}, true, TF_OPEN_TOP},
        {"(2,6) left emptied", {2, 6, 0}, {{0, 7, 0}}, false, TF_OPEN_TOP | TF_OPEN_LEFT},
        {"(2,6) right emptied", {2, 6, 0}, {{4, 6, 0}}, false, TF_OPEN_TOP | TF_OPEN_RIGHT_UP | TF_OPEN_RIGHT_DOWN},
        // (24,6) is shut in on the right, in the lower half alone, by (26,7).
        {"(24,6) full board", {24, 6, 0}, {}, true, TF_OPEN_TOP | TF_OPEN_RIGHT_UP},
        {"(24,6) right emptied", {24, 6, 0}, {{26, 7, 0}}, false, TF_OPEN_TOP | TF_OPEN_RIGHT_UP | TF_OPEN_RIGHT_DOWN},
        {"(24,6) left emptied", {24, 6, 0}, {{22, 6, 0}}, false, TF_OPEN_TOP | TF_OPEN_LEFT | TF_OPEN_RIGHT_UP},
        // (26,7) has its left side split over (24,6) and (24,8): both must go.
        {"(26,7) full board", {26, 7, 0}, {}, true, TF_OPEN_TOP | TF_OPEN_BOTTOM},
        {"(26,7) upper left gone", {26, 7, 0}, {{24, 6, 0}}, true, TF_OPEN_TOP | TF_OPEN_BOTTOM},
        {"(26,7) lower left gone", {26, 7, 0}, {{24, 8, 0}}, true, TF_OPEN_TOP | TF_OPEN_BOTTOM},
        {"(26,7) both left gone", {26, 7, 0}, {{24, 6, 0}, {24, 8, 0}}, false, TF_OPEN_TOP | TF_OPEN_BOTTOM | TF_OPEN_LEFT},
        {"(26,7) right emptied", {26, 7, 0}, {{28, 7, 0}}, false, TF_OPEN_TOP | TF_OPEN_BOTTOM | TF_OPEN_RIGHT_UP | TF_OPEN_RIGHT_DOWN},
        // A middle tile of the top row, with its left or its right emptied.
        {"(4,0) full board", {4, 0, 0}, {}, true, TF_OPEN_TOP | TF_OPEN_BOTTOM},
        {"(4,0) left emptied", {4, 0, 0}, {{2, 0, 0}}, false, TF_OPEN_TOP | TF_OPEN_BOTTOM | TF_OPEN_LEFT},
        {"(4,0) right emptied", {4, 0, 0}, {{6, 0, 0}}, false, TF_OPEN_TOP | TF_OPEN_BOTTOM | TF_OPEN_RIGHT_UP | TF_OPEN_RIGHT_DOWN},
        // Covered: a side emptied does not free it; the level above must go.
        {"(8,2,0) left emptied", {8, 2, 0}, {{6, 2, 0}}, true, TF_OPEN_LEFT},
        {"(8,2,0) cover gone", {8, 2, 0}, {{8, 2, 1}}, true, 0},
        {"(8,2,0) cover and left gone", {8, 2, 0}, {{8, 2, 1}, {6, 2, 0}}, false, TF_OPEN_LEFT},
        // Only level + 1 covers: with the level 3 tiles gone, tile 73 stands
        // over the level 2 tile at (12,6) without blocking it.
        {"(12,6,2) under 73 only", {12, 6, 2}, {{12, 6, 3}, {14, 6, 3}, {12, 8, 3}, {14, 8, 3}, {10, 6, 2}}, false,
         TF_OPEN_LEFT},
    };
    for (const auto &c : cases) {
        fullboard();
        for (auto [gx, gy, level] : c.gone) tiles[at(gx, gy, level)].flags |= TF_REMOVED;
        setfreebits();
        auto [gx, gy, level] = c.tile;
        int i = at(gx, gy, level);
        EXPECT_EQ((tiles[i].flags & TF_BLOCKED) != 0, c.blocked) << c.name << ": " << where(i);
        EXPECT_EQ(tiles[i].flags & (COMPUTED & ~TF_BLOCKED), c.open) << c.name << ": " << where(i);
    }
}

TEST(FreeBits, RemovedAndSelectedComeOutAsTheyWentIn) {
    fullboard();
    // A spread of states: some removed, some selected, some both, the bits
    // nobody computes, and stale computed bits that the run must replace.
    for (int i = 0; i < NUMTILES; i++) {
        int f = 0;
        if (i % 3 == 0) f |= TF_REMOVED;
        if (i % 5 == 0) f |= TF_SELECTED;
        if (i % 7 == 0) f |= 0x080 | 0x200;
        if (i % 2 == 0) f |= COMPUTED;
        tiles[i].flags = f;
    }
    tiles[1].flags |= TF_BLOCKED;
    tiles[73].flags |= COMPUTED;
    std::vector<int> before(NUMTILES);
    for (int i = 0; i < NUMTILES; i++) before[i] = tiles[i].flags;
    setfreebits();
    for (int i = 0; i < NUMTILES; i++) EXPECT_EQ(tiles[i].flags & ~COMPUTED, before[i] & ~COMPUTED) << where(i);
    // Tile 1 at (4,0) was marked blocked and has lost its left neighbour 0.
    EXPECT_FALSE(tiles[1].flags & TF_BLOCKED) << where(1);
    // The top tile had every bit set, as if blocked; it stays free and open.
    EXPECT_EQ(tiles[73].flags & COMPUTED, COMPUTED & ~TF_BLOCKED) << where(73);
}

TEST(FreeBits, OuterRowsStayOpenWhateverIsRemoved) {
    srand(11);
    scanlayout(layout);
    // The full board, the empty one and many boards in between.
    for (int round = 0; round < 300; round++) {
        for (tile &t : boardtiles()) {
            t.flags = 0;
            if (round == 1 || (round > 1 && rand() % 3 == 0)) t.flags = TF_REMOVED;
        }
        setfreebits();
        for (int i = 0; i < NUMTILES; i++) {
            if (tiles[i].gy == 0) {
                EXPECT_TRUE(tiles[i].flags & TF_OPEN_TOP) << where(i) << " in round " << round;
            }
            if (tiles[i].gy == 14) {
                EXPECT_TRUE(tiles[i].flags & TF_OPEN_BOTTOM) << where(i) << " in round " << round;
            }
        }
    }
}

// ---- the free-tile rule on small boards ----

// One tile A at (10, 10, 1) and some neighbours; what A's bits must be.
TEST(FreeBits, NeighboursOfOneTile) {
    constexpr int L = TF_OPEN_LEFT, RU = TF_OPEN_RIGHT_UP, RD = TF_OPEN_RIGHT_DOWN, T = TF_OPEN_TOP, B = TF_OPEN_BOTTOM;
    constexpr int ALL = L | RU | RD | T | B;
    struct { const char *name; std::initializer_list<place> others; bool blocked; int open; } const cases[] = {
        {"alone", {}, false, ALL},
        {"left", {{8, 10, 1}}, false, ALL & ~L},
        {"left half up", {{8, 9, 1}}, false, ALL & ~L},
        {"left half down", {{8, 11, 1}}, false, ALL & ~L},
        {"right", {{12, 10, 1}}, false, ALL & ~(RU | RD)},
        {"right half up", {{12, 9, 1}}, false, ALL & ~RU},
        {"right half down", {{12, 11, 1}}, false, ALL & ~RD},
        {"left and right", {{8, 10, 1}, {12, 10, 1}}, true, T | B},
        {"left and right half up", {{8, 10, 1}, {12, 9, 1}}, true, T | B | RD},
        {"left half down and right half down", {{8, 11, 1}, {12, 11, 1}}, true, T | B | RU},
        {"split right, no left", {{12, 9, 1}, {12, 11, 1}}, false, L | T | B},
        {"split left and right", {{8, 9, 1}, {8, 11, 1}, {12, 10, 1}}, true, T | B},
        {"a gap on each side", {{7, 10, 1}, {13, 10, 1}}, false, ALL},
        {"left and right a level down", {{8, 10, 0}, {12, 10, 0}}, false, ALL},
        {"left and right a level up", {{8, 10, 2}, {12, 10, 2}}, false, ALL},
        {"top", {{10, 8, 1}}, false, ALL & ~T},
        {"top half left", {{9, 8, 1}}, false, ALL & ~T},
        {"top half right", {{11, 8, 1}}, false, ALL & ~T},
        {"top a level down", {{10, 8, 0}}, false, ALL},
        {"bottom", {{10, 12, 1}}, false, ALL & ~B},
        {"bottom half right", {{11, 12, 1}}, false, ALL & ~B},
        {"top and bottom", {{10, 8, 1}, {10, 12, 1}}, false, L | RU | RD},
        {"covered", {{10, 10, 2}}, true, ALL},
        {"covered by half a tile", {{11, 9, 2}}, true, ALL},
        {"covered at one corner", {{9, 11, 2}}, true, ALL},
        {"beside the level above", {{12, 10, 2}}, false, ALL},
        {"two levels up", {{10, 10, 3}}, false, ALL},
        {"under it", {{10, 10, 0}}, false, ALL},
    };
    for (const auto &c : cases) {
        board({});
        tiles[0] = tile{10, 10, 0, 0, 1, 0, 0};
        int i = 1;
        for (auto [gx, gy, level] : c.others) tiles[i++] = tile{uint8_t(gx), uint8_t(gy), 0, 0, level, 0, 0};
        setfreebits();
        EXPECT_EQ((tiles[0].flags & TF_BLOCKED) != 0, c.blocked) << c.name;
        EXPECT_EQ(tiles[0].flags & (COMPUTED & ~TF_BLOCKED), c.open) << c.name;
    }
}

TEST(FreeBits, RemovedNeighboursDoNotCount) {
    board({{10, 10, 1}, {8, 10, 1}, {12, 10, 1}, {10, 10, 2}, {10, 8, 1}, {10, 12, 1}});
    setfreebits();
    EXPECT_TRUE(tiles[0].flags & TF_BLOCKED);
    for (int i = 1; i <= 5; i++) tiles[i].flags |= TF_REMOVED;
    setfreebits();
    EXPECT_EQ(tiles[0].flags & COMPUTED, COMPUTED & ~TF_BLOCKED);
    // A removed tile is given the bits of its surroundings.
    EXPECT_EQ(tiles[3].flags & COMPUTED, COMPUTED & ~TF_BLOCKED) << "the removed cover";
}

TEST(FreeBits, EdgesOfTheGrid) {
    // Tiles at column and row 0 and at 35 look one cell beyond the board.
    board({{0, 0, 0}, {35, 35, 6}, {0, 35, 0}, {35, 0, 5}});
    setfreebits();
    for (int i = 0; i < 4; i++) EXPECT_EQ(tiles[i].flags & COMPUTED, COMPUTED & ~TF_BLOCKED) << where(i);
}
