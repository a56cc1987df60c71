// present_test.cpp -- copyup on the own screen rebuilding and handing SDL
// only what changed since the last present: after any run of frames the
// window holds exactly what a whole present gives, at whole scales and with
// fill, in 16- and 32-bit windows; the rectangles handed to SDL cover every
// window pixel that changed and little more; and a new mode, an expose or a
// failed lock is followed by a whole present.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SDL.h"
#include "support/screen.h"

// ---- SDL's updates of the window, observed ----

static std::vector<SDL_Rect> handed;  // every rectangle handed to SDL since the last take
static bool wholehanded;              // the whole window among them
static bool lockfails;                // the next lock of the window reports failure
static bool insideupdate;             // SDL_UpdateRect passes its rectangle on to SDL_UpdateRects

extern "C" void SDL_UpdateRects(SDL_Surface *surface, int n, SDL_Rect *rects) {
    static auto real = reinterpret_cast<void (*)(SDL_Surface *, int, SDL_Rect *)>(dlsym(RTLD_NEXT, "SDL_UpdateRects"));
    if (surface == thescreen && !insideupdate) handed.insert(handed.end(), rects, rects + n);
    real(surface, n, rects);
}

extern "C" void SDL_UpdateRect(SDL_Surface *surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
    static auto real = reinterpret_cast<void (*)(SDL_Surface *, Sint32, Sint32, Uint32, Uint32)>(
        dlsym(RTLD_NEXT, "SDL_UpdateRect"));
    if (surface == thescreen) {
        if (x == 0 && y == 0 && w == 0 && h == 0)
            wholehanded = true;
        else
            handed.push_back({static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                              static_cast<Uint16>(h)});
    }
    insideupdate = true;
    real(surface, x, y, w, h);
    insideupdate = false;
}

extern "C" int SDL_LockSurface(SDL_Surface *surface) {
    static auto real = reinterpret_cast<int (*)(SDL_Surface *)>(dlsym(RTLD_NEXT, "SDL_LockSurface"));
    if (surface == thescreen && lockfails) {
        lockfails = false;
        SDL_SetError("the surface was lost");
        return -1;
    }
    return real(surface);
}

namespace {

void takehanded() {
    handed.clear();
    wholehanded = false;
}

// The window's pixels, row by row, without the padding beyond each row.
std::vector<uint8_t> windowpixels() {
    const size_t rowbytes = static_cast<size_t>(thescreen->w) * thescreen->format->BytesPerPixel;
    std::vector<uint8_t> all(rowbytes * static_cast<size_t>(thescreen->h));
    for (int y = 0; y < thescreen->h; y++)
        memcpy(all.data() + rowbytes * static_cast<size_t>(y),
               static_cast<const uint8_t *>(thescreen->pixels) + static_cast<ptrdiff_t>(y) * thescreen->pitch, rowbytes);
    return all;
}

void scribble() {
    memset(thescreen->pixels, 0x5a, static_cast<size_t>(thescreen->pitch) * thescreen->h);
}

// What a whole present gives of the game's screen as it is now: the window
// scribbled over first, so that nothing of it is left from before.
std::vector<uint8_t> wholepresent() {
    scribble();
    windowexposed();
    copyup();
    return windowpixels();
}

// "" when every window pixel that differs between before and after lies in
// a rectangle handed to SDL, each inside the window; else the first that
// does not.
std::string uncovered(const std::vector<uint8_t> &before, const std::vector<uint8_t> &after) {
    const int w = thescreen->w, h = thescreen->h, bpp = thescreen->format->BytesPerPixel;
    for (const SDL_Rect &r : handed)
        if (r.x < 0 || r.y < 0 || r.w == 0 || r.h == 0 || r.x + r.w > w || r.y + r.h > h)
            return "rectangle (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) +
                   " x " + std::to_string(r.h) + " not within the window";
    if (wholehanded) return "";
    const size_t rowbytes = static_cast<size_t>(w) * bpp;
    std::vector<char> covered(static_cast<size_t>(w));
    for (int y = 0; y < h; y++) {
        const uint8_t *was = &before[rowbytes * y], *now = &after[rowbytes * y];
        if (!memcmp(was, now, rowbytes)) continue;
        std::fill(covered.begin(), covered.end(), 0);
        for (const SDL_Rect &r : handed)
            if (y >= r.y && y < r.y + r.h) std::fill_n(covered.begin() + r.x, r.w, 1);
        for (int x = 0; x < w; x++)
            if (!covered[static_cast<size_t>(x)] && memcmp(was + x * bpp, now + x * bpp, static_cast<size_t>(bpp)))
                return "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") changed unhanded";
    }
    return "";
}

