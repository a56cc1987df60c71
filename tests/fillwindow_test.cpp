// fillwindow_test.cpp -- the picture that fills the window between whole
// scales, in a 32-bit window on the dummy display: its size and place for a
// table of windows, window positions mapped back to the game pixel under
// them, sharp blocks with blended pixels only where blocks meet, and the
// window kept between the game's size and a sane largest one.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SDL.h"
#include "support/events.h"
#include "support/screen.h"

// Each video mode the game asks for, seen on its way to the library.
static std::vector<std::pair<int, int>> modes;
extern "C" SDL_Surface *SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags) {
    static auto real = reinterpret_cast<SDL_Surface *(*)(int, int, int, Uint32)>(dlsym(RTLD_NEXT, "SDL_SetVideoMode"));
    modes.emplace_back(w, h);
    return real(w, h, bpp, flags);
}

namespace {

void openfill() {
    windowdepth = 32;
    openscreenat(SCALEFILL);
    ASSERT_EQ(thescreen->format->BytesPerPixel, 4);
}

uint32_t window(int x, int y) {
    return reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(thescreen->pixels) + y * thescreen->pitch)[x];
}

// A pattern where every game pixel differs from its neighbours.
void pattern() {
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) pixelat(x, y) = static_cast<uint16_t>(x * 131 + y * 7919);
}

// The game pixel a window position shows, from the geometry alone: the one
// whose stretch of the picture holds the window pixel's centre.
int under(int w, int n, int pos) { return static_cast<int>((2LL * pos + 1) * n / (2LL * w)); }

struct fit {
    int w, h;          // the window
    int pw, ph, ox, oy;  // the picture in it
} const fits[] = {
    {1043, 652, 1043, 652, 0, 0},    // the window fill opens on a 1366 x 768 desktop
    {1366, 768, 1229, 768, 68, 0},   // that desktop's whole screen
    {1920, 1080, 1728, 1080, 96, 0},
    {2560, 1440, 2304, 1440, 128, 0},
    {1280, 800, 1280, 800, 0, 0},    // a whole scale: exact blocks
    {1300, 1000, 1300, 813, 0, 93},  // taller than the game's shape
    {640, 400, 640, 400, 0, 0},
    {641, 1500, 641, 401, 0, 549},
};

TEST(FillWindow, PictureAsLargeAsFitsAndPositionsMapBack) {
    openfill();
    for (const fit &c : fits) {
        windowresized(c.w, c.h);
        ASSERT_EQ(thescreen->w, c.w);
        ASSERT_EQ(thescreen->h, c.h);
        // Every column and row of the window, the picture's edges and the bars beside them among them.
        for (int wx = -1; wx <= c.w; wx++) {
            int x = wx, y = c.oy + c.ph / 2;
            bool inside = wx >= c.ox && wx < c.ox + c.pw;
            ASSERT_EQ(windowtoscreen(&x, &y), inside) << c.w << " x " << c.h << ", column " << wx;
            if (inside) {
                ASSERT_EQ(x, under(c.pw, SCREENW, wx - c.ox)) << c.w << " x " << c.h << ", column " << wx;
            }
        }
        for (int wy = -1; wy <= c.h; wy++) {
            int x = c.ox + c.pw / 2, y = wy;
            bool inside = wy >= c.oy && wy < c.oy + c.ph;
            ASSERT_EQ(windowtoscreen(&x, &y), inside) << c.w << " x " << c.h << ", row " << wy;
            if (inside) {
                ASSERT_EQ(y, under(c.ph, SCREENH, wy - c.oy)) << c.w << " x " << c.h << ", row " << wy;
            }
        }
    }
}

