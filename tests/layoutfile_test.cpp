// layoutfile_test.cpp -- the layout readers: a table of small files of each
// form, each read to the tiles it draws or refused with its reason; every
// shipped layout; and every layout of KMahjongg and GNOME Mahjongg, where
// their packages' files were fetched into the build tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/game.h"
#include "support/scratch.h"

namespace {

using place = std::tuple<int, int, int>;  // gx, gy, level

// The tiles of a table, moved so that the least column and row are 0 and
// sorted, so that neither the order of the rows nor where the board puts the
// layout matters.
std::vector<place> places(const boardlayout &l) {
    std::vector<place> out;
    for (const int *row = l.table; row[0] != 0; row += 3) {
        if (row[0] > 0)
            for (int k = 0; k < row[0]; k++) out.emplace_back(row[1], row[2], k);
        else
            out.emplace_back(row[1], row[2], ~row[0]);
    }
    int x0 = 1 << 20, y0 = 1 << 20;
    for (auto [gx, gy, level] : out) x0 = std::min(x0, gx), y0 = std::min(y0, gy);
    for (auto &[gx, gy, level] : out) gx -= x0, gy -= y0;
    std::sort(out.begin(), out.end());
    return out;
}

std::string show(const std::vector<place> &p) {
    std::string s;
    for (auto [gx, gy, level] : p) s += "(" + std::to_string(gx) + "," + std::to_string(gy) + "," + std::to_string(level) + ")";
    return s;
}

struct outcome {
    int ok;
    std::string why;
    boardlayout l;
};

outcome parse(const std::string &text, const char *mapname = nullptr, const char *stem = "small_board") {
    outcome o;
    memset(&o.l, 0x5a, sizeof o.l);
    boardlayout untouched = o.l;
    char why[200];
    o.ok = parselayout(text.data(), static_cast<int>(text.size()), mapname, stem, &o.l, why, sizeof why);
    o.why = why;
    if (!o.ok) {
        EXPECT_EQ(memcmp(&o.l, &untouched, sizeof o.l), 0) << "a refused layout was half taken";
    }
    return o;
}

std::string kmahjongg(int w, int h, int d, const std::vector<std::string> &rows) {
    std::string s = "kmahjongg-layout-v1.1\n# our own test board\nw" + std::to_string(w) + "\nh" + std::to_string(h) +
                    "\nd" + std::to_string(d) + "\n";
    for (const auto &r : rows) s += r + "\n";
    return s;
}

// Each file of the table is drawn small enough to read its tiles off it.
const std::string gnome =
    "<?xml version=\"1.0\"?>\n"
    "<!-- two maps of our own -->\n"
    "<mahjongg>\n"
    "  <map name=\"Small &amp; Low\" scorename=\"small\">\n"
    "    <row y=\"0\" left=\"0\" right=\"2\"/>\n"
    "    <tile x=\"1\" y=\"1\"/>\n"
    "    <layer z=\"1\">\n"
    "      <tile x=\"1\" y=\"0.5\"/>\n"
    "    </layer>\n"
    "    <column x=\"3\" top=\"0\" bottom=\"1\" z=\"0\"/>\n"
    "    <tile x='4' y='1'/>\n"
    "  </map>\n"
    "  <map name=\"Second\" scorename=\"second\">\n"
    "    <layer z=\"2\"><block left=\"0\" right=\"1\" top=\"0\" bottom=\"1\" z=\"0\"/></layer>\n"
    "  </map>\n"
    "</mahjongg>\n";

std::string replaced(std::string s, const std::string &from, const std::string &to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST(LayoutFile, ReadsEachForm) {
    const std::vector<place> smallmap = {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {2, 2, 0}, {4, 0, 0}, {6, 0, 0}, {6, 2, 0}, {8, 2, 0}};
    struct {
        const char *what;
        std::string text;
        const char *mapname;
        const char *name;
        std::vector<place> tiles;
    } const cases[] = {
        {"own: two tiles side by side", "pagoda-layout 1\nname Two\nlevel 0\n1111\n1111\n", nullptr, "Two",
         {{0, 0, 0}, {2, 0, 0}}},
        {"own: a stack, a tile half a row lower, one two levels up, a margin, comments, CRLF",
         "pagoda-layout 1\r\n# a comment\r\nname Steps Up\r\n\r\nlevel 0\r\n..22....11..11\r\n..2211..11..11\r\n"
         "    11\r\n# between the levels\r\nlevel 2\r\n..11\r\n..11",
         nullptr, "Steps Up", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {2, 1, 0}, {6, 0, 0}, {10, 0, 0}}},
        {"own: squares of one digit touching, in reading order", "pagoda-layout 1\nname Block\nlevel 0\n1111\n1111\n1111\n1111\n",
         nullptr, "Block", {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}}},
        {"own: the same digit half a row apart", "pagoda-layout 1\nname Offset\nlevel 0\n11\n1111\n..11\n", nullptr,
         "Offset", {{0, 0, 0}, {2, 1, 0}}},
        {"own: levels in any order", "pagoda-layout 1\nname Back\nlevel 1\n11..11\n11..11\nlevel 0\n11..11\n11..11\n",
         nullptr, "Back", {{0, 0, 0}, {0, 0, 1}, {4, 0, 0}, {4, 0, 1}}},
        {"kmahjongg: tiles where the 1s are, levels from the bottom",
         kmahjongg(6, 4, 2, {"121212", "434343", "..12..", "..43..", "......", "1212..", "4343..", "......"}), nullptr,
         "small_board", {{0, 0, 0}, {0, 1, 1}, {2, 0, 0}, {2, 1, 1}, {2, 2, 0}, {4, 0, 0}}},
        {"kmahjongg: only the 1 places a tile, whatever digits draw the rest",
         kmahjongg(4, 2, 1, {"1212", "3232"}), nullptr, "small_board", {{0, 0, 0}, {2, 0, 0}}},
        {"gnome: the first map, its runs whole, halves and levels", gnome, nullptr, "Small & Low", smallmap},
        {"gnome: a map by its name, any case", gnome, "small & LOW", "Small & Low", smallmap},
        {"gnome: a map by its scorename, any case", gnome, "SECOND", "Second", {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}}},
    };
    for (const auto &c : cases) {
        outcome o = parse(c.text, c.mapname);
        EXPECT_EQ(o.ok, 1) << c.what << ": " << o.why;
        if (!o.ok) continue;
        EXPECT_STREQ(o.l.name, c.name) << c.what;
        EXPECT_EQ(show(places(o.l)), show(c.tiles)) << c.what;
    }
    // KMahjongg's first version: always 32 x 16 x 5, no size lines.
    std::string v10 = "kmahjongg-layout-v1.0\n";
    for (int r = 0; r < 80; r++)
        v10 += r == 17 ? "......1212......................\n" : r == 18 ? "......4343......................\n"
                                                              : std::string(32, '.') + "\n";
    outcome o = parse(v10, nullptr, "Four Winds");
    ASSERT_EQ(o.ok, 1) << o.why;
    EXPECT_STREQ(o.l.name, "Four Winds");
    EXPECT_EQ(show(places(o.l)), show({{0, 0, 1}, {2, 0, 1}}));
}

