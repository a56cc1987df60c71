// shadowspan_test.cpp -- the shadow plane's whole-byte paths checked against
// the one-pixel rule: shadowrect marks bytes at a time with masks at the two
// ends, and the darkening pass skips clear bytes eight at a time, so every
// start column, width and row length that changes which path runs is swept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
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

// Planes for the darkening pass, each kind reaching another of its paths.
enum planekind {
    CLEAR,      // nothing marked: every group of eight bytes is skipped
    DENSE,      // every kind of byte
    GROUPS,     // groups of eight bytes each either clear or with one byte set, anywhere in it
    TAIL,       // only the bytes after the last whole group of eight, and the first of each group
    LASTPIXEL,  // only the last pixel of each row
    NUMKINDS
};

std::vector<uint8_t> passplane(planekind kind, unsigned seed) {
    int rowbytes = shadowrowbytes();
    std::vector<uint8_t> plane(planesize(), 0);
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int y = 0; y < vysize; y++) {
        uint8_t *row = plane.data() + static_cast<size_t>(y) * rowbytes;
        for (int i = 0; i < rowbytes; i++) {
            switch (kind) {
            case DENSE: row[i] = static_cast<uint8_t>(next()); break;
            case TAIL: row[i] = i % 8 == 0 || i >= rowbytes / 8 * 8 ? static_cast<uint8_t>(next() | 1) : 0; break;
            default: break;
            }
        }
        if (kind == GROUPS)
            for (int g = 0; g < rowbytes; g += 8)
                if (next() % 2) {
                    int i = g + static_cast<int>(next() % 8);
                    if (i < rowbytes) row[i] = static_cast<uint8_t>(1 << next() % 8);
                }
        if (kind == LASTPIXEL) row[(vxsize - 1) / 8] = static_cast<uint8_t>(1 << (vxsize - 1) % 8);
        // Bits beyond the last column are never set.
        if (vxsize % 8) row[rowbytes - 1] &= static_cast<uint8_t>((1 << vxsize % 8) - 1);
    }
    return plane;
}

// The darkening pass against the one-pixel rule, where a pixel is darkened
// once when its bit is set and left alone otherwise: on the window and on
// padded screens of widths around one and several groups of eight bytes
// (64 pixels), so that rows end inside a group, on one and just past one.
TEST_F(ShadowSpan, PassAgainstTheOnePixelRule) {
    struct {
        int width, height, pad;
    } const screens[] = {{640, 400, 0}, {1, 3, 2},    {7, 3, 2},    {8, 3, 4},   {9, 3, 2},    {63, 4, 2},  {64, 4, 6},
                         {65, 4, 2},    {100, 7, 4},  {127, 4, 2},  {128, 4, 4}, {131, 7, 4},  {200, 5, 2}, {637, 5, 6},
                         {640, 10, 26}};
    for (const auto &c : screens) {
        std::optional<paddedscreen> own;
        if (c.pad) own.emplace(c.width, c.height, c.pad);
        for (int kind = 0; kind < NUMKINDS; kind++)
            for (unsigned seed = 1; seed <= 3; seed++) {
                std::vector<uint8_t> plane = passplane(static_cast<planekind>(kind), seed);
                std::vector<uint16_t> want;
                for (int y = 0; y < vysize; y++)
                    for (int x = 0; x < vxsize; x++) {
                        uint16_t p = pixelat(x, y) = pixelof((x * 9) & 255, (y * 40 + x) & 255, (x ^ y) & 255);
                        bool marked = plane[static_cast<size_t>(y * shadowrowbytes() + x / 8)] >> (x % 8) & 1;
                        want.push_back(marked ? darker[p] : p);
                    }
                applyshadowplane(plane.data());
                ASSERT_EQ(differences(want), "") << c.width << " x " << c.height << ", plane kind " << kind << ", seed " << seed;
                if (own) {
                    ASSERT_EQ(own->firstbadpad(), -1) << c.width << " x " << c.height << ", plane kind " << kind;
                }
            }
    }
}

}  // namespace
