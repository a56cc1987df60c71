// display.cpp -- the one window, the screen globals and the darkening and lightening tables.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SDL.h"
#include "gfx/gfx.h"

SDL_Surface *thescreen;
int vxsize, vysize;
int stride;
uint16_t *videomem;
uint16_t *darker;
uint16_t *lighter;
uint8_t locked;

void opendisplay(int width, int height) {
    codetake = 0;
    codeput = 0;
    vxsize = width;
    vysize = height;

    darker = static_cast<uint16_t *>(malloc(65536 * sizeof(uint16_t)));
    lighter = static_cast<uint16_t *>(malloc(65536 * sizeof(uint16_t)));
    if (!darker || !lighter) nomem(5);

    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    thescreen = SDL_SetVideoMode(vxsize, vysize, 16, SDL_SWSURFACE);
    if (!thescreen) {
        fprintf(stderr, "Couldn't set display mode: %s\n", SDL_GetError());
        SDL_Quit();
        exit(5);
    }
    SDL_WM_SetCaption("Pagoda", "Pagoda");
    stride = thescreen->pitch;
    videomem = static_cast<uint16_t *>(thescreen->pixels);

    SDL_PixelFormat *format = thescreen->format;
    for (int v = 0; v < 65536; v++) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32>(v), format, &r, &g, &b);
        darker[v] = static_cast<uint16_t>(SDL_MapRGB(format, static_cast<Uint8>((3 * r) >> 2),
                                                     static_cast<Uint8>((3 * g) >> 2),
                                                     static_cast<Uint8>((3 * b) >> 2)));
        // Only pixels bright in all three components are lightened, so a
        // highlight never turns a coloured ink pale.
        if (r > 128 && g > 128 && b > 128)
            lighter[v] = static_cast<uint16_t>(SDL_MapRGB(format, static_cast<Uint8>((r + 255) >> 1),
                                                          static_cast<Uint8>((g + 255) >> 1),
                                                          static_cast<Uint8>((b + 255) >> 1)));
        else
            lighter[v] = static_cast<uint16_t>(v);
    }
}

void closedisplay() { SDL_Quit(); }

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

void copyup() {
    scrunlock();
    SDL_UpdateRect(thescreen, 0, 0, 0, 0);
}

void delay(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

uint32_t gticks() { return SDL_GetTicks(); }
