// present.cpp -- the own screen brought to the window: where the picture
// is (the window's placement), what changed since the last present, the
// rectangles that show it, and the present itself, row by row. Its state
// lives from one placing of the picture to the next.
#include "gfx/present.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SDL.h"
#include "gfx/gfx.h"
#include "gfx/placement.h"
#include "gfx/rows.h"

// A click changes a tile and the prompt, yet a whole present hands the
// window system every pixel of the window, 33 MB a frame on a 4K screen.
// So with changesonly the present keeps the game's screen as last
// presented, rebuilds only the window rows that show a game row that
// differs from it, and hands SDL only the window columns of those rows that
// show a changed game pixel (the spans of the placement). presentall makes
// the next present rebuild and present the whole window: set by every new
// placing of the picture (a new mode, a resize, fullscreen on or off), an
// expose and a failed lock.
static struct presentstate {
    placement placed;
    bool changesonly;
    bool presentall = true;
    uint16_t *presented;  // vxsize * vysize, with changesonly
    SDL_Rect *changed;    // at most one rectangle for each game row, with changesonly
    uint32_t *sparerows;  // two rows of the picture, for blending rows
} presenting;

void closepresent() {
    freerows();
    unplace(&presenting.placed);
    free(presenting.presented);
    free(presenting.changed);
    free(presenting.sparerows);
    presenting = {};
}

void placepicture(bool fill, bool changesonly) {
    closepresent();
    place(&presenting.placed, vxsize, vysize, thescreen->w, thescreen->h, fill);
    presenting.changesonly = changesonly;
    presenting.sparerows = static_cast<uint32_t *>(malloc(2 * sizeof(uint32_t) * static_cast<size_t>(presenting.placed.w)));
    if (!presenting.sparerows) nomem(6);
    if (changesonly) {
        presenting.presented = static_cast<uint16_t *>(malloc(sizeof(uint16_t) * static_cast<size_t>(vxsize) * vysize));
        presenting.changed = static_cast<SDL_Rect *>(malloc(sizeof(SDL_Rect) * static_cast<size_t>(vysize)));
        if (!presenting.presented || !presenting.changed) nomem(6);
    }
    rowsfor(&presenting.placed);
}

void presentwhole() { presenting.presentall = true; }

// A window pixel belongs to the game pixel under its centre; the identity
// when the screen is SDL's surface.
bool windowtoscreen(int *x, int *y) { return !ownscreen || gamepixel(presenting.placed, x, y); }

// The own screen into the window, row by row of the picture, rows first to
// end - 1 of it: the first row of a block widened from its game row, the
// block's other rows copied from the row above, a blended row from the two
// game rows it shows, each widened once: straight into the first row of its
// block where it has one, read back from there, else into a spare row; the
// bars around the picture black.
template <typename T>
static void presentrows(int first, int end) {
    auto *base = static_cast<uint8_t *>(thescreen->pixels);
    const int pitch = thescreen->pitch;
    const size_t rowbytes = sizeof(T) * static_cast<size_t>(thescreen->w);
    const placement &pic = presenting.placed;
    const size_t leftbytes = sizeof(T) * static_cast<size_t>(pic.x);
    const size_t picturebytes = sizeof(T) * static_cast<size_t>(pic.w);
    auto picturerow = [&](int j) { return reinterpret_cast<T *>(base + (pic.y + j) * pitch + leftbytes); };
    T *spare[2] = {reinterpret_cast<T *>(presenting.sparerows), reinterpret_cast<T *>(presenting.sparerows) + pic.w};
    // The two game rows widened last and where each is.
    int held[2] = {-1, -1};
    const T *at[2] = {};
    auto find = [&](int y) -> const T * {
        for (int k = 0; k < 2; k++)
            if (held[k] == y) return at[k];
        return nullptr;
    };
    // Game row y widened into the picture's row `into`, or into a spare row
    // where it has none. Rows come in order: the lower-numbered one held is
    // done with.
    auto widened = [&](int y, T *into) -> const T * {
        if (const T *p = find(y)) return p;
        int k = held[0] < held[1] ? 0 : 1;
        if (!into) into = spare[k];
        widenrow(into, videomem + y * vxsize);
        held[k] = y;
        at[k] = into;
        return into;
    };
    if (first == 0)
        for (int y = 0; y < pic.y; y++) memset(base + y * pitch, 0, rowbytes);
    for (int j = first; j < end; j++) {
        uint8_t *row = base + (pic.y + j) * pitch;
        memset(row, 0, leftbytes);
        T *out = reinterpret_cast<T *>(row + leftbytes);
        blockweight r = pic.rows[j];
        if (r.w != BLOCKONE) {
            // The row below is the first of the next block's where it has one.
            bool below = j + 1 < end && pic.rows[j + 1].w == BLOCKONE && pic.rows[j + 1].from == r.from + 1;
            const T *a = widened(r.from, nullptr);
            blendrow(out, a, widened(r.from + 1, below ? picturerow(j + 1) : nullptr), r.w);
        } else if (j > first && pic.rows[j - 1].w == BLOCKONE && pic.rows[j - 1].from == r.from) {
            memcpy(out, row - pitch + leftbytes, picturebytes);
        } else if (find(r.from) != out) {
            // Unless the blended row above widened it here already.
            widened(r.from, out);
        }
        memset(row + leftbytes + picturebytes, 0, rowbytes - leftbytes - picturebytes);
    }
    if (end == pic.h)
        for (int y = pic.y + pic.h; y < thescreen->h; y++) memset(base + y * pitch, 0, rowbytes);
}