TEST(LayoutFile, RefusesWithTheReason) {
    std::string full = "pagoda-layout 1\nname Full\nlevel 0\n";
    for (int r = 0; r < 34; r++) full += std::string(34, '1') + "\n";  // 17 x 17 tiles
    std::string small = kmahjongg(4, 2, 1, {"1212", "4343"});
    // want: the reason's words, or "" where the board's own check refuses.
    struct {
        const char *what;
        std::string text;
        const char *mapname;
        const char *want;
    } const cases[] = {
        {"empty", "", nullptr, "not a layout"},
        {"another game's words", "hello\n", nullptr, "not a layout"},
        {"own: another version", "pagoda-layout 2\nname X\nlevel 0\n11\n11\n", nullptr, "not a layout"},
        {"own: no name", "pagoda-layout 1\nlevel 0\n11\n11\n", nullptr, "before the layout's name"},
        {"own: two names", "pagoda-layout 1\nname A\nname B\nlevel 0\n11\n11\n", nullptr, "the name comes once"},
        {"own: an empty name", "pagoda-layout 1\nname \nlevel 0\n11\n11\n", nullptr, "1 to 47 printable"},
        {"own: a name too long", "pagoda-layout 1\nname " + std::string(48, 'n') + "\nlevel 0\n11\n11\n", nullptr,
         "1 to 47 printable"},
        {"own: no level", "pagoda-layout 1\nname X\n", nullptr, "no level drawn"},
        {"own: rows before a level", "pagoda-layout 1\nname X\n11\n11\n", nullptr, "neither a name nor a level"},
        {"own: a level twice", "pagoda-layout 1\nname X\nlevel 0\n11\n11\nlevel 0\n", nullptr, "level 0 drawn twice"},
        {"own: a level not a number", "pagoda-layout 1\nname X\nlevel one\n", nullptr, "levels are numbered"},
        {"own: a cell of another kind", "pagoda-layout 1\nname X\nlevel 0\n1x\n11\n", nullptr, "line 4, column 2: a cell is"},
        {"own: a tab", "pagoda-layout 1\nname X\nlevel 0\n\t11\n 11\n", nullptr, "a cell is"},
        {"own: half a tile", "pagoda-layout 1\nname X\nlevel 0\n1111\n11\n", nullptr,
         "line 4, column 3: a cell of no whole tile"},
        {"own: a tile's last corner missing", "pagoda-layout 1\nname X\nlevel 0\n11\n1\n", nullptr, "no whole tile"},
        {"own: a square's cell taken by the square above", "pagoda-layout 1\nname X\nlevel 0\n.11\n111\n11\n", nullptr,
         "line 5, column 1: a cell of no whole tile"},
        {"own: a tile's cells of two heights", "pagoda-layout 1\nname X\nlevel 0\n12\n12\n", nullptr, "no whole tile"},
        {"own: the last row cut off", "pagoda-layout 1\nname X\nlevel 0\n1111\n1111\n11", nullptr, "no whole tile"},
        {"own: a picture wider than any board", "pagoda-layout 1\nname X\nlevel 0\n" + std::string(257, '.') + "\n",
         nullptr, "at most 256 rows of 256 cells"},
        {"own: more tiles than a board holds", full, nullptr, "more than 288 tiles"},
        {"own: an odd count", "pagoda-layout 1\nname X\nlevel 0\n111111\n111111\n", nullptr, ""},
        {"own: two tiles in one cell", "pagoda-layout 1\nname X\nlevel 0\n22\n22\nlevel 1\n11\n11\n", nullptr, ""},
        {"own: too many levels", "pagoda-layout 1\nname X\nlevel 0\n88\n88\n", nullptr, ""},
        {"own: too wide to show", "pagoda-layout 1\nname X\nlevel 0\n11" + std::string(80, '.') + "11\n11" +
                                       std::string(80, '.') + "11\n", nullptr, ""},
        {"kmahjongg: another version", "kmahjongg-layout-v1.2\n", nullptr, "not a layout"},
        {"kmahjongg: a short row", kmahjongg(4, 2, 1, {"1212", "434"}), nullptr, "a row of 3 characters, not 4"},
        {"kmahjongg: a row too many", kmahjongg(4, 2, 1, {"1212", "4343", "...."}), nullptr, "more rows than"},
        {"kmahjongg: rows missing", kmahjongg(4, 2, 2, {"1212", "4343"}), nullptr, "2 rows, not 2 levels of 2"},
        {"kmahjongg: a cell of another kind", kmahjongg(4, 2, 1, {"1212", "43x3"}), nullptr, "column 3: a cell is"},
        {"kmahjongg: a tile with no room", kmahjongg(4, 2, 1, {"12.1", "43.."}), nullptr, "no room on the board"},
        {"kmahjongg: a tile in the last row", kmahjongg(4, 2, 1, {"....", "12.."}), nullptr, "no room on the board"},
        {"kmahjongg: a size after the rows", kmahjongg(4, 2, 1, {"1212", "w4", "4343"}), nullptr, "before the rows"},
        {"kmahjongg: a size of 0", "kmahjongg-layout-v1.1\nw0\nh2\nd1\n", nullptr, "1 to 256"},
        {"kmahjongg: a blank line", replaced(small, "1212\n", "1212\n\n"), nullptr, "a row of 0 characters"},
        {"kmahjongg 1.0: rows of another size", "kmahjongg-layout-v1.0\nw4\n", nullptr, "a row of 2 characters, not 32"},
        {"gnome: no map of that name", gnome, "nosuch", "no map named 'nosuch' (its maps: small, second)"},
        {"gnome: a map asked for across lines", gnome, "no\nsuch", "no map named 'no?such'"},
        {"gnome: no map at all", "<mahjongg></mahjongg>", nullptr, "no map in the file"},
        {"gnome: a '#' on a file of another form", small, "small", "which this is not"},
        {"gnome: cut off", gnome.substr(0, gnome.size() - 12), nullptr, "ends inside an element"},
        {"gnome: cut inside a tag", gnome.substr(0, 200), nullptr, "line "},
        {"gnome: a tag closed by another", replaced(gnome, "</layer>", "</map>"), nullptr,
         "line 9: a closing tag that closes nothing open"},
        {"gnome: an element no map holds", replaced(gnome, "<tile x=\"1\" y=\"1\"/>", "<star x=\"1\" y=\"1\"/>"), nullptr,
         "line 6: an element a map does not hold"},
        {"gnome: an attribute not taken", replaced(gnome, "<tile x=\"1\" y=\"1\"/>", "<tile x=\"1\" y=\"1\" w=\"1\"/>"),
         nullptr, "an attribute the element does not take"},
        {"gnome: a place missing", replaced(gnome, "<tile x=\"1\" y=\"1\"/>", "<tile x=\"1\"/>"), nullptr,
         "without one of its places"},
        {"gnome: a quarter place", replaced(gnome, "x=\"1\" y=\"1\"", "x=\"1.25\" y=\"1\""), nullptr,
         "not a number of whole and half tiles"},
        {"gnome: a place below 0", replaced(gnome, "x=\"1\" y=\"1\"", "x=\"-1\" y=\"1\""), nullptr,
         "not a number of whole and half tiles"},
        {"gnome: a value unquoted", replaced(gnome, "x=\"1\" y=\"1\"", "x=1 y=\"1\""), nullptr, "must be quoted"},
        {"gnome: an attribute twice", replaced(gnome, "x=\"1\" y=\"1\"", "x=\"1\" x=\"1\""), nullptr, "given twice"},
        {"gnome: a run backwards", replaced(gnome, "left=\"0\" right=\"2\"", "left=\"2\" right=\"0\""), nullptr,
         "not whole tiles after its first"},
        {"gnome: a run of a half tile", replaced(gnome, "left=\"0\" right=\"2\"", "left=\"0\" right=\"1.5\""), nullptr,
         "not whole tiles after its first"},
        {"gnome: a z not whole", replaced(gnome, "<layer z=\"1\">", "<layer z=\"0.5\">"), nullptr, "not a whole number"},
        {"gnome: text between elements", replaced(gnome, "</layer>", "</layer>tiles"), nullptr, "text where XML"},
        {"gnome: an entity unknown", replaced(gnome, "&amp;", "&nbsp;"), nullptr, "an entity XML does not know"},
        {"gnome: a map without a name", replaced(gnome, "name=\"Second\" ", ""), nullptr, "a map without a name"},
        {"gnome: two elements at the top", gnome + "<mahjongg/>\n", nullptr, "a second element at the top"},
        {"gnome: a comment never closed", gnome + "<!-- ", nullptr, "never closed"},
        {"gnome: an odd count", replaced(gnome, "<tile x='4' y='1'/>", ""), nullptr, ""},
        {"gnome: two tiles in one cell", replaced(gnome, "<tile x='4' y='1'/>", "<tile x='3' y='1'/>"), nullptr, ""},
        {"gnome: a huge block", replaced(gnome, "left=\"0\" right=\"1\"", "left=\"0\" right=\"999\""), "second",
         "more than 288 tiles"},
    };
    for (const auto &c : cases) {
        outcome o = parse(c.text, c.mapname);
        EXPECT_EQ(o.ok, 0) << c.what;
        EXPECT_NE(o.why, "") << c.what;
        EXPECT_NE(o.why.find(c.want), std::string::npos) << c.what << ": '" << o.why << "' does not say '" << c.want << "'";
        EXPECT_EQ(o.why.find('\n'), std::string::npos) << c.what << ": " << o.why;
    }
}

