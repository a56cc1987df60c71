// display.cpp -- the one window, the screen globals, the darkening and
// lightening tables, and every colour the game maps. The screen is either
// SDL's own surface (the game at its own size on the desktop) or a 5-6-5
// buffer of gfx's own that copyup presents into the window: enlarged by whole
// pixels in a larger window, widened to 32 bits where SDL only offers that.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SDL.h"
#include "gfx/blocks.h"
#include "gfx/gfx.h"
#include "gfx/platform.h"
#include "gfx/vectorrows.h"

SDL_Surface *thescreen;
int vxsize, vysize;
int stride;
uint16_t *videomem;
uint16_t *darker;
uint16_t *lighter;
uint8_t locked;
int windowscale = 1;
int windowdepth;
int ownscreen;

// A window that follows the player: resized by hand or toggled to the whole
// desktop, the picture takes the largest scale that fits, whole or, with
// fill, any. The desktop's size is read once, before the first window
// changes what SDL reports.
static int resizable, fullscreen, fill;
static int deskw, deskh;
static int windoww, windowh;  // the window's size to return to from fullscreen
static int modedepth;         // bits per pixel of every video mode the game sets

// Where the own screen lands in the window: a picture of picturew x
// pictureh window pixels with its top left corner at (presentx, presenty),
// the rest of the window black. Each window column of it shows the game
// pixels columns[x] gives, each row those rows[y] gives (blocks.h).
static int picturew, pictureh, presentx, presenty;
static int presentscale;  // the whole scale of the picture, 0 between whole scales
static blockweight *columns, *rows;
static uint32_t *sparerows;   // two rows of the picture, for blending rows
static uint32_t *gamepixels;  // one game row in the window's pixels
// Each game pixel's run of whole columns in a 32-bit window: its first
// column (where it has none, the first whole column after it) and its
// length.
// The first nwidestores runs end at least runstore columns before the
// picture's edge; 0 where some run is longer than 8.
static int *runat, *runlen;
static int nwidestores, runstore;
static int *blendedcolumns;   // the columns where two blocks meet, nblended of them
static int *blendedfrom;      // the game pixel left of each
static int nblended;
static uint32_t *blendleft, *blendright;  // the game pixels either side of each, in a 32-bit window
static uint16_t *blendbyteweights;        // each one's weight, once for each byte of its pixel
// The processor's vector rows, and where they serve (a 32-bit window
// between whole scales, in all but the narrowest pictures),
// the picture's columns in groups of eight for them.
static vectorrows fastrows;
static blockgroup *groups;
static int ngroups;
static bool groupsfit;

// A click changes a tile and the prompt, yet a whole present hands the
// window system every pixel of the window, 33 MB a frame on a 4K screen.
// So copyup keeps the game's screen as last presented, rebuilds only the
// window rows that show a game row that differs from it, and hands SDL
// only the window columns of those rows that show a changed game pixel.
// Each game column (row) is shown by the window columns (rows) of
// columnspan (rowspan): its block and the blended ones either side.
// presentall makes the next copyup rebuild and present the whole window:
// set by every new placing of the picture (a new mode, a resize,
// fullscreen on or off), an expose and a failed lock.
struct span {
    int first, last;
};
static bool changesonly;  // the platform's choice (platform.h)
static bool presentall = true;
static uint16_t *presented;
static span *columnspan, *rowspan;
static SDL_Rect *changed;  // at most one rectangle for each game row

// The own screen holds pixels in the format SDL gives a 16-bit window, so
// SDL's own mapping on that format gives the very values the game has at its
// own size on the same SDL: the window's format when the window is 16-bit,
// else that of a 16-bit surface of gfx's own, mapholder. The browser's
// 32-bit canvas gets 5-6-5 pixels made with classic SDL 1.2's arithmetic.
static bool classic565;
static SDL_Surface *mapholder;

// For a 32-bit window, each 5-6-5 value as the window shows it: with each
// component shifted up into its place (shiftwide), or else as wide gives.
static bool shiftwide;
static int rshift, gshift, bshift;
static uint32_t amask;
static uint32_t *wide;

// The layout of every 24-bit X display: red, green and blue bytes 2, 1 and 0.
static bool xlayout() { return shiftwide && rshift == 16 && gshift == 8 && bshift == 0; }

static uint32_t shifted(uint32_t p) {
    return ((p >> 11) << 3) << rshift | (((p >> 5) & 63) << 2) << gshift | ((p & 31) << 3) << bshift | amask;
}

static uint16_t map565(int r, int g, int b) {
    return static_cast<uint16_t>(((r & 0xff) >> 3) << 11 | ((g & 0xff) >> 2) << 5 | (b & 0xff) >> 3);
}

