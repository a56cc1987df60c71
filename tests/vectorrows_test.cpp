// vectorrows_test.cpp -- the processor's vector rows of a 32-bit window
// against the byte arithmetic they stand for: spread rows for a table of
// picture widths, blended rows of every length class and weight, and the
// widening of every 5-6-5 value. Skipped on a processor without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gfx/vectorrows.h"

namespace {

const vectorrows fast = findvectorrows();

#define NEEDVECTORROWS() \
    if (!fast.spread) GTEST_SKIP() << "this processor has no vector rows"

uint8_t share(uint32_t x, uint32_t y, int byte, uint32_t w) {
    uint32_t a = x >> 8 * byte & 255, b = y >> 8 * byte & 255;
    return static_cast<uint8_t>((a * w + b * (BLOCKONE - w)) >> 8);
}

std::vector<uint32_t> randompixels(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> p(n);
    for (uint32_t &v : p) v = static_cast<uint32_t>(random());
    return p;
}

// Picture widths for the game's 640 columns: the screens' pictures (1229
// on 1366 x 768, 3456 on 4K), odd ones, whole scales, and near 8 / 7 of the
// game, under which some eight columns show nine game pixels, more than
// the groups hold (and 720, 9 / 8, where none does); then small games, and
// a picture narrower than a group.
struct width {
    int n, out;
    bool fits;
};
const width widths[] = {{640, 1229, true}, {640, 1043, true}, {640, 1728, true}, {640, 2304, true},
                        {640, 3456, true}, {640, 1280, true}, {640, 5120, true}, {640, 999, true},
                        {640, 730, true},  {640, 745, true},  {640, 729, false}, {640, 641, false},
                        {640, 720, true},  {640, 640, true},  {7, 8, true},      {8, 13, true},
                        {5, 7, false}};

TEST(VectorRows, SpreadEachColumnItsWeighedShare) {
    NEEDVECTORROWS();
    for (const width &c : widths) {
        std::vector<blockweight> table(static_cast<size_t>(c.out));
        blockweights(c.n, c.out, table.data());
        std::vector<blockgroup> groups(static_cast<size_t>(c.out + 7) / 8);
        ASSERT_EQ(fast.groups(table.data(), c.out, groups.data()), c.fits) << c.n << " over " << c.out;
        if (!c.fits) continue;
        // The row read 8 pixels past its end, as the display allows.
        std::vector<uint32_t> row = randompixels(static_cast<size_t>(c.n) + 8, static_cast<uint32_t>(c.out));
        // One pixel either side of the picture, which must stay as it was.
        std::vector<uint32_t> out(static_cast<size_t>(c.out) + 2, 0x5a5a5a5a);
        fast.spread(out.data() + 1, row.data(), groups.data(), static_cast<int>(groups.size()));
        ASSERT_EQ(out.front(), 0x5a5a5a5au) << c.n << " over " << c.out;
        ASSERT_EQ(out.back(), 0x5a5a5a5au) << c.n << " over " << c.out;
        for (int j = 0; j < c.out; j++) {
            const blockweight &t = table[static_cast<size_t>(j)];
            uint32_t x = row[t.from], y = t.w == BLOCKONE ? x : row[t.from + 1u];
            for (int byte = 0; byte < 4; byte++)
                ASSERT_EQ(out[static_cast<size_t>(j) + 1] >> 8 * byte & 255, share(x, y, byte, t.w))
                    << c.n << " over " << c.out << ", column " << j << ", byte " << byte;
        }
    }
}

TEST(VectorRows, BlendedRowsByteByByte) {
    NEEDVECTORROWS();
    // Shorter than one vector, whole vectors, and a few past them.
    const int lengths[] = {1, 7, 8, 9, 15, 16, 23, 1229};
    const uint32_t weights[] = {1, 2, 127, 128, 129, 200, 255};
    for (int n : lengths)
        for (uint32_t w : weights) {
            std::vector<uint32_t> a = randompixels(static_cast<size_t>(n), w), b = randompixels(static_cast<size_t>(n), w + 1000);
            // The extremes, where a share that left 16 bits would show.
            a[0] = 0xffffffff;
            b[0] = 0;
            if (n > 1) {
                a[1] = 0;
                b[1] = 0xffffffff;
            }
            std::vector<uint32_t> out(static_cast<size_t>(n) + 2, 0x5a5a5a5a);
            fast.blend(out.data() + 1, a.data(), b.data(), n, w);
            ASSERT_EQ(out.front(), 0x5a5a5a5au) << n << " pixels, weight " << w;
            ASSERT_EQ(out.back(), 0x5a5a5a5au) << n << " pixels, weight " << w;
            for (int i = 0; i < n; i++)
                for (int byte = 0; byte < 4; byte++)
                    ASSERT_EQ(out[static_cast<size_t>(i) + 1] >> 8 * byte & 255,
                              share(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)], byte, w))
                        << n << " pixels, weight " << w << ", pixel " << i << ", byte " << byte;
        }
}

TEST(VectorRows, EveryPixelWidenedIntoItsBytes) {
    NEEDVECTORROWS();
    std::vector<uint16_t> all(65536);
    for (int v = 0; v < 65536; v++) all[static_cast<size_t>(v)] = static_cast<uint16_t>(v);
    // All values in one row, with and without alpha; then rows shorter than
    // a vector and just past one, which end otherwise.
    struct run {
        int n;
        uint32_t alpha;
    } const runs[] = {{65536, 0}, {65536, 0xff000000}, {65535, 0x01000000}, {15, 0}, {17, 0xff000000}, {33, 0}};
    for (const run &r : runs) {
        std::vector<uint32_t> out(static_cast<size_t>(r.n) + 2, 0x5a5a5a5a);
        const uint16_t *in = all.data() + (65536 - r.n);
        fast.widen(out.data() + 1, in, r.n, r.alpha);
        ASSERT_EQ(out.front(), 0x5a5a5a5au) << r.n << " pixels";
        ASSERT_EQ(out.back(), 0x5a5a5a5au) << r.n << " pixels";
        for (int i = 0; i < r.n; i++) {
            uint32_t p = in[i];
            uint32_t want = (p >> 11) << 19 | ((p >> 5) & 63) << 10 | (p & 31) << 3 | r.alpha;
            ASSERT_EQ(out[static_cast<size_t>(i) + 1], want) << r.n << " pixels, value " << p;
        }
    }
}

}  // namespace
