// bare.cpp -- the least a program on the game's web page can do, built the
// same way: SDL started, the 640 x 400 screen, one frame presented (in the
// browser the unlock puts it on the canvas), then the end. The time until
// its frame is the floor the game page's first frame is measured against.
#include "SDL.h"
#include "game/game.h"

int main(int, char **) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_Surface *screen = SDL_SetVideoMode(640, 400, 16, SDL_SWSURFACE);
    if (!screen) return 5;
    SDL_LockSurface(screen);
    auto *row = static_cast<Uint8 *>(screen->pixels);
    Uint32 colour = SDL_MapRGB(screen->format, BGRED, BGGREEN, BGBLUE);
    for (int y = 0; y < 400; y++, row += screen->pitch)
        for (int x = 0; x < 640; x++) {
            if (screen->format->BytesPerPixel == 4)
                reinterpret_cast<Uint32 *>(row)[x] = colour;
            else
                reinterpret_cast<Uint16 *>(row)[x] = static_cast<Uint16>(colour);
        }
    SDL_UnlockSurface(screen);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    return 0;
}
