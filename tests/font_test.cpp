// font_test.cpp -- the glyph table's metrics, the glyph block, and text drawn
// on the dummy screen and on a padded screen of the test's own.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "font/font.h"
#include "support/paddedscreen.h"
#include "support/screen.h"

namespace {

const uint8_t *glyph(int c) { return fontdata + GLYPHH * (c - 32); }

// The glyph of character 32..127 as #/. art, one line per row, for failure messages.
std::string art(int c) {
    std::string s;
    for (int row = 0; row < GLYPHH; row++) {
        s += "\n    ";
        for (int col = 0; col < GLYPHW; col++) s += (glyph(c)[row] >> col & 1) ? '#' : '.';
    }
    return s;
}

std::string named(int c) {
    std::ostringstream s;
    s << "character " << c;
    if (c > 32 && c < 127) s << " '" << static_cast<char>(c) << "'";
    return s.str();
}

int toprow(int c) {
    for (int row = 0; row < GLYPHH; row++)
        if (glyph(c)[row]) return row;
    return -1;
}

int bottomrow(int c) {
    for (int row = GLYPHH - 1; row >= 0; row--)
        if (glyph(c)[row]) return row;
    return -1;
}

}  // namespace

// ---- the glyph table ----

TEST(FontTable, EveryGlyphKeepsItsCell) {
    for (int c = 32; c < 127; c++) {
        const uint8_t *g = glyph(c);
        bool ok = g[0] == 0 && g[GLYPHH - 1] == 0;
        for (int row = 0; row < GLYPHH; row++) ok = ok && (g[row] & ~0x1F) == 0;
        EXPECT_TRUE(ok) << named(c) << " inks row 0, row 12 or column 5:" << art(c);
        if (c > 32) { EXPECT_NE(toprow(c), -1) << named(c) << " is blank"; }
    }
    EXPECT_EQ(toprow(32), -1) << "the space:" << art(32);
    for (int row = 0; row < GLYPHH; row++) EXPECT_EQ(glyph(127)[row], 0x3F) << "character 127, row " << row << art(127);
}

TEST(FontTable, LettersDigitsAndMarksStandOnTheirRows) {
    // top -1: the first inked row is the design's own (the dots of i and j).
    struct { const char *chars; int top, bottom; } const cases[] = {
        {"ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789", 1, 9},
        {"Q", 1, 10},
        {"bdfhklt", 1, 9},
        {"acemnorsuvwxz", 4, 9},
        {"gpqy", 4, 11},
        {"i", -1, 9},
        {"j", -1, 11},
        {"_", 10, 10},
        {".,:;", -1, 10},
    };
    for (auto k : cases) {
        for (const char *p = k.chars; *p; p++) {
            int c = *p;
            if (k.top >= 0) { EXPECT_EQ(toprow(c), k.top) << named(c) << art(c); }
            EXPECT_EQ(bottomrow(c), k.bottom) << named(c) << art(c);
        }
    }
}

TEST(FontTable, NoTwoCharactersLookAlike) {
    for (int a = 32; a < 128; a++)
        for (int b = a + 1; b < 128; b++)
            EXPECT_NE(std::string(reinterpret_cast<const char *>(glyph(a)), GLYPHH),
                      std::string(reinterpret_cast<const char *>(glyph(b)), GLYPHH))
                << named(a) << " and " << named(b) << " share the glyph" << art(a);
}

TEST(FontTable, ExampleGlyphs) {
    struct { int c; uint8_t rows[GLYPHH]; } const cases[] = {
        {'A', {0x00, 0x04, 0x0A, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0x00, 0x00, 0x00}},
        {'g', {0x00, 0x00, 0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x11, 0x0E, 0x00}},
    };
    for (auto &k : cases)
        for (int row = 0; row < GLYPHH; row++)
            EXPECT_EQ(glyph(k.c)[row], k.rows[row]) << named(k.c) << ", row " << row << art(k.c);
}

// ---- drawing ----

namespace {

void fontup() {
    static bool built;
    openscreen();
    if (!built) initfont();
    built = true;
}

uint16_t white() { return pixelof(255, 255, 255); }
uint16_t black() { return pixelof(0, 0, 0); }

// A picture where neighbouring pixels differ, so a drawer that writes
// anything but ink shows up.
uint16_t background(int x, int y) {
    static std::vector<uint16_t> picture;
    if (picture.empty()) {
        picture.resize(static_cast<size_t>(vxsize) * vysize);
        for (int py = 0; py < vysize; py++)
            for (int px = 0; px < vxsize; px++)
                picture[static_cast<size_t>(py) * vxsize + px] = pixelof(px * 7 & 255, py * 5 & 255, (px + py) * 3 & 255);
    }
    return picture[static_cast<size_t>(y) * vxsize + x];
}

void paintbackground() {
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) pixelat(x, y) = background(x, y);
}

