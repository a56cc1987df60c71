// bare.cpp -- the least a program on the game's web page can do, built the
// same way: SDL started, the screen as large as the game's at the scale the
// page asks for (--scale N, as the page starts the game), one frame of that
// many pixels presented (in the browser the unlock puts it on the canvas),
// then the end. The time until its frame is the floor the game page's first
// frame is measured against.
#include <emscripten.h>

#include <cstring>

#include "SDL.h"
#include "game/game.h"

// What the page asks of any program before it starts it: the board's
// measures, and no inputs nor layouts of the game's.
extern "C" EMSCRIPTEN_KEEPALIVE int webscreenw() { return SCREENW; }
extern "C" EMSCRIPTEN_KEEPALIVE int webscreenh() { return SCREENH; }
extern "C" EMSCRIPTEN_KEEPALIVE int webfacew() { return FACEW; }
extern "C" EMSCRIPTEN_KEEPALIVE int webfaceh() { return FACEH; }
extern "C" EMSCRIPTEN_KEEPALIVE int webtiles() { return NUMTILES; }
extern "C" EMSCRIPTEN_KEEPALIVE int webmaxscale() { return MAXSCALE; }
extern "C" EMSCRIPTEN_KEEPALIVE const char *webinputname(int) { return nullptr; }
extern "C" EMSCRIPTEN_KEEPALIVE int weblayouts() { return 0; }

int main(int argc, char **argv) {
    int scale = 1;
    for (int i = 1; i + 1 < argc; i++)
        if (strcmp(argv[i], "--scale") == 0 && argv[i + 1][0] >= '1' && argv[i + 1][0] - '0' <= MAXSCALE && !argv[i + 1][1])
            scale = argv[i + 1][0] - '0';
    const int w = SCREENW * scale, h = SCREENH * scale;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_Surface *screen = SDL_SetVideoMode(w, h, 16, SDL_SWSURFACE);
    if (!screen) return 5;
    SDL_LockSurface(screen);
    auto *row = static_cast<Uint8 *>(screen->pixels);
    Uint32 colour = SDL_MapRGB(screen->format, BGRED, BGGREEN, BGBLUE);
    for (int y = 0; y < h; y++, row += screen->pitch)
        for (int x = 0; x < w; x++) {
            if (screen->format->BytesPerPixel == 4)
                reinterpret_cast<Uint32 *>(row)[x] = colour;
            else
                reinterpret_cast<Uint16 *>(row)[x] = static_cast<Uint16>(colour);
        }
    SDL_UnlockSurface(screen);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    return 0;
}
