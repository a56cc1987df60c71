// endurance_test.cpp -- a long seeded run of random input through the main
// loop's own pass: clicks on and off the tiles and on their box edges,
// releases, moves, commands, other keys and full queues, with the board's
// invariants and every removal checked after each pass.
//
// PAGODA_ENDURANCE_RECORDS sets the number of input records (30000 unless
// set), PAGODA_ENDURANCE_SEED the seed; a failure names both, so the run
// can be repeated exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/game_board.h"
#include "support/game_pcx.h"
#include "support/game_start.h"
#include "support/screen.h"

namespace {

long envnumber(const char *name, long fallback) {
    const char *v = getenv(name);
    return v && *v ? strtol(v, nullptr, 10) : fallback;
}

// Start-up as the game does it, in a scratch directory holding two tile sets
// of different sizes and two backgrounds, so F1 and F2 really load pictures.
void startgame() {
    startinscratch([] {
        std::vector<rgb> palette;
        for (int k = 0; k < 256; k++) palette.push_back(tilecolour(k));
        writepcx("tiles1.pcx", 400, 250, tileimage(400, 250), palette);
        std::vector<uint8_t> bg(100 * 100);
        for (size_t i = 0; i < bg.size(); i++) bg[i] = static_cast<uint8_t>(i * 7 % 251);
        writepcx("bg0.pcx", 100, 100, bg, spreadpalette());
        bg.resize(64 * 50);
        writepcx("bg1.pcx", 64, 50, bg, spreadpalette());
    });
}

int queueroom() { return (codetake - codeput - 1 + QUEUESIZE) % QUEUESIZE; }

// What the game holds between passes.
struct state {
    tile board[MAXTILES];
    int solution[MAXTILES];
    int removed, backed;
    int tilesetnumber, bgsetnumber;
};

state snapshot() {
    state s;
    memcpy(s.board, tiles, sizeof tiles);
    memcpy(s.solution, solution, sizeof solution);
    s.removed = removed;
    s.backed = backed;
    s.tilesetnumber = tilesetnumber;
    s.bgsetnumber = bgsetnumber;
    return s;
}

// The game's free-tile rule applied to a board of our own, leaving the game's board alone.
void setfreebitsof(tile *board) {
    static tile keep[MAXTILES];
    memcpy(keep, tiles, sizeof tiles);
    memcpy(tiles, board, sizeof tiles);
    setfreebits();
    memcpy(board, tiles, sizeof tiles);
    memcpy(tiles, keep, sizeof tiles);
}

// What the records of one pass asked for, as far as the checks need it.
struct passcodes {
    bool enter = false;   // a new deal; the board before it no longer counts
    bool escape = false;
    int histstep = 0;     // the last Left (1) or Right (-1) of the pass
    int f1 = 0, f2 = 0;   // how many of each
};

struct figures {
    long records = 0, passes = 0, dropped = 0, pairs = 0, deals = 0, undos = 0, redos = 0, bursts = 0;
    long clicks = 0, edgeclicks = 0, cleared = 0, maxremoved = 0;
};

// Puts the records of one pass into the queue, a mouse record only with room
// for all three values, as the input layer does.
class feeder {
public:
    explicit feeder(unsigned seed) : rng(seed) {}

    passcodes fill(const state &before, figures &fig) {
        passcodes p;
        // The clicks aim at the board as the player sees it, its free-tile
        // bits as the last repaint left them: right after an undo the tiles
        // it covers again still look free.
        board = before.board;
        planselected = -1;
        for (int i = 0; i < NUMTILES; i++)
            if (before.board[i].flags & TF_SELECTED) planselected = i;
        used.assign(NUMTILES, false);

        // Some passes fill the queue and more; some hold no click, so the
        // history steps of a player who looks back and forth come through.
        bool burst = pick(20) == 0;
        bool quiet = !burst && pick(6) == 0;
        int want = burst ? 1000 : 10 + pick(21);
        if (burst) fig.bursts++;
        // A cleared board is soon dealt anew.
        if (before.removed == NUMTILES && pick(4) == 0) {
            key(KEY_ENTER, p);
            fig.records++;
        }
        for (int n = 0; n < want; n++) {
            int room = queueroom();
            if (room == 0) break;
            // Chances in ten thousand: mostly clicks, some releases and moves,
            // now and then a history step, rarely a picture, a deal or Escape.
            int r = pick(10000);
            if (room < 3) r = 6000 + pick(4000);  // no room for a whole mouse record
            if (quiet && r < 4600) r += 4600;
            // {r below, key}, after the mouse records below 6000.
            static constexpr int commands[][2] = {{6002, KEY_ENTER}, {6012, KEY_F1},   {6022, KEY_F2},
                                                  {6027, KEY_ESCAPE}, {6087, KEY_LEFT}, {6127, KEY_RIGHT}};
            if (r < 4600) {
                mouse(MOUSE_PRESSED, fig);
            } else if (r < 6000) {
                mouse(pick(2) ? MOUSE_RELEASED : MOUSE_MOVED, fig);
            } else {
                int code = -1;
                for (const auto &c : commands)
                    if (code < 0 && r < c[0]) code = c[1];
                key(code < 0 ? otherkey() : code, p);
            }
            fig.records++;
        }
        if (quiet && queueroom() > 0) {
            key(pick(2) ? KEY_LEFT : KEY_RIGHT, p);
            fig.records++;
        }
        if (burst) {
            // The queue is full: whatever comes now is dropped, the queue unchanged.
            for (int k = 0; k < 8; k++) {
                int put = codeput;
                addcode(k & 1 ? KEY_ENTER : KEY_LEFT);
                if (codeput != put) failure = "a full queue took a value";
                fig.dropped++;
            }
        }
        return p;
    }