static void get565(uint16_t v, Uint8 *r, Uint8 *g, Uint8 *b) {
    unsigned r5 = v >> 11, g6 = (v >> 5) & 63, b5 = v & 31;
    *r = static_cast<Uint8>(r5 << 3 | r5 >> 2);
    *g = static_cast<Uint8>(g6 << 2 | g6 >> 4);
    *b = static_cast<Uint8>(b5 << 3 | b5 >> 2);
}

static SDL_PixelFormat *mapformat() { return mapholder ? mapholder->format : thescreen->format; }

uint32_t maprgb(int r, int g, int b) {
    if (classic565) return map565(r, g, b);
    return SDL_MapRGB(mapformat(), static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
}

static void getrgb(uint16_t v, Uint8 *r, Uint8 *g, Uint8 *b) {
    if (classic565)
        get565(v, r, g, b);
    else
        SDL_GetRGB(v, mapformat(), r, g, b);
}

int fitscale(int areaw, int areah) {
    return std::clamp(std::min(areaw / vxsize, areah / vysize), 1, MAXSCALE);
}

// Both ways round, the other side rounded to the nearest pixel: so the
// window fill opens holds its picture with no bar at all.
void fitpicture(int areaw, int areah, int *w, int *h) {
    areaw = std::max(areaw, vxsize);
    areah = std::max(areah, vysize);
    long long pw = (2LL * areah * vxsize + vysize) / (2LL * vysize);
    if (pw <= areaw) {
        *w = static_cast<int>(pw);
        *h = areah;
    } else {
        long long ph = (2LL * areaw * vysize + vxsize) / (2LL * vxsize);
        *w = areaw;
        *h = static_cast<int>(std::min<long long>(ph, areah));
    }
}

// The window columns (or rows) that show each game pixel, from their
// weights: a blended one shows from + 1 as well.
static void spans(const blockweight *table, int n, span *of) {
    for (int j = n - 1; j >= 0; j--) {
        of[table[j].from].first = j;
        if (table[j].w != BLOCKONE) of[table[j].from + 1].first = j;
    }
    for (int j = 0; j < n; j++) {
        of[table[j].from].last = j;
        if (table[j].w != BLOCKONE) of[table[j].from + 1].last = j;
    }
}

// The largest picture that fits the window, centred, and its tables.
static void placepicture() {
    if (fill) {
        fitpicture(thescreen->w, thescreen->h, &picturew, &pictureh);
        presentscale = picturew == vxsize * (picturew / vxsize) && pictureh == vysize * (picturew / vxsize)
                           ? picturew / vxsize
                           : 0;
    } else {
        presentscale = std::max(1, std::min(thescreen->w / vxsize, thescreen->h / vysize));
        picturew = vxsize * presentscale;
        pictureh = vysize * presentscale;
    }
    presentx = std::max(0, (thescreen->w - picturew) / 2);
    presenty = std::max(0, (thescreen->h - pictureh) / 2);
    free(columns);
    free(rows);
    free(sparerows);
    columns = static_cast<blockweight *>(malloc(sizeof(blockweight) * static_cast<size_t>(picturew)));
    rows = static_cast<blockweight *>(malloc(sizeof(blockweight) * static_cast<size_t>(pictureh)));
    free(blendedcolumns);
    free(groups);
    ngroups = (picturew + 7) / 8;
    groups = static_cast<blockgroup *>(malloc(sizeof(blockgroup) * static_cast<size_t>(ngroups)));
    sparerows = static_cast<uint32_t *>(malloc(2 * sizeof(uint32_t) * static_cast<size_t>(picturew)));
    blendedcolumns = static_cast<int *>(malloc(sizeof(int) * static_cast<size_t>(picturew)));
    // At most one blended column between two game columns.
    if (!gamepixels) {
        // Room for the eight pixels the vector rows read from any game pixel.
        gamepixels = static_cast<uint32_t *>(calloc(static_cast<size_t>(vxsize) + 8, sizeof(uint32_t)));
        blendleft = static_cast<uint32_t *>(malloc(sizeof(uint32_t) * static_cast<size_t>(vxsize)));
        blendright = static_cast<uint32_t *>(malloc(sizeof(uint32_t) * static_cast<size_t>(vxsize)));
        blendbyteweights = static_cast<uint16_t *>(malloc(4 * sizeof(uint16_t) * static_cast<size_t>(vxsize)));
        blendedfrom = static_cast<int *>(malloc(sizeof(int) * static_cast<size_t>(vxsize)));
        runat = static_cast<int *>(malloc(sizeof(int) * static_cast<size_t>(vxsize)));
        runlen = static_cast<int *>(malloc(sizeof(int) * static_cast<size_t>(vxsize)));
        columnspan = static_cast<span *>(malloc(sizeof(span) * static_cast<size_t>(vxsize)));
        rowspan = static_cast<span *>(malloc(sizeof(span) * static_cast<size_t>(vysize)));
    }
    if (!columns || !rows || !groups || !sparerows || !blendedcolumns || !gamepixels || !blendleft || !blendright ||
        !blendbyteweights || !blendedfrom || !runat || !runlen || !columnspan || !rowspan)
        nomem(6);
    blockweights(vxsize, picturew, columns);
    blockweights(vysize, pictureh, rows);
    groupsfit = fastrows.groups && fastrows.groups(columns, picturew, groups);
    spans(columns, picturew, columnspan);
    spans(rows, pictureh, rowspan);
    presentall = true;
    nblended = 0;
    for (int j = 0; j < picturew; j++) {
        if (columns[j].w == BLOCKONE) continue;
        for (int k = 0; k < 4; k++) blendbyteweights[4 * nblended + k] = columns[j].w;
        blendedfrom[nblended] = columns[j].from;
        blendedcolumns[nblended++] = j;
    }
    int longest = 0;
    for (int i = 0, j = 0; i < vxsize; i++) {
        while (j < picturew && (columns[j].from < i || columns[j].w != BLOCKONE)) j++;
        runat[i] = j;
        while (j < picturew && columns[j].from == i && columns[j].w == BLOCKONE) j++;
        runlen[i] = j - runat[i];
        longest = std::max(longest, runlen[i]);
    }
    runstore = longest <= 2 ? 2 : longest <= 4 ? 4 : longest <= 8 ? 8 : 0;
    nwidestores = 0;
    while (nwidestores < vxsize && runat[nwidestores] + runstore <= picturew) nwidestores++;
}

static SDL_Surface *setmode(int w, int h, Uint32 flags) {
    return SDL_SetVideoMode(w, h, modedepth, SDL_SWSURFACE | flags);
}

// The shifts are taken from the masks: Emscripten's SDL fills in only the
// masks of the browser's canvas format and leaves every shift 0.
static int maskshift(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }

// Each 5-6-5 value in a 32-bit window: as this SDL itself converts a 16-bit
// surface for the window's format, which is what it shows of the game at its
// own size; in the browser, each component shifted up with the low bits 0,
// as classic SDL 1.2 shows a 5-6-5 screen on a 24-bit display.
static void buildwide() {
    wide = static_cast<uint32_t *>(malloc(65536 * sizeof(uint32_t)));
    if (!wide) nomem(6);
    const SDL_PixelFormat *f = thescreen->format;
    rshift = maskshift(f->Rmask);
    gshift = maskshift(f->Gmask);
    bshift = maskshift(f->Bmask);
    amask = f->Amask;
    shiftwide = classic565;
    if (classic565) return;
    SDL_Surface *all = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, mapformat()->Rmask, mapformat()->Gmask,
                                            mapformat()->Bmask, 0);
    if (!all) nomem(6);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            reinterpret_cast<uint16_t *>(static_cast<uint8_t *>(all->pixels) + y * all->pitch)[x] =
                static_cast<uint16_t>(y * 256 + x);
    SDL_Surface *shown = SDL_ConvertSurface(all, thescreen->format, SDL_SWSURFACE);
    SDL_FreeSurface(all);
    if (!shown) nomem(6);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            wide[y * 256 + x] = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(shown->pixels) +
                                                                   y * shown->pitch)[x] |
                                f->Amask;
    SDL_FreeSurface(shown);
    // Classic SDL 1.2 converts by shifting alone, which the rows can do with
    // arithmetic at vector speed in place of a table read per pixel.
    shiftwide = true;
    for (uint32_t p = 0; p < 65536 && shiftwide; p++) shiftwide = wide[p] == shifted(p);
}

