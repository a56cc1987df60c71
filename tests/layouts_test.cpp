// layouts_test.cpp -- the board on layouts other than the pyramid: which the
// board takes and why it refuses the others, the deal's faces and the
// solver on each, the screen each gets, and the painting of each, tile
// edges never over a tile in front and the prompt never under a tile.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "font/font.h"
#include "game/game.h"
#include "support/game_board.h"
#include "support/game_solve.h"
#include "support/screen.h"

namespace {

boardlayout make(const char *name, const std::vector<int> &rows) {
    boardlayout l{};
    snprintf(l.name, sizeof l.name, "%s", name);
    for (size_t i = 0; i < rows.size(); i++) l.table[i] = rows[i];
    return l;
}

// Rows of single tiles side by side, every second row shifted half a tile.
std::vector<int> bricks(int across, int down) {
    std::vector<int> rows;
    for (int r = 0; r < down; r++)
        for (int c = 0; c < across; c++) rows.insert(rows.end(), {1, 2 * c + r % 2, 2 * r});
    rows.push_back(0);
    return rows;
}

// Stacks of height levels, across x down of them.
std::vector<int> stacks(int across, int down, int levels) {
    std::vector<int> rows;
    for (int r = 0; r < down; r++)
        for (int c = 0; c < across; c++) rows.insert(rows.end(), {levels, 2 * c, 2 * r});
    rows.push_back(0);
    return rows;
}

std::vector<int> pyramidrows() {
    std::vector<int> rows;
    for (int i = 0; layout[i] != 0; i += 3) rows.insert(rows.end(), {layout[i], layout[i + 1], layout[i + 2]});
    rows.push_back(0);
    return rows;
}

// The pyramid's rows backwards: the board must put them in order itself.
std::vector<int> reversedpyramid() {
    std::vector<int> rows = pyramidrows(), back;
    for (size_t r = rows.size() - 1; r >= 3; r -= 3) back.insert(back.end(), rows.begin() + static_cast<long>(r) - 3, rows.begin() + static_cast<long>(r));
    back.push_back(0);
    return back;
}

// The pyramid and one tile more at each end of its bottom row: 146 tiles,
// one group dealt a pair beyond the 144.
std::vector<int> pyramidplustwo() {
    std::vector<int> rows = pyramidrows();
    rows.pop_back();
    rows.insert(rows.end(), {1, 0, 14, 1, 26, 14, 0});
    return rows;
}

// Towers of every height up to the highest at the top edge, stepping down
// to the right, a row of tiles below them, a staircase of stacks rising to
// the right, and two tiles half a tile apart.
std::vector<int> towers() {
    std::vector<int> rows = {7, 0, 0, 6, 2, 0, 5, 4, 0, 4, 6, 0, 3, 8, 0, 2, 10, 0, 1, 12, 0};
    for (int c = 0; c < 7; c++) rows.insert(rows.end(), {1, 2 * c, 2});
    for (int k = 0; k < 6; k++) rows.insert(rows.end(), {k + 1, 16 + 2 * k, 6});
    rows.insert(rows.end(), {1, 16, 11, 1, 17, 13, 0});
    return rows;
}

struct goodcase {
    std::string name;
    std::vector<int> rows;
    int tiles, width, height;  // a width of 0: the screen is not checked
    int deals = 100;
};

std::vector<int> rowsof(const boardlayout &l) {
    std::vector<int> rows;
    for (int i = 0; l.table[i] != 0; i += 3) rows.insert(rows.end(), {l.table[i], l.table[i + 1], l.table[i + 2]});
    rows.push_back(0);
    return rows;
}

// The shipped layouts, read from the game's own data folder, and those of
// the other games where the suite fetched them (fewer deals each: there are
// 81 of them).
void addread(std::vector<goodcase> &cases) {
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(PAGODA_DATA_DIR).parent_path());
    std::vector<std::pair<std::string, int>> args;
    static char names[100][LAYOUTNAME];
    int n = shippedlayouts(names, 100);
    for (int k = 0; k < n && k < 100; k++) args.push_back({names[k], 100});
    std::string peers = std::string(PAGODA_PEER_LAYOUTS) + "/usr/share";
    std::error_code none;
    for (const auto &e : std::filesystem::directory_iterator(peers + "/kmahjongg/layouts", none))
        if (e.path().extension() == ".layout") args.push_back({e.path().string(), 5});
    for (const char *map : {"ziggurat", "bridges", "cloud", "tictactoe", "dragon", "overpass", "pyramid", "confounding", "difficult"})
        if (std::filesystem::exists(peers + "/gnome-mahjongg/maps/mahjongg.map"))
            args.push_back({peers + "/gnome-mahjongg/maps/mahjongg.map#" + map, 5});
    if (args.size() == static_cast<size_t>(n)) printf("no layouts of the other games under %s: the peerlayouts fixture did not run, or skipped\n", peers.c_str());
    std::sort(args.begin(), args.end());
    for (const auto &[arg, deals] : args) {
        boardlayout l;
        char why[300];
        if (readlayout(arg.c_str(), &l, why, sizeof why) != 1) {
            ADD_FAILURE() << why;
            continue;
        }
        std::vector<int> rows = rowsof(l);
        int count = 0;
        for (size_t r = 0; rows[r] != 0; r += 3) count += rows[r] > 0 ? rows[r] : 1;
        cases.push_back({l.name, rows, count, 0, 0, deals});
    }
    std::filesystem::current_path(before);
}