static void presentrows(int first, int end) {
    if (thescreen->format->BytesPerPixel == 2)
        presentrows<uint16_t>(first, end);
    else if (thescreen->format->BytesPerPixel == 4)
        presentrows<uint32_t>(first, end);
}

// The game rows that differ from presented, taken into it, as rectangles
// of the picture in changed: the window rows that show them, merged where
// they meet or overlap, across the window columns that show their changed
// pixels. Gives the number of rectangles.
static int changedrects() {
    int n = 0;
    for (int y = 0; y < vysize; y++) {
        const uint16_t *now = videomem + y * vxsize;
        uint16_t *was = presenting.presented + y * vxsize;
        if (!memcmp(now, was, sizeof(uint16_t) * static_cast<size_t>(vxsize))) continue;
        int x0 = 0, x1 = vxsize - 1;
        while (now[x0] == was[x0]) x0++;
        while (now[x1] == was[x1]) x1--;
        memcpy(was + x0, now + x0, sizeof(uint16_t) * static_cast<size_t>(x1 - x0 + 1));
        int left = presenting.placed.columnspan[x0].first, right = presenting.placed.columnspan[x1].last;
        int top = presenting.placed.rowspan[y].first, bottom = presenting.placed.rowspan[y].last;
        SDL_Rect *r = presenting.changed + n - 1;
        if (n > 0 && top <= r->y + r->h) {
            int l = std::min<int>(r->x, left), rr = std::max(r->x + r->w - 1, right);
            r->x = static_cast<Sint16>(l);
            r->w = static_cast<Uint16>(rr - l + 1);
            r->h = static_cast<Uint16>(bottom - r->y + 1);
        } else {
            presenting.changed[n++] = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left + 1),
                            static_cast<Uint16>(bottom - top + 1)};
        }
    }
    return n;
}

// A lock and unlock around every presentation: harmless where SDL does not
// need it, and in the browser the unlock is what puts pixels on the canvas.
// A lock that fails may mean the surface was lost with its pixels, so the
// next present is whole.
void present() {
    if (SDL_LockSurface(thescreen) < 0) {
        presenting.presentall = true;
        SDL_UpdateRect(thescreen, 0, 0, 0, 0);
        return;
    }
    if (presenting.presentall || !presenting.changesonly) {
        presentrows(0, presenting.placed.h);
        if (presenting.changesonly) memcpy(presenting.presented, videomem, sizeof(uint16_t) * static_cast<size_t>(vxsize) * vysize);
        presenting.presentall = false;
        SDL_UnlockSurface(thescreen);
        SDL_UpdateRect(thescreen, 0, 0, 0, 0);
        return;
    }
    int n = changedrects();
    SDL_Rect *changed = presenting.changed;
    for (int k = 0; k < n; k++) {
        presentrows(changed[k].y, changed[k].y + changed[k].h);
        changed[k].x = static_cast<Sint16>(changed[k].x + presenting.placed.x);
        changed[k].y = static_cast<Sint16>(changed[k].y + presenting.placed.y);
    }
    SDL_UnlockSurface(thescreen);
    if (n) SDL_UpdateRects(thescreen, n, changed);
}