// Every prefix of a good file of each form is either refused or, where it
// happens to end on a whole layout, read: never half read, never past its end.
TEST(LayoutFile, EveryPrefix) {
    const std::string files[] = {
        "pagoda-layout 1\nname Steps\nlevel 0\n..22\n..2211\n....11\nlevel 2\n...11\n...11\n",
        kmahjongg(6, 4, 2, {"121212", "434343", "..12..", "..43..", "......", "1212..", "4343..", "......"}),
        gnome,
    };
    for (const auto &file : files)
        for (size_t n = 0; n < file.size(); n++) {
            // A copy of exactly n bytes, so that the sanitizer sees a read past them.
            std::vector<char> cut(file.begin(), file.begin() + static_cast<long>(n));
            boardlayout l;
            char why[200];
            parselayout(cut.data(), static_cast<int>(n), nullptr, "cut", &l, why, sizeof why);
        }
}

// The example of docs/layouts.md reads as it says.
TEST(LayoutFile, DocumentedExample) {
    std::ifstream in(std::string(PAGODA_DATA_DIR) + "/../docs/layouts.md");
    std::string line, text;
    bool inside = false;
    while (std::getline(in, line)) {
        inside = inside ? line.rfind("    ", 0) == 0 : line == "    pagoda-layout 1";
        if (inside) text += line.substr(4) + "\n";
    }
    outcome o = parse(text);
    ASSERT_EQ(o.ok, 1) << o.why << "\n" << text;
    EXPECT_STREQ(o.l.name, "Little Hill");
    EXPECT_EQ(show(places(o.l)), show({{0, 0, 0}, {0, 0, 1}, {0, 2, 0}, {1, 0, 2}, {2, 0, 0}, {2, 0, 1}, {2, 2, 0},
                                       {4, 0, 0}, {4, 0, 1}, {4, 2, 0}, {6, 0, 0}, {6, 2, 0}}));
}