    std::string failure;  // set when the queue misbehaved while filling

private:
    std::mt19937 rng;
    const tile *board = nullptr;  // the board before the pass
    int planselected = -1;        // the selection the clicks so far would leave
    std::vector<bool> used;       // tiles the planned clicks have paired already

    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    void key(int code, passcodes &p) {
        addcode(code);
        switch (code) {
        case KEY_ENTER: p.enter = true; break;
        case KEY_ESCAPE: p.escape = true; break;
        case KEY_F1: p.f1++; break;
        case KEY_F2: p.f2++; break;
        case KEY_LEFT: p.histstep = 1; break;
        case KEY_RIGHT: p.histstep = -1; break;
        default: break;
        }
    }

    // Any other key code the input layer can make, with its modifiers folded in.
    int otherkey() {
        for (;;) {
            int c = pick(1024);
            if (c != KEY_ENTER && c != KEY_ESCAPE && c != KEY_F1 && c != KEY_F2 && c != KEY_LEFT && c != KEY_RIGHT) return c;
        }
    }

    // A free tile other than except whose face matches face (any free tile
    // for face -1), not yet paired by this pass's plan.
    int freetile(int face, int except) {
        int found[NUMTILES], n = 0;
        for (int i = 0; i < NUMTILES; i++)
            if (i != except && !used[i] && isfree(board[i]) && (face < 0 || match(face, board[i].face)))
                found[n++] = i;
        return n ? found[pick(n)] : -1;
    }

    // A free tile with a free partner, or -1 when the board is stuck.
    int freepaired() {
        int found[NUMTILES], n = 0;
        for (int i = 0; i < NUMTILES; i++)
            if (!used[i] && isfree(board[i]) && freetile(board[i].face, i) >= 0) found[n++] = i;
        return n ? found[pick(n)] : -1;
    }

    void put(int code, int x, int y) {
        addcode(code);
        addcode(x);
        addcode(y);
    }

