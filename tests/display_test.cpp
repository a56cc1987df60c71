// display_test.cpp -- the darkening and lightening tables, the lock rule,
// clear, copyup, the window title and the icon's mask.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "SDL.h"
#include "support/paddedscreen.h"
#include "support/screen.h"

// ---- the lock calls, observed ----
// The game's calls into SDL_LockSurface, SDL_UnlockSurface and SDL_UpdateRect
// resolve to these stand-ins, which count the calls on the screen and then
// hand them to the library. Counting the calls themselves works the same on
// classic SDL 1.2 and on sdl12-compat, which keeps no count in the surface.

static int lockcalls, unlockcalls, updatecalls;
static int updatex, updatey, updatew, updateh;
static bool lockfails;  // the next lock of the screen reports failure

template <typename F>
static F realsdl(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

extern "C" int SDL_LockSurface(SDL_Surface *surface) {
    static auto real = realsdl<int (*)(SDL_Surface *)>("SDL_LockSurface");
    if (surface && surface == thescreen) {
        lockcalls++;
        if (lockfails) {
            lockfails = false;
            SDL_SetError("the surface is busy");
            return -1;
        }
    }
    return real(surface);
}

extern "C" void SDL_UnlockSurface(SDL_Surface *surface) {
    static auto real = realsdl<void (*)(SDL_Surface *)>("SDL_UnlockSurface");
    if (surface && surface == thescreen) unlockcalls++;
    real(surface);
}

extern "C" void SDL_UpdateRect(SDL_Surface *surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
    static auto real = realsdl<void (*)(SDL_Surface *, Sint32, Sint32, Uint32, Uint32)>("SDL_UpdateRect");
    if (surface && surface == thescreen) {
        updatecalls++;
        updatex = x;
        updatey = y;
        updatew = static_cast<int>(w);
        updateh = static_cast<int>(h);
    }
    real(surface, x, y, w, h);
}

// The dummy screen is a plain software surface, which SDL never needs
// locked. Marking it a hardware surface makes SDL_MUSTLOCK hold, as it would
// on a display that must be locked; the mark is taken off again at the end.
struct mustlockscreen {
    mustlockscreen() { thescreen->flags |= SDL_HWSURFACE; }
    ~mustlockscreen() {
        if (locked) scrunlock();
        thescreen->flags &= ~static_cast<Uint32>(SDL_HWSURFACE);
    }
};

class Display : public testing::Test {
  protected:
    void SetUp() override {
        openscreen();
        if (locked) scrunlock();
        lockcalls = unlockcalls = updatecalls = 0;
        updatex = updatey = updatew = updateh = -1;
        lockfails = false;
    }
};

// ---- the tables ----

static rgb threequarters(rgb c) { return {(3 * c.r) >> 2, (3 * c.g) >> 2, (3 * c.b) >> 2}; }
static rgb halfwaytowhite(rgb c) { return {(c.r + 255) >> 1, (c.g + 255) >> 1, (c.b + 255) >> 1}; }
// The pixel for a colour as SDL itself maps it on the screen's format (the
// game's own mapping is not the judge of its tables); colourof reads back
// through SDL too.
static uint16_t sdlpixel(int r, int g, int b) {
    return static_cast<uint16_t>(
        SDL_MapRGB(thescreen->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b)));
}
static uint16_t sdlpixel(rgb c) { return sdlpixel(c.r, c.g, c.b); }

TEST_F(Display, TableExamples) {
    uint16_t white = sdlpixel(255, 255, 255);
    ASSERT_EQ(colourof(white), (rgb{255, 255, 255}));
    EXPECT_EQ(lighter[white], white);
    EXPECT_EQ(darker[white], sdlpixel(191, 191, 191));

    // (130, 200, 255) is not exactly representable in 16 bits: the pixel is
    // lightened from what it reads back as, and each library reads it back
    // a little differently.
    uint16_t sky = sdlpixel(130, 200, 255);
    EXPECT_EQ(lighter[sky], sdlpixel(halfwaytowhite(colourof(sky))))
        << "(130,200,255) reads back as " << colourof(sky).r << "," << colourof(sky).g << "," << colourof(sky).b;
    EXPECT_NE(lighter[sky], sky);

    uint16_t black = sdlpixel(0, 0, 0);
    EXPECT_EQ(darker[black], black);
    EXPECT_EQ(lighter[black], black);
}

