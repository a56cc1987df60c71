// window_test.cpp -- the game's own 5-6-5 screen in a window three times its
// size: the same pixel values and tables as SDL's surface at the game's own
// size, each pixel shown as a whole block, and window positions mapped back.
#include <gtest/gtest.h>

#include <vector>

#include "SDL.h"
#include "game/game.h"
#include "support/events.h"
#include "support/screen.h"

constexpr int SCALE = 3;

class Window : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        windowdepth = 16;
        openscreenat(SCALE);
    }
};

TEST_F(Window, OwnScreenBehindALargerWindow) {
    EXPECT_EQ(ownscreen, 1);
    EXPECT_EQ(vxsize, SCREENW);
    EXPECT_EQ(vysize, SCREENH);
    EXPECT_EQ(stride, 2 * SCREENW);
    EXPECT_NE(static_cast<void *>(videomem), thescreen->pixels);
    EXPECT_EQ(thescreen->w, SCREENW * SCALE);
    EXPECT_EQ(thescreen->h, SCREENH * SCALE);
}

// The window here is 16-bit too, so the game at its own size would have used
// SDL's mapping on its format: the own screen must agree with the game
// opened at its own size, on SDL's own surface, for every colour and every
// table entry, on either SDL library (they round apart).
TEST_F(Window, ColoursAndTablesAsAtTheGamesOwnSize) {
    std::vector<rgb> colours;
    for (int c = 0; c < 256; c++)
        for (rgb k : {rgb{c, 0, 0}, rgb{0, c, 0}, rgb{0, 0, c}, rgb{c, c, c}, rgb{c, 255 - c, c / 2}}) colours.push_back(k);
    openscreenat(1);
    ASSERT_EQ(ownscreen, 0);
    std::vector<uint32_t> mapped;
    for (rgb k : colours) mapped.push_back(maprgb(k.r, k.g, k.b));
    std::vector<uint16_t> dark(darker, darker + 65536), light(lighter, lighter + 65536);
    openscreenat(SCALE);
    ASSERT_EQ(ownscreen, 1);
    ASSERT_EQ(thescreen->format->BitsPerPixel, 16);
    for (size_t i = 0; i < colours.size(); i++)
        ASSERT_EQ(maprgb(colours[i].r, colours[i].g, colours[i].b), mapped[i])
            << colours[i].r << "," << colours[i].g << "," << colours[i].b;
    EXPECT_EQ(maprgb(0x100 + 10, 0x200 + 20, 0x300 + 30), maprgb(10, 20, 30)) << "only the low 8 bits count";
    for (int v = 0; v < 65536; v++) {
        ASSERT_EQ(darker[v], dark[static_cast<size_t>(v)]) << "darker[" << v << "]";
        ASSERT_EQ(lighter[v], light[static_cast<size_t>(v)]) << "lighter[" << v << "]";
    }
}

TEST_F(Window, EveryPixelShownAsAWholeBlock) {
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) pixelat(x, y) = static_cast<uint16_t>(x * 131 + y * 7919);
    copyup();
    auto *window = static_cast<const uint8_t *>(thescreen->pixels);
    for (int wy = 0; wy < thescreen->h; wy++) {
        auto *row = reinterpret_cast<const uint16_t *>(window + wy * thescreen->pitch);
        for (int wx = 0; wx < thescreen->w; wx++)
            ASSERT_EQ(row[wx], pixelat(wx / SCALE, wy / SCALE)) << "window pixel (" << wx << "," << wy << ")";
    }
}

TEST_F(Window, PositionsMapBackToTheGamePixelShown) {
    struct {
        int wx, wy;
        bool inside;
        int x, y;
    } const cases[] = {{0, 0, true, 0, 0},       {2, 2, true, 0, 0},          {3, 2, true, 1, 0},
                       {1919, 1199, true, 639, 399}, {1918, 1197, true, 639, 399}, {-1, 0, false, 0, 0},
                       {0, -1, false, 0, 0},     {1920, 5, false, 0, 0},      {5, 1200, false, 0, 0}};
    for (auto c : cases) {
        int x = c.wx, y = c.wy;
        ASSERT_EQ(windowtoscreen(&x, &y), c.inside) << "(" << c.wx << "," << c.wy << ")";
        if (c.inside) {
            EXPECT_EQ(x, c.x) << "(" << c.wx << "," << c.wy << ")";
            EXPECT_EQ(y, c.y) << "(" << c.wx << "," << c.wy << ")";
        }
    }
}

TEST_F(Window, ClicksQueuedAtTheGamePixel) {
    while (nextcode() >= 0) {
    }
    pushbutton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3 * 200 + 2, 3 * 100 + 1);
    scaninput();
    EXPECT_EQ(nextcode(), MOUSE_PRESSED);
    EXPECT_EQ(nextcode(), 200);
    EXPECT_EQ(nextcode(), 100);
    EXPECT_EQ(nextcode(), -1);
}
