// failvideo.cpp -- preloaded into the game to make setting the video mode
// fail, which no real display can be made to do on demand.
#include "SDL.h"

extern "C" SDL_Surface *SDL_SetVideoMode(int, int, int, Uint32) {
    SDL_SetError("no video mode for this test");
    return nullptr;
}
