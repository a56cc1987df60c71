// shadow_test.cpp -- marking the shadow plane and darkening what stays marked.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/paddedscreen.h"
#include "support/screen.h"

// ---- fixtures ----

static size_t planesize() { return static_cast<size_t>((vxsize + 7) * vysize / 8); }

// The plane allocated as the game allocates it at start-up; freed after each
// test so that a stray write beyond it shows under the address sanitizer.
class Shadow : public testing::Test {
  protected:
    void SetUp() override {
        openscreen();
        shadowplane = static_cast<uint8_t *>(malloc(planesize()));
        ASSERT_NE(shadowplane, nullptr);
        memset(shadowplane, 0, planesize());
    }
    void TearDown() override {
        free(shadowplane);
        shadowplane = nullptr;
    }
};

static bool marked(int x, int y) { return shadowplane[y * shadowrowbytes() + x / 8] >> (x % 8) & 1; }

// "" when exactly the pixels of the rectangle are marked (w 0 for none) and
// the bytes of the plane beyond its last row are all 0.
static std::string markedexactly(int rx, int ry, int rw, int rh) {
    std::string s;
    int n = 0;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) {
            bool inside = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
            if (marked(x, y) != inside && n++ < 4)
                s += "(" + std::to_string(x) + "," + std::to_string(y) + (inside ? ") unmarked; " : ") marked; ");
        }
    for (size_t i = static_cast<size_t>(shadowrowbytes() * vysize); i < planesize(); i++)
        if (shadowplane[i]) s += "byte " + std::to_string(i) + " beyond the rows set; ";
    if (n > 4) s += std::to_string(n) + " pixels wrong";
    return s;
}

static uint16_t patternat(int x, int y) { return pixelof((x * 5 + 40) & 255, (y * 3 + 90) & 255, (x + y) & 255); }

static std::vector<uint16_t> paintpattern() {
    std::vector<uint16_t> s;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) s.push_back(pixelat(x, y) = patternat(x, y));
    return s;
}


// ---- the bit layout ----

TEST_F(Shadow, BitLayout) {
    ASSERT_EQ(vxsize, SCREENW);
    ASSERT_EQ(planesize(), 32350u);
    struct {
        int x, y, byte, bit;
    } const cases[] = {{0, 0, 0, 0},    {7, 0, 0, 7},     {8, 0, 1, 0},       {9, 0, 1, 1},
                       {639, 0, 79, 7}, {0, 1, 80, 0},    {17, 2, 162, 1},    {639, 399, 31999, 7}};
    for (auto c : cases) {
        memset(shadowplane, 0, planesize());
        shadowdot(c.x, c.y, 1);
        for (size_t i = 0; i < planesize(); i++) {
            int want = static_cast<int>(i) == c.byte ? 1 << c.bit : 0;
            ASSERT_EQ(shadowplane[i], want) << "shadowdot(" << c.x << ", " << c.y << ") byte " << i;
        }
        memset(shadowplane, 0xFF, planesize());
        shadowdot(c.x, c.y, 0);
        for (size_t i = 0; i < planesize(); i++) {
            int want = static_cast<int>(i) == c.byte ? 0xFF & ~(1 << c.bit) : 0xFF;
            ASSERT_EQ(shadowplane[i], want) << "clearing (" << c.x << ", " << c.y << ") byte " << i;
        }
    }
}

