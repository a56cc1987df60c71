// game_solve.cpp -- the plain search, the replay and random moves.
#include "support/game_solve.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/game.h"

namespace {

// The tiles on the board, a bit each, for the largest layout.
struct position {
    // Rounds up to whole words: 144 tiles would take (144 + 63) / 64 = 3.
    uint64_t w[(MAXTILES + 63) / 64];
    bool operator==(const position &o) const = default;
    bool empty() const {
        uint64_t m = 0;
        for (uint64_t x : w) m |= x;
        return !m;
    }
};
struct positionhash {
    size_t operator()(const position &p) const {
        uint64_t h = 0;
        for (uint64_t x : p.w) h = (h ^ x) * 0x9E3779B97F4A7C15u;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Tile i is bit i & 63 of word i >> 6, so tile 70 is bit 6 of word 1. Faces are not part of the
// key.
position now() {
    position p{};
    for (int i = 0; i < tilecount; i++)
        if (!(tiles[i].flags & TF_REMOVED)) p.w[i >> 6] |= uint64_t{1} << (i & 63);
    return p;
}

// Depth-first search that plays moves on tiles itself and takes them back. Since positions carry
// no faces, lost holds good for one deal only, and exhaustive starts each run with a new search.
struct search {
    std::unordered_set<position, positionhash> lost;
    long limit;
    bool over = false;

    bool win() {
        position p = now();
        if (p.empty()) return true;
        if (lost.count(p)) return false;
        // Counts positions proved lost, not moves tried; over then tells giving up apart from a
        // real loss.
        if (static_cast<long>(lost.size()) > limit) {
            over = true;
            return false;
        }
        setfreebits();
        // The free tiles are listed before any move, because the recursive win() calls run
        // setfreebits on deeper boards and overwrite the free bits.
        std::vector<int> open;
        for (int i = 0; i < tilecount; i++)
            if (isfree(tiles[i])) open.push_back(i);
        for (size_t a = 0; a < open.size(); a++)
            for (size_t b = a + 1; b < open.size(); b++) {
                int i = open[a], j = open[b];
                if (!match(tiles[i].face, tiles[j].face)) continue;
                tiles[i].flags |= TF_REMOVED;
                tiles[j].flags |= TF_REMOVED;
                bool w = win();
                // Both tiles go back before the result is looked at, so the board is restored on a
                // win and on giving up too.
                tiles[i].flags &= ~TF_REMOVED;
                tiles[j].flags &= ~TF_REMOVED;
                if (w) return true;
                // Leaves before the insert below: a position whose search was cut short is not
                // proved lost.
                if (over) return false;
            }
        lost.insert(p);
        return false;
    }
};

}  // namespace

int exhaustive(long limit) {
    search s;
    s.limit = limit;
    bool w = s.win();
    // The search left free bits of some deeper position; this recomputes them for the restored
    // board.
    setfreebits();
    if (s.over) return -1;
    return w ? SOLVE_WIN : SOLVE_LOST;
}

std::string replaysolution() {
    std::ostringstream why;
    int saved[MAXTILES];
    for (int i = 0; i < tilecount; i++) saved[i] = tiles[i].flags;
    int onboard = 0;
    for (const tile &t : boardtiles()) onboard += !(t.flags & TF_REMOVED);
    if (solvelength != onboard) why << solvelength << " tiles in the order, " << onboard << " on the board; ";
    for (int k = 0; k + 1 < solvelength && why.str().empty(); k += 2) {
        int a = solveorder[k], b = solveorder[k + 1];
        // Checked before either number is used as an index into tiles.
        if (a < 0 || a >= tilecount || b < 0 || b >= tilecount || a == b) {
            why << "pair " << k / 2 << " names tiles " << a << ", " << b;
            break;
        }
        setfreebits();
        for (int i : {a, b})
            if (!isfree(tiles[i])) why << "pair " << k / 2 << ": tile " << i << " not free; ";
        if (!match(tiles[a].face, tiles[b].face))
            why << "pair " << k / 2 << ": faces " << tiles[a].face << ", " << tiles[b].face << "; ";
        tiles[a].flags |= TF_REMOVED;
        tiles[b].flags |= TF_REMOVED;
    }
    // Reached after a failed pair as well, so the caller's removals come back whatever was found.
    for (int i = 0; i < tilecount; i++) tiles[i].flags = saved[i];
    setfreebits();
    return why.str();
}

int randommove() {
    setfreebits();
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < tilecount; i++)
        for (int j = i + 1; j < tilecount; j++)
            if (isfree(tiles[i]) && isfree(tiles[j]) && match(tiles[i].face, tiles[j].face)) pairs.push_back({i, j});
    if (pairs.empty()) return 0;
    // The free bits are not recomputed after this removal; the next call does that first.
    auto [i, j] = pairs[static_cast<size_t>(rand()) % pairs.size()];
    tiles[i].flags |= TF_REMOVED;
    tiles[j].flags |= TF_REMOVED;
    return 1;
}

int solvewhole() {
    solvestart();
    int v;
    while ((v = solvestep(2000)) == SOLVE_THINKING) {
    }
    return v;
}

bool loadboard(const char *board) {
    // A character's place here is its face: '9' is 9, 'a' is 10, 'A' is 36 and 'H' is 43.
    const std::string digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH";
    scanlayout(layout);
    if (std::string(board).size() != NUMTILES) return false;
    for (int i = 0; i < NUMTILES; i++) {
        if (board[i] == '.') {
            tiles[i].flags |= TF_REMOVED;
        } else {
            tiles[i].face = static_cast<int>(digits.find(board[i]));
        }
    }
    return true;
}
