// pictures_test.cpp -- picture files on Windows: read as the bytes they are,
// whatever bytes a text-mode read would turn or stop at, and only regular
// files read at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_pcx.h"
#include "support/screen.h"

// A picture whose pixel bytes a text-mode read would change: 13 then 10
// would read as 10, and 26 would end the file. Each is a literal byte of the
// run-length code (below 192), so the file holds them as they are.
TEST(Pictures, ReadAsRawBytes) {
    openscreen();
    enterscratchdir();
    const std::vector<uint8_t> image = {13, 10, 26, 13, 10, 26, 1, 13, 13, 10, 26, 26, 0, 10, 13, 26};
    writepcx("raw.pcx", 4, 4, image, spreadpalette());
    gs set;
    ASSERT_EQ(readpcx("data/raw.pcx", &set), PCX_OK);
    ASSERT_EQ(set.xsize, 4);
    ASSERT_EQ(set.ysize, 4);
    EXPECT_EQ(std::vector<uint8_t>(set.image, set.image + 16), image);
    // The palette is the file's last 768 bytes, found from its true end.
    EXPECT_EQ(set.palette[13], pixelof(spreadpalette()[13].r, spreadpalette()[13].g, spreadpalette()[13].b));
    freegs(&set);
}

// What a name in data/ may be besides a picture: each gets its own code and
// leaves the set empty.
TEST(Pictures, OnlyRegularFilesAreRead) {
    openscreen();
    enterscratchdir();
    std::filesystem::create_directory("data/folder.pcx");
    struct {
        const char *what;
        const char *name;
        int code;
    } const cases[] = {
        {"missing file", "data/none.pcx", PCX_NOFILE},
        {"folder", "data/folder.pcx", PCX_NOTAFILE},
        {"the null device", "NUL", PCX_NOTAFILE},
    };
    for (const auto &c : cases) {
        gs set;
        set.image = nullptr;
        EXPECT_EQ(readpcx(c.name, &set), c.code) << c.what;
        EXPECT_EQ(set.image, nullptr) << c.what;
        EXPECT_EQ(set.xsize, 0) << c.what;
    }
}
