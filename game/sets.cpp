// sets.cpp -- the tile set and background pictures, cycled by number and
// falling back to number 0 when the next file does not load.
#include <cstdio>

#include "game/game.h"

int tilesetnumber;
int bgsetnumber;
gs tilesgs;

void tilesetname(int n, char *name, int size) { snprintf(name, static_cast<size_t>(size), "data/tiles%d.pcx", n); }

// A picture too small for the face cells is refused like a file that does
// not load, so the painter never reads outside it.
static int readtileset(int n, gs *set) {
    char name[32];
    tilesetname(n, name, sizeof name);
    int r = readpcx(name, set);
    if (r == PCX_OK && (set->xsize < TILESETW || set->ysize < TILESETH)) {
        freegs(set);
        r = PCX_GEOMETRY;  // reported like the loader's refused geometry
    }
    return r;
}

int newtileset() {
    // Loaded beside the current set, which is released only once another
    // has loaded: when the files go missing while the game runs, play goes
    // on with the picture it has.
    gs next;
    int n = tilesetnumber + 1;
    for (;;) {
        tilesetnumber = n;
        int r = readtileset(n, &next);
        if (r == 0) {
            freegs(&tilesgs);
            tilesgs = next;
            return 0;
        }
        if (tilesetnumber == 0) return r;
        n = 0;
    }
}

void newbgset() {
    gs pic;
    int n = bgsetnumber + 1;
    for (;;) {
        bgsetnumber = n;
        char name[32];
        snprintf(name, sizeof name, "data/bg%d.pcx", n);
        // The loader refuses pictures without pixels, so the loops below always advance.
        if (readpcx(name, &pic) == 0) break;
        if (bgsetnumber == 0) return;
        n = 0;
    }
    for (int y = 0; y < vysize;) {
        int h = pic.ysize < vysize - y ? pic.ysize : vysize - y;
        for (int x = 0; x < vxsize;) {
            int w = pic.xsize < vxsize - x ? pic.xsize : vxsize - x;
            gstoback(x, y, &pic, 0, 0, w, h);
            x += w;
        }
        y += h;
    }
    copytoback(0);
    freegs(&pic);
}