// SDL refused to start or to give the window a mode: said with SDL's reason,
// then the game ends with status, shutting SDL down first when quit is set
// (before the game has registered closedisplay).
[[noreturn]] static void displayfailed(const char *what, int status, bool quit) {
    char text[512];
    snprintf(text, sizeof text, "%s%s\n", what, SDL_GetError());
    fputs(text, stderr);
    if (quit) SDL_Quit();
    showfatal(text);
    exit(status);
}

void opendisplay(int width, int height) {
    codetake = 0;
    codeput = 0;
    vxsize = width;
    vysize = height;

    darker = static_cast<uint16_t *>(malloc(65536 * sizeof(uint16_t)));
    lighter = static_cast<uint16_t *>(malloc(65536 * sizeof(uint16_t)));
    if (!darker || !lighter) nomem(5);

    // Without SDL's parachute: it catches SIGSEGV, SIGBUS, SIGFPE and SIGQUIT
    // to shut SDL down inside the handler, where it can deadlock. A crash then
    // ends the game at once with the signal's usual status.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) displayfailed("Couldn't initialize SDL: ", 1, false);
    windowplan plan = planwindow();
    deskw = plan.deskw;
    deskh = plan.deskh;
    resizable = plan.resizable;
    fill = plan.fill;
    modedepth = plan.depth ? plan.depth : 16;
    changesonly = plan.changesonly;
    int openw = plan.openw ? plan.openw : vxsize * windowscale, openh = plan.openh ? plan.openh : vysize * windowscale;
    thescreen = setmode(openw, openh, resizable ? SDL_RESIZABLE : 0);
    if (!thescreen) displayfailed("Couldn't set display mode: ", 5, true);
    SDL_WM_SetCaption("Pagoda", "Pagoda");
    catchendsignals();
    if (ownscreen) {
        videomem = static_cast<uint16_t *>(calloc(static_cast<size_t>(vxsize) * vysize, sizeof(uint16_t)));
        if (!videomem) nomem(6);
        stride = 2 * vxsize;
        if (changesonly) {
            presented = static_cast<uint16_t *>(malloc(sizeof(uint16_t) * static_cast<size_t>(vxsize) * vysize));
            changed = static_cast<SDL_Rect *>(malloc(sizeof(SDL_Rect) * static_cast<size_t>(vysize)));
            if (!presented || !changed) nomem(6);
        }
        if (thescreen->format->BitsPerPixel != 16) {
            if (modedepth == 16) {
                classic565 = true;
            } else {
                mapholder = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xf800, 0x07e0, 0x001f, 0);
                if (!mapholder) nomem(6);
            }
            buildwide();
        }
        fastrows = findvectorrows();
        placepicture();
    } else {
        stride = thescreen->pitch;
        videomem = static_cast<uint16_t *>(thescreen->pixels);
    }

    for (int v = 0; v < 65536; v++) {
        Uint8 r, g, b;
        getrgb(static_cast<uint16_t>(v), &r, &g, &b);
        darker[v] = static_cast<uint16_t>(maprgb((3 * r) >> 2, (3 * g) >> 2, (3 * b) >> 2));
        // Only pixels bright in all three components are lightened, so a
        // highlight never turns a coloured ink pale.
        if (r > 128 && g > 128 && b > 128)
            lighter[v] = static_cast<uint16_t>(maprgb((r + 255) >> 1, (g + 255) >> 1, (b + 255) >> 1));
        else
            lighter[v] = static_cast<uint16_t>(v);
    }
}