TEST_F(Display, LighterKeepsPixelsWithADarkComponent) {
    struct {
        rgb colour;
    } const cases[] = {
        {{255, 0, 0}}, {{0, 0, 0}}, {{0, 255, 255}}, {{255, 0, 255}}, {{255, 255, 0}}, {{100, 200, 200}},
        {{200, 100, 200}}, {{200, 200, 100}}, {{120, 120, 120}}, {{255, 255, 120}}};
    for (auto c : cases) {
        uint16_t p = sdlpixel(c.colour);
        EXPECT_EQ(lighter[p], p) << "(" << c.colour.r << "," << c.colour.g << "," << c.colour.b << ")";
    }
}

// The line lies between 128 and 129 of what a pixel reads back as. No 16-bit
// grey reads back as exactly 128 (SDL maps (128, 128, 128) to a grey that
// reads back a little brighter), so the boundary is found among the greys the
// format really has: the brightest grey with a component at 128 or below
// keeps its value, and the next grey up is lightened.
TEST_F(Display, LighterBoundaryAmongTheGreys) {
    int below = -1, above = -1;
    for (int k = 0; k < 256; k++) {
        rgb c = colourof(sdlpixel(k, k, k));
        bool bright = c.r > 128 && c.g > 128 && c.b > 128;
        if (!bright) below = k;
        if (bright && above < 0) above = k;
    }
    ASSERT_GE(below, 0);
    ASSERT_GT(above, below);
    uint16_t dim = sdlpixel(below, below, below), lit = sdlpixel(above, above, above);
    ASSERT_NE(dim, lit);
    EXPECT_EQ(lighter[dim], dim) << "grey " << below;
    EXPECT_EQ(lighter[lit], sdlpixel(halfwaytowhite(colourof(lit)))) << "grey " << above;
    EXPECT_NE(lighter[lit], lit) << "grey " << above;
}

// Every entry of both tables against the rule that defines it.
TEST_F(Display, EveryTableEntry) {
    int failures = 0;
    for (int v = 0; v < 65536 && failures < 10; v++) {
        auto p = static_cast<uint16_t>(v);
        rgb c = colourof(p);
        uint16_t wantdark = sdlpixel(threequarters(c));
        bool bright = c.r > 128 && c.g > 128 && c.b > 128;
        uint16_t wantlight = bright ? sdlpixel(halfwaytowhite(c)) : p;
        if (darker[v] != wantdark || lighter[v] != wantlight) {
            ADD_FAILURE() << "pixel " << v << " reads (" << c.r << "," << c.g << "," << c.b << "): darker "
                          << darker[v] << " want " << wantdark << ", lighter " << lighter[v] << " want "
                          << wantlight;
            failures++;
        }
        // Whatever the rounding, darkening never brightens a component and
        // lightening never darkens one.
        rgb d = colourof(darker[v]), l = colourof(lighter[v]);
        if (d.r > c.r || d.g > c.g || d.b > c.b || l.r < c.r || l.g < c.g || l.b < c.b) {
            ADD_FAILURE() << "pixel " << v << " moved the wrong way";
            failures++;
        }
    }
}

// ---- the lock rule ----

TEST_F(Display, LockTwiceLocksOnce) {
    mustlockscreen must;
    scrlock();
    scrlock();
    EXPECT_EQ(lockcalls, 1);
    EXPECT_EQ(locked, 1);
    scrunlock();
    EXPECT_EQ(unlockcalls, 1);
    EXPECT_EQ(locked, 0);
    scrunlock();
    EXPECT_EQ(unlockcalls, 1);
}

TEST_F(Display, UnlockWithoutLockCallsNothing) {
    mustlockscreen must;
    scrunlock();
    EXPECT_EQ(unlockcalls, 0);
    EXPECT_EQ(lockcalls, 0);
    EXPECT_EQ(locked, 0);
}

