// solver.cpp -- decides whether the tiles still on the board can all be
// taken, and finds an order that takes them, in slices of bounded time.
//
// A short plain search over orders of moves decides most small boards at
// once. The search that follows does not try orders of moves: it chooses
// how the tiles of each match group split into pairs (a group of four has
// three splits, one of two has one; a layout of more than 144 tiles deals
// groups of eight, with 105). Its verdicts rest on these facts.
//
// 1. Taking a tile never makes another tile less free: tiles hold a tile
//    only by being on it or beside it.
// 2. With every group split, taking any pair of the split whose two tiles
//    are free, in any order, clears the board exactly when some order of
//    that split's pairs would (by 1, a pair once free stays free), and any
//    order that clears the board pairs each group one way. So the board can
//    be cleared exactly when some split clears it in one greedy play.
// 3. A partial choice is bounded by a looser game: the tiles of a group not
//    yet paired start once two of them are free together, and they then go
//    one by one as they come free. A greedy play of any split below the
//    choice is a play of the looser game, so if the looser game sticks, no
//    split below the choice clears the board. By 1 where it sticks does not
//    depend on the order it looks at the tiles, and it sticks sooner, never
//    later, as more groups are split.
// 4. When the looser game sticks, the choices to blame are all those that
//    split a group with a free tile left stuck. With any other choice
//    undone, no stuck tile could go: one not free stays so (1), and a free
//    one of a group whose choices all stand waits for its partner, or for
//    a start that never came, as before.
// 5. A set of splits that cannot all stand (a failure's blamed choices)
//    cannot stand wherever all of it stands again, for the rest of the
//    search of this board (by 3, more splits only make it stricter). Such
//    sets are learned; a branch holding one whole is cut, blamed on the
//    choices that put its splits in force.
// 6. When every candidate of a choice has failed, the union of their
//    blames, without the choice itself, is such a set. The candidates are
//    every tile the choice's first tile could go with (those the look-ahead
//    cut, with the blames that cut them, included), so any split keeping
//    the union's choices puts one candidate in force beside the choices of
//    that candidate's blame, which cannot all stand (4, 5, and 6 for the
//    choices that ran out below). So the search may jump back past choices
//    no failure names, and learn the union.
// 7. A group whose tiles on the board are all free goes first, whatever
//    its split: an order that clears the board stays legal with the
//    group's pairs moved to its front (by 1).
// 8. Below the root, the choice in force passed the look-ahead with the
//    same choices beneath it, and no set learned since then holds its split
//    (a set is learned from splits in force, and its first tile was paired
//    with another all the while). So neither the looser game nor a
//    learned set can fail a position below the root before its
//    look-ahead: the test build checks it.
// 9. The search may go back to the root at any time and keep what it
//    learned (5). Between restarts it runs for more and more choices
//    (Luby's sequence), so a run long enough for a verdict always comes.
//    Every other run breaks ties at random, so that a hard board is not
//    met the same way each time; the others keep the usual order, which
//    the sets learned since send elsewhere.
// 10. A group of six or eight is split by several choices, each pairing the
//    group's first tile not yet paired (in the group's own order of tiles)
//    with one of the others, until the last two pair without a choice; a
//    split is the pair a choice puts in force. Lemma 6 needs more here, as a
//    choice's candidates are only the tiles its group's earlier choices left:
//    a split keeping the union could pair the first tile with one of theirs.
//    It cannot, since every failure that names a choice names its group's
//    earlier choices too: the looser game's does (4); a learned set came
//    from such a failure, so it holds the splits of the choices before its
//    own, which paired every tile of the group below that choice's first,
//    and where it stands whole they are the choices before it now; and the
//    union of 6 drops only the latest choice. So if every candidate's
//    failure names the choice, a split keeping the union keeps the earlier
//    choices and pairs the first tile with a candidate, whose failure it
//    keeps whole; if one does not, that failure lies within the union.
#include <cassert>
#include <climits>
#include <cstring>

#include "game/game.h"

int solveorder[MAXTILES];
int solvelength;
long solvenodes;
int solveplainbudget = 1500;