void closedisplay() {
    if (mapholder) SDL_FreeSurface(mapholder);
    mapholder = nullptr;
    classic565 = false;
    fullscreen = 0;
    free(wide);
    free(columns);
    free(rows);
    free(groups);
    groups = nullptr;
    free(sparerows);
    free(gamepixels);
    free(blendedcolumns);
    free(blendedfrom);
    free(runat);
    free(runlen);
    free(blendleft);
    free(blendright);
    free(blendbyteweights);
    free(presented);
    free(changed);
    free(columnspan);
    free(rowspan);
    presented = nullptr;
    changed = nullptr;
    columnspan = rowspan = nullptr;
    changesonly = false;
    presentall = true;
    blendleft = blendright = nullptr;
    blendbyteweights = nullptr;
    wide = nullptr;
    columns = rows = nullptr;
    sparerows = gamepixels = nullptr;
    blendedcolumns = blendedfrom = runat = runlen = nullptr;
    SDL_Quit();
}

// SDL's must-lock rule, tested at every call since it reads the surface as it is now.
static bool mustlock() { return SDL_MUSTLOCK(thescreen); }

void scrlock() {
    if (locked) return;
    if (mustlock() && SDL_LockSurface(thescreen) < 0)
        fprintf(stderr, "Couldn't lock display surface: %s\n", SDL_GetError());
    // Counted as locked even after a failed lock, so the next unlock is still paired.
    locked = 1;
}

void scrunlock() {
    if (locked && mustlock()) SDL_UnlockSurface(thescreen);
    locked = 0;
}

void clear() {
    scrlock();
    auto *row = reinterpret_cast<uint8_t *>(videomem);
    for (int y = 0; y < vysize; y++, row += stride) memset(row, 0, 2 * static_cast<size_t>(vxsize));
}

