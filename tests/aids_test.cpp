// aids_test.cpp -- the aids through passes of the main loop: H, S and
// Backspace with the aids on, the same keys changing nothing with them off,
// and hints that never lead into a dead end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/game_board.h"
#include "support/game_pcx.h"
#include "support/game_solve.h"
#include "support/screen.h"

namespace {

// Start-up once per process; then every call deals deal 7 afresh with
// the aids on or off.
void start(int aids) {
    static bool done;
    if (!done) {
        enterscratchdir();
        std::vector<rgb> palette;
        for (int k = 0; k < 256; k++) palette.push_back(tilecolour(k));
        writepcx("tiles0.pcx", 376, 238, tileimage(376, 238), palette);
        usedummyvideo();
        startup();
        done = true;
    }
    aidson = aids;
    dealnumber = 7;
    aidsbeforedeal();
    scanlayout(layout);
    aidsdealt();
    msg = clickonatile;
    mainpass();
}

// Passes until the aids have a verdict and nothing more to do. The first
// pass is where they see what changed since the last.
void settle() {
    mainpass();
    while (aidsverdict() == SOLVE_THINKING) mainpass();
    for (int k = 0; k < 3; k++) mainpass();
}

void press(int code) {
    addcode(code);
    mainpass();
    settle();
}

std::vector<int> hinted() {
    std::vector<int> h;
    for (int i = 0; i < NUMTILES; i++)
        if (tiles[i].flags & TF_HINT) h.push_back(i);
    return h;
}

void take(int a, int b) {
    recordpair(a, b);
    tiles[a].flags |= TF_REMOVED;
    tiles[b].flags |= TF_REMOVED;
}

struct snapshot {
    std::vector<int> flags, faces;
    int removed, backed, shuffled;
    std::vector<uint16_t> screen;
    const char *msg;
    bool operator==(const snapshot &) const = default;
};

snapshot now() {
    snapshot s{{}, {}, removed, backed, shuffled, {}, msg};
    for (const tile &t : boardtiles()) {
        s.flags.push_back(t.flags);
        s.faces.push_back(t.face);
    }
    for (int y = 0; y < vysize; y++)
        for (int x = 0; x < vxsize; x++) s.screen.push_back(pixelat(x, y));
    return s;
}

TEST(AidsOff, TheirKeysChangeNothing) {
    start(0);
    take(solution[0], solution[1]);
    mainpass();
    mainpass();
    struct {
        const char *name;
        int code;
    } const keys[] = {{"h", KEY_HINT}, {"H", KEY_HINT_SHIFTED}, {"s", KEY_SHUFFLE}, {"S", KEY_SHUFFLE_SHIFTED}, {"Backspace", KEY_REWIND}};
    for (auto k : keys) {
        snapshot before = now();
        addcode(k.code);
        for (int p = 0; p < 3; p++) EXPECT_EQ(mainpass(), 1) << k.name;
        EXPECT_TRUE(now() == before) << k.name << " changed the game without the aids";
    }
}

TEST(Aids, HintLightensAPairThatKeepsTheDealWinnable) {
    start(1);
    press(KEY_HINT);
    std::vector<int> h = hinted();
    ASSERT_EQ(h.size(), 2u);
    setfreebits();
    EXPECT_TRUE(isfree(tiles[h[0]]) && isfree(tiles[h[1]]) && match(tiles[h[0]].face, tiles[h[1]].face));
    // A key ends the hint.
    press(KEY_F2);
    EXPECT_TRUE(hinted().empty());
}

TEST(Aids, ShuffleIsAStepOfTheHistory) {
    start(1);
    take(solution[0], solution[1]);
    settle();
    std::vector<int> before;
    for (const tile &t : boardtiles()) before.push_back(t.face);
    press(KEY_SHUFFLE);
    ASSERT_EQ(shuffled, 1);
    std::vector<int> after;
    for (const tile &t : boardtiles()) after.push_back(t.face);
    EXPECT_NE(after, before);
    std::vector<int> a, b;
    for (int i = 0; i < NUMTILES; i++) {
        if (tiles[i].flags & TF_REMOVED) {
            EXPECT_EQ(after[i], before[i]) << "the removed tile " << i << " was given a new face";
        } else {
            a.push_back(after[i]);
            b.push_back(before[i]);
        }
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "the faces on the board are not the same faces";
    EXPECT_EQ(aidsverdict(), SOLVE_WIN);
    press(KEY_LEFT);
    std::vector<int> back;
    for (const tile &t : boardtiles()) back.push_back(t.face);
    EXPECT_EQ(back, before) << "Left did not take the shuffle back";
    EXPECT_EQ(removed, 2) << "Left took a pair back along with the shuffle";
    press(KEY_RIGHT);
    std::vector<int> again;
    for (const tile &t : boardtiles()) again.push_back(t.face);
    EXPECT_EQ(again, after) << "Right did not shuffle again";
    press(KEY_LEFT);
    press(KEY_LEFT);
    EXPECT_EQ(removed, 0);
}

// Random removals from deal 7 on, each in the history, until the aids find
// the board lost; the prompt warns from exactly that removal on.
TEST(Aids, DeadEndWarnedAndBackspaceGoesBack) {
    start(1);
    srand(1);
    for (;;) {
        int was[NUMTILES];
        for (int i = 0; i < NUMTILES; i++) was[i] = tiles[i].flags & TF_REMOVED;
        ASSERT_TRUE(randommove()) << "the random game ran out of moves while winnable";
        std::vector<int> gone;
        for (int i = 0; i < NUMTILES; i++)
            if ((tiles[i].flags & TF_REMOVED) && !was[i]) gone.push_back(i);
        recordpair(gone[0], gone[1]);
        settle();
        if (aidsverdict() == SOLVE_LOST) break;
        if (removed == NUMTILES) {
            press(KEY_ENTER);  // cleared after all: the next deal
            continue;
        }
        ASSERT_STREQ(msg, clickonatile) << "after " << removed / 2 << " pairs";
    }
    int lostat = removed;
    EXPECT_STREQ(msg, aiddeadend);
    EXPECT_EQ(solvewhole(), SOLVE_LOST);
    press(KEY_HINT);
    EXPECT_STREQ(msg, aidhintlost);
    EXPECT_TRUE(hinted().empty());
    press(KEY_REWIND);
    for (int k = 0; k < 10; k++) settle();
    EXPECT_EQ(removed, lostat - 2) << "Backspace did not stop at the last winnable position";
    EXPECT_EQ(backed, 1);
    EXPECT_STREQ(msg, clickonatile);
    press(KEY_REWIND);
    EXPECT_STREQ(msg, aidwinnable);
    press(KEY_RIGHT);
    EXPECT_EQ(removed, lostat);
    EXPECT_STREQ(msg, aiddeadend);
    uint16_t warned = pixelat(vxsize - 141, vysize - 81);
    // One pair further one Left no longer reaches a winnable board.
    int was[NUMTILES];
    for (int i = 0; i < NUMTILES; i++) was[i] = tiles[i].flags & TF_REMOVED;
    if (randommove()) {
        std::vector<int> gone;
        for (int i = 0; i < NUMTILES; i++)
            if ((tiles[i].flags & TF_REMOVED) && !was[i]) gone.push_back(i);
        recordpair(gone[0], gone[1]);
        settle();
        EXPECT_TRUE(msg == aiddeadendback || msg == aidnopairback) << msg;
        press(KEY_LEFT);
        settle();
        EXPECT_STREQ(msg, aiddeadend);
    }
    // A shuffle that saves the deal ends the warning.
    press(KEY_SHUFFLE);
    ASSERT_EQ(aidsverdict(), SOLVE_WIN);
    EXPECT_STREQ(msg, clickonatile);
    // The warning stood out from the board behind it, and has gone.
    EXPECT_NE(pixelat(vxsize - 141, vysize - 81), warned) << "the dead-end warning is drawn like any prompt, or stays";
}

// A board lost from the start, with no step to take back (a kept record
// can hold one): the prompts name S, the one way on.
TEST(Aids, LostWithNothingToTakeBackNamesTheShuffle) {
    start(1);
    // A full board of deal 7's faces in an arrangement that cannot be cleared.
    ASSERT_TRUE(loadboard("9cswvo4dafm5xejnf312tF4a6r7ncu8gEdcw18tHqtmgbsmouo1570v6qwo9j4vgi2v0injpihghekkABp48s2qxld3l3qitlrprxeb001kbnwujh8Gf9u665dDk3Clambfcsa77ph92rx5e"));
    resethistory();
    settle();
    ASSERT_EQ(aidsverdict(), SOLVE_LOST);
    EXPECT_TRUE(msg == aiddeadendshuffle || msg == aidnopairshuffle) << msg;
    press(KEY_HINT);
    EXPECT_STREQ(msg, aidhintshuffle);
    press(KEY_SHUFFLE);
    EXPECT_EQ(aidsverdict(), SOLVE_WIN);
    EXPECT_STREQ(msg, clickonatile);
}

// Shuffles up to the limit of the history, and one more: the prompt says
// that none is left, not that none could help.
TEST(Aids, ShufflesUpToTheLimit) {
    start(1);
    for (int k = 0; k < MAXSHUFFLES; k++) press(KEY_SHUFFLE);
    ASSERT_EQ(shuffled, MAXSHUFFLES);
    press(KEY_SHUFFLE);
    EXPECT_EQ(shuffled, MAXSHUFFLES);
    EXPECT_STREQ(msg, aidnoshufflesleft);
}

// A search that takes long says so when a key waits for it.
TEST(Aids, ALongSearchSaysSo) {
    start(1);
    ASSERT_TRUE(loadboard("bx8xnfqwbpmob0sn62iBottHpn0gw5Flej2ls86lvfGmlu11j5v6hbw2jh9Ektpm5p3n4ai44ixjr8qoe07qvkr0rc6ddcuem3d72gasauhCatA817seif3owhdrkf994ug7gcx39D5v1cqk"));
    mainpass();
    addcode(KEY_HINT);
    mainpass();
    ASSERT_EQ(aidsverdict(), SOLVE_THINKING);
    EXPECT_STREQ(msg, aidthinking);
    uint32_t asked = gticks();
    while (msg == aidthinking && aidsverdict() == SOLVE_THINKING && gticks() - asked < 10000) mainpass();
    ASSERT_EQ(aidsverdict(), SOLVE_THINKING) << "the board was decided too soon to tell";
    EXPECT_STREQ(msg, aidthinkinglong);
    EXPECT_GE(gticks() - asked, 1900u);
}

// What the aids tell the main loop of their own work, by which a page that
// sleeps until input comes knows to go on, or when to wake.
TEST(Aids, TellTheLoopOfTheirWork) {
    start(0);
    EXPECT_EQ(aidsdue(), -1) << "without the aids";
    start(1);
    settle();
    EXPECT_EQ(aidsdue(), -1) << "with a verdict and nothing asked";
    press(KEY_HINT);
    ASSERT_EQ(hinted().size(), 2u);
    EXPECT_GT(aidsdue(), 0) << "while the hint is lit";
    EXPECT_LE(aidsdue(), 1500) << "while the hint is lit";
    aidsturn(0);
    EXPECT_EQ(aidsdue(), 0) << "switched off, a repaint to make";
    mainpass();
    EXPECT_EQ(aidsdue(), -1) << "switched off and repainted";
    aidsturn(1);
    ASSERT_TRUE(loadboard("bx8xnfqwbpmob0sn62iBottHpn0gw5Flej2ls86lvfGmlu11j5v6hbw2jh9Ektpm5p3n4ai44ixjr8qoe07qvkr0rc6ddcuem3d72gasauhCatA817seif3owhdrkf994ug7gcx39D5v1cqk"));
    mainpass();
    ASSERT_EQ(aidsverdict(), SOLVE_THINKING);
    EXPECT_EQ(aidsdue(), 0) << "while the search goes on";
}

// Enter goes on from the last deal number to the first.
TEST(Aids, EnterAfterTheLastDealNumber) {
    start(0);
    dealnumber = MAXDEAL;
    addcode(KEY_ENTER);
    mainpass();
    EXPECT_EQ(dealnumber, 0);
}

// The verdicts the aids remember are kept by the whole board: with a lost
// board remembered, hundreds of other deals' full boards, some of which
// fall where it is kept, are each found winnable.
TEST(Aids, RemembersABoardOnlyForItself) {
    start(1);
    srand(1);
    while (aidsverdict() != SOLVE_LOST) {
        if (!randommove()) scanlayout(layout);  // cleared: the next deal
        settle();
    }
    for (unsigned seed = 1; seed <= 300; seed++) {
        srand(seed);
        scanlayout(layout);
        aidspass();
        ASSERT_NE(aidsverdict(), SOLVE_LOST) << "the full board of deal seed " << seed << " was called lost";
    }
}

// Hints followed move after move from the deal never reach a lost board,
// and the board so cleared says so.
TEST(Aids, HintsNeverLeadIntoADeadEnd) {
    start(1);
    for (int move = 0; move < NUMTILES / 2; move++) {
        press(KEY_HINT);
        std::vector<int> h = hinted();
        ASSERT_EQ(h.size(), 2u) << "move " << move;
        take(h[0], h[1]);
        settle();
        ASSERT_NE(aidsverdict(), SOLVE_LOST) << "move " << move;
        if (move % 6 == 5) {
            ASSERT_EQ(solvewhole(), SOLVE_WIN) << "move " << move;
        }
    }
    EXPECT_EQ(std::string(msg).rfind("Cleared ", 0), 0u) << msg;
    EXPECT_NE(strstr(msg, ", 0 back"), nullptr) << msg;
    // S on the cleared board has nothing to deal anew.
    press(KEY_SHUFFLE);
    EXPECT_EQ(shuffled, 0);
    EXPECT_EQ(std::string(msg).rfind("Cleared ", 0), 0u) << msg;
}

// The cleared board counts the pairs taken back (a shuffle taken back is
// not one) and the shuffles made.
TEST(Aids, ClearedCountsPairsTakenBackAndShuffles) {
    start(1);
    take(solution[0], solution[1]);
    settle();
    for (int code : {KEY_LEFT, KEY_RIGHT, KEY_SHUFFLE, KEY_LEFT, KEY_RIGHT}) press(code);
    ASSERT_EQ(shuffled, 1);
    while (removed < NUMTILES) {
        press(KEY_HINT);
        std::vector<int> h = hinted();
        ASSERT_EQ(h.size(), 2u) << "after " << removed / 2 << " pairs";
        take(h[0], h[1]);
        settle();
    }
    std::string said = msg;
    EXPECT_EQ(said.rfind("Cleared ", 0), 0u) << said;
    EXPECT_EQ(said.substr(said.size() - 11), " 1 back 1 S") << said;
}

// The hint is drawn unlike the selection and unlike a plain tile.
TEST(Aids, HintDrawnUnlikeTheSelection) {
    start(1);
    press(KEY_HINT);
    std::vector<int> h = hinted();
    ASSERT_EQ(h.size(), 2u);
    tile &t = tiles[h[0]];
    auto face = [&](int flags) {
        t.flags = (t.flags & ~(TF_HINT | TF_SELECTED)) | flags;
        doit();
        std::vector<uint16_t> p;
        for (int y = 0; y < FACEH; y++)
            for (int x = 0; x < FACEW; x++) p.push_back(pixelat(t.px - 2 + x, t.py + 2 + y));
        return p;
    };
    std::vector<uint16_t> hint = face(TF_HINT), selected = face(TF_SELECTED), plain = face(0);
    EXPECT_NE(hint, selected);
    EXPECT_NE(hint, plain);
}

// The cleared board counts the pairs Left took back on the way, made again
// by Right or taken anew; a shuffle taken back is no pair.
TEST(Aids, ClearedBoardCountsThePairsTakenBack) {
    struct row {
        const char *what;
        std::vector<int> keys;  // pressed once 20 tiles are off the board
        int back;
    };
    const row rows[] = {
        {"two taken back and made again", {KEY_LEFT, KEY_LEFT, KEY_RIGHT, KEY_RIGHT}, 2},
        {"three taken back and taken anew", {KEY_LEFT, KEY_LEFT, KEY_LEFT}, 3},
        {"a shuffle made and taken back", {KEY_SHUFFLE, KEY_LEFT}, 0},
        {"a pair and the shuffle after it taken back", {KEY_SHUFFLE, KEY_LEFT, KEY_LEFT}, 1},
    };
    for (const row &r : rows) {
        start(1);
        bool pressed = false;
        while (removed < NUMTILES) {
            if (removed == 20 && !pressed) {
                for (int key : r.keys) press(key);
                pressed = true;
                continue;
            }
            press(KEY_HINT);
            std::vector<int> h = hinted();
            ASSERT_EQ(h.size(), 2u) << r.what << ", " << removed << " removed";
            take(h[0], h[1]);
            settle();
        }
        std::string text = msg, want = ", " + std::to_string(r.back) + " back";
        EXPECT_EQ(text.rfind("Cleared ", 0), 0u) << r.what << ": " << text;
        EXPECT_TRUE(text.size() >= want.size() && text.compare(text.size() - want.size(), want.size(), want) == 0)
            << r.what << ": " << text;
    }
}

}  // namespace