// The files come from the working directory the game runs in.
struct inthedatafolder {
    std::filesystem::path before = std::filesystem::current_path();
    inthedatafolder() { std::filesystem::current_path(std::filesystem::path(PAGODA_DATA_DIR).parent_path()); }
    ~inthedatafolder() { std::filesystem::current_path(before); }
};

TEST(LayoutFile, ShippedLayouts) {
    inthedatafolder here;
    static char names[100][LAYOUTNAME];
    int n = shippedlayouts(names, 100);
    ASSERT_GT(n, 0);
    std::set<std::string> titles;
    int upright = 0, small = 0;
    for (int k = 0; k < n; k++) {
        boardlayout l;
        char why[200];
        ASSERT_EQ(readlayout(names[k], &l, why, sizeof why), 1) << names[k] << ": " << why;
        EXPECT_TRUE(titles.insert(l.name).second) << names[k] << ": a second layout named " << l.name;
        // The name as --layouts shows it asks for the same layout, in any case.
        std::string asked = l.name;
        boardlayout again;
        ASSERT_EQ(readlayout(asked.c_str(), &again, why, sizeof why), 1) << asked << ": " << why;
        EXPECT_EQ(show(places(again)), show(places(l))) << asked;
        auto p = places(l);
        int w = 0, h = 0;
        for (auto [gx, gy, level] : p) w = std::max(w, gx + 2), h = std::max(h, gy + 2);
        upright += h > w;
        small += p.size() <= 72;
        if (k > 0) {
            EXPECT_LT(strcmp(names[k - 1], names[k]), 0) << "listed out of order";
        }
    }
    EXPECT_GE(upright, 2) << "layouts for a phone held upright";
    EXPECT_GE(small, 2) << "small quick layouts";
}