    void mouse(int code, figures &fig) {
        int r = pick(100);
        if (code != MOUSE_PRESSED || r < 10) {
            // Anywhere on the window and a little beyond it.
            put(code, pick(vxsize + 40) - 20, pick(vysize + 40) - 20);
            return;
        }
        fig.clicks++;
        if (r < 40) {
            // Any tile, free or not, on its box edges or just outside them.
            const tile &t = board[pick(NUMTILES)];
            int xs[] = {t.px, t.px + 39, t.px - 1, t.px + 40, t.px + 1 + pick(38)};
            int ys[] = {t.py, t.py + 45, t.py - 1, t.py + 46, t.py + 1 + pick(44)};
            put(code, xs[pick(5)], ys[pick(5)]);
            fig.edgeclicks++;
            return;
        }
        // Like a player: a free tile that matches the selection; with nothing
        // selected, one that has a free partner; with no partner for the
        // selection, the selected tile again, to let it go.
        int sel = planselected;
        int ti = sel >= 0 ? freetile(board[sel].face, sel) : freepaired();
        if (ti < 0) ti = sel >= 0 ? sel : freetile(-1, -1);
        if (ti < 0) {
            put(code, pick(vxsize), pick(vysize));
            return;
        }
        const tile &t = board[ti];
        put(code, t.px + 4 + pick(32), t.py + 4 + pick(38));
        if (sel >= 0 && match(board[sel].face, t.face)) {
            used[sel] = used[ti] = true;
            planselected = -1;
        } else if (sel < 0) {
            planselected = ti;
        } else if (ti == sel) {
            planselected = -1;
        }
    }
};

std::string tilename(int i) { return "tile " + std::to_string(i); }

// The invariants of the board between passes; empty when they hold.
std::string checkinvariants() {
    std::ostringstream out;
    int selected = -1, nselected = 0;
    for (int i = 0; i < NUMTILES; i++) {
        if (tiles[i].flags & TF_SELECTED) {
            selected = i;
            nselected++;
            if (tiles[i].flags & TF_REMOVED) out << tilename(i) << " is selected and removed; ";
        }
    }
    if (nselected > 1) out << nselected << " tiles selected; ";
    if (msg != (selected >= 0 ? clickonanothertile : clickonatile))
        out << "prompt \"" << (msg ? msg : "(none)") << "\" with " << nselected << " tiles selected; ";
    if (removed < 0 || removed % 2 != 0 || backed < 0 || removed + 2 * backed > NUMTILES)
        out << "removed " << removed << ", backed " << backed << "; ";
    else {
        std::vector<int> seen(NUMTILES, 0);
        for (int k = 0; k < removed + 2 * backed; k++) {
            int i = solution[k];
            if (i < 0 || i >= NUMTILES) {
                out << "history entry " << k << " is " << i << "; ";
                continue;
            }
            if (seen[i]++) out << tilename(i) << " twice in the history; ";
            bool gone = (tiles[i].flags & TF_REMOVED) != 0;
            if (gone != (k < removed))
                out << tilename(i) << " at history entry " << k << (gone ? " is" : " is not") << " removed; ";
        }
        for (int i = 0; i < NUMTILES; i++)
            if ((tiles[i].flags & TF_REMOVED) && !seen[i]) out << tilename(i) << " is removed but not in the history; ";
    }
    return out.str();
}

// The removed part of the history is a way of playing the board down to
// where it stands: from the full board, each pair free and matching just
// before it goes. Undo puts back the last pair and redo takes it again, and a
// removal by click comes after the pairs removed, so this holds between any
// two passes; empty when it does.
std::string checkhistory() {
    std::ostringstream out;
    static tile replay[MAXTILES];
    memcpy(replay, tiles, sizeof replay);
    for (tile &t : replay) t.flags &= ~TF_REMOVED;
    for (int k = 0; k + 1 < removed && k + 1 < NUMTILES; k += 2) {
        setfreebitsof(replay);
        int a = solution[k], b = solution[k + 1];
        if (a < 0 || a >= NUMTILES || b < 0 || b >= NUMTILES || a == b) {
            out << "pair " << a << ", " << b << " in the history; ";
            break;
        }
        for (int i : {a, b})
            if (!isfree(replay[i]))
                out << tilename(i) << " removed as pair " << k / 2 << " while " << (replay[i].flags & TF_REMOVED ? "gone" : "blocked") << "; ";
        if (!match(replay[a].face, replay[b].face))
            out << "tiles " << a << " and " << b << " removed with faces " << replay[a].face << " and " << replay[b].face << "; ";
        replay[a].flags |= TF_REMOVED;
        replay[b].flags |= TF_REMOVED;
    }
    return out.str();
}

// What a pass may have done, against the state before it and the records it
// was given; empty when all is well.
std::string checkpass(const state &before, const passcodes &p) {
    std::ostringstream out;
    out << checkinvariants();
    if (memcmp(solution, before.solution, sizeof solution) != 0 || removed != before.removed) out << checkhistory();
    if (!p.enter) {
        for (int i = 0; i < NUMTILES; i++)
            if (tiles[i].face != before.board[i].face) out << tilename(i) << " changed its face without a deal; ";
        // Clicks only add pairs and the one history step of a pass takes
        // back or adds one, so the pairs both states hold are the same.
        for (int k = 0; k < std::min(before.removed, removed); k++)
            if (solution[k] != before.solution[k]) out << "history entry " << k << " changed; ";
        if (!p.histstep && backed != before.backed && backed != 0)
            out << "backed " << backed << " from " << before.backed << " with neither Left nor Right; ";
        // A history longer than the pass's one step can make it came from
        // removals by click, which forget what was undone; an undo at the end
        // of the pass leaves one pair to redo.
        int step = p.histstep == 1 ? -2 : p.histstep == -1 ? 2 : 0;
        bool clicked = removed - before.removed > step && (p.histstep != 1 || removed > 0);
        if (clicked && backed > (p.histstep == 1 ? 1 : 0))
            out << "backed " << backed << " after pairs removed by clicks; ";
    } else {
        // A deal starts a new history; only an undo after it leaves a pair to redo.
        if (backed > (p.histstep == 1 ? 1 : 0)) out << "backed " << backed << " after a deal; ";
        int count[NUMFACES] = {};
        for (const tile &t : boardtiles()) {
            if (t.face < 0 || t.face >= NUMFACES) {
                out << "face " << t.face << " dealt; ";
                return out.str();
            }
            count[t.face]++;
        }
        for (int f = 0; f < NUMFACES; f++)
            if (count[f] != (f < 34 ? 4 : f < 36 ? 0 : 1)) out << "face " << f << " dealt " << count[f] << " times; ";
    }
    // F1 and F2 step through the two pictures of each kind.
    int wantset = (before.tilesetnumber + p.f1) % 2;
    if (tilesetnumber != wantset)
        out << "tile set " << tilesetnumber << " after " << p.f1 << " F1, expected " << wantset << "; ";
    else if (tilesgs.image == nullptr || tilesgs.xsize != (wantset ? 400 : TILESETW))
        out << "tile set " << wantset << " not loaded; ";
    int wantbg = p.f2 ? (before.bgsetnumber + p.f2) % 2 : before.bgsetnumber;
    if (bgsetnumber != wantbg)
        out << "background " << bgsetnumber << " after " << p.f2 << " F2, expected " << wantbg << "; ";
    return out.str();
}

TEST(Endurance, RandomInputThroughTheMainLoop) {
    long records = envnumber("PAGODA_ENDURANCE_RECORDS", 30000);
    unsigned seed = static_cast<unsigned>(envnumber("PAGODA_ENDURANCE_SEED", 20250611));
    std::string repeat = "seed " + std::to_string(seed) + ", " + std::to_string(records) +
                         " records (PAGODA_ENDURANCE_SEED, PAGODA_ENDURANCE_RECORDS)";
    SCOPED_TRACE(repeat);

    startgame();
    // The deals follow the seed too.
    srand(seed);
    scanlayout(layout);
    ASSERT_EQ(mainpass(), 1);
    ASSERT_EQ(tiles[73].px, 291) << "the first pass did not paint";

    feeder feed(seed);
    figures fig;
    auto start = std::chrono::steady_clock::now();
    while (fig.records < records) {
        state before = snapshot();
        passcodes p = feed.fill(before, fig);
        ASSERT_EQ(feed.failure, "") << "pass " << fig.passes + 1;
        int result = mainpass();
        fig.passes++;
        std::string problems = checkpass(before, p);
        if (result != 1) problems += "the pass returned " + std::to_string(result) + "; ";
        if (nextcode() != -1) problems += "codes left in the queue; ";
        if ((exitflag != 0) != p.escape) problems += std::string("exitflag ") + (exitflag ? "set" : "clear") + "; ";
        ASSERT_EQ(problems, "") << "after pass " << fig.passes << ", record " << fig.records;

        // Only what a pass shows for certain: a history shorter than before
        // without a deal was undone; a pair more with one pair fewer to redo
        // was redone (a removal by click leaves nothing to redo).
        bool undone = !p.enter && removed < before.removed;
        bool redone = !p.enter && removed == before.removed + 2 && backed == before.backed - 1;
        if (!p.enter && removed > before.removed + 2 * redone) fig.pairs += (removed - before.removed) / 2 - redone;
        fig.deals += p.enter;
        fig.undos += undone;
        fig.redos += redone;
        if (removed > fig.maxremoved) fig.maxremoved = removed;
        if (removed == NUMTILES && before.removed != NUMTILES) fig.cleared++;
        if (exitflag) {
            // The next pass ends the game at once and leaves the queue alone.
            addcode(KEY_ENTER);
            state held = snapshot();
            ASSERT_EQ(mainpass(), 0) << "pass " << fig.passes << ": a pass ran after Escape";
            ASSERT_EQ(nextcode(), KEY_ENTER) << "pass " << fig.passes << ": the ending pass took codes";
            ASSERT_EQ(removed, held.removed);
            ASSERT_EQ(memcmp(held.board, tiles, sizeof tiles), 0)
                << "pass " << fig.passes << ": the ending pass changed the board";
            exitflag = 0;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("%ld records in %ld passes (%ld full-queue bursts, %ld values dropped), %ld clicks (%ld on box edges),\n"
           "%ld pairs removed, %ld deals, %ld undos, %ld redos, %ld boards cleared, at most %ld removed; %.1f s\n",
           fig.records, fig.passes, fig.bursts, fig.dropped, fig.clicks, fig.edgeclicks, fig.pairs, fig.deals, fig.undos,
           fig.redos, fig.cleared, fig.maxremoved, seconds);
    // A run long enough to mean anything takes every road at least once.
    if (records >= 10000) {
        EXPECT_GT(fig.pairs, 0) << repeat;
        EXPECT_GT(fig.deals, 0) << repeat;
        EXPECT_GT(fig.undos, 0) << repeat;
        EXPECT_GT(fig.redos, 0) << repeat;
    }
}

}  // namespace