// Inside its block a game pixel shows exactly as it does at scale 2; a
// window pixel where two blocks meet lies between their colours in every
// component; the bars are black.
TEST(FillWindow, SharpBlocksBlendedOnlyWhereTheyMeet) {
    openfill();
    pattern();
    windowresized(1280, 800);
    copyup();
    std::vector<uint32_t> exact(SCREENW * SCREENH);
    for (int y = 0; y < SCREENH; y++)
        for (int x = 0; x < SCREENW; x++) exact[static_cast<size_t>(y * SCREENW + x)] = window(2 * x, 2 * y);
    auto component = [](uint32_t p, int k) { return static_cast<int>(p >> (8 * k) & 255); };
    for (const fit &c : fits) {
        windowresized(c.w, c.h);
        copyup();
        int blended = 0;
        for (int wy = 0; wy < c.h; wy++) {
            for (int wx = 0; wx < c.w; wx++) {
                uint32_t p = window(wx, wy);
                if (wx < c.ox || wx >= c.ox + c.pw || wy < c.oy || wy >= c.oy + c.ph) {
                    ASSERT_EQ(p, 0u) << c.w << " x " << c.h << ", bar pixel (" << wx << ", " << wy << ")";
                    continue;
                }
                // The game pixels the window pixel's edges fall in: one unless blocks meet inside it.
                int x0 = static_cast<int>(1LL * (wx - c.ox) * SCREENW / c.pw), x1 = static_cast<int>((1LL * (wx - c.ox + 1) * SCREENW - 1) / c.pw);
                int y0 = static_cast<int>(1LL * (wy - c.oy) * SCREENH / c.ph), y1 = static_cast<int>((1LL * (wy - c.oy + 1) * SCREENH - 1) / c.ph);
                if (x0 == x1 && y0 == y1) {
                    ASSERT_EQ(p, exact[static_cast<size_t>(y0 * SCREENW + x0)])
                        << c.w << " x " << c.h << ", window pixel (" << wx << ", " << wy << ") inside game pixel (" << x0
                        << ", " << y0 << ")";
                    continue;
                }
                blended++;
                // Blended one way only: each component the two game pixels' by their shares of the window pixel.
                if (x0 == x1 || y0 == y1) {
                    bool across = y0 == y1;
                    long long n = across ? SCREENW : SCREENH, size = across ? c.pw : c.ph, pos = across ? wx - c.ox : wy - c.oy;
                    long long first = (across ? x1 : y1) * size - pos * n;  // the first pixel's share, in n-ths
                    uint32_t a = exact[static_cast<size_t>(y0 * SCREENW + x0)], b = exact[static_cast<size_t>(y1 * SCREENW + x1)];
                    for (int k = 0; k < 3; k++) {
                        double want = static_cast<double>(first * component(a, k) + (n - first) * component(b, k)) / static_cast<double>(n);
                        ASSERT_NEAR(component(p, k), want, 2.0)
                            << c.w << " x " << c.h << ", window pixel (" << wx << ", " << wy << ") component " << k;
                    }
                }
                for (int k = 0; k < 3; k++) {
                    int lo = 255, hi = 0;
                    for (int gy : {y0, y1})
                        for (int gx : {x0, x1}) {
                            lo = std::min(lo, component(exact[static_cast<size_t>(gy * SCREENW + gx)], k));
                            hi = std::max(hi, component(exact[static_cast<size_t>(gy * SCREENW + gx)], k));
                        }
                    ASSERT_TRUE(component(p, k) >= lo && component(p, k) <= hi)
                        << c.w << " x " << c.h << ", window pixel (" << wx << ", " << wy << ") component " << k << " is "
                        << component(p, k) << ", not within " << lo << " to " << hi;
                }
            }
        }
        // At most one blended column per pair of game columns, one blended row per pair of rows.
        EXPECT_LE(blended, 639 * c.ph + 399 * c.pw) << c.w << " x " << c.h;
        if (c.pw % SCREENW == 0 && c.ph % SCREENH == 0) {
            EXPECT_EQ(blended, 0) << c.w << " x " << c.h;
        }
    }
}

// The window never smaller than the game nor larger than the largest
// desktops made, and a window the system made outside those bounds is set
// back even when the game's surface already has the size it is set back to.
TEST(FillWindow, WindowKeptWithinBounds) {
    openfill();
    struct {
        int w, h, gotw, goth;
    } const cases[] = {
        {32767, 32767, 7680, 4320}, {16384, 100, 7680, 400}, {1, 1, 640, 400}, {320, 200, 640, 400},
        {700, 32767, 700, 4320},    {7680, 4320, 7680, 4320}, {641, 401, 641, 401},
    };
    for (auto c : cases) {
        modes.clear();
        windowresized(c.w, c.h);
        EXPECT_EQ(thescreen->w, c.gotw) << c.w << " x " << c.h;
        EXPECT_EQ(thescreen->h, c.goth) << c.w << " x " << c.h;
        EXPECT_EQ(modes, (std::vector<std::pair<int, int>>{{c.gotw, c.goth}})) << c.w << " x " << c.h;
    }
    // A window already of the size the surface has is left alone.
    modes.clear();
    windowresized(641, 401);
    EXPECT_TRUE(modes.empty());
}

// Of the resizes waiting in one pass only the last sets a mode: each mode
// set is answered by the window system, and answering a burst one by one
// left the window at an old size. A click waiting behind a resize reads the
// picture of the new size, and one before it the picture of the old.
TEST(FillWindow, ABurstOfResizesSetsOneMode) {
    openfill();
    windowresized(1280, 800);
    scaninput();
    queuedcodes();
    modes.clear();
    pushbutton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1279, 799);  // game pixel (639, 399) of 1280 x 800
    for (int k = 0; k < 10; k++) pushresize(1000 + 37 * k, 700 + 23 * k);
    pushresize(1366, 768);
    pushbutton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 68, 0);  // game pixel (0, 0) of 1229 x 768 at (68, 0)
    pushresize(1920, 1080);
    scaninput();
    EXPECT_EQ(modes, (std::vector<std::pair<int, int>>{{1366, 768}, {1920, 1080}}));
    EXPECT_EQ(thescreen->w, 1920);
    EXPECT_EQ(queuedcodes(), (std::vector<int>{MOUSE_PRESSED, 639, 399, MOUSE_RELEASED, 0, 0}));
}

}  // namespace
