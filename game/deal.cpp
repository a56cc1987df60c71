// deal.cpp -- a new game: the tiles filled from a layout and faces dealt by
// simulating a game that clears the board, so every deal can be cleared.
#include <cstdlib>

#include "game/game.h"

int (*dealrand)() = rand;

int intcomp(const void *a, const void *b) { return *static_cast<const int *>(a) - *static_cast<const int *>(b); }

// A shuffle key: random bits 8..23 above the value in the low byte.
static int shufflekey(int value) { return (dealrand() & 0xffff00) | value; }

static void fill(const int *table) {
    tilecount = 0;
    // Never past the last record, whatever the table says; the built-in
    // table is checked at compile time to hold exactly 144.
    for (const int *row = table; row[0] != 0 && tilecount < NUMTILES; row += 3) {
        int n = row[0];
        int first = n > 0 ? 0 : -n - 1, last = n > 0 ? n - 1 : first;
        for (int level = first; level <= last && tilecount < NUMTILES; level++) {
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
    for (tile &t : tiles) t.flags = 0;
    for (int s = 0; s < NUMTILES; s += 2) {
        setfreebits();
        int candidates[NUMTILES], n = 0;
        for (int i = 0; i < NUMTILES; i++)
            if (isfree(tiles[i])) candidates[n++] = shufflekey(i);
        if (n < 2) return false;
        qsort(candidates, static_cast<size_t>(n), sizeof(int), intcomp);
        for (int k = 0; k < 2; k++) {
            int i = candidates[k] & 0xff;
            solution[s + k] = i;
            tiles[i].face = pairs[s + k];
            tiles[i].flags |= TF_REMOVED;
        }
    }
    return true;
}

void scanlayout(const int *table) {
    // The faces on the board: j = 0..135 give 0..33 four times each, and
    // j = 136..143 the eight bonus faces 36..43 once each (34 and 35 are
    // not dealt). Shuffled by sorting random keys.
    int faces[NUMTILES];
    for (int j = 0; j < NUMTILES; j++) faces[j] = shufflekey(j < 136 ? j / 4 : j - 100);
    qsort(faces, NUMTILES, sizeof(int), intcomp);
    for (int &f : faces) f &= 0xff;

    // Every match group has an even number of members, so each search succeeds.
    int pairs[NUMTILES], npairs = 0;
    bool paired[NUMTILES] = {};
    for (int i = 0; i < NUMTILES - 1; i++) {
        if (paired[i]) continue;
        for (int j = i + 1; j < NUMTILES; j++) {
            if (!paired[j] && match(faces[i], faces[j])) {
                pairs[npairs++] = faces[i];
                pairs[npairs++] = faces[j];
                paired[i] = paired[j] = true;
                break;
            }
        }
    }

    fill(table);
    // A stuck attempt starts over from the full board with the same pairs.
    while (!attempt(pairs)) {
    }
    for (tile &t : tiles) t.flags &= ~TF_REMOVED;
    resethistory();
}
