// draw_test.cpp -- the clipped rectangle operations, rgbdot and the back
// buffers, on the window and on a padded screen (the shadow darkening pass is
// swept in shadowspan_test).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/paddedscreen.h"
#include "support/screen.h"

// ---- fixtures ----

// Bright in every component but far from white, so that darkening,
// lightening, erasing, filling and every blit below change each pixel.
static uint16_t backgroundat(int x, int y) {
    return pixelof(129 + (x * 7 + y * 3) % 72, 129 + (x + y * 5) % 72, 129 + (x * 3 + y) % 72);
}

static void paint(const std::vector<uint16_t> &s) {
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) pixelat(x, y) = s[static_cast<size_t>(y * vxsize + x)];
}

static std::vector<uint16_t> pattern(uint16_t (*at)(int, int)) {
    std::vector<uint16_t> s;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) s.push_back(at(x, y));
    return s;
}

static const std::vector<uint16_t> &background() {
    static const std::vector<uint16_t> b = pattern(backgroundat);
    return b;
}


// A picture larger than the screen: index (sx * 5 + sy * 11) & 255 at (sx, sy),
// and 256 screen pixels that differ from each other and from the background.
struct picture {
    gs set{};
    std::vector<uint8_t> image;
    picture() {
        set.xsize = 700;
        set.ysize = 500;
        image.resize(static_cast<size_t>(set.xsize * set.ysize));
        for (int sy = 0; sy < set.ysize; sy++)
            for (int sx = 0; sx < set.xsize; sx++)
                image[static_cast<size_t>(sy * set.xsize + sx)] = static_cast<uint8_t>((sx * 5 + sy * 11) & 255);
        for (int c = 0; c < 256; c++) set.palette[c] = maprgb((c & 15) * 16, (c >> 4) * 16, 0);
        set.image = image.data();
    }
    uint16_t at(int sx, int sy) const {
        return static_cast<uint16_t>(set.palette[image[static_cast<size_t>(sy * set.xsize + sx)]]);
    }
};

static uint16_t reversed[65536];  // a table that moves every pixel value

class Draw : public testing::Test {
  protected:
    void SetUp() override {
        openscreen();
        for (int v = 0; v < 65536; v++) reversed[v] = static_cast<uint16_t>(65535 - v);
    }
};

// ---- clipping ----

struct rectcase {
    const char *name;
    int x, y, w, h;   // as passed
    int sx, sy;       // source origin, for gstoback
    int cx, cy, cw, ch;  // what must be drawn; cw 0 for nothing
};

// Both sizes of the window are 640 x 400.
static const rectcase rectcases[] = {
    {"inside", 100, 50, 40, 46, 3, 2, 100, 50, 40, 46},
    {"whole screen", 0, 0, 640, 400, 3, 2, 0, 0, 640, 400},
    {"one pixel, top left", 0, 0, 1, 1, 3, 2, 0, 0, 1, 1},
    {"one pixel, bottom right", 639, 399, 1, 1, 3, 2, 639, 399, 1, 1},
    {"cut left", -5, 0, 40, 46, 0, 0, 0, 0, 35, 46},
    {"cut top", 10, -7, 40, 46, 3, 2, 10, 0, 40, 39},
    {"cut right", 630, 5, 40, 46, 0, 0, 630, 5, 10, 46},
    {"cut bottom", 20, 394, 40, 46, 3, 2, 20, 394, 40, 6},
    {"cut top left corner", -10, -10, 20, 20, 3, 2, 0, 0, 10, 10},
    {"cut bottom right corner", 635, 397, 20, 20, 3, 2, 635, 397, 5, 3},
    {"cut left and right", -5, 100, 650, 1, 3, 2, 0, 100, 640, 1},
    {"larger than the screen", -3, -4, 650, 410, 3, 2, 0, 0, 640, 400},
    {"just left", -40, 10, 40, 46, 3, 2, 0, 0, 0, 0},
    {"just above", 10, -46, 40, 46, 3, 2, 0, 0, 0, 0},
    {"just right", 640, 10, 40, 46, 3, 2, 0, 0, 0, 0},
    {"just below", 10, 400, 40, 46, 3, 2, 0, 0, 0, 0},
    {"far left", -1000, 10, 40, 46, 3, 2, 0, 0, 0, 0},
    {"far right", 5000, 10, 40, 46, 3, 2, 0, 0, 0, 0},
    {"far below", 10, 5000, 40, 46, 3, 2, 0, 0, 0, 0},
    {"far above and left", -5000, -5000, 40, 46, 3, 2, 0, 0, 0, 0},
    {"no width", 100, 50, 0, 46, 3, 2, 0, 0, 0, 0},
    {"no height", 100, 50, 40, 0, 3, 2, 0, 0, 0, 0},
    {"negative width", 100, 50, -5, 46, 3, 2, 0, 0, 0, 0},
    {"negative height", 100, 50, 40, -3, 3, 2, 0, 0, 0, 0},
    {"negative width off the left", -5, 50, -10, 46, 3, 2, 0, 0, 0, 0},
    {"both negative", 100, 50, -40, -46, 3, 2, 0, 0, 0, 0},
};