struct windowkind {
    int depth, scale, w, h;  // scale SCALEFILL: the window resized to w x h
} const kinds[] = {
    {32, 2, 0, 0},
    {16, 3, 0, 0},
    {32, SCALEFILL, 1366, 768},   // blended rows and columns
    {16, SCALEFILL, 1366, 768},
    {32, SCALEFILL, 1043, 652},   // the window fill opens on that desktop: no bars
    {16, SCALEFILL, 1300, 1000},  // bars above and below
};

std::string named(const windowkind &k) {
    return std::to_string(k.depth) + "-bit, " +
           (k.scale == SCALEFILL ? "fill " + std::to_string(k.w) + " x " + std::to_string(k.h)
                                 : "scale " + std::to_string(k.scale));
}

void openkind(const windowkind &k) {
    windowdepth = k.depth;
    openscreenat(k.scale);
    if (k.scale == SCALEFILL) windowresized(k.w, k.h);
    ASSERT_EQ(thescreen->format->BitsPerPixel, k.depth);
}

void fillrect(int x, int y, int w, int h, uint16_t v) {
    for (int j = y; j < std::min(vysize, y + h); j++)
        for (int i = x; i < std::min(vxsize, x + w); i++) pixelat(i, j) = v;
}

// One frame's change of the game's screen, chosen by the random state.
void change() {
    auto value = [] { return static_cast<uint16_t>(rand()); };
    switch (rand() % 8) {
    case 0:  // one pixel, often at an edge of the screen
        pixelat(rand() % 2 ? rand() % vxsize : (rand() % 2) * (vxsize - 1),
                rand() % 2 ? rand() % vysize : (rand() % 2) * (vysize - 1)) = value();
        break;
    case 1:  // a tile's face lightened or darkened, as a click does
    case 2: {
        int x = rand() % (vxsize - 40), y = rand() % (vysize - 46);
        transformrect(x, y, 40, 46, rand() % 2 ? lighter : darker);
        break;
    }
    case 3:  // a few small rectangles across the screen
        for (int k = rand() % 5; k >= 0; k--) fillrect(rand() % vxsize, rand() % vysize, 1 + rand() % 9, 1 + rand() % 4, value());
        break;
    case 4:  // every other row, or every third
        for (int y = rand() % 2, step = 2 + rand() % 2; y < vysize; y += step) fillrect(rand() % 20, y, 600, 1, value());
        break;
    case 5:  // a new background: every pixel
        for (int y = 0, seed = rand(); y < vysize; y++)
            for (int x = 0; x < vxsize; x++) pixelat(x, y) = static_cast<uint16_t>(x * 131 + y * 7919 + seed);
        break;
    case 6:  // no change at all: nothing to present
        break;
    case 7:  // two rows next to each other, as the prompt's line of text
        fillrect(rand() % 300, rand() % (vysize - 1), 1 + rand() % 300, 2, value());
        break;
    }
}

