// paint_test.cpp -- the board painter checked against the tile geometry: edges,
// strips and faces where they belong, every shadow shape darkened once and
// cleared where a tile of its pass is drawn, the selection lightened, and the
// screen positions it leaves for the hit test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "font/font.h"
#include "support/game_board.h"
#include "support/screen.h"

namespace {

constexpr int LIGHTINNER = 0xE7E3C7;
constexpr int LIGHTOUTER = 0xF7F3F7;
constexpr int DARKEDGE = 0x303030;
constexpr int FACE = -1;

uint16_t colour(int rgb) { return pixelof(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255); }

int pxof(const tile &t) { return tilepx(t.gx, t.level); }
int pyof(const tile &t) { return tilepy(t.gy, t.level); }

// One element of a tile's body, relative to (px, py), in drawing order.
struct part {
    const char *name;
    int dx, dy, w, h;
    int rgb;  // FACE for the face
};

std::vector<part> bodyparts(bool openleft, bool openbottom) {
    std::vector<part> parts;
    if (openleft) {
        parts.push_back({"inner left strip", -4, 2, 2, 48, LIGHTINNER});
        parts.push_back({"outer left strip", -6, 4, 2, 48, LIGHTOUTER});
    }
    parts.push_back({"right dark edge", 38, 2, 2, 48, DARKEDGE});
    parts.push_back({"top dark edge", -2, 0, 42, 2, DARKEDGE});
    if (openbottom) {
        parts.push_back({"inner bottom strip", -2, 48, 40, 2, LIGHTINNER});
        parts.push_back({"outer bottom strip", -4, 50, 40, 2, LIGHTOUTER});
    } else {
        parts.push_back({"bottom dark edge", -2, 48, 42, 2, DARKEDGE});
    }
    parts.push_back({"face", -2, 2, 40, 46, FACE});
    return parts;
}

// Shadow shapes relative to the shadow origin as inclusive column and row
// ranges: the top shadow row by row, the right-upper shadow's rectangles,
// the right-lower shadow's columns, the corner block.
struct span {
    int x0, x1, y0, y1;
};
constexpr span topshadow[] = {
    {6, 45, -8, -8}, {4, 46, -7, -7}, {2, 44, -6, -6}, {1, 43, -5, -5},
    {0, 42, -4, -4}, {-1, 41, -3, -3}, {-2, 40, -2, -2}, {-3, 39, -1, -1},
};
constexpr span rightupshadow[] = {
    {46, 47, -6, 16}, {45, 45, -6, 17}, {44, 44, -5, 18}, {43, 43, -4, 19},
    {42, 42, -3, 20}, {41, 41, -2, 21}, {40, 40, -1, 22},
};
constexpr span rightdownshadow[] = {
    {47, 47, 16, 39}, {46, 46, 17, 40}, {45, 45, 18, 41}, {44, 44, 19, 42},
    {43, 43, 20, 43}, {42, 42, 21, 44}, {41, 41, 22, 45}, {40, 40, 23, 46},
};
constexpr span cornershadow = {38, 39, 0, 1};

bool onscreen(int x, int y) { return x >= 0 && x < vxsize && y >= 0 && y < vysize; }
size_t at(int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(vxsize) + static_cast<size_t>(x); }

// The screen as doit begins it: back buffer 0 and the prompt.
std::vector<uint16_t> boardbase() {
    copyfromback(0);
    drawprintfxy(vxsize - 140, vysize - 80, "%s", msg);
    return grabscreen();
}

void expectscreen(const std::vector<uint16_t> &want, const std::string &what) {
    EXPECT_EQ(differences(want), "") << what;
}

// Paints the body of t into an expected screen, clipped to the screen.
void paintbody(std::vector<uint16_t> &want, const tile &t, bool openleft, bool openbottom, bool selected) {
    int px = pxof(t), py = pyof(t);
    for (const part &p : bodyparts(openleft, openbottom))
        for (int j = 0; j < p.h; j++)
            for (int i = 0; i < p.w; i++) {
                int x = px + p.dx + i, y = py + p.dy + j;
                if (!onscreen(x, y)) continue;
                uint16_t v = p.rgb == FACE ? facepixel(t.face, i, j) : colour(p.rgb);
                if (p.rgb == FACE && selected) v = lighter[v];
                want[at(x, y)] = v;
            }
}

void markshapes(std::vector<bool> &mask, int sx, int sy, const span *shapes, size_t n) {
    for (size_t k = 0; k < n; k++)
        for (int y = sy + shapes[k].y0; y <= sy + shapes[k].y1; y++)
            for (int x = sx + shapes[k].x0; x <= sx + shapes[k].x1; x++)
                if (onscreen(x, y)) mask[at(x, y)] = true;
}

class Paint : public ::testing::Test {
protected:
    void SetUp() override { boardsetup(); }
};

// A tile alone on the board has every side open; its shadows of passes 0 to
// its level, each pushed 8 pixels right and up per level of height, all stay
// (nothing else is drawn), and none falls on the tile itself.
TEST_F(Paint, LoneTileDarkensEveryShadowShapeOnce) {
    struct {
        int tile, face;
        bool selected;
    } const cases[] = {
        {49, 8, false},   // level 0 at (8, 6)
        {53, 26, false},  // level 2 at (10, 6): three copies of each shape
        {73, 43, false},  // level 4 at (13, 7), the top
        {73, 43, true},
        {70, 0, true},    // (0, 7): its left strips and the first pixel of a shadow row leave the screen
    };
    for (auto c : cases) {
        boardsetup();
        keeponly({c.tile});
        tile &t = tiles[c.tile];
        t.face = c.face;
        if (c.selected) {
            t.flags |= TF_SELECTED;
            msg = clickonanothertile;
        }
        std::vector<uint16_t> want = boardbase();
        std::vector<bool> mask(want.size());
        for (int pass = 0; pass <= t.level; pass++) {
            int d = 8 * (t.level - pass);
            int sx = pxof(t) + d, sy = pyof(t) - d;
            markshapes(mask, sx, sy, topshadow, std::size(topshadow));
            markshapes(mask, sx, sy, rightupshadow, std::size(rightupshadow));
            markshapes(mask, sx, sy, rightdownshadow, std::size(rightdownshadow));
            markshapes(mask, sx, sy, &cornershadow, 1);
        }
        for (size_t k = 0; k < want.size(); k++)
            if (mask[k]) want[k] = darker[want[k]];
        paintbody(want, t, true, true, c.selected);
        doit();
        expectscreen(want, "tile " + std::to_string(c.tile) + (c.selected ? " selected" : "") + " alone");
    }
    // The face colours are bright, so a highlight that was not applied shows.
    EXPECT_NE(lighter[facepixel(43, 0, 0)], facepixel(43, 0, 0));
}

// Tile 14 (level 1) stands below tile 3 (level 0). Its top shadow of pass 0,
// 8 pixels higher, falls on tile 3 and is wiped when tile 3 is drawn in that
// pass; the one of pass 1 stays and is darkened, over a highlight as well.
TEST_F(Paint, ShadowOfALaterPassStaysShadowOfTheSamePassIsWiped) {
    for (bool selected : {false, true}) {
        boardsetup();
        keeponly({3, 14});
        tiles[3].face = 17;
        tiles[14].face = 5;
        if (selected) tiles[3].flags |= TF_SELECTED;
        doit();
        const tile &low = tiles[3];
        int sx = pxof(tiles[14]), sy = pyof(tiles[14]);
        std::vector<uint16_t> want = grabscreen();
        std::vector<bool> mask(want.size());
        markshapes(mask, sx, sy, topshadow, std::size(topshadow));
        // Rows 30 to 53 of tile 3 from its left strips to its right edge:
        // the pass-0 shadow covers rows 38 to 45, the pass-1 shadow rows 46 to 53.
        std::vector<uint16_t> body(want.size());
        paintbody(body, low, true, true, selected);
        for (int y = 30; y <= 53; y++)
            for (int x = pxof(low) - 6; x <= pxof(low) + 39; x++) want[at(x, y)] = mask[at(x, y)] ? darker[body[at(x, y)]] : body[at(x, y)];
        expectscreen(want, selected ? "tile 3 selected under tile 14" : "tile 3 under tile 14");
    }
}

// With only the upper half of its right side open, a tile casts the
// right-upper shadow alone, whose columns end where the table says: the first
// rectangle, two columns wide, one row higher than the column beside it.
TEST_F(Paint, RightUpperShadowEndsWithoutTheLowerOne) {
    keeponly({0, 1, 2});
    tiles[0].gx = 4, tiles[0].gy = 4, tiles[0].level = 0;  // the tile looked at
    tiles[1].gx = 6, tiles[1].gy = 5, tiles[1].level = 0;  // beside its lower right half
    tiles[2].gx = 7, tiles[2].gy = 3, tiles[2].level = 0;  // against the top of tile 1, so it casts no top shadow
    doit();
    const tile &t = tiles[0];
    ASSERT_EQ(t.flags & (TF_OPEN_RIGHT_UP | TF_OPEN_RIGHT_DOWN), TF_OPEN_RIGHT_UP);
    ASSERT_EQ(tiles[1].flags & TF_OPEN_TOP, 0);
    uint16_t bg = pixelof(BGRED, BGGREEN, BGBLUE);
    int sx = pxof(t), sy = pyof(t);
    struct {
        int column, lastrow;
    } const ends[] = {{47, 16}, {46, 16}, {45, 17}, {44, 18}, {43, 19}, {42, 20}, {41, 21}, {40, 22}};
    for (auto e : ends) {
        int x = sx + e.column, y = sy + e.lastrow;
        EXPECT_EQ(pixelat(x, y), darker[bg]) << "column sx + " << e.column << ", row sy + " << e.lastrow;
        EXPECT_EQ(pixelat(x, y + 1), bg) << "column sx + " << e.column << ", row sy + " << e.lastrow + 1;
    }
}

// A tile shut in on the left and below draws no light strips there: its
// neighbours, drawn before it, stay visible where the strips would go.
TEST_F(Paint, ClosedSidesDrawNoStrips) {
    keeponly({0, 1, 2});
    // Custom positions: the neighbours come first in table order.
    tiles[0].gx = 5, tiles[0].gy = 6, tiles[0].level = 0;  // below, half a tile to the right
    tiles[1].gx = 2, tiles[1].gy = 4, tiles[1].level = 0;  // on the left
    tiles[2].gx = 4, tiles[2].gy = 4, tiles[2].level = 0;  // the tile looked at
    tiles[1].face = 9;
    tiles[2].face = 30;
    doit();
    const tile &t = tiles[2], &left = tiles[1];
    EXPECT_EQ(t.flags & (TF_OPEN_LEFT | TF_OPEN_BOTTOM), 0);
    std::vector<uint16_t> want = grabscreen();
    paintbody(want, t, false, false, false);
    int px = pxof(t), py = pyof(t);
    for (int y = py + 2; y <= py + 49; y++) {
        want[at(px - 4, y)] = want[at(px - 3, y)] = colour(DARKEDGE);  // the left tile's right edge
        if (y <= py + 47)
            for (int i = 0; i < 2; i++) want[at(px - 6 + i, y)] = facepixel(left.face, 38 + i, y - pyof(left) - 2);
    }
    uint16_t bg = pixelof(BGRED, BGGREEN, BGBLUE);
    for (int x = px - 4; x <= px + 14; x++) want[at(x, py + 50)] = want[at(x, py + 51)] = bg;
    expectscreen(want, "tile shut in on the left and below");
}

// On the full board: chosen tiles have their edges, strips and faces where
// nothing drawn later (a later tile of the level, a higher tile or its
// shadows) can reach.
TEST_F(Paint, FullBoardEdgesStripsAndFaces) {
    struct {
        int tile, face;
        bool openleft, openbottom;
    } const cases[] = {
        {0, 8, true, true},     // (2, 0): face from column 8 of the picture
        {26, 17, true, false},  // (4, 4): a tile below it
        {70, 36, true, true},   // (0, 7): cut at the left edge of the screen
        {73, 43, true, true},   // the top tile, face from the last cell
    };
    for (auto c : cases) tiles[c.tile].face = c.face;
    doit();
    std::vector<uint16_t> got = grabscreen();
    for (auto c : cases) {
        const tile &t = tiles[c.tile];
        EXPECT_EQ((t.flags & TF_OPEN_LEFT) != 0, c.openleft) << "tile " << c.tile;
        EXPECT_EQ((t.flags & TF_OPEN_BOTTOM) != 0, c.openbottom) << "tile " << c.tile;
        auto reachedlater = [&](int x, int y) {
            for (int j = 0; j < NUMTILES; j++) {
                const tile &o = tiles[j];
                if (j == c.tile || o.level < t.level || (o.level == t.level && j < c.tile)) continue;
                int rise = 8 * (o.level - t.level);
                if (x >= pxof(o) - 6 && x <= pxof(o) + rise + 47 && y >= pyof(o) - rise - 8 && y <= pyof(o) + 51) return true;
            }
            return false;
        };
        for (const part &p : bodyparts(c.openleft, c.openbottom))
            for (int j = 0; j < p.h; j++)
                for (int i = 0; i < p.w; i++) {
                    int x = pxof(t) + p.dx + i, y = pyof(t) + p.dy + j;
                    if (!onscreen(x, y) || reachedlater(x, y)) continue;
                    uint16_t want = p.rgb == FACE ? facepixel(t.face, i, j) : colour(p.rgb);
                    ASSERT_EQ(got[at(x, y)], want) << "tile " << c.tile << " " << p.name << " at (" << x << ", " << y
                                                   << ") is " << describe(got[at(x, y)]) << ", want " << describe(want);
                }
    }
    // Where tiles of one level overlap the later one wins: the right dark edge
    // of tile 97 at (24, 8) over the outer bottom strip of tile 71 at (26, 7).
    struct {
        int x, y, rgb;
    } const overlaps[] = {
        {544, 228, DARKEDGE}, {545, 229, DARKEDGE}, {546, 228, LIGHTOUTER}, {583, 229, LIGHTOUTER},
        {544, 226, DARKEDGE}, {546, 226, LIGHTINNER},
    };
    for (auto o : overlaps)
        EXPECT_EQ(got[at(o.x, o.y)], colour(o.rgb)) << "(" << o.x << ", " << o.y << ") is " << describe(got[at(o.x, o.y)]);
}

TEST_F(Paint, EmptyBoardShowsOnlyBackgroundAndPrompt) {
    for (const char *prompt : {clickonatile, clickonanothertile}) {
        keeponly({});
        msg = prompt;
        std::vector<uint16_t> want = boardbase();
        // Something on the screen that the repaint must cover.
        solidrect(100, 100, 200, 100, 255, 0, 255);
        doit();
        expectscreen(want, std::string("empty board, prompt \"") + prompt + "\"");
    }
}

TEST_F(Paint, SetsScreenPositionOfEveryRecord) {
    keeponly({0, 73, 143});
    for (tile &t : boardtiles()) t.px = t.py = -999;
    doit();
    for (int i = 0; i < NUMTILES; i++) {
        const tile &t = tiles[i];
        EXPECT_EQ(t.px, pxof(t)) << "tile " << i;
        EXPECT_EQ(t.py, pyof(t)) << "tile " << i;
    }
    EXPECT_EQ(tiles[73].px, 291);
    EXPECT_EQ(tiles[73].py, 162);
}

TEST_F(Paint, RepaintWithoutChangeGivesTheSameScreen) {
    for (int i = 0; i < NUMTILES; i++) tiles[i].face = i % 44;
    tiles[73].flags |= TF_REMOVED;
    tiles[70].flags |= TF_REMOVED;
    tiles[57].flags |= TF_SELECTED;
    msg = clickonanothertile;
    doit();
    std::vector<uint16_t> first = grabscreen();
    solidrect(0, 0, vxsize, vysize, 0, 0, 0);
    doit();
    EXPECT_TRUE(grabscreen() == first) << "a second repaint of the same board differs from the first";
}

}  // namespace
