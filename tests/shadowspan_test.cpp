// shadowspan_test.cpp -- the shadow plane's whole-byte paths checked against
// the one-pixel rule: shadowrect marks bytes at a time with masks at the two
// ends, and the darkening pass skips clear bytes eight at a time, so every
// start column, width and row length that changes which path runs is swept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/paddedscreen.h"
#include "support/screen.h"

namespace {

size_t planesize() { return static_cast<size_t>((vxsize + 7) * vysize / 8); }

// The plane as the game allocates it, freed after each test so that a write
// beyond it shows under the address sanitizer.
class ShadowSpan : public testing::Test {
  protected:
    void SetUp() override { openscreen(); }
    void TearDown() override {
        free(shadowplane);
        shadowplane = nullptr;
    }
    void allocate() {
        free(shadowplane);
        shadowplane = static_cast<uint8_t *>(malloc(planesize()));
        ASSERT_NE(shadowplane, nullptr);
    }
};

// Bits that differ between the plane and a plane made from the same start
// with shadowdot, one pixel at a time; "" when none do.
std::string againstdots(const std::vector<uint8_t> &start, int x, int y, int w, int h, int on) {
    std::vector<uint8_t> got(shadowplane, shadowplane + planesize());
    memcpy(shadowplane, start.data(), start.size());
    for (int row = y; row < y + h; row++)
        for (int col = x; col < x + w; col++) shadowdot(col, row, on);
    std::string s;
    for (size_t i = 0; i < got.size(); i++)
        if (got[i] != shadowplane[i] && s.size() < 200)
            s += "byte " + std::to_string(i) + " is " + std::to_string(got[i]) + " want " + std::to_string(shadowplane[i]) + "; ";
    return s;
}

// A start that is neither all clear nor all set, so a mask that sets or
// clears one bit too many or too few at either end shows.
std::vector<uint8_t> mixedplane() {
    std::vector<uint8_t> p(planesize());
    for (size_t i = 0; i < p.size(); i++) p[i] = static_cast<uint8_t>(i * 37 + 0x5A);
    return p;
}

TEST_F(ShadowSpan, EveryStartAndWidthNearAByte) {
    allocate();
    std::vector<uint8_t> start = mixedplane();
    // Columns 0..24 and widths 1..26 cover a span inside one byte, across one
    // boundary and across whole bytes, from every bit of the first byte; the
    // same again up against the right edge, where the width is cut.
    for (int base : {0, 600}) {
        for (int x = base; x < base + 25; x++)
            for (int w = 1; w <= 26; w++)
                for (int on : {1, 0}) {
                    memcpy(shadowplane, start.data(), start.size());
                    int cut = x + w > vxsize ? vxsize - x : w;
                    shadowrect(x, 3, w, 2, on);
                    ASSERT_EQ(againstdots(start, x, 3, cut, 2, on), "")
                        << "shadowrect(" << x << ", 3, " << w << ", 2, " << on << ")";
                }
    }
}

TEST_F(ShadowSpan, RowsOfAnOddWidthScreen) {
    // 45 pixels: a row of six bytes whose last holds five pixels, so the
    // plane's rows do not fall on byte boundaries of the screen's width.
    paddedscreen own(45, 6, 2);
    allocate();
    std::vector<uint8_t> start = mixedplane();
    // Clear bits beyond column 44, as the plane keeps them.
    for (int y = 0; y < vysize; y++) start[static_cast<size_t>(y * 6 + 5)] &= 0x1F;
    for (int x = -2; x < 47; x++)
        for (int w = 1; w <= 50; w += 7)
            for (int on : {1, 0}) {
                memcpy(shadowplane, start.data(), start.size());
                shadowrect(x, 1, w, 4, on);
                int x0 = x < 0 ? 0 : x, x1 = x + w > 45 ? 45 : x + w;
                ASSERT_EQ(againstdots(start, x0, 1, x1 - x0, 4, on), "") << "shadowrect(" << x << ", 1, " << w << ", 4, " << on << ")";
            }
}

// The darkening pass on rows whose length in bytes is not a multiple of
// eight: bits only in the bytes after the last whole group of eight, only in
// the first byte of a group, and a lone bit in the last pixel of a row.
TEST_F(ShadowSpan, PassOverRowsNotInGroupsOfEight) {
    struct {
        int width;            // 13 bytes a row for 100, 17 for 131
        std::vector<int> xs;  // marked columns, the same on every odd row
    } const cases[] = {
        {100, {64, 65, 71, 72, 99}},
        {100, {0, 63}},
        {131, {127, 128, 130}},
        {131, {8, 56, 120}},
    };
    for (const auto &c : cases) {
        paddedscreen own(c.width, 7, 4);
        allocate();
        memset(shadowplane, 0, planesize());
        std::vector<uint16_t> want;
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++) want.push_back(pixelat(x, y) = pixelof((x * 9) & 255, 200, (y * 40) & 255));
        for (int y = 1; y < vysize; y += 2)
            for (int x : c.xs) {
                shadowdot(x, y, 1);
                auto &p = want[static_cast<size_t>(y * vxsize + x)];
                p = darker[p];
            }
        applyshadowplane(shadowplane);
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++)
                ASSERT_EQ(pixelat(x, y), want[static_cast<size_t>(y * vxsize + x)]) << "width " << c.width << " at (" << x << "," << y << ")";
        EXPECT_EQ(own.firstbadpad(), -1) << "width " << c.width;
    }
}

}  // namespace
