// paint.cpp -- the board painter: every repaint redraws the whole board,
// level by level, with tile edges, faces, cast shadows and the selection,
// and with the aids their hint and their warning of a lost board.
#include "game/game.h"
#include "font/font.h"

constexpr int LEVELPASSES = 7;
constexpr int SHADOWSTEP = 8;  // a shadow moves this far right and up per level of height

constexpr int LIGHTINNER = 0xE7E3C7;
constexpr int LIGHTOUTER = 0xF7F3F7;
constexpr int DARKEDGE = 0x303030;
constexpr int HINTFRAME = 0x00B0F0;   // the aids' hint: a frame, unlike the lightened selection
constexpr int WARNINGBAND = 0xC00000; // behind the aids' warning of a lost board

struct rect {
    int x, y, w, h;
};

// Shadow shapes relative to the shadow origin. The top shadow slants down
// to the left; its top row is three pixels shorter than the rest.
constexpr rect topshadow[] = {
    {6, -8, 40, 1}, {4, -7, 43, 1}, {2, -6, 43, 1}, {1, -5, 43, 1},
    {0, -4, 43, 1}, {-1, -3, 43, 1}, {-2, -2, 43, 1}, {-3, -1, 43, 1},
};
constexpr rect rightupshadow[] = {
    {46, -6, 2, 23}, {45, -6, 1, 24}, {44, -5, 1, 24}, {43, -4, 1, 24},
    {42, -3, 1, 24}, {41, -2, 1, 24}, {40, -1, 1, 24},
};
constexpr rect rightdownshadow[] = {
    {47, 16, 1, 24}, {46, 17, 1, 24}, {45, 18, 1, 24}, {44, 19, 1, 24},
    {43, 20, 1, 24}, {42, 21, 1, 24}, {41, 22, 1, 24}, {40, 23, 1, 24},
};
constexpr rect cornershadow = {38, 0, 2, 2};

static void stamp(const rect *shapes, int n, int sx, int sy) {
    for (int i = 0; i < n; i++) shadowrect(sx + shapes[i].x, sy + shapes[i].y, shapes[i].w, shapes[i].h, 1);
}

static void stampshadows(const tile &t, int d) {
    int sx = t.px + d, sy = t.py - d;
    if (t.flags & TF_OPEN_TOP) stamp(topshadow, 8, sx, sy);
    if (t.flags & TF_OPEN_RIGHT_UP) stamp(rightupshadow, 7, sx, sy);
    if (t.flags & TF_OPEN_RIGHT_DOWN) stamp(rightdownshadow, 8, sx, sy);
    stamp(&cornershadow, 1, sx, sy);
}

// There is no left dark edge: a neighbour on the left hides that side.
static void drawtile(const tile &t) {
    int px = t.px, py = t.py;
    if (t.flags & TF_OPEN_LEFT) {
        shadowsolidrect(px - 4, py + 2, 2, 48, LIGHTINNER);
        shadowsolidrect(px - 6, py + 4, 2, 48, LIGHTOUTER);
    }
    shadowsolidrect(px + 38, py + 2, 2, 48, DARKEDGE);
    shadowsolidrect(px - 2, py, 42, 2, DARKEDGE);
    if (t.flags & TF_OPEN_BOTTOM) {
        shadowsolidrect(px - 2, py + 48, 40, 2, LIGHTINNER);
        shadowsolidrect(px - 4, py + 50, 40, 2, LIGHTOUTER);
    } else {
        shadowsolidrect(px - 2, py + 48, 42, 2, DARKEDGE);
    }
    gstoback(px - 2, py + 2, &tilesgs, (t.face % CELLSPERROW) * CELLW, (t.face / CELLSPERROW) * CELLH, FACEW, FACEH);
    if (t.flags & TF_SELECTED) lightenrect(px - 2, py + 2, FACEW, FACEH);
    if (t.flags & TF_HINT) {
        shadowsolidrect(px - 2, py + 2, FACEW, 3, HINTFRAME);
        shadowsolidrect(px - 2, py + FACEH - 1, FACEW, 3, HINTFRAME);
        shadowsolidrect(px - 2, py + 5, 3, FACEH - 6, HINTFRAME);
        shadowsolidrect(px + FACEW - 5, py + 5, 3, FACEH - 6, HINTFRAME);
    }
    shadowrect(px - 2, py + 2, FACEW, FACEH, 0);
}

void doit() {
    copyfromback(0);
    if (aidswarning()) shadowsolidrect(vxsize - 142, vysize - 82, 142, GLYPHH + 4, WARNINGBAND);
    drawprintfxy(vxsize - 140, vysize - 80, "%s", msg);
    setfreebits();
    clearshadowplane();
    for (int i = 0; i < tilecount; i++) {
        tiles[i].px = tilepx(tiles[i].gx, tiles[i].level);
        tiles[i].py = tilepy(tiles[i].gy, tiles[i].level);
    }
    // Each pass stamps the shadows of everything at its level or above,
    // offset by height, then draws its own tiles, which wipe the shadows
    // that fall on them from their own level.
    for (int level = 0; level < LEVELPASSES; level++) {
        for (int i = 0; i < tilecount; i++)
            if (tiles[i].level >= level && !(tiles[i].flags & TF_REMOVED))
                stampshadows(tiles[i], SHADOWSTEP * (tiles[i].level - level));
        for (int i = 0; i < tilecount; i++)
            if (tiles[i].level == level && !(tiles[i].flags & TF_REMOVED)) drawtile(tiles[i]);
    }
    applyshadowplane(shadowplane);
}
