// deal_test.cpp -- the deal: the faces it hands out, the removal order it
// leaves behind, what a new deal resets, and the attempts that get stuck and
// start over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/game_deal.h"

namespace {

// What was wrong with the deal now in tiles and solution, or "" when nothing.
// Checks the faces, the state right after a deal, and that replaying the
// removal order pair by pair takes two free matching tiles each time and
// empties the board. Leaves every tile removed.
std::string checkdeal() {
    std::ostringstream why;
    if (tilecount != 144) why << "tilecount " << tilecount << "; ";
    if (removed != 0 || backed != 0) why << "removed " << removed << ", backed " << backed << "; ";
    int count[44] = {};
    for (int i = 0; i < NUMTILES; i++) {
        const tile &t = tiles[i];
        if (t.flags & (TF_REMOVED | TF_SELECTED)) why << "tile " << i << " has flags " << t.flags << "; ";
        if (t.face < 0 || t.face > 43)
            why << "tile " << i << " has face " << t.face << "; ";
        else
            count[t.face]++;
    }
    for (int f = 0; f <= 43; f++) {
        int want = f <= 33 ? 4 : f >= 36 ? 1 : 0;
        if (count[f] != want) why << "face " << f << " dealt " << count[f] << " times; ";
    }
    if (!why.str().empty()) return why.str();

    for (int p = 0; p < 72; p++) {
        setfreebits();
        int a = solution[2 * p], b = solution[2 * p + 1];
        if (a < 0 || a >= NUMTILES || b < 0 || b >= NUMTILES) {
            why << "pair " << p << " names tiles " << a << ", " << b;
            return why.str();
        }
        for (int i : {a, b})
            if (tiles[i].flags & (TF_BLOCKED | TF_REMOVED)) why << "pair " << p << ": tile " << i << " not free (flags " << tiles[i].flags << "); ";
        if (a == b || !match(tiles[a].face, tiles[b].face))
            why << "pair " << p << ": tiles " << a << ", " << b << " with faces " << tiles[a].face << ", " << tiles[b].face << "; ";
        if (!why.str().empty()) return why.str();
        tiles[a].flags |= TF_REMOVED;
        tiles[b].flags |= TF_REMOVED;
    }
    for (int i = 0; i < NUMTILES; i++)
        if (!(tiles[i].flags & TF_REMOVED)) why << "tile " << i << " left on the board; ";
    return why.str();
}

// The random numbers rand gives after srand(seed), in order.
std::vector<int> drawsfor(unsigned seed, size_t n) {
    std::vector<int> draws(n);
    srand(seed);
    for (int &d : draws) d = rand();
    return draws;
}

// The pair list a deal must build from its first 144 draws: the faces
// shuffled by their keys, then each unpaired face with the next one it
// matches.
std::vector<int> pairsfrom(const std::vector<int> &draws) {
    std::vector<int> keys(NUMTILES);
    for (int j = 0; j < NUMTILES; j++) keys[j] = (draws[j] & 0xffff00) | (j < 136 ? j / 4 : j - 100);
    std::sort(keys.begin(), keys.end());
    std::vector<int> pairs;
    std::vector<bool> paired(NUMTILES);
    for (int i = 0; i < NUMTILES; i++) {
        if (paired[i]) continue;
        for (int j = i + 1; j < NUMTILES; j++)
            if (!paired[j] && match(keys[i] & 0xff, keys[j] & 0xff)) {
                pairs.push_back(keys[i] & 0xff);
                pairs.push_back(keys[j] & 0xff);
                paired[i] = paired[j] = true;
                break;
            }
    }
    return pairs;
}

// Four towers of seven and 58 stacks of two, none touching another: the
// attempts often end with the last tiles standing on each other.
std::vector<int> towers() {
    std::vector<int> table;
    for (int k = 0; k < 62; k++) table.insert(table.end(), {k < 4 ? 7 : 2, 3 * (k % 12), 3 * (k / 12)});
    table.push_back(0);
    return table;
}

struct dealt {
    std::vector<int> gx, gy, level, face, order;
    bool operator==(const dealt &) const = default;
};
dealt snapshot() {
    dealt d;
    for (const tile &t : boardtiles()) {
        d.gx.push_back(t.gx);
        d.gy.push_back(t.gy);
        d.level.push_back(t.level);
        d.face.push_back(t.face);
    }
    d.order.assign(solution, solution + NUMTILES);
    return d;
}

}  // namespace

