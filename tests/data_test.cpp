// data_test.cpp -- the shipped pictures load through the game's own loader and
// are what the game needs of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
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

// The numbers n of the shipped files prefix<n>.pcx, in order.
static std::vector<int> numbered(const std::string &prefix) {
    std::vector<int> numbers;
    for (const auto &entry : std::filesystem::directory_iterator(PAGODA_DATA_DIR)) {
        std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".pcx") != 0)
            continue;
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(std::stoi(digits));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Every shipped picture loads through the game's loader and is of a kind it
// reads; a tile set holds every face cell the painter reads.
TEST(ShippedPictures, LoadAsTheGameNeedsThem) {
    openscreen();
    std::set<std::pair<int, int>> backgroundkinds;
    for (const char *prefix : {"tiles", "bg"}) {
        std::vector<int> numbers = numbered(prefix);
        ASSERT_FALSE(numbers.empty()) << "no " << prefix << "<n>.pcx shipped";
        for (int n : numbers) {
            std::string name = prefix + std::to_string(n) + ".pcx";
            SCOPED_TRACE(name);
            std::string path = shipped(name);
            std::pair<int, int> kind = pcxkind(path);
            EXPECT_TRUE(kind.first == 8 ? kind.second == 1 : kind.first == 1 && kind.second >= 1)
                << kind.first << " bits, " << kind.second << " planes";
            gs set = {};
            ASSERT_EQ(readpcx(path.c_str(), &set), 0);
            if (prefix == std::string("tiles")) {
                EXPECT_GE(set.xsize, TILESETW);
                EXPECT_GE(set.ysize, TILESETH);
            } else {
                backgroundkinds.insert({kind.first, kind.second > 1});
            }
            freegs(&set);
        }
    }
    // The loader's two ways of reading pixels both serve the game itself.
    EXPECT_TRUE(backgroundkinds.count({8, false})) << "no 8-bit background";
    EXPECT_TRUE(backgroundkinds.count({1, true})) << "no background of several 1-bit planes";
}

// F1 and F2 step through the numbers from 0 up to the first that does not
// load, so a file numbered past a gap would never be shown.
TEST(ShippedPictures, NumberedWithoutGaps) {
    for (const char *prefix : {"tiles", "bg"}) {
        std::vector<int> numbers = numbered(prefix);
        for (size_t i = 0; i < numbers.size(); i++)
            EXPECT_EQ(numbers[i], static_cast<int>(i)) << prefix << numbers[i] << ".pcx comes after a gap or a repeat";
    }
}

// Every face the game deals must be told apart from every other at a glance;
// at the least no two cells may be the same picture.
TEST(ShippedPictures, EveryDealtFaceIsItsOwnPicture) {
    openscreen();
    for (int n : numbered("tiles")) {
        std::string name = "tiles" + std::to_string(n) + ".pcx";
        SCOPED_TRACE(name);
        gs set = {};
        ASSERT_EQ(readpcx(shipped(name).c_str(), &set), 0);
        std::set<std::vector<uint32_t>> seen;
        for (int face = 0; face < NUMFACES; face++) {
            if (face == 34 || face == 35) continue;
            std::vector<uint32_t> cell;
            for (int y = 0; y < FACEH; y++)
                for (int x = 0; x < FACEW; x++)
                    cell.push_back(set.palette[set.image[((face / CELLSPERROW) * CELLH + y) * set.xsize + (face % CELLSPERROW) * CELLW + x]]);
            EXPECT_TRUE(seen.insert(cell).second) << "face " << face << " repeats an earlier face";
        }
        freegs(&set);
    }
}