// What text drawn with its first cell at (x0, y0) leaves at screen pixel (x, y):
// the low seven bits choose the glyph, control codes are blank, the high bit
// draws in black, and a 0 ink pixel is transparent.
uint16_t expected(const std::string &text, int x0, int y0, int x, int y) {
    uint16_t under = background(x, y);
    long long dx = static_cast<long long>(x) - x0, dy = static_cast<long long>(y) - y0;
    if (dx < 0 || dy < 0 || dy >= GLYPHH || dx >= GLYPHW * static_cast<long long>(text.size())) return under;
    auto c = static_cast<uint8_t>(text[static_cast<size_t>(dx / GLYPHW)]);
    int low = c & 127;
    if (low < 32 || !(glyph(low)[dy] >> dx % GLYPHW & 1)) return under;
    uint16_t ink = c < 128 ? white() : black();
    return ink ? ink : under;
}

std::string printable(const std::string &text) {
    std::ostringstream s;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '\\') s << c;
        else s << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    }
    return s.str();
}

// Every screen pixel is what the text at (x0, y0) over the background makes it.
testing::AssertionResult drawnas(const std::string &text, int x0, int y0) {
    std::vector<uint16_t> want;
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) want.push_back(expected(text, x0, y0, x, y));
    std::string wrong = differences(want);
    if (wrong.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << printable(text) << "\" at (" << x0 << ", " << y0 << "): " << wrong;
}

std::string repeat(int n, char c) { return std::string(static_cast<size_t>(n), c); }

}  // namespace

TEST(Text, DrawnOverThePicture) {
    fontup();
    std::string everything;
    for (int c = 32; c < 128; c++) everything += static_cast<char>(c);
    struct { std::string text; int x, y; } const cases[] = {
        {"Click on a tile", 500, 320},
        {"Click on another tile", 500, 320},
        {everything, 0, 0},
        {everything.substr(0, 48), 200, 387},
        {"A B  C", 33, 101},                   // spaces advance and draw nothing
        {"A\nB\tC\x01" "D\x1f" "E", 7, 50},   // control codes are blank cells
        {"\x7f\x7f", 300, 200},
        {"a\xc1\xe7\xa0\x80z", 90, 140},       // the black set
    };
    for (int own = 0; own < 2; own++) {
        std::optional<paddedscreen> screen;
        if (own) screen.emplace(vxsize, vysize, 20, 20);
        for (auto &k : cases) {
            paintbackground();
            drawprintfxy(k.x, k.y, "%s", k.text.c_str());
            EXPECT_TRUE(drawnas(k.text, k.x, k.y)) << (own ? "on the padded screen" : "on the display");
            if (own) { EXPECT_EQ(screen->firstbadpad(), -1) << "\"" << printable(k.text) << "\""; }
        }
    }
}

TEST(Text, ConversionsDrawAsExpanded) {
    fontup();
    struct { const char *format; int value; const char *want; } const cases[] = {
        {"%d", 144, "144"},
        {"%d tiles left", 0, "0 tiles left"},
        {"Deal %05d", -42, "Deal -0042"},
        {"%c!", 'Q', "Q!"},
        {"[%x]", 255, "[ff]"},
        {"%%%d%%", 7, "%7%"},
    };
    for (auto k : cases) {
        paintbackground();
        drawprintfxy(40, 60, k.format, k.value);
        EXPECT_TRUE(drawnas(k.want, 40, 60)) << "format \"" << k.format << "\"";
    }
}

TEST(Text, BlankCellsLeaveTheScreenAlone) {
    fontup();
    // Black maps to 0 in a 16-bit format without alpha, and 0 is transparent,
    // so there the whole black set draws nothing.
    bool blackinvisible = black() == 0;
    std::vector<int> blanks = {32, 160};
    for (int c = 0; c < 32; c++) blanks.push_back(c), blanks.push_back(c + 128);
    if (blackinvisible)
        for (int c = 161; c < 256; c++) blanks.push_back(c);
    for (int c : blanks) {
        paintbackground();
        drawcharxy(320, 200, static_cast<uint8_t>(c));
        EXPECT_TRUE(drawnas("", 0, 0)) << "character " << c;
    }
    paintbackground();
    drawprintfxy(10, 10, "%s", "");
    EXPECT_TRUE(drawnas("", 0, 0)) << "the empty text";
}

TEST(Text, SolidBlockIsOneWhiteCell) {
    fontup();
    struct { int x, y; } const cases[] = {{0, 0}, {634, 387}, {321, 77}};
    for (auto k : cases) {
        paintbackground();
        drawcharxy(k.x, k.y, 127);
        std::vector<uint16_t> want;
        for (int y = 0; y < vysize; y++)
            for (int x = 0; x < vxsize; x++) {
                bool inside = x >= k.x && x < k.x + GLYPHW && y >= k.y && y < k.y + GLYPHH;
                want.push_back(inside ? white() : background(x, y));
            }
        EXPECT_EQ(differences(want), "") << "block at (" << k.x << ", " << k.y << ")";
    }
}

