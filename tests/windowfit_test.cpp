// windowfit_test.cpp -- the window that follows the player, on the dummy
// display: the scale that fits an area, the picture placed in a resized
// window with window positions mapped back through it, and the keys and
// events that belong to the window on the own screen but stay the game's on
// its plain window.
#include <gtest/gtest.h>

#include "SDL.h"
#include "game/game.h"
#include "support/events.h"
#include "support/screen.h"

// Every window here is 16-bit, whatever depth the dummy display reports,
// so that its pixels read back as the game's.
namespace {

// Down and up, as a key stroke comes.
void pushkey(SDLKey sym, SDLMod mod) {
    pushkey(SDL_KEYDOWN, sym, mod);
    pushkey(SDL_KEYUP, sym, mod);
}

std::vector<int> drain() {
    scaninput();
    return queuedcodes();
}

TEST(WindowFit, LargestWholeScaleThatFits) {
    vxsize = SCREENW;
    vysize = SCREENH;
    struct {
        int w, h, want;
    } const cases[] = {
        {1920 * DESKTOPSHARE / 100, 1080 * DESKTOPSHARE / 100, 2},  // full HD: the height allows 2.29
        {3840 * DESKTOPSHARE / 100, 2160 * DESKTOPSHARE / 100, 4},  // 4K: the height allows 4.59
        {2560 * DESKTOPSHARE / 100, 1440 * DESKTOPSHARE / 100, 3},
        {1280, 800, 2},    {1279, 800, 1}, {1280, 799, 1}, {640, 400, 1},
        {639, 400, 1},     {0, 0, 1},      {-5, 300, 1},  // a desktop smaller than the game still gets 1
        {5120, 3200, 8},   {5760, 3600, 8}, {100000, 100000, 8},
    };
    for (auto c : cases) EXPECT_EQ(fitscale(c.w, c.h), c.want) << c.w << " x " << c.h;
}

// Where the dummy display cannot tell the desktop's size, auto still opens
// the own screen at the game's size, so the window can be made larger.
TEST(WindowFit, AutoWithoutADesktopSizeIsOneOnTheOwnScreen) {
    windowdepth = 16;
    openscreenat(SCALEAUTO);
    EXPECT_EQ(windowscale, 1);
    EXPECT_EQ(ownscreen, 1);
    EXPECT_EQ(thescreen->w, SCREENW);
    EXPECT_EQ(thescreen->h, SCREENH);
    pushresize(1300, 850);
    drain();
    EXPECT_EQ(thescreen->w, 1300);
    EXPECT_EQ(thescreen->h, 850);
}

// Each resize: the window size taken, the scale and the picture's corner that
// follow, and window positions on the picture's edges and on the bars.
TEST(WindowFit, ResizedWindowPlacesThePictureAndMapsPositionsBack) {
    windowdepth = 16;
    openscreenat(2);
    struct {
        int w, h;      // asked for
        int gotw, goth;  // the window made
        int scale, ox, oy;
    } const sizes[] = {
        {2000, 1300, 2000, 1300, 3, 40, 50},
        {700, 450, 700, 450, 1, 30, 25},
        {1281, 801, 1281, 801, 2, 0, 0},
        {300, 200, 640, 400, 1, 0, 0},  // never smaller than the game
        {5200, 3300, 5200, 3300, 8, 40, 50},
        {6000, 4000, 6000, 4000, 9, 120, 200},  // past 8 when the window is that large: whole pixels still
    };
    for (const auto &c : sizes) {
        pushresize(c.w, c.h);
        EXPECT_TRUE(drain().empty()) << "a resize queues nothing";
        ASSERT_EQ(thescreen->w, c.gotw) << c.w << " x " << c.h;
        ASSERT_EQ(thescreen->h, c.goth) << c.w << " x " << c.h;
        const int s = c.scale, right = c.ox + SCREENW * s - 1, bottom = c.oy + SCREENH * s - 1;
        struct {
            int wx, wy;
            bool inside;
            int x, y;
        } const points[] = {
            {c.ox, c.oy, true, 0, 0},
            {c.ox + s - 1, c.oy + s - 1, true, 0, 0},
            {c.ox + s, c.oy, true, 1, 0},
            {c.ox + 44 * s, c.oy + 10 * s + s - 1, true, 44, 10},
            {right, bottom, true, 639, 399},
            {right - s + 1, bottom - s + 1, true, 639, 399},
            {right - s, bottom, true, 638, 399},
            {c.ox - 1, c.oy, false, 0, 0},
            {c.ox, c.oy - 1, false, 0, 0},
            {right + 1, bottom, false, 0, 0},
            {right, bottom + 1, false, 0, 0},
        };
        for (auto p : points) {
            int x = p.wx, y = p.wy;
            ASSERT_EQ(windowtoscreen(&x, &y), p.inside)
                << "window " << c.gotw << " x " << c.goth << ", position (" << p.wx << ", " << p.wy << ")";
            if (p.inside) {
                EXPECT_EQ(x, p.x) << "window " << c.gotw << " x " << c.goth << ", position (" << p.wx << ", " << p.wy << ")";
                EXPECT_EQ(y, p.y) << "window " << c.gotw << " x " << c.goth << ", position (" << p.wx << ", " << p.wy << ")";
            }
        }
        // The new window already shows the picture: blocks where it stands, black around.
        pixelat(639, 399) = pixelof(255, 255, 255);
        copyup();
        auto window = [](int x, int y) {
            return reinterpret_cast<const uint16_t *>(static_cast<const uint8_t *>(thescreen->pixels) +
                                                      y * thescreen->pitch)[x];
        };
        EXPECT_EQ(window(right, bottom), pixelof(255, 255, 255));
        EXPECT_EQ(window(right - s + 1, bottom - s + 1), pixelof(255, 255, 255));
        if (c.ox > 0) {
            EXPECT_EQ(window(c.ox - 1, c.oy), 0);
        }
        if (c.oy > 0) {
            EXPECT_EQ(window(c.ox, c.oy - 1), 0);
        }
        if (right + 1 < thescreen->w) {
            EXPECT_EQ(window(right + 1, bottom), 0);
        }
        if (bottom + 1 < thescreen->h) {
            EXPECT_EQ(window(right, bottom + 1), 0);
        }
    }
}

// F11 and Alt+Enter are the window's on the own screen and reach the game as
// nothing; the rest of the keys are untouched, Escape first of all.
TEST(WindowFit, WindowKeysOnTheOwnScreen) {
    windowdepth = 16;
    openscreenat(2);
    pushkey(SDLK_F11, KMOD_NONE);
    pushkey(SDLK_RETURN, KMOD_LALT);
    pushkey(SDLK_RETURN, KMOD_RALT);
    EXPECT_TRUE(drain().empty());
    pushkey(SDLK_RETURN, KMOD_NONE);
    pushkey(SDLK_ESCAPE, KMOD_NONE);
    pushkey(SDLK_F1, KMOD_NONE);
    EXPECT_EQ(drain(), (std::vector<int>{KEY_ENTER, KEY_ESCAPE, KEY_F1}));
}

// On the game's plain window nothing of this exists: the window keeps its
// size and SDL's surface, F11 is a key outside the table as ever, and
// Alt+Enter is the code it always was.
TEST(WindowFit, PlainWindowKeepsItsSizeAndKeys) {
    windowdepth = 16;
    openscreenat(1);
    EXPECT_EQ(ownscreen, 0);
    EXPECT_EQ(static_cast<void *>(videomem), thescreen->pixels);
    EXPECT_FALSE(togglefullscreen());
    pushresize(1300, 850);
    pushkey(SDLK_F11, KMOD_NONE);
    pushkey(SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(drain(), (std::vector<int>{KEY_ENTER | 512}));
    EXPECT_EQ(thescreen->w, SCREENW);
    EXPECT_EQ(thescreen->h, SCREENH);
    EXPECT_EQ(static_cast<void *>(videomem), thescreen->pixels);
}

}  // namespace
