// mainloop_test.cpp -- passes of the main loop driven through the code queue:
// which passes repaint, how undo and redo requests of one drain combine, and
// how Escape, Enter, F1, F2 and the mouse records are taken; the keyboard's
// cursor of --keyboard, and the bare game leaving its keys alone.
#include <gtest/gtest.h>

#include "SDL.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/game_start.h"
#include "support/screen.h"

namespace {

constexpr int CLICK = 10000;  // CLICK + t in a case: a button press inside tile t

// Start-up once per process. True for the call that started the game.
bool started() {
    static bool done;
    if (done) return false;
    startinscratch();
    done = true;
    return true;
}

// A pixel no tile ever reaches: set before a pass, gone if the pass repainted.
void mark() { pixelat(vxsize - 1, 0) = pixelof(255, 0, 255); }
bool repainted() { return pixelat(vxsize - 1, 0) != pixelof(255, 0, 255); }

void queue(int code) {
    if (code >= CLICK) {
        const tile &t = tiles[code - CLICK];
        addcode(MOUSE_PRESSED);
        addcode(t.px + 10);
        addcode(t.py + 10);
    } else {
        addcode(code);
    }
}

int selectedtile() {
    for (int i = 0; i < NUMTILES; i++)
        if (tiles[i].flags & TF_SELECTED) return i;
    return -1;
}

TEST(MainLoop, FirstPassPaintsWithAnEmptyQueue) {
    if (!started()) GTEST_SKIP() << "needs the first pass of a process of its own";
    mark();
    EXPECT_EQ(mainpass(), 1);
    EXPECT_TRUE(repainted());
    mark();
    EXPECT_EQ(mainpass(), 1);
    EXPECT_FALSE(repainted()) << "an idle pass repainted";
}

struct step {
    std::vector<int> codes;  // queued before the pass
    bool wantpaint;
    int wantresult;
};

struct loopcase {
    const char *name;
    std::vector<step> steps;
    int wantremoved, wantbacked;
    std::vector<int> wantgone;  // tiles removed at the end
    int wantselected;           // -1 for none
    bool wantexit;
};

// Tiles 0 and 11 (face 5) and then 1 and 10 (face 7) can be paired in turn.
const loopcase cases[] = {
    {"Left with nothing removed", {{{KEY_LEFT}, false, 1}, {{}, false, 1}}, 0, 0, {}, -1, false},
    {"Right with nothing undone", {{{KEY_RIGHT}, false, 1}, {{}, false, 1}}, 0, 0, {}, -1, false},
    {"three Lefts in one drain undo one pair",
     {{{CLICK + 0, CLICK + 11, CLICK + 1, CLICK + 10}, true, 1}, {{KEY_LEFT, KEY_LEFT, KEY_LEFT}, false, 1}, {{}, true, 1}, {{}, false, 1}},
     2, 1, {0, 11}, -1, false},
    {"Left then Right in one drain undoes nothing",
     {{{CLICK + 0, CLICK + 11}, true, 1}, {{KEY_LEFT, KEY_RIGHT}, false, 1}, {{}, false, 1}}, 2, 0, {0, 11}, -1, false},
    {"Right then Left in one drain undoes one pair",
     {{{CLICK + 0, CLICK + 11, CLICK + 1, CLICK + 10}, true, 1}, {{KEY_LEFT}, false, 1}, {{}, true, 1},
      {{KEY_RIGHT, KEY_LEFT}, false, 1}, {{}, true, 1}, {{}, false, 1}},
     0, 2, {}, -1, false},
    {"a removal and a Left in one drain", {{{CLICK + 0, CLICK + 11, KEY_LEFT}, true, 1}, {{}, true, 1}, {{}, false, 1}}, 0, 1, {}, -1, false},
    {"Enter then Left", {{{CLICK + 0, CLICK + 11}, true, 1}, {{KEY_ENTER, KEY_LEFT}, true, 1}, {{}, false, 1}}, 0, 0, {}, -1, false},
    {"Escape then a click", {{{KEY_ESCAPE, CLICK + 0}, true, 1}, {{}, false, 0}}, 0, 0, {}, 0, true},
    // Taken as keys, the coordinates would be Enter, Escape, Left and Right.
    {"release and move records take their coordinates", {{{MOUSE_RELEASED, KEY_ENTER, KEY_ESCAPE, MOUSE_MOVED, KEY_LEFT, KEY_RIGHT}, false, 1}, {{}, false, 1}},
     0, 0, {}, -1, false},
    {"F1 repaints with no further tile set", {{{KEY_F1}, true, 1}, {{}, false, 1}}, 0, 0, {}, -1, false},
    {"F2 repaints with no background picture", {{{KEY_F2}, true, 1}, {{}, false, 1}}, 0, 0, {}, -1, false},
    {"undo, select a restored tile, redo",
     {{{CLICK + 0, CLICK + 11}, true, 1}, {{KEY_LEFT}, false, 1}, {{}, true, 1}, {{CLICK + 0}, true, 1}, {{KEY_RIGHT}, false, 1}, {{}, true, 1}},
     2, 0, {0, 11}, -1, false},
    {"a selection does not outlive Enter", {{{CLICK + 0}, true, 1}, {{KEY_ENTER}, true, 1}}, 0, 0, {}, -1, false},
};

TEST(MainLoop, Passes) {
    started();
    for (const loopcase &c : cases) {
        exitflag = 0;
        while (nextcode() >= 0) {
        }
        scanlayout(layout);
        msg = clickonatile;
        for (tile &t : boardtiles()) t.face = 34;
        tiles[0].face = tiles[11].face = 5;
        tiles[1].face = tiles[10].face = 7;
        mainpass();  // settles what an earlier case left for the next pass, and sets the positions
        ASSERT_EQ(tiles[73].px, 291) << c.name;
        for (size_t k = 0; k < c.steps.size(); k++) {
            const step &s = c.steps[k];
            for (int code : s.codes) queue(code);
            mark();
            EXPECT_EQ(mainpass(), s.wantresult) << c.name << ", pass " << k + 1;
            EXPECT_EQ(repainted(), s.wantpaint) << c.name << ", pass " << k + 1;
        }
        EXPECT_EQ(removed, c.wantremoved) << c.name;
        EXPECT_EQ(backed, c.wantbacked) << c.name;
        for (int i = 0; i < NUMTILES; i++) {
            bool gone = false;
            for (int g : c.wantgone) gone |= g == i;
            EXPECT_EQ((tiles[i].flags & TF_REMOVED) != 0, gone) << c.name << ": tile " << i;
        }
        EXPECT_EQ(selectedtile(), c.wantselected) << c.name;
        EXPECT_EQ(msg, c.wantselected >= 0 ? clickonanothertile : clickonatile) << c.name << ": prompt \"" << msg << "\"";
        EXPECT_EQ(exitflag != 0, c.wantexit) << c.name;
        EXPECT_EQ(nextcode(), -1) << c.name << ": codes left in the queue";
    }
}

// The board of the cases above, painted once, nothing queued.
void freshboard() {
    exitflag = 0;
    while (nextcode() >= 0) {
    }
    scanlayout(layout);
    msg = clickonatile;
    for (tile &t : tiles) t.face = 34;
    tiles[0].face = tiles[11].face = 5;
    cursortile = -1;
    mainpass();
}

// Free tiles in reading order: row by row from the top, left to right,
// lower levels first.
std::vector<int> readingorder() {
    setfreebits();
    std::vector<int> order;
    for (int i = 0; i < NUMTILES; i++)
        if (isfree(tiles[i])) order.push_back(i);
    std::sort(order.begin(), order.end(), [](int a, int b) {
        const tile &s = tiles[a], &t = tiles[b];
        return s.gy != t.gy ? s.gy < t.gy : s.gx != t.gx ? s.gx < t.gx : s.level < t.level;
    });
    return order;
}

// The cursor's outline, two pixels round the drawn face of tile i.
bool outlined(int i) {
    const tile &t = tiles[i];
    const uint16_t ring = pixelof(255, 208, 0);
    int x = tilepx(t.gx, t.level), y = tilepy(t.gy, t.level);
    return pixelat(x - 4, y) == ring && pixelat(x + 39, y + 49) == ring && pixelat(x - 3, y + 25) == ring &&
           pixelat(x + 20, y + 25) != ring;
}

int pass(std::vector<int> codes) {
    for (int code : codes) queue(code);
    mark();
    mainpass();
    return repainted();
}

TEST(MainLoop, WithoutKeyboardTheCursorKeysDoNothing) {
    started();
    keyboardon = 0;
    freshboard();
    EXPECT_FALSE(pass({KEY_TAB, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_TAB})) << "the bare game repainted";
    EXPECT_EQ(selectedtile(), -1);
    EXPECT_EQ(cursortile, -1);
    EXPECT_EQ(removed, 0);
}

TEST(MainLoop, KeyboardCursorPlaysAPair) {
    started();
    keyboardon = 1;
    freshboard();
    std::vector<int> order = readingorder();
    ASSERT_GT(order.size(), 4u);
    // Shown by the first cursor key, on the first free tile; Tab steps on,
    // Shift+Tab back, and back again past the first to the last.
    EXPECT_TRUE(pass({KEY_TAB}));
    EXPECT_EQ(cursortile, order[0]);
    EXPECT_TRUE(outlined(order[0]));
    EXPECT_TRUE(pass({KEY_TAB, KEY_TAB}));
    EXPECT_EQ(cursortile, order[2]);
    EXPECT_TRUE(outlined(order[2]));
    EXPECT_FALSE(outlined(order[0])) << "the outline left behind";
    markkey(SDLK_LSHIFT, KMOD_LSHIFT, 1);
    pass({KEY_TAB});
    EXPECT_EQ(cursortile, order[1]);
    pass({KEY_TAB, KEY_TAB});
    EXPECT_EQ(cursortile, order.back());
    markkey(SDLK_LSHIFT, KMOD_LSHIFT, 0);
    pass({KEY_TAB});
    EXPECT_EQ(cursortile, order[0]);
    // Down goes to the nearest row below, Up back to the row above.
    pass({KEY_DOWN});
    EXPECT_GT(tiles[cursortile].gy, tiles[order[0]].gy);
    int below = cursortile;
    pass({KEY_UP});
    EXPECT_LT(tiles[cursortile].gy, tiles[below].gy);
    EXPECT_EQ(selectedtile(), -1) << "moving took a tile";
    // Space on tile 0 selects it, on tile 11 takes the pair; the cursor moves
    // on to a free tile.
    while (cursortile != 0) pass({KEY_TAB});
    EXPECT_TRUE(pass({KEY_SPACE}));
    EXPECT_EQ(selectedtile(), 0);
    EXPECT_EQ(msg, clickonanothertile);
    while (cursortile != 11) pass({KEY_TAB});
    pass({KEY_SPACE});
    EXPECT_EQ(removed, 2);
    EXPECT_NE(tiles[0].flags & TF_REMOVED, 0);
    EXPECT_NE(tiles[11].flags & TF_REMOVED, 0);
    ASSERT_GE(cursortile, 0);
    EXPECT_TRUE(isfree(tiles[cursortile]));
    EXPECT_TRUE(outlined(cursortile));
    // The game's own keys keep their meaning: Left takes the pair back.
    pass({KEY_LEFT});
    pass({});
    EXPECT_EQ(removed, 0);
    keyboardon = 0;
}

}  // namespace