TEST(Deal, TenThousandDealsHoldEveryFaceAndClear) {
    for (unsigned seed = 1; seed <= 10000; seed++) {
        // The last replay left every tile removed; add a game in progress.
        tiles[seed % NUMTILES].flags |= TF_SELECTED;
        removed = 8;
        backed = 3;
        srand(seed);
        scanlayout(layout);
        std::string why = checkdeal();
        if (!why.empty()) {
            ADD_FAILURE() << "seed " << seed << ": " << why;
            break;
        }
    }
}

TEST(Deal, SameSeedSameDeal) {
    unsigned const seeds[] = {1, 2, 99, 31337, 4000000000u};
    for (unsigned seed : seeds) {
        srand(seed);
        scanlayout(layout);
        dealt first = snapshot();
        srand(seed + 1);
        scanlayout(layout);
        dealt other = snapshot();
        srand(seed);
        scanlayout(layout);
        EXPECT_EQ(snapshot(), first) << "seed " << seed;
        EXPECT_NE(other.face, first.face) << "seeds " << seed << " and " << seed + 1 << " deal the same faces";
    }
}

TEST(Deal, RedealDiscardsTheGame) {
    srand(5);
    scanlayout(layout);
    dealt before = snapshot();
    // A game in progress: two pairs removed, one undone, a tile selected,
    // and the positions the painter gave every tile.
    for (int i : {0, 1, 2, 3}) tiles[i].flags |= TF_REMOVED;
    tiles[10].flags |= TF_SELECTED;
    for (tile &t : boardtiles()) {
        t.flags |= TF_OPEN_TOP | TF_BLOCKED;
        t.px = -7;
        t.py = -9;
    }
    removed = 4;
    backed = 1;
    srand(6);
    scanlayout(layout);
    dealt after = snapshot();
    EXPECT_EQ(after.gx, before.gx);
    EXPECT_EQ(after.gy, before.gy);
    EXPECT_EQ(after.level, before.level);
    for (int i = 0; i < NUMTILES; i++) {
        EXPECT_EQ(tiles[i].px, -7) << "tile " << i << ": the painter alone sets px";
        EXPECT_EQ(tiles[i].py, -9) << "tile " << i << ": the painter alone sets py";
    }
    std::string why = checkdeal();
    EXPECT_EQ(why, "");
}

TEST(Deal, LastStepBitsAreLeftInPlace) {
    // The open-side bits after a deal are those of the board with one pair left.
    srand(8);
    scanlayout(layout);
    std::vector<int> left(NUMTILES);
    for (int i = 0; i < NUMTILES; i++) left[i] = tiles[i].flags;
    for (int i = 0; i < 142; i++) tiles[solution[i]].flags |= TF_REMOVED;
    setfreebits();
    for (int i = 0; i < NUMTILES; i++) EXPECT_EQ(left[i], tiles[i].flags & ~TF_REMOVED) << "tile " << i;
}

// Each deal is played again from the same seed's random numbers: the pair list
// from the first 144, then attempt after attempt from the full board until one
// clears it. The deal must come out as the last attempt, with the faces of the
// pair list in order, having used exactly the draws of all the attempts.
TEST(Deal, AttemptsStartOverFromTheFullBoard) {
    std::vector<int> const table = towers();
    struct { const char *name; const int *table; unsigned seeds; } const cases[] = {
        {"built-in layout", layout, 300},
        {"towers and stacks", table.data(), 60},
    };
    for (const auto &c : cases) {
        int restarted = 0;
        for (unsigned seed = 1; seed <= c.seeds; seed++) {
            std::vector<int> draws = drawsfor(seed, 1 << 18);
            srand(seed);
            scanlayout(c.table);
            int const next[2] = {rand(), rand()};
            dealt deal = snapshot();
            std::string why = checkdeal();
            ASSERT_EQ(why, "") << c.name << ", seed " << seed;

            std::vector<int> pairs = pairsfrom(draws);
            for (int s = 0; s < NUMTILES; s++)
                ASSERT_EQ(deal.face[deal.order[s]], pairs[s]) << c.name << ", seed " << seed << ": face of the tile removed " << s << "th";

            size_t at = NUMTILES;
            int attempts = 0;
            attemptrun run;
            do {
                run = replayattempt([&draws, &at] { return draws.at(at++); });
                attempts++;
            } while (!run.completed);
            ASSERT_EQ(run.order, deal.order) << c.name << ", seed " << seed << ", " << attempts << " attempts";
            EXPECT_EQ(next[0], draws[at]) << c.name << ", seed " << seed << ": the deal used other draws than its attempts";
            EXPECT_EQ(next[1], draws[at + 1]) << c.name << ", seed " << seed;
            if (attempts > 1) restarted++;
        }
        // Both tables need a second attempt now and then; the towers often.
        EXPECT_GT(restarted, 0) << c.name << ": no deal started over, so nothing here tried it";
    }
}
