// data_test.cpp -- the shipped pictures load through the game's own loader and
// are what the game needs of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/screen.h"

static std::string shipped(const std::string &name) { return std::string(PAGODA_DATA_DIR) + "/" + name; }

// Bits per pixel and planes, straight from the file's header.
static std::pair<int, int> pcxkind(const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return {-1, -1};
    unsigned char head[128] = {};
    size_t got = fread(head, 1, sizeof head, f);
    fclose(f);
    if (got != sizeof head) return {-1, -1};
    return {head[3], head[65]};
}

TEST(ShippedPictures, LoadAsTheGameNeedsThem) {
    openscreen();
    enum fit { TILESET, SMALLTEXTURE, SCREENSIZED, LARGER, ANY };
    struct {
        const char *name;
        int bits, planes;
        fit size;
    } const pictures[] = {
        {"tiles0.pcx", 8, 1, TILESET},    {"tiles1.pcx", 8, 1, TILESET},      {"tiles2.pcx", 8, 1, TILESET},
        {"bg0.pcx", 8, 1, SMALLTEXTURE},  {"bg1.pcx", 8, 1, SCREENSIZED},     {"bg2.pcx", 8, 1, LARGER},
        {"bg3.pcx", 1, 4, ANY},
    };
    for (const auto &p : pictures) {
        SCOPED_TRACE(p.name);
        std::string path = shipped(p.name);
        EXPECT_EQ(pcxkind(path), std::make_pair(p.bits, p.planes));
        gs set = {};
        ASSERT_EQ(readpcx(path.c_str(), &set), 0);
        switch (p.size) {
        case TILESET:
            EXPECT_GE(set.xsize, 376);
            EXPECT_GE(set.ysize, 238);
            break;
        case SMALLTEXTURE:
            EXPECT_LT(set.xsize, 640 / 2);
            EXPECT_LT(set.ysize, 400 / 2);
            break;
        case SCREENSIZED:
            EXPECT_EQ(set.xsize, 640);
            EXPECT_EQ(set.ysize, 400);
            break;
        case LARGER:
            EXPECT_GT(set.xsize, 640);
            EXPECT_GT(set.ysize, 400);
            break;
        case ANY:
            EXPECT_GE(set.xsize, 1);
            EXPECT_GE(set.ysize, 1);
            break;
        }
        freegs(&set);
    }
}

// F1 and F2 step through the numbers until the first that does not load.
TEST(ShippedPictures, NumberedWithoutGaps) {
    openscreen();
    for (const char *name : {"tiles3.pcx", "bg4.pcx"}) {
        gs set = {};
        EXPECT_EQ(readpcx(shipped(name).c_str(), &set), 1) << name << " would be shown by a cycle that skips nothing";
    }
}

// Every face the game deals must be told apart from every other at a glance;
// at the least no two cells may be the same picture.
TEST(ShippedPictures, EveryDealtFaceIsItsOwnPicture) {
    openscreen();
    for (const char *name : {"tiles0.pcx", "tiles1.pcx", "tiles2.pcx"}) {
        SCOPED_TRACE(name);
        gs set = {};
        ASSERT_EQ(readpcx(shipped(name).c_str(), &set), 0);
        std::set<std::vector<uint32_t>> seen;
        for (int face = 0; face < 44; face++) {
            if (face == 34 || face == 35) continue;
            std::vector<uint32_t> cell;
            for (int y = 0; y < 46; y++)
                for (int x = 0; x < 40; x++)
                    cell.push_back(set.palette[set.image[((face / 9) * 48 + y) * set.xsize + (face % 9) * 42 + x]]);
            EXPECT_TRUE(seen.insert(cell).second) << "face " << face << " repeats an earlier face";
        }
        freegs(&set);
    }
}