TEST(LayoutFile, FilesAndNames) {
    inthedatafolder here;
    std::string dir = scratchpath("layouts");
    std::filesystem::create_directories(dir);
    // Byte for byte, on Windows too.
    auto write = [&](const std::string &name, const std::string &bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    };
    write("two.txt", "pagoda-layout 1\nname Two\nlevel 0\n1111\n1111\n");
    write("maps#1.xml", gnome);
    write("big.txt", std::string((1 << 20) + 1, '#'));
    const std::string pair = kmahjongg(4, 2, 1, {"1212", "4343"});
    write("two_tiles.layout", pair);
    write("named.layout", pair);
    write("named.desktop", "[KMahjonggLayout]\nName[de]=Zwei\nName=Two Tiles\r\nDescription=x\n");
    struct {
        std::string arg;
        int ok;
        std::string want;  // the name read, or the complaint
    } const cases[] = {
        {"fortress", 1, "Fortress"},
        {"FORTRESS", 1, "Fortress"},
        {"Twin Towers", 1, "Twin Towers"},
        {"nosuch", 0, "nosuch: no layout of that name is shipped (pagoda --layouts lists them)"},
        {dir + "/two.txt", 1, "Two"},
        {dir + "/maps#1.xml", 1, "Small & Low"},          // the whole name is a file
        {dir + "/maps#1.xml#second", 1, "Second"},         // else the part after the last '#' names a map
        {dir + "/maps#1.xml#third", 0, dir + "/maps#1.xml: no map named 'third'"},
        {dir + "/none.txt", 0, dir + "/none.txt: no such file"},
        {dir, 0, dir + ": not a file"},
        {dir + "/big.txt", 0, dir + "/big.txt: larger than any layout"},
        {dir + "/two_tiles.layout", 1, "Two tiles"},    // named by its file
        {dir + "/named.layout", 1, "Two Tiles"},        // named as KMahjongg names it
        {dir + "/two.txt#map", 0, dir + "/two.txt: a '#' names a map of a GNOME Mahjongg file, which this is not"},
    };
    for (const auto &c : cases) {
        boardlayout l;
        char why[300];
        int ok = readlayout(c.arg.c_str(), &l, why, sizeof why);
        EXPECT_EQ(ok, c.ok) << c.arg << ": " << why;
        if (ok) {
            EXPECT_EQ(std::string(l.name), c.want) << c.arg;
        } else {
            EXPECT_EQ(std::string(why).substr(0, c.want.size()), c.want) << c.arg;
        }
    }
}

