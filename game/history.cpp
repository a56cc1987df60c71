// history.cpp -- the move history: the removal order in solution, the pairs
// the player removed and the pairs undone, recorded, undone and redone, and
// the shuffles between them.
#include <cstring>

#include "game/game.h"

int solution[MAXTILES];
int removed;
int backed;
int pairsback;
shufflestep shuffles[MAXSHUFFLES];
int shuffled;
int shufflesbacked;

void resethistory() {
    removed = 0;
    backed = 0;
    pairsback = 0;
    shuffled = 0;
    shufflesbacked = 0;
}

// A new removal ends whatever could have been redone, shuffles too.
void recordpair(int si, int ti) {
    solution[removed] = si;
    solution[removed + 1] = ti;
    removed += 2;
    backed = 0;
    shufflesbacked = 0;
}

static void setfaces(const uint8_t *faces) {
    for (int i = 0; i < tilecount; i++) {
        tiles[i].face = faces[i];
        tiles[i].flags &= ~TF_SELECTED;
    }
    msg = clickonatile;
}

int recordshuffle(const int *faces) {
    if (shuffled == MAXSHUFFLES) return 0;
    shufflestep &s = shuffles[shuffled++];
    s.at = removed;
    for (int i = 0; i < tilecount; i++) {
        s.before[i] = static_cast<uint8_t>(tiles[i].face);
        s.after[i] = static_cast<uint8_t>(faces[i]);
    }
    // The pairs undone were taken under the old faces.
    backed = 0;
    shufflesbacked = 0;
    setfaces(s.after);
    return 1;
}

// The pair removed last comes back; it stays in solution for a redo. A
// shuffle made since that pair is the later step and comes back first.
int undo() {
    if (shuffled > 0 && shuffles[shuffled - 1].at == removed) {
        shuffled--;
        shufflesbacked++;
        setfaces(shuffles[shuffled].before);
        return 1;
    }
    if (removed == 0) return 0;
    tiles[solution[removed - 1]].flags &= ~TF_REMOVED;
    tiles[solution[removed - 2]].flags &= ~TF_REMOVED;
    removed -= 2;
    backed++;
    if (pairsback < MAXCOUNT) pairsback++;
    return 1;
}

// The pair undone last is removed again; if the player had selected one of
// its tiles meanwhile, the selection goes with it.
int redo() {
    if (shufflesbacked > 0 && shuffles[shuffled].at == removed) {
        shufflesbacked--;
        setfaces(shuffles[shuffled++].after);
        return 1;
    }
    if (backed == 0) return 0;
    for (int k = 0; k < 2; k++) {
        tile &t = tiles[solution[removed + k]];
        if (t.flags & TF_SELECTED) msg = clickonatile;
        t.flags = (t.flags | TF_REMOVED) & ~TF_SELECTED;
    }
    removed += 2;
    backed--;
    return 1;
}
