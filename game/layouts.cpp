// layouts.cpp -- the board's side of a layout: whether a layout read from a
// file can be played, the order and place of its records, the screen it
// needs, its name, and a new deal on it.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "font/font.h"
#include "game/game.h"

// Where tiles may stand: the free-tile rule's grid holds columns and rows
// 0..35, and its bytes levels 0..6 with the level above.
constexpr int LASTCELL = 35;
constexpr int LEVELS = 7;
// A layout no larger than this is read: far beyond any board that fits,
// and small enough that no sum below overflows.
constexpr int FARTHEST = 10000;

// The pyramid's screen, and the steps a screen of a layout's own grows by:
// whole tiles, over the pyramid's margins (640 = 15 * 42 + 10 and
// 400 = 8 * 48 + 16).
constexpr int BOARDW = SCREENW, BOARDH = SCREENH;
constexpr int WIDESTEP = 2 * GXSTEP, TALLSTEP = 2 * GYSTEP;
constexpr int MARGINW = BOARDW % WIDESTEP, MARGINH = BOARDH % TALLSTEP;

// The prompt's place, as the painter draws it: 140 pixels from the right,
// 80 from the bottom, one line of text.
constexpr int PROMPTW = 140, PROMPTUP = 80;

// What a tile covers on the screen, edges and shadows with it: its light
// edges reach 6 pixels left and 4 below its face, its own shadow 8 above
// and right, the shadow it casts on the levels below 8 more a level.
struct box {
    int x0, y0, x1, y1;
};
static box tilebox(int gx, int gy, int level) {
    int px = tilepx(gx, level), py = tilepy(gy, level);
    return {px - 6, py - 8 - 8 * level, px + 48 + 8 * level, py + 52};
}
// The right and bottom ends of the tile itself, as the screen must hold it.
static int tileright(int gx, int level) { return tilepx(gx, level) + FACEW; }
static int tilebottom(int gy, int level) { return tilepy(gy, level) + 52; }

// Calls f(gx, gy, level) for each tile of a table.
template <typename F> static void eachtile(const int *table, F f) {
    for (const int *row = table; row[0] != 0; row += 3) {
        int n = row[0];
        int first = n > 0 ? 0 : -n - 1, last = n > 0 ? n - 1 : first;
        for (int level = first; level <= last; level++) f(row[1], row[2], level);
    }
}

static bool promptmeets(const int *table, int w, int h) {
    box p = {w - PROMPTW, h - PROMPTUP, w, h - PROMPTUP + GLYPHH};
    bool meets = false;
    eachtile(table, [&](int gx, int gy, int level) {
        box b = tilebox(gx, gy, level);
        meets = meets || (b.x0 < p.x1 && p.x0 < b.x1 && b.y0 < p.y1 && p.y0 < b.y1);
    });
    return meets;
}

static int roundup(int size, int margin, int step) {
    int n = size <= margin ? 0 : (size - margin + step - 1) / step;
    return margin + n * step;
}

// The tiles' own size, in whole tiles over the pyramid's margins.
static void ownsize(const int *table, int *w, int *h) {
    int right = 0, bottom = 0;
    eachtile(table, [&](int gx, int gy, int level) {
        if (tileright(gx, level) > right) right = tileright(gx, level);
        if (tilebottom(gy, level) > bottom) bottom = tilebottom(gy, level);
    });
    *w = roundup(right, MARGINW, WIDESTEP);
    *h = roundup(bottom, MARGINH, TALLSTEP);
}

// A layout taller than wide, shaped for a phone held upright, keeps its
// own narrow screen; any other is shown on a screen at least the
// pyramid's. Where the prompt would fall on a tile, or the shadow of one,
// the screen grows by rows of tiles below until it has a place of its own.
void layoutscreen(const int *table, int *width, int *height) {
    int w, h;
    ownsize(table, &w, &h);
    if (h <= w) {
        if (w < BOARDW) w = BOARDW;
        if (h < BOARDH) h = BOARDH;
    }
    while (promptmeets(table, w, h)) h += TALLSTEP;
    *width = w;
    *height = h;
}

static int refuse(char *why, int whysize, const char *text, int a = 0, int b = 0, int c = 0) {
    snprintf(why, static_cast<size_t>(whysize), text, a, b, c);
    return -1;
}

// Rows by half-tile row, then column: within a level the painter then
// draws each tile after those behind it, above and to the right, and
// before those in front, below and to the left, whose edges overlap it.
static void orderrows(int *table, int rows) {
    for (int i = 1; i < rows; i++) {
        int row[3] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
        int j = i;
        for (; j > 0; j--) {
            const int *before = table + 3 * (j - 1);
            if (before[2] < row[2] || (before[2] == row[2] && before[1] <= row[1])) break;
            memcpy(table + 3 * j, before, sizeof row);
        }
        memcpy(table + 3 * j, row, sizeof row);
    }
}

static void moverows(int *table, int rows, int dx, int dy) {
    for (int i = 0; i < rows; i++) {
        table[3 * i + 1] += dx;
        table[3 * i + 2] += dy;
    }
}

// A private generator for the trial deals, so that checking a layout takes
// nothing from rand or the numbered deals.
static uint32_t trialstate;
static int trialrand() {
    trialstate = trialstate * 1103515245u + 12345u;
    return static_cast<int>(trialstate >> 1);
}

// Trial deals enough that a layout the deal clears now and then passes,
// and few enough that one it can never clear is refused at once.
constexpr int TRIALS = 200;