// A 5-6-5 window pixel a weighted w out of BLOCKONE against b, each
// component on its own, with the weight in 32nds: green moved above red and
// blue leaves each component room for its product. (A 32-bit window's
// pixels are blended byte by byte, which runs as vector code.)
static inline uint16_t blend(uint16_t a, uint16_t b, uint32_t w) {
    uint32_t x = (a | static_cast<uint32_t>(a) << 16) & 0x07e0f81f;
    uint32_t y = (b | static_cast<uint32_t>(b) << 16) & 0x07e0f81f;
    uint32_t k = w >> 3;
    uint32_t m = ((x * k + y * (32 - k)) >> 5) & 0x07e0f81f;
    return static_cast<uint16_t>(m | m >> 16);
}

// One game row in a 32-bit window at a whole scale fixed at compile time,
// so that the block's stores are unrolled: a loop of unknown length per
// pixel took three times as long as writing the whole window. The shifting
// loop has no table to read and runs as vector code.
template <int S>
__attribute__((always_inline)) static inline void widen32(uint32_t *out, const uint16_t *in, int n) {
    if (xlayout()) {
        // With the shifts known the loop becomes vector code, which shifts by
        // a variable amount did not.
        const uint32_t a = amask;
        for (int i = 0; i < n; i++, out += S) {
            uint32_t p = in[i];
            uint32_t v = (p & 0xf800) << 8 | (p & 0x07e0) << 5 | (p & 0x001f) << 3 | a;
            for (int k = 0; k < S; k++) out[k] = v;
        }
    } else if (shiftwide) {
        // Locals: the window's stores could be the shifts as far as the
        // compiler knows, and it would read them again for every pixel.
        const int r = rshift, g = gshift, b = bshift;
        const uint32_t a = amask;
        for (int i = 0; i < n; i++, out += S) {
            uint32_t p = in[i];
            uint32_t v = ((p >> 11) << 3) << r | (((p >> 5) & 63) << 2) << g | ((p & 31) << 3) << b | a;
            for (int k = 0; k < S; k++) out[k] = v;
        }
    } else {
        const uint32_t *w = wide;
        for (int i = 0; i < n; i++, out += S) {
            uint32_t v = w[in[i]];
            for (int k = 0; k < S; k++) out[k] = v;
        }
    }
}

// A 16-bit window's rows at the usual scales, also compiled for processors
// with AVX2 and chosen as the game loads: three copies of a pixel fill no
// SSE2 lane evenly, and scale 3 ran at four times its floor without the
// wider shuffles. False for other scales.
#ifdef PAGODA_TARGET_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
static bool widen16(uint16_t *out, const uint16_t *in, int n, int scale) {
    switch (scale) {
    case 1:
        memcpy(out, in, sizeof(uint16_t) * static_cast<size_t>(n));
        return true;
    case 2:
        for (int i = 0; i < n; i++, out += 2) out[0] = out[1] = in[i];
        return true;
    case 3:
        for (int i = 0; i < n; i++, out += 3) out[0] = out[1] = out[2] = in[i];
        return true;
    case 4:
        for (int i = 0; i < n; i++, out += 4) out[0] = out[1] = out[2] = out[3] = in[i];
        return true;
    default:
        return false;
    }
}

// A 16-bit window's rows at the larger whole scales.
template <int S>
static void widen16by(uint16_t *out, const uint16_t *in, int n) {
    static_assert(S <= MAXSCALE);
    for (int i = 0; i < n; i++, out += S)
        for (int k = 0; k < S; k++) out[k] = in[i];
}

// A 32-bit window's rows at the whole scales, also compiled for AVX2 as
// widen16 is: twice the pixels a vector, and the blocks of scales 3, 5 and 7
// fit its lanes better.
#ifdef PAGODA_TARGET_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
static void widen32by(uint32_t *out, const uint16_t *in, int n, int scale) {
    static_assert(MAXSCALE == 8, "a kernel for each whole scale");
    switch (scale) {
    case 1: widen32<1>(out, in, n); return;
    case 2: widen32<2>(out, in, n); return;
    case 3: widen32<3>(out, in, n); return;
    case 4: widen32<4>(out, in, n); return;
    case 5: widen32<5>(out, in, n); return;
    case 6: widen32<6>(out, in, n); return;
    case 7: widen32<7>(out, in, n); return;
    case 8: widen32<8>(out, in, n); return;
    }
}

