// blocks_test.cpp -- the weights that spread the game's screen over a window
// of any size, checked whole for a table of sizes: the game's own at the
// sizes windows and screens give, whole multiples, and small odd ones where
// every rounding shows.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/blocks.h"

namespace {

struct size {
    int n, out;
};
// 1229 and 768 are the picture on a 1366 x 768 screen, 2160 and 3456 on a
// 4K one; 512 puts boundaries exactly mid-pixel.
const size sizes[] = {{640, 640}, {640, 1280}, {640, 1229}, {400, 768}, {640, 1366}, {400, 401},  {400, 2160},
                      {640, 3456}, {640, 5120}, {3, 5},     {2, 3},     {5, 8},     {1, 7},      {512, 771}};

std::vector<blockweight> table(size s) {
    std::vector<blockweight> t(static_cast<size_t>(s.out));
    blockweights(s.n, s.out, t.data());
    return t;
}

// Game pixel i's weight on window pixel j.
int weight(const blockweight &e, int i) {
    if (e.from == i) return e.w;
    if (e.from + 1 == i) return BLOCKONE - e.w;
    return 0;
}

TEST(Blocks, EveryGamePixelCoveredOnceByItsArea) {
    for (size s : sizes) {
        auto t = table(s);
        long long all = 0;
        std::vector<long long> total(static_cast<size_t>(s.n));
        std::vector<int> first(static_cast<size_t>(s.n), -1), last(static_cast<size_t>(s.n), -1);
        for (int j = 0; j < s.out; j++) {
            const blockweight &e = t[static_cast<size_t>(j)];
            ASSERT_LT(e.from, s.n) << s.n << " over " << s.out << ", window pixel " << j;
            ASSERT_GE(e.w, 1) << s.n << " over " << s.out << ", window pixel " << j;
            ASSERT_LE(e.w, BLOCKONE) << s.n << " over " << s.out << ", window pixel " << j;
            if (e.w < BLOCKONE) {
                ASSERT_LT(e.from + 1, s.n) << s.n << " over " << s.out << ", window pixel " << j;
            }
            for (int i = e.from; i <= e.from + 1 && i < s.n; i++) {
                int w = weight(e, i);
                if (w == 0) continue;
                total[static_cast<size_t>(i)] += w;
                all += w;
                if (first[static_cast<size_t>(i)] < 0) first[static_cast<size_t>(i)] = j;
                EXPECT_TRUE(last[static_cast<size_t>(i)] < 0 || last[static_cast<size_t>(i)] == j - 1)
                    << s.n << " over " << s.out << ": game pixel " << i << " comes back at " << j;
                last[static_cast<size_t>(i)] = j;
            }
        }
        // The weights of a window pixel add up to one whole, so all of them to the window's width.
        EXPECT_EQ(all, static_cast<long long>(BLOCKONE) * s.out) << s.n << " over " << s.out;
        for (int i = 0; i < s.n; i++) {
            // Its area, out / n window pixels, give or take the rounding of its two edges.
            long long off = total[static_cast<size_t>(i)] * s.n - static_cast<long long>(BLOCKONE) * s.out;
            EXPECT_LE(off < 0 ? -off : off, s.n) << s.n << " over " << s.out << ": game pixel " << i << " weighs "
                                                 << total[static_cast<size_t>(i)];
            // In order, each block right after the one before it or sharing one pixel with it.
            if (i > 0) {
                EXPECT_TRUE(first[static_cast<size_t>(i)] == last[static_cast<size_t>(i) - 1] ||
                            first[static_cast<size_t>(i)] == last[static_cast<size_t>(i) - 1] + 1)
                    << s.n << " over " << s.out << ": game pixel " << i << " starts at " << first[static_cast<size_t>(i)];
            }
        }
        EXPECT_EQ(first[0], 0) << s.n << " over " << s.out;
        EXPECT_EQ(last[static_cast<size_t>(s.n) - 1], s.out - 1) << s.n << " over " << s.out;
    }
}

TEST(Blocks, BlendedOnlyWhereTwoBlocksMeet) {
    for (size s : sizes) {
        auto t = table(s);
        for (int j = 1; j < s.out; j++) {
            const blockweight &a = t[static_cast<size_t>(j) - 1], &b = t[static_cast<size_t>(j)];
            EXPECT_FALSE(a.w < BLOCKONE && b.w < BLOCKONE && a.from == b.from)
                << s.n << " over " << s.out << ": window pixels " << j - 1 << " and " << j << " both blend "
                << a.from << " and " << a.from + 1;
        }
        // Twice the game's size or more, every game pixel keeps a pixel of its own: no row lost to blending.
        if (s.out >= 2 * s.n) {
            std::vector<int> whole(static_cast<size_t>(s.n));
            for (const blockweight &e : t)
                if (e.w == BLOCKONE) whole[e.from]++;
            for (int i = 0; i < s.n; i++)
                EXPECT_GE(whole[static_cast<size_t>(i)], 1) << s.n << " over " << s.out << ": game pixel " << i;
        }
    }
}

TEST(Blocks, MirroredTheSame) {
    for (size s : sizes) {
        auto t = table(s);
        for (int j = 0; j < s.out; j++) {
            const blockweight &e = t[static_cast<size_t>(j)], &m = t[static_cast<size_t>(s.out - 1 - j)];
            for (int i = 0; i < s.n; i++)
                ASSERT_EQ(weight(e, i), weight(m, s.n - 1 - i))
                    << s.n << " over " << s.out << ": game pixel " << i << " on window pixel " << j;
        }
    }
}

TEST(Blocks, WholeMultiplesAreExactBlocks) {
    for (size s : sizes) {
        if (s.out % s.n) continue;
        auto t = table(s);
        int k = s.out / s.n;
        for (int j = 0; j < s.out; j++) {
            EXPECT_EQ(t[static_cast<size_t>(j)].from, j / k) << s.n << " over " << s.out << ", window pixel " << j;
            EXPECT_EQ(t[static_cast<size_t>(j)].w, BLOCKONE) << s.n << " over " << s.out << ", window pixel " << j;
        }
    }
}

}  // namespace