int readylayout(boardlayout *l, char *why, int whysize) {
    int nameend = 0;
    while (nameend < LAYOUTNAME && l->name[nameend]) nameend++;
    if (nameend == 0 || nameend == LAYOUTNAME) return refuse(why, whysize, "the layout has no name of 1 to 47 characters");
    for (int i = 0; i < nameend; i++)
        if (l->name[i] < ' ' || l->name[i] > '~') return refuse(why, whysize, "the layout's name holds a character other than printable ASCII");

    int rows = 0, count = 0;
    int mingx = FARTHEST, mingy = FARTHEST, maxgx = 0, maxgy = 0;
    for (;; rows++) {
        if (3 * rows >= LAYOUTINTS) return refuse(why, whysize, "more than %d tiles", MAXTILES);
        const int *row = l->table + 3 * rows;
        if (row[0] == 0) break;
        if (3 * rows + 3 >= LAYOUTINTS) return refuse(why, whysize, "more than %d tiles", MAXTILES);
        int n = row[0], gx = row[1], gy = row[2];
        if (gx < 0 || gy < 0 || gx > FARTHEST || gy > FARTHEST) return refuse(why, whysize, "a tile at column %d, row %d lies outside any board", gx, gy);
        if (n > LEVELS || n < -LEVELS) return refuse(why, whysize, "more than %d levels at column %d, row %d", LEVELS, gx, gy);
        count += n > 0 ? n : 1;
        if (count > MAXTILES) return refuse(why, whysize, "more than %d tiles", MAXTILES);
        if (gx < mingx) mingx = gx;
        if (gy < mingy) mingy = gy;
        if (gx > maxgx) maxgx = gx;
        if (gy > maxgy) maxgy = gy;
    }
    if (count < 2) return refuse(why, whysize, "fewer than 2 tiles");
    if (count % 2) return refuse(why, whysize, "an odd number of tiles (%d)", count);

    int table[LAYOUTINTS];
    memcpy(table, l->table, sizeof(int) * static_cast<size_t>(3 * rows + 1));
    moverows(table, rows, -mingx, -mingy);
    maxgx -= mingx;
    maxgy -= mingy;
    if (maxgx > LASTCELL || maxgy > LASTCELL) return refuse(why, whysize, "too large to show: %d columns and %d rows, at most %d", maxgx + 2, maxgy + 2, LASTCELL + 2);

    // One tile a cell and level.
    static uint8_t cells[LASTCELL + 2][LASTCELL + 2];
    memset(cells, 0, sizeof cells);
    int clash = -1, cx = 0, cy = 0;
    eachtile(table, [&](int gx, int gy, int level) {
        for (int k = 0; k < 4; k++) {
            uint8_t &c = cells[gy + k / 2][gx + k % 2];
            if ((c >> level & 1) && clash < 0) {
                clash = level;
                cx = gx + mingx;
                cy = gy + mingy;
            }
            c = static_cast<uint8_t>(c | 1 << level);
        }
    });
    if (clash >= 0) return refuse(why, whysize, "two tiles overlap at column %d, row %d, level %d", cx, cy, clash);

    orderrows(table, rows);

    // Down by whole rows until the highest tiles show whole, as the
    // pyramid's do; then centred on a screen wider or taller than the
    // tiles, unless that takes them past the grid.
    int dy = 0;
    eachtile(table, [&](int, int gy, int level) {
        while (tilepy(gy + dy, level) < 0) dy++;
    });
    moverows(table, rows, 0, dy);
    // Centred across and down where that keeps the screen as small as it
    // can be; else as far down towards the centre as the prompt's corner
    // allows, and then not across either.
    int ownw, ownh, right = 0, bottom = 0;
    ownsize(table, &ownw, &ownh);
    eachtile(table, [&](int gx, int gy, int level) {
        if (tileright(gx, level) > right) right = tileright(gx, level);
        if (tilebottom(gy, level) > bottom) bottom = tilebottom(gy, level);
    });
    if (ownh <= ownw) {
        int sw = ownw > BOARDW ? ownw : BOARDW, sh = ownh > BOARDH ? ownh : BOARDH;
        int across = (sw - right) / 2 / GXSTEP, down = (sh - bottom) / 2 / GYSTEP;
        if (maxgx + across > LASTCELL) across = 0;
        if (maxgy + dy + down > LASTCELL) down = 0;
        int bestx = 0, besty = 0, bestarea = 0;
        for (int x : {across, 0})
            for (int y = down; y >= 0; y--) {
                moverows(table, rows, x, y);
                int w, h;
                layoutscreen(table, &w, &h);
                moverows(table, rows, -x, -y);
                if (h <= w && (bestarea == 0 || w * h < bestarea)) {
                    bestx = x;
                    besty = y;
                    bestarea = w * h;
                }
            }
        moverows(table, rows, bestx, besty);
    }
    if (maxgy + dy > LASTCELL) return refuse(why, whysize, "too large to show: %d rows with its high tiles, at most %d", maxgy + dy + 2, LASTCELL + 2);

    // Some game of the deal's own kind must clear it, or the deal would try
    // for ever: the last tiles standing on each other, say.
    int (*kept)() = dealrand;
    dealrand = trialrand;
    trialstate = 1;
    bool clears = dealable(table, TRIALS);
    dealrand = kept;
    if (!clears) return refuse(why, whysize, "no deal of it can be cleared: the last tiles are always stacked or shut in");

    memcpy(l->table, table, sizeof(int) * static_cast<size_t>(3 * rows + 1));
    return 0;
}

const char *layoutname() { return memcmp(&boardnow, &pyramid, sizeof pyramid) == 0 ? "" : boardnow.name; }

void newdeal() {
    aidsbeforedeal();
    scanlayout(boardnow.table);
    aidsdealt();
}