// The layouts players already have: KMahjongg's 72 and GNOME Mahjongg's 9,
// fetched from their packages into the build tree by the suite (the
// peerlayouts fixture), never kept in the source tree.
TEST(LayoutFile, PeersLayouts) {
    std::string root = PAGODA_PEER_LAYOUTS;
    if (root.empty()) GTEST_SKIP() << "the other games' layouts are read by the desktop's tests";
    std::ifstream skipped(root + "/skipped");
    std::string reason;
    if (std::getline(skipped, reason)) GTEST_SKIP() << reason;
    std::string kdir = root + "/usr/share/kmahjongg/layouts";
    if (!std::filesystem::is_directory(kdir)) GTEST_SKIP() << "no " << kdir << ": the peerlayouts fixture did not run";
    int read = 0, least = MAXTILES, most = 0, v11 = 0;
    for (const auto &entry : std::filesystem::directory_iterator(kdir)) {
        if (entry.path().extension() != ".layout") continue;
        boardlayout l;
        char why[300];
        ASSERT_EQ(readlayout(entry.path().string().c_str(), &l, why, sizeof why), 1) << why;
        std::ifstream in(entry.path());
        std::string first;
        std::getline(in, first);
        v11 += first == "kmahjongg-layout-v1.1";
        int n = static_cast<int>(places(l).size());
        least = std::min(least, n), most = std::max(most, n);
        read++;
        if (entry.path().filename() == "default.layout") {
            EXPECT_EQ(n, 144) << "KMahjongg's own board";
            EXPECT_STREQ(l.name, "Default") << "named as KMahjongg names it";
        }
    }
    // As the issue measured them: 66 of the first version, 6 of the second,
    // 74 to 228 tiles.
    EXPECT_EQ(read, 72);
    EXPECT_EQ(v11, 6);
    EXPECT_EQ(least, 74);
    EXPECT_EQ(most, 228);
    std::string map = root + "/usr/share/gnome-mahjongg/maps/mahjongg.map";
    const char *maps[] = {"ziggurat", "bridges", "cloud", "tictactoe", "dragon", "overpass", "pyramid", "confounding", "difficult"};
    std::set<std::string> seen;
    for (const char *name : maps) {
        boardlayout l;
        char why[300];
        std::string arg = map + "#" + name;
        ASSERT_EQ(readlayout(arg.c_str(), &l, why, sizeof why), 1) << why;
        EXPECT_EQ(places(l).size(), 144u) << name << ": every GNOME map has 144 tiles";
        EXPECT_TRUE(seen.insert(l.name).second) << name << " read as " << l.name;
    }
    boardlayout first;
    char why[300];
    ASSERT_EQ(readlayout(map.c_str(), &first, why, sizeof why), 1) << why;
    EXPECT_STREQ(first.name, "The Ziggurat");
}

}  // namespace
