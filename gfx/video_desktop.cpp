// video_desktop.cpp -- the window on a desktop's own SDL 1.2: sized from the
// desktop SDL reports, given the game's icon, and the key and modifier
// state SDL keeps.
#include <algorithm>

#include "SDL.h"
#include "gfx/gfx.h"
#include "gfx/platform.h"

windowplan planwindow() {
    windowplan plan{};
    // Before the first video mode SDL reports the desktop's own size; later
    // it reports the window's. 0 where SDL cannot tell (no window system).
    const SDL_VideoInfo *desktop = SDL_GetVideoInfo();
    plan.deskw = desktop ? desktop->current_w : 0;
    plan.deskh = desktop ? desktop->current_h : 0;
    bool fit = windowscale == SCALEAUTO;
    if (fit) windowscale = fitscale(plan.deskw * 85 / 100, plan.deskh * 85 / 100);
    windowscale = std::clamp(windowscale, 1, 8);
    // The game at its own size is the plain window it always was; any other
    // choice is the own screen, which can follow the window to any size.
    ownscreen = windowscale > 1 || fit;
    plan.resizable = ownscreen;
    seticon();
    return plan;
}

// The keys that asked for the change (Alt+Enter) may be let go while the
// window changes, and the release then never arrives: a modifier left
// counted as held would make Escape Alt+Escape, which ends nothing.
void releasemodifiers() { SDL_SetModState(KMOD_NONE); }

int sdlkeyheld(int sym) {
    int n;
    const Uint8 *state = SDL_GetKeyState(&n);
    return sym >= 0 && sym < n && state[sym];
}
