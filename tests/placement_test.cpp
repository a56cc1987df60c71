// placement_test.cpp -- the game's screen placed in windows of many sizes,
// each table of the placement held against what the column and row weights
// say when read one window pixel at a time: the picture's size and corner,
// the spans a changed game pixel is shown on, the runs of whole columns the
// rows store in wide steps, and the blended columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "gfx/placement.h"

namespace {

struct windowcase {
    int gamew, gameh, w, h;
};
// The game's screen in windows larger on one side only, just past a whole
// scale, at common screens, past 8 times and smaller than the game; and
// small game screens where every rounding shows.
const windowcase cases[] = {
    {640, 400, 641, 401},   {640, 400, 1000, 300},  {640, 400, 300, 1000},  {640, 400, 5121, 3201},
    {640, 400, 1366, 768},  {640, 400, 1280, 800},  {640, 400, 3840, 2160}, {640, 400, 645, 400},
    {640, 400, 7680, 4320}, {640, 400, 640, 400},   {640, 400, 1, 1},       {640, 400, 1920, 1201},
    {3, 5, 7, 11},          {5, 3, 16, 6},          {7, 2, 100, 9},         {1, 1, 9, 4},
};

// The window columns (rows) of a table that show game pixel i, at all.
span shown(const blockweight *t, int n, int i) {
    span s = {-1, -1};
    for (int j = 0; j < n; j++)
        if (t[j].from == i || (t[j].w != BLOCKONE && t[j].from + 1 == i)) {
            if (s.first < 0) s.first = j;
            s.last = j;
        }
    return s;
}

void checkspans(const blockweight *t, int n, const span *spans, int count, const char *what) {
    for (int i = 0; i < count; i++) {
        span want = shown(t, n, i);
        ASSERT_EQ(spans[i].first, want.first) << what << " " << i;
        ASSERT_EQ(spans[i].last, want.last) << what << " " << i;
    }
}

void checkplacement(const windowcase &c, bool fill) {
    SCOPED_TRACE(testing::Message() << c.gamew << " x " << c.gameh << " in " << c.w << " x " << c.h
                                    << (fill ? " with fill" : " at a whole scale"));
    placement p{};
    place(&p, c.gamew, c.gameh, c.w, c.h, fill);
    const int areaw = std::max(c.w, c.gamew), areah = std::max(c.h, c.gameh);
    ASSERT_LE(p.w, areaw);
    ASSERT_LE(p.h, areah);
    if (fill) {
        // The largest picture of the game's shape: one side fills the area,
        // the other within half a pixel of the game's proportion.
        EXPECT_TRUE(p.w == areaw || p.h == areah);
        EXPECT_LE(std::abs(2LL * p.h * c.gamew - 2LL * p.w * c.gameh), std::max(c.gamew, c.gameh));
    } else {
        int s = std::max(1, std::min(c.w / c.gamew, c.h / c.gameh));
        EXPECT_EQ(p.w, s * c.gamew);
        EXPECT_EQ(p.h, s * c.gameh);
    }
    bool whole = p.w % c.gamew == 0 && p.h % c.gameh == 0 && p.w / c.gamew == p.h / c.gameh;
    EXPECT_EQ(p.scale, whole ? p.w / c.gamew : 0);
    EXPECT_EQ(p.x, std::max(0, (c.w - p.w) / 2));
    EXPECT_EQ(p.y, std::max(0, (c.h - p.h) / 2));

    checkspans(p.columns, p.w, p.columnspan, c.gamew, "column");
    checkspans(p.rows, p.h, p.rowspan, c.gameh, "row");

    // Runs: the whole columns of each game pixel, where it has any, else
    // the first whole column after it; the wide stores fit the picture.
    int longest = 0;
    for (int i = 0; i < c.gamew; i++) {
        int first = -1, n = 0, after = p.w;
        for (int j = p.w - 1; j >= 0; j--) {
            if (p.columns[j].w != BLOCKONE) continue;
            if (p.columns[j].from == i) first = j, n++;
            if (p.columns[j].from > i) after = j;
        }
        ASSERT_EQ(p.runat[i], first >= 0 ? first : after) << "run " << i;
        ASSERT_EQ(p.runlen[i], n) << "run " << i;
        longest = std::max(longest, n);
    }
    int store = longest <= 2 ? 2 : longest <= 4 ? 4 : longest <= 8 ? 8 : 0;
    ASSERT_EQ(p.runstore, store);
    int fits = 0;
    for (int i = 0; i < c.gamew; i++) fits += p.runat[i] + store <= p.w;
    EXPECT_EQ(p.nwidestores, fits);
    for (int i = 0; i < p.nwidestores; i++) ASSERT_LE(p.runat[i] + store, p.w) << "wide store " << i;

    // The blended columns, in order, each with its game pixel and weight.
    int k = 0;
    for (int j = 0; j < p.w; j++) {
        if (p.columns[j].w == BLOCKONE) continue;
        ASSERT_LT(k, p.nblended);
        EXPECT_EQ(p.blendedcolumns[k], j);
        EXPECT_EQ(p.blendedfrom[k], p.columns[j].from);
        for (int b = 0; b < 4; b++) EXPECT_EQ(p.blendbyteweights[4 * k + b], p.columns[j].w);
        k++;
    }
    EXPECT_EQ(k, p.nblended);
    unplace(&p);
    EXPECT_EQ(p.columns, nullptr);
}

TEST(Placement, TablesAgreeWithTheWeightsInEveryWindow) {
    for (const windowcase &c : cases) {
        checkplacement(c, true);
        checkplacement(c, false);
    }
}

// Window positions to game pixels: the picture's corners and edges map
// inside the game's screen, one pixel beyond them onto the bars.
TEST(Placement, PositionsOnThePictureAndOnTheBars) {
    for (const windowcase &c : cases) {
        for (bool fill : {true, false}) {
            placement p{};
            place(&p, c.gamew, c.gameh, c.w, c.h, fill);
            struct {
                int x, y;
                bool in;
                int gx, gy;
            } const points[] = {
                {p.x, p.y, true, 0, 0},
                {p.x + p.w - 1, p.y + p.h - 1, true, c.gamew - 1, c.gameh - 1},
                {p.x - 1, p.y, false, 0, 0},
                {p.x, p.y - 1, false, 0, 0},
                {p.x + p.w, p.y, false, 0, 0},
                {p.x, p.y + p.h, false, 0, 0},
            };
            for (auto pt : points) {
                int x = pt.x, y = pt.y;
                ASSERT_EQ(gamepixel(p, &x, &y), pt.in) << c.w << " x " << c.h << " at " << pt.x << ", " << pt.y;
                if (pt.in) {
                    EXPECT_EQ(x, pt.gx);
                    EXPECT_EQ(y, pt.gy);
                }
            }
            unplace(&p);
        }
    }
}

}  // namespace
