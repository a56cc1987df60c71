// deadendplan.cpp -- random removals on a numbered deal up to the first one
// that leaves the board lost, for the whole-program test of the warning.
// Prints one line a removal: the two tiles, a point to click on each (in
// the tile's box and in no box of a free tile that would be taken before
// it), and the solver's verdict on the board it leaves, win or lost.
//
// Usage: deadendplan N
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "game/game.h"

// A point of tile i's click box that the click rule gives to tile i.
static bool clickpoint(int i, int *x, int *y) {
    const tile &t = tiles[i];
    int px = tilepx(t.gx, t.level), py = tilepy(t.gy, t.level);
    for (int dy : {23, 10, 36, 3, 42})
        for (int dx : {20, 8, 32, 2, 37}) {
            int cx = px + dx, cy = py + dy;
            bool taken = false;
            for (int j = 0; j < NUMTILES && !taken; j++) {
                const tile &o = tiles[j];
                if (j == i || !isfree(o)) continue;
                int ox = tilepx(o.gx, o.level), oy = tilepy(o.gy, o.level);
                bool inbox = cx >= ox && cx < ox + FACEW && cy >= oy && cy < oy + FACEH;
                if (inbox && (o.level > t.level || (o.level == t.level && j < i))) taken = true;
            }
            if (!taken) {
                *x = cx;
                *y = cy;
                return true;
            }
        }
    return false;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: deadendplan N\n");
        return 64;
    }
    dealnumber = atol(argv[1]);
    aidsbeforedeal();
    scanlayout(layout);
    aidsseed(static_cast<uint64_t>(dealnumber) + 1000);
    for (;;) {
        setfreebits();
        int pairs[NUMTILES * 8][2], n = 0;
        for (int i = 0; i < NUMTILES; i++)
            for (int j = i + 1; j < NUMTILES; j++)
                if (isfree(tiles[i]) && isfree(tiles[j]) && match(tiles[i].face, tiles[j].face)) {
                    pairs[n][0] = i;
                    pairs[n][1] = j;
                    n++;
                }
        if (n == 0) return 1;
        int k = aidsrand() % n, a = pairs[k][0], b = pairs[k][1];
        int ax, ay, bx, by;
        if (!clickpoint(a, &ax, &ay) || !clickpoint(b, &bx, &by)) return 1;
        tiles[a].flags |= TF_REMOVED;
        tiles[b].flags |= TF_REMOVED;
        solvestart();
        int v;
        while ((v = solvestep(100000)) == SOLVE_THINKING) {
        }
        printf("%d %d %d %d %d %d %s\n", a, b, ax, ay, bx, by, v == SOLVE_WIN ? "win" : "lost");
        if (v == SOLVE_LOST) return 0;
    }
}