TEST_F(Display, SoftwareScreenOnlyCountsTheLock) {
    ASSERT_FALSE(SDL_MUSTLOCK(thescreen));
    scrlock();
    EXPECT_EQ(locked, 1);
    scrunlock();
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(lockcalls, 0);
    EXPECT_EQ(unlockcalls, 0);
}

TEST_F(Display, FailedLockStillCountsAsLocked) {
    mustlockscreen must;
    lockfails = true;
    testing::internal::CaptureStderr();
    scrlock();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Couldn't lock display surface: the surface is busy\n");
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(lockcalls, 1);
    copyup();
    EXPECT_EQ(unlockcalls, 1);
    EXPECT_EQ(locked, 0);
}

TEST_F(Display, ClearZeroesEveryPixelAndKeepsTheLock) {
    mustlockscreen must;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) pixelat(x, y) = static_cast<uint16_t>(x * 31 + y * 7 + 1);
    clear();
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(lockcalls, 1);
    EXPECT_EQ(unlockcalls, 0);
    int nonzero = 0;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++)
            if (pixelat(x, y) != 0 && nonzero++ < 5) ADD_FAILURE() << "pixel (" << x << "," << y << ") not cleared";
    copyup();
    EXPECT_EQ(unlockcalls, 1);
    EXPECT_EQ(locked, 0);
}

TEST_F(Display, ClearLeavesThePaddingBeyondEachRow) {
    {
        paddedscreen own(37, 5, 22);
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++) pixelat(x, y) = pixelof(255, 255, 255);
        clear();
        EXPECT_EQ(own.firstbadpad(), -1);
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++) EXPECT_EQ(pixelat(x, y), 0) << "(" << x << "," << y << ")";
    }
    scrunlock();
}

TEST_F(Display, CopyupPresentsTheWholeScreen) {
    copyup();
    EXPECT_EQ(updatecalls, 1);
    EXPECT_EQ(updatex, 0);
    EXPECT_EQ(updatey, 0);
    EXPECT_EQ(updatew, 0);
    EXPECT_EQ(updateh, 0);

    mustlockscreen must;
    scrlock();
    copyup();
    EXPECT_EQ(updatecalls, 2);
    EXPECT_EQ(unlockcalls, 1);
    EXPECT_EQ(locked, 0);
}

TEST_F(Display, WindowTitle) {
    char *title = nullptr, *icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Pagoda");
}

// The icon's mask: a bit for every pixel whose colour index is not 0, the
// leftmost pixel in the high bit, each row starting on a byte of its own and
// the bits past its last pixel clear.
TEST(IconMask, OneBitPerPixelSetWhereTheIndexIsNotZero) {
    struct {
        const char *name;
        int w, h;
        std::vector<uint8_t> image;
        std::vector<uint8_t> want;
    } const cases[] = {
        {"one clear pixel", 1, 1, {0}, {0x00}},
        {"one pixel of index 1", 1, 1, {1}, {0x80}},
        {"index 255", 1, 1, {255}, {0x80}},
        {"eight pixels, every other one", 8, 1, {0, 7, 0, 7, 0, 7, 0, 7}, {0x55}},
        {"the first and the last of eight", 8, 1, {9, 0, 0, 0, 0, 0, 0, 9}, {0x81}},
        {"a ninth pixel starts a second byte", 9, 1, {0, 0, 0, 0, 0, 0, 0, 0, 3}, {0x00, 0x80}},
        {"rows of three", 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0x80, 0x40, 0x20}},
        {"rows of nine", 9, 2, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {0x00, 0x80, 0x80, 0x00}},
    };
    for (const auto &c : cases) {
        gs picture{};
        picture.xsize = c.w;
        picture.ysize = c.h;
        std::vector<uint8_t> image = c.image;
        picture.image = image.data();
        std::vector<uint8_t> mask(c.want.size(), 0xA5);  // every byte must be written
        iconmask(&picture, mask.data());
        EXPECT_EQ(mask, c.want) << c.name;
    }
}