struct rectop {
    const char *name;
    void (*draw)(const rectcase &, const picture &);
    // The pixel at (x, y) inside the drawn part, from its old value.
    uint16_t (*want)(uint16_t old, int x, int y, const rectcase &, const picture &);
};

static const rectop rectops[] = {
    {"gstoback", [](const rectcase &c, const picture &p) { gstoback(c.x, c.y, &p.set, c.sx, c.sy, c.w, c.h); },
     // Screen pixel (x + i, y + j) always shows source pixel (sx + i, sy + j).
     [](uint16_t, int x, int y, const rectcase &c, const picture &p) { return p.at(c.sx + x - c.x, c.sy + y - c.y); }},
    {"eraserect", [](const rectcase &c, const picture &) { eraserect(c.x, c.y, c.w, c.h); },
     [](uint16_t, int, int, const rectcase &, const picture &) { return uint16_t{0}; }},
    {"transformrect", [](const rectcase &c, const picture &) { transformrect(c.x, c.y, c.w, c.h, reversed); },
     [](uint16_t old, int, int, const rectcase &, const picture &) { return reversed[old]; }},
    {"darkenrect", [](const rectcase &c, const picture &) { darkenrect(c.x, c.y, c.w, c.h); },
     [](uint16_t old, int, int, const rectcase &, const picture &) { return darker[old]; }},
    {"lightenrect", [](const rectcase &c, const picture &) { lightenrect(c.x, c.y, c.w, c.h); },
     [](uint16_t old, int, int, const rectcase &, const picture &) { return lighter[old]; }},
    {"solidrect", [](const rectcase &c, const picture &) { solidrect(c.x, c.y, c.w, c.h, 10, 20, 30); },
     [](uint16_t, int, int, const rectcase &, const picture &) { return pixelof(10, 20, 30); }},
};

// Every operation over every case: the drawn part as it should be, every
// other pixel of the screen as it was.
static void checkclipping() {
    picture p;
    for (const rectop &op : rectops)
        for (const rectcase &c : rectcases) {
            paint(background());
            std::vector<uint16_t> want = background();
            for (int y = c.cy; y < c.cy + c.ch; y++)
                for (int x = c.cx; x < c.cx + c.cw; x++) {
                    uint16_t &w = want[static_cast<size_t>(y * vxsize + x)];
                    w = op.want(w, x, y, c, p);
                    ASSERT_NE(w, background()[static_cast<size_t>(y * vxsize + x)]) << "the fixture must show a change";
                }
            op.draw(c, p);
            EXPECT_EQ(differences(want), "") << op.name << ", " << c.name;
        }
}

