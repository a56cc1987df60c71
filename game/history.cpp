// history.cpp -- the move history: the removal order in solution, the pairs
// the player removed and the pairs undone, recorded, undone and redone.
#include "game/game.h"

int solution[NUMTILES];
int removed;
int backed;

void resethistory() {
    removed = 0;
    backed = 0;
}

// A new removal ends whatever could have been redone.
void recordpair(int si, int ti) {
    solution[removed] = si;
    solution[removed + 1] = ti;
    removed += 2;
    backed = 0;
}

// The pair removed last comes back; it stays in solution for a redo.
int undo() {
    if (removed == 0) return 0;
    tiles[solution[removed - 1]].flags &= ~TF_REMOVED;
    tiles[solution[removed - 2]].flags &= ~TF_REMOVED;
    removed -= 2;
    backed++;
    return 1;
}

// The pair undone last is removed again; if the player had selected one of
// its tiles meanwhile, the selection goes with it.
int redo() {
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