const std::vector<goodcase> &goodlayouts() {
    static std::vector<goodcase> cases = {
        {"Pyramid", pyramidrows(), 144, 640, 400},
        {"Pyramid backwards", reversedpyramid(), 144, 640, 400},
        {"Pyramid and two", pyramidplustwo(), 146, 640, 400},
        {"Two", {1, 40, 40, 1, 42, 40, 0}, 2, 640, 400},
        {"Bricks", bricks(8, 6), 48, 640, 400},
        {"Wide bricks", bricks(17, 4), 68, 766, 400},
        {"Upright", bricks(4, 12), 48, 220, 688},
        {"Towers", towers(), 58, 640, 400},
        {"Block of 288", stacks(18, 8, 2), 288, 766, 496},
    };
    static bool read = false;
    if (!read) {
        addread(cases);
        read = true;
    }
    return cases;
}

int countof(const std::vector<int> &rows) {
    int n = 0;
    for (size_t r = 0; rows[r] != 0; r += 3) n += rows[r] > 0 ? rows[r] : 1;
    return n;
}

boardlayout ready(const goodcase &c) {
    boardlayout l = make(c.name.c_str(), c.rows);
    char why[200] = "";
    EXPECT_EQ(readylayout(&l, why, sizeof why), 0) << c.name << ": " << why;
    return l;
}

}  // namespace

