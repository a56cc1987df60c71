// deal.cpp -- a new game: the tiles filled from a layout and faces dealt by
// simulating a game that clears the board, so every deal can be cleared.
#include <cstdlib>
#include <cstring>

#include "game/game.h"

int (*dealrand)() = rand;
long dealattempts;

int intcomp(const void *a, const void *b) { return *static_cast<const int *>(a) - *static_cast<const int *>(b); }

// A shuffle key: random bits 8..23, moved up a bit, above the value in the
// low nine bits, which hold a tile index up to MAXTILES. Sorted, the keys
// come in the same order as with the value in the low byte alone, so the
// pyramid's deals are what they always were.
static int shufflekey(int value) { return (dealrand() & 0xffff00) << 1 | value; }
constexpr int KEYVALUE = 0x1ff;
static_assert(MAXTILES <= KEYVALUE + 1, "a tile index must fit below the random bits");

int dealtface(int j) {
    int k = j % NUMTILES;
    return k < 136 ? k / 4 : k - 100;
}

static void fill(const int *table) {
    tilecount = 0;
    // Never past the last record, whatever the table says.
    for (const int *row = table; row[0] != 0 && tilecount < MAXTILES; row += 3) {
        int n = row[0];
        int first = n > 0 ? 0 : -n - 1, last = n > 0 ? n - 1 : first;
        for (int level = first; level <= last && tilecount < MAXTILES; level++) {
            tile &t = tiles[tilecount++];
            t.gx = static_cast<uint8_t>(row[1]);
            t.gy = static_cast<uint8_t>(row[2]);
            t.level = level;
            t.flags = 0;
        }
    }
}

// One simulated game from the full board: two random free tiles at a time
// take the next pair of faces. False when it gets stuck with fewer than two
// free tiles left, for instance the last two standing on each other.
static bool attempt(const int *pairs) {
    dealattempts++;
    for (int i = 0; i < tilecount; i++) tiles[i].flags = 0;
    for (int s = 0; s < tilecount; s += 2) {
        setfreebits();
        int candidates[MAXTILES], n = 0;
        for (int i = 0; i < tilecount; i++)
            if (isfree(tiles[i])) candidates[n++] = shufflekey(i);
        if (n < 2) return false;
        qsort(candidates, static_cast<size_t>(n), sizeof(int), intcomp);
        for (int k = 0; k < 2; k++) {
            int i = candidates[k] & KEYVALUE;
            solution[s + k] = i;
            tiles[i].face = pairs[s + k];
            tiles[i].flags |= TF_REMOVED;
        }
    }
    return true;
}

// The trial games borrow the board and its removal order, and give back
// the game as it was: a layout read while a game is played (the page's
// picker reads the shipped ones once the game runs) must not deal over it.
bool dealable(const int *table, int trials) {
    static tile board[MAXTILES];
    static int order[MAXTILES];
    int count = tilecount;
    memcpy(board, tiles, sizeof tiles);
    memcpy(order, solution, sizeof solution);
    fill(table);
    int pairs[MAXTILES] = {};
    bool clears = false;
    for (int k = 0; k < trials && !clears; k++) clears = attempt(pairs);
    memcpy(tiles, board, sizeof tiles);
    memcpy(solution, order, sizeof solution);
    tilecount = count;
    return clears;
}

void scanlayout(const int *table) {
    fill(table);
    // The faces on the board, dealtface of each j, shuffled by sorting
    // random keys.
    int faces[MAXTILES];
    for (int j = 0; j < tilecount; j++) faces[j] = shufflekey(dealtface(j));
    qsort(faces, static_cast<size_t>(tilecount), sizeof(int), intcomp);
    for (int j = 0; j < tilecount; j++) faces[j] &= KEYVALUE;

    // Every match group has an even number of members, so each search succeeds.
    int pairs[MAXTILES], npairs = 0;
    bool paired[MAXTILES] = {};
    for (int i = 0; i < tilecount - 1; i++) {
        if (paired[i]) continue;
        for (int j = i + 1; j < tilecount; j++) {
            if (!paired[j] && match(faces[i], faces[j])) {
                pairs[npairs++] = faces[i];
                pairs[npairs++] = faces[j];
                paired[i] = paired[j] = true;
                break;
            }
        }
    }

    // A stuck attempt starts over from the full board with the same pairs.
    while (!attempt(pairs)) {
    }
    for (int i = 0; i < tilecount; i++) tiles[i].flags &= ~TF_REMOVED;
    resethistory();
}
