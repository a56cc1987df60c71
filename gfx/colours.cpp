// colours.cpp -- every colour the game maps and the tables made from them:
// the mapping onto the window's pixels (or classic SDL 1.2's 5-6-5 on the
// browser's canvas), each 5-6-5 value as a 32-bit window shows it, and the
// darker and lighter tables. All of it lives from opendisplay to
// closedisplay.
#include "gfx/colours.h"

#include <cstdlib>

#include "SDL.h"
#include "gfx/gfx.h"

uint16_t *darker;
uint16_t *lighter;
widening widened;

// The own screen holds pixels in the format SDL gives a 16-bit window, so
// SDL's own mapping on that format gives the very values the game has at its
// own size on the same SDL: the window's format when the window is 16-bit,
// else that of a 16-bit surface of gfx's own, mapholder. The browser's
// 32-bit canvas gets 5-6-5 pixels made with classic SDL 1.2's arithmetic.
static bool classic565;
static SDL_Surface *mapholder;
static uint32_t *widetable;  // widened.table, owned here

static uint32_t shifted(uint32_t p) {
    return ((p >> 11) << 3) << widened.rshift | (((p >> 5) & 63) << 2) << widened.gshift |
           ((p & 31) << 3) << widened.bshift | widened.alpha;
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

// The shifts are taken from the masks: Emscripten's SDL fills in only the
// masks of the browser's canvas format and leaves every shift 0.
static int maskshift(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }

// Each 5-6-5 value in a 32-bit window: as this SDL itself converts a 16-bit
// surface for the window's format, which is what it shows of the game at its
// own size; in the browser, each component shifted up with the low bits 0,
// as classic SDL 1.2 shows a 5-6-5 screen on a 24-bit display.
static void buildwide() {
    widetable = static_cast<uint32_t *>(malloc(65536 * sizeof(uint32_t)));
    if (!widetable) nomem(6);
    widened.table = widetable;
    const SDL_PixelFormat *f = thescreen->format;
    widened.rshift = maskshift(f->Rmask);
    widened.gshift = maskshift(f->Gmask);
    widened.bshift = maskshift(f->Bmask);
    widened.alpha = f->Amask;
    widened.shift = classic565;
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
            widetable[y * 256 + x] = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(shown->pixels) +
                                                                        y * shown->pitch)[x] |
                                     f->Amask;
    SDL_FreeSurface(shown);
    // Classic SDL 1.2 converts by shifting alone, which the rows can do with
    // arithmetic at vector speed in place of a table read per pixel.
    widened.shift = true;
    for (uint32_t p = 0; p < 65536 && widened.shift; p++) widened.shift = widetable[p] == shifted(p);
}

void opencolours() {
    darker = static_cast<uint16_t *>(malloc(65536 * sizeof(uint16_t)));
    lighter = static_cast<uint16_t *>(malloc(65536 * sizeof(uint16_t)));
    if (!darker || !lighter) nomem(5);
}

void mapcolours(bool own, int depth) {
    if (own && thescreen->format->BitsPerPixel != 16) {
        if (depth == 16) {
            classic565 = true;
        } else {
            mapholder = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xf800, 0x07e0, 0x001f, 0);
            if (!mapholder) nomem(6);
        }
        buildwide();
    }
    // Both tables change each component by a rule of its own, and a 16-bit
    // pixel holds each component in a bit field of its own, which SDL reads
    // back and maps apart from the others. So each table is built from the
    // values of each field alone, at most 64 of them: reading back and
    // mapping all 65536 pixels one by one was most of the start-up's own
    // work on the desktop and 1.5 ms before the page's first frame.
    const uint32_t masks[3] = {classic565 ? 0xf800u : mapformat()->Rmask, classic565 ? 0x07e0u : mapformat()->Gmask,
                               classic565 ? 0x001fu : mapformat()->Bmask};
    struct {
        int shift;
        uint16_t dark[256], light[256];  // the field's value's bits in darker and lighter
        bool bright[256];                // the component reads back above 128
    } field[3];
    for (int c = 0; c < 3; c++) {
        auto &f = field[c];
        f.shift = maskshift(masks[c]);
        for (uint32_t k = 0; k <= (masks[c] >> f.shift) && k < 256; k++) {
            Uint8 rgb[3];
            getrgb(static_cast<uint16_t>(k << f.shift), &rgb[0], &rgb[1], &rgb[2]);
            int dark[3] = {}, light[3] = {};
            dark[c] = (3 * rgb[c]) >> 2;
            light[c] = (rgb[c] + 255) >> 1;
            f.dark[k] = static_cast<uint16_t>(maprgb(dark[0], dark[1], dark[2]));
            f.light[k] = static_cast<uint16_t>(maprgb(light[0], light[1], light[2]));
            f.bright[k] = rgb[c] > 128;
        }
    }
    for (uint32_t v = 0; v < 65536; v++) {
        uint32_t r = (v & masks[0]) >> field[0].shift, g = (v & masks[1]) >> field[1].shift,
                 b = (v & masks[2]) >> field[2].shift;
        darker[v] = static_cast<uint16_t>(field[0].dark[r] | field[1].dark[g] | field[2].dark[b]);
        // Only pixels bright in all three components are lightened, so a
        // highlight never turns a coloured ink pale.
        if (field[0].bright[r] && field[1].bright[g] && field[2].bright[b])
            lighter[v] = static_cast<uint16_t>(field[0].light[r] | field[1].light[g] | field[2].light[b]);
        else
            lighter[v] = static_cast<uint16_t>(v);
    }
}

void closecolours() {
    if (mapholder) SDL_FreeSurface(mapholder);
    mapholder = nullptr;
    classic565 = false;
    free(widetable);
    widetable = nullptr;
    widened = {};
    free(darker);
    free(lighter);
    darker = lighter = nullptr;
}