// Random runs of frames of small and large changes, each frame's
// rectangles checked against what changed in the window, and after each
// run the window against a whole present of the same screen.
TEST(Present, ChangesAloneMatchAWholePresent) {
    for (const windowkind &k : kinds) {
        openkind(k);
        srand(static_cast<unsigned>(k.depth * 7 + k.w + k.scale));
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++) pixelat(x, y) = static_cast<uint16_t>(x * 131 + y * 7919);
        copyup();
        for (int run = 0; run < 12; run++) {
            for (int frame = 1 + rand() % 4; frame > 0; frame--) {
                change();
                std::vector<uint8_t> before = windowpixels();
                takehanded();
                copyup();
                std::string fault = uncovered(before, windowpixels());
                ASSERT_EQ(fault, "") << named(k) << ", run " << run;
            }
            std::vector<uint8_t> now = windowpixels();
            ASSERT_TRUE(now == wholepresent()) << named(k) << ", run " << run << ": the window differs from a whole present";
        }
    }
}

// A click's change is handed to SDL as no more than the window pixels that
// show it, within the one pixel either side that a blended edge may or may
// not change.
TEST(Present, ASmallChangeHandsLittleMore) {
    for (const windowkind &k : kinds) {
        openkind(k);
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++) pixelat(x, y) = 0;
        copyup();
        struct {
            int x, y, w, h;
        } const changes[] = {{0, 0, 1, 1}, {639, 399, 1, 1}, {100, 37, 40, 46}, {320, 390, 200, 8}, {5, 200, 1, 1}};
        for (auto c : changes) {
            std::vector<uint8_t> before = windowpixels();
            fillrect(c.x, c.y, c.w, c.h, 0xffff);
            takehanded();
            copyup();
            std::vector<uint8_t> after = windowpixels();
            ASSERT_EQ(uncovered(before, after), "") << named(k);
            ASSERT_FALSE(wholehanded) << named(k);
            ASSERT_EQ(handed.size(), 1u) << named(k) << ", change at (" << c.x << ", " << c.y << ")";
            // The bounds of the window pixels that changed.
            const int bpp = thescreen->format->BytesPerPixel;
            int x0 = thescreen->w, y0 = thescreen->h, x1 = -1, y1 = -1;
            for (int y = 0; y < thescreen->h; y++)
                for (int x = 0; x < thescreen->w; x++) {
                    size_t at = (static_cast<size_t>(y) * thescreen->w + x) * bpp;
                    if (memcmp(&before[at], &after[at], static_cast<size_t>(bpp))) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
                }
            const SDL_Rect &r = handed[0];
            EXPECT_TRUE(r.x >= x0 - 1 && r.y >= y0 - 1 && r.x + r.w <= x1 + 2 && r.y + r.h <= y1 + 2)
                << named(k) << ", change at (" << c.x << ", " << c.y << "): handed (" << r.x << ", " << r.y << ") "
                << r.w << " x " << r.h << " for the changed (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1
                << ")";
            takehanded();
            copyup();
            EXPECT_TRUE(handed.empty() && !wholehanded) << named(k) << ": nothing changed, yet SDL was handed pixels";
        }
    }
}

