// play.cpp -- clicks on the board: selecting, deselecting and removing
// matching pairs into the move history; the prompt follows the selection.
#include "game/game.h"

// The free tile whose click box holds the point, the highest one where
// boxes overlap, the first in table order on equal levels; -1 for none.
static int tileat(int x, int y) {
    int found = -1;
    for (int i = 0; i < tilecount; i++) {
        const tile &t = tiles[i];
        if (!isfree(t) || !inclickbox(t, x, y)) continue;
        if (found < 0 || t.level > tiles[found].level) found = i;
    }
    return found;
}

static int clicktile(int x, int y) {
    // An undo may have put tiles back since the last repaint: judge the
    // click on the board as it is now, so a covered tile is never taken.
    setfreebits();
    int ti = tileat(x, y);
    return ti < 0 ? 0 : taketile(ti);
}

int taketile(int ti) {
    tile &t = tiles[ti];
    t.flags ^= TF_SELECTED;
    if (!(t.flags & TF_SELECTED)) {
        msg = clickonatile;
        return 1;
    }
    int si = -1;
    for (int i = 0; i < tilecount && si < 0; i++)
        if (i != ti && (tiles[i].flags & TF_SELECTED)) si = i;
    if (si < 0) {
        msg = clickonanothertile;
        return 1;
    }
    tile &s = tiles[si];
    if (!isfree(s)) {
        // The selected tile was covered by an undo and can no longer be
        // clicked: the selection moves to the tile just clicked, or the
        // player could never select anything again.
        s.flags &= ~TF_SELECTED;
        return 1;
    }
    if (match(s.face, t.face)) {
        recordpair(si, ti);
        s.flags = (s.flags | TF_REMOVED) & ~TF_SELECTED;
        t.flags = (t.flags | TF_REMOVED) & ~TF_SELECTED;
        msg = clickonatile;
        return 1;
    }
    t.flags &= ~TF_SELECTED;
    return 1;
}

int processmouse(int code, int x, int y) { return code == MOUSE_PRESSED ? clicktile(x, y) : 0; }
