// solver_test.cpp -- the solver against a plain search over every order of
// moves, on positions built by hand, met in random games and given random
// faces; every order it gives is played through the game's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// Takes the pairs of the deal's own order on deal seed until at most most
// tiles are left: a position any number of tiles from the end.
void cleardown(unsigned seed, int most) {
    srand(seed);
    scanlayout(layout);
    for (int k = 0; NUMTILES - k > most; k += 2) {
        tiles[solution[k]].flags |= TF_REMOVED;
        tiles[solution[k + 1]].flags |= TF_REMOVED;
    }
}

int onboard() {
    int n = 0;
    for (const tile &t : boardtiles()) n += !(t.flags & TF_REMOVED);
    return n;
}

// The faces of the tiles on the board dealt again at random, as pairs of
// matching faces, so each group keeps an even count of at most four. With
// eights, of at most eight, as on a layout of more than 144 tiles, from
// fewer groups (eight plain faces and the two bonus groups) so that many
// groups on the board hold six or eight.
void randomfaces(bool eights = false) {
    int faces[NUMTILES], n = 0;
    for (int i = 0; i < NUMTILES; i++)
        if (!(tiles[i].flags & TF_REMOVED)) faces[n++] = i;
    int used[NUMFACES] = {};
    int most = eights ? 8 : 4;
    for (int k = 0; k + 1 < n; k += 2) {
        int f;
        do {
            f = rand() % (eights ? 10 : 36);
            if (eights && f >= 8) f += 26;
        } while (used[f] == most);
        used[f] += 2;
        // 34 and 35 stand for the two bonus groups: two different faces of one.
        int a = f < 34 ? f : f == 34 ? 36 + rand() % 4 : 40 + rand() % 4;
        int b = f < 34 ? f : a - a % 4 + (a % 4 + 1 + rand() % 3) % 4;
        tiles[faces[k]].face = a;
        tiles[faces[k + 1]].face = b;
    }
}

