// pcx_test.cpp -- the PCX loader: pictures written by other programs, hand-made
// files for every refusal and every quirk of the run-length code, files cut
// short anywhere, and the graphics set's life (freegs).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "support/pcxfile.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace {

class Pcx : public ::testing::Test {
protected:
    void SetUp() override { openscreen(); }
};

int load(const bytes &file, gs *set) {
    std::string path = scratchpath("picture.pcx");
    writefile(path, file);
    return readpcx(path.c_str(), set);
}

// A record that looks as if it held something, to see that a load clears it.
void soil(gs *set) {
    static uint8_t stale[4];
    for (uint32_t &entry : set->palette) entry = 0x1234;
    set->image = stale;
    set->xsize = 2;
    set->ysize = 2;
}

void expectempty(const gs &set, const std::string &what) {
    EXPECT_EQ(set.image, nullptr) << what;
    EXPECT_EQ(set.xsize, 0) << what;
    EXPECT_EQ(set.ysize, 0) << what;
    int coloured = 0;
    for (uint32_t entry : set.palette) coloured += entry != 0;
    EXPECT_EQ(coloured, 0) << what << ": palette entries left non-zero";
}

rgb shown(const gs &set, int x, int y) {
    return colourof(static_cast<uint16_t>(set.palette[set.image[y * set.xsize + x]]));
}

rgb mapped(int r, int g, int b) { return colourof(pixelof(r, g, b)); }

// Entry k is red k, green 255 - k, blue 3k: every entry a different colour.
bytes testpalette() {
    bytes p;
    for (int k = 0; k < 256; k++) {
        p.push_back(static_cast<uint8_t>(k));
        p.push_back(static_cast<uint8_t>(255 - k));
        p.push_back(static_cast<uint8_t>(3 * k));
    }
    return p;
}

pcxhead head8(int w, int h, int bytesperline) {
    pcxhead head;
    head.xmax = w - 1;
    head.ymax = h - 1;
    head.bytesperline = bytesperline;
    return head;
}

pcxhead head1(int w, int h, int planes, int bytesperline) {
    pcxhead head = head8(w, h, bytesperline);
    head.bits = 1;
    head.planes = planes;
    return head;
}