// One game row in the window's pixels at the game's own width.
static void gamerow(uint32_t *out, const uint16_t *in) {
    if (fastrows.widen && xlayout())
        fastrows.widen(out, in, vxsize, amask);
    else
        widen32by(out, in, vxsize, 1);
}
static void gamerow(uint16_t *out, const uint16_t *in) { memcpy(out, in, sizeof(uint16_t) * static_cast<size_t>(vxsize)); }

// Each game pixel's run of columns stored as W copies at once, as vector
// stores; the copies past a run's end are stored over by the runs and
// blends after it, and the last runs, too near the picture's edge for that,
// are stored exactly.
template <int W>
__attribute__((always_inline)) static inline void storeruns(uint32_t *out, const uint32_t *row, const int *at,
                                                            const int *len, int nwide, int n) {
    int i = 0;
    for (; i < nwide; i++) {
        uint32_t *o = out + at[i];
        const uint32_t v = row[i];
        for (int k = 0; k < W; k++) o[k] = v;
    }
    for (; i < n; i++)
        for (int k = 0; k < len[i]; k++) out[at[i] + k] = row[i];
}

// A 32-bit window's row between whole scales from the row in the window's
// pixels: each game pixel's run of whole columns, then the blends gathered
// into a row of their own, blended there as vector code byte by byte, and
// put back. Also compiled for AVX2.
#ifdef PAGODA_TARGET_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
static void spread32(uint32_t *out, const uint32_t *row, const blockweight *c, int n, const int *blended,
                     const int *blendfrom, int nb, uint32_t *a, uint32_t *b, const uint16_t *w) {
    switch (runstore) {
    case 2: storeruns<2>(out, row, runat, runlen, nwidestores, vxsize); break;
    case 4: storeruns<4>(out, row, runat, runlen, nwidestores, vxsize); break;
    case 8: storeruns<8>(out, row, runat, runlen, nwidestores, vxsize); break;
    default:
        for (int j = 0; j < n; j++) out[j] = row[c[j].from];
    }
    for (int k = 0; k < nb; k++) {
        a[k] = row[blendfrom[k]];
        b[k] = row[blendfrom[k] + 1];
    }
    auto *x = reinterpret_cast<uint8_t *>(a);
    const auto *y = reinterpret_cast<const uint8_t *>(b);
    for (int i = 0; i < 4 * nb; i++)
        x[i] = static_cast<uint8_t>(static_cast<uint16_t>(x[i] * w[i] + y[i] * (BLOCKONE - w[i])) >> 8);
    for (int k = 0; k < nb; k++) out[blended[k]] = a[k];
}

// One game row between whole scales, or at a whole scale past 8: the row in
// the window's pixels once, then each window column the pixel its weights
// name, and the few columns where two blocks meet blended.
template <typename T>
static void spreadrow(T *out, const uint16_t *in) {
    // Locals throughout: a store of window pixels might otherwise change the
    // picture's width as far as the compiler knows, and it reads it again.
    T *row = reinterpret_cast<T *>(gamepixels);
    const blockweight *c = columns;
    const int *blended = blendedcolumns;
    const int n = picturew, nb = nblended;
    gamerow(row, in);
    if constexpr (sizeof(T) == 4) {
        if (groupsfit) return fastrows.spread(out, row, groups, ngroups);
        spread32(out, row, c, n, blended, blendedfrom, nb, blendleft, blendright, blendbyteweights);
    } else {
        for (int j = 0; j < n; j++) out[j] = row[c[j].from];
        for (int k = 0; k < nb; k++) {
            int j = blended[k];
            out[j] = blend(row[c[j].from], row[c[j].from + 1], c[j].w);
        }
    }
}

// One game row as the picture's row of window pixels.
template <typename T>
static void widenrow(T *out, const uint16_t *in) {
    if constexpr (sizeof(T) == 2) {
        if (widen16(out, in, vxsize, presentscale)) return;
        switch (presentscale) {
        case 5: widen16by<5>(out, in, vxsize); return;
        case 6: widen16by<6>(out, in, vxsize); return;
        case 7: widen16by<7>(out, in, vxsize); return;
        case 8: widen16by<8>(out, in, vxsize); return;
        default: spreadrow(out, in); return;
        }
    } else {
        if (presentscale == 1)
            gamerow(out, in);
        else if (presentscale >= 2 && presentscale <= MAXSCALE)
            widen32by(out, in, vxsize, presentscale);
        else
            spreadrow(out, in);
    }
}