TEST_F(Shadow, DotsOffTheScreenChangeNothing) {
    struct {
        int x, y;
    } const cases[] = {{640, 0}, {0, 400}, {-1, 0}, {0, -1}, {640, 400}, {-1, -1}, {-8, 1},
                       {641, 5}, {5, 401}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
    for (auto c : cases) {
        for (int on : {1, 0}) {
            memset(shadowplane, on ? 0 : 0xFF, planesize());
            shadowdot(c.x, c.y, on);
            for (size_t i = 0; i < planesize(); i++)
                ASSERT_EQ(shadowplane[i], on ? 0 : 0xFF) << "shadowdot(" << c.x << ", " << c.y << ", " << on << ") byte " << i;
        }
    }
}

// ---- rectangles ----

TEST_F(Shadow, RectangleClipping) {
    struct {
        const char *name;
        int x, y, w, h;
        int cx, cy, cw, ch;  // what is marked; cw 0 for nothing
    } const cases[] = {
        {"inside", 100, 50, 40, 46, 100, 50, 40, 46},
        {"whole screen", 0, 0, 640, 400, 0, 0, 640, 400},
        {"larger than the screen", -3, -4, 650, 410, 0, 0, 640, 400},
        {"cut left", -5, 10, 40, 46, 0, 10, 35, 46},
        {"cut top", 10, -7, 40, 46, 10, 0, 40, 39},
        {"cut top left", -10, -10, 20, 20, 0, 0, 10, 10},
        {"cut right", 630, 5, 40, 46, 630, 5, 10, 46},
        {"cut bottom", 20, 394, 40, 46, 20, 394, 40, 6},
        {"last pixel", 639, 399, 1, 1, 639, 399, 1, 1},
        {"just left", -40, 10, 40, 46, 0, 0, 0, 0},
        {"just above", 10, -46, 40, 46, 0, 0, 0, 0},
        {"just right", 640, 10, 40, 46, 0, 0, 0, 0},
        {"just below", 10, 400, 40, 46, 0, 0, 0, 0},
        {"far right", 5000, 10, 40, 46, 0, 0, 0, 0},
        {"far left", -5000, 10, 40, 46, 0, 0, 0, 0},
        {"no width", 100, 50, 0, 46, 0, 0, 0, 0},
        {"no height", 100, 50, 40, 0, 0, 0, 0, 0},
        {"negative width", 100, 50, -5, 46, 0, 0, 0, 0},
        {"negative height", 100, 50, 40, -3, 0, 0, 0, 0},
    };
    for (auto c : cases) {
        memset(shadowplane, 0, planesize());
        shadowrect(c.x, c.y, c.w, c.h, 1);
        EXPECT_EQ(markedexactly(c.cx, c.cy, c.cw, c.ch), "") << c.name;
    }
}

TEST_F(Shadow, ClearingARectangleClearsExactlyIt) {
    shadowrect(0, 0, vxsize, vysize, 1);
    ASSERT_EQ(markedexactly(0, 0, SCREENW, SCREENH), "");
    shadowrect(10, 20, 30, 40, 0);
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) {
            bool inside = x >= 10 && x < 40 && y >= 20 && y < 60;
            ASSERT_EQ(marked(x, y), !inside) << "(" << x << "," << y << ")";
        }
    // Cleared off the edges, only the part on the screen is cleared.
    shadowrect(-5, -5, 10, 10, 0);
    EXPECT_FALSE(marked(4, 4));
    EXPECT_TRUE(marked(5, 4));
    EXPECT_TRUE(marked(4, 5));
}

TEST_F(Shadow, ClearshadowplaneClearsTheWholeBlock) {
    memset(shadowplane, 0xFF, planesize());
    clearshadowplane();
    for (size_t i = 0; i < planesize(); i++) ASSERT_EQ(shadowplane[i], 0) << "byte " << i;
}

// ---- marking and darkening together ----

TEST_F(Shadow, ClearedPlaneDarkensNothing) {
    memset(shadowplane, 0xFF, planesize());
    clearshadowplane();
    std::vector<uint16_t> before = paintpattern();
    applyshadowplane(shadowplane);
    EXPECT_EQ(differences(before), "");
}