// Whatever may have left the window's pixels stale is followed by a whole
// present: a new size, fullscreen and back, an expose, a failed lock. The
// window is scribbled over to stand for pixels the window system lost.
TEST(Present, WholeAfterAnythingThatLeavesTheWindowStale) {
    for (const windowkind &k : kinds) {
        openkind(k);
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++) pixelat(x, y) = static_cast<uint16_t>(x * 31 + y * 1013);
        copyup();
        std::vector<uint8_t> whole = wholepresent();

        scribble();
        takehanded();
        windowexposed();
        EXPECT_TRUE(wholehanded) << named(k) << ": an expose shows the whole window again";
        takehanded();
        copyup();
        EXPECT_TRUE(wholehanded) << named(k) << ": the copyup after an expose";
        EXPECT_TRUE(windowpixels() == whole) << named(k) << ": the copyup after an expose";

        scribble();
        lockfails = true;
        copyup();
        takehanded();
        copyup();
        EXPECT_TRUE(wholehanded) << named(k) << ": the copyup after a failed lock";
        EXPECT_TRUE(windowpixels() == whole) << named(k) << ": the copyup after a failed lock";

        // A new size: the surface SDL gives is new, the picture placed anew.
        takehanded();
        windowresized(thescreen->w + 3, thescreen->h + 1);
        EXPECT_TRUE(wholehanded) << named(k) << ": a resize";
        std::vector<uint8_t> resized = windowpixels();
        EXPECT_TRUE(resized == wholepresent()) << named(k) << ": a resize";

        // The whole screen and back, where the display has a size to fill.
        const int w = thescreen->w, h = thescreen->h;
        takehanded();
        ASSERT_TRUE(togglefullscreen());
        if (thescreen->w == w && thescreen->h == h) continue;
        EXPECT_TRUE(wholehanded) << named(k) << ": fullscreen";
        scribble();
        pixelat(3, 3) ^= 0xffff;
        takehanded();
        ASSERT_TRUE(togglefullscreen());
        ASSERT_EQ(thescreen->w, w) << named(k) << ": back from fullscreen";
        EXPECT_TRUE(wholehanded) << named(k) << ": back from fullscreen";
        std::vector<uint8_t> back = windowpixels();
        EXPECT_TRUE(back == wholepresent()) << named(k) << ": back from fullscreen";
    }
}

// A 32-bit window shows each game pixel as this SDL itself converts the
// game's 5-6-5 screen for the window's format, which is what it would show
// of the game at its own size: classic SDL 1.2 shifts each component up,
// sdl12-compat rounds some of them otherwise. Every 5-6-5 value, at whole
// scales.
TEST(Present, ThirtyTwoBitWindowShowsWhatSDLMakesOfTheScreen) {
    for (int scale : {2, 3}) {
        windowdepth = 32;
        openscreenat(scale);
        ASSERT_EQ(thescreen->format->BitsPerPixel, 32);
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++) pixelat(x, y) = static_cast<uint16_t>(y * vxsize + x);
        windowexposed();
        copyup();
        SDL_Surface *game = SDL_CreateRGBSurfaceFrom(videomem, vxsize, vysize, 16, stride, 0xf800, 0x07e0, 0x001f, 0);
        ASSERT_NE(game, nullptr);
        SDL_Surface *want = SDL_ConvertSurface(game, thescreen->format, SDL_SWSURFACE);
        SDL_FreeSurface(game);
        ASSERT_NE(want, nullptr);
        int wrong = 0;
        for (int wy = 0; wy < thescreen->h && wrong < 5; wy++) {
            auto *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(thescreen->pixels) +
                                                           wy * thescreen->pitch);
            auto *wantrow = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(want->pixels) +
                                                               wy / scale * want->pitch);
            for (int wx = 0; wx < thescreen->w && wrong < 5; wx++) {
                uint32_t expected = wantrow[wx / scale] | thescreen->format->Amask;
                if (row[wx] != expected) {
                    ADD_FAILURE() << "scale " << scale << ", window pixel (" << wx << ", " << wy << ") of 5-6-5 value "
                                  << pixelat(wx / scale, wy / scale) << ": " << std::hex << row[wx] << " against "
                                  << expected;
                    wrong++;
                }
            }
        }
        SDL_FreeSurface(want);
    }
}

// The game's own window at its own size is SDL's surface: every copyup
// hands SDL the whole window, however little changed.
TEST(Present, PlainWindowAlwaysWhole) {
    windowdepth = 0;
    openscreenat(1);
    ASSERT_EQ(ownscreen, 0);
    copyup();
    pixelat(10, 10) ^= 1;
    takehanded();
    copyup();
    EXPECT_TRUE(wholehanded);
    EXPECT_TRUE(handed.empty());
}

}  // namespace
