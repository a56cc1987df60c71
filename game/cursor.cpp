// cursor.cpp -- the keyboard's cursor of --keyboard: a way to play without
// a pointer, over the free tiles, drawn as an outline round the face.
#include <cstdlib>

#include "game/game.h"

int keyboardon;
int cursortile = -1;

// Reading order: row by row from the top, left to right, lower levels first.
static bool before(const tile &a, const tile &b) {
    if (a.gy != b.gy) return a.gy < b.gy;
    if (a.gx != b.gx) return a.gx < b.gx;
    return a.level < b.level;
}

// The free tile after (step 1) or before (step -1) tile from in reading
// order, wrapping round; from -1 gives the first or the last. -1 when no
// tile is free.
static int stepfrom(int from, int step) {
    int best = -1, wrap = -1;
    for (int i = 0; i < NUMTILES; i++) {
        const tile &t = tiles[i];
        if (i == from || !isfree(t)) continue;
        bool ahead = from < 0 || (step > 0 ? before(tiles[from], t) : before(t, tiles[from]));
        int &pick = ahead ? best : wrap;
        if (pick < 0 || (step > 0 ? before(t, tiles[pick]) : before(tiles[pick], t))) pick = i;
    }
    if (best >= 0) return best;
    return wrap >= 0 ? wrap : from >= 0 && isfree(tiles[from]) ? from : -1;
}

// The free tile in the nearest row above (step -1) or below (step 1), the
// nearest across in it; the cursor's own tile when there is none.
static int rowfrom(int from, int step) {
    int best = from;
    for (int i = 0; i < NUMTILES; i++) {
        const tile &t = tiles[i];
        if (!isfree(t) || (step > 0 ? t.gy <= tiles[from].gy : t.gy >= tiles[from].gy)) continue;
        if (best == from) {
            best = i;
            continue;
        }
        int dy = abs(t.gy - tiles[from].gy), bestdy = abs(tiles[best].gy - tiles[from].gy);
        int dx = abs(t.gx - tiles[from].gx), bestdx = abs(tiles[best].gx - tiles[from].gx);
        if (dy < bestdy || (dy == bestdy && (dx < bestdx || (dx == bestdx && t.level > tiles[best].level)))) best = i;
    }
    return best;
}

// A cursor whose tile has gone, or was covered by an undo, moves on to the
// next free tile in reading order from where it stood.
static void keepfree() {
    if (cursortile >= 0 && !isfree(tiles[cursortile])) cursortile = stepfrom(cursortile, 1);
}

int cursorinput(int code) {
    if (!keyboardon || (code != KEY_TAB && code != KEY_SPACE && code != KEY_UP && code != KEY_DOWN)) return 0;
    setfreebits();
    keepfree();
    if (cursortile < 0) {
        // The first cursor key shows the cursor, on the first free tile.
        cursortile = stepfrom(-1, 1);
        return cursortile >= 0;
    }
    switch (code) {
    case KEY_TAB:
        cursortile = stepfrom(cursortile, checkdown(KEY_LSHIFT) || checkdown(KEY_RSHIFT) ? -1 : 1);
        return 1;
    case KEY_UP:
        cursortile = rowfrom(cursortile, -1);
        return 1;
    case KEY_DOWN:
        cursortile = rowfrom(cursortile, 1);
        return 1;
    default:
        taketile(cursortile);
        keepfree();
        return 1;
    }
}

void drawcursor() {
    if (!keyboardon || cursortile < 0) return;
    keepfree();
    if (cursortile < 0) return;
    // Two pixels round the face, which is drawn 2 left of and 2 below the
    // tile's reference point.
    const tile &t = tiles[cursortile];
    int x = tilepx(t.gx, t.level) - 4, y = tilepy(t.gy, t.level);
    constexpr int R = 255, G = 208, B = 0;
    solidrect(x, y, FACEW + 4, 2, R, G, B);
    solidrect(x, y + FACEH + 2, FACEW + 4, 2, R, G, B);
    solidrect(x, y + 2, 2, FACEH, R, G, B);
    solidrect(x + FACEW + 2, y + 2, 2, FACEH, R, G, B);
}