// Shadows and solid rectangles drawn in order, then the pass: a pixel under
// a solid rectangle drawn last takes its colour and stays unshadowed, any
// other pixel marked by a shadow is darkened once, the rest keep the picture.
TEST_F(Shadow, ShadowsAndSolidsInOrder) {
    struct step {
        bool solid;  // shadowsolidrect with rgb, else shadowrect marking (rgb 1) or clearing (rgb 0)
        int x, y, w, h, rgb;
    };
    struct {
        const char *what;
        std::vector<step> steps;
    } const cases[] = {
        {"overlapping shadows darken once", {{false, 100, 100, 50, 40, 1}, {false, 130, 120, 50, 40, 1}}},
        // Red, green and blue each distinct, so their order shows.
        {"a solid over a shadow stays solid", {{false, 0, 0, 100, 100, 1}, {true, 20, 30, 40, 10, 0xC08040}}},
        {"a solid off the edge", {{false, 0, 0, 20, 20, 1}, {true, -10, -10, 15, 15, 0x102030}}},
        {"a shadow over a solid darkens it", {{true, 10, 10, 30, 30, 0x8090A0}, {false, 20, 20, 40, 40, 1}}},
        {"a cleared hole in a shadow", {{false, 0, 0, 60, 60, 1}, {false, 10, 10, 20, 20, 0}}},
    };
    for (const auto &c : cases) {
        clearshadowplane();
        std::vector<uint16_t> want = paintpattern();
        std::vector<bool> shadowed(want.size());
        for (const step &s : c.steps) {
            if (s.solid)
                shadowsolidrect(s.x, s.y, s.w, s.h, s.rgb);
            else
                shadowrect(s.x, s.y, s.w, s.h, s.rgb);
            for (int y = s.y < 0 ? 0 : s.y; y < s.y + s.h && y < vysize; y++)
                for (int x = s.x < 0 ? 0 : s.x; x < s.x + s.w && x < vxsize; x++) {
                    size_t i = static_cast<size_t>(y * vxsize + x);
                    if (s.solid) want[i] = pixelof(s.rgb >> 16, s.rgb >> 8 & 255, s.rgb & 255);
                    shadowed[i] = !s.solid && s.rgb;
                }
        }
        for (size_t i = 0; i < want.size(); i++)
            if (shadowed[i]) want[i] = darker[want[i]];
        applyshadowplane(shadowplane);
        EXPECT_EQ(differences(want), "") << c.what;
    }
}

// A pattern over the whole screen, marked dot by dot: exactly the marked
// pixels are darkened, each once.
TEST_F(Shadow, PassDarkensExactlyTheMarkedPixels) {
    clearshadowplane();
    std::vector<uint16_t> want = paintpattern();
    unsigned seed = 12345;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) {
            seed = seed * 1103515245u + 12345u;
            // Runs of dense and sparse bytes, and whole rows left empty.
            int density = (x / 8 + y) % 4;
            bool on = y % 7 != 3 && (seed >> 16) % 4 < static_cast<unsigned>(density);
            shadowdot(x, y, on);
            if (on) want[static_cast<size_t>(y * vxsize + x)] = darker[patternat(x, y)];
        }
    applyshadowplane(shadowplane);
    EXPECT_EQ(differences(want), "");
}

// On a screen whose width is not a multiple of 8, the last byte of each row
// keeps its bits beyond the last column clear, and the pass stays in the row.
TEST_F(Shadow, WidthNotAMultipleOfEight) {
    paddedscreen own(637, 5, 6);
    free(shadowplane);
    shadowplane = static_cast<uint8_t *>(malloc(planesize()));
    ASSERT_NE(shadowplane, nullptr);
    ASSERT_EQ(planesize(), 402u);
    clearshadowplane();
    shadowrect(-3, -3, 1000, 1000, 1);
    shadowdot(637, 0, 1);
    for (int y = 0; y < 5; y++)
        for (int i = 0; i < 80; i++)
            EXPECT_EQ(shadowplane[y * 80 + i], i < 79 ? 0xFF : 0x1F) << "row " << y << " byte " << i;
    EXPECT_EQ(shadowplane[400], 0);
    EXPECT_EQ(shadowplane[401], 0);
    std::vector<uint16_t> want = paintpattern();
    for (auto &w : want) w = darker[w];
    applyshadowplane(shadowplane);
    EXPECT_EQ(differences(want), "");
    EXPECT_EQ(own.firstbadpad(), -1);
}