// A check run on the window, then on a padded screen of the window's size,
// whose padding must stay as it was.
static void onwindowandpadded(void (*check)()) {
    check();
    SCOPED_TRACE("on a padded screen");
    paddedscreen own(SCREENW, SCREENH, 26);
    check();
    EXPECT_EQ(own.firstbadpad(), -1);
}

TEST_F(Draw, Clipping) { onwindowandpadded(checkclipping); }

// The same clipping when the window is narrower than a tile is wide.
TEST_F(Draw, ClippingOnANarrowScreen) {
    paddedscreen own(7, 3, 10);
    picture p;
    paint(pattern(backgroundat));
    gstoback(-5, -1, &p.set, 0, 0, 40, 46);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++) EXPECT_EQ(pixelat(x, y), p.at(x + 5, y + 1)) << "(" << x << "," << y << ")";
    solidrect(2, 1, 40, 46, 1, 2, 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++)
            EXPECT_EQ(pixelat(x, y), x >= 2 && y >= 1 ? pixelof(1, 2, 3) : p.at(x + 5, y + 1)) << "(" << x << "," << y << ")";
    eraserect(-1, -1, 3, 3);
    EXPECT_EQ(pixelat(1, 1), 0);
    EXPECT_EQ(pixelat(2, 1), pixelof(1, 2, 3));
    EXPECT_EQ(own.firstbadpad(), -1);
}

TEST_F(Draw, SolidrectMapsItsColourByTheLowEightBits) {
    paint(background());
    solidrect(5, 5, 2, 2, 256 + 10, -256 + 20, 512 + 30);
    EXPECT_EQ(pixelat(5, 5), pixelof(10, 20, 30));
    EXPECT_EQ(pixelat(6, 6), pixelof(10, 20, 30));
}

// ---- rgbdot ----

static void checkdots() {
    struct {
        int x, y;
        bool drawn;
    } const cases[] = {{0, 0, true},     {639, 0, true},  {0, 399, true},  {639, 399, true}, {320, 200, true},
                       {640, 0, false},  {-1, 0, false},  {0, 400, false}, {0, -1, false},   {640, 400, false},
                       {-1, -1, false},  {INT_MIN, 0, false}, {0, INT_MAX, false}, {1280, 0, false}};
    for (auto c : cases) {
        paint(background());
        std::vector<uint16_t> want = background();
        if (c.drawn) want[static_cast<size_t>(c.y * vxsize + c.x)] = pixelof(250, 5, 60);
        rgbdot(c.x, c.y, 250, 5, 60);
        EXPECT_EQ(differences(want), "") << "rgbdot(" << c.x << ", " << c.y << ")";
    }
}

TEST_F(Draw, Rgbdot) { onwindowandpadded(checkdots); }

// ---- darkening and lightening ----

TEST_F(Draw, LightenrectKeepsPixelsWithADarkComponent) {
    struct {
        int r, g, b;
    } const cases[] = {{255, 0, 0}, {0, 0, 0}, {100, 200, 200}, {200, 100, 200}, {200, 200, 100}, {120, 255, 255}};
    for (auto c : cases) {
        uint16_t p = pixelof(c.r, c.g, c.b);
        solidrect(10, 10, 4, 4, c.r, c.g, c.b);
        lightenrect(10, 10, 4, 4);
        EXPECT_EQ(pixelat(10, 10), p) << "(" << c.r << "," << c.g << "," << c.b << ")";
        EXPECT_EQ(pixelat(13, 13), p) << "(" << c.r << "," << c.g << "," << c.b << ")";
    }
    solidrect(10, 10, 4, 4, 200, 200, 200);
    lightenrect(10, 10, 4, 4);
    rgb c = colourof(pixelof(200, 200, 200));
    EXPECT_EQ(pixelat(12, 12), pixelof((c.r + 255) >> 1, (c.g + 255) >> 1, (c.b + 255) >> 1));
}

