// sets_test.cpp -- switching tile sets and background pictures: the numbers
// cycle through the files present and fall back to 0, a picture that does
// not do is refused, and a background is laid edge to edge from its top left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "support/game_pcx.h"
#include "support/screen.h"

namespace {

// A tile set picture whose every pixel holds the marker index.
void writetileset(int n, int marker, int w = TILESETW, int h = TILESETH) {
    std::vector<uint8_t> image(static_cast<size_t>(w) * static_cast<size_t>(h), static_cast<uint8_t>(marker));
    writepcx("tiles" + std::to_string(n) + ".pcx", w, h, image, spreadpalette());
}

// The marker of the picture in tilesgs, or -1 when it holds none.
int loadedmarker() { return tilesgs.image ? tilesgs.image[0] : -1; }

// A picture's index at (x, y): no two nearby pixels alike, no short period.
uint8_t bgindex(int x, int y) { return static_cast<uint8_t>((static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 7); }

void writebackground(int n, int w, int h, int shift = 0) {
    std::vector<uint8_t> image;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) image.push_back(static_cast<uint8_t>(bgindex(x, y) + shift));
    writepcx("bg" + std::to_string(n) + ".pcx", w, h, image, spreadpalette());
}

uint16_t bgpixel(int x, int y, int shift = 0) {
    static std::vector<uint16_t> pixels;
    if (pixels.empty())
        for (rgb c : spreadpalette()) pixels.push_back(pixelof(c.r, c.g, c.b));
    return pixels[static_cast<uint8_t>(bgindex(x, y) + shift)];
}

class Sets : public ::testing::Test {
protected:
    void SetUp() override {
        openscreen();
        enterscratchdir();
        freegs(&tilesgs);
        tilesetnumber = -1;
        bgsetnumber = -1;
        // The plain background of a game that has no picture yet.
        solidrect(0, 0, vxsize, vysize, BGRED, BGGREEN, BGBLUE);
        copytoback(0);
    }
};

TEST_F(Sets, TileSetsCycleThroughTheFilesPresent) {
    struct {
        const char *name;
        std::vector<int> present;
        std::vector<int> loads;  // the set in tilesgs after start-up and each F1
    } const cases[] = {
        {"sets 0, 1 and 2", {0, 1, 2}, {0, 1, 2, 0, 1}},
        {"set 0 alone", {0}, {0, 0, 0}},
        {"sets 0 and 2", {0, 2}, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SetUp();
        for (int n : c.present) writetileset(n, 10 * n + 1);
        for (size_t k = 0; k < c.loads.size(); k++) {
            // Set 0 is written anew each time, so a reload is told from a picture kept.
            writetileset(0, static_cast<int>(k) + 100);
            int want = c.loads[k];
            EXPECT_EQ(newtileset(), 0) << c.name << ", load " << k;
            EXPECT_EQ(tilesetnumber, want) << c.name << ", load " << k;
            EXPECT_EQ(loadedmarker(), want == 0 ? static_cast<int>(k) + 100 : 10 * want + 1) << c.name << ", load " << k;
        }
    }
}

TEST_F(Sets, TileSetTooSmallForTheFacesIsRefused) {
    struct {
        int w, h, want;
    } const cases[] = {{TILESETW, TILESETH, 0}, {TILESETW - 1, TILESETH, 9}, {TILESETW, TILESETH - 1, 9}, {640, 400, 0}};
    // The least size that holds every face cell, as the players' documents give it.
    EXPECT_EQ(std::make_pair(TILESETW, TILESETH), std::make_pair(376, 238));
    for (auto c : cases) {
        SetUp();
        writetileset(0, 7, c.w, c.h);
        EXPECT_EQ(newtileset(), c.want) << c.w << " x " << c.h;
        EXPECT_EQ(loadedmarker(), c.want == 0 ? 7 : -1) << c.w << " x " << c.h;
        EXPECT_EQ(tilesetnumber, 0);
    }
    // On F1 a too small next set is passed over for set 0.
    SetUp();
    writetileset(0, 7);
    writetileset(1, 8, TILESETW - 1, TILESETH);
    ASSERT_EQ(newtileset(), 0);
    EXPECT_EQ(newtileset(), 0);
    EXPECT_EQ(tilesetnumber, 0);
    EXPECT_EQ(loadedmarker(), 7);
}

TEST_F(Sets, TileSetKeptWhenNoFileLoads) {
    writetileset(0, 1);
    writetileset(1, 2);
    ASSERT_EQ(newtileset(), 0);
    ASSERT_EQ(newtileset(), 0);
    ASSERT_EQ(loadedmarker(), 2);
    removepicture("tiles0.pcx");
    removepicture("tiles1.pcx");
    EXPECT_EQ(newtileset(), 1);  // the loader's code for a file that does not open
    EXPECT_EQ(tilesetnumber, 0);
    EXPECT_EQ(loadedmarker(), 2);
    EXPECT_EQ(tilesgs.xsize, TILESETW);
    EXPECT_EQ(tilesgs.ysize, TILESETH);
}

// The screen and back buffer 0 after F2, checked whole.
void expectbackground(uint16_t (*want)(int, int), const std::string &what) {
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 1) {
            solidrect(0, 0, vxsize, vysize, 255, 0, 255);
            copyfromback(0);
        }
        int wrong = 0;
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++)
                if (pixelat(x, y) != want(x, y) && ++wrong <= 3)
                    ADD_FAILURE() << what << (pass ? ", back buffer 0" : ", screen") << ": pixel (" << x << ", " << y << ")";
        EXPECT_EQ(wrong, 0) << what;
    }
}