// The solver's verdict on the board in tiles against the plain search's,
// as it runs and with the split search alone; a win must come with an
// order the game's rules accept.
void agree(const std::string &what) {
    int want = exhaustive(4000000);
    ASSERT_GE(want, 0) << what << ": the plain search gave up";
    for (int budget : {1500, 0}) {
        solveplainbudget = budget;
        int got = solvewhole();
        solveplainbudget = 1500;
        EXPECT_EQ(got, want) << what << " (" << onboard() << " tiles), plain budget " << budget;
        if (got == SOLVE_WIN) {
            EXPECT_EQ(replaysolution(), "") << what << ", plain budget " << budget;
        }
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
        for (tile &t : boardtiles()) t.flags |= TF_REMOVED;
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

// Stacks standing apart, each tile on the one below, and a row of single
// tiles side by side, only its ends free: letters from the bottom up and
// from the left, A a group of eight (of one face, or the flowers twice
// over), B and C smaller groups. Each board is found by trying every order
// of moves, and each hinges on which pairs of the eight go together: of the
// pairs of A free at the start, only one leads to a cleared board, or none
// although there are many.
TEST(Solver, GroupsOfEight) {
    struct {
        std::vector<std::string> stacks;
        std::string row;
        int want;
    } const cases[] = {
        {{"A", "BA", "CAAABA", "A", "CA"}, "", SOLVE_WIN},   // one of ten
        {{"BBA", "AAABA", "C", "A", "BACA"}, "", SOLVE_WIN},  // one of six
        {{"ABBA", "AAABBA", "AA"}, "", SOLVE_WIN},            // one of three
        {{"ABCAABA", "BA"}, "CAABA", SOLVE_WIN},              // one of three, two of them in the row
        {{"BAA", "BB", "ACCA"}, "AAABA", SOLVE_LOST},         // six, none
        {{"CACA", "B", "A", "A"}, "AABAA", SOLVE_LOST},       // ten, none
        {{"BA", "AAAAA", "BA", "B", "BA"}, "", SOLVE_LOST},   // six, none
        {{"BBBAA", "AA"}, "AABAA", SOLVE_LOST},               // six, none
    };
    for (bool flowers : {false, true}) {
        for (const auto &c : cases) {
            std::vector<int> rows;
            for (size_t k = 0; k < c.stacks.size(); k++) rows.insert(rows.end(), {static_cast<int>(c.stacks[k].size()), 4 * static_cast<int>(k), 0});
            for (size_t k = 0; k < c.row.size(); k++) rows.insert(rows.end(), {1, 2 * static_cast<int>(k), 4});
            rows.push_back(0);
            boardlayout l{};
            snprintf(l.name, sizeof l.name, "Stacks");
            std::copy(rows.begin(), rows.end(), l.table);
            char why[200];
            ASSERT_EQ(readylayout(&l, why, sizeof why), 0) << why;
            scanlayout(l.table);
            std::string what = "stacks";
            for (const std::string &st : c.stacks) what += " " + st;
            what += ", row " + c.row + (flowers ? ", A the flowers" : "");
            // The board puts the layout where the screen shows it.
            int left = 99, top = 99, as = 0;
            for (int i = 0; i < tilecount; i++) {
                left = std::min(left, static_cast<int>(tiles[i].gx));
                top = std::min(top, static_cast<int>(tiles[i].gy));
            }
            for (int i = 0; i < tilecount; i++) {
                const tile &t = tiles[i];
                int x = t.gx - left;
                char letter = t.gy == top ? c.stacks[static_cast<size_t>(x / 4)][static_cast<size_t>(t.level)] : c.row[static_cast<size_t>(x / 2)];
                tiles[i].face = letter == 'B' ? 7 : letter == 'C' ? 9 : flowers ? 36 + as++ % 4 : 3;
            }
            EXPECT_EQ(solvewhole(), c.want) << what;
            agree(what);
        }
    }
}

// Boards of random games that took the solver longest in the benchmark, in
// the characters loadboard reads. Too large for the plain search, and
// those the split search must back out of choices for: a win must replay,
// and both ways of running the solver must give the verdict found.
TEST(Solver, HardBoardsOfTheBenchmark) {
    struct {
        const char *board;
        int want;
    } const cases[] = {
        {".61jofm7stpd.3.lvfs6Gf3o2E1jl.dFclv60iHhxwp.eh0wl12nmgahbsk5Ce9buaqiv55i..r39rwqnmqh3snrba46wkcrj9o2q8u259i84t4numcBeuaA8vDc10787xe4.jpf7opdg0db", SOLVE_WIN},  // 29.5 ms
        {".x3c2mhBidw..1.d0r49rh......8rts.fa.5G.fw.jqs8mxp9.0nlmgxAdawr53cnb9Fp.q..uqgo.1v.47i5t6eidc.noa38imC.uE.we23qeh8.0.j..jvutj0hcneHD.tlssa96xbu57", SOLVE_WIN},  // 34.3 ms
        {".3rdnkwDma..Biqqfdxxj8HAp5.lj.r..kg.w9.m0.sx..htm5.pg.xw9.h48.t7se.00q.0..sfsg.ie.m6j.p72id7fe.ah4.8t.g..a642liujnC......9.atwdvq8h.Gvp4f9u7oe3o", SOLVE_WIN},  // 62.8 ms
        {"..ouxtjgx57cueF2tdtusf6johntE.2wdr21ivdq6.r.i5x8ek41H.wnGm4g7spCel.m3c049aha8B.jpxAkc3fedbru0v.h0wn7o.rf1b8k84.1b.w.pacnji7a0mgmpb...f2ih9oqglDk", SOLVE_WIN},  // 64.7 ms
        {"qumt3sl44Bp.cApxb76vrDgsc3f9gwiuthCo24rhces23opa3gtEleh9xt67Fmx1.mka0d0w.q8ra8jce.db51oewsabr54vdbokf56n2kfv19luq.p.Gfui9ni0ld6gwjqv0i5x1kj2jhHm", SOLVE_WIN},  // 24.1 ms
        {"kApvvwf74l9eF0.mcbua3jlCufuGg.qbs72rqo81usk8efnxBr5Do56fwqpmk9h1g3h03Hnole2va8l6a18t5cwtpdsdibckq5263oj1tj9b4idsitw6i4ha0pgjr7xhxd40cEexmgm972vr", SOLVE_WIN},  // 42.6 ms
        {"..ouxtjgx57.ueF2tdtusf6joh.tE.2wdr21ivdq6.r.i5x8ek41H.wnGm4g7spCel.m3c049.ha8B.jpxAkc3fedbru0v.h0w.7o.rf1b8k84.1b.w....nji7a0mgm.b...f2ih9oqglDk", SOLVE_LOST},  // 13.4 ms
        {".D8i69gt2jr679ndqnfhuaGkn2..jks0wjw4ghrd3.3.xs4tB5pCulhm9gpldl80oi.com6cqqobem9en.tlwipEmf10o6.bsbwqu18e.raxjvx7xestbd28f1AHh5rf0Fip.ag72u4741av", SOLVE_LOST},  // 20.9 ms
        {".9bkv8m3ccrpwwjqrtxd6jgpukehm0fm.DC618fqa.au4l.9n1.B1ckbx0elA9Gg.7.riw.8he24oc.5..iqvf3qt7db.i98Fgkh1g3w.dl0e2lauvf.0.5s.obxa77jxs.4du4hvjnr3im.", SOLVE_LOST},  // 33.7 ms
        {"D8hj5njE4tt.phAunj7fnp4w.cxd4.26.abv7u9id7u...xug5.po.3217xrrf6m.i.s0s58.w1kcfwvm5rhd6vtlvwd04.9h3.3f.8..eo.nle2amm1tp.9.9k32g61re....bxjBCFec8c", SOLVE_LOST},  // 9.6 ms
        {"tm9502rui64r.43xd0Ef8rto.woqc54b2ih53v06c.B.r.1v5v.22.pa8bv778Fe.j.o8hmoqcxljk9774pdpeflt16s.3.Dw3..6.s09nfbgcsupjdx1s1h.dHgxnhujf.A.GmCtka9mbu.", SOLVE_LOST},  // 30.1 ms
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(loadboard(c.board)) << c.board;
        for (int budget : {1500, 0}) {
            solveplainbudget = budget;
            int got = solvewhole();
            solveplainbudget = 1500;
            EXPECT_EQ(got, c.want) << c.board << ", plain budget " << budget;
            if (got == SOLVE_WIN) {
                EXPECT_EQ(replaysolution(), "") << c.board;
            }
        }
    }
}

// Boards with groups of six and eight, found among random ones, on which
// the split search alone must back out of choices in a group of eight and
// learn from them: two pairs of one group learned as one, for instance,
// fails them.
TEST(Solver, HardBoardsWithGroupsOfEight) {
    const char *const boards[] = {
        "....00022...................G.E.................EF.F..E...G...F..3.3........33.33.22..0...1..1..............D..A................................",
        "........1........1.1.............1E.G..A..................B...5..5.334.4.......4..4...3...3..3.300.............C.............B.3.3..............",
    };
    for (const char *board : boards) {
        ASSERT_TRUE(loadboard(board)) << board;
        agree(board);
        EXPECT_EQ(solvewhole(), SOLVE_WIN) << board;
    }
}

// Boards of random games on which the split search alone runs for hundreds
// of choices (thousands for the lost one) without the games of random
// moves that run beside it: a win they find must be a real clearing, and
// a lost board stays lost whatever they reach.
TEST(Solver, RandomGamesOnLongSearches) {
    struct {
        const char *board;
        int want;
    } const cases[] = {
        {"a5npvAct8mfmsx.q.rcjcl1u.j..6.4r.us19ghBdg0.w3Eg1n7F3.hil3hsa.on6Hedjpwxe.tstetohg9e4bDCl47fi0G7u2.4wdo91lvk2vrx8.b.u.7af05i6nidrf.wjk96q03ovxca", SOLVE_WIN},
        {".sc95xi3vcekq2osaos593hwxlbk7m1d.6f.A02te81wfBl7r6tm4u0Cqaom2eua.j.amFtuiho7gHgtvgxEp6h7js2l.4frpwrvd.n6nqiDnpnjdxv9jcu081e1rhl4qGfd.p0bgk4wick9", SOLVE_WIN},
        {"kApvvwf74l9eF0.m.bua3jlCufuGg.qbs72rqo81usk8efnxBr5Do56fwqpmk9h1g3h03Hnole2va8l6a18t5cwtpdsd.b.kq5263oj1tj9b4idsitw6..ha0pgjr7xhxd.0cEexmgm972vr", SOLVE_LOST},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(loadboard(c.board)) << c.board;
        solveplainbudget = 0;
        int got = solvewhole();
        solveplainbudget = 1500;
        EXPECT_EQ(got, c.want) << c.board;
        if (got == SOLVE_WIN) {
            EXPECT_EQ(replaysolution(), "") << c.board;
        }
    }
}

// Boards on which the split search alone, with no plain search first, must
// decide within a count of examined choices: one it decides that fast only
// when a failure blames just the choices that split a group with a free
// tile left stuck, so that it jumps back past choices that had no part in
// it; one of the hard boards above, that fast only when splits found to
// fail together are remembered and never put in force together again; and
// one that fast only when games of random moves clear it.
TEST(Solver, SearchesNoMoreThanItMust) {
    struct {
        const char *board;
        int want;
        long most;
    } const cases[] = {
        {".................862..........9..1..6............4.9..7...1...9..7.742.8.......9..80..801.6..7.464..1...........................................", SOLVE_LOST, 10},
        {".3rdnkwDma..Biqqfdxxj8HAp5.lj.r..kg.w9.m0.sx..htm5.pg.xw9.h48.t7se.00q.0..sfsg.ie.m6j.p72id7fe.ah4.8t.g..a642liujnC......9.atwdvq8h.Gvp4f9u7oe3o", SOLVE_WIN, 150},
        {"a5npvAct8mfmsx.q.rcjcl1u.j..6.4r.us19ghBdg0.w3Eg1n7F3.hil3hsa.on6Hedjpwxe.tstetohg9e4bDCl47fi0G7u2.4wdo91lvk2vrx8.b.u.7af05i6nidrf.wjk96q03ovxca", SOLVE_WIN, 60},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(loadboard(c.board)) << c.board;
        solveplainbudget = 0;
        solvenodes = 0;
        int got = solvewhole();
        solveplainbudget = 1500;
        EXPECT_EQ(got, c.want) << c.board;
        EXPECT_LE(solvenodes, c.most) << c.board;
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

// The same with groups of eight: random faces on 34 tiles (with groups so
// large the plain search takes too long above), and the positions of the
// games played on from there.
TEST(Solver, AgreesWithThePlainSearchOnGroupsOfEight) {
    const char *env = getenv("PAGODA_SOLVER_POSITIONS");
    int positions = env ? atoi(env) / 2 : 300;
    int done = 0;
    for (unsigned seed = 1; done < positions; seed++) {
        cleardown(seed, 34);
        randomfaces(true);
        while (done < positions && onboard() > 0) {
            agree("seed " + std::to_string(seed));
            done++;
            if (!randommove()) break;
        }
        if (HasFailure()) return;
    }
}

}  // namespace