namespace {

// A set of up to N small numbers, one bit each: tile indices, or splits.
template <int N>
struct bitset {
    static constexpr int WORDS = (N + 63) / 64;
    uint64_t w[WORDS];
    bool has(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
    void add(int i) { w[i >> 6] |= uint64_t{1} << (i & 63); }
    void drop(int i) { w[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
    bool meets(const bitset &o) const {
        uint64_t m = 0;
        for (int k = 0; k < WORDS; k++) m |= w[k] & o.w[k];
        return m;
    }
    bool empty() const {
        uint64_t m = 0;
        for (uint64_t x : w) m |= x;
        return !m;
    }
    // Counted here rather than by the compiler's builtin, which without the
    // POPCNT instruction calls a helper in libgcc_s: the installed game would
    // need one more shared library than SDL's and the C library.
    int count() const {
        int n = 0;
        for (uint64_t x : w) {
            x -= (x >> 1) & 0x5555555555555555u;
            x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
            x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
            n += static_cast<int>((x * 0x0101010101010101u) >> 56);
        }
        return n;
    }
    bool within(const bitset &o) const {
        uint64_t m = 0;
        for (int k = 0; k < WORDS; k++) m |= w[k] & ~o.w[k];
        return !m;
    }
    bool operator==(const bitset &o) const = default;
    void join(const bitset &o) {
        for (int k = 0; k < WORDS; k++) w[k] |= o.w[k];
    }
    void keep(const bitset &o) {
        for (int k = 0; k < WORDS; k++) w[k] &= o.w[k];
    }
    // The first tile of the set at or after i, or -1.
    int from(int i) const {
        for (int k = i >> 6; k < WORDS; k++) {
            uint64_t b = w[k];
            if (k == i >> 6) b &= ~uint64_t{0} << (i & 63);
            if (b) return k * 64 + __builtin_ctzll(b);
        }
        return -1;
    }
};
using tilebits = bitset<MAXTILES>;

constexpr int NOGROUP = -1;
constexpr int MAXGROUPS = 36;  // a group for each of the 34 plain faces and each bonus group
// Tiles of a group on the board, at most: four, or on a layout of more
// than 144 tiles, which deals groups twice over, eight.
constexpr int GROUPMOST = 8;

// The neighbours that decide whether a tile is free: those of the level
// above that cover it, and those of its own level beside its left and its
// right side. Built from the records' places with the same cells the
// free-tile rule looks at.
tilebits cover[MAXTILES], leftside[MAXTILES], rightside[MAXTILES];
tilebits affects[MAXTILES];  // the tiles whose freedom may change when this one goes

bool isfreein(int i, const tilebits &on) {
    if (cover[i].meets(on)) return false;
    return !leftside[i].meets(on) || !rightside[i].meets(on);
}

bool occupies(const tile &t, int c, int r) { return c >= t.gx && c <= t.gx + 1 && r >= t.gy && r <= t.gy + 1; }

void buildneighbours() {
    for (tilebits &a : affects) a = tilebits{};
    for (int i = 0; i < tilecount; i++) {
        cover[i] = leftside[i] = rightside[i] = tilebits{};
        const tile &t = tiles[i];
        int x = t.gx, y = t.gy;
        for (int j = 0; j < tilecount; j++) {
            if (j == i) continue;
            const tile &o = tiles[j];
            if (o.level == t.level + 1 &&
                (occupies(o, x, y) || occupies(o, x + 1, y) || occupies(o, x, y + 1) || occupies(o, x + 1, y + 1)))
                cover[i].add(j);
            if (o.level != t.level) continue;
            if (occupies(o, x - 1, y) || occupies(o, x - 1, y + 1)) leftside[i].add(j);
            if (occupies(o, x + 2, y) || occupies(o, x + 2, y + 1)) rightside[i].add(j);
        }
        for (int j = 0; j < tilecount; j++)
            if (cover[i].has(j) || leftside[i].has(j) || rightside[i].has(j)) affects[j].add(i);
    }
}

// The same neighbours as counts, for the looser game, which asks of a
// tile only whether it is free: how many of the tiles on the board cover
// each tile, hold its left side and its right side, and for each tile the
// counts its going lowers.
constexpr int COVERS = 0, LEFTS = 1, RIGHTS = 2;
struct blockers {
    uint8_t n[3][MAXTILES];
    bool freed(int i) const { return !n[COVERS][i] && (!n[LEFTS][i] || !n[RIGHTS][i]); }
};
blockers boardblockers;
tilebits boardfree;  // the tiles free on the board
constexpr int MAXHOLDS = MAXTILES * 8;  // a tile covers at most four and stands beside at most four
int holdsfrom[MAXTILES + 1], holds[MAXHOLDS];  // tile * 4 + which count

void countblockers(const tilebits &on) {
    boardfree = tilebits{};
    int n = 0;
    for (int j = 0; j < tilecount; j++) {
        holdsfrom[j] = n;
        for (int i = affects[j].from(0); i >= 0 && on.has(j); i = affects[j].from(i + 1)) {
            if (!on.has(i)) continue;
            if (cover[i].has(j) && n < MAXHOLDS) holds[n++] = i * 4 + COVERS;
            if (leftside[i].has(j) && n < MAXHOLDS) holds[n++] = i * 4 + LEFTS;
            if (rightside[i].has(j) && n < MAXHOLDS) holds[n++] = i * 4 + RIGHTS;
        }
    }
    holdsfrom[tilecount] = n;
    for (int i = 0; i < tilecount; i++) {
        tilebits c = cover[i], l = leftside[i], r = rightside[i];
        c.keep(on);
        l.keep(on);
        r.keep(on);
        boardblockers.n[COVERS][i] = static_cast<uint8_t>(c.count());
        boardblockers.n[LEFTS][i] = static_cast<uint8_t>(l.count());
        boardblockers.n[RIGHTS][i] = static_cast<uint8_t>(r.count());
        if (on.has(i) && boardblockers.freed(i)) boardfree.add(i);
    }
}

// Faces that match one another form a group, numbered in the order of
// their first face: a plain face on its own, each bonus group of four
// together. Faces that match nothing have no group.
int facegroup[NUMFACES];

void numbergroups() {
    int n = 0;
    for (int f = 0; f < NUMFACES; f++) {
        facegroup[f] = NOGROUP;
        for (int e = 0; e <= f && facegroup[f] == NOGROUP; e++)
            if (match(e, f)) facegroup[f] = e == f ? n++ : facegroup[e];
    }
}

// The tiles the looser game and the random games have looked at, for the
// random games' share of the time (see randomgame).
long searchwork, gamework;

// ---- the position being decided ----
tilebits board;               // the tiles on the board
int group[MAXTILES];          // match group of each tile on the board
int ntiles, boardlist[MAXTILES];
int members[MAXGROUPS][GROUPMOST], nmembers[MAXGROUPS];
int rank[MAXTILES];           // a tile's place among its group's members
int partner[MAXTILES];        // the tile it is paired with, or -1 while its group is not split
int prefix[MAXTILES], nprefix; // tiles taken before the search, in order
int suggest[MAXTILES];        // a partner to try first, from an order that cleared a board like it, or -1

// The looser game, and with every tile paired the exact one. Fills taken
// with the tiles in the order they go and gives how many went; a pair goes
// as two entries in a row. When stuck, stuck holds what is left.
int playout(int *taken, tilebits &stuck, const int *same = nullptr, int k = 0) {
    tilebits on = board;
    blockers b;
    for (int c = 0; c < 3; c++) memcpy(b.n[c], boardblockers.n[c], static_cast<size_t>(tilecount));
    bool started[MAXGROUPS] = {};
    int n = 0, at = 0;
    auto gone = [&](int i) {
        on.drop(i);
        for (int h = holdsfrom[i]; h < holdsfrom[i + 1]; h++) b.n[holds[h] & 3][holds[h] >> 2]--;
    };
    for (; n < k; n++) {
        int i = taken[n] = same[n];
        gone(i);
        if (partner[i] < 0) started[group[i]] = true;
    }
    // A tile not free is looked at again once a neighbour goes.
    tilebits look = boardfree;
    for (int m = 0; m < k; m++)
        for (int h = holdsfrom[same[m]]; h < holdsfrom[same[m] + 1]; h++) look.add(holds[h] >> 2);
    look.keep(on);
    auto take = [&](int i) {
        gone(i);
        look.drop(i);
        taken[n++] = i;
        for (int h = holdsfrom[i]; h < holdsfrom[i + 1]; h++) {
            int t = holds[h] >> 2;
            if (on.has(t)) look.add(t);
        }
    };
    for (;;) {
        int i = look.from(at);
        if (i < 0) i = look.from(0);
        if (i < 0) break;
        look.drop(i);
        at = i + 1;
        searchwork++;
        if (!b.freed(i)) continue;
        int p = partner[i];
        if (p >= 0) {
            if (!b.freed(p)) continue;
            take(i);
            take(p);
            continue;
        }
        int g = group[i];
        if (!started[g]) {
            int free = 0;
            for (int m = 0; m < nmembers[g] && free < 2; m++) {
                int j = members[g][m];
                if (partner[j] < 0 && on.has(j) && b.freed(j)) free++;
            }
            if (free < 2) continue;
            started[g] = true;
            for (int m = 0; m < nmembers[g]; m++) {
                int j = members[g][m];
                if (partner[j] < 0 && on.has(j)) look.add(j);
            }
        }
        take(i);
    }
    stuck = on;
    return n;
}

// ---- the search: a stack of choices, each pairing the first unpaired
// tile of one group with one of the others ----

// A set of choices by depth. A group of four takes one choice, of six two,
// of eight three (the last two tiles pair without one), so there are at
// most three for every eight tiles.
constexpr int MAXDEPTH = MAXTILES / 8 * 3;
constexpr int DEPTHWORDS = (MAXDEPTH + 63) / 64;
struct depths {
    uint64_t w[DEPTHWORDS];
    void add(int d) { w[d >> 6] |= uint64_t{1} << (d & 63); }
    void drop(int d) { w[d >> 6] &= ~(uint64_t{1} << (d & 63)); }
    bool has(int d) const { return (w[d >> 6] >> (d & 63)) & 1; }
    void join(const depths &o) {
        for (int k = 0; k < DEPTHWORDS; k++) w[k] |= o.w[k];
    }
};

struct choice {
    int g;                   // the group split here
    int a;                   // its first unpaired tile
    int cands[GROUPMOST - 1];
    int ncands, next;        // candidates for a's partner; the one in force is next - 1
    int rest;                // when only two were left besides, the first of them, else -1
    depths blame;            // earlier choices that took part in the failures below this one
    int split;               // the pair it puts in force, as a bit of splitsinforce
};

choice stack[MAXDEPTH];
int depth;
int verdict;
int restarts;  // since the search of this board began (lemma 9)
uint64_t rng;   // the ties' own numbers, the same on every platform
unsigned nextrandom() {
    rng ^= rng << 13;
    rng ^= rng >> 7;
    rng ^= rng << 17;
    return static_cast<unsigned>(rng >> 32);
}

void pair(int a, int b) {
    partner[a] = b;
    partner[b] = a;
}

// ---- failures learned: sets of splits that cannot all stand together.
// A split is a bit: a pair that a choice puts in force, its first tile
// that of the group's lowest place still unpaired, which leaves at least
// three others, so at most five first tiles in a group of eight. The
// bits are numbered for each board afresh, for the groups it holds. The
// looser game only gets stricter as more groups are split, so a set that
// failed once fails wherever it stands again, for the rest of the search
// of this board. Kept in a ring of bounded size; each split lists the sets
// that hold it, in a smaller ring of its own, so that putting one split in
// force looks only at those. An entry of a list whose set has since been
// replaced points at another learned set, still true, merely less likely
// to fit. ----
constexpr int MAXSPLITS = MAXGROUPS * (7 + 6 + 5 + 4 + 3);
constexpr int SPLITWORDS = (MAXSPLITS + 63) / 64;
int splitbit[MAXGROUPS][GROUPMOST][GROUPMOST];  // by the two places in the group, the lower first
int nsplits, splitwords;
// Up to SPLITWORDS words, of which the board's splits use splitwords.
using splitbits = uint64_t[SPLITWORDS];
bool hassplit(const uint64_t *set, int s) { return (set[s >> 6] >> (s & 63)) & 1; }
bool withinsplits(const uint64_t *set, const uint64_t *of) {
    uint64_t m = 0;
    for (int k = 0; k < splitwords; k++) m |= set[k] & ~of[k];
    return !m;
}
// The learned sets take splitwords words each from one store: 65,536 sets
// while the board's splits fit in two words, as every board of 144 tiles
// does, fewer on larger boards. Likewise the lists of each split share
// one store, 256 entries each at most.
constexpr int LEARNEDSTORE = 65536 * 2;
constexpr int HOLDINGSTORE = 65536;
constexpr int PERSPLITMOST = 256;
constexpr int LEARNEDMOST = 12;  // a longer set seldom stands again whole
uint64_t learned[LEARNEDSTORE];
int holding[HOLDINGSTORE];
int nlearnable, persplit, nextlearned;
int nholding[MAXSPLITS];
splitbits splitsinforce;

// A learned set that holds split s and stands whole among the splits in
// force, or null.
const uint64_t *learnedfailure(int s) {
    int n = nholding[s] < persplit ? nholding[s] : persplit;
    const int *list = holding + s * persplit;
    for (int k = 0; k < n; k++) {
        const uint64_t *l = learned + list[k] * splitwords;
        if (hassplit(l, s) && withinsplits(l, splitsinforce)) return l;
    }
    return nullptr;
}

// Numbers the splits of the groups on the board, and shares the stores
// among them.
void numbersplits() {
    nsplits = 0;
    for (int g = 0; g < MAXGROUPS; g++)
        for (int i = 0; i + 4 <= nmembers[g]; i++)
            for (int j = i + 1; j < nmembers[g]; j++) splitbit[g][i][j] = nsplits++;
    splitwords = nsplits > 0 ? (nsplits + 63) / 64 : 1;
    nlearnable = LEARNEDSTORE / splitwords;
    persplit = nsplits > 0 && HOLDINGSTORE / nsplits < PERSPLITMOST ? HOLDINGSTORE / nsplits : PERSPLITMOST;
}

void unpair(int a) {
    partner[partner[a]] = -1;
    partner[a] = -1;
}

int unpairedin(int g, int *list) {
    int n = 0;
    for (int m = 0; m < nmembers[g]; m++)
        if (partner[members[g][m]] < 0) list[n++] = members[g][m];
    return n;
}

// Puts the next candidate of c in force; two tiles left over then have
// one split only, which costs no choice.
void apply(choice &c) {
    int b = c.cands[c.next++];
    pair(c.a, b);
    c.split = splitbit[c.g][rank[c.a]][rank[b]];
    splitsinforce[c.split >> 6] |= uint64_t{1} << (c.split & 63);
    int left[MAXTILES];
    c.rest = -1;
    if (unpairedin(c.g, left) == 2) {
        pair(left[0], left[1]);
        c.rest = left[0];
    }
}

void retract(const choice &c) {
    splitsinforce[c.split >> 6] &= ~(uint64_t{1} << (c.split & 63));
    unpair(c.a);
    if (c.rest >= 0) unpair(c.rest);
}

// The groups with a tile left stuck although free: it waits for its
// partner, or for a second free tile of its group. A stuck tile that is
// not free stays whatever its group's split.
void waitinggroups(const tilebits &stuck, bool *hit) {
    for (int k = 0; k < ntiles; k++) {
        int i = boardlist[k];
        if (stuck.has(i) && isfreein(i, stuck)) hit[group[i]] = true;
    }
}

// The choices to blame when the looser game gets stuck: those that split a
// group with a free tile left stuck. Undoing any other choice only loosens
// the rule for tiles that went anyway or cannot go, so the game would stick
// just the same.
depths blamefor(const tilebits &stuck) {
    bool hit[MAXGROUPS] = {};
    waitinggroups(stuck, hit);
    depths b{};
    for (int d = 0; d < depth; d++)
        if (hit[stack[d].g]) b.add(d);
    return b;
}

// The choices that put the splits of a learned set in force.
depths blamefor(const uint64_t *set) {
    depths b{};
    for (int d = 0; d < depth; d++)
        if (hassplit(set, stack[d].split)) b.add(d);
    return b;
}

// Whether a set of choices names, with each choice, its group's earlier
// choices, as every failure does (lemma 10): the test build checks it.
[[maybe_unused]] bool wholegroups(const depths &b) {
    for (int d = 0; d < depth; d++)
        for (int e = 0; e < d && b.has(d); e++)
            if (stack[e].g == stack[d].g && !b.has(e)) return false;
    return true;
}

// Remembers that the splits of the choices in blame cannot all stand.
void learn(const depths &blame) {
    assert(wholegroups(blame));
    int n = 0;
    for (int d = 0; d < depth; d++) n += blame.has(d);
    if (n == 0 || n > LEARNEDMOST) return;
    int at = nextlearned++ % nlearnable;
    uint64_t *set = learned + at * splitwords;
    memset(set, 0, sizeof(uint64_t) * static_cast<size_t>(splitwords));
    for (int d = 0; d < depth; d++)
        if (blame.has(d)) {
            int s = stack[d].split;
            set[s >> 6] |= uint64_t{1} << (s & 63);
            holding[s * persplit + nholding[s]++ % persplit] = at;
        }
}

// Looks at the choices in force: 1 with solveorder filled when a split
// below them clears the board, 0 when none can (with who is to blame), or
// -1 with a new choice pushed and put in force.
int examine(depths &blame) {
    solvenodes++;
    // Below the root the choice in force passed the look-ahead with the
    // same choices beneath it, and no set learned since holds its split
    // (lemma 8): only the bare board can fail here.
    assert(depth == 0 || !learnedfailure(stack[depth - 1].split));
    int taken[MAXTILES];
    tilebits stuck;
    if (playout(taken, stuck) < ntiles) {
        assert(depth == 0);
        blame = blamefor(stuck);
        return 0;
    }
    // The looser game cleared the board: pair each group's unpaired tiles
    // in the order they went there, and try that split as it stands.
    int saved[MAXTILES];
    memcpy(saved, partner, sizeof partner);
    for (int k = 0; k < ntiles; k++) {
        int i = taken[k], s = suggest[i];
        if (partner[i] < 0 && s >= 0 && partner[s] < 0) pair(i, s);
    }
    int waiting[MAXGROUPS];
    for (int &w : waiting) w = -1;
    for (int k = 0; k < ntiles; k++) {
        int i = taken[k];
        if (partner[i] >= 0) continue;
        int &w = waiting[group[i]];
        if (w < 0) {
            w = i;
        } else {
            pair(w, i);
            w = -1;
        }
    }
    int order[MAXTILES];
    tilebits left;
    int n = playout(order, left);
    int suggested[MAXTILES];
    memcpy(suggested, partner, sizeof partner);
    memcpy(partner, saved, sizeof partner);
    if (n == ntiles) {
        memcpy(solveorder, prefix, sizeof(int) * static_cast<size_t>(nprefix));
        memcpy(solveorder + nprefix, order, sizeof(int) * static_cast<size_t>(n));
        solvelength = nprefix + n;
        return 1;
    }
    // Look one choice ahead: each partner of each unsplit group's first
    // unpaired tile, put in force alone. A partner with which even the
    // looser game sticks is out, for the choices its failure names. A group
    // left with no partner fails here; one left with one is paired at once;
    // otherwise split the group with the fewest partners left, the first to
    // start among equals, trying first the partner the tried split gave.
    bool hit[MAXGROUPS] = {};
    waitinggroups(left, hit);
    bool seen[MAXGROUPS] = {};
    int best = NOGROUP, bestn = 0, bestcands[GROUPMOST - 1] = {};
    depths bestblame{};
    for (int k = 0; k < ntiles; k++) {
        int g = group[taken[k]];
        if (partner[taken[k]] >= 0 || seen[g]) continue;
        seen[g] = true;
        int list[MAXTILES] = {};
        int u = unpairedin(g, list);
        choice probe{};
        probe.g = g;
        probe.a = list[0];
        int kept[GROUPMOST - 1], nkept = 0;
        depths reasons{};
        for (int m = 1; m < u; m++) {
            probe.cands[0] = list[m];
            probe.next = 0;
            apply(probe);
            int t[MAXTILES];
            tilebits st;
            if (const uint64_t *l = learnedfailure(probe.split))
                reasons.join(blamefor(l));
            else if (playout(t, st, taken, k) < ntiles)
                reasons.join(blamefor(st));
            else
                kept[nkept++] = list[m];
            retract(probe);
        }
        if (nkept == 0) {
            blame = reasons;
            return 0;
        }
        // In every other run the partners come in a random order.
        if (restarts % 2 == 1)
            for (int m = nkept - 1; m > 0; m--) {
                int j = static_cast<int>(nextrandom() % static_cast<unsigned>(m + 1));
                int t = kept[m];
                kept[m] = kept[j];
                kept[j] = t;
            }
        // The suggested partner first, if it is still in.
        for (int m = 1; m < nkept; m++)
            if (kept[m] == suggested[list[0]]) {
                kept[m] = kept[0];
                kept[0] = suggested[list[0]];
            }
        bool better = best == NOGROUP || nkept < bestn || (nkept == bestn && hit[g] && !hit[best]) ||
                      (restarts % 2 == 1 && nkept == bestn && hit[g] == hit[best] && nextrandom() % 4 == 0);
        if (better) {
            best = g;
            bestn = nkept;
            memcpy(bestcands, kept, sizeof(int) * static_cast<size_t>(nkept));
            bestblame = reasons;
        }
        if (nkept == 1) break;
    }
    choice &c = stack[depth++];
    c.g = best;
    int list[MAXTILES] = {};
    unpairedin(best, list);
    c.a = list[0];
    c.ncands = bestn;
    memcpy(c.cands, bestcands, sizeof(int) * static_cast<size_t>(bestn));
    c.next = 0;
    c.blame = bestblame;
    apply(c);
    return -1;
}

// After a failure blamed on the choices in blame: undoes choices back to
// the latest one to blame that has a partner left to try, and puts that
// partner in force. Choices in between had no part and are dropped; a
// choice that runs out passes its own blame on. False when none is left.
bool backjump(depths blame) {
    assert(wholegroups(blame));
    while (depth > 0) {
        int d = depth - 1;
        choice &c = stack[d];
        retract(c);
        if (blame.has(d)) {
            blame.drop(d);
            c.blame.join(blame);
            if (c.next < c.ncands) {
                apply(c);
                return true;
            }
            blame = c.blame;
            learn(blame);
        }
        depth--;
    }
    return false;
}


// A group whose tiles on the board are all free goes first, whatever its
// split: taking it makes nothing else less free. Takes such groups from
// board, again and again, into prefix.

void takefreegroups() {
    for (bool changed = true; changed;) {
        changed = false;
        for (int g = 0; g < MAXGROUPS; g++) {
            int list[MAXTILES], n = 0;
            bool allfree = true;
            for (int k = 0; k < ntiles && allfree; k++) {
                int i = boardlist[k];
                if (!board.has(i) || group[i] != g) continue;
                allfree = isfreein(i, board);
                list[n++] = i;
            }
            if (!allfree || n == 0 || n % 2) continue;
            for (int m = 0; m < n; m++) {
                board.drop(list[m]);
                prefix[nprefix++] = list[m];
            }
            changed = true;
        }
    }
    int n = 0;
    for (int k = 0; k < ntiles; k++)
        if (board.has(boardlist[k])) boardlist[n++] = boardlist[k];
    ntiles = n;
}

// ---- the short plain search: every free matching pair at every step, in
// table order, a group whose tiles are all free taken alone, positions
// found lost remembered in a small table ----
constexpr int MAXMOVES = MAXGROUPS * GROUPMOST * (GROUPMOST - 1) / 2;
constexpr int LOSTSLOTS = 4096;

struct movestep {
    tilebits on;
    int moves[MAXMOVES][2];
    int nmoves, next;
};
movestep path[MAXTILES / 2 + 1];
int pathlength;
int plainleft;
tilebits lostpositions[LOSTSLOTS];

size_t slotof(const tilebits &p) {
    uint64_t h = 0;
    for (uint64_t x : p.w) h = (h ^ x) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(h >> 52) % LOSTSLOTS;
}

void findmoves(movestep &m) {
    m.nmoves = m.next = 0;
    int open[MAXTILES], n = 0;
    for (int k = 0; k < ntiles; k++)
        if (m.on.has(boardlist[k]) && isfreein(boardlist[k], m.on)) open[n++] = boardlist[k];
    for (int a = 0; a < n; a++) {
        int g = group[open[a]], total = 0, free = 0;
        for (int k = 0; k < nmembers[g]; k++) total += m.on.has(members[g][k]);
        for (int b = 0; b < n; b++) free += group[open[b]] == g;
        for (int b = a + 1; b < n; b++) {
            if (group[open[b]] != g) continue;
            if (free == total) {
                // The whole group is free: one move, no choice.
                m.moves[0][0] = open[a];
                m.moves[0][1] = open[b];
                m.nmoves = 1;
                return;
            }
            m.moves[m.nmoves][0] = open[a];
            m.moves[m.nmoves][1] = open[b];
            m.nmoves++;
        }
    }
}

// One position of the plain search: 1 when the board is cleared (solveorder
// filled), 0 when the search is over without a verdict, -1 to go on.
int plainstep() {
    if (plainleft-- <= 0) return 0;
    movestep &top = path[pathlength - 1];
    if (top.next == top.nmoves) {
        lostpositions[slotof(top.on)] = top.on;
        if (--pathlength == 0) return 0;  // every order tried: the split search says lost, quickly
        return -1;
    }
    int a = top.moves[top.next][0], b = top.moves[top.next][1];
    top.next++;
    movestep &nextstep = path[pathlength];
    nextstep.on = top.on;
    nextstep.on.drop(a);
    nextstep.on.drop(b);
    if (nextstep.on.empty()) {
        memcpy(solveorder, prefix, sizeof(int) * static_cast<size_t>(nprefix));
        solvelength = nprefix;
        for (int k = 0; k < pathlength; k++) {
            const movestep &m = path[k];
            solveorder[solvelength++] = m.moves[m.next - 1][0];
            solveorder[solvelength++] = m.moves[m.next - 1][1];
        }
        return 1;
    }
    if (lostpositions[slotof(nextstep.on)] == nextstep.on) return -1;
    findmoves(nextstep);
    pathlength++;
    return -1;
}

constexpr long SUGGESTEDCHOICES = 200;
// Choices examined before the first restart, which decides most boards
// alone (some 0.2 s), and the unit of the later runs' lengths.
constexpr long FIRSTRUN = 2000, RESTARTBASE = 100;
long sincerestart, restartlimit;
// Luby's sequence from i = 1: 1 1 2 1 1 2 4 1 1 2 1 1 2 4 8 ...
long luby(long i) {
    for (long k = 1;; k++) {
        if (i == (1L << k) - 1) return 1L << (k - 1);
        if (i < (1L << k) - 1) return luby(i - (1L << (k - 1)) + 1);
    }
}
bool suggesting;  // a suggestion is in use
bool plainonly;   // a group larger than the split search takes: the plain search decides alone
long examined;    // choices examined by the split search since the start

// ---- random games: a hard board that can be cleared is often cleared by
// some game of random moves, a free matching pair at a time, and one that
// clears it is an order of real moves, so the verdict stays exact. Before
// each choice of the split search they run for as long as it has run, in
// tiles looked at, and a board that can be cleared is cleared by whichever
// of the two gets there first. A board they have not cleared in GAMESMOST
// games is seldom cleared by them at all, so a lost board, which only the
// search decides, pays for that many at most. Their numbers are their own:
// the search goes choice for choice as it would without them. ----
constexpr int GAMESMOST = 10000;
int gamesplayed;
uint64_t playrng;
unsigned playrandom() {
    playrng ^= playrng << 13;
    playrng ^= playrng >> 7;
    playrng ^= playrng << 17;
    return static_cast<unsigned>(playrng >> 32);
}

// One game of random moves from the board: true with solveorder filled
// when it clears it.
bool randomgame() {
    blockers b;
    for (int c = 0; c < 3; c++) memcpy(b.n[c], boardblockers.n[c], static_cast<size_t>(tilecount));
    tilebits on = board;
    int taken[MAXTILES], n = 0;
    while (n < ntiles) {
        // The free tiles by group, and how many matching pairs they make.
        int free[MAXGROUPS][GROUPMOST], nfree[MAXGROUPS] = {};
        for (int k = 0; k < ntiles; k++) {
            int i = boardlist[k];
            if (on.has(i) && b.freed(i)) free[group[i]][nfree[group[i]]++] = i;
        }
        gamework += ntiles;
        unsigned pairs = 0;
        for (int g = 0; g < MAXGROUPS; g++) pairs += static_cast<unsigned>(nfree[g] * (nfree[g] - 1) / 2);
        if (pairs == 0) return false;
        unsigned r = playrandom() % pairs;
        // The r-th of them: its group, then its first tile, then the other.
        int g = 0, x = 0;
        for (; r >= static_cast<unsigned>(nfree[g] * (nfree[g] - 1) / 2); g++) r -= static_cast<unsigned>(nfree[g] * (nfree[g] - 1) / 2);
        for (; r >= static_cast<unsigned>(nfree[g] - 1 - x); x++) r -= static_cast<unsigned>(nfree[g] - 1 - x);
        for (int i : {free[g][x], free[g][x + 1 + static_cast<int>(r)]}) {
            on.drop(i);
            for (int h = holdsfrom[i]; h < holdsfrom[i + 1]; h++) b.n[holds[h] & 3][holds[h] >> 2]--;
            taken[n++] = i;
        }
    }
    memcpy(solveorder, prefix, sizeof(int) * static_cast<size_t>(nprefix));
    memcpy(solveorder + nprefix, taken, sizeof(int) * static_cast<size_t>(n));
    solvelength = nprefix + n;
    return true;
}

}  // namespace

void solvestart() {
    suggesting = false;
    examined = 0;
    restarts = 0;
    rng = 0x9E3779B97F4A7C15u;
    playrng = 0xD1B54A32D192ED03u;
    searchwork = gamework = 0;
    gamesplayed = 0;
    sincerestart = 0;
    restartlimit = FIRSTRUN;
    buildneighbours();
    numbergroups();
    board = tilebits{};
    ntiles = 0;
    nprefix = 0;
    for (int &n : nmembers) n = 0;
    verdict = SOLVE_THINKING;
    for (int i = 0; i < tilecount; i++) {
        partner[i] = suggest[i] = -1;
        if (tiles[i].flags & TF_REMOVED) continue;
        board.add(i);
        boardlist[ntiles++] = i;
        int g = tiles[i].face >= 0 && tiles[i].face < NUMFACES ? facegroup[tiles[i].face] : NOGROUP;
        group[i] = g;
        if (g == NOGROUP) {
            verdict = SOLVE_LOST;  // a face that matches nothing never goes
            group[i] = 0;
        }
    }
    if (verdict == SOLVE_THINKING) takefreegroups();
    // More of a group than any deal gives (no game reaches such a board, but
    // a caller may lay any faces) is left to the plain search alone.
    plainonly = false;
    int count[MAXGROUPS] = {};
    for (int k = 0; k < ntiles; k++) count[group[boardlist[k]]]++;
    for (int n : count) plainonly = plainonly || n > GROUPMOST;
    for (int k = 0; k < ntiles && !plainonly; k++) {
        int i = boardlist[k], g = group[i];
        rank[i] = nmembers[g];
        members[g][nmembers[g]++] = i;
    }
    for (int g = 0; g < MAXGROUPS; g++) {
        if (count[g] % 2) verdict = SOLVE_LOST;  // one tile of the group would stay
        if (nmembers[g] == 2) pair(members[g][0], members[g][1]);
    }
    numbersplits();
    countblockers(board);
    solvelength = 0;
    depth = 0;
    memset(splitsinforce, 0, sizeof splitsinforce);
    nextlearned = 0;
    for (int &n : nholding) n = 0;
    for (tilebits &p : lostpositions) p = tilebits{};
    path[0].on = board;
    findmoves(path[0]);
    pathlength = 1;
    plainleft = plainonly ? INT_MAX : solveplainbudget;
    if (verdict == SOLVE_THINKING && ntiles == 0) {
        memcpy(solveorder, prefix, sizeof(int) * static_cast<size_t>(nprefix));
        solvelength = nprefix;
        verdict = SOLVE_WIN;
    }
}

void solvesuggest(const int *order, int n) {
    for (int k = 0; k + 1 < n; k += 2) {
        int a = order[k], b = order[k + 1];
        if (a < 0 || a >= tilecount || b < 0 || b >= tilecount || a == b) continue;
        if (!board.has(a) || !board.has(b) || group[a] != group[b] || partner[a] >= 0 || partner[b] >= 0) continue;
        if (suggest[a] >= 0 || suggest[b] >= 0) continue;
        suggest[a] = b;
        suggest[b] = a;
        suggesting = true;
    }
}

int solvestep(int us) {
    uint64_t end = sysmicros() + static_cast<uint64_t>(us);
    while (verdict == SOLVE_THINKING && pathlength > 0) {
        int r = plainstep();
        if (r == 1) verdict = SOLVE_WIN;
        if (r == 0) pathlength = 0;
        if (sysmicros() >= end) return verdict;
    }
    // Without a budget the plain search ends only once every order is tried.
    if (plainonly) return verdict = verdict == SOLVE_THINKING ? SOLVE_LOST : verdict;
    while (verdict == SOLVE_THINKING) {
        // A suggested order that leads the search astray for long is
        // dropped, and the search starts over on its own judgement. Counted
        // in choices, so the desktop and the page search alike.
        if (suggesting && ++examined > SUGGESTEDCHOICES) {
            while (depth > 0) retract(stack[--depth]);
            for (int &t : suggest) t = -1;
            suggesting = false;
        }
        if (++sincerestart > restartlimit) {
            while (depth > 0) retract(stack[--depth]);
            restarts++;
            sincerestart = 0;
            restartlimit = RESTARTBASE * luby(restarts + 1);
        }
        while (verdict == SOLVE_THINKING && gamework < searchwork && gamesplayed++ < GAMESMOST)
            if (randomgame()) verdict = SOLVE_WIN;
        if (verdict == SOLVE_WIN) break;
        depths blame{};
        int r = examine(blame);
        if (r == 1)
            verdict = SOLVE_WIN;
        else if (r == 0 && !backjump(blame))
            verdict = SOLVE_LOST;
        if (sysmicros() >= end) break;
    }
    return verdict;
}