TEST_F(Sets, BackgroundMissingLeavesThePlainColour) {
    struct {
        const char *name;
        bool nopixels;  // bg0 present but its window holds no pixel
        bool bg1;       // bg1 present: the first F2 must not try it
    } const cases[] = {{"no background file", false, false}, {"bg0 with no pixels", true, false}, {"bg1 alone", false, true}};
    for (auto c : cases) {
        SetUp();
        if (c.nopixels) writepcx("bg0.pcx", 0, 10, {}, spreadpalette(), 1);
        if (c.bg1) writebackground(1, 100, 100);
        newbgset();
        EXPECT_EQ(bgsetnumber, 0) << c.name;
        expectbackground([](int, int) { return pixelof(BGRED, BGGREEN, BGBLUE); }, c.name);
        if (c.bg1) continue;  // the second F2 now tries 1, which loads
        newbgset();  // tries 1, then 0
        EXPECT_EQ(bgsetnumber, 0) << c.name;
        expectbackground([](int, int) { return pixelof(BGRED, BGGREEN, BGBLUE); }, std::string(c.name) + ", second F2");
    }
}

TEST_F(Sets, BackgroundIsLaidFromItsTopLeft) {
    struct {
        int w, h;
    } const cases[] = {
        {100, 100},  // 4 rows of 7 pieces, the seventh 40 wide
        {640, 400},  // one piece
        {800, 600},  // its top left part
        {1, 400},    // 640 pieces of one column
    };
    for (auto c : cases) {
        SetUp();
        writebackground(0, c.w, c.h);
        newbgset();
        EXPECT_EQ(bgsetnumber, 0);
        static int w, h;
        w = c.w, h = c.h;
        expectbackground([](int x, int y) { return bgpixel(x % w, y % h); }, std::to_string(c.w) + " x " + std::to_string(c.h));
    }
}

TEST_F(Sets, BackgroundFallsBackToPictureZero) {
    writebackground(0, 100, 100);
    writebackground(1, 640, 400, 1);
    newbgset();
    newbgset();
    ASSERT_EQ(bgsetnumber, 1);
    expectbackground([](int x, int y) { return bgpixel(x, y, 1); }, "picture 1");
    // Picture 0 written anew: the next F2 finds no picture 2 and loads it again.
    writebackground(0, 640, 400, 2);
    newbgset();
    EXPECT_EQ(bgsetnumber, 0);
    expectbackground([](int x, int y) { return bgpixel(x, y, 2); }, "picture 0 again");
}

}  // namespace