// Where two blocks of rows meet, the blended row: each window pixel of the
// rows above and below weighed by the row's weights.
// A 32-bit window's row byte by byte, with the processor's vector rows
// where it has them; else in 16-bit lanes, which run as vector code on any
// x86-64.
static void blendrow(uint32_t *out, const uint32_t *a, const uint32_t *b, uint32_t w) {
    if (fastrows.blend) return fastrows.blend(out, a, b, picturew, w);
    auto *o = reinterpret_cast<uint8_t *>(out);
    auto *x = reinterpret_cast<const uint8_t *>(a), *y = reinterpret_cast<const uint8_t *>(b);
    const uint16_t wa = static_cast<uint16_t>(w), wb = static_cast<uint16_t>(BLOCKONE - w);
    const int n = 4 * picturew;
    for (int i = 0; i < n; i++) o[i] = static_cast<uint8_t>(static_cast<uint16_t>(x[i] * wa + y[i] * wb) >> 8);
}

static void blendrow(uint16_t *out, const uint16_t *a, const uint16_t *b, uint32_t w) {
    const int n = picturew;
    for (int j = 0; j < n; j++) out[j] = blend(a[j], b[j], w);
}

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
    const size_t leftbytes = sizeof(T) * static_cast<size_t>(presentx);
    const size_t picturebytes = sizeof(T) * static_cast<size_t>(picturew);
    auto picturerow = [&](int j) { return reinterpret_cast<T *>(base + (presenty + j) * pitch + leftbytes); };
    T *spare[2] = {reinterpret_cast<T *>(sparerows), reinterpret_cast<T *>(sparerows) + picturew};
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
        for (int y = 0; y < presenty; y++) memset(base + y * pitch, 0, rowbytes);
    for (int j = first; j < end; j++) {
        uint8_t *row = base + (presenty + j) * pitch;
        memset(row, 0, leftbytes);
        T *out = reinterpret_cast<T *>(row + leftbytes);
        blockweight r = rows[j];
        if (r.w != BLOCKONE) {
            // The row below is the first of the next block's where it has one.
            bool below = j + 1 < end && rows[j + 1].w == BLOCKONE && rows[j + 1].from == r.from + 1;
            const T *a = widened(r.from, nullptr);
            blendrow(out, a, widened(r.from + 1, below ? picturerow(j + 1) : nullptr), r.w);
        } else if (j > first && rows[j - 1].w == BLOCKONE && rows[j - 1].from == r.from) {
            memcpy(out, row - pitch + leftbytes, picturebytes);
        } else if (find(r.from) != out) {
            // Unless the blended row above widened it here already.
            widened(r.from, out);
        }
        memset(row + leftbytes + picturebytes, 0, rowbytes - leftbytes - picturebytes);
    }
    if (end == pictureh)
        for (int y = presenty + pictureh; y < thescreen->h; y++) memset(base + y * pitch, 0, rowbytes);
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
        uint16_t *was = presented + y * vxsize;
        if (!memcmp(now, was, sizeof(uint16_t) * static_cast<size_t>(vxsize))) continue;
        int x0 = 0, x1 = vxsize - 1;
        while (now[x0] == was[x0]) x0++;
        while (now[x1] == was[x1]) x1--;
        memcpy(was + x0, now + x0, sizeof(uint16_t) * static_cast<size_t>(x1 - x0 + 1));
        int left = columnspan[x0].first, right = columnspan[x1].last;
        int top = rowspan[y].first, bottom = rowspan[y].last;
        SDL_Rect *r = changed + n - 1;
        if (n > 0 && top <= r->y + r->h) {
            int l = std::min<int>(r->x, left), rr = std::max(r->x + r->w - 1, right);
            r->x = static_cast<Sint16>(l);
            r->w = static_cast<Uint16>(rr - l + 1);
            r->h = static_cast<Uint16>(bottom - r->y + 1);
        } else {
            changed[n++] = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left + 1),
                            static_cast<Uint16>(bottom - top + 1)};
        }
    }
    return n;
}

// A lock and unlock around every presentation: harmless where SDL does not
// need it, and in the browser the unlock is what puts pixels on the canvas.
// A lock that fails may mean the surface was lost with its pixels, so the
// next present is whole.
static void present() {
    if (SDL_LockSurface(thescreen) < 0) {
        presentall = true;
        SDL_UpdateRect(thescreen, 0, 0, 0, 0);
        return;
    }
    if (presentall || !changesonly) {
        presentrows(0, pictureh);
        if (changesonly) memcpy(presented, videomem, sizeof(uint16_t) * static_cast<size_t>(vxsize) * vysize);
        presentall = false;
        SDL_UnlockSurface(thescreen);
        SDL_UpdateRect(thescreen, 0, 0, 0, 0);
        return;
    }
    int n = changedrects();
    for (int k = 0; k < n; k++) {
        presentrows(changed[k].y, changed[k].y + changed[k].h);
        changed[k].x = static_cast<Sint16>(changed[k].x + presentx);
        changed[k].y = static_cast<Sint16>(changed[k].y + presenty);
    }
    SDL_UnlockSurface(thescreen);
    if (n) SDL_UpdateRects(thescreen, n, changed);
}