TEST_F(Draw, DarkenrectTwiceDarkensTwice) {
    solidrect(10, 10, 4, 4, 200, 160, 120);
    darkenrect(10, 10, 4, 4);
    darkenrect(10, 10, 4, 4);
    rgb c = colourof(pixelof(200, 160, 120));
    uint16_t once = pixelof((3 * c.r) >> 2, (3 * c.g) >> 2, (3 * c.b) >> 2);
    c = colourof(once);
    uint16_t twice = pixelof((3 * c.r) >> 2, (3 * c.g) >> 2, (3 * c.b) >> 2);
    ASSERT_NE(once, twice);
    EXPECT_EQ(pixelat(10, 10), twice);
    EXPECT_EQ(pixelat(13, 13), twice);
}

// ---- back buffers ----
// Slot 3 is never saved by any test here, so copyfromback(3) finds it empty
// in whatever order the tests run.

static uint16_t otherat(int x, int y) { return pixelof((x * 3) & 255, (y * 5) & 255, (x ^ y) & 255); }

TEST_F(Draw, NeverSavedSlotLeavesTheScreen) {
    paint(background());
    copyfromback(3);
    EXPECT_EQ(differences(background()), "");
}

TEST_F(Draw, SlotsOutsideTheRangeAreIgnored) {
    std::vector<uint16_t> saved = pattern(otherat);
    paint(saved);
    for (int n : {0, 1, 2, 4, 5, 6, 7}) copytoback(n);
    paint(background());
    for (int n : {8, -1, 9, 16, -8, INT_MIN, INT_MAX}) copytoback(n);
    for (int n : {8, -1, 9, 16, -8, INT_MIN, INT_MAX}) copyfromback(n);
    EXPECT_EQ(differences(background()), "");
    for (int n : {0, 1, 2, 4, 5, 6, 7}) {
        paint(background());
        copyfromback(n);
        EXPECT_EQ(differences(saved), "") << "slot " << n;
    }
}

TEST_F(Draw, SaveDrawRestore) {
    paint(background());
    copytoback(0);
    solidrect(-10, -10, 300, 300, 1, 2, 3);
    darkenrect(200, 100, 400, 400);
    eraserect(600, 0, 100, 10);
    rgbdot(639, 399, 9, 9, 9);
    copyfromback(0);
    EXPECT_EQ(differences(background()), "");
    // Restoring leaves the slot as it was.
    eraserect(0, 0, SCREENW, SCREENH);
    copyfromback(0);
    EXPECT_EQ(differences(background()), "");
}

TEST_F(Draw, SavingAgainOverwritesTheSlot) {
    paint(background());
    copytoback(1);
    std::vector<uint16_t> other = pattern(otherat);
    paint(other);
    copytoback(1);
    eraserect(0, 0, SCREENW, SCREENH);
    copyfromback(1);
    EXPECT_EQ(differences(other), "");
}

// The slots hold rows packed, whatever the screen's stride: a screen saved
// from a padded buffer comes back pixel for pixel on the window, and the
// padding is never read into a slot nor written from one.
TEST_F(Draw, BackBuffersOnAPaddedScreen) {
    std::vector<uint16_t> other = pattern(otherat);
    {
        paddedscreen own(SCREENW, SCREENH, 26);
        paint(other);
        copytoback(2);
        paint(background());
        copyfromback(2);
        EXPECT_EQ(differences(other), "");
        EXPECT_EQ(own.firstbadpad(), -1);
    }
    paint(background());
    copyfromback(2);
    EXPECT_EQ(differences(other), "") << "restored on the window";
    {
        paddedscreen own(SCREENW, SCREENH, 26);
        copyfromback(2);
        EXPECT_EQ(differences(other), "") << "restored on the padded screen";
        EXPECT_EQ(own.firstbadpad(), -1);
    }
}
