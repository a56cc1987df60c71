// solver_test.cpp -- the solver against a plain search over every order of
// moves, on positions built by hand, met in random games and given random
// faces; every order it gives is played through the game's own rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/game.h"
#include "support/game_solve.h"

namespace {

// Plays random moves on deal seed until at most most tiles are left.
void playdown(unsigned seed, int most) {
    srand(seed);
    scanlayout(layout);
    int left = NUMTILES;
    while (left > most && randommove()) left -= 2;
}

int onboard() {
    int n = 0;
    for (const tile &t : tiles) n += !(t.flags & TF_REMOVED);
    return n;
}

// The faces of the tiles on the board dealt again at random, as pairs of
// matching faces, so each group keeps an even count of at most four.
void randomfaces() {
    int faces[NUMTILES], n = 0;
    for (int i = 0; i < NUMTILES; i++)
        if (!(tiles[i].flags & TF_REMOVED)) faces[n++] = i;
    int used[NUMFACES] = {};
    for (int k = 0; k + 1 < n; k += 2) {
        int f;
        do f = rand() % 36; while (used[f] == 4);
        used[f] += 2;
        // 34 and 35 stand for the two bonus groups: two different faces of one.
        int a = f < 34 ? f : f == 34 ? 36 + rand() % 4 : 40 + rand() % 4;
        int b = f < 34 ? f : a - a % 4 + (a % 4 + 1 + rand() % 3) % 4;
        tiles[faces[k]].face = a;
        tiles[faces[k + 1]].face = b;
    }
}

// The solver's verdict on the board in tiles against the plain search's;
// a win must come with an order the game's rules accept.
void agree(const std::string &what) {
    int want = exhaustive(4000000);
    ASSERT_GE(want, 0) << what << ": the plain search gave up";
    int got = solvewhole();
    EXPECT_EQ(got, want) << what << " (" << onboard() << " tiles)";
    if (got == SOLVE_WIN) {
        EXPECT_EQ(replaysolution(), "") << what;
    }
}

TEST(Solver, HandMadeBoards) {
    // {tiles kept, faces given to them in order, verdict}
    struct {
        std::vector<int> keep, faces;
        int want;
    } const cases[] = {
        {{}, {}, SOLVE_WIN},                                   // the empty board is cleared
        {{0, 1}, {5, 5}, SOLVE_WIN},                           // two free tiles side by side
        {{0, 2}, {36, 39}, SOLVE_WIN},                         // two faces of one bonus group
        {{0, 2}, {36, 40}, SOLVE_LOST},                        // of two groups
        {{0, 1}, {34, 34}, SOLVE_LOST},                        // a face that matches nothing
        {{0, 1, 2}, {5, 5, 5}, SOLVE_LOST},                    // one of three is left over
        {{13, 14}, {7, 7}, SOLVE_LOST},                        // tile 14 stands on tile 13
        {{13, 14, 0, 1}, {7, 8, 8, 7}, SOLVE_WIN},             // each goes with a free tile
        {{13, 14, 0, 1}, {7, 7, 8, 8}, SOLVE_LOST},            // the stacked two must go together
        {{13, 14, 0, 1}, {7, 7, 7, 7}, SOLVE_WIN},             // four alike: split across the stack
        {{70, 46, 47, 48}, {9, 9, 9, 9}, SOLVE_WIN},           // a row of four: from the ends in
        {{46, 47, 48, 49, 50}, {9, 9, 3, 3, 9}, SOLVE_LOST},   // an odd group
    };
    for (const auto &c : cases) {
        scanlayout(layout);
        for (tile &t : tiles) t.flags |= TF_REMOVED;
        for (size_t k = 0; k < c.keep.size(); k++) {
            tiles[c.keep[k]].flags &= ~TF_REMOVED;
            tiles[c.keep[k]].face = c.faces[k];
        }
        std::string what = "tiles";
        for (int i : c.keep) what.append(" ").append(std::to_string(i));
        EXPECT_EQ(solvewhole(), c.want) << what;
        if (c.want == SOLVE_WIN) {
            EXPECT_EQ(replaysolution(), "") << what;
        }
        // The plain search must agree wherever the faces can be cleared at all.
        if (c.keep.size() % 2 == 0 && c.faces != std::vector<int>{34, 34}) agree(what);
    }
}

// Positions of random games, from the deal's faces and from random ones,
// at 60 tiles or fewer. The whole count runs in the optimised build.
TEST(Solver, AgreesWithThePlainSearch) {
    const char *env = getenv("PAGODA_SOLVER_POSITIONS");
    int positions = env ? atoi(env) : 600;
    int done = 0;
    for (unsigned seed = 1; done < positions; seed++) {
        playdown(seed, 60);
        if (seed % 2) randomfaces();
        while (done < positions && onboard() > 0) {
            agree("seed " + std::to_string(seed));
            done++;
            if (!randommove()) break;
        }
        if (HasFailure()) return;
    }
}

}  // namespace