TEST(Layouts, EachTakenWithItsScreen) {
    for (const goodcase &c : goodlayouts()) {
        ASSERT_EQ(countof(c.rows), c.tiles) << c.name;
        boardlayout l = ready(c);
        int w = 0, h = 0;
        layoutscreen(l.table, &w, &h);
        if (c.width == 0) continue;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }
    int w = 0, h = 0;
    layoutscreen(pyramid.table, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
}

TEST(Layouts, RefusedWithTheReason) {
    std::vector<int> endless;
    for (int k = 0; k < LAYOUTINTS; k++) endless.push_back(k % 3 == 0 ? 1 : 2 * (k % 17));
    struct { const char *name; boardlayout l; const char *why; } const cases[] = {
        {"one tile", make("One", {1, 0, 0, 0}), "fewer than 2 tiles"},
        {"none", make("None", {0}), "fewer than 2 tiles"},
        {"three", make("Three", {1, 0, 0, 1, 2, 0, 1, 4, 0, 0}), "an odd number of tiles (3)"},
        {"290 tiles", make("Many", stacks(29, 5, 2)), "more than 288 tiles"},
        {"no end", make("Endless", endless), "more than 288 tiles"},
        {"overlap", make("Overlap", {1, 4, 4, 1, 5, 5, 0}), "two tiles overlap at column 5, row 5, level 0"},
        {"overlap above", make("Overlap", {2, 4, 4, -2, 5, 4, 1, 9, 4, 0}), "two tiles overlap at column 5, row 4, level 1"},
        {"eight levels", make("High", {8, 0, 0, 1, 2, 0, 1, 4, 0, 0}), "more than 7 levels"},
        {"level eight alone", make("High", {-9, 0, 0, 1, 2, 0, 0}), "more than 7 levels"},
        {"too wide", make("Wide", {1, 0, 0, 1, 36, 0, 0}), "too large to show: 38 columns"},
        {"too tall", make("Tall", {1, 0, 0, 1, 0, 36, 0}), "too large to show: 2 columns and 38 rows"},
        {"high at the bottom", make("Tall", {1, 0, 35, 7, 2, 0, 0}), "too large to show: 38 rows"},
        {"negative", make("Negative", {1, -2, 0, 1, 0, 0, 0}), "lies outside any board"},
        {"stack of two", make("Stack", {2, 0, 0, 0}), "no deal of it can be cleared"},
        {"stack and one", make("Stack", {3, 0, 0, 1, 4, 0, 0}), "no deal of it can be cleared"},
        {"tower of four", make("Tower", {4, 0, 0, 0}), "no deal of it can be cleared"},
        {"no name", make("", {1, 0, 0, 1, 2, 0, 0}), "no name"},
        {"unprintable name", make("Tab\there", {1, 0, 0, 1, 2, 0, 0}), "printable ASCII"},
    };
    for (const auto &c : cases) {
        boardlayout l = c.l;
        char why[200] = "";
        EXPECT_EQ(readylayout(&l, why, sizeof why), -1) << c.name;
        EXPECT_NE(strstr(why, c.why), nullptr) << c.name << ": " << why;
        EXPECT_EQ(memcmp(&l, &c.l, sizeof l), 0) << c.name << ": changed though refused";
    }
}

// Making a layout ready plays trial deals; a game under way when a layout
// is read (the page reads its picker's layouts once the game runs) goes on
// as it was, board, count and removal order, whether the layout is taken
// or refused for having no deal that clears.
TEST(Layouts, ReadyingOneLeavesTheGamePlayed) {
    srand(11);
    scanlayout(layout);
    for (int k = 0; k < 4; k++) tiles[solution[k]].flags |= TF_REMOVED;
    recordpair(solution[0], solution[1]);
    recordpair(solution[2], solution[3]);
    setfreebits();
    tile board[MAXTILES];
    int order[MAXTILES];
    memcpy(board, tiles, sizeof tiles);
    memcpy(order, solution, sizeof solution);
    const boardlayout readied[] = {make("Teacup", bricks(4, 3)), make("Towers", towers()), make("Stack", {2, 0, 0, 0})};
    for (const boardlayout &r : readied) {
        boardlayout l = r;
        char why[200] = "";
        readylayout(&l, why, sizeof why);
        EXPECT_EQ(tilecount, NUMTILES) << r.name;
        EXPECT_EQ(memcmp(board, tiles, sizeof tiles), 0) << r.name << ": the board changed";
        EXPECT_EQ(memcmp(order, solution, sizeof solution), 0) << r.name << ": the removal order changed";
        EXPECT_EQ(removed, 4) << r.name;
    }
}

// Every layout deals 100 deals of whole groups that the solver clears.
TEST(Layouts, HundredDealsEachThatTheSolverClears) {
    for (const goodcase &c : goodlayouts()) {
        boardlayout l = ready(c);
        srand(5);
        long attempts = dealattempts;
        for (int deal = 0; deal < c.deals; deal++) {
            scanlayout(l.table);
            ASSERT_EQ(tilecount, c.tiles) << c.name;
            // Four of a face, or eight beyond 144 tiles, but for one pair
            // of one group at the end; no face outside the tile set.
            int count[NUMFACES] = {};
            for (int i = 0; i < tilecount; i++) {
                ASSERT_TRUE(tiles[i].face >= 0 && tiles[i].face < NUMFACES && tiles[i].face != 34 && tiles[i].face != 35) << c.name;
                count[tiles[i].face >= 36 ? 36 + (tiles[i].face - 36) / 4 * 4 : tiles[i].face]++;
            }
            int pairs = 0, groups = 0;
            for (int n : count) {
                groups += n > 0;
                pairs += n % 4 == 2;
                EXPECT_EQ(n % 2, 0) << c.name;
            }
            EXPECT_LE(pairs, 1) << c.name;
            // The groups come in order: the first plain faces on a small
            // board, and from 144 tiles on the first again.
            for (int f = 0; f < 34; f++) {
                if (count[f] > 0) {
                    EXPECT_LT(f, (c.tiles + 3) / 4) << c.name << ": face " << f;
                }
            }
            if (c.tiles > 144) {
                EXPECT_GT(count[0], 4) << c.name;
            }
            EXPECT_EQ(groups, c.tiles >= 144 ? 36 : (c.tiles + 2) / 4) << c.name;
            if (c.tiles > 144) {
                // A fresh search of a full board of groups of eight can
                // take seconds here (the solver's verdicts on them are
                // checked below): the deal's own order must clear it.
                memcpy(solveorder, solution, sizeof solution);
                solvelength = tilecount;
            } else {
                solvestart();
                ASSERT_EQ(solvewhole(), SOLVE_WIN) << c.name << " deal " << deal;
            }
            EXPECT_EQ(replaysolution(), "") << c.name << " deal " << deal;
        }
        printf("%-24s %3d tiles, %.2f restarts a deal\n", c.name.c_str(), c.tiles,
               static_cast<double>(dealattempts - attempts) / c.deals - 1);
    }
}

// Above 144 tiles groups are dealt twice, eight tiles to a group. On those
// layouts, with only four of the groups of more than four left on the
// board, each tile where the deal put it, and in the games played on from
// there, the solver, with the plain search first and without, agrees with
// a plain search over every order of moves.
TEST(Layouts, TheSolverAgreesOnGroupsOfEight) {
    for (const goodcase &c : goodlayouts()) {
        if (c.tiles <= 144) continue;
        boardlayout l = ready(c);
        for (unsigned deal = 1; deal <= 3; deal++) {
            srand(deal);
            scanlayout(l.table);
            auto groupof = [](int face) { return face < 36 ? face : 36 + (face - 36) / 4; };
            int count[NUMFACES] = {};
            for (int i = 0; i < tilecount; i++) count[groupof(tiles[i].face)]++;
            std::vector<int> large;
            for (int g = 0; g < NUMFACES; g++)
                if (count[g] > 4) large.push_back(g);
            std::vector<bool> keep(NUMFACES);
            for (size_t k = 0; k < 4 && k < large.size(); k++) keep[static_cast<size_t>(large[(deal * 4 + k) % large.size()])] = true;
            for (int i = 0; i < tilecount; i++)
                if (!keep[static_cast<size_t>(groupof(tiles[i].face))]) tiles[i].flags |= TF_REMOVED;
            do {
                int want = exhaustive(4000000);
                ASSERT_GE(want, 0) << c.name << ": the plain search gave up";
                for (int budget : {1500, 0}) {
                    solveplainbudget = budget;
                    int got = solvewhole();
                    solveplainbudget = 1500;
                    ASSERT_EQ(got, want) << c.name << " deal " << deal << ", plain budget " << budget;
                    if (got == SOLVE_WIN) {
                        ASSERT_EQ(replaysolution(), "") << c.name;
                    }
                }
            } while (randommove());
        }
    }
}

// A record names its layout, and is read back only on that layout: a game
// on the pyramid names none, as it always did.
TEST(Layouts, RecordsKeepTheirLayout) {
    struct game {
        boardlayout l;
        std::string text;
    };
    std::vector<game> games;
    for (const goodcase &c : goodlayouts()) {
        if (c.name == "Pyramid" || c.deals < 100) continue;
        games.push_back({ready(c), ""});
    }
    games.push_back({pyramid, ""});
    srand(9);
    for (game &g : games) {
        boardnow = g.l;
        scanlayout(boardnow.table);
        // Two pairs taken, one of them taken back.
        for (int k = 0; k < 4 && k < tilecount; k += 2) {
            recordpair(solution[k], solution[k + 1]);
            tiles[solution[k]].flags |= TF_REMOVED;
            tiles[solution[k + 1]].flags |= TF_REMOVED;
        }
        undo();
        gamestate s;
        currentstate(&s);
        static char text[STATESIZE];
        ASSERT_GT(formatstate(s, text, STATESIZE), 0) << g.l.name;
        g.text = text;
        std::string line = std::string("\nlayout ") + g.l.name + "\n";
        EXPECT_EQ(g.text.find(line) != std::string::npos, &g != &games.back()) << g.text.substr(0, 60);
        gamestate back;
        ASSERT_EQ(parsestate(g.text.data(), static_cast<int>(g.text.size()), &back), ST_OK) << g.l.name;
        EXPECT_EQ(memcmp(&back, &s, sizeof s), 0) << g.l.name;
    }
    for (const game &board : games) {
        boardnow = board.l;
        scanlayout(boardnow.table);
        for (const game &g : games) {
            if (&g == &board) continue;
            gamestate s;
            EXPECT_EQ(parsestate(g.text.data(), static_cast<int>(g.text.size()), &s), ST_LAYOUT) << g.l.name << " on " << board.l.name;
        }
    }
    boardnow = pyramid;
}

namespace {

// What covers a tile's face when the painter is right: a tile above it, or
// one of its own level in front of it, a row or more below, with all it
// draws. Anything else over the face, an edge of a tile behind or beside
// it above all, is a fault.
bool infront(const tile &c, const tile &t) { return c.level > t.level || (c.level == t.level && c.gy > t.gy); }

std::string facesshown() {
    for (int i = 0; i < tilecount; i++) {
        const tile &t = tiles[i];
        if (t.flags & TF_REMOVED) continue;
        std::vector<const tile *> over;
        for (int k = 0; k < tilecount; k++) {
            const tile &c = tiles[k];
            if (k != i && !(c.flags & TF_REMOVED) && infront(c, t) && c.px - 6 < t.px + 38 && t.px - 2 < c.px + 40 &&
                c.py < t.py + 48 && t.py + 2 < c.py + 52)
                over.push_back(&c);
        }
        for (int y = t.py + 2; y < t.py + 2 + FACEH; y++)
            for (int x = t.px - 2; x < t.px - 2 + FACEW; x++) {
                if (x < 0 || y < 0 || x >= vxsize || y >= vysize) continue;
                bool covered = false;
                for (const tile *c : over) covered = covered || (x >= c->px - 6 && x < c->px + 40 && y >= c->py && y < c->py + 52);
                if (covered) continue;
                uint16_t want = facepixel(t.face, x - (t.px - 2), y - (t.py + 2)), got = pixelat(x, y);
                if (got != want && got != darker[want]) {
                    char why[160];
                    snprintf(why, sizeof why, "tile %d at (%d, %d, %d): pixel (%d, %d) is %s, not its face", i, t.gx, t.gy,
                             t.level, x, y, describe(got).c_str());
                    return why;
                }
            }
    }
    return "";
}

std::vector<uint16_t> promptplace() {
    std::vector<uint16_t> p;
    for (int y = vysize - 80; y < vysize - 80 + GLYPHH; y++)
        for (int x = vxsize - 140; x < vxsize; x++) p.push_back(pixelat(x, y));
    return p;
}

// In a child of its own, which opens the screen the layout gets: the board
// painted full and at every eighth pair of a clearing, its faces as they
// should show, and the prompt as on an empty board. "" or what is wrong.
std::string paintedright(const boardlayout &l) {
    boardnow = l;
    int w, h;
    layoutscreen(boardnow.table, &w, &h);
    usedummyvideo();
    opendisplay(w, h);
    initfont();
    makeshadowplane();
    maketileset(&tilesgs, TILESETW, TILESETH);
    solidrect(0, 0, vxsize, vysize, BGRED, BGGREEN, BGBLUE);
    copytoback(0);
    msg = aidhintlost;  // the longest prompt
    srand(3);
    for (int deal = 0; deal < 2; deal++) {
        scanlayout(boardnow.table);
        for (int i = 0; i < tilecount; i++) tiles[i].flags |= TF_REMOVED;
        doit();
        std::vector<uint16_t> bare = promptplace();
        for (int i = 0; i < tilecount; i++) tiles[i].flags &= ~TF_REMOVED;
        for (int k = 0; k <= tilecount; k += 16) {
            doit();
            std::string why = facesshown();
            if (!why.empty()) return why + " (deal " + std::to_string(deal) + ", " + std::to_string(k) + " taken)";
            if (promptplace() != bare) return "a tile or its shadow over the prompt";
            for (int j = k; j < k + 16 && j < tilecount; j++) tiles[solution[j]].flags |= TF_REMOVED;
        }
    }
    return "";
}

}  // namespace

TEST(Layouts, PaintedWithNoEdgeOverATileInFront) {
    for (const goodcase &c : goodlayouts()) {
        boardlayout l = ready(c);
        int pipes[2];
        ASSERT_EQ(pipe(pipes), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipes[0]);
            std::string why = paintedright(l);
            if (write(pipes[1], why.data(), why.size()) < 0) _exit(2);
            _exit(why.empty() ? 0 : 1);
        }
        close(pipes[1]);
        char why[300] = "";
        ssize_t n = read(pipes[0], why, sizeof why - 1);
        why[n > 0 ? n : 0] = 0;
        close(pipes[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": " << why;
    }
}
