// bare.cpp -- the least a program like the game can do: SDL started, the same
// 640 x 400 16-bit software window, one frame presented, then nothing until
// Escape or a close. The frame is the board's background colour with the top
// dark edge of the first tile of the top row where the game draws it, so the
// watcher looks for the same colour at the same pixel in both. Its start-up time and
// memory are the floor the game's own are measured against (tools/measure).
#include "SDL.h"
#include "game/game.h"

int main(int, char **) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_Surface *screen = SDL_SetVideoMode(SCREENW, SCREENH, 16, SDL_SWSURFACE);
    if (!screen) {
        SDL_Quit();
        return 5;
    }
    SDL_WM_SetCaption("Bare", "Bare");
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, BGRED, BGGREEN, BGBLUE));
    SDL_Rect edge = {42, 10, 42, 2};
    SDL_FillRect(screen, &edge, SDL_MapRGB(screen->format, 0x30, 0x30, 0x30));
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) break;
    }
    SDL_Quit();
    return 0;
}
