// mainloop_test.cpp -- passes of the main loop driven through the code queue:
// which passes repaint, how undo and redo requests of one drain combine, and
// how Escape, Enter, F1, F2 and the mouse records are taken.
#include <gtest/gtest.h>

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

}  // namespace