void copyup() {
    scrunlock();
    if (ownscreen)
        present();
    else
        SDL_UpdateRect(thescreen, 0, 0, 0, 0);
}

// A new window surface; the picture is placed anew and shown at once. When
// SDL refuses the new mode the window goes back to the one it had.
static void changemode(int w, int h, Uint32 flags) {
    int oldw = thescreen->w, oldh = thescreen->h;
    Uint32 oldflags = thescreen->flags & (SDL_FULLSCREEN | SDL_RESIZABLE);
    SDL_Surface *screen = setmode(w, h, flags);
    if (!screen) screen = setmode(oldw, oldh, oldflags);
    releasewindowsystem();
    if (!screen) displayfailed("Couldn't set display mode: ", 5, false);
    thescreen = screen;
    releasemodifiers();
    placepicture();
    copyup();
}

// When a resize last came, for followwindow.
static uint32_t lastresize;
static bool anyresize;

void windowresized(int w, int h) {
    if (!resizable || fullscreen) return;
    // The size the window has now, where the window system tells: a resize
    // SDL reports may be an old one, and setting the window to it would undo
    // the player's later ones. The window system is held from reading it
    // until the mode of that size is set: setting a mode resizes the window
    // to the mode's size again (SDL 1.2 on SDL 2 a few round trips to a busy
    // X server later), and a resize the player made in between was undone.
    holdwindowsystem();
    windowsystemsize(&w, &h);
    lastresize = gticks();
    anyresize = true;
    // Past a desktop's size a window only costs memory: SDL on SDL 2 took
    // 4.7 GB for 16384 x 16384, and X gave up on 32767 x 32767.
    int w1 = std::clamp(w, vxsize, std::max(MAXWINDOWW, deskw));
    int h1 = std::clamp(h, vysize, std::max(MAXWINDOWH, deskh));
    // A window the system made outside the bounds is set back even when the
    // surface already has the size it gets: the window, not the surface, has
    // to change. Then nothing is held: the size set is the game's own, not
    // the one read, and no other program need wait while SDL waits for the
    // window to take it.
    if (w1 != w || h1 != h) releasewindowsystem();
    if (w1 != w || h1 != h || w1 != thescreen->w || h1 != thescreen->h) changemode(w1, h1, SDL_RESIZABLE);
    releasewindowsystem();
}

// For a few seconds after a resize the window system is asked again at
// every pass: classic SDL 1.2 drops a resize it takes for one it already
// sent, and after a burst the window could stay a size its picture was
// not laid out for until the next resize.
void followwindow() {
    constexpr uint32_t FOLLOWTIME = 3000;
    if (!resizable || fullscreen || !anyresize || gticks() - lastresize > FOLLOWTIME) return;
    int w, h;
    if (windowsystemsize(&w, &h) && (w != thescreen->w || h != thescreen->h)) windowresized(w, h);
}

// The next copyup presents the whole window too, as after a new mode, so
// nothing the window system showed meanwhile outlasts it.
void windowexposed() {
    if (!resizable) return;
    presentall = true;
    SDL_UpdateRect(thescreen, 0, 0, 0, 0);
}

bool togglefullscreen() {
    if (!resizable) return false;
    if (fullscreen) {
        changemode(windoww, windowh, SDL_RESIZABLE);
    } else if (deskw > 0 && deskh > 0) {
        windoww = thescreen->w;
        windowh = thescreen->h;
        changemode(deskw, deskh, SDL_FULLSCREEN);
    }
    fullscreen = (thescreen->flags & SDL_FULLSCREEN) != 0;
    return true;
}

// A window pixel belongs to the game pixel under its centre, the one whose
// colour it mostly shows where two blocks meet.
bool windowtoscreen(int *x, int *y) {
    if (!ownscreen) return true;
    long long wx = *x - presentx, wy = *y - presenty;
    if (wx < 0 || wy < 0 || wx >= picturew || wy >= pictureh) return false;
    *x = static_cast<int>((2 * wx + 1) * vxsize / (2LL * picturew));
    *y = static_cast<int>((2 * wy + 1) * vysize / (2LL * pictureh));
    return true;
}

void settitle(const char *title) { SDL_WM_SetCaption(title, title); }

uint32_t gticks() { return SDL_GetTicks(); }