TEST(Text, EachCharacterAdvancesSixPixels) {
    fontup();
    // A text draws exactly as its characters do one by one, 6 pixels apart.
    const char *const cases[] = {"Click on a tile", "WMW", "i.i.i", "\x7f \x7f\n\x7f"};
    for (const char *text : cases) {
        paintbackground();
        drawprintfxy(13, 29, "%s", text);
        std::vector<uint16_t> whole = grabscreen();
        paintbackground();
        int x = 13;
        for (const char *p = text; *p; p++, x += GLYPHW) drawcharxy(x, 29, static_cast<uint8_t>(*p));
        EXPECT_EQ(differences(whole), "") << "\"" << printable(text) << "\"";
    }
}

TEST(Text, GlyphBlockHoldsBothSets) {
    fontup();
    for (int c = 0; c < 256; c++) {
        int low = c & 127;
        ASSERT_NE(fonts[c], nullptr) << "character " << c;
        for (int k = 0; k < GLYPHW * GLYPHH; k++) {
            bool ink = low >= 32 && (glyph(low)[k / GLYPHW] >> k % GLYPHW & 1);
            uint16_t want = ink ? (c < 128 ? white() : black()) : 0;
            EXPECT_EQ(fonts[c][k], want) << "character " << c << ", row " << k / GLYPHW << ", column " << k % GLYPHW;
        }
    }
}

TEST(Text, LongTextIsCutAt255Characters) {
    fontup();
    // Solid blocks ending on screen, so the cut is seen at the right end.
    int x0 = 600 - GLYPHW * 255;
    const int lengths[] = {1, 254, 255, 256, 300, 1000};
    for (int length : lengths) {
        std::string text = repeat(length, '\x7f');
        paintbackground();
        drawprintfxy(x0, 100, "%s", text.c_str());
        EXPECT_TRUE(drawnas(text.substr(0, 255), x0, 100)) << length << " characters";
    }
    // The cut applies to the text as formatted, not to the format.
    paintbackground();
    drawprintfxy(x0, 100, "%0300d", 7);
    EXPECT_TRUE(drawnas(repeat(255, '0'), x0, 100)) << "%0300d";
}

TEST(Text, ClippedToTheScreen) {
    fontup();
    // Padding after every row and guard rows above and below the screen.
    paddedscreen screen(vxsize, vysize, 20, 20);
    struct { const char *text; int x, y; } const cases[] = {
        {"\x7f" "AB", -3, 10},       // partly off the left edge
        {"\x7f" "AB", -14, 10},      // first cells wholly off the left
        {"Wxyz", -24, 10},           // wholly off the left
        {"\x7fgq", 10, -5},          // through the top edge
        {"\x7fgq", 10, -12},
        {"\x7fgq", 10, -13},
        {"\x7fgq", 10, -400},
        {"\x7f\x7fgy", 630, 30},     // through the right edge
        {"\x7fgy", 640, 30},
        {"\x7fgy", 5000, 30},
        {"\x7fgy", 100, 395},        // through the bottom edge
        {"\x7fgy", 100, 399},
        {"\x7fgy", 100, 400},
        {"\x7f\x7f", 635, 390},      // a corner
        {"\x7f\x7f", -8, -8},
        {"\x7f\x7f", 634, 387},      // wholly on screen, touching the corner
        {"\x7f\x7f", INT_MAX - 8, 10},  // far away, where x + 6 or y + 12 would overflow
        {"\x7f\x7f", 10, INT_MAX - 8},
        {"\x7f\x7f", INT_MIN, INT_MIN},
    };
    // Each text drawn whole, then character by character, which reaches
    // drawcharxy with positions the line would have stopped short of.
    for (int bychar = 0; bychar < 2; bychar++) {
        for (auto k : cases) {
            paintbackground();
            if (!bychar) {
                drawprintfxy(k.x, k.y, "%s", k.text);
            } else {
                long long x = k.x;
                for (const char *p = k.text; *p && x <= INT_MAX; p++, x += GLYPHW)
                    drawcharxy(static_cast<int>(x), k.y, static_cast<uint8_t>(*p));
            }
            std::string where = "\"" + printable(k.text) + "\" at (" + std::to_string(k.x) + ", " +
                                std::to_string(k.y) + (bychar ? ") by character" : ")");
            EXPECT_TRUE(drawnas(k.text, k.x, k.y)) << where;
            EXPECT_EQ(screen.firstbadpad(), -1) << where;
        }
    }
}

TEST(Text, NothingWithoutTheGlyphBlock) {
    fontup();
    // As initfont leaves things when it gets no memory.
    uint16_t *savedready = fontready;
    uint16_t *savedfonts[256];
    for (int c = 0; c < 256; c++) savedfonts[c] = fonts[c], fonts[c] = nullptr;
    fontready = nullptr;
    paintbackground();
    drawprintfxy(500, 320, "%s", "Click on a tile");
    drawcharxy(0, 0, 127);
    bool untouched = drawnas("", 0, 0);
    fontready = savedready;
    for (int c = 0; c < 256; c++) fonts[c] = savedfonts[c];
    EXPECT_TRUE(untouched);
}