bytes join(bytes a, const bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string picture(const gs &set) {
    std::string s;
    for (int y = 0; y < set.ysize; y++) {
        for (int x = 0; x < set.xsize; x++) s += " " + std::to_string(set.image[y * set.xsize + x]);
        s += " /";
    }
    return s;
}

// ---- refusals ----

TEST_F(Pcx, MissingFileIsOne) {
    gs set;
    soil(&set);
    EXPECT_EQ(readpcx(scratchpath("no-such-picture.pcx").c_str(), &set), 1);
    expectempty(set, "missing file");
}

int opendescriptors();

// Names in data/ that are not regular files. Without care a FIFO holds the
// game in open until a writer comes, and /dev/zero reads without end; each is
// refused at once, the set empty and nothing left open. A socket cannot be
// opened at all.
TEST_F(Pcx, OnlyRegularFilesAreRead) {
    std::string fifo = scratchpath("fifo.pcx"), socketname = scratchpath("socket.pcx");
    std::string dir = scratchpath("folder.pcx"), zero = scratchpath("zero.pcx"), tofifo = scratchpath("tofifo.pcx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(symlink(fifo.c_str(), tofifo.c_str()), 0);
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketname.size(), sizeof address.sun_path);
    socketname.copy(address.sun_path, socketname.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    struct {
        const char *what;
        std::string path;
        int code;
    } const cases[] = {
        {"FIFO", fifo, 10},
        {"link to a FIFO", tofifo, 10},
        {"directory", dir, 10},
        {"link to /dev/zero", zero, 10},
        {"/dev/null", "/dev/null", 10},
        {"socket", socketname, 1},
    };
    int before = opendescriptors();
    alarm(10);  // a load that waits ends the test now, not at the suite's timeout
    for (const auto &c : cases) {
        gs set;
        soil(&set);
        EXPECT_EQ(readpcx(c.path.c_str(), &set), c.code) << c.what;
        expectempty(set, c.what);
        EXPECT_EQ(opendescriptors(), before) << c.what << " left open";
    }
    alarm(0);
    // A regular file still loads after them.
    gs set;
    ASSERT_EQ(load(pcx8file(2, 1, 2, {1, 2}, testpalette()), &set), 0);
    freegs(&set);
    close(listener);
}

TEST_F(Pcx, RefusedHeaders) {
    struct {
        const char *what;
        void (*change)(pcxhead &);
        int want;
    } const cases[] = {
        {"manufacturer 11", [](pcxhead &h) { h.manufacturer = 11; }, 2},
        {"manufacturer 0", [](pcxhead &h) { h.manufacturer = 0; }, 2},
        {"version 3", [](pcxhead &h) { h.version = 3; }, 3},
        {"version 0", [](pcxhead &h) { h.version = 0; }, 3},
        {"encoding 0", [](pcxhead &h) { h.encoding = 0; }, 4},
        {"encoding 2", [](pcxhead &h) { h.encoding = 2; }, 4},
        {"4 bits per pixel", [](pcxhead &h) { h.bits = 4; }, 5},
        {"2 bits per pixel", [](pcxhead &h) { h.bits = 2; }, 5},
        {"8 bits, 3 planes", [](pcxhead &h) { h.planes = 3; }, 6},
        {"8 bits, 0 planes", [](pcxhead &h) { h.planes = 0; }, 6},
        {"8 bits, 255 planes", [](pcxhead &h) { h.planes = 255; }, 6},
        {"xmax below xmin", [](pcxhead &h) { h.xmin = 5, h.xmax = 4; }, 9},
        {"ymax below ymin", [](pcxhead &h) { h.ymin = 1, h.ymax = 0; }, 9},
        {"xmin 65535, xmax 0", [](pcxhead &h) { h.xmin = 65535, h.xmax = 0; }, 9},
        {"8 bits, width above bytes per line", [](pcxhead &h) { h.xmax = 4, h.bytesperline = 4; }, 9},
        {"8 bits, bytes per line 0", [](pcxhead &h) { h.bytesperline = 0; }, 9},
        {"1 bit, width above 8 x bytes per line",
         [](pcxhead &h) { h.bits = 1, h.xmax = 16, h.bytesperline = 2; }, 9},
        {"1 bit, bytes per line 0", [](pcxhead &h) { h.bits = 1, h.bytesperline = 0; }, 9},
        // 65536 x 65536 is 2^32 pixels: 0 in 32-bit arithmetic.
        {"1 bit, 65536 x 65536",
         [](pcxhead &h) { h.bits = 1, h.xmax = 65535, h.ymax = 65535, h.bytesperline = 8192; }, 9},
        {"8 bits, 65535 x 65536",
         [](pcxhead &h) { h.xmax = 65534, h.ymax = 65535, h.bytesperline = 65535; }, 9},
        {"8 bits, 8192 x 8193, one row above 64 Mi pixels",
         [](pcxhead &h) { h.xmax = 8191, h.ymax = 8192, h.bytesperline = 8192; }, 9},
        {"1 bit, 255 planes of 65535 bytes",
         [](pcxhead &h) { h.bits = 1, h.planes = 255, h.bytesperline = 65535; }, 9},
        {"1 bit, 65536 rows of 16 planes of 1024 bytes",
         [](pcxhead &h) { h.bits = 1, h.planes = 16, h.bytesperline = 1024, h.ymax = 65535; }, 9},
    };
    for (auto c : cases) {
        pcxhead head = head8(4, 2, 4);
        c.change(head);
        // A picture's worth of scan lines and a palette follow, so that only
        // the header decides.
        bytes file = join(pcxheader(head), bytes(64, 7));
        file.push_back(12);
        file = join(file, testpalette());
        gs set;
        soil(&set);
        EXPECT_EQ(load(file, &set), c.want) << c.what;
        expectempty(set, c.what);
    }
}

TEST_F(Pcx, EmptyFileIsTwo) {
    gs set;
    soil(&set);
    EXPECT_EQ(load({}, &set), 2);
    expectempty(set, "empty file");
}

// ---- the run-length code, 8 bits per pixel ----

TEST_F(Pcx, RunLengthCode) {
    struct {
        const char *what;
        int w, h, bytesperline;
        bytes lines;
        bytes want;
    } const cases[] = {
        {"literals", 4, 1, 4, {1, 2, 3, 191}, {1, 2, 3, 191}},
        {"run of 0 takes its value and writes nothing", 4, 1, 4, {0xC0, 7, 1, 2, 3, 4}, {1, 2, 3, 4}},
        {"runs of 1 carry values 192 and up", 4, 1, 4, {0xC1, 200, 0xC1, 192, 0xC1, 255, 5}, {200, 192, 255, 5}},
        {"a run fills a line", 4, 1, 4, {0xC4, 9}, {9, 9, 9, 9}},
        {"a run of 63", 63, 1, 63, {0xFF, 3}, bytes(63, 3)},
        {"a run is cut at the line's end", 4, 2, 4, {0xC6, 9, 1, 2, 3, 4}, {9, 9, 9, 9, 1, 2, 3, 4}},
        {"a run of 63 is cut at the line's end", 3, 2, 3, {0xFF, 9, 0xC1, 8, 0xC2, 7}, {9, 9, 9, 8, 7, 7}},
        {"bytes per line above the width: the padding is dropped", 3, 2, 4, {1, 2, 3, 99, 4, 5, 6, 99},
         {1, 2, 3, 4, 5, 6}},
        {"a run into the padding is cut at the line, not the width", 3, 2, 4, {1, 2, 0xC3, 8, 4, 5, 6, 7},
         {1, 2, 8, 4, 5, 6}},
        {"odd bytes per line", 5, 2, 5, {1, 2, 3, 4, 5, 0xC5, 6}, {1, 2, 3, 4, 5, 6, 6, 6, 6, 6}},
        {"cut short inside the lines: 255 from there on", 4, 2, 4, {1, 2, 3}, {1, 2, 3, 255, 255, 255, 255, 255}},
        {"cut short after a run's code byte", 4, 1, 4, {5, 0xC2}, {5, 255, 255, 255}},
        {"cut short with no scan lines", 2, 2, 2, {}, {255, 255, 255, 255}},
    };
    for (const auto &c : cases) {
        // No palette after the lines: an early end must read as 255s, and a
        // complete picture must not read past its lines.
        bytes file = join(pcxheader(head8(c.w, c.h, c.bytesperline)), c.lines);
        gs set;
        ASSERT_EQ(load(file, &set), 0) << c.what;
        EXPECT_EQ(set.xsize, c.w) << c.what;
        EXPECT_EQ(set.ysize, c.h) << c.what;
        EXPECT_EQ(bytes(set.image, set.image + c.w * c.h), c.want) << c.what << ":" << picture(set);
        freegs(&set);
    }
}

TEST_F(Pcx, WindowNeedNotStartAtZero) {
    pcxhead head = head8(3, 2, 3);
    head.xmin = 100, head.xmax = 102, head.ymin = 7, head.ymax = 8;
    gs set;
    ASSERT_EQ(load(join(pcxheader(head), {1, 2, 3, 4, 5, 6}), &set), 0);
    EXPECT_EQ(set.xsize, 3);
    EXPECT_EQ(set.ysize, 2);
    EXPECT_EQ(bytes(set.image, set.image + 6), (bytes{1, 2, 3, 4, 5, 6}));
    freegs(&set);
}

// ---- the 8-bit palette ----

TEST_F(Pcx, PaletteIsTheLastBytes) {
    struct {
        const char *what;
        bytes between;  // what lies between the scan lines and the 768 colours
    } const cases[] = {
        {"marker 12", {12}},
        {"no marker", {}},
        {"marker 0", {0}},
        {"five stray bytes", {12, 1, 2, 3, 4}},
    };
    bytes pal = testpalette();
    for (const auto &c : cases) {
        bytes file = join(join(pcxheader(head8(2, 1, 2)), {0xC1, 200, 17}), c.between);
        file = join(file, pal);
        gs set;
        ASSERT_EQ(load(file, &set), 0) << c.what;
        EXPECT_EQ(bytes(set.image, set.image + 2), (bytes{200, 17})) << c.what;
        for (int k = 0; k < 256; k++)
            ASSERT_EQ(colourof(static_cast<uint16_t>(set.palette[k])), mapped(pal[3 * k], pal[3 * k + 1], pal[3 * k + 2]))
                << c.what << ", entry " << k;
        freegs(&set);
    }
}

TEST_F(Pcx, PaletteOfAFileCutShort) {
    // Cut inside the palette, the last 768 bytes are what the file still
    // has: the tail of the scan lines and the palette's beginning.
    bytes pal = testpalette();
    bytes indexes;
    for (int i = 0; i < 40 * 30; i++) indexes.push_back(static_cast<uint8_t>(i * 7 % 191));  // no runs
    bytes whole = pcx8file(40, 30, 40, indexes, pal);
    bytes cut(whole.begin(), whole.end() - 300);
    ASSERT_GT(cut.size(), 128u + 1200u);
    gs set;
    ASSERT_EQ(load(cut, &set), 0);
    size_t from = cut.size() - 768;
    for (int k = 0; k < 256; k++) {
        size_t at = from + 3 * static_cast<size_t>(k);
        ASSERT_EQ(colourof(static_cast<uint16_t>(set.palette[k])), mapped(cut[at], cut[at + 1], cut[at + 2]))
            << "entry " << k;
    }
    freegs(&set);

    // A file shorter than 768 bytes has no colours to give: every one is white.
    bytes tiny = pcx8file(2, 2, 2, {1, 2, 3, 4}, bytes(100, 0));
    ASSERT_LT(tiny.size(), 768u);
    ASSERT_EQ(load(tiny, &set), 0);
    EXPECT_EQ(bytes(set.image, set.image + 4), (bytes{1, 2, 3, 4}));
    for (int k = 0; k < 256; k++)
        ASSERT_EQ(colourof(static_cast<uint16_t>(set.palette[k])), mapped(255, 255, 255)) << "entry " << k;
    freegs(&set);
}

// ---- 1 bit per pixel ----

TEST_F(Pcx, OneBitPlanes) {
    uint8_t colours[48];
    for (int i = 0; i < 48; i++) colours[i] = static_cast<uint8_t>(i * 5 + 3);
    struct {
        const char *what;
        int w, h, planes;
    } const cases[] = {
        {"one plane", 13, 3, 1},
        {"one plane, a whole word wide", 16, 2, 1},
        {"two planes", 9, 2, 2},
        {"four planes", 9, 4, 4},
        {"four planes, wider than one read", 70, 40, 4},
        {"eight planes", 11, 3, 8},
    };
    for (auto c : cases) {
        bytes indexes;
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) indexes.push_back(static_cast<uint8_t>((x * 7 + y * 3) % (1 << c.planes)));
        gs set;
        ASSERT_EQ(load(pcx1file(c.w, c.h, c.planes, indexes, colours), &set), 0) << c.what;
        ASSERT_EQ(set.xsize, c.w) << c.what;
        ASSERT_EQ(set.ysize, c.h) << c.what;
        EXPECT_EQ(bytes(set.image, set.image + c.w * c.h), indexes) << c.what;
        for (int k = 0; k < 16; k++)
            EXPECT_EQ(colourof(static_cast<uint16_t>(set.palette[k])),
                      mapped(colours[3 * k], colours[3 * k + 1], colours[3 * k + 2]))
                << c.what << ", entry " << k;
        for (int k = 16; k < 256; k++) EXPECT_EQ(set.palette[k], 0u) << c.what << ", entry " << k;
        freegs(&set);
    }
}

TEST_F(Pcx, OneBitOddFiles) {
    struct {
        const char *what;
        int w, h, planes, bytesperline;
        bytes lines;
        bytes want;
    } const cases[] = {
        {"odd bytes per line", 8, 2, 1, 1, {0xC1, 0xF0, 0x0F}, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"bits beyond the width are dropped", 3, 1, 2, 1, {0xC1, 0xFF, 0x40}, {1, 3, 1}},
        {"the ninth plane sets no bit", 8, 1, 9, 1, {0xC8, 0x00, 0xC1, 0xFF}, bytes(8, 0)},
        {"nine planes all set give 255", 8, 1, 9, 1, {0xC9, 0xFF}, bytes(8, 255)},
        {"no planes: every index 0", 8, 2, 0, 1, {}, bytes(16, 0)},
        {"255 planes, the file cut short", 8, 1, 255, 4112, {}, bytes(8, 255)},
        {"four planes cut short: the missing bits set", 8, 2, 4, 2, {0xC8, 0x00}, join(bytes(8, 0), bytes(8, 15))},
        {"a run cut at the end of all planes", 8, 2, 2, 1, {0xC5, 0xFF, 0x00, 0x00},
         join(bytes(8, 3), bytes(8, 0))},
    };
    for (const auto &c : cases) {
        gs set;
        ASSERT_EQ(load(join(pcxheader(head1(c.w, c.h, c.planes, c.bytesperline)), c.lines), &set), 0) << c.what;
        EXPECT_EQ(bytes(set.image, set.image + c.w * c.h), c.want) << c.what << ":" << picture(set);
        freegs(&set);
    }
}

// ---- sizes ----

TEST_F(Pcx, LargePicturesLoadWhole) {
    // A wallpaper of 1920 x 1080, far wider than the screen.
    int w = 1920, h = 1080;
    bytes indexes(static_cast<size_t>(w * h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) indexes[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>((x / 7 + y * 3) & 255);
    gs set;
    ASSERT_EQ(load(pcx8file(w, h, w, indexes, testpalette()), &set), 0);
    ASSERT_EQ(set.xsize, w);
    ASSERT_EQ(set.ysize, h);
    EXPECT_TRUE(bytes(set.image, set.image + w * h) == indexes);
    freegs(&set);

    // The largest picture taken, 64 Mi pixels; with no scan lines every one is 255.
    ASSERT_EQ(load(pcxheader(head8(8192, 8192, 8192)), &set), 0);
    ASSERT_EQ(set.xsize, 8192);
    ASSERT_EQ(set.ysize, 8192);
    size_t odd = 0;
    for (size_t i = 0; i < size_t{8192} * 8192; i++) odd += set.image[i] != 255;
    EXPECT_EQ(odd, 0u);
    freegs(&set);
}

// ---- files cut anywhere ----

// The colours a load of file must give: an 8-bit file's last 768 bytes, or
// white when it is shorter; a 1-bit file's header colours, 255 where the
// header is cut short, and 0 from entry 16 on.
void expectpalette(const gs &set, const bytes &file, const std::string &what) {
    for (int k = 0; k < 256; k++) {
        rgb want{0, 0, 0};
        size_t at = file[3] == 8 ? file.size() - 768 + 3 * static_cast<size_t>(k) : 16 + 3 * static_cast<size_t>(k);
        auto component = [&](size_t i) { return i < file.size() ? int(file[i]) : 255; };
        if (file[3] == 8 && file.size() < 768) want = {255, 255, 255};
        else if (file[3] == 8 || k < 16) want = {component(at), component(at + 1), component(at + 2)};
        if (file[3] == 1 && k >= 16) {
            ASSERT_EQ(set.palette[k], 0u) << what << ", entry " << k;
            continue;
        }
        ASSERT_EQ(colourof(static_cast<uint16_t>(set.palette[k])), mapped(want.r, want.g, want.b))
            << what << ", entry " << k;
    }
}

// Loads every prefix of file. Each must fail with an empty set, or load with
// every pixel either what the whole file gives or, from where the file ends
// on, what 255s give (check says which), and every palette entry set.
void sweepprefixes(const bytes &file, const gs &whole,
                   bool (*check)(uint8_t got, uint8_t want, bool cut)) {
    for (size_t n = 0; n <= file.size(); n++) {
        std::string what = "prefix of " + std::to_string(n) + " bytes";
        gs set;
        soil(&set);
        int code = load(bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(n)), &set);
        if (code != 0) {
            EXPECT_TRUE((code >= 2 && code <= 6) || code == 9) << what << ": code " << code;
            expectempty(set, what);
            continue;
        }
        ASSERT_NE(set.image, nullptr) << what;
        ASSERT_GE(set.xsize, 1) << what;
        ASSERT_GE(set.ysize, 1) << what;
        expectpalette(set, bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(n)), what);
        if (n < 128) {
            // A header cut short reads as 255s: the picture is made of them too.
            size_t odd = 0, all = static_cast<size_t>(set.xsize) * static_cast<size_t>(set.ysize);
            for (size_t i = 0; i < all; i++) odd += !check(set.image[i], 0, true);
            EXPECT_EQ(odd, 0u) << what;
        } else {
            ASSERT_EQ(set.xsize, whole.xsize) << what;
            ASSERT_EQ(set.ysize, whole.ysize) << what;
            bool cut = false;
            for (int i = 0; i < set.xsize * set.ysize; i++) {
                uint8_t got = set.image[i], want = whole.image[i];
                if (got != want) cut = true;  // the file's end has been reached
                ASSERT_TRUE(check(got, want, cut)) << what << ", pixel " << i << ": " << int(got) << " for "
                                                   << int(want);
            }
        }
        freegs(&set);
    }
}

TEST_F(Pcx, EveryPrefixOfAnEightBitFile) {
    bytes indexes;
    for (int i = 0; i < 5 * 4; i++) indexes.push_back(static_cast<uint8_t>(i < 8 ? 3 : i * 11 % 250));
    bytes file = pcx8file(5, 4, 6, indexes, testpalette());
    gs whole;
    ASSERT_EQ(load(file, &whole), 0);
    // The whole file's pixels hold no 255; a cut file's are the whole file's
    // up to where it ends and 255 from there on.
    sweepprefixes(file, whole, [](uint8_t got, uint8_t want, bool cut) { return cut ? got == 255 : got == want; });
    freegs(&whole);
}

TEST_F(Pcx, EveryPrefixOfAFourPlaneFile) {
    uint8_t colours[48];
    for (int i = 0; i < 48; i++) colours[i] = static_cast<uint8_t>(i * 3);
    bytes indexes;
    for (int i = 0; i < 9 * 3; i++) indexes.push_back(static_cast<uint8_t>(i % 16 == 15 ? 4 : i % 16));
    bytes file = pcx1file(9, 3, 4, indexes, colours);
    gs whole;
    ASSERT_EQ(load(file, &whole), 0);
    // Where the file has ended, some planes of a pixel may still come from
    // it: every bit it had stays, the missing ones are set.
    sweepprefixes(file, whole, [](uint8_t got, uint8_t want, bool cut) {
        return cut ? got < 16 && (got & want) == want : got == want;
    });
    freegs(&whole);
}

// ---- the set's life ----

TEST_F(Pcx, FreeTwice) {
    gs set;
    ASSERT_EQ(load(pcx8file(2, 2, 2, {1, 2, 3, 4}, testpalette()), &set), 0);
    uint32_t entry = set.palette[3];
    freegs(&set);
    EXPECT_EQ(set.image, nullptr);
    freegs(&set);
    EXPECT_EQ(set.image, nullptr);
    // The palette and the sizes stay.
    EXPECT_EQ(set.palette[3], entry);
    EXPECT_EQ(set.xsize, 2);
    EXPECT_EQ(set.ysize, 2);
}

TEST_F(Pcx, NothingOfOneFileReachesTheNext) {
    // The reader's buffer is shared: a refused file must not leave bytes for
    // the next load to take.
    bytes a = pcx8file(3, 1, 3, {1, 2, 3}, testpalette());
    bytes b = pcx8file(3, 1, 3, {7, 8, 9}, testpalette());
    gs set;
    pcxhead bad = head8(3, 1, 2);  // width above bytes per line
    ASSERT_EQ(load(join(pcxheader(bad), bytes(900, 1)), &set), 9);
    for (const bytes *f : {&a, &b}) {
        ASSERT_EQ(load(*f, &set), 0);
        EXPECT_EQ(bytes(set.image, set.image + 3), bytes(f->begin() + 128, f->begin() + 131));
        freegs(&set);
    }
}

int opendescriptors() {
    std::filesystem::directory_iterator fds("/proc/self/fd");
    return static_cast<int>(std::distance(begin(fds), end(fds)));
}

TEST_F(Pcx, EveryLoadClosesItsFile) {
    pcxhead version3 = head8(2, 1, 2), planes3 = head8(2, 1, 2), narrow = head8(2, 1, 1);
    version3.version = 3;
    planes3.planes = 3;
    const bytes files[] = {
        {},
        {11},
        pcxheader(version3),
        pcxheader(planes3),
        pcxheader(narrow),
        pcx8file(2, 1, 2, {1, 2}, testpalette()),
        pcxheader(head8(2, 1, 2)),
    };
    gs set;
    readpcx(scratchpath("missing.pcx").c_str(), &set);
    int before = opendescriptors();
    for (int round = 0; round < 3; round++)
        for (const bytes &f : files) {
            load(f, &set);
            freegs(&set);
        }
    readpcx(scratchpath("missing.pcx").c_str(), &set);
    EXPECT_EQ(opendescriptors(), before);
}

// ---- pictures from other programs ----

bool have(const char *tool) { return system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0; }

struct sourcepicture {
    int w, h;
    std::vector<rgb> pixels;
};

// Writes the picture as PPM, PGM (when grey) or PBM (when black and white).
void writenetpbm(const std::string &path, const sourcepicture &p, char kind) {
    bytes out;
    std::string head = std::string("P") + kind + " " + std::to_string(p.w) + " " + std::to_string(p.h) +
                       (kind == '4' ? "\n" : " 255\n");
    out.insert(out.end(), head.begin(), head.end());
    if (kind == '4') {
        for (int y = 0; y < p.h; y++) {
            bytes row(static_cast<size_t>((p.w + 7) / 8), 0);
            for (int x = 0; x < p.w; x++)
                if (p.pixels[static_cast<size_t>(y * p.w + x)].r == 0) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    for (const rgb &c : p.pixels) {
        if (kind == '6') out.insert(out.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
        if (kind == '5') out.push_back(uint8_t(c.r));
    }
    writefile(path, out);
}

sourcepicture colours(int w, int h) {
    sourcepicture p{w, h, {}};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) p.pixels.push_back({x * 40 & 255, y * 60 & 255, (x + y) * 20 & 255});
    return p;
}

sourcepicture greys() {  // 16 x 16, every grey once: indexes up to 255 are needed
    sourcepicture p{16, 16, {}};
    for (int k = 0; k < 256; k++) p.pixels.push_back({k, k, k});
    return p;
}

sourcepicture manycolours() {  // 16 x 16, 256 colours that are not grey
    sourcepicture p{16, 16, {}};
    for (int k = 0; k < 256; k++) p.pixels.push_back({k, 255 - k, k * 7 & 255});
    return p;
}

sourcepicture blackwhite() {
    sourcepicture p{11, 3, {}};
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 11; x++) p.pixels.push_back((x * y + x) % 3 ? rgb{255, 255, 255} : rgb{0, 0, 0});
    return p;
}

sourcepicture twelvecolours() {
    sourcepicture p{9, 4, {}};
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 9; x++) p.pixels.push_back({(x + y) % 4 * 80, x * y % 4 * 80, x % 2 * 255});
    return p;
}

struct conversion {
    const char *what;
    const char *tool;     // the program that must be there
    const char *command;  // %s the source, %s the picture
    sourcepicture (*source)();
    char kind;         // netpbm kind of the source: '6' colour, '5' grey, '4' black and white
    int bits, planes;  // what the program is known to write
    int want;
};

const conversion conversions[] = {
        {"netpbm, 8 bits, odd width", "ppmtopcx", "ppmtopcx -8bit %s > %s", [] { return colours(7, 5); }, '6', 8, 1, 0},
        {"netpbm, 8 bits, even width", "ppmtopcx", "ppmtopcx -8bit %s > %s", [] { return colours(8, 5); }, '6', 8, 1,
         0},
        {"netpbm, 256 greys", "ppmtopcx", "ppmtopcx %s > %s", greys, '5', 8, 1, 0},
        {"netpbm, 1 bit, one plane", "ppmtopcx", "ppmtopcx %s > %s", blackwhite, '4', 1, 1, 0},
        {"netpbm, 1 bit, four planes", "ppmtopcx", "ppmtopcx %s > %s", twelvecolours, '6', 1, 4, 0},
        {"netpbm, 24 bits", "ppmtopcx", "ppmtopcx -24bit %s > %s", [] { return colours(7, 5); }, '6', 8, 3, 6},
        {"ImageMagick, 8 bits, odd width", "convert", "convert %s -type Palette PCX:%s", [] { return colours(7, 5); },
         '6', 8, 1, 0},
        {"ImageMagick, 8 bits, even width", "convert", "convert %s -type Palette PCX:%s",
         [] { return colours(12, 3); }, '6', 8, 1, 0},
        {"ImageMagick, 256 colours", "convert", "convert %s -type Palette PCX:%s", manycolours, '6', 8, 1, 0},
        {"ImageMagick, 24 bits", "convert", "convert %s PCX:%s", [] { return colours(7, 5); }, '6', 8, 3, 6},
};

// Has tool write each source picture of its rows of the table, and compares
// what readpcx makes of the file, colour for colour, with the source.
void convertwith(const std::string &tool) {
    for (const auto &c : conversions) {
        if (c.tool != tool) continue;
        sourcepicture src = c.source();
        std::string in = scratchpath(std::string("source.p") + (c.kind == '6' ? "pm" : c.kind == '5' ? "gm" : "bm"));
        std::string out = scratchpath("converted.pcx");
        writenetpbm(in, src, c.kind);
        char command[512];
        snprintf(command, sizeof command, c.command, in.c_str(), out.c_str());
        ASSERT_EQ(system((std::string(command) + " 2>/dev/null").c_str()), 0) << c.what << ": " << command;

        // The file is of the kind this case is about.
        FILE *f = fopen(out.c_str(), "rb");
        ASSERT_NE(f, nullptr) << c.what;
        uint8_t head[128] = {};
        ASSERT_EQ(fread(head, 1, 128, f), 128u) << c.what;
        fclose(f);
        ASSERT_EQ(head[3], c.bits) << c.what;
        ASSERT_EQ(head[65], c.planes) << c.what;

        gs set;
        soil(&set);
        ASSERT_EQ(readpcx(out.c_str(), &set), c.want) << c.what;
        if (c.want != 0) {
            expectempty(set, c.what);
            continue;
        }
        ASSERT_EQ(set.xsize, src.w) << c.what;
        ASSERT_EQ(set.ysize, src.h) << c.what;
        int highest = 0;
        for (int y = 0; y < src.h; y++)
            for (int x = 0; x < src.w; x++) {
                const rgb &s = src.pixels[static_cast<size_t>(y * src.w + x)];
                EXPECT_EQ(shown(set, x, y), mapped(s.r, s.g, s.b)) << c.what << " at " << x << ", " << y;
                highest = std::max(highest, int(set.image[y * src.w + x]));
            }
        if (src.pixels.size() == 256) {
            EXPECT_GE(highest, 192) << c.what << ": indexes from 192 on unused";
        }
        freegs(&set);
    }
}

TEST_F(Pcx, PicturesFromNetpbm) {
    if (!have("ppmtopcx")) GTEST_SKIP() << "netpbm's ppmtopcx is not installed";
    convertwith("ppmtopcx");
}

TEST_F(Pcx, PicturesFromImageMagick) {
    if (!have("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    convertwith("convert");
}

}  // namespace
